#include "ChooseServerLayer.h"

#include <cinttypes>
#include <cstdio>

#include "ConfigurableNode.h"
#include "CredentialStore.h"
#include "DictionaryText.h"
#include "Global.h"
#include "LoginBaseLayer.h"
#include "MyDirectoryProxy.h"
#include "Session.h"
#include "StringUtil.h"
#include "VisualHelpers.h"
#include "base/UserDefault.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "touch/Touch.h"

namespace {

constexpr float kButtonWidth = 220;
constexpr int kNameSize = 22;
constexpr int kStateSize = 16;
constexpr float kTitleSize = 35;
constexpr float kTitleDrop = 50;

Global& game() { return *Global::sharedGlobal(); }

engine::UserDefault& defaults() { return *engine::UserDefault::sharedUserDefault(); }

std::string serverKey(const std::string& server, const char* entry) { return server + "_" + entry; }

// A nine-slice button picture, 220 wide and as high as the picture.
engine::Scale9Sprite* buttonPicture(const char* file) {
  engine::Scale9Sprite* picture = engine::Scale9Sprite::create(file);
  if (picture) picture->setPreferredSize(engine::Size(kButtonWidth, picture->getOriginalSize().height));
  return picture;
}

engine::LabelTTF* strokedLabel(const std::string& text, int size, const engine::Color3B& fill,
                               const engine::Color3B& stroke) {
  engine::FontDefinition def;
  def.m_fontName = getDefaultFont();
  def.m_fontSize = size;
  def.m_alignment = engine::kTextAlignmentCenter;
  def.m_fontFillColor = fill;
  def.m_stroke.m_strokeEnabled = true;
  def.m_stroke.m_strokeSize = 3;
  def.m_stroke.m_strokeColor = stroke;
  return engine::LabelTTF::createWithFontDefinition(text.c_str(), def);
}

}  // namespace

void ChooseServerLayer::showServerList(engine::Node* parent) {
  if (!parent) return;
  if (auto* shown = dynamic_cast<ChooseServerLayer*>(parent->getChildByTag(kTag))) {
    shown->open();
    return;
  }
  ChooseServerLayer* layer = create();
  if (!layer) return;
  parent->addChild(layer, kTag, kTag);
  layer->open();
  game().statBehavior(410);
}

ChooseServerLayer* ChooseServerLayer::create() { return engine::createAutoreleased<ChooseServerLayer>(); }

ChooseServerLayer::StateLook ChooseServerLayer::stateLook(int state) {
  switch (state) {
    case 1: return {2131, engine::Color3B(132, 255, 57)};
    case 2: return {2132, engine::Color3B(252, 255, 0)};
    case 3: return {2133, engine::Color3B(161, 169, 174)};
    case 5: return {4080, engine::Color3B(132, 255, 57)};
    default: return {2134, engine::Color3B(255, 78, 0)};
  }
}

bool ChooseServerLayer::init() {
  if (!engine::Layer::init()) return false;
  m_nServerCount = game().m_serverList.servers_size();
  const engine::Size win = getContentSize();

  addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 128)));

  ConfigurableNode* panel = createDecoBg(2, engine::Size(kPanelWidth, kPanelHeight));
  if (!panel) return false;
  m_pPanel = panel;
  m_pPanel->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_pPanel->setPosition(engine::Point(win.width / 2, win.height / 2));
  addChild(m_pPanel);
  const engine::Size inner(kPanelWidth - 2 * kGlobalMargin.x, kPanelHeight - 2 * kGlobalMargin.y);
  if (ConfigurableNode* frame = createDecoBg(8, inner)) {
    frame->setAnchorPoint(engine::Point(0.5f, 0.5f));
    frame->setPosition(engine::Point(kPanelWidth / 2, kPanelHeight / 2));
    m_pPanel->addChild(frame);
  }

  auto* title = engine::LabelTTF::create(dictionaryText(kTitleText).c_str(), getDefaultFont(), kTitleSize);
  title->setPosition(engine::Point(kPanelWidth / 2, kPanelHeight - kTitleDrop));
  m_pPanel->addChild(title);
  float gridTop = kPanelHeight - kTitleDrop - kTitleSize / 2;
  if (engine::Sprite* separator = engine::Sprite::create("login_layer/separator2.png")) {
    separator->setAnchorPoint(engine::Point(0.5f, 1));
    separator->setPosition(engine::Point(kPanelWidth / 2, gridTop));
    m_pPanel->addChild(separator);
    gridTop -= separator->getContentSize().height;
  }

  const engine::Size gridSize(kPanelWidth - 50, 380);
  m_pGrid = GridView::create(this, gridSize);
  if (!m_pGrid) return false;
  m_pGrid->setDirection(engine::kScrollViewDirectionVertical);
  m_pGrid->setVerticalFillOrder(engine::kTableViewFillTopDown);
  m_pGrid->setDelegate(this);
  m_pGrid->setTouchPriority(kGridPriority);
  m_pGrid->setPosition(engine::Point(25, std::max(kGlobalMargin.y, gridTop - gridSize.height)));
  m_pPanel->addChild(m_pGrid);
  m_pGrid->reloadData();

  setTouchMode(engine::kTouchesOneByOne);
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  return true;
}

void ChooseServerLayer::open() {
  setVisible(true);
  setTouchEnabled(true);
}

void ChooseServerLayer::close() {
  setVisible(false);
  setTouchEnabled(false);
}

// ------------------------------------------------------------ the grid

unsigned int ChooseServerLayer::numberOfCellsInTableView(engine::TableView*) {
  return static_cast<unsigned int>(m_nServerCount);
}

