// The d/q section of the open winding model against its gfortran reference (the cases and the
// grid formulas of tests/fixtures/pmsim/multi_ld_lq.f90), what it leaves in the results, and
// its tab rows as awk and Octave read them.
#include "calc/pmsim/file_multi_ld_lq.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "io/files/file_units.h"
#include "model/runs/multi_ctrl.h"
#include "model/windings/machine_data.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace file_multi_ld_lq_test {
namespace {

struct Case {
  float current, a, beta0, omega, psi0, phi0, arm, ns, r, tau;
  int p, m, ni, nb, lin, rz, exc, relf;
};

// The grid of the reference's subroutine fill, in the same 4-byte arithmetic.
void fill(const Case& c) {
  IdentGrid& g = *state().calc.ident_grid;
  MotorSimResults& s = state().calc.results->motor_sim;
  const float scale = 0.001f + c.psi0;
  for (int i = 1; i <= c.ni; ++i) {
    const auto ci = static_cast<std::size_t>(i - 1);
    const float fi = static_cast<float>(i);
    g.currents[ci] = 5.0f * fi;
    g.magnet_flux[ci] = scale * (1.0f - 0.05f * fi);
    for (int j = 1; j <= c.nb; ++j) {
      const auto cj = static_cast<std::size_t>(j - 1);
      const float fj = static_cast<float>(j);
      g.ld[ci][cj] = 0.0004f + 0.00001f * fi + 0.00002f * fj;
      g.lq[ci][cj] = 0.0006f + 0.00002f * fi + 0.00001f * fj;
      s.psi_step[ci][cj] = 0.0011f + 0.0001f * fi + 0.00005f * fj;
      s.volt_phase[ci][cj] = 1.2f + 0.1f * fj + 0.01f * fi;
      g.id[ci][cj] = -1.5f * fj + 0.5f * fi;
      g.iq[ci][cj] = 7.0f + 0.25f * fi - 0.5f * fj;
      s.torque_mean[ci][cj] = 2.5f + 0.75f * fi + 0.1f * fj;
      s.volt_fund[ci][cj] = 40.0f + 3.0f * fi + 1.5f * fj;
    }
  }
  for (int j = 1; j <= c.nb; ++j)
    g.angles[static_cast<std::size_t>(j - 1)] = -10.0f * static_cast<float>(j - 1);
}

void set_up(const Case& c) {
  MachineParam& mp = *state().base.machine;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mp.num_par_wdgs = c.a;
  mp.num_pol_pair = c.p;
  mp.arm_length = c.arm;
  mp.speed = c.ns;
  mp.fc_radius = c.r;
  mp.move_period = c.tau;
  mp.omega = c.omega;
  mc.beta_angle = c.beta0;
  mc.num_windings = c.m;
  mc.n_cur = c.ni;
  mc.n_beta = c.nb;
  mc.linear_flag = c.lin;
  control().coord_system = c.rz != 0 ? kCoordRz : c.lin != 0 ? kCoordCartesian : kCoordPolar;
  model::machine_data().rotor_exc.winding_flag = c.exc;
  state().calc.results->motor_sim.psi_noload = c.psi0;
  state().calc.results->motor_sim.noload_phase = c.phi0;
  fill(c);
}

const Case kCases[] = {
    {10.0f, 2.0f, -20.0f, 314.159f, 0.0012f, 0.3f, 100.0f, 3000.0f, 0.04f, 0.0f, 2, 3, 2, 3, 0, 0,
     0, 0},
    {8.0f, 1.0f, 45.0f, -4.0f, 0.0f, 0.0f, 80.0f, 1500.0f, 0.03f, 0.0f, 2, 3, 1, 2, 0, 0, 0, 1},
    {5.0f, 1.0f, 0.0f, 628.3f, 0.002f, 0.1f, 1.0f, 2.0f, 0.0f, 30.0f, 1, 3, 1, 1, 1, 1, 0, 0},
    {6.0f, 1.0f, 10.0f, 418.9f, 0.0f, 0.2f, 50.0f, 2.5f, 0.0f, 24.0f, 2, 3, 1, 2, 1, 0, 1, 0},
    {0.0000005f, 1.0f, 0.0f, 1.0f, 0.001f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1, 3, 1, 1, 0, 0, 0, 0},
};

// The section of one case alone, as text.
std::string section(const Case& c, quelm::test::ScratchDir& dir, const std::string& file) {
  set_up(c);
  const std::string name = dir.file(file);
  int unit = 0;
  io::file_open(name, io::kFormText, io::kModeNew, unit);
  file_multi_ld_lq(unit, c.current, c.relf);
  io::file_close_keep(unit);
  return quelm::test::read_file(name);
}

TEST(MultiLdLqFile, EachCaseWritesTheLinesOfTheReference) {
  quelm::test::ScratchDir dir;
  const std::string name = dir.file("ldlq.txt");
  int unit = 0;
  io::file_open(name, io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  for (const Case& c : kCases) {
    set_up(c);
    file_multi_ld_lq(unit, c.current, c.relf);
  }
  io::file_close_keep(unit);
  EXPECT_EQ(quelm::test::file_difference(
                quelm::test::read_file(name),
                quelm::test::read_file(quelm::test::fixture("pmsim/multi_ld_lq.txt"))),
            "");
}

TEST(MultiLdLqFile, TheRatedInductancesGoToTheResultsOnlyWithTheTables) {
  quelm::test::ScratchDir dir;
  CalcResultValues& v = *state().calc.result_values;
  struct Probe {
    int index;
    bool tables;
    float ld, lq;  // the rated values times the iron length
  };
  const Probe probes[] = {
      // Magnets over 3 angles: Ld(3, 2) = 0.00048, Lq(3, 2) = 0.00067, times 100 mm.
      {0, true, 0.048f, 0.067f},
      // A reluctance rotor without flux: tables too.
      {1, true, 0.00045f * 80.0f, 0.00064f * 80.0f},
      // Magnets and a single angle step: neither tables nor results.
      {2, false, 0.0f, 0.0f},
      // A current below 1e-6 A: nothing at all.
      {4, false, 0.0f, 0.0f},
  };
  for (const Probe& p : probes) {
    v.ld = -1.0f;
    v.lq = -2.0f;
    const std::string text = section(kCases[p.index], dir, "probe.txt");
    SCOPED_TRACE(p.index);
    EXPECT_EQ(text.find("Self-and Mutal") != std::string::npos ||
                  text.find(" Torque FE  ") != std::string::npos,
              p.tables);
    if (p.tables) {
      EXPECT_FLOAT_EQ(v.ld, p.ld);
      EXPECT_FLOAT_EQ(v.lq, p.lq);
    } else {
      EXPECT_EQ(v.ld, -1.0f);
      EXPECT_EQ(v.lq, -2.0f);
    }
    if (p.index == 4) {
      EXPECT_EQ(text, "");
    }
  }
}

// A load run that kept the rotor and moved the current pattern on slot by slot (a short run of
// a winding with more than one slot per pole and phase) has a "Torque FE" of one rotor
// position: the comparison table says so above its heading, and only then.
TEST(MultiLdLqFile, ATorqueOfOneRotorPositionIsSaidToBeOne) {
  quelm::test::ScratchDir dir;
  constexpr const char* kNote =
      " Torque FE of 12 move steps or fewer: the rotor at one position, the currents\n"
      " moved on slot by slot; the mean over the rotor positions takes more steps\n";
  for (const int moved : {1, 0}) {
    SCOPED_TRACE(moved);
    state().calc.multi_ctrl->phase_wdg_mode = moved;
    const std::string text = section(kCases[0], dir, "moved.txt");
    const std::size_t note = text.find(kNote);
    EXPECT_EQ(note != std::string::npos, moved != 0) << text;
    if (moved != 0) {
      EXPECT_EQ(text.find(" Wdg.-Curr  \t Angle Beta \t Torque FE  "),
                note + std::string(kNote).size())
          << text;
    }
  }
  state().calc.multi_ctrl->phase_wdg_mode = 0;
}

// The rows of the first table, one per grid point, read by the tools a designer takes them
// into: awk splits them at the tabs, Octave reads them as a tab-separated block.
TEST(MultiLdLqFile, AwkAndOctaveReadTheTabRows) {
  quelm::test::ScratchDir dir;
  const std::string text = section(kCases[0], dir, "rows.txt");
  const std::string file = dir.file("rows.txt");
  // Table 1 starts two lines below its units line; 3 rows, a blank line, 3 rows.
  const std::size_t units = text.find(" [A (RMS)]  \t");
  ASSERT_NE(units, std::string::npos);
  int line = 1;
  for (std::size_t i = 0; i < units; ++i) line += text[i] == '\n' ? 1 : 0;
  const std::string out = dir.file("awk.txt");
  const std::string awk = "awk -F'\\t' 'NR>" + std::to_string(line + 1) + " && NR<=" +
                          std::to_string(line + 8) +
                          " && NF==9 {printf \"%.4g %.4g\\n\", $1, $3}' " + file + " > " + out;
  ASSERT_EQ(std::system(awk.c_str()), 0);
  EXPECT_EQ(quelm::test::read_file(out),
            "5 0.00043\n5 0.00045\n5 0.00047\n10 0.00044\n10 0.00046\n10 0.00048\n");

  if (std::system("command -v octave > /dev/null 2>&1") != 0) GTEST_SKIP() << "no Octave";
  const std::string oct = dir.file("oct.txt");
  const std::string script =
      "d = dlmread('" + file + "', '\\t', [" + std::to_string(line + 1) + " 0 " +
      std::to_string(line + 3) + " 7]); printf('%d %d %.4g %.4g\\n', rows(d), columns(d), " +
      "sum(d(:,3)), d(3,2));";
  const std::string cmd = "octave --no-gui --quiet --eval \"" + script + "\" > " + oct + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << quelm::test::read_file(oct);
  // Some builds of Octave add a note of their own on exit.
  EXPECT_EQ(quelm::test::read_file(oct).rfind("3 8 0.00135 -20\n", 0), 0u)
      << quelm::test::read_file(oct);
}

}  // namespace
}  // namespace file_multi_ld_lq_test
}  // namespace quelm::calc
