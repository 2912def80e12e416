/*
 * Implements the tappable items a menu holds: the base item runs the sound, handler and script
 * sink on activation, and the subclasses change what is shown. Label and font items wrap one node,
 * sprite and image items switch among up to three, and a toggle shows one of several sub-items.
 * Touch tracking calls selected and unselected for the look, then activate for the effect. The
 * sound function, tap sink, factories and font defaults are shared by the whole process until
 * resetProcessState puts them back.
 */
#include "menu/MenuItem.h"

#include <cstdarg>

#include "sprite/Sprite.h"
#include "text/Label.h"

namespace engine {

namespace {
// Function-local statics are built on first use, so these hooks can be set during the start-up of
// other modules whatever the initialisation order.
std::function<void(int)>& soundFunction() {
  static std::function<void(int)> f;
  return f;
}
std::function<void(MenuItem*)>& tapSink() {
  static std::function<void(MenuItem*)> f;
  return f;
}
std::function<Node*(const std::string&)>& imageFactory() {
  static std::function<Node*(const std::string&)> f;
  return f;
}
constexpr int kNormalTag = 0x1;
constexpr int kSelectedTag = 0x2;
constexpr int kDisabledTag = 0x3;
}  // namespace

MenuItem* MenuItem::create() { return create(nullptr, nullptr); }

MenuItem* MenuItem::create(Object* target, SEL_MenuHandler selector) {
  auto* m = new MenuItem;
  m->initWithTarget(target, selector);
  m->autorelease();
  return m;
}

MenuItem::~MenuItem() { safeRelease(m_target); }

bool MenuItem::initWithTarget(Object* target, SEL_MenuHandler selector) {
  setAnchorPoint(Point(0.5f, 0.5f));
  setTarget(target, selector);
  m_enabled = true;
  m_selected = false;
  return true;
}

void MenuItem::setTarget(Object* target, SEL_MenuHandler selector) {
  // Retaining first matters when the same target is set again: releasing first could free it while
  // it is about to be stored.
  if (target) target->retain();
  safeRelease(m_target);
  m_target = target;
  m_selector = selector;
}

void MenuItem::setSoundFunction(std::function<void(int)> fn) { soundFunction() = std::move(fn); }
const std::function<void(int)>& MenuItem::getSoundFunction() { return soundFunction(); }
void MenuItem::setScriptTapSink(std::function<void(MenuItem*)> sink) { tapSink() = std::move(sink); }

// The order is sound, then handler, then script sink. A disabled item does none of these.
void MenuItem::activate() {
  if (!m_enabled) return;
  // The handler may release the menu and so this item: keep it for the call.
  retain();
  if (soundFunction()) {
    // A copy is called, so the function may replace or clear the shared one without destroying
    // itself while it runs.
    auto fn = soundFunction();
    fn(m_soundNumber);
  }
  // A target with a selector wins; the stored callback is used only when either of them is
  // missing.
  if (m_target && m_selector)
    (m_target->*m_selector)(this);
  else if (m_callback) {
    auto cb = m_callback;
    cb(this);
  }
  if (m_scriptTapHandler && tapSink()) tapSink()(this);
  release();
}

// The box in the parent's space, without scale or rotation: position (100, 50), size 40 x 20 and
// anchor 0.5 give an origin of (80, 40).
Rect MenuItem::rect() const {
  return Rect(m_position.x - m_contentSize.width * m_anchorPoint.x,
              m_position.y - m_contentSize.height * m_anchorPoint.y, m_contentSize.width, m_contentSize.height);
}

bool MenuItem::containsWorldPoint(const Point& world) const {
  // Testing in the item's own space makes moved or scaled ancestors count, which rect() would not
  // do.
  Point local = convertToNodeSpace(world);
  return Rect(0, 0, m_contentSize.width, m_contentSize.height).containsPoint(local);
}

void MenuItem::setTipCallbacks(TipCallback onEnabled, TipCallback onDisabled, TipCallback onRelease) {
  m_enabledTip = std::move(onEnabled);
  m_disabledTip = std::move(onDisabled);
  m_releaseTip = std::move(onRelease);
}

void MenuItem::showHoldingTip() {
  // The tip is copied because it may call setTipCallbacks on this item while running.
  TipCallback tip = m_enabled ? m_enabledTip : m_disabledTip;
  if (tip) tip(this);
}

void MenuItem::runReleaseTip() {
  TipCallback tip = m_releaseTip;
  if (tip) tip(this);
}

// Unlike the target of setTarget, this one is not retained, so it must outlive the item or be
// cleared by passing null.
void MenuItem::setHoldCallbacks(Object* target, SEL_MenuHandler start, SEL_MenuHandler end) {
  m_holdTarget = target;
  m_holdStart = start;
  m_holdEnd = end;
}

void MenuItem::holdStart() {
  if (m_holdTarget && m_holdStart) (m_holdTarget->*m_holdStart)(this);
}

void MenuItem::holdEnd() {
  if (m_holdTarget && m_holdEnd) (m_holdTarget->*m_holdEnd)(this);
}

// ---- MenuItemLabel

MenuItemLabel* MenuItemLabel::create(Node* label, Object* target, SEL_MenuHandler selector) {
  if (!label) return nullptr;
  auto* m = new MenuItemLabel;
  m->initWithTarget(target, selector);
  m->setLabel(label);
  m->autorelease();
  return m;
}

MenuItemLabel* MenuItemLabel::create(Node* label) { return create(label, nullptr, nullptr); }

// The label is placed with its lower left corner on the item's origin and lends the item its size,
// which is the touch area. A null label leaves the old size in place. Text changed later on the
// label itself does not resize the item here.
void MenuItemLabel::setLabel(Node* label) {
  if (label == m_label) return;
  if (m_label) removeChild(m_label, true);
  m_label = label;
  if (label) {
    label->setAnchorPoint(Point(0, 0));
    label->setPosition(Point(0, 0));
    addChild(label);
    setContentSize(label->getContentSize());
  }
}

void MenuItemLabel::setEnabled(bool enabled) {
  // The colour is saved only on a real change. Disabling twice would otherwise save the disabled
  // colour as the backup, and enabling could not bring the first one back.
  if (m_enabled != enabled) {
    // A label without the colour interface, or no label, gives null here and only the enabled flag
    // changes.
    if (auto c = dynamic_cast<RGBAProtocol*>(m_label)) {
      if (!enabled) {
        m_colorBackup = c->getColor();
        c->setColor(m_disabledColor);
      } else {
        c->setColor(m_colorBackup);
      }
    }
  }
  MenuItem::setEnabled(enabled);
}

// ---- MenuItemFont

namespace {
std::string& defaultFontName() {
  static std::string n = "Arial";
  return n;
}
float g_fontSize = 32;
std::function<Node*(const std::string&, const std::string&, float)>& labelFactory() {
  static std::function<Node*(const std::string&, const std::string&, float)> f;
  return f;
}
}  // namespace

void MenuItemFont::setFontName(const std::string& name) { defaultFontName() = name; }
const std::string& MenuItemFont::fontName() { return defaultFontName(); }
void MenuItemFont::setFontSize(float size) { g_fontSize = size; }
float MenuItemFont::fontSize() { return g_fontSize; }
void MenuItemFont::setLabelFactory(std::function<Node*(const std::string&, const std::string&, float)> f) {
  labelFactory() = std::move(f);
}

MenuItemFont* MenuItemFont::create(const char* text) { return create(text, nullptr, nullptr); }

MenuItemFont* MenuItemFont::create(const char* text, Object* target, SEL_MenuHandler selector) {
  if (!text) return nullptr;
  // An installed factory replaces LabelTTF altogether. Font name and size are read now, so later
  // changes to the defaults do not reach items already made.
  Node* label = labelFactory() ? labelFactory()(text, defaultFontName(), g_fontSize)
                               : LabelTTF::create(text, defaultFontName().c_str(), g_fontSize);
  if (!label) return nullptr;
  auto* m = new MenuItemFont;
  m->initWithTarget(target, selector);
  m->setLabel(label);
  m->m_text = text;
  m->autorelease();
  return m;
}

// ---- MenuItemSprite

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
  return create(normal, selected, disabled, nullptr, nullptr);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Object* target, SEL_MenuHandler selector) {
  return create(normal, selected, nullptr, target, selector);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Object* target,
                                       SEL_MenuHandler selector) {
  return createAutoreleasedWith<MenuItemSprite>(
      [&](MenuItemSprite* m) { return m->initWithNormalSprite(normal, selected, disabled, target, selector); });
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Object* target,
                                          SEL_MenuHandler selector) {
  // The normal image is the one required, as it sets the item's size and stands in for the other
  // two.
  if (!normal) return false;
  initWithTarget(target, selector);
  setNormalImage(normal);
  setSelectedImage(selected);
  setDisabledImage(disabled);
  setContentSize(normal->getContentSize());
  return true;
}

