/*
 * Passes writes and flushes to the C library and turns a short write into a lower count with errno
 * set. The test limit is shared program state: the writes use it up, a `WriteLimit` object sets
 * and clears it.
 */
#include "io/units/write_checks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/program_state.h"
#include "base/work_control.h"

namespace quelm::io {

namespace {

WriteChecks& checks() { return *state().io.writes; }

}  // namespace

// With 10 bytes of limit left and n = 16, 10 bytes are written, the limit drops to 0 and 10 is
// returned with ENOSPC; the next call writes nothing and returns 0.
std::size_t checked_write(std::FILE* fp, std::string_view name, const void* data, std::size_t n) {
  if (n == 0) return 0;
  WriteChecks& w = checks();
  const bool limited = w.limit_bytes >= 0 && !w.limit_name.empty() &&
                       name.find(w.limit_name) != std::string_view::npos;
  const std::size_t allowed =
      limited ? static_cast<std::size_t>(std::min<long long>(w.limit_bytes, static_cast<long long>(n))) : n;
  errno = 0;
  const std::size_t written = allowed == 0 ? 0 : std::fwrite(data, 1, allowed, fp);
  if (limited) w.limit_bytes -= static_cast<long long>(written);
  if (written < allowed) {
    if (errno == 0) errno = EIO;
    return written;
  }
  if (allowed < n) {
    // What the device took goes on to it, as a full disk keeps the blocks it had room for.
    std::fflush(fp);
    // Set after the flush, which may itself change errno.
    errno = ENOSPC;
  }
  return written;
}

bool write_limit_applies(std::string_view name) {
  // Must stay the same test as in `checked_write`; a limit used up to 0 still applies.
  const WriteChecks& w = checks();
  return w.limit_bytes >= 0 && !w.limit_name.empty() && name.find(w.limit_name) != std::string_view::npos;
}

int checked_flush(std::FILE* fp) {
  errno = 0;
  if (std::fflush(fp) == 0) return 0;
  if (errno == 0) errno = EIO;
  return EOF;
}

std::string write_failure_text(std::string_view name, int error) {
  std::string text = "cannot write ";
  text += name;
  text += ": ";
  text += std::strerror(error != 0 ? error : EIO);
  return text;
}

void note_write_failure(std::string text) { note_failure(std::move(text)); }

WriteLimit::WriteLimit(std::string name, long long bytes) {
  WriteChecks& w = checks();
  w.limit_name = std::move(name);
  w.limit_bytes = bytes;
}

WriteLimit::~WriteLimit() {
  WriteChecks& w = checks();
  w.limit_name.clear();
  w.limit_bytes = -1;
}

}  // namespace quelm::io
