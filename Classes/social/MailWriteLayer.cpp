#include "MailWriteLayer.h"

#include "ScreenCalls.h"

MailWriteLayer* MailWriteLayer::create() {
  return engine::createAutoreleased<MailWriteLayer>();
}

void MailWriteLayer::setContentLabel(const std::string& text) {
  recordScreenCall("MailWriteLayer::setContentLabel " + text);
  m_content = text;
}
