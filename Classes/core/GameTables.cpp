/*
 * Resolves the current table holder and looks up configuration texts.
 */
#include "GameTables.h"

namespace {
GameTables* g_installed = nullptr;
}

GameTables& GameTables::current() {
  static GameTables empty;
  return g_installed ? *g_installed : empty;
}

void GameTables::install(GameTables* tables) { g_installed = tables; }

const std::string& GameTables::configText(int id) const {
  // Static, so the reference returned for a missing row stays valid.
  static const std::string kNone;
  const auto* row = findRow(config, id);
  return row ? row->Data : kNone;
}
