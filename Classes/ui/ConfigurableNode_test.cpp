/*
 * Exercises the layout builder end to end: a test writes a small XML layout or names an existing
 * one, builds a ConfigurableNode from it, and then compares the named controls, their geometry and
 * the captured log with expected values. Building goes in two passes, one that creates and names
 * the controls and one that places and sizes them, and many cases turn on which pass an error
 * falls in. A faulty layout still yields a node holding what was built before the fault, plus one
 * log line. Later tests change a built node through variables, refresh() and reload(), or strain
 * it with loops, deep nesting and numbers too large for a float.
 */
#include "ConfigurableNode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "ConfigurableDataSource.h"
#include "ExceptionTestSupport.h"
#include "LayoutDocuments.h"
#include "LayoutTestSupport.h"
#include "BlockingLayer.h"
#include "CCProgerssBar.h"
#include "LinearLayout.h"
#include "ScrollMenu.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Layer.h"
#include "sprite/ClippingNode.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/ScrollView.h"
#include "views/TableView.h"

using engine::Node;
using engine::Point;
using engine::Size;

namespace {

using ConfigurableNodeTest = LayoutFileTest;

// The expected values come from panel.xml and the files it imports, so a change to those layouts
// has to be matched here. The size passed to create() differs from the root's on purpose: 10 by 10
// must give way to 480 by 320.
TEST_F(ConfigurableNodeTest, BuildsAScreenFromItsFile) {
  ConfigurableNode* ui = ConfigurableNode::create(Size(10, 10), "panel.xml");
  ASSERT_NE(ui, nullptr);
  // The "root" element sets the node's size.
  EXPECT_EQ(ui->getContentSize(), Size(480, 320));
  EXPECT_EQ(ui->getByName("root"), ui);

  // bg is centred in the 480 by 320 root, hence (240, 160). The later title check builds on this
  // position.
  Node* bg = ui->getByName("bg");
  EXPECT_EQ(bg->getParent(), ui);
  EXPECT_EQ(bg->getPosition(), Point(240, 160));

  auto* title = ui->getByName<engine::LabelTTF>("title");
  ASSERT_NE(title, nullptr);
  // The dictionary entry is shown here, while the "hash" label below keeps its text, "#" included,
  // because a leading "#" marks literal text.
  EXPECT_EQ(title->string(), "twelve");
  EXPECT_EQ(title->getFontSize(), 20);
  EXPECT_EQ(title->getTextDefinition().m_fontFillColor, engine::Color3B(255, 0, 0));
  EXPECT_EQ(title->getZOrder(), 3);
  EXPECT_EQ(title->getTag(), 9);
  // Bottom of the title 4 points above the top of bg (bg spans y 60-260).
  EXPECT_EQ(title->getAnchorPoint(), Point(0.5f, 0));
  // The top edge of bg is at y 260 and the offset adds 4, giving 264. The offset is also kept by
  // name, which the next check reads back.
  EXPECT_EQ(title->getPosition(), Point(240, 264));
  EXPECT_EQ(ui->getOriginOffsetByName("title"), Point(0, 4));
  EXPECT_EQ(ui->getOriginOffsetByName("bg"), Point(0, 0));

  auto* hash = ui->getByName<engine::LabelTTF>("hash");
  EXPECT_EQ(hash->string(), "#12");
  EXPECT_EQ(hash->getPosition(), Point(150, 2));
  EXPECT_EQ(ui->getByName<engine::LabelTTF>("none")->string(), "");
  // Opacity keeps its low 8 bits.
  EXPECT_EQ(ui->getByName<engine::LabelTTF>("none")->getOpacity(), 300 & 0xFF);

  auto* menu = ui->getByName<engine::Menu>("menu");
  ASSERT_NE(menu, nullptr);
  auto* ok = ui->getByName<engine::MenuItemImage>("ok");
  ASSERT_NE(ok, nullptr);
  // The item hangs under the menu, yet it is looked up directly on ui: the names of one file share
  // a flat table, however deep the elements nest.
  EXPECT_EQ(ok->getParent(), menu);
  EXPECT_EQ(ok->getPosition(), Point(10, 5));
  // Scaled so the image fills the size.
  EXPECT_FLOAT_EQ(ok->getContentSize().width * ok->getScaleX(), 80);
  EXPECT_FLOAT_EQ(ok->getContentSize().height * ok->getScaleY(), 40);
  // A typed lookup of a control of another class gives null, whereas an unknown name raises.
  // Callers have to handle both outcomes.
  EXPECT_EQ(ui->getByName<engine::Sprite>("menu"), nullptr);  // a menu is no sprite

  // The import has the size of its file's root and its own names.
  auto* dlg = ui->getByName<ConfigurableNode>("dlg");
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->getContentSize(), Size(200, 100));
  EXPECT_EQ(ui->getByNameChain<engine::LabelTTF>("dlg.ok")->string(), "#OK");
  EXPECT_EQ(ui->getContext().count("ok"), 1u);  // the menu item, not the dialog's label

