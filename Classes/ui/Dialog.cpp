/*
 * Builds modal dialogs and closes them. An init function sets size and position, puts up a touch
 * blocker, lays a blurred picture of the scene behind, fills a panel by dialog type and then
 * animates a snapshot of the finished panel. Buttons reach the dialog through bind(), and both
 * confirm and close end in close(), which runs the caller's callbacks, then removes the blocker
 * and the dialog. The double-button prompt has its own init, and its buttons get their targets
 * from the caller.
 */
#include "Dialog.h"

#include <vector>

#include "BlockingLayer.h"
#include "ConfigurableNode.h"
#include "CoreHooks.h"
#include "DictionaryText.h"
#include "base/Log.h"
#include "Layout.h"
#include "LinearLayout.h"
#include "StringUtil.h"
#include "VisualHelpers.h"
#include "actions/ActionInstants.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "render/RenderTexture.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/ScrollView.h"

using engine::Director;
using engine::MenuItem;
using engine::Node;
using engine::Point;
using engine::Size;

namespace {

const char* const kCloseImage = "login_layer/closeBtn2.png";
const char* const kCloseSelected = "login_layer/closeBtn_sel2.png";
const char* const kConfirmImage = "social_layer/confirmBtn.png";
const char* const kConfirmSelected = "social_layer/confirmBtn_sel.png";
const char* const kCancelImage = "social_layer/cancelBtn.png";
const char* const kCancelSelected = "social_layer/cancelBtn_sel.png";

// The rich-text font of the layout-file types.
engine::FontDefinition richTextFont(int type) {
  engine::FontDefinition def;
  def.m_fontName = getDefaultFont();
  def.m_fontSize = 20;
  def.m_alignment = engine::kTextAlignmentLeft;
  def.m_stroke.m_strokeEnabled = true;
  def.m_stroke.m_strokeColor = engine::Color3B(1, 1, 1);
  def.m_fontFillColor = type == Dialog::DT_CONFIRM || type == Dialog::DT_CONFIRM_CHECK ? engine::Color3B(218, 184, 126)
                                                                                       : engine::Color3B(255, 223, 193);
  return def;
}

LinearLayout* richText(const char* text, int alignment, const engine::FontDefinition& font) {
  LinearLayout* layout = LinearLayout::create();
  layout->m_limitType = LinearLayout::LIMIT_LINE_WIDTH;
  // Ten points narrower than the 385 wide scroll view that shows the text in DT_INSTRUCTION, so
  // lines wrap before its edge.
  layout->m_lineWidth = 385 - 10;
  layout->m_alignment = alignment;
  layout->m_childAlignment = LinearLayout::CHILD_ALIGN_MIDDLE;
  layout->addString(text, font);
  layout->calculateAllLines();
  layout->updateLayout();
  return layout;
}

engine::LabelTTF* label(const std::string& text, float size, const Size& dimensions, engine::TextAlignment h,
                        engine::VerticalTextAlignment v) {
  return engine::LabelTTF::create(text.c_str(), getDefaultFont(), size, dimensions, h, v);
}

// A control a layout file should provide; null when it does not (the file is
// game data, and the dialog keeps working without the control).
template <class T>
T* control(Node* panel, const char* name) {
  // The cast also gives null for a null panel and for a panel that was not built from a layout
  // file, so callers need no check of their own.
  auto* layout = dynamic_cast<ConfigurableNode*>(panel);
  return layout ? layout->findControl<T>(name) : nullptr;
}

// Falls back when both sides are zero; a size such as (0, 240) is taken as it is.
Size orDefault(const Size& size) { return size.equals(Size(0, 0)) ? Size(400, 240) : size; }

}  // namespace

Dialog* Dialog::createWithParams(int type, const char* text, engine::Object* target, engine::SEL_MenuHandler confirm,
                                 const Size& size, engine::SEL_MenuHandler close, int touchPriority) {
  Dialog* dialog = engine::createAutoreleasedWith<Dialog>(
      [&](Dialog* d) { return d->initWithParams(type, text, target, confirm, size, close, touchPriority); });
  // The dialog has no parent yet: the caller adds it. Its blocker, though, is already in the
  // running scene by now, and the destructor takes it out if the dialog is dropped without being
  // shown.
  if (dialog) dialog->setZOrder(kZOrder);
  return dialog;
}

