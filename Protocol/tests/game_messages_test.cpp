// The Game call messages: the shape of GameQuonType.proto as its descriptors
// see it (names, order, field numbering, counts, which wrappers can be
// incomplete), and the bytes that its wrappers write and accept. The game
// servers are built from the same schema and rely on every one of these.

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GameQuonType.pb.h"
#include "message_checks.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;
using wire::Bytes;
using wire::FillRequired;
using wire::Hex;
using wire::TypeToken;
using wire::WireCase;

// Reaches the file through a generated class instead of a name lookup. Naming the class ties the
// generated code into the binary, which registers the file's messages in the generated pool.
const FileDescriptor* GameFile() {
  return DataContract::__RPC_Game_GetUserInfo_ARG_int32_placeholder__::descriptor()->file();
}

// Takes the message name without its package, as the case tables write it, and returns a new empty
// message that the caller owns.
std::unique_ptr<Message> NewGameMessage(const std::string& name) {
  GameFile();  // links the file
  return wire::NewMessage("DataContract." + name);
}

// Looks for the marker anywhere in the name, so the kind of a wrapper rests on its name alone. An
// argument wrapper whose method or parameters contained "_RET_" would be taken for a reply.
bool IsReplyWrapper(const Descriptor* d) { return d->name().find("_RET_") != std::string::npos; }

// The method a wrapper belongs to: the text between "__RPC_Game_" and
// "_ARG_" or "_RET_".
std::string MethodOf(const Descriptor* d) {
  // For __RPC_Game_GetServerTime_RET_int64__ the prefix is 11 characters long and "_RET_" is found
  // at 24, so the 13 characters "GetServerTime" are returned.
  const std::string& name = d->name();
  const size_t start = std::string("__RPC_Game_").size();
  size_t end = name.find(IsReplyWrapper(d) ? "_RET_" : "_ARG_", start);
  // A name without its marker gives an empty string, which NamesNumberingAndOrder treats as a
  // broken name.
  return end == std::string::npos ? std::string() : name.substr(start, end - start);
}

// True when the type, or a type it holds at any depth, has a required field.
bool HasRequiredInside(const Descriptor* d, std::set<const Descriptor*>& seen) {
  // The set stops the recursion on types that contain themselves. Answering false for a type met
  // before loses nothing: had it held a required field, the walk would already have ended with
  // true. That holds only when the caller passes an empty set for each new root.
  if (!seen.insert(d).second) return false;
  for (int i = 0; i < d->field_count(); ++i) {
    const FieldDescriptor* f = d->field(i);
    if (f->is_required()) return true;
    // message_type() is null for scalar and enum fields, so it is tested before the descent.
    if (f->message_type() && HasRequiredInside(f->message_type(), seen)) return true;
  }
  return false;
}

// ------------------------------------------------------------------ schema

TEST(GameSchema, FileHeadAndContent) {
  const FileDescriptor* file = GameFile();
  EXPECT_EQ(file->name(), "GameQuonType.proto");
  // The other tests build on proto2 rules: required fields, declared defaults, and undeclared enum
  // numbers that go to the unknown fields instead of being stored.
  EXPECT_EQ(file->syntax(), FileDescriptor::SYNTAX_PROTO2);
  wire::ExpectServiceTypeFile(file);
  // A serialized size of 0 means that no option is set at all, so one check covers whichever
  // option might be added.
  EXPECT_EQ(file->options().ByteSizeLong(), 0u);
  for (int i = 0; i < file->message_type_count(); ++i) {
    const Descriptor* d = file->message_type(i);
    SCOPED_TRACE(d->name());
    // Wrappers are flat. The messages and enums they carry are declared in other files, so nothing
    // may be nested here.
    EXPECT_EQ(d->nested_type_count(), 0);
    EXPECT_EQ(d->enum_type_count(), 0);
    EXPECT_EQ(d->extension_range_count(), 0);
    EXPECT_EQ(d->options().ByteSizeLong(), 0u);
    // A declared default is part of the field itself and not of its options, so the ERR_OK
    // defaults do not count against this check.
    for (int k = 0; k < d->field_count(); ++k) EXPECT_EQ(d->field(k)->options().ByteSizeLong(), 0u);
  }
}

