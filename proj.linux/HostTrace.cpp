/*
 * Follows a running game from outside: after each frame afterFrame() compares states, calls,
 * scene, screen number and battle with what it saw last and prints the differences. It then hands
 * over to notePicture(), which paints what is on top at a few ages and lets writePending() store
 * the latest painting. stepPassed() remembers the scenario step that each picture is filed under,
 * and flushPicture() writes what is still due at the end. Scene and battle pointers kept between
 * frames are only compared, never followed, so they may outlive their objects. HostLog works apart
 * from this and guards its writing with a mutex; HostTrace has no lock and belongs to one thread.
 */
#include "HostTrace.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "FightLayer.h"
#include "FlowDriver.h"
#include "Global.h"
#include "MissingFiles.h"
#include "SceneState.h"
#include "ScreenGallery.h"
#include "director/Director.h"
#include "director/Transition.h"
#include "node/Scene.h"

namespace {

// Frames after a screen's arrival at which it is painted; the last painting
// is its picture, written at the last of these frames or when the screen
// goes, whichever comes first.
constexpr int kPaintAtFrames[] = {1, 5, 15, 30};
// Has to match the last entry of kPaintAtFrames: with a smaller value the later paintings would
// never be made.
constexpr int kPictureSettleFrames = 30;
// Frames what is on top must stay to get a picture when something else
// comes over it (a screen whose number comes a frame after it).
constexpr int kGlimpseFrames = 5;
// Frames a number set by a caller may come before the screen it numbers.
constexpr int kNumberLeadFrames = 5;

bool gameClass(const std::string& name) { return name.compare(0, 8, "engine::") != 0 && name != "none"; }

// A fade counts as the scene it leads to, so the end of the fade, when that scene itself becomes
// the running one, is no second arrival. Null passes through as null.
engine::Scene* shownScene(engine::Scene* scene) {
  auto* fade = dynamic_cast<engine::TransitionScene*>(scene);
  return fade ? fade->getInScene() : scene;
}

}  // namespace

const char* sceneStateName(int state) {
  switch (state) {
    case SceneState::kIdle: return "idle";
    case SceneState::kDirectoryRequested: return "directory requested";
    case SceneState::kDirectoryConnected: return "directory connected";
    case SceneState::kOpenLoginScreen: return "open the login screen";
    case SceneState::kWaiting: return "waiting";
    case SceneState::kTablesLoaded: return "tables loaded";
    case SceneState::kWaitingUniqueNumber: return "waiting for the device number";
    case SceneState::kAskServerList: return "ask the server list";
    case SceneState::kServerListReceived: return "server list received";
    case SceneState::kStartResourceUpdate: return "resource update";
    case SceneState::kLoadTables: return "load the tables";
    case SceneState::kWaitingVersion: return "waiting for the version";
    case SceneState::kVersionReceived: return "version received";
    case SceneState::kGameServerRequested: return "game server requested";
    case SceneState::kGameServerConnected: return "game server connected";
    case SceneState::kSendBinding: return "send the binding";
    case SceneState::kWaitingUserInfo: return "waiting for the user info";
    case SceneState::kUserInfoReceived: return "user info received";
    case SceneState::kNoCharacter: return "no character";
    case SceneState::kCreateCharRequested: return "character creation requested";
    case SceneState::kInGame: return "in game";
    case SceneState::kArchiveRequested: return "archives requested";
    case SceneState::kArchiveReceived: return "archives received";
    case SceneState::kOpenLoginScreenAccount: return "open the account login screen";
    case SceneState::kAccountLoginSend: return "account login sent";
    case SceneState::kAccountLoginWaiting: return "waiting for the account login";
    case SceneState::kAccountLoginSucceeded: return "account login succeeded";
    case SceneState::kAccountLoginFailed: return "account login failed";
    case SceneState::kBlacklistAfterLogin: return "blacklist after the login";
    case SceneState::kChannelLoginShown: return "channel login shown";
    case SceneState::kChannelLoginSucceeded: return "channel login succeeded";
    case SceneState::kChannelLoginFailed: return "channel login failed";
    case SceneState::kLoginStopped: return "login stopped";
    default: return "";
  }
}

// Tries the scene's own class first, then its direct children, and falls back to a count of nodes
// when all of them are engine classes. A fade is described by calling this again on its incoming
// scene.
std::string describeScene(engine::Scene* scene) {
  if (!scene) return "none";
  if (auto* fade = dynamic_cast<engine::TransitionScene*>(scene))
    return "cross-fade to " + describeScene(fade->getInScene());
  const std::string own = FlowDriver::className(scene);
  if (gameClass(own)) return own;
  std::string names;
  for (engine::Node* child : scene->getChildren()) {
    const std::string name = FlowDriver::className(child);
    if (gameClass(name)) names += (names.empty() ? "" : " + ") + name;
  }
  return names.empty() ? "a scene of " + std::to_string(scene->getChildrenCount()) + " engine nodes" : names;
}

