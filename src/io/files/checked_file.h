// A file the program writes through a stream of its own (not on a unit of the pool), checked to
// its end: the result and picture files of the evaluations, the design files of the macros, the
// script log and journal. Every byte goes through io::checked_write; a write, flush or close that
// fails is kept with the file's name and the system's reason ("cannot write fr.dat: No space
// left on device") and noted for the layer that started the work (write_checks.h), unless the
// owner tells it itself. No cut file is left behind:
//
// - Replace: the text goes into a new file beside the target, which takes the target's place
//   when it is closed whole (FileReplacement); a failure removes it and leaves the target as it
//   was. A device (/dev/null) is written in place.
// - Log: written at the file's end and flushed after every text, for a file that must hold
//   what was written up to any moment (the log of a run that may end by a signal). A failure
//   cuts the file back to the end of the last text written whole; later texts are dropped.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::io {

class FileReplacement;

class CheckedFile {
 public:
  enum class Mode { Replace, Log };
  // Whether a failure is noted for the layer above, or told by the owner.
  enum class Failures { Noted, OwnerTells };

  CheckedFile();
  // A file still open is closed as `close` does, but nothing is noted (the program state may be
  // going with it); one that an exception leaves is given up (a replacement is removed and its
  // target stays; a log keeps what it holds).
  ~CheckedFile();
  CheckedFile(const CheckedFile&) = delete;
  CheckedFile& operator=(const CheckedFile&) = delete;

  // Opens the file (an open one is closed first). False when it cannot be opened: `failure()`
  // gives "cannot open <file>: <reason>", noted as a failed write is (unless the owner tells
  // it).
  bool open(std::string name, Mode mode, Failures failures = Failures::Noted);
  // A stream opened elsewhere (with a lock of its own, say), written as a log from its end.
  void adopt(std::FILE* stream, std::string name, Failures failures = Failures::Noted);

  bool is_open() const { return stream_ != nullptr; }
  // The name the file was opened with (the target of a replacement).
  const std::string& name() const { return name_; }

  // Writes the text; false once a write of the file has failed (nothing more is written).
  bool write(std::string_view text);
  bool print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The stream's buffer handed to the file.
  bool flush();
  // Closes the file and, for a replacement written whole, puts it in the target's place. True
  // when every byte reached the file; false after a failure, with the file removed (a
  // replacement) or cut back (a log). Closing a file that is not open is true.
  bool close();

  // Whether a write, flush or close of the file failed.
  bool failed() const { return failed_; }
  // The failure of the last open or of a write since: empty while there is none; its error
  // number.
  const std::string& failure() const { return failure_; }
  int error() const { return error_; }

 private:
  void fail(int error);

  std::FILE* stream_ = nullptr;
  std::string name_;
  Mode mode_ = Mode::Replace;
  Failures failures_ = Failures::Noted;
  std::unique_ptr<FileReplacement> replacement_;
  std::int64_t whole_end_ = 0;  // a log: the end of the last text written whole
  int uncaught_ = 0;            // exceptions in flight at the open
  bool failed_ = false;
  int error_ = 0;
  std::string failure_;
};

// The lines, each ended by "\n", as the whole file: a new file that takes the place of one of
// its name only when written whole (Mode::Replace). Empty, or the failure ("cannot open ...",
// "cannot write ...").
std::string write_text_file(const std::string& name, const std::vector<std::string>& lines,
                            CheckedFile::Failures failures = CheckedFile::Failures::Noted);

}  // namespace quelm::io
