// The chat's faces and its one-line bar: CFaceAnimation, an animated face
// sprite of the face set (FaceTable record 1) whose animations are kept per
// name for the whole process; SelectFaceDialog, the face picker of the chat
// window that writes face codes into an edit box and has a delete key; and
// ChatMiniNode, the bar that shows the three newest world lines. Game
// thread only; the picker and the bar are engine nodes owned by their
// parents, the edit box the picker writes into by the chat window.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ConfigurableDataSource.h"
#include "sprite/Sprite.h"
#include "views/EditBox.h"
#include "views/TableView.h"

class ConfigurableNode;
namespace engine {
class Animation;
class MenuItem;
}  // namespace engine

// The names of the face set: the first Count names of FaceTable record 1.
// Empty when the table or its record 1 is missing.
std::vector<std::string> chatFaceNames();

class CFaceAnimation : public engine::Sprite {
public:
  // An autoreleased face, or null when the name is not in the face set
  // (with no face table loaded at all, any non-empty name: the frames
  // decide what shows).
  static CFaceAnimation* create(const std::string& faceName);
  const std::string& getFaceName() const { return m_face; }
  // "<face>_<n>.png", the sprite frame of a face's n-th picture (from 1).
  static std::string frameName(const std::string& faceName, int n);
  void onEnter() override;

  // Face name to its animation, filled on first use; it holds one
  // reference on each until the process ends.
  struct AnimationMap : std::map<std::string, engine::Animation*> {
    ~AnimationMap();
  };
  static AnimationMap s_mapFaceAnimation;

private:
  std::string m_face;
};

class SelectFaceDialog : public DefaultConfigurableDataSource {
public:
  // The picker takes every touch while it is up. The touch dispatcher
  // serves equal priorities in the order they registered, so at the chat
  // window's own -130 its buttons (the face button that opened the picker
  // among them) would keep the touches it should close on; it stands above
  // the window's topmost handler, the name pop-up's menu at -131.
  static constexpr int kPriority = -132;
  // The grid's tag in the layout (its cells are tagged by index).
  static constexpr int kGridTag = 1;
  // The picker writing into `box` (not retained: the chat window owns
  // both), or null when its layout cannot be built.
  static SelectFaceDialog* create(engine::EditBox* box);
  bool initWithBox(engine::EditBox* box);

  engine::TableViewCell* tableCellAtIndex(const std::string& name, engine::TableView* view, unsigned int idx) override;
  unsigned int numberOfCellsInTableView(const std::string& name, engine::TableView* view) override;
  void tableCellTouched(const std::string& name, engine::TableView* view, engine::TableViewCell* cell) override;
  void tableCellHighlight(const std::string& name, engine::TableView* view, engine::TableViewCell* cell) override;
  void tableCellUnhighlight(const std::string& name, engine::TableView* view, engine::TableViewCell* cell) override;

  // The delete key.
  void OnBtnCancel(engine::Object* sender);
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;

  int faceCount() const { return m_count; }
  ConfigurableNode* layout() const { return m_layout; }

private:
  engine::EditBox* m_box = nullptr;
  ConfigurableNode* m_layout = nullptr;  // a child
  std::vector<std::string> m_faces;
  int m_count = 0;  // cells: the faces and the delete key
};

class ChatMiniNode : public engine::Node, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
  static constexpr unsigned kMaxLines = 3;
  static ChatMiniNode* create();
  bool init() override;
  void updateChat();
  void menuCallbackBtnChat(engine::Object* sender);
  void onBtnMainTask(engine::Object*) {}

  engine::Size tableCellSizeForIndex(engine::TableView* table, unsigned int idx) override;
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
  unsigned int numberOfCellsInTableView(engine::TableView* table) override;
  void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
  void tableCellWillRecycle(engine::TableView*, engine::TableViewCell* cell) override { cell->setTag(-1); }
  engine::TableView* table() const { return m_table; }

private:
  engine::TableViewCell* buildLine(unsigned int idx);
  engine::TableView* m_table = nullptr;
  engine::Node* m_bar = nullptr;
  engine::MenuItem* m_second = nullptr;
  engine::Sprite* m_prompt = nullptr;
};
