#include "LoginOKLayer.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "AndroidInterface.h"
#include "AreaLinks.h"
#include "ChooseServerLayer.h"
#include "Common.pb.h"
#include "ConfigTexts.h"
#include "CVersion.h"
#include "Dialog.h"
#include "DictionaryText.h"
#include "Global.h"
#include "HintBox.h"
#include "LoginScreens.h"
#include "MyDirectoryProxy.h"
#include "ResourceManager.h"
#include "SceneState.h"
#include "ScreenCalls.h"
#include "Session.h"
#include "Sound.h"
#include "StringUtil.h"
#include "actions/ActionComposite.h"
#include "actions/ActionIntervals.h"
#include "base/Log.h"
#include "base/Random.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

#ifdef GAME_DEVELOPER_TAPS
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "base/FileUtils.h"
#endif

namespace {

constexpr int kMaintainState = 3;   // SS_MAINTAIN
constexpr int kRecommendState = 5;  // SS_RECOMMEND
constexpr int kWaiting = 4;
#ifdef GAME_DEVELOPER_TAPS
constexpr int kAskServerList = 7;
#endif

Global& game() { return *Global::sharedGlobal(); }

void setSceneState(int state) {
  game().m_pSceneState->setSceneState(engine::Director::sharedDirector()->getRunningScene(), state);
}

engine::Point configPoint(int id) {
  const std::string text = game().configuration ? game().configuration(id) : std::string();
  return parsePosition(text.c_str());
}

// Binds `item` to a handler of `target` without retaining the target: the
// target is the screen that holds the item, and an item holding its screen
// would keep both alive for ever. A target that is gone is not called.
void bindToScreen(engine::MenuItem* item, engine::Object* target, engine::SEL_MenuHandler selector) {
  if (!item || !selector) return;
  auto* node = dynamic_cast<engine::Node*>(target);
  if (!node) return item->setTarget(target, selector);
  engine::NodeHandle<engine::Node> screen(node);
  item->setCallback([screen, selector](engine::Object* sender) {
    if (engine::Node* n = screen.alive()) (n->*selector)(sender);
  });
}

}  // namespace

// ------------------------------------------------------------ server list

void applyServerList(const ServerList& reply) {
  Global& g = game();
  g.m_serverList.Clear();
  for (const ServerList::ServerInfo& entry : reply.servers()) {
    if (entry.name() == "Resource")
      ResourceManager::instance().m_strResServerUrl = entry.address();
    else if (entry.name() == "Announcement")
      g.m_strAnnounceUrl = entry.address();
    else
      *g.m_serverList.add_servers() = entry;
  }
  g.m_strServerAddr.clear();
  if (!g.m_strServerName.empty()) {
    for (const ServerList::ServerInfo& entry : g.m_serverList.servers()) {
      if (entry.name() != g.m_strServerName) continue;
      g.setServerNameAddr(entry.name(), entry.address(), entry.serverid());
      return;
    }
    return;
  }
  if (g.m_serverList.servers_size() == 0) return;
  std::vector<int> recommended;
  for (int i = 0; i < g.m_serverList.servers_size(); ++i)
    if (g.m_serverList.servers(i).state() == kRecommendState) recommended.push_back(i);
  const int chosen =
      recommended.empty() ? 0 : recommended[static_cast<size_t>(engine::random48()) % recommended.size()];
  const ServerList::ServerInfo& entry = g.m_serverList.servers(chosen);
  g.setServerNameAddr(entry.name(), entry.address(), entry.serverid());
}

// --------------------------------------------------------- the pulsing item

CCLogInMenuItem* CCLogInMenuItem::create(const char* normal, const char* selected, engine::Object* target,
                                         engine::SEL_MenuHandler selector) {
  engine::Sprite* normalSprite = engine::Sprite::create(normal);
  if (!normalSprite) return nullptr;
  engine::Sprite* selectedSprite = selected ? engine::Sprite::create(selected) : nullptr;
  CCLogInMenuItem* item = engine::createAutoreleasedWith<CCLogInMenuItem>([&](CCLogInMenuItem* made) {
    return made->initWithNormalSprite(normalSprite, selectedSprite, nullptr, nullptr, nullptr);
  });
  bindToScreen(item, target, selector);
  return item;
}

