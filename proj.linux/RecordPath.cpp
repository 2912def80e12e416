/*
 * Reads and writes single values of protobuf records by text paths such as pets[50012].level,
 * using reflection so that no record type is named in the code. Both directions first split the
 * path into steps. For reading, readPath finds a root by the first step's name, then walk and pick
 * call each other: walk passes through a record's fields, pick chooses a list entry by id or
 * place, and plain turns the final value into text. For writing, writePath descends from one
 * record in a loop and setPlain parses and stores the text. A failure comes back as a message: in
 * a PathValue when reading, as a non-empty string when writing.
 */
#include "RecordPath.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

std::string lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for the negative values a
  // plain char can hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// One dotted part of a path. The key stays text because only the field it meets decides whether it
// is an id or a place.
struct Step {
  std::string name;  // a field name, or empty for a key alone
  bool keyed = false;
  std::string key;
};

// "pets[50012].level" to {pets [50012]} {level}; false when brackets do not
// pair or a name is empty.
bool splitPath(const std::string& path, std::vector<Step>& steps) {
  std::size_t at = 0;
  while (at < path.size()) {
    Step step;
    // For "pets[50012].level" the first name ends at 4, the closing bracket is at 10 and at moves
    // to 11, the dot; the next step then starts at 12. A key is searched only for its bracket, so
    // it may contain dots.
    const std::size_t end = path.find_first_of(".[", at);
    step.name = path.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (step.name.empty()) return false;
    at = end == std::string::npos ? path.size() : end;
    if (at < path.size() && path[at] == '[') {
      const std::size_t close = path.find(']', at);
      // An empty key must be refused here: the strtol calls further down would read it as 0 and
      // pick the first entry.
      if (close == std::string::npos || close == at + 1) return false;
      step.keyed = true;
      step.key = path.substr(at + 1, close - at - 1);
      at = close + 1;
    }
    steps.push_back(step);
    if (at < path.size()) {
      // After a step only a dot with something behind it may follow, so "pets." and "pets[1][2]"
      // are both refused.
      if (path[at] != '.' || at + 1 == path.size()) return false;
      ++at;
    }
  }
  // An empty path never enters the loop and is refused here, so callers may read steps[0] after a
  // true result.
  return !steps.empty();
}

// Compares names without regard to case; if two fields differ only in case, the one declared first
// wins. Returns null when none matches.
const FieldDescriptor* fieldNamed(const Message& record, const std::string& name) {
  const auto* type = record.GetDescriptor();
  const std::string wanted = lower(name);
  for (int i = 0; i < type->field_count(); ++i)
    if (lower(type->field(i)->name()) == wanted) return type->field(i);
  return nullptr;
}

std::string fieldNames(const Message& record) {
  std::string out;
  const auto* type = record.GetDescriptor();
  for (int i = 0; i < type->field_count(); ++i) out += (out.empty() ? "" : ", ") + type->field(i)->name();
  return out;
}

std::string real(double value) {
  char text[64];
  // %g keeps six significant digits: a float 0.1 reads as "0.1" and not with its binary tail,
  // while 1234567 reads as "1.23457e+06".
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// One plain value of a field (the index-th entry of a repeated one).
PathValue plain(const Message& record, const FieldDescriptor* field, int index) {
  // The GetRepeated calls need an index within the field's size, which callers check first; for a
  // single field the index is ignored.
  const Reflection* r = record.GetReflection();
  const bool many = field->is_repeated();
  PathValue v;
  v.found = true;
  switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
      v.text = std::to_string(many ? r->GetRepeatedInt32(record, field, index) : r->GetInt32(record, field));
      break;
    case FieldDescriptor::CPPTYPE_INT64:
      v.text = std::to_string(many ? r->GetRepeatedInt64(record, field, index) : r->GetInt64(record, field));
      break;
    case FieldDescriptor::CPPTYPE_UINT32:
      v.text = std::to_string(many ? r->GetRepeatedUInt32(record, field, index) : r->GetUInt32(record, field));
      break;
    case FieldDescriptor::CPPTYPE_UINT64:
      v.text = std::to_string(many ? r->GetRepeatedUInt64(record, field, index) : r->GetUInt64(record, field));
      break;
    case FieldDescriptor::CPPTYPE_FLOAT:
      v.text = real(many ? r->GetRepeatedFloat(record, field, index) : r->GetFloat(record, field));
      break;
    case FieldDescriptor::CPPTYPE_DOUBLE:
      v.text = real(many ? r->GetRepeatedDouble(record, field, index) : r->GetDouble(record, field));
      break;
    case FieldDescriptor::CPPTYPE_BOOL:
      v.text = (many ? r->GetRepeatedBool(record, field, index) : r->GetBool(record, field)) ? "true" : "false";
      break;
    // An enum gives its name as the text and its numeric value in number as well; the other kinds
    // leave number alone.
    case FieldDescriptor::CPPTYPE_ENUM: {
      const auto* value = many ? r->GetRepeatedEnum(record, field, index) : r->GetEnum(record, field);
      v.text = value->name();
      v.number = std::to_string(value->number());
      break;
    }
    case FieldDescriptor::CPPTYPE_STRING:
      v.text = many ? r->GetRepeatedString(record, field, index) : r->GetString(record, field);
      break;
    case FieldDescriptor::CPPTYPE_MESSAGE: v.found = false; break;
  }
  return v;
}

