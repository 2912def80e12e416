// The arena's result after a challenge that counts for the ranking (screen
// 1050): both fighters with their effigies, the spirit stones robbed (added
// to the player's stones as the screen is built), the verdict picture and,
// after a win, the old and the new rank with the stones each rank yields.
// Its close button returns to the arena without restarting its music.
//
// Game thread only. The layer (tag 1 in its scene) is built once as it
// enters and leaves through its close button; the back key does the same.
#pragma once

#include "DataContract1.pb.h"
#include "node/Layer.h"
#include "node/Scene.h"

class ConfigurableNode;
namespace engine {
class MenuItem;
}

class PvPResultLayer : public engine::Layer {
public:
  static constexpr int kScreenId = 1050;
  static constexpr int kTag = 1;
  static constexpr int kArenaMusic = 46;
  static constexpr int kCloseMenuTag = 2;

  // `win` 1 for a won challenge; ranks are 0-based, -1 after a loss.
  static engine::Scene* scene(int win, int robbed, int oldRank, int newRank);
  static PvPResultLayer* create(int win, int robbed, int oldRank, int newRank);
  void onEnter() override;
  void keyBackClicked() override;

  void createBG();
  void createMenu();
  void onMenuBack(engine::Object* sender);

  ConfigurableNode* getView() const { return m_view; }
  engine::MenuItem* getCloseItem() const { return m_closeItem; }

  // The opponent of the last arena request; the preparation screen fills it
  // before it sends the request.
  static DataContract::UserInfo m_ChallengedPlayer;

private:
  int m_win = 0;
  int m_robbed = 0;
  int m_oldRank = -1;
  int m_newRank = -1;
  bool m_built = false;
  ConfigurableNode* m_view = nullptr;  // child
  engine::MenuItem* m_closeItem = nullptr;
};
