/*
 * Holds the text, keeps two labels in step with it, and plays a keyboard session in typeText().
 * Changes of text, placeholder or input flag go through refresh(), which picks the label to show.
 * openKeyboard() starts an edit for a tap as well as for typeText(), and a tap leaves it open
 * until typed text arrives.
 */
#include "views/EditBox.h"

#include "sprite/Scale9Sprite.h"
#include "text/Label.h"
#include "text/TextMetrics.h"

namespace engine {

EditBox* EditBox::create(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed, Scale9Sprite* disabled) {
  auto* e = new EditBox;
  if (!e->initWithSizeAndBackgroundSprite(size, normal)) {
    // Not yet autoreleased, so a failed box is deleted directly.
    delete e;
    return nullptr;
  }
  if (pressed) e->setBackgroundSpriteForState(pressed, kControlStateHighlighted);
  if (disabled) e->setBackgroundSpriteForState(disabled, kControlStateDisabled);
  e->autorelease();
  return e;
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normal) {
  if (!initWithTitleAndBackground(nullptr, normal)) return false;
  setPreferredSize(size);
  setContentSize(size);
  m_label = LabelTTF::create("", "", static_cast<float>(m_fontSize));
  m_placeholderLabel = LabelTTF::create("", "", static_cast<float>(m_fontSize));
  m_placeholderLabel->setColor(Color3B(192, 192, 192));
  for (LabelTTF* l : {m_label, m_placeholderLabel}) {
    l->setAnchorPoint(Point(0, 0.5f));
    // Left edge, vertical middle: a box 40 high puts both labels at (5, 20).
    l->setPosition(Point(5, size.height / 2));
    addChild(l, 2);
  }
  refresh();
  return true;
}

void EditBox::refresh() {
  std::string shown = m_text;
  // Counts characters, not bytes: "ab", one three-byte UTF-8 character and "c" make six bytes but
  // four stars.
  if (m_inputFlag == kEditBoxInputFlagPassword) shown.assign(text::splitCharacters(m_text).size(), '*');
  m_label->setString(shown.c_str());
  m_placeholderLabel->setString(m_placeholder.c_str());
  m_label->setVisible(!m_text.empty());
  m_placeholderLabel->setVisible(m_text.empty());
}

// The masking is read back from the label, so each change of the text has to end in refresh().
std::string EditBox::getDisplayedText() const { return m_text.empty() ? m_placeholder : m_label->string(); }

void EditBox::setText(const char* text) {
  m_text = text ? text : "";
  refresh();
}

void EditBox::setFont(const char* fontName, int fontSize) {
  setFontName(fontName);
  setFontSize(fontSize);
}

void EditBox::setFontName(const char* fontName) {
  m_fontName = fontName ? fontName : "";
  m_label->setFontName(m_fontName.c_str());
}

void EditBox::setFontSize(int fontSize) {
  m_fontSize = fontSize;
  m_label->setFontSize(static_cast<float>(fontSize));
}

void EditBox::setFontColor(const Color3B& color) { m_label->setColor(color); }

void EditBox::setPlaceHolder(const char* text) {
  m_placeholder = text ? text : "";
  refresh();
}

void EditBox::setPlaceholderFont(const char* fontName, int fontSize) {
  m_placeholderLabel->setFontName(fontName ? fontName : "");
  m_placeholderLabel->setFontSize(static_cast<float>(fontSize));
}

void EditBox::setPlaceholderFontColor(const Color3B& color) { m_placeholderLabel->setColor(color); }

void EditBox::setInputFlag(EditBoxInputFlag flag) {
  m_inputFlag = flag;
  refresh();
}

bool EditBox::openKeyboard() {
  if (!isEnabled()) return false;
  // A second call while open succeeds without telling the delegate again.
  if (!m_editing) {
    m_editing = true;
    if (m_delegate) m_delegate->editBoxEditingDidBegin(this);
  }
  return true;
}

bool EditBox::typeText(const std::string& typed) {
  if (!openKeyboard()) return false;
  std::string t = typed;
  if (m_maxLength > 0) {
    std::vector<std::string> chars = text::splitCharacters(typed);
    // The cut falls between whole characters, so a multi-byte one isn't split.
    if (chars.size() > static_cast<size_t>(m_maxLength)) {
      t.clear();
      for (int i = 0; i < m_maxLength; ++i) t += chars[static_cast<size_t>(i)];
    }
  }
  m_text = t;
  refresh();
  // The delegate may remove the box; keep it alive to the end.
  retain();
  if (m_delegate) m_delegate->editBoxTextChanged(this, m_text);
  // The box still counts as editing while the text change is reported, but no longer when the end
  // is. The delegate pointer is read again for each call, as a callback may clear it.
  m_editing = false;
  if (m_delegate) m_delegate->editBoxEditingDidEnd(this);
  if (m_delegate) m_delegate->editBoxReturn(this);
  release();
  return true;
}

void EditBox::ccTouchEnded(Touch* touch, Event* event) {
  // Tested before the base class handles the touch, so nothing it changes can alter the answer.
  bool inside = isTouchInside(touch);
  ControlButton::ccTouchEnded(touch, event);
  if (inside) openKeyboard();
}

}  // namespace engine
