// The test driver: starts a fresh headless engine and resets, when it starts
// and again when it is destroyed, everything a test can leave behind: the
// director (with a fresh shared GL view given to it), the pool, the file
// utilities and their roots, user defaults, the notification centre, the
// clock (a manual one while the driver lives), the media caches (textures,
// sprite frames, shaders, fonts), the draw log and its settings, the audio
// engine, the script-engine manager and node event sink, the recorded message
// boxes, the menu items' sound function, tap sink and image / label makers,
// the renderer bridge's touches, and the random seed. Unless a test names one, the writable path is a fresh
// scratch folder of the driver's own, removed when it goes (never the
// source tree). It runs frames one at a time with a chosen delta, injects
// touches at world points and the back key, and reads the scene graph back.
// One driver at a time. Game thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/Geometry.h"

namespace engine {

class Action;
class Director;
class Node;
class Scene;
class Scheduler;
class Touch;

class TestDriver {
public:
  struct Options {
    std::string packageRoot = "./";
    // Empty: a fresh scratch folder (see writablePath()).
    std::string writablePath;
    Size frameSize{960, 640};
    // 0 x 0 keeps the frame size as the design resolution.
    Size designSize{0, 0};
    int64_t clockNanos = 1700000000LL * 1000000000LL;
    long randomSeed = 0;
    // False leaves the director without a GL view, as before start-up gives
    // it the shared one (a renderer's first start).
    bool attachView = true;
  };
  TestDriver();
  explicit TestDriver(const Options& options);
  ~TestDriver();
  TestDriver(const TestDriver&) = delete;
  TestDriver& operator=(const TestDriver&) = delete;

  Director* director() const;
  Scheduler* scheduler() const;
  Scene* runningScene() const;
  ManualClock& clock() { return *m_clock; }
  // The writable path in force, with its trailing '/'.
  const std::string& writablePath() const { return m_writable; }

  // One frame of `dt` seconds; the manual clock advances by dt too.
  void frame(float dt = 1.0f / 60);
  void frames(int count, float dt = 1.0f / 60);
  // Frames of dt until `seconds` have passed (the last one may be shorter).
  void runFor(float seconds, float dt = 1.0f / 60);

  // Touches at world points; ids are chosen by the driver.
  int touchBegin(const Point& p);
  void touchMove(int id, const Point& p);
  void touchEnd(int id);
  void touchCancel(int id);
  // Begin and end at one point.
  void tap(const Point& p);
  // A finger's tap at the middle of `node`'s box, in world coordinates:
  // the touch dispatcher decides who serves it, as for a player.
  void tapMiddleOf(const Node* node);
  // False when no keypad delegate took it.
  bool pressBack();

  // Read-back helpers.
  static Node* findByTag(Node* root, int tag);
  static std::vector<Action*> runningActions(Node* node);

private:
  // Removes a touch that is down from the map, still retained; null when it is not down.
  Touch* takeTouch(int id);
  void start(const Options& options);
  // Process-wide state back to a fresh start (both ends of a driver).
  static void resetProcessState();
  std::shared_ptr<ManualClock> m_clock;
  std::map<int, Touch*> m_touches;  // retained while down
  int m_nextTouchId = 1;
  std::string m_writable;
  std::string m_scratch;  // the folder made for this driver, or empty
};

}  // namespace engine
