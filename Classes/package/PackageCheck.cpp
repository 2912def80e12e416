/*
 * Checks a game package against the game's own sources and collects each mismatch as a gap. The
 * CSV tables are loaded and indexed by id first, because the later lookups go through that index.
 * The sources are then scanned as plain text, with regular expressions and a small bracket reader,
 * for the ids, formatting calls, configuration reads, guides and file names they mention. What is
 * found is kept with the place it was found, then compared with the tables, the manifests and the
 * files on disk. The gaps are sorted and made unique at the end, so the result does not depend on
 * the order of the passes.
 */
#include "PackageCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "InterDataCarrier.h"
#include "TextFormat.h"

namespace package {

namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as an empty string, with no error. Callers rely
// on this: an absent script names no files, and an absent manifest lists nothing, so the names
// looked up in it are reported.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  // Since a first non-blank character exists, the search from the end finds one too, at or after
  // it, and the length is at least 1.
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Empty pieces are kept, so n separators give n + 1 parts: "a;;b" split at ";" gives "a", "" and
// "b", and an empty text gives one empty part. Callers that count parts depend on this, and the
// others drop the blanks themselves.
std::vector<std::string> splitAny(const std::string& text, const char* separators) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : text) {
    if (std::strchr(separators, c)) {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(cur);
  return parts;
}

int lineOf(const std::string& text, size_t at) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// Calls `found` for each match of `pattern` that starts where one of the
// `keywords` does: a keyword is found by a plain search, the pattern only
// tried there (on a window of `window` bytes), which keeps the scan of the
// whole code fast. `found` gets the match and its offset in `text`.
template <class Found>
void matchesAt(const std::string& text, std::initializer_list<const char*> keywords, const std::regex& pattern,
               Found found, size_t window = 600) {
  // The offsets are gathered keyword by keyword and then sorted, so that `found` is called in text
  // order whichever keyword led there.
  std::vector<size_t> starts;
  for (const char* keyword : keywords)
    for (size_t pos = text.find(keyword); pos != std::string::npos; pos = text.find(keyword, pos + 1))
      starts.push_back(pos);
  std::sort(starts.begin(), starts.end());
  for (size_t pos : starts) {
    // The pattern must match from the first byte of the window and end within it; a longer
    // construct is not seen. The match points into `piece`, which dies at the end of this turn, so
    // `found` has to copy what it wants to keep.
    const std::string piece = text.substr(pos, window);
    std::smatch m;
    if (std::regex_search(piece, m, pattern, std::regex_constants::match_continuous)) found(m, pos);
  }
}

// -- the package's tables, read as the game reads them (GBK converted)

struct Table {
  // When this is set the table has no header, rows or ids, and lookups in it find nothing.
  std::string error;
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;  // data rows, cells converted
  // loadTable leaves this empty; checkPackage fills it while it looks for repeated ids. Until then
  // has() is false and row() is null for each id. It holds indices into `rows`, so rows must not
  // be reordered or removed afterwards.
  std::map<int, size_t> ids;                   // first cell -> first row
  bool has(int id) const { return ids.count(id) != 0; }
  // Null when no row has the id. The pointer refers into `rows` and lasts as long as that vector
  // is left alone.
  const std::vector<std::string>* row(int id) const {
    auto it = ids.find(id);
    return it == ids.end() ? nullptr : &rows[it->second];
  }
};

Table loadTable(const fs::path& file) {
  Table table;
  const std::string bytes = readFile(file);
  // The carrier is handed a pointer into `bytes`, which is declared before it and therefore
  // destroyed after it.
  tables::InterDataCarrier carrier(bytes.data(), static_cast<unsigned>(bytes.size()), file.filename().c_str());
  if (!carrier.errorText.empty()) {
    table.error = carrier.errorText;
    return table;
  }
  // An empty file is not an error here: it gives a table without header or rows, and ids looked up
  // in it are then reported as missing.
  if (carrier.RowCount() == 0) return table;
  for (size_t c = 0; c < carrier.CellCount(0); ++c) table.header.push_back(carrier.Cell(0, c));
  // Records are counted without the header, while CellCount counts the header as row 0. Record r
  // therefore has the width of row r + 1.
  for (unsigned r = 0; r < carrier.GetRecordCount(); ++r) {
    std::vector<std::string> cells;
    for (size_t c = 0; c < carrier.CellCount(r + 1); ++c)
      cells.push_back(carrier.GetField(static_cast<int>(r), static_cast<int>(c), "", true));
    table.rows.push_back(std::move(cells));
  }
  return table;
}

// -- the game's sources

struct Source {
  std::string path;  // relative to the sources root
  std::string text;
};

// Test, benchmark and fuzz files are left out, so an id that only a test mentions is not demanded
// of the package. The dot in "_test." ties it to the end of the base name: "Shop_test.cpp" is
// skipped, "Shop_tester.cpp" is read.
bool isGameSource(const fs::path& path) {
  const std::string name = path.filename().string();
  const std::string ext = path.extension().string();
  if (ext != ".cpp" && ext != ".h") return false;
  for (const char* test : {"_test.", "_bench.", "_fuzz.", "TestSupport"})
    if (name.find(test) != std::string::npos) return false;
  return true;
}

// Named whole-number constants: `constexpr int kName = 12;` and braced
// lists `constexpr int kName[3] = {1, 2, 3};`, and enumerators
// `kName = 12,` of the enums the sources declare.
using Constants = std::map<std::string, std::vector<int>>;

// Values are appended under the name, so a name declared twice in one file keeps both values. Only
// plain decimal literals count: 0x10 or 3 * 4 is not followed by ";" or "," where the scalar
// pattern needs it, and the constant is left out.
Constants constantsOf(const std::string& text) {
  static const std::regex scalar(
      R"((?:constexpr|const)\s+(?:static\s+)?(?:int|unsigned|std::u?int32_t|u?int32_t)\s+(k\w+)\s*=\s*(-?\d+)\s*[;,])");
  static const std::regex list(
      R"((?:constexpr|const)\s+(?:static\s+)?(?:int|unsigned|std::u?int32_t|u?int32_t)\s+(k\w+)\s*\[\s*\d*\s*\]\s*=\s*\{([-\d,\s]*)\})");
  static const std::regex enumerator(R"(^\s*(k\w+)\s*=\s*(\d+)\s*,)");
  Constants constants;
  matchesAt(text, {"constexpr ", "const "}, scalar,
            [&constants](const std::smatch& m, size_t) { constants[m[1]].push_back(std::atoi(m[2].str().c_str())); });
  matchesAt(text, {"constexpr ", "const "}, list, [&constants](const std::smatch& m, size_t) {
    // A trailing comma, as in {1, 2,}, leaves a blank last part, which is dropped; atoi would turn
    // it into 0. The pattern admits only digits, minus signs, commas and blanks between the
    // braces, so a list that holds other constants is not taken.
    for (const std::string& part : splitAny(m[2], ","))
      if (!trimmed(part).empty()) constants[m[1]].push_back(std::atoi(part.c_str()));
  });
  // Enumerators have no keyword before them to search for, so they are looked for line by line.
  std::istringstream lines(text);
  std::string line;
  std::smatch m;
  while (std::getline(lines, line)) {
    const size_t k = line.find_first_not_of(" \t");
    // Cheap tests keep the slower regular expression off lines that cannot match. A line that
    // opens with constexpr or const fails here too, so those declarations are not recorded a
    // second time.
    if (k == std::string::npos || line[k] != 'k' || line.find('=') == std::string::npos) continue;
    if (std::regex_search(line, m, enumerator)) constants[m[1]].push_back(std::atoi(m[2].str().c_str()));
  }
  return constants;
}

// What a constant's name says it holds.
enum class Kind { None, Text, Config, Cue, Stage, Interlude, Exchange };

bool endsWith(const std::string& s, const std::string& tail) {
  // The size test comes first because the subtraction would wrap round for a string shorter than
  // the tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The first test that fits decides, so a name with both "Text" and "Config" in it, such as
// kConfigTextId, is a Text. Text and Config may stand anywhere in the name, the later kinds only
// at its end, apart from the kCue prefix.
Kind kindOfName(const std::string& name) {
  if (name.find("Text") != std::string::npos) return Kind::Text;
  if (name.find("Config") != std::string::npos) return Kind::Config;
  // The capital after the prefix keeps other words out: kCueMail is a cue, kCuesheet is not. A
  // name that ends in Cue, such as kMailCue, counts as well.
  if ((name.size() > 4 && name.compare(0, 4, "kCue") == 0 && std::isupper(static_cast<unsigned char>(name[4]))) ||
      endsWith(name, "Cue"))
    return Kind::Cue;
  if (endsWith(name, "Stage")) return Kind::Stage;
  if (endsWith(name, "Interlude")) return Kind::Interlude;
  if (endsWith(name, "ExchangeIds") || endsWith(name, "ExchangeId")) return Kind::Exchange;
  return Kind::None;
}

// The cue types the manager keeps or draws.
bool isCueType(int type) {
  // Both ends of each range belong to it: 537 is a cue type, 538 is not. gatherReaderIds passes
  // over a value outside these ranges without reporting it.
  return (type >= 1 && type <= 5) || (type >= 501 && type <= 537) || (type >= 1001 && type <= 1016) ||
         (type >= 2001 && type <= 2004) || type == 3001 || type == 9001;
}

// `sources` and `constants` run in parallel: constants[i] comes from sources[i], and resolve uses
// one index for both. Whatever adds a source must add its constants in the same step.
struct Code {
  std::vector<Source> sources;
  std::vector<Constants> constants;  // per source
  Constants all;                     // every source's, merged

  // The value of an id expression in source `i`: a number, or a constant
  // of that file, its header, or (when unique) of any file.
  std::vector<int> resolve(size_t i, std::string name) const {
    // The result may hold several values, when the name is a list or is declared more than once in
    // the file. It is empty when the name is unknown, as a variable's is. Callers that need one id
    // check the size themselves.
    name = trimmed(name);
    const size_t scope = name.rfind("::");
    // Only the part after the last "::" is looked up, since the constants are stored without their
    // scope: ui::kTitleText is found as kTitleText.
    if (scope != std::string::npos) name = name.substr(scope + 2);
    if (!name.empty() && (std::isdigit(static_cast<unsigned char>(name[0])) || name[0] == '-'))
      return {std::atoi(name.c_str())};
    auto in = [&](const Constants& c) -> const std::vector<int>* {
      auto it = c.find(name);
      return it == c.end() ? nullptr : &it->second;
    };
    // The nearest declaration wins, so two files can each have their own constant of the same name
    // without disturbing one another.
    if (const auto* v = in(constants[i])) return *v;
    const std::string& path = sources[i].path;
    if (endsWith(path, ".cpp")) {
      // For "ui/Shop.cpp" this is "ui/Shop.h", compared as a path relative to the sources root. A
      // header in another directory is reached only through the merged constants below.
      const std::string header = path.substr(0, path.size() - 4) + ".h";
      for (size_t k = 0; k < sources.size(); ++k)
        if (sources[k].path == header)
          if (const auto* v = in(constants[k])) return *v;
    }
    if (const auto* v = in(all)) {
      // A name that several files declare with one value is still clear: 5 and 5 give {5}. With 5
      // and 7 there is no telling which is meant, and the result stays empty, as it does for
      // another file's list of different values.
      std::set<int> distinct(v->begin(), v->end());
      if (distinct.size() == 1) return {*distinct.begin()};
    }
    return {};
  }
};

Code readCode(const fs::path& root) {
  Code code;
  std::vector<fs::path> files;
  // A root that is not a directory gives an empty Code and no error.
  if (fs::is_directory(root))
    for (const auto& entry : fs::recursive_directory_iterator(root))
      if (entry.is_regular_file() && isGameSource(entry.path())) files.push_back(entry.path());
  // Directory iteration has no fixed order; sorting makes the order of the uses, and with it the
  // place reported for a repeated id, the same on each run.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    // The generic form has forward slashes on every platform, so the places in the messages read
    // alike everywhere.
    code.sources.push_back({fs::relative(file, root).generic_string(), readFile(file)});
    code.constants.push_back(constantsOf(code.sources.back().text));
    for (const auto& [name, values] : code.constants.back())
      code.all[name].insert(code.all[name].end(), values.begin(), values.end());
  }
  return code;
}

// The top-level pieces of a call's argument list or of a braced list: `at`
// is the opening bracket. Empty with `ok` false when it never closes.
std::vector<std::string> argumentsAt(const std::string& text, size_t at, bool* ok) {
  // Commas count only at depth 1. For (1, g(2, 3), "a,b") the pieces are 1, then g(2, 3), then
  // "a,b" with its quotes.
  std::vector<std::string> out;
  std::string cur;
  int depth = 0;
  for (size_t j = at; j < text.size(); ++j) {
    const char c = text[j];
    // A quoted literal is copied whole, so the brackets and commas inside it are not counted. A
    // backslash skips the character after it, which keeps \" from ending the string. A literal
    // that never closes runs to the end of the text and leaves `ok` false.
    if (c == '"' || c == '\'') {
      size_t k = j + 1;
      while (k < text.size() && text[k] != c) k += text[k] == '\\' ? 2 : 1;
      if (depth >= 1) cur.append(text, j, k + 1 - j);
      j = k;
      continue;
    }
    if (c == '(' || c == '{' || c == '[') {
      // The outermost bracket only opens the list and is not part of the first piece; inner
      // brackets fall through and are copied.
      if (++depth == 1) continue;
    } else if (c == ')' || c == '}' || c == ']') {
      if (--depth == 0) {
        // A blank last piece is dropped, so "()" has no arguments and a trailing comma adds none.
        // A blank piece before a comma is kept, so the places of the later arguments do not shift.
        if (!trimmed(cur).empty()) out.push_back(trimmed(cur));
        *ok = true;
        return out;
      }
    } else if (c == ',' && depth == 1) {
      out.push_back(trimmed(cur));
      cur.clear();
      continue;
    }
    cur += c;
  }
  *ok = false;
  return {};
}

// -- what is named where

struct Need {
  int id;
  std::string where;
};

struct Named {
  // Each use is kept, repeats included; checkPackage reduces them to one gap for an id.
  std::map<std::string, std::vector<Need>> rows;              // table file -> ids
  // The order matters: when a file is named in several places, the first entry is the place
  // reported.
  std::vector<std::pair<std::string, std::string>> fileUses;  // file, where
};

std::string at(const Source& s, size_t pos) { return s.path + ":" + std::to_string(lineOf(s.text, pos)); }

// Null for Kind::None. The result is used as a map key of type std::string, which must not be
// built from null, so callers sort out None first.
const char* tableOf(Kind kind) {
  switch (kind) {
    case Kind::Text: return "DictionaryTable.csv";
    case Kind::Config: return "ConfigTable.csv";
    case Kind::Cue: return "GameCueTable.csv";
    case Kind::Stage: return "StageTable.csv";
    case Kind::Interlude: return "InterludeTable.csv";
    case Kind::Exchange: return "ExchangeTable.csv";
    case Kind::None: break;
  }
  return nullptr;
}

// A call whose arguments name ids: the readers by table, with the argument
// place that holds the id.
struct Reader {
  const char* name;
  // Counted from 0: the 1 of PushCue means its second argument.
  size_t argument;
  Kind kind;
};
// Calls are recognised by name alone, whatever object or class they are made on. A new function
// that takes an id has to be entered here, or the ids in its calls are not checked unless a
// constant's name gives them away.
const Reader kReaders[] = {
    {"dictionaryText", 0, Kind::Text},
    {"formatDictionaryText", 0, Kind::Text},
    {"dictionary", 0, Kind::Text},
    {"holdHint", 0, Kind::Text},
    {"showCampaignHint", 0, Kind::Text},
    {"setInfoText", 0, Kind::Text},
    {"showFatalNetworkMessage", 0, Kind::Text},
    {"config", 0, Kind::Config},
    {"configText", 0, Kind::Config},
    {"configFloat", 0, Kind::Config},
    {"configNumber", 0, Kind::Config},
    {"configInt", 0, Kind::Config},
    {"configuration", 0, Kind::Config},
    {"configValue", 0, Kind::Config},
    {"configPoint", 0, Kind::Config},
    {"configReal", 0, Kind::Config},
    {"configPair", 0, Kind::Config},
    {"configPosition", 0, Kind::Config},
    {"RefreshCueUI", 1, Kind::Cue},
    {"PushCue", 1, Kind::Cue},
    {"DeleteCue", 1, Kind::Cue},
    {"ClearCue", 1, Kind::Cue},
    {"CensusCueNum", 0, Kind::Cue},
    {"RefreshBuildMenu", 0, Kind::Cue},
    {"refrestBtnRedPoint", 0, Kind::Cue},
};

// A whole-number literal as an id argument (a reader given a variable
// names nothing here).
bool isNumber(const std::string& s) {
  // all_of is true for an empty string, hence the test before it. A sign is not a digit, so "-1"
  // is not a number here.
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The k must be followed by a capital: ui::kTitleText passes, while a variable such as key does
// not.
bool isIdentifier(const std::string& s) {
  static const std::regex id(R"((?:\w+::)*k[A-Z]\w*)");
  return std::regex_match(s, id);
}

// Ids come from two places: the calls in kReaders, and the constants whose names tell their kind,
// even when no known reader is given them. An id found both ways is recorded twice, so the totals
// in `gathered` count uses, not different ids.
void gatherReaderIds(const Code& code, Named& named, Gathered& gathered) {
  for (size_t i = 0; i < code.sources.size(); ++i) {
    const Source& s = code.sources[i];
    for (const Reader& r : kReaders) {
      const std::string call = std::string(r.name) + "(";
      for (size_t pos = s.text.find(call); pos != std::string::npos; pos = s.text.find(call, pos + 1)) {
        // The name must stand alone: the search for "config(" also stops inside "reconfig(", where
        // the letter before it rules the hit out. At the start of the file a blank takes the place
        // of the missing character.
        const char before = pos ? s.text[pos - 1] : ' ';
        if (std::isalnum(static_cast<unsigned char>(before)) || before == '_') continue;
        if (pos >= 3 && s.text.compare(pos - 3, 3, "int") == 0) continue;
        bool ok = false;
        // The offset is that of the opening bracket, the last character of `call`.
        const std::vector<std::string> args = argumentsAt(s.text, pos + call.size() - 1, &ok);
        if (!ok || args.size() <= r.argument) continue;
        const std::string& arg = args[r.argument];
        // This also drops declarations and definitions of the readers themselves: in config(int
        // id) the argument is "int id", neither a number nor a constant's name.
        if (!isNumber(arg) && !isIdentifier(arg)) continue;
        // A constant that is a list gives several ids, and each one needs its row.
        for (int id : code.resolve(i, arg)) {
          if (r.kind == Kind::Cue && !isCueType(id)) continue;
          // Text ids below 100 are neither recorded nor counted, here or for named constants
          // below.
          if (r.kind == Kind::Text && id < 100) continue;
          named.rows[tableOf(r.kind)].push_back({id, at(s, pos)});
          if (r.kind == Kind::Text) ++gathered.texts;
          if (r.kind == Kind::Config) ++gathered.values;
          if (r.kind == Kind::Cue) ++gathered.cues;
        }
      }
    }
    for (const auto& [name, values] : code.constants[i]) {
      const Kind kind = kindOfName(name);
      if (kind == Kind::None) continue;
      for (int id : values) {
        if (kind == Kind::Cue && !isCueType(id)) continue;
        if (kind == Kind::Text && id < 100) continue;
        // Constants are stored without their offset, so the place is the file and the name instead
        // of a line.
        named.rows[tableOf(kind)].push_back({id, s.path + ": " + name});
        if (kind == Kind::Text) ++gathered.texts;
        if (kind == Kind::Config) ++gathered.values;
        if (kind == Kind::Cue) ++gathered.cues;
      }
    }
  }
}

// -- formatting calls

enum class ArgKind { Integer, Real, Text, Unknown };

// The order of the tests matters: to_string(1.5) contains a real number but is a Text because that
// pattern is tried first. A plain variable such as count matches none of them and stays Unknown,
// which formatFits lets pass as whatever the text wants.
ArgKind kindOfArgument(const std::string& a) {
  static const std::regex text(
      R"((^"|[nN]ame\b|[nN]ame\(\)$|Name\(|\.c_str\(\)$|std::string|dictionaryText\(|configText\(|to_string\(|[tT]ext$|description$|str\(\)$))");
  static const std::regex real(R"((static_cast<(double|float)>|\d\.\d|[pP]ercent|Ratio\b))");
  static const std::regex integer(R"(^-?\d+$|static_cast<(int|long long|unsigned|int64_t|uint32_t)>\()");
  if (std::regex_search(a, text)) return ArgKind::Text;
  if (std::regex_search(a, real)) return ArgKind::Real;
  if (std::regex_search(a, integer)) return ArgKind::Integer;
  return ArgKind::Unknown;
}

// The conversions of a text, in order, as the formatter reads them: 'd',
// 'f', 's' (with 'i' and 'u' as 'd'); '?' for one it refuses.
std::string conversionsOf(const std::string& text) {
  // In "%5.2f of %d%%" the width and precision are skipped, "%%" is a literal sign, and the result
  // is "fd".
  std::string kinds;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    size_t j = i + 1;
    if (j < text.size() && text[j] == '%') {
      i = j;
      continue;
    }
    while (j < text.size() && std::strchr("-+ 0#", text[j])) ++j;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    if (j < text.size() && text[j] == '.') {
      ++j;
      while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    }
    while (j < text.size() && (text[j] == 'h' || text[j] == 'l')) ++j;
    // A "%" at the very end of the text has no letter after it and becomes '?', as a letter
    // outside the accepted ones does, for example in "%x".
    const char c = j < text.size() ? text[j] : '\0';
    kinds += c == 'i' || c == 'u' ? 'd' : (c == 'd' || c == 'f' || c == 's') ? c : '?';
    i = j;
  }
  return kinds;
}

struct FormatSite {
  int id;
  std::vector<ArgKind> args;
  std::string where;
};

// Finds both ways of formatting a dictionary text: by id directly, or by passing the looked-up
// text to formatText. Only calls with a braced argument list are taken, since the arguments are
// counted from that list.
std::vector<FormatSite> formatSites(const Code& code) {
  static const std::regex direct(R"(formatDictionaryText\(\s*([\w:]+)\s*,\s*\{)");
  static const std::regex viaText(
      R"(formatText\(\s*(?:[\w:]+(?:\(\))?(?:\.|->))*(?:dictionaryText|text|dictionary)\(\s*([\w:]+)\s*\)\s*,\s*\{)");
  std::vector<FormatSite> sites;
  for (size_t i = 0; i < code.sources.size(); ++i) {
    const Source& s = code.sources[i];
    const std::pair<const std::regex*, const char*> patterns[] = {{&direct, "formatDictionaryText("},
                                                                  {&viaText, "formatText("}};
    for (const auto& [pattern, keyword] : patterns) {
      matchesAt(s.text, {keyword}, *pattern, [&](const std::smatch& m, size_t pos) {
        const std::vector<int> ids = code.resolve(i, m[1]);
        // An id that resolves to several values is left out as well, since there is no single text
        // to compare with.
        if (ids.size() != 1) return;  // a variable: the caller's own text
        bool ok = false;
        // Both patterns end with the opening brace, so the last matched character is where
        // argumentsAt has to start. It then returns the items of the list, not the arguments of
        // the call.
        const size_t brace = pos + static_cast<size_t>(m.length(0)) - 1;
        const std::vector<std::string> args = argumentsAt(s.text, brace, &ok);
        if (!ok) return;
        FormatSite site{ids[0], {}, at(s, pos)};
        for (const std::string& a : args) site.args.push_back(kindOfArgument(a));
        sites.push_back(std::move(site));
      });
    }
  }
  return sites;
}

// What the formatter would say of the text with arguments of these kinds;
// an argument of unknown kind takes the kind its conversion wants.
bool formatFits(const std::string& text, const std::vector<ArgKind>& args) {
  const std::string kinds = conversionsOf(text);
  // The counts must agree before the loop below, which uses one index for both.
  if (kinds.find('?') != std::string::npos || kinds.size() != args.size()) return false;
  std::vector<FormatArg> values;
  for (size_t k = 0; k < args.size(); ++k) {
    ArgKind a = args[k];
    // Only arguments of a known kind can clash: for "%s x%d" with a Text and an Unknown, the
    // Unknown becomes an Integer and the samples are "x" and 1. A known Integer under "%s" stays
    // an Integer, and formatMatches decides.
    if (a == ArgKind::Unknown) a = kinds[k] == 's' ? ArgKind::Text : kinds[k] == 'f' ? ArgKind::Real : ArgKind::Integer;
    if (a == ArgKind::Text)
      values.emplace_back("x");
    else if (a == ArgKind::Real)
      values.emplace_back(1.5);
    else
      values.emplace_back(1);
  }
  return formatMatches(text, values);
}

// Uses the letters of conversionsOf, so that the two strings in a message can be compared place by
// place: "sd" against "s?". Here '?' stands for an argument of unknown kind, not for a refused
// conversion.
std::string describeKinds(const std::vector<ArgKind>& args) {
  std::string out;
  for (ArgKind a : args) out += a == ArgKind::Text ? 's' : a == ArgKind::Real ? 'f' : a == ArgKind::Integer ? 'd' : '?';
  return out.empty() ? "none" : out;
}

// -- configuration reads

enum class ValueKind { Integer, Real, Point };

struct ConfigRead {
  int id;
  ValueKind kind;
  std::string where;
};

// Finds the reads whose form shows what the value must look like. Existence of the row is not this
// function's concern: a missing id is left to the row check.
std::vector<ConfigRead> configReads(const Code& code) {
  struct Pattern {
    std::regex re;
    ValueKind kind;
    std::initializer_list<const char*> keywords;
  };
  // A reader such as configInt fixes the kind by itself. configText alone says nothing about the
  // value, so it counts only inside a conversion, as in atoi(configText(kLimit)). The lazy part
  // before configText lets an object or scope stand in front of it.
  static const Pattern patterns[] = {
      {std::regex(R"(configInt\(\s*([\w:]+)\s*\))"), ValueKind::Integer, {"configInt("}},
      {std::regex(R"((?:configFloat|configReal|configNumber)\(\s*([\w:]+)\s*\))"),
       ValueKind::Real,
       {"configFloat(", "configReal(", "configNumber("}},
      {std::regex(R"((?:configPoint|configPosition)\(\s*([\w:]+)\s*\))"),
       ValueKind::Point,
       {"configPoint(", "configPosition("}},
      {std::regex(R"((?:atoi|atoll|strtol|strtoul|stoi)\(\s*[\w:.()>-]*?configText\(\s*([\w:]+)\s*\))"),
       ValueKind::Integer,
       {"atoi(", "atoll(", "strtol(", "strtoul(", "stoi("}},
      {std::regex(R"((?:atof|strtod|stof)\(\s*[\w:.()>-]*?configText\(\s*([\w:]+)\s*\))"),
       ValueKind::Real,
       {"atof(", "strtod(", "stof("}},
      {std::regex(R"(parsePosition\(\s*[\w:.()>-]*?configText\(\s*([\w:]+)\s*\))"),
       ValueKind::Point,
       {"parsePosition("}},
  };
  std::vector<ConfigRead> reads;
  for (size_t i = 0; i < code.sources.size(); ++i) {
    const Source& s = code.sources[i];
    // Each of the patterns contains "config", so a source without that word can be passed over at
    // once.
    if (s.text.find("config") == std::string::npos) continue;
    for (const Pattern& p : patterns)
      matchesAt(
          s.text, p.keywords, p.re,
          [&](const std::smatch& m, size_t pos) {
            const std::vector<int> ids = code.resolve(i, m[1]);
            // The offset is where the match starts, so for a wrapped read the place is that of the
            // conversion call.
            if (ids.size() == 1) reads.push_back({ids[0], p.kind, at(s, pos)});
          },
          200);
  }
  return reads;
}

bool readsAsReal(const std::string& text) {
  const std::string t = trimmed(text);
  // Without this an empty value would pass: strtod would read nothing and leave `end` on the
  // terminating zero.
  if (t.empty()) return false;
  char* end = nullptr;
  std::strtod(t.c_str(), &end);
  // The number has to use up the whole text: "1.5" and "1e3" pass, "1.5s" does not.
  return end && *end == '\0';
}

bool readsAs(const std::string& value, ValueKind kind) {
  // Blanks around the number and a leading plus are accepted; "1.0" and an empty value are not.
  static const std::regex integer(R"(\s*[-+]?\d+\s*)");
  switch (kind) {
    case ValueKind::Integer: return std::regex_match(value, integer);
    case ValueKind::Real: return readsAsReal(value);
    case ValueKind::Point: {
      // Exactly one semicolon is needed: "10;20" has two parts, while "10;20;" has a blank third
      // one and fails.
      const std::vector<std::string> parts = splitAny(value, ";");
      return parts.size() == 2 && readsAsReal(parts[0]) && readsAsReal(parts[1]);
    }
  }
  return false;
}

// Worded to follow "is not" in the message that checkPackage builds.
const char* nameOf(ValueKind kind) {
  switch (kind) {
    case ValueKind::Integer: return "a whole number";
    case ValueKind::Real: return "a number";
    case ValueKind::Point: return "\"x;y\"";
  }
  return "";
}

// -- files

bool namesFile(const std::string& s) {
  const size_t dot = s.rfind('.');
  // Quick tests before the regular expression. The longest extension with its dot, ".plist" or
  // ".atlas", has 6 characters, and the shortest possible name, such as "a.png", has 5.
  if (dot == std::string::npos || s.size() - dot > 6 || s.size() < 5) return false;
  static const std::regex file(R"([\w./-]*[\w-]\.(png|jpg|fnt|json|atlas|plist|xml|mp3|ogg|wav|chai))");
  return s.find('%') == std::string::npos && std::regex_match(s, file);
}

std::set<std::string> manifest(const fs::path& file) {
  std::set<std::string> names;
  std::istringstream in(readFile(file));
  std::string line;
  while (std::getline(in, line)) {
    line = trimmed(line);
    if (line.empty() || line[0] == '#') continue;
    // Only the first word of a line is the name: "ui/bag.png 120 80" gives "ui/bag.png". With no
    // blank in the line the whole of it is taken.
    names.insert(line.substr(0, line.find_first_of(" \t")));
  }
  return names;
}

bool isPicture(const std::string& name) { return endsWith(name, ".png") || endsWith(name, ".jpg"); }
bool isSound(const std::string& name) {
  return endsWith(name, ".mp3") || endsWith(name, ".ogg") || endsWith(name, ".wav");
}

// The pictures a font or an atlas draws from, relative to the package root.
std::vector<std::string> pagesOf(const fs::path& resources, const std::string& name) {
  std::vector<std::string> pages;
  // Pages are named relative to their font or atlas: for "fonts/big.fnt", a page "big_0.png"
  // becomes "fonts/big_0.png". The slash is kept in `dir`, which is empty for a file at the root.
  const std::string dir = name.find('/') == std::string::npos ? "" : name.substr(0, name.rfind('/') + 1);
  const std::string text = readFile(resources / name);
  // A font's "page id=0 file=..." lines; an atlas's pages by their names.
  static const std::regex fontPage(R"re(\npage [^\n]*file="([^"]+)")re");
  // An atlas has names for its pages and its regions alike; the "width" right after the name marks
  // a page.
  static const std::regex atlasPage(R"re("name"\s*:\s*"([^"]+\.(?:png|jpg))"\s*,\s*"width")re");
  const std::regex& page = endsWith(name, ".fnt") ? fontPage : atlasPage;
  // The font pattern wants a newline before "page", so one is put in front for a page line that
  // opens the file. The iterator points into this string, which is why it has a name and outlives
  // the loop.
  const std::string lines = "\n" + text;
  for (std::sregex_iterator it(lines.begin(), lines.end(), page), end; it != end; ++it)
    pages.push_back(dir + (*it)[1].str());
  return pages;
}

// Can be given any text: parts that do not look like file names are dropped. The cell
// "a.png;b.png|12" records a.png and b.png, both with the same place.
void addFileNames(const std::string& text, const std::string& where, Named& named) {
  for (const std::string& part : splitAny(text, ";,|"))
    if (namesFile(trimmed(part))) named.fileUses.emplace_back(trimmed(part), where);
}

// Gathers the names in a fixed order: layouts, tables, the two scripts, then code. Since
// checkPackage reports a file at its first use, that order also decides which place is named.
void gatherFiles(const fs::path& resources, const Code& code, const std::map<std::string, Table>& tables,
                 Named& named) {
  // Values of all attributes are looked at, whatever their names, and namesFile decides which are
  // files.
  static const std::regex attribute(R"re(\s([\w]+)="([^"]*)")re");
  static const std::regex literal(R"re("([\w./-]+\.(?:png|jpg|fnt|json|atlas|plist|xml|mp3|ogg|wav|chai))")re");
  std::vector<fs::path> layouts;
  for (const auto& entry : fs::recursive_directory_iterator(resources))
    if (entry.is_regular_file() && entry.path().extension() == ".xml") layouts.push_back(entry.path());
  std::sort(layouts.begin(), layouts.end());
  for (const fs::path& layout : layouts) {
    const std::string text = readFile(layout);
    const std::string name = fs::relative(layout, resources).generic_string();
    for (std::sregex_iterator it(text.begin(), text.end(), attribute), end; it != end; ++it)
      addFileNames((*it)[2], name + ":" + std::to_string(lineOf(text, static_cast<size_t>(it->position(0)))), named);
  }
  for (const auto& [file, table] : tables)
    for (size_t r = 0; r < table.rows.size(); ++r)
      for (size_t c = 0; c < table.rows[r].size(); ++c)
        addFileNames(table.rows[r][c],
                     file + " row " + (table.rows[r].empty() ? std::string("?") : table.rows[r][0]) + " " +
                         (c < table.header.size() ? table.header[c] : std::to_string(c)),
                     named);
  for (const char* script : {"main.chai", "preload.list"}) {
    const std::string text = readFile(resources / script);
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
      ++number;
      const std::string where = std::string(script) + ":" + std::to_string(number);
      // The list holds bare names, so its lines go through addFileNames, while in the script only
      // quoted literals are taken.
      if (std::string(script) == "preload.list") {
        addFileNames(line, where, named);
        continue;
      }
      for (std::sregex_iterator it(line.begin(), line.end(), literal), end; it != end; ++it)
        named.fileUses.emplace_back((*it)[1], where);
    }
  }
  // The code names package files as the literal arguments of the calls
  // that load them (a name built at run time is not checked here).
  static const std::regex creator(
      R"((?:(?:Sprite|LabelBMFont|SpineAnimation|MenuItemImage|MenuItemSprite|Scale9Sprite)::create\w*|playEffect|playBackgroundMusic|preloadEffect|preloadBackgroundMusic)\()");
  for (const Source& s : code.sources) {
    // Scale9Sprite::create has no keyword of its own: the search for "Sprite::create" stops inside
    // it, and the pattern matches from there.
    matchesAt(
        s.text,
        {"Sprite::create", "LabelBMFont::create", "SpineAnimation::create", "MenuItemImage::create",
         "MenuItemSprite::create", "playEffect(", "playBackgroundMusic(", "preloadEffect(", "preloadBackgroundMusic("},
        creator,
        [&](const std::smatch& m, size_t pos) {
          bool ok = false;
          const size_t open = pos + static_cast<size_t>(m.length(0)) - 1;
          // `ok` need not be tested, because a call that never closes gives an empty list.
          for (const std::string& arg : argumentsAt(s.text, open, &ok)) {
            // The argument must open and close with a quote. An expression such as "a" + x +
            // ".png" gets past this too, but the quotes left inside it make namesFile refuse it.
            if (arg.size() < 3 || arg.front() != '"' || arg.back() != '"') continue;
            const std::string name = arg.substr(1, arg.size() - 2);
            // A name that starts with a slash is an absolute path and not one in the package.
            // namesFile has already refused the empty name, so the first character exists.
            if (namesFile(name) && name[0] != '/') named.fileUses.emplace_back(name, at(s, open));
          }
        },
        80);
  }
}

// -- the guides

// The guide types the code registers: the keys of GuideFun's start
// functions (`m_StartFun[7] = ...`, or `s[7] = ...` through a reference
// `auto& s = m_StartFun;`), each with where it is registered.
std::vector<Need> registeredGuides(const Code& code) {
  static const std::regex alias(R"(auto\s*&\s*(\w+)\s*=\s*m_StartFun\s*;)");
  std::vector<Need> types;
  for (const Source& s : code.sources) {
    if (s.text.find("m_StartFun") == std::string::npos) continue;
    std::vector<std::string> names{"m_StartFun"};
    // Each reference bound to m_StartFun is a further name under which guides may be registered in
    // this source.
    for (std::sregex_iterator it(s.text.begin(), s.text.end(), alias), end; it != end; ++it) names.push_back((*it)[1]);
    for (const std::string& name : names) {
      // The character before the name must not be part of a word, a "." or a ">", so that with an
      // alias s neither bonus[7] nor p->s[7] is taken. The final [^=] tells an assignment from a
      // comparison, and only literal keys match.
      const std::regex key("(?:^|[^\\w.>])" + name + R"(\[\s*(\d+)\s*\]\s*=[^=])");
      // The place is taken from the key's digits, since the match itself may begin with the
      // newline before the name.
      for (std::sregex_iterator it(s.text.begin(), s.text.end(), key), end; it != end; ++it)
        types.push_back({std::atoi((*it)[1].str().c_str()), at(s, static_cast<size_t>(it->position(1)))});
    }
  }
  return types;
}

// What a guide's parameter holds, as the guide's functions read it.
enum class GuideParam { Number, Stage, ObjectCount, ObjectRange, Object, Achievement, Pet, Dungeon };

// One column can mean different things for different guides: column 5 is an object and a count for
// type 5, but a dungeon for type 9. A row is tested against each entry that lists its type or
// lists none.
struct GuideParamUse {
  int column;  // GuideParam<column>.param
  GuideParam kind;
  std::vector<int> types;  // empty: every type
};

// The new-player guides (1 to 11) test a stage played and one not played
// yet; so does 1001 (its stage test).
const GuideParamUse kGuideParams[] = {
    {0, GuideParam::Number, {}},
    {1, GuideParam::Stage, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1001}},
    {2, GuideParam::Stage, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1001}},
    {1, GuideParam::ObjectCount, {1023, 1034}},
    {1, GuideParam::ObjectRange, {1013, 1035}},
    {1, GuideParam::Object, {1011}},
    {2, GuideParam::Object, {1011, 1026}},
    {3, GuideParam::Number, {1011}},
    {4, GuideParam::Achievement, {1011, 1016, 1019}},
    {5, GuideParam::Pet, {3, 7}},
    {5, GuideParam::Dungeon, {9}},
    {5, GuideParam::ObjectCount, {5}},
    {6, GuideParam::ObjectCount, {5}},
    {6, GuideParam::Pet, {7}},
    {6, GuideParam::Number, {10, 11, 1001, 1011, 1013}},
    {7, GuideParam::Number, {}},
};

// The interlude trigger a guide's dialogs are looked up with: the
// new-player guides' and the pet-compose guide's, else the feature guides'.
int guideDialogTrigger(int type) { return type <= 11 || type == 1034 ? 5 : 6; }

// Stricter than readsAs about signs: a leading plus is refused here.
bool isWholeNumber(const std::string& text) {
  static const std::regex integer(R"(\s*-?\d+\s*)");
  return std::regex_match(text, integer);
}

// Compares in both directions: a registered guide needs a table row, and a row needs a registered
// guide. Only rows that pass have their parameters and dialogs read, because their meaning depends
// on the type.
void checkGuides(const Code& code, const std::map<std::string, Table>& tables, std::vector<Gap>& gaps,
                 Gathered& gathered) {
  const auto guides = tables.find("GuideTable.csv");
  const std::vector<Need> registered = registeredGuides(code);
  // Set before the early returns, so the caller gets the number even when the table is absent.
  gathered.guides = registered.size();
  if (guides == tables.end()) {
    if (!registered.empty()) gaps.push_back({"row", registered.front().where, "GuideTable.csv is not in the package"});
    return;
  }
  const Table& t = guides->second;
  // Gives -1 for a column the header does not have, which `cell` below turns into an empty value.
  auto column = [&t](const std::string& name) -> long {
    const auto c = std::find(t.header.begin(), t.header.end(), name);
    return c == t.header.end() ? -1 : static_cast<long>(c - t.header.begin());
  };
  auto cell = [](const std::vector<std::string>& row, long c) {
    // A missing column, a row that is too short and a blank cell all read as empty, and the checks
    // below skip an empty parameter or dialog.
    return c >= 0 && static_cast<size_t>(c) < row.size() ? trimmed(row[static_cast<size_t>(c)]) : std::string();
  };
  const long typeColumn = column("Type");
  std::set<int> rowTypes;
  for (const auto& row : t.rows)
    if (!row.empty() && !trimmed(row[0]).empty()) rowTypes.insert(std::atoi(cell(row, typeColumn).c_str()));
  std::set<int> types;
  for (const Need& need : registered) {
    types.insert(need.id);
    if (!rowTypes.count(need.id))
      gaps.push_back({"row", need.where, "GuideTable.csv has no row of Type " + std::to_string(need.id)});
  }
  // With no guide found in the code, each row would be reported as unregistered, so the rows are
  // not looked at.
  if (types.empty()) return;

  // A table that is not in the package counts as having no such row. This needs the ids filled by
  // checkPackage.
  auto hasRow = [&tables](const char* file, int id) {
    const auto table = tables.find(file);
    return table != tables.end() && table->second.has(id);
  };
  // Interlude trigger and condition pairs.
  std::set<std::pair<int, int>> dialogs;
  if (const auto interludes = tables.find("InterludeTable.csv"); interludes != tables.end()) {
    const Table& it = interludes->second;
    const auto trigger = std::find(it.header.begin(), it.header.end(), "TriggerType");
    const auto condition = std::find(it.header.begin(), it.header.end(), "Condition");
    // If either column is missing the set stays empty, and each dialog other than 0 is then
    // reported.
    if (trigger != it.header.end() && condition != it.header.end())
      for (const auto& row : it.rows)
        dialogs.insert({std::atoi(cell(row, trigger - it.header.begin()).c_str()),
                        std::atoi(cell(row, condition - it.header.begin()).c_str())});
  }

  for (const auto& row : t.rows) {
    if (row.empty() || trimmed(row[0]).empty()) continue;
    const std::string where = "GuideTable.csv row " + trimmed(row[0]);
    const int type = std::atoi(cell(row, typeColumn).c_str());
    if (!types.count(type)) {
      gaps.push_back({"row", where + " Type", "no guide of type " + std::to_string(type) + " is registered"});
      // Without a known type there is no telling what the parameters mean, so the row gets this
      // one gap only.
      continue;
    }
    for (const GuideParamUse& use : kGuideParams) {
      if (!use.types.empty() && std::find(use.types.begin(), use.types.end(), type) == use.types.end()) continue;
      const std::string name = "GuideParam" + std::to_string(use.column) + ".param";
      const std::string value = cell(row, column(name));
      const std::string here = where + " " + name;
      // An empty parameter skips its test (a stage test, a dialog-less card).
      if (value.empty()) continue;
      const std::vector<std::string> parts = splitAny(value, ";");
      // All parts must be whole numbers and their count must be exact; the cases below call atoi
      // on the parts only after this has passed.
      auto numbers = [&parts](size_t count) {
        if (parts.size() != count) return false;
        return std::all_of(parts.begin(), parts.end(), [](const std::string& p) { return isWholeNumber(p); });
      };
      auto need = [&](const char* file, int id) {
        if (!hasRow(file, id)) gaps.push_back({"row", here, std::string(file) + " has no row " + std::to_string(id)});
      };
      switch (use.kind) {
        case GuideParam::Number:
          if (!isWholeNumber(value)) gaps.push_back({"value", here, "\"" + value + "\" is not a whole number"});
          break;
        case GuideParam::Stage:
          if (!numbers(2)) {
            gaps.push_back({"value", here, "\"" + value + "\" is not \"dungeon;stage\""});
            break;
          }
          // For "3;12" the dungeon table needs a row 3 and the stage table a row 12; each missing
          // one is a gap of its own.
          need("DungeonTable.csv", std::atoi(parts[0].c_str()));
          need("StageTable.csv", std::atoi(parts[1].c_str()));
          break;
        case GuideParam::ObjectCount:
        case GuideParam::ObjectRange:
          if (!numbers(2)) {
            gaps.push_back({"value", here,
                            "\"" + value + "\" is not \"" +
                                (use.kind == GuideParam::ObjectCount ? "object;count" : "lowest;highest") + "\""});
            break;
          }
          // For an object and a count, such as "101;5", only 101 is an id. For a range both ends
          // must exist, but the ids between them are not looked up.
          need("ItemTable.csv", std::atoi(parts[0].c_str()));
          if (use.kind == GuideParam::ObjectRange) need("ItemTable.csv", std::atoi(parts[1].c_str()));
          break;
        case GuideParam::Object:
        case GuideParam::Achievement:
        case GuideParam::Pet:
        case GuideParam::Dungeon: {
          if (!isWholeNumber(value)) {
            gaps.push_back({"value", here, "\"" + value + "\" is not a whole number"});
            break;
          }
          const int id = std::atoi(value.c_str());
          // An achievement of -1 names no row and is accepted as it stands.
          if (use.kind == GuideParam::Achievement && id == -1) break;
          need(use.kind == GuideParam::Object        ? "ItemTable.csv"
               : use.kind == GuideParam::Achievement ? "AchievementTable.csv"
               : use.kind == GuideParam::Pet         ? "PetTable.csv"
                                                     : "DungeonTable.csv",
               id);
          break;
        }
      }
    }
    // A dialog's condition names the interlude it shows (0: none).
    for (int k = 0; k < 8; ++k) {
      const std::string name = "DialogDes" + std::to_string(k);
      const std::string value = cell(row, column(name));
      if (value.empty() || value == "0") continue;
      if (!isWholeNumber(value)) {
        gaps.push_back({"value", where + " " + name, "\"" + value + "\" is not a whole number"});
        continue;
      }
      // The same number can belong to different interludes: "12" is looked up as trigger 5,
      // condition 12 for guide type 7, but as trigger 6, condition 12 for type 1001.
      const int trigger = guideDialogTrigger(type);
      if (!dialogs.count({trigger, std::atoi(value.c_str())}))
        gaps.push_back(
            {"row", where + " " + name,
             "InterludeTable.csv has no row of trigger " + std::to_string(trigger) + " and condition " + value});
    }
  }
}

// -- the check

// Table columns a screen shows as they stand: a conversion there reaches
// the player as "%d".
const std::pair<const char*, const char*> kShownAsWritten[] = {
    {"TaskTable.csv", "Describe"}, {"TaskTable.csv", "Name"},     {"ItemTable.csv", "Name"},
    {"PetTable.csv", "Name"},      {"ExchangeTable.csv", "Name"},
};

}  // namespace

std::vector<Gap> checkPackage(const fs::path& resources, const fs::path& sources, Gathered* gathered) {
  tables::UseSystemIconv();
  std::vector<Gap> gaps;
  Gathered counts;

  std::map<std::string, Table> tables;
  // Only tables directly in the package root are loaded, keyed by bare file name, as tableOf and
  // the other lookups expect. The iterator throws if the root cannot be opened.
  for (const auto& entry : fs::directory_iterator(resources))
    if (entry.is_regular_file() && entry.path().extension() == ".csv")
      tables[entry.path().filename().string()] = loadTable(entry.path());

  // The tables themselves: they parse, no id twice, no row wider than the
  // header (a text with an unquoted comma spills into a cell nobody reads).
  for (auto& [file, table] : tables) {
    if (!table.error.empty()) {
      gaps.push_back({"table", file, table.error});
      continue;
    }
    for (size_t r = 0; r < table.rows.size(); ++r) {
      const std::vector<std::string>& cells = table.rows[r];
      // A row with a blank first cell has no id; it is neither indexed nor measured.
      if (cells.empty() || trimmed(cells[0]).empty()) continue;
      // Only too many cells are a gap. A shorter row is allowed, so later code tests the row's
      // size before it reads a cell.
      if (cells.size() > table.header.size())
        gaps.push_back({"table", file + " row " + cells[0],
                        std::to_string(cells.size()) + " cells under a header of " +
                            std::to_string(table.header.size()) + " (an unquoted comma?)"});
      const int id = std::atoi(cells[0].c_str());
      // emplace keeps the first row of a repeated id, so row() gives that one. The index must be
      // complete before the passes below, which all look rows up through it.
      if (!table.ids.emplace(id, r).second) gaps.push_back({"table", file, "id " + cells[0] + " appears twice"});
    }
  }

  const Code code = readCode(sources);
  Named named;
  gatherReaderIds(code, named, counts);

  // Layouts name dictionary texts by number.
  static const std::regex layoutText(R"re(\stext="(\d+)")re");
  for (const auto& entry : fs::recursive_directory_iterator(resources)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
    const std::string text = readFile(entry.path());
    for (std::sregex_iterator it(text.begin(), text.end(), layoutText), end; it != end; ++it) {
      named.rows["DictionaryTable.csv"].push_back(
          {std::atoi((*it)[1].str().c_str()), fs::relative(entry.path(), resources).generic_string() + ":" +
                                                  std::to_string(lineOf(text, static_cast<size_t>(it->position(0))))});
      ++counts.texts;
    }
  }
  // A stage group's condition is a dictionary text.
  if (const auto stages = tables.find("StageTable.csv"); stages != tables.end()) {
    const Table& t = stages->second;
    for (size_t c = 0; c < t.header.size(); ++c) {
      if (!endsWith(t.header[c], ".Constraint")) continue;
      for (const auto& row : t.rows)
        if (c < row.size() && !trimmed(row[c]).empty() && std::atoi(row[c].c_str()) > 0)
          named.rows["DictionaryTable.csv"].push_back({std::atoi(row[c].c_str()), "StageTable.csv row " + row[0]});
    }
  }

  const std::vector<FormatSite> sites = formatSites(code);
  counts.formats = sites.size();
  // The formatted texts are added to the needs as well, so a missing one is reported by the row
  // check and can be skipped by the format check.
  for (const FormatSite& site : sites) named.rows["DictionaryTable.csv"].push_back({site.id, site.where});

  // Every id has its row (a dictionary row also needs a text).
  for (auto& [file, needs] : named.rows) {
    const auto table = tables.find(file);
    // One gap for each id and table: an id used in three places is reported at the first of them.
    std::set<int> reported;
    for (const Need& need : needs) {
      bool found = table != tables.end() && table->second.has(need.id);
      if (found && file == "DictionaryTable.csv") {
        const auto* row = table->second.row(need.id);
        // The text is in the second cell. `row` is not null here, because has() was true for the
        // same id.
        found = row->size() > 1 && !trimmed((*row)[1]).empty();
      }
      if (!found && reported.insert(need.id).second)
        gaps.push_back({"row", need.where, file + " has no row " + std::to_string(need.id)});
    }
  }

  // Each formatted text carries its call's conversions.
  if (const auto dictionary = tables.find("DictionaryTable.csv"); dictionary != tables.end()) {
    // Runs over the calls, not the ids, since two calls may pass different arguments to the same
    // text.
    for (const FormatSite& site : sites) {
      const auto* row = dictionary->second.row(site.id);
      if (!row || row->size() < 2) continue;
      const std::string& text = (*row)[1];
      if (!formatFits(text, site.args))
        gaps.push_back({"format", site.where,
                        "text " + std::to_string(site.id) + " \"" + text + "\" has conversions \"" +
                            conversionsOf(text) + "\" for arguments " + describeKinds(site.args)});
    }
  }
  for (const auto& [file, column] : kShownAsWritten) {
    const auto table = tables.find(file);
    if (table == tables.end()) continue;
    const auto& header = table->second.header;
    const auto c = std::find(header.begin(), header.end(), column);
    if (c == header.end()) continue;
    const size_t k = static_cast<size_t>(c - header.begin());
    // A lone percent sign counts too: "50%" gives "?" and is reported.
    for (const auto& row : table->second.rows)
      if (k < row.size() && !conversionsOf(row[k]).empty())
        gaps.push_back({"format", std::string(file) + " row " + row[0] + " " + column,
                        "\"" + row[k] + "\" is shown as written but carries a conversion"});
  }

  // Configuration values read as their readers' kinds.
  const std::vector<ConfigRead> reads = configReads(code);
  counts.configReads = reads.size();
  if (const auto config = tables.find("ConfigTable.csv"); config != tables.end()) {
    const Table& t = config->second;
    const auto data = std::find(t.header.begin(), t.header.end(), "Data");
    // Without a column named Data the fourth cell is read as the value.
    const size_t k = data == t.header.end() ? 3 : static_cast<size_t>(data - t.header.begin());
    for (const ConfigRead& read : reads) {
      const auto* row = t.row(read.id);
      if (!row) continue;  // reported as a missing row
      // A row too short to have the cell gives an empty value, which fits none of the three kinds
      // and is reported.
      const std::string value = k < row->size() ? (*row)[k] : std::string();
      if (!readsAs(value, read.kind))
        gaps.push_back({"value", read.where,
                        "configuration " + std::to_string(read.id) + " \"" + value + "\" is not " + nameOf(read.kind)});
    }
  }

  // Every guide the code registers has its row, and the rows' parameters
  // read as their guides read them and name rows that exist.
  checkGuides(code, tables, gaps, counts);

  // Files named exist in the package, pictures and sounds in their manifests.
  gatherFiles(resources, code, tables, named);
  // Counts the uses, so a file named twice counts twice.
  counts.files = named.fileUses.size();
  std::set<std::string> pictures = manifest(resources / "images.manifest");
  // A suit part or a figure's piece is a region of an atlas, not a file.
  static const std::regex region(R"re("name"\s*:\s*"([^"]+)"\s*,\s*"x")re");
  for (const auto& entry : fs::recursive_directory_iterator(resources)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".atlas") continue;
    const std::string text = readFile(entry.path());
    // Regions join the same set as the manifest's pictures, so this has to be done before the
    // names are checked below.
    for (std::sregex_iterator it(text.begin(), text.end(), region), end; it != end; ++it) pictures.insert((*it)[1]);
  }
  const std::set<std::string> sounds = manifest(resources / "sounds.manifest");
  std::set<std::string> checked;
  for (const auto& [file, where] : named.fileUses) {
    // Each name is checked once, at its first use; later uses add no gap.
    if (!checked.insert(file).second) continue;
    std::vector<std::string> missing;
    // Pictures and sounds are looked up only in their manifests, not on disk; the other files are
    // looked for on disk.
    if (isPicture(file)) {
      if (!pictures.count(file)) missing.push_back(file + " is not in images.manifest");
    } else if (isSound(file)) {
      if (!sounds.count(file)) missing.push_back(file + " is not in sounds.manifest");
    } else if (!fs::is_regular_file(resources / file)) {
      missing.push_back(file + " is not in the package");
    } else if (endsWith(file, ".fnt") || endsWith(file, ".atlas")) {
      // Reached only when the font or atlas itself exists, as its pages are read from it. A page
      // missing from the pictures is reported at the place that names the font or atlas.
      for (const std::string& page : pagesOf(resources, file))
        if (!pictures.count(page)) missing.push_back(page + " (a page of " + file + ") is not in images.manifest");
    }
    for (const std::string& m : missing) gaps.push_back({"file", where, m});
  }

  // std::unique merges only neighbours, so equal gaps have to be brought together by the sort
  // first. Both compare line(), which keeps the two steps in agreement.
  std::sort(gaps.begin(), gaps.end(), [](const Gap& a, const Gap& b) { return a.line() < b.line(); });
  gaps.erase(std::unique(gaps.begin(), gaps.end(), [](const Gap& a, const Gap& b) { return a.line() == b.line(); }),
             gaps.end());
  // The caller may pass null when the totals are not wanted.
  if (gathered) *gathered = counts;
  return gaps;
}

}  // namespace package
