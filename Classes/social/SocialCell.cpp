/*
 * Draws one row of the social screen's lists and carries out its buttons. reInit binds the cell to
 * a row index, copies the list shown into m_list and redraws everything from SocialLayer's data;
 * the button handlers then branch on m_list. Taps send requests through the server proxy, and the
 * replies change the own hero and SocialLayer's static lists. The screen may have closed by then,
 * so replies look it up again and treat its redraw as optional. The talk menu opened from a
 * friend's row, with its delete and divorce questions, is here too.
 */
#include "SocialCell.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "AreaLinks.h"
#include "CGamePlay.h"
#include "ChatNode.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "Dialog.h"
#include "DictionaryText.h"
#include "GameCallbacks.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "Layout.h"
#include "MailWriteLayer.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "RecordHelpers.h"
#include "ScrollMenu.h"
#include "SocialLayer.h"
#include "SocialRules.h"
#include "SocialScreens.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VendorSdk.h"
#include "VisualHelpers.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "render/ShaderCache.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

// Server answers that need handling of their own, then the configuration and item ids read below.
constexpr int kAwardTaken = DataContract::ERR_AWARD_HAS_TAKEN;
constexpr int kFriendsFull = DataContract::ERR_FRIEND_NUMBER_EXCEED;         // 27
constexpr int kHisFriendsFull = DataContract::ERR_HIS_FRIEND_NUMBER_EXCEED;  // 45
constexpr int kGiftPointsConfig = 4110;
constexpr int kFriendSlotItem = 100003;
constexpr int kRelationFriend = 1;
constexpr int kRelationSpouse = 2;

constexpr float kGenderHeight = 24;    // points
constexpr float kPointIconWidth = 40;  // points
constexpr int kBattleDungeonConfig = 6313;

constexpr int kLevelText = 2001;
constexpr int kLastOnlineText = 2002;
constexpr int kAgoText = 2024;
constexpr int kDaysText = 3000;
constexpr int kHoursText = 3001;
constexpr int kMinutesText = 3002;
constexpr int kHusbandOfText = 2163;  // after the partner's name, on a man's row
constexpr int kWifeOfText = 2164;     // on a woman's row
constexpr int kSpouseOfYouText = 11018;
constexpr int kStorehouseText = 7113;
constexpr int kRobbedText = 7136;
constexpr int kVipText = 9007;
constexpr int kRequestSentText = 2019;
constexpr int kHisListFullText = 7158;
constexpr int kGiftSentText = 11025;
constexpr int kGiftReceivedText = 11026;
constexpr int kNoSendsText = 11027;
constexpr int kNoReceivesText = 11028;
constexpr int kDeleteFriendText = 2186;
constexpr int kDivorceText = 2149;
constexpr int kDivorcedText = 2147;

// Null while no social screen stands; each use below tests it, since a reply can arrive after the
// screen has closed.
SocialLayer* screen() { return SocialLayer::s_sharedInstance; }
DataContract::CreatureBaseInfo& ownHero() { return *CGamePlay::getInstance()->m_userInfo.mutable_heroinfo(); }
// Read from the configuration at each call; atoll turns an empty or non-numeric text into 0.
long long giftPoints() { return std::atoll(GameTables::current().configText(kGiftPointsConfig).c_str()); }
// A dictionary text with one number; the texts take "%d".
std::string formatted(int textId, long long n) { return formatText(dictionaryText(textId), {n}); }
std::string formattedName(int textId, const std::string& name) { return formatText(dictionaryText(textId), {name}); }
// Red is the default, for refusals; the replies that report a success pass green.
void hint(const std::string& text, int type = HintBox::kTextRed) { HintBox::show(text, type, false, false); }

// "<n> days/hours/minutes ago" for a span of whole minutes: days past
// 1439 minutes, hours past 59, else minutes (never below 0).
std::string elapsedText(int64_t minutes) {
  // Whole units only, the remainder is dropped: 1440 minutes give 1 day, 1439 give 23 hours, 125
  // give 2 hours, 59 stay minutes. A negative span, from a time ahead of the server clock held
  // here, reads as 0 minutes.
  int unit = kMinutesText;
  int64_t n = std::max<int64_t>(minutes, 0);
  if (minutes > 1439) {
    unit = kDaysText;
    n = minutes / 1440;
  } else if (minutes > 59) {
    unit = kHoursText;
    n = minutes / 60;
  }
  return std::to_string(n) + dictionaryText(unit) + dictionaryText(kAgoText);
}

// The friend of that id, or null; and its index in the friend list, or -1.
DataContract::UserInfo* friendById(uint64_t id) {
  // The pointer leads into the shared friend list, so it is good only until that entry is removed;
  // look the friend up afresh in each reply instead of keeping it.
  for (DataContract::UserInfo& f : *SocialLayer::s_obFriendList.mutable_info())
    if (f.heroinfo().id() == id) return &f;
  return nullptr;
}
// The index is also the row number while the screen shows the friend list, which deleteFriend and
// divorce rely on.
int friendIndexById(uint64_t id) {
  const auto& list = SocialLayer::s_obFriendList.info();
  for (int i = 0; i < list.size(); ++i)
    if (list.Get(i).heroinfo().id() == id) return i;
  return -1;
}

