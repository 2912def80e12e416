// The schema snapshot: a text form of every message and enum of the schema
// files, one line per field (name, number, label, type, declared default)
// and per enum value, as the compiled descriptors hold them; and a line diff
// of two such texts. The checked-in schema_snapshot.txt is this text; the
// program schema_snapshot writes it anew. Header-only; used by the schema
// test and that program only.
#pragma once

#include <google/protobuf/descriptor.h>
#include <google/protobuf/stubs/strutil.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "AuthQuonType.pb.h"
#include "ChatQuonType.pb.h"
#include "Common.pb.h"
#include "DataContract.pb.h"
#include "DataContract1.pb.h"
#include "DataContract2.pb.h"
#include "DataContract3.pb.h"
#include "DirectoryQuonType.pb.h"
#include "FightQuonType.pb.h"
#include "GameMasterQuonType.pb.h"
#include "GameQuonType.pb.h"
#include "LoginQuonType.pb.h"
#include "ResourceQuonType.pb.h"

namespace schema {

using google::protobuf::Descriptor;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

// The schema files, in name order: every .proto file of the schema
// directory. A file added there must be added here and to LinkFiles (the
// test checks that the two agree).
inline const std::vector<std::string>& FileNames() {
  static const std::vector<std::string> names = {
      "AuthQuonType.proto",    "ChatQuonType.proto",       "Common.proto",        "DataContract.proto",
      "DataContract1.proto",   "DataContract2.proto",      "DataContract3.proto", "DirectoryQuonType.proto",
      "FightQuonType.proto",   "GameMasterQuonType.proto", "GameQuonType.proto",  "LoginQuonType.proto",
      "ResourceQuonType.proto"};
  return names;
}

// Files are found by name only when linked into the program; naming one type
// of each links them all (DataContract.proto, which only imports, comes in
// with the files that import it).
inline void LinkFiles() {
  DataContract::__RPC_Auth_GetAuth_RET_string__::descriptor();
  DataContract::__RPC_Chat_Speak_ARG_string_str__::descriptor();
  ServiceDesc::descriptor();
  DataContract::KeyCountPair::descriptor();
  DataContract::BattleMsg::descriptor();
  DataContract::UserOrder::descriptor();
  DataContract::__RPC_Directory_GetServerList_ARG_string_str__::descriptor();
  DataContract::__RPC_Fight_Hi_RET_ErrorCodes__::descriptor();
  DataContract::__RPC_GameMaster_Hi_ARG_uint32_placeholders__::descriptor();
  DataContract::__RPC_Game_GetUserInfo_ARG_int32_placeholder__::descriptor();
  DataContract::__RPC_Login_NewUserByMac_RET_ErrorCodes__::descriptor();
  DataContract::__RPC_Resource_GetFileList_ARG_int32_version__::descriptor();
}

// The compiled descriptors of the schema files, in FileNames order; a file
// the program lacks is left out and named in `missing`.
inline std::vector<const FileDescriptor*> CompiledFiles(std::vector<std::string>* missing = nullptr) {
  LinkFiles();
  std::vector<const FileDescriptor*> files;
  for (const std::string& name : FileNames()) {
    const FileDescriptor* file = google::protobuf::DescriptorPool::generated_pool()->FindFileByName(name);
    if (file) {
      files.push_back(file);
    } else if (missing) {
      missing->push_back(name);
    }
  }
  return files;
}

// The declared default in the schema's own spelling.
inline std::string DefaultText(const FieldDescriptor* f) {
  switch (f->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: return std::to_string(f->default_value_int32());
    case FieldDescriptor::CPPTYPE_INT64: return std::to_string(f->default_value_int64());
    case FieldDescriptor::CPPTYPE_UINT32: return std::to_string(f->default_value_uint32());
    case FieldDescriptor::CPPTYPE_UINT64: return std::to_string(f->default_value_uint64());
    case FieldDescriptor::CPPTYPE_FLOAT: return google::protobuf::SimpleFtoa(f->default_value_float());
    case FieldDescriptor::CPPTYPE_DOUBLE: return google::protobuf::SimpleDtoa(f->default_value_double());
    case FieldDescriptor::CPPTYPE_BOOL: return f->default_value_bool() ? "true" : "false";
    case FieldDescriptor::CPPTYPE_ENUM: return f->default_value_enum()->name();
    case FieldDescriptor::CPPTYPE_STRING: return "\"" + google::protobuf::CEscape(f->default_value_string()) + "\"";
    case FieldDescriptor::CPPTYPE_MESSAGE: break;
  }
  return "?";
}

// "  required int32 Id = 1", "  optional DataContract.BattleType Type = 9
// [default = BT_NORMAL]": the label, the scalar type or the full name of the
// message or enum, the name, the number, then the default and packing when
// declared.
inline std::string FieldLine(const FieldDescriptor* f) {
  static const char* const kLabels[] = {"?", "optional", "required", "repeated"};
  std::string type = f->message_type() ? f->message_type()->full_name()
                     : f->enum_type()  ? f->enum_type()->full_name()
                                       : std::string(f->type_name());
  std::string line =
      std::string("  ") + kLabels[f->label()] + " " + type + " " + f->name() + " = " + std::to_string(f->number());
  if (f->has_default_value()) line += " [default = " + DefaultText(f) + "]";
  if (f->is_packed()) line += " [packed]";
  if (f->containing_oneof()) line += " [oneof " + f->containing_oneof()->name() + "]";
  return line;
}

inline void AppendEnum(const EnumDescriptor* e, std::vector<std::string>& out) {
  out.push_back("enum " + e->full_name());
  for (int i = 0; i < e->value_count(); ++i)
    out.push_back("  " + e->value(i)->name() + " = " + std::to_string(e->value(i)->number()));
}

// A message, then its nested enums and messages, in declaration order.
inline void AppendMessage(const Descriptor* d, std::vector<std::string>& out) {
  out.push_back("message " + d->full_name());
  for (int i = 0; i < d->field_count(); ++i) out.push_back(FieldLine(d->field(i)));
  for (int i = 0; i < d->enum_type_count(); ++i) AppendEnum(d->enum_type(i), out);
  for (int i = 0; i < d->nested_type_count(); ++i) AppendMessage(d->nested_type(i), out);
}

// The snapshot's lines for `files`, each file headed by "file <name>".
inline std::vector<std::string> Render(const std::vector<const FileDescriptor*>& files) {
  std::vector<std::string> out;
  for (const FileDescriptor* file : files) {
    out.push_back("file " + file->name());
    for (int i = 0; i < file->enum_type_count(); ++i) AppendEnum(file->enum_type(i), out);
    for (int i = 0; i < file->message_type_count(); ++i) AppendMessage(file->message_type(i), out);
  }
  return out;
}

// The checked-in file: a comment head ('#' lines), then the rendered lines.
inline std::string SnapshotText(const std::vector<std::string>& lines) {
  std::string text =
      "# Every message and enum of the schema files, as the compiled descriptors hold them.\n"
      "# A change here is a change of what the peers read and write: review it as such.\n"
      "# Written by the program schema_snapshot (Protocol/tests), e.g.\n"
      "#   build/asan/Protocol/tests/schema_snapshot Protocol/tests/schema_snapshot.txt\n";
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The lines of `text` without its '#' comment lines.
inline std::vector<std::string> SnapshotLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '#') continue;
    lines.push_back(line);
  }
  return lines;
}

