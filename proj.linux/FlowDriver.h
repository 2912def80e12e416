// The screen-flow driver: the whole game, booted as the desktop host boots
// it (the renderer's first init creating GameApp, the channel SDK's ready
// report running Global::Init, no film), against the loopback server over
// real ZeroMQ sockets on 127.0.0.1, inside an engine test driver with the
// package's Resources/ and the build's pictures on the search path. A test
// (or the scenario runner, FlowScenario.h) steps it frame by frame and acts
// as the player: taps a control by its layout name or by a tag path,
// presses the back key, types into an edit box, and runs until a scene
// state, a screen number or a logged call comes.
//
// What it keeps: the scene-state trace (every value stored, in order, through
// SceneState::onChange), the screen-number trace (every change, read after
// each frame), and it reads the loopback server's log of received calls
// ("Directory 4000") and the stand-in screens' calls (ScreenCalls.h), and
// keeps the calls the game made on the fake channel SDK and the package's
// files the engine could not read (MissingFiles.h: the driver holds
// the engine log hook for its life and passes the lines on to standard
// error).
//
// The driver owns the engine test driver, the loopback server, the client's
// network manager and the Global under test, installed as the shared one
// for the driver's life; the director owns the scenes. The client and the
// server run on the caller's thread: every frame polls the server first.
// The writable path is one folder per process, emptied for each driver
// (the process's resource manager keeps the path it was first made with).
// Time is the test driver's manual clock, shared by the engine, the client's
// network manager and the server, so reply time-outs and timers move only
// with frames. One driver at a time (the engine's singletons); game thread
// only.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DevServer.h"
#include "MissingFiles.h"
#include "UpdateDemo.h"
#include "base/Geometry.h"

class GameApp;
class Global;
namespace httpserve {
class HttpUpdateServer;
}
class NetworkManager;

namespace engine {
class Node;
class Scene;
class TestDriver;
class Touch;
}  // namespace engine

class FlowDriver {
public:
  struct Options {
    // What the loopback server answers (its version text, unique
    // numbers, server name and id, "Resource" address).
    DevWorld world;
    // The device's frame in pixels, as the host's.
    engine::Size frameSize{1280, 720};
    // Where the shared clock of the engine, the client and the server
    // starts: seconds since 1970 (UTC, which is also the local time the
    // client sees).
    std::int64_t clockSeconds = 1700000000;
    // Wall-clock bound of one run-until, for a reply that never comes.
    double untilWallSeconds = 30;
    // Runs once the engine is fresh and before the Global is made: user
    // defaults the Global reads when it is created, server answers
    // (global() is not there yet).
    std::function<void(FlowDriver&)> prepare;
    // Serves this release from a loopback HTTP server named by the server
    // list's "Resource" entry, and announces its versions in GetVersion's
    // reply (the world's version and resource address are replaced).
    bool serveUpdate = false;
    DemoRelease release;
    // The loopback server polls on a thread of its own (its clock a
    // copy of the game's, taken at each frame), so the game thread's
    // time is the client's alone; while a reply is awaited the game
    // thread then waits between its frames of 0 s for the server's
    // next passes instead of spinning, so the frames a wait takes follow
    // the round trips, not how long the answers take on the wall clock. The server, its
    // calls and describe() may be read only after stopServerThread().
    bool serverOnOwnThread = false;
    // The fake channel SDK that stands in for the Java side: it records
    // each call ("login", "logout", "destroy") and answers a login in
    // the next frame with this report, as the SDK's login screen would
    // once the player is through. None: it never reports.
    struct ChannelLogin {
      enum Report { None, Success, Failure } report = None;
      std::string userId;
      std::string sessionId;
      // The channel issued the session, so the loopback server accepts
      // it; false: a session it refuses.
      bool issued = true;
    } channelLogin;
    // The directory endpoint of a game server elsewhere
    // ("tcp://host:port"), called each time the game connects the
    // directory: no loopback server is made, and its log and world are
    // not there (serverCalls() is empty, server() throws). Unset: the
    // loopback server's.
    std::function<std::string()> directory;
    // The writable folder, used as it is and kept (a host's user data);
    // empty: the process's scratch folder, emptied for each driver.
    std::string writablePath;
    // Where the engine's log lines go (any thread); unset: standard error.
    std::function<void(const std::string&)> log;
    // Runs at the end of every frame (a host's trace and pictures).
    std::function<void(FlowDriver&)> afterFrame;
  };
  // What a run-until waits for: the frames it stepped and whether it came.
  struct Outcome {
    bool reached = false;
    int frames = 0;
    // The times it began to await a reply with none awaited before:
    // the round trips to the server made one after another.
    int roundTrips = 0;
  };

  FlowDriver();
  explicit FlowDriver(Options options);
  ~FlowDriver();
  FlowDriver(const FlowDriver&) = delete;
  FlowDriver& operator=(const FlowDriver&) = delete;

