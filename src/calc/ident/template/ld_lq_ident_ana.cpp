/*
 * Turns the tables of the simulation file into load results for the present machine data,
 * repeating this as often as the user edits values. LoadCalculation holds one set of tables,
 * changed in place, together with the references (branches, 2p/a, turns, length) they currently
 * stand for. Each pass therefore applies just the ratio of new to old value and then moves the
 * references on. A change of form that cannot be reached from the present tables goes back to the
 * file. start() has to succeed before pass(), since it reads the tables and fixes the number of
 * turns they belong to.
 */
#include "calc/ident/template/ld_lq_ident_ana.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/ident/dqgrid/m_result_writers.h"
#include "calc/ident/template/ident_model_setup.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "calc/ident/template/l_definitions.h"
#include "calc/ident/template/ld_lq_result_table.h"
#include "calc/ident/template/ldlq_m_files.h"
#include "calc/ident/template/load_tables.h"
#include "calc/ident/template/skew_factors.h"
#include "calc/ident/template/standard_data_readers.h"
#include "calc/ident/template/zgb_solvers.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_units.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/materials/loss_data.h"
#include "model/regions/subregions.h"
#include "model/templates/param_texts.h"
#include "model/windings/winding_data.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"

namespace quelm::calc {

namespace load_calc {
namespace {

constexpr std::string_view kMaskName = "MFPM_ROT";
constexpr std::string_view kQuestion = "Would you like to change motor data ? ( No/Yes/Cancel )";
constexpr std::string_view kProtocolName = "VELTOR ";
// The place of this calculation in the macro texts.
constexpr int kTextGroup = 12;
constexpr int kTextEntry = 6;
constexpr int kEditAttr = 4;

// The speed has a mask field of its own name; the other values sit in VAL_ fields numbered like
// their constants.
std::string field_name(int field) {
  return field == kAnaSpeed ? std::string("GENNUT") : "VAL_" + std::to_string(field);
}

void show_real(std::string_view name, float value) {
  int term = 0, status = 0;
  msk::mskreal(name, msk::kEditShow, value, 0, term, status);
}

void show_text(std::string_view name, std::string text) {
  int term = 0, status = 0;
  msk::mskchar(name, msk::kEditShow, text, 0, term, status);
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
float nearest(float v) { return std::nearbyint(v); }

model::CuLossParams& cu() { return *state().model.cu_loss; }

// Exact on purpose of the callers: the references are copies of earlier inputs, so an unedited
// value matches and even a tiny edit leads to a rescaling.
bool equal(double a, double b) { return a == b; }

}  // namespace
}  // namespace load_calc

// Replaces the tables and resets definition, fold state and references together. They describe the
// same tables, so resetting one without the others would make pass() scale or convert from a wrong
// starting point. On a failed read the state members keep their values.
int LoadCalculation::read_zov() {
  const int status = read_zov_data(io::file_name_curdir("ZOV"), zov_);
  if (status != kZovRead) return kAnaFailed;
  // Bp, Lsd1 and Lsq1 of the identification that wrote the file, when it ran in this session.
  take_identified_couplings(zov_.tables);
  table_definition_ = kLDefinitionAsRead;
  folded_ = false;
  // The tables as simulated: the references of the simulation.
  ref_parallel_ = zov_.current_factor;
  ref_zpa_ = zov_.poles;
  // The file belongs to the turns found at the start, not to those edited since. In the first call
  // start_turns_ is not yet determined, so start() sets ref_turns_ once more.
  ref_turns_ = start_turns_;
  // In mm, the iron length the identification sets for its run.
  ref_length_ = 1000.0;
  return kAnaDone;
}

// own_protocol becomes first_pass_, which makes the first pass write its tables even if no value
// differs from the references.
int LoadCalculation::start(int unit, bool own_protocol) {
  using namespace load_calc;
  unit_ = unit;
  first_pass_ = own_protocol;
  if (read_zov() != kAnaDone) return kAnaFailed;
  if (zov_.tables.n_beta < 1 || zov_.tables.n_cur < 1) {
    write_mess(kAnaNoResultsText);
    return kAnaNoResults;
  }
  const MachineParam& m = *state().base.machine;
  // Default angle is the middle of the table range, in radians: 0 to 90 degrees gives 45 degrees,
  // 0.785.
  beta_ = static_cast<float>(0.5 * (zov_.tables.first_beta + zov_.tables.last_beta) * kDegToRad);
  turns_ = 1.0f;
  if (!zov_.wdg_keys.empty()) {
    float t = 0.0f;
    std::string message;
    if (get_wdg_turns(zov_.wdg_keys.front(), t, message) == 0) turns_ = t;
  }
  turns_ = std::max(turns_, 0.1f);
  // Fixed before the standard data file is read. Turns given there then differ from the reference,
  // and the first pass rescales the tables to them.
  start_turns_ = turns_;
  ref_turns_ = turns_;

  // The present values go in first, so an entry the reader leaves alone comes back unchanged.
  SdaAnaValues v;
  v.end_leakage = end_leakage_;
  v.max_power = max_power_;
  v.beta = beta_;
  v.turns_per_coil = turns_;
  v.l_definition = l_definition_;
  v.remove_mutual = remove_mutual_;
  v.fill_factor = cu().cufilfact[1];
  v.rel_length = cu().culength[1];
  v.conductivity = cu().cuconduct[1];
  if (read_standard_data_ana(v) == SdaFile::Refused) return kAnaStandardData;
  end_leakage_ = v.end_leakage;
  max_power_ = v.max_power;
  // Assigned directly because v.beta is in radians, while set_value() takes the angle in degrees.
  beta_ = v.beta;
  l_definition_ = v.l_definition;
  remove_mutual_ = v.remove_mutual;
  // These pass through set_value() so that the limits for typed values hold here too; for the
  // branches it also rounds the program-wide number to a whole one, at least 1.
  set_value(kAnaTurns, v.turns_per_coil);
  set_value(kAnaFillFactor, v.fill_factor);
  set_value(kAnaRelLength, v.rel_length);
  set_value(kAnaConductivity, v.conductivity);
  set_value(kAnaParallel, m.num_par_wdgs);
  return kAnaDone;
}

// Gives values in the units of the mask, the counterpart of set_value(). Several come from
// program-wide data, so a change made elsewhere shows up here as well. An unknown field gives 0.
float LoadCalculation::value(int field) const {
  const MachineParam& m = *state().base.machine;
  const model::CuLossParams& c = *state().model.cu_loss;
  switch (field) {
    case kAnaEndLeakage: return end_leakage_;
    case kAnaMaxPower: return max_power_;
    case kAnaPowerSteps: return static_cast<float>(power_steps_);
    case kAnaBeta: return static_cast<float>(beta_ * kRadToDeg);
    case kAnaLength: return m.arm_length;
    case kAnaSkewAngle: return m.skew_angle;
    case kAnaSkewSections: return static_cast<float>(m.nskew);
    case kAnaParallel: return m.num_par_wdgs;
    case kAnaTurns: return turns_;
    case kAnaFillFactor: return c.cufilfact[1];
    case kAnaRelLength: return c.culength[1];
    case kAnaConductivity: return c.cuconduct[1];
    case kAnaSolver: return static_cast<float>(solver_);
    case kAnaSpeed: return m.speed;
    default: return 0.0f;
  }
}

// Stores a mask value with its limits; callers should read it back through value(). Part of the
// data is program-wide and outlives this object.
void LoadCalculation::set_value(int field, float v) {
  using namespace load_calc;
  MachineParam& m = *state().base.machine;
  model::CuLossParams& c = cu();
  switch (field) {
    case kAnaEndLeakage: end_leakage_ = v; break;
    case kAnaMaxPower: max_power_ = v; break;
    case kAnaPowerSteps: power_steps_ = std::max(0, static_cast<int>(nearest(v))); break;
    case kAnaBeta: beta_ = static_cast<float>(v * kDegToRad); break;
    case kAnaLength: m.arm_length = v; break;
    case kAnaSkewAngle: m.skew_angle = v; break;
    case kAnaSkewSections: m.nskew = static_cast<std::int32_t>(nearest(v)); break;
    // pass() divides by this number, so 0.4, which rounds to 0, is stored as 1.
    case kAnaParallel: m.num_par_wdgs = std::max(1.0f, nearest(v)); break;
    // The lower limit keeps the turns ratio in pass() above 0, as the current factor is its
    // reciprocal.
    case kAnaTurns: turns_ = std::max(0.1f, v); break;
    case kAnaFillFactor: c.cufilfact[1] = std::clamp(v, 0.0f, 1.0f); break;
    case kAnaRelLength: c.culength[1] = std::max(0.0f, v); break;
    case kAnaConductivity: c.cuconduct[1] = std::max(1e-9f, v); break;
    case kAnaSolver: solver_ = static_cast<int>(nearest(v)); break;
    case kAnaSpeed: m.speed = v; break;
    default: break;
  }
}

// Multiplies the tables in place, so factors of successive calls accumulate. The excitations ie
// and ieq go with the currents. A factor of exactly 1 skips its group and spares it another
// rounding to float.
void LoadCalculation::scale_tables(double current_factor, double inductance_factor) {
  LoadTables& t = zov_.tables;
  const auto scale = [](std::vector<float>& table, double f) {
    for (float& x : table) x = static_cast<float>(x * f);
  };
  if (current_factor != 1.0) {
    scale(t.currents, current_factor);
    scale(t.ie, current_factor);
    scale(t.ieq, current_factor);
  }
  if (inductance_factor != 1.0) {
    for (std::vector<float>* table : {&t.ld, &t.lq, &t.lhd, &t.lhq, &t.m, &t.mh, &t.lsigma})
      scale(*table, inductance_factor);
  }
}

// One calculation with the present values: bring the tables into the wanted form, scale them,
// write them if something changed, solve the load points, write the cogging data. The form comes
// first because a new reading resets the references that the scaling steps compare with.
int LoadCalculation::pass() {
  using namespace load_calc;
  tables_written_ = false;
  solved_points_ = 0;
  std::vector<std::int32_t> keys;
  const int phases = all_wdg_keys(keys);
  // The first winding stands for all phases; without windings the resistance is 0.
  const double r1 = keys.empty() ? 0.0 : calc_wdg_resistance(keys.front());
  const MachineParam& m = *state().base.machine;
  const double parallel = m.num_par_wdgs;
  const double zpa = 2.0 * m.num_pol_pair / parallel;

  // The form of the tables: a new reading when the tables hold another definition than the
  // one asked for, or the couplings folded in where they are to stay.
  const int wanted = l_definition_;
  const bool fold = remove_mutual_ == 1;
  if ((table_definition_ != kLDefinitionAsRead && table_definition_ != wanted) ||
      (folded_ && !fold)) {
    // Fold and definition overwrite table entries and cannot be undone in place, hence the way
    // back through the file. The scaling below then starts again from the file's values.
    if (read_zov() != kAnaDone) return kAnaFailed;
  }
  LoadTables& t = zov_.tables;
  if (fold && !folded_) {
    remove_mutual_ind(t);
    folded_ = true;
  }
  if ((wanted == kLDefinitionFirstCurrent || wanted == kLDefinitionBetaZero) &&
      table_definition_ != wanted) {
    // A refused conversion leaves the tables and table_definition_ as they are: this pass goes on
    // with them, and a later one tries again.
    if (convert_l_definition(t, wanted) == 0) table_definition_ = wanted;
  }

  // The leakage table of the phasor diagrams.
  t.lsigma.resize(t.ld.size());
  for (std::size_t i = 0; i < t.ld.size(); ++i) t.lsigma[i] = t.ld[i] - t.lhd[i] + end_leakage_;

  // Parallel branches and 2p/a, turns, iron length against the references of the tables.
  if (!equal(parallel, ref_parallel_) || !equal(zpa, ref_zpa_)) {
    // Example: 2p = 8 and branches from 1 to 2 take zpa from 8 to 4, so fz = 0.5; currents are
    // doubled and inductances multiplied by 0.25. A reference of 0 leaves the inductances alone.
    const double fz = ref_zpa_ != 0.0 ? zpa / ref_zpa_ : 1.0;
    scale_tables(parallel / ref_parallel_, fz * fz);
  }
  if (!equal(turns_, ref_turns_)) {
    // Example: turns from 10 to 20 give fw = 2, so currents are halved and inductances multiplied
    // by 4, which keeps current times turns the same.
    const double fw = turns_ / ref_turns_;
    scale_tables(1.0 / fw, fw * fw);
  }
  const double length = m.arm_length;
  if (!equal(length, ref_length_) && zov_.cog_order >= 1) {
    // Relative to the previous pass: 1000 mm to 80 mm gives 0.08, a later change to 160 mm gives
    // 2, together 0.16 of the torque in the file.
    const double fl = length / ref_length_;
    for (float& x : zov_.cog_torque) x = static_cast<float>(x * fl);
    for (int k = 0; k < zov_.n_fourier && k < static_cast<int>(zov_.cn.size()); ++k)
      zov_.cn[k] = static_cast<float>(zov_.cn[k] * fl);
  }

  // Has to be evaluated before the references are moved on below, or every comparison would hold.
  // A pass after editing, say, just the number of power steps then writes no tables again.
  const bool unchanged = equal(length, ref_length_) && equal(parallel, ref_parallel_) &&
                         equal(zpa, ref_zpa_) && equal(turns_, ref_turns_) &&
                         table_definition_ == ref_definition_ && remove_mutual_ == ref_switch_ &&
                         !first_pass_;
  ref_parallel_ = parallel;
  ref_zpa_ = zpa;
  ref_length_ = length;
  ref_turns_ = turns_;
  if (!unchanged) {
    // The reason of a file not written is on the message line; the pass ends there.
    if (gen_ld_lq_m_file_2d(t, phases) != kMFileWritten) return kAnaFailed;
    write_ld_lq_results(t, phases, unit_);
    ref_switch_ = remove_mutual_;
    ref_definition_ = table_definition_;
    tables_written_ = true;
  }

  if (t.n_cur > 0 && power_steps_ >= 1) {
    for (int i = 1; i <= power_steps_; ++i) {
      // Steps start at 1, so zero power is not solved and the last point is the maximum: 3000 in 3
      // steps gives 1000, 2000 and 3000.
      const double p = static_cast<double>(max_power_) * i / power_steps_;
      calc_zeigerbild(solver_, r1, t, beta_, p, unit_);
      ++solved_points_;
    }
  }

  if (zov_.cog_order < 1) {
    int cog_unit = 0;
    io::file_open("cogtorq", io::kFormText, io::kModeNew, cog_unit);
    if (cog_unit > 0) io::file_close_keep(cog_unit);
  } else {
    // The skewed series stays in locals beside the unskewed one, so a new skew angle is not
    // applied on top of an earlier one.
    std::vector<float> cns, phins;
    calc_skew_vals(zov_.n_fourier, zov_.cn, zov_.phin, cns, phins, unit_);
    if (gen_cog_m_file(zov_.cog_torque, zov_.cog_position, zov_.n_fourier, zov_.a0, zov_.cn,
                       zov_.phin, cns, phins, zov_.cog_order) != kMFileWritten)
      return kAnaFailed;
  }
  // Reached on success alone; a pass that failed earlier leaves the flag set.
  first_pass_ = false;
  return kAnaDone;
}

// Sums length * n^2 / (copper area * conductivity) over the winding's subregions and divides by
// the generator poles. The square arises because n turns in series share the copper area. Lengths
// are converted from mm, areas from mm2, and culength is a percentage. Example for one subregion:
// 100 mm, 10 turns, culength 200, 50 mm2, fill factor 0.5, conductivity 5e7 give 20 / 1250 =
// 0.016.
double calc_wdg_resistance(int key) {
  const MachineParam& m = *state().base.machine;
  const model::CuLossParams& c = *state().model.cu_loss;
  const float w0 = model::read_wb_fields(key).nturns;
  std::vector<std::int32_t> subregions;
  model::get_wb_sr(key, subregions);
  double r = 0.0;
  for (const std::int32_t sr : subregions) {
    model::SrAttributes a;
    std::vector<std::int32_t> elements;
    model::sr_attributes(1, sr, a, elements);
    const double n = model::coil_side_turns(w0, model::read_sr_fields(sr).nturns);
    const double denominator =
        (a.area / 1.0e6) * static_cast<double>(c.cufilfact[1]) * static_cast<double>(c.cuconduct[1]);
    // A subregion without conducting area adds nothing to the sum instead of dividing by zero.
    if (denominator == 0.0) continue;
    r += (m.arm_length / 1000.0) * n * n * (c.culength[1] / 100.0) / denominator;
  }
  return m.npols_gen != 0 ? r / m.npols_gen : r;
}

namespace load_calc {
namespace {

// The mask with its labels and values (nothing where nobody looks at the screen).
void show_mask(const LoadCalculation& calc) {
  if (unattended_run()) return;
  msk::open_mask(kMaskName, 0);
  model::ParamLines lines;
  std::string title;
  int nlines = 0;
  model::input_text(kTextGroup, kTextEntry, lines, title, nlines, 39, 40);
  show_text("TITLE", title);
  for (int i = 1; i <= kAnaFields; ++i) {
    show_text("TEXT" + std::to_string(i), lines[static_cast<std::size_t>(i - 1)]);
    show_real(field_name(i), calc.value(i));
  }
}

// Each value is stored as soon as it is entered, so Cancel at the next question does not take it
// back.
void edit_values(LoadCalculation& calc) {
  for (int i = 1; i <= kAnaFields; ++i) {
    const std::string name = field_name(i);
    float v = calc.value(i);
    int term = 0, status = 0;
    msk::mskreal(name, msk::kEditInput, v, kEditAttr, term, status);
    calc.set_value(i, v);
    // Shown again from the stored value because a limit may have changed it: 0 turns appear as
    // 0.1.
    show_real(name, calc.value(i));
  }
}

}  // namespace
}  // namespace load_calc

// Takes over the unit: a positive one is closed here even if the caller opened it, so the caller
// must not use it afterwards. A negative unit asks for a protocol of its own. If start() fails,
// the dialog is skipped but closing and redrawing still happen.
void ld_lq_ident_ana(int unit) {
  using namespace load_calc;
  bool own = false;
  if (unit < 0) {
    io::file_open(kProtocolName, io::kFormText, io::kModeNew, unit);
    if (unit < 0) unit = 0;  // no file: the protocol goes to standard error
    own = unit > 0;
  }
  LoadCalculation calc;
  if (calc.start(unit, own) == kAnaDone) {
    show_mask(calc);
    // Where nobody answers the question, one pass ends the dialog.
    const bool unattended = unattended_run() || script_running();
    while (true) {
      int answer = kAnswerNo;
      choice_dialog(kQuestion, kChoiceNoYesCancel, answer);
      if (answer == kAnswerCancel) break;
      if (answer == kAnswerYes) {
        edit_values(calc);
        continue;
      }
      // Yes edits and asks again, No calculates and asks again. Unattended, the question is
      // answered No every time, so without this exit the loop would not end.
      if (calc.pass() != kAnaDone || unattended) break;
    }
  }
  if (unit > 0) io::file_close_keep(unit);
  model::redraw_pictures();
  model::draw_model();
}

}  // namespace quelm::calc