  // A control can be registered without a parent. It is then listed among the orphans, so it stays
  // reachable by name although nothing draws it.
  Node* hidden = ui->getByName("hidden");
  EXPECT_EQ(hidden->getParent(), nullptr);
  EXPECT_FALSE(hidden->isVisible());
  EXPECT_EQ(ui->getOrphans(), std::vector<Node*>{hidden});
  EXPECT_TRUE(LogLinesWith("panel.xml").empty());
}

TEST_F(ConfigurableNodeTest, BuildsTheToolkitsOwnWidgets) {
  // The "rich" element leaves out limit_type and alignment, so the checks below pin the defaults.
  // "empty" sets limit_type 2 and has no line_width, which the default type would reject with
  // "line_width must be given".
  ConfigurableNode* ui = Build(
      "<LinearLayout name='rich' line_width='200' text='7' font_size='18' color='0,255,0'/>"
      "<LinearLayout name='empty' limit_type='2' alignment='4'/>"
      "<ScrollMenu name='menu'/>"
      "<BlockingLayer name='block' priority='-5'/>"
      "<CCProgressBar name='bar' image='bar.png' Irregular='4' size='120,20' percent='0.25'/>");
  auto* rich = ui->getByName<LinearLayout>("rich");
  ASSERT_NE(rich, nullptr);
  EXPECT_EQ(rich->m_limitType, LinearLayout::LIMIT_LINE_WIDTH);
  EXPECT_EQ(rich->m_alignment, LinearLayout::ALIGN_LEFT);
  EXPECT_EQ(rich->m_childAlignment, LinearLayout::CHILD_ALIGN_MIDDLE);
  // The dictionary text was added and flowed at once.
  ASSERT_EQ(rich->m_lines.size(), 1u);
  auto* label = dynamic_cast<engine::LabelTTF*>(rich->m_lines[0].nodes.at(0));
  ASSERT_NE(label, nullptr);
  // The attribute text='7' is a dictionary id, and the label carries the entry's text rather than
  // the digit.
  EXPECT_EQ(label->string(), "seven");
  EXPECT_EQ(label->getFontSize(), 18);
  EXPECT_EQ(rich->getContentSize().width, 200);
  auto* empty = ui->getByName<LinearLayout>("empty");
  // Without a text attribute no label is made, so the layout starts with no children.
  EXPECT_EQ(empty->getChildrenCount(), 0u);
  EXPECT_EQ(empty->m_alignment, LinearLayout::ALIGN_CENTER);
  EXPECT_NE(ui->getByName<ScrollMenu>("menu"), nullptr);
  EXPECT_EQ(ui->getByName("menu")->getPosition(), Point(0, 0));
  auto* block = ui->getByName<BlockingLayer>("block");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->getBlockingPriority(), -5);
  EXPECT_FALSE(block->isTouchEnabled());  // it registers itself, once
  auto* bar = ui->getByName<CCProgerssBar>("bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->getPercent(), 0.25f);
}

TEST_F(ConfigurableNodeTest, TwoNodesOfOneFileShareItsDocumentOnly) {
  ConfigurableNode* a = ConfigurableNode::create(Size(), "dialog.xml");
  // The address is kept rather than a copy, so the comparison after the second create() shows that
  // the parsed document is cached and not parsed into a new object.
  const pugi::xml_document* document = &getXmlDoc("dialog.xml");
  ConfigurableNode* b = ConfigurableNode::create(Size(), "dialog.xml");
  EXPECT_EQ(&getXmlDoc("dialog.xml"), document);
  // Sharing stops at the document: each node has its own controls and its own name table, so
  // changing one dialog leaves the other alone.
  EXPECT_NE(a->getByName("ok"), b->getByName("ok"));
  EXPECT_NE(&a->getContext(), &b->getContext());
}

