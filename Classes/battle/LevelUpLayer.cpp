/*
 * Builds the level-up panel, shows it and closes it, refreshing shared player state on the way.
 * create() stores its arguments before init(), because init() reads them to write the new level,
 * build the attribute rows and quiet the owner's sound. init() also puts up the touch blocker and
 * queues the burst effect; when the panel has popped out, RemoveBlockingLayer() requests new
 * server data. A touch that ends then runs ccTouchEnded(), which picks what follows (guide, next
 * scene or resumed count-up) and calls close(). The blocker reference taken in init() is given
 * back once, in close() or, when the scene goes first, in onExit().
 */
#include "LevelUpLayer.h"

#include <cstdlib>
#include <string>

#include "AchievementService.h"
#include "AreaLinks.h"
#include "BattleScreens.h"
#include "BlockingLayer.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "DictionaryText.h"
#include "FightResultLayer.h"
#include "GameCues.h"
#include "GameFormulas.h"
#include "GameTables.h"
#include "Global.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "ObjectRules.h"
#include "RecordHelpers.h"
#include "Sound.h"
#include "SpineAnimation.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VendorSdk.h"
#include "VisualHelpers.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "base/NotificationCenter.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "node/Scene.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

using engine::Node;
using engine::Point;
using engine::Size;

namespace {

constexpr int kLevelUpSound = 6;
constexpr int kLevelText = 2027;
constexpr int kLevelLabelTag = 1;           // the new level's label in the panel
constexpr int kMeasuredCaptionText = 2121;  // the caption whose width places the rows
const engine::Color3B kRaised(0, 182, 71);

engine::Scene* runningScene() { return engine::Director::sharedDirector()->getRunningScene(); }

// The result screen's menu (tag 4 in the layer tagged 5 of the running
// scene), when it is shown.
engine::Menu* resultMenu() {
  // Each lookup may come up empty, with no running scene, no result layer or a child of another
  // type. Callers therefore get null and test it before use.
  engine::Scene* scene = runningScene();
  Node* result = scene ? scene->getChildByTag(FightResultLayer::kTag) : nullptr;
  return result ? dynamic_cast<engine::Menu*>(result->getChildByTag(FightResultLayer::kMenuTag)) : nullptr;
}

// The cast drops any fraction, so the rows show whole numbers and differences are taken between
// whole numbers.
int attributeOf(const DataContract::CreatureBaseInfo& info, DataContract::AttributeCodes code) {
  return static_cast<int>(getAttribute(info.attributes(), code));
}

// Appends an entry without looking for one with the same key, so it is meant for a message that
// does not carry the attribute yet.
void addAttribute(DataContract::CreatureBaseInfo& info, DataContract::AttributeCodes code, float value) {
  DataContract::AttribItem* item = info.add_attributes();
  item->set_key(code);
  item->set_value(value);
}

engine::LabelTTF* label(const std::string& text, float size) {
  return engine::LabelTTF::create(text.c_str(), getDefaultFont(), size);
}

}  // namespace

