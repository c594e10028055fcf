// The d-axis search and the cogging torque of the template identification on the
// surface-magnet motor of the templates (STATOR_3, Magnet-Sector, Gen_winding,
// connect_models; 12 slots, 4 poles, one pole pitch of 90 degrees in the model with its pole
// in the middle, linear iron, a 1-degree air-gap mesh). The cogging torque is checked against
// a no-load multi-position run ("mult_cal_fast", the loop of calc_field_multi) over the same
// cogging period of 30 degrees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/airgap_elements.h"
#include "calc/ident/template/cog_torque.h"
#include "calc/ident/template/ident_model_setup.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "calc/ident/template/search_d_axis.h"
#include "calc/multi/multi_results.h"
#include "io/files/file_units.h"
#include "model/runs/multi_ctrl.h"
#include "model/transform/range_transform.h"
#include "qsl/macros/sm_motor_fixture.h"
#include "store/buffers/work_buffer_tmp.h"

namespace quelm::qsl::test {
namespace ldlqide_cogging_physics_test {

constexpr double kDeg = kPiDouble / 180.0;

// The wave angle a - b reduced to (-pi, pi].
double wave_apart(double a, double b) {
  double d = std::fmod(a - b, kTwoPiDouble);
  if (d <= -kPiDouble) d += kTwoPiDouble;
  if (d > kPiDouble) d -= kTwoPiDouble;
  return d;
}

class LdlqideCoggingPhysics : public SmMotorFixture {
 protected:
  void build_motor() {
    build_sm_motor({});
    ASSERT_EQ(run("m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1"), "");
  }
  // Turns the rotor (the elements inside the force-path circle) by `deg` mechanical degrees.
  void turn_rotor(double deg) {
    const float r = state().base.machine->fc_radius;
    model::TransfRangeLists lists;
    calc::find_ele_at_radius(calc::kEleInside, r, lists.elements);
    lists.n_elem = static_cast<int>(lists.elements.size());
    std::vector<float> xs, ys;
    for (int j = 0; j < 360; ++j) {
      xs.push_back(static_cast<float>(r * std::cos((j + 0.5) * kDeg)));
      ys.push_back(static_cast<float>(r * std::sin((j + 0.5) * kDeg)));
    }
    model::set_transf_dialog_mode(2);
    model::TransfResult result;
    float dx = 0.0f, dy = 0.0f;
    int status = -1;
    model::transf_ndchn_mesh(static_cast<int>(xs.size()), xs, ys, dx, dy,
                             static_cast<float>(deg * kDeg), 1, 0, status, 0, 1, lists, result);
    ASSERT_EQ(status, 0);
  }
};

// The pole of the built model is centred at 45 degrees (90 electrical). Turned by -45 degrees
// the north pole lies on the x axis: PHI_D 0; one pole pitch on from there: pi. The search
// leaves the reluctivities as they were and writes "daxis.m" with one angle and potential per
// air-gap node, which Octave loads.
TEST_F(LdlqideCoggingPhysics, TheDAxisFollowsTheNorthPole) {
  build_motor();
  struct Case {
    double turn_deg;  // from the rotor position of the case before
    double phi_d;
  };
  for (const Case c : {Case{0.0, kPiDouble / 2.0}, Case{-45.0, 0.0}, Case{90.0, kPiDouble}}) {
    SCOPED_TRACE(c.turn_deg);
    if (c.turn_deg != 0.0) turn_rotor(c.turn_deg);
    calc::EleReluctSave before, after;
    calc::save_ele_reluct(before);
    float phi_d = -1.0f;
    ASSERT_EQ(calc::search_d_axis(phi_d), 0) << log();
    EXPECT_GE(phi_d, 0.0f);
    EXPECT_LT(phi_d, kTwoPi);
    // One air-gap division is 2 electrical degrees.
    EXPECT_NEAR(wave_apart(phi_d, c.phi_d), 0.0, 2.0 * kDeg) << phi_d;
    calc::save_ele_reluct(after);
    EXPECT_TRUE(before.nu_1 == after.nu_1 && before.nu_2 == after.nu_2);
  }

  if (std::system("command -v octave-cli > /dev/null 2>&1") != 0) GTEST_SKIP() << "no octave-cli";
  const std::string out = file("octave.txt");
  const std::string script = "cd('" + path().string() +
                             "'); daxis; printf('%d %d %.4f %.4f %d\\n', numel(RhoEl), "
                             "numel(VecPot), PHId, RhoEl(1), Bn > 0.3);";
  ASSERT_EQ(std::system(("octave-cli --quiet --no-window-system --eval \"" + script + "\" > " +
                         out + " 2>&1")
                            .c_str()),
            0)
      << quelm::test::read_file(out);
  // 90 degrees of the model in 1-degree divisions: 91 nodes on the inner side of the gap.
  EXPECT_EQ(quelm::test::read_file(out).rfind("91 91 3.1416 0.0000 1\n", 0), 0u)
      << quelm::test::read_file(out);
}

// The cogging torque over one cogging period (order 12 of 360 divisions: 30 samples of one
// degree) against the no-load multi-position run over the same rotor positions. That run
// turns the rotor by -phi and gives the torque in its direction of motion: the sample at the
// turn a matches its position at phi = -a (mod 30 degrees) with the sign reversed.
TEST_F(LdlqideCoggingPhysics, TheCoggingCurveMatchesANoLoadMultiPositionRun) {
  build_motor();
  ASSERT_EQ(store::save_wrkbuf_tmp(), 0);
  float phi_d = 0.0f;
  ASSERT_EQ(calc::search_d_axis(phi_d), 0);
  int order = 0, n_el = 0;
  calc::calc_airgap_divisions(order, n_el);
  ASSERT_EQ(order, 12);
  ASSERT_EQ(n_el, 360);
  std::vector<std::int32_t> keys;
  calc::all_wdg_keys(keys);
  calc::CogTorque cog;
  ASSERT_EQ(calc::calc_cog_torque(-1, n_el, phi_d, order, calc::kCogSymNone, keys, cog), 0)
      << log();
  constexpr int kSamples = 30;
  ASSERT_EQ(cog.curve.nrho, kSamples + 1);
  EXPECT_FALSE(cog.curve.mirrored);
  EXPECT_EQ(cog.curve.torque[kSamples], cog.curve.torque[0]);
  EXPECT_FLOAT_EQ(cog.curve.position[kSamples], kTwoPi);

  quelm::test::write_file(file("0.poc"), "3\n1\n2\n3\n30\n150\n270\n180\nsin\n0\n0\n");
  ASSERT_EQ(run("m.move_action = 0 m.skew_angle = 0 m.nu_skew_steps = 0 m.nu_force_pat = 0 "
                "m.current = 10 m.max_current = 0 m.angl_i_up = 0 m.num_par_wdgs = 1 "
                "m.cur_control = 1 m.num_cur_steps = 1 m.nu_move_steps = 30 m.range_phi = 29 "
                "m.phi_start = 0 m.speed = 3000 m.fc_mult_move_type = 0 m.loss_funct = 0 "
                "m.loss_fact = 1 m.pocfilename = '0.poc'"),
            "");
  ASSERT_EQ(run("passes = run_models('mult_cal_fast')"), "") << log();
  ASSERT_EQ(state().calc.multi_ctrl->num_move_pos, kSamples);
  const std::vector<float>& multi = state().calc.multi_pos->results.eval.main_value;
  ASSERT_GE(multi.size(), static_cast<std::size_t>(kSamples));

  const double length = 0.1;  // m: the routine gives N m per metre of the whole machine
  const int first_deg = static_cast<int>(std::lround(cog.first_turn / kDeg));
  double peak = 0.0, mean = 0.0, worst = 0.0;
  for (int i = 0; i < kSamples; ++i) {
    peak = std::max(peak, std::fabs(static_cast<double>(multi[static_cast<std::size_t>(i)])));
    mean += cog.curve.torque[static_cast<std::size_t>(i)] * length / kSamples;
  }
  ASSERT_GT(peak, 0.5);  // N m
  for (int i = 0; i < kSamples; ++i) {
    const int at = ((-(first_deg + i)) % kSamples + kSamples) % kSamples;
    const double mine = cog.curve.torque[static_cast<std::size_t>(i)] * length;
    const double theirs = -multi[static_cast<std::size_t>(at)];
    worst = std::max(worst, std::fabs(mine - theirs));
  }
  EXPECT_LT(worst, 0.05 * peak);
  EXPECT_LT(std::fabs(mean), 0.02 * peak);
  // The series: the cogging order and its multiples only.
  EXPECT_EQ(cog.series.count, 15 * order);  // nf = nint(29 / 2)
  EXPECT_GT(cog.series.cn[static_cast<std::size_t>(order - 1)] * length, 0.3 * peak);
  for (int j = 1; j < order; ++j) EXPECT_EQ(cog.series.cn[static_cast<std::size_t>(j - 1)], 0.0f);
}

// Symmetry 1 on the odd cogging curve: the loop stops after the middle sample (T(0) vanishes)
// and the mirrored curve is the one solved in full. The report says where the d-axis stands
// at rho = 0: the pole turned from 45 to 150 degrees (300 electrical) faces a tooth.
TEST_F(LdlqideCoggingPhysics, TheOddCurveIsMirroredAfterHalfAPeriod) {
  build_motor();
  ASSERT_EQ(store::save_wrkbuf_tmp(), 0);
  float phi_d = 0.0f;
  ASSERT_EQ(calc::search_d_axis(phi_d), 0);
  std::vector<std::int32_t> keys;
  calc::all_wdg_keys(keys);
  calc::CogTorque full, half;
  int unit = 0;
  io::file_open(file("report.txt"), io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  ASSERT_EQ(calc::calc_cog_torque(unit, 360, phi_d, 12, calc::kCogSymNone, keys, full), 0);
  io::file_close_keep(unit);
  const std::string report = quelm::test::read_file(file("report.txt"));
  EXPECT_EQ(
      report.rfind("Bei rho=0: D-Achse auf Stnderzahn\nRho0 =  300.0\n\nNutrastmoment\n\n", 0),
      0u)
      << report;
  EXPECT_NEAR(full.first_turn, 105.0 * kDeg, 1e-5);
  ASSERT_EQ(calc::calc_cog_torque(-1, 360, phi_d, 12, calc::kCogSymOdd, keys, half), 0);
  EXPECT_TRUE(half.curve.mirrored);
  ASSERT_EQ(half.curve.nrho, full.curve.nrho);
  double peak = 0.0;
  for (float t : full.curve.torque) peak = std::max(peak, std::fabs(static_cast<double>(t)));
  for (int i = 0; i < full.curve.nrho; ++i) {
    const auto u = static_cast<std::size_t>(i);
    EXPECT_NEAR(half.curve.torque[u], full.curve.torque[u], 0.02 * peak) << i;
    EXPECT_NEAR(half.curve.position[u], full.curve.position[u], 1e-5) << i;
  }
}

}  // namespace ldlqide_cogging_physics_test
}  // namespace quelm::qsl::test
