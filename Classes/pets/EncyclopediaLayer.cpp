/*
 * Builds the encyclopedia screen in two steps. init splits the shown types into sections and puts
 * up the background, the close button and an empty panel; onEnter then asks the server for the
 * collected types, and the reply goes to showGallery, which fills the panel with the scrolling
 * list. Until then m_scroll is null, and the touch code uses that to tell the two states apart.
 * ccTouchBegan notes where each touch starts, and onPet reads that point to refuse taps that began
 * outside the visible list.
 */
#include "EncyclopediaLayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "CheckedRequest.h"
#include "DataContract2.pb.h"
#include "GameTables.h"
#include "Global.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "ObjectIcons.h"
#include "PetLineupLayer.h"
#include "PetScreenSupport.h"
#include "ScrollMenu.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "ConfigurableNode.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/ScrollView.h"

namespace encyclopedia {

// A quality outside 1 to 3 falls into section 0: 7 goes there, and so does the 0 of a type without
// a table row. There are always four sections, even when some are empty.
Sections splitByQuality(const std::vector<int>& shown, const std::function<int(int)>& qualityOf) {
  Sections sections(4);
  for (int id : shown) {
    const int quality = qualityOf(id);
    sections[quality >= 1 && quality <= 3 ? quality : 0].push_back(id);
  }
  return sections;
}

// Both values are cut to whole numbers before dividing. A width of 814 leaves 744 after the
// border, which is 6 columns; 193 leaves 123, which gives 0 and is raised to 1.
int columns(float panelWidth) {
  return std::max(1, static_cast<int>(panelWidth - kPanelBorder) / static_cast<int>(kCellSize));
}

// Rounds up, so a partly filled row counts: 7 types in 6 columns give 12 / 6 = 2 rows. Zero
// columns give 0 rows instead of a division by zero.
int rows(int count, int cols) { return cols > 0 ? (count + cols - 1) / cols : 0; }

}  // namespace encyclopedia

namespace {

using namespace encyclopedia;

constexpr int kDecoBackground = 1;
constexpr int kTitleFontSize = 24;
// The section header's emblem sits this far inside the header's left edge.
constexpr float kEmblemInset = 62;

int qualityOf(int typeId) {
  const auto* row = findRow(GameTables::current().pets, typeId);
  return row ? row->Quality : 0;
}

}  // namespace

engine::Scene* EncyclopediaLayer::scene() {
  Global::sharedGlobal()->m_nScreenId = kScreenNumber;
  engine::Scene* scene = engine::Scene::create();
  // If the layer cannot be created, the caller still gets a scene, only an empty one.
  if (EncyclopediaLayer* layer = create()) {
    layer->setTouchEnabled(true);
    scene->addChild(layer, 0, kSceneLayerTag);
  }
  return scene;
}

EncyclopediaLayer* EncyclopediaLayer::create() { return engine::createAutoreleased<EncyclopediaLayer>(); }

EncyclopediaLayer::~EncyclopediaLayer() = default;

bool EncyclopediaLayer::init() {
  if (!engine::Layer::init()) return false;
  // The sections are fixed here from the shown list. The gallery reply later decides only how a
  // portrait looks and what its preview is flagged as, not which types appear.
  m_sections = splitByQuality(Global::sharedGlobal()->m_vecEncyclopediaPets, qualityOf);

  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  if (ConfigurableNode* back = createDecoBg(kDecoBackground, win)) {
    back->setAnchorPoint(engine::Point(0, 0));
    back->setPosition(engine::Point(0, 0));
    addChild(back);
  }
  if (EncyclopediaMenu* menu = EncyclopediaMenu::create()) addChild(menu, 1);

  // Leaves the menu bar's width free on the right and 150 points above for the title scroll.
  const engine::Size panelSize(win.width - kMenuPanelWidth - kGlobalMargin.x, win.height - 2 * kGlobalMargin.y - 150);
  engine::Scale9Sprite* panel =
      engine::Scale9Sprite::create("encyclopedia/bg.png", engine::Rect(), engine::Rect(35, 20, 30, 60));
  // Without its picture the panel becomes a blank sprite, so m_panel is still set and the list has
  // somewhere to go.
  if (!panel) panel = engine::Scale9Sprite::create();
  panel->setPreferredSize(panelSize);
  panel->setAnchorPoint(engine::Point(0, 0));
  panel->setPosition(kGlobalMargin);
  addChild(panel, kPanelZ, kPanelTag);
  m_panel = panel;

  if (engine::Sprite* scroll = engine::Sprite::create("encyclopedia/juanzhou.png")) {
    scroll->setAnchorPoint(engine::Point(0.5f, 0));
    scroll->setPosition(engine::Point(kGlobalMargin.x + panelSize.width / 2, kGlobalMargin.y + panelSize.height - 15));
    addChild(scroll, 2);
    // Read only after the anchor and position are set, because the two side bars are placed from
    // the scroll's final edges.
    const engine::Rect box = scroll->boundingBox();
    const float middle = box.origin.y + box.size.height / 2 + 7;
    if (engine::Sprite* left = engine::Sprite::create("encyclopedia/hengjiang.png")) {
      left->setAnchorPoint(engine::Point(1, 0.5f));
      left->setPosition(engine::Point(box.origin.x - 10, middle));
      addChild(left);
    }
    if (engine::Sprite* right = engine::Sprite::create("encyclopedia/hajiang.png")) {
      right->setAnchorPoint(engine::Point(0, 0.5f));
      right->setPosition(engine::Point(box.origin.x + box.size.width - 10, middle));
      addChild(right);
    }
  }

  return true;
}

