// The fast cogging torque calculation ("cogg_calc") on the surface-magnet motor of the
// templates (STATOR_3, Magnet-Sector, Gen_winding, connect_models) with linear iron: the
// cogging torque repeats with the period of the slots and poles and averages to nothing, the
// torque becomes the model's stored torque curve, a run over a whole period fixes the phase
// angles of the windings and corrects the current-waveform file; the reader's refusals and
// the values the driver writes back. The table of current angles against gfortran.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/force_path_tab.h"
#include "calc/multi/multi_results.h"
#include "calc/multirun/multi_run.h"
#include "io/files/file_units.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/runs/position_eval_tables.h"
#include "model/templates/cad_param_table.h"
#include "model/windings/winding_tables.h"
#include "qsl/backends/fast_run_entries.h"
#include "qsl/macros/sm_motor_fixture.h"
#include "support/result_rows.h"
#include "support/stepping_clock.h"

namespace quelm::qsl::test {
namespace fast_cogging_test {

constexpr int kPolePairs = 2;
constexpr double kPeriodDeg = 180.0;   // one electrical period of the rotor
constexpr double kCoggingDeg = 30.0;   // 360 / lcm(12 slots, 4 poles)

// Phase angles that are not those of the machine: the run corrects them.
constexpr const char* kPoc = "3\n1\n2\n3\n10\n100\n200\n180\nsin\n0\n0\n";

// The angle a - b in (-180, 180].
std::string trimmed_text(std::string t) {
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

double angle_apart(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d <= -180.0) d += 360.0;
  if (d > 180.0) d -= 360.0;
  return d;
}

class FastCogging : public SmMotorFixture {
 protected:
  void build_motor() {
    build_sm_motor({});
    quelm::test::write_file(file("cog.poc"), kPoc);
  }
  // The variables of "cogg_calc" over `range` degrees from 0 in `steps` move steps.
  static std::string variables(int steps, double range, const std::string& extra = "") {
    return "m.move_action = 0 m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1 "
           "m.skew_angle = 0 m.nu_skew_steps = 0 m.eval_force1 = 0 m.nu_force_pat = 0 "
           "m.magn_temp = 20 m.speed = 3000 m.num_par_wdgs = 1 m.nu_move_steps = " +
           std::to_string(steps) + " m.range_phi = " + std::to_string(range) +
           " m.phi_start = 0 m.fc_mult_move_type = 0 m.pocfilename = 'cog.poc' " + extra;
  }
  // run_models("cogg_calc"): its value (the nonlinear passes, the negated status of a failed
  // run) and the warning of a failed run in `message`.
  int cogg_calc(std::string& message) {
    const std::size_t before = log().size();
    EXPECT_EQ(run("st = run_models('cogg_calc')"), "") << log();
    const std::string tail = log().substr(before);
    const std::string mark = "WARNING: run_models(), ";
    const std::size_t at = tail.find(mark);
    message = at == std::string::npos
                  ? ""
                  : tail.substr(at + mark.size(), tail.find('\n', at) - at - mark.size());
    return std::stoi(eval("st"));
  }
  std::vector<float> poc_angles() {
    std::istringstream in(quelm::test::read_file(file("cog.poc")));
    int n = 0;
    in >> n;
    std::vector<float> v(static_cast<std::size_t>(2 * n));
    for (float& x : v) in >> x;
    return std::vector<float>(v.begin() + n, v.end());
  }
  std::string last_result_file() const {
    std::filesystem::path last;
    for (const auto& e : std::filesystem::directory_iterator(path()))
      if (e.path().extension() == ".BCH" && (last.empty() || e.path() > last)) last = e.path();
    return last.empty() ? "" : quelm::test::read_file(last.string());
  }
};

// No load over the electrical period in 24 steps of 7.5 degrees, the steps given negative as
// the run takes them: the torque repeats after 30 degrees (360 / lcm(Q, 2p)), its mean is below
// 2 % of its peak, it is the stored torque curve (24 + 1 values, the count in both words);
// the no-load flux gives the three windings angles 120 degrees apart, written into the
// current-waveform file and the result file's table of current angles.
TEST_F(FastCogging, NoLoadRunGivesTheCoggingPeriodTheTorqueCurveAndThePhaseAngles) {
  build_motor();
  constexpr int kSteps = 25;
  ASSERT_EQ(run(variables(-kSteps, kPeriodDeg)), "");
  // A clock that moves on at every reading: the run takes seconds, and its time block is
  // written.
  state().calc.clock = std::make_unique<quelm::test::SteppingClock>();
  std::string message;
  ASSERT_GE(cogg_calc(message), 1) << message << log();
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  const calc::MultiPosTab& pos = *state().calc.multi_pos;
  const int n = mc.num_move_pos;
  ASSERT_EQ(n, kSteps);
  const calc::StoredTorqueCurve& curve = pos.stored_torque;
  EXPECT_EQ(curve.counts[0], n);
  EXPECT_EQ(curve.counts[1], n);
  for (int p = 1; p <= n; ++p)
    EXPECT_EQ(curve.values[static_cast<std::size_t>(p - 1)], pos.results.pos_torque.at(p, 1, 1, 1));
  EXPECT_EQ(curve.values[static_cast<std::size_t>(n)], 0.0f);

  // The torque before the run took its mean out, over the distinct positions of the period.
  const std::vector<float>& main = pos.results.eval.main_value;
  ASSERT_GE(main.size(), static_cast<std::size_t>(n));
  const std::size_t m = static_cast<std::size_t>(n - 1);
  std::vector<double> raw(main.begin(), main.begin() + static_cast<long>(m));
  const double mean = std::accumulate(raw.begin(), raw.end(), 0.0) / static_cast<double>(m);
  double peak = 0.0;
  for (double t : raw) peak = std::max(peak, std::fabs(t - mean));
  ASSERT_GT(peak, 0.05);  // N m
  EXPECT_LT(std::fabs(mean), 0.02 * peak);
  const auto pitch = static_cast<std::size_t>(std::lround(kCoggingDeg / (kPeriodDeg / (n - 1))));
  for (std::size_t k = 0; k < m; ++k) EXPECT_NEAR(raw[(k + pitch) % m], raw[k], 0.01 * peak) << k;

  // The phase angles of the no-load test.
  const calc::MultiWdgTab& w = *state().calc.multi_wdg;
  ASSERT_EQ(w.key_count, 3);
  for (int i = 1; i < 3; ++i) {
    const double d = angle_apart(w.phases[static_cast<std::size_t>(i)],
                                 w.phases[static_cast<std::size_t>(i - 1)]);
    EXPECT_NEAR(std::fabs(d), 120.0, 0.5) << i;
  }
  const std::vector<float> file_angles = poc_angles();
  ASSERT_EQ(file_angles.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(file_angles[i], w.phases[i], 1e-3) << i;
  const std::string result = last_result_file();
  EXPECT_NE(result.find("Current Angles defined from no-load test :"), std::string::npos);
  EXPECT_NE(result.find("Machine excitation:"), std::string::npos);
  // The air-gap induction of the last position in harmonics: the magnets' fundamental.
  const auto four = quelm::test::section_rows(result, "Fourier Analysis: Airgap Induction Br [T]", 10);
  ASSERT_EQ(four.size(), 1u) << result;
  EXPECT_GT(std::hypot(four[0][2], four[0][3]), 0.3) << result;
  EXPECT_EQ(state().calc.multi_ctrl->eval.airgap_analysis, 1);  // on for the runs after it
  // The machine data and loading section closes the result, before the calculation time,
  // which stands once, as the last block (the timer started at the current-waveform file
  // holds no elapsed time yet and writes none after the header).
  const std::size_t loading = result.find("Machine Data: ");
  ASSERT_NE(loading, std::string::npos);
  EXPECT_GT(loading, result.find("Current Angles defined from no-load test :"));
  const std::size_t time = result.find(" Calculation time [sec]:");
  ASSERT_NE(time, std::string::npos) << result;
  EXPECT_GT(time, loading);
  EXPECT_EQ(result.find(" Calculation time [sec]:", time + 1), std::string::npos) << result;

  // What the run leaves: the history slot, the positions, the cogging value.
  const model::CadParamHistory::Slot& h = state().model.cad_history->slot(9);
  EXPECT_TRUE(h.name == "cogg_calc") << h.name.view();
  EXPECT_EQ(h.group, 11);
  EXPECT_EQ(h.entry, 4);
  EXPECT_EQ(control().model_part_idx, 9);
  EXPECT_EQ(control().batch_mode, 0);
  EXPECT_GT(std::stod(eval("getval('cogg_torque')")), 0.0);
}

// The move range against the period: from 0.98 of it the phase angles are derived and the
// file corrected, at 0.97 the file stays as it was; runs of at most 6 positions rebuild the
// windings per phase, runs of 7 do not.
TEST_F(FastCogging, ThePhaseAnglesNeedAWholePeriodAndFewPositionsRebuildThePhases) {
  build_motor();
  struct Case {
    double fraction;
    int steps;
    bool corrected;
    bool rebuilt;
  };
  for (const Case& k : {Case{0.97, 7, false, false}, Case{0.98, 6, true, true}}) {
    SCOPED_TRACE(k.fraction);
    quelm::test::write_file(file("cog.poc"), kPoc);
    state().calc.multi_wdg->colour.fill(0);
    ASSERT_EQ(run(variables(k.steps, k.fraction * kPeriodDeg)), "");
    std::string message;
    ASSERT_GE(cogg_calc(message), 1) << message << log();
    EXPECT_EQ(state().calc.multi_ctrl->num_move_pos, k.steps);
    const std::vector<float> angles = poc_angles();
    ASSERT_EQ(angles.size(), 3u);
    const bool kept = angles[0] == 10.0f && angles[1] == 100.0f && angles[2] == 200.0f;
    EXPECT_EQ(!kept, k.corrected);
    // The windings re-created per phase, in the colours 2, 3, 5 of the rebuild, are the
    // windings of the run's table (the model put back keeps its own).
    const calc::MultiWdgTab& w = *state().calc.multi_wdg;
    const bool phase_colours = w.colour[0] == 2 && w.colour[1] == 3 && w.colour[2] == 5;
    EXPECT_EQ(phase_colours, k.rebuilt);
  }
}

// A short run re-creates the windings per phase at the lowest free keys and puts the model back
// as the call found it: after it the run's list names the windings of the model put back, each
// phase under its own key, so that a later run on the list as it stands computes. Winding 1 of
// the motor moved to key 4 first leaves key 1 free: the rebuild gives the phases 1, 2, 3, the
// model put back has 4, 2, 3. The list used to keep the rebuild's keys, and the turning run on
// it was refused with "No elements found, deleted by mesh generation, force path wrong".
TEST_F(FastCogging, AfterAShortRunTheListNamesThePhaseWindingsOfTheModel) {
  build_motor();
  model::test::move_winding(1, 4);
  quelm::test::write_file(file("cog.poc"), "3\n4\n2\n3\n10\n100\n200\n180\nsin\n0\n0\n");
  ASSERT_EQ(run(variables(6, 0.5 * kPeriodDeg)), "");
  std::string message;
  ASSERT_GE(cogg_calc(message), 1) << message << log();
  const calc::MultiWdgTab& w = *state().calc.multi_wdg;
  ASSERT_EQ(w.key_count, 3);
  std::vector<int> keys;
  for (std::size_t i = 0; i < 3; ++i) {
    keys.push_back(w.keys[i]);
    EXPECT_EQ(w.flux_key[i], w.keys[i]);
  }
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<int>{2, 3, 4}));
  // The model put back has its winding 4 again, and the phase tables keep none of the windings
  // the run built.
  EXPECT_TRUE(model::db().wb_table.in_use(4));
  EXPECT_FALSE(model::db().wb_table.in_use(1));
  EXPECT_TRUE(state().model.windings->phase_tabs.built.empty());

