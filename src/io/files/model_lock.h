// The hold of this program on its open model: while a model is open, its lock file beside the
// model file ("<model file>.lock") carries an exclusive advisory lock (flock), so that a second
// program that would open the same model is told who holds it instead of writing over it.
//
// The lock belongs to the open file description, so the system releases it with the process,
// however the process ends (a crash, SIGKILL): a lock file left behind by such an end holds no
// lock and is taken over by the next program. The lock file holds the process number of its
// holder, for the message of the refused program.
#pragma once

#include <array>
#include <csignal>
#include <string>

namespace quelm::io {

// `state().io.model_lock`: the lock this program holds (none: fd -1). Released with the record.
struct ModelLock {
  ModelLock() = default;
  ~ModelLock();
  ModelLock(const ModelLock&) = delete;
  ModelLock& operator=(const ModelLock&) = delete;
  int fd = -1;
  std::string model;      // the model file, as canonical path
  std::string lock_file;  // its lock file
  // The lock file's name for the signal handler that ends the program at once (`held` 1 while
  // `lock_path` holds the whole name of a lock this program holds).
  std::array<char, 4096> lock_path{};
  volatile std::sig_atomic_t held = 0;
};

// Takes the lock of the model file `path` for this program (a lock it holds on another model
// is released first; one on the same model is kept). False, with "the model <path> is open in
// another program (process <n>)" in `message`, when another program holds it. Where no lock
// file can be made (a folder that is missing or not writable) the result is true without a
// lock: the opening of the model reports its own reason.
bool lock_model_file(const std::string& path, std::string& message);
// Releases the lock this program holds and removes its lock file; nothing when it holds none.
void unlock_model_file();
// Removes the lock file of the lock this program holds, leaving the lock to the end of the
// process. Async-signal-safe: for the signal handler that ends the program at once.
void remove_lock_file_now();
// In a forked copy of this program (a worker): closes the copy's descriptor of the lock and
// forgets the lock, so that the copy neither keeps the lock held beyond this program's end
// nor removes its file.
void leave_model_lock_in_copy();
// Whether another program holds the model file `path` open (`message` then says so); this
// program's own lock does not count. The state of the locks is left as it was.
bool model_file_held_elsewhere(const std::string& path, std::string& message);

}  // namespace quelm::io
