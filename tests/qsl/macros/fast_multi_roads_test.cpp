// The fast multi-position runs of `run_models`: on a surface-magnet motor built from templates
// the run of "mult_cal_fast" turns the rotor as the script command `calc_field_multi` does, and
// with the loss switch on it gives the losses, the phase current and the resistance, the loss
// blocks and the calculation time of its result file and the exports of `post_models`; on a
// linear machine a linear run moves its part along the air gap, and a run in time shifts the
// currents over the time range with the machine standing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/flux_linkage.h"
#include "calc/fe/element_flux.h"
#include "calc/fastrun/fast_multi.h"
#include "calc/magstat/calc_timer.h"
#include "calc/multi/calc_results.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/db/db_access.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"
#include "model/materials/loss_data.h"
#include "model/mesh/element_geometry.h"
#include "model/transform/rotor_move.h"
#include "qsl/backends/fast_run_entries.h"
#include "qsl/commands/macro_commands.h"
#include "qsl/macros/pre_models_fixture.h"
#include "qsl/runtime/qsl_var_api.h"
#include "support/stepping_clock.h"

namespace quelm::qsl::test {
namespace fast_multi_roads_test {

constexpr double kPi = 3.141592653589793;

// FE control data with the loss switch on; the iron of M330.
constexpr const char* kFeContr =
    "m.hc_min = 0 m.con_hdcopy = 1 m.b_max = 2.5 m.b_min = 0 m.calc_fe_loss = 1 "
    "m.eval_force = 0 m.allow_draw = 0 m.fline_dens = 2 m.num_flines = 20 m.name_bch_log = 0 "
    "m.st_size_move = 1 m.num_nonl_it = 30 m.perm_mode = 0 m.error_perm = 0.1 "
    "m.allow_demagn = 0 m.maenergy = 0 m.el_order_ag = 1 m.export_scrpt = 0 m.intern_bndc = 0";
constexpr const char* kCurves =
    " m.mcvkey_yoke = 'M330' m.mcvkey_mshaft = 'dummy' m.cond_shaft = 0";
// Linear iron: one pass a position, where the property does not lie in the iron.
constexpr const char* kLinearCurves =
    " m.mcvkey_yoke = 'dummy' m.mcvkey_mshaft = 'dummy' m.cond_shaft = 0";
// A one-layer winding of the 12 slots and 4 poles: one pole pitch, three windings.
constexpr const char* kWinding =
    "m.tot_num_slot = 12 m.num_poles = 4 m.num_phases = 3 m.num_layers = 1 m.num_wires = 10 "
    "m.current = 0 m.coil_span = 3 m.num_slots = 3 m.mat_type = 1 m.wind_type = 1 "
    "m.win_asym = 1 m.wdg_location = 1 m.curr_inp = 0 m.dq_offset = 0";
// Sine currents of the three windings in phase with their induced voltages (the q axis) over
// an electrical period of 180 degrees; the name the script command reads.
constexpr const char* kPoc = "3\n1\n2\n3\n30\n150\n270\n180\nsin  \n0\n0\n";
constexpr float kPeak = 10.0f;  // A

// The machine and the run over one pole pitch (90 degrees) in 7 positions at 1000 1/min.
constexpr const char* kMultCalFast =
    "m.move_action = 0 m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1 m.skew_angle = 0 "
    "m.nu_skew_steps = 0 m.nu_force_pat = 0 m.current = 10 m.angl_i_up = 0 m.num_par_wdgs = 1 "
    "m.cur_control = 1 m.max_current = 100 m.num_cur_steps = 1 m.nu_move_steps = 7 "
    "m.range_phi = 90 m.phi_start = 0 m.speed = 1000 m.fc_mult_move_type = 0 "
    "m.loss_funct = 0 m.loss_fact = 1 m.pocfilename = '10p.poc'";
// In the permeability mode of the FE control data (m.perm_mode = 0: each position starts from
// the permeabilities of the one before), as the fast run takes it.
constexpr const char* kCalcFieldMulti =
    "multi = {peakcurrent = 10, movepos0 = 0, movepos1 = 90, movesteps = 7, speed = 1000}\n"
    "model = {poles = 4, simpoles = 1, stacklength = 100, skew = 0, skewsteps = 0}\n"
    "assert(calc_field_multi(30, 0, 0.1) == 0)";

struct RunResult {
  int positions = 0;
  calc::PosResultTables res;
};

class FastMultiRoads : public PreModelsFixture {
 protected:
  // FE control data, STATOR_3 (12 slots, 130 mm), Magnet-Sector (4 poles) and Gen_winding, one
  // pole pitch of each, joined: about 2400 nodes. `curves` names the iron.
  void build_motor(const char* curves = kCurves) {
    quelm::test::write_file(file("M330.MC"),
                            quelm::test::read_file(quelm::test::fixture("curves/M330.MC")));
    ASSERT_EQ(run(kFeContr), "");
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
  RunResult run_models_fast(const std::string& variables) {
    EXPECT_EQ(run(variables), "");
    EXPECT_EQ(run("passes = run_models('mult_cal_fast')"), "") << log();
    EXPECT_GT(std::stoi(eval("passes")), 0) << log();
    return {state().calc.multi_ctrl->num_move_pos, state().calc.multi_pos->results};
  }
  float getval(const std::string& id) {
    return static_cast<float>(std::stod(eval("getval('" + id + "')")));
  }
  // post_models(action) into the array b: its values, empty when it failed.
  std::vector<float> post(const std::string& action) {
    EXPECT_EQ(run("b = {} s = post_models('" + action + "', 'b')"), "") << log();
    std::vector<float> v;
    if (eval("s") != "0") return v;
    const int n = std::stoi(eval("#b"));
    for (int i = 1; i <= n; ++i) v.push_back(std::stof(eval("b[" + std::to_string(i) + "]")));
    return v;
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
};

double peak_of(const calc::RunGrid& g, int positions, int column) {
  double peak = 0.0;
  for (int p = 1; p <= positions; ++p) peak = std::max(peak, std::fabs(double(g.at(p, column, 1, 1))));
  return peak;
}

// The fast run turns the rotor, whatever a turn of the stator before left as the moving side:
// positions, torque and flux linkage of each winding are those of `calc_field_multi`, and the
// motor under load gives its torque.
TEST_F(FastMultiRoads, TheFastRunTurnsTheRotorAsTheMultiPositionRunDoes) {
  build_motor();
  model::set_move_outer_region(1);  // as `rotate(r, a, 'out')` leaves it
  const RunResult fast = run_models_fast(kMultCalFast);
  EXPECT_EQ(model::move_outer_region(), 0);
  ASSERT_EQ(run(kCalcFieldMulti), "") << log();
  const RunResult multi{state().calc.multi_ctrl->num_move_pos, state().calc.multi_pos->results};
  ASSERT_EQ(fast.positions, 7);
  ASSERT_EQ(multi.positions, fast.positions);

  const double torque_peak = peak_of(multi.res.pos_torque, 7, 1);
  double mean = 0.0;
  for (int p = 1; p <= 7; ++p) {
    SCOPED_TRACE(p);
    const auto q = static_cast<std::size_t>(p - 1);
    // Anticlockwise in steps of 15 degrees.
    EXPECT_NEAR(fast.res.pos_value[q] * 180.0 / kPi, 15.0 * (p - 1), 1e-3);
    EXPECT_NEAR(fast.res.pos_value[q], multi.res.pos_value[q], 1e-6);
    EXPECT_NEAR(fast.res.pos_torque.at(p, 1, 1, 1), multi.res.pos_torque.at(p, 1, 1, 1),
                0.005 * torque_peak);
    for (int w = 1; w <= 3; ++w) {
      const double flux_peak = peak_of(multi.res.flux_grid, 7, w);
      ASSERT_GT(flux_peak, 0.01);
      EXPECT_NEAR(fast.res.flux_grid.at(p, w, 1, 1), multi.res.flux_grid.at(p, w, 1, 1),
                  0.005 * flux_peak)
          << w;
    }
    mean += fast.res.pos_torque.at(p, 1, 1, 1) / 7.0;
  }
  // Currents on the q axis: a steady torque with the ripple of the slots.
  EXPECT_GT(mean, 0.8 * torque_peak);
}

// With the loss switch of the FE control data on, the run gives the iron, magnet and conductor
// losses of the load, the phase current and the resistance; its result file holds the loss
// data, the machine parameters, the losses of the load point and the calculation time; and
// post_models exports the losses.
TEST_F(FastMultiRoads, TheLossSwitchGivesTheLossesOfTheRun) {
  build_motor();
  state().calc.clock = std::make_unique<quelm::test::SteppingClock>();
  const RunResult r = run_models_fast(kMultCalFast);
  ASSERT_EQ(r.positions, 7);
  const float stator = getval("fe_losses_stator"), rotor = getval("fe_losses_rotor");
  EXPECT_GT(stator, 0.0f);
  EXPECT_GE(rotor, 0.0f);
  EXPECT_LT(rotor, stator);  // the rotor iron turns with the field
  EXPECT_GE(getval("losses_magnet"), 0.0f);
  const float resistance = getval("resistance"), current = getval("current");
  EXPECT_GT(resistance, 0.0f);
  EXPECT_NEAR(current, kPeak / std::sqrt(2.0f), 1e-3f * kPeak);
  // The load case of the load, the first being that of no load.
  EXPECT_EQ(state().calc.result_values->load_case_index, 2);

  EXPECT_EQ(post("R_FE_LOSSES"), (std::vector<float>{stator, rotor}));
  const std::vector<float> cu = post("R_CU_LOSSES");
  ASSERT_EQ(cu.size(), 1u);
  EXPECT_NEAR(cu[0], 3.0f * resistance * current * current, 1e-4f * cu[0]);
  const std::vector<float> magnets = post("R_LOSSES_MAGNET");
  ASSERT_EQ(magnets.size(), 2u);
  EXPECT_EQ(magnets[1], getval("losses_magnet"));
  // The positions of the flux densities the run stored: the move steps between them.
  EXPECT_EQ(eval("({get_sim_data('num_move_steps')})[1]"), "6");

  const std::string result = last_result_file();
  for (const char* block :
       {"Control parameters for Loss calculation:", " Basic Machine parameters: ",
        "Losses [W]: in iron, magnets and conductors from move-calc",
        "Results for Terminal Current[A]:", " Calculation time [sec]:"})
    EXPECT_NE(result.find(block), std::string::npos) << block << "\n" << result;
  // The seconds of the run, by a clock that moves on at every reading.
  const std::size_t at = result.find(" Calculation time [sec]:");
  ASSERT_NE(at, std::string::npos);
  EXPECT_GE(std::stoi(result.substr(at + 24)), 2);
}

// The numbers of the line `skip` lines below the line that ends with `label` (a text ending
// with its line end) in `text`; none when the label is missing.
std::vector<double> numbers_after(const std::string& text, const std::string& label,
                                  int skip = 0) {
  std::vector<double> v;
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return v;
  std::size_t begin = at + label.size();
  for (int i = 0; i < skip && begin < text.size(); ++i) begin = text.find('\n', begin) + 1;
  std::istringstream line(text.substr(begin, text.find('\n', begin) - begin));
  for (double x; line >> x;) v.push_back(x);
  return v;
}

// The losses of every run, at no load as under load, where a designer reads them: the result
// values of `getval` are those of the run's result file, the loss density of every iron element
// stays with the model put back and adds up to the run's iron losses (one pole of four in the
// model, 100 mm), the phase current of a run without current is 0, the file says which of its
// magnet losses the result value is, and the basic machine parameters give the conductors and
// the slots the winding fills.
TEST_F(FastMultiRoads, TheLossesOfEveryRunStandWhereADesignerReadsThem) {
  build_motor(kLinearCurves);
  // Conducting magnets, for their eddy-current losses.
  ASSERT_EQ(run("m.remanenc = 1.2 m.relperm = 1.05 m.magncond = 625000"), "");
  ASSERT_EQ(pre_models("Magnet-data"), "");
  const model::ModelDb& d = model::db();
  constexpr double kSector = 4.0, kLength = 0.1;  // poles of the machine over the model's; m
  double slots = 0.0;  // m^2, the winding regions of the model
  for (int w = 1; w <= 3; ++w) {
    std::vector<std::int32_t> regions;
    model::get_wb_sr_list(w, regions);
    for (int sr : regions) {
      std::vector<std::int32_t> elements;
      model::get_sr_ele(model::kByKey, sr, elements);
      for (std::int32_t e : elements)
        slots += std::fabs(model::calc_ele_area(d.ele_table.type[static_cast<std::size_t>(e)], e));
    }
  }
  ASSERT_GT(slots, 0.0);
  const struct {
    const char* name;
    int max_current;  // % of the 10 A
  } runs[] = {{"no load", 0}, {"load", 100}, {"no load after load", 0}};
  for (const auto& r : runs) {
    SCOPED_TRACE(r.name);
    const RunResult run = run_models_fast(std::string(kMultCalFast) +
                                          " m.max_current = " + std::to_string(r.max_current));
    ASSERT_EQ(run.positions, 7);
    const std::string file = last_result_file();
    const float stator = getval("fe_losses_stator"), rotor = getval("fe_losses_rotor");
    const std::vector<double> regions =
        numbers_after(file, "Fe-Losses-Stator    Fe-Losses-Stator\n", 2);  // yoke, teeth
    ASSERT_EQ(regions.size(), 2u) << file;
    EXPECT_GT(stator, 1.0f);
    EXPECT_NEAR(stator, regions[0] + regions[1], 2e-3);
    double density_sum = 0.0;  // W: loss density times volume of every iron element
    for (int e = 1; e <= d.ele_table.hwm; ++e) {
      const auto k = static_cast<std::size_t>(e);
      if (!d.ele_table.in_use(e) || !(std::fabs(d.ele_table.reluc_1[k]) < 0.9f)) continue;
      density_sum += d.ele_table.loss_density[k] *
                     std::fabs(model::calc_ele_area(d.ele_table.type[k], e)) * kLength * kSector;
    }
    EXPECT_NEAR(density_sum, stator + rotor, 2e-3 * (stator + rotor));
    EXPECT_NEAR(getval("current"), r.max_current * 0.1 / std::sqrt(2.0), 1e-4);
    if (r.max_current > 0) {
      const std::string magnets = "Magnet-Losses(J-method)  Magnet-Losses(B-method)\n";
      const std::vector<double> jb = numbers_after(file, magnets);
      ASSERT_EQ(jb.size(), 2u) << file;
      EXPECT_NEAR(getval("losses_magnet"), jb[1], 1e-3);
      const std::size_t at = file.find(magnets);
      const std::size_t note = file.find('\n', at + magnets.size()) + 1;
      EXPECT_EQ(file.substr(note, file.find('\n', note) - note),
                "getval('losses_magnet') = Magnet-Losses(B-method)");
    }
    const model::CuLossParams& cu = *state().model.cu_loss;
    const std::vector<double> weights =
        numbers_after(file, "Stator-Iron      - Conductors      - Magnets \n");
    const std::vector<double> areas =
        numbers_after(file, "Area [mm**2]: Stator-Iron           - slots         - Magnets  \n");
    ASSERT_EQ(weights.size(), 3u) << file;
    ASSERT_EQ(areas.size(), 3u) << file;
    EXPECT_NEAR(areas[1], slots * kSector * 1e6, 0.1);
    const double conductors = slots * kSector * kLength * cu.culength[1] / 100.0 *
                              cu.cufilfact[1] * cu.conductor_value * 1000.0;  // kg
    EXPECT_NEAR(weights[1], conductors, 1e-3 + 1e-3 * conductors);
  }
}

// The linear machine of the air-gap fixtures (two pole pitches of 12 mm, magnets on the mover
// above the gap, a slotted stator below) with two coils in the stator slots.
// "shortcircuit" with its field run: after the lumped short circuit the rotor turns over one
// pole pair (49 move steps asked) with the phase currents of the peak instant, which the second result
// file lists as the fixed winding currents. The currents do not depend on the iron: linear iron
// solves each of the positions in one pass.
TEST_F(FastMultiRoads, TheShortCircuitFieldRunTakesThePeakCurrents) {
  build_motor(kLinearCurves);
  ASSERT_EQ(run("m.re_winding = 0.5 m.l_daxis = 1e-5 m.l_qaxis = 1e-5 m.l_endwindg = 0 "
                "m.l_external = 0 m.magn_flux = 1e-3 m.arm_length = 100 m.current = 10 "
                "m.angl_i_up = 0 m.speed = 1500 m.num_pol_pair = 2 m.typ = 3 m.initial = 1 "
                "m.simultime = 0.05 m.fc_radius = 0 m.num_par_wdgs = 1 m.allow_demagn = 0 "
                "m.sim_demagn = 1"),
            "");
  ASSERT_EQ(run("passes = run_models('shortcircuit')"), "") << log();
  EXPECT_GT(std::stoi(eval("passes")), 0) << log();
  EXPECT_GT(state().calc.multi_ctrl->num_move_pos, 40);
  std::vector<std::string> results;
  for (const auto& e : std::filesystem::directory_iterator(path()))
    if (e.path().extension() == ".BCH") results.push_back(e.path().string());
  std::sort(results.begin(), results.end());
  ASSERT_EQ(results.size(), 2u);
  const std::string lumped = quelm::test::read_file(results[0]);
  const std::string field = quelm::test::read_file(results[1]);
  const std::size_t at = lumped.find(" Peak winding currents \n");
  ASSERT_NE(at, std::string::npos);
  const std::string currents = lumped.substr(at + 24, 3 * 50);
  EXPECT_NE(field.find("Fixed winding currents \n" + currents), std::string::npos) << currents;
}

class LinearRuns : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    const std::string fixture = quelm::test::fixture("airgap/airgap_machines.qsl");
    ASSERT_EQ(run("exit_on_error = true\ndofile(\"" + fixture + "\")"), "");
  }
  void build(float x0) {
    ASSERT_EQ(run("linear_mover(" + std::to_string(x0) + ", 2)\n"
                  "def_new_wdg(3, 7.5, 'yellow', 'A', 100, 0, 'wi')\n"
                  "add_to_wdg(9, 7.5, 'wsamekey', 'wo', 'wser')\n"
                  "def_new_wdg(15, 7.5, 'yellow', 'B', 100, 0, 'wi')\n"
                  "add_to_wdg(21, 7.5, 'wsamekey', 'wo', 'wser')"),
              "");
  }
  // The flux linkage of winding `key` of the model as it stands, per mm times the scale.
  double flux_of(int key, double scale) {
    EXPECT_EQ(run("solve()"), "");
    int kind = calc::kSrcWinding;
    float fr = 0.0f, fi = 0.0f, cr = 0.0f, ci = 0.0f, turns = 1.0f;
    EXPECT_EQ(call([&] { calc::calc_flux_wdg(kind, key, fr, fi, cr, ci, turns); }), "");
    return fr * 0.001 * scale;
  }
  static std::string common() {
    return "m.arm_length = 100 m.num_pol_pair = 1 m.nu_skew_steps = 0 m.nu_force_pat = 0 "
           "m.current = 1 m.angl_i_up = 0 m.num_par_wdgs = 1 m.max_current = 100 "
           "m.num_cur_steps = 1 m.fc_mult_move_type = 0 m.loss_funct = 0 m.loss_fact = 1 "
           "m.pocfilename = '' ";
  }
};

// The mover shifted along the line in the upper gap band: the part below the line (the
// stator) moves, so that each position is the machine built with its mover the other way; the
// flux linkages of both coils are those of the machine built so (within 1 %).
TEST_F(LinearRuns, ALinearRunGivesTheFluxOfTheMachineBuiltAtEachPosition) {
  constexpr float kX0 = 1.5f;
  build(kX0);
  ASSERT_EQ(run("m.move_action = 1 m.two_pole_wi = 24 m.skew_linear = 0 m.line = 11.5 "
                "m.fc_radius1 = 0 m.range_x = 12 m.range_y = 0 m.speed_linear = 1 "
                "m.cur_control = 6 m.nu_move_steps = 3 " + common() +
                "passes = run_models('mult_cal_fast')"),
            "")
      << log();
  ASSERT_GT(std::stoi(eval("passes")), 0) << log();
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  EXPECT_EQ(mc.move_action, 1);
  const int n = mc.num_move_pos;
  ASSERT_GE(n, 4);
  const calc::PosResultTables res = state().calc.multi_pos->results;
  EXPECT_EQ(control().coord_system, kCoordCartesian);
  double peak = 0.0;
  for (int w = 1; w <= 2; ++w) peak = std::max(peak, peak_of(res.flux_grid, n, w));
  ASSERT_GT(peak, 1e-4);
  // The scale of the run's flux linkages: the iron length times the pole factor (1).
  EXPECT_EQ(mc.machine_factor, 100.0f);
  const double scale = mc.machine_factor;
  bool moved = false;
  for (int p = 1; p <= n; ++p) {
    const double shift_mm = res.pos_value[static_cast<std::size_t>(p - 1)] * 1000.0;
    SCOPED_TRACE(shift_mm);
    EXPECT_NEAR(shift_mm, 4.0 * (p - 1), 1e-3);
    build(kX0 - static_cast<float>(shift_mm));
    for (int w = 1; w <= 2; ++w) {
      const double built = flux_of(w, scale);
      EXPECT_NEAR(res.flux_grid.at(p, w, 1, 1), built, 0.01 * peak) << w;
      moved = moved || std::fabs(built - res.flux_grid.at(1, w, 1, 1)) > 0.1 * peak;
    }
  }
  EXPECT_TRUE(moved);  // the flux linkages follow the movement
}

// A run in time: the machine stands, the positions are the times over the range (one period
// of the currents when none is given), and the currents of the current-shape file follow the
// electrical angle 2 pi f t of each, the sine of the file as a cosine (the currents start at
// their peaks, each at its phase).
TEST_F(LinearRuns, ARunInTimeShiftsTheCurrentsOverTheTimeRange) {
  build(1.5f);
  quelm::test::write_file(file("two.poc"), "2\n1\n2\n0\n90\n24\nsin  \n0\n0\n");
  state().model.fe_loss->loss_flag = 0;  // nothing stored for the element data
  const std::unique_ptr<model::ModelDb> before = model::db().clone();
  ASSERT_EQ(run("m.move_action = 2 m.skew_angle = 0 m.fc_radius1 = 0 m.fc_radius2 = 0 "
                "m.range_phi = 0 m.phi_start = 0 m.frequency = 50 m.cur_control = 1 "
                "m.nu_move_steps = 5 " + common() +
                "m.current = 10 m.pocfilename = 'two.poc' passes = run_models('mult_cal_fast')"),
            "")
      << log();
  ASSERT_GT(std::stoi(eval("passes")), 0) << log();
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  const int n = mc.num_move_pos;
  ASSERT_GE(n, 5);
  const calc::PosResultTables& res = state().calc.multi_pos->results;
  constexpr double kF = 50.0, kT = 1.0 / kF;
  const double phases[] = {0.0, 90.0};
  for (int p = 1; p <= n; ++p) {
    const double t = res.pos_value[static_cast<std::size_t>(p - 1)];
    SCOPED_TRACE(t);
    EXPECT_NEAR(t, kT * (p - 1) / (n - 1), 1e-7);
    for (int w = 1; w <= 2; ++w) {
      const double want = 10.0 * std::cos(2.0 * kPi * (kF * t - phases[w - 1] / 360.0));
      EXPECT_NEAR(res.pos_wdg_current.at(p, w, 1, 1), want, 1e-3) << w;
    }
  }
  EXPECT_EQ(eval("({get_sim_data('num_move_steps')})[1]"), std::to_string(n - 1));
  // Nothing moved: the model is the one of the call.
  EXPECT_EQ(model::db().nod_table.x, before->nod_table.x);
}

// A C-core of linear iron (mu_r 1000) with a 2 mm air gap in its right leg and one coil of
// 100 turns round its left leg, in an air box; a plane model, 100 mm long.
constexpr const char* kCCore = R"(
global_unit('mm')
cosys('cartesian')
ndt(6)
nc_line(0, 0, 100, 0, 0)
nc_line_cont(100, 49, 0)
nc_line_cont(80, 49, 0)
nc_line_cont(80, 20, 0)
nc_line_cont(20, 20, 0)
nc_line_cont(20, 80, 0)
nc_line_cont(80, 80, 0)
nc_line_cont(80, 51, 0)
nc_line_cont(100, 51, 0)
nc_line_cont(100, 100, 0)
nc_line_cont(0, 100, 0)
nc_line_cont(0, 0, 0)
nc_line(80, 49, 80, 51, 0)
nc_line(100, 49, 100, 51, 0)
nc_rec(22, 30, 32, 70, "----", 0)
nc_rec(-12, 30, -2, 70, "----", 0)
nc_rec(-50, -50, 150, 150, "----", 0)
create_mesh()
def_mat_fm(10, 50, 1000, 100)
def_new_wdg(27, 50, "red", "coil", 100, 0, "wi")
add_to_wdg(-7, 50, "wsamekey", "wo", "wser")
def_bcond_vpo(-50, -50, 150, -50)
def_bcond_vpo(150, -50, 150, 150)
def_bcond_vpo(150, 150, -50, 150)
def_bcond_vpo(-50, 150, -50, -50)
)";

// The coil's current file: one winding, phase 0, a sine over 20 ms.
constexpr const char* kCoilPoc = "1\n1\n0\n0.02\nsin  \n0\n0\n";
constexpr double kCoilPeak = 12.0;  // A

// FE control data with the loss switch on, for linear iron.
constexpr const char* kFeContrLoss =
    "m.hc_min = 0 m.con_hdcopy = 0 m.b_max = 2.2 m.b_min = 0 m.calc_fe_loss = 1 "
    "m.eval_force = 0 m.allow_draw = 0 m.fline_dens = 2 m.num_flines = 20 m.name_bch_log = 0 "
    "m.st_size_move = 1 m.num_nonl_it = 30 m.perm_mode = 0 m.error_perm = 0.2 "
    "m.allow_demagn = 0 m.maenergy = 0 m.el_order_ag = 1 m.export_scrpt = 0 m.intern_bndc = 0 "
    "pre_models('FE-contr-data')\n";

class TimeRuns : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    ASSERT_EQ(run(std::string("exit_on_error = true\n") + kFeContrLoss + kCCore), "") << log();
    quelm::test::write_file(file("coil.poc"), kCoilPoc);
  }
  // The run of the coil's currents over one period in 21 instants at `frequency`; its value.
  std::string run_in_time(double frequency, int current_steps) {
    EXPECT_EQ(run("m.move_action = 2 m.arm_length = 100 m.num_pol_pair = 1 m.npols_gen = 1 "
                  "m.skew_angle = 0 m.nu_skew_steps = 0 m.fc_radius1 = 0 m.fc_radius2 = 0 "
                  "m.nu_force_pat = 0 m.current = 12 m.angl_i_up = 0 m.num_par_wdgs = 1 "
                  "m.cur_control = 1 m.max_current = 100 m.nu_move_steps = 21 "
                  "m.range_phi = 0 m.phi_start = 0 m.fc_mult_move_type = 0 m.loss_funct = 0 "
                  "m.loss_fact = 1 m.pocfilename = 'coil.poc' m.num_cur_steps = " +
                  std::to_string(current_steps) + " m.frequency = " + std::to_string(frequency) +
                  " passes = run_models('mult_cal_fast')"),
              "");
    return eval("passes");
  }
};

