/*
 * Builds the player rows of the fight preparation screen and the two tables that show them,
 * friends and opponents. Each table copies its users and makes a new row whenever a cell is asked
 * for, so a choice has to be kept outside the row: friends in m_selected, the opponent in
 * CGamePlay's m_nSelectedOpponent. A touched friend row goes through checkBoxSelected, which puts
 * the fighter on the PrepareFightLayer found among the view's ancestors. In two guide steps the
 * check box makes the same choice and moves the guide's arrow on to the button that fights.
 */
#include "HumanInfoViews.h"

#include "AreaLinks.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "FriendChoice.h"
#include "GameCallbacks.h"
#include "GuideDate.h"
#include "Global.h"
#include "HintBox.h"
#include "Layout.h"
#include "Navigator.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "PrepareFightLayer.h"
#include "ScrollMenu.h"
#include "Sound.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "render/ShaderCache.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

constexpr float kMargin = 10;
constexpr int kMarriedText = 7111;
constexpr int kSingleText = 7110;
constexpr int kWaitText = 22000;  // "%d min %d s"
constexpr int kFriendGuide = 1006;
constexpr int kArenaGuide = 1005;
constexpr int kUnhighlightSound = 0;

// A picture that cannot be loaded gives an empty node, so the row's background item still gets two
// nodes to switch between.
engine::Node* nineSlice(const char* file, const engine::Size& size) {
  engine::Scale9Sprite* s = engine::Scale9Sprite::create(file, engine::Rect(0, 0, 0, 0), engine::Rect(20, 20, 20, 20));
  if (!s) return engine::Node::create();
  s->setContentSize(size);
  return s;
}

engine::LabelTTF* label(const std::string& text, float size) {
  return engine::LabelTTF::create(text.c_str(), getDefaultFont(), size);
}

// The arrows of the two tutorial steps point right, at the check box and
// then at the button that fights.
const engine::Point kGuideArrowDir(1, 0);

// The table view a row is a cell of (its nearest table ancestor).
engine::TableView* ownTable(engine::Node* row) {
  for (engine::Node* n = row ? row->getParent() : nullptr; n; n = n->getParent())
    if (auto* table = dynamic_cast<engine::TableView*>(n)) return table;
  return nullptr;
}

// The player's own hero.
const DataContract::CreatureBaseInfo& ownHero() { return CGamePlay::getInstance()->m_userInfo.heroinfo(); }

}  // namespace

// -- a row ------------------------------------------------------------------

HumanInfoEntry* HumanInfoEntry::createWithParams(const DataContract::UserInfo& user, int, const engine::Size& size,
                                                 bool ticked, int rightText, int infoType) {
  // The row keeps its own copy of the user, and the tick state is set before build(), which reads
  // it to show or hide the tick.
  auto* row = new HumanInfoEntry;
  row->m_userInfo.CopyFrom(user);
  row->m_ticked = ticked;
  if (!row->init() || !row->build(size, rightText, infoType)) {
    // The row is not in the autorelease pool yet, so a failed one has to be deleted by hand.
    delete row;
    return nullptr;
  }
  row->autorelease();
  return row;
}

HumanInfoEntry* HumanInfoEntry::createWithParams(const DataContract::UserInfoTime& user, int entryType,
                                                 const engine::Size& size, bool ticked, int rightText, int infoType) {
  auto* row = new HumanInfoEntry;
  row->m_userInfo.CopyFrom(user.info());
  // Set before build(), which starts the clock and its timer only when seconds are left.
  row->m_coolDown = user.time();
  row->m_ticked = ticked;
  (void)entryType;
  if (!row->init() || !row->build(size, rightText, infoType)) {
    delete row;
    return nullptr;
  }
  row->autorelease();
  return row;
}

