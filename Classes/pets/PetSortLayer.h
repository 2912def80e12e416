// The sort popup of the pet lists (upgrade, evolution, decomposition): six
// buttons re-sort the screen's list by quality colour, by the default order
// or by the time pets were obtained. The screen is the running scene's child
// with tag 2 and implements PetSortDelegate; the popup sorts the screen's
// index vector in place with the core's sortPets, reloads its table and
// tells it the sort.
//
// The popup is an engine node on the running scene from its opening until a
// sort or the close button removes it; while it is shown the scene's
// temporary blocker keeps the screen behind from touches. Game thread only.
#pragma once

#include <string>
#include <vector>

#include "PetEquipSort.h"
#include "base/Geometry.h"
#include "node/Layer.h"

namespace engine {
class MenuItem;
class MenuItemImage;
class TableView;
}  // namespace engine

// What a sortable pet list offers the popup.
class PetSortDelegate {
public:
  virtual ~PetSortDelegate() = default;
  // The list order: indexes into the cached pet list, sorted in place.
  virtual std::vector<int>& getVector() = 0;
  // The table that shows the list (null: nothing to reload).
  virtual engine::TableView* getTableView() = 0;
  virtual void handleSortEvent(PetSortType type) = 0;
};

namespace petsort {

constexpr int kButtons = 6;
// The sort a button stands for: its tag, the default (4) counting as the
// evolution list's default (6) over the evolution screen.
int sortOfButton(int tag, bool evolution);
// The button that shows the current sort (disabled in the popup): 6 counts
// as 4.
int buttonOfSort(int sortType);
// A button's pictures: "_n" normal, "_p" selected, "_s" disabled.
std::string buttonPicture(int tag, char state);

}  // namespace petsort

class PetSortLayer : public engine::Layer {
public:
  static constexpr int kZOrder = 101;
  static constexpr int kMenuPriority = -1000;
  static constexpr int kBlockerPriority = -999;

  static PetSortLayer* create();
  bool init() override;
  void onExit() override;

  void setDelegate(PetSortDelegate* delegate) { m_pDelegate = delegate; }
  PetSortDelegate* getDelegate() const { return m_pDelegate; }
  // The screen's filter button and its displayed size.
  void setAnchorItem(engine::MenuItem* item) { m_pAnchorItem = item; }
  engine::MenuItem* getAnchorItem() const { return m_pAnchorItem; }
  void setButtonSize(const engine::Size& size) { m_buttonSize = size; }
  const engine::Size& getButtonSize() const { return m_buttonSize; }
  // Set when the popup serves the pet-evolution screen.
  void setEvolution(bool evolution) { m_bEvolution = evolution; }
  bool isEvolution() const { return m_bEvolution; }
  // Builds the buttons (the current sort's disabled); the opener calls it
  // once the settings above are made.
  void buildButtons();

  // The sort buttons' handler: sorts by the sender's tag (choose).
  void onBtnSort(engine::Object* sender);
  void onBtnClose(engine::Object* sender);
  // Applies the sort of button `tag`: remembered in s_eSortType, the
  // delegate's list sorted and reloaded, the filter button shows the sort,
  // the popup closes.
  void choose(int tag);
  // The filter button takes the pictures of sort button `tag` (0-5).
  void setSelectMenuImag(int tag);
  engine::MenuItemImage* button(int tag) const;

  static PetSortType s_eSortType;  // kPetSortNone after logout

private:
  PetSortDelegate* m_pDelegate = nullptr;     // not retained
  engine::MenuItem* m_pAnchorItem = nullptr;  // not retained
  engine::Size m_buttonSize;
  bool m_bEvolution = false;
  bool m_bOrder = false;               // sortPets' ascending flag: never set
  engine::Node* m_pContent = nullptr;  // a child
  engine::Node* m_pBackground = nullptr;
  engine::Node* m_pMenu = nullptr;
};
