/*
 * Opens dialogs in a test scene, lets simulated time and taps run through them, and checks which
 * handlers of the opening object ran and whether the screen below can be touched again. The
 * fixture owns a log of handler names; its caller node writes to that log and is the target of
 * most dialogs opened here. A test normally opens a dialog, runs time past the entrance animation,
 * finds a button by its image and taps it. Taps made before the panel shows do nothing, so that
 * wait matters. Tests that look at a dialog or blocker after it has closed retain it first and
 * release it afterwards.
 */
#include "Dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BlockingLayer.h"
#include "ConfigurableNode.h"
#include "CoreHooks.h"
#include "LayoutSweepTestSupport.h"
#include "LinearLayout.h"
#include "WidgetTestSupport.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/ScrollView.h"

using engine::MenuItem;
using engine::Node;
using engine::Point;
using engine::Size;

namespace {

// The screen that opens dialogs: records which of its handlers ran.
class Caller : public engine::Node {
public:
  // The node is autoreleased, so it lives on only if a scene or a dialog takes hold of it. The
  // optional counter lets a test see the moment it dies.
  static Caller* create(std::vector<std::string>* calls, int* destroyed = nullptr) {
    Caller* c = new Caller;
    c->m_calls = calls;
    c->m_destroyed = destroyed;
    c->autorelease();
    return c;
  }
  // Adds one to the test's counter, which therefore has to outlive this node.
  ~Caller() override {
    if (m_destroyed) ++*m_destroyed;
  }
  // The dialog passes the target itself to its callbacks, not the button that was tapped; these
  // three handlers log their name only if that holds.
  void confirm(engine::Object* o) { record("confirm", o); }
  void close(engine::Object* o) { record("close", o); }
  void checked(engine::Object* o) { record("checked", o); }
  // A button's own handler: the engine passes the button.
  void tapped(engine::Object*) { m_calls->push_back("tapped"); }

private:
  // Any argument other than this node logs "wrong argument", so a bad sender shows up as a
  // mismatch in the same list that checks which handlers ran and in what order.
  void record(const char* what, engine::Object* o) { m_calls->push_back(o == this ? what : "wrong argument"); }
  std::vector<std::string>* m_calls = nullptr;
  int* m_destroyed = nullptr;
};

// Holds the handler log and a caller node placed in the scene, and supplies the steps the tests
// share: open a dialog, find a button, tap it.
class DialogTest : public WidgetTest {
protected:
  DialogTest() {
    caller = Caller::create(&calls);
    scene->addChild(caller);
  }
  // Clears the hooks one test installs. The URL opener set there captures a local vector by
  // reference, so leaving it in place would let a later call write to a dead object.
  ~DialogTest() override {
    setNewVersionLinkSource(nullptr);
    setUrlOpener(nullptr);
    setConfigDataLookup(nullptr);
  }

  // Returns a dialog whose entrance has finished, so its buttons can be tapped at once. The scene
  // holds it and the returned pointer does not, so retain it before an action that closes it. The
  // default zero size gives 400 x 240.
  Dialog* Open(int type, const char* text = "A message", int priority = Dialog::kDefaultPriority,
               Size size = Size(0, 0)) {
    Dialog* d = Dialog::createWithParams(type, text, caller, menu_selector(Caller::confirm), size,
                                         menu_selector(Caller::close), priority);
    scene->addChild(d);
    driver.runFor(0.2f);  // the entrance
    return d;
  }
  // The menu items of the dialog's panel, by what they show.
  static std::vector<MenuItem*> Items(Node* root) {
    // Walks the tree depth first and leaves out the root itself. It also descends into items, so
    // one nested inside another is found after its parent.
    std::vector<MenuItem*> items;
    for (Node* child : root->getChildren()) {
      if (auto* item = dynamic_cast<MenuItem*>(child)) items.push_back(item);
      for (MenuItem* inner : Items(child)) items.push_back(inner);
    }
    return items;
  }
  // Gives the first item whose normal image is the file, or null. Items that are not image items
  // are skipped by the cast.
  static MenuItem* ItemShowing(Node* root, const std::string& file) {
    for (MenuItem* item : Items(root))
      if (auto* image = dynamic_cast<engine::MenuItemImage*>(item); image && image->getNormalFile() == file)
        return item;
    return nullptr;
  }
  // Taps the centre of the item, converted to world space: a 100 x 40 item is hit at its local
  // point (50, 20). A null item fails the test, but the assertion leaves only this helper and the
  // calling test runs on.
  void TapItem(MenuItem* item) {
    ASSERT_NE(item, nullptr);
    const Size s = item->getContentSize();
    driver.tap(item->convertToWorldSpace(Point(s.width / 2, s.height / 2)));
  }

