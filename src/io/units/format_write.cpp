// Formatted and list-directed output: the edit descriptors that turn values into text, and
// the walk over a format that builds the records.
//
// Reals are rounded from their exact binary value (std::to_chars, round half to even, as
// the C library's printf does for gfortran); the field layout follows gfortran's: the
// optional leading zero, the sign of a negative value that rounds to zero, the exponent
// forms, asterisks for a field that is too narrow, the F-or-E choice of G editing with the
// thresholds computed in the value's own precision.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "io/units/format_engine.h"
#include "io/units/iostat.h"

namespace quelm::io {

using format_engine::Cursor;
using format_engine::Node;
using format_engine::Op;
using format_engine::SignMode;

namespace {

enum class Sign { None, Plus, Minus };

Sign sign_of(bool negative, SignMode mode) {
  if (negative) return Sign::Minus;
  return mode == SignMode::Plus ? Sign::Plus : Sign::None;
}

// A character buffer for std::to_chars: on the stack for the usual sizes.
class ConversionBuffer {
 public:
  explicit ConversionBuffer(std::size_t size) {
    if (size > sizeof small_) {
      large_.resize(size);
      data_ = large_.data();
      size_ = size;
    }
  }
  char* begin() { return data_; }
  char* end() { return data_ + size_; }

