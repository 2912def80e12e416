// Coloured nodes, layers, sprites, labels, menu items, clipping nodes and
// menus.
#include "Script.h"
#include "ScriptBinder.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Layer.h"
#include "node/Node.h"
#include "sprite/ClippingNode.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "text/Label.h"

using namespace engine;

// Registers the drawable node classes with the script engine in two groups, each through its own
// ScriptBinder whose count is returned. For a class the pattern is its type name, its member
// functions, its creation functions and then a conversion to each base class that scripts may use
// it as. Member functions are registered under bare names and take the object as first parameter,
// so getOpacity can exist for several classes and is chosen by the object's type. Creation
// functions mostly carry the class name as a prefix, and several of them share one name with
// different parameters.
size_t Script::Init_s1() {
  script::ScriptBinder b(*m_chai);

  b.type<NodeRGBA>("NodeRGBA");
  b.fn("getOpacity", [](const NodeRGBA& n) { return n.getOpacity(); });
  // The byte parameter makes the engine clamp what a script passes, so an opacity stays within 0
  // to 255.
  b.fn("setOpacity", [](NodeRGBA& n, unsigned char o) { n.setOpacity(o); });
  b.fn("getColor", [](const NodeRGBA& n) { return n.getColor(); });
  b.fn("setColor", [](NodeRGBA& n, const Color3B& c) { n.setColor(c); });
  // This kind has no creation function of its own: a plain node.
  b.fn("NodeRGBA.create", [] { return Node::create(); });
  b.base<NodeRGBA, Node>();

  b.type<Layer>("Layer");
  b.fn("isTouchEnabled", &Layer::isTouchEnabled);
  b.fn("setTouchEnabled", &Layer::setTouchEnabled);
  b.fn("getTouchMode", &Layer::getTouchMode);
  b.fn("setTouchMode", &Layer::setTouchMode);
  b.fn("getTouchPriority", &Layer::getTouchPriority);
  b.fn("setTouchPriority", &Layer::setTouchPriority);
  // The handler is an integer id and not a script function; the layer is given only that number.
  b.fn("registerScriptTouchHandler", [](Layer& l, int handler, bool multiTouches, int priority, bool swallows) {
    l.registerScriptTouchHandler(handler, multiTouches, priority, swallows);
  });
  b.fn("unregisterScriptTouchHandler", &Layer::unregisterScriptTouchHandler);
  b.fn("Layer.create", [] { return Layer::create(); });
  b.base<Layer, Node>();

  b.type<Sprite>("Sprite");
  // Registered without the "Sprite." prefix, so scripts call it as a plain function. The two forms
  // differ in the number of arguments.
  b.fn("createWithTexture", [](Texture2D* t) { return Sprite::createWithTexture(t); });
  b.fn("createWithTexture", [](Texture2D* t, const Rect& r) { return Sprite::createWithTexture(t, r); });
  b.fn("Sprite.create", [] { return Sprite::create(); });
  b.fn("Sprite.create", [](const char* file) { return Sprite::create(file); });
  b.fn("Sprite.create", [](const char* file, const Rect& r) { return Sprite::create(file, r); });
  b.base<Sprite, NodeRGBA>();
  // Node is listed as well as NodeRGBA, so that a sprite is accepted directly where a function
  // takes a node, as in addChild.
  b.base<Sprite, Node>();

  b.type<Scale9Sprite>("Scale9Sprite");
  b.fn("getCapInsets", &Scale9Sprite::getCapInsets);
  b.fn("setCapInsets", &Scale9Sprite::setCapInsets);
  b.fn("Scale9Sprite.create", [](const char* file) { return Scale9Sprite::create(file); });
  b.fn("Scale9Sprite.create", [](const char* file, const Rect& r) { return Scale9Sprite::create(file, r); });
  // Has as many arguments as the form above, so only the order of the types tells them apart: a
  // text first means file and rectangle, a rectangle first means insets and file. Calls with no
  // argument or with three are refused with a script error.
  b.fn("Scale9Sprite.create", [](const Rect& insets, const char* file) { return Scale9Sprite::create(insets, file); });
  b.base<Scale9Sprite, NodeRGBA>();
  b.base<Scale9Sprite, Node>();

  b.type<LabelTTF>("LabelTTF");
  b.fn("getDimensions", &LabelTTF::getDimensions);
  b.fn("setDimensions", &LabelTTF::setDimensions);
  b.fn("setString", [](LabelTTF& l, const char* text) { l.setString(text); });
  b.fn("getString", [](const LabelTTF& l) { return l.string(); });
  b.fn("LabelTTF.create",
       [](const char* text, const char* font, float size) { return LabelTTF::create(text, font, size); });
  // The alignment comes as a plain integer, and enumCode holds it within the enumeration before it
  // becomes an enum value. For example, -7 gives left and 10000000 gives right.
  b.fn("LabelTTF.create", [](const char* text, const char* font, float size, const Size& dim, int h) {
    return LabelTTF::create(text, font, size, dim, script::enumCode(h, kTextAlignmentLeft, kTextAlignmentRight));
  });
  // The vertical code is held to its own range in the same way, so -3 gives top.
  b.fn("LabelTTF.create", [](const char* text, const char* font, float size, const Size& dim, int h, int v) {
    return LabelTTF::create(text, font, size, dim, script::enumCode(h, kTextAlignmentLeft, kTextAlignmentRight),
                            script::enumCode(v, kVerticalTextAlignmentTop, kVerticalTextAlignmentBottom));
  });
  b.base<LabelTTF, Sprite>();
  b.base<LabelTTF, NodeRGBA>();
  b.base<LabelTTF, Node>();
  // At present 45: 7 for NodeRGBA, 11 for Layer, 8 for each of the two sprite classes and 11 for
  // LabelTTF.
  return b.count();
}

