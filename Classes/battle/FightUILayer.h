// The battle HUD: the round counter, the pet, item and gold drop counters
// that flying drops land on, the speed button with its level and VIP rules,
// the skip button, the "next" button between waves, the PvP power panel and
// the fail menu with its redirects. The battle layer creates it hidden,
// adds it at z 5000, and reads `halted`, `skipRequested` and `minionGold`.
//
// The fight speed lives in Global (m_fFightSpeed) and is stored per account
// under Global::GetFightSpeedStr: 1 for 1.0, 2 for 1.5, 3 for 2.2. The
// scheduler's time scale follows the speed while the fight runs.
//
// The playback reaches it through FightHudProtocol. Lives as long as the
// battle scene; the next, skip, fight-again and lineup commands reach the
// battle layer (the running scene's child with tag 1) unless a hook is set
// (onNext, onSkip, onFightAgain, onPetTeam). Game thread only.
#pragma once

#include <functional>

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"
#include "FightHud.h"
#include "base/Geometry.h"
#include "node/Layer.h"

namespace engine {
class LabelBMFont;
class Menu;
class MenuItem;
class MenuItemImage;
class Sprite;
}  // namespace engine

class FightLayer;

class FightUILayer : public engine::Layer, public FightHudProtocol {
public:
  // The HUD's tag on the battle layer and its menu's (speed, skip, next),
  // so a tag path reaches the next button: #1/5000/1/2.
  static constexpr int kTag = 5000;
  static constexpr int kMenuTag = 1;
  static constexpr int kNextItemTag = 2;
  // The fail menu and its back button, so a flow can reach them by tag path.
  static constexpr int kFailMenuTag = 3;
  static constexpr int kFailBackItemTag = 3;
  static constexpr int kFirstDropSpriteTag = 700;
  static constexpr int kDropSprites = 9;

  // For the battle record in CGamePlay; null when initialisation fails.
  static FightUILayer* create();
  bool init() override;
  void onEnter() override;

  void createRoundInfo();
  void createDropInfo();
  void createMenu();
  void updateRound(int round) override;
  void showNextButton();
  void hideNextButton();
  // A drop: an operation result (Value the object id, ExValue the count)
  // or a treasure entry.
  void updateDropInfo(const DataContract::OperationResult& drop) override;
  void updateDropInfoTreasure(const DataContract::KeyCountPair& drop);
  // The world position a drop of the object flies to: gold 1, items and
  // equipment 4 to 49999, else the pets' counter.
  engine::Point getDropTargetPos(int objectId) override;
  void updateDropMinionGold(int gold);
  void playDropSound() override;
  // FightHudProtocol: the HUD itself, its skip flag, and the next of the
  // nine flying-drop sprites (tags 700 to 708, taken in turn).
  engine::Node* hudNode() override { return this; }
  bool isSkipRequested() const override { return skipRequested; }
  engine::Node* nextDropIcon() override;
  void showFailMenu();
  void callBackShowFightResult(engine::Object* sender);

  void onMenuSpeed(engine::Object* sender);
  void onMenuSkip(engine::Object* sender);
  void onMenuPet(engine::Object* sender);
  void onMenuEquip(engine::Object* sender);
  void onMenuBack(engine::Object* sender);
  void onTouchPet(engine::Object* sender);
  void onTouchItem(engine::Object* sender);
  void onTouchGold(engine::Object* sender);
  void onTouchRound(engine::Object* sender);

  // Whether the skip button shows when the menu is built, by the record's
  // battle type, the current stage and the guide.
  static bool skipShownAtStart(DataContract::BattleType type);
  // The next speed step from `current` (1.0, 1.5 or 2.2) while the fight
  // runs (`halted` clear) or between waves; `hintText` gets the dictionary
  // id of the hint shown instead (0 none).
  static float nextSpeed(float current, bool halted, int* hintText);

  bool halted = false;
  bool skipRequested = false;
  int goldTotal = 0;
  int minionGold = 0;
  int itemCount = 0;
  int petCount = 0;
  int dropSpriteIndex = 0;
  engine::MenuItemImage* speedItem = nullptr;
  engine::MenuItem* skipItem = nullptr;
  engine::MenuItem* nextItem = nullptr;
  engine::Menu* menu = nullptr;
  engine::LabelBMFont* roundLabel = nullptr;
  engine::Sprite* hourglass = nullptr;
  engine::Sprite* hourglassFlash = nullptr;
  engine::LabelBMFont* petCountLabel = nullptr;
  engine::LabelBMFont* itemCountLabel = nullptr;
  engine::LabelBMFont* goldCountLabel = nullptr;
  engine::Sprite* petIcon = nullptr;
  engine::Sprite* itemIcon = nullptr;
  engine::Sprite* goldIcon = nullptr;
  engine::Sprite* petFlash = nullptr;
  engine::Sprite* itemFlash = nullptr;
  engine::Sprite* goldFlash = nullptr;
  engine::MenuItem* fightAgainItem = nullptr;  // of the fail menu

  // Set by the battle layer: the "next" button and the first skip press.
  std::function<void()> onNext;
  std::function<void()> onSkip;
  std::function<void()> onFightAgain;
  std::function<void()> onPetTeam;

private:
  // The battle layer of the running scene (its child with tag 1), or null.
  static FightLayer* battleLayer();
  void writeRound(int round);
  void countDrop(int objectId, int count);
  void setSpeedImages(float speed);
  void storeSpeed(float speed);
  void createPvPPanel();
  bool m_menuBuilt = false;
};
