#include "GuidePrelude.h"

bool GuidePrelude::m_bIsShow = false;

GuidePrelude* GuidePrelude::create(int) { return nullptr; }
