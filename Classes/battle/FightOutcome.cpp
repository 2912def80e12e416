// The battle layer's end of a fight: the branch by the record's Result and
// Type, the won wave's chest and next button, the victory display and its
// touches, the hand-over to the result screen, the defeat displays, the
// arena's routing and the world boss's exits, and the commands that go on
// from there (next wave, fight again, lineup). The rules these displays
// follow (branch table, star placements, waits, flying treasure, routing)
// are FightEnd's; this file puts them on the layer.
//
// Skeletal animations that the package lacks are left out of their
// sequences (their steps take no time); the sequences still run to their
// end, so a missing picture never stops the way out of the battle.
#include "FightLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "AchievementService.h"
#include "ActionTimeline.h"
#include "AreaLinks.h"
#include "BattleScreens.h"
#include "BlockingLayer.h"
#include "CGamePlay.h"
#include "ConfigTexts.h"
#include "DictionaryText.h"
#include "FightEnd.h"
#include "FightMission.h"
#include "FightHud.h"
#include "FightLoadingLayer.h"
#include "FightResultLayer.h"
#include "FightUILayer.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "Navigator.h"
#include "RecordHelpers.h"
#include "ScreenCalls.h"
#include "SpineAnimation.h"
#include "TextFormat.h"
#include "actions/ActionComposite.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/Random.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "scheduler/Scheduler.h"
#include "touch/TouchDispatcher.h"

namespace {

using battle::seqOf;
using battle::spawnOf;

// kChestTag and kWinTag are how winDisplayTouched finds the running chest and victory animation
// again to remove them, so the nodes must be added under these tags.
constexpr int kChestTag = 2000;
constexpr int kBossDamageText = 22028;  // the damage dealt and the gold it earned
constexpr int kWinTag = 2001;
// The outcome animations lie at this height. The arena's exit menu is added at 2104, above them.
constexpr int kOutcomeZ = 2102;
constexpr int kStarZ = 2103;
constexpr int kWaveEndWaitConfig = 1032;

// Gives null when there is no HUD or when it is of another kind, which is why the callers test the
// result before they use it.
FightUILayer* battleHudOf(FightHudProtocol* hud) { return dynamic_cast<FightUILayer*>(hud); }

engine::Point windowCentre() {
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  return engine::Point(win.width / 2, win.height / 2);
}

// A hidden outcome animation centred on the window, or null when the
// package lacks it.
SpineAnimation* outcomeAnimation(engine::Node* parent, const char* skeleton, int z, int tag = -1,
                                 const char* atlas = "actor/win.atlas") {
  SpineAnimation* animation = SpineAnimation::create(skeleton, atlas, "");
  if (!animation) return nullptr;
  animation->setAnchorPoint(engine::Point(0.5f, 0.5f));
  animation->setPosition(windowCentre());
  // Stays hidden until an action or the caller shows it, so an animation queued late in a sequence
  // is not seen before its turn.
  animation->setVisible(false);
  parent->addChild(animation, z, tag);
  return animation;
}

// Shows the animation and plays `name` once, without the reset to
// "default", for `duration` seconds (its own length when negative).
engine::FiniteTimeAction* playOnce(SpineAnimation* animation, const char* name, float duration = -1) {
  // A missing animation gives a null step, which the sequence or spawn being built leaves out.
  if (!animation) return nullptr;
  const float length = duration >= 0 ? duration : animation->getAnimationLength(name);
  // The callback runs after this function has returned, so it holds its own copy of the name and
  // not the caller's pointer.
  const std::string copy = name;
  // The outer sequence runs on the layer. TargetedAction directs Show at the animation instead.
  // PlayAnimation only starts the clip, so the delay is what holds back the next step:
  // playOnce(win, "1", 1.5f) holds it 1.5 seconds, whatever the clip's own length.
  return engine::TargetedAction::create(
      animation, engine::Sequence::create({engine::Show::create(), engine::CallFunc::create([animation, copy] {
                                             animation->PlayAnimation(copy.c_str(), false);
                                           }),
                                           engine::DelayTime::create(length)}));
}

engine::FiniteTimeAction* hideAndRemove(engine::Node* node) {
  if (!node) return nullptr;
  return engine::TargetedAction::create(
      node, engine::Sequence::create({engine::Hide::create(), engine::RemoveSelf::create()}));
}

engine::FiniteTimeAction* call(std::function<void()> fn) { return engine::CallFunc::create(std::move(fn)); }

constexpr int kWinTouchesTag = 2005;

// Tells the battle layer of every touch while it is in the scene and takes
// none, so the touch still reaches the layer's own handler.
class WinDisplayTouches : public engine::Layer {
public:
  static WinDisplayTouches* create(FightLayer* layer) {
    WinDisplayTouches* made = engine::createAutoreleased<WinDisplayTouches>();
    // Held through a handle, and ccTouchBegan asks it for the layer at the time of the touch, so a
    // layer that is gone is passed over.
    if (made) made->m_layer = engine::NodeHandle<FightLayer>(layer);
    return made;
  }
  void onEnter() override {
    engine::Layer::onEnter();
    // Registration is tied to being in the scene: onExit takes the delegate out again. The last
    // argument, false, means touches are not swallowed.
    engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, -2, false);
  }
  void onExit() override {
    engine::Director::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    engine::Layer::onExit();
  }
  bool ccTouchBegan(engine::Touch*, engine::Event*) override {
    if (FightLayer* layer = m_layer.get()) layer->winDisplayTouched();
    // Refusing the touch means its later moves and its end are not delivered here. One touch
    // therefore counts once, at its beginning.
    return false;
  }

private:
  engine::NodeHandle<FightLayer> m_layer;
};

}  // namespace

