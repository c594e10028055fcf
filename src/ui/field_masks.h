// The field masks of a magnetic field calculation as the solution drivers fill them: the field
// parameters of the adaptive solution, the iteration status after each pass and the convergence
// plot of the refinement levels. The masks and the plot keep what they were last given, so
// that the menus can show it again.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <memory>
#include <vector>

#include "calc/solver/progress_sink.h"
#include "model/templates/template_args.h"

namespace quelm::ui {

// The convergence plot: its points, the limit line, the window (x from, x to, y from, y to) and
// the three titles.
struct ConvPlot {
  std::vector<float> x, y;
  float limit = 0.0f;
  std::array<float, 4> window{};
  std::string x_title, y_title, title;
};

// The time-stepping mask MFFIELTS: the duration and output interval of the run (TIME, TIMST)
// and the step length and time of its last accepted step (TIME1, TIME2), all in s.
struct TsFieldValues {
  float duration = 0.0f, out_interval = 0.0f;
  float dt_used = 0.0f, time = 0.0f;
};

// The words of the field-calculation screen that no solver keeps: the frequency in Hz of an AC
// problem, the time and time step of a transient one, the number of field lines and the options
// of the time-stepping mask (time-step option 0..3, motion -1 none or 0 rotate); its source and
// rotor angles are the time stepping's own (ts/ts_state.h).
struct FieldMenuSettings {
  float freq_hz = 50.0f;
  float ts_time = 0.0f, ts_time_step = 1.0f;
  int line_count = 20;
  int ts_dt_option = 0;
  float ts_motion = -1.0f;
};

// The values of the slot-parameter dialogs that the motor calculation menu opens.
struct MotorMenuParams {
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
};

struct FieldMaskValues {
  FieldMenuSettings menu;
  MotorMenuParams motor_params;  // kept from one dialog to the next for the whole run
  calc::FieldAdaptValues adapt;
  calc::ForceRefineValues force;
  int force_count = 0;  // times the force state was shown since the start
  calc::FieldIterValues iter;
  int adapt_count = 0;  // times each was shown since the start
  int iter_count = 0;
  calc::FieldSitValues sit;  // the inner iteration
  int sit_count = 0;
  ConvPlot plot;
  int plot_count = 0;
  TsFieldValues ts;
  int ts_run_count = 0;   // time-stepping runs started since the start
  int ts_step_count = 0;  // and their accepted steps
};

// `field_param_adapt`: shows the field parameters of the adaptive solution.
void field_param_adapt(int numel, int level, float change, float maxcop, int reflim,
                       float glblim);
// Shows the state of an adaptive force calculation.
void force_refine_show(const calc::ForceRefineValues& values);
// `field_param_iter`: refreshes the iteration status.
void field_param_iter(const calc::FieldIterValues& values);
// `field_param_sit`: refreshes the state of the inner iteration.
void field_param_sit(const calc::FieldSitValues& values);
// The time-stepping mask as a run starts (TIME, TIMST) and after each accepted step (TIME1,
// TIME2): the values kept, and shown in MFFIELTS when the mask screen is in use.
void field_param_ts_run(float duration, float out_interval);
void field_param_ts_step(float dt_used, float time);
// Keeps the convergence plot of `count` points with its limit line, window (x from, x to,
// y from, y to) and titles (taken at 30 characters) for the menus; the solutions' sink also
// draws it (ui/conv_plot.h).
void keep_conv_plot(std::span<const float> y, std::span<const float> x, int count, float limit,
                    std::string_view x_title, std::string_view y_title, std::string_view title,
                    const std::array<float, 4>& window);

// The progress sink of the field masks and the model picture: what the field solutions report
// goes into the masks above, marks are drawn.
std::unique_ptr<calc::ProgressSink> make_field_mask_progress();

}  // namespace quelm::ui
