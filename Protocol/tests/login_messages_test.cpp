// The Login call messages: the shape of LoginQuonType.proto as the peers
// must share it (names, order, field numbers and types), and the bytes the
// wrappers write and accept.

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"
#include "LoginQuonType.pb.h"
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

// The Login calls in method-number order: parameters as "type name" pairs
// and the reply, "ErrorCodes" for the calls answered by a reply wrapper.
struct LoginCall {
  std::uint32_t id;
  // Goes unchanged into the expected wrapper names and labels the trace of a failing row, so it
  // has to match the schema's spelling exactly, case included.
  const char* name;
  // Commas separate the pairs with no blank after them. Params cuts at the first blank, so "string
  // mac, int32 serverId" would give the second pair an empty type and the name "int32 serverId".
  const char* params;
  // Compared only with "ErrorCodes", which makes the table test expect a reply wrapper ahead of
  // the argument wrapper. Any other text means that the call has an argument wrapper alone.
  const char* reply;
};

// The row order is part of the check: the table test walks the file's messages by index alongside
// these rows. A new call therefore goes in at the place where the schema declares its wrappers,
// and a swapped pair of rows fails even if both calls exist.
const LoginCall kCalls[] = {
    {2000, "NewUserByMac", "string mac,int32 serverId", "ErrorCodes"},
    {2001, "NewUserByUserNamePwd", "string userName,string pwd,int32 serverId", "ErrorCodes"},
    {2002, "LoginByMac", "string mac,int32 serverId", "ErrorCodes"},
    {2003, "LoginByUserNamePwd", "string userName,string pwd,string mac,int32 serverId", "ErrorCodes"},
    {2004, "GetUserList", "string mac", "StringArray"},
    {2005, "ChangePassword", "string userName,string pwd,string newPwd,int32 serverId", "ErrorCodes"},
    {2006, "BindingUser", "string userName,string newUserName,string pwd,string phone,string mail,int32 serverId",
     "ErrorCodes"},
    {2008, "LoginOrvantiByUserNamePwd", "uint32 appID,string appKey,string uin,string sessionId,int32 serverId",
     "ErrorCodes"},
    {2009, "LoginOrvantiOnPause", "string uin,string sessionId,int32 serverId", "ErrorCodes"},
    {2010, "RequestIdentifyCode", "string phNumber", "ErrorCodes"},
    {2011, "IsBindingUser", "string userName,int32 serverId", "ErrorCodes"},
    {2050, "LoginBontu", "string token,int32 serverId", "ErrorCodes"},
    {2051, "LoginBontuOnPause", "string token,int32 serverId", "ErrorCodes"},
    {2060, "LoginCorlin", "string token,int32 serverId", "ErrorCodes"},
    {2061, "LoginCorlinOnPause", "string token,int32 serverId", "ErrorCodes"},
    {2070, "LoginDunmo", "string token,int32 serverId", "ErrorCodes"},
    {2071, "LoginDunmoOnPause", "string token,int32 serverId", "ErrorCodes"},
    {2080, "LoginUlvaro", "string token,int32 serverId", "ErrorCodes"},
    {2081, "LoginUlvaroOnPause", "string token,int32 serverId", "ErrorCodes"},
    {2090, "LoginCommonAndroid", "string token,int32 serverId", "LoginAndroidMsg"},
    {2091, "LoginCommonAndroidOnPause", "string token,int32 serverId", "LoginAndroidMsg"},
    {2100, "LoginFenwa", "string token,string guid,string username,int32 serverId", "ErrorCodes"},
    {2101, "LoginFenwaOnPause", "string guid,int32 serverId", "ErrorCodes"},
    {2110, "LoginGastol", "string uid,string state,string key,int32 serverId", "ErrorCodes"},
    {2111, "LoginOnPauseGastol", "string uid,string key,int32 serverId", "ErrorCodes"},
    {2120, "LoginHemri", "string token,string guid,string username,int32 serverId", "ErrorCodes"},
    {2121, "LoginOnPauseHemri", "string guid,int32 serverId", "ErrorCodes"},
    {2122, "LoginIldorBySid", "uint32 appID,string sid,int32 serverId", "ErrorCodes"},
    {2123, "LoginIldorOnPause", "string sid,int32 serverId", "ErrorCodes"},
    {2124, "LoginJanekoByAccessToken", "string access_token,int32 serverId", "KelvanoAccountMessage"},
    {2125, "LoginJanekoOnPause", "string access_token,int32 serverId", "ErrorCodes"},
    {2126, "LoginSVBySid", "string userId,string sessionId,int32 serverId", "ErrorCodes"},
    {2127, "LoginSVOnPause", "string sessionId,int32 serverId", "ErrorCodes"},
    {2128, "LoginFacebookByUserNamePwd", "uint32 appID,string uin,string accesstoken,int32 serverId", "ErrorCodes"},
    {2129, "LoginFacebookOnPause", "string uin,string accesstoken,int32 serverId", "ErrorCodes"},
    {2130, "LoginUnion", "string plchid,string plappid,string pfuid,string token,int32 serverId", "ErrorCodes"},
    {2131, "LoginUnionOnPause", "string plchid,string token,int32 serverId", "ErrorCodes"},
};

