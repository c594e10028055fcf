// A file written anew that takes the place of an older one of its name only when it is whole:
// the model and parameter files, the pictures. The content goes into a file beside the target
// (the target's name and a suffix such as ".saving"), which is written through to the disk and
// then renamed over the target; a write that fails on the way removes it, and the target stays
// as it was. A target that exists and is no regular file (a device such as /dev/null, a pipe)
// is written in place: renaming over it would replace the device by a file.
#pragma once

#include <string>
#include <string_view>

namespace quelm::io {

class FileReplacement {
 public:
  FileReplacement(std::string target, std::string_view suffix);
  // Removes the written file unless it has been committed (or is the target itself).
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  const std::string& target() const { return target_; }
  // The name to write to: the new file beside the target, or the target written in place.
  const std::string& written() const { return written_; }
  bool in_place() const { return in_place_; }

  // The written file, closed by the caller, put in the target's place: its data on disk, the
  // rename, the folder's entry on disk. Empty, or the reason ("cannot write <file>: <system's
  // text>", "cannot replace <target>: ..."); after a failure the written file is gone.
  std::string commit();
  // Removes the written file (not a target written in place).
  void abandon();

 private:
  std::string target_;
  std::string written_;
  bool in_place_ = false;
  bool done_ = false;
};

// "<what> <file>: <the system's text of the error number>", e.g. "cannot write a.svg: No
// space left on device".
std::string file_failure(std::string_view what, std::string_view file, int error);

}  // namespace quelm::io
