// The shape of the contract as the generated descriptors see it: files and
// imports, declaration order, the declared value sets, reply envelopes,
// declared defaults and required fields (the field list itself is pinned by
// the schema snapshot). Peers built from the
// same schema rely on every one of these.

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/stubs/logging.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "message_checks.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::Message;
using google::protobuf::MessageFactory;

// Looks a file up by its schema name. LinkContractFiles runs first because the generated pool
// finds a file only when its generated code is part of the binary. A miss is a non-fatal failure
// and still returns null, so callers that can go on without the file must test the result
// themselves.
const FileDescriptor* File(const char* name) {
  wire::LinkContractFiles();
  const FileDescriptor* file = DescriptorPool::generated_pool()->FindFileByName(name);
  EXPECT_NE(file, nullptr) << name;
  return file;
}

// Takes the name without its package: "DropPool" is looked up as DataContract.DropPool. It does
// not link the files itself, and like File it reports a miss and then returns null.
const Descriptor* Type(const std::string& name) {
  const Descriptor* d = DescriptorPool::generated_pool()->FindMessageTypeByName("DataContract." + name);
  EXPECT_NE(d, nullptr) << name;
  return d;
}

// Calls f for each top-level message of the file and for the messages nested in it at any depth,
// parent before child and in declaration order. The file must not be null.
template <typename F>
void ForEachType(const FileDescriptor* file, F f) {
  // A lambda cannot refer to itself through an auto variable, so the walker is held in a
  // std::function and captured by reference. It is used only while this call runs, so the
  // reference stays valid.
  std::function<void(const Descriptor*)> walk = [&](const Descriptor* d) {
    f(d);
    for (int i = 0; i < d->nested_type_count(); ++i) walk(d->nested_type(i));
  };
  for (int i = 0; i < file->message_type_count(); ++i) walk(file->message_type(i));
}

const char* const kNumbered[] = {"DataContract1.proto", "DataContract2.proto", "DataContract3.proto"};
// The order is paired with kService in ServiceWrappersFollowTheNameRule: one index selects both
// the file and the service name. An entry added or moved here needs the same change there, and the
// loop bound of 5 must follow.
const char* const kServiceFiles[] = {"DirectoryQuonType.proto", "ChatQuonType.proto", "AuthQuonType.proto",
                                     "FightQuonType.proto", "ResourceQuonType.proto"};

struct FileHead {
  const char* file;
  const char* package;
  const char* imports;  // in order, joined by ','
};

// The order inside an imports string counts, because the test joins the dependency names in
// descriptor order and compares the whole text. An empty string stands for no package or no
// imports; DataContract.proto has imports but no package.
const FileHead kFiles[] = {
    {"DataContract1.proto", "DataContract", ""},
    {"DataContract2.proto", "DataContract", "DataContract1.proto"},
    {"DataContract3.proto", "DataContract", "DataContract1.proto,DataContract2.proto"},
    {"DataContract.proto", "", "DataContract1.proto,DataContract2.proto,DataContract3.proto"},
    {"DirectoryQuonType.proto", "DataContract",
     "DataContract.proto,DataContract1.proto,DataContract2.proto,DataContract3.proto"},
    {"ChatQuonType.proto", "DataContract",
     "DataContract.proto,DataContract1.proto,DataContract2.proto,DataContract3.proto"},
    {"AuthQuonType.proto", "DataContract",
     "DataContract.proto,DataContract1.proto,DataContract2.proto,DataContract3.proto"},
    {"FightQuonType.proto", "DataContract",
     "DataContract.proto,DataContract1.proto,DataContract2.proto,DataContract3.proto"},
    {"ResourceQuonType.proto", "DataContract",
     "DataContract.proto,DataContract1.proto,DataContract2.proto,DataContract3.proto"},
};

// Packages and imports; what each file declares is pinned by the schema
// snapshot.
TEST(ContractSchema, FilesAndImports) {
  for (const FileHead& s : kFiles) {
    SCOPED_TRACE(s.file);
    const FileDescriptor* file = File(s.file);
    // Ends the whole test, not just this row, since the next lines dereference the pointer.
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->package(), s.package);
    std::string imports;
    // Rebuilds the comma-joined form used in kFiles. For DataContract3.proto the two dependencies
    // give "DataContract1.proto,DataContract2.proto"; a file without imports leaves the string
    // empty.
    for (int i = 0; i < file->dependency_count(); ++i) {
      if (i) imports += ',';
      imports += file->dependency(i)->name();
    }
    EXPECT_EQ(imports, s.imports);
  }
}

