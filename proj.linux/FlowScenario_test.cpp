// The scenario files of scenarios/, one test each, and the runner's own
// reports: where a file is wrong and what a failed step shows.
#include "FlowScenario.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> scenarioFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(GAME_FLOW_SCENARIO_DIR, ec))
        if (entry.path().extension() == ".flow") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string testName(const testing::TestParamInfo<std::string>& info) {
    std::string name = std::filesystem::path(info.param).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class ScenarioFile : public testing::TestWithParam<std::string> {};

TEST_P(ScenarioFile, Passes) {
    const ScenarioResult result = runScenarioFile(GetParam());
    EXPECT_TRUE(result.passed) << result.message;
}

INSTANTIATE_TEST_SUITE_P(Flows, ScenarioFile, testing::ValuesIn(scenarioFiles()), testName);

TEST(ScenarioRunner, NamesTheLineOfAWrongStep) {
    struct Case {
        const char* text;
        const char* message;
    };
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
        {"push weather", "t:1: unknown push \"weather\""},
        {"world sign-in today", "t:1: \"today\" is not a whole number"},
    };
    for (const Case& c : cases) {
        const ScenarioResult result = runScenario("t", c.text);
        EXPECT_FALSE(result.passed) << c.text;
        EXPECT_EQ(result.message.substr(0, result.message.find('\n')), c.message) << c.text;
    }
}

TEST(ScenarioRunner, AFailedExpectationShowsTheTracesAndTheScene) {
    const ScenarioResult result = runScenario("boot", "start\nexpect calls Directory 9999\n");
    ASSERT_FALSE(result.passed);
    EXPECT_EQ(result.message.rfind("boot:2: calls are ", 0), 0u) << result.message;
    for (const char* part : {"\nscene states:", "\nscreens:", "\nserver calls:", "\nscreen calls:", "\nrunning scene:\n"})
        EXPECT_NE(result.message.find(part), std::string::npos) << part << " in " << result.message;
}

// A kick-off pushed while no game client is connected reaches nobody: the
// loading scene goes on with its directory connection and shows nothing.
TEST(ScenarioRunner, AKickOffWithoutAGameClientReachesNobody) {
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
    EXPECT_EQ(result.message.substr(0, result.message.find('\n')),
              "t: files missing from the package: login_layer/enterGameBtn.png");
    EXPECT_NE(result.message.find("\nmissing files: [login_layer/enterGameBtn.png]"), std::string::npos)
        << result.message;
}

// A picture step paints the screen; a failed step leaves the screen as it
// failed beside its message.
TEST(ScenarioRunner, PicturesOfAStepAndOfAFailure) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("flow-pictures-" + std::to_string(::getpid()));
    ScenarioHost host;
    host.pictureDir = dir.string();
    const ScenarioResult result =
        runScenario("pic.flow", "start\nuntil control close\npicture announcement\nexpect screen 4\n", host);
    ASSERT_FALSE(result.passed);
    EXPECT_EQ(result.picture, (dir / "pic-failed.png").string());
    EXPECT_NE(result.message.find("\npicture of the screen: " + result.picture), std::string::npos) << result.message;
    for (const char* name : {"announcement.png", "pic-failed.png"}) {
        cairo_surface_t* picture = cairo_image_surface_create_from_png((dir / name).c_str());
        EXPECT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS) << name;
        EXPECT_EQ(cairo_image_surface_get_width(picture), 1280) << name;
        cairo_surface_destroy(picture);
    }
    const ScenarioResult wrong = runScenario("t", "picture ../up", host);
    EXPECT_EQ(wrong.message.substr(0, wrong.message.find('\n')),
              "t:1: picture takes one name of letters, digits, - and _");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
