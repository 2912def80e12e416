/*
 * Plays one of three full-screen sequences over a creature model or an equipment icon, then
 * removes the layer and reports back. Each create overload runs initCommon, takes the node as a
 * child and queues a start method as an action; that method loads the skeletal effects and chains
 * them into timed steps on the layer. An effect that fails to load is replaced by a delay, so the
 * chain still reaches its last step. That step and a tap both lead to end(), where m_bEnded lets
 * only the first call through.
 */
#include "EvolutionAnim.h"

#include <cstdlib>
#include <vector>

#include "GameTables.h"
#include "Global.h"
#include "Sound.h"
#include "SpineAnimation.h"
#include "StringUtil.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"

namespace {

constexpr int kEnhanceTimesConfig = 9000;  // "fade-in;fade-out;result" in seconds
constexpr float kModelScale = 1.3f;
constexpr float kFlash = 0.1f;
constexpr float kFlashTail = 0.4f;  // after the last flash, before the white goes
constexpr float kDarkenDelay = 0.6f;
constexpr float kRefreshDelay = 1.0f;
// Serves both as the opacity the dark layer starts with and as the amount added per tick.
constexpr int kDarkStep = 60;
constexpr int kDarkFull = 179;

// The result is in the node's own space, so it suits children of the node, not its siblings.
engine::Point centreOf(engine::Node* node) {
  const engine::Size s = node->getContentSize();
  return engine::Point(s.width / 2, s.height / 2);
}

// A hidden skeletal animation of `file` centred on `over` (in `over`'s
// parent's space), or null when the files do not load.
SpineAnimation* effect(const char* file, const char* atlas, float scale) {
  SpineAnimation* a = SpineAnimation::create(file, atlas, nullptr);
  if (!a) return nullptr;
  // Stays hidden until show() runs in the sequence; otherwise a later effect would be visible from
  // the start.
  a->setVisible(false);
  if (scale != 1) a->setScale(scale);
  return a;
}

// Plays `name` on `node` for its length (nothing without the node).
engine::FiniteTimeAction* play(SpineAnimation* node, const std::string& name, bool loop = false) {
  // The action lists end at the first null, so a null here would cut off every later step, end()
  // included. A zero delay keeps the list whole.
  if (!node) return engine::DelayTime::create(0);
  // The sequence runs on the layer, while TargetedAction redirects this one step to the effect
  // node.
  return engine::TargetedAction::create(node, SpineAnimationOperator::sharedOperator()->CreateAnimationAction(
                                                  name.c_str(), node->getAnimationLength(name), loop));
}

engine::FiniteTimeAction* show(engine::Node* node) {
  return node ? static_cast<engine::FiniteTimeAction*>(engine::TargetedAction::create(node, engine::Show::create()))
              : engine::DelayTime::create(0);
}

engine::FiniteTimeAction* drop(engine::Node* node) {
  return engine::CallFunc::create([node] {
    if (node) node->removeFromParentAndCleanup(true);
  });
}

}  // namespace

// Clamped to 0..kMaxTimes because the name must exist in the skeleton file: 3 gives "+3", 12 gives
// "+8", -1 gives "+0".
std::string EvolutionAnim::breakThroughName(int times) {
  if (times < 0) times = 0;
  if (times > kMaxTimes) times = kMaxTimes;
  return "+" + std::to_string(times);
}

const char* EvolutionAnim::glowName(int levels) { return levels <= 1 ? "effect_lvse" : "effect_chengse"; }

// Must agree with resultName: the single-level file is paired with the name "animation", and the
// shared file holds the numbered names.
const char* EvolutionAnim::resultFile(int levels) {
  return levels == 1 ? "effect_qianghuachenggong.json" : "effect_qianghuabaoji_01.json";
}

// 2 to 5 map to their own number, so 4 gives "effect_qianghuabaoji_04". The last name takes 6 and
// above, and also 0 or less, for which resultFile picks the shared file too.
std::string EvolutionAnim::resultName(int levels) {
  if (levels == 1) return "animation";
  if (levels >= 2 && levels <= 5) return "effect_qianghuabaoji_0" + std::to_string(levels);
  return "effect_qianghuabaoji_06";
}

