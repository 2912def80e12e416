// Resource file lists: name, MD5 digest and size of each resource file.
// Md5List is the form of the update's difference lists and of its list of
// completed files; unlike the other tables it can start empty and be changed
// record by record, so it belongs to one thread at a time (the resource
// update's). ResourceList has the same columns and is read-only once built.
#pragma once

#include <string>

#include "TableSupport.h"

namespace tables {

struct Md5ListRecord {
  int Id = 0;
  std::string Name;  // path below the resource root, '/' between directories
  std::string Md5;   // 32 lowercase hexadecimal digits
  int FileSize = 0;  // bytes
};

class Md5List {
public:
  static const char* Filename() { return "Md5List.csv"; }
  Md5List();
  Md5List(const char* data, unsigned size);

  // Stores a new record under id, replacing any record already there.
  void AddMd5Item(int id, const std::string& name, const std::string& md5, int fileSize);
  // Sets the digest of an existing record: 1; 0 and no change when id is absent.
  int modifyMd5Item(int id, const std::string& md5);

  RecordMap<Md5ListRecord> records;
  std::string errorText;
};

struct ResourceListRecord {
  int Id = 0;
  std::string Name;
  std::string Md5;
  int FileSize = 0;
};

class ResourceList {
public:
  static const char* Filename() { return "ResourceList.csv"; }
  ResourceList(const char* data, unsigned size);

  RecordMap<ResourceListRecord> records;
  std::string errorText;
};

}  // namespace tables