// An answered request leaves the request list: through the screen while it
// shows the requests (its row, table and cue follow), else from the list
// alone. It is found by its sender, as the rows may have moved meanwhile.
void dropRequest(uint64_t sender) {
  const auto& requests = SocialLayer::s_obInvitationList.info();
  for (int i = 0; i < requests.size(); ++i) {
    if (requests.Get(i).heroinfo().id() != sender) continue;
    SocialLayer* s = screen();
    // deleteAndRefresh takes a row of the list on show, so it may be used only while that list is
    // the requests; with another list open the same index would name a different player.
    if (s && s->getListId() == SocialLayer::LIST_INVITATION)
      s->deleteAndRefresh(i);
    else
      SocialLayer::s_obInvitationList.mutable_info()->DeleteSubrange(i, 1);
    // Stops at the first match: the deletion has shifted the later entries, so the loop must not
    // go on with its index.
    return;
  }
}

// A friend's relation 1; a request's card carries none, so it gets one.
void markFriend(DataContract::CreatureBaseInfo& card) {
  // A negative reading counts as missing. The key is added first and the value then set in one
  // place for both cases, so a card that already has the key gets no second entry.
  if (getAttribute(card.attributes(), DataContract::Relation) < 0) {
    DataContract::AttribItem* relation = card.add_attributes();
    relation->set_key(DataContract::Relation);
  }
  setAttribute(DataContract::Relation, kRelationFriend, card.mutable_attributes());
}

// A card without the key gives a negative number, which equals neither relation constant, so such
// a player is treated as a plain friend by the talk menu.
int relationOf(const DataContract::UserInfo& user) {
  return static_cast<int>(getAttribute(user.heroinfo().attributes(), DataContract::Relation));
}

// Puts one button's state, as decided by rowButtons, onto its menu item. A hidden button returns
// early and keeps its former images and enabled flag, so a caller that reuses cells must not
// expect those to be reset.
void applyButton(engine::MenuItemSprite* item, const RowButton& b) {
  item->setVisible(b.shown);
  if (!b.shown) return;
  item->setNormalImage(engine::Sprite::create(b.normal));
  item->setSelectedImage(engine::Sprite::create(b.selected));
  if (b.disabled) item->setDisabledImage(engine::Sprite::create(b.disabled));
  item->setEnabled(b.enabled);
  // Last, because the shader is set on the item's present children; sprites put in afterwards
  // would be drawn in colour.
  if (b.gray) SetShaderProgramRecursive(item, engine::ShaderCache::sharedShaderCache()->programForKey("ShaderGray"));
}

}  // namespace

SocialCell* SocialCell::create(int row, const engine::Size& size) {
  return engine::createAutoreleasedWith<SocialCell>([&](SocialCell* c) { return c->initWithRow(row, size); });
}

// Makes the nodes that last as long as the cell, empty; reInit gives them text, images and places,
// and does so again whenever the cell is bound to a row.
bool SocialCell::initWithRow(int row, const engine::Size& size) {
  if (!engine::Node::init()) return false;
  m_size = size;
  setContentSize(size);
  // Empty sprites stand in until applyButton sets the real images for the list and row.
  m_left = engine::MenuItemSprite::create(engine::Sprite::create(), engine::Sprite::create());
  m_middle = engine::MenuItemSprite::create(engine::Sprite::create(), engine::Sprite::create());
  m_right = engine::MenuItemSprite::create(engine::Sprite::create(), engine::Sprite::create());
  // The bare this is enough here: the items hang in m_buttons, which is a child of this cell.
  m_left->setCallback([this](engine::Object* s) { onLeft(s); });
  m_middle->setCallback([this](engine::Object* s) { onMiddle(s); });
  m_right->setCallback([this](engine::Object* s) { onRight(s); });
  m_left->setTag(0);
  m_middle->setTag(1);
  m_right->setTag(2);
  engine::Array* items = engine::Array::create();
  for (engine::MenuItemSprite* item : {m_left, m_middle, m_right}) items->addObject(item);
  m_buttons = ScrollMenu::createWithArray(items);
  m_buttons->setPosition(engine::Point(0, 0));
  // Depth 2 puts the buttons above the labels and portrait at 1 and the background at -1.
  addChild(m_buttons, 2, 1);
  m_name = engine::LabelTTF::create("", getDefaultFont(), 24);
  addChild(m_name, 1);
  m_second = engine::LabelTTF::create("", getDefaultFont(), 20);
  m_second->setColor(engine::Color3B(181, 237, 26));
  addChild(m_second, 1);
  for (engine::LabelTTF** label : {&m_level, &m_onlineCaption, &m_online, &m_vip}) {
    *label = engine::LabelTTF::create("", getDefaultFont(), 20);
    addChild(*label, 1);
  }
  // Must come after all the nodes above exist, since reInit uses them without testing. Without a
  // social screen it only stores the row, and the cell still counts as initialised, though blank.
  reInit(static_cast<unsigned int>(row));
  return true;
}

