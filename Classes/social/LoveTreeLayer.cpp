/*
 * Fills a married couple's tree panel from server replies and sends its waterings, gift picks and
 * divorce. Entering builds the layout once and then requests the tree; takeReply copies an
 * accepted tree or watering reply into members, and the refresh methods redraw from those members,
 * so the copy must come first. Gift drawing also depends on the list drawn before, which tells new
 * gifts from those already shown. Watering and picking capture node handles because their replies
 * can outlive the panel, while bag counts and cues are updated even without it.
 */
#include "LoveTreeLayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "AreaLinks.h"
#include "BlockingLayer.h"
#include "CCProgerssBar.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GainItemEffect.h"
#include "GameCues.h"
#include "GameTables.h"
#include "Global.h"
#include "GuideDate.h"
#include "HintBox.h"
#include "Layout.h"
#include "LinearLayout.h"
#include "MarriageRules.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "ObjectRules.h"
#include "QuestionDialog.h"
#include "ScreenCalls.h"
#include "SkillTables.h"
#include "SocialLayer.h"
#include "SpineAnimation.h"
#include "TextFormat.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

// Ids of config texts. The first three are read as numbers through configInt; the text of
// kBuffsConfig goes whole to intimacyBuff.
constexpr int kMatureConfig = 7200, kSlotsConfig = 7201, kAdvancedConfig = 7204, kBuffsConfig = 7210;
constexpr int kKettle = 8102;
// Object id ranges: items below, equipment, then pets.
constexpr int kFirstEquipment = 20000, kFirstPet = 50000;
constexpr int kLoveTreeGuide = 1026;
constexpr int kWateringCue = 532, kGiftCue = 533, kLoveTreeButtonCue = 1015;
constexpr int kTemporaryBlockerPriority = -999;
constexpr int kDivorceDialogZ = 100, kHelpDialogZ = 10004;
constexpr int kTalkMenuTag = 50;

constexpr int kIntimacyText = 5084, kHusbandText = 7164, kWifeText = 7165, kBuffText = 7166;
constexpr int kMatureText = 7162, kKettlesText = 7192, kOtherSideText = 7168;
constexpr int kDivorceText = 2149, kHelpText = 7163;

// The text is parsed again at each call. Text that does not start with a number gives 0.
int configInt(int id) { return std::atoi(GameTables::current().configText(id).c_str()); }
// An odd avatar id means a female hero: 2 is a husband, 3 a wife.
bool playerFemale() { return CGamePlay::getInstance()->m_userInfo.heroinfo().avatarid() % 2 == 1; }
std::string formatted(int textId, int n) { return formatText(dictionaryText(textId), {n}); }
// A null tree or a label absent from the layout is ignored, so callers need not check either.
void setText(ConfigurableNode* tree, const char* name, const std::string& text) {
  if (auto* label = tree ? tree->findControl<engine::LabelTTF>(name) : nullptr) label->setString(text.c_str());
}
// Builds the control name used in the layout: slot 4 is "giftItem4".
std::string giftName(int slot) { return "giftItem" + std::to_string(slot); }
void removeTemporaryBlocker() { BlockingLayerHelper().removeTemporaryBlockingLayer(); }

}  // namespace

LoveTreeLayer* LoveTreeLayer::create() { return engine::createAutoreleased<LoveTreeLayer>(); }

bool LoveTreeLayer::init() { return DefaultConfigurableDataSource::init(); }

// A negative or unreadable setting becomes 0, and then the loops over the slots do nothing.
int LoveTreeLayer::slots() const { return std::max(0, configInt(kSlotsConfig)); }

