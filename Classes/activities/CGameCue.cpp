/*
 * Keeps the counts of what waits for the player and shows them as marks on the buttons of the menu
 * panel and the hub. Direct cues, types 0 to 537, are pushed, deleted and cleared; the types from
 * 1001 up store nothing and are summed from their children at each query. A change made with
 * refresh redraws the buttons of the cue's parents and then its own. The first GameCueInit builds
 * the index those sums read and empties the stored cues, so what was pushed before it is lost.
 */
#include "CGameCue.h"

#include <cstdlib>
#include <string>

#include "ActivityScreens.h"
#include "ConfigurableNode.h"
#include "GameTables.h"
#include "Global.h"
#include "HubService.h"
#include "Layout.h"
#include "MenuPanel.h"
#include "ScreenCalls.h"
#include "ScrollMenu.h"
#include "ShopExchange.h"
#include "SocialService.h"
#include "SpineAnimation.h"
#include "StringUtil.h"
#include "base/Log.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

// The running scene's child that is the hub when the hub shows.
constexpr int kSceneMainLayerTag = 2;
// Configuration: the count labels' x offsets by first digit.
constexpr int kConfigCueNumberOffsets = 1051;
// One offset for each leading digit, 0 to 9.
constexpr int kCueNumberOffsetCount = 10;
// The mark's centre lies this far inwards from the button's anchor point.
const engine::Point kMarkInset(9, 13);
constexpr int kMarkZ = 100;
constexpr int kCountZ = 1;
// The chat button's marks: the private line's prompt 15 above the button's
// top centre, the world line's bubble from its left middle, under the prompt.
const engine::Point kChatPromptOffset(0, -15);
constexpr float kChatPromptScale = 0.85f;
constexpr int kChatBubbleZ = 99;

// These types keep a count for each sub id in m_subCues; the other direct types keep a single
// count in m_typeCues.
bool isSubIdType(int type) { return type >= 0 && type <= 5; }

// The ranges are the same as in CensusCueNum and have to stay so: a type accepted here alone would
// be redrawn with a count of 0, and one accepted there alone would count but never be redrawn.
bool refreshable(int type) {
  return (type >= 1 && type <= 5) || (type >= 501 && type <= 537) || (type >= 1001 && type <= 1016) ||
         (type >= 2001 && type <= 2004) || type == 3001 || type == 9001;
}

// The menu panel's button that shows an aggregate or leaf cue, 0 for none.
int panelButtonTag(int type) {
  // Holds the same pairs as kPanelCues, read from cue to button. A new button needs an entry in
  // both, or it is marked by just one of the two redraws.
  switch (type) {
    case CGameCue::kCueAchievements: return kMenuPaneAchievement;
    case 1005: return kMenuPaneTask;
    case 1006: return kMenuPaneArena;
    case 1012: return kMenuPaneLottery;
    case 2001: return kMenuPaneDungeon;
    case 3001: return kMenuPaneShop;
    default: return 0;
  }
}

// The panel's tags and the cue each button's mark shows.
struct PanelCue {
  int tag;
  int type;
};
constexpr PanelCue kPanelCues[] = {
    {kMenuPaneShop, 3001},    {kMenuPaneLottery, 1012},
    {kMenuPaneDungeon, 2001}, {kMenuPaneAchievement, CGameCue::kCueAchievements},
    {kMenuPaneArena, 1006},   {kMenuPaneTask, 1005},
};

// The panel's button menu: the ScrollMenu in the container of its scroll
// view; null when either is missing.
ScrollMenu* panelMenu(engine::Node* panel) {
  auto* view = dynamic_cast<BlockingScrollView*>(panel->getChildByTag(kMenuPaneScrollView));
  engine::Node* container = view ? view->getContainer() : nullptr;
  if (!container) return nullptr;
  // The container may itself be the menu or hold it as a child, so both are tried.
  if (auto* menu = dynamic_cast<ScrollMenu*>(container)) return menu;
  for (engine::Node* child : container->getChildren())
    if (auto* menu = dynamic_cast<ScrollMenu*>(child)) return menu;
  return nullptr;
}

// The control `name` of the hub's layout `file`, when the hub shows; the
// hub is known by its layouts, as no other screen holds these two.
engine::Node* hubControl(const char* file, const char* name) {
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  engine::Node* hub = scene ? scene->getChildByTag(kSceneMainLayerTag) : nullptr;
  if (!hub) return nullptr;
  for (engine::Node* child : hub->getChildren()) {
    auto* layout = dynamic_cast<ConfigurableNode*>(child);
    if (layout && layout->getLayoutFile() == file) return layout->findControl(name);
  }
  return nullptr;
}

}  // namespace

