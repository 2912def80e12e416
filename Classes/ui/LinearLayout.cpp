/*
 * Flows the children from left to right into lines and then turns those lines into positions.
 * calculateAllLines does the first half and leaves its result in m_lines and m_totalHeight;
 * updateLayout only reads them, so it places stale lines if the first call is skipped after a
 * change. The flow also alters the children: it sets their anchor points and splits labels that
 * are too long. Nothing here joins the pieces again, so a later calculation flows them as separate
 * labels.
 */
#include "LinearLayout.h"

#include <algorithm>
#include <array>
#include <string>

#include "text/Label.h"

namespace {

// The limit of LIMIT_NONE, in points.
constexpr float kUnlimitedWidth = 100000;
// The height of a line that a line break ends while it holds nothing.
constexpr float kEmptyLineHeight = 20;

// Ordered like ALIGNMENT, row by row from the top left, so that an alignment value is its own
// index.
const std::array<engine::Point, 9>& ANCHOR_POINT() {
  static const std::array<engine::Point, 9> points = {
      engine::Point(0, 1),    engine::Point(0.5f, 1),    engine::Point(1, 1),
      engine::Point(0, 0.5f), engine::Point(0.5f, 0.5f), engine::Point(1, 0.5f),
      engine::Point(0, 0),    engine::Point(0.5f, 0),    engine::Point(1, 0),
  };
  return points;
}

// x is 0 throughout because items are placed by their left edge; only the height varies.
const std::array<engine::Point, 3>& CHILD_ANCHOR_POINT() {
  static const std::array<engine::Point, 3> points = {engine::Point(0, 1), engine::Point(0, 0.5f), engine::Point(0, 0)};
  return points;
}

// The room a child takes in a line. updateLayout advances x by the same product, and the two must
// agree or items would overlap or drift apart.
engine::Size scaledSize(const engine::Node* node) {
  return engine::Size(node->getContentSize().width * node->getScaleX(),
                      node->getContentSize().height * node->getScaleY());
}

}  // namespace

LinearLayout* LinearLayout::create() {
  return engine::createAutoreleasedWith<LinearLayout>([](LinearLayout* l) { return l->init(); });
}

engine::Point LinearLayout::getLayoutAnchorPoint(int alignment) {
  if (alignment < 0 || alignment >= static_cast<int>(ANCHOR_POINT().size())) return engine::PointZero;
  return ANCHOR_POINT()[alignment];
}

engine::Point LinearLayout::getChildAnchorPoint(int childAlignment) {
  if (childAlignment < 0 || childAlignment >= static_cast<int>(CHILD_ANCHOR_POINT().size())) {
    return engine::PointZero;
  }
  return CHILD_ANCHOR_POINT()[childAlignment];
}

float LinearLayout::lineLimit() const {
  switch (m_limitType) {
    case LIMIT_CONTENT_WIDTH: return getContentSize().width;
    case LIMIT_LINE_WIDTH: return m_lineWidth;
    case LIMIT_NONE: return kUnlimitedWidth;
    default: return 0;
  }
}

