// The scene painter: a picture of a scene graph as the device would roughly
// show it, for people (the desktop host's screens, a failed scenario's
// screen) and for layout checks. It walks the visible nodes in draw order
// (children below zero, the node, the other children) with each node's
// transform, colour and opacity, clips to scroll views and clipping nodes
// (a stencil's bounding box; an inverted stencil does not clip), and paints
// with cairo:
//   - colour layers filled with their colour;
//   - pictures of the package (flat grey stand-ins here) as framed boxes of
//     their frame rectangle with the picture's file name, a missing one
//     framed in red; a corner mark shows the picture's top left, so flips
//     show; nine-slice sprites and progress bars alike;
//   - texts (TTF, bitmap-font and character-map labels) character by
//     character at the engine's text metrics (TextMetrics.h), at their size
//     and alignment, in a CJK font whose widths follow the same rule;
//   - skeletons and particle systems as a dashed bounding box with a name;
//   - a running fade as its colour over both scenes.
// The engine's y axis points up; the picture's points down.
//
// Painting reads the graph and changes nothing but the children's sort
// order, which a frame's visit would sort the same way. It never runs on
// its own: a caller asks for a picture. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Geometry.h"

namespace engine {

class Node;

// A painted picture: width x height pixels, rows top down, each pixel
// 0xAARRGGBB (premultiplied alpha).
struct PaintedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct PaintOptions {
  // The picture's size in pixels; 0 x 0: the shared view's frame size.
  Size pixels{0, 0};
  // The part of world space the picture shows, from (0, 0); 0 x 0: the
  // shared view's design resolution (or the pixel size without a view).
  Size world{0, 0};
};

// The font the painter writes texts with (a family fontconfig knows).
extern const char kPaintFontFamily[];

PaintedPicture paintScene(Node* root, const PaintOptions& options = PaintOptions());
// Writes the picture as a PNG file; false with *error set when it cannot.
bool writePicturePng(const PaintedPicture& picture, const std::string& path, std::string* error);
// Both: paints `root` into a PNG file.
bool paintSceneToPng(Node* root, const std::string& path, std::string* error,
                     const PaintOptions& options = PaintOptions());

}  // namespace engine
