#include "ts/ts_numbering.h"
#include "ts/ts_step_iter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/solver_flag.h"
#include "base/text_helpers.h"
#include "calc/magstat/field_assembly.h"
#include "calc/magstat/field_progress.h"
#include "calc/magstat/static_field_state.h"
#include "calc/solver/elemat_file.h"
#include "calc/solver/field_status.h"
#include "calc/solver/progress_sink.h"
#include "calc/solver/solver_control.h"
#include "calc/solver/sparse_state.h"
#include "io/units/fortran_io.h"
#include "model/db/model_db.h"
#include "model/windings/winding_tables.h"
#include "ts/ts_cg_solve.h"
#include "ts/ts_direct_solve.h"
#include "ts/ts_circuit_rows.h"
#include "ts/ts_elemat.h"
#include "ts/ts_node_potentials.h"
#include "ts/ts_slide_coupling.h"
#include "ts/ts_state.h"
#include "ts/ts_sys_store.h"
#include "ts/ts_system.h"
#include "ts/ts_wdg_coupling.h"

namespace quelm::ts {

namespace {

constexpr int kItProgressRow = 23, kItInfoRow = 24, kItErrRow = 17;
constexpr float kItSolverTol = 1e-7f;
constexpr const char* kItNegDetMsg = kTsNegDetMsg;
constexpr const char* kItMagnetMsg = " B(H) curve of PM does not exist";
constexpr const char* kItFullMsg = "Problem too large !! Reduce mesh!";
constexpr const char* kItSlicesMsg = " Problem too large. Reduce mesh";

// The coordinate system and the solver choice of the run, restored on every exit: a polar
// model is solved in x-y, and the assembly writes the own store.
struct ItGuard {
  int coord, solver;
  ItGuard() : coord(control().coord_system), solver(get_solver_flag()) {
    if (coord == kCoordPolar) control().coord_system = kCoordCartesian;
    set_solver_flag(0);
  }
  ~ItGuard() {
    control().coord_system = coord;
    set_solver_flag(solver);
  }
  ItGuard(const ItGuard&) = delete;
  ItGuard& operator=(const ItGuard&) = delete;
};

bool it_show_progress() { return state().calc.fe_contr->allow_demagn <= 0.0f; }

// The pass control of both steps: the adaptive relaxation, the residual bookkeeping and the
// convergence rule.
class ItPasses {
 public:
  ItPasses()
      : nl_(*state().calc.nonlin), sc_(*state().calc.solver), nonlin_(control().nonlin_flag != 0) {
    sc_.relax_fact = 0.3f;
    rescur_ = 0.0f;
    nl_.it_limit = 1;
    nl_.it_used = 1;
    nl_.norm = nl_.norm_prev = 1.0f;
    maxit_loc_ = sc_.maxit;
    nl_.final_flag = 0;
    newton_ = false;
    nl_.pass = 0;
    nl_.sub_pass = 0;
    resmax_ = nonlin_ && sc_.maxit != 1 ? 5e-6f : 2e-6f;
    nl_.extra_terms = 1;
    nl_.osc_count = 0;
    nl_.osc_flag = 0;
    if (nonlin_) next_tolerance();
  }

  int pass() const { return nl_.pass; }

  // Pass steps 1 and 2.
  void begin_pass() {
    ++nl_.pass;
    ++nl_.sub_pass;
    if (nl_.pass > 2 && !postit_) {
      if (nl_.osc_flag != 0) {
        sc_.relax_fact = std::max(0.25f, sc_.relax_fact / 1.05f);
        if (++nl_.osc_count == 4) nl_.extra_terms = 0;
      } else {
        if (sc_.relax_fact < 1.0f) sc_.relax_fact *= 1.05f;
        sc_.relax_fact = std::min(sc_.relax_fact, 0.5f);
        nl_.osc_count = 0;
      }
      if (nl_.pass >= 26 && nl_.pass <= 35) sc_.relax_fact = 0.3f;
      if (nl_.pass >= 36 && nl_.pass <= 45) sc_.relax_fact = 0.25f;
      if (nl_.pass >= 46) sc_.relax_fact = late_relaxation();
    }
  }

