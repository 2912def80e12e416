/*
 * Runs a chain of asynchronous steps joined by two notifications and one static list. A reported
 * location triggers the request, its accepted reply installs a push handler, the push fills
 * s_NearPlayerList and posts kLbsCreatePlayerList, and that notification builds the table. The
 * network callbacks hold no layer pointer: they check the current screen number and reach the
 * layer only through the notification center. Rows read the static list by index, so it has to be
 * filled before the table loads, and each row builds its content the first time it enters.
 */
#include "LocationBasedServiceLayer.h"

#include "AndroidInterface.h"
#include "CGamePlay.h"
#include "ChatNode.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "Global.h"
#include "HintBox.h"
#include "Layout.h"
#include "MailWriteLayer.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "NearPlayerRules.h"
#include "ObjectIcons.h"
#include "RecordHelpers.h"
#include "ScrollMenu.h"
#include "StringUtil.h"
#include "VisualHelpers.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

constexpr float kRowHeight = 95;  // points
constexpr float kGenderHeight = 24;
constexpr int kRequestSentText = 2019, kAgoText = 2024;
constexpr int kHusbandOfText = 2163;  // + 1 for a woman's row
constexpr int kSpouseOfYouText = 11018;

// Lets a late network callback find out whether its answer is still wanted. It compares screen
// numbers, not layers, so a second visit to the screen also counts as shown.
bool screenShown() {
  Global* g = Global::sharedGlobal();
  return g && g->m_nScreenId == LocationBasedServiceLayer::kScreenNumber;
}
engine::NotificationCenter* notifications() { return engine::NotificationCenter::sharedNotificationCenter(); }

}  // namespace

DataContract::GeoNearPlayerList LocationBasedServiceLayer::s_NearPlayerList;

engine::Scene* LocationBasedServiceLayer::scene() {
  // Set before the layer exists, because the callbacks drop whatever arrives while another number
  // is stored here.
  Global::sharedGlobal()->m_nScreenId = kScreenNumber;
  engine::Scene* scene = engine::Scene::create();
  if (LocationBasedServiceLayer* layer = create()) scene->addChild(layer, 0, 2);
  return scene;
}

LocationBasedServiceLayer* LocationBasedServiceLayer::create() {
  return engine::createAutoreleased<LocationBasedServiceLayer>();
}

// Both observers go with the layer, so no later notification is delivered to a destroyed object.
// The list is static and would otherwise outlive the screen.
LocationBasedServiceLayer::~LocationBasedServiceLayer() {
  notifications()->removeObserver(this, kLbsOnRefreshLocation);
  notifications()->removeObserver(this, kLbsCreatePlayerList);
  s_NearPlayerList.Clear();
}

void LocationBasedServiceLayer::onEnter() {
  engine::Layer::onEnter();
  setKeypadEnabled(true);
  // onEnter can run again on the same layer; once the layout exists, a second pass must not add
  // another panel, observer or location request.
  if (m_layout) return;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  m_layout = ConfigurableNode::create(win, "template/LocationBasedServiceLayer/main.xml", nullptr);
  if (m_layout) addChild(m_layout, 0, kLayoutTag);
  MenuPanelConfig config;
  config.resetPannelConfig();
  if (engine::Sprite* panel = buildMenuPanel(config, nullptr, false, false)) {
    Layout(panel, kAnchorTopRight, this, kAnchorTopRight, engine::Point(0, 0), true);
    addChild(panel, 1, kMenuTag);
  }
  // Registered before the location is asked for, so that even an immediate report finds its
  // observer.
  notifications()->addObserver(this, callfuncO_selector(LocationBasedServiceLayer::onGetLocation),
                               kLbsOnRefreshLocation, nullptr);
  AndroidInterface::getInstane()->startGetLocation();
  engine::logMessage(" call AndroidInterface::getInstane()->startGetLocation();");
}

void LocationBasedServiceLayer::onExit() { engine::Layer::onExit(); }

void LocationBasedServiceLayer::keyBackClicked() { backKeyClick(); }

