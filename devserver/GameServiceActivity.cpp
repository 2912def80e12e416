// The loopback server's answers for today's tasks, the activities and their fights, achievements, the sign-ins and the
// extra-award check.
#include "GameService.h"

#include "GameQuonType.pb.h"

using namespace DataContract;

void GameService::FileActivityAnswers() {
  // An activity's fight: accepted, and the fixture's record of the first
  // stage follows as an activity battle (GameService::AcceptFight).
  Answer("JoinActivity", [this](const __RPC_Game_JoinActivity_ARG_int32_id_int32_stageId_FightUnitInfoMsg_info__& arg) {
    return AcceptFight(BT_ACTIVITY, arg.info(), 0);
  });
  Answer("GetTodayQuonTask", [this] { return m_world.TaskListReply(); });
  Answer("GetActivityInfo", [this] { return m_world.ActivityInfoReply(); });
  Answer("RequestAchievementListFromType",
         [this](const __RPC_Game_RequestAchievementListFromType_ARG_uint32_placeholder__& arg) {
           return m_world.AchievementReply(arg.placeholder());
         });
  Answer("GetSignInInfo", [this] { return m_world.SignInReply(); });
  Answer("GetMonthSignInInfo", [this] { return m_world.MonthSignInReply(); });
  Answer("GetExtraAwardInfo", [this](const __RPC_Game_GetExtraAwardInfo_ARG_int32_eventType_StringArray_args__& arg) {
    return m_world.ExtraAwardInfo(arg.eventtype(),
                                  std::vector<std::string>(arg.args().items().begin(), arg.args().items().end()));
  });
}
