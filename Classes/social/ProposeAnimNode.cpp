/*
 * Builds the picture of a proposal's outcome on a shaded frame. For a failure initWith stops at
 * the refusal picture; for a success it finds the partner's card, in the friend list or by
 * request, and either way hands it to buildCouple. That draws the two figures and starts the timer
 * behind typeBubble, which lengthens the bubble's text until it is complete.
 */
#include "ProposeAnimNode.h"

#include <cstdlib>

#include "ConfigurableNode.h"
#include "BattleService.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "DictionaryText.h"
#include "GameTables.h"
#include "Global.h"
#include "Layout.h"
#include "MyServerProxy.h"
#include "RecordHelpers.h"
#include "SocialLayer.h"
#include "SpineAnimation.h"
#include "StringUtil.h"
#include "VisualHelpers.h"
#include "actions/ActionComposite.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "node/NodeHandle.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "text/TextMetrics.h"

namespace {

constexpr int kBubbleText = 2162;
constexpr int kFigureScaleConfig = 1500;
const engine::Size kFrameSize(640, 440);
const engine::Size kCoupleSize(600, 400);

}  // namespace

// Stops at the first character that would pass the limit, even if a later, shorter one would still
// fit, so the result is a true prefix. Cutting by bytes alone could hand the label half a
// character.
std::string typedPrefix(const std::string& text, size_t bytes) {
  std::string out;
  for (const std::string& c : engine::text::splitCharacters(text)) {
    if (out.size() + c.size() > bytes) break;
    out += c;
  }
  return out;
}

ProposeAnimNode* ProposeAnimNode::create(int kind, uint64_t partnerId) {
  if (kind != ANIM_SUCCESS && kind != ANIM_FAILED) return nullptr;
  return engine::createAutoreleasedWith<ProposeAnimNode>(
      [&](ProposeAnimNode* n) { return n->initWith(kind, partnerId); });
}

bool ProposeAnimNode::initWith(int kind, uint64_t partnerId) {
  if (!engine::Layer::init()) return false;
  m_kind = kind;
  m_partnerId = partnerId;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  setTouchMode(engine::kTouchesOneByOne);
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  // Without a Global the shade gets opacity 0, and the node is still built.
  const int shade = Global::sharedGlobal() ? Global::sharedGlobal()->m_nShadeOpacity : 0;
  addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, static_cast<uint8_t>(shade)), win.width, win.height));
  if (ConfigurableNode* frame = createDecoBg(1, kFrameSize)) {
    Layout(frame, kAnchorCenter, this, kAnchorCenter, engine::Point(0, 0), true);
    addChild(frame);
  }
  if (kind == ANIM_FAILED) {
    if (engine::Sprite* fail = engine::Sprite::create("Mail/propose_fail.png")) {
      fail->setScale(2);
      Layout(fail, kAnchorCenter, this, kAnchorCenter, engine::Point(0, 0), true);
      addChild(fail);
    }
    return true;
  }
  // A friend's card is at hand, so the couple is built before initWith returns and the return
  // skips the request.
  for (const DataContract::UserInfo& f : SocialLayer::s_obFriendList.info()) {
    if (f.heroinfo().id() != partnerId) continue;
    buildCouple(f.heroinfo());
    return true;
  }
  MyServerProxy* proxy = Global::sharedGlobal() ? Global::serverProxy() : nullptr;
  // A missing proxy does not fail the creation: the frame shows alone and still closes on a touch.
  if (!proxy) return true;
  // Until an accepted reply arrives the frame stands alone, couple() is null and both figure ids
  // are 0; a refusal leaves it that way.
  checkedRequest(
      this, [&](auto reply) { proxy->GetUserDetailInfo(partnerId, reply, {}); },
      [](ProposeAnimNode* self, const DataContract::UserInfoMsg& reply) {
        self->buildCouple(reply.info().heroinfo());
      });
  return true;
}

