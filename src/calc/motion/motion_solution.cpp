#include "calc/motion/motion_solution.h"

#include <algorithm>
#include <cstdio>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/solver_flag.h"
#include "calc/ac/ac_field_solution.h"
#include "calc/ac/ac_reluct_update.h"
#include "calc/fe/coord_scope.h"
#include "calc/ac/ac_solve_messages.h"
#include "calc/ac/ac_system.h"
#include "calc/fe/element_state.h"
#include "calc/magstat/node_numbering.h"
#include "calc/magstat/static_field_state.h"
#include "calc/solver/field_status.h"
#include "calc/solver/solver_control.h"
#include "calc/solver/sparse_lu.h"
#include "calc/solver/sparse_state.h"
#include "calc/solver/sparse_store.h"
#include "model/windings/induced_voltages.h"

namespace quelm::calc {

namespace {

constexpr int kStatusRow = 23;

void status_line(const char* text) { ac_status_line(text); }

void info_line(int n) { ac_info_line(n, get_solver_flag() == 1 ? sparse_lu_vel_count() : nelo() - 1); }

int element_failure(int st) {
  switch (st) {
    case kAcEleFailed:
      write_mess(" Calculation failed. Check mesh for errors!!");
      return kStatusNegDet;
    case kAcStoreFull:
      write_mess(" Problem too large. Reduce mesh");
      return kStatusTooLarge;
    case kAcMagnetFreq:
      write_mess(" Calculation for perm. magnet and frequence .NE. 0 impossible");
      return kStatusAcMagnet;
    default: return 0;
  }
}

// One pass: the real system, its factorisation and solution, the hand-back. 0 or the status.
int solve_pass(int pass, AcSystem& s, float& change) {
  status_line(" Defining system equations...");
  const bool direct = get_solver_flag() == 1;
  const int n = s.total();
  SysStoreVel& store = state().calc.sparse->sys_store_vel;
  s.clear_rhs();
  s.store_flag = 0;
  if (direct) {
    sparse_lu_vel_clear();
  } else {
    init_sys_vel(store, n, nelo());
  }
  c_wdg_coupling(s);
  int st = c_ele_sys_first(pass, s);
  if (st == 0 && s.store_flag == kStoreFull) st = kAcStoreFull;
  if (st != 0) return element_failure(st);
  // The system is real: imaginary sources (a current density or given potential left from a
  // time-harmonic model) do not enter, and the imaginary potentials come back zero.
  std::fill(s.rhs_im.begin(), s.rhs_im.end(), 0.0f);
  if (c_vp_norm(s) == 0.0) {
    status_line(" Right side vector equal zero!!  Check current input >0.");
    return kStatusNoSources;
  }
  std::fill(s.rhs_im.begin(), s.rhs_im.end(), 0.0f);
  int fs = 0;
  if (direct) {
    info_line(n);
    fs = sparse_lu_vel_factor(n).code;
    if (fs != 0) {
      write_mess(" Factorization failed");
      return kStatusSolver;
    }
    fs = sparse_lu_vel_solve(s.rhs_re, n).code;
    if (fs != 0) {
      write_mess(" Solving failed");
      return kStatusSolver;
    }
  } else {
    status_line(" Factorization...");
    fs = fact_sys_vel(store, n, nelo()).code;
    if (const int failed = own_store_factor_status(fs, n); failed != 0) return failed;
    status_line(" Solving system equations...");
    info_line(n);
    solve_sys_vel(s.rhs_re, store, n);
  }
  change = c_store_solution(s);
  c_update_wdg_currents(s);
  return 0;
}

// The passes of one level on the present mesh: one for a linear problem or once the iteration
// has stopped (`stopped`, kept from level to level), else the relaxed reluctivity iteration
// closed by a full pass. 0 or the field-pass status.
int motion_level(bool& stopped) {
  ControlState& c = control();
  SolverControl& sc = *state().calc.solver;
  NonlinState& ns = *state().calc.nonlin;
  AcSystem s;
  s.real_system = true;
  s.moving = true;  // conductors are coupled through their motion from the first element on
  status_line(" Defining system equations...");
  int st = c_number_eqs(s);
  if (st == 0) st = get_cond_windings(s);
  if (st == 0) {
    c_set_wdg_sources(s);
    if (s.total() > kAcMaxUnknowns) st = kAcStoreFull;
  }
  if (st != 0) return element_failure(st);
  neqns() = s.total();
  ns.pass = 0;
  ns.final_flag = 0;
  const bool nonlinear = c.nonlin_flag == 1 && sc.maxit > 1 && !stopped;
  bool dnu_term = true;
  clear_ele_dnu_db2();
  while (true) {
    ++ns.pass;
    sc.relax_fact = motion_relax_fact(ns.pass, sc.relax_fact);
    float change = 0.0f;
    st = solve_pass(ns.pass, s, change);
    if (st != 0) return st;
    ns.solver_resid = change;
    // No correction cycles on the factors follow the last pass: the system is solved in double
    // precision, and a cycle of the residual changes the potentials by 2.4e-8 of their size
    // (the moving plate of the tests; a second cycle by 1e-14), below the resolution of the
    // 4-byte potentials kept: it moves some of them by one unit in their last place and no
    // figure read from them.
    if (!nonlinear || ns.final_flag != 0) {
      if (nonlinear) stopped = true;
      return 0;
    }
    ns.norm_prev = ns.norm;
    ns.norm = ac_update_reluctivities(s.elements, ns.pass, sc.relax_fact, AcReluctRule::kRelaxed, dnu_term);
    if (ns.norm < sc.maxcop || ns.pass + 1 >= sc.maxit) {
      ns.final_flag = 1;
      dnu_term = false;
      clear_ele_dnu_db2();
    }
  }
}

}  // namespace

float motion_relax_fact(int pass, float current) {
  if (pass <= 1) return 0.2f;
  if (pass == 3) return 0.5f;
  if (pass == 4) return 0.8f;
  return current;
}

int motion_field_solution() {
  // The field of moving conductors is the coupled system's at zero frequency: it reads as the
  // time-harmonic solution's does (a massive conductor's words hold its unknown u, the moving
  // parts carry eddy currents), whatever kind of field an earlier static pass left recorded.
  model::take_harmonic_field();
  // Solved in x-y; a polar model's coordinate system comes back on every way out.
  const CoordSystemScope coord;
  if (coord.saved() == kCoordPolar) control().coord_system = kCoordCartesian;
  // The levels and the refinement between them are those of the time-harmonic solution.
  const int st = ac_refinement_levels(AcDriver::kMotion, motion_level);
  write_mess_at(kStatusRow, 1, -75, "");
  return st;
}

}  // namespace quelm::calc