// A single plain field named "id" or "key" or ending in "id".
bool idLike(const FieldDescriptor* field) {
  const std::string name = lower(field->name());
  return (name == "id" || name == "key" || (name.size() > 2 && name.compare(name.size() - 2, 2, "id") == 0)) &&
         !field->is_repeated() && field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE;
}

// A single record field, whose ids stand for its holder's (a player's
// UserInfo by its HeroInfo's).
bool inner(const FieldDescriptor* field) {
  return !field->is_repeated() && field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE;
}

// Looks at the type only, not at values. The inner call passes false, so the search goes one
// record down and no further, which also ends it for types that contain themselves.
bool hasIdField(const google::protobuf::Descriptor* type, bool deeper = true) {
  for (int i = 0; i < type->field_count(); ++i)
    if (idLike(type->field(i)) ||
        (deeper && inner(type->field(i)) && hasIdField(type->field(i)->message_type(), false)))
      return true;
  return false;
}

bool hasIdField(const Message& record) { return hasIdField(record.GetDescriptor()); }

// The record's id-like fields hold the key: its own, else those of its
// single record fields.
bool hasKey(const Message& record, const std::string& key, bool deeper = true) {
  const auto* type = record.GetDescriptor();
  for (int i = 0; i < type->field_count(); ++i)
    if (idLike(type->field(i)) && plain(record, type->field(i), 0).is(key)) return true;
  // A type with id fields of its own is judged by them alone. Without this an entry with id 7
  // would also answer to key 9 because some record inside it has id 9.
  if (!deeper || hasIdField(type, false)) return false;
  for (int i = 0; i < type->field_count(); ++i)
    if (inner(type->field(i)) && hasKey(record.GetReflection()->GetMessage(record, type->field(i)), key, false))
      return true;
  return false;
}

// Carries the message in text and does not set found, unlike count and plain, which set it to
// true.
PathValue fault(const std::string& text) {
  PathValue v;
  v.text = text;
  return v;
}

PathValue count(std::size_t n) {
  PathValue v;
  v.found = true;
  v.text = std::to_string(n);
  return v;
}

// The steps after `at` ask the size of the list at `at`.
bool asksSize(const std::vector<Step>& steps, std::size_t at) {
  // For "pets.size" there are two steps, so at 0 this holds. It must be the last step and have no
  // key: "pets.size.x" and "pets.size[0]" do not count.
  return at + 2 == steps.size() && steps[at + 1].name == "size" && !steps[at + 1].keyed;
}

// Walks the steps from `at` on, starting at a record.
PathValue walk(const Message& record, const std::vector<Step>& steps, std::size_t at, const std::string& where);