void ProposeAnimNode::buildCouple(const DataContract::CreatureBaseInfo& partner) {
  // The container doubles as the mark that the couple is built; a second call would otherwise add
  // another pair and another bubble.
  if (m_couple) return;
  m_couple = engine::Node::create();
  m_couple->setContentSize(kCoupleSize);
  Layout(m_couple, kAnchorCenter, this, kAnchorCenter, engine::Point(0, 0), true);
  addChild(m_couple);

  const engine::BlendFunc additive{engine::kBlendOne, engine::kBlendOneMinusSrcAlpha};
  if (engine::Sprite* glow = engine::Sprite::create("Mail/propose_success.png")) {
    glow->setScale(2);
    glow->setColor(engine::Color3B(128, 128, 128));
    glow->setBlendFunc(additive);
    Layout(glow, kAnchorCenter, m_couple, kAnchorCenter, engine::Point(0, 0), true);
    m_couple->addChild(glow);
  }
  if (engine::Sprite* pulse = engine::Sprite::create("Mail/propose_success.png")) {
    pulse->setScale(2);
    pulse->setOpacity(0);
    pulse->setBlendFunc(additive);
    Layout(pulse, kAnchorBottomLeft, m_couple, kAnchorBottomLeft, engine::Point(0, 0), true);
    m_couple->addChild(pulse);
    // One round takes 3 seconds, four fades of 0.75 each. The opacity 0 set above is seen only at
    // the start, since later rounds begin from the 100 that ends the last fade.
    pulse->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(0.75f, 180), engine::FadeTo::create(0.75f, 100),
                                 engine::FadeTo::create(0.75f, 255), engine::FadeTo::create(0.75f, 100), nullptr)));
  }

  if (engine::Scale9Sprite* papaw = engine::Scale9Sprite::create(engine::Rect(0, 20, 240, 30), "Mail/papaw.png")) {
    papaw->setPreferredSize(engine::Size(240, 120));
    Layout(papaw, kAnchorBottomRight, m_couple, kAnchorTopRight, engine::Point(185, 130), true);
    m_couple->addChild(papaw);
    // The label starts empty and typeBubble fills it from m_text. The text has to be set before
    // the timer first fires, because an empty one ends the typing at once.
    m_text = dictionaryText(kBubbleText);
    m_bubble = engine::LabelTTF::create("", getDefaultFont(), 24, engine::Size(180, 90), engine::kTextAlignmentLeft);
    Layout(m_bubble, kAnchorCenter, papaw, kAnchorCenter, engine::Point(-15, 8), true);
    papaw->addChild(m_bubble);
    schedule(schedule_selector(ProposeAnimNode::typeBubble), kTickSeconds);
  }

  const DataContract::CreatureBaseInfo& hero = CGamePlay::getInstance()->m_userInfo.heroinfo();
  // An odd avatar id counts as female. Only the player's own id decides the order: player 2 with
  // partner 5 gives first 2 and second 5, player 1 with partner 5 gives first 5 and second 1.
  const bool heroFemale = hero.avatarid() % 2 == 1;
  const DataContract::CreatureBaseInfo* first = heroFemale ? &partner : &hero;
  const DataContract::CreatureBaseInfo* second = heroFemale ? &hero : &partner;
  m_firstAvatar = static_cast<int>(first->avatarid());
  m_secondAvatar = static_cast<int>(second->avatarid());
  const float scale = static_cast<float>(std::atoi(GameTables::current().configText(kFigureScaleConfig).c_str()));
  // Distances from the container's left edge in the order of figures, so the first stands to the
  // right of the second.
  const float xs[2] = {220, 150};
  const DataContract::CreatureBaseInfo* figures[2] = {first, second};
  for (int k = 0; k < 2; ++k) {
    engine::Node* figure = battleService().createFigure(static_cast<int>(figures[k]->avatarid()));
    // A figure that cannot be made is left out; the other keeps its place, because the position
    // comes from k.
    if (!figure) continue;
    // Each in the suit of his card, weapons put away.
    updateSuitGroup(battleService().asCharacter(figure), *figures[k], false);
    auto* animated = dynamic_cast<SpineAnimationProtocol*>(figure);
    if (SpineAnimation* skeleton = animated ? animated->GetSpineAnimation() : nullptr) {
      skeleton->setScale(scale);
      skeleton->PlayAnimation("wait", true);
    }
    Layout(figure, kAnchorBottom, m_couple, kAnchorBottomLeft, engine::Point(xs[k], 45), true);
    m_couple->addChild(figure);
  }
}

void ProposeAnimNode::typeBubble(float) {
  // Counts typed bytes, not shown characters: a text of 11 bytes goes 3, 6, 9, 11, the last step
  // cut to the size. A leading four-byte character shows nothing at 3 and appears at 6.
  m_typed = std::min(m_typed + kBytesPerTick, m_text.size());
  if (m_bubble) m_bubble->setString(typedPrefix(m_text, m_typed).c_str());
  // Tested after the label is set, so the last characters are shown before the timer stops.
  if (m_typed >= m_text.size()) unschedule(schedule_selector(ProposeAnimNode::typeBubble));
}

void ProposeAnimNode::onEnter() { engine::Layer::onEnter(); }
void ProposeAnimNode::onExit() {
  unschedule(schedule_selector(ProposeAnimNode::typeBubble));
  engine::Layer::onExit();
}

// Claiming the touch here is what brings its end to ccTouchEnded, which closes the node.
bool ProposeAnimNode::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }
void ProposeAnimNode::ccTouchEnded(engine::Touch*, engine::Event*) { removeFromParentAndCleanup(true); }
