/*
 * Books a won stage's award into the player's record and then plays it back as a sequence of rows:
 * experience gained, level bar, gold, trophies. init() writes the final level, experience and gold
 * at once, while m_level, m_exp and m_gold start from the values before the fight and are only
 * counted up for show. nextStep() drives the sequence; the end of a slide or of a count-up calls
 * it for the next row. A touch cuts a running count short, and a level reached on the way
 * interrupts the experience count with the level-up panel. The continue button leads to the friend
 * result or back to where the fight began.
 */
#include "FightResultLayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <string>

#include "AchievementService.h"
#include "AreaLinks.h"
#include "BattleScreens.h"
#include "CCProgerssBar.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GameFormulas.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "LevelUpLayer.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "NoticeLayer.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "RecordHelpers.h"
#include "ShareApp.h"
#include "Sound.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

using engine::Node;
using engine::Point;
using engine::Size;

// These two flags tell which count-up is running, and the touch handlers decide by them. They are
// globals and outlive the layer, so onExit() clears them.
bool g_bUpdateExp = false;
bool g_bUpdateGold = false;

// The player's state before the fight, from which the count-ups start. When all three are 0,
// init() takes the current values of the record instead.
int FightResultLayer::PLAYER_LEVEL_BEFORE_FIGHT = 0;
int FightResultLayer::PLAYER_EXP_BEFORE_FIGHT = 0;
int FightResultLayer::PLAYER_GOLD_BEFORE_FIGHT = 0;

