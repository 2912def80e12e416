#include "LayoutValue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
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

// A part that is a plain decimal number ("12", "-3.5"), read as the
// evaluator would read it; false for anything else. Most parts of a file
// are such numbers, and this spares them the evaluator.
bool PlainNumber(const char* begin, const char* end, float* value) {
    const char* p = begin;
    if (p != end && *p == '-') ++p;
    if (p == end || *p < '0' || *p > '9') return false;
    for (const char* q = p; q != end; ++q)
        if ((*q < '0' || *q > '9') && *q != '.') return false;
    const std::string digits(p, end);
    char* stop = nullptr;
    const double v = std::strtod(digits.c_str(), &stop);
    if (stop != digits.c_str() + digits.size()) return false;
    *value = static_cast<float>(p == begin ? v : -v);
    return true;
}

float EvalPart(const ControlMap& controls, const char* begin, const char* end) {
    float value;
    if (PlainNumber(begin, end, &value)) return value;
    return Eval(controls, std::string(begin, end));
}

// The value's ","-separated parts evaluated, exactly `count` of them (a
// trailing "," adds none, two in a row make an empty part); raises
// `message` for another number of parts.
template <size_t count>
std::array<float, count> Parts(const ControlMap& controls, const std::string& value, const char* message) {
    size_t parts = 0;
    for (size_t start = 0; start < value.size(); ++parts) {
        const size_t comma = value.find(',', start);
        if (comma == std::string::npos) {
            ++parts;
            break;
        }
        start = comma + 1;
    }
    if (parts != count) throw GameException(message);
    std::array<float, count> numbers{};
    const char* p = value.data();
    const char* const end = p + value.size();
    for (size_t i = 0; i < count; ++i) {
        const char* comma = std::find(p, end, ',');
        numbers[i] = EvalPart(controls, p, comma);
        p = comma == end ? end : comma + 1;
    }
    return numbers;
}

// Fixed notation with six decimals, as the evaluator reads numbers back.
std::string Fixed(double v) {
    char buffer[400];  // the longest double in fixed notation fits
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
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
    // The parts as split() makes them: "a" one, "a." one, "a.b" and "a.b."
    // two, anything with a further "." three or more.
    const std::string_view ref(reference);
    const size_t dot = ref.find('.');
    const std::string_view first = ref.substr(0, dot);
    auto it = controls.find(first);
    if (it == controls.end() || !it->second) return false;
    Node* control = it->second;
    std::string_view rest = dot == std::string_view::npos ? std::string_view() : ref.substr(dot + 1);
    if (rest.empty()) throw GameException("can not find control " + reference);
    std::string_view property = rest;
    if (property.back() == '.') property.remove_suffix(1);
    if (property.find('.') == std::string_view::npos) {
        if (property == "width") {
            *value = Fixed(control->getContentSize().width);
        } else if (property == "height") {
            *value = Fixed(control->getContentSize().height);
        } else if (property == "x") {
            *value = Fixed(control->getPositionX());
        } else if (property == "y") {
            *value = Fixed(control->getPositionY());
        } else if (property == "z_order") {
            *value = std::to_string(control->getZOrder());
        } else if (property == "scale") {
            *value = Fixed(control->getScale());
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
    const auto p = Parts<2>(controls, value, "bad size argument.");
    return engine::Size(p[0], p[1]);
}

engine::Point ToCCPoint(const ControlMap& controls, const std::string& value) {
    const auto p = Parts<2>(controls, value, "bad point argument.");
    return engine::Point(p[0], p[1]);
}

engine::Rect ToRect(const ControlMap& controls, const std::string& value) {
    const auto p = Parts<4>(controls, value, "bad rect argument.");
    return engine::Rect(p[0], p[1], p[2], p[3]);
}

engine::Color3B ToColor3B(const ControlMap& controls, const std::string& value) {
    const auto p = Parts<3>(controls, value, "bad size argument.");
    return engine::Color3B(ColorPart(p[0]), ColorPart(p[1]), ColorPart(p[2]));
}

engine::Color4B ToColor4B(const ControlMap& controls, const std::string& value) {
    const auto p = Parts<4>(controls, value, "bad color4b argument.");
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
