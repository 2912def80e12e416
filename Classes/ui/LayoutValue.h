// The values of the layout files: sizes, points, rectangles, colours and
// anchors written as ","-separated layout expressions, and the expressions
// themselves, which may refer to other controls of the same file as
// "[name.property]" (and "[import.name.property]" through nested layout
// nodes). Properties: width, height (content size), x, y (position),
// z_order and scale.
//
// Expressions are evaluated by one process-wide ExprEval with ':' between
// function arguments, so that "Max(1:2)" works inside a "w,h" value. Game
// thread only (the evaluator and the controls are unguarded). Every parser
// raises GameException on a malformed value; an expression whose arithmetic
// is malformed gives the evaluator's value for it instead (0 for an error
// found at its end).
#pragma once

#include <map>
#include <string>

#include "base/Geometry.h"

namespace engine {
class Node;
}

// A layout node's controls by their "name"; "root" is the layout node.
// Looked up by any text type (references are read out of expressions).
using ControlMap = std::map<std::string, engine::Node*, std::less<>>;

// An anchor name ("TopLeft" ... "Center") to its code; raises
// "bad anchor point: <name>\n" for any other text.
int ToAnchor(const std::string& name);

engine::Size ToCCSize(const ControlMap& controls, const std::string& value);     // "bad size argument."
engine::Point ToCCPoint(const ControlMap& controls, const std::string& value);   // "bad point argument."
engine::Rect ToRect(const ControlMap& controls, const std::string& value);      // "bad rect argument."
// Each part truncated to an unsigned integer (negative gives 0), low 8 bits.
engine::Color3B ToColor3B(const ControlMap& controls, const std::string& value);  // "bad size argument."
engine::Color4B ToColor4B(const ControlMap& controls, const std::string& value);  // "bad color4b argument."

// One layout expression as a float.
float Eval(const ControlMap& controls, const std::string& expression);

// Replaces the control references of `expression` by their values, in place.
// A reference to a name that is not registered makes the whole expression
// "0". Raises "can not find control <ref>" for a reference without a
// property and "can not find control expression <ref>" for an unknown one.
void ChangeVar(const ControlMap& controls, std::string& expression);