// ---- The branch -------------------------------------------------------------

void FightLayer::battleEnd() {
  const DataContract::BattleMsg& rec = record();
  FightUILayer* ui = battleHudOf(hud);
  engine::Scheduler* scheduler = getScheduler();
  auto hideSpeed = [ui] {
    if (ui && ui->speedItem) ui->speedItem->setVisible(false);
  };
  const fightend::Branch branch = fightend::endBranch(rec.result(), rec.type());
  // Reported before the switch because some branches return early, and the report must not depend
  // on which way they leave.
  fightmission::reportEnd(branch, rec.type());
  switch (branch) {
    case fightend::Branch::kNextWave:
      display("end next wave");
      // Stays set through the chest and the wait for the next button, until onMenuNext clears it.
      if (ui) ui->halted = true;
      // The layer's actions run on scheduler time, so a speeded-up fight would otherwise shorten
      // the waits that fightEnd is about to queue.
      scheduler->setTimeScale(1.0f);
      fightEnd();
      break;
    case fightend::Branch::kArenaVictory:
      display("end arena victory");
      arenaVictory();
      break;
    case fightend::Branch::kReplayEnd:
      display("end replay");
      pvpFailed();
      break;
    case fightend::Branch::kStageWin: {
      display("end stage won");
      scheduler->setTimeScale(1.0f);
      hideSpeed();
      if (const auto* stage = findRow(GameTables::current().stages, Global::sharedGlobal()->m_nCurStageId)) {
        CGamePlay* play = CGamePlay::getInstance();
        const int points = play->getuseInfoAttribute(DataContract::ActionPoints);
        // The stage's cost comes off the points held by CGamePlay: 30 points and a cost of 6 leave
        // 24. A negative balance counts as 0 before the subtraction. Without a row for the current
        // stage nothing is deducted.
        play->setuseInfoAttribute(DataContract::ActionPoints, std::max(points, 0) - stage->ActionPoints);
      }
      // The first guide's fight goes on through its own hook.
      if (areaLinks().guide()->getCurGuideType() == 1) return;
      // When startInterlude returns true, the interlude has taken over and onFightEnded comes
      // through the continuation, so this branch must return or the victory display would be
      // started twice. On a later run of the stage the interlude is not even asked for.
      if (firstRunOfStage() &&
          areaLinks().startInterlude(kInterludeAtVictory, this, continuation(&FightLayer::onFightEnded),
                                     Global::sharedGlobal()->m_nCurStageId, true, kFightInterludeAlign))
        return;
      onFightEnded();
      break;
    }
    case fightend::Branch::kBossWin:
      display("end boss won");
      worldbossWin();
      break;
    case fightend::Branch::kFailNormal:
      display("end lost");
      scheduler->setTimeScale(1.0f);
      hideSpeed();
      fightFailNormal();
      break;
    case fightend::Branch::kFailTower:
      display("end tower lost");
      scheduler->setTimeScale(1.0f);
      hideSpeed();
      qibaoTowerFailed();
      break;
    case fightend::Branch::kFailPvP:
      display("end arena lost");
      scheduler->setTimeScale(1.0f);
      pvpFailed();
      break;
    case fightend::Branch::kFailBoss:
      display("end boss lost");
      scheduler->setTimeScale(1.0f);
      worldbossFail();
      break;
  }
}

