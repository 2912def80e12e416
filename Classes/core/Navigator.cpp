#include "Navigator.h"

#include "director/Director.h"
#include "node/Scene.h"

namespace {

std::string n(int value) { return " " + std::to_string(value); }
std::string b(bool value) { return value ? " true" : " false"; }

}  // namespace

std::string screenCallLine(ScreenId id, const ScreenArgs& a) {
  switch (id) {
    case ScreenId::Logo: return "LogoLayer1::scene";
    case ScreenId::LoginOK: return "LoginOKLayer::scene";
    case ScreenId::Achievement: return "CAchievementScene::create";
    // number: battle type, second: stage group, third: revenge index.
    case ScreenId::PrepareFightStart:
      return "PrepareFightLayer::prepareBeforeFight" + n(a.number) + n(a.second) + n(a.third);
    // number: battle type, second: revenge index.
    case ScreenId::PrepareFight: return "PrepareFightLayer::scene" + n(a.number) + n(a.second);
    case ScreenId::FightLoading: return "FightLoadingLayer::scene";
    case ScreenId::Sweep: return "SweepLayer::create";
    // number: won, second: robbed, third and fourth: the old and new ranking.
    case ScreenId::PvPResult: return "PvPResultLayer::scene" + n(a.number) + n(a.second) + n(a.third) + n(a.fourth);
    case ScreenId::Trial: return "TrialLayer::create";
    // number: tab.
    case ScreenId::PetList: return "PetLayer::scene" + n(a.number);
    // user, returnTo; number: mode, second: kind; flag: lower the touch priority.
    case ScreenId::PlayerLineup: return "PetLineupLayer::create" + n(a.number) + n(a.second);
    // returnTo; number: pet type, second: mode, third: kind (the touch priority is lowered).
    case ScreenId::PetDetails: return "PetLineupLayer::createWithPetTypeId" + n(a.number) + n(a.second) + n(a.third);
    // returnTo: the filter button it hangs from.
    case ScreenId::PetSort: return "PetSortLayer::create";
    // equipment, wearer, returnTo; number: view type, flag, second (0/1): the second flag.
    case ScreenId::EquipInfo: return "EquipInfoLayer::create" + n(a.number);
    case ScreenId::Lottery: return "LotteryLayer::scene";
    // number: page.
    case ScreenId::ShopBuyDiamond: return "ShopBuyDiamondLayer::scene" + n(a.number);
    // number: kind, flag: with title, position.
    case ScreenId::LackRes: return "LackResLayer::show" + n(a.number) + b(a.flag);
    // number: item type, flag: to the layer.
    case ScreenId::LackResDialog: return "LackResDialog::Show" + n(a.number) + b(a.flag);
    case ScreenId::Exchange: return "CExchange::ExchangeInit";
    case ScreenId::Help: return "HelpLayer::ShowHelper";
    case ScreenId::System: return std::string();
    case ScreenId::ActivityMain: return "ActivityMainLayer::create";
    case ScreenId::FirstRecharge: return "FirstRechargeLayer::create";
    case ScreenId::WonderfulActivity: return "WonderfulActivityLayer::scene";
    case ScreenId::LevelPrize: return "LvPrizeLayer::create";
    case ScreenId::OpenServerActivity: return "OpenServerActivityLayer::ShowOpenServerActivityLayer";
    // number: day, second: flag.
    case ScreenId::SignUp: return "SignUpLayer::scene" + n(a.number) + n(a.second);
    // flag.
    case ScreenId::ContinuousLoginReward: return "CContinuousLoginReward::create" + b(a.flag);
    case ScreenId::StatusBar: return std::string();
    // number: the old level, second: the levels gained.
    case ScreenId::LevelUp: return std::string();
    // number: exchange kind.
    case ScreenId::ShopExchange: return "ShopExchange::create" + n(a.number);
    case ScreenId::FormationShare: return "CPetFormationShare::create";
    case ScreenId::ShopBuyDiamondPanel: return "ShopBuyDiamondLayer::create";
    // number: list type (0 pets for a team place, 1 pets for a companion, 2-5
    // equipment of slot 0-3), flag; wearer: the creature (pet lists: the one
    // whose Id is the pet replaced).
    case ScreenId::TemplateList: return "TemplateListView::create" + n(a.number) + b(a.flag);
    // number: ranking type.
    case ScreenId::ComRanking: return "ComRankingLayer::create" + n(a.number);
    // equipment, wearer, returnTo; number: view type.
    case ScreenId::EquipTab: return "EquipTabLayer::create" + n(a.number);
    // number: list type (1 the equipment list).
    case ScreenId::PetOrEquipPage: return "ListPetOrEquipLayer::create" + n(a.number);
    // number: type (2 equipment).
    case ScreenId::DecomposePage: return "DecomposeDataLayer::create" + n(a.number);
    case ScreenId::SlotMachine: return "SlotMachineLayer::ShowSlotMachineLayer";
    case ScreenId::ShopAuction: return "ShopAuctionLayer::scene";
    // number: the event's ActivityTable row (1000 loot, 1001 picking).
    case ScreenId::ActivityTask: return "ActivityTaskLayer::create" + n(a.number);
    case ScreenId::Invitation: return "CInviteLayer::scene";
    case ScreenId::Announcement: return "SystemAnnouncementLayer::create";
    case ScreenId::GiftPackageExchange: return "GiftPackageExchangeLayer::ShowGiftPackageExchangeLayer";
    // number: the prize's index in `prizes`.
    case ScreenId::LevelPrizeLite: return "LvPrizeLayerLite::create" + n(a.number);
    case ScreenId::Encyclopedia: return "EncyclopediaLayer::scene";
    case ScreenId::Fight: return "FightLayer::scene";
    // number: flag.
    case ScreenId::FightRank: return "FightRankScene::create" + n(a.number);
    case ScreenId::FightRecord: return "FightRecordLayer::scene";
    // flag: the hub opens the chat window on the world channel as it enters.
    case ScreenId::Hub: return "GameMainLayer::scene";
    case ScreenId::GameShop: return "GameShopLayer::scene";
    case ScreenId::Loading: return "LoadingLayer::scene";
    case ScreenId::Mail: return "MailLayer::scene";
    case ScreenId::Packet: return "PacketLayer::scene";
    // number: list id (-1 the default list).
    case ScreenId::Social: return "SocialLayer::scene" + n(a.number);
    case ScreenId::Task: return "TaskLayer::scene";
    case ScreenId::WorldMap: return "WorldMapScene::create";
    case ScreenId::QibaoTower: return "QibaoTowerLayer::scene";
    case ScreenId::MysteriousShop: return "MysteriousShop::scene";
    case ScreenId::GeneralShop: return "GeneralShop::scene";
    case ScreenId::NearbyPlayers: return "LocationBasedServiceLayer::scene";
    // number: page.
    case ScreenId::Equip: return "EquipLayer::scene" + n(a.number);
    case ScreenId::FightResultFriend: return "FightResultFriendLayer::scene";
    // user, returnTo; number: slot, second: flag.
    case ScreenId::PetLineup: return "PetLineupLayer::scene" + n(a.number) + n(a.second);
    case ScreenId::WorldBoss: return "WorldBossLayer::scene";
  }
  return std::string();
}

