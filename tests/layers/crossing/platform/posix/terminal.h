#include "platform/web/page.h"
