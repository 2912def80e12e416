// The settings, account information and gift-code panels over a running
// scene with the game's package, against the loopback server where they
// call it: switches written and flushed, one panel per tag, touches that
// close, the gift exchange and the logout at the end of the network pass.
#include "SystemLayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CVersion.h"
#include "ConfigurableNode.h"
#include "GainItemEffect.h"
#include "GameResponder.h"
#include "LayoutSweepTestSupport.h"
#include "LoginScreens.h"
#include "PlayTestSupport.h"
#include "SceneTestSupport.h"
#include "audio/SimpleAudioEngine.h"
#include "base/FileUtils.h"
#include "base/UserDefault.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "text/Label.h"
#include "views/EditBox.h"

namespace {

// Shared ground for the panel tests. GoogleTest builds a new fixture object for each test, so w,
// with its driver, network and loopback server, is set up anew every time. Panels are looked up
// afresh through panel() after anything that may have closed or replaced them.
class SystemPanelTest : public ::testing::Test {
protected:
  // The search paths go in once w exists, since members are built before this body runs, and
  // before the first show call needs a layout file. GiftCodeTest relies on that order: its own
  // constructor already opens a panel.
  SystemPanelTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
  }
  engine::Scene* scene() { return w.driver.runningScene(); }
  template <class T>
  T* panel(int tag) {
    // Null both when no child has the tag and when the child is of another type, so a null result
    // serves as the check that a panel has left the scene. It yields a single child and cannot
    // reveal a second one under the same tag.
    return dynamic_cast<T*>(scene()->getChildByTag(tag));
  }
  static engine::MenuItemSprite* item(SystemPopupLayer* p, const char* name) {
    return p->layout()->getByName<engine::MenuItemSprite>(name);
  }
  // Cuts the texture's path down to start at "system/", because what precedes it depends on the
  // search path that supplied the file: "<dir>/system/film_on.png" gives "system/film_on.png". A
  // path without that part comes back whole, and a node without sprite or texture gives an empty
  // string, which matches no expected picture.
  static std::string picture(engine::Node* image) {
    auto* sprite = dynamic_cast<engine::Sprite*>(image);
    if (!sprite || !sprite->getTexture()) return "";
    const std::string file = sprite->getTexture()->getFile();
    const size_t at = file.find("system/");
    return at == std::string::npos ? file : file.substr(at);
  }
  // A touch that begins and ends at a point given in the layout's space.
  void tapLayoutAt(SystemPopupLayer* p, float x, float y) {
    // Going through world space keeps the points valid wherever the layout is centred. A negative
    // coordinate therefore means just beyond the layout's left or lower edge.
    w.driver.tap(p->layout()->convertToWorldSpace(engine::Point(x, y)));
  }
  bool stored(const char* key) {
    // What a restart would read back from the file.
    engine::UserDefault::purgeSharedUserDefault();
    // The instance is fetched again after the purge, and the tests likewise ask for
    // sharedUserDefault() at each use instead of keeping a pointer across a call of stored().
    return engine::UserDefault::sharedUserDefault()->getBoolForKey(key);
  }

  playtest::PlayServer w;
};

struct SwitchCase {
  const char* control;
  const char* key;
  const char* on;
  const char* off;
};
const SwitchCase kSwitchCases[] = {
    {"soundEffect", "SoundEffectOn", "system/sound_on.png", "system/sound_off.png"},
    {"bgMusic", "SoundMusicOn", "system/music_on.png", "system/music_off.png"},
    {"film", "PlayFilm", "system/film_on.png", "system/filem_off.png"},
};

TEST_F(SystemPanelTest, SwitchesWriteAndFlushTheirSettingAndShowIt) {
  const auto& cases = kSwitchCases;
  // The starting states are mixed so that both directions get tested, and they are set before the
  // panel opens because its first pictures are checked against them.
  engine::UserDefault::sharedUserDefault()->setBoolForKey("SoundEffectOn", true);
  engine::UserDefault::sharedUserDefault()->setBoolForKey("SoundMusicOn", false);
  engine::UserDefault::sharedUserDefault()->setBoolForKey("PlayFilm", true);
  SystemLayer::ShowSystemLayer();
  SystemLayer* settings = panel<SystemLayer>(SystemLayer::kTag);
  ASSERT_NE(settings, nullptr);
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.control);
    // Two taps bring each switch back to where it began. For bgMusic, before is false:
    // music_off.png shows, the first tap stores true and shows music_on.png, the second stores
    // false and shows music_off.png again.
    const bool before = engine::UserDefault::sharedUserDefault()->getBoolForKey(c.key);
    EXPECT_EQ(picture(item(settings, c.control)->getNormalImage()), before ? c.on : c.off);
    w.driver.tapMiddleOf(item(settings, c.control));
    EXPECT_EQ(stored(c.key), !before);
    EXPECT_EQ(picture(item(settings, c.control)->getNormalImage()), before ? c.off : c.on);
    w.driver.tapMiddleOf(item(settings, c.control));
    EXPECT_EQ(stored(c.key), before);
    EXPECT_EQ(picture(item(settings, c.control)->getNormalImage()), before ? c.on : c.off);
  }
}