EvolutionAnim* EvolutionAnim::create(engine::Node* model, int times, EvoType type, std::function<void()> callback,
                                     std::function<void()> refreshInfo) {
  return engine::createAutoreleasedWith<EvolutionAnim>([&](EvolutionAnim* layer) {
    // initCommon has to succeed before the lines below, since it sets the content size that
    // centreOf(layer) reads.
    if (!model || !layer->initCommon(std::move(callback))) return false;
    layer->m_pModel = model;
    layer->m_nTimes = times;
    layer->m_nType = type;
    layer->m_refreshInfo = std::move(refreshInfo);
    // Scaled before the bounding box is read, so the offset below uses the enlarged height. A
    // model 200 high at scale 1 becomes 260 high and is set 130 below the centre.
    model->setScale(model->getScale() * kModelScale);
    const engine::Point c = centreOf(layer);
    model->setPosition(engine::Point(c.x, c.y - model->boundingBox().size.height / 2));
    layer->addChild(model);
    // Queued as an action instead of called directly, so the caller has the layer in hand before
    // the sequence is built.
    layer->runAction(engine::CallFunc::create([layer] { layer->startBreakThrough(); }));
    playSoundEffect(kSound, false);
    return true;
  });
}

EvolutionAnim* EvolutionAnim::create(engine::Node* node, std::function<void()> callback) {
  return engine::createAutoreleasedWith<EvolutionAnim>([&](EvolutionAnim* layer) {
    if (!node || !layer->initCommon(std::move(callback))) return false;
    const int shade = Global::sharedGlobal() ? Global::sharedGlobal()->m_nShadeOpacity : 0;
    // Added before the icon at the same z-order, so it is drawn behind it. Without a Global the
    // shade is fully transparent.
    layer->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, static_cast<unsigned char>(shade))));
    layer->m_pNode = node;
    node->setVisible(false);
    node->setPosition(centreOf(layer));
    layer->addChild(node);
    layer->runAction(engine::CallFunc::create([layer] { layer->startEquipEvolution(); }));
    playSoundEffect(kSound, false);
    return true;
  });
}

EvolutionAnim* EvolutionAnim::create(engine::Node* node, int levels, std::function<void()> callback) {
  return engine::createAutoreleasedWith<EvolutionAnim>([&](EvolutionAnim* layer) {
    if (!node || !layer->initCommon(std::move(callback))) return false;
    layer->m_pNode = node;
    layer->m_nLevels = levels;
    node->setVisible(false);
    node->setPosition(centreOf(layer));
    layer->addChild(node, 1);
    layer->runAction(engine::CallFunc::create([layer] { layer->startEquipEnhance(); }));
    playSoundEffect(kSound, false);
    return true;
  });
}

EvolutionAnim::~EvolutionAnim() = default;

// Shared first step of all three create overloads. The callback is stored only once the base layer
// has initialised.
bool EvolutionAnim::initCommon(std::function<void()> callback) {
  if (!engine::Layer::init()) return false;
  m_callback = std::move(callback);
  setContentSize(engine::Director::sharedDirector()->getWinSize());
  // Touches go to lower priority numbers first, so the negative value puts this layer ahead of
  // those with higher ones.
  setTouchPriority(kTouchPriority);
  setTouchMode(engine::kTouchesOneByOne);
  setTouchEnabled(true);
  return true;
}