TEST_F(ConfigurableNodeTest, NamesResolveThroughNestedNodesOnly) {
  ConfigurableNode* ui = ConfigurableNode::create(Size(), "panel.xml");
  // bg is a plain node with no name table of its own, so a chain cannot pass through it and the
  // whole chain is reported. In the next check dlg is a nested layout, so the lookup gets inside
  // it and the error names just the last part.
  EXPECT_EQ(RaisedMessage([&] { ui->getByNameChain("bg.ok"); }), "wrong name:bg.ok");
  EXPECT_EQ(RaisedMessage([&] { ui->getByNameChain("dlg.nothing"); }),
            "ConfigurableNode::getByName() name nothing cannot be found!");
  EXPECT_EQ(ui->getByNameChain("bg"), ui->getByName("bg"));
}

TEST_F(ConfigurableNodeTest, AFailedLookupLeavesNoNameBehind) {
  // Three elements here refer to something by name, and two of them ask for "later" before its
  // element has been reached.
  ConfigurableNode* ui = Build(
      "<MenuItemImage name='item' image='a.png' normal_item='later'/>"
      "<ClippingNode name='clip' stencil='later'/>"
      "<Node name='x' relation='root' anchor='Center' re_anchor='Center'/>"
      "<Sprite name='later'/>");
  // The lookups of "later" before it existed did not register it, so the
  // element of that name still builds.
  EXPECT_NE(ui->getByName<engine::Sprite>("later"), nullptr);
  // The stencil stays null even though "later" exists by the end of the build: a stencil that is
  // missing when it is looked up is not filled in afterwards.
  EXPECT_EQ(ui->getByName<engine::ClippingNode>("clip")->getStencil(), nullptr);
  // The second attempt is the real check. If the first miss had inserted an empty entry, the
  // second would find the name and return null instead of raising.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(RaisedMessage([&] { ui->getByName("ghost"); }),
              "ConfigurableNode::getByName() name ghost cannot be found!");
    EXPECT_EQ(ui->getContext().count("ghost"), 0u);
  }
}

TEST_F(ConfigurableNodeTest, AMissedLookupIsLoggedWithTheFileAndTheName) {
  const std::string file = Write("<Node name='n'/>");
  ConfigurableNode* ui = ConfigurableNode::create(Size(50, 60), file);
  ASSERT_NE(ui, nullptr);
  // Drops whatever the build logged, so that the exact comparison of m_log at the end covers the
  // lookups alone.
  m_log.clear();
  EXPECT_EQ(ui->findControl("n"), ui->getByName("n"));
  EXPECT_EQ(ui->findControl<engine::Node>("n"), ui->getByName("n"));
  EXPECT_EQ(m_log, std::vector<std::string>{});
  // findControl reports a miss by returning null and logging, where getByName raises as well.
  // Screens that can live without a control use the first form.
  EXPECT_EQ(ui->findControl("ghost"), nullptr);
  EXPECT_EQ(ui->findControl<engine::Sprite>("n"), nullptr);  // there, but of another kind
  // getByName logs the same line, and raises what a guard against any
  // standard exception catches.
  std::string raised;
  try {
    ui->getByName("phantom");
  } catch (const std::exception& e) {
    raised = e.what();
  }
  EXPECT_EQ(raised, "ConfigurableNode::getByName() name phantom cannot be found!");
  // The whole log is compared, in order, so an extra line from a successful lookup would fail the
  // test too.
  EXPECT_EQ(m_log, (std::vector<std::string>{
                       "layout " + file + ": no control named \"ghost\"",
                       "layout " + file + ": control \"n\" is not of the kind the screen expects",
                       "layout " + file + ": no control named \"phantom\"",
                   }));
}

