// The loss run over operating points, run_models("pm_sym_loss"): its reader (the checks, the
// parallel windings, the operating-point file's name), its driver's roads (the speed, the poles of
// a rotating run, a run that moves nothing, a missing operating-point file, no pole pair, the fast
// snapshot of the model not taken or not put back) with the cogging and loss runs replaced, and the
// run itself on the surface-magnet motor built from templates (STATOR_3, Magnet-Sector,
// Gen_winding, connect_models) with linear iron: the coil column of the loss file is 1.5 RA I^2 of
// the phase resistance RA it gives, a point of twice the current solved at twice the current, and a
// point at twice the speed scales the hysteresis and eddy-current parts of the iron losses by 2 to
// the loss formula's frequency exponents.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/multi/loss_arrays.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multiloss/multiloss_state.h"
#include "io/units/lun_pool.h"
#include "base/text_helpers.h"
#include "calc/fastrun/fast_multi_loss.h"
#include "calc/fastrun/fast_run_frame.h"
#include "model/db/db_snapshots.h"
#include "model/materials/loss_data.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_state.h"
#include "calc/postrun/region_losses_at_point.h"
#include "qsl/backends/fast_run_entries.h"
#include "qsl/backends/fast_script_services.h"
#include "qsl/macros/calc_readers.h"
#include "qsl/macros/pre_models_fixture.h"

