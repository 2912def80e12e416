/*
 * Builds and updates the controls drawn over a fight: round and drop counters, the speed, skip and
 * next buttons, and the menu of a lost fight. init sets up the counters, and the button menu
 * follows on the first onEnter. Round and drop updates change the totals and labels, mostly
 * through short flash actions on the icons. Several buttons call a hook such as onSkip or onNext
 * if one is set, and otherwise go to the FightLayer of the running scene. The chosen speed lives
 * in Global, while the speed in effect is the scheduler's time scale. Widget pointers may be null
 * and are tested before later use.
 */
#include "FightUILayer.h"

#include <cstdio>
#include <cstdlib>

#include "AreaLinks.h"
#include "BattleScreens.h"
#include "CGamePlay.h"
#include "ConfigTexts.h"
#include "CustomActions.h"
#include "DictionaryText.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "MenuPanel.h"
#include "Navigator.h"
#include "RecordHelpers.h"
#include "ScreenCalls.h"
#include "Sound.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/UserDefault.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "scheduler/Scheduler.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

// Ids of config texts. configInt and configFloat parse them as numbers, parsePosition as a point.
constexpr int kSpeedLevelConfig = 5015;
constexpr int kTopSpeedConfig = 4029;
// Dictionary ids that nextSpeed also hands out as the reason for its answer, so onMenuSpeed can
// compare against them.
constexpr int kLevelHint = 2154;
constexpr int kVipHint = 7208;
constexpr int kRoundPanelConfig = 1006;
constexpr int kMenuOffsetConfig = 1007;
// The value is a fraction of the window height, not a distance in points.
constexpr int kNextHeightConfig = 1017;
constexpr int kDropSound = 36;
// Bit of "guidArchive" that is set once the player has first stepped from 1.0 to 1.5; it ends the
// pulsing of the speed button.
constexpr int kSpeedArchiveBit = 31;
// Dictionary texts: the lost fight's advice, and the tips of the touched
// counters.
constexpr int kLostAdviceText = 14020;
constexpr int kPetTipText = 1015;
constexpr int kItemTipText = 1016;
constexpr int kGoldTipText = 1017;
constexpr int kRoundTipText = 1018;

// A text that is empty or not a number reads as 0, so a level gate without a usable value holds
// nobody back.
int configInt(int id) { return std::atoi(GameTables::current().configText(id).c_str()); }
float configFloat(int id) { return static_cast<float>(std::atof(GameTables::current().configText(id).c_str())); }

engine::Scheduler* scheduler() { return engine::Director::sharedDirector()->getScheduler(); }

// Speeds are floats that pass through the scheduler and Global, so they are compared with a
// tolerance: 1.505 counts as 1.5, 1.52 does not.
bool near(float a, float b) { return a > b - 0.01f && a < b + 0.01f; }

// A reference into the singleton, not a copy: it shows whatever battle is current at the time of
// the call.
const DataContract::BattleMsg& record() { return CGamePlay::getInstance()->m_currentBattle; }

engine::LabelBMFont* numberLabel(const char* text) { return engine::LabelBMFont::create(text, "fonts/numbers-28.fnt"); }

// Returns null if the image cannot be made; callers then leave out the whole counter.
engine::Scale9Sprite* miniPanel(float w, float h) {
  engine::Scale9Sprite* panel = engine::Scale9Sprite::create("FightLayer/miniPanel.png");
  if (panel) panel->setContentSize(engine::Size(w, h));
  return panel;
}

// The drop class of an object: 1 gold, 2 an item or equipment, 3 a pet, 0
// not counted.
int dropClass(int objectId) {
  // Ids 2, 3 and anything below 1 match no class. The borders are inclusive: 49999 is still an
  // item, 50000 already a pet.
  if (objectId == 1) return 1;
  if (objectId >= 4 && objectId <= 49999) return 2;
  if (objectId >= 50000) return 3;
  return 0;
}

// An invisible item over a panel, at the panel's position + offset.
engine::MenuItem* touchItem(engine::Node* panel, const engine::Point& offset, const engine::Point& anchor,
                            std::function<void(engine::Object*)> tap) {
  // The panel must have its size and position before this call, because both are read once here.
  // The item is 30 wider and 60 higher than the panel, which gives a finger more room. Its
  // position is in the panel's parent space, so the menu that takes it has to sit at (0, 0) of the
  // same parent.
  engine::MenuItem* item = engine::MenuItem::create();
  const engine::Size s = panel->getContentSize();
  item->setContentSize(engine::Size(s.width + 30, s.height + 60));
  item->setAnchorPoint(anchor);
  const engine::Point p = panel->getPosition();
  item->setPosition(engine::Point(p.x + offset.x, p.y + offset.y));
  item->setCallback(std::move(tap));
  return item;
}

}  // namespace

