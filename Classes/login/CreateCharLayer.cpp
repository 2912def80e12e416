/*
 * Builds the character-creation screen and carries the player's choice to the game server.
 * Entering the layer lays out the controls, preselects a figure and fills in a random name; from
 * then on the selected index decides the portrait, the race text, the sex of rolled names and the
 * type number sent. The create button checks the name locally before it sends the request. The
 * reply is handled by a free function that works on global state and starts loading the archives.
 * The layer learns of their arrival by polling the scene state each frame, and then enters the
 * main game.
 */
#include "CreateCharLayer.h"

#include <cstdlib>
#include <map>
#include <string>

#include "AccountForm.h"
#include "AreaLinks.h"
#include "BattleService.h"
#include "CGamePlay.h"
#include "ConfigTables.h"
#include "ConfigTexts.h"
#include "Global.h"
#include "HintBox.h"
#include "LoginScreens.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "ObjectRules.h"
#include "PetService.h"
#include "SceneState.h"
#include "StringUtil.h"
#include "VendorSdk.h"
#include "VisualHelpers.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/Log.h"
#include "base/Random.h"
#include "base/UserDefault.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "text/Label.h"
#include "views/EditBox.h"

// The order carries meaning: the parity of the index is the sex, index / 2 is the race, and the
// index also forms the type number sent to the server. Both path tables must therefore be
// reordered together, along with the code that does this arithmetic.
const char* const EFFIGY_IMAGE_PATH[6] = {
    "CreateCharLayer/y-nanren.png", "CreateCharLayer/y-nvren.png",   "CreateCharLayer/y-nanmo.png",
    "CreateCharLayer/y-nvmo.png",   "CreateCharLayer/y-nanxian.png", "CreateCharLayer/y-nvxian.png",
};
const char* const CHARACTER_IMAGE_PATH[6] = {
    "CreateCharLayer/nanren.png", "CreateCharLayer/nvren.png",   "CreateCharLayer/nanmo.png",
    "CreateCharLayer/nvmo.png",   "CreateCharLayer/nanxian.png", "CreateCharLayer/nvxian.png",
};

namespace {

// Must match the length of both path tables, and must stay even: the first pick turns an even draw
// into the next odd index, which would run past the end with an odd count.
constexpr int kFigureCount = 6;
constexpr int kSceneTag = 2;
// Configuration keys.
constexpr int kBackOffsetKey = 1002;      // "x;y" from the top-left corner
constexpr int kNameLengthKey = 3000;      // the longest name, multi-byte characters counting twice
constexpr int kFightSpeedRuleKey = 4035;  // 0: the hero id's parity picks the first fight speed
constexpr int kFormationKey = 5021;
// Dictionary texts.
constexpr int kChooseFigureText = 2074;
constexpr int kNamePlaceholderText = 1009;
constexpr int kNameEmptyText = 1008;
constexpr int kNameTooLongText = 6038;
constexpr int kNameForbiddenText = 6150;

// Any count row other than 0 and 1 reads the female second name, so callers pass only 0, 1 or 2.
const char* rowField(const tables::RandomNameRecord& row, int countRow) {
  switch (countRow) {
    case 0: return row.FirstName.c_str();
    case 1: return row.ManSecondName.c_str();
    default: return row.WomanSecondName.c_str();
  }
}

void setSceneState(int state) {
  Global::sharedGlobal()->m_pSceneState->setSceneState(engine::Director::sharedDirector()->getRunningScene(), state);
}

void showErrorText(int code) { HintBox::show(errorString(code, true), false, false); }

// Gives 0 for a missing configuration source as well as for text that is no number. For the fight
// speed rule, 0 selects the parity rule; for the name length, it makes every non-empty name too
// long.
int configInt(int key) {
  Global* g = Global::sharedGlobal();
  return g->configuration ? std::atoi(g->configuration(key).c_str()) : 0;
}

// The analytics account of a created hero.
void reportCreatedHero(const DataContract::CreatureBaseInfo& hero) {
  Global* g = Global::sharedGlobal();
  TDCCAccount* account = TDCCAccount::setAccount(std::to_string(hero.id()).c_str());
  account->setAccountType(TDCCAccount::kAccountRegistered);
  account->setLevel(static_cast<int>(hero.level()));
  account->setAccountName(hero.name().c_str());
  account->setGameServer(engine::UserDefault::sharedUserDefault()->getStringForKey("LastLoginServerName").c_str());
  g->m_pAccount = account;
  // The gender and the creation event are reported for a level 1 hero only; a hero of another
  // level still gets its account data set above.
  if (hero.level() != 1) return;
  account->setGender(hero.avatarid() % 2 ? TDCCAccount::kGenderFemale : TDCCAccount::kGenderMale);
  std::map<std::string, std::string> parameters{{"race", std::to_string(hero.avatarid())}};
  TDCCTalkingDataGA::onEvent("char-created", &parameters);
}

void onCharacterCreated(const DataContract::UserInfoMsg& reply) {
  Global* g = Global::sharedGlobal();
  // A refusal is also a funnel step of its own, so not checkedReply.
  if (reply.error() != DataContract::ERR_OK) {
    g->statBehavior(620);
    showErrorText(reply.error());
    return;
  }
  g->statBehavior(630);
  CGamePlay::getInstance()->initUseInfo(reply.info());
  g->loadArchive();

  const DataContract::CreatureBaseInfo& hero = reply.info().heroinfo();
  // Under rule 0 an even hero id such as 1002 starts with speed 2 and an odd one such as 1001 with
  // speed 1. With any other rule value the speed is 1.
  int speed = 1;
  if (configInt(kFightSpeedRuleKey) == 0) speed = hero.id() % 2 == 0 ? 2 : 1;
  const std::string speedKey = g->GetFightSpeedStr();
  if (!speedKey.empty()) engine::UserDefault::sharedUserDefault()->setIntegerForKey(speedKey.c_str(), speed);

  // The formation is fetched only with the guide off. The request is independent of the archive
  // loading started above, and its failure does not hold up entering the game.
  if (areaLinks().guide()->isGuideOff() && g->m_pServerProxy) {
    g->m_pServerProxy->GetFormation(static_cast<uint32_t>(-1),
                                    [](const DataContract::FormationMsg& formation) {
                                      // Silent: the formation is saved only when there is one.
                                      if (formation.error() != DataContract::ERR_OK) return;
                                      // Stored first, because the save call below is given only
                                      // the configuration key and not the formation itself.
                                      petService().formation() = formation.formation();
                                      areaLinks().saveFormation(kFormationKey, nullptr);
                                    },
                                    {});
  }
  reportCreatedHero(hero);
}

}  // namespace

