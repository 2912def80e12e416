/*
 * Builds the intro card for a guide type: the layout comes from XML, the Spine animations from the
 * guide's table row. `create` runs the whole build through `initWithType`, which also puts a
 * dimmed, blurred picture straight on the running scene. That picture is the scene's child and not
 * the card's, so `onButton` has to remove it by tag.
 */
#include "GuidePrelude.h"

#include "ConfigurableNode.h"
#include "GameException.h"
#include "Global.h"
#include "GuideFun.h"
#include "Navigator.h"
#include "SpineAnimation.h"
#include "StringUtil.h"
#include "VisualHelpers.h"
#include "base/Log.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"

bool GuidePrelude::m_bIsShow = false;

namespace {

constexpr const char* kLayoutFile = "guide/GuidePrelude.xml";
constexpr int kFirstAnimationParam = 10;
constexpr int kLastAnimationParam = 16;

}  // namespace

// `right` and `left` hold the outermost places so far. For a count of 4 both start at -85, then
// the steps give 85, -255 and 255.
std::vector<engine::Point> guidePreludePlaces(int count, float y) {
  std::vector<engine::Point> places;
  if (count <= 0) return places;
  float right = count % 2 == 1 ? 0 : -kGuidePreludeSpacing / 2;
  float left = right;
  places.emplace_back(right, y);
  for (int k = 1; k < count; ++k) {
    if (k % 2 == 1) {
      right += kGuidePreludeSpacing;
      places.emplace_back(right, y);
    } else {
      left -= kGuidePreludeSpacing;
      places.emplace_back(left, y);
    }
  }
  return places;
}

// A type without a row gives an empty list, and the card then shows no animations. A text with the
// wrong number of parts is skipped and the scan goes on, while an empty one ends it.
std::vector<std::vector<std::string>> guidePreludeAnimations(int guideType) {
  std::vector<std::vector<std::string>> out;
  if (GuideFun::m_GuideTypeToId.count(guideType) == 0) return out;
  const tables::GuideTableRecord* row = GuideFun::guideRow(guideType);
  if (!row) return out;
  for (int n = kFirstAnimationParam; n <= kLastAnimationParam; ++n) {
    const std::string& text = row->GuideParam[static_cast<size_t>(n - 2)].param;
    if (text.empty()) break;
    std::vector<std::string> parts = split(text, ';');
    if (parts.size() == 3) out.push_back(std::move(parts));
  }
  return out;
}

GuidePrelude* GuidePrelude::create(int guideType) {
  auto* card = new GuidePrelude();
  if (!card->initWithType(guideType)) {
    delete card;
    return nullptr;
  }
  card->autorelease();
  return card;
}

GuidePrelude::~GuidePrelude() { m_bIsShow = false; }

bool GuidePrelude::initWithType(int guideType) {
  if (!engine::Layer::init()) return false;
  m_guideType = guideType;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  try {
    m_layout = ConfigurableNode::create(win, kLayoutFile);
  } catch (const GameException& e) {
    engine::logMessage("guide prelude: %s", e.what());
    m_layout = nullptr;
  }
  // Leaves before anything is added to the scene, so a failed card puts no snapshot there.
  if (!m_layout) return false;
  addChild(m_layout);
  if (auto* button = m_layout->findControl<engine::MenuItem>("GuidePreludeBtn"))
    // Not the retaining target: the button is the card's own descendant.
    button->setCallback([this](engine::Object* sender) { onButton(sender); });

  // The card has no parent yet while it is being built, so the picture cannot contain the card
  // itself.
  if (engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene()) {
    if (engine::Sprite* shot = blur(scene, 0)) {
      shot->setColor(engine::Color3B(170, 170, 170));
      shot->setPosition(engine::Point(win.width / 2, win.height / 2));
      scene->addChild(shot, 0, kGuidePreludeSnapshotTag);
    }
  }

  engine::Node* frame = m_layout->findControl("GuidePrelude");
  engine::Node* offset = m_layout->findControl("verticalOffset");
  if (frame) {
    const float y = offset ? offset->getContentSize().height : 0;
    const auto animations = guidePreludeAnimations(guideType);
    const auto places = guidePreludePlaces(static_cast<int>(animations.size()), y);
    const engine::Size s = frame->getContentSize();
    // `places` was made from `animations.size()`, so both share the index `k`. An animation that
    // fails to load leaves its place empty and the others do not move up.
    for (size_t k = 0; k < animations.size(); ++k) {
      const auto& a = animations[k];
      SpineAnimation* anim = SpineAnimation::create(a[0].c_str(), a[1].c_str(), nullptr);
      if (!anim) continue;
      anim->PlayAnimation(a[2].c_str(), true);
      anim->setPosition(engine::Point(s.width / 2 + places[k].x, s.height / 2 + places[k].y));
      frame->addChild(anim);
    }
  }
  m_bIsShow = true;
  return true;
}

void GuidePrelude::onButton(engine::Object*) {
  engine::Director* director = engine::Director::sharedDirector();
  // Taken before the replacement, because the snapshot hangs on the old scene and the running
  // scene may be another one afterwards.
  engine::Scene* leaving = director->getRunningScene();
  navigator().replaceScene(ScreenId::Hub);
  if (leaving) leaving->removeChildByTag(kGuidePreludeSnapshotTag, true);
}
