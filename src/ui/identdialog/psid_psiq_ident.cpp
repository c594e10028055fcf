/*
 * Runs an interactive flux identification over a grid of d- and q-axis currents, from the
 * current-shape preview to the result file. The operating mask writes its entries straight into
 * the machine data, control words and identification tables, so the motion, force-path and run
 * steps after it depend on its having finished. The solving itself goes through callbacks in a
 * services struct, with the hooks replacing the default no-load and grid solvers when set. Once
 * the dialogue is set up, every exit passes through one common closing step, which gets back the
 * value saved at set-up.
 */
#include "ui/identdialog/psid_psiq_ident.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/run_report.h"
#include "base/text_helpers.h"
#include "calc/eval/machine_data_block.h"
#include "calc/eval/result_file_header.h"
#include "calc/ident/dialog/ident_currents.h"
#include "calc/ident/dialog/ident_dialog_values.h"
#include "calc/ident/dialog/ident_motion.h"
#include "calc/ident/dialog/ident_run_reset.h"
#include "calc/ident/dialog/psid_psiq_dialog_run.h"
#include "calc/ident/dialog/psi_dialog_tables.h"
#include "calc/ident/dialog/psi_noload.h"
#include "calc/ident/dialog/psid_psiq_run.h"
#include "calc/ident/dqgrid/calc_psid_psiq_grid.h"
#include "calc/ident/dqgrid/file_airgap_four_id_iq.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "calc/losses/current_shape_file.h"
#include "calc/magstat/calc_timer.h"
#include "calc/magstat/field_assembly.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/current_steps.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/multi/phase_wdg_entries.h"
#include "model/runs/position_eval_tables.h"
#include "calc/multirun/curve_utilities.h"
#include "calc/multirun/entity_tests.h"
#include "calc/multirun/multi_run.h"
#include "calc/pmchar/fem_syn_noload_draw.h"
#include "calc/pmsim/optimize_be.h"
#include "calc/pmsim/write_machine_excitation.h"
#include "calc/solver/solver_control.h"
#include "calc/eval/eval_state.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/db/db_elements.h"
#include "model/db/db_subregions_windings.h"
#include "model/draw/picture_management.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mc_reluct.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "model/templates/template_state.h"
#include "model/windings/phase_windings.h"
#include "model/windings/winding_tables.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/mask_library.h"
#include "calc/fastrun/fast_frame_services.h"
#include "qsl/backends/fast_script_services.h"
#include "calc/ident/fastdrivers/psid_psiq_grid.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/buffers/work_buffers.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/protocol_file.h"
#include "ui/cadmenus/ldlq_menu_values.h"
#include "ui/identdialog/ident_current_preview.h"
#include "ui/identdialog/ident_force_path.h"
#include "ui/stagemenus/field_calc_menu.h"
#include "ui/stagemenus/multi_calc_pages.h"

