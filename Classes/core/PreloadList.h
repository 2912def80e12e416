// The preload list "preload.list": layouts parsed into the layout cache,
// images handed to the texture cache's asynchronous load, and skeleton
// atlases and skeletons read by two background loaders whose results the
// frame pump later swaps into the skeletal-animation file caches.
//
// Runs on the table thread. The layout cache and the texture cache's
// asynchronous load are safe from any thread; the loaders only touch their
// own results until the game thread joins them. The targets must outlive
// the loaders (the process-wide caches do).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "SpineAnimation.h"

class LayoutDocumentCache;
class LoaderList;

using AtlasFiles = std::map<std::string, SpineAtlasFile>;
using SkeletonFiles = std::map<std::string, std::string>;

struct PreloadTargets {
  LoaderList& loaders;
  LayoutDocumentCache& layouts;
  AtlasFiles& atlases;
  SkeletonFiles& skeletons;
  // Whole file by name as written in the list; false when it cannot be read
  // (the loaders then store empty bytes).
  std::function<bool(const std::string& name, std::string* bytes)> read;
  // Starts the asynchronous load of an image.
  std::function<void(const std::string& name)> loadImage;
};

// One entry: the fields of a line split at every ",", a CR at the line's
// end dropped.
std::vector<std::string> preloadFields(const std::string& line);

// The directory of an atlas file: the part before the last "/" or "\";
// that one character when the separator comes first; empty without one.
std::string atlasDirectory(const std::string& name);

// Acts on every line of `list` by its kind ("xml", "img", "atlas", "ske");
// other kinds, empty lines and lines of one field are skipped. A line that
// fails is logged "pre load file error: <line>" and skipped. The two loaders
// are added to the loader list and started at the end.
void preloadFromList(const std::string& list, PreloadTargets& targets);

// The same over the process-wide caches, the file utilities and the loader
// list; nothing when "preload.list" cannot be read.
void preloadFromListFile();
