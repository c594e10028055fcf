// The PM characteristics and the operating point on an identified grid, end to end: a script
// builds the surface-magnet motor of examples/pm_motor_sim.qsl and runs "pm_sym_fast" at a
// current angle of -30 degrees, which stores a grid of two angles in `ident_grid`; then the
// template front end (`makro_dispatch`) runs "PM-Syn1S" and "cal_i_beta" on it in a batch run.
// The operating point meets the target torque and the terminal voltage with the grid's Ld, Lq
// and magnet flux at its own current and angle (not with the mask's values, which are set far
// off), and both macros write their sections into result files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/multi/ldlq_interp.h"
#include "model/runs/multi_ctrl.h"
#include "calc/pmchar/op_syn_motor.h"
#include "grf/view_state.h"
#include "model/templates/cad_param_table.h"
#include "qsl/qsl_fixture.h"
#include "support/test_support.h"
#include "gws_motor_script.h"
#include "ui/templates/template_dispatch.h"

namespace quelm::test {
namespace pm_operating_point_run_test {
namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;
constexpr float kSpeed = 3000.0f;
constexpr float kPolePairs = 2.0f;
constexpr float kLength = 100.0f;  // mm

// The motor of examples/pm_motor_sim.qsl and its run at -30 degrees, 10 A peak.
const std::string kPmGridScript = std::string(R"(
new_model_force('pm_op', 'Operating point on an identified grid')
)") + kSpm12MachineScript + R"(local poc = assert(io.open('pm.poc', 'w'))
poc:write("3\n1\n2\n3\n0\n120\n240\n180\nsin\n0\n0\n")
poc:close()
m.move_action = 0     m.arm_length = 100    m.num_pol_pair = 2  m.npols_gen = 1
m.speed = 3000        m.skew_angle = 0      m.nu_skew_steps = 0 m.eval_force = 0
m.current = 10        m.angl_i_up = -30     m.num_par_wdgs = 1
m.magn_temp = 20      m.fc_radius = 34.5    m.optim_i_up = 0    m.calc_fe_loss = 0
m.fc_radius2 = 0      m.nu_move_steps = 13  m.range_phi = 180   m.phi_start = 0
m.calc_noload = 1     m.pm_eff_aktiv = 0    m.pocfilename = 'pm.poc'
grid_run = run_models('pm_sym_fast')
)";

class PmOperatingPointRun : public qsl::test::QslFixture {
 protected:
  // The macro at its place of the macro tables, with the mask's values, in a batch run.
  int dispatch(const std::string& name, const std::vector<float>& par,
               const std::vector<float>& gpar) {
    int group = 0, entry = 0;
    model::CadParamTable& t = *state().model.cad_params;
    for (int g = 1; g <= model::kCadGroups && group == 0; ++g)
      for (int e = 1; e <= model::kCadEntries; ++e)
        if (t.name(g, e) == name) {
          group = g;
          entry = e;
          break;
        }
    EXPECT_NE(group, 0) << name;
    model::TplPar p{};
    model::TplGpar gp{};
    model::TplIpar ip{};
    std::copy(par.begin(), par.end(), p.begin());
    std::copy(gpar.begin(), gpar.end(), gp.begin());
    ui::MaskTexts texts;
    int ierr = 0;  // the characteristics leave it as it is
    EXPECT_EQ(call([&] { ui::makro_dispatch(group, entry, p, gp, ip, ierr, texts); }), "");
    return ierr;
  }
  // The result files of the folder that hold `text`.
  std::vector<std::string> result_files_with(const std::string& text) const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(fs::current_path()))
      if (e.path().extension() == ".BCH") {
        const std::string content = quelm::test::read_file(e.path().string());
        if (content.find(text) != std::string::npos) out.push_back(content);
      }
    return out;
  }
  static double line_value(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos) return std::nan("");
    return std::strtod(text.c_str() + at + label.size() + 2, nullptr);
  }
};