// Swaps one of the three image children. The slot is updated before updateImagesVisibility runs,
// so that the removed node is not touched and the new one is shown or hidden at once.
void MenuItemSprite::replace(Node*& slot, Node* image, int tag) {
  if (image == slot) return;
  if (slot) removeChild(slot, true);
  slot = image;
  if (image) {
    addChild(image, 0, tag);
    image->setAnchorPoint(Point(0, 0));
  }
  updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
  replace(m_normal, image, kNormalTag);
  // Only the normal image sets the size; a larger selected or disabled image does not widen the
  // touch area.
  if (image) setContentSize(image->getContentSize());
}
void MenuItemSprite::setSelectedImage(Node* image) { replace(m_selectedImage, image, kSelectedTag); }
void MenuItemSprite::setDisabledImage(Node* image) { replace(m_disabled, image, kDisabledTag); }

// Shows exactly one image. A disabled item without a disabled image falls back to the normal one,
// even if it is also selected, and so does a selected item without a selected image.
void MenuItemSprite::updateImagesVisibility() {
  Node* shown = m_normal;
  if (!m_enabled && m_disabled)
    shown = m_disabled;
  else if (m_enabled && m_selected && m_selectedImage)
    shown = m_selectedImage;
  for (Node* n : {m_normal, m_selectedImage, m_disabled})
    if (n) n->setVisible(n == shown);
}

