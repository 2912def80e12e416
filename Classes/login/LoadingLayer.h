// The loading scene (screen 1012) and its start-up state machine. The scene
// holds the scrolling background (tag 0), the logo layer with the progress
// bar and the announcement (tag 1) and the current screen (tag 2): first
// the loading layer, then the enter-game, account or character-creation
// screen, which take tag 2 in place of the one there.
//
// The loading layer keeps no state of its own: each frame it reads the
// global scene-state number (SceneState) and acts on it: connect the
// directory, ask the version, a device number when none is stored and the
// server list, show the announcement, check the version, run the resource
// update, load the tables on the table thread, run "main.chai", install the
// script engine and open the enter-game screen. The replies and the logo
// layer move the number on; see SceneState's names for the values.
//
// The reply handlers reach the layer through a weak node handle and do
// nothing once it has left the scene. Game thread only; the resource update
// and the table load run on their own threads and report through the logo
// layer. The scene lives until another screen replaces it.
#pragma once

#include <string>

#include "node/Layer.h"
#include "node/Scene.h"

class ServerList;

// The loading scene; leaving it purges the character-creation pictures.
class LoadingLayerScene : public engine::Scene {
public:
  static LoadingLayerScene* create();
  ~LoadingLayerScene() override;
  // The 24 pictures the destructor removes from the texture cache.
  static const char* const kPurgedPictures[24];
};

// The login road's screens take the loading scene's slot of the current
// screen instead of replacing the scene: writes the screen number, removes
// the running scene's screen at tag 2 and, with `dropLogo`, its logo layer
// at tag 1, and returns the running scene (null when none runs) for the
// caller to add its screen at z 1, tag 2.
engine::Scene* clearScreenSlot(int screenId, bool dropLogo);

class LoadingLayer : public engine::Layer {
public:
  static constexpr int kScreenId = 1012;
  static constexpr int kMusicTrack = 45;
  // Dictionary text of the refused game version.
  static constexpr int kNewVersionText = 7001;
  static constexpr int kDialogZOrder = 3;

  // Writes screen 1012, builds the scene with its three children and ends
  // the session (Global::onLogout); the caller runs or replaces the scene.
  // Every restart of the game goes through here.
  static engine::Scene* scene();
  static LoadingLayer* create();
  bool init() override;
  void update(float dt) override;

  // The pieces of the replies, public for their tests.
  // GetVersion's text: the game version before the first ";", the resource
  // version after it; without a ";" there is no resource version.
  static void splitVersion(const std::string& text, std::string& game, std::string& resource);
  // Takes the server list: the "Resource" and "Announcement" entries, the
  // game servers into Global and the default server; `random` picks among
  // the recommended ones (lrand48 on the device).
  static void takeServerList(const ServerList& list, long (*random)());

private:
  void askVersion();
  void askUniqueNumber();
  void askServerList();
  void showAnnouncement();
  void startUpdate();
  void loadTables();
  void runMainScript();
  void onVersion(const std::string& text);
  void setState(int state);
};
