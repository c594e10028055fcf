/*
 * Runs the psi-d/psi-q identification of a rotating machine in one call: it checks the parameter
 * vector, runs the model at no load over one movement period, then computes flux linkages and
 * torque on a grid of d and q currents and writes the tables to the result file. Control goes
 * straight down through numbered steps, and the engines called on the way take most of their input
 * from the shared program state, so the order of the assignments matters. The small helpers before
 * the main function order the current ranges and limit the position and skew counts. A way out
 * passes through one closing lambda that ends the files and sets the skew.
 */
#include "qsl/backends/fast_psid_psiq.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/run_report.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/induction_range.h"
#include "calc/eval/machine_data_block.h"
#include "calc/eval/result_file_header.h"
#include "calc/ldlq/calc_psid_psiq_grid.h"
#include "calc/losses/current_shape_file.h"
#include "calc/magstat/calc_timer.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/current_steps.h"
#include "calc/multi/multi_ctrl.h"
#include "calc/multi/multi_wdg_tab.h"
#include "calc/multi/phase_wdg_entries.h"
#include "calc/multirun/curve_utilities.h"
#include "calc/multirun/entity_tests.h"
#include "calc/multirun/multi_run.h"
#include "calc/pmsim/optimize_be.h"
#include "calc/pmsim/wdg_current_polygon.h"
#include "calc/pmsim/write_machine_excitation.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "model/db/db_elements.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mc_reluct.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "model/templates/tpl_param_rec.h"
#include "model/templates/template_state.h"
#include "model/windings/machine_data.h"
#include "model/windings/phase_windings.h"
#include "model/windings/poc_file.h"
#include "model/windings/winding_tables.h"
#include "msk/mask_front.h"
#include "msk/mask_library.h"
#include "calc/fastrun/fast_frame_services.h"
#include "qsl/backends/fast_script_services.h"
#include "qsl/backends/fast_path_setup.h"
#include "qsl/backends/psid_psiq_grid.h"
#include "qsl/backends/psid_psiq_tables.h"
#include "qsl/runtime/script_file_finders.h"
#include "store/buffers/work_buffers.h"
#include "store/modelfile/model_file.h"

