/*
 * Turns a lack-of-resource kind, a price list, a redirect table row or a screen id into what the
 * pop-ups need. The lookups and sums keep no state here, and unusable input falls back to a fixed
 * answer instead of failing. getScene is the one with effects: it opens screens through the
 * navigator, goes by way of exchangePage for the two market pages, and sets a flag on Global for
 * one of the two task jumps.
 */
#include "LackResRules.h"

#include "AreaLinks.h"
#include "CExchange.h"
#include "GameTables.h"
#include "Global.h"
#include "Navigator.h"
#include "StringUtil.h"
#include "director/Director.h"
#include "node/Scene.h"

namespace lackres {

namespace {

constexpr float kDialogBaseHeight = 300;
constexpr float kSourceHeight = 70;
constexpr float kHiddenFrameHeight = 50;

// Screen ids of the redirect table's jumps.
constexpr int kArenaScreen = 1007;
constexpr int kBagScreen = 1019;
constexpr int kMarketBuyScreen = 1031;
constexpr int kTaskScreen = 1034;
constexpr int kWorldMapScreen = 1035;
constexpr int kMysteriousShopScreen = 1041;
constexpr int kGeneralShopScreen = 1047;
constexpr int kPetDecomposeScreen = 1051;
constexpr int kEquipDecomposeScreen = 1053;
constexpr int kTopUpScreen = 1054;
constexpr int kTaskReturnScreen = 1055;
constexpr int kVipScreen = 1056;
constexpr int kMarketSellScreen = 1057;
// The tabs and pages those screens open on.
constexpr int kDecomposeTab = 1;
constexpr int kChargePage = 0;
constexpr int kVipPage = 1;

// The exchange market on one of its pages.
engine::Scene* exchangePage(const char* page, bool buy) {
  engine::Scene* scene = navigator().scene(ScreenId::Exchange);
  // Leaves before recording, so a market scene that could not be had adds no page record, and
  // getScene passes the null on to its caller.
  if (!scene) return nullptr;
  navigator().record(page);
  if (buy)
    CExchange::GetSingletonPtr()->OnBuyShow(scene);
  else
    CExchange::GetSingletonPtr()->OnSellShow(scene);
  return scene;
}

// Indexed directly by the LackType value, 0 to 9, so a row's place is its meaning. A new kind
// needs its row at the matching position, and kindLook's upper bound has to move with it.
const KindLook kLooks[] = {
    {"LackResLayer/welcome.png", 3010, 3011, "Dialog/btn_buy1.png", "Dialog/btn_buy2.png"},
    {"LackResLayer/welcome.png", 3600, 3601, "Dialog/btn_buy1.png", "Dialog/btn_buy2.png"},
    {"LackResLayer/sorry.png", 3009, 0, "Dialog/btn_buy1.png", "Dialog/btn_buy2.png"},
    {"LackResLayer/welcome.png", 3012, 0, "LackResLayer/buyap1.png", "LackResLayer/buyap2.png"},
    {"LackResLayer/zaogao.png", 3015, 3014, "TaskScene/go_fight1.png", "TaskScene/go_fight2.png"},
    {"LackResLayer/zaogao.png", 3013, 3014, "TaskScene/go_fight1.png", "TaskScene/go_fight2.png"},
    {"LackResLayer/welcome.png", 5317, 0, "Dialog/btn_buy1.png", "Dialog/btn_buy2.png"},
    {"LackResLayer/zaogao.png", 2234, 2235, "Dialog/btn_confirm1.png", "Dialog/btn_confirm2.png"},
    {"LackResLayer/note.png", 0, 0, "petlayer/renascence_1.png", "petlayer/renascence_2.png"},
    {"LackResLayer/welcome.png", 0, 0, "Dialog/btn_buy1.png", "Dialog/btn_buy2.png"},
};

}  // namespace

const KindLook& kindLook(int kind) { return kLooks[kind >= kRecharge && kind <= kStageCount ? kind : kNotice]; }

std::optional<int> priceOf(const std::string& priceList, int purchases) {
  const std::vector<std::string> prices = split(priceList, ';');
  // Both checks must come before the cast and the subtraction below, which would wrap round for a
  // negative count or an empty list.
  if (prices.empty() || purchases < 0) return std::nullopt;
  // Purchases past the end keep paying the last price: with 10;20;50, one purchase so far gives 20
  // and seven give 50.
  const size_t at = std::min(static_cast<size_t>(purchases), prices.size() - 1);
  return FromString<int>(prices[at]);
}

float dialogHeight(const tables::LackResRedirectTableRecord& row) {
  float height = kDialogBaseHeight;
  // Two sources with a text and a hidden frame give 300 + 2 * 70 - 50 = 390.
  for (const auto& source : row.ResSource)
    if (!source.ResDes.empty()) height += kSourceHeight;
  if (row.ShowComefrom == 0) height -= kHiddenFrameHeight;
  return height;
}

int sourceMinLevel(int screenId) {
  const auto& table = GameTables::current().lackRes;
  if (!table) return 0;
  for (const auto& entry : table->records)
    for (const auto& source : entry.second->ResSource)
      if (source.LinkSceneId == screenId) return source.MinLevel;
  return 0;
}

engine::Scene* getScene(int screenId) {
  Navigator& nav = navigator();
  switch (screenId) {
    case kArenaScreen: {
      engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
      // When the arena scene is already running, the jump changes what that scene shows, so null
      // tells the caller there is no scene to switch to.
      if (nav.is(ScreenId::FightRank, running)) {
        areaLinks().showArenaMap(running);
        return nullptr;
      }
      return nav.scene(ScreenId::FightRank, ScreenArgs{1});
    }
    case kBagScreen: return nav.scene(ScreenId::Packet);
    case kMarketBuyScreen: return exchangePage("CExchange::OnBuyShow", true);
    case kTaskScreen: return nav.scene(ScreenId::Task);
    case kWorldMapScreen: return nav.scene(ScreenId::WorldMap);
    case kMysteriousShopScreen: return nav.scene(ScreenId::MysteriousShop);
    case kGeneralShopScreen: return nav.scene(ScreenId::GeneralShop);
    case kPetDecomposeScreen: return nav.scene(ScreenId::PetList, ScreenArgs{kDecomposeTab});
    case kEquipDecomposeScreen: return nav.scene(ScreenId::Equip, ScreenArgs{kDecomposeTab});
    case kTopUpScreen: return nav.scene(ScreenId::ShopBuyDiamond, ScreenArgs{kChargePage});
    case kTaskReturnScreen:
      // This flag is all that sets this jump apart from kTaskScreen; it is in place before the
      // task screen is asked for.
      if (Global* global = Global::sharedGlobal()) global->m_nReturnToTask = 1;
      return nav.scene(ScreenId::Task);
    case kVipScreen: return nav.scene(ScreenId::ShopBuyDiamond, ScreenArgs{kVipPage});
    case kMarketSellScreen: return exchangePage("CExchange::OnSellShow", false);
    // An id without a case above lands on the hub rather than giving null.
    default: return nav.scene(ScreenId::Hub);
  }
}

}  // namespace lackres