// Splits a parameter list into (type, name) pairs, keeping the list's order because field numbers
// are checked against it. An empty list gives no pairs, since the first getline already fails.
std::vector<std::pair<std::string, std::string>> Params(const char* list) {
  std::vector<std::pair<std::string, std::string>> out;
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    // For "int32 serverId" the blank is at 5, which gives "int32" and "serverId". An item without
    // a blank would give npos, and npos + 1 wraps to 0, so the whole item would become both type
    // and name.
    const size_t blank = item.find(' ');
    out.emplace_back(item.substr(0, blank), item.substr(blank + 1));
  }
  return out;
}

// Builds the argument wrapper's name from a row, so the schema's long names need not be listed by
// hand. GetUserList with "string mac" gives "__RPC_Login_GetUserList_ARG_string_mac__".
std::string ArgName(const LoginCall& call) {
  std::string name = std::string("__RPC_Login_") + call.name + "_ARG";
  // The leading underscore of each piece is the separator, so types and names follow one another
  // without a doubled or trailing one before the closing "__".
  for (const auto& p : Params(call.params)) name += "_" + p.first + "_" + p.second;
  return name + "__";
}

// The descriptor belongs to the generated pool and must not be deleted. The result is nullptr if
// the pool has no file of that name, which callers that use it have to check first.
const FileDescriptor* LoginFile() {
  DataContract::__RPC_Login_NewUserByMac_RET_ErrorCodes__::descriptor();  // links the file
  return DescriptorPool::generated_pool()->FindFileByName("LoginQuonType.proto");
}

// Spells a field's type as the table does: "string", "int32" or "uint32" for scalars, but the
// package-qualified name for an enum, such as "DataContract.ErrorCodes". This differs from
// wire::TypeToken, which gives an enum's short name.
std::string TypeName(const FieldDescriptor* f) {
  if (f->type() == FieldDescriptor::TYPE_ENUM) return f->enum_type()->full_name();
  return f->type_name();
}

// The null check is inside the helper, so a file that was not found fails here instead of being
// dereferenced.
TEST(LoginSchema, FileShape) { wire::ExpectServiceTypeFile(LoginFile()); }

