// The PM motor loss result files against gfortran references
// (tests/fixtures/losses/pm_motor_loss_files.f90), their names and the curve names of the
// regions.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/losses/loss_state.h"
#include "calc/losses/pm_motor_loss_files.h"
#include "calc/multiloss/multiloss_state.h"
#include "calc/pmsim/pm_sim_values.h"
#include "io/files/file_units.h"
#include "model/materials/loss_data.h"
#include "model/runs/multi_ctrl.h"
#include "support/test_support.h"

namespace quelm::calc::test {
namespace pm_motor_loss_files_test {

// Keeps each text passed to write_mess in order and drops the positioned ones, so a test can
// require silence or inspect the exact reports.
class Messages : public MessageSink {
 public:
  void write_mess(std::string_view text) override { lines.emplace_back(text); }
  void write_mess_at(int, int, int, std::string_view) override {}
  std::vector<std::string> lines;
};

// Fills one region's columns. k counts from 1, so k = 3 lands in index 2. The caller sets
// reg_count itself, since nothing here raises it.
void region(SideLossTab& t, int k, const char* name, int mcv, float area) {
  t.reg_name[static_cast<std::size_t>(k - 1)] = name;
  t.reg_mcv[static_cast<std::size_t>(k - 1)] = mcv;
  t.reg_area[static_cast<std::size_t>(k - 1)] = area;
}

class PmMotorLossFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto sink = std::make_unique<Messages>();
    // The plain pointer has to be taken before the move, which leaves sink empty. The program
    // state then owns the object, so messages is valid only while the state keeps this sink.
    messages = sink.get();
    state().base.messages = std::move(sink);
    state().io.file_units->model_file_name = dir.file("motor.I7");
    MachineParam& mp = *state().base.machine;
    mp.speed = 3000.0f;
    mp.arm_length = 100.0f;
    state().model.fe_loss->loss_frequency = 100.0f;
    state().model.cu_loss->culength[1] = 140.0f;
    state().model.cu_loss->culength[2] = 120.0f;

    MoveLossResults& m = loss_state().move;
    // Index 1 here is load point 2 of the tables below, which count from 1. Point 1 keeps its
    // defaults.
    m.points.resize(2);
    MoveLossPoint& p = m.points[1];
    p.current = 10.0f;
    p.angle = 30.0f;
    p.cu_stator = 50.0f;
    p.cu_rotor = 5.0f;
    m.printed_res_stator = 0.5f;
    m.printed_res_rotor = 0.125f;
    m.magnet_j_stator = {0.0f, 2.0f};
    m.magnet_j_rotor = {0.0f, 1.0f};
    m.magnet_b_stator = {0.0f, 3.0f};
    m.magnet_b_rotor = {0.0f, 0.0f};

    MultiLossRecords& r = multiloss_state();
    r.stator.reg_count = 3;
    region(r.stator, 1, "Iron    ", 4, 0.01f);
    region(r.stator, 2, "Yoke    ", 0, 0.005f);
    region(r.stator, 3, "Tiny    ", 4, 5e-8f);  // below 1e-7 m^2: no name, no curve
    r.stator.magn_area = 0.0004f;
    r.stator.inertia = 0.02f;
    r.rotor.reg_count = 1;
    region(r.rotor, 1, "Roto    ", 7, 0.002f);
    r.rotor.magn_area = 0.0003f;
    r.rotor.inertia = 0.01f;
    // Load point 2, harmonic slots 1..3.
    r.stator.loss_hyst(2, 1, 1) = 10.0f;
    r.stator.loss_hyst(2, 2, 1) = 2.5f;
    r.stator.loss_hyst(2, 3, 2) = 0.125f;
    r.stator.loss_eddy(2, 1, 1) = 4.0f;
    r.stator.loss_eddy(2, 3, 1) = 0.75f;
    r.rotor.loss_hyst(2, 1, 1) = 1.5f;
    r.rotor.loss_eddy(2, 2, 1) = 0.25f;
    // The total of region 1 equals the sum of its harmonics: 10 + 2.5 + 4 + 0.75 = 17.25. Region 2
    // has 3.5 against a single harmonic of 0.125, so the two sources are distinguishable there.
    r.stator.reg_loss(2, 1) = 17.25f;
    r.stator.reg_loss(2, 2) = 3.5f;
    r.rotor.reg_loss(2, 1) = 1.75f;
    // The load point before: must not be read.
    r.stator.loss_hyst(1, 1, 1) = 99.0f;
    r.stator.reg_loss(1, 1) = 99.0f;

    MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.num_move_pos = 3;
    mc.n_beta = 2;
    RunGrid& g = state().calc.multi_pos->results.pos_torque;
    // The first index is the position and the last the beta step. The three torques 10, 14 and 12
    // have the mean 12 and a spread of 4; the 50 of the other step would disturb both.
    g.ref(1, 1, 1, 2) = 10.0f;
    g.ref(2, 1, 1, 2) = 14.0f;
    g.ref(3, 1, 1, 2) = 12.0f;
    g.ref(2, 1, 1, 1) = 50.0f;  // another beta step

    PmSimValues& pm = pm_sim_values();
    pm.exc_current = 0.5f;
    pm.ld = -1.0f;  // not positive: the alternative entry is written
    pm.ld_alt = 0.002f;
    // The opposite case to ld: lq is positive, and its alternative is far off at 9.0, so taking
    // the wrong entry would be noticeable.
    pm.lq = 0.003f;
    pm.lq_alt = 9.0f;
    pm.psi_d = 0.1f;
    // F25.14 leaves 25 - 14 - 1 = 10 places before the point, while 2e10 needs 11 digits. Fortran
    // fills such a field with asterisks.
    pm.h_pm_max = 2e10f;  // overflows F25.14
    pm.h_pm_av = 300.0f;
    pm.demag_share = 2.5f;
    // 1.0005e-4 lies within 0.1 % of the first area; 2e-4 is the last that does not.
    pm.wdg_area_stator = {1e-4f, 1e-4f, 2e-4f, 1.0005e-4f, 1e-4f};
    pm.torque_means[0] = 12.5f;
    pm.torque_means[1] = 13.0f;
  }
  // A region's curve number is the key plus one: key 3 serves the regions recorded with 4, key 6
  // the one with 7. A region with 0 has no curve.
  std::vector<model::CurveInUse> curves() const {
    model::CurveInUse a, b;
    a.key = 3;
    a.name = "M330-50A";
    b.key = 6;
    b.name = "M400-50A";
    return {a, b};
  }
  quelm::test::ScratchDir dir;
  Messages* messages = nullptr;
};

// The region columns take their curves from the search; the files are then written as the
// reference program writes them.
TEST_F(PmMotorLossFilesTest, BothFilesMatchTheReference) {
  const PmokRegionNames n = pmok_region_names(curves());
  EXPECT_EQ(n.name[0], "Iron");
  EXPECT_EQ(n.name[2], "    ");
  EXPECT_EQ(n.curve[0], "M330-50A                 ");
  EXPECT_EQ(n.curve[1], std::string(25, ' '));  // set coefficients
  EXPECT_EQ(n.curve[2], std::string(25, ' '));  // too small
  // The rotor's first region sits at index 4 although the stator has only three regions, so the
  // stator columns do not close up to its count.
  EXPECT_EQ(n.curve[4], "M400-50A                 ");

  write_pmok_files(curves());
  EXPECT_TRUE(messages->lines.empty());
  EXPECT_EQ(quelm::test::read_file(dir.file("motor_IdIq_FFT.erg")),
            quelm::test::read_file(quelm::test::fixture("losses/motor_IdIq_FFT.erg")));
  EXPECT_EQ(quelm::test::read_file(dir.file("motor_IdIq.erg")),
            quelm::test::read_file(quelm::test::fixture("losses/motor_IdIq.erg")));
}

