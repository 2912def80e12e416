// The common modal message box: a panel centred in the window over a grey,
// blurred snapshot of the running scene, opened with a short snapshot
// animation, whose buttons call back into the object that opened it. While
// it is open its own blocker (at the caller's priority + 1) keeps every touch
// served after its menu away from the scene below. Seven layouts by type
// (DIALOG_TYPE); a zero size gives 400 x 240. The older two-button prompt
// (CreatePromptDoubleBt) shows three lines and two buttons the caller sets,
// over the scene's temporary blocker.
//
// Game thread only. The dialog is a child of whatever node the caller adds
// it to; its blocker is a child of the running scene, removed when the
// dialog closes or leaves the scene. The callback target is held while the
// dialog is in the running scene (CallbackTarget.h): it cannot die while a
// button may call it, and it is not kept alive by a dialog that has left.
// The dialog's own buttons call it through function objects that stop
// working when the dialog dies, so an item kept elsewhere cannot reach a
// dead dialog.
#pragma once

#include <memory>
#include <string>

#include "CallbackTarget.h"
#include "node/Node.h"

class BlockingLayer;
namespace engine {
class MenuItem;
class MenuItemImage;
class Sprite;
}  // namespace engine

class Dialog : public engine::Node {
public:
  enum DIALOG_TYPE {
    DT_CHOICE = 0,
    DT_QUESTION = 1,
    DT_NOTICE = 2,
    DT_INSTRUCTION = 3,
    DT_CONFIRM = 4,
    DT_CONFIRM_CHECK = 5,
    DT_INFO = 6,
  };
  static constexpr int kZOrder = 9999;
  static constexpr int kDefaultPriority = -1000;
  // Touch priority of the menus (and, one lower, the scroll view) inside the
  // layout files, whatever the caller's priority.
  static constexpr int kPanelMenuPriority = -9500;
  static constexpr int kNoticeTitleId = 8003;
  static constexpr int kCheckBoxTextId = 7161;

  // Null when the node cannot initialise.
  static Dialog* createWithParams(int type, const char* text, engine::Object* target, engine::SEL_MenuHandler confirm,
                                  const engine::Size& size, engine::SEL_MenuHandler close, int touchPriority);
  // The check-box form: type 5 at priority -1000 (the priority argument is
  // not used).
  static Dialog* createWithParams(const char* text, engine::Object* target, engine::SEL_MenuHandler confirm,
                                  const engine::Size& size, engine::SEL_MenuHandler close, int touchPriority,
                                  engine::SEL_MenuHandler checkBox);
  // The two-button prompt; null texts are left out. The int is not used.
  static Dialog* CreatePromptDoubleBt(const char* first, const char* second, const char* third,
                                      const engine::Size& size, int unused);

  Dialog();
  ~Dialog() override;
  bool initWithParams(int type, const char* text, engine::Object* target, engine::SEL_MenuHandler confirm,
                      engine::Size size, engine::SEL_MenuHandler close, int touchPriority);
  bool InitPromptDoubleBtWithParams(const char* first, const char* second, const char* third, engine::Size size,
                                    int unused);

  void setCheckBoxFun(engine::SEL_MenuHandler checkBox) { m_checkBoxCallback = checkBox; }
  // Sets the prompt's buttons; a button or target that is null is skipped.
  void SetPromptDoubleBtTarget(engine::Object* firstTarget, engine::SEL_MenuHandler first, engine::Object* secondTarget,
                               engine::SEL_MenuHandler second);

  void onBtnConfirm(engine::Object* sender);
  void onBtnClose(engine::Object* sender);
  void onBtnChecked(engine::Object* sender);
  void callAfterAction(engine::Node* node);
  // Opens the new-version download address; the dialog stays.
  void onuUpdateVersion(engine::Object* sender);

  void onEnter() override;
  void onExit() override;

  int getType() const { return m_type; }
  bool isChecked() const { return m_checked; }
  engine::Node* getPanel() const { return m_panel; }
  engine::Sprite* getBackdrop() const { return m_backdrop; }
  engine::Sprite* getSnapshot() const { return m_snapshot; }
  engine::Sprite* getCheckMark() const { return m_checkMark; }
  BlockingLayer* getBlockingLayer() const { return m_blockingLayer; }

  // The confirm button of types 0 to 2; null for the others.
  engine::MenuItem* m_pConfirmBtn = nullptr;

private:
  void buildBackdrop();
  void buildContent(const char* text, int touchPriority);
  // Builds the panel from `file`; true when its menu and close button are
  // there for the player to tap.
  bool buildLayoutFile(const char* file);
  // A panel from a layout file that offers nothing to tap (the file lacks
  // its buttons) would hold the screen for ever: the dialog closes itself
  // in the next frame, as its close button would.
  void closeUntappable(const char* file);
  void closeNow(float dt);
  void runEntrance();
  void bind(engine::MenuItem* item, void (Dialog::*handler)(engine::Object*));
  void close(engine::SEL_MenuHandler first);
  void removeBlockingLayer();

  CallbackTarget m_target;
  engine::SEL_MenuHandler m_confirmCallback = nullptr;
  engine::SEL_MenuHandler m_closeCallback = nullptr;
  engine::SEL_MenuHandler m_checkBoxCallback = nullptr;
  bool m_checked = false;
  engine::Sprite* m_checkMark = nullptr;  // a child of the check box
  int m_type = DT_CHOICE;
  engine::Sprite* m_backdrop = nullptr;  // children of the dialog
  engine::Sprite* m_snapshot = nullptr;
  engine::Node* m_panel = nullptr;
  bool m_panelMenu = false;                  // the layout file's panel has its menu
  BlockingLayer* m_blockingLayer = nullptr;  // retained; a child of the running scene
  // Expires with the dialog; the dialog's own buttons check it.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
