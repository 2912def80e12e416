/*
 * Keeps the single lookup in a function-local static, constructed on first use, so installing
 * works even during static initialisation.
 */
#include "DictionaryText.h"

#include <utility>

namespace {

DictionaryLookup& installedLookup() {
  static DictionaryLookup lookup;
  return lookup;
}

}  // namespace

void setDictionaryLookup(DictionaryLookup lookup) { installedLookup() = std::move(lookup); }

std::string dictionaryText(int id) {
  const DictionaryLookup& lookup = installedLookup();
  return lookup ? lookup(id) : std::string();
}
