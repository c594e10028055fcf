// Controls of the field solutions: the nonlinear iteration limits and relaxation, the
// tolerances of the field, refinement and AC solvers, the watched element and the parameters
// of the field menus.
#pragma once

#include <array>
#include <cstdint>

namespace quelm::calc {

struct SolverControl {
  bool operator==(const SolverControl&) const = default;
  std::int32_t maxit = 0;        // `MAXIT`, passes of the nonlinear iteration
  std::int32_t maxit_word = 0;   // the word after `MAXIT`, read by the static field calculation
  std::int32_t nonlin_mode = 0;  // `NONLIN` of the field parameters: 1 the nonlinear solution
  std::int32_t init_mode = 0;    // `INITIA` of the field parameters: the initial condition
  float maxcop = 0.0f;           // `maxcop`, convergence limit
  std::int32_t permode = 0;      // `permode`
  std::int32_t solver_word = 0;  // read by the refinement driver and the AC and velocity solvers
  float relax_fact = 0.0f;       // `relax_fact`
  std::array<std::int32_t, 3> relax_words{};  // the three words after `relax_fact`
  std::array<float, 2> menu_tolerances{};     // tolerances of the field and multi-position menus
  float refine_tolerance = 0.0f;              // refinement driver, AC and velocity solvers
  std::int32_t refine_mode = 0;

  std::int32_t watch_element = 0;  // `watch_element`: element shown after each pass
  std::int32_t watch_flag = 0;     // a logical in the parameter file

  float field_menu_a = 0.0f;      // adaptive and AC field menus (valid 0.01..2000)
  float field_menu_b = 0.0f;      // adaptive and AC field menus, time stepping (0.0001..2000)
  float ac_solution_word = 0.0f;  // induction machine, material assignment, complex losses
  std::int32_t sys_dims_word =
      0;  // the word of the system dimensions that the parameter file keeps
};

// `nonlin_state`: state of the nonlinear iteration.
struct NonlinState {
  bool operator==(const NonlinState&) const = default;
  float norm = 0.0f;  // norm word read by all static and AC solvers: the reluctivity change of
                      // the last nonlinear assembly (`reluct_change`)
  std::int32_t pass = 0;
  std::int32_t converged = 0;
  float norm_prev = 0.0f;        // the same of the assembly before (`reluct_change_prev`)
  std::int32_t subst_flag = 0;   // 0: increment form (the solution is a correction), else
                                 // substitution form (the solution replaces the potentials)
  std::int32_t extra_terms = 0;  // 1: the nonlinear assembly adds its tangent term
};

// `fe_contr_data`: the FE control data of the model (the "FE-contr-data" parameter set).
struct FeContrData {
  bool operator==(const FeContrData&) const = default;
  float perm_mode = 0.0f;
  float num_nonl_it = 0.0f;
  float num_flines = 0.0f;
  float hc_min = 0.0f;
  float fline_dens = 0.0f;
  float error_perm = 0.0f;
  float el_order_ag = 0.0f;
  float con_hdcopy = 0.0f;
  float b_min = 0.0f;
  float b_max = 0.0f;
  float allow_draw = 0.0f;
  float intern_bndc = 0.0f;
  float name_bch_log = 0.0f;
  float allow_demagn = 0.0f;
  float st_size_move = 0.0f;
  float sheet_word = 0.0f;  // the FE-contr-data data sheet
  float kept_word = 0.0f;   // kept only by the model file
};

}  // namespace quelm::calc