CGameCue::CGameCue(Sources sources) : m_sources(std::move(sources)) {}

// The sources are functions, not pointers, so each use looks the table and the panel up again. A
// table loaded or a panel built later is seen without a new object, and a null panel just means
// nothing to draw on.
CGameCue::Sources CGameCue::gameSources() {
  return Sources{
      [] { return Global::sharedGlobal()->m_pGameCueTable.get(); },
      [] { return Global::sharedGlobal()->m_pMenuPanel; },
  };
}

CGameCue* CGameCue::GetSingletonPtr() {
  // Created at the first call and never deleted, so the pointer captured by the shop callbacks in
  // install stays valid until the process ends.
  static CGameCue* cue = new CGameCue(gameSources());
  return cue;
}

void CGameCue::install() {
  CGameCue* cues = GetSingletonPtr();
  installGameCues(cues);
  // The exchange shops' affordable offers are cues 3 to 5, one per offer.
  setShopCueSink(ShopCueSink{
      [cues](int type) { cues->ClearCue(true, type); },
      [cues](int type, int times, int position) { cues->PushCue(false, type, times, position, true); },
  });
}

// Aggregates from 1001 up are refused by push, delete and clear, because their numbers come from
// their children and a stored one would never be read.
bool CGameCue::CheckDirectType(int type) { return type >= 0 && type <= 537; }

const tables::GameCueTableRecord* CGameCue::row(int type) {
  const tables::GameCueTable* table = m_sources.table ? m_sources.table() : nullptr;
  const tables::GameCueTableRecord* record = table ? tables::FindRecord(*table, type) : nullptr;
  // The insert succeeds once for each type, so a missing row is logged a single time however often
  // the cue is counted or redrawn.
  if (!record && m_loggedMissing.insert(type).second)
    engine::logMessage("cue type %d has no row in GameCueTable: no parents, counts 0", type);
  return record;
}

// Without replace the count is added to what is stored: 2 and then 3 give 5, with replace they
// give 3. Adding keeps the parents noted at the first push. A type without a row is still stored,
// but CensusCueNum counts it as 0.
void CGameCue::PushCue(bool refresh, int type, int count, int subId, bool replace) {
  if (!CheckDirectType(type)) return;
  OrderCue cue;
  cue.type = type;
  cue.count = count;
  if (const tables::GameCueTableRecord* record = row(type))
    for (int i = 0; i < kMaxParents; ++i) cue.parents[i] = record->relateType[i].rOrderType;
  if (isSubIdType(type)) {
    auto found = m_subCues.find(type);
    if (found == m_subCues.end()) {
      m_subCues[type][subId] = cue;
    } else {
      auto sub = found->second.find(subId);
      if (!replace && sub != found->second.end())
        sub->second.count += count;
      else
        found->second[subId] = cue;
    }
  } else {
    auto found = m_typeCues.find(type);
    if (!replace && found != m_typeCues.end())
      found->second.count += count;
    else
      m_typeCues[type] = cue;
  }
  if (refresh) RefreshBuildMenu(type);
}

void CGameCue::DeleteCue(bool refresh, int type, int count, int subId) {
  if (!CheckDirectType(type)) return;
  if (isSubIdType(type)) {
    auto found = m_subCues.find(type);
    if (found == m_subCues.end()) return;
    auto sub = found->second.find(subId);
    if (sub == found->second.end()) return;
    sub->second.count -= count;
    // A spent entry has to go, not stay at 0: CensusSpecialFirstCueNum counts the entries
    // themselves, so an empty one would still show as one waiting. Taking 5 from a count of 2 also
    // removes it.
    if (sub->second.count <= 0) found->second.erase(sub);
  } else {
    auto found = m_typeCues.find(type);
    if (found == m_typeCues.end()) return;
    found->second.count -= count;
    if (found->second.count <= 0) m_typeCues.erase(found);
  }
  if (refresh) RefreshBuildMenu(type);
}

void CGameCue::ClearCue(bool refresh, int type) {
  if (!CheckDirectType(type)) return;
  // For types 0 to 5 this drops all the sub ids at once. Nothing is redrawn when nothing was
  // stored.
  const bool had = isSubIdType(type) ? m_subCues.erase(type) > 0 : m_typeCues.erase(type) > 0;
  if (had && refresh) RefreshBuildMenu(type);
}

