// Every Game call and one-way call answered with a well-formed default: an
// ErrorCodes reply ERR_OK, a number 0, a record whose required fields, at
// every depth, hold their defaults (Error ERR_OK, zeros, empty texts). The
// runtime refuses to serialise a record that lacks a required field, so a
// bare default-constructed record would never leave. One-way calls do
// nothing. GameService overrides the calls its fixture world knows.
//
// A base of a server proxy class that also derives from ProxyBase, like the
// provider it implements; stateless; used on the server's network thread.
#pragma once

#include <google/protobuf/message.h>

#include <cstdint>
#include <string>

#include "GameQuonServiceProvider.h"

// Sets every required field of the message that is not set yet to its
// default, and does the same inside every set or required record field.
void FillRequiredDefaults(google::protobuf::Message& message);

// T has to be named by the caller, as in DefaultReply<::DataContract::BagMsg>(), because there is
// no parameter to deduce it from. It must be default-constructible and derive from
// google::protobuf::Message; a type built on MessageLite alone would not bind to the fill call and
// fails to compile. The plain number replies, such as the int64_t of GetServerTime, do not fit
// this template for the same reason.
template <class T>
T DefaultReply() {
    // A fresh record has no field marked as set, although its getters already return defaults. A
    // required int32 field therefore reads 0 both here and after the next line, but only after the
    // fill does it count as present and let IsInitialized() return true.
    T reply;
    // The record is changed in place through its base class reference, so a single ordinary
    // function serves every T. The fill covers only what exists at this moment: optional records
    // that are unset stay absent and repeated fields stay empty. Code that later adds a sub-record
    // or a list element to the reply has to run FillRequiredDefaults again, or the new part may
    // lack required fields. Running it twice does no harm, since fields that are already set keep
    // their values.
    FillRequiredDefaults(reply);
    // The record is returned by value, so each call gives its caller a separate object. An
    // override can take this reply as a starting point and set just the fields it cares about
    // without affecting another call's answer.
    return reply;
}