// Looks only at direct children of the running scene. The result is null without a scene, without
// a child of that tag, or if that child is of another type, so callers test it.
FightLayer* FightUILayer::battleLayer() {
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  return running ? dynamic_cast<FightLayer*>(running->getChildByTag(FightLayer::kTag)) : nullptr;
}

FightUILayer* FightUILayer::create() { return engine::createAutoreleased<FightUILayer>(); }

bool FightUILayer::init() {
  if (!engine::Layer::init()) return false;
  // Must come before the panels are made, since they take the window size from getContentSize().
  setContentSize(engine::Director::sharedDirector()->getWinSize());
  setTag(kTag);
  if (record().type() == DataContract::BT_PVP) createPvPPanel();
  createRoundInfo();
  createDropInfo();
  return true;
}

// May run again for the same layer. The halt flag and the drop sprite index start afresh each
// time, the totals stay, and m_menuBuilt prevents a second menu.
void FightUILayer::onEnter() {
  engine::Layer::onEnter();
  halted = false;
  dropSpriteIndex = 0;
  if (!m_menuBuilt) createMenu();
}

void FightUILayer::createPvPPanel() {
  int mine = 0, theirs = 0;
  // Even positions are the player's side, odd ones the opponent's: units at 0 and 2 add to mine, a
  // unit at 1 adds to theirs.
  for (const auto& unit : record().info()) (unit.position() % 2 ? theirs : mine) += static_cast<int>(unit.power());
  const engine::Size win = getContentSize();
  engine::LabelTTF* vs = engine::LabelTTF::create("VS", getDefaultFont(), 30);
  if (!vs) return;
  // The label in the middle is placed first because both sums are set outwards from it, at half
  // its width plus 20. That is why nothing is shown at all if it cannot be made.
  vs->setPosition(engine::Point(win.width / 2 + 5, 15 + 20));
  addChild(vs, 2105);
  char text[32];
  std::snprintf(text, sizeof text, "%d", mine);
  if (auto* left = engine::LabelTTF::create(text, getDefaultFont(), 28)) {
    left->setAnchorPoint(engine::Point(1, 0.5f));
    left->setPosition(engine::Point(vs->getPositionX() - 20 - vs->getContentSize().width / 2, vs->getPositionY()));
    addChild(left, 2105);
  }
  std::snprintf(text, sizeof text, "%d", theirs);
  if (auto* right = engine::LabelTTF::create(text, getDefaultFont(), 28)) {
    right->setAnchorPoint(engine::Point(0, 0.5f));
    right->setPosition(engine::Point(vs->getPositionX() + 20 + vs->getContentSize().width / 2, vs->getPositionY()));
    addChild(right, 2105);
  }
}

void FightUILayer::createRoundInfo() {
  const engine::Size win = getContentSize();
  const std::string offsetText = GameTables::current().configText(kRoundPanelConfig);
  const engine::Point offset = parsePosition(offsetText.c_str());
  engine::Scale9Sprite* panel = miniPanel(120, 36);
  if (!panel) return;
  panel->setAnchorPoint(engine::Point(1, 1));
  // The configured offset is measured inwards from the top right corner, which is also the panel's
  // anchor.
  panel->setPosition(engine::Point(win.width - offset.x, win.height - offset.y));
  addChild(panel);
  roundLabel = numberLabel("1/30");
  if (roundLabel) {
    // Anchored on the right, so a longer text such as "12/30" grows to the left and stays inside
    // the panel.
    roundLabel->setAnchorPoint(engine::Point(1, 0.5f));
    roundLabel->setPosition(engine::Point(120 - 8, 18));
    roundLabel->setColor(engine::Color3B(1, 255, 112));
    panel->addChild(roundLabel);
  }
  hourglass = engine::Sprite::create("FightLayer/sandglass.png");
  if (hourglass) {
    hourglass->setPosition(engine::Point(5 + hourglass->getContentSize().width / 2, 18));
    panel->addChild(hourglass);
    hourglassFlash = engine::Sprite::create("FightLayer/sandglass1.png");
    if (hourglassFlash) {
      // Invisible until updateRound fades it in and out over the hourglass.
      hourglassFlash->setOpacity(0);
      hourglassFlash->setAnchorPoint(engine::Point(0, 0));
      hourglass->addChild(hourglassFlash);
    }
  }
  // With the right top anchor the touch area reaches 7.5 past the panel's right edge and 22.5 past
  // its left, 15 above it and 45 below it.
  engine::MenuItem* item =
      touchItem(panel, engine::Point(7.5f, 15), engine::Point(1, 1), [this](engine::Object* s) { onTouchRound(s); });
  engine::Menu* touch = engine::Menu::createWithItem(item);
  touch->setPosition(engine::Point(0, 0));
  touch->setTouchPriority(-108);
  addChild(touch);
}