Dialog* Dialog::createWithParams(const char* text, engine::Object* target, engine::SEL_MenuHandler confirm,
                                 const Size& size, engine::SEL_MenuHandler close, int,
                                 engine::SEL_MenuHandler checkBox) {
  Dialog* dialog = createWithParams(DT_CONFIRM_CHECK, text, target, confirm, size, close, kDefaultPriority);
  // Setting this after the init is early enough, because the callback is not read until close().
  if (dialog) dialog->setCheckBoxFun(checkBox);
  return dialog;
}

Dialog* Dialog::CreatePromptDoubleBt(const char* first, const char* second, const char* third, const Size& size,
                                     int unused) {
  Dialog* dialog = engine::createAutoreleasedWith<Dialog>(
      [&](Dialog* d) { return d->InitPromptDoubleBtWithParams(first, second, third, size, unused); });
  if (dialog) dialog->setZOrder(kZOrder);
  return dialog;
}

Dialog::Dialog() = default;

Dialog::~Dialog() {
  // Comes first, so that a button callback set off from here on finds the token expired and does
  // not touch a half destroyed dialog.
  m_alive.reset();
  removeBlockingLayer();
}

// Routes a button's tap to a handler of this dialog. A null item is ignored, so optional controls
// can be passed unchecked.
void Dialog::bind(MenuItem* item, void (Dialog::*handler)(engine::Object*)) {
  if (!item) return;
  // The callback holds a weak token instead of a reference to the dialog. The dialog owns its
  // buttons through the panel, so a strong reference back would be a cycle and neither would be
  // freed. A button that outlives the dialog does nothing when tapped.
  std::weak_ptr<bool> alive = m_alive;
  // Drops a target the item may already carry, for example from its layout file, before the
  // dialog's own callback goes in.
  item->setTarget(nullptr, nullptr);
  item->setCallback([this, alive, handler](engine::Object* sender) {
    if (alive.expired()) return;
    (this->*handler)(sender);
  });
}

bool Dialog::initWithParams(int type, const char* text, engine::Object* target, engine::SEL_MenuHandler confirm,
                            Size size, engine::SEL_MenuHandler close, int touchPriority) {
  if (!engine::Node::init()) return false;
  m_type = type;
  m_target.set(target);
  m_confirmCallback = confirm;
  m_closeCallback = close;

  const Size win = Director::sharedDirector()->getWinSize();
  setPosition(Point(win.width / 2, win.height / 2));
  setAnchorPoint(Point(0.5f, 0.5f));
  // The size must be set before the backdrop and the panel are built: both are aligned to this
  // node, and the panel takes its size from it.
  setContentSize(orDefault(size));

  if (engine::Scene* scene = Director::sharedDirector()->getRunningScene()) {
    // Lower priority values get a touch first. With priority p the dialog's own menu listens at p
    // and the blocker at p + 1, so buttons win and what they leave is blocked.
    m_blockingLayer = BlockingLayer::create(touchPriority + 1, nullptr);
    // The dialog's own reference, given back in removeBlockingLayer(). It keeps the pointer valid
    // even if the scene drops its children first.
    m_blockingLayer->retain();
    scene->addChild(m_blockingLayer);
  }
  buildBackdrop();
  m_panel = createDecoBg(1, getContentSize());
  if (m_panel) {
    Layout(m_panel, kAnchorBottomLeft, this, kAnchorBottomLeft, Point(0, 0), true);
    addChild(m_panel);
  }
  // The content has to be complete before the entrance, which takes a picture of the panel; what
  // is added later would be absent from the animation.
  buildContent(text, touchPriority);
  runEntrance();
  return true;
}

void Dialog::buildBackdrop() {
  // Called during the init, while the dialog has no parent, so the blurred scene does not contain
  // the dialog itself.
  m_backdrop = blur(Director::sharedDirector()->getRunningScene(), 1);
  // Darkens the picture to 170 / 255, about two thirds of its brightness.
  m_backdrop->setColor(engine::Color3B(170, 170, 170));
  Layout(m_backdrop, kAnchorCenter, this, kAnchorCenter, Point(0, 0), true);
  addChild(m_backdrop, -1);
}

