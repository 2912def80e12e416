#include "LayoutValue.h"

#include <cmath>
#include <vector>

#include "ConfigurableNode.h"
#include "ExprEval.h"
#include "GameException.h"
#include "StringUtil.h"
#include "node/Node.h"

using engine::Node;

namespace {

const char* const kAnchorNames[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight", "Top",
                                    "Left",    "Bottom",   "Right",      "Center"};

ExprEval& LayoutEvaluator() {
    static ExprEval* evaluator = new ExprEval;  // lives until the process ends
    return *evaluator;
}

std::vector<float> Parts(const ControlMap& controls, const std::string& value, size_t count,
                         const char* message) {
    const std::vector<std::string> texts = split(value, ',');
    if (texts.size() != count) throw GameException(message);
    std::vector<float> numbers;
    numbers.reserve(count);
    for (const std::string& t : texts) numbers.push_back(Eval(controls, t));
    return numbers;
}

// Truncated to an unsigned integer, low 8 bits. Out-of-range values are held
// at the ends first, since converting them would be undefined.
uint8_t ColorPart(float v) {
    if (!(v > 0)) return 0;
    if (v >= 4294967295.0f) return 0xFF;
    return static_cast<uint8_t>(static_cast<unsigned int>(v) & 0xFF);
}

// The value of one reference (the text between "[" and "]"), or no value when
// its first name is not registered.
bool ReferenceValue(const ControlMap& controls, const std::string& reference, std::string* value) {
    const std::vector<std::string> parts = split(reference, '.');
    const std::string first = parts.empty() ? std::string() : parts[0];
    auto it = controls.find(first);
    if (it == controls.end() || !it->second) return false;
    Node* control = it->second;
    if (parts.size() <= 1) throw GameException("can not find control " + reference);
    if (parts.size() == 2) {
        const std::string& property = parts[1];
        if (property == "width") {
            *value = ToString(control->getContentSize().width);
        } else if (property == "height") {
            *value = ToString(control->getContentSize().height);
        } else if (property == "x") {
            *value = ToString(control->getPositionX());
        } else if (property == "y") {
            *value = ToString(control->getPositionY());
        } else if (property == "z_order") {
            *value = ToString(control->getZOrder());
        } else if (property == "scale") {
            *value = ToString(control->getScale());
        } else {
            throw GameException("can not find control expression " + reference);
        }
        return true;
    }
    // Through a nested layout node; a first part that is not one counts as
    // a name that is not registered.
    auto* nested = dynamic_cast<ConfigurableNode*>(control);
    if (!nested) return false;
    std::string inner = "[" + reference.substr(first.size() + 1) + "]";
    ChangeVar(nested->getContext(), inner);
    *value = inner;
    return true;
}

}  // namespace

int ToAnchor(const std::string& name) {
    for (int code = 0; code < 9; ++code)
        if (name == kAnchorNames[code]) return code;
    throw GameException("bad anchor point: " + name + "\n");
}

engine::Size ToCCSize(const ControlMap& controls, const std::string& value) {
    const std::vector<float> p = Parts(controls, value, 2, "bad size argument.");
    return engine::Size(p[0], p[1]);
}

engine::Point ToCCPoint(const ControlMap& controls, const std::string& value) {
    const std::vector<float> p = Parts(controls, value, 2, "bad point argument.");
    return engine::Point(p[0], p[1]);
}

engine::Rect ToRect(const ControlMap& controls, const std::string& value) {
    const std::vector<float> p = Parts(controls, value, 4, "bad rect argument.");
    return engine::Rect(p[0], p[1], p[2], p[3]);
}

engine::Color3B ToColor3B(const ControlMap& controls, const std::string& value) {
    const std::vector<float> p = Parts(controls, value, 3, "bad size argument.");
    return engine::Color3B(ColorPart(p[0]), ColorPart(p[1]), ColorPart(p[2]));
}

engine::Color4B ToColor4B(const ControlMap& controls, const std::string& value) {
    const std::vector<float> p = Parts(controls, value, 4, "bad color4b argument.");
    return engine::Color4B(ColorPart(p[0]), ColorPart(p[1]), ColorPart(p[2]), ColorPart(p[3]));
}

void ChangeVar(const ControlMap& controls, std::string& expression) {
    for (;;) {
        const std::string::size_type open = expression.find('[');
        const std::string::size_type close = expression.find(']');
        if (open == std::string::npos || close == std::string::npos) return;
        // A "]" before the "[" would make a negative length; that text has
        // no reference to replace.
        if (close < open) return;
        std::string value;
        if (!ReferenceValue(controls, expression.substr(open + 1, close - open - 1), &value)) {
            expression = "0";
            return;
        }
        expression.replace(open, close - open + 1, value);
    }
}

float Eval(const ControlMap& controls, const std::string& expression) {
    std::string text = expression;
    ChangeVar(controls, text);
    ExprEval& evaluator = LayoutEvaluator();
    evaluator.SetArgumentSeparator(':');
    return static_cast<float>(evaluator.Eval(text.c_str()));
}