  // The caller keeps a pointer to this vector, so tests that open several dialogs clear it between
  // them.
  std::vector<std::string> calls;
  Caller* caller = nullptr;
};

// Image files by which the tests recognise the buttons. Close and cancel both lead to the close
// callback.
const char* const kClose = "login_layer/closeBtn2.png";
const char* const kConfirm = "social_layer/confirmBtn.png";
const char* const kCancel = "social_layer/cancelBtn.png";

// Takes seven types times three buttons, with a fresh dialog for each pair because a tap on a
// button closes it. A button the type lacks must not be found.
TEST_F(DialogTest, EveryTypeHasItsButtonsAndEachRunsItsCallbackThenCloses) {
  struct Case {
    int type;
    // The last flag is separate from hasConfirm: types 4 and 5 show a confirm button but leave
    // m_pConfirmBtn null.
    bool hasClose, hasConfirm, hasCancel, confirmKept;
  };
  const std::vector<Case> cases = {
      {Dialog::DT_CHOICE, true, true, true, true},    {Dialog::DT_QUESTION, true, true, true, true},
      {Dialog::DT_NOTICE, false, true, false, true},  {Dialog::DT_INSTRUCTION, true, false, false, false},
      {Dialog::DT_CONFIRM, true, true, false, false}, {Dialog::DT_CONFIRM_CHECK, true, true, false, false},
      {Dialog::DT_INFO, true, false, false, false},
  };
  for (const Case& c : cases) {
    for (const char* button : {kClose, kConfirm, kCancel}) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << button);
      // Comparing pointers is enough here, since the loop runs over these same constants.
      const bool present = button == kClose ? c.hasClose : button == kConfirm ? c.hasConfirm : c.hasCancel;
      calls.clear();
      Dialog* d = Open(c.type);
      EXPECT_EQ(d->getContentSize(), Size(400, 240));
      EXPECT_EQ(d->getZOrder(), Dialog::kZOrder);
      EXPECT_EQ(d->getPosition(), Point(480, 320));
      EXPECT_EQ(d->m_pConfirmBtn != nullptr, c.confirmKept);
      ASSERT_NE(d->getPanel(), nullptr);
      EXPECT_TRUE(d->getPanel()->isVisible());
      EXPECT_FALSE(d->getSnapshot()->isVisible());
      BlockingLayer* blocker = d->getBlockingLayer();
      ASSERT_NE(blocker, nullptr);
      // One above the menu's priority: -1000 gives -999, so the dialog's own menu is served before
      // the blocker takes the touch.
      EXPECT_EQ(dispatcher()->priorityOf(blocker), Dialog::kDefaultPriority + 1);
      EXPECT_FALSE(reachesScreen(Point(5, 5)));

      MenuItem* item = ItemShowing(d->getPanel(), button);
      EXPECT_EQ(item != nullptr, present);
      if (!present) {
        // Nothing is tapped in this round, so the dialog has to be removed by hand or its blocker
        // would still cover the screen in the next one.
        d->removeFromParent();
        continue;
      }
      // The tap takes both out of the tree, which may drop their last reference; these retains
      // keep the pointers valid for the checks that follow.
      d->retain();
      blocker->retain();
      TapItem(item);
      EXPECT_EQ(calls, std::vector<std::string>{button == kConfirm ? "confirm" : "close"});
      EXPECT_EQ(d->getParent(), nullptr);
      EXPECT_EQ(d->getBlockingLayer(), nullptr);
      EXPECT_EQ(blocker->getParent(), nullptr);
      EXPECT_TRUE(reachesScreen(Point(5, 5)));
      blocker->release();
      d->release();
    }
  }
}

