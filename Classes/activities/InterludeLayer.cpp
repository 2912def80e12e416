/*
 * Plays a story interlude over a parent node: a table row is picked by trigger and condition, and
 * its sentences are stepped through by tapping. Starting a layer shows the first sentence, either
 * as spoken text with a speaker or as barrage lines crossing the window. Timer ticks advance the
 * shared reveal state, and the text lines and scroll offset are then brought in step with it. A
 * tap completes the text, moves to the next sentence or finishes, which archives the row, runs the
 * callback and removes the layer. The choice, parsing, path and reveal rules are kept free of
 * nodes, and the layer applies their results.
 */
#include "InterludeLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "BattleService.h"
#include "CGamePlay.h"
#include "DictionaryText.h"
#include "GameTables.h"
#include "Global.h"
#include "Layout.h"
#include "LinearLayout.h"
#include "RecordHelpers.h"
#include "SpineAnimation.h"
#include "StringUtil.h"
#include "VisualEffects.h"
#include "VisualHelpers.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/Log.h"
#include "director/Director.h"
#include "node/Layer.h"
#include "render/RenderTexture.h"
#include "scheduler/Scheduler.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "touch/TouchDispatcher.h"
#include "views/ScrollView.h"

namespace {

// Used both for the lookup of rows already seen and for saving in finish(); the two must stay the
// same or skipSeen stops working.
constexpr const char* kArchive = "interludeArchive";
constexpr int kConfigFigureScale = 1502;
constexpr int kConfigBarrageSpeed = 2035;
constexpr int kDefaultSpeakerText = 2207;
constexpr float kBoxHeight = 187;
constexpr float kTextMargin = 200;  // the text area is this much narrower than the window
constexpr float kTextHeight = 117;
constexpr float kTopTextDrop = 80;  // top box: the text area's bottom below the box's centre
constexpr float kPortraitInset = 100;
constexpr float kRevealInterval = 0.5f;
constexpr float kFade = 0.5f;
constexpr int kNameSize = 26;
constexpr int kBarrageSize = 26;
constexpr int kSpokenSize = 24;
constexpr int kBarrageZ = 100;
constexpr float kFigureDrop = 0.15f;  // of the figure's height times its scale

// One shared definition is built on first use and only its size changes afterwards. The returned
// reference takes on the size of the latest call, so pass it on at once and do not keep it.
const engine::FontDefinition& textStyle(int size) {
  static engine::FontDefinition* style = [] {
    auto* def = new engine::FontDefinition();
    def->m_fontName = getDefaultFont();
    def->m_alignment = engine::kTextAlignmentCenter;
    def->m_fontFillColor = engine::Color3B{255, 255, 255};
    def->m_stroke.m_strokeEnabled = true;
    def->m_stroke.m_strokeColor = engine::Color3B{1, 1, 1};
    def->m_stroke.m_strokeSize = 3;
    return def;
  }();
  style->m_fontSize = size;
  return *style;
}

const tables::InterludeTable* interludeTable() { return Global::sharedGlobal()->m_pInterludeTable.get(); }

// Rows asked for but missing, each logged once.
bool missingRowLogged(const char* table, int id) {
  // Returns true when this table and id pair was already logged; the set lasts as long as the
  // process.
  static std::set<std::pair<std::string, int>> logged;
  if (!logged.insert({table, id}).second) return true;
  engine::logMessage("interlude: %s has no row %d", table, id);
  return false;
}

// Text that is not a number gives 0, so callers have to cope with that value.
float configFloat(int id) { return static_cast<float>(std::atof(GameTables::current().configText(id).c_str())); }

// Shows a visible line at once or fades it in; hides one not yet revealed.
void showLine(engine::Node* line, bool shown, bool fade) {
  // Nodes without an opacity can only be switched visible or hidden, so they appear without a
  // fade.
  auto* rgba = dynamic_cast<engine::RGBAProtocol*>(line);
  if (!shown) {
    if (rgba)
      rgba->setOpacity(0);
    else
      line->setVisible(false);
    return;
  }
  line->setVisible(true);
  if (!rgba) return;
  // Lines already opaque are left alone, so the repeated calls from each tick do not make them
  // fade in again.
  if (fade && rgba->getOpacity() < 255) {
    line->runAction(engine::FadeIn::create(kFade));
  } else if (!fade) {
    // A fade still running would go on writing its own lower opacity over the 255 set here.
    line->stopAllActions();
    rgba->setOpacity(255);
  }
}

}  // namespace