// Binds the cell to a row and redraws it; runs at creation and again after replies that change the
// row. The order matters: background, portrait, gender, then the name line, as each is sized or
// placed by the ones before it.
void SocialCell::reInit(unsigned int row) {
  m_row = static_cast<int>(row);
  SocialLayer* social = screen();
  if (!social) return;
  // Kept for the button handlers, which act by the list this row was drawn for.
  m_list = social->getListId();
  const DataContract::UserInfo& user = social->getUserInfo(m_row);
  const DataContract::CreatureBaseInfo& card = user.heroinfo();
  if (m_background) m_background->removeFromParentAndCleanup(true);
  // Rebuilt before the portrait, which is scaled to the background's height.
  m_background = createDecoBg(14, engine::Size(m_size.width - 2, m_size.height - 4));
  if (m_background) {
    Layout(m_background, kAnchorCenter, this, kAnchorCenter, engine::Point(0, 0), true);
    addChild(m_background, -1);
  }
  buildPortrait(user);
  if (m_gender) m_gender->removeFromParentAndCleanup(true);
  m_gender = engine::Sprite::create(isFemale(card) ? "social_layer/female.png" : "social_layer/male.png");
  if (m_gender) {
    const float h = m_gender->getContentSize().height;
    // Brings an image of any height to 24 points: one 48 high is scaled by 0.5. A height of 0 is
    // left alone to avoid dividing by it.
    if (h > 0) m_gender->setScale(kGenderHeight / h);
    addChild(m_gender, 1);
  }
  m_name->setString(card.name().c_str());
  // Cleared first, or a cell bound to an unmarried player would keep the last partner's name.
  m_second->setString("");
  placeNameLine(card.has_partner());
  if (card.has_partner()) {
    // The partner's name comes from the name cache or the server; the
    // answer fills the second line only while this cell stands.
    engine::NodeHandle<SocialCell> self(this);
    // The suffix follows the row's player, not the partner: a woman's row gets the "wife of" text.
    // Gender and partner id are copied into the handler, as the card may have left the list when
    // the name arrives.
    const bool female = isFemale(card);
    Global::sharedGlobal()->GetCachedPlayerNameById(
        card.partner(), [self, female, partner = card.partner()](const DataContract::PlayerNameMsg& reply) {
          // A cached name answers at once, before the cell is in the table.
          SocialCell* cell = self.alive();
          if (!cell) return;
          const std::string suffix = dictionaryText(female ? kWifeOfText : kHusbandOfText);
          // When the partner is the player himself, text 11018 stands in place of the name in the
          // reply.
          const bool mine = partner == ownHero().id();
          cell->m_second->setString(((mine ? dictionaryText(kSpouseOfYouText) : reply.name()) + suffix).c_str());
          cell->placeNameLine(true);
        });
  }

  m_level->setString(formatted(kLevelText, card.level()).c_str());
  Layout(m_level, kAnchorCenter, this, kAnchorCenter, engine::Point(-74, 0), true);
  m_level->setVisible(false);

  m_onlineCaption->setString(dictionaryText(kLastOnlineText).c_str());
  // A quarter plus a twelfth of the width makes a third: in a cell 600 wide the caption starts 200
  // from the left edge.
  Layout(m_onlineCaption, kAnchorTopLeft, this, kAnchorLeft, engine::Point(m_size.width / 4 + m_size.width / 12, 30),
         true);
  const int64_t now = Global::sharedGlobal()->m_nServerTime;
  // Both times are in seconds, hence the division by 60: a login 7200 seconds ago is 120 minutes
  // and reads as 2 hours. The cast to signed keeps a login later than now negative, which
  // elapsedText shows as 0, instead of wrapping to a huge span.
  m_online->setString(elapsedText((now - static_cast<int64_t>(user.lastlogintime())) / 60).c_str());
  Layout(m_online, kAnchorTop, m_onlineCaption, kAnchorBottom, engine::Point(0, 5), false);
  const bool enemyRow = m_list == SocialLayer::LIST_ENEMY;
  // An enemy's row shows the time of the raid in this space, not the last login.
  m_onlineCaption->setVisible(!enemyRow);
  m_online->setVisible(!enemyRow);

  m_vip->setString(formatted(kVipText, card.vip()).c_str());
  Layout(m_vip, kAnchorLeft, this, kAnchorLeft, engine::Point(0.625f * m_size.width, 0), true);
  m_vip->setVisible(m_list == SocialLayer::LIST_DATING);

  // applyButton skips the enabled flag of a hidden button, so the right one is reset here before
  // the new state is applied.
  m_right->setEnabled(true);
  // Can be null, and buildEnemyRow below is then skipped.
  const DataContract::RevengeInfo* enemy = social->getRevengeInfo(m_row);
  const RowButtons b = rowButtons(m_list, social->getDatingMode(), user, social->datingRowEnabled(m_row), enemy);
  applyButton(m_left, b.left);
  applyButton(m_middle, b.middle);
  applyButton(m_right, b.right);
  const engine::Point m = kGlobalMargin;
  // Placed from right to left, each button against the left edge of the next, so the right one
  // must come first; the images are set before this because their sizes decide the places.
  Layout(m_right, kAnchorRight, this, kAnchorRight, engine::Point(m.x, 0), true);
  Layout(m_middle, kAnchorRight, m_right, kAnchorLeft, engine::Point(m.x, 0), false);
  Layout(m_left, kAnchorRight, m_middle, kAnchorLeft, engine::Point(m.x, 0), false);
  // After the buttons are placed, since the defeat mark may be set against the right one.
  if (enemyRow && enemy) buildEnemyRow(*enemy);
}

