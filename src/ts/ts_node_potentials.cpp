#include "ts/ts_node_potentials.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/db/model_db.h"
#include "model/regions/boundary_conditions.h"
#include "model/regions/slim_couplings.h"
#include "ts/ts_state.h"
#include "ts/ts_system.h"

namespace quelm::ts {

namespace {

// Constraint codes 1 and -1: the step holds the node at zero, and a new start keeps the
// potential saved in VP_IM.
bool held_at_zero(int code) { return code == 1 || code == -1; }

// A node of a given potential (code 2, read modulo 5 as the numbering and the assembly read it):
// it has no unknown, and the assembly takes its value from VP_RE. Through a run its VP_IM keeps
// that value (`reset_vectors_ts`), since VP_RE holds the rates of change for a while in a step.
bool given_potential(int code) { return model::bcond_class(code) == model::kBcValue; }

// The node values of the state vector `v` into `out` (by node key), as `set_vp_ts` gives them;
// with `rates` the values of its rate of change, 0 at a node of a given potential.
void node_values(std::span<const double> v, std::span<const std::int32_t> eq_owner,
                 std::span<const calc::PeriodicPair> pairs, int slices, int slice,
                 std::span<float> out, bool rates) {
  const model::NodTable& nt = model::db().nod_table;
  // The slices are summed in double precision; the node potentials keep the sums.
  const int high = std::max(0, std::min(nt.hwm, static_cast<int>(out.size()) - 1));
  std::vector<double> sum(static_cast<std::size_t>(high) + 1, 0.0);
  for (int k = 1; k <= high; ++k) {
    const auto K = static_cast<std::size_t>(k);
    sum[K] = !rates && nt.in_use(k) && given_potential(nt.bc[K]) ? nt.vp_im[K] : 0.0;
  }
  const TsSystem& sys = ts_system();
  const bool direct = control().direct_solver == 1;
  const int ns = sys.dims.n_node;
  const int nu = sys.dims.n_unknown;
  const int first = slice > 0 ? slice : 1;
  const int last = slice > 0 ? slice : std::max(1, slices);
  const double weight = slice > 0 ? 1.0 : 1.0 / std::max(1, slices);
  const auto owners = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, ns)), eq_owner.size());
  for (int s = first; s <= last; ++s) {
    const long start = direct ? static_cast<long>(s - 1) * ns
                              : (s == 1 ? 0L : nu + static_cast<long>(s - 2) * ns);
    auto value = [&](long i) -> double {  // unknown i of the block, from 1
      const long at = start + i - 1;
      return at >= 0 && at < static_cast<long>(v.size()) ? v[static_cast<std::size_t>(at)] : 0.0;
    };
    for (std::size_t i = 0; i < owners; ++i) {
      const int node = eq_owner[i];
      if (node < 1 || node > high) continue;
      sum[static_cast<std::size_t>(node)] += weight * value(static_cast<long>(i) + 1);
    }
    for (const calc::PeriodicPair& p : pairs) {
      const int e = std::abs(p.eq);
      if (e < 1 || e > ns || p.node < 1 || p.node > high) continue;
      const double term = weight * value(e);
      sum[static_cast<std::size_t>(p.node)] += p.eq > 0 ? term : -term;
    }
  }
  for (int k = 1; k <= high; ++k) {
    const auto K = static_cast<std::size_t>(k);
    out[K] = static_cast<float>(sum[K]);
  }
  // The copies of the sliding interface from their turned rotor partners.
  const SlideInterface& si = sys.slide;
  const int np = si.positions;
  if (!direct || np < 1 || sys.links.empty()) return;
  const auto code = [&](int key) { return key > 0 ? model::bcond_class(nt.bc[static_cast<std::size_t>(key)]) : 0; };
  const int c1 = code(si.stator_node[0]);
  const int cn = code(si.stator_node[static_cast<std::size_t>(np)]);
  const int n = (c1 == 3 || c1 == 4 || cn == 3 || cn == 4) ? np + 1 : np;
  for (int q = 1; q <= n; ++q) {
    const int key = si.stator_node[static_cast<std::size_t>(q - 1)];
    if (key > 0) out[static_cast<std::size_t>(key)] = 0.0f;
  }
  const int o = std::min(first, static_cast<int>(sys.links.size()));
  const SlideLinks& l = sys.links[static_cast<std::size_t>(o - 1)];
  const auto vp = [&](int key) { return key > 0 ? static_cast<double>(out[static_cast<std::size_t>(key)]) : 0.0; };
  for (int q = 1; q <= n; ++q) {
    const int key = si.stator_node[static_cast<std::size_t>(q - 1)];
    if (key <= 0) continue;
    const auto Q = static_cast<std::size_t>(q - 1);
    const auto Q2 = q == 1 ? static_cast<std::size_t>(n) : Q - 1;
    if (Q2 >= l.partner.size()) continue;
    out[static_cast<std::size_t>(key)] +=
        static_cast<float>(l.w1 * l.shift_sign[Q] * vp(l.partner[Q]) +
                           l.w2 * l.shift_sign[Q2] * vp(l.partner[Q2]));
  }
}

}  // namespace

