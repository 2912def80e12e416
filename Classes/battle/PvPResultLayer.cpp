/*
 * Shows the outcome of an arena fight and hands the stones won to changeItemCount. The outcome
 * passed to scene is only stored by create; the screen is built on the first onEnter from those
 * values, the player's own data and the static m_ChallengedPlayer, which therefore has to be
 * filled before the scene is entered. Texts and pictures are placed into an XML view by control
 * name, and a control that is not found is skipped. The close button and the back key both lead to
 * the FightRank screen.
 */
#include "PvPResultLayer.h"

#include <cstdlib>

#include "ArenaRules.h"
#include "CGamePlay.h"
#include "ConfigTexts.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GameTables.h"
#include "Global.h"
#include "LinearLayout.h"
#include "MenuPanel.h"
#include "Navigator.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "Sound.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "actions/ActionComposite.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

// Not one of scene's arguments: being static, it outlives the layer and holds the last opponent
// until it is overwritten.
DataContract::UserInfo PvPResultLayer::m_ChallengedPlayer;

namespace {

constexpr int kYieldText = 7117;  // "%d stones every %d"
constexpr int kPeriodConfig = 3102;
// The item id under which the robbed amount is booked.
constexpr int kSpiritStones = 7;
constexpr float kVerdictHeight = 100;

// Ranks share table rows by bracket: getIndexByRank turns the rank into the row key. A table that
// is not loaded or a key without a row yields 0.
int bracketYield(int rank) {
  const auto& table = Global::sharedGlobal()->m_pPvPRankTable;
  const tables::PvPRankTableRecord* row = table ? tables::FindRecord(*table, getIndexByRank(rank)) : nullptr;
  return row ? row->Yield0 : 0;
}

// The rank mark of a container: the place picture, or the rank text.
void rankMark(ConfigurableNode* view, const char* container, int rank) {
  engine::Node* box = findControlIn<engine::Node>(view, container);
  if (!box) return;
  engine::Node* mark = nullptr;
  if (arena::rankMarkIsPicture(rank))
    mark = engine::Sprite::create(arena::rankPicture(rank).c_str());
  else
    mark = engine::LabelTTF::create(arena::rankText(rank).c_str(), getDefaultFont(), 35);
  if (!mark) return;
  const engine::Size size = box->getContentSize();
  mark->setAnchorPoint(engine::Point(0.5f, 1));
  // Hung from the top edge. In a box 200 high the mark's top is at 180; if the mark is 60 high,
  // the yield line below starts at 180 - 60 - 10 = 110.
  mark->setPosition(engine::Point(size.width / 2, size.height - 20));
  box->addChild(mark, 1);
  LinearLayout* line = LinearLayout::create();
  if (!line) return;
  // Config values are text; atoi gives 0 when it does not start with a number.
  const int period = std::atoi(GameTables::current().configText(kPeriodConfig).c_str());
  line->setContentSize(engine::Size(300, 30));
  // The arguments fill the text in order: first the yield of the rank's bracket, then the period.
  line->addString(formatText(dictionaryText(kYieldText), {bracketYield(rank), period}), getDefaultFont(), 24,
                  engine::Color3B(218, 184, 126));
  line->setAnchorPoint(engine::Point(0.5f, 1));
  line->setPosition(engine::Point(size.width / 2, mark->getPosition().y - mark->getContentSize().height - 10));
  box->addChild(line, 1);
}

void effigyBeside(engine::Node* label, const DataContract::CreatureBaseInfo& hero, bool left) {
  // The label's box is in its parent's coordinates, so the effigy has to join that same parent,
  // and a label without one is skipped.
  if (!label || !label->getParent()) return;
  engine::Node* effigy = createPlayerEffigy(hero, engine::Size(0, 0));
  if (!effigy) return;
  const engine::Rect box = label->boundingBox();
  effigy->setAnchorPoint(engine::Point(left ? 1.f : 0.f, 0.5f));
  // The anchor is the edge facing the label, which keeps the gap at 10 whatever the effigy's
  // width. For a label from x 100 to 180, the left effigy ends at 90 and the right one starts at
  // 190.
  effigy->setPosition(engine::Point(left ? box.getMinX() - 10 : box.getMaxX() + 10, box.getMidY()));
  label->getParent()->addChild(effigy, label->getZOrder());
}

}  // namespace

engine::Scene* PvPResultLayer::scene(int win, int robbed, int oldRank, int newRank) {
  Global::sharedGlobal()->m_nScreenId = kScreenId;
  engine::Scene* scene = engine::Scene::create();
  // If the layer cannot be made, the scene is still returned, only empty.
  if (PvPResultLayer* layer = create(win, robbed, oldRank, newRank)) scene->addChild(layer, 0, kTag);
  return scene;
}

PvPResultLayer* PvPResultLayer::create(int win, int robbed, int oldRank, int newRank) {
  auto* layer = new PvPResultLayer;
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  // Set after init but before the layer is entered, which is early enough because nothing reads
  // them until onEnter builds the screen.
  layer->m_win = win;
  layer->m_robbed = robbed;
  layer->m_oldRank = oldRank;
  layer->m_newRank = newRank;
  layer->autorelease();
  return layer;
}

