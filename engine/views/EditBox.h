// Edit boxes: a control button with nine-slice backgrounds that opens the
// platform keyboard when tapped and shows what was typed (or its
// placeholder). Headless: typeText() stands for the keyboard, delivering
// text the way the platform does (editing begins, the text changes, editing
// ends, return). Masked input (the password flag) shows one '*' per
// character. The maximum length counts characters (UTF-8 code points);
// 0 or less means no limit. Game thread only.
#pragma once

#include <string>

#include "menu/ControlButton.h"

namespace engine {

class EditBox;
class LabelTTF;
class Scale9Sprite;

enum EditBoxInputMode {
  kEditBoxInputModeAny = 0,
  kEditBoxInputModeEmailAddr,
  kEditBoxInputModeNumeric,
  kEditBoxInputModePhoneNumber,
  kEditBoxInputModeUrl,
  kEditBoxInputModeDecimal,
  kEditBoxInputModeSingleLine,
};

enum EditBoxInputFlag {
  kEditBoxInputFlagPassword = 0,
  kEditBoxInputFlagSensitive,
  kEditBoxInputFlagInitialCapsWord,
  kEditBoxInputFlagInitialCapsSentence,
  kEditBoxInputFlagInitialCapsAllCharacters,
};

enum KeyboardReturnType {
  kKeyboardReturnTypeDefault = 0,
  kKeyboardReturnTypeDone,
  kKeyboardReturnTypeSend,
  kKeyboardReturnTypeSearch,
  kKeyboardReturnTypeGo,
};

class EditBoxDelegate {
public:
  virtual ~EditBoxDelegate() = default;
  virtual void editBoxEditingDidBegin(EditBox* box) { (void)box; }
  virtual void editBoxEditingDidEnd(EditBox* box) { (void)box; }
  virtual void editBoxTextChanged(EditBox* box, const std::string& text) {
    (void)box;
    (void)text;
  }
  virtual void editBoxReturn(EditBox* box) = 0;
};

class EditBox : public ControlButton {
public:
  // Null without a normal background. The backgrounds are retained as the
  // button's state backgrounds.
  static EditBox* create(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed = nullptr,
                         Scale9Sprite* disabled = nullptr);
  bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normal);

  void setText(const char* text);
  const char* getText() const { return m_text.c_str(); }
  void setFont(const char* fontName, int fontSize);
  void setFontName(const char* fontName);
  void setFontSize(int fontSize);
  void setFontColor(const Color3B& color);
  void setPlaceHolder(const char* text);
  const char* getPlaceHolder() const { return m_placeholder.c_str(); }
  void setPlaceholderFont(const char* fontName, int fontSize);
  void setPlaceholderFontColor(const Color3B& color);
  void setInputMode(EditBoxInputMode mode) { m_inputMode = mode; }
  EditBoxInputMode getInputMode() const { return m_inputMode; }
  void setInputFlag(EditBoxInputFlag flag);
  EditBoxInputFlag getInputFlag() const { return m_inputFlag; }
  void setReturnType(KeyboardReturnType t) { m_returnType = t; }
  KeyboardReturnType getReturnType() const { return m_returnType; }
  void setMaxLength(int n) { m_maxLength = n; }
  int getMaxLength() const { return m_maxLength; }
  void setDelegate(EditBoxDelegate* d) { m_delegate = d; }
  EditBoxDelegate* getDelegate() const { return m_delegate; }

  // The keyboard is open.
  bool isEditing() const { return m_editing; }
  // What the box shows: the (masked) text, or the placeholder when empty.
  std::string getDisplayedText() const;
  LabelTTF* getTextLabel() const { return m_label; }
  LabelTTF* getPlaceholderLabel() const { return m_placeholderLabel; }

  // Opens the keyboard (a tap does this) and tells the delegate; nothing
  // when disabled.
  bool openKeyboard();
  // The keyboard delivers `text` (cut to the maximum length) and closes:
  // begin (when not open yet), text changed, end, return. False (nothing
  // changes) when the box is disabled.
  bool typeText(const std::string& text);

  void ccTouchEnded(Touch* touch, Event* event) override;

private:
  void refresh();
  std::string m_text, m_placeholder;
  std::string m_fontName;
  int m_fontSize = 20;
  EditBoxInputMode m_inputMode = kEditBoxInputModeSingleLine;
  EditBoxInputFlag m_inputFlag = kEditBoxInputFlagInitialCapsAllCharacters;
  KeyboardReturnType m_returnType = kKeyboardReturnTypeDefault;
  int m_maxLength = -1;
  EditBoxDelegate* m_delegate = nullptr;
  bool m_editing = false;
  LabelTTF* m_label = nullptr;             // a child
  LabelTTF* m_placeholderLabel = nullptr;  // a child
};

}  // namespace engine
