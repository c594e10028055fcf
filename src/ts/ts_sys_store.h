// The linked store of the own iterative time step (`ts_sys_store`): one symmetric system of at
// most 80000 unknowns and 400000 positions, kept as its lower triangle in column lists with row
// links, and three value arrays on the one structure: A (element stiffness and sources),
// C (conductances over the step length) and S (the solved matrix, A + C plus the coupling terms
// of the interface and the circuits).
//
// Positions are numbered from 1. Position i <= n is the diagonal of unknown i; every further
// position holds one off-diagonal entry (row r, column c), r > c, appended in creation order.
// The column lists are the row lists of the static store read transposed: `structure.col(k)`
// is the row of position k and `structure.link(k)` the next position of the same column (for a
// diagonal position the first off-diagonal one), 0 ending a list. The element assemblies of the
// static solution therefore write A directly through `add_sys_entry` (entries of both orders
// may be passed; the store keeps the one in the column of the smaller unknown).
//
// Row links (`row_next`, `col`) are kept only by `add_sys_entry_ts` and rebuilt by
// `ts_sys_row_links`: `row_next(i)` of a diagonal position is the first entry of row i left of
// the diagonal, of an entry the next entry of its row; `col(k)` is the column of position k.
//
// The store never writes past its capacity: an adder that would create position 400001 leaves
// the store as it is, and the status word becomes 2 once the next free position reaches the
// capacity.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "base/status.h"
#include "calc/solver/sparse_store.h"

namespace quelm::ts {

inline constexpr int kTsSysUnknowns = 80000;
inline constexpr int kTsSysEntries = 400000;
// Status word of a store that ran full.
inline constexpr int kTsSysFull = 2;

// Index of a position or unknown number in the arrays.
inline std::size_t ts_at(int k) { return static_cast<std::size_t>(k); }

// The value array an adder works on.
enum class TsSysValues { a, c, s };

struct TsSysStore {
  TsSysStore();

  // Structure (`ts_sys_row` = structure.col, `ts_sys_next` = structure.link) and the values A.
  calc::SysStoreIt structure{kTsSysEntries};
  std::vector<double> c;         // conductances, by position
  std::vector<double> s;         // solved matrix, by position
  std::vector<int> row_next;     // `ts_sys_row_next`, by position
  std::vector<int> col;          // `ts_sys_col`, by position
  std::vector<double> rhs;       // b, by unknown (index unknown - 1), with the discard slot n + 1
  int next_free = 1;             // `sys_dims.next_free`
  int n = 0;                     // unknowns of the present system

  int capacity() const { return structure.capacity; }
  int row(int k) const { return structure.col[static_cast<std::size_t>(k)]; }
  int next(int k) const { return structure.link[static_cast<std::size_t>(k)]; }
  std::vector<double>& values(TsSysValues v);
  const std::vector<double>& values(TsSysValues v) const;
  // Makes positions up to `slot` addressable in every array (never beyond the capacity).
  void reserve_slot(int slot);
};

// The store of the run (made on first use, kept in the time-stepping set-up record).
TsSysStore& ts_sys_store();

// Prepares an empty system of n unknowns: diagonal positions 1..n of all three value arrays,
// their links and rhs(1..n) cleared, next_free = n + 1. n above 80000 is refused with
// status 306 (the store is left as it was); status 0 otherwise.
[[nodiscard]] int init_sys_ts(TsSysStore& st, int n);

// Adds `value` to entry (i, j) (either order) of value array `v` over the column lists only,
// as `add_sys_entry` does for A: a new position is appended at the end of the column of
// min(i, j) with every value array 0 there and `col` set, but joins no row list (the row links
// are built afterwards by `ts_sys_row_links`). status = 2 when full (never cleared here).
Status add_sys_entry_col(TsSysStore& st, TsSysValues v, int i, int j, double value);

// Adds `value` to entry (i, j) (either order) of value array `v`, keeping column and row lists:
// the diagonal for i = j; else the position of (max, min) in the column of min(i, j), or a new
// one appended at the end of that column's list and of the row list of max(i, j) (every value
// array 0 there). `flag` = 2 when the next free position reaches the capacity (the entry just
// added stays) and when a new position is refused because the store is full (nothing written);
// it is never cleared here, so that one flag gathers the additions of a whole assembly, as the
// store flag of `add_sys_entry` does. Returns the new value of the entry (0 when refused). A
// diagonal beyond n (the discard slot n + 1) and a column outside 1..n are not stored; a row
// may lie beyond n up to 80001 (the pruning removes such entries before the solve).
double add_sys_entry_ts(TsSysStore& st, TsSysValues v, int i, int j, double value, int& flag);

// Removes entry (i, j) (either order): i = j sets the diagonal value of array `v` to 0; else the
// position is unlinked from its column list and its row list (a row beyond n has no list: the
// column's alone). A hint >= 1 names the position that precedes the entry in the column (row)
// list; a hint below 1, or one that does not precede it, makes the routine search. The position
// keeps its own links and values and is not reused. An entry that is not in the store leaves the
// store unchanged.
void del_sys_entry_ts(TsSysStore& st, TsSysValues v, int i, int j, int col_hint = 0,
                      int row_hint = 0);

// Adds to the entry of unknowns a and b (any order) of value array `v` through
// `add_sys_entry_ts`: the off-diagonal couplings of the windings.
Status add_sys_entry_sym(TsSysStore& st, TsSysValues v, int a, int b, double value);

// Builds the row links and entry columns of unknowns 1..n (`st.n`); n <= 0 does nothing.
void ts_sys_row_links(TsSysStore& st);

// Copies the field part of S for every further skew slice. first_elem: next_free before the
// element matrices were added; n_node and n_unknown: node unknowns of one slice and unknowns of
// the first block. status = 2 when the copies or the couplings would not fit (nothing written
// past the capacity; the store is then not usable for a solve).
Status ts_sys_replicate(TsSysStore& st, int first_elem, int n_slices, int n_node, int n_unknown);

// Unlinks from the column lists every off-diagonal entry whose row exceeds n (`st.n`).
void ts_sys_prune(TsSysStore& st);

// S := A + C for the diagonals and the column entries of columns 1..n_node.
void ts_sys_sum(TsSysStore& st, int n_node);

// out(i) = a(i) + b(i) for i = 1..n; n <= 0 leaves out untouched.
void sum_vec_ts(std::span<const double> a, std::span<const double> b, std::span<double> out,
                int n);

}  // namespace quelm::ts
