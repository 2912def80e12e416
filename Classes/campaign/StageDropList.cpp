/*
 * Turns table texts into drop lists, picks from them what one row shows, and draws that row.
 * FillDroplist joins the texts of a stage and its battles with ';' and parses them into lists the
 * caller keeps; RefreshDroplist hands these, with the player's stage record, to chooseDropIcons
 * and builds buttons from the result. No state is held here between calls, and the lists don't say
 * which stage they came from, so the caller must fill them for the same stage it later names by
 * dungeon and index.
 */
#include "StageDropList.h"

#include <algorithm>
#include <set>
#include <string>

#include "BlockingLayer.h"
#include "ConfigurableNode.h"
#include "DataContract1.pb.h"
#include "GameCallbacks.h"
#include "GameTables.h"
#include "Layout.h"
#include "StageRecords.h"
#include "ObjectIcons.h"
#include "RecordHelpers.h"
#include "SplitFields.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"

namespace {

constexpr int kGroups = 3;

// A drop text as the lists take it: its first character (a kind letter)
// dropped, and nothing at all when its object id is excluded.
void appendDrop(std::string& joined, const std::string& text, const std::set<std::string>& excluded) {
  if (text.empty()) return;
  const std::string rest = text.substr(1);
  // The id is the field before the first ':'. With 30001 excluded, "G20001:0:2" adds "20001:0:2"
  // while "P30001:0:1" adds nothing.
  if (excluded.count(SplitFields(rest, ':').front())) return;
  if (!joined.empty()) joined += ';';
  joined += rest;
}

std::vector<ObjectData> parsed(const std::string& text) {
  std::vector<ObjectData> list;
  GetPrizeFromConfig(list, text);
  return list;
}

}  // namespace

void FillDroplist(int stageId, std::vector<ObjectData>& regular, std::vector<std::vector<ObjectData>>& first,
                  std::vector<std::vector<ObjectData>>& battle) {
  const GameTables& tables = GameTables::current();
  regular.clear();
  // Sized before the stage lookup, so a caller can index all three groups even when the stage has
  // no row.
  first.assign(kGroups, {});
  battle.assign(kGroups, {});
  const auto* stage = findRow(tables.stages, stageId);
  if (!stage) return;

  std::set<std::string> excluded;
  for (const std::string& id : SplitFields(tables.configText(5028), ';'))
    if (!id.empty()) excluded.insert(id);

  std::string joined;
  for (const std::string& text : stage->DropExp) appendDrop(joined, text, excluded);
  regular = parsed(joined);

  for (int g = 0; g < kGroups; ++g) {
    std::string texts;
    for (int k = 0; k < 3; ++k) {
      // The nine texts lie flat, three to a group: group 1 reads indexes 3 to 5. They bypass
      // appendDrop, so they keep their kind letter and an excluded id still shows as a first drop.
      const std::string& text = stage->FirstDropExp[static_cast<size_t>(3 * g + k)];
      if (text.empty()) continue;
      if (!texts.empty()) texts += ';';
      texts += text;
    }
    first[static_cast<size_t>(g)] = parsed(texts);

    const auto& group = stage->StageGroup[static_cast<size_t>(g)];
    std::string drops;
    for (int wave : stage->Battles) {
      // Tested before the group's shift is added; otherwise an empty slot in a group that moves by
      // 100 would look up battle 99.
      if (wave == -1) continue;
      // Wave 501 with a shift of 100 becomes battle 601, but stays 501 while the group's Enable is
      // 0, whatever its shift.
      const int battleId = wave + (group.Enable != 0 ? group.BattleIdAdjust : 0);
      const auto* row = findRow(tables.battles, battleId);
      if (!row) continue;  // a battle the table lacks gives nothing
      for (const std::string& text : row->BattleDropExp) appendDrop(drops, text, excluded);
    }
    battle[static_cast<size_t>(g)] = parsed(drops);
  }
}

