#include "qsl/backends/fast_multi_loss.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/result_file_header.h"
#include "calc/losses/current_shape_file.h"
#include "calc/losses/loss_reports.h"
#include "calc/losses/operating_point_file.h"
#include "calc/magstat/calc_timer.h"
#include "calc/multi/current_steps.h"
#include "calc/multi/multi_ctrl.h"
#include "calc/multi/multi_wdg_tab.h"
#include "calc/multiloss/loss_sections.h"
#include "calc/multiloss/multiloss_state.h"
#include "calc/pmsim/wdg_current_polygon.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/picture_management.h"
#include "model/materials/loss_data.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/poc_file.h"
#include "msk/mask_library.h"
#include "qsl/backends/fast_cogging.h"
#include "calc/fastrun/fast_frame_services.h"
#include "qsl/backends/fast_script_services.h"
#include "qsl/runtime/script_file_finders.h"
#include "store/buffers/work_buffers.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/protocol_file.h"

namespace quelm::qsl {

namespace fast_multi_loss_detail {

constexpr const char* kTitle = "***** MULTIPLE CALCULATION OF LOSSES ***";
constexpr std::size_t kTitleLength = 80;
constexpr std::size_t kPathMessageLength = 80;
constexpr int kLossCoggingMessageLength = 60;
constexpr int kLookupMessageLength = 60;
constexpr int kCoggingGroup = 11, kCoggingEntry = 4, kCoggingSlot = 9;
constexpr int kLossGroup = 11, kLossEntry = 8, kLossSlot = 10, kPocSlot = 4, kUnloadedSlot = 5;
constexpr int kRunWindingKeys = 200;
constexpr float kDefaultSpeed = 3000.0f;
// A three-phase machine: the factor m of the conductor loss m R I^2 / 2.
constexpr float kPhases = 3.0f;
// The loss run's status of a move path that does not fit the coordinate system.
constexpr int kPathRefused = 11;

int nearest(float v) { return static_cast<int>(std::lround(v)); }

void loss_protocol_line(std::string_view text) {
  io::FileUnits& u = *state().io.file_units;
  store::write_protocol(u.protocol_unit, u.protocol_name, blank_pad(text, kTitleLength));
}

// The conductor temperature of both conductor-loss sets.
void set_conductor_temperature(float t) {
  model::CuLossParams& cu = *state().model.cu_loss;
  cu.contemp[1] = cu.contemp[2] = t;
}

// The results of the operating points, cleared for the run.
void clear_point_results(calc::OpTables& op) {
  op.op_torque.fill(0.0f);
  op.op_cu_loss.fill(0.0f);
  op.op_fe_loss_s1.fill(0.0f);
  op.op_fe_loss_s2.fill(0.0f);
  op.op_fe_loss_r1.fill(0.0f);
  op.op_fe_loss_r2.fill(0.0f);
  op.op_magnet_loss.fill(0.0f);
}

// The graphics switch as the call found it, put back for the loss run.
struct GraphicsAtCall {
  int on = grf::view().graphics_on;
};

}  // namespace fast_multi_loss_detail

MultiLossMotion multi_loss_motion(int coord_system, int move_action) {
  MultiLossMotion m;
  if (coord_system == kCoordRz) {
    m.move_action = 1;
    return m;
  }
  if (move_action <= 1) {
    m.move_action = coord_system == kCoordPolar ? 0 : 1;
    m.rotating = coord_system == kCoordPolar;
    m.poles_forced = coord_system != kCoordPolar;
    return m;
  }
  m.move_action = std::min(move_action, 3);
  return m;
}

void fast_multi_loss(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                     int& entry, int& ierr, const std::string& poc_file,
                     const std::string& op_file, std::string& message, int message_len,
                     const MultiLossServices& services) {
  using namespace fast_multi_loss_detail;  // NOLINT(google-build-using-namespace)
  ControlState& c = control();
  MachineParam& mp = *state().base.machine;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  calc::MultiWdgTab& wdg = *state().calc.multi_wdg;
  calc::SolverControl& sc = *state().calc.solver;
  calc::FeContrData& fe_contr = *state().calc.fe_contr;
  model::FeLossCoeffs& fe = *state().model.fe_loss;
  model::TplParamRec& rec = *state().model.tpl_params;
  model::CadParamHistory& history = *state().model.cad_history;
  calc::OpTables& op = calc::multiloss_state().op;
  const bool batch = c.batch_mode != 0;
  auto say = [&](std::string_view text) {
    if (message_len > 0) message = blank_pad(text, static_cast<std::size_t>(message_len));
  };

  // 1. The fast work buffer, the graphics switch, the input log; the calculation time.
  std::int32_t timer = 0, hour = 0, minute = 0;
  calc::time_calc(timer, hour, minute);
  store::save_wrkbuf_fast();
  const GraphicsAtCall graphics;
  if (!batch) grf::view().graphics_on = 1;
  int writing = 0, replaying = 0, log_unit = 0, log_count = 0;
  msk::msklog_state(0, writing, replaying, log_unit, log_count);

  // 2. The loss and efficiency files; every way out below closes them.
  int los = -1, eta = -1, open_status = 0;
  {
    std::string comment;
    int flag = 1;
    calc::open_file_data_di(los, flag, comment, 0, "LOS", blank_pad(kTitle, kTitleLength));
    open_status = flag;
    flag = 1;
    calc::open_file_data_di(eta, flag, comment, 0, "eta", blank_pad(kTitle, kTitleLength));
    open_status = std::max(open_status, flag);
  }
  clear_point_results(op);
  auto close_all = [&]() {
    std::string name;
    if (los > 0) io::file_close(los, name, 1, 0);
    if (eta > 0) io::file_close(eta, name, 1, 0);
    los = eta = -1;
  };
  // An interactive run that ends early leaves the graphics on; a batch run never draws.
  auto end = [&]() {
    close_all();
    if (batch) grf::view().graphics_on = graphics.on;
  };
  ierr = 0;
  if (open_status != 0) {
    ierr = 1;
    return end();
  }
  auto fail = [&](std::string_view text, bool shown) {
    ierr = 1;
    say(text);
    if (shown) write_mess(text);
    end();
  };

  // 3. The run's place and the windings.
  write_mess_at(23, 1, -80, "");
  const int windings = model::get_numwb();
  c.ctrl_word_block.set_integer(kWordMoveFlag, 1);
  group = kLossGroup;
  entry = kLossEntry;
  mc.eval_force = 0;
  mc.n_path1 = mc.n_path2 = 0;

  // 4. The machine data of the call.
  rec.move_action = par[0];
  mp.arm_length = par[1];
  rec.num_pol_pair = par[2];
  rec.npols_gen = par[3];
  if (c.coord_system != kCoordPolar) mp.move_period = par[3];
  calc::set_run_speed(par[0] == 0.0f && par[4] == 0.0f ? kDefaultSpeed : par[4]);
  rec.current = par[5];
  mp.nskew = 0;
  mp.fc_radius = par[7] / 1000.0f;

  // 5. No current, no losses to speak of; no pole pair, no period.
  if (par[5] == 0.0f) return fail(" Current is zero", true);
  if (nearest(par[2]) < 1) return fail(" Number of poles = 0 ", true);

  // 6. Temperatures, iteration controls and the boundary check.
  const float current = par[5];
  sc.maxit = 1;
  set_conductor_temperature(par[9]);
  c.ctrl_word_block.set_real(kWordMagnTemp, par[8]);
  rec.nu_move_steps = static_cast<float>(ipar[0]);
  sc.maxcop = fe_contr.error_perm / 100.0f;
  {
    int st = 0;
    std::string text1, text2;
    check_bcond_fast(st, text1, text2);
    if (c.nonlin_flag != 0) sc.maxit = nearest(fe_contr.num_nonl_it);
  }

  // 7. The cogging run without current, recorded in its history slot.
  history.slot(kCoggingSlot).name = "cogg_calc";
  history.slot(kCoggingSlot).group = kCoggingGroup;
  history.slot(kCoggingSlot).entry = kCoggingEntry;
  history.slot(kUnloadedSlot).group = 0;
  model::TplPar cpar{};
  for (std::size_t k = 0; k < 4; ++k) cpar[k] = par[k];
  cpar[7] = par[7];
  cpar[10] = par[8];
  cpar[11] = mp.speed;
  model::TplGpar cgpar{};
  if (!batch) {
    cgpar[0] = gpar[0];
    cgpar[1] = gpar[1];
  }
  model::TplIpar cipar{};
  cipar[0] = ipar[0];
  c.model_part_idx = kLossSlot;
  history.slot(kLossSlot).name = "pm_sym_loss";
  history.slot(kLossSlot).group = kLossGroup;
  history.slot(kLossSlot).entry = kLossEntry;
  std::copy(par.begin(), par.end(), history.slot(kLossSlot).values.begin());
  mp.skew_angle = 0.0f;
  const std::int32_t loss_switch = fe.loss_flag;
  fe.loss_flag = 0;

  // 8. The cogging run.
  {
    int cgroup = kCoggingGroup, centry = kCoggingEntry, st = 0;
    std::string cmessage(static_cast<std::size_t>(kLossCoggingMessageLength), ' ');
    if (services.cogging) {
      services.cogging(cpar, cgpar, cipar, cgroup, centry, st, poc_file, cmessage,
                       kLossCoggingMessageLength);
    } else {
      fast_cogging(cpar, cgpar, cipar, cgroup, centry, st, poc_file, cmessage,
                   kLossCoggingMessageLength);
    }
    if (st != 0) {
      fe.loss_flag = loss_switch;
      write_mess_at(23, 1, 4, cmessage);
      return fail(cmessage, false);
    }
  }

  // 9. The model as before the cogging run.
  store::rest_wrkbuf_fast();
  fe.loss_flag = loss_switch;
  mp.skew_angle = par[10];
  mp.nskew = nearest(par[11]);

  // 10. The movement.
  const MultiLossMotion motion = multi_loss_motion(c.coord_system, nearest(par[0]));
  sc.permode = 0;
  mp.fc_radius2 = 0.0f;
  mc.move_action = motion.move_action;

  // 11. The run's values.
  mc.nsteps = 1;
  mc.first_cur = 0.0f;
  mc.last_cur = 1.0f;
  mc.shape_phase = 0.0f;
  if (par[1] == 0.0f) par[1] = 1.0f;
  mp.arm_length = par[1];
  mp.num_par_wdgs = par[6] > 1.0f ? par[6] : 1.0f;
  mp.num_pol_pair = nearest(par[2]);
  if (c.coord_system == kCoordPolar) mp.move_period = 360.0f / static_cast<float>(mp.num_pol_pair);
  mp.npols_gen = nearest(par[3]);
  if (mp.npols_gen < 1 || motion.poles_forced) mp.npols_gen = 1;
  if (motion.rotating) {
    mp.npols_gen = std::min(mp.npols_gen, 2 * mp.num_pol_pair);
    mc.nmove = mc.num_move_pos = ipar[0];
    mc.n_beta = 1;
    mc.range_phi = gpar[0];
    mc.phi_start = 0.0f;
    mc.move_start = gpar[1];
  } else {
    mp.move_period = par[3];
    mc.nmove = mc.num_move_pos = ipar[0];
    mc.n_beta = 1;
    mc.range_phi = mc.phi_start = mc.move_start = 0.0f;
    if (motion.move_action == 1) {
      mc.range_phi = gpar[0];
      mc.phi_start = c.coord_system == kCoordRz ? std::fabs(gpar[1]) : gpar[1];
    } else {
      mc.nmove = mc.num_move_pos = 0;
    }
  }

  // 12. Windings.
  if (windings == 0) return fail(" windings not defined ", false);

  // 13. The current-waveform file: its windings and their shape.
  {
    std::string path, finder_message;
    int st = 0;
    find_poc_file(trimmed(poc_file), path, st, finder_message, kLookupMessageLength);
    if (st != 0) path.clear();
    const float skew = mp.skew_angle;
    const int skew_steps = mp.nskew;
    std::string text;
    model::PocFileData table;
    // A file that is not there is not asked for: the reader found or wrote it.
    const int read = path.empty() ? 1 : calc::open_list_vc_file(0, 0, 1, path, text, table);
    mp.skew_angle = skew;
    mp.nskew = skew_steps;
    model::CadParamHistory::Slot& slot = history.slot(kPocSlot);
    slot.values[2] = mp.skew_angle;
    slot.values[3] = static_cast<float>(mp.nskew);
    slot.values[4] = 2.0f;
    c.model_part_idx = kPocSlot;
    if (read != 0) return fail(" No files or Error in read file xx.poc ", false);
    state().model.templates->current_file = path;
    if (c.coord_system == kCoordPolar)
      mp.move_period = 360.0f / static_cast<float>(mp.num_pol_pair);
  }

  // 14. The windings of the run, one ampere each.
  const int run_windings = std::clamp(wdg.key_count, 0, calc::kMaxRunWindings);
  for (int i = 0; i < run_windings; ++i) {
    const int key = wdg.keys[static_cast<std::size_t>(i)];
    if (key >= 1 && key <= kRunWindingKeys) calc::set_wdg_current(key, 1.0f, 0.0f);
  }
  mc.num_windings = run_windings;
  mp.peak_current = current;
  int path_error = 0;
  {
    std::string text(kPathMessageLength, ' ');
    input_fast_path(1, path_error, text);
  }
  // 15. A path that cannot be set up: the run goes on and says so.
  if (path_error >= 1) {
    ierr = 1;
    say(" Location of movepath wrong ");
    write_mess(" Location of movepath wrong ");
  }

  // 16. The currents over one period. The operating points give their currents in amperes,
  // which the loss run takes as the factor of every source: the sources are one ampere (peak)
  // per unit, so that a point of the current I is solved at I, not at I times the current of
  // the call.
  calc::plot_wdg_currents(current);
  for (int i = 0; i < run_windings; ++i) wdg.amplitude[static_cast<std::size_t>(i)] = 1.0f;

  // 17. The period of the movement.
  if (!(mp.move_period > 0.0f)) {
    return fail(motion.rotating ? " 2xpole-with in [degree] not defined  "
                                : " 2xpole-with in [mm] not defined  ",
                true);
  }

  // 18. One current step at the full current.
  calc::set_current_steps();

  // 19. The electrical frequency (the loss run scales the sector to the machine itself; an r-z
  // model counts per its linear multiplier, not per length).
  if (c.coord_system == kCoordRz) mp.arm_length = 1.0f;
  float frequency = static_cast<float>(mp.num_pol_pair) * mp.speed / 60.0f;
  if (c.coord_system != kCoordPolar) frequency = mp.speed * 1000.0f / mp.move_period;
  mc.loss_freq = frequency;
  fe.loss_frequency = frequency;

  // 20. The protocol.
  loss_protocol_line("PM Syn Loss calculation");

  // 21. The operating points.
  calc::OperatingPoints points;
  int op_status = 0;
  {
    std::string path, finder_message;
    int st = 0;
    find_qsl_file(trimmed(op_file), path, st, finder_message, kLookupMessageLength);
    if (st != 0) path.clear();
    if (path.empty() && batch) {
      // A batch run asks for no file.
      write_mess("FILE NOT FOUND");
      op_status = 1;
    } else {
      op_status = calc::open_ntbi_file(path, points);
    }
    state().model.templates->ntib_file_name = path;
  }
  if (points.count < 1 && op_status > 0) {
    ierr = 1;
    return end();
  }
  op.op_count = std::clamp(points.count, 0, calc::kMaxOpPoints);
  op.op_count = std::min<int>(op.op_count, static_cast<int>(points.speeds.size()));
  for (int i = 0; i < op.op_count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    op.op_speed[at] = points.speeds[at];
    op.op_current[at] = points.currents[at];
    op.op_beta[at] = at < points.betas.size() ? points.betas[at] : 0.0f;
  }
  op.cond_temp = par[9];

  // 22. The loss run.
  grf::view().graphics_on = graphics.on;
  model::redraw_pictures();
  model::draw_ndchn(1);
  calc::LossEngineArgs args;
  args.phases = kPhases;
  if (c.problem_type == kProblemMagnetostatic) {
    if (services.loss_run) {
      services.loss_run(args);
    } else {
      calc::calc_field_multi_loss(args);
    }
    // 23. The radius used, or none after a failed run.
    if (args.status > 0) {
      par[7] = 0.0f;
      const char* text = args.status == kPathRefused
                             ? " Problem with move path definition, co_system wrong "
                             : " problem with loss calculation ";
      ierr = 1;
      say(text);
      write_mess(text);
    } else {
      par[7] = mp.fc_radius * 1000.0f;
    }
    op.stator_resistance = args.resistance;
  }

  // 24. The sections of the result files.
  store::save_wrkbuf();
  calc::time_calc(timer, hour, minute);
  set_conductor_temperature(par[9]);
  const std::string& op_name = state().model.templates->ntib_file_name;
  float turns = 0.0f;
  {
    const model::WbTable& wb = model::db().wb_table;
    const int first = wdg.key_count > 0 ? wdg.keys[0] : 0;
    if (first > 0 && wb.in_use(first)) turns = wb.nturns[static_cast<std::size_t>(first)];
  }
  calc::print_basic_losses_data(los);
  calc::print_multi_loss_data(los, 0.0f, op_name, turns);
  calc::print_multi_eta_data(eta, 0.0f, op_name, turns);
  calc::write_time_calc(los, timer);
  loss_protocol_line("End PM Syn Loss calculation");
  end();
}

}  // namespace quelm::qsl
