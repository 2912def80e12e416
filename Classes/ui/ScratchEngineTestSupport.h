// Test support of the toolkit's tests and fuzzers: a running engine whose
// package root and writable path are one fresh scratch folder, empty unless
// the user writes into it, so files the input names are simply not found.
// The folder lives as long as the object and is removed with it. Game thread
// only; include from tests and fuzzers only.
#pragma once

#include <string>

#include "testing/TestDriver.h"
#include "testkit/TestAssets.h"

struct ScratchEngine {
  ScratchEngine() : root(engine::makeScratchDir()), driver(options(root)) {}
  ~ScratchEngine() { engine::removeScratchDir(root); }
  ScratchEngine(const ScratchEngine&) = delete;
  ScratchEngine& operator=(const ScratchEngine&) = delete;

  static engine::TestDriver::Options options(const std::string& root) {
    engine::TestDriver::Options o;
    o.packageRoot = root;
    o.writablePath = root;
    return o;
  }

  std::string root;  // ends with '/'
  engine::TestDriver driver;
};
