// Fuzzes the resource update's unpacking and file writing into a scratch
// root whose "tempData" already holds the updater's own files, as during an
// update. The input is a difference list (the text before the first NUL
// byte) and then one chunk per record in list order: a byte whose low seven
// bits are the chunk's length, then its bytes; with the top bit set they are
// the data as downloaded (any bytes for zlib), else the file's content,
// packed here as the server packs it. The list is used only when the update
// would accept it. Then:
// - a packed content within the record's size (plus the unpacking slack)
//   is stored: it cannot fail on a list the update accepted;
// - a stored file holds the unpacked bytes, and keeps them while the later
//   records are stored (the last record of a name wins);
// - "tempData" holds the updater's files, unchanged, and the stored files,
//   nothing else (no temporary copy), and nothing lands outside it.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "CVersion.h"
#include "ResourceManager.h"
#include "UpdateTestSupport.h"
#include "base/Log.h"

namespace {

// Bytes beyond a record's size that unpacking may take (as the updater).
constexpr std::size_t kSlack = 262144;
// Records stored per input, so one input stays quick.
constexpr int kMaxRecords = 32;
// The updater's files as an update in progress leaves them.
const std::map<std::string, std::string> kOwnFiles = {
    {"savemd5list.dat", "1,ui/a.png,00,10\n"}, {"game_tem.ver", "1.2.5"}, {"resource_tem.ver", "37"}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static updatetest::ScratchDir* root = [] {
    engine::setLogHook([](const std::string&) {});
    return new updatetest::ScratchDir;
  }();
  static CVersion* version = new CVersion;
  const std::string temp = root->path + "tempData/";
  std::error_code ignored;
  std::filesystem::remove_all(root->path, ignored);
  std::filesystem::create_directories(temp);
  for (const auto& [name, content] : kOwnFiles) updatetest::WriteFile(temp + name, content);

  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\0');
  const std::string listText = input.substr(0, cut);
  const std::string chunks = cut == std::string::npos ? std::string() : input.substr(cut + 1);

  ResourceManager::Settings settings;
  settings.maxFileBytes = 1 << 20;  // keeps the unpacking buffer small
  tables::Md5List list(listText.data(), static_cast<unsigned>(listText.size()));
  if (!ResourceManager::CheckDiffList(list, settings).empty()) return 0;

  ResourceManager manager(root->path, *version, {}, settings);
  std::map<std::string, std::string> stored = kOwnFiles;
  std::size_t at = 0;
  int count = 0;
  for (const auto& entry : list.records) {
    if (++count > kMaxRecords) break;
    const tables::Md5ListRecord& record = *entry.second;
    const unsigned head = at < chunks.size() ? static_cast<unsigned char>(chunks[at++]) : 0;
    const std::string bytes = chunks.substr(std::min(at, chunks.size()), head & 0x7f);
    at += bytes.size();
    const bool raw = head & 0x80;
    const std::string downloaded = raw ? bytes : updatetest::Pack(bytes);
    const bool saved = manager._SaveResToTemDir(downloaded, record.FileSize, record.Name);
    if (!raw && bytes.size() <= static_cast<std::size_t>(record.FileSize) + kSlack && !saved) std::abort();
    if (!saved) continue;
    const std::string landed = updatetest::ReadFile(temp + record.Name);
    if (!raw && landed != bytes) std::abort();
    if (landed.size() > static_cast<std::size_t>(record.FileSize) + kSlack) std::abort();
    stored[record.Name] = landed;
  }
  if (updatetest::ListFiles(root->path) != [&] {
        std::map<std::string, std::string> below;
        for (const auto& [name, content] : stored) below["tempData/" + name] = content;
        return below;
      }())
    std::abort();
  return 0;
}