namespace interlude {

// Returns the id of the first row, in the table's iteration order, that matches both trigger and
// condition, or -1. With skipSeen a seen row is passed over, not taken as the end: if rows 5 and 8
// match and 5 is seen, the result is 8. An empty `seen` function counts nothing as seen.
int chooseInterlude(const tables::InterludeTable* table, int trigger, int condition, bool skipSeen,
                    const std::function<bool(int id)>& seen, bool stagePlayedOnce) {
  if (!table) return -1;
  if (trigger == kTriggerAfterStoryFight && !stagePlayedOnce) return -1;
  for (const auto& [id, row] : table->records) {
    if (row->TriggerType != trigger || row->Condition != condition) continue;
    if (skipSeen && seen && seen(row->Id)) continue;
    return row->Id;
  }
  return -1;
}

// Reads "who;side". "12;1" is pet 12 on the right and "guanyin-hi;0" a portrait picture on the
// left; without a second part the side keeps its default. Text that is not a number gives pet id
// 0, which showSpoken takes as the hero. Only an empty string means no speaker.
Speaker parseSpeaker(const std::string& effigy) {
  Speaker speaker;
  if (effigy.empty()) return speaker;
  speaker.shown = true;
  const std::vector<std::string> parts = split(effigy, ';');
  const std::string who = parts.empty() ? std::string() : parts[0];
  if (parts.size() > 1) speaker.right = std::atoi(parts[1].c_str()) != 0;
  if (who.find("guanyin") != std::string::npos) {
    speaker.portrait = true;
    speaker.picture = who;
  } else {
    speaker.petId = std::atoi(who.c_str());
  }
  return speaker;
}

std::vector<std::string> barrageLines(const std::string& content) {
  std::vector<std::string> lines = split(content, '|');
  if (lines.size() > kMaxBarrageLines) lines.resize(kMaxBarrageLines);
  return lines;
}

BarragePath barragePath(int line, const engine::Size& layer, const engine::Size& lineSize, float speed) {
  const float w = layer.width;
  const float h = layer.height;
  engine::Point start;
  switch (line) {
    case 0: start = engine::Point(w + 100, h - 100 - lineSize.height); break;
    case 1: start = engine::Point(w + 240, h - 160 - lineSize.height); break;
    case 2: start = engine::Point(w, h / 2 + 55 - lineSize.height / 2); break;
    case 3: start = engine::Point(w + 140, 280); break;
    default: start = engine::Point(w + 200, 200); break;
  }
  BarragePath path;
  path.start = start;
  path.end = engine::Point(-lineSize.width, start.y);
  path.restart = engine::Point(w, start.y);
  // Guards the division; without a positive speed the durations keep their defaults and
  // showBarrage runs no movement.
  if (speed > 0) {
    path.firstDuration = std::fabs(path.end.x - start.x) / speed;
    path.loopDuration = std::fabs(path.end.x - path.restart.x) / speed;
  }
  return path;
}

// Reveals one more line and tells whether another step is still due. A text of two lines, if both
// fit in the visible window, gives true and then false; an empty text gives false at once.
bool Reveal::revealStep() {
  if (revealed < kVisibleLines && revealed < lines) ++revealed;
  return revealed < kVisibleLines && revealed < lines;
}

// Moves the window down one line and tells whether it can move again. With two lines more than the
// window holds, it returns true and then false. For a short text the limit is zero or negative and
// nothing moves.
bool Reveal::scrollStep() {
  if (first < lines - kVisibleLines) ++first;
  return first < lines - kVisibleLines;
}

// A long text is not complete when its first window is filled, only when the window has also
// reached the last line.
bool Reveal::fullyShown() const {
  return first == std::max(lines - kVisibleLines, 0) && revealed == std::min(lines, kVisibleLines);
}

// Changes the state only; the caller must stop the ticks and call applyReveal for the nodes to
// follow.
void Reveal::showAll() {
  first = std::max(lines - kVisibleLines, 0);
  revealed = std::min(lines, kVisibleLines);
}

// The first tap on an unfinished spoken text only completes it; without a speaker the reveal is
// not considered. An empty Content ends the interlude even if later entries are filled. The index
// is tested before the entry is read.
Tap tapAction(bool hasSpeaker, const Reveal& reveal, int sentence, const tables::InterludeTableRecord& row) {
  if (hasSpeaker && !reveal.fullyShown()) return Tap::kComplete;
  const int next = sentence + 1;
  if (next < kSentenceCount && !row.Sentence[next].Content.empty()) return Tap::kAdvance;
  return Tap::kEnd;
}

}  // namespace interlude