void FightUILayer::createDropInfo() {
  const engine::Size win = getContentSize();
  // One row per counter. The Out pointers name the members to fill, so a single loop can build the
  // three panels and still leave each widget reachable for countDrop.
  struct Panel {
    float width;
    const char* icon;
    const char* flash;
    engine::Sprite** iconOut;
    engine::Sprite** flashOut;
    engine::LabelBMFont** labelOut;
    void (FightUILayer::*tap)(engine::Object*);
  };
  const Panel panels[] = {
      {100, "FightLayer/petIcon.png", "FightLayer/petIcon1.png", &petIcon, &petFlash, &petCountLabel,
       &FightUILayer::onTouchPet},
      {90, "FightLayer/itemIco.png", "FightLayer/itemIco1.png", &itemIcon, &itemFlash, &itemCountLabel,
       &FightUILayer::onTouchItem},
      {130, "FightLayer/goldIco.png", "FightLayer/goldIco1.png", &goldIcon, &goldFlash, &goldCountLabel,
       &FightUILayer::onTouchGold},
  };
  engine::Menu* touch = engine::Menu::create();
  touch->setPosition(engine::Point(0, 0));
  touch->setTouchPriority(-108);
  // Left edge of the next panel. It moves on by the width plus a gap of 40, giving 30, 170 and
  // 300. A panel that cannot be made takes no room, and the next one moves into its place.
  float x = 30;
  for (const Panel& p : panels) {
    engine::Scale9Sprite* panel = miniPanel(p.width, 36);
    if (!panel) continue;
    panel->setAnchorPoint(engine::Point(0, 1));
    panel->setPosition(engine::Point(x, win.height - 20));
    addChild(panel);
    x += p.width + 40;
    engine::Sprite* icon = engine::Sprite::create(p.icon);
    if (icon) {
      icon->setAnchorPoint(engine::Point(0, 0.5f));
      // The width serves as the mark of the pet panel here: it is the one that is 100 wide, and
      // its icon is set in further.
      icon->setPosition(engine::Point(p.width == 100 ? 20 : 10, 18));
      panel->addChild(icon);
      engine::Sprite* flash = engine::Sprite::create(p.flash);
      if (flash) {
        flash->setOpacity(0);
        flash->setAnchorPoint(engine::Point(0, 0));
        icon->addChild(flash);
      }
      *p.iconOut = icon;
      *p.flashOut = flash;
    }
    engine::LabelBMFont* label = numberLabel("0");
    if (label) {
      label->setAnchorPoint(engine::Point(1, 0.5f));
      label->setPosition(engine::Point(p.width - 10, 18 - 2));
      panel->addChild(label);
      *p.labelOut = label;
    }
    // Copied out of the row because the table is local to this method, while the callback runs
    // long after it has returned.
    auto tap = p.tap;
    // The item's lower left corner lies 60 below the panel's top edge. With a height of 36 + 60 =
    // 96 it covers 24 below the panel and 36 above it.
    touch->addChild(touchItem(panel, engine::Point(-22.5f, -60), engine::Point(0, 0),
                              [this, tap](engine::Object* s) { (this->*tap)(s); }));
  }
  addChild(touch);
  // A fixed pool of hidden sprites with consecutive tags, from which nextDropIcon picks. A sprite
  // that fails to load leaves a gap in the tags.
  for (int i = 0; i < kDropSprites; ++i) {
    engine::Sprite* drop = engine::Sprite::create("FightLayer/1.png");
    if (!drop) continue;
    drop->setVisible(false);
    addChild(drop, 100, kFirstDropSpriteTag + i);
  }
}