// A run in time of one coil: the sine of its current file becomes a cosine (the current starts
// at its peak, phase 0), and the run goes through every instant; the flux linkage follows the
// current. With the current steps from no current on, the instants of the first step have no
// field source at all: their field is zero, and the run goes on to the loaded step.
TEST_F(TimeRuns, TheCoilsCurrentIsACosineAndAnInstantWithoutCurrentHasNoField) {
  const struct {
    int steps;
    int loaded;  // the current step with the current
  } cases[] = {{1, 1}, {2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    const std::string passes = run_in_time(50.0, c.steps);
    ASSERT_GT(std::stoi(passes), 0) << passes << "\n" << log();
    const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    ASSERT_EQ(mc.num_move_pos, 21);
    const calc::PosResultTables& res = state().calc.multi_pos->results;
    const double psi_peak = res.flux_grid.at(1, 1, c.loaded, 1);
    ASSERT_GT(psi_peak, 0.01);
    for (int p = 1; p <= 21; ++p) {
      const double t = res.pos_value[static_cast<std::size_t>(p - 1)];
      SCOPED_TRACE(t);
      const double cosine = std::cos(2.0 * kPi * 50.0 * t);
      EXPECT_NEAR(res.pos_wdg_current.at(p, 1, c.loaded, 1), kCoilPeak * cosine, 1e-3);
      EXPECT_NEAR(res.flux_grid.at(p, 1, c.loaded, 1), psi_peak * cosine, 1e-3 * psi_peak);
      if (c.loaded > 1) {
        EXPECT_EQ(res.flux_grid.at(p, 1, 1, 1), 0.0f);
      }
    }
  }
}

// The iron losses of a run in time: the whole model is the one part that stands, and its iron
// loses by the loss formula with the default coefficients (4 W/kg hysteresis and 2 W/kg eddy
// currents at 1.5 T and 50 Hz, 7.65 g/cm3) from the flux density of each element at the peak
// current (the linear iron follows the cosine; the 21 instants give the fundamental 1.6 % low);
// twice the frequency doubles the hysteresis and quadruples the eddy-current part.
TEST_F(TimeRuns, TheIronOfARunInTimeLosesByTheLossFormula) {
  // The peak flux density of every iron element: the coil at its peak current, solved once.
  ASSERT_EQ(run("def_curr_wdg(1, 12)\n"
                "calc_field_single({maxit = 1, maxcop = 0.05, permode = 'reset'})\n"
                "def_curr_wdg(1, 0)"), "") << log();
  double sum_b2_mass = 0.0;  // sum of mass (kg) times B^2 (T^2)
  const model::EleTable& et = model::db().ele_table;
  for (int k = 1; k <= et.hwm; ++k) {
    if (!et.in_use(k) || std::fabs(et.reluc_1[static_cast<std::size_t>(k)]) >= 0.85f) continue;
    float bx = 0.0f, by = 0.0f;
    calc::ele_induc(k, bx, by);
    const double mass = model::calc_ele_area(et.type[static_cast<std::size_t>(k)], k) * 0.1 * 7650.0;
    sum_b2_mass += mass * (double(bx) * bx + double(by) * by);
  }
  ASSERT_GT(sum_b2_mass, 0.1);
  double losses[2] = {};
  const double frequencies[2] = {50.0, 100.0};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(frequencies[k]);
    ASSERT_GT(std::stoi(run_in_time(frequencies[k], 1)), 0) << log();
    const double ratio = frequencies[k] / 50.0;
    const double want = (4.0 * ratio + 2.0 * ratio * ratio) * sum_b2_mass / (1.5 * 1.5);
    losses[k] = std::stod(eval("getval('fe_losses_stator') + getval('fe_losses_rotor')"));
    EXPECT_NEAR(losses[k], want, 0.025 * want);
  }
  EXPECT_NEAR(losses[1] / losses[0], (2.0 * 4.0 + 4.0 * 2.0) / (4.0 + 2.0), 1e-3);
}

