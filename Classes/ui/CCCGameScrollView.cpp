/*
 * Keeps the pages in one wide container and the dots on the view itself, both tagged by page
 * index. A touch goes to the current page and to the base scroll view together, until a sideways
 * drag takes it away from the page. When the finger lifts, a moved offset goes through snap to
 * scrollToPage, which starts the glide and schedules onScrollEnd; that builds the neighbours,
 * tells the delegate and updates the dots. Until then m_currentPage is still the page last rested
 * on. createContainer has to run first.
 */
#include "CCCGameScrollView.h"

#include <algorithm>
#include <cmath>

#include "Layout.h"
#include "SoundEffect.h"
#include "director/Director.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "touch/TouchDispatcher.h"

using engine::Layer;
using engine::Node;
using engine::Point;
using engine::Size;

namespace {

const char* kDotCurrent = "CharacterMainLayer/Point1.png";
const char* kDotOther = "CharacterMainLayer/Point2.png";

}  // namespace

CCCGameScrollView* CCCGameScrollView::create() { return engine::createAutoreleased<CCCGameScrollView>(); }

CCCGameScrollView::~CCCGameScrollView() {
  engine::safeRelease(m_touchedPage);
  engine::safeRelease(m_indicatorFrame);
}

bool CCCGameScrollView::init() {
  if (!ScrollView::init()) return false;
  setDirection(engine::kScrollViewDirectionHorizontal);
  return true;
}

bool CCCGameScrollView::createContainer(CCCGameScrollViewDelegate* delegate, int pageCount, const Size& pageSize,
                                        bool showDots) {
  if (m_pages) m_pages->removeAllChildren();
  releaseTouchedPage();
  // Dots of an earlier build are tagged by page on the view itself.
  for (int i = 0; i < m_pageCount; ++i)
    if (Node* dot = getChildByTag(i)) removeChild(dot, true);
  // The loop above needs the old count to find the old dots, so the new one is stored only now.
  m_pageCount = pageCount;
  m_pageSize = pageSize;
  m_pageDelegate = delegate;
  setDelegate(delegate);
  m_currentPage = 0;

  m_pages = Layer::create();
  m_pages->setAnchorPoint(engine::PointZero);
  m_pages->setPosition(engine::PointZero);
  setContainer(m_pages);
  engine::safeRelease(m_indicatorFrame);
  m_indicatorFrame = Node::create();
  m_indicatorFrame->retain();

  createPage(0);
  createPage(1);
  const float strip = m_pageCount > 1 ? kDotStripHeight : 0;
  if (m_pageCount <= 1) setTouchEnabled(false);
  if (Node* first = getPage(0)) m_pageSize = first->getContentSize();
  m_indicatorFrame->setContentSize(Size(m_pageSize.width, m_pageSize.height + strip));

  if (m_pageCount > 1) {
    for (int i = 0; i < m_pageCount; ++i) {
      engine::Sprite* dot = engine::Sprite::create(i == 0 ? kDotCurrent : kDotOther);
      if (!dot) continue;
      dot->setTag(i);
      // Dots stand 30 points apart, centred as a row: three pages give offsets of -30, 0 and 30
      // from the middle.
      Layout(dot, kAnchorBottom, m_indicatorFrame, kAnchorBottom, Point(-(m_pageCount - 1) * 15.0f + 30.0f * i, 0),
             true);
      addChild(dot, dot->getZOrder(), i);
      dot->setVisible(showDots);
    }
  }
  m_pages->setContentSize(Size(m_pageCount * m_pageSize.width, m_pageSize.height));
  setViewSize(m_indicatorFrame->getContentSize());
  setContentOffset(engine::PointZero);
  return true;
}

void CCCGameScrollView::createPage(int index) {
  // Callers pass neighbours without checking them: an index that is out of range or already built
  // ends here.
  if (!m_pageDelegate || !m_pages || index < 0 || index >= m_pageCount || m_pages->getChildByTag(index)) return;
  Layer* page = m_pageDelegate->cellAtIndex(m_pageSize, index);
  if (!page) return;
  // ccTouchBegan hands touches to the page, so the page must not also receive them from the
  // dispatcher.
  page->setTouchEnabled(false);
  page->setAnchorPoint(engine::PointZero);
  page->setPosition(Point(index * m_pageSize.width, m_pageCount > 1 ? kDotStripHeight : 0));
  page->setTag(index);
  m_pages->addChild(page);
}

Node* CCCGameScrollView::getPage(int index) const { return m_pages ? m_pages->getChildByTag(index) : nullptr; }

int CCCGameScrollView::pageAt(const Point& offset) const {
  if (m_pageSize.width <= 0) return 0;
  // Offsets run negative as the content moves left, and the fraction is cut off: -1330 on
  // 600-point pages gives 2.2, so page 2.
  return static_cast<int>(std::fabs(offset.x / m_pageSize.width));
}

int CCCGameScrollView::getCurPage() const { return m_pages ? pageAt(getContentOffset()) : 0; }

// A silent jump: no sound and no call to the delegate. index has to be a valid page, since it goes
// into the offset and m_currentPage as given.
void CCCGameScrollView::setCurPage(int index) {
  createPage(index);
  createPage(index - 1);
  createPage(index + 1);
  setContentOffset(Point(-index * m_pageSize.width, 0));
  m_currentPage = index;
  updatePagesAndDots(index);
}