void LoveTreeLayer::onEnter() {
  DefaultConfigurableDataSource::onEnter();
  // Built at the first entry rather than in init, so the layout gets the content size set after
  // create(). Later entries keep the tree and the gifts already drawn on it and only ask the
  // server again.
  if (!m_tree) {
    m_tree = ConfigurableNode::create(getContentSize(), "socialLayer/lovetree.xml", this);
    if (!m_tree) return;
    addChild(m_tree, 0, kTreeTag);
    // Binds a handler to a named menu item and skips names the layout lacks.
    auto wire = [this](const std::string& name, void (LoveTreeLayer::*handler)(engine::Object*)) {
      if (auto* item = m_tree->findControl<engine::MenuItem>(name))
        item->setCallback([this, handler](engine::Object* s) { (this->*handler)(s); });
    };
    wire("divorce", &LoveTreeLayer::onDivorce);
    wire("instruction", &LoveTreeLayer::onInstruction);
    wire("wateringItem", &LoveTreeLayer::onWater);
    for (int i = 0; i < slots(); ++i) {
      wire(giftName(i), &LoveTreeLayer::PickLoveTreeGift);
      if (auto* item = m_tree->findControl<engine::MenuItem>(giftName(i))) {
        // The tag carries the slot number to PickLoveTreeGift, which reads it back from the
        // sender. The item stays hidden until a reply puts a gift in its slot.
        item->setTag(i);
        item->setVisible(false);
      }
    }
  }
  refreshLoveTreeByServerData(true);
  gameCues().pushPrivateChatCue();
  GuideService* guide = areaLinks().guide ? areaLinks().guide() : nullptr;
  engine::Node* water = m_tree->findControl("wateringItem");
  // The arrow is set only while this guide is the current one. The step is edited in a local
  // variable and handed back through GuideReset, with the arrow's height scaled to 95%: 200
  // becomes 190.
  if (guide && water && guide->getCurGuideType() == kLoveTreeGuide) {
    GuideDate step = guide->getCurGuideDate();
    step.showKind = kGuideShowArrow;
    engine::Point arrow = ComputeArrowPos(water, engine::Point(0, 1));
    arrow.y *= 0.95f;
    step.arrowPos = arrow;
    step.arrowDir = engine::Point(0, 1);
    guide->GuideReset(this, water, step, true);
  }
}

void LoveTreeLayer::refreshLoveTreeByServerData(bool flag) {
  recordScreenCall(std::string("LoveTreeLayer::refreshLoveTreeByServerData ") + (flag ? "true" : "false"));
  MyServerProxy* p = Global::serverProxy();
  if (!p) return;
  checkedRequest(
      this, [&](auto reply) { p->GetLoveTreeData(1, reply, {}); },
      [](LoveTreeLayer* self, const DataContract::LoveTreeDataMsg& reply) {
        // The three refreshes read only members, so the reply has to be stored before them. A
        // refused reply does not get here, and the panel keeps what it showed.
        self->takeReply(reply.data());
        self->refreshGift();
        self->refreshIntimacy();
        self->refreshLeftCount();
      });
}

// Stores without drawing. m_previousGifts is left alone on purpose: refreshGift still needs the
// old list to find the new gifts.
void LoveTreeLayer::takeReply(const DataContract::LoveTreeData& data) {
  m_husbandIntimacy = data.husbandintimacy();
  m_wifeIntimacy = data.wifeintimacy();
  // The couple's value follows the smaller share: 119 and 125 give 119.
  m_intimacy = coupleIntimacy(m_husbandIntimacy, m_wifeIntimacy);
  m_waterProgress = data.waterprogress();
  m_gifts.assign(data.giftdata().begin(), data.giftdata().end());
}

void LoveTreeLayer::refreshIntimacy() {
  if (!m_tree) return;
  auto* barbg = m_tree->findControl("barbg");
  if (!barbg) return;
  // The bar is made at the first refresh and reused later. It is 10 narrower than its background
  // and set in by 5, which leaves 5 at either end.
  if (!m_bar) {
    m_bar = CCProgerssBar::create("social_layer/qinmiduBar.png", 14, barbg->getContentSize().width - 10, nullptr);
    if (m_bar) {
      barbg->addChild(m_bar);
      Layout(m_bar, kAnchorLeft, barbg, kAnchorLeft, engine::Point(5, 3), true);
    }
  }
  // The bar is full from 120 on: 119 gives 119/120, while 121 gives 1.
  const float f = intimacyFraction(m_intimacy);
  if (m_bar) {
    // Starting from the last fraction makes the bar move on from where it stood, at first from 0.
    // The third argument is the distance: going from 0.25 to 0.75 passes 0.5.
    if (f == m_lastFraction)
      m_bar->updatePercent(f);
    else
      m_bar->runChg(m_lastFraction, f, std::abs(f - m_lastFraction));
  }
  // Must follow the bar update, which needs the old value. From here shownFraction() reports the
  // target, even while the bar is still moving.
  m_lastFraction = f;
  // The heart marks the end of the filled part: on a background 400 wide, a fraction of 0.5 puts
  // it at 175. It is moved before the count label, which is aligned to its right side.
  engine::Node* heart = m_tree->findControl("heart");
  if (heart)
    Layout(heart, kAnchorLeft, barbg, kAnchorLeft, engine::Point(f * barbg->getContentSize().width - 25, 0), true);
  setText(m_tree, "intimacyCountLabel", formatted(kIntimacyText, m_intimacy));
  if (heart)
    if (engine::Node* count = m_tree->findControl("intimacyCountLabel"))
      Layout(count, kAnchorLeft, heart, kAnchorRight, engine::Point(10, 0), false);
  setText(m_tree, "husbandintimacyLabel", formatted(kHusbandText, m_husbandIntimacy));
  setText(m_tree, "wifeintimacyLabel", formatted(kWifeText, m_wifeIntimacy));
  ResetIntimacyBuffInstruction(m_intimacy);
}

