/*
 * Keeps temperature fields in a text file and reads a start field back from it. The file opens
 * with the node and element counts, followed by one block per write: the end time, a heading and a
 * row for each node in use. The writer adds a block when the counts are the model's and otherwise
 * begins a new file; the reader checks every block against the model and hands on the last one.
 * Both sides depend on the same column layout.
 */
#include "calc/thermal/temperature_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "base/file_names.h"
#include "base/text_helpers.h"
#include "calc/thermal/therm_solution.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"

namespace quelm::calc {

namespace {

constexpr const char* kCountFormat = "(A20,I10)";
constexpr const char* kTimeFormat = "(A10,E15.7)";
constexpr const char* kRowFormat = "(I10,'  ',E15.7,'  ',E15.7,'  ',E15.7)";
constexpr const char* kHeader = "NodeKey       X                Y                Temperatur  ";

// Records 1 and 2 of an open file; false when they cannot be read.
bool read_counts(int unit, int& nodes, int& elements) {
  // The label is read only to step over it and is not compared; the two numbers alone decide.
  std::string label;
  if (io::read_fmt(unit, kCountFormat, io::text_ref(label, 20), nodes) != io::kIostatOk)
    return false;
  return io::read_fmt(unit, kCountFormat, io::text_ref(label, 20), elements) == io::kIostatOk;
}

// The temperatures a start field may hold, K above 20 °C: from absolute zero to a temperature
// that no material of a machine survives.
constexpr float kLowestTemperature = -293.15f;
constexpr float kHighestTemperature = 1.0e5f;

// |a| lies between |0.95 b| and |1.05 b|.
bool matches(float model_value, float file_value) {
  // The tolerance is relative: a file value of 0.1 accepts 0.095 to 0.105, while 0 accepts only 0.
  const float a = std::fabs(model_value), b = std::fabs(file_value);
  return a >= 0.95f * b && a <= 1.05f * b;
}

}  // namespace

// Writer and reader both take the name from here, so they meet on the same file as long as the
// output stem stays the same.
std::string temperature_file_name() {
  return file_make_name("", file_split_name(io::output_stem()).name, "tst", 0);
}

void write_temperatur_to_file(float end_time) {
  const std::string name = temperature_file_name();
  const int numnd = model::get_numnd(), numel = model::get_numel();
  // Stays false unless an existing file opens and both of its counts equal the model's. The probe
  // closes its unit before the file is opened again for writing.
  bool append = false;
  std::error_code ec;
  if (std::filesystem::exists(name, ec)) {
    int unit = 0;
    io::file_open(name, io::kFormText, io::kModeOld, unit);
    if (unit > 0) {
      int nodes = -1, elements = -1;
      append = read_counts(unit, nodes, elements) && nodes == numnd && elements == numel;
      io::file_close_keep(unit);
    }
  }
  int unit = 0;
  io::file_open(name, io::kFormText, append ? io::kModeAppend : io::kModeNew, unit);
  if (unit <= 0) return;  // file_open has said why
  // The counts stand once at the head of the file; a later call adds only a field.
  if (!append) {
    io::write_fmt(unit, kCountFormat, blank_pad("NumberOfNodes", 20), numnd);
    io::write_fmt(unit, kCountFormat, blank_pad("NumberOfElements", 20), numel);
  }
  io::write_fmt(unit, kTimeFormat, blank_pad("EndTime", 10), end_time);
  io::write_fmt(unit, "(A60)", std::string_view(kHeader));
  const model::NodTable& nt = model::db().nod_table;
  for (int k = 1; k <= nt.hwm; ++k) {
    // Keys may have gaps, so the row carries its key. The reader expects exactly NumberOfNodes
    // rows in a field.
    if (!nt.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    io::write_fmt(unit, kRowFormat, k, nt.x[u], nt.y[u], nt.vp_im[u]);
  }
  io::file_close_keep(unit);
}

int read_temperatur_from_file(const ThermRecords& r, std::span<double> t, std::string& refusal) {
  // t is zero from the start, so every refusal returns 1 with a zero field and the reason in
  // `refusal`.
  std::fill(t.begin(), t.end(), 0.0);
  refusal.clear();
  const std::string name = temperature_file_name();
  std::error_code ec;
  if (!std::filesystem::exists(name, ec)) {
    refusal = "there is no file " + name;
    return 1;
  }
  int unit = 0;
  io::file_open(name, io::kFormText, io::kModeOld, unit);
  if (unit <= 0) {
    refusal = name + " cannot be opened";
    return 1;
  }
  const model::NodTable& nt = model::db().nod_table;
  // A refusal names the line read last.
  auto fail = [&](const std::string& why) {
    // The position has to be taken while the unit is still open.
    refusal = why + " (" + io::file_position_text(unit) + ")";
    io::file_close_keep(unit);
    std::fill(t.begin(), t.end(), 0.0);
    return 1;
  };
  int nodes = -1, elements = -1;
  if (!read_counts(unit, nodes, elements)) return fail("the counts do not read");
  if (nodes != model::get_numnd() || elements != model::get_numel())
    return fail("NumberOfNodes " + std::to_string(nodes) + " and NumberOfElements " +
                std::to_string(elements) + " are not the model's " +
                std::to_string(model::get_numnd()) + " and " + std::to_string(model::get_numel()));
  // Indexed by node key, with slot 0 unused. Each field overwrites the one before, so the last in
  // the file remains.
  std::vector<double> by_node(static_cast<std::size_t>(nt.hwm) + 1, 0.0);
  std::vector<char> seen;
  int fields = 0;
  for (;;) {
    std::string line;
    // The end of the file is the normal way out of the loop, reached between two fields.
    if (io::read_fmt(unit, "(A64)", io::text_ref(line, 64)) != io::kIostatOk) break;
    if (line.rfind("EndTime", 0) != 0) {
      // Rows beyond the count, or a line that belongs to no field.
      if (trimmed(line).empty()) continue;
      return fail("\"" + std::string(trimmed(line)) + "\" stands where \"EndTime\" or the end of "
                  "the file should: a field holds more rows than NumberOfNodes " +
                  std::to_string(nodes));
    }
    ++fields;
    std::string header;
    if (io::read_fmt(unit, "(A64)", io::text_ref(header, 64)) != io::kIostatOk)
      return fail("the file ends after \"EndTime\"");
    // Cleared for each field, since a node returns in every one. NumberOfNodes rows with no key
    // twice and each key in use leave no node without a value.
    seen.assign(static_cast<std::size_t>(nt.hwm) + 1, 0);
    for (int row = 0; row < nodes; ++row) {
      std::string text;
      auto short_field = [&] {
        return "the field holds " + std::to_string(row) + " rows of NumberOfNodes " +
               std::to_string(nodes);
      };
      if (io::read_fmt(unit, "(A64)", io::text_ref(text, 64)) != io::kIostatOk)
        return fail("the file ends after row " + std::to_string(row) + " of NumberOfNodes " +
                    std::to_string(nodes));
      // Catches a field that is cut short: with 5 nodes and "EndTime" after the third row, the
      // message speaks of 3 rows of 5.
      if (text.rfind("EndTime", 0) == 0) return fail(short_field());
      // An E15.7 field without its decimal point is read with seven implied decimals ("-1000"
      // as -0.0001): a number needs its point.
      text.resize(std::max<std::size_t>(text.size(), 64), ' ');
      // The starts follow from the row format: 10 + 2 = 12, 12 + 15 + 2 = 29, 29 + 15 + 2 = 46. A
      // field without digits is left to read_string.
      for (const std::size_t at : {std::size_t{12}, std::size_t{29}, std::size_t{46}}) {
        const std::string_view field = std::string_view(text).substr(at, 15);
        const bool digits = field.find_first_of("0123456789") != std::string_view::npos;
        if (digits && field.find('.') == std::string_view::npos)
          return fail("\"" + left_adjust(field) + "\" has no decimal point");
      }
      int key = 0;
      float x = 0.0f, y = 0.0f, temp = 0.0f;
      if (io::read_string(text, "(I10,2X,E15.7,2X,E15.7,2X,E15.7)", key, x, y, temp) !=
          io::kIostatOk)
        return fail("the row does not read as a node key, x, y and a temperature");
      // The key must pass before it serves as an index into the node table, `seen` and `by_node`.
      if (key <= 0 || !nt.in_range(key) || !nt.in_use(key))
        return fail("the model has no node " + std::to_string(key));
      const auto u = static_cast<std::size_t>(key);
      if (seen[u] != 0) return fail("node " + std::to_string(key) + " stands twice in the field");
      seen[u] = 1;
      if (!matches(nt.x[u], x) || !matches(nt.y[u], y))
        return fail("node " + std::to_string(key) + " at (" + number_text(x) + ", " +
                    number_text(y) + ") m is not the model's node at (" + number_text(nt.x[u]) +
                    ", " + number_text(nt.y[u]) + ") m");
      // A temperature that is no temperature would start the run from it.
      if (!(temp >= kLowestTemperature && temp <= kHighestTemperature))
        return fail("the temperature " + number_text(temp) + " K lies outside " +
                    number_text(kLowestTemperature) + " .. " + number_text(kHighestTemperature) +
                    " K");
      by_node[u] = temp;
    }
  }
  // Without this a file holding only the counts would pass as a field of zeros.
  if (fields == 0) return fail("the file holds no field (\"EndTime\")");
  io::file_close_keep(unit);
  // Reached only after the whole file has passed, so a fault in a later field also discards the
  // good ones before it.
  copy_start_temps(by_node, r, t);
  return 0;
}

}  // namespace quelm::calc
