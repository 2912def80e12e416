// The event-activity store and the activity screens the application core
// reaches (their headers are included here). The event screen is a
// stand-in until it is built: it keeps what the core hands it. Singletons
// are created on first use and live to the end of the process. Game thread
// only.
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
#include "FirstRechargeLayer.h"
#include "GrowFundLayer.h"
#include "HelpLayer.h"
#include "LvPrizeLayer.h"
#include "OpenServerActivityLayer.h"
#include "SignUpLayer.h"
#include "DataContract1.pb.h"
#include "base/Geometry.h"
#include "node/Layer.h"
#include "node/Scene.h"

namespace engine {
class MenuItem;
class Node;
}  // namespace engine

class WonderfulActivityLayer {
public:
  // The kept activity of `type` (5 is the timed-pet activity), null when
  // none.
  static const DataContract::ActivityData* getActivityDataByType(DataContract::ActivityType type);
  static void setActivityData(const DataContract::ActivityInfoMsg& data);
  // True while the kept data lists an activity.
  static bool hasActivity() { return s_data.items_size() > 0; }
  static engine::Scene* scene();

private:
  static DataContract::ActivityInfoMsg s_data;
};