TEST_F(ConfigurableNodeTest, ABadElementStopsTheBuildThereAndIsLogged) {
  // One faulty layout and its expected outcome. A name can be in neither list, but a listed name
  // is checked for exactly one entry or none.
  struct Case {
    std::string xml;
    std::vector<std::string> built;    // names present afterwards
    std::vector<std::string> missing;  // names not built
    std::string reason;                // in the one log line
  };
  // Whether the faulty element itself is present shows when it failed. A ScrollView without a size
  // fails while being made and is missing. A Node with pos='1,2,3' is already named when its
  // position is read, so "a" is there and "b" is not. An unknown relation or an infinite pos is
  // met in the layout pass, after every element was created, so "a" and "b" both exist. Truncated
  // XML does not parse, and nothing is built.
  const std::vector<Case> cases = {
      {"<Node name='a' size='10,10'/><Node name='a'/><Node name='b'/>", {"a"}, {"b"}, "a already exist."},
      {"<Node/><Node/><Node name='b'/>", {""}, {"b"}, " already exist."},
      {"<Node name='a'/><Node name='root'/><Node name='b'/>", {"a"}, {"b"}, "bad size argument."},
      {"<Node name='a'/><ColorLayer name='c'/><Node name='b'/>", {"a"}, {"c", "b"}, "bad color4b argument."},
      {"<Node name='a'/><ScrollView name='s'/>", {"a"}, {"s"}, "bad size argument."},
      {"<Node name='a'/><EditBox name='e'/>", {"a"}, {"e"}, "the size of an edit box must be given"},
      {"<Node name='a'/><EditBox name='e' size='1,1'/>", {"a"}, {"e"}, "the image of an edit box must be given"},
      {"<Node name='a' anchor='Middle'/><Node name='b'/>", {"a"}, {"b"}, "bad anchor point: Middle"},
      {"<Node name='a' pos='1,2,3'/><Node name='b'/>", {"a"}, {"b"}, "bad point argument."},
      {"<Node name='a' relation='nowhere' anchor='Center' re_anchor='Center'/><Node name='b'/>",
       {"a", "b"},
       {},
       "relation nowhere of a does not exist"},
      {"<Node name='a' relation='root' re_anchor='Center'/>", {"a"}, {}, "bad anchor point: "},
      {"<Node name='a' z_order='Nope(1)'/><Node name='b'/>", {"a"}, {"b"}, "Nope can not find!"},
      {"<Node name='a'><Node name='b'/></Node", {}, {"a"}, "Error description: "},
      {"<Node name='a'/><LinearLayout name='l'/>", {"a"}, {"l"}, "line_width must be given"},
      {"<Node name='a'/><CCProgressBar name='p' image='bar.png'/>", {"a"}, {"p"}, "bad size argument."},
      // A list's count is bounded: the view would keep a position per cell.
      {"<Node name='a'/><TableView name='t' template='cell.xml' cell_size='100,20' count='2147483647' "
       "size='100,60'/><Node name='b'/>",
       {"a"},
       {"t", "b"},
       "count 2147483647 is above 10000"},
      {"<Node name='a'/><GridView name='g' template='cell.xml' cell_size='100,20' count='10001' "
       "size='100,60'/>",
       {"a"},
       {"g"},
       "count 10001 is above 10000"},
      // So are a grid's columns: the view lays out that many cells a line.
      {"<Node name='a'/><GridView name='g' template='cell.xml' cell_size='100,20' count='4' columns='2147483647' "
       "size='100,60'/>",
       {"a"},
       {"g"},
       "columns 2147483647 is above 10000"},
      // A number that is no finite float would put the control out of reach:
      // a layout error naming the attribute (the line names the file).
      {"<Node name='a'/><Node name='b' pos='1e999,0'/>",
       {"a", "b"},
       {},
       "attribute pos: \"1e999\" is not a finite number"},
      {"<Node name='a'/><Node name='b' size='10,-1e999'/>",
       {"a", "b"},
       {},
       "attribute size: \"-1e999\" is not a finite"},
      {"<Node name='a' pos='3,4'/><Node name='b' pos='[a.x]*1e30*1e30,0'/>",
       {"a", "b"},
       {},
       "attribute pos: \"[a.x]*1e30*1e30\" is not a finite number"},
      {"<Node name='a'/><Node name='b' pos='1e39,0'/>", {"a", "b"}, {}, "is not a finite number"},
      {"<Node name='a'/><Sprite name='s' image='x.png' rect='0,0,1e999,1'/>", {"a"}, {"s"}, "attribute rect: "},
      {"<Node name='a'/><Label name='l' text='' font_size='1e999'/>", {"a"}, {"l"}, "attribute font_size: \"1e999\""},
      {"<Node name='a'/><BlockingLayer name='k' priority='-1e999'/>", {"a"}, {"k"}, "attribute priority: "},
  };
  for (const Case& c : cases) {
    // The log is shared by the cases of this loop, so it is emptied for each one to keep the count
    // of lines per case.
    m_log.clear();
    const std::string file = Write(c.xml);
    ConfigurableNode* ui = ConfigurableNode::create(Size(50, 60), file);
    // A layout error is not a failed creation: callers get a usable node for each of these files,
    // including the one that cannot be parsed.
    ASSERT_NE(ui, nullptr) << c.xml;
    for (const std::string& name : c.built) EXPECT_EQ(ui->getContext().count(name), 1u) << c.xml << " " << name;
    // Counting in the name table is deliberate. Looking the name up with getByName would raise and
    // add a log line of its own, which would upset the count below.
    for (const std::string& name : c.missing) EXPECT_EQ(ui->getContext().count(name), 0u) << c.xml << " " << name;
    const std::vector<std::string> lines = LogLinesWith(file);
    // One line per file shows that the build stops at its first error instead of reporting a chain
    // of them. The assertion also guards the lines[0] access that follows.
    ASSERT_EQ(lines.size(), 1u) << c.xml;
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
  }
}

