// The invitation code of a player: the 64-bit id in base 24, most
// significant digit first, one character of "0123456789ABCDEFGHIJKLMN" per
// digit. Every digit is written (ids up to 2^64 - 1 take 14), so a code read
// back always gives the id it was made from. Any thread; nothing kept.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes the invitation code of `playerId` into `buffer` (NUL-terminated,
// cut to `size`).
void itob24(uint64_t playerId, char* buffer, size_t size);

// The id of a NUL-terminated code; false for an empty code, a character
// outside the alphabet or a value beyond 64 bits (`id` is then 0).
bool parseInviteCode(const char* code, uint64_t& id);
// The id of a code, 0 when parseInviteCode refuses it (no player has id
// 0). `size` is not read: the code ends at its NUL.
uint64_t b24toi(const char* code, size_t size);