// The sign is checked before the cast: -1 would otherwise turn into 4294967295 and be compared as
// a real id.
bool EncyclopediaLayer::collected(int typeId) const {
  return typeId >= 0 && std::find(m_gallery.begin(), m_gallery.end(), static_cast<uint32_t>(typeId)) != m_gallery.end();
}

// The list is built once. A further call replaces the collected types but leaves the existing
// portraits as they are.
void EncyclopediaLayer::showGallery(const std::vector<uint32_t>& pets) {
  m_gallery = pets;
  if (!m_panel || m_scroll) return;
  const engine::Size panelSize = m_panel->getContentSize();
  const int cols = columns(panelSize.width);
  const float width = cols * kCellSize;
  const float viewHeight = panelSize.height - 10;

  engine::Node* content = engine::Node::create();
  ScrollMenu* menu = ScrollMenu::create();
  menu->setAnchorPoint(engine::Point(0, 0));
  menu->setPosition(engine::Point(0, 0));
  content->addChild(menu);

  // The layout grows upwards from y = 0, and each header sits above its own portraits. previousTop
  // is the upper edge of the last header placed, where the next section starts.
  float previousTop = 0;
  for (size_t s = 0; s < m_sections.size(); ++s) {
    const std::vector<int>& types = m_sections[s];
    const int sectionRows = rows(static_cast<int>(types.size()), cols);
    engine::Scale9Sprite* header = engine::Scale9Sprite::create("encyclopedia/seperator.png");
    if (!header) header = engine::Scale9Sprite::create();
    header->setPreferredSize(engine::Size(width, header->getContentSize().height));
    header->setAnchorPoint(engine::Point(0, 0));
    // Every section keeps one margin between header and portraits; later ones need a second margin
    // to clear the header below. With 7 types in 6 columns, section 0 has its header at 248 plus
    // the margin, and its rows have their tops at 248 and 124.
    const float gap = s == 0 ? kGlobalMargin.y : 2 * kGlobalMargin.y;
    const float headerY = previousTop + sectionRows * kCellSize + gap;
    header->setPosition(engine::Point(0, headerY));
    content->addChild(header);
    const float headerHeight = header->getContentSize().height;
    if (engine::Sprite* emblem = engine::Sprite::create("encyclopedia/head.png")) {
      emblem->setAnchorPoint(engine::Point(0, 0.5f));
      emblem->setPosition(engine::Point(kEmblemInset, headerHeight / 2));
      header->addChild(emblem);
      const engine::Size emblemSize = emblem->getContentSize();
      if (engine::LabelTTF* title = petscreen::label(formatDictionaryText(kSectionTexts[s], {}), kTitleFontSize,
                                                     engine::Color3B(255, 255, 255))) {
        title->setPosition(engine::Point(emblemSize.width / 2, emblemSize.height / 2));
        emblem->addChild(title);
      }
    }
    for (size_t i = 0; i < types.size(); ++i) {
      const int type = types[i];
      const int col = static_cast<int>(i) % cols;
      const int row = static_cast<int>(i) / cols;
      // A type without a picture still gets an item with an empty node. The size set below keeps
      // that item as large as the others.
      engine::Node* portrait = createPetEffigy(type, -1, collected(type) ? 0 : kPetEffigyNotOwned, engine::Size(0, 0));
      engine::MenuItemSprite* item =
          engine::MenuItemSprite::create(portrait ? portrait : engine::Node::create(), nullptr);
      if (!item) continue;
      item->setContentSize(engine::Size(kPortraitSize, kPortraitSize));
      item->setAnchorPoint(engine::Point(0, 1));
      item->setPosition(engine::Point(kCellSize * col, headerY - kCellSize * row - kGlobalMargin.y));
      // The tag is the only link from the item back to its type; onPet reads it.
      item->setTag(type);
      item->setCallback([this](engine::Object* sender) { onPet(sender); });
      menu->addChild(item);
    }
    previousTop = headerY + headerHeight;
  }
  content->setContentSize(engine::Size(width, previousTop + kGlobalMargin.y));

  engine::ScrollView* view = engine::ScrollView::create(engine::Size(width, viewHeight - kGlobalMargin.y), content);
  view->setDirection(engine::kScrollViewDirectionVertical);
  view->setContentSize(content->getContentSize());
  // The smallest offset shows the top of the content, where quality 3 is. It depends on the
  // content size, so it has to come after that is set.
  view->setContentOffset(view->minContainerOffset());
  // Centres the whole columns in the panel at a whole point: (814 - 744) / 2 = 35.
  view->setPosition(engine::Point(static_cast<int>((panelSize.width - cols * kCellSize) * 0.5f), kGlobalMargin.y));
  m_panel->addChild(view, 0, kListTag);
  m_scroll = view;
}

