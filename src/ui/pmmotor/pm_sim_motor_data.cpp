// The motor data of the PM motor simulation on mask MFPM_ROT (rotating) or MFPM_LIN (linear):
// connection, current and angle, skew, magnet or excitation data, parallel windings, radius,
// length, poles, conductor temperature, period and speed, shown again until the user keeps
// them; then stored back into the catalogue and the template history.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/run_report.h"
#include "calc/ident/dialog/ident_dialog_values.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/multirun/move_steps.h"
#include "calc/pmsim/pm_sim_dialog_rules.h"
#include "calc/solver/solver_control.h"
#include "io/files/file_units.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/point_search.h"
#include "model/draw/locator.h"
#include "model/draw/message_boxes.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/text_bar.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "model/templates/template_history.h"
#include "model/windings/machine_data.h"
#include "model/windings/poc_file.h"
#include "model/windings/winding_factors.h"
#include "grf/view_state.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/mask_screens.h"
#include "msk/menus.h"
#include "ui/pmmotor/pm_motor_sim.h"

namespace quelm::ui {

namespace pm_sim_motor_data_detail {
namespace {

// Takes the motor data from the shared machine, winding and magnet records, lets the user edit
// them on one mask and writes each field back as it is entered. The array v carries the fields
// from pass to pass, so a repeated pass shows what was typed before. Leaving the loop copies v and
// the speed into the flags, and from there into the catalogue and the history. The winding
// factors, the slot count and the current grid are then derived from the accepted data. The
// current check has to come first, since it supplies the amplitude, the winding count and the
// current shape.
constexpr int kHistorySlot = 13;
constexpr int kFields = 15;
constexpr int kEndKey = 46;
// Each name takes exactly six characters, so the two-digit names follow each other without a
// blank. A name of another width would shift all those behind it.
constexpr const char* kTextNames =
    "TEXT1 TEXT2 TEXT3 TEXT4 TEXT5 TEXT6 TEXT7 TEXT8 TEXT9 TEXT10TEXT11TEXT12TEXT13TEXT14TEXT15";
constexpr const char* kValNames =
    "VAL_1 VAL_2 VAL_3 VAL_4 VAL_5 VAL_6 VAL_7 VAL_8 VAL_9 VAL_10VAL_11VAL_12VAL_13VAL_14VAL_15";

// Index 0 cuts "TEXT1 " and trims it to TEXT1, while index 9 starts at character 54 and gives
// TEXT10.
std::string field(const char* names, int i) {
  return std::string(trimmed(std::string_view(names).substr(static_cast<std::size_t>(6 * i), 6)));
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int nint(float v) { return static_cast<int>(std::lround(v)); }

void show_labels(const std::string& mask, int group, int entry) {
  msk::open_mask(mask, 0);
  std::vector<int> table;
  msk::mskmenu_display(kFields, kTextNames, table);
  msk::mskmenu_display(kFields, kValNames, table);
  model::ParamLines lines;
  std::string title;
  int nlines = 0;
  model::input_text(group, entry, lines, title, nlines);
  int term = 0, st = 0;
  msk::mskchar("TITLE", msk::kEditShow, title, 0, term, st);
  for (int i = 0; i < kFields; ++i) {
    std::string text = blank_pad(lines[static_cast<std::size_t>(i)], 53);
    msk::mskchar(field(kTextNames, i), msk::kEditShow, text, 0, term, st);
  }
}

// The excitation winding picked in the graphics window (VAL_15 not 0). False when the point
// lay outside every winding: the mask then takes its fields once more and the winding is
// pointed at again, until one is hit, the end key is given or VAL_15 is set to 0.
bool pick_excitation_winding() {
  model::MachineData& md = model::machine_data();
  // The count is cleared first, so each way out except a hit leaves no excitation winding
  // selected.
  md.num_exc_wdgs = 0;
  if (model::get_numwb() < 1) {
    write_mess_at(23, 1, 0, " This model has no windings ");
    // True here only means that pointing again is pointless. False would send the caller round the
    // mask without end, as no winding could be hit.
    return true;
  }
  model::show_message_gr(1, 1, 0, " Select excitation winding");
  float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
  int key = 0, status = 0;
  model::locate_rph(0, x, y, key, r, phi, status);
  if (key == kEndKey) return true;
  int wb = 0, st = 0;
  model::find_wb_at_xy(x, y, wb, st);
  if (st != 0 || wb < 1) {
    model::message_ok_unless_script(" Winding has been not selected! Try again:");
    return false;
  }
  // The key goes into the machine data and into the run control, and both have to name the same
  // winding.
  md.exc_wdg_keys[0] = wb;
  md.num_exc_wdgs = 1;
  state().calc.multi_ctrl->exc_wdg_key = wb;
  model::draw_wdg_fill(wb, 1);
  return true;
}

}  // namespace
}  // namespace pm_sim_motor_data_detail

// Needs f.group, f.entry, f.values and f.speed to be set already. The labels are read afresh from
// the catalogue entry, so only the values come from the mask.
void pm_sim_store_motor_data(const PmSimFlags& f) {
  using namespace pm_sim_motor_data_detail;  // NOLINT(google-build-using-namespace)
  model::CadParamTable& cat = *state().model.cad_params;
  model::ParamLines lines;
  std::string cat_title;
  int nlines = 0;
  model::input_text(f.group, f.entry, lines, cat_title, nlines);
  const std::size_t own = model::CadParamTable::cell(f.group, f.entry);
  for (int i = 0; i < kFields; ++i) {
    const auto at = static_cast<std::size_t>(i);
    cat.param_line[at][own] = FixedText<53>(lines[at]);
    cat.value[at][own] = f.values[at];
  }
  // The speed takes the row behind the fifteen fields, index 15, and its label names the unit that
  // fits the kind of movement.
  cat.param_line[kFields][own] = FixedText<53>(f.linear != 0 ? " Speed [m/s]" : " Rotor speed [1/min]");
  cat.value[kFields][own] = f.speed;
}

void pm_sim_motor_data(PmSimFlags& f, const std::string& title) {
  using namespace pm_sim_motor_data_detail;  // NOLINT(google-build-using-namespace)
  ProgramState& s = state();
  ControlState& c = control();
  MachineParam& mp = *s.base.machine;
  calc::MultiCtrl& mc = *s.calc.multi_ctrl;
  calc::MultiWdgTab& wdg = *s.calc.multi_wdg;
  model::CadParamTable& cat = *s.model.cad_params;
  model::MagnetDefaults& mag = *s.model.magnet;
  model::CuLossParams& cu = *s.model.cu_loss;
  const bool linear = f.linear != 0;
  const bool axisym = c.coord_system == kCoordRz;
  const bool magnets = c.ctrl_word_block.integer(6) >= 1;
  // 1. The catalogue pair and the initial values.
  int group = axisym ? 16 : 11, entry = axisym ? 2 : 9;
  if (f.excited != 0) entry = 16;
  const int value_group = group, value_entry = entry;
  if (linear) {
    group = 11;
    entry = 19;
  }
  // The length field is not asked for in an axisymmetric model, so this value holds for the whole
  // run.
  if (axisym) mp.arm_length = 1.0f;
  f.group = group;
  f.entry = entry;
  const std::string mask = linear ? "MFPM_LIN" : "MFPM_ROT";
  show_labels(mask, group, entry);
  const std::size_t cell = model::CadParamTable::cell(value_group, value_entry);
  std::array<float, kFields> v{};
  // Of these catalogue values only the first, the connection, reaches the mask. The others are
  // replaced below or at the top of the loop by the current state of the records.
  for (int i = 0; i < kFields; ++i) v[static_cast<std::size_t>(i)] = cat.value[static_cast<std::size_t>(i)][cell];
  v[1] = wdg.amplitude[0];
  v[2] = s.calc.multi_ctrl->beta_angle;
  v[3] = mp.skew_angle;
  v[4] = static_cast<float>(mp.nskew);
  // Fields 5 and 6 change meaning with the machine: magnet temperature and coefficient, no-load
  // and load excitation current, or 0 for a reluctance rotor.
  v[5] = f.reluctance != 0 ? 0.0f : f.excited != 0 ? mc.nloa_ex_cur : c.ctrl_word_block.real(kWordMagnTemp);
  v[6] = f.reluctance != 0 ? 0.0f : f.excited != 0 ? mc.load_ex_cur : mag.temcoefbr;
  v[7] = mp.num_par_wdgs;
  v[9] = mp.arm_length;
  v[10] = static_cast<float>(mc.num_windings);
  v[11] = linear ? 1.0f : static_cast<float>(mp.num_pol_pair);
  v[12] = linear ? 2.0f : static_cast<float>(mp.npols_gen);
  // The last field is the movement period for a linear machine without excitation winding. With an
  // excitation winding it is a switch, where any value but 0 asks for the winding to be picked, so
  // it starts at 0.
  v[14] = linear && f.excited == 0 ? mp.move_period : 0.0f;
  float speed = f.speed;
  float sectors = 1.0f;
  if (linear) {
    mp.num_pol_pair = 1;
    mp.npols_gen = 2;
  }
  if (mc.nsteps < 1) mc.nsteps = 1;
  mc.n_path1 = 0;
  float current = v[1], angle = v[2];
  for (;;) {
    // 2. Show every field, then take them one after the other.
    int term = 0, st = 0;
    // The record keeps metres and the mask shows millimetres: 0.0375 is shown as 37.5 and divided
    // by 1000 again when it is taken.
    v[8] = 1000.0f * mp.fc_radius;
    v[13] = cu.contemp[1];
    for (int i = 0; i < kFields; ++i)
      msk::mskreal(field(kValNames, i), msk::kEditShow, v[static_cast<std::size_t>(i)], 0, term, st);
    msk::mskreal("GENNUT", msk::kEditShow, speed, 0, term, st);
    auto take = [&](int i) {
      msk::mskreal(field(kValNames, i), msk::kEditInput, v[static_cast<std::size_t>(i)], 0, term, st);
    };
    take(0);
    take(1);
    take(2);
    write_mess_at(24, 1, -80, "");
    take(3);
    take(4);
    // 3. Skew.
    v[4] = static_cast<float>(calc::pm_sim_skew_sections(v[4]));
    // Only a positive skew angle gives the note, but the magnitude is what is stored: -7.5 is kept
    // as 7.5 without a note.
    if (v[3] > 0.0f) write_mess_at(24, 1, 0, calc::ident_skew_note(v[3], nint(v[4])));
    mp.skew_angle = std::fabs(v[3]);
    mp.nskew = nint(v[4]);
    // 4. Magnet or excitation data.
    if (magnets && f.excited == 0) {
      take(5);
      take(6);
      c.ctrl_word_block.set_real(kWordMagnTemp, v[5]);
      mag.temcoefbr = v[6];
      // The coefficient is in percent per degree, relative to 20 degrees. With -0.1 and 120
      // degrees the factor is 1 - 0.1 * 100 / 100 = 0.9, and at 20 degrees it is 1.
      mag.temp_factor = 1.0f + v[6] * (v[5] - 20.0f) / 100.0f;
      mag.temp_factor_2 = 1.0f + (v[5] - 20.0f) * mag.temcoefhc / 100.0f;
    } else if (f.excited != 0) {
      take(5);
      take(6);
      mc.nloa_ex_cur = v[5];
      mc.load_ex_cur = v[6];
      // Without magnets there is nothing to demagnetise: the runs go without the check.
      if (!magnets) s.calc.fe_contr->allow_demagn = 0.0f;
    } else {
      v[5] = v[6] = 0.0f;
    }
    // 5. Parallel windings, radius, length.
    take(7);
    // At least one parallel winding is kept, because the current grid is multiplied by this number
    // at the end. Fractions are not rounded.
    mp.num_par_wdgs = std::max(v[7], 1.0f);
    if (axisym) {
      mp.fc_radius = 0.0f;
      s.calc.run_report->wdg_connection = nint(v[0]);
      mc.n_path1 = 0;
    } else {
      take(8);
      mp.fc_radius = v[8] / 1000.0f;
      s.calc.run_report->wdg_connection = nint(v[0]);
      mc.fc_radius_old = mp.fc_radius;
      if (mp.fc_radius == 0.0f) mc.n_path1 = 0;
      take(9);
      // A length of 0 is replaced by 1 and shown at once, so the mask agrees with the record.
      if (v[9] == 0.0f) {
        v[9] = 1.0f;
        msk::mskreal("VAL_10", msk::kEditShow, v[9], 0, term, st);
      }
      mp.arm_length = v[9];
    }
    // 6. The sign of the current.
    const calc::PmSimCurrentSign sign = calc::pm_sim_current_sign(v[1], v[2]);
    v[1] = sign.current;
    v[2] = sign.angle;
    f.motor = sign.motor;
    current = v[1];
    angle = v[2];
    mc.beta_angle = angle;
    // The skew, generator and period notes share row 24, so a later one in the same pass is
    // written over an earlier one.
    if (sign.generator_note) write_mess_at(24, 1, 0, calc::kPmSimGeneratorNote);
    // 7. Poles.
    take(11);
    take(12);
    if (linear) {
      // For a linear machine this field counts sectors, which become the model factor. The pole
      // pairs are then worked out from the sectors and the poles together.
      sectors = static_cast<float>(std::max(nint(v[11]), 1));
      mp.npols_gen = std::max(nint(v[12]), 1);
      mp.num_pol_pair = calc::pm_sim_linear_pole_pairs(v[11], v[12]);
      mp.model_factor = sectors;
    } else {
      // Both counts are rounded and kept at 1 or more: 3.6 gives 4 and 0 gives 1. The poles are a
      // divisor further down.
      mp.num_pol_pair = std::max(nint(v[11]), 1);
      mp.npols_gen = std::max(nint(v[12]), 1);
    }
    // 8. Conductor temperature, the excitation winding, the period.
    take(13);
    cu.contemp[1] = cu.contemp[2] = v[13];
    mp.winding_temp = v[13];
    mc.nsteps = 1;
    take(14);
    if (f.excited != 0) {
      model::machine_data().num_exc_wdgs = 0;
      if (v[14] != 0.0f) {
        // A miss also skips the speed and the question about changing data in this pass. The
        // values typed so far stay in v.
        if (!pick_excitation_winding()) continue;  // missed: the next pass of the mask
      } else {
        mc.exc_wdg_key = 0;
        model::machine_data().exc_wdg_keys[0] = 0;
      }
    }
    // 9. Speed and the period check.
    if (linear) {
      mp.fc_radius = 0.0f;
      v[8] = 0.0f;
      v[11] = sectors;
      msk::mskput_text(20, 15, 0, " [m/s]");
      // With an excitation winding the field holds the pick switch, so the period must not be
      // taken from it.
      if (f.excited == 0) mp.move_period = v[14];
      msk::mskreal("GENNUT", msk::kEditInput, speed, 0, term, st);
    } else {
      // The variables axisym and linear were fixed before the loop, so this does not change which
      // fields a further pass asks for.
      c.coord_system = kCoordPolar;
      mc.linear_flag = 0;
      msk::mskput_text(20, 15, 0, "   [1/min]");
      msk::mskreal("GENNUT", msk::kEditInput, speed, 0, term, st);
      // A period that does not fit the pole pairs gives only a note, and the value is kept.
      if (!calc::pm_sim_period_fits(mp.move_period, mp.num_pol_pair))
        write_mess_at(24, 1, 0, calc::kPmSimPeriodNote);
    }
    // 10. Template history and block currents.
    model::CadParamHistory::Slot& h4 = s.model.cad_history->slot(4);
    h4.values[2] = mp.skew_angle;
    h4.values[3] = static_cast<float>(mp.nskew);
    h4.values[4] = static_cast<float>(wdg.shape.code);
    h4.reals[0] = h4.reals[2] = 0.0f;
    h4.ints[0] = h4.ints[2] = 0;
    const calc::PmSimBreakpoints b = calc::pm_sim_block_breakpoints(wdg.shape.code, mp.move_period);
    // An empty list leaves the current shape table as it is.
    if (!b.x.empty()) {
      wdg.shape.nstep = static_cast<int>(b.x.size());
      for (std::size_t k = 0; k < b.x.size(); ++k) {
        wdg.shape.ang[k] = b.x[k];
        wdg.shape.amp[k] = b.value[k];
      }
    }
    // 11. Again?
    int answer = kAnswerYes;
    choice_dialog(kPmSimAskChangeData, kChoiceNoYes, answer);
    if (answer != kAnswerYes) break;
  }
  // 12. The accepted data.
  c.model_part_idx = kHistorySlot;
  model::redraw_pictures();
  model::draw_model();
  // The flags have to be filled before the store call, which reads the values and the speed from
  // them.
  f.values = v;
  f.speed = speed;
  pm_sim_store_motor_data(f);
  model::CadParamHistory::Slot& h = s.model.cad_history->slot(kHistorySlot);
  h.group = group;
  h.entry = entry;
  h.name = FixedText<15>(std::string(cat.name(group, entry).view()));
  h.text = FixedText<80>(" PM-Synchron-Motor Simulation");
  h.text_1 = FixedText<40>("");
  h.text_2 = FixedText<40>("");
  // Cells 0 to 14 hold the fields and cell 15 the speed, the same order as in the catalogue. The
  // rest stay 0.
  std::array<float, 30> par{};
  std::copy(v.begin(), v.end(), par.begin());
  par[kFields] = speed;
  const std::array<float, 3> gpar{};
  const std::array<std::int32_t, 3> ipar{};
  model::save_cad_param_history(group, entry, par, gpar, ipar);
  {
    // Graphics are off only during the winding factor calculation. The former setting is put back,
    // so a view that was already off stays off.
    const int kept = grf::view().graphics_on;
    grf::view().graphics_on = 0;
    model::calc_windings_factors(s.io.file_units->result_unit);
    grf::view().graphics_on = kept;
  }
  // The slots of the whole machine from those of the model and the poles typed: the runs of
  // the simulation take their slot-pole periodicity and cogging period from them. A model
  // without slots of its own keeps the count it has.
  if (mp.npols_gen > 0) {
    // Multiplying before the integer division matters: 9 slots, 5 pole pairs and 10 poles give 90
    // / 10 = 9, while 9 / 10 first would give 0.
    const int slots = 2 * mp.num_slots_gen * mp.num_pol_pair / mp.npols_gen;
    if (slots > 0) mp.tot_num_slot = slots;
    mc.move_step_div = calc::calc_lcm_steps(mp.tot_num_slot, mp.num_pol_pair);
  }
  calc::set_run_speed(speed, f.linear == 0);
  f.speed = speed;
  f.current = current;
  f.angle = angle;
  f.period = mp.move_period;
  calc::IdentGrid& g = *s.calc.ident_grid;
  // Each grid point gets the current times the parallel windings, so 10 A with 2 gives 20 A. The
  // first point is then set to 0, and the other current component is 0 throughout.
  for (auto& row : g.iq) row.fill(current * mp.num_par_wdgs);
  g.iq[0][0] = 0.0f;
  for (auto& row : g.id) row.fill(0.0f);
  mc.range_phi = 0.0f;
  mc.phi_start = 0.0f;
  (void)title;
}

}  // namespace quelm::ui
