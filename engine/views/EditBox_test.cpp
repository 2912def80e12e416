/*
 * Drives an edit box through typeText() and through simulated taps, and checks the shown text and
 * the order of delegate calls. A recorder turns each callback into a string, so that sequence and
 * content are compared together. The tap test needs the box in a scene; the typing test works on a
 * box without a parent.
 */
#include "views/EditBox.h"

#include <gtest/gtest.h>

#include "director/Director.h"
#include "node/Scene.h"
#include "render/ShaderCache.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Texture2D.h"
#include "testkit/AssetDriverTest.h"
#include "testing/TestDriver.h"
#include "text/Label.h"

namespace engine {
namespace {

struct Recorder : EditBoxDelegate {
  std::vector<std::string> calls;
  void editBoxEditingDidBegin(EditBox*) override { calls.push_back("begin"); }
  void editBoxEditingDidEnd(EditBox*) override { calls.push_back("end"); }
  void editBoxTextChanged(EditBox*, const std::string& t) override { calls.push_back("changed " + t); }
  void editBoxReturn(EditBox*) override { calls.push_back("return"); }
};

class EditBoxTest : public AssetDriverTest {
protected:
  EditBoxTest() { scene = runEmptyScene(); }
  // Runs before the base fixture's destructor, so the caches are emptied while what that fixture
  // holds still exists.
  ~EditBoxTest() override {
    TextureCache::purgeSharedTextureCache();
    ShaderCache::purgeSharedShaderCache();
  }
  Scene* scene = nullptr;
};

TEST_F(EditBoxTest, TypedTextIsCutMaskedAndReportedInOrder) {
  EditBox* box = EditBox::create(Size(200, 40), Scale9Sprite::create("images/button.png"),
                                 Scale9Sprite::create("images/button.png"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(EditBox::create(Size(200, 40), nullptr), nullptr);
  Recorder rec;
  box->setDelegate(&rec);
  box->setPlaceHolder("name");
  box->setMaxLength(4);
  box->setReturnType(kKeyboardReturnTypeDone);
  box->setInputMode(kEditBoxInputModeSingleLine);
  EXPECT_EQ(box->getContentSize(), Size(200, 40));
  EXPECT_EQ(box->getDisplayedText(), "name");

  // With a limit of 4 the box keeps a, b, the three-byte character and c, six bytes in all.
  ASSERT_TRUE(
      box->typeText("ab\xe4\xbd\xa0"
                    "cdef"));  // five characters over the limit
  EXPECT_STREQ(box->getText(),
               "ab\xe4\xbd\xa0"
               "c");
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"begin",
                                                 "changed ab\xe4\xbd\xa0"
                                                 "c",
                                                 "end", "return"}));
  EXPECT_FALSE(box->isEditing());
  EXPECT_EQ(box->getDisplayedText(),
            "ab\xe4\xbd\xa0"
            "c");

  box->setInputFlag(kEditBoxInputFlagPassword);
  // Only the display is masked; getText() still returns the typed text as cut.
  EXPECT_EQ(box->getDisplayedText(), "****");
  EXPECT_STREQ(box->getText(),
               "ab\xe4\xbd\xa0"
               "c");
  EXPECT_TRUE(box->getTextLabel()->isVisible());
  EXPECT_FALSE(box->getPlaceholderLabel()->isVisible());

  box->setEnabled(false);
  rec.calls.clear();
  // A disabled box refuses before the text or the delegate is touched.
  EXPECT_FALSE(box->typeText("zz"));
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_STREQ(box->getText(),
               "ab\xe4\xbd\xa0"
               "c");
}

TEST_F(EditBoxTest, TapOpensTheKeyboard) {
  EditBox* box = EditBox::create(Size(200, 40), Scale9Sprite::create("images/button.png"));
  ASSERT_NE(box, nullptr);
  Recorder rec;
  box->setDelegate(&rec);
  box->setAnchorPoint(Point(0, 0));
  // With the anchor at (0, 0) the box covers x 10 to 210 and y 10 to 50, so (300, 20) misses and
  // (50, 20) hits.
  box->setPosition(Point(10, 10));
  scene->addChild(box);
  driver.tap(Point(300, 20));  // beside the box
  EXPECT_FALSE(box->isEditing());
  driver.tap(Point(50, 20));
  EXPECT_TRUE(box->isEditing());
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"begin"}));
  // The tap already opened the keyboard, so no second "begin" is recorded.
  box->typeText("hi");
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"begin", "changed hi", "end", "return"}));
}

}  // namespace
}  // namespace engine
