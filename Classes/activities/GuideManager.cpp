#include "GuideManager.h"

#include "ScreenCalls.h"

GuideManager* GuideManager::GetSingletonPtr() {
  static GuideManager manager;
  return &manager;
}

void GuideManager::startGuide(int guideId, int guideType) {
  m_curGuideId = guideId;
  m_curGuideType = guideType;
}

void GuideManager::GuideEnd() {
  recordScreenCall("GuideManager::GuideEnd");
  m_curGuideId = -1;
  m_curGuideType = -1;
}

bool GuideManager::CreateGuidePreludeLayer(int guideId) {
  recordScreenCall("GuideManager::CreateGuidePreludeLayer " + std::to_string(guideId));
  return m_bShowsPrelude;
}

bool GuidePrelude::m_bIsShow = false;

bool GuideManager::preludeShows() const { return GuidePrelude::m_bIsShow; }
