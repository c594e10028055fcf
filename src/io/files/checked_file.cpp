/*
 * Writes text to a file and remembers the first failure, after which further writes are refused. A
 * log is appended to and flushed after each text, and a failure cuts it back to the last whole
 * text. A replacement is written under another name and takes the real name only when close finds
 * no failure.
 */
#include "io/files/checked_file.h"

#include <stdio_ext.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <exception>

#include "io/files/file_replace.h"
#include "base/work_control.h"
#include "io/units/write_checks.h"

namespace quelm::io {

namespace {

bool regular_file(std::FILE* stream) {
  struct stat st {};
  return ::fstat(::fileno(stream), &st) == 0 && S_ISREG(st.st_mode);
}

std::int64_t end_of(std::FILE* stream) {
  ::fseeko(stream, 0, SEEK_END);
  // Streams without a position, such as pipes, give -1 here and count as ending at 0.
  const off_t at = ::ftello(stream);
  return at < 0 ? 0 : static_cast<std::int64_t>(at);
}

}  // namespace

CheckedFile::CheckedFile() = default;

CheckedFile::~CheckedFile() {
  if (stream_ == nullptr) return;
  // More exceptions in flight than at opening means the work is being unwound, so a half-written
  // replacement is given up instead of committed.
  if (std::uncaught_exceptions() > uncaught_) {
    std::fclose(stream_);
    if (replacement_) replacement_->abandon();
    return;
  }
  // Keeps close from noting a failure while the object is being destroyed.
  failures_ = Failures::OwnerTells;
  close();
}

bool CheckedFile::open(std::string name, Mode mode, Failures failures) {
  close();
  name_ = std::move(name);
  mode_ = mode;
  failures_ = failures;
  failure_.clear();
  failed_ = false;
  error_ = 0;
  whole_end_ = 0;
  uncaught_ = std::uncaught_exceptions();
  if (mode == Mode::Replace) {
    replacement_ = std::make_unique<FileReplacement>(name_, ".writing");
    stream_ = std::fopen(replacement_->written().c_str(), "wb");
  } else {
    stream_ = std::fopen(name_.c_str(), "ab");
    if (stream_ != nullptr) whole_end_ = end_of(stream_);
  }
  if (stream_ == nullptr) {
    // Saved at once, since later calls may change errno.
    error_ = errno;
    failure_ = file_failure("cannot open", name_, error_);
    replacement_.reset();
    // The file the work was to write is not written.
    if (failures_ == Failures::Noted) note_failure(failure_);
    return false;
  }
  return true;
}

void CheckedFile::adopt(std::FILE* stream, std::string name, Failures failures) {
  close();
  stream_ = stream;
  name_ = std::move(name);
  mode_ = Mode::Log;
  failures_ = failures;
  failure_.clear();
  failed_ = false;
  uncaught_ = std::uncaught_exceptions();
  whole_end_ = stream_ != nullptr ? end_of(stream_) : 0;
}

void CheckedFile::fail(int error) {
  if (failed_) return;
  failed_ = true;
  error_ = error;
  failure_ = write_failure_text(name_, error);
  if (mode_ == Mode::Log && stream_ != nullptr) {
    // What the stream still holds is dropped, and the file ends with the last whole text.
    __fpurge(stream_);
    // With whole_end_ at 120 and 30 bytes of a failed text on disk, the file is cut from 150 back
    // to 120. Only regular files can be cut.
    if (regular_file(stream_) && ::ftruncate(::fileno(stream_), static_cast<off_t>(whole_end_)) == 0)
      ::fseeko(stream_, static_cast<off_t>(whole_end_), SEEK_SET);
  }
  if (failures_ == Failures::Noted) note_write_failure(failure_);
}

bool CheckedFile::write(std::string_view text) {
  if (stream_ == nullptr || failed()) return false;
  if (checked_write(stream_, name_, text.data(), text.size()) != text.size()) {
    fail(errno);
    return false;
  }
  // A replacement's text may stay buffered, so its write error can first show in flush or close.
  if (mode_ != Mode::Log) return true;
  if (checked_flush(stream_) != 0) {
    fail(errno);
    return false;
  }
  const off_t at = ::ftello(stream_);
  if (at >= 0) whole_end_ = static_cast<std::int64_t>(at);
  return true;
}

bool CheckedFile::print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // The measuring pass uses up its argument list, so the second pass needs the other one. For "%d"
  // with 125, n is 3 and the terminator goes into the string's own extra byte.
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  return write(text);
}

bool CheckedFile::flush() {
  if (stream_ == nullptr || failed()) return stream_ == nullptr;
  if (checked_flush(stream_) != 0) {
    fail(errno);
    return false;
  }
  return true;
}

bool CheckedFile::close() {
  if (stream_ == nullptr) return !failed();
  if (!failed() && checked_flush(stream_) != 0) fail(errno);
  // Otherwise fclose would write the leftover buffer behind the point where the log was cut.
  if (failed() && mode_ == Mode::Log) __fpurge(stream_);
  // Cleared so that an fclose failing without a reason is reported as EIO, not with a stale code.
  errno = 0;
  if (std::fclose(stream_) != 0 && !failed()) fail(errno != 0 ? errno : EIO);
  stream_ = nullptr;
  if (replacement_) {
    if (failed()) {
      replacement_->abandon();
    } else if (std::string reason = replacement_->commit(); !reason.empty()) {
      failed_ = true;
      failure_ = std::move(reason);
      if (failures_ == Failures::Noted) note_write_failure(failure_);
    }
    replacement_.reset();
  }
  return !failed();
}

std::string write_text_file(const std::string& name, const std::vector<std::string>& lines,
                            CheckedFile::Failures failures) {
  CheckedFile file;
  if (!file.open(name, CheckedFile::Mode::Replace, failures)) return file.failure();
  // Stops at the first failed write; close then abandons the replacement and the failure text is
  // returned.
  for (const std::string& line : lines)
    if (!file.write(line) || !file.write("\n")) break;
  file.close();
  return file.failed() ? file.failure() : std::string();
}

}  // namespace quelm::io
