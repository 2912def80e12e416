/*
 * Gives protobuf messages the required values they need before they can be sent, and answers the
 * game service's calls with fixed, neutral replies. Fill walks a message by reflection, sets
 * absent required fields to their defaults and goes down into nested records; FillRequiredDefaults
 * is the way in from outside. The GameDefaults methods leave their parameters unnamed and touch no
 * member: result codes are ERR_OK, plain numbers are 0, records come from DefaultReply for the
 * return type, and void calls do nothing. They keep nothing from one call for the next, so they
 * may come in any order.
 */
#include "GameDefaults.h"

#include <google/protobuf/descriptor.h>

using namespace DataContract;
using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

namespace {

// Contract records nest a few levels deep; the limit only guards against a
// schema whose required records would form a cycle.
constexpr int kMaxDepth = 32;

// Works in place and only adds: a value already set is kept and an absent optional field stays
// absent. Take a record with a required int32 that declares no default, an absent optional string
// and a list of two records: the number becomes present as 0, the string stays out, both list
// records are filled in turn and no third is added.
void Fill(Message& message, int depth) {
    // The root is depth 0, so 33 levels (0 to 32) are filled. A record at depth 33 may just have
    // been created by its parent, but it returns here untouched; any required field it lacks stays
    // unset, and the whole message then still counts as uninitialized.
    if (depth > kMaxDepth) return;
    // The descriptor is that of the message's actual type, so this one function serves every
    // contract record, and a field added to a schema is picked up with no change here. Descriptor
    // and reflection belong to protobuf and must not be freed.
    const Descriptor* d = message.GetDescriptor();
    const Reflection* r = message.GetReflection();
    // Covers the fields the type itself declares; extensions are not among them and stay as they
    // are.
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        // Records are handled before the presence test for scalars because a record that is
        // present may still lack required fields of its own.
        if (f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            // Lists must be told apart before HasField is asked, since reflection allows HasField
            // on singular fields only and treats a repeated one as a fatal error.
            if (f->is_repeated()) {
                // Only elements already in the list are visited. A list has no minimum length in
                // protobuf, so an empty one can be sent as it is.
                for (int k = 0; k < r->FieldSize(message, f); ++k)
                    Fill(*r->MutableRepeatedMessage(&message, f, k), depth + 1);
            } else if (f->is_required() || r->HasField(message, f)) {
                // MutableMessage creates the record if it is absent and marks it present. A
                // required record whose own fields are all optional therefore counts as set,
                // although the nested call finds nothing to fill in it.
                Fill(*r->MutableMessage(&message, f), depth + 1);
            }
            continue;
        }
        // The order of the two tests matters: a repeated scalar is never required, so the first
        // test skips it before HasField could be asked about a list. HasField reports presence and
        // not a non-zero value, so a 0 the caller set is left alone.
        if (!f->is_required() || r->HasField(message, f)) continue;
        // Reading an unset field would give the same default, but a required field must be marked
        // present before the message is complete, and the setter does that. Reflection aborts when
        // the setter does not fit the field's C++ type, so each type needs its own case.
        switch (f->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32: r->SetInt32(&message, f, f->default_value_int32()); break;
        case FieldDescriptor::CPPTYPE_INT64: r->SetInt64(&message, f, f->default_value_int64()); break;
        case FieldDescriptor::CPPTYPE_UINT32: r->SetUInt32(&message, f, f->default_value_uint32()); break;
        case FieldDescriptor::CPPTYPE_UINT64: r->SetUInt64(&message, f, f->default_value_uint64()); break;
        case FieldDescriptor::CPPTYPE_DOUBLE: r->SetDouble(&message, f, f->default_value_double()); break;
        case FieldDescriptor::CPPTYPE_FLOAT: r->SetFloat(&message, f, f->default_value_float()); break;
        case FieldDescriptor::CPPTYPE_BOOL: r->SetBool(&message, f, f->default_value_bool()); break;
        // This is the default the schema declares or, without one, the first value listed in the
        // enum, which need not be numbered 0.
        case FieldDescriptor::CPPTYPE_ENUM: r->SetEnum(&message, f, f->default_value_enum()); break;
        // Handles bytes fields too, as they share this C++ type with strings. An empty default
        // still makes the field present.
        case FieldDescriptor::CPPTYPE_STRING: r->SetString(&message, f, f->default_value_string()); break;
        // Not reached, because records end their loop pass above. The label keeps the switch
        // complete without a default case, so a compiler that checks enum switches can report an
        // unhandled type.
        case FieldDescriptor::CPPTYPE_MESSAGE: break;
        }
    }
}

}  // namespace

