// Formatted and list-directed input: fields of records turned into values, as the gfortran
// runtime reads a formatted sequential file opened without BLANK= and PAD= (blanks in
// numeric fields are ignored, short records act as if padded).
//
// Values are converted from their decimal text directly to the item's own precision
// (correctly rounded); an item keeps its old value when its field is in error. Error texts
// are those of the gfortran runtime.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "io/units/format_engine.h"
#include "io/units/iostat.h"

namespace quelm::io {

using format_engine::Cursor;
using format_engine::Node;
using format_engine::Op;

// Once the records are used up, each further call gives kIostatEnd again and leaves line
// unchanged.
int StringSource::next_record(std::string& line) {
  if (next_ >= records_.size()) return kIostatEnd;
  line = records_[next_++];
  return kIostatOk;
}

namespace {

constexpr const char* kEndOfFile = "End of file";

// Supplies a general text when the source gives none, so a failed read never carries an empty
// message.
std::string source_failure(const RecordSource& source) {
  std::string text = source.failure();
  return text.empty() ? std::string("Error reading a record") : text;
}
constexpr int kMaxExponent = 9999;  // larger exponents are refused, as gfortran does

// A decimal number "[-]digits[.digits][e[-]digits]" to a float or double, correctly
// rounded; out-of-range values become infinity or zero. False when the text is no number.
template <class T>
bool decimal_to(const std::string& text, T& out) {
  // The sign is taken off first so that the magnitude scan further down meets only digits, a point
  // and an exponent. It is put back at the end, which also turns "-0" into negative zero.
  bool negative = !text.empty() && text[0] == '-';
  const char* first = text.data() + (negative ? 1 : 0);
  const char* last = text.data() + text.size();
  T v{};
  auto [ptr, ec] = std::from_chars(first, last, v);
  // from_chars leaves v unmodified for both overflow and underflow and does not say which
  // occurred, so the text itself has to decide.
  if (ec == std::errc::result_out_of_range) {
    // Decide between overflow and underflow from the decimal magnitude.
    long mag = 0;
    // Counts the digits before the point from the first nonzero one, or, negatively, the zeros
    // just after the point, and then adds the exponent. "123.4e400" gives 3 + 400, so infinity;
    // "0.001e-400" gives -2 - 400, so zero.
    const char* p = first;
    bool seen_nonzero = false;
    bool after_point = false;
    for (; p < last && *p != 'e'; ++p) {
      if (*p == '.') {
        after_point = true;
      } else if (!seen_nonzero) {
        if (*p != '0') {
          seen_nonzero = true;
          if (!after_point) ++mag;
        } else if (after_point) {
          --mag;
        }
      } else if (!after_point) {
        ++mag;
      }
    }
    // The exponent saturates (strtol gives LONG_MAX for a huge one); only its sign with the
    // magnitude decides, so the sum is taken without overflow.
    if (p < last) {
      const long exponent = std::strtol(p + 1, nullptr, 10);
      mag = exponent > 0 && mag > std::numeric_limits<long>::max() - exponent ? std::numeric_limits<long>::max()
            : exponent < 0 && mag < std::numeric_limits<long>::min() - exponent
                ? std::numeric_limits<long>::min()
                : mag + exponent;
    }
    v = mag > 0 ? std::numeric_limits<T>::infinity() : T(0);
  } else if (ec != std::errc() || ptr != last) {
    // Also refuses text with something left over after the number, not just text that does not
    // start as one.
    return false;
  }
  out = negative ? -v : v;
  return true;
}

// ---------------------------------------------------------------------------------------
// Formatted input fields.

// Iw: blanks are ignored (BN) or zeros (BZ); a blank field is zero.
const char* read_integer_field(std::string_view f, bool bz, bool wide, std::int64_t& out) {
  std::size_t i = 0;
  while (i < f.size() && f[i] == ' ') ++i;
  // A wholly blank field is a value, zero, but a sign as the very last character is an error.
  if (i == f.size()) {
    out = 0;
    return nullptr;
  }
  bool negative = false;
  if (f[i] == '-' || f[i] == '+') {
    negative = f[i] == '-';
    if (++i == f.size()) return "Bad value during integer read";
  }
  std::uint64_t maxv = wide ? std::numeric_limits<std::int64_t>::max()
                            : static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
  // The negative range reaches one further: -2147483648 fits 32 bits while 2147483648 does not.
  if (negative) ++maxv;
  std::uint64_t value = 0;
  for (; i < f.size(); ++i) {
    char c = f[i];
    // Only blanks after the first digit or sign matter here, since leading ones are gone. The
    // field "1 2 " reads as 12 with blanks ignored and as 1020 with blanks as zeros.
    if (c == ' ') {
      if (!bz) continue;
      c = '0';
    }
    if (c < '0' || c > '9') return "Bad value during integer read";
    auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before the multiplication so that the unsigned value cannot wrap; the second test
    // then guards the addition. For 32 bits, 214748364 may still take one more digit, up to 7, or
    // 8 when negative.
    if (value > maxv / 10) return "Value overflowed during integer read";
    value *= 10;
    if (value > maxv - digit) return "Value overflowed during integer read";
    value += digit;
  }
  // The negation is done in unsigned arithmetic because the magnitude of the smallest 64-bit
  // integer has no positive signed form.
  out = negative ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
  return nullptr;
}

// Lw: optional blanks and a period, then T or F; the rest of the field is not looked at.
const char* read_logical_field(std::string_view f, bool& out) {
  // Accepts "T", ".TRUE." and "false" alike. Unlike a numeric field, a blank one is an error, as
  // is a lone period.
  std::size_t i = 0;
  while (i < f.size() && f[i] == ' ') ++i;
  if (i < f.size() && f[i] == '.') ++i;
  if (i >= f.size()) return "Bad value on logical read";
  char c = static_cast<char>(std::tolower(static_cast<unsigned char>(f[i])));
  if (c == 't') {
    out = true;
  } else if (c == 'f') {
    out = false;
  } else {
    return "Bad value on logical read";
  }
  return nullptr;
}

// F, E, EN, ES, D and G input of reals: an optional sign, digits with an optional point (d
// digits after an implied point when there is none), an optional exponent "E5", "D-5",
// "+5"; the scale factor divides the value when the field has no exponent. Infinity and
// NaN are accepted in their usual spellings.
template <class T>
const char* read_real_field(std::string_view f, int d, int scale, bool bz, T& out) {
  // The field is rewritten in the plain form decimal_to reads, and the implied point and scale
  // factor are folded into the exponent. Thus the value is rounded once, with no multiplication by
  // powers of ten.
  constexpr const char* kBad = "Bad value during floating point read";
  std::size_t i = 0;
  std::size_t n = f.size();
  auto skip_blanks = [&] {
    while (i < n && f[i] == ' ') ++i;
  };
  skip_blanks();
  if (i == n) {
    out = 0;
    return nullptr;
  }
  std::string text;
  if (f[i] == '-' || f[i] == '+') {
    if (f[i] == '-') text += '-';
    ++i;
  }
  // Blanks may stand between the sign and the number, and a sign followed by nothing but blanks
  // reads as zero.
  skip_blanks();
  if (i == n) {
    out = 0;
    return nullptr;
  }
  char first = static_cast<char>(std::tolower(static_cast<unsigned char>(f[i])));
  // Shorter remainders go on to the digit loop, which refuses the letters there.
  if (n - i >= 3 && (first == 'i' || first == 'n')) {
    std::string word;
    int parens = 0;
    bool ended = false;
    // The word ends at the first blank or parenthesis; what follows it is only checked
    // for its characters, as gfortran does.
    for (; i < n; ++i) {
      char c = f[i];
      if (c == ' ' && bz) c = '0';
      if (c == ' ') {
        if (parens == 1) return kBad;
        ended = true;
        continue;
      }
      if (c == '(') {
        ++parens;
        ended = true;
        continue;
      }
      if (c == ')') {
        // The counter must be exactly 1 at a closing parenthesis, so ")" without an opening one
        // and a second ")" both fail. After the loop it has to be 0 or 2, which catches "NAN(" and
        // "NAN(1)(".
        if (parens++ != 1) return kBad;
        continue;
      }
      if (!std::isalnum(static_cast<unsigned char>(c))) return kBad;
      if (!ended) word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (parens != 0 && parens != 2) return kBad;
    // At this point text holds either "-" or nothing, so being nonempty means negative. The sign
    // is used for infinity only.
    bool negative = !text.empty();
    if (word == "inf" || word == "infinity") {
      if (parens) return kBad;
      out = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
      return nullptr;
    }
    if (word != "nan") return kBad;
    out = std::numeric_limits<T>::quiet_NaN();
    return nullptr;
  }

  bool seen_dp = false, seen_int_digit = false, seen_dec_digit = false;
  long exponent = 0;
  bool explicit_exponent = false;
  for (; i < n; ++i) {
    char c = f[i];
    if (c == '.') {
      if (seen_dp) return kBad;
      // Writes ".5" as "0.5", so the text begins with a digit.
      if (!seen_int_digit) text += '0';
      text += '.';
      seen_dp = true;
      continue;
    }
    if (c == ' ') {
      if (!bz) continue;
      c = '0';
    }
    if (c >= '0' && c <= '9') {
      text += c;
      (seen_dp ? seen_dec_digit : seen_int_digit) = true;
      continue;
    }
    // A sign after the mantissa starts an exponent without a letter, as in "1+5". It is not
    // consumed, because the code below reads the sign; a letter is stepped over.
    if (c == '+' || c == '-') {
      explicit_exponent = true;
      break;
    }
    char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == 'e' || lower == 'd' || lower == 'q') {
      ++i;
      explicit_exponent = true;
      break;
    }
    return kBad;
  }
  if (explicit_exponent) {
    skip_blanks();
    int exp_sign = 1;
    if (i < n && (f[i] == '-' || f[i] == '+')) {
      if (f[i] == '-') exp_sign = -1;
      ++i;
    }
    // An exponent letter or sign must be followed by something other than the end of the field, so
    // "1E" is refused.
    if (i >= n) return kBad;
    for (; i < n; ++i) {
      char c = f[i];
      if (c == ' ') {
        if (bz) exponent *= 10;
      } else if (c >= '0' && c <= '9') {
        exponent = exponent * 10 + (c - '0');
      } else {
        return kBad;
      }
      // Checked at each digit so that a long run cannot overflow the variable. The bound is looser
      // than kMaxExponent because the implied digits are still to be subtracted; the exact limit
      // is applied further down.
      if (exponent > 10L * kMaxExponent) return kBad;
    }
    exponent *= exp_sign;
  } else {
    // The scale factor counts only without a written exponent: under 2P the field "150." reads as
    // 150.0e-2, which is 1.5.
    exponent = -scale;
  }
  // With no point in the field the last d digits are the fraction: "12345" under F8.3 becomes
  // 12345e-3, which is 12.345.
  if (!seen_dp) exponent -= d;
  // Completes the text where digits are absent: "5." becomes "5.0", and a field with no mantissa
  // digits gets a zero.
  if (seen_dp && !seen_dec_digit)
    text += '0';
  else if (!seen_int_digit && !seen_dec_digit)
    text += '0';
  if (exponent > kMaxExponent || exponent < -kMaxExponent) return kBad;
  if (exponent != 0) text += "e" + std::to_string(exponent);
  if (!decimal_to(text, out)) return kBad;
  return nullptr;
}

// The current input record of a formatted read and the position in it.
class InRecord {
 public:
  std::string text;
  // May lie beyond the end of text after X, T or TR; take() then gives an empty field, which reads
  // as blanks.
  std::size_t pos = 0;