// Returns null when no row fits, and the callback is then dropped without being called, so the
// caller must carry on by itself. Without stage info the stage counts as not played exactly once,
// which rules out the trigger after a story fight.
InterludeLayer* InterludeLayer::checkToStartInterlude(int trigger, engine::Node* parent, Callback callback,
                                                      int condition, bool skipSeen, int alignment) {
  Global* global = Global::sharedGlobal();
  const DataContract::StageInfo* stage = findStageInfo();
  const int id = interlude::chooseInterlude(
      interludeTable(), trigger, condition, skipSeen, [global](int n) { return global->testArchive(kArchive, n) != 0; },
      stage && stage->totalplayed() == 1);
  if (id < 0) return nullptr;
  return startInterlude(trigger, id, parent, std::move(callback), alignment);
}

InterludeLayer* InterludeLayer::startInterlude(int trigger, int rowId, engine::Node* parent, Callback callback,
                                               int alignment) {
  // The scheduler drives the reveal ticks, so a changed time scale left by the scene would alter
  // their pace. It is reset even if no layer can be made, and is not restored at the end.
  engine::Director::sharedDirector()->getScheduler()->setTimeScale(1);
  InterludeLayer* layer = createWithParams(rowId, alignment);
  if (!layer) return nullptr;
  layer->m_nTrigger = trigger;
  layer->showNextSentence();
  // Cancels the parent's offset: a parent at (30, 40) puts the layer at (-30, -40), so an unscaled
  // parent does not shift it from the window.
  if (parent) layer->setPosition(engine::Point(-parent->getPositionX(), -parent->getPositionY()));
  layer->m_callback = std::move(callback);
  // Without a parent the layer is only autoreleased, and the caller has to add or retain it.
  if (parent) parent->addChild(layer, kZOrder);
  return layer;
}

