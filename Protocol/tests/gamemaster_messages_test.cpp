// The GameMaster argument messages: the shape of GameMasterQuonType.proto
// that operator tool and server share, and the bytes the wrappers write and
// accept, the records with required fields inside them included.

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <map>
#include <memory>
#include <string>

#include "DataContract1.pb.h"
#include "GameMasterQuonType.pb.h"
#include "message_checks.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::Message;
using wire::Bytes;
using wire::Hex;
using wire::WireCase;

const FileDescriptor* GameMasterFile() {
  DataContract::__RPC_GameMaster_Hi_ARG_uint32_placeholders__::descriptor();  // links the file
  return DescriptorPool::generated_pool()->FindFileByName("GameMasterQuonType.proto");
}

TEST(GameMasterSchema, FileShape) { wire::ExpectServiceTypeFile(GameMasterFile()); }

// Every field optional, without a declared default, numbered 1.. in order;
// every name built by the rule from its fields; the records from
// DataContract1.proto.
TEST(GameMasterSchema, FieldsAndNames) {
  const FileDescriptor* file = GameMasterFile();
  ASSERT_NE(file, nullptr);
  for (int m = 0; m < file->message_type_count(); ++m) {
    const Descriptor* d = file->message_type(m);
    SCOPED_TRACE(d->name());
    EXPECT_EQ(d->nested_type_count(), 0);
    const std::string prefix = "__RPC_GameMaster_";
    ASSERT_EQ(d->name().compare(0, prefix.size(), prefix), 0);
    std::string suffix = "_ARG";
    for (int i = 0; i < d->field_count(); ++i) {
      const FieldDescriptor* f = d->field(i);
      EXPECT_EQ(f->number(), i + 1);
      EXPECT_EQ(f->label(), FieldDescriptor::LABEL_OPTIONAL);
      EXPECT_FALSE(f->has_default_value());
      std::string type = f->type_name();
      if (f->message_type()) {
        EXPECT_EQ(f->message_type()->file()->name(), "DataContract1.proto");
        type = f->message_type()->name();
      }
      suffix += "_" + type + "_" + f->name();
    }
    suffix += "__";
    ASSERT_GT(d->name().size(), suffix.size());
    EXPECT_EQ(d->name().substr(d->name().size() - suffix.size()), suffix);
  }
}

TEST(GameMasterSchema, DeclarationOrder) {
  const FileDescriptor* file = GameMasterFile();
  ASSERT_NE(file, nullptr);
  const std::pair<int, const char*> kAt[] = {
      {0, "__RPC_GameMaster_GetData_ARG_string_type_string_key__"},
      {16, "__RPC_GameMaster_AddPet_ARG_uint64_playerID_uint32_petID__"},
      {17, "__RPC_GameMaster_AddPet_ARG_uint64_playerID_uint32_petID_uint32_petLevel__"},
      {47, "__RPC_GameMaster_GetServerList_ARG_string_placeHolder__"},
      {55, "__RPC_GameMaster_ShutupPlayer_ARG_uint32_playerId_uint32_timeHour__"},
      {56,
       "__RPC_GameMaster_AddCdKey_ARG_string_keyName_string_channel_uint32_cdKeyType_uint32_groupId_string_"
       "startTime_string_endTime_string_gift_string_serverId__"},
      {57, "__RPC_GameMaster_HandleGetActivityData_ARG_uint32_u1_uint32_u2_string_s1_string_s2__"},
      {62, "__RPC_GameMaster_HandleGetShutupList_ARG_GMStringArrayMessage_msg__"},
      {63, "__RPC_GameMaster_GetPlayers_ARG_uint32_flag_StringArray_content__"},
      {64, "__RPC_GameMaster_HandleAddCDKeyFinished_ARG_string_filter__"},
  };
  for (const auto& at : kAt) EXPECT_EQ(file->message_type(at.first)->name(), at.second) << at.first;
}

// The record bytes used below. GMUserInfo: all five fields required;
// GMCommand: all four; GMStringArrayMessage: Error.
#define GM_USER_COMPLETE "12 0C 0A 01 61 12 01 62 18 01 20 00 28 07"
#define GM_USER_NO_PERMISSION "12 0A 0A 01 61 12 01 62 18 01 20 00"

