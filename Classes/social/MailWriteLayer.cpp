/*
 * Builds the panel for writing a mail and sends what it holds. The draft lives in static strings
 * between visits: onEnter fills the widgets from them, onExit copies the widgets back, and a
 * successful send clears both. Recipient and title are edit boxes built and resized by sizeField,
 * while the content is a label over m_content, edited through the platform's text input. onBtnSend
 * checks the draft, shows a warning beside a field by shrinking it, and editBoxEditingDidBegin
 * gives the field its width back.
 */
#include "MailWriteLayer.h"

#include "AndroidInterface.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "Global.h"
#include "HintBox.h"
#include "Layout.h"
#include "MailLayer.h"
#include "MailRules.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "ObjectRules.h"
#include "StringUtil.h"
#include "VisualHelpers.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "touch/Touch.h"

namespace {

constexpr int kMailFilterUsage = 8;
// The platform text input's two parameters for the content.
constexpr int kTextInputLimit = 100, kTextInputMode = 0;
constexpr float kContentBoxShrink = 102;  // points under the content box: the send button
constexpr float kHeaderHeight = 110;

constexpr int kSentText = 2054;
constexpr int kNoRecipientText = 2070;
constexpr int kNoTitleText = 2086;
constexpr int kNoContentText = 2087;
constexpr int kTitleText = 3004;
constexpr int kRecipientText = 3006;

const engine::Color3B kHeaderFill(255, 224, 193);
const engine::Color3B kWarningFill(255, 65, 54);
const engine::Rect kFieldInsets(10, 10, 322, 27);
constexpr int kFieldOpacity = 173;

engine::LabelTTF* headerLabel(int textId) {
  engine::LabelTTF* l = engine::LabelTTF::create(dictionaryText(textId).c_str(), getDefaultFont(), 24);
  l->setColor(kHeaderFill);
  return l;
}

}  // namespace

// The recipient field's full size. A warning narrows the field for a while, and editing it returns
// it to this size.
const engine::Size MailWriteLayer::kRecipientFieldSize(240, 38);

// Static, so an unfinished draft outlives the panel and is shared by all its instances.
std::string MailWriteLayer::s_strTitle;
std::string MailWriteLayer::s_strSendName;
std::string MailWriteLayer::s_strContent;
int MailWriteLayer::m_eAction = 0;

MailWriteLayer* MailWriteLayer::create() { return engine::createAutoreleased<MailWriteLayer>(); }

// The edit boxes hold a plain pointer to this layer as delegate. Clearing it keeps a box that is
// still retained elsewhere from calling a destroyed layer.
MailWriteLayer::~MailWriteLayer() {
  if (m_recipient) m_recipient->setDelegate(nullptr);
  if (m_title) m_title->setDelegate(nullptr);
}

