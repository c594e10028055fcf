// Helpers of the magnetisation-curve tests: loading and saving the curve store through the
// file layer, the reference curve files, and the record frames of binary files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "io/file_units.h"
#include "model/mc_curve_data.h"
#include "model/mc_file.h"
#include "support/test_support.h"

namespace quelm::model::test {

// Reads the curve file into the store (form 1 binary, 2 text); the status of the reader.
inline int load_curve_file(const std::string& path, int form) {
  int unit = -1;
  io::file_open(path, form == kMcFormBinary ? io::kFormBinary : io::kFormText, io::kModeOld, unit);
  EXPECT_GT(unit, 0) << path;
  const int status = manage_mc_data(kMcRead, unit, form);
  std::string name;
  io::file_close(unit, name, 1, 1);
  return status;
}

// Writes the store to a new file.
inline int save_curve_file(const std::string& path, int form) {
  int unit = -1;
  io::file_open(path, form == kMcFormBinary ? io::kFormBinary : io::kFormText, io::kModeNew, unit);
  EXPECT_GT(unit, 0) << path;
  const int status = manage_mc_data(kMcWrite, unit, form);
  std::string name;
  io::file_close(unit, name, 1, 2);
  return status;
}

// The reference curve file of the fixtures.
inline std::string curve_fixture(const std::string& name) {
  return quelm::test::read_file(quelm::test::fixture("curves/" + name));
}

// The payloads of the records of a binary file, and the file from payloads.
inline std::vector<std::string> split_records(const std::string& bytes) {
  std::vector<std::string> records;
  std::size_t pos = 0;
  while (pos + 4 <= bytes.size()) {
    std::uint32_t n = 0;
    std::memcpy(&n, bytes.data() + pos, 4);
    records.push_back(bytes.substr(pos + 4, n));
    pos += 8 + n;
  }
  return records;
}

inline std::string join_records(const std::vector<std::string>& records) {
  std::string bytes;
  for (const std::string& r : records) {
    std::uint32_t n = static_cast<std::uint32_t>(r.size());
    std::string frame(reinterpret_cast<const char*>(&n), 4);
    bytes += frame + r + frame;
  }
  return bytes;
}

// "" when both files are equal, else where they first differ (for readable failures).
inline std::string file_difference(const std::string& got, const std::string& want) {
  if (got == want) return "";
  std::size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size()) +
         ", first difference at byte " + std::to_string(i);
}

inline void put_i4(std::string& record, std::size_t offset, std::int32_t v) {
  std::memcpy(record.data() + offset, &v, 4);
}

}  // namespace quelm::model::test
