// The "screen call" trace that tests and the scenarios read: one
// "Class::member" line per screen opened and per member call of a stand-in
// screen. The lines are the shared navigator's (Navigator.h), which writes
// every opening itself; recordScreenCall is left for a stand-in's own member
// calls. Game thread only.
#pragma once

#include <string>
#include <vector>

std::vector<std::string>& screenCalls();
void recordScreenCall(const std::string& call);
