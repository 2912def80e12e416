#include "MailWriteLayer.h"

#include "ScreenCalls.h"

MailWriteLayer* MailWriteLayer::create() {
  MailWriteLayer* layer = new MailWriteLayer;
  layer->init();
  layer->autorelease();
  return layer;
}

void MailWriteLayer::setContentLabel(const std::string& text) {
  recordScreenCall("MailWriteLayer::setContentLabel " + text);
  m_content = text;
}