namespace {

constexpr float kMargin = 10;
constexpr float kSlide = 50;
constexpr float kTrophyWidth = 120;
constexpr int kExpSound = 7;
constexpr int kGoldSound = 1;
// Dictionary texts.
constexpr int kColonText = 2184;
constexpr int kSkillText = 1010;
constexpr int kStageTitleText = 1019;
constexpr int kGainedText = 2029;
constexpr int kExpText = 2030;
constexpr int kGoldText = 2031;
constexpr int kLevelText = 2027;

const GameTables& gameTables() { return GameTables::current(); }

// atoi gives 0 for an empty text or one that does not start with a number, so callers have to
// treat 0 as a possible result.
int configInt(int id) { return std::atoi(gameTables().configText(id).c_str()); }

// The level cap; an absent entry caps nothing.
int levelCap() {
  const int cap = configInt(2017);
  return cap > 0 ? cap : INT_MAX;
}

// Count-up ticks per award: configuration 1515 seconds of 0.01 s ticks. A
// duration of 0 or less (a missing entry) counts the award in one tick.
int countStep(int total, int minimum, int rest) {
  const double seconds = std::atof(gameTables().configText(1515).c_str());
  // A total of 3000 over 1 second is 100 ticks of 30. A total of 50 would be cut to a step of 0
  // and never finish, so `minimum` lifts it. The final limit to `rest` makes the last tick land
  // exactly on the total.
  int step = seconds > 0 ? static_cast<int>(total / (seconds / 0.01)) : rest;
  step = std::max(step, minimum);
  return std::min(step, rest);
}

engine::Color3B countColour() {
  // The value holds red, green and blue from the high byte down: 0xFF8000 becomes 255, 128, 0.
  const uint32_t rgb = FromHexString(gameTables().configText(1516));
  return engine::Color3B((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

engine::LabelTTF* label(const std::string& text, const char* font, float size) {
  return engine::LabelTTF::create(text.c_str(), font, size);
}

// A decorated panel, or a bare node of the size when its layout is missing.
Node* decoPanel(int kind, const Size& size) {
  Node* panel = createDecoBg(kind, size);
  if (!panel) panel = Node::create();
  panel->setContentSize(size);
  return panel;
}

// A reference into the player's own record, so set_level() through it changes the stored hero and
// not a copy.
DataContract::CreatureBaseInfo& hero() { return *CGamePlay::getInstance()->m_userInfo.mutable_heroinfo(); }

// The stage name without its leading two-digit number and point.
std::string stageTitle(const std::string& name) {
  // "01.Forest" becomes "Forest". The length of at least 4 ensures that something is left after
  // the point; a name like "01." or "1.Forest" is returned whole.
  if (name.size() >= 4 && std::isdigit(static_cast<unsigned char>(name[0])) &&
      std::isdigit(static_cast<unsigned char>(name[1])) && name[2] == '.')
    return name.substr(3);
  return name;
}

// The id alone decides the table: 50000 and above are pets, 20000 to 49999 equipment, and anything
// lower items. An id without a row gives an empty text.
std::string trophyHint(int64_t id) {
  if (id >= 50000) {
    const auto* pet = findRow(gameTables().pets, static_cast<int>(id));
    if (!pet) return "";
    std::string text = pet->Name;
    // A second skill of -1 means there is none, and the hint is then just the pet's name. If the
    // skill is set but its row or the table is absent, the heading appears with no description
    // after it.
    if (pet->Skills[1] != -1) {
      const tables::SkillTable* skills = Global::sharedGlobal()->m_pSkillTable.get();
      const auto* skill = skills ? tables::FindRecord(*skills, pet->Skills[1]) : nullptr;
      text += dictionaryText(kColonText) + dictionaryText(kSkillText) + (skill ? skill->Description : std::string());
    }
    return text;
  }
  std::string name, description;
  if (id > 19999) {
    const auto* equip = findRow(gameTables().equips, static_cast<int>(id));
    if (equip) name = equip->Name, description = equip->GameItemDesc;
  } else {
    const auto* item = findRow(gameTables().items, static_cast<int>(id));
    if (item) name = item->Name, description = item->GameItemDesc;
  }
  return description.empty() ? name : name + dictionaryText(kColonText) + description;
}

}  // namespace

// Returns 0 when the hero's type has no row. Callers must check for that before they divide by the
// result or compare with it.
int FightResultLayer::expNeeded(int level) {
  const auto* row = findRow(gameTables().playerExp, static_cast<int>(hero().typeid_()));
  return row ? playerExp(*row, level) : 0;
}

engine::Scene* FightResultLayer::scene() {
  Global::sharedGlobal()->m_nScreenId = kScreenId;
  engine::Scene* scene = engine::Scene::create();
  // If the layer cannot be created the scene is still returned, with only the notice strip on it.
  if (FightResultLayer* layer = create()) scene->addChild(layer, 0, kTag);
  NoticeLayer::AddTo(scene);
  return scene;
}

FightResultLayer* FightResultLayer::create() { return engine::createAutoreleased<FightResultLayer>(); }

FightResultLayer::~FightResultLayer() = default;

const DataContract::Award& FightResultLayer::award() const {
  return CGamePlay::getInstance()->m_currentBattle.stageinfo().award();
}

// Settles the whole award before anything is drawn. The record is therefore already right if the
// player leaves halfway through the count-ups.
bool FightResultLayer::init() {
  if (!engine::Layer::init()) return false;
  Global* global = Global::sharedGlobal();
  CGamePlay* play = CGamePlay::getInstance();
  const DataContract::Award& a = award();

  if (a.items_size() > 0) {
    // Only the parts of the player's data that the award touches have their masks reset: the bag
    // for items here, then pets and equipment below.
    global->resetNetMask(DataContract::MASK_BAG_INFO);
    for (const auto& item : a.items()) changeItemCount(item.objectid(), static_cast<int>(item.count()));
  }
  if (a.pets_size() > 0) global->resetNetMask(DataContract::MASK_ALL_PETS_INFO);
  for (const auto& item : a.items())
    if (item.objectid() > 20000) global->resetNetMask(DataContract::MASK_EQUIP_LIST);
  areaLinks().checkFightResultCue(global->m_nCurDungeonId);

  // Three zeros together are taken to mean that no state was stored before the fight, so the
  // current one serves as the starting point.
  if (PLAYER_LEVEL_BEFORE_FIGHT == 0 && PLAYER_EXP_BEFORE_FIGHT == 0 && PLAYER_GOLD_BEFORE_FIGHT == 0) {
    PLAYER_LEVEL_BEFORE_FIGHT = static_cast<int>(hero().level());
    PLAYER_EXP_BEFORE_FIGHT = play->getuseInfoAttribute(DataContract::Exp);
    PLAYER_GOLD_BEFORE_FIGHT = play->getuseInfoAttribute(DataContract::Gold);
  }
  m_cap = levelCap();
  int level = PLAYER_LEVEL_BEFORE_FIGHT;
  int exp = 0;
  if (level < m_cap) {
    // An example with needs of 100 at level 4 and 120 at level 5: a hero at level 4 with 80
    // experience gains 150 and has 230. That pays 100 for level 5 and 120 for level 6, and 10
    // remain.
    exp = PLAYER_EXP_BEFORE_FIGHT + static_cast<int>(a.exp());
    int need = expNeeded(level);
    // A level without a need (no table row) ends the climb: it would never
    // stop otherwise.
    while (need > 0 && exp >= need) {
      // Having reached the cap with enough left for a further level, the hero stays there and the
      // surplus is dropped to 0.
      if (level == m_cap) {
        exp = 0;
        break;
      }
      m_levelUpPending = true;
      ++level;
      exp -= need;
      need = expNeeded(level);
    }
  } else {
    level = m_cap;
  }
  play->setuseInfoAttribute(DataContract::Exp, exp);
  hero().set_level(static_cast<uint32_t>(level));
  // From here on the record holds the final values and the members hold the ones to display, which
  // start at the state before the fight.
  m_gold = PLAYER_GOLD_BEFORE_FIGHT;
  play->setuseInfoAttribute(DataContract::Gold, PLAYER_GOLD_BEFORE_FIGHT + static_cast<int>(a.money()));
  m_level = PLAYER_LEVEL_BEFORE_FIGHT;
  // At the cap no experience is collected, so the display starts at 0 as well.
  m_exp = PLAYER_LEVEL_BEFORE_FIGHT >= m_cap ? 0 : PLAYER_EXP_BEFORE_FIGHT;

  setTouchMode(engine::kTouchesOneByOne);
  setTouchPriority(0);
  // The layer does not swallow touches, so a tap that skips a count can still reach what lies
  // beneath.
  setSwallowsTouches(false);
  return true;
}

void FightResultLayer::onEnter() {
  engine::Layer::onEnter();
  setTouchEnabled(true);
  // The layer can enter more than once; without this guard the panels would be built twice and the
  // sequence would start again.
  if (m_built) return;
  m_built = true;
  const Size window = engine::Director::sharedDirector()->getWinSize();
  Node* background = decoPanel(1, window);
  background->setPosition(Point(0, 0));
  addChild(background, 0, 6);
  // The width leaves room for the menu panel and a margin of 11. The 22 taken from the height
  // leave 11 above and below once the panel is centred.
  const Size inner(window.width - kMenuPanelWidth - 11, window.height - 22);
  m_innerPanel = decoPanel(2, inner);
  m_innerPanel->setPosition(Point(11, (window.height - inner.height) / 2));
  background->addChild(m_innerPanel);
  const Size content(inner.width - 16, inner.height - 16);
  m_contentPanel = decoPanel(6, content);
  m_contentPanel->setPosition(Point(8, 8));
  m_innerPanel->addChild(m_contentPanel);

  // Companions in the battle record make this a "next" button that goes on to the friend result;
  // without them it closes the screen.
  const bool withFriends = CGamePlay::getInstance()->m_currentBattle.stageinfo().friendliness_size() > 0;
  m_continueItem =
      withFriends ? engine::MenuItemImage::create("FightResultLayer/BtnNext1.png", "FightResultLayer/BtnNext2.png")
                  : engine::MenuItemImage::create("FightResultLayer/BtnClose1.png", "FightResultLayer/BtnClose2.png");
  m_shareItem = engine::MenuItemImage::create("FightResultLayer/BtnShare1.png", "FightResultLayer/BtnShare2.png");
  std::vector<engine::MenuItem*> items;
  if (m_continueItem) {
    m_continueItem->setCallback(
        [this, withFriends](engine::Object* s) { withFriends ? onMenuShowFriend(s) : onMenuGoMain(s); });
    const Size s = m_continueItem->getContentSize();
    m_continueItem->setPosition(Point(window.width - kMargin - s.width / 2, kMargin + s.height / 2));
    // Hidden until the last step shows it through visibleCloseButton(). The share button waits for
    // onTrophyEnd() in the same way.
    m_continueItem->setVisible(false);
    m_continueItem->setTag(5);
    items.push_back(m_continueItem);
  }
  if (m_shareItem) {
    m_shareItem->setCallback([this](engine::Object* s) { onMenuShareWithFriend(s); });
    const Size s = m_shareItem->getContentSize();
    m_shareItem->setPosition(Point(window.width - kMargin - s.width / 2, window.height - kMargin - s.height / 2));
    m_shareItem->setVisible(false);
    items.push_back(m_shareItem);
  }
  // Only buttons whose images could be loaded are in the list, so the menu never gets a null item.
  // The members stay null in that case, which is why the methods that show them check first.
  m_menu = engine::Menu::createWithItems(items);
  m_menu->setPosition(Point(0, 0));
  m_menu->setTouchPriority(-1);
  // If init() found a level-up, the menu starts disabled so that its buttons cannot be used while
  // the panel is still to come.
  m_menu->setEnabled(!m_levelUpPending);
  addChild(m_menu, 1, kMenuTag);

  engine::Sprite* title = engine::Sprite::create("FightResultLayer/FightLable.png");
  // An empty sprite stands in for a missing image because the title also carries the action that
  // starts the sequence; without it nextStep() would not run.
  if (!title) title = engine::Sprite::create();
  title->setAnchorPoint(Point(0, 1));
  title->setPosition(Point(50, content.height - 30));
  m_contentPanel->addChild(title, 1000);
  title->runAction(engine::Sequence::create(engine::MoveBy::create(0.2f, Point(kSlide, 0)),
                                            engine::CallFunc::create([this] { nextStep(); }), nullptr));

  const auto* stage = findRow(gameTables().stages, Global::sharedGlobal()->m_nCurStageId);
  engine::LabelTTF* name =
      label(formatDictionaryText(kStageTitleText, {FormatArg(stageTitle(stage ? stage->Name : std::string()))}),
            getDefaultFont(), 28);
  name->setAnchorPoint(Point(1, 1));
  name->setPosition(Point(content.width - 120, content.height - 80));
  name->setOpacity(0);
  m_contentPanel->addChild(name, 1000);
  name->runAction(engine::FadeIn::create(0.2f));
  GuideAspect();
}

void FightResultLayer::onExit() {
  // The sounds are switched off and the schedules removed before the base class exits, so no tick
  // goes on counting for a layer that has left the stage.
  m_expSoundOn = m_goldSoundOn = false;
  unscheduleAllSelectors();
  g_bUpdateExp = g_bUpdateGold = false;
  setTouchEnabled(false);
  engine::Layer::onExit();
}

// Ends a guide numbered 1 to 11 as the result screen is built. Other guides, and ids below 1, are
// left alone.
void FightResultLayer::GuideAspect() {
  GuideService* guide = areaLinks().guide();
  const int id = guide->getCurGuideId();
  if (id >= 1 && id <= 11) guide->GuideEnd();
}

Node* FightResultLayer::makeRow(const char* image, int tag, float below, float height) {
  const Size content = m_contentPanel->getContentSize();
  engine::Sprite* row = engine::Sprite::create(image);
  if (!row) row = engine::Sprite::create();
  // A height of 0 keeps the image's own height; the trophy row passes 130 to make room for its
  // icons.
  row->setContentSize(Size(content.width - 100, height > 0 ? height : row->getContentSize().height));
  // `below` is the distance of the row's top edge from the content's top,
  // so rows given in order stack without overlapping.
  row->setAnchorPoint(Point(0.5f, 1));
  // 50 points right of its place; slideIn brings it home.
  row->setPosition(Point(content.width / 2 + kSlide, content.height - below));
  m_contentPanel->addChild(row, 1, tag);
  return row;
}

void FightResultLayer::slideIn(Node* row, const std::function<void()>& then, bool thenAfterFade) {
  if (auto* rgba = dynamic_cast<engine::RGBAProtocol*>(row)) rgba->setOpacity(0);
  std::vector<engine::FiniteTimeAction*> steps{engine::FadeIn::create(0.2f)};
  if (thenAfterFade) steps.push_back(engine::CallFunc::create(then));
  steps.push_back(engine::MoveBy::create(0.2f, Point(-kSlide, 0)));
  if (!thenAfterFade) steps.push_back(engine::CallFunc::create(then));
  row->runAction(engine::Sequence::create(steps));
}

void FightResultLayer::nextStep() {
  const DataContract::Award& a = award();
  const Size content = m_contentPanel->getContentSize();
  // The counter is raised before the step's body runs, so a nested or later call goes on with the
  // following step. Once past step 4 further calls do nothing, which makes a late callback
  // harmless.
  switch (m_step++) {
    case 0: {
      Node* row = makeRow("FightResultLayer/ExpBG.png", 0, 126, 0);
      const Size s = row->getContentSize();
      engine::LabelTTF* value = label(std::to_string(a.exp()), getMonospaceFont(), 30);
      value->setColor(countColour());
      value->setPosition(Point(s.width / 2, s.height / 2));
      row->addChild(value);
      engine::LabelTTF* before = label(dictionaryText(kGainedText), getDefaultFont(), 30);
      before->setAnchorPoint(Point(1, 0.5f));
      // The number is centred and the words are attached to its measured edges, so a long number
      // pushes them outwards. The gold row uses fixed offsets of 40 instead, because its number
      // changes during the count.
      before->setPosition(Point(value->boundingBox().getMinX(), s.height / 2));
      row->addChild(before);
      engine::LabelTTF* after = label(dictionaryText(kExpText), getDefaultFont(), 30);
      after->setAnchorPoint(Point(0, 0.5f));
      after->setPosition(Point(value->boundingBox().getMaxX(), s.height / 2));
      row->addChild(after);
      slideIn(
          row, [this] { nextStep(); }, true);
      return;
    }
    case 1: {
      Node* row = makeRow("FightResultLayer/LvBg.png", 1, 186, 0);
      const Size s = row->getContentSize();
      m_expBar = CCProgerssBar::create("FightResultLayer/BarExp.png", 6, 300, "FightResultLayer/BarExpBG.png");
      if (m_expBar) {
        m_expBar->setAnchorPoint(Point(0.5f, 0));
        m_expBar->setPosition(Point(s.width / 2, 30));
        row->addChild(m_expBar);
      }
      m_expText = label("", getMonospaceFont(), 20);
      m_expText->setColor(countColour());
      m_expText->setAnchorPoint(Point(1, 0));
      m_expText->setPosition(Point(s.width / 2 + 150, 50));
      row->addChild(m_expText);
      m_levelLabel = label(formatDictionaryText(kLevelText, {m_level}), getDefaultFont(), 30);
      m_levelLabel->setColor(engine::Color3B(150, 222, 32));
      m_levelLabel->setAnchorPoint(Point(0, 0));
      m_levelLabel->setPosition(Point(s.width / 2 - 150, 50));
      row->addChild(m_levelLabel);
      addExp(0, false);  // draws the bar and the numbers
      slideIn(
          row, [this] { callTotalExp(); }, false);
      achievementService().playEffect();
      return;
    }
    case 2: {
      Node* row = makeRow("FightResultLayer/ExpBG.png", 2, 310, 0);
      const Size s = row->getContentSize();
      m_goldLabel = label("0", getMonospaceFont(), 30);
      m_goldLabel->setColor(countColour());
      m_goldLabel->setPosition(Point(s.width / 2, s.height / 2));
      row->addChild(m_goldLabel);
      engine::LabelTTF* before = label(dictionaryText(kGainedText), getDefaultFont(), 30);
      before->setAnchorPoint(Point(1, 0.5f));
      before->setPosition(Point(s.width / 2 - 40, s.height / 2));
      row->addChild(before);
      engine::LabelTTF* after = label(dictionaryText(kGoldText), getDefaultFont(), 30);
      after->setAnchorPoint(Point(0, 0.5f));
      after->setPosition(Point(s.width / 2 + 40, s.height / 2));
      row->addChild(after);
      m_goldCounted = 0;
      enableGainExpSoundEffect(false);
      // Sets the experience as fully counted even where the count was skipped, as it is at the
      // level cap. ShowLevelUpLayer() then finds nothing left that could still raise the level.
      m_expCounted = static_cast<int>(a.exp());
      slideIn(
          row, [this] { callGold(); }, false);
      return;
    }
    case 3: {
      // The gold count ends by calling nextStep(), so its repeating sound is stopped here, for a
      // finished count and a skipped one alike.
      m_goldSoundOn = false;
      unschedule(schedule_selector(FightResultLayer::playGoldSound));
      Node* row = makeRow("FightResultLayer/LvBg.png", 3, 371, 130);
      m_trophyView = row;
      slideIn(
          row, [this] { nextStep(); }, false);
      return;
    }
    case 4: {
      const int trophies = a.items_size() + a.pets_size();
      addTrophies();
      if (trophies == 0) {
        visibleCloseButton();
      } else {
        // With trophies the button waits half a second so that the icons can start flying in. It
        // does not wait for all of them to arrive.
        runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                           engine::CallFunc::create([this] { visibleCloseButton(); }), nullptr));
      }
      (void)content;
      return;
    }
    default: return;
  }
}

void FightResultLayer::addTrophies() {
  const DataContract::Award& a = award();
  if (!m_trophyView) return;
  const Size view(m_trophyView->getContentSize().width - 20, m_trophyView->getContentSize().height);
  const Size icon(100, 100);
  std::vector<engine::MenuItem*> icons;
  for (const auto& item : a.items()) {
    engine::MenuItemImage* b = item.objectid() > 19999
                                   ? createEquipIconBtn(icon, item.objectid(), 0, 0)
                                   : createItemBtn(icon, item.objectid(), 0, static_cast<int>(item.count()));
    // The tag is the icon's place in the list, taken before the push. A button that could not be
    // made is left out.
    if (b) b->setTag(static_cast<int>(icons.size())), icons.push_back(b);
  }
  for (const auto& pet : a.pets()) {
    engine::MenuItemImage* b = createPetEffigyBtn(pet.objectid(), 1, 0, icon);
    if (b) b->setTag(static_cast<int>(icons.size())), icons.push_back(b);
  }
  // The objects, in icon order, for the hints.
  std::vector<int64_t> ids;
  for (const auto& item : a.items()) ids.push_back(item.objectid());
  for (const auto& pet : a.pets()) ids.push_back(pet.objectid());
  engine::Menu* menu = engine::Menu::createWithItems(icons);
  menu->setPosition(Point(10, 0));
  m_trophyView->addChild(menu, 1);
  const Size window = engine::Director::sharedDirector()->getWinSize();
  // Rounded up, so an icon that is only partly inside the row still flies in: a width of 680 holds
  // 5.67 slots and gives 6. Icons beyond that go straight to their slots.
  const int fits = static_cast<int>(std::ceil(view.width / kTrophyWidth));
  float delay = 0;
  for (size_t j = 0; j < icons.size(); ++j) {
    engine::MenuItem* b = icons[j];
    const int64_t id = j < ids.size() ? ids[j] : 0;
    b->setTipCallbacks(
        [id](engine::MenuItem* item) {
          const engine::Rect box = item->boundingBoxInWorld();
          HintBox::show(trophyHint(id), Point(box.getMidX(), box.getMaxY()), HintBox::kTextGreen, true, false);
        },
        [](engine::MenuItem*) { HintBox::closeHolding(); }, nullptr);
    const Point slot(kTrophyWidth * j + kTrophyWidth / 2, view.height / 2);
    if (static_cast<int>(j) >= fits) {
      b->setPosition(slot);
      continue;
    }
    // Flies in from the right edge at one window width per second.
    b->setVisible(false);
    b->setPosition(Point(view.width, slot.y));
    // With a window of 800 and a row of 680, the first icon flies from 680 to 60 in 620 / 800 =
    // 0.775 s. The second starts when it has landed and needs 500 / 800 = 0.625 s.
    const float flight = window.width > 0 ? (view.width - slot.x) / window.width : 0;
    b->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::Show::create(),
                                          engine::MoveTo::create(flight, slot), nullptr));
    delay += flight;
  }
  // `delay` is now the sum of all flights, so the share button appears when the last icon has
  // landed. Without trophies it is 0 and the button appears almost at once.
  runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                     engine::CallFunc::create([this] { onTrophyEnd(); }), nullptr));
}

