#include "store/modelfile/model_file_codecs.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "base/errors.h"
#include "base/text_helpers.h"
#include "io/units/fortran_format.h"
#include "io/units/iostat.h"

namespace quelm::store::mf {

static_assert(std::endian::native == std::endian::little,
              "the binary records are written as the values stand in memory, little-endian");

void Walker::bound(std::int64_t n, std::int64_t lo, std::int64_t hi, std::string_view what) {
  if (n >= lo && n <= hi) return;
  std::string range = std::to_string(lo) + ".." + std::to_string(hi);
  stop(Abort::Refused, std::string(what) + " " + std::to_string(n) + " outside " + range);
}

void Walker::stop(Abort::Kind kind, std::string message) { throw Abort{kind, std::move(message)}; }

void Walker::check_read(std::size_t real, float value) {
  if (after_read_ != nullptr) (*after_read_)();
  if (real == 0 || !checks_values) return;
  // A stored real is a length, a material value, a current or a result: none of them is
  // infinite or not a number, and the program computes with each as it is read.
  stop(Abort::Refused, record_name() + " holds " + number_text(value) +
                           " as its real number " + std::to_string(real) +
                           ", which is no finite number");
}

void Walker::check_written(std::size_t real, float value) {
  if (real == 0 || !checks_values) return;
  // The reader refuses such a file: a model file on disk is not replaced by one that cannot
  // be opened again.
  stop(Abort::Refused, record_name() + " would hold " + number_text(value) +
                           " as its real number " + std::to_string(real) +
                           ", which is no finite number");
}

namespace {

// What a refusal of a file that ends before a record adds where no model file ends: the last
// place the reader passed where one may end.
std::string no_end_here(const std::string& end_place) {
  if (end_place.empty()) return {};
  return ", where no model file ends (the last place where one may end is after " + end_place +
         ")";
}

// The first real of a record that is not a finite number, counted from 1 within the record.
class RealWatch {
 public:
  void start(bool look) {
    look_ = look;
    reals_ = 0;
    first_bad_ = 0;
    bad_value_ = 0.0f;
  }
  void look_at(std::span<const float> v) {
    if (look_ && first_bad_ == 0)
      for (std::size_t i = 0; i < v.size(); ++i)
        if (!std::isfinite(v[i])) {
          first_bad_ = reals_ + i + 1;
          bad_value_ = v[i];
          break;
        }
    reals_ += v.size();
  }
  // 0: none.
  std::size_t first_bad() const { return first_bad_; }
  float bad_value() const { return bad_value_; }

 private:
  bool look_ = false;
  std::size_t reals_ = 0;
  std::size_t first_bad_ = 0;
  float bad_value_ = 0.0f;
};

// ---- Binary records ---------------------------------------------------------------------------

class BinaryOut : public Fields {
 public:
  std::vector<std::byte> bytes;
  RealWatch watch;

  void i16(std::int16_t& v) override { raw(&v, 2); }
  void i32(std::int32_t& v) override { raw(&v, 4); }
  void key(std::int32_t& v, bool narrow) override {
    if (!narrow) return i32(v);
    auto s = static_cast<std::int16_t>(v);
    raw(&s, 2);
  }
  void f32(float& v) override {
    raw(&v, 4);
    watch.look_at(std::span<const float>(&v, 1));
  }
  void l32(bool& v) override {
    std::int32_t w = v ? 1 : 0;
    raw(&w, 4);
  }
  void flag(std::int32_t& v) override { raw(&v, 4); }
  void text(char* chars, std::size_t n) override { raw(chars, n); }
  void text(std::string& s, std::size_t n) override {
    std::string padded = blank_pad(s, n);
    raw(padded.data(), n);
  }
  void i16s(std::span<std::int16_t> v) override { raw(v.data(), v.size_bytes()); }
  void i32s(std::span<std::int32_t> v) override { raw(v.data(), v.size_bytes()); }
  void f32s(std::span<float> v) override {
    raw(v.data(), v.size_bytes());
    watch.look_at(v);
  }

