// The desktop host's trace of a road, read by a person: after every frame
// it prints what changed (each scene-state value stored, with its name; the
// screen number; the running scene, named by its class or its screens; the
// stand-in screens' calls; one line per battle round; the panel on top
// when one opens), each line once; for every step of the scenario that
// passed, one line ("reached" only for an `until` that held). It also
// paints one picture per screen and per panel on top of it (TopScreen.h),
// half a second of game time after it came (when its entrance has mostly
// played), into a folder (ScreenGallery.h names the files).
//
// Lives for one run of the host; told by the scenario runner (FlowScenario.h)
// on the game thread.
#pragma once

#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "TopScreen.h"
#include "paint/ScenePainter.h"

class FlowDriver;

namespace engine {
class Node;
class Scene;
}  // namespace engine

// The name of a scene-state number ("version received"); "" when the game
// gives that number no name.
const char* sceneStateName(int state);

// A running scene as a person would name it: its own class when it is a
// game class, the game classes of its children otherwise ("LoginBgLayer +
// CLogoLayer"), a fade as "cross-fade to ..."; "none" for none.
std::string describeScene(engine::Scene* scene);

// The engine's log as the host shows it: every line goes to the log file;
// standard error gets, each once, the lines that say something failed: the
// platform log's warnings and errors, the game's assertion lines ("<class>
// function:<name> line:<n>", shown as "assertion failed in <class>::<name>,
// line <n>"), and the engine's lines of a file it cannot read or a step that
// failed. Debug chatter (the JNI bridge finding no Java virtual machine on
// the desktop, progress lines, the start-up's echo of its analytics call)
// stays in the file. Lines may come from any thread.
class HostLog {
public:
  // `file` empty: no file. `err` is where the failures go.
  HostLog(const std::string& file, std::FILE* err);
  ~HostLog();
  HostLog(const HostLog&) = delete;
  HostLog& operator=(const HostLog&) = delete;

  void line(const std::string& text);
  // What a line shows on standard error; "" for none.
  static std::string shown(const std::string& text);
  int lines() const { return m_lines; }

private:
  std::FILE* m_file = nullptr;
  std::FILE* m_err;
  std::mutex m_mutex;
  std::set<std::string> m_shown;
  int m_lines = 0;
};

class HostTrace {
public:
  // `pictureDir` empty: no pictures.
  HostTrace(std::FILE* out, std::string pictureDir);

  void afterFrame(FlowDriver& flow);
  void stepPassed(const std::string& line, FlowDriver& flow);

  int frames() const { return m_frames; }
  // The pictures painted, in order, and for each the scenario step that
  // had passed last when its screen came ("" before the first).
  const std::vector<std::string>& pictures() const { return m_pictures; }
  const std::vector<std::string>& pictureSteps() const { return m_pictureSteps; }
  // Paints the pending screen's picture now, if one is due (the road's end).
  void flushPicture(FlowDriver& flow);

private:
  void line(const std::string& text);
  void notePicture(FlowDriver& flow, engine::Scene* scene);
  void writePending();

  std::FILE* m_out;
  std::string m_pictureDir;
  int m_frames = 0;
  std::size_t m_states = 0;
  int m_lastState = -1;
  std::size_t m_calls = 0;
  std::string m_lastCall;
  int m_screen = -1000;
  engine::Scene* m_scene = nullptr;
  int m_wave = -1, m_round = -1;
  const engine::Node* m_battle = nullptr;
  // The screen number, the one before it and the frame it came.
  int m_number = -1000, m_numberBefore = -1000, m_numberSince = 0;
  // The scene that came last and the id its first new object got: a later
  // layer is a panel over it (TopScreen.h); the number and screen the
  // screen before it kept, and the latest screen on top.
  engine::Scene* m_arrivalScene = nullptr;
  unsigned int m_firstNewId = 0;
  int m_numberKept = -1000;
  std::string m_wordKept, m_screenWord;
  // What is on top whose picture is to come (none while no scene is
  // shown), the frames since it came, and its latest painting (width 0:
  // none yet).
  TopScreen m_pictureTop;
  bool m_pictureShown = false;
  int m_pictureAge = -1;
  engine::PaintedPicture m_pending;
  std::string m_lastStep;
  std::string m_pictureStep;
  std::vector<std::string> m_pictures;
  std::vector<std::string> m_pictureSteps;
};
