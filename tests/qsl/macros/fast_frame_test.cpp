// The frame of the fast calculations on the surface-magnet motor of the templates (STATOR_3,
// Magnet-Sector, Gen_winding, connect_models): the move and force paths of `input_fast_path`,
// the boundary-condition test, the winding-current block of the result file, and the way the
// macro driver of "mult_cal_fast" reads its parameter list (checked without a field run where
// the problem type allows it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/eval/eval_state.h"
#include "calc/fastrun/fast_multi.h"
#include "calc/fastrun/fast_run_frame.h"
#include "calc/multi/force_path_tab.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multi/multi_results.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/multirun/multi_run.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/units/lun_pool.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/materials/loss_data.h"
#include "model/materials/mc_key_curves.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_state.h"
#include "calc/fastrun/fast_frame_services.h"
#include "qsl/backends/fast_script_services.h"
#include "qsl/backends/fast_run_entries.h"
#include "qsl/macros/pre_models_fixture.h"

namespace quelm::qsl::test {
namespace fast_frame_test {

constexpr const char* kFeContr =
    "m.hc_min = 0 m.con_hdcopy = 0 m.b_max = 2.2 m.b_min = 0 m.calc_fe_loss = 0 "
    "m.eval_force = 0 m.allow_draw = 0 m.fline_dens = 2 m.num_flines = 20 m.name_bch_log = 0 "
    "m.st_size_move = 1 m.num_nonl_it = 30 m.perm_mode = 0 m.error_perm = 0.2 "
    "m.allow_demagn = 0 m.maenergy = 0 m.el_order_ag = 1 m.export_scrpt = 0 m.intern_bndc = 0";
constexpr const char* kCurves =
    " m.mcvkey_yoke = 'dummy' m.mcvkey_mshaft = 'dummy' m.cond_shaft = 0";
constexpr const char* kWinding =
    "m.tot_num_slot = 12 m.num_poles = 4 m.num_phases = 3 m.num_layers = 1 m.num_wires = 10 "
    "m.current = 0 m.coil_span = 3 m.num_slots = 3 m.mat_type = 1 m.wind_type = 1 "
    "m.win_asym = 1 m.wdg_location = 1 m.curr_inp = 0 m.dq_offset = 0";
constexpr const char* kPoc = "3\n1\n2\n3\n30\n150\n270\n180\nsin  \n0\n0\n";

std::string block_of(float a, float b, float c, const char* title) {
  quelm::test::ScratchDir dir;
  const std::string path = dir.file("block.txt");
  int unit = 0;
  io::file_open(path, io::kFormText, io::kModeNew, unit);
  calc::write_winding_currents(unit, title, a, b, c);
  std::string name;
  io::file_close(unit, name, 1, io::kModeNew);
  return quelm::test::read_file(path);
}

TEST(FastFrameBlocks, TheWindingCurrentBlockMatchesTheReference) {
  const std::string both = block_of(10.0f, -5.0f, 0.0f, " winding currents ") +
                           block_of(1234.5678f, -0.001f, 1.0e-6f, "Fixed winding currents ");
  EXPECT_EQ(both, quelm::test::read_file(quelm::test::fixture("templates/winding_currents_block.txt")));
}

class FastFrame : public PreModelsFixture {
 protected:
  void build_motor() {
    ASSERT_EQ(run(kFeContr), "");
    ASSERT_EQ(pre_models("FE-contr-data"), "");
    ASSERT_EQ(run(default_set("STATOR_3") + kCurves), "");
    ASSERT_EQ(pre_models("STATOR_3"), "");
    ASSERT_EQ(run(default_set("Magnet-Sector") + kCurves), "");
    ASSERT_EQ(pre_models("Magnet-Sector"), "");
    ASSERT_EQ(run(kWinding), "");
    ASSERT_EQ(pre_models("Gen_winding"), "");
    ASSERT_EQ(pre_models("connect_models"), "");
    quelm::test::write_file(file("10p.poc"), kPoc);
    control().batch_mode = 1;
  }
  // The air gap of the motor: between the magnets and the stator bore.
  float gap_radius() const {
    const float r = state().base.machine->fc_radius;
    EXPECT_GT(r, 0.0f);
    return r;
  }
  struct PathResult {
    int ierr = -1;
    std::string message;
    int path1 = 0, path2 = 0;
    float r1 = 0.0f, r2 = 0.0f;
  };
  PathResult paths(int npaths, float r1, float r2) {
    MachineParam& mp = *state().base.machine;
    mp.fc_radius = r1;
    mp.fc_radius2 = r2;
    state().calc.multi_ctrl->move_action = 0;
    PathResult p;
    p.message = std::string(40, ' ');
    input_fast_path(npaths, p.ierr, p.message);
    p.path1 = calc::path_slot(calc::kSlotForcePath1).count;
    p.path2 = calc::path_slot(calc::kSlotForcePath2).count;
    p.r1 = mp.fc_radius;
    p.r2 = mp.fc_radius2;
    return p;
  }
  // The macro's parameter list of a run over one electrical period.
  struct Call {
    model::TplPar par{};
    model::TplGpar gpar{};
    model::TplIpar ipar{};
    int group = 0, entry = 0, status = -1;
    std::string message = std::string(80, ' ');
  };
  static Call period_call() {
    Call c;
    c.par[0] = 0;       // rotate
    c.par[1] = 100;     // mm
    c.par[2] = 2;       // pole pairs
    c.par[3] = 1;
    c.par[9] = 10;      // A
    c.par[11] = 1;
    c.par[12] = 1;      // current waveform file
    c.par[13] = 100;
    c.par[14] = 1;
    c.gpar = {180.0f, 0.0f, 3000.0f};
    c.ipar[0] = 13;
    return c;
  }
  void drive(Call& c, bool with_excitation = false) {
    c.par[6] = gap_radius() * 1000.0f;
    fast_multi(c.par, c.gpar, c.ipar, c.group, c.entry, c.status, "10p.poc", c.message, 80,
               with_excitation);
  }
  std::vector<std::string> files_with(const std::string& extension) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path()))
      if (e.path().extension() == extension) names.push_back(e.path().filename().string());
    return names;
  }
};

