// A scroll view that lays its children out one after another, horizontally
// or vertically, `spacing` points apart, and slides the children after a
// removed one into its gap. A horizontal list grows to the right in the
// order of adding; a vertical one shows the first child added at the top and
// each new child below the others. A view scrolling both ways does no
// layout and slides nothing. An engine node: game thread only.
#pragma once

#include "actions/Action.h"
#include "views/ScrollView.h"

class CScrollViewAct : public engine::ScrollView {
public:
  // A new layer is the container when `container` is null; null when
  // initialisation fails.
  static CScrollViewAct* create(const engine::Size& viewSize, engine::Node* container);

  // Every child gets anchor (0, 0), positioned by that anchor. The view's
  // container goes to the view itself; every other node is laid out and
  // goes into the container. The one- and two-argument forms use the
  // node's own z order and tag.
  void addChild(engine::Node* child) override;
  void addChild(engine::Node* child, int zOrder) override;
  void addChild(engine::Node* child, int zOrder, long long tag) override;

  // Lays out a node about to be added after the container's children.
  void SetChildPosition(engine::Node* child);

  // Removes the container's child with the tag and slides the children
  // after it into its place (over kSlideSeconds); the content is resized
  // when the last of them arrives.
  void removeChildByTag(int tag, bool cleanup = true) override;

  // The slide of one following child into the gap of a removed child of
  // that size; null for a view scrolling both ways.
  virtual engine::FiniteTimeAction* AbruptChildMoveBy(const engine::Size& removedSize);
  // A following child has finished sliding.
  void AbruptChildMoveByEnd(engine::Node* child);

  void setSpacing(float spacing) { m_spacing = spacing; }
  float getSpacing() const { return m_spacing; }
  // Slides still running.
  int getPendingSlides() const { return m_pendingSlides; }

  static constexpr float kSlideSeconds = 0.3f;

private:
  float m_spacing = 5;
  int m_pendingSlides = 0;
};