// Opening with "w" empties the log of an earlier run. If the file cannot be opened m_file stays
// null, and line() goes on with standard error alone.
HostLog::HostLog(const std::string& file, std::FILE* err) : m_err(err) {
  if (!file.empty()) m_file = std::fopen(file.c_str(), "w");
}

HostLog::~HostLog() {
  if (m_file) std::fclose(m_file);
}

// The order of the tests matters: a platform line is judged by its letter alone, so "I/Net:
// connect failed" stays hidden although it holds one of the words searched for below.
std::string HostLog::shown(const std::string& text) {
  // The platform log's "<P>/<tag>: <text>".
  if (text.size() > 2 && text[1] == '/' && std::strchr("VDIWE", text[0]))
    return text[0] == 'W' || text[0] == 'E' ? text : "";
  // The game's assertion lines.
  int line = 0;
  // The width 127 in the format leaves one byte of each buffer for the closing zero; the two must
  // change together.
  char where[128] = {0}, function[128] = {0};
  if (std::sscanf(text.c_str(), "%127s function:%127s line:%d", where, function, &line) == 3)
    return "assertion failed in " + std::string(where) + "::" + function + ", line " + std::to_string(line);
  if (!MissingFiles::fileOf(text).empty()) return text;
  std::string lower = text;
  // The cast is needed because std::tolower is undefined for negative values, which bytes of
  // non-ASCII text can be. Only the copy is lowered; the line is shown as it came.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* word : {"cannot", "failed", "error", "invalid", "refused"})
    if (lower.find(word) != std::string::npos) return text;
  return "";
}

void HostLog::line(const std::string& text) {
  // Worked out before the lock is taken, as shown() uses no member; other threads wait only for
  // the writing.
  const std::string show = shown(text);
  std::lock_guard<std::mutex> lock(m_mutex);
  ++m_lines;
  if (m_file) std::fprintf(m_file, "%s\n", text.c_str());
  // Repeats are judged by the shown text, and insert() reports true only for the first one. The
  // file above still gets every repeat.
  if (!show.empty() && m_shown.insert(show).second) std::fprintf(m_err, "%s\n", show.c_str());
}

HostTrace::HostTrace(std::FILE* out, std::string pictureDir) : m_out(out), m_pictureDir(std::move(pictureDir)) {
  if (!m_pictureDir.empty() && m_pictureDir.back() != '/') m_pictureDir += '/';
}

void HostTrace::line(const std::string& text) { std::fprintf(m_out, "[frame %d] %s\n", m_frames, text.c_str()); }

void HostTrace::afterFrame(FlowDriver& flow) {
  // This count is the clock for the line prefixes and for all picture timing, so the method must
  // run exactly once per frame.
  ++m_frames;
  // m_states is the index of the first entry not read yet. One frame can store several states and
  // all are gone through, provided the list only grows.
  const std::vector<int>& states = flow.stateTrace();
  for (; m_states < states.size(); ++m_states) {
    const int state = states[m_states];
    // The same value stored again changes nothing a person can see.
    if (state == m_lastState) continue;
    m_lastState = state;
    const char* name = sceneStateName(state);
    line("scene state " + std::to_string(state) + (*name ? std::string(" ") + name : std::string()));
  }
  const std::vector<std::string>& calls = flow.screenCalls();
  for (; m_calls < calls.size(); ++m_calls) {
    // Only repeats in a row are dropped: A, A, B gives two lines, while A, B, A gives three.
    if (calls[m_calls] == m_lastCall) continue;
    m_lastCall = calls[m_calls];
    line("screen call " + m_lastCall);
  }
  engine::Scene* scene = flow.runningScene();
  const int screen = flow.global().m_nScreenId;
  if (scene != m_scene) {
    m_scene = scene;
    line("running scene: " + describeScene(scene));
  }
  if (screen != m_screen) {
    m_screen = screen;
    line("screen " + std::to_string(screen) + " on " + describeScene(scene));
  }
  // The battle's progress, once per round.
  engine::Node* layer = scene ? scene->getChildByTag(1) : nullptr;
  if (auto* fight = dynamic_cast<FightLayer*>(layer)) {
    if (fight != m_battle) {
      m_battle = fight;
      // Makes the first round of a new battle print even when its wave and round equal those the
      // last battle ended on.
      m_wave = m_round = -1;
    }
    if (fight->waveIndex != m_wave || fight->roundIndex != m_round) {
      m_wave = fight->waveIndex;
      m_round = fight->roundIndex;
      line("battle: wave " + std::to_string(m_wave) + " of " + std::to_string(fight->waveCount) + ", round " +
           std::to_string(m_round + 1));
    }
  } else {
    // Forgotten so that a later battle layer at the same address is still taken as new.
    m_battle = nullptr;
  }
  notePicture(flow, scene);
  std::fflush(m_out);
}