// Decides if the skip button is there from the first round. The order of the tests matters: a boss
// fight says no even during the new user guide, and the guide, unless its type is 1, says yes
// before the battle type or stars are looked at.
bool FightUILayer::skipShownAtStart(DataContract::BattleType type) {
  GuideService* guide = areaLinks().guide();
  if (type == DataContract::BT_BOSS) return false;
  if (guide->isNewUserGuide() && guide->getCurGuideType() != 1) return true;
  // Of the types still left, a replayed record may be skipped at once, and others but the normal
  // fight may not.
  if (type != DataContract::BT_NORMAL) return type == DataContract::BT_RECORD;
  Global* global = Global::sharedGlobal();
  const GameTables& t = GameTables::current();
  // The first stage of the dungeons behind these two activities never offers the button at the
  // start, however many stars it has.
  for (int activity : {1000, 1001}) {
    const auto* row = findRow(t.activities, activity);
    const auto* dungeon = row ? findRow(t.dungeons, row->DungeonID) : nullptr;
    if (dungeon && row->DungeonID == global->m_nCurDungeonId && dungeon->Stages[0] == global->m_nCurStageId)
      return false;
  }
  const DataContract::StageInfo* stage = findStageInfo();
  if (!stage) return false;
  const int group = global->m_nCurStageGroup;
  const int stars = static_cast<int>(stage->starcnt());
  // The stars won must exceed the stage group: in group 1, two stars show the button and one star
  // does not.
  return stars > group || (group == -1 && stars > 0);
}

void FightUILayer::createMenu() {
  m_menuBuilt = true;
  const engine::Size win = getContentSize();
  speedItem = engine::MenuItemImage::create("FightLayer/speed1.png", "FightLayer/speed2.png");
  speedItem->setCallback([this](engine::Object* s) { onMenuSpeed(s); });
  // Needs speedItem to exist already, otherwise it returns without setting a picture.
  setSpeedImages(Global::sharedGlobal()->m_fFightSpeed);
  skipItem = engine::MenuItemImage::create("FightLayer/btn_skip_1.png", "FightLayer/btn_skip_2.png",
                                           "FightLayer/btn_skip_3.png");
  skipItem->setCallback([this](engine::Object* s) { onMenuSkip(s); });
  skipItem->setVisible(false);
  nextItem = engine::MenuItemImage::create("FightLayer/btnNext1.png", "FightLayer/btnNext1.png");
  // The hook is looked up at the time of the press, so it may be set after the menu is built. The
  // same holds for the other buttons with a hook.
  nextItem->setCallback([this](engine::Object* s) {
    if (onNext)
      onNext();
    else if (FightLayer* layer = battleLayer())
      layer->onMenuNext(s);
  });
  nextItem->setVisible(false);
  menu = engine::Menu::create();
  menu->setPosition(engine::Point(0, 0));
  menu->addChild(speedItem);
  menu->addChild(skipItem);
  menu->addChild(nextItem, 0, kNextItemTag);
  addChild(menu, 0, kMenuTag);
  const std::string offsetText = GameTables::current().configText(kMenuOffsetConfig);
  const engine::Point ab = parsePosition(offsetText.c_str());
  speedItem->setAnchorPoint(engine::Point(0, 0));
  speedItem->setPosition(engine::Point(ab.x, ab.y));
  skipItem->setAnchorPoint(engine::Point(1, 0));
  skipItem->setPosition(engine::Point(win.width - ab.x, ab.y));
  nextItem->setAnchorPoint(engine::Point(1, 0.5f));
  nextItem->setPosition(engine::Point(win.width - 20, win.height * configFloat(kNextHeightConfig)));

  // This is only the state at the start; writeRound shows the button later in a long fight.
  skipItem->setVisible(skipShownAtStart(record().type()));

  Global* global = Global::sharedGlobal();
  const int level = static_cast<int>(CGamePlay::getInstance()->m_userInfo.heroinfo().level());
  // The button pulses between 1.0 and 1.1 in a cycle of one second to point out the speed choice.
  // It does so only for players who have reached the level and have not used it yet; onMenuSpeed
  // stops it.
  if (!global->testArchive("guidArchive", kSpeedArchiveBit) && level >= configInt(kSpeedLevelConfig)) {
    speedItem->runAction(engine::RepeatForever::create(engine::Sequence::createWithTwoActions(
        engine::ScaleTo::create(0.5f, 1.1f), engine::ScaleTo::create(0.5f, 1.0f))));
  }
}

