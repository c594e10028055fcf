/*
 * Solves the plane strength problem in a fixed order: node directions, contact pairs, equation
 * numbers, stiffness, loads, factorisation, contact iteration, displacements. The later steps read
 * what the earlier ones left in the shared MechRecords and the node table, so they cannot be
 * swapped freely. `calc_mech_strength` drives the sequence and returns a status with a message at
 * the first step that fails. The stiffness is factorised once; the contact iteration changes only
 * the right-hand side and solves again with the same factor.
 */
#include "calc/mech/mech_strength.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/solver_flag.h"
#include "calc/mech/mech_assembly.h"
#include "base/program_state.h"
#include "calc/solver/sparse_state.h"
#include "calc/solver/sparse_store.h"
#include "calc/solver/sym_factor.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/materials/mech_model_data.h"

namespace quelm::calc {

namespace {

// Indexed by status, so the order must follow the status constants. The table ends at 6:
// kMechElementRefused (7) comes with its own message and must not go through `fail`.
constexpr const char* kMechMessages[] = {
    "",
    "Strength calculation not implemented for r/z coordinates",
    "Error in element stiffness matrix",
    "Numbre of equations exceed limit",
    "Stiffness matrix singular: model not held (rigid motion)",
    "Solver failed in strength calculation",
    "No element with Young's modulus > 0",
};

int fail(int status, std::string& message) {
  message = kMechMessages[status];
  return status;
}

// The sign is dropped: a negative joint code still marks a joint node, but `calc_node_dir_mech`
// then gives it a radial direction instead of the edge normal.
bool is_joint_code(int code) {
  code = std::abs(code);
  return code == model::kJointCodeFirst || code == model::kJointCodeSecond;
}

// Keeps the solver choice for the calculation and puts it back on every way out.
class SolverChoiceScope {
 public:
  SolverChoiceScope() : saved_(get_solver_flag()) { set_solver_flag(0); }
  ~SolverChoiceScope() { set_solver_flag(saved_); }
  SolverChoiceScope(const SolverChoiceScope&) = delete;
  SolverChoiceScope& operator=(const SolverChoiceScope&) = delete;

