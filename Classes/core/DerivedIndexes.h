// The indexes the screens read that are built from freshly loaded tables:
// two-digit character skins, the encyclopedia's pets, the skill delays by
// character and action, the shops' exchange lists, the dungeons that follow
// each dungeon and the pets of each equipment talent.
//
// Game thread: run it on the set the table thread handed over (after
// TableThread::take, before the set is published into Global's slots), so
// the Global members it writes are never written under a reader.
#pragma once

class Global;
struct LoadedTables;

// Each index is cleared first; empty table slots give empty indexes.
void afterLoadTables(LoadedTables& tables, Global& global);
