/*
 * Paints a node tree into a 32-bit image with cairo, showing sprites and other pictures as
 * captioned boxes instead of their textures, while text is drawn with a real font. paintScene
 * settles the sizes, creates the surface and hands the root to a Painter, whose visit recurses
 * through the tree, carrying the accumulated transform down. At each visible node it clips, paints
 * the children behind, the node itself, then the children in front. The drawing routines work in
 * node space and rely on the cairo matrix that visit has just set. The finished pixels are copied
 * into a PaintedPicture, which can then be written out as a PNG.
 */
#include "paint/ScenePainter.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "director/Transition.h"
#include "director/View.h"
#include "node/Layer.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprite/ClippingNode.h"
#include "sprite/ParticleSystem.h"
#include "sprite/ProgressTimer.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "text/Label.h"
#include "text/TextMetrics.h"
#include "views/ScrollView.h"

namespace engine {

// Its Mono face gives ASCII half the width of a CJK character, as the
// engine's text metrics do.
const char kPaintFontFamily[] = "WenQuanYi Micro Hei Mono";

namespace {

// Points of the file-name captions of pictures, whatever the picture's scale.
constexpr double kCaptionPoints = 11;
// The stand-in pictures' fill: flat grey, translucent so that a picture over
// another still shows the one below.
constexpr double kPictureGrey = 0.62;
constexpr double kPictureFillAlpha = 0.28;
// Side of the box a particle system is shown with (points).
constexpr float kParticleBox = 40;

struct Rgba {
  double r = 1, g = 1, b = 1, a = 1;
};

// Scales the 0 to 255 channels to cairo's 0 to 1, so 51 becomes 0.2. A node without the RGBA
// protocol counts as opaque white, which leaves colours multiplied by it unchanged.
Rgba displayedColour(Node* node) {
  Rgba c;
  if (RGBAProtocol* rgba = node->asRGBA()) {
    const Color3B& col = rgba->getDisplayedColor();
    c = {col.r / 255.0, col.g / 255.0, col.b / 255.0, rgba->getDisplayedOpacity() / 255.0};
  }
  return c;
}

// Keeps what follows the last slash: "ui/a.png" gives "a.png", and a path without a slash comes
// back whole.
std::string baseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Both sides use x' = a*x + c*y + tx and y' = b*x + d*y + ty, and cairo takes the coefficients in
// this same order, so nothing is transposed.
cairo_matrix_t toCairo(const AffineTransform& t) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
  return m;
}

// Borrows the cairo context, which must outlive the painter. The base matrix, from world points to
// picture pixels, is kept apart from the node transforms and joined to them in place().
class Painter {
public:
  Painter(cairo_t* cr, const cairo_matrix_t& base) : m_cr(cr), m_base(base) {
    // Chosen once, at the outermost level: the font face is part of the state cairo saves and
    // restores, so it holds for the whole walk.
    cairo_select_font_face(m_cr, kPaintFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  }

  void visit(Node* node, const AffineTransform& parentWorld) {
    if (!node || !node->isVisible()) return;
    const AffineTransform world = parentWorld.concat(node->nodeToParentTransform());
    // Scaled to nothing, the node and its children cover no pixel; cairo
    // would take the singular matrix as an error and paint nothing more.
    if (world.a * world.d - world.b * world.c == 0) return;
    // The two scenes are painted from here, outgoing first so that the incoming one covers it.
    // Both inherit the transition's transform.
    if (auto* transition = dynamic_cast<TransitionScene*>(node)) {
      visit(transition->getOutScene(), world);
      visit(transition->getInScene(), world);
    }
    // Brackets the clip, matrix, dash and font size set for this node. The children are visited
    // inside the bracket, so they share its clip, while its siblings do not.
    cairo_save(m_cr);
    clipFor(node, world);
    // The loops below depend on ascending z-order: the first stops at the first child that is not
    // negative. With orders -1, 0 and 2, the first child is painted behind the node and the other
    // two in front.
    node->sortAllChildren();
    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i) visit(children[i], world);
    // Has to be set again here, since clipFor may have left the matrix in the stencil's space.
    place(world);
    draw(node);
    for (; i < children.size(); ++i) visit(children[i], world);
    cairo_restore(m_cr);
    // Comes after the restore, so the node's own clip no longer applies and the colour covers the
    // scenes and children already painted.
    if (auto* fade = dynamic_cast<TransitionFade*>(node)) drawFade(fade);
  }

private:
  // Node space from here on (points, y up).
  void place(const AffineTransform& world) {
    cairo_matrix_t node = toCairo(world);
    cairo_matrix_t full;
    // cairo applies the first operand first: node space to world, then world to pixels. Swapping
    // them would scale and flip before the node's own transform.
    cairo_matrix_multiply(&full, &node, &m_base);
    // Replaces the matrix rather than multiplying into it, since world already contains the
    // ancestors' transforms.
    cairo_set_matrix(m_cr, &full);
  }

