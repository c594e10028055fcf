// The conjugate-gradient solver of the own iterative time step: CG on the symmetrically
// diagonal-scaled system held in the time-step store, in double precision on a scaled copy of
// the matrix, with a relative-residual test and an iteration limit.
#pragma once

#include <span>

#include "ts/ts_sys_store.h"

namespace quelm::ts {

// Status of a vanished CG denominator (a zero or indefinite scaled system).
inline constexpr int kTsCgBreakdown = 19;

// What `ts_cg_solve` reports besides x. The counters are left as the caller set them when the
// right-hand side is zero.
struct TsCgReport {
  int iterations = 0;  // `CURSIT`
  float res = 0.0f;    // final relative residual (`RESCUR`)
  float res0 = 0.0f;   // relative residual of the start
  float u0 = 0.0f;     // squared norm of the scaled start residual
};

// `ts_cg_solve`: solves S x = b for the first n unknowns of the store (values of array `v`,
// entries with rows beyond n ignored); x (unknown i at index i - 1) is the start unless `cold`
// and receives the solution. The relative residual is the norm of the scaled residual D r over
// that of the scaled right-hand side D b (D the diagonal scaling), independent of the scale of
// the matrix.
// Returns 0, or kTsCgBreakdown with x and the report's iterations and residual not written.
// A zero right-hand side gives x = 0 and leaves the report as it was.
[[nodiscard]] int ts_cg_solve(const TsSysStore& st, TsSysValues v, std::span<double> x,
                              std::span<const double> b, int n, int iter_max, float tol, bool cold,
                              TsCgReport& report);

}  // namespace quelm::ts