void LoveTreeLayer::ResetIntimacyBuffInstruction(int intimacy) {
  const int buff = intimacyBuff(GameTables::current().configText(kBuffsConfig), intimacy);
  // A negative result leaves the buff line with its earlier text.
  if (buff < 0) return;
  const tables::BuffTable* buffs = Global::sharedGlobal() ? Global::sharedGlobal()->m_pBuffTable.get() : nullptr;
  std::string name;
  // Without the table or the record the name stays empty, and the line shows its fixed text alone.
  if (buffs) {
    auto it = buffs->records.find(buff);
    if (it != buffs->records.end()) name = it->second->ShowName;
  }
  setText(m_tree, "instrction1", dictionaryText(kBuffText) + name);
}

void LoveTreeLayer::refreshLeftCount() {
  if (!m_tree) return;
  if (auto* mature = m_tree->findControl<LinearLayout>("left_watering_mature")) {
    // The old lines are removed first, or each refresh would add another below them.
    mature->removeAllChildrenWithCleanup(true);
    mature->addString(formatted(kMatureText, waterings(configInt(kMatureConfig), m_waterProgress)),
                      mature->m_stringUnit.getFontDefinition());
    mature->calculateAllLines();
    mature->updateLayout();
  }
  // Read from the bag, not from the reply, so a spent kettle must be booked before this runs.
  setText(m_tree, "left_watering", formatted(kKettlesText, getItemCount(kKettle)));
}

// Compares each slot with the new and the previously drawn gifts. A slot without a gift is hidden,
// one that had a gift before is shown at once, and a newly filled one grows in. After 0, 1, 2, 4 a
// reply with 0, 4, 5 hides 1 and 2, keeps 0 and 4 and grows 5.
void LoveTreeLayer::refreshGift() {
  if (!m_tree) return;
  const int n = slots();
  const int advancedValue = configInt(kAdvancedConfig);
  const bool female = playerFemale();
  for (int i = 0; i < n; ++i) {
    auto* item = m_tree->findControl<engine::MenuItemSprite>(giftName(i));
    if (!item) continue;
    // A gift's id is its slot number; an id outside the configured slots is held in m_gifts but
    // not drawn.
    auto gift =
        std::find_if(m_gifts.begin(), m_gifts.end(), [i](const DataContract::KeyValue& g) { return g.id() == i; });
    if (gift == m_gifts.end()) {
      item->setVisible(false);
      continue;
    }
    const bool advanced = gift->value() == advancedValue;
    const std::string image = giftImage(i, n, advanced);
    item->setNormalImage(engine::Sprite::create(image.c_str()));
    item->setSelectedImage(engine::Sprite::create(image.c_str()));
    // Only the slot is compared. A gift whose value changed in the same slot gets its new image
    // without growing in again.
    const bool known = std::any_of(m_previousGifts.begin(), m_previousGifts.end(),
                                   [i](const DataContract::KeyValue& g) { return g.id() == i; });
    if (known) {
      item->setVisible(true);
      continue;
    }
    // A picked gift's item is only hidden, so the animation of the slot's earlier gift may still
    // hang on it.
    item->removeChildByTag(kGiftAnimationTag, true);
    const std::string animation = giftAnimation(i, n, advanced, female);
    engine::NodeHandle<engine::MenuItemSprite> handle(item);
    // The item is shrunk while still hidden, so it does not flash at full size when shown. It then
    // grows for one second, and only after that is the looping animation attached, through a
    // handle in case the item is gone.
    item->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0, 0.01f), engine::Show::create(), engine::ScaleTo::create(0, 0.1f),
        engine::ScaleTo::create(1.0f, 1.0f), engine::CallFunc::create([handle, animation] {
          engine::MenuItemSprite* gift = handle.get();
          if (!gift || animation.empty()) return;
          SpineAnimation* anim = SpineAnimation::create(animation.c_str(), "actor/gift.atlas", "");
          if (!anim) return;
          Layout(anim, kAnchorCenter, gift, kAnchorCenter, engine::Point(0, 0), true);
          gift->addChild(anim, 10, kGiftAnimationTag);
          anim->PlayAnimation("animation", true);
        }),
        nullptr));
  }
  // Updated after the loop, since every slot has to be compared with the old list.
  m_previousGifts = m_gifts;
}

