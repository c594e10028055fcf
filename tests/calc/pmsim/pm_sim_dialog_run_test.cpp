// The result sections of the interactive PM motor simulation on the tables of a run the test
// fills: the "Machine Data:" section gives the Ld and Lq of the run's own grid, the values the
// d/q section below it states.
#include "calc/pmsim/pm_sim_dialog_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "io/files/file_units.h"
#include "model/runs/multi_ctrl.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace pm_sim_dialog_run_test {
namespace {

constexpr const char* kLd = "Inductance Ld                   [H] :\t";
constexpr const char* kLq = "Inductance Lq                   [H] :\t";

// A magnet machine of 100 mm after a load run over `angles` current angles at 2 currents:
// Ld = 0.4 + 0.01 i + 0.02 j and Lq = 0.6 + 0.02 i + 0.01 j mH/mm at current i, angle j.
void fill_run(int angles) {
  MachineParam& mp = *state().base.machine;
  mp.num_par_wdgs = 1.0f;
  mp.num_pol_pair = 2;
  mp.npols_gen = 1;
  mp.arm_length = 100.0f;
  mp.speed = 3000.0f;
  mp.fc_radius = 0.0345f;
  mp.omega = 628.3f;
  control().coord_system = kCoordPolar;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.num_move_pos = 13;
  mc.num_windings = 3;
  mc.n_cur = 2;
  mc.n_beta = angles;
  mc.nsteps = 2;
  MotorSimResults& sim = state().calc.results->motor_sim;
  sim.psi_noload = 0.002f;
  sim.noload_phase = 0.3f;
  CalcResultValues& v = *state().calc.result_values;
  v.flux_magnet = 0.14f;
  v.current = 7.07f;
  v.torque = 8.0f;
  IdentGrid& g = *state().calc.ident_grid;
  for (int i = 1; i <= 2; ++i) {
    const auto ci = static_cast<std::size_t>(i - 1);
    g.currents[ci] = 5.0f * static_cast<float>(i);
    g.magnet_flux[ci] = 0.002f;
    for (int j = 1; j <= angles; ++j) {
      const auto cj = static_cast<std::size_t>(j - 1);
      g.ld[ci][cj] = 0.0004f + 0.00001f * static_cast<float>(i) + 0.00002f * static_cast<float>(j);
      g.lq[ci][cj] = 0.0006f + 0.00002f * static_cast<float>(i) + 0.00001f * static_cast<float>(j);
      g.angles[cj] = -10.0f * static_cast<float>(j - 1);
    }
  }
}

// The number after `label` in `text`, NaN without the label.
double after(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return std::nan("");
  return std::strtod(text.c_str() + at + label.size(), nullptr);
}

TEST(PmSimDialogSections, MachineDataGivesTheInductancesOfTheRunsGrid) {
  struct Case {
    const char* name;
    int angles, load;
    double ld, lq;  // H; NaN: no line
  };
  const Case cases[] = {
      // Three angles at the rated current (current 2, angle 3): 0.48 and 0.67 mH/mm.
      {"three angles", 3, 1, 0.048, 0.067},
      // One angle of a magnet rotor identifies no d axis; a run without load has no grid.
      {"one angle", 1, 1, std::nan(""), std::nan("")},
      {"no load run", 3, 0, std::nan(""), std::nan("")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    quelm::test::ScratchDir dir;
    fill_run(c.angles);
    CalcResultValues& v = *state().calc.result_values;
    v.ld = v.lq = 0.0f;
    PmSimFlags f;
    f.load = c.load;
    f.current = 10.0f;
    const std::string name = dir.file("run.BCH");
    int unit = 0;
    io::file_open(name, io::kFormText, io::kModeNew, unit);
    ASSERT_TRUE(pm_sim_dialog_sections(f, unit));
    io::file_close_keep(unit);
    const std::string text = quelm::test::read_file(name);
    const std::size_t data = text.find("Machine Data: ");
    ASSERT_NE(data, std::string::npos) << text;
    const std::string section = text.substr(data, text.find("[*", data) - data);
    if (std::isnan(c.ld)) {
      EXPECT_EQ(section.find("Inductance"), std::string::npos) << section;
      continue;
    }
    EXPECT_NEAR(after(section, kLd), c.ld, 1e-6) << section;
    EXPECT_NEAR(after(section, kLq), c.lq, 1e-6) << section;
    // The d/q section below it states the same values per millimetre.
    EXPECT_NEAR(after(text, "LD                         [H/mm]   :\t") * 100.0, c.ld, 1e-4);
    EXPECT_NEAR(after(text, "LQ at nom. current         [H/mm]   :\t") * 100.0, c.lq, 1e-4);
  }
}

}  // namespace
}  // namespace pm_sim_dialog_run_test
}  // namespace quelm::calc
