// The server-data cache: the stale mask (GameState::netMask, which Global
// names m_nCacheMask), the table of Game calls whose sending makes cached
// data stale (Global::m_mapNetMask), the cached reads that answer from the
// copies held by Global, CGamePlay and the social lists while their bit is
// clear, the player names cache and the archives (named bit sets kept on the
// server). The operations are Global's (initNetMask, resetAllNetMask,
// resetNetMask, checkToResetMask, the GetCached reads, saveArchive,
// testArchive); NetCache.cpp defines them beside the helpers below.
//
// Game thread only. A cached read that asks the server sends through the
// "Login&Game" proxy (Global::m_pServerProxy); its reply handler holds the
// caller's callback and the Global, which outlives every proxy.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace netcache {

// The call-name table after Global::initNetMask: "ChangeEquip",
// "EnhanceEquip" and "SwapSkill", each to 6 (user info and suit).
std::map<std::string, int> defaultCallMasks();

// The stale bits a call's table value stands for: bits 1 to 15. Bit 0 names
// no data and is never set by a send.
constexpr std::uint32_t staleBitsOfCall(int callMask) { return static_cast<std::uint32_t>(callMask) & 0xfffeu; }

// The highest archive bit saveArchive sets. Archive bits are guide-step and
// interlude ids, far below it; a larger (or negative) number is refused, so a
// bad id cannot grow the archive (and every later SetExData) without bound.
// 65536 bits are 1024 words, within what a game server keeps of one list.
constexpr int kMaxArchiveBit = 65535;

// The item types the core asks for when it reads the bag (GetBagInfo's type
// mask, 493): at entering the hub and when the server marks the bag stale.
constexpr unsigned kBagTypeMask = 0x1ED;

}  // namespace netcache
