/*
 * Implements the settings panel, the account details and the gift code exchange as popups on the
 * running scene. They share initPopup, which builds the dimmed backdrop and the centred layout and
 * sets up touch handling, and close, which takes them down. The static Show functions create a
 * panel, enable its touches and add it with one number as both tag and z order. Settings are
 * written straight to the user defaults, while a gift reply updates the hero's attributes and the
 * currency bar.
 */
#include "SystemLayer.h"

#include <algorithm>

#include "AndroidInterface.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "CVersion.h"
#include "ConfigurableNode.h"
#include "DataContract2.pb.h"
#include "GainItemEffect.h"
#include "GameException.h"
#include "Global.h"
#include "LoginScreens.h"
#include "MyDirectoryProxy.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "NetworkManager.h"
#include "ObjectRules.h"
#include "PlayerSwitches.h"
#include "Sound.h"
#include "VisualEffects.h"
#include "VisualHelpers.h"
#include "audio/SimpleAudioEngine.h"
#include "base/UserDefault.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "touch/Touch.h"
#include "views/EditBox.h"

namespace {

engine::Scene* runningScene() { return engine::Director::sharedDirector()->getRunningScene(); }

engine::UserDefault* defaults() { return engine::UserDefault::sharedUserDefault(); }

// Binds a layout's menu item to a handler of `target`; a missing control
// raises GameException, which fails the panel's creation.
void bind(ConfigurableNode* layout, const char* name, engine::Object* target, engine::SEL_MenuHandler handler) {
  auto* item = layout->getByName<engine::MenuItem>(name);
  // The lookup gives null for a control of another type; raising here makes that fail the same way
  // as a missing one.
  if (!item) throw GameException(std::string(name) + " is not a menu item");
  // A callback, not a retained target: the panel owns the item.
  item->setCallback([target, handler](engine::Object* sender) { (target->*handler)(sender); });
}

// A control that is no label is passed over, but a missing one still raises and so fails the
// panel's creation.
void setLabel(ConfigurableNode* layout, const char* name, const std::string& text) {
  if (auto* label = layout->getByName<engine::LabelTTF>(name)) label->setString(text.c_str());
}

// Adds `panel` under `tag` (its z order too) to the running scene after
// removing a panel already there.
template <class Panel>
void replaceOnRunningScene(int tag) {
  engine::Scene* scene = runningScene();
  if (!scene) return;
  // A popup goes through its own close, which also turns its touches off; another kind of node
  // under the tag is just removed.
  if (auto* open = dynamic_cast<SystemPopupLayer*>(scene->getChildByTag(tag)))
    open->close();
  else if (engine::Node* other = scene->getChildByTag(tag))
    other->removeFromParentAndCleanup(true);
  // Created only after the old panel is gone, so the backdrop taken during creation doesn't show
  // it. If creation fails, neither panel is left on the scene.
  Panel* panel = Panel::create();
  if (!panel) return;
  panel->setTouchEnabled(true);
  scene->addChild(panel, tag, tag);
}

// One on/off setting: the key it is stored under, the layout control that shows it, and the normal
// and selected pictures for either state.
struct Switch {
  const char* key;
  const char* control;
  const char* onNormal;
  const char* onSelected;
  const char* offNormal;
  const char* offSelected;
};

// The keys here must match those the tap handlers pass to toggle and showSwitch; a key without a
// row would be stored but its picture would never change.
const Switch kSwitches[] = {
    {"SoundEffectOn", "soundEffect", "system/sound_on.png", "system/sound_on_bg.png", "system/sound_off.png",
     "system/sound_off_bg.png"},
    {"SoundMusicOn", "bgMusic", "system/music_on.png", "system/music_on_selected.png", "system/music_off.png",
     "system/music_off_selected.png"},
    {"PlayFilm", "film", "system/film_on.png", "system/film_on_bg.png", "system/filem_off.png",
     "system/film_off_bg.png"},
};

// Reads the switch, writes and flushes its opposite; returns the new state.
bool toggle(const char* key) {
  engine::UserDefault* store = defaults();
  const bool on = !playerswitches::isOn(*store, key);
  store->setBoolForKey(key, on);
  store->flush();
  return on;
}

}  // namespace

// ---------------------------------------------------------------------------

void SystemPopupLayer::close() {
  // Removal may free the panel, so it comes last, and callers must not use members after close
  // unless they hold a reference.
  setTouchEnabled(false);
  removeFromParentAndCleanup(true);
}

