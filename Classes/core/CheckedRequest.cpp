/*
 * Shows a reply's error code through Global's hook when one is installed, else as a hint box.
 */
#include "CheckedRequest.h"

#include "Global.h"
#include "HintBox.h"
#include "ObjectRules.h"

void showReplyError(int code) {
  Global* global = Global::sharedGlobal();
  if (global->showErrorHint) {
    global->showErrorHint(code);
    return;
  }
  HintBox::show(errorString(code, true), false, false);
}