 private:
  // Appended by a copy of the bytes, not an insertion: the sanitized build moves inserted
  // ranges byte by byte, and the 64 node lists of a model file (20 MB, most of them zeros) took
  // a tenth of the opening of a model there (which saves it first).
  void raw(const void* p, std::size_t n) {
    const std::size_t at = bytes.size();
    bytes.resize(at + n);
    if (n != 0) std::memcpy(bytes.data() + at, p, n);
  }
};

class BinaryIn : public Fields {
 public:
  // The record to read; `look` whether its reals are looked at (a model file's).
  void start(std::span<const std::byte> record, bool look) {
    bytes_ = record;
    pos_ = 0;
    wanted_ = 0;
    watch_.start(look);
  }
  // The first real of the record that is not a finite number, counted from 1 (0: none).
  std::size_t first_bad_real() const { return watch_.first_bad(); }
  float bad_value() const { return watch_.bad_value(); }
  // Bytes the fields asked for, and whether the record held exactly these.
  std::size_t wanted() const { return wanted_; }
  bool exact() const { return wanted_ == bytes_.size(); }

  void i16(std::int16_t& v) override { raw(&v, 2); }
  void i32(std::int32_t& v) override { raw(&v, 4); }
  void key(std::int32_t& v, bool narrow) override {
    if (!narrow) return i32(v);
    std::int16_t s = 0;
    raw(&s, 2);
    v = s;
  }
  void f32(float& v) override {
    raw(&v, 4);
    watch_.look_at(std::span<const float>(&v, 1));
  }
  void l32(bool& v) override {
    std::int32_t w = 0;
    raw(&w, 4);
    v = w != 0;
  }
  void flag(std::int32_t& v) override {
    std::int32_t w = 0;
    raw(&w, 4);
    v = w != 0 ? 1 : 0;
  }
  void text(char* chars, std::size_t n) override { raw(chars, n); }
  void text(std::string& s, std::size_t n) override {
    std::string t(n, ' ');
    raw(t.data(), n);
    s = std::string(trimmed(t));
  }
  void i16s(std::span<std::int16_t> v) override { raw(v.data(), v.size_bytes()); }
  void i32s(std::span<std::int32_t> v) override { raw(v.data(), v.size_bytes()); }
  void f32s(std::span<float> v) override {
    raw(v.data(), v.size_bytes());
    watch_.look_at(v);
  }

 private:
  RealWatch watch_;
  // A field beyond the record's end keeps its value; the record is refused afterwards.
  void raw(void* p, std::size_t n) {
    wanted_ += n;
    if (pos_ + n > bytes_.size()) {
      pos_ = bytes_.size();
      return;
    }
    if (n == 0) return;  // an empty field of an empty record (whose bytes may be null)
    std::memcpy(p, bytes_.data() + pos_, n);
    pos_ += n;
  }
  std::span<const std::byte> bytes_;
  std::size_t pos_ = 0;
  std::size_t wanted_ = 0;
};

class BinaryWriter : public Walker {
 public:
  explicit BinaryWriter(RecordSink& sink) : sink_(sink) {}
  Form form() const override { return Form::Binary; }
  bool reading() const override { return false; }
  void record(std::string_view, const Body& body) override {
    ++records;
    out_.bytes.clear();
    out_.watch.start(checks_values);
    body(out_);
    check_written(out_.watch.first_bad(), out_.watch.bad_value());
    sink_.put_record(out_.bytes);
  }

 private:
  RecordSink& sink_;
  BinaryOut out_;
};

class BinaryReader : public Walker {
 public:
  explicit BinaryReader(RecordInput& input) : input_(input) {}
  Form form() const override { return Form::Binary; }
  bool reading() const override { return true; }
  void record(std::string_view, const Body& body) override {
    ++records;
    const bool end_allowed = std::exchange(may_end, false);
    int status = input_.next_record(buffer_);
    if (status == io::kIostatEnd && end_allowed) throw FileEnded{};
    if (status == io::kIostatEnd)
      stop(Abort::Refused, file_label() + " ends before record " + std::to_string(records) +
                               no_end_here(end_place));
    if (status != 0)
      stop(Abort::Refused,
           "record " + std::to_string(records) + " is damaged (" + input_.message + ")");
    in_.start(buffer_, checks_values);
    body(in_);
    if (!in_.exact())
      stop(Abort::Refused, "record " + std::to_string(records) + " holds " +
                               std::to_string(buffer_.size()) + " bytes where " +
                               std::to_string(in_.wanted()) + " are expected");
    check_read(in_.first_bad_real(), in_.bad_value());
  }