// Lays the row out in layers: background 0, texts and icons 1, the menu with portrait and check
// box 2, the tick 3 and the cool-down clock 4. The tick is a child of the row and has to lie above
// the menu to be seen on its box. A picture or label that cannot be made is left out, and the rest
// of the row is still built.
bool HumanInfoEntry::build(const engine::Size& size, int rightText, int infoType) {
  setContentSize(size);
  m_background =
      engine::MenuItemSprite::create(nineSlice("CommonRes/bg11.png", size), nineSlice("CommonRes/bg13.png", size));
  if (m_background) {
    m_background->setAnchorPoint(engine::Point(0, 0));
    m_background->setPosition(engine::Point(0, 0));
    addChild(m_background, 0);
  }
  ScrollMenu* menu = ScrollMenu::create();
  menu->setPosition(engine::Point(0, 0));
  addChild(menu, 2);

  const DataContract::CreatureBaseInfo& hero = m_userInfo.heroinfo();
  const DataContract::CreatureBaseInfo& shown = friendchoice::shownCreature(m_userInfo);
  const engine::Size effigySize(size.height, size.height);
  // The test is on addresses: shownCreature() hands back the hero inside m_userInfo itself when no
  // pet stands in. Both have to stay references, since a copy would always look like a pet.
  engine::MenuItemImage* effigy = &shown != &hero ? createPetEffigyBtn(static_cast<int>(shown.typeid_()),
                                                                       static_cast<int>(shown.level()), 0, effigySize)
                                                  : createPlayerEffigyBtn(hero, effigySize);
  // Where the texts begin if there is no portrait. With one, its scaled width counts: in a row 120
  // high, a portrait of 100 by 80 is scaled by 1.5 and the name starts at 154.
  float nameX = size.height + 4;
  if (effigy) {
    m_effigy = effigy;
    // The callback holds a handle and not the row itself, and get() is tested on each call because
    // the row may be gone by then.
    engine::NodeHandle<HumanInfoEntry> self(this);
    effigy->setCallback([self](engine::Object* sender) {
      if (HumanInfoEntry* r = self.get()) r->onEffigyClicked(sender);
    });
    // A portrait without height keeps scale 1, which avoids a division by zero.
    const float scale = effigy->getContentSize().height > 0 ? size.height / effigy->getContentSize().height : 1;
    effigy->setScale(scale);
    effigy->setAnchorPoint(engine::Point(0, 0));
    effigy->setPosition(engine::Point(0, 0));
    menu->addChild(effigy);
    nameX = effigy->getContentSize().width * scale + 4;
  }
  engine::LabelTTF* name = label(hero.name(), 24);
  if (name) {
    name->setAnchorPoint(engine::Point(0, 1));
    name->setPosition(engine::Point(nameX, size.height - 2));
    addChild(name, 1);
  }
  engine::LabelTTF* right = nullptr;
  if (rightText == kRelationText) {
    right = label(
        dictionaryText(getRelationTextId(static_cast<int>(getAttribute(hero.attributes(), DataContract::Relation)))),
        22);
    if (right) right->setColor(engine::Color3B(181, 237, 26));
  } else {
    // Ranks are counted from 0 and shown from 1, so ranking 0 reads "1". The colour below compares
    // the two uncorrected numbers, which gives the same order.
    right = label(std::to_string(static_cast<int>(hero.ranking()) + 1), 22);
    if (right)
      right->setColor(
          friendchoice::rankColour(static_cast<int>(ownHero().ranking()), static_cast<int>(hero.ranking())));
  }
  if (right) {
    right->setAnchorPoint(engine::Point(1, 1));
    right->setPosition(engine::Point(size.width - 8, size.height - 4));
    addChild(right, 1);
    m_rightText = right;
  }
  auto* box =
      engine::MenuItemImage::create("PrepareFightLayer/checkbox_normal.png", "PrepareFightLayer/checkbox_pressed.png",
                                    "PrepareFightLayer/checkbox_disabled.png");
  if (box) {
    engine::NodeHandle<HumanInfoEntry> self(this);
    box->setCallback([self](engine::Object* sender) {
      if (HumanInfoEntry* r = self.get()) r->onChecked(sender);
    });
    box->setAnchorPoint(engine::Point(1, 0));
    box->setPosition(engine::Point(size.width - kMargin, kMargin));
    menu->addChild(box);
    m_checkBox = box;
    if (engine::Sprite* tick = engine::Sprite::create("PrepareFightLayer/checked.png")) {
      const engine::Size b = box->getContentSize();
      // The box hangs by its bottom right corner, so its middle lies half its size inwards: in a
      // row 400 wide, a box of 40 by 40 puts the tick at 370, 30.
      tick->setPosition(engine::Point(size.width - kMargin - b.width / 2, kMargin + b.height / 2));
      tick->setVisible(m_ticked);
      addChild(tick, 3);
      m_tick = tick;
    }
  }
  // A partner who fought lately waits out the cool-down.
  const uint64_t partner = ownHero().partner();
  // The test against 0 keeps a player without a partner from matching a hero whose id is 0. The
  // wait shows as a grey portrait with a clock on it, and the timer counts it down.
  if (partner != 0 && partner == hero.id() && m_coolDown > 0) {
    if (effigy)
      SetShaderProgramRecursive(effigy->getNormalImage(),
                                engine::ShaderCache::sharedShaderCache()->programForKey("ShaderGray"));
    m_coolDownLabel =
        engine::LabelBMFont::create(friendchoice::coolDownClock(m_coolDown).c_str(), "fonts/combat-3.fnt");
    if (m_coolDownLabel) {
      m_coolDownLabel->setPosition(engine::Point(effigySize.width / 2, effigySize.height / 2));
      addChild(m_coolDownLabel, 4);
    }
    schedule(schedule_selector(HumanInfoEntry::onPatenerFightCDTimer), kCoolDownTick);
  }
  // Top of the second line of text. In a row 120 high the name hangs from 118, so a name 28 high
  // gives 118 - 28 - 4 = 86; without a name the line starts at half the height.
  const float lineTop = name ? name->getPositionY() - name->getContentSize().height - 4 : size.height / 2;
  if (infoType == kMarriage) {
    engine::LabelTTF* status = label(dictionaryText(hero.partner() != 0 ? kMarriedText : kSingleText), 20);
    // Stays at the line's top when the status label cannot be made, so the stone moves up into its
    // place.
    float below = lineTop;
    if (status) {
      status->setAnchorPoint(engine::Point(0, 1));
      status->setPosition(engine::Point(nameX, lineTop));
      addChild(status, 1);
      below = lineTop - status->getContentSize().height - 4;
    }
    if (m_userInfo.has_pvpstorehouse()) {
      if (engine::Sprite* stone = engine::Sprite::create("item/lingshi.png")) {
        const float h = stone->getContentSize().height;
        stone->setScale(h > 0 ? 30 / h : 1);
        stone->setAnchorPoint(engine::Point(0, 1));
        stone->setPosition(engine::Point(nameX, below));
        addChild(stone, 1);
        if (engine::LabelTTF* points = label(std::to_string(m_userInfo.pvpstorehouse().robpoint()), 20)) {
          points->setAnchorPoint(engine::Point(0, 0.5f));
          // The stone is scaled to a height of 30 and hangs from `below`, so 15 down is its
          // middle, where the number is centred.
          points->setPosition(engine::Point(nameX + stone->getContentSize().width * stone->getScale() + 5, below - 15));
          addChild(points, 1);
        }
      }
    }
  } else if (infoType == kSkills) {
    const char* icons[] = {"CommonRes/skill_pos.png", "CommonRes/skill_pas.png", "CommonRes/skill_char.png"};
    const float drops[] = {0, 30, 56};
    const auto& skills = Global::sharedGlobal()->m_pSkillTable;
    for (int k = 1; k <= 3 && k < shown.skills_size(); ++k) {
      const int id = static_cast<int>(shown.skills(k));
      if (id == -1 || static_cast<uint32_t>(id) == 0xffffffffu) continue;
      engine::Sprite* icon = engine::Sprite::create(icons[k - 1]);
      if (!icon) continue;
      icon->setAnchorPoint(engine::Point(0, 1));
      icon->setPosition(engine::Point(nameX, lineTop - drops[k - 1]));
      addChild(icon, 1);
      // With no table or no such skill the icon stays, beside an empty name.
      const auto* row = skills ? tables::FindRecord(*skills, id) : nullptr;
      if (engine::LabelTTF* skill = label(row ? row->Name : std::string(), 20)) {
        const QualityColor c = getQualityColor(row ? row->Quality : 0);
        skill->setColor(engine::Color3B(c.r, c.g, c.b));
        skill->setAnchorPoint(engine::Point(0, 1));
        skill->setPosition(engine::Point(nameX + icon->getContentSize().width + 4, lineTop - drops[k - 1]));
        addChild(skill, 1);
      }
    }
  }
  return true;
}

