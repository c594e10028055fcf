#include "io/files/model_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/program_state.h"

namespace quelm::io {

namespace {

namespace fs = std::filesystem;

// Attempts at a lock whose file its holder removed between our open and our lock.
constexpr int kLockAttempts = 5;

std::string canonical(const std::string& path) {
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(fs::path(path), ec);
  return ec ? fs::path(path).lexically_normal().string() : p.string();
}

std::string system_reason(int error) { return std::strerror(error); }

// The holder that a lock file names, for the message: " (process <n>)", or nothing.
std::string holder_text(int fd) {
  char buffer[24] = {};
  const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
  const long pid = n > 0 ? std::strtol(buffer, nullptr, 10) : 0;
  return pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string();
}

enum class Take { Taken, Held, Failed };

// Opens the lock file and locks it without waiting. Taken: `fd` holds the lock. Held: another
// program holds it (`message` says so). Failed: the system's reason in `message`.
Take try_lock(const std::string& model, const std::string& lock_file, int& fd,
              std::string& message) {
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    fd = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
      message = "cannot open " + lock_file + ": " + system_reason(errno);
      return Take::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      // A file system without locks: the model is opened as before, without a lock.
      if (error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS) return Take::Taken;
      if (error == EWOULDBLOCK) message = "the model " + model + " is open in another program" + holder_text(fd);
      else message = "cannot lock " + lock_file + ": " + system_reason(error);
      ::close(fd);
      fd = -1;
      return error == EWOULDBLOCK ? Take::Held : Take::Failed;
    }
    // A holder that ends its hold removes the lock file while it still holds it. A lock taken
    // on such a removed file would not be seen by the next program: the file locked must still
    // be the one under the name.
    struct stat held {}, named {};
    if (::fstat(fd, &held) == 0 && ::stat(lock_file.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino)
      return Take::Taken;
    ::close(fd);
    fd = -1;
  }
  message = "cannot lock " + lock_file + ": it is removed and made again by other programs";
  return Take::Failed;
}

// Removes the lock file while the lock is still held, so that no other program can lock the
// name in between, then gives the lock up.
void release(int& fd, const std::string& lock_file) {
  if (fd < 0) return;
  ::unlink(lock_file.c_str());
  ::close(fd);
  fd = -1;
}

}  // namespace

ModelLock::~ModelLock() {
  held = 0;
  release(fd, lock_file);
}

bool lock_model_file(const std::string& path, std::string& message) {
  ModelLock& lock = *state().io.model_lock;
  const std::string model = canonical(path);
  if (lock.fd >= 0 && lock.model == model) return true;
  unlock_model_file();
  const std::string lock_file = model + ".lock";
  int fd = -1;
  const Take take = try_lock(path, lock_file, fd, message);
  if (take == Take::Held) return false;
  // Where no lock file can be made (a folder that is not there or not writable), the model is
  // opened without a lock, as before: the opening and the saves report their own reasons.
  message.clear();
  if (take == Take::Failed) return true;
  // The holder, for the message of a program that is refused (a lock without the number
  // still holds; the refused program is then told without it).
  const std::string pid = std::to_string(::getpid()) + "\n";
  const bool named = ::ftruncate(fd, 0) == 0 &&
                     ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
  static_cast<void>(named);
  lock.fd = fd;
  lock.model = model;
  lock.lock_file = lock_file;
  if (lock_file.size() < lock.lock_path.size()) {
    lock_file.copy(lock.lock_path.data(), lock_file.size());
    lock.lock_path[lock_file.size()] = '\0';
    lock.held = 1;
  }
  return true;
}

void unlock_model_file() {
  ModelLock& lock = *state().io.model_lock;
  lock.held = 0;
  release(lock.fd, lock.lock_file);
  lock.model.clear();
  lock.lock_file.clear();
}

void remove_lock_file_now() {
  const ModelLock& lock = *state().io.model_lock;
  if (lock.held != 0) ::unlink(lock.lock_path.data());
}

void leave_model_lock_in_copy() {
  ModelLock& lock = *state().io.model_lock;
  lock.held = 0;
  if (lock.fd >= 0) ::close(lock.fd);
  lock.fd = -1;
  lock.model.clear();
  lock.lock_file.clear();
}

bool model_file_held_elsewhere(const std::string& path, std::string& message) {
  const ModelLock& lock = *state().io.model_lock;
  const std::string model = canonical(path);
  if (lock.fd >= 0 && lock.model == model) return false;
  const std::string lock_file = model + ".lock";
  int fd = -1;
  const Take take = try_lock(path, lock_file, fd, message);
  if (take == Take::Taken) release(fd, lock_file);
  // A lock file that cannot be made says nothing about other programs: the write that follows
  // reports its own reason.
  return take == Take::Held;
}

}  // namespace quelm::io
