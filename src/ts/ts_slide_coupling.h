// The sliding interface in the system of the own iterative time step: every rotor node of the
// interface (the slave) is tied to its two stator neighbours (the masters) by linear
// interpolation in angle, once per skew slice, and eliminated from the symmetric system in the
// time-step store: its column, row and right-hand side go over to the masters and it keeps its
// diagonal alone, so that the solve returns 0 for it. The table of masters and weights gives
// the slave potentials back after the solve.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "calc/magstat/static_field_state.h"
#include "ts/ts_sys_store.h"

namespace quelm::ts {

// Masters per slave in the table, and the width of one slave's list (the masters and the end
// mark, unknown 0).
inline constexpr int kTsSlaveMasters = 2;
inline constexpr int kTsSlaveWidth = kTsSlaveMasters + 1;

// `slave_dep_table`: for unknown h, the pairs at (h - 1) * kTsSlaveWidth onwards, ended by
// unknown 0.
struct TsSlaveDeps {
  std::vector<int> unknown;
  std::vector<double> weight;
  void clear(int n);  // room for n unknowns, every list empty
};

// `node_eq_map`: the signed unknown of every node key (index = key): its own for a node
// unknown of the first slice, the signed unknown of its partner for a periodic node, else 0.
std::vector<int> ts_node_eq_map(std::span<const std::int32_t> eq_node,
                                std::span<const calc::PeriodicPair> pairs);

// `def_slide_aik_ts`: ties and eliminates the slaves of every slice s = 1 .. n_slices with the
// rotor at theta - skew / 2 + (s - 0.5) skew / n_slices (rad) in the values S of the store
// (`st.n` unknowns); x and xdot (unknown i at index i - 1) of the slaves are cleared. Slices
// s >= 2 have their node unknowns after n_unknown + (s - 2) n_node. Returns 0, or kTsSysFull
// when the store ran full (the elimination stops there).
[[nodiscard]] int def_slide_aik_ts(double theta, TsSysStore& st, std::span<double> x,
                                   std::span<double> xdot, int n_slices, double skew,
                                   std::span<const int> node_eq_map, int n_node, int n_unknown,
                                   TsSlaveDeps& deps);

// Adds to every slave unknown of the table the weighted potentials of its masters.
void ts_slave_potentials(const TsSlaveDeps& deps, std::span<double> x, int n);

}  // namespace quelm::ts