// Swaps the panel for one built from a layout file. Returns whether the close button can be
// tapped, not whether the panel exists: on false m_panel may be null or a panel without a usable
// close button, so callers test it separately.
bool Dialog::buildLayoutFile(const char* file) {
  if (m_panel) m_panel->removeFromParentAndCleanup(true);
  m_panelMenu = false;
  m_panel = ConfigurableNode::create(getContentSize(), file, nullptr);
  if (!m_panel) return false;
  Layout(m_panel, kAnchorCenter, this, kAnchorCenter, Point(0, 0), true);
  addChild(m_panel);
  // Without its priority the menu lies under the dialog's own blocker.
  auto* menu = control<engine::Menu>(m_panel, "menu");
  if (menu) menu->setTouchPriority(kPanelMenuPriority);
  // Kept for buildContent(): a menu item gets its touches through a menu, so without one a button
  // that is present still cannot be tapped.
  m_panelMenu = menu != nullptr;
  MenuItem* closeItem = control<MenuItem>(m_panel, "closeItem");
  bind(closeItem, &Dialog::onBtnClose);
  // A button built but never placed (the build stopped before it) is not
  // on screen.
  return m_panelMenu && closeItem && closeItem->getParent();
}

void Dialog::closeUntappable(const char* file) {
  engine::logMessage("dialog: %s offers no button to tap, closing the dialog", file);
  // Put off because this runs inside the init, before the caller has the dialog or could add it to
  // a parent. Without a button and without this the blocker would hold the screen for good. It
  // goes through onBtnClose(), so the target gets its close callback as after a tap.
  scheduleOnce(static_cast<engine::SEL_SCHEDULE>(&Dialog::closeNow), 0);
}

void Dialog::closeNow(float) { onBtnClose(nullptr); }