void CCLogInMenuItem::pulse() {
  stopActionByTag(kPulseTag);
  engine::Action* action = engine::RepeatForever::create(
      engine::Sequence::create(engine::ScaleTo::create(0.5f, 1.1f), engine::ScaleTo::create(0.5f, 1.0f), nullptr));
  action->setTag(kPulseTag);
  runAction(action);
}

void CCLogInMenuItem::selected() {
  engine::MenuItemSprite::selected();
  stopAllActions();
}

void CCLogInMenuItem::unselected() {
  engine::MenuItemSprite::unselected();
  pulse();
}

// ---------------------------------------------------------- the screen

int LoginOKLayer::s_nMaintainUnlock = LoginOKLayer::kUnlockStart;
int LoginOKLayer::s_nTapC = 0;

bool LoginOKLayer::hasDeveloperTaps() {
#ifdef GAME_DEVELOPER_TAPS
  return true;
#else
  return false;
#endif
}

LoginOKLayer::LoginOKLayer() {
  if (s_nMaintainUnlock > 0) s_nMaintainUnlock = kUnlockStart;
  s_nTapC = 0;
}

LoginOKLayer* LoginOKLayer::create() { return engine::createAutoreleased<LoginOKLayer>(); }

engine::Scene* LoginOKLayer::scene() {
  Global& g = game();
  g.m_nScreenId = kScreenId;
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  if (!scene) return nullptr;
  scene->removeChildByTag(2);
  if (!scene->getChildByTag(CLogoLayer::kSceneTag)) scene->addChild(CLogoLayer::create(), 0, CLogoLayer::kSceneTag);
  if (LoginOKLayer* layer = create()) scene->addChild(layer, 1, 2);
  return scene;
}

