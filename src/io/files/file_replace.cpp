#include "io/files/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace quelm::io {

namespace {

// The new file's name: the target's with the suffix, its last part cut where the two together
// would be longer than a name the file system takes.
std::string name_beside(const std::string& target, std::string_view suffix) {
  const std::size_t slash = target.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t room = NAME_MAX > suffix.size() ? NAME_MAX - suffix.size() : 0;
  std::string name = target.substr(0, start) + target.substr(start, room);
  name += suffix;
  return name;
}

// The folder that holds the file, for its entry to be written to the disk.
std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The closed file's data on disk; 0 or the error number.
int sync_by_name(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

}  // namespace

std::string file_failure(std::string_view what, std::string_view file, int error) {
  std::string text(what);
  text += ' ';
  text += file;
  text += ": ";
  text += std::strerror(error);
  return text;
}

FileReplacement::FileReplacement(std::string target, std::string_view suffix) : target_(std::move(target)) {
  struct stat st {};
  in_place_ = ::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
  written_ = in_place_ ? target_ : name_beside(target_, suffix);
}

FileReplacement::~FileReplacement() {
  if (!done_) abandon();
}

void FileReplacement::abandon() {
  done_ = true;
  if (!in_place_) std::remove(written_.c_str());
}

std::string FileReplacement::commit() {
  done_ = true;
  if (in_place_) return {};
  if (const int error = sync_by_name(written_); error != 0) {
    std::remove(written_.c_str());
    return file_failure("cannot write", written_, error);
  }
  if (std::rename(written_.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    std::remove(written_.c_str());
    return file_failure("cannot replace", target_, error);
  }
  // The new directory entry, on disk as well.
  const int fd = ::open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return {};
}

}  // namespace quelm::io