// Files of those names are rewritten from their beginning.
TEST_F(PmMotorLossFilesTest, OldFilesAreReplaced) {
  {
    // The old content is far longer than the new table, so writing over it without truncating
    // would leave a tail of x and fail the comparison.
    std::FILE* f = std::fopen(dir.file("motor_IdIq.erg").c_str(), "w");
    std::fputs(std::string(200000, 'x').c_str(), f);
    std::fclose(f);
  }
  write_pmok_files(curves());
  EXPECT_EQ(quelm::test::read_file(dir.file("motor_IdIq.erg")),
            quelm::test::read_file(quelm::test::fixture("losses/motor_IdIq.erg")));
}

// A directory that does not exist: both failures are reported and nothing else happens.
TEST_F(PmMotorLossFilesTest, FileThatCannotBeOpenedIsReported) {
  state().io.file_units->model_file_name = dir.file("no/such/dir/motor.I7");
  print_data_pmok();
  // Must stop the test on failure, because the next lines index both entries. The FFT file is
  // tried first, and its failure does not prevent the second attempt.
  ASSERT_EQ(messages->lines.size(), 2u);
  EXPECT_NE(messages->lines[0].find("motor_IdIq_FFT.erg'"), std::string::npos);
  EXPECT_NE(messages->lines[1].find("motor_IdIq.erg'"), std::string::npos);
}

// Numeric tools read both tables after their nine head lines.
TEST_F(PmMotorLossFilesTest, OctaveLoadsBothTables) {
  if (std::system("command -v octave-cli >/dev/null 2>&1") != 0) GTEST_SKIP() << "no octave-cli";
  // Replaces the overflowing value of SetUp, whose field would hold no number for dlmread to read.
  pm_sim_values().h_pm_max = 450.0f;
  write_pmok_files(curves());
  // The script travels inside double quotes on the shell command line, so its own strings use
  // single quotes. dlmread skips nine rows and no columns; Octave's indices count from 1.
  const std::string script =
      "a = dlmread('" + dir.file("motor_IdIq_FFT.erg") + "', '', 9, 0); b = dlmread('" +
      dir.file("motor_IdIq.erg") + "', '', 9, 0); out = fopen('" + dir.file("read.txt") +
      "', 'w'); fprintf(out, '%d %d %d %d %.6g %.6g %.6g\\n', size(a), size(b), a(3, 8), "
      "b(1, 24), b(1, 60)); fclose(out);";
  ASSERT_EQ(std::system(("octave-cli --quiet --no-window-system --eval \"" + script +
                         "\" >/dev/null 2>&1")
                            .c_str()),
            0);
  // Rows and columns of each table come first, 50 by 37 and 1 by 61, then the three picked cells.
  // The 450 is the h_pm_max set above.
  EXPECT_EQ(quelm::test::read_file(dir.file("read.txt")), "50 37 1 61 300 450 0.02\n");
}

TEST(PmokFileName, FromTheModelFilesDirectoryAndBaseName) {
  struct Case {
    const char* model;
    const char* name;
  };
  const Case cases[] = {
      {"/work/m/motor.I7", "/work/m/motor_IdIq.erg"},
      {"motor.I7      ", "motor_IdIq.erg"},          // blank padded
      {"/work/a b/my motor.I7", "/work/a b/my motor_IdIq.erg"},  // blanks in the name
      {"/work/v1.2/motor", "/work/v1.2/motor_IdIq.erg"},         // no extension
  };
  // Only a dot in the last path component starts an extension. Cutting at the last dot of the
  // whole path would turn /work/v1.2/motor into /work/v1_IdIq.erg.
  for (const Case& c : cases) EXPECT_EQ(pmok_file_name(c.model, "_IdIq.erg"), c.name) << c.model;
}

}  // namespace pm_motor_loss_files_test
}  // namespace quelm::calc::test
