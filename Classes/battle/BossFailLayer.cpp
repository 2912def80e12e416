/*
 * Builds the defeat panel from the player state and the boss's table row, and passes its button
 * taps on to the battle layer. onEnter calls createInfo, which reads the damage and fight count
 * once, lays the text lines out from the top down, then adds the menu. The revive and close
 * buttons look up the parent FightLayer at tap time, while the team button and check box only flip
 * a flag here, which can be read through changeTeamTicked. The numbers are not refreshed after the
 * build.
 */
#include "BossFailLayer.h"

#include <cstdlib>
#include <vector>

#include "CGamePlay.h"
#include "DictionaryText.h"
#include "FightLayer.h"
#include "Global.h"
#include "SplitFields.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace bossfail {

// Picks the entry by fight count, then the part by kind. With "X0:0;100:10;200:20" and 9 fights
// the index 9 is cut to 2, the entry is "200:20", and kind 1 gives 20.
int fightPrice(const std::string& consumConfig, int fights, int kind) {
  if (consumConfig.empty() || consumConfig[0] != 'X') return -1;
  const std::vector<std::string> entries = SplitFields(consumConfig.substr(1), ';');
  if (entries.empty() || entries[0].empty()) return -1;
  // A negative count is set to 0 before the cast; as a size_t it would become huge and select the
  // last, not the first, entry.
  size_t at = fights < 0 ? 0 : static_cast<size_t>(fights);
  if (at >= entries.size()) at = entries.size() - 1;
  const std::vector<std::string> parts = SplitFields(entries[at], ':');
  const size_t part = kind == 0 ? 0 : 1;
  // An entry without a ":" has no second part, so its diamond price is -1 while its gold price is
  // still read.
  return part < parts.size() ? std::atoi(parts[part].c_str()) : -1;
}

// The extra 1 is the fight just lost, which fightsDone does not yet count: with 50 allowed and 10
// done, 39 are left.
int fightsLeft(int maxCount, int fightsDone) { return maxCount - fightsDone - 1; }

}  // namespace bossfail

namespace {

constexpr float kTextSize = 25;

// The pointer refers into the global vector, so use it at once and do not keep it across a reload
// of the table.
const tables::WorldBossTableRecord* bossRow(int id) {
  for (const tables::WorldBossTableRecord& row : Global::sharedGlobal()->m_vecWorldBoss)
    if (row.Id == id) return &row;
  return nullptr;
}

engine::MenuItemImage* button(const char* normal, const char* selected, engine::Node* owner,
                              void (FightLayer::*onTap)(engine::Object*)) {
  engine::MenuItemImage* item = engine::MenuItemImage::create(normal, selected);
  if (!item) return nullptr;
  // The panel is the battle layer's child; the layer acts on the tap.
  item->setCallback([owner, onTap](engine::Object* sender) {
    if (auto* layer = dynamic_cast<FightLayer*>(owner->getParent())) (layer->*onTap)(sender);
  });
  return item;
}

}  // namespace

BossFailLayer* BossFailLayer::create() { return engine::createAutoreleased<BossFailLayer>(); }

void BossFailLayer::onEnter() {
  engine::Layer::onEnter();
  createInfo();
}