// Fills the panel by type. The choice, question and notice types collect image buttons in
// `buttons`, which become one menu at the end. The layout-file types bring a menu of their own and
// leave that list empty.
void Dialog::buildContent(const char* text, int touchPriority) {
  const Size size = getContentSize();
  const std::string message = text ? text : "";
  std::vector<MenuItem*> buttons;
  engine::Sprite::installMenuImageFactory();
  auto button = [&](const char* normal, const char* selected, void (Dialog::*handler)(engine::Object*)) {
    MenuItem* item = engine::MenuItemImage::create(normal, selected);
    bind(item, handler);
    if (item) buttons.push_back(item);
    return item;
  };
  switch (m_type) {
    case DT_CHOICE:
    case DT_QUESTION: {
      if (!m_panel) return;
      MenuItem* closeButton = button(kCloseImage, kCloseSelected, &Dialog::onBtnClose);
      if (closeButton) Layout(closeButton, kAnchorCenter, m_panel, kAnchorTopRight, Point(0, 0), true);
      const bool question = m_type == DT_QUESTION;
      // The text box has a fixed size whatever the text, so the buttons hung on its lower corners
      // do not move with the message. For a 400 x 240 dialog it is 240 x 120 for a question, which
      // leaves room for the icon, and 320 x 140 for a choice.
      engine::LabelTTF* words = question ? label(message, 24, Size(size.width - 160, size.height * 0.5f),
                                                 engine::kTextAlignmentLeft, engine::kVerticalTextAlignmentTop)
                                         : label(message, 24, Size(size.width - 80, size.height - 100),
                                                 engine::kTextAlignmentCenter, engine::kVerticalTextAlignmentCenter);
      if (question)
        Layout(words, kAnchorCenter, m_panel, kAnchorTop, Point(38, 100), true);
      else
        Layout(words, kAnchorCenter, m_panel, kAnchorCenter, Point(0, 40), true);
      m_panel->addChild(words);
      if (question) {
        engine::Sprite* icon = engine::Sprite::create("Dialog/icon_question.png");
        Layout(icon, kAnchorTop, words, kAnchorTopLeft, Point(60, 0), false);
        m_panel->addChild(icon);
      }
      const float margin = question ? 38 : 20;
      m_pConfirmBtn = button(kConfirmImage, kConfirmSelected, &Dialog::onBtnConfirm);
      // Hangs the button below the text box, its right edge 38 points (question) or 20 points
      // (choice) in from the box's right edge.
      if (m_pConfirmBtn) Layout(m_pConfirmBtn, kAnchorTopRight, words, kAnchorBottomRight, Point(-margin, 0), false);
      MenuItem* cancel = button(kCancelImage, kCancelSelected, &Dialog::onBtnClose);
      if (cancel) Layout(cancel, kAnchorTopLeft, words, kAnchorBottomLeft, Point(question ? 38 : -20, 0), false);
      break;
    }
    case DT_NOTICE: {
      if (!m_panel) return;
      engine::LabelTTF* title = label(dictionaryText(kNoticeTitleId), 40, Size(120, 60), engine::kTextAlignmentCenter,
                                      engine::kVerticalTextAlignmentCenter);
      Layout(title, kAnchorCenter, m_panel, kAnchorCenter, Point(0, 80), true);
      m_panel->addChild(title);
      engine::LabelTTF* words = label(message, 24, Size(size.width - 80, size.height - 100),
                                      engine::kTextAlignmentCenter, engine::kVerticalTextAlignmentCenter);
      Layout(words, kAnchorTop, title, kAnchorBottom, Point(0, -40), false);
      m_panel->addChild(words);
      // The one button of this type; it runs the confirm callback, and there is no button for the
      // close callback.
      m_pConfirmBtn = button(kConfirmImage, kConfirmSelected, &Dialog::onBtnConfirm);
      if (m_pConfirmBtn) Layout(m_pConfirmBtn, kAnchorBottom, m_panel, kAnchorBottom, Point(0, -30), false);
      break;
    }
    case DT_INSTRUCTION: {
      if (!buildLayoutFile("cellBg22.xml")) closeUntappable("cellBg22.xml");
      if (!m_panel || message.empty()) break;
      LinearLayout* layout = richText(message.c_str(), LinearLayout::ALIGN_LEFT, richTextFont(m_type));
      Node* container = Node::create();
      Layout(layout, kAnchorBottomLeft, container, kAnchorBottomLeft, Point(0, 0), true);
      container->addChild(layout);
      // The text sits at the container's origin, so the y of its top edge is its height. The
      // scroll view needs this size to know how far it can scroll.
      container->setContentSize(Size(385, getAnchorPositionWithOffset(layout, kAnchorTop, Point(0, 0), false).y));
      engine::ScrollView* view = engine::ScrollView::create(Size(385, 195), container);
      view->setDirection(engine::kScrollViewDirectionVertical);
      // Starts at the top of the text. With 300 points of text in the 195 high view the offset is
      // 195 - 300 = -105; at 0 the view would open on the last lines.
      view->setContentOffset(view->minContainerOffset());
      // One ahead of the panel's menu, so that the view is offered a touch before the menu is.
      view->setTouchPriority(kPanelMenuPriority - 1);
      Layout(view, kAnchorBottomLeft, m_panel, kAnchorBottomLeft, Point(10, -25), true);
      m_panel->addChild(view);
      break;
    }
    case DT_CONFIRM:
    case DT_CONFIRM_CHECK: {
      const bool closable = buildLayoutFile("cellBg24.xml");
      MenuItem* confirm = m_panel ? control<MenuItem>(m_panel, "confirmBtn") : nullptr;
      // One working button is enough, since confirm closes the dialog as well. The dialog closes
      // itself when neither can be tapped, which includes a file that gave no panel.
      if (!closable && !(m_panelMenu && confirm && confirm->getParent())) closeUntappable("cellBg24.xml");
      if (!m_panel) break;
      bind(confirm, &Dialog::onBtnConfirm);
      // The parent is checked because the box goes into the same one; a confirm button that was
      // never placed has none.
      if (m_type == DT_CONFIRM_CHECK && confirm && confirm->getParent()) {
        MenuItem* box = engine::MenuItemImage::create("PrepareFightLayer/checkbox_normal.png",
                                                      "PrepareFightLayer/checkbox_normal.png",
                                                      "PrepareFightLayer/checkbox_disabled.png");
        if (box) {
          box->setScale(0.6f);
          bind(box, &Dialog::onBtnChecked);
          Layout(box, kAnchorBottomLeft, confirm, kAnchorTopLeft, Point(10, 10), false);
          // The box is a menu item too, so it joins the confirm button's parent rather than the
          // panel in order to get touches.
          confirm->getParent()->addChild(box);
          engine::LabelTTF* caption =
              engine::LabelTTF::createWithFontDefinition(dictionaryText(kCheckBoxTextId).c_str(), richTextFont(m_type));
          Layout(caption, kAnchorLeft, box, kAnchorRight, Point(5, 0), false);
          m_panel->addChild(caption);
          m_checkMark = engine::Sprite::create("PrepareFightLayer/checked.png");
          Layout(m_checkMark, kAnchorCenter, box, kAnchorCenter, Point(0, 0), true);
          box->addChild(m_checkMark);
          // Shows the state that close() will read, so mark and flag agree before the first tap.
          m_checkMark->setVisible(m_checked);
        }
      }
      if (!message.empty()) {
        LinearLayout* layout = richText(message.c_str(), LinearLayout::ALIGN_CENTER, richTextFont(m_type));
        Layout(layout, kAnchorCenter, m_panel, kAnchorCenter, Point(0, -20), true);
        m_panel->addChild(layout);
      }
      break;
    }
    case DT_INFO: {
      if (!buildLayoutFile("cellBg28.xml")) closeUntappable("cellBg28.xml");
      if (!m_panel || message.empty()) break;
      LinearLayout* layout = richText(message.c_str(), LinearLayout::ALIGN_CENTER, richTextFont(m_type));
      Layout(layout, kAnchorCenter, m_panel, kAnchorCenter, Point(0, -60), true);
      m_panel->addChild(layout);
      break;
    }
    default: break;
  }
  if (!buttons.empty() && m_panel) {
    engine::Menu* menu = engine::Menu::createWithItems(buttons);
    // A menu stands at the centre of the window by default. At the panel's origin the button
    // positions, worked out in the panel's coordinates, hold as they are.
    menu->setPosition(Point(0, 0));
    menu->setTouchPriority(touchPriority);
    m_panel->addChild(menu);
  }
}