// The cue sits on button 0 of the social screen's side menu, outside this panel, so it is looked
// up through the running scene. If another screen is running, nothing is drawn.
void LoveTreeLayer::refreshLoveTreeCue() {
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  auto* social = running ? dynamic_cast<SocialLayer*>(running->getChildByTag(SocialLayer::kSceneTag)) : nullptr;
  engine::Node* button = social && social->sideMenu() ? social->sideMenu()->button(0) : nullptr;
  if (button) gameCues().RefreshCueUI(button, kLoveTreeButtonCue, 1, -1, 0.85f);
}

void LoveTreeLayer::playWatering() {
  // Watering again during the animation restarts it instead of stacking a second one. When it has
  // played, it removes itself.
  removeChildByTag(kWateringAnimationTag, true);
  SpineAnimation* anim = SpineAnimation::create("jiaoshui_animation.json", "actor/jiaoshui.atlas", "");
  if (!anim) return;
  Layout(anim, kAnchorCenter, this, kAnchorCenter, engine::Point(0, 30), true);
  addChild(anim, 20, kWateringAnimationTag);
  anim->runAction(engine::Sequence::create(SpineAnimationOperator::sharedOperator()->CreateAnimationAction(
                                               "animation", anim->getAnimationLength("animation"), false),
                                           engine::RemoveSelf::create(), nullptr));
}

void LoveTreeLayer::onWater(engine::Object*) {
  GuideService* guide = areaLinks().guide ? areaLinks().guide() : nullptr;
  // The tap alone completes the guide, even if there is no kettle or the server refuses the
  // watering.
  if (guide) {
    if (guide->getCurGuideType() == kLoveTreeGuide) guide->GuideEnd();
    guide->SetGuideFinish(kLoveTreeGuide);
  }
  // Checked locally: with no kettle no request is sent, and the dialog for the lacking item opens
  // instead.
  if (getItemCount(kKettle) <= 0) {
    navigator().open(ScreenId::LackResDialog, ScreenArgs{kKettle}.withFlag(true));
    return;
  }
  MyServerProxy* p = Global::serverProxy();
  if (!p) return;
  engine::NodeHandle<LoveTreeLayer> self(this);
  p->WateringLoveTree(1,
                      [self](const DataContract::LoveTreeDataMsg& reply) {
                        // A refusal shows its error and lifts the blocker; kettles, panel and cues
                        // stay as they were.
                        if (reply.error() != DataContract::ERR_OK) {
                          showReplyError(reply.error());
                          removeTemporaryBlocker();
                          return;
                        }
                        // Taken only once the server has agreed, and before the panel is looked
                        // up, so the kettle is booked even if the panel is gone. It also precedes
                        // refreshLeftCount: with 2 kettles the label must show 1.
                        changeItemCount(kKettle, -1);
                        LoveTreeLayer* panel = self.get();
                        if (panel) {
                          panel->takeReply(reply.data());
                          panel->refreshIntimacy();
                          panel->refreshLeftCount();
                          panel->refreshGift();
                        }
                        removeTemporaryBlocker();
                        if (panel) panel->playWatering();
                        gameCues().ClearCue(false, kWateringCue);
                        // Progress 0 after a watering means the tree ripened and started again, so
                        // gifts are waiting. The reply is read here because the panel may no
                        // longer exist.
                        if (reply.data().waterprogress() == 0) gameCues().PushCue(false, kGiftCue, 1, -1, true);
                        // Comes last so that the button is redrawn after both cue changes.
                        if (panel) panel->refreshLoveTreeCue();
                      },
                      {});
}

