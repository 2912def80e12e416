// The hub's three small pop-up panels over the running scene: the settings
// panel (SystemLayer: sound, music and intro-film switches, help, account
// information, logout), the account information panel (AccountInfoLayer)
// and the gift-code panel (GiftPackageExchangeLayer).
//
// Each panel is a child of the running scene with its tag as z order, over
// a blurred snapshot of that scene, and swallows every touch with its own
// targeted handler; the controls of its layout are served before it (their
// "priority" attributes). A panel lives from its show call until it closes
// itself or the scene goes. The switches are user defaults, written and
// flushed at once. Logout tears the network down only at the end of the
// current network pass. The gift reply reaches the panel through a weak
// handle, so a panel that has left the scene is never touched. Game thread
// only.
#pragma once

#include <string>

#include "node/Layer.h"

class ConfigurableNode;
namespace DataContract {
class PetListMsg;
}
namespace engine {
class EditBox;
class MenuItemImage;
class Touch;
class Event;
}  // namespace engine

// What the three panels share: the blurred backdrop, the centred layout and
// the swallowing touch handler.
class SystemPopupLayer : public engine::Layer {
public:
  ConfigurableNode* layout() const { return m_layout; }
  // Removes the touch handler, then the panel with cleanup.
  void close();

protected:
  // Builds the backdrop and the layout of `file` at `size` (zero: the
  // layout's own), both centred on the window; swallows at `priority`.
  bool initPopup(const std::string& file, float width, float height, int priority);
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  // True when the touch lies inside the layout's rectangle.
  bool touchInsideLayout(engine::Touch* touch) const;

  ConfigurableNode* m_layout = nullptr;  // a child
};

class SystemLayer : public SystemPopupLayer {
public:
  static constexpr int kTag = 10001;
  static constexpr int kPriority = -9003;
  static constexpr int kHubMusic = 44;
  // Shows the panel already on the running scene again, or adds a new one.
  static void ShowSystemLayer();
  static SystemLayer* create();
  bool init() override;

  void onMenuClose(engine::Object* sender);
  void onSoundEffect(engine::Object* sender);
  void onMusic(engine::Object* sender);
  void onFilmTitle(engine::Object* sender);
  void onLogout(engine::Object* sender);
  void onAccountInfo(engine::Object* sender);
  void onHelp(engine::Object* sender);

  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
  // Sets a switch item's pictures for its state.
  void showSwitch(const char* key, bool on);
};

class AccountInfoLayer : public SystemPopupLayer {
public:
  static constexpr int kTag = 10002;
  static constexpr int kPriority = -10010;
  // Replaces an open account panel by a new one.
  static void ShowAccountInfoLayer();
  static AccountInfoLayer* create();
  bool init() override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
};

class GiftPackageExchangeLayer : public SystemPopupLayer {
public:
  static constexpr int kTag = 10003;
  static constexpr int kPriority = -9003;
  // Replaces an open gift panel by a new one.
  static void ShowGiftPackageExchangeLayer();
  static GiftPackageExchangeLayer* create();
  bool init() override;
  void onEnter() override;

  void onMenuClose(engine::Object* sender);
  void onMenuExchange(engine::Object* sender);
  // The exchange's reply without error (an error keeps the panel and the
  // code): granted pets and objects are announced, currencies added to the
  // hero.
  void onExchanged(const DataContract::PetListMsg& reply);

private:
  engine::EditBox* m_input = nullptr;  // in the layout
};