// The dialogs' layout files are package data: with any one of their
// controls missing a dialog keeps a button the player can tap, or, offering
// none, closes itself in the next frame as its close button would; either
// way the screen below is free again.
TEST_F(DialogTest, ADialogFileLackingAControlNeverHoldsTheScreen) {
  const struct {
    const char* file;
    int type;
  } dialogs[] = {
      {"cellBg22.xml", Dialog::DT_INSTRUCTION},
      {"cellBg24.xml", Dialog::DT_CONFIRM},
      {"cellBg28.xml", Dialog::DT_INFO},
  };
  for (const auto& f : dialogs) {
    // Counts, per file, the runs in which the dialog gave up by itself, so the sweep cannot pass
    // without having met that path.
    int closedThemselves = 0;
    const std::vector<std::string> raised = layoutsweep::withEachControlMissing(f.file, [&](const std::string& name) {
      calls.clear();
      Dialog* d = Dialog::createWithParams(f.type, "A message", caller, menu_selector(Caller::confirm), Size(0, 0),
                                           menu_selector(Caller::close), Dialog::kDefaultPriority);
      d->retain();  // to look at after it may have closed itself
      scene->addChild(d);
      driver.runFor(0.2f);
      // Still having a parent means the dialog stayed open and must offer a working button. Types
      // 3 and 6 have no confirm button, so without closeItem they have to end in the other branch;
      // here the search would return null and fail.
      if (d->getParent()) {
        // The renamed button still shows, with nothing bound to it:
        // the other one is the way out.
        MenuItem* item = ItemShowing(d->getPanel(), name == "closeItem" ? kConfirm : kClose);
        EXPECT_NE(item, nullptr) << f.file << " without " << name;
        if (item) TapItem(item);
        EXPECT_EQ(d->getParent(), nullptr) << f.file << " without " << name;
      } else {
        ++closedThemselves;
        // Closing by itself must run the close callback exactly once, so the caller learns of it
        // as if the player had tapped.
        EXPECT_EQ(calls, std::vector<std::string>{"close"}) << f.file << " without " << name;
      }
      d->release();
      EXPECT_TRUE(reachesScreen(Point(5, 5))) << f.file << " without " << name;
    });
    EXPECT_EQ(raised, std::vector<std::string>{}) << f.file;
    EXPECT_GE(closedThemselves, 1) << f.file << ": at least without its menu";
  }
}

// Taps the same button before and after the entrance. The second tap working shows that the first
// was refused because the panel was hidden, not because it missed.
TEST_F(DialogTest, ButtonsWorkOnlyOnceThePanelShows) {
  Dialog* d = Dialog::createWithParams(Dialog::DT_NOTICE, "wait", caller, menu_selector(Caller::confirm), Size(0, 0),
                                       menu_selector(Caller::close), -1000);
  scene->addChild(d);
  EXPECT_FALSE(d->getPanel()->isVisible());
  EXPECT_FLOAT_EQ(d->getSnapshot()->getScale(), 0.1f);
  TapItem(d->m_pConfirmBtn);
  EXPECT_TRUE(calls.empty());
  // Long enough for the entrance to finish; the other tests allow 0.2 seconds.
  driver.runFor(0.15f);
  TapItem(d->m_pConfirmBtn);
  EXPECT_EQ(calls, std::vector<std::string>{"confirm"});
}