// A line diff from `expected` to `actual`: "- " lines only in `expected`,
// "+ " lines only in `actual`, each group headed by the message or enum it
// falls in ("@ message X"); empty when they are equal. The changed middle
// (what remains between the common head and tail) is matched by a longest
// common subsequence while it is small enough; past that it is shown as
// removed and added whole.
inline std::string Diff(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
  size_t head = 0;
  while (head < expected.size() && head < actual.size() && expected[head] == actual[head]) ++head;
  size_t tail = 0;
  while (tail < expected.size() - head && tail < actual.size() - head &&
         expected[expected.size() - 1 - tail] == actual[actual.size() - 1 - tail])
    ++tail;
  const size_t n = expected.size() - head - tail;
  const size_t m = actual.size() - head - tail;
  if (n == 0 && m == 0) return "";

  // The enclosing "message"/"enum"/"file" line of each line of one side.
  auto owners = [](const std::vector<std::string>& lines) {
    std::vector<std::string> owner(lines.size());
    std::string current;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].rfind("  ", 0) != 0) current = lines[i];
      owner[i] = current;
    }
    return owner;
  };
  const std::vector<std::string> expectedOwner = owners(expected);
  const std::vector<std::string> actualOwner = owners(actual);

  std::string out;
  std::string lastOwner;
  auto emit = [&](char sign, const std::string& line, const std::string& owner) {
    if (owner != lastOwner && owner != line) out += "@ " + owner + "\n";
    lastOwner = owner;
    out += std::string(1, sign) + " " + line + "\n";
  };

  constexpr size_t kMaxCells = size_t{1} << 24;
  if (n * m > kMaxCells) {
    for (size_t i = 0; i < n; ++i) emit('-', expected[head + i], expectedOwner[head + i]);
    for (size_t j = 0; j < m; ++j) emit('+', actual[head + j], actualOwner[head + j]);
    return out;
  }
  // lcs[i][j]: the longest common subsequence of the middles from i and j on.
  std::vector<uint32_t> lcs((n + 1) * (m + 1), 0);
  auto at = [&](size_t i, size_t j) -> uint32_t& { return lcs[i * (m + 1) + j]; };
  for (size_t i = n; i-- > 0;)
    for (size_t j = m; j-- > 0;)
      at(i, j) = expected[head + i] == actual[head + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
  size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && expected[head + i] == actual[head + j]) {
      ++i;
      ++j;
    } else if (i < n && (j == m || at(i + 1, j) >= at(i, j + 1))) {
      emit('-', expected[head + i], expectedOwner[head + i]);
      ++i;
    } else {
      emit('+', actual[head + j], actualOwner[head + j]);
      ++j;
    }
  }
  return out;
}

}  // namespace schema
