#include "render/DrawLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "render/GLProgram.h"
#include "sprite/Texture2D.h"
#include "testing/TestDriver.h"

namespace engine {
namespace {

// A block keeps each string once and finds it again by the caller's
// pointer. A buffer rewritten between draws (the same address with the same
// bytes, other bytes of the same length, a shorter or longer text) must
// still give every entry the bytes it was drawn with, in the entries' own
// strings and in uniform names alike, and on both sides of block ends. The
// texts differ in their first, middle or last byte, each at the lengths
// compared differently (under 4, under 8, whole words and a tail).
TEST(DrawLogTest, AStringRewrittenInPlaceKeepsTheBytesOfEachDraw) {
  TestDriver driver;
  DrawLog log;
  const std::vector<std::string> texts = {"abc",
                                          "abd",
                                          "abd",
                                          "xbd",
                                          "ab",
                                          "",
                                          "Sprite",
                                          "Sprits",
                                          "sprite",
                                          "Sprite",
                                          "LabelBMFont",
                                          "LabelBMFonts",
                                          "ShaderPositionTextureColor",
                                          "ShaderPositionTextureColoR",
                                          "XhaderPositionTextureColor",
                                          "ShaderPositionTexturXColor",
                                          "images/battle/fire_01.png",
                                          "images/battle/fire_02.png"};
  char buffer[64];
  const int draws = 700;
  for (int i = 0; i < draws; ++i) {
    const std::string& text = texts[static_cast<size_t>(i) % texts.size()];
    std::memcpy(buffer, text.data(), text.size());
    const std::string_view view(buffer, text.size());
    log.beginDraw(nullptr, view, view, view);
    log.recordUniform(view, {static_cast<float>(i)});
    log.endDraw();
  }
  const std::vector<DrawEntry>& entries = log.entries();
  ASSERT_EQ(entries.size(), static_cast<size_t>(draws));
  for (int i = 0; i < draws; ++i) {
    const std::string& text = texts[static_cast<size_t>(i) % texts.size()];
    const DrawEntry& e = entries[static_cast<size_t>(i)];
    SCOPED_TRACE(testing::Message() << "draw " << i << " of \"" << text << "\"");
    EXPECT_EQ(e.type, text);
    EXPECT_EQ(e.shader, text);
    EXPECT_EQ(e.detail, text);
    ASSERT_EQ(e.uniforms.size(), 1u);
    EXPECT_EQ(e.uniforms[0].first, text);
    EXPECT_EQ(e.uniforms[0].second, std::vector<float>{static_cast<float>(i)});
  }
}

// A program's key and a texture's file are found again through their
// owner's slot alone, a texture's file both as a draw's detail and as a
// binding's file. Owners made one after another, each freed before the next is made
// (the next one may well get the same address and the same string
// storage), must each show their own text, in the entries' strings and in
// texture bindings, across blocks; so must an owner that lives throughout.
TEST(DrawLogTest, TextsOfOwnersMadeOneAfterAnotherStayTheirOwn) {
  TestDriver driver;
  DrawLog log;
  auto* kept = new Texture2D(4, 4, "images/kept.png");
  const int draws = 600;
  for (int i = 0; i < draws; ++i) {
    auto* program = new GLProgram("Program" + std::to_string(i % 7));
    auto* texture = new Texture2D(4, 4, "images/t" + std::to_string(i % 5) + ".png");
    log.beginDraw(nullptr, "T", program->keyText(), texture->fileText());
    log.recordTextureBinding(0, texture);
    log.recordTextureBinding(1, kept);
    log.endDraw();
    program->release();
    texture->release();
  }
  const std::vector<DrawEntry>& entries = log.entries();
  ASSERT_EQ(entries.size(), static_cast<size_t>(draws));
  for (int i = 0; i < draws; ++i) {
    const DrawEntry& e = entries[static_cast<size_t>(i)];
    SCOPED_TRACE(i);
    const std::string file = "images/t" + std::to_string(i % 5) + ".png";
    EXPECT_EQ(e.shader, "Program" + std::to_string(i % 7));
    EXPECT_EQ(e.detail, file);
    ASSERT_EQ(e.textures.size(), 2u);
    EXPECT_EQ(e.textures[0].file, file);
    EXPECT_EQ(e.textures[1].file, "images/kept.png");
  }
  kept->release();
}

}  // namespace
}  // namespace engine
