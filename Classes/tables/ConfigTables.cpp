/*
 * Fills the tables of constants and texts from CSV bytes and masks filtered words. Each
 * constructor passes BuildTable its data, file name, records and error text, plus a lambda that
 * copies columns into one record; the lambdas leave Id to BuildTable. strFilter only reads the
 * finished records and writes its result to the caller's string.
 */
#include "ConfigTables.h"

#include <cstring>

namespace tables {

namespace {

// Characters of a UTF-8 text: bytes that are not continuation bytes.
size_t Utf8Length(const std::string& text) {
  // "坏蛋" is six bytes, but only two of them start a character, so it counts 2.
  size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

ConfigTable::ConfigTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText,
             [](const RowReader& r, ConfigTableRecord& rec) { rec.Data = r.Text(3, "Data"); });
}

DictionaryTable::DictionaryTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText,
             [](const RowReader& r, DictionaryTableRecord& rec) { rec.Text = r.Text(1, "Text"); });
}

StrFilterTable::StrFilterTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& r, StrFilterTableRecord& rec) {
    rec.StrFilter = r.Text(1, "StrFilter");
    rec.Type = r.Int(2, "Type");
    rec.Rule = r.Int(3, "Rule");
  });
}

bool StrFilterTable::strFilter(const char* text, std::string& result, int usage) const {
  result = text ? text : "";
  bool masked = false;
  for (const auto& entry : records) {
    const StrFilterTableRecord& rec = *entry.second;
    // An empty word would match at every position and be replaced by no stars, so the search below
    // would never advance.
    if ((rec.Type & usage) == 0 || rec.StrFilter.empty()) continue;
    const std::string& word = rec.StrFilter;
    const std::string stars(Utf8Length(word), '*');
    if (rec.Rule == 1) {
      size_t pos = result.find(word);
      while (pos != std::string::npos) {
        result.replace(pos, word.size(), stars);
        masked = true;
        pos = result.find(word, pos + stars.size());
      }
    } else if (rec.Rule == 2) {
      // Compares the text as earlier records left it, so a word they have already masked no longer
      // matches. On a match only stars remain, and the scan ends.
      if (result == word) {
        result = stars;
        return true;
      }
    }
  }
  return masked;
}

RandomName::RandomName(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& r, RandomNameRecord& rec) {
    rec.Note = r.Text(1, "Note");
    rec.FirstName = r.Text(2, "FirstName");
    rec.ManSecondName = r.Text(3, "ManSecondName");
    rec.WomanSecondName = r.Text(4, "WomanSecondName");
  });
}

SharedSDKTable::SharedSDKTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& r, SharedSDKTableRecord& rec) {
    rec.URL = r.Text(2, "URL");
    for (int k = 0; k < 10; ++k) rec.SharedText[k] = r.Text(3 + k, "SharedText");
  });
}

}  // namespace tables