  // The element matrices of the pass into A and the right-hand side: 0, 303 or 301 (the pass
  // goes on to the convergence rule), or 306.
  int assemble(TsSysStore& st, std::string& message) {
    int est = 0;
    calc::nelo() = st.next_free;
    // The step's system holds the circuit rows and the step terms in full form: every pass
    // assembles the full system, the solution replaces the potentials.
    nl_.subst_flag = 1;
    int failure = calc::kStatusNegDet;
    const char* text = kItNegDetMsg;
    if (nl_.pass == 1) {
      newton_ = true;
      calc::rewind_elemat(true);
      est = calc::ele_sys_it(st.structure, st.rhs).code;
    } else {
      if (nl_.pass == 2 && sc_.maxit == 2) sc_.relax_fact = 0.0f;
      calc::rewind_elemat(false);
      float mu_max = 0.0f, mu_min = 0.0f;
      est = calc::ele_sys_nonlin(st.structure, st.rhs, mu_max, mu_min).code;
      failure = calc::kStatusMagnetCurve;
      text = kItMagnetMsg;
    }
    st.next_free = calc::nelo();
    st.reserve_slot(st.next_free);
    if (est == 2) {
      message = kItFullMsg;
      write_mess(kItFullMsg);
      return calc::kStatusTooLarge;
    }
    if (est != 0) {
      message = text;
      write_mess(text);
      return failure;
    }
    return 0;
  }

  void first_pass_info(int n, int entries) {
    if (nl_.pass != 1) return;
    calc::show_field_progress(kItProgressRow, 1, " Solving system equations...");
    char info[96];
    std::snprintf(info, sizeof info, "Number of unknowns :%7d Number of NZE: %7d used from max.  %7d ",
                  n, entries, kTsSysEntries);
    calc::show_field_progress(kItInfoRow, 1, info);
    nl_.it_limit = 4 * n;
  }

  // After a solve: the progress report, the switch to full passes and the bookkeeping.
  void after_solve(const TsCgReport& rep) {
    rescur_ = rep.res;
    nl_.it_used = rep.iterations;
    nl_.solver_resid = rescur_;
    nl_.pass_tol = resmax_;
    calc::progress().iteration(calc::pass_iteration_values(1.0f, 0.0f));
    if (nl_.sub_pass > 1 && rescur_ > 10000.0f) newton_ = true;
    if (postit_) return;
    const float u0 = rep.u0;
    if (nl_.pass == 1) {
      res_first_ = u0;
    } else if (newton_) {
      res_change_ = 1.0f;
    } else {
      rescur_ = std::sqrt(std::fabs(u0 / res_first_));
      res_change_ = (rescur_ - res_prev_) / res_prev_;
      res_prev_ = rescur_;
      float b = sc_.relax_fact;
      if (nl_.pass <= 3) {
        b = sc_.relax_fact = 0.3f;
      } else if (nl_.pass == 4) {
        b = sc_.relax_fact = 0.5f;
      }
      if (res_change_ > 0.0f) {
        res_calm_count_ = 0;
        res_grow_flag_ = true;
        ++res_grow_count_;
        sc_.relax_fact =
            std::max(0.2f, b / std::pow(static_cast<float>(res_grow_count_), 0.3f));
      } else {
        if (res_grow_flag_ && ++res_calm_count_ == 2) {
          res_grow_count_ = 0;
          res_grow_flag_ = false;
        }
        sc_.relax_fact = std::min(0.5f, 1.1f * b);
      }
      if ((res_grow_count_ > 3 && nl_.sub_pass > 6 && rescur_ > 0.02f) ||
          15 / restart_count_ < nl_.sub_pass) {
        ++restart_count_;
        newton_ = true;
        nl_.sub_pass = 0;
        res_grow_count_ = 0;
        resmax_ = 1e-6f;
        nl_.extra_terms = 0;
      }
    }
    if (nl_.pass >= 2) {
      if (nl_.pass > 25) newton_ = true;
      const float c = nl_.norm, cp = nl_.norm_prev;
      if (std::fabs(cp) > 1e-12f) {
        mu_trend_ = 0.5f * (c - cp) / (cp + c);
        if (mu_trend_ > 0.01f && nl_.pass > 4) nl_.osc_flag = 1;
        if (mu_trend_ <= 0.01f) nl_.osc_flag = 0;
      } else {
        mu_trend_ = 0.0f;
        nl_.osc_flag = 0;
      }
    }
  }

