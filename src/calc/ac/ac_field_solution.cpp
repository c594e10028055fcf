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
#include "base/work_control.h"
#include "calc/ac/ac_element_flux.h"
#include "calc/ac/ac_local_error.h"
#include "calc/ac/ac_reluct_update.h"
#include "calc/ac/ac_solve_messages.h"
#include "calc/ac/ac_system.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/element_energy.h"
#include "calc/fe/element_nodes.h"
#include "calc/fe/element_state.h"
#include "calc/magstat/field_refine.h"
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
#include "model/regions/slim_couplings.h"
#include "model/regions/velocity_nodes.h"
#include "model/windings/induced_voltages.h"
#include "model/db/db_snapshots.h"

namespace quelm::calc {

namespace {

constexpr int kStatusRow = 23;
constexpr int kNoticeAttr = 9;  // attribute of a notice on the status row
constexpr float kRelaxStart = 0.2f;
constexpr float kRelaxFloor = 0.13f;

void status_line(const char* text) { ac_status_line(text); }

// The statistics line: unknowns and entries of the system (the triplets of the direct solver,
// the used slots of the own store).
void info_line(int n, AcDriver driver) {
  ac_info_line(n, get_solver_flag() == 1 ? sparse_lu_count() : nelo() - 1, driver == AcDriver::kInduction);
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

// What the drivers do differently between their passes.
struct AcSchedule {
  float pass_tol = 1e-5f;        // tolerance of the level
  bool wdg_in_measure = true;    // the winding currents' change counts in the pass measure
  bool postit_after_final = true;  // the closing pass is followed by the post-iteration
  bool postit_growth_stop = true;  // the post-iteration stops when its change grows by 1.3
  float postit_continue = 1e-4f;  // a post-iteration change from this on keeps the passes going
};

AcSchedule schedule(AcDriver driver) {
  switch (driver) {
    case AcDriver::kEddy: return {5e-5f, true, true, false, 5e-4f};
    case AcDriver::kEddyMotion: return {1e-5f, false, false, true, 1e-4f};
    default: return {1e-5f, true, true, true, 1e-4f};
  }
}

constexpr int kPostitSteps = 20;
constexpr float kPostitRelative = 2e-6f;  // of the tolerance: the post-iteration's own limit
constexpr float kPostitGrowth = 1.3f;

// Solves the assembled system in place, on fresh factors (`factorise`) or on those of the last
// pass. Returns 0 or the field-pass status.
int solve_system(AcSystem& s, AcDriver driver, bool factorise) {
  const bool direct = get_solver_flag() == 1;
  const int n = s.total();
  SysStoreCom& store = state().calc.sparse->sys_store_com;
  int fs = 0;
  if (direct) {
    if (factorise) {
      if (driver != AcDriver::kEddyMotion) status_line(" Factorization...");
      info_line(n, driver);
      fs = sparse_lu_factor(n).code;
      if (fs != 0) {
        write_mess(" Factorization failed");
        return kStatusSolver;
      }
    }
    fs = sparse_lu_solve(s.rhs_re, s.rhs_im, n).code;
    if (fs != 0) {
      write_mess(" Solving failed");
      return kStatusSolver;
    }
    return 0;
  }
  // The own store's system is factorised by the sparse LU with its kept analysis: the store's
  // own factorisation (in the natural order, with its fill in the store) took 363 s on a bar
  // in a slot at 6.7k nodes where the LU takes under a second, and could not be interrupted.
  if (factorise) {
    status_line(" Factorization...");
    sparse_lu_from_store(store, n);
    fs = sparse_lu_factor(n).code;
    if (const int st = own_store_factor_status(fs, n, driver == AcDriver::kInduction); st != 0) return st;
    info_line(n, driver);
    status_line(" Solving system equations...");
  }
  fs = sparse_lu_solve(s.rhs_re, s.rhs_im, n).code;
  if (fs != 0) {
    write_mess(" Solving failed");
    return kStatusSolver;
  }
  return 0;
}

// One pass: assembly (a full pass: the whole system for the whole unknowns; a correction pass:
// the system with the tangent term and the residual of the present solution), factorisation,
// solution, hand-back. Returns 0 or the field-pass status; `d_wdg` and `d_pot` the relative
// changes of the winding currents and the potentials.
int solve_pass(int pass, AcSystem& s, AcDriver driver, bool full, float& d_wdg, float& d_pot) {
  safe_point();
  status_line(" Defining system equations...");
  SysStoreCom& store = state().calc.sparse->sys_store_com;
  s.assembly = full ? AcAssembly::kSystem : AcAssembly::kSystemAndResidual;
  s.clear_rhs();
  s.store_flag = 0;
  if (get_solver_flag() == 1) {
    sparse_lu_clear();
  } else {
    init_sys_com(store, s.total(), nelo());
  }
  c_wdg_coupling(s);
  int st = c_ele_sys_first(pass, s);
  if (st == 0 && s.store_flag == kStoreFull) st = kAcStoreFull;
  if (st != 0) return element_failure(st, driver);
  const double norm = c_vp_norm(s);
  s.assembly = AcAssembly::kSystem;
  if (norm == 0.0) {
    status_line(driver == AcDriver::kInduction ? " Right side vector equal zero!! Check current input >0."
                                               : " Right side vector equal zero!!  Check current input >0.");
    return kStatusNoSources;
  }
  st = solve_system(s, driver, true);
  if (st != 0) return st;
  const int mode = full ? 0 : 1;
  d_wdg = c_update_wdg_currents(s, mode);
  d_pot = c_store_solution(s, mode);
  return 0;
}

// The post-iteration on the factors of the last pass: the residual of the present solution
// from the element arrays of the work file, solved for a correction, until the change is small
// enough, grows, or the steps run out. Returns the last change.
float post_iterate(AcSystem& s, AcDriver driver, const AcSchedule& sch) {
  NonlinState& ns = *state().calc.nonlin;
  status_line(" Postiterating...");
  const float limit = sch.postit_growth_stop ? kPostitRelative * sch.pass_tol : sch.pass_tol;
  float prev = 1e20f, d = 0.0f;
  ns.solver_resid = 1000.0f;
  for (int k = 1; k <= kPostitSteps; ++k) {
    if (c_postiter_rhs(s) != 0) break;
    c_vp_norm(s);
    s.assembly = AcAssembly::kSystem;
    if (solve_system(s, driver, false) != 0) break;
    c_update_wdg_currents(s, 1);
    d = c_store_solution(s, 1);
    ns.solver_resid = d;
    ns.it_used = k;
    progress().inner_iteration({kPostitSteps, k, 1.0f, d, ns.pass_tol, control().problem_type});
    if (d <= limit || (sch.postit_growth_stop && d >= kPostitGrowth * prev)) break;
    prev = d;
  }
  s.assembly = AcAssembly::kSystem;
  return d;
}

// The iteration display: the watched element's permeability and flux density, the pass state.
void show_iteration() {
  SolverControl& sc = *state().calc.solver;
  StaticFieldState& sf = static_field();
  float mu = 0.0f;
  if (watched_element_mu(mu)) {
    float b1 = 0.0f, b2 = 0.0f, b3 = 0.0f, b4 = 0.0f;
    c_ele_polar_data(sc.watch_element, b1, b2, b3, b4);
    progress().outline_element(sc.watch_element, 1);
    sf.watch_mu = mu;
    sf.watch_b = ac_watch_induction(b1, b2, b3, b4);
  }
  FieldIterValues v = pass_iteration_values(sf.watch_mu, sf.watch_b);
  v.it_limit = kPostitSteps;
  progress().iteration(v);
}

// The relaxation of the reluctivity update at the start of a pass after the second.
void update_relaxation(NonlinState& ns, float& relax) {
  if (ns.osc_flag != 0) {
    relax = std::max(kRelaxFloor, relax / 1.2f);
    if (++ns.osc_count == 4) ns.extra_terms = 0;
    return;
  }
  if (relax < 1.0f) {
    relax *= ns.pass < 25 ? 1.06f : 1.05f;
    if (ns.pass > 35 && relax > kRelaxFloor) {
      relax = kRelaxFloor;
      ns.osc_count = 0;
      return;
    }
  }
  relax = std::min(relax, 1.0f);
  ns.osc_count = 0;
  if (ns.pass <= 10) ns.extra_terms = 1;
}


void oscillation_message() {
  write_mess_at(kStatusRow, 1, -60, " Iteration stopped because of oscillations in mue-correction");
}

}  // namespace

bool ac_oscillation_stop(AcDriver driver, int pass, float c_before, float c_prev, float c_now, int& count) {
  const bool turned = (c_before - c_prev) * (c_prev - c_now) < 0.0f;
  const bool falling = c_prev > c_now;
  if (driver == AcDriver::kInduction) {
    if (pass <= 10 || !turned) {
      count = 0;
      return false;
    }
    ++count;
    return falling && ((c_now < 0.015f && count != 1) || (pass > 30 && count > 1 && c_now < 0.025f));
  }
  count = pass > 20 && turned ? count + 1 : 0;
  const bool stop = count > 4 && falling && (c_now < 0.005f || (pass > 30 && c_now < 0.01f));
  if (stop) oscillation_message();
  return stop;
}

namespace {

// The passes of one level: one (with its post-iteration) for a linear problem or once the
// iteration has stopped (`stopped`, kept from level to level), else the effective-reluctivity
// iteration. Returns 0 or the field-pass status.
int solve_level(AcDriver driver, bool& stopped) {
  SolverControl& sc = *state().calc.solver;
  NonlinState& ns = *state().calc.nonlin;
  const ControlState& c = control();
  const AcSchedule sch = schedule(driver);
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
  ns.pass_tol = sch.pass_tol;
  ns.extra_terms = 1;
  ns.osc_flag = 0;
  ns.osc_count = 0;
  ns.it_used = 0;
  ns.norm = 100.0f;
  ns.norm_prev = driver == AcDriver::kInduction ? 1e6f : 100.0f;
  ns.solver_resid = ns.solver_resid_prev = 1e6f;
  ns.resid_change = 0.0f;
  sc.relax_fact = 1.0f;
  const bool nonlinear = c.nonlin_flag == 1 && sc.maxit > 1;
  // The induction-machine solution follows the knee rule; the eddy-current solutions the
  // relaxed one.
  const AcReluctRule rule = driver == AcDriver::kInduction ? AcReluctRule::kKnee : AcReluctRule::kRelaxed;
  // The tangent term of the correction passes (the curve's d nu / d(B^2) in the matrix) serves
  // the knee rule only. The relaxed rule moves each reluctivity a part of the way towards its
  // curve value per pass; a matrix stiffened by the full derivative then moves the potentials
  // only a part of their step as well, and on a fine saturated mesh the reluctivities trail the
  // field until the pass limit (a saturated C-core of 3.4k nodes at 50 Hz: 60 passes with it,
  // 38 without, the same field).
  const bool tangent = rule == AcReluctRule::kKnee;
  float postit_change = 0.0f;
  int oscillations = 0;
  clear_ele_dnu_db2();
  while (true) {
    ++ns.pass;
    ns.max_nlit = std::max(ns.max_nlit, ns.pass);
    if (ns.pass == 1 && driver == AcDriver::kEddyMotion) stopped = false;
    if (ns.pass > 2 && !stopped) update_relaxation(ns, sc.relax_fact);
    const bool full = ns.pass == 1 || stopped;
    const float mu_before = ns.norm_prev;
    if (!full) {
      // The reluctivities follow the latest solution; the tangent term is dropped once the
      // update switches it off.
      ns.norm_prev = ns.norm;
      ns.norm = ac_update_reluctivities(s.elements, ns.pass, sc.relax_fact, rule, tangent && ns.extra_terms == 1);
    }
    float d_wdg = 0.0f, d_pot = 0.0f;
    st = solve_pass(ns.pass, s, driver, full, d_wdg, d_pot);
    if (st != 0) return st;
    const float measure = (sch.wdg_in_measure ? d_wdg : 0.0f) + d_pot;
    if (ns.pass == 1) {
      ns.solver_resid_ref = measure;
      ns.solver_resid = driver == AcDriver::kEddyMotion ? 1.0f : measure;
      sc.relax_fact = kRelaxStart;
    } else if (!full) {
      const float r = driver == AcDriver::kEddyMotion ? measure : std::sqrt(measure / ns.solver_resid_ref);
      ns.resid_change = r > 0.0f ? (r - ns.solver_resid_prev) / r : 0.0f;
      ns.solver_resid_prev = ns.solver_resid = r;
      if (ns.pass == 3) sc.relax_fact = 0.5f;
      if (ns.pass == 4) sc.relax_fact = 0.8f;
      if (ns.resid_change > 0.0f && ns.norm > 0.001f) {
        if (ns.pass > 4) ns.osc_flag = 1;
      } else {
        ns.osc_flag = 0;
      }
    }
    if (!nonlinear || stopped) {
      if ((ns.pass == 1 && !nonlinear) || sch.postit_after_final) postit_change = post_iterate(s, driver, sch);
      show_iteration();
      if (nonlinear && oscillations > (driver == AcDriver::kInduction ? 0 : 3)) oscillation_message();
      return 0;
    }
    show_iteration();
    // The oscillation test: the permeability change going up and down.
    const bool osc_stop = ac_oscillation_stop(driver, ns.pass, mu_before, ns.norm_prev, ns.norm, oscillations);
    if (driver == AcDriver::kInduction) {
      if (osc_stop) stopped = true;
      if (ns.pass >= sc.maxit || (sc.maxcop > ns.norm && postit_change < sch.postit_continue)) stopped = true;
      if (stopped) ns.extra_terms = 0;
      continue;
    }
    if (osc_stop) {
      stopped = true;
      return 0;
    }
    const bool going = ns.pass < sc.maxit &&
                       (ns.norm >= sc.maxcop || (driver == AcDriver::kEddy && postit_change >= sch.postit_continue));
    if (!going) {
      if (ns.pass > 10) stopped = true;
      ns.extra_terms = 1;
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

// The permeability mode "restore" of the time-harmonic and motion solutions: before the first
// level the element reluctivities are set back to the start values of their curves, as the
// static solution does (the induction-machine calculation sets it for every slip, so that no
// slip starts from the saturation another slip left). The solution on the final mesh of a refinement is one pass on the settled
// reluctivities of the last level and keeps them (restored, its field would be that of the
// start values).
void restore_permeabilities() {
  if (state().calc.solver->permode != 1) return;
  status_line(" Restoring permeabilities...");
  float result = 0.0f;
  model::upd_ele_reluct(0, result);
}

}  // namespace

// The run over the refinement levels.
int ac_refinement_levels(AcDriver driver, const AcLevelSolve& solve_level) {
  SolverControl& sc = *state().calc.solver;
  StaticFieldState& sf = static_field();
  const int refine = sc.refine, reflim = sc.reflim;
  const float glblim = sc.glblim;
  if (control().coord_system == kCoordRz && check_node_rco(0) != 0) return kStatusSolver;
  restore_permeabilities();
  progress().adapt({model::get_numel(), 0, 0.0f, sc.maxcop, reflim, glblim});
  int level = 0;
  float energy_prev = 0.0f, change = 0.0f, change_max = 0.0f;
  bool refining = refine != 0;
  bool stopped = false;  // the iteration has stopped: later solutions are one pass each
  bool slim_shown = false;  // the notice of simplified slim elements, once a call
  std::vector<float> errors;
  std::vector<std::int32_t> marked, marks;
  while (true) {
    const bool skip = refining && refine == 2 && level > 0 && level < reflim;
    if (!skip) {
      if (sf.node_prep_flag == 1) {
        int vs = 0, count = 0;
        model::se_velocity_nodes(vs, count);
        if (vs == 1 && !slim_shown) {
          write_mess_at(kStatusRow, 1, kNoticeAttr, model::kSlimSimplifiedText);
        }
        slim_shown = slim_shown || vs == 1;
      }
      const int st = solve_level(stopped);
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
      stopped = true;
      const int st = solve_level(stopped);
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
    model::db_snapshots().save_tmp();
    status_line(" Refining...");
    int err = 0;
    err = model::refine_ele_list(marked, marks, count, 1, sc.drwmod, 1).code;
    if (err != 0) {
      model::db_snapshots().rest_tmp();
      write_mess("Refinement process stopped: Limit reached or data-structure error");
      return kStatusRefineStep;
    }
    if (model::get_numel() > kRefineElementLimit) write_mess_row(" Number of elements have reached the limit");
    ++level;
    if (!skip) energy_prev = energy;
  }
}

int ac_field_solution(AcDriver driver) {
  // The field held is a time-harmonic one from here on, whatever problem type it is solved under
  // and whichever type the caller puts back afterwards (a single calculation at a frequency, the
  // induction machine, the rotor identification's frequency runs).
  model::take_harmonic_field();
  // A polar model is solved in x-y; its coordinate system comes back on every way out, an
  // internal error inside the passes as well.
  const CoordSystemScope coord;
  if (driver == AcDriver::kEddy && coord.saved() == kCoordPolar)
    control().coord_system = kCoordCartesian;
  const int st = ac_refinement_levels(
      driver, [driver](bool& stopped) { return solve_level(driver, stopped); });
  write_mess_at(kStatusRow, 1, -75, "");
  return st;
}

int c_calc_vp_com() { return ac_field_solution(AcDriver::kInduction); }

}  // namespace quelm::calc