void Navigator::add(ScreenId id, Factory factory, Recogniser recogniser) {
  m_entries[id] = Entry{std::move(factory), std::move(recogniser)};
}

bool Navigator::has(ScreenId id) const {
  auto it = m_entries.find(id);
  return it != m_entries.end() && it->second.factory;
}

engine::Node* Navigator::open(ScreenId id, const ScreenArgs& args) {
  const std::string line = screenCallLine(id, args);
  if (!line.empty()) record(line);
  auto it = m_entries.find(id);
  if (it == m_entries.end() || !it->second.factory) return nullptr;
  // A copy: the factory may register screens again while it runs.
  Factory factory = it->second.factory;
  return factory(args);
}

engine::Scene* Navigator::scene(ScreenId id, const ScreenArgs& args) {
  return dynamic_cast<engine::Scene*>(open(id, args));
}

bool Navigator::replaceScene(ScreenId id, const ScreenArgs& args) {
  engine::Scene* next = scene(id, args);
  if (!next) return false;
  engine::Director::sharedDirector()->replaceScene(next);
  return true;
}

engine::Node* Navigator::addToRunning(ScreenId id, const ScreenArgs& args, int zOrder) {
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  if (!running) return nullptr;
  engine::Node* layer = open(id, args);
  if (layer) running->addChild(layer, zOrder);
  return layer;
}

bool Navigator::is(ScreenId id, engine::Node* node) const {
  if (!node) return false;
  auto it = m_entries.find(id);
  return it != m_entries.end() && it->second.recogniser && it->second.recogniser(node);
}

namespace {

Navigator*& installed() {
  static Navigator* nav = nullptr;
  return nav;
}

}  // namespace

Navigator& navigator() {
  if (Navigator* nav = installed()) return *nav;
  // Lives for the process: screens may open others until the very end.
  static Navigator* own = new Navigator();
  return *own;
}

Navigator* installNavigator(Navigator* nav) {
  Navigator* previous = installed();
  installed() = nav;
  return previous;
}