// Changes the look of this row only. The lasting choice is the view's or CGamePlay's, and a
// rebuilt row takes its tick from there.
void HumanInfoEntry::UpdateCheckBoxStatus(bool ticked) {
  m_ticked = ticked;
  if (m_tick) m_tick->setVisible(ticked);
}

// Flips the look on each call. The table's highlight and unhighlight both come here, so they have
// to arrive in pairs or the row stays lit.
void HumanInfoEntry::cellTouched() {
  if (!m_background) return;
  m_selectedLook = !m_selectedLook;
  if (m_selectedLook)
    m_background->selected();
  else
    m_background->unselected();
}

// True means the friend is free to be chosen, not that a wait is running. A false result has
// already told the player why, by the dialog or, if that does not open, by a hint in which 125
// seconds read as 2 and 5; so ask only in answer to a touch.
bool HumanInfoEntry::IsCoolDown() {
  if (m_coolDown <= 0) return true;
  if (navigator().open(ScreenId::LackResDialog, ScreenArgs{FriendInfoView::kCoolDownObject}.withFlag(true)))
    return false;
  HintBox::show(
      formatText(dictionaryText(kWaitText), {static_cast<int>(m_coolDown / 60), static_cast<int>(m_coolDown % 60)}),
      false, false);
  return false;
}