 private:
  RecordInput& input_;
  std::vector<std::byte> buffer_;
  BinaryIn in_;
};

// ---- Formatted records ------------------------------------------------------------------------

class AsciiOut : public Fields {
 public:
  std::vector<io::OutValue> items;
  std::deque<std::string> texts;
  RealWatch watch;

  void clear() {
    items.clear();
    texts.clear();
  }
  void i16(std::int16_t& v) override { items.emplace_back(static_cast<std::int32_t>(v)); }
  void i32(std::int32_t& v) override { items.emplace_back(v); }
  void key(std::int32_t& v, bool) override { items.emplace_back(v); }
  void f32(float& v) override {
    items.emplace_back(v);
    watch.look_at(std::span<const float>(&v, 1));
  }
  void l32(bool& v) override { items.emplace_back(v); }
  void flag(std::int32_t& v) override { items.emplace_back(std::int32_t{v != 0 ? 1 : 0}); }
  void text(char* chars, std::size_t n) override {
    texts.emplace_back(chars, n);
    items.emplace_back(std::string_view(texts.back()));
  }
  void text(std::string& s, std::size_t n) override {
    texts.push_back(blank_pad(s, n));
    items.emplace_back(std::string_view(texts.back()));
  }
};

class AsciiIn : public Fields {
 public:
  std::vector<io::InRef> items;

  void clear() {
    items.clear();
    ints_.clear();
    texts_.clear();
    after_.clear();
  }
  // Puts the values read into the fields that need a conversion.
  void finish() {
    for (auto& f : after_) f();
  }

  void i16(std::int16_t& v) override {
    std::int32_t& t = ints_.emplace_back(v);
    items.emplace_back(&t);
    after_.emplace_back([&v, &t] { v = static_cast<std::int16_t>(t); });
  }
  void i32(std::int32_t& v) override { items.emplace_back(&v); }
  void key(std::int32_t& v, bool) override { items.emplace_back(&v); }
  void f32(float& v) override { items.emplace_back(&v); }
  void l32(bool& v) override { items.emplace_back(&v); }
  void flag(std::int32_t& v) override {
    std::int32_t& t = ints_.emplace_back(0);
    items.emplace_back(&t);
    after_.emplace_back([&v, &t] { v = t > 0 ? 1 : 0; });
  }
  void text(char* chars, std::size_t n) override {
    std::string& t = texts_.emplace_back(chars, n);
    items.emplace_back(io::TextRef{&t, static_cast<int>(n)});
    after_.emplace_back([chars, n, &t] {
      std::string padded = blank_pad(t, n);
      std::memcpy(chars, padded.data(), n);
    });
  }
  void text(std::string& s, std::size_t n) override {
    std::string& t = texts_.emplace_back(blank_pad(s, n));
    items.emplace_back(io::TextRef{&t, static_cast<int>(n)});
    after_.emplace_back([&s, &t] { s = std::string(trimmed(t)); });
  }

 private:
  std::deque<std::int32_t> ints_;
  std::deque<std::string> texts_;
  std::vector<std::function<void()>> after_;
};

class AsciiWriter : public Walker {
 public:
  explicit AsciiWriter(RecordSink& sink) : sink_(sink) {}
  Form form() const override { return Form::Ascii; }
  bool reading() const override { return false; }
  void record(std::string_view format, const Body& body) override {
    ++records;
    out_.clear();
    out_.watch.start(checks_values);
    body(out_);
    check_written(out_.watch.first_bad(), out_.watch.bad_value());
    io::WriteResult r = io::format_write(io::Format(format), out_.items);
    if (r.iostat != 0)
      stop(Abort::WriteFailed, "record " + std::to_string(records) + ": " + r.message);
    sink_.put_lines(r.records);
  }

 private:
  RecordSink& sink_;
  AsciiOut out_;
};

// The lines of the input as records for the formatted reads, counted for the messages.
class LineSource : public io::RecordSource {
 public:
  explicit LineSource(RecordInput& input) : input_(input) {}
  int next_record(std::string& line) override {
    int status = input_.next_line(line);
    if (status == 0) ++lines;
    return status;
  }
  int lines = 0;