void FightResultLayer::onTrophyEnd() {
  if (m_shareItem) m_shareItem->setVisible(true);
}

void FightResultLayer::visibleCloseButton() {
  if (m_continueItem) m_continueItem->setVisible(true);
}

// Switching off also removes the schedule. Switching on only sets the flag; the caller has to
// schedule playExpSound() itself.
void FightResultLayer::enableGainExpSoundEffect(bool on) {
  m_expSoundOn = on;
  if (!on) unschedule(schedule_selector(FightResultLayer::playExpSound));
}

void FightResultLayer::playExpSound(float) {
  if (m_expSoundOn) playSoundEffect(kExpSound);
}

void FightResultLayer::playGoldSound(float) {
  if (m_goldSoundOn) playSoundEffect(kGoldSound);
}

void FightResultLayer::callTotalExp() {
  // At the cap there is nothing to count, so the sequence goes straight on to the gold.
  if (m_level >= m_cap) {
    nextStep();
    return;
  }
  if (getChildByTag(kLevelUpTag)) return;
  enableGainExpSoundEffect(true);
  g_bUpdateExp = true;
  playSoundEffect(kExpSound);
  schedule(schedule_selector(FightResultLayer::playExpSound), kSoundRepeat);
  schedule(schedule_selector(FightResultLayer::updateGainingExp), kTick);
}

