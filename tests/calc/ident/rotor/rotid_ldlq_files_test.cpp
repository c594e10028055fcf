// The protocol and simulation files of the rotor identification's Ld/Lq step, and its
// progress text.
#include "calc/ident/rotor/rotid_ldlq_files.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/ident/rotor/rotid_progress.h"
#include "calc/ident/rotor/rotid_state.h"
#include "io/files/file_units.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"
#include "model/runs/multi_ctrl.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace rotid_ldlq_files_test {

// The writers are run into files of a scratch folder, which are then read back and checked line by
// line or record by record. The simulation file's writer takes its tables from the shared rotid()
// state and its angle range from multi_ctrl, so a test fills those before the call. The last test
// checks the progress text and the counter behind it.
TEST(RotidProtocol, DirectionsOfRotorAndWindings) {
  quelm::test::ScratchDir dir;
  int unit = 0;
  io::file_open(dir.file("m.PFR2"), io::kFormText, io::kModeNew, unit);
  // The second angle has three decimals to show the rounding to two: 123.456 is printed as 123.46,
  // right-aligned in eight columns.
  const std::vector<float> axes{10.0f, 123.456f};
  write_pfr2_directions(unit, 45.5f, axes);
  write_pfr2_middle(unit);
  io::file_close_keep(unit);
  std::istringstream in(quelm::test::read_file(dir.file("m.PFR2")));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "***** Laeufermagnetisierungsrichtung *****");
  EXPECT_NE(lines[1].find("PHI_D = "), std::string::npos);
  EXPECT_NE(lines[1].find("45.5"), std::string::npos);
  EXPECT_NE(lines[1].find(" [Grad]"), std::string::npos);
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "***** Magnetisierungsrichtung der Straenge *****");
  EXPECT_EQ(lines[4], "Num    PHI_WB [Grad]");
  EXPECT_EQ(lines[5], "   1:   10.00");
  EXPECT_EQ(lines[6], "   2:  123.46");
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[8], "***** Mitte *****");
}

TEST(RotidSimulationFile, OneAngleTwoCurrentsTwoOrders) {
  RotidState& r = rotid();
  r.n_orders = 2;
  r.nu_order[0] = 3;
  r.nu_order[1] = 9;
  r.beta_list[0] = 0.5f;
  r.cur_list[0] = 0.0f;
  r.cur_list[1] = 7.0f;
  // at() counts angle, current and order slot from 1, while the lists above are indexed from 0:
  // at(1, 2) belongs to beta_list[0] and cur_list[1]. The values sit in the last slots, so a wrong
  // stride shows up.
  r.Ld[RotidState::at(1, 2)] = 1.5e-6f;
  r.Ie[RotidState::at(1, 2, 2)] = 42.0f;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.n_beta = 1;
  mc.first_beta = mc.last_beta = 30.0f;
  state().base.machine->num_pol_pair = 3;
  const std::vector<std::int32_t> keys{4, 5, 6};
  quelm::test::ScratchDir dir;
  const std::string name = dir.file("m.VLT");
  ASSERT_EQ(write_vlt_file(name, 2, 5, keys), kVltWritten);
  EXPECT_EQ(quelm::test::read_file(name),
            quelm::test::read_file(quelm::test::fixture("rotid/vlt_small.bin")));

  int unit = 0;
  io::file_open(name, io::kFormBinary, io::kModeOld, unit);
  ASSERT_GT(unit, 0);
  io::UnitTable& units = *state().io.units;
  std::vector<std::vector<std::byte>> records;
  // The loop stops at the first status other than OK, be it end of file or an error; the count
  // below catches a file cut short.
  for (std::vector<std::byte> bytes; units.read_record(unit, bytes) == io::kIostatOk;)
    records.push_back(bytes);
  io::file_close_keep(unit);
  // One header, one angle and two orders of 1 + 2 x 2 records make 12; each key adds a record, 15
  // in all.
  ASSERT_EQ(records.size(), 12u + keys.size());

  // Each read moves the reader on by four bytes, so the checks must keep the field order; twelve
  // fields fill the 48 bytes.
  io::RecordReader head(records[0]);
  EXPECT_EQ(records[0].size(), 48u);
  EXPECT_EQ(head.i4(), 1);
  EXPECT_EQ(head.r4(), 30.0f);
  EXPECT_EQ(head.r4(), 30.0f);
  EXPECT_EQ(head.i4(), 2);
  EXPECT_EQ(head.r4(), 1.0f);
  EXPECT_EQ(head.r4(), 6.0f);
  EXPECT_EQ(head.i4(), -5);
  EXPECT_EQ(head.i4(), 0);
  EXPECT_EQ(head.i4(), 0);
  EXPECT_EQ(head.r4(), 0.0f);
  EXPECT_EQ(head.i4(), 3);
  EXPECT_EQ(head.i4(), 2);
  EXPECT_EQ(io::RecordReader(records[1]).r4(), 0.5f);
  // Order 2 starts after the header, the angle and order 1 (1 + 2 x 2 records).
  EXPECT_EQ(io::RecordReader(records[7]).i4(), 9);
  EXPECT_EQ(io::RecordReader(records[10]).r4(), 7.0f);
  // Eight values of four bytes: Ld comes first, five are skipped, Ie is the seventh and the last
  // stays unread.
  io::RecordReader point(records[11]);
  EXPECT_EQ(records[11].size(), 32u);
  EXPECT_EQ(point.r4(), 1.5e-6f);  // Ld, the same in every order
  for (int i = 0; i < 5; ++i) point.r4();
  EXPECT_EQ(point.r4(), 42.0f);  // Ie of order slot 2
  EXPECT_EQ(io::RecordReader(records[12]).i4(), 4);
  EXPECT_EQ(io::RecordReader(records[14]).i4(), 6);
}

TEST(RotidSimulationFile, CountsBeyondTheTablesAreRefused) {
  rotid().n_orders = 1;
  // One order and one current fit, as the test above shows with two of each, so the 38 angles
  // cause the refusal.
  state().calc.multi_ctrl->n_beta = 38;
  quelm::test::ScratchDir dir;
  EXPECT_EQ(write_vlt_file(dir.file("m.VLT"), 1, 0, {}), kVltFailed);
}

TEST(RotidProgress, PercentInThreeColumns) {
  EXPECT_EQ(rotid_progress_text(1, 3), "[ 33%]");
  EXPECT_EQ(rotid_progress_text(3, 3), "[100%]");
  // A total of zero gives 0% instead of a division by zero.
  EXPECT_EQ(rotid_progress_text(0, 0), "[  0%]");
  RotidState& r = rotid();
  r.prog_total = 4;
  // The step adds one to prog_count, so the 1 expected next needs a count of zero here.
  step_rotid_progress();
  EXPECT_EQ(r.prog_count, 1);
}

}  // namespace rotid_ldlq_files_test
}  // namespace quelm::calc