// The keyed step `at` over a list of records.
PathValue pick(const std::vector<const Message*>& list, const std::vector<Step>& steps, std::size_t at,
               const std::string& where) {
  const Step& step = steps[at];
  if (!step.keyed) {
    if (asksSize(steps, at)) return count(list.size());
    return fault(where + " is a list of " + std::to_string(list.size()) + ": pick an entry with [key] or ask its size");
  }
  // The first entry's type speaks for the whole list. The empty test must come first, as front()
  // needs an entry; an empty list takes the other branch, finds nothing and ends in the "no entry"
  // message.
  if (!list.empty() && !hasIdField(*list.front())) {
    // Records without an id are picked by their place.
    char* end = nullptr;
    const long index = std::strtol(step.key.c_str(), &end, 10);
    if (*end != '\0' || index < 0) return fault(where + " has no ids: pick an entry by its place from 0");
    // The cast is sound because a negative index was refused above. A place past the end falls
    // through to the message at the bottom.
    if (static_cast<std::size_t>(index) < list.size())
      return walk(*list[static_cast<std::size_t>(index)], steps, at + 1, where + "[" + step.key + "]");
  } else {
    // Entries are tried in order, so with duplicate ids the first one is taken.
    for (const Message* entry : list)
      if (hasKey(*entry, step.key)) return walk(*entry, steps, at + 1, where + "[" + step.key + "]");
  }
  return fault(where + " has no entry " + step.key + " (" + std::to_string(list.size()) + " entries)");
}

// Each call consumes one step. "pets[50012].level" finds the list pets at step 0, pick matches the
// entry and calls back with step 1, and level is read by plain. The variable where gathers the
// path walked so far, for messages only.
PathValue walk(const Message& record, const std::vector<Step>& steps, std::size_t at, const std::string& where) {
  // The path ended on a record, as "pets[50012]" does; there is no single value to give, so the
  // message lists its fields.
  if (at == steps.size()) return fault(where + " is a record: name one of its fields (" + fieldNames(record) + ")");
  const Step& step = steps[at];
  const FieldDescriptor* field = fieldNamed(record, step.name);
  const std::string here = where.empty() ? step.name : where + "." + step.name;
  if (!field) return fault(where + " has no field \"" + step.name + "\" (" + fieldNames(record) + ")");
  const Reflection* r = record.GetReflection();
  if (!field->is_repeated()) {
    if (step.keyed) return fault(here + " is no list");
    if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE)
      return walk(r->GetMessage(record, field), steps, at + 1, here);
    if (at + 1 != steps.size()) return fault(here + " is a plain value");
    return plain(record, field, 0);
  }
  const int size = r->FieldSize(record, field);
  if (field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) {
    // The size question is answered before any key is parsed, since "size" here is a step of its
    // own and not a field.
    if (!step.keyed && asksSize(steps, at)) return count(static_cast<std::size_t>(size));
    char* end = nullptr;
    // Without a key end stays null, so the test below must check step.keyed before it looks at
    // *end.
    const long index = step.keyed ? std::strtol(step.key.c_str(), &end, 10) : -1;
    if (!step.keyed || *end != '\0' || index < 0)
      return fault(here + " is a list of plain values: pick an entry by its place from 0 or ask its size");
    if (index >= size) return fault(here + " has " + std::to_string(size) + " entries, no [" + step.key + "]");
    if (at + 1 != steps.size()) return fault(here + "[" + step.key + "] is a plain value");
    return plain(record, field, static_cast<int>(index));
  }
  // The pointers refer to entries inside the record and nothing is copied, so they hold only while
  // the record is left unchanged.
  std::vector<const Message*> entries;
  for (int i = 0; i < size; ++i) entries.push_back(&r->GetRepeatedMessage(record, field, i));
  // The step's name is consumed; pick reads its key.
  return pick(entries, steps, at, here);
}

}  // namespace

RecordRoots rootsOf(const Message& record) {
  RecordRoots roots;
  // The empty name marks a record whose own fields are the roots, so a path starts directly with a
  // field. Only the address is kept: the record must outlive the roots.
  roots.records.emplace_back("", &record);
  return roots;
}