namespace quelm::qsl {

namespace {

// Steps of one axis at most; one more value is the 0.001 A column of a grid without zero d.
constexpr int kPsidqAxisSteps = 15;
// Message width used when the caller passes a length of 0 or less.
constexpr std::size_t kPsidqMessageLength = 80;
constexpr int kPsidqFinderLength = 60;
constexpr int kPsidqWindingKeys = 200;
constexpr int kPsidqPhasePositions = 12;  // runs of at most this many positions rebuild them
constexpr int kPsidqGroup = 11, kPsidqGroupExcited = 16, kPsidqEntry = 7;
constexpr int kPsidqHistorySlot = 6;
constexpr int kPsidqRunCondition = 119;  // an engine condition that counts as success
constexpr int kPsidqNoIron = 11;
constexpr int kPsidqMaxSkewSteps = 800, kPsidqCutSkewSteps = 797;
constexpr int kPsidqExcitationColour = 2;

constexpr const char* kPsidqOpenFailed = "  ERROR IN READ FILE";
constexpr const char* kPsidqLinear = "Not implemented for linear motors";
constexpr const char* kPsidqNoWindings = " windings not defined ";
constexpr const char* kPsidqNoPoc = " No files or Error in read file xx.poc ";
constexpr const char* kPsidqPeriod = " 2xpole-with in [degree] not defined  ";
constexpr const char* kPsidqPolesMismatch = " Mismatch in number of poles  ";
constexpr const char* kPsidqPolesSimMismatch = " Mismach in number of poles simulated  ";
constexpr const char* kPsidqNoPath = " Move path nt defined";
constexpr const char* kPsidqNoIronText = "Rotor has no iron";
constexpr const char* kPsidqNoloadFailed = " Error in PM-Syn-motor calc. ";
constexpr const char* kPsidqFewMoves = " Movesteps = 0, No-Load only ";
constexpr const char* kPsidqNoAmplitude = " Identification stopped: a winding carries no current ";
constexpr const char* kPsidqTooManyHalf =
    " Identification stopped: more than 400 positions over half a period ";
constexpr const char* kPsidqLoopFailed = " Error in psid-psiq-Identification ";

// Rounds to nearest with halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3. Counts that
// arrive as floats in par pass through here.
int psidq_nint(float v) { return static_cast<int>(std::lround(v)); }

// One axis of step 5: the ordered limits, the step made positive and corrected.
void psidq_order_axis(float& max_value, float& min_value, float& step) {
  // The limits are swapped first so that the range cannot be negative. A step of 0 or one not
  // smaller than the range becomes the whole range, which leaves the two end values.
  if (min_value > max_value) std::swap(min_value, max_value);
  const float range = max_value - min_value;
  float delta = std::fabs(step);
  if (delta == 0.0f || delta >= range) delta = range;
  // The test for a positive step keeps an axis with equal limits from dividing 0 by 0; its step
  // stays 0. Example: -100 to 0 with step 5 would need 20 steps, more than 15, so the step becomes
  // 100 / 15 = 6.67.
  if (std::fabs(delta) > 0.0f && std::lround(range / delta) > kPsidqAxisSteps)
    delta = range / static_cast<float>(kPsidqAxisSteps);
  step = delta;
}

// The settings the call changes for its run and puts back on every way out.
struct PsidqSwitches {
  // The initialisers read the program state when the object is constructed, so the object has to
  // be created before the run writes its own skew to the machine.
  float skew_angle = state().base.machine->skew_angle;
  int nskew = state().base.machine->nskew;
  int graphics_on = grf::view().graphics_on;
};

}  // namespace

// Rewrites par in place: 8 and 9 become the upper and lower d limit, 10 and 11 the upper and lower
// q limit, 12 and 13 the positive d and q steps. Later steps rely on this order, for example when
// they take par[10] as the largest q current.
void psidq_order_current_ranges(model::TplPar& par) {
  psidq_order_axis(par[8], par[9], par[12]);
  psidq_order_axis(par[10], par[11], par[13]);
  // The grid adds a column at Id = 0.001 A when no d value is 0: 16 values would make 17, so
  // the d step then leaves 15.
  const float range_d = par[8] - par[9];
  // Runs after both axes are ordered, because the count needs the corrected step. Example: -155 to
  // -5 with step 10 gives 16 values and none is 0, so the step grows to 150 / 14 = 10.71 and 15
  // values remain, with room for the extra column.
  if (par[12] > 0.0f && std::lround(range_d / par[12]) + 1 >= kPsidqCols &&
      !psidq_d_axis_has_zero(par[9], par[8], par[12], par[11], par[10]))
    par[12] = range_d / static_cast<float>(kPsidqCols - 2);
}

// The sign of the requested count is dropped and the count capped. With a positive skew angle the
// skew steps are limited to three per position: a request of -30 with 100 skew steps gives 30
// positions and 90 steps. With an angle of 0 or below the skew steps pass through unchanged.
PsidqMoves psidq_move_positions(int requested, float skew_angle, int skew_steps) {
  PsidqMoves m;
  m.positions = std::min(std::abs(requested), kPsidqMaxMoves);
  m.skew_steps = skew_steps;
  if (skew_angle > 0.0f) {
    m.skew_steps = std::min(skew_steps, 3 * m.positions);
    if (m.skew_steps > kPsidqMaxSkewSteps) m.skew_steps = kPsidqCutSkewSteps;
  }
  return m;
}

// par, gpar, ipar, group and entry are both input and output: corrected values are written back,
// and group and entry end as the macro of the kind of machine found. ierr is 0 on success, 11 when
// the rotor has no iron, and otherwise not 0 with the reason in message. An ierr of 1 can also
// come with complete tables, when the pole counts of the model differ from the parameters.
void fast_psid_psiq(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                    int& entry, int& ierr, const std::string& file, std::string& message,
                    int message_len) {
  ProgramState& s = state();
  ControlState& c = control();
  MachineParam& mp = *s.base.machine;
  calc::MultiCtrl& mc = *s.calc.multi_ctrl;
  calc::MultiWdgTab& wdg = *s.calc.multi_wdg;
  calc::SolverControl& sc = *s.calc.solver;
  calc::FeContrData& fe = *s.calc.fe_contr;
  io::FileUnits& units = *s.io.file_units;
  model::TplParamRec& rec = *s.model.tpl_params;
  const bool batch = c.batch_mode != 0;
  const std::size_t msg_len =
      message_len > 0 ? static_cast<std::size_t>(message_len) : kPsidqMessageLength;
  // Cuts or pads the text to exactly msg_len characters, so the caller gets a message of fixed
  // width even when it is blank.
  auto say = [&](std::string_view text) {
    message = blank_pad(first_chars(text, msg_len), msg_len);
  };
  say("");
  ierr = 0;

  // 1. Start.
  const PsidqSwitches at_call;
  store::save_wrkbuf_fast();
  if (group >= 1 && group <= model::kCadGroups && entry >= 1 && entry <= model::kCadEntries)
    s.model.cad_history->slot(kPsidqHistorySlot).count_labels[0] =
        FixedText<40>("Number of move steps      m.nu_move_steps");
  std::int32_t timer = 0, hour = 0, minute = 0;
  calc::time_calc(timer, hour, minute);
  {
    int writing = 0, replaying = 0, log_unit = 0, count = 0;
    msk::msklog_state(0, writing, replaying, log_unit, count);
  }
  grf::view().graphics_on = 1;
  std::vector<int> side_files;

  // 37. The end of every way out: the files closed, the skew of the vector (or of the call when
  // the vector's was not taken yet) on the machine.
  bool skew_taken = false;
  // The timing line needs the result file still open, so it comes before the closing. A result
  // unit of 0, as after a failed open, skips it. The lambda reads par at the time of the call, so
  // a skew step count reduced during the run is the one left on the machine.
  auto common_end = [&]() {
    if (units.result_unit > 0) calc::write_time_calc(units.result_unit, timer);
    calc::close_fast_run_files(units, side_files);
    if (skew_taken) {
      mp.skew_angle = par[4];
      mp.nskew = psidq_nint(par[5]);
    } else {
      mp.skew_angle = at_call.skew_angle;
      mp.nskew = at_call.nskew;
    }
    fast_protocol_line(blank_pad("End psid-psiq-Identification", 80));
    grf::view().graphics_on = 1;
  };
  // A status of 0 is raised to 1 so that a failure cannot look like success. The text is copied
  // into message at once, which is why callers may pass a temporary string or a view into a local
  // one.
  auto fail = [&](int status, std::string_view text) {
    ierr = status != 0 ? status : 1;
    say(text);
    common_end();
  };
  // The reset of a failed no-load run.
  auto reset = [&]() {
    mp.fc_radius = 0.0f;
    s.model.magnet->temp_factor = 1.0f;
    mc.reset_to_start = 1;
  };

  // 2. The result file.
  units.result_unit = 0;
  {
    int unit = -1, st = 0;
    std::string comment;
    calc::open_file_data_di(unit, st, comment, 0, "BCH", blank_pad(kPsidqResultTitle, 80));
    if (st != 0 || unit < 1) return fail(1, kPsidqOpenFailed);
    units.result_unit = unit;
  }

  // 3. The counts of the machine.
  write_mess_at(23, 1, -80, "");
  int windings = model::get_numwb();
  mp.arm_length = par[0];
  if (par[1] == 0.0f) par[1] = 1.0f;
  // A fractional count is rounded, so 3.6 means 4 pole pairs. The zero case was already turned
  // into 1 in par itself, which the caller sees.
  const int pole_pairs = psidq_nint(par[1]);
  const int poles_model = psidq_nint(par[2]);
  // The movement period is 360 degrees divided by the pole pairs, so a count below 1 has to stop
  // here. 4 pole pairs give a period of 90 degrees.
  if (pole_pairs < 1 || poles_model < 1) {
    write_mess(trimmed(kPsidqPolesZero));
    return fail(1, kPsidqPolesZero);
  }
  mp.num_pol_pair = pole_pairs;
  mp.npols_gen = poles_model;

  // 4. The machine data.
  mp.move_period = 360.0f / static_cast<float>(pole_pairs);
  if (par[3] == 0.0f && rec.move_action == 0.0f) par[3] = 3000.0f;
  calc::set_run_speed(par[3]);
  mp.skew_angle = par[4];
  mp.nskew = psidq_nint(par[5]);
  // From here on the closing lambda takes the skew from par instead of the values saved at the
  // start. The flag may be set only after both skew values are on the machine.
  skew_taken = true;
  mp.fc_radius = par[7] / 1000.0f;
  mp.fc_radius2 = 0.0f;

  // 5. The current ranges; the move positions.
  psidq_order_current_ranges(par);
  mc.num_move_pos = ipar[0];
  sc.maxit = 1;

  // 6. Boundary conditions.
  {
    // A positive status is reported but does not stop the run.
    int st = 0;
    std::string text1, text2;
    check_bcond_fast(st, text1, text2);
    if (st > 0) {
      say(trimmed(text2));
      if (!batch) write_mess(trimmed(text2));
    }
    // Without nonlinear calculation the single iteration set above stays.
    if (c.nonlin_flag != 0) sc.maxit = psidq_nint(fe.num_nonl_it);
  }

  // 7. Rotating machines only.
  if (c.coord_system != kCoordPolar) return fail(1, kPsidqLinear);
  mc.move_action = 0;

  // 8. Run settings of the rotation.
  sc.relax_fact = 0.2f;
  s.model.magnet->temp_factor = 1.0f;
  fe.allow_demagn = 0.0f;
  {
    int key = 0;
    model::check_ele_key(key);
  }
  windings = model::get_numwb();

  // 9. Windings.
  if (windings < 1) {
    write_mess_at(23, 1, 0, blank_pad(kPsidqNoWindings, 60));
    return fail(1, kPsidqNoWindings);
  }
  mc.num_move_pos = ipar[0];

  // 10. The current waveform.
  {
    std::string path, finder_text;
    int st = 0;
    find_poc_file(trimmed(std::string_view(file).substr(0, std::min<std::size_t>(file.size(), 1023))),
                  path, st, finder_text, kPsidqFinderLength);
    // An empty path makes the read below count as failed, so a file that was not found ends with
    // the same message as one that cannot be read.
    if (st == 1) path.clear();
    for (float& p : wdg.phases) p = 0.0f;
    // The period is kept across the read of the waveform file and put back before the result is
    // tested, so the run stays on 360 degrees divided by the pole pairs.
    const float period = mp.move_period;
    std::string text;
    model::PocFileData table;
    const int rc = path.empty() ? 1 : calc::open_list_vc_file(0, 0, 0, path, text, table);
    mp.move_period = period;
    if (rc != 0) return fail(1, kPsidqNoPoc);
    s.model.templates->current_file = path;
  }

  // 11. The parameters again.
  if (mp.arm_length == 0.0f) mp.arm_length = 1.0f;
  if (par[6] <= 1.0f) par[6] = 1.0f;
  // Written as a negated comparison so that a value that is not a number is refused as well.
  if (!(mp.move_period > 0.0f)) {
    write_mess(kPsidqPeriod);
    return fail(1, kPsidqPeriod);
  }

  // 12. The path. A batch run has nobody to draw the circle: no radius, no run.
  calc::set_run_speed(par[3]);
  // An interactive run may pass here without a radius, because the path input that follows can
  // still supply one; the radius is tested again before the no-load run.
  if (batch && !(mp.fc_radius > 0.0f)) {
    write_mess(trimmed(kPsidqRadiusZero));
    return fail(1, std::string(kPsidqRadiusZero) + " (m.fc_radius)");
  }
  {
    int st = 0;
    std::string text(kPsidqMessageLength, ' ');
    mc.range_phi = mc.phi_start = 0.0f;
    input_fast_path(1, st, text);
    if (st >= 1) return fail(st, trimmed(text));
    mc.rotation_flag = 1;
  }

  // 13. Skew on the mask.
  if (mp.skew_angle > 0.0f)
    write_mess_at(24, 1, 0, mp.nskew != 0 ? " Internal Skewing " : " External Skewing ");

  // 14. The current amplitude of the preview and of the no-load block.
  const float amplitude = par[10] < 1e-6f ? 1.0f : par[10];
  // The amplitude is the upper q limit, or 1 A when that limit is 0 or negative. A q range of -200
  // to -10 therefore works with 1 A here.
  calc::plot_wdg_currents(amplitude);

  // 15. Parallel windings; the magnet temperature.
  mp.num_par_wdgs = par[6];
  // The factor scales the remanence linearly from 20 degrees, with the coefficient in percent per
  // degree. At 120 degrees and -0.1 it is 1 + 100 * -0.1 / 100 = 0.9.
  if (c.ctrl_word_block.integer(6) > 0) {
    model::MagnetDefaults& mag = *s.model.magnet;
    mag.temp_factor =
        1.0f + (c.ctrl_word_block.real(kWordMagnTemp) - 20.0f) * mag.temcoefbr / 100.0f;
  }

  // 16. The kind of machine.
  std::vector<std::int32_t> keys(kPsidqWindingKeys, 0);
  int found = 0, in_tables = 0, exc_found = 0, nothing = 0, magnets_found = 0, regions = 0;
  {
    // The radius goes in as a local copy, so the search cannot change the force radius of the
    // machine through it.
    float exc_current = 0.0f, radius = mp.fc_radius;
    int st = 0;
    model::winding_geometry(keys, found, in_tables, exc_found, exc_current, nothing,
                            magnets_found, regions, radius, st);
  }
  model::airgap_radius_nodes(mp.fc_radius);
  const bool reluctance = nothing != 0;
  if (reluctance) fast_protocol_line(blank_pad("Reluctance motor calculation", 80));
  else if (exc_found != 0) fast_protocol_line(blank_pad("SM-Motor calculation", 80));
  else fast_protocol_line(blank_pad("", 80));
  // The pole counts of the parameters win over those on the machine after the geometry search. The
  // difference is reported and the run goes on; if both counts differ, the second text replaces
  // the first.
  if (mp.num_pol_pair != pole_pairs) {
    mp.num_pol_pair = pole_pairs;
    ierr = 1;
    say(kPsidqPolesMismatch);
    write_mess(kPsidqPolesMismatch);
  }
  if (mp.npols_gen != poles_model) {
    mp.npols_gen = poles_model;
    ierr = 1;
    say(kPsidqPolesSimMismatch);
    write_mess(kPsidqPolesSimMismatch);
  }
  // Remembered separately because ierr is set again at the end. This lets a completed run still
  // report the pole mismatch.
  const int mismatch = ierr;

  // 17. An excitation winding.
  const model::MachineData& md = model::machine_data();
  float excitation_current = 0.0f;
  group = kPsidqGroup;
  entry = kPsidqEntry;
  if (exc_found != 0) {
    // The excitation current has to be taken from par[14] here, since that element is cleared once
    // the excitation section is written.
    excitation_current = par[14];
    mc.load_ex_cur = par[14];
    group = kPsidqGroupExcited;
  }

  // 18. The template history.
  {
    model::ParamLines lines;
    std::string title;
    int nlines = 15;
    model::input_text(group, entry, lines, title, nlines);
    model::CountLines count_lines;
    model::int_param_text(group, entry, count_lines, par);
    model::CadParamHistory::Slot& h = s.model.cad_history->slot(kPsidqHistorySlot);
    h.name = FixedText<15>("psdid-psiq-Identification");
    h.text = FixedText<80>("psdid-psiq-Identification");
    h.text_1 = FixedText<40>(title);
    for (std::size_t i = 0; i < 15; ++i) {
      h.values[i] = par[i];
      h.labels[i] = FixedText<40>(first_chars(lines[i], 40));
    }
    for (std::size_t i = 0; i < 3; ++i) {
      h.reals[i] = gpar[i];
      h.ints[i] = ipar[i];
    }
    h.count_labels[0] = FixedText<40>("Number of move steps");
    h.count_labels[1] = FixedText<40>("Start angle");
    h.count_labels[2] = FixedText<40>("Move range  [Degr}");
    h.group = group;
    h.entry = entry;
    model::CadParamTable& t = *s.model.cad_params;
    const std::size_t at = model::CadParamTable::cell(group, entry);
    t.further_lines[0][at] = FixedText<53>("Number of move steps                  m.nu_move_steps");
    t.further_lines[1][at] = FixedText<53>("Start angle                           m.phi_start");
    t.further_lines[2][at] = FixedText<53>("Move range  [Degr}                    m.range_phi");
  }
  c.model_part_idx = kPsidqHistorySlot;
  calc::enter_found_windings(keys, std::min(found, in_tables > 0 ? in_tables : found), 20);
  // The count is the smaller of the two results when windings were found in the tables, otherwise
  // all found ones: 6 found with 3 in tables gives 3, with 0 in tables 6. The clamp keeps the
  // loops over the winding arrays within their size.
  wdg.key_count = wdg.count_pos = std::clamp(std::min(found, in_tables > 0 ? in_tables : found),
                                             0, calc::kMaxRunWindings);
  for (int i = 0; i < wdg.key_count; ++i) {
    wdg.amplitude[static_cast<std::size_t>(i)] = amplitude;
    wdg.currents[static_cast<std::size_t>(i)] = 0.0f;
  }
  mc.num_windings = mc.pos_wdg_count = std::min(wdg.key_count, calc::kMaxRunColumns);

  // 19. The calculation mask.
  if (!batch) msk::open_mask("MFMULTI", 0);

  // 20. The move path: one movement period from 0, at most 200 positions.
  mc.range_phi = mp.move_period;
  mc.phi_start = 0.0f;
  mc.move_start = 0.0f;
  const PsidqMoves run_moves = psidq_move_positions(ipar[0], mp.skew_angle, mp.nskew);
  const int moves = run_moves.positions;
  mc.nmove = moves;
  // The limited count replaces the signed request stored earlier, and ipar[0] hands it back to the
  // caller.
  mc.num_move_pos = moves;
  ipar[0] = moves;
  // Electrical angular frequency from the speed in 1/min: 3000 1/min with 4 pole pairs gives 2 pi
  // * 200 = 1257 rad/s and a loss frequency of 200 Hz. At standstill a value of minus the pole
  // pairs stands in so that it is not 0; the loss frequency uses its absolute value.
  double omega = kTwoPiDouble * mp.speed * pole_pairs / 60.0;
  if (omega == 0.0) omega = -pole_pairs;
  s.model.fe_loss->loss_frequency = static_cast<float>(std::fabs(omega) / kTwoPiDouble);
  mc.omega = static_cast<float>(omega);
  // The limited step count goes to par as well as to the machine, because both the identification
  // loop and the closing lambda read it back from par.
  if (mp.skew_angle > 0.0f) {
    mp.nskew = run_moves.skew_steps;
    par[5] = static_cast<float>(mp.nskew);
  }

  // 21. The windings against the path; few positions rebuild the phase windings.
  const calc::PathSlot& p1 = calc::path_slot(calc::kSlotForcePath1);
  // The path is used as a polygon for the winding test below, which takes at least three points.
  if (p1.count <= 2) return fail(1, kPsidqNoPath);
  bool outside = false;
  {
    const std::span<const float> xs(p1.x.data(), static_cast<std::size_t>(p1.count));
    const std::span<const float> ys(p1.y.data(), static_cast<std::size_t>(p1.count));
    for (int i = 0; i < wdg.key_count; ++i) {
      int kind = calc::kSrcWinding, inside = 0;
      calc::ent_in_polygon(kind, wdg.keys[static_cast<std::size_t>(i)], xs, ys, inside);
      // One winding outside the polygon is enough to treat the windings as lying outside the path.
      if (inside == 0) outside = true;
    }
    // Sound behaviour: the identification engine needs the phase windings of the machine for
    // every run; a model whose windings were not made by the winding generator has none, and
    // a run over more positions would be refused. Such a model gets them here as well.
    if (moves <= kPsidqPhasePositions || model::windings().phase_tabs.num_phases < 1) {
      store::save_wrkbuf();
      // The coil sides of the windings' side of the path: outside it (the stator) a positive
      // radius, inside it a negative one.
      if (model::def_phase_wdgs(outside ? mp.fc_radius : -mp.fc_radius) == model::kPhaseDone)
        calc::publish_phase_windings();
    }
  }

  // 22. The machine-data block; the result tables cleared.
  if (!batch) msk::open_mask("MFFIELDD", 0);
  calc::report_calculation();
  calc::machine_data(units.result_unit);
  mc.currents.fill(1.0f);

  // 23. An excitation winding carries its current; the excitation section. Sound behaviour:
  // a batch run excites the machine too (only the drawing is left out), else its runs would
  // have no field of the rotor.
  if (exc_found != 0 && md.num_exc_wdgs > 0) {
    const int key = md.exc_wdg_keys[static_cast<std::size_t>(md.num_exc_wdgs - 1)];
    calc::set_wdg_current(key, excitation_current, 0.0f);
    if (!batch) model::draw_wdg_fill(key, kPsidqExcitationColour);
  }
  {
    int magnet_count = 0;
    float remanence = 0.0f;
    calc::model_magnets(magnet_count, remanence);
    calc::write_machine_excitation(units.result_unit, magnet_count, remanence,
                                   exc_found != 0 ? 1 : 0, reluctance ? 1 : 0, 0, 0.0f,
                                   excitation_current);
  }
  par[14] = 0.0f;

  // 24. The currents of the no-load run.
  if (reluctance) {
    // A reluctance machine skips the no-load run and the phase angles derived from its flux; this
    // optimisation at half the amplitude runs in their place. The saved work buffer is brought
    // back afterwards, so the save and the restore have to stay paired around the whole block.
    store::save_wrkbuf_fast();
    model::upd_ele_reluct_fast(0, 0.05f);
    for (int i = 0; i < wdg.key_count; ++i)
      wdg.amplitude[static_cast<std::size_t>(i)] = amplitude / 2.0f;
    std::vector<float> ref(wdg.phases.begin(), wdg.phases.end());
    calc::optimize_be(units.result_unit, -100.0f, 140.0f, 1, 1, 1, ref);
    std::string text;
    calc::corect_poc_file(text);
    store::rest_wrkbuf_fast();
  } else {
    // Zero winding amplitudes make the next run a no-load run, whose flux later gives the phase
    // angles and the reference.
    for (int i = 0; i < wdg.key_count; ++i) wdg.amplitude[static_cast<std::size_t>(i)] = 0.0f;
  }
  calc::set_current_steps();

  // 25. The torque radius.
  if (!(mp.fc_radius > 0.0f)) {
    write_mess(trimmed(kPsidqRadiusZero));
    reset();
    return fail(1, std::string(kPsidqRadiusZero) + " (m.fc_radius)");
  }

  // 26. The no-load run.
  calc::time_calc(timer, hour, minute);
  mc.nsteps = 1;
  mc.n_beta = 1;
  // The permitted error is given in percent, so 0.02 becomes 0.0002. A setting of 0 or nearly 0
  // falls back to that same 0.0002 instead of asking for an unreachable accuracy.
  sc.maxcop = fe.error_perm / 100.0f;
  if (sc.maxcop < 1e-6f) sc.maxcop = 0.0002f;
  if (!reluctance) {
    calc::MultiRunArgs args;
    args.path1_title = blank_pad(" No-Load PM-Syn_motor", 40);
    args.path2_title = blank_pad(" No-Load PM-Syn_motor", 40);
    args.line_title = blank_pad(" No-Load PM-Syn_motor", 40);
    args.periodicity = 0;
    mc.current_source = 3;
    mc.reset_to_start = 1;
    mc.force_eval = 1;
    run_fast_field_multi(args);
    // The missing rotor iron keeps its own status for the caller, so it goes to the closing lambda
    // directly and not through fail, which would need the same code passed on.
    if (args.status == kPsidqNoIron) {
      ierr = kPsidqNoIron;
      say(kPsidqNoIronText);
      par[7] = 0.0f;
      return common_end();
    }
    // Besides 0 and negative values, condition 119 also lets the run continue. On a real failure
    // par[7] and the run state are reset before the files are closed.
    if (args.status > 0 && args.status != kPsidqRunCondition) {
      write_mess(kPsidqNoloadFailed);
      if (!trimmed(args.message).empty()) write_mess(trimmed(args.message));
      par[7] = 0.0f;
      reset();
      return fail(1, trimmed(args.message).empty() ? std::string_view(kPsidqNoloadFailed)
                                                   : trimmed(args.message));
    }
  }

  // 27. The radius used; few positions are a no-load run only.
  par[7] = mp.fc_radius * 1000.0f;
  {
    model::CadParamHistory::Slot& h = s.model.cad_history->slot(kPsidqHistorySlot);
    for (std::size_t i = 0; i < 15; ++i) h.values[i] = par[i];
  }
  // One position gives no curve over the period, so the call ends here with status 1, before the
  // no-load block and the grid.
  const int positions = std::min(std::abs(mc.num_move_pos), calc::kMaxPositions);
  if (positions < 2) {
    write_mess(kPsidqFewMoves);
    return fail(1, kPsidqFewMoves);
  }

  // 28. Iterations; the phase angles from the no-load flux; the waveform file closed.
  sc.maxit = 1;
  // The iteration count is set afresh after the no-load run. A setting that rounds to 0 leaves one
  // iteration.
  if (c.nonlin_flag != 0 && psidq_nint(fe.num_nonl_it) > 0) sc.maxit = psidq_nint(fe.num_nonl_it);
  if (!reluctance) {
    int done = 0;
    calc::calc_wdg_phase_angles(done, 0);
  }
  {
    std::string text;
    calc::corect_poc_file(text);
  }

  // 29. The no-load reference.
  PsidqNoload noload;
  {
    // Collects the no-load curve, position against flux of column 1, for the reference. Positions
    // and columns count from 1 while the vectors count from 0; a cell beyond the table is read as
    // 0.
    const calc::PosResultTables& res = s.calc.multi_pos->results;
    std::vector<double> x(static_cast<std::size_t>(positions)), y(x.size());
    for (int k = 1; k <= positions; ++k) {
      const std::size_t at = calc::PositionEvalTables::column_cell(1, k);
      x[static_cast<std::size_t>(k - 1)] = res.pos_value[static_cast<std::size_t>(k - 1)];
      y[static_cast<std::size_t>(k - 1)] =
          at < res.eval.latest_flux.size() ? res.eval.latest_flux[at] : 0.0;
    }
    noload = psidq_noload_reference(x, y, mp.move_period, omega, mp.arm_length, reluctance,
                                    wdg.phases[0]);
    if (reluctance) s.calc.ident_grid->angles[0] = 0.0f;
  }

  // 30. The no-load block.
  write_psidq_noload_block(units.result_unit, amplitude);
  calc::write_induction_range(units.result_unit, mc.max_passes);
  model::redraw_pictures();

  // 31, 32, 33. The loop's grid.
  mc.phi_start = 0.0f;
  mc.range_phi = mp.move_period;
  // The no-load step left the amplitudes at 0, or at half for a reluctance machine. They have to
  // be 1 again before the loop, which reports a winding without current as an error.
  for (int i = 0; i < wdg.key_count; ++i) wdg.amplitude[static_cast<std::size_t>(i)] = 1.0f;
  PsidqGrid grid;
  // The limits go in as lower before upper, the reverse of their order in par. The shared ranges
  // below list q before d, with the upper limit first.
  psidq_current_grid(par[9], par[8], par[11], par[10], par[12], par[13], reluctance, grid);
  grid.psi_magn[0] = static_cast<float>(noload.psi_magn0);
  calc::IdentGrid& ig = *s.calc.ident_grid;
  ig.psi_ranges = {par[10], par[11], par[8], par[9], par[12], par[13]};
  ig.currents[0] = grid.max_abs_iq;
  // The shared tables are indexed by d column first and q row second. The loop takes its
  // amplitudes and angles from there, and its results are read back below with the same indices.
  for (int j = 0; j < grid.n_d; ++j) {
    const auto cj = static_cast<std::size_t>(j);
    ig.angles[cj] = grid.col_beta[cj];
    for (int i = 0; i < grid.n_q; ++i) {
      const auto ri = static_cast<std::size_t>(i);
      ig.grid_amp[cj][ri] = grid.amp[cj][ri];
      ig.grid_angle[cj][ri] = grid.beta[cj][ri];
    }
  }
  ig.psi_noload = static_cast<float>(noload.psi_magn0);
  ig.phase_noload = static_cast<float>(noload.phi0);
  mc.num_id_steps = grid.n_d;
  mc.id_cur_index = grid.n_q;

  // 34. The identification loop.
  mp.skew_angle = par[4];
  mp.nskew = psidq_nint(par[5]);
  sc.maxcop = fe.error_perm / 100.0f;
  if (sc.maxcop < 1e-6f) sc.maxcop = 0.0002f;
  const int steps_before = mc.nsteps;
  // The step count holds the number of q values just for the loop. It is put back before the
  // status is tested, so the failing ways out restore it too.
  mc.nsteps = grid.n_q;
  calc::PsidPsiqGridArgs loop;
  // Iron losses need more than 13 positions besides the loss setting; with 13 or fewer the tables
  // are written without them.
  loop.loss_flag = moves > 13 && s.model.fe_loss->loss_flag != 0 ? 1 : 0;
  loop.rotor_reluctance = reluctance ? 1 : 0;
  loop.speed = mp.speed;
  calc::calc_psid_psiq_grid(loop);
  mc.nsteps = steps_before;
  if (loop.status == kPsidqNoIron) {
    ierr = kPsidqNoIron;
    say(kPsidqNoIronText);
    return common_end();
  }
  if (loop.status > 0 && loop.status != kPsidqRunCondition) {
    // The loop's own message names what stopped it (the winding without current, say).
    std::string_view text = trimmed(loop.message);
    // A text from the loop goes first, since it is more specific; the fixed texts serve when it is
    // blank. The view points into the loop arguments, which live until the end of the function.
    if (text.empty()) {
      text = loop.status == calc::kPsiGridNoAmplitude   ? kPsidqNoAmplitude
             : loop.status == calc::kPsiGridTooManyHalf ? kPsidqTooManyHalf
                                                        : kPsidqLoopFailed;
    }
    return fail(1, text);
  }
  for (int j = 0; j < grid.n_d; ++j) {
    const auto cj = static_cast<std::size_t>(j);
    for (int i = 0; i < grid.n_q; ++i) {
      const auto ri = static_cast<std::size_t>(i);
      grid.id[cj][ri] = ig.grid_id[cj][ri];
      grid.iq[cj][ri] = ig.grid_iq[cj][ri];
      grid.psi_d[cj][ri] = ig.grid_psi_d[cj][ri];
      grid.psi_q[cj][ri] = ig.grid_psi_q[cj][ri];
      grid.torque[cj][ri] = ig.grid_torque[cj][ri];
    }
  }

  // 35, 36. Tiny currents to 0; the result tables.
  calc::time_calc(timer, hour, minute);
  // Has to come before the tables are written, so that rounding remains in the currents are
  // printed as 0.
  psidq_zero_small_currents(grid);
  PsidqTableInputs in;
  in.pole_pairs = pole_pairs;
  in.windings = std::max(wdg.key_count, 1);
  in.length_mm = mp.arm_length;
  in.reluctance = reluctance;
  in.fe_losses = loop.loss_flag != 0;
  in.psi_magn0 = noload.psi_magn0;
  in.speed = mp.speed;
  write_psidq_tables(units.result_unit, grid, in, mc.max_passes);
  // Set after the tables are written; the failing ways out leave the flag as it was.
  ig.identified = true;

  // 37. The end.
  ierr = mismatch;
  // Without a mismatch the message is cleared, including a boundary condition text from the start.
  // With one, ierr stays 1 and the message names the pole count that differs, although the tables
  // are complete.
  if (mismatch == 0) say("");
  common_end();
}

}  // namespace quelm::qsl