TEST_F(ConfigurableNodeTest, NamesBuiltBeforeAFailureStayValid) {
  ConfigurableNode* ui = Build(
      "<Node name='a' size='10,10' relation='root' anchor='TopLeft' re_anchor='TopLeft'/>"
      "<Node name='b' relation='a' anchor='TopLeft' re_anchor='BottomLeft'/>"
      "<Node name='a'/>");
  // The duplicate stops the creation pass; the layout pass never runs, but
  // the names before it stay usable.
  Node* a = ui->getByName("a");
  Node* b = ui->getByName("b");
  // The node comes from create() owned by the autorelease pool. Without this retain, clearing the
  // pool could free it together with its controls, and the lookups below would read freed memory.
  // The release further down balances it.
  ui->retain();
  engine::AutoreleasePool::clear();
  // After the pool has let go, the same pointers must still come back, so the node itself has to
  // keep its named controls alive even though the layout pass did not run.
  EXPECT_EQ(ui->getByName("a"), a);
  EXPECT_EQ(ui->getByName("b"), b);
  // The size is there although the build stopped early, because sizes are first applied in the
  // creation pass.
  EXPECT_EQ(a->getContentSize(), Size(10, 10));
  ui->release();
  // The log line identifies the element by its tag and name, written with double quotes although
  // the layout used single ones.
  const std::vector<std::string> lines = LogLinesWith("<Node name=\"a\">");
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(ConfigurableNodeTest, AMissingFileGivesAnEmptyNodeOfTheRequestedSize) {
  ConfigurableNode* ui = ConfigurableNode::create(Size(70, 80), "no-such-layout.xml");
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->getContentSize(), Size(70, 80));
  // The root name is registered even when there is no document to read, so code that looks up
  // "root" works on an empty node as well.
  EXPECT_EQ(ui->getContext().size(), 1u);  // "root"
  EXPECT_EQ(ui->findControl("root"), ui);
  const std::vector<std::string> lines = LogLinesWith("no-such-layout.xml");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("read file error: no-such-layout.xml"), std::string::npos);
}

TEST_F(ConfigurableNodeTest, ImportsThatLoopOrNestTooDeepStop) {
  // The import sits between two plain nodes, so the test can tell what was built before the loop
  // was detected from the import that was refused.
  WriteAs("self_import.xml", "<Node name='a'/><Import name='me' template='self_import.xml'/><Node name='z'/>");
  ConfigurableNode* self = ConfigurableNode::create(Size(), "self_import.xml");
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self->getContext().count("a"), 1u);
  EXPECT_EQ(self->getContext().count("me"), 0u);
  EXPECT_EQ(LogLinesWith("import loop").size(), 1u);

  // Here neither file imports itself; the loop closes through a second file. Catching it takes the
  // list of files being built, not just a comparison with the direct importer.
  WriteAs("loop_a.xml", "<Import name='b' template='loop_b.xml'/>");
  WriteAs("loop_b.xml", "<Node name='inner'/><Import name='a' template='loop_a.xml'/>");
  ConfigurableNode* a = ConfigurableNode::create(Size(), "loop_a.xml");
  ASSERT_NE(a, nullptr);
  // b was built up to its import of a.
  EXPECT_NE(a->getByNameChain("b.inner"), nullptr);
  // The log was not cleared in between, so this total is one line for the self import plus one for
  // the two-file loop.
  EXPECT_EQ(LogLinesWith("import loop").size(), 2u);

  // A chain of distinct files longer than the bound.
  for (int i = 0; i <= ConfigurableNode::kMaxImportDepth + 1; ++i) {
    // The loop writes kMaxImportDepth + 2 files, each importing the next. With a bound of 3 that
    // would be chain_0 to chain_4, where chain_4 names chain_5, which is not written. No file
    // repeats, so the loop detection has nothing to find and the depth bound has to act.
    WriteAs("chain_" + std::to_string(i) + ".xml",
            "<Import name='next' template='chain_" + std::to_string(i + 1) + ".xml'/>");
  }
  ASSERT_NE(ConfigurableNode::create(Size(), "chain_0.xml"), nullptr);
  EXPECT_EQ(LogLinesWith("imports nest deeper than").size(), 1u);
}