// ---- A won wave ---------------------------------------------------------------

namespace {

// The chest at position 3 with the flying treasure: null without treasure.
engine::FiniteTimeAction* chestAndTreasure(FightLayer* layer, FightHudProtocol* hud, int tag) {
  // Reads the battle kept by CGamePlay. Both fightEnd and createWinEffect use this, and an empty
  // treasure list gives them a null step that drops out of their sequences.
  const DataContract::StageCompleteInfo& stage = CGamePlay::getInstance()->m_currentBattle.stageinfo();
  if (stage.treasure_size() == 0) return nullptr;
  std::vector<engine::FiniteTimeAction*> parts;
  const engine::Point at = layer->calculateFightPosition(3);
  SpineAnimation* chest = SpineAnimation::create("baoxiang.json", "actor/baoxiang.atlas", "");
  // Stays 0 when the chest animation is missing. The treasure then flies at once, from the fight
  // position itself.
  float length = 0;
  engine::Point start = at;
  if (chest) {
    chest->setAnchorPoint(engine::Point(0.5f, 0.5f));
    chest->setPosition(at);
    chest->setFlipx(1);
    chest->setVisible(false);
    layer->addChild(chest, kOutcomeZ, tag);
    length = chest->getAnimationLength("animation");
    // The bone's position is relative to the chest, so adding it to the chest's place gives the
    // layer point where the treasure appears. With the chest at (300, 200) and the bone at (0,
    // 40), the start is (300, 240), and (300, 320) after the lift of 80 below.
    const engine::Point bone = Character::getBonePosition(chest, "bone1", true);
    start = engine::Point(at.x + bone.x, at.y + bone.y);
    parts.push_back(seqOf({playOnce(chest, "animation"), hideAndRemove(chest)}));
  }
  start.y += 80;
  parts.push_back(call([layer] { layer->callBackePlaySound("audio/fightbox.ogg"); }));
  for (const DataContract::KeyCountPair& entry : fightend::flyingTreasure(stage)) {
    engine::Node* icon = hud ? hud->nextDropIcon() : nullptr;
    // The icon's parent is needed to convert the coordinates. An entry without a placed icon adds
    // no flight and no updateDropInfo call.
    if (!icon || !icon->getParent()) continue;
    engine::Node* parent = icon->getParent();
    // The start is a layer point and the target comes from the HUD. Both are brought into the
    // icon's parent space, because that is the space in which setPosition and the curve work.
    const engine::Point from = parent->convertToNodeSpace(layer->convertToWorldSpace(start));
    const engine::Point to = parent->convertToNodeSpace(hud->getDropTargetPos(entry.objectid()));
    const float dx = std::fabs(to.x - from.x);
    const float dy = std::fabs(to.y - from.y);
    const float t = fightend::treasureFlightTime(std::sqrt(dx * dx + dy * dy));
    icon->setPosition(from);
    engine::BezierConfig path;
    path.endPosition = to;
    // dx and dy are absolute distances, so the bend does not follow the direction of flight. From
    // (500, 300) to (100, 500), dx is 400 and dy is 200, which puts the control points at (296,
    // 300) and (184, 336).
    path.controlPoint_1 = engine::Point(from.x - 0.51f * dx, from.y);
    path.controlPoint_2 = engine::Point(to.x + 0.21f * dx, to.y - 0.82f * dy);
    // Built per entry and captured by value below, since the update runs long after this loop has
    // ended.
    DataContract::OperationResult drop;
    drop.set_optype(DataContract::DROP);
    drop.set_value(entry.objectid());
    drop.set_exvalue(static_cast<int32_t>(entry.count()));
    // The icon waits for 0.6 of the chest clip, 1.2 seconds for a clip of 2, so that it leaves
    // while the chest is still playing. It turns once per second of flight, as -360 * t degrees
    // are spread over t seconds. The drop is booked last, after the icon has arrived and been
    // hidden.
    parts.push_back(engine::TargetedAction::create(
        icon, engine::Sequence::create(
                  {engine::DelayTime::create(0.6f * length), engine::Show::create(),
                   engine::Spawn::create({engine::EaseOut::create(engine::BezierTo::create(t, path), 0.4f),
                                          engine::RotateBy::create(t, -360.0f * t)}),
                   call([hud] { hud->playDropSound(); }), engine::Hide::create(),
                   call([hud, drop] { hud->updateDropInfo(drop); })})));
  }
  // The parts run side by side. The step lasts as long as the longest of them, so what follows
  // waits for the last icon to land.
  return spawnOf(parts);
}

}  // namespace

