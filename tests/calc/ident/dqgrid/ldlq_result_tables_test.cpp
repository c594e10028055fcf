// The Ld-Lq result tables against their gfortran reference (the cases and the grid formulas of
// tests/fixtures/ldlq/ldlq_result_tables.f90), and the rows of the tables as awk reads them:
// the zero-current rows, the q current at beta -90, the excitation-winding column and a point
// without mean torque.
#include "calc/ident/dqgrid/ldlq_result_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "io/files/file_units.h"
#include "model/runs/multi_ctrl.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace ldlq_result_tables_test {
namespace {

struct Case {
  int nc, nb, lh, m, p, exc, lin;
  float speed, arm, omega, u0, phi0;
  float period = 180.0f;  // movement period: degrees turning, mm moving
};
// The second case moves at 2.5 m/s over a period of 37.5 mm: 66.67 Hz, omega 418.9 1/s.
constexpr Case kCases[] = {
    {3, 3, 2, 3, 2, 0, 0, 3000.0f, 80.0f, 628.3185f, 41.5f, 0.25f},
    {2, 2, 2, 3, 1, 1, 1, 2.5f, 50.0f, 418.9f, 12.0f, 0.1f, 37.5f},
};

// The grid of the reference's subroutine fill, in the same 4-byte arithmetic.
void fill(const Case& c) {
  IdentGrid& g = *state().calc.ident_grid;
  const float angles[] = {0.0f, -30.0f, -90.0f};
  for (int i = 1; i <= c.nc; ++i) {
    const auto ci = static_cast<std::size_t>(i - 1);
    const float fi = static_cast<float>(i);
    g.currents[ci] = 12.5f * static_cast<float>(i - 1);
    g.magnet_flux[ci] = 0.0012f * (1.0f - 0.04f * static_cast<float>(i - 1));
    for (int j = 1; j <= c.nb; ++j) {
      const auto cj = static_cast<std::size_t>(j - 1);
      const float fj = static_cast<float>(j);
      g.angles[cj] = angles[cj];
      g.ld[ci][cj] = 0.0004f + 0.00001f * fi + 0.00002f * fj;
      g.lq[ci][cj] = 0.0006f + 0.00002f * fi + 0.00001f * fj;
      g.ldlq_torque[cj][ci] = 2.5f + 0.75f * fi + 0.1f * fj;
      g.grid_voltage[cj][ci] = 40.0f + 3.0f * fi + 1.5f * fj;
      g.grid_psi_phase[cj][ci] = 0.1f + 0.7f * fj - 0.05f * fi;
      g.grid_ripple[cj][ci] = 0.125f * static_cast<float>(i + j);
      g.grid_ripple_order[cj][ci] = 6 * j + i;
    }
  }
}

LdlqTableInputs set_up(const Case& c) {
  MachineParam& mp = *state().base.machine;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mp.num_pol_pair = c.p;
  mp.arm_length = c.arm;
  mp.speed = c.speed;
  mp.move_period = c.period;
  mc.move_action = c.lin;
  mc.omega = c.omega;
  state().calc.ident_grid->phase_noload = c.phi0;
  fill(c);
  LdlqTableInputs in;
  in.n_c = c.nc;
  in.n_b = c.nb;
  in.lh_rows = c.lh;
  in.noload_voltage = c.u0;
  in.exc_winding = c.exc;
  in.windings = c.m;
  return in;
}

std::string tables(quelm::test::ScratchDir& dir, const std::string& name,
                   std::initializer_list<Case> cases, void (*change)() = nullptr) {
  int unit = -1;
  io::file_open(dir.file(name), io::kFormText, io::kModeNew, unit);
  EXPECT_GT(unit, 0);
  for (const Case& c : cases) {
    const LdlqTableInputs in = set_up(c);
    if (change != nullptr) change();
    write_ldlq_result_tables(unit, in);
  }
  io::file_close_keep(unit);
  return quelm::test::read_file(dir.file(name));
}

TEST(LdlqResultTables, TheTablesMatchGfortran) {
  quelm::test::ScratchDir dir;
  EXPECT_EQ(tables(dir, "tables.txt", {kCases[0], kCases[1]}),
            quelm::test::read_file(quelm::test::fixture("ldlq/ldlq_result_tables.txt")));
}

TEST(LdlqResultTables, NothingIsWrittenWithoutAnOpenUnit) {
  const LdlqTableInputs in = set_up(kCases[0]);
  EXPECT_NO_THROW(write_ldlq_result_tables(0, in));
}

// The cells of the rows whose first cell awk reads as `first`, columns `cols` (1-based,
// space-separated); `fields` the cell count of the table's rows (each cell ends in a tab).
std::string awk_cells(const std::string& file, int fields, const std::string& cols,
                      const std::string& header) {
  const std::string out = file + ".awk";
  // The table starts after its header line; it ends at the next line of another cell count
  // after a row.
  const std::string program = "awk -F'\\t' 'index($0, \"" + header +
                              "\") == 1 {on = 1; next} on && NF == " + std::to_string(fields + 1) +
                              " && $1 ~ /[0-9]/ {print " + cols +
                              "; rows = 1; next} on && rows && NF > 1 {exit}' " + file + " > " +
                              out;
  EXPECT_EQ(std::system(program.c_str()), 0);
  return quelm::test::read_file(out);
}

TEST(LdlqResultTables, AwkReadsZeroCurrentRowsTheQCurrentAtMinus90AndTheExcitationColumn) {
  if (std::system("command -v awk > /dev/null 2>&1") != 0) GTEST_SKIP() << "awk is not installed";
  quelm::test::ScratchDir dir;
  tables(dir, "magnets.txt", {kCases[0]});
  const std::string magnets = dir.file("magnets.txt");
  // RMS table: current, beta, psi_magn, psi_d, psi_q, torque of the zero-current rows: psi_d is
  // psi_m / sqrt(2), no q flux, no torque.
  // (The -0.000 of a sine or cosine just below zero reads as 0 here.)
  const std::string rms = awk_cells(magnets, 8, "$1+0, $2+0, $5+0, $6+0, $7*$7, $8*$8",
                                    "  Wdg.-Curr ");
  EXPECT_EQ(rms.substr(0, rms.find('\n', rms.find('\n', rms.find('\n') + 1) + 1) + 1),
            "0 0 0.0008485 0.0008485 0 0\n0 -30 0.0008485 0.0008485 0 0\n"
            "0 -90 0.0008485 0.0008485 0 0\n");
  // Current components: at beta -90 the q current is 0 and so is the torque; Id = -I.
  const std::string dq = awk_cells(magnets, 5, "$1+0, $2+0, $5+0", " Curr Id    ");
  EXPECT_NE(dq.find("-12.5 0 0\n"), std::string::npos) << dq;
  EXPECT_NE(dq.find("-25 0 0\n"), std::string::npos) << dq;
  // The comparison: the zero-current rows show the no-load voltage 41.5 / sqrt(2).
  const std::string fe = awk_cells(magnets, 9, "$1+0, $3+0, $5+0, $9+0", " Wdg.-Curr  ");
  EXPECT_EQ(fe.substr(0, fe.find('\n') + 1), "0 0 29.34 0\n") << fe;

  tables(dir, "excited.txt", {kCases[1]});
  const std::string excited = quelm::test::read_file(dir.file("excited.txt"));
  EXPECT_NE(excited.find("\t  Voltage Up\t"), std::string::npos);
  EXPECT_EQ(excited.find("Psi_magn \t  Psi_d"), std::string::npos);
  // The fifth column is w_t psi_m / sqrt(2) with w_t = 2 pi f of the run, f = 1000 v / period
  // (moving): 2 pi 66.67 * 0.0012 / sqrt 2.
  const std::string up = awk_cells(dir.file("excited.txt"), 8, "$5+0", "  Wdg.-Curr ");
  EXPECT_EQ(up.substr(0, up.find('\n') + 1), "0.3554\n");
}

// " Voltage Up" of a machine with a rotor excitation winding is the no-load voltage per mm at
// the electrical frequency of the run's speed, f = n p / 60 turning and 1000 v / period moving;
// times the iron length it is the zero-current "Voltage sim" of the same point (hand figures:
// 2 pi f 0.0012 / sqrt 2 V/mm).
TEST(LdlqResultTables, VoltageUpIsTheNoLoadVoltageAtTheFrequencyOfTheRunsSpeed) {
  if (std::system("command -v awk > /dev/null 2>&1") != 0) GTEST_SKIP() << "awk is not installed";
  struct Motion {
    const char* what;
    Case c;
    const char* up;       // V/mm, zero current, beta 0
    const char* voltage;  // V rms over the iron length
  };
  const Motion motions[] = {
      // 3000 1/min, 2 pole pairs: 100 Hz.
      {"turning", {2, 2, 2, 3, 2, 1, 0, 3000.0f, 80.0f, 628.3185f, 12.0f, 0.1f}, "0.5331",
       "42.65"},
      // 2.5 m/s over 37.5 mm: 66.67 Hz.
      {"moving", {2, 2, 2, 3, 1, 1, 1, 2.5f, 50.0f, 418.879f, 12.0f, 0.1f, 37.5f}, "0.3554",
       "17.77"},
  };
  for (const Motion& m : motions) {
    SCOPED_TRACE(m.what);
    quelm::test::ScratchDir dir;
    tables(dir, "excited.txt", {m.c});
    const std::string up = awk_cells(dir.file("excited.txt"), 8, "$5+0", "  Wdg.-Curr ");
    EXPECT_EQ(up.substr(0, up.find('\n')), m.up);
    const std::string fe = awk_cells(dir.file("excited.txt"), 9, "$6+0", " Wdg.-Curr  ");
    EXPECT_EQ(fe.substr(0, fe.find('\n')), m.voltage);
  }
}

TEST(LdlqResultTables, APointWithoutMeanTorqueShowsNoRippleInsteadOfInfinity) {
  quelm::test::ScratchDir dir;
  const std::string text = tables(dir, "flat.txt", {kCases[0]}, [] {
    state().calc.ident_grid->ldlq_torque[1][2] = 0.0f;  // beta -30, current 25 A
  });
  EXPECT_EQ(text.find("Infinity"), std::string::npos);
  EXPECT_EQ(text.find("NaN"), std::string::npos);
  const std::string row = awk_cells(dir.file("flat.txt"), 9, "$1+0, $2+0, $3+0, $8+0",
                                    " Wdg.-Curr  ");
  EXPECT_NE(row.find("25 -30 0 0\n"), std::string::npos) << row;
}

// A grid run that kept the rotor and moved the windings on slot by slot (12 move steps or
// fewer) has a "Torque FE" of one rotor position: two lines above the comparison's heading say
// so, and only then; a braking point's ripple is given against the size of its mean torque.
TEST(LdlqResultTables, TheComparisonSaysWhenItsTorqueIsThatOfOneRotorPosition) {
  constexpr const char* kNote =
      " Torque FE of 12 move steps or fewer: the rotor at one position, the currents\n"
      " moved on slot by slot; the mean over the rotor positions takes more steps\n";
  for (const int shifted : {1, 0}) {
    SCOPED_TRACE(shifted);
    quelm::test::ScratchDir dir;
    int unit = -1;
    io::file_open(dir.file("note.txt"), io::kFormText, io::kModeNew, unit);
    LdlqTableInputs in = set_up(kCases[0]);
    in.windings_shifted = shifted;
    state().calc.ident_grid->ldlq_torque[1][2] = -5.0f;  // beta -30, current 25 A: braking
    write_ldlq_result_tables(unit, in);
    io::file_close_keep(unit);
    const std::string text = quelm::test::read_file(dir.file("note.txt"));
    const std::size_t note = text.find(kNote);
    EXPECT_EQ(note != std::string::npos, shifted != 0) << text;
    if (shifted != 0) {
      EXPECT_EQ(text.find(" Wdg.-Curr  \t Angle Beta \t Torque FE  "),
                note + std::string(kNote).size())
          << text;
    }
    // The ripple 0.125 (2 + 3) = 0.625 N m of 5 N m: 12.5 %.
    const std::string row = awk_cells(dir.file("note.txt"), 9, "$1+0, $2+0, $3+0, $8+0",
                                      " Wdg.-Curr  ");
    EXPECT_NE(row.find("25 -30 -5 12.5\n"), std::string::npos) << row;
  }
}

}  // namespace
}  // namespace ldlq_result_tables_test
}  // namespace quelm::calc
