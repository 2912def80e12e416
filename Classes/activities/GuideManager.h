// The tutorial guide's state and overlay: GuideDate (one step, a plain
// value), GuideLayer (the dimming overlay with the arrow, the dialog host and
// the touch filter that lets only the step's target react), GuideManager
// (the process-wide guide state that screens' guide hooks drive) and the
// arrow placement rules as free functions.
//
// GuideManager::GetSingletonPtr is a thin accessor over one manager created
// on first use and never destroyed; it holds a reference to the overlay and
// to the target while they are recorded. The guide types' start and check
// functions live in GuideFun (GuideFun.h) and are reached through its maps.
// Game thread only.
#pragma once

#include <functional>
#include <vector>

#include "AreaLinks.h"
#include "GuideDate.h"
#include "base/Geometry.h"
#include "node/Layer.h"

namespace engine {
class Sprite;
class Touch;
class Event;
}  // namespace engine

// The overlay on its parent, and its place among the touch handlers.
constexpr int kGuideOverlayZOrder = 10006;
constexpr int kGuideOverlayTag = 10023;
constexpr int kGuideOverlayTouchPriority = -9501;
constexpr int kGuideArrowZOrder = 100;
// The archive of finished guides.
constexpr const char* kGuideArchive = "guidArchive";
// The hub's screen id, where guides start.
constexpr int kHubScreenId = 1010;
// Configuration: the shortest and the longest arrow move, in seconds.
constexpr int kArrowMoveMinConfig = 1052;
constexpr int kArrowMoveMaxConfig = 1053;

// The arrow's angle in degrees for a direction, counter-clockwise from +x,
// in (-90, 270); (0, 0) gives 0.
float guideArrowAngle(const engine::Point& dir);
// Seconds an arrow takes to move `distance` points: distance / 500, clamped
// to [shortest, longest].
float guideArrowMoveTime(float distance, float shortest, float longest);

// The overlay of a running guide. Swallows every touch it is offered; only
// the recorded target gets touches passed on.
class GuideLayer : public engine::Layer {
public:
  static GuideLayer* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void visit() override;

  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
  void ccTouchCancelled(engine::Touch*, engine::Event*) override {}

  // One-shot actions run when the next touch begins; each clears its own
  // slot before it runs. Screens may clear stepAction directly.
  std::function<void()> stepAction;
  std::function<void()> dismissAction;

  engine::LayerColor* dimLayer() const { return m_dim; }
  engine::Sprite* arrow() const { return m_arrow; }
  engine::Node* dialogHost() const { return m_dialogHost; }

  // Arrow and dialog, as the manager shows a step.
  void showArrow(const engine::Point& worldPos, const engine::Point& dir, int swing);
  void moveArrow(const engine::Point& pos, const engine::Point& dir, int swing);
  void removeArrow();
  void restartSwing();
  void showDialog(int condition, int align, int trigger);
  void removeDialog();

  // The target the filter passes touches to (not owned: the manager holds
  // the reference); null for none.
  void setTarget(engine::Node* target);

private:
  // Draws the target once more from the bottom of the matrix stack with its
  // ancestors' transforms: the arrow's before-draw hook.
  void drawTargetAgain();
  bool insideTarget(engine::Touch* touch) const;

  engine::LayerColor* m_dim = nullptr;
  engine::Sprite* m_arrow = nullptr;
  engine::Node* m_dialogHost = nullptr;
  engine::Node* m_target = nullptr;
  engine::Point m_arrowDir{1, 0};
  int m_swing = 10;
  bool m_touchArmed = false;
};

// A step's dialog: the first story interlude of the trigger and condition
// in `host`, those played before included, with no completion callback;
// null when none matches.
engine::Layer* startGuideDialog(engine::Node* host, int trigger, int condition, int align);

class GuideManager : public GuideService {
public:
  // The singleton, created on first use.
  static GuideManager* GetSingletonPtr();

  GuideLayer* GuideStart(engine::Node* parent, engine::Node* target, const GuideDate& date, bool dim) override;
  void GuideReset(engine::Node* parent, engine::Node* target, const GuideDate& date, bool dim) override;
  void GuideEnd() override;
  // Sets the type's bit of the archive unless it is set (the set is then
  // stored on the server).
  void SetGuideFinish(int guideType) override;
  void setColorLayerVisible(bool visible);
  // True while a new-player guide (types 1 to 11) runs.
  bool isNewUserGuide() const override;
  bool CheckSingleGuide(int guideType) override;
  int CheckAllGuide() override;
  bool TryGuideStart() override;
  bool EnterGameMainLayerBeforeTryGuide() override;
  bool CreateGuidePreludeLayer(int guideType) override;
  bool preludeShows() const override;
  void GuideFunInit() override;

  // The running step; guideType -1 while none runs.
  const GuideDate& getCurGuideDate() const override { return m_current; }
  // The running guide, named by its type; -1 while none runs.
  int getCurGuideId() const override { return m_current.guideType; }
  int getCurGuideType() const override { return m_current.guideType; }
  int getCurGuideStep() const override { return m_current.step; }
  GuideLayer* overlay() const { return m_overlay; }
  // The overlay's stepAction; nothing without an overlay.
  void setStepAction(std::function<void()> action) override;
  engine::Node* target() const { return m_target; }

  // The developer switch of the login screen: from set on, no guide is
  // tested or started.
  bool isGuideOff() const override { return m_guidesOff; }
  void setGuideOff(bool off) override { m_guidesOff = off; }

  // Starts the dialog interlude of a step into `host`: trigger type,
  // condition and alignment; returns the interlude layer or null when no
  // interlude matches. startGuideDialog unless a test replaces it; none:
  // no dialog shows.
  std::function<engine::Layer*(engine::Node* host, int trigger, int condition, int align)> startDialog =
      startGuideDialog;

  // Starts a step of `guideType` that shows nothing and has no parent: the
  // first step of the guides that leave the hub, and tests' running guide.
  void startGuide(int guideType, int step = -1);
  // Tests: a manager back to its first state (no guide, guides on).
  void resetForTest();

private:
  // Shows the step of `m_current` on the overlay: false for an unknown kind.
  void showStep(engine::Node* target, bool moveExistingArrow);
  void releaseTarget();
  void recordTarget(engine::Node* target);
  // The DialogDes of the running step, or -1 when the guide has no row.
  int dialogCondition() const;

  GuideDate m_current;
  engine::Node* m_target = nullptr;
  GuideLayer* m_overlay = nullptr;
  bool m_guidesOff = false;
};

// The GuideTable ids in ascending order; the first whose type is not 1006
// and passes `check` gives the next guide (-1 for none).
int chooseNextGuide(const std::vector<std::pair<int, int>>& idAndType, const std::function<bool(int type)>& check);
