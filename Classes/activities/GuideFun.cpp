/*
 * Decides which guides are due and starts them, through two maps from guide type to function: one
 * tests a type, the other starts it. GuideFunInit fills both and indexes the GuideTable rows by
 * type, so it has to run once the table is loaded. A check reads the hero, stages, bag and
 * finished marks; a hub guide's start finds a control, hands a GuideDate to the GuideManager and
 * may leave a step action on the overlay that moves the arrow at the next touch. Marking a guide
 * finished is a separate step, and its place in the sequence differs by type.
 */
#include "GuideFun.h"

#include <cstdlib>
#include <ctime>
#include <set>
#include <vector>

#include "AreaLinks.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "GameState.h"
#include "GameTables.h"
#include "Global.h"
#include "GuideBaseLayer.h"
#include "GuideManager.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "PlaySpineAnimationScene.h"
#include "RecordHelpers.h"
#include "StringUtil.h"
#include "actions/ActionComposite.h"
#include "actions/ActionIntervals.h"
#include "base/Log.h"
#include "director/Director.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "views/ScrollView.h"

std::map<int, std::function<void()>> GuideFun::m_StartFun;
std::map<int, std::function<bool()>> GuideFun::m_CheckFun;
// Guide type to row id in the GuideTable. Rows are looked up through it, so a type missing here
// counts as having no row.
std::map<int, int> GuideFun::m_GuideTypeToId;
// Least action points for guides 1006 and 1015: with 10 here, a hero with 9 is not yet shown them.
int GuideFun::m_LimitActionPoint = 10;

