// The schema snapshot pins what the peers rely on and round trips cannot
// see: a swapped field number, label, type or default writes and reads back
// the same in our own code, yet breaks every peer built from the schema. The
// compiled descriptors must match schema_snapshot.txt line for line.

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "schema_snapshot.h"

namespace {

using google::protobuf::DescriptorPool;
using google::protobuf::FileDescriptorProto;

// A file that cannot be opened reads as an empty string; the caller has to check for that.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SchemaSnapshot, MatchesTheCompiledDescriptors) {
  std::vector<std::string> missing;
  const std::vector<std::string> compiled = schema::Render(schema::CompiledFiles(&missing));
  EXPECT_TRUE(missing.empty()) << "not linked: " << ::testing::PrintToString(missing);
  const std::string text = ReadFile(SCHEMA_SNAPSHOT);
  // ASSERT ends the test here, so an unreadable or empty snapshot is reported as such and not as a
  // schema difference.
  ASSERT_FALSE(text.empty()) << "cannot read " << SCHEMA_SNAPSHOT;
  const std::string diff = schema::Diff(schema::SnapshotLines(text), compiled);
  EXPECT_TRUE(diff.empty()) << "The compiled schema differs from " << SCHEMA_SNAPSHOT << " (- snapshot, + compiled):\n"
                            << diff
                            << "If the change is meant, write the snapshot anew with the program "
                               "schema_snapshot and review it.";
}

// A schema file the snapshot does not list would change unseen.
TEST(SchemaSnapshot, ListsEveryFileOfTheSchemaDirectory) {
  std::vector<std::string> inDirectory;
  // The iterator does not descend into subdirectories, and only bare file names are collected,
  // without their path.
  for (const auto& entry : std::filesystem::directory_iterator(PROTO_SRC_DIR))
    if (entry.path().extension() == ".proto") inDirectory.push_back(entry.path().filename().string());
  // Directory iteration has no specified order, so the names are sorted. The comparison also needs
  // FileNames() to return its names in this same order.
  std::sort(inDirectory.begin(), inDirectory.end());
  EXPECT_EQ(inDirectory, schema::FileNames());
}

