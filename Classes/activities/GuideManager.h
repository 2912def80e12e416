// The tutorial-guide manager, as far as the application core calls it. A
// stand-in until the guide is built: no guide ever runs unless a test starts
// one. Created on first use; game thread only.
#pragma once

#include "AreaLinks.h"

class GuideManager : public GuideService {
public:
  static GuideManager* GetSingletonPtr();
  // True during the new-player guide.
  bool isNewUserGuide() const { return m_newUserGuide; }
  void setNewUserGuide(bool on) { m_newUserGuide = on; }

  // The running guide: its id, -1 while none runs, and its step's guide
  // type, -1 without a step.
  int getCurGuideId() const override { return m_curGuideId; }
  int getCurGuideType() const override { return m_curGuideType; }
  // Starts a guide step (the guide screens, and tests).
  void startGuide(int guideId, int guideType);
  // Ends the running guide step.
  void GuideEnd() override;
  // The running or first startable guide id, -1 for none (the stand-in:
  // the running guide's id).
  int CheckAllGuide() const override { return m_curGuideId; }
  // Shows the guide's prelude card; true when it did (the stand-in never
  // does unless a test says so).
  bool CreateGuidePreludeLayer(int guideId);
  bool m_bShowsPrelude = false;
  // Starts a due guide; true when one started (the stand-in starts none).
  bool TryGuideStart() { return false; }
  // True when the guide takes over entering the hub.
  bool EnterGameMainLayerBeforeTryGuide() const override { return m_takesOverHub; }
  void setEnterGameMainLayerBeforeTryGuide(bool on) { m_takesOverHub = on; }
  bool preludeShows() const override;
  // Set: the tutorial guide is switched off (until the process ends).
  bool isGuideOff() const { return m_guideOff; }
  void setGuideOff(bool off) { m_guideOff = off; }

private:
  bool m_newUserGuide = false;
  int m_curGuideId = -1;
  int m_curGuideType = -1;
  bool m_takesOverHub = false;
  bool m_guideOff = false;
};

// The guide's prelude card; m_bIsShow is set while it shows.
class GuidePrelude {
public:
  static bool m_bIsShow;
};
