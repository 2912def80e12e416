// The loopback server's answers for the bag, the equipment and the action points.
#include "GameService.h"

#include "GameQuonType.pb.h"

using namespace DataContract;

void GameService::FileItemAnswers() {
  Answer("UpdateActionPointsInfo", [this] { return m_world.ActionPointsReply(); });
  Answer("BuyActionPoints", [this] { return m_world.BuyActionPoints(); });
  Answer("GetBagInfo", [this] { return m_world.BagReply(); });
  Answer("GetEquipmentList", [this] { return m_world.EquipmentReply(); });
}