// A speed other than 1.5 or 2.2 gets the pictures of the normal speed, so an odd value still
// leaves a usable button.
void FightUILayer::setSpeedImages(float speed) {
  if (!speedItem) return;
  const char* normal = "FightLayer/speed1.png";
  const char* pressed = "FightLayer/speed2.png";
  if (near(speed, 1.5f)) {
    normal = "FightLayer/speed3.png";
    pressed = "FightLayer/speed4.png";
  } else if (near(speed, 2.2f)) {
    normal = "FightLayer/speed5.png";
    pressed = "FightLayer/speed6.png";
  }
  speedItem->setNormalImage(engine::Sprite::create(normal));
  speedItem->setSelectedImage(engine::Sprite::create(pressed));
}

// Keeps the choice in Global, on the button and on the device. It does not touch the scheduler;
// the caller does that if the fight is running.
void FightUILayer::storeSpeed(float speed) {
  Global* global = Global::sharedGlobal();
  global->m_fFightSpeed = speed;
  setSpeedImages(speed);
  const std::string key = global->GetFightSpeedStr();
  // Without a key there is nothing to save under, so the choice holds in memory only.
  if (key.empty()) return;
  // The device stores a level from 1 to 3 rather than the float. A speed that is neither 1.0 nor
  // 1.5 is saved as 3.
  const int level = near(speed, 1.0f) ? 1 : near(speed, 1.5f) ? 2 : 3;
  engine::UserDefault::sharedUserDefault()->setIntegerForKey(key.c_str(), level);
  engine::UserDefault::sharedUserDefault()->flush();
}

// Steps 1.0 to 1.5 to 2.2 and back to 1.0. hintText may be null; otherwise it gets 0 or the
// dictionary id that explains why the faster step was refused. If the gate is level 20, a level 10
// hero in a running fight stays at 1.0 with kLevelHint.
float FightUILayer::nextSpeed(float current, bool isHalted, int* hintText) {
  if (hintText) *hintText = 0;
  const DataContract::CreatureBaseInfo& hero = CGamePlay::getInstance()->m_userInfo.heroinfo();
  if (near(current, 1.0f)) {
    // Between waves the level gate is not asked.
    if (!isHalted && static_cast<int>(hero.level()) < configInt(kSpeedLevelConfig)) {
      if (hintText) *hintText = kLevelHint;
      return 1.0f;
    }
    return 1.5f;
  }
  if (near(current, 1.5f)) {
    // Needs both a vip level of 2 or more and the config value 1. If either is missing, the step
    // wraps to 1.0 and the hint explains it.
    if (hero.vip() > 1 && configInt(kTopSpeedConfig) == 1) return 2.2f;
    if (hintText) *hintText = kVipHint;
    return 1.0f;
  }
  if (near(current, 2.2f)) return 1.0f;
  // A speed outside the three steps comes back unchanged and without a hint; onMenuSpeed deals
  // with that case itself.
  return current;
}

void FightUILayer::onMenuSpeed(engine::Object*) {
  Global* global = Global::sharedGlobal();
  // While the fight runs the step follows the scheduler's time scale, so a
  // press during a slow motion only writes the stored speed again.
  const float current = halted ? global->m_fFightSpeed : scheduler()->getTimeScale();
  int hintText = 0;
  const float next = nextSpeed(current, halted, &hintText);
  // A hint does not end the press: the speed that came with it, 1.0 in both cases, is still stored
  // and set below.
  if (hintText == kLevelHint) {
    HintBox::show(formatText(dictionaryText(kLevelHint), {configInt(kSpeedLevelConfig)}), false, false);
  } else if (hintText == kVipHint) {
    HintBox::show(dictionaryText(kVipHint), false, false);
  }
  // With a time scale of 0.4, nextSpeed has returned 0.4. Leaving here keeps that value from being
  // stored as the player's choice and lets the slow motion run on.
  if (!halted && !near(current, 1.0f) && !near(current, 1.5f) && !near(current, 2.2f)) {
    storeSpeed(global->m_fFightSpeed);
    return;
  }
  // The first real step to 1.5 ends the pulsing. The scale is reset because the action may stop
  // halfway, and the saved bit keeps createMenu from starting it again.
  if (near(current, 1.0f) && near(next, 1.5f) && !global->testArchive("guidArchive", kSpeedArchiveBit)) {
    if (speedItem) {
      speedItem->stopAllActions();
      speedItem->setScale(1.0f);
    }
    global->saveArchive("guidArchive", kSpeedArchiveBit);
  }
  storeSpeed(next);
  // During a halt only the stored speed changes; the time scale stays as it is.
  if (!halted) scheduler()->setTimeScale(next);
}

