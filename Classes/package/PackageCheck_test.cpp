// The package check over the package itself (no gap of any kind), and over a
// small package and code of its own in the build tree with one gap planted
// at a time: each kind of gap is found and said where.
#include "PackageCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// Joins the report lines of one kind of gap, or of all kinds when `kind` is empty. No matching gap
// gives "", so a comparison with "" passes on a whole package and otherwise prints every gap in
// the failure message.
std::string joined(const std::vector<package::Gap>& gaps, const std::string& kind) {
  std::string out;
  for (const package::Gap& g : gaps)
    if (kind.empty() || g.kind == kind) out += g.line() + "\n";
  return out;
}

// Checks the real package once per process and keeps the result, so the tests per kind and the
// count test read the same list. The counts are copied out on each call, also on later ones, when
// checkPackage does not run again.
const std::vector<package::Gap>& packageGaps(package::Gathered* gathered = nullptr) {
  // Stands before `gaps` because the initialiser of `gaps` fills it through the pointer.
  static package::Gathered counts;
  static const std::vector<package::Gap> gaps = package::checkPackage(GAME_RESOURCES_DIR, GAME_SOURCES_DIR, &counts);
  if (gathered) *gathered = counts;
  return gaps;
}

// The parameter is a kind of gap, so each kind passes or fails as a test of its own.
class ThePackage : public ::testing::TestWithParam<const char*> {};

TEST_P(ThePackage, HasNoGapOfThisKind) { EXPECT_EQ(joined(packageGaps(), GetParam()), ""); }

// These strings must equal the values of Gap::kind. A misspelt one would match no gap and pass,
// and a kind left out is not looked at by this suite.
INSTANTIATE_TEST_SUITE_P(PackageCheck, ThePackage, ::testing::Values("row", "format", "file", "value", "table"));

TEST(PackageCheck, TheGameSourcesYieldWhatTheCheckLooksFor) {
  // A pattern that no longer matches the code would pass on nothing.
  package::Gathered gathered;
  packageGaps(&gathered);
  // Lower bounds rather than exact counts: the sources can change without an edit here, while a
  // pattern that stops matching drops its count below the bound. The comparison is strict, so
  // exactly 500 texts would fail.
  EXPECT_GT(gathered.texts, 500u);
  EXPECT_GT(gathered.values, 150u);
  EXPECT_GT(gathered.cues, 40u);
  EXPECT_GT(gathered.formats, 120u);
  EXPECT_GT(gathered.configReads, 60u);
  EXPECT_GT(gathered.files, 800u);
  EXPECT_GT(gathered.guides, 40u);
}

// -- planted gaps

// A package and code that hang together: each case changes one file.
const std::map<std::string, std::string> kFixture = {
    {"Resources/DictionaryTable.csv", "Id,Text\n2001,Held %d\n2002,Name %s\n2003,Title\n"},
    {"Resources/ConfigTable.csv", "Id,Name,Note,Data\n3001,speed,,5\n3002,offset,,\"4;6\"\n"},
    {"Resources/GameCueTable.csv", "Id,describe,cueType\n501,shop,1\n"},
    {"Resources/ExchangeTable.csv", "Id,Name,Icon\n203,Box,item/box.png\n"},
    {"Resources/TaskTable.csv", "Id,Name,Describe\n1,Daily,Clear any stage\n"},
    {"Resources/images.manifest", "# pictures\nitem/box.png 10 10\nfonts/a.png 64 64\nui/frame.png 8 8\n"},
    {"Resources/sounds.manifest", "sound/click.mp3\n"},
    {"Resources/fonts/a.fnt", "info face=\"A\" size=18\npage id=0 file=\"a.png\"\n"},
    {"Resources/screen/layout.xml",
     "<Sprite name=\"frame\" image=\"ui/frame.png\"/>\n<Label name=\"t\" text=\"2003\"/>\n"},
    {"Resources/main.chai", "// script\n"},
    {"Resources/GuideTable.csv",
     "Id,Type,GuideParam0.param,GuideParam1.param,GuideParam4.param,DialogDes0\n1,1,1,1;101,,1\n1011,1011,18,201,-1,"
     "10110\n"},
    {"Resources/DungeonTable.csv", "Id,Name\n1,Forest\n"},
    {"Resources/StageTable.csv", "Id,Name\n101,01.Gate\n"},
    {"Resources/ItemTable.csv", "Id,Name\n201,Stone\n"},
    {"Resources/InterludeTable.csv", "Id,TriggerType,Condition\n0,5,1\n1,6,10110\n"},
    {"Classes/guide/GuideFun.cpp", "void init() {\n  auto& s = m_StartFun;\n  s[1] = [] {};\n  s[1011] = [] {};\n}\n"},
    {"Resources/preload.list", ""},
    {"Classes/screen/Screen.cpp",
     "constexpr int kCountText = 2001;\n"
     "constexpr int kNameText = 2002;\n"
     "constexpr int kSpeedConfig = 3001;\n"
     "constexpr int kOffsetConfig = 3002;\n"
     "constexpr int kShopCue = 501;\n"
     "constexpr int kBoxExchangeIds[1] = {203};\n"
     "void draw() {\n"
     "  show(formatDictionaryText(kCountText, {count}));\n"
     "  show(formatDictionaryText(kNameText, {pet.name()}));\n"
     "  speed(configInt(kSpeedConfig), configPoint(kOffsetConfig));\n"
     "  gameCues().RefreshCueUI(button, kShopCue, 1, -1, 0.85f);\n"
     "  LabelBMFont::create(\"1\", \"fonts/a.fnt\");\n"
     "  SimpleAudioEngine::sharedEngine()->playEffect(\"sound/click.mp3\");\n"
     "}\n"},
};

