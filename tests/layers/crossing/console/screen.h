#include "hub/menu.h"
