/*
 * Keeps C stdio streams under Fortran-style unit numbers and turns record operations into
 * positioned reads and writes on them. An open checks the request, closes what the unit held and
 * stores a Connection in units_; the record calls look it up there, test form and access, then
 * pass through prepare_write or prepare_read, which handle the change of direction and the cutting
 * of old content. The flags writing, may_have_tail, partial_line and overlong_line carry the
 * stream's state from one call to the next. A failed write sticks to its connection through
 * mark_failed, so that the close still reports it. RecordWriter and RecordReader at the end pack
 * values into the bytes of one record and take them out again.
 */
#include "io/units/unit_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>

#include "base/file_names.h"
#include "io/files/text_lines.h"
#include "io/units/iostat.h"
#include "io/units/write_checks.h"

namespace quelm::io {

// The length words and the values of a record are copied straight from memory with no byte
// swapping, so the layout on disk is the layout of the machine.
static_assert(std::endian::native == std::endian::little,
              "the file layouts are little-endian; this build assumes a little-endian machine");

namespace fs = std::filesystem;

namespace {

// Two spellings of one path must compare equal, so links and ".." are resolved. The weak form also
// accepts a path whose last parts do not exist yet, which a file about to be created needs. When
// resolving fails, the path is compared as it was given.
std::string canonical_name(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return ec ? path : p.string();
}

// Records longer than this are checked against the file's size before their memory is taken.
constexpr std::int32_t kRecordSizeCheckAbove = 1 << 20;

// Records up to this length are written with their framing in one call.
constexpr std::size_t kFramedInOneWrite = 64;

// Besides moving, a successful seek writes out pending output and clears the end-of-file mark,
// which several callers use it for even when the position stays the same.
bool seek(std::FILE* fp, std::int64_t offset, int whence) {
  return ::fseeko(fp, static_cast<off_t>(offset), whence) == 0;
}

// This is the position as the caller of the stream sees it, buffered bytes counted, not that of
// the descriptor, which may have read ahead. It is -1 when the stream cannot tell.
std::int64_t tell(std::FILE* fp) { return static_cast<std::int64_t>(::ftello(fp)); }

// The spellings of a real that is not finite in a field of the editing (format_write.cpp).
bool undefined_real(std::string_view word) {
  // At most one sign is taken off, and the rest must match as a whole with its case: "-Inf" is
  // one, while "INF" and "Info" are not.
  if (!word.empty() && (word[0] == '+' || word[0] == '-')) word.remove_prefix(1);
  return word == "Infinity" || word == "Inf" || word == "NaN";
}

// Only blanks and tabs part the words; "1.0,NaN" is one word and is therefore left alone.
bool field_end(char ch) { return ch == ' ' || ch == '\t'; }

// Whether the record may hold such a spelling (most hold none: they are left as they are).
bool undefined_reals_in(const std::string& record) {
  // "Infinity" needs no search of its own because it contains "Inf". A hit may still be ordinary
  // text such as "Info"; the word by word test decides.
  return record.find("Inf") != std::string::npos || record.find("NaN") != std::string::npos;
}

// Each word of the record (between blanks and tabs) that is such a spelling becomes a 0 at the
// right of its place, the columns kept.
void undefined_reals_as_zero(std::string& record) {
  std::size_t k = 0;
  while (k < record.size()) {
    if (field_end(record[k])) {
      ++k;
      continue;
    }
    std::size_t end = k;
    while (end < record.size() && !field_end(record[end])) ++end;
    // The sign is blanked with the rest of the word. In "x  -Inf" the word covers places 3 to 6:
    // places 3 to 5 become blanks and place 6 the 0, so the length stays 7.
    if (undefined_real(std::string_view(record).substr(k, end - k))) {
      std::fill(record.begin() + static_cast<std::ptrdiff_t>(k),
                record.begin() + static_cast<std::ptrdiff_t>(end) - 1, ' ');
      record[end - 1] = '0';
    }
    k = end;
  }
}

}  // namespace

UnitTable::UnitTable() = default;

// The flag must be set before the first close: mark_failed looks at it and then does not call
// note_write_failure. Each close erases its entry, which ends the loop.
UnitTable::~UnitTable() {
  ending_ = true;
  while (!units_.empty()) close(units_.begin()->first);
}

// Looks up without inserting; `units_[unit]` would create an empty connection with a null stream.
// The pointer is valid until the unit is closed.
UnitTable::Connection* UnitTable::find(int unit) {
  auto it = units_.find(unit);
  return it == units_.end() ? nullptr : &it->second;
}

const UnitTable::Connection* UnitTable::find(int unit) const {
  auto it = units_.find(unit);
  return it == units_.end() ? nullptr : &it->second;
}

// Hands the status back so that a caller can store the message and return in one statement. A
// success does not clear the message, so it means something only after a failure.
int UnitTable::fail(int iostat, std::string message) {
  message_ = std::move(message);
  return iostat;
}

// write_error doubles as the "has failed" flag, so an unknown error 0 is turned into EIO. Later
// failures update last_error_ but leave the connection's first error and text as they are, since
// the first one names the cause, and the failure is noted once at most.
void UnitTable::mark_failed(Connection& c, int error, std::string_view reason) {
  if (error == 0) error = EIO;
  last_error_ = error;
  if (c.write_error != 0) return;
  c.write_error = error;
  const std::string_view name = c.scratch ? std::string_view("a scratch file") : std::string_view(c.name);
  c.write_failure = reason.empty() ? write_failure_text(name, error)
                                   : "cannot write " + std::string(name) + ": " + std::string(reason);
  if (!c.spec.reports_write_failure && !ending_) note_write_failure(c.write_failure);
}

// Reads errno, so it has to follow the failing call directly, with nothing between that could
// change it. The message is that of the connection's first failure, which may be older than this
// one.
int UnitTable::write_failed(Connection& c, int) {
  mark_failed(c, errno);
  return fail(kIostatError, c.write_failure);
}

// EINVAL only serves as a nonzero mark here; the text comes from the given reason. A unit opened
// for reading only is passed over, as there is no written file to spoil.
void UnitTable::keep_refused_write(int unit, std::string_view reason) {
  if (Connection* c = find(unit); c && !c->spec.read_only) mark_failed(*c, EINVAL, reason);
}

void UnitTable::flush(Connection& c) {
  if (checked_flush(c.fp) != 0) mark_failed(c, errno);
}

// Works by name and size, so it must run after the stream is closed: bytes still in the buffer
// would otherwise reach the file after the cut. A file of 100 bytes that was appended to and grew
// to 160 goes back to 100.
void UnitTable::undo_cut_file(const Connection& c) {
  if (c.scratch || c.write_error == 0) return;
  struct stat st {};
  // A device or a pipe written in place is never removed nor cut.
  if (::stat(c.name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  if (c.created) {
    std::remove(c.name.c_str());
  } else if (c.spec.access == FileAccess::Append && st.st_size > c.start_size) {
    if (::truncate(c.name.c_str(), static_cast<off_t>(c.start_size)) != 0) return;
  }
}

// The refusals down to the search for another unit come before `close(unit)`, so they leave the
// unit's present file connected. Those after it (a directory, a missing or an existing file, a
// failed fopen) leave the unit free.
int UnitTable::open(int unit, const OpenSpec& given) {
  OpenSpec spec = given;
  if (unit < 0) return fail(kIostatBadUnit, "illegal unit number " + std::to_string(unit));
  if (spec.access == FileAccess::Direct && spec.recl <= 0)
    return fail(kIostatOpenFailed, "direct access needs a positive record length");

  Connection c;
  // Copied before the separators may be changed below: the name that was really opened is kept in
  // c.name, not in c.spec.file.
  c.spec = spec;
  if (spec.status == FileStatus::Scratch) {
    close(unit);
    c.fp = std::tmpfile();
    if (!c.fp) return fail(kIostatOpenFailed, "cannot open a scratch file: " + std::string(std::strerror(errno)));
    // A scratch file has no name to show, to compare or to remove; tmpfile's file disappears when
    // its stream is closed. It starts empty, so there is no tail to cut.
    c.scratch = true;
    c.may_have_tail = false;
    units_[unit] = std::move(c);
    return kIostatOk;
  }

  if (spec.file.empty()) return fail(kIostatOpenFailed, "no file name given for unit " + std::to_string(unit));
  // An existing file named with "\\" as separator (a name stored by an earlier release) is
  // found under the separator of this platform.
  if (spec.status != FileStatus::New && spec.status != FileStatus::Replace) {
    std::error_code ec;
    std::string native = with_native_separators(spec.file);
    if (native != spec.file && !fs::exists(spec.file, ec) && fs::exists(native, ec))
      spec.file = native;
  }
  std::string canon = canonical_name(spec.file);
  for (const auto& [other, conn] : units_) {
    // The unit's own entry is skipped, so a unit may open its present file again.
    if (other != unit && !conn.scratch && conn.canonical == canon)
      return fail(kIostatOpenFailed, "file '" + spec.file + "' is connected to unit " + std::to_string(other));
  }
  // Must come before the existence test: closing writes out the buffer and may remove or shorten a
  // file after a failed write, which can be the very file opened here.
  close(unit);

  std::error_code ec;
  bool exists = fs::exists(spec.file, ec);
  if (exists && fs::is_directory(spec.file, ec))
    return fail(kIostatOpenFailed, "cannot open directory '" + spec.file + "'");
  // "r+b" keeps the content and needs the file to exist, "w+b" creates or empties it. Appending
  // uses the same modes and a seek to the end, not "a", so a later rewind and write is possible.
  const char* mode = nullptr;
  switch (spec.status) {
    case FileStatus::Old:
      if (!exists) return fail(kIostatOpenFailed, "cannot open file '" + spec.file + "': No such file or directory");
      mode = spec.read_only ? "rb" : "r+b";
      break;
    case FileStatus::New:
      if (exists) return fail(kIostatOpenFailed, "cannot open file '" + spec.file + "': File exists");
      mode = "w+b";
      break;
    case FileStatus::Replace:
      mode = "w+b";
      break;
    case FileStatus::Unknown:
    case FileStatus::Scratch:
      mode = exists ? (spec.read_only ? "rb" : "r+b") : "w+b";
      break;
  }
  c.fp = std::fopen(spec.file.c_str(), mode);
  // A file that exists but may not be written is tried again for reading. The unit's read_only
  // flag stays as the opener gave it.
  if (!c.fp && exists && std::strcmp(mode, "r+b") == 0) c.fp = std::fopen(spec.file.c_str(), "rb");
  if (!c.fp) {
    last_error_ = errno;
    return fail(kIostatOpenFailed, "cannot open file '" + spec.file + "': " + std::strerror(last_error_));
  }
  c.name = spec.file;
  c.canonical = canon;
  struct stat st {};
  // When fstat fails the file counts as regular, so the cutting before a write is still tried and
  // its failure reported.
  c.regular = ::fstat(::fileno(c.fp), &st) != 0 || S_ISREG(st.st_mode);
  // Only old content can follow the position. For a fresh or emptied file this spares the first
  // write a flush and a cut.
  c.may_have_tail = exists && spec.status != FileStatus::Replace;
  // Decides what a failed write leads to at the close: a file made or emptied by this open is
  // removed, another one is kept.
  c.created = !exists || spec.status == FileStatus::Replace;
  if (spec.access == FileAccess::Append) {
    seek(c.fp, 0, SEEK_END);
    // The length before the first appended byte, to which a failed append is cut back.
    c.start_size = tell(c.fp);
    c.may_have_tail = false;
  }
  units_[unit] = std::move(c);
  return kIostatOk;
}

// The order matters: the open line is ended, the buffer flushed, the stream closed, and only then
// is the result judged, since a full disk may show up only at the flush or the fclose. `c` refers
// into the map, so the erase comes last.
int UnitTable::close(int unit, CloseStatus status) {
  auto it = units_.find(unit);
  if (it == units_.end()) return kIostatOk;
  Connection& c = it->second;
  int result = kIostatOk;
  if (c.partial_line && checked_write(c.fp, c.name, "\n", 1) != 1) mark_failed(c, errno);
  // Catches an error that the stream remembers though no call marked it on the connection.
  if (c.write_error == 0 && std::ferror(c.fp)) mark_failed(c, EIO);
  if (!c.spec.read_only) flush(c);
  // Cleared so that a failing fclose is not explained by an error left from some earlier call.
  errno = 0;
  if (std::fclose(c.fp) != 0) mark_failed(c, errno);
  if (c.write_error != 0) {
    last_error_ = c.write_error;
    result = fail(kIostatError, c.write_failure);
    // With Delete the file is removed just below anyway.
    if (status == CloseStatus::Keep) undo_cut_file(c);
  }
  if (status == CloseStatus::Delete && !c.scratch) {
    std::error_code ec;
    fs::remove(c.name, ec);
    // Replaces the message of an earlier failed write. A file that is already gone gives no error
    // here.
    if (ec) result = fail(kIostatOpenFailed, "cannot delete '" + c.name + "': " + ec.message());
  }
  units_.erase(it);
  return result;
}

int UnitTable::close_all() {
  int result = kIostatOk;
  while (!units_.empty()) {
    const int unit = units_.begin()->first;
    // Copied before the close, which erases the connection; the text is still available afterwards
    // in message_.
    const bool opener_reports = units_.begin()->second.spec.reports_write_failure;
    if (close(unit) == kIostatOk) continue;
    result = kIostatError;
    // Any other failure was noted when it happened (close notes one found at the close).
    if (opener_reports) note_write_failure(message_);
  }
  return result;
}

// Works on the descriptor beneath the stream. One that cannot be queried or opened again is
// skipped and goes on sharing its position.
void UnitTable::own_descriptors_in_copy() {
  for (auto& [unit, c] : units_) {
    const int fd = ::fileno(c.fp);
    if (fd < 0) continue;
    // Reading the position moves nothing; a pipe or a terminal has none to share.
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    // The flags supply the access mode for the new open. Neither O_CREAT nor O_TRUNC is passed on,
    // so the file's content is untouched.
    const int status = ::fcntl(fd, F_GETFL);
    const int fd_flags = ::fcntl(fd, F_GETFD);
    if (at < 0 || status < 0 || fd_flags < 0) continue;
    // A fresh open of the descriptor's own link is a new open file (with a position of its
    // own), also of a file that is deleted already.
    const int mode = (status & (O_ACCMODE | O_APPEND)) | O_CLOEXEC;
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    int own = ::open(link.c_str(), mode);
    if (own < 0 && !c.scratch && !c.name.empty()) own = ::open(c.name.c_str(), mode);
    if (own < 0) continue;
    // The number is taken over only when the new descriptor stands at the old position; otherwise
    // the stream's buffer would no longer fit the place it was read from. dup3 replaces the file
    // behind `fd` in one step and keeps its close-on-exec setting.
    if (::lseek(own, at, SEEK_SET) == at)
      (void)::dup3(own, fd, (fd_flags & FD_CLOEXEC) != 0 ? O_CLOEXEC : 0);
    ::close(own);
  }
}

// The fork also copied the parent's unwritten buffer. An ordinary close would write those bytes a
// second time and could end an open line or remove the file.
void UnitTable::let_go_in_copy(int unit) {
  auto it = units_.find(unit);
  if (it == units_.end()) return;
  std::FILE* fp = it->second.fp;
  // The stream's descriptor points at the null device first: what closing the stream writes
  // or seeks reaches no file of the parent.
  if (const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC); null >= 0) {
    (void)::dup3(null, ::fileno(fp), O_CLOEXEC);
    ::close(null);
  }
  std::fclose(fp);
  units_.erase(it);
}

// An open line is ended and flushed before the move, or its end would be missing from the file.
// The whole file now follows the position, so may_have_tail makes the next sequential write cut
// it. A unit that is not connected is no error here.
int UnitTable::rewind(int unit) {
  Connection* c = find(unit);
  if (!c) return kIostatOk;
  end_partial_line(*c);
  seek(c->fp, 0, SEEK_SET);
  c->writing = false;
  c->may_have_tail = true;
  c->overlong_line = false;
  c->records = 0;
  return kIostatOk;
}

int UnitTable::endfile(int unit) {
  Connection* c = find(unit);
  if (!c) return fail(kIostatBadUnit, "unit " + std::to_string(unit) + " is not connected");
  // Ends and flushes first, so that the position includes the buffered bytes; cutting before that
  // would let them be written past the new end.
  end_partial_line(*c);
  std::int64_t pos = tell(c->fp);
  if (c->regular && ::ftruncate(::fileno(c->fp), static_cast<off_t>(pos)) != 0)
    return fail(kIostatError, "endfile failed: " + std::string(std::strerror(errno)));
  // Brings the stream back in step with the file, which was cut behind its back through the
  // descriptor.
  seek(c->fp, pos, SEEK_SET);
  c->may_have_tail = false;
  return kIostatOk;
}

// Steps back one record by what the file holds, not by the record count. At the start of the file
// it does nothing and succeeds.
int UnitTable::backspace(int unit) {
  Connection* c = find(unit);
  if (!c) return fail(kIostatBadUnit, "unit " + std::to_string(unit) + " is not connected");
  if (c->spec.access == FileAccess::Direct) return fail(kIostatWrongMode, "backspace on a direct-access unit");
  end_partial_line(*c);
  std::int64_t pos = tell(c->fp);
  if (pos <= 0) return kIostatOk;
  if (c->spec.form == FileForm::Unformatted) {
    std::int32_t len = 0;
    // The length word after the record tells how far back it starts. At position 18 the word at 14
    // says 10, and 18 - 8 - 10 gives 0, the start of the leading length word. A length that would
    // lead before the start of the file is refused.
    if (pos < 8 || !seek(c->fp, pos - 4, SEEK_SET) || std::fread(&len, 4, 1, c->fp) != 1 || len < 0 ||
        pos - 8 - len < 0)
      return fail(kIostatBadRecord, "damaged record framing in backspace");
    seek(c->fp, pos - 8 - len, SEEK_SET);
  } else {
    // Back over the line end of the previous record, then to the start of that record.
    std::int64_t p = pos - 1;
    // In "ab\ncd\n" at position 6, p starts at 5 and goes down to 3, where the byte before it is
    // the line end of "ab"; the line "cd" starts there. Starting at pos - 1 skips the record's own
    // line end.
    while (p > 0) {
      seek(c->fp, p - 1, SEEK_SET);
      if (std::fgetc(c->fp) == '\n') break;
      --p;
    }
    seek(c->fp, p, SEEK_SET);
  }
  c->writing = false;
  c->may_have_tail = true;
  c->overlong_line = false;
  // The count may already be 0 although records precede the position, as after an open for
  // appending, which counts from 0.
  if (c->records > 0) --c->records;
  return kIostatOk;
}

bool UnitTable::is_open(int unit) const { return find(unit) != nullptr; }

// Scratch files are passed over: their canonical name is empty.
int UnitTable::unit_of(const std::string& path) const {
  std::string canon = canonical_name(path);
  for (const auto& [unit, c] : units_)
    if (!c.scratch && c.canonical == canon) return unit;
  return 0;
}

std::string UnitTable::name_of(int unit) const {
  const Connection* c = find(unit);
  return c ? c->name : std::string();
}

bool UnitTable::is_formatted(int unit) const {
  const Connection* c = find(unit);
  return c && c->spec.form == FileForm::Formatted;
}

long UnitTable::record_number(int unit) const {
  const Connection* c = find(unit);
  return c ? c->records : 0;
}

bool UnitTable::line_refused(int unit) const {
  const Connection* c = find(unit);
  return c != nullptr && c->overlong_line;
}

// Every writer calls this after its own checks and before its first byte. Callers test the result
// as a condition, which relies on kIostatOk being zero.
int UnitTable::prepare_write(Connection& c) {
  if (c.spec.read_only) return fail(kIostatWrongMode, "write on a unit opened for reading only");
  if (!c.writing) {
    seek(c.fp, 0, SEEK_CUR);  // stdio needs a positioning call between a read and a write
    c.writing = true;
  }
  // What follows the position in a file is cut off before the record is written; a device
  // (a terminal, the null device, a full one) has nothing to cut.
  if (c.may_have_tail && c.regular && c.spec.access != FileAccess::Direct) {
    flush(c);
    std::int64_t pos = tell(c.fp);
    // The record would stand before the old tail: the file the writer means is not written.
    if (::ftruncate(::fileno(c.fp), static_cast<off_t>(pos)) != 0) return write_failed(c, 0);
    seek(c.fp, pos, SEEK_SET);
    c.may_have_tail = false;
  }
  return kIostatOk;
}

// The record count is not raised, as write_lines counted the line when it was begun. A failure is
// only marked; it comes out at the next failed write or at the close.
void UnitTable::end_partial_line(Connection& c) {
  if (c.partial_line && checked_write(c.fp, c.name, "\n", 1) != 1) mark_failed(c, errno);
  c.partial_line = false;
  if (!c.spec.read_only) flush(c);
}

// The counterpart of prepare_write: stdio does not allow a read straight after a write without a
// flush or a positioning between them.
void UnitTable::prepare_read(Connection& c) {
  if (c.writing) {
    flush(c);
    seek(c.fp, 0, SEEK_CUR);
    c.writing = false;
  }
}

int UnitTable::write_record(int unit, std::span<const std::byte> data) {
  Connection* c = find(unit);
  if (!c) return fail(kIostatBadUnit, "unit " + std::to_string(unit) + " is not connected");
  if (c->spec.form != FileForm::Unformatted || c->spec.access == FileAccess::Direct)
    return fail(kIostatWrongMode, "unformatted sequential write on unit " + std::to_string(unit) + " of another kind");
  // Keeps the length, and the length with its 8 bytes of framing, within the signed 32-bit range.
  if (data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - 8)
    return fail(kIostatError, "record too long");
  if (int rc = prepare_write(*c)) return rc;
  std::int32_t len = static_cast<std::int32_t>(data.size());
  bool written = false;
  if (data.size() <= kFramedInOneWrite) {
    // A short record (the graphics write millions of them) goes out framed in one call.
    std::array<std::byte, kFramedInOneWrite + 8> framed;
    std::memcpy(framed.data(), &len, 4);
    // An empty span may hold a null pointer, which memcpy must not get even for 0 bytes. Three
    // bytes of data give 11: the length at 0, the data at 4, the length again at 7.
    if (len > 0) std::memcpy(framed.data() + 4, data.data(), data.size());
    std::memcpy(framed.data() + 4 + data.size(), &len, 4);
    written = checked_write(c->fp, c->name, framed.data(), data.size() + 8) == data.size() + 8;
  } else {
    written = checked_write(c->fp, c->name, &len, 4) == 4 &&
              checked_write(c->fp, c->name, data.data(), data.size()) == data.size() &&
              checked_write(c->fp, c->name, &len, 4) == 4;
  }
  if (!written) return write_failed(*c, unit);
  ++c->records;
  return kIostatOk;
}

int UnitTable::read_record(int unit, std::vector<std::byte>& data) {
  Connection* c = find(unit);
  if (!c) return fail(kIostatBadUnit, "unit " + std::to_string(unit) + " is not connected");
  if (c->spec.form != FileForm::Unformatted || c->spec.access == FileAccess::Direct)
    return fail(kIostatWrongMode, "unformatted sequential read on unit " + std::to_string(unit) + " of another kind");
  prepare_read(*c);
  std::int32_t head = 0, tail = 0;
  std::size_t got = std::fread(&head, 1, 4, c->fp);
  // Nothing at all where a length word should stand is the normal end of the file; one to three
  // bytes are a damaged record.
  if (got == 0) return fail(kIostatEnd, "end of file on unit " + std::to_string(unit));
  if (got != 4 || head < 0) return fail(kIostatBadRecord, "damaged record framing on unit " + std::to_string(unit));
  // A long record is compared with what the file still holds before allocating, so a damaged
  // length cannot ask for gigabytes; a short one is read at once (the positioning to the end of
  // the file would throw the stream's buffer away on every record) and a short read tells.
  if (head > kRecordSizeCheckAbove) {
    std::int64_t here = tell(c->fp);
    seek(c->fp, 0, SEEK_END);
    std::int64_t size = tell(c->fp);
    seek(c->fp, here, SEEK_SET);
    // `here` stands just behind the leading length word, so the data and the 4 bytes of the
    // trailing one must still fit. The sum is taken in 64 bits and cannot overflow.
    if (here + head + 4 > size) return fail(kIostatBadRecord, "truncated record on unit " + std::to_string(unit));
  }
  data.resize(static_cast<std::size_t>(head));
  if ((head > 0 && std::fread(data.data(), 1, data.size(), c->fp) != data.size()) ||
      std::fread(&tail, 1, 4, c->fp) != 4)
    return fail(kIostatBadRecord, "truncated record on unit " + std::to_string(unit));
  // Both length words must agree. After this or a truncated record the position is not put back,
  // and the record is not counted.
  if (tail != head) return fail(kIostatBadRecord, "damaged record framing on unit " + std::to_string(unit));
  ++c->records;
  return kIostatOk;
}

int UnitTable::write_direct(int unit, int rec, std::span<const std::byte> data) {
  Connection* c = find(unit);
  if (!c) return fail(kIostatBadUnit, "unit " + std::to_string(unit) + " is not connected");
  if (c->spec.access != FileAccess::Direct || c->spec.form != FileForm::Unformatted)
    return fail(kIostatWrongMode, "direct-access write on a sequential unit");
  if (rec < 1) return fail(kIostatBadRecord, "record number " + std::to_string(rec) + " out of range");
  if (data.size() > static_cast<std::size_t>(c->spec.recl))
    return fail(kIostatPastRecord, "write past the end of a direct-access record");
  if (int rc = prepare_write(*c)) return rc;
  // Record 3 of length 100 starts at byte 200. The product is taken in 64 bits, so large files do
  // not overflow it.
  std::int64_t offset = static_cast<std::int64_t>(rec - 1) * c->spec.recl;
  // The full record length is written each time, so a shorter write also clears what the old
  // record held behind it.
  std::vector<std::byte> buf(static_cast<std::size_t>(c->spec.recl), std::byte{0});
  if (!data.empty()) std::memcpy(buf.data(), data.data(), data.size());
  if (!seek(c->fp, offset, SEEK_SET) || checked_write(c->fp, c->name, buf.data(), buf.size()) != buf.size())
    return write_failed(*c, unit);
  return kIostatOk;
}

int UnitTable::read_direct(int unit, int rec, std::vector<std::byte>& data) {
  Connection* c = find(unit);
  if (!c) return fail(kIostatBadUnit, "unit " + std::to_string(unit) + " is not connected");
  if (c->spec.access != FileAccess::Direct || c->spec.form != FileForm::Unformatted)
    return fail(kIostatWrongMode, "direct-access read on a sequential unit");
  if (rec < 1) return fail(kIostatBadRecord, "record number " + std::to_string(rec) + " out of range");
  prepare_read(*c);
  std::int64_t offset = static_cast<std::int64_t>(rec - 1) * c->spec.recl;
  data.resize(static_cast<std::size_t>(c->spec.recl));
  // A record that is only partly there counts as missing too. The record count stays out of direct
  // access altogether.
  if (!seek(c->fp, offset, SEEK_SET) || std::fread(data.data(), 1, data.size(), c->fp) != data.size())
    return fail(kIostatBadRecord, "record " + std::to_string(rec) + " does not exist on unit " + std::to_string(unit));
  return kIostatOk;
}

// The mark lives in the connection, so it goes with the close, and a unit that is not connected is
// ignored.
void UnitTable::mark_results(int unit) {
  if (Connection* c = find(unit)) c->results = true;
}

int UnitTable::write_lines(int unit, const std::vector<std::string>& records, bool advance) {
  Connection* c = find(unit);
  if (!c) return fail(kIostatBadUnit, "unit " + std::to_string(unit) + " is not connected");
  if (c->spec.form != FileForm::Formatted || c->spec.access == FileAccess::Direct)
    return fail(kIostatWrongMode, "formatted write on unit " + std::to_string(unit) + " of another kind");
  if (int rc = prepare_write(*c)) return rc;
  std::string shown;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string* rp = &records[i];
    if (c->results && undefined_reals_in(records[i])) {
      // The caller's records are const, so the change is made in a copy, and only for a record
      // that may need it.
      shown = records[i];
      undefined_reals_as_zero(shown);
      rp = &shown;
    }
    const std::string& r = *rp;
    bool last = i + 1 == records.size();
    // The line end goes between records in any case and after the last one only when advancing.
    if ((!r.empty() && checked_write(c->fp, c->name, r.data(), r.size()) != r.size()) ||
        ((!last || advance) && checked_write(c->fp, c->name, "\n", 1) != 1))
      return write_failed(*c, unit);
  }
  // A line left open by a non-advancing write is counted when it is begun.
  if (!records.empty()) c->records += static_cast<long>(records.size()) - (c->partial_line ? 1 : 0);
  c->partial_line = !advance && !records.empty();
  return kIostatOk;
}

int UnitTable::read_line(int unit, std::string& line) {
  Connection* c = find(unit);
  if (!c) return fail(kIostatBadUnit, "unit " + std::to_string(unit) + " is not connected");
  if (c->spec.form != FileForm::Formatted || c->spec.access == FileAccess::Direct)
    return fail(kIostatWrongMode, "formatted read on unit " + std::to_string(unit) + " of another kind");
  prepare_read(*c);
  line.clear();
  const auto overlong = [&] {
    line.clear();
    const std::string_view name = c->scratch ? std::string_view("a scratch file") : std::string_view(c->name);
    return fail(kIostatBadRecord, overlong_line_text(name, c->records + 1));
  };
  // The position is in the middle of the refused line, so reading on would return its rest as if
  // it were a line.
  if (c->overlong_line) return overlong();
  int ch = std::fgetc(c->fp);
  // Only an end of file before the first character ends the reading; a last line without a line
  // end is returned as a line.
  if (ch == EOF) return fail(kIostatEnd, "end of file on unit " + std::to_string(unit));
  bool cut = false;
  while (ch != EOF && ch != '\n') {
    // One more than the longest is taken: the "\r" of a line written on another system.
    cut = line.size() > kLongestLine;
    if (cut) break;
    line.push_back(static_cast<char>(ch));
    ch = std::fgetc(c->fp);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();  // lines written on another system
  // A line of exactly kLongestLine characters followed by "\r" has lost it by now and passes; one
  // with any other character in that place is refused.
  if (cut || line.size() > kLongestLine) {
    c->overlong_line = true;
    return overlong();
  }
  ++c->records;
  return kIostatOk;
}

// ---- RecordWriter / RecordReader -------------------------------------------------------

void RecordWriter::raw(const void* p, std::size_t n) {
  const auto* b = static_cast<const std::byte*>(p);
  bytes_.insert(bytes_.end(), b, b + n);
}
RecordWriter& RecordWriter::i2(std::int16_t v) { raw(&v, 2); return *this; }
RecordWriter& RecordWriter::i4(std::int32_t v) { raw(&v, 4); return *this; }
RecordWriter& RecordWriter::i8(std::int64_t v) { raw(&v, 8); return *this; }
RecordWriter& RecordWriter::r4(float v) { raw(&v, 4); return *this; }
RecordWriter& RecordWriter::r8(double v) { raw(&v, 8); return *this; }
RecordWriter& RecordWriter::l4(bool v) { return i4(v ? 1 : 0); }
// "AB" with length 5 gives "AB" and three blanks, "ABCDEFG" gives "ABCDE". The length itself is
// not stored, so the reader must ask for the same one.
RecordWriter& RecordWriter::text(std::string_view v, std::size_t length) {
  std::size_t n = std::min(v.size(), length);
  raw(v.data(), n);
  bytes_.insert(bytes_.end(), length - n, std::byte{' '});
  return *this;
}

// Every value goes through here. With 6 bytes, a first i4 takes 4; a second finds 2 left, gives 0
// and moves to the end, so the 2 bytes are not handed out as a later i2. The status is never
// reset, so one look after the last value is enough.
bool RecordReader::raw(void* p, std::size_t n) {
  if (pos_ + n > bytes_.size()) {
    iostat_ = kIostatPastRecord;
    std::memset(p, 0, n);
    pos_ = bytes_.size();
    return false;
  }
  std::memcpy(p, bytes_.data() + pos_, n);
  pos_ += n;
  return true;
}
std::int16_t RecordReader::i2() { std::int16_t v; raw(&v, 2); return v; }
std::int32_t RecordReader::i4() { std::int32_t v; raw(&v, 4); return v; }
std::int64_t RecordReader::i8() { std::int64_t v; raw(&v, 8); return v; }
float RecordReader::r4() { float v; raw(&v, 4); return v; }
double RecordReader::r8() { double v; raw(&v, 8); return v; }
// Any nonzero value counts as true, not only the 1 that the writer stores.
bool RecordReader::l4() { return i4() != 0; }
std::string RecordReader::text(std::size_t length) {
  std::string s(length, ' ');
  // A failed read has filled the text with zero bytes; blanks are put back, as in a padded text.
  if (!raw(s.data(), length)) s.assign(length, ' ');
  return s;
}

}  // namespace quelm::io
