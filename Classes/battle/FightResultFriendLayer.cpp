/*
 * Shows the companions of the finished battle, counts up the hearts the player gained with them
 * and then leads on to the next screen. The layer builds its panels once, and from there
 * nextStep() moves one step at a time, each step's animation calling it again when it ends:
 * companion rows, heart total, hearts in the rows, ticking count. The list in the current battle
 * feeds both the rows and the count. The player's heart attribute stays unchanged while the label
 * counts and is written once, at the end of the count or on exit if that comes first. The close
 * button and the back key share one choice of destination, which must read the activity type
 * before onExit() resets it.
 */
#include "FightResultFriendLayer.h"

#include <cstdlib>
#include <map>
#include <string>

#include "AreaLinks.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GameCallbacks.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "NoticeLayer.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "PrepareFightLayer.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VendorSdk.h"
#include "VisualHelpers.h"
#include "actions/Action.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

constexpr int kHeartCapConfig = 3028;
constexpr int kStageTitleText = 1019;
constexpr int kLevelText = 2027;
constexpr int kHeartsText = 2032;  // "hearts: %d"
constexpr int kAtCapText = 5105;
constexpr int kRequestSentText = 2019;
// Guides 1 to 11 (the first steps of the tutorial) lock the effigies and
// point at the close button.
constexpr int kFirstTutorialGuide = 1;
constexpr int kLastTutorialGuide = 11;
constexpr int kGuideAtMost = 1000;
constexpr int kTowerActivity = 11;
constexpr float kSlide = 50;
constexpr float kRowGap = 8;
constexpr float kFirstRowTop = 186;

// Text that is empty or not a number gives 0, and then any heart total counts as at the cap.
int heartCap() { return std::atoi(GameTables::current().configText(kHeartCapConfig).c_str()); }

// A negative attribute reads as 0, so the label and the sums never start below zero.
int hearts() {
  const int h = CGamePlay::getInstance()->getuseInfoAttribute(DataContract::Heart);
  return h < 0 ? 0 : h;
}

// The reference points into the battle held by CGamePlay, so don't keep it across a change of that
// battle.
const google::protobuf::RepeatedPtrField<DataContract::IdCountPair>& friendliness() {
  return CGamePlay::getInstance()->m_currentBattle.stageinfo().friendliness();
}

bool tutorialRuns() {
  const int guide = areaLinks().guide()->getCurGuideId();
  return guide >= kFirstTutorialGuide && guide <= kLastTutorialGuide;
}

engine::Point marginPoint() { return engine::Point(10, 10); }

}  // namespace

// -- a companion's row ----------------------------------------------------------

FriendInfoUnit* FriendInfoUnit::create(int index, const engine::Size& size) {
  // Until autorelease() the unit belongs to this function, hence the delete on failure. build()
  // returns true on every path, so an unknown companion still gives a unit, just an empty one.
  auto* unit = new FriendInfoUnit;
  if (!unit->init() || !unit->build(index, size)) {
    delete unit;
    return nullptr;
  }
  unit->autorelease();
  return unit;
}

// Looked up in the battle's list at each call; an index outside the list gives 0.
int64_t FriendInfoUnit::companionId() const {
  const auto& list = friendliness();
  return m_index >= 0 && m_index < list.size() ? list.Get(m_index).objectid() : 0;
}