TEST_F(ConfigurableNodeTest, ImportSizeComesFromItsRootUnlessGiven) {
  WriteAs("sized_import.xml", "<Node name='root' size='30,40'/>");
  // Both imports use one template whose root is 30 by 40. Without a size attribute the import
  // takes that size, and with one the attribute wins, so "given" ends at 5 by 6.
  ConfigurableNode* ui = Build(
      "<Import name='plain' template='sized_import.xml'/>"
      "<Import name='given' template='sized_import.xml' size='5,6'/>");
  EXPECT_EQ(ui->getByName("plain")->getContentSize(), Size(30, 40));
  EXPECT_EQ(ui->getByName("given")->getContentSize(), Size(5, 6));
}

// Every attribute of an element that carries many is read, those after the
// first ten (in the builder's order of names) as well as the first.
TEST_F(ConfigurableNodeTest, AnElementWithManyAttributesKeepsEveryOne) {
  ConfigurableNode* ui = Build(
      "<Node name='base' size='100,50' pos='200,100' anchor='BottomLeft'/>"
      "<Label name='busy' alignment='0' anchor='TopLeft' color='0,255,0' font_size='30' offset='3,4' opacity='77'"
      " relation='base' re_anchor='TopLeft' rotation='45' scale='2' tag='61' text='#many' visible='false'"
      " z_order='7'/>");
  auto* label = ui->getByName<engine::LabelTTF>("busy");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->string(), "#many");
  EXPECT_EQ(label->getFontSize(), 30);
  EXPECT_EQ(label->getTextDefinition().m_fontFillColor, engine::Color3B(0, 255, 0));
  EXPECT_EQ(label->getOpacity(), 77);
  // The name TopLeft stands for (0, 1), as y grows upwards.
  EXPECT_EQ(label->getAnchorPoint(), Point(0, 1));
  EXPECT_FLOAT_EQ(label->getRotation(), 45);
  EXPECT_FLOAT_EQ(label->getScale(), 2);
  EXPECT_EQ(label->getTag(), 61);
  EXPECT_FALSE(label->isVisible());
  EXPECT_EQ(label->getZOrder(), 7);
  // Placed by its relation, with its offset.
  EXPECT_EQ(ui->getOriginOffsetByName("busy"), Point(3, 4));
  // Layout messages start with the word "layout", so this filter catches a complaint about any
  // file, not just the one under test.
  EXPECT_TRUE(LogLinesWith("layout").empty());
}

// A size is applied as its control is made and again by the layout pass,
// which has the last word: over the element's own scale attributes, and
// with every control a size names made by then.
TEST_F(ConfigurableNodeTest, TheLayoutPassHasTheLastWordOnSizes) {
  // A sprite reaches its size through its scale, so the scale attributes of "scaled" and
  // "stretched" compete with size and must lose. "early" names a control that comes after it, so
  // its width can be worked out only once both exist.
  ConfigurableNode* ui = Build(
      "<Sprite name='plain' image='x.png' size='40,10'/>"
      "<Sprite name='scaled' image='x.png' size='40,10' scale='3'/>"
      "<Sprite name='stretched' image='x.png' size='40,10' scaleX='3' scaleY='0.5'/>"
      "<Node name='early' size='[late.width],5'/>"
      "<Node name='late' size='20,30'/>");
  for (const char* name : {"plain", "scaled", "stretched"}) {
    SCOPED_TRACE(name);
    Node* sprite = ui->getByName(name);
    const Size content = sprite->getContentSize();
    // Guards the divisions below. A missing texture with a zero content size should fail here with
    // a clear message instead of comparing against infinity.
    ASSERT_GT(content.width, 0);
    ASSERT_GT(content.height, 0);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 40 / content.width);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 10 / content.height);
  }
  // late.width is 20, so '[late.width],5' becomes 20 by 5 in the layout pass.
  EXPECT_EQ(ui->getByName("early")->getContentSize(), Size(20, 5));
  EXPECT_EQ(ui->getByName("late")->getContentSize(), Size(20, 30));
}

