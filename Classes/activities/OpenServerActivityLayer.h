// The server-opening window: the goals of the server-opening event (row 1004
// of the activity table, each goal an achievement) listed on the left;
// choosing one shows its requirement, the event's date window, the player's
// progress, whether it is reached or already rewarded, and its award
// objects. The window only displays: it has no claim button.
//
// One window at a time on the running scene (tag 10003, z 100); it owns its
// layout, the goal list and the award menu through the node tree and takes
// every touch at priority -129 until it closes or leaves the scene. Replies
// touch it only while it is in the running scene, and a progress reply
// only while its goal is still the one chosen. Game thread only.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "ActivityTables.h"
#include "DataContract1.pb.h"
#include "DataContract2.pb.h"
#include "node/Layer.h"

class ConfigurableNode;
namespace engine {
class Menu;
class MenuItem;
class Sprite;
}  // namespace engine

namespace opening {

constexpr int kActivityRow = 1004;
constexpr int kGoalCount = 8;
constexpr int kNoTarget = -1;

// One award entry: the object id and the count, as written.
struct Reward {
  std::string id;
  std::string count;
};

struct Goal {
  int index = 0;  // n of the row's ActiveData<n>
  int achievementId = 0;
  std::string remark;
  int target = kNoTarget;
  std::vector<Reward> rewards;
};

// The goals of the row, from goal 0 to 7; a goal whose id is empty or not
// above 0 is left out.
std::vector<Goal> goalsOf(const tables::ActivityTableRecord& row);
// The goal with that achievement id, scanning from goal 7 down (so of two
// goals with the same id the higher-numbered); null when none.
const Goal* findGoal(const std::vector<Goal>& goals, int achievementId);

// What a progress reply shows for a goal.
struct Progress {
  bool setCount = false;  // false: the count label keeps its text
  std::string countText;
  bool rewarded = false;  // "activity_states_complete"
  bool reached = false;   // "activity_states_finish" (when not rewarded)
};
// `counts` are the kept event counts; `noCountText` the text of a goal
// without a count. An empty trace list counts as not rewarded.
Progress progressOf(const Goal& goal, const DataContract::ActivityDataMsg& counts,
                    const DataContract::AchievementTraceList& traces, const std::string& noCountText);

// The date line: `format` with the start's year, month (1-12), day and hour,
// then the end's.
std::string dateWindowText(const std::string& format, const std::tm& start, const std::tm& end);

}  // namespace opening

class OpenServerActivityLayer : public engine::Layer {
public:
  using Reward = opening::Reward;
  static constexpr int kTag = 10003;
  static constexpr int kZOrder = 100;
  static constexpr int kTouchPriority = -129;
  // The goal list, its scroll view and the award row: served before the
  // window, which registers first and claims every touch it is offered.
  static constexpr int kControlPriority = kTouchPriority - 1;

  static void ShowOpenServerActivityLayer();
  static OpenServerActivityLayer* create();

  bool init() override;
  void onEnter() override;
  void onExit() override;
  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;

  void onMenuClose(engine::Object* sender);
  void onItemSelected(engine::Object* sender);
  void highLightItem(float dt);

  void applyCounts(const DataContract::ActivityDataMsg& reply);
  void applyOpeningTime(int64_t seconds);
  void applyProgress(int achievementId, const DataContract::AchievementTraceList& reply);

  const std::vector<opening::Goal>& goals() const { return m_goals; }
  engine::MenuItem* selectedGoal() const { return m_selected; }
  engine::Menu* goalMenu() const { return m_goalMenu; }
  engine::Menu* awardMenu() const { return m_awardMenu; }
  bool hasScrollView() const { return m_hasScroll; }
  ConfigurableNode* layout() const { return m_layout; }

private:
  void buildGoalList();
  void showAwards(const opening::Goal& goal);

  engine::Sprite* m_backdrop = nullptr;    // child
  ConfigurableNode* m_layout = nullptr;    // child
  engine::Menu* m_goalMenu = nullptr;      // in the layout
  engine::MenuItem* m_selected = nullptr;  // in the goal menu
  engine::Menu* m_awardMenu = nullptr;     // in "present"
  bool m_hasScroll = false;
  std::vector<opening::Goal> m_goals;
  int m_days = 0;
  DataContract::ActivityDataMsg m_counts;
  std::tm m_start{};
  std::tm m_end{};
};
