// Menu items: nodes a menu activates. An item calls its target's selector
// (or a function object) with itself as sender. Engine additions for the
// game: a sound number per item and one process-wide sound function called
// on every activation; three tip callbacks (a touch lands on the item while
// it is enabled, while it is disabled, and the item is released); press and
// hold callbacks on a target; a script tap handler id. Game thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "node/Node.h"

namespace engine {

class MenuItem : public NodeRGBA {
public:
  static MenuItem* create();
  static MenuItem* create(Object* target, SEL_MenuHandler selector);
  ~MenuItem() override;
  bool initWithTarget(Object* target, SEL_MenuHandler selector);

  // Plays the sound, then calls the handler, then the script tap handler;
  // nothing when disabled.
  virtual void activate();
  virtual void selected() { m_selected = true; }
  virtual void unselected() { m_selected = false; }
  bool isSelected() const { return m_selected; }
  virtual void setEnabled(bool enabled) { m_enabled = enabled; }
  virtual bool isEnabled() const { return m_enabled; }
  // The item's rectangle in its parent's space (content size about the anchor).
  Rect rect() const;
  // True when a world point lies on the item (its own space, edges included).
  bool containsWorldPoint(const Point& world) const;

  // The target is retained.
  void setTarget(Object* target, SEL_MenuHandler selector);
  void setCallback(std::function<void(Object*)> callback) { m_callback = std::move(callback); }

  void setSoundNumber(int n) { m_soundNumber = n; }
  int getSoundNumber() const { return m_soundNumber; }
  // Called with the item's sound number on every activation; empty clears it.
  static void setSoundFunction(std::function<void(int)> fn);
  static const std::function<void(int)>& getSoundFunction();

  typedef std::function<void(MenuItem*)> TipCallback;
  void setTipCallbacks(TipCallback onEnabledTouch, TipCallback onDisabledTouch, TipCallback onRelease);
  // Runs the tip a landing touch would run (by the enabled state).
  void showHoldingTip();
  void runReleaseTip();
  bool hasTouchTips() const { return m_enabledTip || m_disabledTip || m_releaseTip; }
  bool hasReleaseTip() const { return static_cast<bool>(m_releaseTip); }

  // Press and hold: start when a touch lands on the item, end on release.
  // The target is not retained (it is the screen owning the item).
  void setHoldCallbacks(Object* target, SEL_MenuHandler holdStart, SEL_MenuHandler holdEnd);
  void holdStart();
  void holdEnd();
  bool hasHoldCallbacks() const { return m_holdTarget != nullptr; }

  void registerScriptTapHandler(int handler) { m_scriptTapHandler = handler; }
  void unregisterScriptTapHandler() { m_scriptTapHandler = 0; }
  int getScriptTapHandler() const { return m_scriptTapHandler; }
  // Receives items with a script tap handler when they activate.
  static void setScriptTapSink(std::function<void(MenuItem*)> sink);
  // Back to the start-up state: no sound function, no script tap sink, the
  // default image and label makers, font "Arial" at 32 points.
  static void resetProcessState();

protected:
  bool m_selected = false;
  bool m_enabled = true;
  Object* m_target = nullptr;
  SEL_MenuHandler m_selector = nullptr;
  std::function<void(Object*)> m_callback;
  int m_soundNumber = 0;
  TipCallback m_enabledTip, m_disabledTip, m_releaseTip;
  Object* m_holdTarget = nullptr;
  SEL_MenuHandler m_holdStart = nullptr, m_holdEnd = nullptr;
  int m_scriptTapHandler = 0;
};

// An item showing a label node (any node; text labels come from the label module).
class MenuItemLabel : public MenuItem {
public:
  static MenuItemLabel* create(Node* label, Object* target, SEL_MenuHandler selector);
  static MenuItemLabel* create(Node* label);
  void setLabel(Node* label);
  Node* getLabel() const { return m_label; }
  void setEnabled(bool enabled) override;
  void setDisabledColor(const Color3B& c) { m_disabledColor = c; }

private:
  Node* m_label = nullptr;  // a child
  Color3B m_disabledColor{126, 126, 126};
  Color3B m_colorBackup{255, 255, 255};
};

// A text item: a label made from the text and the process-wide font name and
// size, by the installed label factory or, with none, as a TTF label.
class MenuItemFont : public MenuItemLabel {
public:
  static MenuItemFont* create(const char* text);
  static MenuItemFont* create(const char* text, Object* target, SEL_MenuHandler selector);
  static void setFontName(const std::string& name);
  static const std::string& fontName();
  static void setFontSize(float size);
  static float fontSize();
  // Makes a label node for (text, font name, font size), or null; empty
  // restores the TTF label.
  static void setLabelFactory(std::function<Node*(const std::string&, const std::string&, float)> factory);
  const std::string& getText() const { return m_text; }

private:
  std::string m_text;
};

// An item showing one of three nodes by state: normal, selected, disabled
// (the normal one stands in for a missing one).
class MenuItemSprite : public MenuItem {
public:
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
  static MenuItemSprite* create(Node* normal, Node* selected, Object* target, SEL_MenuHandler selector);
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Object* target, SEL_MenuHandler selector);
  bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Object* target, SEL_MenuHandler selector);
  void setNormalImage(Node* image);
  void setSelectedImage(Node* image);
  void setDisabledImage(Node* image);
  Node* getNormalImage() const { return m_normal; }
  Node* getSelectedImage() const { return m_selectedImage; }
  Node* getDisabledImage() const { return m_disabled; }
  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

protected:
  void replace(Node*& slot, Node* image, int tag);
  void updateImagesVisibility();
  Node* m_normal = nullptr;
  Node* m_selectedImage = nullptr;
  Node* m_disabled = nullptr;
};

// An item of image files; the images are made by the installed image factory
// or, with none, as sprites of the files. Creation fails when the normal
// image cannot be made.
class MenuItemImage : public MenuItemSprite {
public:
  static MenuItemImage* create(const char* normal, const char* selected);
  static MenuItemImage* create(const char* normal, const char* selected, const char* disabled);
  static MenuItemImage* create(const char* normal, const char* selected, Object* target, SEL_MenuHandler selector);
  static MenuItemImage* create(const char* normal, const char* selected, const char* disabled, Object* target,
                               SEL_MenuHandler selector);
  // Makes a node showing an image file, or null; empty restores sprites.
  static void setImageFactory(std::function<Node*(const std::string&)> factory);
  const std::string& getNormalFile() const { return m_files[0]; }

private:
  std::string m_files[3];
};

// Cycles through sub-items on every activation.
class MenuItemToggle : public MenuItem {
public:
  static MenuItemToggle* create(MenuItem* item);
  // Null-terminated list of items.
  static MenuItemToggle* createWithTarget(Object* target, SEL_MenuHandler selector, MenuItem* item, ...);
  ~MenuItemToggle() override;
  void addSubItem(MenuItem* item);
  const std::vector<MenuItem*>& getSubItems() const { return m_items; }
  void setSelectedIndex(unsigned int index);
  unsigned int getSelectedIndex() const { return m_index; }
  MenuItem* selectedItem() const;
  void activate() override;
  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

private:
  std::vector<MenuItem*> m_items;  // retained
  unsigned int m_index = 0;
};

}  // namespace engine