// Every message follows the name rule of its kind; fields are optional and
// numbered 1, 2, 3 ... in parameter order; a reply wrapper stands just
// before the argument wrapper of its own method.
TEST(GameSchema, NamesNumberingAndOrder) {
  const FileDescriptor* file = GameFile();
  for (int i = 0; i < file->message_type_count(); ++i) {
    const Descriptor* d = file->message_type(i);
    SCOPED_TRACE(d->name());
    // Fatal, because MethodOf skips the length of this prefix without looking at it and would cut
    // the wrong text from any other name.
    ASSERT_EQ(d->name().rfind("__RPC_Game_", 0), 0u);
    const std::string method = MethodOf(d);
    ASSERT_FALSE(method.empty());
    ASSERT_GE(d->field_count(), 1);
    // Becomes the parameter part of the expected name. CreateNewCharacter has the fields type and
    // name, which give "_int32_type_string_name". Renaming or reordering a parameter therefore
    // changes the message name too.
    std::string tail;
    for (int k = 0; k < d->field_count(); ++k) {
      const FieldDescriptor* f = d->field(k);
      // Position and number have to agree, so a parameter can be added only at the end without
      // renumbering those before it.
      EXPECT_EQ(f->number(), k + 1);
      EXPECT_EQ(f->label(), FieldDescriptor::LABEL_OPTIONAL);
      EXPECT_FALSE(f->is_packed());
      tail += "_" + TypeToken(f) + "_" + f->name();
    }
    if (IsReplyWrapper(d)) {
      ASSERT_EQ(d->field_count(), 1);
      EXPECT_EQ(d->field(0)->name(), "ReturnValue");
      // The whole name is rebuilt from method and field type: GetServerTime with an int64
      // ReturnValue gives __RPC_Game_GetServerTime_RET_int64__.
      EXPECT_EQ(d->name(), "__RPC_Game_" + method + "_RET_" + TypeToken(d->field(0)) + "__");
      // A reply needs a successor, so it can never be the last message. The check is fatal because
      // i + 1 is used as an index next.
      ASSERT_LT(i + 1, file->message_type_count());
      const Descriptor* next = file->message_type(i + 1);
      EXPECT_FALSE(IsReplyWrapper(next));
      // The pairing is tested from the reply's side only. An argument wrapper may stand alone, as
      // GetUserInfo and CreateNewCharacter do at places 0 and 1, where no reply precedes them.
      EXPECT_EQ(MethodOf(next), method);
    } else {
      // tail starts with an underscore, so "_ARG" is joined without one.
      EXPECT_EQ(d->name(), "__RPC_Game_" + method + "_ARG" + tail + "__");
    }
  }
}

// The first and last messages, and rows whose spellings a peer depends on.
TEST(GameSchema, PlacesOfChosenMessages) {
  // Each row pairs a zero-based place with the full name. Spellings such as eqiupId or
  // GetOpenServeiceTime are part of the message names, so correcting one would rename the message.
  // Inserting a message shifts the rows behind it.
  const std::pair<int, const char*> kRows[] = {
      {0, "__RPC_Game_GetUserInfo_ARG_int32_placeholder__"},
      {1, "__RPC_Game_CreateNewCharacter_ARG_int32_type_string_name__"},
      {2, "__RPC_Game_GetServerTime_RET_int64__"},
      {3, "__RPC_Game_GetServerTime_ARG_uint32_placeholder__"},
      {23, "__RPC_Game_FightRequest_ARG_uint32_dungeonId_uint32_stageId_int32_stageGroup_FightUnitInfoMsg_info__"},
      {24, "__RPC_Game_FightResult_ARG_BattleMsg_msg__"},
      {44, "__RPC_Game_ChangePetEquip_ARG_uint64_petId_uint32_slot_uint64_eqiupId__"},
      {71, "__RPC_Game_WhosSwardMaster_ARG_int32_myRanking_int64_uuid_int32_ranking_FightUnitInfoMsg_info_int32_t__"},
      {91, "__RPC_Game_NotifyKickOff_ARG_uint32_err__"},
      {115, "__RPC_Game_UpdateValue_ARG_uint32_tag__"},
      {214, "__RPC_Game_GetOpenServeiceTime_RET_int64__"},
      {235, "__RPC_Game_Towerchallange_ARG_FightUnitInfoMsg_info__"},
      {239, "__RPC_Game_GetPvPRankingList_ARG_int32_placeholder__"},
      {240, "__RPC_Game_SaveIDFA_RET_ErrorCodes__"},
      {242, "__RPC_Game_SaveLog_ARG_string_log__"},
      {255, "__RPC_Game_VertifyOrder_ARG_string_packageName_string_orderNumber_string_itemKey_string_orderInfo__"},
      {256, "__RPC_Game_PlayerRename_RET_ErrorCodes__"},
      {257, "__RPC_Game_PlayerRename_ARG_string_newName__"},
  };
  for (const auto& row : kRows) EXPECT_EQ(GameFile()->message_type(row.first)->name(), row.second);
}

// ERR_OK is the one declared default, on every ErrorCodes ReturnValue.
TEST(GameSchema, DeclaredDefaults) {
  const FileDescriptor* file = GameFile();
  for (int i = 0; i < file->message_type_count(); ++i) {
    const Descriptor* d = file->message_type(i);
    for (int k = 0; k < d->field_count(); ++k) {
      const FieldDescriptor* f = d->field(k);
      SCOPED_TRACE(d->name() + "." + f->name());
      const bool errorCode = f->type() == FieldDescriptor::TYPE_ENUM;
      // Tests both directions at once: an enum field must declare a default, and a field of
      // another type must not.
      EXPECT_EQ(f->has_default_value(), errorCode);
      if (!errorCode) continue;
      // An enum appears in these wrappers only as a return value, never as an argument.
      EXPECT_EQ(f->name(), "ReturnValue");
      EXPECT_EQ(f->default_value_enum()->name(), "ERR_OK");
      // The default has number 0, so a reply without the field and one that carries 0 read the
      // same through the accessor. Only has_returnvalue() tells them apart.
      EXPECT_EQ(f->default_value_enum()->number(), 0);
    }
  }
}