TEST_F(DialogTest, SizesTextsAndTheParts) {
  Dialog* d = Open(Dialog::DT_NOTICE, "Body", -1000, Size(500, 300));
  EXPECT_EQ(d->getContentSize(), Size(500, 300));
  // Collects the labels that are direct children of the panel, in child order: the title comes
  // first, then the message.
  std::vector<std::string> texts;
  for (Node* child : d->getPanel()->getChildren())
    if (auto* label = dynamic_cast<engine::LabelTTF*>(child)) texts.push_back(label->string());
  EXPECT_EQ(texts, (std::vector<std::string>{"Notice", "Body"}));
  EXPECT_EQ(d->getBackdrop()->getColor(), engine::Color3B(170, 170, 170));
  EXPECT_EQ(d->getBackdrop()->shaderKey(), "ShaderBlur");
  d->removeFromParent();

  // Layout-file types are built at the size given, and without text show
  // only what the file holds.
  Dialog* info = Open(Dialog::DT_INFO, nullptr, -1000, Size(450, 280));
  ASSERT_NE(dynamic_cast<ConfigurableNode*>(info->getPanel()), nullptr);
  EXPECT_EQ(info->getPanel()->getContentSize(), Size(450, 280));
  for (Node* child : info->getPanel()->getChildren()) EXPECT_EQ(dynamic_cast<LinearLayout*>(child), nullptr);
  info->removeFromParent();
  Dialog* text = Open(Dialog::DT_INFO, "Rich <text>");
  int layouts = 0;
  // Each comparison adds 0 or 1, so the sum is the number of text layouts; the message must make
  // exactly one.
  for (Node* child : text->getPanel()->getChildren()) layouts += dynamic_cast<LinearLayout*>(child) != nullptr;
  EXPECT_EQ(layouts, 1);
}

TEST_F(DialogTest, PanelMenusHaveTheirOwnPriorityWhateverTheCallersIs) {
  for (int type : {Dialog::DT_INSTRUCTION, Dialog::DT_CONFIRM, Dialog::DT_CONFIRM_CHECK, Dialog::DT_INFO}) {
    SCOPED_TRACE(type);
    Dialog* d = Open(type, "A long instruction", -2000);
    // The cast is valid because these four types build their panel from a layout file.
    auto* panel = static_cast<ConfigurableNode*>(d->getPanel());
    EXPECT_EQ(dispatcher()->priorityOf(panel->getByName<engine::Menu>("menu")), Dialog::kPanelMenuPriority);
    // The blocker follows the caller's priority, -2000 + 1, while the panel's menu stays at its
    // fixed value.
    EXPECT_EQ(dispatcher()->priorityOf(d->getBlockingLayer()), -1999);
    if (type == Dialog::DT_INSTRUCTION) {
      engine::ScrollView* view = nullptr;
      for (Node* child : panel->getChildren())
        if (!view) view = dynamic_cast<engine::ScrollView*>(child);
      ASSERT_NE(view, nullptr);
      EXPECT_EQ(dispatcher()->priorityOf(view), Dialog::kPanelMenuPriority - 1);
      EXPECT_EQ(view->getViewSize(), Size(385, 195));
      EXPECT_EQ(view->getContentOffset(), view->minContainerOffset());  // the top shows first
    }
    d->removeFromParent();
  }
  // Types 0 to 2 put their buttons in a menu at the caller's priority.
  Dialog* choice = Open(Dialog::DT_CHOICE, "?", -1010);
  // The cast relies on the confirm button of these types being a direct child of its menu.
  EXPECT_EQ(dispatcher()->priorityOf(static_cast<engine::Menu*>(choice->m_pConfirmBtn->getParent())), -1010);
}