void HumanInfoEntry::onEffigyClicked(engine::Object*) {
  // Passes the hero's id even when the portrait is a pet's, so the tap opens the pet's owner.
  showPlayerInfo(static_cast<int64_t>(m_userInfo.heroinfo().id()), this);
}

void HumanInfoEntry::onChecked(engine::Object* sender) { HumanInfoEntryGuideFromChecked(sender); }

void HumanInfoEntry::HumanInfoEntryGuideFromChecked(engine::Object*) {
  // Outside the two tutorial steps the row's touch does the choosing.
  GuideService* guide = areaLinks().guide();
  const int type = guide->getCurGuideType();
  if (type != kFriendGuide && type != kArenaGuide) return;
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  // Null when no scene runs or its main layer is another screen. The friend step can still make
  // its choice then, while the arena step gives up.
  auto* screen = running ? dynamic_cast<PrepareFightLayer*>(running->getChildByTag(kSceneLayerTag)) : nullptr;
  engine::TableView* table = ownTable(this);
  // Reloading the table gives this row back to the table's queue.
  retain();
  engine::MenuItem* next = nullptr;
  if (type == kFriendGuide) {
    if (!m_delegate) {
      // Each way out after the retain() above needs its own release(), or the row would never be
      // freed.
      release();
      return;
    }
    // The choice has to be recorded before the reload, because the new rows read their ticks from
    // m_selected.
    const bool got = m_delegate->checkBoxSelected(this, true);
    if (auto* list = dynamic_cast<FriendInfoView*>(m_delegate)) list->setTableViewEnabled(false);
    UpdateCheckBoxStatus(got);
    reloadTableView(table);
    if (screen) next = screen->getFightItem();
  } else {
    if (!screen) {
      release();
      return;
    }
    // Stored before the reload for the same reason: the table's new rows compare their index with
    // it.
    CGamePlay::getInstance()->m_nSelectedOpponent = static_cast<int>(getIdx());
    UpdateCheckBoxStatus(true);
    reloadTableView(table);
    next = screen->getChallengeItem();
  }
  // This may destroy the row, so from here on only local variables are used and no member is
  // touched.
  release();
  if (!next) return;
  GuideDate date = guideArrowStep(guide->getCurGuideDate(), next, kGuideArrowDir);
  // The step is counted on before the guide is set again, now on the button that starts the fight.
  ++date.step;
  guide->GuideReset(screen, next, date, true);
}

