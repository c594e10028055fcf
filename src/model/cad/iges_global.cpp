/*
 * Makes an IGES file readable line by line, then takes the delimiters, scale and unit flag from
 * its Global section. The format check goes first, because it may replace the unit by that of a
 * copy. The reader then joins the data columns of the Global records into one text and steps
 * through it by delimiter. Both take the unit by reference and set it to 0 when a failure has
 * closed the file. The unit flag finally goes into the wording of the import refusal.
 */
#include "model/cad/iges_global.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/text_helpers.h"
#include "io/files/file_units.h"
#include "io/files/text_lines.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "io/units/number_field.h"
#include "model/cad/cad_export.h"

namespace quelm::model {

namespace {

constexpr std::size_t kRecord = 80;
constexpr std::size_t kSectionColumn = 72;  // column 73, from 0
constexpr std::size_t kDataColumns = 72;
constexpr std::size_t kMaxGlobalText = 512;
constexpr const char* kStreamCopy = "cad.tmp";

// The text comes back with exactly `width` characters, blank-padded even when the read fails, so
// callers can index fixed columns without testing the length.
bool read_record(int unit, std::string& text, int width) {
  text.clear();
  const int status = io::read_fmt(unit, "(A" + std::to_string(width) + ")", io::text_ref(text, width));
  text.resize(static_cast<std::size_t>(width), ' ');
  return status == io::kIostatOk;
}

bool global_record(const std::string& text) { return text.size() > kSectionColumn && text[kSectionColumn] == 'G'; }

}  // namespace

bool check_iges_format(int& unit, const std::string& file_name, std::string& reason) {
  reason.clear();
  std::string first;
  // Reads 20 columns more than a record to see what follows column 80. Blanks or a carriage return
  // there mean the file has line ends; in a stream of 80-byte records the next record's text shows
  // up instead.
  const bool read = read_record(unit, first, 100);
  if (!read || first.find_first_not_of(' ', kRecord) == std::string::npos || first[kRecord] == '\r') {
    io::file_rewind(unit);
    return true;
  }
  // A stream of 80-byte records: copied to a file of lines, the last record padded.
  std::string name = file_name;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // The unit is given up before the file is opened again as a binary stream; from here on `unit`
  // must become either 0 or the copy's unit.
  io::file_close_keep(unit);
  std::error_code ec;
  const bool regular = std::filesystem::is_regular_file(name, ec);
  const std::uintmax_t size = regular ? std::filesystem::file_size(name, ec) : 0;
  if (!regular || ec || size > io::kLargestTextFile) {
    unit = 0;
    const std::string what =
        !regular || ec ? std::string("no file of a known length")
                       : "longer than " + std::to_string(io::kLargestTextFile) + " bytes";
    reason = "Error in File-data, " + name + " is " + what + ": its records are not copied";
    return false;
  }
  std::ifstream in(name, std::ios::binary);
  io::file_delete(kStreamCopy);
  int copy = 0;
  io::file_open(kStreamCopy, io::kFormText, io::kModeNew, copy);
  if (copy <= 0) {
    unit = 0;
    return true;
  }
  // No more records than the file held when it was measured: one that grows meanwhile is
  // copied as it was.
  std::string chunk(kRecord, ' ');
  for (std::uintmax_t copied = 0; copied < size; copied += kRecord) {
    // A short last read sets the stream's fail state but still delivers bytes, so gcount decides.
    // A file of 200 bytes gives two full records and a third of 40 characters, padded to 80, after
    // which the loop ends.
    if (!in.read(chunk.data(), static_cast<std::streamsize>(kRecord)) && in.gcount() == 0) break;
    std::string line = chunk.substr(0, static_cast<std::size_t>(in.gcount()));
    line.resize(kRecord, ' ');
    io::write_fmt(copy, "(A)", line);
    if (in.gcount() < static_cast<std::streamsize>(kRecord)) break;
  }
  io::file_rewind(copy);
  unit = copy;
  return true;
}

void read_iges_global_par(int& unit, int& iges_unit_flag, float& scale, char& parameter_delimiter,
                          char& record_delimiter, std::string& record, int& status,
                          std::string& reason, std::string_view file_name) {
  status = 0;
  reason.clear();
  // The default stands when the section ends before parameter 14 or leaves it blank. The scale has
  // no default here: without a parameter 13 it keeps the caller's value.
  iges_unit_flag = 2;
  const std::string file(trimmed(file_name));
  // The line of the file where the section text's character `at` stands.
  std::vector<std::pair<std::size_t, long>> starts;  // text offset, line of each Global record
  const auto line_of = [&](std::size_t at) {
    long line = starts.empty() ? io::file_record_number(unit) : starts.front().second;
    for (const auto& [offset, number] : starts)
      if (offset <= at) line = number;
    return line;
  };
  const auto fail = [&](int code, const std::string& words, long line) {
    status = code;
    reason = "Error in File-data, " + words + " (" + io::file_line_text(file, line) + ")";
    io::file_close_keep(unit);
    unit = 0;
  };
  const auto not_iges = [&](const std::string& words) {
    status = kIgesBadParameter;
    reason = "Error in File-data, " + file + " is no IGES file: " + words;
    record = std::string(first_chars(words, kRecord));
    record.resize(kRecord, ' ');
    io::file_close_keep(unit);
    unit = 0;
  };
  const auto succeed = [&] { io::file_rewind(unit); };
  long records = 0;
  // Passes over the records ahead of the Global section; running out of records here means the
  // file has none.
  do {
    if (!read_record(unit, record, static_cast<int>(kRecord))) {
      return not_iges(records == 0 ? "it holds no record"
                                   : "none of its " + std::to_string(records) +
                                         " records is of the Global section (G in column 73)");
    }
    ++records;
  } while (!global_record(record));
  const long first_line = io::file_record_number(unit);

  // Two forms are accepted. Equal first characters give the delimiter directly: ",,;," sets ','
  // and ';' and starts at offset 4, while ",,5H" keeps ';' as the default and starts at offset 2.
  // The Hollerith form "1H,,1H;," has its delimiters at offsets 2 and 6 and starts at offset 8.
  // The parameters that follow therefore begin with number 3 in every case.
  const char c1 = record[0], c2 = record[1], c3 = record[2], c4 = record[3], c7 = record[6];
  std::size_t start = 0;
  if (c1 == c2) {
    parameter_delimiter = c1;
    if (c4 == c1 && c3 != c1) {
      record_delimiter = c3;
      start = 4;
    } else {
      record_delimiter = ';';
      start = 2;
    }
  } else if (c2 == 'H') {
    parameter_delimiter = c3;
    record_delimiter = c7;
    start = 8;
  } else {
    return fail(kIgesBadDelimiters,
                "the Global section starts with neither two delimiters nor two Hollerith "
                "delimiters (\"" + std::string(first_chars(record, 8)) + "\")",
                first_line);
  }

  std::string text;
  while (global_record(record)) {
    // Drops the trailing blanks of columns 1 to 72 and leaves out the section letter and sequence
    // number behind them. A record with blank data columns still adds one blank.
    const std::size_t last = record.find_last_not_of(' ', kDataColumns - 1);
    const std::size_t k = last == std::string::npos ? 1 : last + 1;
    if (text.size() + k > kMaxGlobalText)
      return fail(kIgesGlobalTooLong,
                  "the Global section is longer than " + std::to_string(kMaxGlobalText) +
                      " characters",
                  io::file_record_number(unit));
    // Noted before the text grows, so the offset is that of this record's first character, as
    // line_of needs it.
    starts.emplace_back(text.size(), io::file_record_number(unit));
    text += record.substr(0, k);
    if (!read_record(unit, record, static_cast<int>(kRecord)))
      return not_iges("it ends inside its Global section, without a Directory and Parameter section");
  }

  std::size_t s = start;
  for (int parameter = 3; parameter <= 14; ++parameter) {
    // A section may stop early: the parameters not reached keep their defaults and the read still
    // counts as a success.
    if (s >= text.size()) return succeed();
    std::size_t end = text.find(parameter_delimiter, s);
    if (end == std::string::npos) end = text.size() - 1;  // the record delimiter ends the text
    // Two delimiters in a row mean an omitted parameter, which is passed on as one blank.
    std::string value = end == s ? std::string(" ") : text.substr(s, end - s);
    const std::string where = "parameter " + std::to_string(parameter);
    // A Hollerith string takes its count of characters, delimiters or not.
    const std::size_t h = value.find('H');
    // The H must follow a count of one or two characters. For "5HA,B,C" the search for the
    // delimiter cuts the value to "5HA"; the count 5 then moves the end to s + 7, behind the whole
    // string, so the commas inside do not shift the numbering of later parameters.
    if (h != std::string::npos && h < 3 && h > 0) {
      int count = 0;
      if (io::read_string_list(value.substr(0, h), count) != io::kIostatOk || count < 0) {
        record = value;
        record.resize(kRecord, ' ');
        return fail(kIgesBadParameter,
                    "the count of the Hollerith string of " + where + " (\"" + value.substr(0, h) +
                        "\") is no number of characters",
                    line_of(s));
      }
      // A count beyond what is left of the section is a damaged string: taken as it stands,
      // it would swallow the scale and the unit flag, and the file would be read as one of
      // the default unit.
      if (s + h + 1 + static_cast<std::size_t>(count) > text.size())
        return fail(kIgesBadParameter,
                    "the Hollerith string of " + where + " (" + std::to_string(count) +
                        " characters) runs past the end of the Global section",
                    line_of(s));
      end = s + h + 1 + static_cast<std::size_t>(count);
      value = text.substr(s, end - s);
    }
    // Keeps the parameter in hand for the caller, since a failure below returns with it as the
    // failing record.
    record = value;
    record.resize(kRecord, ' ');
    if (parameter == 13 || parameter == 14) {
      if (value.find_first_not_of(' ') == std::string::npos) return succeed();
      if (parameter == 13) {
        float v = 0.0f;
        const io::NumberField got = io::read_number_field(value, v);
        if (got != io::NumberField::kNumber)
          return fail(kIgesBadParameter,
                      "the model space scale (" + where + "): " + io::number_field_fault(got, value),
                      line_of(s));
        // Stored before the range test, so a refused scale is still visible to the caller. The
        // test below also turns away zero and negative values.
        scale = v;
        if (v < 1e-20f)
          return fail(kIgesBadScale,
                      "the model space scale (" + where + ") " + number_text(v) +
                          " is not above 1e-20",
                      line_of(s));
      } else {
        int flag = 0;
        if (io::read_string_list(value, flag) != io::kIostatOk)
          return fail(kIgesBadParameter,
                      "the unit flag (" + where + ") \"" + std::string(trimmed(value)) +
                          "\" is no whole number",
                      line_of(s));
        iges_unit_flag = flag;
        if (flag < 1 || flag > 11)
          return fail(kIgesBadUnitFlag,
                      "the unit flag (" + where + ") " + std::to_string(flag) +
                          " lies outside 1 to 11",
                      line_of(s));
        return succeed();
      }
    }
    // Steps over the delimiter. After the last parameter this reaches the text's size, which the
    // test at the top of the loop takes as the end.
    s = end + 1;
  }
  succeed();
}

std::string iges_import_refusal(int iges_unit_flag) {
  static constexpr std::array<const char*, 4> kUnits = {"inch", "mm", "m", "cm"};
  // The choice starts at 0, outside 1 to 4, so a flag that is not mapped to a unit falls through
  // to the "unknown" wording. The names above stand in the order of the CAD menu's unit choices.
  int choice = 0, flag = iges_unit_flag;
  map_iges_unit(1, choice, flag);
  const std::string unit = choice >= 1 && choice <= 4 ? kUnits[static_cast<std::size_t>(choice - 1)]
                                                      : "unknown, taken as mm";
  return "IGES entities are not imported: only the unit was read (" + unit + ")";
}

}  // namespace quelm::model