std::string randomNamePart(const tables::RandomName* table, int countRow, long draw) {
  if (!table) return std::string();
  auto counts = table->records.find(countRow);
  if (counts == table->records.end() || !counts->second) return std::string();
  // Rows 0 to 2 do double duty: their Note holds how many names a column has, while their name
  // fields are ordinary entries that can be drawn.
  const int count = std::atoi(counts->second->Note.c_str());
  if (count <= 0) return std::string();
  // With a count of 5, a draw of 7 gives id 2. Ids run from 0 to count - 1, so a table that starts
  // at 1 or has gaps yields empty parts now and then.
  const long id = (draw < 0 ? -draw : draw) % count;
  auto row = table->records.find(static_cast<int>(id));
  if (row == table->records.end() || !row->second) return std::string();
  return rowField(*row->second, countRow);
}

std::string randomCharacterName(const tables::RandomName* table, bool female) {
  // Each part takes its own draw, in separate statements so that the first name always uses the
  // earlier one. An empty part just shortens the name, and without a table the whole name is
  // empty.
  std::string name = randomNamePart(table, 0, engine::random48());
  name += randomNamePart(table, female ? 2 : 1, engine::random48());
  return name;
}

// ------------------------------------------------------------------ scene

engine::Scene* CreateCharLayer::scene() {
  engine::Scene* running = clearScreenSlot(1003, true);
  if (CreateCharLayer* layer = running ? create() : nullptr) running->addChild(layer, 1, kSceneTag);
  return running;
}

CreateCharLayer* CreateCharLayer::create() {
  auto* layer = new CreateCharLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  // Ownership passes to the autorelease pool, so the caller has to add the layer to a parent
  // before the pool is drained. A layer whose init failed was never handed over and is deleted
  // directly.
  layer->autorelease();
  return layer;
}

bool CreateCharLayer::init() {
  if (!engine::Layer::init()) return false;
  scheduleUpdate();
  // Clears whatever state an earlier screen left behind; a leftover archive state would make the
  // first update enter the game without a created character.
  setSceneState(SceneState::kIdle);
  return true;
}

void CreateCharLayer::onEnter() {
  engine::Layer::onEnter();
  // onEnter runs again whenever the layer is put back on stage; without the flag a second set of
  // controls would be added.
  if (m_bBuilt) return;
  m_bBuilt = true;
  build();
  Global::sharedGlobal()->statBehavior(600);
  // Needed although build() already selects a figure: at that moment the name box does not exist
  // yet, so the selection could not roll a name.
  rollName();
}