namespace {

// Types whose missing GuideTable row has been logged.
std::set<int>& loggedMissingRows() {
  static std::set<int> logged;
  return logged;
}

// Parameter columns by their number (0-7, 10-16).
const std::string& param(const tables::GuideTableRecord& row, int n) {
  // There are no columns 8 and 9, so the later ones move down by two: parameter 12 is read at
  // index 10. Passing 8 or 9 would read the columns of 10 and 11.
  return row.GuideParam[static_cast<size_t>(n < 10 ? n : n - 2)].param;
}
// An empty or non-numeric parameter reads as 0, so a caller cannot tell it from a real 0.
int paramInt(const tables::GuideTableRecord& row, int n) { return std::atoi(param(row, n).c_str()); }
// Splits a list such as "1001;3" into {1001, 3}. An empty parameter gives an empty list, and the
// callers check the size before they index.
std::vector<int> paramInts(const tables::GuideTableRecord& row, int n) {
  std::vector<int> out;
  if (param(row, n).empty()) return out;
  for (const std::string& part : split(param(row, n), ';')) out.push_back(std::atoi(part.c_str()));
  return out;
}

int heroAttr(DataContract::AttributeCodes code) { return CGamePlay::getInstance()->getuseInfoAttribute(code); }
const DataContract::CreatureBaseInfo& hero() { return CGamePlay::getInstance()->m_userInfo.heroinfo(); }
// The guide type is itself the index in the archive. The end mark of the new-player guides is kept
// in the same archive, under kNewPlayerGuideEndBit.
bool finished(int type) { return Global::sharedGlobal()->testArchive(kGuideArchive, type) != 0; }

// The hero's equipment in a slot, or null.
const DataContract::EquipmentInfo* equipInSlot(int slot) {
  if (slot < 0 || slot >= hero().equip_size()) return nullptr;
  return &hero().equip(slot);
}

// True when `objectId` lies in the id range "low;high" of `range`.
bool inRange(const std::vector<int>& range, int objectId) {
  // Both ends belong to the range. A parameter that does not hold exactly two numbers matches no
  // object.
  return range.size() == 2 && objectId >= range[0] && objectId <= range[1];
}

// Asks the server for the count and books it when the reply's callback runs, so a caller must not
// count on the new value right after the call. Ids of 0 or less, such as an empty parameter, ask
// nothing.
void refreshCount(int objectId) {
  MyServerProxy* proxy = Global::serverProxy();
  if (!proxy || objectId <= 0) return;
  proxy->GetObjectCount(
      static_cast<uint32_t>(objectId), [objectId](const int32_t& count) { setItemCount(objectId, count); },
      [] { return true; });
}

// A first step: the overlay on the hub, dim on.
GuideDate firstStep(int type, int kind, engine::Node* control, const engine::Point& dir, int step, float scale = 1) {
  GuideDate d;
  d.guideType = type;
  d.showKind = kind;
  d.arrowDir = dir;
  d.step = step;
  // The pet-compose guide shows its dialog as the new-player guides do.
  d.dialogTrigger = type <= 11 || type == 1034 ? kGuideDialogTriggerNewPlayer : kGuideDialogTriggerFeature;
  // Without a control the arrow position is left at its default, as for a step that shows only the
  // dialog. The scale multiplies both coordinates: 1.02 moves an arrow at (500, 100) to (510,
  // 102).
  if (control) {
    const engine::Point p = ComputeArrowPos(control, dir);
    d.arrowPos = engine::Point(p.x * scale, p.y * scale);
  }
  return d;
}

GuideManager* manager() { return GuideManager::GetSingletonPtr(); }

// Finds a control on the hub: null ends the start silently.
using ControlFinder = std::function<engine::Node*(engine::Node* hub, engine::ScrollView* bottom)>;

// Needs the scroll view it is called with. A step action passes null, for which this finds
// nothing; bottomAgain serves that case.
ControlFinder bottom(int tag) {
  return [tag](engine::Node*, engine::ScrollView* b) { return GuideFun::bottomButton(b, tag); };
}
// The name is captured as a pointer, so it has to outlive the finder. The callers pass string
// literals.
ControlFinder named(const char* name) {
  return [name](engine::Node* hub, engine::ScrollView*) { return GuideFun::hubControl(hub, name); };
}
ControlFinder figure(int tag) {
  return [tag](engine::Node* hub, engine::ScrollView*) { return GuideFun::hubFigure(hub, tag); };
}

// When arrowAt marks the type finished. Before marks it even if the control is then not found,
// After only once the overlay has been asked for, and Never leaves the mark alone.
enum class Mark { Before, After, Never };

// Kind 2 or 3 at a control of the hub.
void arrowAt(int type, int kind, const ControlFinder& find, const engine::Point& dir, int step, Mark mark,
             float scale = 1) {
  engine::Node* hub = nullptr;
  engine::ScrollView* bar = nullptr;
  // A hub that is not ready ends the start ahead of any mark, so even a type with Mark::Before
  // stays due.
  if (!GuideFun::GameLayer_GuideStartPremise(&hub, &bar)) return;
  if (mark == Mark::Before) manager()->SetGuideFinish(type);
  engine::Node* control = find(hub, bar);
  if (!control) return;
  manager()->GuideStart(hub, control, firstStep(type, kind, control, dir, step, scale), true);
  if (mark == Mark::After) manager()->SetGuideFinish(type);
}

// The activity bar's controls need only the hub.
void activityBarArrow(int type, int kind, const char* name, const engine::Point& dir, int step) {
  // Does not go through GameLayer_GuideStartPremise, so a missing bottom menu does not stop it and
  // the top menu is not brought up.
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  engine::Node* hub = scene ? scene->getChildByTag(kHubLayerTag) : nullptr;
  engine::Node* control = hub ? GuideFun::hubControl(hub, name) : nullptr;
  if (!control) return;
  manager()->GuideStart(hub, control, firstStep(type, kind, control, dir, step), true);
  manager()->SetGuideFinish(type);
}

// A dialog on the hub; at the next touch the arrow moves to the control.
void dialogFirst(int type, const ControlFinder& find, const engine::Point& dir, int step, float scale = 1,
                 int achievement = -1, int dialogIndex = 0, bool markAtTouch = true) {
  engine::Node* hub = nullptr;
  engine::ScrollView* bar = nullptr;
  if (!GuideFun::GameLayer_GuideStartPremise(&hub, &bar)) return;
  GuideDate d = firstStep(type, kGuideShowDialog, nullptr, dir, step);
  d.dialogIndex = dialogIndex;
  d.dialogTrigger = kGuideDialogTriggerFeature;
  // If no overlay comes back, nothing is marked and the guide stays due.
  GuideLayer* overlay = manager()->GuideStart(hub, nullptr, d, true);
  if (!overlay) return;
  GuideFun::CreateSendItemActionFromGuideShow(achievement);
  // The step action runs at a later touch, when the hub may be gone, so it keeps a handle and
  // tests it instead of keeping the pointer.
  engine::NodeHandle<engine::Node> hubHandle(hub);
  overlay->stepAction = [type, find, dir, scale, markAtTouch, hubHandle] {
    engine::Node* h = hubHandle.get();
    // Comes before the control is looked up, so the touch finishes the guide even when there is
    // nothing to point at. A dialog that was never touched leaves it due.
    if (markAtTouch) manager()->SetGuideFinish(type);
    // The finder gets no scroll view here, which is why the bottom-menu guides pass bottomAgain
    // and not bottom.
    engine::Node* control = h ? find(h, nullptr) : nullptr;
    if (!control) return;
    // Starts from the date being shown, so the type, step and dialog fields carry over and only
    // the kind and the arrow change.
    GuideDate next = manager()->getCurGuideDate();
    next.showKind = kGuideShowArrow;
    next.arrowDir = dir;
    const engine::Point p = ComputeArrowPos(control, dir);
    next.arrowPos = engine::Point(p.x * scale, p.y * scale);
    manager()->GuideReset(h, control, next, true);
  };
}

// Bottom-menu finders need the scroll view, which a step action does not
// keep: they look it up again.
ControlFinder bottomAgain(int tag) {
  // Ignores the hub it is given and finds the one in the running scene, so it gives null once
  // another scene is running. The lookup also shows the top menu again.
  return [tag](engine::Node*, engine::ScrollView*) -> engine::Node* {
    engine::Node* hub = nullptr;
    engine::ScrollView* bar = nullptr;
    if (!GuideFun::GameLayer_GuideStartPremise(&hub, &bar)) return nullptr;
    return GuideFun::bottomButton(bar, tag);
  };
}

// The first free add-pet button among `tags`.
engine::Node* addPetButton(engine::Node* hub, int first, int last) {
  // The lowest tag present wins. startSlot passes the same tag twice to ask for one particular
  // button. The hub must not be null.
  engine::Node* menu = hub->getChildByTag(kHubAddPetMenuTag);
  if (!menu) return nullptr;
  for (int tag = first; tag <= last; ++tag)
    if (engine::Node* b = menu->getChildByTag(tag)) return b;
  return nullptr;
}

void startSlot(int type, int tag) {
  engine::Node* hub = nullptr;
  engine::ScrollView* bar = nullptr;
  if (!GuideFun::GameLayer_GuideStartPremise(&hub, &bar)) return;
  // Marked before the button is looked for: if the slot has no button, the guide ends without
  // having shown anything.
  manager()->SetGuideFinish(type);
  engine::Node* button = addPetButton(hub, tag, tag);
  if (!button) return;
  manager()->GuideStart(hub, button, firstStep(type, kGuideShowArrow, button, engine::Point(1, 0), 31), true);
}

// Types 1011, 1013, 1033, 1001: a dialog, then the arrow at the hero figure.
void startEquip(int type, int achievement) {
  engine::Node* hub = nullptr;
  engine::ScrollView* bar = nullptr;
  if (!GuideFun::GameLayer_GuideStartPremise(&hub, &bar)) return;
  GuideDate d = firstStep(type, kGuideShowDialog, nullptr, engine::Point(1, 1), 31);
  GuideLayer* overlay = manager()->GuideStart(hub, nullptr, d, true);
  if (!overlay) return;
  // An achievement of -1 shows no rewards, and then no dismiss action is set either.
  GuideFun::CreateSendItemActionFromGuideShow(achievement);
  engine::NodeHandle<engine::Node> hubHandle(hub);
  overlay->stepAction = [type, hubHandle] {
    engine::Node* h = hubHandle.get();
    engine::Node* heroFigure = h ? GuideFun::hubFigure(h, kHubHeroFigureTag) : nullptr;
    if (!heroFigure) return;
    // Here the mark waits for the hero figure, unlike in dialogFirst: a touch that finds no figure
    // leaves the guide due.
    manager()->SetGuideFinish(type);
    GuideDate next = manager()->getCurGuideDate();
    next.showKind = kGuideShowArrow;
    next.arrowDir = engine::Point(1, 1);
    const engine::Point p = ComputeArrowPos(heroFigure, next.arrowDir);
    next.arrowPos = engine::Point(p.x * 1.05f, p.y * 1.05f);
    manager()->GuideReset(h, heroFigure, next, true);
  };
}

// Today's weekday is one of the activity's days.
bool activityToday(int activityId) {
  const auto* row = findRow(GameTables::current().activities, activityId);
  if (!row) return false;
  // The server time is read as seconds and turned into the device's local time, whose weekdays run
  // from 0 for Sunday to 6 for Saturday. Days of "1;3;5" are therefore Monday, Wednesday and
  // Friday.
  const std::time_t now = static_cast<std::time_t>(GameState::current().serverTime);
  std::tm local{};
  localtime_r(&now, &local);
  // An empty part is skipped because atoi would read it as 0, which is Sunday: "1;3;" must not
  // make the activity run on Sundays.
  for (const std::string& day : split(row->Days, ';'))
    if (!day.empty() && std::atoi(day.c_str()) == local.tm_wday) return true;
  return false;
}

// The player holds at least the count of "id;count".
bool holds(const std::vector<int>& idAndCount) {
  // A list of fewer than two numbers counts as not held, so an empty parameter blocks the guide.
  // For "1001;3", three pieces of object 1001 are enough.
  return idAndCount.size() >= 2 && getItemCount(idAndCount[0]) >= idAndCount[1];
}

// The index is a place in the player's achievement list, not an achievement id. Outside the list,
// as while it is still empty, the result is null and guides 10 and 11 are not due.
const DataContract::AchTraceItem* levelPrizeEntry(int index) {
  const auto& list = CGamePlay::getInstance()->m_achievements;
  if (index < 0 || index >= list.achlist_size()) return nullptr;
  return &list.achlist(index);
}

}  // namespace