// A fresh install stores no switch: each shows on, and the first tap
// stores it off.
TEST_F(SystemPanelTest, OnAFreshInstallEverySwitchShowsOnAndTheFirstTapTurnsItOff) {
  SystemLayer::ShowSystemLayer();
  SystemLayer* settings = panel<SystemLayer>(SystemLayer::kTag);
  ASSERT_NE(settings, nullptr);
  for (const SwitchCase& c : kSwitchCases) {
    SCOPED_TRACE(c.control);
    // Checked with the panel already open, so it also proves that showing the panel, or tapping
    // the switches earlier in the table, does not write this key.
    ASSERT_FALSE(engine::UserDefault::sharedUserDefault()->hasKey(c.key));
    EXPECT_EQ(picture(item(settings, c.control)->getNormalImage()), c.on);
    w.driver.tapMiddleOf(item(settings, c.control));
    EXPECT_EQ(picture(item(settings, c.control)->getNormalImage()), c.off);
    // The key's presence is asserted before its value, since a key that was never written could
    // read as false too.
    ASSERT_TRUE(engine::UserDefault::sharedUserDefault()->hasKey(c.key));
    EXPECT_FALSE(stored(c.key));
  }
}

TEST_F(SystemPanelTest, MusicSwitchStartsTheHubTrackOnlyWhenNoneIsPlaying) {
  engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::sharedEngine();
  // Keeps just the background music operations, each as operation and file, so sound effects do
  // not disturb the counts. The engine's call list accumulates, so each use returns everything
  // since the start of the test.
  auto musicCalls = [&] {
    std::vector<std::string> ops;
    for (const auto& c : audio->calls())
      if (c.op.find("BackgroundMusic") != std::string::npos) ops.push_back(c.op + " " + c.file);
    return ops;
  };
  // The pieces must exist to play: small files below the writable path.
  const std::string root = w.driver.writablePath();
  // The paths are joined without a separator, which relies on writablePath() ending in one. Each
  // temporary stream closes at the end of its statement, so the files are complete before anything
  // plays them.
  std::filesystem::create_directories(root + "audio");
  for (const char* f : {"audio/game_main.ogg", "audio/other.ogg"}) std::ofstream(root + f) << "ogg";
  engine::FileUtils::sharedFileUtils()->addSearchPath(root);
  engine::UserDefault::sharedUserDefault()->setBoolForKey("SoundMusicOn", false);
  SystemLayer::ShowSystemLayer();
  SystemLayer* settings = panel<SystemLayer>(SystemLayer::kTag);
  ASSERT_NE(settings, nullptr);
  // The handler is called directly, with no item as sender. From the stored false, the three
  // onMusic calls in this test turn the music on, off and on again.
  settings->onMusic(nullptr);  // on, nothing playing: the hub's track
  ASSERT_TRUE(audio->isBackgroundMusicPlaying());
  const std::vector<std::string> started = musicCalls();
  // Exactly one call in all, so opening the panel caused no music operation of its own.
  ASSERT_EQ(started.size(), 1u);
  EXPECT_NE(started[0].find("playBackgroundMusic"), std::string::npos);
  settings->onMusic(nullptr);  // off: stopped
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());

  // Turning it on while another piece plays leaves that piece alone.
  audio->playBackgroundMusic("audio/other.ogg", true);
  // Counted after the other piece has started, so its own play call is included. The switch must
  // then add neither a play nor a stop.
  const size_t before = musicCalls().size();
  settings->onMusic(nullptr);
  EXPECT_EQ(musicCalls().size(), before);
  EXPECT_EQ(audio->currentBackgroundMusic(), "audio/other.ogg");
}

