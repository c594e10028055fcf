// The file layer beneath the program's unit numbers: a table from unit number to connected
// file, with the operations of the Fortran runtime that the program's file layouts assume.
//
// - Formatted sequential files are lines ended by "\n".
// - Unformatted sequential records are framed by their length in bytes, a 32-bit
//   little-endian integer, before and after the data.
// - Unformatted direct-access records have a fixed length; a shorter write is padded with
//   zero bytes.
// - A sequential write makes the written record the last of the file (what followed the
//   current position is cut off), as after a rewind and a write.
//
// Every operation returns an IOSTAT (iostat.h) and never ends the program; the message of
// the last failure is kept per table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/files/text_lines.h"
#include "io/units/iostat.h"

namespace quelm::io {

enum class FileStatus { Old, New, Replace, Scratch, Unknown };
enum class FileAccess { Sequential, Direct, Append };
enum class FileForm { Formatted, Unformatted };
enum class CloseStatus { Keep, Delete };

struct OpenSpec {
  std::string file;  // not used for Scratch
  FileStatus status = FileStatus::Unknown;
  FileAccess access = FileAccess::Sequential;
  FileForm form = FileForm::Formatted;
  int recl = 0;          // direct access: record length in bytes
  bool read_only = false;
  // The opener looks at the status of the close and reports a failed write itself (with the
  // file's name and the system's reason): it is not noted for the layer above.
  bool reports_write_failure = false;
};

class UnitTable {
 public:
  UnitTable();
  // Closes every unit; scratch files are deleted. The program state around the table goes
  // too, so a failure is noted nowhere: the program's end closes its units by `close_all`.
  ~UnitTable();
  UnitTable(const UnitTable&) = delete;
  UnitTable& operator=(const UnitTable&) = delete;

  // Connects the file to the unit. A unit that is connected already is closed first; a file
  // connected to another unit is refused.
  int open(int unit, const OpenSpec& spec);
  // Disconnects the unit; closing a unit that is not connected is no error. A write that
  // failed since the unit was opened, or the close itself, makes it fail with the file's name
  // and the system's reason ("cannot write a.svg: No space left on device"), also when the
  // caller did not look at the failed write's status; the failure is noted for the layer that
  // started the work (write_checks.h) unless the opener reports it. No cut file is left: a
  // file this open created is removed, a file appended to goes back to its length at the open
  // (a file updated in place, a device, stays as it is).
  int close(int unit, CloseStatus status = CloseStatus::Keep);
  // At the end of the program: closes every unit still connected as `close` does (the last
  // buffered block written, a scratch file deleted). A unit whose write or close failed is
  // noted for the layer that ends the run (write_checks.h) with the file's name, also when
  // its opener reports its failures: it never closed the unit, so it reports nothing. kIostatOk,
  // or kIostatError when a unit failed (the message of the last one).
  int close_all();
  // In a copy of the process (a worker made by fork) each unit shares its file position with
  // the parent's: a read, write or seek of the copy would move the parent's. Every seekable
  // unit gets a descriptor of its own on the same file, at the same position and under the
  // same number, so that the stream and its buffer go on as they were.
  void own_descriptors_in_copy();
  // In such a copy: disconnects a unit that is the parent's without a read, write, seek or
  // removal of its file (no buffered bytes are written, a scratch file stays for the parent).
  void let_go_in_copy(int unit);
  int rewind(int unit);
  int backspace(int unit);
  int endfile(int unit);  // cuts the file off at the current position

  bool is_open(int unit) const;
  // The unit a file is connected to (by its canonical path), or 0.
  int unit_of(const std::string& path) const;
  // The name the unit was opened with (empty for scratch files and free units).
  std::string name_of(int unit) const;
  bool is_formatted(int unit) const;
  // The number of the record the last sequential read or write took (the line of a text
  // file), counted from the start of the file: 0 after opening or rewinding, one less after a
  // backspace; 0 for a unit that is not connected.
  long record_number(int unit) const;
  // The reads of the unit stopped at a line longer than kLongestLine (until it is rewound or
  // backspaced).
  bool line_refused(int unit) const;

  // Unformatted sequential records.
  int write_record(int unit, std::span<const std::byte> data);
  int read_record(int unit, std::vector<std::byte>& data);
  // Unformatted direct-access records, numbered from 1.
  int write_direct(int unit, int rec, std::span<const std::byte> data);
  int read_direct(int unit, int rec, std::vector<std::byte>& data);
  // Formatted sequential records. With advance false the last record gets no line end and
  // the next write continues it.
  int write_lines(int unit, const std::vector<std::string>& records, bool advance = true);
  // Marks the unit as a result file of the calculations (its opener, calc/eval's result file
  // header, does): a real whose value is undefined there (a division by a zero current, a
  // quantity of no run) reaches its records as the editing spells it ("Infinity", "NaN"), and
  // is written as 0 in its field, whatever section wrote it. Until the unit is closed.
  void mark_results(int unit);
  // The next line, without its line end. A line longer than `kLongestLine` characters (a file
  // of another kind read as text, a device of endless bytes such as /dev/zero) is not taken
  // into memory: the read fails with kIostatBadRecord and "line 3 of pm.poc is longer than
  // 1048576 characters", and so does every further read until the unit is rewound or
  // backspaced.
  int read_line(int unit, std::string& line);
  // The bound of every text read (io/files/text_lines.h).
  static constexpr std::size_t kLongestLine = kLongestTextLine;