TEST_F(FastFrame, ThePathsOfARotatingModel) {
  build_motor();
  const float gap = gap_radius();
  // Equal radii make one path; a second radius without a first is dropped.
  PathResult p = paths(2, gap, gap);
  EXPECT_EQ(p.ierr, 0);
  EXPECT_GT(p.path1, 40);
  EXPECT_EQ(p.path2, 0);
  EXPECT_EQ(p.r2, 0.0f);
  EXPECT_NEAR(p.r1, gap, 1e-6f);
  p = paths(2, 0.0f, gap);
  EXPECT_EQ(p.ierr, 1);
  EXPECT_EQ(p.r2, 0.0f);
  // No radius in a batch run: nothing waits for the pointer.
  EXPECT_EQ(std::string(trimmed(p.message)), calc::kFastPathInputError);
  EXPECT_EQ(p.message.size(), 40u);
  // A radius in the magnets, or beyond the model: not in air.
  p = paths(1, 0.0325f, 0.0f);
  EXPECT_EQ(p.ierr, 1);
  EXPECT_EQ(p.r1, 0.0f);
  EXPECT_EQ(p.path1, 0);
  EXPECT_EQ(std::string(trimmed(p.message)), calc::kFastPathNotInAir);
  // A second path outside every element is left empty; the first stands.
  p = paths(2, gap, 1.0f);
  EXPECT_EQ(p.ierr, 0);
  EXPECT_GT(p.path1, 40);
  EXPECT_EQ(p.path2, 0);
  EXPECT_EQ(p.r2, 0.0f);
  // A negative count only clears the paths.
  p = paths(-1, gap, 0.0f);
  EXPECT_EQ(p.ierr, 0);
  EXPECT_EQ(p.path1, 0);
}

