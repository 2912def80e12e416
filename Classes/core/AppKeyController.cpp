/*
 * Asks the player before quitting on the back key. keyBackClicked puts a question dialog on the
 * running scene, and its confirmation calls onConfirmQuit, which shuts the SDK down and then ends
 * the director.
 */
#include "AppKeyController.h"

#include "AndroidInterface.h"
#include "Dialog.h"
#include "DictionaryText.h"
#include "Global.h"
#include "NoTouchLayer.h"
#include "director/Director.h"
#include "node/Scene.h"

namespace {

// "Quit the game?"
constexpr int kQuitQuestionText = 2115;

}  // namespace

AppKeyController* AppKeyController::getInstance() {
  static AppKeyController* instance = new AppKeyController;
  return instance;
}

bool AppKeyController::init() {
  engine::KeypadDispatcher* keypad = engine::Director::sharedDirector()->getKeypadDispatcher();
  // The check keeps a repeated init from registering the delegate twice.
  if (!keypad->isRegistered(this)) keypad->addDelegate(this);
  return true;
}

void AppKeyController::keyBackClicked() {
  if (!m_bEnabled) return;
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  if (!scene) return;
  Global* g = Global::sharedGlobal();
  if ((g->m_pNetDialog && g->m_pNetDialog->getParent()) || (g->m_pWaitingLayer && g->m_pWaitingLayer->getParent()))
    return;
  if (scene->getTemporaryBlockingLayer()) return;
  // Drops the previous dialog, closed or not, together with the reference retained for it below,
  // so repeated presses do not stack dialogs.
  if (m_pQuitDialog) {
    m_pQuitDialog->removeFromParent();
    m_pQuitDialog->release();
    m_pQuitDialog = nullptr;
  }
  std::string text = dictionaryText(kQuitQuestionText);
  Dialog* dialog = Dialog::createWithParams(Dialog::DT_QUESTION, text.c_str(), this,
                                            static_cast<engine::SEL_MenuHandler>(&AppKeyController::onConfirmQuit),
                                            engine::Size(0, 0), nullptr, Dialog::kDefaultPriority);
  if (!dialog) return;
  m_pQuitDialog = dialog;
  dialog->retain();
  scene->addChild(dialog, 1000000);
}

void AppKeyController::onConfirmQuit(engine::Object*) {
  // Tested again because the prompt can be disabled while the dialog is still up.
  if (!m_bEnabled) return;
  SorviHelper::getInstance()->destroy();
  engine::Director::sharedDirector()->end();
}