  // Boots the game and steps frames until its first scene runs. Server
  // answers and user defaults a test wants must be set before. False when
  // no scene came within ten frames.
  bool start();

  // One frame of `dt` seconds: the server's pass, then the engine's frame
  // (which pumps the client's network), then the traces.
  void frame(float dt = 1.0f / 60);
  void frames(int count, float dt = 1.0f / 60);
  // Frames of 1/60 s for `seconds` of game time.
  void runFor(float seconds);

  // Steps frames until `done` holds (checked before each frame) or the
  // game-time limit (seconds) or the wall-clock bound passes. While a reply
  // is awaited on one of Global's proxies the frames are of 0 s, so a
  // waiting call is never timed out by the wait itself; passing a reply
  // time-out takes runFor.
  Outcome runUntil(const std::function<bool()>& done, float gameSeconds = 600);
  // The state is current, or was stored since the call began (a state set
  // and replaced within one frame counts).
  Outcome runUntilState(int state, float gameSeconds = 600);
  Outcome runUntilScreen(int screen, float gameSeconds = 600);
  // A call the server received, "<service> <method number>".
  Outcome runUntilServerCall(const std::string& call, float gameSeconds = 600);
  // A stand-in screen's call line (ScreenCalls.h), exactly.
  Outcome runUntilScreenCall(const std::string& call, float gameSeconds = 600);

  // The player's input. Each returns false, and does nothing, when the
  // target is not there or a finger could not reach it; the error text
  // says why: it is missing, hidden (itself or a parent), its middle is
  // outside the window, or the first handler to claim the touch there is
  // not the one that serves the node (servedAt: a modal dialog, the
  // waiting indicator, a side menu, the node's own layer claiming every
  // touch, another item of the node's own menu).
  // Such a touch is cancelled at once, so nothing below it reacts. As a
  // player does, each first waits (up to kSpinnerWaitSeconds of game time)
  // while the waiting indicator is up for a call still awaiting its reply:
  // the server answers on its own thread, so a touch a few frames after a
  // call would otherwise race the reply.
  // A control of a layout in the running scene by its name (the layout
  // added last wins); the tap lands at the middle of its box.
  bool tap(const std::string& controlName);
  // The node at the tag path below the running scene ({2, 1}: its child
  // with tag 2, that one's child with tag 1; -1 is a tag too: the first
  // child without one, in drawing order).
  bool tapPath(const std::vector<int>& tags);
  // The node itself (found by the caller), tapped at its middle; `what`
  // names it in the error.
  bool tapNode(engine::Node* node, const std::string& what);
  // A touch at a world point, unchecked.
  void tapAt(const engine::Point& point);
  // A finger's target in words: a control name, "#<tag path>" or a world
  // point "<x>,<y>".
  // Down at `from`, moved in `frames` equal steps (a frame after each) to
  // `to`, up there. Only `from` is checked as a tap's target is.
  bool drag(const std::string& from, const std::string& to, int frames);
  // Down on the target for `seconds` of frames, then up.
  bool hold(const std::string& target, float seconds);
  // False when no screen took the key.
  bool back();
  // Taps the confirm button of the message box drawn last: a Dialog's
  // confirm button or the network message's OK (NoTouchLayer_Dialog).
  bool confirm();
  // Such a message box is on screen.
  bool messageShown() const;
  // Types into an edit box found by layout name ("#2/5" form: a tag path),
  // as the keyboard delivers it.
  bool type(const std::string& target, const std::string& text);
  const std::string& error() const { return m_error; }

  // Whether a finger at `at` (a tap at a control's middle) is served first
  // by the handler that serves `node`: the node itself or a handler inside
  // it; the menu of its item, giving the touch to that item (or to a
  // transparent tap area of the same menu laid over the item's whole box,
  // which enlarges it); a scroll or
  // table view holding it (a cell, or a node it scrolls; the view lets a
  // touch on to a menu inside it); for a node with no handler of its own,
  // a parent that handles touches for it. An item, a control button or a
  // cell no handler claims a touch for is not served either. Empty when
  // served; else why not (" is under BlockingLayer, which takes the touch
  // first at (500, 350)"). The touch must be down and not yet ended.
  std::string servedAt(engine::Node* node, engine::Touch* touch, const engine::Point& at) const;
  // The check of a tap at `at` on `node` without the tap: the finger goes
  // down and is cancelled, so no handler acts (the touch sweep's probe).
  // Empty when a finger there is served by the node; else why not, the
  // node named by its control name or class. error() is left as it was.
  std::string probe(engine::Node* node, const engine::Point& at);

  // Lookups in the running scene: the control of that name in the layout
  // added last, the node at a tag path; null when absent.
  engine::Node* control(const std::string& name) const;
  engine::Node* nodeAt(const std::vector<int>& tags) const;
  // A tap area: the node has pictures and each one is fully transparent.
  static bool drawsNothing(const engine::Node* node);
  // The node's class name, demangled ("LoginOKLayer").
  static std::string className(const engine::Node* node);

