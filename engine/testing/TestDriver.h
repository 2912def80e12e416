// The test driver: starts a fresh headless engine (director, pool, file
// roots, user defaults, notification centre, manual clock, and the media
// caches, draw log, audio engine and script-engine manager), runs frames one
// at a time with a chosen delta, injects touches at world points and the
// back key, and reads the scene graph back. One driver at a time; it resets
// the engine again when destroyed. Game thread only.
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
    std::string writablePath = "./";
    Size frameSize{960, 640};
    // 0 x 0 keeps the frame size as the design resolution.
    Size designSize{0, 0};
    int64_t clockNanos = 1700000000LL * 1000000000LL;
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
  // False when no keypad delegate took it.
  bool pressBack();

  // Read-back helpers.
  static Node* findByTag(Node* root, int tag);
  static std::vector<Action*> runningActions(Node* node);
  // One line per node: class, tag, position, visibility, children indented.
  static std::string dumpTree(Node* root);

private:
  // Removes a touch that is down from the map, still retained; null when it is not down.
  Touch* takeTouch(int id);
  void start(const Options& options);
  std::shared_ptr<ManualClock> m_clock;
  std::map<int, Touch*> m_touches;  // retained while down
  int m_nextTouchId = 1;
};

}  // namespace engine