int CGameCue::CensusCueNum(int type, int subId) {
  const bool counted = (type >= 1 && type <= 5) || (type >= 501 && type <= 537) || (type >= 1001 && type <= 1016) ||
                       (type >= 2001 && type <= 2004) || type == 3001 || type == 9001;
  // The steps below test upper bounds only and rely on this check to keep the gaps out: 1012
  // passes 5 and 537 and stops at 1016, while 700 would land there too if it got through.
  if (!counted || !row(type)) return 0;
  if (type <= 5) return CensusSpecialFirstCueNum(type, subId);
  if (type <= 537) return CensusFirstCueNum(type);
  if (type <= 1016) return CensusSecondCueNum(type);
  if (type <= 2004) return CensusThirdCueNum(type);
  if (type == 3001) return CensusFourthCueNum(type);
  return CensusMaxCueNum(type);
}

int CGameCue::CensusSpecialFirstCueNum(int type, int subId) {
  auto found = m_subCues.find(type);
  if (found == m_subCues.end()) return 0;
  // With -1 the answer is how many sub ids wait, not the sum of their counts: sub ids 1 and 2 with
  // counts 4 and 1 give 2, while asking for sub id 1 gives 4.
  if (subId == -1) return static_cast<int>(found->second.size());
  auto sub = found->second.find(subId);
  return sub == found->second.end() ? 0 : sub->second.count;
}

int CGameCue::CensusFirstCueNum(int type) {
  if (type == kCuePeachFeast || (type >= kCueMonthlySignIn && type <= kCueExtraAward)) {
    const int activity = ActivityMainLayer::CueType2ActivityEnum(type);
    // While the activity's open level is not 0 the cue reads as 0 but stays stored, so it counts
    // again once the level does become 0, without a new push.
    if (ActivityMainLayer::getActivityOpenLevel(activity) != 0) return 0;
  }
  auto found = m_typeCues.find(type);
  return found == m_typeCues.end() ? 0 : found->second.count;
}

int CGameCue::CensusSecondCueNum(int type) { return sumChildren(2, type, false); }
int CGameCue::CensusThirdCueNum(int type) { return sumChildren(3, type, false); }
int CGameCue::CensusFourthCueNum(int type) { return sumChildren(4, type, false); }
// Stops at the first positive child, so the result says that something waits and not how much.
int CGameCue::CensusMaxCueNum(int type) { return sumChildren(99, type, true); }

const std::vector<int>& CGameCue::children(int kind, int parent) const {
  // Lets the function return a reference when a parent has no children of that kind.
  static const std::vector<int> none;
  auto byKind = m_relations.find(kind);
  if (byKind == m_relations.end()) return none;
  auto list = byKind->second.find(parent);
  return list == byKind->second.end() ? none : list->second;
}

int CGameCue::sumChildren(int kind, int type, bool stopAtPositive) {
  // A table whose relations loop back to an aggregate being summed would
  // otherwise recurse without end; the repeated aggregate counts 0.
  if (!m_counting.insert(type).second) {
    if (m_loggedLoop.insert(type).second)
      engine::logMessage("GameCueTable relations loop back to cue type %d; the loop counts 0", type);
    return 0;
  }
  int sum = 0;
  for (int child : children(kind, type)) {
    // Asking with -1 makes a child of types 1 to 5 add its number of sub ids. Children with 2 and
    // 3 give 5, or 2 when stopping at the first positive one.
    sum += CensusCueNum(child, -1);
    if (stopAtPositive && sum > 0) break;
  }
  // Only the aggregates being summed right now are guarded. Once taken out, the same one may be
  // counted again through another branch that is no loop.
  m_counting.erase(type);
  return sum;
}

