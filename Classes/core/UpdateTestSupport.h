// Helpers shared by the resource-update tests and benchmark: a scratch
// directory removed afterwards, zlib packing, digests, difference lists in
// their CSV form and a listing of what landed in a directory. Test and demo
// code only.
#pragma once

#include <stdlib.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "MD5.h"

namespace updatetest {

// A fresh directory below the system's temporary directory.
struct ScratchDir {
  std::string path;  // ends with "/"
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "update-XXXXXX").string();
    path = std::string(mkdtemp(pattern.data())) + "/";
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
};

inline std::string Pack(const std::string& content) {
  uLongf size = compressBound(content.size());
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(content.data()),
           content.size());
  packed.resize(size);
  return packed;
}

inline std::string Md5Hex(const std::string& bytes) {
  MD5 digest;
  digest.GenerateMD5(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return digest.ToString();
}

struct Entry {
  int id;
  std::string name;
  std::string md5;
  long long size;
};

inline std::string DiffListCsv(const std::vector<Entry>& entries) {
  std::string csv = "Id,Name,Md5,FileSize\n";
  for (const Entry& e : entries) {
    csv += std::to_string(e.id) + "," + e.name + "," + e.md5 + "," + std::to_string(e.size) + "\n";
  }
  return csv;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& content) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// Every regular file below root, by its path relative to root.
inline std::map<std::string, std::string> ListFiles(const std::string& root) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); ++it) {
    if (it->is_regular_file()) {
      files[std::filesystem::relative(it->path(), root).generic_string()] = ReadFile(it->path().string());
    }
  }
  return files;
}

}  // namespace updatetest
