/*
 * Runs the fight panel of the world boss screen on top of one shared record, the boss state cached
 * in CGamePlay. Replies from the server overwrite that record, and the labels, buttons and
 * automatic fights are derived from it, with a one-second tick for the clocks and a ten-second
 * tick for a new state. Manual and automatic fights share one request path: the line-up is placed
 * in Global's fighter slots, turned into a unit list and sent, and the outcome arrives later as a
 * pushed battle record. A manual fight then leaves for the loading scene, while an automatic one
 * stays and shows its damage over the boss figure. Callbacks can outlive the panel, so they update
 * the cache first and touch the panel through a weak handle.
 */
#include "WorldBossMainLayer.h"

#include <algorithm>
#include <cstdlib>

#include "AreaLinks.h"
#include "BattleService.h"
#include "BlockingLayer.h"
#include "CCProgerssBar.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GameCallbacks.h"
#include "GameState.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "HubService.h"
#include "MyServerProxy.h"
#include "NetTick.h"
#include "Navigator.h"
#include "ObjectRules.h"
#include "Sound.h"
#include "TextFormat.h"
#include "WorldBossLayer.h"
#include "WorldBossRules.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "text/Label.h"

namespace {

// Configuration entries.
constexpr int kEncourageCapConfig = 3220;
constexpr int kPurchaseIntervalConfig = 3221;
constexpr int kDamageFontConfig = 3222;
constexpr int kDamageHeightConfig = 1009;
// Dictionary texts.
constexpr int kEncourageCountText = 22013;
constexpr int kDamageBonusText = 22012;
constexpr int kEncourageBoughtText = 7173;
constexpr int kDiamondCapText = 6106;
constexpr int kGoldCapText = 6107;
constexpr int kPurchaseTooSoonText = 22023;
constexpr int kCoolDownBoughtText = 22017;
constexpr int kAutoAwardText = 22028;
constexpr int kPlayedTodayText = 5099;
constexpr int kNotOpenText = 5104;
constexpr int kCoolDownText = 22008;
constexpr int kWindowText = 7077;
constexpr int kBossOpen = 1;
constexpr int kFightSound = 5;
// A placed figure carries the tag 100 + slot, so slot 3 is tag 103; placeLineUp writes it and
// unitList turns it back into a position.
constexpr int kFighterTagBase = 100;
constexpr int kOwnSlots = 6;
// Used twice: as the z order of the layout inside the panel and of the damage number inside the
// boss figure's parent.
constexpr int kDamageZ = 2104;
constexpr auto kUserInfoMask = DataContract::MASK_USER_INFO;
const engine::Color3B kReady(0, 255, 0);
const engine::Color3B kWaiting(255, 0, 0);
const engine::Color3B kBonusColour(255, 223, 193);

// atoi yields 0 for an empty or non-numeric entry, so such an entry acts as a limit or interval of
// 0.
int configInt(int id) { return std::atoi(GameTables::current().configText(id).c_str()); }
// The server clock (seconds), the one the window's start is read against.
int64_t serverNow() { return GameState::current().serverTime; }
// A live, writable reference rather than a copy: after a CopyFrom, boss() and everything read
// through it show the new state at once.
DataContract::WorldBossInfoMsg& cached() { return CGamePlay::getInstance()->m_worldBoss; }
const DataContract::WorldBoss& boss() { return cached().info(); }
std::string text(int id) { return dictionaryText(id); }
void hint(const std::string& s, int type = 0) { HintBox::show(s, type, false, false); }

void removeBlocker() { BlockingLayerHelper().removeTemporaryBlockingLayer(); }

// What a pushed record does to its fight: a record after the first one is
// late and ignored; the first settles the fight, removes the blocker and, with
// an error, shows it.
enum class Settled { kLate, kFailed, kTaken };
Settled settleRecord(const DataContract::BattleMsg& record) {
  Global* g = Global::sharedGlobal();
  if (g->m_bFightSettled) return Settled::kLate;
  g->m_bFightSettled = true;
  removeBlocker();
  if (record.error() != DataContract::ERR_OK) {
    hint(errorString(record.error(), false));
    return Settled::kFailed;
  }
  return Settled::kTaken;
}

// Registers the tick only while the fight is still open, so a fight whose record has already been
// taken gets none.
void armTimeOut() {
  Global* global = Global::sharedGlobal();
  if (!global->m_bFightSettled && global->m_pNetTick) global->m_pNetTick->regfightRequestTick();
}

// A null layout or a control missing from the XML is skipped silently, so callers need no checks
// of their own.
void setLabel(ConfigurableNode* layout, const std::string& name, const std::string& value) {
  if (auto* l = layout ? layout->findControl<engine::LabelTTF>(name) : nullptr) l->setString(value.c_str());
}

// The mask is reset before the user info is asked for, and the status bar is redrawn from the
// callback, so it may change some time after this returns. It uses no panel state and can run when
// the panel is gone.
void refreshHero() {
  Global* global = Global::sharedGlobal();
  global->resetNetMask(kUserInfoMask);
  global->GetCachedUserInfo(0, [](const DataContract::UserInfoMsg& user) {
    if (user.error() == DataContract::ERR_OK) hubService().refreshStatusBar();
  });
}

}  // namespace

