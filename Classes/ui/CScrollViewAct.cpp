/*
 * Places nodes in a scroll view's container as they are added, and closes the gap with timed moves
 * when one is taken out. The shorter add forms end in the three-argument one, which computes the
 * position first and hands the node over second. Removal starts one move per following child and
 * counts them in m_pendingSlides; the end callback counts down, and the last arrival settles the
 * content size. Adding and removing both go by the order of the container's own child list.
 */
#include "CScrollViewAct.h"

#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"

using engine::Node;
using engine::Point;
using engine::Size;

CScrollViewAct* CScrollViewAct::create(const Size& viewSize, Node* container) {
  return engine::createAutoreleasedWith<CScrollViewAct>(
      [&](CScrollViewAct* v) { return v->initWithViewSize(viewSize, container); });
}

void CScrollViewAct::addChild(Node* child) {
  if (child) addChild(child, child->getZOrder(), child->getTag64());
}

void CScrollViewAct::addChild(Node* child, int) {
  if (child) addChild(child, child->getZOrder(), child->getTag64());
}

void CScrollViewAct::addChild(Node* child, int zOrder, long long tag) {
  if (!child) return;
  child->ignoreAnchorPointForPosition(false);
  child->setAnchorPoint(engine::PointZero);
  // The base class adds its container through this same call, from init.
  if (child == m_container) {
    // SetChildPosition works on m_container's children, so the container must not be laid out as
    // if it were a node inside itself.
    ScrollView::addChild(child, zOrder, tag);
    return;
  }
  // Positioned before it is added: the container's last child is taken as the predecessor, which
  // would be the node itself if it were already inside.
  SetChildPosition(child);
  m_container->addChild(child, zOrder, tag);
}

void CScrollViewAct::SetChildPosition(Node* child) {
  // The container's last child is the one laid out last; taking it from the
  // container (rather than remembering a pointer) stays right after removals.
  const std::vector<Node*>& children = m_container->getChildren();
  Node* last = children.empty() ? nullptr : children.back();
  const Size size = child->getContentSize();
  switch (m_direction) {
    case engine::kScrollViewDirectionHorizontal:
      if (!last) {
        child->setPosition(engine::PointZero);
        setContentSize(Size(size.width + m_spacing, size.height));
      } else {
        // With spacing 5, widths 50, 60 and 70 land at 0, 55 and 120, and the content width, which
        // includes a gap after the last node, goes 55, 120, 195. The height stays as the first
        // node set it.
        child->setPosition(
            Point(last->getPositionX() + last->getContentSize().width + m_spacing, last->getPositionY()));
        setContentSize(Size(child->getPositionX() + size.width + m_spacing, getContentSize().height));
      }
      break;
    case engine::kScrollViewDirectionVertical:
      child->setPosition(engine::PointZero);
      if (!last) {
        setContentSize(Size(size.width, size.height + m_spacing));
      } else {
        // The new node takes the bottom at 0, so the others go up by its height and one gap. For
        // heights 30, 40, 30 and spacing 5 the first rises to 45, then 80, and the content ends 80
        // + 30 + 5 = 115 high.
        for (Node* c : children) c->setPositionY(c->getPositionY() + size.height + m_spacing);
        Node* top = children.front();
        setContentSize(Size(getContentSize().width, top->getPositionY() + top->getContentSize().height + m_spacing));
      }
      setContentOffset(minContainerOffset(), false);
      break;
    default: break;
  }
}

void CScrollViewAct::removeChildByTag(int tag, bool cleanup) {
  Node* removed = m_container->getChildByTag(tag);
  if (!removed) return;
  if (m_direction == engine::kScrollViewDirectionHorizontal || m_direction == engine::kScrollViewDirectionVertical) {
    engine::FiniteTimeAction* slide = nullptr;
    // A copy: sliding children may be removed by the actions themselves.
    const std::vector<Node*> children = m_container->getChildren();
    for (Node* c : children) {
      // Children before the removed one are passed while slide is still null, so they stay put.
      if (c == removed) {
        slide = AbruptChildMoveBy(removed->getContentSize());
        m_pendingSlides = 0;
      } else if (slide) {
        ++m_pendingSlides;
        // An action drives a single target, so each follower runs its own copy and the original
        // serves as the pattern.
        c->runAction(slide->copy());
      }
    }
  }
  m_container->removeChild(removed, cleanup);
}

engine::FiniteTimeAction* CScrollViewAct::AbruptChildMoveBy(const Size& removedSize) {
  // Followers lie to the right of the gap or below it, so they move left or up: a removed row 40
  // high with spacing 5 gives +45.
  Point offset;
  if (m_direction == engine::kScrollViewDirectionHorizontal)
    offset = Point(-(m_spacing + removedSize.width), 0);
  else if (m_direction == engine::kScrollViewDirectionVertical)
    offset = Point(0, m_spacing + removedSize.height);
  else
    return nullptr;
  // The call retains this view while a slide is under way.
  return engine::Sequence::createWithTwoActions(
      engine::MoveBy::create(kSlideSeconds, offset),
      engine::CallFuncN::create(this, callfuncN_selector(CScrollViewAct::AbruptChildMoveByEnd)));
}

void CScrollViewAct::AbruptChildMoveByEnd(Node*) {
  if (m_pendingSlides > 1) {
    --m_pendingSlides;
    return;
  }
  if (m_pendingSlides != 1) return;
  m_pendingSlides = 0;
  const std::vector<Node*>& children = m_container->getChildren();
  if (children.empty()) return;
  if (m_direction == engine::kScrollViewDirectionHorizontal) {
    Node* last = children.back();
    setContentSize(Size(last->getPositionX() + last->getContentSize().width + m_spacing, getContentSize().height));
  } else if (m_direction == engine::kScrollViewDirectionVertical) {
    // Stacked again from the bottom.
    children.back()->setPosition(engine::PointZero);
    // The test i-- > 0 makes the loop start at the second child from the end and do nothing for a
    // single child. Two rows 30 high end at 0 and 35, which makes the content 35 + 30 + 5 = 70
    // high.
    for (size_t i = children.size() - 1; i-- > 0;) {
      Node* below = children[i + 1];
      children[i]->setPosition(below->getPosition() + Point(0, below->getContentSize().height + m_spacing));
    }
    Node* top = children.front();
    setContentSize(Size(getContentSize().width, top->getPositionY() + top->getContentSize().height + m_spacing));
    setContentOffset(minContainerOffset(), false);
  }
}
