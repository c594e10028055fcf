// The section "Machine Data:" against its gfortran reference (the cases are those of
// tests/fixtures/pmsim/machine_loading.f90), and what the writer leaves in the program.
#include "calc/pmsim/write_machine_loading.h"

#include <gtest/gtest.h>

#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/multi/calc_results.h"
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

}  // namespace
}  // namespace write_machine_loading_test
}  // namespace quelm::calc