void FightUILayer::onMenuSkip(engine::Object*) {
  // The flag is set before the hook runs, so a second press, even one made while the hook is
  // working, has no effect.
  if (halted || skipRequested) return;
  skipRequested = true;
  if (onSkip)
    onSkip();
  else if (FightLayer* layer = battleLayer())
    layer->skipHpSums.clear();
}

// The new number is written at the peak of the flash, 0.3 s after the call, or at once if there is
// no flash sprite.
void FightUILayer::updateRound(int round) {
  if (!hourglassFlash) {
    writeRound(round);
    return;
  }
  hourglassFlash->runAction(engine::Sequence::create(engine::FadeTo::create(0.3f, 128),
                                                     engine::CallFunc::create([this, round] { writeRound(round); }),
                                                     engine::FadeTo::create(0.3f, 0), nullptr));
}

void FightUILayer::writeRound(int round) {
  // Turns over with each written round, so the hourglass alternates between its two sides.
  if (hourglass) hourglass->setFlipX(!hourglass->isFlipX());
  if (roundLabel) {
    char text[16];
    std::snprintf(text, sizeof text, "%d/30", round);
    roundLabel->setString(text);
    // The colour changes only at these points: round 1 brings back the green, 25 and later are
    // red, and the rounds between keep what was set.
    if (round == 1) roundLabel->setColor(engine::Color3B(1, 255, 112));
    if (round > 24) roundLabel->setColor(engine::Color3B(255, 65, 54));
  }
  // From round 11 on the button appears in every kind of fight, even where skipShownAtStart said
  // no. The pointer is null once showFailMenu has removed the button.
  if (round >= 11 && skipItem) skipItem->setVisible(true);
}

void FightUILayer::showNextButton() {
  if (!nextItem) return;
  // Drops the fade and the endless blinking of an earlier call, which would otherwise run on
  // beside the new ones.
  nextItem->stopAllActions();
  nextItem->setOpacity(0);
  nextItem->setVisible(true);
  nextItem->runAction(engine::FadeIn::create(0.5f));
  // Starts together with the fade above, but its first delay of 2 s lets the 0.5 s fade finish
  // before both would change the opacity.
  nextItem->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::DelayTime::create(2), OpacityBlink::create(1.5f, 3), engine::DelayTime::create(3), nullptr)));
}

void FightUILayer::hideNextButton() {
  if (!nextItem) return;
  nextItem->stopAllActions();
  nextItem->setVisible(false);
}

void FightUILayer::countDrop(int objectId, int count) {
  // Gold adds its amount, while items and pets count once per drop: five pieces of item 300 in one
  // drop raise itemCount by 1.
  const int kind = dropClass(objectId);
  if (kind == 0) return;
  // The totals count at once (the minion gold's flash may cut the display
  // short); the label shows the total of its moment 0.3 s later.
  if (kind == 1)
    goldTotal += count;
  else if (kind == 2)
    ++itemCount;
  else
    ++petCount;
  engine::Sprite* flash = kind == 1 ? goldFlash : kind == 2 ? itemFlash : petFlash;
  // Reads the total when it runs, not when it is made. If 10 gold and then 20 drop within 0.3 s,
  // the first write already shows both.
  auto write = [this, kind] {
    engine::LabelBMFont* label = kind == 1 ? goldCountLabel : kind == 2 ? itemCountLabel : petCountLabel;
    const int value = kind == 1 ? goldTotal : kind == 2 ? itemCount : petCount;
    if (label) label->setString(std::to_string(value).c_str());
  };
  if (!flash) {
    write();
    return;
  }
  // Both parts of the spawn start together: the flash brightens for 0.5 s and the number changes
  // at 0.3 s. The fade out follows, so the whole takes 1 s.
  flash->runAction(engine::Sequence::create(
      engine::Spawn::createWithTwoActions(
          engine::FadeTo::create(0.5f, 255),
          engine::Sequence::createWithTwoActions(engine::DelayTime::create(0.3f), engine::CallFunc::create(write))),
      engine::FadeTo::create(0.5f, 0), nullptr));
}

void FightUILayer::updateDropInfo(const DataContract::OperationResult& drop) {
  // In this kind of result, value carries the object id and exvalue the amount.
  countDrop(drop.value(), drop.exvalue());
}

