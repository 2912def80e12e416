/*
 * Implements the stateless default cue service, whose methods at most add a line to the
 * screen-call trace, and passes lookup and installation on to InstalledService.
 */
#include "GameCues.h"

#include <string>

#include "InstalledService.h"
#include "ScreenCalls.h"

void CueService::PushCue(bool refresh, int, int, int, bool) {
  if (refresh) recordScreenCall("CGameCue::RefreshBuildMenu");
}

void CueService::DeleteCue(bool refresh, int, int, int) {
  if (refresh) recordScreenCall("CGameCue::RefreshBuildMenu");
}

void CueService::ClearCue(bool refresh, int) {
  if (refresh) recordScreenCall("CGameCue::RefreshBuildMenu");
}

int CueService::CensusCueNum(int, int) { return 0; }
void CueService::RefreshCueUI(engine::Node*, int, int, int, float) {}
engine::Point CueService::getGameCueNumberOffset(int) const { return engine::Point(0, -1); }

void CueService::RefreshBuildMenu() { recordScreenCall("CGameCue::RefreshBuildMenu"); }
void CueService::GameCueInit() { recordScreenCall("CGameCue::GameCueInit"); }

void CueService::CheckFightResult(int dungeonId) {
  recordScreenCall("CGameCue::CheckFightResult " + std::to_string(dungeonId));
}

// Unlike push, delete and clear above, this call and the next are recorded whatever their flag
// says.
void CueService::PushLevelPrizeCue(bool) { recordScreenCall("CGameCue::PushLevelPrizeCue"); }
void CueService::PushCueFromServer(bool) { recordScreenCall("CGameCue::PushCueFromServer"); }

void CueService::PushLoveTreeGift() {
  // Passes false so that the default adds no refresh line ahead of its own. The call is virtual,
  // so a derived service that reuses this body clears its own cue.
  ClearCue(false, 533);
  recordScreenCall("CGameCue::PushLoveTreeGift");
}

void CueService::pushPrivateChatCue() { recordScreenCall("CGameCue::pushPrivateChatCue"); }

CueService& gameCues() { return InstalledService<CueService>::get(); }

CueService* installGameCues(CueService* cues) { return InstalledService<CueService>::install(cues); }