  // The linkages of the short run at its first position, the model as it stands.
  const calc::PosResultTables& res = state().calc.multi_pos->results;
  std::vector<double> first;
  for (int e = 1; e <= 3; ++e) first.push_back(res.flux_grid.at(1, e, 1, 1));
  // The rotor turned on the list as it stands, in more positions than a short run has, on the
  // iron length of the short run.
  state().base.machine->arm_length = 100.0f;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.nmove = mc.num_move_pos = 7;
  mc.phi_start = 0.0f;
  mc.range_phi = 0.5f * static_cast<float>(kPeriodDeg);
  calc::MultiRunArgs args;
  calc::calc_field_multi(args);
  ASSERT_EQ(args.status, 0) << args.message;
  ASSERT_EQ(mc.phase_wdg_mode, 0);
  double peak = 0.0;
  for (double v : first) peak = std::max(peak, std::fabs(v));
  ASSERT_GT(peak, 0.0);
  for (int e = 1; e <= 3; ++e)
    EXPECT_NEAR(res.flux_grid.at(1, e, 1, 1), first[static_cast<std::size_t>(e - 1)], 1e-4 * peak)
        << "entry " << e;
}

// The result pages draw the run that made the tables: after a PM motor simulation with its
// no-load tables and magnet flux (or a reluctance machine's winding current, a commutator
// run's marks), a cogging run leaves pages of its own, with no no-load tables of the run
// before, none of its values and the current shape of its own windings.
TEST_F(FastCogging, TheResultPagesAreThoseOfTheRun) {
  build_motor();
  calc::PmPageWords& pm = state().calc.results->pm;
  pm.comm_run = pm.comm_machine = 1;
  pm.cur_control = 20;
  pm.wdg_current = 3.0f;
  pm.magnet_flux = 0.5f;
  state().calc.multi_pos->noload_pos_count = 12;
  ASSERT_EQ(run(variables(7, 0.5 * kPeriodDeg)), "");
  std::string message;
  ASSERT_GE(cogg_calc(message), 1) << message << log();
  EXPECT_EQ(pm.comm_run, 0);
  EXPECT_EQ(pm.comm_machine, 0);
  EXPECT_EQ(pm.cur_control, state().calc.multi_wdg->shape.code);
  EXPECT_NE(pm.cur_control, 20);
  EXPECT_EQ(pm.wdg_current, 0.0f);
  EXPECT_EQ(pm.magnet_flux, 0.0f);
  EXPECT_EQ(state().calc.multi_pos->noload_pos_count, 0);
}

// The windings keep the phase angles that the current-waveform file gives them, whatever the
// order of its rows: a run short of a whole period derives none, and the table of current
// angles prints each winding's key beside its own angle from the file, which stays as it was;
// the run's excitation list names every winding once.
TEST_F(FastCogging, EachWindingKeepsTheAngleItsFileRowGivesIt) {
  build_motor();
  struct Case {
    const char* poc;
    std::vector<double> angle;  // of windings 1, 2, 3
  };
  const Case cases[] = {
      {"3\n1\n2\n3\n10\n100\n200\n180\nsin\n0\n0\n", {10.0, 100.0, 200.0}},
      {"3\n3\n1\n2\n200\n10\n100\n180\nsin\n0\n0\n", {10.0, 100.0, 200.0}},
      {"3\n2\n3\n1\n40\n250\n130\n180\nsin\n0\n0\n", {130.0, 40.0, 250.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.poc);
    quelm::test::write_file(file("cog.poc"), c.poc);
    ASSERT_EQ(run(variables(7, 0.5 * kPeriodDeg)), "");
    std::string message;
    ASSERT_GE(cogg_calc(message), 1) << message << log();
    EXPECT_EQ(quelm::test::read_file(file("cog.poc")), c.poc);
    const calc::MultiWdgTab& w = *state().calc.multi_wdg;
    ASSERT_EQ(w.key_count, 3);
    std::vector<int> keys;
    for (std::size_t i = 0; i < 3; ++i) {
      const int key = w.keys[i];
      keys.push_back(key);
      ASSERT_GE(key, 1);
      ASSERT_LE(key, 3);
      EXPECT_NEAR(w.phases[i], c.angle[static_cast<std::size_t>(key - 1)], 1e-4) << key;
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<int>{1, 2, 3}));
    // The table of the result file: key and angle on each winding's line.
    const std::string result = last_result_file();
    const std::size_t at = result.find("Current Angles defined from no-load test :");
    ASSERT_NE(at, std::string::npos);
    std::istringstream lines(result.substr(at));
    std::string line;
    std::getline(lines, line);
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(std::getline(lines, line));
      std::vector<std::string> items;
      std::istringstream fields(line);
      for (std::string item; std::getline(fields, item, '\t');) items.push_back(item);
      ASSERT_EQ(items.size(), 6u) << line;
      const int key = std::stoi(items[1]);
      ASSERT_GE(key, 1);
      ASSERT_LE(key, 3);
      EXPECT_NEAR(std::stod(items[4]), c.angle[static_cast<std::size_t>(key - 1)], 0.01) << line;
    }
  }
}

