// The mail-writing panel of the mail screen (child 999 of MailLayer while
// open): recipient, title and content, then send. The content is typed in
// the platform's text input (AndroidInterface::showEditText), whose result
// comes back through setContentLabel. The three texts live in class-wide
// members so that a half-written mail survives closing the panel and
// leaving the screen until it is sent or the player logs out; other screens
// preset the recipient and set m_eAction = 1 to have the mail screen open
// the panel on entry. Game thread only; a send reply after the panel is
// gone clears only the kept texts.
#pragma once

#include <string>

#include "base/Geometry.h"
#include "node/Layer.h"
#include "views/EditBox.h"

class ConfigurableNode;
namespace engine {
class LabelTTF;
class Scale9Sprite;
}  // namespace engine

class MailWriteLayer : public engine::Layer, public engine::EditBoxDelegate {
public:
  // Tags the flows reach: the panel 2 holds the header 3, the content box
  // 4 and the send menu 1 (its button 1).
  static constexpr int kSendMenuTag = 1, kSendButtonTag = 1, kPanelTag = 2, kHeaderTag = 3, kContentBoxTag = 4;
  static const engine::Size kRecipientFieldSize;  // 240 x 38

  static MailWriteLayer* create();
  ~MailWriteLayer() override;
  void onEnter() override;
  void onExit() override;

  // The typed content (the platform text input's result).
  void setContentLabel(const std::string& text);
  const std::string& content() const { return m_content; }
  // The reply presets the two boxes.
  void setRecipient(const std::string& name);
  void setTitle(const std::string& title);
  // (Re)sizes the recipient or the title field.
  void setSendNamePosition(const engine::Size& size);
  void setTitlePosition(const engine::Size& size);
  void onBtnSend(engine::Object* sender);

  engine::EditBox* recipientBox() const { return m_recipient; }
  engine::EditBox* titleBox() const { return m_title; }
  engine::LabelTTF* warningLabel() const { return m_warning; }
  int warningMark() const { return m_warningMark; }
  engine::Size recipientFieldSize() const;
  engine::Size titleFieldSize() const;
  ConfigurableNode* contentBox() const { return m_contentBox; }

  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void editBoxEditingDidBegin(engine::EditBox* box) override;
  void editBoxReturn(engine::EditBox*) override {}

  // The mail being written; empty and 0 after logout.
  static std::string s_strTitle;
  static std::string s_strSendName;
  static std::string s_strContent;
  static int m_eAction;

private:
  enum Warning { kNoWarning = 0, kRecipientWarning = 1, kTitleWarning = 2 };
  void sizeField(engine::Scale9Sprite*& background, engine::EditBox*& box, engine::Node* label,
                 const engine::Size& size, bool recipient);
  void warn(int textId, int mark);

  ConfigurableNode* m_header = nullptr;
  ConfigurableNode* m_contentBox = nullptr;
  engine::LabelTTF* m_recipientLabel = nullptr;
  engine::LabelTTF* m_titleLabel = nullptr;
  engine::Scale9Sprite* m_recipientBg = nullptr;
  engine::Scale9Sprite* m_titleBg = nullptr;
  engine::EditBox* m_recipient = nullptr;
  engine::EditBox* m_title = nullptr;
  engine::LabelTTF* m_contentLabel = nullptr;
  engine::LabelTTF* m_warning = nullptr;
  engine::Size m_titleFieldSize;
  int m_warningMark = kNoWarning;
  std::string m_content;
};