void BossFailLayer::createInfo() {
  // A layer can enter more than once, for instance when it is added again; without this flag a
  // second panel would be stacked on the first.
  if (m_built) return;
  m_built = true;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  const engine::Size size(win.width / 2, win.height * 0.7f);
  engine::LayerColor* panel = engine::LayerColor::create(engine::Color4B(1, 1, 1, 128), size.width, size.height);
  panel->setPosition(engine::Point((win.width - size.width) / 2, (win.height - size.height) / 2));
  addChild(panel, 0, kPanelTag);

  CGamePlay* play = CGamePlay::getInstance();
  const DataContract::WorldBoss& boss = play->m_worldBoss.info();
  const int fightDamage = static_cast<int>(play->m_currentBattle.totaldamage());
  // The stored day damage is taken as not yet holding this fight: 1200 now and 5000 stored show
  // 6200.
  const int dayDamage = fightDamage + static_cast<int>(boss.mydamage().damage());
  const int fights = static_cast<int>(boss.mydamage().count());
  const tables::WorldBossTableRecord* row = bossRow(boss.id());
  const int left = bossfail::fightsLeft(row ? row->MaxCount : 0, fights);
  // Without a table row the config is empty, so fightPrice returns -1 for both prices.
  const std::string consume = row ? row->ConsumConfig : std::string();

  auto text = [&](const std::string& line) {
    engine::LabelTTF* label = engine::LabelTTF::create(line.c_str(), getDefaultFont(), kTextSize);
    if (label) panel->addChild(label);
    return label;
  };
  if (engine::LabelTTF* title = text(dictionaryText(kTitleText))) {
    title->setAnchorPoint(engine::Point(0.5f, 1));
    title->setPosition(engine::Point(size.width / 2, size.height - 30));
  }
  float y = size.height - 80;
  const float x = 4 * kGlobalMargin.x;
  const struct {
    int textId;
    std::vector<FormatArg> args;
    float gapBefore;
  } lines[] = {{kFightDamageText, {fightDamage}, 0},
               {kDayDamageText, {dayDamage}, 10},
               {kFightsLeftText, {left}, 10},
               {kPriceText, {bossfail::fightPrice(consume, fights, 0), bossfail::fightPrice(consume, fights, 1)}, 40}};
  for (const auto& line : lines) {
    // y is the top edge of the next line, as the labels are anchored at their top left. If the
    // first label is 30 high, the second starts 30 + 10 below it. A label that could not be made
    // uses up its gap but no height.
    y -= line.gapBefore;
    engine::LabelTTF* label = text(formatText(dictionaryText(line.textId), line.args));
    if (!label) continue;
    label->setAnchorPoint(engine::Point(0, 1));
    label->setPosition(engine::Point(x, y));
    y -= label->getContentSize().height;
  }

  engine::Menu* menu = engine::Menu::create();
  // With the menu at the panel's origin, the item positions below are plain panel coordinates.
  menu->setPosition(engine::Point(0, 0));
  menu->setTouchPriority(kMenuPriority);
  panel->addChild(menu, 1, kMenuTag);
  auto place = [menu](engine::MenuItem* item, int tag, const engine::Point& anchor, const engine::Point& at) {
    if (!item) return;
    item->setTag(tag);
    item->setAnchorPoint(anchor);
    item->setPosition(at);
    menu->addChild(item);
  };
  // Anchored at its right edge, 20 left of the centre, while the gold button is anchored at its
  // left edge, 20 right of it; the gap stays 40 whatever the image widths.
  place(button("worldboss/dima_figh_1.png", "worldboss/dima_figh_2.png", this, &FightLayer::onMenuFightDiam),
        kDiamondItemTag, engine::Point(1, 0), engine::Point(size.width / 2 - 20, 100));
  place(button("worldboss/gold_fight_1.png", "worldboss/gold_fight_2.png", this, &FightLayer::onMenuFightGold),
        kGoldItemTag, engine::Point(0, 0), engine::Point(size.width / 2 + 20, 100));
  place(button("login_layer/closeBtn2.png", "login_layer/closeBtn_sel2.png", this, &FightLayer::endBossFight),
        kCloseItemTag, engine::Point(0, 0),
        engine::Point(size.width - 3 * kGlobalMargin.x, size.height - 3 * kGlobalMargin.y));

  auto toggle = [this](engine::Object* sender) { onMenuChangeTeam(sender); };
  m_changeTeamItem = engine::MenuItemImage::create("worldboss/change_team_1.png", "worldboss/change_team_2.png");
  if (m_changeTeamItem) {
    m_changeTeamItem->setCallback(toggle);
    place(m_changeTeamItem, kChangeTeamItemTag, engine::Point(1, 0), engine::Point(size.width - 20, 20));
  }
  m_checkItem = engine::MenuItemImage::create("worldboss/check_bg.png", "worldboss/check_bg.png");
  if (m_checkItem) {
    m_checkItem->setCallback(toggle);
    // The box ends 10 left of the team button: on a panel 480 wide with a button 120 wide, its
    // right edge is at 330.
    const float right = m_changeTeamItem ? size.width - 20 - m_changeTeamItem->getContentSize().width - 10 : size.width;
    place(m_checkItem, kCheckItemTag, engine::Point(1, 0), engine::Point(right, 20));
    m_tick = engine::Sprite::create("worldboss/checked.png");
    if (m_tick) {
      const engine::Size box = m_checkItem->getContentSize();
      // The tick is a child of the box, so its position counts from the box's corner and half the
      // box size centres it.
      m_tick->setPosition(engine::Point(box.width / 2, box.height / 2));
      m_tick->setVisible(m_changeTeam);
      m_checkItem->addChild(m_tick);
    }
  }
}

// The flag is the state and the sprite only mirrors it, so the choice still works when the tick
// image could not be loaded.
void BossFailLayer::onMenuChangeTeam(engine::Object*) {
  m_changeTeam = !m_changeTeam;
  if (m_tick) m_tick->setVisible(m_changeTeam);
}