// Named lists are tried before records, and the first match wins. The names passed over are
// collected so that the final message can tell what was on offer.
PathValue readPath(const RecordRoots& roots, const std::string& path) {
  std::vector<Step> steps;
  if (!splitPath(path, steps)) return fault("\"" + path + "\" is not a path like pets[2001].level");
  const Step& first = steps[0];
  std::string names;
  for (const auto& list : roots.lists) {
    if (lower(list.first) == lower(first.name)) return pick(list.second, steps, 0, first.name);
    names += (names.empty() ? "" : ", ") + list.first;
  }
  for (const auto& record : roots.records) {
    if (record.first.empty()) {
      // A whole record: its fields are the roots.
      if (fieldNamed(*record.second, first.name)) return walk(*record.second, steps, 0, "");
      names += (names.empty() ? "" : ", ") + fieldNames(*record.second);
      continue;
    }
    if (lower(record.first) == lower(first.name)) {
      if (first.keyed) return fault(first.name + " is no list");
      // The record's name used up step 0, so the walk starts at 1. A nameless record starts at 0,
      // because there the first step is already a field.
      return walk(*record.second, steps, 1, first.name);
    }
    names += (names.empty() ? "" : ", ") + record.first;
  }
  return fault("no record \"" + first.name + "\" (" + names + ")");
}

namespace {

bool wholeNumber(const std::string& text, long long& value) {
  // strtoll would take empty text as 0 with nothing left over, so it is refused first.
  if (text.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success; an old ERANGE would make a
  // good number fail.
  errno = 0;
  value = std::strtoll(text.c_str(), &end, 10);
  return *end == '\0' && errno == 0;
}

// Parses the text for the field's type and stores it, returning an empty string on success. Text
// that does not fit is refused before anything is stored.
std::string setPlain(Message& record, const FieldDescriptor* field, int index, const std::string& value) {
  const Reflection* r = record.GetReflection();
  const bool many = field->is_repeated();
  // An index equal to the size means append: with two entries, index 2 adds a third. The test of
  // many comes first because FieldSize is only for repeated fields.
  const bool add = many && index == r->FieldSize(record, field);
  long long whole = 0;
  const std::string bad = "\"" + value + "\" is no value for " + field->name();
  switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
    case FieldDescriptor::CPPTYPE_INT64:
    case FieldDescriptor::CPPTYPE_UINT32:
    case FieldDescriptor::CPPTYPE_UINT64: {
      if (!wholeNumber(value, whole)) return bad;
      const auto type = field->cpp_type();
      // A negative number would wrap in the unsigned cast: -1 would be stored as 4294967295 in a
      // 32-bit field.
      if ((type == FieldDescriptor::CPPTYPE_UINT32 || type == FieldDescriptor::CPPTYPE_UINT64) && whole < 0) return bad;
      // The range is checked while the number is still 64 bits wide; cast unchecked to 32 bits,
      // 3000000000 would typically become -1294967296. An int64 needs no test here, since
      // wholeNumber already refuses overflow.
      if ((type == FieldDescriptor::CPPTYPE_INT32 && (whole < INT32_MIN || whole > INT32_MAX)) ||
          (type == FieldDescriptor::CPPTYPE_UINT32 && whole > static_cast<long long>(UINT32_MAX)))
        return bad;
      if (type == FieldDescriptor::CPPTYPE_INT32) {
        const auto v = static_cast<std::int32_t>(whole);
        add    ? r->AddInt32(&record, field, v)
        : many ? r->SetRepeatedInt32(&record, field, index, v)
               : r->SetInt32(&record, field, v);
      } else if (type == FieldDescriptor::CPPTYPE_INT64) {
        const auto v = static_cast<std::int64_t>(whole);
        add    ? r->AddInt64(&record, field, v)
        : many ? r->SetRepeatedInt64(&record, field, index, v)
               : r->SetInt64(&record, field, v);
      } else if (type == FieldDescriptor::CPPTYPE_UINT32) {
        const auto v = static_cast<std::uint32_t>(whole);
        add    ? r->AddUInt32(&record, field, v)
        : many ? r->SetRepeatedUInt32(&record, field, index, v)
               : r->SetUInt32(&record, field, v);
      } else {
        const auto v = static_cast<std::uint64_t>(whole);
        add    ? r->AddUInt64(&record, field, v)
        : many ? r->SetRepeatedUInt64(&record, field, index, v)
               : r->SetUInt64(&record, field, v);
      }
      return std::string();
    }
    case FieldDescriptor::CPPTYPE_FLOAT:
    case FieldDescriptor::CPPTYPE_DOUBLE: {
      char* end = nullptr;
      const double v = std::strtod(value.c_str(), &end);
      // Empty text leaves end at the terminator just as a full parse does, so it needs its own
      // test.
      if (value.empty() || *end != '\0') return bad;
      if (field->cpp_type() == FieldDescriptor::CPPTYPE_FLOAT) {
        const auto f = static_cast<float>(v);
        add    ? r->AddFloat(&record, field, f)
        : many ? r->SetRepeatedFloat(&record, field, index, f)
               : r->SetFloat(&record, field, f);
      } else {
        add    ? r->AddDouble(&record, field, v)
        : many ? r->SetRepeatedDouble(&record, field, index, v)
               : r->SetDouble(&record, field, v);
      }
      return std::string();
    }
    case FieldDescriptor::CPPTYPE_BOOL: {
      // Takes exactly the two words that plain gives for a bool, so a value that was read can be
      // written back.
      if (value != "true" && value != "false") return bad;
      const bool v = value == "true";
      add    ? r->AddBool(&record, field, v)
      : many ? r->SetRepeatedBool(&record, field, index, v)
             : r->SetBool(&record, field, v);
      return std::string();
    }
    case FieldDescriptor::CPPTYPE_ENUM: {
      const auto* type = field->enum_type();
      // The exact name is tried first, then the number. The range test guards the cast to int, and
      // a number the enum does not define is refused.
      const auto* e = type->FindValueByName(value);
      if (!e && wholeNumber(value, whole) && whole >= INT32_MIN && whole <= INT32_MAX)
        e = type->FindValueByNumber(static_cast<int>(whole));
      if (!e) return bad;
      add    ? r->AddEnum(&record, field, e)
      : many ? r->SetRepeatedEnum(&record, field, index, e)
             : r->SetEnum(&record, field, e);
      return std::string();
    }
    case FieldDescriptor::CPPTYPE_STRING:
      add    ? r->AddString(&record, field, value)
      : many ? r->SetRepeatedString(&record, field, index, value)
             : r->SetString(&record, field, value);
      return std::string();
    case FieldDescriptor::CPPTYPE_MESSAGE: break;
  }
  // Reached only for a record field: nothing is stored, and the message names the fields the path
  // could go on to.
  std::string names;
  for (int i = 0; i < field->message_type()->field_count(); ++i)
    names += (names.empty() ? "" : ", ") + field->message_type()->field(i)->name();
  return field->name() + " is a record: name one of its fields (" + names + ")";
}

}  // namespace