TEST_F(SystemPanelTest, PanelsAreOnePerTagOnTheRunningScene) {
  SystemLayer::ShowSystemLayer();
  SystemLayer* settings = panel<SystemLayer>(SystemLayer::kTag);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->getZOrder(), SystemLayer::kTag);
  EXPECT_TRUE(settings->isTouchEnabled());
  // Hidden first, so that the second show call has a visible effect to prove while the pointer
  // stays the same.
  settings->setVisible(false);
  SystemLayer::ShowSystemLayer();  // shown again, not a second one
  EXPECT_EQ(panel<SystemLayer>(SystemLayer::kTag), settings);
  EXPECT_TRUE(settings->isVisible());

  // A finger opens the account panel, which then covers the button: it is
  // shown a second time by its own call.
  w.driver.tapMiddleOf(item(settings, "accountInfo"));
  AccountInfoLayer::ShowAccountInfoLayer();
  // Counts the scene's children by type, because a lookup by tag would return one panel and hide a
  // duplicate.
  int accountPanels = 0;
  for (engine::Node* child : scene()->getChildren())
    if (dynamic_cast<AccountInfoLayer*>(child)) ++accountPanels;
  EXPECT_EQ(accountPanels, 1);
  EXPECT_EQ(panel<AccountInfoLayer>(AccountInfoLayer::kTag)->getZOrder(), AccountInfoLayer::kTag);

  GiftPackageExchangeLayer::ShowGiftPackageExchangeLayer();
  GiftPackageExchangeLayer* gift = panel<GiftPackageExchangeLayer>(GiftPackageExchangeLayer::kTag);
  GiftPackageExchangeLayer::ShowGiftPackageExchangeLayer();
  // The second call has replaced the first panel, so gift serves here purely as an address to
  // compare and must not be dereferenced any more.
  EXPECT_NE(panel<GiftPackageExchangeLayer>(GiftPackageExchangeLayer::kTag), gift);

  // Help closes the settings panel and opens the help layer in its place
  // (the panels above it closed first, as a finger would reach it).
  panel<GiftPackageExchangeLayer>(GiftPackageExchangeLayer::kTag)->close();
  panel<AccountInfoLayer>(AccountInfoLayer::kTag)->close();
  screenCalls().clear();
  w.driver.tapMiddleOf(item(settings, "help"));
  EXPECT_EQ(screenCalls(), std::vector<std::string>{"HelpLayer::ShowHelper"});
}

// Each panel's file is package data: with any one of its controls missing
// the panel opens without it or is refused (the lookup logs the miss);
// nothing aborts, and a refused panel leaves nothing on the scene.
TEST_F(SystemPanelTest, APanelFileLackingAControlOpensOrIsRefused) {
  const struct {
    const char* file;
    void (*show)();
    int tag;
  } panels[] = {
      {"systemLayer/main.xml", &SystemLayer::ShowSystemLayer, SystemLayer::kTag},
      {"systemLayer/accountinfo.xml", &AccountInfoLayer::ShowAccountInfoLayer, AccountInfoLayer::kTag},
      {"systemLayer/giftPackageExchange.xml", &GiftPackageExchangeLayer::ShowGiftPackageExchangeLayer,
       GiftPackageExchangeLayer::kTag},
  };
  for (const auto& p : panels) {
    const std::vector<std::string> raised = layoutsweep::withEachControlMissing(p.file, [&](const std::string& name) {
      // Both permitted outcomes end at this count: an opened panel is removed again below, and a
      // refused one never adds a child. A half-built panel left behind without its tag would give
      // one more.
      const size_t before = scene()->getChildrenCount();
      p.show();
      // Removal is needed for the next round as well. ShowSystemLayer reuses a panel already on
      // the scene, so a leftover would be shown again and the next incomplete layout never loaded.
      if (engine::Node* shown = scene()->getChildByTag(p.tag)) shown->removeFromParent();
      EXPECT_EQ(scene()->getChildrenCount(), before) << p.file << " without " << name;
    });
    EXPECT_EQ(raised, std::vector<std::string>{}) << p.file;
  }
}