// ---- registration -----------------------------------------------------------

void GuideFun::GuideFunInit() {
  GuideStartFunInit();
  GuideCheckFunInit();
  // Cleared before the table is tested, so without a table the row lookups miss instead of finding
  // ids of an earlier one.
  m_GuideTypeToId.clear();
  const auto& table = Global::sharedGlobal()->m_pGuideTable;
  if (!table) return;
  // The functions registered above look up their rows only when they run, so the index may be
  // filled after them. If two rows share a type, the one visited last is kept.
  for (const auto& [id, row] : table->records) m_GuideTypeToId[row->Type] = id;
}

// Forgets only which missing rows were logged; the function maps, the index and the action point
// limit stay as they are.
void GuideFun::resetForTest() { loggedMissingRows().clear(); }

const tables::GuideTableRecord* GuideFun::guideRow(int guideType) {
  const auto& table = Global::sharedGlobal()->m_pGuideTable;
  const auto id = m_GuideTypeToId.find(guideType);
  const tables::GuideTableRecord* row =
      table && id != m_GuideTypeToId.end() ? tables::FindRecord(*table, id->second) : nullptr;
  // The set is touched only on a miss, and insert succeeds once per type, so a check that runs
  // again and again logs a missing row a single time.
  if (!row && loggedMissingRows().insert(guideType).second)
    engine::logMessage("guide %d: no GuideTable row; the guide is never due", guideType);
  return row;
}

// ---- shared tests -----------------------------------------------------------

bool GuideFun::CheckLevel(int guideType) {
  // The level has to match exactly: with 5 in the row, a hero who is already level 6 no longer
  // gets the guide. A -1 does not stand for any level here, as it does in CheckFun_AloneCom.
  const auto* row = guideRow(guideType);
  return row && paramInt(*row, 0) == heroAttr(DataContract::Level);
}

bool GuideFun::CheckDungeon(int guideType) {
  const auto* row = guideRow(guideType);
  if (!row) return false;
  // Parameter 1 names a stage that must have been played, parameter 2 one that must not have been.
  // A parameter without exactly two numbers sets no condition, so a row with both empty passes.
  const std::vector<int> played = paramInts(*row, 1);
  if (played.size() == 2) {
    const auto* stage = findStageInfo(played[0], played[1]);
    if (!stage || stage->totalplayed() == 0) return false;
  }
  const std::vector<int> unplayed = paramInts(*row, 2);
  if (unplayed.size() == 2) {
    // A stage that is not found fails this test too: unplayed means that it is listed with a count
    // of 0.
    const auto* stage = findStageInfo(unplayed[0], unplayed[1]);
    if (!stage || stage->totalplayed() != 0) return false;
  }
  return true;
}