// One change to one fixture file, and a line that this change must bring into the report.
struct Planted {
  const char* gap;
  // Must equal a key of kFixture. With another path no file is changed, and the case fails because
  // its line is not in the report.
  const char* file;
  // Only the first occurrence is replaced, so the string has to be long enough to hit the intended
  // cell: "18,201," reaches the object of guide 1011, where "1" alone would hit an earlier cell.
  const char* from;  // replaced by `to`; empty: `to` is appended
  const char* to;
  // Searched for as a part of the report, so it may stop early: the case of the table that does
  // not parse ends after "GameCueTable.csv: " and leaves the reason open.
  const char* expected;  // a line of the check's report
};

const Planted kPlanted[] = {
    {"a cue the code draws has no row", "Classes/screen/Screen.cpp", "",
     "void more() { PushCue(true, 1012, 1, -1, true); }\n",
     "row: screen/Screen.cpp:15: GameCueTable.csv has no row 1012"},
    {"an exchange row the code names is missing", "Classes/screen/Screen.cpp", "{203}", "{203, 204}",
     "row: screen/Screen.cpp: kBoxExchangeIds: ExchangeTable.csv has no row 204"},
    {"a text a layout names has no row", "Resources/screen/layout.xml", "text=\"2003\"", "text=\"2999\"",
     "row: screen/layout.xml:2: DictionaryTable.csv has no row 2999"},
    {"a configuration value the code names is missing", "Classes/screen/Screen.cpp", "= 3001;", "= 3003;",
     "row: screen/Screen.cpp:10: ConfigTable.csv has no row 3003"},
    {"a formatted text without its number", "Resources/DictionaryTable.csv", "Held %d", "Held",
     "format: screen/Screen.cpp:8: text 2001 \"Held\" has conversions \"\" for arguments ?"},
    {"a formatted text of the wrong kind", "Resources/DictionaryTable.csv", "Name %s", "Name %d",
     "format: screen/Screen.cpp:9: text 2002 \"Name %d\" has conversions \"d\" for arguments s"},
    {"a conversion the formatter refuses", "Resources/DictionaryTable.csv", "Held %d", "Held %x",
     "format: screen/Screen.cpp:8: text 2001 \"Held %x\" has conversions \"?\" for arguments ?"},
    {"a text shown as written with a conversion", "Resources/TaskTable.csv", "Clear any stage", "Clear %d stages",
     "format: TaskTable.csv row 1 Describe: \"Clear %d stages\" is shown as written but carries a conversion"},
    {"a whole number that is not one", "Resources/ConfigTable.csv", "speed,,5", "speed,,fast",
     "value: screen/Screen.cpp:10: configuration 3001 \"fast\" is not a whole number"},
    {"a point without its second number", "Resources/ConfigTable.csv", "\"4;6\"", "\"4,6\"",
     "value: screen/Screen.cpp:10: configuration 3002 \"4,6\" is not \"x;y\""},
    {"a font the code names is missing", "Classes/screen/Screen.cpp", "fonts/a.fnt", "fonts/numbers-18.fnt",
     "file: screen/Screen.cpp:12: fonts/numbers-18.fnt is not in the package"},
    {"a font's page picture is not listed", "Resources/fonts/a.fnt", "a.png", "b.png",
     "file: screen/Screen.cpp:12: fonts/b.png (a page of fonts/a.fnt) is not in images.manifest"},
    {"a picture a layout names is not listed", "Resources/screen/layout.xml", "ui/frame.png", "ui/frame2.png",
     "file: screen/layout.xml:1: ui/frame2.png is not in images.manifest"},
    {"a picture a table names is not listed", "Resources/ExchangeTable.csv", "item/box.png", "item/crate.png",
     "file: ExchangeTable.csv row 203 Icon: item/crate.png is not in images.manifest"},
    {"a sound the code plays is not listed", "Resources/sounds.manifest", "sound/click.mp3", "sound/clack.mp3",
     "file: screen/Screen.cpp:13: sound/click.mp3 is not in sounds.manifest"},
    {"a guide the code registers has no row", "Classes/guide/GuideFun.cpp", "  s[1011] = [] {};\n",
     "  s[1011] = [] {};\n  s[1002] = [] {};\n", "row: guide/GuideFun.cpp:5: GuideTable.csv has no row of Type 1002"},
    {"a guide row of a type no guide has", "Resources/GuideTable.csv", "1011,1011,", "1012,1012,",
     "row: GuideTable.csv row 1012 Type: no guide of type 1012 is registered"},
    {"a guide's level that is no number", "Resources/GuideTable.csv", "1,1,1,1;101", "1,1,one,1;101",
     "value: GuideTable.csv row 1 GuideParam0.param: \"one\" is not a whole number"},
    {"a guide's stage without its dungeon", "Resources/GuideTable.csv", "1;101", "101",
     "value: GuideTable.csv row 1 GuideParam1.param: \"101\" is not \"dungeon;stage\""},
    {"a guide's stage no table has", "Resources/GuideTable.csv", "1;101", "1;109",
     "row: GuideTable.csv row 1 GuideParam1.param: StageTable.csv has no row 109"},
    {"a guide's object no table has", "Resources/GuideTable.csv", "18,201,", "18,299,",
     "row: GuideTable.csv row 1011 GuideParam1.param: ItemTable.csv has no row 299"},
    {"a guide's dialog no interlude shows", "Resources/GuideTable.csv", "-1,10110", "-1,10111",
     "row: GuideTable.csv row 1011 DialogDes0: InterludeTable.csv has no row of trigger 6 and condition 10111"},
    {"a new-player guide's dialog under the feature guides' trigger", "Resources/InterludeTable.csv", "0,5,1", "0,6,1",
     "row: GuideTable.csv row 1 DialogDes0: InterludeTable.csv has no row of trigger 5 and condition 1"},
    {"an id twice in a table", "Resources/DictionaryTable.csv", "", "2003,Title again\n",
     "table: DictionaryTable.csv: id 2003 appears twice"},
    {"a text with an unquoted comma", "Resources/DictionaryTable.csv", "Title", "Title, more",
     "table: DictionaryTable.csv row 2003: 3 cells under a header of 2 (an unquoted comma?)"},
    {"a table that does not parse", "Resources/GameCueTable.csv", "501,shop,1", "501,\"shop,1",
     "table: GameCueTable.csv: "},
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its description
// instead of dumping the bytes of the struct.
void PrintTo(const Planted& p, std::ostream* out) { *out << p.gap; }

// Writes the fixture, with or without a planted change, to a directory of its own and checks it
// there. TEST_F and TEST_P share the class; GetParam may be called only in the TEST_P, as the
// plain test has no parameter.
class PlantedGap : public ::testing::TestWithParam<Planted> {
protected:
  // A directory per test, so cases running at the same time in separate processes do not overwrite
  // each other's files. Must be called while a test runs, since the name comes from the current
  // test.
  fs::path root() const {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The name of a parameterised test holds a slash, as in "IsFoundAndSaidWhere/0"; it becomes
    // "IsFoundAndSaidWhere_0", one directory instead of two nested ones.
    for (char& c : name)
      if (c == '/') c = '_';
    return fs::path(GAME_TEST_SCRATCH_DIR) / name;
  }
  // A null `planted` writes the fixture unchanged.
  std::vector<package::Gap> check(const Planted* planted) {
    const fs::path dir = root();
    // Files left by an earlier run would otherwise be read as part of this package.
    fs::remove_all(dir);
    // The pair is taken by value: `text` is edited below, and kFixture must stay whole for the
    // next case.
    for (auto [file, text] : kFixture) {
      if (planted && file == planted->file) {
        if (*planted->from == '\0') {
          text += planted->to;
        } else {
          const size_t at = text.find(planted->from);
          // An expectation and not an ASSERT, which cannot be used in a function that returns a
          // value. It reports a `from` that no longer occurs in the fixture; the test on the next
          // line then keeps replace() from throwing on npos.
          EXPECT_NE(at, std::string::npos) << planted->from;
          if (at != std::string::npos) text.replace(at, std::string(planted->from).size(), planted->to);
        }
      }
      fs::create_directories((dir / file).parent_path());
      // The stream is a temporary, closed at the end of the statement, so the text is on disk
      // before checkPackage reads it. Binary mode keeps the line ends as written.
      std::ofstream(dir / file, std::ios::binary) << text;
    }
    return package::checkPackage(dir / "Resources", dir / "Classes");
  }
};

// The base for the planted cases: they only look for their own line, so this test shows that such
// a line comes from the planted change and not from the fixture.
TEST_F(PlantedGap, TheFixtureItselfHasNoGap) { EXPECT_EQ(joined(check(nullptr), ""), ""); }

// Other lines in the report do not fail the case, since one change may open several gaps: turning
// guide row 1011 into 1012 also leaves the registered type 1011 without its row.
TEST_P(PlantedGap, IsFoundAndSaidWhere) {
  const Planted& p = GetParam();
  const std::string report = joined(check(&p), "");
  EXPECT_NE(report.find(p.expected), std::string::npos) << p.gap << ": expected\n  " << p.expected << "\nin\n"
                                                        << report;
}

INSTANTIATE_TEST_SUITE_P(PackageCheck, PlantedGap, ::testing::ValuesIn(kPlanted));

}  // namespace
