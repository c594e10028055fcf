/*
 * Turns one text field into a finite float or double, or says why it can't. The field is trimmed,
 * checked character by character and rewritten as a plain decimal text, and only that text goes to
 * the list-directed reader, which does the rounding. The two public overloads share one template,
 * so both types accept the same spellings.
 */
#include "io/units/number_field.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "io/units/fortran_io.h"
#include "io/units/iostat.h"

namespace quelm::io {

namespace number_field_detail {
namespace {

constexpr std::size_t kShownField = 40;

// The carriage return counts as blank, so the last field of a line ending in CR LF still reads as
// a number.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

std::string_view stripped(std::string_view field) {
  while (!field.empty() && blank(field.front())) field.remove_prefix(1);
  while (!field.empty() && blank(field.back())) field.remove_suffix(1);
  return field;
}

// Only `text` is folded to lower case, so `lower` must already be in lower case.
bool same_word(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t k = 0; k < text.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(text[k])) != lower[k]) return false;
  return true;
}

// The field as "[-]digits[.digits][e[-]digits]" for the list-directed conversion, or empty
// when it is not a decimal number; `special` is set for a spelling of NaN or an infinity.
std::string decimal_text(std::string_view f, bool& special) {
  special = false;
  std::string out;
  std::size_t k = 0;
  if (k < f.size() && (f[k] == '+' || f[k] == '-')) {
    if (f[k] == '-') out += '-';
    ++k;
  }
  const std::string_view word = f.substr(k);
  if (same_word(word, "nan") || same_word(word, "inf") || same_word(word, "infinity")) {
    special = true;
    return {};
  }
  std::size_t digits = 0;
  while (k < f.size() && digit(f[k])) {
    out += f[k++];
    ++digits;
  }
  if (k < f.size() && f[k] == '.') {
    out += f[k++];
    while (k < f.size() && digit(f[k])) {
      out += f[k++];
      ++digits;
    }
  }
  // Digits on either side of the point are enough: "5." and ".5" pass, while "-", "." and "e5"
  // stop here.
  if (digits == 0) return {};
  if (k < f.size() && (f[k] == 'e' || f[k] == 'E' || f[k] == 'd' || f[k] == 'D')) {
    // A Fortran D exponent becomes e: "-1.5D+03" leaves as "-1.5e+03", read as -1500.
    out += 'e';
    ++k;
    if (k < f.size() && (f[k] == '+' || f[k] == '-')) out += f[k++];
    std::size_t exponent_digits = 0;
    while (k < f.size() && digit(f[k])) {
      out += f[k++];
      ++exponent_digits;
    }
    if (exponent_digits == 0) return {};
  }
  // Leftover characters refuse the whole field. Otherwise "1,5" or "3*2" would pass as 1 or 3.
  if (k != f.size()) return {};
  return out;
}

template <class T>
NumberField read_field(std::string_view field, T& value) {
  bool special = false;
  const std::string text = decimal_text(stripped(field), special);
  // Tested before the empty text, because a special spelling also returns an empty text.
  if (special) return NumberField::kNotFinite;
  if (text.empty()) return NumberField::kNoNumber;
  // The list-directed reading of a plain decimal number: correctly rounded into the type, an
  // infinity beyond its range.
  T v{};
  if (read_string_list(text, v) != kIostatOk) return NumberField::kNoNumber;
  // The range depends on T: "1e39" is refused for a float but is an ordinary double.
  if (!std::isfinite(v)) return NumberField::kNotFinite;
  value = v;
  return NumberField::kNumber;
}

}  // namespace
}  // namespace number_field_detail

NumberField read_number_field(std::string_view field, double& value) {
  return number_field_detail::read_field(field, value);
}

NumberField read_number_field(std::string_view field, float& value) {
  return number_field_detail::read_field(field, value);
}

std::string number_field_fault(NumberField kind, std::string_view field) {
  using namespace number_field_detail;
  switch (kind) {
    case NumberField::kNumber:
      return {};
    case NumberField::kNotFinite:
      return "a number is not finite";
    case NumberField::kNoNumber:
      break;
  }
  const std::string_view shown = stripped(field);
  if (shown.empty()) return "an empty field is not a number";
  return "\"" + std::string(shown.substr(0, kShownField)) + "\" is not a number";
}

}  // namespace quelm::io
