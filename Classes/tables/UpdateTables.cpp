/*
 * Builds both file lists through one row filler, which fits either record type because the two
 * share field names and column positions. Md5List can also be edited afterwards, through its
 * records map.
 */
#include "UpdateTables.h"

namespace tables {

namespace {

template <class Record>
void FillFileRecord(const RowReader& row, Record& r) {
  r.Name = row.Text(1, "Name");
  r.Md5 = row.Text(2, "Md5");
  r.FileSize = row.Int(3, "FileSize");
}

}  // namespace

Md5List::Md5List() = default;

Md5List::Md5List(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, FillFileRecord<Md5ListRecord>);
}

void Md5List::AddMd5Item(int id, const std::string& name, const std::string& md5, int fileSize) {
  auto record = std::make_unique<Md5ListRecord>();
  record->Id = id;
  record->Name = name;
  record->Md5 = md5;
  record->FileSize = fileSize;
  // Assigning a fresh record drops the old one whole, so no pointer to an earlier record may be
  // kept across this call.
  records[id] = std::move(record);
}

int Md5List::modifyMd5Item(int id, const std::string& md5) {
  Md5ListRecord* record = FindRecord(*this, id);
  if (!record) return 0;
  record->Md5 = md5;
  return 1;
}

ResourceList::ResourceList(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, FillFileRecord<ResourceListRecord>);
}

}  // namespace tables
