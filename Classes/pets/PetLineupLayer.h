// The lineup and creature detail screen (screen 1052), in five modes (see
// lineup::Mode): the player's own lineup with the lineup bar of portraits,
// another player's team, and the detail view of one creature, of a pet type,
// of an encyclopedia preview or of the hero. One creature shows at a time:
// its info panel (stuffInfoNode), equipment slots, lock state and a scrolled
// detail panel (DipectLayer); the companion page shows the companions.
//
// The rules (open slots, selection, portraits, power, panels) are free
// functions of LineupRules.h; the layer is the view over them. Screens of
// other Parts (pick lists, equipment tabs, upgrade and evolution) open
// through the navigator.
//
// Lifetime: an engine layer, alive until it is removed (closed, or its
// scene replaced). m_pPetLineupLayer names the last one constructed; only
// that layer clears it when it goes. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DataContract1.pb.h"
#include "LineupRules.h"
#include "node/Layer.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"

class ConfigurableNode;
class PetLineupMenuLayer;
namespace engine {
class Action;
class LabelTTF;
class Menu;
class MenuItem;
class MenuItemImage;
class MenuItemToggle;
class ScrollView;
}  // namespace engine

class PetLineupLayer : public engine::Layer {
public:
  static constexpr int kScreenNumber = 1052;
  static constexpr int kSceneTag = 2;
  static constexpr int kTouchPriority = -128;
  static constexpr int kBlockerTag = 150;
  static constexpr int kMenuPanelTag = 48;  // the side menu (PetLineupMenuLayer)
  // The pop-ups over the lineup: the pet and equipment pick lists, the
  // partner screen, the equipment panel of a worn piece.
  static constexpr int kPickListTag = 45;
  static constexpr int kPartnerTag = 46;
  static constexpr int kEquipTabTag = 47;
  static constexpr int kLiftedBlockerPriority = -150;
  static constexpr int kLiftedMenuPriority = -151;
  static constexpr int kLiftedPanelPriority = -152;
  static constexpr int kPopupZ = 10000;
  // Mode 2's exchange hint, a child of the layout's "leftBg".
  static constexpr int kExchangeHintTag = 7182;

  // The lineup of `user` opened on `slot` (0-4) in `mode`. Null when
  // initialisation fails.
  static PetLineupLayer* create(const DataContract::UserInfo& user, int slot, engine::Node* returnTo, int mode);
  // One creature (shown as slot 1) with creature flags `flags`.
  static PetLineupLayer* create(const DataContract::CreatureBaseInfo& creature, engine::Node* returnTo, int flags,
                                int mode);
  // A preview of pet type `petTypeId` at level 1.
  static PetLineupLayer* createWithPetTypeId(int petTypeId, engine::Node* returnTo, int flags, int mode);
  // Screen 1052: the lineup of `user` on `slot` as the scene's child with
  // tag 2.
  static engine::Scene* scene(const DataContract::UserInfo& user, int slot, engine::Node* returnTo, int mode);
  ~PetLineupLayer() override;

  void onEnter() override;
  void onExit() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void keyBackClicked() override;

