/*
 * Shows and edits the settings of the field calculation in the mask of the problem type.
 * `field_calc_option` puts up the mask with the current values and fills the menu table that
 * `field_menu_choice` then needs; `field_options_static` and `field_param_ts` are the full
 * editors, and the smaller routines handle single fields. The settings are reached by reference in
 * the program state, so an edit takes effect at once and is not collected for a later commit.
 * Choice fields work with entry numbers of a text list, so the code adds the number of a group's
 * first entry to show a setting and subtracts it after editing.
 */
#include "ui/stagemenus/field_calc_menu.h"

#include <cmath>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/magstat/bh_curves_ready.h"
#include "calc/solver/solver_control.h"
#include "grf/grf_primitives.h"
#include "model/db/db_elements.h"
#include "model/db/model_scans.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "ts/ts_state.h"
#include "ui/templates/cad_param_fetch.h"
#include "ui/field_masks.h"
#include "ui/stagemenus/mask_field_io.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui {

namespace field_calc_detail {

// The single-precision pi of the frequency conversions.
constexpr float kPi = 3.1415927f;
// Turns Hertz into the angular frequency kept in the control state: 50 Hz becomes about 314.16,
// and 314.16 * 0.5 / pi leads back to 50.
constexpr float kTwoPi = 6.2831855f;
constexpr int kHighlightWidth = 20;
constexpr int kHighlightAttr = 5;
constexpr int kPassCap = 300;
constexpr float kMinPermChange = 1.0e-6f;
constexpr float kResetPermChange = 0.0002f;
constexpr float kNoSlidingRadius = 1.0e-6f;
constexpr const char* kCurvesMissing = " Magnetic curves not attached !!";

constexpr int kChoiceWidth = kFieldChoiceWidth;
// Entry numbers in the shared text list. The +1 relies on " nonlinear" standing directly behind "
// linear" there.
constexpr int kLinear = kChoiceLinear, kNonlinear = kChoiceLinear + 1, kNoRefine = kChoiceNoRefine;
constexpr int kForce = kChoiceForce, kActual = kChoiceActual, kNodraw = kChoiceNodraw;
const std::string& choice_texts() { return field_choice_texts(); }
constexpr std::string_view kFunctTexts = "f(I)f(x)";
// "linear" and "nonlinear" are entries 11 and 12, the same places as in `field_choice_texts`. That
// lets `kLinear` and `kNonlinear` serve both lists; an entry added before them would break this.
constexpr std::string_view kTsNonlinTexts =
    "  none      "
    " winding    "
    " poc-file   "
    " spe-file   "
    " txt-file   "
    " reset wdg  "
    " display    "
    "            "
    "            "
    "            "
    " linear     "
    " nonlinear  "
    " dt given   "
    " dt linear  ";
constexpr int kTsNonlinWidth = 12;
constexpr std::string_view kOptimiTexts =
    "dt as given               "
    "dt_min = dt/10            "
    "dt_min = dt/100           ";
constexpr std::string_view kInitiaTexts =
    "init model/init buffer    "
    "init calc/restart buffer  "
    "init calc/continue buffer "
    "cont calc/restart buffer  "
    "cont calc/continue buffer ";
constexpr int kTsChoiceWidth = 26;
constexpr std::string_view kMoveTexts = " none   rotate  ";
constexpr int kMoveWidth = 8;

// These accessors return references into the program state, so an assignment through them changes
// the settings directly.
calc::SolverControl& solver() { return *state().calc.solver; }
calc::FeContrData& fe_contr() { return *state().calc.fe_contr; }
FieldMenuSettings& settings() { return state().ui.field_masks->menu; }

void show_int(const char* name, int value) { show_int_field(name, value); }
void edit_int(const char* name, int& value) { edit_int_field(name, value); }
void blank_int(const char* name) { blank_int_field(name); }
void show_real(const char* name, float value) { show_real_field(name, value); }
void edit_real(const char* name, float& value) { edit_real_field(name, value); }
void blank_real(const char* name) { blank_field(name); }
void show_choice(const char* name, int entry, std::string_view texts = choice_texts(),
                 int width = kChoiceWidth) {
  show_choice_field(name, entry, texts, width);
}
int edit_choice(const char* name, int entry, std::string_view texts = choice_texts(),
                int width = kChoiceWidth) {
  return edit_choice_field(name, entry, texts, width);
}
void blank_choice(const char* name) { blank_choice_field(name); }

// Loads the mask of the problem type for the routines that load their own (static,
// electrostatic, AC, transient and mechanical); the thermal menu shows its mask itself.
void load_own_mask(int type) {
  if (type != kProblemThermal && !field_mask_name(type).empty())
    msk::open_mask(field_mask_name(type), 0);
}

// The AC mask has its own refinement and error-quantity fields at the same places.
const char* refine_field(int type) { return type == kProblemMagnetodynamic ? "REF_AC" : "REFINE"; }
const char* error_field(int type) { return type == kProblemMagnetodynamic ? "ERR_AC" : "ERRCRI"; }

void show_elements() {
  show_int("NUMEL", model::get_numel());
  show_int("NUMELM", kFieldElementCapacity);
}

// Decides in both editors whether the permeability tolerance may be edited. Without loaded curves
// the calculation is set back to a single pass.
bool curves_loaded() { return control().ctrl_word_block.integer(static_cast<std::size_t>(model::kWordCurvesLoaded)) != 0; }

// The linear settings of the option editor.
void linear_settings() {
  // One pass means a linear calculation, so the pass count, the control flag and the mask are
  // brought into line together, and the two fields that only matter for iteration are blanked.
  calc::SolverControl& sc = solver();
  sc.maxit = 1;
  control().nonlin_flag = 0;
  show_int("MAXIT", sc.maxit);
  show_choice("NONLIN", kLinear);
  blank_choice("RESPER");
  blank_real("MINE2M");
}

}  // namespace field_calc_detail

