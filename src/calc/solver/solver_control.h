// Controls of the field solutions: the nonlinear iteration limits and relaxation, the
// tolerances of the field, refinement and AC solvers, the watched element and the parameters
// of the field menus.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace quelm::calc {

struct SolverControl {
  bool operator==(const SolverControl&) const = default;
  std::int32_t maxit = 0;        // `MAXIT`, passes of the nonlinear iteration
  std::int32_t maxit_word = 0;   // the word after `MAXIT`, read by the static field calculation
  std::int32_t nonlin_mode = 0;  // `NONLIN` of the field parameters: 1 the nonlinear solution
  std::int32_t init_mode = 0;    // `INITIA` of the field parameters: the initial condition
  float maxcop = 0.0f;           // `maxcop`, convergence limit
  std::int32_t permode = 0;      // `permode`
  std::int32_t reflim = 0;       // `REFLIM`: largest number of refinement levels
  float relax_fact = 0.0f;       // `relax_fact`
  std::array<std::int32_t, 3> relax_words{};  // the three words after `relax_fact`
  std::array<float, 2> menu_tolerances{};     // tolerances of the field and multi-position menus
  float glblim = 0.0f;      // `GLBLIM`: limit of the relative change of the global quantity
  std::int32_t errcri = 0;  // `ERRCRI`: error criterion of the refinement (0 to 3)
  std::int32_t refine = 0;  // `REFINE`: 0 no adaptive refinement, 1 or 2 refinement on
  std::int32_t drwmod = 0;  // `DRWMOD`: 1 draws the elements marked for refinement

  std::int32_t watch_element = 0;  // `watch_element`: element shown after each pass
  std::int32_t watch_flag = 0;     // a logical in the parameter file

  float field_menu_a = 0.0f;      // adaptive and AC field menus (valid 0.01..2000)
  float field_menu_b = 0.0f;      // adaptive and AC field menus, time stepping (0.0001..2000)
  float ac_solution_word = 0.0f;  // induction machine, material assignment, complex losses
  std::int32_t sys_dims_word =
      0;  // the word of the system dimensions that the parameter file keeps
};

// `nonlin_state`: state of the nonlinear iteration, shared by the static, time-harmonic and
// transient solvers.
struct NonlinState {
  bool operator==(const NonlinState&) const = default;
  float norm = 0.0f;  // norm word read by all static and AC solvers: the reluctivity change of
                      // the last nonlinear assembly (`reluct_change`)
  std::int32_t pass = 0;        // `pass_count`: passes of the current level
  std::int32_t final_flag = 0;  // the iteration has stopped; the pass is a final substitution
  float norm_prev = 0.0f;        // the same of the assembly before (`reluct_change_prev`)
  // The stopping measure of the static passes: the mean relative change of the elements'
  // permeabilities that the curves, unrelaxed, ask for at the field of the last nonlinear
  // assembly. `norm` shrinks with the relaxation in force and, taken over the largest
  // permeability, hides the few elements still far off (those of the teeth near the moved
  // air gap after a start from the previous position); this tells how far the reluctivities
  // still are from their curves, so that a solution started near its answer stops as near to
  // it as one started from afar.
  float curve_change = 0.0f;
  std::int32_t subst_flag = 0;   // 0: increment form (the solution is a correction), else
                                 // substitution form (the solution replaces the potentials)
  std::int32_t extra_terms = 0;  // 1: the nonlinear assembly adds its tangent term

  std::int32_t sub_pass = 0;      // passes since the start of the level or the last switch
  float pass_tol = 0.0f;          // pass tolerance; the own solver gets 0.01 of it
  std::int32_t subst_forced = 0;  // every pass starts in substitution mode
  std::int32_t osc_flag = 0;      // the reluctivity change grew in the last pass
  std::int32_t osc_count = 0;     // consecutive reductions of `relax_fact`
  std::int32_t grow_flag = 0;     // growth of the solver residual: flag, passes with growth,
  std::int32_t grow_count = 0;    // passes without growth after one
  std::int32_t after_grow_count = 0;
  std::int32_t switch_count = 0;  // 1 at a level start (4 in substitution mode), +1 per switch
  float reluct_growth = 0.0f;     // relative growth of the reluctivity change
  float solver_resid = 0.0f;      // relative residual of the own solver
  float solver_resid_prev = 0.0f;
  float solver_resid_ref = 0.0f;  // raw residual of the first pass
  float resid_change = 0.0f;      // relative change of `solver_resid`
  std::int32_t it_limit = 0;      // iteration limit of the own solver
  std::int32_t it_used = 0;       // iterations it used
  // `max_nlit`: the most passes of one level since a caller last set it to 0 (the run-models
  // dispatcher returns it).
  std::int32_t max_nlit = 0;
  // `ele_dnu_db2`: the relaxed d nu / d(B^2) of each element key (grown on demand).
  std::vector<float> ele_dnu_db2;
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

  // The switches the data sheet derives for the drawing and output parts (not kept by the model
  // file): hardcopies asked interactively and made at all, the
  // loss-calculation mode, the result-file name in the log and the magnet-energy force. The
  // script export is the export state's `script_export_on`; the moving side, the iron-loss
  // switches and the force density are the superelement state's `move_outside`, the loss
  // data's `loss_flag` with the run's `field_loss_flag`, and the run's `eval_force`.
  std::int32_t hardcopy_interactive = 0;
  std::int32_t hardcopy_on = 1;
  std::int32_t loss_mode = 0;
  std::int32_t log_result_name = 0;
  std::int32_t magnet_energy_force = 0;
};

}  // namespace quelm::calc
