/*
 * Reaches folders and files through open directory descriptors instead of full paths. A caller
 * first gets a Dir from OpenFolders, which walks down one segment at a time, and passes it to
 * ReplaceFile or AppendFile. These name their files relative to that descriptor, so the folders
 * above are not looked up again. Failures come back as a Dir that is not ok() or as false.
 */
#include "NoFollowFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace nofollow {

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

// Opens the folder `name` in `parent` without following a link.
int OpenFolderAt(int parent, const std::string& name) {
  return ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// False also when the name does not exist or cannot be examined.
bool IsLinkAt(int parent, const std::string& name) {
  struct stat st;
  return ::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// One write may take fewer bytes than asked: of 10 bytes it may take 4, and the next round then
// offers the other 6. A signal before any byte was written just repeats the call.
bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

Dir::~Dir() {
  if (m_fd >= 0) ::close(m_fd);
}

Dir& Dir::operator=(Dir&& other) noexcept {
  if (this != &other) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = other.m_fd;
    other.m_fd = -1;
  }
  return *this;
}

Dir OpenFolders(const std::string& root, const std::vector<std::string>& segments, bool create) {
  Dir current(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  for (const std::string& segment : segments) {
    if (!current.ok()) return Dir();
    // O_NOFOLLOW guards only the last component of a name, so a segment must be exactly one
    // component, and ".." must not lead back up.
    if (segment.empty() || segment == "." || segment == ".." || segment.find('/') != std::string::npos) return Dir();
    int fd = OpenFolderAt(current.fd(), segment);
    if (fd < 0 && create) {
      // A link in a folder's place is ours to remove; what it points to is not touched.
      if (IsLinkAt(current.fd(), segment)) ::unlinkat(current.fd(), segment.c_str(), 0);
      // EEXIST is no failure yet: the second open decides, and it refuses anything but a real
      // folder.
      if (::mkdirat(current.fd(), segment.c_str(), kFolderMode) == 0 || errno == EEXIST)
        fd = OpenFolderAt(current.fd(), segment);
    }
    // The assignment closes the parent, which was needed until the child was open.
    current = Dir(fd);
  }
  return current;
}

bool ReplaceFile(const Dir& dir, const std::string& temp, const std::string& final, const void* data,
                 std::size_t size) {
  if (!dir.ok()) return false;
  ::unlinkat(dir.fd(), temp.c_str(), 0);  // a leftover file or a planted link: the link itself goes
  const int fd = ::openat(dir.fd(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, data, size);
  // Closing can report a late write error, so it counts before the rename makes the file visible.
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::renameat(dir.fd(), temp.c_str(), dir.fd(), final.c_str()) != 0) {
    ::unlinkat(dir.fd(), temp.c_str(), 0);
    return false;
  }
  return true;
}

bool AppendFile(const Dir& dir, const std::string& name, const void* data, std::size_t size) {
  if (!dir.ok()) return false;
  if (IsLinkAt(dir.fd(), name)) ::unlinkat(dir.fd(), name.c_str(), 0);  // what it held was never ours
  const int fd = ::openat(dir.fd(), name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, kFileMode);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, data, size);
  // Close comes first in the condition so that it also runs after a failed write.
  return ::close(fd) == 0 && written;
}

}  // namespace nofollow
