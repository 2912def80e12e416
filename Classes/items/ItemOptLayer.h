// The bag's item pop-up: one item's icon, held count, name and texts with
// its price, and the buttons to sell it, to use it or, for a gem, to
// compose it into the next gem. Each operation is one Game call; its effect
// is mirrored into the cached holdings and the hero's gold at once, and a
// refusal by the server shows the error and marks the bag and the user info
// stale, so the next read brings the client back to the server's state.
//
// Game thread only. The pop-up is a child of the bag (or of the running
// scene, opened from gem mounting); while it lives its blocking layer is a
// child of the running scene, removed (with "gem_mount_event" posted) when
// the pop-up leaves. Its sale state lasts as long as it is open.
#pragma once

#include "BagRules.h"
#include "node/Layer.h"
#include "node/NodeHandle.h"

class BlockingLayer;
class CMenuStepper;
namespace engine {
class LabelBMFont;
class Menu;
class Sprite;
}  // namespace engine

class ItemOptLayer : public engine::Layer {
public:
  static constexpr int kTag = 765287;  // on the bag
  static constexpr int kZOrder = 100;
  static constexpr int kBlockerPriority = -1001;
  static constexpr int kMenuPriority = -1002;
  static constexpr int kDialogPriority = -1010;
  // Tags inside the pop-up, as scenarios reach the buttons: the panel; in
  // it the menu (close 1, use 3) and the two steppers (sale 1, compose 2).
  static constexpr int kPanelTag = 7100;
  static constexpr int kMenuTag = 7000;
  static constexpr int kSaleStepperTag = 7001;
  static constexpr int kComposeStepperTag = 7002;

  static ItemOptLayer* create();
  // The item shown: its bag group, its place among the group's entries
  // (-1 when opened outside the bag) and its object id.
  void setItem(int group, int index, int typeId);

  void onEnter() override;
  void onExit() override;

  void onMenuClose(engine::Object* sender);
  void onMenuUseItem(engine::Object* sender);
  void onMenuGemCompose(engine::Object* sender);
  // One press (or repeat) of the sale button.
  void onMenuSaleItem(engine::Object* sender);
  void onMenuSaleItemConfirm(engine::Object* sender);
  void onMenuSaleItemClose(engine::Object* sender);

  // Redraws the open bag and the status bar.
  static void handleDataUpdated();

  int typeId() const { return m_nTypeId; }
  int64_t heldCount() const { return m_nHeld; }
  SaleState saleState() const { return m_eSaleState; }
  engine::Node* panel() const { return m_pPanel; }
  CMenuStepper* saleStepper() const { return m_pSale; }
  CMenuStepper* composeStepper() const { return m_pCompose; }
  engine::MenuItem* useButton() const { return m_pUse; }
  engine::LabelBMFont* countLabel() const { return m_pCount; }

  bool init() override;

private:
  void build();
  CMenuStepper* stepperOf(const char* normal, const char* selected, engine::SEL_MenuHandler handler);
  void showCount();
  void setSaleButtonsEnabled(bool enabled);
  // One piece sold and mirrored; the gold banner `bannerX` right of centre.
  void sell(float bannerX);
  void runGuide();

  int m_nGroup = 0;
  int m_nIndex = -1;
  int m_nTypeId = 0;
  int64_t m_nHeld = 0;  // the bag entry's unsigned 32-bit count
  SaleState m_eSaleState = kSaleAtOnce;
  engine::Node* m_pPanel = nullptr;  // children
  engine::Sprite* m_pBackdrop = nullptr;
  engine::Menu* m_pMenu = nullptr;
  CMenuStepper* m_pSale = nullptr;
  CMenuStepper* m_pCompose = nullptr;
  engine::MenuItem* m_pUse = nullptr;
  engine::LabelBMFont* m_pCount = nullptr;
  engine::NodeHandle<BlockingLayer> m_blocker;  // a child of the running scene
};