// Every message in its place, named by the rule, its fields numbered in
// parameter order; the reply wrapper just before its argument wrapper.
TEST(LoginSchema, MessagesFollowTheCallTable) {
  const FileDescriptor* file = LoginFile();
  ASSERT_NE(file, nullptr);
  // Index of the next message not yet matched to a row. A row with an "ErrorCodes" reply uses two
  // places, the others one: the first four rows take 0 to 7, so GetUserList's argument wrapper is
  // expected at 8.
  int place = 0;
  for (const LoginCall& call : kCalls) {
    SCOPED_TRACE(call.name);
    if (std::string(call.reply) == "ErrorCodes") {
      // This has to stop the test, because message_type must not be called with an index past the
      // end. The same holds for the second bounds check below, as place may have moved in between.
      ASSERT_LT(place, file->message_type_count());
      const Descriptor* ret = file->message_type(place++);
      EXPECT_EQ(ret->name(), std::string("__RPC_Login_") + call.name + "_RET_ErrorCodes__");
      // Fatal because field(0) is read next and needs the field to exist.
      ASSERT_EQ(ret->field_count(), 1);
      const FieldDescriptor* value = ret->field(0);
      EXPECT_EQ(value->name(), "ReturnValue");
      EXPECT_EQ(value->number(), 1);
      EXPECT_EQ(value->label(), FieldDescriptor::LABEL_OPTIONAL);
      EXPECT_EQ(TypeName(value), "DataContract.ErrorCodes");
      // Readers get this value when the field is absent, so a different default would turn a
      // missing code into another result. ReplyWrapperPresenceAndDefault checks the same rule on
      // parsed bytes.
      EXPECT_EQ(value->default_value_enum()->name(), "ERR_OK");
    }
    ASSERT_LT(place, file->message_type_count());
    const Descriptor* arg = file->message_type(place++);
    EXPECT_EQ(arg->name(), ArgName(call));
    const auto params = Params(call.params);
    // Fatal because the loop indexes params by field position; a wrapper with more fields than the
    // row has parameters would read past the vector.
    ASSERT_EQ(arg->field_count(), static_cast<int>(params.size()));
    for (int i = 0; i < arg->field_count(); ++i) {
      const FieldDescriptor* f = arg->field(i);
      // Numbers start at 1 and leave no gaps. For NewUserByMac, mac is 1 and serverId is 2, which
      // is where the keys 0A and 10 in the byte tables come from.
      EXPECT_EQ(f->number(), i + 1);
      EXPECT_EQ(f->name(), params[i].second);
      EXPECT_EQ(TypeName(f), params[i].first);
      EXPECT_EQ(f->label(), FieldDescriptor::LABEL_OPTIONAL);
      // Without a declared default an unset string reads as empty and an unset number as 0, so
      // only the has_ methods show whether the peer sent it.
      EXPECT_FALSE(f->has_default_value());
    }
  }
  EXPECT_EQ(place, file->message_type_count());  // the call table covers the file
}

// A wrapper built by our sender, field by field, and the bytes it writes.
struct BuildCase {
  // Becomes part of the test's name through wire::CaseName, so it must be unique within the table
  // and hold only letters, digits and underscores, as GoogleTest requires.
  const char* name;
  // Hides the message type, which lets one table hold rows for different wrappers.
  std::function<std::string()> build;  // returns the serialised message
  const char* bytes;
};

// M is named by the row while F is deduced from the lambda. The message is created anew on each
// call of the returned function, so nothing set by one row can reach another.
template <class M, class F>
std::function<std::string()> Built(F fill) {
  // Captured by copy because the returned function outlives the parameter.
  return [fill] {
    M m;
    fill(m);
    // An EXPECT and not an ASSERT: the fatal form returns without a value, which does not compile
    // in a function that returns a string.
    EXPECT_TRUE(m.IsInitialized());
    return m.SerializeAsString();
  };
}

using NewUserByMacArg = DataContract::__RPC_Login_NewUserByMac_ARG_string_mac_int32_serverId__;
using SVOnPauseArg = DataContract::__RPC_Login_LoginSVOnPause_ARG_string_sessionId_int32_serverId__;
using IldorArg = DataContract::__RPC_Login_LoginIldorBySid_ARG_uint32_appID_string_sid_int32_serverId__;
using SVBySidArg = DataContract::__RPC_Login_LoginSVBySid_ARG_string_userId_string_sessionId_int32_serverId__;
using NewUserByMacRet = DataContract::__RPC_Login_NewUserByMac_RET_ErrorCodes__;

