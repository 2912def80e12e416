/*
 * Draws a node off screen into a texture and builds the blur and entrance effects on that. blur()
 * feeds getRenderTexture() its own output: the node is drawn into a small texture, a sprite of
 * that texture is drawn with the blur shader into the next one, and so on until the last sprite is
 * handed back. Both the node being drawn and the shared view are altered during a snapshot and set
 * again before it returns, so these calls must not interleave with other drawing.
 */
#include "VisualHelpers.h"

#include <string>

#include "ConfigurableNode.h"

#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "director/View.h"
#include "render/RenderTexture.h"
#include "render/ShaderCache.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"

using engine::Node;
using engine::Point;
using engine::RenderTexture;
using engine::Size;
using engine::Sprite;

RenderTexture* getRenderTexture(Node* node, int width, int height) {
    if (!node) return nullptr;
    Size size = node->getContentSize();
    // -1 is the only marker for "use the content size", and one -1 is enough: (50, -1) on a 120 x
    // 80 node gives 120 x 80. A zero counts as a given size.
    if (width != -1 && height != -1) size = Size(static_cast<float>(width), static_cast<float>(height));
    const int w = static_cast<int>(size.width);
    const int h = static_cast<int>(size.height);
    RenderTexture* texture =
        RenderTexture::create(w, h, engine::kTexture2DPixelFormat_RGBA8888, engine::kDepth24Stencil8);
    // Leaving here is harmless to the node, because its anchor and position are changed only
    // further down.
    if (!texture) return nullptr;
    texture->setAnchorPoint(Point(0, 0));
    texture->setPosition(Point(0, 0));
    Sprite* shown = texture->getSprite();
    shown->setAnchorPoint(Point(0.5f, 0.5f));
    shown->setPosition(Point(w / 2.0f, h / 2.0f));

    // The node is drawn from the texture's origin. Left centred at (300, 200), a 120 x 80 node
    // would start at (240, 160) and miss its own texture. Its scale is kept, which blur() relies
    // on.
    const Point anchor = node->getAnchorPoint();
    const Point position = node->getPosition();
    node->setAnchorPoint(Point(0, 0));
    node->setPosition(Point(0, 0));
    engine::View* view = engine::Director::sharedDirector()->getOpenGLView();
    // One point must equal one pixel while drawing into the texture. Afterwards the factor is set
    // from the view's scaleX, not from a saved value.
    view->setRenderScaleFactor(1);
    texture->beginWithClear(0, 0, 0, 0, 1);
    node->visit();
    texture->end();
    node->setAnchorPoint(anchor);
    node->setPosition(position);
    view->setRenderScaleFactor(view->getScaleX());

    shown->setBlendFunc(engine::BlendFunc{engine::kBlendSrcAlpha, engine::kBlendOneMinusSrcAlpha});
    // Render textures hold their rows bottom up, so the sprite is flipped to appear upright.
    shown->setFlipY(true);
    return texture;
}

namespace {

// A sprite of the snapshot's texture drawn with the blur program along one
// axis; the snapshot has at least one pixel each way, so the texel size is
// finite.
Sprite* blurPass(RenderTexture* snapshot, bool vertical) {
    engine::Texture2D* texture = snapshot->getSprite()->getTexture();
    texture->setAntiAliasTexParameters();
    Sprite* pass = Sprite::createWithTexture(texture);
    pass->setShaderProgram(engine::ShaderCache::sharedShaderCache()->programForKey("ShaderBlur"));
    // The texel step is set at each draw, from the size of the sprite being drawn. For 100 x 60 it
    // is (0, 1/60) vertically and (1/100, 0) horizontally.
    pass->setDrawCallback([vertical](Sprite* s) {
        auto* program = dynamic_cast<engine::ShaderProgram*>(s->getShaderProgram());
        if (!program) return;
        const Size& size = s->getContentSize();
        const int location = program->getUniformLocationForName("v_texInvSize");
        if (vertical)
            program->setUniformLocationWith2f(location, 0, 1 / size.height);
        else
            program->setUniformLocationWith2f(location, 1 / size.width, 0);
    });
    return pass;
}

}  // namespace

Sprite* blur(Node* node, int) {
    if (!node) return Sprite::create();
    const float scaleX = node->getScaleX();
    const float scaleY = node->getScaleY();
    // The node's scale shrinks its drawing to fit the quarter-size texture: 400 x 240 is drawn
    // into 100 x 60. Both axes are saved first, since they may differ.
    node->setScale(0.25f);
    const Size& size = node->getContentSize();
    RenderTexture* snapshot = getRenderTexture(node, static_cast<int>(size.width * 0.25f),
                                               static_cast<int>(size.height * 0.25f));
    node->setScaleX(scaleX);
    node->setScaleY(scaleY);
    // A snapshot of no pixels has no texel size to blur by.
    if (!snapshot) return Sprite::create();

    Sprite* pass = blurPass(snapshot, true);
    // Each getRenderTexture() call draws the pass before it, which fixes that pass's blur in a new
    // texture. Directions alternate vertical, horizontal, vertical, horizontal.
    pass = blurPass(getRenderTexture(pass, -1, -1), false);
    pass = blurPass(getRenderTexture(pass, -1, -1), true);
    Sprite* result = blurPass(getRenderTexture(pass, -1, -1), false);
    // Undoes the quarter size. Fractions cut off by the int casts stay lost: a width of 402 gives
    // 100 pixels, shown 400 wide.
    result->setScale(4.0f);
    return result;
}

void runBlurAction(Node* node, float duration, engine::CallFuncN* callback) {
    if (!node) return;
    // Set at once, so the node is already small before the action's first step.
    node->setScale(0.1f);
    engine::FiniteTimeAction* scale = engine::ScaleTo::create(duration, 1, 1);
    if (callback)
        node->runAction(engine::Sequence::createWithTwoActions(scale, callback));
    else
        node->runAction(scale);
}

void runBlurAction(Sprite* sprite, Sprite* second, engine::CallFuncN* callback, float duration) {
    if (sprite) sprite->runAction(engine::FadeIn::create(duration));
    // The callback is tied to `second`; without that sprite it does not run, though `sprite` still
    // fades in.
    if (!second) return;
    second->setScale(0.1f);
    engine::FiniteTimeAction* grow = engine::Spawn::createWithTwoActions(engine::ScaleTo::create(duration, 1),
                                                                         engine::FadeIn::create(duration));
    if (callback)
        second->runAction(engine::Sequence::createWithTwoActions(grow, callback));
    else
        second->runAction(grow);
}

ConfigurableNode* createDecoBg(DecorateBgId id, const Size& size) {
    return ConfigurableNode::create(size, "cellBg" + std::to_string(id) + ".xml", nullptr);
}