InterludeLayer* InterludeLayer::createWithParams(int rowId, int alignment) {
  auto* layer = new InterludeLayer();
  if (!layer->initWithParams(rowId, alignment)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// Looked up on each call, so no row pointer is held across frames; null if the table or the row is
// gone, which the callers check.
const tables::InterludeTableRecord* InterludeLayer::row() const {
  const tables::InterludeTable* table = interludeTable();
  return table ? tables::FindRecord(*table, m_nRowId) : nullptr;
}

// Fails before any node is built if the row is missing. The order then matters: the box is placed
// first because the text area and the portrait are positioned from it, and the name plate from the
// portrait.
bool InterludeLayer::initWithParams(int rowId, int alignment) {
  const tables::InterludeTable* table = interludeTable();
  const tables::InterludeTableRecord* record = table ? tables::FindRecord(*table, rowId) : nullptr;
  if (!record) {
    missingRowLogged("InterludeTable", rowId);
    return false;
  }
  if (!engine::Layer::init()) return false;
  m_nRowId = rowId;
  m_nAlignment = alignment;
  const engine::Size window = engine::Director::sharedDirector()->getWinSize();
  setContentSize(window);
  setTouchEnabled(true);

  dimLayer = engine::LayerColor::create(engine::Color4B(1, 1, 1, 128), window.width, window.height);
  Layout(dimLayer, kAnchorTopRight, this, kAnchorTopRight, engine::Point(0, 0), true);
  addChild(dimLayer, -10);

  const engine::Size area(window.width - kTextMargin, kTextHeight);
  m_text = LinearLayout::create();
  m_text->m_lineWidth = area.width;
  m_text->m_limitType = LinearLayout::LIMIT_LINE_WIDTH;
  m_text->m_alignment = alignment;
  m_scroll = engine::ScrollView::create(area, m_text);
  m_scroll->setDirection(engine::kScrollViewDirectionVertical);
  // The text is moved by scrollTick and onTap only; the player cannot drag it.
  m_scroll->setTouchEnabled(false);

  engine::Scale9Sprite* box = engine::Scale9Sprite::create("Interlude_layer/bkg.png");
  if (box) box->setPreferredSize(engine::Size(window.width, kBoxHeight));
  m_box = box;
  if (record->DisplayPosition == 0) {
    if (box) {
      Layout(box, kAnchorBottom, this, kAnchorBottom, engine::Point(0, 0), true);
      addChild(box);
      // The position is the area's lower left corner: with a window width of 960 the area is 760
      // by 117, so it lies 380 left of and 58.5 below the box's centre.
      const engine::Point centre = getAnchorPosition(box, kAnchorCenter, false);
      m_scroll->setPosition(engine::Point(centre.x - area.width / 2, centre.y - area.height / 2));
    }
  } else if (box) {
    // The top box is shown as a sprite of its rendered picture; if either step fails, the box
    // itself is used, so m_box stays set.
    engine::RenderTexture* snapshot = getRenderTexture(box, -1, -1);
    engine::Sprite* copy = snapshot && snapshot->getSprite()
                               ? engine::Sprite::createWithTexture(snapshot->getSprite()->getTexture())
                               : nullptr;
    m_box = copy ? static_cast<engine::Node*>(copy) : box;
    Layout(m_box, kAnchorTop, this, kAnchorTop, engine::Point(0, 0), true);
    addChild(m_box);
    const engine::Point centre = getAnchorPosition(m_box, kAnchorCenter, false);
    // The 117 high area reaches from 80 below the box's centre to 37 above it.
    m_scroll->setPosition(engine::Point(centre.x - area.width / 2, centre.y - kTopTextDrop));
  }
  addChild(m_scroll, 1);

  m_portrait = engine::Sprite::create("Portrait/guanyin-hi.png");
  // An empty sprite stands in for a missing picture because later code uses m_portrait unchecked.
  // Even while hidden it is the anchor for the name plate and the figure.
  if (!m_portrait) m_portrait = engine::Sprite::create();
  m_portrait->setFlipX(true);
  if (m_box) Layout(m_portrait, kAnchorBottomLeft, m_box, kAnchorTopLeft, engine::Point(kPortraitInset, 0), false);
  addChild(m_portrait);

  m_name =
      engine::LabelTTF::createWithFontDefinition(dictionaryText(kDefaultSpeakerText).c_str(), textStyle(kNameSize));
  m_plate = engine::Scale9Sprite::create("gameShop_layer/progressbar_back.png");
  if (!m_plate) m_plate = engine::Scale9Sprite::create();
  const engine::Size plate = m_plate->getContentSize();
  // Keeps a border of 17 unstretched on each side; a picture of 100 by 50 leaves a stretchable
  // middle of 66 by 16.
  m_plate->setCapInsets(engine::Rect(17, 17, plate.width - 34, plate.height - 34));
  m_plate->addChild(m_name, 1);
  addChild(m_plate, 1);
  // Fixed for the whole row; showSpoken applies it again for each spoken sentence.
  m_bShowName = record->DisplayPosition == 0 && record->TriggerType != 5;
  m_plate->setVisible(m_bShowName);
  m_name->setVisible(m_bShowName);
  placeSpeaker(false);
  return true;
}

void InterludeLayer::registerWithTouchDispatcher() {
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

// Claiming every touch is what brings its end to ccTouchEnded, where the tap is handled.
bool InterludeLayer::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }

void InterludeLayer::ccTouchEnded(engine::Touch*, engine::Event*) { onTap(); }

// Call this after changing the name, since the plate is sized from the label: 80 by 30 text gives
// a plate of 100 by 50 with the label at (50, 25). The portrait must be placed before the plate,
// whose position is taken from the portrait's bottom.
void InterludeLayer::placeSpeaker(bool right) {
  const engine::Size label = m_name->getContentSize();
  m_plate->setPreferredSize(engine::Size(label.width + 20, label.height + 20));
  m_name->setPosition(engine::Point((label.width + 20) / 2, (label.height + 20) / 2));
  if (m_box) {
    if (right)
      Layout(m_portrait, kAnchorBottomRight, m_box, kAnchorTopRight, engine::Point(kPortraitInset, 0), false);
    else
      Layout(m_portrait, kAnchorBottomLeft, m_box, kAnchorTopLeft, engine::Point(kPortraitInset, 0), false);
  }
  m_portrait->setFlipX(!right);
  m_plate->setPosition(getAnchorPosition(m_portrait, kAnchorBottom, false));
}

// Ends everything that could still act on the old sentence: barrage movements go with their nodes,
// and both ticks and the running scroll are stopped. Portrait, plate and text container stay for
// reuse. The pointers are dropped because the removed nodes may be freed.
void InterludeLayer::clearSentence() {
  for (engine::Node* line : m_barrage) line->removeFromParentAndCleanup(true);
  m_barrage.clear();
  unschedule(schedule_selector(InterludeLayer::revealTick));
  unschedule(schedule_selector(InterludeLayer::scrollTick));
  m_scroll->getContainer()->stopAllActions();
  if (m_figure) {
    m_figure->removeFromParentAndCleanup(true);
    m_figure = nullptr;
  }
}

// Shows the sentence at m_nSentence; the caller advances the index beforehand. An index outside
// the row's entries changes nothing, not even the current display.
void InterludeLayer::showNextSentence() {
  const tables::InterludeTableRecord* record = row();
  if (!record || m_nSentence < 0 || m_nSentence >= interlude::kSentenceCount) return;
  clearSentence();
  const auto& sentence = record->Sentence[m_nSentence];
  if (sentence.Type == 1) {
    showBarrage(sentence.Content);
    return;
  }
  showSpoken(sentence);
  if (m_nSentence + 1 < interlude::kSentenceCount && record->Sentence[m_nSentence + 1].Type == 1) {
    // The barrage is shown along with the spoken text and counts as used: with text at 0 and
    // barrage at 1 the index becomes 1, so the next tap looks at 2.
    ++m_nSentence;
    showBarrage(record->Sentence[m_nSentence].Content);
  }
}

// Sets up the speaker first, then places portrait, plate and figure, and lays out the text last.
// The reveal can only start once the layout has produced the line count.
void InterludeLayer::showSpoken(const tables::InterludeTableRecord::SentenceEntry& sentence) {
  const interlude::Speaker speaker = interlude::parseSpeaker(sentence.EffigyFileName);
  if (!speaker.shown) {
    m_portrait->setVisible(false);
  } else if (speaker.portrait) {
    const std::string file = "Portrait/" + speaker.picture + ".png";
    if (engine::Sprite* picture = engine::Sprite::create(file.c_str())) {
      m_portrait->setTexture(picture->getTexture());
      // The new picture may differ in size, so the texture rectangle has to be set along with the
      // texture.
      m_portrait->setTextureRect(engine::Rect(0, 0, picture->getContentSize().width, picture->getContentSize().height));
    }
    m_portrait->setVisible(true);
    m_name->setString(dictionaryText(kDefaultSpeakerText).c_str());
  } else {
    int avatar = 0;
    std::string name;
    const tables::PetTableRecord* pet = nullptr;
    if (speaker.petId != 0) {
      pet = findRow(GameTables::current().pets, speaker.petId);
      if (pet) {
        avatar = pet->AvatarId;
        name = pet->Name;
      } else {
        missingRowLogged("PetTable", speaker.petId);
      }
    } else {
      // Pet id 0 stands for the player's hero, whose look and name come from the user info instead
      // of the pet table.
      const auto& hero = CGamePlay::getInstance()->m_userInfo.heroinfo();
      avatar = static_cast<int>(hero.avatarid());
      name = hero.name();
    }
    m_portrait->setVisible(false);
    m_name->setString(name.c_str());
    const bool known = speaker.petId == 0 || pet;
    if (known && !findRow(GameTables::current().characters, avatar)) missingRowLogged("CharacterTable", avatar);
    // The speaker is a character as the fights build it, its skeleton shown
    // here (the character does not hold it as a child); the hero wears his
    // suit. Without the battle area or the row there is no figure.
    engine::Node* figure = known ? battleService().createFigure(avatar) : nullptr;
    auto* animated = dynamic_cast<SpineAnimationProtocol*>(figure);
    SpineAnimation* skeleton = animated ? animated->GetSpineAnimation() : nullptr;
    if (skeleton) {
      // A node must have no parent before it is added here; leaving out the cleanup keeps its
      // running actions alive.
      if (skeleton->getParent()) skeleton->removeFromParentAndCleanup(false);
      if (speaker.petId == 0)
        dressHeroFigure(skeleton, static_cast<int>(CGamePlay::getInstance()->m_userInfo.heroinfo().typeid_()), true);
      skeleton->setScale(skeleton->getScale() * configFloat(kConfigFigureScale));
      addChild(skeleton, -1);
      skeleton->PlayAnimation("wait", true);
      m_figure = skeleton;
    }
  }
  // Has to follow the name change and precede the figure, whose foot point is read from the
  // portrait placed here.
  placeSpeaker(speaker.right);
  if (m_figure) {
    const engine::Point foot = getAnchorPosition(m_portrait, kAnchorBottom, false);
    float height = 0;
    if (const auto* pet = findRow(GameTables::current().pets, speaker.petId)) {
      if (const auto* c = findRow(GameTables::current().characters, pet->AvatarId)) height = c->Hight;
    } else if (speaker.petId == 0) {
      const auto& hero = CGamePlay::getInstance()->m_userInfo.heroinfo();
      if (const auto* c = findRow(GameTables::current().characters, static_cast<int>(hero.avatarid())))
        height = c->Hight;
    }
    // Lowers the figure by 15 percent of its scaled height: height 200 at scale 0.5 gives 15. The
    // common scale is read before the next line can make the X scale differ in sign.
    m_figure->setPosition(engine::Point(foot.x, foot.y - height * m_figure->getScale() * kFigureDrop));
    // The absolute value makes the facing depend on the side alone, whatever sign the scale had
    // before.
    m_figure->setScaleX(speaker.right ? -std::fabs(m_figure->getScaleX()) : std::fabs(m_figure->getScaleX()));
  }
  m_plate->setVisible(m_bShowName);
  m_name->setVisible(m_bShowName);

  m_text->removeAllChildren();
  m_text->addString(sentence.Content, textStyle(kSpokenSize));
  m_text->calculateAllLines();
  m_text->updateLayout();
  m_scroll->setContentSize(m_text->getContentSize());
  // The minimum offset shows the top of the text; an offset of 0 shows its end.
  m_scroll->setContentOffset(m_scroll->minContainerOffset());
  m_reveal = interlude::Reveal();
  m_reveal.lines = static_cast<int>(m_text->m_lines.size());
  // Hides all lines first, then the direct tick reveals the first one at once instead of after the
  // interval.
  applyReveal(false);
  revealTick(0);
}

// Reveals a line and keeps itself scheduled while more are due, so of two lines the second comes
// 0.5 s after the first. Scrolling takes over only if lines remain beyond the window and the text
// is taller than the view.
void InterludeLayer::revealTick(float) {
  const bool more = m_reveal.revealStep();
  applyReveal(true);
  if (more) {
    schedule(schedule_selector(InterludeLayer::revealTick), kRevealInterval);
    return;
  }
  unschedule(schedule_selector(InterludeLayer::revealTick));
  if (m_reveal.lines > interlude::kVisibleLines && textOverflows())
    schedule(schedule_selector(InterludeLayer::scrollTick), kRevealInterval);
}

// Slides the text up by the height of the line leaving the top while the next one below fades in.
// Both the index and the height are read before scrollStep changes `first`.
void InterludeLayer::scrollTick(float) {
  const int below = m_reveal.first + interlude::kVisibleLines;
  if (below >= m_reveal.lines) {
    unschedule(schedule_selector(InterludeLayer::scrollTick));
    return;
  }
  const float height = m_text->m_lines[m_reveal.first].height;
  const bool more = m_reveal.scrollStep();
  for (engine::Node* node : m_text->m_lines[below].nodes) showLine(node, true, true);
  const engine::Point offset = m_scroll->getContentOffset();
  // The slide lasts as long as the tick interval, so it should be over when the next tick reads
  // the offset; a longer one would make that tick start from a half-moved text.
  m_scroll->setContentOffsetInDuration(engine::Point(offset.x, offset.y + height), kFade);
  if (!more) unschedule(schedule_selector(InterludeLayer::scrollTick));
}

void InterludeLayer::applyReveal(bool fade) {
  for (int i = 0; i < static_cast<int>(m_text->m_lines.size()); ++i) {
    const bool inWindow = i >= m_reveal.first && i < m_reveal.first + interlude::kVisibleLines;
    const bool shown = i < m_reveal.first || (inWindow && i < m_reveal.first + m_reveal.revealed);
    for (engine::Node* node : m_text->m_lines[i].nodes) showLine(node, shown, fade);
  }
}

bool InterludeLayer::textOverflows() const { return m_text->getContentSize().height > m_scroll->getViewSize().height; }

// Adds to m_barrage without emptying it; showNextSentence has cleared the old lines before.
void InterludeLayer::showBarrage(const std::string& content) {
  const float speed = configFloat(kConfigBarrageSpeed);
  const std::vector<std::string> lines = interlude::barrageLines(content);
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    LinearLayout* line = LinearLayout::create();
    line->m_limitType = LinearLayout::LIMIT_NONE;
    line->addString(lines[i], textStyle(kBarrageSize));
    line->calculateAllLines();
    line->updateLayout();
    // The path treats the position as the line's left edge, so ending at minus its width takes it
    // fully out of view.
    line->setAnchorPoint(engine::Point(0, 0));
    const interlude::BarragePath path = interlude::barragePath(i, getContentSize(), line->getContentSize(), speed);
    line->setPosition(path.start);
    addChild(line, kBarrageZ);
    m_barrage.push_back(line);
    if (speed <= 0) continue;
    // The first pass has its own start and duration, so it is separate from the loop. An endless
    // action cannot be a step of a sequence, hence the call that starts it afterwards.
    line->runAction(engine::Sequence::create(
        {engine::MoveTo::create(path.firstDuration, path.end),
         engine::Place::create(engine::Point(path.restart.x, path.start.y)), engine::CallFunc::create([line, path] {
           // The raw pointer is valid here because the action runs on the line itself and ends
           // when clearSentence removes it.
           line->runAction(engine::RepeatForever::create(engine::Sequence::create(
               {engine::MoveTo::create(path.loopDuration, path.end), engine::Place::create(path.restart)})));
         })}));
  }
}

void InterludeLayer::onTap() {
  const tables::InterludeTableRecord* record = row();
  if (!record) return;
  // The clamp keeps the array access within the row whatever the index holds.
  const auto& sentence = record->Sentence[std::min(std::max(m_nSentence, 0), interlude::kSentenceCount - 1)];
  const bool speaker = !sentence.EffigyFileName.empty();
  switch (interlude::tapAction(speaker, m_reveal, m_nSentence, *record)) {
    case interlude::Tap::kComplete: {
      // Timers and slide are stopped before the state jumps to the end; otherwise a later tick or
      // the running slide would move the text away again.
      unschedule(schedule_selector(InterludeLayer::revealTick));
      unschedule(schedule_selector(InterludeLayer::scrollTick));
      m_scroll->getContainer()->stopAllActions();
      m_reveal.showAll();
      if (textOverflows()) m_scroll->setContentOffset(engine::Point(0, 0));
      applyReveal(false);
      return;
    }
    case interlude::Tap::kAdvance:
      ++m_nSentence;
      showNextSentence();
      return;
    case interlude::Tap::kEnd: finish(); return;
  }
}

// The row is archived before the callback, so a check started from there already finds it seen.
// The extra reference keeps the layer alive if the callback removes it, and is given back only
// after the last use of the object.
void InterludeLayer::finish() {
  Global::sharedGlobal()->saveArchive(kArchive, m_nRowId);
  retain();
  if (m_callback) m_callback();
  removeFromParentAndCleanup(true);
  release();
}
