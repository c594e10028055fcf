// What the field solutions report while they run: the parameters of the adaptive solution, the
// iteration status after each pass, the convergence plot, the state of an adaptive force
// calculation, and marks on elements and points of the model picture (degenerate or folded
// elements, refinement marks, the watched element). The numerics never call masks or plots
// themselves; they report here, and whoever installed the sink (`state().calc.progress`) shows
// it. The sink of this class reports nothing.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quelm::calc {

// Field parameters of the adaptive solution (mask MFFIELDD of the static problems).
struct FieldAdaptValues {
  int numel = 0;        // NUMEL
  int level = 0;        // REFMAX, the refinement level
  float change = 0.0f;  // GLBTOL / 100, the relative change of the global quantity
  float maxcop = 0.0f;  // MINE2M / 100
  int reflim = 0;       // REFLIM
  float glblim = 0.0f;  // GLBLIM / 100
};

// Iteration status after a pass.
struct FieldIterValues {
  int it_limit = 0, it_used = 0;  // own solver: iteration limit, iterations used
  int pass = 0;
  int watch_element = 0;
  float pass_tol = 0.0f, relax_fact = 0.0f, solver_resid = 0.0f, reluct_change = 0.0f;
  float watch_mu = 1.0f, watch_b = 0.0f;  // the watched element
  int nonlin_flag = 0, problem_type = 0, maxit = 0;
  float maxcop = 0.0f;
};

// The state of an inner iteration on kept factors (the post-iteration of a time-harmonic
// solution) after one of its steps.
struct FieldSitValues {
  int limit = 0, step = 0;  // most steps, this step
  float relax = 1.0f, change = 0.0f, tolerance = 0.0f;
  int problem_type = 0;
};

// The state of an adaptive force calculation as its mask shows it: the values as displayed
// (change and limit in percent, forces and torques per millimetre outside r-z models). A field
// without a value is blank. The extremes belong to the time-harmonic mask only.
struct ForceRefineValues {
  std::string mask;  // "MFFORC" or "C_MFFORC"
  int refmax = 0, reflim = 0;  // REFMAX, REFLIM
  float glbtol = 0.0f, glblim = 0.0f;  // GLBTOL, GLBLIM
  int numel = 0;  // NUMEL
  float force1 = 0.0f, force2 = 0.0f, forcet = 0.0f;  // FORCE1, FORCE2, FORCET
  std::optional<float> torque;  // TORQUE
  std::optional<float> fmi1, fmi2, ftmi, tormi;  // the minimal values
  std::optional<float> fma1, fma2, ftma, torma;  // the maximal values
};

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  // The field parameters after a refinement level.
  virtual void adapt(const FieldAdaptValues& values) {}
  // The iteration status after a pass.
  virtual void iteration(const FieldIterValues& values) {}
  // The inner iteration after one of its steps.
  virtual void inner_iteration(const FieldSitValues& values) {}
  // The state of an adaptive force calculation.
  virtual void force_refine(const ForceRefineValues& values) {}
  // A time-stepping run starts: its duration and output interval (s; TIME and TIMST of the
  // time-stepping mask MFFIELTS).
  virtual void ts_run_start(float duration, float out_interval) {}
  // A time step was accepted: the step length it used and the time at its end (s; TIME1, TIME2).
  virtual void ts_step(float dt_used, float time) {}
  // A new convergence plot: its window (x from, x to, y from, y to) and axis titles.
  virtual void convergence_start(const std::array<float, 4>& window, std::string_view x_title,
                                 std::string_view y_title) {}
  // The convergence plot of `count` points with a horizontal limit line.
  virtual void convergence(std::span<const float> y, std::span<const float> x, int count,
                           float limit, std::string_view x_title, std::string_view y_title,
                           std::string_view title, const std::array<float, 4>& window) {}
  // An element filled in a colour of the drawing.
  virtual void mark_element(int key, int colour) {}
  // An element filled in the colour of its superelement.
  virtual void mark_element_in_se_colour(int key) {}
  // The outline of an element.
  virtual void outline_element(int key, int colour) {}
  // A symbol at a point of the model (metres).
  virtual void mark_point(float x, float y, int colour, int symbol) {}
};

// The installed sink.
ProgressSink& progress();

// The iteration status of the pass that the nonlinear state and the solver settings hold, with
// the watched element's values.
FieldIterValues pass_iteration_values(float watch_mu, float watch_b);

}  // namespace quelm::calc