// Declaration order fixes the order of the types in a file's descriptor.
TEST(ContractSchema, DeclarationOrder) {
  struct At {
    const char* file;
    int index;
    const char* name;
  };
  // Sample positions spread over each file, so that a message inserted or removed earlier shifts
  // the rows behind it. One new message at place 10 of DataContract1.proto would move
  // GMOperationMessage from 21 to 22 and fail that row.
  const At kAt[] = {
      {"DataContract1.proto", 0, "PlayerList"},          {"DataContract1.proto", 21, "GMOperationMessage"},
      {"DataContract1.proto", 22, "StringArray"},        {"DataContract1.proto", 27, "DropPool"},
      {"DataContract1.proto", 55, "FormationInfo"},      {"DataContract1.proto", 94, "SpeakItem"},
      {"DataContract1.proto", 96, "ResourceItem"},       {"DataContract1.proto", 136, "CdKeyValue"},
      {"DataContract2.proto", 0, "BumpintoBogyDataMsg"}, {"DataContract2.proto", 27, "ResourceContentMsg"},
      {"DataContract2.proto", 42, "BattleMsg"},          {"DataContract2.proto", 45, "KelvanoAccountMessage"},
      {"DataContract3.proto", 0, "SingleOrder"},         {"DataContract3.proto", 1, "UserOrder"},
  };
  for (const At& a : kAt) {
    const FileDescriptor* file = File(a.file);
    // message_type() must be called with an index in range, so a file that has become too short
    // has to stop the test here.
    ASSERT_LT(a.index, file->message_type_count());
    EXPECT_EQ(file->message_type(a.index)->name(), a.name) << a.file << " #" << a.index;
  }
  // Nested messages do not count in the file's own message list, so they are reached through their
  // parent. Both are called Item, and the full name tells them apart.
  EXPECT_EQ(Type("DropPool")->nested_type(0)->full_name(), "DataContract.DropPool.Item");
  EXPECT_EQ(Type("DatedIdList")->nested_type(0)->full_name(), "DataContract.DatedIdList.Item");

  const char* const kEnums[] = {"AttributeCodes",  "ErrorCodes",       "ExchangeType",      "GMUserLevel",
                                "AchievementType", "PeachStatus",      "RFFriendListType",  "DefrayalPlatformType",
                                "RankingType",     "CdkeyType",        "MailOperationType", "MailType",
                                "NetMask",         "UnuseableStatus1", "OperationType",     "SkillType",
                                "BattleResult",    "BattleType",       "ActionOperation",   "UnitType",
                                "ActivityType"};
  const FileDescriptor* file = File("DataContract1.proto");
  // Must be fatal and come before the loop: it keeps the index valid for the descriptor as well as
  // for the 21 entries of kEnums.
  ASSERT_EQ(file->enum_type_count(), 21);
  for (int i = 0; i < 21; ++i) EXPECT_EQ(file->enum_type(i)->name(), kEnums[i]);

  // ErrorCodes is declared out of numeric order.
  const EnumDescriptor* codes = DataContract::ErrorCodes_descriptor();
  // value(8) selects by declaration position, not by number: the ninth declared code carries
  // number 25. FindValueByNumber would be the lookup by number.
  EXPECT_EQ(codes->value(8)->name(), "ERR_NAME_IN_USE");
  EXPECT_EQ(codes->value(8)->number(), 25);
  EXPECT_EQ(codes->value(codes->value_count() - 1)->name(), "ERR_ITEM_LACK_START_ID");
}

// The declared numbers of each enum, as closed ranges; every other number
// is undeclared and never stored in a field of that enum.
struct EnumSet {
  const char* name;
  // Both ends are included, and a single number is written with equal ends. The ranges of one enum
  // must not overlap, because their sizes are added up to get the expected value count.
  std::vector<std::pair<int, int>> ranges;
};