 private:
  char small_[512];
  std::string large_;
  char* data_ = small_;
  std::size_t size_ = sizeof small_;
};

// Digits of m >= 0 rounded to n >= 1 significant digits; m = 0.d1d2... × 10^e.
void scientific_digits(double m, int n, std::string& digits, int& e) {
  ConversionBuffer buf(static_cast<std::size_t>(n) + 32);
  auto r = std::to_chars(buf.begin(), buf.end(), m, std::chars_format::scientific, n - 1);
  digits.clear();
  const char* p = buf.begin();
  for (; p < r.ptr && *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  e = 1;
  if (p < r.ptr) {
    ++p;
    if (*p == '+') ++p;
    int x = 0;
    std::from_chars(p, r.ptr, x);
    e += x;
  }
}

// Digits of m >= 0 rounded to `decimals` places after the point, without the point.
std::string fixed_digits(double m, int decimals) {
  ConversionBuffer buf(static_cast<std::size_t>(decimals) + 330);
  auto r = std::to_chars(buf.begin(), buf.end(), m, std::chars_format::fixed, decimals);
  std::string digits;
  for (const char* p = buf.begin(); p < r.ptr; ++p)
    if (*p != '.') digits += *p;
  return digits;
}

// Digits of m >= 0 times 10^shift (shift < 0) rounded to an integer, ties to even: the
// rounding gfortran does itself when the scale factor moves the rounding position to the
// left of the decimal point.
std::string shifted_integer_digits(double m, int shift) {
  std::string sig;
  int e = 0;
  scientific_digits(m, 800, sig, e);  // every double is exact in 767 significant digits
  if (m == 0) return "0";
  int int_len = e + shift;  // digits before the point of m × 10^shift
  if (int_len < 0) return "0";
  std::string digits = sig.substr(0, std::min<std::size_t>(int_len, sig.size()));
  digits.resize(int_len, '0');
  char next = int_len < static_cast<int>(sig.size()) ? sig[int_len] : '0';
  bool beyond = int_len + 1 < static_cast<int>(sig.size()) &&
                sig.find_first_not_of('0', int_len + 1) != std::string::npos;
  bool odd = !digits.empty() && (digits.back() - '0') % 2 == 1;
  if (next > '5' || (next == '5' && (beyond || odd))) {
    int k = int_len - 1;
    while (k >= 0 && digits[k] == '9') digits[k--] = '0';
    if (k < 0)
      digits.insert(digits.begin(), '1');
    else
      ++digits[k];
  }
  return digits.empty() ? "0" : digits;
}

// How one real is laid out by output_float.
struct RealEdit {
  Op op = Op::F;  // F, E, EN, ES or D
  int w = 0;
  int d = 0;
  int e = -1;
  int scale = 0;
  SignMode sign_mode = SignMode::Default;
  bool no_blanks = false;  // the minimal-width forms (G0, E0 ...): no leading blanks
  int npad = 0;            // trailing blanks of the F form of G editing
  bool single = false;     // REAL(4): the precision EN and G thresholds are computed in
};

template <class T>
T power_of_ten(int d) {
  T r = 1.0;
  for (int i = 0; i < (d >= 0 ? d : -d); i++) r *= 10;
  return d >= 0 ? r : T(1.0) / r;
}

// Digits before the point of EN editing minus one (0, 1 or 2), from the value rounded to one
// digit.
template <class T>
int en_digits_before(double m) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, m, std::chars_format::scientific, 0);
  *r.ptr = '\0';
  const char* ep = std::strchr(buf, 'e');
  int e = ep ? std::atoi(ep + 1) : 0;
  if (buf[0] == '1') {
    volatile T tmp = power_of_ten<T>(-e) * static_cast<T>(m);
    tmp = T(1.0) - (tmp < 0 ? -tmp : tmp);
    if (tmp > 0) e = e - 1;
  }
  int nb = e % 3;
  return nb < 0 ? nb + 3 : nb;
}

void put_infnan(std::string& out, double v, int w, SignMode mode) {
  bool negative = std::signbit(v);
  bool nan = std::isnan(v);
  Sign sign = sign_of(negative, mode);
  int mark = sign != Sign::None ? 8 : 7;
  int nb = w;
  if (nb <= 0) nb = nan ? 3 : (sign != Sign::None ? 4 : 3);
  if (nb < 3) {
    out.append(nb, '*');
    return;
  }
  std::string p(nb, ' ');
  if (nan) {
    p.replace(nb - 3, 3, "NaN");
  } else {
    if (negative && nb == 3) {
      out.append(nb, '*');
      return;
    }
    char fin = negative ? '-' : '+';
    if (nb > mark)
      p.replace(nb - 8, 8, "Infinity");
    else
      p.replace(nb - 3, 3, "Inf");
    if (sign != Sign::None) {
      if (nb < 9 && nb > 3)
        p[nb - 4] = fin;
      else if (nb > 8)
        p[nb - 9] = fin;
    }
  }
  out += p;
}

// Lays out a finite real; returns false (with `error`) for a scale factor out of range.
bool output_float(const RealEdit& f, double v, std::string& out, std::string& error) {
  bool sign_bit = std::signbit(v);
  double m = std::fabs(v);
  bool zero = m == 0;
  Sign sign = sign_of(sign_bit, f.sign_mode);
  int w = f.w;
  int d = f.d;
  int p = f.scale;
  std::string digits;
  int e = 0;
  int nbefore = 0, nzero = 0, nafter = 0;
  char expchar = 0;

  switch (f.op) {
    case Op::F: {
      int prec = d + p;
      digits = prec >= 0 ? fixed_digits(m, prec) : shifted_integer_digits(m, prec);
      if (static_cast<int>(digits.size()) < d) digits.insert(0, d - digits.size(), '0');
      nbefore = static_cast<int>(digits.size()) - d;
      int k = 0;
      while (k < nbefore && digits[k] == '0') ++k;
      digits.erase(0, k);
      nbefore -= k;
      nafter = d;
      break;
    }
    case Op::E:
    case Op::D: {
      if (p <= -d || p >= d + 2) {
        error = "Scale factor out of range in format specifier 'E' or 'D'";
        return false;
      }
      scientific_digits(m, p <= 0 ? d + p : d + 1, digits, e);
      if (zero)
        e = 0;
      else
        e -= p;
      if (p < 0) {
        nzero = -p;
        nafter = d + p;
      } else if (p > 0) {
        nbefore = p;
        nafter = d - p + 1;
      } else {
        nafter = d;
      }
      expchar = f.op == Op::D ? 'D' : 'E';
      break;
    }
    case Op::ES:
      scientific_digits(m, d + 1, digits, e);
      e = zero ? 0 : e - 1;
      nbefore = 1;
      nafter = d;
      expchar = 'E';
      break;
    case Op::EN: {
      int nb = f.single ? en_digits_before<float>(m) : en_digits_before<double>(m);
      scientific_digits(m, d + nb + 1, digits, e);
      if (zero)
        e = 0;
      else
        e--;
      if (e >= 0) {
        nbefore = e % 3;
      } else {
        nbefore = (-e) % 3;
        if (nbefore != 0) nbefore = 3 - nbefore;
      }
      e -= nbefore;
      nbefore++;
      nafter = d;
      expchar = 'E';
      break;
    }
    default:
      break;
  }

  int edigits = 0;
  if (expchar && !(f.no_blanks && e == 0)) {
    int ae = std::abs(e);
    edigits = 1;
    for (int i = ae; i >= 10; i /= 10) edigits++;
    if (f.e < 0) {
      if (ae > 999) {
        edigits = -1;
      } else {
        edigits = 4;
        if (ae > 99) expchar = ' ';
      }
    } else if (f.e == 0) {
      edigits = ae > 999 ? 6 : ae > 99 ? 5 : ae > 9 ? 4 : 3;
    } else {
      edigits = edigits > f.e ? -1 : f.e + 2;
    }
  }

  // A value that rounds to zero keeps the sign of the value.
  if (std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; })) zero = true;

  if (w <= 0) {
    if (zero) {
      w = d + (sign != Sign::None ? 2 : 1) + (d == 0 ? 1 : 0);
    } else {
      w = nbefore + nzero + nafter + (sign != Sign::None ? 2 : 1);
      if (w == 1) w = 2;
    }
  }
  int nblanks = w - (nbefore + nzero + nafter + edigits + 1);
  if (sign != Sign::None) nblanks--;
  bool leadzero = nbefore == 0 && nblanks > 0;
  if (leadzero) nblanks--;
  if (f.no_blanks) {
    w -= nblanks;
    nblanks = 0;
  }
  if (nblanks < 0 || edigits == -1 || w == 1 || (w == 2 && sign != Sign::None)) {
    out.append(w + f.npad, '*');
    return true;
  }

  out.append(nblanks, ' ');
  if (sign == Sign::Plus) out += '+';
  if (sign == Sign::Minus) out += '-';
  if (leadzero) out += '0';
  std::size_t at = 0;
  auto take = [&](int count) {
    for (int i = 0; i < count; ++i) out += at < digits.size() ? digits[at++] : '0';
  };
  take(nbefore);
  out += '.';
  out.append(nzero, '0');
  take(nafter);
  if (expchar && !(f.no_blanks && e == 0)) {
    if (expchar != ' ') {
      out += expchar;
      edigits--;
    }
    std::string ex = std::to_string(std::abs(e));
    out += e < 0 ? '-' : '+';
    if (static_cast<int>(ex.size()) < edigits - 1) out.append(edigits - 1 - ex.size(), '0');
    out += ex;
  }
  if (!f.no_blanks) out.append(f.npad, ' ');
  return true;
}