bool LoginOKLayer::init() {
  Global& g = game();
  g.ResetAccount();
  if (!LoginBaseLayer::init()) return false;
  setKeypadEnabled(true);
  setSceneState(SceneState::kIdle);
  const engine::Size win = getContentSize();
  const float winHeight = engine::Director::sharedDirector()->getWinSize().height;

  std::vector<engine::MenuItem*> items;
  auto* enter = CCLogInMenuItem::create("login_layer/enterGameBtn.png", "login_layer/enterGameBtn_sel.png", this,
                                        menu_selector(LoginOKLayer::onMenuEnterGame));
  if (!enter) return false;
  enter->setSoundNumber(kEnterSound);
  enter->setPosition(engine::Point(win.width / 2, win.height / 2 - winHeight / 6));
  enter->pulse();
  enter->setTag(kEnterButtonTag);
  m_pEnterBtn = enter;
  items.push_back(enter);

#ifdef GAME_DEVELOPER_TAPS
  const struct {
    engine::Size size;
    engine::Point anchor;
    engine::Point position;
    engine::SEL_MenuHandler handler;
  } areas[] = {
      {{150, 200}, {0, 0}, {0, 0}, menu_selector(LoginOKLayer::onBackupGameVer)},
      {{150, 200}, {1, 0}, {win.width, 0}, menu_selector(LoginOKLayer::onRestore)},
      {{300, 150}, {0.5f, 1}, {win.width / 2, win.height}, menu_selector(LoginOKLayer::onMaintainingServerLock)},
  };
  for (int i = 0; i < 3; ++i) {
    engine::Scale9Sprite* picture = engine::Scale9Sprite::create("CommonRes/bg02.png");
    if (!picture) continue;
    picture->setPreferredSize(areas[i].size);
    picture->setOpacity(0);
    engine::MenuItemSprite* area = engine::MenuItemSprite::create(picture, nullptr);
    bindToScreen(area, this, areas[i].handler);
    area->setAnchorPoint(areas[i].anchor);
    area->setPosition(areas[i].position);
    m_pTapAreas[i] = area;
    items.push_back(area);
  }
#endif
  m_pMenu = engine::Menu::createWithItems(items);
  m_pMenu->setPosition(engine::Point(0, 0));
  addChild(m_pMenu, 0, kMenuTag);

  // The change-account button and the account label, hidden.
  if (engine::Scale9Sprite* background = engine::Scale9Sprite::create("login_layer/serverBtnBg.png")) {
    auto* title =
        engine::LabelTTF::create(dictionaryText(kChangeAccountText).c_str(), getDefaultFont(), kServerTitleSize);
    m_pChangeAccountBtn = engine::ControlButton::create(title, background);
    if (engine::Scale9Sprite* highlighted = engine::Scale9Sprite::create("login_layer/serverBtnBg_sel.png"))
      m_pChangeAccountBtn->setBackgroundSpriteForState(highlighted, engine::kControlStateHighlighted);
    m_pChangeAccountBtn->setPreferredSize(engine::Size(kServerButtonWidth, kServerButtonHeight));
    const engine::Point offset = configPoint(1002);
    m_pChangeAccountBtn->setAnchorPoint(engine::Point(0.5f, 0.5f));
    m_pChangeAccountBtn->setPosition(engine::Point(offset.x, win.height - offset.y));
    m_pChangeAccountBtn->addTargetWithActionForControlEvents(
        this, cccontrol_selector(LoginOKLayer::onMenuChangeAccount), engine::kControlEventTouchUpInside);
    m_pChangeAccountBtn->setVisible(false);
    addChild(m_pChangeAccountBtn);
  }
  m_strAccount = g.m_nLoginStyle == 1 ? g.m_strUserName : dictionaryText(kDeviceAccountText);
  m_pAccountLabel = engine::LabelTTF::create(m_strAccount.c_str(), getDefaultFont(), 22);
  m_pAccountLabel->setAnchorPoint(engine::Point(0.5f, 1));
  if (m_pChangeAccountBtn) {
    const engine::Rect box = m_pChangeAccountBtn->boundingBox();
    const engine::Point offset = configPoint(1003);
    m_pAccountLabel->setPosition(engine::Point(box.getMidX() + offset.x, box.getMinY() + offset.y));
  }
  m_pAccountLabel->setVisible(false);
  addChild(m_pAccountLabel);

#ifdef GAME_DEVELOPER_TAPS
  m_pClearAccount = engine::MenuItemFont::create("Clear Account");
  bindToScreen(m_pClearAccount, this, menu_selector(LoginOKLayer::clearLocalAccount));
  if (m_pClearAccount) {
    const engine::Rect server = getServerButton()->boundingBox();
    m_pClearAccount->setAnchorPoint(engine::Point(0.5f, 0));
    m_pClearAccount->setPosition(engine::Point(server.getMidX(), server.getMaxY() + 4));
    m_pClearAccount->setVisible(false);
    engine::Menu* own = engine::Menu::createWithItem(m_pClearAccount);
    own->setPosition(engine::Point(0, 0));
    addChild(own);
  }
#endif
  return true;
}

void LoginOKLayer::updateAccountText() {
  Global& g = game();
  const std::string text = g.m_nLoginStyle == 1 ? g.m_strUserName : dictionaryText(kDeviceAccountText);
  if (text == m_strAccount) return;
  m_strAccount = text;
  if (m_pAccountLabel) m_pAccountLabel->setString(text.c_str());
}

void LoginOKLayer::onEnter() {
  LoginBaseLayer::onEnter();
  setSceneState(SceneState::kIdle);
  updateAccountText();
  Global& g = game();
  for (const ServerList::ServerInfo& entry : g.m_serverList.servers())
    if (entry.name() == g.m_strServerName) return;
  ChooseServerLayer::showServerList(this);
}

