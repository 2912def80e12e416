// The arena, screen 1007: one scene with the status bar of spirit stones
// and PvP challenges and four tabs below it (the arena map, the PvP shop,
// the enemies list, the spirit-stone ranking). The map tab (FightRankLayer)
// draws the ten best players as heads on a tall map of 23 rank brackets, the
// player's own mark, the VS button and the spirit-stone storehouse with its
// gather button; tapping a head or the VS button hands the chosen or
// offered opponents to the preparation screen. All rules beyond the few
// local checks of ArenaRules.h are the server's.
//
// Game thread only. The scene lives while it runs; its current tab is a
// class static that survives it (see m_eLayer). The map tab refreshes
// itself on a timer of its own, stopped when it leaves.
#pragma once

#include "DataContract1.pb.h"
#include "base/Geometry.h"
#include "node/Layer.h"
#include "node/Scene.h"

namespace engine {
class MenuItem;
class Sprite;
class Touch;
class Event;
}  // namespace engine

class FightRankScene : public engine::Scene {
public:
  enum Tab { kMapTab = 0, kShopTab = 1, kEnemiesTab = 2, kStoneRankTab = 3 };
  static constexpr int kScreenId = 1007;
  static constexpr int kStatusBarZ = 10;
  static constexpr int kTabLayerTag = 1;
  static constexpr int kArenaMusic = 46;
  static constexpr int kHubMusic = 44;
  // The enemies cue drawn on the enemies tab's button.
  static constexpr int kEnemiesCue = 526;

  // Null when the scene cannot be built.
  static FightRankScene* create(bool playMusic);

  void onEnter() override;
  void onExit() override;

  void onMenuMain(engine::Object* sender);
  void onMenuPVPShop(engine::Object* sender);
  void onMenuEnemy(engine::Object* sender);
  void onMenuStoneRank(engine::Object* sender);
  // Builds the current tab's layer and the menu panel with the tab buttons.
  void resetLayer();

  // A challenge replaces the scene: the hub's music is not started on exit.
  void setFightPending() { m_fightPending = true; }
  bool playsMusic() const { return m_playMusic; }
  engine::Node* getTabLayer() const { return m_tabLayer; }
  engine::Node* getMenuPanel() const { return m_menuPanel; }
  engine::MenuItem* getEnemyItem() const { return m_enemyItem; }

  // The current tab: -1 before the first visit and after every visit that
  // did not leave for a revenge from the enemies tab.
  static int m_eLayer;
  // Set when a revenge leaves the enemies tab, so that it stays selected.
  static bool bFromRevengeLayer;
  // The running arena's status bar (not retained; null while none runs).
  static engine::Node* m_pCharInfo;

private:
  bool initArena(bool playMusic);
  void switchTo(int tab);

  engine::MenuItem* m_stoneRankItem = nullptr;
  engine::MenuItem* m_shopItem = nullptr;
  engine::MenuItem* m_enemyItem = nullptr;
  engine::Node* m_tabLayer = nullptr;   // child
  engine::Node* m_menuPanel = nullptr;  // child
  bool m_fightPending = false;
  bool m_playMusic = true;
};

class FightRankLayer : public engine::Layer {
public:
  static constexpr float kMapScaleWidth = 1136;
  static constexpr int kHeadTagBase = 100;
  static constexpr int kGatherButtonTag = 6398245;  // on the map
  static constexpr int kRankingButtonTag = 7;
  static constexpr int kMapTag = 1;
  static constexpr int kVsMenuTag = 8;         // on the map: the VS item's menu
  static constexpr int kRefreshConfig = 4016;  // seconds between refreshes

  static FightRankLayer* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void keyBackClicked() override;

  // The map, its bracket names and decorations; placed at the remembered
  // position (or centred on the player's bracket).
  void createBG();
  // The refresh chain: the own rank, then the ranking, then the storehouse.
  void createRankInfo();
  // Rebuilds the map where it stands and runs the refresh chain.
  void scheduleInfo(float dt);
  // The heads, plates, paths, VS button and own mark of a ranking reply.
  void drawHeads(const DataContract::FriendListMsg& ranking);
  // The storehouse boxes and the gather button of a storehouse reply.
  void updateLingShiInfo(const DataContract::PvPPointStorehouseMsg& reply);

  void onMenuPK(engine::Object* sender);
  void ShowPvPRanking(engine::Object* sender);
  void FightRankGuideFromCreateRankInfo();
  // A tap on the head at `place`.
  void tapHead(int place);

  void GatherLingshi(engine::Object* sender);
  void GatherLingshiCallBack();
  void LingshiHitCallBack();
  void updateGainingLingshi(float dt);

  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;

  engine::Node* getMapNode() const { return m_mapNode; }
  const DataContract::FriendListMsg& getRanking() const { return m_ranking; }
  int getHeadCount() const { return m_headCount; }
  engine::MenuItem* getVsItem() const { return m_vsItem; }
  const engine::Point& getOwnHeadPos() const { return m_ownHeadPos; }
  engine::Node* getOutputBox() const { return m_outputBox; }
  engine::Node* getStorehouseBox() const { return m_storehouseBox; }
  float getGathered() const { return m_gathered; }

private:
  void placeMap();
  void moveMapBy(const engine::Point& delta);
  engine::Node* headAt(int place, const DataContract::CreatureBaseInfo& hero, const engine::Point& at, bool big,
                       const std::string& frame);
  void openPreparation();

  engine::Node* m_mapNode = nullptr;  // child
  float m_mapScale = 1;
  DataContract::FriendListMsg m_ranking;
  int m_headCount = 0;
  engine::MenuItem* m_vsItem = nullptr;
  engine::Point m_dragDelta{0, 0};
  engine::Point m_touchBegan{0, 0};
  engine::Point m_ownHeadPos{0, 0};
  engine::Node* m_outputBox = nullptr;      // child, rebuilt with each storehouse reply
  engine::Node* m_storehouseBox = nullptr;  // child, likewise
  float m_gathered = 0;
  float m_gatherStep = 0;
};
