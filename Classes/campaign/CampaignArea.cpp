/*
 * Installs the campaign services, then gives the navigator four screens, each as a factory paired
 * with a recogniser built from the screen's type. It also fills the shared areaLinks() table with
 * callbacks, so that callers can use the trial, map and tower screens without naming their
 * classes.
 */
#include "CampaignArea.h"

#include "CampaignServices.h"
#include "AreaLinks.h"
#include "CampaignScreens.h"
#include "Navigator.h"
#include "WorldMapScene.h"
#include "node/Scene.h"
#include "director/Director.h"
#include "StageLayer.h"

#include <utility>

void registerCampaignArea(Navigator& nav) {
  installCampaignServices();
  nav.add(
      ScreenId::WorldMap, [](const ScreenArgs&) { return WorldMapScene::create(); }, recognise<WorldMapScene>());
  nav.add(
      ScreenId::QibaoTower, [](const ScreenArgs&) { return QibaoTowerLayer::scene(); }, recognise<QibaoTowerLayer>());
  nav.add(
      ScreenId::WorldBoss, [](const ScreenArgs&) { return WorldBossLayer::scene(); }, recognise<WorldBossLayer>());
  areaLinks().isTrialScreen = recognise<TrialLayer>();
  // Reads the flag and clears it in one step, so a second call gives false until the flag is set
  // again.
  areaLinks().takeTrialReopen = [] { return std::exchange(TrialLayer::reOpen, false); };
  areaLinks().setMapPrevScene = [](int scene) { WorldMapScene::m_PrevScene = scene; };
  areaLinks().setMapDifficulty = [](int difficulty) { dezi::lastDifficulty = difficulty; };
  areaLinks().setTrialReopen = [](bool reopen) { TrialLayer::reOpen = reopen; };
  areaLinks().refreshTower = [](engine::Node* running) {
    if (auto* tower = running ? dynamic_cast<QibaoTowerLayer*>(running->getChildByTag(QibaoTowerLayer::kTag)) : nullptr)
      tower->refresh();
  };
  nav.add(
      ScreenId::Trial, [](const ScreenArgs&) { return TrialLayer::create(); }, recognise<TrialLayer>());
  // Action points bought or drunk: the running world map's stage list shows
  // what the player can enter now.
  areaLinks().refreshStageList = [] {
    // Looked up at each call, not captured: the scene may have changed since registration, and one
    // without a stage list is left alone.
    engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
    if (auto* list =
            running ? dynamic_cast<StageLayer*>(running->getChildByTag(WorldMapScene::kStageListTag)) : nullptr)
      list->refreshTable();
  };
}
