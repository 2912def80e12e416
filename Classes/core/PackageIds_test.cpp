// Every dictionary text and configuration value the game asks for by number
// is in the package: the ids are collected from the game's sources (the
// text and configuration readers called with a number, the named text
// constants), from the layout files' "text" attributes and from the table
// columns that name texts (a stage group's condition), and each must
// have its row in DictionaryTable.csv or ConfigTable.csv as the game's own
// table readers load them. A missing text shows as an empty label, a missing
// value as 0.
//
// Ids the sources hold in other forms (tables of captions, a range) are
// listed below; a new one of that kind is added there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "CampaignTables.h"
#include "ConfigTables.h"

namespace {

namespace fs = std::filesystem;

// The hub's chat box offers one of these at random as its prompt.
constexpr int kFirstChatPrompt = 100;
constexpr int kLastChatPrompt = 150;
// The level-up panel's row captions, held in its table of rows.
const int kCaptionTexts[] = {2033, 2035, 2039, 2145};

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool isGameSource(const fs::path& path) {
  const std::string name = path.filename().string();
  const std::string ext = path.extension().string();
  if (ext != ".cpp" && ext != ".h") return false;
  for (const char* test : {"_test.", "_bench.", "_fuzz.", "TestSupport"})
    if (name.find(test) != std::string::npos) return false;
  return true;
}

struct UsedIds {
  std::set<int> texts;
  std::set<int> values;
};

UsedIds collect() {
  // A reader called with the id as its whole first argument.
  const std::regex textCall(
      R"((?:^|[^\w.>])(?:dictionaryText|formatDictionaryText|dictionary|text|holdHint|showCampaignHint|)"
      R"(setInfoText|addString|showFatalNetworkMessage|formatted)\(\s*(\d{3,7})\s*[,)])");
  const std::regex textConstant(R"(constexpr int k\w*Text\w* = (\d{3,7});)");
  const std::regex valueCall(
      R"((?:^|[^\w.>])(?:config|configText|configFloat|configNumber|configInt|configuration|configValue|)"
      R"(configPoint|configReal|configPair)\(\s*(\d{3,6})\s*[,)])");
  const std::regex layoutText(R"re(\stext="(\d+)")re");
  UsedIds used;
  auto scan = [](const std::string& text, const std::regex& pattern, std::set<int>& into) {
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
      into.insert(std::stoi((*it)[1].str()));
  };
  const fs::path resources(GAME_RESOURCES_DIR);
  for (const auto& entry : fs::recursive_directory_iterator(resources.parent_path().parent_path() / "Classes")) {
    if (!entry.is_regular_file() || !isGameSource(entry.path())) continue;
    const std::string source = readFile(entry.path());
    scan(source, textCall, used.texts);
    scan(source, textConstant, used.texts);
    scan(source, valueCall, used.values);
  }
  for (const auto& entry : fs::recursive_directory_iterator(resources)) {
    if (entry.path().extension() == ".xml") scan(readFile(entry.path()), layoutText, used.texts);
  }
  const std::string stageRows = readFile(resources / "StageTable.csv");
  const tables::StageTable stages(stageRows.data(), static_cast<unsigned>(stageRows.size()));
  EXPECT_TRUE(stages.errorText.empty()) << stages.errorText;
  for (const auto& entry : stages.records)
    for (const auto& group : entry.second->StageGroup)
      if (group.Constraint != -1) used.texts.insert(group.Constraint);
  for (int id = kFirstChatPrompt; id <= kLastChatPrompt; ++id) used.texts.insert(id);
  for (int id : kCaptionTexts) used.texts.insert(id);
  return used;
}

TEST(PackageIds, EveryTextAndValueTheGameAsksForHasItsRow) {
  const UsedIds used = collect();
  // The scan finds the readers: a broken pattern would pass on nothing.
  EXPECT_GT(used.texts.size(), 120u);
  EXPECT_GT(used.values.size(), 40u);

  const std::string texts = readFile(fs::path(GAME_RESOURCES_DIR) / "DictionaryTable.csv");
  const tables::DictionaryTable dictionary(texts.data(), static_cast<unsigned>(texts.size()));
  ASSERT_TRUE(dictionary.errorText.empty()) << dictionary.errorText;
  std::string lacking;
  for (int id : used.texts) {
    auto it = dictionary.records.find(id);
    if (it == dictionary.records.end() || it->second->Text.empty()) lacking += " " + std::to_string(id);
  }
  EXPECT_EQ(lacking, "") << "dictionary texts without a row";

  const std::string values = readFile(fs::path(GAME_RESOURCES_DIR) / "ConfigTable.csv");
  const tables::ConfigTable configuration(values.data(), static_cast<unsigned>(values.size()));
  ASSERT_TRUE(configuration.errorText.empty()) << configuration.errorText;
  lacking.clear();
  for (int id : used.values)
    if (configuration.records.find(id) == configuration.records.end()) lacking += " " + std::to_string(id);
  EXPECT_EQ(lacking, "") << "configuration values without a row";
}

}  // namespace
