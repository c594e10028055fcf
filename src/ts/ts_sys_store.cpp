#include "ts/ts_sys_store.h"

#include <algorithm>

#include "ts/ts_system.h"

namespace quelm::ts {

namespace {


// Appends position d at the end of the row list of row r (an empty list starts at the
// diagonal position r).
void store_append_to_row(TsSysStore& st, int r, int d) {
  int k = r;
  while (st.row_next[ts_at(k)] != 0) k = st.row_next[ts_at(k)];
  st.row_next[ts_at(k)] = d;
}

// A new off-diagonal position (row r > column c) at the end of column c's list; every value
// array 0 there. Returns the position, 0 when the store is full (flag 2, nothing written).
int store_new_position(TsSysStore& st, int r, int c, int last_in_col, int& flag) {
  const int d = st.next_free;
  if (d > st.capacity()) {
    flag = kTsSysFull;
    return 0;
  }
  st.reserve_slot(d);
  calc::SysStoreIt& g = st.structure;
  if (last_in_col == 0) {
    g.link[ts_at(c)] = d;
  } else {
    g.link[ts_at(last_in_col)] = d;
  }
  g.col[ts_at(d)] = r;
  g.link[ts_at(d)] = 0;
  g.values[ts_at(d)] = 0.0;
  st.c[ts_at(d)] = 0.0;
  st.s[ts_at(d)] = 0.0;
  st.col[ts_at(d)] = c;
  st.row_next[ts_at(d)] = 0;
  st.next_free = d + 1;
  if (st.next_free >= st.capacity()) flag = kTsSysFull;
  return d;
}

// Position of (r, c), r > c, in column c's list, or 0; `last` receives the list's last position
// (0 when empty) when the entry is absent.
int store_find_in_column(const TsSysStore& st, int r, int c, int& last) {
  last = 0;
  for (int k = st.next(c); k != 0; k = st.next(k)) {
    if (st.row(k) == r) return k;
    last = k;
  }
  return 0;
}

// An off-diagonal entry needs a column of the system; its row may lie beyond it (the discard
// slot n + 1 and the rows the pruning removes).
bool store_valid_pair(const TsSysStore& st, int c, int r) {
  return c >= 1 && c <= st.n && r <= kTsSysUnknowns + 1;
}

}  // namespace

TsSysStore::TsSysStore() = default;

std::vector<double>& TsSysStore::values(TsSysValues v) {
  switch (v) {
    case TsSysValues::a: return structure.values;
    case TsSysValues::c: return c;
    case TsSysValues::s: break;
  }
  return s;
}

const std::vector<double>& TsSysStore::values(TsSysValues v) const {
  return const_cast<TsSysStore*>(this)->values(v);
}

void TsSysStore::reserve_slot(int slot) {
  structure.reserve_slot(slot);
  const std::size_t size = structure.values.size();
  if (c.size() < size) {
    c.resize(size, 0.0);
    s.resize(size, 0.0);
    row_next.resize(size, 0);
    col.resize(size, 0);
  }
}

TsSysStore& ts_sys_store() {
  TsSystem& s = ts_system();
  if (!s.it_store) s.it_store = std::make_unique<TsSysStore>();
  return *s.it_store;
}

int init_sys_ts(TsSysStore& st, int n) {
  if (n > kTsSysUnknowns) return 306;
  n = std::max(n, 0);
  st.reserve_slot(n + 1);
  // Positions of an earlier system keep no value the new one could read.
  std::fill(st.c.begin(), st.c.end(), 0.0);
  std::fill(st.s.begin(), st.s.end(), 0.0);
  std::fill(st.row_next.begin(), st.row_next.end(), 0);
  std::fill(st.col.begin(), st.col.end(), 0);
  st.rhs.assign(ts_at(n) + 1, 0.0);  // and the discard slot n + 1
  calc::init_sys_it(st.structure, st.rhs, n, st.next_free);
  st.n = n;
  for (int i = 1; i <= n; ++i) st.col[ts_at(i)] = i;
  return 0;
}

Status add_sys_entry_col(TsSysStore& st, TsSysValues v, int i, int j, double value) {
  int status = 0;
  if (i == j) {
    if (i >= 1 && i <= st.n) st.values(v)[ts_at(i)] += value;
    return status;
  }
  const int c = std::min(i, j);
  const int r = std::max(i, j);
  if (!store_valid_pair(st, c, r)) return status;
  int last = 0;
  int k = store_find_in_column(st, r, c, last);
  if (k == 0) k = store_new_position(st, r, c, last, status);
  if (k != 0) st.values(v)[ts_at(k)] += value;
  return status;
}

double add_sys_entry_ts(TsSysStore& st, TsSysValues v, int i, int j, double value, int& flag) {
  if (i == j) {
    if (i < 1 || i > st.n) return 0.0;  // the discard slot has no diagonal
    std::vector<double>& val = st.values(v);
    val[ts_at(i)] += value;
    return val[ts_at(i)];
  }
  const int c = std::min(i, j);
  const int r = std::max(i, j);
  if (!store_valid_pair(st, c, r)) return 0.0;
  int last = 0;
  int k = store_find_in_column(st, r, c, last);
  if (k == 0) {
    k = store_new_position(st, r, c, last, flag);
    if (k == 0) return 0.0;
    if (r <= st.n) store_append_to_row(st, r, k);  // a row beyond n has no list
  }
  std::vector<double>& val = st.values(v);
  val[ts_at(k)] += value;
  return val[ts_at(k)];
}

void del_sys_entry_ts(TsSysStore& st, TsSysValues v, int i, int j, int col_hint, int row_hint) {
  if (i == j) {
    if (i >= 1 && i <= st.n) st.values(v)[ts_at(i)] = 0.0;
    return;
  }
  const int c = std::min(i, j);
  const int r = std::max(i, j);
  if (!store_valid_pair(st, c, r)) return;
  calc::SysStoreIt& g = st.structure;
  const int size = static_cast<int>(g.values.size());
  // Column list of c: the position after `prev` when it holds row r.
  int prev = 0;
  if (col_hint >= 1 && col_hint < size) {
    const int k = g.link[ts_at(col_hint)];
    if (k != 0 && st.row(k) == r) prev = col_hint;
  }
  if (prev == 0) {
    for (int p = c, k = st.next(c); k != 0; p = k, k = st.next(k)) {
      if (st.row(k) == r) {
        prev = p;
        break;
      }
    }
  }
  if (prev == 0) return;
  const int d = g.link[ts_at(prev)];
  g.link[ts_at(prev)] = g.link[ts_at(d)];
  // A row beyond n has no list (its position r is none of its own, or beyond the store).
  if (r > st.n) return;
  // Row list of r: the position after `prev` whose column is c.
  prev = 0;
  if (row_hint >= 1 && row_hint < size && st.row_next[ts_at(row_hint)] == d) prev = row_hint;
  if (prev == 0) {
    for (int p = r, k = st.row_next[ts_at(r)]; k != 0; p = k, k = st.row_next[ts_at(k)]) {
      if (k == d) {
        prev = p;
        break;
      }
    }
  }
  if (prev != 0) st.row_next[ts_at(prev)] = st.row_next[ts_at(d)];
}

Status add_sys_entry_sym(TsSysStore& st, TsSysValues v, int a, int b, double value) {
  int status = 0;
  add_sys_entry_ts(st, v, a, b, value, status);
  return status;
}

void ts_sys_row_links(TsSysStore& st) {
  const int n = st.n;
  if (n <= 0) return;
  st.reserve_slot(st.next_free);
  std::vector<int> tail(ts_at(n) + 1);
  for (int i = 1; i <= n; ++i) {
    st.row_next[ts_at(i)] = 0;
    tail[ts_at(i)] = i;
  }
  for (int c = 1; c <= n; ++c) {
    st.col[ts_at(c)] = c;
    for (int k = st.next(c); k != 0; k = st.next(k)) {
      st.col[ts_at(k)] = c;
      st.row_next[ts_at(k)] = 0;
      const int r = st.row(k);
      if (r < 1 || r > n) continue;  // the discard row: no diagonal, no row list
      st.row_next[ts_at(tail[ts_at(r)])] = k;
      tail[ts_at(r)] = k;
    }
  }
}

Status ts_sys_replicate(TsSysStore& st, int first_elem, int n_slices, int n_node, int n_unknown) {
  int status = 0;
  if (n_slices <= 1) return status;
  const int big_n = n_node;
  const int big_u = n_unknown;
  const int e = st.next_free;
  const int t = e - first_elem;
  const long long last = static_cast<long long>(e) + static_cast<long long>(n_slices - 1) * t - 1;
  const long long last_unknown = static_cast<long long>(big_u) + (n_slices - 1LL) * big_n;
  if (t < 0 || first_elem < 1 || last > st.capacity() || last_unknown > st.n) {
    status = kTsSysFull;
    return status;
  }
  st.reserve_slot(static_cast<int>(last));
  calc::SysStoreIt& g = st.structure;
  // The copied column lists hold only entries of node rows and node columns: for every position
  // k of the element part, the next such position of its column after k (`node_next`), and for
  // every node column its first one (`node_head`).
  auto node_entry = [&](int k) {
    return st.row(k) >= 1 && st.row(k) <= big_n && st.col[ts_at(k)] >= 1 && st.col[ts_at(k)] <= big_n;
  };
  std::vector<int> node_next(ts_at(std::max(t, 0)), 0);
  std::vector<int> node_head(ts_at(big_n) + 1, 0);
  for (int c = 1; c <= big_n; ++c) {
    int prev = 0;  // last node entry met
    for (int k = st.next(c); k != 0; k = st.next(k)) {
      if (k < first_elem || k >= e || !node_entry(k)) continue;
      if (prev == 0) {
        node_head[ts_at(c)] = k;
      } else {
        node_next[ts_at(prev - first_elem)] = k;
      }
      prev = k;
    }
  }
  for (int sl = 2; sl <= n_slices; ++sl) {
    const int m = big_u + (sl - 2) * big_n;
    const int p = (sl - 1) * t;
    for (int c = 1; c <= big_n; ++c) {
      const int d = m + c;
      g.values[ts_at(d)] = g.values[ts_at(c)];
      st.c[ts_at(d)] = st.c[ts_at(c)];
      st.s[ts_at(d)] = st.s[ts_at(c)];
      g.link[ts_at(d)] = node_head[ts_at(c)] == 0 ? 0 : node_head[ts_at(c)] + p;
      const int rn = st.row_next[ts_at(c)];
      g.col[ts_at(d)] = d;
      st.col[ts_at(d)] = d;
      st.row_next[ts_at(d)] = rn == 0 ? 0 : rn + p;
    }
    for (int k = first_elem; k < e; ++k) {
      const int d = k + p;
      g.values[ts_at(d)] = g.values[ts_at(k)];
      st.c[ts_at(d)] = st.c[ts_at(k)];
      st.s[ts_at(d)] = st.s[ts_at(k)];
      g.col[ts_at(d)] = st.row(k) + m;
      st.col[ts_at(d)] = st.col[ts_at(k)] + m;
      if (node_entry(k)) {
        const int nn = node_next[ts_at(k - first_elem)];
        g.link[ts_at(d)] = nn == 0 ? 0 : nn + p;
        const int rn = st.row_next[ts_at(k)];
        st.row_next[ts_at(d)] = rn == 0 ? 0 : rn + p;
      } else {  // an entry of a further unknown: coupled below, the copy stays unlinked
        g.link[ts_at(d)] = 0;
        st.row_next[ts_at(d)] = 0;
      }
    }
  }
  st.next_free = static_cast<int>(last) + 1;
  if (big_u > big_n) {
    for (int u = big_n + 1; u <= big_u; ++u) {
      // The entries met before the walk adds its own (appended at the row's end, columns > N).
      std::vector<std::pair<int, double>> row_entries;
      for (int k = st.row_next[ts_at(u)]; k != 0; k = st.row_next[ts_at(k)]) {
        const int c = st.col[ts_at(k)];
        if (c >= 1 && c <= big_n) row_entries.emplace_back(c, st.s[ts_at(k)]);
      }
      for (const auto& [c, value] : row_entries) {
        for (int sl = 2; sl <= n_slices; ++sl) {
          add_sys_entry_ts(st, TsSysValues::s, u, c + big_u + (sl - 2) * big_n, value, status);
          if (status != 0) return status;
        }
      }
    }
    for (int u = big_n + 1; u <= big_u; ++u) {
      st.s[ts_at(u)] *= n_slices;
      for (int k = st.next(u); k != 0 && st.row(k) <= big_u; k = st.next(k)) {
        st.s[ts_at(k)] *= n_slices;
      }
      st.rhs[ts_at(u - 1)] *= n_slices;
    }
  }
  return status;
}

void ts_sys_prune(TsSysStore& st) {
  const int n = st.n;
  calc::SysStoreIt& g = st.structure;
  for (int c = 1; c <= n; ++c) {
    int prev = c;
    for (int k = g.link[ts_at(c)]; k != 0; k = g.link[ts_at(k)]) {
      if (st.row(k) > n) {
        g.link[ts_at(prev)] = g.link[ts_at(k)];
      } else {
        prev = k;
      }
    }
  }
}

void ts_sys_sum(TsSysStore& st, int n_node) {
  st.reserve_slot(st.next_free);
  const std::vector<double>& a = st.structure.values;
  for (int c = 1; c <= n_node; ++c) {
    st.s[ts_at(c)] = a[ts_at(c)] + st.c[ts_at(c)];
    for (int k = st.next(c); k != 0; k = st.next(k)) st.s[ts_at(k)] = a[ts_at(k)] + st.c[ts_at(k)];
  }
}

void sum_vec_ts(std::span<const double> a, std::span<const double> b, std::span<double> out,
                int n) {
  for (int i = 0; i < n; ++i) out[ts_at(i)] = a[ts_at(i)] + b[ts_at(i)];
}

}  // namespace quelm::ts