// Worked example for ErrorCodes: 0 to 40 gives 41 values, 43 to 109 gives 67, 144 to 149 gives 6
// and 1000000 gives 1, so 115 declared values are expected. Adding a value to an enum means
// widening or adding a range here.
const EnumSet kEnumSets[] = {
    {"ErrorCodes", {{0, 40}, {43, 109}, {144, 149}, {1000000, 1000000}}},
    {"AttributeCodes", {{0, 37}}},
    {"NetMask", {{1, 11}, {13, 16}}},
    {"ExchangeType", {{0, 6}, {100, 102}}},
    {"GMUserLevel", {{1, 2}}},
    {"AchievementType", {{0, 8}}},
    {"PeachStatus", {{0, 2}}},
    {"RFFriendListType", {{0, 2}}},
    {"DefrayalPlatformType", {{0, 1}}},
    {"RankingType", {{0, 1}}},
    {"CdkeyType", {{0, 1}}},
    {"MailOperationType", {{1, 3}}},
    {"MailType", {{0, 0}, {2, 5}}},
    {"UnuseableStatus1", {{0, 2}}},
    {"ActivityType", {{1, 5}}},
    {"OperationType", {{0, 15}}},
    {"SkillType", {{0, 3}}},
    {"BattleResult", {{0, 3}}},
    {"BattleType", {{0, 5}}},
    {"ActionOperation", {{0, 5}}},
    {"UnitType", {{0, 3}}},
};

// The count and the scans work together. The scans prove that each listed number is declared, and
// since the count equals the size of the ranges, no further value can exist, not even at a number
// outside the scanned windows.
TEST(ContractSchema, EnumValueSets) {
  for (const EnumSet& s : kEnumSets) {
    SCOPED_TRACE(s.name);
    const EnumDescriptor* e =
        DescriptorPool::generated_pool()->FindEnumTypeByName(std::string("DataContract.") + s.name);
    ASSERT_NE(e, nullptr);
    int declared = 0;
    // The + 1 accounts for the closed range: {13, 16} holds four numbers. value_count() counts
    // names, so a second name for the same number would also break the comparison.
    for (const auto& r : s.ranges) declared += r.second - r.first + 1;
    EXPECT_EQ(e->value_count(), declared);
    // Membership test for the scans below. It expects a number in a gap to be undeclared, such as
    // 12 for NetMask, just like one beyond the last range.
    auto in = [&](int n) {
      return std::any_of(s.ranges.begin(), s.ranges.end(),
                         [n](const std::pair<int, int>& r) { return n >= r.first && n <= r.second; });
    };
    // Starts at -2 so that a negative value would be noticed, and runs well past 149, the highest
    // number apart from the lone 1000000.
    for (int n = -2; n <= 1200; ++n) EXPECT_EQ(e->FindValueByNumber(n) != nullptr, in(n)) << n;
    // A second small window checks 1000000 and its two neighbours without walking the long gap in
    // between. A range added outside both windows would need a scan of its own.
    for (int n = 999999; n <= 1000001; ++n) EXPECT_EQ(e->FindValueByNumber(n) != nullptr, in(n)) << n;
  }
  // The generated validity test agrees, at the edges that matter.
  EXPECT_TRUE(DataContract::ErrorCodes_IsValid(40));
  // 41 and 42 are the gap between the first two ErrorCodes ranges. Parsing uses the same notion of
  // validity, so these numbers do not end up in an ErrorCodes field.
  EXPECT_FALSE(DataContract::ErrorCodes_IsValid(41));
  EXPECT_FALSE(DataContract::ErrorCodes_IsValid(42));
  EXPECT_TRUE(DataContract::ErrorCodes_IsValid(1000000));
  EXPECT_FALSE(DataContract::ErrorCodes_IsValid(1000001));
  EXPECT_FALSE(DataContract::NetMask_IsValid(12));
}

