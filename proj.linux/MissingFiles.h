// Watches the engine log for files the package lacks: while it lives it
// holds the engine's log hook, passes every line on to a sink (standard
// error unless another is given) and keeps the name of each picture the
// texture cache could not read (the engine then draws its 32x32 stand-in),
// each bitmap font a label could not read and each sound the audio engine
// could not play (a label without a font and a missing sound show nothing).
//
// Only names the game asks for relative to the search paths count: those are
// the package's own files (a resource update may replace them, but the
// package must hold them). A file asked for by a full path is a file of the
// device (a download, a saved screenshot), which may be absent.
//
// It also keeps each line that reports missing data of the package, other
// than a file: a row a table lacks ("... has no row ..."), a file the
// game could not read ("... cannot read ...", a skeleton or a sheet) or a
// table missing from the package ("table ... is missing").
//
// The engine log hook is process-wide: one watch at a time, and no other
// hook (an engine::LogCapture) installed while it lives; it restores
// standard error when it goes. Lines may come from any thread (asynchronous
// texture loads log on the loader's): the list is kept under a lock.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class MissingFiles {
public:
  using Sink = std::function<void(const std::string&)>;

  explicit MissingFiles(Sink sink = nullptr);
  ~MissingFiles();
  MissingFiles(const MissingFiles&) = delete;
  MissingFiles& operator=(const MissingFiles&) = delete;

  // The package's files that could not be read or played, each once, in
  // the order of their first log line.
  std::vector<std::string> names() const;

  // The file a log line reports as unreadable or unplayable, or "" for any
  // other line.
  static std::string fileOf(const std::string& line);

  // The lines that reported missing data (not a file fileOf names), each
  // once, in order.
  std::vector<std::string> dataLines() const;
  static bool reportsMissingData(const std::string& line);

private:
  void note(const std::string& line);

  Sink m_sink;
  mutable std::mutex m_mutex;
  std::vector<std::string> m_names;
  std::vector<std::string> m_dataLines;
};
