// The help pages: a modal layer over the running scene (tag and z order
// 10001) with the two lists of help topics of the help table side by side
// and, on the left, the selected topic's sub-titles and paragraphs. Opened
// from the status bar, the menu panel and the settings; a topic of list 1
// that links the screen the help was opened from is selected at once.
//
// HelpLayer owns its two HelpLists and the current ScrollLabel through the
// node tree; it lives until its close button removes it or the scene goes.
// HelpList::LastSelectedItem points into the open layer (not retained) and
// is cleared when a layer is built or leaves the scene; ScrollLabel::HelpTextID
// keeps the last topic between openings. Game thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "GuideTables.h"
#include "node/Layer.h"
#include "views/ScrollView.h"

namespace engine {
class MenuItem;
class Scale9Sprite;
}  // namespace engine

class HelpList;
class ScrollLabel;

namespace help {

// The help table's rows of list `type`, in ascending Id order (none without
// a table).
std::vector<const tables::HelpTableRecord*> rowsOfType(const tables::HelpTable* table, int type);
// The row to select in list 1 when the help is opened from `screenId`: the
// first whose ';'-separated screen ids hold it, else 0; -1 for no rows.
int linkedRow(const std::vector<const tables::HelpTableRecord*>& rows, int screenId);
// The (sub-title, paragraph) pairs a topic shows: in order, up to the first
// empty sub-title.
std::vector<std::pair<std::string, std::string>> topicPairs(const tables::HelpTableRecord& row);

}  // namespace help

class HelpLayer : public engine::Layer {
public:
  static constexpr int kTag = 10001;
  static constexpr int kTouchPriority = -129;

  static HelpLayer* create();
  // Replaces a layer with tag 10001 on the running scene by a new help
  // layer, touch enabled.
  static void ShowHelper();

  bool init() override;
  void onExit() override;
  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;

  // Replaces the detail view by the topic of ScrollLabel::HelpTextID.
  void ShowDetail();
  void onMenuClose(engine::Object* sender);

  HelpList* list(int type) const { return type == 1 ? m_list1 : m_list2; }
  ScrollLabel* detail() const { return m_detail; }

private:
  // The first frame's selection of the chosen topic.
  void selectChosen(float dt);

  HelpList* m_list1 = nullptr;                    // in the list panel
  HelpList* m_list2 = nullptr;                    // in the list panel
  engine::Node* m_listBox1 = nullptr;             // the box around list 1
  engine::Scale9Sprite* m_detailFrame = nullptr;  // in the detail panel
  ScrollLabel* m_detail = nullptr;                // in the detail panel, replaced by ShowDetail
};

class HelpList : public engine::Node {
public:
  // The list entry selected last (not retained); null after logout and
  // whenever a help layer is built or leaves the scene.
  static engine::MenuItem* LastSelectedItem;

  // `owner` holds the list (not retained).
  static HelpList* create(int type, HelpLayer* owner, const engine::Size& size);

  void onEnter() override;
  void onListClicked(engine::Object* sender);

  const std::vector<const tables::HelpTableRecord*>& rows() const { return m_rows; }
  int selectIndex() const { return m_selectIndex; }
  engine::ScrollView* scrollView() const { return m_scroll; }

private:
  void build();

  int m_type = 1;
  HelpLayer* m_owner = nullptr;
  std::vector<const tables::HelpTableRecord*> m_rows;
  int m_selectIndex = -1;  // only list 1 chooses one
  bool m_built = false;
  engine::ScrollView* m_scroll = nullptr;  // a child
};

// The detail view of topic ScrollLabel::HelpTextID: its pairs stacked in a
// vertical scroll view. Scrolling and zooming do nothing else.
class ScrollLabel : public engine::Node, public engine::ScrollViewDelegate {
public:
  static int HelpTextID;  // -1 at start and after logout

  static ScrollLabel* create(const engine::Size& size);

  void scrollViewDidScroll(engine::ScrollView*) override {}
  void scrollViewDidZoom(engine::ScrollView*) override {}

  // The sub-titles and paragraphs shown, top first.
  const std::vector<std::pair<std::string, std::string>>& pairs() const { return m_pairs; }

private:
  bool initWithSize(const engine::Size& size);

  std::vector<std::pair<std::string, std::string>> m_pairs;
};
