// The monthly sign-in calendar: a grid of the month's award days with
// their states (future, signed, sign today, VIP award to take) and the two
// weekend prize slots. The server keeps the month's progress; the awards
// come from the month's MonthSignTable row.
//
// A panel of the activity hub (entry 7) or, in automatic mode (with its
// own blurred backdrop), of the main hub. While it shows it keeps a touch
// blocker of priority -1000 on the running scene (a child of the scene,
// removed when the calendar leaves); its own menu and grid take touches
// just before that blocker, so they alone answer a finger. The back key
// closes it. Replies touch it only while it is in the running scene. Game
// thread only.
#pragma once

#include <ctime>
#include <vector>

#include "ConfigurableDataSource.h"
#include "DataContract2.pb.h"
#include "SignInRules.h"
#include "node/NodeHandle.h"

class ConfigurableNode;

class CContinuousLoginReward : public DefaultConfigurableDataSource {
public:
  static constexpr int kPrizeIconTag = 898483;
  static constexpr int kBlockPriority = -1000;
  // The calendar's menu and grid: served before its own blocker.
  static constexpr int kControlPriority = kBlockPriority - 1;

  static CContinuousLoginReward* create(bool automatic);

  void onEnter() override;
  void onExit() override;
  engine::TableViewCell* tableCellAtIndex(const std::string& name, engine::TableView* view, unsigned int idx) override;
  unsigned int numberOfCellsInTableView(const std::string& name, engine::TableView* view) override;
  void tableCellTouched(const std::string& name, engine::TableView* view, engine::TableViewCell* cell) override;

  void OnBtnClose(engine::Object* sender);
  // Closes the calendar; the screens below do not also act on this press.
  void keyBackClicked() override;
  void ScrollView();
  // What the info reply does.
  void applyInfo(const DataContract::MonthSignInInfoMsg& reply);
  // Touching entry `index`: a hint, or the sign-in or VIP award call.
  void touchEntry(unsigned int index);
  // What the sign-in reply does for entry `index`.
  void applySign(unsigned int index, const DataContract::ItemRecievedMsg& reply);

  const std::vector<signin::MonthAward>& entries() const { return m_entries; }
  int daysSigned() const { return m_nDays; }
  bool signedToday() const { return m_bSigned; }
  ConfigurableNode* layout() const { return m_layout; }

private:
  bool initCalendar(bool automatic);
  // The weekend slot `item` with the prize `text` (kind, id, count).
  void showWeekendPrize(const char* item, const std::string& text, int weekday, const char* enabled,
                        const char* disabled, bool afterSigning);

  std::vector<signin::MonthAward> m_entries;
  int m_nDays = 0;
  bool m_bSigned = false;
  struct tm m_today {};
  ConfigurableNode* m_layout = nullptr;      // child
  engine::NodeHandle<engine::Node> m_block;  // on the running scene
  engine::Point m_offset{0, 0};
};