// Bytes from a peer; `type` is the method and parameter part of the
// wrapper's name.
const WireCase kWire[] = {
    {"seize", "Seize_ARG_uint64_playerID_uint32_hours", "08 05 10 18", true, "playerID: 5 hours: 24", nullptr},
    {"hi_zero", "Hi_ARG_uint32_placeholders", "08 00", true, "placeholders: 0", nullptr},
    {"hi_nothing", "Hi_ARG_uint32_placeholders", "", true, "", nullptr},
    {"server_list_empty_text", "GetServerList_ARG_string_placeHolder", "0A 00", true, "placeHolder: \"\"", nullptr},
    // A varint wider than 32 bits keeps its low 32 bits in a uint32 field.
    {"shutup_wide_player", "ShutupPlayer_ARG_uint32_playerId_uint32_timeHour", "08 85 80 80 80 10 10 02", true,
     "playerId: 5 timeHour: 2", "08 05 10 02"},
    {"unknown_field_kept", "AddExp_ARG_uint64_playerID_uint32_count", "08 01 10 02 48 07", true,
     "playerID: 1 count: 2 9: 7", nullptr},
    {"unknown_field_moves_last", "AddExp_ARG_uint64_playerID_uint32_count", "48 07 08 01 10 02", true,
     "playerID: 1 count: 2 9: 7", "08 01 10 02 48 07"},
    // The two AddPet overloads are distinct types.
    {"add_pet_level_as_unknown", "AddPet_ARG_uint64_playerID_uint32_petID", "08 01 10 02 18 03", true,
     "playerID: 1 petID: 2 3: 3", nullptr},
    {"add_pet_with_level", "AddPet_ARG_uint64_playerID_uint32_petID_uint32_petLevel", "08 01 10 02 18 03", true,
     "playerID: 1 petID: 2 petLevel: 3", nullptr},
    {"truncated_varint", "Seize_ARG_uint64_playerID_uint32_hours", "08 85", false, "", nullptr},
    // Records: complete only when their required fields are there.
    {"stored_player_without_error", "HandleGetData_ARG_DBPlayerMessage_msg", "0A 00", false, "", nullptr},
    {"stored_player_absent", "HandleGetData_ARG_DBPlayerMessage_msg", "", true, "", nullptr},
    {"stored_player_minimal", "HandleGetData_ARG_DBPlayerMessage_msg", "0A 0A 10 00 22 00 28 00 48 00 50 00", true,
     "msg { Error: ERR_OK dungeonProgress: \"\" evoTimes: 0 pvprank: 0 vip: 0 }", nullptr},
    {"players_empty_list", "GetPlayers_ARG_uint32_flag_StringArray_content", "08 00 12 00", true, "flag: 0 content { }",
     nullptr},
    // A record field that comes twice is merged.
    {"players_list_merged", "GetPlayers_ARG_uint32_flag_StringArray_content", "12 03 0A 01 61 12 03 0A 01 62", true,
     "content { Items: \"a\" Items: \"b\" }", "12 06 0A 01 61 0A 01 62"},
    {"operator_complete", "SetGMUserInfo_ARG_string_key_GMUserInfo_userInfo", "0A 00 " GM_USER_COMPLETE, true,
     "key: \"\" userInfo { UserName: \"a\" UserMD5Password: \"b\" userLevel: GM_LEVEL_ADMIN freezed: false "
     "permission: 7 }",
     nullptr},
    {"operator_without_permission", "AddGMUserInfo_ARG_string_key_GMUserInfo_userInfo", "0A 00 " GM_USER_NO_PERMISSION,
     false, "", nullptr},
    {"command_without_id", "SendBathCommand_ARG_GMCommand_cmd", "0A 08 0A 01 63 10 01 1A 01 74", false, "", nullptr},
    {"command_complete", "SendBathCommand_ARG_GMCommand_cmd", "0A 0A 0A 01 63 10 01 1A 01 74 20 09", true,
     "cmd { Cmd: \"c\" ImmediaSend: true Time: \"t\" CmdID: 9 }", nullptr},
    {"filter_list_without_error", "HandleGetFilterKeyWorldList_ARG_GMStringArrayMessage_msg", "0A 03 12 01 77", false,
     "", nullptr},
    {"shutup_list_complete", "HandleGetShutupList_ARG_GMStringArrayMessage_msg", "0A 05 08 00 12 01 77", true,
     "msg { Error: ERR_OK Item: \"w\" }", nullptr},
    {"cmd_callback_all_fields",
     "HandleExecuteCmdCallBack_ARG_string_from_string_commandTxt_string_status_string_"
     "serverName_StringArray_parameters",
     "0A 00 12 00 1A 00 22 00 2A 00", true, "from: \"\" commandTxt: \"\" status: \"\" serverName: \"\" parameters { }",
     nullptr},
};

#undef GM_USER_COMPLETE
#undef GM_USER_NO_PERMISSION

class GameMasterWire : public ::testing::TestWithParam<WireCase> {};

TEST_P(GameMasterWire, ParsesAndWritesBack) {
  const WireCase& c = GetParam();
  GameMasterFile();
  const std::string type = std::string("DataContract.__RPC_GameMaster_") + c.type + "__";
  std::unique_ptr<Message> message = wire::NewMessage(type);
  ASSERT_NE(message, nullptr) << type;
  wire::ExpectReadsAndWritesBack(*message, c);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameMasterWire, ::testing::ValuesIn(kWire), wire::CaseName());

// Our sender's side: set fields go out even when 0 or empty, and a wrapper
// holding an incomplete record reports itself incomplete, so it is never
// handed to the serialiser (which would abort on it).
TEST(GameMasterBuilt, ZeroesAreSentAndIncompleteRecordsAreCaught) {
  DataContract::__RPC_GameMaster_GetGMUserArray_ARG_uint32_placeholders__ list;
  list.set_placeholders(0);
  EXPECT_EQ(Hex(list.SerializeAsString()), "08 00");

  DataContract::__RPC_GameMaster_SetGMUserInfo_ARG_string_key_GMUserInfo_userInfo__ set;
  set.set_key("");
  EXPECT_TRUE(set.IsInitialized());  // an absent record is allowed
  set.mutable_userinfo()->set_username("a");
  EXPECT_FALSE(set.IsInitialized());
  set.mutable_userinfo()->set_usermd5password("b");
  set.mutable_userinfo()->set_userlevel(DataContract::GM_LEVEL_NORMAL);
  set.mutable_userinfo()->set_freezed(true);
  set.mutable_userinfo()->set_permission(0);
  ASSERT_TRUE(set.IsInitialized());
  EXPECT_EQ(Hex(set.SerializeAsString()), "0A 00 12 0C 0A 01 61 12 01 62 18 02 20 01 28 00");

  DataContract::__RPC_GameMaster_HandleGetData_ARG_DBPlayerMessage_msg__ data;
  data.mutable_msg()->set_error(DataContract::ERR_OK);
  EXPECT_FALSE(data.IsInitialized());
}

}  // namespace
