// The records of the sparse systems: the stores of the magnetostatic, time-harmonic and
// velocity solutions, the work vectors of the iterative solver and the objects of the direct
// solvers (triplet lists and kept factorisations). One system is assembled and solved at a
// time. The counters NELO and NEQNS stand in the counter block of the model database, where
// the limits display shows them; `nelo()` and `neqns()` reach them.
#pragma once

#include <memory>
#include <vector>

#include "calc/solver/sparse_store.h"

namespace quelm::calc {

struct EigenBridge;  // the direct solvers' objects (eigen_bridge.h)

// Which factorisation the symmetric direct solver takes for a new pattern: the one that the
// symbolic analysis shows to be the faster (`kSupernodalFlopsPerEntry`), or one of the two
// always (measurements and tests).
enum class FactorPath { ByAnalysis, Simplicial, Supernodal };

// The supernodal LL^T (CHOLMOD) pays from this many floating-point operations of the
// factorisation per entry of the factor on, as the analysis counts them: the dense blocks of
// its supernodes are then large enough for the BLAS to outrun the simplicial LDL^T's column
// by column elimination. Below it, on sparse factors with small supernodes (smaller and
// sparser systems), the simplicial LDL^T is the faster. `BM_PassFactorisation`
// (bench/supernodal_bench.cpp) measures both with the count of each size.
inline constexpr double kSupernodalFlopsPerEntry = 30.0;

// Work vectors of the iterative symmetric solver, sized for the largest system met.
struct CgWork {
  std::vector<double> x, p, q, r, z;
  std::vector<double> s;  // scale factors (equations) and scaled off-diagonal values (slots)
};

struct SparseState {
  SparseState();
  ~SparseState();
  SparseState(const SparseState&) = delete;
  SparseState& operator=(const SparseState&) = delete;

  // The symmetric store of the magnetostatic solution and its right-hand side.
  SysStoreIt sys_store_it{kStaticSlots};
  std::vector<double> rhs_it;
  // The unsymmetric stores of the time-harmonic and of the velocity solution.
  SysStoreCom sys_store_com{kUnsymSlots};
  SysStoreVel sys_store_vel{kUnsymSlots};

  CgWork cg;
  std::unique_ptr<EigenBridge> eigen;
  // The direct solvers keep their ordering and symbolic factorisation for matrices of the same
  // pattern; false makes every solve order and analyse afresh (for measurements).
  bool keep_analysis = true;
  // The later passes of a nonlinear solution may solve on the factors of an earlier pass
  // (`CholSolveControls::reuse`); false makes every pass factorise (measurements and tests).
  bool reuse_factors = true;
  // How the symmetric direct solver chooses its factorisation.
  FactorPath factor_path = FactorPath::ByAnalysis;
  // The BLAS holds its work buffer: a supernodal factorisation has succeeded in this process.
  bool blas_buffer_held = false;
};

// NELO: next free slot of the store being assembled (every store uses it in turn).
int& nelo();
// NEQNS: number of equations of the field system; 0 forces a new numbering.
int& neqns();

}  // namespace quelm::calc