// Hides the mail list next to this layer, then builds the widgets on the first entry only. Later
// entries stop at the m_header check and reuse them with their text.
void MailWriteLayer::onEnter() {
  engine::Layer::onEnter();
  // The list is looked up by tag under the parent; without a parent or a list of that type this
  // step is skipped.
  if (auto* list =
          dynamic_cast<MailRecvLayer*>(getParent() ? getParent()->getChildByTag(MailLayer::kRecvTag) : nullptr))
    list->setMailNodeVisibility(false);
  setTouchMode(engine::kTouchesOneByOne);
  setTouchEnabled(true);
  if (m_header) return;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  const engine::Point m = kGlobalMargin;
  const engine::Size area(win.width - m.x - kMenuPanelWidth, win.height - 2 * m.y - 50);
  // The offset 20 + 45% and the width 55% - 20 add up to the area's width: for 1000 points the
  // panel starts at 470, is 530 wide and ends at 1000.
  ConfigurableNode* panel = createDecoBg(10, engine::Size(area.width * 0.55f - 20, area.height - 20));
  if (!panel) return;
  Layout(panel, kAnchorBottomLeft, this, kAnchorBottomLeft, engine::Point(20 + area.width * 0.45f, 20), true);
  addChild(panel, 0, kPanelTag);
  const engine::Size panelSize = panel->getContentSize();
  m_header = createDecoBg(14, engine::Size(panelSize.width - 20, kHeaderHeight));
  // What the header and the send button leave over: a panel 500 high gives a box of 500 - 110 -
  // 102 = 288.
  m_contentBox =
      createDecoBg(17, engine::Size(panelSize.width - 20, panelSize.height - kHeaderHeight - kContentBoxShrink));
  if (!m_header || !m_contentBox) return;
  Layout(m_header, kAnchorTop, panel, kAnchorTop, engine::Point(0, 10), true);
  panel->addChild(m_header, 0, kHeaderTag);
  Layout(m_contentBox, kAnchorTop, m_header, kAnchorBottom, engine::Point(0, 4), false);
  panel->addChild(m_contentBox, 0, kContentBoxTag);

  m_recipientLabel = headerLabel(kRecipientText);
  Layout(m_recipientLabel, kAnchorTopLeft, m_header, kAnchorTopLeft, engine::Point(15, 15), true);
  m_header->addChild(m_recipientLabel);
  // The label has to be placed before this call, as the field is laid out against its right edge.
  // This first call also creates the field.
  setSendNamePosition(kRecipientFieldSize);
  m_titleLabel = headerLabel(kTitleText);
  Layout(m_titleLabel, kAnchorBottomLeft, m_header, kAnchorBottomLeft, engine::Point(15, 15), true);
  m_header->addChild(m_titleLabel);
  // The title field takes the width between its label and the header's right side, less a margin.
  // The result is kept because the field returns to it after a warning.
  m_titleFieldSize = engine::Size(getAnchorPositionWithOffset(m_header, kAnchorRight, engine::Point(10, 10), true).x -
                                      getAnchorPosition(m_titleLabel, kAnchorRight, false).x,
                                  kRecipientFieldSize.height);
  setTitlePosition(m_titleFieldSize);

  const engine::Size box = m_contentBox->getContentSize();
  // The working copy of the content; the label only displays it, and sending reads this string.
  m_content = s_strContent;
  m_contentLabel = engine::LabelTTF::create(m_content.c_str(), getDefaultFont(), 26,
                                            engine::Size(box.width - 10, box.height - 10), engine::kTextAlignmentLeft);
  Layout(m_contentLabel, kAnchorTopLeft, m_contentBox, kAnchorTopLeft, engine::Point(5, 5), true);
  m_contentBox->addChild(m_contentLabel);

  m_warning = engine::LabelTTF::create("", getDefaultFont(), 24);
  m_warning->setColor(kWarningFill);
  m_warning->setVisible(false);
  // Drawn above the fields, which are added to the header at the default order.
  m_header->addChild(m_warning, 2);

  engine::MenuItemSprite* send = engine::MenuItemSprite::create(engine::Sprite::create("Mail/send_n.png"),
                                                                engine::Sprite::create("Mail/send_s.png"));
  send->setTag(kSendButtonTag);
  send->setCallback([this](engine::Object* s) { onBtnSend(s); });
  Layout(send, kAnchorTop, m_contentBox, kAnchorBottom, engine::Point(0, 6), false);
  engine::Menu* menu = engine::Menu::create(send, nullptr);
  menu->setPosition(engine::Point(0, 0));
  panel->addChild(menu, 1, kSendMenuTag);
  // Static as well, so a value of 1 is used up by the entry that builds the panel.
  if (m_eAction == 1) m_eAction = 0;
}

// Saves the draft and shows the list again. The checks matter when the panel was never fully
// built: the saved strings then stay as they were instead of being overwritten with nothing.
void MailWriteLayer::onExit() {
  if (m_title) s_strTitle = m_title->getText();
  if (m_recipient) s_strSendName = m_recipient->getText();
  if (m_contentLabel) s_strContent = m_content;
  if (auto* list =
          dynamic_cast<MailRecvLayer*>(getParent() ? getParent()->getChildByTag(MailLayer::kRecvTag) : nullptr))
    list->setMailNodeVisibility(true);
  engine::Layer::onExit();
}

