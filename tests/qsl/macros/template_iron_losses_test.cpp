// The iron losses of the fast multi-position runs on the surface-magnet motor built from
// templates (STATOR_3, Magnet-Sector, Gen_winding; 12 slots, 4 poles, one pole pitch
// modelled): the measured losses of the steel split into their hysteresis and eddy-current
// parts, the harmonic orders of the loss tables, both parts at twice the speed as the loss
// formula of the curve file or of the loss set scales them, a run over half an electrical
// period that gives the losses of the whole period, and a run too short for iron losses that
// says so.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "calc/losses/element_flux_view.h"
#include "calc/losses/iron_loss_element.h"
#include "calc/losses/loss_run.h"
#include "calc/losses/region_iron_losses.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/loss_arrays.h"
#include "calc/multiloss/multiloss_state.h"
#include "model/materials/loss_data.h"
#include "model/db/model_db.h"
#include "model/materials/mc_key_curves.h"
#include "qsl/macros/pre_models_fixture.h"

namespace quelm::qsl::test {
namespace template_iron_losses_test {

// FE control data with the loss switch on.
constexpr const char* kFeContr =
    "m.hc_min = 0 m.con_hdcopy = 1 m.b_max = 2.5 m.b_min = 0 m.calc_fe_loss = 1 "
    "m.eval_force = 0 m.allow_draw = 0 m.fline_dens = 2 m.num_flines = 20 m.name_bch_log = 0 "
    "m.st_size_move = 1 m.num_nonl_it = 30 m.perm_mode = 0 m.error_perm = 0.1 "
    "m.allow_demagn = 0 m.maenergy = 0 m.el_order_ag = 1 m.export_scrpt = 0 m.intern_bndc = 0";
// A one-layer winding of the 12 slots and 4 poles: one pole pitch, three windings.
constexpr const char* kWinding =
    "m.tot_num_slot = 12 m.num_poles = 4 m.num_phases = 3 m.num_layers = 1 m.num_wires = 10 "
    "m.current = 0 m.coil_span = 3 m.num_slots = 3 m.mat_type = 1 m.wind_type = 1 "
    "m.win_asym = 1 m.wdg_location = 1 m.curr_inp = 0 m.dq_offset = 0";
// Sine currents on the q axis over the electrical period of 180 degrees.
constexpr const char* kPoc = "3\n1\n2\n3\n30\n150\n270\n180\nsin  \n0\n0\n";
constexpr int kPolePairs = 2;

// The messages of the run.
class Messages : public MessageSink {
 public:
  void write_mess(std::string_view text) override { texts.emplace_back(text); }
  bool holds(std::string_view part) const {
    for (const std::string& t : texts)
      if (t.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> texts;
};

// The iron losses of one side after a run: the total, the hysteresis and eddy-current parts of
// every region, order by order, and the orders of the first region.
struct SideLosses {
  float total = 0.0f, hyst = 0.0f, eddy = 0.0f;
  std::vector<std::vector<float>> hyst_of, eddy_of;  // [region][order index]
  std::vector<int> orders;
};

struct RunLosses {
  SideLosses stator, rotor;
  float getval_stator = 0.0f, getval_rotor = 0.0f;
};

SideLosses side_losses(const calc::SideLossTab& t, int slot) {
  SideLosses s;
  for (int r = 1; r <= t.reg_count; ++r) {
    s.total += t.reg_loss(slot, r);
    std::vector<float> h, e;
    for (int n = 1; n <= calc::kSideOrders; ++n) {
      h.push_back(t.loss_hyst(slot, n, r));
      e.push_back(t.loss_eddy(slot, n, r));
      s.hyst += h.back();
      s.eddy += e.back();
      if (r == 1) s.orders.push_back(t.loss_ord(slot, n, r));
    }
    s.hyst_of.push_back(h);
    s.eddy_of.push_back(e);
  }
  return s;
}

class TemplateIronLosses : public PreModelsFixture {
 protected:
  void SetUp() override {
    PreModelsFixture::SetUp();
    auto sink = std::make_unique<Messages>();
    messages = sink.get();
    state().base.messages = std::move(sink);
  }
  // The motor with the stator iron of curve `yoke` ("M330", the steel beside the script, or
  // "dummy" for linear iron with the coefficients of loss set 1); the rotor iron linear. The
  // nonlinear solutions stop at `passes` passes, converged or not.
  void build_motor(const std::string& yoke, int passes = 30) {
    quelm::test::write_file(file("M330.MC"),
                            quelm::test::read_file(quelm::test::fixture("curves/M330.MC")));
    const std::string curves =
        " m.mcvkey_yoke = '" + yoke + "' m.mcvkey_mshaft = 'dummy' m.cond_shaft = 0";
    ASSERT_EQ(run(std::string(kFeContr) + " m.num_nonl_it = " + std::to_string(passes)), "");
    ASSERT_EQ(pre_models("FE-contr-data"), "");
    ASSERT_EQ(run(default_set("STATOR_3") + curves), "");
    ASSERT_EQ(pre_models("STATOR_3"), "");
    ASSERT_EQ(run(default_set("Magnet-Sector") + curves), "");
    ASSERT_EQ(pre_models("Magnet-Sector"), "");
    ASSERT_EQ(run(kWinding), "");
    ASSERT_EQ(pre_models("Gen_winding"), "");
    ASSERT_EQ(pre_models("connect_models"), "");
    quelm::test::write_file(file("10p.poc"), kPoc);
  }
  // run_models("mult_cal_fast") under 10 A over `range` degrees in `positions` positions at
  // `speed` 1/min.
  RunLosses losses(int range, int positions, int speed) {
    const std::string v =
        "m.move_action = 0 m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1 "
        "m.skew_angle = 0 m.nu_skew_steps = 0 m.nu_force_pat = 0 m.current = 10 "
        "m.angl_i_up = 0 m.num_par_wdgs = 1 m.cur_control = 1 m.max_current = 100 "
        "m.num_cur_steps = 1 m.phi_start = 0 m.fc_mult_move_type = 0 m.loss_funct = 0 "
        "m.loss_fact = 1 m.pocfilename = '10p.poc' m.nu_move_steps = " +
        std::to_string(positions) + " m.range_phi = " + std::to_string(range) +
        " m.speed = " + std::to_string(speed);
    EXPECT_EQ(run(v), "");
    EXPECT_EQ(run("passes = run_models('mult_cal_fast')"), "") << log();
    EXPECT_GT(std::stoi(eval("passes")), 0) << log();
    const int slot = state().calc.result_values->load_case_index;
    RunLosses r;
    r.stator = side_losses(calc::multiloss_state().stator, slot);
    r.rotor = side_losses(calc::multiloss_state().rotor, slot);
    r.getval_stator = std::stof(eval("getval('fe_losses_stator')"));
    r.getval_rotor = std::stof(eval("getval('fe_losses_rotor')"));
    return r;
  }
  // The result file written last.
  std::string last_result_file() const {
    std::filesystem::path newest;
    for (const auto& e : std::filesystem::directory_iterator(path()))
      if (e.path().extension() == ".BCH" &&
          (newest.empty() || e.last_write_time() >= std::filesystem::last_write_time(newest)))
        newest = e.path();
    return newest.empty() ? "" : quelm::test::read_file(newest.string());
  }
  Messages* messages = nullptr;
};

// The steel's measured losses (its loss table) split into a hysteresis and an eddy-current
// part as the curve file's loss formula divides them: at twice the speed the hysteresis share
// of every harmonic changes by 2^(fh - fw) against the eddy-current share. The loss tables list
// the mechanical order of each harmonic (the fundamental of the 33 Hz run, two pole pairs: 2).
TEST_F(TemplateIronLosses, TheMeasuredLossSplitsIntoHysteresisAndEddyCurrentParts) {
  build_motor("M330");
  const RunLosses slow = losses(180, 7, 1000);
  const std::string result = last_result_file();
  const RunLosses fast = losses(180, 7, 2000);
  // The curve file's loss formula, as the run read it.
  const model::McKeyCurves& mc = *state().model.mc_key_curves;
  ASSERT_TRUE(mc.mck_loss_ok[1]);
  const double fh = mc.mck_hyst_fcoef[1], fw = mc.mck_eddy_fcoef[1];
  ASSERT_NE(fh, fw);

  for (const RunLosses* r : {&slow, &fast}) {
    EXPECT_GT(r->stator.hyst, 0.05f * r->stator.total);
    EXPECT_GT(r->stator.eddy, 0.05f * r->stator.total);
    EXPECT_NEAR(r->stator.hyst + r->stator.eddy, r->stator.total, 1e-3f * r->stator.total);
    EXPECT_NEAR(r->getval_stator, r->stator.total, 1e-3f * r->stator.total);
    // The fundamental is the electrical order 1, the mechanical order p.
    EXPECT_EQ(r->stator.orders[0], kPolePairs);
  }
  const double want = std::pow(2.0, fh - fw);
  int lines = 0;
  for (std::size_t k = 0; k < slow.stator.hyst_of.size(); ++k)
    for (std::size_t n = 0; n < calc::kSideOrders; ++n) {
      const double h1 = slow.stator.hyst_of[k][n], e1 = slow.stator.eddy_of[k][n];
      const double h2 = fast.stator.hyst_of[k][n], e2 = fast.stator.eddy_of[k][n];
      if (!(h1 > 0.0 && e1 > 0.0)) continue;
      ++lines;
      EXPECT_NEAR((h2 / e2) / (h1 / e1), want, 2e-3 * want) << k << " " << n;
    }
  EXPECT_GE(lines, 2);
  // The harmonic table of the result file: mechanical order 2, electrical order 1.0, 33 Hz.
  const std::size_t at = result.find("Fe-Hysteresis- and Eddy current Losses");
  ASSERT_NE(at, std::string::npos) << result;
  EXPECT_NE(result.find("  2    1.0\t      33\t", at), std::string::npos) << result.substr(at);
}

// Linear stator iron takes the coefficients of loss set 1 (hysteresis and eddy-current
// frequency exponents 1 and 2 by default): at twice the speed the hysteresis part doubles and
// the eddy-current part is four times as large.
TEST_F(TemplateIronLosses, TheLossFormulaScalesBothPartsWithTheSpeed) {
  build_motor("dummy");
  const RunLosses slow = losses(180, 7, 1000);
  const RunLosses fast = losses(180, 7, 2000);
  const model::FeLossCoeffs& fe = *state().model.fe_loss;
  const double hyst = std::pow(2.0, fe.hyscoef[1]), eddy = std::pow(2.0, fe.edycoef[1]);
  EXPECT_GT(slow.stator.hyst, 0.0f);
  EXPECT_GT(slow.stator.eddy, 0.0f);
  EXPECT_NEAR(fast.stator.hyst / slow.stator.hyst, hyst, 1e-3 * hyst);
  EXPECT_NEAR(fast.stator.eddy / slow.stator.eddy, eddy, 1e-3 * eddy);
}

// The field of the stator over half an electrical period (a pole pitch of the rotor) is that of
// the first half with the opposite sign: a run over 90 degrees gives the iron losses of the run
// over the whole period of 180 degrees with the same steps. A quarter period is too little: the
// run says so and gives no iron losses. The saturated M330 stator needs about 90 relaxation
// passes a position: a solution stopped before it has the field of its own start (the loop's
// start or the position before in its chain), and the positions of the second half, started
// elsewhere than those of the first, would differ by more than the losses' tolerance.
TEST_F(TemplateIronLosses, HalfAPeriodGivesTheLossesOfTheWholePeriod) {
  build_motor("M330", 150);
  const RunLosses whole = losses(180, 7, 1000);
  const RunLosses half = losses(90, 4, 1000);
  EXPECT_EQ(log().find("stopped at its pass limit"), std::string::npos) << log();
  ASSERT_GT(whole.stator.total, 0.0f);
  EXPECT_NEAR(half.stator.total, whole.stator.total, 0.01f * whole.stator.total);
  EXPECT_NEAR(half.stator.hyst, whole.stator.hyst, 0.01f * whole.stator.hyst);
  EXPECT_NEAR(half.stator.eddy, whole.stator.eddy, 0.01f * whole.stator.eddy);
  EXPECT_NEAR(half.getval_rotor, whole.getval_rotor, 0.01f * whole.stator.total);
  EXPECT_EQ(half.stator.orders[0], whole.stator.orders[0]);
  EXPECT_FALSE(messages->holds("No iron losses"));

  const RunLosses quarter = losses(45, 3, 1000);
  EXPECT_EQ(quarter.getval_stator, 0.0f);
  EXPECT_TRUE(messages->holds(
      "No iron losses: positions over 45 of a period of 180; half a period needed"));
}

// A point picked after a run under load reads the fields of the run's load case (2; load case 1
// is that of no load, which the run did not compute): the element's flux density over the
// positions is that of the run, its loss density is the one the region engine gives the element
// for the stator's losses, and near the two-term loss of the largest flux density with the
// factor of the field's shape on its hysteresis part (the element of the largest loss lies
// where the field rotates above 1.85 T: 1.55 x 1.1).
TEST_F(TemplateIronLosses, APointAfterARunUnderLoadShowsTheLossesOfItsElement) {
  build_motor("dummy");
  const RunLosses r = losses(180, 7, 1000);
  ASSERT_GT(r.stator.total, 0.0f);
  const int load_case = calc::point_load_case();
  EXPECT_EQ(load_case, 2);
  const calc::LossLists& l = *state().calc.loss_lists;
  const std::vector<std::int32_t> stator(l.sta_ele_list.begin(),
                                         l.sta_ele_list.begin() + l.sta_ele_count);
  calc::fe_losses_el(stator, 1, 1, 1, load_case);
  const model::ModelDb& d = model::db();
  int element = 0;
  float engine = 0.0f;
  for (std::int32_t key : stator) {
    const int e = std::abs(key);
    const float p = d.ele_table.loss_density[static_cast<std::size_t>(e)];
    if (p > engine) {
      engine = p;
      element = e;
    }
  }
  ASSERT_GT(element, 0);
  calc::ElementFluxView view;
  calc::calc_fe_loss_el_pos(element, 1, 1, load_case, view);
  calc::ElementFluxView no_load;
  calc::calc_fe_loss_el_pos(element, 1, 1, 1, no_load);
  EXPECT_GT(view.bmax, 0.1f);
  EXPECT_EQ(no_load.bmax, 0.0f);
  const float point = calc::point_iron_loss_density(element, 1, load_case);
  EXPECT_NEAR(point, engine, 1e-5f * engine);
  EXPECT_EQ(calc::point_iron_loss_density(element, 1, 1), 0.0f);

  const int se = std::abs(static_cast<int>(d.ele_table.sekey[static_cast<std::size_t>(element)]));
  const calc::IronLossCoeffs c =
      calc::iron_loss_coeffs(1, d.se_table.mcv_typ[static_cast<std::size_t>(se)]);
  const model::FeLossCoeffs& fe = *state().model.fe_loss;
  const double ratio = calc::loss_frequency() / c.f0;
  int set = 1;
  calc::ElementIronLoss shape;
  calc::calc_fe_loss_el_pos_l_com(element, set, 1, load_case, shape);
  EXPECT_FLOAT_EQ(shape.khy, 1.55f * 1.1f);
  const double by_hand =
      (c.ch * shape.khy * std::pow(ratio, c.alpha_h) + c.cw * std::pow(ratio, c.alpha_w)) *
      1000.0 * fe.spweight[1] * c.kf * std::pow(view.bmax / c.b0, c.beta);
  // Some 5 % above: the largest flux density is a little above the fundamental's amplitude.
  EXPECT_NEAR(point, by_hand, 0.1 * by_hand);
}

}  // namespace template_iron_losses_test
}  // namespace quelm::qsl::test
