#include "ts/ts_step_direct.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/magstat/field_progress.h"
#include "calc/magstat/static_field_state.h"
#include "calc/solver/elemat_file.h"
#include "calc/solver/field_status.h"
#include "calc/solver/progress_sink.h"
#include "calc/solver/solver_control.h"
#include "calc/solver/sparse_state.h"
#include "calc/solver/sparse_store.h"
#include "io/units/fortran_io.h"
#include "model/db/model_db.h"
#include "model/regions/boundary_conditions.h"
#include "model/windings/turn_length.h"
#include "model/windings/wdg_circuit_data.h"
#include "model/windings/winding_tables.h"
#include "ts/slide_links.h"
#include "ts/ts_direct_solve.h"
#include "ts/ts_elemat.h"
#include "ts/ts_node_potentials.h"
#include "ts/ts_numbering.h"
#include "ts/ts_state.h"
#include "ts/ts_system.h"
#include "ts/ts_triplets.h"
#include "ts/ts_wdg_coupling.h"
#include "ts/ts_wdg_integrals.h"

namespace quelm::ts {

namespace {

constexpr int kProgressRow = 23, kInfoRow = 24, kErrRow = 17;
constexpr float kResMax = 5e-6f;
constexpr int kDampMax = 100;
constexpr int kAverageFrom = 11, kAverageTo = 199;  // passes that average the iterate
constexpr int kSubPassLimit = 15;
constexpr const char* kNegDetMsg = kTsNegDetMsg;
constexpr const char* kMagnetMsg = " B(H) curve of PM does not exist";

int ts_symmetry_factor() {
  const MachineParam& mp = *state().base.machine;
  if (mp.npols_gen <= 0) return 1;
  return std::max(1, 2 * mp.num_pol_pair / mp.npols_gen);
}

std::string wdg_name(int key) {
  const auto& n = model::db().wb_table.name[static_cast<std::size_t>(key)];
  return std::string(trimmed(std::string_view(n.data(), n.size())));
}

// The console line of a failed solve and the message; status 309.
int solver_failure(int code) {
  std::printf(" LDLT/LU Solver error %d\n", code);
  std::fflush(stdout);
  write_mess(" Error in solver");
  return calc::kStatusSolver;
}

// Restores the coordinate system on every exit of the step.
struct CoordGuard {
  int saved;
  CoordGuard() : saved(control().coord_system) {
    if (saved == kCoordPolar) control().coord_system = kCoordCartesian;
  }
  ~CoordGuard() { control().coord_system = saved; }
};

}  // namespace

int ts_check_circuit_sources(std::string& message) {
  message.clear();
  if (ts_state().lu_flag != 1) return 0;
  // The direct step takes every winding as a circuit of its own: a star connection or a cage
  // joins windings in one circuit, which its equations do not hold (its rings would be left
  // out), so such a group is refused before a source is asked for.
  const TsGroups& groups = ts_system().groups;
  for (std::size_t p = 0; p < groups.list.size() && groups.list[p] >= 0; ++p) {
    const int type = groups.type[p];
    if ((type != 1 && type != 2) || groups.nwdg[p] <= 0 || groups.list[p] == 0) continue;
    const auto& n = model::db().grp_table.name[static_cast<std::size_t>(groups.list[p])];
    const std::string name(trimmed(std::string_view(n.data(), n.size())));
    char text[240];
    const char* kind = type == 1 ? "star connection" : "cage";
    std::snprintf(text, sizeof text,
                  "Winding group %s (%d windings) is a %s: the direct step takes each winding "
                  "as a circuit of its own, without the %s; calc_field_ts_dcur holds the %s",
                  name.c_str(), groups.nwdg[p], kind, type == 1 ? "star point" : "end rings",
                  kind);
    message = text;
    return calc::kStatusSolver;
  }
  const model::WbTable& wt = model::db().wb_table;
  for (const TsCircuitWdg& c : ts_system().circuits) {
    int form = 0, type = 0;
    float amp = 0.0f, phase = 0.0f, freq = 0.0f;
    model::get_ext_source(c.key, form, type, amp, phase, freq);
    if (type == model::kExtSourceCurrent || type == model::kExtSourceVoltage) continue;
    // What the winding is, what puts it into a circuit, and what its circuit needs.
    const auto W = static_cast<std::size_t>(c.key);
    const bool bar = c.kind == model::kWdgBarCurrent || c.kind == model::kWdgBarVoltage;
    const bool voltage = c.kind == model::kWdgWiresVoltage || c.kind == model::kWdgBarVoltage;
    char text[200];
    std::snprintf(text, sizeof text,
                  "Winding %s (%s fed by %s, external R %g ohm, L %g H) is a circuit of the "
                  "time step with no source: its circuit needs def_ext_source(%d, \"%s\", ...)",
                  wdg_name(c.key).c_str(), bar ? "bar" : "wire", voltage ? "voltage" : "current",
                  static_cast<double>(wt.extra_1[W]), static_cast<double>(wt.extra_2[W]), c.key,
                  voltage ? "voltage" : "current");
    message = text;
    return calc::kStatusSolver;
  }
  return 0;
}

// Circuit j (from 1) of kind wire or bar with the unknowns i, u, t = N + 3j - 2 .. N + 3j:
//   couplings (slice s, row r of the node): wire A(r, i) -= c, B/D(i, r) += -(l/m) c;
//                                           bar  A(r, u) -= c, B/D(u, r) += -(l/m) c R_W;
//   wire: row i  -R_W i + u = dPsi/dt;  row u  -R_x/b i - u + t - L_x/b di/dt = 0;
//   bar:  row i  -R_x i - u + t - L_x di/dt = 0;  row u  -R_W i + u = R_W dPsi/dt;
//   row t: i (current source) or t (voltage source) equals the source value.
void circ_sys_ts_dbl(int scheme, int n_node, int n_slices) {
  (void)scheme;  // the backward difference rule puts nothing into the constant right part
  const TsSystem& sys = ts_system();
  const model::ModelDb& d = model::db();
  const model::NodTable& nt = d.nod_table;
  const int m = std::max(1, n_slices);
  const int big_n = m * n_node;
  // A turn's length over the weight of the couplings' integrals: the iron length, or 2 pi in an
  // r-z model. A wire's flux linkage is its coupling (N r dS / S there) times it, a ring bar's
  // eddy current sigma f dA/dt over its section its coupling (sigma f N dS / (2 pi)) times it.
  const double l = model::turn_length_per_weight();
  const double b = ts_symmetry_factor();
  const auto both = [](int r, int c, double v) {
    sparse_ts_add_left_dt(r, c, v);
    sparse_ts_add_right_dt(r, c, v);
  };
  const auto circuit_of = [&](int wdg) {
    for (std::size_t j = 0; j < sys.circuits.size(); ++j)
      if (sys.circuits[j].key == wdg) return static_cast<int>(j) + 1;
    return 0;
  };
  for (const TsCoupling& e : sys.coupling) {
    const int j = circuit_of(e.wdg);
    if (j == 0 || e.node <= 0) continue;
    const auto K = static_cast<std::size_t>(e.node);
    const int eq = std::abs(nt.sv_pntr[K]);
    if (eq < 1 || eq > n_node) continue;
    const double sign = model::bcond_class(nt.bc[K]) == model::kBcPeriodicNeg ? -1.0 : 1.0;
    const int i = big_n + 3 * j - 2, u = i + 1;
    const bool bar = e.kind == model::kWdgBarCurrent || e.kind == model::kWdgBarVoltage;
    const double rw = sys.wdg_resist[static_cast<std::size_t>(e.wdg)];
    for (int s = 1; s <= m; ++s) {
      const int r = eq + (s - 1) * n_node;
      const double dd = -(l / m) * e.coef * sign;
      if (bar) {
        sparse_ts_add_left(r, u, -e.coef * sign);
        both(u, r, dd * rw);
      } else {
        sparse_ts_add_left(r, i, -e.coef * sign);
        both(i, r, dd);
      }
    }
  }
  for (std::size_t k = 0; k < sys.circuits.size(); ++k) {
    const TsCircuitWdg& c = sys.circuits[k];
    const auto W = static_cast<std::size_t>(c.key);
    const int i = big_n + 3 * static_cast<int>(k + 1) - 2, u = i + 1, t = i + 2;
    const double rw = sys.wdg_resist[W];
    const double rx = d.wb_table.extra_1[W], lx = d.wb_table.extra_2[W];
    const bool bar = c.kind == model::kWdgBarCurrent || c.kind == model::kWdgBarVoltage;
    if (!bar) {
      sparse_ts_add_left(i, i, -rw);
      sparse_ts_add_left(i, u, 1.0);
      sparse_ts_add_left(u, i, -rx / b);
      sparse_ts_add_left(u, u, -1.0);
      sparse_ts_add_left(u, t, 1.0);
      both(u, i, -lx / b);
    } else {
      sparse_ts_add_left(i, i, -rx);
      sparse_ts_add_left(i, u, -1.0);
      sparse_ts_add_left(i, t, 1.0);
      both(i, i, -lx);
      sparse_ts_add_left(u, i, -rw);
      sparse_ts_add_left(u, u, 1.0);
    }
    int form = 0, type = 0;
    float amp = 0.0f, phase = 0.0f, freq = 0.0f;
    model::get_ext_source(c.key, form, type, amp, phase, freq);
    if (type == model::kExtSourceCurrent) sparse_ts_add_left(t, i, 1.0);
    if (type == model::kExtSourceVoltage) sparse_ts_add_left(t, t, 1.0);
  }
}

int calc_vp_ts_dvp(int step, std::vector<double>& x, std::vector<double>& xdot,
                   const std::vector<double>& aux, const TsStepBounds& bounds,
                   double rotor_angle, int& not_init, TsStepResult& result,
                   std::string& message) {
  (void)aux;  // not changed by a step
  message.clear();
  result.passes = 0;
  result.err = 0.0f;
  TsState& ts = ts_state();
  TsSystem& sys = ts_system();
  TsDirectWork& w = sys.work;
  calc::NonlinState& nl = *state().calc.nonlin;
  calc::SolverControl& sc = *state().calc.solver;
  const CoordGuard coord;
  const float dt = ts.dt;
  const int m = std::max(1, ts.n_slices);
  const int ns = sys.dims.n_node;
  const int n = ts.n_eq;
  const bool lu = ts.lu_flag == 1;

  // Refusals before anything is assembled.
  if (n > calc::kMaxEquations) {
    message = kTsTooLargeMsg;
    write_mess(std::string(" ") + kTsTooLargeMsg);
    return calc::kStatusTooLarge;
  }
  if (int st = ts_check_circuit_sources(message); st != 0) {
    write_mess(message);
    return st;
  }
  if (x.size() < static_cast<std::size_t>(n)) x.resize(static_cast<std::size_t>(n), 0.0);
  if (xdot.size() < static_cast<std::size_t>(n)) xdot.resize(static_cast<std::size_t>(n), 0.0);
  sys.f.assign(static_cast<std::size_t>(n), 0.0);
  w.x_old.resize(static_cast<std::size_t>(n));
  w.x_pred.resize(static_cast<std::size_t>(n));
  w.x_it.assign(static_cast<std::size_t>(n), 0.0);

  // Entry.
  nl.norm = nl.norm_prev = 1.0f;
  nl.reluct_growth = 100.0f;
  nl.osc_count = 0;
  nl.pass_tol = kResMax;
  nl.subst_flag = 0;
  nl.pass = 0;
  nl.sub_pass = 0;
  nl.extra_terms = 1;
  nl.osc_flag = 0;
  nl.final_flag = 0;
  const int maxit = sc.maxit;
  const float maxcop = sc.maxcop;
  ts.damp_count = std::max(1, ts.damp_count - ts.damp_count / 5);
  w.continued = not_init == 0;
  w.settle = 1.0f;
  if (state().base.machine->sl_radius > 0.0f && sys.slide.copies > 0)
    slide_links_ts(rotor_angle, m, ts.skew_angle);
  const calc::StaticFieldState& sf = calc::static_field();

  int status = 0;
  bool final_pass = false;
  bool step_parts = false;  // the step's own parts of the system are made
  while (true) {
    ++nl.pass;
    ++nl.sub_pass;
    ++result.passes;
    const int p = nl.pass;
    status = 0;
    calc::show_field_progress(kProgressRow, 1, " Defining system equations...");
    if (p > 2 && p % 2 == 1 && !final_pass && nl.osc_flag != 0) {
      if (nl.subst_flag == 0) ts.damp_count = std::min(kDampMax, ts.damp_count + 1);
      if (++nl.osc_count == 4) nl.extra_terms = 0;
    }
    sc.relax_fact = static_cast<float>(0.05 + 0.45 * std::exp(-(ts.damp_count - 1) / 20.0));
    if (lu) {
      nl.subst_flag = 1;
      nl.extra_terms = 0;
    }
    calc::rewind_elemat(p == 1);
    if (not_init != 0 && p == 1) {
      std::fill(x.begin(), x.begin() + n, 0.0);
      std::fill(xdot.begin(), xdot.begin() + n, 0.0);
    }
    std::fill(sys.f.begin(), sys.f.end(), 0.0);
    if (p == 1) {
      for (int i = 0; i < n; ++i) {
        const auto I = static_cast<std::size_t>(i);
        w.x_old[I] = x[I];
        w.x_pred[I] = x[I] + dt * xdot[I];
      }
    }
    if (not_init != 0) {
      std::printf(" USE DIRECT SOLVER\n");
      std::fflush(stdout);
    }
    // The conductances, the circuit equations and the right-hand side they give with the
    // sources depend on the step alone: made on the step's first assembled pass and kept; the
    // later passes make the reluctivity part of A anew.
    if (step_parts) {
      sparse_ts_clear_left();
    } else {
      sparse_ts_clear();
    }
    calc::nelo() = n + 1;
    char info[48];
    std::snprintf(info, sizeof info, "Number of unknowns :%7d", n);
    calc::show_field_progress(kInfoRow, 1, info);

    // Element matrices.
    if (p == 1) {
      nl.subst_flag = 1;
      std::string emsg;
      if (ele_sys_ts_dbl(ns, m, sys.f.data(), emsg) != 0) {
        // The element that failed on the console, the step's own text to its caller.
        std::printf(" %s\n", emsg.c_str());
        std::fflush(stdout);
        status = calc::kStatusNegDet;
        message = kNegDetMsg;
        write_mess(kNegDetMsg);
      }
      nl.subst_flag = 0;
      if (lu) nl.subst_flag = 1;
    } else {
      if (p == 2 && maxit == 2) sc.relax_fact = 0.0f;
      if (final_pass) {
        nl.subst_flag = 1;
        sc.relax_fact = 0.0f;
      }
      float mur_max = 0.0f, mur_min = 0.0f;
      if (ele_sys_nonlin_ts_dbl(ns, m, sys.f.data(), mur_max, mur_min) != 0) {
        status = calc::kStatusMagnetCurve;
        message = kMagnetMsg;
        write_mess(kMagnetMsg);
      }
    }
    // A distorted element or a magnet without curve ends the step, as in the iterative step:
    // the system lacks that element, and a later pass that starts again with status 0 would
    // hand a wrong field on as a solution.
    if (status != 0) {
      result.dt_used = dt;
      return status;
    }

    if (status == 0) {
      std::vector<calc::RealTriplet>& left = ts_triplet_lists().left;
      if (!step_parts) {
        int cst = 0;
        cst = ele_sys_conduc_ts_dbl(ns, m).code;
        // A distorted conductor element leaves its conductances wrong: it ends the step as
        // one of the element matrices does.
        if (cst != 0) {
          message = kNegDetMsg;
          write_mess(kNegDetMsg);
          result.dt_used = dt;
          return calc::kStatusNegDet;
        }
        const std::size_t elements_end = left.size();
        if (lu) circ_sys_ts_dbl(0, ns, m);
        w.circuit_left.assign(left.begin() + static_cast<std::ptrdiff_t>(elements_end), left.end());
        w.f_step.assign(static_cast<std::size_t>(n), 0.0);
        sparse_ts_rhs(0, n, dt, w.f_step.data(), w.x_old.data());
        set_src_rhs_ts(ns, m, w.f_step.data());
        step_parts = true;
      } else {
        left.insert(left.end(), w.circuit_left.begin(), w.circuit_left.end());
      }
      if (int st = sparse_ts_check(n, message); st != 0) {
        write_mess(message);
        return solver_failure(st);
      }
      for (int i = 0; i < n; ++i) sys.f[static_cast<std::size_t>(i)] += w.f_step[static_cast<std::size_t>(i)];

      // Step-length control on the first pass.
      if (p == 1) {
        float err = 0.0f;
        sparse_ts_residual(0, n, dt, w.x_pred.data(), sys.f.data(), err);
        result.err = err;
        // In the exponent form of the step report, as the iterative steps show theirs.
        calc::show_field_progress(kErrRow, 1, io::fmt_string("(E13.5)", err));
        if (err > bounds.err_max && dt > bounds.dt_min && step > 2) {
          result.dt_new = dt / 2.0f;
          result.repeat = 1;
          return 0;
        }
        if (err < bounds.err_min && dt < bounds.dt_max && step > 2) {
          result.dt_new = 2.0f * dt;
        } else {
          result.dt_new = dt;
        }
        result.repeat = 0;
      }

      // Sources that are not finite (a source or material value beyond what the step holds) give
      // no solution.
      if (!std::all_of(sys.f.begin(), sys.f.begin() + n, [](double v) { return std::isfinite(v); })) {
        message = "the sources of the step's system are not finite numbers: a source or material "
                  "value is beyond what the solution holds";
        return calc::kStatusNotFinite;
      }

      // Solve.
      int fs = 0;
      if (lu) {
        fs = sparse_ts_lu_factor(0, n, dt).code;
        if (fs == 0) fs = sparse_ts_lu_solve(sys.f.data(), x.data(), n).code;
      } else {
        // The first pass factorises the step's matrix; the later ones may solve with its
        // factors (their matrices differ in the reluctivities of some elements), the last
        // one as closely as a factorisation, those before it as closely as their
        // reluctivities need.
        ts_direct_allow_reuse(p > 1, final_pass ? kTsKeptFactorTolerance
                                                : kTsKeptFactorPassTolerance);
        fs = sparse_ts_ldlt_solve(0, n, dt, sys.f.data(), x.data()).code;
        ts_direct_allow_reuse(false);
      }
      if (fs != 0) return solver_failure(fs);
      not_init = 0;
      calc::FieldIterValues v = calc::pass_iteration_values(1.0f, 0.0f);
      v.it_limit = 1;
      v.it_used = 1;
      v.solver_resid = 0.0f;
      v.pass_tol = kResMax;
      calc::progress().iteration(v);

      // The iterate.
      for (int i = 0; i < n; ++i) {
        const auto I = static_cast<std::size_t>(i);
        if (final_pass || (nl.sub_pass == 1 && nl.subst_flag == 0)) {
          w.x_it[I] = x[I];
        } else if (nl.subst_flag == 0) {
          w.x_it[I] += x[I];
        } else if (p >= kAverageFrom && p <= kAverageTo && !final_pass) {
          w.x_it[I] = (w.x_it[I] + x[I]) / 2.0;
        } else {
          w.x_it[I] = x[I];
        }
      }
      set_vp_ts(w.x_it, sf.eq_node, sf.pairs, m, 0);

      if (!final_pass) {
        if (nl.subst_flag == 0 && nl.sub_pass > kSubPassLimit) {
          nl.subst_flag = 1;
          nl.sub_pass = 0;
          nl.extra_terms = 0;
        }
        const float c = nl.norm, cp = nl.norm_prev;
        if (std::fabs(cp) > 1e-12f) {
          nl.reluct_growth = (c - cp) * 0.5f / (cp + c);
          nl.osc_flag = nl.reluct_growth != 0.0f && std::fabs(c) > 1.01f * std::fabs(cp) ? 1 : 0;
        } else {
          nl.reluct_growth = 0.0f;
          nl.osc_flag = 0;
        }
      }
    }
    sc.watch_element = 0;
    sc.watch_flag = 0;

    // Loop control: the step has converged when its reluctivities have settled, their change
    // without the relaxation below `maxcop` (the relaxed change shrinks with the relaxation and
    // would end a strongly damped step before it has settled).
    if (control().nonlin_flag == 0 || final_pass) break;
    if (p > maxit) {
      final_pass = true;
    } else if (p == maxit || (p > 3 && w.settle < maxcop)) {
      nl.subst_flag = 1;
      final_pass = true;
    }
    nl.final_flag = final_pass ? 1 : 0;
  }
  result.dt_used = dt;
  if (status != 0) return status;

  // End of the step.
  for (int i = 0; i < n; ++i) {
    const auto I = static_cast<std::size_t>(i);
    xdot[I] = dt != 0.0f ? (x[I] - w.x_old[I]) / dt : 0.0;
  }
  set_vp_rate_ts(xdot, sf.eq_node, sf.pairs, m);
  ts_wdg_currents_dvp(x, w.i_now, w.i_before);
  // The voltages are the flux change of the step: from the field of the step before, also the
  // first step of a run from the field of the start; a field from zero has none.
  if (w.continued) {
    ts_wdg_flux(true);
    ts_wdg_voltage(dt, w.i_now, w.i_before);
  }
  set_vp_ts(x, sf.eq_node, sf.pairs, m, 1);
  // The potential of the step before beside it, for the eddy currents of the evaluations.
  set_vp_prev_ts(xdot, sf.eq_node, sf.pairs, m, dt);
  return 0;
}

}  // namespace quelm::ts
