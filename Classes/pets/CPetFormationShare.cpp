/*
 * Shows the hero and the pets of the team as a row of running figures on a panel over a blurred
 * picture of the running scene, and passes the platform of the tapped button to the share bridge.
 * init makes the blurred backdrop, builds the panel with its buttons and figures, and then hides
 * it behind a snapshot of itself for the opening animation. callAfterAction ends the opening by
 * swapping the snapshot for the live panel, at once if there is nothing to animate. The blocking
 * layer added in init is taken away in onExit.
 */
#include "CPetFormationShare.h"

#include <cmath>

#include "BlockingLayer.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "Layout.h"
#include "PetViews.h"
#include "ShareApp.h"
#include "SpineAnimation.h"
#include "VisualEffects.h"
#include "VisualHelpers.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "sprite/ClippingNode.h"
#include "render/RenderTexture.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "touch/TouchDispatcher.h"

namespace formationshare {

// Gives each of the n + 1 figures one spacing, centres that row in the width and shifts it 20 to
// the right. The hero stands rightmost, the pets follow to the left in order. If kFigureSpacing
// were 100, two pets in a width of 768 give floor(20 + (768 - 300) * 0.5) = 254, so the hero is at
// 454 and the pets at 354 and 254.
Positions positions(int petCount, float layoutWidth) {
  Positions p;
  // A negative count is taken as no pets: the hero stands alone and `pets` stays empty.
  const int n = petCount < 0 ? 0 : petCount;
  const float row = kFigureSpacing * static_cast<float>(n);
  const float c = row + std::floor(20 + (layoutWidth - (row + kFigureSpacing)) * 0.5f);
  p.hero = c;
  for (int i = 0; i < n; ++i) p.pets.push_back(c - kFigureSpacing * static_cast<float>(i + 1));
  return p;
}

}  // namespace formationshare

namespace {

const engine::Size kLayoutSize(768, 512);
const engine::Size kPictureSize(705, 310);
// Smaller than the picture by 4 each way, so the clip also trims the outer edge of the landscape
// and its frame.
const engine::Size kStencilSize(701, 306);
const engine::Size kShareButtonSize(180, 55);
const engine::Rect kInsets(10, 10, 20, 20);
// Corner of the part cut out of the landscape picture. With kPictureSize it reaches to 1405 by
// 710, which the picture file has to cover.
const engine::Point kLandscapeOrigin(700, 400);
constexpr int kShareButtonBg = 14;
constexpr int kShareButtonPressedBg = 13;
constexpr float kOpeningTime = 0.1f;
const engine::Color3B kBackdropTint(170, 170, 170);

engine::Scene* runningScene() { return engine::Director::sharedDirector()->getRunningScene(); }

}  // namespace

CPetFormationShare* CPetFormationShare::create() { return engine::createAutoreleased<CPetFormationShare>(); }

bool CPetFormationShare::init() {
  if (!engine::Layer::init()) return false;
  BlockingLayerHelper::addTemporaryBlockingLayer(kTouchPriority);
  setTouchPriority(kTouchPriority);
  setTouchMode(engine::kTouchesOneByOne);
  setTouchEnabled(true);
  ignoreAnchorPointForPosition(false);
  const engine::Size size = getContentSize();
  // Without a running scene or a blurred picture the layer opens with no backdrop, and the opening
  // animation is skipped below.
  if (engine::Scene* running = runningScene())
    if (engine::Sprite* backdrop = blur(running, 1)) {
      backdrop->setColor(kBackdropTint);
      backdrop->setPosition(engine::Point(size.width / 2, size.height / 2));
      addChild(backdrop);
      m_pBackdrop = backdrop;
    }
  LoadXmlNode();
  if (!m_pLayout) return false;
  // Taken while the layout is still visible, as a hidden node draws nothing. The figures are
  // hidden until their actions start, so they are not in the snapshot.
  engine::RenderTexture* texture = getRenderTexture(m_pLayout, -1, -1);
  engine::Sprite* snapshot = texture ? engine::Sprite::createWithTexture(texture->getTexture()) : nullptr;
  if (snapshot) {
    // A render texture holds its picture upside down.
    snapshot->setFlipY(true);
    snapshot->setPosition(m_pLayout->getPosition());
    addChild(snapshot, kLayoutZ);
    m_pSnapshot = snapshot;
    m_pLayout->setVisible(false);
  }
  // The layer may be gone before the animation ends, so the callback reaches it through a handle
  // and checks it instead of keeping `this`.
  engine::NodeHandle<CPetFormationShare> self(this);
  engine::CallFuncN* done = engine::CallFuncN::create([self](engine::Node*) {
    if (CPetFormationShare* layer = self.get()) layer->callAfterAction();
  });
  auto* backdrop = dynamic_cast<engine::Sprite*>(m_pBackdrop);
  if (backdrop && snapshot)
    runBlurAction(backdrop, snapshot, done, kOpeningTime);
  else
    callAfterAction();
  return true;
}

