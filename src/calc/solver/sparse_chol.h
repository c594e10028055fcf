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

#include <span>

#include "calc/solver/sparse_store.h"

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
int sparse_chol_count();

// Solves A x = rhs for the n x n matrix of the list; rhs receives x. status 0, or 309 when the
// factorisation fails or an entry lies outside the matrix (rhs unchanged, nothing written).
// `repeated`: the solution factorises matrices of this pattern pass after pass (a nonlinear
// solution), for which the supernodal factorisation takes the nested-dissection ordering.
void sparse_chol_solve(std::span<double> rhs, int n, int& status, bool repeated = false);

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
void sparse_chol_solve_init(std::span<double> x, std::span<const float> rhs, int n, int init,
                            int& status);

// Before a supernodal factorisation: the room for the work buffer that the BLAS maps at its
// first call in a process. Without it (an address-space limit, `ulimit -v`) the library would
// retry the mapping for ever; std::bad_alloc is thrown instead, as by a failed allocation.
// The buffer counts as held after a factorisation that succeeded (SparseState).
void require_blas_buffer();

}  // namespace quelm::calc