  // Redraws the lineup bar, the main panel and the menu panel.
  void refresh();
  // The player's cached user info changed under the shown creature (a piece
  // put on or enhanced): in the own lineup the creature of the selected slot
  // is taken again from it, then the layer is redrawn.
  void refreshShownCreature();
  // Selects slot `slot` (LineupRules' selectSlot decides).
  void setId(int slot);
  // Points the tutorial pointer at the button of a NextAction code (0 to
  // 14), from the hub tip's start point; before the layer runs, at its
  // first frame.
  void doNextAction(int code);
  engine::Node* pointer() const { return m_pPointer; }
  int pointerCode() const { return m_nPointerCode; }
  // Lifts the layer over a modal screen: a blocker at -150 under the
  // content; the close menu and the scroll view at -151, the detail panel's
  // menu at -152.
  void resetTouchPriority();
  // The lineup bar's formation button (null without a lineup bar).
  engine::MenuItem* FormationBtn() const;
  // The menu panel's back: shrinks into the return node when the layer
  // zoomed out of one, else leaves at once.
  void onClose(engine::Object* sender);
  // The formation button: the partner screen over the running scene.
  void onFormation(engine::Object* sender);
  // The detail panel's restore button: offers restoring pet `petId` for
  // its diamond cost (slots 1-4 only); RestorePet is the confirmation.
  void onPetRenascence(uint64_t petId);
  void RestorePet(engine::Object* sender = nullptr);
  // "changePet": the pick list of pets that can take the shown creature's
  // place (the pet replaced is remembered).
  void onChangePet(engine::Object* sender);
  // A pick list's row puts `pet` in the place being changed: true when
  // ChangePet was sent (the list closes), false when the lineup limit
  // refused it (the list stays).
  bool doChangePet(const DataContract::CreatureBaseInfo& pet);
  // A companion item: the pick list of pets that can become companion
  // `sender`'s tag; doChangeCompanion makes pet `petId` that companion.
  void onChangeCompanion(engine::Object* sender);
  void doChangeCompanion(uint64_t petId);
  // The "lock" toggle: locks or unlocks the shown pet (never the stuntman).
  void onPetLockClicked(engine::Object* sender);
  // The hero's rope: swaps the hero's profession.
  void onChangeSuit(engine::Object* sender);
  // Another player's team: a friend request to its hero.
  void onBtnAddFriend(engine::Object* sender);
  // Reads the user info again and redraws the open lineup.
  static void upUserInfoFromNetwork();

  // The lineup bar and the main panel again for the shown slot (after the
  // hero or a pet changed).
  void redrawCreature() {
    chooseShownCreature();
    refresh();
  }

  // The open lineup, if any.
  static PetLineupLayer* m_pPetLineupLayer;

  int selectedSlot() const { return m_nSelected; }
  int openSlots() const { return m_nOpenSlots; }
  int flags() const { return m_nFlags; }
  const DataContract::CreatureBaseInfo& shownCreature() const { return m_shown; }
  ConfigurableNode* layout() const { return m_pLayout; }
  engine::Node* detailPanel() const;
  // The menu of the close (and add-friend) button; null in mode 0.
  engine::Menu* closeMenu() const { return m_pCloseMenu; }

