// The bridge to the sparse LDLT solver for the real symmetric systems (direct solver chosen).
//
// The assembly appends every contribution to one process-wide triplet list (0-based positions,
// double values, entries of one position summed when the matrix is built); a solve builds the
// matrix, factorises its upper triangle with a fill-reducing ordering and returns the solution
// in double precision. The list is only read by a solve, so it can be solved again.
//
// The ordering and the symbolic factorisation are kept in the sparse-system records and reused
// by every later solve whose matrix has the same pattern (the passes of a nonlinear solution,
// later solutions on the same mesh and numbering); a solve whose pattern differs analyses
// afresh, so the kept analysis can never be applied to another pattern. Only the numeric
// factorisation repeats.
//
// A pattern is analysed by CHOLMOD first; when its analysis counts enough operations per entry
// of the factor (`kSupernodalFlopsPerEntry`: larger systems, or denser ones such as those of
// second-order elements), its supernodal LL^T factorises the pattern's matrices. Sparser
// factors, where it is faster, and matrices that are not positive definite go to Eigen's
// simplicial LDL^T. Both give the same solution within round-off.
#pragma once

#include <cstddef>
#include <span>

#include "calc/solver/sparse_store.h"

namespace quelm::platform {
class BlockThreads;
}

namespace quelm::calc {

// Empties the symmetric triplet list (keeping its room).
void sparse_chol_clear();
// Appends {i - 1, j - 1, value} (equation numbers from 1).
void sparse_chol_add(int i, int j, double value);
// Makes the hand-overs of `entries` in their order: rhs[row - 1] += value for col = 0, every
// other entry appended as `sparse_chol_add` appends it.
void sparse_chol_add_entries(std::span<const SysEntry> entries, std::span<double> rhs);
// Removes every entry at (i - 1, j - 1); for i = j one entry {i - 1, i - 1, 0} is appended so
// that the diagonal position stays in the pattern.
void sparse_chol_clear_entry(int i, int j);
// Number of entries in the list.
[[nodiscard]] int sparse_chol_count();

// The kept product of the passes of a nonlinear solution in direct form: their element entries,
// each a fixed coefficient times a weight of the pass (the element's reluctivity), summed into
// the kept matrix without a list of them.
//
// Keeps `terms` (positions as `sparse_chol_add` takes them, the coefficients as values) with
// the index of the weight of each (0 .. weights - 1) as the product standing for the list
// entries from the present end of the list on: true when the list the last solve summed had
// exactly those positions there (the pass that made the terms) and its places are kept.
bool sparse_chol_keep_product(std::span<const SysEntry> terms, std::span<const int> weight_of,
                              int weights);
// The weights of a pass to be written, when the kept product stands for the entries from the
// present end of the list on (the entries before it where they were); empty otherwise.
std::span<double> sparse_chol_product_weights();
// Ends the list with the kept product and its weights as written: the list is then the same as
// the one with each term appended as weight times coefficient, bit for bit. Throws
// RuntimeException when no kept product fits (`sparse_chol_product_weights` empty).
void sparse_chol_add_product();

// The relative residual of a solve on kept factors: a direct solve is as accurate as its
// rounding, and the node potentials keep a solution in single precision (a relative 6e-8).
inline constexpr double kCholReuseTolerance = 1e-10;

// How a solve of a nonlinear solution goes (`sparse_chol_solve`).
struct CholSolveControls {
  // The solution factorises matrices of this pattern pass after pass (a nonlinear solution),
  // for which the supernodal factorisation takes the nested-dissection ordering.
  bool repeated = false;
  // A later pass of the solution whose solve before it was this one's predecessor: the
  // factors of an earlier pass may precondition conjugate gradients on A, started from the
  // last solution, to a relative residual |b - A x| / |b| of `tolerance`, where that takes few
  // iterations. A solve without it starts a solution: it factorises.
  bool reuse = false;
  double tolerance = kCholReuseTolerance;
  // Threads kept by the solution for the sums of the list into the matrix (none: this thread),
  // and how many of them; the sums are the same on any count.
  platform::BlockThreads* pool = nullptr;
  int threads = 1;
};

// Solves A x = rhs for the n x n matrix of the list; rhs receives x. status 0, or 309 when the
// factorisation fails or an entry lies outside the matrix (rhs unchanged, nothing written).
Status sparse_chol_solve(std::span<double> rhs, int n, const CholSolveControls& c);
// The same for a single solve, or with `repeated` alone.
Status sparse_chol_solve(std::span<double> rhs, int n, bool repeated = false);
// The solves by conjugate gradients on kept factors since the state was set up, and their
// iterations.
long sparse_chol_reuses();
long sparse_chol_reuse_iterations();

// Drops the kept analysis (a new mesh or numbering); the next solve analyses afresh.
void sparse_chol_forget();
// How many analyses (ordering and symbolic factorisation) and numeric factorisations the
// symmetric solver made since the state was set up.
long sparse_chol_analyses();
long sparse_chol_factorisations();
// True when the kept analysis is the supernodal LL^T (chosen by the analysis, see
// `SparseState::factor_path`), false for the simplicial LDL^T or no analysis.
bool sparse_chol_uses_supernodal();

// The variant of the time step: with init = 0, x holds an initial guess and only the
// correction is solved for (b - A x0); with any other init x is not read. x receives the
// solution. On failure "setup failed" and "N <n> Triplets <count>" go to the console, status
// 309, x unchanged.
Status sparse_chol_solve_init(std::span<double> x, std::span<const float> rhs, int n, int init);

// Before a supernodal factorisation: the room for the work buffer that the BLAS maps at its
// first call in a process. Without it (an address-space limit, `ulimit -v`) the library would
// retry the mapping for ever; std::bad_alloc is thrown instead, as by a failed allocation.
// The buffer counts as held after a factorisation that succeeded (SparseState).
void require_blas_buffer();

}  // namespace quelm::calc