// Shows the player's chosen pet where one is set and found, else the player's own picture. A tap
// opens that player's information in either case.
void SocialCell::buildPortrait(const DataContract::UserInfo& user) {
  if (m_portrait) m_portrait->removeFromParentAndCleanup(true);
  // Both pointers are cleared before anything can fail: removing the old menu leaves them
  // dangling, and placeNameLine reads m_face to choose its anchor.
  m_portrait = nullptr;
  m_face = nullptr;
  const DataContract::CreatureBaseInfo* pet = user.has_stuntman() ? getStuntmanInfo(user) : nullptr;
  engine::MenuItemImage* face =
      pet ? createPetEffigyBtn(static_cast<int>(pet->typeid_()), static_cast<int>(pet->level()), 0, engine::Size(0, 0))
          : createPlayerEffigyBtn(user.heroinfo(), engine::Size(0, 0));
  if (!face) return;
  const float h = face->getContentSize().height;
  // The face fills the row's height: 80 high against a background of 100 is scaled by 1.25.
  // Without a background the cell's own height serves.
  const float target = m_background ? m_background->getContentSize().height : m_size.height;
  if (h > 0) face->setScale(target / h);
  // Only the id goes into the callback, by value, because user refers to list data that may be
  // changed or removed before the tap.
  const int64_t id = static_cast<int64_t>(user.heroinfo().id());
  face->setCallback([id](engine::Object*) { showPlayerInfo(id, nullptr); });
  engine::Array* items = engine::Array::create();
  items->addObject(face);
  m_portrait = ScrollMenu::createWithArray(items);
  m_face = face;
  m_portrait->setPosition(engine::Point(0, 0));
  Layout(face, kAnchorLeft, this, kAnchorLeft, engine::Point(0, 0), true);
  addChild(m_portrait, 1);
}

// With a partner the second line sits below the name, both by the
// portrait's top; without one the name is centred by the portrait.
void SocialCell::placeNameLine(bool married) {
  engine::Node* face = m_face;
  // With no portrait the line hangs on the cell itself, at its left edge, instead of the
  // portrait's right edge.
  engine::Node* anchor = face ? face : static_cast<engine::Node*>(this);
  const int faceRight = face ? kAnchorRight : kAnchorLeft;
  if (married) {
    Layout(m_second, kAnchorBottomLeft, anchor, face ? kAnchorBottomRight : kAnchorBottomLeft, engine::Point(4, -17),
           false);
    if (m_gender)
      Layout(m_gender, kAnchorTopLeft, anchor, face ? kAnchorTopRight : kAnchorTopLeft, engine::Point(4, -17), false);
  } else if (m_gender) {
    Layout(m_gender, kAnchorLeft, anchor, faceRight, engine::Point(0, 0), false);
  }
  // The name is set against the gender sign wherever that now stands, so the sign has to be placed
  // first; only without a sign does the name take the anchor directly.
  if (m_gender)
    Layout(m_name, kAnchorLeft, m_gender, kAnchorRight, engine::Point(4, 0), false);
  else
    Layout(m_name, kAnchorLeft, anchor, faceRight, engine::Point(4, 0), false);
}

// Adds what only an enemy's row has: the points robbed, the time of the raid, a defeat mark, and
// the storehouse points, which are asked from the server and drawn when they come.
void SocialCell::buildEnemyRow(const DataContract::RevengeInfo& enemy) {
  const float w = m_size.width;
  // The icon is kept over later calls; only the texts and the mark change with the entry.
  if (!m_robIcon) {
    m_robIcon = engine::Sprite::create("item/lingshi.png");
    if (m_robIcon) {
      // Scaled by width here, to 40 points: an icon 80 wide is scaled by 0.5.
      const float iw = m_robIcon->getContentSize().width;
      if (iw > 0) m_robIcon->setScale(kPointIconWidth / iw);
      Layout(m_robIcon, kAnchorTopLeft, this, kAnchorTopLeft, engine::Point(20 + w / 4, 5), true);
      addChild(m_robIcon, 1);
    }
    m_robLabel = engine::LabelTTF::create("", getDefaultFont(), 22);
    addChild(m_robLabel, 1);
    m_elapsed = engine::LabelTTF::create("", getDefaultFont(), 22);
    addChild(m_elapsed, 1);
  }
  m_robLabel->setString(formatted(kRobbedText, enemy.robpvppoint()).c_str());
  if (m_robIcon) Layout(m_robLabel, kAnchorLeft, m_robIcon, kAnchorRight, engine::Point(0, 0), false);
  const int64_t now = Global::sharedGlobal()->m_nServerTime;
  // The entry's time is in seconds; the text counts whole minutes.
  m_elapsed->setString(elapsedText((now - static_cast<int64_t>(enemy.time())) / 60).c_str());
  Layout(m_elapsed, kAnchorLeft, this, kAnchorLeft, engine::Point(200 + w / 4, 0), true);

  // Taken away on each call, because the next entry may have robbed points and then shows no mark.
  if (m_defeat) m_defeat->removeFromParentAndCleanup(true);
  m_defeat = nullptr;
  // Nothing robbed is shown as a raid that failed.
  if (enemy.robpvppoint() == 0) {
    m_defeat = engine::Sprite::create("FightResultLayer/lose_s.png");
    if (m_defeat) {
      // With a battle record the mark is set against the right button, whose tap plays that
      // record; with no record it goes to the edge of the cell.
      if (enemy.battlerecordid() != 0)
        Layout(m_defeat, kAnchorRight, m_right, kAnchorRight, engine::Point(20, 0), false);
      else
        Layout(m_defeat, kAnchorRight, this, kAnchorRight, engine::Point(20, 0), true);
      // Depth 3, above the buttons at 2, as the mark can overlap the right one.
      addChild(m_defeat, 3);
    }
  }

  MyServerProxy* p = Global::serverProxy();
  if (!p) return;
  engine::NodeHandle<SocialCell> self(this);
  // The storehouse is asked by the enemy's id, its low 32 bits.
  const uint32_t enemyId = static_cast<uint32_t>(enemy.info().heroinfo().id() & 0xFFFFFFFFu);
  checkedRequest([&](auto reply) { p->GetPvPPointSH(enemyId, reply, {}); },
                 [self](const DataContract::PvPPointStorehouseMsg& reply) {
                   // The handle gives null once the cell is gone; the reply is then dropped.
                   SocialCell* cell = self.get();
                   if (!cell) return;
                   const float width = cell->m_size.width;
                   // Icon and label are made together on the first reply, so whenever the icon
                   // exists the label does too. If the image fails, nothing is stored and the next
                   // reply tries again.
                   if (!cell->m_storeIcon) {
                     cell->m_storeIcon = engine::Sprite::create("item/lingshi.png");
                     if (!cell->m_storeIcon) return;
                     const float iw = cell->m_storeIcon->getContentSize().width;
                     if (iw > 0) cell->m_storeIcon->setScale(kPointIconWidth / iw);
                     Layout(cell->m_storeIcon, kAnchorBottomLeft, cell, kAnchorBottomLeft,
                            engine::Point(20 + width / 4, 5), true);
                     cell->addChild(cell->m_storeIcon, 1);
                     cell->m_storeLabel = engine::LabelTTF::create("", getDefaultFont(), 22);
                     cell->addChild(cell->m_storeLabel, 1);
                   }
                   cell->m_storeLabel->setString(formatted(kStorehouseText, reply.pvppointsh().robpoint()).c_str());
                   Layout(cell->m_storeLabel, kAnchorLeft, cell->m_storeIcon, kAnchorRight, engine::Point(0, 0), false);
                 });
}

