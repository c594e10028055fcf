// The linked sparse stores of the system matrices and the entry points of the assembly.
//
// All stores hold their values in double precision.
//
// Symmetric store (`sys_store_it`): slots numbered from 1; slots 1..n hold the diagonal
// a(i,i) with col(i) = i and link(i) = first slot of row i's list (0 = empty); every other slot
// holds one entry (i, j), j > i, of row i's list: its column and the next slot of the list.
// Only the diagonal and the upper triangle are stored; off-diagonal slots are numbered from
// n + 1 in the order of their creation and never freed within one assembly.
//
// Unsymmetric stores (`sys_store_com`, complex, and `sys_store_vel`, real): the same chains,
// but an off-diagonal slot of row i with column j > i holds both A(i, j) (U) and A(j, i) (L);
// the diagonal slots hold A(i, i) in L. The own LU factorisation overwrites them with the
// factors and appends fill-in slots.
//
// The arrays grow on demand up to the store's capacity; the capacity semantics (the flag 2
// and the slots never written beyond it) are those of fixed arrays.
#pragma once

#include <span>
#include <vector>

#include "base/status.h"

namespace quelm::calc {

// Capacity of the symmetric store of the magnetostatic solution and its equation limit.
inline constexpr int kStaticSlots = 400000;
inline constexpr int kMaxEquations = 80000;
// Capacity of the stores of the time-harmonic and velocity solutions.
inline constexpr int kUnsymSlots = 7500000;

// Status of a store that ran full.
inline constexpr int kStoreFull = 2;

struct SysStoreIt {
  explicit SysStoreIt(int slots = kStaticSlots) : capacity(slots) {}
  int capacity;
  std::vector<double> values;  // index = slot number (0 unused)
  std::vector<int> col;
  std::vector<int> link;
  // Makes slot numbers up to `slot` addressable (never beyond the capacity).
  void reserve_slot(int slot);
};

// Prepares an empty system of n equations: the diagonal slots and rhs(1..n) cleared,
// next_free = n + 1.
void init_sys_it(SysStoreIt& store, std::span<double> rhs, int n, int& next_free);

// Adds `value` to the matrix entry (i, j) (equation numbers from 1). With the direct solver
// chosen it goes to the triplet list of the symmetric direct solver; otherwise into the store:
// the diagonal, or the slot of (i, j) in row i's list, created at the list's end when missing
// (flag = 2 once slot capacity - 1 is created; nothing is written beyond the capacity). An entry
// with j < i is ignored by the store. `flag` is never cleared here.
void add_sys_entry(int i, int j, double value, SysStoreIt& store, int& next_free, int& flag);

// One hand-over to the symmetric system, kept for later: the matrix entry (row, col) of
// equation numbers from 1, or for col = 0 the right-hand side of equation row.
struct SysEntry {
  int row = 0;
  int col = 0;
  double value = 0.0;
};

// Makes the hand-overs in their order: rhs[row - 1] += value, or the entry through
// `add_sys_entry` (with the direct solver chosen, appended to its triplet list at once).
// Returns the store's flag (0, or 2 when full: the hand-overs after the one that filled it are
// left out).
[[nodiscard]] int add_sys_entries(std::span<const SysEntry> entries, std::span<double> rhs, SysStoreIt& store,
                    int& next_free);

// y = A x for the symmetric matrix held in the store (mirrored upper triangle); y(1..n) only,
// nothing for n <= 0.
void mtx_vec_mult(const SysStoreIt& store, std::span<const double> x, std::span<double> y,
                  int n);

// The complex unsymmetric store: real and imaginary parts in separate arrays.
struct SysStoreCom {
  explicit SysStoreCom(int slots = kUnsymSlots) : capacity(slots) {}
  int capacity;
  std::vector<double> u_re, u_im, l_re, l_im;
  std::vector<int> col;
  std::vector<int> link;
  void reserve_slot(int slot);
};

// The real unsymmetric store of the velocity solution.
struct SysStoreVel {
  explicit SysStoreVel(int slots = kUnsymSlots) : capacity(slots) {}
  int capacity;
  std::vector<double> u, l;
  std::vector<int> col;
  std::vector<int> link;
  void reserve_slot(int slot);
};

void init_sys_com(SysStoreCom& store, int n, int& next_free);
// Adds re + i im to A(i, j); with the direct solver chosen, to the complex LU triplet list.
// flag = 2 when a created slot reaches the capacity.
void add_ele_sys_com(int i, int j, double re, double im, SysStoreCom& store, int& next_free,
                     int& flag);
// Complete LU factorisation without pivoting, in the natural order, with fill-in.
// status 0; 2 when the store ran full (the factorisation stops at once); 309 on a zero pivot.
Status fact_sys_com(SysStoreCom& store, int n, int& next_free);
// Overwrites (x_re, x_im) with the solution, using the factors.
void solve_sys_com(std::span<float> x_re, std::span<float> x_im, const SysStoreCom& store, int n);
// The system of n equations in the store (not factorised) handed to the complex sparse LU's
// list, which it replaces (`sparse_lu_factor` factorises it).
void sparse_lu_from_store(const SysStoreCom& store, int n);

void init_sys_vel(SysStoreVel& store, int n, int& next_free);
void add_ele_sys_vel(int i, int j, double value, SysStoreVel& store, int& next_free, int& flag);
Status fact_sys_vel(SysStoreVel& store, int n, int& next_free);
void solve_sys_vel(std::span<float> x, const SysStoreVel& store, int n);

}  // namespace quelm::calc
