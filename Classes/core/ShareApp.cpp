/*
 * Turns a moment of the game into a picture file plus a text and hands both to the SDK's share
 * menu. A share usually starts in the pop-up, whose button handler passes content type and
 * platform to shareAppToPlatform. That draws the picture for the content, picks the text and calls
 * shareContentToPlatform, which opens the menu and then reports to Global. Invitations and
 * formations use the stored snapshot, so captureScreen has to run before them; the other kinds
 * draw what is on screen at that moment.
 */
#include "ShareApp.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "BattleService.h"
#include "GameException.h"
#include "Global.h"
#include "HintBox.h"
#include "SocialService.h"
#include "Layout.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VendorSdk.h"
#include "VisualHelpers.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "render/RenderTexture.h"
#include "sprite/Sprite.h"
#include "touch/Touch.h"

namespace {

const char* const kLogo = "login_layer/logo.png";

// Renders `node` at its own size into `file` below the writable path.
void renderTo(engine::Node* node, const char* file) {
  // A null texture writes no file, and the caller is not told.
  engine::RenderTexture* texture = getRenderTexture(node, -1, -1);
  if (texture) texture->saveToFile(file);
}

}  // namespace

shareApp* shareApp::getShareAppInstance() {
  // Built on the first call and destroyed at process exit, where the destructor gives back the
  // last snapshot.
  static shareApp instance;
  return &instance;
}

shareApp::~shareApp() { releaseSnapshot(); }

// Can be called repeatedly: the pointer is cleared, so the reference taken in captureScreen is
// given back once.
void shareApp::releaseSnapshot() {
  if (m_snapshot) m_snapshot->release();
  m_snapshot = nullptr;
}

// Passes on the key as it is now, so setAppKey has to come first.
void shareApp::initAndroid() { C2DXShareSDK::open(m_appKey.c_str(), false); }

void shareApp::captureScreen() {
  // The old snapshot goes first, so without a running scene none is left, rather than an outdated
  // one.
  releaseSnapshot();
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  m_snapshot = scene ? getRenderTexture(scene, -1, -1) : nullptr;
  if (m_snapshot) m_snapshot->retain();
}

// Reads one of the ten texts in record 7 of the share table. A missing table, a missing record or
// an index outside 0 to 9 gives an empty string.
std::string shareApp::sharedText(int index) const {
  const auto* table = Global::sharedGlobal()->m_pSharedSDKTable.get();
  const auto* row = table ? tables::FindRecord(*table, 7) : nullptr;
  return row && index >= 0 && index < 10 ? row->SharedText[index] : std::string();
}

void shareApp::shareAppToPlatform(int content, int platform) {
  Global* g = Global::sharedGlobal();
  // Anchor, offset and scale place the logo on the snapshot picture only; the battle result uses
  // fixed values.
  const int anchor = std::atoi(g->configuration(1611).c_str());
  std::vector<std::string> xy = split(g->configuration(1612), ';');
  // "12;-8" gives the offset (12, -8), and "12" alone gives (12, 0), since a missing part counts
  // as 0.
  const engine::Point offset(xy.size() > 0 ? std::strtof(xy[0].c_str(), nullptr) : 0,
                             xy.size() > 1 ? std::strtof(xy[1].c_str(), nullptr) : 0);
  const float scale = std::strtof(g->configuration(1613).c_str(), nullptr);
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  const char* file = nullptr;
  std::string text;
  switch (content) {
    case kShareFightResult: {
      file = "FightResultShared.png";
      if (engine::Node* panel = battleService().fightResultPanel(scene)) {
        engine::Sprite* portrait = engine::Sprite::create("Portrait/guanyin-mei.png");
        portrait->setFlipX(true);
        engine::Sprite* logo = engine::Sprite::create(kLogo);
        logo->setScale(0.8f);
        // Both sprites join the live panel just for the drawing and are removed right after it, so
        // the panel on screen keeps its own children.
        panel->addChild(portrait);
        panel->addChild(logo);
        Layout(portrait, kAnchorBottomLeft, panel, kAnchorBottomLeft, engine::Point(0, 0), true);
        Layout(logo, kAnchorBottomRight, panel, kAnchorBottomRight, engine::Point(0, 0), true);
        renderTo(panel, file);
        portrait->removeFromParent();
        logo->removeFromParent();
      }
      text = sharedText(0);
      break;
    }
    // Both kinds draw the same snapshot into the same file, so each overwrites the other's
    // picture; only the text differs.
    case kShareInvitation:
    case kShareFormation: {
      file = "InviteLayerShared.png";
      if (m_snapshot) {
        engine::Sprite* picture = engine::Sprite::createWithTexture(m_snapshot->getTexture());
        // Render textures usually hold their image upside down, as in OpenGL, so the sprite turns
        // it upright before it is drawn again.
        picture->setFlipY(true);
        engine::Sprite* logo = engine::Sprite::create(kLogo);
        logo->setScale(scale);
        picture->addChild(logo);
        try {
          Layout(logo, anchor, picture, anchor, offset, true);
        } catch (...) {
          // A bad anchor in the configuration leaves the logo where it is.
        }
        renderTo(picture, file);
      }
      if (content == kShareInvitation) {
        // The player's invite code is filled into text 1.
        text = formatText(sharedText(1),
                          {socialService().inviteCode(CGamePlay::getInstance()->m_userInfo.heroinfo().id())});
      } else {
        text = sharedText(3);
      }
      break;
    }
    case kShareLottery:
      file = "LotteryShared.png";
      if (scene) renderTo(scene, file);
      text = sharedText(2);
      break;
    // An unknown content, such as 9, ends here: no menu opens and nothing is reported.
    default: return;
  }
  shareContentToPlatform(engine::FileUtils::sharedFileUtils()->getWritablePath() + file, text, platform);
}