// Runs in time of two machines: the C-core (a plane model, its coil's current file) and one
// pole pitch of the surface-magnet motor with linear iron (a polar sector of one pole of four,
// the three windings of 10p.poc). Nothing moves; the currents run over one period at the
// frequency of the run.
class RunsInTime : public FastMultiRoads {
 protected:
  struct Machine {
    const char* name;
    bool polar;
    const char* poc;
    const char* poles;  // pole pairs and poles in the model
    int windings;
  };
  void build(const Machine& m) {
    if (m.polar) {
      build_motor(kLinearCurves);
      return;
    }
    ASSERT_EQ(run(std::string("exit_on_error = true\n") + kFeContrLoss + kCCore), "") << log();
    quelm::test::write_file(file("coil.poc"), kCoilPoc);
  }
  // The run in time of `instants` instants over one period at `frequency` (Hz); its passes.
  int run_in_time(const Machine& m, double frequency, int instants) {
    EXPECT_EQ(run(std::string("m.move_action = 2 m.arm_length = 100 ") + m.poles +
                  " m.skew_angle = 0 m.nu_skew_steps = 0 m.fc_radius1 = 0 m.fc_radius2 = 0 "
                  "m.nu_force_pat = 0 m.current = 10 m.angl_i_up = 0 m.num_par_wdgs = 1 "
                  "m.cur_control = 1 m.max_current = 100 m.num_cur_steps = 1 "
                  "m.range_phi = 0 m.phi_start = 0 m.fc_mult_move_type = 0 m.loss_funct = 0 "
                  "m.loss_fact = 1 m.pocfilename = '" + m.poc + "' m.nu_move_steps = " +
                  std::to_string(instants) + " m.frequency = " + std::to_string(frequency) +
                  " passes = run_models('mult_cal_fast')"),
              "");
    return std::stoi(eval("passes"));
  }
  float iron_losses() { return getval("fe_losses_stator") + getval("fe_losses_rotor"); }
  static constexpr Machine kCCoreMachine{"C-core", false, "coil.poc",
                                         "m.num_pol_pair = 1 m.npols_gen = 1", 1};
  static constexpr Machine kMotor{"motor", true, "10p.poc",
                                  "m.num_pol_pair = 2 m.npols_gen = 1", 3};
};