void LoveTreeLayer::PickLoveTreeGift(engine::Object* sender) {
  // A null sender and one that is not a node both end here.
  auto* item = dynamic_cast<engine::Node*>(sender);
  if (!item) return;
  const int slot = item->getTag();
  // The slots are split between the spouses: of six, 0 to 2 are the husband's and 3 to 5 the
  // wife's. A husband tapping slot 4 gets a hint, and nothing is sent.
  if (!mayPick(playerFemale(), slot, slots())) {
    HintBox::show(kOtherSideText, HintBox::kTextRed, false, false);
    return;
  }
  // Stays up while the answer is on its way. The return below and the reply both have to take it
  // down.
  BlockingLayerHelper::addTemporaryBlockingLayer(kTemporaryBlockerPriority);
  MyServerProxy* p = Global::serverProxy();
  if (!p) {
    removeTemporaryBlocker();
    return;
  }
  engine::NodeHandle<LoveTreeLayer> self(this);
  p->PickLoveTreeGift(
      slot,
      [self, slot](const DataContract::ItemRecievedMsg& reply) {
        removeTemporaryBlocker();
        if (reply.error() != DataContract::ERR_OK) {
          showReplyError(reply.error());
          return;
        }
        engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
        for (int k = 0; k < reply.items_size(); ++k) {
          const DataContract::KeyCountPair& got = reply.items(k);
          // An object id of -1 marks an empty entry, which gets neither booking nor banner.
          if (got.objectid() == -1) continue;
          // The highest range is tested first, because a pet id would also pass the equipment
          // test. So 19999 goes to the bag, 20000 to 49999 are equipment and 50000 is a pet, whose
          // cached list is marked stale.
          if (got.objectid() >= kFirstPet)
            Global::sharedGlobal()->resetNetMask(DataContract::MASK_ALL_PETS_INFO);
          else if (got.objectid() >= kFirstEquipment)
            // Equipment is no bag entry: its list is read again instead.
            Global::sharedGlobal()->resetNetMask(DataContract::MASK_EQUIP_LIST);
          else
            changeItemCount(got.objectid(), static_cast<int>(got.count()));
          // Banners hang on the running scene, not on the panel, so they appear even if the panel
          // has been closed.
          if (running)
            if (GainItemEffect* banner =
                    GainItemEffect::create(got.objectid(), static_cast<int>(got.count()), static_cast<float>(k), 0))
              running->addChild(banner);
        }
        // One picked gift lowers the count by one: 5 waiting become 4.
        gameCues().DeleteCue(false, kGiftCue, 1, -1);
        LoveTreeLayer* panel = self.get();
        if (!panel) return;
        if (auto* gift = panel->m_tree ? panel->m_tree->findControl(giftName(slot)) : nullptr) gift->setVisible(false);
        panel->m_gifts.erase(std::remove_if(panel->m_gifts.begin(), panel->m_gifts.end(),
                                            [slot](const DataContract::KeyValue& g) { return g.id() == slot; }),
                             panel->m_gifts.end());
        // Without this the emptied slot would still count as drawn, and a later gift there would
        // appear without growing in.
        panel->m_previousGifts = panel->m_gifts;
        panel->refreshLoveTreeCue();
      },
      {});
}

void LoveTreeLayer::onDivorce(engine::Object*) {
  engine::NodeHandle<LoveTreeLayer> self(this);
  // Nothing is sent until the player agrees. The handle covers a panel that is gone by the time
  // the question is answered.
  askQuestion(dictionaryText(kDivorceText), kDivorceDialogZ, [self] {
    if (LoveTreeLayer* panel = self.get()) panel->onDoDivorce(nullptr);
  });
  if (engine::Scene* running = engine::Director::sharedDirector()->getRunningScene())
    running->removeChildByTag(kTalkMenuTag, true);
}

void LoveTreeLayer::onDoDivorce(engine::Object*) {
  MyServerProxy* p = Global::serverProxy();
  if (!p) return;
  // The reply handler uses nothing of the panel, so the marriage is cleared even after it closes.
  // On a refusal partner and ring stay.
  checkedRequest([&](auto reply) { p->Divorce(0, reply, {}); },
                 [](const DataContract::ErrorCodes&) {
                   DataContract::CreatureBaseInfo& hero = *CGamePlay::getInstance()->m_userInfo.mutable_heroinfo();
                   hero.clear_partner();
                   hero.clear_ringtype();
                   Global* g = Global::sharedGlobal();
                   // Marked stale first, so that the call below asks the server again instead of
                   // using the cached list.
                   g->resetNetMask(DataContract::MASK_FRIENDLIST);
                   g->GetCachedFriendList(0, [](const DataContract::FriendListMsg& friends) {
                     if (friends.error() != DataContract::ERR_OK) return;
                     // The screen is looked up only when the friends arrive, as it may have closed
                     // meanwhile. It is told after the list is fresh, and not at all if that read
                     // fails.
                     if (SocialLayer* social = SocialLayer::s_sharedInstance) social->onMarriageStatusChanged();
                   });
                 });
}

void LoveTreeLayer::onInstruction(engine::Object*) { showInstruction(dictionaryText(kHelpText), kHelpDialogZ); }