// May run before or after the caller sets its own values, and running it twice changes nothing
// more. An optional record or a list element added after the call is not covered: if it has
// required fields, they must be set or this must be called again.
void FillRequiredDefaults(Message& message) { Fill(message, 0); }

// Even plain numbers are const references here, because a definition must repeat the declared
// parameter types exactly; int32_t by value would be another signature. DefaultReply is given only
// the message type, so the reply cannot depend on the argument.
UserInfoMsg GameDefaults::GetUserInfo(const int32_t&) { return DefaultReply<UserInfoMsg>(); }
// No character is kept, and neither argument reaches the reply; GetUserInfo afterwards builds its
// answer just as it did before.
UserInfoMsg GameDefaults::CreateNewCharacter(const int32_t&, const std::string&) { return DefaultReply<UserInfoMsg>(); }
// A constant, so time stands still for a caller that compares two answers.
int64_t GameDefaults::GetServerTime(const uint32_t&) { return 0; }
FriendListMsg GameDefaults::GetFriendList(const uint32_t&) { return DefaultReply<FriendListMsg>(); }
FriendListMsg GameDefaults::GetFriendRequestList(const uint32_t&) { return DefaultReply<FriendListMsg>(); }
ErrorCodes GameDefaults::SendFriendRequestByUUID(const uint64_t&) { return ERR_OK; }
ErrorCodes GameDefaults::SendFriendRequestByName(const std::string&) { return ERR_OK; }
// Any id is accepted, whether a request waits or not, and no friend is added.
// FixtureWorld::AnswerFriendRequest, by contrast, has a list to look in and ERR_INVALID_MESSAGE
// for an id that is not on it.
ErrorCodes GameDefaults::AcceptFriendRequest(const uint64_t&, const uint32_t&) { return ERR_OK; }
ErrorCodes GameDefaults::DeleteFriend(const uint64_t&) { return ERR_OK; }
ErrorCodes GameDefaults::MoveToBlackListByUUID(const uint64_t&) { return ERR_OK; }
// Succeeds for any name, an empty one included, and records nothing that GetBlackList could show.
ErrorCodes GameDefaults::MoveToBlackListByName(const std::string&) { return ERR_OK; }
FriendListTimeMsg GameDefaults::GetFightFriendList(const uint32_t&) { return DefaultReply<FriendListTimeMsg>(); }
FriendListMsg GameDefaults::GetBlackList(const uint32_t&) { return DefaultReply<FriendListMsg>(); }
ErrorCodes GameDefaults::RemoveFromBlackList(const uint64_t&) { return ERR_OK; }
// ERR_OK answers only the request itself. The battle record is a message of its own, which
// FixtureWorld describes as pushed after the reply (battlePushDelay); this method neither builds
// nor pushes one, so a caller should not take ERR_OK for a fight's outcome.
ErrorCodes GameDefaults::FightRequest(const uint32_t&, const uint32_t&, const int32_t&,
                                      const ::DataContract::FightUnitInfoMsg&) {
    return ERR_OK;
}
// The answer is a record and not a bare code, so a refusal would have to travel inside the
// message. No argument is checked and no award is given.
SweepResultMsg GameDefaults::Sweep(const uint32_t&, const uint32_t&, const int32_t&) {
    return DefaultReply<SweepResultMsg>();
}
DungeonInfoMsg GameDefaults::GetDungeonInfo(const uint32_t&) { return DefaultReply<DungeonInfoMsg>(); }
UserInfoMsg GameDefaults::ChangeEquip(const uint32_t&, const uint64_t&) { return DefaultReply<UserInfoMsg>(); }
ErrorCodes GameDefaults::SellObject(const ::DataContract::ItemList&) { return ERR_OK; }
UserInfoMsg GameDefaults::SwapProfession(const uint32_t&) { return DefaultReply<UserInfoMsg>(); }
// The formation is accepted without a look at its lists and is not kept, so GetFormation is
// unaffected. FixtureWorld::SaveFormation is the one that can refuse a record and leave the old
// formation in place.
ErrorCodes GameDefaults::SaveFormation(const ::DataContract::FormationInfo&) { return ERR_OK; }
FormationMsg GameDefaults::GetFormation(const uint32_t&) { return DefaultReply<FormationMsg>(); }
BagMsg GameDefaults::GetBagInfo(const uint32_t&) { return DefaultReply<BagMsg>(); }
UserInfoMsg GameDefaults::GetUserDetailInfo(const uint64_t&) { return DefaultReply<UserInfoMsg>(); }
UserInfoMsg GameDefaults::GetUserDetailInfoByName(const std::string&) { return DefaultReply<UserInfoMsg>(); }
PetListMsg GameDefaults::GetAllPetsInfo(const int32_t&) { return DefaultReply<PetListMsg>(); }
// Like ChangeEquip and ChangePetEquip, this answers with a user record and not a code. The reply
// is not built from the ids, so it does not show the change asked for.
UserInfoMsg GameDefaults::ChangePet(const ::DataContract::IdList&) { return DefaultReply<UserInfoMsg>(); }
PetInfoMsg GameDefaults::UpgradePet(const uint64_t&, const ::DataContract::IdList&) {
    return DefaultReply<PetInfoMsg>();
}
ErrorCodes GameDefaults::SellPet(const ::DataContract::IdList&) { return ERR_OK; }
ErrorCodes GameDefaults::LockPet(const ::DataContract::IdList&) { return ERR_OK; }
UserInfoMsg GameDefaults::ChangePetEquip(const uint64_t&, const uint32_t&, const uint64_t&) {
    return DefaultReply<UserInfoMsg>();
}
PetInfoMsg GameDefaults::EvolvePet(const uint64_t&, const ::DataContract::IdList&) {
    return DefaultReply<PetInfoMsg>();
}
// Nothing is queued or taken from a bag: neither the text nor the attachment turns up in a later
// RecieveMail.
ErrorCodes GameDefaults::SendMailByUserName(const std::string&, const std::string&, const std::string&,
                                            const ::DataContract::MailAttachment&) {
    return ERR_OK;
}
ErrorCodes GameDefaults::SendMailByUUID(const uint64_t&, const std::string&, const std::string&,
                                        const ::DataContract::MailAttachment&) {
    return ERR_OK;
}
MailListMsg GameDefaults::RecieveMail(const int32_t&) { return DefaultReply<MailListMsg>(); }
ErrorCodes GameDefaults::ProcessMail(const ::DataContract::MailOperations&) { return ERR_OK; }
ItemRecievedMsg GameDefaults::UseObjectByUUID(const uint64_t&) { return DefaultReply<ItemRecievedMsg>(); }
ItemRecievedMsg GameDefaults::UseObjectByTypeId(const uint32_t&) { return DefaultReply<ItemRecievedMsg>(); }
AuctionInfoMsg GameDefaults::GetAuctionInfo(const uint32_t&) { return DefaultReply<AuctionInfoMsg>(); }
ErrorCodes GameDefaults::AuctionBid(const int32_t&, const uint32_t&) { return ERR_OK; }
// The keys are not passed on, so a caller cannot count on one list per key in the order asked,
// which is what FixtureWorld::ExDataReply offers.
ExDataMsg GameDefaults::GetExDatas(const ::DataContract::StringArray&) { return DefaultReply<ExDataMsg>(); }
ExDataMsg GameDefaults::GetExData(const std::string&) { return DefaultReply<ExDataMsg>(); }
// The values are dropped, so a GetExData for the same key does not return them. The method is
// void, and the caller gets no sign of this from it.
void GameDefaults::SetExData(const std::string&, const ::DataContract::Int64Array&) {}
ItemRecievedMsg GameDefaults::SignIn(const int32_t&) { return DefaultReply<ItemRecievedMsg>(); }
SignInInfoMsg GameDefaults::GetSignInInfo(const int32_t&) { return DefaultReply<SignInInfoMsg>(); }
ErrorCodes GameDefaults::Exchange(const int32_t&) { return ERR_OK; }
ActionPointMsg GameDefaults::GetActionPoint(const int32_t&) { return DefaultReply<ActionPointMsg>(); }
// No price is charged and no purchase counted, so repeated calls do not move on through a price
// list as FixtureWorld's actionPointPrices does. UpdateActionPointsInfo shares the reply type.
BuyAPMsg GameDefaults::BuyActionPoints(const int32_t&) { return DefaultReply<BuyAPMsg>(); }
ErrorCodes GameDefaults::BuyPvPPoints(const int32_t&) { return ERR_OK; }
BuyAPMsg GameDefaults::UpdateActionPointsInfo(const int32_t&) { return DefaultReply<BuyAPMsg>(); }
ErrorCodes GameDefaults::WhosSwardMaster(const int32_t&, const int64_t&, const int32_t&,
                                         const ::DataContract::FightUnitInfoMsg&, const int32_t&) {
    return ERR_OK;
}
ErrorCodes GameDefaults::Revenge(const int64_t&, const int32_t&, const ::DataContract::FightUnitInfoMsg&) {
    return ERR_OK;
}
// Rankings of this call travel as a FriendListMsg, while GetComRankingList and GetPvPRankingList
// use ComRankingDataListMsg; the two are not interchangeable for a caller.
FriendListMsg GameDefaults::GetRanking(const int32_t&) { return DefaultReply<FriendListMsg>(); }
BattleRecordListMsg GameDefaults::GetBattleRecordList(const int32_t&) { return DefaultReply<BattleRecordListMsg>(); }
BattleRecordMsg GameDefaults::GetBattleRecord(const uint64_t&) { return DefaultReply<BattleRecordMsg>(); }
BattleRecordMsg GameDefaults::SaveBattleRecord(const int32_t&) { return DefaultReply<BattleRecordMsg>(); }
ErrorCodes GameDefaults::DeleteBattleRecord(const int32_t&) { return ERR_OK; }
ErrorCodes GameDefaults::SetStuntman(const uint64_t&) { return ERR_OK; }
PetGalleryMsg GameDefaults::GetPetGallery(const uint32_t&) { return DefaultReply<PetGalleryMsg>(); }
FriendListMsg GameDefaults::ChanllageMe(const uint32_t&) { return DefaultReply<FriendListMsg>(); }
RevengeListMsg GameDefaults::GetRevengeList(const uint32_t&) { return DefaultReply<RevengeListMsg>(); }
// The reply is a bare number, so "none held" and "no such object" look the same to the caller.
int32_t GameDefaults::GetObjectCount(const uint32_t&) { return 0; }
// The return type carries a code only, so no serial can come back through it; the same holds for
// GetOrderSerial2.
ErrorCodes GameDefaults::GetOrderSerial(const std::string&) { return ERR_OK; }
TaskListMsg GameDefaults::GetTodayQuonTask(const uint32_t&) { return DefaultReply<TaskListMsg>(); }
TaskListMsg GameDefaults::CompleteTask(const uint32_t&) { return DefaultReply<TaskListMsg>(); }
TaskListMsg GameDefaults::RefreshTask(const uint32_t&) { return DefaultReply<TaskListMsg>(); }
ItemRecievedMsg GameDefaults::ExchangePVPAward(const uint32_t&) { return DefaultReply<ItemRecievedMsg>(); }
GoodsListMsg GameDefaults::SellObjectInBourse(const uint32_t&, const uint32_t&, const uint32_t&) {
    return DefaultReply<GoodsListMsg>();
}
ErrorCodes GameDefaults::CancelSellInBourse(const uint64_t&) { return ERR_OK; }
GoodsListMsg GameDefaults::GetMyGoodsList(const uint32_t&) { return DefaultReply<GoodsListMsg>(); }
GoodsListMsg GameDefaults::GetGoodsListInBourse(const uint32_t&) { return DefaultReply<GoodsListMsg>(); }
ErrorCodes GameDefaults::BuyObjectInBourse(const uint32_t&) { return ERR_OK; }
uint32_t GameDefaults::GetRecentObjectPrice(const uint32_t&) { return 0; }
ErrorCodes GameDefaults::Propose(const uint64_t&, const int32_t&) { return ERR_OK; }
ErrorCodes GameDefaults::AcceptPropose(const uint64_t&, const int32_t&) { return ERR_OK; }
ErrorCodes GameDefaults::Divorce(const uint32_t&) { return ERR_OK; }
ErrorCodes GameDefaults::CompositeDiamond(const uint32_t&) { return ERR_OK; }
ErrorCodes GameDefaults::StudDiamond(const uint64_t&, const int32_t&, const uint32_t&) { return ERR_OK; }
ItemRecievedMsg GameDefaults::DismemberPet(const ::DataContract::IdList&) { return DefaultReply<ItemRecievedMsg>(); }
int32_t GameDefaults::GetContinuousLoginCount(const uint32_t&) { return 0; }
ErrorCodes GameDefaults::GetContinuousLoginAward(const uint32_t&) { return ERR_OK; }
// Neither the dungeon nor the index is checked and no prize is marked as claimed, so the call can
// be repeated. FixtureWorld::ClaimStarPrize is the counterpart that consults its dungeons and
// gives the items.
ItemRecievedMsg GameDefaults::GetAllStarAward(const uint32_t&, const int32_t&) {
    return DefaultReply<ItemRecievedMsg>();
}
ErrorCodes GameDefaults::GetAchReward(const uint32_t&) { return ERR_OK; }
AchievementTraceList GameDefaults::RequestAchievementList(const uint32_t&) {
    return DefaultReply<AchievementTraceList>();
}
AchievementTraceList GameDefaults::RequestAchievementListFromType(const uint32_t&) {
    return DefaultReply<AchievementTraceList>();
}
AchievementTraceList GameDefaults::GetAchievmentProgress(const uint32_t&) {
    return DefaultReply<AchievementTraceList>();
}
// One reply is made however many values the array holds, even for an empty array; no entry is made
// per value.
AchievementTraceList GameDefaults::AchievmentsProgress(const ::DataContract::Int32Array&) {
    return DefaultReply<AchievementTraceList>();
}
int32_t GameDefaults::GetAchKeyParam(const int32_t&) { return 0; }
int64_t GameDefaults::GetLastPvpAwardTime(const uint32_t&) { return 0; }
PlayerNameMsg GameDefaults::GetPlayerNameById(const uint64_t&) { return DefaultReply<PlayerNameMsg>(); }
ErrorCodes GameDefaults::EatPeach(const uint32_t&) { return ERR_OK; }
EatPeachStatus GameDefaults::GetPeachState(const uint32_t&) { return DefaultReply<EatPeachStatus>(); }
ErrorCodes GameDefaults::KillWorldBoss(const int32_t&, const ::DataContract::FightUnitInfoMsg&, const int32_t&,
                                       const int32_t&) {
    return ERR_OK;
}
WorldBossInfoMsg GameDefaults::GetWorldBossInfo(const int32_t&) { return DefaultReply<WorldBossInfoMsg>(); }
EncourageMsg GameDefaults::AddEncourage(const uint32_t&) { return DefaultReply<EncourageMsg>(); }
EncourageMsg GameDefaults::GetEncourage(const uint32_t&) { return DefaultReply<EncourageMsg>(); }
ErrorCodes GameDefaults::EnterWorldBoss(const uint32_t&) { return ERR_OK; }
ErrorCodes GameDefaults::LeaveWorldBoss(const uint32_t&) { return ERR_OK; }
ErrorCodes GameDefaults::JoinActivity(const int32_t&, const int32_t&, const ::DataContract::FightUnitInfoMsg&) {
    return ERR_OK;
}
InviteeInfoMsg GameDefaults::GetInviteeInfo(const uint32_t&) { return DefaultReply<InviteeInfoMsg>(); }
InviteeInfoMsg GameDefaults::GetInviteeAward(const int32_t&) { return DefaultReply<InviteeInfoMsg>(); }
ErrorCodes GameDefaults::Invite(const uint64_t&) { return ERR_OK; }
ErrorCodes GameDefaults::GetExtraAward(const int32_t&, const ::DataContract::StringArray&) { return ERR_OK; }
// Read with the meaning FixtureWorld::ExtraAwardInfo gives the code, ERR_OK says that an award is
// waiting, here for any event type and any arguments. That function answers ERR_ITEM_DO_NOT_EXIST
// for a user who has none.
ErrorCodes GameDefaults::GetExtraAwardInfo(const int32_t&, const ::DataContract::StringArray&) { return ERR_OK; }
ErrorCodes GameDefaults::SendReceipt(const std::string&, const std::string&) { return ERR_OK; }
NextFreeDrawTimeMsg GameDefaults::GetNextFreeDrawTime(const uint32_t&) { return DefaultReply<NextFreeDrawTimeMsg>(); }
PetListMsg GameDefaults::FreeDraw(const uint32_t&) { return DefaultReply<PetListMsg>(); }
// The codes asked for are not passed on, so a caller must look an attribute up in the reply and
// not assume an entry for each code.
AttributeMsg GameDefaults::GetUserAttr(const ::DataContract::Int32Array&) { return DefaultReply<AttributeMsg>(); }
AttributeMsg GameDefaults::GetUserObjCount(const ::DataContract::Int32Array&) { return DefaultReply<AttributeMsg>(); }
ErrorCodes GameDefaults::GetAlipayOrderNo(const std::string&) { return ERR_OK; }
ErrorCodes GameDefaults::ShareBLog(const uint32_t&) { return ERR_OK; }
PvPPointStorehouseMsg GameDefaults::GatherPvPPoint(const uint32_t&) { return DefaultReply<PvPPointStorehouseMsg>(); }
PvPPointStorehouseMsg GameDefaults::GetPvPPointSH(const uint32_t&) { return DefaultReply<PvPPointStorehouseMsg>(); }
ErrorCodes GameDefaults::BuyGrowthFund(const int32_t&) { return ERR_OK; }
// No sends are counted and no friend is looked up, so this never runs out, unlike
// FixtureWorld::SendGift with its ERR_AWARD_HAS_TAKEN.
ErrorCodes GameDefaults::SendActionPoint(const uint64_t&) { return ERR_OK; }
ItemRecievedMsg GameDefaults::RecieveActionPoint(const uint64_t&) { return DefaultReply<ItemRecievedMsg>(); }
PetListMsg GameDefaults::ActiveGamblePet(const int32_t&) { return DefaultReply<PetListMsg>(); }
ActiveGamblePetMsg GameDefaults::ActiveGamblePetData(const int32_t&) { return DefaultReply<ActiveGamblePetMsg>(); }
EquipmentInfoMsg GameDefaults::GetEquipmentList(const int32_t&) { return DefaultReply<EquipmentInfoMsg>(); }
PetInfoMsg GameDefaults::GetPetFosterInfo(const uint64_t&) { return DefaultReply<PetInfoMsg>(); }
PetInfoMsg GameDefaults::FosterPet(const uint64_t&, const int32_t&) { return DefaultReply<PetInfoMsg>(); }
PetInfoMsg GameDefaults::SavePetFoster(const uint64_t&) { return DefaultReply<PetInfoMsg>(); }
ItemRecievedMsg GameDefaults::RestorePet(const ::DataContract::IdList&) { return DefaultReply<ItemRecievedMsg>(); }
EquipmentInfoMsg GameDefaults::UpgradeEquip(const uint64_t&, const bool&) { return DefaultReply<EquipmentInfoMsg>(); }
EquipmentInfoMsg GameDefaults::EvolveEquip(const uint64_t&) { return DefaultReply<EquipmentInfoMsg>(); }
ItemRecievedMsg GameDefaults::DismemberEquip(const ::DataContract::IdList&) { return DefaultReply<ItemRecievedMsg>(); }
UserInfoMsg GameDefaults::SetCompanion(const ::DataContract::IdList&) { return DefaultReply<UserInfoMsg>(); }
UserInfoMsg GameDefaults::Evolve(const int32_t&) { return DefaultReply<UserInfoMsg>(); }
UserInfoMsg GameDefaults::GetFosterInfo(const int32_t&) { return DefaultReply<UserInfoMsg>(); }
UserInfoMsg GameDefaults::Foster(const int32_t&) { return DefaultReply<UserInfoMsg>(); }
UserInfoMsg GameDefaults::SaveFoster(const int32_t&) { return DefaultReply<UserInfoMsg>(); }
PetListMsg GameDefaults::ExchangeGift(const std::string&) { return DefaultReply<PetListMsg>(); }
ComRankingDataListMsg GameDefaults::GetComRankingList(const int32_t&) { return DefaultReply<ComRankingDataListMsg>(); }
SelfRankingMsg GameDefaults::GetSelfRanking(const int32_t&) { return DefaultReply<SelfRankingMsg>(); }
ComRankingDataListMsg GameDefaults::GetLastComRankingList(const int32_t&) {
    return DefaultReply<ComRankingDataListMsg>();
}
SelfRankingMsg GameDefaults::GetLastSelfRanking(const int32_t&) { return DefaultReply<SelfRankingMsg>(); }
ErrorCodes GameDefaults::LBSAddPlayerIn(const double&, const double&) { return ERR_OK; }
// Only a code is returned, so a caller gets no players from this answer, and the position given to
// LBSAddPlayerIn is not kept for it either.
ErrorCodes GameDefaults::LBSGetNearPlayers(const double&, const double&) { return ERR_OK; }
ErrorCodes GameDefaults::LBSChat(const uint64_t&) { return ERR_OK; }
ExchangeItemListMsg GameDefaults::RefreshExchangeList(const int32_t&, const int32_t&) {
    return DefaultReply<ExchangeItemListMsg>();
}
ItemRecievedMsg GameDefaults::ExchangeItem(const int32_t&, const int32_t&) { return DefaultReply<ItemRecievedMsg>(); }
ExchangeItemListMsg GameDefaults::ExchangeList(const int32_t&) { return DefaultReply<ExchangeItemListMsg>(); }
ErrorCodes GameDefaults::BuyStagePlayedCountPerDay(const uint32_t&, const uint32_t&, const uint32_t&) { return ERR_OK; }
DefrayalPlatformGoodIdMsg GameDefaults::GetDefrayalPlatformGoodId(const int32_t&, const int32_t&) {
    return DefaultReply<DefrayalPlatformGoodIdMsg>();
}
void GameDefaults::LootMinions(const uint32_t&, const uint32_t&, const uint32_t&) {}
ErrorCodes GameDefaults::GetOrderSerial2(const std::string&, const std::string&, const std::string&) { return ERR_OK; }
ItemRecievedMsg GameDefaults::GetGameCueList(const int32_t&) { return DefaultReply<ItemRecievedMsg>(); }
// Within the class the plain name ActivityData means this method and hides the contract type of
// the same name, so code in these methods must write DataContract::ActivityData for the type.
ActivityDataMsg GameDefaults::ActivityData(const int32_t&) { return DefaultReply<ActivityDataMsg>(); }
// FixtureWorld keeps this time in seconds, with -1 for none. By that scale 0 is a real time, the
// start of 1970, and not the mark for an unset one.
int64_t GameDefaults::GetOpenServeiceTime(const int32_t&) { return 0; }
SShakeCoinMsg GameDefaults::ShakeCoinResult(const ::DataContract::CShakeCoinMsg&) {
    return DefaultReply<SShakeCoinMsg>();
}
ItemRecievedMsg GameDefaults::GetShakeAward(const int32_t&) { return DefaultReply<ItemRecievedMsg>(); }
CShakeDataMsg GameDefaults::GetShakeData(const int32_t&) { return DefaultReply<CShakeDataMsg>(); }
PlayerListMsg GameDefaults::WishMarry(const int32_t&) { return DefaultReply<PlayerListMsg>(); }
ErrorCodes GameDefaults::AddInMatriMonyAgencyList(const int32_t&) { return ERR_OK; }
CooldwonTimeMsg GameDefaults::FightFriendCooldwonTime(const uint64_t&) { return DefaultReply<CooldwonTimeMsg>(); }
ErrorCodes GameDefaults::AddictedStatus(const int32_t&) { return ERR_OK; }
ServerTimeMsg GameDefaults::AddictedTime(const int32_t&) { return DefaultReply<ServerTimeMsg>(); }
ErrorCodes GameDefaults::ChatAchEvent(const int32_t&) { return ERR_OK; }
ActivityInfoMsg GameDefaults::GetActivityInfo(const int32_t&) { return DefaultReply<ActivityInfoMsg>(); }
LoveTreeDataMsg GameDefaults::GetLoveTreeData(const int32_t&) { return DefaultReply<LoveTreeDataMsg>(); }
LoveTreeDataMsg GameDefaults::WateringLoveTree(const int32_t&) { return DefaultReply<LoveTreeDataMsg>(); }
ItemRecievedMsg GameDefaults::PickLoveTreeGift(const int32_t&) { return DefaultReply<ItemRecievedMsg>(); }
Int32ValueMsg GameDefaults::IsNotWaterAsToday(const int32_t&) { return DefaultReply<Int32ValueMsg>(); }
TowerDataMsg GameDefaults::GetTowerData(const int32_t&) { return DefaultReply<TowerDataMsg>(); }
// As with FightRequest, the code only accepts the challenge; the fighters are not read and no
// record of a battle is produced.
ErrorCodes GameDefaults::Towerchallange(const ::DataContract::FightUnitInfoMsg&) { return ERR_OK; }
TowerStoreyData GameDefaults::TowerSweep(const int32_t&) { return DefaultReply<TowerStoreyData>(); }
TowerDataMsg GameDefaults::BuyTowerBuff(const int32_t&) { return DefaultReply<TowerDataMsg>(); }
TowerFriendList GameDefaults::GetTowerFriendList(const int32_t&) { return DefaultReply<TowerFriendList>(); }
ComRankingDataListMsg GameDefaults::GetPvPRankingList(const int32_t&) { return DefaultReply<ComRankingDataListMsg>(); }
ErrorCodes GameDefaults::SaveIDFA(const std::string&) { return ERR_OK; }
void GameDefaults::SaveLog(const std::string&) {}
BumpintoBogyBackMsg GameDefaults::BumpintoBogy(const int32_t&) { return DefaultReply<BumpintoBogyBackMsg>(); }
BumpintoBogyDataMsg GameDefaults::GetBumpintoBogyData(const int32_t&) { return DefaultReply<BumpintoBogyDataMsg>(); }
void GameDefaults::GetChat(const int32_t&) {}
WorldBossInfoMsg GameDefaults::BuyWorldBossFightCD(const int32_t&) { return DefaultReply<WorldBossInfoMsg>(); }
// No day is marked as signed, so a second call is answered like the first and GetMonthSignInInfo
// does not change.
ItemRecievedMsg GameDefaults::MonthSignIn(const int32_t&) { return DefaultReply<ItemRecievedMsg>(); }
MonthSignInInfoMsg GameDefaults::GetMonthSignInInfo(const int32_t&) { return DefaultReply<MonthSignInInfoMsg>(); }
ErrorCodes GameDefaults::SendIldorOrderSerial(const std::string&) { return ERR_OK; }
ErrorCodes GameDefaults::GetJanekoOrderSerial(const std::string&) { return ERR_OK; }
// None of the four strings is read, so ERR_OK says nothing about the order they describe.
ErrorCodes GameDefaults::VertifyOrder(const std::string&, const std::string&, const std::string&, const std::string&) {
    return ERR_OK;
}
// No name is stored or checked: an empty or very long one gets ERR_OK too, and later user records
// do not carry it. The limits and their error codes are described at FixtureWorld::Rename.
ErrorCodes GameDefaults::PlayerRename(const std::string&) { return ERR_OK; }