// Takes one off per call. From 2 the clock goes to "00:01", and the next call ends the wait by
// removing the clock, renewing the portrait and stopping the timer.
void HumanInfoEntry::onPatenerFightCDTimer(float) {
  --m_coolDown;
  if (m_coolDown >= 1) {
    if (m_coolDownLabel) m_coolDownLabel->setString(friendchoice::coolDownClock(m_coolDown).c_str());
    return;
  }
  m_coolDown = 0;
  if (m_coolDownLabel) m_coolDownLabel->removeFromParentAndCleanup(true);
  // The label may be destroyed by its removal, so the pointer must not be kept.
  m_coolDownLabel = nullptr;
  if (auto* effigy = dynamic_cast<engine::MenuItemSprite*>(m_effigy)) {
    const engine::Size s = effigy->getContentSize();
    // The grey shader sits on the old picture's nodes; a newly made picture replaces them, so
    // nothing has to be set back.
    if (engine::Node* fresh = createPlayerEffigy(m_userInfo.heroinfo(), s)) effigy->setNormalImage(fresh);
  }
  // Without this the next call would take m_coolDown below 0.
  unschedule(schedule_selector(HumanInfoEntry::onPatenerFightCDTimer));
}

// -- the friend list ------------------------------------------------------------

FriendInfoView* FriendInfoView::create(const engine::Size& size,
                                       const std::vector<DataContract::UserInfoTime>& friends) {
  auto* view = new FriendInfoView;
  if (!view->init() || !view->build(size, friends)) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  return view;
}

bool FriendInfoView::build(const engine::Size& size, const std::vector<DataContract::UserInfoTime>& friends) {
  setContentSize(size);
  m_friends = friends;
  // Sorted once, before any row exists. The row index, the flags in m_selected and the index
  // handed to the fight layer all mean a place in this order, so sorting again later would tie
  // them to other friends.
  friendchoice::sortFriends(m_friends);
  m_selected.assign(m_friends.size(), false);
  if (engine::Node* bg = createDecoBg(10, size)) {
    bg->setAnchorPoint(engine::Point(0, 0));
    bg->setPosition(engine::Point(0, 0));
    addChild(bg, -2);
  }
  m_tableView = engine::TableView::create(this, engine::Size(size.width - 20, size.height - 15));
  if (!m_tableView) return false;
  m_tableView->setDirection(engine::kScrollViewDirectionVertical);
  m_tableView->setVerticalFillOrder(engine::kTableViewFillTopDown);
  m_tableView->setDelegate(this);
  m_tableView->setPosition(engine::Point(9, 5));
  addChild(m_tableView, 0, kTableTag);
  return true;
}

// Null until the view hangs somewhere below a PrepareFightLayer, so callers test the result.
PrepareFightLayer* FriendInfoView::screen() const {
  for (engine::Node* n = getParent(); n; n = n->getParent())
    if (auto* layer = dynamic_cast<PrepareFightLayer*>(n)) return layer;
  return nullptr;
}

unsigned int FriendInfoView::numberOfCellsInTableView(engine::TableView*) {
  return static_cast<unsigned int>(m_friends.size());
}

engine::Size FriendInfoView::cellSizeForTable(engine::TableView* table) {
  return engine::Size(table ? table->getViewSize().width : getContentSize().width, kRowHeight);
}

engine::TableViewCell* FriendInfoView::tableCellAtIndex(engine::TableView* table, unsigned int idx) {
  // An index past the end, as after a shorter list, gives no cell instead of reading outside the
  // vector.
  if (idx >= m_friends.size()) return nullptr;
  const float width = table ? table->getViewSize().width : getContentSize().width;
  HumanInfoEntry* row =
      HumanInfoEntry::createWithParams(m_friends[idx], HumanInfoEntry::kWithCheckBox, engine::Size(width, kCellHeight),
                                       m_selected[idx], HumanInfoEntry::kRelationText, HumanInfoEntry::kSkills);
  // The guide's friend step reaches this view through the delegate. Opponent rows get none, since
  // the arena step does not ask for it.
  if (row) row->setDelegate(this);
  return row;
}