bool FriendInfoUnit::build(int index, const engine::Size& size) {
  m_index = index;
  setContentSize(size);
  // Anchored at the middle of its top edge, so the unit's y is its top. nextStep() counts on this
  // when it stacks the next row below.
  setAnchorPoint(engine::Point(0.5f, 1));
  ignoreAnchorPointForPosition(false);
  const auto& list = friendliness();
  // An index past the list, or a companion not found below, leaves an empty unit that keeps its
  // size, so the rows under it stay in place. Its labels and button stay null, which showHeart()
  // and onMenuAddFriend() allow for.
  if (index < 0 || index >= list.size()) return true;
  const DataContract::UserInfo* companion = CGamePlay::getInstance()->getFriendInfoByUUID(list.Get(index).objectid());
  if (!companion) return true;
  m_found = true;
  if (engine::Scale9Sprite* bg = engine::Scale9Sprite::create("FightResultLayer/ItemBG.png")) {
    bg->setContentSize(size);
    bg->setAnchorPoint(engine::Point(0, 0));
    bg->setPosition(engine::Point(0, 0));
    addChild(bg, 0, kBackgroundTag);
  }
  engine::Menu* menu = engine::Menu::create();
  menu->setPosition(engine::Point(0, 0));
  addChild(menu, 1, kMenuTag);
  const DataContract::CreatureBaseInfo& hero = companion->heroinfo();
  const engine::Size effigySize(size.height - 20, size.height - 20);
  engine::MenuItem* effigy = nullptr;
  // The pet whose id equals stuntman is shown instead of the companion. If the field is unset or
  // 0, no pet matches or no button is made, the player's own effigy is used below.
  if (companion->has_stuntman() && companion->stuntman() != 0) {
    for (const DataContract::CreatureBaseInfo& pet : companion->petinfo())
      if (pet.id() == companion->stuntman())
        effigy = createPetEffigyBtn(static_cast<int>(pet.typeid_()), static_cast<int>(pet.level()), 0, effigySize);
  }
  if (!effigy) effigy = createPlayerEffigyBtn(hero, effigySize);
  // Right edge of the effigy, and 40 if there is none. In a row 150 high the effigy is asked for
  // at 130 square; if it comes out 130 wide at scale 1, right is 170 and the name starts at 220.
  float right = 40;
  if (effigy) {
    engine::NodeHandle<FriendInfoUnit> self(this);
    // The callback holds a handle and checks it at each tap, so it does nothing once the handle no
    // longer gives a row.
    effigy->setCallback([self](engine::Object* sender) {
      if (FriendInfoUnit* u = self.get()) u->onEffigyClicked(sender);
    });
    effigy->setAnchorPoint(engine::Point(0, 0.5f));
    effigy->setPosition(engine::Point(40, size.height / 2));
    menu->addChild(effigy);
    // The content size doesn't include the node's scale, so the shown width needs the factor.
    right = 40 + effigy->getContentSize().width * effigy->getScaleX();
  }
  if (engine::LabelTTF* name = engine::LabelTTF::create(hero.name().c_str(), getDefaultFont(), 30)) {
    name->setAnchorPoint(engine::Point(0, 0));
    name->setPosition(engine::Point(right + 50, size.height / 2 + 5));
    addChild(name, 1);
  }
  const std::string level = formatText(dictionaryText(kLevelText), {static_cast<int>(hero.level())});
  if (engine::LabelTTF* label = engine::LabelTTF::create(level.c_str(), getDefaultFont(), 30)) {
    label->setAnchorPoint(engine::Point(0, 1));
    label->setPosition(engine::Point(right + 50, size.height / 2 - 5));
    addChild(label, 1);
  }
  // The count is what this companion gave, not the player's total. Label and icon are made now but
  // stay hidden until showHeart() runs in step 2.
  const std::string gained = formatText(dictionaryText(kHeartsText), {list.Get(index).count()});
  m_heartLabel = engine::LabelTTF::create(gained.c_str(), getDefaultFont(), 30);
  if (m_heartLabel) {
    m_heartLabel->setAnchorPoint(engine::Point(0, 0.5f));
    m_heartLabel->setPosition(engine::Point(size.width - 200, size.height / 2));
    m_heartLabel->setVisible(false);
    addChild(m_heartLabel, 1);
  }
  m_heartIcon = engine::Sprite::create("FightResultLayer/HeartIco.png");
  if (m_heartIcon) {
    m_heartIcon->setAnchorPoint(engine::Point(1, 0.5f));
    m_heartIcon->setPosition(engine::Point(size.width - 205, size.height / 2));
    m_heartIcon->setVisible(false);
    addChild(m_heartIcon, 1);
  }
  auto* add = engine::MenuItemImage::create("FightResultLayer/BtnAddFir1.png", "FightResultLayer/BtnAddFir2.png",
                                            "FightResultLayer/BtnAddFir3.png");
  if (add) {
    m_addFriend = add;
    engine::NodeHandle<FriendInfoUnit> self(this);
    add->setCallback([self](engine::Object* sender) {
      if (FriendInfoUnit* u = self.get()) u->onMenuAddFriend(sender);
    });
    add->setTag(index);
    add->setAnchorPoint(engine::Point(1, 0.5f));
    add->setPosition(engine::Point(size.width - 40, size.height / 2));
    menu->addChild(add);
    // A friend already: nothing to ask.
    if (getAttribute(hero.attributes(), DataContract::Relation) != 0) {
      add->setEnabled(false);
      add->setVisible(false);
    }
  }
  return true;
}