std::vector<DropIcon> chooseDropIcons(const DataContract::StageInfo* record, int group, int maxCount,
                                      const std::vector<ObjectData>& regular,
                                      const std::vector<std::vector<ObjectData>>& first,
                                      const std::vector<std::vector<ObjectData>>& battle) {
  std::vector<DropIcon> icons;
  // Checked before the casts to size_t, where a cap of -1 would become a huge limit.
  if (maxCount <= 0 || group < 0) return icons;
  const auto limit = static_cast<size_t>(maxCount);
  const auto g = static_cast<size_t>(group);

  // A stage without a record has never been played.
  const bool neverCleared = !record || record->totalplayed() == 0 || static_cast<int>(record->starcnt()) <= group;
  // One star clears group 0 but not group 1, and a record with stars but no plays still counts as
  // never cleared.
  const bool showFirst = g < first.size() && neverCleared;
  std::set<int64_t> shown;
  if (showFirst) {
    for (const ObjectData& o : first[g]) {
      if (icons.size() >= limit) break;
      icons.push_back({o.objectId, o.count, true});
      shown.insert(o.objectId);
    }
  }

  std::vector<int64_t> others;
  for (const ObjectData& o : regular) others.push_back(o.objectId);
  if (g < battle.size())
    for (const ObjectData& o : battle[g]) others.push_back(o.objectId);
  // std::unique drops only neighbouring repeats, so the sort has to come first.
  std::sort(others.begin(), others.end());
  others.erase(std::unique(others.begin(), others.end()), others.end());
  std::reverse(others.begin(), others.end());  // pets, then equipment, then items
  for (int64_t id : others) {
    if (icons.size() >= limit) break;
    // A skipped id uses up no place. With first drops 20005 and 20001, a cap of 3 and the others
    // 50003, 20002, 20001, the row is 20005, 20001, 50003.
    if (shown.count(id)) continue;
    icons.push_back({id, 0, false});
  }
  return icons;
}

void RefreshDroplist(int dungeonId, int stageIndex, int group, ConfigurableNode* layout,
                     const std::vector<ObjectData>& regular, const std::vector<std::vector<ObjectData>>& first,
                     const std::vector<std::vector<ObjectData>>& battle) {
  if (!layout) return;
  // The panel's file is package data: a control it lacks is logged by the
  // lookup, and the panel goes on without the drops (no place or no count)
  // or without the spacing and badge offset (zero).
  engine::Node* container = layout->findControl("dropListContainer");
  if (!container) return;
  // Clears the old menu and badges before the count is looked up, so a layout without it shows an
  // empty row, not the previous stage's.
  container->removeAllChildren();
  engine::Node* countCarrier = layout->findControl("maxDropCount");
  if (!countCarrier) return;
  const int maxCount = static_cast<int>(countCarrier->getContentSize().width);
  engine::Node* gapCarrier = layout->findControl("dropItemMargin");
  const float gap = gapCarrier ? static_cast<float>(static_cast<int>(gapCarrier->getContentSize().width)) : 0;
  engine::Node* badgeCarrier = layout->findControl("d100Offset");
  const engine::Size badgeSize = badgeCarrier ? badgeCarrier->getContentSize() : engine::Size();
  const engine::Point badgeOffset(badgeSize.width, badgeSize.height);

  const std::vector<DropIcon> icons =
      chooseDropIcons(stageRecordAt(dungeonId, stageIndex), group, maxCount, regular, first, battle);
  std::vector<engine::MenuItem*> buttons;
  engine::Node* previous = nullptr;
  for (const DropIcon& icon : icons) {
    engine::MenuItemImage* button = createObjectBtn(engine::Size(80, 80), static_cast<int>(icon.id),
                                                    static_cast<int>(icon.count), false, icon.certain, nullptr);
    // `previous` stays on the last button made, so a failed one leaves no hole in the row.
    if (!button) continue;
    button->setTag(icon.id);
    button->setTarget(GAME_CALLBACKS::shared(), menu_selector(GAME_CALLBACKS::onObjectClicked));
    if (previous)
      Layout(button, kAnchorLeft, previous, kAnchorRight, engine::Point(gap, 0), false);
    else
      Layout(button, kAnchorBottomLeft, container, kAnchorBottomLeft, engine::Point(0, 2), true);
    previous = button;
    buttons.push_back(button);
    if (icon.certain) {
      engine::Sprite* badge = engine::Sprite::create("Map/100_percents.png");
      if (badge) {
        Layout(badge, kAnchorTopLeft, button, kAnchorTopLeft, badgeOffset, false);
        // The badge is a child of the container, not of the button, and goes in before the menu;
        // the higher z order is there to keep it above the icon.
        container->addChild(badge, button->getZOrder() + 1);
      }
    }
  }
  engine::Menu* menu = engine::Menu::createWithItems(buttons);
  // Buttons were placed in the container's coordinates but become the menu's children, so the
  // menu's origin must sit on the container's or icons and badges would drift apart.
  menu->setAnchorPoint(engine::Point(0, 0));
  menu->setPosition(engine::Point(0, 0));
  if (auto* block = layout->findControl<BlockingLayer>("block"))
    menu->setTouchPriority(block->getBlockingPriority() - 1);
  container->addChild(menu);
}
