// The baseline of the benchmarks that build node trees (a screen from its
// layout, a page of icons): the same tree made again from bare engine nodes
// with the numbers already worked out. record() reads a built tree once
// into a recipe (each node's engine class, its files or text, and its
// placement as plain numbers); build() makes that tree with engine calls
// only, so timing it next to the game's build gives the game's own cost.
// A node of a class the engine does not have is made as the nearest engine
// class it derives from; a menu item whose images are composed nodes gets
// those images made from their own recipes. Header-only, for benchmark
// programs; game thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/FileUtils.h"
#include "base/Geometry.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Layer.h"
#include "node/Node.h"
#include "sprite/ClippingNode.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "text/Label.h"

namespace benchreplica {

struct Recipe {
  enum Kind {
    kNode,
    kSprite,
    kScale9,
    kLabel,
    kBitmapLabel,
    kClipping,
    kMenu,
    kMenuItemImage,
    kMenuItemSprite,
    kLayerColor
  };
  Kind kind = kNode;
  // Pictures; for a menu item of single pictures (kMenuItemImage) its
  // normal, selected and disabled image.
  std::string file, selectedFile, disabledFile;
  // A menu item whose images are composed nodes (an icon of frame, picture
  // and labels; kMenuItemSprite): each image's own tree, none or one per
  // vector as the item has it.
  std::vector<Recipe> normalImage, selectedImage, disabledImage;
  engine::Rect rect;  // a sprite's texture rectangle
  std::string text;   // a label's; for a bitmap-font label, beside its font file in `file`
  engine::FontDefinition font;
  std::vector<Recipe> stencil;  // a clipping node's, when it has one
  bool inverted = false;
  float alphaThreshold = 1;
  engine::Size size;
  engine::Point position, anchor;
  float scaleX = 1, scaleY = 1, rotation = 0;
  int z = 0, tag = -1;
  bool visible = true, ignoreAnchor = false, coloured = false;
  engine::Color3B color;
  unsigned char opacity = 255;
  std::vector<Recipe> children;
};

// The name a screen would ask for the texture by: its file with the search
// path that found it taken off, so the baseline resolves names as the game
// does.
inline std::string fileOf(const engine::Texture2D* texture) {
  if (!texture) return std::string();
  const std::string& full = texture->getFile();
  engine::FileUtils* files = engine::FileUtils::sharedFileUtils();
  std::vector<std::string> dirs;
  for (const std::string& p : files->getSearchPaths())
    dirs.push_back(!p.empty() && p[0] == '/' ? p : files->getPackageRoot() + p);
  dirs.push_back(files->getPackageRoot());
  size_t best = 0;
  for (const std::string& d : dirs)
    if (d.size() > best && full.compare(0, d.size(), d) == 0) best = d.size();
  return full.substr(best);
}

inline std::string imageFileOf(const engine::Node* image) {
  if (const auto* sprite = dynamic_cast<const engine::Sprite*>(image)) return fileOf(sprite->getTexture());
  return std::string();
}

// Whether a menu item's image is one picture that MenuItemImage makes again
// from its file name: a sprite of a named file with nothing below it. An
// absent image counts as one.
inline bool isSinglePicture(const engine::Node* image) {
  return !image || (image->getChildren().empty() && !imageFileOf(image).empty());
}

inline Recipe record(engine::Node* node);

inline std::vector<Recipe> recordImage(engine::Node* image) {
  std::vector<Recipe> out;
  if (image) out.push_back(record(image));
  return out;
}

inline Recipe record(engine::Node* node) {
  Recipe r;
  const engine::Node* skipA = nullptr;
  const engine::Node* skipB = nullptr;
  const engine::Node* skipC = nullptr;
  if (auto* item = dynamic_cast<engine::MenuItemSprite*>(node)) {
    if (isSinglePicture(item->getNormalImage()) && isSinglePicture(item->getSelectedImage()) &&
        isSinglePicture(item->getDisabledImage())) {
      r.kind = Recipe::kMenuItemImage;
      r.file = imageFileOf(item->getNormalImage());
      r.selectedFile = imageFileOf(item->getSelectedImage());
      r.disabledFile = imageFileOf(item->getDisabledImage());
    } else {
      r.kind = Recipe::kMenuItemSprite;
      r.normalImage = recordImage(item->getNormalImage());
      r.selectedImage = recordImage(item->getSelectedImage());
      r.disabledImage = recordImage(item->getDisabledImage());
    }
    skipA = item->getNormalImage();
    skipB = item->getSelectedImage();
    skipC = item->getDisabledImage();
  } else if (dynamic_cast<engine::Menu*>(node)) {
    r.kind = Recipe::kMenu;
  } else if (auto* label = dynamic_cast<engine::LabelTTF*>(node)) {
    r.kind = Recipe::kLabel;
    r.text = label->getString();
    r.font = label->getTextDefinition();
  } else if (auto* bitmap = dynamic_cast<engine::LabelBMFont*>(node)) {
    r.kind = Recipe::kBitmapLabel;
    r.text = bitmap->getString();
    r.file = bitmap->getFntFile();
  } else if (auto* clip = dynamic_cast<engine::ClippingNode*>(node)) {
    r.kind = Recipe::kClipping;
    if (clip->getStencil()) r.stencil.push_back(record(clip->getStencil()));
    r.inverted = clip->isInverted();
    r.alphaThreshold = clip->getAlphaThreshold();
  } else if (auto* nine = dynamic_cast<engine::Scale9Sprite*>(node)) {
    r.kind = Recipe::kScale9;
    r.file = fileOf(nine->getTexture());
  } else if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
    r.kind = Recipe::kSprite;
    r.file = fileOf(sprite->getTexture());
    r.rect = sprite->getTextureRect();
  } else if (dynamic_cast<engine::LayerColor*>(node)) {
    r.kind = Recipe::kLayerColor;
  }
  r.size = node->getContentSize();
  r.position = node->getPosition();
  r.anchor = node->getAnchorPoint();
  r.scaleX = node->getScaleX();
  r.scaleY = node->getScaleY();
  r.rotation = node->getRotation();
  r.z = node->getZOrder();
  r.tag = node->getTag();
  r.visible = node->isVisible();
  r.ignoreAnchor = node->isIgnoreAnchorPointForPosition();
  if (engine::RGBAProtocol* rgba = engine::rgbaOf(node)) {
    r.coloured = true;
    r.color = rgba->getColor();
    r.opacity = rgba->getOpacity();
  }
  for (engine::Node* child : node->getChildren())
    if (child != skipA && child != skipB && child != skipC) r.children.push_back(record(child));
  return r;
}