TEST_F(ConfigurableNodeTest, RefreshReappliesVariablesAndMovesOnlyThatControl) {
  ConfigurableNode* ui = Build(
      "<Node name='panel' size='200,100' relation='root' anchor='BottomLeft' re_anchor='BottomLeft'>"
      "  <Node name='title' size='20,10' relation='panel' anchor='Top' re_anchor='Top' offset='0,5'>"
      "    <Node name='icon' size='4,4'/>"
      "  </Node>"
      "</Node>");
  Node* title = ui->getByName("title");
  Node* icon = ui->getByName("icon");
  EXPECT_EQ(title->getParent(), ui->getByName("panel"));
  // With Top on both sides, x is the middle of the panel, 200 / 2 = 100, and the offset counts
  // down from its top edge: 100 - 5 = 95.
  EXPECT_EQ(title->getPosition(), Point(100, 95));
  // A variable is keyed by control name and attribute name and takes the place of the value in the
  // file. It has no visible effect until refresh() runs the layout again.
  ui->setVar("title.offset", "0,20");
  ui->setVar("title.size", "[panel.width]/4,10");
  ui->refresh();
  // The new offset gives 100 - 20 = 80, and the size expression gives 200 / 4 = 50. Both are
  // worked out from the file's relation again, not added to the earlier position.
  EXPECT_EQ(title->getPosition(), Point(100, 80));
  EXPECT_EQ(title->getContentSize(), Size(50, 10));
  EXPECT_EQ(ui->getOriginOffsetByName("title"), Point(0, 20));
  // refresh() works on the existing controls. The checks from here on would fail if it attached a
  // control anew, detached the nested icon or built a second copy of it.
  EXPECT_EQ(title->getParent(), ui->getByName("panel"));
  EXPECT_EQ(icon->getParent(), title);
  EXPECT_EQ(title->getChildrenCount(), 1u);

  // A root.size variable resizes the layout node itself.
  ConfigurableNode* sized = Build("<Node name='root' size='10,10'/>");
  sized->setVar("root.size", "33,44");
  sized->refresh();
  EXPECT_EQ(sized->getContentSize(), Size(33, 44));
}

TEST_F(ConfigurableNodeTest, ARefreshAfterAStoppedBuildSizesWhatItFinds) {
  // Both elements have the empty name: the label stops the build as a
  // duplicate, and a refresh finds the node under the label's name.
  ConfigurableNode* ui = Build("<Node size='5,5'/><Label size='9,9' text='#x'/>");
  ui->refresh();
  EXPECT_EQ(ui->getByName("")->getContentSize(), Size(9, 9));
  // Nothing of the label's class was registered: the 9 by 9 size landed on the plain node, so a
  // typed lookup gives null.
  EXPECT_EQ(ui->getByName<engine::LabelTTF>(""), nullptr);
}

TEST_F(ConfigurableNodeTest, VariablesReachNestedNodesThroughAChain) {
  WriteAs("chain_inner.xml",
          "<Node name='root' size='100,100'/>"
          "<Node name='t' size='10,10' relation='root' anchor='BottomLeft' re_anchor='BottomLeft'/>");
  ConfigurableNode* ui = Build("<Import name='box' template='chain_inner.xml'/>");
  // The last two parts are the control and the attribute, and the parts before them are nested
  // layouts to step through. One refresh() on the outer node is enough for the inner one to apply
  // the variable.
  ui->setVarChain("box.t.offset", "7,8");
  ui->refresh();
  EXPECT_EQ(ui->getByNameChain("box.t")->getPosition(), Point(7, 8));
  // No control named "x" exists, yet nothing is raised: setting a variable stores it without
  // looking the control up.
  EXPECT_EQ(RaisedMessage([&] { ui->setVarChain("root.x.offset", "1,1"); }), "");  // root is this node
}

TEST_F(ConfigurableNodeTest, ReloadRebuildsFromTheSameDocument) {
  ConfigurableNode* ui = ConfigurableNode::create(Size(), "panel.xml");
  Node* before = ui->getByName("bg");
  // Set before the reload to show that variables outlive it: the title ends at 260 + 10 = 270
  // instead of the 264 given by the file.
  ui->setVar("title.offset", "0,10");
  ui->reload();
  // The node keeps its identity while its controls are replaced, so callers may keep their pointer
  // to ui but must look up the controls again after reload().
  EXPECT_EQ(ui->getByName("root"), ui);
  Node* after = ui->getByName("bg");
  EXPECT_NE(before, after);
  EXPECT_EQ(after->getParent(), ui);
  EXPECT_EQ(ui->getByName("title")->getPosition(), Point(240, 270));
  // The list registered again with the data source that outlived clean().
  auto* view = ui->getByName<engine::TableView>("list");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getDataSource()->numberOfCellsInTableView(view), 5u);
}

