// The unsymmetric linked stores and their own complete LU factorisation (no pivoting, natural
// order, fill-in appended to the chains), with forward and backward substitution.
#include <algorithm>
#include <complex>
#include <vector>

#include "base/solver_flag.h"
#include "calc/solver/field_status.h"
#include "calc/solver/sparse_lu.h"
#include "calc/solver/sparse_store.h"

namespace quelm::calc {

namespace {

// Grows the arrays together so that `slot` becomes a valid index, at least doubling to keep
// repeated appends cheap. The length of `col` stands for all of them, so they must stay equally
// long. Slot 0 is the end mark of a chain, hence capacity + 1 elements at most: with 10 elements
// and capacity 15, asking for slot 12 gives min(max(13, 20), 16) = 16.
template <class Store>
void grow(Store& store, int slot, auto&... arrays) {
  slot = std::min(slot, store.capacity);
  if (slot < static_cast<int>(store.col.size())) return;
  const std::size_t size =
      std::min<std::size_t>(std::max<std::size_t>(slot + 1, store.col.size() * 2),
                            static_cast<std::size_t>(store.capacity) + 1);
  (arrays.resize(size, 0.0), ...);
  store.col.resize(size, 0);
  store.link.resize(size, 0);
}

// Value access of the two members: complex pairs of doubles, or one double.
struct ComRead {
  using V = std::complex<double>;
  const SysStoreCom& s;
  V u(int k) const { return {s.u_re[k], s.u_im[k]}; }
  V l(int k) const { return {s.l_re[k], s.l_im[k]}; }
};

struct VelRead {
  using V = double;
  const SysStoreVel& s;
  V u(int k) const { return s.u[k]; }
  V l(int k) const { return s.l[k]; }
};

struct ComAccess {
  using V = std::complex<double>;
  SysStoreCom& s;
  V u(int k) const { return {s.u_re[k], s.u_im[k]}; }
  V l(int k) const { return {s.l_re[k], s.l_im[k]}; }
  void set_u(int k, V v) const { s.u_re[k] = v.real(); s.u_im[k] = v.imag(); }
  void set_l(int k, V v) const { s.l_re[k] = v.real(); s.l_im[k] = v.imag(); }
  void reserve(int slot) const { s.reserve_slot(slot); }
  // conj(d) / |d|^2; false for a zero pivot.
  static bool invert(V d, V& inv) {
    // For d = 3 + 4i, m is 25 and the inverse 0.12 - 0.16i. The zero test is on the square, so a
    // pivot as small as 1e-170 underflows and is refused as well.
    const double m = d.real() * d.real() + d.imag() * d.imag();
    if (m == 0.0) return false;
    inv = V(d.real() / m, -d.imag() / m);
    return true;
  }
};

struct VelAccess {
  using V = double;
  SysStoreVel& s;
  V u(int k) const { return s.u[k]; }
  V l(int k) const { return s.l[k]; }
  void set_u(int k, V v) const { s.u[k] = v; }
  void set_l(int k, V v) const { s.l[k] = v; }
  void reserve(int slot) const { s.reserve_slot(slot); }
  // d (1/d^2); false for a zero pivot.
  static bool invert(V d, V& inv) {
    const double d2 = d * d;
    if (d2 == 0.0) return false;
    inv = d * (1.0 / d2);
    return true;
  }
};

// Sets up the layout the rest relies on: slots 1..n are the diagonals, kept in L, and each also
// heads the chain of its row through `link`. Slots from n + 1 on hold off-diagonal pairs, with
// A(row, col) in U and A(col, row) in L, where row < col. The capacity must be at least n, because
// reserving stops there while the loop writes up to slot n.
template <class Access, class Store>
void init_store(Access a, Store& store, int n, int& next_free) {
  next_free = n + 1;
  if (n < 0) return;
  a.reserve(n + 1);
  for (int i = 1; i <= n; ++i) {
    a.set_l(i, {});
    store.link[i] = 0;
    store.col[i] = i;
  }
  if (n + 1 <= store.capacity) store.col[n + 1] = 0;
}

// Creates a slot at the end of row `row`'s chain (after `last`, 0 for an empty chain).
// Returns the slot, or 0 when the store is full (nothing written).
template <class Access, class Store>
int append_slot(Access a, Store& store, int row, int last, int column, int& next_free) {
  const int s = next_free;
  if (s > store.capacity) return 0;
  a.reserve(s);
  if (last == 0) {
    store.link[row] = s;
  } else {
    store.link[last] = s;
  }
  store.col[s] = column;
  store.link[s] = 0;
  // Both halves are cleared because the caller sets only one of them, and the slot may still hold
  // values from an earlier use of the store.
  a.set_u(s, {});
  a.set_l(s, {});
  next_free = s + 1;
  return s;
}

// Adds v to A(i, j): the diagonal, or the U (i < j) or L (i > j) part of the pair's slot.
// In double precision.
template <class Access, class Store, class D>
void add_entry(Access a, Store& store, int i, int j, D v, int& next_free, int& flag) {
  using V = typename Access::V;
  const int slots = static_cast<int>(store.col.size());
  if (i < 1 || j < 1 || std::min(i, j) >= slots) return;
  if (i == j) {
    a.set_l(i, V(D(a.l(i)) + v));
    return;
  }
  const int row = std::min(i, j);
  const int column = std::max(i, j);
  const bool upper = i < j;
  int last = 0;
  for (int k = store.link[row]; k != 0; k = store.link[k]) {
    if (store.col[k] == column) {
      if (upper) {
        a.set_u(k, V(D(a.u(k)) + v));
      } else {
        a.set_l(k, V(D(a.l(k)) + v));
      }
      return;
    }
    last = k;
  }
  const int s = append_slot(a, store, row, last, column, next_free);
  if (s == 0) {
    flag = kStoreFull;
    return;
  }
  if (upper) {
    a.set_u(s, V(v));
  } else {
    a.set_l(s, V(v));
  }
  // Raised as soon as the last slot is taken, although this value was stored: with capacity 10,
  // the entry put in slot 10 sets the flag, and the next new pair is dropped.
  if (store.capacity < s + 1) flag = kStoreFull;
}

// Adds u to position (k, j), k != j, of the factor being formed: U of row k's slot for column
// j when k < j, L of row j's slot for column k when k > j; a missing slot is created.
// False when the store ran full.
template <class Access, class Store>
bool update(Access a, Store& store, int k, int j, typename Access::V u, int& next_free) {
  const int row = std::min(k, j);
  const int column = std::max(k, j);
  const bool upper = k < j;
  int last = 0;
  for (int m = store.link[row]; m != 0; m = store.link[m]) {
    if (store.col[m] == column) {
      if (upper) {
        a.set_u(m, a.u(m) + u);
      } else {
        a.set_l(m, a.l(m) + u);
      }
      return true;
    }
    last = m;
  }
  const int s = append_slot(a, store, row, last, column, next_free);
  if (s == 0) return false;
  if (upper) {
    a.set_u(s, u);
  } else {
    a.set_l(s, u);
  }
  // False also when u was stored but took the last slot, so the factorisation stops before an
  // append can fail.
  return store.capacity >= next_free;
}

// Eliminates row by row in place: each pivot is replaced by its inverse, and the rest of its row
// and column by the negated multipliers that `substitute` adds up. The assembled matrix is lost,
// and an error return leaves it half eliminated, so it must be assembled again before another
// attempt. Without row exchanges a zero pivot ends the work even if the matrix is regular, as with
// rows (0, 1) and (1, 0).
template <class Access, class Store>
Status factorise(Access a, Store& store, int n, int& next_free) {
  int status = 0;
  using V = typename Access::V;
  for (int i = 1; i <= n - 1; ++i) {
    V delta;
    if (!Access::invert(a.l(i), delta)) {
      status = kStatusSolver;
      return status;
    }
    a.set_l(i, delta);
    for (int h = store.link[i]; h != 0; h = store.link[h]) {
      const int j = store.col[h];
      const V w = -(a.u(h) * delta);
      // Subtracts L(k, i) U(i, j) / pivot from A(k, j). Columns in the chain of row i are all
      // greater than i, so fill-in extends only later chains, never the one being walked. Slots
      // are addressed by index, so the arrays may be reallocated meanwhile.
      for (int c = store.link[i]; c != 0; c = store.link[c]) {
        const int k = store.col[c];
        const V u = a.l(c) * w;
        if (k == j) {
          a.set_l(j, a.l(j) + u);
        } else if (!update(a, store, k, j, u, next_free)) {
          status = kStoreFull;
          return status;
        }
      }
    }
    // Scaling has to wait until the updates above have used the unscaled values. For rows (4, 2)
    // and (6, 8) the second diagonal first becomes 8 - 6 * 2 / 4 = 5, then U turns into -0.5 and L
    // into -1.5.
    for (int c = store.link[i]; c != 0; c = store.link[c]) {
      a.set_u(c, -(a.u(c) * delta));
      a.set_l(c, -(a.l(c) * delta));
    }
  }
  if (n >= 1) {
    V delta;
    if (!Access::invert(a.l(n), delta)) {
      status = kStatusSolver;
      return status;
    }
    a.set_l(n, delta);
  }
  return status;
}

// Forward and backward substitution in double precision, on the work vector x (1..n at x[0..]).
template <class Read, class Store, class V>
void substitute(Read a, const Store& store, std::vector<V>& x, int n) {
  using D = V;
  auto get = [&](int i) { return x[static_cast<std::size_t>(i - 1)]; };
  auto set = [&](int i, V v) { x[static_cast<std::size_t>(i - 1)] = v; };
  if (n < 1) return;
  for (int i = 1; i <= n - 1; ++i) {
    // The stored L is already divided by the pivot, so the later rows need x(i) as it was before
    // its own division. Continuing the example with right-hand side (10, 30): x(2) = 30 - 1.5 * 10
    // = 15, then x(1) = 10 / 4 = 2.5.
    const V t = get(i);
    for (int e = store.link[i]; e != 0; e = store.link[e]) {
      const int k = store.col[e];
      set(k, V(D(get(k)) + D(a.l(e) * t)));
    }
    set(i, a.l(i) * t);
  }
  set(n, a.l(n) * get(n));
  // Runs downwards because row i needs the final values of the unknowns after it. In the example
  // x(2) = 15 / 5 = 3, so x(1) = 2.5 - 0.5 * 3 = 1.
  for (int i = n - 1; i >= 1; --i) {
    D sum = D(get(i));
    for (int e = store.link[i]; e != 0; e = store.link[e]) sum += D(a.u(e) * get(store.col[e]));
    set(i, V(sum));
  }
}

}  // namespace

void SysStoreCom::reserve_slot(int slot) { grow(*this, slot, u_re, u_im, l_re, l_im); }

void SysStoreVel::reserve_slot(int slot) { grow(*this, slot, u, l); }

void init_sys_com(SysStoreCom& store, int n, int& next_free) {
  init_store(ComAccess{store}, store, n, next_free);
}

void add_ele_sys_com(int i, int j, double re, double im, SysStoreCom& store, int& next_free,
                     int& flag) {
  // In this mode the entry goes to the sparse LU instead; the store, `next_free` and `flag` stay
  // untouched.
  if (get_solver_flag() == 1) {
    sparse_lu_add(i, j, re, im);
    return;
  }
  add_entry(ComAccess{store}, store, i, j, std::complex<double>(re, im), next_free, flag);
}

// `next_free` must come straight from the assembly, since fill-in takes its slots from there on
// and advances it.
Status fact_sys_com(SysStoreCom& store, int n, int& next_free) {
  return factorise(ComAccess{store}, store, n, next_free);
}

// Takes the right-hand side in x and overwrites it with the solution. The store must already be
// factorised; it is only read, so further right-hand sides can follow.
void solve_sys_com(std::span<float> x_re, std::span<float> x_im, const SysStoreCom& store,
                   int n) {
  if (n < 1) return;
  std::vector<std::complex<double>> x(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) x[i] = {x_re[i], x_im[i]};
  substitute(ComRead{store}, store, x, n);
  for (int i = 0; i < n; ++i) {
    x_re[i] = static_cast<float>(x[i].real());
    x_im[i] = static_cast<float>(x[i].imag());
  }
}

// Needs the store as assembled, before `fact_sys_com`, which replaces the entries by inverse
// pivots and multipliers. Each chain slot yields two entries, one on either side of the diagonal.
void sparse_lu_from_store(const SysStoreCom& store, int n) {
  sparse_lu_clear();
  for (int i = 1; i <= n; ++i) {
    const auto I = static_cast<std::size_t>(i);
    sparse_lu_add(i, i, store.l_re[I], store.l_im[I]);
    for (int k = store.link[I]; k != 0; k = store.link[static_cast<std::size_t>(k)]) {
      const auto K = static_cast<std::size_t>(k);
      const int j = store.col[K];
      if (j > n) continue;
      sparse_lu_add(i, j, store.u_re[K], store.u_im[K]);
      sparse_lu_add(j, i, store.l_re[K], store.l_im[K]);
    }
  }
}

void init_sys_vel(SysStoreVel& store, int n, int& next_free) {
  init_store(VelAccess{store}, store, n, next_free);
}

void add_ele_sys_vel(int i, int j, double value, SysStoreVel& store, int& next_free,
                     int& flag) {
  if (get_solver_flag() == 1) {
    sparse_lu_vel_add(i, j, value);
    return;
  }
  add_entry(VelAccess{store}, store, i, j, value, next_free, flag);
}

Status fact_sys_vel(SysStoreVel& store, int n, int& next_free) {
  return factorise(VelAccess{store}, store, n, next_free);
}

void solve_sys_vel(std::span<float> x, const SysStoreVel& store, int n) {
  if (n < 1) return;
  // Works on a double copy so that rounding to float happens once, at the end; entries of x beyond
  // n are left alone.
  std::vector<double> w(x.begin(), x.begin() + n);
  substitute(VelRead{store}, store, w, n);
  for (int i = 0; i < n; ++i) x[i] = static_cast<float>(w[i]);
}

}  // namespace quelm::calc