TEST_F(PmOperatingPointRun, TheMacrosRunThroughTheDispatcherOnTheIdentifiedGrid) {
  control().batch_mode = 1;
  grf::view().graphics_on = 0;
  ASSERT_EQ(run(kPmGridScript), "") << log();
  ASSERT_GE(std::stod(eval("grid_run")), 0.0) << log();
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  ASSERT_EQ(mc.n_beta, 2);
  ASSERT_GE(mc.n_cur, 1);
  const calc::IdentGrid& grid = *state().calc.ident_grid;
  ASSERT_GT(grid.ld[0][1], 0.0f);
  ASSERT_GT(grid.magnet_flux[0], 0.0f);

  // The grid's model at its current and no angle: Up and the torque constant.
  const float i_grid = grid.currents[0];
  float ld = 0, lq = 0, psi = 0;
  calc::interp_ldlq_table(i_grid, 0.0f, ld, lq, psi, 1.0f, mc.n_beta);
  const double omega = kPi * kPolePairs * kSpeed / 30.0;
  const double up = omega * psi * kLength;
  ASSERT_GT(up, 1.0);
  const double t_grid = 3.0 * kPolePairs * psi * kLength * i_grid;

  // The characteristics over speed: the current of the grid, the voltage 1.2 Up at the
  // speed; the mask's inductances and flux ten times those of the grid.
  const float u = static_cast<float>(1.2 * up);
  const float far_psi = 10.0f * psi, far_l = 10.0f * ld;
  EXPECT_EQ(dispatch("PM-Syn1S",
                     {u, i_grid, 0.0f, 0.0f, far_l, far_l, 0.0f, 0.0f, 0.0f, far_psi, kLength,
                      0.0f, kPolePairs, 0.0f, 1.0f, 3.0f},
                     {100.0f, 2.0f * kSpeed, 2.0f, 10.0f}),
            0);
  EXPECT_EQ(result_files_with("*** Current and Voltage belongs to windings ***").size(), 1u);

  // The operating point at 80 % of the grid current's torque.
  const float t0 = static_cast<float>(0.8 * t_grid);
  ASSERT_EQ(dispatch("cal_i_beta",
                     {u, i_grid, 0.0f, 0.0f, far_l, far_l, t0, 0.0f, 0.0f, far_psi, kLength,
                      kSpeed, kPolePairs, 1.0f, 0.0f},
                     {}),
            0);
  EXPECT_EQ(control().model_part_idx, 0);  // recorded and closed by the front end
  EXPECT_TRUE(state().model.cad_history->slot(calc::kOpSynSlot).name == "cal_i_beta");
  const std::vector<std::string> files =
      result_files_with("calc. i,beta for U,T,n, ld, lq, psim");
  ASSERT_EQ(files.size(), 1u);
  const std::string& text = files[0];
  const double i = line_value(text, "Current (RMS) [A]:");
  const double beta = line_value(text, "Beta      [Degr] :");
  EXPECT_NEAR(line_value(text, "Torque       [Nm]:"), t0, 0.005 * t0 + 0.005);
  EXPECT_NEAR(line_value(text, "Voltage (RMS) [V]:"), u, 0.005 * u + 0.005);
  // The grid's model at the printed current and angle gives that torque and voltage.
  calc::interp_ldlq_table(static_cast<float>(i), static_cast<float>(beta), ld, lq, psi, 1.0f,
                          mc.n_beta);
  const double id = i * std::sin(beta * kPi / 180.0), iq = i * std::cos(beta * kPi / 180.0);
  const double xd = omega * ld * kLength, xq = omega * lq * kLength;
  const double e = omega * psi * kLength;
  const double ud = -xq * iq, uq = e + xd * id;
  const double torque = 3.0 * kPolePairs / omega * (e * iq + (xd - xq) * id * iq);
  EXPECT_NEAR(torque, t0, 0.01 * t0);
  EXPECT_NEAR(std::hypot(ud, uq), u, 0.01 * u);
}

}  // namespace
}  // namespace pm_operating_point_run_test
}  // namespace quelm::test