LevelUpLayer* LevelUpLayer::create(int oldLevel, int levelsGained, bool resume, bool leaveAfter,
                                   FightResultLayer* owner) {
  auto* layer = new LevelUpLayer();
  layer->m_oldLevel = oldLevel;
  layer->m_levelsGained = levelsGained;
  layer->m_resume = resume;
  layer->m_leaveAfter = leaveAfter;
  layer->m_resultLayer = owner;
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool LevelUpLayer::init() {
  if (!engine::Layer::init()) return false;
  engine::Director* director = engine::Director::sharedDirector();
  const Size window = director->getWinSize();

  // A blocker already on the scene is left alone and m_blocker stays null, so this panel later
  // takes down only what it put up itself. While a guide is running (its id is not -1) the fixed
  // guide priority is used instead of the configured one.
  if (engine::Scene* scene = runningScene(); scene && !scene->getTemporaryBlockingLayer()) {
    const bool guiding = areaLinks().guide()->getCurGuideId() != -1;
    const int priority = guiding ? kGuideBlockerPriority : std::atoi(GameTables::current().configText(1046).c_str());
    if (BlockingLayer* blocker = BlockingLayer::create(priority, nullptr)) {
      scene->setTemporaryBlockingLayer(blocker);
      scene->addChild(blocker);
      m_blocker = blocker;
      // This reference of our own keeps m_blocker valid even if the scene lets its child go first.
      // close() and onExit() each release it and clear the pointer.
      m_blocker->retain();
    }
  }

  gameCues().PushLevelPrizeCue(0);
  playSoundEffect(kLevelUpSound);
  g_bUpdateExp = false;
  if (m_resultLayer) m_resultLayer->enableGainExpSoundEffect(false);
  setTouchMode(engine::kTouchesOneByOne);
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  setContentSize(window);

  engine::LayerColor* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 128));
  addChild(shade, -1);
  engine::Scale9Sprite* panel =
      engine::Scale9Sprite::create(engine::Rect(105, 124, 373, 215), "FightResultLayer/levelup.png");
  // Without the image an empty sprite takes its place, so the label and rows below still have a
  // parent to hang on.
  if (!panel) panel = engine::Scale9Sprite::create();
  panel->setContentSize(Size(525, 300));
  panel->setAnchorPoint(Point(0.5f, 0.5f));
  panel->setPosition(Point(window.width / 2 - 28.5f, window.height / 2));
  // Hidden until the burst has had its time; the action sequence at the end of init() shows it.
  panel->setVisible(false);
  addChild(panel, 1);
  m_panel = panel;
  // The panel shows the level reached, not the number gained: an old level of 9 with 2 gained
  // reads 11.
  engine::LabelTTF* level = label(formatDictionaryText(kLevelText, {m_oldLevel + m_levelsGained}), 48);
  level->setAnchorPoint(Point(0, 1));
  level->setPosition(Point(34, 300 - 75));
  panel->addChild(level, 1, kLevelLabelTag);

  // Has to follow the level label, whose box it looks up by tag to place the rows. It also has to
  // come before initUseInfo() is handed the upgraded info, since it reads m_userInfo as the values
  // from before the level-up.
  buildAttributeRows();

  CGamePlay* play = CGamePlay::getInstance();
  if (play->m_currentBattle.has_upgradeduserinfo()) play->initUseInfo(play->m_currentBattle.upgradeduserinfo());
  achievementService().playEffect();
  if (TDCCAccount* account = Global::sharedGlobal()->m_pAccount) account->setLevel(m_oldLevel + m_levelsGained);
  // The result menu stays disabled while the panel is up. ccTouchEnded() enables it again when no
  // guide takes over.
  if (engine::Menu* menu = resultMenu()) menu->setEnabled(false);

  // The burst, then the panel popping out over the looping glow.
  float burst = 0;
  // If the effect cannot be created, burst stays 0 and the panel opens without the half-second
  // wait.
  if (SpineAnimation* effect = SpineAnimation::create("effect_shengji_01.json", "effect/effect_shengji_01.atlas", "")) {
    effect->setPosition(Point(window.width / 2, window.height / 2));
    addChild(effect, 1);
    effect->PlayAnimation("animation", false);
    burst = 0.5f;
    effect->runAction(
        engine::Sequence::create(engine::DelayTime::create(burst), engine::RemoveSelf::create(), nullptr));
  }
  // Run on this layer, not on the effect, because the effect removes itself after the same delay.
  // The captured shade is a child of this layer.
  runAction(engine::Sequence::create(
      engine::DelayTime::create(burst), engine::CallFunc::create([this, shade, window] {
        m_panel->setVisible(true);
        if (SpineAnimation* glow =
                SpineAnimation::create("effect_shengjibeijing.json", "actor/effect_shengjibeijing.atlas", "")) {
          const Size s = glow->getContentSize();
          // The larger ratio makes the glow cover the whole window, cropping rather than leaving
          // bars. With a 960x640 window and a 480x400 glow the ratios are 2 and 1.6; scale 2 gives
          // 960x800. The size test keeps a zero size out of the division.
          if (s.width > 0 && s.height > 0) glow->setScale(std::max(window.width / s.width, window.height / s.height));
          glow->setPosition(Point(window.width / 2, window.height / 2));
          // As a child of the shade, which sits at z -1, the glow is drawn behind the panel at z
          // 1.
          shade->addChild(glow);
          glow->PlayAnimation("animation", true);
        }
        m_panel->runAction(flyOutAction(m_panel, 0, engine::CallFunc::create([this] { RemoveBlockingLayer(); })));
      }),
      nullptr));
  return true;
}