// Queues the end of a wave in order: chest and treasure, then the record's closing effects
// together, then the configured pause, then the way on to the next wave.
void FightLayer::fightEnd() {
  std::vector<engine::FiniteTimeAction*> steps;
  steps.push_back(chestAndTreasure(this, hud, kChestTag));
  std::vector<engine::FiniteTimeAction*> closing;
  appendOperationEffects(record().opafterend(), closing, __func__, __LINE__);
  steps.push_back(spawnOf(closing));
  steps.push_back(engine::DelayTime::create(configFloat(kWaveEndWaitConfig)));
  // Taken now and compared when the last step runs. If another battle has begun in between, the
  // numbers differ and the late step neither starts a wave nor shows a button.
  const int counter = battleCounter();
  steps.push_back(call([this, counter] {
    if (counter != battleCounter()) return;
    const auto* stage = findRow(GameTables::current().stages, Global::sharedGlobal()->m_nCurStageId);
    // An automatic stage goes on as if the button had been pressed. A stage whose row is not found
    // counts as not automatic and gets the button.
    if (stage && stage->isAuto) {
      callBackNext();
    } else if (FightUILayer* ui = battleHudOf(hud)) {
      ui->showNextButton();
      display("next button");
    }
  }));
  runAction(seqOf(steps));
}

// ---- The victory display --------------------------------------------------------

void FightLayer::onFightEnded() {
  if (engine::FiniteTimeAction* win = createWinEffect(static_cast<int>(record().stageinfo().star()))) runAction(win);
}

// Runs as the first step of the victory sequence, so touches before it have no effect. From here
// the first touch skips to the final picture and a second one opens the result. The tag check
// keeps a repeated start from adding a second listener, which would count one touch twice.
void FightLayer::startShowWinSpine() {
  winSkipPending = true;
  winDisplayActive = true;
  if (!getChildByTag(kWinTouchesTag))
    if (WinDisplayTouches* touches = WinDisplayTouches::create(this)) addChild(touches, 0, kWinTouchesTag);
}

// Comes after the last star. Touches are ignored from then on, and the closing wait of the
// sequence leads to the result by itself.
void FightLayer::showWinSpineEnd() { winDisplayActive = false; }