void LocationBasedServiceLayer::onGetLocation(engine::Object* object) {
  auto* points = dynamic_cast<engine::PointArray*>(object);
  // The bridge kept the array for its receiver: every location that comes
  // while the screen lives is let go here, the ignored ones too, so the
  // screen stays an observer until it goes (only the first is used).
  if (points) points->autorelease();
  // An empty or foreign object does not set m_located, so the screen goes on waiting for a usable
  // report; after the first usable one the rest are ignored.
  if (m_located || !points || points->count() == 0) return;
  m_located = true;
  const engine::Point at = points->getControlPointAtIndex(0);
  // Observing starts before the request goes out, so the list cannot arrive unheard.
  notifications()->addObserver(this, callfuncO_selector(LocationBasedServiceLayer::createPlayerList),
                               kLbsCreatePlayerList, nullptr);
  MyServerProxy* p = Global::serverProxy();
  if (!p) return;
  // The request takes longitude before latitude, hence the point's y first and its x second.
  p->LBSGetNearPlayers(static_cast<double>(at.y), static_cast<double>(at.x),
                       [](const DataContract::ErrorCodes& code) {
                         // Once the player has left, neither a hint is shown nor a push handler
                         // installed.
                         if (!screenShown()) return;
                         if (code != DataContract::ERR_OK) {
                           showReplyError(code);
                           return;
                         }
                         // The proxy is looked up again instead of captured, since it may have
                         // gone between request and reply.
                         MyServerProxy* q = Global::serverProxy();
                         if (!q) return;
                         // Installed only after an accepted reply, so the list has to be pushed
                         // after that reply. It captures nothing, which lets it stay in the proxy
                         // after the layer is destroyed.
                         q->m_LBSSendNearPlayers = [](const DataContract::GeoNearPlayerList& list) {
                           if (!screenShown()) return;
                           if (list.error() != DataContract::ERR_OK) {
                             showReplyError(list.error());
                             return;
                           }
                           // Replaces the whole list. A push that comes after the table is built
                           // changes the data under it without a reload, so rows check their index
                           // when they build.
                           s_NearPlayerList.CopyFrom(list);
                           notifications()->postNotification(kLbsCreatePlayerList, nullptr);
                         };
                       },
                       {});
}

void LocationBasedServiceLayer::createPlayerList(engine::Object*) {
  // Makes the notification one-shot; the m_table test below also stops a second direct call from
  // stacking another table.
  notifications()->removeObserver(this, kLbsCreatePlayerList);
  engine::Node* bg = m_layout ? m_layout->findControl("bg") : nullptr;
  if (!bg || m_table) return;
  const engine::Size area = bg->getContentSize();
  // The table sits at the bottom left of bg, so the 60 points taken off stay free at the top.
  const engine::Size tableSize(area.width, area.height - 60);
  // Must be known before the table loads, as cellSizeForTable hands it out.
  m_cellSize = engine::Size(area.width - 20, kRowHeight);
  m_table = engine::TableView::create(this, tableSize);
  m_table->setDelegate(this);
  m_table->setDirection(engine::kScrollViewDirectionVertical);
  m_table->setVerticalFillOrder(engine::kTableViewFillTopDown);
  m_table->reloadData();
  Layout(m_table, kAnchorBottomLeft, bg, kAnchorBottomLeft, kGlobalMargin, true);
  bg->addChild(m_table, 1, kTableTag);
  // Hidden only once a table stands in its place; on an early return the waiting label stays
  // visible.
  if (engine::Node* wait = m_layout->findControl("wait")) wait->setVisible(false);
}

// An index past the end yields the shared default record, never a dangling reference. A reference
// into the list holds only until the list is cleared or replaced, so callers should not keep it.
const DataContract::UserInfo& LocationBasedServiceLayer::getUserInfo(unsigned int index) {
  if (index >= static_cast<unsigned int>(s_NearPlayerList.gplist_size()))
    return DataContract::UserInfo::default_instance();
  return s_NearPlayerList.gplist(static_cast<int>(index)).userinfo();
}

// Same bounds and lifetime as getUserInfo.
const DataContract::GeoPlayer& LocationBasedServiceLayer::getGeoPlayer(unsigned int index) {
  if (index >= static_cast<unsigned int>(s_NearPlayerList.gplist_size()))
    return DataContract::GeoPlayer::default_instance();
  return s_NearPlayerList.gplist(static_cast<int>(index)).geoplayer();
}

engine::Size LocationBasedServiceLayer::cellSizeForTable(engine::TableView*) { return m_cellSize; }

unsigned int LocationBasedServiceLayer::numberOfCellsInTableView(engine::TableView*) {
  return static_cast<unsigned int>(s_NearPlayerList.gplist_size());
}

engine::TableViewCell* LocationBasedServiceLayer::tableCellAtIndex(engine::TableView* table, unsigned int idx) {
  // Rows are never reused: one handed back is dropped.
  if (engine::TableViewCell* old = table->dequeueCell()) old->removeFromParentAndCleanup(true);
  // The row is given its index, not its data; it looks the player up in the static list when it
  // enters.
  return NearPlayerCell::create(idx, m_cellSize);
}

// ------------------------------------------------------------ NearPlayerCell

NearPlayerCell* NearPlayerCell::create(unsigned int index, const engine::Size& size) {
  return engine::createAutoreleasedWith<NearPlayerCell>([&](NearPlayerCell* c) { return c->initWith(index, size); });
}

