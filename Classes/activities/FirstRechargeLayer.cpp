/*
 * Builds the first-recharge window and fills its prize slots by evaluating a configured
 * expression. init makes the layout, wires the buttons and marks the guide finished; onEnter then
 * adds the sparkle and runs fillPrizes. There a Do call in the text hands its string to prizeOf
 * and the result to setPrizeIco, which takes the slots in order through m_filled until m_full
 * stops it.
 */
#include "FirstRechargeLayer.h"

#include <cerrno>
#include <cstdlib>

#include "ActivityViews.h"
#include "ConfigurableNode.h"
#include "ExprEval.h"
#include "GameCallbacks.h"
#include "GameException.h"
#include "GameTables.h"
#include "GuideManager.h"
#include "Layout.h"
#include "Navigator.h"
#include "ObjectIcons.h"
#include "SplitFields.h"
#include "VisualEffects.h"
#include "base/Log.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "sprite/ParticleSystem.h"
#include "sprite/Sprite.h"

namespace {

constexpr size_t kIdField = 5;  // 0-based: the 6th field
constexpr size_t kCountField = 6;
constexpr const char* kLayoutFile = "activity/firstRechargeAward.xml";

// Replaces the evaluator's functions of this window by ones that reach no
// window, once the text is evaluated.
void unbindPrizeFunctions() {
  // The registry is static, so the window's Do would outlast the evaluation while holding the
  // window and a local evaluator by reference; a later text that calls Do would then reach objects
  // that are gone.
  ExprEval::RegisterFunction("Do", [](const std::vector<double>&) { return 0.0; });
}

}  // namespace

bool firstrecharge::prizeOf(const std::string& text, int32_t& objectId, int32_t& count) {
  const std::vector<std::string> fields = SplitFields(text, ',');
  // Index 6 needs at least seven fields. On failure the outputs stay as the caller set them, and
  // fields past the seventh are ignored.
  if (fields.size() <= kCountField) return false;
  // A field without digits reads as 0.
  objectId = static_cast<int32_t>(std::strtoull(fields[kIdField].c_str(), nullptr, 10));
  count = static_cast<int32_t>(std::strtoull(fields[kCountField].c_str(), nullptr, 10));
  return true;
}

FirstRechargeLayer* FirstRechargeLayer::create() { return engine::createAutoreleased<FirstRechargeLayer>(); }

FirstRechargeLayer::~FirstRechargeLayer() = default;

bool FirstRechargeLayer::init() {
  if (!DefaultConfigurableDataSource::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  m_backdrop = actview::tintedBackdrop();
  if (m_backdrop) addChild(m_backdrop, -1);
  m_layout = ConfigurableNode::create(win, kLayoutFile, this);
  if (!m_layout) return false;
  m_layout->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_layout->setPosition(engine::Point(win.width / 2, win.height / 2));
  addChild(m_layout);
  // A window without its close button would hold the hub for good.
  engine::MenuItem* close = m_layout->findPlacedButton("closeItem");
  if (!close) return false;
  close->setCallback([this](engine::Object* sender) { onMenuClose(sender); });
  if (engine::MenuItem* recharge = m_layout->findControl<engine::MenuItem>("recharge"))
    recharge->setCallback([this](engine::Object* sender) { onMenuRecharge(sender); });
  // Comes after the checks above, so a window that could not be built does not complete the guide.
  FirstRechargeGuideFromInit();
  return true;
}

void FirstRechargeLayer::onEnter() {
  DefaultConfigurableDataSource::onEnter();
  engine::Node* spot = m_layout->findControl("sprite1");
  engine::Node* effect = m_layout->findControl("effect");
  // "effect" is just a template: it lends its scale and an offset, while the particles become a
  // child of "sprite1".
  if (spot && effect)
    if (engine::ParticleSystemQuad* sparkle = engine::ParticleSystemQuad::create("effect/shouchoulizi.plist")) {
      if (engine::Sprite* texture = engine::Sprite::create("effect/shouchou.png"))
        sparkle->setTexture(texture->getTexture());
      sparkle->setScaleX(effect->getScaleX());
      sparkle->setScaleY(effect->getScaleY());
      const engine::Size offset = effect->getContentSize();
      // The content size of "effect" serves as the offset from the centre of "sprite1", not as a
      // size.
      Layout(sparkle, kAnchorCenter, spot, kAnchorCenter, engine::Point(offset.width, offset.height), true);
      spot->addChild(sparkle);
    }
  fillPrizes();
  m_layout->refresh();
  runFlyOutAction(m_layout, 0, nullptr);
}

void FirstRechargeLayer::fillPrizes() {
  ExprEval eval;
  eval.SetArgumentSeparator(',');
  // An unknown function stops the evaluation, so More has to exist for the Do calls after it to
  // run.
  ExprEval::RegisterFunction("More", [](const std::vector<double>&) { return 0.0; });
  // The work is the side effect. The 0 returned lets a text chain its calls with +, as in
  // Do('...')+Do('...').
  ExprEval::RegisterFunction("Do", [this, &eval](const std::vector<double>&) {
    int32_t id = 0, count = 0;
    // A text of fewer fields names no prize.
    if (eval.mStringArgs && !eval.mStringArgs->empty() && firstrecharge::prizeOf(eval.mStringArgs->front(), id, count))
      setPrizeIco(id, count);
    return 0.0;
  });
  const std::string text = GameTables::current().configText(kPrizeConfig);
  // A bad text shows up either as an error code or as a GameException. Both are logged and neither
  // leaves the function, so the unbinding below still runs.
  try {
    eval.Eval(text.c_str());
    if (eval.GetErrorCode() != ExprEval::kNoError)
      engine::logMessage("first recharge: prize text of configuration %d unreadable (error %d)", kPrizeConfig,
                         eval.GetErrorCode());
  } catch (const GameException& e) {
    engine::logMessage("first recharge: prize text of configuration %d: %s", kPrizeConfig, e.what());
  }
  unbindPrizeFunctions();
}

void FirstRechargeLayer::setPrizeIco(int32_t objectId, int32_t count) {
  if (m_full) return;
  auto* slot = m_layout->findControl<engine::MenuItemSprite>("item" + std::to_string(m_filled));
  if (!slot) {
    // The first missing name ends the row for good. With slots item0 to item2 and five prizes, the
    // fourth finds no item3 and sets the flag, and the fifth returns at once.
    m_full = true;
    return;
  }
  if (engine::Node* icon = createObjectIcon(slot->getContentSize(), objectId, count, false, true, nullptr, -1))
    slot->setNormalImage(icon);
  // The click handler passes on just the slot, so the tag is what ties it to its object id.
  slot->setTag(objectId);
  slot->setVisible(true);
  slot->setCallback([](engine::Object* sender) { GAME_CALLBACKS::shared()->onObjectClicked(sender); });
  ++m_filled;
}

void FirstRechargeLayer::onMenuClose(engine::Object*) { removeFromParentAndCleanup(true); }

void FirstRechargeLayer::onMenuRecharge(engine::Object*) {
  // The window goes before the scene it sits on is replaced.
  retain();
  // Removal drops the parent's reference; the one taken above keeps the window alive until the
  // navigation has returned.
  removeFromParentAndCleanup(true);
  navigator().replaceScene(ScreenId::ShopBuyDiamond, ScreenArgs{0});
  release();
}

void FirstRechargeLayer::FirstRechargeGuideFromInit() {
  GuideManager* guide = GuideManager::GetSingletonPtr();
  guide->GuideEnd();
  guide->SetGuideFinish(kGuide);
}