void PvPResultLayer::onEnter() {
  setKeypadEnabled(true);
  engine::Layer::onEnter();
  // onEnter runs again whenever the layer re-enters the stage. Without this guard the view and
  // menu would be added twice and the robbed stones counted twice.
  if (m_built) return;
  m_built = true;
  playBgMusic(kArenaMusic, true);
  createBG();
  createMenu();
}

void PvPResultLayer::createMenu() {
  m_closeItem = engine::MenuItemImage::create("FightResultLayer/BtnClose1.png", "FightResultLayer/BtnClose2.png");
  if (!m_closeItem) return;
  m_closeItem->setCallback([this](engine::Object* sender) { onMenuBack(sender); });
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  // Anchored by its bottom right corner, so the margin holds for any button size.
  m_closeItem->setAnchorPoint(engine::Point(1, 0));
  m_closeItem->setPosition(engine::Point(win.width - kGlobalMargin.x, kGlobalMargin.y));
  engine::Menu* menu = engine::Menu::createWithItem(m_closeItem);
  menu->setPosition(engine::Point(0, 0));
  addChild(menu, 10, kCloseMenuTag);
}

void PvPResultLayer::onMenuBack(engine::Object*) { navigator().replaceScene(ScreenId::FightRank, ScreenArgs{0}); }

// The back key leaves as the close button does.
void PvPResultLayer::keyBackClicked() { onMenuBack(nullptr); }

void PvPResultLayer::createBG() {
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  if (engine::Node* bg = createDecoBg(1, win)) {
    bg->setAnchorPoint(engine::Point(0, 0));
    bg->setPosition(engine::Point(0, 0));
    addChild(bg, -1);
  }
  // The width leaves room for the menu panel as well as the margin.
  m_view = ConfigurableNode::create(
      engine::Size(win.width - kMenuPanelWidth - kGlobalMargin.x, win.height - kGlobalMargin.y), "fight/pvpResult.xml",
      nullptr);
  if (!m_view) return;
  m_view->setAnchorPoint(engine::Point(0, 0));
  m_view->setPosition(engine::Point(kGlobalMargin.x / 2, kGlobalMargin.y / 2));
  addChild(m_view, 0);

  const DataContract::CreatureBaseInfo& me = CGamePlay::getInstance()->m_userInfo.heroinfo();
  const DataContract::CreatureBaseInfo& them = m_ChallengedPlayer.heroinfo();
  if (auto* player1 = findControlIn<engine::LabelTTF>(m_view, "player1")) {
    player1->setString(me.name().c_str());
    effigyBeside(player1, me, true);
  }
  if (auto* player2 = findControlIn<engine::LabelTTF>(m_view, "player2")) {
    player2->setString(them.name().c_str());
    effigyBeside(player2, them, false);
  }
  if (auto* robbed = findControlIn<engine::LabelTTF>(m_view, "robLingshiCount"))
    robbed->setString(std::to_string(m_robbed).c_str());
  // Booked here while the screen is built, so createBG must run once per fight. The amount is
  // passed with its sign, and 0 is skipped.
  if (m_robbed != 0) changeItemCount(kSpiritStones, m_robbed);
  // The status pair follows the ranks and not m_win, so exactly one of the two is visible: a won
  // fight that did not improve the rank shows the failed one.
  const bool improved = arena::rankImproved(m_oldRank, m_newRank);
  if (engine::Node* failed = findControlIn<engine::Node>(m_view, "rankStatusFailed")) failed->setVisible(!improved);
  if (engine::Node* success = findControlIn<engine::Node>(m_view, "rankStatusSuccess")) success->setVisible(improved);
  // Only 1 counts as a win. Any other value hides the rank change block and, further down, picks
  // the lose picture.
  if (m_win == 1) {
    rankMark(m_view, "originalBg", m_oldRank);
    rankMark(m_view, "newBg", m_newRank);
  } else if (engine::Node* update = findControlIn<engine::Node>(m_view, "successUpdate")) {
    update->setVisible(false);
  }
  engine::Sprite* verdict =
      engine::Sprite::create(m_win == 1 ? "FightResultLayer/win.png" : "FightResultLayer/lose.png");
  if (!verdict) return;
  const float height = verdict->getContentSize().height;
  // Brings either picture to the same height: one 250 high is scaled by 0.4 to 100. The check
  // avoids dividing by zero.
  if (height > 0) verdict->setScale(kVerdictHeight / height);
  const engine::Size view = m_view->getContentSize();
  verdict->setAnchorPoint(engine::Point(0.5f, 1));
  verdict->setPosition(engine::Point(view.width / 2 + 180, view.height - 40));
  m_view->addChild(verdict, 5);
  // The sprite is first put at its resting place because the action starts from that position:
  // Place lifts it by 140, then MoveBy drops it the same 140 in half a second with a bounce. The
  // two distances must stay equal, or the verdict comes to rest off its spot.
  verdict->runAction(
      engine::Sequence::create({engine::Place::create(verdict->getPosition() + engine::Point(0, 140)),
                                engine::EaseBounceOut::create(engine::MoveBy::create(0.5f, engine::Point(0, -140)))}));
}