// Compares the player's stored attributes with those of the finished battle, working out the new
// ones from the level table when the battle brought none, then lays out two rows around their
// arrows. It needs m_panel with the level label already inside.
void LevelUpLayer::buildAttributeRows() {
  CGamePlay* play = CGamePlay::getInstance();
  const DataContract::CreatureBaseInfo& before = play->m_userInfo.heroinfo();
  // A copy, unlike before, because missing attributes may be appended to it below without changing
  // the stored battle.
  DataContract::CreatureBaseInfo after = play->m_currentBattle.upgradeduserinfo().heroinfo();
  const int newLevel = m_oldLevel + m_levelsGained;
  // A negative MaxHp is taken to mean that the upgraded info carries no attributes, and all four
  // are then filled in together.
  if (getAttribute(after.attributes(), DataContract::MaxHp) < 0) {
    const auto* row = findRow(GameTables::current().playerExp, static_cast<int>(before.typeid_()));
    for (DataContract::AttributeCodes code :
         {DataContract::MaxHp, DataContract::ActionPoints, DataContract::PhyAttack, DataContract::MgkAttack}) {
      // Only the growth between the two levels comes from the table and is added to the player's
      // own value, so anything held beyond the table value is kept. If the table gives 500 for the
      // old level and 560 for the new one, a player at 620 goes to 680. Without a table row the
      // growth is 0 and both columns show the same number.
      const int grown =
          row ? CalculatePlayerAttr(*row, newLevel, code) - CalculatePlayerAttr(*row, m_oldLevel, code) : 0;
      addAttribute(after, code, static_cast<float>(attributeOf(before, code) + grown));
    }
  }
  // Passes on the difference, not the new total: going from 20 to 22 hands over 2.
  changeAttribute(DataContract::ActionPoints,
                  static_cast<float>(attributeOf(after, DataContract::ActionPoints) -
                                     attributeOf(before, DataContract::ActionPoints)),
                  nullptr);

  const bool magic = before.avatarid() > 1;
  const DataContract::AttributeCodes second = magic ? DataContract::MgkAttack : DataContract::PhyAttack;
  // Avatar ids up to 1 show physical attack with caption 2033; ids 2 and 3 show magic attack with
  // 2035, and ids from 4 up show magic attack with 2145.
  const int secondCaption = !magic ? 2033 : before.avatarid() < 4 ? 2035 : 2145;
  struct Row {
    int caption;
    int oldValue;
    int newValue;
  } rows[] = {{2039, attributeOf(before, DataContract::MaxHp), attributeOf(after, DataContract::MaxHp)},
              {secondCaption, attributeOf(before, second), attributeOf(after, second)}};

  Node* level = m_panel->getChildByTag(kLevelLabelTag);
  // The box is in the panel's coordinates, the same ones the rows are placed in.
  const engine::Rect levelBox = level->boundingBox();
  // The captions start at one edge left of the old values by the widest
  // caption (kMeasuredCaptionText measured only) plus the wider old value.
  float captionWidth = label(dictionaryText(kMeasuredCaptionText), 24)->getContentSize().width;
  float valueWidth = 0;
  // Both rows are measured before either is placed, so that their captions share one left edge.
  for (const Row& r : rows) {
    captionWidth = std::max(captionWidth, label(dictionaryText(r.caption), 24)->getContentSize().width);
    valueWidth = std::max(valueWidth, label(std::to_string(r.oldValue), 24)->getContentSize().width);
  }
  for (int i = 0; i < 2; ++i) {
    const Row& r = rows[i];
    engine::Sprite* arrow = engine::Sprite::create("FightResultLayer/ImgArrow.png");
    if (!arrow) arrow = engine::Sprite::create();
    arrow->setScale(0.8f);
    arrow->setAnchorPoint(Point(0, 0.5f));
    // The arrow is the anchor of its row, and the other three parts are placed from it. Row 0 sits
    // 10 below the label's lower edge and row 1 sits 60 below it.
    arrow->setPosition(Point(levelBox.getMaxX() + 30, levelBox.getMinY() - 10 - 50.f * i));
    m_panel->addChild(arrow, 1, 10 + i);
    const float arrowLeft = arrow->getPositionX();
    engine::LabelTTF* oldValue = label(std::to_string(r.oldValue), 24);
    // Anchored at its right end, so old values of different length all end 10 before the arrow.
    oldValue->setAnchorPoint(Point(1, 0.5f));
    oldValue->setPosition(Point(arrowLeft - 10, arrow->getPositionY()));
    m_panel->addChild(oldValue, 1, 20 + i);
    engine::LabelTTF* newValue = label(std::to_string(r.newValue), 24);
    newValue->setAnchorPoint(Point(0, 0.5f));
    // The bounding box takes in the 0.8 scale, so the gap of 10 starts at the arrow's visible
    // edge.
    newValue->setPosition(Point(arrow->boundingBox().getMaxX() + 10, arrow->getPositionY()));
    if (r.newValue > r.oldValue) newValue->setColor(kRaised);
    m_panel->addChild(newValue, 1, 30 + i);
    engine::LabelTTF* caption = label(dictionaryText(r.caption), 24);
    caption->setAnchorPoint(Point(0, 0.5f));
    // With the arrow at 200, a widest caption of 96 and a widest old value of 40, captions start
    // at 200 - 10 - 96 - 40 = 54. The widest caption then ends at 150, just where the widest old
    // value begins.
    caption->setPosition(Point(arrowLeft - 10 - captionWidth - valueWidth, arrow->getPositionY()));
    m_panel->addChild(caption, 1, 40 + i);
  }
}

