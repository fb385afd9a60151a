#include "library/app_info.h"

AppInfo app_info;
