// The one door of the bytes the program writes into its files, and the record of the writes
// that failed.
//
// Every writer of a file (the unit table, the model file's sink, the checked files of
// io/files/checked_file.h) hands its bytes to `checked_write` and its flushes to
// `checked_flush`. A write that fails (a full disk, a file size limit, an input/output error)
// is noted with the file's name and the system's reason, "cannot write pm.BCH: No space left
// on device", as a failure of the work in hand (base/work_control.h), unless the writer reports
// it itself: a script command ends with it as its error (`pcall` catches it), a menu shows it on
// the message line, and a run that did not hand it to a script ends with a non-zero status.
//
// A test makes the writes of one file fail after a number of bytes (`WriteLimit`), as a disk
// that fills up does, without a full device.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::io {

struct WriteChecks {
  // The test seam: writes to a file whose name contains `limit_name` fail after
  // `limit_bytes` bytes (negative: no limit).
  std::string limit_name;
  long long limit_bytes = -1;
};

// fwrite of n bytes to the file of that name (as the writer opened it); the count written.
// Short of n: the write failed, errno tells why.
std::size_t checked_write(std::FILE* fp, std::string_view name, const void* data, std::size_t n);
// fflush; 0, or EOF with errno set.
int checked_flush(std::FILE* fp);
// Whether the writes to the file of that name are counted against a test's `WriteLimit`: every
// byte of it is then to be written, none left as a hole.
bool write_limit_applies(std::string_view name);

// "cannot write <name>: <the system's text of the error number>".
std::string write_failure_text(std::string_view name, int error);
// Notes a failed write for the layer that started the work (base/work_control.h).
void note_write_failure(std::string text);

// For tests: while it lives, writes to a file whose name contains `name` fail with "No space
// left on device" once `bytes` bytes have been written to such files.
class WriteLimit {
 public:
  WriteLimit(std::string name, long long bytes);
  ~WriteLimit();
  WriteLimit(const WriteLimit&) = delete;
  WriteLimit& operator=(const WriteLimit&) = delete;
};

}  // namespace quelm::io