// Starts the count again from where it stopped, without the checks of callTotalExp(). At the cap
// the first tick of updateGainingExp() ends the count by itself.
void FightResultLayer::resumeExpCountUp() {
  g_bUpdateExp = true;
  enableGainExpSoundEffect(true);
  playSoundEffect(kExpSound);
  schedule(schedule_selector(FightResultLayer::playExpSound), kSoundRepeat);
  schedule(schedule_selector(FightResultLayer::updateGainingExp), kTick);
}

// Stops only the counting. The repeating sound is switched off by the gold step or by onExit().
void FightResultLayer::stopExpCountUp() {
  g_bUpdateExp = false;
  unschedule(schedule_selector(FightResultLayer::updateGainingExp));
}

void FightResultLayer::stopGoldCountUp() {
  g_bUpdateGold = false;
  unschedule(schedule_selector(FightResultLayer::updateGainingGold));
}

void FightResultLayer::showLevelUpPanel(bool leaveAfter) {
  // Remembered for good, so the buttons do not force a second panel through ShowLevelUpLayer().
  m_levelUpShown = true;
  // addExp() has already raised m_level when this is called, so the panel is given the level
  // before the rise.
  if (LevelUpLayer* panel = LevelUpLayer::create(m_level - 1, 1, true, leaveAfter, this)) {
    panel->setAnchorPoint(Point(0, 0));
    panel->setPosition(Point(0, 0));
    addChild(panel, kLevelUpTag, kLevelUpTag);
  }
}