void SocialCell::delAndRefreshList() {
  if (SocialLayer* social = screen()) social->deleteAndRefresh(m_row);
}

// The left button acts only on a friend's row; on the other lists the tap does nothing.
void SocialCell::onLeft(engine::Object*) {
  if (m_list == SocialLayer::LIST_FRIENDS) receiveGift();
}

// m_list holds a single list id, so at most one of these runs.
void SocialCell::onMiddle(engine::Object*) {
  if (m_list == SocialLayer::LIST_FRIENDS) sendGift();
  if (m_list == SocialLayer::LIST_INVITATION) answerRequest(false);
  if (m_list == SocialLayer::LIST_ENEMY) revenge();
}

// Starts a fight against the enemy of this row. The entry is handed over through shared state,
// which must be filled before the scene is replaced.
void SocialCell::revenge() {
  SocialLayer* social = screen();
  const DataContract::RevengeInfo* enemy = social ? social->getRevengeInfo(m_row) : nullptr;
  if (!enemy) return;
  Global::sharedGlobal()->m_opponentInfo = enemy->info();
  CGamePlay* play = CGamePlay::getInstance();
  // No arena opponent is selected and the list of them is emptied; the enemy travels in
  // m_opponentInfo instead.
  play->m_nSelectedOpponent = -1;
  play->m_opponents.Clear();
  // Works on the running scene, so it has to come before replaceScene. The flag is true for a
  // fight, false for the replay in playFightVideo.
  areaLinks().markArenaEnemiesFight(engine::Director::sharedDirector()->getRunningScene(), true);
  navigator().replaceScene(ScreenId::PrepareFight, ScreenArgs{DataContract::BT_PVP, m_row});
}

void SocialCell::playFightVideo() {
  SocialLayer* social = screen();
  const DataContract::RevengeInfo* enemy = social ? social->getRevengeInfo(m_row) : nullptr;
  MyServerProxy* p = Global::serverProxy();
  // A record id of 0 means that no battle was recorded, so there is nothing to ask for.
  if (!enemy || !p || enemy->battlerecordid() == 0) return;
  // Copied out, so the request does not depend on the entry staying in the list.
  const uint64_t record = enemy->battlerecordid();
  checkedRequest([&](auto reply) { p->GetBattleRecord(record, reply, {}); },
                 [](const DataContract::BattleRecordMsg& reply) {
                   // Everything the replay needs is put into the shared state first, the loading
                   // screen is opened last. The handler uses nothing of the cell, so the replay
                   // starts even if the row is gone.
                   Global* g = Global::sharedGlobal();
                   g->m_nCurDungeonId = std::atoi(GameTables::current().configText(kBattleDungeonConfig).c_str());
                   g->m_nCurStageId = getRandomStage();
                   CGamePlay* play = CGamePlay::getInstance();
                   play->m_currentBattle = reply.record().content();
                   ++play->m_nBattleSeq;
                   // The arena keeps its enemies tab for the way back.
                   areaLinks().markArenaEnemiesFight(engine::Director::sharedDirector()->getRunningScene(), false);
                   navigator().replaceScene(ScreenId::FightLoading);
                 });
}

// Opens the ring panel for this row's player, centred over the scene. The talk menu is removed
// first so that the two do not stand together.
void SocialCell::propose() {
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  SocialLayer* social = screen();
  if (!scene || !social) return;
  scene->removeChildByTag(kTalkMenuTag, true);
  ProposeLayer* panel = ProposeLayer::create(social->getUserInfo(m_row));
  if (!panel) return;
  Layout(panel, kAnchorCenter, scene, kAnchorCenter, engine::Point(0, 0), true);
  scene->addChild(panel, 1000, ProposeLayer::kSceneTag);
}

