// The symmetric linked store and the assembly front of the symmetric systems.
#include <algorithm>

#include "base/solver_flag.h"
#include "calc/solver/sparse_chol.h"
#include "calc/solver/sparse_store.h"

namespace quelm::calc {

void SysStoreIt::reserve_slot(int slot) {
  slot = std::min(slot, capacity);
  if (slot < static_cast<int>(values.size())) return;
  const std::size_t size =
      std::min<std::size_t>(std::max<std::size_t>(slot + 1, values.size() * 2), capacity + 1);
  values.resize(size, 0.0);
  col.resize(size, 0);
  link.resize(size, 0);
}

void init_sys_it(SysStoreIt& store, std::span<double> rhs, int n, int& next_free) {
  next_free = n + 1;
  if (n < 0) return;
  store.reserve_slot(n + 1);
  for (int i = 1; i <= n; ++i) {
    store.col[i] = i;
    store.link[i] = 0;
    store.values[i] = 0.0;
    rhs[i - 1] = 0.0;
  }
  if (n + 1 <= store.capacity) store.col[n + 1] = 0;
}

void add_sys_entry(int i, int j, double value, SysStoreIt& store, int& next_free, int& flag) {
  if (get_solver_flag() == 1) {
    sparse_chol_add(i, j, value);
    return;
  }
  // Equation numbers outside the store are a caller error; they are never written.
  const int slots = static_cast<int>(store.values.size());
  if (i < 1 || j < 1 || i >= slots) return;
  if (i == j) {
    store.values[i] += value;
    return;
  }
  if (j < i) return;
  int last = 0;
  for (int k = store.link[i]; k != 0; k = store.link[k]) {
    if (store.col[k] == j) {
      store.values[k] += value;
      return;
    }
    last = k;
  }
  const int s = next_free;
  if (s > store.capacity) {  // full: the entry is dropped, the flag is already raised
    flag = kStoreFull;
    return;
  }
  store.reserve_slot(s);
  if (last == 0) {
    store.link[i] = s;
  } else {
    store.link[last] = s;
  }
  store.values[s] = value;
  store.col[s] = j;
  store.link[s] = 0;
  next_free = s + 1;
  if (s + 1 >= store.capacity) flag = kStoreFull;
}

int add_sys_entries(std::span<const SysEntry> entries, std::span<double> rhs, SysStoreIt& store,
                    int& next_free) {
  if (get_solver_flag() == 1) {
    sparse_chol_add_entries(entries, rhs);
    return 0;
  }
  int flag = 0;
  for (const SysEntry& a : entries) {
    if (a.col == 0) {
      rhs[a.row - 1] += a.value;
      continue;
    }
    add_sys_entry(a.row, a.col, a.value, store, next_free, flag);
    if (flag != 0) return flag;
  }
  return flag;
}

void mtx_vec_mult(const SysStoreIt& store, std::span<const double> x, std::span<double> y,
                  int n) {
  if (n <= 0) return;
  for (int i = 0; i < n; ++i) y[i] = 0.0;
  // Every stored entry (i, j), j > i, stands for a(i, j) and its mirror a(j, i); only the first
  // slot of a column in a row counts, as a walk of the row list for each pair would find it.
  for (int i = 1; i <= n; ++i) {
    y[i - 1] += store.values[i] * x[i - 1];
    for (int k = store.link[i]; k != 0; k = store.link[k]) {
      const int j = store.col[k];
      if (j < 1 || j > n) continue;
      bool first = true;
      for (int m = store.link[i]; m != k; m = store.link[m]) {
        if (store.col[m] == j) {
          first = false;
          break;
        }
      }
      if (!first) continue;
      y[i - 1] += store.values[k] * x[j - 1];
      y[j - 1] += store.values[k] * x[i - 1];
    }
  }
}

}  // namespace quelm::calc
