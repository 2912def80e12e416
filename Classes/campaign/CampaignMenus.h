// The world map's two menu layers on the right-hand menu panel. The map menu
// (child 1002, state 1) chooses the map's difficulty (the elite one gated
// by the hero's level), leads to exploration, and shows a small level-prize
// panel in the top-left corner; its back key returns to the hub. The
// dungeon menu (child 1005, state 2) offers the star ranking, and its
// panel's back button and the back key close the open dungeon. Both panels
// are the game's standard menu panels (MenuPanel.h) with an opaque
// background and no dungeon button. Rules in free functions below.
//
// Game thread only; each layer lives with its scene. The level-prize reply
// reaches the map menu through a weak handle.
#pragma once

#include <vector>

#include "DataContract1.pb.h"
#include "node/Layer.h"
#include "sprite/Sprite.h"

namespace engine {
class MenuItemImage;
}  // namespace engine
class ConfigurableNode;

namespace campaignmenu {
// The level-prize entry to show: the first ready one (reached and the
// group not finished), else the first not reached yet; -1 for none.
int levelPrizeToShow(const DataContract::AchievementTraceList& list);
// The first level of guide rows of `type` the hero has not reached; 0 when
// every row's level is reached.
int missingGuideLevel(int guideType, int heroLevel);
}  // namespace campaignmenu

class MapMenuLayer : public engine::Layer {
public:
  // The buttons' tags in the panel.
  static constexpr int kNormalTag = 1;
  static constexpr int kEliteTag = 2;
  static constexpr int kExploreTag = 3;
  static constexpr int kHellTag = 4;
  static constexpr int kGuideEliteType = 1015;
  static constexpr int kGuideExploreType = 1028;

  static MapMenuLayer* create();
  void onEnter() override;
  void onExit() override;
  void keyBackClicked() override;

  void makeVisible();
  void onMenuDifficulty(engine::Object* sender);
  void onMenuExplore(engine::Object* sender);
  void onMenuHome(engine::Object* sender);
  void updateDifficultyImages();
  void handleLevelPrizeEvent(engine::Object* sender = nullptr);
  void onLevelPrize(engine::Object* sender);

  engine::MenuItemImage* normalButton() const { return m_normal; }
  engine::MenuItemImage* eliteButton() const { return m_elite; }
  engine::MenuItemImage* hellButton() const { return m_hell; }
  engine::MenuItemImage* exploreButton() const { return m_explore; }
  engine::Node* levelPrizePanel() const { return m_prizePanel; }
  engine::Node* panel() const { return m_panel; }

private:
  void showLevelPrize(const DataContract::AchievementTraceList& list);
  engine::Sprite* m_panel = nullptr;  // a child
  engine::MenuItemImage* m_normal = nullptr;
  engine::MenuItemImage* m_elite = nullptr;
  engine::MenuItemImage* m_hell = nullptr;
  engine::MenuItemImage* m_explore = nullptr;
  DataContract::AchievementTraceList m_prizes;
  engine::Node* m_prizePanel = nullptr;  // a child
};

class DungeonMenuLayer : public engine::Layer {
public:
  static DungeonMenuLayer* create();
  bool init() override;
  void onEnter() override;
  void makeVisible();
  // The ranking button: the star ranking over the running scene.
  void onMenuSweepPreparation(engine::Object* sender);
  // Sets the world map to state 1 and zooms the map out.
  void onMenuBack(engine::Object* sender);
  void keyBackClicked() override;

  engine::Node* panel() const { return m_panel; }
  engine::MenuItemImage* rankingButton() const { return m_ranking; }

private:
  void buildPanel(bool withRanking);
  void closeLater(float dt);
  engine::Sprite* m_panel = nullptr;  // a child
  engine::MenuItemImage* m_ranking = nullptr;
};