const BuildCase kBuilt[] = {
    {"mac_and_server", Built<NewUserByMacArg>([](NewUserByMacArg& m) {
       // A key byte is the field number times 8 plus the wire type. Field 1 as a string gives 0A,
       // then length 03 and the three letters; field 2 as a varint gives 10, then 07.
       m.set_mac("abc");
       m.set_serverid(7);
     }),
     "0A 03 61 62 63 10 07"},
    // Set fields are written even when empty or 0.
    {"empty_arguments_still_sent", Built<NewUserByMacArg>([](NewUserByMacArg& m) {
       // Calling the setter marks the field as present, whatever the value. That is why this row
       // writes four bytes and the next one, which calls no setter, writes none.
       m.set_mac("");
       m.set_serverid(0);
     }),
     "0A 00 10 00"},
    {"nothing_set", Built<NewUserByMacArg>([](NewUserByMacArg&) {}), ""},
    // A negative int32 is sign-extended to ten bytes.
    {"server_minus_one", Built<NewUserByMacArg>([](NewUserByMacArg& m) { m.set_serverid(-1); }),
     "10 FF FF FF FF FF FF FF FF FF 01"},
    {"relogin_server_only", Built<SVOnPauseArg>([](SVOnPauseArg& m) { m.set_serverid(5); }), "10 05"},
    {"relogin_server_minus_one", Built<SVOnPauseArg>([](SVOnPauseArg& m) { m.set_serverid(-1); }),
     "10 FF FF FF FF FF FF FF FF FF 01"},
    {"relogin_nothing_set", Built<SVOnPauseArg>([](SVOnPauseArg&) {}), ""},
    // appID is unsigned: five bytes at most.
    {"largest_app_id", Built<IldorArg>([](IldorArg& m) { m.set_appid(std::numeric_limits<std::uint32_t>::max()); }),
     "08 FF FF FF FF 0F"},
    {"channel_session_login", Built<SVBySidArg>([](SVBySidArg& m) {
       // Three fields in number order: 0A 02 75 31 for "u1", 12 01 73 for "s" and 18 03 for the
       // server.
       m.set_userid("u1");
       m.set_sessionid("s");
       m.set_serverid(3);
     }),
     "0A 02 75 31 12 01 73 18 03"},
    {"reply_ok_set", Built<NewUserByMacRet>([](NewUserByMacRet& m) { m.set_returnvalue(DataContract::ERR_OK); }),
     "08 00"},
    {"reply_never_set", Built<NewUserByMacRet>([](NewUserByMacRet&) {}), ""},
    {"reply_bound",
     Built<NewUserByMacRet>([](NewUserByMacRet& m) { m.set_returnvalue(DataContract::ERR_ACCOUNT_BIND); }), "08 90 01"},
};

class LoginBuilt : public ::testing::TestWithParam<BuildCase> {};

// The message is built only when the test runs. Both sides pass through Hex, so a mismatch prints
// as readable hex and not as raw bytes.
TEST_P(LoginBuilt, WritesTheBytes) { EXPECT_EQ(Hex(GetParam().build()), Hex(Bytes(GetParam().bytes))); }

INSTANTIATE_TEST_SUITE_P(Cases, LoginBuilt, ::testing::ValuesIn(kBuilt), wire::CaseName());

TEST(LoginBuiltSize, BindingUserWithEverythingEmpty) {
  DataContract::
      __RPC_Login_BindingUser_ARG_string_userName_string_newUserName_string_pwd_string_phone_string_mail_int32_serverId__
          m;
  m.set_username("");
  m.set_newusername("");
  m.set_pwd("");
  m.set_phone("");
  m.set_mail("");
  m.set_serverid(0);
  // Five empty strings take two bytes each, a key and a zero length, and the server takes a key
  // and a 0: 5 * 2 + 2 = 12. Keys stay at one byte because the field numbers are below 16.
  EXPECT_EQ(m.ByteSizeLong(), 12u);
}