  // Narrows the clip for a node and its children. cairo fixes a clip in device space when it is
  // made, so later matrix changes do not move it, and it can only shrink until the restore in
  // visit. Nested clips therefore intersect.
  void clipFor(Node* node, const AffineTransform& world) {
    if (auto* scroll = dynamic_cast<ScrollView*>(node)) {
      if (!scroll->isClippingToBounds()) return;
      place(world);
      const Size& view = scroll->getViewSize();
      cairo_rectangle(m_cr, 0, 0, view.width, view.height);
      cairo_clip(m_cr);
    } else if (auto* clip = dynamic_cast<ClippingNode*>(node)) {
      Node* stencil = clip->getStencil();
      if (!stencil || clip->isInverted()) return;
      // The stencil is positioned relative to the clipping node, so its own transform is joined to
      // world before its bounds are used. The clip is the stencil's whole box, rotated or scaled
      // with it, not the outline of its picture.
      place(world.concat(stencil->nodeToParentTransform()));
      const Rect box = stencil->contentBounds();
      cairo_rectangle(m_cr, box.origin.x, box.origin.y, box.size.width, box.size.height);
      cairo_clip(m_cr);
    }
  }

  // Picks the routine by dynamic type, first match wins. LabelBMFont and LabelAtlas are themselves
  // Sprites, so they must be tested before Sprite or they would be drawn as picture boxes. A node
  // matching none of the types paints nothing itself, though visit still paints its children.
  void draw(Node* node) {
    if (auto* label = dynamic_cast<LabelTTF*>(node)) return drawTtf(label);
    if (auto* label = dynamic_cast<LabelBMFont*>(node)) return drawFitted(label, label->getString());
    if (auto* label = dynamic_cast<LabelAtlas*>(node)) return drawFitted(label, label->getString());
    if (auto* sprite = dynamic_cast<Sprite*>(node)) return drawSprite(sprite);
    if (auto* layer = dynamic_cast<LayerColor*>(node)) {
      const Rgba c = displayedColour(layer);
      cairo_set_source_rgba(m_cr, c.r, c.g, c.b, c.a);
      cairo_rectangle(m_cr, 0, 0, layer->getContentSize().width, layer->getContentSize().height);
      cairo_fill(m_cr);
      return;
    }
    if (auto* nine = dynamic_cast<Scale9Sprite*>(node)) {
      const Size& s = nine->getContentSize();
      Texture2D* texture = nine->getTexture();
      drawPicture(Rect(0, 0, s.width, s.height), texture ? baseName(texture->getFile()) : "",
                  texture && texture->isPlaceholder(), displayedColour(nine), false, false);
      return;
    }
    if (auto* bar = dynamic_cast<ProgressTimer*>(node)) {
      Sprite* sprite = bar->getSprite();
      const Size& s = bar->getContentSize();
      // Only a bar-type timer is cut down to its filled part; other types show the full content
      // box.
      const Rect shown = bar->getType() == kProgressTimerTypeBar ? bar->barRect() : Rect(0, 0, s.width, s.height);
      Texture2D* texture = sprite ? sprite->getTexture() : nullptr;
      drawPicture(shown, texture ? baseName(texture->getFile()) : "", texture && texture->isPlaceholder(),
                  displayedColour(bar), false, false);
      return;
    }
    if (auto* skeleton = dynamic_cast<spine::Skeleton*>(node)) return drawSkeleton(skeleton);
    if (auto* particles = dynamic_cast<ParticleSystemQuad*>(node)) {
      // Centred on the node's origin, reaching 20 points to each side.
      const Rect box(-kParticleBox / 2, -kParticleBox / 2, kParticleBox, kParticleBox);
      drawMarkedBox(box, baseName(particles->getPlistFile()), Rgba{1.0, 0.75, 0.2, 1});
    }
  }