// Every reply envelope carries its result in a required Error.
TEST(ContractSchema, ReplyEnvelopes) {
  // Envelopes whose Error is a plain int32. Such a field stores any number, while a required
  // ErrorCodes field makes the parse fail on a number the enum does not declare.
  const std::set<std::string> kInt32Error = {"ExchangeItemListMsg", "TowerStoreyData", "TowerFriendList",
                                             "LoginAndroidMsg",     "TowerDataMsg",    "ItemRecievedMsg",
                                             "PetListMsg"};
  // Envelopes in which Error does not have field number 1.
  const std::set<std::string> kErrorSecond = {"DBPlayerMessage", "DBPlayerNameAndIdArray"};
  std::set<std::string> int32Typed, second;
  for (const char* name : kNumbered) {
    // The walk includes nested messages, and the results are gathered under the short type name
    // without package or parent.
    ForEachType(File(name), [&](const Descriptor* d) {
      const FieldDescriptor* error = d->FindFieldByName("Error");
      // A message without an Error field is not an envelope and takes no part in the checks.
      if (error == nullptr) return;
      EXPECT_TRUE(error->is_required()) << d->name();
      if (error->number() != 1) second.insert(d->name());
      if (error->type() == FieldDescriptor::TYPE_ENUM) {
        EXPECT_EQ(error->enum_type(), DataContract::ErrorCodes_descriptor()) << d->name();
      } else {
        EXPECT_EQ(error->type(), FieldDescriptor::TYPE_INT32) << d->name();
        int32Typed.insert(d->name());
      }
    });
  }
  // Comparing whole sets catches both directions: a new envelope with an int32 Error, and a listed
  // one that has changed to ErrorCodes or disappeared.
  EXPECT_EQ(int32Typed, kInt32Error);
  EXPECT_EQ(second, kErrorSecond);
  // The loop above only records that the number differs from 1; this pins the actual number for
  // one of the two.
  EXPECT_EQ(Type("DBPlayerMessage")->FindFieldByName("Error")->number(), 2);
  for (const char* noError : {"CShakeCoinMsg", "DBPetMessage", "GMEquipMessage", "GMFormationMessage"})
    EXPECT_EQ(Type(noError)->FindFieldByName("Error"), nullptr) << noError;
}

// Five contract fields declare a default, and the ErrorCodes reply values
// declare ERR_OK; nothing else does.
TEST(ContractSchema, DeclaredDefaults) {
  // Full names are collected so that equal field names in different messages stay distinct, as
  // with the two entries of BattleFieldInfoMsg and BattleMsg below.
  std::set<std::string> declared;
  for (const char* name : kNumbered)
    ForEachType(File(name), [&](const Descriptor* d) {
      // has_default_value() is true only for a default written in the schema. The implicit zero,
      // empty string or first enum value does not count.
      for (int i = 0; i < d->field_count(); ++i)
        if (d->field(i)->has_default_value()) declared.insert(d->field(i)->full_name());
    });
  for (const char* name : kServiceFiles)
    ForEachType(File(name), [&](const Descriptor* d) {
      for (int i = 0; i < d->field_count(); ++i)
        if (d->field(i)->has_default_value()) declared.insert(d->field(i)->full_name());
    });
  const std::set<std::string> expected = {
      "DataContract.RevengeInfo.CanRevenge",
      "DataContract.BattleFieldInfoMsg.LeftFirst",
      "DataContract.BattleFieldInfoMsg.MaxRoundNum",
      "DataContract.BattleMsg.Result",
      "DataContract.BattleMsg.Type",
      "DataContract.__RPC_Fight_Hi_RET_ErrorCodes__.ReturnValue",
  };
  EXPECT_EQ(declared, expected);

  // The descriptor walk shows which fields declare a default; the generated accessors show the
  // value a reader gets when the field is unset, for example 30 for MaxRoundNum.
  EXPECT_TRUE(DataContract::RevengeInfo::default_instance().canrevenge());
  EXPECT_TRUE(DataContract::BattleFieldInfoMsg::default_instance().leftfirst());
  EXPECT_EQ(DataContract::BattleFieldInfoMsg::default_instance().maxroundnum(), 30);
  EXPECT_EQ(DataContract::BattleMsg::default_instance().result(), DataContract::BR_BATTLE_WIN);
  EXPECT_EQ(DataContract::BattleMsg::default_instance().type(), DataContract::BT_NORMAL);
  EXPECT_EQ(DataContract::__RPC_Fight_Hi_RET_ErrorCodes__::default_instance().returnvalue(), DataContract::ERR_OK);
  // Without a declared default an enum reads as its first declared value.
  EXPECT_EQ(DataContract::MailOperationItem::default_instance().op(), DataContract::Open);
  EXPECT_EQ(DataContract::ActivityData::default_instance().type(), DataContract::Exchage);
  EXPECT_EQ(DataContract::CdKeyValue::default_instance().type(), DataContract::CDKEY_TYPE_NORMAL);
}

