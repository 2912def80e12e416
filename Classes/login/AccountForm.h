// What the account forms share (the password-reset screen, the binding
// screen, the account login screen): their edit boxes and labels, the framed
// panel of the two full-window forms, the input checks, the game-server
// connection they open, and the end of a successful account change (the
// account remembered as a user-name login, a green hint, then back).
//
// Free functions; game thread only. Every node they make has a pending
// release and belongs to whatever the caller adds it to.
#pragma once

#include <functional>
#include <string>

#include "base/Geometry.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "views/EditBox.h"

namespace engine {
class LabelTTF;
class Node;
}  // namespace engine

namespace accountform {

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

// Non-empty and only the digits 0 to 9.
bool allDigits(const std::string& text);
// Dictionary text `id` through Global.
std::string text(int id);
// The player's text of a server error code, in a red hint.
void showServerError(int code);
// Connects "Login&Game" to the chosen server (scrambled); the peer-connected
// hook makes the server proxy and sets scene state 14.
void connectGameServer();
// After a successful reset or binding: Global forgets the device number and
// remembers `userName` with `digest` as an account login (style 1), saved;
// the running scene gets its temporary blocker; a green hint of dictionary
// text `hintId` shows and, once it has been read, the blocker goes and
// `back` runs (unless `owner` has left the scene first); every cached read
// is marked stale.
void accountChanged(engine::Node* owner, const std::string& userName, const std::string& digest, int hintId,
                    const std::function<void()>& back);

}  // namespace accountform