void FightUILayer::updateDropInfoTreasure(const DataContract::KeyCountPair& drop) {
  countDrop(drop.objectid(), static_cast<int>(drop.count()));
}

// Hands out the pool in turn, so after kDropSprites calls the same sprite comes again, even if it
// is still in use. The index moves before it is read. The result is null where the sprite could
// not be made.
engine::Node* FightUILayer::nextDropIcon() {
  dropSpriteIndex = (dropSpriteIndex + 1) % kDropSprites;
  return getChildByTag(kFirstDropSpriteTag + dropSpriteIndex);
}

engine::Point FightUILayer::getDropTargetPos(int objectId) {
  const int kind = dropClass(objectId);
  // Every class other than gold and item leads to the pet icon.
  engine::Sprite* icon = kind == 1 ? goldIcon : kind == 2 ? itemIcon : petIcon;
  if (!icon) return engine::Point(0, 0);
  const engine::Size s = icon->getContentSize();
  // The icon sits inside a panel, so its centre is converted to world space; a caller has to
  // convert it to the space of the node it moves.
  return icon->convertToWorldSpace(engine::Point(s.width / 2, s.height / 2));
}

void FightUILayer::updateDropMinionGold(int gold) {
  goldTotal += gold;
  // The same gold is also summed apart from the total, so the minions' share stays known.
  minionGold += gold;
  char text[24];
  std::snprintf(text, sizeof text, "%d", goldTotal);
  if (goldCountLabel) goldCountLabel->setString(text);
  if (goldFlash) {
    // This also cancels a label write of countDrop that is still waiting. No gold is lost, as
    // goldTotal already held that drop when the label was written above.
    goldFlash->stopAllActions();
    goldFlash->setOpacity(255);
    goldFlash->runAction(engine::FadeTo::create(0.5f, 0));
  }
}

void FightUILayer::playDropSound() { playSoundEffect(kDropSound); }

