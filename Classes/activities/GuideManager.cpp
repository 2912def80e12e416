#include "GuideManager.h"

GuideManager* GuideManager::GetSingletonPtr() {
  static GuideManager manager;
  return &manager;
}
