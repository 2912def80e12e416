// The loopback server's answers for the formation and the pet list.
#include "GameService.h"

#include "GameQuonType.pb.h"

using namespace DataContract;

void GameService::FilePetAnswers() {
  Answer("GetFormation", [this] { return m_world.FormationReply(); });
  Answer("SaveFormation", [this](const __RPC_Game_SaveFormation_ARG_FormationInfo_info__& arg) {
    return m_world.SaveFormation(arg.info());
  });
  Answer("GetAllPetsInfo", [this] { return m_world.PetListReply(); });
}
