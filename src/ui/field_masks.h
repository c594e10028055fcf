// The field masks of a magnetic field calculation as the solution drivers fill them: the field
// parameters of the adaptive solution, the iteration status after each pass and the convergence
// plot of the refinement levels. The masks and the plot keep what they were last given, so
// that the menus can show it again.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::ui {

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

// The convergence plot: its points, the limit line, the window (x from, x to, y from, y to) and
// the three titles.
struct ConvPlot {
  std::vector<float> x, y;
  float limit = 0.0f;
  std::array<float, 4> window{};
  std::string x_title, y_title, title;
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

struct FieldMaskValues {
  FieldAdaptValues adapt;
  ForceRefineValues force;
  int force_count = 0;  // times the force state was shown since the start
  FieldIterValues iter;
  int adapt_count = 0;  // times each was shown since the start
  int iter_count = 0;
  ConvPlot plot;
  int plot_count = 0;
};

// `field_param_adapt`: shows the field parameters of the adaptive solution.
void field_param_adapt(int numel, int level, float change, float maxcop, int reflim,
                       float glblim);
// Shows the state of an adaptive force calculation.
void force_refine_show(const ForceRefineValues& values);
// `field_param_iter`: refreshes the iteration status.
void field_param_iter(const FieldIterValues& values);
// `draw_conv_plot`: the convergence plot of `count` points with a horizontal limit line; the
// window is (x from, x to, y from, y to). Titles are taken at 30 characters.
void draw_conv_plot(std::span<const float> y, std::span<const float> x, int count, float limit,
                    std::string_view x_title, std::string_view y_title, std::string_view title,
                    const std::array<float, 4>& window);

}  // namespace quelm::ui