// Changes the string and its label together, so that what is shown is what gets sent. Text set
// before the first entry does not last, as onEnter loads the static draft over it.
void MailWriteLayer::setContentLabel(const std::string& text) {
  m_content = text;
  if (m_contentLabel) m_contentLabel->setString(text.c_str());
}

// Reaches only a field that already exists; before the first entry the call does nothing.
void MailWriteLayer::setRecipient(const std::string& name) {
  if (m_recipient) m_recipient->setText(name.c_str());
}

void MailWriteLayer::setTitle(const std::string& title) {
  if (m_title) m_title->setText(title.c_str());
}

// The size at this moment, so narrower than kRecipientFieldSize while a warning is beside the
// field.
engine::Size MailWriteLayer::recipientFieldSize() const {
  return m_recipientBg ? m_recipientBg->getContentSize() : engine::Size();
}
engine::Size MailWriteLayer::titleFieldSize() const { return m_titleBg ? m_titleBg->getContentSize() : engine::Size(); }

void MailWriteLayer::setSendNamePosition(const engine::Size& size) {
  sizeField(m_recipientBg, m_recipient, m_recipientLabel, size, true);
}

void MailWriteLayer::setTitlePosition(const engine::Size& size) {
  sizeField(m_titleBg, m_title, m_titleLabel, size, false);
}

// Creates a field on first use and resizes it afterwards. The pointers are taken by reference so
// that the new background and box land in the caller's members. The recipient flag picks the draft
// text and length limit for a new box.
void MailWriteLayer::sizeField(engine::Scale9Sprite*& background, engine::EditBox*& box, engine::Node* label,
                               const engine::Size& size, bool recipient) {
  if (!m_header || !label) return;
  // Nothing to do at the same size, which makes repeated calls cheap, such as a second warning of
  // the same width.
  if (background && background->getContentSize().equals(size)) return;
  if (!background) {
    background = engine::Scale9Sprite::create(kFieldInsets, "CommonRes/editBoxBg.png");
    if (!background) return;
    background->setOpacity(kFieldOpacity);
    m_header->addChild(background);
  }
  background->setPreferredSize(size);
  // The left edge stays at the label, so a smaller size frees room at the right end, where the
  // warning goes.
  Layout(background, kAnchorLeft, label, kAnchorRight, engine::Point(0, 0), false);
  // The box sits inside its frame: a field of 240 by 38 holds a box of 232 by 32.
  const engine::Size boxSize(size.width - 8, size.height - 6);
  if (!box) {
    box = engine::EditBox::create(boxSize, engine::Scale9Sprite::create("CommonRes/transparent.png"));
    if (!box) return;
    box->setFont(getDefaultFont(), 22);
    box->setFontColor(engine::Color3B(255, 255, 255));
    box->setReturnType(engine::kKeyboardReturnTypeDone);
    box->setDelegate(this);
    // The saved draft is put in only when the box is created; a later resize leaves the typed text
    // alone.
    box->setText((recipient ? s_strSendName : s_strTitle).c_str());
    box->setMaxLength(recipient ? kRecipientMaxChars : kTitleMaxChars);
    if (!recipient) box->setInputMode(engine::kEditBoxInputModeAny);
    background->addChild(box);
  }
  box->setPreferredSize(boxSize);
  Layout(box, kAnchorCenter, background, kAnchorCenter, engine::Point(0, 0), true);
}

// Opens the platform's text input when the touch lands in the content box. A touch elsewhere, or
// on a hidden panel, returns false and is left to others.
bool MailWriteLayer::ccTouchBegan(engine::Touch* touch, engine::Event*) {
  if (!m_contentBox || !isVisible()) return false;
  // The touch is converted to the box's own space, so the bounds run from 0 to its size wherever
  // the panel stands.
  const engine::Point p = m_contentBox->convertTouchToNodeSpace(touch);
  const engine::Size s = m_contentBox->getContentSize();
  if (p.x < 0 || p.y < 0 || p.x > s.width || p.y > s.height) return false;
  AndroidInterface::getInstane()->showEditText(m_content, kTextInputLimit, kTextInputMode);
  return true;
}