const std::string& field_choice_texts() {
  // Built on the first call and kept, so the returned reference stays valid. Ten blank entries
  // come first, which makes " linear" entry 11, "   force" entry 18 and "   draw" entry 25.
  static const std::string texts = [] {
    std::string t(10 * kFieldChoiceWidth, ' ');
    for (const char* e : {" linear", " nonlinear", " no refine", "   refine", " fast refine",
                          " once", " multiple", "   force", " induction", " energy",
                          " functional", " actual", " restored", "   nodraw", "   draw"}) {
      std::string entry(e);
      // Brings each text to the exact cell width. Entry n starts at (n - 1) times the width, so a
      // cell of another length would shift all that follow.
      entry.resize(kFieldChoiceWidth, ' ');
      t += entry;
    }
    return t;
  }();
  return texts;
}

// Gives an empty view for a problem type without a mask; `load_own_mask` tests for that and leaves
// the screen as it is.
std::string_view field_mask_name(int problem_type) {
  switch (problem_type) {
    // The electrostatic field is static too: it has the fields of the static mask.
    case kProblemMagnetostatic:
    case kProblemElectrostatic: return "MFFIELDD";
    case kProblemMagnetodynamic: return "MFFIELD";
    case kProblemTransient: return "MFFIELTS";
    case kProblemMechanical: return "MFFIELME";
    case kProblemThermal: return "MFFIELTH";
    default: return {};
  }
}