  // The convergence rule: true when another pass follows.
  bool another_pass() {
    sc_.watch_element = 0;
    sc_.watch_flag = 0;
    if (maxit_loc_ <= 1 && rescur_ / resmax_ > 10.0f) {
      maxit_loc_ = 2;
      sc_.maxit = 2;
      newton_ = true;
    }
    // The change is that of the relaxed permeabilities: below the relaxation of 0.2 it is
    // taken at that relaxation, so that a more strongly relaxed pass does not end a step that
    // has not settled.
    const float norm = nl_.pass >= 46 ? nl_.norm * 0.2f / late_relax_ : nl_.norm;
    if (nl_.pass <= 3 || norm > sc_.maxcop) {
      postit_ = false;
    } else if (postit_) {
      return false;
    }
    if (!(nonlin_ && nl_.pass <= maxit_loc_)) return false;
    if (nl_.pass == maxit_loc_ || norm < sc_.maxcop) {
      postit_ = true;
      nl_.final_flag = 1;
      newton_ = true;
      resmax_ = 5e-6f;
      if (maxit_loc_ == 1) maxit_loc_ = 2;
    }
    next_tolerance();
    return true;
  }

 private:
  void next_tolerance() {
    resmax_ = newton_ ? std::min(resmax_ + 3e-7f, 1e-4f) : std::max(1e-6f, resmax_ - 1e-7f);
  }

  // The relaxation from pass 46 on: 0.2, halved (down to 0.05) whenever five passes have not
  // halved the permeability change. Saturated elements settle into a two-pass cycle at 0.2 on
  // fine meshes (the change stays at 4e-4 to 7e-4, above `maxcop`), and such steps ran to the
  // pass limit: the example's machine at 10 841 nodes on the M330 curve took 300 passes a step.
  float late_relaxation() {
    if (nl_.pass == 46) {
      late_relax_ = 0.2f;
      late_norm_ = nl_.norm;
      late_passes_ = 0;
    } else if (++late_passes_ >= 5) {
      if (nl_.norm > 0.8f * late_norm_) late_relax_ = std::max(0.05f, 0.5f * late_relax_);
      late_norm_ = nl_.norm;
      late_passes_ = 0;
    }
    return late_relax_;
  }