// The right button's work by list: talk menu, accept, unblock, replay, or in the dating agency a
// proposal or a friend request, depending on its mode.
void SocialCell::onRight(engine::Object*) {
  SocialLayer* social = screen();
  MyServerProxy* p = Global::serverProxy();
  if (!social) return;
  const DataContract::UserInfo& user = social->getUserInfo(m_row);
  const uint64_t id = user.heroinfo().id();
  switch (m_list) {
    case SocialLayer::LIST_FRIENDS: {
      engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
      TalkButtonMainLayer* menu = TalkButtonMainLayer::create();
      if (!scene || !menu) return;
      // Any earlier talk menu goes before the new one is added under the same tag, so a lookup by
      // tag finds just one.
      scene->removeChildByTag(kTalkMenuTag, true);
      scene->addChild(menu, 1000, kTalkMenuTag);
      // The menu comes with bare controls; this gives them their actions for the player of this
      // row.
      TalkCallFounction(*menu);
      break;
    }
    case SocialLayer::LIST_INVITATION: answerRequest(true); break;
    case SocialLayer::LIST_BLACKLIST:
      if (!p) return;
      checkedRequest(
          this, [&](auto reply) { p->RemoveFromBlackList(id, reply, {}); },
          [](SocialCell* self, const DataContract::ErrorCodes&) { self->delAndRefreshList(); });
      break;
    case SocialLayer::LIST_ENEMY: playFightVideo(); break;
    case SocialLayer::LIST_DATING:
      if (social->getDatingMode() == kDatingSingleFriends) {
        propose();
        break;
      }
      // In any mode other than this and the single friends the tap does nothing.
      if (social->getDatingMode() == kDatingCandidates) {
        if (!p) return;
        // The row is copied because the handler captures no cell; it finds the one now showing
        // that row through the table.
        const int row = m_row;
        checkedRequest([&](auto reply) { p->SendFriendRequestByUUID(id, reply, {}); },
                       [row](const DataContract::ErrorCodes&) {
                         hint(dictionaryText(kRequestSentText), HintBox::kTextGreen);
                         const std::map<std::string, std::string> source{{"source", "0"}};
                         TDCCTalkingDataGA::onEvent("friend-invitation", &source);
                         if (SocialLayer* s = screen()) {
                           // The screen's record changes first, since reInit asks datingRowEnabled
                           // for the button's state. cellAtIndex may give null for a row scrolled
                           // out of view; dynamic_cast passes null on and the redraw is skipped.
                           s->disableDatingRow(row);
                           if (auto* cell = dynamic_cast<SocialCell*>(s->table()->cellAtIndex(row)))
                             cell->reInit(static_cast<unsigned int>(row));
                         }
                       });
      }
      break;
    default: break;
  }
}

// Takes the action points a friend has sent. The high part of the own hero's present counter is
// the number of receipts left; at 0 the player gets a hint and no request is sent.
void SocialCell::receiveGift() {
  const uint32_t receives = presentHigh(ownHero());
  if (receives == 0) return hint(dictionaryText(kNoReceivesText));
  SocialLayer* social = screen();
  MyServerProxy* p = Global::serverProxy();
  if (!social || !p) return;
  const uint64_t id = social->getUserInfo(m_row).heroinfo().id();
  DataContract::CreatureBaseInfo& hero = ownHero();
  // A missing attribute reads as negative, so it is raised to 0 before the gift is added: with 30
  // points and a gift of 5 the reply sets 35.
  const float points = std::max(0.0f, getAttribute(hero.attributes(), DataContract::ActionPoints));
  checkedRequest([&](auto reply) { p->RecieveActionPoint(id, reply, {}); },
                 [id, points, receives](const DataContract::ItemRecievedMsg&) {
                   const long long gift = giftPoints();
                   setAttribute(DataContract::ActionPoints, points + static_cast<float>(gift),
                                ownHero().mutable_attributes());
                   hint(formatted(kGiftReceivedText, gift), HintBox::kTextGreen);
                   // Found again by id, as the list may have changed; the friend's high part at 0
                   // marks that no gift waits from him.
                   if (DataContract::UserInfo* f = friendById(id)) setPresentHigh(*f->mutable_heroinfo(), 0);
                   // receives is at least 1 here, because 0 returned at the top, so the unsigned
                   // subtraction cannot wrap.
                   setPresentHigh(ownHero(), receives - 1);
                   // The counters above are already stored, so a closed screen loses only this
                   // redraw.
                   if (SocialLayer* s = screen()) {
                     s->SetRecieveActionPointCount(static_cast<int>(receives - 1));
                     s->refreashPhysical();
                     reloadTableView(s->table());
                   }
                 });
}