 private:
  RecordInput& input_;
};

class AsciiReader : public Walker {
 public:
  explicit AsciiReader(RecordInput& input) : input_(input), source_(input) {}
  Form form() const override { return Form::Ascii; }
  bool reading() const override { return true; }
  std::string record_name() const override {
    return "record " + std::to_string(records) + " (line " + std::to_string(first_line_) + ")";
  }
  void record(std::string_view format, const Body& body) override {
    ++records;
    const bool end_allowed = std::exchange(may_end, false);
    in_.clear();
    body(in_);
    const int first_line = source_.lines + 1;
    first_line_ = first_line;
    io::ReadResult r;
    if (in_.items.empty()) {
      // A record without values is one line.
      std::string line;
      r.iostat = source_.next_record(line);
    } else {
      r = io::format_read(io::Format(format), source_, in_.items);
    }
    // The end before the first line of a record is a record boundary; within a record of
    // several lines the record is cut.
    const bool at_boundary = source_.lines == first_line - 1;
    if (r.iostat == io::kIostatEnd && end_allowed && at_boundary) throw FileEnded{};
    if (r.iostat == io::kIostatEnd && at_boundary)
      stop(Abort::Refused, file_label() + " ends before record " + std::to_string(records) +
                               " (line " + std::to_string(first_line) + ")" +
                               no_end_here(end_place));
    if (r.iostat == io::kIostatEnd)
      stop(Abort::Refused, file_label() + " ends inside record " + std::to_string(records) +
                               " (line " + std::to_string(first_line) + ", after line " +
                               std::to_string(source_.lines) + ")");
    if (r.iostat != 0)
      stop(Abort::Refused,
           "record " + std::to_string(records) + " (line " + std::to_string(first_line) +
               ") cannot be read: " + (r.message.empty() ? input_.message : r.message));
    if (input_.line_unended)
      stop(Abort::Refused, file_label() + " ends inside record " + std::to_string(records) +
                               " (line " + std::to_string(source_.lines) +
                               ", which has no line end)");
    in_.finish();
    std::size_t real = 0;
    float value = 0.0f;
    for (const io::InRef& item : in_.items) {
      const auto* f = std::get_if<float*>(&item);
      if (f == nullptr) continue;
      ++real;
      if (!std::isfinite(**f)) {
        value = **f;
        break;
      }
    }
    check_read(std::isfinite(value) ? 0 : real, value);
    if (started_read != nullptr) started_read->pass(body, false);
  }

 private:
  RecordInput& input_;
  LineSource source_;
  AsciiIn in_;
  int first_line_ = 0;
};

// ---- The values of a record as they stand ----------------------------------------------------

// The values of a record's fields exactly as they stand in memory: every key in 32 bits, a
// text with its length and characters.
class ValueOut : public Fields {
 public:
  std::vector<std::byte> bytes;

  void i16(std::int16_t& v) override { raw(&v, 2); }
  void i32(std::int32_t& v) override { raw(&v, 4); }
  void key(std::int32_t& v, bool) override { raw(&v, 4); }
  void f32(float& v) override { raw(&v, 4); }
  void l32(bool& v) override {
    const unsigned char b = v ? 1 : 0;
    raw(&b, 1);
  }
  void flag(std::int32_t& v) override { raw(&v, 4); }
  void text(char* chars, std::size_t n) override { raw(chars, n); }
  void text(std::string& s, std::size_t) override {
    const std::uint64_t n = s.size();
    raw(&n, 8);
    raw(s.data(), s.size());
  }
  void i16s(std::span<std::int16_t> v) override { raw(v.data(), v.size_bytes()); }
  void i32s(std::span<std::int32_t> v) override { raw(v.data(), v.size_bytes()); }
  void f32s(std::span<float> v) override { raw(v.data(), v.size_bytes()); }

 private:
  void raw(const void* p, std::size_t n) {
    const std::size_t at = bytes.size();
    bytes.resize(at + n);
    if (n != 0) std::memcpy(bytes.data() + at, p, n);
  }
};

// Puts the values of `ValueOut` back in place. A field beyond the values kept keeps its value,
// and the record does not match (`exact`).
class ValueIn : public Fields {
 public:
  explicit ValueIn(std::span<const std::byte> values) : bytes_(values) {}
  bool exact() const { return !short_ && pos_ == bytes_.size(); }

