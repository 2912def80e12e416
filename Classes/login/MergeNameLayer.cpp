/*
 * Builds a modal rename dialog over a dimmed picture of the running scene and sends the typed name
 * to the server. A successful reply marks the cached user info as stale and replaces the scene
 * with a new hub.
 */
#include "MergeNameLayer.h"

#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "GameException.h"
#include "Global.h"
#include "LoginScreens.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "VisualHelpers.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "views/EditBox.h"

MergeNameLayer* MergeNameLayer::create() { return engine::createAutoreleased<MergeNameLayer>(); }

bool MergeNameLayer::init() {
  if (!DefaultConfigurableDataSource::init()) return false;
  engine::Director* director = engine::Director::sharedDirector();
  const engine::Size window = director->getWinSize();
  const engine::Point centre(window.width / 2, window.height / 2);
  setContentSize(window);
  // The picture is taken before the dialog joins the scene, so it doesn't contain the dialog
  // itself. Without a running scene or a picture the dialog opens with no backdrop.
  if (engine::Scene* scene = director->getRunningScene()) {
    if (engine::Sprite* backdrop = blur(scene, 0)) {
      backdrop->setColor(engine::Color3B(170, 170, 170));
      backdrop->setPosition(centre);
      addChild(backdrop, -1);
    }
  }
  // Zero size: the layout's root element sizes it.
  m_layout = ConfigurableNode::create(engine::Size(0, 0), "activity/rename_username.xml", this);
  if (!m_layout) return false;
  m_layout->ignoreAnchorPointForPosition(false);
  m_layout->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_layout->setPosition(centre);
  addChild(m_layout);
  // A missing control raises GameException and one of another type comes back null; both refuse
  // the dialog.
  try {
    auto* confirm = m_layout->getByName<engine::MenuItem>("confirmItem");
    m_input = m_layout->getByName<engine::EditBox>("input");
    if (!confirm || !m_input) return false;
    // A callback, not a retained target: the dialog owns the item.
    confirm->setCallback([this](engine::Object* sender) { onConfirm(sender); });
  } catch (const GameException&) {
    return false;
  }
  m_input->setText(CGamePlay::getInstance()->m_userInfo.heroinfo().name().c_str());
  setTouchMode(engine::kTouchesOneByOne);
  setTouchPriority(kPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  return true;
}

// Claiming the touch, together with swallowing, is what makes the dialog modal.
bool MergeNameLayer::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }

void MergeNameLayer::onConfirm(engine::Object*) {
  MyServerProxy* proxy = Global::serverProxy();
  // Without a proxy nothing is sent; the dialog stays and confirm can be tapped again.
  if (!proxy) return;
  checkedRequest(
      this, [&](auto reply) { proxy->PlayerRename(m_input->getText(), reply, {}); },
      [](MergeNameLayer* self, const DataContract::ErrorCodes&) { self->onRenamed(); });
}

void MergeNameLayer::onRenamed() {
  Global* global = Global::sharedGlobal();
  // Has to come before the new hub is built, or the hub could take the old name for current.
  global->resetNetMask(DataContract::MASK_USER_INFO);
  // This may free the dialog, so no member is used from here on.
  removeFromParentAndCleanup(true);
  engine::Director::sharedDirector()->replaceScene(navigator().scene(ScreenId::Hub));
}
