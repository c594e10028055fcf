// The salient-pole run as a whole: the completed model (mesh, stator, windings, boundary), the
// reactance runs and characteristics on it, and the physics of a linear machine against the
// analytic no-load voltage and an independent linear solution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "calc/eval/flux_linkage.h"
#include "calc/ldlqide/ident_wdg_data.h"
#include "calc/ldlqide/wdg_axis_centre.h"
#include "model/db/model_db.h"
#include "model/materials/material_assignment.h"
#include "model/templates/sp_rotor_model.h"
#include "model/templates/sp_rotor_fixture.h"
#include "qsl/runtime/qsl_state.h"
#include "store/buffers/work_buffers.h"
#include "ui/templates/sp_characteristics.h"
#include "ui/templates/sp_reactance_runs.h"
#include "ui/templates/sp_rotor_run.h"
#include "ui/templates/sp_winding_setup.h"

namespace quelm::ui {
namespace {

using model::test::SpRotorTest;

class SpRotorModel : public SpRotorTest {
 protected:
  void SetUp() override {
    SpRotorTest::SetUp();
    machine["COEFF_S"] = "3";
    machine["COEFF_R"] = "2.5";
    machine["COEFF_D"] = "1.3";
    for (const char* flag : {"XDS_g/XDSS_g", "XQSS_g", "XDS_ug/XDSS_ug", "XQSS_ug"})
      machine[flag] = "0";
    machine["LEER_Anz"] = "0";
    machine["KS_Anz"] = "0";
  }
  // The whole run; its status.
  int whole_run(std::string& message) {
    if (read_files(message) != 0) return -1;
    int status = 0;
    sp_rotor_run(status, message);
    return status;
  }
  // The run up to the completed model (no reactance run), with the axis of the stator winding
  // given by `axis` (or computed).
  void build(std::function<float(int)> axis = {}) {
    std::string message;
    ASSERT_EQ(read_files(message), 0) << message;
    model::SpBuildResult built;
    int status = 0;
    model::sp_rotor_main(status, message, &built);
    ASSERT_EQ(status, 0) << message;
    model::SpBuildServices s;
    s.save_tmp = [this] {
      ++saves;
      store::save_wrkbuf_tmp_new();
    };
    s.restore_tmp = [this] {
      ++restores;
      store::rest_wrkbuf_tmp_new();
    };
    s.winding_axis = axis ? axis : [](int key) {
      float a = 0.0f;
      calc::calc_wdg_axis(key, a);
      return a;
    };
    model::sp_complete_model(sp(), built.points, built.shaft, s);
    points = built.points;
    shaft = built.shaft;
  }
  int windings() const {
    std::vector<std::int32_t> keys;
    return calc::all_wdg_keys(keys);
  }
  int elements_with_material() const {
    int n = 0;
    const model::SeTable& t = model::db().se_table;
    for (int k = 1; k <= t.hwm; ++k)
      if (t.in_use(k) && t.mcv_typ[static_cast<std::size_t>(k)] > 0) ++n;
    return n;
  }
  int saves = 0, restores = 0;
  model::SpPitchPoints points;
  bool shaft = false;
};

TEST_F(SpRotorModel, TheCompletedSectorHasItsWindingsAndPeriodicEdges) {
  build();
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(restores, 0);
  EXPECT_EQ(sp().sp_poles_modelled, 1);          // the axis is 20 degrees
  EXPECT_NEAR(sp().sp_stator_axis, 0.349f, 0.01f);
  EXPECT_EQ(windings(), 3 + 1 + 3);              // phases, field, three bar pairs
  EXPECT_EQ(sp().sp_damper_pairs_even, 1);       // six bars a pole: (1, 6), (2, 5), (3, 4)
  EXPECT_EQ(model::sp_model_winding_count(sp()), 7);
  EXPECT_EQ(sp().sp_winding_keys[3], 4);
  EXPECT_FLOAT_EQ(sp().sp_field_current, 120.0f);  // no gap under the pole: IE0 itself
  EXPECT_EQ(sp().sp_bar_seeds.size(), 6u);
  EXPECT_GT(model::db().ele_table.hwm, 1000);
  EXPECT_GT(elements_with_material(), 10);
  EXPECT_EQ(model::sp_boundary_points(sp(), points, shaft).kind, 3);
  // The script's progress file only in script runs; the marks always.
  EXPECT_FALSE(std::filesystem::exists(sp().sp_model_name + "_Prog_01.txt"));
  const std::vector<std::string> marks = {"[  0%]", "[  5%]", "[ 10%]"};
  EXPECT_EQ(log().progress, marks);
}

TEST_F(SpRotorModel, AnAxisAtZeroOrPiRebuildsWithTwoPoles) {
  for (float axis : {0.0f, 3.1415927f}) {
    SCOPED_TRACE(axis);
    SetUp();
    saves = restores = 0;
    build([axis](int) { return axis; });
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(sp().sp_poles_modelled, 2);
    EXPECT_FLOAT_EQ(sp().sp_poles_modelled_real, 2.0f);
    EXPECT_EQ(model::sp_boundary_points(sp(), points, shaft).kind, 4);
    EXPECT_EQ(windings(), 3 + 1 + 2 * 3);
    EXPECT_EQ(sp().sp_field_coil_subregions.size(), 4u);
  }
}

TEST_F(SpRotorModel, OddBarCountsPairAboutTheMiddleBarAndAGapUnderThePoleLowersTheCurrent) {
  machine["N3"] = "20";  // five bars a pole: (1, 5), (2, 4) and 3
  machine["DELTA"] = "0.005";
  machine["AUFH"] = "0";
  machine["BHNG"] = "0.05";
  machine["BDELTA"] = "0.08";
  machine["HSCHW"] = "0.03";
  build();
  EXPECT_EQ(sp().sp_damper_pairs_even, 0);
  EXPECT_EQ(windings(), 3 + 1 + 3);
  EXPECT_FLOAT_EQ(sp().sp_field_current, static_cast<float>(120.0 * 0.85));
}

TEST_F(SpRotorModel, ClosedSlotsMeshOnlyTheirBarsAndNoDamperGivesPoleFaceWindings) {
  machine["N3"] = "0";
  build();
  EXPECT_EQ(windings(), 3 + 1 + 10);
  EXPECT_EQ(model::sp_model_winding_count(sp()), 14);
  EXPECT_EQ(sp().sp_sector_seeds.size(), 20u);
  SetUp();
  machine["BS3"] = "0";
  build();
  EXPECT_EQ(windings(), 3 + 1 + 3);  // the bars of closed slots are meshed and wound
}

TEST_F(SpRotorModel, TheBoundaryOfTheWholeMachineIsPotentialZeroOnItsCircles) {
  build();
  model::SpRotorCommon& s = sp();
  s.sp_poles_modelled = 2 * s.v.P;
  model::SpBoundary b = model::sp_boundary_points(s, points, false);
  EXPECT_EQ(b.kind, 1);
  EXPECT_TRUE(b.inner_circle);
  EXPECT_NEAR(std::hypot(b.x[0], b.y[0]), s.RSA + s.v.R_AUS, 1e-5);
  EXPECT_FALSE(model::sp_boundary_points(s, points, true).inner_circle);
  s.sp_poles_modelled = 3;
  EXPECT_EQ(model::sp_boundary_points(s, points, shaft).kind, 3);
  s.sp_poles_modelled = 2;
  EXPECT_EQ(model::sp_boundary_points(s, points, shaft).kind, 4);
}

TEST_F(SpRotorModel, ATurnedSectorIsRefusedBeforeAnyChain) {
  machine["ALPHAX"] = "10";
  std::string message;
  EXPECT_EQ(whole_run(message), 1);
  EXPECT_EQ(message, kSpAlphaxSector);
  EXPECT_EQ(model::db().ndchn_table.hwm, 0);
}

TEST_F(SpRotorModel, NoFlagsNoCurvesLeaveResultsAtZeroAndNoResultFile) {
  std::string message;
  ASSERT_EQ(whole_run(message), 0) << message;
  EXPECT_EQ(sp().res.XDSS_g, 0.0f);
  EXPECT_EQ(sp().res.IE0_corr, 0.0f);
  EXPECT_NEAR(sp().res.mag_angle_u, 0.349f, 0.01f);
  EXPECT_EQ(sp().sp_winding_count, 7);
  EXPECT_EQ(sp().sp_winding_keys[0], 1);
  EXPECT_EQ(sp().sp_winding_keys[3], 4);
  EXPECT_EQ(sp().sp_model_built, 1);
  EXPECT_FALSE(std::filesystem::exists(sp().sp_model_name + "_X.erg"));
  EXPECT_FALSE(std::filesystem::exists(sp().sp_model_name + "_KL.erg"));
  EXPECT_EQ(log().progress.back(), "[100%]");
  EXPECT_EQ(windings(), 7);  // the model of the temporary buffer, not rewired
}

TEST_F(SpRotorModel, TheLinearQAxisAfterTheSaturatedOneSkipsItsFirstRun) {
  machine["XQSS_g"] = "1";
  machine["XQSS_ug"] = "1";
  machine["LIN_MODE"] = "0";
  std::string message;
  ASSERT_EQ(whole_run(message), 0) << message;
  const std::vector<std::string>& p = log().progress;
  auto shown = [&](const char* mark) { return std::find(p.begin(), p.end(), mark) != p.end(); };
  EXPECT_TRUE(shown("[ 35%]"));
  EXPECT_TRUE(shown("[ 45%]"));
  EXPECT_FALSE(shown("[ 65%]"));  // no run 1/3 of the unsaturated q axis
  EXPECT_TRUE(shown("[ 75%]"));
  EXPECT_FALSE(shown("[ 20%]"));  // no d-axis block
  EXPECT_EQ(sp().v.UN, 6300.0);
  EXPECT_GT(sp().res.XQSS_g, 0.0f);
  EXPECT_GT(sp().res.XQSS_ug, sp().res.XQSS_g);  // unsaturated above saturated
}

// A linear machine (iron of relative permeability 10 000) without damper slots, where the gap
// under the pole is twice DELTAG (the pole-face layer has no iron).
class SpRotorLinear : public SpRotorModel {
 protected:
  void linear_build() {
    machine["N3"] = "0";
    build();
    model::SeTable& t = model::db().se_table;
    for (int k = 1; k <= t.hwm; ++k)
      if (t.in_use(k) && t.mcv_typ[static_cast<std::size_t>(k)] > 0)
        model::def_mat_se(k, t.col[static_cast<std::size_t>(k)], 0, 10000.0f,
                          t.rlength[static_cast<std::size_t>(k)]);
    store::save_wrkbuf_tmp_new();
    sp().IE0_start = static_cast<float>(sp().v.IE0);
  }
  // Line voltage per field ampere: sqrt 3 omega N kw1 Phi1 / sqrt 2 with Phi1 = (2 / pi) B1
  // tau_p LI and B1 = (4 / pi) sin(alpha pi / 2) mu0 WE2P / (kC 2 DELTAG).
  static double analytic_volts_per_ampere() {
    const double pi = 3.14159265358979;
    const double mu0 = 4e-7 * pi, delta = 2 * 0.004, alpha = 0.7, we2p = 50;
    const double slot_pitch = pi * 0.7 / 36, opening = 0.01;
    const double g = std::pow(opening / delta, 2) / (5 + opening / delta);
    const double kc = slot_pitch / (slot_pitch - g * delta);
    const double b1 = 4 / pi * std::sin(alpha * pi / 2) * mu0 * we2p / (kc * delta);
    const double taup = pi * 0.7 / 4, li = 0.5;
    const double phi1 = 2 / pi * b1 * taup * li;
    const double turns = 36 * 10 / 3.0 / 2.0;  // per phase, one branch
    const double q = 3, a = pi / 9;             // slots per pole and phase, slot angle
    const double kw1 = std::sin(q * a / 2) / (q * std::sin(a / 2)) * std::sin(8.0 / 9.0 * pi / 2);
    return std::sqrt(3.0) * 2 * pi * 50 * turns * kw1 * phi1 / std::sqrt(2.0);
  }
};

TEST_F(SpRotorLinear, TheNoLoadFieldCurrentMeetsTheAnalyticVoltage) {
  linear_build();
  sp().v.XDS_g = 1;
  calc_xd_xq(sp(), 0.0f, 0.0f);
  const double u1 = analytic_volts_per_ampere();  // 32.9 V/A
  EXPECT_NEAR(sp().res.IE0_corr, 6300.0 / u1, 0.05 * 6300.0 / u1);
  RecordProperty("IE0_corr", std::to_string(sp().res.IE0_corr) + " analytic " + std::to_string(6300.0 / u1));
  EXPECT_GT(sp().res.XDSS_g, 0.0f);
  EXPECT_GT(sp().res.XDS_g, sp().res.XDSS_g);
  EXPECT_EQ(windings(), 14);  // back to the model of the buffer
}

TEST_F(SpRotorLinear, TheNoLoadPointsOfALinearMachineAreEquidistantAndProportional) {
  linear_build();
  sp().v.LEER_Anz = 4;
  curves_sp_rotor(sp());
  const auto& r = sp().res;
  const float d = 4.0f * 120.0f / 4.0f;
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(r.ie_noload[static_cast<std::size_t>(k)], (k + 1) * d, 1e-3 * d);
    EXPECT_NEAR(r.urd_noload[static_cast<std::size_t>(k)] / r.ie_noload[static_cast<std::size_t>(k)],
                r.urd_noload[0] / r.ie_noload[0], 1e-4 * r.urd_noload[0] / r.ie_noload[0]);
  }
}

TEST_F(SpRotorLinear, TheUnsaturatedSubtransientReactanceMeetsAnIndependentLinearSolution) {
  linear_build();
  // The independent solution: at the d position, the series winding fed alone with 100 A, the
  // field and pole-face windings flux-fed at 0.
  const float d_angle = [&] {
    float a = 0.0f;
    calc::calc_wdg_axis(1, a);
    if (a >= 3.14159f) a -= 3.14159f;
    return a / static_cast<float>(sp().v.P);
  }();
  turn_rotor_sp_rotor(sp(), sp().RSI - 0.002f, d_angle);
  std::vector<std::int32_t> keys;
  const int series = def_series_wdg_sp_rotor(sp(), keys);
  ASSERT_GT(series, 0);
  std::vector<std::int32_t> all;
  calc::all_wdg_keys(all);
  for (std::int32_t k : all)
    if (k != series) sp_redefine_winding(k, 2, 0.0f);
  sp_redefine_winding(series, 1, 100.0f);
  ASSERT_TRUE(sp_solve(false));
  float psi = 0.0f, i = 0.0f;
  sp_winding_flux(series, psi, i);
  const double expected = 2 * 3.14159265358979 * 50 * (3 * std::sqrt(2.0) / 8) * 0.5 * 4 * psi / i;
  sp_restore_model();
  sp().v.XDS_ug = 1;
  sp().v.LIN_MODE = 0;
  calc_xd_xq(sp(), 0.0f, 0.0f);
  EXPECT_NEAR(sp().res.XDSS_ug, expected, 0.01 * expected);
  RecordProperty("XDSS_ug", std::to_string(sp().res.XDSS_ug) + " independent " + std::to_string(expected));
}

}  // namespace
}  // namespace quelm::ui
