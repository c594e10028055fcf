/*
 * Turns tables of 4-byte values into matrix-script assignments, built as text in memory and sent
 * record by record to an open unit. The two vector writers share one routine and differ in the
 * divisor; the two matrix writers share another, which gets its elements through a callable, so
 * the stride arithmetic stays with each caller. Limits and table sizes are checked before the
 * first record, so a refused table leaves no half assignment. Too many rows or layers come back as
 * a status, while a short table or a failed write throws.
 */
#include "calc/ident/dqgrid/m_result_writers.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "base/errors.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/text_helpers.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"

namespace quelm::calc {
namespace {

// One number field: E17.9 of the 4-byte value (NaN and the infinities right-aligned).
void append_m_number(std::string& line, float value) {
  // No separator is needed between fields: a negative number takes 16 of the 17 characters, as in
  // -0.100000000E+01, so a blank remains in front.
  line += io::fmt_string("(E17.9)", value);
}

// Records written before a failure stay on the unit, so an exception in a matrix can leave an
// assignment without its end.
void write_m_line(int unit, const std::string& line) {
  if (io::write_fmt(unit, "(A)", line) != io::kIostatOk)
    QUELM_THROW(IOException, "result file in matrix-script syntax: " + io::last_io_message());
}

// `needed` is a lower bound; a longer table passes, since the strided tables are usually larger
// than the part written.
void require_m_values(std::span<const float> values, std::size_t needed, std::string_view name) {
  if (values.size() < needed)
    QUELM_THROW(IllegalArgumentException,
                "table " + std::string(trimmed(name)) + " holds " + std::to_string(values.size()) +
                    " values, " + std::to_string(needed) + " needed");
}

// The name of a matrix or layered array: without trailing blanks and NULs, at least one
// character.
std::string m_trimmed_name(std::string_view name) {
  // The minimum of 1 turns an all-blank name into a single blank.
  const int length = std::max(trim_len(name), 1);
  return blank_pad(name, static_cast<std::size_t>(length));
}

void write_m_vector_values(int unit, std::string_view name, int count,
                           std::span<const float> values, float divisor) {
  // A negative count is raised to 0 before the cast, which would otherwise make it a huge size.
  require_m_values(values, static_cast<std::size_t>(std::max(count, 0)), name);
  // A name of 8 or more characters is kept whole, never cut to the field.
  std::string line = name.size() < static_cast<std::size_t>(kMFileNameField)
                         ? blank_pad(name, kMFileNameField)
                         : std::string(name);
  line += " = ";
  if (count != 1) line += '[';
  line.reserve(line.size() + 17 * static_cast<std::size_t>(std::max(count, 0)) + 2);
  for (int i = 0; i < count; ++i) {
    const float v = values[static_cast<std::size_t>(i)];
    // The division is done on a copy in 4-byte arithmetic; a divisor of 1 passes the value through
    // untouched.
    append_m_number(line, divisor == 1.0f ? v : v / divisor);
  }
  if (count != 1) line += ']';
  line += ';';
  write_m_line(unit, line);
}

// The matrix form from "[" on, after `head` (the name and " = "): the elements at
// first + i + row_stride (j - 1) ... as `at` gives them.
template <class At>
void write_m_matrix_body(int unit, std::string head, int rows, int columns, std::size_t indent,
                         At at) {
  const bool bare = rows == 1 && columns == 1;
  std::string line = std::move(head);
  if (!bare) line += '[';
  for (int i = 1; i <= rows; ++i) {
    // Each further row starts with blanks in place of the head and bracket, so its numbers stand
    // under those of the first.
    if (i > 1) line.assign(indent, ' ');
    for (int j = 1; j <= columns; ++j) append_m_number(line, at(i, j));
    // The last row stays in `line`, so that the closing bracket lands on the same record. With no
    // rows the loop is skipped and the result is "[];".
    if (i < rows) {
      line += ';';
      write_m_line(unit, line);
    }
  }
  if (!bare) line += ']';
  line += ';';
  write_m_line(unit, line);
}

// Hands `status` back so that the caller can report and return in one statement.
int refuse_m_table(std::string_view name, int count, int limit, const char* what, int status) {
  write_mess(" Table " + std::string(trimmed(name)) + " not written: " + std::to_string(count) +
             " " + what + ", at most " + std::to_string(limit));
  return status;
}

}  // namespace

void write_mvector(int unit, std::string_view name, int count, std::span<const float> values) {
  write_m_vector_values(unit, name, count, values, 1.0f);
}

void write_mvector_sqrt2(int unit, std::string_view name, int count,
                         std::span<const float> values) {
  write_m_vector_values(unit, name, count, values, kSqrt2F);
}

int write_mmatrix2d(int unit, std::string_view name, int rows, int columns,
                    std::span<const float> matrix) {
  // Beyond 37 rows the columns would overlap: element (38, 1) has index 37, which is also element
  // (1, 2).
  if (rows > kMFileRowStride)
    return refuse_m_table(name, rows, kMFileRowStride, "rows", kMFileTooManyRows);
  // The size needed is the index of the last element plus one: 3 rows and 2 columns need 2 + 37 +
  // 1 = 40 values. An empty matrix skips this, as its -1 terms would wrap.
  if (rows > 0 && columns > 0)
    require_m_values(matrix,
                     static_cast<std::size_t>(rows - 1) +
                         kMFileRowStride * static_cast<std::size_t>(columns - 1) + 1,
                     name);
  const std::string trimmed_name = m_trimmed_name(name);
  // The indent is the name plus " = [": 6 blanks for "Ld".
  write_m_matrix_body(unit, trimmed_name + " = ", rows, columns, trimmed_name.size() + 4,
                      [&](int i, int j) {
                        return matrix[static_cast<std::size_t>(i - 1) +
                                      kMFileRowStride * static_cast<std::size_t>(j - 1)];
                      });
  return kMFileWritten;
}

int write_mmatrix3d(int unit, std::string_view name, int layers, int rows, int columns,
                    std::span<const float> array) {
  // Comes before the limits, so a table without layers counts as written even with too many rows.
  if (layers <= 0) return kMFileWritten;
  if (layers > kMFileLayerStride)
    return refuse_m_table(name, layers, kMFileLayerStride, "layers", kMFileTooManyLayers);
  if (rows > kMFileRowStride)
    return refuse_m_table(name, rows, kMFileRowStride, "rows", kMFileTooManyRows);
  // For 2 layers, 3 rows and 2 columns this is 1 + 722 + 13357 + 1 = 14081 values.
  if (rows > 0 && columns > 0)
    require_m_values(array,
                     static_cast<std::size_t>(layers - 1) +
                         kMFileLayerStride * static_cast<std::size_t>(rows - 1) +
                         kMFileColumnStride3d * static_cast<std::size_t>(columns - 1) + 1,
                     name);
  const std::string trimmed_name = m_trimmed_name(name);
  for (int k = 1; k <= layers; ++k) {
    // The layer number fills three characters up to the limit of 361, so "{  1} = [" is 9
    // characters wide for each layer and the indent holds.
    write_m_matrix_body(
        unit, trimmed_name + "{" + io::fmt_string("(I3)", k) + "} = ", rows, columns,
        trimmed_name.size() + 9, [&](int i, int j) {
          return array[static_cast<std::size_t>(k - 1) +
                       kMFileLayerStride * static_cast<std::size_t>(i - 1) +
                       kMFileColumnStride3d * static_cast<std::size_t>(j - 1)];
        });
  }
  return kMFileWritten;
}

}  // namespace quelm::calc
