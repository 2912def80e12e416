// Tables of values and texts rather than game objects: configuration
// constants, display texts, filtered words, random-name parts and share
// texts. Built like every table (TableSupport.h), immutable afterwards, and
// owned by the game-wide state.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "TableSupport.h"

namespace tables {

// Numbered game constants kept as text; each reader converts its value.
struct ConfigTableRecord {
  int Id = 0;
  std::string Data;  // column 3
};

class ConfigTable {
public:
  static const char* Filename() { return "ConfigTable.csv"; }
  ConfigTable(const char* data, unsigned size);
  RecordMap<ConfigTableRecord> records;
  std::string errorText;
};

// Every display text by number (many are printf formats).
struct DictionaryTableRecord {
  int Id = 0;
  std::string Text;
};

class DictionaryTable {
public:
  static const char* Filename() { return "DictionaryTable.csv"; }
  DictionaryTable(const char* data, unsigned size);
  RecordMap<DictionaryTableRecord> records;
  std::string errorText;
};

// Words that chat, names and mail may not contain.
struct StrFilterTableRecord {
  int Id = 0;
  std::string StrFilter;  // the word to mask
  int Type = 0;           // bit mask of usages: 1 chat, 2 names, 8 mail
  int Rule = 0;           // 1 every occurrence, 2 only a text that is exactly the word
};

class StrFilterTable {
public:
  static const char* Filename() { return "StrFilterTable.csv"; }
  StrFilterTable(const char* data, unsigned size);

  // Copies `text` into `result` and masks the words whose Type shares a bit
  // with `usage`, one "*" per UTF-8 character of the word. True when
  // anything was masked (a forbidden word is present). Empty words are
  // ignored, and masking resumes after each replacement, so a word that
  // holds "*" cannot make the scan run for ever.
  bool strFilter(const char* text, std::string& result, int usage) const;

  RecordMap<StrFilterTableRecord> records;
  std::string errorText;
};

// Parts of random character names; the Note of records 0, 1 and 2 holds the
// numbers of first names, male and female second names.
struct RandomNameRecord {
  int Id = 0;
  std::string Note;
  std::string FirstName;
  std::string ManSecondName;
  std::string WomanSecondName;
};

class RandomName {
public:
  static const char* Filename() { return "RandomName.csv"; }
  RandomName(const char* data, unsigned size);
  RecordMap<RandomNameRecord> records;
  std::string errorText;
};

// Texts for social sharing (record 7 holds the in-game share texts).
struct SharedSDKTableRecord {
  int Id = 0;
  std::string URL;             // column 2
  std::string SharedText[10];  // columns 3 to 12
};

class SharedSDKTable {
public:
  static const char* Filename() { return "SharedSDKTable.csv"; }
  SharedSDKTable(const char* data, unsigned size);
  RecordMap<SharedSDKTableRecord> records;
  std::string errorText;
};

}  // namespace tables
