// The lottery screen: four draw buttons (LotteryBtns) with their prices and
// free-draw countdowns, the drawing figure, the result cards that fly out of
// it and turn over, and the result panels; a menu panel with a share button
// (LotteryMenuLayer). The server performs every draw (FreeDraw); the screen
// mirrors the price it paid and the pets and items won into the cached
// holdings, and marks nothing it did not mirror.
//
// A draw runs idle -> sent -> dealing and revealing (a single draw may be
// skipped to its summary) -> result panel -> onContinue back to idle. The
// rules (prices, free draws, card places) are LotteryRules.h.
//
// Engine nodes: the scene holds the layer at tag 4; the buttons and panels
// are its children. A draw's reply that comes after the layer left the
// scene still books the draw in the cached holdings and leaves the layer
// alone. Game thread only.
#pragma once

#include <array>

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"
#include "LotteryRules.h"
#include "node/Layer.h"
#include "node/Scene.h"

class ConfigurableNode;
class LotteryLayer;
namespace engine {
class Menu;
class MenuItem;
class Sprite;
}  // namespace engine

class LotteryBtns : public engine::Node {
public:
  // Fetches the free-draw times, then builds the buttons; null when the
  // owner is null.
  static LotteryBtns* create(LotteryLayer* lottery);
  virtual bool init(LotteryLayer* lottery);
  void initBtns();
  // Button 2 as the perfect or the hwao draw, by the hwao points held.
  void refresh();
  // Once a second: each free draw's countdown and its line.
  void updateCD(float dt);
  // After a draw of `kind`: a free draw that was available starts its
  // cool-down again; one still cooling down is left alone.
  void resetFreeLottery(int kind);
  void onLottery(engine::Object* sender);

  const std::array<int, lottery::kFreeButtons>& countdowns() const { return m_countdowns; }
  ConfigurableNode* layout() const { return m_pLayout; }
  // The layout of button `i` ("btn<i>"), null when it is missing.
  ConfigurableNode* button(int i) const;

private:
  LotteryLayer* m_pLottery = nullptr;                     // the parent, not retained
  ConfigurableNode* m_pLayout = nullptr;                  // a child, once the times came
  std::array<int, lottery::kFreeButtons> m_countdowns{};  // seconds
};

class LotteryMenuLayer : public engine::Layer {
public:
  static LotteryMenuLayer* create();
  bool init() override;
  void keyBackClicked() override;
  void onMenuShareWithFriend(engine::Object* sender);
  engine::MenuItem* shareButton() const { return m_pShare; }

private:
  engine::MenuItem* m_pShare = nullptr;  // in the menu panel
  engine::Node* m_pPanel = nullptr;      // a child
};

class LotteryLayer : public engine::Layer {
public:
  static constexpr int kSceneTag = 4;
  static constexpr int kButtonsTag = 1002;
  static constexpr int kMenuLayerTag = 1003;
  static constexpr int kRevealTag = 1004;  // the running reveal, an action tag
  static constexpr int kFlashTag = 1005;
  static constexpr int kRibbonTag = 100;
  static constexpr int kBallTag = 2000;
  static constexpr int kShadowTag = 2200;
  static constexpr int kParticleTag = 2301;
  static constexpr int kHitTag = 736383;

  static engine::Scene* scene();
  static LotteryLayer* create();
  bool init() override;

  // Starts a draw of `kind` (0-3), free or paid.
  void onLottery(int kind, bool free);
  void onContinue(engine::Object* sender);
  void onItemClicked(engine::Object* sender);
  void onPetClicked(engine::Object* sender);
  void onTicketLotteryOnceAgain(engine::Object* sender);
  void onEnter() override;

  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;

  int currentKind() const { return m_nKind; }
  int pendingCards() const { return m_nPending; }
  bool animating() const { return m_bAnimating; }
  bool again() const { return m_bAgain; }
  const DataContract::PetListMsg& lastDraw() const { return m_reply; }
  engine::Menu* resultMenu() const { return m_pResultMenu; }
  LotteryBtns* buttons() const { return m_pBtns; }
  ConfigurableNode* oncePanel() const { return m_pOncePanel; }
  ConfigurableNode* ticketPanel() const { return m_pTicketPanel; }
  LotteryMenuLayer* menuLayer() const { return m_pMenuLayer; }
  engine::Node* statusBar() const { return m_pStatusBar; }

private:
  // The granted draw on screen: the cool-down restarted and the cards dealt.
  void drawn(const DataContract::PetListMsg& reply);
  void showResult(const DataContract::PetListMsg& reply);
  void dealCards();
  void revealCard(engine::MenuItem* card, int j);
  void earnHwao(engine::MenuItem* card);
  void spendHwao(engine::MenuItem* card);
  void itemFlip(engine::MenuItem* card);
  void itemChangeFace(engine::MenuItem* card);
  void showSingleDrawFace(engine::MenuItem* card, int stars, engine::Node* name);
  void showStarCallBack();
  void lotteryEnd();
  void cardDone(bool byEnd);
  void skip();
  void showSummary();
  void showPanelFor(int tag);
  void lotteryGuide();
  engine::Point hwaoCounterPoint() const;
  void refreshStatusBar();

  DataContract::PetListMsg m_reply;
  int m_nKind = -1;
  int m_nPending = 0;
  bool m_bAnimating = false;
  bool m_bAgain = false;
  engine::Sprite* m_pBackdrop = nullptr;  // children, all of them
  engine::Sprite* m_pForeground = nullptr;
  engine::Sprite* m_pSingleBackdrop = nullptr;
  engine::Node* m_pDim = nullptr;
  engine::Node* m_pFigure = nullptr;
  engine::Menu* m_pResultMenu = nullptr;
  LotteryBtns* m_pBtns = nullptr;
  ConfigurableNode* m_pOncePanel = nullptr;
  ConfigurableNode* m_pTicketPanel = nullptr;
  LotteryMenuLayer* m_pMenuLayer = nullptr;
  engine::Node* m_pStatusBar = nullptr;
};