namespace quelm::qsl::test {
namespace pm_sym_loss_test {

constexpr const char* kFeContr =
    "m.hc_min = 0 m.con_hdcopy = 1 m.b_max = 2.5 m.b_min = 0 m.calc_fe_loss = 1 "
    "m.eval_force = 0 m.allow_draw = 0 m.fline_dens = 2 m.num_flines = 20 m.name_bch_log = 0 "
    "m.st_size_move = 10 m.num_nonl_it = 30 m.perm_mode = 0 m.error_perm = 0.1 "
    "m.allow_demagn = 0 m.maenergy = 0 m.el_order_ag = 1 m.export_scrpt = 0 m.intern_bndc = 0";
constexpr const char* kWinding =
    "m.tot_num_slot = 12 m.num_poles = 4 m.num_phases = 3 m.num_layers = 1 m.num_wires = 10 "
    "m.current = 0 m.coil_span = 3 m.num_slots = 3 m.mat_type = 1 m.wind_type = 1 "
    "m.win_asym = 1 m.wdg_location = 1 m.curr_inp = 0 m.dq_offset = 0";
// Sine currents on the q axis over the electrical period of 180 degrees.
constexpr const char* kPoc = "3\n1\n2\n3\n30\n150\n270\n180\nsin  \n0\n0\n";

// An operating-point file: speed, torque, current (peak) per point.
std::string ntbi(const std::vector<std::array<float, 3>>& points) {
  std::ostringstream s;
  s << "Operating points\nSpeed Torque Current\n0 0 0 " << points.size() << "\n";
  for (const auto& p : points) s << p[0] << " " << p[1] << " " << p[2] << "\n";
  return s.str();
}

// The variables of the reader for a run of `steps` positions over an electrical period.
std::string loss_variables(int steps) {
  return "m.move_action = 0 m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1 "
         "m.speed = 1000 m.current = 10 m.num_par_wdgs = 1 m.magn_temp = 20 "
         "m.winding_temp = 20 m.nu_move_steps = " +
         std::to_string(steps) +
         " m.range_phi = 180 m.phi_start = 0 m.pocfilename = '10p.poc' "
         "m.ntibfilename = 'points.NTBI'";
}

class PmSymLoss : public PreModelsFixture {
 protected:
  void build_motor() {
    const std::string curves = " m.mcvkey_yoke = 'dummy' m.mcvkey_mshaft = 'dummy' m.cond_shaft = 0";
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
  // run_models("pm_sym_loss"): its status and message.
  struct Outcome {
    int result = 0;
    std::string message;
  };
  Outcome run_loss() {
    Outcome o;
    const std::size_t before = log().size();
    EXPECT_EQ(run("r = run_models('pm_sym_loss')"), "") << log();
    o.result = std::stoi(eval("r"));
    o.message = log().substr(before);
    return o;
  }
  // The newest file of an extension.
  std::string newest(const std::string& extension) const {
    std::filesystem::path last;
    for (const auto& e : std::filesystem::directory_iterator(path()))
      if (e.path().extension() == extension &&
          (last.empty() || e.last_write_time() >= std::filesystem::last_write_time(last)))
        last = e.path();
    return last.empty() ? "" : quelm::test::read_file(last.string());
  }
};

// The reader's refusals, each before any file is touched.
TEST_F(PmSymLoss, ReaderRefusesWhatTheRunCannotTake) {
  quelm::test::write_file(file("points.NTBI"), ntbi({{{1000, 0, 10}}}));
  quelm::test::write_file(file("10p.poc"), kPoc);
  struct Case {
    std::string change, message;
  } cases[] = {
      {"m.num_pol_pair = 0", "Number of poles = 0"},
      {"m.current = 0", "current = 0"},
      {"m.nu_move_steps = 801", "Number of move steps exceeds limits"},
      {"m.fc_radius = nil", "Radius of move path not defined"},
      {"m.fc_radius = 30 m.ntibfilename = '.\\\\points.NTBI'", "NTIB- file not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    state().base.machine->fc_radius = 0.0f;
    ASSERT_EQ(run(loss_variables(7) + " " + c.change), "");
    const Outcome o = run_loss();
    EXPECT_EQ(o.result, -1);
    EXPECT_NE(log().find(c.message), std::string::npos) << log();
  }
}

// A name beginning with "./" is looked up without those two characters; the file found is the
// model's operating-point file. One parallel winding is passed as 0 and the machine record
// keeps at least one.
TEST_F(PmSymLoss, ReaderDropsADotSlashAndKeepsOneParallelWinding) {
  quelm::test::write_file(file("points.NTBI"), ntbi({{{1000, 0, 10}}}));
  quelm::test::write_file(file("10p.poc"), kPoc);
  // One parallel winding is passed as 0 (the run's record of its values shows it), two as 2.
  for (const float parallel : {1.0f, 2.0f}) {
    SCOPED_TRACE(parallel);
    ASSERT_EQ(run(loss_variables(7) + " m.fc_radius = 30 m.ntibfilename = './points.NTBI'" +
                  " m.num_par_wdgs = " + std::to_string(parallel)),
              "");
    // The reader alone (run_models puts the machine record back after it).
    int status = 0;
    std::string message;
    ASSERT_EQ(call([&] { lua_pm_sym_loss_input("pm_sym_loss", status, message, 60); }), "");
    EXPECT_EQ(status, 1);  // the model has no windings: the run itself fails
    EXPECT_EQ(message.find("NTIB- file not found"), std::string::npos) << message;
    EXPECT_NE(state().model.templates->ntib_file_name.find("points.NTBI"), std::string::npos);
    EXPECT_GE(state().base.machine->num_par_wdgs, 1.0f);  // never 0
    EXPECT_EQ(state().model.cad_history->slot(10).values[6], parallel == 1.0f ? 0.0f : 2.0f);
  }
}

// The driver's roads, with the cogging run and the loss run replaced: what the loss run finds.
class PmSymLossDriver : public PmSymLoss {
 protected:
  struct Seen {
    bool cogging = false, loss_run = false;
    // The loss switch as the cogging run and the loss run find it.
    int cogging_losses = -1, run_losses = -1;
    float speed = 0.0f;
    int poles = 0, positions = -1, nmove = -1;
  };
  struct Call {
    model::TplPar par{};
    model::TplGpar gpar{};
    model::TplIpar ipar{};
    int ierr = 0;
    std::string message = std::string(80, ' ');
    std::string op_file = "points.NTBI";
    int cogging_status = 0;
  };
  Seen drive(Call& call, const calc::FastRunServices* services = nullptr) {
    Seen seen;
    MultiLossServices sv;
    sv.cogging = [&](model::TplPar&, model::TplGpar&, model::TplIpar&, int&, int&, int& st,
                     const std::string&, std::string&, int) {
      seen.cogging = true;
      seen.cogging_losses = state().model.fe_loss->loss_flag;
      st = call.cogging_status;
    };
    sv.loss_run = [&](calc::LossEngineArgs& args) {
      seen.loss_run = true;
      seen.run_losses = state().model.fe_loss->loss_flag;
      seen.speed = state().base.machine->speed;
      seen.poles = state().base.machine->npols_gen;
      seen.positions = state().calc.multi_ctrl->num_move_pos;
      seen.nmove = state().calc.multi_ctrl->nmove;
      args.status = 0;
    };
    int group = 0, entry = 0;
    const std::string poc = "10p.poc";
    EXPECT_EQ(call_f([&] {
                if (services != nullptr)
                  calc::fast_multi_loss(*services,
                                        {call.par, call.gpar, call.ipar, group, entry, call.ierr,
                                         call.message, 80},
                                        poc, call.op_file, sv);
                else
                  fast_multi_loss(call.par, call.gpar, call.ipar, group, entry, call.ierr, poc,
                                  call.op_file, call.message, 80, sv);
              }),
              "");
    return seen;
  }
  std::string call_f(const std::function<void()>& f) { return call(f); }
  static Call rotation() {
    Call c;
    c.par = {0, 100, 2, 1, 1000, 10, 0, 34, 20, 20, 0, 0};  // the path in the air gap
    c.gpar = {180, 0, 0};
    c.ipar[0] = 7;
    return c;
  }
};

TEST_F(PmSymLossDriver, RoadsOfTheDriver) {
  build_motor();
  quelm::test::write_file(file("points.NTBI"), ntbi({{{1000, 0, 10}}}));
  const int free_units = io::free_lun_count();
  {
    SCOPED_TRACE("no speed in a rotation: 3000 1/min");
    Call c = rotation();
    c.par[4] = 0.0f;
    const Seen s = drive(c);
    EXPECT_EQ(c.ierr, 0) << c.message;
    EXPECT_TRUE(s.cogging);
    EXPECT_EQ(s.speed, 3000.0f);
    EXPECT_EQ(c.par[4], 0.0f);
    EXPECT_EQ(s.positions, 7);
  }
  {
    SCOPED_TRACE("4 pole pairs, 10 poles in the model: 8");
    Call c = rotation();
    c.par[2] = 4.0f;
    c.par[3] = 10.0f;
    const Seen s = drive(c);
    EXPECT_TRUE(s.loss_run);
    EXPECT_EQ(s.poles, 8);
  }
  {
    SCOPED_TRACE("move action 2: no positions");
    Call c = rotation();
    c.par[0] = 2.0f;
    const Seen s = drive(c);
    EXPECT_TRUE(s.loss_run);
    EXPECT_EQ(s.positions, 0);
    EXPECT_EQ(s.nmove, 0);
  }
  {
    SCOPED_TRACE("missing operating-point file: no loss run");
    Call c = rotation();
    c.op_file = "missing.NTBI";
    const Seen s = drive(c);
    EXPECT_EQ(c.ierr, 1);
    EXPECT_TRUE(s.cogging);
    EXPECT_FALSE(s.loss_run);
  }
  {
    SCOPED_TRACE("no pole pair: refused before the cogging run");
    Call c = rotation();
    c.par[2] = 0.0f;
    const Seen s = drive(c);
    EXPECT_EQ(c.ierr, 1);
    EXPECT_FALSE(s.cogging);
    EXPECT_EQ(c.message.rfind(" Number of poles = 0 ", 0), 0u) << c.message;
  }
  {
    SCOPED_TRACE("no current");
    Call c = rotation();
    c.par[5] = 0.0f;
    (void)drive(c);
    EXPECT_EQ(c.ierr, 1);
    EXPECT_EQ(c.message.rfind(" Current is zero", 0), 0u) << c.message;
  }
  {
    SCOPED_TRACE("the loss switch: off for the cogging run alone, back after a failed one");
    state().model.fe_loss->loss_flag = 1;
    Call c = rotation();
    Seen s = drive(c);
    EXPECT_EQ(s.cogging_losses, 0);
    EXPECT_EQ(s.run_losses, 1);
    EXPECT_EQ(state().model.fe_loss->loss_flag, 1);
    c = rotation();
    c.cogging_status = 1;
    s = drive(c);
    EXPECT_EQ(c.ierr, 1);
    EXPECT_FALSE(s.loss_run);
    EXPECT_EQ(state().model.fe_loss->loss_flag, 1);
  }
  // Every way out closed the loss and efficiency files.
  EXPECT_EQ(io::free_lun_count(), free_units);
}

// The fast snapshot round the cogging run: one that is not written stops the run before the
// cogging run, one that is not put back fails it after the cogging run (the model keeps what
// that run did), each with the buffer's status and the reason.
TEST_F(PmSymLossDriver, AFastSnapshotNotWrittenOrNotPutBackFailsTheRun) {
  build_motor();
  quelm::test::write_file(file("points.NTBI"), ntbi({{{1000, 0, 10}}}));
  const int free_units = io::free_lun_count();
  struct Case {
    const char* name;
    int save, restore;
    int ierr;
    const char* message;
    bool cogging;
  };
  const Case cases[] = {
      {"snapshot not written", 3, 0, 3, model::kFastSaveFailed, false},
      {"snapshot not put back", 0, 1, 1, model::kFastRestFailed, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calc::FastRunServices services = fast_run_services();
    services.save_work_fast = [&c] { return c.save; };
    services.restore_work_fast = [&c] { return c.restore; };
    Call call = rotation();
    const Seen s = drive(call, &services);
    EXPECT_EQ(call.ierr, c.ierr);
    EXPECT_EQ(call.message, blank_pad(c.message, 80));
    EXPECT_EQ(s.cogging, c.cogging);
    EXPECT_FALSE(s.loss_run);
  }
  EXPECT_EQ(io::free_lun_count(), free_units);
}

// The run on the motor: two points at the same current and speeds n and 2n, and one at twice
// the current.
TEST_F(PmSymLoss, CoilLossesAndIronLossesOverTheOperatingPoints) {
  build_motor();
  quelm::test::write_file(file("points.NTBI"),
                          ntbi({{{1000, 0, 10}}, {{2000, 0, 10}}, {{1000, 0, 20}}}));
  ASSERT_EQ(run(loss_variables(7)), "");
  const Outcome o = run_loss();
  ASSERT_GE(o.result, 0) << o.message << log();

  const calc::OpTables& op = calc::multiloss_state().op;
  ASSERT_EQ(op.op_count, 3);
  const float r = op.stator_resistance;
  ASSERT_GT(r, 0.0f);
  const float currents[] = {10.0f, 10.0f, 20.0f};
  // Each point is solved at its own current: with linear iron and surface magnets the mean
  // torque of q-axis currents grows with the current.
  ASSERT_GT(std::fabs(op.op_torque[0]), 0.1f);
  EXPECT_NEAR(op.op_torque[2] / op.op_torque[0], 2.0f, 0.06f);
  EXPECT_NEAR(op.op_torque[1], op.op_torque[0], 1e-3f * std::fabs(op.op_torque[0]));
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_NEAR(op.op_cu_loss[i], 1.5f * r * currents[i] * currents[i], 1e-4f * op.op_cu_loss[i])
        << i;

  // The loss file: the resistance and the coil column of every point (the last column of the
  // rows under the unit line), 1.5 RA I^2 with I the RMS current times sqrt 2.
  const std::string los = newest(".LOS");
  ASSERT_NE(los.find("Multi-calculation losses [W]"), std::string::npos) << los;
  const std::size_t ra_at = los.find("Resistance RA     [Ohm]\t");
  ASSERT_NE(ra_at, std::string::npos) << los;
  const double ra = std::stod(los.substr(ra_at + 24));
  EXPECT_NEAR(ra, r, 1e-4 * r + 5e-5);
  std::istringstream in(los.substr(los.find("[1/min]", ra_at)));
  std::string line;
  std::getline(in, line);
  std::vector<std::vector<double>> rows;
  while (std::getline(in, line) && rows.size() < 3) {
    std::vector<double> v;
    std::istringstream fields(line);
    std::string f;
    while (std::getline(fields, f, '\t')) v.push_back(std::stod(f));
    if (!v.empty()) rows.push_back(v);
  }
  ASSERT_EQ(rows.size(), 3u) << los;
  for (std::size_t i = 0; i < 3; ++i) {
    const double amplitude = rows[i][2] * std::sqrt(2.0);
    EXPECT_NEAR(amplitude, currents[i], 0.01) << i;
    const double want = 1.5 * ra * currents[i] * currents[i];
    EXPECT_NEAR(rows[i].back(), want, 0.06 + 1e-3 * want) << i << "\n" << los;
  }
  ASSERT_NE(newest(".eta").find("Eta-calculation"), std::string::npos);

  // The iron losses of the stator at n and 2n, part by part.
  const calc::SideLossTab& st = calc::multiloss_state().stator;
  double h1 = 0.0, h2 = 0.0, e1 = 0.0, e2 = 0.0;
  for (int reg = 1; reg <= st.reg_count; ++reg)
    for (int n = 1; n <= calc::kSideOrders; ++n) {
      h1 += st.loss_hyst(1, n, reg);
      h2 += st.loss_hyst(2, n, reg);
      e1 += st.loss_eddy(1, n, reg);
      e2 += st.loss_eddy(2, n, reg);
    }
  ASSERT_GT(h1, 0.0);
  ASSERT_GT(e1, 0.0);
  const model::FeLossCoeffs& fe = *state().model.fe_loss;
  const double hyst = std::pow(2.0, fe.hyscoef[1]), eddy = std::pow(2.0, fe.edycoef[1]);
  EXPECT_NEAR(h2 / h1, hyst, 0.01 * hyst);
  EXPECT_NEAR(e2 / e1, eddy, 0.01 * eddy);
  EXPECT_GT(op.op_fe_loss_s1[1], op.op_fe_loss_s1[0]);

  // The losses of the region at a point after the run: the stator yoke (60 mm at 45 degrees)
  // has iron losses and no conductor current; outside the mesh and with an unknown magnet-loss
  // method nothing is returned.
  std::array<float, 30> p{};
  p[3] = 33.333f;             // the loss frequency of 1000 1/min, 2 pole pairs
  p[4] = 100.0f;              // mm
  p[5] = 2.0f;
  p[6] = 1.0f;
  p[7] = 1.0f;
  p[9] = 1.0f;
  struct Case {
    float x, y, method;
    int status;
    std::string text;
  } cases[] = {{42.43f, 42.43f, 0.0f, 0, ""},
               {46.36f, 12.42f, 0.0f, 0, "winding"},
               {200.0f, 200.0f, 0.0f, 1, "No mesh at pointer location"},
               {42.43f, 42.43f, 2.0f, 1,
                "Specified magnet losses calculation method is not implemented"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    p[1] = c.x;
    p[2] = c.y;
    p[10] = c.method;
    std::array<float, 4> results{9.0f, 9.0f, 9.0f, 9.0f};
    std::string text;
    int status = -1;
    ASSERT_EQ(call([&] { calc::fast_magnet_losses(p, results, text, status); }), "");
    EXPECT_EQ(status, c.status);
    if (c.text == "winding") {
      // A winding: its conductor losses and current only.
      EXPECT_EQ(results[0], 0.0f);
      EXPECT_EQ(results[1], 0.0f);
      EXPECT_GT(results[2], 0.0f);
      EXPECT_GT(results[3], 0.0f);
      continue;
    }
    EXPECT_EQ(text, c.text);
    if (c.status != 0) {
      EXPECT_EQ(results, (std::array<float, 4>{}));
    } else {
      EXPECT_GT(results[0], 0.0f);
      EXPECT_EQ(results[3], 0.0f);
    }
  }
}

// m.pos_loss_switch 0 keeps no loss positions after the pass over the positions: the model
// keeps no flux-density series, and the iron losses of the point are those of the field it
// stands in alone (the loss formula at each element's flux density, as after a single solve),
// not those of the harmonics over the positions, and no magnet losses; its torque is that of the run with the switch
// on. Either way the travel of the pass, the 180 degrees of m.range_phi, is
// get_sim_data("travel_result").
TEST_F(PmSymLoss, ThePositionLossSwitchDecidesWhetherThePositionsGiveTheIronLosses) {
  build_motor();
  quelm::test::write_file(file("points.NTBI"), ntbi({{{1000, 0, 10}}}));
  struct Case {
    int loss_switch;
    bool positions_kept;
  };
  const Case cases[] = {{1, true}, {0, false}};
  std::vector<float> torques, iron;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loss_switch);
    ASSERT_EQ(run(loss_variables(7) + " m.pos_loss_switch = " + std::to_string(c.loss_switch)),
              "");
    const Outcome o = run_loss();
    ASSERT_GE(o.result, 0) << o.message << log();
    const calc::OpTables& op = calc::multiloss_state().op;
    ASSERT_EQ(op.op_count, 1);
    EXPECT_EQ(eval("get_sim_data('pos_loss_switch')"), std::to_string(c.loss_switch));
    EXPECT_NEAR(std::stod(eval("get_sim_data('travel_result')")), 180.0, 1e-3);
    EXPECT_EQ(state().calc.loss_lists->loss_pos_count > 0, c.positions_kept);
    EXPECT_GT(op.op_fe_loss_s1[0], 0.0f);
    if (!c.positions_kept) {
      EXPECT_EQ(op.op_magnet_loss[0], 0.0f);
    }
    torques.push_back(op.op_torque[0]);
    iron.push_back(op.op_fe_loss_s1[0]);
  }
  ASSERT_GT(std::fabs(torques[0]), 0.1f);
  EXPECT_NEAR(torques[1], torques[0], 1e-4f * std::fabs(torques[0]));
  EXPECT_GT(std::fabs(iron[1] - iron[0]), 0.01f * iron[0]) << iron[0] << " " << iron[1];
}

// The region losses from the modelled sector to the whole machine.
TEST(RegionLossLengthFactor, SectorToMachine) {
  struct Case {
    int move_mode;
    float length, multiplier;
    int pole_pairs, poles;
    bool rz;
    float factor;
  } cases[] = {
      {0, 100.0f, 0.0f, 2, 4, false, 100.0f},  // p 2, 4 poles in the model, 100 mm
      {0, 100.0f, 0.0f, 2, 1, false, 400.0f},  // one pole in the model
      {0, 100.0f, 0.0f, 0, 1, false, 100.0f},  // no pole pairs: the length
      {1, 100.0f, 3.0f, 2, 1, false, 300.0f},  // linear: the multiplier
      {1, 100.0f, 0.0f, 2, 1, false, 100.0f},
      {0, 100.0f, 6.0f, 2, 1, true, 6.0f},     // r-z: the multiplier alone
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(calc::region_loss_length_factor(c.move_mode, c.length, c.multiplier,
                                                    c.pole_pairs, c.poles, c.rz),
                    c.factor);
}

}  // namespace pm_sym_loss_test
}  // namespace quelm::qsl::test

namespace quelm::qsl::test {
namespace pm_sym_loss_test {

// The movement of a loss run by the coordinate system and the move action asked for.
TEST(MultiLossMotion, ByCoordinateSystemAndMoveAction) {
  struct Case {
    int coord, asked, move_action;
    bool rotating, poles_forced;
  } cases[] = {
      {kCoordPolar, 0, 0, true, false},      {kCoordPolar, 1, 0, true, false},
      {kCoordPolar, 2, 2, false, false},     {kCoordPolar, 3, 3, false, false},
      {kCoordPolar, 7, 3, false, false},     {kCoordCartesian, 1, 1, false, true},
      {kCoordCartesian, 2, 2, false, false}, {kCoordCartesian, 5, 3, false, false},
      {kCoordRz, 0, 1, false, false},        {kCoordRz, 3, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.coord << " " << c.asked);
    const MultiLossMotion m = multi_loss_motion(c.coord, c.asked);
    EXPECT_EQ(m.move_action, c.move_action);
    EXPECT_EQ(m.rotating, c.rotating);
    EXPECT_EQ(m.poles_forced, c.poles_forced);
  }
}

}  // namespace pm_sym_loss_test
}  // namespace quelm::qsl::test
