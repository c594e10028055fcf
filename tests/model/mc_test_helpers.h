// Helpers of the magnetisation-curve tests: loading and saving the curve store through the
// file layer and the reference curve files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "io/files/file_units.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_file.h"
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

// The record frames of binary files and the readable file comparison of the test support.
using quelm::test::file_difference;
using quelm::test::join_records;
using quelm::test::split_records;

inline void put_i4(std::string& record, std::size_t offset, std::int32_t v) {
  std::memcpy(record.data() + offset, &v, 4);
}

}  // namespace quelm::model::test