void set_vp_ts(std::span<const double> v, std::span<const std::int32_t> eq_owner,
               std::span<const calc::PeriodicPair> pairs, int slices, int slice) {
  model::NodTable& nt = model::db().nod_table;
  node_values(v, eq_owner, pairs, slices, slice, std::span<float>(nt.vp_re.data(), nt.vp_re.size()),
              false);
}

void set_vp_rate_ts(std::span<const double> vdot, std::span<const std::int32_t> eq_owner,
                    std::span<const calc::PeriodicPair> pairs, int slices) {
  model::NodTable& nt = model::db().nod_table;
  node_values(vdot, eq_owner, pairs, slices, 0, std::span<float>(nt.vp_re.data(), nt.vp_re.size()),
              true);
}

void set_vp_prev_ts(std::span<const double> vdot, std::span<const std::int32_t> eq_owner,
                    std::span<const calc::PeriodicPair> pairs, int slices, double dt) {
  model::NodTable& nt = model::db().nod_table;
  std::vector<float> rate(nt.vp_re.size(), 0.0f);
  node_values(vdot, eq_owner, pairs, slices, 0, rate, true);
  for (int k = 1; k <= nt.hwm; ++k) {
    const auto K = static_cast<std::size_t>(k);
    if (!nt.in_use(k) || held_at_zero(nt.bc[K]) || given_potential(nt.bc[K])) continue;
    nt.vp_im[K] = static_cast<float>(static_cast<double>(nt.vp_re[K]) - dt * rate[K]);
  }
}

namespace {

// A run in time has no imaginary part: a given value that holds one (a phasor of a
// time-harmonic model; a definition in a transient problem writes the real part there) is held
// at its real part, which the start says once, with the count of such nodes and the first.
void note_given_imaginary_parts(const model::NodTable& nt) {
  int count = 0, first = 0;
  for (int k = 1; k <= nt.hwm; ++k) {
    const auto K = static_cast<std::size_t>(k);
    if (!nt.in_use(k) || !given_potential(nt.bc[K])) continue;
    if (nt.vp_im[K] == 0.0f || nt.vp_im[K] == nt.vp_re[K]) continue;
    if (count++ == 0) first = k;
  }
  if (count == 0) return;
  const auto F = static_cast<std::size_t>(first);
  std::printf(" Given potential with an imaginary part at %d %s (node %d: %g + j %g Vs/m): a run "
              "in time holds its real part\n",
              count, count == 1 ? "node" : "nodes", first, static_cast<double>(nt.vp_re[F]),
              static_cast<double>(nt.vp_im[F]));
  std::fflush(stdout);
}

}  // namespace

void reset_vectors_ts(int /*mark*/) {
  model::NodTable& nt = model::db().nod_table;
  note_given_imaginary_parts(nt);
  std::fill(nt.sol_1.begin(), nt.sol_1.end(), 0.0f);
  for (int k = 1; k <= nt.hwm; ++k) {
    if (!nt.in_use(k)) continue;
    const auto K = static_cast<std::size_t>(k);
    if (held_at_zero(nt.bc[K])) {
      if (nt.vp_re[K] != 0.0f) {
        nt.vp_im[K] = nt.sol_1[K] = nt.vp_re[K];
      } else if (nt.vp_im[K] != 0.0f) {
        nt.vp_re[K] = nt.sol_1[K] = nt.vp_im[K];
      }
    } else if (given_potential(nt.bc[K])) {
      // The real part of the given value stays, and VP_IM keeps it through the steps as their
      // potential of the step before (it does not change); the model a run puts back keeps
      // both parts.
      nt.vp_im[K] = nt.sol_1[K] = nt.vp_re[K];
    } else {
      nt.vp_re[K] = nt.vp_im[K] = nt.sol_1[K] = 0.0f;
    }
  }
  TsState& s = ts_state();
  for (auto* v : {&s.x, &s.xdot, &s.aux, &s.x_prev1, &s.x_prev2, &s.xdot_prev1, &s.xdot_prev2,
                  &s.aux_prev1, &s.aux_prev2})
    std::fill(v->begin(), v->end(), 0.0);
  model::node_bc_arrays();
}

}  // namespace quelm::ts
