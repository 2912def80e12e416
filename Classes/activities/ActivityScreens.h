// The help layer and the activity screens the application core reaches
// (their headers are included here). The help layer, the first-recharge
// window and the opening-days window are stand-ins until those screens are
// built: they keep what the core hands them. Singletons are created on
// first use and live to the end of the process. Game thread only.
#pragma once

#include <ctime>
#include <deque>
#include <map>
#include <vector>

#include "AchievementData.h"
#include "ActivityMainLayer.h"
#include "ActivityTaskLayer.h"
#include "ContinuousLoginReward.h"
#include "EatPeachLayer.h"
#include "GrowFundLayer.h"
#include "LvPrizeLayer.h"
#include "SignUpLayer.h"
#include "WonderfulActivityLayer.h"
#include "DataContract1.pb.h"
#include "base/Geometry.h"
#include "node/Layer.h"
#include "node/Scene.h"

namespace engine {
class MenuItem;
class Node;
}  // namespace engine

// The help layer: tag and z order 10001 on the running scene.
class HelpLayer : public engine::Layer {
public:
  static constexpr int kTag = 10001;
  // Replaces a layer with tag 10001 on the running scene by a new help
  // layer, touch enabled.
  static void ShowHelper();
};

class HelpList {
public:
  static engine::MenuItem* LastSelectedItem;  // null after logout; not retained
};

class ScrollLabel {
public:
  static int HelpTextID;  // -1 after logout
};

class FirstRechargeLayer : public engine::Layer {
public:
  static FirstRechargeLayer* create();
};

class OpenServerActivityLayer {
public:
  static void ShowOpenServerActivityLayer();
};