// The path set-up keeps the radius it replaces.
TEST_F(FastFrame, ThePathSetUpKeepsTheRadiusItReplaces) {
  build_motor();
  const float gap = gap_radius();
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.fc_radius_old = -1.0f;
  MachineParam& mp = *state().base.machine;
  PathResult p = paths(2, gap, 0.98f * gap);
  ASSERT_EQ(p.ierr, 0);
  ASSERT_GT(p.path2, 40);
  // Path 2 leaves the radius of path 1, which path 1 had set from the one given.
  EXPECT_NEAR(mc.fc_radius_old, gap, 1e-6f);
  // A failed set-up replaces no radius.
  mp.fc_radius = 0.0f;
  mc.fc_radius_old = -1.0f;
  p = paths(1, 0.0f, 0.0f);
  EXPECT_EQ(p.ierr, 1);
  EXPECT_EQ(mc.fc_radius_old, -1.0f);
}

TEST_F(FastFrame, ThePolylineOfAModelThatDoesNotRotate) {
  build_motor();
  calc::FcPathPoints& stored = *state().calc.fc_path;
  struct Case {
    int control, count, ierr, points;
  };
  for (const Case& k : {Case{1, 1, 1, 0}, Case{1, 0, 1, 0}, Case{1, 4, 0, 4}, Case{2, 4, 1, 0}}) {
    SCOPED_TRACE(k.control * 10 + k.count);
    stored.control = k.control;
    stored.count = k.count;
    for (int i = 0; i < 4; ++i) {
      stored.x[static_cast<std::size_t>(i)] = 0.01f * static_cast<float>(i);
      stored.y[static_cast<std::size_t>(i)] = 0.02f;
    }
    MachineParam& mp = *state().base.machine;
    mp.fc_radius = 0.03f;
    state().calc.multi_ctrl->move_action = 1;
    int ierr = -1;
    std::string message;
    input_fast_path(1, ierr, message);
    EXPECT_EQ(ierr, k.ierr);
    EXPECT_EQ(calc::path_slot(calc::kSlotForcePath1).count, k.points);
    if (k.ierr != 0) {
      EXPECT_EQ(message, calc::kFastPathInputError);
    }
  }
}

TEST_F(FastFrame, TheBoundaryTestTellsAScriptRunAndLetsItGoOn) {
  build_motor();
  int status = -1;
  std::string t1, t2;
  check_bcond_fast(status, t1, t2);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(t2, std::string(60, ' '));
  // Without conditions: a warning in a script run, status 3 interactively.
  for (int k = 1; k <= model::db().nod_table.hwm; ++k)
    if (model::db().nod_table.in_use(k)) model::db().nod_table.bc[static_cast<std::size_t>(k)] = 0;
  const std::size_t before = log().size();
  check_bcond_fast(status, t1, t2);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::string(trimmed(t2)), " Boundary conditions not defined !!");
  EXPECT_EQ(t2.size(), 60u);
  EXPECT_NE(log().find("Boundary conditions not defined", before), std::string::npos) << log();
  control().batch_mode = 0;
  check_bcond_fast(status, t1, t2);
  control().batch_mode = 1;
  EXPECT_EQ(status, 3);
}