  void drawSprite(Sprite* sprite) {
    Texture2D* texture = sprite->getTexture();
    const Rect& rect = sprite->getTextureRect();
    if (!texture || rect.size.width <= 0 || rect.size.height <= 0) return;
    const Point& offset = sprite->getOffsetPosition();
    std::string name = texture->getFile().empty() ? "render texture" : baseName(texture->getFile());
    // A frame of a sheet, not the whole picture: where it sits in the sheet.
    const Rect whole = texture->getWholeRect();
    // A sprite showing only part of its texture gets the part's origin in its caption, so frames
    // of one sheet can be told apart: a rect at (64, 32) in "sheet.png" reads "sheet.png [64,32]".
    if (rect.origin.x != 0 || rect.origin.y != 0 || rect.size.width != whole.size.width ||
        rect.size.height != whole.size.height)
      name += " [" + std::to_string(static_cast<int>(rect.origin.x)) + "," +
              std::to_string(static_cast<int>(rect.origin.y)) + "]";
    drawPicture(Rect(offset.x, offset.y, rect.size.width, rect.size.height), name, texture->isPlaceholder(),
                displayedColour(sprite), sprite->isFlipX(), sprite->isFlipY());
  }

  // A stand-in picture: a translucent grey box tinted by the node's colour,
  // framed, with its name in the top left and a mark in the corner that is
  // the picture's top left (the top right when flipped in x, ...).
  void drawPicture(const Rect& box, const std::string& name, bool missing, const Rgba& tint, bool flipX, bool flipY) {
    if (box.size.width <= 0 || box.size.height <= 0 || tint.a <= 0) return;
    const double x = box.origin.x, y = box.origin.y, w = box.size.width, h = box.size.height;
    cairo_set_source_rgba(m_cr, kPictureGrey * tint.r, kPictureGrey * tint.g, kPictureGrey * tint.b,
                          kPictureFillAlpha * tint.a);
    cairo_rectangle(m_cr, x, y, w, h);
    cairo_fill(m_cr);
    const double line = pixelsToPoints(1);
    cairo_set_line_width(m_cr, line);
    if (missing)
      cairo_set_source_rgba(m_cr, 0.9, 0.1, 0.1, tint.a);
    else
      cairo_set_source_rgba(m_cr, 0.85 * tint.r, 0.85 * tint.g, 0.85 * tint.b, 0.9 * tint.a);
    // The stroke is centred on its path, so moving the path in by half a line keeps the frame
    // inside the box. With a line of 2 and x at 10, the path runs at 11 and the ink covers 10 to
    // 12.
    cairo_rectangle(m_cr, x + line / 2, y + line / 2, w - line, h - line);
    cairo_stroke(m_cr);
    // The corner mark is at most 10 pixels, less in a smaller box. With y up, the unflipped corner
    // is (x, y + h), and the offsets change sign with the flips so that the triangle points
    // inwards. It is filled in the frame's colour, which is still the current source.
    const double mark = std::min({w, h, static_cast<double>(pixelsToPoints(10))});
    const double cx = flipX ? x + w : x, cy = flipY ? y : y + h;
    const double dx = flipX ? -mark : mark, dy = flipY ? mark : -mark;
    cairo_move_to(m_cr, cx, cy);
    cairo_line_to(m_cr, cx + dx, cy);
    cairo_line_to(m_cr, cx, cy + dy);
    cairo_close_path(m_cr);
    cairo_fill(m_cr);
    if (name.empty()) return;
    // The clip cuts a long name at the box's edge, and the save and restore confine that clip to
    // the caption.
    cairo_save(m_cr);
    cairo_rectangle(m_cr, x, y, w, h);
    cairo_clip(m_cr);
    const float size = pixelsToPoints(static_cast<float>(kCaptionPoints));
    writeLine(name, x + mark + line, y + h - line, size, Rgba{1, 1, 1, tint.a});
    cairo_restore(m_cr);
  }

