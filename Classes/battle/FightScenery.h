// The battle's scenery: the three tiled background layers of the stage (far
// layer at z -1, ground at z 10, front layer at z 2101, two tiles each), the
// decoration animations of the minion table on them or among the fighters,
// their scroll while the player's side marches to the next wave, and the
// wave banner.
//
// Ownership: every node is a child of the battle layer given at
// construction (or of one of its tiles), which outlives the scenery; the
// scenery keeps plain pointers to the decorations that scroll with the
// fighters. Game thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

class SpineAnimation;
class Character;

namespace tables {
struct MinionTableRecord;
}

namespace engine {
class Node;
}

class FightScenery {
public:
  static constexpr int kFrontTag = 1000;   // and 1001
  static constexpr int kGroundTag = 1002;  // and 1003
  static constexpr int kFarTag = 1004;     // and 1005
  static constexpr float kTileWidth = 1022;
  static constexpr int kBannerZ = 2103;

  explicit FightScenery(engine::Node* layer) : m_layer(layer) {}

  // The stage's background (its own images, else the dungeon's; the second
  // image is never shown), its wave count, the decorations, and a starting
  // scroll of (int)(`randomFraction` x configuration 1057 x 16) steps.
  void initBG(int dungeonId, int stageId, float randomFraction);
  // Scrolls the three layers by 5 x 3, 2 and 1 points a step, the
  // decorations among the fighters by 10 (both wrapping over two tiles) and
  // the `enemies`' animations by 10 without wrap, all times `timeScale`.
  void moveBGImpl(int steps, float timeScale, const std::vector<Character*>& enemies);
  // The wave banner for the battle type (DataContract::BattleType); nothing
  // for types without one.
  void showRoundInfo(int battleType, bool namedBoss);

  // Takes the gold of each tap on a decoration (the battle HUD's count);
  // set before initBG.
  std::function<void(int)> onMinionGold;

  int getWaveCount() const { return m_waveCount; }
  int getWaveIndex() const { return m_waveIndex; }
  void setWaveIndex(int wave) { m_waveIndex = wave; }
  float getScale() const { return m_scale; }
  const std::vector<SpineAnimation*>& getScrollingDecorations() const { return m_scrolling; }
  // The image names of the far, front and ground layers.
  const std::string& image(int index) const { return m_images[index]; }

private:
  void addDecorations(int tile);
  // The touchable gold of a decoration (MinionGuadian.h).
  void addGuardian(SpineAnimation* decoration, const tables::MinionTableRecord& row);
  engine::Node* m_layer;
  float m_scale = 1;
  std::string m_images[4];
  int m_waveCount = 0;
  int m_waveIndex = 1;
  std::vector<SpineAnimation*> m_scrolling;  // children of the layer
};