void CreateCharLayer::update(float) {
  Global* g = Global::sharedGlobal();
  if (g->m_pSceneState->getCurSceneState() != SceneState::kArchiveReceived) return;
  g->statBehavior(640);
  // Leaving the archive state at once keeps the next frame's update from entering the game a
  // second time.
  setSceneState(SceneState::kInGame);
  g->enterGameMain();
  g->startCountAp();
}

std::string CreateCharLayer::dictionary(int id) const {
  Global* g = Global::sharedGlobal();
  return g->dictionary ? g->dictionary(id) : std::string();
}

void CreateCharLayer::build() {
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  const float W = win.width, H = win.height;

  // Description panel and its label.
  engine::Scale9Sprite* panel = engine::Scale9Sprite::create("CreateCharLayer/DescBG.png");
  const float panelHeight = panel ? panel->getContentSize().height : 0;
  if (panel) {
    // The right 400 units are kept for the figure buttons. At W = 960 the panel is 510 wide and
    // centred at 280, so it spans 25 to 535, a gap of 25 on both sides.
    panel->setContentSize(engine::Size(W - 450, panelHeight));
    panel->setAnchorPoint(engine::Point(0.5f, 0));
    panel->setPosition(engine::Point((W - 400) / 2, kGlobalMargin.y));
    addChild(panel, 1, kDescPanelTag);
    const engine::Size text(W - 450 - 2 * kGlobalMargin.x, panelHeight - 2 * kGlobalMargin.y);
    m_pDescLabel = engine::LabelTTF::create(dictionary(kChooseFigureText).c_str(), getDefaultFont(), 30, text,
                                            engine::kTextAlignmentLeft);
    m_pDescLabel->setAnchorPoint(engine::Point(0, 1));
    m_pDescLabel->setPosition(engine::Point(kGlobalMargin.x, panelHeight - kGlobalMargin.y));
    panel->addChild(m_pDescLabel);
  }

  // Back to the enter-game screen.
  engine::ControlButton* back =
      engine::ControlButton::create(engine::Scale9Sprite::create("login_layer/back_btn1.png"));
  if (back) {
    back->setBackgroundSpriteForState(engine::Scale9Sprite::create("login_layer/back_btn2.png"),
                                      engine::kControlStateHighlighted);
    back->setPreferredSize(engine::Size(170, 56));
    const engine::Point offset = parsePosition(
        Global::sharedGlobal()->configuration ? Global::sharedGlobal()->configuration(kBackOffsetKey).c_str() : "");
    // The configured y counts downwards while the engine's counts upwards: an offset of 30 at H =
    // 640 becomes y = 610.
    back->setPosition(engine::Point(offset.x, H - offset.y));
    back->addTargetWithActionForControlEvents(this, cccontrol_selector(CreateCharLayer::onMenuBack),
                                              engine::kControlEventTouchUpInside);
    addChild(back, 2, kBackButtonTag);
  }

  // The six figures, the create button and the dice share one menu.
  engine::Menu* menu = engine::Menu::create();
  // At the origin, so that item positions can be given in the layer's own coordinates.
  menu->setPosition(engine::Point(0, 0));
  addChild(menu, 4, kFigureMenuTag);
  for (int i = 0; i < kFigureCount; ++i) {
    engine::MenuItemImage* item = accountform::makeItem(
        "CreateCharLayer/CharFrame1.png", "CreateCharLayer/CharFrame2.png", this, &CreateCharLayer::callBackSelChar);
    if (!item) continue;
    // Males stand in the left column and females in the right, one race per row. At 960 by 640 the
    // columns are at x = 650 and 810 and the rows at y = 549.5, 398.5 and 247.5. Extra height
    // lowers the first row by a fifth of it and widens the row spacing by a tenth.
    const float x = W - 310 + (i % 2) * 160;
    const float y = H - 70.5f - ((H - 640) * 0.2f + 20) - (i / 2) * ((H - 640) * 0.1f + 151);
    item->setPosition(engine::Point(x, y));
    if (engine::Sprite* portrait = engine::Sprite::create(EFFIGY_IMAGE_PATH[i])) {
      const engine::Size size = item->getContentSize();
      portrait->setPosition(engine::Point(size.width / 2, size.height / 2));
      item->addChild(portrait);
    }
    menu->addChild(item, 0, kFirstFigureTag + i);
  }

  // The first figure is one of the female ones, each with the same chance.
  const long r = engine::random48() % kFigureCount;
  // Draws 0, 2 and 4 become 1, 3 and 5 while odd draws stay, so each female index is hit by two of
  // the six values.
  const int first = r % 2 == 0 ? static_cast<int>(r) + 1 : static_cast<int>(r);
  engine::Node* firstItem = menu->getChildByTag(kFirstFigureTag + first);
  if (!firstItem) firstItem = menu->getChildByTag(kFirstFigureTag);
  if (firstItem) callBackSelChar(firstItem);

  engine::MenuItemImage* create =
      accountform::makeItem("CreateCharLayer/BtnCreateChar1.png", "CreateCharLayer/BtnCreateChar2.png", this,
                            &CreateCharLayer::callBackCreateChar);
  // Starting values for the case that the button image is missing, so the name box still gets a
  // sensible place. With a button they become its top edge and its horizontal centre.
  float createTop = (H - 640) * 0.2f + 34;
  float createCentreX = W - 117;
  if (create) {
    create->setAnchorPoint(engine::Point(1, 0));
    create->setPosition(engine::Point(W - 117, (H - 640) * 0.2f + 34));
    menu->addChild(create, 0, kCreateButtonTag);
    createTop += create->getContentSize().height;
    createCentreX -= create->getContentSize().width / 2;
  }

  // The name box over the create button, the dice right of it.
  m_pNameBox =
      engine::EditBox::create(engine::Size(255, 43), engine::Scale9Sprite::create("CreateCharLayer/EditBG.png"));
  if (m_pNameBox) {
    m_pNameBox->setFont(getDefaultFont(), 26);
    m_pNameBox->setInputMode(engine::kEditBoxInputModeAny);
    m_pNameBox->setPlaceholderFont(getDefaultFont(), 24);
    m_pNameBox->setPlaceholderFontColor(engine::Color3B(128, 128, 128));
    m_pNameBox->setPlaceHolder(dictionary(kNamePlaceholderText).c_str());
    m_pNameBox->setAnchorPoint(engine::Point(0.5f, 0));
    m_pNameBox->setPosition(engine::Point(createCentreX, createTop + (H - 640) * 0.1f + 12));
    addChild(m_pNameBox, 4, kNameBoxTag);
    if (engine::MenuItemImage* dice = accountform::makeItem("CommonRes/dice.png", "CommonRes/dice.png", this,
                                                            &CreateCharLayer::callBackRandomName)) {
      dice->setAnchorPoint(engine::Point(0, 0.5f));
      // 255 and 43 repeat the size of the name box: the dice starts 5 units right of its edge,
      // centred on its height. Change them together.
      dice->setPosition(engine::Point(createCentreX + 255 / 2.0f + 5, createTop + (H - 640) * 0.1f + 12 + 43 / 2.0f));
      menu->addChild(dice, 0, kDiceButtonTag);
    }
  }
}

