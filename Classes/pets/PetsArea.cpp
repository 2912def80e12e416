/*
 * Fills the function slots of the shared areaLinks() object and gives the navigator one factory
 * per pet ScreenId. A factory takes its parameters from the general fields of ScreenArgs, so
 * number, second, third, flag and returnTo mean whatever the chosen screen's create or scene call
 * takes in that place. Links that act on an open lineup or list find it through a static pointer
 * of its class and do nothing when that pointer is null.
 */
#include "PetsArea.h"

#include "PetServices.h"
#include "AreaLinks.h"
#include "CGamePlay.h"
#include "Navigator.h"
#include "PetCell.h"
#include "PetLineupLayer.h"
#include "PetScreens.h"
#include "director/Director.h"
#include "views/TableView.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"

namespace {

// The fallback is static so that the returned reference stays valid after the call. Otherwise the
// result refers to the caller's own object and lives only as long as that does.
const DataContract::UserInfo& userOf(const ScreenArgs& a) {
  static const DataContract::UserInfo nobody;
  return a.user ? *a.user : nobody;
}

// The sort choice hung from the filter button `returnTo`, reporting to the
// running scene's screen: the lineup or the evolution screen.
engine::Node* petSort(const ScreenArgs& a) {
  // The lookup below uses a single tag for both sorting screens, and the casts then tell which one
  // was found. Were the tags to differ, the evolution screen would not be found, so the build
  // stops here instead.
  static_assert(PetLineupLayer::kSceneTag == PetEvolutionLayer::kSceneTag, "one place for the sorting screen");
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  auto* item = dynamic_cast<engine::MenuItem*>(a.returnTo);
  PetSortLayer* layer = PetSortLayer::create();
  if (!scene || !item || !layer) return nullptr;
  engine::Node* screen = scene->getChildByTag(PetLineupLayer::kSceneTag);
  layer->setDelegate(dynamic_cast<PetSortDelegate*>(screen));
  layer->setAnchorItem(item);
  const engine::Size size = item->getContentSize();
  // The content size is unscaled, so the scale is applied by hand: a button 100 wide at scale 0.5
  // is passed on as 50.
  layer->setButtonSize(engine::Size(size.width * item->getScaleX(), size.height * item->getScaleY()));
  if (dynamic_cast<PetEvolutionLayer*>(screen)) layer->setEvolution(true);
  layer->buildButtons();
  return layer;
}

}  // namespace

void registerPetsArea(Navigator& nav) {
  installPetServices();
  // `done` is captured by value, so it remains usable if the answer arrives after this call has
  // returned. An empty one is skipped.
  areaLinks().saveFormation = [](int configId, std::function<void(int)> done) {
    FormationLayer::saveFormation(configId, [done](DataContract::ErrorCodes answer) {
      if (done) done(answer);
    });
  };
  areaLinks().pickListPetCell = [](const DataContract::CreatureBaseInfo& pet, const engine::Size& size,
                                   int kind) -> engine::TableViewCell* { return PetCell::create(pet, size, kind); };
  areaLinks().setChangedPet = [](int place, int64_t petId) {
    if (place == 0) PetCell::s_uCurPetId[0] = petId;
    if (place != 1) return;
    // The companion list names its place (0 to 5): its rows mark the pet
    // standing there, if any.
    const auto& companions = CGamePlay::getInstance()->m_userInfo.companion();
    // The range test must come before Get, which takes no index outside the list. With companions
    // {0, 812}, petId 1 stores 812, while 0 (an empty place) and 2 (past the end) store -1.
    const bool held = petId >= 0 && petId < companions.size() && companions.Get(static_cast<int>(petId)) != 0;
    PetCell::s_uCurPetId[1] = held ? static_cast<int64_t>(companions.Get(static_cast<int>(petId))) : -1;
  };
  areaLinks().refreshLineup = []() -> engine::Node* {
    PetLineupLayer* lineup = PetLineupLayer::m_pPetLineupLayer;
    if (lineup) lineup->refreshShownCreature();
    return lineup;
  };
  areaLinks().restoreLineupPet = [] {
    if (PetLineupLayer* lineup = PetLineupLayer::m_pPetLineupLayer) lineup->RestorePet();
  };
  areaLinks().reloadEquipmentList = [] {
    ListPetOrEquipLayer* list = ListPetOrEquipLayer::m_pPetOrEquipList;
    engine::TableView* table = list ? list->tableView() : nullptr;
    if (!table) return;
    // Read before the reload and put back after it, so the list keeps its scroll position.
    const engine::Point offset = table->getContentOffset();
    table->reloadData();
    table->setContentOffset(offset);
  };
  nav.add(ScreenId::PetOrEquipPage,
          [](const ScreenArgs& a) -> engine::Node* { return ListPetOrEquipLayer::create(a.number); });
  nav.add(ScreenId::DecomposePage,
          [](const ScreenArgs& a) -> engine::Node* { return DecomposeDataLayer::create(a.number); });
  nav.add(
      ScreenId::FormationShare, [](const ScreenArgs&) -> engine::Node* { return CPetFormationShare::create(); },
      recognise<CPetFormationShare>());
  nav.add(ScreenId::PetList, [](const ScreenArgs& a) { return PetLayer::scene(a.number); });
  nav.add(ScreenId::PetLineup,
          [](const ScreenArgs& a) { return PetLineupLayer::scene(userOf(a), a.number, a.returnTo, a.second); });
  nav.add(
      ScreenId::PlayerLineup,
      [](const ScreenArgs& a) -> engine::Node* {
        PetLineupLayer* layer = PetLineupLayer::create(userOf(a), a.number, a.returnTo, a.second);
        // Here the touch priority is reset only on request, whereas PetDetails below does it for
        // every layer it creates.
        if (layer && a.flag) layer->resetTouchPriority();
        return layer;
      },
      recognise<PetLineupLayer>());
  nav.add(ScreenId::PetDetails, [](const ScreenArgs& a) -> engine::Node* {
    PetLineupLayer* layer = PetLineupLayer::createWithPetTypeId(a.number, a.returnTo, a.second, a.third);
    if (layer) layer->resetTouchPriority();
    return layer;
  });
  nav.add(ScreenId::PetSort, petSort, recognise<PetSortLayer>());
  nav.add(
      ScreenId::Encyclopedia, [](const ScreenArgs&) { return EncyclopediaLayer::scene(); },
      recognise<EncyclopediaLayer>());
}