void EvolutionAnim::startBreakThrough() {
  // Added after the model at the same z-order, so the white covers it while shown.
  engine::LayerColor* white = engine::LayerColor::create(engine::Color4B(255, 255, 255, 230));
  addChild(white);
  std::vector<engine::FiniteTimeAction*> flashes;
  // Three rounds of 0.1 s on and 0.1 s off take 0.6 s; with the 0.4 s tail the white layer is gone
  // after 1 s. The first Spawn below waits for the same sum, so the two must change together.
  for (int i = 0; i < 3; ++i) {
    flashes.push_back(engine::Show::create());
    flashes.push_back(engine::DelayTime::create(kFlash));
    flashes.push_back(engine::Hide::create());
    flashes.push_back(engine::DelayTime::create(kFlash));
  }
  flashes.push_back(engine::DelayTime::create(kFlashTail));
  flashes.push_back(engine::RemoveSelf::create());
  white->runAction(engine::Sequence::create(flashes));

  SpineAnimation* burst = effect("tupodonghua.json", "actor/tupodonghua.atlas", 0.6f);
  if (burst) {
    burst->setPosition(m_pModel->getPosition());
    addChild(burst);
  }
  auto darken = engine::Sequence::create(engine::DelayTime::create(kDarkenDelay), engine::CallFunc::create([this] {
                                           m_pDark = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDarkStep));
                                           // z-order -1 puts the darkening behind the model, which
                                           // was added at 0.
                                           addChild(m_pDark, -1);
                                           schedule(schedule_selector(EvolutionAnim::updateOpacity), 0.03f);
                                         }),
                                         nullptr);
  auto refresh = engine::Sequence::create(engine::DelayTime::create(kRefreshDelay), engine::CallFunc::create([this] {
                                            // Only the hero type refreshes; for a pet the function
                                            // is ignored even when given. A tap that ends the
                                            // layer earlier stops this action, so the final
                                            // callback can't rely on the refresh having run.
                                            if (m_nType == kHero && m_refreshInfo) m_refreshInfo();
                                          }),
                                          nullptr);
  // The darkening begins during the flash; the burst follows once both
  // are through.
  runAction(engine::Sequence::create(
      engine::Spawn::create(engine::DelayTime::create(6 * kFlash + kFlashTail), darken, nullptr),
      engine::Spawn::create(
          engine::Sequence::create(show(burst), play(burst, breakThroughName(m_nTimes)), drop(burst), nullptr), refresh,
          nullptr),
      engine::CallFunc::create([this] {
        // Loaded only now, when the burst is over, so its steps need a second sequence on the
        // layer, and that one carries the call to end().
        SpineAnimation* shine =
            effect("effect_chongwuzhuangbeitupo_02.json", "actor/effect_chongwuzhuangbeitupo_02.atlas", 1);
        if (shine) {
          shine->setPosition(centreOf(m_pModel));
          // As a child of the model it inherits the model's scale, and the negative z-order draws
          // it behind.
          m_pModel->addChild(shine, -3);
        }
        runAction(engine::Sequence::create(show(shine), play(shine, "animation"), drop(shine),
                                           engine::CallFunc::create([this] { end(); }), nullptr));
      }),
      nullptr));
}

// Raises the opacity from 60 to 120 to 180 on two ticks; the third sees 180 above kDarkFull and
// stops the timer. The test comes before the addition, so the value never passes 180 and stays
// within a byte.
void EvolutionAnim::updateOpacity(float) {
  if (!m_pDark) return;
  if (m_pDark->getOpacity() > kDarkFull) {
    unschedule(schedule_selector(EvolutionAnim::updateOpacity));
    return;
  }
  m_pDark->setOpacity(m_pDark->getOpacity() + kDarkStep);
}

void EvolutionAnim::startEquipEvolution() {
  SpineAnimation* first =
      effect("effect_chongwuzhuangbeitupo_01.json", "actor/effect_chongwuzhuangbeitupo_01.atlas", 0.6f);
  if (first) {
    // This effect is a child of the layer and takes the icon's position, while the second is a
    // child of the icon and takes the icon's inner centre.
    first->setPosition(m_pNode->getPosition());
    addChild(first);
  }
  SpineAnimation* second =
      effect("effect_chongwuzhuangbeitupo_02.json", "actor/effect_chongwuzhuangbeitupo_02.atlas", 1);
  if (second) {
    second->setPosition(centreOf(m_pNode));
    m_pNode->addChild(second, -3);
  }
  // The icon must be shown before the second effect, because children of a hidden node are not
  // drawn.
  runAction(engine::Sequence::create(show(first), play(first, "animation"), drop(first), show(m_pNode), show(second),
                                     play(second, "animation"), drop(second),
                                     engine::CallFunc::create([this] { end(); }), nullptr));
}