  // Up to w characters from the position (fewer at the end of the record); a comma ends a
  // numeric field and is passed over.
  std::string_view take(std::size_t w, bool comma_ends) {
    if (pos >= text.size()) return {};
    std::size_t avail = std::min(w, text.size() - pos);
    std::string_view f(text.data() + pos, avail);
    if (comma_ends) {
      // The comma is looked for only within the w characters of the field. For "12,345" under I5
      // the field is "12" and the position moves to the 3, so the remaining width is not used up.
      // The returned view points into text and lasts only until the next record is read.
      std::size_t comma = f.find(',');
      if (comma != std::string_view::npos) {
        pos += comma + 1;
        return f.substr(0, comma);
      }
    }
    pos += avail;
    return f;
  }
};

}  // namespace

// Walks the format with a Cursor and keeps the position, scale factor and blank mode alongside.
// Items are stored as they are read, so those before a failing one keep their new values. The
// first record is fetched before the format is looked at, even without items.
ReadResult format_read(const Format& format, RecordSource& source, std::span<const InRef> items) {
  ReadResult result;
  if (!format.ok()) return {kIostatBadFormat, format.error()};
  const Format::Impl& f = format.impl();
  InRecord rec;
  // Sets result itself on failure, so callers just return it. The position is reset first because
  // it belongs to the record being left.
  auto next_record = [&]() -> bool {
    rec.pos = 0;
    int status = source.next_record(rec.text);
    if (status == kIostatOk) return true;
    result.iostat = status;
    result.message = status == kIostatEnd ? kEndOfFile : source_failure(source);
    return false;
  };
  if (!next_record()) return result;

  Cursor cursor(f);
  std::size_t next = 0;
  // Scale factor and blank mode start once per read and are not reset on reversion, so a 1P at the
  // front still holds in later passes.
  int scale = 0;
  bool bz = false;
  while (true) {
    const Node* n = cursor.next();
    if (!n) {
      // A null node has two meanings, and the runaway case must be ruled out before it is taken as
      // the end of the format.
      if (cursor.runaway()) return {kIostatBadFormat, Cursor::kRunawayMessage};
      if (next == items.size()) break;
      if (!f.reversion_has_data)
        return {kIostatBadFormat, "Insufficient data descriptors in format after reversion"};
      // Reversion goes to a new record, so with (I5) and three items, three records are read.
      if (!next_record()) return result;
      cursor.revert();
      continue;
    }
    if (format_engine::is_data(n->op)) {
      // The read ends at the first data descriptor that has no item, so control descriptors in
      // front of it, such as a slash, have still taken effect.
      if (next == items.size()) break;
      const InRef& item = items[next];
      const char* error = nullptr;
      const char* wanted = nullptr;
      std::size_t kind = item.index();
      bool integer = kind <= 1, real = kind == 2 || kind == 3, logical = kind == 4, text = kind == 5;
      Op op = n->op;
      // G follows the type of the item, so the type checks in the cases below cannot fail for it.
      if (op == Op::G) op = integer ? Op::I : logical ? Op::L : text ? Op::A : Op::F;
      switch (op) {
        case Op::I: {
          if (!integer) {
            wanted = "INTEGER";
            break;
          }
          std::int64_t v = 0;
          error = read_integer_field(rec.take(n->w, true), bz, kind == 1, v);
          if (error) break;
          if (kind == 0)
            *std::get<std::int32_t*>(item) = static_cast<std::int32_t>(v);
          else
            *std::get<std::int64_t*>(item) = v;
          break;
        }
        case Op::L: {
          if (!logical) {
            wanted = "LOGICAL";
            break;
          }
          bool v = false;
          error = read_logical_field(rec.take(n->w, true), v);
          if (!error) *std::get<bool*>(item) = v;
          break;
        }
        case Op::A: {
          if (!text) {
            wanted = "CHARACTER";
            break;
          }
          const TextRef& t = std::get<TextRef>(item);
          auto len = static_cast<std::size_t>(std::max(t.length, 0));
          // Commas are data in a character field, hence the false. Without a width the field is as
          // long as the item.
          std::string_view field = rec.take(n->w < 0 ? len : static_cast<std::size_t>(n->w), false);
          // A field wider than the item keeps its rightmost characters, a shorter one is padded on
          // the right. Under A5 with length 3, "ABCDE" gives "CDE"; under A2, "AB" gives "AB" and
          // one blank.
          if (field.size() > len) field = field.substr(field.size() - len);
          std::string value(field);
          value.resize(len, ' ');
          // With no target string the field is still consumed, so the items after it read from the
          // right column.
          if (t.text) *t.text = std::move(value);
          break;
        }
        default: {
          if (!real) {
            wanted = "REAL";
            break;
          }
          std::string_view field = rec.take(n->w, true);
          int d = std::max(n->d, 0);
          if (kind == 2) {
            float v = 0;
            error = read_real_field(field, d, scale, bz, v);
            if (!error) *std::get<float*>(item) = v;
          } else {
            double v = 0;
            error = read_real_field(field, d, scale, bz, v);
            if (!error) *std::get<double*>(item) = v;
          }
          break;
        }
      }
      // A type mismatch is a fault of the format against the item list, so it gets
      // kIostatBadFormat, whereas unreadable data gets kIostatBadData.
      if (wanted) {
        return {kIostatBadFormat, std::string("Expected ") + wanted + " for item " + std::to_string(next + 1) +
                                      " in formatted transfer, got " + format_engine::type_name_of(item)};
      }
      if (error) return {kIostatBadData, error};
      ++next;
      // Reports progress to the cursor, whose step limit is meant for passes that transfer
      // nothing.
      cursor.transferred();
      continue;
    }
    switch (n->op) {
      case Op::Literal:
        return {kIostatBadFormat, "Constant string in input format"};
      case Op::Right:
        rec.pos += n->n;
        break;
      case Op::Left:
        // Stops at the first column; the position is unsigned and would wrap if the subtraction
        // went below zero.
        rec.pos = static_cast<std::size_t>(n->n) > rec.pos ? 0 : rec.pos - n->n;
        break;
      case Op::Tab:
        // Columns count from 1, so T1 is position 0. The parser refuses T0, so this does not go
        // below zero.
        rec.pos = n->n - 1;
        break;
      case Op::Scale:
        scale = n->n;
        break;
      case Op::BlankNull:
        bz = false;
        break;
      case Op::BlankZero:
        bz = true;
        break;
      case Op::Slash:
        // Whatever is left of the current record is dropped. A repeated slash arrives here once
        // per repeat and reads one record each time.
        if (!next_record()) return result;
        break;
      case Op::Colon:
        // Ends the read before the descriptors behind the colon act, so with no items left a slash
        // after it does not fetch another record.
        if (next == items.size()) return result;
        break;
      default:  // sign control and '$' do not act on input
        break;
    }
  }
  return result;
}

// ---------------------------------------------------------------------------------------
// List-directed input: a character stream over the records, with one character of
// push-back, read the way gfortran's list reader does.

namespace {

// Both markers are negative because next_char() delivers characters as unsigned values from 0 up,
// so no input byte can be mistaken for them.
constexpr int kEof = -1;
constexpr int kNone = -2;
constexpr long kMaxRepeat = 200000000;

// Unknown means that no value is held, which is how a null value such as the one between two
// commas is represented.
enum class Type { Unknown, Integer, Real, Logical, Character };

const char* type_text(Type t) {
  switch (t) {
    case Type::Integer:
      return "INTEGER";
    case Type::Real:
      return "REAL";
    case Type::Logical:
      return "LOGICAL";
    case Type::Character:
      return "CHARACTER";
    default:
      return "UNKNOWN";
  }
}

// The end of input is not a separator here, so callers that accept it as the end of a value test
// for kEof as well.
bool is_separator(int c) {
  return c == '/' || c == ',' || c == '\n' || c == ' ' || c == '\t' || c == '\r' || c == ';';
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Each value is parsed into the saved_ fields and then copied to the item by set_value(), so that
// "3*7" is parsed once and stored three times. The parsing methods return nothing: a fault shows
// in result_, and a null value shows as saved_type_ staying Unknown, which leaves the item
// unchanged.
class ListReader {
 public:
  ListReader(RecordSource& source, std::span<const InRef> items) : source_(source), items_(items) {}

  ReadResult run() {
    if (items_.empty()) {
      // A read without items passes over one record.
      if (next_char() == kEof) return end_of_file();
      return result_;
    }
    for (std::size_t k = 0; k < items_.size(); ++k) {
      item_count_ = static_cast<int>(k) + 1;
      const InRef& item = items_[k];
      Type type = type_of(item);
      int kind = kind_of(item);
      if (k == 0) {
        repeat_count_ = 1;
        int c = eat_spaces();
        if (c == kEof) return end_of_file();
        if (is_separator(c)) {
          // A separator in front of the first value is either a record end, where empty records
          // are skipped and reading goes on, or a mark that makes item 1 null. For ",5" item 1
          // keeps its value and item 2 becomes 5. The zero count stops item 2 from being treated
          // as a repeat.
          repeat_count_ = 0;
          eat_separator();
          if (c == '\n' || c == '\r') {
            at_eol_ = true;
            if (finish_separator() == kIostatEnd) return end_of_file();
          } else {
            if (failed()) return result_;
            continue;
          }
        }
      } else {
        // Repeats left over from an earlier "r*value" are used before any more input is read, and
        // the type must be checked because the text was parsed for a different item.
        if (repeat_count_ > 0) {
          if (!check_type(type, kind)) return result_;
          set_value(item);
          continue;
        }
        // After a slash the remaining items keep their values.
        if (input_complete_) continue;
        if (at_eol_) {
          // The previous value ended its record, so record ends are passed first. An end of input
          // met here is not tested, because the reading method below receives kEof again and
          // reports it.
          finish_separator();
        } else {
          eat_spaces();
          if (at_eol_) finish_separator();
        }
        // Clears the last value so that a null value now coming stores nothing.
        saved_type_ = Type::Unknown;
        repeat_count_ = 1;
      }
      if (failed()) return result_;
      switch (type) {
        case Type::Integer:
          read_integer(kind);
          break;
        case Type::Real:
          read_real(item);
          break;
        case Type::Logical:
          read_logical();
          break;
        default:
          read_character();
          break;
      }
      if (failed()) return result_;
      set_value(item);
    }
    return result_;
  }

 private:
  static Type type_of(const InRef& item) {
    switch (item.index()) {
      case 0:
      case 1:
        return Type::Integer;
      case 2:
      case 3:
        return Type::Real;
      case 4:
        return Type::Logical;
      default:
        return Type::Character;
    }
  }
  // Gives the size in bytes for numbers, which read_integer() also uses to choose the range; text
  // is always 1.
  static int kind_of(const InRef& item) {
    switch (item.index()) {
      case 1:
      case 3:
        return 8;
      case 5:
        return 1;
      default:
        return 4;
    }
  }

  bool failed() const { return result_.iostat != 0; }

  // Leaves an earlier error in place, as error() does, so the first fault of a read is the one
  // returned.
  ReadResult end_of_file() {
    if (!failed()) {
      result_.iostat = kIostatEnd;
      result_.message = kEndOfFile;
    }
    return result_;
  }

  void error(std::string message) {
    if (failed()) return;
    result_.iostat = kIostatBadData;
    result_.message = std::move(message);
  }

  std::string item_text() const { return std::to_string(item_count_); }

  // Characters come from the push-back slot first, then from the current record, and a '\n' is
  // made up at the end of each record, since records carry no line end of their own here. Once the
  // source stops, each call gives kEof.
  int next_char() {
    int c;
    if (pushback_ != kNone) {
      c = pushback_;
      pushback_ = kNone;
    } else if (eof_) {
      c = kEof;
    } else {
      if (!have_line_) {
        int status = source_.next_record(line_);
        if (status != kIostatOk) {
          eof_ = true;
          // Only a positive status is an error of its own. Any other one just becomes kEof,
          // because the input may end right after a complete last value without harm.
          if (status > 0 && !failed()) {
            result_.iostat = status;
            result_.message = source_failure(source_);
          }
          at_eol_ = true;
          return kEof;
        }
        have_line_ = true;
        pos_ = 0;
      }
      if (pos_ < line_.size()) {
        c = static_cast<unsigned char>(line_[pos_++]);
      } else {
        c = '\n';
        // The next record is fetched on the next call and not now, so a read that ends at a line
        // end does not ask the source for more.
        have_line_ = false;
      }
    }
    // Describes the character delivered last, including one that is pushed back afterwards; run()
    // uses it to see whether a value ended its record.
    at_eol_ = c == '\n' || c == '\r' || c == kEof;
    return c;
  }

  // There is a single slot, so a second push-back without a read in between would lose a
  // character. kEof may be pushed back as well.
  void unget_char(int c) { pushback_ = c; }

  // Stops before a line end, since '\n' is not skipped. The character returned is still waiting to
  // be read, which makes this a look ahead as well.
  int eat_spaces() {
    int c;
    do c = next_char();
    while (c != kEof && (c == ' ' || c == '\r' || c == '\t'));
    unget_char(c);
    return c;
  }

  // Consumes at most one separator with the blanks around it. After "1 ,  2" the next character is
  // the 2; after "1 2" the blanks alone were the separator and the 2 is put back.
  int eat_separator() {
    eat_spaces();
    // Remembers whether this value was already followed by a comma, which finish_separator() needs
    // to judge a comma on the next record.
    comma_flag_ = false;
    int c = next_char();
    if (c == kEof) return kIostatEnd;
    switch (c) {
      case ',':
      case ';':
        comma_flag_ = true;
        eat_spaces();
        break;
      case '/':
        input_complete_ = true;
        break;
      case '\r': {
        int n = next_char();
        if (n == kEof) return kIostatEnd;
        if (n != '\n') {
          unget_char(n);
          break;
        }
        at_eol_ = true;
        break;
      }
      case '\n':
        at_eol_ = true;
        break;
      default:
        unget_char(c);
        break;
    }
    return 0;
  }

  int finish_separator() {
    while (true) {
      eat_spaces();
      int c = next_char();
      if (c == kEof) return kIostatEnd;
      switch (c) {
        case ',':
          // A comma that opens a record ends the previous value if that value had none yet. If the
          // record before ended in a comma, this is a second one and is put back to mark a null
          // value: "1," then ",3" gives 1, null, 3.
          if (comma_flag_) {
            unget_char(c);
          } else {
            c = eat_spaces();
            if (c == kEof) return kIostatEnd;
            // The comma was the last thing on its record, so the value is looked for on the
            // following ones.
            if (c == '\n' || c == '\r') continue;
          }
          break;
        case '/':
          input_complete_ = true;
          break;
        case '\n':
        case '\r':
          continue;
        default:
          unget_char(c);
          break;
      }
      return 0;
    }
  }

  // Skips the rest of the record after a bad value.
  void eat_line() {
    int c;
    do c = next_char();
    while (c != '\n' && c != kEof);
  }

  // Converts the digits of `buf` (a repeat count when `length` is 0, else a value of that
  // kind); false after an error.
  bool convert_integer(const std::string& buf, int length, bool negative) {
    // The text must hold digits only; signs are passed separately. A repeat count has its own
    // limit and its own messages.
    std::uint64_t max = length == 0 ? kMaxRepeat
                        : length == 8 ? std::numeric_limits<std::int64_t>::max()
                                      : static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    if (negative && length != 0) ++max;
    std::uint64_t value = 0;
    for (char ch : buf) {
      auto digit = static_cast<std::uint64_t>(ch - '0');
      // The first test keeps value * 10 from wrapping, the second covers the added digit. For a
      // repeat count, 200000000 passes and 200000001 is refused at its last digit.
      if (value > max / 10 || value * 10 > max - digit) {
        if (length == 0)
          error("Repeat count overflow in item " + item_text() + " of list input");
        else
          error("Integer overflow while reading item " + item_text());
        return false;
      }
      value = value * 10 + digit;
    }
    if (length == 0) {
      repeat_count_ = static_cast<long>(value);
      if (repeat_count_ == 0) {
        error("Zero repeat count in item " + item_text() + " of list input");
        return false;
      }
      return true;
    }
    saved_int_ = negative ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
    return true;
  }

  // Input that ends inside a value is reported as end of file, not as a bad value. When the
  // offending character is the line end, its record is already finished, and eat_line() would
  // swallow the next one.
  void bad_value(int c, const std::string& message) {
    if (c == kEof) {
      end_of_file();
      return;
    }
    if (c != '\n') eat_line();
    error(message);
  }

  void read_integer(int length) {
    std::string buf;
    bool negative = false;
    int c = next_char();
    auto bad = [&](int ch) { bad_value(ch, "Bad integer for item " + item_text() + " in list input"); };
    if (c == '+' || c == '-') {
      negative = c == '-';
      c = next_char();
    } else if (is_separator(c)) {
      // A separator in place of a value is a null value. It is put back so that eat_separator()
      // can tell a comma from a slash or a line end.
      unget_char(c);
      eat_separator();
      return;
    } else if (is_digit(c)) {
      buf += static_cast<char>(c);
      // Digits that may be a repeat count.
      while (true) {
        c = next_char();
        if (is_digit(c)) {
          buf += static_cast<char>(c);
          continue;
        }
        if (c == '*') break;
        // No '*' followed, so the digits were the value itself and the repeat count stays 1.
        if (is_separator(c) || c == kEof) {
          finish_integer(c, buf, length, negative);
          return;
        }
        return bad(c);
      }
      // For "3*7" the digits so far become repeat_count_ and buf is emptied for the value. If a
      // separator follows instead, as in "3*,", three items are null.
      if (!convert_integer(buf, 0, false)) return;
      buf.clear();
      c = next_char();
      if (is_separator(c)) {
        unget_char(c);
        eat_separator();
        return;
      }
      if (c == '-' || c == '+') {
        negative = c == '-';
        c = next_char();
      }
    } else {
      return bad(c);
    }
    // At least one digit must follow a sign, so "+" or "3*-" is an error.
    if (!is_digit(c)) return bad(c);
    buf += static_cast<char>(c);
    while (true) {
      c = next_char();
      if (is_digit(c)) {
        buf += static_cast<char>(c);
        continue;
      }
      if (is_separator(c) || c == kEof) break;
      return bad(c);
    }
    finish_integer(c, buf, length, negative);
  }

  // The separator is consumed before the conversion, so the input already stands at the next value
  // when the number is stored.
  void finish_integer(int c, const std::string& buf, int length, bool negative) {
    unget_char(c);
    eat_separator();
    if (!convert_integer(buf, length, negative)) return;
    saved_type_ = Type::Integer;
    saved_kind_ = length;
  }

  // A repeat count "r*" before a logical value; false after an error.
  bool parse_repeat() {
    // Digits here must lead to a '*', since no logical value starts with one; a plain "1" is
    // therefore reported as a bad repeat count.
    int c = next_char();
    if (!is_digit(c)) {
      unget_char(c);
      return true;
    }
    long repeat = c - '0';
    while (true) {
      c = next_char();
      if (is_digit(c)) {
        repeat = 10 * repeat + c - '0';
        if (repeat > kMaxRepeat) {
          error("Repeat count overflow in item " + item_text() + " of list input");
          return false;
        }
        continue;
      }
      if (c == '*') {
        if (repeat == 0) {
          error("Zero repeat count in item " + item_text() + " of list input");
          return false;
        }
        repeat_count_ = repeat;
        return true;
      }
      bad_value(c, "Bad repeat count in item " + item_text() + " of list input");
      return false;
    }
  }

  void read_logical() {
    if (!parse_repeat()) return;
    int c = std::tolower(next_char());
    bool v = false;
    auto bad = [&] {
      bad_value(c, "Bad logical value while reading item " + item_text());
    };
    switch (c) {
      case 't':
      case 'f': {
        v = c == 't';
        c = next_char();
        if (!is_separator(c) && c != kEof) {
          // The rest of a word such as "true" (at most 63 more characters).
          int i = 0;
          for (; i < 63; ++i) {
            c = next_char();
            if (is_separator(c) || c == kEof) break;
          }
          if (i == 63) return bad();
        }
        unget_char(c);
        break;
      }
      case '.':
        c = std::tolower(next_char());
        if (c != 't' && c != 'f') return bad();
        v = c == 't';
        // After the period and the letter anything up to the next separator is accepted, so ".t"
        // and ".true." read the same.
        do c = next_char();
        while (!is_separator(c) && c != kEof);
        unget_char(c);
        break;
      default:
        if (c == kEof) {
          end_of_file();
          return;
        }
        if (is_separator(c)) {
          unget_char(c);
          eat_separator();
          return;
        }
        unget_char(c);
        return bad();
    }
    eat_separator();
    saved_type_ = Type::Logical;
    saved_kind_ = 4;
    // Logicals share saved_int_ with the integers; saved_type_ tells which one is meant.
    saved_int_ = v ? 1 : 0;
  }

  void read_character() {
    std::string buf;
    // A blank here means undelimited text, which a separator ends; otherwise it holds the quote
    // that must close the value.
    int quote = ' ';
    int c = next_char();
    if (c == kEof) {
      end_of_file();
      return;
    }
    bool get_string = false;
    // Leading digits stay ambiguous until the first other character: "12" is the text 12, "12ab"
    // the text 12ab, and "2*ab" the text ab for two items. They are kept in buf so that nothing
    // has to be read again.
    if (is_digit(c)) {
      buf += static_cast<char>(c);
      // Digits that may be a repeat count.
      while (true) {
        c = next_char();
        if (c == kEof) {
          end_of_file();
          return;
        }
        if (is_digit(c)) {
          buf += static_cast<char>(c);
          continue;
        }
        if (is_separator(c)) {
          unget_char(c);
          return finish_string(buf, false);
        }
        if (c == '*') break;
        buf += static_cast<char>(c);
        get_string = true;
        break;
      }
      if (!get_string) {
        if (!convert_integer(buf, 0, false)) return;
        buf.clear();
        c = next_char();
        if (c == kEof) {
          end_of_file();
          return;
        }
        if (is_separator(c)) {
          unget_char(c);
          eat_separator();
          return;
        }
        if (c == '"' || c == '\'')
          quote = c;
        else
          buf += static_cast<char>(c);
      }
    } else if (is_separator(c)) {
      unget_char(c);
      eat_separator();
      return;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else {
      buf += static_cast<char>(c);
    }
    while (true) {
      c = next_char();
      if (c == kEof) return finish_string(buf, true);
      if (c == '"' || c == '\'') {
        // The other kind of quote is plain text, and so are both kinds in undelimited text, where
        // quote is a blank.
        if (c != quote) {
          buf += static_cast<char>(c);
          continue;
        }
        // Needs one character of look-ahead: a second quote stands for a quote in the text, while
        // anything else is put back and ends the value.
        c = next_char();
        if (c == kEof) return finish_string(buf, true);
        if (c == quote) {
          buf += static_cast<char>(quote);
          continue;
        }
        unget_char(c);
        break;
      }
      if (is_separator(c)) {
        if (quote == ' ') {
          unget_char(c);
          break;
        }
        // Inside quotes separators are text, but line ends are dropped, so a quoted value may run
        // over several records and its parts are joined directly.
        if (c != '\n' && c != '\r') buf += static_cast<char>(c);
        continue;
      }
      buf += static_cast<char>(c);
    }
    finish_string(buf, false);
  }

  // After a character value a separator must follow.
  void finish_string(std::string& buf, bool at_eof) {
    // In input like 'ab'c the c is neither a separator nor the end, and the value is refused. No
    // kind is saved because check_type() does not compare kinds for text.
    int c = at_eof ? kEof : next_char();
    if (is_separator(c) || c == kEof) {
      unget_char(c);
      eat_separator();
      saved_type_ = Type::Character;
      saved_text_ = std::move(buf);
      return;
    }
    error("Invalid string input in item " + item_text());
  }

  // Gathers the number in buf without its sign, which travels separately and is put in front by
  // finish_real(). Leading digits may turn out to be a repeat count, a mantissa or the whole
  // value.
  void read_real(const InRef& item) {
    std::string buf;  // the number in the form decimal_to reads
    bool seen_dp = false;
    bool negative = false;
    int c = next_char();
    auto bad = [&](int ch) { bad_value(ch, "Bad real number in item " + item_text() + " of list input"); };
    bool after_repeat = false;
    if (is_digit(c) || c == '.') {
      buf += static_cast<char>(c);
      seen_dp = c == '.';
      if (!seen_dp) {
        // Digits that may be a repeat count.
        while (true) {
          c = next_char();
          if (is_digit(c)) {
            buf += static_cast<char>(c);
            continue;
          }
          if (c == '.') {
            buf += '.';
            seen_dp = true;
            break;
          }
          if (c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == 'q' || c == 'Q') return exponent(buf, item, true, 0);
          // A sign directly after digits begins an exponent without a letter, so "1+5" is 1e5.
          if (c == '+' || c == '-') return exponent(buf, item, false, c);
          if (c == '*') {
            after_repeat = true;
            break;
          }
          if (is_separator(c) || c == kEof) return finish_real(c, buf, item, negative);
          return bad(c);
        }
      }
      if (after_repeat) {
        // For "2*1.5" buf holds "2" here; it becomes the repeat count and the number starts
        // afresh, possibly with a sign.
        if (!convert_integer(buf, 0, false)) return;
        buf.clear();
        c = next_char();
        if (c == kEof) return bad(c);
        if (is_separator(c)) {
          unget_char(c);
          eat_separator();
          return;
        }
        if (c == '-' || c == '+') {
          negative = c == '-';
          c = next_char();
          if (c == kEof) return bad(c);
        }
        if (!is_digit(c) && c != '.') {
          if (c == 'i' || c == 'I' || c == 'n' || c == 'N') return inf_nan(c, negative, item);
          return bad(c);
        }
        // The point has to be tracked anew for the number after the '*'; a second one in the same
        // mantissa is an error.
        seen_dp = c == '.';
        buf += static_cast<char>(c);
      }
    } else if (c == '+' || c == '-') {
      negative = c == '-';
      c = next_char();
      if (c == kEof) return bad(c);
      if (!is_digit(c) && c != '.') {
        if (c == 'i' || c == 'I' || c == 'n' || c == 'N') return inf_nan(c, negative, item);
        return bad(c);
      }
      seen_dp = c == '.';
      buf += static_cast<char>(c);
    } else if (c == kEof) {
      end_of_file();
      return;
    } else if (is_separator(c)) {
      unget_char(c);
      eat_separator();
      return;
    } else if (c == 'i' || c == 'I' || c == 'n' || c == 'N') {
      return inf_nan(c, negative, item);
    } else {
      return bad(c);
    }
    // The rest of the mantissa.
    while (true) {
      c = next_char();
      if (is_digit(c)) {
        buf += static_cast<char>(c);
        continue;
      }
      if (is_separator(c) || c == kEof) return finish_real(c, buf, item, negative);
      if (c == '.') {
        if (seen_dp) return bad(c);
        seen_dp = true;
        buf += '.';
        continue;
      }
      if (c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == 'q' || c == 'Q') return exponent(buf, item, true, 0, negative);
      if (c == '+' || c == '-') return exponent(buf, item, false, c, negative);
      return bad(c);
    }
  }

  // The exponent after the mantissa in `buf`: after a letter (`letter`) or starting with the
  // sign `sign`.
  void exponent(std::string& buf, const InRef& item, bool letter, int sign, bool negative = false) {
    auto bad = [&](int ch) { bad_value(ch, "Bad real number in item " + item_text() + " of list input"); };
    // Whichever of e, d or q was written, decimal_to gets an 'e'. A plus sign is left out. The
    // size of the exponent is not limited here, unlike in formatted fields, and decimal_to turns
    // extreme ones into infinity or zero.
    buf += 'e';
    int c;
    if (letter) {
      c = next_char();
      if (c == kEof) return bad(c);
      if (c == '+' || c == '-') {
        if (c == '-') buf += '-';
        c = next_char();
      }
    } else {
      if (sign == '-') buf += '-';
      c = next_char();
    }
    if (!is_digit(c)) return bad(c);
    buf += static_cast<char>(c);
    while (true) {
      c = next_char();
      if (is_digit(c)) {
        buf += static_cast<char>(c);
        continue;
      }
      if (is_separator(c) || c == kEof) return finish_real(c, buf, item, negative);
      return bad(c);
    }
  }

  void finish_real(int c, std::string& buf, const InRef& item, bool negative) {
    unget_char(c);
    eat_separator();
    if (negative) buf.insert(buf.begin(), '-');
    bool ok;
    // Converts straight to the item's own precision, since going through double first could round
    // twice. Keeping a float in saved_real_ is exact, and store_real() narrows it back unchanged.
    if (item.index() == 2) {
      float v = 0;
      ok = decimal_to(buf, v);
      saved_real_ = v;
    } else {
      double v = 0;
      ok = decimal_to(buf, v);
      saved_real_ = v;
    }
    // A lone "." gets this far: the scan accepts it as a mantissa, but decimal_to finds no digits.
    if (!ok) {
      // gfortran stores the zero its conversion gave before it reports the error.
      store_real(item, 0.0);
      error("Error during floating point read");
      return;
    }
    saved_type_ = Type::Real;
    saved_kind_ = item.index() == 2 ? 4 : 8;
  }

  void inf_nan(int c, bool negative, const InRef& item) {
    auto bad = [&](int ch) { bad_value(ch, "Bad real number in item " + item_text() + " of list input"); };
    // Reads on through the shared c, so after a mismatch bad(c) sees the very character that did
    // not fit and can tell an end of input or a line end from a wrong letter.
    auto expect = [&](const char* letters) {
      for (const char* p = letters; *p; ++p) {
        c = next_char();
        if (std::tolower(c) != *p) return false;
      }
      return true;
    };
    bool infinity = c == 'i' || c == 'I';
    if (infinity) {
      // Only "inf" and "infinity" in full are accepted, in either case of letters; "infin" fails
      // inside the second part.
      if (!expect("nf")) return bad(c);
      c = next_char();
      if (!is_separator(c) && c != kEof) {
        if (std::tolower(c) != 'i') return bad(c);
        if (!expect("nity")) return bad(c);
        c = next_char();
      }
    } else {
      if (!expect("an")) return bad(c);
      c = next_char();
      if (c == '(') {
        // Letters and digits in the parentheses of a NaN are checked and then ignored; "nan()"
        // passes as well.
        for (c = next_char(); c != kEof && std::isalnum(c); c = next_char()) {
        }
        if (c != ')') return bad(c);
        c = next_char();
      }
    }
    if (!is_separator(c) && c != kEof) return bad(c);
    unget_char(c);
    eat_separator();
    double v = infinity ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
    saved_real_ = negative && infinity ? -v : v;
    saved_type_ = Type::Real;
    saved_kind_ = item.index() == 2 ? 4 : 8;
  }

  // The item must be a float or double reference, since std::get throws for another alternative.
  static void store_real(const InRef& item, double v) {
    if (item.index() == 2)
      *std::get<float*>(item) = static_cast<float>(v);
    else
      *std::get<double*>(item) = v;
  }

  // Decides whether a repeated value fits a further item. Unknown fits anything because nothing
  // will be stored. For "2*5" read into a 32-bit and then a 64-bit integer, the second item fails
  // with kind 4 where 8 is required.
  bool check_type(Type type, int kind) {
    if (saved_type_ != Type::Unknown && saved_type_ != type) {
      error(std::string("Read type ") + type_text(saved_type_) + " where " + type_text(type) +
            " was expected for item " + item_text());
      return false;
    }
    if (saved_type_ == Type::Unknown || saved_type_ == Type::Character) return true;
    if (saved_kind_ != kind) {
      error("Read kind " + std::to_string(saved_kind_) + " " + type_text(saved_type_) + " where kind " +
            std::to_string(kind) + " is required for item " + item_text());
      return false;
    }
    return true;
  }

  // Counts every item as one use of the repeat, also when a null value stores nothing. The type
  // held must match the item, which the reading methods ensure for the first use and check_type()
  // for later ones.
  void set_value(const InRef& item) {
    switch (saved_type_) {
      case Type::Integer:
        if (item.index() == 0)
          *std::get<std::int32_t*>(item) = static_cast<std::int32_t>(saved_int_);
        else
          *std::get<std::int64_t*>(item) = saved_int_;
        break;
      case Type::Real:
        store_real(item, saved_real_);
        break;
      case Type::Logical:
        *std::get<bool*>(item) = saved_int_ != 0;
        break;
      case Type::Character: {
        const TextRef& t = std::get<TextRef>(item);
        if (t.text) {
          // Long text keeps its leftmost characters here, unlike an A field: "ABCDE" into length 3
          // gives "ABC". Short text is padded with blanks.
          std::string value = saved_text_.substr(0, std::max(t.length, 0));
          value.resize(std::max(t.length, 0), ' ');
          *t.text = std::move(value);
        }
        break;
      }
      default:
        break;
    }
    // With the last repeat used the value is forgotten, so the following item has to read its own.
    if (--repeat_count_ <= 0) saved_type_ = Type::Unknown;
  }

  RecordSource& source_;
  std::span<const InRef> items_;
  ReadResult result_;
  std::string line_;
  std::size_t pos_ = 0;
  bool have_line_ = false;
  bool eof_ = false;
  int pushback_ = kNone;
  bool at_eol_ = false;
  bool comma_flag_ = false;
  // Set by a slash and not cleared again for the rest of the read.
  bool input_complete_ = false;
  long repeat_count_ = 1;
  int item_count_ = 0;
  Type saved_type_ = Type::Unknown;
  int saved_kind_ = 0;
  std::int64_t saved_int_ = 0;
  double saved_real_ = 0;
  std::string saved_text_;
};

}  // namespace

// The reader lives for this one call, so the unread rest of its current record goes with it and
// the next read starts on a new record.
ReadResult list_read(RecordSource& source, std::span<const InRef> items) {
  return ListReader(source, items).run();
}

}  // namespace quelm::io