namespace quelm::ui {

namespace psid_psiq_ident {
namespace {

constexpr int kGroup = 16, kEntry = 17;
constexpr int kFields = 15;
// Serves both as the history slot filled after the mask and as the model part index set at that
// point.
constexpr int kHistorySlot = 5;
constexpr int kMaxMoves = 200;
constexpr const char* kMaskTitle = "  Psid-Psiq-Identification";
constexpr const char* kChange = "Would you like to change motor data ? ( Yes/No )";
constexpr const char* kReluctanceNote = " Reluctance motor : angle beta = 45 degree ";
constexpr const char* kPeriodNote = "  2 X TAU_POL  from file.poc corrected ";

// Rounds to the nearest integer with halves away from zero, so a mask value of 2.9999 gives 3
// where a plain cast would give 2.
int nint(double v) { return static_cast<int>(std::lround(v)); }

// Mask fields count from 1 while the value array counts from 0, so VAL_11 belongs to v[10].
std::string val_name(int k) { return "VAL_" + std::to_string(k); }

void show(std::string_view name, float value) {
  int term = 0, status = 0;
  msk::mskreal(name, msk::kEditShow, value, 0, term, status);
}

// Edits the value in place and then shows it again. Callers that correct the entry afterwards have
// to call show once more, or the mask keeps the uncorrected number.
void read(std::string_view name, float& value) {
  int term = 0, status = 0;
  msk::mskreal(name, msk::kEditInput, value, 4, term, status);
  show(name, value);
}

void show_text(std::string_view name, std::string text) {
  int term = 0, status = 0;
  msk::mskchar(name, msk::kEditShow, text, 0, term, status);
}

// The one table cell, for group 16 and entry 17, that the mask loads from and store_values writes
// to. Both must use it for the values to come back on the next call.
std::size_t slot_cell() { return model::CadParamTable::cell(kGroup, kEntry); }

// The values kept in the parameter table between calls.
void store_values(const PsiOperatingData& op, float radius_mm) {
  model::CadParamTable& t = *state().model.cad_params;
  for (int k = 0; k < kFields; ++k)
    t.value[static_cast<std::size_t>(k)][slot_cell()] = op.val[static_cast<std::size_t>(k)];
  // Replaces the entry just copied from val[10], so the table keeps the radius handed in by the
  // run, in millimetres, and not the one typed in the mask. The order of the two writes matters.
  t.value[10][slot_cell()] = radius_mm;
  t.gvalue[0][slot_cell()] = op.speed;
  model::ParamLines lines;
  std::string title;
  int nlines = 0;
  // The texts are fetched again so that they are stored beside the values, each held in a fixed
  // field of 53 characters.
  model::input_text(kGroup, kEntry, lines, title, nlines);
  for (int k = 0; k < kFields; ++k)
    t.param_line[static_cast<std::size_t>(k)][slot_cell()] =
        FixedText<53>(lines[static_cast<std::size_t>(k)]);
}

// The grid of currents of the fast drivers, its angles, amplitudes and largest |Iq| in the
// identification tables.
calc::PsidPsiqGridLayout current_grid(const std::array<float, 6>& r, bool reluctance) {
  calc::IdentGrid& ig = *state().calc.ident_grid;
  calc::PsidqGrid grid;
  // The arguments follow the order of psi_ranges, which is Iq max, Iq min, Id max, Id min, Id
  // step, Iq step. The call therefore passes Id min, Id max, Iq min, Iq max and then the two
  // steps.
  calc::psidq_current_grid(r[3], r[2], r[1], r[0], r[4], r[5], reluctance, grid);
  // The tables are indexed by d column first and q row second. Only the first n_d by n_q cells are
  // written, so readers have to take the counts from the returned layout.
  for (int j = 0; j < grid.n_d; ++j) {
    const auto cj = static_cast<std::size_t>(j);
    ig.angles[cj] = grid.col_beta[cj];
    for (int i = 0; i < grid.n_q; ++i) {
      const auto ri = static_cast<std::size_t>(i);
      ig.grid_amp[cj][ri] = grid.amp[cj][ri];
      ig.grid_angle[cj][ri] = grid.beta[cj][ri];
    }
  }
  ig.currents[0] = grid.max_abs_iq;
  return {grid.n_d, grid.n_q, grid.column_added, grid.scale};
}

}  // namespace
}  // namespace psid_psiq_ident

// On true, the machine data already hold the entries and op.read is set. For an r-z model it
// returns after opening the mask, with op.read still false, which the closing step receives.
bool psid_psiq_operating_mask(PsiOperatingData& op, int magnets) {
  using namespace psid_psiq_ident;  // NOLINT(google-build-using-namespace)
  ProgramState& s = state();
  ControlState& c = control();
  MachineParam& mp = *s.base.machine;
  calc::IdentGrid& ig = *s.calc.ident_grid;
  model::MagnetDefaults& mag = *s.model.magnet;
  op.linear = c.coord_system != kCoordPolar;
  msk::open_mask(op.linear ? "MFPM_LIN" : "MFPM_ROT", 0);
  if (c.coord_system == kCoordRz) return false;

  model::ParamLines lines;
  std::string title;
  int nlines = 0;
  model::input_text(kGroup, kEntry, lines, title, nlines, 39, 40);
  show_text("TITLE", kMaskTitle);
  for (int k = 1; k <= kFields; ++k)
    show_text("TEXT" + std::to_string(k), lines[static_cast<std::size_t>(k - 1)]);

  // The stored values, the defaults in place of zeros: the limits and steps from the current
  // of the last identification.
  const model::CadParamTable& t = *s.model.cad_params;
  auto& v = op.val;
  for (int k = 0; k < kFields; ++k) v[static_cast<std::size_t>(k)] = t.value[static_cast<std::size_t>(k)][slot_cell()];
  const float ref = calc::ident_currents().ident_ref_current;
  // With a reference current of 10 the defaults are Id from 0 down to -10, Iq from 10 down to 0,
  // and raw steps of -10 and 10. Entries 10 and 14 default to themselves, so a zero radius or
  // period stays zero.
  const float defaults[kFields] = {0.0f, -ref, ref, 0.0f, -ref, ref,
                                   mp.skew_angle, static_cast<float>(mp.nskew),
                                   c.ctrl_word_block.real(kWordMagnTemp), mp.num_par_wdgs,
                                   v[10], mp.arm_length, static_cast<float>(mp.num_pol_pair),
                                   static_cast<float>(mp.npols_gen), v[14]};
  // Zero means not set here. A lower Id limit stored as 0 therefore comes back as the negative
  // reference current.
  for (int k = 0; k < kFields; ++k)
    if (v[static_cast<std::size_t>(k)] == 0.0f) v[static_cast<std::size_t>(k)] = defaults[k];
  // Iron length and pole counts are taken from the machine even when the table holds other values,
  // so a model changed since the last call is not overruled by old entries.
  v[11] = mp.arm_length;
  v[12] = static_cast<float>(mp.num_pol_pair);
  v[13] = static_cast<float>(mp.npols_gen);
  op.speed = mp.speed;
  for (int k = 1; k <= kFields; ++k) show(val_name(k), v[static_cast<std::size_t>(k - 1)]);
  show("GENNUT", op.speed);

  c.model_part_idx = 4;
  calc::PathSlot& path = calc::path_slot(calc::kSlotForcePath1);
  int answer = 2;
  do {
    // The circle of the mask's radius is shown, and a path kept from an earlier run is
    // dropped: the force path of this run follows the radius entered below.
    if (mp.fc_radius > 0.0f && c.coord_system == kCoordPolar) {
      ident_mask_circle(mp.fc_radius, 1);
      path.count = 0;
    }
    read(val_name(1), v[0]);
    read(val_name(2), v[1]);
    // The two limits may be typed in either order. From here on v[0] is the upper and v[1] the
    // lower one, which the step below relies on, and the fields are redrawn only if they were
    // exchanged.
    const calc::IdentLimits d = calc::ident_limits(v[0], v[1]);
    v[0] = d.max;
    v[1] = d.min;
    if (d.exchanged) {
      show(val_name(1), v[0]);
      show(val_name(2), v[1]);
    }
    read(val_name(3), v[2]);
    read(val_name(4), v[3]);
    const calc::IdentLimits q = calc::ident_limits(v[2], v[3]);
    v[2] = q.max;
    v[3] = q.min;
    if (q.exchanged) {
      show(val_name(3), v[2]);
      show(val_name(4), v[3]);
    }
    read(val_name(5), v[4]);
    // The step is fitted to the width of the range, so the limits must be ordered first. With Id
    // from 0 to -10 the width passed is 10.
    v[4] = calc::ident_current_step(v[4], v[0] - v[1]);
    show(val_name(5), v[4]);
    read(val_name(6), v[5]);
    v[5] = calc::ident_current_step(v[5], std::fabs(v[2] - v[3]));
    show(val_name(6), v[5]);
    // The order differs from the mask: the q limits come before the d limits, then the d step and
    // the q step. current_grid unpacks its input by these positions, so change both together.
    ig.psi_ranges = {v[2], v[3], v[0], v[1], v[4], v[5]};

    int status = 0, key = 0;
    calc::find_field_winding(status, key, 0.0f);
    // Both conditions are needed: a model without magnets that has a field winding is still
    // excited and does not count as a reluctance motor.
    op.reluctance = magnets == 0 && status < calc::kFieldWdgFound;
    if (op.reluctance) write_mess_at(23, 4, 0, kReluctanceNote);

    read(val_name(7), v[6]);
    read(val_name(8), v[7]);
    mp.skew_angle = v[6];
    // The section count is rounded for the machine, while v[7] keeps the number as typed. The run
    // input rounds that value again in the same way.
    mp.nskew = nint(v[7]);
    const std::string_view note = calc::ident_skew_note(v[6], mp.nskew);
    if (!note.empty()) write_mess_at(24, 1, 4, note);

    read(val_name(9), v[8]);
    // The temperature goes to the same control word that supplies the default for this field, and
    // the magnet factor is derived from it at once so that the two stay in step.
    c.ctrl_word_block.set_real(kWordMagnTemp, v[8]);
    mag.temp_factor = calc::ident_temperature_factor(v[8], mag.temcoefbr);
    read(val_name(10), v[9]);
    v[9] = calc::ident_parallel_windings(v[9]);
    mp.num_par_wdgs = v[9];
    show(val_name(10), v[9]);
    // The radius of a path over two air gaps stays as it was defined.
    if (calc::path_slot(calc::kSlotForcePath2).count == 0) {
      read(val_name(11), v[10]);
      // The mask works in millimetres and the machine in metres: an entry of 45 is stored as
      // 0.045. The copy in fc_radius_old is updated together with it.
      mp.fc_radius = v[10] / 1000.0f;
      s.calc.multi_ctrl->fc_radius_old = mp.fc_radius;
    }
    read(val_name(12), v[11]);
    // A zero iron length is replaced by 1 before it reaches the machine data.
    if (v[11] == 0.0f) v[11] = 1.0f;
    mp.arm_length = v[11];
    show(val_name(12), v[11]);
    // A linear model is fixed at one pole pair and two poles, so those fields are not read. The
    // period field starts from the machine's current movement period.
    if (op.linear) {
      mp.num_pol_pair = 1;
      mp.npols_gen = 2;
      v[12] = 1.0f;
      v[13] = 2.0f;
      v[14] = mp.move_period;
      show(val_name(13), v[12]);
    } else {
      read(val_name(13), v[12]);
      // The pole pairs have to be settled before the movement period is corrected further down,
      // because that correction uses them. The corrected count is written back so that mask and
      // machine agree.
      mp.num_pol_pair = calc::ident_pole_pairs(v[12]);
      v[12] = static_cast<float>(mp.num_pol_pair);
      show(val_name(13), v[12]);
      read(val_name(14), v[13]);
      mp.npols_gen = calc::ident_poles_simulated(v[13]);
      v[13] = static_cast<float>(mp.npols_gen);
      show(val_name(14), v[13]);
    }
    read(val_name(15), v[14]);
    show("GENNUT", op.speed);
    // Without a radius there is no circle to follow, so the old points are dropped and a new path
    // is requested for the path step after the motion.
    if (mp.fc_radius == 0.0f) {
      s.calc.multi_ctrl->path_new = 1;
      path.count = 0;
    }
    if (mp.fc_radius > 0.0f && c.coord_system == kCoordPolar && path.count > 0)
      ident_mask_circle(mp.fc_radius, 1);
    // The linear period decides the machine kind of the runs that follow, whatever an
    // earlier calculation left in the run words.
    if (v[14] > 0.0f) {
      op.linear = true;
      s.calc.multi_ctrl->linear_flag = 1;
      write_mess_at(20, 15, 4, " [m/s]");
      mp.move_period = v[14];
      read("GENNUT", op.speed);
    } else {
      op.linear = false;
      s.calc.multi_ctrl->linear_flag = 0;
      c.coord_system = kCoordPolar;
      write_mess_at(20, 15, 4, "   [1/min]");
      read("GENNUT", op.speed);
      bool corrected = false;
      // Any correction is stored in the machine data directly, and the note is shown only when the
      // period was in fact changed.
      mp.move_period = calc::ident_rotating_period(mp.move_period, mp.num_pol_pair, corrected);
      if (corrected) write_mess(kPeriodNote);
    }
    // Answer 2 repeats the whole pass with the current entries as starting values. It is set again
    // each time, so an earlier answer does not carry over.
    answer = 2;
    choice_dialog(kChange, kChoiceNoYes, answer);
  } while (answer == 2);

  c.model_part_idx = kHistorySlot;
  model::CadParamHistory::Slot& h = s.model.cad_history->slot(kHistorySlot);
  h.name = FixedText<15>(std::string(trimmed(s.model.cad_params->name(kGroup, kEntry).view())));
  h.text = FixedText<80>("   psid-psiq-Identification");
  // The label and the run speed use op.linear as the loop left it, since the period entry may have
  // changed the kind found from the co-ordinates at the start.
  h.count_labels[0] = FixedText<40>(op.linear ? " Speed [m/s]" : " Rotor speed [1/min]");
  calc::set_run_speed(op.speed, !op.linear);
  op.read = true;
  return true;
}

// Empty hooks select the default solvers and leave the choice of the current-shape file to the
// user.
void fem_psid_psiq_ident() { fem_psid_psiq_ident_with({}); }

void fem_psid_psiq_ident_with(const PsidPsiqHooks& hooks) {
  using namespace psid_psiq_ident;  // NOLINT(google-build-using-namespace)
  ProgramState& s = state();
  MachineParam& mp = *s.base.machine;
  calc::MultiCtrl& mc = *s.calc.multi_ctrl;
  calc::IdentGrid& ig = *s.calc.ident_grid;
  io::FileUnits& units = *s.io.file_units;

  // Start.
  calc::PsidPsiqDialogServices dialog_services;
  dialog_services.save_tmp = [] { store::save_wrkbuf_tmp(); };
  dialog_services.protocol = [](std::string_view text) { qsl::fast_protocol_line(text); };
  // The returned value has to survive until psid_psiq_dialog_end, so every return below this point
  // goes through common_end or fail_run.
  const float demagn_kept = calc::psid_psiq_dialog_set_up(dialog_services);

  PsiOperatingData op;
  std::int32_t timer = 0;
  std::vector<int> side_files;
  // Captures by reference, so it passes on the timer and mask values as they stand at the moment
  // of the exit. After an early exit op.read is still false.
  auto common_end = [&]() {
    const calc::PsidPsiqDialogEnd end{demagn_kept, timer, op.read, op.val[6], op.val[7]};
    calc::psid_psiq_dialog_end(end, side_files, dialog_services);
  };
  // Used when the run reports failure. It resets the path mode, magnet temperature factor and
  // force radius before the common end, so that values set for this run do not remain in the model
  // state.
  auto fail_run = [&]() {
    mc.path_mode = 1;
    s.model.magnet->temp_factor = 1.0f;
    mp.fc_radius = 0.0f;
    common_end();
  };

  // The current-shape file and its preview.
  IdentPreview preview;
  ident_current_preview(preview, true, hooks.poc_file);
  // Declining clears the current index and the number of move positions, but does not itself end
  // the dialogue; the preview status decides that.
  if (preview.declined) {
    mc.id_cur_index = 0;
    mc.num_move_pos = 0;
  }
  if (preview.status != 0) return common_end();
  if (!psid_psiq_operating_mask(op, preview.magnets)) return common_end();
  // Copied only after the mask has returned, because its loop can change the machine kind.
  const bool linear = op.linear;
  const bool reluctance = op.reluctance;

  // The motion.
  calc::psid_motion_start();
  msk::open_mask("MFMULTI", 0);
  calc::psid_motion_sources();
  // Blanks the two message rows where the mask may have left the reluctance and skew notes.
  write_mess_at(23, 1, 0, std::string(75, ' '));
  write_mess_at(24, 1, 0, std::string(75, ' '));
  const IdentLogState log = ident_path_options();
  const int replaying = log.replaying ? 1 : 0;
  calc::psid_motion_range(log.replaying);
  // The motion mask is edited only with a user present. A replay or an unattended run goes on with
  // the range set just before.
  if (!log.replaying && !unattended_run()) motion_param();
  calc::psid_motion_words(linear);

  // The force path: kept, the circle of the mask's radius, one or two picked circles (the
  // outer one is the force path), or a polyline, on the model drawn again over the preview.
  ident_show_model();
  if (mc.path_new == 0) ident_mark_kept_paths();
  {
    float skew = mp.skew_angle;
    int term = 0, st = 0;
    msk::mskreal("SKEW", msk::kEditShow, skew, 0, term, st);
  }
  // A rotating machine ends the dialogue if no path results. A linear one asks for a polyline only
  // when a new path is wanted, and otherwise keeps the existing points.
  if (!linear) {
    if (!ident_rotating_path(log, kPsidPsiqPathTexts)) return common_end();
  } else if (mc.path_new == 1) {
    ident_polyline_path(kIdentLinearPathPrompt);
  }
  const calc::PathSlot& p1 = calc::path_slot(calc::kSlotForcePath1);
  // Fewer than three points are not accepted as a force path, so the run does not start. This also
  // catches a linear model whose kept path is empty.
  if (p1.count < 3) return common_end();

  // The run: windings, no-load run, current angles, the grid run and the result tables.
  calc::PsidPsiqRunInput run;
  run.skew_angle = op.val[6];
  run.skew_sections = nint(op.val[7]);
  run.reluctance = reluctance;
  run.linear = linear;
  run.replaying = replaying != 0;
  run.exc_present = preview.exc_present;
  run.se_current = preview.se_current;
  // The ampere-turns are filled from the preview only when exc_present is 0; otherwise the field
  // keeps its initial value.
  if (preview.exc_present == 0) run.se_ampere_turns = preview.exc_current;
  run.result_unit = units.result_unit;
  calc::PsidPsiqRunServices services;
  services.save_model = [] { store::save_wrkbuf(); };
  services.save_fast = store::save_wrkbuf_fast;
  services.restore_fast = store::rest_wrkbuf_fast;
  services.field_options = [] {
    std::vector<int> menu;
    field_calc_option(menu);
  };
  // The callbacks hold references to the hooks and to op, so they must not be used after this
  // function has returned.
  services.noload_run = [&hooks](calc::MultiRunArgs& args) {
    if (hooks.noload_run) {
      hooks.noload_run(args);
    } else {
      qsl::run_fast_field_multi(args);
    }
  };
  services.current_grid = current_grid;
  services.grid_run = [&hooks](calc::PsidPsiqGridArgs& loop) {
    if (hooks.grid_run) {
      hooks.grid_run(loop);
    } else {
      calc::calc_psid_psiq_grid(loop);
    }
  };
  // Storing the mask values is left to the run, which supplies the radius in millimetres when it
  // makes this call.
  services.keep_values = [&op](float radius_mm) { store_values(op, radius_mm); };
  const calc::PsidPsiqRunResult done = calc::psid_psiq_run(run, services, timer);
  // A failed run needs the extra resets, while a run that merely ended goes straight to the common
  // closing. Neither goes on to the menu values or the Fourier section.
  if (done.end == calc::PsidPsiqRunEnd::kFailed) return fail_run();
  if (done.end == calc::PsidPsiqRunEnd::kEnded) return common_end();

  // The menu values dialog waits for a user: not during a replay. Its current is the RMS value
  // of this identification's first current.
  if (grf::view().graphics_on != 0 && replaying == 0 && !unattended_run())
    set_ldlq_menu_values(kPsidPsiqTables);
  // The Fourier section is written only with a result unit above zero. The spans cover just the
  // first n_rows entries of the grid tables, so rows beyond this run's count are left out.
  if (units.result_unit > 0) {
    int u = units.result_unit;
    const std::span<const calc::IdIqGridRow> id(ig.grid_id.data(), static_cast<std::size_t>(done.n_rows));
    const std::span<const calc::IdIqGridRow> iq(ig.grid_iq.data(), static_cast<std::size_t>(done.n_rows));
    calc::file_airgap_four_id_iq(u, done.n_iq, done.n_rows, id, iq);
  }
  common_end();
}

}  // namespace quelm::ui
