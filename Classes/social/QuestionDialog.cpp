/*
 * Builds question and information dialogs over the running scene. askQuestion wraps the function
 * in a reference-counted target, because the dialog's menu selector needs an object to call; the
 * dialog holds that target as its user object, so the function lasts as long as the dialog.
 */
#include "QuestionDialog.h"

#include "Dialog.h"
#include "director/Director.h"
#include "node/Scene.h"

namespace {

class ConfirmTarget : public engine::Object {
public:
  explicit ConfirmTarget(std::function<void()> onConfirm) : m_onConfirm(std::move(onConfirm)) {}
  void confirm(engine::Object*) {
    // Calling an empty std::function throws, so it is tested first.
    if (m_onConfirm) m_onConfirm();
  }

private:
  std::function<void()> m_onConfirm;
};

}  // namespace

void askQuestion(const std::string& text, int z, std::function<void()> onConfirm) {
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  if (!scene) return;
  auto* target = new ConfirmTarget(std::move(onConfirm));
  Dialog* dialog =
      Dialog::createWithParams(Dialog::DT_QUESTION, text.c_str(), target, menu_selector(ConfirmTarget::confirm),
                               engine::Size(0, 0), nullptr, Dialog::kDefaultPriority);
  if (dialog) {
    dialog->setUserObject(target);
    scene->addChild(dialog, z);
  }
  // Gives up the reference from new: the dialog's own keeps the target, or, with no dialog, it is
  // freed here.
  target->release();
}

void showInstruction(const std::string& text, int z) {
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  if (!scene) return;
  if (Dialog* dialog = Dialog::createWithParams(Dialog::DT_INSTRUCTION, text.c_str(), nullptr, nullptr,
                                                engine::Size(0, 0), nullptr, Dialog::kDefaultPriority))
    scene->addChild(dialog, z);
}