void FriendInfoUnit::showHeart() {
  for (engine::Node* n : {static_cast<engine::Node*>(m_heartLabel), static_cast<engine::Node*>(m_heartIcon)}) {
    if (!n) continue;
    n->setVisible(true);
    // Set to 0 right after the node becomes visible; otherwise it could be drawn at full strength
    // before the fade starts. Opacity belongs to RGBAProtocol and not to Node, hence the cast.
    if (auto* rgba = dynamic_cast<engine::RGBAProtocol*>(n)) rgba->setOpacity(0);
    n->runAction(engine::FadeIn::create(FightResultFriendLayer::kStepSeconds));
  }
}

void FriendInfoUnit::onMenuAddFriend(engine::Object*) {
  // Disabled before the request goes out, so further taps can't send it twice.
  if (m_addFriend) m_addFriend->setEnabled(false);
  MyServerProxy* proxy = Global::serverProxy();
  if (!proxy) return;
  const uint64_t id = static_cast<uint64_t>(companionId());
  // The reply handler captures nothing, so it doesn't need the row to exist when the answer
  // arrives.
  checkedRequest([&](auto reply) { proxy->SendFriendRequestByUUID(id, reply, {}); },
                 [](const DataContract::ErrorCodes&) {
                   HintBox::show(kRequestSentText, 1, false, false);
                   const std::map<std::string, std::string> source{{"source", "0"}};
                   TDCCTalkingDataGA::onEvent("friend-invitation", &source);
                 });
}

void FriendInfoUnit::onEffigyClicked(engine::Object*) {
  // The effigies do nothing during guides 1 to 11, which keeps the player on the way to the close
  // button.
  if (tutorialRuns()) return;
  showPlayerInfo(companionId(), this);
}

// -- the screen -------------------------------------------------------------------

engine::Scene* FightResultFriendLayer::scene() {
  Global::sharedGlobal()->m_nScreenId = kScreenId;
  engine::Scene* scene = engine::Scene::create();
  auto* layer = new FightResultFriendLayer;
  // If init fails the caller still gets a scene to run, but without the layer and the notice
  // strip.
  if (!layer->init()) {
    delete layer;
    return scene;
  }
  layer->autorelease();
  scene->addChild(layer, 0, kTag);
  NoticeLayer::AddTo(scene);
  return scene;
}

bool FightResultFriendLayer::init() {
  if (!engine::Layer::init()) return false;
  setContentSize(engine::Director::sharedDirector()->getWinSize());
  return true;
}

void FightResultFriendLayer::onEnter() {
  setKeypadEnabled(true);
  engine::Layer::onEnter();
  // onEnter() runs again when the scene comes back to the front; without this check the panels
  // would be added twice and the steps would run on.
  if (m_built) return;
  m_built = true;
  build();
}