TEST_F(SystemPanelTest, TouchesEndingOutsideTheSettingsCloseItAndAnyTouchClosesTheAccountPanel) {
  SystemLayer::ShowSystemLayer();
  SystemLayer* settings = panel<SystemLayer>(SystemLayer::kTag);
  ASSERT_NE(settings, nullptr);
  // The fixed size gives the touch points their meaning: within 419 by 415, (30, 30) is inside and
  // (-5, 30) lies five units left of the edge.
  const engine::Size size = settings->layout()->getContentSize();
  EXPECT_EQ(size.width, 419);
  EXPECT_EQ(size.height, 415);
  // The panel claims every touch, so nothing below sees one.
  coretest::ScreenProbe below;
  // The probe listens at priority 0, behind the panels' negative priorities, and would claim any
  // touch they let through. Its count must stay 0 even for the touch that closes a panel.
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(&below, 0, true);
  tapLayoutAt(settings, 30, 30);  // inside, on no control
  EXPECT_EQ(panel<SystemLayer>(SystemLayer::kTag), settings);
  tapLayoutAt(settings, -5, 30);  // outside
  EXPECT_EQ(panel<SystemLayer>(SystemLayer::kTag), nullptr);
  EXPECT_EQ(below.began, 0);

  CGamePlay::getInstance()->m_userInfo.mutable_heroinfo()->set_name("Aria");
  // The largest unsigned 64-bit value. Formatted as a signed number it would appear as -1, so the
  // label check below covers the full range of ids.
  CGamePlay::getInstance()->m_userInfo.mutable_heroinfo()->set_id(18446744073709551615ull);
  engine::UserDefault::sharedUserDefault()->setStringForKey("LastLoginServerName", "Dawn");
  AccountInfoLayer::ShowAccountInfoLayer();
  AccountInfoLayer* account = panel<AccountInfoLayer>(AccountInfoLayer::kTag);
  ASSERT_NE(account, nullptr);
  auto text = [&](const char* name) {
    return std::string(account->layout()->getByName<engine::LabelTTF>(name)->getString());
  };
  EXPECT_EQ(text("characterNameValue"), "Aria");
  EXPECT_EQ(text("characterIDValue"), "18446744073709551615");
  EXPECT_EQ(text("serverValue"), "Dawn");
  EXPECT_EQ(text("resourceValue"), CVersion::GetSingletonPtr()->GetResourceVer());
  // Checks just that the version text stays on one line, not which version it names.
  EXPECT_EQ(text("versionValue").find('\n'), std::string::npos);
  tapLayoutAt(account, 10, 10);
  EXPECT_EQ(panel<AccountInfoLayer>(AccountInfoLayer::kTag), nullptr);
  EXPECT_EQ(below.began, 0);
  // The probe is a local object, so the dispatcher has to let go of it before the scope ends.
  engine::Director::sharedDirector()->getTouchDispatcher()->removeDelegate(&below);
}

// Opens the gift panel against a server whose answer each test shapes through reply. GoogleTest's
// ASSERT macros cannot be used in a constructor, so every test begins by checking gift itself.
class GiftCodeTest : public SystemPanelTest {
protected:
  GiftCodeTest() {
    w.server.GamePeer(0)->Answer("ExchangeGift",
                                 [this](const DataContract::__RPC_Game_ExchangeGift_ARG_string_code__& a) {
                                   // Runs when a request arrives, so a test may change reply at
                                   // any time before it taps. The answer is a copy, which leaves
                                   // the test's own message without the filled-in defaults.
                                   codes.push_back(a.code());
                                   DataContract::PetListMsg r = reply;
                                   FillRequiredDefaults(r);
                                   return r;
                                 });
    reply.set_error(DataContract::ERR_OK);
    w.heroAttr(DataContract::Gold, 250);
    GiftPackageExchangeLayer::ShowGiftPackageExchangeLayer();
    gift = panel<GiftPackageExchangeLayer>(GiftPackageExchangeLayer::kTag);
    w.driver.runFor(1);  // the panel flies in before a finger can reach it
  }
  void type(const char* code) { gift->layout()->getByName<engine::EditBox>("input")->setText(code); }
  int banners() {
    int n = 0;
    // Banners are recognised by their z order alone, so any other child placed at that order would
    // be counted too.
    for (engine::Node* child : scene()->getChildren())
      if (child->getZOrder() == GainItemEffect::kZOrder) ++n;
    return n;
  }

  DataContract::PetListMsg reply;
  std::vector<std::string> codes;
  GiftPackageExchangeLayer* gift = nullptr;
};

TEST_F(GiftCodeTest, AnEmptyCodeSendsNothingAndARefusedOneKeepsThePanel) {
  ASSERT_NE(gift, nullptr);
  w.driver.tapMiddleOf(item(gift, "take"));
  // Waits for traffic to settle first. Without it the empty lists below would also pass while a
  // wrongly sent request was still on its way.
  ASSERT_TRUE(w.settled());
  EXPECT_TRUE(w.replies.empty());
  EXPECT_TRUE(codes.empty());

  reply.set_error(DataContract::ERR_REDEMPTION_CODE_USED);
  type("ABCD-1234");
  w.driver.tapMiddleOf(item(gift, "take"));
  ASSERT_TRUE(w.answered(1));
  EXPECT_EQ(codes, std::vector<std::string>{"ABCD-1234"});
  EXPECT_EQ(w.hints, std::vector<int>{DataContract::ERR_REDEMPTION_CODE_USED});
  EXPECT_EQ(panel<GiftPackageExchangeLayer>(GiftPackageExchangeLayer::kTag), gift);
  EXPECT_STREQ(gift->layout()->getByName<engine::EditBox>("input")->getText(), "ABCD-1234");
}