void EvolutionAnim::startEquipEnhance() {
  const std::vector<std::string> times = split(GameTables::current().configText(kEnhanceTimesConfig), ';');
  // A missing field counts as 0 seconds, and so does text that atof can't read. "0.5;0.3;2" gives
  // a fade-in of 0.5, a fade-out of 0.3 and a result time of 2.
  auto seconds = [&times](size_t i) { return i < times.size() ? static_cast<float>(std::atof(times[i].c_str())) : 0; };
  const float fadeIn = seconds(0);
  const float fadeOut = seconds(1);
  const float resultTime = seconds(2);
  SpineAnimation* glow = effect("effect_qianghuabaoji_02.json", "actor/effect_qianghuabaoji_01.atlas", 1);
  if (glow) {
    glow->setPosition(m_pNode->getPosition());
    addChild(glow, 0);
  }
  SpineAnimation* result = effect(resultFile(m_nLevels), "actor/effect_qianghuabaoji_01.atlas", 1);
  if (result) {
    result->setPosition(m_pNode->getPosition());
    addChild(result, 3);
  }
  // The result is given the configured time, not its own animation length. The fallback delay
  // lasts equally long, so the glow starts at the same moment either way.
  auto resultPart =
      result ? engine::TargetedAction::create(
                   result, engine::Spawn::create(engine::Show::create(),
                                                 SpineAnimationOperator::sharedOperator()->CreateAnimationAction(
                                                     resultName(m_nLevels).c_str(), resultTime, false),
                                                 nullptr))
             : static_cast<engine::FiniteTimeAction*>(engine::DelayTime::create(resultTime));
  // Spawn lasts as long as its longest part, so this step takes the fade-in time or one glow
  // length, whichever is greater.
  auto glowPart = glow ? engine::TargetedAction::create(
                             glow, engine::Spawn::create(
                                       engine::FadeIn::create(fadeIn), engine::Show::create(),
                                       SpineAnimationOperator::sharedOperator()->CreateAnimationAction(
                                           glowName(m_nLevels), glow->getAnimationLength(glowName(m_nLevels)), true),
                                       nullptr))
                       : static_cast<engine::FiniteTimeAction*>(engine::DelayTime::create(fadeIn));
  // The fades run on the effects themselves and the sequence does not wait for them; the delay of
  // fadeOut that follows keeps the layer until they finish.
  auto fade = engine::CallFunc::create([glow, result, fadeOut] {
    if (glow) glow->runAction(engine::FadeOut::create(fadeOut));
    if (result) result->runAction(engine::FadeOut::create(fadeOut));
  });
  runAction(engine::Sequence::create(resultPart, glowPart, fade, engine::DelayTime::create(fadeOut),
                                     engine::CallFunc::create([this] { end(); }), nullptr));
}

// Reached from the last step of a sequence or from a tap. The flag is set before anything else, so
// a call made from within the callback returns at once. The extra reference keeps the layer alive
// after its parent lets go, until release(), and the callback is moved to a local so that it
// doesn't depend on the member.
void EvolutionAnim::end() {
  if (m_bEnded) return;
  m_bEnded = true;
  // Off the parent first: the callback may free the screen holding us.
  retain();
  std::function<void()> callback = std::move(m_callback);
  removeFromParentAndCleanup(true);
  if (callback) callback();
  release();
}

// Claiming each touch keeps it with this layer and makes the matching ccTouchEnded arrive here.
bool EvolutionAnim::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }

// The layer closes when the finger lifts, with the same callback as a full run.
void EvolutionAnim::ccTouchEnded(engine::Touch*, engine::Event*) { end(); }
