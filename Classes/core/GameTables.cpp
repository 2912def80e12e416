#include "GameTables.h"

namespace {
GameTables* g_installed = nullptr;
}

GameTables& GameTables::current() {
    static GameTables empty;
    return g_installed ? *g_installed : empty;
}

void GameTables::install(GameTables* tables) { g_installed = tables; }

std::string GameTables::configText(int id) const {
    const auto* row = findRow(config, id);
    return row ? row->Data : std::string();
}