  void i16(std::int16_t& v) override { raw(&v, 2); }
  void i32(std::int32_t& v) override { raw(&v, 4); }
  void key(std::int32_t& v, bool) override { raw(&v, 4); }
  void f32(float& v) override { raw(&v, 4); }
  void l32(bool& v) override {
    unsigned char b = v ? 1 : 0;
    raw(&b, 1);
    v = b != 0;
  }
  void flag(std::int32_t& v) override { raw(&v, 4); }
  void text(char* chars, std::size_t n) override { raw(chars, n); }
  void text(std::string& s, std::size_t) override {
    std::uint64_t n = 0;
    if (!raw(&n, 8)) return;
    if (n > bytes_.size() - pos_) {
      short_ = true;
      pos_ = bytes_.size();
      return;
    }
    s.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), static_cast<std::size_t>(n));
    pos_ += static_cast<std::size_t>(n);
  }
  void i16s(std::span<std::int16_t> v) override { raw(v.data(), v.size_bytes()); }
  void i32s(std::span<std::int32_t> v) override { raw(v.data(), v.size_bytes()); }
  void f32s(std::span<float> v) override { raw(v.data(), v.size_bytes()); }

 private:
  bool raw(void* p, std::size_t n) {
    if (n > bytes_.size() - pos_) {
      short_ = true;
      pos_ = bytes_.size();
      return false;
    }
    if (n != 0) std::memcpy(p, bytes_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  std::span<const std::byte> bytes_;
  std::size_t pos_ = 0;
  bool short_ = false;
};

// The reader of the model from the values that the reader of an ASCII file kept
// (`StartedRead`, in `Give`): the records in the order of the file, each given the values the
// file's read put in place, the records of the binary form only their start values. The file
// may end where the read of it ended.
class KeptValuesReader : public Walker {
 public:
  explicit KeptValuesReader(StartedRead& kept) { started_read = &kept; }
  Form form() const override { return Form::Ascii; }
  bool reading() const override { return true; }
  void record(std::string_view, const Body& body) override {
    ++records;
    const bool end_allowed = std::exchange(may_end, false);
    if (end_allowed && started_read->all_given()) throw FileEnded{};
    started_read->pass(body, false);
    check_read(0, 0.0f);  // the record's own check; every real was found finite in the file
  }
};

}  // namespace

void StartedRead::pass(const Body& body, bool binary_only) {
  if (mode_ == Mode::Take) {
    ValueOut out;
    body(out);
    records_.push_back({binary_only, std::move(out.bytes)});
    return;
  }
  if (next_ >= records_.size() || records_[next_].binary_only != binary_only) {
    ++next_;
    missed_ = true;
    return;
  }
  ValueIn in(records_[next_++].values);
  body(in);
  if (!in.exact()) missed_ = true;
}

void StartedRead::check_all_given() const {
  if (missed_ || next_ != records_.size())
    QUELM_THROW(DataStructureError,
                "the reader of the ASCII form met " + std::to_string(next_) +
                    " records where the read of the file kept " +
                    std::to_string(records_.size()) +
                    (missed_ ? ", not of the same kinds and sizes" : ""));
}

std::unique_ptr<Walker> make_writer(Form form, RecordSink& sink) {
  if (form == Form::Binary) return std::make_unique<BinaryWriter>(sink);
  return std::make_unique<AsciiWriter>(sink);
}

std::unique_ptr<Walker> make_reader(Form form, RecordInput& input) {
  if (form == Form::Binary) return std::make_unique<BinaryReader>(input);
  return std::make_unique<AsciiReader>(input);
}

std::unique_ptr<Walker> make_kept_values_reader(StartedRead& kept) {
  return std::make_unique<KeptValuesReader>(kept);
}

void expect_end(Walker& reader, RecordInput& input) {
  if (reader.binary_form()) {
    std::vector<std::byte> record;
    int status = input.next_record(record);
    if (status == io::kIostatEnd) return;
    reader.stop(Abort::Refused,
                "the file holds more records after record " + std::to_string(reader.records));
  }
  std::string line;
  int status;
  while ((status = input.next_line(line)) == 0)
    if (!trimmed(line).empty())
      reader.stop(Abort::Refused,
                  "the file holds more lines after record " + std::to_string(reader.records));
  if (status != io::kIostatEnd)
    reader.stop(Abort::Refused, "the end of the file cannot be read (" + input.message + ")");
}

}  // namespace quelm::store::mf