// The parameter list, read without a field run (the problem type is not magnetostatic, which
// the driver accepts as success without a run).
TEST_F(FastFrame, TheDriverSettlesItsParameters) {
  build_motor();
  control().problem_type = kProblemMagnetodynamic;
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  const MachineParam& mp = *state().base.machine;
  {
    // No pole pairs are one; the motor's quarter holds half a pole pitch of two poles, and the
    // run is refused, its values settled all the same.
    Call c = period_call();
    c.par[1] = 0.0f;   // length
    c.par[2] = 0.0f;   // pole pairs
    drive(c);
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(std::string(trimmed(c.message)),
              "m.npols_gen 1 (m.num_pol_pair 1): 90 deg hold 0.5 of 2 poles");
    EXPECT_EQ(c.par[1], 1.0f);
    EXPECT_EQ(c.par[2], 1.0f);
    EXPECT_EQ(mp.num_pol_pair, 1);
  }
  {
    Call c = period_call();
    c.par[1] = 0.0f;   // length
    c.par[14] = 20.0f; // current steps
    c.gpar[0] = 400.0f;
    drive(c);
    EXPECT_EQ(c.status, 0) << c.message;
    EXPECT_EQ(c.par[1], 1.0f);
    EXPECT_EQ(c.par[2], 2.0f);
    EXPECT_EQ(mp.num_pol_pair, 2);
    EXPECT_EQ(mc.nsteps, 16);
    EXPECT_FLOAT_EQ(mc.currents[15], 1.0f);
    EXPECT_FLOAT_EQ(mc.currents[1], 1.0f / 15.0f);
    // The waveform run is cut to one period (180 degrees for two pole pairs).
    EXPECT_EQ(mc.range_phi, 180.0f);
    EXPECT_EQ(c.group, 11);
    EXPECT_EQ(c.entry, 1);
    EXPECT_NEAR(c.par[6], gap_radius() * 1000.0f, 1e-3f);
    EXPECT_EQ(c.par[9], 10.0f);
  }
  {
    Call c = period_call();
    c.par[12] = 2.0f;  // a current list, but no list file named: refused
    state().model.templates->txt_file_name.clear();
    drive(c);
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(std::string(trimmed(c.message)), " file not found");
  }
}

// The macro run is recorded: its texts and values in the macro tables and in history slot 14
// under "mult_cal_fast"; the count label of the move steps comes first, and after the run the
// macro's count lines are those of its move steps, start angle and range. A run that stops
// before it is set up records nothing but the label.
TEST_F(FastFrame, TheMacroRunIsRecordedInItsHistorySlot) {
  build_motor();
  control().problem_type = kProblemMagnetodynamic;
  const model::CadParamHistory::Slot& h = state().model.cad_history->slot(14);
  const model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(11, 1);
  auto count_line = [&](std::size_t k) { return std::string(t.further_lines[k][cell].view()); };
  {
    Call c = period_call();
    c.group = 11;
    c.entry = 1;
    c.par[12] = 2.0f;  // refused before the run is set up
    drive(c);
    ASSERT_EQ(c.status, 1);
    EXPECT_EQ(count_line(0), blank_pad("Number of move steps      m.nu_move_step", 53));
    EXPECT_TRUE(h.name.is_blank() || h.name == "--");
  }
  Call c = period_call();
  c.group = 11;
  c.entry = 1;
  drive(c);
  ASSERT_EQ(c.status, 0) << c.message;
  EXPECT_EQ(h.name, "mult_cal_fast");
  EXPECT_EQ(h.group, 11);
  EXPECT_EQ(h.entry, 1);
  EXPECT_EQ(std::string(trimmed(h.text_1.view())), "  Multiple-Calculation I/x");
  struct Value {
    std::size_t slot;
    float value;
    const char* label;
  };
  for (const Value& v : {Value{1, 100.0f, "Effect. armature length          [mm]"},
                         Value{2, 2.0f, "Number of Pole pairs (> = 1)"},
                         Value{9, 10.0f, "Nom. stator coil current(Peak) [A]"},
                         Value{12, 1.0f, "C-control: xx.poc=1;const current:= 6"}}) {
    SCOPED_TRACE(v.label);
    EXPECT_EQ(h.values[v.slot], v.value);
    EXPECT_EQ(t.value[v.slot][cell], v.value);
    // The label field of the line (38 characters) and the head of its variable.
    EXPECT_EQ(std::string(trimmed(h.labels[v.slot].view().substr(0, 38))), v.label);
    EXPECT_EQ(h.labels[v.slot].view().substr(38), "m.");
  }
  // The radius of path 1 in mm, the move range, start, speed and move steps.
  EXPECT_NEAR(h.values[6], gap_radius() * 1000.0f, 1e-3f);
  EXPECT_EQ(h.reals[0], 180.0f);
  EXPECT_EQ(h.reals[2], 3000.0f);
  EXPECT_EQ(h.ints[0], 13);
  EXPECT_EQ(t.ivalue[0][cell], 13);
  EXPECT_EQ(h.count_labels[0], "Move range  [Degr;s]                  m.");
  EXPECT_EQ(count_line(0), "Number of move steps                  m.nu_move_steps");
  EXPECT_EQ(count_line(1), blank_pad("Start angle                           m.phi_start", 53));
  EXPECT_EQ(count_line(2), blank_pad("Move range  [Degr}                    m.range_phi", 53));
}