// Exactly these sixteen wrappers carry a type with required fields, so only
// they can be incomplete; every other message is complete in any state.
TEST(GameSchema, WrappersThatCanBeIncomplete) {
  // The entries are method names, as MethodOf returns them, not message names. A method belongs
  // here as soon as one of its wrappers carries a required field at some depth.
  const std::set<std::string> kExpected = {"FightRequest",
                                           "FightResult",
                                           "SellObject",
                                           "SaveFormation",
                                           "SendMailByUserName",
                                           "SendMailByUUID",
                                           "ProcessMail",
                                           "WhosSwardMaster",
                                           "Revenge",
                                           "AchievmentProgress",
                                           "KillWorldBoss",
                                           "JoinActivity",
                                           "LBSSendNearPlayers",
                                           "ShakeCoinResult",
                                           "Towerchallange",
                                           "SendJanekoOrderSerialInfo"};
  std::set<std::string> found;
  const FileDescriptor* file = GameFile();
  for (int i = 0; i < file->message_type_count(); ++i) {
    const Descriptor* d = file->message_type(i);
    // A new set per message is needed: types left over from an earlier wrapper would be skipped as
    // seen, and a later wrapper carrying the same type would be missed.
    std::set<const Descriptor*> seen;
    if (HasRequiredInside(d, seen)) found.insert(MethodOf(d));
    // Creating the wrapper sets no carried message, so even the sixteen are complete at this
    // point. They become incomplete once the carried message is present without its required
    // fields.
    std::unique_ptr<Message> empty = NewGameMessage(d->name());
    EXPECT_TRUE(empty->IsInitialized()) << d->name();  // absent carried fields never count
  }
  // Set equality also reports a method that no longer carries required fields, not just a new one.
  EXPECT_EQ(found, kExpected);
}

// ------------------------------------------------------------ byte examples

// Fills every field of a wrapper with a non-default value, and the required
// fields of carried messages at every depth, so the message is complete.
void FillWrapper(Message& m) {
  // The reflection setters used here are for singular fields. That fits the wrappers, whose fields
  // are all optional, as NamesNumberingAndOrder checks; a repeated field would need the Add calls.
  const Reflection* r = m.GetReflection();
  const Descriptor* d = m.GetDescriptor();
  for (int i = 0; i < d->field_count(); ++i) {
    const FieldDescriptor* f = d->field(i);
    switch (f->cpp_type()) {
      // Depends on the place so that neighbouring int32 fields differ: the first gets -1, the
      // third -3. The value is never 0, and being negative it takes the ten-byte varint form.
      case FieldDescriptor::CPPTYPE_INT32: r->SetInt32(&m, f, -1 - i); break;
      // Lies outside the 32-bit range, so a value cut to 32 bits on the way would come back
      // different.
      case FieldDescriptor::CPPTYPE_INT64: r->SetInt64(&m, f, -1000000000000LL); break;
      // Above 2147483647, the largest signed 32-bit value, so the top bit is in use.
      case FieldDescriptor::CPPTYPE_UINT32: r->SetUInt32(&m, f, 4000000000u); break;
      // Likewise beyond the signed 64-bit range, whose maximum is about 9.2 * 10^18.
      case FieldDescriptor::CPPTYPE_UINT64: r->SetUInt64(&m, f, 18000000000000000000ULL); break;
      // A sum of powers of two, so the double holds it exactly.
      case FieldDescriptor::CPPTYPE_DOUBLE: r->SetDouble(&m, f, -121.25); break;
      case FieldDescriptor::CPPTYPE_BOOL: r->SetBool(&m, f, true); break;
      case FieldDescriptor::CPPTYPE_ENUM:
        // Takes the last declared value. For ErrorCodes that is ERR_ITEM_LACK_START_ID, 1000000,
        // which differs from the default ERR_OK and is certain to be declared, so it survives the
        // parse.
        r->SetEnum(&m, f, f->enum_type()->value(f->enum_type()->value_count() - 1));
        break;
      // The explicit length 3 keeps the zero byte inside the string; without it the text would end
      // after "t". The last byte, 0xFF, is not valid UTF-8, which a proto2 string field still
      // carries.
      case FieldDescriptor::CPPTYPE_STRING: r->SetString(&m, f, std::string("t\0\xff", 3)); break;
      // MutableMessage alone makes the field present, so the required fields of the carried
      // message have to be filled at once or the wrapper would be incomplete.
      case FieldDescriptor::CPPTYPE_MESSAGE: FillRequired(*r->MutableMessage(&m, f)); break;
      // A type not listed above, such as float, stays unset. EveryMessageRoundTrips then fails on
      // HasField, which shows that a case has to be added here.
      default: break;
    }
  }
}

// Writing any message, reading the bytes into a fresh one and writing again
// gives the same bytes; every field comes back present.
TEST(GameWire, EveryMessageRoundTrips) {
  const FileDescriptor* file = GameFile();
  for (int i = 0; i < file->message_type_count(); ++i) {
    const Descriptor* d = file->message_type(i);
    SCOPED_TRACE(d->name());
    std::unique_ptr<Message> sent = NewGameMessage(d->name());
    FillWrapper(*sent);
    // Comes before serialization because writing an incomplete message is an error in the runtime.
    // A failure here points to FillWrapper, not to the wire format.
    ASSERT_TRUE(sent->IsInitialized());
    const std::string bytes = sent->SerializeAsString();
    // A second object makes sure that what is read back comes from the bytes and not from values
    // left in the sent message.
    std::unique_ptr<Message> got = NewGameMessage(d->name());
    ASSERT_TRUE(got->ParseFromString(bytes));
    // Presence is checked field by field, since a lost field could otherwise hide behind a
    // default.
    for (int k = 0; k < d->field_count(); ++k) EXPECT_TRUE(got->GetReflection()->HasField(*got, d->field(k)));
    // A value that the reader could not store under its declared type would show up here, for
    // example an enum number it does not know.
    EXPECT_EQ(got->GetReflection()->GetUnknownFields(*got).field_count(), 0);
    // Compared as hex text so that a difference is readable; the raw strings contain zero and
    // non-printing bytes.
    EXPECT_EQ(Hex(got->SerializeAsString()), Hex(bytes));
  }
}

