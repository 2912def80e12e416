/*
 * Runs one turn at a time on world.items.slotMachine: the first ShakeCoin opens it, further ones
 * re-spin the reels that are not kept, and ShakeAward pays and closes it. ShakeData only reports
 * that state. Refusals come before any payment or change.
 */
#include "FixtureSlotMachine.h"

#include <algorithm>

#include "FixtureWorld.h"

using namespace DataContract;

namespace {

constexpr std::uint32_t kGoldObject = 1;

// Checks the sum before writing either balance, so a short hero loses nothing. With 8 bound, 30
// free and a price of 10, it takes all 8 and then 2, leaving 28 free.
bool PayDiamonds(FixtureWorld& world, std::uint32_t price) {
  const float bound = world.HeroValue(BindedDiamond);
  const float free = world.HeroValue(Diamond);
  if (bound + free < static_cast<float>(price)) return false;
  const float fromBound = std::min(bound, static_cast<float>(price));
  world.SetHeroValue(BindedDiamond, bound - fromBound);
  world.SetHeroValue(Diamond, free - (static_cast<float>(price) - fromBound));
  return true;
}

}  // namespace

CShakeDataMsg ShakeData(const FixtureWorld& world) {
  const FixtureSlotMachine& m = world.items.slotMachine;
  CShakeDataMsg reply;
  reply.set_error(ERR_OK);
  reply.set_drawnum(m.drawNum);
  reply.set_pullnum(m.pullNum);
  ShakeCoinStatus* status = reply.mutable_status();
  status->set_isrecive(m.turnOpen ? 0 : 1);
  // Outside a turn the results are -1, which the unsigned count would turn into 4294967295, so
  // none are sent.
  if (m.turnOpen) {
    for (int reel = 0; reel < kFixtureSlotReels; ++reel) {
      KeyCountPair* entry = status->add_resultstatus();
      entry->set_objectid(reel);
      entry->set_count(static_cast<std::uint32_t>(m.results[reel]));
      entry->set_exdata(m.locked[reel] ? 1 : 0);
    }
  }
  return reply;
}

SShakeCoinMsg ShakeCoin(FixtureWorld& world, const CShakeCoinMsg& pull) {
  FixtureSlotMachine& m = world.items.slotMachine;
  SShakeCoinMsg reply;
  // Only opening a turn is limited, and this comes before the reel checks, so a spent day wins
  // over a bad reel id.
  if (!m.turnOpen && m.drawNum >= m.prizesPerDay) {
    reply.set_error(ERR_CAN_DO_IT_TODAY);
    return reply;
  }
  std::array<bool, kFixtureSlotReels> keep{};
  int kept = 0;
  // A value only marks its reel as kept; the symbol stays the machine's own. A reel sent twice
  // counts as one lock, and locks on an opening pull are ignored and cost nothing.
  for (const KeyValue& reel : pull.shakedata()) {
    if (reel.id() < 0 || reel.id() >= kFixtureSlotReels) {
      reply.set_error(ERR_ARGUMNET_ERROR);
      return reply;
    }
    // Only a result the machine shows can be kept.
    if (reel.value() >= 0 && m.turnOpen && !keep[reel.id()]) {
      keep[reel.id()] = true;
      ++kept;
    }
  }
  if (kept >= kFixtureSlotReels) {
    reply.set_error(ERR_ARGUMNET_ERROR);
    return reply;
  }
  // pullNum counts re-pulls, not the opening pull. By default the first re-pull with two locks
  // costs 0 + 10, the next with one lock 10 + 5.
  const std::uint32_t price =
      (m.turnOpen && m.pullNum >= m.freePulls ? m.repullCost : 0) + static_cast<std::uint32_t>(kept) * m.lockCost;
  if (!PayDiamonds(world, price)) {
    reply.set_error(ERR_NOT_ENOUGH_DIAMOND);
    return reply;
  }
  // Has to run before turnOpen is set, or the opening pull would use up the free re-pull.
  if (m.turnOpen) ++m.pullNum;
  m.turnOpen = true;
  for (int reel = 0; reel < kFixtureSlotReels; ++reel) {
    m.locked[reel] = keep[reel];
    // Only spinning reels use up symbols, and nextSymbol runs on across turns. The empty check
    // also guards the modulo against zero.
    if (!keep[reel] && !m.symbols.empty()) {
      m.results[reel] = m.symbols[m.nextSymbol % m.symbols.size()];
      ++m.nextSymbol;
    }
    KeyValue* shown = reply.add_shakedata();
    shown->set_id(reel);
    shown->set_value(m.results[reel]);
  }
  reply.set_error(ERR_OK);
  return reply;
}

ItemRecievedMsg ShakeAward(FixtureWorld& world) {
  FixtureSlotMachine& m = world.items.slotMachine;
  ItemRecievedMsg reply;
  if (!m.turnOpen) {
    reply.set_error(ERR_ARGUMNET_ERROR);
    return reply;
  }
  std::uint32_t gold = 0;
  // Results 2, 2, 2, 5 pay 300 + 300 + 300 + 600 = 1500; four 2s pay 1200, doubled to 2400.
  for (std::int32_t symbol : m.results) gold += kSlotGoldPerSymbol * static_cast<std::uint32_t>(symbol + 1);
  if (std::all_of(m.results.begin(), m.results.end(), [&](std::int32_t s) { return s == m.results[0]; })) gold *= 2;
  world.Give(static_cast<std::int32_t>(kGoldObject), gold);
  m.turnOpen = false;
  ++m.drawNum;
  m.pullNum = 0;
  m.results = {{-1, -1, -1, -1}};
  m.locked = {};
  reply.set_error(ERR_OK);
  KeyCountPair* prize = reply.add_items();
  prize->set_objectid(static_cast<std::int32_t>(kGoldObject));
  prize->set_count(gold);
  return reply;
}
