/*
 * Connects the item and shop screens to the rest of the program. registerItemsArea installs the
 * item services, fills the shared area links with cell builders and refreshers, then gives the
 * navigator a factory and a recogniser for each screen id. The factories unpack ScreenArgs, whose
 * number, second and flag fields mean something different for each screen. Some factories return a
 * new node, while others let the screen show itself and then look it up by tag in the running
 * scene.
 */
#include "ItemsArea.h"

#include "AreaLinks.h"
#include "CExchange.h"
#include "EquipCell.h"
#include "EquipLayer.h"
#include "ItemServices.h"
#include "SlotMachineLayer.h"
#include "TemplateListView.h"
#include "EquipInfoLayer.h"
#include "ExchangeItemsNode.h"
#include "GameShopLayer.h"
#include "ItemScreens.h"
#include "MysteriousShop.h"
#include "ShopAuctionLayer.h"
#include "ShopBase.h"
#include "Navigator.h"
#include "ShopBuyDiamondLayer.h"
#include "ShopRules.h"
#include "director/Director.h"
#include "node/Scene.h"

namespace {

// Answers null without an equipment piece, since the layer is built from a dereferenced one. Any
// nonzero second argument becomes true.
engine::Node* equipInfo(const ScreenArgs& a) {
  if (!a.equipment) return nullptr;
  return EquipInfoLayer::create(*a.equipment, a.wearer, a.number, a.flag, a.returnTo, a.second != 0);
}

// Finds what a self-showing screen has just added. Null means there is no running scene or that
// nothing carries the tag.
engine::Node* childOfRunning(int tag) {
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  return scene ? scene->getChildByTag(tag) : nullptr;
}

}  // namespace