// A winding of the model that the current-waveform file leaves out, on the side of the path
// where the listed windings lie, is observed by the run: its flux linkage follows the listed
// columns, and it carries no current.
TEST_F(FastFrame, AWindingTheWaveformFileLeavesOutIsObserved) {
  build_motor();
  quelm::test::write_file(file("two.poc"), "2\n1\n2\n30\n150\n180\nsin  \n0\n0\n");
  Call c = period_call();
  c.par[6] = gap_radius() * 1000.0f;
  c.ipar[0] = 7;  // not a run in phase windings
  c.gpar[0] = 90.0f;
  fast_multi(c.par, c.gpar, c.ipar, c.group, c.entry, c.status, "two.poc", c.message, 80);
  ASSERT_EQ(c.status, 0) << c.message;
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  const calc::MultiWdgTab& w = *state().calc.multi_wdg;
  ASSERT_EQ(w.key_count, 2);
  ASSERT_EQ(mc.pos_wdg_count, 3);
  EXPECT_EQ(w.flux_key[2], 3);
  EXPECT_EQ(w.flux_kind[2], calc::kSrcWinding);
  const calc::PosResultTables& res = state().calc.multi_pos->results;
  double linkage = 0.0;
  for (int p = 1; p <= mc.num_move_pos; ++p)
    linkage = std::max(linkage, std::fabs(double(res.flux_grid.at(p, 3, 1, 1))));
  EXPECT_GT(linkage, 1e-3);  // the magnets link the third winding
}