// The counterpart of receiveGift on the low part of the counter, the sends left. The own action
// points are not touched: a gift costs one send and nothing else here.
void SocialCell::sendGift() {
  const uint32_t sends = presentLow(ownHero());
  if (sends == 0) return hint(dictionaryText(kNoSendsText));
  SocialLayer* social = screen();
  MyServerProxy* p = Global::serverProxy();
  if (!social || !p) return;
  const uint64_t id = social->getUserInfo(m_row).heroinfo().id();
  checkedRequest([&](auto reply) { p->SendActionPoint(id, reply, {}); },
                 [id, sends](const DataContract::ErrorCodes&) {
                   hint(formatted(kGiftSentText, giftPoints()), HintBox::kTextGreen);
                   // The friend's low part is cleared before the table reloads, because the rows
                   // are drawn again from these records.
                   if (DataContract::UserInfo* f = friendById(id)) setPresentLow(*f->mutable_heroinfo(), 0);
                   setPresentLow(ownHero(), sends - 1);
                   if (SocialLayer* s = screen()) reloadTableView(s->table());
                 });
}

// Accepts or refuses the request in this row. It takes the server's code itself instead of going
// through checkedRequest, since two of the failures need their own answer.
void SocialCell::answerRequest(bool accept) {
  SocialLayer* social = screen();
  MyServerProxy* p = Global::serverProxy();
  if (!social || !p) return;
  // A whole copy, not a reference: on acceptance the card goes into the friend list, and the
  // request's row may have been removed by then.
  const DataContract::UserInfo request = social->getUserInfo(m_row);
  const uint64_t sender = request.heroinfo().id();
  p->AcceptFriendRequest(sender, accept ? 1 : 0,
                         [request, sender, accept](const DataContract::ErrorCodes& code) {
                           // The own friend list is full: the dialog for item 100003 opens and the
                           // request stays, so it can be accepted later.
                           if (code == kFriendsFull && accept) {
                             navigator().open(ScreenId::LackResDialog, ScreenArgs{kFriendSlotItem}.withFlag(true));
                             return;
                           }
                           // The sender's list is full: the player is told with the sender's name,
                           // and the request is dropped, unlike in the case above.
                           if (code == kHisFriendsFull && accept) {
                             engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
                             const std::string text = formattedName(kHisListFullText, request.heroinfo().name());
                             if (Dialog* d = Dialog::createWithParams(6, text.c_str(), nullptr, nullptr,
                                                                      engine::Size(0, 0), nullptr, -1000))
                               if (scene) scene->addChild(d, 10004);
                             dropRequest(sender);
                             return;
                           }
                           // Any other failure shows its error and leaves the request in the list.
                           if (code != DataContract::ERR_OK) return showReplyError(code);
                           const std::map<std::string, std::string> result{{"accepted", accept ? "1" : "0"}};
                           TDCCTalkingDataGA::onEvent("friend-invitation-result", &result);
                           if (accept) {
                             // The reply carries no card, so the new friend is made from the copy
                             // of the request.
                             DataContract::UserInfo& added = *SocialLayer::s_obFriendList.add_info();
                             added = request;
                             added.mutable_heroinfo()->set_presentinfo(1);
                             markFriend(*added.mutable_heroinfo());
                           }
                           // Reached by acceptance and refusal alike; both settle the request.
                           dropRequest(sender);
                         },
                         {});
}

// Gives the talk menu's controls their actions. The callbacks hold copies of the name and id,
// never the cell, so they stay right when the cell is bound to another row or destroyed while the
// menu is open.
void SocialCell::TalkCallFounction(TalkButtonMainLayer& menu) {
  SocialLayer* social = screen();
  ConfigurableNode* layout = menu.layout();
  if (!social || !layout) return;
  const DataContract::UserInfo user = social->getUserInfo(m_row);
  const std::string name = user.heroinfo().name();
  const uint64_t id = user.heroinfo().id();
  if (auto* chat = layout->findControl<engine::MenuItem>("menu1"))
    chat->setCallback([name](engine::Object*) { ChatNode::talkOnHub(name); });
  if (auto* mail = layout->findControl<engine::MenuItem>("menu2"))
    mail->setCallback([name](engine::Object*) {
      // Set before the mail scene is opened, as the recipient is passed through these static
      // members and not through the screen's arguments.
      MailWriteLayer::m_eAction = 1;
      MailWriteLayer::s_strSendName = name;
      navigator().replaceScene(ScreenId::Mail);
    });
  auto* third = layout->findControl<engine::MenuItemSprite>("menu3");
  auto* fourth = layout->findControl<engine::MenuItemSprite>("menu4");
  // A spouse can be divorced but not deleted, any other friend the reverse, so just one of menu3
  // and menu4 is visible.
  if (relationOf(user) == kRelationSpouse) {
    if (third) {
      third->setNormalImage(engine::Sprite::create("social_layer/divorceBtn.png"));
      third->setSelectedImage(engine::Sprite::create("social_layer/divorceBtn_sel.png"));
      third->setVisible(true);
      third->setCallback([id](engine::Object*) { divorce(id); });
    }
    if (fourth) fourth->setVisible(false);
  } else {
    if (third) third->setVisible(false);
    if (fourth) {
      fourth->setNormalImage(engine::Sprite::create("social_layer/deleteBtn_n.png"));
      fourth->setSelectedImage(engine::Sprite::create("social_layer/deleteBtn_s.png"));
      fourth->setVisible(true);
      // With menu3 hidden, the delete button is moved to 10 below menu2.
      if (engine::Node* second = layout->findControl("menu2"))
        Layout(fourth, kAnchorTop, second, kAnchorBottom, engine::Point(0, 10), false);
      fourth->setCallback([id, name](engine::Object*) { deleteFriend(id, name); });
    }
  }
  if (auto* close = layout->findControl<engine::MenuItem>("closeItem")) {
    // A plain pointer will do: the close item belongs to the menu's own layout.
    TalkButtonMainLayer* owner = &menu;
    close->setCallback([owner](engine::Object* s) { owner->OnClose(s); });
  }
}

