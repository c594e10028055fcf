// The excitation and machine-data sections of the result file on a real load run: the
// surface-magnet motor of the templates (STATOR_3, Magnet-Sector, Gen_winding, connect_models)
// with linear iron, run over one electrical period in 25 positions by run_models("torq_calc")
// with q-axis currents of 10 A peak. The run's result file
// names the magnets with their remanence; its "Machine Data:" gives the run's mean torque, and
// the force density is that torque over the rotor surface times the path radius,
// T / (2 pi r^2 L).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "model/db/db_superelements.h"
#include "model/db/point_search.h"
#include "model/runs/multi_ctrl.h"
#include "qsl/macros/sm_motor_fixture.h"

namespace quelm::qsl::test {
namespace machine_sections_physics_test {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPeak = 10.0;      // A
constexpr double kSpeed = 3000.0;   // 1/min
constexpr double kLength = 100.0;   // mm
// Sine currents in phase with the back-EMF of each winding (the q axis).
constexpr const char* kPoc = "3\n1\n2\n3\n30\n150\n270\n180\nsin\n0\n0\n";

class MachineSectionsPhysics : public SmMotorFixture {
 protected:
  // The value after the tab of the line that starts with `label`; NaN when there is none.
  static double section_value(const std::string& text, const std::string& label) {
    const std::size_t at = text.find("\n" + label);
    if (at == std::string::npos) return std::nan("");
    const std::size_t tab = text.find('\t', at + 1);
    return std::stod(text.substr(tab + 1, text.find('\n', tab) - tab - 1));
  }
  std::string last_result_file() const {
    std::filesystem::path last;
    for (const auto& e : std::filesystem::directory_iterator(path()))
      if (e.path().extension() == ".BCH" && (last.empty() || e.path() > last)) last = e.path();
    return last.empty() ? "" : quelm::test::read_file(last.string());
  }
};

TEST_F(MachineSectionsPhysics, TheForceDensityIsTheRunsTorqueOverTheRotorSurfaceAtThePathRadius) {
  build_sm_motor({});
  quelm::test::write_file(file("10p.poc"), kPoc);
  constexpr int kPositions = 25;
  ASSERT_EQ(run("m.move_action = 0 m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1 "
                "m.skew_angle = 0 m.nu_skew_steps = 0 m.current = 10 m.angl_i_up = 0 "
                "m.num_par_wdgs = 1 m.fc_radius2 = 0 m.nu_force_pat = 0 m.magn_temp = 20 "
                "m.speed = 3000 m.winding_temp = 20 m.nu_move_steps = " +
                std::to_string(kPositions) +
                " m.range_phi = 180 m.phi_start = 0 m.fc_mult_move_type = 0 "
                "m.pocfilename = '10p.poc'"),
            "");
  ASSERT_EQ(run("st = run_models('torq_calc')"), "") << log();
  ASSERT_GT(std::stoi(eval("st")), 0) << log();
  ASSERT_EQ(state().calc.multi_ctrl->num_move_pos, kPositions);

  // The mean torque over the distinct positions of the period.
  const calc::PosResultTables& res = state().calc.multi_pos->results;
  double mean = 0.0;
  for (int p = 1; p < kPositions; ++p) mean += res.pos_torque.at(p, 1, 1, 1) / (kPositions - 1);
  ASSERT_GT(mean, 1.0) << log();

  // The run's result file: the rotor excited by its magnets of 1.2 T, then the machine data.
  const std::string bch = last_result_file();
  EXPECT_NE(bch.find("Machine excitation:\nMagnets:                Br[T] :\t        1.20\n"),
            std::string::npos)
      << bch;
  const std::size_t at = bch.find("\nMachine Data: \n");
  ASSERT_NE(at, std::string::npos) << bch;
  const std::string section = bch.substr(at);

  const double torque = section_value(section, "torque [Nm]");
  EXPECT_NEAR(torque, mean, 0.01 * mean) << section;
  EXPECT_NEAR(section_value(section, "Phase Current (RMS)"), kPeak / std::sqrt(2.0), 1e-3)
      << section;
  EXPECT_EQ(section_value(section, " Armature Length               [mm]"), kLength) << section;
  // The force density is the shear stress at the path radius, which lies in the air gap
  // between the magnets (33.5 mm) and the stator bore (35 mm).
  const double density = section_value(section, "Force Density               [kN/m2]");
  const double r = std::sqrt(torque / (2.0 * kPi * kLength * density));
  EXPECT_GT(r, 0.0335) << section;
  EXPECT_LT(r, 0.035) << section;
  // And it is the radius of the run's force path.
  const double path_radius = state().base.machine->fc_radius;
  EXPECT_NEAR(path_radius, r, 1e-4 * r);
  EXPECT_NEAR(density, torque / (2.0 * kPi * path_radius * path_radius * kLength),
              1e-4 + 1e-4 * density);
  // The power n pi T / 30, in kW from 1000 W.
  const double power = kSpeed * kPi * torque / 30.0;
  const double written = power >= 1000.0
                             ? 1000.0 * section_value(section, "Mechanical Power               [kW]")
                             : section_value(section, "Mechanical Power                [W]");
  EXPECT_NEAR(written, power, 2e-4 * power) << section;
}

// A rotor without magnets whose magnet region carries a current density: "mult_cal_fast" names
// the current of that superelement in "Machine excitation:" (the rotor is not a reluctance
// rotor).
TEST_F(MachineSectionsPhysics, ACurrentCarryingRotorRegionIsTheExcitationOfTheFastRun) {
  build_sm_motor({});
  // The middle of the magnet of the pole (28.5..33.5 mm, the pole axis at 45 degrees): air
  // carrying 5 A/mm^2.
  const float at = 31.0f * std::sqrt(0.5f);
  const std::string xy = std::to_string(at) + ", " + std::to_string(at);
  ASSERT_EQ(run("def_mat_air(" + xy + ") def_currdens_se(" + xy + ", 5)"), "") << log();
  int se = 0, status = 1;
  model::find_se_at_xy(at * 1e-3f, at * 1e-3f, se, status);
  ASSERT_EQ(status, 0);
  const double current = 5e6 * model::calc_se_area(se);
  ASSERT_GT(current, 10.0);

  quelm::test::write_file(file("10p.poc"), kPoc);
  ASSERT_EQ(run("m.move_action = 0 m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1 "
                "m.skew_angle = 0 m.nu_skew_steps = 0 m.nu_force_pat = 0 m.current = 10 "
                "m.angl_i_up = 0 m.num_par_wdgs = 1 m.cur_control = 1 m.max_current = 100 "
                "m.num_cur_steps = 1 m.phi_start = 0 m.fc_mult_move_type = 0 m.loss_funct = 0 "
                "m.loss_fact = 1 m.pocfilename = '10p.poc' m.nu_move_steps = 3 "
                "m.range_phi = 10 m.speed = 3000"),
            "");
  ASSERT_EQ(run("passes = run_models('mult_cal_fast')"), "") << log();
  ASSERT_GT(std::stoi(eval("passes")), 0) << log();

  const std::string bch = last_result_file();
  const std::size_t head = bch.find("Machine excitation:\n");
  ASSERT_NE(head, std::string::npos) << bch;
  const std::string line = bch.substr(head + 20, bch.find('\n', head + 20) - head - 20);
  ASSERT_EQ(line.rfind("Current in Superelement   [AW]:\t", 0), 0u) << line;
  EXPECT_NEAR(std::stod(line.substr(32)), current, 0.01 + 1e-4 * current) << line;
}

}  // namespace machine_sections_physics_test
}  // namespace quelm::qsl::test
