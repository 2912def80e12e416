#include "InviteCode.h"

#include <algorithm>
#include <string>

void itob24(uint64_t playerId, char* buffer, size_t size) {
  if (!buffer || size == 0) return;
  static const char digits[] = "0123456789ABCDEFGHIJKLMN";
  std::string code;
  do {
    code.push_back(digits[playerId % 24]);
    playerId /= 24;
  } while (playerId);
  std::reverse(code.begin(), code.end());
  size_t n = std::min(code.size(), size - 1);
  code.copy(buffer, n);
  buffer[n] = '\0';
}
