/*
 * Runs the peach feast panel: it shows whether a meal can be eaten, sends the meal and plays out
 * its result. The state comes from the shared eatPeachData, which refresh turns into the look of
 * the button and animation. A successful meal adds the action points, runs the eating frames and
 * asks the server for the new state; apFlyAction then shows the gain and refreshes the panel. When
 * the panel leaves the scene, it may hand the view back to the activity hub that is its parent.
 */
#include "EatPeachLayer.h"

#include <string>

#include "ActivityMainLayer.h"
#include "ActivityRules.h"
#include "ActivityViews.h"
#include "BlockingLayer.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "GainItemEffect.h"
#include "GameCues.h"
#include "GuideManager.h"
#include "HubService.h"
#include "MyServerProxy.h"
#include "Sound.h"
#include "VisualHelpers.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "render/ShaderCache.h"
#include "sprite/SpriteFrame.h"
#include "sprite/Sprite.h"
#include "touch/TouchDispatcher.h"

namespace {

constexpr int kConfigNoMealFrom = 3201;
constexpr int kConfigMealPoints = 3202;
constexpr int kConfigMealObject = 3207;
constexpr int kCuePeach = 501;
constexpr int kGuidePeach = 1009;
constexpr int kEatSound = 25;
constexpr float kFrameSeconds = 0.5f;
constexpr const char* kDisabledEat = "ActivityScene/eatBtn_d.png";

void setProgram(engine::Node* node, const char* key) {
  SetShaderProgramRecursive(node, engine::ShaderCache::sharedShaderCache()->programForKey(key));
}

// Gives null when the node has no parent or sits on something other than the hub, so the callers
// test the result.
ActivityMainLayer* hubOf(engine::Node* node) {
  return node ? dynamic_cast<ActivityMainLayer*>(node->getParent()) : nullptr;
}

}  // namespace

eatPeachData* eatPeachData::GetSingletonPtr() {
  // One object for the whole process: the stored status outlives the panel and can be updated
  // after it has closed.
  static eatPeachData* data = new eatPeachData();
  return data;
}

int eatPeachData::getPeachStats() const {
  // Worked out at each call from the stored status and the configuration, so the result follows
  // setEatTime at once.
  return actrules::peachStats(m_nStatus, actview::configInt(kConfigNoMealFrom));
}

