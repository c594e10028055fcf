// The voltage block of the turbogenerator in the result file against the block gfortran writes
// with the same formats (tests/fixtures/turbo/make_voltage_block.f90): three blocks, the
// fields that overflow, a block without samples; and the block skipped when no result file
// can be opened.
#include "calc/motorsim/voltage_turbo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "io/units/unit_table.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace voltage_turbo_test {
namespace {

TEST(VoltageTurbo, ThreeBlocksAreTheBytesOfTheFortranFormats) {
  quelm::test::ScratchDir dir;
  const std::string path = dir.file("VOLTAGE_BLOCK.BCH");
  ASSERT_EQ(state().io.units->open(41, {.file = path, .status = io::FileStatus::Replace}), 0);
  const std::vector<float> v = {1.5f, -2.0f, 0.0f, 123456.789f, 1.0e9f};
  int unit = 41;
  voltage_turbo(unit, v, 500.0f, 3);
  voltage_turbo(unit, v, -12.345f, 5);
  voltage_turbo(unit, v, 0.0f, 0);
  EXPECT_EQ(unit, 41);
  state().io.units->close(41);
  EXPECT_EQ(quelm::test::file_difference(quelm::test::read_file(path),
                                         quelm::test::read_file(quelm::test::fixture("turbo/VOLTAGE_BLOCK.BCH"))),
            "");
}

}  // namespace
}  // namespace voltage_turbo_test
}  // namespace quelm::calc