void FightResultFriendLayer::build() {
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  const engine::Point margin = marginPoint();
  engine::Node* outer = createDecoBg(1, win);
  // A missing background is replaced by a plain node here and for the two panels below, so the
  // tree and the positions stay the same without the art.
  if (!outer) outer = engine::Node::create();
  outer->setAnchorPoint(engine::Point(0, 0));
  outer->setPosition(engine::Point(0, 0));
  addChild(outer, 0, 1);
  const engine::Size middleSize(win.width - kMenuPanelWidth - 11, win.height - 22);
  engine::Node* middle = createDecoBg(2, middleSize);
  if (!middle) middle = engine::Node::create();
  // The plain node has no size of its own, and the vertical centring by anchor needs one.
  middle->setContentSize(middleSize);
  middle->setAnchorPoint(engine::Point(0, 0.5f));
  middle->setPosition(engine::Point(11, win.height / 2));
  outer->addChild(middle, 0, 2);
  // Leaves 8 on each side of the middle panel. A window 640 high gives a middle panel of 618 and a
  // content panel of 602.
  const engine::Size contentSize(middleSize.width - 16, middleSize.height - 16);
  m_contentPanel = createDecoBg(6, contentSize);
  if (!m_contentPanel) m_contentPanel = engine::Node::create();
  m_contentPanel->setContentSize(contentSize);
  m_contentPanel->setAnchorPoint(engine::Point(0, 0.5f));
  m_contentPanel->setPosition(engine::Point(8, middleSize.height / 2));
  middle->addChild(m_contentPanel, 0, 3);

  m_close = engine::MenuItemImage::create("FightResultLayer/BtnClose1.png", "FightResultLayer/BtnClose2.png");
  if (m_close) {
    engine::NodeHandle<FightResultFriendLayer> self(this);
    m_close->setCallback([self](engine::Object* sender) {
      if (FightResultFriendLayer* l = self.get()) l->onMenuGoMain(sender);
    });
    m_close->setAnchorPoint(engine::Point(1, 0));
    m_close->setPosition(engine::Point(win.width - margin.x, margin.y));
    m_close->setTag(kCloseTag);
    engine::Menu* menu = engine::Menu::createWithItem(m_close);
    menu->setPosition(engine::Point(0, 0));
    addChild(menu, 10, kCloseMenuTag);
  }
  // The title's slide starts the sequence when it ends. Without the image nextStep() is called
  // directly, or the rows would never appear.
  if (engine::Sprite* title = engine::Sprite::create("FightResultLayer/FrinedLab.png")) {
    title->setAnchorPoint(engine::Point(0, 1));
    title->setPosition(engine::Point(50, contentSize.height - 30));
    m_contentPanel->addChild(title, 1000);
    engine::NodeHandle<FightResultFriendLayer> self(this);
    title->runAction(engine::Sequence::create(
        {engine::MoveBy::create(kStepSeconds, engine::Point(kSlide, 0)), engine::CallFunc::create([self] {
           if (FightResultFriendLayer* l = self.get()) l->nextStep();
         })}));
  } else {
    nextStep();
  }
  const auto* stage = findRow(GameTables::current().stages, Global::sharedGlobal()->m_nCurStageId);
  // An unknown stage id gives an empty name, and the title line is still made.
  const std::string name = stage ? PrepareFightLayer::stageTitleName(stage->Name) : std::string();
  if (engine::LabelTTF* title =
          engine::LabelTTF::create(formatText(dictionaryText(kStageTitleText), {name}).c_str(), getDefaultFont(), 28)) {
    title->setAnchorPoint(engine::Point(1, 1));
    title->setPosition(engine::Point(contentSize.width - 90, contentSize.height - 80));
    title->setOpacity(0);
    title->runAction(engine::FadeIn::create(kStepSeconds));
    m_contentPanel->addChild(title, 1);
  }
  // Step 1 is the first to read the count, and it comes from an action of a later frame. Setting
  // it here is therefore early enough even when step 0 already ran above.
  m_count.toGain = friendresult::heartsToGain(friendliness(), hearts(), heartCap());
  m_count.counted = 0;
}

// The row starts 50 to the right, fades in there and then slides left to its place; both run in
// one sequence, so it takes twice kStepSeconds. A row meant for x 400 starts at 450. When rows
// come in together only one may pass then as true, since each nextStep() call uses up a step.
void FightResultFriendLayer::comeIn(engine::Node* row, bool then) {
  const engine::Point at = row->getPosition();
  row->setPosition(engine::Point(at.x + kSlide, at.y));
  if (auto* rgba = dynamic_cast<engine::RGBAProtocol*>(row)) {
    // Passes the row's opacity on to its children; without it only the row's own image would fade.
    rgba->setCascadeOpacityEnabled(true);
    rgba->setOpacity(0);
  }
  std::vector<engine::FiniteTimeAction*> steps{engine::FadeIn::create(kStepSeconds),
                                               engine::MoveBy::create(kStepSeconds, engine::Point(-kSlide, 0))};
  if (then) {
    engine::NodeHandle<FightResultFriendLayer> self(this);
    steps.push_back(engine::CallFunc::create([self] {
      if (FightResultFriendLayer* l = self.get()) l->nextStep();
    }));
  }
  row->runAction(engine::Sequence::create(steps));
}

