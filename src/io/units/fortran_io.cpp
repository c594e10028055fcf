#include "io/units/fortran_io.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <system_error>

#include "base/program_state.h"
#include "io/units/number_field.h"
#include "io/units/unit_table.h"

namespace quelm::io {

const std::string& last_io_message() { return state().io.units->message(); }

namespace detail {

int write_result(int unit, WriteResult&& r) {
  UnitTable& units = *state().io.units;
  if (r.iostat != 0) {
    // No record of the statement reaches the file: it is not whole, and its close says so.
    units.keep_refused_write(unit, r.message);
    units.note(std::move(r.message));
    return r.iostat;
  }
  return units.write_lines(unit, r.records, r.advance);
}

int read_result(ReadResult&& r) {
  if (r.iostat != 0) state().io.units->note(std::move(r.message));
  return r.iostat;
}

int UnitSource::next_record(std::string& line) { return state().io.units->read_line(unit_, line); }

std::string UnitSource::failure() const { return state().io.units->message(); }

}  // namespace detail

namespace {

// A float needs at most nine significant digits to read back as itself.
constexpr int kFloatDigits = 9;

// True when the text is a number that, read as a double and stored as a float, is `value`.
bool reads_back(const std::string& text, float value) {
  double read = 0.0;
  return text.find('*') == std::string::npos &&
         read_number_field(text, read) == NumberField::kNumber &&
         static_cast<float>(read) == value;
}

// The value's shortest text that reads back (`precision` 0) or its text of that many
// significant digits, with the exponent without its plus sign and leading zeros.
std::string compact_text(float value, int precision) {
  char buffer[48];
  const std::to_chars_result r =
      precision == 0 ? std::to_chars(buffer, buffer + sizeof buffer, value)
                     : std::to_chars(buffer, buffer + sizeof buffer, value,
                                     std::chars_format::general, precision);
  if (r.ec != std::errc()) return {};
  std::string text(buffer, r.ptr);
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return text;
  std::string exponent = text.substr(e + 1);
  const bool negative = !exponent.empty() && exponent[0] == '-';
  if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) exponent.erase(0, 1);
  exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
  return text.substr(0, e) + (negative ? "e-" : "e") + exponent;
}

}  // namespace

std::string script_g_number(float value, int width, int digits) {
  const std::string columns = std::to_string(width);
  const auto g_form = [&](int d) {
    return fmt_string("( G" + columns + "." + std::to_string(d) + " )", value);
  };
  const std::string rounded = g_form(digits);
  if (!std::isfinite(value) || reads_back(rounded, value)) return rounded;
  for (int d = digits + 1; d <= kFloatDigits; ++d) {
    const std::string text = g_form(d);
    if (reads_back(text, value)) return text;
  }
  const auto w = static_cast<std::size_t>(width);
  const auto right_justified = [w](const std::string& text) {
    return std::string(w - text.size(), ' ') + text;
  };
  const std::string shortest = compact_text(value, 0);
  if (!shortest.empty() && shortest.size() <= w) return right_justified(shortest);
  for (int p = kFloatDigits - 1; p > digits; --p) {
    const std::string text = compact_text(value, p);
    if (!text.empty() && text.size() <= w) return right_justified(text);
  }
  return rounded;
}

std::string script_f_number(double value, int width, int decimals) {
  const std::string columns = std::to_string(width);
  const auto f_form = [&](int d) {
    return fmt_string("( F" + columns + "." + std::to_string(d) + " )", value);
  };
  // The text holds the value when it reads back within the float's own precision: a value
  // kept in metres and written in millimetres (0.009f x 1000 = 8.99999976) is held by 9.000.
  const auto holds = [value](const std::string& text) {
    double read = 0.0;
    return text.find('*') == std::string::npos &&
           read_number_field(text, read) == NumberField::kNumber &&
           std::fabs(read - value) <= std::fabs(value) * std::numeric_limits<float>::epsilon();
  };
  const std::string rounded = f_form(decimals);
  if (!std::isfinite(value) || holds(rounded)) return rounded;
  for (int d = decimals + 1; d < width - 1; ++d) {
    const std::string text = f_form(d);
    if (holds(text)) return text;
  }
  const auto w = static_cast<std::size_t>(width);
  const std::string shortest = compact_text(static_cast<float>(value), 0);
  if (!shortest.empty() && shortest.size() <= w)
    return std::string(w - shortest.size(), ' ') + shortest;
  return rounded;
}

}  // namespace quelm::io
