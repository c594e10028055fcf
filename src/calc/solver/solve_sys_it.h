// The own iterative solver of the real symmetric systems held in the linked store: conjugate
// gradients on the diagonally scaled system, preconditioned by an incomplete LDLT
// factorisation in the pattern of the stored matrix (overwriting it). The first `npd`
// equations (field equations) are expected to have positive diagonals; the ones behind them
// (winding coupling) may have either sign and are scaled by the magnitude of theirs.
#pragma once

#include <span>

#include "calc/solver/sparse_store.h"

namespace quelm::calc {

// Status of a breakdown (|p.Ap| <= 1e-100), and of a scaled right-hand side too large to be
// solved; rhs then holds the last iterate (0 for the latter).
inline constexpr int kCgBreakdown = 19;
// Status of an empty system or a right-hand side of squared norm <= 1e-29 (rhs untouched).
inline constexpr int kCgNoRhs = 21;

// The message of a right-hand side above the solver's limit (squared scaled norm 1e20).
inline constexpr const char* kCgRhsTooLarge =
    " Right-hand side too large for the iterative solver";

// Solves the system of the store (n equations) for the right-hand side `rhs`, which receives
// the solution. `iters` counts the iterations (k - 1 for convergence in the k-th, `maxit`
// at the limit); `relres` the final relative residual; `rnorm0` the squared norm of the scaled
// right-hand side. status: 0 solved or stopped at the limit; -k when k non-positive diagonals
// were replaced by 1; -n when all were (stopped during the scaling); 19 breakdown or a
// right-hand side too large (with the message above); 21 nothing to solve. `next_free` is
// raised by fill-in, which only systems below 100 slots receive.
Status solve_sys_it(SysStoreIt& store, std::span<double> rhs, int n, int& iters, int maxit,
                  float& relres, float tol, float& rnorm0, int& next_free,
                  int npd);

}  // namespace quelm::calc