// The values the driver puts in place of the ones it cannot use: pole pairs 0 become 1 (the
// period 360 degrees), speed 0 becomes 3000 1/min, parallel windings below 1 one, five extra
// force paths three (each with its force-density file beside those of the air gap and the
// field strength).
TEST_F(FastCogging, TheDriverReplacesUnusableValues) {
  build_motor();
  const float r = state().base.machine->fc_radius;
  for (std::size_t i = 0; i < 3; ++i) {
    // Circles in the air gap through a point at 10, 20 and 30 degrees.
    calc::ForcePath& a = state().calc.force_paths->paths[i];
    a.type = 1;
    a.open_flag = 0;
    a.def_count = a.defined = 1;
    const float t = static_cast<float>(10 * (i + 1)) * 3.14159265f / 180.0f;
    a.def_x[0] = r * std::cos(t);
    a.def_y[0] = r * std::sin(t);
  }
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  par[1] = 100.0f;  // iron length, mm
  par[2] = 0.0f;    // pole pairs
  par[3] = 1.0f;    // poles in the model
  par[7] = state().base.machine->fc_radius * 1000.0f;  // the air-gap radius of the template
  par[10] = 20.0f;
  par[11] = 0.0f;   // speed
  par[12] = 0.5f;   // parallel windings
  par[9] = 5.0f;    // extra force paths
  ipar[0] = 3;
  gpar[0] = 10.0f;
  int group = 11, entry = 4, ierr = -1;
  std::string message(60, ' ');
  state().calc.multi_ctrl->range_phi = 10.0f;
  state().calc.multi_ctrl->phi_start = 0.0f;
  control().batch_mode = 1;
  fast_cogging(par, gpar, ipar, group, entry, ierr, file("cog.poc"), message, 60);
  ASSERT_EQ(ierr, 0) << message;
  EXPECT_EQ(par[2], 1.0f);
  EXPECT_EQ(state().base.machine->move_period, 360.0f);
  EXPECT_EQ(par[11], 3000.0f);
  EXPECT_EQ(state().base.machine->num_par_wdgs, 1.0f);
  // One pole pair on 12 slots is two slots a pole and phase: the three positions asked for
  // rebuild the windings per phase, which move by whole slots of 30 degrees, and the 10
  // degrees of the range hold one of them.
  EXPECT_EQ(ipar[0], 1);
  EXPECT_EQ(group, 11);
  EXPECT_EQ(entry, 4);
  EXPECT_EQ(message.size(), 60u);
  EXPECT_EQ(state().calc.move_paths->count, 3);
  int density_files = 0, field_files = 0;
  for (const auto& e : std::filesystem::directory_iterator(path())) {
    const std::string ext = e.path().extension().string();
    if (ext == ".PLT0" || ext == ".PLT301" || ext == ".PLT302" || ext == ".PLT303") ++density_files;
    if (ext == ".hxy") ++field_files;
  }
  EXPECT_EQ(density_files, 4);
  EXPECT_EQ(field_files, 1);
}

