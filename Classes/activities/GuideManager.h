// The tutorial-guide manager, as far as the application core calls it. A
// stand-in until the guide is built: no guide ever runs unless a test says
// so. Created on first use; game thread only.
#pragma once

class GuideManager {
public:
  static GuideManager* GetSingletonPtr();
  // True during the new-player guide.
  bool isNewUserGuide() const { return m_newUserGuide; }
  void setNewUserGuide(bool on) { m_newUserGuide = on; }

private:
  bool m_newUserGuide = false;
};
