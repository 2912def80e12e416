/*
 * Shows queued notices one at a time on a bar. The queue and the scrolling flag are static and so
 * outlive any strip, while the bar and its children belong to one strip. Each frame, update()
 * saves the scroll progress, drops a finished notice and lets showFirst() build the next; a bar
 * without children means that nothing is on display.
 */
#include "NoticeLayer.h"

#include <cstdlib>

#include "CoreHooks.h"
#include "Layout.h"
#include "LinearLayout.h"
#include "StringUtil.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/Clock.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "views/ScrollView.h"

using engine::Point;
using engine::Size;

std::vector<Notice> NoticeLayer::m_Notices;
bool NoticeLayer::m_TextScrolling = false;

namespace {
// Whole seconds only, so a duration of 2 ends when the difference reaches 3.
int now() { return static_cast<int>(engine::Clock::nowSeconds()); }
}  // namespace

NoticeLayer* NoticeLayer::AddTo(engine::Scene* scene) {
  NoticeLayer* strip = create();
  if (strip && scene) scene->addChild(strip, kZOrder);
  return strip;
}

// Text that does not start with a number, or is empty, gives a duration of 0.
void NoticeLayer::show(const std::string& text) { show(text, std::atoi(configData(kDurationConfigId).c_str())); }

void NoticeLayer::show(const std::string& text, int duration) {
  Notice notice;
  notice.text = text;
  notice.duration = duration;
  m_Notices.push_back(notice);
}

void NoticeLayer::TextScrollStartCallBack() { m_TextScrolling = true; }
void NoticeLayer::TextScrollFinishedCallBack() { m_TextScrolling = false; }

bool NoticeLayer::init() {
  if (!engine::Layer::init()) return false;
  scheduleUpdate();
  const Size win = engine::Director::sharedDirector()->getWinSize();
  m_bar = engine::Sprite::create("CommonRes/notice.png");
  if (!m_bar) return false;
  m_bar->setAnchorPoint(Point(0.5f, 0.5f));
  m_bar->setPosition(Point(win.width * 0.5f, win.height * 0.85f));
  m_bar->setVisible(false);
  addChild(m_bar);
  return true;
}

void NoticeLayer::UpdatePosition(const Point& position) { m_bar->setPosition(position); }

void NoticeLayer::update(float) {
  if (!m_Notices.empty() && m_bar->getChildrenCount() > 0) {
    Notice& first = m_Notices.front();
    const int x = static_cast<int>(m_text->getPositionX());
    // A text at x = 200 in a view 600 wide has come in by 400 points; a later strip starts from
    // that value.
    if (x < m_viewSize.width) first.scrollOffset = static_cast<int>(m_viewSize.width - x);
    // A wide notice can go only between two passes, when the finish callback has cleared the flag
    // and the 0.4 s delay is running.
    if (now() - first.startTime > first.duration && !m_TextScrolling) {
      m_bar->removeAllChildrenWithCleanup(true);
      m_view = nullptr;
      m_text = nullptr;
      m_Notices.erase(m_Notices.begin());
    }
  }
  // Runs after the removal above, so the next notice takes over in the same frame and the bar is
  // not hidden in between.
  if (!m_Notices.empty() && m_bar->getChildrenCount() == 0) showFirst();
  if (m_bar->isVisible() && m_bar->getChildrenCount() == 0) m_bar->setVisible(false);
}

void NoticeLayer::showFirst() {
  Notice& first = m_Notices.front();
  if (first.startTime == 0) first.startTime = now();
  m_text = LinearLayout::create();
  m_text->addString(first.text, getDefaultFont(), 26, engine::Color3B(255, 255, 255));
  m_text->m_limitType = LinearLayout::LIMIT_NONE;
  m_text->calculateAllLines();
  m_text->updateLayout();
  const Size textSize = m_text->getContentSize();
  // Leaves 10 points free on either side: a bar of 620 gives a view of 600.
  m_viewSize = Size(m_bar->getContentSize().width - 20, textSize.height);
  m_view = engine::ScrollView::create(m_viewSize);
  m_view->setTouchEnabled(false);
  m_view->setContentSize(m_viewSize);
  Layout(m_view, kAnchorBottomLeft, m_bar, kAnchorCenter, Point(-m_viewSize.width / 2, -m_viewSize.height / 2), true);
  m_view->addChild(m_text, 0, kTextTag);
  m_bar->addChild(m_view, 0, kViewTag);
  m_bar->setVisible(true);

  if (textSize.width > m_viewSize.width) {
    m_text->setPositionX(m_viewSize.width - first.scrollOffset);
    float span = textSize.width + m_viewSize.width;
    if (first.scrollOffset < span) span -= first.scrollOffset;
    const int m = static_cast<int>(span);
    // With a text of 1000, a view of 600 and no offset, it moves 1600 points in 20 s, from 600 to
    // -1000, then jumps back to 600.
    m_text->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(0.4f), engine::CallFunc::create(&NoticeLayer::TextScrollStartCallBack),
         engine::MoveBy::create(m / kScrollSpeed, Point(static_cast<float>(-m), 0)),
         engine::MoveBy::create(0, Point(textSize.width + m_viewSize.width, 0)),
         engine::CallFunc::create(&NoticeLayer::TextScrollFinishedCallBack)})));
  } else {
    // A strip that went away in mid-pass may have left the flag set, which would keep this notice
    // from being dropped.
    m_TextScrolling = false;
    Layout(m_text, kAnchorCenter, m_view, kAnchorCenter, Point(0, 0), true);
  }
  m_bar->setOpacity(130);
}
