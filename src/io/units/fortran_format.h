// Formatted and list-directed editing of values, as the Fortran runtime does it.
//
// The program's file layouts are defined by format specifications such as "(1X,3G13.7)" and
// by list-directed input and output; this unit turns output lists into records (lines without
// their line ends) and records into input lists, byte for byte as gfortran does for a
// formatted sequential file opened with the default BLANK='NULL' and PAD='YES'.
//
// No files here: the unit layer (unit_table.h) and internal files (strings) feed it. Records
// have no length limit (as for files): a caller writing into a character variable checks the
// length itself.
//
// Every failure is reported through the status and the message (gfortran's texts); nothing
// throws. Besides gfortran's edit descriptors, '\' leaves the record open like '$'.
// A statement's output is limited to 64 MiB, field widths to 100 000 characters.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quelm::io {

// A value of an output list. Text is written as it stands (a character variable of length n
// is passed as n characters, blank padded by the caller where the layout needs it).
using OutValue = std::variant<std::int32_t, std::int64_t, float, double, bool, std::string_view>;

// A character variable of an input list: input fills exactly `length` characters
// (blank padded or cut as Fortran assigns character values).
struct TextRef {
  std::string* text;
  int length;
};

// Where one value of an input list goes.
using InRef = std::variant<std::int32_t*, std::int64_t*, float*, double*, bool*, TextRef>;

// A parsed format specification, for example "(I5,2X,F10.3,/,3(A,:,','))".
// Parse errors are kept and reported as kIostatBadFormat when the format is used.
class Format {
 public:
  explicit Format(std::string_view spec);
  ~Format();
  Format(Format&&) noexcept;
  Format& operator=(Format&&) noexcept;

  bool ok() const;
  const std::string& error() const;  // parse error text, empty when ok

  struct Impl;
  const Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// Result of a formatted or list-directed write.
struct WriteResult {
  int iostat = 0;                    // 0, or a positive error (see iostat.h)
  std::string message;               // text of the error
  std::vector<std::string> records;  // the records written, without line ends (after an
                                     // error: those written before it)
  bool advance = true;               // false when "$" or "\" ended the output: the last
                                     // record gets no line end (a prompt)
};

WriteResult format_write(const Format& format, std::span<const OutValue> items);
// One record: a blank, then the items (INTEGER(4) in 11 columns, INTEGER(8) in 20, REAL(4)
// as 1PG16.9E2, REAL(8) as 1PG25.17E3, logicals as T or F, texts as they stand), separated
// by one blank except between two texts. No items: one empty record.
WriteResult list_write(std::span<const OutValue> items);

// A source of input records for formatted and list-directed input.
class RecordSource {
 public:
  virtual ~RecordSource() = default;
  // The next record into `line` (without its line end); returns 0, kIostatEnd at the end of
  // the file, or a positive error.
  virtual int next_record(std::string& line) = 0;
  // The text of the last failure of `next_record`; empty: "Error reading a record".
  virtual std::string failure() const { return {}; }
};

// Records held in memory (internal files, tests).
class StringSource : public RecordSource {
 public:
  explicit StringSource(std::vector<std::string> records) : records_(std::move(records)) {}
  int next_record(std::string& line) override;

 private:
  std::vector<std::string> records_;
  std::size_t next_ = 0;
};

struct ReadResult {
  int iostat = 0;  // 0, kIostatEnd, or a positive error
  std::string message;
};

// Each read starts with the next record of the source and leaves the rest of its last
// record unread, so that the next read starts with the record after it. Items read before
// an error or the end of the file keep their new values; the others are unchanged.
ReadResult format_read(const Format& format, RecordSource& source, std::span<const InRef> items);
ReadResult list_read(RecordSource& source, std::span<const InRef> items);

}  // namespace quelm::io
