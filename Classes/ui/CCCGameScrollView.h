// A horizontal scroll view that shows pages one at a time. A delegate builds
// the pages lazily (the current page and its neighbours, kept once built); a
// swipe of more than a fifth of the view snaps to the next or previous page;
// a row of dots under the pages shows the current one; a tap that did not
// scroll is reported to the delegate. While it rests, pages other than the
// current one are hidden; a drag shows them all.
//
// The page under the finger is offered the touch first and keeps it until
// the finger moves more than kPageTouchSlop points sideways. The view keeps
// that page alive while it holds the touch. The delegate is not retained: it
// is the screen that owns the view. An engine node: game thread only.
#pragma once

#include "IRefreshable.h"
#include "views/ScrollView.h"

class CCCGameScrollViewDelegate : public engine::ScrollViewDelegate {
public:
  // Builds page `index` of `pageSize`.
  virtual engine::Layer* cellAtIndex(const engine::Size& pageSize, int index) = 0;
  // A tap that did not scroll; `touchPoint` in world (GL) coordinates.
  virtual void scrollViewClick(const engine::Point& offset, const engine::Point& touchPoint, engine::Node* page,
                               int index) = 0;
  // The view came to rest on another page.
  virtual void scrollViewScrollEnd(engine::Node* page, int index) = 0;
};

class CCCGameScrollView : public engine::ScrollView, public IRefreshable {
public:
  static CCCGameScrollView* create();
  ~CCCGameScrollView() override;
  bool init() override;

  // Builds the container with pages 0 and 1 and, with more than one page,
  // the dots (shown when `showDots`). One page: no dots and no scrolling.
  bool createContainer(CCCGameScrollViewDelegate* delegate, int pageCount, const engine::Size& pageSize, bool showDots);
  // Jumps to a page without animation.
  void setCurPage(int index);
  // Glides to a page at the scroll speed.
  void scrollToPage(int index);
  void scrollToNextPage();
  void scrollToPrePage();
  // The page under the content offset.
  int getCurPage() const;
  int getPageCount() const { return m_pageCount; }
  // Null when the page is not built.
  engine::Node* getPage(int index) const;
  // Refreshes every built page that can be, in order.
  void refresh() override;
  // Scheduled once when a glide ends.
  void onScrollEnd(float dt);

  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
  void ccTouchCancelled(engine::Touch* touch, engine::Event* event) override;

  const engine::Size& getPageSize() const { return m_pageSize; }
  float getScrollSpeed() const { return m_scrollSpeed; }
  // The view size: a page plus the dot strip.
  engine::Node* getIndicatorFrame() const { return m_indicatorFrame; }

  // Points a touch may move sideways and stay with the page it landed on.
  static constexpr float kPageTouchSlop = 10;
  // Height of the dot strip under the pages.
  static constexpr float kDotStripHeight = 40;
  // The sound of a page change.
  static constexpr int kPageSound = 12;

private:
  void createPage(int index);
  void updatePagesAndDots(int page);
  void showAllPages();
  void snap(const engine::Point& start, const engine::Point& end);
  int pageAt(const engine::Point& offset) const;
  void releaseTouchedPage();

  int m_pageCount = 0;
  int m_currentPage = 0;
  engine::Layer* m_touchedPage = nullptr;  // retained while it holds the touch
  engine::Point m_startOffset;
  engine::Point m_touchStart;
  engine::Size m_pageSize;
  float m_scrollSpeed = 2000;
  engine::Node* m_indicatorFrame = nullptr;  // retained, not in the tree
  engine::Layer* m_pages = nullptr;          // the container
  CCCGameScrollViewDelegate* m_pageDelegate = nullptr;
};