void FightResultFriendLayer::nextStep() {
  if (!m_contentPanel) return;
  const engine::Size content = m_contentPanel->getContentSize();
  const engine::Size rowSize(content.width - 100, 150);
  // The step number advances before the case runs, so each call does exactly one step. A case that
  // returns early without starting an action ends the sequence, as nothing calls again.
  switch (m_step++) {
    case 0: {
      m_unit0 = FriendInfoUnit::create(0, rowSize);
      if (!m_unit0) return;
      m_unit0->setPosition(engine::Point(content.width / 2, content.height - kFirstRowTop));
      m_contentPanel->addChild(m_unit0, 1, kUnit0Tag);
      // Only the first two entries of the list get a row. An empty list still makes the first
      // unit, without content, to carry the sequence on.
      if (friendliness().size() >= 2) {
        m_unit1 = FriendInfoUnit::create(1, rowSize);
        if (m_unit1) {
          // The second row's top is 344 below the panel's top: 186 for the first row's top, 150
          // for its height and 8 for the gap.
          m_unit1->setPosition(
              engine::Point(content.width / 2, content.height - kFirstRowTop - rowSize.height - kRowGap));
          m_contentPanel->addChild(m_unit1, 1, kUnit1Tag);
          // Passes false because the first row, moving over the same time, already calls the next
          // step.
          comeIn(m_unit1, false);
        }
      }
      comeIn(m_unit0, true);
      break;
    }
    case 1: {
      if (m_count.toGain < 1) return;  // nothing gained: the sequence ends
      engine::Node* last = m_unit1 ? m_unit1 : m_unit0;
      // Placed under the last row that exists: 344 below the panel's top after one companion, 502
      // after two. comeIn() changes only x, so the row's y can be relied on here.
      const float top = last->getPositionY() - last->getContentSize().height - kRowGap;
      engine::Sprite* row = engine::Sprite::create("FightResultLayer/ExpBG.png");
      m_heartRow = row ? static_cast<engine::Node*>(row) : engine::Node::create();
      m_heartRow->setAnchorPoint(engine::Point(0.5f, 1));
      m_heartRow->setPosition(engine::Point(content.width / 2, top));
      m_contentPanel->addChild(m_heartRow, 1);
      const engine::Size r = m_heartRow->getContentSize();
      engine::Sprite* icon = engine::Sprite::create("FightResultLayer/HeartIco.png");
      // The total starts 5 after the icon's right edge, or in the icon's place if its image is
      // missing.
      const float iconRight = r.width - 265 + (icon ? icon->getContentSize().width : 0);
      if (icon) {
        icon->setAnchorPoint(engine::Point(0, 0.5f));
        icon->setPosition(engine::Point(r.width - 265, r.height / 2));
        m_heartRow->addChild(icon);
      }
      // This is the player's total before the gain; the ticks of step 3 replace the text.
      m_heartLabel =
          engine::LabelTTF::create(formatText(dictionaryText(kHeartsText), {hearts()}).c_str(), getDefaultFont(), 30);
      if (m_heartLabel) {
        m_heartLabel->setAnchorPoint(engine::Point(0, 0.5f));
        m_heartLabel->setPosition(engine::Point(iconRight + 5, r.height / 2));
        m_heartRow->addChild(m_heartLabel);
      }
      if (hearts() >= heartCap()) showCapNotice();
      comeIn(m_heartRow, true);
      break;
    }
    case 2: {
      if (m_unit0) m_unit0->showHeart();
      if (m_unit1) m_unit1->showHeart();
      engine::NodeHandle<FightResultFriendLayer> self(this);
      // showHeart() reports no end, so the layer waits for the same kStepSeconds itself, and the
      // count starts once the hearts have faded in.
      runAction(engine::Sequence::create({engine::DelayTime::create(kStepSeconds), engine::CallFunc::create([self] {
                                            if (FightResultFriendLayer* l = self.get()) l->nextStep();
                                          })}));
      break;
    }
    // Repeats every kTick until updateGainingHeart() unschedules itself.
    case 3: schedule(schedule_selector(FightResultFriendLayer::updateGainingHeart), kTick); break;
    default: break;
  }
}

void FightResultFriendLayer::showCapNotice() {
  // One notice at most, and only once the heart row and its label exist. It is placed 10 after the
  // label's present width, so callers set the label's text first.
  if (m_capNotice || !m_heartLabel || !m_heartRow) return;
  engine::LabelTTF* notice = engine::LabelTTF::create(dictionaryText(kAtCapText).c_str(), getDefaultFont(), 30);
  if (!notice) return;
  notice->setAnchorPoint(engine::Point(0, 0.5f));
  notice->setPosition(engine::Point(m_heartLabel->getPositionX() + m_heartLabel->getContentSize().width + 10,
                                    m_heartLabel->getPositionY()));
  m_heartRow->addChild(notice);
  m_capNotice = notice;
}

