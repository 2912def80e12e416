// The frame pump: scheduled on the director's scheduler for every frame, it
// runs one pass of the network manager (socket input, heartbeats, due timed
// events, end-of-tick callbacks) and then completes at most one finished
// background loader. It also arms the battle request's time-out.
//
// Built over a Global (whose network manager it pumps) and a loader list,
// both outliving it; it schedules itself at construction and unschedules
// itself when destroyed. Game thread only.
#pragma once

#include "base/Object.h"

class Global;
class LoaderList;

class NetTick : public engine::Object {
public:
  NetTick(Global& global, LoaderList& loaders);
  ~NetTick() override;

  void netTick(float delta);
  // Arms the time-out of a battle request just sent: a timed event due
  // after configuration 4034 (seconds, truncated).
  void regfightRequestTick();
  // The time-out: nothing when the reply has come (m_bFightSettled);
  // otherwise settles the fight and shows the network message 4010.
  void fightRequestTick(float delta);

private:
  void onTimeoutConfirmed();

  Global& m_global;
  LoaderList& m_loaders;
};
