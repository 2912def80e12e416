#include "SweepLayer.h"

#include "ScreenCalls.h"

SweepLayer* SweepLayer::create() { return engine::createAutoreleased<SweepLayer>(); }
