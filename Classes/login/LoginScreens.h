// The login-flow and main-hub screens the application core calls. Until the
// login flow is built these are stand-ins: each scene is empty but for the
// children (and tags) the core looks up, sets the shown screen number where
// the real one does, and records the call (ScreenCalls.h). Game thread only,
// except where a member says otherwise.
#pragma once

#include "LoginBaseLayer.h"
#include "ChooseServerLayer.h"
#include "LoginOKLayer.h"

#include <atomic>
#include <mutex>
#include <string>

#include "ResourceManager.h"
#include "base/Geometry.h"
#include "node/Layer.h"
#include "node/Scene.h"

namespace engine {
class Object;
}

#include "LogoLayers.h"
#include "SystemAnnouncementLayer.h"
#include "CLogoLayer.h"
#include "LoadingLayer.h"

#include "GameMainLayer.h"
#include "HubFigures.h"

#include "CharInfoLayer.h"

#include "CNewUserInfo.h"

#include "BindAccountLayer.h"
#include "CreateCharLayer.h"
#include "LoginLayer.h"

#include "SystemLayer.h"