// G editing of a finite real: F editing with trailing blanks when the rounded magnitude
// fits d significant digits, E editing otherwise. `comp_d` takes one digit off the E form
// (list-directed output and G0 with a positive scale factor).
template <class T>
bool output_general(RealEdit f, double v, int comp_d, std::string& out, std::string& error) {
  double mabs = std::fabs(v);
  T m = static_cast<T>(mabs);
  int d = f.d;
  const T r = 0.5;
  T exp_d = power_of_ten<T>(d);
  T r_sc = T(1) - r / exp_d;
  volatile T temp = static_cast<T>(0.1 * r_sc);
  if ((m > 0 && (m < temp || r >= exp_d - m)) || d == 0) {
    f.op = Op::E;
    f.d = d - comp_d;
    return output_float(f, v, out, error);
  }
  // The decade of the rounded value: the first `mid` with m < 10^(mid-1) × r_sc.
  int low = 0, high = d + 1, mid = 0, lbound = 0, ubound = d + 1;
  while (low <= high) {
    mid = (low + high) / 2;
    temp = power_of_ten<T>(mid - 1) * r_sc;
    if (m < temp) {
      ubound = mid;
      if (ubound == lbound + 1) break;
      high = mid - 1;
    } else if (m > temp) {
      lbound = mid;
      if (ubound == lbound + 1) {
        mid++;
        break;
      }
      low = mid + 1;
    } else {
      mid++;
      break;
    }
  }
  int npad = f.e <= 0 ? 4 : f.e + 2;
  if (npad >= f.w) npad = f.w - 1;
  if (f.no_blanks) npad = 0;
  f.op = Op::F;
  f.w -= npad;
  f.d = m == 0 ? d - 1 : -(mid - d - 1);
  f.scale = 0;
  f.npad = npad;
  return output_float(f, v, out, error);
}

// A real under F, E, EN, ES, D or G with width w > 0, or F0.d.
bool edit_real(std::string& out, double v, bool single, const Node& n, int scale, SignMode mode,
               std::string& error) {
  if (!std::isfinite(v)) {
    put_infnan(out, v, n.w, mode);
    return true;
  }
  RealEdit f;
  f.op = n.op;
  f.w = n.w;
  f.d = n.d;
  f.e = n.e;
  f.scale = scale;
  f.sign_mode = mode;
  f.single = single;
  int comp_d = 0;
  if (n.w == 0 && n.op != Op::F) {
    // Minimal width: the list-directed field of the kind without its blanks.
    f.w = single ? 16 : 25;
    f.d = n.d > 0 ? n.d : (single ? 9 : 17);
    f.e = n.e >= 0 ? n.e : 0;  // exponent without leading zeros
    f.no_blanks = true;
    if (n.op == Op::G && scale > 0 && n.d < 0) comp_d = 1;
  }
  if (f.op == Op::G)
    return single ? output_general<float>(f, v, comp_d, out, error)
                  : output_general<double>(f, v, comp_d, out, error);
  return output_float(f, v, out, error);
}