bool GuideFun::CheckFun_TyroGuideLevelAndStage(int guideType) {
  return CheckLevel(guideType) && CheckDungeon(guideType);
}

bool GuideFun::CheckFun_TyroGuideEnd() { return finished(kNewPlayerGuideEndBit); }

bool GuideFun::CheckFun_AloneCom(int guideType) {
  // The row is fetched before the finished mark is read, so a missing row is logged in either
  // case. Parameter 0 is the level: -1 fits any hero, while 15 fits level 15 and not 16.
  const auto* row = guideRow(guideType);
  if (!row || finished(guideType)) return false;
  const int level = paramInt(*row, 0);
  return level == -1 || level == heroAttr(DataContract::Level);
}

// Searches the full pet list, while CheckCarryPetByTypeId searches the pets of the line-up. Guide
// 3 needs a pet that is in the first and not in the second.
bool GuideFun::CheckBagPetByTypeId(int typeId) {
  for (const auto& pet : Global::sharedGlobal()->m_allPets.pets())
    if (static_cast<int>(pet.typeid_()) == typeId) return true;
  return false;
}

bool GuideFun::CheckCarryPetByTypeId(int typeId) {
  for (const auto& pet : CGamePlay::getInstance()->m_userInfo.petinfo())
    if (static_cast<int>(pet.typeid_()) == typeId) return true;
  return false;
}

bool GuideFun::CheckEquipByTypeId(int typeId) {
  for (const auto& e : CGamePlay::getInstance()->m_equipments.equips())
    if (static_cast<int>(e.typeid_()) == typeId) return true;
  return false;
}

// Compares no quality: the result only says whether something is worn in the slot. A type id of 0
// counts as an empty slot, as does a slot number out of range.
bool GuideFun::CheckUserCarryEquipQualityBySlot(int slot) {
  const auto* e = equipInSlot(slot);
  return e && e->typeid_() != 0;
}

// ---- the hub ------------------------------------------------------------------

bool GuideFun::GameLayer_GuideStartPremise(engine::Node** hub, engine::ScrollView** bottom) {
  // Walks down from the running scene to the scroll view of the bottom menu. The two outputs are
  // written only on success, so a caller has to stop on false. Success also shows the top menu, so
  // this is more than a test.
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  engine::Node* h = scene ? scene->getChildByTag(kHubLayerTag) : nullptr;
  engine::Node* menu = h ? h->getChildByTag(kHubMenuLayerTag) : nullptr;
  engine::Node* panel = menu ? menu->getChildByTag(0) : nullptr;
  auto* view = panel ? dynamic_cast<engine::ScrollView*>(panel->getChildByTag(kHubMenuScrollTag)) : nullptr;
  if (!view) return false;
  *hub = h;
  *bottom = view;
  Global::sharedGlobal()->ShowTopMenu();
  return true;
}

engine::Node* GuideFun::bottomButton(engine::ScrollView* bottom, int tag) {
  // The buttons are children of the view's container, not of the view itself.
  engine::Node* container = bottom ? bottom->getContainer() : nullptr;
  return container ? container->getChildByTag(tag) : nullptr;
}

engine::Node* GuideFun::hubControl(engine::Node* hub, const std::string& name) {
  if (!hub) return nullptr;
  for (engine::Node* child : hub->getChildren()) {
    auto* layout = dynamic_cast<ConfigurableNode*>(child);
    if (!layout) continue;
    const std::string& file = layout->getLayoutFile();
    // Only the top menu and the activity bar are searched, so a control of the same name in
    // another layout on the hub is not picked up.
    const bool bar = file.find("topMenu.xml") != std::string::npos || file.find("topActivity.xml") != std::string::npos;
    if (!bar) continue;
    const auto& controls = layout->getContext();
    const auto found = controls.find(name);
    if (found != controls.end() && found->second) return found->second;
  }
  return nullptr;
}

engine::Node* GuideFun::hubFigure(engine::Node* hub, int tag) {
  if (!hub) return nullptr;
  if (engine::Node* n = hub->getChildByTag(tag)) return n;
  // Goes one level below the hub's own children and no deeper. The first match counts, so a
  // figure's tag should not be used twice within these two levels.
  for (engine::Node* child : hub->getChildren())
    if (engine::Node* n = child->getChildByTag(tag)) return n;
  return nullptr;
}

engine::Node* GuideFun::lastPetFigure(engine::Node* hub) {
  engine::Node* last = nullptr;
  const int slots = CGamePlay::getInstance()->m_nUnlockedPartners;
  // The figures have consecutive tags and the walk stops at the first gap: with figures at the
  // first, second and fourth tag, the second is returned. The bound is inclusive, so with two
  // unlocked partners up to three tags are tried.
  for (int i = 0; i <= slots; ++i) {
    engine::Node* f = hubFigure(hub, kHubFirstPetFigureTag + i);
    if (!f) break;
    last = f;
  }
  return last;
}

