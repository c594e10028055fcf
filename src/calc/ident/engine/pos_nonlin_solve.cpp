#include "calc/ident/engine/pos_nonlin_solve.h"

#include <cmath>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/work_control.h"
#include "calc/fe/element_flux.h"
#include "calc/magstat/field_refine.h"
#include "calc/magstat/node_numbering.h"
#include "calc/magstat/static_field_state.h"
#include "calc/magstat/field_assembly.h"
#include "calc/magstat/vp_pass.h"
#include "calc/solver/field_status.h"
#include "calc/solver/progress_sink.h"
#include "calc/solver/solver_control.h"
#include "calc/solver/sparse_state.h"
#include "model/db/db_elements.h"
#include "model/materials/mc_reluct.h"
#include "model/regions/velocity_nodes.h"

namespace quelm::calc {

namespace pos_nonlin_solve {

constexpr float kMaxcopMin = 1e-5f;     // a smaller permeability limit becomes
constexpr float kMaxcopDefault = 5e-5f;  // this one
constexpr float kTolLinear = 1e-5f;      // start tolerance of a linear problem
constexpr float kTolNonlinear = 2e-5f;   // of a nonlinear one
constexpr float kTolUp = 3e-7f;          // a Newton pass raises the tolerance by this
constexpr float kTolMax = 1e-5f;         // up to this,
constexpr float kTolDown = 1e-7f;        // another pass lowers it by this;
constexpr float kTolFloor = 1e-7f;       // below this it is set to
constexpr float kTolReset = 1e-6f;       // this
constexpr float kTolPost = 2e-6f;        // tolerance of the post-iteration
constexpr float kPassRelax = 0.5f;
constexpr float kResidPerTol = 10.0f;
constexpr int kMinPasses = 3;            // the passes up to this one never end the solution
constexpr int kWordPassState = 18;       // control word cleared before the passes

void show_pass(int show_flag) {
  SolverControl& sc = *state().calc.solver;
  StaticFieldState& sf = static_field();
  if (!update_watched_element()) {
    sc.watch_flag = 0;
    sc.watch_element = 0;
    sf.watch_mu = 1.0f;
    sf.watch_b = 0.0f;
  }
  if (show_flag == 1) progress().iteration(pass_iteration_values(sf.watch_mu, sf.watch_b));
}

// The pass code: true when the solution ends (a zero diagonal ends it here, unlike the
// refinement solver).
bool pass_code(int code, int& status) {
  const Status failed = report_pass_status(code);
  if (failed.ok()) return false;
  status = failed.code;
  return code != kStatusNegDet && code != kStatusMagnetCurve;
}

void adapt_tolerance(NonlinState& ns) {
  if (ns.subst_flag != 0) {
    ns.pass_tol = std::fmin(ns.pass_tol + kTolUp, kTolMax);
  } else {
    ns.pass_tol -= kTolDown;
    if (ns.pass_tol < kTolFloor) ns.pass_tol = kTolReset;
  }
}

// The passes; the saved coordinate system is written back after each.
void run_passes(int& status, int show_flag, int saved_coord) {
  ControlState& c = control();
  SolverControl& sc = *state().calc.solver;
  NonlinState& ns = *state().calc.nonlin;
  const float maxcop = sc.maxcop;
  int limit = sc.maxit;
  const bool nonlinear = c.nonlin_flag != 0;
  bool post_pass = false;  // the post-iteration pass keeps its tolerance
  const PassThreadsScope threads;
  while (true) {
    if (nonlinear && !post_pass) adapt_tolerance(ns);
    post_pass = false;
    int code = 0;
    code = calc_vp_it(kPassRelax).code;
    c.coord_system = saved_coord;
    safe_point();
    if (pass_code(code, status)) return;
    show_pass(show_flag);
    if (limit <= 1 && ns.pass_tol > 0.0f && ns.solver_resid / ns.pass_tol > kResidPerTol) {
      sc.maxit = limit = 2;
      ns.subst_flag = 1;
    }
    const int p = ns.pass;
    // The unrelaxed change decides, as in the static solution's stopping rule.
    if (p <= kMinPasses || ns.curve_change > maxcop) {
      ns.final_flag = 0;
    } else if (ns.final_flag != 0) {
      return;  // converged after its post-iteration
    }
    if (!nonlinear) {
      if (p < limit) continue;
      return;
    }
    if (p > limit) return;
    if (p < limit && !(ns.curve_change < maxcop)) continue;
    ns.final_flag = 1;
    ns.pass_tol = kTolPost;
    ns.subst_flag = 1;
    post_pass = true;
    if (limit == 1) {
      if (p > 2) return;
      limit = 2;
    }
  }
}

}  // namespace pos_nonlin_solve

PosNonlinResult calc_field_pos_nonlin(int& status, int slim_flag, int show_flag) {
  using namespace pos_nonlin_solve;
  ControlState& c = control();
  SolverControl& sc = *state().calc.solver;
  NonlinState& ns = *state().calc.nonlin;
  PosNonlinResult result;
  const int numel = model::get_numel();
  if (sc.maxcop < kMaxcopMin) sc.maxcop = kMaxcopDefault;
  const int saved_coord = c.coord_system;
  ns.final_flag = 0;
  ns.subst_flag = 0;
  if (c.coord_system == kCoordRz && check_node_rco(0) != 0) return result;
  progress().adapt({numel, 0, 0.0f, sc.maxcop, sc.reflim, sc.glblim});
  ns.norm_prev = ns.norm;
  c.ctrl_word_block.set_integer(kWordPassState, 0);
  auto end = [&] {
    c.coord_system = saved_coord;
    if (sc.maxit == 2) sc.maxit = 1;
    result.passes = ns.pass;
    result.last_tol = ns.pass_tol;
    return result;
  };
  if (sc.permode == 1) {
    float reset = 0.0f;
    model::upd_ele_reluct(0, reset);
    if (reset != 0.0f) {
      write_mess(" B(H) Curve not found in the directory!!");
      status = 1;
      return end();
    }
  }
  if (slim_flag != 0) {
    int count = 0;
    model::se_velocity_nodes(status, count);
  }
  if (state().calc.fe_contr->allow_demagn <= 0.0f && status > 0) {
    write_mess_at(23, 1, 9, "Slim elements have been simplified at RED * !! ");
  }
  status = 0;
  int ele_count = 0, nn = 0;
  if (const int numbered = set_bc_nodes(ele_count, nn); numbered == kTurnedElement) {
    // The pass status of a distorted element, with its message.
    status = report_pass_status(kStatusNegDet).code;
    return end();
  } else if (numbered != 0) {
    write_mess(" Problem too large. Reduce mesh!!");
    status = 1;
    return end();
  }
  neqns() = nn;
  ns.final_flag = 0;
  ns.subst_flag = 0;
  ns.pass = 0;
  ns.pass_tol = c.nonlin_flag != 0 && sc.maxit != 1 ? kTolNonlinear : kTolLinear;
  run_passes(status, show_flag, saved_coord);
  return end();
}

}  // namespace quelm::calc