void MenuItemSprite::selected() {
  MenuItem::selected();
  updateImagesVisibility();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateImagesVisibility();
}

// ---- MenuItemImage

void MenuItemImage::setImageFactory(std::function<Node*(const std::string&)> f) { imageFactory() = std::move(f); }

MenuItemImage* MenuItemImage::create(const char* normal, const char* selected) {
  return create(normal, selected, nullptr, nullptr, nullptr);
}

MenuItemImage* MenuItemImage::create(const char* normal, const char* selected, const char* disabled) {
  return create(normal, selected, disabled, nullptr, nullptr);
}

MenuItemImage* MenuItemImage::create(const char* normal, const char* selected, Object* target,
                                     SEL_MenuHandler selector) {
  return create(normal, selected, nullptr, target, selector);
}

MenuItemImage* MenuItemImage::create(const char* normal, const char* selected, const char* disabled, Object* target,
                                     SEL_MenuHandler selector) {
  // A null or empty name means no image. That is fine for the selected and disabled ones, but
  // without a normal image there is no item.
  auto make = [](const char* file) -> Node* {
    if (!file || !*file) return nullptr;
    return imageFactory() ? imageFactory()(file) : Sprite::create(file);
  };
  Node* n = make(normal);
  if (!n) return nullptr;
  auto* m = new MenuItemImage;
  if (!m->initWithNormalSprite(n, make(selected), make(disabled), target, selector)) {
    delete m;
    return nullptr;
  }
  m->m_files[0] = normal ? normal : "";
  m->m_files[1] = selected ? selected : "";
  m->m_files[2] = disabled ? disabled : "";
  m->autorelease();
  return m;
}

// ---- MenuItemToggle

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
  auto* m = new MenuItemToggle;
  m->initWithTarget(nullptr, nullptr);
  m->addSubItem(item);
  m->autorelease();
  return m;
}

MenuItemToggle* MenuItemToggle::createWithTarget(Object* target, SEL_MenuHandler selector, MenuItem* item, ...) {
  auto* m = new MenuItemToggle;
  m->initWithTarget(target, selector);
  va_list args;
  va_start(args, item);
  for (MenuItem* i = item; i; i = va_arg(args, MenuItem*)) m->addSubItem(i);
  va_end(args);
  m->autorelease();
  return m;
}

MenuItemToggle::~MenuItemToggle() {
  for (MenuItem* i : m_items) i->release();
}

void MenuItemToggle::addSubItem(MenuItem* item) {
  if (!item) return;
  // The toggle holds its own reference on each sub-item, because only the shown one is a child at
  // any time; the destructor gives these back.
  item->retain();
  m_items.push_back(item);
  // The first sub-item is shown at once, which also gives the toggle its size.
  if (m_items.size() == 1) setSelectedIndex(0);
}

MenuItem* MenuItemToggle::selectedItem() const { return m_index < m_items.size() ? m_items[m_index] : nullptr; }

// An index out of range is ignored and the shown item stays.
void MenuItemToggle::setSelectedIndex(unsigned int index) {
  if (index >= m_items.size()) return;
  if (MenuItem* old = selectedItem())
    if (old->getParent() == this) removeChild(old, false);
  m_index = index;
  MenuItem* item = m_items[index];
  addChild(item, 0);
  item->setAnchorPoint(Point(0, 0));
  item->setPosition(Point(0, 0));
  setContentSize(item->getContentSize());
}

void MenuItemToggle::activate() {
  // Steps on before the base class calls the handler, so the handler reads the new index. With two
  // items, index 1 goes to (1 + 1) % 2 = 0.
  if (m_enabled && !m_items.empty()) setSelectedIndex((m_index + 1) % static_cast<unsigned int>(m_items.size()));
  MenuItem::activate();
}

void MenuItemToggle::selected() {
  MenuItem::selected();
  // Only the shown sub-item follows. Menu unselects before it activates, so the item left behind
  // by a step does not keep its selected look.
  if (MenuItem* i = selectedItem()) i->selected();
}

void MenuItemToggle::unselected() {
  MenuItem::unselected();
  if (MenuItem* i = selectedItem()) i->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  // Hidden sub-items are set as well, so that a later switch does not bring up one in the wrong
  // state.
  for (MenuItem* i : m_items) i->setEnabled(enabled);
}

// Puts the shared hooks and font defaults back to their starting values, so nothing set earlier
// carries over. The name and size must match the initial values above, and a new shared hook has
// to be added here too.
void MenuItem::resetProcessState() {
  soundFunction() = nullptr;
  tapSink() = nullptr;
  imageFactory() = nullptr;
  labelFactory() = nullptr;
  defaultFontName() = "Arial";
  g_fontSize = 32;
}

}  // namespace engine