// Fields numbered out of order or with numbers left free.
TEST(ContractSchema, FieldNumbering) {
  struct Numbering {
    const char* message;
    int highest;
    std::vector<int> unused;  // free numbers below `highest`
  };
  // An empty list states that there are no gaps: CreatureBaseInfo uses all numbers from 1 to 23. A
  // field given one of the free numbers fails its row until the list is changed.
  const Numbering kNumbering[] = {
      {"DBPlayer", 74, {1, 7, 11, 15, 18, 46, 49}},
      {"DBPet", 11, {4}},
      {"ActiveGamblePetMsg", 6, {2, 3, 4}},
      {"OrderSerialInfo", 4, {2, 3}},
      {"AuctionItem", 8, {2}},
      {"CreatureBaseInfo", 23, {}},
  };
  for (const Numbering& n : kNumbering) {
    SCOPED_TRACE(n.message);
    const Descriptor* d = Type(n.message);
    ASSERT_NE(d, nullptr);
    std::vector<int> unused;
    for (int no = 1; no <= n.highest; ++no)
      if (d->FindFieldByNumber(no) == nullptr) unused.push_back(no);
    // The loop counts upwards, so the unused lists have to be in ascending order. For DBPet the
    // numbers 1 to 11 are tried and only 4 has no field.
    EXPECT_EQ(unused, n.unused);
    EXPECT_NE(d->FindFieldByNumber(n.highest), nullptr);
  }
  // Declared before the lower number: serialization still goes by number.
  const Descriptor* card = Type("CreatureBaseInfo");
  // field(i) counts in declaration order, so these places are independent of the field numbers.
  EXPECT_EQ(card->field(20)->name(), "LastFosterAttr");
  EXPECT_EQ(card->field(21)->name(), "FosterCount");
  EXPECT_EQ(Type("MailBox")->field(0)->name(), "LastSysMailId");
}

// The exact set of required fields of one message, without those of the messages it carries.
struct RequiredSet {
  const char* message;
  std::set<std::string> fields;
};

// These sets are part of the agreement with peers: a new required field makes older bytes
// unparsable, and a dropped one lets senders omit what an older reader still insists on.
const RequiredSet kRequired[] = {
    {"CreatureBaseInfo", {"Id", "Name", "AvatarId", "Level", "Position"}},
    {"UserInfo", {"HeroInfo"}},
    {"DBPlayer", {"Id", "Name", "TypeId", "LastLoginTime", "MaxFriendNumber", "FriendCooldown", "MaxPetNumber"}},
    {"BuyAPMsg", {"Error", "Diamond", "BindDiamond", "ActionPoint", "Count"}},
    {"CShakeDataMsg", {"Error", "Status", "DrawNum", "PullNum"}},
    {"ShakeCoinStatus", {"IsRecive"}},
    {"TaskListMsg", {"Error", "CompletedTasks", "MaxTaskCount", "RefreshPrice"}},
    {"TaskInfo", {"TaskId", "Award", "TaskType", "ObjectId", "Count", "MaxCount", "Star", "GoldNum"}},
    {"WorldBoss", {"Id", "MaxHp", "Hp", "BossLevelIndex"}},
    {"TowerData", {"CurrentFloor", "ChallangeMaxFloor", "ChallangeFailNum", "BuffNumAP", "BuffNumHP"}},
    {"StageInfo", {"Id", "PlayedCnt", "StarCnt", "TotalPlayed"}},
    {"GeoPlayer", {"PlayerId", "PlayerName", "TypeId", "ServerId", "Lng", "Lat"}},
    {"AuctionItem", {"ObjectId", "CurrentPrice", "BindedGold"}},
    {"SellItem", {"ObjectId", "Count", "Time", "Price", "Index"}},
    {"FightUnitInfo", {"Type", "Id", "Position"}},
    {"KeyCountPair", {"ObjectId", "Count"}},
    {"ResourceItem", {"Id", "File", "Md5", "Size"}},
    {"SpeakItem", {"Id", "Time", "From", "Content"}},
    {"BattleRecord", {"Name", "Id", "Time"}},
    {"RevengeInfo", {"EnemyId", "BattleRecordId"}},
    {"RankingDataForClient", {"Id", "Name", "TypeId", "Level", "Value"}},
    {"GMEquipMessage", {"name", "evoTimes", "quality", "level", "diamondSlotCount", "uniqId"}},
    {"OrderSerialInfo", {"OrderId", "UserGUID"}},
    {"KelvanoAccountMessage", {"Error", "KelvanoAccount"}},
    {"UnuseableData1", {"Floor", "UnFloor", "Status"}},
    // Complete even when empty.
    {"StringArray", {}},
    {"IdList", {}},
    {"Int32Array", {}},
    {"Int64Array", {}},
    {"CShakeCoinMsg", {}},
    {"CdKeyValue", {}},
    {"Round", {}},
};

