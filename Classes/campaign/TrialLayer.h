// The trial hub: a modal panel over the main hub (tag 6 on the running
// scene) with four entries, the tower, the two timed activities (1000 and
// 1001, run by the activity task screen) and the world boss. Each entry is
// locked below a hero level; the two activities open only on the weekdays
// of their ActivityTable rows, by the server clock. An entry that opens a
// screen sets reOpen, so that the hub opens the panel again when the player
// comes back.
//
// Game thread only. The panel lives on the hub's scene until closed or the
// scene goes.
#pragma once

#include <string>

#include "ConfigurableDataSource.h"

class ConfigurableNode;

class TrialLayer : public DefaultConfigurableDataSource {
public:
  // Entry tags.
  static constexpr int kTower = 1;
  static constexpr int kHuangmeiguai = 2;  // activity 1000
  static constexpr int kRenshenguo = 3;    // activity 1001
  static constexpr int kWorldBoss = 4;

  static bool reOpen;  // false after logout

  static TrialLayer* create();
  bool init() override;

  // The open level of entry `tag` while the hero is below it, else 0; 0 for
  // any other tag.
  static int getActivityOpenLevel(int tag);
  // For the two activities: whether today's weekday (server clock, local
  // time) is in the activity's Days; false for the other tags.
  static bool activityAvailable(int tag);

  void OnBtnTrial(engine::Object* sender);
  void OnBtnClose(engine::Object* sender);

  ConfigurableNode* layout() const { return m_layout; }

private:
  ConfigurableNode* m_layout = nullptr;
};

namespace trial {
// Whether weekday `weekday` (0 Sunday to 6 Saturday) is in a Days text
// (";"-separated weekday numbers).
bool dayListed(const std::string& days, int weekday);
}  // namespace trial
