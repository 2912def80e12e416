#include "LoginScreens.h"

#include <algorithm>
#include <string>

#include "Global.h"
#include "NoticeLayer.h"
#include "ScreenCalls.h"
#include "director/Director.h"
#include "text/Label.h"