void LoginOKLayer::onMenuEnterGame(engine::Object*) {
  installSoundFunctions();
  Global& g = game();
  if (g.m_strServerAddr.empty() || !isServerAddress(g.m_strServerAddr)) {
    // Nothing to connect to (or an address the network layer would refuse).
    ChooseServerLayer::showServerList(this);
    return;
  }
  for (const ServerList::ServerInfo& entry : g.m_serverList.servers()) {
    if (entry.name() != g.m_strServerName) continue;
    if (entry.state() == kMaintainState && s_nMaintainUnlock > 0) {
      HintBox::show(kMaintenanceText, HintBox::kTextRed, false, false);
      setSceneState(kWaiting);
      if (g.m_pDirectoryProxy) {
        engine::NodeHandle<LoginOKLayer> self(this);
        g.m_pDirectoryProxy->GetServerList(CVersion::GetSingletonPtr()->m_Version,
                                           [self](const ServerList& reply) {
                                             applyServerList(reply);
                                             if (LoginOKLayer* layer = self.get()) layer->refreshServerBtn();
                                           },
                                           {});
      }
      return;
    }
    break;
  }
  startLogin(schedule_selector(LoginBaseLayer::updateLoginBySorviAccount));
}

void LoginOKLayer::onMenuChangeAccount(engine::Object*, engine::ControlEvent) { LoginLayer::scene(); }

void LoginOKLayer::keyBackClicked() {
  Dialog* dialog = Dialog::createWithParams(Dialog::DT_QUESTION, dictionaryText(kQuitQuestionText).c_str(), this,
                                            menu_selector(LoginOKLayer::onConfirmQuit), engine::Size(0, 0), nullptr,
                                            Dialog::kDefaultPriority);
  if (dialog) addChild(dialog, kQuitDialogZOrder);
}

void LoginOKLayer::onConfirmQuit(engine::Object*) {
  SorviHelper::getInstance()->destroy();
  engine::Director::sharedDirector()->end();
}

void LoginOKLayer::toggleUi(bool visible) {
  for (engine::Node* child : getChildren()) child->setVisible(visible);
}

// ------------------------------------------------------ developer taps

#ifdef GAME_DEVELOPER_TAPS

