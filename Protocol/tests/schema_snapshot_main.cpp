// Writes the schema snapshot of the compiled descriptors to the path given:
//   schema_snapshot Protocol/tests/schema_snapshot.txt
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "schema_snapshot.h"

// The exit status is 2 for a wrong argument count and 1 when a descriptor is missing or the write
// fails.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <snapshot file to write>\n", argv[0]);
    return 2;
  }
  std::vector<std::string> missing;
  const auto files = schema::CompiledFiles(&missing);
  for (const std::string& name : missing) std::fprintf(stderr, "not linked: %s\n", name.c_str());
  // Returns before the output is opened, so an incomplete set of descriptors cannot truncate an
  // existing snapshot.
  if (!missing.empty()) return 1;
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << schema::SnapshotText(schema::Render(files));
  // Closing flushes the buffer, so the test below catches late write errors as well as a failed
  // open.
  out.close();
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