engine::FiniteTimeAction* FightLayer::createWinEffect(int stars) {
  // Keeps the count within 0 to 3 before it selects the placements and the closing wait: a record
  // with 5 stars is shown as 3.
  stars = std::clamp(stars, 0, 3);
  std::vector<engine::FiniteTimeAction*> steps;
  steps.push_back(call([this] { startShowWinSpine(); }));
  steps.push_back(chestAndTreasure(this, hud, kChestTag));
  steps.push_back(call([this] { callBackePlayBGSound(this, 0); }));
  SpineAnimation* win = outcomeAnimation(this, "win.json", kOutcomeZ, kWinTag);
  // The victory clip is cut to 1.5 seconds and the stars take 0.4 seconds one after another. With
  // three placements the last star is done 2.7 seconds after the clip began.
  steps.push_back(spawnOf({playOnce(win, "1", 1.5f), call([this] { callBackePlaySound("audio/fight_win.ogg"); })}));
  const std::vector<fightend::StarPlacement> placements = fightend::winStarPlacements(stars);
  for (size_t i = 0; i < placements.size(); ++i) {
    SpineAnimation* star = nullptr;
    if (win) {
      star = SpineAnimation::create("star.json", "actor/win.atlas", "");
      if (star) {
        star->setAnchorPoint(engine::Point(0.5f, 0.5f));
        star->setPosition(placements[i].position);
        star->setScale(placements[i].scale);
        star->setRotation(placements[i].rotation);
        star->setVisible(false);
        // The stars are children of the victory animation, so their placements are relative to it
        // and removing it takes them along.
        win->addChild(star, kStarZ);
      }
    }
    const std::string sound = "audio/fight_star" + std::to_string(i + 1) + ".ogg";
    const int n = static_cast<int>(i) + 1;
    // Without a star picture a plain delay takes its place, so the sounds keep their 0.4 second
    // spacing and don't all start at once.
    steps.push_back(spawnOf({star ? playOnce(star, "1", 0.4f) : engine::DelayTime::create(0.4f), call([this, sound, n] {
                               callBackePlaySound(sound);
                               display("star " + std::to_string(n));
                             })}));
  }
  steps.push_back(call([this] { showWinSpineEnd(); }));
  steps.push_back(engine::DelayTime::create(fightend::winEndWait(stars)));
  // A touch may have removed the victory animation by its tag while the sequence ran on. The
  // handle tells the last step whether there is still a node to take away.
  engine::NodeHandle<engine::Node> winHandle(win);
  steps.push_back(call([this, winHandle] {
    if (engine::Node* node = winHandle.alive()) node->removeFromParentAndCleanup(true);
    callBackePlayBGSound(this, 1);
    showTaskResult();
  }));
  display("win display");
  return seqOf(steps);
}

void FightLayer::winDisplayTouched() {
  // The two flags give three cases: display not active, touch ignored; skip still pending, jump to
  // the final picture; skip used, go to the result.
  if (!winDisplayActive) return;
  if (!winSkipPending) {
    showTaskResult();
    return;
  }
  // Cleared before the picture is made, so even when win.json is missing the next touch moves on.
  // The sequence itself is not stopped and still reaches showTaskResult, where resultShown admits
  // whichever comes first.
  winSkipPending = false;
  removeChildByTag(kChestTag, true);
  // Has to come before the new picture is added, because that picture takes the same tag.
  removeChildByTag(kWinTag, true);
  display("win final picture");
  SpineAnimation* picture = outcomeAnimation(this, "win.json", kOutcomeZ, kWinTag);
  if (!picture) return;
  picture->setVisible(true);
  picture->PlayAnimation("2", false);
  for (const fightend::StarPlacement& at : fightend::winStarPlacements(static_cast<int>(record().stageinfo().star()))) {
    SpineAnimation* star = SpineAnimation::create("star.json", "actor/win.atlas", "");
    if (!star) continue;
    star->setAnchorPoint(engine::Point(0.5f, 0.5f));
    star->setPosition(at.position);
    star->setScale(at.scale);
    star->setRotation(at.rotation);
    // Clip "2" is used here for both the picture and its stars, where the running display uses
    // clip "1". These stars are not hidden first, as no queued Show follows to reveal them.
    star->PlayAnimation("2", false);
    picture->addChild(star, kStarZ);
  }
}

