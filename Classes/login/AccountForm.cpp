/*
 * Builds the shared parts of the account forms and carries an account change from the input checks
 * to the saved login. A FormLayer builds itself on its first entry, using the frame, button and
 * form helpers, which return nodes already added to their parents. The checks show their own hint
 * and return false, so a caller only has to stop. Requests go through the server proxy held by
 * Global, which exists only once connectGameServer's connection is up. Replies are tied to the
 * form that asked, and a successful one ends in accountChanged, which saves the login, shows a
 * hint and then runs the caller's way back.
 */
#include "AccountForm.h"

#include <zmq.hpp>

#include "BlockingLayer.h"
#include "CheckedRequest.h"
#include "Global.h"
#include "MenuPanel.h"
#include "HintBox.h"
#include "MyServerProxy.h"
#include "NetworkManager.h"
#include "ObjectRules.h"
#include "Session.h"
#include "StringUtil.h"
#include "ConfigurableNode.h"
#include "VisualHelpers.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "base/Log.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "node/NodeHandle.h"
#include "sprite/Scale9Sprite.h"
#include "text/Label.h"

namespace accountform {

namespace {

constexpr std::size_t kShortestPassword = 6;  // bytes

}  // namespace

// Returns null when the box cannot be created. A box that is not for a password is flagged
// sensitive, which leaves its text readable.
engine::EditBox* makeBox(const engine::Size& size, int fontSize, bool password) {
  engine::EditBox* box = engine::EditBox::create(size, engine::Scale9Sprite::create("login_layer/editBoxBg.png"));
  if (!box) return nullptr;
  box->setFont(getDefaultFont(), fontSize);
  box->setInputMode(engine::kEditBoxInputModeSingleLine);
  box->setReturnType(engine::kKeyboardReturnTypeDone);
  box->setInputFlag(password ? engine::kEditBoxInputFlagPassword : engine::kEditBoxInputFlagSensitive);
  return box;
}

// Accepts null, so the result of makeBox can be passed on unchecked.
void setGreyPlaceholder(engine::EditBox* box, const std::string& placeholder, int fontSize) {
  if (!box) return;
  box->setPlaceholderFont(getDefaultFont(), fontSize);
  box->setPlaceholderFontColor(engine::Color3B(128, 128, 128));
  box->setPlaceHolder(placeholder.c_str());
}

// The box must already be placed and added to its parent: its frame is read in the parent's
// coordinates, and without a parent nothing is made. With a box whose left edge is at -130 and a
// gap of 8, the label ends at -138 and grows leftward with its text. The position is taken once,
// so a box moved later leaves its label behind.
engine::LabelTTF* addLabelLeftOf(engine::EditBox* box, const std::string& label, int fontSize, float gap) {
  if (!box || !box->getParent()) return nullptr;
  engine::LabelTTF* node = engine::LabelTTF::create(label.c_str(), getDefaultFont(), fontSize);
  const engine::Rect frame = box->boundingBox();
  node->setAnchorPoint(engine::Point(1, 0.5f));
  node->setPosition(engine::Point(frame.getMinX() - gap, frame.getMidY()));
  box->getParent()->addChild(node, box->getZOrder());
  return node;
}

// The negative z orders keep the background (-2) behind the panel (-1), and both behind the button
// menu at 1.
engine::Node* addFormFrame(engine::Node* layer) {
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  if (engine::Node* background = createDecoBg(1, win)) {
    background->setAnchorPoint(engine::Point(0, 0));
    background->setPosition(engine::Point(0, 0));
    layer->addChild(background, -2);
  }
  const engine::Size size(win.width - kGlobalMargin.x - kMenuPanelWidth, win.height - 2 * kGlobalMargin.y);
  engine::Node* panel = createDecoBg(2, size);
  // Without a picture, a plain node of the same size stands in, so callers get a panel they can
  // measure and fill either way.
  if (!panel) panel = engine::Node::create();
  panel->setContentSize(size);
  panel->setAnchorPoint(engine::Point(0, 0));
  panel->setPosition(kGlobalMargin);
  layer->addChild(panel, -1);
  return panel;
}

// onEnter runs again each time the layer returns to the scene, for instance when a scene pushed
// over it is popped. The flag keeps the first form and the text typed into it instead of building
// a second one on top. The update is also scheduled just this once, so a form whose update
// changeReply has stopped does not resume it by entering again. Subclasses can rely on build()
// having finished when entered() runs.
void FormLayer::onEnter() {
  engine::Layer::onEnter();
  if (m_bBuilt) return;
  m_bBuilt = true;
  build();
  m_timer.EndTime();
  scheduleUpdate();
  entered();
}

void addFormButtons(engine::Node* layer, engine::MenuItem* confirm, engine::MenuItem* back) {
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  engine::Menu* buttons = engine::Menu::create();
  buttons->setPosition(engine::Point(0, 0));
  layer->addChild(buttons, 1, kButtonMenuTag);
  if (confirm) {
    confirm->setAnchorPoint(engine::Point(1, 1));
    // With the anchor at the item's own corner, the margin holds whatever the picture's size.
    confirm->setPosition(engine::Point(win.width - kGlobalMargin.x, win.height - kGlobalMargin.y));
    buttons->addChild(confirm, 0, kConfirmTag);
  }
  if (back) {
    back->setAnchorPoint(engine::Point(1, 0));
    back->setPosition(engine::Point(win.width - kButtonMargin.x, kButtonMargin.y));
    buttons->addChild(back, 0, kBackTag);
  }
}

// Children use the form's own coordinates, where x 50 is the middle and y 280 the top. titleBottom
// is in those coordinates too: a title 40 high gives 240. Pass null when it is not needed.
engine::Node* addFormNode(engine::Node* panel, const engine::Point& centre, float* titleBottom) {
  engine::Node* form = engine::Node::create();
  form->setContentSize(engine::Size(100, 280));
  form->setAnchorPoint(engine::Point(0.5f, 0.5f));
  form->setPosition(centre);
  panel->addChild(form, 1);
  engine::LabelTTF* title = engine::LabelTTF::create(text(kFormTitleText).c_str(), getDefaultFont(), 36);
  title->setAnchorPoint(engine::Point(0.5f, 1));
  title->setPosition(engine::Point(50, 280));
  form->addChild(title);
  if (titleBottom) *titleBottom = 280 - title->getContentSize().height;
  return form;
}

bool allDigits(const std::string& digits) {
  // The loop finds nothing wrong with an empty text, so that case has to be refused separately.
  if (digits.empty()) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  return true;
}

bool checkPhone(const std::string& phone) {
  // Emptiness is tested first because allDigits refuses an empty text too, and the player would
  // then get the hint about digits.
  if (phone.empty()) {
    HintBox::show(text(kPhoneEmptyText), false, false);
    return false;
  }
  if (!allDigits(phone)) {
    HintBox::show(text(kPhoneNotDigitsText), false, false);
    return false;
  }
  return true;
}

bool checkPassword(const std::string& password) {
  if (password.empty()) {
    HintBox::show(text(kPasswordEmptyText), false, false);
    return false;
  }
  // size() counts bytes, not characters: two characters of three bytes each in UTF-8 already reach
  // six.
  if (password.size() < kShortestPassword) {
    HintBox::show(text(kPasswordTooShortText), false, false);
    return false;
  }
  return true;
}

std::string text(int id) {
  Global* g = Global::sharedGlobal();
  // Calling an empty std::function throws, so with no dictionary installed the text is simply
  // empty.
  return g->dictionary ? g->dictionary(id) : std::string();
}

// Returns without waiting for the peer: a form goes on when its update sees the scene state
// change. Both failures are only logged, and the state then stays as it was.
void connectGameServer() {
  Global* g = Global::sharedGlobal();
  // A chosen address is checked when the server list is read; without one
  // (nothing chosen yet) there is nothing to connect.
  if (!isServerAddress(g->m_strServerAddr)) {
    engine::logMessage("no game server chosen to connect");
    return;
  }
  // ZeroMQ's C++ binding reports a bad endpoint by throwing. Caught here, the error does not
  // travel up through the button handler that asked for the connection.
  try {
    g->network().Connect("Login&Game", g->m_strServerAddr, ZMQ_DEALER, false, "Simple");
  } catch (const zmq::error_t& e) {
    engine::logMessage("connecting the game server failed: %s", e.what());
  }
}

// True means that the request was handed to the proxy, not that a code has arrived. The phone is
// checked first, so a bad number gets its hint even without a connection.
bool requestIdentifyCode(engine::Node* owner, const std::string& phone) {
  if (!checkPhone(phone)) return false;
  Global* g = Global::sharedGlobal();
  if (!g->m_pServerProxy) {
    engine::logMessage("RequestIdentifyCode: no game server connection");
    return false;
  }
  g->m_pServerProxy->RequestIdentifyCode(
      phone,
      checkedReply(owner, [](engine::Node*,
                             const DataContract::ErrorCodes&) { HintBox::show(text(kCodeSentText), false, false); }),
      {});
  return true;
}

std::function<void(const DataContract::ErrorCodes&)> changeReply(engine::Node* owner, const std::string& userName,
                                                                 const std::string& digest, int hintId,
                                                                 std::function<void()> back) {
  // The reply arrives after this function has returned, so the strings are captured by value and
  // not by reference. The handler works on the node it is handed.
  return checkedReply(
      owner, [userName, digest, hintId, back = std::move(back)](engine::Node* self, const DataContract::ErrorCodes&) {
        // Stops the form's polling of the scene state before the closing hint, so nothing more is
        // sent from update while the player reads it.
        self->unscheduleUpdate();
        accountChanged(self, userName, digest, hintId, back);
      });
}

void accountChanged(engine::Node* owner, const std::string& userName, const std::string& digest, int hintId,
                    const std::function<void()>& back) {
  Global* g = Global::sharedGlobal();
  // All four login fields are set before the save, so what is stored is one consistent login: no
  // device number, style 1, and the new name with its digest.
  g->m_strUniqueNumber.clear();
  g->m_nLoginStyle = 1;
  g->m_strUserName = userName;
  g->m_strPassword = digest;
  g->saveUserLoadData();
  BlockingLayerHelper::addTemporaryBlockingLayer();
  // show returns how long the hint stays up, and that becomes the delay before the blocker goes
  // and back runs. The callback holds its own copy of back, since the reference passed in does not
  // last that long.
  const float shown = HintBox::show(text(hintId), HintBox::kTextGreen, false, false);
  // The wait runs on the owner, so it ends with it: nothing runs for a
  // screen that has left.
  owner->runAction(engine::Sequence::create(engine::DelayTime::create(shown), engine::CallFunc::create([back] {
                                              BlockingLayerHelper().removeTemporaryBlockingLayer();
                                              if (back) back();
                                            }),
                                            nullptr));
  // Runs at once, not after the delay: reads made while the hint is still up already count as
  // stale.
  g->resetAllNetMask();
}

}  // namespace accountform