// Until autorelease is called nobody else owns the layer, so a failed init or build has to delete
// it here. On success the caller must add it to a parent or retain it to keep it alive.
WorldBossMainLayer* WorldBossMainLayer::create(WorldBossLayer* screen, const engine::Size& size) {
  auto* layer = new WorldBossMainLayer;
  if (!layer->init() || !layer->build(screen, size)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// The order matters: the layout must exist before controls are looked up, and m_start and
// m_maxDuration must be set before the remaining time is worked out.
bool WorldBossMainLayer::build(WorldBossLayer* screen, const engine::Size& size) {
  m_screen = screen;
  setContentSize(size);
  m_layout = ConfigurableNode::create(size, "worldboss/worldboss_main.xml");
  // Failing here lets the rest of the class use m_layout without a null check, as UpdateUI does.
  if (!m_layout) return false;
  addChild(m_layout, kDamageZ);
  int64_t end = 0;
  WorldBossLayer::bossWindow(m_start, end);
  m_maxDuration = screen ? screen->bossRow().MaxDuration : 0;

  // Binds a named menu item to a member function and returns the item. It returns null when the
  // layout has no such item, which is why the button members are tested before each use.
  auto wire = [this](const char* name, void (WorldBossMainLayer::*handler)(engine::Object*)) {
    engine::MenuItem* item = m_layout->findControl<engine::MenuItem>(name);
    if (item) item->setCallback([this, handler](engine::Object* s) { (this->*handler)(s); });
    return item;
  };
  m_fight = wire("fight", &WorldBossMainLayer::OnFightClicked);
  m_relive = wire("relive", &WorldBossMainLayer::OnReliveClicked);
  m_auto = wire("autoFight", &WorldBossMainLayer::OnAutoFight);
  m_cancelAuto = wire("cancelAutoFight", &WorldBossMainLayer::OnCancelAutoFight);
  wire("diamondBuff", &WorldBossMainLayer::OnDiamondBuffClicked);
  wire("moneyBuff", &WorldBossMainLayer::OnMoneyBuffClicked);
  if (m_cancelAuto) m_cancelAuto->setVisible(false);

  UpdateUI();
  // Splits seconds into hours, minutes and seconds: 3725 gives 3725 / 3600 = 1, 3725 / 60 % 60 = 2
  // and 3725 % 60 = 5, shown as 1:2:5. While time is left, the refresh at the end of build
  // replaces this with the dictionary's wording.
  const int64_t r = worldboss::windowSecondsLeft(m_start, serverNow(), m_maxDuration);
  setLabel(m_layout, "activeFinishText",
           formatText("%d:%d:%d", {static_cast<long long>(r / 3600 % 24), static_cast<long long>(r / 60 % 60),
                                   static_cast<long long>(r % 60)}));
  if (screen) m_boss = addBossFigure(m_layout, screen->bossRow());
  const DataContract::WorldBossDamageInfo& mine = boss().mydamage();
  showEncouragements(mine.diamondencourage(), mine.moneyencourage());
  // These prices are display text; the purchase request names the kind of encouragement and no
  // amount.
  setLabel(m_layout, "diamondCost", "20");
  setLabel(m_layout, "moneyCost", "50000");
  // Sets the cool-down text and picks the fight or relive button now, so the panel is right before
  // the first tick a second after entering.
  RefreshBossActivityRemainTime();
  return true;
}

// Shows both counts against the same configured cap. Note the argument order: damageBonus takes
// money first, while this method and its callers pass diamond first.
void WorldBossMainLayer::showEncouragements(uint32_t diamond, uint32_t money) {
  const int cap = configInt(kEncourageCapConfig);
  setLabel(m_layout, "diamondBuffCountText", formatText(text(kEncourageCountText), {diamond, cap}));
  setLabel(m_layout, "moneyBuffCountText", formatText(text(kEncourageCountText), {money, cap}));
  if (auto* bonus = m_layout->findControl<engine::LabelTTF>("hurtAdditionText")) {
    bonus->setString(
        formatText(text(kDamageBonusText), {static_cast<long long>(worldboss::damageBonus(money, diamond))}).c_str());
    bonus->setColor(kBonusColour);
  }
}

// Timers start here and stop in onExit, so they run only while the panel is on stage. The
// EnterWorldBoss reply captures nothing and writes to the cached user info, so it may arrive after
// the panel has gone.
void WorldBossMainLayer::onEnter() {
  engine::Layer::onEnter();
  schedule(schedule_selector(WorldBossMainLayer::RefreshBossActivityRemainTime), 1.0f);
  schedule(schedule_selector(WorldBossMainLayer::UpdateWorldBossData), 10.0f);
  if (MyServerProxy* p = Global::serverProxy())
    p->EnterWorldBoss(0, checkedReply([](const DataContract::ErrorCodes&) {
                        CGamePlay::getInstance()->m_userInfo.mutable_heroinfo()->set_worldboss(1);
                      }),
                      {});
}

void WorldBossMainLayer::onExit() {
  stopTimers();
  engine::Layer::onExit();
}

// Can run twice for one panel: once when the boss dies or the window ends, and again from onExit.
void WorldBossMainLayer::stopTimers() {
  unschedule(schedule_selector(WorldBossMainLayer::RefreshBossActivityRemainTime));
  unschedule(schedule_selector(WorldBossMainLayer::UpdateWorldBossData));
}

// Takes a full state from the server. The copy comes first because the checks below read through
// boss().
void WorldBossMainLayer::takeBossState(const DataContract::WorldBossInfoMsg& reply) {
  cached().CopyFrom(reply);
  // A cool-down that ends in the future shows that the server has counted the fight, so the next
  // automatic one may be sent later. With the clock at 990, a lasttime of 1000 clears the flag and
  // one of 980 leaves it set.
  if (static_cast<int64_t>(boss().mydamage().lasttime()) > serverNow()) m_fighting = false;
  if (boss().hp() != 0) {
    UpdateUI();
    return;
  }
  // Zero hit points end the panel's work; the timers stop before the switch so that no further
  // tick asks for it again.
  stopTimers();
  if (m_screen) m_screen->EnterWorldBossFinishLayer();
}

void WorldBossMainLayer::UpdateWorldBossData(float) {
  MyServerProxy* p = Global::serverProxy();
  if (!p) return;
  engine::NodeHandle<WorldBossMainLayer> handle(this);
  p->GetWorldBossInfo(0,
                      [handle](const DataContract::WorldBossInfoMsg& reply) {
                        // ERR_PLAYED_TODAY is let through because its reply is kept as state: the
                        // error stays in the cache, where OnFightClicked and the automatic fight
                        // look for it.
                        if (reply.error() != DataContract::ERR_OK && reply.error() != DataContract::ERR_PLAYED_TODAY) {
                          showReplyError(reply.error());
                          return;
                        }
                        if (WorldBossMainLayer* self = handle.get()) self->takeBossState(reply);
                      },
                      {});
}

// Redraws what depends on the boss state, but not the clocks. The bar takes a fraction and the
// label a whole number cut off, not rounded: 45.7 percent gives 0.457 and "45%". It also asks for
// fresh user info, so each accepted state refreshes the status bar too.
void WorldBossMainLayer::UpdateUI() {
  fillBossDamageTable(m_layout, "%.1f");
  const double percent = worldboss::damagePercent(boss().hp(), boss().maxhp());
  if (auto* bar = m_layout->findControl<CCProgerssBar>("bossBlood"))
    bar->updatePercent(static_cast<float>(percent / 100));
  setLabel(m_layout, "bossBloodText", std::to_string(static_cast<int>(percent)) + "%");
  refreshHero();
}

// Works both clocks out from the server time on each call instead of counting down by dt, so a
// late or skipped tick causes no drift. It is also the motor of the automatic fights.
void WorldBossMainLayer::RefreshBossActivityRemainTime(float) {
  const int64_t now = serverNow();
  const int64_t r = worldboss::windowSecondsLeft(m_start, now, m_maxDuration);
  if (r < 1) {
    stopTimers();
    if (m_screen) m_screen->EnterWorldBossFinishLayer();
    return;
  }
  setLabel(m_layout, "activeFinishText",
           formatText(text(kWindowText), {static_cast<long long>(r / 3600 % 24), static_cast<long long>(r / 60 % 60),
                                          static_cast<long long>(r % 60)}));
  // Clamped at 0 once the cool-down is over. With lasttime 1300 and the clock at 1175, 125 seconds
  // remain and the text gets 2 and 5.
  const int64_t c = std::max<int64_t>(0, static_cast<int64_t>(boss().mydamage().lasttime()) - now);
  auto* coolDown = m_layout->findControl<engine::LabelTTF>("rebornTimeText");
  if (coolDown)
    coolDown->setString(
        formatText(text(kCoolDownText), {static_cast<long long>(c / 60), static_cast<long long>(c % 60)}).c_str());
  // Fight and relive are never shown together: the first appears without a cool-down, the second
  // during one.
  const bool ready = c < 1;
  if (m_fight) m_fight->setVisible(ready);
  if (m_relive) m_relive->setVisible(!ready);
  if (coolDown) coolDown->setColor(ready ? kReady : kWaiting);
  // From here on the tick serves the automatic mode. m_fighting keeps the next ticks from sending
  // a second fight while the first has not yet shown up as a cool-down in the boss state.
  if (!ready || !m_autoFight) return;
  if (cached().error() == DataContract::ERR_PLAYED_TODAY) {
    hint(text(kPlayedTodayText));
  } else if (boss().state() == kBossOpen) {
    if (cached().error() == DataContract::ERR_WROLDBOSS_DIED)
      hint(errorString(cached().error(), true));
    else if (!m_fighting)
      AutoFightWorldBoss();
  } else {
    hint(text(kNotOpenText));
  }
}

// Does not test the cool-down itself; the refresh hides the fight button while one is running.
void WorldBossMainLayer::OnFightClicked(engine::Object*) {
  if (cached().error() == DataContract::ERR_PLAYED_TODAY) {
    hint(text(kPlayedTodayText));
    return;
  }
  if (boss().state() != kBossOpen) {
    hint(text(kNotOpenText));
    return;
  }
  FightWorldBoss();
}

// Global's slots hold plain pointers, so a slot still pointing at one of these figures is emptied
// before the release could leave it dangling. Slots that have since been given another figure are
// left alone, as is the hero's, which is not held here.
WorldBossMainLayer::~WorldBossMainLayer() {
  Global* g = Global::sharedGlobal();
  for (engine::Node* figure : m_heldFigures) {
    for (int s = 0; g && s < kOwnSlots; ++s)
      if (g->m_pFighters[s] == figure) g->m_pFighters[s] = nullptr;
    figure->release();
  }
}

void WorldBossMainLayer::placeLineUp(const DataContract::UserInfo& user) {
  Global* g = Global::sharedGlobal();
  for (engine::Node* figure : m_heldFigures) figure->release();
  m_heldFigures.clear();
  // Sized to six even if nothing gets placed, so a non-empty m_slots means that a placement has
  // been made.
  m_slots.assign(kOwnSlots, {DataContract::UT_PLAYER, DataContract::CreatureBaseInfo()});
  std::vector<bool> filled(kOwnSlots, false);
  for (int s = 0; s < kOwnSlots; ++s) g->m_pFighters[s] = nullptr;
  // Positions count in steps of two per slot: position 6 is slot 3, and unitList sends slot 3 back
  // as 6.
  const int heroSlot = static_cast<int>(user.heroinfo().position()) / 2;
  if (heroSlot >= 0 && heroSlot < kOwnSlots) {
    if (engine::Node* hero = areaLinks().heroFighter()) {
      if (auto* rgba = dynamic_cast<engine::RGBAProtocol*>(hero)) rgba->setOpacity(255);
      hero->setTag(kFighterTagBase + heroSlot);
      g->m_pFighters[heroSlot] = hero;
      m_slots[static_cast<size_t>(heroSlot)] = {DataContract::UT_PLAYER, user.heroinfo()};
      filled[static_cast<size_t>(heroSlot)] = true;
    }
  }
  for (const auto& pet : user.petinfo()) {
    int slot = pet.position() == static_cast<uint32_t>(-1) ? -1 : static_cast<int>(pet.position()) / 2;
    if (static_cast<int>(pet.position()) == -1) {
      // A pet without a place takes the first empty own slot.
      slot = static_cast<int>(std::find(filled.begin(), filled.end(), false) - filled.begin());
    }
    // With all six slots filled, the search above ends at index 6, which this range check rejects.
    // A pet whose slot is already taken is left out as well, so the hero and earlier pets keep
    // their places.
    if (slot < 0 || slot >= kOwnSlots || filled[static_cast<size_t>(slot)]) continue;
    engine::Node* figure = areaLinks().petFighter(pet);
    if (!figure) continue;
    // Paired with the release in the next placement or in the destructor; without it the figure
    // could be freed while Global still points at it.
    figure->retain();
    m_heldFigures.push_back(figure);
    figure->setTag(kFighterTagBase + slot);
    g->m_pFighters[slot] = figure;
    m_slots[static_cast<size_t>(slot)] = {DataContract::UT_PET, pet};
    filled[static_cast<size_t>(slot)] = true;
  }
}

// Joins two sources by slot: the figure in Global says whether the slot is in use and gives the
// position through its tag, while m_slots supplies the type, id and avatar. Empty slots are
// skipped, so the list may be shorter than six, or empty.
DataContract::FightUnitInfoMsg WorldBossMainLayer::unitList() const {
  DataContract::FightUnitInfoMsg units;
  units.set_error(DataContract::ERR_OK);
  Global* g = Global::sharedGlobal();
  for (int s = 0; s < kOwnSlots && static_cast<size_t>(s) < m_slots.size(); ++s) {
    engine::Node* figure = g->m_pFighters[s];
    if (!figure) continue;
    const auto& [type, creature] = m_slots[static_cast<size_t>(s)];
    DataContract::FightUnitInfo* unit = units.add_info();
    unit->set_type(type);
    unit->set_id(creature.id());
    unit->set_position(static_cast<uint32_t>((figure->getTag() - kFighterTagBase) * 2));
    unit->set_typeid_(creature.avatarid());
    unit->set_maxhp(0);
  }
  return units;
}

void WorldBossMainLayer::FightWorldBoss() { sendFight(false); }

void WorldBossMainLayer::AutoFightWorldBoss() { sendFight(true); }

// Runs in three steps: get the user info, send the unit list, then wait for the pushed record
// through m_FightResult. The panel may vanish between any of them, so each callback asks the
// handle again.
void WorldBossMainLayer::sendFight(bool automatic) {
  engine::NodeHandle<WorldBossMainLayer> handle(this);
  Global::sharedGlobal()->GetCachedUserInfo(0, [handle, automatic](const DataContract::UserInfoMsg& user) {
    WorldBossMainLayer* self = handle.get();
    MyServerProxy* p = Global::serverProxy();
    if (!self || !p || user.error() != DataContract::ERR_OK) return;
    // An earlier placement is reused while slot 0 still has a figure. If that slot is empty, the
    // whole line-up is placed anew.
    if (self->m_slots.empty() || !Global::sharedGlobal()->m_pFighters[0]) self->placeLineUp(user.info());
    const DataContract::FightUnitInfoMsg units = self->unitList();
    // Returning before the blocker goes up matters, as no reply would come to take it down again.
    if (units.info_size() == 0) return;
    // Blocks input until the fight is decided: a refused request removes the blocker in the error
    // branch below, an accepted one through settleRecord.
    BlockingLayerHelper::addTemporaryBlockingLayer();
    if (automatic) self->m_fighting = true;
    p->KillWorldBoss(
        boss().id(), units, 1, 0,
        [handle, automatic](const DataContract::ErrorCodes& code) {
          if (code != DataContract::ERR_OK) {
            removeBlocker();
            // The dialog for buying action points answers a tap on the fight button; an automatic
            // fight reports the same error as a plain hint.
            if (!automatic && code == DataContract::ERR_NOT_ENOUGH_ACTION_POINTS) {
              if (engine::Scene* running = engine::Director::sharedDirector()->getRunningScene())
                addBuyApDialog(running, nullptr, nullptr);
            } else {
              hint(errorString(code, false));
            }
            return;
          }
          Global* global = Global::sharedGlobal();
          global->m_bWorldBossFought = true;
          if (automatic) {
            // Asks for the state now rather than at the next ten-second tick; the new cool-down in
            // that reply is what clears m_fighting.
            if (WorldBossMainLayer* self = handle.get()) self->UpdateWorldBossData();
            armTimeOut();
            if (MyServerProxy* q = Global::serverProxy())
              q->m_FightResult = [handle](const DataContract::BattleMsg& record) {
                if (settleRecord(record) != Settled::kTaken) return;
                CGamePlay* play = CGamePlay::getInstance();
                // Counts the fight locally right away; the next state copied from the server
                // replaces the number.
                auto* mine = play->m_worldBoss.mutable_info()->mutable_mydamage();
                mine->set_count(mine->count() + 1);
                play->m_currentBattle.CopyFrom(record);
                WorldBossMainLayer* self = handle.get();
                if (self) self->ShowSelfBossDamage(record);
                // With the panel gone the record is still counted and stored, but there is no boss
                // row, so the award rule is read from an empty text and the hint depends on
                // whether that is valid.
                const auto* row = self && self->m_screen ? &self->m_screen->bossRow() : nullptr;
                const worldboss::AwardRule rule = worldboss::awardRule(row ? row->RealTimeAwardConfig : "");
                if (rule.valid)
                  hint(formatText(text(kAutoAwardText),
                                  {record.totaldamage(),
                                   static_cast<long long>(worldboss::fightAward(rule, record.totaldamage()))}),
                       1);
              };
            return;
          }
          armTimeOut();
          // Emptied before the loading scene is created, so that scene cannot find the record of
          // an earlier fight.
          CGamePlay::getInstance()->m_currentBattle.Clear();
          engine::Scene* loading = navigator().scene(ScreenId::FightLoading);
          engine::Director::sharedDirector()->replaceScene(loading);
          global->m_nCurDungeonId = 1;
          global->m_nCurStageId = WorldBossLayer::GetBossStageID(boss().bosslevelindex());
          playSoundEffect(kFightSound, false);
          // The panel is not used after the scene change. The result callback holds the loading
          // scene weakly, as that may also be gone when the record arrives.
          engine::NodeHandle<engine::Scene> shown(loading);
          if (MyServerProxy* q = Global::serverProxy())
            q->m_FightResult = [shown](const DataContract::BattleMsg& record) {
              const Settled settled = settleRecord(record);
              // A failed record sends the loading screen back to the hub now
              // rather than after its 30-s guard.
              if (settled == Settled::kFailed) battleService().failFightLoading(shown.get());
              if (settled != Settled::kTaken) return;
              CGamePlay* play = CGamePlay::getInstance();
              // The record is stored before the sequence number rises, so code that notices a new
              // number finds the matching record in place.
              play->m_currentBattle.CopyFrom(record);
              ++play->m_nBattleSeq;
            };
        },
        {});
  });
}

// Shows nothing for a record without rounds or when there is no boss figure. The number becomes a
// sibling of the figure, so the figure's own scale does not affect it.
void WorldBossMainLayer::ShowSelfBossDamage(const DataContract::BattleMsg& record) {
  if (record.rounds_size() == 0 || !m_boss) return;
  engine::LabelBMFont* number =
      engine::LabelBMFont::create(("-" + std::to_string(record.totaldamage())).c_str(),
                                  GameTables::current().configText(kDamageFontConfig).c_str());
  if (!number) return;
  number->setVisible(false);
  const float height = m_boss->getContentSize().height * m_boss->getScale() +
                       static_cast<float>(std::atof(GameTables::current().configText(kDamageHeightConfig).c_str()));
  // One of ten points within 100 of the figure in both axes.
  const int spot = static_cast<int>(lrand48() % 10);
  // Both offsets fall on -90, -70 and so on up to 90. Spot 3 gives x = -100 + 60 + 10 = -30 and,
  // as 21 % 10 is 1, y = -100 + 20 + 10 = -70. Since 7 and 10 share no factor, each spot has its
  // own row and column.
  const engine::Point offset(-100 + 20.0f * static_cast<float>(spot) + 10,
                             -100 + 20.0f * static_cast<float>((spot * 7) % 10) + 10);
  engine::Node* parent = m_boss->getParent();
  number->setPosition(m_boss->getPosition() + offset + engine::Point(0, height));
  parent->addChild(number, kDamageZ);
  number->setScale(0.8f);
  // Hidden for 0.3 s, then a short pop in size and a climb of 160 in two halves, fading in the
  // second. It takes 1.6 s in all, after which the label removes itself, so nobody has to keep
  // track of it.
  number->runAction(engine::Sequence::create({
      engine::DelayTime::create(0.3f),
      engine::Show::create(),
      engine::ScaleTo::create(0.1f, 1.2f),
      engine::ScaleTo::create(0.1f, 1.0f),
      engine::DelayTime::create(0.1f),
      engine::MoveBy::create(0.5f, engine::Point(0, 80)),
      engine::Spawn::create({engine::MoveBy::create(0.5f, engine::Point(0, 80)), engine::FadeOut::create(0.5f)}),
      engine::RemoveSelf::create(),
  }));
}

// The cap is checked against the cached count first, which spares a request that would exceed it.
// The kind is sent as 1 for gold and 0 for diamonds.
void WorldBossMainLayer::encourage(bool gold) {
  const DataContract::WorldBossDamageInfo& mine = boss().mydamage();
  const uint32_t bought = gold ? mine.moneyencourage() : mine.diamondencourage();
  if (!worldboss::canEncourage(bought, configInt(kEncourageCapConfig))) {
    hint(text(gold ? kGoldCapText : kDiamondCapText));
    return;
  }
  MyServerProxy* p = Global::serverProxy();
  if (!p) return;
  engine::NodeHandle<WorldBossMainLayer> handle(this);
  p->AddEncourage(gold ? 1 : 0,
                  [handle](const DataContract::EncourageMsg& reply) {
                    if (reply.error() != DataContract::ERR_OK) {
                      hint(errorString(reply.error(), false));
                      return;
                    }
                    // The counts are taken from the reply rather than raised by one, and are
                    // stored before the handle is asked, so the cache is right even when the panel
                    // has gone.
                    auto* mine = cached().mutable_info()->mutable_mydamage();
                    mine->set_diamondencourage(static_cast<uint32_t>(reply.diamondencourage()));
                    mine->set_moneyencourage(static_cast<uint32_t>(reply.moneyencourage()));
                    hint(text(kEncourageBoughtText));
                    if (WorldBossMainLayer* self = handle.get())
                      self->showEncouragements(mine->diamondencourage(), mine->moneyencourage());
                    refreshHero();
                  },
                  {});
}

void WorldBossMainLayer::OnDiamondBuffClicked(engine::Object*) { encourage(false); }
void WorldBossMainLayer::OnMoneyBuffClicked(engine::Object*) { encourage(true); }

// Sends nothing itself: the next one-second refresh starts a fight once the cool-down is over.
void WorldBossMainLayer::OnAutoFight(engine::Object*) {
  m_autoFight = true;
  if (m_auto) m_auto->setVisible(false);
  if (m_cancelAuto) m_cancelAuto->setVisible(true);
}

// Stops further automatic fights; one already sent still runs to its record.
void WorldBossMainLayer::OnCancelAutoFight(engine::Object*) {
  m_autoFight = false;
  if (m_auto) m_auto->setVisible(true);
  if (m_cancelAuto) m_cancelAuto->setVisible(false);
}

void WorldBossMainLayer::OnReliveClicked(engine::Object*) {
  const int64_t now = serverNow();
  // Zero means no purchase from this panel yet. With an interval of 5 and a purchase at 100, a tap
  // at 104 is refused and one at 105 goes through.
  if (m_lastPurchase != 0 && now - m_lastPurchase < configInt(kPurchaseIntervalConfig)) {
    hint(text(kPurchaseTooSoonText));
    return;
  }
  MyServerProxy* p = Global::serverProxy();
  if (!p) return;
  // Set when the request is sent, not when it succeeds, so quick repeated taps are held back while
  // the reply is pending; a refused purchase starts the interval too.
  m_lastPurchase = now;
  engine::NodeHandle<WorldBossMainLayer> handle(this);
  p->BuyWorldBossFightCD(0,
                         [handle](const DataContract::WorldBossInfoMsg& reply) {
                           if (reply.error() != DataContract::ERR_OK) {
                             hint(errorString(reply.error(), false));
                             return;
                           }
                           cached().CopyFrom(reply);
                           hint(text(kCoolDownBoughtText));
                           WorldBossMainLayer* self = handle.get();
                           if (!self) return;
                           // Shows the ended cool-down and swaps the buttons at once instead of
                           // waiting for the next tick. In automatic mode the next fight is sent
                           // straight away as well.
                           setLabel(self->m_layout, "rebornTimeText", formatText(text(kCoolDownText), {0, 0}));
                           if (self->m_fight) self->m_fight->setVisible(true);
                           if (self->m_relive) self->m_relive->setVisible(false);
                           if (self->m_autoFight) self->AutoFightWorldBoss();
                         },
                         {});
}