TEST_F(ConfigurableNodeTest, ControlsThatNameEachOtherStayATree) {
  // The menu item takes its own parent as its image, and a clipping node
  // sits inside its own stencil: attaching them as written would make a
  // node its own ancestor.
  ConfigurableNode* ui = Build(
      "<Node name='p' size='10,10'>"
      "  <MenuItemImage name='item' normal_item='p'/>"
      "</Node>"
      "<Node name='s'>"
      "  <ClippingNode name='clip' stencil='s'/>"
      "</Node>"
      "<Node name='n'/>"
      "<MenuItemSprite name='ms' normal_sprite='n' selected_scripte='n'/>");
  Node* p = ui->getByName("p");
  Node* item = ui->getByName("item");
  // Climbs from the item to the top and checks that no node on the way is a child of the item,
  // which would close a circle.
  for (Node* n = item; n; n = n->getParent()) EXPECT_NE(n->getParent(), item);
  // The image relation wins over the nesting in the file: p becomes a child of the item, so the
  // item cannot remain a child of p.
  EXPECT_EQ(p->getParent(), item);
  auto* clip = ui->getByName<engine::ClippingNode>("clip");
  EXPECT_EQ(clip->getStencil(), ui->getByName("s"));
  // The stencil is kept and the nesting is dropped, so the clipping node is left without a parent.
  EXPECT_EQ(clip->getParent(), nullptr);
  EXPECT_EQ(ui->getContext().count("ms"), 0u);  // one node cannot be both images
}

TEST_F(ConfigurableNodeTest, DeepNestingStopsTheBuild) {
  std::string xml;
  // The closing tags are written as well, so the document is well formed and the nesting bound,
  // not a parse error, ends the build. The outer levels are kept, which is why n10 exists and
  // n4000 does not.
  for (int i = 0; i < 5000; ++i) xml += "<Node name='n" + std::to_string(i) + "'>";
  for (int i = 0; i < 5000; ++i) xml += "</Node>";
  ConfigurableNode* ui = Build(xml);
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->getContext().count("n10"), 1u);
  EXPECT_EQ(ui->getContext().count("n4000"), 0u);
  EXPECT_EQ(LogLinesWith("nest deeper").size(), 1u);
}

TEST_F(ConfigurableNodeTest, ScriptHandlersGoThroughTheInstalledHooks) {
  std::vector<std::string> seen;
  // The hooks are one shared object, and this is a reference to it. The handlers installed here
  // capture the local vector "seen", so they must not outlive this test.
  LayoutScriptHooks& hooks = LayoutScriptHooks::installed();
  hooks.addMenuItemHandler = [&](engine::MenuItem*, const std::string& h) {
    seen.push_back("tap " + h);
    return 5;
  };
  hooks.addNodeHandler = [&](Node*, const std::string& h) {
    seen.push_back("node " + h);
    return 6;
  };
  ConfigurableNode* ui = Build("<MenuItemImage name='b' image='x.png' tap_handle='onTap' script_handle='onNode'/>");
  // Reset before the checks, so that a failing one cannot leave hooks pointing at a dead local for
  // the next test.
  hooks = LayoutScriptHooks();
  auto* b = ui->getByName<engine::MenuItemImage>("b");
  // The numbers returned by the hooks, 5 and 6, are what the control stores as its handlers.
  EXPECT_EQ(b->getScriptTapHandler(), 5);
  EXPECT_EQ(b->getScriptHandler(), 6);
  EXPECT_EQ(seen, (std::vector<std::string>{"tap onTap", "node onNode"}));
}

}  // namespace

namespace {

// A real screen whose every number is written as 1e999 no longer builds
// controls placed out of reach: its first number is a layout error, logged
// with the file and the attribute.
TEST_F(ConfigurableNodeTest, AScreenWithNumbersBeyondAFloatIsALayoutError) {
  std::ifstream in("../../Resources/gameStage/stageInfo.xml", std::ios::binary);
  ASSERT_TRUE(in) << "run from the source folder";
  const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The optional fraction belongs to the match, so "12.5" becomes one 1e999 and not "1e999.1e999".
  // A minus sign is left in place and gives -1e999.
  const std::regex number("[0-9]+(\\.[0-9]+)?");
  const std::string broken = std::regex_replace(original, number, "1e999");
  // Makes sure the replacement changed something; otherwise the test would be run on the unaltered
  // screen.
  ASSERT_NE(broken, original);
  const std::string file = Write(broken, "stageInfo");
  ConfigurableNode* ui = ConfigurableNode::create(Size(960, 640), file);
  ASSERT_NE(ui, nullptr);
  const std::vector<std::string> lines = LogLinesWith(file);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("attribute "), std::string::npos) << lines[0];
  // The search text starts at the number without an opening quote, so it also matches a value with
  // something in front of it, such as a minus sign.
  EXPECT_NE(lines[0].find("1e999\" is not a finite number"), std::string::npos) << lines[0];
}

}  // namespace
