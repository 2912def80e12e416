// The touch sweep's table (SweepScreens.h): one row per screen, each opened
// over the hub of the loopback account as its real caller opens it (most
// by the hub's own button), with the panels its buttons open, the controls
// it leaves without an action, and the faults found today with the area
// that owns the screen. A row's first line is `row("<name>", ...)`: the
// build reads the names from there for the Sweep/<name> tests.
#include "SweepScreens.h"

#include <cstdio>
#include <utility>

#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "FlowDriver.h"
#include "Layout.h"
#include "Navigator.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"

namespace {

// A panel the screen's control `opener` shows, left by `out`; its known
// faults follow as known().
struct Panel {
  SweepPanel p;
  Panel& known(char check, std::string control, std::string owner, std::string what) {
    p.known.push_back({check, std::move(control), std::move(owner), std::move(what)});
    return *this;
  }
  Panel& decoration(std::string control, std::string why) {
    p.decorations.emplace(std::move(control), std::move(why));
    return *this;
  }
  Panel& compulsory(std::string why) {
    p.out.target.clear();
    p.out.compulsory = std::move(why);
    return *this;
  }
};

Panel panel(std::string opener, std::string name, std::string out) {
  Panel p;
  p.p.opener = std::move(opener);
  p.p.name = std::move(name);
  p.p.out.target = std::move(out);
  return p;
}

// A row being written: chained setters over SweepScreen.
struct Row {
  SweepScreen s;
  Row& steps(std::string text) {
    s.steps = std::move(text);
    return *this;
  }
  Row& setup(std::string text) {
    s.setup = std::move(text);
    return *this;
  }
  Row& caller(std::function<void(FlowDriver&)> reach) {
    s.caller = std::move(reach);
    return *this;
  }
  Row& opens(std::function<engine::Node*(FlowDriver&)> open) {
    s.open = std::move(open);
    return *this;
  }
  Row& road(std::string text) {
    s.road = std::move(text);
    return *this;
  }
  Row& out(std::string target) {
    s.out.target = std::move(target);
    return *this;
  }
  Row& compulsory(std::string why) {
    s.out.compulsory = std::move(why);
    return *this;
  }
  Row& decoration(std::string control, std::string why) {
    s.decorations.emplace(std::move(control), std::move(why));
    return *this;
  }
  Row& with(Panel p) {
    s.panels.push_back(std::move(p.p));
    return *this;
  }
  Row& known(char check, std::string control, std::string owner, std::string what) {
    s.known.push_back({check, std::move(control), std::move(owner), std::move(what)});
    return *this;
  }
};

Row row(std::string name, ScreenId id) {
  Row r;
  r.s.name = std::move(name);
  r.s.id = id;
  return r;
}

// Opens a scene screen as its callers do: the navigator's scene replaces
// the running one.
std::function<engine::Node*(FlowDriver&)> replaced(ScreenId id, ScreenArgs args = {}) {
  return [id, args](FlowDriver&) -> engine::Node* {
    navigator().replaceScene(id, args);
    return nullptr;
  };
}

// A screen that shows itself over the running scene.
std::function<engine::Node*(FlowDriver&)> shown(ScreenId id, ScreenArgs args = {}) {
  return [id, args](FlowDriver&) { return navigator().open(id, args); };
}

// A layer its caller adds to the running scene at `z`, centred on it where
// the caller lays it out so.
std::function<engine::Node*(FlowDriver&)> placed(ScreenId id, ScreenArgs args, int z, bool centred) {
  return [id, args, z, centred](FlowDriver& flow) -> engine::Node* {
    engine::Scene* scene = flow.runningScene();
    engine::Node* layer = scene ? navigator().open(id, args) : nullptr;
    if (!layer) return nullptr;
    if (centred) Layout(layer, kAnchorCenter, scene, kAnchorCenter, engine::Point(0, 0), true);
    scene->addChild(layer, z);
    return layer;
  };
}

// The player's tap on a control of the screen below (the hub's button).
std::function<engine::Node*(FlowDriver&)> tapping(std::string control) {
  return [control](FlowDriver& flow) -> engine::Node* {
    if (!flow.tap(control)) std::fprintf(stderr, "the opener's tap failed: %s\n", flow.error().c_str());
    return nullptr;
  };
}

ScreenArgs playerArgs(int number) { return ScreenArgs{number, 0}.withUser(CGamePlay::getInstance()->m_userInfo); }

// The last shown node below `root` in paint order that `wanted` accepts.
engine::Node* lastShown(engine::Node* root, const std::function<bool(engine::Node*)>& wanted) {
  if (!root || !root->isVisible()) return nullptr;
  engine::Node* found = wanted(root) ? root : nullptr;
  root->sortAllChildren();
  for (engine::Node* child : root->getChildren())
    if (engine::Node* n = lastShown(child, wanted)) found = n;
  return found;
}

// The player's tap on a control of the screen below that has no name of
// its own, found by `wanted`.
std::function<engine::Node*(FlowDriver&)> tappingFound(std::function<bool(engine::Node*)> wanted, std::string what) {
  return [wanted, what](FlowDriver& flow) -> engine::Node* {
    engine::Node* control = lastShown(flow.runningScene(), wanted);
    if (!control)
      std::fprintf(stderr, "the opener's control is not on screen: %s\n", what.c_str());
    else if (!flow.tapNode(control, what))
      std::fprintf(stderr, "the opener's tap failed: %s\n", flow.error().c_str());
    return nullptr;
  };
}

// Taps a control of what is on screen and lets it open.
void tapAndSettle(FlowDriver& flow, const std::string& control) {
  if (!tapSweepTarget(flow, control)) std::fprintf(stderr, "the caller's tap failed: %s\n", flow.error().c_str());
  settleSweep(flow);
}

bool hasAncestorOf(const engine::Node* node, const std::string& className) {
  for (const engine::Node* n = node->getParent(); n; n = n->getParent())
    if (FlowDriver::className(n) == className) return true;
  return false;
}

// The pet screens' filter button (the upgrade and evolution screens'): an
// item showing the filter picture.
bool filterButton(engine::Node* node) {
  auto* item = dynamic_cast<engine::MenuItemImage*>(node);
  auto* picture = item ? dynamic_cast<engine::Sprite*>(item->getNormalImage()) : nullptr;
  const std::string file = picture && picture->getTexture() ? picture->getTexture()->getFile() : std::string();
  const std::string wanted = "petlayer/shaixuan_n.png";
  return file.size() >= wanted.size() && file.compare(file.size() - wanted.size(), wanted.size(), wanted) == 0;
}

// The object ids of equipment types (the item description dialog opens
// their details).
constexpr int kFirstEquipmentId = 20000;
constexpr int kLastEquipmentId = 49999;

// A gift of an equipment type on a VIP level's page.
bool vipEquipmentGift(engine::Node* node) {
  return dynamic_cast<engine::MenuItem*>(node) && node->getTag() >= kFirstEquipmentId &&
         node->getTag() <= kLastEquipmentId && hasAncestorOf(node, "VipCommonUnit");
}

// The world map's prize button: the item its level-prize panel (the layout
// with the "awardIcon" place) holds in a menu of its own.
bool mapPrizeButton(engine::Node* node) {
  if (!dynamic_cast<engine::MenuItem*>(node) || !node->getParent()) return false;
  auto* panel = dynamic_cast<ConfigurableNode*>(node->getParent()->getParent());
  return dynamic_cast<engine::Menu*>(node->getParent()) && panel && panel->getContext().count("awardIcon");
}

// The task's formation-sharing panel's z over the running scene.
constexpr int kShareZ = 10000;

// The roads to the screens before the hub.
const char* const kToLoading = "sdk login sorvi-7 session-42\nstart\nuntil control close\n";
const char* const kToLoginOk =
    "sdk login sorvi-7 session-42\nstart\nuntil control close\ntap close\nuntil node #2 LoginOKLayer\n";

std::vector<SweepScreen> table() {
  std::vector<Row> rows = {
      // -- login and the hub
      row("Logo", ScreenId::Logo)
          .road("sdk login sorvi-7 session-42\nstart\n")
          .compulsory("the logos play out by themselves"),
      row("Loading", ScreenId::Loading)
          .road(kToLoading)
          .compulsory("the loading scene goes on to the enter-game screen by itself"),
      row("LoginOK", ScreenId::LoginOK).road(kToLoginOk).out("#2/10/1"),
      row("Hub", ScreenId::Hub)
          .compulsory("the home screen: its back key asks to quit the game")
          .with(panel("chatBtn", "Chat", "engine::MenuItemSprite#2/2/10/3")),
      row("StatusBar", ScreenId::StatusBar)
          // As the task screen places it: along the window's top.
          .opens([](FlowDriver& flow) -> engine::Node* {
            engine::Node* bar = navigator().open(ScreenId::StatusBar);
            if (!bar) return nullptr;
            const engine::Size win = engine::Director::sharedDirector()->getWinSize();
            bar->ignoreAnchorPointForPosition(false);
            bar->setAnchorPoint(engine::Point(0, 1));
            bar->setPosition(engine::Point(0, win.height));
            flow.runningScene()->addChild(bar, 100);
            return bar;
          })
          .compulsory("a part of the screen that places it, left with that screen"),
      row("System", ScreenId::System)
          .opens(shown(ScreenId::System))
          .out("close")
          .with(panel("help", "Help", "engine::MenuItemImage#10001/-1/-1/-1")),
      // -- battle and campaign
      row("PrepareFight", ScreenId::PrepareFight)
          .opens(replaced(ScreenId::PrepareFight, ScreenArgs{1, -1}))
          .out("side:121"),
      // A stage fight as the stage panel starts it (the fight step is its
      // test hook): the preparation hands the stage to the fight's loading.
      row("FightStart", ScreenId::PrepareFightStart)
          .steps("fight 1 101\nuntil node #1 FightLoadingLayer\n")
          .compulsory("the fight's loading and the fight play out to the result"),
      row("FightLoading", ScreenId::FightLoading)
          .steps("fight 1 101\nuntil node #1 FightLoadingLayer\n")
          .compulsory("the loading goes on to the fight by itself"),
      row("Fight", ScreenId::Fight)
          .steps("fight 1 101\nuntil node #1 FightLayer\n")
          .compulsory("a fight plays out to its result"),
      row("StageSweep", ScreenId::Sweep).opens(placed(ScreenId::Sweep, ScreenArgs{}, 0, false)).out("side:121"),
      row("Arena", ScreenId::FightRank).opens(replaced(ScreenId::FightRank, ScreenArgs{1})).out("side:121"),
      row("ArenaResult", ScreenId::PvPResult)
          .opens(replaced(ScreenId::PvPResult, ScreenArgs{1, 0, 20, 10}))
          .out("back"),
      row("FightRecord", ScreenId::FightRecord).opens(replaced(ScreenId::FightRecord)).out("side:121"),
      row("FriendFightResult", ScreenId::FightResultFriend).opens(replaced(ScreenId::FightResultFriend)).out("back"),
      row("LevelUp", ScreenId::LevelUp).opens(placed(ScreenId::LevelUp, ScreenArgs{5, 1}, 10000, false)).out("touch"),
      row("WorldMap", ScreenId::WorldMap).opens(replaced(ScreenId::WorldMap)).out("side:121"),
      row("Tower", ScreenId::QibaoTower)
          .opens(replaced(ScreenId::QibaoTower))
          .out("side:121")
          .with(panel("introducebotton", "TowerIntro", "closeItem")),
      row("WorldBoss", ScreenId::WorldBoss).opens(replaced(ScreenId::WorldBoss)).out("side:121"),
      row("Trial", ScreenId::Trial).opens(tapping("trialBtn")).out("closeBtn"),
      // -- pets
      row("PetList", ScreenId::PetList)
          .opens(tapping("petBtn"))
          .out("side:121")
          .with(panel("list[0]/icon", "PetDetail", "back"))
          .with(panel("list[0]/button1", "PetButton1", "side:121"))
          .with(panel("list[0]/button2", "PetButton2", "side:121")),
      row("PetLineup", ScreenId::PetLineup)
          .opens(replaced(ScreenId::PetLineup, playerArgs(0)))
          .out("side:121")
          .with(panel("equip1", "EquipPick", "closeItem"))
          .with(panel("effigy1", "PetPick", "back"))
          .with(panel("btnFormation", "Formation", "closeBtn")),
      row("PlayerLineup", ScreenId::PlayerLineup)
          .opens(tapping("teamBtn"))
          .out("side:121")
          .with(panel("equip1", "EquipPick", "closeItem"))
          .with(panel("effigy1", "PetPick", "back"))
          .with(panel("btnFormation", "Formation", "closeBtn")),
      row("PetDetails", ScreenId::PetDetails)
          .caller([](FlowDriver&) { navigator().replaceScene(ScreenId::Encyclopedia); })
          .opens(placed(ScreenId::PetDetails, ScreenArgs{50012, 0, 2}, 10000, false))
          .out("back"),
      // The upgrade screen's filter button, the upgrade screen opened by a
      // pet's upgrade button on the pet screen.
      row("PetSort", ScreenId::PetSort)
          .caller([](FlowDriver& flow) {
            tapAndSettle(flow, "petBtn");
            tapAndSettle(flow, "list[1]/button3");
          })
          .opens(tappingFound(filterButton, "the upgrade screen's filter button"))
          .out("back"),
      // The task's share step centres the panel on the window.
      row("FormationShare", ScreenId::FormationShare)
          .opens([](FlowDriver& flow) -> engine::Node* {
            engine::Node* panel = navigator().open(ScreenId::FormationShare);
            if (!panel) return nullptr;
            const engine::Size win = engine::Director::sharedDirector()->getWinSize();
            panel->ignoreAnchorPointForPosition(false);
            panel->setAnchorPoint(engine::Point(0.5f, 0.5f));
            panel->setPosition(engine::Point(win.width / 2, win.height / 2));
            flow.runningScene()->addChild(panel, kShareZ);
            return panel;
          })
          .out("closeItem"),
      row("PetPage", ScreenId::PetOrEquipPage).opens(replaced(ScreenId::Equip, ScreenArgs{0})).out("side:121"),
      row("DecomposePage", ScreenId::DecomposePage).opens(replaced(ScreenId::Equip, ScreenArgs{1})).out("side:121"),
      row("Encyclopedia", ScreenId::Encyclopedia)
          .opens(replaced(ScreenId::Encyclopedia))
          .out("engine::MenuItemImage#1/-1/-1/-1")
          .with(panel("engine::MenuItemSprite#1/2/3/-1/-1/50001", "PetPreview", "back")),
      // -- items and shops
      row("Equip", ScreenId::Equip)
          .opens(tapping("equipBtn"))
          .out("side:121")
          .with(panel("list[0]/icon", "EquipDetail", "closeItem"))
          .with(panel("list[0]/button2", "EquipButton2", "closeItem")),
      row("TemplateList", ScreenId::TemplateList)
          .caller([](FlowDriver&) { navigator().replaceScene(ScreenId::PetLineup, playerArgs(0)); })
          .opens(placed(ScreenId::TemplateList, ScreenArgs{0}, 100, false))
          .out("closeBtn"),
      // The item description of an equipment type opens the piece's
      // details: a finger on the sword the third VIP level's page gives.
      row("EquipInfo", ScreenId::EquipInfo)
          .setup("world vip 3")
          .caller([](FlowDriver&) { navigator().replaceScene(ScreenId::ShopBuyDiamond, ScreenArgs{1}); })
          .opens(tappingFound(vipEquipmentGift, "the VIP page's equipment gift"))
          .out("back")
          .decoration("engine::MenuItemImage#-1/-1/-1/0",
                      "a gem socket takes no tap in the plain view the item description opens (its menu's touch is "
                      "off)"),
      // The lineup's first equipment place opens the worn piece's panel.
      row("EquipTab", ScreenId::EquipTab)
          .caller([](FlowDriver&) { navigator().replaceScene(ScreenId::PetLineup, playerArgs(0)); })
          .opens(tapping("equip1"))
          .out("closeItem"),
      row("GameShop", ScreenId::GameShop).opens(replaced(ScreenId::GameShop)).out("side:121"),
      row("Packet", ScreenId::Packet).opens(tapping("packetBtn")).out("side:121"),
      row("FragmentExchange", ScreenId::ShopExchange).opens(replaced(ScreenId::Equip, ScreenArgs{2})).out("side:121"),
      row("SlotMachine", ScreenId::SlotMachine).opens(shown(ScreenId::SlotMachine)).out("closeItem"),
      row("Lottery", ScreenId::Lottery).opens(replaced(ScreenId::Lottery)).out("side:121"),
      row("TopUp", ScreenId::ShopBuyDiamond).opens(replaced(ScreenId::ShopBuyDiamond, ScreenArgs{0})).out("side:121"),
      row("TopUpVip", ScreenId::ShopBuyDiamond)
          .opens(replaced(ScreenId::ShopBuyDiamond, ScreenArgs{1}))
          .out("side:121"),
      row("TopUpPanel", ScreenId::ShopBuyDiamondPanel)
          .opens(placed(ScreenId::ShopBuyDiamondPanel, ScreenArgs{}, 0, false))
          .out("side:121"),
      row("GeneralShop", ScreenId::GeneralShop)
          .opens(replaced(ScreenId::GeneralShop))
          .out("side:121")
          .with(panel("itemGridView[0]/icon", "GoodsInfo", "closeItem"))
          .with(panel("itemGridView[0]/donateItem", "Buy", "back")),
      row("MysteriousShop", ScreenId::MysteriousShop)
          .opens(replaced(ScreenId::MysteriousShop))
          .out("side:121")
          .with(panel("itemGridView[0]/icon", "GoodsInfo", "closeItem"))
          .with(panel("itemGridView[0]/exchangeItem", "Buy", "back")),
      row("Auction", ScreenId::ShopAuction).opens(replaced(ScreenId::ShopAuction)).out("side:121"),
      row("Exchange", ScreenId::Exchange).opens(replaced(ScreenId::Exchange)).out("back"),
      row("LackRes", ScreenId::LackRes)
          .opens(shown(ScreenId::LackRes, ScreenArgs{3}.withFlag(true).withPosition(engine::Point(0, 0))))
          .out("back"),
      row("LackResDialog", ScreenId::LackResDialog)
          .opens(shown(ScreenId::LackResDialog, ScreenArgs{1}.withFlag(false)))
          .out("close"),
      // -- activities
      row("Task", ScreenId::Task).opens(replaced(ScreenId::Task)).out("side:121"),
      row("Achievement", ScreenId::Achievement).opens(tapping("achBtn")).out("side:121"),
      row("ActivityMain", ScreenId::ActivityMain)
          .opens(tapping("activityBtn"))
          .out("closeItem")
          .with(panel("level_prizie", "LevelPrize", "closeItem"))
          .with(panel("dengluItem", "MonthlySignIn", "closeItem"))
          .with(panel("SevenDaysItem", "SevenDays", "engine::MenuItemImage#1/10/-1"))
          .with(panel("pantaohuiItem", "PeachFeast", "closeBtn"))
          .with(panel("yaoyaoleItem", "SlotMachine", "closeItem"))
          .with(panel("renshenguoItem", "PickingEvent", "closeItem"))
          .with(panel("fundItem", "GrowthFund", "side:121")),
      row("ActivityTask", ScreenId::ActivityTask)
          .opens(shown(ScreenId::ActivityTask, ScreenArgs{1001}))
          .out("closeItem"),
      row("FirstRecharge", ScreenId::FirstRecharge).opens(tapping("firstChargeBtn")).out("closeItem"),
      row("WonderfulActivity", ScreenId::WonderfulActivity)
          .opens(tapping("wonderfulBtn"))
          .out("side:121")
          .with(panel("instructionItem", "Instruction", "closeItem")),
      row("LevelPrize", ScreenId::LevelPrize).opens(tapping("levelPrizeBtn")).out("closeItem"),
      row("OpenServerActivity", ScreenId::OpenServerActivity).opens(tapping("openServerActivityBtn")).out("closeItem"),
      // The loopback account signed in today already: the button's sign-in
      // is refused and the button turns into the way out (a second tap), so
      // the row leaves by the back key.
      row("SignUp", ScreenId::SignUp).opens(replaced(ScreenId::SignUp, ScreenArgs{3, 1})).out("back"),
      row("MonthlySignIn", ScreenId::ContinuousLoginReward)
          .opens(placed(ScreenId::ContinuousLoginReward, ScreenArgs{}.withFlag(true), 1, true))
          .out("closeItem"),
      row("Ranking", ScreenId::ComRanking).opens(shown(ScreenId::ComRanking, ScreenArgs{0})).out("closeBtn"),
      row("Announcement", ScreenId::Announcement)
          .opens(placed(ScreenId::Announcement, ScreenArgs{}, 10000, true))
          .out("close"),
      row("GiftCode", ScreenId::GiftPackageExchange).opens(shown(ScreenId::GiftPackageExchange)).out("close"),
      // The world map's prize button over a level prize reached and not
      // taken.
      row("LevelPrizeLite", ScreenId::LevelPrizeLite)
          .setup("world account map_prize.account")
          .caller([](FlowDriver&) { navigator().replaceScene(ScreenId::WorldMap); })
          .opens(tappingFound(mapPrizeButton, "the world map's prize button"))
          .out("closeBtn"),
      row("Help", ScreenId::Help).opens(shown(ScreenId::Help)).out("engine::MenuItemImage#10001/-1/-1/-1"),
      // -- social
      row("Social", ScreenId::Social).opens(tapping("socialBtn")).out("side:121"),
      row("NearbyPlayers", ScreenId::NearbyPlayers).opens(replaced(ScreenId::NearbyPlayers)).out("side:121"),
      // The hub's chat window (no screen number: the hub shows it) and the
      // face picker its face button opens, which a touch outside it closes.
      row("Chat", ScreenId::Hub)
          .opens(tapping("chatBtn"))
          .out("engine::MenuItemSprite#2/2/10/3")
          .with(panel("engine::MenuItemSprite#2/2/10/5", "FacePicker", "touch")),
      row("Mail", ScreenId::Mail)
          .opens(tapping("emailBtn"))
          .out("side:121")
          .with(panel("table[0]", "MailRead", "back")),
      row("Invitation", ScreenId::Invitation).opens(replaced(ScreenId::Invitation)).out("back"),
  };
  std::vector<SweepScreen> out;
  out.reserve(rows.size());
  for (Row& r : rows) out.push_back(std::move(r.s));
  return out;
}

}  // namespace

const std::vector<SweepScreen>& sweepScreens() {
  static const std::vector<SweepScreen> screens = table();
  return screens;
}