// The last argument makes the layer swallow the touches it claims, so they do not reach delegates
// asked after it.
void CPetFormationShare::registerWithTouchDispatcher() {
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void CPetFormationShare::onExit() {
  BlockingLayerHelper().removeTemporaryBlockingLayer();
  engine::Layer::onExit();
}

void CPetFormationShare::callAfterAction() {
  if (m_pSnapshot) m_pSnapshot->setVisible(false);
  if (m_pLayout) m_pLayout->setVisible(true);
}

// Leaves m_pLayout null if the layout cannot be made, which init turns into its own failure. The
// formation is built last because it measures m_pLayout and is added to it.
void CPetFormationShare::LoadXmlNode() {
  m_pLayout = ConfigurableNode::create(kLayoutSize, kLayoutFile);
  if (!m_pLayout) return;
  const engine::Size size = getContentSize();
  m_pLayout->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_pLayout->setPosition(engine::Point(size.width / 2, size.height / 2));
  addChild(m_pLayout, kLayoutZ);
  // As the layer swallows touches, the buttons can react only if kMenuPriority is asked ahead of
  // kTouchPriority.
  if (auto* menu = m_pLayout->findControl<engine::Menu>("activityMenu")) menu->setTouchPriority(kMenuPriority);
  const struct {
    const char* name;
    void (CPetFormationShare::*handler)(engine::Object*);
  } buttons[] = {{"shareItemWeixin", &CPetFormationShare::OnBtnShareWeixin},
                 {"shareItemTencent", &CPetFormationShare::OnBtnShareTecent},
                 {"shareItemSina", &CPetFormationShare::OnBtnShareSina}};
  for (const auto& b : buttons) {
    auto* item = m_pLayout->findControl<engine::MenuItemImage>(b.name);
    // A button the layout does not have is skipped, and the others still get their pictures and
    // handlers.
    if (!item) continue;
    if (engine::Node* normal = createDecoBg(kShareButtonBg, kShareButtonSize)) item->setNormalImage(normal);
    if (engine::Node* pressed = createDecoBg(kShareButtonPressedBg, kShareButtonSize)) item->setSelectedImage(pressed);
    bindTap(item, this, b.handler);
  }
  bindTap(m_pLayout->findControl<engine::MenuItemImage>("closeItem"), this, &CPetFormationShare::OnBtnClose);
  GetPetFormationTexture();
}

// Nests the clipping node, the landscape and the frame, so one stencil cuts both pictures. If the
// landscape cannot be loaded, the node comes back empty but with its full size, which the caller
// measures.
engine::Node* CPetFormationShare::CreatePetFormationBg() {
  engine::Scale9Sprite* stencil = engine::Scale9Sprite::create(kInsets, "CommonRes/stencil.png");
  engine::ClippingNode* clipper = engine::ClippingNode::create();
  clipper->setContentSize(kPictureSize);
  clipper->setAnchorPoint(engine::Point(0, 0));
  // Content shows only where the stencil picture's alpha is above one half, so its shape counts
  // and not just its rectangle.
  clipper->setAlphaThreshold(0.5f);
  if (stencil) {
    stencil->setPreferredSize(kStencilSize);
    Layout(stencil, kAnchorTopLeft, clipper, kAnchorTopLeft, engine::Point(-2, -1), true);
    clipper->setStencil(stencil);
  }
  engine::Sprite* landscape = engine::Sprite::create(
      "CreateCharLayer/Loginlayer-2.png",
      engine::Rect(kLandscapeOrigin.x, kLandscapeOrigin.y, kPictureSize.width, kPictureSize.height));
  if (!landscape) return clipper;
  Layout(landscape, kAnchorTopLeft, clipper, kAnchorTopLeft, engine::Point(0, 0), true);
  clipper->addChild(landscape);
  if (engine::Scale9Sprite* frame = engine::Scale9Sprite::create(kInsets, "CommonRes/bg09.png")) {
    frame->setPreferredSize(kPictureSize);
    Layout(frame, kAnchorTopLeft, landscape, kAnchorTopLeft, engine::Point(0, 0), true);
    landscape->addChild(frame);
  }
  return clipper;
}

// Returns no texture: the formation is built from live nodes under m_pLayout, which must exist
// already.
void CPetFormationShare::GetPetFormationTexture() {
  const DataContract::UserInfo& user = CGamePlay::getInstance()->m_userInfo;
  const float width = m_pLayout->getContentSize().width;
  engine::Node* background = CreatePetFormationBg();
  m_pFormationNode = engine::Node::create();
  m_pFormationNode->setContentSize(background->getContentSize());
  // The sum equals (width - 705) / 2 and so centres the picture: for a width of 768 it is 20 +
  // 46.5 - 35 = 31.5, with 31.5 left on the other side.
  Layout(m_pFormationNode, kAnchorTopLeft, m_pLayout, kAnchorTopLeft, engine::Point(20 + (width - 675) * 0.5f - 35, 60),
         true);
  m_pLayout->addChild(m_pFormationNode);
  Layout(background, kAnchorTopLeft, m_pFormationNode, kAnchorTopLeft, engine::Point(0, 0), true);
  // Added before the figures: the pets share its z of 0 and are drawn over it only because they
  // come later.
  m_pFormationNode->addChild(background);

  // The team's empty places (Id 0) have nobody to show.
  std::vector<const DataContract::CreatureBaseInfo*> team;
  for (const auto& card : user.petinfo())
    if (card.id() != 0) team.push_back(&card);
  // Counts the filled places only, so the row closes up: ids 7, 0, 9 give two pets side by side.
  const formationshare::Positions at = formationshare::positions(static_cast<int>(team.size()), width);
  auto place = [this](int avatarId, float x, int z, const DataContract::CreatureBaseInfo* hero) {
    SpineAnimation* figure = createCreatureModel(avatarId, 1);
    if (!figure) return;
    // Only the hero is passed with its data and dressed; pets come with null.
    if (hero) dressHeroFigure(figure, static_cast<int>(hero->typeid_()), true);
    figure->setAnchorPoint(engine::Point(0, 0));
    figure->setPosition(engine::Point(x, formationshare::kFigureY));
    // Hidden until the first step of the action shows it and starts "run", so the figure is not
    // seen standing still before.
    figure->setVisible(false);
    m_pFormationNode->addChild(figure, z);
    figure->runAction(engine::Sequence::create(
        engine::Show::create(), SpineAnimationOperator::sharedOperator()->CreateAnimationAction("run", 0, true),
        nullptr));
    m_figures.push_back(figure);
  };
  place(static_cast<int>(user.heroinfo().avatarid()), at.hero, kHeroZ, &user.heroinfo());
  // `at.pets` has one entry for each team member, so the index fits both; the first pet stands
  // next to the hero.
  for (size_t i = 0; i < team.size(); ++i) place(static_cast<int>(team[i]->avatarid()), at.pets[i], 0, nullptr);
}

void CPetFormationShare::share(int platform) {
  // The bridge reports the share to the server itself.
  shareApp::getShareAppInstance()->shareAppToPlatform(kShareFormation, platform);
}

void CPetFormationShare::OnBtnShareWeixin(engine::Object*) { share(kShareWeChat); }
void CPetFormationShare::OnBtnShareTecent(engine::Object*) { share(kShareTencentWeibo); }
void CPetFormationShare::OnBtnShareSina(engine::Object*) { share(kShareSinaWeibo); }
// Removal from the running scene leads to onExit, which also takes the blocking layer away.
void CPetFormationShare::OnBtnClose(engine::Object*) { removeFromParentAndCleanup(true); }
