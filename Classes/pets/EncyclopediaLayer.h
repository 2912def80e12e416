// The pet encyclopedia (screen 1004): every shown pet type (Global's
// encyclopedia list) as a portrait in four sections by quality, the types
// the player has collected in colour, the others greyed. Which types are
// collected the server answers once per opening (GetPetGallery); tapping a
// portrait opens that type's preview over the running scene.
//
// Game thread only. The scene owns the layer; the gallery reply acts on the
// layer only while it is still in the running scene.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/Geometry.h"
#include "node/Layer.h"
#include "node/Scene.h"

namespace engine {
class ScrollView;
class Sprite;
}  // namespace engine

namespace encyclopedia {

// Portrait cells are square, this many points a side; the portrait itself
// is two points smaller.
constexpr float kCellSize = 124;
constexpr float kPortraitSize = 122;
// The panel keeps this much width for its borders before the columns.
constexpr float kPanelBorder = 70;
// Section titles, bottom to top: other qualities, quality 1, 2 and 3.
constexpr int kSectionTexts[4] = {7041, 7042, 7043, 7044};

// The shown types split by quality: [0] every other quality, [1] to [3]
// qualities 1 to 3, each in the order of the shown list.
using Sections = std::vector<std::vector<int>>;
Sections splitByQuality(const std::vector<int>& shown, const std::function<int(int)>& qualityOf);

// The columns a panel of `panelWidth` holds; at least one, so a narrow panel
// still shows every portrait in a single column.
int columns(float panelWidth);
// The rows of a section of `count` types in `cols` columns.
int rows(int count, int cols);

}  // namespace encyclopedia

class EncyclopediaLayer : public engine::Layer {
public:
  static constexpr int kScreenNumber = 1004;
  static constexpr int kPanelZ = 1;
  // The scene holds the layer under kSceneLayerTag; the layer its panel
  // under kPanelTag, which holds the list once the gallery came.
  static constexpr int kPanelTag = 2;
  static constexpr int kListTag = 3;
  // The preview of a type lies over the running scene at this z.
  static constexpr int kPreviewZ = 10000;

  // Screen 1004: a scene holding the layer with its touches enabled.
  static engine::Scene* scene();
  static EncyclopediaLayer* create();
  ~EncyclopediaLayer() override;
  bool init() override;
  void onEnter() override;
  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchMoved(engine::Touch*, engine::Event*) override {}
  void ccTouchEnded(engine::Touch*, engine::Event*) override {}
  void ccTouchCancelled(engine::Touch*, engine::Event*) override {}
  void keyBackClicked() override;

  // A portrait's handler: the sender's tag is the pet type id.
  void onPet(engine::Object* sender);

  // The gallery reply's types (the collected ones).
  const std::vector<uint32_t>& gallery() const { return m_gallery; }
  // Null until the gallery arrives.
  engine::ScrollView* scrollView() const { return m_scroll; }
  engine::Node* panel() const { return m_panel; }
  bool collected(int typeId) const;

private:
  void showGallery(const std::vector<uint32_t>& pets);

  std::vector<uint32_t> m_gallery;
  engine::ScrollView* m_scroll = nullptr;  // a child of the panel
  engine::Node* m_panel = nullptr;         // a child
  encyclopedia::Sections m_sections;
  engine::Point m_touchStart{-1, -1};  // in the scroll view's coordinates
  bool m_askedGallery = false;
};

// The encyclopedia's close button: pops the scene when one lies below it,
// else goes to the hub.
class EncyclopediaMenu : public engine::Layer {
public:
  static EncyclopediaMenu* create();
  ~EncyclopediaMenu() override;
  bool init() override;
  void onMenu(engine::Object* sender);
};