// Adds to the display only; the record was settled in init(). With levelUp it climbs at most one
// level per call, so each level can get its own panel. An amount of 0 redraws the bar, or with
// levelUp carries out a rise that is already due.
bool FightResultLayer::addExp(int amount, bool levelUp) {
  m_expCounted += amount;
  m_exp += amount;
  bool up = false;
  const int need = expNeeded(m_level);
  if (levelUp && need > 0 && m_exp >= need) {
    m_exp -= need;
    ++m_level;
    up = true;
    if (m_levelLabel) m_levelLabel->setString(formatDictionaryText(kLevelText, {m_level}).c_str());
  }
  // Asked again because the level may just have changed. A need of 0 shows an empty bar and avoids
  // a division by zero.
  const int next = expNeeded(m_level);
  if (m_expBar) m_expBar->updatePercent(next > 0 ? static_cast<float>(m_exp) / next : 0.f);
  if (m_expText) m_expText->setString(formatText("%d/%d", {m_exp, next}).c_str());
  return up;
}

void FightResultLayer::updateGainingExp(float) {
  const int total = static_cast<int>(award().exp());
  const int need = expNeeded(m_level);
  if (need <= 0 || m_exp < need) {
    if (need > 0 && m_level < m_cap && m_expCounted < total) {
      const int step = countStep(total, 5, total - m_expCounted);
      // The step stops at the end of the bar: with 95 of 100 and a step of 8 only 5 are added. The
      // bar is drawn full, the next tick takes the level-up branch, and the other 3 are still
      // uncounted.
      addExp(std::min(step, need - m_exp), false);
    } else {
      // Reached when the award is used up, at the cap, or when the level has no need in the table.
      // Any of them ends the count and brings the gold row.
      stopExpCountUp();
      nextStep();
    }
    return;
  }
  addExp(0, true);
  // Only the tick stops here and g_bUpdateExp stays set, so ccTouchEnded() has to look for the
  // panel before it acts on a touch.
  unschedule(schedule_selector(FightResultLayer::updateGainingExp));
  showLevelUpPanel(false);
}