  calc::NonlinState& nl_;
  calc::SolverControl& sc_;
  bool nonlin_;
  float late_relax_ = 0.2f, late_norm_ = 1.0f;
  int late_passes_ = 0;
  int maxit_loc_ = 0;
  bool newton_ = false;
  bool postit_ = false;
  float rescur_ = 0.0f, resmax_ = 0.0f;
  float res_first_ = 100.0f, res_prev_ = 1.0e6f, res_change_ = 0.0f, mu_trend_ = 100.0f;
  bool res_grow_flag_ = false;
  int res_grow_count_ = 0, res_calm_count_ = 0, restart_count_ = 1;
};

// Node right-hand sides of slice 1 copied into every further slice (the replication copies the
// matrix only).
void it_copy_slice_rhs(TsSysStore& st, int slices, int n_node, int n_unknown) {
  for (int s = 2; s <= slices; ++s) {
    const int m = n_unknown + (s - 2) * n_node;
    for (int c = 1; c <= n_node; ++c) st.rhs[ts_at(m + c - 1)] = st.rhs[ts_at(c - 1)];
  }
}

// Row links, replication, and the tie of the sliding interface. 0 or 306.
int it_couple(TsSysStore& st, int first, int slices, int n_unknown, double rotor_angle,
              std::vector<double>& x, std::vector<double>& xdot, TsSlaveDeps& deps,
              std::string& message) {
  const TsSystem& sys = ts_system();
  const int n_node = sys.dims.n_node;
  int status = 0;
  ts_sys_row_links(st);
  status = ts_sys_replicate(st, first, slices, n_node, n_unknown).code;
  deps.clear(st.n);
  if (status == 0 && state().base.machine->sl_radius > 0.0f && sys.slide.copies > 0) {
    const calc::StaticFieldState& sf = calc::static_field();
    const std::vector<int> map = ts_node_eq_map(sf.eq_node, sf.pairs);
    status = def_slide_aik_ts(rotor_angle, st, x, xdot, slices, ts_state().skew_angle, map,
                              n_node, n_unknown, deps);
  }
  if (status != 0) {
    message = kItSlicesMsg;
    write_mess(kItSlicesMsg);
    return calc::kStatusTooLarge;
  }
  return 0;
}

// The squared norms of the diagonal-scaled residual b - S x (x taken as 0 when `cold`) and of
// the scaled right-hand side, D = diag(sqrt|s_ii| / s_ii): the measure of the own conjugate
// gradients, which the pass control reads (`TsCgReport`).
void it_scaled_residual(const TsSysStore& st, std::span<const double> x, bool cold, int n,
                        double& rr, double& bb) {
  const std::vector<double>& a = st.values(TsSysValues::s);
  std::vector<double> r(st.rhs.begin(), st.rhs.begin() + n);
  if (!cold) {
    for (int c = 1; c <= n; ++c) {
      r[ts_at(c - 1)] -= a[ts_at(c)] * x[ts_at(c - 1)];
      for (int k = st.next(c); k != 0; k = st.next(k)) {
        const int row = st.row(k);
        if (row <= c || row > n) continue;
        r[ts_at(row - 1)] -= a[ts_at(k)] * x[ts_at(c - 1)];
        r[ts_at(c - 1)] -= a[ts_at(k)] * x[ts_at(row - 1)];
      }
    }
  }
  rr = bb = 0.0;
  for (int i = 1; i <= n; ++i) {
    const double aii = a[ts_at(i)];
    const double d2 = aii != 0.0 ? 1.0 / std::fabs(aii) : 1.0;
    rr += d2 * r[ts_at(i - 1)] * r[ts_at(i - 1)];
    bb += d2 * st.rhs[ts_at(i - 1)] * st.rhs[ts_at(i - 1)];
  }
}

// The solve of a pass: the symmetric direct solver of the time step on the store (its analysis
// kept while the pattern holds; in the later passes of a step (`reuse`) conjugate gradients on
// the factors of an earlier pass), the own conjugate gradients where that solver fails. The
// report in the measure of the own solver.
int it_solve(TsSysStore& st, std::vector<double>& x, bool cold, bool reuse, TsCgReport& rep,
             std::string& message) {
  ts_sys_prune(st);
  const int n = st.n;
  // Sources that are not finite (a source or material value beyond what the step holds) give
  // no solution: the solvers would hand back the start or no numbers.
  if (!std::all_of(st.rhs.begin(), st.rhs.begin() + n, [](double v) { return std::isfinite(v); })) {
    message = "the sources of the step's system are not finite numbers: a source or material "
              "value is beyond what the solution holds";
    write_mess(message);
    return calc::kStatusNotFinite;
  }
  double rr = 0.0, bb = 0.0;
  it_scaled_residual(st, x, cold, n, rr, bb);
  rep.u0 = static_cast<float>(rr);
  rep.res0 = bb > 0.0 ? static_cast<float>(std::sqrt(rr / bb)) : 0.0f;
  if (cold) std::fill(x.begin(), x.begin() + n, 0.0);
  ts_direct_allow_reuse(reuse, kTsKeptFactorPassTolerance);
  const long reuses = ts_direct_reuses(), iterations = ts_direct_reuse_iterations();
  const int direct = bb > 0.0 ? sparse_ts_store_solve(st, TsSysValues::s, n, st.rhs.data(), x.data()) : 0;
  ts_direct_allow_reuse(false);
  if (bb == 0.0) std::fill(x.begin(), x.begin() + n, 0.0);
  if (direct == 0) {
    rep.iterations = ts_direct_reuses() > reuses ? static_cast<int>(ts_direct_reuse_iterations() - iterations) : 1;
    it_scaled_residual(st, x, false, n, rr, bb);
    rep.res = bb > 0.0 ? static_cast<float>(std::sqrt(rr / bb)) : 0.0f;
    return 0;
  }
  const int st_cg = ts_cg_solve(st, TsSysValues::s, x, std::span<const double>(st.rhs).first(ts_at(n)), n,
                                state().calc.nonlin->it_limit, kItSolverTol, cold, rep);
  if (st_cg != 0) {
    message = " Error in solver";
    write_mess(message);
    return calc::kStatusSolver;
  }
  return 0;
}

// The step error in the exponent form of the step report (0.ddddd and the exponent).
void it_show_err(float err) {
  calc::show_field_progress(kItErrRow, 22, io::fmt_string("(E13.5)", err));
}

std::string it_wdg_name(int key) {
  const auto& nm = model::db().wb_table.name[ts_at(key)];
  return std::string(trimmed(std::string_view(nm.data(), nm.size())));
}

// The circuits the vector-potential step cannot hold: it has no circuit unknowns.
int it_refuse_circuits(std::string& message) {
  const model::WbTable& wt = model::db().wb_table;
  for (int w = 1; w <= wt.hwm; ++w) {
    if (!wt.in_use(w)) continue;
    const int kind = ts_wdg_kind(w);
    const bool voltage = kind == model::kWdgWiresVoltage || kind == model::kWdgBarVoltage;
    const bool external = wt.extra_1[ts_at(w)] > 0.0f || wt.extra_2[ts_at(w)] > 0.0f;
    if (voltage || external) {
      message = "Winding " + it_wdg_name(w) + (voltage ? " is fed by voltage" : " has an external circuit") +
                ": use the direct solver or calc_field_ts_dcur";
      write_mess(message);
      return calc::kStatusCircuitRefused;
    }
  }
  if (ts_state().lu_flag == 1) {
    message = "Circuit unknowns need the direct solver or calc_field_ts_dcur";
    write_mess(message);
    return calc::kStatusCircuitRefused;
  }
  return 0;
}

}  // namespace

int calc_vp_ts_dvp_it(int step, std::vector<double>& x, std::vector<double>& xdot,
                      std::vector<double>& aux, const TsStepBounds& bounds, double rotor_angle,
                      int not_init, TsIterStep& io, std::string& message) {
  message.clear();
  io.passes = 0;
  io.cg_iterations = 0;
  if (int st = it_refuse_circuits(message); st != 0) return st;
  const ItGuard guard;
  TsState& ts = ts_state();
  TsSystem& sys = ts_system();
  const int slices = std::max(1, ts.n_slices);
  const int n_node = sys.dims.n_node, n_unknown = std::max(sys.dims.n_unknown, n_node);
  // Slice s >= 2 lies after the unknowns of the first block (the numbering's circuit unknowns
  // among them, unused here): the system spans them so that the node store finds every slice.
  const int n = slices > 1 ? n_unknown + (slices - 1) * n_node : std::max(ts.n_field, n_node);
  const float dt = ts.dt;
  if (n > kTsSysUnknowns) {
    message = kItSlicesMsg;
    write_mess(kItSlicesMsg);
    return calc::kStatusTooLarge;
  }
  for (std::vector<double>* v : {&x, &xdot, &aux}) {
    if (v->size() < ts_at(n)) v->resize(ts_at(n), 0.0);
  }
  TsSysStore& st = ts_sys_store();
  TsDirectWork& w = sys.work;
  w.x_old.resize(ts_at(n));
  const calc::StaticFieldState& sf = calc::static_field();
  TsSlaveDeps deps;
  ItPasses passes;
  TsCgReport rep;
  // The conductances of the solved system, kept for the product C x after the solve (the
  // interface tie unlinks the slaves' entries from the store).
  struct CEntry {
    int c, r;
    double value;
  };
  std::vector<CEntry> c_entries;
  int status = 0;
  do {
    passes.begin_pass();
    ++io.passes;
    status = 0;
    if (it_show_progress()) calc::show_field_progress(kItProgressRow, 1, " Defining system equations...");
    if (not_init != 0) {
      std::printf("USE ITERATIVER SOLVER\n");
      std::fflush(stdout);
    }
    if (passes.pass() == 1) {
      if (not_init != 0) {
        std::fill(x.begin(), x.begin() + n, 0.0);
        std::fill(xdot.begin(), xdot.begin() + n, 0.0);
      }
      for (int i = 0; i < n; ++i) {
        w.x_old[ts_at(i)] = x[ts_at(i)];
        x[ts_at(i)] += dt * xdot[ts_at(i)];
      }
    }
    (void)init_sys_ts(st, n);  // n was checked against the store's size above
    // The sources of the current-fed windings at this step (the element assembly reads them
    // from the superelements).
    ts_impressed_densities();
    const int first = st.next_free;
    status = passes.assemble(st, message);
    // A distorted element or a magnet without curve ends the step: a later pass must not
    // clear it.
    if (status != 0) return status;
    if (status == 0) {
      int cst = 0;
      cst = ele_sys_conductance(dt, st).code;
      // A distorted conductor element leaves the conductances incomplete: it ends the step as
      // one of the element matrices does.
      if (cst != 0 && cst != kTsSysFull) {
        message = kItNegDetMsg;
        write_mess(kItNegDetMsg);
        return calc::kStatusNegDet;
      }
      ts_sys_sum(st, n_node);
      it_copy_slice_rhs(st, slices, n_node, n_unknown);
      if (not_init == 0) sum_vec_ts(st.rhs, aux, st.rhs, n);
      io.dt_used = dt;
      if (cst == kTsSysFull || static_cast<long long>(slices) * st.next_free > kTsSysEntries) {
        message = kItSlicesMsg;
        write_mess(kItSlicesMsg);
        return calc::kStatusTooLarge;
      }
      calc::show_field_progress(kItProgressRow, 1, " Solving system equations...");
      if (int cs = it_couple(st, first, slices, n_unknown, rotor_angle, x, xdot, deps, message); cs != 0)
        return cs;
      passes.first_pass_info(n, st.next_free);
      c_entries.clear();
      for (int c = 1; c <= n; ++c) {
        if (st.c[ts_at(c)] != 0.0) c_entries.push_back({c, c, st.c[ts_at(c)]});
        for (int k = st.next(c); k != 0; k = st.next(k)) {
          if (st.row(k) <= n && st.c[ts_at(k)] != 0.0) c_entries.push_back({c, st.row(k), st.c[ts_at(k)]});
        }
      }
      if (int ss = it_solve(st, x, not_init != 0, passes.pass() > 1, rep, message); ss != 0) return ss;
      if (passes.pass() == 1) io.err = rep.res0;
      io.cg_iterations += rep.iterations;
      ts_slave_potentials(deps, x, n);
      passes.after_solve(rep);
      set_vp_ts(x, sf.eq_node, sf.pairs, slices, 1);
    }
  } while (passes.another_pass());
  if (status < -50 || status > 0) return status;

  // C x of this step is the previous-step term of the next one, after a first call too (its
  // start from zero is the state the next step continues from).
  std::fill(aux.begin(), aux.begin() + n, 0.0);
  for (const CEntry& e : c_entries) {
    aux[ts_at(e.r - 1)] += e.value * x[ts_at(e.c - 1)];
    if (e.r != e.c) aux[ts_at(e.c - 1)] += e.value * x[ts_at(e.r - 1)];
  }
  if (not_init == 0) {
    for (int i = 0; i < n; ++i) {
      xdot[ts_at(i)] = dt != 0.0f ? (x[ts_at(i)] - w.x_old[ts_at(i)]) / dt : 0.0;
    }
    it_show_err(io.err);
    if (io.flag == 0 && dt > bounds.dt_min && step > 2 && io.err > bounds.err_max) {
      io.flag = 10;
      io.dt_next = std::max(bounds.dt_min, dt / 1.2f);
    } else if (io.flag <= 0 && io.err < bounds.err_min) {
      io.dt_next = std::min(1.2f * dt, bounds.dt_max);
    }
    set_vp_rate_ts(xdot, sf.eq_node, sf.pairs, slices);
    ts_wdg_currents_dvp(x, w.i_now, w.i_before);
    // A step from a field of the start (the first of a run) has its voltages as every later
    // one: the flux change from that field.
    ts_wdg_flux(true);
    ts_wdg_voltage(dt, w.i_now, w.i_before);
  }
  set_vp_ts(x, sf.eq_node, sf.pairs, slices, 1);
  // The potential of the step before beside it, for the eddy currents of the evaluations.
  set_vp_prev_ts(xdot, sf.eq_node, sf.pairs, slices, dt);
  return status;
}

int calc_vp_ts(int step, std::vector<double>& x, std::vector<double>& xdot,
               const TsStepBounds& bounds, double rotor_angle, int not_init, TsIterStep& io,
               TsDcurCarry& carry, std::string& message) {
  message.clear();
  io.passes = 0;
  io.cg_iterations = 0;
  TsState& ts = ts_state();
  TsSystem& sys = ts_system();
  if (int st = check_circuits_ts(sys.groups, message); st != 0) {
    write_mess(message);
    return st;
  }
  const ItGuard guard;
  const int n = ts.n_eq, n_field = ts.n_field;
  const int slices = std::max(1, ts.n_slices);
  const int n_node = sys.dims.n_node;
  const float dt = ts.dt;
  if (n > kTsSysUnknowns) {
    message = kItSlicesMsg;
    write_mess(kItSlicesMsg);
    return calc::kStatusTooLarge;
  }
  for (std::vector<double>* v : {&x, &xdot}) {
    if (v->size() < ts_at(n) + 1) v->resize(ts_at(n) + 1, 0.0);
  }
  for (std::vector<double>* v : {&carry.rhs_carry, &carry.rhs_new}) {
    if (v->size() < ts_at(n) + 1) v->resize(ts_at(n) + 1, 0.0);
  }
  carry.rhs_carry[ts_at(n)] = 0.0;
  TsSysStore& st = ts_sys_store();
  TsDirectWork& w = sys.work;
  w.x_old.resize(ts_at(n));
  const calc::StaticFieldState& sf = calc::static_field();
  TsSlaveDeps deps;
  ItPasses passes;
  TsCgReport rep;
  // The step length the circuit rows take for the terms of the last step.
  double dt_prev = io.dt_used > 0.0f ? io.dt_used : dt;
  int status = 0;
  do {
    passes.begin_pass();
    ++io.passes;
    status = 0;
    if (it_show_progress()) calc::show_field_progress(kItProgressRow, 1, " Defining system equations...");
    calc::rewind_elemat(passes.pass() == 1);
    if (passes.pass() == 1) {
      if (not_init != 0) {
        std::fill(x.begin(), x.begin() + n, 0.0);
        std::fill(xdot.begin(), xdot.begin() + n, 0.0);
      }
      for (int i = 0; i < n; ++i) {
        w.x_old[ts_at(i)] = x[ts_at(i)];
        x[ts_at(i)] += dt * xdot[ts_at(i)];
      }
      set_vp_ts(x, sf.eq_node, sf.pairs, slices, 1);
    }
    (void)init_sys_ts(st, n);  // n was checked against the store's size above
    if (not_init != 0) {
      for (int i = n_field + 1; i <= n; ++i) st.structure.values[ts_at(i)] = 1.0;
    } else {
      const TsCircuitStep cs{dt, dt_prev, false};
      if (def_wd_aik_ts(st, cs, sys.groups, carry.num, carry.cur, carry.rhs_carry,
                        carry.rhs_new) != 0) {
        message = kItFullMsg;
        write_mess(kItFullMsg);
        return calc::kStatusTooLarge;
      }
    }
    io.dt_used = dt;
    dt_prev = dt;
    const int first = st.next_free;
    status = passes.assemble(st, message);
    // A distorted element or a magnet without curve ends the step: a later pass must not
    // clear it.
    if (status != 0) return status;
    // The eddy currents of the solid conductors, as in the direct step: their conductances
    // with the term of the step before, and the rows of the massive conductors. The
    // voltage-fed bars carry theirs in their bar meshes.
    {
      int cst = 0;
      cst = ele_sys_conductance(dt, st, true).code;
      if (cst == 0) cst = ts_massive_rows(st, dt, w.x_old, n_node, n_field, message);
      if (cst == kTsSysFull) {
        message = kItFullMsg;
        write_mess(kItFullMsg);
        return calc::kStatusTooLarge;
      }
      if (cst != 0) {
        if (message.empty()) message = kItNegDetMsg;
        write_mess(message);
        return calc::kStatusNegDet;
      }
      ts_conductance_rhs(st, w.x_old, n_node);
    }
    if (status == 0) {
      if (it_show_progress()) calc::show_field_progress(kItProgressRow, 1, " Solving system equations...");
      if (static_cast<long long>(slices) * st.next_free > kTsSysEntries) {
        message = kItSlicesMsg;
        write_mess(kItSlicesMsg);
        return calc::kStatusTooLarge;
      }
      ts_sys_sum(st, n);
      it_copy_slice_rhs(st, slices, n_node, n_node);
      if (int cs = it_couple(st, first, slices, n_node, rotor_angle, x, xdot, deps, message); cs != 0)
        return cs;
      passes.first_pass_info(n, st.next_free);
      if (int ss = it_solve(st, x, not_init != 0, passes.pass() > 1, rep, message); ss != 0) return ss;
      if (passes.pass() == 1) io.err = rep.res0;
      io.cg_iterations += rep.iterations;
      ts_slave_potentials(deps, x, n);
      passes.after_solve(rep);
      set_vp_ts(x, sf.eq_node, sf.pairs, slices, 1);
    }
  } while (passes.another_pass());
  if (status < -50 || status > 0) return status;

  if (not_init != 0) {
    // The consistent start of the circuit: its unknowns from the present currents, and the
    // right-hand side of its rows as the coupled matrix times that start.
    (void)init_sys_ts(st, n);  // n was checked against the store's size above
    std::fill(carry.rhs_carry.begin(), carry.rhs_carry.end(), 0.0);
    const TsCircuitStep cs{dt, dt, true};
    int ds = def_wd_aik_ts(st, cs, sys.groups, carry.num, carry.cur, carry.rhs_carry, carry.rhs_new);
    ts_sys_sum(st, n);
    std::string cm;
    if (ds == 0) ds = it_couple(st, st.next_free, slices, n_node, rotor_angle, x, xdot, deps, cm);
    if (ds != 0) {
      message = kItFullMsg;
      write_mess(kItFullMsg);
      return calc::kStatusTooLarge;
    }
    // The coupling eliminates the interface's copies again and clears their potentials: they
    // come back from the rotor nodes they are tied to, or the field of the start (its torque in
    // the gap, its flux linkages) lacks them.
    ts_slave_potentials(deps, x, n);
    ts_sys_prune(st);
    for (int i = n_field + 1; i <= n; ++i) st.rhs[ts_at(i - 1)] = 0.0;
    ts_wdg_init_unknowns(x, sys.groups, carry.num, carry.cur);
    for (int c = 1; c <= n; ++c) {
      if (c > n_node) st.rhs[ts_at(c - 1)] += st.s[ts_at(c)] * x[ts_at(c - 1)];
      for (int k = st.next(c); k != 0; k = st.next(k)) {
        const int r = st.row(k);
        if (r > n) continue;
        const double a = st.s[ts_at(k)];
        if (r > n_node) st.rhs[ts_at(r - 1)] += a * x[ts_at(c - 1)];
        if (c > n_node) st.rhs[ts_at(c - 1)] += a * x[ts_at(r - 1)];
      }
    }
    std::copy(st.rhs.begin(), st.rhs.begin() + n, carry.rhs_carry.begin());
  } else {
    std::copy(carry.rhs_new.begin(), carry.rhs_new.begin() + n, carry.rhs_carry.begin());
    for (int i = 0; i < n; ++i) {
      xdot[ts_at(i)] = dt != 0.0f ? (x[ts_at(i)] - w.x_old[ts_at(i)]) / dt : 0.0;
    }
    it_show_err(io.err);
    if (io.flag == 0 && dt > bounds.dt_min && step > 2 && io.err > bounds.err_max) {
      io.flag = 10;
      io.dt_next = std::max(bounds.dt_min, dt / 1.2f);
    } else if (io.flag <= 1 && io.err < bounds.err_min) {
      io.dt_next = std::min(1.2f * dt, bounds.dt_max);
    }
  }
  ts_wdg_numbering(sys.groups, carry.num);
  std::vector<float> i_copy;
  ts_wdg_currents(x, sys.groups, carry.num, carry.cur, i_copy);
  if (not_init == 0) {
    set_vp_rate_ts(xdot, sf.eq_node, sf.pairs, slices);
    ts_voltage_bar_fields(true);
    ts_wdg_flux();
    ts_wdg_voltage(dt, carry.cur.wcur_last, i_copy);
  } else {
    ts_voltage_bar_fields(false);
  }
  set_vp_ts(x, sf.eq_node, sf.pairs, slices, 1);
  // The potential of the step before beside it, for the eddy currents of the evaluations.
  set_vp_prev_ts(xdot, sf.eq_node, sf.pairs, slices, dt);
  return status;
}

}  // namespace quelm::ts
