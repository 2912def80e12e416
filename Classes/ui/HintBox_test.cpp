/*
 * Exercises the hint box through its static calls on a real running scene, with time advanced by
 * the test driver. The tests read results back from the current box and its picture: the returned
 * display time, opacity, draw log entries and whether a box is still there. Run times are chosen
 * to fall between the steps of the animation, so a change to any step's length can move a check to
 * the wrong side.
 */
#include "HintBox.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "CoreHooks.h"
#include "Layout.h"
#include "WidgetTestSupport.h"
#include "render/DrawLog.h"
#include "render/RenderTexture.h"
#include "sprite/Scale9Sprite.h"
#include "text/Label.h"

using engine::Point;
using engine::Size;

namespace {

// Adds the lack-of-resource probe's reset and a shortcut to the picture to the common widget
// fixture.
class HintBoxTest : public WidgetTest {
protected:
  // Clears the probe that one test installs, so that it does not suppress hints in tests that
  // follow.
  ~HintBoxTest() override { setLackResourceProbe(nullptr); }
  // Needs a box that is up and drawn; it checks neither.
  engine::Sprite* picture() { return HintBox::current()->getRenderTexture()->getSprite(); }
};

// The cases sit on both sides of the eight-character floor. The accented text is 20 bytes long, so
// counting bytes would give 3.5 s instead of 2.5 s.
TEST_F(HintBoxTest, DisplayTimeGrowsWithTheTextBeyondEightCharacters) {
  struct Case {
    std::string text;
    float seconds;
  };
  const std::vector<Case> cases = {
      {"abc", 2.3f},
      {"abcdefgh", 2.3f},
      {"abcdefghi", 2.4f},
      {std::string(20, 'x'), 3.5f},
      // Characters, not bytes: ten two-byte characters.
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FLOAT_EQ(HintBox::durationFor(c.text), c.seconds);
    EXPECT_FLOAT_EQ(HintBox::show(c.text, false, false), c.seconds - 0.03f);
  }
  // A duration above 0 is taken as given, whatever the text's length: 4.0 - 0.03 = 3.97.
  EXPECT_FLOAT_EQ(HintBox::show("given", Point(10, 10), 4.0f, 0, kAnchorCenter, false, false), 3.97f);
}

TEST_F(HintBoxTest, OneBoxOverEverythingOnTheRunningScene) {
  HintBox::show("first", Point(100, 200), 1, false, false);
  HintBox* box = HintBox::current();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getParent(), scene);
  EXPECT_EQ(box->getZOrder(), INT_MAX);
  EXPECT_EQ(box->getPosition(), Point(100, 200));
  EXPECT_EQ(box->getType(), 1);
  HintBox::show("second", false, false);
  // The same pointer shows that the second text reused the box; type and position must follow the
  // second call's defaults.
  EXPECT_EQ(HintBox::current(), box);
  EXPECT_EQ(box->getHint(), "second");
  EXPECT_EQ(box->getType(), 0);
  EXPECT_EQ(box->getPosition(), Point(480, 320));
  EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(HintBoxTest, TheBoxLeavesAfterItsTimeAndItsClosingAnimation) {
  // 2.3 s: 0.16 s of entrance, 1.8 s standing, then 0.3 s of closing.
  HintBox::show("bye", false, false);
  // At 1.9 s the box still stands, as closing starts at 0.16 + 1.8 = 1.96 s. The next run stops at
  // 2.1 s, in mid-fade, and the last at 2.3 s, after the end at 2.26 s.
  driver.runFor(1.9f, 0.05f);
  ASSERT_NE(HintBox::current(), nullptr);
  EXPECT_EQ(picture()->getOpacity(), 255);
  driver.runFor(0.2f, 0.05f);
  ASSERT_NE(HintBox::current(), nullptr);
  EXPECT_LT(picture()->getOpacity(), 255);
  driver.runFor(0.2f, 0.05f);
  EXPECT_EQ(HintBox::current(), nullptr);
}

// Types 2 and 7 have no colour of their own and leave the label white. The last case also covers
// the margins used when the text has a line break.
TEST_F(HintBoxTest, ColourAndBoxSizeFollowTheTypeAndTheLineBreaks) {
  struct Case {
    std::string text;
    int type;
    engine::Color3B colour;
    Size margin;
  };
  const std::vector<Case> cases = {
      {"red text", 0, {255, 65, 54}, {50, 12}},
      {"green text", 1, {46, 204, 64}, {50, 12}},
      {"white text", 2, {255, 255, 255}, {50, 12}},
      {"white\ntoo", 7, {255, 255, 255}, {36, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Earlier cases drew labels as well, so the log is emptied to leave this case's drawing.
    engine::DrawLog::shared()->clear();
    HintBox::show(c.text, c.type, false, false);
    engine::RenderTexture* texture = HintBox::current()->getRenderTexture();
    // Label and background are not children of the box, so the entries logged for its texture are
    // the way to reach them.
    std::vector<const engine::DrawEntry*> drawn = engine::DrawLog::shared()->entriesForTarget(texture->targetId());
    const engine::LabelTTF* label = nullptr;
    const engine::Scale9Sprite* background = nullptr;
    for (const engine::DrawEntry* e : drawn) {
      if (!label) label = dynamic_cast<const engine::LabelTTF*>(e->node);
      if (!background) background = dynamic_cast<const engine::Scale9Sprite*>(e->node);
    }
    ASSERT_NE(label, nullptr);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(label->getColor(), c.colour);
    EXPECT_EQ(background->getContentSize(), label->getContentSize() + c.margin);
    EXPECT_EQ(texture->getContentSize(), background->getContentSize());
    EXPECT_EQ(HintBox::current()->getContentSize(), texture->getContentSize());
    // No time has passed since show, so the picture still has its starting scale.
    EXPECT_FLOAT_EQ(picture()->getScale(), 0.8f);
  }
}

TEST_F(HintBoxTest, NothingShowsForAnEmptyTextOrUnderALackOfResourceLayerUnlessForced) {
  // Force overrides the resource layer but not the empty text.
  EXPECT_EQ(HintBox::show("", false, true), 0);
  EXPECT_EQ(HintBox::current(), nullptr);
  setLackResourceProbe([] { return true; });
  EXPECT_EQ(HintBox::show("hidden", false, false), 0);
  EXPECT_EQ(HintBox::current(), nullptr);
  EXPECT_GT(HintBox::show("forced", false, true), 0);
  EXPECT_NE(HintBox::current(), nullptr);
}

TEST_F(HintBoxTest, ShowingTheSameTextAgainRestartsItUnlessHeld) {
  HintBox::show("again", false, false);
  // 2.0 s is past the start of closing at 1.96 s, so the second show has to interrupt a fade as
  // well as restart the time.
  driver.runFor(2.0f, 0.05f);
  EXPECT_FLOAT_EQ(HintBox::show("again", false, false), 2.27f);
  driver.runFor(2.0f, 0.05f);
  ASSERT_NE(HintBox::current(), nullptr);  // restarted: still up 4 s after the first show

  HintBox::show("held", true, false);
  engine::RenderTexture* texture = HintBox::current()->getRenderTexture();
  EXPECT_EQ(HintBox::show("held", true, false), 0);
  // An unchanged texture pointer shows that the repeated held call did not redraw.
  EXPECT_EQ(HintBox::current()->getRenderTexture(), texture);
}

TEST_F(HintBoxTest, AHeldHintStaysUntilClosedAndWaitsOutItsHoldTime) {
  HintBox::show("holding", true, false);  // 2.3 s: 1.8 s of hold after the entrance
  HintBox* box = HintBox::current();
  EXPECT_FLOAT_EQ(box->getRemaining(), 1.8f);
  driver.runFor(10.0f, 0.25f);
  ASSERT_EQ(HintBox::current(), box);  // not going by itself
  // The countdown stops at exactly 0 instead of running on to -8.2.
  EXPECT_EQ(box->getRemaining(), 0);

  // Closed early, the closing waits for what remains of the hold.
  HintBox::destroySelf();
  // The earlier box had to be removed first, since showing its text again with hold would have
  // left it alone and returned 0.
  HintBox::show("holding", true, false);
  driver.runFor(1.0f, 0.25f);
  HintBox::closeHolding();
  EXPECT_TRUE(HintBox::current()->isClosing());
  HintBox::closeHolding();  // a second close changes nothing
  // Closing was asked for with 0.8 s of hold left, so 0.75 s later the picture is still opaque.
  // The following 0.5 s covers the last 0.05 s and the 0.3 s of closing.
  driver.runFor(0.75f, 0.25f);
  ASSERT_NE(HintBox::current(), nullptr);
  EXPECT_EQ(picture()->getOpacity(), 255);
  driver.runFor(0.5f, 0.25f);
  EXPECT_EQ(HintBox::current(), nullptr);
  HintBox::closeHolding();  // none left
}

TEST_F(HintBoxTest, ABoxRemovedWhileItsClosingIsPendingIsNotCalledAgain) {
  HintBox::show("going", false, false);
  HintBox::destroySelf();
  EXPECT_EQ(HintBox::current(), nullptr);
  // 3 s outlasts the 2.26 s of the sequence, so a closing action that survived the removal would
  // have fired by now.
  driver.runFor(3.0f, 0.25f);  // the closing call would reach a dead box
  HintBox::show("new scene", false, false);
  engine::Scene* next = engine::Scene::create();
  // Here the box goes with its scene rather than by destroySelf, and the new scene must stay
  // empty.
  driver.director()->replaceScene(next);
  driver.runFor(3.0f, 0.25f);
  EXPECT_EQ(next->getChildrenCount(), 0u);
}

}  // namespace
