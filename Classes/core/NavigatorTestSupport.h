// Test support: a fresh navigator on which every screen opens a plain
// stand-in that remembers the screen it stands for and its arguments, so a
// test of one library opens any screen without linking the area that owns
// it. A scene screen opens a StandInScene holding its StandInLayer at the
// tag the core looks for (1, the hub's 2); a layer screen opens a bare
// StandInLayer for the caller to place; a screen that shows itself over the
// running scene adds its stand-in there; the arena result and the fight's
// preparation before the battle record open nothing, as their real
// factories do. The trace is the navigator's own; `opened` lists what was
// opened, oldest first. A test replaces one screen's factory with
// `nav.add`.
//
// Header-only; tests only; game thread. StandInScreens installs its
// navigator for its own lifetime and puts the one before back afterwards.
// The pointers of a kept ScreenArgs are only good while the screen is built.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "Navigator.h"
#include "director/Director.h"
#include "node/Layer.h"
#include "node/Scene.h"

namespace navtest {

class StandInLayer : public engine::Layer {
public:
  static StandInLayer* create(ScreenId id, const ScreenArgs& args) {
    return engine::createAutoreleasedWith<StandInLayer>([&](StandInLayer* layer) {
      layer->id = id;
      layer->args = args;
      return layer->init();
    });
  }
  ScreenId id{};
  ScreenArgs args;
};

class StandInScene : public engine::Scene {
public:
  static StandInScene* create(ScreenId id, const ScreenArgs& args, int layerTag) {
    return engine::createAutoreleasedWith<StandInScene>([&](StandInScene* scene) {
      if (!scene->init()) return false;
      scene->id = id;
      scene->m_layer = StandInLayer::create(id, args);
      scene->addChild(scene->m_layer, 0, layerTag);
      return true;
    });
  }
  StandInLayer* layer() const { return m_layer; }
  ScreenId id{};

private:
  StandInLayer* m_layer = nullptr;  // a child of the scene
};

// Every screen of Navigator.h; a new ScreenId goes here too.
inline constexpr ScreenId kAllScreens[] = {
    ScreenId::Logo,
    ScreenId::Achievement,
    ScreenId::PrepareFightStart,
    ScreenId::Sweep,
    ScreenId::PvPResult,
    ScreenId::Trial,
    ScreenId::PetList,
    ScreenId::PlayerLineup,
    ScreenId::PetDetails,
    ScreenId::PetSort,
    ScreenId::EquipInfo,
    ScreenId::Lottery,
    ScreenId::ShopBuyDiamond,
    ScreenId::LackRes,
    ScreenId::LackResDialog,
    ScreenId::Exchange,
    ScreenId::Help,
    ScreenId::System,
    ScreenId::LevelUp,
    ScreenId::Encyclopedia,
    ScreenId::Fight,
    ScreenId::FightLoading,
    ScreenId::FightRank,
    ScreenId::FightRecord,
    ScreenId::Hub,
    ScreenId::GameShop,
    ScreenId::Loading,
    ScreenId::LoginOK,
    ScreenId::Mail,
    ScreenId::Packet,
    ScreenId::PrepareFight,
    ScreenId::Social,
    ScreenId::Task,
    ScreenId::WorldMap,
    ScreenId::QibaoTower,
    ScreenId::Equip,
    ScreenId::FightResultFriend,
    ScreenId::PetLineup,
    ScreenId::WorldBoss,
    ScreenId::ActivityMain,
    ScreenId::FirstRecharge,
    ScreenId::WonderfulActivity,
    ScreenId::LevelPrize,
    ScreenId::OpenServerActivity,
    ScreenId::SignUp,
    ScreenId::ContinuousLoginReward,
    ScreenId::NearbyPlayers,
    ScreenId::StatusBar,
    ScreenId::ShopExchange,
    ScreenId::FormationShare,
    ScreenId::ShopBuyDiamondPanel,
    ScreenId::TemplateList,
    ScreenId::ComRanking,
    ScreenId::EquipTab,
    ScreenId::MysteriousShop,
    ScreenId::GeneralShop,
    ScreenId::PetOrEquipPage,
    ScreenId::DecomposePage,
    ScreenId::SlotMachine,
    ScreenId::ShopAuction,
    ScreenId::ActivityTask,
    ScreenId::Invitation,
    ScreenId::Announcement,
    ScreenId::GiftPackageExchange,
    ScreenId::LevelPrizeLite,
};

// What a screen's real factory builds.
enum class StandInKind { Scene, Layer, OverRunning, Nothing };

inline StandInKind standInKind(ScreenId id) {
  switch (id) {
    case ScreenId::Sweep:
    case ScreenId::Trial:
    case ScreenId::PlayerLineup:
    case ScreenId::PetDetails:
    case ScreenId::PetSort:
    case ScreenId::EquipInfo:
    case ScreenId::ActivityMain:
    case ScreenId::FirstRecharge:
    case ScreenId::LevelPrize:
    case ScreenId::ContinuousLoginReward:
    case ScreenId::StatusBar:
    case ScreenId::ShopExchange:
    case ScreenId::FormationShare:
    case ScreenId::ShopBuyDiamondPanel:
    case ScreenId::TemplateList:
    case ScreenId::EquipTab:
    case ScreenId::PetOrEquipPage:
    case ScreenId::DecomposePage:
    case ScreenId::LevelUp:
    case ScreenId::Announcement:
    case ScreenId::LevelPrizeLite: return StandInKind::Layer;
    case ScreenId::LackRes:
    case ScreenId::LackResDialog:
    case ScreenId::Help:
    case ScreenId::System:
    case ScreenId::ComRanking:
    case ScreenId::SlotMachine:
    case ScreenId::ActivityTask:
    case ScreenId::GiftPackageExchange:
    case ScreenId::LoginOK: return StandInKind::OverRunning;
    case ScreenId::PvPResult:
    case ScreenId::PrepareFightStart:
    case ScreenId::OpenServerActivity: return StandInKind::Nothing;
    default: return StandInKind::Scene;
  }
}

// Where the core looks for a scene's own layer.
inline int standInLayerTag(ScreenId id) { return id == ScreenId::Hub ? kHubLayerTag : kSceneLayerTag; }

// The screen `node` stands in for (a stand-in scene or layer), else none.
inline std::optional<ScreenId> standInId(engine::Node* node) {
  if (auto* scene = dynamic_cast<StandInScene*>(node)) return scene->id;
  if (auto* layer = dynamic_cast<StandInLayer*>(node)) return layer->id;
  return std::nullopt;
}

class StandInScreens {
public:
  StandInScreens() {
    for (ScreenId id : kAllScreens) {
      nav.add(
          id, [this, id](const ScreenArgs& args) { return build(id, args); },
          [id](engine::Node* node) { return standInId(node) == id; });
    }
    m_previous = installNavigator(&nav);
  }
  ~StandInScreens() { installNavigator(m_previous); }
  StandInScreens(const StandInScreens&) = delete;
  StandInScreens& operator=(const StandInScreens&) = delete;

