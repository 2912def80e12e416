// The battle screens as far as the application core and the UI toolkit
// reach them: one header that brings the battle area's screen classes
// together. Game thread only.
#pragma once

#include <map>
#include <string>

#include "DataContract1.pb.h"
#include "SpineAnimation.h"
#include "base/Geometry.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "text/Label.h"

class FightResultLayer;

#include "Character.h"
#include "RageBar.h"

#include "FightLayer.h"

#include "LevelUpLayer.h"

#include "PrepareFightLayer.h"

#include "FightResultFriendLayer.h"

#include "FightRankScene.h"

#include "FightRecordLayer.h"
