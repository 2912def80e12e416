/*
 * Holds the callbacks through which the widgets ask the application for data and actions. Each
 * setter replaces one stored function, and each query calls it if present or falls back to a
 * neutral answer.
 */
#include "CoreHooks.h"

#include <utility>

namespace {
// A function-local static is built on first use, so a setter may run during static initialisation
// without depending on the order of source files.
std::function<std::string(int)>& configLookup() {
  static std::function<std::string(int)> lookup;
  return lookup;
}
std::function<bool()>& lackResourceProbe() {
  static std::function<bool()> probe;
  return probe;
}
std::function<int()>& newVersionLink() {
  static std::function<int()> source;
  return source;
}
std::function<void(const std::string&)>& urlOpener() {
  static std::function<void(const std::string&)> opener;
  return opener;
}
}  // namespace

void setConfigDataLookup(std::function<std::string(int id)> lookup) { configLookup() = std::move(lookup); }
std::string configData(int id) { return configLookup() ? configLookup()(id) : std::string(); }

void setLackResourceProbe(std::function<bool()> probe) { lackResourceProbe() = std::move(probe); }
// The test for an installed probe comes first, since calling an empty std::function throws.
bool isLackResourceLayerUp() { return lackResourceProbe() && lackResourceProbe()(); }

void setNewVersionLinkSource(std::function<int()> source) { newVersionLink() = std::move(source); }
void setUrlOpener(std::function<void(const std::string& url)> opener) { urlOpener() = std::move(opener); }
int newVersionLinkId() { return newVersionLink() ? newVersionLink()() : -1; }
void openUrl(const std::string& url) {
  if (urlOpener()) urlOpener()(url);
}