// Both machines run through their instants, in seconds over one period; flux linkages and the
// torque (of the motor's standing rotor) come back to their values at the start after the
// period; the iron loses by the loss formula, whose hysteresis part goes with the frequency and
// whose eddy-current part with its square: the same field at every frequency, p(f) = H f + E f^2.
TEST_F(RunsInTime, BothMachinesRunOverThePeriodAndTheirIronLosesByTheFrequency) {
  constexpr int kInstants = 13;
  for (const Machine& m : {kCCoreMachine, kMotor}) {
    SCOPED_TRACE(m.name);
    // Each machine in a model of its own.
    if (m.polar) {
      ASSERT_EQ(run("save_model('close') new_model_force('time', 'runs in time')"), "");
    }
    build(m);
    std::array<double, 3> losses{};
    const std::array<double, 3> frequencies{25.0, 50.0, 100.0};
    for (std::size_t k = 0; k < frequencies.size(); ++k) {
      SCOPED_TRACE(frequencies[k]);
      ASSERT_GT(run_in_time(m, frequencies[k], kInstants), 0) << log();
      const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
      ASSERT_EQ(mc.num_move_pos, kInstants);
      const calc::PosResultTables& res = state().calc.multi_pos->results;
      EXPECT_NEAR(res.pos_value[kInstants - 1], 1.0 / frequencies[k], 1e-6);
      for (int w = 1; w <= m.windings; ++w) {
        const double peak = peak_of(res.flux_grid, kInstants, w);
        ASSERT_GT(peak, 1e-4) << w;
        EXPECT_NEAR(res.flux_grid.at(kInstants, w, 1, 1), res.flux_grid.at(1, w, 1, 1),
                    1e-3 * peak)
            << w;
      }
      if (m.polar) {
        const double peak = peak_of(res.pos_torque, kInstants, 1);
        ASSERT_GT(peak, 1.0);  // N m: the magnets and the currents of 10 A
        EXPECT_NEAR(res.pos_torque.at(kInstants, 1, 1, 1), res.pos_torque.at(1, 1, 1, 1),
                    1e-3 * peak);
      }
      losses[k] = iron_losses();
    }
    const double eddy = losses[1] - 2.0 * losses[0];  // E f^2 at 50 Hz, halved
    ASSERT_GT(eddy, 0.01 * losses[1]);
    ASSERT_GT(losses[0] - eddy / 2.0, 0.0);  // hysteresis
    EXPECT_NEAR(losses[2] - 2.0 * losses[1], 4.0 * eddy, 1e-3 * losses[2]);
  }
}