// -------------------------------------------------------------- choosing

void CreateCharLayer::callBackSelChar(engine::Object* sender) {
  auto* button = dynamic_cast<engine::MenuItem*>(sender);
  if (!button) return;
  const int index = button->getTag() - kFirstFigureTag;
  // Rejects the other tags of the shared menu, such as 10 for the create button, which would index
  // past the path tables.
  if (index < 0 || index >= kFigureCount) return;
  if (index == m_nSelIndex) {
    button->selected();
    return;
  }
  // A change of sex rolls a name of the new figure's sex, so the index is
  // taken first.
  const bool sexChanged = m_nSelIndex < 0 || index % 2 != m_nSelIndex % 2;
  m_nSelIndex = index;
  if (m_pNameBox && sexChanged) rollName();
  if (m_pSelButton) m_pSelButton->unselected();
  button->selected();
  m_pSelButton = button;

  if (m_pLargeFigure) {
    // A quick second choice can arrive while the figure is still sliding. The old sequence is
    // dropped, and the new one ends at the stored home position, not at wherever the figure was
    // interrupted.
    m_pLargeFigure->stopAllActions();
    const float y = m_largeHome.y;
    // The steps reach the layer weakly: the figure's action must not keep
    // its own parent alive.
    const engine::NodeHandle<CreateCharLayer> self(this);
    auto step = [self](void (CreateCharLayer::*fn)()) {
      return engine::CallFunc::create([self, fn] {
        if (CreateCharLayer* layer = self.alive()) (layer->*fn)();
      });
    };
    // The text is hidden as the figure starts to slide out, the picture is swapped as it starts
    // back, and the text returns after 0.4 seconds in all. The steps read the selected index when
    // they run, so it must already be set.
    m_pLargeFigure->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.2f, engine::Point(-m_pLargeFigure->getContentSize().width, y)),
                              step(&CreateCharLayer::SelCharInfoHide), nullptr),
        engine::Spawn::create(engine::MoveTo::create(0.2f, m_largeHome), step(&CreateCharLayer::SelImagCallFunc),
                              nullptr),
        step(&CreateCharLayer::SelCharInfoShow), nullptr));
    return;
  }
  // The first choice has no figure to slide out, so picture and text are set at once.
  SelImagCallFunc();
  SetSelCharInfo(index);
}

