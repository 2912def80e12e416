/*
 * Draws the loading progress and turns what the update thread reports into scene states. onError
 * and onProgress only store values; the per-frame update reads them, moves the bar and, once the
 * fraction is full, sets the next scene state, or shows a dialog after a failure.
 * SetProgressStatus chooses which phase a full bar ends. Both phases share m_fProgress, so it has
 * to go back to 0 between them. The dialogs' buttons either restart the update or end the game.
 */
#include "CLogoLayer.h"

#include "AndroidInterface.h"
#include "CCProgerssBar.h"
#include "Dialog.h"
#include "Global.h"
#include "SceneState.h"
#include "StringUtil.h"
#include "SystemAnnouncementLayer.h"
#include "base/Log.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

// Children of the layer that make the progress display.
constexpr int kBarBackgroundTag = 0;
constexpr int kBarTag = 1;
constexpr int kLabelTag = 2;

// The state goes to whichever scene is running at the call, which need not be the one that holds
// this layer.
void setSceneState(int state) {
  Global::sharedGlobal()->m_pSceneState->setSceneState(engine::Director::sharedDirector()->getRunningScene(), state);
}

}  // namespace

CLogoLayer* CLogoLayer::running() {
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  return scene ? dynamic_cast<CLogoLayer*>(scene->getChildByTag(kSceneTag)) : nullptr;
}

CLogoLayer* CLogoLayer::create() {
  auto* layer = new CLogoLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  // From here the autorelease pool owns the layer, so the caller must add it to a parent to keep
  // it.
  layer->autorelease();
  return layer;
}