// A wrapper built from text (fields named as in the schema) and the bytes it
// writes. `complete` false: the wrapper lacks a required field of a carried
// message, so no sender may write it.
struct BuildCase {
  const char* name;
  // Message name without its package, which NewGameMessage puts in front.
  const char* type;
  // Protobuf text format. Fields may be listed in any order, as in stud_field_order, because the
  // bytes go out by field number.
  const char* text;
  bool complete;
  // Expected bytes as spaced hex pairs. Rows with complete false leave it empty and the test
  // returns before reading it.
  const char* out;
};

// A tag byte is the field number times 8 plus the wire type: 08 is field 1 as varint, 0A field 1
// with a length, 18 field 3 as varint. Varints carry seven bits per byte, lowest first: 500 is F4
// 03, since 0x74 is 116 and 3 * 128 is 384. In dismember_two_pets each id takes a tag and three
// bytes, so the two make up the length 08 after 0A.
const BuildCase kBuildCases[] = {
    {"no_field_writes_nothing", "__RPC_Game_GetBagInfo_ARG_uint32_typemask__", "", true, ""},
    {"zero_placeholder_is_sent", "__RPC_Game_GetUserInfo_ARG_int32_placeholder__", "placeholder: 0", true, "08 00"},
    {"negative_int32_ten_bytes", "__RPC_Game_GetUserInfo_ARG_int32_placeholder__", "placeholder: -1", true,
     "08 FF FF FF FF FF FF FF FF FF 01"},
    {"empty_name_is_sent", "__RPC_Game_SendFriendRequestByName_ARG_string_name__", "name: \"\"", true, "0A 00"},
    {"refusal_still_writes_accept", "__RPC_Game_AcceptFriendRequest_ARG_uint64_uuid_uint32_accept__",
     "uuid: 7 accept: 0", true, "08 07 10 00"},
    {"server_time_negative", "__RPC_Game_GetServerTime_RET_int64__", "ReturnValue: -1", true,
     "08 FF FF FF FF FF FF FF FF FF 01"},
    {"fight_stage_group_minus_one",
     "__RPC_Game_FightRequest_ARG_uint32_dungeonId_uint32_stageId_int32_stageGroup_FightUnitInfoMsg_info__",
     "stageGroup: -1", true, "18 FF FF FF FF FF FF FF FF FF 01"},
    {"sweep_stage_group_minus_one", "__RPC_Game_Sweep_ARG_uint32_dungeonId_uint32_stageId_int32_stageGroup__",
     "dungeonId: 1 stageId: 2 stageGroup: -1", true, "08 01 10 02 18 FF FF FF FF FF FF FF FF FF 01"},
    {"fight_units_without_position",
     "__RPC_Game_FightRequest_ARG_uint32_dungeonId_uint32_stageId_int32_stageGroup_FightUnitInfoMsg_info__",
     "info { Error: ERR_OK Info { Type: UT_PET Id: 9 } }", false, ""},
    {"fight_no_units",
     "__RPC_Game_FightRequest_ARG_uint32_dungeonId_uint32_stageId_int32_stageGroup_FightUnitInfoMsg_info__",
     "dungeonId: 1 stageId: 10001 stageGroup: 0 info { Error: ERR_OK }", true, "08 01 10 91 4E 18 00 22 02 08 00"},
    {"fight_units_without_error",
     "__RPC_Game_FightRequest_ARG_uint32_dungeonId_uint32_stageId_int32_stageGroup_FightUnitInfoMsg_info__", "info { }",
     false, ""},
    {"formation_without_index", "__RPC_Game_SaveFormation_ARG_FormationInfo_info__", "info { Pets { Ids: 1 } }", false,
     ""},
    {"formation_index_zero", "__RPC_Game_SaveFormation_ARG_FormationInfo_info__", "info { Index: 0 }", true,
     "0A 02 08 00"},
    {"sell_nothing", "__RPC_Game_SellObject_ARG_ItemList_ids__", "ids { }", true, "0A 00"},
    {"sell_item_without_type", "__RPC_Game_SellObject_ARG_ItemList_ids__", "ids { Items { Count: 1 } }", false, ""},
    {"arena_fighters_error_only",
     "__RPC_Game_WhosSwardMaster_ARG_int32_myRanking_int64_uuid_int32_ranking_FightUnitInfoMsg_info_int32_t__",
     "myRanking: 3 uuid: 9 ranking: 2 info { Error: ERR_OK } t: 1", true, "08 03 10 09 18 02 22 02 08 00 28 01"},
    {"arena_fighters_without_error",
     "__RPC_Game_WhosSwardMaster_ARG_int32_myRanking_int64_uuid_int32_ranking_FightUnitInfoMsg_info_int32_t__",
     "info { }", false, ""},
    {"revenge_fighters_error_only", "__RPC_Game_Revenge_ARG_int64_uuid_int32_index_FightUnitInfoMsg_info__",
     "info { Error: ERR_OK }", true, "1A 02 08 00"},
    {"mail_without_attachment",
     "__RPC_Game_SendMailByUserName_ARG_string_userName_string_title_string_content_MailAttachment_attch__",
     "userName: \"a\"", true, "0A 01 61"},
    {"mail_empty_attachment",
     "__RPC_Game_SendMailByUserName_ARG_string_userName_string_title_string_content_MailAttachment_attch__",
     "attch { }", true, "22 00"},
    {"mail_object_without_count",
     "__RPC_Game_SendMailByUUID_ARG_uint64_uuid_string_title_string_content_MailAttachment_attch__",
     "attch { Objects { ObjectId: 1 } }", false, ""},
    {"mail_operation_complete", "__RPC_Game_ProcessMail_ARG_MailOperations_list__", "list { Ops { Op: Open Id: 4 } }",
     true, "0A 06 0A 04 08 01 10 04"},
    {"mail_operation_without_op", "__RPC_Game_ProcessMail_ARG_MailOperations_list__", "list { Ops { Id: 4 } }", false,
     ""},
    {"extra_data_keys_empty", "__RPC_Game_GetExDatas_ARG_StringArray_keys__", "keys { }", true, "0A 00"},
    {"extra_data_keys_absent", "__RPC_Game_GetExDatas_ARG_StringArray_keys__", "", true, ""},
    {"bourse_offer", "__RPC_Game_SellObjectInBourse_ARG_uint32_objectId_uint32_amont_uint32_diamond__",
     "objectId: 1 amont: 500 diamond: 20", true, "08 01 10 F4 03 18 14"},
    {"bourse_price_only", "__RPC_Game_SellObjectInBourse_ARG_uint32_objectId_uint32_amont_uint32_diamond__",
     "diamond: 20", true, "18 14"},
    {"stud_field_order", "__RPC_Game_StudDiamond_ARG_uint64_equipId_int32_objId_uint32_slot__",
     "slot: 2 objId: 3 equipId: 1", true, "08 01 10 03 18 02"},
    {"dismember_two_pets", "__RPC_Game_DismemberPet_ARG_IdList_ids__", "ids { Ids: 50001 Ids: 50002 }", true,
     "0A 08 08 D1 86 03 08 D2 86 03"},
    {"dismember_empty_list", "__RPC_Game_DismemberPet_ARG_IdList_ids__", "ids { }", true, "0A 00"},
    {"object_count_minus_one", "__RPC_Game_GetObjectCount_RET_int32__", "ReturnValue: -1", true,
     "08 FF FF FF FF FF FF FF FF FF 01"},
    {"login_count_minus_one", "__RPC_Game_GetContinuousLoginCount_RET_int32__", "ReturnValue: -1", true,
     "08 FF FF FF FF FF FF FF FF FF 01"},
    {"recent_price_largest", "__RPC_Game_GetRecentObjectPrice_RET_uint32__", "ReturnValue: 4294967295", true,
     "08 FF FF FF FF 0F"},
    {"achievement_complete", "__RPC_Game_AchievmentProgress_ARG_AchTraceItem_achMsg__",
     "achMsg { achId: 1 achRate: 2 achReachNum: 3 }", true, "0A 06 08 01 10 02 18 03"},
    {"achievement_without_reach", "__RPC_Game_AchievmentProgress_ARG_AchTraceItem_achMsg__",
     "achMsg { achId: 1 achRate: 2 }", false, ""},
    {"world_boss_field_order", "__RPC_Game_KillWorldBoss_ARG_int32_id_FightUnitInfoMsg_info_int32_money_int32_t__",
     "t: 4 money: 3 info { Error: ERR_OK } id: 1", true, "08 01 12 02 08 00 18 03 20 04"},
    {"world_boss_without_error", "__RPC_Game_KillWorldBoss_ARG_int32_id_FightUnitInfoMsg_info_int32_money_int32_t__",
     "info { }", false, ""},
    {"activity_field_order", "__RPC_Game_JoinActivity_ARG_int32_id_int32_stageId_FightUnitInfoMsg_info__",
     "info { Error: ERR_OK } stageId: 2 id: 1", true, "08 01 10 02 1A 02 08 00"},
    {"attributes_empty", "__RPC_Game_GetUserAttr_ARG_Int32Array_attributeCodes__", "attributeCodes { }", true, "0A 00"},
    {"invitee_award_minus_one", "__RPC_Game_GetInviteeAward_ARG_int32_index__", "index: -1", true,
     "08 FF FF FF FF FF FF FF FF FF 01"},
    {"free_draw_largest", "__RPC_Game_FreeDraw_ARG_uint32_index__", "index: 4294967295", true, "08 FF FF FF FF 0F"},
    {"invite_code_largest", "__RPC_Game_Invite_ARG_uint64_code__", "code: 18446744073709551615", true,
     "08 FF FF FF FF FF FF FF FF FF 01"},
    {"upgrade_all_in_one", "__RPC_Game_UpgradeEquip_ARG_uint64_equipId_bool_allinone__", "equipId: 300 allinone: true",
     true, "08 AC 02 10 01"},
    {"upgrade_single", "__RPC_Game_UpgradeEquip_ARG_uint64_equipId_bool_allinone__", "equipId: 300 allinone: false",
     true, "08 AC 02 10 00"},
    {"upgrade_flag_unset", "__RPC_Game_UpgradeEquip_ARG_uint64_equipId_bool_allinone__", "equipId: 300", true,
     "08 AC 02"},
    {"near_players_position", "__RPC_Game_LBSGetNearPlayers_ARG_double_lng_double_lat__", "lng: 1.5 lat: -2.0", true,
     "09 00 00 00 00 00 00 F8 3F 11 00 00 00 00 00 00 00 C0"},
    {"position_longitude_zero", "__RPC_Game_LBSAddPlayerIn_ARG_double_lng_double_lat__", "lng: 0", true,
     "09 00 00 00 00 00 00 00 00"},
    {"restore_two_pets", "__RPC_Game_RestorePet_ARG_IdList_ids__", "ids { Ids: 1 Ids: 2 }", true, "0A 04 08 01 08 02"},
    {"near_players_without_error", "__RPC_Game_LBSSendNearPlayers_ARG_GeoNearPlayerList_players__", "players { }",
     false, ""},
    {"near_player_without_distance", "__RPC_Game_LBSSendNearPlayers_ARG_GeoNearPlayerList_players__",
     "players { Error: ERR_OK GPList { geoPlayer { PlayerId: 1 PlayerName: \"a\" TypeId: 1 ServerId: 1 Lng: 0 Lat: 0 } "
     "} }",
     false, ""},
    {"action_point_friend_largest", "__RPC_Game_SendActionPoint_ARG_uint64_friendId__",
     "friendId: 18446744073709551615", true, "08 FF FF FF FF FF FF FF FF FF 01"},
    {"mystery_shop_refresh", "__RPC_Game_RefreshExchangeList_ARG_int32_excgType_int32_refreshType__",
     "excgType: 101 refreshType: 1", true, "08 65 10 01"},
    {"exchange_list", "__RPC_Game_ExchangeList_ARG_int32_excgType__", "excgType: 102", true, "08 66"},
    {"stage_runs_group_zero",
     "__RPC_Game_BuyStagePlayedCountPerDay_ARG_uint32_dungeonId_uint32_stageId_uint32_groupId__",
     "dungeonId: 1 stageId: 10005 groupId: 0", true, "08 01 10 95 4E 18 00"},
    {"open_time_minus_one", "__RPC_Game_GetOpenServeiceTime_RET_int64__", "ReturnValue: -1", true,
     "08 FF FF FF FF FF FF FF FF FF 01"},
    {"tower_error_only", "__RPC_Game_Towerchallange_ARG_FightUnitInfoMsg_info__", "info { Error: ERR_OK }", true,
     "0A 02 08 00"},
    {"tower_one_unit", "__RPC_Game_Towerchallange_ARG_FightUnitInfoMsg_info__",
     "info { Error: ERR_OK Info { Type: UT_PLAYER Id: 5 Position: 2 } }", true, "0A 0A 08 00 12 06 08 00 10 05 18 02"},
    {"tower_unit_without_position", "__RPC_Game_Towerchallange_ARG_FightUnitInfoMsg_info__",
     "info { Error: ERR_OK Info { Type: UT_PLAYER Id: 5 } }", false, ""},
    {"slot_machine_one_reel", "__RPC_Game_ShakeCoinResult_ARG_CShakeCoinMsg_shakeData__",
     "shakeData { ShakeData { Id: 3 Value: 7 } }", true, "0A 06 0A 04 08 03 10 07"},
    {"slot_machine_unlocked_reel", "__RPC_Game_ShakeCoinResult_ARG_CShakeCoinMsg_shakeData__",
     "shakeData { ShakeData { Id: 0 Value: -1 } }", true, "0A 0F 0A 0D 08 00 10 FF FF FF FF FF FF FF FF FF 01"},
    {"slot_machine_no_reels", "__RPC_Game_ShakeCoinResult_ARG_CShakeCoinMsg_shakeData__", "shakeData { }", true,
     "0A 00"},
    {"slot_machine_reel_without_value", "__RPC_Game_ShakeCoinResult_ARG_CShakeCoinMsg_shakeData__",
     "shakeData { ShakeData { Id: 3 } }", false, ""},
    {"order_check_second_field_only",
     "__RPC_Game_VertifyOrder_ARG_string_packageName_string_orderNumber_string_itemKey_string_orderInfo__",
     "orderNumber: \"x\"", true, "12 01 78"},
    {"rename_empty", "__RPC_Game_PlayerRename_ARG_string_newName__", "newName: \"\"", true, "0A 00"},
    {"rename_unset", "__RPC_Game_PlayerRename_ARG_string_newName__", "", true, ""},
    {"month_sign_in_no_vip_award", "__RPC_Game_MonthSignIn_ARG_int32_vipAwardIndex__", "vipAwardIndex: -1", true,
     "08 FF FF FF FF FF FF FF FF FF 01"},
    {"kick_off_zero", "__RPC_Game_NotifyKickOff_ARG_uint32_err__", "err: 0", true, "08 00"},
    {"order_serial_empty", "__RPC_Game_SendOrderSerial_ARG_string_serial__", "serial: \"\"", true, "0A 00"},
};