size_t Script::Init_s2() {
  script::ScriptBinder b(*m_chai);

  b.type<MenuItemImage>("MenuItemImage");
  b.fn("MenuItemImage.create",
       [](const char* normal, const char* selected) { return MenuItemImage::create(normal, selected); });
  b.fn("MenuItemImage.create", [](const char* normal, const char* selected, const char* disabled) {
    return MenuItemImage::create(normal, selected, disabled);
  });
  // Names MenuItemSprite before that type is registered below, so conversions must not come to
  // depend on the base being registered first.
  b.base<MenuItemImage, MenuItemSprite>();
  b.base<MenuItemImage, MenuItem>();
  b.base<MenuItemImage, Node>();

  b.type<MenuItemSprite>("MenuItemSprite");
  // The disabled image may be null, which a script writes as null in the third place.
  b.fn("MenuItemSprite.create",
       [](Node* normal, Node* selected, Node* disabled) { return MenuItemSprite::create(normal, selected, disabled); });
  b.base<MenuItemSprite, MenuItem>();
  b.base<MenuItemSprite, NodeRGBA>();
  b.base<MenuItemSprite, Node>();

  b.type<MenuItemToggle>("MenuItemToggle");
  b.fn("MenuItemToggle.create", [](MenuItem* item) { return MenuItemToggle::create(item); });
  b.base<MenuItemToggle, MenuItem>();
  b.base<MenuItemToggle, NodeRGBA>();
  b.base<MenuItemToggle, Node>();

  b.type<ClippingNode>("ClippingNode");
  b.fn("getStencil", &ClippingNode::getStencil);
  b.fn("setStencil", &ClippingNode::setStencil);
  b.fn("getAlphaThreshold", &ClippingNode::getAlphaThreshold);
  b.fn("setAlphaThreshold", &ClippingNode::setAlphaThreshold);
  b.fn("isInverted", &ClippingNode::isInverted);
  b.fn("setInverted", &ClippingNode::setInverted);
  b.fn("ClippingNode.create", [] { return ClippingNode::create(); });
  b.fn("ClippingNode.create", [](Node* stencil) { return ClippingNode::create(stencil); });
  b.base<ClippingNode, Node>();

  // Has no creation function: scripts meet such a layer as an object handed to them, or as the
  // base of LayerColor.
  b.type<LayerRGBA>("LayerRGBA");
  b.fn("getColor", [](const LayerRGBA& l) { return l.getColor(); });
  b.fn("getDisplayedColor", [](const LayerRGBA& l) { return l.getDisplayedColor(); });
  b.fn("getOpacity", [](const LayerRGBA& l) { return l.getOpacity(); });
  b.fn("setOpacity", [](LayerRGBA& l, unsigned char o) { l.setOpacity(o); });
  // As for menu items: a game layer of this class must pass as a layer and a node.
  b.base<LayerRGBA, Layer>();
  b.base<LayerRGBA, Node>();

  b.type<LayerColor>("LayerColor");
  // Takes three parts without alpha, while creation takes four. A layer made from (1, 2, 3, 128)
  // and then given opacity 64 keeps the colour (1, 2, 3).
  b.fn("setColor", [](LayerColor& l, const Color3B& c) { l.setColor(c); });
  b.fn("setOpacity", [](LayerColor& l, unsigned char o) { l.setOpacity(o); });
  b.fn("LayerColor.create", [] { return LayerColor::create(); });
  b.fn("LayerColor.create", [](const Color4B& c) { return LayerColor::create(c); });
  b.base<LayerColor, LayerRGBA>();
  b.base<LayerColor, Layer>();
  b.base<LayerColor, Node>();

  b.type<Menu>("Menu");
  b.fn("Menu.create", [] { return Menu::create(); });
  b.base<Menu, Layer>();
  b.base<Menu, Node>();
  // At present 45 as well: 6, 5, 5, 10, 7, 8 and 4 for the classes in the order above.
  return b.count();
}