bool CLogoLayer::init() {
  if (!engine::Layer::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  if (engine::Sprite* logo = engine::Sprite::create("login_layer/logo_new.png")) {
    logo->setAnchorPoint(engine::Point(0.5f, 0));
    logo->setPosition(engine::Point(win.width / 2, win.height / 2));
    addChild(logo);
  }
  m_announcement.reset();
  scheduleUpdate();
  return true;
}

SystemAnnouncementLayer* CLogoLayer::announcement() const { return m_announcement.get(); }

void CLogoLayer::setAnnouncement(SystemAnnouncementLayer* layer) {
  // The old panel goes first, because the handle is its only link here and is overwritten next. A
  // null layer just removes the old panel and empties the handle.
  if (SystemAnnouncementLayer* old = m_announcement.alive()) old->removeFromParent();
  m_announcement = layer;
  if (layer) addChild(layer, kAnnouncementZOrder);
}

void CLogoLayer::onMenuSystemAnnouncement(engine::Object*) {
  SystemAnnouncementLayer::s_bShow = true;
  if (m_announcement.get()) return;
  if (SystemAnnouncementLayer* panel = SystemAnnouncementLayer::create()) setAnnouncement(panel);
}

void CLogoLayer::SetProgressStatus(int status) {
  if (!m_pProgress) CreateProgress();
  m_status = status;
  // Looked up after CreateProgress, so the first call already finds its label. A status other than
  // 1 or 2 leaves the old text standing.
  auto* label = dynamic_cast<engine::LabelTTF*>(getChildByTag(kLabelTag));
  Global* g = Global::sharedGlobal();
  if (label && (status == kUpdating || status == kLoadingTables) && g->dictionary)
    label->setString(g->dictionary(status == kUpdating ? kUpdatingText : kLoadingTablesText).c_str());
}

void CLogoLayer::CreateProgress() {
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  engine::Scale9Sprite* background = engine::Scale9Sprite::create("GameMainLayer/ProBarBG.png");
  if (!background) return;
  background->setPreferredSize(engine::Size(512, 43));
  background->setScale(0.7f);
  background->setAnchorPoint(engine::Point(0.5f, 0.5f));
  background->setPosition(engine::Point(win.width / 2, win.height / 3));
  addChild(background, 0, kBarBackgroundTag);
  m_pProgress = CCProgerssBar::create("GameMainLayer/APBar.png", 10, 510, nullptr);
  if (m_pProgress) {
    m_pProgress->setAnchorPoint(engine::Point(0, 0));
    m_pProgress->setPosition(engine::Point(6, 3));
    background->addChild(m_pProgress, 1, kBarTag);
  }
  engine::LabelTTF* label = engine::LabelTTF::create("", getDefaultFont(), 24);
  label->setAnchorPoint(engine::Point(0.5f, 0));
  // The background is centred on a third of the height and is 43 * 0.7 = 30.1 high, so its top
  // edge lies 15.05 above that; the label's bottom edge sits 5 higher still.
  label->setPosition(engine::Point(win.width / 2, win.height / 3 + 43 * 0.7f / 2 + 5));
  addChild(label, 2, kLabelTag);
}

void CLogoLayer::RemoveProgress() {
  if (!m_pProgress) return;
  m_pProgress->removeFromParent();
  removeChildByTag(kLabelTag, true);
  removeChildByTag(kBarBackgroundTag, true);
  // update and SetProgressStatus test this pointer: null stops the per-frame work and lets the
  // next status build a new display.
  m_pProgress = nullptr;
}

// The failure test comes before the bar test, so a failure is shown even without a progress
// display. The exchange reads and clears the flag in one step, so one error gives one message
// instead of one per frame.
void CLogoLayer::update(float) {
  // The update thread only raised the flag; the message is the game thread's.
  if (m_status == kUpdating && m_failed.exchange(false)) {
    showUpdateFailure(updateError());
    return;
  }
  if (!m_pProgress) return;
  const float fraction = m_fProgress;
  m_pProgress->updatePercent(fraction);
  // 99 percent arrives as 0.99 and keeps waiting; 100 arrives as 1 and passes. The margin spares
  // an exact float comparison.
  if (fraction < 0.9999f) return;
  switch (m_status) {
    case kUpdating:
      setSceneState(SceneState::kLoadTables);
      // The status is still kUpdating here, so a fraction left full would set the same scene state
      // again on the next frame.
      m_fProgress = 0;
      return;
    // Shares the kDone step, whose RemoveProgress clears the bar pointer; later frames return
    // early and the state is set once.
    case kLoadingTables: m_status = kDone; [[fallthrough]];
    case kDone:
      setSceneState(SceneState::kTablesLoaded);
      RemoveProgress();
      return;
    default: return;
  }
}

// The destructor body runs before the members are destroyed, so the error lock and text still
// exist while the layer detaches.
CLogoLayer::~CLogoLayer() { detachFromUpdates(); }

void CLogoLayer::onError(const char* text) {
  std::lock_guard<std::mutex> lock(m_errorLock);
  m_error = text ? text : "";
  // Raised after the text is stored, so a game thread that sees the flag finds the matching error.
  m_failed = true;
}

void CLogoLayer::onProgress(int percent) {
  m_percent = percent;
  m_fProgress = percent / 100.0f;
}

std::string CLogoLayer::updateError() const {
  std::lock_guard<std::mutex> lock(m_errorLock);
  return m_error;
}

void CLogoLayer::showUpdateFailure(const std::string& error) {
  engine::logMessage("resource update failed: %s", error.c_str());
  Global* g = Global::sharedGlobal();
  std::string text = g->dictionary ? g->dictionary(kUpdateFailedText) : std::string();
  // The line break goes in only when both parts exist; without a dictionary the error stands
  // alone.
  if (!error.empty()) text += (text.empty() ? "" : "\n") + error;
  if (Dialog* old = m_failure.alive()) old->removeFromParent();
  Dialog* dialog =
      Dialog::createWithParams(Dialog::DT_CHOICE, text.c_str(), this, menu_selector(CLogoLayer::onRetryUpdate),
                               engine::Size(0, 0), menu_selector(CLogoLayer::onQuit), Dialog::kDefaultPriority);
  m_failure = dialog;
  if (dialog) addChild(dialog, kFailureZOrder);
}

Dialog* CLogoLayer::failureMessage() const { return m_failure.get(); }

void CLogoLayer::showTableFailure(const std::string& message) {
  if (Dialog* old = m_failure.alive()) old->removeFromParent();
  Dialog* dialog = Dialog::createWithParams(Dialog::DT_NOTICE, message.c_str(), this, menu_selector(CLogoLayer::onQuit),
                                            engine::Size(0, 0), nullptr, Dialog::kDefaultPriority);
  m_failure = dialog;
  if (dialog) addChild(dialog, kFailureZOrder);
}

void CLogoLayer::onRetryUpdate(engine::Object*) {
  // The fraction is cleared before the state is set, so the new update starts from an empty bar.
  m_percent = 0;
  m_fProgress = 0;
  if (m_pProgress) m_pProgress->updatePercent(0);
  setSceneState(SceneState::kStartResourceUpdate);
}

void CLogoLayer::onQuit(engine::Object*) {
  SorviHelper::getInstance()->destroy();
  engine::Director::sharedDirector()->end();
}