// Keys are places here, not ids as readPath may take them. With "info[0].name" on an empty list,
// place 0 equals the size, so an entry is added, at moves to it, and the next step sets its name.
std::string writePath(Message& record, const std::string& path, const std::string& value) {
  std::vector<Step> steps;
  if (!splitPath(path, steps)) return "\"" + path + "\" is not a path like info[0].name";
  Message* at = &record;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    const FieldDescriptor* field = fieldNamed(*at, step.name);
    if (!field) return at->GetDescriptor()->name() + " has no field \"" + step.name + "\" (" + fieldNames(*at) + ")";
    const Reflection* r = at->GetReflection();
    const bool last = i + 1 == steps.size();
    int index = 0;
    if (field->is_repeated()) {
      long long place = 0;
      if (!step.keyed || !wholeNumber(step.key, place) || place < 0)
        return step.name + " is a list: give a place from 0, as " + step.name + "[0]";
      // A place equal to the size is allowed and appends; a larger one would leave a gap and is
      // refused. This bound also makes the cast to int below fit.
      if (place > r->FieldSize(*at, field))
        return step.name + " has " + std::to_string(r->FieldSize(*at, field)) + " entries: the next is [" +
               std::to_string(r->FieldSize(*at, field)) + "]";
      index = static_cast<int>(place);
    } else if (step.keyed) {
      return step.name + " is no list";
    }
    if (field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) {
      if (!last) return step.name + " is a plain value";
      return setPlain(*at, field, index, value);
    }
    // The path stops at a record, which has no text form; setPlain is called for its message and
    // changes nothing.
    if (last) return setPlain(*at, field, index, value);
    // MutableMessage creates a single record that is not yet set, so a path can lead into one that
    // was absent.
    if (!field->is_repeated())
      at = r->MutableMessage(at, field);
    else if (index == r->FieldSize(*at, field))
      at = r->AddMessage(at, field);
    else
      at = r->MutableRepeatedMessage(at, field, index);
  }
  return std::string();
}
