// The section "Machine Data:" against its gfortran reference (the cases are those of
// tests/fixtures/pmsim/machine_loading.f90), and what the writer leaves in the program.
#include "calc/pmsim/write_machine_loading.h"

#include <gtest/gtest.h>

#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/eval/result_file_header.h"
#include "calc/multi/calc_results.h"
#include "io/files/file_dirs.h"
#include "io/files/model_file_state.h"
#include "io/files/file_units.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace write_machine_loading_test {
namespace {

struct Case {
  int linear, n;
  float r;
  int p, np;
  float par, arm, ns, skew, rs, kcu, nc, c1;
  int exc;
  float ief, t, ic, ld, lq, psi, rc;
  std::array<float, 4> s, rr, m, beta;
  int reluctance;
};

MachineLoadingInputs inputs(const Case& c) {
  MachineLoadingInputs in;
  in.linear = c.linear;
  in.load_cases = c.n;
  in.radius = c.r;
  in.pole_pairs = c.p;
  in.model_poles = c.np;
  in.parallel = c.par;
  in.length = c.arm;
  in.speed = c.ns;
  in.skew_angle = c.skew;
  in.stator_resistance = c.rs;
  in.fill_factor = c.kcu;
  in.conductors = c.nc;
  in.conductor_density = c.c1;
  in.excitation_winding = c.exc;
  in.excitation_current = c.ief;
  in.torque = c.t;
  in.current = c.ic;
  in.ld = c.ld;
  in.lq = c.lq;
  in.magnet_flux = c.psi;
  in.cu_resistance = c.rc;
  in.stator_fe = c.s;
  in.rotor_fe = c.rr;
  in.magnet = c.m;
  in.beta = c.beta;
  return in;
}

TEST(MachineLoading, EachCaseWritesTheLinesOfTheReference) {
  const std::array<float, 4> none{};
  const Case cases[] = {
      // A motor: magnets, excitation winding, skew, no load and load case 2 of two.
      {0, 2, 0.0345f, 2, 1, 2.0f, 100.0f, 3000.0f, 5.0f, 0.125f, 0.45f, 480.0f, 0.8125f, 1, 4.5f,
       8.5f, 7.0710678f, 0.0023f, 0.0031f, 0.1234f, 0.125f, {12.5f, 0.0f, 20.25f, 0.0f},
       {1.5f, 0.0f, 2.75f, 0.0f}, {0.5f, 0.0f, 0.875f, 0.0f}, {0.0f, 0.0f, -15.0f, 0.0f}, 0},
      // A generator on a magnet rotor without magnet flux, no parallel windings.
      {0, 1, 0.05f, 3, 2, 0.0f, 80.0f, 1500.0f, 0.0f, 0.25f, 0.5f, 240.0f, 1.25f, 0, 0.0f, -12.5f,
       10.0f, 0.0f, 0.0f, 0.0000005f, 0.25f, {0.0f, 3.5f, 0.0f, 0.0f}, {0.0f, 0.25f, 0.0f, 0.0f},
       {0.0f, 0.125f, 0.0f, 0.0f}, {0.0f, 30.0f, 0.0f, 0.0f}, 0},
      // A reluctance rotor at 10000 N m, no load case.
      {0, 0, 0.04f, 2, 1, 1.0f, 120.0f, 100.0f, 0.0f, 0.0625f, 0.4f, 360.0f, 1.0f, 0, 0.0f,
       10000.0f, 5.0f, 0.0125f, 0.0045f, 0.0f, 0.0625f, none, none, none, none, 1},
      // Three load cases without no-load losses: the blocks of cases 2 and 3.
      {0, 3, 0.03f, 4, 2, 2.0f, 50.0f, 6000.0f, 0.0f, 0.5f, 0.35f, 96.0f, 2.5f, 0, 0.0f, 2.5f,
       4.0f, 0.001f, 0.0015f, 0.05f, 0.5f, {0.0f, 1.0f, 2.0f, 3.0f}, {0.0f, 0.5f, 0.75f, 1.25f},
       {0.0f, 0.0625f, 0.125f, 0.25f}, {0.0f, 10.0f, 20.0f, 30.0f}, 0},
      // A linear machine and a path radius of 0: nothing.
      {1, 1, 0.03f, 2, 1, 1.0f, 50.0f, 1.0f, 0.0f, 0.5f, 0.35f, 96.0f, 2.5f, 0, 0.0f, 2.5f, 4.0f,
       0.001f, 0.0015f, 0.05f, 0.5f, {0.0f, 1.0f, 2.0f, 3.0f}, {0.0f, 0.5f, 0.75f, 1.25f},
       {0.0f, 0.0625f, 0.125f, 0.25f}, {0.0f, 10.0f, 20.0f, 30.0f}, 0},
      {0, 1, 0.0f, 2, 1, 1.0f, 50.0f, 1.0f, 0.0f, 0.5f, 0.35f, 96.0f, 2.5f, 0, 0.0f, 2.5f, 4.0f,
       0.001f, 0.0015f, 0.05f, 0.5f, {0.0f, 1.0f, 2.0f, 3.0f}, {0.0f, 0.5f, 0.75f, 1.25f},
       {0.0f, 0.0625f, 0.125f, 0.25f}, {0.0f, 10.0f, 20.0f, 30.0f}, 0},
      // Exactly 1000 W (in kW), one load case after no load: no copper losses, no efficiency.
      {0, 1, 0.04f, 2, 1, 1.0f, 100.0f, 1000.0f, 0.0f, 0.125f, 0.45f, 240.0f, 1.5f, 0, 0.0f,
       9.5492964f, 8.0f, 0.002f, 0.0025f, 0.08f, 0.125f, {2.0f, 3.0f, 0.0f, 0.0f},
       {0.5f, 0.75f, 0.0f, 0.0f}, {0.125f, 0.25f, 0.0f, 0.0f}, {0.0f, 45.0f, 0.0f, 0.0f}, 0},
      // A magnet flux of exactly 1e-6 Vs counts as none on a magnet rotor.
      {0, 0, 0.04f, 2, 1, 1.0f, 100.0f, 1500.0f, 0.0f, 0.125f, 0.45f, 240.0f, 1.5f, 0, 0.0f,
       4.0f, 6.0f, 0.002f, 0.0025f, 1e-6f, 0.125f, none, none, none, none, 0},
  };
  quelm::test::ScratchDir dir;
  const std::string name = dir.file("loading.txt");
  int unit = 0;
  io::file_open(name, io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  std::vector<float> factors;
  for (const Case& c : cases) factors.push_back(write_loading_section(unit, c.reluctance, inputs(c)));
  io::file_close_keep(unit);
  EXPECT_EQ(quelm::test::file_difference(
                quelm::test::read_file(name),
                quelm::test::read_file(quelm::test::fixture("pmsim/machine_loading.txt"))),
            "");
  // (2 p / poles in the model) / a, a = 1 for no parallel windings; nothing written: 0.
  EXPECT_EQ(factors, (std::vector<float>{2.0f, 3.0f, 4.0f, 2.0f, 0.0f, 0.0f, 4.0f, 4.0f}));
}

// The writer on the program's values: no parallel windings become 1 and the factor of the
// section is kept; a linear model gets nothing and keeps its count.
TEST(MachineLoading, TheProgramKeepsTheFactorAndOneParallelWinding) {
  quelm::test::ScratchDir dir;
  const std::string name = dir.file("loading.txt");
  int unit = 0;
  io::file_open(name, io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  MachineParam& mp = *state().base.machine;
  mp.num_pol_pair = 3;
  mp.npols_gen = 2;
  mp.num_par_wdgs = 0.0f;
  mp.fc_radius = 0.03f;
  control().coord_system = kCoordCartesian;
  write_machine_loading(unit, 0);
  EXPECT_EQ(mp.num_par_wdgs, 0.0f);
  EXPECT_EQ(state().calc.result_values->machine_scale, 0.0f);
  control().coord_system = kCoordPolar;
  write_machine_loading(unit, 0);
  io::file_close_keep(unit);
  EXPECT_EQ(mp.num_par_wdgs, 1.0f);
  EXPECT_EQ(state().calc.result_values->machine_scale, 3.0f);
  const std::string text = quelm::test::read_file(name);
  EXPECT_EQ(text.rfind("[*****", 0), 0u) << text;
  EXPECT_NE(text.find("Simulation factor:2p/psim           :\t      3.0000"), std::string::npos);
}

// A machine whose model holds no pole (npols_gen 0) has no simulation factor 2 p / poles: the
// factor and the current loading and thermal loading that it scales are undefined. In the
// result file the section gets 0 in those fields, where it wrote "Infinity".
TEST(MachineLoading, AnUndefinedFactorIsZeroInTheResultFile) {
  quelm::test::ScratchDir dir;
  std::string in_dir, out_dir = dir.path().string();
  io::file_dirs(io::kDirsStore, io::kKindResult, in_dir, out_dir);
  state().io.model_file->model_name = "motor";
  int unit = 0, flag = 1;
  std::string comment;
  open_file_data(unit, flag, comment, 0, "BCH", "** CHARACTERISTICS of Permanent-Magnet-Motors **");
  ASSERT_EQ(flag, 0);
  MachineLoadingInputs in;
  in.radius = 0.03f;
  in.pole_pairs = 2;
  in.model_poles = 0;
  in.parallel = 1.0f;
  in.length = 100.0f;
  in.speed = 3000.0f;
  in.conductors = 96.0f;
  in.conductor_density = 2.5f;
  in.torque = 5.0f;
  in.current = 7.0f;
  write_loading_section(unit, 0, in);
  io::file_close_keep(unit);
  const std::string text = quelm::test::read_file(dir.file("motor_001.BCH"));
  EXPECT_EQ(text.find("Infinity"), std::string::npos) << text;
  EXPECT_EQ(text.find("NaN"), std::string::npos) << text;
  for (const char* label : {"Simulation factor:2p/psim           :", "Current loading (RMS)       [kA/m]  :",
                            "Therm.Loading A*J (RMS) [A2/cm.mm2] :"})
    EXPECT_NE(text.find(std::string(label) + "\t           0\n"), std::string::npos) << label << "\n" << text;
  // The defined values of the section stand as before.
  EXPECT_NE(text.find("torque [Nm]                         :\t      5.0000\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace write_machine_loading_test
}  // namespace quelm::calc