void LevelUpLayer::onEnter() {
  engine::Layer::onEnter();
  setTouchEnabled(true);
}

// Leaves m_blocker in place, whatever the name says; close() or onExit() lets it go. The reply
// handlers capture nothing of the panel and write only to shared caches, so a reply may arrive
// after the panel has closed.
void LevelUpLayer::RemoveBlockingLayer() {
  Global* global = Global::sharedGlobal();
  global->resetNetMask(DataContract::MASK_ALL_PETS_INFO);
  // Without a server proxy the dungeon and object requests are skipped, while the pets call below
  // is still made.
  if (MyServerProxy* proxy = global->m_pServerProxy.get()) {
    proxy->GetDungeonInfo(1, checkedReply([](const DataContract::DungeonInfoMsg& reply) {
                            dezi::dungeonInfoCache.info = reply;
                            dezi::dungeonInfoCache.filled = true;
                          }),
                          {});
    proxy->GetObjectCount(8201, [](const int32_t& count) { setItemCount(8201, count); }, {});
  }
  global->GetCachedAllPetsInfo(0, [](const DataContract::PetListMsg&) {});
}

// Claiming the touch here is what makes ccTouchEnded() arrive, and with swallowing on it keeps the
// touch from delegates of lower priority.
bool LevelUpLayer::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }

void LevelUpLayer::ccTouchEnded(engine::Touch*, engine::Event*) {
  GuideService* guide = areaLinks().guide();
  // A guide that is due (not -1) and whose prelude can be created goes first: the panel closes
  // with no scene change and no resumed count-up. If the prelude cannot be created, the normal
  // path below runs.
  const int due = guide->CheckAllGuide();
  if (due != -1 && guide->CreateGuidePreludeLayer(due)) {
    areaLinks().setActivityType(-1);
    close();
    return;
  }
  if (engine::Menu* menu = resultMenu()) menu->setEnabled(true);
  // m_leaveAfter counts only when m_resume is set; with m_resume false the touch just closes the
  // panel.
  if (m_resume) {
    engine::Director* director = engine::Director::sharedDirector();
    if (m_leaveAfter) {
      Global* global = Global::sharedGlobal();
      // The order decides when several conditions hold: a battle with friendliness entries goes to
      // the friend result even if a return to the task screen was also asked for.
      if (CGamePlay::getInstance()->m_currentBattle.stageinfo().friendliness_size() > 0)
        director->replaceScene(navigator().scene(ScreenId::FightResultFriend));
      else if (global->m_nReturnToTask)
        director->replaceScene(navigator().scene(ScreenId::Task));
      else
        director->replaceScene(navigator().scene(ScreenId::WorldMap));
    } else if (m_resultLayer) {
      m_resultLayer->resumeExpCountUp();
    }
  }
  close();
}

void LevelUpLayer::close() {
  // The blocker this panel put up goes with it, so the screen below takes
  // touches again.
  if (m_blocker) {
    engine::Scene* scene = runningScene();
    // Clears the scene's pointer only while it still names our blocker, so one set by somebody
    // else in the meantime stays registered.
    if (scene && scene->getTemporaryBlockingLayer() == m_blocker) scene->setTemporaryBlockingLayer(nullptr);
    m_blocker->removeFromParentAndCleanup(true);
    m_blocker->release();
    // Cleared before the panel leaves its parent, because that removal can run onExit(), which
    // would otherwise release the blocker a second time.
    m_blocker = nullptr;
  }
  // The parent may hold the last reference: keep this alive to the end.
  retain();
  removeFromParentAndCleanup(true);
  release();
}

void LevelUpLayer::onExit() {
  setTouchEnabled(false);
  // Leaving with the scene: the blocker goes with the scene (nothing is
  // removed while the scene walks its children).
  if (m_blocker) {
    m_blocker->release();
    m_blocker = nullptr;
  }
  // Sent both when a touch closes the panel and when the scene goes away with it, since both paths
  // come through here.
  engine::NotificationCenter::sharedNotificationCenter()->postNotification("sweep_level_up");
  engine::Layer::onExit();
}
