// Exploration over the world map (a child of the map, added by the map
// menu): the player spends exploration points, which recover over time, on
// encounters the server decides, once (a result dialog that waits for a
// touch) or automatically on a timer (dialogs that close by themselves);
// each encounter's objects are added to the player's holdings. The rules
// come from ActivityTable row 1009 (maximum points, recovery seconds, the
// hero or VIP level for automatic exploring) and configurations 7506-7508.
// ExplorAwardItemDialog is the result dialog (tag 7362364 on the running
// scene).
//
// Game thread only. The layer lives on the map until the flags are rebuilt
// or the scene goes; its timers stop when it leaves. Replies reach it
// through weak handles; a reply after it left only books the objects.
#pragma once

#include <string>

#include "ConfigurableDataSource.h"
#include "DataContract1.pb.h"

class ConfigurableNode;
namespace DataContract {
class BumpintoBogyBackMsg;
}
namespace engine {
class Touch;
class Event;
}  // namespace engine

namespace explore {
// The explore-table row of an object: the first row, in id order, whose
// ItemGroup lists the object id; 1 when none does.
int exploreRowOf(int objectId);
// "minutes:seconds" parts of a recovery count-down.
inline int minutesOf(int seconds) { return seconds / 60 % 60; }
inline int secondsOf(int seconds) { return seconds % 60; }
// Whether a result shows only gained-item banners (any gold or experience).
bool bannersOnly(const google::protobuf::RepeatedPtrField<DataContract::KeyCountPair>& items);
}  // namespace explore

class ExplorerLayer : public DefaultConfigurableDataSource {
public:
  enum Mode { kIdle = 1, kOnce = 2, kAutomatic = 3 };
  static constexpr int kExploreActivity = 1009;
  static constexpr int kExplorerFigure = 5380;
  static constexpr int kCloudTag = 2;  // the entrance cloud, while it plays

  static ExplorerLayer* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;

  static int getExplorTableId(int objectId) { return explore::exploreRowOf(objectId); }
  void refresh();
  void updateMenu();
  void onExplore(engine::Object* sender);
  void onInterlude(engine::Object* sender);
  void parseExplorResult(const DataContract::BumpintoBogyBackMsg& reply);
  // The single exploration's dialog was closed by a touch.
  void onAwardDialogClosed(engine::Object* sender);

  Mode mode() const { return m_mode; }
  int points() const { return m_points; }
  int secondsToNextPoint() const { return m_seconds; }
  ConfigurableNode* layout() const { return m_layout; }
  // The explorer figure (a child), null when it could not be built.
  engine::Node* figure() const { return m_figure; }

private:
  void takeData(int points, int seconds);
  void recoverTick(float dt);
  void autoExplore(float dt);
  void sendExplore();
  void stopExploring();
  // The effect anew, looping `animation`, after `first` once when given.
  void rebuildEffect(const char* animation, const char* first = nullptr);
  void comeIn();
  bool automaticAllowed() const;

  ConfigurableNode* m_layout = nullptr;
  engine::Node* m_figure = nullptr;
  Mode m_mode = kIdle;
  int m_points = 0;
  int m_max = 0;
  int m_seconds = 1;
};

class ExplorAwardItemDialog : public engine::Layer {
public:
  static constexpr int kTag = 7362364;
  static constexpr int kZOrder = 10004;
  // A result dialog of `count` of `objectId` over the running scene,
  // replacing an open one; it closes by itself after `closeSeconds` (at
  // least 1), else on a touch.
  static ExplorAwardItemDialog* Show(int objectId, int count, int closeSeconds);
  void onEnter() override;
  void onExit() override;
  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
  ConfigurableNode* layout() const { return m_layout; }

private:
  bool build(int objectId, int count, int closeSeconds);
  void closeByItself(float dt);
  ConfigurableNode* m_layout = nullptr;
  int m_closeSeconds = 0;
};