  void drawMarkedBox(const Rect& box, const std::string& name, const Rgba& colour) {
    const double dash = pixelsToPoints(4);
    cairo_set_line_width(m_cr, pixelsToPoints(1.5f));
    cairo_set_dash(m_cr, &dash, 1, 0);
    cairo_set_source_rgba(m_cr, colour.r, colour.g, colour.b, colour.a);
    cairo_rectangle(m_cr, box.origin.x, box.origin.y, box.size.width, box.size.height);
    cairo_stroke(m_cr);
    // Back to solid lines before the caption, whose glyph outlines are stroked too. The node's
    // front children are also painted before visit restores the state, so they would otherwise
    // inherit the dashes.
    cairo_set_dash(m_cr, nullptr, 0, 0);
    if (!name.empty())
      writeLine(name, box.origin.x + pixelsToPoints(2), box.origin.y + box.size.height - pixelsToPoints(1),
                pixelsToPoints(static_cast<float>(kCaptionPoints)), colour);
  }

  void drawSkeleton(spine::Skeleton* skeleton) {
    // Named by its atlas's first page (the figure's picture) and the pose.
    std::string name;
    if (spine::Atlas* atlas = skeleton->getAtlas())
      if (!atlas->pages.empty()) name = baseName(atlas->pages.front().name);
    const std::string& pose = skeleton->getPoseAnimation();
    // A page "art/hero.png" with pose "run" gives "hero.png run". Without a page the pose stands
    // alone, without the space.
    if (!pose.empty()) name += (name.empty() ? "" : " ") + pose;
    if (name.empty()) name = "skeleton";
    const Rgba c = displayedColour(skeleton);
    drawMarkedBox(skeleton->contentBounds(), name, Rgba{0.3, 0.9 * c.g, 1.0 * c.b, c.a});
  }

