// The event activity screen (screen 1049) and the process-wide store of the
// running event activities. The store is filled by the login after each
// login (a failed fetch keeps the old one, logout keeps it too) and read by
// the hub, the cue pollers and the screen.
//
// The screen is a layer (tag 100) in its own scene: a strip of up to four
// tabs (the timed pet gamble, accumulated recharge, accumulated consumption,
// single recharge) over their contents. The award tabs list the tiers of
// their activity, each backed by a server-side achievement; the gamble tab
// shows the featured pet, the draw and its ranking. The screen builds its
// tabs once the progress reply arrives; every reply touches it only while
// it is in the running scene. Its countdowns are the layer's own scheduler
// callbacks (once a second, stopped when it leaves). The rules are
// WonderfulRules.h. Game thread only.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "ConfigurableDataSource.h"
#include "DataContract1.pb.h"
#include "DataContract2.pb.h"
#include "node/Scene.h"
#include "views/TableView.h"

class ConfigurableNode;
namespace engine {
class MenuItem;
}

class WonderfulActivityLayer : public DefaultConfigurableDataSource,
                               public engine::TableViewDataSource,
                               public engine::TableViewDelegate {
public:
  static constexpr int kLayerTag = 100;
  static constexpr int kScreenNumber = 1049;

  // A row of the gamble's ranking.
  struct RankItem {
    uint32_t score = 0;  // the low 32 bits of the ranking value
    std::string name;
  };

  // -- the store
  // The first kept activity of `type`, null when none.
  static const DataContract::ActivityData* getActivityDataByType(DataContract::ActivityType type);
  static void setActivityData(const DataContract::ActivityInfoMsg& data);
  // True while the timed pet gamble runs or the store holds an activity of
  // type 2 to 5 (the hub then shows the screen's button).
  static bool hasActivity();
  // True while the server clock `now` (seconds) lies within the kept
  // timed-pet activity's window, both ends included.
  static bool timedPetActivityAvailable(int64_t now);
  static DataContract::ActivityInfoMsg s_ActivityInfo;

  // -- the screen
  // Sets Global's screen number; a new scene with a new screen (tag 100).
  static engine::Scene* scene();
  static WonderfulActivityLayer* create();
  ~WonderfulActivityLayer() override;
  bool init() override;
  void onEnter() override;
  void keyBackClicked() override;

  // The named lists of the contents: the award tabs' tiers, the ranking.
  using DefaultConfigurableDataSource::cellSizeForTable;
  using DefaultConfigurableDataSource::scrollViewDidScroll;
  using DefaultConfigurableDataSource::scrollViewDidZoom;
  engine::TableViewCell* tableCellAtIndex(const std::string& name, engine::TableView* view, unsigned int idx) override;
  unsigned int numberOfCellsInTableView(const std::string& name, engine::TableView* view) override;
  void tableCellTouched(const std::string& name, engine::TableView* view, engine::TableViewCell* cell) override;

  // The tab strip's own table view.
  engine::Size cellSizeForTable(engine::TableView* table) override;
  unsigned int numberOfCellsInTableView(engine::TableView* table) override;
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
  void scrollViewDidScroll(engine::ScrollView*) override {}
  void scrollViewDidZoom(engine::ScrollView*) override {}
  void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

  // What the progress reply does: the traces sorted into the award tabs,
  // then the tabs built (nothing on an error).
  void applyProgress(const DataContract::AchievementTraceList& reply, const std::map<int32_t, int>& typeOf);
  void InitActivityBtnCell();
  void TabChanged(engine::Object* sender);
  void refreshTab(int tab);
  void onLeftClick(engine::Object* sender);
  void onRightClick(engine::Object* sender);
  void onReceiveAwardClick(engine::Object* sender);
  void applyClaim(engine::MenuItem* button, int32_t achId, DataContract::ErrorCodes code);
  void onAwardIconClicked(engine::Object* sender);
  void onRecharge(engine::Object* sender);
  void refreshTimedRechargeRemainTime(float dt);
  void refreshTimedCostRemainTime(float dt);
  void refreshDailyTimedRechargeRemainTime(float dt);

  // -- the timed pet gamble tab
  void refreshAwardPet();
  void updateTimedPetInstrction();
  void setTimedPetDrawText(const std::string& text);
  void refreshTimedPetRemainTime(float dt);
  void refreshTimedPetFreeDrawRemainTime(float dt);
  void timedPetLottery(engine::Object* sender);
  void rewardInstrction(engine::Object* sender);
  void recharge(engine::Object* sender);
  void showTimedPetInfo(engine::Object* sender);
  void updateTimedPetRankList(const DataContract::ComRankingDataListMsg& reply);
  // The gamble data reply when the tab opens and after a draw.
  void applyGambleData(const DataContract::ActiveGamblePetMsg& reply, bool afterDraw);
  void applyRanking(const DataContract::ComRankingDataListMsg& reply);
  void applyDraw(const DataContract::PetListMsg& reply);

  // For the screen's tests.
  int currentTab() const { return m_curTab; }
  const std::vector<engine::MenuItem*>& tabButtons() const { return m_tabs; }
  ConfigurableNode* mainUI() const { return m_mainUI; }
  // The content of a tab (2 to 5), null while it has none.
  ConfigurableNode* content(int tab) const;
  engine::TableView* tabStrip() const { return m_tabStrip; }
  const std::vector<int32_t>& awardIdsOf(int tab) const { return m_awardIds[awardSlot(tab)]; }
  // The progress traces an award tab keeps (empty when it has none).
  DataContract::AchievementTraceList tracesOf(int tab) const {
    auto it = m_traces.find(tab);
    return it == m_traces.end() ? DataContract::AchievementTraceList() : it->second;
  }
  uint32_t freeDrawSeconds() const { return m_freeDrawSeconds; }
  const std::vector<RankItem>& rankItems() const { return m_rankItems; }

private:
  static int awardSlot(int tab) { return tab >= 3 && tab <= 5 ? tab - 3 : 0; }
  void buildContents();
  // The particle sparkle of an award tab's content, centred on its title
  // sprite "sprite1" one z below it; none without the sprite or the file.
  static void addAwardSparkle(ConfigurableNode* content);
  void showAwardTab(int tab);
  void showTimedPetTab();
  void fillAwardRow(ConfigurableNode* row, int tab, unsigned int index);
  void tickAwardTab(int tab);
  void stopAwardCountdown(int tab);
  void startAwardCountdown(int tab);
  void requestRanking();
  void requestGambleData(bool afterDraw);
  void refreshStatusBarFromCount(uint32_t type);
  void moveStrip(bool left, engine::MenuItem* target);

  ConfigurableNode* m_mainUI = nullptr;  // child
  engine::Node* m_menuBar = nullptr;     // child of the layer
  ConfigurableNode* m_contents[4] = {};  // tabs 2 to 5; children of "bg" or "bg1"
  engine::TableView* m_tabStrip = nullptr;
  std::vector<engine::MenuItem*> m_tabs;       // retained, strip order
  std::vector<engine::MenuItem*> m_arrowList;  // the same buttons, not retained
  int m_tabCount = 0;
  engine::MenuItem* m_tabButton[4] = {};  // by tab 2 to 5, null when absent; not retained
  engine::MenuItem* m_selected = nullptr;
  int m_curTab = 0;
  std::map<int, DataContract::AchievementTraceList> m_traces;  // tab 3 to 5
  std::vector<int32_t> m_awardIds[3];                          // tab 3 to 5
  int64_t m_tabEnd[3] = {};                                    // the kept end of each award tab
  std::tm m_tabEndTm[3] = {};
  int64_t m_petStart = 0;
  int64_t m_petEnd = 0;
  std::tm m_petStartTm = {};
  std::tm m_petEndTm = {};
  std::vector<RankItem> m_rankItems;
  uint32_t m_freeDrawSeconds = 0;
  bool m_progressAsked = false;
};
