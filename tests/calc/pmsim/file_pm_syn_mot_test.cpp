// The PM characteristics section of the result file against its gfortran reference (the four
// cases of tests/fixtures/pmsim/pm_syn_mot_file.f90), the speed step of the resampled tables,
// the whole-machine labels, and the tab rows as awk reads them.
#include "calc/pmsim/file_pm_syn_mot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/runs/multi_ctrl.h"
#include "model/windings/machine_data.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace file_pm_syn_mot_test {
namespace {

// The per-point columns of one case.
struct Points {
  // Ten parallel columns, one entry per operating point. The cases fill them by position, so the
  // order here is also the order of the initialiser lists below.
  std::vector<float> psi, id, iq, speed, torque, ld, lq, angle, ud, uq;
  // Hands over the columns so that the section works on the vectors themselves: a value it zeroes
  // is zero here afterwards, which case 1 checks. The order must stay that of the fields, since
  // all ten have the same type and a swap would still compile.
  PmCharFileColumns cols() {
    return {psi, id, iq, speed, torque, ld, lq, angle, ud, uq};
  }
  // The speed column stands for all ten, so each column of a case needs the same length.
  int n() const { return static_cast<int>(speed.size()); }
};

// The grid of the reference: 2 currents by 3 angles.
void fill_grid(int n_beta) {
  // All 2 x 3 points are filled whatever n_beta is; the argument only sets how many angles count.
  // Later cases can therefore change n_beta alone and keep this grid.
  IdentGrid& g = *state().calc.ident_grid;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.n_cur = 2;
  mc.n_beta = n_beta;
  for (int i = 1; i <= 2; ++i) {
    const auto ci = static_cast<std::size_t>(i - 1);
    const float fi = static_cast<float>(i);
    g.currents[ci] = 5.0f * fi;
    // 1-based indices in float arithmetic: the flux is 0.00285 and 0.0027 for the two currents,
    // and the first point has Ld 0.000045 and Lq 0.000067.
    g.magnet_flux[ci] = 0.003f * (1.0f - 0.05f * fi);
    for (int j = 1; j <= 3; ++j) {
      const auto cj = static_cast<std::size_t>(j - 1);
      const float fj = static_cast<float>(j);
      g.ld[ci][cj] = 0.00004f + 0.000003f * fi + 0.000002f * fj;
      g.lq[ci][cj] = 0.00007f - 0.000004f * fi + 0.000001f * fj;
    }
  }
  g.angles[0] = 0.0f;
  g.angles[1] = -30.0f;
  g.angles[2] = -60.0f;
}

// Writes the four cases one after the other to the same unit. Speed, pole pairs and the grid are
// set once and carried along, and each case changes only what it needs, so the order of the cases
// matters.
void write_cases(int unit) {
  MachineParam& mp = *state().base.machine;
  mp.speed = 3000.0f;
  mp.num_pol_pair = 2;
  state().calc.multi_ctrl->linear_flag = 0;

  // Case 1: rotating, the 2 x 3 grid, resampled rows.
  fill_grid(3);
  // Slot n of the parameter lines is par[n - 1]: Ld is par[4], Lq par[5] and the number of phases
  // par[15].
  std::array<float, 16> par{230.0f, 10.0f, -12.5f, 0.05f, 5e-5f, 6e-5f, 0.0f, 0.002f,
                            0.001f, 0.0021f, 100.0f, 3000.0f, 2.0f, 40.0f, 1.2f, 3.0f};
  // The columns fit together except where a tiny value is planted: torque is 1.2 times iq, so the
  // last point would be 7.92 but holds 0.0004. That entry, the first id (0.0005) and the first ud
  // (0.0002) are the ones expected to come back as zero.
  Points p1{std::vector<float>(8, 0.0021f),
            {0.0005f, -0.2f, -1.0f, -2.5f, -4.0f, -5.5f, -6.8f, -7.5f},
            {10.0f, 9.99f, 9.9f, 9.6f, 9.1f, 8.3f, 7.3f, 6.6f},
            {0.0f, 0.0f, 150.0f, 420.0f, 800.0f, 1300.0f, 1800.0f, 2100.0f},
            {12.0f, 11.98f, 11.88f, 11.52f, 10.92f, 9.96f, 8.76f, 0.0004f},
            {5e-5f, 5e-5f, 5e-5f, 5.1e-5f, 5.1e-5f, 5.2e-5f, 5.2e-5f, 5.2e-5f},
            {6e-5f, 6e-5f, 6e-5f, 6e-5f, 6e-5f, 6e-5f, 6.1e-5f, 6.1e-5f},
            {0.0f, -1.1f, -5.8f, -14.6f, -23.7f, -33.5f, -43.0f, -48.6f},
            {0.0002f, -10.0f, -40.0f, -90.0f, -140.0f, -170.0f, -190.0f, -200.0f},
            {0.0f, 20.0f, 60.0f, 120.0f, 160.0f, 180.0f, 190.0f, 195.0f}};
  float omega = file_pm_syn_mot(unit, par, {0.0f, 2100.0f, 4.0f}, p1.cols(), 0,
                                "  PM-Syn-Motor (Rot.); Phase-Values", 0, 6.0f, 2.0f, 0.001f,
                                3.0f, p1.n());
  // The returned value goes into the same file, so the comparison with the reference covers it as
  // well as the printed section.
  io::write_fmt(unit, "(G14.6)", omega);
  // What the section zeroed is zero in the caller's columns too.
  EXPECT_EQ(p1.id[0], 0.0f);
  EXPECT_EQ(p1.ud[0], 0.0f);
  EXPECT_EQ(p1.torque[7], 0.0f);

  // Case 2: linear, the whole-machine labels, one angle step.
  state().calc.multi_ctrl->n_beta = 1;
  par = {400.0f, 20.0f, 0.0f, 0.2f, 0.004f, 0.005f, 0.0f, 0.0f,
         0.0003f, 0.3f, 1.0f, 1.5f, 60.0f, 75.0f, 1.0f, 3.0f};
  Points p2{std::vector<float>(4, 0.3f),
            {0.0f, -1.5f, -6.0f, -11.0f},
            {20.0f, 19.9f, 19.0f, 16.6f},
            {0.0f, 0.5f, 1.2f, 2.0f},
            {900.0f, 897.0f, 860.0f, 750.0f},
            std::vector<float>(4, 0.004f),
            std::vector<float>(4, 0.005f),
            {0.0f, -4.3f, -17.5f, -33.5f},
            {4.0f, -60.0f, -150.0f, -230.0f},
            {0.5f, 150.0f, 300.0f, 320.0f}};
  // The 1 after the title selects the whole-machine labels, the same argument that
  // parameter_labels varies.
  omega = file_pm_syn_mot(unit, par, {0.0f, 2.0f, 4.0f}, p2.cols(), 1,
                          "  PM-Syn-Motor (Lin.); Phase-Values", 1, 157.07964f, 1.0f, 0.0003f,
                          3.0f, p2.n());
  io::write_fmt(unit, "(G14.6)", omega);

  // Case 3: no steps, the parameter lines alone.
  state().calc.multi_ctrl->n_beta = 3;
  // Reuses the parameters and points of case 2; the third value of the triple is 0 here and 4 in
  // the other cases. The result is not written, so this case adds no omega line.
  file_pm_syn_mot(unit, par, {0.0f, 2100.0f, 0.0f}, p2.cols(), 0,
                  "  PM-Syn-Motor (Lin.); Phase-Values", 0, 6.0f, 2.0f, 0.0f, 3.0f, p2.n());

  // Case 4: an excitation winding, 2 angle steps, 3 points.
  state().calc.multi_ctrl->n_beta = 2;
  // Nothing below turns the flag off again, so a case added after this one would run with an
  // excitation winding too.
  model::machine_data().rotor_exc.winding_flag = 1;
  par = {230.0f, 10.0f, 0.0f, 0.05f, 5e-5f, 6e-5f, 0.0f, 0.0f,
         0.0f, 0.0021f, 100.0f, 3000.0f, 2.0f, 40.0f, 1.0f, 3.0f};
  Points p4{std::vector<float>(3, 0.0021f),
            {0.0f, -0.5f, -2.0f},
            {10.0f, 9.9f, 9.7f},
            {0.0f, 300.0f, 600.0f},
            {12.0f, 11.9f, 11.6f},
            std::vector<float>(3, 5e-5f),
            std::vector<float>(3, 6e-5f),
            {0.0f, -2.9f, -11.6f},
            {0.5f, -20.0f, -41.0f},
            {0.0f, 40.0f, 80.0f}};
  omega = file_pm_syn_mot(unit, par, {0.0f, 600.0f, 4.0f}, p4.cols(), 0,
                          "  PM-Syn-Motor (Rot.); Phase-Values", 0, 6.0f, 2.0f, 0.0f, 3.0f,
                          p4.n());
  io::write_fmt(unit, "(G14.6)", omega);
}

TEST(PmSynMotFile, EachCaseWritesTheLinesOfTheReference) {
  quelm::test::ScratchDir dir;
  const std::string name = dir.file("pm.txt");
  int unit = 0;
  io::file_open(name, io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  write_cases(unit);
  // Closed before the file is read back, so that the comparison sees all of it.
  io::file_close_keep(unit);
  EXPECT_EQ(quelm::test::file_difference(
                quelm::test::read_file(name),
                quelm::test::read_file(quelm::test::fixture("pmsim/pm_syn_mot_file.txt"))),
            "");
}

TEST(PmSynMotFile, SpeedStepOfTheResampledTables) {
  struct Case {
    float last, step;
  };
  // The pairs sit on both sides of the limits: 2000 gives 200 but 1999 already 100, and 1000 gives
  // 100 but 999 gives 50. The steps are exact in binary, 2.5 included, so plain equality is
  // enough.
  const Case cases[] = {{2000.0f, 200.0f}, {1999.0f, 100.0f}, {1000.0f, 100.0f},
                        {999.0f, 50.0f},   {500.0f, 50.0f},   {250.0f, 25.0f},
                        {100.0f, 10.0f},   {50.0f, 5.0f},     {40.0f, 2.5f}};
  for (const Case& c : cases) EXPECT_EQ(pm_char_file_speed_step(c.last), c.step) << c.last;
}

// The parameter lines of a section that ends after them, as awk splits them at the tab.
std::vector<std::string> parameter_labels(int label_set) {
  quelm::test::ScratchDir dir;
  const std::string name = dir.file("labels.txt");
  int unit = 0;
  io::file_open(name, io::kFormText, io::kModeNew, unit);
  std::array<float, 16> par{};
  // Each slot holds its own number, so a printed value tells which slot stands behind a label.
  for (std::size_t k = 0; k < par.size(); ++k) par[k] = static_cast<float>(k + 1);
  Points none;
  file_pm_syn_mot(unit, par, {0.0f, 0.0f, 0.0f}, none.cols(), 0, "T", label_set, 1.0f, 1.0f,
                  0.0f, 3.0f, 0);
  io::file_close_keep(unit);
  // NF == 2 keeps the lines with exactly one tab, and adding 0 turns the formatted number into a
  // plain one, so slot 5 comes out as "label|5".
  const std::string cmd = "awk -F'\\t' 'NF == 2 { print $1 \"|\" $2 + 0 }' " + name;
  std::vector<std::string> lines;
  FILE* pipe = popen(cmd.c_str(), "r");
  // An empty list makes the size checks of the caller fail, so a missing pipe cannot pass
  // unnoticed.
  if (pipe == nullptr) return lines;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    lines.push_back(line);
  }
  pclose(pipe);
  return lines;
}

TEST(PmSynMotFile, WholeMachineLabelsLeaveOutThePowerLine) {
  const std::vector<std::string> standard = parameter_labels(0);
  const std::vector<std::string> machine = parameter_labels(1);
  // The sizes are asserted, not just expected, because the lines below index up to element 14.
  ASSERT_EQ(standard.size(), 16u);
  ASSERT_EQ(machine.size(), 15u);
  EXPECT_EQ(standard[4], " Inductance(I,Angle I-Up)   Ld  [H/mm]  |5");
  EXPECT_EQ(machine[4], " Inductance Ld                   [H] =  |5");
  EXPECT_EQ(machine[5], " Inductance Lq (In)              [H] =  |6");
  // Line 7 (the power) is left out; the eighth line of the set has a blank label.
  EXPECT_EQ(machine[6], std::string(40, ' ') + "|8");
  // With slot 7 gone the index trails the slot number by two: element 7 is slot 9 and element 14
  // is slot 16.
  EXPECT_EQ(machine[7], " Stator end-winding inductance  [H]  =  |9");
  EXPECT_EQ(machine[14], " Number of Phases           m  (>= 2)   |16");
}

}  // namespace
}  // namespace file_pm_syn_mot_test
}  // namespace quelm::calc
