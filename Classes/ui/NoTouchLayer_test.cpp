/*
 * Checks the waiting indicator and the network message inside a running scene with a simulated
 * clock and simulated touches. Touch blocking is observed from outside, by asking whether a touch
 * still reaches the screen, while visibility, rotation and opacity are read from the layers'
 * children after a chosen number of frames.
 */
#include "NoTouchLayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "WidgetTestSupport.h"
#include "menu/MenuItem.h"
#include "node/Layer.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

using engine::Point;

namespace {

class NoTouchLayerTest : public WidgetTest {
protected:
  // Returns the spinner's visibility and also expects the dim layer and the text to agree with it,
  // since the three must appear and vanish together.
  bool indicatorShown(NoTouchLayer_Image* layer) {
    const bool spinner = layer->getSpinner()->isVisible();
    EXPECT_EQ(layer->getDimLayer()->isVisible(), spinner);
    EXPECT_EQ(layer->getText()->isVisible(), spinner);
    return spinner;
  }
};

TEST_F(NoTouchLayerTest, IndicatorSwallowsTouchesAtOnceButStaysHiddenUnderItsDelay) {
  NoTouchLayer_Image* indicator = NoTouchLayer_Image::create();
  ASSERT_NE(indicator, nullptr);
  indicator->retain();  // the core keeps it for the whole process
  scene->addChild(indicator);
  EXPECT_EQ(dispatcher()->priorityOf(indicator), NoTouchLayer_Image::kTouchPriority);
  EXPECT_FALSE(reachesScreen(Point(100, 100)));
  EXPECT_FALSE(indicatorShown(indicator));
  EXPECT_EQ(indicator->getText()->getString(), std::string("Waiting"));

  // Four frames of 0.25 s add up to exactly 1.0, which is not yet past the delay; the next 0.05 s
  // is.
  driver.runFor(1.0f, 0.25f);  // a reply within 1 s: nothing ever shows
  EXPECT_FALSE(indicatorShown(indicator));
  driver.frame(0.05f);
  EXPECT_TRUE(indicatorShown(indicator));

  // Moved to another scene, it starts its delay anew.
  indicator->removeFromParent();
  EXPECT_TRUE(reachesScreen(Point(100, 100)));
  scene->addChild(indicator);
  driver.frame(0.05f);
  EXPECT_FALSE(indicatorShown(indicator));
  EXPECT_FALSE(reachesScreen(Point(100, 100)));
  indicator->removeFromParent();
  indicator->release();
}

TEST_F(NoTouchLayerTest, SpinnerTurnsThirtyDegreesEveryThirdFrameAtSixtyFramesASecond) {
  NoTouchLayer_Image* indicator = NoTouchLayer_Image::create();
  scene->addChild(indicator);
  // The gathered time is 1/60 and 2/60 s after the first two frames, both under 1/24 s, and 3/60 s
  // after the third, which turns the spinner and starts the count again.
  const std::vector<float> expected = {0, 0, 30, 30, 30, 60, 60, 60, 90};
  for (size_t i = 0; i < expected.size(); ++i) {
    driver.frame(1.0f / 60);
    EXPECT_EQ(indicator->getSpinner()->getRotation(), expected[i]) << "frame " << i + 1;
  }
  // A long frame still turns it only once.
  driver.frame(0.5f);
  // Half a second holds twelve spin steps, yet the angle goes only from 90 to 120.
  EXPECT_EQ(indicator->getSpinner()->getRotation(), 120);
}

TEST_F(NoTouchLayerTest, IndicatorTextBlinksAfterTwoSeconds) {
  NoTouchLayer_Image* indicator = NoTouchLayer_Image::create();
  scene->addChild(indicator);
  engine::LabelTTF* text = indicator->getText();
  EXPECT_EQ(text->getOpacity(), 0);
  driver.runFor(2.0f, 0.25f);
  EXPECT_EQ(text->getOpacity(), 0);
  driver.runFor(0.75f, 0.25f);
  EXPECT_EQ(text->getOpacity(), 255);
  // The hold and the fade out end at 2 + 0.75 + 1.5 + 0.75 = 5 s, one full cycle.
  driver.runFor(1.5f + 0.75f, 0.25f);
  EXPECT_EQ(text->getOpacity(), 0);
}

TEST_F(NoTouchLayerTest, NetworkMessageBlocksEverythingButItsOkButton) {
  NoTouchLayer_Dialog* message = NoTouchLayer_Dialog::create();
  ASSERT_NE(message, nullptr);
  // The test's own reference keeps the message alive while it is out of the scene, so it can be
  // checked and added again.
  message->retain();
  std::vector<engine::Object*> senders;
  message->registerCallback([&](engine::Object* sender) {
    senders.push_back(sender);
    message->removeFromParent();  // what the hooks' callback does
  });
  message->setInfoText(77);
  EXPECT_EQ(message->getInfoLabel()->getString(), std::string("From the dictionary"));
  message->setInfoText("Connection lost");
  EXPECT_EQ(message->getInfoLabel()->getString(), std::string("Connection lost"));
  EXPECT_EQ(message->getChildByTag(NoTouchLayer_Dialog::kLabelTag), message->getInfoLabel());

  scene->addChild(message);
  EXPECT_EQ(dispatcher()->priorityOf(message), NoTouchLayer_Dialog::kTouchPriority);
  EXPECT_FALSE(reachesScreen(Point(10, 10)));
  EXPECT_TRUE(senders.empty());

  engine::MenuItem* ok = message->getOkItem();
  // The tap takes a world position, so the middle of the button is converted from the item's own
  // coordinates.
  driver.tap(ok->convertToWorldSpace(Point(ok->getContentSize().width / 2, ok->getContentSize().height / 2)));
  EXPECT_EQ(senders, std::vector<engine::Object*>{ok});
  EXPECT_EQ(message->getParent(), nullptr);
  EXPECT_FALSE(dispatcher()->isRegistered(message));
  EXPECT_TRUE(reachesScreen(Point(10, 10)));

  // Without a callback the button does nothing, and the message stays.
  message->registerCallback(nullptr);
  scene->addChild(message);
  driver.tap(ok->convertToWorldSpace(Point(1, 1)));
  EXPECT_EQ(message->getParent(), scene);
  message->removeFromParent();
  message->release();
}

}  // namespace
