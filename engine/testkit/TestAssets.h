// Helpers of the media tests: the absolute directory of the small fixture
// files (tests run with the engine's source directory as working directory;
// the file utilities resolve absolute roots only) and a fresh scratch
// directory for files the tests write.
#pragma once

#include <string>

#include "testing/TestDriver.h"

namespace engine {

// "<cwd>/test-assets/".
std::string testAssetsDir();
// Test driver options whose package root is testAssetsDir().
TestDriver::Options assetDriverOptions();
// A new empty directory below the system's temporary directory, with '/'.
std::string makeScratchDir();
// Removes a directory made by makeScratchDir and everything in it.
void removeScratchDir(const std::string& dir);

}  // namespace engine
