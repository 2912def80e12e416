// The sweep screen's award list: one block per run (its title, then one
// AwardUnit line per award: experience, gold, each item, each pet) added
// at the bottom of a sliding vertical list, the block's lines flying in
// one after another. The last line's arrival tells the sweep screen
// (showSummaryCallback) so that the summary can follow the last run.
//
// AwardManager owns its scroll view through its children; a reset drops
// the previous list. Game thread only.
#pragma once

#include "DataContract1.pb.h"
#include "base/Geometry.h"
#include "node/Node.h"

class CScrollViewAct;
class ConfigurableNode;

class AwardUnit : public engine::Node {
public:
  enum Kind { kGold = 0, kExp = 1, kItem = 2, kPet = 3 };
  static constexpr float kWidth = 420;
  static constexpr float kHeight = 72;
  static AwardUnit* createWithParams(int kind, int count, int objectId);
  ConfigurableNode* layout() const { return m_layout; }

private:
  bool build(int kind, int count, int objectId);
  ConfigurableNode* m_layout = nullptr;
};

class AwardManager : public engine::Node {
public:
  static constexpr float kBlockWidth = 420;
  static constexpr float kLineHeight = 77;
  static constexpr float kFlyDistance = 400;
  static constexpr float kFlySeconds = 0.47058824f;
  static constexpr float kFlyStagger = 0.05f;
  static constexpr int kScrollPriority = -129;

  static AwardManager* createWithParams(const engine::Point& origin, const engine::Size& size);
  // A fresh, empty list.
  void reset();
  void addAward(const DataContract::Award& award);
  // Moves `node` down out of sight and flies it back after the running
  // delay; the last one calls showSummaryCallback when it lands.
  void RunFlyAction(engine::Node* node, bool last);
  static void showSummaryCallback();
  // The level-up result of the latest award (0: none).
  void setLastAddLevel(int level) { m_lastAddLevel = level; }
  int getLastAddLevel() const { return m_lastAddLevel; }
  int getBlockCount() const { return m_blockCount; }
  CScrollViewAct* scroll() const { return m_scroll; }

private:
  CScrollViewAct* m_scroll = nullptr;
  int m_blockCount = 0;
  float m_flyDelay = 0;
  engine::Size m_size;
  engine::Point m_origin;
  int m_lastAddLevel = 0;
};
