// The lack-of-resource pop-ups over the running scene: LackResLayer, a
// fixed pop-up of one of ten kinds (lackres::LackType) with its picture,
// title, text and action button, three of which buy what is missing in
// place (action points, arena challenges, stage runs) while the others open
// a screen or close; and LackResDialog, the redirect dialog of one id of the
// redirect table (an object, a situation from 100000, an exchange row +
// 200000): the object, its descriptions and up to five sources, each with a
// jump to the screen that gives it.
//
// Both are layers of the running scene (the layer under tag 0x78780101 at
// z 10005, the dialog under tag and z 10003); a new one replaces the one
// before. Replies to their purchases find the layer through a weak handle:
// the purchase is mirrored into the player's values even when the layer
// went. Game thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "node/Layer.h"

class ConfigurableNode;
namespace engine {
class LabelTTF;
class MenuItemImage;
class Sprite;
}  // namespace engine

class LackResLayer : public engine::Layer {
public:
  static constexpr int kTag = 0x78780101;
  static constexpr int kZOrder = 10005;
  static constexpr int kTouchPriority = -9002;
  // The panel's size and the body text's width.
  static constexpr float kPanelWidth = 480;
  static constexpr float kPanelHeight = 430;
  // The body text (a child of the panel).
  static constexpr int kBodyTag = 3;

  // Replaces a layer already on the running scene by a new one of `kind`
  // (with the diamond cost of a pet's restore, kind 8).
  static void show(int kind, bool withTitle, const engine::Point& offset, int diamondCost = 0);
  // True while the running scene holds one.
  static bool alive();
  static LackResLayer* create();

  virtual int getType() const { return m_nType; }
  virtual void setType(int kind) { m_nType = kind; }
  virtual engine::Point getoffset() const { return m_offset; }
  virtual void setoffset(const engine::Point& offset) { m_offset = offset; }
  virtual bool getbShowTitle() const { return m_bShowTitle; }
  virtual void setbShowTitle(bool show) { m_bShowTitle = show; }
  virtual int getDiamondCost() const { return m_nDiamondCost; }
  virtual void setDiamondCost(int cost) { m_nDiamondCost = cost; }
  virtual const std::string& getVIPTitle() const { return m_strVIPTitle; }
  virtual void setVIPTitle(const std::string& title) { m_strVIPTitle = title; }
  // The kind (kept for the stand-in's callers).
  int getKind() const { return m_nType; }

  bool init() override;
  void onEnter() override;
  void onExit() override;
  // The back key closes the pop-up, as its close button does.
  void keyBackClicked() override;

  void onBtnGo(engine::Object* sender);
  void onBtnClose(engine::Object* sender);
  void onBtnUsePotion(engine::Object* sender);

  bool busy() const { return m_bBusy; }
  int64_t potionCount() const { return m_nPotionCount; }
  engine::MenuItemImage* actionButton() const { return m_pAction; }
  engine::MenuItemImage* potionButton() const { return m_pPotion; }
  engine::LabelTTF* priceLabel() const { return m_pPrice; }
  engine::LabelTTF* potionLabel() const { return m_pPotionLabel; }
  engine::LabelTTF* titleLabel() const { return m_pTitle; }
  engine::LabelTTF* bodyLabel() const { return m_pBody; }
  engine::Node* panel() const { return m_pPanel; }

private:
  void build();
  void askActionPointPrice();
  void askPvPPrice();
  static void buyActionPoints();
  static void buyPvPCount(int price);
  void buyStageRuns();
  void readPotions();
  // The stage-run price of today's next purchase; none without a price
  // list.
  static std::optional<int> stagePrice();

  int m_nType = 0;
  engine::Point m_offset{0, 0};
  bool m_bShowTitle = true;
  int m_nDiamondCost = 0;
  std::string m_strVIPTitle;
  bool m_bBusy = false;
  int64_t m_nPotionCount = 0;
  bool m_bBuilt = false;
  engine::Node* m_pPanel = nullptr;            // a child
  engine::Sprite* m_pPicture = nullptr;        // in the panel
  engine::LabelTTF* m_pTitle = nullptr;        // in the panel
  engine::LabelTTF* m_pBody = nullptr;         // in the panel
  engine::MenuItemImage* m_pAction = nullptr;  // in the panel's menu
  engine::MenuItemImage* m_pPotion = nullptr;  // in the panel's menu (kind 3)
  engine::LabelTTF* m_pPrice = nullptr;        // on the action button (kind 3)
  engine::LabelTTF* m_pPotionLabel = nullptr;  // in the panel (kind 3)
};

class LackResDialog : public engine::Layer {
public:
  static constexpr int kTag = 10003;
  static constexpr int kTouchPriority = -9002;
  static constexpr float kPanelWidth = 510;
  // The object ids a redirect turns into the layer.
  static constexpr int kGoldId = 1;
  static constexpr int kBoundDiamondId = 11;

  // With `redirect`, gold (1) shows the layer of kind 2 and bound diamonds
  // (11) the layer of kind 0; any other id closes an open dialog and shows
  // the dialog of that id. False when nothing was shown (no table row).
  static bool Show(int id, bool redirect);
  // Null when the redirect table has no row for `id`.
  static LackResDialog* create(int id);

  bool init(int id);
  void onEnter() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;

  // A source's jump: the button's tag is the screen id.
  void onGo(engine::Object* sender);
  void onMenuClose(engine::Object* sender);

  int getItemType() const { return m_nId; }
  ConfigurableNode* panel() const { return m_pPanel; }
  // The jump buttons of the sources, in order (0 for a source without one).
  const std::vector<engine::MenuItemImage*>& jumps() const { return m_jumps; }

private:
  void close();

  int m_nId = 0;
  ConfigurableNode* m_pPanel = nullptr;  // a child
  std::vector<engine::MenuItemImage*> m_jumps;
};