namespace {

const char* const kTempFolder = "tempData";
const char* const BACKUP_GANEVER_FILE = "game_ver_backup.ver";
const char* const BACKUP_GAME_TMP_VER_FILE = "game_tmp_ver_backup.ver";

void hint(const char* text) { HintBox::show(text, false, false); }

// A file's bytes through the search paths; false when it cannot be read.
bool readPackaged(const std::string& name, std::string& bytes) {
  engine::FileUtils* files = engine::FileUtils::sharedFileUtils();
  const std::string path = files->fullPathForFilename(name);
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  bytes = text.str();
  return true;
}

std::string tempFolder() { return engine::FileUtils::sharedFileUtils()->getWritablePath() + kTempFolder + "/"; }

bool writeTemp(const std::string& name, const std::string& bytes) {
  // The folder is the updater's, made with its mode (the user's only); the
  // process's umask, which every thread's new files follow, is left alone.
  ResourceManager::CreateDirectory(tempFolder());
  std::ofstream out(tempFolder() + name, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << bytes;
  return static_cast<bool>(out.flush());
}

std::vector<std::string> dotFields(const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t dot = text.find('.', start);
    fields.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return fields;
}

std::string joinDots(const std::vector<std::string>& fields) {
  std::string text;
  for (size_t i = 0; i < fields.size(); ++i) text += (i ? "." : "") + fields[i];
  return text;
}

// The backup of one version file: the copy, then the file marked "test".
// `missingHint` null: a missing file is passed over in silence.
void backupVersionFile(const std::string& file, const char* backup, const char* missingHint) {
  std::string bytes;
  if (!readPackaged(file, bytes)) {
    if (missingHint) hint(missingHint);
    return;
  }
  std::vector<std::string> fields = dotFields(bytes);
  if (fields.size() != 8) return hint((file + " split by DOT not equal 8.").c_str());
  if (fields[4] == "test") return hint((file + " already backed up. Nothing to do.").c_str());
  if (!writeTemp(backup, bytes)) return hint((std::string("Open ") + backup + " file failed.").c_str());
  fields[4] = "test";
  if (!writeTemp(file, joinDots(fields))) hint(("Open or create " + file + " file failed.").c_str());
}

}  // namespace

void LoginOKLayer::doBackupGameVer() {
  backupVersionFile("game.ver", BACKUP_GANEVER_FILE, "Please check game.ver exist.");
}

void LoginOKLayer::doBackupGameTemVer() { backupVersionFile("game_tem.ver", BACKUP_GAME_TMP_VER_FILE, nullptr); }

void LoginOKLayer::doRestoreGameVer() {
  std::string bytes;
  if (!readPackaged("game.ver", bytes)) return hint("Please check game.ver exist.");
  const std::vector<std::string> fields = dotFields(bytes);
  if (fields.size() != 8) return hint("game.ver split by DOT not equal 8.");
  if (fields[4] != "test") return hint("game.ver already restored. Nothing to do.");
  std::ifstream in(tempFolder() + BACKUP_GANEVER_FILE, std::ios::binary);
  if (!in) return hint("Please check game_ver_backup.ver exist.");
  std::stringstream text;
  text << in.rdbuf();
  if (!writeTemp("game.ver", text.str())) hint("Open or create game.ver file failed.");
}

void LoginOKLayer::doRestoreGameTemVer() {
  std::string bytes, backup;
  if (!readPackaged("game_tem.ver", bytes) || !readPackaged(BACKUP_GAME_TMP_VER_FILE, backup)) return;
  const std::vector<std::string> fields = dotFields(bytes);
  if (fields.size() != 8) return hint("game_tem.ver split by DOT not equal 8.");
  if (fields[4] != "test") return hint("game_tem.ver already restored. Nothing to do.");
  if (!writeTemp("game_tem.ver", backup)) hint("Open or create game_tem.ver file failed.");
}

void LoginOKLayer::onBackupGameVer(engine::Object*) {
  ++m_nTapA;
  m_nTapB = 0;
  engine::MenuItem::setSoundFunction(nullptr);
  if (m_nTapA < 20) return;
  m_nTapA = 0;
  engine::FileUtils::sharedFileUtils()->purgeCachedEntries();
  doBackupGameVer();
  doBackupGameTemVer();
  hint("Backup DONE!");
}

void LoginOKLayer::onRestore(engine::Object*) {
  ++m_nTapB;
  m_nTapA = 0;
  engine::MenuItem::setSoundFunction(nullptr);
  if (m_nTapB < 20) return;
  engine::FileUtils::sharedFileUtils()->purgeCachedEntries();
  m_nTapB = 0;
  doRestoreGameVer();
  doRestoreGameTemVer();
  hint("Restore DONE!");
}

void LoginOKLayer::onMaintainingServerLock(engine::Object*) {
  engine::MenuItem::setSoundFunction(nullptr);
  if (m_nTapB > 4) {
    --s_nMaintainUnlock;
    if (s_nMaintainUnlock == 0) hint("Maintaining server unlocked!");
  }
  if (++s_nTapC == 40) {
    areaLinks().guide()->setGuideOff(true);
    hint("Skip!!!");
  }
}

void LoginOKLayer::clearLocalAccount(engine::Object*) {
  Global& g = game();
  if (!g.m_pDirectoryProxy) return;
  g.m_pDirectoryProxy->GetUniqueNumber(0,
                                       [](const uint64_t& number) {
                                         char text[32];
                                         std::snprintf(text, sizeof text, "%" PRIu64, number);
                                         game().m_strUniqueNumber = text;
                                         setSceneState(kAskServerList);
                                       },
                                       {});
}

#endif  // GAME_DEVELOPER_TAPS
