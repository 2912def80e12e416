// The runner's own reports: where a file is wrong and what a failed step
// shows. The scenario files themselves are the "Flows/<name>" tests.
#include "FlowScenario.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Each bad scenario runs on its own under the name "t", and the whole first line of its report
// must match, so a change of wording, counting or name lists in the runner shows up here. The
// short cases run as they stand; the ones that need the login screen first get the steps leading
// there put in.
TEST(ScenarioRunner, NamesTheLineOfAWrongStep) {
  // Holds bare pointers and owns nothing: the strings behind both members must live until the last
  // loop is done. Literals do so by themselves, the composed texts through the vector below.
  struct Case {
    const char* text;
    const char* message;
  };
  // None of these texts has a start step, so they meet empty traces and an empty client cache:
  // "calls are ;" and "pets has no entry 2001 (0 entries)". The server's fixture account is there
  // already, which is why its pet 2001 answers level 10. Line numbers count comments and blank
  // lines too, so the bogus step is reported at 3. A limit of 0.11 s is 6.6 frames of 1/60 s, so
  // the wait gives up after 7.
  const Case cases[] = {
      {"# a comment\n\nbogus step", "t:3: unknown step \"bogus\""},
      {"step many", "t:1: \"many\" is not a whole number"},
      {"until state", "t:1: \"until state\" is missing a word"},
      {"until weather 3", "t:1: unknown condition \"weather\""},
      {"world colour red", "t:1: unknown world setting \"colour\""},
      {"sdk maybe", "t:1: unknown sdk report \"maybe\""},
      {"sdk login sorvi-7", "t:1: \"sdk login sorvi-7\" is missing a word"},
      {"step 1\nworld version 2;2", "t:2: set-up lines go before the first step"},
      {"tap #2/x", "t:1: \"#2/x\" is not a tag path like #2/1"},
      {"tap nothing", "t:1: no control \"nothing\" in a layout on screen"},
      {"expect calls = Directory 4000", "t:1: calls are ; expected exactly Directory 4000"},
      {"until state 3 within 0.11", "t:1: \"state 3 within 0.11\" did not come (7 frames)"},
      {"until calls Directory 4002, Directory 4001 within 0.11",
       "t:1: \"calls Directory 4002, Directory 4001 within 0.11\" did not come (7 frames)"},
      {"fight 1", "t:1: \"fight 1\" is missing a word"},
      {"expect player mood 3", "t:1: unknown player value \"mood\""},
      {"expect player item 10 4", "t:1: \"player item 10 4\" does not hold (it is 0)"},
      {"push weather",
       "t:1: unknown push \"weather\" (kick-off, chat, private, history, FightResult, SendOrderSerial, "
       "OrderCompleted, NotifyKickOff, UpdateValue, AchievmentProgress, IosOrderComplete, SendAlipayOrderNo, "
       "AlipayCompete, LBSSendNearPlayers, SendJanekoOrderSerialInfo)"},
      {"push UpdateValue lots", "t:1: \"lots\" is no value for tag"},
      {"push UpdateValue mood=3", "t:1: __RPC_Game_UpdateValue_ARG_uint32_tag__ has no field \"mood\" (tag)"},
      {"push SendJanekoOrderSerialInfo 7", "t:1: serialInfo is a record: name one of its fields (OrderId, UserGUID)"},
      {"world account nothing.account", "t:1: no fixture file nothing.account"},
      {"world account ../CMakeLists.txt", "t:1: \"../CMakeLists.txt\" is not a file name of the fixture folder"},
      {"world account broken.account",
       "t:1: fixture broken.account:3:6: Message type \"devserver.Account\" has no field named \"moods\"."},
      {"world gold lots", "t:1: \"lots\" is not a whole number"},
      {"world level -2", "t:1: the hero's level is not below 0"},
      {"world date 2026-13-01 10:00", "t:1: \"2026-13-01 10:00\" is not a date like 2026-12-28 09:30"},
      {"world date 2026-02-30 10:00", "t:1: \"2026-02-30\" is no day of the calendar"},
      {"delay Game Nope 3", "t:1: \"Nope\" is no method of Game (a number or a name)"},
      {"delay Game 1002 soon", "t:1: \"soon\" is not a number of seconds"},
      {"until held Game GetServerTime within 0.11",
       "t:1: \"held Game GetServerTime within 0.11\" did not come (7 frames)"},
      {"until held Game Nope", "t:1: \"Nope\" is no method of Game (a number or a name)"},
      {"mute Login Nope", "t:1: \"Nope\" is no method of Login (a number or a name)"},
      {"expect request Game GetExDatas", "t:1: the server received no Game 1041 (GetExDatas)"},
      {"expect request Game 1041 keys", "t:1: \"keys\" is not <field>=<value>"},
      {"expect record pets[2001].level 3", "t:1: pets has no entry 2001 (0 entries)"},
      {"expect record mood 3",
       "t:1: no record \"mood\" (pets, tasks, blacklist, user, petlist, bag, equipment, formation, friends, mail, "
       "achievements, battle)"},
      {"expect server pets[2001].level 99", "t:1: \"server pets[2001].level 99\" does not hold (it is 10)"},
      {"expect no server pets[2001].level 10", "t:1: \"no server pets[2001].level 10\" does not hold (it is 10)"},
      {"expect server pets[2001] 1",
       "t:1: pets[2001] is a record: name one of its fields (Id, Name, AvatarId, "
       "Level, Attributes, Position, Skills, Equip, TypeId, Ranking, Partner, "
       "RingType, Vip, DiamondPurchase, WorldBoss, PresentInfo, CreatureType, "
       "Locked, Birthday, FosterAttr, LastFosterAttr, FosterCount, "
       "PurchasePerPackage)"},
      {"drag go", "t:1: \"drag go\" is missing a word"},
      {"drag nothing 1,1", "t:1: no control \"nothing\" in a layout on screen"},
      {"drag 1,1 2,x", "t:1: \"2,x\" is not a point like 480,320"},
      {"drag 1,1 2,2 0", "t:1: a drag takes at least one frame"},
      {"hold 10,10 x", "t:1: \"x\" is not a number of seconds"},
      {"hold #7 1", "t:1: no node at #7"},
      {"fight dragon", "t:1: unknown fight \"dragon\" (stage, tower, activity, arena, records)"},
      {"fight arena 0", "t:1: the arena lists 0 opponents, no 0"},
      {"fight activity 1", "t:1: \"fight activity 1\" is missing a word"},
      {"world sign-in today", "t:1: \"today\" is not a whole number"},
  };
  // The steps on the way to the enter-game button, for the cases that
  // need the game up.
  const std::string entry =
      "sdk login sorvi-7 session-42\nstart\nuntil control close\ntap close\nuntil node #2 LoginOKLayer\n";
  const Case played[] = {
      // The login is never answered: the waiting indicator takes the
      // second tap.
      {"mute Login 2126\n"
       "ENTRY"
       "tap #2/10/1\nuntil call Login 2126\ntap #2/10/1",
       "t:9: the node at #2/10/1 is under NoTouchLayer_Image, which takes the touch first at (640, 240)"},
      {"ENTRY"
       "tap #2/99",
       "t:6: no node at #2/99"},
      {"ENTRY"
       "hold #2/10/1 x",
       "t:6: \"x\" is not a number of seconds"},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  std::vector<std::string> texts;
  for (const Case& c : played) {
    std::string text = c.text;
    // Every text of this table must contain the word ENTRY: without it find gives npos and replace
    // throws std::out_of_range. It may stand after other set-up lines, as the mute line does,
    // because the entry itself begins with a set-up line.
    text.replace(text.find("ENTRY"), 5, entry);
    texts.push_back(text);
  }
  // The pointers are taken only now that texts is full. Taken while it was still growing, they
  // could dangle, since a reallocation moves the strings and a short string keeps its characters
  // inside the object. For the same reason texts must not change before the loop below ends.
  for (std::size_t i = 0; i < texts.size(); ++i) all.push_back({texts[i].c_str(), played[i].message});
  for (const Case& c : all) {
    const ScenarioResult result = runScenario("t", c.text);
    EXPECT_FALSE(result.passed) << c.text;
    // Only the part before the first line break is compared, as the traces and the scene follow
    // it. A message without a line break is compared whole, because substr takes npos as "to the
    // end".
    EXPECT_EQ(result.message.substr(0, result.message.find('\n')), c.message) << c.text;
  }
}

TEST(ScenarioRunner, AFailedExpectationShowsTheTracesAndTheScene) {
  const ScenarioResult result = runScenario("boot", "start\nexpect calls Directory 9999\n");
  ASSERT_FALSE(result.passed);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: a result of 0 means the message begins with these words. The calls listed after them are
  // left open.
  EXPECT_EQ(result.message.rfind("boot:2: calls are ", 0), 0u) << result.message;
  for (const char* part : {"\nscene states:", "\nscreens:", "\nserver calls:", "\nscreen calls:", "\nrunning scene:\n"})
    EXPECT_NE(result.message.find(part), std::string::npos) << part << " in " << result.message;
}

// A tree too long for the message is cut there and written whole beside
// the test, where the message says.
TEST(ScenarioRunner, ALongSceneTreeGoesWholeIntoAFile) {
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "flow-trees";
  // A tree left by an earlier run that stopped at one of the ASSERT lines, before the clean-up at
  // the end, would otherwise be read as this run's result.
  std::filesystem::remove_all(folder);
  ScenarioHost options;
  // The runner puts the scenario's name straight after this text, so the closing slash is needed;
  // without it the file would be "flow-treeshub.tree" beside the folder.
  options.treeFolder = folder.string() + "/";
  // The steps go on to screen 1010, and the last one then expects screen 1 in order to fail there,
  // with a scene of more than 80 nodes to report.
  const ScenarioResult result = runScenario("hub",
                                            "sdk login sorvi-7 session-42\nstart\nuntil control close\n"
                                            "tap close\nuntil node #2 LoginOKLayer\ntap #2/10/1\n"
                                            "until screen 1010\nexpect screen 1\n",
                                            options);
  ASSERT_FALSE(result.passed);
  const std::string file = options.treeFolder + "hub.tree";
  EXPECT_NE(result.message.find(" lines in all: " + file + ")\n"), std::string::npos) << result.message;
  std::ifstream in(file);
  std::string tree((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 15 is the length of "running scene:" with its line break, so shown is the position of the
  // tree's first character.
  const std::size_t shown = result.message.find("running scene:\n") + 15;
  // The marker "... (" ends the quoted part of the tree; the text between shown and cut is what
  // the message kept.
  const std::size_t cut = result.message.find("... (", shown);
  // This has to stop the test, since cut serves below as the end of a range and npos would make
  // that comparison meaningless.
  ASSERT_NE(cut, std::string::npos);
  EXPECT_GT(std::count(tree.begin(), tree.end(), '\n'), 80);
  // The file must begin with exactly the text the message shows, so the cut only drops the tail
  // and changes nothing before it.
  EXPECT_EQ(tree.substr(0, cut - shown), result.message.substr(shown, cut - shown));
  std::filesystem::remove_all(folder);
}

// A kick-off pushed while no game client is connected reaches nobody: the
// loading scene goes on with its directory connection and shows nothing.
TEST(ScenarioRunner, AKickOffWithoutAGameClientReachesNobody) {
  // The connection check before the push makes sure that the case is the intended one: only the
  // directory connection is open. The two frames after it give a wrongly delivered kick-off time
  // to close that connection or to raise a message box, which the last two steps would notice.
  const ScenarioResult result = runScenario("t",
                                            "start\n"
                                            "until connection Directory\n"
                                            "expect no connection Login&Game\n"
                                            "push kick-off 1\n"
                                            "step 2\n"
                                            "expect connection Directory\n"
                                            "expect no message\n");
  EXPECT_TRUE(result.passed) << result.message;
}

// With "=" the list must be the whole trace, so an empty list after it demands an empty trace, as
// for sdkcalls. Without "=" the items need only occur in order, so the empty list after states
// asks for nothing and holds.
TEST(ScenarioRunner, TraceExpectationsInOrderExactlyAndAbsent) {
  // Before start the traces hold only the screen number -1.
  const ScenarioResult passing = runScenario("t",
                                             "expect screens = -1\n"
                                             "expect screens -1\n"
                                             "expect no calls Directory 4000, Login 2126\n"
                                             "expect no screens 1012\n"
                                             "expect sdkcalls =\n"
                                             "expect no connection Login&Game\n"
                                             "expect idle\n"
                                             "expect states\n");
  EXPECT_TRUE(passing.passed) << passing.message;
  // One listed item found is enough to fail: 1012 is absent but -1 is there. The message names the
  // item found, then the whole trace, hence -1 twice.
  const ScenarioResult absent = runScenario("t", "expect no screens 1012, -1");
  EXPECT_EQ(absent.message.substr(0, absent.message.find('\n')), "t:1: screens hold -1: -1");
}

// A picture the screens load that the package cannot show (here a resource
// update replaced the enter-game button with a file that is no picture)
// fails the scenario although every step held.
TEST(ScenarioRunner, APictureTheGameCouldNotReadFailsTheScenario) {
  const ScenarioResult result = runScenario("t",
                                            "world update iphone/login_layer/enterGameBtn.png not a picture\n"
                                            "start\n"
                                            "until control close\n"
                                            "tap close\n"
                                            "until node #2 LoginOKLayer\n");
  ASSERT_FALSE(result.passed);
  // No line number follows the name here, because no step failed; the check comes after the steps.
  // The file is named without the "iphone/" folder that the update line gives.
  EXPECT_EQ(result.message.substr(0, result.message.find('\n')),
            "t: files missing from the package: login_layer/enterGameBtn.png");
  EXPECT_NE(result.message.find("\nmissing files: [login_layer/enterGameBtn.png]"), std::string::npos)
      << result.message;
}

// A screen that finds no row for what it asks (here a resource update left
// the cue table without rows) fails the scenario although every step held,
// unless the scenario says it plays that gap.
TEST(ScenarioRunner, ALineOfMissingDataFailsTheScenarioUnlessExpected) {
  // The update line carries only the table's heading, so the table loads but has no rows. It goes
  // first because set-up lines must come before start, which is among the login steps. The first
  // literal is made a std::string because a literal and a char pointer cannot be added. The 30
  // frames give the hub half a second of game time.
  const std::string road = std::string("world update iphone/GameCueTable.csv Id,describe,cueType\n") +
                           kScenarioLoginSteps +
                           "until node #2 GameMainLayer\n"
                           "step 30\n";
  const ScenarioResult lacking = runScenario("t", road);
  ASSERT_FALSE(lacking.passed);
  // The number of the cue type is left open: one check takes the text before it, the other the
  // text after it.
  const std::string first = lacking.message.substr(0, lacking.message.find('\n'));
  EXPECT_EQ(first.rfind("t: data missing from the package: cue type ", 0), 0u) << first;
  EXPECT_NE(first.find(" has no row in GameCueTable"), std::string::npos) << first;

  // The same road again, so the missing line alone makes the difference. It is a set-up line and
  // therefore stands in front; its text need only be part of the log line, so it covers each cue
  // type.
  const ScenarioResult expected = runScenario("t", "missing has no row in GameCueTable\n" + road);
  EXPECT_TRUE(expected.passed) << expected.message;
}

// A picture step paints the screen; a failed step leaves the screen as it
// failed beside its message.
TEST(ScenarioRunner, PicturesOfAStepAndOfAFailure) {
  // The process id keeps test processes running at the same time from writing into, or removing,
  // each other's folder.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("flow-pictures-" + std::to_string(::getpid()));
  ScenarioHost host;
  host.pictureDir = dir.string();
  // The name ends in ".flow" on purpose: the failure picture drops the ending and is called
  // "pic-failed.png". The wrong screen number in the last step brings about the failure, after the
  // picture step has passed.
  const ScenarioResult result =
      runScenario("pic.flow", "start\nuntil control close\npicture announcement\nexpect screen 4\n", host);
  ASSERT_FALSE(result.passed);
  EXPECT_EQ(result.picture, (dir / "pic-failed.png").string());
  EXPECT_NE(result.message.find("\npicture of the screen: " + result.picture), std::string::npos) << result.message;
  for (const char* name : {"announcement.png", "pic-failed.png"}) {
    cairo_surface_t* picture = cairo_image_surface_create_from_png((dir / name).c_str());
    // cairo gives back a surface in an error state, not null, when the file is absent or is no
    // PNG, so the status tells whether the picture was really written. Such a surface may be
    // destroyed like any other.
    EXPECT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS) << name;
    EXPECT_EQ(cairo_image_surface_get_width(picture), 1280) << name;
    cairo_surface_destroy(picture);
  }
  // A name with a slash or dots is refused, so a picture step cannot write outside the picture
  // folder. The name is reported even though the game was never started.
  const ScenarioResult wrong = runScenario("t", "picture ../up", host);
  EXPECT_EQ(wrong.message.substr(0, wrong.message.find('\n')),
            "t:1: picture takes one name of letters, digits, - and _");
  std::error_code ec;
  // The overload with an error code does not throw, so a folder that cannot be removed does not
  // fail the test.
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
