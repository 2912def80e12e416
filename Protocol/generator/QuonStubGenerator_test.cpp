// The generator run in memory on small service files: what it refuses, with
// a message naming the fault, and the order and overloads of what it writes.
// What the written stubs do on the wire is tested with the compiled stubs.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <google/protobuf/compiler/code_generator.h>
#include <google/protobuf/compiler/parser.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/io/tokenizer.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include "QuonStubGenerator.h"

namespace pb = google::protobuf;

namespace {

class MemoryContext : public pb::compiler::GeneratorContext {
public:
  pb::io::ZeroCopyOutputStream* Open(const std::string& name) override {
    return new pb::io::StringOutputStream(&files[name]);
  }
  std::map<std::string, std::string> files;
};

const pb::FileDescriptor* Build(pb::DescriptorPool& pool, const std::string& name, const std::string& text) {
  pb::io::ArrayInputStream in(text.data(), static_cast<int>(text.size()));
  pb::io::Tokenizer tokenizer(&in, nullptr);
  pb::compiler::Parser parser;
  pb::FileDescriptorProto proto;
  if (!parser.Parse(&tokenizer, &proto)) return nullptr;
  proto.set_name(name);
  return pool.BuildFile(proto);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const char* kTypes = R"(
syntax = "proto2";
package T;
enum Code { OK = 0; ERR_UNKNOWN = 9; }
message Rec { required int32 a = 1; }
message __RPC_S_Get_ARG_int32_x__ { optional int32 x = 1; }
message __RPC_S_Get_ARG_int32_x_Code_c__ { optional int32 x = 1; optional Code c = 2; }
message __RPC_S_Get_RET_Code__ { optional Code ReturnValue = 1 [default = OK]; }
message __RPC_S_Get_RET_Bad__ { optional int32 ReturnValue = 1; optional int32 more = 2; }
message __RPC_S_List_ARG_int32_ids__ { repeated int32 ids = 1; }
message __RPC_S_Init_ARG_int32_x__ { optional int32 x = 1; }
message __RPC_S_Tell_ARG_Rec_r__ { optional Rec r = 1; }
)";

// Generates from one service block; returns the error, empty on success.
std::string Generate(const std::string& serviceBody, MemoryContext* out) {
  pb::DescriptorPool pool;
  pb::FileDescriptorProto descriptorProto;
  pb::FileDescriptorProto::descriptor()->file()->CopyTo(&descriptorProto);
  if (!pool.BuildFile(descriptorProto)) return "descriptor.proto";
  if (!Build(pool, "QuonOptions.proto", ReadFile(QUON_OPTIONS_PROTO))) return "QuonOptions.proto";
  if (!Build(pool, "T.proto", kTypes)) return "T.proto";
  const std::string service =
      "syntax = \"proto2\";\nimport \"QuonOptions.proto\";\nimport \"T.proto\";\n"
      "package T.S;\nservice S {\n" +
      serviceBody + "}\n";
  const pb::FileDescriptor* file = Build(pool, "SQuonService.proto", service);
  if (!file) return "service file does not build";
  QuonStubGenerator generator;
  std::string error;
  return generator.Generate(file, "", out, &error) ? std::string() : error;
}

}  // namespace

TEST(QuonStubGenerator, RefusesMalformedServices) {
  const struct {
    const char* what;
    const char* body;
    const char* error;
  } cases[] = {
      {"no method number", "rpc Get(__RPC_S_Get_ARG_int32_x__) returns (Rec);", "no (quon.id)"},
      {"a number used twice",
       "rpc Get(__RPC_S_Get_ARG_int32_x__) returns (Rec) { option (quon.id) = 1; }\n"
       "rpc Tell(__RPC_S_Tell_ARG_Rec_r__) returns (quon.NoReply) { option (quon.id) = 1; option (quon.kind) = "
       "ONE_WAY; }",
       "method number 1 used twice"},
      {"argument of another method", "rpc Put(__RPC_S_Get_ARG_int32_x__) returns (Rec) { option (quon.id) = 1; }",
       "is not named __RPC_S_Put_ARG_"},
      {"repeated parameter", "rpc List(__RPC_S_List_ARG_int32_ids__) returns (Rec) { option (quon.id) = 1; }",
       "repeated parameter"},
      {"call without reply", "rpc Get(__RPC_S_Get_ARG_int32_x__) returns (quon.NoReply) { option (quon.id) = 1; }",
       "needs a reply type"},
      {"push with reply",
       "rpc Get(__RPC_S_Get_ARG_int32_x__) returns (Rec) { option (quon.id) = 1; option (quon.kind) = PUSH; }",
       "returns quon.NoReply"},
      {"return wrapper with two fields",
       "rpc Get(__RPC_S_Get_ARG_int32_x__) returns (__RPC_S_Get_RET_Bad__) { option (quon.id) = 1; }",
       "the one field ReturnValue"},
      {"overloads of one parameter list",
       "rpc Get(__RPC_S_Get_ARG_int32_x__) returns (Rec) { option (quon.id) = 1; }\n"
       "rpc Get2(__RPC_S_Get_ARG_int32_x__) returns (Rec) { option (quon.id) = 2; option (quon.name) = \"Get\"; }",
       "same parameter types"},
      {"a method named Init", "rpc Init(__RPC_S_Init_ARG_int32_x__) returns (Rec) { option (quon.id) = 1; }",
       "may not be named Init"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryContext out;
    const std::string error = Generate(c.body, &out);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_TRUE(out.files.empty());
  }
}

// Operations come in method-number order whatever the file's order (the
// provider's virtual operations are in that order); overloads named by
// (quon.name) share the name; an enum read from a wrapper falls back to the
// enum's ERR_UNKNOWN for a number beyond int32.
TEST(QuonStubGenerator, OrdersByNumberAndNamesOverloads) {
  MemoryContext out;
  const std::string error = Generate(
      "rpc Tell(__RPC_S_Tell_ARG_Rec_r__) returns (quon.NoReply) { option (quon.id) = 30; option (quon.kind) = "
      "ONE_WAY; }\n"
      "rpc GetWithCode(__RPC_S_Get_ARG_int32_x_Code_c__) returns (__RPC_S_Get_RET_Code__) {\n"
      "  option (quon.id) = 20; option (quon.name) = \"Get\"; }\n"
      "rpc Get(__RPC_S_Get_ARG_int32_x__) returns (Rec) { option (quon.id) = 10; }\n",
      &out);
  ASSERT_EQ(error, "");
  ASSERT_EQ(out.files.size(), 4u);
  const std::string& provider = out.files["SQuonServiceProvider.h"];
  const std::size_t first = provider.find("virtual ::T::Rec Get(const int32_t& x) = 0;  // 10");
  const std::size_t second = provider.find("virtual ::T::Code Get(const int32_t& x, const ::T::Code& c) = 0;  // 20");
  const std::size_t third = provider.find("virtual void Tell(const ::T::Rec& r) = 0;  // 30, one-way");
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  EXPECT_NE(third, std::string::npos) << provider;

  const std::string& requester = out.files["SQuonServiceRequester.cpp"];
  EXPECT_NE(requester.find("stubReply.returnvalue(), ::T::ERR_UNKNOWN)"), std::string::npos) << requester;
  EXPECT_NE(requester.find("ServiceStub::Call(stubProxy, std::move(stubOut), \"S\", \"Get\","), std::string::npos);
  EXPECT_NE(requester.find("unsafe_arena_release_r()"), std::string::npos);
}
