// A factorisation of a real symmetric positive definite matrix held in the symmetric linked
// store, kept for many right-hand sides (the static mechanics solves its stiffness once for
// the loads and once more for every contact pass).
//
// The matrix is factorised scaled to a unit diagonal; a pivot of the scaled matrix at or below
// `relative_pivot` (the equation has almost no stiffness of its own once the others are
// eliminated: a free rigid motion) makes it singular. Two factorisations: Eigen's simplicial
// LDL^T (its pivots D) and CHOLMOD's supernodal LL^T (the squared ratio of the smallest to the
// largest diagonal of L).
#pragma once

#include <memory>
#include <span>

#include "calc/solver/sparse_store.h"

namespace quelm::calc {

class SymFactor {
 public:
  // ByAnalysis: the supernodal LL^T when its symbolic analysis makes it the faster (as the
  // direct solver of the field chooses, `supernodal_pays`), else the simplicial LDL^T.
  enum class Kind { Simplicial, Supernodal, ByAnalysis };
  // Results of `factor`.
  static constexpr int kOk = 0;
  static constexpr int kSingular = 1;  // a pivot not positive, or tiny in the scaled matrix
  static constexpr int kFailed = 2;    // the factorisation itself failed (no memory, NaN)

  SymFactor();
  ~SymFactor();
  SymFactor(const SymFactor&) = delete;
  SymFactor& operator=(const SymFactor&) = delete;

  // Factorises the n x n matrix of the store (diagonal and upper triangle); a diagonal entry
  // that is not positive makes it singular.
  [[nodiscard]] int factor(const SysStoreIt& store, int n, Kind kind = Kind::Simplicial,
             double relative_pivot = 1e-10);
  // Overwrites x (n entries) with A^-1 x; false when nothing is factorised.
  bool solve(std::span<double> x) const;
  [[nodiscard]] int size() const { return n_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int n_ = 0;
};

}  // namespace quelm::calc
