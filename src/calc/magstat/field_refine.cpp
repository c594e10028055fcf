#include "calc/magstat/field_refine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/control_state.h"
#include "base/work_control.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/element_interp.h"
#include "calc/fe/element_state.h"
#include "calc/solver/field_status.h"
#include "calc/magstat/local_error.h"
#include "calc/magstat/node_numbering.h"
#include "calc/solver/solver_control.h"
#include "calc/solver/sparse_state.h"
#include "calc/magstat/static_field_state.h"
#include "calc/magstat/field_assembly.h"
#include "calc/magstat/vp_pass.h"
#include "model/db/db_snapshots.h"
#include "model/regions/slim_couplings.h"
#include "model/regions/velocity_nodes.h"
#include "model/db/db_elements.h"
#include "model/mesh/ele_refine.h"
#include "model/materials/mc_reluct.h"
#include "calc/solver/progress_sink.h"

namespace quelm::calc {

namespace {

constexpr float kNoChange = 1e10f;
constexpr int kSlimRow = 23, kSlimAttr = 9;  // the notice of simplified slim elements

// The passes of a level and their stopping rule.
constexpr float kPassTolLinear = 2e-6f;      // pass tolerance of a linear level
constexpr float kPassTolNonlinear = 5e-6f;   // of a nonlinear level, and of its final pass
constexpr float kPassTolUpSubst = 3e-7f;     // a substitution pass raises the tolerance by this
constexpr float kPassTolMax = 1e-4f;         // up to this,
constexpr float kPassTolDownIncr = 1e-7f;    // an increment pass lowers it by this
constexpr float kPassTolMin = 1e-6f;         // down to this
constexpr float kNodeRelaxStep = 0.1f;       // node relaxation added after every pass
constexpr int kNodeRelaxFixFirst = 5;        // from this pass
constexpr int kNodeRelaxFixLast = 24;        // to this one the node relaxation is
constexpr float kNodeRelaxFixed = 0.6f;      // this
constexpr float kResidPerTol = 10.0f;        // solver residual per pass tolerance above which a
                                             // linear level gets a second, substitution pass
constexpr int kMinPassesToStop = 3;          // passes before the change measure may stop it
constexpr float kNodeRelaxStart = 0.2f;      // node relaxation at the start of a calculation
constexpr int kDrawModeRefine = 1;
constexpr char kPlotX[] = "NUMBER OF ITERATIONS";

void show_watch_element() {
  StaticFieldState& sf = static_field();
  update_watched_element();
  progress().iteration(pass_iteration_values(sf.watch_mu, sf.watch_b));
}

// Whether a failure of the passes ends the calculation: a distorted element and a magnet
// without its curve leave the passes going on, with the failure kept.
bool ends_calculation(int code) {
  return code == kStatusTooLarge || code == kStatusNoSources || code == kStatusSolver ||
         code == kStatusNotFinite;
}

void adjust_pass_tol(NonlinState& ns) {
  if (ns.subst_flag != 0) {
    ns.pass_tol = std::min(ns.pass_tol + kPassTolUpSubst, kPassTolMax);
  } else {
    ns.pass_tol = std::max(ns.pass_tol - kPassTolDownIncr, kPassTolMin);
  }
}

// The text of a nonlinear iteration that ended at its pass limit before the permeability
// change came below its tolerance.
std::string pass_limit_text(int passes, float change, float tolerance) {
  char text[160];
  std::snprintf(text, sizeof text,
                "nonlinear iteration stopped at its pass limit: %d passes, permeability change "
                "%.3g %% (tolerance %.3g %%)",
                passes, 100.0 * static_cast<double>(change), 100.0 * static_cast<double>(tolerance));
  return text;
}

// The passes of one level and their failure, shown on the message line: none when every pass
// went on; one that `ends_calculation` ends the passes at once, another one leaves them going
// on, the latest failure standing. A nonlinear iteration that the pass limit ends before it
// converged leaves its text in `limit_stop` (emptied when it converged).
Status run_passes(float& pass_relax, int& m, int saved_coord, std::string& limit_stop) {
  NonlinState& ns = *state().calc.nonlin;
  SolverControl& sc = *state().calc.solver;
  ControlState& c = control();
  ns.final_flag = 0;
  ns.subst_flag = 0;
  ns.pass = 0;
  if (c.nonlin_flag == 1 && m > 1) {
    ns.pass_tol = kPassTolNonlinear;
    adjust_pass_tol(ns);
  } else {
    ns.pass_tol = kPassTolLinear;
    if (m == 1) c.nonlin_flag = 0;
  }
  Status passes;
  while (true) {
    int pass_status = kPassGoOn;
    pass_status = calc_vp_it(pass_relax).code;
    const int k = ns.pass;
    ns.max_nlit = std::max(ns.max_nlit, k);
    pass_relax += kNodeRelaxStep;
    if (k >= kNodeRelaxFixFirst && k <= kNodeRelaxFixLast) pass_relax = kNodeRelaxFixed;
    pass_relax = std::min(pass_relax, 1.0f);
    c.coord_system = saved_coord;
    safe_point();
    if (Status failed = report_pass_status(pass_status); !failed.ok()) {
      passes = std::move(failed);
      if (ends_calculation(passes.code)) return passes;
    }
    show_watch_element();

    if (m <= 1 && ns.pass_tol > 0.0f && ns.solver_resid / ns.pass_tol > kResidPerTol) {
      sc.maxit = m = 2;
      ns.subst_flag = 1;
    }
    if (ns.final_flag != 0) {
      if (k > kMinPassesToStop) return passes;
      ns.final_flag = 0;
    }
    if (c.nonlin_flag == 0) {
      if (m > k) continue;
      return passes;
    }
    if (m < k) return passes;
    // Converged when the reluctivities are within the tolerance of their curves (the unrelaxed
    // change: the relaxed one shrinks with the relaxation and would stop a solution that
    // started near its answer while its field is still far from it).
    const bool converged = ns.curve_change < sc.maxcop;
    if (m == k || (k > kMinPassesToStop && converged)) {
      // Converged, or the pass limit reached (which the solution takes as converged, and the
      // caller is told): one final substitution pass follows.
      limit_stop = converged ? std::string() : pass_limit_text(k, ns.curve_change, sc.maxcop);
      ns.pass_tol = kPassTolNonlinear;
      ns.final_flag = 1;
      if (m == 1) m = 2;
      ns.subst_flag = 1;
      continue;
    }
    adjust_pass_tol(ns);
  }
}

// The text of a refinement that reached its level limit before the global quantity settled.
std::string level_limit_text(int level, float change, float limit) {
  char text[160];
  std::snprintf(text, sizeof text,
                "adaptive refinement stopped at its level limit: %d levels, change of the global "
                "quantity %.3g %% (limit %.3g %%)",
                level, 100.0 * static_cast<double>(change), 100.0 * static_cast<double>(limit));
  return text;
}

// The pass failures and their messages (none: the caller's).
struct PassFailure {
  int code;
  const char* text;
};

constexpr PassFailure kPassFailures[] = {
    {kStatusZeroDiag, "Diagonal element of matrix is zero node-chains overlap with zero distance"},
    {kStatusNegDet, "Negative determ. occured in \"FELDEL\"delete mesh at red elements, make new!!"},
    {kStatusMagnetCurve, " B(H) curve of PM does not exist "},
    {kStatusTooLarge, "Problem too large!! Reduce mesh! "},
    {kStatusNoSources, ""},
    {kStatusSolver, " Error in sover "},
    {kStatusNotFinite, ""},  // the field calculation names the node
};

const PassFailure* pass_failure(int code) {
  for (const PassFailure& f : kPassFailures)
    if (f.code == code) return &f;
  return nullptr;
}

}  // namespace

Status report_pass_status(int code) {
  const PassFailure* failure = pass_failure(code);
  if (failure == nullptr) return {};
  if (*failure->text != '\0') write_mess(failure->text);
  return {code, failure->text};
}

std::string_view pass_status_text(int code) {
  const PassFailure* failure = pass_failure(code);
  return failure != nullptr ? failure->text : "";
}

// The flux density shown for the watched element.
static float watch_magnitude(float bx, float by) {
  if (std::fabs(bx) > 0.001f && std::fabs(by) < 0.001f) return std::fabs(bx);
  if (std::fabs(by) > 0.001f && std::fabs(bx) < 0.001f) return std::fabs(by);
  const float b2 = bx * bx + by * by;
  return b2 > 0.0f ? std::sqrt(b2) : 0.0f;
}

bool update_watched_element() {
  float mu = 0.0f;
  if (!watched_element_mu(mu)) return false;
  const SolverControl& sc = *state().calc.solver;
  StaticFieldState& sf = static_field();
  float bx = 0.0f, by = 0.0f;
  ele_induc(sc.watch_element, bx, by);
  progress().outline_element(sc.watch_element, 1);
  sf.watch_mu = mu;
  sf.watch_b = watch_magnitude(bx, by);
  return true;
}

bool watched_element_mu(float& mu) {
  SolverControl& sc = *state().calc.solver;
  if (sc.watch_flag == 0 || sc.watch_element <= 0) return false;
  model::get_ele_muer(0, sc.watch_element, mu);
  if (mu > 0.0f) return true;
  sc.watch_element = 0;
  sc.watch_flag = 0;
  StaticFieldState& sf = static_field();
  sf.watch_mu = 1.0f;
  sf.watch_b = 0.0f;
  return false;
}

void plot_refine_conv(int index, float value, int count_max, float limit) {
  StaticFieldState& sf = static_field();
  if (index < 0) return;
  if (index == 0) {
    sf.plot_x.fill(0.0f);
    sf.plot_y.fill(0.0f);
    progress().convergence_start({1.0f, static_cast<float>(count_max), 0.0f, sf.plot_top}, kPlotX,
                                 "RELATIVE CHANGE IN %");
    return;
  }
  if (index == 1) {
    const float v = value;
    if (v > 0.3f && v <= 1.1f) {
      sf.plot_top = 90.0f;
    } else if (v > 0.09f && v < 0.3f) {
      sf.plot_top = 30.0f;
    } else if (v > 0.03f && v < 0.09f) {
      sf.plot_top = 9.0f;
    } else if (v > 0.009f && v < 0.03f) {
      sf.plot_top = 3.0f;
    } else if (v < 0.009f) {
      sf.plot_top = 0.9f;
    }
  }
  if (index > kConvPlotSlots) return;  // beyond the plot's slots
  const auto slot = static_cast<std::size_t>(index - 1);
  sf.plot_x[slot] = static_cast<float>(index);
  sf.plot_y[slot] = 100.0f * value;
  if (index >= 20) return;
  progress().convergence(sf.plot_y, sf.plot_x, index, 100.0f * limit, kPlotX,
                         "RELATIVE CHANGE IN %", "",
                         {1.0f, static_cast<float>(count_max), 0.0f, sf.plot_top});
}

Status calc_field_refine() {
  Status status;
  ControlState& c = control();
  SolverControl& sc = *state().calc.solver;
  NonlinState& ns = *state().calc.nonlin;
  StaticFieldState& sf = static_field();
  const int saved_coord = c.coord_system;
  float pass_relax = kNodeRelaxStart;
  ns.final_flag = 0;

  // The pass limit is the caller's `MAXIT` (a frozen-permeability run asks for 1, a load
  // step for its own count); only a caller that left it unset (0 or less) gets the model's
  // iteration count of the FE control data.
  if (sc.maxit <= 0) {
    const float requested = state().calc.fe_contr->num_nonl_it;
    sc.maxit = requested <= 1.0f ? 1 : static_cast<int>(std::lround(requested));
  }
  if (sc.maxit <= 1) {
    c.nonlin_flag = 0;
    sc.maxit = 1;
  } else if (c.nonlin_flag == 0) {
    sc.maxit = 1;
  }
  int m = sc.maxit;

  if (c.coord_system == kCoordRz && check_node_rco(0) != 0) {
    // Nodes left of the axis were not moved: nothing is solved, also not by the final run.
    c.coord_system = saved_coord;
    return status;
  }
  progress().adapt({model::get_numel(), 0, 0.0f, sc.maxcop, sc.reflim, sc.glblim});
  const PassThreadsScope threads;

  bool refine_failed = false;
  // The limits that ended the calculation before its goal: the pass limit of the last level
  // solved, and the refinement's level or element limit.
  std::string pass_limit, refine_limit;
  std::vector<float> errors;
  std::vector<std::int32_t> marked, marks;
  bool slim_shown = false;  // the notice of simplified slim elements, once a call
  while (true) {  // a run (repeated once without refinement after a refinement)
    ns.norm_prev = ns.norm;
    int level = 0;
    float glb_change = kNoChange, change_prev = kNoChange, glb_prev = 0.0f;
    bool solve_level = true;
    if (sc.permode == 1) {
      float result = 0.0f;
      model::upd_ele_reluct(0, result);
      if (result != 0.0f) {
        write_mess(" B(H) Curve not found in the directory!!");
        solve_level = false;
      }
    }
    while (solve_level) {  // a level
      int slim = 0, moving_nodes = 0;
      model::se_velocity_nodes(slim, moving_nodes);
      if (slim == 1 && !slim_shown)
        write_mess_at(kSlimRow, 1, kSlimAttr, model::kSlimSimplifiedText);
      slim_shown = slim_shown || slim == 1;
      int ele_count = 0, nn = 0;
      // A model that cannot be numbered is not solved, and says so to the caller.
      if (const int numbered = set_bc_nodes(ele_count, nn); numbered == kTurnedElement) {
        status = report_pass_status(kStatusNegDet);
        refine_failed = true;
        break;
      } else if (numbered != 0) {
        status = {kStatusTooLarge, " Problem too large. Reduce mesh!!"};
        write_mess(status.message);
        refine_failed = true;
        break;
      }
      neqns() = nn;
      pass_limit.clear();
      const Status passes = run_passes(pass_relax, m, saved_coord, pass_limit);
      if (!passes.ok()) status = passes;
      if (ends_calculation(passes.code)) break;
      if (sc.refine == 0) break;

      if (sf.node_prep_flag == 1) model::node_bc_arrays();
      const int reflim = sc.reflim;
      const float glblim = sc.glblim;
      const SolveEleList& list = state().calc.element_state->solve_ele_list;
      const std::vector<std::int32_t>& keys = list.keys;
      const int n = static_cast<int>(keys.size());
      errors.assign(static_cast<std::size_t>(std::max(n, 1)), 0.0f);
      marked.assign(static_cast<std::size_t>(std::max(n, 1)), 0);
      marks.assign(static_cast<std::size_t>(std::max(n, 1)), 0);
      float mean = 0.0f, deviation = 0.0f;
      int marked_count = 0;
      calc_local_error(keys, n, sc.errcri, errors, mean, deviation);
      if (sc.errcri != 0) {
        mark_refine(keys, n, errors, mean, marked, marks, marked_count);
      } else {
        mark_refine_all(keys, n, errors, mean, deviation, marked, marks, marked_count);
      }
      if (sc.drwmod == kDrawModeRefine) {
        for (int i = 0; i < marked_count; ++i) {
          const int colour = refine_mark_colour(marks[static_cast<std::size_t>(i)]);
          if (colour == 0) {
            write_mess("ERROR IN REFINEMENT-LEVEL");
          } else {
            progress().mark_element(marked[static_cast<std::size_t>(i)], colour);
          }
        }
      }
      const float glb_value = calc_field_energy(list.keys, list.count(), list.areas);
      if (level > 0 && glb_prev > 0.0f) {
        glb_change = std::fabs((glb_value - glb_prev) / glb_prev);
        progress().adapt({model::get_numel(), level, glb_change, sc.maxcop, reflim, glblim});
      }
      sf.refine_level = level;
      sf.refine_change = glb_change;
      if (level > 0) {
        if (level <= kConvPlotSlots) {
          const auto slot = static_cast<std::size_t>(level - 1);
          sf.plot_x[slot] = static_cast<float>(level);
          sf.plot_y[slot] = 100.0f * glb_change;
        }
        if (level == 1) {
          sf.plot_top = 10.0f * glblim > glb_change ? 1000.0f * glblim : 100.0f * glb_change;
        }
        progress().convergence(sf.plot_y, sf.plot_x, std::min(level, kConvPlotSlots),
                               100.0f * glblim, kPlotX, "GLOBAL ERROR IN %", "",
                               {1.0f, static_cast<float>(reflim), 0.0f, sf.plot_top});
        if (std::fabs(glb_change) > glblim) {
          if (level >= reflim) {
            refine_limit = level_limit_text(level, glb_change, glblim);
            break;
          }
          if (glb_change >= change_prev + 1.0f) {
            write_mess("Refine does not converge.....");
            break;
          }
        } else {
          break;  // the global quantity has settled
        }
      }

      // Refinement step.
      change_prev = glb_change;
      model::db_snapshots().save_tmp();
      marked.resize(static_cast<std::size_t>(marked_count));
      marks.resize(static_cast<std::size_t>(marked_count));
      // The new nodes start from the potential of their own node equation in the solved field.
      int err = 0;
      err = model::refine_ele_list(marked, marks, marked_count, 0, sc.drwmod, 1).code;
      if (err != 0) {
        model::db_snapshots().rest_tmp();
        write_mess("Refinement process stopped: Limit reached or data-structure error");
        refine_failed = true;
        break;
      }
      if (model::get_numel() > kRefineElementLimit) {
        write_mess("Number of element close to limit!!");
        refine_limit = "adaptive refinement stopped at the element limit: " +
                       std::to_string(model::get_numel()) + " elements";
        break;
      }
      ++level;
      glb_prev = glb_value;
    }
    c.coord_system = saved_coord;
    if (sc.refine != 0 && !refine_failed) {
      sc.refine = 0;
      ns.final_flag = 0;
      continue;
    }
    break;
  }
  if (sc.maxit == 2) sc.maxit = 1;
  if (!pass_limit.empty()) note_limit_stop(kStatusPassLimit, pass_limit);
  if (!refine_limit.empty()) note_limit_stop(kStatusRefineLimit, refine_limit);
  return status;
}

}  // namespace quelm::calc