// Bytes from a peer: whether they parse, what they read as, what goes back.
// `type` is the message's name in package DataContract.
const WireCase kWire[] = {
    {"reply_bound", "__RPC_Login_LoginSVBySid_RET_ErrorCodes__", "08 90 01", true, "ReturnValue: ERR_ACCOUNT_BIND",
     nullptr},
    {"reply_empty", "__RPC_Login_LoginSVBySid_RET_ErrorCodes__", "", true, "", nullptr},
    {"reply_ok_present", "__RPC_Login_LoginSVBySid_RET_ErrorCodes__", "08 00", true, "ReturnValue: ERR_OK", nullptr},
    {"reply_largest_code", "__RPC_Login_LoginByMac_RET_ErrorCodes__", "08 C0 84 3D", true,
     "ReturnValue: ERR_ITEM_LACK_START_ID", nullptr},
    // 150 is no declared code: kept aside as field 1 and written back.
    {"reply_undeclared_code", "__RPC_Login_LoginByMac_RET_ErrorCodes__", "08 96 01", true, "1: 150", nullptr},
    // Field 1 with the wrong wire type is kept aside too.
    {"reply_wrong_wire_type", "__RPC_Login_LoginByMac_RET_ErrorCodes__", "0A 00", true, "1: \"\"", nullptr},
    {"reply_tag_without_value", "__RPC_Login_LoginByMac_RET_ErrorCodes__", "08", false, "", nullptr},
    {"unknown_field_after_known", "__RPC_Login_NewUserByMac_ARG_string_mac_int32_serverId__", "4A 01 78 0A 00 10 00",
     true, "mac: \"\" serverId: 0 9: \"x\"", "0A 00 10 00 4A 01 78"},
    {"string_twice_keeps_second", "__RPC_Login_NewUserByMac_ARG_string_mac_int32_serverId__", "0A 01 61 0A 01 62", true,
     "mac: \"b\"", "0A 01 62"},
    // Strings are bytes: no UTF-8 check either way.
    {"string_not_utf8", "__RPC_Login_NewUserByMac_ARG_string_mac_int32_serverId__", "0A 02 FF FE", true,
     "mac: \"\\377\\376\"", nullptr},
    {"server_omitted", "__RPC_Login_LoginSVBySid_ARG_string_userId_string_sessionId_int32_serverId__",
     "0A 01 61 12 01 62", true, "userId: \"a\" sessionId: \"b\"", nullptr},
    {"zero_tag_before_end", "__RPC_Login_GetUserList_ARG_string_mac__", "0A 01 61 00", false, "", nullptr},
    {"length_beyond_input", "__RPC_Login_GetUserList_ARG_string_mac__", "0A 05 61", false, "", nullptr},
    // The shared replies of four calls decide by their required fields.
    {"user_list_empty", "StringArray", "", true, "", nullptr},
    {"user_list_two", "StringArray", "0A 01 61 0A 00", true, "Items: \"a\" Items: \"\"", nullptr},
    {"android_reply_without_error", "LoginAndroidMsg", "12 01 61", false, "", nullptr},
    {"android_reply_empty", "LoginAndroidMsg", "", false, "", nullptr},
    {"android_reply_negative_error", "LoginAndroidMsg", "08 FF FF FF FF FF FF FF FF FF 01 12 00", true,
     "Error: -1 UserId: \"\"", nullptr},
    {"kelvano_reply_complete", "KelvanoAccountMessage", "08 00 12 01 6B", true, "Error: ERR_OK KelvanoAccount: \"k\"",
     nullptr},
    {"kelvano_reply_without_account", "KelvanoAccountMessage", "08 00", false, "", nullptr},
    {"kelvano_reply_without_error", "KelvanoAccountMessage", "12 01 6B", false, "", nullptr},
    {"kelvano_reply_undeclared_error", "KelvanoAccountMessage", "08 96 01 12 01 6B", false, "", nullptr},
};

class LoginWire : public ::testing::TestWithParam<WireCase> {};

TEST_P(LoginWire, ParsesAndWritesBack) {
  const WireCase& c = GetParam();
  // Called for its linking effect alone; NewMessage finds types by name and would return nullptr
  // for a file that is not in the program.
  LoginFile();
  DataContract::LoginAndroidMsg::descriptor();  // links the shared replies' file
  std::unique_ptr<Message> message = wire::NewMessage(std::string("DataContract.") + c.type);
  ASSERT_NE(message, nullptr) << c.type;
  // Rows marked as refused end after the parse result. For the others the output may differ in
  // order from the input: the unknown field 9 (4A 01 78) arrives first but is written after the
  // known fields.
  wire::ExpectReadsAndWritesBack(*message, c);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoginWire, ::testing::ValuesIn(kWire), wire::CaseName());

// What the reader of a reply wrapper sees: an absent or undeclared code
// reads as the declared default, only presence tells them apart.
TEST(LoginWireValues, ReplyWrapperPresenceAndDefault) {
  struct Case {
    const char* in;
    bool present;
    DataContract::ErrorCodes value;
  };
  const Case kCases[] = {
      {"", false, DataContract::ERR_OK},
      {"08 00", true, DataContract::ERR_OK},
      {"08 96 01", false, DataContract::ERR_OK},
      {"08 90 01", true, DataContract::ERR_ACCOUNT_BIND},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.in);
    NewUserByMacRet reply;
    // Parsing succeeds even for the undeclared code: proto2 moves such a value to the unknown
    // fields and does not refuse the message.
    ASSERT_TRUE(reply.ParseFromString(Bytes(c.in)));
    // 08 96 01 carries 0x16 + 128 = 150, which is no declared code, so the field counts as absent.
    // 08 90 01 carries 0x10 + 128 = 144, which is declared and present.
    EXPECT_EQ(reply.has_returnvalue(), c.present);
    // The first three rows all read ERR_OK here, so a caller that looks at the value alone cannot
    // tell a real success from a missing or unknown code.
    EXPECT_EQ(reply.returnvalue(), c.value);
  }
}

}  // namespace
