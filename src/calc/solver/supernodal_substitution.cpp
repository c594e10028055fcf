// The forward and backward substitutions with the kept supernodal LL^T factor.
//
// CHOLMOD's factor holds, for supernode s, the columns super[s] .. super[s+1]-1 of L as one
// dense column-major block of the rows s[pi[s]] .. (the supernode's own columns first, then
// the rows below its triangle, ascending) at x[px[s]]. The library's own solve makes a BLAS
// call or two per supernode, and on the factors of a machine's cross-section most supernodes
// hold a few columns: the calls, not the arithmetic, were most of a solve. Here each supernode
// is a loop over its block.
//
// The factor's columns are in postorder, so that every subtree of the supernodal tree is a run
// of supernodes and of columns, and the rows below a supernode's triangle are its ancestors'
// columns. Disjoint subtrees are substituted apart: forward, each writes its own columns and
// sums what it takes from its ancestors' columns in a room of its own, added in a fixed order
// before the ancestors (`top`) are substituted; backward, the ancestors go first and each
// subtree then reads their final values and writes its own columns. Which subtrees go apart
// follows from the pattern of the factor alone.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "calc/solver/eigen_bridge.h"
#include "platform/parallel_blocks.h"

namespace quelm::calc {

namespace {

// Subtrees taken apart where the factor has at least this many columns (below it a solve is
// too short for threads to pay), and how many: enough to keep a dozen threads busy with
// subtrees of unequal weight.
constexpr int kSubstitutionApartFrom = 8000;
constexpr int kSubstitutionSubtrees = 24;

// The dot product of m values, in four running sums (the same order on every call).
double block_dot(const double* a, const double* b, int m) {
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  int i = 0;
  for (; i + 4 <= m; i += 4) {
    s0 += a[i] * b[i];
    s1 += a[i + 1] * b[i + 1];
    s2 += a[i + 2] * b[i + 2];
    s3 += a[i + 3] * b[i + 3];
  }
  for (; i < m; ++i) s0 += a[i] * b[i];
  return (s0 + s1) + (s2 + s3);
}

// t += L_below x over the nscol columns of a supernode's block below its triangle (column j at
// cols + j * stride): each t[i] takes the columns' products in column order, as one column at
// a time would add them, but is read and written once for every four columns.
void below_product(const double* cols, std::size_t stride, int nscol, const double* x, int m,
                   double* t) {
  int j = 0;
  for (; j + 4 <= nscol; j += 4) {
    const double* c0 = cols + static_cast<std::size_t>(j) * stride;
    const double* c1 = c0 + stride;
    const double* c2 = c1 + stride;
    const double* c3 = c2 + stride;
    const double x0 = x[j], x1 = x[j + 1], x2 = x[j + 2], x3 = x[j + 3];
    for (int i = 0; i < m; ++i) {
      t[i] = (((t[i] + c0[i] * x0) + c1[i] * x1) + c2[i] * x2) + c3[i] * x3;
    }
  }
  for (; j + 2 <= nscol; j += 2) {
    const double* c0 = cols + static_cast<std::size_t>(j) * stride;
    const double* c1 = c0 + stride;
    const double x0 = x[j], x1 = x[j + 1];
    for (int i = 0; i < m; ++i) t[i] = (t[i] + c0[i] * x0) + c1[i] * x1;
  }
  for (; j < nscol; ++j) {
    const double* c0 = cols + static_cast<std::size_t>(j) * stride;
    const double x0 = x[j];
    for (int i = 0; i < m; ++i) t[i] += c0[i] * x0;
  }
}

// The arrays of a supernodal factor of int indices.
struct SuperArrays {
  int n = 0, nsuper = 0;
  const int* super = nullptr;
  const int* pi = nullptr;
  const int* px = nullptr;
  const int* rows = nullptr;
  const double* x = nullptr;
};

SuperArrays arrays_of(const cholmod_factor* f) {
  SuperArrays a;
  a.n = static_cast<int>(f->n);
  a.nsuper = static_cast<int>(f->nsuper);
  a.super = static_cast<const int*>(f->super);
  a.pi = static_cast<const int*>(f->pi);
  a.px = static_cast<const int*>(f->px);
  a.rows = static_cast<const int*>(f->s);
  a.x = static_cast<const double*>(f->x);
  return a;
}

// Supernode s: its first column, its columns and its rows below the triangle (their indices
// at `rows`), its block of values.
struct SuperBlock {
  int first = 0, nscol = 0, m = 0;
  const int* rows = nullptr;
  const double* values = nullptr;
};

SuperBlock block_of(const SuperArrays& f, int s) {
  SuperBlock b;
  b.first = f.super[s];
  b.nscol = f.super[s + 1] - b.first;
  b.m = f.pi[s + 1] - f.pi[s] - b.nscol;
  b.rows = f.rows + f.pi[s] + b.nscol;
  b.values = f.x + f.px[s];
  return b;
}

}  // namespace

void KeptSupernodal::analyzePattern(const RealSparse& a) {
  plan_ = SubstitutionPlan{};
  lower_outer_.clear();
  lower_inner_.clear();
  from_.clear();
  SupernodalSolver::analyzePattern(a);
}

bool KeptSupernodal::holds_factor(Eigen::Index n) const {
  const cholmod_factor* f = m_cholmodFactor;
  return f != nullptr && m_info == Eigen::Success && f->is_super && f->is_ll &&
         f->itype == CHOLMOD_INT && f->xtype == CHOLMOD_REAL && f->dtype == CHOLMOD_DOUBLE &&
         f->Perm != nullptr && f->minor == f->n && static_cast<Eigen::Index>(f->n) == n;
}

void KeptSupernodal::plan_substitutions() {
  SubstitutionPlan& p = plan_;
  p = SubstitutionPlan{};
  p.made = true;
  const SuperArrays f = arrays_of(m_cholmodFactor);
  const auto count = static_cast<std::size_t>(f.nsuper);
  for (int s = 0; s < f.nsuper; ++s) {
    p.most_rows = std::max(p.most_rows, f.pi[s + 1] - f.pi[s] - (f.super[s + 1] - f.super[s]));
  }
  const auto whole_as_top = [&] {
    p.first.clear();
    p.last.clear();
    p.column_end.clear();
    p.top.clear();
    p.top_columns.clear();
    p.top_slot.clear();
    for (int s = 0; s < f.nsuper; ++s) p.top.push_back(s);
    p.room.assign(static_cast<std::size_t>(p.most_rows), 0.0);
  };
  // The tree: a supernode's parent holds the first row below its triangle.
  std::vector<int> super_of(static_cast<std::size_t>(f.n));
  for (int s = 0; s < f.nsuper; ++s) {
    for (int c = f.super[s]; c < f.super[s + 1]; ++c) super_of[static_cast<std::size_t>(c)] = s;
  }
  std::vector<int> parent(count, -1), first(count), size(count, 1);
  std::vector<double> weight(count);
  for (int s = 0; s < f.nsuper; ++s) {
    const int nscol = f.super[s + 1] - f.super[s];
    const int nsrow = f.pi[s + 1] - f.pi[s];
    weight[static_cast<std::size_t>(s)] += static_cast<double>(nscol) * nsrow;
    first[static_cast<std::size_t>(s)] = s;
    if (nsrow > nscol) parent[static_cast<std::size_t>(s)] = super_of[static_cast<std::size_t>(f.rows[f.pi[s] + nscol])];
  }
  bool postordered = true;
  for (int s = 0; s < f.nsuper; ++s) {
    const auto us = static_cast<std::size_t>(s);
    if (first[us] != s - size[us] + 1) postordered = false;
    const int q = parent[us];
    if (q < 0) continue;
    if (q <= s) {
      postordered = false;
      break;
    }
    const auto uq = static_cast<std::size_t>(q);
    first[uq] = std::min(first[uq], first[us]);
    size[uq] += size[us];
    weight[uq] += weight[us];
  }
  if (!postordered || f.n < kSubstitutionApartFrom) {
    whole_as_top();
    return;
  }
  // From the roots down, the heaviest subtree is split into its root (to the top) and its
  // children, until there are enough subtrees or the heaviest is a single supernode.
  std::vector<std::vector<int>> children(count);
  std::vector<int> open;
  for (int s = 0; s < f.nsuper; ++s) {
    const int q = parent[static_cast<std::size_t>(s)];
    if (q < 0) {
      open.push_back(s);
    } else {
      children[static_cast<std::size_t>(q)].push_back(s);
    }
  }
  while (static_cast<int>(open.size()) < kSubstitutionSubtrees) {
    const auto heaviest = std::max_element(open.begin(), open.end(), [&](int a, int b) {
      const double wa = weight[static_cast<std::size_t>(a)], wb = weight[static_cast<std::size_t>(b)];
      return wa != wb ? wa < wb : a > b;
    });
    const int s = *heaviest;
    if (size[static_cast<std::size_t>(s)] == 1) break;
    open.erase(heaviest);
    const auto& below = children[static_cast<std::size_t>(s)];
    open.insert(open.end(), below.begin(), below.end());
  }
  std::sort(open.begin(), open.end());
  std::vector<char> in_subtree(count, 0);
  for (int s : open) {
    const int lo = first[static_cast<std::size_t>(s)];
    p.first.push_back(lo);
    p.last.push_back(s);
    p.column_end.push_back(f.super[s + 1]);
    std::fill(in_subtree.begin() + lo, in_subtree.begin() + s + 1, 1);
  }
  p.top_slot.assign(static_cast<std::size_t>(f.n), -1);
  for (int s = 0; s < f.nsuper; ++s) {
    if (in_subtree[static_cast<std::size_t>(s)] != 0) continue;
    p.top.push_back(s);
    for (int c = f.super[s]; c < f.super[s + 1]; ++c) {
      p.top_slot[static_cast<std::size_t>(c)] = static_cast<int>(p.top_columns.size());
      p.top_columns.push_back(c);
    }
  }
  // The forward substitution of a subtree writes its own columns and the top's sums only: the
  // rows below each of its triangles ascend, those before its column end in its own columns,
  // the others in the top's. A factor whose rows say otherwise (not the tree found above) is
  // substituted as one run.
  for (std::size_t t = 0; t < p.first.size(); ++t) {
    for (int s = p.first[t]; s <= p.last[t]; ++s) {
      const SuperBlock blk = block_of(f, s);
      for (int i = 0; i < blk.m; ++i) {
        const int r = blk.rows[i];
        const bool ascending = i == 0 || r > blk.rows[i - 1];
        if (!ascending || (r >= p.column_end[t] && p.top_slot[static_cast<std::size_t>(r)] < 0)) {
          whole_as_top();
          return;
        }
      }
    }
  }
  // Each subtree's room, then the top's.
  p.room.resize((open.size() + 1) * (p.top_columns.size() + static_cast<std::size_t>(p.most_rows)));
}

// L y = y over supernodes first .. last; rows from `column_end` on are summed into
// `top_sums` (by their top slot) instead of being taken from y. `t`: room of most_rows.
void KeptSupernodal::substitute_forward(int first, int last, int column_end, double* y,
                                        double* t, double* top_sums) const {
  const SuperArrays f = arrays_of(m_cholmodFactor);
  const int* slot = plan_.top_slot.data();
  for (int s = first; s <= last; ++s) {
    const SuperBlock blk = block_of(f, s);
    const int nscol = blk.nscol, m = blk.m, nsrow = blk.nscol + blk.m;
    const int* rows = blk.rows;
    const double* ls = blk.values;
    double* ys = y + blk.first;
    for (int j = 0; j < nscol; ++j) {
      const double* col = ls + static_cast<std::size_t>(j) * nsrow;
      const double xj = ys[j] / col[j];
      ys[j] = xj;
      for (int i = j + 1; i < nscol; ++i) ys[i] -= col[i] * xj;
    }
    if (m == 0) continue;
    std::fill_n(t, m, 0.0);
    below_product(ls + nscol, static_cast<std::size_t>(nsrow), nscol, ys, m, t);
    int i = 0;
    for (; i < m && rows[i] < column_end; ++i) y[rows[i]] -= t[i];
    for (; i < m; ++i) top_sums[slot[rows[i]]] += t[i];
  }
}

// L^T y = y over supernodes last .. first (the rows below each triangle already final).
void KeptSupernodal::substitute_backward(int first, int last, double* y, double* t) const {
  const SuperArrays f = arrays_of(m_cholmodFactor);
  for (int s = last; s >= first; --s) {
    const SuperBlock blk = block_of(f, s);
    const int nscol = blk.nscol, m = blk.m, nsrow = blk.nscol + blk.m;
    const int* rows = blk.rows;
    const double* ls = blk.values;
    double* ys = y + blk.first;
    if (m > 0) {
      for (int i = 0; i < m; ++i) t[i] = y[rows[i]];
      for (int j = 0; j < nscol; ++j) {
        ys[j] -= block_dot(ls + static_cast<std::size_t>(j) * nsrow + nscol, t, m);
      }
    }
    for (int j = nscol - 1; j >= 0; --j) {
      const double* col = ls + static_cast<std::size_t>(j) * nsrow;
      ys[j] = (ys[j] - block_dot(col + j + 1, ys + j + 1, nscol - j - 1)) / col[j];
    }
  }
}

// Forward, the subtrees first (each summing what it takes from the top in its own room), their
// sums added in subtree order, then the top; backward the top first, then the subtrees.
void KeptSupernodal::forward_all(double* y, platform::BlockThreads* pool, int threads) {
  if (!plan_.made) plan_substitutions();
  const SubstitutionPlan& p = plan_;
  const int subtrees = static_cast<int>(p.first.size());
  const std::size_t top_count = p.top_columns.size();
  const std::size_t room_each = top_count + static_cast<std::size_t>(p.most_rows);
  double* room = plan_.room.data();
  const auto forward = [&](int t) {
    double* sums = room + static_cast<std::size_t>(t) * room_each;
    std::fill_n(sums, top_count, 0.0);
    const auto ut = static_cast<std::size_t>(t);
    substitute_forward(p.first[ut], p.last[ut], p.column_end[ut], y, sums + top_count, sums);
  };
  if (pool != nullptr && threads > 1 && subtrees > 1) {
    pool->run(subtrees, threads, forward);
  } else {
    for (int t = 0; t < subtrees; ++t) forward(t);
  }
  for (int t = 0; t < subtrees; ++t) {
    const double* sums = room + static_cast<std::size_t>(t) * room_each;
    for (std::size_t k = 0; k < top_count; ++k) y[p.top_columns[k]] -= sums[k];
  }
  const int n = static_cast<int>(m_cholmodFactor->n);
  double* top_room = room + static_cast<std::size_t>(subtrees) * room_each;
  for (int s : p.top) substitute_forward(s, s, n, y, top_room, nullptr);
}

void KeptSupernodal::backward_all(double* y, platform::BlockThreads* pool, int threads) {
  if (!plan_.made) plan_substitutions();
  const SubstitutionPlan& p = plan_;
  const int subtrees = static_cast<int>(p.first.size());
  const std::size_t room_each = p.top_columns.size() + static_cast<std::size_t>(p.most_rows);
  double* room = plan_.room.data();
  double* top_room = room + static_cast<std::size_t>(subtrees) * room_each;
  for (auto it = p.top.rbegin(); it != p.top.rend(); ++it) substitute_backward(*it, *it, y, top_room);
  const auto backward = [&](int t) {
    double* scratch = room + static_cast<std::size_t>(t) * room_each + p.top_columns.size();
    const auto ut = static_cast<std::size_t>(t);
    substitute_backward(p.first[ut], p.last[ut], y, scratch);
  };
  if (pool != nullptr && threads > 1 && subtrees > 1) {
    pool->run(subtrees, threads, backward);
  } else {
    // On one thread the last subtree first: the forward substitution has just read its part of
    // the factor, still in the cache where the whole factor does not fit (a worker process per
    // core shares the cache with the others). The subtrees write disjoint columns: the same
    // digits in any order.
    for (int t = subtrees - 1; t >= 0; --t) backward(t);
  }
}

bool KeptSupernodal::solve_kept(const Eigen::Ref<const Eigen::VectorXd>& b, Eigen::VectorXd& x,
                                platform::BlockThreads* pool, int threads) {
  if (!holds_factor(b.size())) return false;
  const int n = static_cast<int>(b.size());
  const int* perm = static_cast<const int*>(m_cholmodFactor->Perm);
  permuted_.resize(static_cast<std::size_t>(n));
  double* y = permuted_.data();
  for (int k = 0; k < n; ++k) y[k] = b[perm[k]];
  forward_all(y, pool, threads);
  backward_all(y, pool, threads);
  x.resize(n);
  for (int k = 0; k < n; ++k) x[perm[k]] = y[k];
  return true;
}

bool KeptSupernodal::substitute_kept(Substitution which, Eigen::VectorXd& y,
                                     platform::BlockThreads* pool, int threads) {
  if (!holds_factor(y.size())) return false;
  if (which == Substitution::forward) {
    forward_all(y.data(), pool, threads);
  } else {
    backward_all(y.data(), pool, threads);
  }
  return true;
}

}  // namespace quelm::calc