  void drawFade(TransitionFade* fade) {
    // Out to the colour over the first half, in from it over the second.
    const double p = std::clamp(static_cast<double>(fade->getProgress()), 0.0, 1.0);
    // A triangle over the progress: 0 at the start, 0.5 at a quarter, 1 at the half, where the
    // scenes are fully hidden, and back to 0 at the end.
    const double alpha = 1 - std::fabs(2 * p - 1);
    const Color3B& c = fade->getColor();
    cairo_save(m_cr);
    cairo_identity_matrix(m_cr);
    cairo_set_source_rgba(m_cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
  }

  void drawTtf(LabelTTF* label) {
    const FontDefinition& def = label->getTextDefinition();
    const float size = static_cast<float>(def.m_fontSize);
    if (size <= 0) return;
    Rgba c = displayedColour(label);
    // The font's fill colour and the node's displayed colour multiply: a half-red fill under a
    // half-red tint ends at about a quarter.
    c.r *= def.m_fontFillColor.r / 255.0;
    c.g *= def.m_fontFillColor.g / 255.0;
    c.b *= def.m_fontFillColor.b / 255.0;
    writeBlock(label->getLines(), size, label->getContentSize(), def.m_alignment, def.m_vertAlignment, c);
  }

  // Bitmap-font and character-map texts: the text at the size that fills
  // the label's box, since their own glyph widths are the font's.
  void drawFitted(Sprite* label, const std::string& text) {
    // Lines are measured at size 1 and the results scaled up, which relies on the text metrics
    // growing in proportion to the size.
    const std::vector<std::string> lines = text::wrapLines(text, 1, 0);
    if (lines.empty()) return;
    const Size& box = label->getContentSize();
    float widest = 0;
    for (const std::string& l : lines) widest = std::max(widest, text::lineWidth(l, 1));
    // The height sets a size and the width may lower it. If lineHeight(1) were 1.25, two lines in
    // a box 40 high would allow 16; a widest line of 10 in a box 120 wide allows 12, so 12 is
    // used. The early return above keeps the line count from being zero here.
    float size = box.height / (text::lineHeight(1) * static_cast<float>(lines.size()));
    if (widest > 0) size = std::min(size, box.width / widest);
    if (size <= 0) return;
    writeBlock(lines, size, box, kTextAlignmentCenter, kVerticalTextAlignmentCenter, displayedColour(label));
  }

  void writeBlock(const std::vector<std::string>& lines, float size, const Size& box, TextAlignment align,
                  VerticalTextAlignment valign, const Rgba& colour) {
    const float lineHeight = text::lineHeight(size);
    const float total = lineHeight * static_cast<float>(lines.size());
    // Tracks the top edge of the next line, with y up. For a box 100 high and two lines of 20, the
    // first top is 100 when aligned to the top, 70 when centred and 40 at the bottom, then falls
    // by 20 per line.
    float top = box.height;
    if (valign == kVerticalTextAlignmentCenter)
      top = box.height - (box.height - total) / 2;
    else if (valign == kVerticalTextAlignmentBottom)
      top = total;
    for (const std::string& line : lines) {
      const float width = text::lineWidth(line, size);
      float left = 0;
      if (align == kTextAlignmentCenter)
        left = (box.width - width) / 2;
      else if (align == kTextAlignmentRight)
        left = box.width - width;
      writeLine(line, left, top, size, colour);
      top -= lineHeight;
    }
  }

  // One line whose cell's top left is (x, top) in node space: each
  // character at the advance the engine's metrics give it, its glyph
  // centred in its cell, outlined so it reads on any background.
  void writeLine(const std::string& line, double x, double top, float size, const Rgba& colour) {
    if (colour.a <= 0 || size <= 0) return;
    const double lineHeight = text::lineHeight(size);
    // Half the spare line height goes above the text, then 0.82 of the size leads down to the
    // baseline. At size 20 with a line height of 24, that is 2 + 16.4 = 18.4 below the top.
    const double baseline = top - (lineHeight - size) / 2 - size * 0.82;
    cairo_set_font_size(m_cr, size);
    for (const std::string& ch : text::splitCharacters(line)) {
      const double advance = text::characterWidth(ch, size);
      if (ch != " " && ch != "\n") {
        cairo_text_extents_t ext;
        cairo_text_extents(m_cr, ch.c_str(), &ext);
        cairo_save(m_cr);
        // Glyphs are upright in the picture: y is mirrored back locally.
        cairo_translate(m_cr, x + (advance - ext.x_advance) / 2, baseline);
        cairo_scale(m_cr, 1, -1);
        cairo_move_to(m_cr, 0, 0);
        cairo_text_path(m_cr, ch.c_str());
        cairo_set_source_rgba(m_cr, 0, 0, 0, 0.8 * colour.a);
        cairo_set_line_width(m_cr, std::max(1.0, size / 10.0) * pixelsToPoints(1));
        // The black outline goes first and keeps the path, so the fill then covers its inner half
        // and only the outer half shows. Filling first would let the outline eat into the glyph.
        cairo_stroke_preserve(m_cr);
        cairo_set_source_rgba(m_cr, colour.r, colour.g, colour.b, colour.a);
        cairo_fill(m_cr);
        cairo_restore(m_cr);
      }
      // Spaces and newlines skip the drawing but still take their cell's width.
      x += advance;
    }
  }

  // A length of `pixels` picture pixels in the current node space.
  float pixelsToPoints(float pixels) const {
    double dx = 1, dy = 0;
    cairo_user_to_device_distance(m_cr, &dx, &dy);
    const double scale = std::hypot(dx, dy);
    return scale > 1e-6 ? static_cast<float>(pixels / scale) : pixels;
  }

  cairo_t* m_cr;
  cairo_matrix_t m_base;
};

// cairo and fontconfig keep their font caches for the process's life; they
// are handed back at its end, so that a leak checker sees only real leaks.
void releaseFontCachesAtExit() {
  // A function-local static is initialised once, so repeated paints register a single exit
  // handler.
  static const bool registered = [] {
    std::atexit([] {
      // cairo's caches can hold fontconfig objects, so they are dropped before fontconfig shuts
      // down.
      cairo_debug_reset_static_data();
      FcFini();
    });
    return true;
  }();
  (void)registered;
}

}  // namespace

PaintedPicture paintScene(Node* root, const PaintOptions& options) {
  Size pixels = options.pixels, world = options.world;
  View* view = View::sharedOpenGLView();
  // One non-positive side is enough to replace both. The world size falls back to the design
  // resolution and, failing that, to the pixel size, which makes one point one pixel.
  if (pixels.width <= 0 || pixels.height <= 0) pixels = view->getFrameSize();
  if (world.width <= 0 || world.height <= 0) world = view->getDesignResolutionSize();
  if (world.width <= 0 || world.height <= 0) world = pixels;
  releaseFontCachesAtExit();
  PaintedPicture picture;
  picture.width = std::max(1, static_cast<int>(std::lround(pixels.width)));
  picture.height = std::max(1, static_cast<int>(std::lround(pixels.height)));
  picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height, 0xff000000u);
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, picture.width);
  // The surface draws straight into this buffer without owning it, so the buffer must live until
  // the surface is destroyed.
  std::vector<unsigned char> bytes(static_cast<size_t>(stride) * picture.height);
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(bytes.data(), CAIRO_FORMAT_ARGB32, picture.width, picture.height, stride);
  cairo_t* cr = cairo_create(surface);
  // The buffer starts as transparent zeros; this opaque black makes the background solid, and
  // painting over it keeps it so.
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  // World points to pixels, y flipped.
  cairo_matrix_t base;
  // A 480 by 320 world in a 960 by 640 picture scales by 2 and -2, so (0, 0) lands at the bottom
  // left, pixel (0, 640), and (480, 320) at the top right, (960, 0). The axes scale separately, so
  // differing proportions stretch the image.
  cairo_matrix_init(&base, picture.width / world.width, 0, 0, -picture.height / world.height, 0, picture.height);
  // Without a root the result is a plain black picture.
  if (root) Painter(cr, base).visit(root, AffineTransform::identity());
  cairo_destroy(cr);
  // Pending drawing must reach the buffer before its bytes are read below.
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  // Copied row by row because cairo chooses the stride, while the picture's rows are packed
  // without padding.
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(&picture.pixels[static_cast<size_t>(y) * picture.width], &bytes[static_cast<size_t>(y) * stride],
                static_cast<size_t>(picture.width) * 4);
  return picture;
}

bool writePicturePng(const PaintedPicture& picture, const std::string& path, std::string* error) {
  if (picture.width <= 0 || picture.height <= 0) {
    if (error) *error = "an empty picture";
    return false;
  }
  // cairo wants a writable buffer and the picture is const, so it gets a copy. The pixels must
  // hold width times height values, since cairo reads that many through the bare pointer.
  std::vector<uint32_t> copy = picture.pixels;
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(copy.data()), CAIRO_FORMAT_ARGB32,
                                          picture.width, picture.height, picture.width * 4);
  // The status also carries a failure to create the surface, so this one check covers both steps.
  // On success the error string is left untouched.
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    if (error) *error = path + ": " + cairo_status_to_string(status);
    return false;
  }
  return true;
}

bool paintSceneToPng(Node* root, const std::string& path, std::string* error, const PaintOptions& options) {
  return writePicturePng(paintScene(root, options), path, error);
}

}  // namespace engine