void shareApp::shareContentToPlatform(const std::string& picturePath, const std::string& text, int) {
  C2DXShareSDK::Content content{{"content", text}, {"image", picturePath}, {"type", "2"}};
  // The platform chosen does not narrow the menu: the SDK offers them all.
  C2DXShareSDK::showShareMenu(nullptr, content, 100, 100, 1, nullptr);
  // Runs as soon as the menu call returns; no callback is given to the SDK, so the report does not
  // depend on what the player picks.
  Global::sharedGlobal()->shareResultHandle(1);
}

// States 1, 0 and 3 each show their own hint; another value, such as 2, shows nothing.
void shareApp::shareFinish(int state) {
  Global* g = Global::sharedGlobal();
  if (state == 1)
    HintBox::show(g->dictionary(11519), 1, false, false);
  else if (state == 0)
    HintBox::show(g->dictionary(11520), 0, false, false);
  else if (state == 3)
    HintBox::show(g->dictionary(11521), 0, false, false);
}

// Only logs, and numbers its states differently from shareFinish: here 2 is the failure, while 0
// and 3 are ignored.
void shareApp::shareResultHandler(int state, int) {
  if (state == 1)
    engine::logMessage("分享成功");
  else if (state == 2)
    engine::logMessage("分享失败");
}

std::string getSharedUrl() { return Global::sharedGlobal()->configuration(10007); }

sharePopLayer* sharePopLayer::create() { return engine::createAutoreleased<sharePopLayer>(); }

bool sharePopLayer::init() {
  if (!engine::Layer::init()) return false;
  setTouchPriority(kTouchPriority);
  setTouchMode(engine::kTouchesOneByOne);
  setTouchEnabled(true);
  m_pPanel = ConfigurableNode::create(engine::Size(0, 0), "shareApp/shareApp.xml", nullptr);
  if (!m_pPanel) return false;
  // A layout that fails to build keeps the controls built so far; a missing
  // control leaves the pop-up without it rather than failing the screen.
  try {
    // ccTouchEnded tests touches against this size, so the background frame decides what counts as
    // outside.
    setContentSize(m_pPanel->getByName("bg")->getContentSize());
  } catch (const GameException& e) {
    engine::logMessage("%s", e.what());
  }
  m_pPanel->setAnchorPoint(engine::Point(0, 0));
  m_pPanel->setPosition(engine::Point(0, 0));
  addChild(m_pPanel);
  try {
    // One above the pop-up's own priority: the pop-up registers before its
    // children and takes every touch, so at an equal priority the buttons
    // would never be reached.
    if (auto* menu = m_pPanel->getByName<engine::Menu>("menu")) menu->setTouchPriority(kTouchPriority - 1);
  } catch (const GameException& e) {
    engine::logMessage("%s", e.what());
  }
  // The order must match SharePlatformId, because the platform number is the index: buttons[2] is
  // "weixin", kShareWeChat. A new platform needs an entry in both.
  const char* const buttons[] = {"sina", "tencent", "weixin"};
  for (int platform = kShareSinaWeibo; platform <= kShareWeChat; ++platform) {
    // Caught inside the loop, so one missing button does not keep the later ones from being wired.
    try {
      if (auto* item = m_pPanel->getByName<engine::MenuItem>(buttons[platform])) {
        // onPlatformButton reads the platform back from this tag.
        item->setTag(platform);
        // Not a retained target: the item is the pop-up's own descendant.
        item->setCallback([this](engine::Object* sender) { onPlatformButton(sender); });
      }
    } catch (const GameException& e) {
      engine::logMessage("%s", e.what());
    }
  }
  return true;
}

void sharePopLayer::onPlatformButton(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  if (!item) return;
  const int platform = item->getTag();
  // A sender with a tag outside 0 to 2 is ignored, and the pop-up stays open.
  if (platform < kShareSinaWeibo || platform > kShareWeChat) return;
  // Removing may free the pop-up: keep it alive to the end of the handler.
  retain();
  // Comes before the share because a lottery share draws the whole running scene, and the pop-up
  // would otherwise be in the picture.
  removeFromParent();
  shareApp::getShareAppInstance()->shareAppToPlatform(m_nContentType, platform);
  release();
}

// Claiming the touch is what brings its end to ccTouchEnded and keeps it from the layers below.
bool sharePopLayer::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }

void sharePopLayer::ccTouchEnded(engine::Touch* touch, engine::Event*) {
  // The place where the finger lifts decides, not where it went down: a drag from inside to
  // outside closes the pop-up.
  if (!touch || boundingBoxInWorld().containsPoint(touch->getLocation())) return;
  removeFromParent();
}