  bool wasOpened(ScreenId id) const {
    for (const auto& entry : opened)
      if (entry.first == id) return true;
    return false;
  }
  // The arguments `id` was last opened with, else none.
  std::optional<ScreenArgs> lastOpened(ScreenId id) const {
    for (auto it = opened.rbegin(); it != opened.rend(); ++it)
      if (it->first == id) return it->second;
    return std::nullopt;
  }
  // The running scene's screen: the stand-in scene itself, or the stand-in
  // at its layer tag `tag`; none for anything else.
  static std::optional<ScreenId> running(int tag = 1) {
    engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
    if (!scene) return std::nullopt;
    if (auto id = standInId(scene)) return id;
    return standInId(scene->getChildByTag(tag));
  }

  Navigator nav;
  std::vector<std::pair<ScreenId, ScreenArgs>> opened;

private:
  engine::Node* build(ScreenId id, const ScreenArgs& args) {
    opened.emplace_back(id, args);
    switch (standInKind(id)) {
      case StandInKind::Scene: return StandInScene::create(id, args, standInLayerTag(id));
      case StandInKind::Layer: return StandInLayer::create(id, args);
      case StandInKind::OverRunning: {
        engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
        if (!scene) return nullptr;
        StandInLayer* layer = StandInLayer::create(id, args);
        scene->addChild(layer);
        return layer;
      }
      case StandInKind::Nothing: break;
    }
    return nullptr;
  }

  Navigator* m_previous = nullptr;
};

}  // namespace navtest