void FightResultLayer::callGold() {
  g_bUpdateGold = true;
  m_goldSoundOn = true;
  playSoundEffect(kGoldSound);
  schedule(schedule_selector(FightResultLayer::playGoldSound), kSoundRepeat);
  schedule(schedule_selector(FightResultLayer::updateGainingGold), kTick);
}

void FightResultLayer::updateGainingGold(float) {
  const int total = static_cast<int>(award().money());
  if (m_goldCounted < total) {
    // At least 30 per tick: if that minimum applies, a total of 50 is shown as 30 and then 50. The
    // tick after that finds nothing left and moves on, as the first tick does for an award of 0.
    const int step = countStep(total, 30, total - m_goldCounted);
    m_goldCounted += step;
    m_gold += step;
    if (m_goldLabel) m_goldLabel->setString(std::to_string(m_goldCounted).c_str());
    return;
  }
  stopGoldCountUp();
  nextStep();
}

// A touch is claimed only while a count runs; otherwise ccTouchEnded() is not meant to see it.
bool FightResultLayer::ccTouchBegan(engine::Touch*, engine::Event*) { return g_bUpdateExp || g_bUpdateGold; }

void FightResultLayer::ccTouchEnded(engine::Touch*, engine::Event*) {
  if (g_bUpdateExp) {
    if (getChildByTag(kLevelUpTag)) return;
    stopExpCountUp();
    const int need = expNeeded(m_level);
    const int rest = static_cast<int>(award().exp()) - m_expCounted;
    // With 40 of 100 on the bar and 30 left, the 30 are added and the gold row follows. With 80
    // left, 60 fill the bar and raise the level, and the remaining 20 wait until the count resumes
    // after the panel.
    if (m_level < m_cap && rest < need - m_exp) {
      addExp(rest, false);
      nextStep();
    } else {
      addExp(need - m_exp, true);
      showLevelUpPanel(false);
    }
    return;
  }
  if (g_bUpdateGold) {
    stopGoldCountUp();
    const int total = static_cast<int>(award().money());
    // Only the uncounted part is added, because the ticks have already put the rest into m_gold.
    m_gold += total - m_goldCounted;
    m_goldCounted = total;
    if (m_goldLabel) m_goldLabel->setString(std::to_string(total).c_str());
    nextStep();
  }
}