// Displays without editing. The table left in `menu` belongs to the mask opened here, and a
// thermal problem ends after it, having none of the fields below.
void field_calc_option(std::vector<int>& menu) {
  using namespace field_calc_detail;
  const int type = control().problem_type;
  load_own_mask(type);
  // `load_own_mask` passes over the thermal type, so just one of the two calls opens its mask.
  if (type == kProblemThermal) msk::open_mask(field_mask_name(type), 0);
  msk::mskmenu_display(kFieldMenuCount, kFieldMenuItems, menu);
  if (type == kProblemThermal) return;
  calc::SolverControl& sc = solver();
  show_elements();
  // In transient problems `refine` holds the choice of the INITIA field instead (see
  // `field_param_ts`), so it must not be shown as a refinement or limited to 1.
  if (type != kProblemTransient) {
    // Time-harmonic problems have no fast refinement.
    if (type == kProblemMagnetodynamic && sc.refine > 1) sc.refine = 1;
    show_choice(refine_field(type), kNoRefine + sc.refine);
  }
  // The solver keeps this limit as a fraction and the mask shows percent: 0.05 appears as 5.
  // `maxcop` below is treated the same way.
  show_real("GLBLIM", sc.glblim * 100.0f);
  if ((sc.refine == 1 || sc.refine == 2) && type != kProblemTransient) {
    show_choice(error_field(type), kForce + sc.errcri);
    show_int("REFLIM", sc.reflim);
  }
  // A single pass is shown as linear, whatever the nonlinear flag says.
  if (sc.maxit <= 1) {
    show_choice("NONLIN", kLinear);
    show_int("MAXIT", sc.maxit);
  } else {
    show_choice("NONLIN", kNonlinear);
    if (type != kProblemTransient) show_choice("RESPER", kActual + sc.permode);
    show_int("MAXIT", sc.maxit);
    show_real("MINE2M", sc.maxcop * 100.0f);
  }
  if (type == kProblemMagnetodynamic) {
    // A frequency of 0 is still to be taken from the Hertz value (`field_freq_time`), which
    // must not be lost here.
    if (control().field_freq != 0.0f) settings().freq_hz = control().field_freq * 0.5f / kPi;
    show_real("FREQ", settings().freq_hz);
  } else if (type == kProblemTransient) {
    show_real("TIME", settings().ts_time);
    show_real("TIMST", settings().ts_time_step);
  }
}

// Reloads the mask and runs the menu with the table that `field_calc_option` filled, so that
// routine has to come first. For a thermal problem nothing is reloaded and its mask has to be on
// the screen already.
void field_menu_choice(int& item, const std::vector<int>& menu, int problem_type) {
  using namespace field_calc_detail;
  load_own_mask(problem_type);
  int term = 0;
  msk::mskmenu(kFieldMenuCount, kFieldMenuItems, menu, kHighlightWidth, kHighlightAttr, item,
               term);
}

void field_options_static(std::vector<int>& /*menu*/) {
  using namespace field_calc_detail;
  calc::SolverControl& sc = solver();
  calc::FeContrData& fc = fe_contr();
  ControlState& c = control();
  // The values shown and edited are the model's FE control data: established here, so that the
  // first run does not lay the defaults over what the user enters.
  establish_fe_contr_data();
  msk::open_mask("MFFIELDD", 0);
  // The control data holds the count as a float; rounding turns 24.9999 into 25, where a plain
  // cast would give 24.
  sc.maxit = static_cast<int>(std::lround(fc.num_nonl_it));
  // The values of an earlier solution.
  blank_int("REFMAX");
  blank_real("GLBTOL");
  blank_int("NUMIT");
  blank_real("MINE2");
  blank_real("RELAX");
  show_int("MAXIT", sc.maxit);
  // Without elements the mask shows only the pass count, and nothing can be edited.
  if (model::get_numel() == 0) return;

  show_elements();
  model::scan_se_word3();
  int load_errors = 0;
  std::string message, curve_names;
  load_errors = calc::load_bh_curves(message, 60, curve_names).code;

  if (c.nonlin_flag != 0) {
    sc.nonlin_mode = 1;
    // A tolerance below 1e-6, such as an unset 0, is replaced by 0.0002, that is 0.02 %.
    if (sc.maxcop < kMinPermChange) sc.maxcop = kResetPermChange;
    show_choice("NONLIN", kNonlinear);
    show_int("MAXIT", sc.maxit);
    show_real("MINE2M", fc.error_perm);
    edit_int("MAXIT", sc.maxit);
    // More than 300 passes are cut to 300 and shown again, so that the user sees the count that is
    // stored just below.
    if (sc.maxit > kPassCap) {
      sc.maxit = kPassCap;
      show_int("MAXIT", sc.maxit);
    }
    fc.num_nonl_it = static_cast<float>(sc.maxit);
    if (sc.maxit == 1) {
      sc.nonlin_mode = 0;
      sc.permode = 0;
      c.nonlin_flag = 0;
      show_choice("NONLIN", kLinear);
    }
    // " actual" and " restored" are neighbours in the list, so the picked entry minus the first
    // gives mode 0 or 1.
    sc.permode = edit_choice("RESPER", kActual + sc.permode) - kActual;
    fc.perm_mode = static_cast<float>(sc.permode);  // the runs take the solver's mode from it
    if (sc.maxit > 1) {
      if (curves_loaded()) {
        // `error_perm` is kept in percent, `maxcop` as a fraction: an entry of 0.02 is stored as
        // 0.02 and 0.0002.
        float percent = fc.error_perm;
        edit_real("MINE2M", percent);
        fc.error_perm = percent;
        sc.maxcop = percent / 100.0f;
      } else {
        write_mess(kCurvesMissing);
        sc.maxit = 1;
      }
    }
  }
  // Catches a count of 1, an entry of 0 or less, and the fallback for missing curves, and sets all
  // of them to one linear pass.
  if (sc.maxit <= 1) linear_settings();

  // Entry minus `kNoRefine` gives 0 for none, 1 for refinement and 2 for the fast kind. Only 1 and
  // 2 ask for the drawing mode, the error quantity and the limits.
  sc.refine = edit_choice("REFINE", kNoRefine + sc.refine) - kNoRefine;
  if (sc.refine == 1 || sc.refine == 2) {
    sc.drwmod = edit_choice("DRWMOD", kNodraw + sc.drwmod) - kNodraw;
    show_choice("REFINE", kNoRefine + sc.refine);
    sc.errcri = edit_choice("ERRCRI", kForce + sc.errcri) - kForce;
    edit_int("REFLIM", sc.reflim);
    float percent = sc.glblim * 100.0f;
    edit_real("GLBLIM", percent);
    sc.glblim = percent / 100.0f;
  } else {
    // Only the mask is blanked; the error quantity and limits in the solver control keep their
    // values for a later refinement.
    show_choice("REFINE", kNoRefine);
    blank_choice("ERRCRI");
    blank_int("REFLIM");
    blank_real("GLBLIM");
  }
  field_freq_time(1);
  // Comes last, so that a failed loading of the curves overrides a pass count entered above.
  if (load_errors > 0) {
    sc.maxit = 1;
    sc.nonlin_mode = 0;
  }
}

