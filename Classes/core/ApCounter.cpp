/*
 * Adds action points to the player over time, driven by timed events. A start asks the server for
 * its last update time; a good reply arms the first event, and from then on updateAp arms its own
 * successor.
 */
#include "ApCounter.h"

#include <cstdlib>

#include "CGamePlay.h"
#include "DataContract2.pb.h"
#include "Global.h"
#include "MyServerProxy.h"
#include "NetworkManager.h"

namespace {

constexpr int kDurationConfig = 3008;

}  // namespace

int ApCounter::duration = 180;
int ApCounter::maxAp = 0;
const std::string ApCounter::timerName = "ApCounter";

ApCounter::ApCounter(Global& global) : m_global(global) {
  std::string value = m_global.configuration ? m_global.configuration(kDurationConfig) : std::string();
  // An empty or non-numeric text gives 0, which leaves the duration as it was.
  int seconds = std::atoi(value.c_str());
  if (seconds > 0) duration = seconds;
}

ApCounter* ApCounter::getInstance() { return &Global::sharedGlobal()->apCounter(); }

void ApCounter::startUpdateAp() {
  maxAp = CGamePlay::getInstance()->getuseInfoAttribute(DataContract::MaxActionPoints);
  stopUpdateAp();
  MyServerProxy* game = m_global.m_pServerProxy.get();
  if (!game) return;
  game->GetActionPoint(-1, [this](const DataContract::ActionPointMsg& reply) { onActionPoint(reply); }, {});
}

void ApCounter::stopUpdateAp() { m_global.network().ClearTimedEvent(timerName); }

void ApCounter::onActionPoint(const DataContract::ActionPointMsg& reply) {
  if (reply.error() != DataContract::ERR_OK) {
    m_global.network().RegisterTimedEvent(
        kRetryDelay, [this] { startUpdateAp(); }, timerName);
    return;
  }
  // Counts from the server's last update: with 60 s per point and an update 20 s ago, 40 s remain.
  std::int64_t due = duration + reply.updatedtime() - static_cast<std::int64_t>(m_global.m_nServerTime);
  m_global.network().RegisterTimedEvent(
      std::chrono::seconds(due), [this] { updateAp(); }, timerName);
}

void ApCounter::updateAp() {
  // Armed ahead of the maximum check, so the timer survives full points and adds again once some
  // are spent.
  m_global.network().RegisterTimedEvent(
      std::chrono::seconds(duration), [this] { updateAp(); }, timerName);
  CGamePlay* play = CGamePlay::getInstance();
  int current = play->getuseInfoAttribute(DataContract::ActionPoints);
  if (current + 1 > maxAp) return;
  play->setuseInfoAttribute(DataContract::ActionPoints, current + 1);
  if (play->onStatusChanged) play->onStatusChanged();
}
