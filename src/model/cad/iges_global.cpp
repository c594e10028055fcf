#include "model/cad/iges_global.h"

#include <fstream>
#include <vector>

#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"

namespace quelm::model {

namespace {

constexpr std::size_t kRecord = 80;
constexpr std::size_t kSectionColumn = 72;  // column 73, from 0
constexpr std::size_t kDataColumns = 72;
constexpr std::size_t kMaxGlobalText = 512;
constexpr const char* kStreamCopy = "cad.tmp";

bool read_record(int unit, std::string& text, int width) {
  text.clear();
  const int status = io::read_fmt(unit, "(A" + std::to_string(width) + ")", io::text_ref(text, width));
  text.resize(static_cast<std::size_t>(width), ' ');
  return status == io::kIostatOk;
}

bool global_record(const std::string& text) { return text.size() > kSectionColumn && text[kSectionColumn] == 'G'; }

}  // namespace

void check_iges_format(int& unit, const std::string& file_name) {
  std::string first;
  const bool read = read_record(unit, first, 100);
  if (!read || first.find_first_not_of(' ', kRecord) == std::string::npos || first[kRecord] == '\r') {
    io::file_rewind(unit);
    return;
  }
  // A stream of 80-byte records: copied to a file of lines, the last record padded.
  std::string name = file_name;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  io::file_close_keep(unit);
  std::ifstream in(name, std::ios::binary);
  io::file_delete(kStreamCopy);
  int copy = 0;
  io::file_open(kStreamCopy, io::kFormText, io::kModeNew, copy);
  if (copy <= 0) {
    unit = 0;
    return;
  }
  std::string chunk(kRecord, ' ');
  while (in.read(chunk.data(), static_cast<std::streamsize>(kRecord)) || in.gcount() > 0) {
    std::string line = chunk.substr(0, static_cast<std::size_t>(in.gcount()));
    line.resize(kRecord, ' ');
    io::write_fmt(copy, "(A)", line);
    if (in.gcount() < static_cast<std::streamsize>(kRecord)) break;
  }
  io::file_rewind(copy);
  unit = copy;
}

void read_iges_global_par(int& unit, int& iges_unit_flag, float& scale, char& parameter_delimiter,
                          char& record_delimiter, std::string& record, int& status) {
  status = 0;
  iges_unit_flag = 2;
  const auto fail = [&](int code) {
    status = code;
    io::file_close_keep(unit);
    unit = 0;
  };
  const auto succeed = [&] { io::file_rewind(unit); };
  do {
    if (!read_record(unit, record, static_cast<int>(kRecord))) return succeed();
  } while (!global_record(record));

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
    return fail(kIgesBadDelimiters);
  }

  std::string text;
  while (global_record(record)) {
    const std::size_t last = record.find_last_not_of(' ', kDataColumns - 1);
    const std::size_t k = last == std::string::npos ? 1 : last + 1;
    if (text.size() + k > kMaxGlobalText) return fail(kIgesGlobalTooLong);
    text += record.substr(0, k);
    if (!read_record(unit, record, static_cast<int>(kRecord))) return succeed();
  }

  std::size_t s = start;
  for (int parameter = 3; parameter <= 14; ++parameter) {
    if (s >= text.size()) return succeed();
    std::size_t end = text.find(parameter_delimiter, s);
    if (end == std::string::npos) end = text.size() - 1;  // the record delimiter ends the text
    std::string value = end == s ? std::string(" ") : text.substr(s, end - s);
    // A Hollerith string takes its count of characters, delimiters or not.
    const std::size_t h = value.find('H');
    if (h != std::string::npos && h < 3 && h > 0) {
      int count = 0;
      if (io::read_string_list(value.substr(0, h), count) != io::kIostatOk || count < 0) {
        record = value;
        record.resize(kRecord, ' ');
        return fail(kIgesBadParameter);
      }
      end = std::min(text.size(), s + h + 1 + static_cast<std::size_t>(count));
      value = text.substr(s, end - s);
    }
    record = value;
    record.resize(kRecord, ' ');
    if (parameter == 13 || parameter == 14) {
      if (value.find_first_not_of(' ') == std::string::npos) return succeed();
      if (parameter == 13) {
        float v = 0.0f;
        std::string number = value;
        for (char& ch : number) {
          if (ch == 'D' || ch == 'd') ch = 'E';
        }
        if (io::read_string_list(number, v) != io::kIostatOk) return fail(kIgesBadParameter);
        scale = v;
        if (v < 1e-20f) return fail(kIgesBadScale);
      } else {
        int flag = 0;
        if (io::read_string_list(value, flag) != io::kIostatOk) return fail(kIgesBadParameter);
        iges_unit_flag = flag;
        if (flag < 1 || flag > 11) return fail(kIgesBadUnitFlag);
        return succeed();
      }
    }
    s = end + 1;
  }
  succeed();
}

}  // namespace quelm::model