// The standing rotor of a run in time carries the torque and the windings the flux linkage of
// the turning machine whose rotor stands where it stands and whose currents are those of the
// instant: at three quarters of the period the cosines of the run are the sines of the turning
// run at its start, and both give the whole machine, its four poles from the one of the model.
TEST_F(RunsInTime, AnInstantOfTheStandingRotorIsThePositionOfTheTurningOne) {
  build(kMotor);
  const RunResult turning = run_models_fast(kMultCalFast);
  ASSERT_EQ(turning.positions, 7);
  ASSERT_GT(run_in_time(kMotor, 50.0, 13), 0) << log();
  const calc::PosResultTables& res = state().calc.multi_pos->results;
  constexpr int kThreeQuarters = 10;  // instant 10 of 13: 0.75 of the period
  EXPECT_NEAR(res.pos_value[kThreeQuarters - 1], 0.75 / 50.0, 1e-7);
  const double torque = turning.res.pos_torque.at(1, 1, 1, 1);
  ASSERT_GT(torque, 1.0);
  EXPECT_NEAR(res.pos_torque.at(kThreeQuarters, 1, 1, 1), torque, 0.005 * torque);
  for (int w = 1; w <= 3; ++w) {
    const double flux = turning.res.flux_grid.at(1, w, 1, 1);
    const double peak = peak_of(turning.res.flux_grid, 7, w);
    ASSERT_GT(peak, 0.01) << w;
    EXPECT_NEAR(res.flux_grid.at(kThreeQuarters, w, 1, 1), flux, 0.005 * peak) << w;
  }
  // The instants of the flux densities the run stored (under its load case 2) are seconds: an
  // element of the stator yoke at the last instant.
  const std::string key = eval("get_elem_key(42.4, 42.4)");
  EXPECT_NEAR(std::stod(eval("({get_elem_data('induc(x)', " + key + ", 13, 2)})[3]")), 0.02,
              1e-6);
}

