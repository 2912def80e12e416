/*
 * Implements two full-screen layers that claim every touch reaching them. Both switch touch
 * handling on when they enter a scene and off when they leave, and both register as swallowing
 * targeted delegates whose ccTouchBegan returns true, so listeners with a higher priority number
 * get nothing. The waiting layer decides in its per-frame update whether its pictures show; the
 * message layer passes its button's tap on to a registered callback.
 */
#include "NoTouchLayer.h"

#include "DictionaryText.h"
#include "Layout.h"
#include "StringUtil.h"
#include "actions/ActionComposite.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "text/Label.h"
#include "touch/TouchDispatcher.h"

using engine::Director;
using engine::Point;
using engine::Size;

// -- waiting indicator

NoTouchLayer_Image::~NoTouchLayer_Image() = default;

bool NoTouchLayer_Image::init() {
  if (!engine::Layer::init()) return false;
  const Size win = Director::sharedDirector()->getWinSize();
  m_dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 128));
  m_dim->setVisible(false);
  addChild(m_dim);
  m_spinner =
      engine::Sprite::createWithTexture(engine::TextureCache::sharedTextureCache()->addImage("CommonRes/loading.png"));
  m_spinner->setScale(0.5f);
  m_spinner->setPosition(Point(win.width * 0.5f, win.height * 0.5f + 40));
  m_spinner->setVisible(false);
  addChild(m_spinner);
  m_text = engine::LabelTTF::create(dictionaryText(kTextId).c_str(), getDefaultFont(), 40);
  // Placed relative to the spinner, which therefore gets its scale and position first.
  Layout(m_text, kAnchorTop, m_spinner, kAnchorBottom, Point(0, 20), false);
  m_text->setVisible(false);
  addChild(m_text);
  m_spinTime = 0;
  m_shownTime = 0;
  return true;
}

// The layer is reused, so each entry restarts the delay and the blink. Stopping the old actions
// keeps a second endless sequence from running beside the first. One blink cycle lasts 2 + 0.75 +
// 1.5 + 0.75 = 5 s.
void NoTouchLayer_Image::onEnter() {
  engine::Layer::onEnter();
  setTouchEnabled(true);
  m_shownTime = 0;
  m_text->stopAllActions();
  m_text->setOpacity(0);
  m_text->runAction(engine::RepeatForever::create(
      engine::Sequence::create({engine::DelayTime::create(2), engine::FadeIn::create(0.75f),
                                engine::DelayTime::create(1.5f), engine::FadeOut::create(0.75f)})));
  scheduleUpdate();
}

void NoTouchLayer_Image::onExit() {
  setTouchEnabled(false);
  unscheduleUpdate();
  engine::Layer::onExit();
}

void NoTouchLayer_Image::registerWithTouchDispatcher() {
  Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool NoTouchLayer_Image::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }

void NoTouchLayer_Image::update(float dt) {
  m_shownTime += dt;
  m_spinTime += dt;
  // The gathered time is zeroed, not reduced by one step, so a long frame gives a single turn. At
  // 60 frames a second the third frame reaches 0.05 s, above 1/24 s, which makes 20 turns a
  // second. This also runs while the spinner is hidden.
  if (m_spinTime >= kSpinStep) {
    m_spinTime = 0;
    m_spinner->setRotation(m_spinner->getRotation() + 30);
  }
  // Strictly greater: at exactly 1 s everything is still hidden.
  const bool shown = m_shownTime > kShowDelay;
  m_spinner->setVisible(shown);
  m_dim->setVisible(shown);
  m_text->setVisible(shown);
}

// -- network message

NoTouchLayer_Dialog::~NoTouchLayer_Dialog() = default;

bool NoTouchLayer_Dialog::init() {
  if (!engine::Layer::init()) return false;
  const Size win = Director::sharedDirector()->getWinSize();
  addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 128)));
  m_label = engine::LabelTTF::create("hello world", getDefaultFont(), 40, Size(win.width * 0.45f, 0),
                                     engine::kTextAlignmentCenter);
  Layout(m_label, kAnchorBottom, this, kAnchorCenter, Point(0, 0), true);
  addChild(m_label, 100, kLabelTag);
  engine::Sprite::installMenuImageFactory();
  // The item calls back through a function object: a target would be this
  // layer, which owns the item, and the item would keep it alive for ever.
  m_ok = engine::MenuItemImage::create("Dialog/btn_confirm1.png", "Dialog/btn_confirm2.png");
  if (!m_ok) return false;
  m_ok->setCallback([this](engine::Object* sender) { okMenuItemCallback(sender); });
  Layout(m_ok, kAnchorTop, m_label, kAnchorBottom, Point(0, 20), false);
  engine::Menu* menu = engine::Menu::createWithItem(m_ok);
  menu->setAnchorPoint(Point(0, 0));
  menu->setPosition(Point(0, 0));
  // The dispatcher serves lower numbers first, so the menu sees a touch before this layer swallows
  // it.
  menu->setTouchPriority(kMenuPriority);
  addChild(menu);
  return true;
}

void NoTouchLayer_Dialog::onEnter() {
  setTouchEnabled(true);
  engine::Layer::onEnter();
}

void NoTouchLayer_Dialog::onExit() {
  setTouchEnabled(false);
  engine::Layer::onExit();
}

void NoTouchLayer_Dialog::registerWithTouchDispatcher() {
  Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool NoTouchLayer_Dialog::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }

void NoTouchLayer_Dialog::setInfoText(const std::string& text) { m_label->setString(text.c_str()); }

void NoTouchLayer_Dialog::setInfoText(int id) { setInfoText(dictionaryText(id)); }

void NoTouchLayer_Dialog::okMenuItemCallback(engine::Object* sender) {
  if (!m_callback) return;
  // The callback usually removes this layer; keep it (and a copy of the
  // callback) for the call.
  retain();
  // A callback that registers another one replaces m_callback while this copy is still running.
  Callback callback = m_callback;
  callback(sender);
  // This may drop the last reference, so no member may be used after it.
  release();
}

void NoTouchLayer_Dialog::cancelMenuItemCallback(engine::Object*) {}
