// Checks shared by the message tests of the contract and service type files:
// making a message by its type name, the head of a service type file, the
// type token of the wrapper names, filling required fields, and the table
// form of a peer's bytes (what they parse into and what goes back out).
// Header-only; used by test programs only.
#pragma once

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/stubs/logging.h>

#include <memory>
#include <string>

#include "AuthQuonType.pb.h"
#include "ChatQuonType.pb.h"
#include "DataContract.pb.h"
#include "DataContract1.pb.h"
#include "DataContract2.pb.h"
#include "DataContract3.pb.h"
#include "DirectoryQuonType.pb.h"
#include "FightQuonType.pb.h"
#include "ResourceQuonType.pb.h"
#include "schema_snapshot.h"
#include "wire_bytes.h"

namespace wire {

// Types and files are looked up by name, which finds only files linked into
// the program; the schema snapshot's list names one type of each file.
inline void LinkContractFiles() { schema::LinkFiles(); }

// A new empty message of the type with this full name ("DataContract.X");
// nullptr when the generated pool has no such type.
inline std::unique_ptr<google::protobuf::Message> NewMessage(const std::string& full_name) {
  const google::protobuf::Descriptor* d =
      google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(full_name);
  if (d == nullptr) return nullptr;
  return std::unique_ptr<google::protobuf::Message>(
      google::protobuf::MessageFactory::generated_factory()->GetPrototype(d)->New());
}

// The head that every service type file shares with its peers: package
// DataContract, the four contract files imported in this order, and no enum,
// service or extension of its own (its messages are pinned by the schema
// snapshot).
inline void ExpectServiceTypeFile(const google::protobuf::FileDescriptor* file) {
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->package(), "DataContract");
  ASSERT_EQ(file->dependency_count(), 4);
  const char* const kImports[] = {"DataContract.proto", "DataContract1.proto", "DataContract2.proto",
                                  "DataContract3.proto"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(file->dependency(i)->name(), kImports[i]);
  EXPECT_EQ(file->enum_type_count(), 0);
  EXPECT_EQ(file->service_count(), 0);
  EXPECT_EQ(file->extension_count(), 0);
}

// A field's type as the wrapper names spell it: the short name of a message
// or enum ("FightUnitInfoMsg", "ErrorCodes"), else the scalar type name.
inline std::string TypeToken(const google::protobuf::FieldDescriptor* f) {
  using google::protobuf::FieldDescriptor;
  if (f->type() == FieldDescriptor::TYPE_MESSAGE) return f->message_type()->name();
  if (f->type() == FieldDescriptor::TYPE_ENUM) return f->enum_type()->name();
  return f->type_name();
}

// Sets every required field, at every depth, to a non-default value (an
// enum to its first value), so the message is complete and can be sent.
// `depth` bounds the descent should a schema ever chain required records
// into a loop.
inline void FillRequired(google::protobuf::Message& m, int depth = 0) {
  using google::protobuf::FieldDescriptor;
  const google::protobuf::Reflection* r = m.GetReflection();
  const google::protobuf::Descriptor* d = m.GetDescriptor();
  for (int i = 0; i < d->field_count(); ++i) {
    const FieldDescriptor* f = d->field(i);
    if (!f->is_required()) continue;
    switch (f->cpp_type()) {
      case FieldDescriptor::CPPTYPE_INT32: r->SetInt32(&m, f, -3); break;
      case FieldDescriptor::CPPTYPE_INT64: r->SetInt64(&m, f, -4); break;
      case FieldDescriptor::CPPTYPE_UINT32: r->SetUInt32(&m, f, 5); break;
      case FieldDescriptor::CPPTYPE_UINT64: r->SetUInt64(&m, f, 6); break;
      case FieldDescriptor::CPPTYPE_DOUBLE: r->SetDouble(&m, f, 0.5); break;
      case FieldDescriptor::CPPTYPE_FLOAT: r->SetFloat(&m, f, 0.25f); break;
      case FieldDescriptor::CPPTYPE_BOOL: r->SetBool(&m, f, true); break;
      case FieldDescriptor::CPPTYPE_ENUM: r->SetEnum(&m, f, f->enum_type()->value(0)); break;
      case FieldDescriptor::CPPTYPE_STRING: r->SetString(&m, f, "r"); break;
      case FieldDescriptor::CPPTYPE_MESSAGE:
        if (depth < 8) FillRequired(*r->MutableMessage(&m, f), depth + 1);
        break;
    }
  }
}

// Bytes from a peer: whether they parse into `type`, what the message then
// holds and what it writes back. What `type` names is up to the table (a
// full name, a name in the package, or part of a wrapper name).
struct WireCase {
  const char* name;
  const char* type;
  const char* in;  // hex
  bool parses;
  const char* fields;  // the parsed message in short text form; unknown fields show by number
  const char* out;     // bytes written back; nullptr: the same as `in`
};

// Parses `c.in` into the empty message `m` and checks the outcome, the text
// form and the bytes written back (and that ByteSize agrees with them).
inline void ExpectReadsAndWritesBack(google::protobuf::Message& m, const WireCase& c) {
  google::protobuf::LogSilencer quiet;  // refused parses are expected in these tables
  const std::string in = Bytes(c.in);
  ASSERT_EQ(m.ParseFromArray(in.data(), static_cast<int>(in.size())), c.parses);
  if (!c.parses) return;
  EXPECT_EQ(m.ShortDebugString(), c.fields);
  const std::string expected = c.out ? Bytes(c.out) : in;
  EXPECT_EQ(m.ByteSizeLong(), expected.size());
  EXPECT_EQ(Hex(m.SerializeAsString()), Hex(expected));
}

// Names the instances of a table-driven test after the rows' `name`.
struct CaseName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return info.param.name;
  }
};

}  // namespace wire