unsigned int ChooseServerLayer::rowsInGridView(engine::TableView*) {
  return static_cast<unsigned int>((m_nServerCount + 1) / 2);
}

unsigned int ChooseServerLayer::columnsInGridView(engine::TableView*) { return 2; }

engine::Size ChooseServerLayer::cellSizeForTable(engine::TableView* table) {
  const engine::Size view = table ? table->getViewSize() : engine::Size(kPanelWidth - 50, 380);
  return engine::Size(view.width / 2, view.height / 4);
}

engine::Rect ChooseServerLayer::cellViewRectForTable(engine::TableView*) { return m_cellViewRect; }

engine::TableViewCell* ChooseServerLayer::tableCellAtIndex(engine::TableView* table, unsigned int idx) {
  engine::TableViewCell* cell = table->dequeueCell();
  if (cell && cell->getIdx() == static_cast<int>(idx)) return cell;
  if (cell)
    cell->removeAllChildren();
  else
    cell = engine::TableViewCell::create();
  cell->setTag(idx);
  if (static_cast<int>(idx) >= game().m_serverList.servers_size()) return cell;
  const ServerList::ServerInfo& server = game().m_serverList.servers(static_cast<int>(idx));

  const engine::Size size = cellSizeForTable(table);
  engine::Scale9Sprite* normal = buttonPicture("login_layer/serverBtnBg.png");
  engine::Scale9Sprite* selected = buttonPicture("login_layer/serverBtnBg_sel.png");
  if (!normal) return cell;
  engine::MenuItemSprite* button = engine::MenuItemSprite::create(normal, selected);
  button->setAnchorPoint(engine::Point(0.5f, 0.5f));
  button->setPosition(engine::Point(size.width / 2, size.height / 2));
  cell->addChild(button, 0, kButtonTag);
  m_cellViewRect = button->boundingBox();

  const engine::Size buttonSize = button->getContentSize();
  engine::LabelTTF* name =
      strokedLabel(server.name(), kNameSize, engine::Color3B(254, 217, 177), engine::Color3B(82, 69, 53));
  name->setAnchorPoint(engine::Point(0, 0.5f));
  name->setPosition(engine::Point(2 * kGlobalMargin.x, buttonSize.height / 2));
  button->addChild(name, 1, kNameTag);
  const StateLook look = stateLook(server.state());
  engine::LabelTTF* state =
      strokedLabel(dictionaryText(look.textId), kStateSize, look.colour, engine::Color3B(78, 63, 45));
  state->setAnchorPoint(engine::Point(1, 0.5f));
  state->setPosition(engine::Point(buttonSize.width - 2 * kGlobalMargin.x, buttonSize.height / 2));
  button->addChild(state, 1, kStateTag);
  return cell;
}

void ChooseServerLayer::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
  if (cell && cell->getIdx() >= 0) chooseServer(cell->getIdx());
}

void ChooseServerLayer::tableCellHighlight(engine::TableView*, engine::TableViewCell* cell) {
  if (auto* button = dynamic_cast<engine::MenuItem*>(cell ? cell->getChildByTag(kButtonTag) : nullptr))
    button->selected();
}

void ChooseServerLayer::tableCellUnhighlight(engine::TableView*, engine::TableViewCell* cell) {
  if (auto* button = dynamic_cast<engine::MenuItem*>(cell ? cell->getChildByTag(kButtonTag) : nullptr))
    button->unselected();
}

void ChooseServerLayer::tableCellWillRecycle(engine::TableView*, engine::TableViewCell* cell) {
  if (cell) cell->setTag(-1);
}

// ----------------------------------------------------------- the choice

void ChooseServerLayer::chooseServer(int index) {
  close();
  Global& g = game();
  if (index < 0 || index >= g.m_serverList.servers_size()) return;
  const ServerList::ServerInfo server = g.m_serverList.servers(index);
  const std::string& name = server.name();

  g.m_nLoginStyle = storedLoginStyle(defaults().getStringForKey(serverKey(name, "LastLoginStyle").c_str()));
  g.m_strUserName = defaults().getStringForKey(serverKey(name, "UserName").c_str());
  g.m_strUniqueNumber = defaults().getStringForKey(serverKey(name, "UniqueNumber").c_str());
  g.m_strPassword = g.m_pCredentials->get(serverKey(name, "PassWord"));
  g.setServerNameAddr(name, server.address(), server.serverid());
  g.statBehavior(420);

  if (g.m_nLoginStyle == 0 && g.m_strUniqueNumber.empty() && g.m_pDirectoryProxy) {
    // The number belongs to the server it was asked for, whatever is
    // chosen by the time it comes.
    g.m_pDirectoryProxy->GetUniqueNumber(0,
                                         [name](const uint64_t& number) {
                                           char text[32];
                                           std::snprintf(text, sizeof text, "%" PRIu64, number);
                                           Global& g = game();
                                           if (g.m_strServerName == name) g.m_strUniqueNumber = text;
                                           defaults().setStringForKey(serverKey(name, "UniqueNumber").c_str(), text);
                                           defaults().flush();
                                         },
                                         {});
  }

  if (auto* base = dynamic_cast<LoginBaseLayer*>(getParent())) base->refreshServerBtn();
}

// ---------------------------------------------------------------- touches

bool ChooseServerLayer::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }

void ChooseServerLayer::ccTouchEnded(engine::Touch* touch, engine::Event*) {
  if (!m_pPanel || !touch) return;
  const engine::Point local = m_pPanel->getParent()->convertToNodeSpace(touch->getLocation());
  if (!m_pPanel->boundingBox().containsPoint(local)) close();
}
