// The red-dot cues on menu buttons as the core and the areas call them. The
// activities area owns the cue manager and installs it here at its start-up;
// everyone else reaches it only through gameCues(), so no
// area includes the activities' headers for a cue.
//
// While nothing is installed (a build or test without the activities, or
// after a test took its own service out) gameCues() answers with the
// default: it keeps no cue, counts 0, draws and removes no mark, places a
// count label at (0, -1), and records in the screen-call trace
// (ScreenCalls.h) the calls that trace has always shown: "CGameCue::
// GameCueInit", "CGameCue::RefreshBuildMenu" (also for a push, delete or
// clear with refresh), "CGameCue::CheckFightResult <dungeon>",
// "CGameCue::PushLevelPrizeCue", "CGameCue::PushCueFromServer",
// "CGameCue::PushLoveTreeGift" and "CGameCue::pushPrivateChatCue"; the
// pollers the callers ask to run again do nothing. The installed manager
// keeps those lines too.
//
// Game thread only. The installed service is not owned and must outlive its
// installation (the manager lives for the whole process).
#pragma once

#include "base/Geometry.h"

namespace engine {
class Node;
}

class CueService {
public:
  // Tags of a cue mark on its button and of the mark's count label.
  static constexpr int kMarkTag = 20010;
  static constexpr int kCountTag = 20011;

  virtual ~CueService() = default;

  // Adds `count` to the pending cue of `type` (of `subId` for the cue types
  // kept per sub-id; -1 otherwise), or sets it with `replace`; `refresh`
  // redraws the marks that depend on the type.
  virtual void PushCue(bool refresh, int type, int count, int subId, bool replace);
  // Lowers a pending cue; it goes at 0 or less.
  virtual void DeleteCue(bool refresh, int type, int count, int subId);
  // Drops every pending cue of `type`.
  virtual void ClearCue(bool refresh, int type);
  // The count a mark of `type` shows (of one sub-id unless `subId` is -1).
  virtual int CensusCueNum(int type, int subId);
  // Draws or removes the mark of `type` on `node` (child kMarkTag) at its
  // `anchor` (AnchorCode), at `scale` on screen.
  virtual void RefreshCueUI(engine::Node* node, int type, int anchor, int subId, float scale);
  // Redraws the cue buttons of the kept menu panel.
  virtual void RefreshBuildMenu();
  // The hub's entry: the first one indexes the cue table and fills every cue,
  // later ones ask the server-side cues again.
  virtual void GameCueInit();
  // Re-evaluates a dungeon's all-star cue after a fight.
  virtual void CheckFightResult(int dungeonId);
  virtual void PushLevelPrizeCue(bool refresh);
  virtual void PushCueFromServer(bool refresh);
  // The lotteries' free-draw cues asked of the server again (after a free
  // draw), with `refresh` redrawing their marks.
  virtual void PushAllLotteryCue(bool /*refresh*/) {}
  // The achievement cue counted again from the achievement cache, the count
  // handed to the hub's achievement tip (after the achievement list).
  virtual void PushAllAchCue(bool /*refresh*/) {}
  // The slot machine's pulls-left cue asked again (after a prize is taken).
  virtual void pushYaoyaole() {}
  // The invitation gift cue asked again (when the invitation screen opens).
  virtual void PushInviteCue() {}
  // Clears the love-tree gift cue and asks the server for the love tree.
  virtual void PushLoveTreeGift();
  // The chat button's marks.
  virtual void pushPrivateChatCue();
  virtual void clearPrivateChatCue() {}
  // What the server's stale-value push for the arena exchange runs; no effect.
  virtual void ResetPvPExchangeCueBuyServer() {}
  // The offset of a count label of `count` on its mark (x right, y up).
  virtual engine::Point getGameCueNumberOffset(int count) const;
};

// The installed cue service, or the default described above.
CueService& gameCues();
// Installs `cues` (null: back to the default); returns the one it replaces.
CueService* installGameCues(CueService* cues);
