#include "LayoutValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigurableNode.h"
#include "ExceptionTestSupport.h"
#include "LayoutTestSupport.h"
#include "node/Node.h"

using engine::Node;
using engine::Point;
using engine::Size;

namespace {

class LayoutValueTest : public LayoutFileTest {
protected:
    LayoutValueTest() {
        bg = Node::create();
        bg->setContentSize(Size(300, 120));
        bg->setPosition(Point(12, -5));
        bg->setZOrder(4);
        bg->setScale(2);
        controls["bg"] = bg;
    }
    Node* bg;
    ControlMap controls;
};

TEST_F(LayoutValueTest, ExpressionsReadControlProperties) {
    struct Case {
        const char* text;
        float value;
    };
    const std::vector<Case> cases = {
        {"[bg.width]/2", 150},
        {"[bg.height]-[bg.y]", 125},
        {"[bg.x]*[bg.scale]+[bg.z_order]", 28},
        {"[missing.width]+10", 0},  // an unknown name makes the whole expression 0
        {"[bg.width]+[missing.x]", 0},
        {"Max(1:2)", 2},
        {"Min([bg.width]:[bg.height])", 120},
        {"3a", 0},  // malformed arithmetic: the evaluator's value, no error
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Eval(controls, c.text), c.value) << c.text;
}

TEST_F(LayoutValueTest, BadReferencesRaise) {
    EXPECT_EQ(RaisedMessage([&] { Eval(controls, "[bg.depth]"); }), "can not find control expression bg.depth");
    EXPECT_EQ(RaisedMessage([&] { Eval(controls, "[bg]+1"); }), "can not find control bg");
    std::string text = "[bg.width]*2";
    ChangeVar(controls, text);
    EXPECT_EQ(text, "300.000000*2");
    // A control that is not a layout node cannot hold further names.
    text = "[bg.inner.width]";
    ChangeVar(controls, text);
    EXPECT_EQ(text, "0");
    // A "]" before the "[" is no reference.
    text = "]1[";
    ChangeVar(controls, text);
    EXPECT_EQ(text, "]1[");
}

TEST_F(LayoutValueTest, ReferencesReachIntoImports) {
    WriteAs("value_inner.xml", "<Node name='root' size='10,10'/><Node name='box' size='64,32'/>");
    ConfigurableNode* ui = Build("<Import name='dlg' template='value_inner.xml'/>");
    EXPECT_FLOAT_EQ(Eval(ui->getContext(), "[dlg.box.width]+[dlg.height]"), 74);
    // An unknown name inside the import makes only that reference 0.
    EXPECT_FLOAT_EQ(Eval(ui->getContext(), "[dlg.nothing.width]+5"), 5);
}

TEST_F(LayoutValueTest, ValuesSplitIntoTheirParts) {
    EXPECT_EQ(ToCCSize(controls, "[bg.width],20"), Size(300, 20));
    EXPECT_EQ(ToCCSize(controls, "1,2,"), Size(1, 2));  // a trailing "," adds no part
    // "," always separates parts: Max(1,2) is the parts "Max(1" and "2)",
    // each malformed, each 0.
    EXPECT_EQ(ToCCSize(controls, "Max(1,2)"), Size(0, 0));
    EXPECT_EQ(ToCCPoint(controls, "-3,4.5"), Point(-3, 4.5f));
    EXPECT_EQ(ToRect(controls, "1,2,3,4"), engine::Rect(1, 2, 3, 4));
    EXPECT_EQ(ToColor3B(controls, "255,-7,300"), engine::Color3B(255, 0, 300 & 0xFF));
    EXPECT_EQ(ToColor3B(controls, "1e30,12.9,Sqrt(-1)"), engine::Color3B(255, 12, 0));
    EXPECT_EQ(ToColor4B(controls, "1,2,3,4"), engine::Color4B(1, 2, 3, 4));

    struct Bad {
        std::function<void()> parse;
        const char* message;
    };
    const std::vector<Bad> bad = {
        {[&] { ToCCSize(controls, "1"); }, "bad size argument."},
        {[&] { ToCCSize(controls, ""); }, "bad size argument."},
        {[&] { ToCCPoint(controls, "1,2,3"); }, "bad point argument."},
        {[&] { ToRect(controls, "1,2,3"); }, "bad rect argument."},
        {[&] { ToColor3B(controls, "1,2"); }, "bad size argument."},
        {[&] { ToColor4B(controls, "1,2,3"); }, "bad color4b argument."},
        {[&] { ToAnchor("Middle"); }, "bad anchor point: Middle\n"},
        {[&] { ToAnchor(""); }, "bad anchor point: \n"},
    };
    for (const Bad& b : bad) EXPECT_EQ(RaisedMessage(b.parse), b.message);
    const char* names[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight", "Top", "Left", "Bottom", "Right", "Center"};
    for (int code = 0; code < 9; ++code) EXPECT_EQ(ToAnchor(names[code]), code);
}

}  // namespace