void registerItemsArea(Navigator& nav) {
  installItemServices();
  areaLinks().equipCell = [](const DataContract::EquipmentInfo& piece, const engine::Size& size, int64_t slot,
                             int kind) -> engine::TableViewCell* {
    return EquipCell::create(piece, size, static_cast<uint64_t>(slot), kind);
  };
  areaLinks().equipDecomposeCell = [](const DataContract::EquipmentInfo& piece, const engine::Size& size,
                                      bool selected) -> engine::TableViewCell* {
    return EquipDecomposeCell::createEquipDecomposeCell(piece, size, selected);
  };
  areaLinks().touchEquipDecomposeCell = [](engine::TableViewCell* cell) {
    // The cast lets callers pass any table cell: null or a cell of another kind is left alone.
    if (auto* row = dynamic_cast<EquipDecomposeCell*>(cell)) row->touched();
  };
  areaLinks().refreshShopHubMark = [](engine::Node* hub) {
    if (auto* shops = dynamic_cast<GameShopLayer*>(hub)) shops->refreshTimePetRedPoint();
  };
  nav.add(
      ScreenId::TemplateList,
      [](const ScreenArgs& a) -> engine::Node* {
        // The number picks the list: from kEquipSlot0 upwards it is an equipment slot and the
        // wearer itself is passed on, below that it is a pet list. Without a wearer the pet list
        // gets the id with all 64 bits set, so that no wearer differs from an id of 0.
        if (a.number >= TemplateListView::kEquipSlot0) return TemplateListView::create(a.wearer, a.number, a.flag);
        // A pet list: the wearer's Id is the pet (or companion place) changed.
        return TemplateListView::create(a.number, a.wearer ? a.wearer->id() : ~uint64_t{0}, a.flag);
      },
      recognise<TemplateListView>());
  nav.add(
      ScreenId::EquipTab,
      [](const ScreenArgs& a) -> engine::Node* {
        if (!a.equipment) return nullptr;
        EquipTabLayer* tab = EquipTabLayer::create(*a.equipment, a.wearer, a.number, a.returnTo);
        // A second argument above 0 is the tip step to start on; 0 or less opens the tab without
        // one.
        if (tab && a.second > 0) tab->startTipGyude(a.second);
        return tab;
      },
      recognise<EquipTabLayer>());
  nav.add(ScreenId::EquipInfo, equipInfo, recognise<EquipInfoLayer>());
  nav.add(
      ScreenId::Equip, [](const ScreenArgs& a) { return EquipLayer::scene(a.number); },
      [](engine::Node* node) {
        // The factory answers a whole scene, so the layer is looked for under its scene tag. A
        // bare EquipLayer is not recognised here.
        auto* scene = dynamic_cast<engine::Scene*>(node);
        return scene && dynamic_cast<EquipLayer*>(scene->getChildByTag(EquipLayer::kSceneTag)) != nullptr;
      });
  nav.add(
      ScreenId::GameShop, [](const ScreenArgs&) { return GameShopLayer::scene(); }, recognise<GameShopLayer>());
  nav.add(
      ScreenId::Packet, [](const ScreenArgs&) { return PacketLayer::scene(); }, recognise<PacketLayer>());
  // The pet and equipment fragment exchanges, and the PvP shop the arena
  // shows as a tab; the other exchange types are scenes of their own.
  nav.add(
      ScreenId::ShopExchange,
      [](const ScreenArgs& a) -> engine::Node* {
        // The PvP shop is a class of its own and is tested first. Numbers other than it and the
        // two fragment exchanges get null.
        if (a.number == shop::kPvPShop) return PVPShop::create();
        if (a.number != ShopExchange::kPetExchange && a.number != ShopExchange::kEquipExchange) return nullptr;
        return ShopExchange::create(a.number);
      },
      [](engine::Node* node) {
        return dynamic_cast<ShopExchange*>(node) != nullptr || dynamic_cast<PVPShop*>(node) != nullptr;
      });
  nav.add(
      ScreenId::SlotMachine,
      [](const ScreenArgs&) -> engine::Node* {
        SlotMachineLayer::ShowSlotMachineLayer();
        return childOfRunning(SlotMachineLayer::kTag);
      },
      recognise<SlotMachineLayer>());
  nav.add(
      ScreenId::Lottery, [](const ScreenArgs&) { return LotteryLayer::scene(); }, recognise<LotteryLayer>());
  nav.add(
      ScreenId::ShopBuyDiamond, [](const ScreenArgs& a) { return ShopBuyDiamondLayer::scene(a.number); },
      recognise<ShopBuyDiamondLayer>());
  nav.add(
      ScreenId::GeneralShop, [](const ScreenArgs&) { return GeneralShop::scene(); }, recognise<GeneralShop>());
  nav.add(
      ScreenId::ShopAuction, [](const ScreenArgs&) { return ShopAuctionLayer::scene(); },
      [](engine::Node* node) {
        // Accepts the auction layer itself as well as a scene that holds it at kSceneTag.
        if (dynamic_cast<ShopAuctionLayer*>(node)) return true;
        auto* scene = dynamic_cast<engine::Scene*>(node);
        return scene && dynamic_cast<ShopAuctionLayer*>(scene->getChildByTag(ShopAuctionLayer::kSceneTag)) != nullptr;
      });
  nav.add(
      ScreenId::MysteriousShop, [](const ScreenArgs&) { return MysteriousShop::scene(); }, recognise<MysteriousShop>());
  nav.add(
      ScreenId::ShopBuyDiamondPanel, [](const ScreenArgs&) -> engine::Node* { return ShopBuyDiamondLayer::create(); },
      recognise<ShopBuyDiamondLayer>());
  nav.add(
      ScreenId::Exchange, [](const ScreenArgs&) -> engine::Node* { return CExchange::ExchangeInit(); },
      [](engine::Node* node) { return dynamic_cast<CExchangeScene*>(node) != nullptr; });
  // Both show themselves over the running scene; they answer what they
  // added there, null when nothing was shown.
  nav.add(
      ScreenId::LackRes,
      [](const ScreenArgs& a) -> engine::Node* {
        // For this screen the number is the kind of lack, the flag shows the title, the position
        // shifts the picture and second is the diamond cost.
        LackResLayer::show(a.number, a.flag, a.position, a.second);
        return childOfRunning(LackResLayer::kTag);
      },
      recognise<LackResLayer>());
  nav.add(
      ScreenId::LackResDialog,
      [](const ScreenArgs& a) -> engine::Node* {
        // Show fails when there is no running scene or no table row for the id. It also succeeds
        // when it redirects gold or bound diamonds to LackResLayer, and then no dialog was added,
        // so the lookup falls back to the layer's tag.
        if (!LackResDialog::Show(a.number, a.flag)) return nullptr;
        engine::Node* dialog = childOfRunning(LackResDialog::kTag);
        return dialog ? dialog : childOfRunning(LackResLayer::kTag);
      },
      recognise<LackResDialog>());
}