// Sets up the prompt with two buttons and up to three lines of text. It sets no target or
// callbacks of the dialog and does not bind the buttons to close(), so a handler given to
// SetPromptDoubleBtTarget() has to take the dialog away.
bool Dialog::InitPromptDoubleBtWithParams(const char* first, const char* second, const char* third, Size size, int) {
  if (!engine::Node::init()) return false;
  const Size win = Director::sharedDirector()->getWinSize();
  setPosition(Point(win.width / 2, win.height / 2));
  setAnchorPoint(Point(0.5f, 0.5f));
  setContentSize(orDefault(size));
  // The prompt shares the scene's temporary blocker and keeps none itself.
  BlockingLayerHelper::addTemporaryBlockingLayer();
  buildBackdrop();
  m_panel = ConfigurableNode::create(getContentSize(), "cellBg27.xml", nullptr);
  if (m_panel) {
    Layout(m_panel, kAnchorCenter, this, kAnchorCenter, Point(0, 0), true);
    addChild(m_panel);
    const char* texts[] = {first, second, third};
    const char* lines[] = {"fLine", "sLine", "tLine"};
    for (int i = 0; i < 3; ++i) {
      // A null text leaves the line as the layout file wrote it; an empty string replaces it.
      LinearLayout* line = texts[i] ? control<LinearLayout>(m_panel, lines[i]) : nullptr;
      if (!line) continue;
      // Read before the reset, so that the new text keeps the font the layout file chose. The
      // lines are then broken and placed again for the new length.
      const engine::FontDefinition font = line->m_stringUnit.getFontDefinition();
      line->ResetString(texts[i], font);
      line->calculateAllLines();
      line->updateLayout();
    }
    if (auto* menu = control<engine::Menu>(m_panel, "menu")) menu->setTouchPriority(kPanelMenuPriority);
  }
  runEntrance();
  return true;
}

