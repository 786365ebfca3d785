#include "platform/model.h"
