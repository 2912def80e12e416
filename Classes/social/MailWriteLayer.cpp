#include "MailWriteLayer.h"

#include "ScreenCalls.h"

MailWriteLayer* MailWriteLayer::create() { return engine::createAutoreleased<MailWriteLayer>(); }

void MailWriteLayer::setContentLabel(const std::string& text) {
  recordScreenCall("MailWriteLayer::setContentLabel " + text);
  m_content = text;
}

std::string MailWriteLayer::s_strTitle;
std::string MailWriteLayer::s_strSendName;
std::string MailWriteLayer::s_strContent;
int MailWriteLayer::m_eAction = 0;