// Holds no state; it only ties the suite to its parameter type, so that each table row runs as a
// test of its own.
class GameBuild : public ::testing::TestWithParam<BuildCase> {};

TEST_P(GameBuild, WritesTheseBytes) {
  const BuildCase& c = GetParam();
  std::unique_ptr<Message> m = NewGameMessage(c.type);
  ASSERT_NE(m, nullptr) << c.type;
  google::protobuf::TextFormat::Parser parser;
  // Needed for the rows with complete false: by default the text parser refuses a message that
  // lacks required fields, and such a row would already fail at the next assertion instead of
  // reaching the completeness check.
  parser.AllowPartialMessage(true);
  ASSERT_TRUE(parser.ParseFromString(c.text, m.get())) << c.text;
  // Fatal in both directions. An incomplete message must not reach the serialization below, and a
  // row that is complete against expectation has no bytes to compare with.
  ASSERT_EQ(m->IsInitialized(), c.complete);
  // For an incomplete row the completeness result is the whole test.
  if (!c.complete) return;
  const std::string expected = Bytes(c.out);
  // The size is computed separately from the writing and is what a sender may use to reserve its
  // buffer, so it must match the bytes. upgrade_flag_unset, "08 AC 02", has to report 3.
  EXPECT_EQ(m->ByteSizeLong(), expected.size());
  EXPECT_EQ(Hex(m->SerializeAsString()), Hex(expected));
}

