#include "VisualEffects.h"

#include <cstdio>
#include <memory>
#include <string>

#include "DataContract1.pb.h"
#include "Layout.h"
#include "Sound.h"
#include "VisualHelpers.h"

#include "actions/ActionComposite.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

using engine::Node;
using engine::Point;

engine::FiniteTimeAction* createItemDropEffect(float delay) {
    engine::FiniteTimeAction* rise = engine::Sequence::create(
        {engine::Hide::create(), engine::DelayTime::create(delay), engine::Show::create(),
         engine::Spawn::createWithTwoActions(engine::ScaleTo::create(0.5f, 1.2f),
                                             engine::EaseOut::create(engine::MoveBy::create(0.5f, Point(0, 100)), 3.0f)),
         engine::DelayTime::create(0.3f),
         engine::Spawn::createWithTwoActions(engine::ScaleTo::create(0.3f, 1.0f),
                                             engine::MoveBy::create(0.3f, Point(0, 20))),
         engine::Spawn::createWithTwoActions(engine::FadeOut::create(0.8f), engine::MoveBy::create(0.8f, Point(0, 120))),
         engine::RemoveSelf::create(true)});
    // The file name is a literal: it outlives every action that carries it.
    static char kSound[] = "audio/getitem.ogg";
    engine::FiniteTimeAction* sound = engine::Sequence::createWithTwoActions(
        engine::DelayTime::create(delay),
        engine::CallFuncND::create(SoundEffectCallBack::initstance(),
                                   callfuncND_selector(SoundEffectCallBack::callBackePlaySound), kSound));
    return engine::Spawn::createWithTwoActions(rise, sound);
}

namespace {

// The star count as a label in the outlined white font.
engine::LabelTTF* countLabel(int count, int fontSize) {
    std::unique_ptr<engine::FontDefinition> def(
        createOutlinedFontDefinition(fontSize, engine::Color3B(255, 255, 255), engine::Color3B(0, 0, 0)));
    char text[128];
    std::snprintf(text, sizeof text, "%d", count);
    return engine::LabelTTF::createWithFontDefinition(text, *def);
}

engine::Sprite* starSprite() {
    engine::Sprite* star = engine::Sprite::create("Map/star.png");
    return star ? star : engine::Sprite::create();
}

}  // namespace

engine::MenuItemImage* createStarPrizeItemImage(const DataContract::DungeonInfo* dungeon, int count, int index) {
    const int n = index + 1;
    bool taken = false;
    if (dungeon && index >= 32)
        taken = true;
    else if (dungeon && index >= 0)
        taken = (static_cast<uint32_t>(dungeon->taken()) >> index) & 1u;
    const std::string stem = "CommonRes/day" + std::to_string(n);
    const std::string normal = stem + (taken ? "_o.png" : ".png");
    const std::string selected = stem + (taken ? "s_o.png" : "s.png");
    engine::MenuItemImage* item = engine::MenuItemImage::create(normal.c_str(), selected.c_str());
    if (!item) return nullptr;

    engine::LabelTTF* label = countLabel(count, 30);
    Layout(label, kAnchorTopRight, item, kAnchorBottom, Point(-7, -5), true);
    label->setScale(1.1f);
    item->addChild(label);
    engine::Sprite* star = starSprite();
    Layout(star, kAnchorTopLeft, item, kAnchorBottom, Point(-3, 0), true);
    star->setScale(1.1f);
    item->addChild(star);
    return item;
}

Node* createStarPrizeImage(int count) {
    Node* node = Node::create();
    engine::Sprite* picture = engine::Sprite::create("CommonRes/day3.png");
    if (!picture) picture = engine::Sprite::create();
    picture->setScale(0.7f);
    node->addChild(picture);
    node->setContentSize(picture->getContentSize() * 0.7f);
    Layout(picture, kAnchorCenter, node, kAnchorCenter, Point(0, 0), true);

    engine::LabelTTF* label = countLabel(count, 24);
    Layout(label, kAnchorTopRight, picture, kAnchorBottom, Point(-7, 0), false);
    node->addChild(label);
    engine::Sprite* star = starSprite();
    star->setScale(0.9f);
    Layout(star, kAnchorTopLeft, picture, kAnchorBottom, Point(-3, -5), false);
    node->addChild(star);
    return node;
}
