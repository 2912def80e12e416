// Wire behaviour of the contract and service wrapper messages: what a peer's
// bytes parse into, which frames are refused, and what goes back out.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "message_checks.h"

namespace {

using google::protobuf::Message;
using wire::Bytes;
using wire::Hex;
using wire::WireCase;

// `type` is the full name in the generated pool.
const WireCase kCases[] = {
    // Every wrapper field is sent, so an empty string or a 0 is on the wire.
    {"empty_string_argument", "DataContract.__RPC_Directory_GetServerList_ARG_string_str__", "0A 00", true, "str: \"\"",
     nullptr},
    {"speak_empty_line", "DataContract.__RPC_Chat_Speak_ARG_string_str__", "0A 00", true, "str: \"\"", nullptr},
    {"send_by_uuid_id_zero", "DataContract.__RPC_Chat_SendByUUID_ARG_uint64_id_string_str__", "08 00 12 00", true,
     "id: 0 str: \"\"", nullptr},
    {"get_file_zeroes", "DataContract.__RPC_Resource_GetFile_ARG_int32_version_int32_id__", "08 00 10 00", true,
     "version: 0 id: 0", nullptr},
    {"public_key_three_empty", "DataContract.__RPC_Auth_GetPublicKey_ARG_string_userName_string_pwd_string_key__",
     "0A 00 12 00 1A 00", true, "userName: \"\" pwd: \"\" key: \"\"", nullptr},
    {"version_reply_text", "DataContract.__RPC_Directory_GetVersion_RET_string__", "0A 03 31 3B 32", true,
     "ReturnValue: \"1;2\"", nullptr},
    {"unique_number_reply", "DataContract.__RPC_Directory_GetUniqueNumber_RET_uint64__",
     "08 FF FF FF FF FF FF FF FF FF 01", true, "ReturnValue: 18446744073709551615", nullptr},
    // An empty frame parses for every type without required fields.
    {"empty_wrapper", "DataContract.__RPC_Chat_Broadcast_ARG_int64_time_string_from_string_str__", "", true, "",
     nullptr},
    {"empty_string_array", "DataContract.StringArray", "", true, "", nullptr},
    {"empty_pull", "DataContract.CShakeCoinMsg", "", true, "", nullptr},
    {"empty_envelope_lacks_error", "DataContract.UserInfoMsg", "", false, "", nullptr},
    // A result code that ErrorCodes does not declare: an optional field
    // reads its default and keeps the number aside; a required enum Error
    // fails the parse; an int32 Error takes any number.
    {"hi_reply_undeclared_code", "DataContract.__RPC_Fight_Hi_RET_ErrorCodes__", "08 29", true, "1: 41", nullptr},
    {"envelope_undeclared_code", "DataContract.UserInfoMsg", "08 29", false, "", nullptr},
    {"envelope_lack_code", "DataContract.ResourceContentMsg", "08 C1 84 3D", false, "", nullptr},
    {"int32_error_lack_code", "DataContract.ItemRecievedMsg", "08 C1 84 3D", true, "Error: 1000001", nullptr},
    {"int32_error_negative", "DataContract.LoginAndroidMsg", "08 FF FF FF FF FF FF FF FF FF 01", true, "Error: -1",
     nullptr},
    {"battle_result_undeclared", "DataContract.BattleMsg", "08 00 38 09", true, "Error: ERR_OK 7: 9", nullptr},
    // A negative int32 is sign-extended to a ten-byte varint.
    {"negative_object_id", "DataContract.KeyCountPair", "08 FF FF FF FF FF FF FF FF FF 01 10 00", true,
     "ObjectId: -1 Count: 0", nullptr},
    {"extra_data_empty_value", "DataContract.ExDataItem", "0A 00 12 00", true, "Key: \"\" Value { }", nullptr},
    {"extra_data_missing_value", "DataContract.ExDataItem", "0A 00", false, "", nullptr},
    // Fields go out in number order, whatever the declaration order.
    {"mailbox_number_order", "DataContract.MailBox", "10 05 0A 00", true, "Mails { } LastSysMailId: 5", "0A 00 10 05"},
    // Undeclared fields are kept and written after the declared ones.
    {"unknown_field_kept", "DataContract.StringArray", "28 01 0A 01 61", true, "Items: \"a\" 5: 1", "0A 01 61 28 01"},
    // Repeated numbers: packed is accepted, one tag per element is written.
    {"packed_ids_accepted", "DataContract.IdList", "0A 02 01 02", true, "Ids: 1 Ids: 2", "08 01 08 02"},
    {"zero_tag_before_end", "DataContract.StringArray", "0A 01 61 00 00", false, "", nullptr},
    {"truncated_length", "DataContract.StringArray", "0A 05 61", false, "", nullptr},
    // Required fields at depth: a hero card without Position spoils the
    // whole reply; with it the reply parses.
    {"card_without_position", "DataContract.UserInfoMsg", "08 00 12 0B 0A 09 08 01 12 01 61 18 01 20 01", false, "",
     nullptr},
    {"card_with_position", "DataContract.UserInfoMsg", "08 00 12 0D 0A 0B 08 01 12 01 61 18 01 20 01 30 00", true,
     "Error: ERR_OK Info { HeroInfo { Id: 1 Name: \"a\" AvatarId: 1 Level: 1 Position: 0 } }", nullptr},
    {"chat_line_without_content", "DataContract.__RPC_Chat_BatchBroadcast_ARG_ChatHistory_history__",
     "0A 08 0A 06 08 01 10 02 1A 00", false, "", nullptr},
    {"chat_batch_complete", "DataContract.__RPC_Chat_BatchBroadcast_ARG_ChatHistory_history__",
     "0A 0A 0A 08 08 01 10 02 1A 00 22 00", true, "history { Items { Id: 1 Time: 2 From: \"\" Content: \"\" } }",
     nullptr},
    {"file_list_complete", "DataContract.ResourceFileListMsg", "08 00 12 08 08 01 12 00 1A 00 20 00", true,
     "Error: ERR_OK Files { Id: 1 File: \"\" Md5: \"\" Size: 0 }", nullptr},
    {"file_item_missing_size", "DataContract.ResourceFileListMsg", "08 00 12 06 08 01 12 00 1A 00", false, "", nullptr},
    {"fighter_undeclared_type", "DataContract.FightUnitInfoMsg", "08 00 12 06 08 07 10 01 18 00", false, "", nullptr},
    {"content_without_data", "DataContract.ResourceContentMsg", "08 00", true, "Error: ERR_OK", nullptr},
    {"file_list_without_files", "DataContract.ResourceFileListMsg", "08 00", true, "Error: ERR_OK", nullptr},
    // The stored player: its seven required fields, FriendCooldown present
    // though empty (tag and a zero length).
    {"stored_player_minimal", "DataContract.DBPlayer", "40 00 4A 00 50 00 80 01 00 98 01 00 BA 01 00 D0 01 00", true,
     "Id: 0 Name: \"\" TypeId: 0 MaxPetNumber: 0 MaxFriendNumber: 0 FriendCooldown { } LastLoginTime: 0", nullptr},
    {"stored_player_no_cooldown", "DataContract.DBPlayer", "40 00 4A 00 50 00 80 01 00 98 01 00 D0 01 00", false, "",
     nullptr},
    {"status_outside_enum", "DataContract.UnuseableData1", "08 00 10 00 18 07", false, "", nullptr},
};

class ContractWire : public ::testing::TestWithParam<WireCase> {};

TEST_P(ContractWire, ParsesAndWritesBack) {
  const WireCase& c = GetParam();
  wire::LinkContractFiles();
  std::unique_ptr<Message> message = wire::NewMessage(c.type);
  ASSERT_NE(message, nullptr) << c.type;
  wire::ExpectReadsAndWritesBack(*message, c);
}

INSTANTIATE_TEST_SUITE_P(Cases, ContractWire, ::testing::ValuesIn(kCases), wire::CaseName());

// An undeclared code in an optional reply value reaches the reader as the
// declared default ERR_OK; an absent one too.
TEST(ContractWireValues, UndeclaredReturnCodeReadsOk) {
  DataContract::__RPC_Fight_Hi_RET_ErrorCodes__ reply;
  const std::string in = Bytes("08 29");
  ASSERT_TRUE(reply.ParseFromString(in));
  EXPECT_FALSE(reply.has_returnvalue());
  EXPECT_EQ(reply.returnvalue(), DataContract::ERR_OK);

  DataContract::__RPC_Fight_Hi_RET_ErrorCodes__ empty;
  ASSERT_TRUE(empty.ParseFromString(std::string()));
  EXPECT_EQ(empty.returnvalue(), DataContract::ERR_OK);
}

// Built by our own sender: the Fight argument carries a complete battlefield,
// whose unset optional fields stay off the wire.
TEST(ContractWireValues, FightArgumentCarriesBattlefield) {
  DataContract::__RPC_Fight_Fight_ARG_BattleFieldInfoMsg_info__ arg;
  EXPECT_TRUE(arg.IsInitialized());  // absent info is allowed
  arg.mutable_info();
  EXPECT_FALSE(arg.IsInitialized());  // present info needs its Error
  arg.mutable_info()->set_error(DataContract::ERR_OK);
  ASSERT_TRUE(arg.IsInitialized());
  EXPECT_EQ(Hex(arg.SerializeAsString()), "0A 02 08 00");
  EXPECT_TRUE(arg.info().leftfirst());
  EXPECT_EQ(arg.info().maxroundnum(), 30);
}

}  // namespace
