#include "calc/magstat/vp_pass.h"

#include <algorithm>
#include <cmath>

#include "base/program_state.h"
#include "base/solver_flag.h"
#include "base/control_state.h"
#include "calc/fe/coord_scope.h"
#include "calc/magstat/field_assembly.h"
#include "calc/magstat/field_progress.h"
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

namespace quelm::calc {

namespace {

constexpr int kProgressRow = 23;

// The reluctivity relaxation of an odd pass above 2 (k the pass count).
void schedule_relaxation(NonlinState& ns, float& relax, int k) {
  if (ns.osc_flag != 0) {
    relax /= 1.1f;
    ++ns.osc_count;
    if (k > 15 && relax < 0.7f) {
      if (k > 35) relax = 0.25f;
      if (k > 45) relax = k <= 55 ? 0.22f : k <= 65 ? 0.15f : 0.1f;
    }
    if (ns.osc_count >= 4) ns.extra_terms = 0;
    return;
  }
  if (relax < 1.0f) {
    if (k <= 24) {
      relax = std::min(relax * 1.02f, 1.0f);
    } else {
      relax *= 1.01f;
      if (k > 100) {
        relax = 0.1f;
      } else if (k > 65) {
        relax = 0.25f;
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

}  // namespace

void upd_node_vp(std::span<double> x, int mode, int nn, float pass_relax) {
  model::NodTable& nt = model::db().nod_table;
  const auto& eq_node = static_field().eq_node;
  const int count = std::min(nn, static_cast<int>(eq_node.size()));
  for (int i = 0; i < count; ++i) {
    const auto k = static_cast<std::size_t>(eq_node[static_cast<std::size_t>(i)]);
    nt.sol_1[k] = nt.vp_im[k];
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

void calc_vp_it(int& status, float pass_relax) {
  NonlinState& ns = *state().calc.nonlin;
  SolverControl& sc = *state().calc.solver;
  SparseState& sp = *state().calc.sparse;
  const int nn = neqns();
  CoordSystemScope scope;
  if (scope.saved() == kCoordPolar) control().coord_system = kCoordCartesian;
  const bool direct = get_solver_flag() == 1;

  if (ns.pass == 0) {
    ns.it_limit = 2 * nn;
    if (sc.relax_fact > 0.3f) sc.relax_fact *= 0.66f;
    sc.relax_fact = std::clamp(sc.relax_fact, 0.3f, 0.35f);
    ns.sub_pass = 1;
    ns.osc_count = ns.osc_flag = 0;
    ns.grow_flag = ns.grow_count = ns.after_grow_count = 0;
    ns.resid_change = 0.0f;
    ns.solver_resid_ref = 100.0f;
    ns.reluct_growth = 100.0f;
    ns.solver_resid = ns.solver_resid_prev = 1e6f;
    ns.extra_terms = 1;
    ns.switch_count = ns.subst_flag != 0 ? 4 : 1;
    status = 0;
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
  const float tol = 0.01f * ns.pass_tol;
  if (n > kMaxEquations) {
    status = kStatusTooLarge;
    return;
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
    return;
  }

  int st = 0;
  if (k == 1) {
    calc::rewind_elemat(true);
    ele_sys_it(sp.sys_store_it, rhs, st);
    if (st == 1) {
      status = kStatusNegDet;
      return;
    }
    if (st == 2) {
      status = kStatusTooLarge;
      return;
    }
    if (st > 0) return;
  } else {
    if (rows > 0) {
      ns.subst_flag = 1;
      ns.switch_count = 2;
    }
    if (k == 2 && sc.maxit == 2) sc.relax_fact = 0.0f;
    calc::rewind_elemat(false);
    float mu_max = 0.0f, mu_min = 0.0f;
    ele_sys_nonlin(sp.sys_store_it, rhs, st, mu_max, mu_min);
    if (st == 1) {
      status = kStatusMagnetCurve;
      return;
    }
    if (st == 2) {
      status = kStatusTooLarge;
      return;
    }
    if (st != 0) return;
  }

  show_field_progress(kProgressRow, 1, "Solving system equations.....");
  float raw = 0.0f;
  if (direct) {
    // A system without any source has the zero solution; it is refused as the own solver
    // refuses it, so that both solvers report a model without field sources alike.
    if (k == 1 && all_zero(rhs)) {
      status = kStatusNoSources;
      return;
    }
    sparse_chol_solve(rhs, n, st);
    if (st == kStatusSolver) {
      status = kStatusSolver;
      return;
    }
    ns.solver_resid = 0.0f;
    ns.it_used = 1;
  } else {
    solve_sys_it(sp.sys_store_it, rhs, n, ns.it_used, ns.it_limit, ns.solver_resid, tol, st,
                 raw, nelo(), nn);
    const int mapped = own_solver_status(st);
    if (mapped != kPassGoOn) {
      status = mapped;
      return;
    }
  }

  int mode = kUpdSubstitute;
  if (ns.final_flag == 0 && ns.sub_pass != 1) mode = ns.subst_flag != 0 ? kUpdSubstitute : kUpdIncrement;
  if (ns.sub_pass != 1 && ns.solver_resid > 10000.0f) {
    mode = kUpdNone;
    ns.subst_flag = 1;
  }
  get_wdg_currents(nn, rhs);
  if (ns.subst_flag != 0 && ns.final_flag == 0 && k >= 11 && k <= 199) mode = kUpdAverage;
  upd_node_vp(rhs, mode, nn, pass_relax);

  status = kPassGoOn;
  if (ns.final_flag != 0) return;
  if (k == 1) {
    if (direct) {
      ns.it_limit = ns.it_used;
    } else {
      ns.it_limit = 2 * ns.it_used;
      if (ns.it_limit > n) {
        ns.it_limit = static_cast<int>(std::lround(std::pow(static_cast<double>(n), 0.58)));
      }
    }
    ns.solver_resid_ref = raw;
    return;
  }
  if (ns.subst_flag != 0) {
    ns.resid_change = 1.0f;
    if (ns.sub_pass <= 4 && ns.switch_count <= 3) {
      ns.subst_flag = 0;
      ns.osc_flag = 1;
    }
  } else {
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
    if (k <= 3) {
      sc.relax_fact = 0.3f;
    } else if (k == 4) {
      sc.relax_fact = 0.5f;
    }
    if (ns.resid_change > 0.0f) {
      ns.after_grow_count = 0;
      ns.grow_flag = 1;
      ++ns.grow_count;
    } else if (ns.grow_flag != 0) {
      if (++ns.after_grow_count >= 2) {
        ns.grow_count = 0;
        ns.grow_flag = 0;
      }
    }
    if ((ns.grow_count > 3 && ns.sub_pass > 6 && ns.solver_resid > 0.02f) ||
        15 / ns.switch_count < ns.sub_pass) {
      ns.sub_pass = 0;
      ns.subst_flag = 1;
      ++ns.switch_count;
      ns.grow_count = 0;
      ns.pass_tol = 1e-5f;
      ns.extra_terms = 0;
    }
  }
  if (k > 25) {
    ns.subst_flag = 1;
  } else if (k <= 4) {
    ns.final_flag = 0;
  }
  if (std::fabs(ns.norm_prev) > 1e-12f) {
    ns.reluct_growth = (ns.norm - ns.norm_prev) * 0.5f / (ns.norm_prev + ns.norm);
    if (ns.reluct_growth > 0.01f) {
      if (k <= 4) return;
      ns.osc_flag = 1;
    } else {
      ns.osc_flag = 0;
    }
  } else {
    ns.reluct_growth = 0.0f;
    ns.osc_flag = 0;
  }
}

int solve_first_pass(float pass_tol) {
  int ele_count = 0, nn = 0;
  if (set_bc_nodes(ele_count, nn) != 0) return kStatusTooLarge;
  neqns() = nn;
  NonlinState& ns = *state().calc.nonlin;
  ns.pass = 0;
  state().calc.solver->relax_fact = 0.3f;
  ns.pass_tol = pass_tol;
  ns.final_flag = 0;
  ns.subst_flag = 0;
  ns.norm = 1.0f;
  int status = 0;
  calc_vp_it(status, 0.5f);
  return status;
}

}  // namespace quelm::calc
