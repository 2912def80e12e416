// Fuzzes the reading of "ip.config", the list of directory endpoints
// shipped in the package: the input is the file. Every endpoint kept must
// be one the network layer then connects to (connectEndpoint refuses any
// other, and the probe would pick it over a good line), have a host, and be
// one of the file's lines with its white space removed, in file order.
// The probe itself connects and is left out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "DirectoryProbe.h"
#include "Session.h"
#include "base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::setLogHook([](const std::string&) {});
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> endpoints = parseDirectoryList(text);

  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line;
    for (std::size_t i = start; i < end; ++i)
      if (text[i] != ' ' && (text[i] < '\t' || text[i] > '\r')) line += text[i];
    lines.push_back(line);
    start = end + 1;
  }
  std::size_t next = 0;
  for (const std::string& endpoint : endpoints) {
    if (!isServerAddress(endpoint) || directoryHost(endpoint).empty()) std::abort();
    while (next < lines.size() && lines[next] != endpoint) ++next;
    if (next == lines.size()) std::abort();
    ++next;
  }
  return 0;
}
