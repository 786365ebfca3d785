#include "platform/frame.h"