void FightResultFriendLayer::creditHearts() {
  // Both the end of the count and onExit() can come here. The sum starts from the current hearts,
  // so a second pass would add the gain again.
  if (m_credited) return;
  m_credited = true;
  CGamePlay::getInstance()->setuseInfoAttribute(DataContract::Heart,
                                                friendresult::credit(hearts(), m_count.toGain, heartCap()));
}

void FightResultFriendLayer::updateGainingHeart(float) {
  const int cap = heartCap();
  // Each tick moves the counter on and rewrites the label, leaving the attribute alone. With 40
  // hearts and 2 counted the label shows 42.
  if (!m_count.done()) {
    if (!friendresult::tick(m_count, hearts(), cap)) {
      // At the cap before the count began: nothing more comes.
      showCapNotice();
      // Marks the gain as settled, so that onExit(), which finds the count unfinished, adds
      // nothing.
      m_credited = true;
      unschedule(schedule_selector(FightResultFriendLayer::updateGainingHeart));
    } else {
      if (m_heartLabel)
        m_heartLabel->setString(formatText(dictionaryText(kHeartsText), {hearts() + m_count.counted}).c_str());
      if (m_count.done()) {
        unschedule(schedule_selector(FightResultFriendLayer::updateGainingHeart));
        // Comes after the label was written: once credited, hearts() includes the gain, and adding
        // counted to it would show it twice. The cap check below needs the new total, so it
        // follows.
        creditHearts();
        if (hearts() >= cap) showCapNotice();
      }
    }
  }
  // Also reached in the tick that unschedules the count. The tag lookup keeps later ticks from
  // adding a second arrow.
  if (tutorialRuns() && !getChildByTag(kArrowTag) && m_close) {
    if (engine::Sprite* arrow = engine::Sprite::create("CommonRes/guidearrow.png")) {
      arrow->setAnchorPoint(engine::Point(1, 1));
      arrow->setRotation(45);
      // The button sits in a menu, so its top left corner is taken to world coordinates and used
      // as the layer's own, which fits while the layer stays at the origin without scale.
      const engine::Point corner = m_close->convertToWorldSpace(engine::Point(0, m_close->getContentSize().height));
      arrow->setPosition(engine::Point(corner.x + 20, corner.y + 35));
      // The two moves cancel out, so the arrow swings without drifting however often it repeats.
      arrow->runAction(engine::RepeatForever::create(
          engine::Sequence::create({engine::MoveBy::create(0.5f, engine::Point(10, -10)),
                                    engine::MoveBy::create(0.5f, engine::Point(-10, 10))})));
      addChild(arrow, 20, kArrowTag);
    }
  }
}

void FightResultFriendLayer::onMenuGoMain(engine::Object*) {
  Global* global = Global::sharedGlobal();
  engine::Director* director = engine::Director::sharedDirector();
  AreaLinks& links = areaLinks();
  // Asked once, and the same answer serves all branches. A return to the task screen comes first,
  // then the activity, then the guide: guide 1000 with activity 11 goes to the tower, with
  // activity -1 to the world map, and guide 1001 with -1 to the hub.
  const int guide = links.guide()->CheckAllGuide();
  if (global->m_nReturnToTask) {
    // Reset before the next scene is made. In the branches for activities 9 to 11 and the world
    // map the type is still set while the navigator makes the scene.
    links.setActivityType(-1);
    director->replaceScene(navigator().scene(guide <= kGuideAtMost ? ScreenId::Task : ScreenId::Hub));
    return;
  }
  const int activity = links.activityType();
  if (activity == 9 || activity == 10) {
    director->replaceScene(navigator().scene(ScreenId::Hub));
  } else if (activity == kTowerActivity) {
    director->replaceScene(navigator().scene(ScreenId::QibaoTower));
  } else if (guide <= kGuideAtMost) {
    director->replaceScene(navigator().scene(ScreenId::WorldMap));
  } else {
    links.setActivityType(-1);
    director->replaceScene(navigator().scene(ScreenId::Hub));
  }
}

void FightResultFriendLayer::keyBackClicked() { onMenuGoMain(nullptr); }

void FightResultFriendLayer::onExit() {
  // Leaving before the count has ended still credits the whole gain, not just the part counted so
  // far.
  if (!m_count.done() && m_count.toGain > 0) creditHearts();
  areaLinks().setActivityType(-1);
  engine::Layer::onExit();
}
