// Helpers of the media tests: the absolute directory of the engine's small
// fixture files (fixed at build time, so tests of every area find them; the
// file utilities resolve absolute roots only) and a fresh scratch directory
// for files the tests write.
#pragma once

#include <string>

#include "testing/TestDriver.h"

namespace engine {

// "<engine source dir>/test-assets/".
std::string testAssetsDir();
// Test driver options whose package root is testAssetsDir().
TestDriver::Options assetDriverOptions();
// A new empty directory below the system's temporary directory, with '/'.
std::string makeScratchDir();
// Removes a directory made by makeScratchDir and everything in it.
void removeScratchDir(const std::string& dir);

}  // namespace engine
