// The result files of a transient run: headers and records as the reference files made with
// gfortran (tests/fixtures/tsfiles/ts_files.f90), a run without groups, the mechanical file only
// while the rotor moves, and a later step that finds its file missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "base/program_state.h"
#include "io/files/model_file_state.h"
#include "model/db/db_groups.h"
#include "model/db/model_db.h"
#include "ts/ts_result_files.h"
#include "ts/ts_state.h"
#include "ts/ts_system.h"
#include "support/test_support.h"

namespace quelm::ts {
namespace ts_result_files_test {
namespace {

// One group (key 1) of windings 1, 2, 3 and the two steps of the reference program.
void two_steps() {
  TsState& s = ts_state();
  int status = 0;
  std::string msg;
  model::db().wb_table.hwm = 3;
  s.step = 2;
  s.capacity = 4;
  status = alloc_arrays_ts(0, 4, msg, 60).code;
  ASSERT_EQ(status, 0);
  ASSERT_EQ(s.hist_rows, 3);
  const float t[] = {0.0f, 0.001f}, ang[] = {0.5f, 0.5314159f}, spd[] = {314.15927f, 314.2f},
              trq[] = {0.0f, -12.75f};
  const float c[2][3] = {{1.5f, -1.5f, 12345.678f}, {0.25f, -3.0e-5f, 0.0f}};
  for (int j = 0; j < 2; ++j) {
    s.t_hist[j] = t[j];
    s.angle_hist[j] = ang[j];
    s.speed_hist[j] = spd[j];
    s.torque_hist[j] = trq[j];
    for (int k = 0; k < 3; ++k) {
      s.cur_hist[static_cast<std::size_t>(j * 3 + k)] = c[j][k];
      s.volt_hist[static_cast<std::size_t>(j * 3 + k)] = -2.0f * c[j][k];
    }
  }
  int g = 0;
  model::nxt_grpkey(g);
  model::writ_grp(g, 0, "A", 0);
  TsGroups& gr = ts_system().groups;
  gr.list[0] = g;
  gr.list[1] = -1;
  gr.nwdg[0] = 3;
  for (int k = 1; k <= 3; ++k) gr.at(1, k) = k;
}

TEST(TsResultFiles, FilesMatchTheReferenceByteForByte) {
  quelm::test::ScratchDir dir;
  dir.enter();
  state().io.model_file->model_name = "demo";
  two_steps();
  set_ts_rotor_moves(1);
  write_data(1);
  write_data(2);
  for (const char* ext : {"stc", "stv", "stm"}) {
    const std::string got = quelm::test::read_file(dir.file(std::string("demo.") + ext));
    const std::string want = quelm::test::read_file(quelm::test::fixture(std::string("tsfiles/demo.") + ext));
    EXPECT_EQ(got, want) << ext << quelm::test::file_difference(got, want);
  }
  // Step 1 again starts the files anew.
  write_data(1);
  const std::string again = quelm::test::read_file(dir.file("demo.stc"));
  EXPECT_EQ(std::count(again.begin(), again.end(), '\n'), 6);
}

TEST(TsResultFiles, WithoutGroupsOnlyTheTimeAndNoMechanicsWithoutMotion) {
  quelm::test::ScratchDir dir;
  dir.enter();
  state().io.model_file->model_name = "demo";
  two_steps();
  model::del_grp(ts_system().groups.list[0]);
  TsGroups& gr = ts_system().groups;
  gr.list[0] = -1;
  gr.nwdg[0] = 0;
  set_ts_rotor_moves(0);
  write_data(1);
  EXPECT_EQ(quelm::test::read_file(dir.file("demo.stc")),
            "# Currents in [A]\nGroups:  -1\n \n  Time [s]    \n  0.000000E+00 \n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("demo.stm")));
  // A later step that finds its file missing starts it with its header.
  std::filesystem::remove(dir.file("demo.stv"));
  write_data(2);
  EXPECT_EQ(quelm::test::read_file(dir.file("demo.stv")),
            "# Voltages in [V]\nGroups:  -1\n \n  Time [s]    \n  0.100000E-02 \n");
  EXPECT_EQ(quelm::test::read_file(dir.file("demo.stc")),
            "# Currents in [A]\nGroups:  -1\n \n  Time [s]    \n  0.000000E+00 \n"
            "  0.100000E-02 \n");
}

}  // namespace
}  // namespace ts_result_files_test
}  // namespace quelm::ts