  // Text of the last failure.
  const std::string& message() const { return message_; }
  // The system's error number of the last open, write or close that failed (0 for none).
  int last_error() const { return last_error_; }
  // Keeps the text of a failure found above this layer (a bad format, bad input data).
  void note(std::string message) { message_ = std::move(message); }
  // A write statement on the unit whose editing failed (a bad format, an item its edit
  // descriptor cannot take) wrote no record: the file is not whole. Kept as the unit's failed
  // write ("cannot write pm.BCH: <the editing's reason>"), which the close reports.
  void keep_refused_write(int unit, std::string_view reason);

 private:
  struct Connection {
    std::FILE* fp = nullptr;
    std::string name;       // as opened
    std::string canonical;  // for the "connected to another unit" test
    OpenSpec spec;
    bool scratch = false;
    bool writing = false;       // last operation was a write
    bool may_have_tail = true;  // records may follow the current position
    bool partial_line = false;  // a non-advancing write left its line open
    bool overlong_line = false;  // a read stopped inside a line longer than kLongestLine
    long records = 0;           // sequential records before the current position
    int write_error = 0;        // the error number of the first write that failed
    std::string write_failure;  // and its text, which the close reports
    bool regular = true;        // a regular file (a device or a pipe has no tail to cut off)
    bool created = false;       // the open made the file (it was not there, or it was replaced)
    std::int64_t start_size = 0;  // the file's length at the open (appending)
    bool results = false;         // a result file: undefined reals written as 0
  };

  Connection* find(int unit);
  const Connection* find(int unit) const;
  int fail(int iostat, std::string message);
  int write_failed(Connection& c, int unit);
  // The first failed write of the connection: kept, and noted unless the opener reports it.
  // `reason` for a failure that is not the system's (else the text of the error number).
  void mark_failed(Connection& c, int error, std::string_view reason = {});
  // A flush of the connection's buffer, checked.
  void flush(Connection& c);
  // The line a non-advancing write left open ended, and the buffer flushed.
  void end_partial_line(Connection& c);
  // The cut file after a failed write, as `close` says.
  void undo_cut_file(const Connection& c);
  int prepare_write(Connection& c);
  void prepare_read(Connection& c);

  std::map<int, Connection> units_;
  std::string message_;
  int last_error_ = 0;
  bool ending_ = false;  // the table is destroyed: the program state around it goes too
};

// Builds one unformatted record from values, in the byte order of the file layer.
class RecordWriter {
 public:
  RecordWriter& i2(std::int16_t v);
  RecordWriter& i4(std::int32_t v);
  RecordWriter& i8(std::int64_t v);
  RecordWriter& r4(float v);
  RecordWriter& r8(double v);
  RecordWriter& l4(bool v);  // a 32-bit logical: 1 true, 0 false
  // Text of exactly `length` bytes: cut, or padded with blanks.
  RecordWriter& text(std::string_view v, std::size_t length);
  template <class T>
  RecordWriter& array(std::span<const T> values) {
    for (const T& v : values) put(v);
    return *this;
  }
  const std::vector<std::byte>& bytes() const { return bytes_; }
  void clear() { bytes_.clear(); }

 private:
  void put(std::int16_t v) { i2(v); }
  void put(std::int32_t v) { i4(v); }
  void put(std::int64_t v) { i8(v); }
  void put(float v) { r4(v); }
  void put(double v) { r8(v); }
  void raw(const void* p, std::size_t n);
  std::vector<std::byte> bytes_;
};

// The records of one unit written one after another: each built in `writer()`, then `put()`;
// after a failed write no further record is tried, and `ok()` says whether every one was written.
class RecordSequence {
 public:
  RecordSequence(UnitTable& units, int unit) : units_(units), unit_(unit) {}
  RecordWriter& writer() { return writer_; }
  void put() {
    if (ok_) ok_ = units_.write_record(unit_, writer_.bytes()) == kIostatOk;
    writer_.clear();
  }
  bool ok() const { return ok_; }

 private:
  UnitTable& units_;
  int unit_;
  RecordWriter writer_;
  bool ok_ = true;
};

// Takes values out of one unformatted record. Reading past the end of the record sets the
// status to kIostatPastRecord and gives zero values.
class RecordReader {
 public:
  explicit RecordReader(std::span<const std::byte> bytes) : bytes_(bytes) {}
  std::int16_t i2();
  std::int32_t i4();
  std::int64_t i8();
  float r4();
  double r8();
  bool l4();
  std::string text(std::size_t length);
  template <class T>
  void array(std::span<T> out) {
    for (T& v : out) v = get(static_cast<T*>(nullptr));
  }
  std::size_t remaining() const { return bytes_.size() - pos_; }
  int iostat() const { return iostat_; }

 private:
  std::int16_t get(std::int16_t*) { return i2(); }
  std::int32_t get(std::int32_t*) { return i4(); }
  std::int64_t get(std::int64_t*) { return i8(); }
  float get(float*) { return r4(); }
  double get(double*) { return r8(); }
  bool raw(void* p, std::size_t n);
  std::span<const std::byte> bytes_;
  std::size_t pos_ = 0;
  int iostat_ = 0;
};

}  // namespace quelm::io