// Called when the player wants to leave. Returns true if a level-up panel is standing or has just
// been opened, and the caller must then stay; false means that the way is free.
bool FightResultLayer::ShowLevelUpLayer() {
  stopExpCountUp();
  stopGoldCountUp();
  if (getChildByTag(kLevelUpTag)) return true;
  const int need = expNeeded(m_level);
  // Asks whether the experience still to be counted is enough to finish the current level. If so,
  // just that one level is played here.
  if (m_level < m_cap && need > 0 && static_cast<int>(award().exp()) - m_expCounted >= need - m_exp) {
    // Overwrites the place in the sequence, so that a callback still on its way does not continue
    // with the next row behind the panel.
    m_step = kStepStopped;
    addExp(need - m_exp, true);
    showLevelUpPanel(true);
    return true;
  }
  return false;
}

void FightResultLayer::onMenuShowFriend(engine::Object*) {
  // Once a panel has been shown the check is skipped, so a press after it always goes on to the
  // friend result.
  if (!m_levelUpShown && ShowLevelUpLayer()) return;
  engine::Director::sharedDirector()->replaceScene(navigator().scene(ScreenId::FightResultFriend));
}

void FightResultLayer::onMenuGoMain(engine::Object*) {
  if (!m_levelUpShown && ShowLevelUpLayer()) return;
  // If the guide has a prelude to show, this press does not leave the screen.
  if (areaLinks().guide()->preludeShows()) return;
  leave();
}

