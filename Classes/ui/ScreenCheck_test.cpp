// The screen check: the faults it finds on a small panel made to hold one of
// each (and the exceptions a layout marks), the texts it reads as negative
// counts, and every shipped layout built alone, centred on the window:
// none of its visible controls off the screen or outside its frame, no two
// of its buttons on top of each other. Whether the labels a screen fills are
// filled is the screens' own check (proj.linux/ScreenGeometry_test.cpp).
#include "ScreenCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ConfigurableNode.h"
#include "LayoutDocuments.h"
#include "WidgetTestSupport.h"
#include "testkit/LogCapture.h"

namespace {

class ScreenCheckTest : public WidgetTest {
protected:
  // The layout centred on the window, as the panels place theirs; a file
  // without its own size gets a dialog's.
  ConfigurableNode* show(const std::string& file) {
    ConfigurableNode* layout = ConfigurableNode::create(engine::Size(640, 400), file);
    layout->ignoreAnchorPointForPosition(false);
    layout->setAnchorPoint(engine::Point(0.5f, 0.5f));
    layout->setPosition(engine::Point(window().width / 2, window().height / 2));
    scene->addChild(layout);
    return layout;
  }
  engine::Size window() const { return driver.director()->getWinSize(); }
};

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

TEST_F(ScreenCheckTest, APanelsFaultsAreFoundAndItsMarkedExceptionsPass) {
  engine::FileUtils::sharedFileUtils()->addSearchPath(UI_TEST_LAYOUTS_DIR);
  ConfigurableNode* panel = show("check_panel.xml");
  const std::vector<std::string> faults = checkLayout(panel, window());
  ASSERT_EQ(faults.size(), 3u) << joined(faults);
  EXPECT_EQ(faults[0], "check_panel.xml: unfilled is empty");
  EXPECT_EQ(faults[1].rfind("check_panel.xml: above ", 0), 0u) << faults[1];
  EXPECT_NE(faults[1].find("lies outside the frame frame"), std::string::npos) << faults[1];
  EXPECT_EQ(faults[2], "check_panel.xml: buttons left and right overlap");

  // Moved half off the window, the frame itself is off the screen.
  panel->setPosition(engine::Point(0, window().height / 2));
  EXPECT_NE(joined(checkLayout(panel, window())).find("check_panel.xml: frame (-"), std::string::npos);
  // Hidden, the panel is not looked at.
  panel->setVisible(false);
  EXPECT_TRUE(checkScreen(scene, window()).empty());
}

TEST(ScreenCheckCounts, ANegativeCountIsAMinusBeforeADigitThatFollowsNoWordOrNumber) {
  const struct {
    const char* text;
    bool negative;
  } cases[] = {
      {"-2", true},     {"-1/60", true}, {"Lv.-1", true}, {"x -3", true}, {"0", false},
      {"60/80", false}, {"3-1", false},  {"ab-2", false}, {"-", false},   {"", false},
      {"- 2", false},   {"1500", false}, {"(-12)", true},
  };
  for (const auto& c : cases) EXPECT_EQ(showsNegativeCount(c.text), c.negative) << c.text;
}

TEST(ScreenCheckBoxes, EdgesThatTouchNeitherOverlapNorLeaveTheirFrame) {
  const engine::Rect frame(0, 0, 100, 50);
  EXPECT_TRUE(boxWithin(engine::Rect(0, 0, 100, 50), frame));
  EXPECT_TRUE(boxWithin(engine::Rect(-0.4f, 0, 100.4f, 50), frame));
  EXPECT_FALSE(boxWithin(engine::Rect(-2, 0, 10, 10), frame));
  EXPECT_FALSE(boxWithin(engine::Rect(95, 45, 10, 10), frame));
  EXPECT_FALSE(boxesOverlap(engine::Rect(0, 0, 10, 10), engine::Rect(10, 0, 10, 10)));
  EXPECT_TRUE(boxesOverlap(engine::Rect(0, 0, 10, 10), engine::Rect(8, 2, 10, 10)));
  EXPECT_FALSE(boxesOverlap(engine::Rect(0, 0, 10, 10), engine::Rect(0, 20, 10, 10)));
}

// Every layout file of the package, built alone at the window's size and
// centred: its geometry as the file gives it, before a screen moves anything.
TEST_F(ScreenCheckTest, EveryShippedLayoutKeepsItsControlsInItsFrame) {
  std::vector<std::string> files;
  const std::filesystem::path root(GAME_RESOURCES_DIR);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".xml") continue;
    files.push_back(std::filesystem::relative(entry.path(), root).generic_string());
  }
  ASSERT_FALSE(files.empty());
  std::vector<std::string> log;
  engine::LogCapture capture(log);
  size_t framed = 0;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    ConfigurableNode* layout = show(file);
    std::vector<std::string> faults;
    for (const std::string& f : checkLayout(layout, window()))
      if (f.find(" is empty") == std::string::npos) faults.push_back(f);
    EXPECT_TRUE(faults.empty()) << joined(faults);
    if (std::string(getXmlDoc(file).select_node("//*[@frame='true']").node().name()) != "") ++framed;
    layout->removeFromParent();
  }
  // The dialogs and panels among them declare their frames.
  EXPECT_GE(framed, 4u);
}

}  // namespace
