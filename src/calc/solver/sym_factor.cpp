/*
 * Turns the linked symmetric store into a unit-diagonal Eigen matrix, factorises it with one of
 * two solvers, and keeps the factor and the scaling for later right-hand sides. `factor` has to
 * return kOk before `solve` does any work. Both share the state in Impl, where the kind settled by
 * `factor` tells `solve` which solver holds the factor. A new call of `factor` gives up the
 * earlier result even when it fails.
 */
#include "calc/solver/sym_factor.h"

#include <algorithm>
#include <cmath>

#include "base/program_state.h"
#include "calc/solver/eigen_bridge.h"
#include "calc/solver/sparse_chol.h"
#include "calc/solver/sparse_state.h"

namespace quelm::calc {

void supernodal_single_thread();

// The supernodal LL^T with access to its factor, for the pivot estimate.
class SymSupernodalFactor : public SupernodalSolver {
 public:
  // min(diag L)^2 / max(diag L)^2 of the factor (0 without one).
  double rcond() {
    return m_cholmodFactor != nullptr ? cholmod_rcond(m_cholmodFactor, &cholmod()) : 0.0;
  }
};

struct SymFactor::Impl {
  Kind kind = Kind::Simplicial;
  bool ready = false;
  Eigen::VectorXd scale;  // the symmetric diagonal scaling 1 / sqrt(a_ii)
  SymmetricSolver simplicial;
  SymSupernodalFactor supernodal;
  Impl() { supernodal.cholmod().print = 0; }
};

SymFactor::SymFactor() : impl_(std::make_unique<Impl>()) {}
SymFactor::~SymFactor() = default;

int SymFactor::factor(const SysStoreIt& store, int n, Kind kind, double relative_pivot) {
  Impl& f = *impl_;
  f.ready = false;
  f.kind = kind;
  n_ = n;
  if (n <= 0) return kFailed;
  // The matrix is factorised scaled to a unit diagonal, so that every pivot is measured
  // against the stiffness of its own equation (held equations carry small unit diagonals
  // beside the stiffness of the material).
  f.scale.resize(n);
  for (int i = 1; i <= n; ++i) {
    const auto d = static_cast<std::size_t>(i);
    const double v = d < store.values.size() ? store.values[d] : 0.0;
    // The negated test also catches NaN: a zero, negative or NaN diagonal, or one beyond the end
    // of the store, gives kSingular, while +infinity gives kFailed.
    if (!(v > 0.0) || !std::isfinite(v)) return v > 0.0 ? kFailed : kSingular;
    f.scale[i - 1] = 1.0 / std::sqrt(v);
  }
  std::vector<RealTriplet> list;
  list.reserve(store.values.size());
  for (int i = 1; i <= n; ++i) {
    const auto d = static_cast<std::size_t>(i);
    list.emplace_back(i - 1, i - 1, 1.0);
    for (int slot = d < store.link.size() ? store.link[d] : 0; slot != 0;
         slot = store.link[static_cast<std::size_t>(slot)]) {
      const auto u = static_cast<std::size_t>(slot);
      const int j = store.col[u];
      if (j <= i || j > n) continue;
      // With diagonals 4 and 9 and an entry 3 between them, the scales are 1/2 and 1/3 and the
      // scaled entry is 0.5; the second pivot is then 1 - 0.25 = 0.75.
      list.emplace_back(i - 1, j - 1, store.values[u] * f.scale[i - 1] * f.scale[j - 1]);
    }
  }
  RealSparse a(n, n);
  a.setFromTriplets(list.begin(), list.end());
  a.makeCompressed();
  if (kind != Kind::Simplicial) {
    supernodal_single_thread();
    f.supernodal.analyzePattern(a);
    const bool analysed = f.supernodal.info() == Eigen::Success &&
                          f.supernodal.cholmod().status >= CHOLMOD_OK;
    if (kind == Kind::Supernodal && !analysed) return kSingular;
    const bool pays = kind == Kind::Supernodal || supernodal_pays(f.supernodal.cholmod());
    // ByAnalysis falls back to the simplicial solver when the analysis fails or does not pay. The
    // settled kind is stored because `solve` branches on it.
    f.kind = kind = analysed && pays ? Kind::Supernodal : Kind::Simplicial;
  }
  if (kind == Kind::Supernodal) {
    require_blas_buffer();
    f.supernodal.factorize(a);
    if (f.supernodal.info() != Eigen::Success) return kSingular;
    state().calc.sparse->blas_buffer_held = true;
    const double rc = f.supernodal.rcond();
    if (!std::isfinite(rc)) return kFailed;
    if (!(rc > relative_pivot)) return kSingular;
    f.ready = true;
    return kOk;
  }
  f.simplicial.compute(a);
  if (f.simplicial.info() != Eigen::Success) return kFailed;
  const Eigen::VectorXd d = f.simplicial.vectorD();
  for (int i = 0; i < n; ++i) {
    // NaN has to be tested first, since it would also fail the comparison below and be reported as
    // kSingular.
    if (!std::isfinite(d[i])) return kFailed;
    if (!(d[i] > relative_pivot)) return kSingular;
  }
  f.ready = true;
  return kOk;
}

bool SymFactor::solve(std::span<double> x) const {
  const Impl& f = *impl_;
  if (!f.ready || static_cast<int>(x.size()) < n_) return false;
  Eigen::Map<Eigen::VectorXd> v(x.data(), n_);
  // With S the diagonal scaling, the factor belongs to S A S, so A^-1 x = S (S A S)^-1 S x: the
  // vector is scaled before and after the solve.
  const Eigen::VectorXd b = v.cwiseProduct(f.scale);
  Eigen::VectorXd y;
  if (f.kind == Kind::Supernodal) {
    supernodal_single_thread();
    y = impl_->supernodal.solve(b);
  } else {
    y = f.simplicial.solve(b);
  }
  v = y.cwiseProduct(f.scale);
  return true;
}

}  // namespace quelm::calc