void CreateCharLayer::SetSelCharInfo(int index) {
  if (!m_pDescLabel) return;
  const int text = index < 2 ? 2075 : index < 4 ? 2076 : 2077;
  m_pDescLabel->setString(dictionary(text).c_str());
}

void CreateCharLayer::SelCharCallFunc(bool show) {
  if (!m_pDescLabel) return;
  if (show && m_nSelIndex >= 0) {
    SetSelCharInfo(m_nSelIndex);
    m_pDescLabel->setVisible(true);
    return;
  }
  m_pDescLabel->setVisible(false);
}

void CreateCharLayer::SelImagCallFunc() {
  if (m_nSelIndex < 0) return;
  const char* path = CHARACTER_IMAGE_PATH[m_nSelIndex];
  if (m_pLargeFigure) {
    if (engine::Texture2D* texture = engine::TextureCache::sharedTextureCache()->addImage(path)) {
      m_pLargeFigure->setTexture(texture);
      // The sprite keeps its old rectangle when only the texture changes, so a picture of another
      // size would be cropped or overrun.
      m_pLargeFigure->setTextureRect(
          engine::Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height));
    }
    return;
  }
  m_pLargeFigure = engine::Sprite::create(path);
  if (!m_pLargeFigure) return;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  const float height = m_pLargeFigure->getContentSize().height;
  // Scales the picture to the full window height: one 320 high in a 640 window gets a factor of 2.
  if (height > 0) m_pLargeFigure->setScale(win.height / height);
  m_pLargeFigure->setAnchorPoint(engine::Point(0.5f, 0));
  m_pLargeFigure->setPosition(engine::Point((win.width - 400) / 2, kGlobalMargin.y));
  addChild(m_pLargeFigure, 0, kLargeFigureTag);
  m_largeHome = m_pLargeFigure->getPosition();
}

void CreateCharLayer::rollName() {
  if (!m_pNameBox) return;
  // With nothing selected the index is -1, whose remainder is -1 and not 1, so a male name is
  // rolled.
  m_pNameBox->setText(randomCharacterName(Global::sharedGlobal()->m_pRandomName.get(), m_nSelIndex % 2 == 1).c_str());
}

void CreateCharLayer::callBackRandomName(engine::Object*) { rollName(); }

// -------------------------------------------------------------- creating

void CreateCharLayer::callBackCreateChar(engine::Object*) {
  if (m_nSelIndex < 0 || !m_pNameBox) return;
  const std::string name = m_pNameBox->getText();
  if (name.empty()) {
    HintBox::show(dictionary(kNameEmptyText), false, false);
    return;
  }
  int multiByte = 0;
  // Multi-byte characters are added a second time: six Chinese characters count as 12, seven as
  // 14, and twelve ASCII letters as 12.
  const int length = calculateUtf8StringLength(name.c_str(), &multiByte) + multiByte;
  if (length > configInt(kNameLengthKey)) {
    HintBox::show(dictionary(kNameTooLongText), false, false);
    return;
  }
  std::string filtered;
  // A hit refuses the name outright; the filtered text is not used in its place.
  if (strFilter(name.c_str(), filtered, 2)) {
    HintBox::show(dictionary(kNameForbiddenText), false, false);
    return;
  }
  Global* g = Global::sharedGlobal();
  g->statBehavior(610);
  // Set only after all name checks have passed, so a rejected name leaves the state alone, and
  // before the request, so it cannot overwrite a state that follows from the reply.
  setSceneState(SceneState::kCreateCharRequested);
  battleService().releaseHeroFigure();
  if (!g->m_pServerProxy) {
    engine::logMessage("CreateNewCharacter: no game server connection");
    return;
  }
  // Figure 0 is sent as type 1 and figure 4 as 4001.
  g->m_pServerProxy->CreateNewCharacter(m_nSelIndex * 1000 + 1, name, onCharacterCreated, {});
}

void CreateCharLayer::onMenuBack(engine::Object*, engine::ControlEvent) { navigator().scene(ScreenId::LoginOK); }
