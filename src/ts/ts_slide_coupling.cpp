/*
 * Ties the rotor nodes of the sliding interface to the stator nodes they lie between at one rotor
 * position and takes them out of the symmetric system. ts_node_eq_map turns node keys into signed
 * unknowns, def_slide_aik_ts uses that map to change matrix and right-hand side in place and
 * records masters and weights in TsSlaveDeps, and ts_slave_potentials reads this table. The
 * elimination has to run before the solve and ts_slave_potentials after it, with the table of that
 * same elimination.
 */
#include "ts/ts_slide_coupling.h"

#include <cmath>
#include <cstdlib>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/db/model_db.h"
#include "model/regions/boundary_conditions.h"
#include "ts/slide_interface.h"
#include "ts/ts_system.h"

namespace quelm::ts {

namespace {


int sc_node_code(int key) {
  const model::NodTable& nt = model::db().nod_table;
  if (!nt.in_range(key)) return 0;
  return model::bcond_class(nt.bc[ts_at(key)]);
}

// A key outside the map gives 0, which the elimination treats like a fixed node.
int sc_map_of(std::span<const int> map, int key) {
  return key >= 1 && key < static_cast<int>(map.size()) ? map[ts_at(key)] : 0;
}

// The weight carries all signs, from wrapping and from periodicity, so the unknown is always
// positive.
struct ScMaster {
  int unknown;
  double weight;
};

}  // namespace

void TsSlaveDeps::clear(int n) {
  const std::size_t size = ts_at(std::max(n, 0)) * kTsSlaveWidth;
  unknown.assign(size, 0);
  weight.assign(size, 0.0);
}

std::vector<int> ts_node_eq_map(std::span<const std::int32_t> eq_node,
                                std::span<const calc::PeriodicPair> pairs) {
  std::vector<int> map(ts_at(model::db().nod_table.capacity) + 1, 0);
  for (std::size_t i = 0; i < eq_node.size(); ++i) {
    const int key = eq_node[i];
    if (key >= 1 && key < static_cast<int>(map.size())) map[ts_at(key)] = static_cast<int>(i) + 1;
  }
  // The periodic pairs come last so that their signed entry replaces a number the node may have
  // received above.
  for (const calc::PeriodicPair& p : pairs) {
    if (p.node >= 1 && p.node < static_cast<int>(map.size())) map[ts_at(p.node)] = p.eq;
  }
  return map;
}

int def_slide_aik_ts(double theta, TsSysStore& st, std::span<double> x, std::span<double> xdot,
                     int n_slices, double skew, std::span<const int> node_eq_map,
                     int n_node, int n_unknown, TsSlaveDeps& deps) {
  const int n = st.n;
  deps.clear(n);
  const SlideInterface& si = ts_system().slide;
  const int big_n = si.positions;
  const int m_slaves = std::min(si.slaves, static_cast<int>(si.rotor_node.size()));
  const int c = si.copies;
  // At least two copies are needed because the pitch is divided by c - 1. The table is already
  // cleared here, so after this return ts_slave_potentials adds nothing.
  if (big_n < 1 || m_slaves < 1 || c < 2) return 0;
  const auto stator = [&](int k) { return si.stator_node[ts_at(k - 1)]; };
  int sigma = 1;
  const int code_first = sc_node_code(stator(1));
  const int code_last = sc_node_code(stator(big_n + 1));
  // sigma is the sign a potential takes on passing the end of the stator section: -1 only when
  // neither end node has code 4 and at least one has code 3.
  if (code_first != 4 && code_last != 4 && (code_first == 3 || code_last == 3)) sigma = -1;
  // The copies lie at equal angles: the pitch of all C of them.
  const double pitch = (si.angle[ts_at(c - 1)] - si.angle[0]) / (c - 1);
  const MachineParam& mp = *state().base.machine;
  const bool part_model = mp.npols_gen != 2 * mp.num_pol_pair;
  int status = 0;
  std::vector<int> lower(ts_at(m_slaves) + 1);
  std::vector<ScMaster> masters;
  struct Cell {
    int other;
    double value;
  };
  std::vector<Cell> cells;
  for (int s = 1; s <= n_slices; ++s) {
    // fmod keeps the sign of its first argument, so a negative angle gets a full turn added;
    // otherwise j0 could drop below 1 and index before the first stator node.
    double ts = std::fmod(theta - skew / 2.0 + (s - 0.5) * skew / n_slices, 2.0 * kPiDouble);
    if (ts < 0.0) ts += 2.0 * kPiDouble;
    const double v = ts / pitch;
    // With v = 2.25 the first slave lies between stator positions 3 and 4: j0 = 3, wl = 0.75 and
    // wu = 0.25, so the nearer node weighs more.
    const int j0 = static_cast<int>(std::floor(v)) + 1;
    const double wl = j0 - v;
    const double wu = 1.0 - wl;
    for (int k = 1; k <= m_slaves; ++k) {
      int j = j0 + k - 1;
      // Positions past the end wrap around, and the sign of the index remembers sigma. With big_n
      // = 10 and sigma = -1, j = 13 gives p = 2 and -3, while j = 21 gives p = 3 and +1.
      if (j > big_n) {
        const int p = (j - 1) / big_n + 1;
        j -= big_n * (p - 1);
        if (p % 2 == 0) j *= sigma;
      }
      lower[ts_at(k)] = j;
    }
    const int shift = s >= 2 ? n_unknown + (s - 2) * n_node : 0;
    for (int k = 1; k <= m_slaves; ++k) {
      const int lo = lower[ts_at(k)];
      const int up = k < m_slaves ? lower[ts_at(k + 1)] : sigma * lower[1];
      const double w_lo = lo < 0 ? -wl : wl;
      double w_up = up < 0 ? -wu : wu;
      int up_node = stator(std::abs(up));
      // In a part model, masters that are not adjacent lie across the section's end. The node at
      // m_slaves + 1 then replaces the wrapped one and its weight takes the sign of w_lo, because
      // node_eq_map already supplies the sign of a periodic node and sigma would count it twice.
      if (std::abs(up) != std::abs(lo) + 1 && part_model) {
        up_node = stator(m_slaves + 1);
        w_up = w_lo < 0.0 ? -std::fabs(wu) : std::fabs(wu);
      }
      masters.clear();
      for (const auto& [node, w] : {std::pair{stator(std::abs(lo)), w_lo}, std::pair{up_node, w_up}}) {
        int e = sc_map_of(node_eq_map, node);
        double wt = w;
        if (e < 0) {
          e = -e;
          wt = -wt;
        }
        if (e != 0) masters.push_back({e + shift, wt});  // a fixed master adds nothing
      }
      int h = sc_map_of(node_eq_map, si.rotor_node[ts_at(k - 1)]);
      if (h == 0) continue;  // a fixed rotor node needs no tie
      // A negative entry means the node's potential is minus unknown h, so the weights change sign
      // to express h itself.
      if (h < 0) {
        h = -h;
        for (ScMaster& mm : masters) mm.weight = -mm.weight;
      }
      h += shift;
      if (h > n) continue;
      std::erase_if(masters, [&](const ScMaster& mm) { return mm.unknown > n || mm.unknown == h; });
      const std::size_t base = ts_at(h - 1) * kTsSlaveWidth;
      for (std::size_t q = 0; q < masters.size(); ++q) {
        deps.unknown[base + q] = masters[q].unknown;
        deps.weight[base + q] = masters[q].weight;
      }
      deps.unknown[base + masters.size()] = 0;
      // Right-hand side and diagonal block of the masters.
      for (const ScMaster& mm : masters) st.rhs[ts_at(mm.unknown - 1)] += mm.weight * st.rhs[ts_at(h - 1)];
      const double a_hh = st.s[ts_at(h)];
      for (std::size_t a = 0; a < masters.size(); ++a) {
        // The symmetric store takes each mixed term once, hence b >= a. Weights 0.75 and 0.25 on
        // one unknown add 0.5625 + 0.0625 + 2 * 0.1875 = 1 times a_hh to its diagonal.
        for (std::size_t b = a; b < masters.size(); ++b) {
          double value = masters[a].weight * masters[b].weight * a_hh;
          // Two masters on one unknown: the pair stands for both mixed terms.
          if (b != a && masters[a].unknown == masters[b].unknown) value *= 2.0;
          add_sys_entry_ts(st, TsSysValues::s, masters[a].unknown, masters[b].unknown, value,
                           status);
        }
      }
      // The off-diagonal entries of h (its column, then its row), carried over and removed.
      cells.clear();
      // The entries are copied out first because the loop below changes the chains being walked
      // here.
      for (int q = st.next(h); q != 0; q = st.next(q)) cells.push_back({st.row(q), st.s[ts_at(q)]});
      for (int q = st.row_next[ts_at(h)]; q != 0; q = st.row_next[ts_at(q)]) {
        cells.push_back({st.col[ts_at(q)], st.s[ts_at(q)]});
      }
      for (const Cell& cell : cells) {
        for (const ScMaster& mm : masters) {
          // A coupling a between h and its own master stands for 2 a x_h x_m in the quadratic
          // form; with x_h = w x_m it becomes 2 w a on the master's diagonal.
          if (cell.other == mm.unknown) {
            add_sys_entry_ts(st, TsSysValues::s, mm.unknown, mm.unknown,
                             2.0 * mm.weight * cell.value, status);
          } else {
            add_sys_entry_ts(st, TsSysValues::s, mm.unknown, cell.other, mm.weight * cell.value,
                             status);
          }
        }
        del_sys_entry_ts(st, TsSysValues::s, h, cell.other);
      }
      // This may only be cleared after the masters have taken their share of it above.
      st.rhs[ts_at(h - 1)] = 0.0;
      if (ts_at(h - 1) < x.size()) x[ts_at(h - 1)] = 0.0;
      if (ts_at(h - 1) < xdot.size()) xdot[ts_at(h - 1)] = 0.0;
      if (status != 0) return kTsSysFull;
    }
  }
  return 0;
}

// The masters' share is added, not assigned, so a slave must be 0 on entry and a second call would
// count it twice. The single pass in ascending order relies on masters not being slaves
// themselves.
void ts_slave_potentials(const TsSlaveDeps& deps, std::span<double> x, int n) {
  for (int h = 1; h <= n; ++h) {
    const std::size_t base = ts_at(h - 1) * kTsSlaveWidth;
    if (base >= deps.unknown.size()) return;
    for (int q = 0; q < kTsSlaveWidth && deps.unknown[base + ts_at(q)] != 0; ++q) {
      x[ts_at(h - 1)] += deps.weight[base + ts_at(q)] * x[ts_at(deps.unknown[base + ts_at(q)] - 1)];
    }
  }
}

}  // namespace quelm::ts
