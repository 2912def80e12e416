// The mail-writing layer, as far as the application core calls it (the text
// input's result). A stand-in until the social screens are built: it keeps
// the text and records the call. Game thread only.
#pragma once

#include <string>

#include "node/Layer.h"

class MailWriteLayer : public engine::Layer {
public:
  static MailWriteLayer* create();
  void setContentLabel(const std::string& text);
  const std::string& content() const { return m_content; }

  // The mail being written; empty and 0 after logout.
  static std::string s_strTitle;
  static std::string s_strSendName;
  static std::string s_strContent;
  static int m_eAction;

private:
  std::string m_content;
};