// Every kind of change a peer would notice shows in the diff, as the lines
// that changed under the record that holds them.
TEST(SchemaSnapshot, ShowsEachKindOfChange) {
  using Protos = std::map<std::string, FileDescriptorProto>;
  // One case: apply edits copies of the compiled files, and diff is the exact text expected from
  // comparing the compiled schema with the edited one. The name only labels a failure.
  struct Change {
    const char* name;
    std::function<void(Protos&)> apply;
    const char* diff;
  };
  // Both indexes are zero-based positions of declaration, not field numbers: message 0, field 1 of
  // Common.proto is ServiceDesc.Id, whose number is 2. The pointer leads into the map's own copy,
  // so setting through it changes what is built later.
  auto field = [](Protos& p, const char* file, int message, int index) {
    return p[file].mutable_message_type(message)->mutable_field(index);
  };
  const std::vector<Change> changes = {
      {"two field numbers swapped",
       [&](Protos& p) {
         // For a moment two fields carry the number 3. That does no harm, because the numbers are
         // checked only when the pool builds the file, after both edits.
         field(p, "Common.proto", 0, 1)->set_number(3);
         field(p, "Common.proto", 0, 2)->set_number(2);
       },
       "@ message ServiceDesc\n"
       "-   required uint32 Id = 2\n"
       "-   optional uint32 PacketId = 3\n"
       "+   required uint32 Id = 3\n"
       "+   optional uint32 PacketId = 2\n"},
      {"required made optional",
       [&](Protos& p) {
         // Message 1 is ServerList, its nested type 0 is ServerInfo, and field index 2 is State,
         // number 3.
         p["Common.proto"].mutable_message_type(1)->mutable_nested_type(0)->mutable_field(2)->set_label(
             google::protobuf::FieldDescriptorProto::LABEL_OPTIONAL);
       },
       "@ message ServerList.ServerInfo\n"
       "-   required ServerStatus State = 3\n"
       "+   optional ServerStatus State = 3\n"},
      {"scalar type widened",
       [&](Protos& p) {
         p["Common.proto"].mutable_message_type(1)->mutable_nested_type(0)->mutable_field(3)->set_type(
             google::protobuf::FieldDescriptorProto::TYPE_INT64);
       },
       "@ message ServerList.ServerInfo\n"
       "-   optional int32 ServerId = 4\n"
       "+   optional int64 ServerId = 4\n"},
      {"field renamed", [&](Protos& p) { field(p, "Common.proto", 0, 3)->set_name("Err"); },
       "@ message ServiceDesc\n"
       "-   optional uint32 Error = 4\n"
       "+   optional uint32 Err = 4\n"},
      {"default changed",
       [&](Protos& p) {
         // Finds the message and field by name, so their positions in the file do not matter. If
         // either name were gone, nothing would change and the case would fail on an empty diff.
         for (auto& m : *p["DataContract2.proto"].mutable_message_type())
           if (m.name() == "BattleFieldInfoMsg")
             for (auto& f : *m.mutable_field())
               if (f.name() == "MaxRoundNum") f.set_default_value("31");
       },
       "@ message DataContract.BattleFieldInfoMsg\n"
       "-   optional int32 MaxRoundNum = 5 [default = 30]\n"
       "+   optional int32 MaxRoundNum = 5 [default = 31]\n"},
      {"enum value renumbered",
       [&](Protos& p) { p["Common.proto"].mutable_enum_type(0)->mutable_value(1)->set_number(6); },
       "@ enum ServerStatus\n"
       "-   SS_BUSY = 2\n"
       "+   SS_BUSY = 6\n"},
      {"field added",
       [&](Protos& p) {
         // The number 5 has to be free in ServiceDesc, or the pool refuses the file. Nothing
         // existing is touched, so the expected diff has a plus line and no minus line.
         auto* added = p["Common.proto"].mutable_message_type(0)->add_field();
         added->set_name("Flags");
         added->set_number(5);
         added->set_label(google::protobuf::FieldDescriptorProto::LABEL_REPEATED);
         added->set_type(google::protobuf::FieldDescriptorProto::TYPE_UINT32);
         added->mutable_options()->set_packed(true);
       },
       "@ message ServiceDesc\n"
       "+   repeated uint32 Flags = 5 [packed]\n"},
  };

  const std::vector<const google::protobuf::FileDescriptor*> compiled = schema::CompiledFiles();
  const std::vector<std::string> expected = schema::Render(compiled);
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    Protos protos;
    // Every case starts from fresh copies, so the edits of one do not carry over into the next.
    for (const auto* file : compiled) file->CopyTo(&protos[file->name()]);
    change.apply(protos);
    // A pool of its own keeps the edited files apart from the compiled descriptors of the same
    // names. It owns the descriptors gathered in changed, so it must live until they are rendered.
    DescriptorPool pool;
    // Builds the imports of a file before the file itself, since BuildFile needs them in the pool
    // already. A file reached earlier as an import is found there and not built twice. It is a
    // std::function so that the lambda can call itself.
    std::function<void(const std::string&)> build = [&](const std::string& name) {
      if (pool.FindFileByName(name)) return;
      for (const std::string& dependency : protos[name].dependency()) build(dependency);
      ASSERT_NE(pool.BuildFile(protos[name]), nullptr) << name;
    };
    // Filled in the order of FileNames(), whatever order the recursion built the files in.
    std::vector<const google::protobuf::FileDescriptor*> changed;
    for (const std::string& name : schema::FileNames()) {
      build(name);
      changed.push_back(pool.FindFileByName(name));
    }
    EXPECT_EQ(schema::Diff(expected, schema::Render(changed)), change.diff);
  }
}

}  // namespace