void Dialog::SetPromptDoubleBtTarget(engine::Object* firstTarget, engine::SEL_MenuHandler first,
                                     engine::Object* secondTarget, engine::SEL_MenuHandler second) {
  MenuItem* firstButton = control<MenuItem>(m_panel, "firstBtn");
  MenuItem* secondButton = control<MenuItem>(m_panel, "secondBtn");
  // With a null target the button keeps what the layout file gave it.
  if (firstButton && firstTarget) firstButton->setTarget(firstTarget, first);
  if (secondButton && secondTarget) secondButton->setTarget(secondTarget, second);
}

void Dialog::runEntrance() {
  if (!m_panel) return;
  // Draws the whole panel into a texture, so one sprite can be animated in place of many children.
  // The panel must still be visible here; it is hidden further down, once the picture is taken.
  engine::RenderTexture* texture = getRenderTexture(m_panel, -1, -1);
  if (!texture) return;  // a panel of no size: nothing to animate
  m_snapshot = engine::Sprite::createWithTexture(texture->getSprite()->getTexture());
  Layout(m_snapshot, kAnchorCenter, m_panel, kAnchorCenter, Point(0, 0), false);
  // A render texture holds its rows bottom up, so the sprite would stand on its head without this.
  m_snapshot->setFlipY(true);
  addChild(m_snapshot);
  m_panel->setVisible(false);
  runBlurAction(m_backdrop, m_snapshot, engine::CallFuncN::create(this, callfuncN_selector(Dialog::callAfterAction)),
                0.1f);
}

// Swaps the still picture for the live panel when the entrance is over.
void Dialog::callAfterAction(Node*) {
  if (m_snapshot) m_snapshot->setVisible(false);
  if (m_panel) m_panel->setVisible(true);
}

// The common end of confirm and close. The callbacks run before the removal, because leaving the
// scene makes onExit() let go of the target.
void Dialog::close(engine::SEL_MenuHandler first) {
  // The callbacks may remove this dialog's parent; keep the dialog until done.
  retain();
  engine::Object* target = m_target.get();
  m_target.call(first, target);
  // Runs after the main callback, and for a ticked box on close as well as on confirm, since both
  // come through here.
  if (m_checkBoxCallback && m_checked) m_target.call(m_checkBoxCallback, target);
  // If a callback has already taken the dialog out of the scene, onExit() has done this and the
  // call finds nothing left to remove.
  removeBlockingLayer();
  removeFromParentAndCleanup(true);
  // May destroy the dialog, so no member is used after it.
  release();
}

void Dialog::onBtnConfirm(engine::Object*) { close(m_confirmCallback); }

void Dialog::onBtnClose(engine::Object*) { close(m_closeCallback); }

void Dialog::onBtnChecked(engine::Object*) {
  m_checked = !m_checked;
  if (m_checkMark) m_checkMark->setVisible(m_checked);
}

void Dialog::onuUpdateVersion(engine::Object*) {
  const int id = newVersionLinkId();
  // An id of -1 means there is no link, and the tap does nothing.
  if (id != -1) openUrl(configData(id));
}

void Dialog::onEnter() {
  engine::Node::onEnter();
  // Paired with letGo() in onExit(): the target is held while the dialog is on stage, and a dialog
  // that is never shown does not hold it.
  m_target.hold();
}

void Dialog::onExit() {
  // The blocker is a child of the scene, not of the dialog, so it does not leave with it. Without
  // this a dialog removed by other code, not by its buttons, would leave the screen blocked.
  removeBlockingLayer();
  m_target.letGo();
  engine::Node::onExit();
}

// Reached from close(), onExit() and the destructor, often more than once for one dialog; after
// the first time the pointer is null and the call returns at once.
void Dialog::removeBlockingLayer() {
  if (!m_blockingLayer) return;
  BlockingLayer* blocker = m_blockingLayer;
  // Cleared before the removal, so a call that comes back here meanwhile cannot release the
  // blocker twice. The reference taken in initWithParams() keeps it alive until the release at the
  // end.
  m_blockingLayer = nullptr;
  blocker->removeFromParentAndCleanup(true);
  blocker->release();
}
