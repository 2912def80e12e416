// The catalogue of tutorial guides: for every guide type a start function
// (finds the guide's first control on the hub and starts its first step
// through GuideManager) and a check function (whether the guide is due now),
// and the GuideTable row of each type. All static; the maps are filled once
// by GuideFunInit after the tables have loaded and never change after.
// Game thread only.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {
class Node;
class Point;
class ScrollView;
}  // namespace engine
namespace tables {
struct GuideTableRecord;
}

// Tags of the hub the start functions look their controls up by (its
// layer's is the navigator's kHubLayerTag).
constexpr int kHubMenuLayerTag = 4;
// The bottom menu's panel under the menu layer, holding its scroll view.
constexpr int kHubMenuPanelTag = 0;
// The trial panel the hub places on the running scene.
constexpr int kHubTrialTag = 6;
constexpr int kHubAddPetMenuTag = 5;
constexpr int kHubMenuScrollTag = 101;
constexpr int kHubHeroFigureTag = 899;
constexpr int kHubFirstPetFigureTag = 900;
constexpr int kHubFirstAddPetTag = 6;
constexpr int kHubLastAddPetTag = 9;
// Bottom menu buttons.
constexpr int kHubShopBtn = 110;
constexpr int kHubLotteryBtn = 111;
constexpr int kHubDungeonBtn = 112;
constexpr int kHubArenaBtn = 114;
constexpr int kHubTaskBtn = 118;
// The reward display's layer on the overlay.
constexpr int kGuideRewardLayerTag = 1000;
// Configuration: the formations saved by new-player guides 2 and 4, and the
// fight of guide 2 (dungeon and stage joined by ';').
constexpr int kTyroGuide2FormationConfig = 5021;
constexpr int kTyroGuide4FormationConfig = 5023;
constexpr int kTyroGuide2FightConfig = 5010;

class GuideFun {
public:
  // Registers every type's functions and maps each GuideTable row's type to
  // its id (a later row of a type wins).
  static void GuideFunInit();
  static void GuideStartFunInit();
  static void GuideCheckFunInit();

  static std::map<int, std::function<void()>> m_StartFun;
  static std::map<int, std::function<bool()>> m_CheckFun;
  static std::map<int, int> m_GuideTypeToId;
  // The action-point threshold of the dungeon guides.
  static int m_LimitActionPoint;

  // The GuideTable row registered for a type; null (logged once per type)
  // when the type has no row.
  static const tables::GuideTableRecord* guideRow(int guideType);

  // Shared tests, each of the type's row (false without a row).
  static bool CheckLevel(int guideType);
  static bool CheckDungeon(int guideType);
  static bool CheckFun_TyroGuideLevelAndStage(int guideType);
  static bool CheckFun_TyroGuideEnd();
  static bool CheckFun_AloneCom(int guideType);
  static bool CheckBagPetByTypeId(int typeId);
  static bool CheckCarryPetByTypeId(int typeId);
  static bool CheckEquipByTypeId(int typeId);
  static bool CheckUserCarryEquipQualityBySlot(int slot);

  // The hub layer and its bottom menu's scroll view; false (nothing found)
  // when either is missing. Shows the hub's top menu when both exist.
  static bool GameLayer_GuideStartPremise(engine::Node** hub, engine::ScrollView** bottom);
  // Flies the reward items of an achievement in on the overlay; the next
  // touch removes them.
  static void CreateSendItemActionFromGuideShow(int achievementId);

  // Hub controls: a bottom menu button, a named control of the top menu or
  // the activity bar, a figure, the last pet figure; null when missing.
  static engine::Node* bottomButton(engine::ScrollView* bottom, int tag);
  static engine::Node* hubControl(engine::Node* hub, const std::string& name);
  static engine::Node* hubFigure(engine::Node* hub, int tag);
  static engine::Node* lastPetFigure(engine::Node* hub);

  // Forgets which types' missing rows were logged (tests).
  static void resetForTest();
};
