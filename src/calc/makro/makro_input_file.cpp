// The line-position readers of the two design files.
#include "calc/makro/makro_input_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <span>
#include <vector>

#include "base/text_helpers.h"
#include "io/files/text_lines.h"
#include "io/units/fortran_format.h"

namespace quelm::calc {

namespace makro_input_file {
namespace {

// One record as a formatted "(A<width>)" read leaves it: cut or blank-padded, a carriage
// return of a DOS line end dropped.
std::string record(std::string line, std::size_t width) {
  // The carriage return goes before the padding; afterwards it would stand between the text and
  // the blanks, where a look at the last character misses it.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return blank_pad(first_chars(line, width), width);
}

// The next line of the file; false at its end, and at a line too long to take
// (io::TextLines), which the file's fault then names.
bool next_line(io::TextLines& file, std::string& line) { return file.next(line); }

// Why the reading stopped before the line the reader expected, when not at the end of the
// file: " line 3 of a.txt is longer than 1048576 characters! ".
bool refused_line(const io::TextLines& file, std::string& message) {
  // An ordinary end of the file leaves the fault empty, which is how callers tell it from a line
  // that was too long.
  if (file.fault().empty()) return false;
  message = " " + file.fault() + "! ";
  return true;
}

bool is_value_line_auto(int n) { return (n >= 1 && n <= 93) || (n >= 120 && n <= 123); }

// Each number is the first of three banner lines: 117 stands for 117 to 119, so values resume at
// 120. 147 and 224 lie beyond kMakroAutoLines and are not reached by the reading loop.
bool starts_banner_auto(int n) {
  for (int b : {11, 24, 31, 40, 49, 57, 68, 79, 87, 117, 147, 224})
    if (n == b) return true;
  return false;
}

// As in the other file a banner takes three lines: 18 stands for 18 to 20, and the stator values
// begin at 21. These numbers and the ranges at the end of read_makro_asyn_input must be changed
// together.
bool starts_banner_asyn(int n) {
  for (int b : {11, 18, 32, 47, 56, 61, 69})
    if (n == b) return true;
  return false;
}

std::string not_a_number(const std::string& path, int line) {
  return " Line " + std::to_string(line) + " of " + path + " holds no number! ";
}

// The refusal of a file that ends before the line the reader expects next.
bool ends_before(const io::TextLines& file, const std::string& path, int line,
                 std::string& message) {
  // The fault is asked first, so that an overlong line is not reported as a missing one. The
  // result is false either way, which lets the reader return this call directly.
  if (refused_line(file, message)) return false;
  message = " Line " + std::to_string(line) + " of " + path +
            " is missing: the file ends after line " + std::to_string(line - 1) + "! ";
  return false;
}

// A value that is not finite, or beyond the 4-byte real it is kept in, would size the machine.
bool finite_value(double v) { return std::isfinite(static_cast<float>(v)); }

std::string not_finite(const std::string& path, int line) {
  return " Line " + std::to_string(line) + " of " + path + " holds a number that is not finite! ";
}

// The label of a value line: the text before its "=", without the line number "Z<n>" that
// the pre-dimensioning writes in front of it.
std::string label_of(std::string_view line) {
  // Without a "=" find gives npos, and the minimum then takes the whole line as the label.
  std::string head = left_adjust(line.substr(0, std::min(line.find('='), line.size())));
  // A digit must follow the Z, so a label that merely begins with that letter keeps it.
  if (head.size() > 1 && head[0] == 'Z' && head[1] >= '0' && head[1] <= '9') {
    std::size_t k = 1;
    while (k < head.size() && head[k] >= '0' && head[k] <= '9') ++k;
    head = left_adjust(head.substr(k));
  }
  return head;
}

// The note of a value read with the implied decimal point of "( F20.3 )".
std::string implied_point_note(const std::string& path, int line, std::string_view record,
                               const std::string& text, double value) {
  char read[32];
  // The double is printed before it is narrowed to a float, so 36 shows as 0.036 without the
  // float's rounding digits. Ten significant digits with sign and exponent fit the buffer.
  std::snprintf(read, sizeof read, "%.10g", value);
  const std::string label = label_of(record);
  return " Line " + std::to_string(line) + " of " + path + (label.empty() ? "" : ", " + label) +
         ": " + text + " has no decimal point and is read as " + read + " (F20.3) ";
}

// One bound of a design file's value: its line, field and unit, and the bound for the file.
struct DesignBound {
  int line;
  const char* field;
  const char* unit;
  bool at_least;  // false: strictly above
  // Receives the same array as the check, indexed by file line, so that a bound can depend on
  // other lines of the design.
  float (*bound)(const float* values);
  const char* why;
};

// Reports the first bound broken, in table order, and an empty text when all hold. `values` is
// indexed by file line and must reach the highest line that the table or its bound functions use.
std::string design_refusal(const std::string& path, std::span<const DesignBound> bounds,
                           const float* values) {
  for (const DesignBound& b : bounds) {
    const float value = values[b.line], bound = b.bound(values);
    // Written as the condition that passes, so a NaN, which fails every comparison, would be
    // refused.
    if (b.at_least ? value >= bound : value > bound) continue;
    return " Line " + std::to_string(b.line) + " of " + path + ", " + b.field + ": " +
           number_text(value) + b.unit + (b.at_least ? ", at least " : ", above ") +
           number_text(bound) + b.unit + " (" + b.why + ") ";
  }
  return {};
}

}  // namespace
}  // namespace makro_input_file

// Cuts out the text between "=" and the comment, then reads it as a 20-column field. "N1 = 36 !
// slots" gives the text " 36 " and the value 0.036, with `implied` set to "36"; "N1 = 36.0" gives
// 36 and an empty `implied`. On failure neither output is written.
bool design_line_value(std::string_view line_in, int width, double& value,
                       std::string* implied) {
  using namespace makro_input_file;
  const std::string line = blank_pad(first_chars(line_in, static_cast<std::size_t>(width)),
                                     static_cast<std::size_t>(width));
  const std::size_t search = static_cast<std::size_t>(width) - 1;  // columns 1 .. width-1
  const std::size_t eq = line.substr(0, search).find('=');
  std::size_t comment = std::string::npos;
  // The blank before the "!" is required: in "= 36!" the mark stays in the number's text and the
  // read fails. The first such pair counts even when it stands before the "=", which leaves the
  // text empty and the value 0.
  for (std::size_t k = 0; k + 1 < line.size() && k < search; ++k)
    if (line[k] == ' ' && line[k + 1] == '!') {
      comment = k;
      break;
    }
  std::string text;
  if (eq == std::string::npos) {
    // MAKRO_ASYN's rule takes the last column alone; MAKRO_AUTO's reads nothing.
    if (width == 80) text = line.substr(79, 1);
  } else if (comment == std::string::npos) {
    text = line.substr(eq + 1, search - eq - 1);
  } else if (comment > eq) {
    text = line.substr(eq + 1, comment - eq);
  }
  // Only the first 20 characters after the "=" reach the read; a number placed further right is
  // not seen.
  text = blank_pad(first_chars(text, 20), 20);
  io::StringSource source({text});
  double v = 0.0;
  const io::InRef refs[] = {&v};
  const io::ReadResult r = io::format_read(io::Format("(F20.3)"), source, refs);
  if (r.iostat != 0) return false;
  value = v;
  if (implied != nullptr) {
    implied->clear();
    std::string number;
    for (char c : text)
      if (c != ' ') number += c;
    const bool digits = number.find_first_of("0123456789") != std::string::npos;
    // A zero is the same with or without the point, so it needs no note.
    if (digits && number.find('.') == std::string::npos && v != 0.0) *implied = number;
  }
  return true;
}

// Walks the file with `n` as the number of the next line; the meaning of a line comes from `n`
// alone, so one line inserted or removed in the file shifts everything after it. `in` is reset
// first and may be partly filled when the result is false.
bool read_makro_auto_input(const std::string& path, MakroAutoInput& in, std::string& message) {
  using namespace makro_input_file;
  in = MakroAutoInput{};
  std::ifstream file(path);
  if (!file) {
    message = " File " + path + " cannot be opened! ";
    return false;
  }
  io::TextLines lines(file, path);
  std::string line;
  for (int k = 1; k <= 10; ++k)
    if (!next_line(lines, line)) return ends_before(lines, path, k, message);
  int n = 11;
  float last = 0.0f;
  while (n <= kMakroAutoLines) {
    // Tested before the value lines, because is_value_line_auto also accepts banner numbers such
    // as 11 and 24.
    if (starts_banner_auto(n)) {
      for (int k = 0; k < 3; ++k)
        if (!next_line(lines, line)) return ends_before(lines, path, n + k, message);
      n += 3;
      continue;
    }
    if (!next_line(lines, line)) return ends_before(lines, path, n, message);
    if (n >= 60 && n <= 63) {
      const std::string r = record(line, 45);
      // Columns 26 to 45. The padding to 45 keeps substr in range for a short line.
      const std::string_view name = std::string_view(r).substr(25, 20);
      in.names[static_cast<std::size_t>(n - 60)] =
          std::string(trimmed(name));
      ++n;
      continue;
    }
    const std::string r = record(line, 110);
    if (is_value_line_auto(n)) {
      if (!r.starts_with("EOF")) {
        double v = 0.0;
        std::string implied;
        if (!design_line_value(r, 110, v, &implied)) {
          message = not_a_number(path, n);
          return false;
        }
        // Checked as a float, since 1.0E39 is finite as a double but becomes an infinity in
        // `value`.
        if (!finite_value(v)) {
          message = not_finite(path, n);
          return false;
        }
        if (!implied.empty()) in.notes.push_back(implied_point_note(path, n, r, implied, v));
        last = static_cast<float>(v);
      }
      in.value[static_cast<std::size_t>(n)] = last;
    } else if (n >= 94 && n <= 116) {
      in.stator_block[static_cast<std::size_t>(n - 94)] = r;
    } else if (n >= 124 && n <= 146) {
      in.rotor_block[static_cast<std::size_t>(n - 124)] = r;
    }
    ++n;
  }
  return true;
}

std::string makro_auto_value_refusal(const std::string& path, const MakroAutoInput& in) {
  using namespace makro_input_file;
  // Ordered from the air gap outwards, since each diameter's bound uses values checked before it
  // or Di2. With Di2 = 100 and DELTA G = 0.5, Di1 must exceed 101; 101 itself is refused. lFE3 and
  // lPM may be 0, but not negative.
  static constexpr DesignBound kBounds[] = {
      {14, "DELTA G", " mm", false, [](const float*) { return 0.0f; }, "the air gap"},
      {16, "Di1", " mm", false, [](const float* v) { return v[17] + 2.0f * v[14]; },
       "the stator bore round the rotor, Di2 + 2 DELTA G"},
      {15, "Da1", " mm", false, [](const float* v) { return v[16]; }, "outside the bore Di1"},
      {20, "lFE1", " mm", false, [](const float*) { return 0.0f; }, "the stator's iron length"},
      {21, "lFE2", " mm", false, [](const float*) { return 0.0f; }, "the rotor's iron length"},
      {22, "lFE3", " mm", true, [](const float*) { return 0.0f; }, "the shaft's iron length"},
      {23, "lPM", " mm", true, [](const float*) { return 0.0f; }, "the magnets' length"},
  };
  return design_refusal(path, kBounds, in.value.data());
}

std::string makro_asyn_value_refusal(const std::string& path, const MakroAsynInput& in) {
  using namespace makro_input_file;
  // The lines 14 to 17 of the file: air gap, DA1, DI1, shaft diameter.
  std::array<float, 18> lines{};
  // Puts the four values back at their file line numbers, so that the table and its messages can
  // use them as for MAKRO_AUTO.
  for (std::size_t k = 0; k < in.a.size(); ++k) lines[14 + k] = in.a[k];
  static constexpr DesignBound kBounds[] = {
      {14, "air gap", " mm", false, [](const float*) { return 0.0f; }, "the air gap"},
      {16, "DI1", " mm", false, [](const float* v) { return v[17] + 2.0f * v[14]; },
       "the stator bore round the rotor and its shaft"},
      {15, "DA1", " mm", false, [](const float* v) { return v[16]; }, "outside the bore DI1"},
  };
  return design_refusal(path, kBounds, lines.data());
}

bool read_makro_asyn_input(const std::string& path, MakroAsynInput& in, std::string& message) {
  using namespace makro_input_file;
  in = MakroAsynInput{};
  std::ifstream file(path);
  if (!file) {
    message = " File " + path + " cannot be opened! ";
    return false;
  }
  io::TextLines lines(file, path);
  std::string line;
  // At the file's end refused_line is false and the read succeeds; only an overlong line makes it
  // fail, with its message.
  for (int k = 0; k < 9; ++k)
    if (!next_line(lines, line)) return !refused_line(lines, message);
  for (int n = 10; n <= 74;) {
    if (starts_banner_asyn(n)) {
      for (int k = 0; k < 3; ++k)
        if (!next_line(lines, line)) return !refused_line(lines, message);
      n += 3;
      continue;
    }
    if (!next_line(lines, line)) return !refused_line(lines, message);
    const std::string r = record(line, 80);
    // Here "EOF" ends the reading, also on a material line, whereas the other reader repeats the
    // previous value.
    if (r.starts_with("EOF")) return true;
    if (n == 59 || n == 60) {
      in.materials[static_cast<std::size_t>(n - 59)] = std::string(trimmed(left_adjust(std::string_view(r).substr(25, 20))));
      ++n;
      continue;
    }
    double v = 0.0;
    std::string implied;
    if (!design_line_value(r, 80, v, &implied)) {
      message = not_a_number(path, n);
      return false;
    }
    if (!finite_value(v)) {
      message = not_finite(path, n);
      return false;
    }
    if (!implied.empty()) in.notes.push_back(implied_point_note(path, n, r, implied, v));
    const float f = static_cast<float>(v);
    if (n >= 14 && n <= 17) in.a[static_cast<std::size_t>(n - 14)] = f;
    if (n >= 21 && n <= 31) in.b[static_cast<std::size_t>(n - 21)] = f;
    if (n >= 35 && n <= 46) in.c[static_cast<std::size_t>(n - 35)] = f;
    if (n >= 50 && n <= 55) in.d[static_cast<std::size_t>(n - 50)] = f;
    if (n >= 64 && n <= 68) in.e[static_cast<std::size_t>(n - 64)] = f;
    if (n >= 72 && n <= 74) in.f[static_cast<std::size_t>(n - 72)] = f;
    ++n;
  }
  return true;
}

}  // namespace quelm::calc