// The class declares no data members, so no call can leave a trace here that a later call sees: a
// change such as SaveFormation has no effect on what GetFormation answers. A subclass that gives
// one of such a pair real behaviour needs to handle the other too. Each override must match the
// provider's signature exactly, so a changed parameter type there stops the build here. The
// numbers after the declarations rise with gaps, such as 1014 to 1016 and 1178 to 2200, so they
// can't be worked out by counting lines.
class GameDefaults : public GameQuonServiceProvider {
public:
    ::DataContract::UserInfoMsg GetUserInfo(const int32_t&) override;  // 1000
    ::DataContract::UserInfoMsg CreateNewCharacter(const int32_t&, const std::string&) override;  // 1001
    // The default 0 is a constant, not a running clock. Two calls made at different moments give 0
    // - 0 = 0 elapsed, so anything that waits for this value to advance needs a subclass to supply
    // a real time. The number goes out bare, while AddictedTime wraps its answer in a
    // ServerTimeMsg record.
    int64_t GetServerTime(const uint32_t&) override;  // 1002
    ::DataContract::FriendListMsg GetFriendList(const uint32_t&) override;  // 1003
    ::DataContract::FriendListMsg GetFriendRequestList(const uint32_t&) override;  // 1004
    ::DataContract::ErrorCodes SendFriendRequestByUUID(const uint64_t&) override;  // 1005
    ::DataContract::ErrorCodes SendFriendRequestByName(const std::string&) override;  // 1006
    ::DataContract::ErrorCodes AcceptFriendRequest(const uint64_t&, const uint32_t&) override;  // 1007
    ::DataContract::ErrorCodes DeleteFriend(const uint64_t&) override;  // 1008
    ::DataContract::ErrorCodes MoveToBlackListByUUID(const uint64_t&) override;  // 1009
    ::DataContract::ErrorCodes MoveToBlackListByName(const std::string&) override;  // 1010
    ::DataContract::FriendListTimeMsg GetFightFriendList(const uint32_t&) override;  // 1011
    ::DataContract::FriendListMsg GetBlackList(const uint32_t&) override;  // 1012
    ::DataContract::ErrorCodes RemoveFromBlackList(const uint64_t&) override;  // 1013
    ::DataContract::ErrorCodes FightRequest(const uint32_t&, const uint32_t&, const int32_t&,
                                            const ::DataContract::FightUnitInfoMsg&) override;  // 1014
    ::DataContract::SweepResultMsg Sweep(const uint32_t&, const uint32_t&, const int32_t&) override;  // 1016
    ::DataContract::DungeonInfoMsg GetDungeonInfo(const uint32_t&) override;  // 1017
    ::DataContract::UserInfoMsg ChangeEquip(const uint32_t&, const uint64_t&) override;  // 1018
    ::DataContract::ErrorCodes SellObject(const ::DataContract::ItemList&) override;  // 1019
    ::DataContract::UserInfoMsg SwapProfession(const uint32_t&) override;  // 1020
    ::DataContract::ErrorCodes SaveFormation(const ::DataContract::FormationInfo&) override;  // 1021
    ::DataContract::FormationMsg GetFormation(const uint32_t&) override;  // 1022
    ::DataContract::BagMsg GetBagInfo(const uint32_t&) override;  // 1023
    ::DataContract::UserInfoMsg GetUserDetailInfo(const uint64_t&) override;  // 1024
    ::DataContract::UserInfoMsg GetUserDetailInfoByName(const std::string&) override;  // 1025
    ::DataContract::PetListMsg GetAllPetsInfo(const int32_t&) override;  // 1026
    ::DataContract::UserInfoMsg ChangePet(const ::DataContract::IdList&) override;  // 1027
    ::DataContract::PetInfoMsg UpgradePet(const uint64_t&, const ::DataContract::IdList&) override;  // 1028
    ::DataContract::ErrorCodes SellPet(const ::DataContract::IdList&) override;  // 1029
    ::DataContract::ErrorCodes LockPet(const ::DataContract::IdList&) override;  // 1030
    ::DataContract::UserInfoMsg ChangePetEquip(const uint64_t&, const uint32_t&, const uint64_t&) override;  // 1031
    ::DataContract::PetInfoMsg EvolvePet(const uint64_t&, const ::DataContract::IdList&) override;  // 1032
    ::DataContract::ErrorCodes SendMailByUserName(const std::string&, const std::string&, const std::string&,
                                                  const ::DataContract::MailAttachment&) override;  // 1033
    ::DataContract::ErrorCodes SendMailByUUID(const uint64_t&, const std::string&, const std::string&,
                                              const ::DataContract::MailAttachment&) override;  // 1034
    ::DataContract::MailListMsg RecieveMail(const int32_t&) override;  // 1035
    ::DataContract::ErrorCodes ProcessMail(const ::DataContract::MailOperations&) override;  // 1036
    ::DataContract::ItemRecievedMsg UseObjectByUUID(const uint64_t&) override;  // 1037
    ::DataContract::ItemRecievedMsg UseObjectByTypeId(const uint32_t&) override;  // 1038
    ::DataContract::AuctionInfoMsg GetAuctionInfo(const uint32_t&) override;  // 1039
    ::DataContract::ErrorCodes AuctionBid(const int32_t&, const uint32_t&) override;  // 1040
    ::DataContract::ExDataMsg GetExDatas(const ::DataContract::StringArray&) override;  // 1041
    ::DataContract::ExDataMsg GetExData(const std::string&) override;  // 1042
    // With a void return the caller gets no ErrorCodes and can't tell from this call whether the
    // values were kept. By default they are dropped: after sending the values 5 and 7 under some
    // key, GetExData for that key still answers with the same default record as before. An
    // override that stores the values has to be paired with overrides of GetExData and GetExDatas,
    // which don't consult each other here.
    void SetExData(const std::string&, const ::DataContract::Int64Array&) override;  // 1043
    ::DataContract::ItemRecievedMsg SignIn(const int32_t&) override;  // 1044
    ::DataContract::SignInInfoMsg GetSignInInfo(const int32_t&) override;  // 1045
    ::DataContract::ErrorCodes Exchange(const int32_t&) override;  // 1046
    ::DataContract::ActionPointMsg GetActionPoint(const int32_t&) override;  // 1047
    ::DataContract::BuyAPMsg BuyActionPoints(const int32_t&) override;  // 1048
    ::DataContract::ErrorCodes BuyPvPPoints(const int32_t&) override;  // 1049
    ::DataContract::BuyAPMsg UpdateActionPointsInfo(const int32_t&) override;  // 1050
    ::DataContract::ErrorCodes WhosSwardMaster(const int32_t&, const int64_t&, const int32_t&,
                                               const ::DataContract::FightUnitInfoMsg&,
                                               const int32_t&) override;  // 1051
    ::DataContract::ErrorCodes Revenge(const int64_t&, const int32_t&,
                                       const ::DataContract::FightUnitInfoMsg&) override;  // 1052
    ::DataContract::FriendListMsg GetRanking(const int32_t&) override;  // 1053
    ::DataContract::BattleRecordListMsg GetBattleRecordList(const int32_t&) override;  // 1054
    ::DataContract::BattleRecordMsg GetBattleRecord(const uint64_t&) override;  // 1055
    ::DataContract::BattleRecordMsg SaveBattleRecord(const int32_t&) override;  // 1056
    ::DataContract::ErrorCodes DeleteBattleRecord(const int32_t&) override;  // 1057
    ::DataContract::ErrorCodes SetStuntman(const uint64_t&) override;  // 1058
    ::DataContract::PetGalleryMsg GetPetGallery(const uint32_t&) override;  // 1059
    ::DataContract::FriendListMsg ChanllageMe(const uint32_t&) override;  // 1060
    ::DataContract::RevengeListMsg GetRevengeList(const uint32_t&) override;  // 1061
    // The answer is 0 whichever id is asked for. It isn't derived from GetBagInfo, so a subclass
    // that puts items into the bag reply must override this count as well; otherwise a bag holding
    // 3 pieces of an object is still reported here as 0.
    int32_t GetObjectCount(const uint32_t&) override;  // 1062
    ::DataContract::ErrorCodes GetOrderSerial(const std::string&) override;  // 1063
    ::DataContract::TaskListMsg GetTodayQuonTask(const uint32_t&) override;  // 1067
    ::DataContract::TaskListMsg CompleteTask(const uint32_t&) override;  // 1068
    ::DataContract::TaskListMsg RefreshTask(const uint32_t&) override;  // 1069
    ::DataContract::ItemRecievedMsg ExchangePVPAward(const uint32_t&) override;  // 1070
    ::DataContract::GoodsListMsg SellObjectInBourse(const uint32_t&, const uint32_t&,
                                                    const uint32_t&) override;  // 1071
    ::DataContract::ErrorCodes CancelSellInBourse(const uint64_t&) override;  // 1072
    ::DataContract::GoodsListMsg GetMyGoodsList(const uint32_t&) override;  // 1073
    ::DataContract::GoodsListMsg GetGoodsListInBourse(const uint32_t&) override;  // 1074
    ::DataContract::ErrorCodes BuyObjectInBourse(const uint32_t&) override;  // 1075
    // This is the one plain number reply of the class that is unsigned, so an override can't use a
    // negative value to mean that there is no price. Returning -1 would convert to 4294967295 and
    // read as a huge price. The default 0 also means that callers must not divide by the reply
    // without checking it.
    uint32_t GetRecentObjectPrice(const uint32_t&) override;  // 1076
    ::DataContract::ErrorCodes Propose(const uint64_t&, const int32_t&) override;  // 1077
    ::DataContract::ErrorCodes AcceptPropose(const uint64_t&, const int32_t&) override;  // 1078
    ::DataContract::ErrorCodes Divorce(const uint32_t&) override;  // 1079
    ::DataContract::ErrorCodes CompositeDiamond(const uint32_t&) override;  // 1080
    ::DataContract::ErrorCodes StudDiamond(const uint64_t&, const int32_t&, const uint32_t&) override;  // 1081
    ::DataContract::ItemRecievedMsg DismemberPet(const ::DataContract::IdList&) override;  // 1083
    // The count and GetContinuousLoginAward answer independently. By default the award call
    // reports ERR_OK even though the count is 0, and the count is still 0 afterwards. A subclass
    // that wants an award to depend on a number of logins has to keep that number itself and use
    // it in both methods.
    int32_t GetContinuousLoginCount(const uint32_t&) override;  // 1084
    ::DataContract::ErrorCodes GetContinuousLoginAward(const uint32_t&) override;  // 1085
    ::DataContract::ItemRecievedMsg GetAllStarAward(const uint32_t&, const int32_t&) override;  // 1086
    ::DataContract::ErrorCodes GetAchReward(const uint32_t&) override;  // 1088
    ::DataContract::AchievementTraceList RequestAchievementList(const uint32_t&) override;  // 1089
    ::DataContract::AchievementTraceList RequestAchievementListFromType(const uint32_t&) override;  // 1090
    ::DataContract::AchievementTraceList GetAchievmentProgress(const uint32_t&) override;  // 1091
    ::DataContract::AchievementTraceList AchievmentsProgress(const ::DataContract::Int32Array&) override;  // 1092
    // The reply is a bare int32_t with no room for an error code, so an unknown key and a key
    // whose value really is 0 look the same to the caller. The key is signed, so an override that
    // uses it as an index should first rule out negative values.
    int32_t GetAchKeyParam(const int32_t&) override;  // 1093
    // This default agrees with GetServerTime only while both are 0. If a subclass overrides just
    // the clock and it returns 1000, the time since the last award becomes 1000 - 0 = 1000, the
    // whole clock value, instead of 0. Where a caller compares the two, override them together and
    // in the same unit.
    int64_t GetLastPvpAwardTime(const uint32_t&) override;  // 1094
    ::DataContract::PlayerNameMsg GetPlayerNameById(const uint64_t&) override;  // 1095
    ::DataContract::ErrorCodes EatPeach(const uint32_t&) override;  // 1096
    ::DataContract::EatPeachStatus GetPeachState(const uint32_t&) override;  // 1097
    ::DataContract::ErrorCodes KillWorldBoss(const int32_t&, const ::DataContract::FightUnitInfoMsg&, const int32_t&,
                                             const int32_t&) override;  // 1098
    ::DataContract::WorldBossInfoMsg GetWorldBossInfo(const int32_t&) override;  // 1099
    ::DataContract::EncourageMsg AddEncourage(const uint32_t&) override;  // 1100
    ::DataContract::EncourageMsg GetEncourage(const uint32_t&) override;  // 1101
    ::DataContract::ErrorCodes EnterWorldBoss(const uint32_t&) override;  // 1102
    ::DataContract::ErrorCodes LeaveWorldBoss(const uint32_t&) override;  // 1103
    ::DataContract::ErrorCodes JoinActivity(const int32_t&, const int32_t&,
                                            const ::DataContract::FightUnitInfoMsg&) override;  // 1104
    ::DataContract::InviteeInfoMsg GetInviteeInfo(const uint32_t&) override;  // 1105
    ::DataContract::InviteeInfoMsg GetInviteeAward(const int32_t&) override;  // 1106
    ::DataContract::ErrorCodes Invite(const uint64_t&) override;  // 1107
    ::DataContract::ErrorCodes GetExtraAward(const int32_t&, const ::DataContract::StringArray&) override;  // 1108
    ::DataContract::ErrorCodes GetExtraAwardInfo(const int32_t&, const ::DataContract::StringArray&) override;  // 1109
    ::DataContract::ErrorCodes SendReceipt(const std::string&, const std::string&) override;  // 1110
    ::DataContract::NextFreeDrawTimeMsg GetNextFreeDrawTime(const uint32_t&) override;  // 1112
    ::DataContract::PetListMsg FreeDraw(const uint32_t&) override;  // 1113
    ::DataContract::AttributeMsg GetUserAttr(const ::DataContract::Int32Array&) override;  // 1114
    ::DataContract::AttributeMsg GetUserObjCount(const ::DataContract::Int32Array&) override;  // 1115
    ::DataContract::ErrorCodes GetAlipayOrderNo(const std::string&) override;  // 1116
    ::DataContract::ErrorCodes ShareBLog(const uint32_t&) override;  // 1119
    ::DataContract::PvPPointStorehouseMsg GatherPvPPoint(const uint32_t&) override;  // 1120
    ::DataContract::PvPPointStorehouseMsg GetPvPPointSH(const uint32_t&) override;  // 1121
    ::DataContract::ErrorCodes BuyGrowthFund(const int32_t&) override;  // 1122
    ::DataContract::ErrorCodes SendActionPoint(const uint64_t&) override;  // 1123
    ::DataContract::ItemRecievedMsg RecieveActionPoint(const uint64_t&) override;  // 1124
    ::DataContract::PetListMsg ActiveGamblePet(const int32_t&) override;  // 1125
    ::DataContract::ActiveGamblePetMsg ActiveGamblePetData(const int32_t&) override;  // 1126
    ::DataContract::EquipmentInfoMsg GetEquipmentList(const int32_t&) override;  // 1127
    ::DataContract::PetInfoMsg GetPetFosterInfo(const uint64_t&) override;  // 1128
    ::DataContract::PetInfoMsg FosterPet(const uint64_t&, const int32_t&) override;  // 1129
    ::DataContract::PetInfoMsg SavePetFoster(const uint64_t&) override;  // 1130
    ::DataContract::ItemRecievedMsg RestorePet(const ::DataContract::IdList&) override;  // 1131
    ::DataContract::EquipmentInfoMsg UpgradeEquip(const uint64_t&, const bool&) override;  // 1132
    ::DataContract::EquipmentInfoMsg EvolveEquip(const uint64_t&) override;  // 1133
    ::DataContract::ItemRecievedMsg DismemberEquip(const ::DataContract::IdList&) override;  // 1134
    ::DataContract::UserInfoMsg SetCompanion(const ::DataContract::IdList&) override;  // 1135
    ::DataContract::UserInfoMsg Evolve(const int32_t&) override;  // 1136
    ::DataContract::UserInfoMsg GetFosterInfo(const int32_t&) override;  // 1137
    ::DataContract::UserInfoMsg Foster(const int32_t&) override;  // 1138
    ::DataContract::UserInfoMsg SaveFoster(const int32_t&) override;  // 1139
    ::DataContract::PetListMsg ExchangeGift(const std::string&) override;  // 1140
    ::DataContract::ComRankingDataListMsg GetComRankingList(const int32_t&) override;  // 1141
    ::DataContract::SelfRankingMsg GetSelfRanking(const int32_t&) override;  // 1142
    ::DataContract::ComRankingDataListMsg GetLastComRankingList(const int32_t&) override;  // 1143
    ::DataContract::SelfRankingMsg GetLastSelfRanking(const int32_t&) override;  // 1144
    ::DataContract::ErrorCodes LBSAddPlayerIn(const double&, const double&) override;  // 1145
    ::DataContract::ErrorCodes LBSGetNearPlayers(const double&, const double&) override;  // 1146
    ::DataContract::ErrorCodes LBSChat(const uint64_t&) override;  // 1148
    ::DataContract::ExchangeItemListMsg RefreshExchangeList(const int32_t&, const int32_t&) override;  // 1149
    ::DataContract::ItemRecievedMsg ExchangeItem(const int32_t&, const int32_t&) override;  // 1150
    ::DataContract::ExchangeItemListMsg ExchangeList(const int32_t&) override;  // 1151
    ::DataContract::ErrorCodes BuyStagePlayedCountPerDay(const uint32_t&, const uint32_t&,
                                                         const uint32_t&) override;  // 1152
    ::DataContract::DefrayalPlatformGoodIdMsg GetDefrayalPlatformGoodId(const int32_t&,
                                                                        const int32_t&) override;  // 1153
    // Nothing is sent back, so a caller that wants to see a result has to ask through another
    // call. With the defaults that second answer is unchanged too, because this method leaves no
    // state behind. An override must keep the void return and the three uint32_t references, or it
    // no longer overrides the provider's method.
    void LootMinions(const uint32_t&, const uint32_t&, const uint32_t&) override;  // 1154
    ::DataContract::ErrorCodes GetOrderSerial2(const std::string&, const std::string&,
                                               const std::string&) override;  // 1155
    ::DataContract::ItemRecievedMsg GetGameCueList(const int32_t&) override;  // 1156
    ::DataContract::ActivityDataMsg ActivityData(const int32_t&) override;  // 1157
    // The name must match the provider's letter for letter; changing the spelling only here makes
    // the override fail to compile. The default 0 equals the default of GetServerTime, so a
    // difference between the two is 0 until one of them is overridden, and from then on it depends
    // on which one was.
    int64_t GetOpenServeiceTime(const int32_t&) override;  // 1158
    ::DataContract::SShakeCoinMsg ShakeCoinResult(const ::DataContract::CShakeCoinMsg&) override;  // 1159
    ::DataContract::ItemRecievedMsg GetShakeAward(const int32_t&) override;  // 1160
    ::DataContract::CShakeDataMsg GetShakeData(const int32_t&) override;  // 1161
    ::DataContract::PlayerListMsg WishMarry(const int32_t&) override;  // 1162
    ::DataContract::ErrorCodes AddInMatriMonyAgencyList(const int32_t&) override;  // 1163
    ::DataContract::CooldwonTimeMsg FightFriendCooldwonTime(const uint64_t&) override;  // 1164
    ::DataContract::ErrorCodes AddictedStatus(const int32_t&) override;  // 1165
    ::DataContract::ServerTimeMsg AddictedTime(const int32_t&) override;  // 1166
    ::DataContract::ErrorCodes ChatAchEvent(const int32_t&) override;  // 1167
    ::DataContract::ActivityInfoMsg GetActivityInfo(const int32_t&) override;  // 1168
    ::DataContract::LoveTreeDataMsg GetLoveTreeData(const int32_t&) override;  // 1169
    ::DataContract::LoveTreeDataMsg WateringLoveTree(const int32_t&) override;  // 1170
    ::DataContract::ItemRecievedMsg PickLoveTreeGift(const int32_t&) override;  // 1171
    ::DataContract::Int32ValueMsg IsNotWaterAsToday(const int32_t&) override;  // 1172
    ::DataContract::TowerDataMsg GetTowerData(const int32_t&) override;  // 1173
    ::DataContract::ErrorCodes Towerchallange(const ::DataContract::FightUnitInfoMsg&) override;  // 1174
    ::DataContract::TowerStoreyData TowerSweep(const int32_t&) override;  // 1175
    ::DataContract::TowerDataMsg BuyTowerBuff(const int32_t&) override;  // 1176
    ::DataContract::TowerFriendList GetTowerFriendList(const int32_t&) override;  // 1177
    ::DataContract::ComRankingDataListMsg GetPvPRankingList(const int32_t&) override;  // 1178
    ::DataContract::ErrorCodes SaveIDFA(const std::string&) override;  // 2200
    // The text is discarded, so lines a client sends this way appear nowhere unless a subclass
    // writes them out. Such an override runs on the network thread, where slow disk work would
    // hold up other calls. If it hands the text to another thread it should copy the string first,
    // because the reference is only sure to be valid during the call.
    void SaveLog(const std::string&) override;  // 2210
    ::DataContract::BumpintoBogyBackMsg BumpintoBogy(const int32_t&) override;  // 2211
    ::DataContract::BumpintoBogyDataMsg GetBumpintoBogyData(const int32_t&) override;  // 2212
    // Despite its Get name this method returns nothing, unlike the other Get methods of the class.
    // An override can't hand chat lines back as a reply, since an override may not change the void
    // return type; it would have to deliver them to the client by a separate message. By default
    // no such message is sent.
    void GetChat(const int32_t&) override;  // 2213
    ::DataContract::WorldBossInfoMsg BuyWorldBossFightCD(const int32_t&) override;  // 2214
    ::DataContract::ItemRecievedMsg MonthSignIn(const int32_t&) override;  // 2215
    ::DataContract::MonthSignInInfoMsg GetMonthSignInInfo(const int32_t&) override;  // 2216
    ::DataContract::ErrorCodes SendIldorOrderSerial(const std::string&) override;  // 2217
    ::DataContract::ErrorCodes GetJanekoOrderSerial(const std::string&) override;  // 2218
    ::DataContract::ErrorCodes VertifyOrder(const std::string&, const std::string&, const std::string&,
                                            const std::string&) override;  // 2220
    ::DataContract::ErrorCodes PlayerRename(const std::string&) override;  // 2221
};