void FightResultLayer::leave() {
  Global* global = Global::sharedGlobal();
  engine::Director* director = engine::Director::sharedDirector();
  // The order matters: the way back to a task wins over any activity type, and it clears that type
  // so it cannot steer a later return.
  if (global->m_nReturnToTask) {
    areaLinks().setActivityType(-1);
    director->replaceScene(navigator().scene(ScreenId::Task));
    return;
  }
  const int activity = areaLinks().activityType();
  if (activity == 9 || activity == 10) {
    director->replaceScene(navigator().scene(ScreenId::Hub));
    return;
  }
  if (activity == 11) {
    director->replaceScene(navigator().scene(ScreenId::QibaoTower));
    return;
  }
  global->resetNetMask(DataContract::MASK_ALL_PETS_INFO);
  global->GetCachedAllPetsInfo(0, [](const DataContract::PetListMsg&) {});
  MyServerProxy* proxy = global->m_pServerProxy.get();
  // Without a server connection the dungeon data cannot be asked for, so the map is opened
  // directly.
  if (!proxy) {
    director->replaceScene(navigator().scene(ScreenId::WorldMap));
    return;
  }
  // This callback touches only the item count and nothing of the layer, so it needs no guard for a
  // reply that arrives after the scene has changed.
  proxy->GetObjectCount(8201, [](const int32_t& count) { setItemCount(8201, count); }, {});
  proxy->GetDungeonInfo(1,
                        engine::ifInScene(this,
                                          [](FightResultLayer*, const DataContract::DungeonInfoMsg& reply) {
                                            engine::Director* d = engine::Director::sharedDirector();
                                            Global* g = Global::sharedGlobal();
                                            // Checked here: after an error the road still goes on, to the map.
                                            if (reply.error() != DataContract::ERR_OK) {
                                              if (g->showErrorHint) g->showErrorHint(reply.error());
                                              d->replaceScene(navigator().scene(ScreenId::WorldMap));
                                              return;
                                            }
                                            // The cache is filled before either scene is created,
                                            // so the reply is in place when the next screen is
                                            // built.
                                            dezi::dungeonInfoCache.info = reply;
                                            dezi::dungeonInfoCache.filled = true;
                                            GuideService* guide = areaLinks().guide();
                                            // A guide that is due takes the player to the hub
                                            // instead of the map, with the activity type cleared
                                            // and the guide ended first.
                                            if (guide->CheckAllGuide() > 0) {
                                              areaLinks().setActivityType(-1);
                                              guide->GuideEnd();
                                              d->replaceScene(navigator().scene(ScreenId::Hub));
                                              return;
                                            }
                                            d->replaceScene(navigator().scene(ScreenId::WorldMap));
                                          }),
                        {});
}

void FightResultLayer::onMenuShareWithFriend(engine::Object*) {
  shareApp::getShareAppInstance()->shareAppToPlatform(0, 0);
}