// Iw.m, and Gw for integers (m < 0: no minimum of digits).
void edit_integer(std::string& out, std::int64_t v, int w, int m, SignMode mode) {
  if (m == 0 && v == 0) {
    out.append(w == 0 ? 1 : w, ' ');
    return;
  }
  Sign sign = sign_of(v < 0, mode);
  std::uint64_t mag = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  std::string digits = std::to_string(mag);
  int nsign = sign == Sign::None ? 0 : 1;
  int nd = static_cast<int>(digits.size());
  if (w == 0) w = std::max(nd, m) + nsign;
  int nzero = m > nd ? m - nd : 0;
  int nblank = w - (nsign + nzero + nd);
  if (nblank < 0) {
    out.append(w, '*');
    return;
  }
  out.append(nblank, ' ');
  if (sign == Sign::Plus) out += '+';
  if (sign == Sign::Minus) out += '-';
  out.append(nzero, '0');
  out += digits;
}

void edit_text(std::string& out, std::string_view text, int w) {
  if (w < 0) {
    out += text;
    return;
  }
  auto len = static_cast<int>(text.size());
  if (w < len) {
    out += text.substr(0, w);
  } else {
    out.append(w - len, ' ');
    out += text;
  }
}

// The record being built, with its position (T, TL, TR and X move it; gaps are blanks,
// positions passed over at the end of a record write nothing).
class OutRecord {
 public:
  // False when the record would pass `limit` characters (nothing is written then).
  bool put(std::string_view s, std::size_t limit) {
    if (pos_ > limit || s.size() > limit - pos_) return false;
    if (pos_ > text_.size()) text_.resize(pos_, ' ');
    if (pos_ + s.size() > text_.size()) text_.resize(pos_ + s.size(), ' ');
    text_.replace(pos_, s.size(), s);
    pos_ += s.size();
    return true;
  }
  std::size_t size() const { return text_.size(); }
  void right(int n) { pos_ += n; }
  void left(int n) { pos_ = static_cast<std::size_t>(n) > pos_ ? 0 : pos_ - n; }
  void tab(int column) { pos_ = column - 1; }
  std::string take() {
    pos_ = 0;
    return std::move(text_);
  }

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

std::int64_t integer_of(const OutValue& v) {
  return v.index() == 0 ? std::get<std::int32_t>(v) : std::get<std::int64_t>(v);
}

// What one write statement may produce: its characters plus a charge for each record.
constexpr std::size_t kMaxStatementOutput = std::size_t{1} << 26;
constexpr std::size_t kRecordCharge = 32;

bool is_integer(const OutValue& v) { return v.index() <= 1; }
bool is_real(const OutValue& v) { return v.index() == 2 || v.index() == 3; }

}  // namespace