// The last argument generates the test names. GoogleTest wants them unique within the suite and
// made of letters, digits and underscores, so a row copied from another needs a name of its own.
INSTANTIATE_TEST_SUITE_P(Cases, GameBuild, ::testing::ValuesIn(kBuildCases), wire::CaseName());

// Bytes from a peer: whether they parse, what the wrapper then holds and what
// it writes back. `type` is the message's name in the file.
const WireCase kParseCases[] = {
    {"empty_reply_wrapper", "__RPC_Game_DeleteFriend_RET_ErrorCodes__", "", true, "", nullptr},
    {"empty_server_time", "__RPC_Game_GetServerTime_RET_int64__", "", true, "", nullptr},
    {"empty_argument", "__RPC_Game_CreateNewCharacter_ARG_int32_type_string_name__", "", true, "", nullptr},
    // An ErrorCodes number the enum declares is stored; one it does not is
    // kept aside as unknown field 1 and written back.
    {"declared_lack_code", "__RPC_Game_Propose_RET_ErrorCodes__", "08 C0 84 3D", true,
     "ReturnValue: ERR_ITEM_LACK_START_ID", nullptr},
    {"undeclared_above_lack_code", "__RPC_Game_Propose_RET_ErrorCodes__", "08 C1 84 3D", true, "1: 1000001", nullptr},
    {"undeclared_110", "__RPC_Game_EatPeach_RET_ErrorCodes__", "08 6E", true, "1: 110", nullptr},
    {"undeclared_negative", "__RPC_Game_FightRequest_RET_ErrorCodes__", "08 FF FF FF FF FF FF FF FF FF 01", true,
     "1: 18446744073709551615", nullptr},
    {"unknown_field_written_last", "__RPC_Game_GetUserInfo_ARG_int32_placeholder__", "38 05 08 01", true,
     "placeholder: 1 7: 5", "08 01 38 05"},
    {"extra_field_nine_kept", "__RPC_Game_ExchangeList_ARG_int32_excgType__", "08 66 4A 01 7A", true,
     "excgType: 102 9: \"z\"", nullptr},
    {"uint64_as_length_delimited", "__RPC_Game_SendFriendRequestByUUID_ARG_uint64_uuid__", "0A 01 41", true, "1: \"A\"",
     nullptr},
    {"double_as_varint", "__RPC_Game_LBSAddPlayerIn_ARG_double_lng_double_lat__", "08 01", true, "1: 1", nullptr},
    {"scalar_twice_keeps_second", "__RPC_Game_DeleteFriend_ARG_uint64_uuid__", "08 01 08 02", true, "uuid: 2", "08 02"},
    {"carried_twice_merges", "__RPC_Game_RestorePet_ARG_IdList_ids__", "0A 02 08 01 0A 02 08 02", true,
     "ids { Ids: 1 Ids: 2 }", "0A 04 08 01 08 02"},
    {"bool_any_nonzero_is_true", "__RPC_Game_UpgradeEquip_ARG_uint64_equipId_bool_allinone__", "10 02", true,
     "allinone: true", "10 01"},
    {"string_not_utf8", "__RPC_Game_SaveLog_ARG_string_log__", "0A 02 FF FE", true, "log: \"\\377\\376\"", nullptr},
    {"fight_result_without_record", "__RPC_Game_FightResult_ARG_BattleMsg_msg__", "", true, "", nullptr},
    {"fight_result_record_without_error", "__RPC_Game_FightResult_ARG_BattleMsg_msg__", "0A 00", false, "", nullptr},
    {"fight_result_record_error_only", "__RPC_Game_FightResult_ARG_BattleMsg_msg__", "0A 02 08 00", true,
     "msg { Error: ERR_OK }", nullptr},
    {"fight_request_unit_without_position",
     "__RPC_Game_FightRequest_ARG_uint32_dungeonId_uint32_stageId_int32_stageGroup_FightUnitInfoMsg_info__",
     "22 08 08 00 12 04 08 01 10 09", false, "", nullptr},
    {"janeko_order_complete", "__RPC_Game_SendJanekoOrderSerialInfo_ARG_OrderSerialInfo_serialInfo__",
     "0A 06 0A 01 61 22 01 62", true, "serialInfo { OrderId: \"a\" UserGUID: \"b\" }", nullptr},
    {"janeko_order_without_user", "__RPC_Game_SendJanekoOrderSerialInfo_ARG_OrderSerialInfo_serialInfo__",
     "0A 03 0A 01 61", false, "", nullptr},
    {"achievement_without_reach", "__RPC_Game_AchievmentProgress_ARG_AchTraceItem_achMsg__", "0A 04 08 01 10 02", false,
     "", nullptr},
    {"change_pet_any_list", "__RPC_Game_ChangePet_ARG_IdList_ids__", "0A 06 08 01 08 02 08 03", true,
     "ids { Ids: 1 Ids: 2 Ids: 3 }", nullptr},
    {"extra_award_any_texts", "__RPC_Game_GetExtraAward_ARG_int32_eventType_StringArray_args__", "08 01 12 03 0A 01 61",
     true, "eventType: 1 args { Items: \"a\" }", nullptr},
    {"second_field_only", "__RPC_Game_AuctionBid_ARG_int32_index_uint32_bid__", "10 05", true, "bid: 5", nullptr},
    // Malformed input.
    {"truncated_varint", "__RPC_Game_UpdateValue_ARG_uint32_tag__", "08", false, "", nullptr},
    {"length_past_end", "__RPC_Game_OrderCompleted_ARG_string_msg__", "0A 05 61", false, "", nullptr},
    {"zero_tag_before_end", "__RPC_Game_NotifyKickOff_ARG_uint32_err__", "08 01 00", false, "", nullptr},
    {"overlong_varint", "__RPC_Game_UpdateValue_ARG_uint32_tag__", "08 FF FF FF FF FF FF FF FF FF FF 01", false, "",
     nullptr},
};