void CGameCue::RefreshCueUI(engine::Node* node, int type, int anchor, int subId, float scale) {
  if (!node) return;
  const tables::GameCueTableRecord* record = row(type);
  engine::Node* mark = node->getChildByTag(kMarkTag);
  const int count = CensusCueNum(type, subId);
  // A count that has fallen to 0 takes the mark away, so callers can redraw without first asking
  // whether anything waits.
  if (count <= 0 || !record) {
    if (mark) node->removeChild(mark, true);
    return;
  }
  if (!mark) {
    // A row with bCueNum 0 gets a plain prompt, any other value a point with the number on it. A
    // mark already there is kept, and only its number and scale are renewed.
    mark = engine::Sprite::create(record->bCueNum == 0 ? "GameMainLayer/RedPrompt.png" : "GameMainLayer/RedPoint.png");
    if (!mark) return;
    Layout(mark, kAnchorCenter, node, anchor, kMarkInset, true);
    node->addChild(mark, kMarkZ, kMarkTag);
  }
  if (record->bCueNum != 0) {
    // The label is made anew at each redraw, because the font changes between 9 and 10 and the
    // offset follows the first digit.
    if (auto* old = dynamic_cast<engine::LabelBMFont*>(mark->getChildByTag(kCountTag))) mark->removeChild(old, true);
    const std::string text = std::to_string(count);
    if (engine::LabelBMFont* label =
            engine::LabelBMFont::create(text.c_str(), count > 9 ? "fonts/numbers-22.fnt" : "fonts/numbers-24.fnt")) {
      label->setTag(kCountTag);
      Layout(label, kAnchorCenter, mark, kAnchorCenter, getGameCueNumberOffset(count), true);
      mark->addChild(label, kCountZ, kCountTag);
    }
  }
  // The same size on screen however the button and its parents are scaled.
  float ancestors = 1;
  // The node's own scale is part of the product: a button at 0.5 in a parent at 0.8 gives 0.4, so
  // a wanted 0.85 sets the mark to 2.125. A product of 0 falls back to the wanted scale, which
  // avoids the division.
  for (engine::Node* n = node; n; n = n->getParent()) ancestors *= n->getScale();
  mark->setScale(ancestors != 0 ? scale / ancestors : scale);
}

void CGameCue::RefreshBuildMenu(int type) {
  recordScreenCall("CGameCue::RefreshBuildMenu");
  std::set<int> path;
  refreshBuildMenu(type, path);
}

void CGameCue::refreshBuildMenu(int type, std::set<int>& path) {
  // Ends the walk upwards as well: a relation to an id outside the ranges, such as 0, returns
  // here.
  if (!refreshable(type)) return;
  engine::Node* panel = m_sources.menuPanel ? m_sources.menuPanel() : nullptr;
  if (!panel) return;
  // A parent that is already being redrawn below on this path would loop.
  if (!path.insert(type).second) {
    if (m_loggedLoop.insert(type).second)
      engine::logMessage("GameCueTable relations loop back to cue type %d; the loop counts 0", type);
    return;
  }
  // Parents come first and walk up their own relations in turn, so one changed leaf renews each
  // button that counts it.
  if (const tables::GameCueTableRecord* record = row(type))
    for (const auto& relation : record->relateType) refreshBuildMenu(relation.rOrderType, path);
  // Leaves just the types on the way down to here in the set, so a parent shared by two branches
  // is redrawn for both and not taken for a loop.
  path.erase(type);

  ScrollMenu* menu = panelMenu(panel);
  if (!menu) return;
  engine::Node* button = nullptr;
  if (const int tag = panelButtonTag(type)) {
    button = menu->getChildByTag(tag);
  } else if (type == kCueLevelPrize) {
    button = hubControl("template/GameMainLayer/topActivity.xml", "levelPrizeBtn");
  } else if (type == kCueGemCompose) {
    button = hubControl("template/GameMainLayer/topMenu.xml", "packetBtn");
  } else if (type == kCueLootEvent || type == kCuePickingEvent || type == kCueSlotMachine) {
    // The marks of these three events are drawn by the activity screen, so the redraw is handed
    // over and no button is looked up here.
    ActivityMainLayer::RefreshGameCue(type);
    return;
  }
  if (button) RefreshCueUI(button, type, kAnchorTopRight, -1, 0.85f);
}

// Redraws the panel's buttons without walking the relations, since each aggregate sums its
// children afresh when its mark is drawn. The hub's own buttons are not touched.
void CGameCue::RefreshBuildMenu() {
  recordScreenCall("CGameCue::RefreshBuildMenu");
  engine::Node* panel = m_sources.menuPanel ? m_sources.menuPanel() : nullptr;
  ScrollMenu* menu = panel ? panelMenu(panel) : nullptr;
  if (!menu) return;
  for (const PanelCue& cue : kPanelCues)
    if (engine::Node* item = menu->getChildByTag(cue.tag)) RefreshCueUI(item, cue.type, kAnchorTopRight, -1, 0.85f);
}

void CGameCue::indexRelations() {
  // The stored cues go together with the relations, so whoever calls this has to push them again.
  m_subCues.clear();
  m_typeCues.clear();
  m_relations.clear();
  const tables::GameCueTable* table = m_sources.table ? m_sources.table() : nullptr;
  if (!table) return;
  // Turns the rows around, from child to parent into parent to children: a row 501 with a relation
  // of kind 2 to 1005 puts 501 into the list that CensusSecondCueNum reads for 1005.
  for (const auto& [id, record] : table->records)
    for (const auto& relation : record->relateType)
      for (int kind : kRelationKinds)
        if (relation.rCueType == kind) m_relations[kind][relation.rOrderType].push_back(record->orderType);
}