int FriendInfoView::rowOf(HumanInfoEntry* cell) const { return cell ? static_cast<int>(cell->getIdx()) : -1; }

// Reaches only the rows the table has in use and leaves m_selected alone; a choice is fully undone
// only together with takeOut().
void FriendInfoView::untickVisible() {
  if (!m_tableView) return;
  for (engine::TableViewCell* cell : m_tableView->getUsedCells())
    if (auto* row = dynamic_cast<HumanInfoEntry*>(cell)) row->UpdateCheckBoxStatus(false);
}

// Undoes the choice of a friend. The id has to be passed on before it is set to 0, and all flags
// can be cleared because one friend at most is chosen at a time.
void FriendInfoView::takeOut() {
  if (m_fighterCount > 0) --m_fighterCount;
  if (PrepareFightLayer* layer = screen()) layer->RemoveFigher(m_fighterId);
  m_fighterId = 0;
  m_selected.assign(m_friends.size(), false);
}

void FriendInfoView::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
  auto* row = dynamic_cast<HumanInfoEntry*>(cell);
  if (!row || !row->IsCoolDown()) return;
  // Asks for the opposite of the row's present tick and then shows what was granted. All visible
  // ticks are cleared in between, so at most this row is left ticked.
  const bool got = checkBoxSelected(row, !row->isTicked());
  untickVisible();
  row->UpdateCheckBoxStatus(got);
}

void FriendInfoView::tableCellHighlight(engine::TableView*, engine::TableViewCell* cell) {
  if (auto* row = dynamic_cast<HumanInfoEntry*>(cell)) row->cellTouched();
}

void FriendInfoView::tableCellUnhighlight(engine::TableView*, engine::TableViewCell* cell) {
  if (auto* row = dynamic_cast<HumanInfoEntry*>(cell)) row->cellTouched();
  playSoundEffect(kUnhighlightSound);
}

// Makes or undoes the choice of a friend and returns the tick the row should now show; the callers
// set that tick themselves.
bool FriendInfoView::checkBoxSelected(HumanInfoEntry* cell, bool ticked) {
  PrepareFightLayer* layer = screen();
  // During a drag nothing may change. The caller asked for the opposite of the present state, so
  // !ticked is the state the row already has.
  if (layer && layer->isDragging()) return !ticked;
  const int index = rowOf(cell);
  if (index < 0 || index >= static_cast<int>(m_friends.size())) return false;
  if (!ticked) {
    takeOut();
    untickVisible();
    if (cell) cell->UpdateCheckBoxStatus(false);
    return false;
  }
  const bool replaced = m_fighterCount > 0;
  // The former friend goes before the new flag is set, because takeOut() clears every flag, and
  // before the slots are read below.
  if (replaced) takeOut();
  m_selected[static_cast<size_t>(index)] = true;
  const DataContract::UserInfo& user = m_friends[static_cast<size_t>(index)].info();
  if (layer) {
    Global* global = Global::sharedGlobal();
    bool filled[6];
    for (int s = 0; s < 6; ++s) filled[s] = layer->getFighter(s) != nullptr;
    const int slot = friendchoice::friendSlot(global->m_nSavedFightPos, filled);
    if (slot >= 0) {
      // Saved as a battle position, twice the slot: slot 3 is kept as 6, which friendSlot() halves
      // to 3 again for the next friend.
      global->m_nSavedFightPos = 2 * slot;
      const DataContract::CreatureBaseInfo& shown = friendchoice::shownCreature(user);
      if (&shown != &user.heroinfo()) {
        DataContract::CreatureBaseInfo stuntman(shown);
        // The pet fights under its owner's hero id. m_fighterId holds that same id in both
        // branches, so takeOut() can name the fighter without knowing which kind it was. The work
        // is done on a copy, so the friend's own data keeps the pet's id.
        stuntman.set_id(user.heroinfo().id());
        layer->initPet(stuntman, 2 * slot, index, index);
      } else {
        layer->initHuman(user.heroinfo(), 2 * slot, index);
      }
      // Counted only once the slot really holds a fighter; if none could be placed, there is
      // nothing for a later choice to take out.
      if (layer->getFighter(slot)) {
        m_fighterId = user.heroinfo().id();
        ++m_fighterCount;
      }
    }
  }
  if (replaced) untickVisible();
  return true;
}

