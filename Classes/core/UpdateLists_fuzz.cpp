// Fuzz target over the two lists the resource update reads from outside:
// the difference list as the server sends it (a CSV table checked before
// use) and the resume list "savemd5list.dat" read back from storage. Every
// record that survives must carry a name the update may write.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  tables::Md5List diff(text.data(), static_cast<unsigned>(text.size()));
  ResourceManager::Settings settings;
  if (ResourceManager::CheckDiffList(diff, settings).empty()) {
    for (const auto& entry : diff.records) {
      if (!ResourceManager::IsSafeResourceName(entry.second->Name) || entry.second->FileSize < 0) std::abort();
    }
  }

  tables::Md5List resume;
  ResourceManager::ParseSaveList(text, resume);
  for (const auto& entry : resume.records) {
    if (!ResourceManager::IsSafeResourceName(entry.second->Name)) std::abort();
  }
  return 0;
}