// Separate from GameBuild because the rows have another type: these cases start from bytes, those
// from text.
class GameParse : public ::testing::TestWithParam<WireCase> {};

TEST_P(GameParse, ReadsAndWritesBack) {
  const WireCase& c = GetParam();
  // A fresh message per row, so no row can see fields or unknown fields left by another.
  std::unique_ptr<Message> m = NewGameMessage(c.type);
  ASSERT_NE(m, nullptr) << c.type;
  // The helper gets the empty message and the whole row. A row gives output bytes of its own where
  // they differ from the input: scalar_twice_keeps_second reads 08 01 08 02 and writes 08 02, and
  // bool_any_nonzero_is_true reads 10 02 and writes 10 01.
  wire::ExpectReadsAndWritesBack(*m, c);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameParse, ::testing::ValuesIn(kParseCases), wire::CaseName());

// What a reader gets from the generated accessors when fields are absent or
// undeclared: the declared or zero default, and the default instance for an
// absent carried message.
TEST(GameWireValues, AbsentAndUndeclaredValuesReadAsDefaults) {
  DataContract::__RPC_Game_SellPet_RET_ErrorCodes__ code;
  // 08 is the tag of field 1 and 6E is 110, which lies in the gap between 109 and 144 of
  // ErrorCodes. The field is optional, so the parse succeeds and the number goes to the unknown
  // fields.
  ASSERT_TRUE(code.ParseFromString(Bytes("08 6E")));
  EXPECT_FALSE(code.has_returnvalue());
  // The accessor alone cannot tell an undeclared code from success. A reader that needs the
  // difference has to ask has_returnvalue() or look into the unknown fields.
  EXPECT_EQ(code.returnvalue(), DataContract::ERR_OK);

  DataContract::__RPC_Game_GetServerTime_RET_int64__ time;
  // Zero bytes are a valid encoding of a message without set fields, so the parse succeeds. This
  // would fail for a type with required fields of its own.
  ASSERT_TRUE(time.ParseFromString(std::string()));
  // No default is declared for this field, so the type's zero is read, the same value a peer would
  // get from a sent 0.
  EXPECT_EQ(time.returnvalue(), 0);

  DataContract::__RPC_Game_GetRecentObjectPrice_RET_uint32__ price;
  ASSERT_TRUE(price.ParseFromString(std::string()));
  EXPECT_EQ(price.returnvalue(), 0u);

  DataContract::__RPC_Game_FightResult_ARG_BattleMsg_msg__ push;
  ASSERT_TRUE(push.ParseFromString(std::string()));
  EXPECT_FALSE(push.has_msg());
  // Compares addresses, not contents: for an absent field the const accessor returns the shared
  // default instance of BattleMsg. Reading therefore creates nothing and does not make the field
  // present, whereas mutable_msg() would, and the wrapper would then lack the record's required
  // Error.
  EXPECT_EQ(&push.msg(), &DataContract::BattleMsg::default_instance());

  DataContract::__RPC_Game_UpgradeEquip_ARG_uint64_equipId_bool_allinone__ upgrade;
  ASSERT_TRUE(upgrade.ParseFromString(std::string()));
  EXPECT_EQ(upgrade.equipid(), 0u);
  // An unset flag reads as false, just like one sent as false. On the wire the two differ:
  // upgrade_single writes 10 00 at the end and upgrade_flag_unset does not.
  EXPECT_FALSE(upgrade.allinone());
}

}  // namespace
