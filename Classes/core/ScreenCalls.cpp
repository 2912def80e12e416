/*
 * Forwards reads and writes of the call trace to the shared navigator.
 */
#include "ScreenCalls.h"

#include "Navigator.h"

std::vector<std::string>& screenCalls() { return navigator().calls(); }

void recordScreenCall(const std::string& call) { navigator().record(call); }