void FightLayer::showTaskResult() {
  // The victory sequence and a touch may both end here; the result screen
  // opens once.
  if (resultShown) return;
  // Set before anything is opened, so a touch during the award or interlude cannot start a second
  // way out. callBackReplaceRank uses the same flag.
  resultShown = true;
  // Runs before findStageInfo, so the play count tested below is read after the refresh.
  if (record().result() == DataContract::BR_STAGE_WIN) refreshDungeonInfoOnStageComplete();
  const DataContract::StageInfo* stage = findStageInfo();
  // A count of exactly 1 after a win selects the path through the main task award and the
  // interlude. A second win has a count of 2 and goes straight to the result screen.
  if (stage && stage->totalplayed() == 1 && record().result() == DataContract::BR_STAGE_WIN) {
    if (areaLinks().startMainTaskAward(this, continuation(&FightLayer::afterMainTaskAward))) return;
    afterMainTaskAward();
    return;
  }
  showFightResult();
}

void FightLayer::afterMainTaskAward() {
  // As with the award, true means that showFightResult will come through the continuation. Falling
  // through as well would open the result twice.
  if (areaLinks().startInterlude(kInterludeAfterClear, this, continuation(&FightLayer::showFightResult),
                                 Global::sharedGlobal()->m_nCurStageId, true, kFightInterludeAlign))
    return;
  showFightResult();
}

void FightLayer::showFightResult() {
  FightUILayer* ui = battleHudOf(hud);
  // Must come before the result scene is made, so that the gold is already in the current battle
  // by then. Without the battle HUD the amount is 0.
  fightend::applyMinionGold(CGamePlay::getInstance()->m_currentBattle, ui ? ui->minionGold : 0);
  display("result screen");
  engine::Director::sharedDirector()->replaceScene(FightResultLayer::scene());
}

// ---- Defeats ------------------------------------------------------------------

void FightLayer::fightFailNormal() {
  SpineAnimation* before = outcomeAnimation(this, "lose-before.json", 2103);
  SpineAnimation* after1 = outcomeAnimation(this, "lose-after01.json", kOutcomeZ);
  SpineAnimation* after2 = outcomeAnimation(this, "lose-after02.json", kOutcomeZ);
  FightUILayer* ui = battleHudOf(hud);
  std::vector<engine::FiniteTimeAction*> afterSteps{playOnce(after1, "animation")};
  if (after1) afterSteps.push_back(engine::DelayTime::create(after1->getAnimationLength("animation")));
  // The second picture loops and has no delay after it, so the sequence ends as soon as it starts
  // and the picture stays behind the menu.
  if (after2)
    afterSteps.push_back(engine::TargetedAction::create(
        after2, engine::Sequence::create({engine::Show::create(), engine::CallFunc::create([after2] {
                                            after2->PlayAnimation("animation", true);
                                          })})));
  // Nothing here leaves the scene: the fail menu is shown in the first step, and the sequence just
  // plays the defeat and switches the background sound back at its end.
  runAction(seqOf({call([this, ui] {
                     setHPShow(false);
                     if (ui) ui->showFailMenu();
                     callBackePlayBGSound(this, 0);
                   }),
                   spawnOf({playOnce(before, "animation"), seqOf(afterSteps),
                            call([this] { callBackePlaySound("audio/fight_lose.ogg"); })}),
                   call([this] { callBackePlayBGSound(this, 1); })}));
  display("fail menu");
}

void FightLayer::qibaoTowerFailed() { fightFailNormal(); }

// Also serves the end of a replay. The scene is left either when the clip ends or earlier, through
// the full-screen menu. Both ways meet in callBackReplaceRank.
void FightLayer::pvpFailed() {
  SpineAnimation* lose = outcomeAnimation(this, "lose02.json", kOutcomeZ);
  runAction(seqOf({spawnOf({playOnce(lose, "animation"), call([this] { callBackePlaySound("audio/pvplose.ogg"); })}),
                   call([this] { callBackReplaceRank(); })}));
  achievementService().playEffect();
  createFullScreenExitMenuForPvpBattle();
}