void FightUILayer::showFailMenu() {
  if (speedItem) speedItem->removeFromParentAndCleanup(true);
  if (skipItem) skipItem->removeFromParentAndCleanup(true);
  // Removal can free the buttons, so the pointers are cleared. The null tests in setSpeedImages,
  // writeRound and onMenuSpeed depend on this.
  speedItem = nullptr;
  skipItem = nullptr;
  const engine::Size win = getContentSize();
  const engine::Point centre(win.width / 2, win.height / 2);
  auto button = [this](const char* normal, const char* pressed, std::function<void(engine::Object*)> tap) {
    engine::MenuItemImage* item = engine::MenuItemImage::create(normal, pressed);
    item->setCallback(std::move(tap));
    return item;
  };
  engine::MenuItemImage* pet = button("FightResultLayer/petBtn1.png", "FightResultLayer/petBtn2.png",
                                      [this](engine::Object* s) { onMenuPet(s); });
  engine::MenuItemImage* equip = button("FightResultLayer/equipBtn1.png", "FightResultLayer/equipBtn2.png",
                                        [this](engine::Object* s) { onMenuEquip(s); });
  engine::MenuItemImage* back =
      button("CommonRes/btnBack1.png", "CommonRes/btnBack2.png", [this](engine::Object* s) { onMenuBack(s); });
  engine::MenuItemImage* team =
      button("FightResultLayer/teamBtn1.png", "FightResultLayer/teamBtn2.png", [this](engine::Object* s) {
        if (onPetTeam)
          onPetTeam();
        else if (FightLayer* layer = battleLayer())
          layer->onMenuPetTeam(s);
      });
  engine::MenuItemImage* lottery = button("FightResultLayer/lotteryBtn1.png", "FightResultLayer/lotteryBtn2.png",
                                          [](engine::Object* s) { MenuPanelCallback::shared()->onLottery(s); });
  engine::MenuItemImage* again =
      button("FightLayer/fight_again_1.png", "FightLayer/fight_again_2.png", [this](engine::Object* s) {
        if (onFightAgain)
          onFightAgain();
        else if (FightLayer* layer = battleLayer())
          layer->onMenuFightAgain(s);
      });
  fightAgainItem = again;
  // The row spreads from the centre: pet, equip and back to the right, lottery and team to the
  // left. Each button is placed from its neighbour's position and width, so the order of these
  // statements has to stay.
  pet->setAnchorPoint(engine::Point(0, 1));
  pet->setPosition(engine::Point(centre.x + 5, centre.y - 120));
  const engine::Size ps = pet->getContentSize();
  equip->setAnchorPoint(engine::Point(0, 1));
  equip->setPosition(engine::Point(pet->getPositionX() + ps.width + 10, pet->getPositionY()));
  back->setAnchorPoint(engine::Point(0, 1));
  back->setPosition(engine::Point(equip->getPositionX() + equip->getContentSize().width + 50, pet->getPositionY()));
  lottery->setAnchorPoint(engine::Point(1, 1));
  lottery->setPosition(engine::Point(centre.x - 5, centre.y - 120));
  team->setAnchorPoint(engine::Point(1, 1));
  team->setPosition(
      engine::Point(lottery->getPositionX() - lottery->getContentSize().width - 10, lottery->getPositionY()));
  // Forms a second row, one pet button's height plus 10 lower, with its middle 5 left of the
  // window's centre.
  again->setAnchorPoint(engine::Point(0.5f, 1));
  again->setPosition(engine::Point(pet->getPositionX() - 10, pet->getPositionY() - ps.height - 10));
  engine::Menu* failMenu = engine::Menu::create();
  failMenu->setPosition(engine::Point(0, 0));
  for (engine::MenuItem* item : {static_cast<engine::MenuItem*>(pet), static_cast<engine::MenuItem*>(equip),
                                 static_cast<engine::MenuItem*>(back), static_cast<engine::MenuItem*>(team),
                                 static_cast<engine::MenuItem*>(lottery), static_cast<engine::MenuItem*>(again)})
    failMenu->addChild(item);
  back->setTag(kFailBackItemTag);
  addChild(failMenu, 2, kFailMenuTag);
  if (engine::Scale9Sprite* bg = engine::Scale9Sprite::create("Interlude_layer/bkg.png")) {
    // The backing reaches 50 above the upper row and 20 below it: buttons 80 high give a height of
    // 150. The space above holds the advice text, and order 1 keeps it behind the menu at 2.
    bg->setContentSize(engine::Size(win.width, ps.height + 70));
    bg->setAnchorPoint(engine::Point(0.5f, 0));
    bg->setPosition(engine::Point(win.width / 2, pet->getPositionY() - ps.height - 20));
    addChild(bg, 1);
    if (engine::LabelTTF* text =
            engine::LabelTTF::create(dictionaryText(kLostAdviceText).c_str(), getDefaultFont(), 20)) {
      text->setAnchorPoint(engine::Point(0.5f, 1));
      text->setPosition(engine::Point(win.width / 2, bg->getContentSize().height - 10));
      bg->addChild(text);
    }
  }
  const auto* stage = findRow(GameTables::current().stages, Global::sharedGlobal()->m_nCurStageId);
  // Fighting again is offered only on stages whose DecDifficult is 1; a stage id missing from the
  // table hides the button too.
  again->setVisible(stage && stage->DecDifficult == 1);
}

void FightUILayer::callBackShowFightResult(engine::Object*) { Global::sharedGlobal()->enterWorldBossLayer(true); }

void FightUILayer::onMenuPet(engine::Object*) { navigator().replaceScene(ScreenId::PetList, {0}); }
void FightUILayer::onMenuEquip(engine::Object*) { navigator().replaceScene(ScreenId::Equip, {0}); }

// Returns to the screen the fight belongs to, chosen by the activity type. Types not listed change
// nothing, and the menu stays.
void FightUILayer::onMenuBack(engine::Object*) {
  engine::Director* director = engine::Director::sharedDirector();
  switch (areaLinks().activityType()) {
    case -1:
      if (engine::Scene* map = navigator().scene(ScreenId::WorldMap)) director->replaceScene(map);
      break;
    case 9:
    case 10: director->replaceScene(navigator().scene(ScreenId::Hub)); break;
    case 11: director->replaceScene(navigator().scene(ScreenId::QibaoTower)); break;
    default: break;
  }
}

// These four are called by the invisible touch items laid over the counters and differ only in
// their text.
void FightUILayer::onTouchPet(engine::Object*) { HintBox::show(dictionaryText(kPetTipText), 1, false, false); }
void FightUILayer::onTouchItem(engine::Object*) { HintBox::show(dictionaryText(kItemTipText), 1, false, false); }
void FightUILayer::onTouchGold(engine::Object*) { HintBox::show(dictionaryText(kGoldTipText), 1, false, false); }
void FightUILayer::onTouchRound(engine::Object*) { HintBox::show(dictionaryText(kRoundTipText), 1, false, false); }
