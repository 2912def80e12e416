// Faults a player sees on a screen, read back from its scene graph: a
// dialog's control off the screen or outside its panel's frame, two buttons
// of one panel on top of each other, a label of a panel left empty, a count
// that reads negative. Tests run these over the screens once they have
// opened; the functions look and change nothing.
//
// A layout file declares its panel: the control with the attribute
// frame="true" is the box its other visible controls keep to. A control meant
// to stand over the frame's edge (a close button on the corner) carries
// outside_frame="true"; a button that other buttons stand on (a row's tap
// panel) carries holds_buttons="true"; a label left empty on purpose carries
// may_be_empty="true". The builder ignores these attributes.
//
// Each fault is one line naming the layout file and the control. Game
// thread; the nodes must outlive the call.
#pragma once

#include <string>
#include <vector>

#include "base/Geometry.h"

class ConfigurableNode;
namespace engine {
class Node;
}

// The node's box in world coordinates: its content size (a scroll view's
// visible size) through its world transform.
engine::Rect screenBox(const engine::Node* node);

// `inner` lies in `outer`, give or take half a point of rounding.
bool boxWithin(const engine::Rect& inner, const engine::Rect& outer);
// The two boxes share more than a sliver (touching edges do not count).
bool boxesOverlap(const engine::Rect& a, const engine::Rect& b);

// A label's text that shows a count below zero: "-2", "-1/60", "Lv.-1".
bool showsNegativeCount(const std::string& text);

// The faults of a dialog's or panel's layout on screen: its visible controls
// inside the window and inside the frame, its visible buttons apart and its
// visible labels filled. Nothing for a layout whose file declares no frame
// (a screen's strip or column, placed by its screen).
std::vector<std::string> checkLayout(ConfigurableNode* layout, const engine::Size& window);

// Every fault under `root`: each visible layout (checkLayout) and every
// visible label anywhere that shows a negative count.
std::vector<std::string> checkScreen(engine::Node* root, const engine::Size& window);

// For screens built in code: each of `parts` (visible ones only) inside
// `frame`, named by `names` in the faults.
std::vector<std::string> checkInside(const engine::Node* frame, const std::vector<const engine::Node*>& parts,
                                     const std::vector<std::string>& names);
// Every visible label under `root` whose text is empty.
std::vector<std::string> checkLabelsFilled(const engine::Node* root);
// Each pair of the visible `nodes` apart.
std::vector<std::string> checkApart(const std::vector<const engine::Node*>& nodes,
                                    const std::vector<std::string>& names);