// The tick is a toggle: one tap sets it and a second clears it, so two ticks and a close log just
// "close". When set, the extra callback comes after that of the button, whichever button it was.
TEST_F(DialogTest, ATickedCheckBoxRunsItsCallbackAfterEitherButton) {
  struct Case {
    int ticks;
    const char* button;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {0, kConfirm, {"confirm"}},
      {1, kConfirm, {"confirm", "checked"}},
      {1, kClose, {"close", "checked"}},
      {2, kClose, {"close"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ticks << " ticks, " << c.button);
    calls.clear();
    // The -5 passed here has no effect; the blocker check below expects -999, which comes from the
    // default priority.
    Dialog* d = Dialog::createWithParams("Sell?", caller, menu_selector(Caller::confirm), Size(0, 0),
                                         menu_selector(Caller::close), -5, menu_selector(Caller::checked));
    scene->addChild(d);
    driver.runFor(0.2f);
    EXPECT_EQ(d->getType(), Dialog::DT_CONFIRM_CHECK);
    EXPECT_EQ(dispatcher()->priorityOf(d->getBlockingLayer()), Dialog::kDefaultPriority + 1);
    ASSERT_NE(d->getCheckMark(), nullptr);
    // The check mark is a child of the box, so its parent is the item to tap.
    auto* box = static_cast<MenuItem*>(d->getCheckMark()->getParent());
    for (int i = 0; i < c.ticks; ++i) TapItem(box);
    EXPECT_EQ(d->isChecked(), c.ticks % 2 == 1);
    EXPECT_EQ(d->getCheckMark()->isVisible(), d->isChecked());
    TapItem(ItemShowing(d->getPanel(), c.button));
    EXPECT_EQ(calls, c.calls);
  }
}

// Opens a second dialog from its confirm handler.
class Chainer : public engine::Node {
public:
  CREATE_FUNC(Chainer)
  void confirm(engine::Object*) {
    // Runs while the first dialog is still handling its confirm tap, so the new dialog's blocker
    // joins the scene before that tap is finished.
    next = Dialog::createWithParams(Dialog::DT_NOTICE, "next", this, nullptr, Size(0, 0), nullptr, -1000);
    getParent()->addChild(next);
  }
  // Not retained: the parent this dialog was added to keeps it alive.
  Dialog* next = nullptr;
};

// Two blockers can be in the scene during the callback. The closing dialog must take away its own
// and leave the newer one, or the second dialog would stand over a screen that still answers
// touches.
TEST_F(DialogTest, ACallbackMayOpenTheNextDialogWhoseBlockerStays) {
  Chainer* chainer = Chainer::create();
  scene->addChild(chainer);
  Dialog* first = Dialog::createWithParams(Dialog::DT_NOTICE, "first", chainer, menu_selector(Chainer::confirm),
                                           Size(0, 0), nullptr, -1000);
  scene->addChild(first);
  driver.runFor(0.2f);
  first->retain();
  TapItem(first->m_pConfirmBtn);
  ASSERT_NE(chainer->next, nullptr);
  EXPECT_EQ(first->getParent(), nullptr);
  // Letting go before the remaining checks means they also cover whatever the first dialog does
  // when it dies.
  first->release();
  ASSERT_NE(chainer->next->getBlockingLayer(), nullptr);
  EXPECT_EQ(chainer->next->getBlockingLayer()->getParent(), scene);
  EXPECT_FALSE(reachesScreen(Point(5, 5)));
}

// The blocker hangs on the scene, not on the layer that holds the dialog, so removing the layer
// does not carry it off by itself. The dialog has to remove it on leaving the scene.
TEST_F(DialogTest, LeavingTheSceneAnyOtherWayTakesTheBlockerAlong) {
  Node* layer = Node::create();
  scene->addChild(layer);
  Dialog* d = Dialog::createWithParams(Dialog::DT_INFO, "x", caller, nullptr, Size(0, 0), nullptr, -1000);
  layer->addChild(d);
  BlockingLayer* blocker = d->getBlockingLayer();
  blocker->retain();
  EXPECT_EQ(blocker->getParent(), scene);
  layer->removeFromParent();
  EXPECT_EQ(blocker->getParent(), nullptr);
  blocker->release();
  EXPECT_TRUE(reachesScreen(Point(5, 5)));
}

TEST_F(DialogTest, TheTargetLivesWhileTheDialogMayCallItAndNoLonger) {
  int destroyed = 0;
  // Not added to the scene, so once the autorelease pool has let go only the dialog's hold keeps
  // it alive. That hold lasts while the dialog is in the running scene, which is why the dialog is
  // added before time runs.
  Caller* only = Caller::create(&calls, &destroyed);
  Dialog* d = Dialog::createWithParams(Dialog::DT_CHOICE, "?", only, menu_selector(Caller::confirm), Size(0, 0),
                                       menu_selector(Caller::close), -1000);
  scene->addChild(d);
  driver.runFor(0.2f);  // the pool lets go of the target: the dialog alone holds it
  ASSERT_EQ(destroyed, 0);
  TapItem(d->m_pConfirmBtn);
  EXPECT_EQ(calls, std::vector<std::string>{"confirm"});
  // The tap closed the dialog, which let go of the target after calling it: the handler ran and
  // the node died within the same tap.
  EXPECT_EQ(destroyed, 1);

  // A button kept by someone else after its dialog died reaches nothing.
  calls.clear();
  Dialog* gone = Open(Dialog::DT_NOTICE);
  MenuItem* kept = gone->m_pConfirmBtn;
  kept->retain();
  gone->removeFromParent();
  // Gives the autorelease pool a chance to drop its references, so the dialog is gone while the
  // kept button lives on.
  driver.frame();
  // Activates the item directly, without a touch. The fixture's caller is still in the scene, so a
  // call that got through would be logged.
  kept->activate();
  EXPECT_TRUE(calls.empty());
  kept->release();
}

// Searches from the dialog rather than its panel, so an item placed anywhere inside it would be
// found.
TEST_F(DialogTest, AnUnknownTypeHasABackdropAndAPanelButNoButtons) {
  Dialog* d = Open(9);
  EXPECT_EQ(d->m_pConfirmBtn, nullptr);
  EXPECT_TRUE(Items(d).empty());
  EXPECT_NE(d->getBackdrop(), nullptr);
}

TEST_F(DialogTest, TheUpdateButtonOpensTheConfiguredAddressAndKeepsTheDialog) {
  std::vector<std::string> opened;
  setUrlOpener([&](const std::string& url) { opened.push_back(url); });
  Dialog* d = Open(Dialog::DT_NOTICE);
  // Neither the link source nor the lookup is set, so this call must open nothing; the single
  // entry expected at the end proves it. The handler also has to accept a null sender.
  d->onuUpdateVersion(nullptr);  // no link yet
  // The address is found in two steps: the source gives an id, here 1200, and the lookup turns
  // that id into the text to open.
  setNewVersionLinkSource([] { return 1200; });
  setConfigDataLookup([](int id) { return id == 1200 ? std::string("http://example.invalid/new") : ""; });
  d->onuUpdateVersion(nullptr);
  EXPECT_EQ(opened, std::vector<std::string>{"http://example.invalid/new"});
  EXPECT_EQ(d->getParent(), scene);
}

// Unlike the other forms, the prompt has no blocker of its own and leaves closing to the caller.
// The null middle text must leave its line empty while the other two are filled.
TEST_F(DialogTest, ThePromptSharesTheScenesTemporaryBlockerAndTakesTheCallersButtons) {
  Dialog* prompt = Dialog::CreatePromptDoubleBt("One", nullptr, "Three", Size(0, 0), 0);
  ASSERT_NE(prompt, nullptr);
  scene->addChild(prompt);
  driver.runFor(0.2f);
  EXPECT_EQ(prompt->getContentSize(), Size(400, 240));
  EXPECT_EQ(prompt->getBlockingLayer(), nullptr);
  engine::Layer* blocker = scene->getTemporaryBlockingLayer();
  ASSERT_NE(blocker, nullptr);
  EXPECT_EQ(dispatcher()->priorityOf(blocker), BlockingLayer::kTemporaryPriority);

  auto* panel = static_cast<ConfigurableNode*>(prompt->getPanel());
  EXPECT_EQ(dispatcher()->priorityOf(panel->getByName<engine::Menu>("menu")), Dialog::kPanelMenuPriority);
  EXPECT_GT(panel->getByName<LinearLayout>("fLine")->getChildrenCount(), 0u);
  EXPECT_EQ(panel->getByName<LinearLayout>("sLine")->getChildrenCount(), 0u);
  EXPECT_GT(panel->getByName<LinearLayout>("tLine")->getChildrenCount(), 0u);

  // The second pair has a handler but no target, so it is skipped whole and its tap logs nothing.
  // The first handler receives the button, not the target, which is why it is one that does not
  // check its argument.
  prompt->SetPromptDoubleBtTarget(caller, menu_selector(Caller::tapped), nullptr, menu_selector(Caller::close));
  TapItem(panel->getByName<MenuItem>("firstBtn"));
  TapItem(panel->getByName<MenuItem>("secondBtn"));
  EXPECT_EQ(calls, std::vector<std::string>{"tapped"});
  EXPECT_EQ(prompt->getParent(), scene);  // the caller removes it
  prompt->removeFromParent();
  // The temporary blocker belongs to the scene, so removing the prompt leaves it in place.
  EXPECT_EQ(scene->getTemporaryBlockingLayer(), blocker);
}

}  // namespace