// The argument is not used, since there is only one friend fighter to remove. With none placed the
// call changes nothing.
void FriendInfoView::removeFight(int) {
  if (m_fighterCount <= 0) return;
  takeOut();
  untickVisible();
}

// The argument has no effect; either value just clears the visible ticks. The guide step therefore
// calls it before it sets the tick of its own row.
void FriendInfoView::setTableViewEnabled(bool) { untickVisible(); }

// -- the opponents ------------------------------------------------------------------

OpponentInfoView* OpponentInfoView::create(const engine::Size& size,
                                           const std::vector<DataContract::UserInfo>& opponents) {
  auto* view = new OpponentInfoView;
  if (!view->init() || !view->build(size, opponents)) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  return view;
}

bool OpponentInfoView::build(const engine::Size& size, const std::vector<DataContract::UserInfo>& opponents) {
  setContentSize(size);
  // Kept in the order given, because m_nSelectedOpponent is an index into this list.
  m_opponents = opponents;
  if (engine::Node* bg = createDecoBg(10, size)) {
    bg->setAnchorPoint(engine::Point(0, 0));
    bg->setPosition(engine::Point(0, 0));
    addChild(bg, -2);
  }
  m_tableView = engine::TableView::create(this, engine::Size(size.width - 20, size.height - 15));
  if (!m_tableView) return false;
  m_tableView->setDirection(engine::kScrollViewDirectionVertical);
  m_tableView->setVerticalFillOrder(engine::kTableViewFillTopDown);
  m_tableView->setDelegate(this);
  m_tableView->setPosition(engine::Point(9, 5));
  addChild(m_tableView, 0, kTableTag);
  m_tableView->reloadData();
  return true;
}

unsigned int OpponentInfoView::numberOfCellsInTableView(engine::TableView*) {
  return static_cast<unsigned int>(m_opponents.size());
}

engine::Size OpponentInfoView::cellSizeForTable(engine::TableView* table) {
  return engine::Size(table ? table->getViewSize().width : getContentSize().width, kRowHeight);
}

engine::Size OpponentInfoView::tableCellSizeForIndex(engine::TableView*, unsigned int) {
  return engine::Size(kCellWidth, kRowHeight);
}

engine::TableViewCell* OpponentInfoView::tableCellAtIndex(engine::TableView* table, unsigned int idx) {
  if (idx >= m_opponents.size()) return nullptr;
  const float width = table ? table->getViewSize().width : getContentSize().width;
  // Worked out anew for each row built, so a reload is enough to move the tick to another
  // opponent.
  const bool ticked = static_cast<int>(idx) == CGamePlay::getInstance()->m_nSelectedOpponent;
  return HumanInfoEntry::createWithParams(m_opponents[idx], HumanInfoEntry::kWithCheckBox, engine::Size(width, 120),
                                          ticked, HumanInfoEntry::kRankText, HumanInfoEntry::kMarriage);
}

void OpponentInfoView::tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) {
  auto* row = dynamic_cast<HumanInfoEntry*>(cell);
  // A touch on the chosen opponent is ignored, so a choice can be changed here but not taken back.
  if (!row || row->isTicked()) return;
  // The index is read and stored before the reload, which builds the rows again and so removes the
  // former opponent's tick.
  CGamePlay::getInstance()->m_nSelectedOpponent = static_cast<int>(row->getIdx());
  row->UpdateCheckBoxStatus(true);
  reloadTableView(table);
}