void FightLayer::arenaVictory() {
  SpineAnimation* win = outcomeAnimation(this, "win04.json", kOutcomeZ);
  runAction(seqOf({spawnOf({playOnce(win, "animation"), call([this] { callBackePlaySound("audio/pvpwin.ogg"); })}),
                   hideAndRemove(win), call([this] { callBackReplaceRank(); })}));
  achievementService().playEffect();
  createFullScreenExitMenuForPvpBattle();
}

void FightLayer::createFullScreenExitMenuForPvpBattle() {
  engine::MenuItem* item = engine::MenuItem::create();
  // The item is as large as the window and both it and its menu sit at the origin, so a touch
  // anywhere on the screen activates it.
  item->setContentSize(engine::Director::sharedDirector()->getWinSize());
  item->setAnchorPoint(engine::Point(0, 0));
  item->setPosition(engine::Point(0, 0));
  engine::NodeHandle<FightLayer> self(this);
  item->setCallback([self](engine::Object*) {
    if (FightLayer* layer = self.get()) {
      // Ends the display sequence that is still running, whose last step would otherwise make the
      // same call again.
      layer->stopAllActions();
      layer->callBackReplaceRank();
    }
  });
  engine::Menu* menu = engine::Menu::createWithItem(item);
  menu->setPosition(engine::Point(0, 0));
  menu->setHandlerPriority(-129);
  addChild(menu, 2104);
}

void FightLayer::callBackReplaceRank() {
  // The end of the sequence and the exit menu both lead here, and the first to arrive replaces the
  // scene.
  if (resultShown) return;
  resultShown = true;
  const fightend::ArenaRoute route = fightend::routeArenaResult(record());
  engine::Director* director = engine::Director::sharedDirector();
  if (route.kind == fightend::ArenaRoute::kArena) {
    display("arena");
    if (engine::Scene* arena = navigator().scene(ScreenId::FightRank, {1})) director->replaceScene(arena);
    return;
  }
  display("arena result");
  // The screen receives these values by position, so their order must stay as it is.
  navigator().replaceScene(ScreenId::PvPResult, {route.won, route.robbed, route.oldRanking, route.newRanking});
}

void FightLayer::worldbossWin() {
  SpineAnimation* win = outcomeAnimation(this, "win.json", kOutcomeZ);
  // No exit menu is added here, so the player waits for the clip to end. If the animation is
  // missing, the sequence goes on to the boss screen without that wait.
  runAction(seqOf({spawnOf({playOnce(win, "animation"), call([this] { callBackePlaySound("audio/pvpwin.ogg"); })}),
                   hideAndRemove(win), call([] { Global::sharedGlobal()->enterWorldBossLayer(true); })}));
  achievementService().playEffect();
}

// Builds the defeat effect and leaves it to the caller to run. Without the picture the sound alone
// is returned, so the result is still a usable action.
engine::FiniteTimeAction* FightLayer::createFightFailEffect() {
  SpineAnimation* lose = outcomeAnimation(this, "lose.json", kOutcomeZ);
  if (!lose) return call([this] { callBackePlaySound("audio/fight_lose.ogg"); });
  return spawnOf({seqOf({playOnce(lose, "animation"), hideAndRemove(lose)}),
                  call([this] { callBackePlaySound("audio/fight_lose.ogg"); })});
}

void FightLayer::worldbossFail() {
  SpineAnimation* lose = outcomeAnimation(this, "lose.json", kOutcomeZ);
  runAction(seqOf({spawnOf({playOnce(lose, "animation"), call([this] { callBackePlaySound("audio/pvplose.ogg"); })}),
                   call([] { Global::sharedGlobal()->enterWorldBossLayer(true); })}));
  achievementService().playEffect();
  Global* global = Global::sharedGlobal();
  const int boss = GetTodayWorldBossId();
  // The row of today's boss supplies the award rule for the damage in the record. A negative award
  // shows no hint, while 0 does. The search stops at the first matching row.
  for (const tables::WorldBossTableRecord& row : global->m_vecWorldBoss) {
    if (row.Id != boss) continue;
    const uint32_t damage = record().totaldamage();
    const int award = fightend::worldBossRealTimeAward(row.RealTimeAwardConfig, damage);
    if (award >= 0)
      HintBox::show(formatText(dictionaryText(kBossDamageText), {static_cast<int>(damage), award}), 1, false, false);
    break;
  }
}

