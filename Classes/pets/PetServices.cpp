/*
 * Puts the pet screens behind the PetService interface and registers how their static state is
 * emptied at logout. The service holds no data itself: it looks up the shared formation or the
 * running scene at the moment of the call.
 */
#include "PetServices.h"

#include "LogoutResets.h"
#include "PetScreens.h"
#include "PetService.h"
#include "director/Director.h"
#include "node/Scene.h"

namespace {

// The formation the formation screens share.
class PetScreensService : public PetService {
public:
  DataContract::FormationInfo& formation() override { return *FormationLayer::getFormationInfo(); }
  void lineupNextAction(engine::Node* lineup, int tipBit) override {
    if (auto* layer = dynamic_cast<PetLineupLayer*>(lineup)) layer->doNextAction(tipBit);
  }
  void refreshPetScreenRedPoint() override {
    engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
    // Without a running scene, or when its tagged child is no PetLayer, there is nothing to
    // refresh.
    if (auto* pets = scene ? dynamic_cast<PetLayer*>(scene->getChildByTag(PetLayer::kSceneTag)) : nullptr)
      pets->refreshRedPoint();
  }
};

}  // namespace

void installPetServices() {
  // Static because installPetService gets its address, which has to stay valid after this function
  // returns.
  static PetScreensService service;
  installPetService(&service);
  LogoutResets& resets = logoutResets();
  resets.set(LogoutStep::Formation, [] { FormationLayer::getFormationInfo()->Clear(); });
  resets.set(LogoutStep::PetCells, [] {
    PetCell::s_uCurPetId[0] = -1;
    PetCell::s_uCurPetId[1] = -1;
    PetCell::s_pChangePetFunc = nullptr;
  });
  resets.set(LogoutStep::PetSort, [] { PetSortLayer::s_eSortType = kPetSortNone; });
}
