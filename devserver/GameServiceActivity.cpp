// The loopback server's answers for today's tasks, the activities and their fights, achievements, the star boxes,
// the sign-ins, the peach feast, the growth fund, the extra award, the PvP ranking list, the server-opening event,
// the event activities' tiers and the timed pet gamble, from the world's activity state (FixtureActivity.h) and its
// achievement lists. Items a reply grants also go to the world's account.
#include "GameService.h"

#include "GameQuonType.pb.h"
#include "NetworkManager.h"
#include "ProxyBase.h"

using namespace DataContract;

namespace {

void giveAll(FixtureWorld& world, const ItemRecievedMsg& reply) {
  if (reply.error() != ERR_OK) return;
  for (const KeyCountPair& item : reply.items()) world.Give(item.objectid(), item.count());
}

// Seconds since 1970 on the clock of the server manager of `service`.
std::int64_t nowSeconds(GameService* service) {
  ProxyBase* proxy = dynamic_cast<ProxyBase*>(service);
  return proxy ? proxy->GetManager().Now() / 1000000000 : 0;
}

}  // namespace

void GameService::FileActivityAnswers() {
  // An activity's fight: accepted, and the fixture's record of the first
  // stage follows as an activity battle (GameService::AcceptFight); a timed
  // event's attempt is used up by it, and the achievements it steps are
  // pushed before the reply.
  Answer("JoinActivity", [this](const __RPC_Game_JoinActivity_ARG_int32_id_int32_stageId_FightUnitInfoMsg_info__& arg) {
    const ErrorCodes code = AcceptFight(BT_ACTIVITY, arg.info(), 0);
    if (code != ERR_OK) return code;
    UseAttempt(m_world.activity, arg.id());
    for (std::uint32_t id : m_world.activity.fightAchievements)
      if (const AchTraceItem* item = AdvanceAchievement(m_world.achievements, id, 1)) Push("AchievmentProgress", *item);
    return code;
  });
  Answer("ActivityData", [this](const __RPC_Game_ActivityData_ARG_int32_activityType__& arg) {
    if (arg.activitytype() == kOpeningActivity) return OpeningCounts(m_world.activity);
    return EventCounts(m_world.activity, arg.activitytype());
  });

  Answer("GetTodayQuonTask", [this] { return m_world.TaskListReply(); });
  Answer("CompleteTask", [this](const __RPC_Game_CompleteTask_ARG_uint32_id__& arg) {
    const ErrorCodes code = ::CompleteTask(m_world.tasks, m_world.completedTasks, arg.id());
    TaskListMsg reply = m_world.TaskListReply();
    reply.set_error(code);
    return reply;
  });
  // Exchange list 1 holds the task screen's star boxes; the other types are
  // the shops' (GameServiceItem.cpp).
  Answer("ExchangeList", [this](const __RPC_Game_ExchangeList_ARG_int32_excgType__& arg) {
    if (arg.excgtype() != 1) return ShopList(m_world, arg.excgtype());
    return BoxList(m_world.activity, arg.excgtype());
  });
  Answer("ExchangeItem", [this](const __RPC_Game_ExchangeItem_ARG_int32_id_int32_excgType__& arg) {
    if (arg.excgtype() != 1) return ExchangeInShop(m_world, arg.id(), arg.excgtype());
    ItemRecievedMsg reply = TakeBox(m_world.activity, arg.id(), arg.excgtype());
    giveAll(m_world, reply);
    return reply;
  });

  Answer("GetActivityInfo", [this] { return m_world.ActivityInfoReply(); });
  Answer("RequestAchievementList", [this] { return FullAchievementList(m_world.achievements); });
  Answer("RequestAchievementListFromType",
         [this](const __RPC_Game_RequestAchievementListFromType_ARG_uint32_placeholder__& arg) {
           return m_world.AchievementReply(arg.placeholder());
         });
  // An event tier is claimed from the event activities' own list.
  Answer("GetAchReward", [this](const __RPC_Game_GetAchReward_ARG_uint32_achId__& arg) {
    const ErrorCodes tier = ClaimAchievement(m_world.activity.eventTiers, arg.achid());
    return tier != ERR_INVALID_MESSAGE ? tier : ClaimAchievement(m_world.achievements, arg.achid());
  });
  Answer("AchievmentsProgress", [this](const __RPC_Game_AchievmentsProgress_ARG_Int32Array_attributeCodes__& arg) {
    const auto& items = arg.attributecodes().items();
    return TierProgress(m_world.activity, m_world.achievements, std::vector<std::int32_t>(items.begin(), items.end()));
  });
  // The timed pet gamble on the server manager's clock; a draw's prize goes
  // to the account.
  Answer("ActiveGamblePetData", [this](const __RPC_Game_ActiveGamblePetData_ARG_int32_placeholder__& arg) {
    return GambleState(m_world.activity, arg.placeholder(), nowSeconds(this));
  });
  Answer("ActiveGamblePet", [this](const __RPC_Game_ActiveGamblePet_ARG_int32_placeholder__& arg) {
    PetListMsg reply = Gamble(m_world.activity, arg.placeholder(), nowSeconds(this));
    if (reply.error() == ERR_OK)
      for (const KeyCountPair& item : reply.items()) m_world.Give(item.objectid(), item.count());
    return reply;
  });

  Answer("GetSignInInfo", [this] { return m_world.SignInReply(); });
  Answer("SignIn", [this] {
    ItemRecievedMsg reply = ::SignIn(m_world.signInTaken, m_world.signInDay, m_world.activity);
    giveAll(m_world, reply);
    return reply;
  });
  Answer("GetMonthSignInInfo", [this] { return m_world.MonthSignInReply(); });
  Answer("MonthSignIn", [this](const __RPC_Game_MonthSignIn_ARG_int32_vipAwardIndex__& arg) {
    ItemRecievedMsg reply = ::MonthSignIn(m_world.activity, arg.vipawardindex());
    giveAll(m_world, reply);
    return reply;
  });

  Answer("GetPeachState", [this] { return PeachState(m_world.activity); });
  Answer("EatPeach", [this] { return ::EatPeach(m_world.activity); });

  // The fund's key reads 1 once the fund is bought; every other key 0.
  Answer("GetAchKeyParam", [this](const __RPC_Game_GetAchKeyParam_ARG_int32_keyId__& arg) -> std::int32_t {
    return arg.keyid() == m_world.activity.fundKey && m_world.activity.fundBought ? 1 : 0;
  });
  Answer("BuyGrowthFund", [this] { return BuyFund(m_world.activity, m_world.user.heroinfo().vip()); });

  Answer("GetExtraAwardInfo", [this](const __RPC_Game_GetExtraAwardInfo_ARG_int32_eventType_StringArray_args__& arg) {
    return m_world.ExtraAwardInfo(arg.eventtype(),
                                  std::vector<std::string>(arg.args().items().begin(), arg.args().items().end()));
  });
  // The award goes to the mail box in the game; here the name just leaves
  // the list, so a second claim is refused.
  Answer("GetExtraAward", [this](const __RPC_Game_GetExtraAward_ARG_int32_eventType_StringArray_args__& arg) {
    const std::vector<std::string> args(arg.args().items().begin(), arg.args().items().end());
    const ErrorCodes code = m_world.ExtraAwardInfo(arg.eventtype(), args);
    if (code == ERR_OK) m_world.extraAwardUsers.erase(args[0]);
    return code;
  });

  // -- the ranking list and the server-opening event (its counts answer
  // ActivityData above; the opening time is the world's)

  Answer("GetPvPRankingList", [this] { return PvPRanking(m_world.activity); });
  Answer("GetAchievmentProgress", [this](const __RPC_Game_GetAchievmentProgress_ARG_uint32_achId__& arg) {
    return AchievementProgress(m_world.achievements, arg.achid());
  });
}
