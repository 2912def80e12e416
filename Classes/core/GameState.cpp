/*
 * Serves the installed state, else one default-built fallback whose changes persist between calls.
 */
#include "GameState.h"

namespace {
GameState* g_installed = nullptr;
}

GameState& GameState::current() {
  static GameState fallback;
  return g_installed ? *g_installed : fallback;
}

void GameState::install(GameState* state) { g_installed = state; }