inline engine::Node* build(const Recipe& r);

inline engine::Node* make(const Recipe& r) {
  switch (r.kind) {
    case Recipe::kSprite:
      return r.file.empty() ? engine::Sprite::create() : engine::Sprite::create(r.file.c_str(), r.rect);
    case Recipe::kScale9: {
      // A frame made without a picture (an edit box's empty background)
      // is made so again.
      engine::Scale9Sprite* nine =
          r.file.empty() ? engine::Scale9Sprite::create() : engine::Scale9Sprite::create(r.file.c_str());
      nine->setPreferredSize(r.size);
      return nine;
    }
    case Recipe::kLabel: return engine::LabelTTF::createWithFontDefinition(r.text.c_str(), r.font);
    case Recipe::kBitmapLabel: return engine::LabelBMFont::create(r.text.c_str(), r.file.c_str());
    case Recipe::kClipping: {
      engine::ClippingNode* clip = engine::ClippingNode::create(r.stencil.empty() ? nullptr : build(r.stencil[0]));
      clip->setInverted(r.inverted);
      clip->setAlphaThreshold(r.alphaThreshold);
      return clip;
    }
    case Recipe::kMenu: return engine::Menu::create();
    case Recipe::kMenuItemImage:
      return r.disabledFile.empty()
                 ? engine::MenuItemImage::create(r.file.c_str(), r.selectedFile.c_str())
                 : engine::MenuItemImage::create(r.file.c_str(), r.selectedFile.c_str(), r.disabledFile.c_str());
    case Recipe::kMenuItemSprite: {
      auto image = [](const std::vector<Recipe>& one) { return one.empty() ? nullptr : build(one[0]); };
      return engine::MenuItemSprite::create(image(r.normalImage), image(r.selectedImage), image(r.disabledImage));
    }
    case Recipe::kLayerColor:
      return engine::LayerColor::create(engine::Color4B(r.color.r, r.color.g, r.color.b, r.opacity), r.size.width,
                                        r.size.height);
    case Recipe::kNode: break;
  }
  return engine::Node::create();
}

// The tree of `r`, autoreleased.
inline engine::Node* build(const Recipe& r) {
  engine::Node* node = make(r);
  if (r.kind == Recipe::kNode || r.kind == Recipe::kMenu || r.kind == Recipe::kClipping) node->setContentSize(r.size);
  node->setAnchorPoint(r.anchor);
  node->ignoreAnchorPointForPosition(r.ignoreAnchor);
  node->setPosition(r.position);
  if (r.scaleX != 1) node->setScaleX(r.scaleX);
  if (r.scaleY != 1) node->setScaleY(r.scaleY);
  if (r.rotation != 0) node->setRotation(r.rotation);
  if (!r.visible) node->setVisible(false);
  if (r.coloured) {
    engine::RGBAProtocol* rgba = engine::rgbaOf(node);
    if (rgba && !(rgba->getColor() == r.color)) rgba->setColor(r.color);
    if (rgba && rgba->getOpacity() != r.opacity) rgba->setOpacity(r.opacity);
  }
  for (const Recipe& child : r.children) node->addChild(build(child), child.z, child.tag);
  return node;
}

}  // namespace benchreplica