bool NearPlayerCell::initWith(unsigned int index, const engine::Size& size) {
  if (!engine::Node::init()) return false;
  m_index = index;
  setContentSize(size);
  return true;
}

void NearPlayerCell::onEnter() {
  engine::TableViewCell::onEnter();
  // A row may enter more than once, and building again would double its children. The flag is set
  // before the bounds check, so a row that found no entry stays empty for good.
  if (m_built) return;
  m_built = true;
  // A row beyond the kept list (a newer push was shorter) stays empty.
  if (m_index >= static_cast<unsigned int>(LocationBasedServiceLayer::s_NearPlayerList.gplist_size())) return;
  const engine::Size size = getContentSize();
  const DataContract::GeoNearPlayer& entry =
      LocationBasedServiceLayer::s_NearPlayerList.gplist(static_cast<int>(m_index));
  const DataContract::UserInfo& user = entry.userinfo();
  const DataContract::CreatureBaseInfo& hero = user.heroinfo();

  ConfigurableNode* bg = createDecoBg(14, engine::Size(size.width - 2, size.height - 4));
  if (bg) {
    Layout(bg, kAnchorCenter, this, kAnchorCenter, engine::Point(0, 0), true);
    addChild(bg, -1);
  }
  // Copied, because the buttons use the name later, when the list may already hold other players.
  m_name = hero.name();

  // The stuntman's portrait takes the place of the hero's when the player has one and its record
  // is found.
  const DataContract::CreatureBaseInfo* pet = user.has_stuntman() ? getStuntmanInfo(user) : nullptr;
  engine::MenuItemImage* face =
      pet ? createPetEffigyBtn(static_cast<int>(pet->typeid_()), static_cast<int>(pet->level()), 0, engine::Size(0, 0))
          : createPlayerEffigyBtn(hero, engine::Size(0, 0));
  if (face) {
    const float h = face->getContentSize().height;
    // Fits the portrait to the background's height: on a background 91 high, a picture 182 high is
    // scaled by 0.5. The check on h avoids dividing by zero.
    if (h > 0 && bg) face->setScale(bg->getContentSize().height / h);
    Layout(face, kAnchorLeft, this, kAnchorLeft, engine::Point(0, 0), true);
    engine::Menu* menu = engine::Menu::create(face, nullptr);
    // With the menu's origin on the row's, positions worked out against the row also hold for the
    // item inside the menu.
    menu->setPosition(engine::Point(0, 0));
    menu->setAnchorPoint(engine::Point(0, 0));
    addChild(menu, 1);
    m_portrait = face;
  }
  engine::Sprite* gender =
      engine::Sprite::create(hero.avatarid() % 2 ? "social_layer/female.png" : "social_layer/male.png");
  if (gender) {
    const float h = gender->getContentSize().height;
    if (h > 0) gender->setScale(kGenderHeight / h);
    addChild(gender, 1);
    m_gender = gender;
  }
  engine::LabelTTF* name = engine::LabelTTF::create(hero.name().c_str(), getDefaultFont(), 24);
  addChild(name, 1);
  // Created empty for every row, so the partner's name, which may come later, has a label to go
  // into; without a partner it stays blank.
  m_spouse = engine::LabelTTF::create("", getDefaultFont(), 20);
  m_spouse->setColor(engine::Color3B(181, 237, 26));
  addChild(m_spouse, 1);
  // With a partner the icon moves up beside the portrait's top, leaving the lower edge for the
  // spouse line; otherwise it is centred.
  if (m_gender && m_portrait) {
    if (hero.has_partner())
      Layout(m_gender, kAnchorTopLeft, m_portrait, kAnchorTopRight, engine::Point(4, -17), false);
    else
      Layout(m_gender, kAnchorLeft, m_portrait, kAnchorRight, engine::Point(0, 0), false);
  }
  // Placed against the gender icon, so the icon must have its final position first.
  if (m_gender) Layout(name, kAnchorLeft, m_gender, kAnchorRight, engine::Point(4, 0), false);
  if (hero.has_partner()) {
    // The name may arrive after the row has been destroyed; the handle then gives null and the
    // answer is dropped.
    engine::NodeHandle<NearPlayerCell> self(this);
    const uint64_t partner = hero.partner();
    // The low bit picks the wording: an even avatar id gives text 2163, an odd one 2164.
    const int kindText = kHusbandOfText + static_cast<int>(hero.avatarid() & 1);
    Global::sharedGlobal()->GetCachedPlayerNameById(
        partner, [self, partner, kindText](const DataContract::PlayerNameMsg& reply) {
          NearPlayerCell* row = self.alive();
          if (!row || !row->m_spouse) return;
          // When the partner is the local player, a fixed text replaces the looked-up name.
          const bool mine = partner == CGamePlay::getInstance()->m_userInfo.heroinfo().id();
          row->m_spouse->setString(
              ((mine ? dictionaryText(kSpouseOfYouText) : reply.name()) + dictionaryText(kindText)).c_str());
          // Laid out after setString, because the label's width depends on its text.
          if (row->m_portrait)
            Layout(row->m_spouse, kAnchorBottomLeft, row->m_portrait, kAnchorBottomRight, engine::Point(4, -17), false);
        });
  }

  const NumberWithUnit distance = distanceText(entry.dis());
  m_distance = engine::LabelTTF::create((std::to_string(distance.value) + dictionaryText(distance.unitText)).c_str(),
                                        getDefaultFont(), 20);
  // The x offset comes to a third of the row's width: for 600 points, 150 + 50 = 200.
  Layout(m_distance, kAnchorTopLeft, this, kAnchorLeft, engine::Point(size.width * 0.25f + size.width * 0.25f / 3, 30),
         true);
  addChild(m_distance, 1);
  // Measured against the server's time, so a wrong device clock does not distort the age.
  const NumberWithUnit seen = lastSeenText(Global::sharedGlobal()->m_nServerTime, entry.geoplayer().lasttime());
  m_lastSeen = engine::LabelTTF::create(
      (std::to_string(seen.value) + dictionaryText(seen.unitText) + dictionaryText(kAgoText)).c_str(), getDefaultFont(),
      20);
  // Hangs below the distance label, which therefore has to be placed first.
  Layout(m_lastSeen, kAnchorTop, m_distance, kAnchorBottom, engine::Point(0, 5), false);
  addChild(m_lastSeen, 1);

  // Builds one action button. The callback keeps a plain pointer to the row, which suits items
  // held in a menu that is the row's own child.
  auto button = [this](const char* normal, const char* selected, int tag,
                       void (NearPlayerCell::*handler)(engine::Object*)) {
    engine::MenuItemSprite* item =
        engine::MenuItemSprite::create(engine::Sprite::create(normal), engine::Sprite::create(selected));
    item->setTag(tag);
    item->setCallback([this, handler](engine::Object* s) { (this->*handler)(s); });
    return item;
  };
  engine::MenuItemSprite* chat = button("GameMainLayer/ChatBtnPerson_0.png", "GameMainLayer/ChatBtnPerson_0_sel.png",
                                        kChatTag, &NearPlayerCell::onBtnChat);
  engine::MenuItemSprite* mail =
      button("social_layer/mailBtn.png", "social_layer/mailBtn_sel.png", kMailTag, &NearPlayerCell::onBtnMail);
  engine::MenuItemSprite* add =
      button("social_layer/add1.png", "social_layer/add2.png", kAddTag, &NearPlayerCell::onBtnAddFriend);
  // Placed from the right edge inwards, each button against the one before it, so this order
  // matters; on screen they read chat, mail, add.
  Layout(add, kAnchorRight, this, kAnchorRight, engine::Point(10, 0), true);
  Layout(mail, kAnchorRight, add, kAnchorLeft, engine::Point(10, 0), false);
  Layout(chat, kAnchorRight, mail, kAnchorLeft, engine::Point(10, 0), false);
  engine::Array* items = engine::Array::create();
  for (engine::MenuItemSprite* item : {chat, mail, add}) items->addObject(item);
  ScrollMenu* menu = ScrollMenu::createWithArray(items);
  menu->setPosition(engine::Point(0, 0));
  menu->setAnchorPoint(engine::Point(0, 0));
  addChild(menu, 2, kButtonsTag);
}

void NearPlayerCell::onBtnChat(engine::Object*) { ChatNode::talkOnHub(m_name); }

void NearPlayerCell::onBtnMail(engine::Object*) {
  // The recipient travels through MailWriteLayer's static fields, so both are set before the
  // screen changes.
  MailWriteLayer::m_eAction = 1;
  MailWriteLayer::s_strSendName = m_name;
  navigator().replaceScene(ScreenId::Mail);
}

void NearPlayerCell::onBtnAddFriend(engine::Object*) {
  MyServerProxy* p = Global::serverProxy();
  // Without a server proxy the tap does nothing.
  if (!p) return;
  // The success handler captures nothing from the row, so the answer may come after the row is
  // gone. A refused request does not reach it, and the sent text stays away.
  checkedRequest(
      [&](auto reply) { p->SendFriendRequestByName(m_name, reply, {}); },
      [](const DataContract::ErrorCodes&) { HintBox::show(kRequestSentText, HintBox::kTextGreen, false, false); });
}
