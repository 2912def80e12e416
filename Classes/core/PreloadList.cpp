/*
 * Walks the preload list once, handling layouts and images on the spot and queuing atlas and
 * skeleton reads as jobs on two loaders. The loaders start only after the whole list has been
 * walked. They are shared with the loader list, so they live on after the function returns.
 */
#include "PreloadList.h"

#include <exception>
#include <memory>

#include "GameException.h"
#include "LayoutDocuments.h"
#include "MultiThreadLoader.h"
#include "SplitFields.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "sprite/Texture2D.h"

std::vector<std::string> preloadFields(const std::string& line) {
  std::string text = line;
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return SplitFields(text, ',');
}

// \"actor/figure.atlas\" gives \"actor\", \"/figure.atlas\" gives \"/\" and \"figure.atlas\" gives
// an empty string.
std::string atlasDirectory(const std::string& name) {
  size_t sep = name.find_last_of("/\\");
  if (sep == std::string::npos) return {};
  if (sep == 0) return name.substr(0, 1);
  return name.substr(0, sep);
}

void preloadFromList(const std::string& list, PreloadTargets& targets) {
  auto atlases = std::make_shared<MultiThreadLoader<AtlasFiles>>(targets.atlases);
  auto skeletons = std::make_shared<MultiThreadLoader<SkeletonFiles>>(targets.skeletons);
  targets.loaders.add(atlases);
  targets.loaders.add(skeletons);
  // Jobs capture this copy, not `targets`, whose own function object may be gone by the time they
  // run.
  auto read = targets.read;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find('\n', start);
    // A last line without a newline ends at the list's end; `start` then passes the size and the
    // loop stops.
    if (end == std::string::npos) end = list.size();
    std::string line = list.substr(start, end - start);
    start = end + 1;
    // Dropped here too, so that a logged line carries no CR.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields = preloadFields(line);
    // Fields after the second are ignored.
    if (fields.size() < 2) continue;
    const std::string& kind = fields[0];
    const std::string name = fields[1];
    // Covers the work done during the walk; the bodies of queued jobs run later, outside this
    // handler.
    try {
      if (kind == "xml") {
        targets.layouts.get(name);
      } else if (kind == "img") {
        targets.loadImage(name);
      } else if (kind == "atlas") {
        atlases->AddJob([read, name](AtlasFiles& out) {
          SpineAtlasFile file;
          // A failed read still stores an entry, with any partly read bytes removed.
          if (!read(name, &file.bytes)) file.bytes.clear();
          file.directory = atlasDirectory(name);
          out[name] = std::move(file);
        });
      } else if (kind == "ske") {
        skeletons->AddJob([read, name](SkeletonFiles& out) {
          std::string bytes;
          if (!read(name, &bytes)) bytes.clear();
          out[name] = std::move(bytes);
        });
      }
    } catch (const std::exception&) {  // GameException among them
      engine::logMessage("pre load file error: %s", line.c_str());
    }
  }
  atlases->Start();
  skeletons->Start();
}

void preloadFromListFile() {
  engine::FileUtils* files = engine::FileUtils::sharedFileUtils();
  std::string list;
  if (!files->readFile("preload.list", &list)) return;
  // Filled by position, so the order must match the members of PreloadTargets.
  PreloadTargets targets{GetLoaders(),
                         LayoutDocumentCache::shared(),
                         SpineAnimation::sAtlasFileCache,
                         SpineAnimation::sSkeletonFileCache,
                         [files](const std::string& name, std::string* bytes) { return files->readFile(name, bytes); },
                         [](const std::string& name) {
                           // No callback is passed, so nothing here learns when an image has
                           // loaded.
                           engine::TextureCache::sharedTextureCache()->addImageAsync(name.c_str(), nullptr, nullptr);
                         }};
  preloadFromList(list, targets);
}
