// The formation share picture: a modal layer showing the hero and the
// lineup pets running across a framed landscape, with three share buttons
// (WeChat, Tencent Weibo, Sina Weibo) and a close button. A share goes
// through the share bridge (shareApp), which also reports it to the game
// server, once.
//
// The caller places the layer (anchor honoured) and adds it to the running
// scene; it claims every touch until it is closed. Leaving the stage takes
// down the scene's temporary touch blocker it put up. Game thread only.
#pragma once

#include <vector>

#include "node/Layer.h"

class ConfigurableNode;

namespace formationshare {

// The picture's figures 135 points apart, the hero rightmost; all stand
// kFigureY above the picture's bottom.
constexpr float kFigureSpacing = 135;
constexpr float kFigureY = 55;

// Where the figures stand across a layout `layoutWidth` wide for
// `petCount` lineup pets: the hero's x, then each pet's in lineup order.
struct Positions {
  float hero = 0;
  std::vector<float> pets;
};
Positions positions(int petCount, float layoutWidth);

}  // namespace formationshare

class CPetFormationShare : public engine::Layer {
public:
  static constexpr const char* kLayoutFile = "petFormationShare.xml";
  static constexpr int kTouchPriority = -999;
  static constexpr int kMenuPriority = -1000;
  static constexpr int kLayoutZ = 10000;
  static constexpr int kHeroZ = 10001;

  static CPetFormationShare* create();
  bool init() override;
  void onExit() override;
  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(engine::Touch*, engine::Event*) override { return true; }

  void OnBtnShareWeixin(engine::Object* sender);
  void OnBtnShareTecent(engine::Object* sender);
  void OnBtnShareSina(engine::Object* sender);
  void OnBtnClose(engine::Object* sender);
  void callAfterAction();

  ConfigurableNode* layout() const { return m_pLayout; }
  engine::Node* formationNode() const { return m_pFormationNode; }
  // The figures of the picture: the hero first, then the pets in order.
  const std::vector<engine::Node*>& figures() const { return m_figures; }

private:
  void LoadXmlNode();
  void GetPetFormationTexture();
  engine::Node* CreatePetFormationBg();
  void share(int platform);

  ConfigurableNode* m_pLayout = nullptr;     // a child
  engine::Node* m_pSnapshot = nullptr;       // a child
  engine::Node* m_pFormationNode = nullptr;  // a child of the layout
  engine::Node* m_pBackdrop = nullptr;       // a child
  std::vector<engine::Node*> m_figures;      // children of the formation node
};
