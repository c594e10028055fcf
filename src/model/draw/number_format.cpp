// Number formatting through the shared format engine: a layout is chosen by the value's sign
// and magnitude, written by the engine, then a missing leading zero restored and at most two
// leading blanks dropped.
#include "model/draw/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "io/units/fortran_io.h"

namespace quelm::model {
namespace {

// The constants by which the two routines differ.
struct NumberLimits {
  double zero_below;     // magnitudes below this are zero
  double whole_above;    // whole-number band: whole_above < c ...
  double whole_to;       // ... and c <= whole_to (or c < whole_to when !whole_to_included)
  bool whole_to_included;
};

constexpr NumberLimits kZahlLimits{1.0e-39, 0.9, 110000.0, true};
constexpr NumberLimits kZahlDLimits{1.0e-29, 0.9, 500000.0, false};

// One real layout: `skip` blanks (nX) before an edit descriptor `kind` w.d.
struct RealLayout {
  int skip;
  char kind;
  int width;
  int decimals;
};

std::string layout_format(const RealLayout& l, int width) {
  std::string f = "( ";
  if (l.skip > 0) f += std::to_string(l.skip) + "X,";
  f += l.kind + std::to_string(width) + "." + std::to_string(l.decimals) + " )";
  return f;
}

// The value in its layout. A value whose rounding reaches the next power of ten can need one
// character more than the layout has; it is written one character wider, never as asterisks.
std::string write_real(float value, const RealLayout& l) {
  std::string text = io::fmt_string(layout_format(l, l.width), value);
  if (text.find('*') != std::string::npos)
    text = io::fmt_string(layout_format(l, l.width + 1), value);
  return text;
}

RealLayout zahl_layout(float value, double c) {
  if (value > 0) {
    if (c >= 100000.0) return {0, 'E', 9, 4};
    if (c >= 10000.0) return {0, 'F', 8, 1};
    if (c >= 1000.0) return {2, 'F', 7, 1};
    if (c >= 100.0) return {2, 'F', 6, 1};
    if (c >= 10.0) return {2, 'F', 6, 2};
    if (c >= 1.0) return {2, 'F', 5, 2};
    if (c >= 0.01) return {2, 'F', 5, 3};
    if (c >= 0.001) return {0, 'F', 6, 4};
    if (c > 0.00001) return {0, 'F', 9, 7};
    return {0, 'G', 10, 4};
  }
  if (c >= 100000.0) return {0, 'E', 9, 3};
  if (c >= 10000.0) return {0, 'F', 9, 1};
  if (c >= 1000.0) return {0, 'F', 7, 1};
  if (c >= 100.0) return {0, 'F', 6, 1};
  if (c >= 10.0) return {0, 'F', 6, 2};
  if (c >= 1.0) return {0, 'F', 5, 2};
  if (c >= 0.01) return {0, 'F', 6, 3};
  if (c >= 0.0001) return {0, 'F', 9, 6};
  return {0, 'G', 11, 4};
}

RealLayout zahl_d_layout(float value, double c) {
  if (value > 0) {
    if (c >= 500000.0) return {0, 'E', 9, 4};
    if (c >= 10000.0) return {0, 'F', 8, 1};
    if (c >= 1000.0) return {0, 'F', 7, 2};
    if (c >= 100.0) return {0, 'F', 6, 2};
    if (c >= 10.0) return {0, 'F', 6, 3};
    if (c >= 0.01) return {0, 'F', 5, 3};
    if (c >= 0.001) return {0, 'F', 6, 4};
    if (c >= 0.0001) return {0, 'F', 8, 6};
    return {0, 'E', 10, 4};
  }
  if (c >= 100000.0) return {0, 'E', 9, 3};
  if (c >= 10000.0) return {0, 'F', 9, 1};
  if (c >= 1000.0) return {0, 'F', 8, 2};
  if (c >= 100.0) return {0, 'F', 7, 2};
  if (c >= 10.0) return {0, 'F', 7, 3};
  if (c >= 0.01) return {0, 'F', 6, 3};
  if (c >= 0.0001) return {0, 'F', 9, 6};
  return {0, 'E', 11, 4};
}

// Width n of the integer layout "( In )" of k: its digits (six at most counted), one more for a
// minus sign, plus `extra` (1 for print_zahl, 0 for print_zahl_d); never wider than I7.
int whole_width(std::int32_t k, int extra) {
  constexpr int kWidest = 7;
  int digits = 1;
  for (std::int32_t m = k < 0 ? -k : k; m >= 10 && digits < 6; m /= 10) ++digits;
  return std::min(digits + (k < 0 ? 1 : 0) + extra, kWidest);
}

// Characters `from` to `to` (1-based) of the working text.
bool chars_are(const std::string& t, int from, std::string_view s) {
  return t.compare(static_cast<std::size_t>(from - 1), s.size(), s) == 0;
}

// Characters 1 to 10 become `head` followed by the old characters `from` to `to`.
void replace_front(std::string& t, std::string_view head, int from, int to) {
  std::string front = std::string(head) + t.substr(static_cast<std::size_t>(from - 1),
                                                   static_cast<std::size_t>(to - from + 1));
  front.resize(10, ' ');
  t.replace(0, 10, front);
}

void restore_leading_zero(std::string& t, float value) {
  if (value > 0) {
    if (chars_are(t, 1, " .")) t.replace(0, 2, "0.");
    if (chars_are(t, 1, ".")) replace_front(t, "0.", 2, 9);
    if (chars_are(t, 2, " .")) replace_front(t, "0.", 4, 11);
    if (chars_are(t, 3, " .")) replace_front(t, "0.", 5, 12);
  } else if (value < 0) {
    if (chars_are(t, 1, "-.")) replace_front(t, "-0.", 3, 9);
    if (chars_are(t, 2, "-.")) replace_front(t, "-0.", 4, 10);
    if (chars_are(t, 3, "-.")) replace_front(t, "-0.", 5, 11);
  }
}

void drop_leading_blanks(std::string& t) {
  for (int pass = 0; pass < 2 && t[0] == ' '; ++pass) replace_front(t, "", 2, 10);
}

std::string format_number(float value, const NumberLimits& lim, bool dialog) {
  std::string text(kNumberTextLength, ' ');
  const double v = value;
  const double c = std::fabs(v);
  if (c < lim.zero_below || value == 0.0f) {
    text[1] = '0';
    return text;
  }
  std::string field;
  const bool in_whole_band =
      c > lim.whole_above && (lim.whole_to_included ? c <= lim.whole_to : c < lim.whole_to);
  const double k = std::round(v);
  if (in_whole_band && std::fabs(k - v) / c < 1.0e-5) {
    const auto n = static_cast<std::int32_t>(k);
    const int width = whole_width(n, dialog ? 0 : 1);
    field = io::fmt_string("( I" + std::to_string(width) + " )", n);
  } else if (value > 0 || value < 0) {
    field = write_real(value, dialog ? zahl_d_layout(value, c) : zahl_layout(value, c));
  } else {
    return text;  // not a number: no band holds it
  }
  text.replace(0, field.size(), field);
  restore_leading_zero(text, value);
  drop_leading_blanks(text);
  return text;
}

}  // namespace

std::string print_zahl(float value) { return format_number(value, kZahlLimits, false); }

std::string print_zahl_d(float value) { return format_number(value, kZahlDLimits, true); }

}  // namespace quelm::model