// A path through the slots (45 mm, copper and air between the teeth) is no path the run can
// move the rotor along: the run refuses it with status 11, and the driver reports the run's
// reason ("elements along force/move path not in air") in the caller's 20 characters, clears
// the radii and the radius and force request of the record, and ends with its files closed.
TEST_F(FastCogging, ARefusedRunEndsWithItsStatusAndClearsThePaths) {
  build_motor();
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  par[1] = 100.0f;
  par[2] = 2.0f;
  par[3] = 1.0f;
  par[6] = 1.0f;   // force request
  par[7] = 45.0f;  // path radius, mm
  par[10] = 20.0f;
  par[11] = 3000.0f;
  ipar[0] = 3;
  int group = 11, entry = 4, ierr = -1;
  std::string message;
  state().calc.multi_ctrl->range_phi = 10.0f;
  control().batch_mode = 1;
  fast_cogging(par, gpar, ipar, group, entry, ierr, file("cog.poc"), message, 20);
  EXPECT_EQ(ierr, 11);
  EXPECT_EQ(message, "elements along force");
  EXPECT_EQ(par[6], 0.0f);
  EXPECT_EQ(par[7], 0.0f);
  EXPECT_EQ(state().base.machine->fc_radius, 0.0f);
  EXPECT_EQ(state().base.machine->fc_radius2, 0.0f);
  EXPECT_EQ(state().calc.fc_path->count, 0);
  EXPECT_EQ(state().io.file_units->result_unit, 0);
  EXPECT_EQ(control().batch_mode, 0);
  // No current angles for a run that failed.
  EXPECT_EQ(last_result_file().find("Current Angles"), std::string::npos);
}