// Starting to edit the field that was complained about takes the warning away and restores its
// width. Editing the other field leaves the warning up.
void MailWriteLayer::editBoxEditingDidBegin(engine::EditBox* box) {
  if (m_warningMark == kRecipientWarning && box == m_recipient) {
    m_warning->setVisible(false);
    setSendNamePosition(kRecipientFieldSize);
    m_warningMark = kNoWarning;
  } else if (m_warningMark == kTitleWarning && box == m_title) {
    m_warning->setVisible(false);
    setTitlePosition(m_titleFieldSize);
    m_warningMark = kNoWarning;
  }
}

// Shows the text to the right of the field named by mark. One label serves both fields, and
// m_warningMark remembers which one was narrowed.
void MailWriteLayer::warn(int textId, int mark) {
  m_warning->setString(dictionaryText(textId).c_str());
  m_warning->setVisible(true);
  m_warningMark = mark;
  // Measured after the text is set, because the field gives up exactly this width plus 10 points:
  // a warning 100 wide leaves 240 - 100 - 10 = 130 for the recipient.
  const float w = m_warning->getContentSize().width;
  if (mark == kRecipientWarning) {
    setSendNamePosition(engine::Size(kRecipientFieldSize.width - w - 10, kRecipientFieldSize.height));
    // Placed after the resize, since it hangs on the field's new right edge.
    Layout(m_warning, kAnchorLeft, m_recipientBg, kAnchorRight, engine::Point(5, 0), false);
  } else {
    setTitlePosition(engine::Size(m_titleFieldSize.width - w - 10, m_titleFieldSize.height));
    Layout(m_warning, kAnchorLeft, m_titleBg, kAnchorRight, engine::Point(5, 0), false);
  }
}

// Checks the draft, filters title and content, then sends. The recipient's name goes out as typed.
void MailWriteLayer::onBtnSend(engine::Object*) {
  if (!m_recipient || !m_title) return;
  const std::string recipient = m_recipient->getText();
  std::string title = m_title->getText();
  std::string content = m_content;
  switch (draftProblem(recipient, title, content)) {
    case MailDraftProblem::NoRecipient: warn(kNoRecipientText, kRecipientWarning); return;
    case MailDraftProblem::NoTitle: warn(kNoTitleText, kTitleWarning); return;
    // The content has no field to narrow, so its problem appears as a hint.
    case MailDraftProblem::NoContent: HintBox::show(kNoContentText, HintBox::kTextRed, false, false); return;
    case MailDraftProblem::None: break;
  }
  std::string filtered;
  // The filtered text replaces the original only when strFilter returns true. Local copies are
  // changed, so the panel goes on showing what the player wrote.
  if (strFilter(title.c_str(), filtered, kMailFilterUsage)) title = filtered;
  if (strFilter(content.c_str(), filtered, kMailFilterUsage)) content = filtered;
  MyServerProxy* p = Global::sharedGlobal() ? Global::serverProxy() : nullptr;
  if (!p) return;
  // The reply can arrive after the panel is gone, so the callback holds a handle and asks it for
  // the panel instead of capturing this.
  engine::NodeHandle<MailWriteLayer> self(this);
  p->SendMailByUserName(recipient, title, content, DataContract::MailAttachment(),
                        [self](const DataContract::ErrorCodes& code) {
                          // A refused mail leaves the draft untouched, ready to be sent again.
                          if (code != DataContract::ERR_OK) {
                            showReplyError(code);
                            return;
                          }
                          HintBox::show(kSentText, HintBox::kTextGreen, false, false);
                          // Cleared before the panel is looked up: even if it has closed and saved
                          // its text, the sent mail must not come back as a draft.
                          s_strTitle.clear();
                          s_strSendName.clear();
                          s_strContent.clear();
                          MailWriteLayer* panel = self.get();
                          if (!panel) return;
                          // The widgets need emptying too, or onExit would copy the sent text back
                          // into the static strings.
                          if (panel->m_recipient) panel->m_recipient->setText("");
                          if (panel->m_title) panel->m_title->setText("");
                          panel->setContentLabel("");
                        },
                        {});
}
