#include "calc/solver/sym_factor.h"

#include <algorithm>
#include <cmath>

#include "calc/solver/eigen_bridge.h"

namespace quelm::calc {

void supernodal_single_thread();

struct SymFactor::Impl {
  Kind kind = Kind::Simplicial;
  bool ready = false;
  SymmetricSolver simplicial;
  SupernodalSolver supernodal;
  Impl() { supernodal.cholmod().print = 0; }
};

SymFactor::SymFactor() : impl_(std::make_unique<Impl>()) {}
SymFactor::~SymFactor() = default;

int SymFactor::factor(const SysStoreIt& store, int n, Kind kind, double relative_pivot) {
  impl_->ready = false;
  impl_->kind = kind;
  n_ = n;
  if (n <= 0) return kFailed;
  std::vector<RealTriplet> list;
  list.reserve(store.values.size());
  Eigen::VectorXd diag(n);
  for (int i = 1; i <= n; ++i) {
    const auto d = static_cast<std::size_t>(i);
    const double v = d < store.values.size() ? store.values[d] : 0.0;
    diag[i - 1] = v;
    list.emplace_back(i - 1, i - 1, v);
    for (int slot = d < store.link.size() ? store.link[d] : 0; slot != 0;
         slot = store.link[static_cast<std::size_t>(slot)]) {
      const auto u = static_cast<std::size_t>(slot);
      list.emplace_back(i - 1, store.col[u] - 1, store.values[u]);
    }
  }
  RealSparse a(n, n);
  a.setFromTriplets(list.begin(), list.end());
  a.makeCompressed();
  if (kind == Kind::Supernodal) {
    supernodal_single_thread();
    impl_->supernodal.compute(a);
    if (impl_->supernodal.info() != Eigen::Success) return kSingular;
    impl_->ready = true;
    return kOk;
  }
  impl_->simplicial.compute(a);
  if (impl_->simplicial.info() != Eigen::Success) return kFailed;
  // The pivots against the diagonal entries of their equations (P A P^T = L D L^T).
  const Eigen::VectorXd d = impl_->simplicial.vectorD();
  const Eigen::VectorXd pdiag = impl_->simplicial.permutationP() * diag;
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(d[i])) return kFailed;
    if (!(d[i] > relative_pivot * std::fabs(pdiag[i]))) return kSingular;
  }
  impl_->ready = true;
  return kOk;
}

bool SymFactor::solve(std::span<double> x) const {
  if (!impl_->ready || static_cast<int>(x.size()) < n_) return false;
  Eigen::Map<Eigen::VectorXd> v(x.data(), n_);
  if (impl_->kind == Kind::Supernodal) {
    supernodal_single_thread();
    const Eigen::VectorXd r = impl_->supernodal.solve(v);
    v = r;
  } else {
    const Eigen::VectorXd r = impl_->simplicial.solve(v);
    v = r;
  }
  return true;
}

}  // namespace quelm::calc