void GuideFun::CreateSendItemActionFromGuideShow(int achievementId) {
  GuideLayer* overlay = manager()->overlay();
  // This only shows the reward icons flying in; nothing is added to the bag here. It needs the
  // overlay, so it is called after GuideStart has made one.
  if (achievementId == -1 || !overlay) return;
  const auto& table = Global::sharedGlobal()->m_pAchievementTable;
  const auto* row = table ? tables::FindRecord(*table, achievementId) : nullptr;
  engine::Layer* layer = engine::Layer::create();
  // Puts the layer's origin at the window's corner, so the positions below can be worked out from
  // the window size wherever the overlay lies.
  const engine::Point origin = overlay->convertToNodeSpace(engine::Point(0, 0));
  layer->setPosition(origin);
  overlay->addChild(layer, 0, kGuideRewardLayerTag);
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  engine::Point at(win.width / 3.6f, win.height / 2.7f);
  // A slot with id -1 ends the list. An icon that cannot be made is skipped while k still counts
  // on, so its place in the row stays empty. An unknown achievement leaves the layer empty.
  for (int k = 0; row && k < 8; ++k) {
    const auto& reward = row->RewardItem[static_cast<size_t>(k)];
    if (reward.Id == -1) break;
    engine::Node* icon = createObjectIcon(engine::Size(80, 80), reward.Id, reward.num, false, true, nullptr, -1);
    if (!icon) continue;
    icon->setAnchorPoint(engine::Point(0, 0));
    // The icon starts at a tenth of its size, and the ScaleBy of 10 brings it back to 1 during the
    // same 0.3 seconds as the move. The start places are a tenth of a width apart: 8 for an icon
    // 80 wide.
    icon->setScale(0.1f);
    icon->setPosition(at);
    layer->addChild(icon);
    at.x += icon->getContentSize().width * 0.1f;
    icon->runAction(engine::Spawn::create({
        engine::MoveTo::create(0.3f, engine::Point(static_cast<float>(k) * 85 + win.width / 2.5f, win.height / 2.5f)),
        engine::ScaleBy::create(0.3f, 10),
    }));
  }
  // The action is stored on the overlay it works on, so it goes through a handle and does nothing
  // if the overlay is no longer there.
  engine::NodeHandle<GuideLayer> handle(overlay);
  overlay->dismissAction = [handle] {
    if (GuideLayer* o = handle.alive()) o->removeChildByTag(kGuideRewardLayerTag, true);
  };
}

// ---- the types ----------------------------------------------------------------