// Returns false when the layer or its layout can't be built. Touch mode, priority and swallowing
// are only configured here; the Show functions enable touches once creation has succeeded.
bool SystemPopupLayer::initPopup(const std::string& file, float width, float height, int priority) {
  if (!engine::Layer::init()) return false;
  const engine::Size window = engine::Director::sharedDirector()->getWinSize();
  const engine::Point centre(window.width / 2, window.height / 2);
  // The backdrop is optional: with no running scene or no picture the popup still opens. Z order
  // -1 keeps it behind the layout.
  if (engine::Scene* scene = runningScene()) {
    if (engine::Sprite* backdrop = blur(scene, 0)) {
      backdrop->setColor(engine::Color3B(170, 170, 170));
      backdrop->setPosition(centre);
      addChild(backdrop, -1);
    }
  }
  m_layout = ConfigurableNode::create(engine::Size(width, height), file);
  if (!m_layout) return false;
  // Makes the position refer to the anchor point, here the layout's middle, so that the panel is
  // centred whatever its size.
  m_layout->ignoreAnchorPointForPosition(false);
  m_layout->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_layout->setPosition(centre);
  addChild(m_layout);
  setTouchMode(engine::kTouchesOneByOne);
  setTouchPriority(priority);
  setSwallowsTouches(true);
  return true;
}

// Claims each touch offered, wherever it lies; a claimed touch is also reported when it ends,
// which is where the panels decide whether to close.
bool SystemPopupLayer::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }

bool SystemPopupLayer::touchInsideLayout(engine::Touch* touch) const {
  // Compared in the layout's own coordinates, edges included: with a content size of 419 x 415, a
  // touch at (419, 0) is inside and one at (420, 0) is outside.
  const engine::Point p = m_layout->convertToNodeSpace(touch->getLocation());
  const engine::Size size = m_layout->getContentSize();
  return p.x >= 0 && p.y >= 0 && p.x <= size.width && p.y <= size.height;
}

// ---------------------------------------------------------------------------

void SystemLayer::ShowSystemLayer() {
  engine::Scene* scene = runningScene();
  if (!scene) return;
  // A panel still on the scene is shown again instead of rebuilt, so its controls keep the state
  // they had.
  if (engine::Node* shown = scene->getChildByTag(kTag)) {
    shown->setVisible(true);
    if (auto* layer = dynamic_cast<engine::Layer*>(shown)) layer->setTouchEnabled(true);
    return;
  }
  SystemLayer* layer = create();
  if (!layer) return;
  layer->setTouchEnabled(true);
  scene->addChild(layer, kTag, kTag);
}

SystemLayer* SystemLayer::create() { return engine::createAutoreleased<SystemLayer>(); }

bool SystemLayer::init() {
  // The binds and lookups below raise GameException for a missing control, so a layout lacking one
  // makes init fail instead of opening a panel with dead buttons.
  try {
    if (!initPopup("systemLayer/main.xml", 419, 415, kPriority)) return false;
    bind(m_layout, "close", this, menu_selector(SystemLayer::onMenuClose));
    bind(m_layout, "soundEffect", this, menu_selector(SystemLayer::onSoundEffect));
    bind(m_layout, "bgMusic", this, menu_selector(SystemLayer::onMusic));
    bind(m_layout, "film", this, menu_selector(SystemLayer::onFilmTitle));
    bind(m_layout, "logout", this, menu_selector(SystemLayer::onLogout));
    bind(m_layout, "accountInfo", this, menu_selector(SystemLayer::onAccountInfo));
    bind(m_layout, "help", this, menu_selector(SystemLayer::onHelp));
    m_layout->getByName("bindAccount")->setVisible(false);
    m_layout->getByName("accountCenter")->setVisible(true);
    // The layout's pictures know nothing of the stored settings, so each switch is drawn once from
    // the user defaults.
    for (const Switch& s : kSwitches) showSwitch(s.key, playerswitches::isOn(*defaults(), s.key));
  } catch (const GameException&) {
    return false;
  }
  return true;
}

// Changes only the pictures, never the stored value. An unknown key, or a control that is no
// sprite item, leaves the panel as it is.
void SystemLayer::showSwitch(const char* key, bool on) {
  for (const Switch& s : kSwitches) {
    if (std::string(s.key) != key) continue;
    auto* item = dynamic_cast<engine::MenuItemSprite*>(m_layout->getByName(s.control));
    if (!item) return;
    item->setNormalImage(engine::Sprite::create(on ? s.onNormal : s.offNormal));
    item->setSelectedImage(engine::Sprite::create(on ? s.onSelected : s.offSelected));
    return;
  }
}

