// The invitation code of a player (the social screens own it; a stand-in
// until they are built). Any thread.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes the invitation code of `playerId` into `buffer` (NUL-terminated,
// cut to `size`): the id in base 24, digits then letters from 'A'.
void itob24(uint64_t playerId, char* buffer, size_t size);