void GuideFun::GuideStartFunInit() {
  using engine::Point;
  auto& s = m_StartFun;
  // Emptied first, so that registering again leaves no function from the earlier run behind.
  s.clear();
  s[1] = [] {
    manager()->startGuide(1);
    if (PlaySpineAnimationScene* intro = PlaySpineAnimationScene::create())
      engine::Director::sharedDirector()->replaceScene(intro);
  };
  s[2] = [] {
    manager()->startGuide(2);
    if (!areaLinks().saveFormation) return;
    // The guide counts as started before the reply arrives. Only an answer of 0 goes on to the
    // fight, and the slots are filled before it is requested, because requestFight does not place
    // any figures.
    areaLinks().saveFormation(kTyroGuide2FormationConfig, [](int answer) {
      if (answer != 0) return;
      GuideBaseLayer::prepareFight();
      // Dungeon and stage come from the text: "1;101" asks for stage 101 of dungeon 1, with stage
      // group 0.
      const std::vector<std::string> fight = split(GameTables::current().configText(kTyroGuide2FightConfig), ';');
      if (fight.size() < 2) {
        engine::logMessage("guide 2: configuration %d holds no dungeon and stage", kTyroGuide2FightConfig);
        return;
      }
      GuideBaseLayer::requestFight(std::atoi(fight[0].c_str()), std::atoi(fight[1].c_str()), 0, true);
    });
  };
  // Guides 3 to 11 are not marked one by one. The level and stages in their rows decide when they
  // are due, until the common end mark turns the new-player checks off.
  s[3] = [] {
    arrowAt(
        3, kGuideShowDialogAndArrow,
        [](engine::Node* hub, engine::ScrollView*) { return addPetButton(hub, kHubFirstAddPetTag, kHubLastAddPetTag); },
        Point(1, 0), 0, Mark::Never);
  };
  s[4] = [] {
    // The reply is ignored, so the arrow at the dungeon button does not wait for the formation to
    // be saved and appears even if that fails.
    if (areaLinks().saveFormation) areaLinks().saveFormation(kTyroGuide4FormationConfig, [](int) {});
    arrowAt(4, kGuideShowArrow, bottom(kHubDungeonBtn), Point(1, 1), -1, Mark::Never);
  };
  s[5] = [] { arrowAt(5, kGuideShowDialogAndArrow, figure(kHubHeroFigureTag), Point(-1, -1), 4, Mark::Never); };
  s[6] = [] {
    arrowAt(6, kGuideShowArrow, bottom(kHubDungeonBtn), Point(1, 1), -1, Mark::Never);
    // Set even when arrowAt found no hub or button. After this no new-player check passes.
    manager()->SetGuideFinish(kNewPlayerGuideEndBit);
  };
  s[7] = [] {
    arrowAt(
        7, kGuideShowArrow, [](engine::Node* hub, engine::ScrollView*) { return lastPetFigure(hub); }, Point(1, 0), 9,
        Mark::Never);
  };
  s[8] = [] { arrowAt(8, kGuideShowArrow, bottom(kHubDungeonBtn), Point(1, 1), -1, Mark::Never); };
  s[9] = [] { arrowAt(9, kGuideShowDialogAndArrow, bottom(kHubDungeonBtn), Point(1, 1), 17, Mark::Never); };
  s[10] = [] { arrowAt(10, kGuideShowDialogAndArrow, named("activityBtn"), Point(-1, -1), 23, Mark::Never); };
  s[11] = [] {
    arrowAt(11, kGuideShowArrow, bottom(kHubDungeonBtn), Point(1, 1), -1, Mark::Never);
    manager()->SetGuideFinish(kNewPlayerGuideEndBit);
  };

  s[1001] = [] { startEquip(1001, -1); };
  s[1002] = [] { startSlot(1002, 8); };
  s[1003] = [] { dialogFirst(1003, named("activityBtn"), Point(-1, -1), -1); };
  s[1004] = [] {
    engine::Node* hub = nullptr;
    engine::ScrollView* bar = nullptr;
    if (!GameLayer_GuideStartPremise(&hub, &bar)) return;
    engine::Node* button = hubControl(hub, "firstChargeBtn");
    if (!button) return;
    GuideDate d = firstStep(1004, kGuideShowDialogAndArrow, button, Point(-1, 1), -1);
    // The two coordinates need different factors, which firstStep cannot apply: an arrow at (400,
    // 600) ends up at (300, 630).
    d.arrowPos = engine::Point(d.arrowPos.x * 0.75f, d.arrowPos.y * 1.05f);
    manager()->GuideStart(hub, button, d, true);
    manager()->SetGuideFinish(1004);
  };
  s[1005] = [] { dialogFirst(1005, bottomAgain(kHubArenaBtn), Point(1, 0), -1); };
  s[1006] = [] { dialogFirst(1006, bottomAgain(kHubDungeonBtn), Point(1, 1), 31, 1.02f); };
  s[1023] = [] {
    refreshCount(4);
    arrowAt(1023, kGuideShowDialogAndArrow, bottom(kHubShopBtn), Point(1, 0), -1, Mark::After);
  };
  s[1007] = [] { arrowAt(1007, kGuideShowArrow, named("socialBtn"), Point(-1, -1), -1, Mark::After); };
  // Marked before the button is looked up, so a missing shop button still finishes this guide.
  // Guide 1023 points at the same button but is marked afterwards, and stays due in that case.
  s[1008] = [] { arrowAt(1008, kGuideShowArrow, bottom(kHubShopBtn), Point(1, 0), -1, Mark::Before); };
  s[1009] = [] { dialogFirst(1009, named("activityBtn"), Point(-1, -1), -1); };
  s[1010] = [] { arrowAt(1010, kGuideShowArrow, bottom(kHubTaskBtn), Point(1, 1), -1, Mark::Before); };
  s[1011] = [] {
    const auto* row = guideRow(1011);
    if (!row) return;
    refreshCount(paramInt(*row, 1));
    refreshCount(paramInt(*row, 2));
    // Parameter 4 is the achievement whose rewards are shown. The table has to say -1 for none,
    // since an empty parameter reads as 0.
    startEquip(1011, paramInt(*row, 4));
  };
  s[1013] = [] { startEquip(1013, -1); };
  s[1014] = [] { arrowAt(1014, kGuideShowArrow, named("equipBtn"), Point(-1, -1), 31, Mark::After); };
  s[1015] = [] { dialogFirst(1015, bottomAgain(kHubDungeonBtn), Point(1, 1), -1, 1.02f); };
  s[1016] = [] {
    // Without a row the dialog still starts, only without reward icons. The last argument picks
    // dialog 1, where the other dialogFirst guides use 0.
    const auto* row = guideRow(1016);
    dialogFirst(1016, named("petBtn"), Point(-1, -1), -1, 1, row ? paramInt(*row, 4) : -1, 1);
  };
  s[1017] = [] { arrowAt(1017, kGuideShowArrow, named("petBtn"), Point(-1, -1), -1, Mark::After); };
  s[1018] = [] { arrowAt(1018, kGuideShowArrow, bottom(kHubShopBtn), Point(1, 0), -1, Mark::Before); };
  s[1019] = [] {
    const auto* row = guideRow(1019);
    refreshCount(8202);
    dialogFirst(1019, named("petBtn"), Point(-1, -1), -1, 1, row ? paramInt(*row, 4) : -1);
  };
  s[1020] = [] { arrowAt(1020, kGuideShowArrow, bottom(kHubShopBtn), Point(1, 0), -1, Mark::Before); };
  s[1021] = [] { startSlot(1021, 9); };
  s[1022] = [] {
    // Marked before the hub is even looked for, so this guide is finished by its first start,
    // whether or not anything could be shown.
    manager()->SetGuideFinish(1022);
    engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
    engine::Node* hub = scene ? scene->getChildByTag(kHubLayerTag) : nullptr;
    if (!hub) return;
    GuideLayer* overlay =
        manager()->GuideStart(hub, nullptr, firstStep(1022, kGuideShowDialog, nullptr, Point(-1, 1), -1), true);
    if (!overlay) return;
    engine::NodeHandle<engine::Node> hubHandle(hub);
    overlay->stepAction = [hubHandle] {
      engine::Node* h = hubHandle.get();
      engine::Node* trial = h ? hubControl(h, "trialBtn") : nullptr;
      // Without the button the dialog step stays as it is; the finished mark was already set at
      // the start.
      if (!trial) return;
      GuideDate next = manager()->getCurGuideDate();
      next.showKind = kGuideShowArrow;
      next.arrowDir = Point(-1, 1);
      next.arrowPos = ComputeArrowPos(trial, next.arrowDir);
      manager()->GuideReset(h, trial, next, true);
    };
  };
  s[1024] = [] { activityBarArrow(1024, kGuideShowArrow, "trialBtn", Point(-1, 1), -1); };
  s[1025] = [] { activityBarArrow(1025, kGuideShowArrow, "trialBtn", Point(-1, 1), -1); };
  s[1026] = [] { arrowAt(1026, kGuideShowArrow, named("socialBtn"), Point(-1, -1), -1, Mark::After); };
  s[1027] = [] { arrowAt(1027, kGuideShowArrow, named("activityBtn"), Point(-1, -1), -1, Mark::After); };
  s[1028] = [] { dialogFirst(1028, bottomAgain(kHubDungeonBtn), Point(1, 1), -1, 1.02f); };
  s[1029] = [] { arrowAt(1029, kGuideShowDialogAndArrow, bottom(kHubLotteryBtn), Point(1, 1), 31, Mark::After); };
  s[1030] = [] {
    arrowAt(
        1030, kGuideShowArrow, [](engine::Node* hub, engine::ScrollView*) { return lastPetFigure(hub); }, Point(1, 0),
        31, Mark::After);
  };
  s[1032] = [] { activityBarArrow(1032, kGuideShowDialogAndArrow, "levelPrizeBtn", Point(-1, 1), 31); };
  s[1033] = [] { startEquip(1033, -1); };
  s[1034] = [] { arrowAt(1034, kGuideShowDialogAndArrow, named("petBtn"), Point(-1, -1), 31, Mark::After); };
  s[1035] = [] {
    if (engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene()) {
      // The tag alone does not prove what the node is, so the link has to confirm a trial screen
      // before it is removed. Any other node with tag 6 stays.
      engine::Node* trial = scene->getChildByTag(6);
      if (trial && areaLinks().isTrialScreen && areaLinks().isTrialScreen(trial))
        trial->removeFromParentAndCleanup(true);
    }
    dialogFirst(1035, named("packetBtn"), Point(-1, -1), 31);
  };
}

