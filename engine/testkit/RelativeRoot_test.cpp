// The media modules read their files through the file utilities; a relative
// package root (the working directory's "test-assets") must find them too.
#include <gtest/gtest.h>

#include "base/FileUtils.h"
#include "sprite/Texture2D.h"
#include "testing/TestDriver.h"

namespace engine {
namespace {

TEST(RelativeRootTest, FilesBelowARelativePackageRootAreFoundAndRead) {
  TestDriver::Options o;
  o.packageRoot = "test-assets";
  TestDriver driver(o);
  FileUtils* f = FileUtils::sharedFileUtils();
  EXPECT_TRUE(f->isFileExist("images/button.png"));
  EXPECT_FALSE(f->isFileExist("images/none.png"));
  std::string bytes;
  EXPECT_TRUE(f->readFile("images/button.png", &bytes));
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  Texture2D* t = TextureCache::sharedTextureCache()->addImage("images/button.png");
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->isPlaceholder());
  EXPECT_EQ(t->getPixelsWide(), 40);
}

}  // namespace
}  // namespace engine