TEST(ContractSchema, RequiredFields) {
  // Refused parses are expected here; keep the runtime's error lines quiet.
  google::protobuf::LogSilencer quiet;
  for (const RequiredSet& s : kRequired) {
    SCOPED_TRACE(s.message);
    const Descriptor* d = Type(s.message);
    ASSERT_NE(d, nullptr);
    std::set<std::string> required;
    // Field names are gathered in a set, so the order in kRequired does not matter, but one field
    // too many or too few fails.
    for (int i = 0; i < d->field_count(); ++i)
      if (d->field(i)->is_required()) required.insert(d->field(i)->name());
    EXPECT_EQ(required, s.fields);

    // The prototype belongs to the factory; New() returns a separate object that the unique_ptr
    // owns.
    std::unique_ptr<Message> m(MessageFactory::generated_factory()->GetPrototype(d)->New());
    wire::FillRequired(*m);
    // The complete message must be proven first. Otherwise a failure after clearing one field
    // could come from another field that was never filled.
    ASSERT_TRUE(m->IsInitialized());
    for (const std::string& name : s.fields) {
      // Each round starts from a new copy of the complete message, so exactly one field is missing
      // at a time. Types with an empty set skip this loop.
      std::unique_ptr<Message> missing(m->New());
      missing->CopyFrom(*m);
      missing->GetReflection()->ClearField(missing.get(), d->FindFieldByName(name));
      EXPECT_FALSE(missing->IsInitialized()) << name;
      // What a peer would send without it does not parse.
      std::string bytes = missing->SerializePartialAsString();
      // The partial variant is needed because these bytes come from an incomplete message.
      // ParseFromString clears the object before reading, so reusing it here leaves nothing behind
      // from the copy.
      EXPECT_FALSE(missing->ParseFromString(bytes)) << name;
    }
  }
}

// The wrapper name rule: __RPC_<service>_<method>_ARG_ then type_name per
// parameter, or _RET_<type>; every field optional and numbered from 1.

TEST(ContractSchema, ServiceWrappersFollowTheNameRule) {
  const char* const kService[] = {"Directory", "Chat", "Auth", "Fight", "Resource"};
  for (int s = 0; s < 5; ++s) {
    const FileDescriptor* file = File(kServiceFiles[s]);
    ASSERT_NE(file, nullptr);
    const std::string prefix = std::string("__RPC_") + kService[s] + "_";
    for (int i = 0; i < file->message_type_count(); ++i) {
      const Descriptor* d = file->message_type(i);
      SCOPED_TRACE(d->name());
      // rfind with position 0 can match only at the start, so this is a prefix test.
      ASSERT_EQ(d->name().rfind(prefix, 0), 0u);
      ASSERT_GE(d->field_count(), 1);
      // Collects the parameter part of the name while the fields are checked. For SendByUUID the
      // fields id and str give "_uint64_id_string_str".
      std::string tail;
      for (int k = 0; k < d->field_count(); ++k) {
        const FieldDescriptor* f = d->field(k);
        EXPECT_EQ(f->number(), k + 1);
        EXPECT_EQ(f->label(), FieldDescriptor::LABEL_OPTIONAL);
        tail += "_" + wire::TypeToken(f) + "_" + f->name();
      }
      const std::string& name = d->name();
      if (name.find("_RET_") != std::string::npos) {
        ASSERT_EQ(d->field_count(), 1);
        EXPECT_EQ(d->field(0)->name(), "ReturnValue");
        // Compares the end of the name, type token plus two underscores. For
        // __RPC_Directory_GetVersion_RET_string__ the token has 6 characters, so the last 8,
        // "string__", are taken.
        EXPECT_EQ(name.substr(name.size() - wire::TypeToken(d->field(0)).size() - 2),
                  wire::TypeToken(d->field(0)) + "__");
      } else {
        // Searches without the trailing underscore because tail already begins with one; arg + 4
        // then skips exactly "_ARG".
        const size_t arg = name.find("_ARG");
        ASSERT_NE(arg, std::string::npos);
        EXPECT_EQ(name.substr(arg + 4), tail + "__");
      }
    }
  }
}

}  // namespace
