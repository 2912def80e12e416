/*
 * Converts player ids to base-24 text and back; b24toi wraps parseInviteCode and folds a refusal
 * into 0.
 */
#include "InviteCode.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr uint64_t kBase = 24;
const char kDigits[] = "0123456789ABCDEFGHIJKLMN";

int digitOf(char c) {
  // strchr also matches the string's own NUL, which would give digit 24, so NUL is excluded first.
  const char* at = c ? std::strchr(kDigits, c) : nullptr;
  return at ? static_cast<int>(at - kDigits) : -1;
}

}  // namespace

void itob24(uint64_t playerId, char* buffer, size_t size) {
  if (!buffer || size == 0) return;
  std::string code;
  // Runs once even for 0, so that id yields "0" rather than an empty code.
  do {
    code.push_back(kDigits[playerId % kBase]);
    playerId /= kBase;
  } while (playerId);
  std::reverse(code.begin(), code.end());
  size_t n = std::min(code.size(), size - 1);
  code.copy(buffer, n);
  buffer[n] = '\0';
}

bool parseInviteCode(const char* code, uint64_t& id) {
  id = 0;
  if (!code || !*code) return false;
  uint64_t value = 0;
  for (const char* p = code; *p; ++p) {
    const int digit = digitOf(*p);
    if (digit < 0) return false;
    // Tested before multiplying, because unsigned overflow wraps silently and the result would
    // look like a valid id.
    if (value > (UINT64_MAX - static_cast<uint64_t>(digit)) / kBase) return false;
    value = value * kBase + static_cast<uint64_t>(digit);
  }
  id = value;
  return true;
}

uint64_t b24toi(const char* code, size_t) {
  uint64_t id = 0;
  return parseInviteCode(code, id) ? id : 0;
}