void EncyclopediaLayer::onEnter() {
  engine::Layer::onEnter();
  setKeypadEnabled(true);
  // Asked once the layer is on the stage: a reply that came while the scene
  // was still waiting to be shown would find no screen to fill.
  if (m_askedGallery) return;
  // onEnter can run again for the same layer, for example when a scene pushed over it is popped.
  // The flag keeps that from sending a second request.
  m_askedGallery = true;
  if (MyServerProxy* proxy = Global::serverProxy())
    proxy->GetPetGallery(0,
                         checkedReply(this,
                                      [](EncyclopediaLayer* self, const DataContract::PetGalleryMsg& reply) {
                                        self->showGallery({reply.pets().begin(), reply.pets().end()});
                                      }),
                         {});
}

void EncyclopediaLayer::keyBackClicked() { backKeyClick(); }

void EncyclopediaLayer::registerWithTouchDispatcher() {
  // The delegate swallows touches: one that ccTouchBegan claims goes to no later delegate, and one
  // it declines is passed on.
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, -128, true);
}

bool EncyclopediaLayer::ccTouchBegan(engine::Touch* touch, engine::Event*) {
  if (!m_scroll) {
    // Before (or without) the list the screen still leaves the menu bar and
    // its close button, right of the panel, their touches: a failed gallery
    // must not leave a screen that cannot be closed.
    const engine::Point at = m_panel ? m_panel->convertTouchToNodeSpace(touch) : engine::Point(0, 0);
    return !m_panel || at.x <= m_panel->getContentSize().width;
  }
  // Stored before any return, because onPet needs the start point of exactly those touches that
  // are declined here and passed on to the portraits.
  m_touchStart = m_scroll->convertTouchToNodeSpace(touch);
  const engine::Size view = m_scroll->getViewSize();
  // Inside the view the scroll view and its portraits take the touch; to its
  // right lies the menu bar.
  if (engine::Rect(0, 0, view.width, view.height).containsPoint(m_touchStart)) return false;
  if (m_touchStart.x > view.width) return false;
  // Touches above, below or left of the view are claimed, which keeps them from portraits that are
  // scrolled out of sight but still lie there.
  return true;
}

// The test uses the point where the touch began, not the portrait's position. m_touchStart begins
// at (-1, -1), outside the view, so a call without an earlier touch opens nothing.
void EncyclopediaLayer::onPet(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  if (!item || !m_scroll) return;
  const engine::Size view = m_scroll->getViewSize();
  // A portrait scrolled out of view cannot be opened.
  if (!engine::Rect(0, 0, view.width, view.height).containsPoint(m_touchStart)) return;
  const int type = item->getTag();
  if (type == -1) return;
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  if (!running) return;
  // Uses the same collected() answer as the portrait's colour, so a greyed type opens as not
  // owned.
  if (PetLineupLayer* preview = PetLineupLayer::createWithPetTypeId(
          type, item, collected(type) ? 0 : lineup::kFlagNotOwn, lineup::kEncyclopediaPreview)) {
    running->addChild(preview, kPreviewZ);
    // Its close button lies where the encyclopedia's own does, which would
    // take the tap.
    preview->resetTouchPriority();
  }
}

EncyclopediaMenu* EncyclopediaMenu::create() { return engine::createAutoreleased<EncyclopediaMenu>(); }

EncyclopediaMenu::~EncyclopediaMenu() = default;

bool EncyclopediaMenu::init() {
  if (!engine::Layer::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  engine::MenuItemImage* close =
      engine::MenuItemImage::create("FightResultLayer/BtnClose1.png", "FightResultLayer/BtnClose2.png");
  // Without the button's pictures create() gives null, and the encyclopedia then opens without
  // this layer.
  if (!close) return false;
  close->setCallback([this](engine::Object* sender) { onMenu(sender); });
  close->setAnchorPoint(engine::Point(1, 0));
  close->setPosition(engine::Point(win.width - 10, 10));
  engine::Menu* menu = engine::Menu::create(close, nullptr);
  menu->setAnchorPoint(engine::Point(0, 0));
  menu->setPosition(engine::Point(0, 0));
  addChild(menu);
  return true;
}

void EncyclopediaMenu::onMenu(engine::Object*) {
  engine::Director* director = engine::Director::sharedDirector();
  // popScene is used only with another scene below, since popping the last one would leave the
  // director nothing to run. If no hub scene can be made, the encyclopedia stays up.
  if (director->getSceneCount() > 1) {
    director->popScene();
    return;
  }
  if (engine::Scene* hub = navigator().scene(ScreenId::Hub)) director->replaceScene(hub);
}