EatPeachLayer* EatPeachLayer::create() {
  auto* layer = new EatPeachLayer();
  if (!layer->initPanel()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool EatPeachLayer::initPanel() {
  if (!engine::Layer::init()) return false;
  BlockingLayerHelper::addTemporaryBlockingLayer(BlockingLayer::kTemporaryPriority);
  setTouchEnabled(true);
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  m_layout = ConfigurableNode::create(win, "eatPeachLayer/layer.xml");
  if (!m_layout) return false;
  addChild(m_layout);
  engine::MenuItem* close = m_layout->findPlacedButton("closeBtn");
  m_eat = m_layout->findControl<engine::MenuItemSprite>("eatBtn");
  // Without its close button the panel could never be left.
  if (!close || !m_eat) return false;
  close->setCallback([this](engine::Object* sender) { onBtnClose(sender); });
  m_eat->setCallback([this](engine::Object* sender) { onBtnEat(sender); });
  // Needs the layout and the eat button, which refresh and the guide use without a check; both
  // must come after the tests above.
  refresh(0);
  EatPeachLayerGuideFromInit();
  return true;
}

void EatPeachLayer::registerWithTouchDispatcher() {
  // As a swallowing targeted delegate, the panel keeps a touch that ccTouchBegan claims, and
  // delegates served later do not see it.
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool EatPeachLayer::ccTouchBegan(engine::Touch* touch, engine::Event*) {
  engine::Node* bg = m_layout ? m_layout->findControl("bg") : nullptr;
  if (!bg || !touch) return false;
  // Measured in the background's own space, so its position and scale in the layout do not matter.
  // On a background 600 wide, a touch at x 610 is not claimed and passes on to the next delegate.
  const engine::Point at = bg->convertTouchToNodeSpace(touch);
  const engine::Size size = bg->getContentSize();
  return engine::Rect(0, 0, size.width, size.height).containsPoint(at);
}

void EatPeachLayer::refresh(float) {
  m_canEat = eatPeachData::GetSingletonPtr()->getPeachStats();
  engine::Node* animation = m_layout->findControl("spineAni");
  m_eat->setVisible(true);
  // Only state 1 allows a meal. Any other state greys the animation and disables the button, which
  // stays visible with its disabled picture.
  if (m_canEat == 1) {
    setProgram(animation, "ShaderPositionTextureColor");
    setProgram(m_eat, "ShaderPositionTextureColor");
    m_eat->setEnabled(true);
  } else {
    setProgram(animation, "ShaderGray");
    m_eat->setEnabled(false);
    m_eat->setNormalImage(engine::Sprite::create(kDisabledEat));
  }
}

void EatPeachLayer::onBtnEat(engine::Object*) {
  if (MyServerProxy* server = actview::server())
    server->EatPeach(0,
                     engine::ifInScene(this, [](EatPeachLayer* self,
                                                const DataContract::ErrorCodes& error) { self->applyMeal(error); }),
                     {});
  // The guide moves on with the press itself and does not wait for the server's answer.
  EatPeachLayerGuideFromOnEat();
}

void EatPeachLayer::applyMeal(DataContract::ErrorCodes error) {
  if (error != DataContract::ERR_OK) {
    showReplyError(error);
    BlockingLayerHelper().removeTemporaryBlockingLayer();
    return;
  }
  CGamePlay* play = CGamePlay::getInstance();
  // The reply holds only an error code, so the points are added here from the configuration: 100
  // held and 50 configured give 150. This comes before the status bar is refreshed, so that the
  // bar can show the new total.
  play->setuseInfoAttribute(DataContract::ActionPoints, play->getuseInfoAttribute(DataContract::ActionPoints) +
                                                            actview::configInt(kConfigMealPoints));
  hubService().refreshStatusBar();
  // Keeps a second meal from being sent while the eating frames play; refresh decides about the
  // button again afterwards.
  m_eat->setEnabled(false);
  if (engine::Node* peach = m_layout->findControl("spineAni")) {
    engine::Animation* frames = engine::Animation::create();
    for (int i = 1; i <= 5; ++i) {
      const std::string file = "ActivityScene/peach" + std::to_string(i) + ".png";
      // A picture that cannot be loaded is left out and the animation is just shorter. With all
      // five at half a second each, the gain appears after 2.5 seconds.
      if (engine::Sprite* picture = engine::Sprite::create(file.c_str())) {
        const engine::Size size = picture->getContentSize();
        frames->addFrame(engine::SpriteFrame::create(file.c_str(), engine::Rect(0, 0, size.width, size.height)));
      }
    }
    frames->setDelayPerUnit(kFrameSeconds);
    // The last picture stays after the animation instead of the one from before it.
    frames->setRestoreOriginalFrame(false);
    // The sequence runs on a node inside the panel, so removing the panel with cleanup also stops
    // it, and the callback does not meet a deleted panel.
    peach->runAction(engine::Sequence::create(
        {engine::Animate::create(frames), engine::CallFunc::create([this] { apFlyAction(); })}));
  } else {
    // Without the animation node there is nothing to wait for, so the gain is shown at once.
    apFlyAction();
  }
  playSoundEffect(kEatSound, false);
  if (MyServerProxy* server = actview::server())
    server->GetPeachState(0,
                          [self = engine::NodeHandle<EatPeachLayer>(this)](const DataContract::EatPeachStatus& r) {
                            if (r.error() != DataContract::ERR_OK) {
                              showReplyError(r.error());
                              return;
                            }
                            eatPeachData::GetSingletonPtr()->setEatTime(r.peachstatus());
                            // Any state other than 0 keeps the cue lit.
                            if (eatPeachData::GetSingletonPtr()->getPeachStats() != 0) return;
                            gameCues().ClearCue(false, kCuePeach);
                            if (EatPeachLayer* panel = self.get())
                              if (ActivityMainLayer* hub = hubOf(panel))
                                hub->RefreshGameCue(ActivityMainLayer::kActivityPeachFeast, false);
                          },
                          {});
}

void EatPeachLayer::apFlyAction() {
  // Shows the same configured amount that applyMeal added to the action points.
  GainItemEffect::create(actview::configInt(kConfigMealObject), actview::configInt(kConfigMealPoints), 0, 0);
  refresh(0);
}

void EatPeachLayer::onBtnClose(engine::Object*) {
  // Must come before the removal: the guide finds the hub through the parent, which the removal
  // clears. Nothing may use the panel after the next line, since it may be deleted there.
  EatPeachLayerGuideFromClose();
  removeFromParentAndCleanup(true);
}

void EatPeachLayer::onExit() {
  // Brings the activity panel back only while the hub counts as opening it; going to a timed event
  // lowers that flag first. The lookup relies on the parent still being set while onExit runs.
  if (ActivityMainLayer::s_bIsOpening)
    if (ActivityMainLayer* hub = hubOf(this)) hub->showPanel();
  BlockingLayerHelper().removeTemporaryBlockingLayer();
  engine::Layer::onExit();
}

namespace {

void peachArrow(engine::Node* target, const engine::Point& dir) {
  GuideManager* guide = GuideManager::GetSingletonPtr();
  // Does nothing unless the peach guide is the current one and there is a target, so callers may
  // pass null.
  if (guide->getCurGuideType() != kGuidePeach || !target) return;
  guide->GuideReset(nullptr, target, guideArrowStep(guide->getCurGuideDate(), target, dir), true);
}

}  // namespace

void EatPeachLayer::EatPeachLayerGuideFromInit() { peachArrow(m_eat, engine::Point(0, 1)); }

void EatPeachLayer::EatPeachLayerGuideFromOnEat() {
  // The arrow comes before the guide is finished, because peachArrow acts only while this guide is
  // current.
  peachArrow(m_layout->findControl("closeBtn"), engine::Point(-1, 1));
  GuideManager::GetSingletonPtr()->SetGuideFinish(kGuidePeach);
}

void EatPeachLayer::EatPeachLayerGuideFromClose() {
  ActivityMainLayer* hub = hubOf(this);
  // Points at the hub panel's close button. If the hub, its panel or the button is absent, the
  // target is null and no arrow is set.
  peachArrow(hub && hub->panel() ? hub->panel()->findControl("closeItem") : nullptr, engine::Point(-1, 1));
}
