/*
 * Shows the help layer on the running scene, one at a time, and holds the help screens' static
 * selection and text id, both starting at "nothing chosen".
 */
#include "ActivityScreens.h"

#include <cstdlib>
#include <string>

#include "CGamePlay.h"
#include "GameTables.h"

#include "ScreenCalls.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"

void HelpLayer::ShowHelper() {
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  if (!scene) return;
  // The old layer stops taking touches before it is removed, so it cannot claim one meant for its
  // successor.
  if (engine::Node* old = scene->getChildByTag(kTag)) {
    if (auto* layer = dynamic_cast<engine::Layer*>(old)) layer->setTouchEnabled(false);
    scene->removeChildByTag(kTag);
  }
  auto* help = engine::createAutoreleased<HelpLayer>();
  help->setTouchEnabled(true);
  scene->addChild(help, kTag, kTag);
}

engine::MenuItem* HelpList::LastSelectedItem = nullptr;
int ScrollLabel::HelpTextID = -1;

FirstRechargeLayer* FirstRechargeLayer::create() { return engine::createAutoreleased<FirstRechargeLayer>(); }

void OpenServerActivityLayer::ShowOpenServerActivityLayer() {}
