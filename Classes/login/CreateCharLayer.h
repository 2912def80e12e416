// The character-creation screen (screen 1003): six figures (three races,
// each male and female) to pick from, the race description, a name box with
// a dice for a random name, and the create button that sends
// CreateNewCharacter. It replaces the login screen (tag 2) and the logo
// layer (tag 1) inside the loading scene, so the scrolling background stays;
// after a created character it polls the scene state for the archive reply
// (31) and enters the hub.
//
// Game thread only. The layer lives from scene() until the loading scene is
// replaced or the back button brings the enter-game screen in its place.
// The creation reply acts on Global and the player state only, never on the
// layer, so it is safe however late it comes.
#pragma once

#include <functional>
#include <string>

#include "menu/ControlButton.h"
#include "node/Layer.h"

namespace engine {
class EditBox;
class LabelTTF;
class MenuItem;
class Node;
class Scene;
class Sprite;
}  // namespace engine

namespace tables {
class RandomName;
}

// Button portraits and large figures by figure index (even male, odd female;
// 0-1 the first race, 2-3 the second, 4-5 the third).
extern const char* const EFFIGY_IMAGE_PATH[6];
extern const char* const CHARACTER_IMAGE_PATH[6];

// One part of a random name: `draw` modulo the count in the Note of row
// `countRow` picks the row whose field is taken. A count of 0 or less (or a
// Note that is no number), a missing count row or a drawn id without a row
// gives an empty part. countRow 0 draws first names, 1 male second names, 2
// female second names.
std::string randomNamePart(const tables::RandomName* table, int countRow, long draw);
// First name followed by the second name of the sex; the draws come from
// the shared random generator.
std::string randomCharacterName(const tables::RandomName* table, bool female);

class CreateCharLayer : public engine::Layer {
public:
  static constexpr int kNameBoxTag = 101;
  static constexpr int kFigureMenuTag = 4;  // the menu of figures, create and dice
  // Figure i sits in that menu under tag kFirstFigureTag + i.
  static constexpr int kFirstFigureTag = 0;
  static constexpr int kCreateButtonTag = 10;
  static constexpr int kDiceButtonTag = 11;
  static constexpr int kBackButtonTag = 12;
  static constexpr int kLargeFigureTag = 13;
  static constexpr int kDescPanelTag = 14;

  // Screen 1003: replaces the running scene's children with tags 2 and 1 by
  // a new layer (z 1, tag 2) and returns the running scene.
  static engine::Scene* scene();
  static CreateCharLayer* create();

  bool init() override;
  void onEnter() override;
  // Scene state 31: the hub is entered.
  void update(float dt) override;

  void callBackSelChar(engine::Object* sender);
  void callBackRandomName(engine::Object* sender);
  void callBackCreateChar(engine::Object* sender);
  void onMenuBack(engine::Object* sender, engine::ControlEvent event);

  void SetSelCharInfo(int index);
  void SelCharCallFunc(bool show);
  void SelCharInfoShow() { SelCharCallFunc(true); }
  void SelCharInfoHide() { SelCharCallFunc(false); }
  void SelImagCallFunc();

  int selectedIndex() const { return m_nSelIndex; }
  engine::EditBox* nameBox() const { return m_pNameBox; }
  engine::LabelTTF* descLabel() const { return m_pDescLabel; }
  engine::Sprite* largeFigure() const { return m_pLargeFigure; }

private:
  void build();
  void rollName();
  std::string dictionary(int id) const;

  engine::MenuItem* m_pSelButton = nullptr;  // a child of the figure menu
  engine::LabelTTF* m_pDescLabel = nullptr;  // a child of the description panel
  engine::EditBox* m_pNameBox = nullptr;     // a child
  engine::Sprite* m_pLargeFigure = nullptr;  // a child; null until first shown
  engine::Point m_largeHome;
  int m_nSelIndex = -1;
  bool m_bBuilt = false;
};