// "mult_cal_f_cur" on the motor with a field winding on its rotor instead of the magnet (one
// coil side of 100 turns in the magnet's place, wound by hand): the winding is found as the
// excitation winding and carries the excitation current of the call; with linear iron the
// flux linkages are linear in that current, the torque grows with it, and the result file
// gives it in the machine excitation.
TEST_F(FastFrame, TheExcitationWindingCarriesTheExcitationCurrent) {
  build_motor();
  ASSERT_EQ(run("global_unit('mm') def_mat_air(21.9, 21.9) def_new_wdg(21.9, 21.9, 'red', 'F', 100, 0, 'wi')"), "") << log();
  ASSERT_EQ(model::get_numwb(), 4);
  struct Point {
    float current;
    std::vector<double> flux, torque;
  };
  std::vector<Point> points{{0.0f, {}, {}}, {400.0f, {}, {}}, {800.0f, {}, {}}};
  constexpr int kPositions = 3;
  for (Point& pt : points) {
    SCOPED_TRACE(pt.current);
    Call c = period_call();
    c.par[7] = pt.current;  // the excitation current, A
    c.ipar[0] = 7;          // not a run in phase windings
    c.gpar[0] = 30.0f;
    drive(c, true);
    ASSERT_EQ(c.status, 0) << c.message;
    EXPECT_EQ(c.group, 16);
    EXPECT_EQ(c.entry, 14);
    EXPECT_EQ(c.par[7], pt.current);  // kept: it is no radius
    const calc::PosResultTables& res = state().calc.multi_pos->results;
    ASSERT_GE(state().calc.multi_ctrl->num_move_pos, kPositions);
    for (int p = 1; p <= kPositions; ++p) {
      for (int w = 1; w <= 3; ++w) pt.flux.push_back(res.flux_grid.at(p, w, 1, 1));
      pt.torque.push_back(res.pos_torque.at(p, 1, 1, 1));
    }
  }
  // The flux linkages are linear in the excitation current: equal steps of the current give
  // equal steps of every linkage, and the steps are not nothing.
  const std::vector<double>& f0 = points[0].flux;
  const std::vector<double>& f1 = points[1].flux;
  const std::vector<double>& f2 = points[2].flux;
  double step = 0.0;
  for (std::size_t i = 0; i < f0.size(); ++i) step = std::max(step, std::fabs(f1[i] - f0[i]));
  EXPECT_GT(step, 0.05);  // Vs: far above what the stator current alone links
  for (std::size_t i = 0; i < f0.size(); ++i)
    EXPECT_NEAR(f2[i] - f1[i], f1[i] - f0[i], 1e-3 * step) << i;
  // The torque: the field of the winding pulls the rotor, the more the larger its current,
  // except where the rotor stands at rest against it (the torque of the largest current there
  // below 1 % of its largest), where it stays at rest whatever the current.
  double largest = 0.0;
  for (double t : points[2].torque) largest = std::max(largest, std::fabs(t));
  ASSERT_GT(largest, 0.1);  // N m
  int pulled = 0;
  for (std::size_t p = 0; p < points[0].torque.size(); ++p) {
    if (std::fabs(points[2].torque[p]) < 0.01 * largest) {
      EXPECT_LT(std::fabs(points[1].torque[p]), 0.01 * largest) << p;
      continue;
    }
    ++pulled;
    EXPECT_GT(std::fabs(points[1].torque[p]), 10.0 * std::fabs(points[0].torque[p])) << p;
    EXPECT_GT(std::fabs(points[2].torque[p]), std::fabs(points[1].torque[p])) << p;
  }
  EXPECT_GE(pulled, 2);
  // The result file of the last run names the excitation current.
  bool named = false;
  for (const std::string& n : files_with(".BCH")) {
    const std::string text = quelm::test::read_file((path() / n).string());
    named = named || text.find("Excurrent in rotor winding [A]:\t      800.00") != std::string::npos;
  }
  EXPECT_TRUE(named);
}

TEST(FastFrameBlocks, TheForceDensityKindsContinueBeyondTheKindTable) {
  struct Case {
    const char* stem;
    int k, j;
    const char* kind;
  };
  for (const Case& c : {Case{"PLT", 0, 0, "PLT0"}, Case{"PLT", 11, 0, "PLT11"},
                        Case{"PLT", 13, 0, "PLT13"}, Case{"PLT2", 1, 0, "PLT21"},
                        Case{"PLT2", 16, 0, "PLT216"}, Case{"PLT3", 0, 1, "PLT301"},
                        Case{"PLT3", 11, 3, "PLT3113"}, Case{"PLT3", 12, 1, "PLT3121"},
                        Case{"PLT3", 16, 3, "PLT3163"}})
    EXPECT_EQ(force_density_kind(c.stem, c.k, c.j), c.kind);
}