// ---- Going on ------------------------------------------------------------------

void FightLayer::onMenuNext(engine::Object*) {
  FightUILayer* ui = battleHudOf(hud);
  if (ui) {
    ui->skipRequested = false;
    ui->halted = false;
    ui->updateRound(1);
    ui->hideNextButton();
  }
  setHPShow(false);
  // These wave flags are reset before the next record is requested, so nothing left from the
  // finished wave is taken for the new one.
  teamChanged = false;
  waveImagesLoaded = false;
  waitingForWaveImages = false;
  Global* global = Global::sharedGlobal();
  // Stays -1 unless a fighter other than the hero's own model is a player or stuntman unit. If
  // several match, the last slot wins: matches in slots 1 and 4 save the position of the one in
  // slot 4.
  global->m_nSavedFightPos = -1;
  Character* own[6] = {};
  for (int s = 0; s < 6; ++s) {
    own[s] = dynamic_cast<Character*>(global->m_pFighters[s]);
    if (own[s] && own[s] != CGamePlay::getInstance()->getHeroModel() &&
        (own[s]->unitType == DataContract::UT_PLAYER || own[s]->unitType == DataContract::UT_STUNTMAN))
      global->m_nSavedFightPos = own[s]->position;
  }
  // The formation goes out before the next wave is requested below. Empty slots are passed as
  // null.
  CGamePlay::getInstance()->sendNewFormation(own);
  // A boss fight continues by its own call and leaves waveIndex as it is. In other fights the
  // index is raised before nextBattle asks for the record.
  if (record().type() == DataContract::BT_BOSS) {
    continueFightBoss();
  } else {
    ++waveIndex;
    nextBattle();
  }
  // The remainder adds tenths of a second: 0 gives a wait of 1.0 second and 7 gives 1.7.
  const float ready = 1.0f + static_cast<float>(engine::random48() % 10) / 10.0f;
  runAction(engine::Sequence::create({engine::DelayTime::create(ready), call([this] { checkFightReady(0); })}));
  for (Character* figure : own) {
    if (!figure) continue;
    if (SpineAnimation* animation = figure->GetSpineAnimation()) animation->PlayAnimation("run", true);
  }
  display("next wave");
}

void FightLayer::callBackNext() { onMenuNext(nullptr); }

void FightLayer::nextBattle() {
  // For these two activity types the images needed are worked out from the pushed record and
  // handed over with it. Other fights pass an empty list.
  const bool activity = areaLinks().activityType() == 9 || areaLinks().activityType() == 10;
  engine::NodeHandle<FightLayer> self(this);
  fightend::requestNextWave(ownUnitsOnField(), [self, activity](const DataContract::BattleMsg& pushed) {
    // A record after the battle scene was left touches nothing; the layer
    // checks its scene and the settled flag itself.
    FightLayer* layer = self.alive();
    if (!layer) return;
    layer->acceptNextWaveRecord(pushed, activity,
                                activity ? GetFightRequestImages(pushed) : std::vector<std::string>());
  });
}

void FightLayer::onMenuFightAgain(engine::Object*) {
  display("fight again");
  fightend::requestFightAgain(ownUnitsOnField());
}

void FightLayer::onMenuPetTeam(engine::Object* sender) {
  // Gives null when the sender is not a node, and the lineup screen is then opened with no node to
  // return to.
  engine::Node* returnTo = dynamic_cast<engine::Node*>(sender);
  const ScreenArgs args = ScreenArgs{0, 0}.withUser(CGamePlay::getInstance()->m_userInfo).withReturnTo(returnTo);
  navigator().replaceScene(ScreenId::PetLineup, args);
}