// A run in time on the polar motor describes the machine in its result file, as the rotation
// does: its two pole pairs, the one pole of its model, the twelve slots and four poles of its
// winding and the circle of the run (the run itself counts one pole pair over two poles for the
// period of its currents, and the file said so). The status line shows the largest coil current
// of the instants, the first one's included (the first phase at its peak there: it showed 0 and
// then the largest of the later ones). The circle m.fc_radius1 is the run's: in the gap it is
// taken, in the rotor or the stator teeth refused as the rotation refuses it.
TEST_F(RunsInTime, ARunInTimeOnAPolarMachineDescribesTheMachine) {
  build(kMotor);
  quelm::test::write_file(file("peak.poc"), "3\n1\n2\n3\n0\n120\n240\n180\nsin  \n0\n0\n");
  // Twelve instants over the period, the last one before its end.
  const auto run_at = [&](double radius) {
    EXPECT_EQ(run("m.move_action = 2 m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1 "
                  "m.skew_angle = 0 m.nu_skew_steps = 0 m.fc_radius2 = 0 m.nu_force_pat = 0 "
                  "m.current = 10 m.angl_i_up = 0 m.num_par_wdgs = 1 m.cur_control = 1 "
                  "m.max_current = 100 m.num_cur_steps = 1 m.range_phi = 0.02 * 11 / 12 "
                  "m.phi_start = 0 m.fc_mult_move_type = 0 m.loss_funct = 0 m.loss_fact = 1 "
                  "m.pocfilename = 'peak.poc' m.nu_move_steps = 12 m.frequency = 50 "
                  "m.fc_radius1 = " + std::to_string(radius) +
                  " passes = run_models('mult_cal_fast')"),
              "");
    return std::stoi(eval("passes"));
  };
  ASSERT_GT(run_at(0.0), 0) << log();
  const double gap = state().base.machine->fc_radius * 1000.0;  // mm, the circle it found
  ASSERT_GT(gap, 20.0);
  const std::string bch = last_result_file();
  const auto value_after = [&](const std::string& label) {
    const std::size_t at = bch.find(label);
    return at == std::string::npos ? std::nan("") : std::strtod(bch.c_str() + at + label.size(), nullptr);
  };
  EXPECT_EQ(value_after("Number of Pole pairs :"), 2) << bch;
  EXPECT_EQ(value_after("Number of Poles simulated :"), 1) << bch;
  EXPECT_EQ(value_after(" Number of Poles  :"), 4) << bch;
  EXPECT_EQ(value_after(" Total Number of Slots  :"), 12) << bch;
  EXPECT_NEAR(value_after("Air-gap center 1:radius/position [mm]"), gap, 1e-3) << bch;
  const calc::CalcResults& shown = *state().calc.results;
  EXPECT_NEAR(*std::max_element(shown.snapshot_current.begin(), shown.snapshot_current.end()),
              kPeak, 1e-3);

  struct Case {
    const char* where;
    double radius;  // mm
    bool taken;
  };
  const Case cases[] = {{"the gap", gap, true}, {"the rotor", gap - 10.0, false},
                        {"the stator teeth", gap + 4.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const int passes = run_at(c.radius);
    if (c.taken) {
      EXPECT_GT(passes, 0) << log();
      EXPECT_NEAR(state().base.machine->fc_radius * 1000.0, c.radius, 1e-3);
    } else {
      EXPECT_LT(passes, 0) << log();
    }
  }
}

// A run in time counts one pole pair over two poles and no skew for the period of its
// currents, for itself only: called as the menus and the field runs of other commands call it
// (no script command around it that puts the machine back), it leaves the motor its two pole
// pairs, the one pole of its model and its skew, and the losses of a region picked afterwards
// without pole counts of its own are those of the whole machine, 2 x 100 mm x 2 / 1 = 400 mm
// of the model's sector, as with the counts given (they read a quarter of it, 100 mm, after
// a run that left its own counts).
TEST_F(RunsInTime, ARunInTimeLeavesTheMachineItsPoleCountsAndSkew) {
  build_motor();
  MachineParam& mp = *state().base.machine;
  ASSERT_EQ(mp.num_pol_pair, 2);
  ASSERT_EQ(mp.npols_gen, 1);
  control().batch_mode = 1;
  calc::FastMultiInput in;
  in.move_action = 2;
  in.arm_length = 100.0f;
  in.pole_pairs = 2.0f;
  in.model_poles = 1.0f;
  in.skew_angle = 5.0f;
  in.skew_steps = 3.0f;
  in.current = kPeak;
  in.max_current = 100.0f;
  in.current_steps = 1.0f;
  in.move_steps = 13;
  in.speed = 50.0f;
  in.poc_file = file("10p.poc");
  in.result_blocks = true;
  int status = -1;
  std::string message;
  fast_multi(in, status, message);
  ASSERT_EQ(status, 0) << message << log();
  ASSERT_EQ(state().calc.multi_ctrl->num_move_pos, 13);
  EXPECT_EQ(mp.num_pol_pair, 2);
  EXPECT_EQ(mp.npols_gen, 1);
  EXPECT_FLOAT_EQ(mp.skew_angle, 5.0f);
  EXPECT_EQ(mp.nskew, 3);
  // The iron of the stator yoke at (42.4, 42.4) mm, from the flux densities the run stored.
  const auto yoke_losses = [&](const char* counts) {
    EXPECT_EQ(run(std::string("m.coord_x = 42.4 m.coord_y = 42.4 m.frequency = 50 "
                              "m.arm_length = 100 m.loss_funct = 0 m.current_step = 1 "
                              "m.beta_step = 1 ") + counts), "");
    return post("calc_losses");
  };
  const std::vector<float> own = yoke_losses("m.num_pol_pair = nil m.npols_gen = nil");
  const std::vector<float> given = yoke_losses("m.num_pol_pair = 2 m.npols_gen = 1");
  ASSERT_EQ(own.size(), 4u);
  ASSERT_EQ(given.size(), 4u);
  ASSERT_GT(given[0], 0.0f);
  EXPECT_FLOAT_EQ(own[0], given[0]);
}


// The losses of a region picked after a run are those of the load case asked for (m.beta_step:
// 0 no load, 1 and 2 the load cases of a run under load), from the flux densities the run stored
// for it: the stator yoke of the turning motor (linear iron, 100 mm, one pole of four) after a
// run under load loses at beta_step 1, after a run at no load at beta_step 0, as much as the
// yoke of the run's result file. Asked for a load case no run stored (the no-load case of the
// first run, under load), the evaluation says it has nothing to evaluate: it read 0 W with
// status 0.
TEST_F(FastMultiRoads, TheLossesAtAPointAreThoseOfTheLoadCaseTheRunStored) {
  build_motor(kLinearCurves);
  // calc_losses at the stator yoke (42.4, 42.4) mm: status, message and the four values.
  struct Losses {
    int status = -1;
    std::string message;
    std::vector<float> values;
  };
  const auto yoke_losses = [&](int beta_step) {
    EXPECT_EQ(run("m.coord_x = 42.4 m.coord_y = 42.4 m.frequency = 33.333 m.loss_funct = 0 "
                  "m.current_step = 1 m.beta_step = " + std::to_string(beta_step)),
              "");
    Losses l;
    EXPECT_EQ(run("b = nil"), "");
    l.status = post_models_direct("calc_losses", "b", l.message);
    int count = 0, st = 0;
    qsl_getfloatarray_soft("b", l.values, count, st);
    l.values.resize(static_cast<std::size_t>(st == 0 ? count : 0));
    return l;
  };
  struct Case {
    const char* name;
    int max_current;  // % of the 10 A
    int beta_step;    // the load case the run stores
    int not_stored;   // a load case it does not store, -1 none
    const char* message;
  };
  // The first run under load: nothing at no load yet.
  const Case cases[] = {
      {"load", 100, 1, 0, "No flux densities stored at beta_step 0 (stored: 1)"},
      {"no load", 0, 0, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r = run_models_fast(std::string(kMultCalFast) +
                                        " m.max_current = " + std::to_string(c.max_current));
    ASSERT_EQ(r.positions, 7);
    const std::vector<double> regions =
        numbers_after(last_result_file(), "Fe-Losses-Stator    Fe-Losses-Stator\n", 2);
    ASSERT_EQ(regions.size(), 2u);  // yoke, teeth
    ASSERT_GT(regions[0], 0.1);
    const Losses stored = yoke_losses(c.beta_step);
    ASSERT_EQ(stored.status, 0) << stored.message;
    ASSERT_EQ(stored.values.size(), 4u);
    EXPECT_NEAR(stored.values[0], regions[0], 2e-3 * regions[0]);
    if (c.not_stored < 0) continue;
    const Losses missing = yoke_losses(c.not_stored);
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(trimmed(missing.message), c.message);
    EXPECT_TRUE(missing.values.empty());
  }
}

// get_elem_data("induc(x)") of the stator yoke element at (42.4, 42.4) mm at a move step and
// load step: the script error ("" when read) and the first component (T, -1 when not read).
struct StoredElementFlux {
  std::string error;
  float b1 = -1.0f;
};

// The stores keep a no-load run's flux densities when a run under load follows, for the losses
// of both together, but only a no-load case stored over the positions of the run under load is
// read with them: after the no-load run of 31 positions of 3 degrees the run of 7 positions of
// 15 degrees under load would read its first 7 positions as the whole pole pitch (status 0).
// The yoke's no-load losses of the run of 7 positions read alone are read after the run under
// load of the same positions; those of the run of 31 positions are refused with both kinds of
// positions named. The element data of the no-load case are read and refused alike.
TEST_F(FastMultiRoads, ANoLoadCaseOfOtherPositionsIsNotReadWithALaterRun) {
  build_motor(kLinearCurves);
  // calc_losses at the stator yoke (42.4, 42.4) mm, no load (beta_step 0): status, message,
  // iron losses.
  struct Losses {
    int status = -1;
    std::string message;
    float iron = -1.0f;
  };
  const auto no_load_losses = [&] {
    EXPECT_EQ(run("m.coord_x = 42.4 m.coord_y = 42.4 m.frequency = 33.333 m.loss_funct = 0 "
                  "m.current_step = 1 m.beta_step = 0 b = nil"),
              "");
    Losses l;
    l.status = post_models_direct("calc_losses", "b", l.message);
    std::vector<float> v;
    int count = 0, st = 0;
    qsl_getfloatarray_soft("b", v, count, st);
    if (st == 0 && count >= 1) l.iron = v[0];
    return l;
  };
  const auto no_load_element_flux = [&] {
    StoredElementFlux f;
    f.error = run("b1, b2, x = get_elem_data('induc(x)', 42.4, 42.4, 2, 1)");
    if (f.error.empty()) f.b1 = std::stof(eval("b1"));
    return f;
  };
  const std::string load = std::string(kMultCalFast) + " m.max_current = 100 m.nu_move_steps = 7";
  struct Case {
    const char* name;
    int no_load_positions;
    const char* refusal;  // empty: the no-load losses read alone
    const char* element_refusal;
  };
  const Case cases[] = {
      {"same positions", 7, "", ""},
      {"other positions", 31, "beta_step 0 of 31 pos. 0..90 deg, run of 7 pos. 0..90 deg",
       "get_elem_data(),\ndata access failed, load step 1 of 31 pos. 0..90 deg, run of 7 pos. "
       "0..90 deg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult alone = run_models_fast(std::string(kMultCalFast) + " m.max_current = 0" +
                                            " m.nu_move_steps = " +
                                            std::to_string(c.no_load_positions));
    ASSERT_EQ(alone.positions, c.no_load_positions);
    const Losses reference = no_load_losses();
    ASSERT_EQ(reference.status, 0) << reference.message;
    ASSERT_GT(reference.iron, 0.1f);
    const StoredElementFlux element_alone = no_load_element_flux();
    ASSERT_EQ(element_alone.error, "");
    ASSERT_GT(std::fabs(element_alone.b1), 0.01f);
    ASSERT_EQ(run_models_fast(load).positions, 7);
    const StoredElementFlux element_after = no_load_element_flux();
    if (*c.element_refusal == '\0') {
      EXPECT_EQ(element_after.error, "");
      EXPECT_EQ(element_after.b1, element_alone.b1);
    } else {
      EXPECT_NE(element_after.error.find(c.element_refusal), std::string::npos)
          << element_after.error << ": " << element_after.b1 << " T read, " << element_alone.b1
          << " T alone";
    }
    const Losses after = no_load_losses();
    if (*c.refusal == '\0') {
      ASSERT_EQ(after.status, 0) << after.message;
      EXPECT_NEAR(after.iron, reference.iron, 1e-4f * reference.iron);
    } else {
      EXPECT_EQ(after.status, 1) << after.iron << " W read, " << reference.iron << " W alone";
      EXPECT_EQ(trimmed(after.message), c.refusal);
      EXPECT_LT(after.iron, 0.0f);  // no values
    }
  }
}

// A first run under load stores its load case, not the no-load case, which the stores hold
// from no run: the element data of the no-load case are refused with the load steps that are
// stored, those of the load case read.
TEST_F(FastMultiRoads, TheElementDataOfALoadStepNeverStoredAreRefused) {
  build_motor(kLinearCurves);
  ASSERT_EQ(run_models_fast(std::string(kMultCalFast) + " m.max_current = 100").positions, 7);
  struct Case {
    int load_step;
    const char* refusal;  // empty: read
  };
  const Case cases[] = {
      {1, "get_elem_data(),\ndata access failed, no flux densities stored at load step 1 "
          "(stored: 2)"},
      {2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.load_step);
    StoredElementFlux f;
    f.error = run("b1, b2, x = get_elem_data('induc(x)', 42.4, 42.4, 2, " +
                  std::to_string(c.load_step) + ")");
    if (f.error.empty()) f.b1 = std::stof(eval("b1"));
    if (*c.refusal == '\0') {
      EXPECT_EQ(f.error, "");
      EXPECT_GT(std::fabs(f.b1), 0.01f);
    } else {
      EXPECT_NE(f.error.find(c.refusal), std::string::npos) << f.error << ": " << f.b1 << " T";
    }
  }
}

}  // namespace fast_multi_roads_test
}  // namespace quelm::qsl::test