void GuideFun::GuideCheckFunInit() {
  auto& c = m_CheckFun;
  c.clear();
  // New-player guides: not past the end, at their level and stage.
  auto tyro = [](int type, std::function<bool(const tables::GuideTableRecord&)> extra = nullptr) {
    // Type and extra test are captured by value, because the functions outlive this call. The end
    // mark is read first, so once it is set neither rows nor stages are looked up.
    return [type, extra] {
      if (CheckFun_TyroGuideEnd() || !CheckFun_TyroGuideLevelAndStage(type)) return false;
      const auto* row = guideRow(type);
      return row && (!extra || extra(*row));
    };
  };
  // Feature guides: not finished, at their level.
  auto feature = [](int type, std::function<bool(const tables::GuideTableRecord&)> extra = nullptr) {
    // The extra test runs last, and several have side effects: 1001, 1011 and 1019 reset net
    // masks, 1007 and 1011 may mark the guide finished. The order keeps those to guides that are
    // unfinished and at their level.
    return [type, extra] {
      if (!CheckFun_AloneCom(type)) return false;
      const auto* row = guideRow(type);
      return row && (!extra || extra(*row));
    };
  };
  for (int type : {1, 2, 4, 6, 8}) c[type] = tyro(type);
  c[3] = tyro(3, [](const tables::GuideTableRecord& r) {
    const int pet = paramInt(r, 5);
    return CheckBagPetByTypeId(pet) && !CheckCarryPetByTypeId(pet);
  });
  c[5] = tyro(5, [](const tables::GuideTableRecord& r) {
    // Parameters 5 and 6 each name an object and a count, and both have to be held. Once the hero
    // has evolved, the row found by the hero's type id has EvolutionTimes above 0 and the guide is
    // no longer due.
    if (!holds(paramInts(r, 5)) || !holds(paramInts(r, 6))) return false;
    const auto* exp = findRow(GameTables::current().playerExp, static_cast<int>(hero().typeid_()));
    return exp && exp->EvolutionTimes <= 0;
  });
  c[7] = tyro(7, [](const tables::GuideTableRecord& r) {
    // Two different pets may be meant: the type in parameter 5 has to be owned, the one in
    // parameter 6 has to be in the line-up at level 1. Raising the latter to level 2 ends the
    // condition.
    if (!CheckBagPetByTypeId(paramInt(r, 5))) return false;
    for (const auto& pet : CGamePlay::getInstance()->m_userInfo.petinfo())
      if (static_cast<int>(pet.typeid_()) == paramInt(r, 6) && pet.level() == 1) return true;
    return false;
  });
  c[9] = tyro(9, [](const tables::GuideTableRecord& r) {
    // Only `taken` is used; the other variables are there because the call fills them all.
    int stages = 0, three = 0, sum = 0, max = 0;
    bool taken = false;
    getAllStarInfo(paramInt(r, 5), stages, three, sum, max, taken);
    return !taken;
  });
  c[10] = tyro(10, [](const tables::GuideTableRecord& r) {
    const auto* e = levelPrizeEntry(paramInt(r, 6));
    // Due when the goal is reached but the entry not yet finished, as with 10 of 10. Guide 11
    // takes the other side and waits until an entry is finished.
    return e && e->achrate() >= e->achreachnum() && !e->groupfinished();
  });
  c[11] = tyro(11, [](const tables::GuideTableRecord& r) {
    const auto* e = levelPrizeEntry(paramInt(r, 6));
    return e && e->groupfinished();
  });

  c[1001] = feature(1001, [](const tables::GuideTableRecord& r) {
    // The stage conditions are not part of the feature tests, so they are asked for here. The slot
    // in parameter 6 has to be empty.
    if (!CheckDungeon(1001) || CheckUserCarryEquipQualityBySlot(paramInt(r, 6))) return false;
    Global::sharedGlobal()->resetNetMask(DataContract::MASK_EQUIP_LIST);
    return true;
  });
  for (int type :
       {1002, 1003, 1004, 1005, 1008, 1010, 1014, 1017, 1018, 1020, 1021, 1022, 1027, 1028, 1029, 1030, 1032, 1033})
    c[type] = feature(type);
  // The limit is read each time the check runs, so changing m_LimitActionPoint takes effect
  // without registering again.
  c[1006] = feature(
      1006, [](const tables::GuideTableRecord&) { return heroAttr(DataContract::ActionPoints) >= m_LimitActionPoint; });
  c[1015] = feature(
      1015, [](const tables::GuideTableRecord&) { return heroAttr(DataContract::ActionPoints) >= m_LimitActionPoint; });
  c[1023] = feature(1023, [](const tables::GuideTableRecord& r) { return holds(paramInts(r, 1)); });
  c[1007] = feature(1007, [](const tables::GuideTableRecord&) {
    if (hero().partner() == 0) return true;
    // A hero who already has a partner does not need this guide, so the check itself closes it. It
    // will not come back if the partner is lost later.
    manager()->SetGuideFinish(1007);
    return false;
  });
  c[1009] = feature(1009, [](const tables::GuideTableRecord&) {
    return heroAttr(DataContract::ActionPoints) < heroAttr(DataContract::MaxActionPoints);
  });
  c[1011] = feature(1011, [](const tables::GuideTableRecord& r) {
    const auto* e = equipInSlot(paramInt(r, 6));
    const auto* row = e ? findRow(GameTables::current().equips, static_cast<int>(e->typeid_())) : nullptr;
    if (!row) return false;
    // Equipment better than parameter 3 closes the guide for good: with 2 in the table, quality 3
    // marks it finished, while quality 2 still makes it due.
    if (row->Quality > paramInt(r, 3)) {
      manager()->SetGuideFinish(1011);
      return false;
    }
    Global::sharedGlobal()->resetNetMask(DataContract::MASK_EQUIP_LIST);
    Global::sharedGlobal()->resetNetMask(DataContract::MASK_USER_INFO);
    return true;
  });
  c[1013] = feature(1013, [](const tables::GuideTableRecord& r) {
    const auto* e = equipInSlot(paramInt(r, 6));
    const auto* equip = e ? findRow(GameTables::current().equips, static_cast<int>(e->typeid_())) : nullptr;
    if (!equip || equip->DiamondSlotCount <= 0) return false;
    const std::vector<int> range = paramInts(r, 1);
    for (const auto& item : CGamePlay::getInstance()->m_bag.items()) {
      if (!inRange(range, static_cast<int>(item.typeid_()))) continue;
      const auto* gem = findRow(GameTables::current().items, static_cast<int>(item.typeid_()));
      // The gem's EquipType is a bit mask, the equipment's a number counted from 1. Equipment type
      // 3 tests bit 2, so a gem with mask 6 fits types 2 and 3. The test for at least 1 keeps the
      // shift from going negative.
      if (gem && equip->EquipType >= 1 && (gem->EquipType >> (equip->EquipType - 1)) & 1) return true;
    }
    return false;
  });
  c[1016] = feature(1016, [](const tables::GuideTableRecord&) {
    for (const auto& pet : Global::sharedGlobal()->m_allPets.pets()) {
      const auto* row = findRow(GameTables::current().pets, static_cast<int>(pet.typeid_()));
      // One pet of quality 2 or more is enough; a pet without a table row is passed over.
      if (row && row->Quality > 1) return true;
    }
    return false;
  });
  c[1019] = feature(1019, [](const tables::GuideTableRecord&) {
    Global::sharedGlobal()->resetNetMask(DataContract::MASK_USER_INFO);
    return true;
  });
  // The 1001 here is an activity id and has nothing to do with guide type 1001.
  c[1024] = feature(1024, [](const tables::GuideTableRecord&) { return activityToday(1001); });
  c[1025] = feature(1025, [](const tables::GuideTableRecord&) { return activityToday(1000); });
  c[1026] = feature(1026, [](const tables::GuideTableRecord& r) {
    // The counterpart of 1007: it needs a partner, and at least one of the object in parameter 2.
    return hero().partner() != 0 && getItemCount(paramInt(r, 2)) >= 1;
  });
  c[1034] = feature(1034, [](const tables::GuideTableRecord& r) {
    const std::vector<int> idAndCount = paramInts(r, 1);
    // Exactly two numbers are asked for here, while `holds` also accepts a longer list.
    return idAndCount.size() == 2 && getItemCount(idAndCount[0]) >= idAndCount[1];
  });
  c[1035] = feature(1035, [](const tables::GuideTableRecord& r) {
    const std::vector<int> range = paramInts(r, 1);
    const int gold = heroAttr(DataContract::Gold);
    for (const auto& item : CGamePlay::getInstance()->m_bag.items()) {
      if (!inRange(range, static_cast<int>(item.typeid_()))) continue;
      const auto* row = findRow(GameTables::current().items, static_cast<int>(item.typeid_()));
      // The stack and the gold both have to cover the upgrade, and an exact match is enough. The
      // count is that of a single bag entry, so two entries of 3 do not meet a need of 5. Quality
      // 4 is left out.
      if (row && row->Type == 256 && row->Quality != 4 && row->UpgradeReqItemCount <= static_cast<int>(item.count()) &&
          row->UpgradeCost <= gold)
        return true;
    }
    return false;
  });
}