namespace {

// A question whose confirm runs `onConfirm`; it closes itself either way.
class QuestionTarget : public engine::Object {
public:
  explicit QuestionTarget(std::function<void()> onConfirm) : m_onConfirm(std::move(onConfirm)) {}
  void confirm(engine::Object*) {
    // An empty function is skipped, as calling it would throw.
    if (m_onConfirm) m_onConfirm();
  }

private:
  std::function<void()> m_onConfirm;
};

void ask(const std::string& text, int z, std::function<void()> onConfirm) {
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  if (!scene) return;
  // Starts with one reference, owned by this function until the release at the end.
  auto* target = new QuestionTarget(std::move(onConfirm));
  Dialog* dialog = Dialog::createWithParams(Dialog::DT_QUESTION, text.c_str(), target,
                                            menu_selector(QuestionTarget::confirm), engine::Size(0, 0), nullptr, -1000);
  if (dialog) {
    // The dialog's node keeps the target alive as long as it stands.
    dialog->setUserObject(target);
    scene->addChild(dialog, z);
  }
  // With a dialog the target lives on through its user object; without one this frees it.
  target->release();
}

}  // namespace

void SocialCell::deleteFriend(uint64_t id, const std::string& name) {
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  if (scene) scene->removeChildByTag(kTalkMenuTag, true);
  ask(formattedName(kDeleteFriendText, name), 1000, [id] {
    MyServerProxy* p = Global::serverProxy();
    if (!p) return;
    checkedRequest([&](auto reply) { p->DeleteFriend(id, reply, {}); },
                   [id](const DataContract::ErrorCodes&) {
                     // Looked up when the reply comes, since the index may have moved while the
                     // question and the request were open; -1 means the friend has already left
                     // the list.
                     const int i = friendIndexById(id);
                     if (i < 0) return;
                     // The screen removes the row only while it shows the friends; with another
                     // list open the index would hit the wrong entry, so the record alone is
                     // deleted. The counters are redrawn after the removal so that they see the
                     // shorter list.
                     if (SocialLayer* s = screen(); s && s->getListId() == SocialLayer::LIST_FRIENDS) {
                       s->deleteAndRefresh(i);
                       s->PhysicalCountDepict();
                       s->refreashPhysical();
                     } else {
                       SocialLayer::s_obFriendList.mutable_info()->DeleteSubrange(i, 1);
                     }
                   });
  });
}

// Asks first, then ends the marriage on both records held here: the own hero's and the former
// spouse's.
void SocialCell::divorce(uint64_t spouseId) {
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  ask(dictionaryText(kDivorceText), 100, [spouseId] {
    MyServerProxy* p = Global::serverProxy();
    if (!p) return;
    checkedRequest(
        [&](auto reply) { p->Divorce(0, reply, {}); },
        [spouseId](const DataContract::ErrorCodes&) {
          DataContract::CreatureBaseInfo& hero = ownHero();
          hero.clear_partner();
          hero.clear_ringtype();
          // Null when the spouse is not in the friend list; the own hero is cleared all the same.
          if (DataContract::UserInfo* f = friendById(spouseId)) {
            f->mutable_heroinfo()->clear_partner();
            f->mutable_heroinfo()->clear_ringtype();
            // The former spouse stays in the list as an ordinary friend, so the talk menu offers
            // delete instead of divorce from now on.
            setAttribute(DataContract::Relation, kRelationFriend, f->mutable_heroinfo()->mutable_attributes());
          }
          // The spouse's row where the friends list shows it now.
          const int i = friendIndexById(spouseId);
          SocialLayer* s = screen();
          if (s && i >= 0 && s->getListId() == SocialLayer::LIST_FRIENDS)
            if (auto* cell = dynamic_cast<SocialCell*>(s->table()->cellAtIndex(static_cast<unsigned int>(i))))
              cell->reInit(static_cast<unsigned int>(i));
          hint(dictionaryText(kDivorcedText), HintBox::kTextGreen);
        });
  });
  if (scene) scene->removeChildByTag(kTalkMenuTag, true);
}

TalkButtonMainLayer* TalkButtonMainLayer::create() { return engine::createAutoreleased<TalkButtonMainLayer>(); }

// Loads the menu's layout from XML with this node as its data source, covers the window and takes
// the touches. It fails when the base or the layout does, so layout() is set in a menu that
// initialised.
bool TalkButtonMainLayer::init() {
  if (!DefaultConfigurableDataSource::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  m_layout = ConfigurableNode::create(win, "friendTalkButton.xml", this);
  if (!m_layout) return false;
  addChild(m_layout);
  setTouchMode(engine::kTouchesOneByOne);
  setTouchPriority(-128);
  // Together with ccTouchBegan claiming each touch while visible, this keeps taps from reaching
  // listeners served after priority -128.
  setSwallowsTouches(true);
  setTouchEnabled(true);
  return true;
}

void TalkButtonMainLayer::OnClose(engine::Object*) { removeFromParentAndCleanup(true); }

// A hidden menu refuses the touch, which then passes on to what lies beneath.
bool TalkButtonMainLayer::ccTouchBegan(engine::Touch*, engine::Event*) { return isVisible(); }