TEST_F(GiftCodeTest, AGrantedGiftIsAnnouncedPetFirstAndItsGoldReachesTheStatusBar) {
  ASSERT_NE(gift, nullptr);
  CharInfoLayer* bar = CharInfoLayer::create();
  scene()->addChild(bar);
  w.driver.frame();
  reply.mutable_info()->add_pets()->set_typeid_(50001);
  DataContract::KeyCountPair* gold = reply.add_items();
  gold->set_objectid(1);
  gold->set_count(100);
  // Cleared so that the stale pets flag checked at the end can come from this exchange alone.
  w.global.m_state.netMask = 0;
  screenCalls().clear();
  type("GOLD100");
  w.driver.tapMiddleOf(item(gift, "take"));
  ASSERT_TRUE(w.answered(1));
  EXPECT_EQ(panel<GiftPackageExchangeLayer>(GiftPackageExchangeLayer::kTag), nullptr);
  EXPECT_EQ(banners(), 2);
  // The starting 250 from the fixture plus the 100 granted under object id 1.
  EXPECT_EQ(CGamePlay::getInstance()->getuseInfoAttribute(DataContract::Gold), 350);
  EXPECT_TRUE(w.global.m_state.isStale(DataContract::MASK_ALL_PETS_INFO));
  EXPECT_TRUE(w.hints.empty());
}

TEST_F(GiftCodeTest, AReplyAfterThePanelLeftTheSceneTouchesNothing) {
  ASSERT_NE(gift, nullptr);
  w.heroAttr(DataContract::Diamond, 0);
  DataContract::KeyCountPair* diamonds = reply.add_items();
  diamonds->set_objectid(2);
  diamonds->set_count(5);
  type("LATE");
  w.driver.tapMiddleOf(item(gift, "take"));
  // The order matters: the tap sends the request, the frame completes the scene change, and only
  // then is the reply awaited. As answered(1) still holds, the unchanged 0 means the reply came
  // and was ignored, not that it was lost; a live panel would have made it 5.
  w.driver.director()->replaceScene(engine::Scene::create());
  w.driver.frame();
  ASSERT_TRUE(w.answered(1));
  EXPECT_EQ(CGamePlay::getInstance()->getuseInfoAttribute(DataContract::Diamond), 0);
}

TEST_F(SystemPanelTest, LogoutClosesAllThreeConnectionsAtTheEndOfThePassAndShowsTheLoadingScene) {
  // Both extra connections go to the game endpoint because they merely have to exist under their
  // names for the logout to close them.
  w.network.Connect("Directory", w.server.GameEndpoint(), ZMQ_DEALER, false, "");
  w.network.Connect("Resource", w.server.GameEndpoint(), ZMQ_DEALER, false, "");
  SystemLayer::ShowSystemLayer();
  SystemLayer* settings = panel<SystemLayer>(SystemLayer::kTag);
  ASSERT_NE(settings, nullptr);
  // A reply still on its way when the button is tapped.
  bool answered = false;
  w.global.m_pServerProxy->GetServerTime(0, [&](const int64_t&) { answered = true; }, {});
  w.driver.tapMiddleOf(item(settings, "logout"));
  EXPECT_EQ(panel<SystemLayer>(SystemLayer::kTag), nullptr);
  // Nothing is torn down inside the button's handler.
  EXPECT_NE(w.global.m_pServerProxy, nullptr);
  EXPECT_NE(w.network.GetSocket("Directory"), nullptr);

  // One network pass: the teardown requested by the button happens at its end, so the proxy and
  // all three sockets must be gone as soon as this returns. The loading scene is checked after the
  // following frame.
  w.network.Run();
  EXPECT_EQ(w.global.m_pServerProxy, nullptr);
  EXPECT_EQ(w.network.GetSocket("Login&Game"), nullptr);
  EXPECT_EQ(w.network.GetSocket("Directory"), nullptr);
  EXPECT_EQ(w.network.GetSocket("Resource"), nullptr);
  w.driver.frame();
  EXPECT_EQ(w.global.m_nScreenId, 1012);
  EXPECT_NE(dynamic_cast<LoadingLayer*>(scene()->getChildByTag(2)), nullptr);
  // Checked last, after both the pass and the frame: the callback of the pending request must not
  // run once its proxy is gone.
  EXPECT_FALSE(answered);
}

}  // namespace
