#include "SweepLayer.h"

#include "ScreenCalls.h"

SweepLayer* SweepLayer::create() {
  recordScreenCall("SweepLayer::create");
  return engine::createAutoreleased<SweepLayer>();
}
