#include "calc/ac/ac_field_solution.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/solver_flag.h"
#include "calc/ac/ac_local_error.h"
#include "calc/ac/ac_reluct_update.h"
#include "calc/ac/ac_system.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/element_energy.h"
#include "calc/fe/element_nodes.h"
#include "calc/fe/element_state.h"
#include "calc/magstat/local_error.h"
#include "calc/magstat/node_numbering.h"
#include "calc/magstat/static_field_state.h"
#include "calc/solver/field_status.h"
#include "calc/solver/progress_sink.h"
#include "calc/solver/solver_control.h"
#include "calc/solver/sparse_lu.h"
#include "calc/solver/sparse_state.h"
#include "calc/solver/sparse_store.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/materials/mc_reluct.h"
#include "model/mesh/ele_refine.h"
#include "model/regions/velocity_nodes.h"
#include "store/buffers/work_buffer_tmp.h"

namespace quelm::calc {

namespace {

constexpr int kStatusRow = 23, kInfoRow = 24;
constexpr float kRelaxStart = 0.2f;

void status_line(const char* text) { write_mess_at(kStatusRow, 1, 9, text); }

// The statistics line: unknowns and entries of the system (the triplets of the direct solver,
// the used slots of the own store).
void info_line(int n) {
  const int entries = get_solver_flag() == 1 ? sparse_lu_count() : nelo() - 1;
  char text[96];
  std::snprintf(text, sizeof text, "Number of unknowns :%7d Number of NZE:%7d used from max.%7d", n,
                entries, kUnsymSlots);
  write_mess_at(kInfoRow, 1, 9, text);
}

// Reports an outcome of the element part; returns the field-pass status.
int element_failure(int st, AcDriver driver) {
  switch (st) {
    case kAcEleFailed:
      write_mess(" Calculation failed. Check mesh for errors!!");
      return kStatusNegDet;
    case kAcStoreFull:
      write_mess(" Problem too large. Reduce mesh");
      return kStatusTooLarge;
    case kAcMagnetFreq:
      write_mess(driver == AcDriver::kEddyMotion
                     ? " Calculation for perm. magnet and frequency .NE. 0 impossible"
                     : " Calculation for perm. magnet and frequence .NE. 0 impossible");
      return kStatusAcMagnet;
    default: return 0;
  }
}

// One pass: assembly of the whole system, factorisation, solution, hand-back. Returns 0 or the
// field-pass status; `change` the relative change of the potentials.
int solve_pass(int pass, AcSystem& s, AcDriver driver, float& change) {
  status_line(" Defining system equations...");
  const bool direct = get_solver_flag() == 1;
  const int n = s.total();
  SysStoreCom& store = state().calc.sparse->sys_store_com;
  s.clear_rhs();
  s.store_flag = 0;
  if (direct) {
    sparse_lu_clear();
  } else {
    init_sys_com(store, n, nelo());
  }
  c_wdg_coupling(s);
  int st = c_ele_sys_first(pass, s);
  if (st == 0 && s.store_flag == kStoreFull) st = kAcStoreFull;
  if (st != 0) return element_failure(st, driver);
  const double norm = c_vp_norm(s);
  if (norm == 0.0) {
    status_line(" Right side vector equal zero!!  Check current input >0.");
    return kStatusNoSources;
  }
  int fs = 0;
  if (direct) {
    if (driver != AcDriver::kEddyMotion) status_line(" Factorization...");
    info_line(n);
    sparse_lu_factor(n, fs);
    if (fs != 0) {
      write_mess(" Factorization failed");
      return kStatusSolver;
    }
    sparse_lu_solve(s.rhs_re, s.rhs_im, n, fs);
    if (fs != 0) {
      write_mess(" Solving failed");
      return kStatusSolver;
    }
  } else {
    status_line(" Factorization...");
    fact_sys_com(store, n, nelo(), fs);
    if (fs == kStoreFull) {
      write_mess(" Problem too large. Reduce mesh");
      info_line(n);
      return kStatusTooLarge;
    }
    if (fs != 0) {
      // A zero pivot: the system is singular in the natural order (no silent zero unknown).
      write_mess(" Factorization failed");
      return kStatusSolver;
    }
    info_line(n);
    status_line(" Solving system equations...");
    solve_sys_com(s.rhs_re, s.rhs_im, store, n);
  }
  change = c_store_solution(s);
  return 0;
}

// The passes of one level: one for a linear problem, the effective-reluctivity iteration for
// a nonlinear one. Returns 0 or the field-pass status.
int solve_level(AcDriver driver) {
  SolverControl& sc = *state().calc.solver;
  NonlinState& ns = *state().calc.nonlin;
  const ControlState& c = control();
  AcSystem s;
  status_line(" Defining system equations...");
  int st = c_number_eqs(s);
  if (st == 0) st = get_cond_windings(s);
  if (st == 0) {
    c_set_wdg_sources(s);
    if (s.total() > kAcMaxUnknowns) st = kAcStoreFull;
  }
  if (st != 0) return element_failure(st, driver);
  neqns() = s.total();
  ns.pass = 0;
  ns.final_flag = 0;
  sc.relax_fact = kRelaxStart;
  const bool nonlinear = c.nonlin_flag == 1 && sc.maxit > 1;
  // The induction-machine solution follows the knee rule; the eddy-current solutions the
  // relaxed one. The tangent term serves the passes until the iteration stops.
  const AcReluctRule rule = driver == AcDriver::kInduction ? AcReluctRule::kKnee : AcReluctRule::kRelaxed;
  bool dnu_term = true;
  clear_ele_dnu_db2();
  while (true) {
    ++ns.pass;
    float change = 0.0f;
    st = solve_pass(ns.pass, s, driver, change);
    if (st != 0) return st;
    ns.solver_resid = change;
    if (!nonlinear || ns.final_flag != 0) return 0;
    ns.norm_prev = ns.norm;
    ns.norm = ac_update_reluctivities(s.elements, ns.pass, sc.relax_fact, rule, dnu_term);
    if (ns.pass > 2) sc.relax_fact = std::min(1.0f, sc.relax_fact * (ns.pass < 25 ? 1.06f : 1.05f));
    // With the tangent term the passes after the first few take larger steps.
    if (ns.pass == 3) sc.relax_fact = 0.5f;
    if (ns.pass == 4) sc.relax_fact = 0.8f;
    if (ns.pass > 35) sc.relax_fact = std::min(sc.relax_fact, 0.13f);
    // Converged or at the pass limit: one more solution with the final reluctivities.
    if (ns.norm < sc.maxcop || ns.pass + 1 >= sc.maxit) {
      // The closing pass is a plain solve with the final reluctivities.
      ns.final_flag = 1;
      dnu_term = false;
      clear_ele_dnu_db2();
    }
  }
}

// The elements in use that belong to a superelement, in key order.
std::vector<int> listed_elements() {
  std::vector<int> keys;
  const model::EleTable& et = model::db().ele_table;
  for (int e = 1; e <= et.hwm; ++e) {
    if (et.in_use(e) && et.sekey[static_cast<std::size_t>(e)] != 0) keys.push_back(e);
  }
  return keys;
}

// The run over the refinement levels.
int run_levels(AcDriver driver) {
  SolverControl& sc = *state().calc.solver;
  StaticFieldState& sf = static_field();
  const int refine = sc.refine, reflim = sc.reflim;
  const float glblim = sc.glblim;
  if (control().coord_system == kCoordRz && check_node_rco(0) != 0) return kStatusSolver;
  progress().adapt({model::get_numel(), 0, 0.0f, sc.maxcop, reflim, glblim});
  int level = 0;
  float energy_prev = 0.0f, change = 0.0f, change_max = 0.0f;
  bool refining = refine != 0;
  std::vector<float> errors;
  std::vector<std::int32_t> marked, marks;
  while (true) {
    const bool skip = refining && refine == 2 && level > 0 && level < reflim;
    if (!skip) {
      if (sf.node_prep_flag == 1) {
        int vs = 0, count = 0;
        model::se_velocity_nodes(vs, count);
      }
      const int st = solve_level(driver);
      if (st != 0) return st;
    }
    if (!refining) return 0;
    const SolveEleList& list = state().calc.element_state->solve_ele_list;
    float energy = energy_prev;
    if (!skip) energy = calc_field_energy(list.keys, list.count(), list.areas);
    if (level > 0 && energy_prev > 0.0f && !skip) change = std::fabs(energy - energy_prev) / energy_prev;
    bool refine_now = level == 0;
    if (level > 0) {
      change_max = std::max(change_max, change);
      progress().adapt({model::get_numel(), level, change, sc.maxcop, reflim, glblim});
      if (level <= kConvPlotSlots) {
        sf.plot_x[static_cast<std::size_t>(level - 1)] = static_cast<float>(level);
        sf.plot_y[static_cast<std::size_t>(level - 1)] = 100.0f * change;
      }
      sf.plot_top = 10.0f * glblim > change ? 1000.0f * glblim : 100.0f * change_max;
      progress().convergence(sf.plot_y, sf.plot_x, std::min(level, kConvPlotSlots), 100.0f * glblim,
                             "NUMBER OF ITERATIONS", "GLOBAL ERROR IN %", "",
                             {1.0f, static_cast<float>(reflim), 0.0f, sf.plot_top});
      refine_now = (change > glblim && level < reflim) || level == 1 || skip;
    }
    sf.refine_level = level;
    sf.refine_change = change;
    if (!refine_now) {
      // Settled or at the level limit: one more solution on the final mesh.
      refining = false;
      energy_prev = energy;
      const int st = solve_level(driver);
      return st;
    }
    // Mark the elements whose local error is above the mean and refine them.
    // On a level without a solution the refined mesh's elements are marked by the field that
    // the refinement gave their new nodes.
    std::vector<int> keys = skip ? listed_elements() : std::vector<int>(list.keys.begin(), list.keys.end());
    const int n = static_cast<int>(keys.size());
    errors.assign(static_cast<std::size_t>(std::max(n, 1)), 0.0f);
    std::vector<int> mk(static_cast<std::size_t>(std::max(n, 1)), 0), ml(mk.size(), 0);
    float mean = 0.0f, deviation = 0.0f;
    int count = 0;
    c_local_errors(keys, n, sc.errcri, errors, mean, deviation);
    mark_refine(keys, n, errors, mean, mk, ml, count);
    if (sc.drwmod == 1) {
      for (int i = 0; i < count; ++i) {
        const int colour = refine_mark_colour(ml[static_cast<std::size_t>(i)]);
        if (colour == 0) {
          write_mess("ERROR IN REFINEMENT-LEVEL");
        } else {
          progress().mark_element(mk[static_cast<std::size_t>(i)], colour);
        }
      }
    }
    marked.assign(mk.begin(), mk.begin() + count);
    marks.assign(ml.begin(), ml.begin() + count);
    store::save_wrkbuf_tmp();
    status_line(" Refining...");
    int err = 0;
    model::refine_ele_list(marked, marks, count, 1, sc.drwmod, 1, err);
    if (err != 0) {
      store::rest_wrkbuf_tmp();
      write_mess("Refinement process stopped: Limit reached or data-structure error");
      return kStatusRefineStep;
    }
    if (model::get_numel() > kRefineElementLimit) write_mess_row(" Number of elements have reached the limit");
    ++level;
    if (!skip) energy_prev = energy;
  }
}

}  // namespace

int ac_field_solution(AcDriver driver) {
  ControlState& c = control();
  const int saved_coord = c.coord_system;
  if (driver == AcDriver::kEddy && c.coord_system == kCoordPolar) c.coord_system = kCoordCartesian;
  const int st = run_levels(driver);
  write_mess_at(kStatusRow, 1, -75, "");
  c.coord_system = saved_coord;
  return st;
}

int c_calc_vp_com() { return ac_field_solution(AcDriver::kInduction); }

}  // namespace quelm::calc