void SystemLayer::onMenuClose(engine::Object*) { close(); }

void SystemLayer::onSoundEffect(engine::Object*) {
  const bool on = toggle("SoundEffectOn");
  // Sound 0 is played only when effects have just been turned on and no music is playing.
  if (on && !engine::SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying()) playSoundEffect(0);
  showSwitch("SoundEffectOn", on);
}

void SystemLayer::onMusic(engine::Object*) {
  const bool on = toggle("SoundMusicOn");
  engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::sharedEngine();
  // Checking the player's state first means that music already running is not started over when
  // the switch goes on, and that stop is called only when there is something to stop.
  if (!on && audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic(false);
  if (on && !audio->isBackgroundMusicPlaying()) playBgMusic(kHubMusic, true);
  showSwitch("SoundMusicOn", on);
}

// Only the stored setting and the picture change here; nothing is started or stopped.
void SystemLayer::onFilmTitle(engine::Object*) { showSwitch("PlayFilm", toggle("PlayFilm")); }

void SystemLayer::onLogout(engine::Object*) {
  // The panel may be gone after this, so the callback below captures the global object and not the
  // panel.
  close();
  Global* global = Global::sharedGlobal();
  // Replies of this pass may still be dispatched to the proxies: the
  // teardown waits for the end of the pass.
  global->network().RegisterEndTickCallback([global] {
    // The order matters: all three proxies are cleared before any is destroyed, the connections
    // are dropped next, and the loading scene is built last, when nothing of the old session's
    // proxies remains. Each proxy is tested because it may not exist.
    if (global->m_pServerProxy) global->m_pServerProxy->Clear();
    if (global->m_pDirectoryProxy) global->m_pDirectoryProxy->Clear();
    if (global->m_pResourceProxy) global->m_pResourceProxy->Clear();
    global->m_pServerProxy.reset();
    global->m_pDirectoryProxy.reset();
    global->m_pResourceProxy.reset();
    NetworkManager& network = global->network();
    network.Disconnect("Login&Game");
    network.Disconnect("Directory");
    network.Disconnect("Resource");
    engine::Director::sharedDirector()->replaceScene(navigator().scene(ScreenId::Loading));
  });
}

// The settings panel isn't closed; the account panel goes onto the scene under its own tag.
void SystemLayer::onAccountInfo(engine::Object*) { AccountInfoLayer::ShowAccountInfoLayer(); }

void SystemLayer::onHelp(engine::Object*) {
  close();
  navigator().open(ScreenId::Help);
}

void SystemLayer::ccTouchEnded(engine::Touch* touch, engine::Event*) {
  // Only the point where the touch ends counts, so a drag from inside the layout to outside closes
  // the panel too.
  if (!touchInsideLayout(touch)) close();
}

// ---------------------------------------------------------------------------

void AccountInfoLayer::ShowAccountInfoLayer() { replaceOnRunningScene<AccountInfoLayer>(kTag); }

AccountInfoLayer* AccountInfoLayer::create() { return engine::createAutoreleased<AccountInfoLayer>(); }

bool AccountInfoLayer::init() {
  try {
    if (!initPopup("systemLayer/accountinfo.xml", 319, 211, kPriority)) return false;
    // The values are read once, at creation. They don't go stale between openings, since showing
    // the panel replaces an open one with a new one.
    const DataContract::CreatureBaseInfo& hero = CGamePlay::getInstance()->m_userInfo.heroinfo();
    setLabel(m_layout, "characterNameValue", hero.name());
    setLabel(m_layout, "characterIDValue", std::to_string(hero.id()));
    setLabel(m_layout, "serverValue", defaults()->getStringForKey("LastLoginServerName"));
    std::string version = AndroidInterface::getInstane()->getPackageVersion();
    // Drops every newline, not just a trailing one, so the label stays on one line: "1.2\n"
    // becomes "1.2".
    version.erase(std::remove(version.begin(), version.end(), '\n'), version.end());
    setLabel(m_layout, "versionValue", version);
    setLabel(m_layout, "resourceValue", CVersion::GetSingletonPtr()->GetResourceVer());
  } catch (const GameException&) {
    return false;
  }
  return true;
}

// Unlike the settings panel, this one closes wherever the touch ends, inside the layout or
// outside.
void AccountInfoLayer::ccTouchEnded(engine::Touch*, engine::Event*) { close(); }

// ---------------------------------------------------------------------------

void GiftPackageExchangeLayer::ShowGiftPackageExchangeLayer() { replaceOnRunningScene<GiftPackageExchangeLayer>(kTag); }

GiftPackageExchangeLayer* GiftPackageExchangeLayer::create() {
  return engine::createAutoreleased<GiftPackageExchangeLayer>();
}

bool GiftPackageExchangeLayer::init() {
  try {
    const engine::Size window = engine::Director::sharedDirector()->getWinSize();
    // The layout is given the whole window as its size, not a fixed one like the other two panels.
    if (!initPopup("systemLayer/giftPackageExchange.xml", window.width, window.height, kPriority)) return false;
    bind(m_layout, "close", this, menu_selector(GiftPackageExchangeLayer::onMenuClose));
    bind(m_layout, "take", this, menu_selector(GiftPackageExchangeLayer::onMenuExchange));
    m_input = m_layout->getByName<engine::EditBox>("input");
    // onMenuExchange reads the box without a check, so a panel without one must not be created.
    if (!m_input) throw GameException("input is not an edit box");
  } catch (const GameException&) {
    return false;
  }
  return true;
}

void GiftPackageExchangeLayer::onEnter() {
  SystemPopupLayer::onEnter();
  // Started on entering rather than in init, so it begins when the panel is on a scene.
  runFlyOutAction(m_layout, 0, nullptr);
}

void GiftPackageExchangeLayer::onMenuClose(engine::Object*) { close(); }

void GiftPackageExchangeLayer::onMenuExchange(engine::Object*) {
  const std::string code = m_input->getText();
  // With no code typed or no proxy nothing is sent, and the panel stays open for another try.
  if (code.empty()) return;
  MyServerProxy* proxy = Global::serverProxy();
  if (!proxy) return;
  proxy->ExchangeGift(code,
                      checkedReply(this, [](GiftPackageExchangeLayer* self,
                                            const DataContract::PetListMsg& r) { self->onExchanged(r); }),
                      {});
}

void GiftPackageExchangeLayer::onExchanged(const DataContract::PetListMsg& reply) {
  Global* global = Global::sharedGlobal();
  retain();  // the banners below read nothing of the panel, but close() may free it
  close();
  // The granted pets are not added to local data here; marking the pet information as stale makes
  // it due for a new fetch.
  global->resetNetMask(DataContract::MASK_ALL_PETS_INFO);
  const int pets = reply.info().pets_size();
  // The last argument numbers the banners, and the items below carry on from the pets: 2 pets and
  // 3 items get 0, 1 and then 2, 3, 4.
  for (int j = 0; j < pets; ++j) GainItemEffect::create(reply.info().pets(j).typeid_(), 1, 0, static_cast<float>(j));
  // Currencies granted go straight into the hero's attributes.
  static const struct {
    int objectId;
    DataContract::AttributeCodes code;
  } kCurrencies[] = {{1, DataContract::Gold},    {2, DataContract::Diamond},       {3, DataContract::Exp},
                     {4, DataContract::Heart},   {5, DataContract::BindedDiamond}, {6, DataContract::ActionPoints},
                     {8, DataContract::PvpPoint}};
  CGamePlay* play = CGamePlay::getInstance();
  for (int i = 0; i < reply.items_size(); ++i) {
    const DataContract::KeyCountPair& item = reply.items(i);
    GainItemEffect::create(item.objectid(), static_cast<int>(item.count()), 0, static_cast<float>(pets + i));
    // An item whose id is not in the table gets its banner only. With id 2, a count of 50 and 120
    // diamonds, the attribute becomes 170.
    for (const auto& c : kCurrencies) {
      if (c.objectId != item.objectid()) continue;
      // The current value is read again for each entry, so repeated ones add up: 30 and then 20
      // gold on top of 100 give 130, then 150.
      play->setuseInfoAttribute(c.code, play->getuseInfoAttribute(c.code) + static_cast<int>(item.count()));
    }
  }
  // Refreshed once, after all the currencies are added; there may be no bar at the moment.
  if (CharInfoLayer* bar = CharInfoLayer::getInstance()) bar->refresh();
  // Balances the retain above and may free the panel, so it has to stay the last statement.
  release();
}