// Mode 1 edits, and mode 3 edits the transient times as well. With other modes the fields are only
// shown.
void field_freq_time(int mode) {
  using namespace field_calc_detail;
  const int type = control().problem_type;
  FieldMenuSettings& s = settings();
  if (type == kProblemMagnetodynamic) {
    float& freq = control().field_freq;
    // An angular frequency of 0 counts as not yet set and is derived from the Hertz value of the
    // menu settings, in every mode.
    if (freq == 0.0f) freq = kTwoPi * s.freq_hz;
    float hz = freq * 0.5f / kPi;
    show_real("FREQ", hz);
    if (mode == 1) {
      edit_real("FREQ", hz);
      // Both forms are stored together, so the Hertz value of the menu and the angular frequency
      // of the control state agree after an edit.
      s.freq_hz = hz;
      freq = kTwoPi * hz;
    }
  } else if (type == kProblemTransient) {
    if (mode == 1 || mode == 3) {
      edit_real("TIME", s.ts_time);
      edit_real("TIMST", s.ts_time_step);
    } else {
      show_real("TIME", s.ts_time);
      show_real("TIMST", s.ts_time_step);
    }
  }
}

void field_funct_mode(int& choice, int problem_type) {
  using namespace field_calc_detail;
  load_own_mask(problem_type);
  grf::g_nop();
  choice = edit_choice("FUNCT", choice, kFunctTexts, 4);
}

// `count` is output only: its incoming value is replaced by the remembered one before the edit,
// and the result is remembered again.
void field_numlin(int& count) {
  using namespace field_calc_detail;
  count = settings().line_count;
  edit_int("NUMLIN", count);
  settings().line_count = count;
}

