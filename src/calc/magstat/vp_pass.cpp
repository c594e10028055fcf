#include "calc/magstat/vp_pass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/program_state.h"
#include "base/solver_flag.h"
#include "base/control_state.h"
#include "base/work_control.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/element_state.h"
#include "calc/magstat/field_assembly.h"
#include "calc/magstat/field_progress.h"
#include "calc/magstat/finite_field.h"
#include "calc/solver/field_status.h"
#include "calc/magstat/node_numbering.h"
#include "calc/solver/solve_sys_it.h"
#include "calc/solver/solver_control.h"
#include "calc/solver/sparse_chol.h"
#include "calc/solver/sparse_state.h"
#include "calc/solver/sparse_store.h"
#include "calc/magstat/static_field_state.h"
#include "calc/magstat/winding_coupling.h"
#include "calc/solver/elemat_file.h"
#include "model/db/model_db.h"
#include "model/windings/induced_voltages.h"

namespace quelm::calc {

namespace {

constexpr int kProgressRow = 23;

// The start of a level (pass 0).
constexpr int kItLimitPerEquation = 2;       // own-solver iteration limit per node equation
constexpr float kRelaxStartLow = 0.3f;       // lower end of the reluctivity relaxation's band
constexpr float kRelaxStartHigh = 0.35f;     // upper end of that band
constexpr float kRelaxStartCut = 0.66f;      // factor on a relaxation above the lower end
constexpr float kResidRefStart = 100.0f;     // solver residual reference before the first pass
constexpr float kGrowthStart = 100.0f;       // growth of the reluctivity change before it
constexpr float kSolverResidStart = 1e6f;    // solver residual before the first pass
constexpr int kSwitchesStartSubst = 4;       // switch count of a level begun in substitution
constexpr float kSolverTolShare = 0.01f;     // own-solver tolerance per unit pass tolerance
constexpr int kSwitchesCoupled = 2;          // switch count of a pass with coupled windings

// The relaxation schedule of an odd pass above 2 while the reluctivity change oscillates.
constexpr float kOscRelaxDivisor = 1.1f;     // divides the relaxation in every such pass
constexpr int kOscLatePass = 15;             // after this pass a relaxation
constexpr float kOscLateRelax = 0.7f;        // below this one is set by the pass count:
constexpr int kOscFixPass1 = 35;             // after this pass
constexpr float kOscFixRelax1 = 0.25f;       // to this,
constexpr int kOscFixPass2 = 45;             // after this pass up to the next
constexpr float kOscFixRelax2 = 0.22f;       // to this,
constexpr int kOscFixPass3 = 55;             // after this pass up to the next
constexpr float kOscFixRelax3 = 0.15f;       // to this,
constexpr int kOscFixPass4 = 65;             // after this pass
constexpr float kOscFixRelax4 = 0.1f;        // to this
constexpr int kOscNoTangent = 4;             // oscillating passes in a row that drop the
                                             // tangent term of the assembly

// The relaxation schedule of an odd pass above 2 while the reluctivity change settles.
constexpr int kEarlyPass = 24;               // up to this pass the relaxation grows by
constexpr float kEarlyGrowth = 1.02f;        // this factor, to 1 at most;
constexpr float kLateGrowth = 1.01f;         // later by this one, to 1 at most, except
constexpr int kLatePass1 = 65;               // after this pass
constexpr float kLateRelax1 = 0.25f;         // where it is this and
constexpr int kLatePass2 = 100;              // after this pass
constexpr float kLateRelax2 = 0.1f;          // where it is this

// The relative residual to which a pass before the final one solves on the factors of an
// earlier pass. Its solution only gives the reluctivities of the next pass, so it need not be
// more accurate than those are near their curves: the tolerance is a hundredth of the pass's
// mean relative change of the reluctivities against their curves (the change the solution
// stops on), at most 1e-2 (the first passes, whose reluctivities are far from their curves)
// and at least 1e-8 (the node potentials keep a solution in single precision, a relative
// 6e-8). The final pass, whose solution is the field, factorises. On the C-core and the
// magnet machine of the comparison with GetDP this saves a sixth to a fifth of the
// factorisations' and passes' time; the fields agree with those of passes solved to 1e-8 to
// within the solution's own tolerance (docs/development.md).
constexpr double kPassSolveShare = 1e-2;
constexpr double kPassSolveToleranceMax = 1e-2;
constexpr double kPassSolveToleranceMin = 1e-8;

// The tolerance of a pass on kept factors, from its reluctivities' mean change against their
// curves (a fraction).
double pass_solve_tolerance(float curve_change) {
  const double t = kPassSolveShare * static_cast<double>(curve_change);
  if (!std::isfinite(t)) return kPassSolveToleranceMin;
  return std::clamp(t, kPassSolveToleranceMin, kPassSolveToleranceMax);
}

// The update-mode choice.
constexpr float kDivergentResid = 10000.0f;  // solver residual that leaves the potentials
constexpr int kAveragePassFirst = 11;        // first pass whose substitution averages
constexpr int kAveragePassLast = 199;        // last pass whose substitution averages

// After the first pass.
constexpr int kItLimitPerFirstIt = 2;        // own-solver limit per iteration of the first pass
constexpr double kItLimitExponent = 0.58;    // a limit above the equation count n: n^0.58

// The form of the next pass and the relaxation of the first passes.
constexpr int kSubstTrialPasses = 4;         // a substitution this early in its sub-level
constexpr int kSubstTrialSwitches = 3;       // with this many switches at most goes back
constexpr int kRelaxFirstPasses = 3;         // up to this pass the relaxation is
constexpr float kRelaxFirst = 0.3f;          // this,
constexpr int kRelaxSecondPass = 4;          // in this pass
constexpr float kRelaxSecond = 0.5f;         // this
constexpr int kCalmPasses = 2;               // passes without residual growth that end one
constexpr int kGrowthPasses = 3;             // residual growths beyond this count, with
constexpr int kGrowthSubPasses = 6;          // more sub-passes than this and
constexpr float kGrowthResid = 0.02f;        // a solver residual above this, switch the form
constexpr int kSubPassBudget = 15;           // sub-passes before a switch: this / switch count
constexpr float kSubstPassTol = 1e-5f;       // pass tolerance after a switch to substitution
constexpr int kSubstOnlyAfter = 25;          // after this pass every pass substitutes
constexpr int kKeepFinalUpTo = 4;            // up to this pass the iteration does not stop

// A fresh solution's first pass alone.
constexpr float kFirstPassNodeRelax = 0.5f;  // node relaxation of the increment mode

// The oscillation of the reluctivity change.
constexpr float kNormFloor = 1e-12f;         // a change below this before: nothing measured
constexpr float kOscGrowth = 0.01f;          // relative growth that marks an oscillation
constexpr int kOscWatchAfter = 4;            // pass after which a growth is marked

// The reluctivity relaxation of an odd pass above 2 (k the pass count).
void schedule_relaxation(NonlinState& ns, float& relax, int k) {
  if (ns.osc_flag != 0) {
    relax /= kOscRelaxDivisor;
    ++ns.osc_count;
    if (k > kOscLatePass && relax < kOscLateRelax) {
      if (k > kOscFixPass1) relax = kOscFixRelax1;
      if (k > kOscFixPass2) {
        relax = k <= kOscFixPass3 ? kOscFixRelax2 : k <= kOscFixPass4 ? kOscFixRelax3 : kOscFixRelax4;
      }
    }
    if (ns.osc_count >= kOscNoTangent) ns.extra_terms = 0;
    return;
  }
  if (relax < 1.0f) {
    if (k <= kEarlyPass) {
      relax = std::min(relax * kEarlyGrowth, 1.0f);
    } else {
      relax *= kLateGrowth;
      if (k > kLatePass2) {
        relax = kLateRelax2;
      } else if (k > kLatePass1) {
        relax = kLateRelax1;
      } else {
        relax = std::min(relax, 1.0f);
      }
    }
  }
  ns.osc_count = 0;
}

// Maps an own-solver status onto the pass status; -1 to go on.
int own_solver_status(int st) {
  if (st >= -49 && st <= 17) return kPassGoOn;
  if (st == kCgNoRhs) return kStatusNoSources;
  if (st == kCgBreakdown) return kStatusSolver;
  if (st < -50) return kStatusZeroDiag;
  return st;
}

bool all_zero(std::span<const double> v) {
  return std::all_of(v.begin(), v.end(), [](double a) { return a == 0.0; });
}

// The start of a level: the pass state before its first pass.
void reset_pass_state(NonlinState& ns, SolverControl& sc, int nn) {
  ns.it_limit = kItLimitPerEquation * nn;
  if (sc.relax_fact > kRelaxStartLow) sc.relax_fact *= kRelaxStartCut;
  sc.relax_fact = std::clamp(sc.relax_fact, kRelaxStartLow, kRelaxStartHigh);
  ns.sub_pass = 1;
  ns.osc_count = ns.osc_flag = 0;
  ns.grow_flag = ns.grow_count = ns.after_grow_count = 0;
  ns.resid_change = 0.0f;
  ns.solver_resid_ref = kResidRefStart;
  ns.reluct_growth = kGrowthStart;
  ns.solver_resid = ns.solver_resid_prev = kSolverResidStart;
  ns.extra_terms = 1;
  ns.switch_count = ns.subst_flag != 0 ? kSwitchesStartSubst : 1;
}

// Assembly of pass k: the linear system of the first pass, or the nonlinear one of a later
// pass (flux-fed windings coupled in `rows` extra rows make it a substitution pass). The pass
// goes on while the status is kPassGoOn; any other ends it: its failure, or 0 on an unexpected
// status of the assembly (the pass ends with the status it began with).
Status assemble_pass(int k, int rows, std::span<double> rhs) {
  NonlinState& ns = *state().calc.nonlin;
  SolverControl& sc = *state().calc.solver;
  SparseState& sp = *state().calc.sparse;
  int st = 0;
  int element_failure = kStatusNegDet;  // what status 1 of the assembly means
  if (k == 1) {
    calc::rewind_elemat(true);
    st = ele_sys_it(sp.sys_store_it, rhs).code;
  } else {
    if (rows > 0) {
      ns.subst_flag = 1;
      ns.switch_count = kSwitchesCoupled;
    }
    // A two-pass solution keeps the reluctivities of the first pass.
    if (k == 2 && sc.maxit == 2) sc.relax_fact = 0.0f;
    calc::rewind_elemat(false);
    float mu_max = 0.0f, mu_min = 0.0f;
    st = ele_sys_nonlin(sp.sys_store_it, rhs, mu_max, mu_min).code;
    element_failure = kStatusMagnetCurve;
  }
  if (st == 1) return element_failure;
  if (st == 2) return kStatusTooLarge;
  const bool assembled = k == 1 ? st <= 0 : st == 0;
  return assembled ? kPassGoOn : 0;
}

// Solution of the assembled system of n equations (nn node equations) by the direct or the
// own solver; `raw` receives the own solver's raw residual. The pass goes on when the status is
// kPassGoOn; any other ends it with that status.
Status solve_pass(bool direct, int k, int n, int nn, std::span<double> rhs, float& raw) {
  NonlinState& ns = *state().calc.nonlin;
  SparseState& sp = *state().calc.sparse;
  int st = 0;
  if (direct) {
    // A system without any source has the zero solution; it is refused as the own solver
    // refuses it, so that both solvers report a model without field sources alike.
    if (k == 1 && all_zero(rhs)) return kStatusNoSources;
    // The passes after the first but the final one may solve on the factors of an earlier
    // pass, to a residual that follows their reluctivities' change; the final pass, whose
    // solution is the field, factorises. The threads the solution keeps for its passes sum the
    // list into the matrix.
    platform::BlockThreads* pool = state().calc.element_state->pass_threads.get();
    CholSolveControls controls;
    controls.repeated = control().nonlin_flag == 1;
    controls.reuse = k > 1 && ns.final_flag == 0;
    controls.tolerance = pass_solve_tolerance(ns.curve_change);
    controls.pool = pool;
    controls.threads = pool != nullptr ? pool->threads() : 1;
    st = sparse_chol_solve(rhs, n, controls).code;
    if (st == kStatusSolver) return kStatusSolver;
    ns.solver_resid = 0.0f;
    ns.it_used = 1;
    return kPassGoOn;
  }
  const float tol = kSolverTolShare * ns.pass_tol;
  st = solve_sys_it(sp.sys_store_it, rhs, n, ns.it_used, ns.it_limit, ns.solver_resid, tol, raw,
               nelo(), nn).code;
  return own_solver_status(st);
}

// How pass k's solution updates the potentials: the first pass of a sub-level and the final
// pass substitute, the others follow the form; a divergent solver residual leaves the
// potentials (and turns to substitution), and substitution passes of the middle range average.
int choose_update_mode(NonlinState& ns, int k) {
  int mode = kUpdSubstitute;
  if (ns.final_flag == 0 && ns.sub_pass != 1) {
    mode = ns.subst_flag != 0 ? kUpdSubstitute : kUpdIncrement;
  }
  if (ns.sub_pass != 1 && ns.solver_resid > kDivergentResid) {
    mode = kUpdNone;
    ns.subst_flag = 1;
  }
  if (ns.subst_flag != 0 && ns.final_flag == 0 && k >= kAveragePassFirst &&
      k <= kAveragePassLast) {
    mode = kUpdAverage;
  }
  return mode;
}

// The own solver's iteration limit after the first pass (n equations), and its residual
// reference.
void after_first_pass(NonlinState& ns, bool direct, int n, float raw) {
  if (direct) {
    ns.it_limit = ns.it_used;
  } else {
    ns.it_limit = kItLimitPerFirstIt * ns.it_used;
    if (ns.it_limit > n) {
      ns.it_limit = static_cast<int>(std::lround(std::pow(static_cast<double>(n), kItLimitExponent)));
    }
  }
  ns.solver_resid_ref = raw;
}

// The form of the next pass after pass k: a substitution pass early in its sub-level goes
// back to the increment form; the increment form watches the growth of the solver residual
// and switches to substitution when it keeps growing or its sub-passes are used up.
void switch_form(NonlinState& ns, SolverControl& sc, int k, bool direct, float raw) {
  if (ns.subst_flag != 0) {
    ns.resid_change = 1.0f;
    if (ns.sub_pass <= kSubstTrialPasses && ns.switch_count <= kSubstTrialSwitches) {
      ns.subst_flag = 0;
      ns.osc_flag = 1;
    }
    return;
  }
  if (!direct) {
    ns.solver_resid = ns.solver_resid_ref != 0.0f
                          ? std::sqrt(std::fabs(raw / ns.solver_resid_ref))
                          : 0.0f;
    ns.resid_change = ns.solver_resid_prev != 0.0f
                          ? (ns.solver_resid - ns.solver_resid_prev) / ns.solver_resid_prev
                          : 0.0f;
    ns.solver_resid_prev = ns.solver_resid;
  } else {
    ns.resid_change = 0.0f;
  }
  if (k <= kRelaxFirstPasses) {
    sc.relax_fact = kRelaxFirst;
  } else if (k == kRelaxSecondPass) {
    sc.relax_fact = kRelaxSecond;
  }
  if (ns.resid_change > 0.0f) {
    ns.after_grow_count = 0;
    ns.grow_flag = 1;
    ++ns.grow_count;
  } else if (ns.grow_flag != 0) {
    if (++ns.after_grow_count >= kCalmPasses) {
      ns.grow_count = 0;
      ns.grow_flag = 0;
    }
  }
  if ((ns.grow_count > kGrowthPasses && ns.sub_pass > kGrowthSubPasses &&
       ns.solver_resid > kGrowthResid) ||
      kSubPassBudget / ns.switch_count < ns.sub_pass) {
    ns.sub_pass = 0;
    ns.subst_flag = 1;
    ++ns.switch_count;
    ns.grow_count = 0;
    ns.pass_tol = kSubstPassTol;
    ns.extra_terms = 0;
  }
}

// Whether the reluctivity change oscillates: its relative growth over pass k, which sets the
// oscillation flag that the relaxation schedule reads (not before pass 5).
void watch_oscillation(NonlinState& ns, int k) {
  if (std::fabs(ns.norm_prev) > kNormFloor) {
    ns.reluct_growth = (ns.norm - ns.norm_prev) * 0.5f / (ns.norm_prev + ns.norm);
    if (ns.reluct_growth > kOscGrowth) {
      if (k > kOscWatchAfter) ns.osc_flag = 1;
    } else {
      ns.osc_flag = 0;
    }
  } else {
    ns.reluct_growth = 0.0f;
    ns.osc_flag = 0;
  }
}

}  // namespace

void upd_node_vp(std::span<double> x, int mode, int nn, float pass_relax) {
  model::NodTable& nt = model::db().nod_table;
  const auto& eq_node = static_field().eq_node;
  const int count = std::min(nn, static_cast<int>(eq_node.size()));
  for (int i = 0; i < count; ++i) {
    const auto k = static_cast<std::size_t>(eq_node[static_cast<std::size_t>(i)]);
    nt.vp_prev[k] = nt.vp_im[k];
    nt.vp_im[k] = nt.vp_re[k];
  }
  if (mode == kUpdNone) return;
  for (int i = 0; i < count; ++i) {
    const auto k = static_cast<std::size_t>(eq_node[static_cast<std::size_t>(i)]);
    // The potentials are formed in double precision and kept as the node table holds them.
    float& vp = nt.vp_re[k];
    double& xi = x[static_cast<std::size_t>(i)];
    switch (mode) {
      case kUpdIncrement:
        vp = static_cast<float>(vp + static_cast<double>(pass_relax) * xi);
        xi = vp;
        break;
      case kUpdSubstitute: vp = static_cast<float>(xi); break;
      case kUpdAverage:
        vp = static_cast<float>(0.5 * (vp + xi));
        xi = vp;
        break;
      default: break;
    }
  }
  for (const PeriodicPair& p : static_field().pairs) {
    if (p.eq == 0) continue;
    const auto v = static_cast<float>(x[static_cast<std::size_t>(std::abs(p.eq) - 1)]);
    nt.vp_re[static_cast<std::size_t>(p.node)] = p.eq > 0 ? v : -v;
  }
}

Status calc_vp_it(float pass_relax) {
  // A static pass replaces the field held, also where it does not come from the field
  // calculation's entry (the inductance matrix, the force refinement, the position runs): a
  // time-harmonic field held is gone, with the voltages it induced.
  model::leave_harmonic_field();
  int status = 0;
  NonlinState& ns = *state().calc.nonlin;
  SolverControl& sc = *state().calc.solver;
  SparseState& sp = *state().calc.sparse;
  const int nn = neqns();
  CoordSystemScope scope;
  if (scope.saved() == kCoordPolar) control().coord_system = kCoordCartesian;
  const bool direct = get_solver_flag() == 1;

  if (ns.pass == 0) {
    reset_pass_state(ns, sc, nn);
  } else {
    ++ns.sub_pass;
  }
  if (ns.subst_forced != 0) ns.subst_flag = 1;
  ++ns.pass;
  const int k = ns.pass;
  show_field_progress(kProgressRow, 1, " Defining system equations...");

  if (k > 2 && k % 2 == 1 && ns.final_flag == 0) schedule_relaxation(ns, sc.relax_fact, k);

  setup_wdg_coupling();
  const int rows = coupled_row_count();
  const int n = nn + rows;
  if (n > kMaxEquations) {
    status = kStatusTooLarge;
    return status;
  }
  sp.rhs_it.assign(static_cast<std::size_t>(std::max(n, 1)), 0.0);
  std::span<double> rhs(sp.rhs_it.data(), static_cast<std::size_t>(n));
  if (direct) {
    sparse_chol_clear();
  } else {
    init_sys_it(sp.sys_store_it, rhs, n, nelo());
  }
  int flag = 0;
  add_wdg_rows(nn, rhs, sp.sys_store_it, nelo(), flag);
  if (flag != 0) {
    status = kStatusTooLarge;
    return status;
  }
  {
    const WorkStage stage("pass " + std::to_string(k) + ", setting up the equations");
    if (const Status assembled = assemble_pass(k, rows, rhs); assembled.code != kPassGoOn)
      return assembled;
  }
  // Sources that are not finite give no solution on either solver.
  if (!std::all_of(rhs.begin(), rhs.end(), [](double v) { return std::isfinite(v); })) {
    status = kStatusNotFinite;
    return status;
  }

  show_field_progress(kProgressRow, 1, "Solving system equations.....");
  float raw = 0.0f;
  {
    const WorkStage stage("pass " + std::to_string(k) + ", solution of the equations");
    if (const Status solved = solve_pass(direct, k, n, nn, rhs, raw); solved.code != kPassGoOn)
      return solved;
  }

  get_wdg_currents(nn, rhs);
  upd_node_vp(rhs, choose_update_mode(ns, k), nn, pass_relax);
  // A pass whose potentials are not finite ends the solution: no later pass makes them so.
  if (non_finite_node() != 0) {
    status = kStatusNotFinite;
    return status;
  }

  status = kPassGoOn;
  if (ns.final_flag != 0) return status;
  if (k == 1) {
    after_first_pass(ns, direct, n, raw);
    return status;
  }
  switch_form(ns, sc, k, direct, raw);
  if (k > kSubstOnlyAfter) {
    ns.subst_flag = 1;
  } else if (k <= kKeepFinalUpTo) {
    ns.final_flag = 0;
  }
  watch_oscillation(ns, k);
  return status;
}

int solve_first_pass(float pass_tol) {
  int ele_count = 0, nn = 0;
  if (const int numbered = set_bc_nodes(ele_count, nn); numbered != 0)
    return numbered == kTurnedElement ? kStatusNegDet : kStatusTooLarge;
  neqns() = nn;
  NonlinState& ns = *state().calc.nonlin;
  ns.pass = 0;
  state().calc.solver->relax_fact = kRelaxFirst;
  ns.pass_tol = pass_tol;
  ns.final_flag = 0;
  ns.subst_flag = 0;
  ns.norm = 1.0f;
  ns.curve_change = 1.0f;
  return calc_vp_it(kFirstPassNodeRelax).code;
}

}  // namespace quelm::calc
