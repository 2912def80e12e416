/*
 * Shows the help screen: two topic lists in a panel on the right, and the text of the chosen topic
 * on the left. `ShowHelper` puts a fresh layer on the running scene; its lists fill themselves on
 * entering, and a one-shot callback then opens the preselected topic. Lists and detail view talk
 * through two statics: `LastSelectedItem` is the highlighted entry across both lists, and
 * `HelpTextID` is the row that the next `ScrollLabel` reads. `HelpTextID` must therefore be set
 * before `ShowDetail` is called.
 */
#include "HelpLayer.h"

#include <cerrno>
#include <cstdlib>

#include "DictionaryText.h"
#include "Global.h"
#include "Layout.h"
#include "LinearLayout.h"
#include "ScrollMenu.h"
#include "SplitFields.h"
#include "StringUtil.h"
#include "VisualHelpers.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "sprite/Scale9Sprite.h"
#include "text/Label.h"
#include "touch/TouchDispatcher.h"

namespace {

constexpr int kSubTitleCount = 5;
constexpr float kListPanelWidth = 410;
constexpr float kEntryHeight = 60;
constexpr int kCloseMenuPriority = -130;
// The entry menu's number stays one below that of the scroll view holding it; keep this order when
// changing either.
constexpr int kListMenuPriority = -1001;
constexpr int kListScrollPriority = -1000;
constexpr int kDetailScrollPriority = -132;
constexpr int kTitleList1Text = 7061;
constexpr int kTitleList2Text = 7062;
constexpr int kTitleDetailText = 7063;
constexpr int kHintText = 7199;
const engine::Color3B kHeaderFill(247, 176, 123);
const engine::Color3B kOutline(67, 46, 27);
const engine::Color3B kLightFill(255, 224, 193);
const engine::Color3B kParagraphFill(42, 26, 12);

// A missing image gives an empty sprite of the same size, so callers use the result without a null
// check and the positions computed from it still hold.
engine::Scale9Sprite* frame(const char* file, const engine::Size& size, int opacity = 255) {
  engine::Scale9Sprite* sprite = engine::Scale9Sprite::create(file);
  if (!sprite) sprite = engine::Scale9Sprite::create();
  sprite->setPreferredSize(size);
  if (opacity != 255) sprite->setOpacity(opacity);
  return sprite;
}

// The font definition is a heap object owned here and is freed as soon as the label has been made.
// Callers check the label for null.
engine::LabelTTF* headerText(int id) {
  engine::FontDefinition* def = createOutlinedFontDefinition(30, kHeaderFill, kOutline);
  engine::LabelTTF* label = engine::LabelTTF::createWithFontDefinition(dictionaryText(id).c_str(), *def);
  delete def;
  return label;
}

// A text flowed into lines of `width` at the block alignment `alignment`.
LinearLayout* flowedText(const std::string& text, const engine::FontDefinition& def, float width, int alignment) {
  LinearLayout* layout = LinearLayout::create();
  layout->m_limitType = LinearLayout::LIMIT_LINE_WIDTH;
  layout->m_lineWidth = width;
  layout->m_alignment = alignment;
  layout->addString(text, def);
  // The lines are computed and placed here because callers read the content size at once to stack
  // the next element above.
  layout->calculateAllLines();
  layout->updateLayout();
  return layout;
}

// Whether `part` is a whole decimal number; its value in `value`.
bool readScreenId(const std::string& part, long& value) {
  // `strtol` stops at the end of an empty text without an error, so without this test "" would
  // count as screen 0.
  if (part.empty()) return false;
  char* end = nullptr;
  // `strtol` reports overflow through `errno` but does not reset it on success, so a stale value
  // would reject a good number. The check of `end` turns down trailing characters, as in "12a".
  errno = 0;
  value = std::strtol(part.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

void removeHelp(engine::Node* node) {
  if (auto* layer = dynamic_cast<engine::Layer*>(node)) layer->setTouchEnabled(false);
  node->removeFromParentAndCleanup(true);
}

}  // namespace

// -- rules

std::vector<const tables::HelpTableRecord*> help::rowsOfType(const tables::HelpTable* table, int type) {
  std::vector<const tables::HelpTableRecord*> rows;
  if (!table) return rows;
  for (const auto& entry : table->records)
    if (entry.second && entry.second->Type == type) rows.push_back(entry.second.get());
  return rows;
}

// Returns the first row whose `LinkSceneID` names the screen. With links "3;7" and "12", screen 12
// gives 1, and screen 99 falls back to 0, the first topic. Only an empty list gives -1. Parts that
// are not numbers are passed over.
int help::linkedRow(const std::vector<const tables::HelpTableRecord*>& rows, int screenId) {
  if (rows.empty()) return -1;
  for (size_t i = 0; i < rows.size(); ++i)
    for (const std::string& part : SplitFields(rows[i]->LinkSceneID, ';')) {
      long id = 0;
      if (readScreenId(part, id) && id == screenId) return static_cast<int>(i);
    }
  return 0;
}

// Ends at the first empty subtitle, so pairs behind a gap are not shown. An empty content is kept
// and yields a title with a blank paragraph.
std::vector<std::pair<std::string, std::string>> help::topicPairs(const tables::HelpTableRecord& row) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (int k = 0; k < kSubTitleCount; ++k) {
    const auto& entry = row.HelpContent[static_cast<size_t>(k)];
    if (entry.SubTitle.empty()) break;
    pairs.emplace_back(entry.SubTitle, entry.SubContent);
  }
  return pairs;
}

// -- the layer

HelpLayer* HelpLayer::create() { return engine::createAutoreleased<HelpLayer>(); }

// At most the layer found under `kTag` is replaced, and it goes before the new one is made, so a
// failed `create` leaves no help open. Adding the new layer to the scene is what makes its lists
// build their entries.
void HelpLayer::ShowHelper() {
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  if (!scene) return;
  if (engine::Node* old = scene->getChildByTag(kTag)) removeHelp(old);
  HelpLayer* layer = create();
  if (!layer) return;
  layer->setTouchEnabled(true);
  scene->addChild(layer, kTag, kTag);
}

bool HelpLayer::init() {
  if (!engine::Layer::init()) return false;
  // Forgets any earlier entry, so that `selectChosen` finds either one built by this layer's lists
  // or none.
  HelpList::LastSelectedItem = nullptr;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  const engine::Point m = kGlobalMargin;
  const int dim = Global::sharedGlobal() ? Global::sharedGlobal()->m_nShadeOpacity : 0;
  addChild(
      engine::LayerColor::create(engine::Color4B(0, 0, 0, static_cast<unsigned char>(dim)), win.width, win.height));

  engine::Scale9Sprite* background = frame("CommonRes/bg02.png", win);
  background->setPosition(engine::Point(win.width / 2, win.height / 2));
  addChild(background);
  const engine::Size bg = background->getContentSize();

  engine::Scale9Sprite* listPanel = frame("CommonRes/bg09.png", engine::Size(kListPanelWidth, bg.height - 2 * m.y));
  Layout(listPanel, kAnchorTopRight, background, kAnchorTopRight, m, true);
  background->addChild(listPanel);
  const engine::Size list = listPanel->getContentSize();
  // Fills the width left by the list panel; the three margins are the left edge, the gap between
  // the panels and the right edge.
  engine::Scale9Sprite* detailPanel =
      frame("CommonRes/bg06.png", engine::Size(bg.width - list.width - 3 * m.x, list.height));
  Layout(detailPanel, kAnchorTopLeft, background, kAnchorTopLeft, m, true);
  background->addChild(detailPanel);

  if (auto* close = engine::MenuItemImage::create("login_layer/closeBtn2.png", "login_layer/closeBtn_sel2.png")) {
    close->setCallback([this](engine::Object* sender) { onMenuClose(sender); });
    Layout(close, kAnchorTopRight, listPanel, kAnchorTopRight, engine::Point(-5, -3), false);
    engine::Menu* menu = engine::Menu::create(close, nullptr);
    menu->setPosition(engine::Point(0, 0));
    menu->setTouchPriority(kCloseMenuPriority);
    background->addChild(menu, 1);
  }

  // The two headers and list boxes: list 1 on the right, list 2 on the left.
  const struct {
    int type;
    int anchor;
    float inset;
    int title;
  } sides[] = {{1, kAnchorTopRight, 25, kTitleList1Text}, {2, kAnchorTopLeft, 25, kTitleList2Text}};
  for (const auto& side : sides) {
    engine::Scale9Sprite* header = frame("CommonRes/bg11.png", engine::Size(165, 54));
    Layout(header, side.anchor, listPanel, side.anchor, engine::Point(side.inset, 63), true);
    listPanel->addChild(header);
    if (engine::LabelTTF* text = headerText(side.title)) {
      text->setPosition(engine::Point(header->getContentSize().width / 2, header->getContentSize().height / 2));
      header->addChild(text);
    }
    // The header hangs from its top corner, so its bottom is its y less its height. The box starts
    // 10 below that and is 20 shorter than the remaining height, which leaves 10 free under it.
    const float headerBottom = header->getPositionY() - header->getContentSize().height;
    engine::Scale9Sprite* box = frame("CommonRes/bg08.png", engine::Size(180, headerBottom - 20), 102);
    box->setAnchorPoint(engine::Point(0.5f, 1));
    // The header's x is its outer edge: the right one for list 1, the left one for list 2. Half a
    // width inwards gives the middle, where the box is centred.
    box->setPosition(engine::Point(header->getPositionX() + (side.type == 1 ? -header->getContentSize().width / 2
                                                                            : header->getContentSize().width / 2),
                                   headerBottom - 10));
    listPanel->addChild(box);
    const engine::Size boxSize = box->getContentSize();
    // The list is 40 narrower than its box and starts 20 in, so both sides keep 20.
    HelpList* helpList = HelpList::create(side.type, this, engine::Size(boxSize.width - 40, boxSize.height - 15));
    if (!helpList) return false;
    Layout(helpList, kAnchorTopLeft, box, kAnchorTopLeft, engine::Point(20, 10), true);
    box->addChild(helpList);
    if (side.type == 1) {
      m_list1 = helpList;
      // Only this box is remembered, because `selectChosen` scrolls only list 1.
      m_listBox1 = box;
    } else {
      m_list2 = helpList;
    }
  }

  // The detail panel: its title plate, the hint box and the detail frame.
  const engine::Size detail = detailPanel->getContentSize();
  engine::Scale9Sprite* plate = frame("worldboss/bg05.png", engine::Size(detail.width / 2, 60), 89);
  plate->setCapInsets(engine::Rect(40, 20, 25, 61));
  plate->setPreferredSize(engine::Size(detail.width / 2, 60));
  Layout(plate, kAnchorTop, detailPanel, kAnchorTop, engine::Point(0, 30), true);
  detailPanel->addChild(plate);
  if (engine::LabelTTF* text = headerText(kTitleDetailText)) {
    text->setPosition(engine::Point(plate->getContentSize().width / 2, plate->getContentSize().height / 2));
    plate->addChild(text);
  }
  engine::Scale9Sprite* hintBox = frame("CommonRes/bg08.png", engine::Size(detail.width - 40, 120), 76);
  Layout(hintBox, kAnchorBottom, detailPanel, kAnchorBottom, engine::Point(0, 25), true);
  detailPanel->addChild(hintBox);
  {
    engine::FontDefinition* def = createOutlinedFontDefinition(22, kLightFill, kOutline);
    def->m_alignment = engine::kTextAlignmentLeft;
    if (engine::LabelTTF* text = engine::LabelTTF::createWithFontDefinition(dictionaryText(kHintText).c_str(), *def)) {
      Layout(text, kAnchorLeft, hintBox, kAnchorLeft, engine::Point(10, 0), true);
      hintBox->addChild(text);
    }
    delete def;
  }
  const float plateBottom = plate->getPositionY() - plate->getContentSize().height;
  const float hintTop = hintBox->getPositionY() + hintBox->getContentSize().height;
  // The top is 10 below the plate and the height is 15 less than the gap, so 5 remain above the
  // hint box.
  m_detailFrame =
      frame("CommonRes/bg08.png", engine::Size(hintBox->getContentSize().width, plateBottom - hintTop - 15), 76);
  m_detailFrame->setAnchorPoint(engine::Point(0.5f, 1));
  m_detailFrame->setPosition(engine::Point(detail.width / 2, plateBottom - 10));
  detailPanel->addChild(m_detailFrame);

  // The entries do not exist yet: the lists build them in `onEnter`, after the layer has joined a
  // scene. Selecting directly here would find no entry.
  scheduleOnce(schedule_selector(HelpLayer::selectChosen), 0);
  return true;
}

// Highlights the entry chosen while the lists were built, brings it into view and opens its topic.
// Without such an entry the detail frame stays empty until a click.
void HelpLayer::selectChosen(float) {
  engine::MenuItem* item = HelpList::LastSelectedItem;
  if (!item) return;
  item->selected();
  engine::ScrollView* scroll = m_list1 ? m_list1->scrollView() : nullptr;
  // The scroll view's container is the menu that holds the entries, so an entry of list 2 fails
  // this test and moves nothing.
  if (scroll && m_listBox1 && item->getParent() && item->getParent() == scroll->getContainer()) {
    const float itemBottom =
        item->getParent()
            ->convertToWorldSpace(
                engine::Point(0, item->getPositionY() - item->getContentSize().height * item->getAnchorPoint().y))
            .y;
    const float boxBottom = m_listBox1->convertToWorldSpace(engine::Point(0, 0)).y;
    const float difference = boxBottom - itemBottom;
    // Scrolls when the entry's bottom is less than 10 above the box's bottom, or below it. With
    // the box at 100 and the entry at 40, the difference is 60, the offset rises by 70 and the
    // entry ends at 110, 10 inside the box. An entry already at 110 gives -10 and stays put.
    if (difference >= -9) {
      engine::Point offset = scroll->getContentOffset();
      offset.y += difference + 10;
      scroll->setContentOffset(offset);
    }
  }
  if (item->getTag() > 0) {
    ScrollLabel::HelpTextID = item->getTag();
    ShowDetail();
  }
}

// Replaces the shown text with one for the current `HelpTextID`. `m_detail` takes the result of
// `create` even when that is null, so it does not keep pointing at the view just removed.
void HelpLayer::ShowDetail() {
  if (!m_detailFrame) return;
  if (m_detail) m_detail->removeFromParentAndCleanup(true);
  const engine::Size size = m_detailFrame->getContentSize();
  m_detail = ScrollLabel::create(size);
  if (!m_detail) return;
  m_detail->setAnchorPoint(engine::Point(0, 1));
  m_detail->setPosition(engine::Point(0, size.height));
  m_detailFrame->addChild(m_detail);
}

void HelpLayer::onMenuClose(engine::Object*) {
  setTouchEnabled(false);
  removeFromParentAndCleanup(true);
}

void HelpLayer::onExit() {
  // The remembered entry lives in this layer's lists and goes with them.
  for (engine::Node* node = HelpList::LastSelectedItem; node; node = node->getParent())
    if (node == this) {
      HelpList::LastSelectedItem = nullptr;
      break;
    }
  engine::Director::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
  engine::Layer::onExit();
}

void HelpLayer::registerWithTouchDispatcher() {
  // The last argument swallows touches. Together with `ccTouchBegan` returning true, it keeps a
  // touch that reaches this layer from going on to what lies behind, and it also makes
  // `ccTouchEnded` arrive.
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool HelpLayer::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }

void HelpLayer::ccTouchEnded(engine::Touch*, engine::Event*) {
  // The current topic stays highlighted whatever the finger did.
  if (HelpList::LastSelectedItem && !HelpList::LastSelectedItem->isSelected()) HelpList::LastSelectedItem->selected();
}

// -- a list

engine::MenuItem* HelpList::LastSelectedItem = nullptr;

HelpList* HelpList::create(int type, HelpLayer* owner, const engine::Size& size) {
  return engine::createAutoreleasedWith<HelpList>([&](HelpList* list) {
    if (!list->init()) return false;
    list->m_type = type;
    list->m_owner = owner;
    list->setContentSize(size);
    return true;
  });
}

// A node can enter a scene more than once; the flag keeps a second entry from adding another menu
// and scroll view.
void HelpList::onEnter() {
  engine::Node::onEnter();
  if (!m_built) build();
}

void HelpList::build() {
  m_built = true;
  const Global* global = Global::sharedGlobal();
  m_rows = help::rowsOfType(global ? global->m_pHelpTable.get() : nullptr, m_type);
  // Only list 1 looks for the topic linked to the current screen, and an index that is already set
  // wins over the link. Without a `Global`, -1 is looked up as the screen.
  if (m_type == 1 && m_selectIndex < 0) m_selectIndex = help::linkedRow(m_rows, global ? global->m_nScreenId : -1);
  // An index past the end falls back to the first row, or to -1 when there are no rows. The cast
  // matters: compared with an unsigned size, -1 would count as past the end.
  if (m_selectIndex >= static_cast<int>(m_rows.size())) m_selectIndex = m_rows.empty() ? -1 : 0;

  const engine::Size size = getContentSize();
  const engine::Point m = kGlobalMargin;
  ScrollMenu* menu = ScrollMenu::create();
  menu->setTouchPriority(kListMenuPriority);
  menu->setPosition(engine::Point(0, 0));
  float top = 0;
  // Bottom-up: the last row sits at the bottom, the first on top.
  for (int i = static_cast<int>(m_rows.size()) - 1; i >= 0; --i) {
    const tables::HelpTableRecord& row = *m_rows[static_cast<size_t>(i)];
    engine::MenuItemSprite* item =
        engine::MenuItemSprite::create(frame("CommonRes/helpItem.png", engine::Size(size.width, kEntryHeight)),
                                       frame("CommonRes/helpItemSelect.png", engine::Size(size.width, kEntryHeight)));
    item->setContentSize(engine::Size(size.width, kEntryHeight));
    // The tag carries the row's id to `onListClicked` and `selectChosen`; both ignore ids that are
    // not positive.
    item->setTag(row.Id);
    item->setAnchorPoint(engine::Point(0, 0));
    item->setPosition(engine::Point(0, top));
    item->setCallback([this](engine::Object* sender) { onListClicked(sender); });
    if (engine::LabelTTF* title = engine::LabelTTF::create(row.Title.c_str(), getDefaultFont(), 26)) {
      title->setPosition(engine::Point(size.width / 2, kEntryHeight / 2));
      item->addChild(title);
    }
    menu->addChild(item);
    top += kEntryHeight;
    if (i == m_selectIndex) LastSelectedItem = item;
  }
  menu->setContentSize(engine::Size(size.width, top + m.y));
  m_scroll = engine::ScrollView::create(size, menu);
  m_scroll->setDirection(engine::kScrollViewDirectionVertical);
  m_scroll->setTouchPriority(kListScrollPriority);
  m_scroll->setContentSize(menu->getContentSize());
  m_scroll->setPosition(engine::Point(0, m.y * 0.5f));
  // Aligns the top of the content with the top of the view. A view of 300 with content of 500
  // starts at -200; the default of 0 would show the last rows first.
  m_scroll->setContentOffset(engine::Point(0, size.height - menu->getContentSize().height));
  addChild(m_scroll);
}

void HelpList::onListClicked(engine::Object* sender) {
  auto* item = dynamic_cast<engine::MenuItem*>(sender);
  if (!item || item->getTag() <= 0) return;
  // The previous entry may be in the other list, since both share the static, so a click here also
  // clears the highlight there. Clicking the current entry again takes its highlight off and the
  // last line puts it back.
  if (LastSelectedItem) LastSelectedItem->unselected();
  ScrollLabel::HelpTextID = item->getTag();
  if (m_owner) m_owner->ShowDetail();
  LastSelectedItem = item;
  item->selected();
}

// -- the detail view

int ScrollLabel::HelpTextID = -1;

ScrollLabel* ScrollLabel::create(const engine::Size& size) {
  return engine::createAutoreleasedWith<ScrollLabel>([&](ScrollLabel* label) { return label->initWithSize(size); });
}

// Reads its topic from `HelpTextID` once, at creation, so another topic needs a new view. An
// unknown id or a missing table leaves `m_pairs` empty and the view blank, but creation still
// succeeds.
bool ScrollLabel::initWithSize(const engine::Size& size) {
  if (!engine::Node::init()) return false;
  setContentSize(size);
  const Global* global = Global::sharedGlobal();
  const tables::HelpTableRecord* row =
      global && global->m_pHelpTable ? tables::FindRecord(*global->m_pHelpTable, HelpTextID) : nullptr;
  if (row) m_pairs = help::topicPairs(*row);

  engine::FontDefinition paragraphFont;
  paragraphFont.m_fontName = getDefaultFont();
  paragraphFont.m_fontSize = 20;
  paragraphFont.m_fontFillColor = kParagraphFill;
  paragraphFont.m_alignment = engine::kTextAlignmentLeft;
  engine::FontDefinition* titleFont = createOutlinedFontDefinition(24, kLightFill, kOutline);
  titleFont->m_alignment = engine::kTextAlignmentLeft;

  const float lineWidth = size.width - 65;
  engine::Node* container = engine::Node::create();
  float top = 0;
  // Pairs are stacked from the last one up, each paragraph below its title bar. For a last
  // paragraph 80 high, it sits at 0, its bar at 90 and `top` becomes 125; the next paragraph then
  // starts at 135.
  for (auto it = m_pairs.rbegin(); it != m_pairs.rend(); ++it) {
    LinearLayout* paragraph = flowedText(it->second, paragraphFont, lineWidth, LinearLayout::ALIGN_LEFT);
    paragraph->setAnchorPoint(engine::Point(0, 0));
    paragraph->setPosition(engine::Point(30, top == 0 ? 0 : top + 10));
    container->addChild(paragraph);
    const float paragraphTop = paragraph->getPositionY() + paragraph->getContentSize().height;
    engine::Scale9Sprite* bar = frame("CommonRes/editBoxBg.png", engine::Size(size.width - 30, 35), 76);
    bar->setAnchorPoint(engine::Point(0, 0));
    bar->setPosition(engine::Point(15, paragraphTop + 10));
    container->addChild(bar);
    LinearLayout* title = flowedText(it->first, *titleFont, lineWidth, LinearLayout::ALIGN_BOTTOM_LEFT);
    Layout(title, kAnchorLeft, bar, kAnchorLeft, engine::Point(30, 0), true);
    bar->addChild(title);
    top = bar->getPositionY() + bar->getContentSize().height;
  }
  // Freed only after the loop, since each title is made from it.
  delete titleFont;
  container->setContentSize(engine::Size(size.width, top + kGlobalMargin.y));

  // The view is 30 shorter than the frame and raised by 15, leaving 15 free above and below. The
  // offset further down starts the text at its top, as in the lists.
  const engine::Size view(size.width, size.height - 30);
  engine::ScrollView* scroll = engine::ScrollView::create(view, container);
  scroll->setDirection(engine::kScrollViewDirectionVertical);
  scroll->setTouchPriority(kDetailScrollPriority);
  scroll->setDelegate(this);
  scroll->setContentSize(container->getContentSize());
  scroll->setPosition(engine::Point(0, 15));
  scroll->setContentOffset(engine::Point(0, view.height - container->getContentSize().height));
  addChild(scroll);
  return true;
}
