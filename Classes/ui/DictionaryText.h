// The dictionary texts the toolkit shows (texts by number in layout files and
// rich texts). The toolkit stands below the application core, which owns the
// dictionary table, so start-up installs a lookup here; until then, and for
// ids the dictionary lacks, the text is empty.
//
// Install before the first screen is built and leave it in place: it is read
// on the game thread without a lock.
#pragma once

#include <functional>
#include <string>

using DictionaryLookup = std::function<std::string(int id)>;

// Replaces the lookup; an empty function removes it.
void setDictionaryLookup(DictionaryLookup lookup);
// The text of `id`; empty without a lookup.
std::string dictionaryText(int id);
