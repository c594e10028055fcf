/*
 * Receives the progress values of running field solutions, keeps the latest of each kind in one
 * shared record and shows them in the mask on the screen. A sink object passes the solver's
 * callbacks to the free functions here, which first store the values and raise a counter and only
 * then try to show them. The record is therefore up to date in a batch run too. Most panes are
 * written only if the expected mask is already shown, while the time-stepping fields open their
 * own mask. Convergence plots are stored and drawn, and element marks go straight to the model
 * picture.
 */
#include "ui/field_masks.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/grf_primitives.h"
#include "model/draw/model_drawing.h"
#include "model/draw/draw_primitives.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "base/control_state.h"
#include "calc/solver/solver_control.h"
#include "ui/conv_plot.h"
#include "ui/stagemenus/field_calc_menu.h"

namespace quelm::ui {

namespace {

constexpr std::size_t kTitleWidth = 30;
constexpr int kTsShowAttr = 4;  // the time-stepping fields are shown bold

// The record belongs to the program state and must exist before any function here is called, as
// the pointer is not tested.
FieldMaskValues& masks() { return *state().ui.field_masks; }

// The panes are written while the field mask of the problem type is the mask on the screen;
// a solution started from another screen (a force or multi-position mask) leaves it alone.
bool pane_on_screen(int problem_type) {
  if (unattended_run()) return false;
  const std::string_view wanted = field_mask_name(problem_type);
  // A problem type without a field mask gives an empty name and so never shows a pane.
  if (wanted.empty()) return false;
  std::string name;
  int placement = 0;
  msk::get_mask_on_screen(name, placement);
  return placement == 0 && trimmed(name) == wanted;
}

void pane_int(std::string_view name, int value) {
  int term = 0, status = 0;
  msk::mskint(name, msk::kEditShow, value, 0, term, status);
}
void pane_real(std::string_view name, float value) {
  int term = 0, status = 0;
  msk::mskreal(name, msk::kEditShow, value, 0, term, status);
}
// The entry is a position in the common list of field_choice_texts, which is why callers add
// offsets to a base constant.
void pane_choice(std::string_view name, int entry) {
  int term = 0, status = 0;
  msk::mskchoice(name, msk::kEditShow, field_choice_texts(), kFieldChoiceWidth, 0, entry, term,
                 status);
}

// The adaptive-solution pane: elements, passes and their limit, refinement loops and the change
// of the refinement quantity (as an absolute value).
void show_adapt_pane(const calc::FieldAdaptValues& v) {
  // The adaptive values are shown for the problem type in the control state, whereas the iteration
  // values bring their own type.
  const int type = control().problem_type;
  if (!pane_on_screen(type)) return;
  const calc::SolverControl& sc = *state().calc.solver;
  pane_int("NUMEL", v.numel);
  pane_int("NUMELM", kFieldElementCapacity);
  // The limit is taken from the solver control, not from v.maxcop, and turned from a fraction into
  // percent: 0.01 shows as 1.
  pane_real("MINE2M", sc.maxcop * 100.0f);
  pane_int("MAXIT", sc.maxit);
  // A limit of one pass is shown as a linear calculation, anything else as the entry after it.
  pane_choice("NONLIN", sc.maxit == 1 ? kChoiceLinear : kChoiceLinear + 1);
  if (type == kProblemTransient) {
    const FieldMenuSettings& s = masks().menu;
    pane_real("TIME", s.ts_time);
    pane_real("TIMST", s.ts_time_step);
  } else {
    pane_choice("RESPER", kChoiceActual + sc.permode);
    // The stored value is an angular frequency, so it is divided by two pi for the mask: 314.16
    // shows as about 50 Hz.
    if (type == kProblemMagnetodynamic)
      pane_real("FREQ", control().field_freq * 0.5f / 3.1415927f);
    pane_int("REFMAX", v.level);
    pane_int("REFLIM", v.reflim);
    // The refinement field has another name in the magnetodynamic mask, but the list entry is
    // worked out the same way.
    pane_choice(type == kProblemMagnetodynamic ? "REF_AC" : "REFINE",
                kChoiceNoRefine + sc.refine);
  }
  pane_real("GLBLIM", v.glblim * 100.0f);
  pane_real("GLBTOL", std::abs(v.change) * 100.0f);
}

void show_sit_pane(const calc::FieldSitValues& v) {
  if (!pane_on_screen(v.problem_type)) return;
  pane_int("CURSIT", v.step);
  pane_int("MAXSIT", v.limit);
  pane_real("SRELAX", v.relax);
  pane_real("RESCUR", v.change * 100.0f);
  pane_real("RESMAX", v.tolerance * 100.0f);
}

// After a nonlinear pass: the solver's iterations and residuum, the pass and, from the second
// pass on, the permeability change; the watched element.
void show_iter_pane(const calc::FieldIterValues& v) {
  if (!pane_on_screen(v.problem_type)) return;
  pane_int("MAXSIT", v.it_limit);
  pane_int("CURSIT", 0);
  // Without the nonlinear flag, RELAX, NUMIT and the permeability fields are not written and keep
  // what they showed before.
  if (v.nonlin_flag != 0) pane_real("RELAX", v.relax_fact);
  pane_int("CURSIT", v.it_used);
  pane_real("RESMAX", v.pass_tol * 100.0f);
  pane_real("RESCUR", v.solver_resid * 100.0f);
  if (v.nonlin_flag != 0) {
    pane_int("NUMIT", v.pass);
    pane_int("MAXIT", v.maxit);
    if (v.pass >= 2) {
      pane_real("MINE2", v.reluct_change * 100.0f);
      pane_real("MINE2M", v.maxcop * 100.0f);
    }
  }
  // An element number of 0 or less means that no element is watched, and both fields stay as they
  // are.
  if (v.watch_element > 0) {
    pane_real("RELUCT", v.watch_mu);
    pane_real("INDUCT", v.watch_b);
  }
}

}  // namespace

void field_param_adapt(int numel, int level, float change, float maxcop, int reflim,
                       float glblim) {
  FieldMaskValues& m = masks();
  // The values are listed by position, so this order must follow the member order of
  // FieldAdaptValues.
  m.adapt = {numel, level, change, maxcop, reflim, glblim};
  ++m.adapt_count;
  show_adapt_pane(m.adapt);
}

void force_refine_show(const calc::ForceRefineValues& values) {
  FieldMaskValues& m = masks();
  m.force = values;
  ++m.force_count;
  // The force mask is on the screen (the calculation put it there) when someone watches.
  if (unattended_run()) return;
  std::string name;
  int placement = 0;
  msk::get_mask_on_screen(name, placement);
  // The values name the mask they are meant for; if another one is shown, they are kept but not
  // displayed.
  if (placement != 0 || trimmed(name) != values.mask) return;
  pane_int("REFMAX", values.refmax);
  pane_int("REFLIM", values.reflim);
  pane_real("GLBTOL", values.glbtol);
  pane_real("GLBLIM", values.glblim);
  pane_int("NUMEL", values.numel);
  pane_real("FORCE1", values.force1);
  pane_real("FORCE2", values.force2);
  pane_real("FORCET", values.forcet);
  // The table holds addresses of the optional values, not copies, which is valid because `values`
  // outlives the loop.
  const std::pair<std::string_view, const std::optional<float>*> optional[] = {
      {"TORQUE", &values.torque}, {"FMI1", &values.fmi1}, {"FMI2", &values.fmi2},
      {"FTMI", &values.ftmi},     {"TORMI", &values.tormi}, {"FMA1", &values.fma1},
      {"FMA2", &values.fma2},     {"FTMA", &values.ftma}, {"TORMA", &values.torma}};
  for (const auto& [field, value] : optional) {
    // Under any mask other than C_MFFORC only TORQUE is handled; the other names are skipped
    // without even being cleared.
    if (field != "TORQUE" && values.mask != "C_MFFORC") continue;
    if (value->has_value()) {
      pane_real(field, **value);
    } else {
      // A missing value clears its field, so that a number from an earlier call does not look
      // current.
      int term = 0, status = 0;
      float none = 0.0f;
      msk::mskreal(field, msk::kEditClear, none, 0, term, status);
    }
  }
}

void field_param_iter(const calc::FieldIterValues& values) {
  FieldMaskValues& m = masks();
  m.iter = values;
  ++m.iter_count;
  show_iter_pane(values);
}

void field_param_sit(const calc::FieldSitValues& values) {
  FieldMaskValues& m = masks();
  m.sit = values;
  ++m.sit_count;
  show_sit_pane(values);
}

namespace {

// Shows real values in the named fields of MFFIELTS (loaded first) while someone watches the
// mask screen; a batch run keeps the values only.
void show_ts_fields(std::initializer_list<std::pair<std::string_view, float>> fields) {
  if (unattended_run()) return;
  // The mask is opened on each call, without the screen test that the other panes make.
  msk::open_mask("MFFIELTS", 0);
  for (auto [name, value] : fields) {
    int term = 0, status = 0;
    msk::mskreal(name, msk::kEditShow, value, kTsShowAttr, term, status);
  }
}

}  // namespace

void field_param_ts_run(float duration, float out_interval) {
  FieldMaskValues& m = masks();
  // The step length and time of the previous run stay in the record until the first step of this
  // run is reported.
  m.ts.duration = duration;
  m.ts.out_interval = out_interval;
  ++m.ts_run_count;
  show_ts_fields({{"TIME", duration}, {"TIMST", out_interval}});
}

void field_param_ts_step(float dt_used, float time) {
  FieldMaskValues& m = masks();
  m.ts.dt_used = dt_used;
  m.ts.time = time;
  ++m.ts_step_count;
  show_ts_fields({{"TIME1", dt_used}, {"TIME2", time}});
}

void keep_conv_plot(std::span<const float> y, std::span<const float> x, int count, float limit,
                    std::string_view x_title, std::string_view y_title, std::string_view title,
                    const std::array<float, 4>& window) {
  ConvPlot& p = masks().plot;
  // The count is held between 0 and the shorter of the two spans, so the copies below stay inside
  // both: a count of 12 with 10 x and 8 y values keeps 8 points, and a negative count keeps none.
  const auto n = static_cast<std::size_t>(
      std::clamp<int>(count, 0, static_cast<int>(std::min(x.size(), y.size()))));
  p.x.assign(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
  p.y.assign(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
  p.limit = limit;
  p.window = window;
  p.x_title = blank_pad(x_title, kTitleWidth);
  p.y_title = blank_pad(y_title, kTitleWidth);
  p.title = blank_pad(title, kTitleWidth);
  ++masks().plot_count;
}

namespace {

// Holds no data of its own: what it is told ends up in the shared record or in the picture, so
// several sinks would write to the same values.
class FieldMaskProgress : public calc::ProgressSink {
 public:
  void adapt(const calc::FieldAdaptValues& v) override {
    field_param_adapt(v.numel, v.level, v.change, v.maxcop, v.reflim, v.glblim);
  }
  void iteration(const calc::FieldIterValues& values) override { field_param_iter(values); }
  void inner_iteration(const calc::FieldSitValues& values) override { field_param_sit(values); }
  void force_refine(const calc::ForceRefineValues& values) override {
    force_refine_show(values);
  }
  void ts_run_start(float duration, float out_interval) override {
    field_param_ts_run(duration, out_interval);
  }
  void ts_step(float dt_used, float time) override { field_param_ts_step(dt_used, time); }
  // Empties the plot and sets its window and axis titles before the first points arrive. The limit
  // and the plot counter are left alone, and the titles are stored unpadded until the next call of
  // convergence replaces them.
  void convergence_start(const std::array<float, 4>& window, std::string_view x_title,
                         std::string_view y_title) override {
    ConvPlot& p = masks().plot;
    p.x.clear();
    p.y.clear();
    p.window = window;
    p.x_title = x_title;
    p.y_title = y_title;
    p.title.clear();
  }
  void convergence(std::span<const float> y, std::span<const float> x, int count, float limit,
                   std::string_view x_title, std::string_view y_title, std::string_view title,
                   const std::array<float, 4>& window) override {
    // The plot is kept before it is drawn, from the same arguments. The drawing gets the unlimited
    // count and pads the titles again, since keep_conv_plot hands nothing back.
    keep_conv_plot(y, x, count, limit, x_title, y_title, title, window);
    // The solutions draw with large labels into the upper right part, over the model.
    draw_conv_plot(y, x, count, limit, blank_pad(x_title, kTitleWidth),
                   blank_pad(y_title, kTitleWidth), blank_pad(title, kTitleWidth), window, {1, 1},
                   1);
  }
  void mark_element(int key, int colour) override {
    model::draw_ele_fill(model::kByKey, key, colour, 0);
    // The fill is flushed at once so that the mark can be seen while the solution goes on
    // computing.
    grf::g_flush();
  }
  void mark_element_in_se_colour(int key) override {
    model::draw_ele_fill_se(model::kByKey, key);
    grf::g_flush();
  }
  // Outlines, like the point symbols below, are drawn without a flush of their own.
  void outline_element(int key, int colour) override {
    model::draw_ele_outline(model::kByKey, key, colour);
  }
  void mark_point(float x, float y, int colour, int symbol) override {
    model::draw_symbol(x, y, colour, symbol);
  }
};

}  // namespace

// The caller owns the sink; dropping it does not affect the values already kept.
std::unique_ptr<calc::ProgressSink> make_field_mask_progress() {
  return std::make_unique<FieldMaskProgress>();
}

}  // namespace quelm::ui
