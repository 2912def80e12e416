// Writing below a directory the game owns ("tempData") without ever going
// through a symbolic link: every folder of a path is opened relative to the
// one before it with O_NOFOLLOW, and files are created the same way. A link
// found where a folder of ours belongs is removed (the link itself, never
// what it points to) and a real folder made in its place, so a planted link
// neither sends a write elsewhere nor blocks the update for good.
//
// POSIX only; any thread (nothing is shared between calls).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace nofollow {

// An open directory; closed when it goes.
class Dir {
public:
  Dir() = default;
  explicit Dir(int fd) : m_fd(fd) {}
  ~Dir();
  Dir(Dir&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
  Dir& operator=(Dir&& other) noexcept;
  Dir(const Dir&) = delete;
  Dir& operator=(const Dir&) = delete;
  bool ok() const { return m_fd >= 0; }
  int fd() const { return m_fd; }

private:
  int m_fd = -1;
};

// The folder `segments` below `root` (which is opened as it is: the
// platform's own path). Each segment is opened without following a link; a
// missing one is made (0700) when `create` is set; a link in its place is
// replaced by a folder when `create` is set, else refused. Not ok() when a
// segment is a file, cannot be made, or is a link and `create` is not set.
Dir OpenFolders(const std::string& root, const std::vector<std::string>& segments, bool create);

// Writes the bytes to `temp` in `dir` (made afresh: whatever had that name,
// a link included, is removed first; mode 0600) and renames it to `final`,
// which replaces a file or link of that name (rename never follows it).
// False, and no temporary file left, when any step fails.
bool ReplaceFile(const Dir& dir, const std::string& temp, const std::string& final, const void* data, std::size_t size);

// Appends the bytes to `name` in `dir`, made (0600) when missing; a link of
// that name is removed first and a file made in its place. False when it
// cannot be written.
bool AppendFile(const Dir& dir, const std::string& name, const void* data, std::size_t size);

}  // namespace nofollow
