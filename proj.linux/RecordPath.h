// Values inside protocol records by a path, for the scenario runner's checks
// over the client's cached server data and the loopback server's account:
//
//   user.heroinfo.level          a field of a record ("." between names;
//                                names compare without case)
//   pets[50012].level            an entry of a list of records: the first
//                                whose id field equals the key (a field
//                                named "id" or "key" or ending in "id",
//                                TypeId and ObjectId alike; an enumeration
//                                by its name or number: attributes[Gold]);
//                                a record without one by the ids of its
//                                single record fields (friends[1101]: a
//                                player by his HeroInfo's Id)
//   formation.info[0].items[2]   an entry of a list of records without an
//                                id field, or of plain values: by its place
//                                from 0
//   mail.mails.size              the number of entries of a list
//
// A value reads as text: whole numbers in decimal, other numbers as the
// shortest of %g, true / false, an enumeration by its name, a text as it is.
// Free functions over records the caller keeps alive; no state.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace google {
namespace protobuf {
class Message;
}
}  // namespace google

// Where a path starts: named records, or named lists of records (the client
// keeps some lists outside any record).
struct RecordRoots {
  std::vector<std::pair<std::string, const google::protobuf::Message*>> records;
  std::vector<std::pair<std::string, std::vector<const google::protobuf::Message*>>> lists;
};

// The roots of a path over one record: each of its fields is a name.
RecordRoots rootsOf(const google::protobuf::Message& record);

struct PathValue {
  bool found = false;
  std::string text;    // the value; on a fault, what is wrong
  std::string number;  // an enumeration's number too; else empty
  // The value reads as `wanted` (an enumeration by name or by number).
  bool is(const std::string& wanted) const {
    return found && (text == wanted || (!number.empty() && number == wanted));
  }
};

PathValue readPath(const RecordRoots& roots, const std::string& path);

// Sets the value at the path below the record, making the records on the
// way: "info[0].name" (an entry of a list by its place from 0; the place
// just past the end adds one). The value is read as the field's type
// (numbers, true / false, an enumeration by name or number, any text). On
// a fault the answer says what is wrong (the fields set so far stay);
// empty on success.
std::string writePath(google::protobuf::Message& record, const std::string& path, const std::string& value);
