// What the account forms share (the password-reset screen, the binding
// screen, the account login screen): their edit boxes and labels, the framed
// panel, the button menu and the form node of the two full-window forms,
// the input checks, the identifying-code request, the game-server
// connection they open, and the reply of an account change (on success the
// account remembered as a user-name login, a green hint, then back).
//
// Free functions and the full-window forms' base layer; game thread only.
// Every node they make has a pending release and belongs to whatever the
// caller adds it to.
#pragma once

#include <functional>
#include <string>

#include "ConfigTexts.h"
#include "DataContract1.pb.h"
#include "base/Geometry.h"
#include "menu/MenuItem.h"
#include "node/Layer.h"
#include "node/NodeHandle.h"
#include "views/EditBox.h"

namespace engine {
class LabelTTF;
class Node;
}  // namespace engine

namespace accountform {

// The layer of a full-window form (the reset and binding screens): built the
// first time it enters the scene, with its count-down timer stopped and its
// per-frame update scheduled; then entered() runs. It keeps the digest of
// the password it sends and the count-down of the identifying code.
class FormLayer : public engine::Layer {
public:
  void onEnter() override;

protected:
  virtual void build() = 0;
  virtual void entered() {}

  engine::LabelTTF* m_pCountDownLabel = nullptr;  // on the request button, where one is built
  std::string m_strPassword;                      // the digest of the password sent
  CGameTimer m_timer;                             // the identifying code's count-down

private:
  bool m_bBuilt = false;
};

// A picture item calling owner->handler(sender) while the owner lives. The
// item holds the owner weakly (an item's target would be retained, and the
// owner holds the item: a cycle that would keep the screen for ever).
template <class T>
engine::MenuItemImage* makeItem(const char* normal, const char* selected, T* owner,
                                void (T::*handler)(engine::Object*)) {
  engine::MenuItemImage* item = engine::MenuItemImage::create(normal, selected);
  if (!item) return nullptr;
  item->setCallback([owner = engine::NodeHandle<T>(owner), handler](engine::Object* sender) {
    if (T* o = owner.alive()) (o->*handler)(sender);
  });
  return item;
}

// A single-line box on "login_layer/editBoxBg.png" with the default font,
// return key "done". A password box is masked: it shows one '*' per
// character, on every screen.
engine::EditBox* makeBox(const engine::Size& size, int fontSize, bool password);
// The 24-point grey placeholder of the forms.
void setGreyPlaceholder(engine::EditBox* box, const std::string& text, int fontSize);
// A label of `fontSize` points whose right edge is `gap` units left of the
// box, vertically centred on it, added to the box's parent.
engine::LabelTTF* addLabelLeftOf(engine::EditBox* box, const std::string& text, int fontSize, float gap);

// The frame of the full-window forms: a kind-1 background over the window
// and a kind-2 panel of (window width - margin - 136) x (window height - 2 x
// margin) at (margin, margin), both added to `layer`; returns the panel.
engine::Node* addFormFrame(engine::Node* layer);

// The full-window forms' menu of their two buttons (tag kButtonMenuTag,
// z 1, at the origin of `layer`): confirm (tag kConfirmTag) at the top-right
// corner with the global margin, back (tag kBackTag) at the bottom-right
// corner with the button margin. A null item is left out.
constexpr int kButtonMenuTag = 10;
constexpr int kConfirmTag = 1;
constexpr int kBackTag = 2;
void addFormButtons(engine::Node* layer, engine::MenuItem* confirm, engine::MenuItem* back);
// The 100 x 280 node that holds a form, centred on `centre` in `panel`
// (z 1), with the forms' 36-point title (dictionary text 2055) at its top;
// `titleBottom` gets the y just under the title.
engine::Node* addFormNode(engine::Node* panel, const engine::Point& centre, float* titleBottom);

// Non-empty and only the digits 0 to 9.
bool allDigits(const std::string& text);
// The checks the forms share; each refusal shows its hint. A phone number:
// empty 2112, anything but digits 2063. A new password: empty 2062, shorter
// than six bytes 2060.
bool checkPhone(const std::string& phone);
bool checkPassword(const std::string& password);
// Dictionary text `id` through Global.
std::string text(int id);
// The dictionary texts the forms share.
constexpr int kFormTitleText = 2055;
constexpr int kPhoneEmptyText = 2112;
constexpr int kPhoneNotDigitsText = 2063;
constexpr int kPasswordEmptyText = 2062;
constexpr int kPasswordTooShortText = 2060;
constexpr int kCodeSentText = 8007;  // the identifying code is on its way
constexpr int kPhoneLabelText = 2059;
constexpr int kPasswordLabelText = 2057;
constexpr int kPasswordPlaceholderText = 2110;
// Connects "Login&Game" to the chosen server (scrambled); the peer-connected
// hook makes the server proxy and sets scene state 14.
void connectGameServer();
// Asks the Login service to send an identifying code to `phone` when
// checkPhone passes it; the reply shows hint 8007, or the server's text,
// while `owner` is in the running scene. False when nothing was sent.
bool requestIdentifyCode(engine::Node* owner, const std::string& phone);
// The reply handler of a reset or a binding, acting only while `owner` is
// in the running scene: a refusal shows the server's text and leaves the
// form as it is; success stops the owner's per-frame update and ends as
// accountChanged does.
std::function<void(const DataContract::ErrorCodes&)> changeReply(engine::Node* owner, const std::string& userName,
                                                                 const std::string& digest, int hintId,
                                                                 std::function<void()> back);
// After a successful reset or binding: Global forgets the device number and
// remembers `userName` with `digest` as an account login (style 1), saved;
// the running scene gets its temporary blocker; a green hint of dictionary
// text `hintId` shows and, once it has been read, the blocker goes and
// `back` runs (unless `owner` has left the scene first); every cached read
// is marked stale.
void accountChanged(engine::Node* owner, const std::string& userName, const std::string& digest, int hintId,
                    const std::function<void()>& back);

}  // namespace accountform