// Shows all the transient settings first; with `edit` 0 it stops there, otherwise it goes through
// the fields again as an editor.
void field_param_ts(int edit) {
  using namespace field_calc_detail;
  calc::SolverControl& sc = solver();
  ControlState& c = control();
  FieldMenuSettings& s = settings();
  establish_fe_contr_data();  // as in the static options
  msk::open_mask("MFFIELTS", 0);
  if (model::get_numel() == 0) return;
  show_real("GLBLIM", sc.glblim * 100.0f);
  blank_int("NUMIT");
  show_int("MAXIT", sc.maxit);
  show_choice("NONLIN", sc.maxit == 1 ? kLinear : kNonlinear, kTsNonlinTexts, kTsNonlinWidth);
  show_real("MINE2M", sc.maxcop * 100.0f);
  show_elements();
  // The option is itself an entry number counted from 1, so an unset 0 becomes the first entry,
  // "dt as given".
  if (s.ts_dt_option < 1) s.ts_dt_option = 1;
  show_choice("OPTIMI", s.ts_dt_option, kOptimiTexts, kTsChoiceWidth);
  // For transient problems `refine` carries how model and buffer are started, 0 to 4 for the five
  // texts: 2 shows "init calc/continue buffer ".
  show_choice("INITIA", sc.refine + 1, kInitiaTexts, kTsChoiceWidth);
  // A sliding radius below 1e-6 counts as none, so no rotation is proposed. The motion is set
  // afresh from the radius on every call, also when only showing, so an earlier MOVE choice does
  // not last.
  const bool rotate = state().base.machine->sl_radius >= kNoSlidingRadius;
  s.ts_motion = rotate ? 0.0f : -1.0f;
  show_choice("MOVE", rotate ? 2 : 1, kMoveTexts, kMoveWidth);
  float& speed = state().base.machine->speed;
  if (rotate) show_real("SPEED", speed);
  // The source and rotor angles are those the time stepping starts from (`set_calc_mode`).
  ts::TsState& run = ts::ts_state();
  show_real("SRCANG", run.source_angle);
  if (rotate) show_real("ROTANG", run.rotor_angle0);
  if (edit == 0) return;

  model::scan_se_word3();
  if (c.nonlin_flag != 0) {
    sc.nonlin_mode = 1;
    sc.maxit = static_cast<int>(std::lround(fe_contr().num_nonl_it));
    show_choice("NONLIN", kNonlinear, kTsNonlinTexts, kTsNonlinWidth);
    show_int("MAXIT", sc.maxit);
    show_real("MINE2M", sc.maxcop * 100.0f);
    edit_int("MAXIT", sc.maxit);
    if (sc.maxit == 1) {
      sc.nonlin_mode = 0;
      sc.permode = 1;
      c.nonlin_flag = 0;
      show_choice("NONLIN", kLinear, kTsNonlinTexts, kTsNonlinWidth);
    }
    // Takes in entries of 0 or below, which the test for exactly 1 above lets through.
    if (sc.maxit <= 1) {
      sc.maxit = 1;
      c.nonlin_flag = 0;
      sc.nonlin_mode = 0;
    } else if (curves_loaded()) {
      float percent = sc.maxcop * 100.0f;
      edit_real("MINE2M", percent);
      sc.maxcop = percent / 100.0f;
    } else {
      write_mess(kCurvesMissing);
      sc.maxit = 1;
    }
  }
  // Brings every linear case together, including the missing curves, where the flag is still set
  // from before.
  if (sc.maxit <= 1) {
    c.nonlin_flag = 0;
    sc.maxit = 1;
    show_int("MAXIT", sc.maxit);
    show_choice("NONLIN", kLinear, kTsNonlinTexts, kTsNonlinWidth);
    blank_real("MINE2M");
  }
  float percent = sc.glblim * 100.0f;
  edit_real("GLBLIM", percent);
  sc.glblim = percent / 100.0f;
  s.ts_dt_option = edit_choice("OPTIMI", s.ts_dt_option, kOptimiTexts, kTsChoiceWidth);
  sc.refine = edit_choice("INITIA", sc.refine + 1, kInitiaTexts, kTsChoiceWidth) - 1;
  // Motion is -1 for none and 0 for rotation, so adding 2 gives entries 1 and 2, and subtracting 2
  // leads back.
  const int move = edit_choice("MOVE", static_cast<int>(s.ts_motion) + 2, kMoveTexts, kMoveWidth);
  s.ts_motion = static_cast<float>(move - 2);
  // Follows the choice just made and not the radius, so speed and rotor angle are asked only if
  // the user keeps or selects rotation.
  const bool rotating = s.ts_motion == 0.0f;
  if (rotating) edit_real("SPEED", speed);
  edit_real("SRCANG", run.source_angle);
  if (rotating) edit_real("ROTANG", run.rotor_angle0);
}

}  // namespace quelm::ui