void CGameCue::GameCueInit() {
  recordScreenCall("CGameCue::GameCueInit");
  // The first entry indexes the table as it is at that moment; without one the aggregates have no
  // children and count 0.
  if (!m_bInited) {
    m_bInited = true;
    indexRelations();
    InitPushInit();
    return;
  }
  // Later hub entries ask again without emptying anything.
  pushAllTaskCue();
  PushAllPvPCue();
  pushHuangMeiGuaiCue();
  pushRenShenGuoCue();
  pushPrivateChatCue();
  pushYaoyaole();
  PushLoveTreeGift();
  PushLoveTreeWater();
  PushAllLotteryCue(false);
  PushWonderful();
  PushGrowFund();
  PushInviteCue();
  PushPeachCue();
  PushCueFromServer(false);
  PushFriendPvePoint();
  PushBumpintoBogy();
  PushLevelPrizeCue(false);
  pushBag();
}

engine::Node* CGameCue::chatCueButton() {
  engine::Node* button = nullptr;
  // A running hub without a top menu has no chat button to mark.
  if (hubService().findChatButton(button)) return button;
  // Reached only when the hub gives no answer. A hub that answers with a null button makes the
  // result null, and the callers then draw nothing.
  return socialService().chatButton();
}

void CGameCue::pushPrivateChatCue() {
  recordScreenCall("CGameCue::pushPrivateChatCue");
  const SocialService& social = socialService();
  const bool prompt = social.privateChatCue();
  const bool bubble = social.worldChatCue();
  // This only ever adds marks. Taking them away is left to clearPrivateChatCue, so a cue that has
  // gone quiet does not remove its mark here.
  if (!prompt && !bubble) return;
  engine::Node* button = chatCueButton();
  if (!button) return;
  if (prompt) {
    // GameCueInit comes through here at later hub entries, so the old mark is removed first or
    // they would pile up on the button.
    if (engine::Node* old = button->getChildByTag(kMarkTag)) button->removeChild(old, true);
    if (engine::Sprite* mark = engine::Sprite::create("GameMainLayer/RedPrompt.png")) {
      Layout(mark, kAnchorTop, button, kAnchorTop, kChatPromptOffset, true);
      mark->setScale(kChatPromptScale);
      button->addChild(mark, kMarkZ, kMarkTag);
    }
  }
  if (bubble) {
    // On the chat button kCountTag marks the bubble, while on a cue's mark it is the number. The
    // parents differ, so the two do not meet.
    if (engine::Node* old = button->getChildByTag(kCountTag)) button->removeChild(old, true);
    if (SpineAnimation* anim = SpineAnimation::create("liaotiankuang.json", "actor/liaotiankuang.atlas", "")) {
      Layout(anim, kAnchorLeft, button, kAnchorLeft, engine::Point(0, 0), true);
      anim->PlayAnimation("animation", true);
      button->addChild(anim, kChatBubbleZ, kCountTag);
    }
  }
}

void CGameCue::clearPrivateChatCue() {
  engine::Node* button = chatCueButton();
  if (!button) return;
  for (int tag : {kMarkTag, kCountTag})
    if (engine::Node* mark = button->getChildByTag(tag)) button->removeChild(mark, true);
}

// The leading :: picks the free function; without it the method would call itself without end.
engine::Point CGameCue::getGameCueNumberOffset(int count) const { return ::getGameCueNumberOffset(count); }

engine::Point getGameCueNumberOffset(int count) {
  const engine::Point fallback(0, -1);
  if (count < 0) return fallback;
  // Only the first digit matters: 37 uses entry 3 and 120 uses entry 1. Negative counts have left
  // already, so this is a digit and not a minus sign.
  const int digit = std::to_string(count)[0] - '0';
  const std::string& text = GameTables::current().configText(kConfigCueNumberOffsets);
  if (text.empty()) return fallback;
  // The first character is dropped before splitting, so the list begins at the second. The check
  // for an empty text has to come first, since substr(1) throws on one.
  const std::vector<std::string> values = split(text.substr(1), ';');
  // Exactly ten entries are accepted, which keeps the index by digit in range; any other number
  // gives the fallback.
  if (static_cast<int>(values.size()) != kCueNumberOffsetCount) return fallback;
  return engine::Point(static_cast<float>(std::atoi(values[digit].c_str())), -1);
}