  // The shown user info's copy, made in the other modes only: mode 0 reads
  // and writes CGamePlay's. Held apart, as the preview below, so that the
  // layer itself stays a small allocation.
  std::unique_ptr<DataContract::UserInfo> m_user;
  int m_nPetTypeId = -1;
  int m_nMode = 0;
  int m_nKind = 0;                      // the creature flags
  engine::Node* m_pReturnTo = nullptr;  // not retained

private:
  bool initWithUser(const DataContract::UserInfo& user, int slot, engine::Node* returnTo, int mode);
  bool initWithCreature(const DataContract::CreatureBaseInfo& creature, engine::Node* returnTo, int flags, int mode);
  bool build();
  // Mode 2: the fragments the shown creature's type is exchanged for (the
  // first exchange offer of that type, when it costs a positive count).
  void addExchangeHint();
  // Adds a pick list (TemplateListView) above the lineup under its tag.
  void addPickList(engine::Node* list);
  // A pop-up over the lineup (kPickListTag, kPartnerTag, kEquipTabTag)
  // takes touches at the lineup's own priority, but its controls register
  // after the lineup's, which the dispatcher would serve first. While one
  // is open, the lineup's own menus (the side menu, the layout's, the
  // detail panel's) and scroll views take no touches; once the last one has
  // gone they are given back. Run after a pop-up opens, after each redraw
  // and every frame (a pop-up closes itself).
  void coverOwnControls(float dt = 0);
  bool popupOpen() const;
  // Registers the layer's own touch handler again, behind the handlers of
  // its children at the same priority.
  void keepTouchLast();
  // Opened over another screen (the hub's lineup button adds the layer to
  // the running scene), the menus, scroll views and touch layers of that
  // screen at the lineup's own priority registered before it and would be
  // served first: their taps would go through the lineup. They take no
  // touches while the lineup is on the stage (checked after each redraw
  // and every frame, as the screen below may build new ones) and are given
  // back when it leaves. Handlers of a lower priority value (dialogs,
  // blockers, the guide) stay above the lineup.
  void coverControlsBelow();
  void uncoverControlsBelow();
  // The user info shown: CGamePlay's in mode 0, else the copy; null for the
  // creature variants.
  DataContract::UserInfo* user();
  const DataContract::UserInfo* user() const;
  void chooseShownCreature();
  void drawLineupBar();
  void drawCreatureView();
  void drawEquipSlots();
  void drawCompanionPage();
  void drawDetailPanel();
  void onEffigy(engine::Object* sender);
  // An equipment slot (mode 0): a worn piece's panel, carrying a running
  // tutorial pointer on to its tab, or an empty slot's pick list.
  void onEquipSlot(engine::Object* sender);
  void onShowLeft(engine::Object* sender);
  void onShowRight(engine::Object* sender);
  void onCloseButton(engine::Object* sender);
  // The guide's steps on this screen: guide 1016 as the layer enters, 1033
  // on the lineup bar, the creature view's steps (3, 1001, 1002, 1011,
  // 1013, 1021, 1029) and the pet pick list's step of guide 3.
  void PetLineupLayerGuideOnEnter();
  void PetLineupLayerGuideFromTeamBar();
  void PetLineupLayerGuideFromCreatureView();
  void PetLineupLayerGuideFromPickList(engine::Node* list);
  void onTipButtonClicked(engine::Object* object);
  void deferredNextAction(float dt);

  bool m_bHasUser = false;
  DataContract::CreatureBaseInfo m_shown;  // the creature on display
  // A pet-type preview or a placeholder; made on first use.
  std::unique_ptr<DataContract::CreatureBaseInfo> m_preview;
  DataContract::CreatureBaseInfo& preview();
  int m_nSelected = lineup::kNoSlot;
  int m_nOpenSlots = 0;
  int m_nFlags = 0;
  int m_nDeferredCode = -1;
  int m_nPointerCode = -1;
  engine::Node* m_pPointer = nullptr;      // a child while shown
  engine::Action* m_pZoomIn = nullptr;     // retained
  ConfigurableNode* m_pLayout = nullptr;   // a child
  ConfigurableNode* m_pTeamBar = nullptr;  // in m_pLayout
  engine::Node* m_pMenuPanel = nullptr;    // a child, mode 0
  engine::Menu* m_pCloseMenu = nullptr;    // a child, other modes
  // The close button in m_pCloseMenu (other modes).
  engine::MenuItem* m_pCloseItem = nullptr;
  bool m_bTeamBarShifted = false;
  uint64_t m_nReplacedPetId = 0;  // the pet being replaced; -1: an empty place
  int m_nCompanionSlot = -1;      // the companion slot being changed
  uint64_t m_nRestoreTarget = 0;  // the pet a restore is offered for
  // The lineup's own menus and scroll views switched off under a pop-up,
  // given back when it goes; weak, as a redraw may replace them meanwhile.
  std::vector<engine::NodeHandle<engine::Menu>> m_coveredMenus;
  std::vector<engine::NodeHandle<engine::ScrollView>> m_coveredViews;
  // The controls of the screen below switched off by coverControlsBelow;
  // weak, as that screen may drop them meanwhile.
  std::vector<engine::NodeHandle<engine::Menu>> m_coveredMenusBelow;
  std::vector<engine::NodeHandle<engine::Layer>> m_coveredLayersBelow;
};