void HostTrace::notePicture(FlowDriver& flow, engine::Scene* scene) {
  if (m_pictureDir.empty()) return;
  engine::Scene* shown = shownScene(scene);
  const int number = flow.global().m_nScreenId;
  // Keeps the old number and the frame of the change, because the number may change a few frames
  // before the scene it belongs to arrives.
  if (number != m_number) {
    m_numberBefore = m_number;
    m_number = number;
    m_numberSince = m_frames;
  }
  // A screen came: what is on its scene now is its own, what comes later (a
  // panel, a dialog) is over it. The number the screen before it kept (the
  // one before a change that came just before the new scene: the caller
  // numbers the screen it opens) is no number of the new screen's.
  if (shown != m_arrivalScene) {
    m_arrivalScene = shown;
    m_firstNewId = nextObjectId();
    // If the number went from 3 to 7 at frame 100 and the scene came at 103, the gap of 3 is
    // within the lead: 3 is the old screen's number and 7 the new one's. Had it changed at frame
    // 90, 7 would count as the old screen's.
    m_numberKept = m_frames - m_numberSince <= kNumberLeadFrames ? m_numberBefore : number;
    m_wordKept = m_screenWord;
  }
  TopScreen top;
  if (shown) {
    top = topScreen(scene, m_firstNewId, number);
    if (!top.panel) {
      // A different screen still under the old number has not been given its own yet, so it goes
      // without one until the number changes.
      if (number == m_numberKept && top.word != m_wordKept) top.screen = kNoScreenNumber;
      m_screenWord = top.word;
    }
  }
  const bool changed = (shown != nullptr) != m_pictureShown ||
                       (shown && (top.word != m_pictureTop.word || top.screen != m_pictureTop.screen ||
                                  top.panel != m_pictureTop.panel));
  if (changed) {
    // What was on top for less than a glimpse (a screen before its number
    // came) leaves no picture.
    if (m_pictureAge >= 0 && m_pictureAge < kGlimpseFrames) m_pending = engine::PaintedPicture();
    // Must come before the fields below are replaced: the file name and the step are those of the
    // screen that is leaving. It also sets the age to -1, so the new age can only be set
    // afterwards.
    writePending();
    if (shown && top.panel) line("on top: " + top.word);
    m_pictureTop = top;
    m_pictureShown = shown != nullptr;
    m_pictureStep = m_lastStep;
    m_pictureAge = shown ? 0 : -1;
  }
  if (m_pictureAge < 0) return;
  // The frame of arrival is age 1 and is painted at once. Each later painting replaces the one
  // before, so a screen that leaves after 12 frames is filed with its painting from age 5.
  ++m_pictureAge;
  for (const int at : kPaintAtFrames)
    if (at == m_pictureAge) m_pending = engine::paintScene(scene);
  // Writing ends the count, so a screen that stays gets no second picture until something on top
  // changes.
  if (m_pictureAge >= kPictureSettleFrames) writePending();
}

// A painting already held is written as it is; a new one is made only when there is none. The
// glimpse limit does not apply here, so a screen that came two frames before the end still gets
// its picture.
void HostTrace::flushPicture(FlowDriver& flow) {
  if (m_pictureAge >= 0 && m_pending.width == 0) m_pending = engine::paintScene(flow.runningScene());
  writePending();
}

void HostTrace::writePending() {
  m_pictureAge = -1;
  if (m_pending.width == 0) return;
  // Numbered by the pictures written so far, so a failed write leaves no gap: the next picture
  // takes its number.
  const std::string path =
      m_pictureDir + pictureFileName(m_pictures.size() + 1, m_pictureTop.panel, m_pictureTop.screen, m_pictureTop.word);
  std::error_code ec;
  // With `ec` this does not throw; when the folder cannot be made, the write below fails and its
  // error is traced.
  std::filesystem::create_directories(m_pictureDir, ec);
  std::string error;
  if (engine::writePicturePng(m_pending, path, &error)) {
    // Both lists grow together, so one index finds a picture and its step.
    m_pictures.push_back(path);
    m_pictureSteps.push_back(m_pictureStep);
  } else
    line("no picture: " + error);
  // Dropped after a failure too, so the same painting is not tried again.
  m_pending = engine::PaintedPicture();
}

void HostTrace::stepPassed(const std::string& text, FlowDriver&) {
  // Kept for every step, also those that print nothing below, because notePicture() files the next
  // screen under it.
  m_lastStep = text;
  const std::string verb = text.substr(0, text.find(' '));
  // The 6 skips "until " with its space: "until state 12" prints as "reached: state 12".
  if (verb == "until")
    line("reached: " + text.substr(6));
  else if (verb == "start")
    line("started");
  else if (verb == "picture")
    line(text);
  else if (verb == "tap" || verb == "confirm" || verb == "back" || verb == "type" || verb == "touch" ||
           verb == "fight" || verb == "page-finished" || verb == "text-input" || verb == "location")
    std::fprintf(m_out, "[frame %d] [player] %s\n", m_frames, text.c_str());
  std::fflush(m_out);
}