void LinearLayout::calculateAllLines() {
  m_lines.clear();
  const float limit = lineLimit();
  const engine::Point childPoint = getChildAnchorPoint(m_childAlignment);
  oneLineStruct line;
  // Stores a copy of the line and starts an empty one, so a caller must read what it still needs
  // from the old line beforehand.
  const auto emit = [this, &line](float width, float height) {
    line.width = width;
    line.height = height;
    m_lines.push_back(line);
    line = oneLineStruct();
  };

  // The children are read anew at each step: a cut label adds one after itself.
  for (std::size_t i = 0; i < getChildren().size(); ++i) {
    engine::Node* child = getChildren()[i];
    child->setAnchorPoint(childPoint);
    const engine::Size box = scaledSize(child);
    const float widened = line.width + box.width;
    auto* label = dynamic_cast<engine::LabelTTF*>(child);

    // A label with a line break ends the line but is not listed in it, so updateLayout never
    // places it.
    if (label && label->string().find('\n') != std::string::npos) {
      emit(widened, line.height > 0 ? line.height : kEmptyLineHeight);
      continue;
    }
    if (widened < limit) {
      line.nodes.push_back(child);
      line.width = widened;
      line.height = std::max(line.height, box.height);
      continue;
    }
    // An exact fit closes the line at once, so the next child starts a fresh line instead of being
    // cut against no room.
    if (widened == limit) {
      line.nodes.push_back(child);
      emit(widened, std::max(line.height, box.height));
      continue;
    }
    if (label) {
      std::string rest = label->string(), prefix;
      // Leaves in prefix what fits the remaining room and in rest what does not. With a limit of
      // 200 and 160 used, a label 80 wide keeps the half that fits in 40.
      StringUnit::cutStringByWidth(rest, prefix, limit - line.width, label->getFontName(),
                                   static_cast<int>(label->getFontSize()));
      if (prefix.empty() && line.width <= 0) {
        // Narrower than one character: the line takes one anyway, or
        // the rest would be cut again on every following line.
        std::string bytes;
        std::uint32_t code = 0;
        std::size_t length = 0;
        // length counts the bytes of the first character, so a multibyte character moves as a
        // whole.
        StringUnit::getCode(rest, bytes, code, length);
        prefix = rest.substr(0, length);
        rest.erase(0, length);
      }
      label->setString(prefix.c_str());
      if (!rest.empty()) {
        engine::FontDefinition def = m_stringUnit.getFontDefinition();
        // The remainder takes the colour of the label it was cut from, which may differ from the
        // default definition's.
        def.m_fontFillColor = label->getColor();
        engine::LabelTTF* next = engine::LabelTTF::createWithFontDefinition(rest.c_str(), def);
        // Same z order, later arrival: it sorts right after the label.
        engine::Node::addChild(next, label->getZOrder());
      }
      // Measured again because the label now holds only the prefix; box still has the uncut size.
      const engine::Size cut = scaledSize(label);
      line.nodes.push_back(label);
      emit(line.width + cut.width, std::max(line.height, cut.height));
      continue;
    }
    // A node cannot be cut, so it opens the next line. One wider than the limit does so too, even
    // on an empty line, which is then recorded as a line of size 0 x 0 before it.
    const float width = line.width;
    emit(width, line.height);
    if (limit > width) {
      line.nodes.push_back(child);
      line.width = box.width;
      line.height = box.height;
    }
  }
  // A line break at the very end adds no empty line, since nothing is left to store.
  if (line.width > 0) emit(line.width, line.height);

  m_totalHeight = 0;
  float widest = 0;
  for (const oneLineStruct& l : m_lines) {
    m_totalHeight += l.height;
    widest = std::max(widest, l.width);
  }
  // The widest line becomes a fixed limit, so later calculations wrap there unless the caller sets
  // LIMIT_NONE again.
  if (m_limitType == LIMIT_NONE) {
    m_lineWidth = widest;
    m_limitType = LIMIT_LINE_WIDTH;
  }
  if (m_limitType == LIMIT_LINE_WIDTH) setContentSize(engine::Size(m_lineWidth, m_totalHeight));
}

void LinearLayout::updateLayout() {
  const engine::Point block = getLayoutAnchorPoint(m_alignment);
  const float childY = getChildAnchorPoint(m_childAlignment).y;
  engine::Size area(0, m_totalHeight);
  if (m_limitType == LIMIT_CONTENT_WIDTH) {
    area = getContentSize();
  } else if (m_limitType == LIMIT_LINE_WIDTH) {
    area = engine::Size(m_lineWidth, m_totalHeight);
  }
  const engine::Point origin(area.width * block.x, area.height * block.y);
  // The block's top, measured from origin. Centred in 200 x 65, origin is (100, 32.5) and y is
  // 32.5; a first line of 140 x 40 with middle items starts at x -70 and y 12.5, which gives (30,
  // 45).
  float y = (1 - block.y) * m_totalHeight;
  for (const oneLineStruct& line : m_lines) {
    float x = -(line.width * block.x);
    const float itemY = y - line.height * (1 - childY);
    for (engine::Node* node : line.nodes) {
      node->setPosition(origin.x + x, origin.y + itemY);
      x += node->getContentSize().width * node->getScaleX();
    }
    y -= line.height;
  }
}