// The reader's refusals, in their order, before any file is touched.
TEST_F(FastCogging, TheReaderRefusesWhatTheRunCannotTake) {
  build_motor();
  struct Case {
    const char* extra;
    const char* message;
  };
  for (const Case& k : {Case{"m.num_pol_pair = 0", " Number of poles = 0 "},
                        Case{"m.nu_move_steps = 801", " Number of move steps exceeds limits "},
                        Case{"m.nu_move_steps = -801", " Number of move steps exceeds limits "}}) {
    SCOPED_TRACE(k.extra);
    ASSERT_EQ(run(variables(6, 30.0, k.extra)), "");
    std::string message;
    EXPECT_EQ(cogg_calc(message), -1);
    EXPECT_EQ(message, trimmed_text(k.message));
  }
}

// A force-path radius of 0 keeps the model's radius for the run, as leaving it out does: the
// cogging torque is that of the air-gap circle, whichever way the script says it.
TEST_F(FastCogging, AZeroRadiusRunsOnTheModelsRadius) {
  build_motor();
  struct Case {
    const char* extra;
  };
  std::vector<double> torque;
  for (const Case& k : {Case{""}, Case{"m.fc_radius1 = 0"}}) {
    SCOPED_TRACE(k.extra);
    ASSERT_EQ(run(variables(7, kCoggingDeg, k.extra)), "");
    std::string message;
    ASSERT_GE(cogg_calc(message), 1) << message;
    torque.push_back(std::stod(eval("getval('cogg_torque')")));
  }
  ASSERT_GT(torque[0], 0.0);
  EXPECT_NEAR(torque[1], torque[0], 1e-6 * torque[0]);
}

// The table of current angles, byte for byte as gfortran writes it
// (tests/fixtures/cogging/current_angles.f90).
TEST(FastCoggingTable, TheCurrentAnglesMatchGfortran) {
  quelm::test::ScratchDir dir;
  calc::MultiWdgTab& w = *state().calc.multi_wdg;
  const int keys[] = {1, 2, 3, 123456};
  const float angles[] = {30.0f, 150.0f, 270.0f, 359.996f};
  w.key_count = 4;
  for (std::size_t i = 0; i < 4; ++i) {
    w.keys[i] = keys[i];
    w.phases[i] = angles[i];
    w.amplitude[i] = 5.0f;  // the table shows the no-load current
  }
  int unit = -1;
  io::file_open(dir.file("angles.txt"), io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  write_current_angles(unit);
  io::file_close_keep(unit);
  EXPECT_EQ(quelm::test::read_file(dir.file("angles.txt")),
            quelm::test::read_file(quelm::test::fixture("cogging/current_angles.txt")));
  EXPECT_EQ(w.amplitude[0], 0.0f);
}

}  // namespace fast_cogging_test
}  // namespace quelm::qsl::test