// Extra force paths: at most 3; each current step gets its force-density files (those for
// which no file unit is left beside the run's are not written, and the script is told), and
// the field file of kind "hxy" is written.
TEST_F(FastFrame, TheForceDensityFilesOfTheCurrentSteps) {
  build_motor();
  control().problem_type = kProblemMagnetodynamic;
  calc::ForcePath& p = state().calc.force_paths->paths[0];
  p = {};
  p.defined = 1;
  p.type = 1;
  p.def_count = 1;
  p.def_x[0] = gap_radius() * 1.01f;
  const int free_at_start = io::free_lun_count();
  for (int steps : {2, 16}) {
    SCOPED_TRACE(steps);
    Call c = period_call();
    c.par[8] = 5.0f;
    c.par[14] = static_cast<float>(steps);
    const std::size_t before = log().size();
    drive(c);
    EXPECT_EQ(state().calc.move_paths->count, 3);
    EXPECT_EQ(c.status, 0) << c.message;
    EXPECT_EQ(state().io.file_units->result_unit, 0);
    EXPECT_EQ(log().find("no file unit left", before) != std::string::npos, steps == 16);
  }
  EXPECT_EQ(files_with(".PLT1").size(), 2u);
  EXPECT_EQ(files_with(".PLT2").size(), 2u);
  EXPECT_EQ(files_with(".PLT301").size(), 0u);
  EXPECT_EQ(files_with(".PLT311").size(), 2u);
  EXPECT_EQ(files_with(".PLT321").size(), 2u);
  EXPECT_EQ(files_with(".PLT312").size(), 0u);  // the second path is not defined
  EXPECT_EQ(files_with(".PLT0").size(), 0u);
  EXPECT_EQ(files_with(".hxy").size(), 2u);
  // Every file of the runs is closed.
  EXPECT_EQ(io::free_lun_count(), free_at_start);
}

TEST_F(FastFrame, EveryWayOutPutsBackTheSwitches) {
  build_motor();
  control().problem_type = kProblemMagnetodynamic;
  calc::FeContrData& fe = *state().calc.fe_contr;
  for (float cur_control : {1.0f, 2.0f}) {
    SCOPED_TRACE(cur_control);
    fe.name_bch_log = 0.0f;
    const int graphics = grf::view().graphics_on;
    Call c = period_call();
    c.par[12] = cur_control;
    drive(c);
    EXPECT_EQ(c.status, cur_control == 1.0f ? 0 : 1);
    EXPECT_EQ(fe.name_bch_log, 0.0f);
    EXPECT_EQ(grf::view().graphics_on, graphics);
    EXPECT_EQ(state().io.file_units->result_unit, 0);
  }
  // The result file has the winding-current block of the stored currents.
  int with_block = 0;
  for (const std::string& n : files_with(".BCH")) {
    const std::string text = quelm::test::read_file((path() / n).string());
    with_block += text.find(" winding currents \nCurrent phase a      [A]:") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(with_block, 1);
}

// The iron losses of a single position take the form factor of a rotating field (1.8) for the
// run, whatever loss factor the call gives: one position has no flux-density curve over time
// to take the rotating field from. Runs over positions, and runs without losses, keep it. The
// given factor is back after the run.
TEST_F(FastFrame, ASinglePositionWithLossesTakesTheRotatingFieldFormFactor) {
  build_motor();
  struct Case {
    const char* what;
    int positions;
    bool losses;
    float during;
  } cases[] = {
      {"one position with losses", 1, true, 1.8f},
      {"positions with losses", 13, true, 1.2f},
      {"one position without losses", 1, false, 1.2f},
  };
  auto& form = state().model.mc_key_curves->mck_fillf;
  const float radius = gap_radius();  // a run that stops clears the radius
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    state().model.fe_loss->loss_flag = k.losses ? 1 : 0;
    form[1] = form[2] = 1.2f;
    float seen1 = 0.0f, seen2 = 0.0f;
    calc::FastRunServices services = fast_run_services();
    // The run itself is not needed: the factors it would take, then a run that stops.
    services.field_multi = [&](calc::MultiRunArgs& args) {
      seen1 = form[1];
      seen2 = form[2];
      args.status = 1;
    };
    Call c = period_call();
    c.ipar[0] = k.positions;
    c.par[6] = radius * 1000.0f;
    calc::fast_multi(services,
                     {c.par, c.gpar, c.ipar, c.group, c.entry, c.status, c.message, 80},
                     "10p.poc");
    EXPECT_EQ(c.status, 1);
    EXPECT_FLOAT_EQ(seen1, k.during);
    EXPECT_FLOAT_EQ(seen2, k.during);
    EXPECT_FLOAT_EQ(form[1], 1.2f);
    EXPECT_FLOAT_EQ(form[2], 1.2f);
  }
}

}  // namespace fast_frame_test
}  // namespace quelm::qsl::test