  const std::vector<int>& stateTrace() const { return m_states; }
  const std::vector<int>& screenTrace() const { return m_screens; }
  const std::vector<std::string>& serverCalls() const;
  const std::vector<std::string>& screenCalls() const;
  // The calls the game made on the fake channel SDK, in order.
  const std::vector<std::string>& sdkCalls() const { return m_sdkCalls; }
  // Every hint text shown (HintBox), in order, read after each frame.
  const std::vector<std::string>& hintTrace() const { return m_hints; }
  // The package's pictures, bitmap fonts and sounds the engine could not
  // read or play, each once, in order.
  std::vector<std::string> missingFiles() const { return m_missing.names(); }
  // The log lines that reported other missing data (a row a table lacks, a
  // file that could not be read), each once, in order.
  std::vector<std::string> missingData() const { return m_missing.dataLines(); }
  // Paints the running scene into a PNG file (ScenePainter.h); false, with
  // error() saying why, when it cannot be written.
  bool picture(const std::string& path);
  // The traces and the running scene's tree, for a failure message. A
  // tree longer than 80 lines is cut there; with a file name, the whole
  // tree is written to it and the message names it.
  std::string describe(const std::string& treeFile = std::string()) const;
  // The running scene's tree, one line per node, children indented by two
  // blanks: class name, tag, the node's control name in a layout
  // ("name=..."), its picture file or its text, "hidden" when it is.
  std::string sceneTree() const;

  // Throws std::logic_error when the game plays against a server
  // elsewhere (Options::directory).
  DevServer& server();
  bool hasLoopbackServer() const { return m_server != nullptr; }
  // Joins the server's own thread (serverOnOwnThread); the server stays
  // and answers no more. Does nothing without that thread.
  void stopServerThread();
  // The CPU seconds the server's own thread has used so far; 0 without
  // that thread or once it is stopped.
  double serverThreadCpuSeconds() const;
  Global& global() { return *m_global; }
  NetworkManager& network() { return *m_network; }
  engine::TestDriver& engine() { return *m_engine; }
  engine::Scene* runningScene() const;

  // A call of the game awaits its reply (on any of Global's proxies).
  bool awaitingReply() const;

private:
  void noteScreen();
  std::function<std::string()> directoryEndpoint();
  // The target's node (null for a point) and the point a finger lands on.
  bool aim(const std::string& target, engine::Node** node, engine::Point* at);
  // Checks the node as a finger's target and puts a finger down on it;
  // the touch's id, or 0 (m_error says why; no touch is left down).
  int fingerDown(engine::Node* node, const engine::Point& at, const std::string& what);
  void waitOutSpinner();

  Options m_options;
  MissingFiles m_missing;                        // holds the log hook around everything below
  std::unique_ptr<engine::TestDriver> m_engine;  // first made, last gone
  std::unique_ptr<httpserve::HttpUpdateServer> m_updates;
  std::unique_ptr<DevServer> m_server;
  std::unique_ptr<NetworkManager> m_network;
  std::unique_ptr<Global> m_global;
  std::unique_ptr<GameApp> m_app;
  std::vector<int> m_states;
  std::vector<int> m_screens;
  std::vector<std::string> m_hints;
  std::vector<std::string> m_sdkCalls;
  bool m_sdkLoginDue = false;
  std::string m_error;
  std::atomic<std::int64_t> m_serverNow{0};  // the server's clock on its own thread
  std::atomic<bool> m_serverStop{false};
  std::thread m_serverThread;
  // A wait for an answer: the server's passes to wait for between two
  // frames of 0 s, so that at least one whole pass began after the
  // frame's call went out (the one under way may have missed it).
  static constexpr int kPassesPerWait = 2;
  static constexpr float kSpinnerWaitSeconds = 5;
  // A device's network answers within milliseconds while its clock runs
  // on; here game time is stepped far faster than real time, so before a
  // frame moves the clock, a reply still on its way through the loopback
  // sockets is let in (frames of 0 s, up to kSettleWallSeconds of real
  // time); calls the server holds back on purpose are not waited for. A
  // call that stays unanswered that long (a muted one) is not waited for
  // again until the calls in flight change. Only with the server polled
  // on this thread.
  void settleReplies();
  static constexpr double kSettleWallSeconds = 1.0;
  std::size_t waitingCount() const;
  std::pair<std::size_t, std::size_t> m_unsettled{0, 0};  // (waiting, server calls) last waited out
  // Returns once the server's own thread has finished `count` more
  // passes, has stopped, or `until` has come.
  void awaitServerPasses(int count, std::chrono::steady_clock::time_point until);
  // The passes the server's own thread has finished, for a wait on the
  // next ones.
  std::mutex m_passMutex;
  std::condition_variable m_passDone;
  std::uint64_t m_passes = 0;  // guarded by m_passMutex
};

// "2/1/5" to {2, 1, 5}; false for anything but integers between slashes.
bool parseTagPath(const std::string& text, std::vector<int>& tags);