WriteResult format_write(const Format& format, std::span<const OutValue> items) {
  WriteResult result;
  if (!format.ok()) {
    result.iostat = kIostatBadFormat;
    result.message = format.error();
    return result;
  }
  const Format::Impl& f = format.impl();
  Cursor cursor(f);
  OutRecord rec;
  std::size_t next = 0;
  int scale = 0;
  SignMode mode = SignMode::Default;
  std::string field;
  auto fail = [&](int status, std::string message) {
    result.iostat = status;
    result.message = std::move(message);
    result.records.push_back(rec.take());
    return result;
  };
  std::size_t spent = 0;  // by the records already ended
  auto room = [&] { return kMaxStatementOutput - std::min(spent, kMaxStatementOutput); };
  auto end_record = [&] {
    spent += rec.size() + kRecordCharge;
    result.records.push_back(rec.take());
    return spent <= kMaxStatementOutput;
  };
  const std::string too_long = "Output of one statement exceeds " + std::to_string(kMaxStatementOutput) + " characters";

  while (true) {
    const Node* n = cursor.next();
    if (!n) {
      if (cursor.runaway()) return fail(kIostatBadFormat, Cursor::kRunawayMessage);
      if (next == items.size()) break;
      if (!f.reversion_has_data)
        return fail(kIostatBadFormat, "Insufficient data descriptors in format after reversion");
      if (!end_record()) return fail(kIostatError, too_long);
      cursor.revert();
      continue;
    }
    if (format_engine::is_data(n->op)) {
      if (next == items.size()) break;
      const OutValue& item = items[next];
      field.clear();
      const char* wanted = nullptr;
      switch (n->op) {
        case Op::I:
          if (!is_integer(item)) {
            wanted = "INTEGER";
            break;
          }
          edit_integer(field, integer_of(item), n->w, n->d, mode);
          break;
        case Op::L:
          if (item.index() != 4) {
            wanted = "LOGICAL";
            break;
          }
          field.assign(n->w - 1, ' ');
          field += std::get<bool>(item) ? 'T' : 'F';
          break;
        case Op::A:
          if (item.index() != 5) {
            wanted = "CHARACTER";
            break;
          }
          edit_text(field, std::get<std::string_view>(item), n->w);
          break;
        case Op::G:
          if (is_integer(item)) {
            edit_integer(field, integer_of(item), n->w, -1, mode);
            break;
          }
          if (item.index() == 4) {
            field.assign(n->w == 0 ? 0 : n->w - 1, ' ');
            field += std::get<bool>(item) ? 'T' : 'F';
            break;
          }
          if (item.index() == 5) {
            edit_text(field, std::get<std::string_view>(item), n->w == 0 ? -1 : n->w);
            break;
          }
          [[fallthrough]];
        default: {
          if (!is_real(item)) {
            wanted = "REAL";
            break;
          }
          bool single = item.index() == 2;
          double v = single ? std::get<float>(item) : std::get<double>(item);
          std::string error;
          if (!edit_real(field, v, single, *n, scale, mode, error)) return fail(kIostatBadFormat, error);
          break;
        }
      }
      if (wanted) {
        return fail(kIostatBadFormat, std::string("Expected ") + wanted + " for item " +
                                          std::to_string(next + 1) + " in formatted transfer, got " +
                                          format_engine::type_name_of(item));
      }
      if (!rec.put(field, room())) return fail(kIostatError, too_long);
      ++next;
      cursor.transferred();
      continue;
    }
    switch (n->op) {
      case Op::Literal:
        if (!rec.put(n->text, room())) return fail(kIostatError, too_long);
        break;
      case Op::Right:
        rec.right(n->n);
        break;
      case Op::Left:
        rec.left(n->n);
        break;
      case Op::Tab:
        rec.tab(n->n);
        break;
      case Op::Scale:
        scale = n->n;
        break;
      case Op::SignDefault:
        mode = SignMode::Default;
        break;
      case Op::SignPlus:
        mode = SignMode::Plus;
        break;
      case Op::SignSuppress:
        mode = SignMode::Suppress;
        break;
      case Op::Slash:
        if (!end_record()) return fail(kIostatError, too_long);
        break;
      case Op::NoAdvance:
        result.advance = false;
        break;
      case Op::Colon:
        if (next == items.size()) goto done;
        break;
      default:  // BN, BZ: input only
        break;
    }
  }
done:
  result.records.push_back(rec.take());
  return result;
}

WriteResult list_write(std::span<const OutValue> items) {
  WriteResult result;
  std::string rec;
  bool previous_text = false;
  std::string error;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const OutValue& item = items[i];
    bool text = item.index() == 5;
    if (i == 0 || !(text && previous_text)) rec += ' ';
    switch (item.index()) {
      case 0:
        edit_integer(rec, std::get<std::int32_t>(item), 11, -1, SignMode::Default);
        break;
      case 1:
        edit_integer(rec, std::get<std::int64_t>(item), 20, -1, SignMode::Default);
        break;
      case 2:
      case 3: {
        bool single = item.index() == 2;
        double v = single ? std::get<float>(item) : std::get<double>(item);
        if (!std::isfinite(v)) {
          put_infnan(rec, v, single ? 16 : 25, SignMode::Default);
          break;
        }
        RealEdit f;
        f.op = Op::G;
        f.w = single ? 16 : 25;
        f.d = single ? 9 : 17;
        f.e = single ? 2 : 3;
        f.scale = 1;
        f.single = single;
        if (single)
          output_general<float>(f, v, 1, rec, error);
        else
          output_general<double>(f, v, 1, rec, error);
        break;
      }
      case 4:
        rec += std::get<bool>(item) ? 'T' : 'F';
        break;
      default:
        rec += std::get<std::string_view>(item);
        break;
    }
    previous_text = text;
  }
  result.records.push_back(std::move(rec));
  return result;
}

}  // namespace quelm::io
