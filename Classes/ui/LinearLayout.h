// A ViewGroup that flows its children into lines no wider than a limit,
// cutting a text label that does not fit at the limit into two labels, then
// places the block of lines by a block alignment and the items of each line
// by a vertical alignment.
//
// Users set the public settings, add texts or children, then call
// calculateAllLines and updateLayout (in that order) after every change.
// Game thread only; owns its children through the node tree.
#pragma once

#include <vector>

#include "ViewGroup.h"
#include "base/Geometry.h"

struct oneLineStruct {
  std::vector<engine::Node*> nodes;  // children of the layout, in order
  float width = 0;
  float height = 0;
};

class LinearLayout : public ViewGroup {
public:
  // Where the block of lines stands in the layout's area.
  enum ALIGNMENT {
    ALIGN_TOP_LEFT = 0,
    ALIGN_TOP = 1,
    ALIGN_TOP_RIGHT = 2,
    ALIGN_LEFT = 3,
    ALIGN_CENTER = 4,
    ALIGN_RIGHT = 5,
    ALIGN_BOTTOM_LEFT = 6,
    ALIGN_BOTTOM = 7,
    ALIGN_BOTTOM_RIGHT = 8,
  };
  // Where the items of a line stand in it.
  enum CHILD_ALIGNMENT { CHILD_ALIGN_TOP = 0, CHILD_ALIGN_MIDDLE = 1, CHILD_ALIGN_BOTTOM = 2 };
  // What limits a line's width.
  enum LIMIT_TYPE { LIMIT_CONTENT_WIDTH = 0, LIMIT_LINE_WIDTH = 1, LIMIT_NONE = 2 };

  // An empty layout: limit by its own content width, block at the bottom
  // left, items on the line's bottom.
  static LinearLayout* create();

  // Unit anchor points of the two alignments; (0, 0) for a value outside
  // the table (the values come from layout files).
  static engine::Point getLayoutAnchorPoint(int alignment);
  static engine::Point getChildAnchorPoint(int childAlignment);

  // Flows the children into m_lines and sets m_totalHeight (and, limited by
  // m_lineWidth or unlimited, the content size). A line narrower than one
  // character still takes one character of a label.
  void calculateAllLines();
  // Positions the children of m_lines.
  void updateLayout() override;

  float m_lineWidth = 0;    // points; the limit of LIMIT_LINE_WIDTH
  float m_totalHeight = 0;  // sum of the line heights of the last calculation
  int m_alignment = ALIGN_BOTTOM_LEFT;
  int m_childAlignment = CHILD_ALIGN_BOTTOM;
  int m_limitType = LIMIT_CONTENT_WIDTH;
  std::vector<oneLineStruct> m_lines;

private:
  float lineLimit() const;
};