void CCCGameScrollView::updatePagesAndDots(int page) {
  if (m_pageCount < 2) return;
  for (int i = 0; Node* p = getPage(i); ++i) p->setVisible(i == page);
  engine::TextureCache* textures = engine::TextureCache::sharedTextureCache();
  for (int i = 0; i < m_pageCount; ++i)
    if (auto* dot = dynamic_cast<engine::Sprite*>(getChildByTag(i)))
      dot->setTexture(textures->addImage(i == page ? kDotCurrent : kDotOther));
}

void CCCGameScrollView::showAllPages() {
  for (int i = 0; Node* p = getPage(i); ++i) p->setVisible(true);
}

void CCCGameScrollView::scrollToPage(int index) {
  if (!m_pages) return;
  // Drops the onScrollEnd of an earlier glide, which could otherwise fire before this one has
  // landed.
  unscheduleAllSelectors();
  if (index != m_currentPage) playToolkitSoundEffect(kPageSound);
  const Point target(-(m_pageSize.width * index), 0);
  // The speed is constant, so time follows distance: 470 points at 2000 a second take 0.235 s.
  const float seconds = getContentOffset().getDistance(target) / m_scrollSpeed;
  setContentOffsetInDuration(target, seconds);
  scheduleOnce(schedule_selector(CCCGameScrollView::onScrollEnd), seconds);
}

void CCCGameScrollView::scrollToNextPage() {
  // During a glide a second call aims at the same page again, because m_currentPage moves on when
  // the glide ends.
  if (m_currentPage + 1 < m_pageCount) scrollToPage(m_currentPage + 1);
}

void CCCGameScrollView::scrollToPrePage() {
  if (m_currentPage > 0) scrollToPage(m_currentPage - 1);
}

void CCCGameScrollView::onScrollEnd(float) {
  const int c = getCurPage();
  createPage(c + 1);
  createPage(c - 1);
  if (c != m_currentPage) {
    // Set before the callback, so that a delegate calling scrollToNextPage from it starts at the
    // new page.
    m_currentPage = c;
    if (m_pageDelegate) m_pageDelegate->scrollViewScrollEnd(getPage(c), c);
  }
  updatePagesAndDots(c);
}

void CCCGameScrollView::refresh() {
  for (int i = 0; Node* p = getPage(i); ++i)
    if (auto* r = dynamic_cast<IRefreshable*>(p)) r->refresh();
}

void CCCGameScrollView::snap(const Point& start, const Point& end) {
  int page = pageAt(start);
  const int dx = static_cast<int>(end.x - start.x);
  const float fifth = getViewSize().width / 5;
  // Content moving left means the next page. On a 600-point view the limit is 120 and must be
  // passed: -121 moves on, -120 glides back.
  if (dx < -fifth)
    ++page;
  else if (dx > fifth)
    --page;
  page = std::max(0, std::min(m_pageCount - 1, page));
  scrollToPage(page);
}

void CCCGameScrollView::releaseTouchedPage() { engine::safeRelease(m_touchedPage); }

void CCCGameScrollView::registerWithTouchDispatcher() {
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
}

bool CCCGameScrollView::ccTouchBegan(engine::Touch* touch, engine::Event* event) {
  if (!m_pages) return false;
  // Noted before the page or the base view acts on the touch; ccTouchEnded compares against it to
  // tell a tap from a scroll.
  m_startOffset = getContentOffset();
  m_touchStart = convertTouchToNodeSpace(touch);
  releaseTouchedPage();
  if (auto* page = dynamic_cast<Layer*>(getPage(m_currentPage))) {
    if (page->ccTouchBegan(touch, event)) {
      page->retain();
      m_touchedPage = page;
    }
  }
  const bool claimed = ScrollView::ccTouchBegan(touch, event);
  if (!claimed && m_touchedPage) {
    // The view will hear no more of this touch, so neither would the page.
    m_touchedPage->ccTouchCancelled(touch, event);
    releaseTouchedPage();
  }
  return claimed;
}

void CCCGameScrollView::ccTouchMoved(engine::Touch* touch, engine::Event* event) {
  if (m_touchedPage && std::fabs(convertTouchToNodeSpace(touch).x - m_touchStart.x) > kPageTouchSlop) {
    m_touchedPage->ccTouchCancelled(touch, event);
    releaseTouchedPage();
  }
  ScrollView::ccTouchMoved(touch, event);
  showAllPages();
}

void CCCGameScrollView::ccTouchEnded(engine::Touch* touch, engine::Event* event) {
  ScrollView::ccTouchEnded(touch, event);
  if (m_touchedPage) {
    // Kept alive through its handler, which may remove it.
    Layer* page = m_touchedPage;
    // Cleared before the handler runs: should that rebuild the view, releaseTouchedPage finds
    // nothing to release, and the page is released once, below.
    m_touchedPage = nullptr;
    page->ccTouchEnded(touch, event);
    page->release();
    return;
  }
  const Point offset = getContentOffset();
  if (offset != m_startOffset) {
    snap(m_startOffset, offset);
    return;
  }
  if (m_pageDelegate) {
    const int index = pageAt(offset);
    m_pageDelegate->scrollViewClick(offset, touch->getLocation(), getPage(index), index);
  }
}

void CCCGameScrollView::ccTouchCancelled(engine::Touch* touch, engine::Event* event) {
  ScrollView::ccTouchCancelled(touch, event);
  if (m_touchedPage) {
    Layer* page = m_touchedPage;
    m_touchedPage = nullptr;
    page->ccTouchCancelled(touch, event);
    page->release();
    return;
  }
  // A cancelled drag may have stopped between pages, so it snaps like a finished one.
  snap(m_startOffset, getContentOffset());
}