 private:
  int saved_;
};

void set_dir(MechRecords& r, int node, double c, double s) {
  r.dir_cos[static_cast<std::size_t>(node)] = c;
  r.dir_sin[static_cast<std::size_t>(node)] = s;
}

// The contact iteration: the pair forces F_k that close the gaps of all pairs, with the
// factorised stiffness solved again for every pass. `u` holds the solution of the loads on
// entry and the final one on return.
void contact_iteration(MechRecords& r, const SymFactor& factor, const std::vector<double>& f0,
                       std::vector<double>& u) {
  const model::NodTable& nt = model::db().nod_table;
  const auto m = r.pairs.size();
  // Zero-based index of the node's first equation, the component along the pair normal. Equation
  // number 0 would wrap to a huge index, so the caller must have removed pairs without equations.
  auto eq = [&](int node) { return static_cast<std::size_t>(std::abs(nt.sv_pntr[static_cast<std::size_t>(node)]) - 1); };
  auto radial_code = [&](int node) {
    const int c = nt.bc[static_cast<std::size_t>(node)];
    return c == -model::kJointCodeFirst || c == -model::kJointCodeSecond;
  };
  std::vector<double> c(m), p(m), f(m, 0.0), h0(m, 0.0), h1(m, 0.0);
  // Pair stiffness from one solution with all pairs loaded.
  std::vector<double> w(u.size(), 0.0), load(m);
  // Opposite loads on both nodes of a pair give their relative displacement, and load /
  // displacement is the pair stiffness c: 1000 over 2e-6 gives 5e8. The system is linear, so a
  // load size common to all pairs cancels out.
  for (std::size_t k = 0; k < m; ++k) {
    const auto& pr = r.pairs[k];
    load[k] = radial_code(pr.node) || radial_code(pr.partner) ? 500.0 : 1000.0;
    w[eq(pr.node)] = -load[k];
    w[eq(pr.partner)] = load[k];
  }
  factor.solve(w);
  for (std::size_t k = 0; k < m; ++k) {
    const auto& pr = r.pairs[k];
    const double rel = w[eq(pr.partner)] - w[eq(pr.node)];
    // A pair without a usable response gets c = 0: its force then stays 0, while its gap still
    // counts in the error.
    c[k] = rel != 0.0 && std::isfinite(rel) ? load[k] / rel : 0.0;
    p[k] = c[k] * pr.closure;
  }
  double omega = 0.8, omega_prev = 0.8, error = 0.0;
  int pass = 0, resets = 0;
  do {
    ++pass;
    bool oscillates = false;
    for (std::size_t k = 0; k < m; ++k) {
      // The last three corrections of a pair form a peak or a dip, for example 3, 1, 2. One such
      // pair is enough to damp the step for all.
      if ((p[k] > h1[k] && h0[k] > h1[k]) || (h1[k] > p[k] && h1[k] > h0[k])) oscillates = true;
      h0[k] = h1[k];
      h1[k] = p[k];
    }
    if (pass > 3) {
      if (oscillates) {
        omega_prev = omega;
        omega = std::max(omega / 1.04, 0.01);
      } else {
        // The step recovers slowly and stays below the value that last oscillated. After one
        // damping from 0.8 to 0.769 it grows to 0.792; the next growth gives 0.816, above
        // omega_prev = 0.8, and is cut to 0.8 / 1.02 = 0.784.
        if (omega < 0.8) omega *= 1.03;
        if (omega < 0.01)
          omega = 0.01;
        else if (omega > omega_prev)
          omega = omega_prev / 1.02;
      }
    }
    bool diverged = false;
    for (std::size_t k = 0; k < m; ++k) {
      f[k] += omega * p[k];
      if (std::fabs(f[k]) > 1.0e30) diverged = true;
    }
    // Runaway forces restart the iteration from a quarter of the pair stiffness, with f set to a
    // first step of 0.8 c closure. The fifth restart ends the loop.
    if (diverged) {
      ++resets;
      for (std::size_t k = 0; k < m; ++k) {
        c[k] /= 4.0;
        f[k] = 0.8 * c[k] * r.pairs[k].closure;
      }
      omega = omega_prev = 0.8;
    }
    // f holds total forces, not increments, so every pass starts again from the plain loads. A
    // positive f pushes the node against the normal and the partner along it.
    u = f0;
    for (std::size_t k = 0; k < m; ++k) {
      const auto& pr = r.pairs[k];
      u[eq(pr.node)] = f0[eq(pr.node)] - f[k];
      u[eq(pr.partner)] = f0[eq(pr.partner)] + f[k];
    }
    factor.solve(u);
    double sum = 0.0;
    for (std::size_t k = 0; k < m; ++k) {
      const auto& pr = r.pairs[k];
      const double gap = pr.closure - (u[eq(pr.partner)] - u[eq(pr.node)]);
      p[k] = c[k] * gap;
      // The error is the mean gap relative to the closure; a closure of 1e-4 m thus needs a gap
      // near 5e-9 m. A zero closure is measured against 1e-6 m instead.
      const double ref = pr.closure != 0.0f ? static_cast<double>(pr.closure) : 1.0e-6;
      sum += std::fabs(gap / ref);
    }
    error = m > 0 ? sum / static_cast<double>(m) : 0.0;
  } while (error > 5.0e-5 && resets <= 4 && pass <= 9999);
  r.contact_passes = pass;
  r.contact_error = error;
  // A NaN error ends the loop, because its comparison is false, and for the same reason counts as
  // not converged here.
  r.contact_converged = error <= 5.0e-5;
  std::fill(r.joint_x.begin(), r.joint_x.end(), 0.0f);
  std::fill(r.joint_y.begin(), r.joint_y.end(), 0.0f);
  for (std::size_t k = 0; k < m; ++k) {
    const auto a = static_cast<std::size_t>(r.pairs[k].node);
    const auto b = static_cast<std::size_t>(r.pairs[k].partner);
    // The pair force has only a normal component. Both nodes use the direction of the first, so
    // their x and y forces are exactly opposite.
    const double cs = r.dir_cos[a], sn = r.dir_sin[a];
    r.joint_x[a] = static_cast<float>(-cs * f[k]);
    r.joint_x[b] = static_cast<float>(cs * f[k]);
    r.joint_y[a] = static_cast<float>(-sn * f[k]);
    r.joint_y[b] = static_cast<float>(sn * f[k]);
  }
  // Only a message: the last iterate is kept, and the caller still returns 0 if its values are
  // finite.
  if (!r.contact_converged) {
    char text[80];
    std::snprintf(text, sizeof text, "Contact iteration not converged, error %.3g", error);
    write_mess(text);
  }
}

}  // namespace

std::vector<std::int32_t> get_nod_keys() {
  std::vector<std::int32_t> keys;
  const model::NodTable& nt = model::db().nod_table;
  for (int k = 1; k <= nt.hwm; ++k)
    if (nt.in_use(k)) keys.push_back(k);
  return keys;
}

// Gives each node in use the direction of its first component: the joint normal for joint nodes,
// the radius in a polar model, otherwise x. Returns whether a joint node was met. It must run
// before `get_contact_pairs`, which projects shifts on these directions.
bool calc_node_dir_mech(MechRecords& r) {
  r.size_node_arrays();
  std::fill(r.dir_cos.begin(), r.dir_cos.end(), 1.0);
  std::fill(r.dir_sin.begin(), r.dir_sin.end(), 0.0);
  const model::NodTable& nt = model::db().nod_table;
  const bool polar = control().coord_system == kCoordPolar;
  bool joints = false;
  std::vector<std::int32_t> elements;
  model::EleNodes nodes{};
  for (std::int32_t d : get_nod_keys()) {
    const auto ud = static_cast<std::size_t>(d);
    const int code = nt.bc[ud];
    const int p = nt.per_nd[ud];
    // Without a usable partner q is the node itself, so the writes to q below need no test.
    const int q = p > 0 && nt.in_use(p) ? p : d;
    const double xd = nt.x[ud], yd = nt.y[ud];
    if (is_joint_code(code)) {
      joints = true;
      double nx = 0.0, ny = 0.0;
      bool found = false;
      int k = d;
      model::read_nd_ele(model::kByKey, k, model::kMaxElements, elements);
      for (std::int32_t e : elements) {
        int ek = e;
        const int n = model::read_ele_nd(model::kByKey, ek, nodes);
        if (n <= 0) continue;
        double cx = 0.0, cy = 0.0;
        int other = 0;
        for (int i = 0; i < n; ++i) {
          const int nd = nodes[static_cast<std::size_t>(i)];
          cx += nt.x[static_cast<std::size_t>(nd)];
          cy += nt.y[static_cast<std::size_t>(nd)];
          if (nd != d && is_joint_code(nt.bc[static_cast<std::size_t>(nd)])) other = nd;
        }
        // Only an element with a second joint node has an edge on the joint and adds to the
        // normal.
        if (other == 0) continue;
        cx /= n;
        cy /= n;
        const double tx = nt.x[static_cast<std::size_t>(other)] - xd;
        const double ty = nt.y[static_cast<std::size_t>(other)] - yd;
        // The sign tells on which side of the edge the element's centre lies, so that the added
        // normal points out of the element. Edge (0,0) to (1,0) with centre (0.5, 0.5) gives s =
        // -0.5 and adds (0, -1). The vectors keep the edge length, so longer edges weigh more.
        const double s = ty * (cx - xd) - tx * (cy - yd);
        if (s >= 0.0) {
          nx += -ty;
          ny += tx;
        } else {
          nx += ty;
          ny += -tx;
        }
        found = true;
      }
      double c = 1.0, sn = 0.0;
      if (found) {
        const double len = std::hypot(nx, ny);
        c = len > 0.0 ? nx / len : nx;
        sn = len > 0.0 ? ny / len : ny;
        set_dir(r, d, c, sn);
        set_dir(r, q, c, sn);
      } else {
        // No joint edge found: the default or the direction already written by the partner stays.
        c = r.dir_cos[ud];
        sn = r.dir_sin[ud];
      }
      if (code < 0 && std::hypot(xd, yd) > 0.0) {
        const double rr = std::hypot(xd, yd);
        double rc = rr > 0.0 ? xd / rr : 0.0, rs = rr > 0.0 ? yd / rr : 0.0;
        // The radius is flipped to the side of the edge normal, so the sign of the pair force
        // keeps its meaning. Node (3, 4) with normal (-1, 0) gets (-0.6, -0.8).
        if (xd * c + yd * sn < 0.0) {
          rc = -rc;
          rs = -rs;
        }
        set_dir(r, d, rc, rs);
        set_dir(r, q, rc, rs);
      }
      continue;
    }
    // A plain node whose partner is a joint node must keep the direction that the partner writes
    // to it.
    if (is_joint_code(nt.bc[static_cast<std::size_t>(q)])) continue;
    if (polar) {
      // A node at the origin has no radius: it keeps the x-y frame (a frame of zero vectors
      // would leave its equations without stiffness and mass).
      const double rr = std::hypot(xd, yd);
      if (rr > 0.0)
        set_dir(r, d, xd / rr, yd / rr);
      else
        set_dir(r, d, 1.0, 0.0);
    } else {
      set_dir(r, d, 1.0, 0.0);
    }
  }
  return joints;
}

bool get_contact_pairs(MechRecords& r) {
  r.pairs.clear();
  const model::NodTable& nt = model::db().nod_table;
  const model::MechState& ms = model::mech_state();
  for (std::int32_t c : get_nod_keys()) {
    const auto uc = static_cast<std::size_t>(c);
    const int code = std::abs(nt.bc[uc]);
    if (code != model::kJointCodeFirst && code != model::kJointCodeSecond) continue;
    const int p = std::abs(nt.per_nd[uc]);
    if (p <= 0 || !nt.in_use(p)) continue;  // a joint node without its twin has no pair
    double closure = ms.overlap[code == model::kJointCodeFirst ? 0 : 1];
    if (ms.analysis_mode != model::kMechModeLoaded) {
      const auto up = static_cast<std::size_t>(p);
      // Outside the loaded mode the nodes may already be shifted; the part of the overlap that the
      // shift opened along the normal is taken off. An overlap of 100 um with the partner moved 30
      // um along it leaves 70 um.
      closure -= (ms.node_shift_x(p) - ms.node_shift_x(c)) * r.dir_cos[up] +
                 (ms.node_shift_y(p) - ms.node_shift_y(c)) * r.dir_sin[up];
    }
    r.pairs.push_back({c, p, static_cast<float>(closure)});
  }
  return !r.pairs.empty();
}

int calc_mech_strength(std::string& message) {
  const int coord = control().coord_system;
  if (coord != kCoordCartesian && coord != kCoordPolar) return fail(kMechRzModel, message);
  SolverChoiceScope solver_choice;
  MechRecords& r = mech_records();
  calc_node_dir_mech(r);
  const bool pairs = get_contact_pairs(r);
  // The numbering has already filled the message, so its status is passed on unchanged.
  if (const int s = number_equations_mech(r, message); s != 0) return s;
  if (r.ndof == 0 || r.ele_keys.empty()) return fail(kMechNoElements, message);
  if (r.ndof > kMaxEquations) return fail(kMechCapacity, message);
  // A twin in no element of the mechanical model has no equation and carries no contact.
  const model::NodTable& numbered = model::db().nod_table;
  std::erase_if(r.pairs, [&](const MechRecords::ContactPair& pr) {
    return numbered.sv_pntr[static_cast<std::size_t>(pr.node)] == 0 ||
           numbered.sv_pntr[static_cast<std::size_t>(pr.partner)] == 0;
  });
  SysStoreIt store(kStaticSlots);
  std::vector<double> f0(static_cast<std::size_t>(r.ndof), 0.0);
  int next_free = 0;
  init_sys_it(store, f0, r.ndof, next_free);
  switch (ele_sys_stiff_mech(r, store, next_free)) {
    case 0: break;
    case 1: return fail(kMechElementError, message);
    default: return fail(kMechCapacity, message);
  }
  if (ele_sys_force_mech(r, f0) != 0) return fail(kMechElementError, message);
  // The factorisation as the direct solver of the field chooses it (the supernodal one is four
  // times faster on the ring of 40k equations).
  SymFactor factor;
  const FactorPath path = state().calc.sparse->factor_path;
  const auto kind = path == FactorPath::Supernodal   ? SymFactor::Kind::Supernodal
                    : path == FactorPath::Simplicial ? SymFactor::Kind::Simplicial
                                                     : SymFactor::Kind::ByAnalysis;
  switch (factor.factor(store, r.ndof, kind)) {
    case SymFactor::kOk: break;
    case SymFactor::kSingular: return fail(kMechSingular, message);
    default: return fail(kMechSolverError, message);
  }
  std::vector<double> u = f0;
  factor.solve(u);
  // `pairs` tells what was found before the numbering; the list can have become empty since.
  if (pairs && !r.pairs.empty()) contact_iteration(r, factor, f0, u);
  // Checked before the store, so a failed solution does not overwrite the displacements of the
  // nodes.
  for (double v : u)
    if (!std::isfinite(v)) return fail(kMechSolverError, message);
  store_displ_mech(u, r);
  model::NodTable& nt = model::db().nod_table;
  for (int b = 1; b <= r.ndof; ++b) {
    const int node = r.eq_node[static_cast<std::size_t>(b)];
    const auto u1 = static_cast<std::size_t>(node);
    // A node appears in eq_node once for each of its equations and is handled only at its first:
    // with equations 7 and 8, b = 8 is skipped.
    if (std::abs(nt.sv_pntr[u1]) != b) continue;
    const int b2 = std::abs(nt.eq_word2[u1]);
    const double a1 = u[static_cast<std::size_t>(b - 1)];
    const double a2 = b2 > 0 ? u[static_cast<std::size_t>(b2 - 1)] : 0.0;
    const double c = r.dir_cos[u1], s = r.dir_sin[u1];
    r.displ_x[u1] = static_cast<float>(a1 * c - a2 * s);
    r.displ_y[u1] = static_cast<float>(a1 * s + a2 * c);
  }
  return 0;
}

int mech_static_solution(std::string& message) {
  model::MechState& ms = model::mech_state();
  // With the shift cleared and the loaded mode set, the pairs get the full overlap as closure. The
  // mode stays set after the return.
  ms.clear_node_shift();
  ms.analysis_mode = model::kMechModeLoaded;
  return calc_mech_strength(message);
}

}  // namespace quelm::calc
