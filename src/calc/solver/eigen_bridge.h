// Private to the direct solver bridges (and the solver benchmark): the Eigen objects behind
// the triplet lists and the kept LU factorisations. Nothing else includes this header.
#pragma once

#include <Eigen/CholmodSupport>
#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <Eigen/SparseLU>
#include <complex>
#include <cstdint>
#include <vector>

namespace quelm::platform {
class BlockThreads;
}

namespace quelm::calc {

using RealTriplet = Eigen::Triplet<double, int>;
using ComplexTriplet = Eigen::Triplet<std::complex<double>, int>;
using RealSparse = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;
using ComplexSparse = Eigen::SparseMatrix<std::complex<double>, Eigen::ColMajor, int>;
using SymmetricSolver = Eigen::SimplicialLDLT<RealSparse, Eigen::Upper, Eigen::AMDOrdering<int>>;
// CHOLMOD's supernodal LL^T of the upper triangle (its own fill-reducing ordering).
using SupernodalSolver = Eigen::CholmodSupernodalLLT<RealSparse, Eigen::Upper>;
using RealLuSolver = Eigen::SparseLU<RealSparse, Eigen::COLAMDOrdering<int>>;

// The supernodal LL^T of the kept analysis. CHOLMOD factorises the lower triangle of the
// permuted matrix and, handed the upper triangle, makes it by a permuted transpose at every
// factorisation; here the place of each value in that triangle is found once per analysis, and
// a factorisation only moves the values there: the same triangle, so the same factor.
//
// What is found for an analysis (those places, the subtrees of the substitutions) belongs to
// the pattern of its factor. The library's analysis is reached only through `analyzePattern`
// here, which drops them: a new pattern of the same size, even one of as many supernodes (a
// rotor a step on), never meets the subtrees of the one before.
class KeptSupernodal : private SupernodalSolver {
 public:
  using SupernodalSolver::cholmod;
  using SupernodalSolver::factorize;
  using SupernodalSolver::info;
  using SupernodalSolver::solve;

  // The library's ordering and symbolic factorisation of the pattern of `a` (as its settings
  // in `cholmod()` ask); what was found for the analysis before is dropped.
  void analyzePattern(const RealSparse& a);
  // Finds the places for the pattern of `a` just analysed (`analyzePattern`).
  void plan_lower(const RealSparse& a);
  // The numeric factorisation of `a`, of the planned pattern (`factorize` for another one).
  void factorize_planned(const RealSparse& a);
  // x = A^-1 b with the factor of the last good factorisation, by forward and backward
  // substitution over its supernodes (`x` resized; b and x may not overlap), the disjoint
  // subtrees of the factor's tree on up to `threads` threads of `pool` (none: this thread).
  // Which subtrees go apart follows from the factor's pattern alone, so that the digits are
  // the same on any thread count. false leaves `x` unchanged when no supernodal LL^T factor
  // of b's size is held.
  bool solve_kept(const Eigen::Ref<const Eigen::VectorXd>& b, Eigen::VectorXd& x,
                  platform::BlockThreads* pool = nullptr, int threads = 1);
  // One of the two halves of `solve_kept` on y in the factor's order (y[k] = b[Perm[k]]):
  // L y = y (forward) or L^T y = y (backward), as `solve_kept` substitutes. false leaves y
  // unchanged when no supernodal LL^T factor of y's size is held.
  enum class Substitution { forward, backward };
  bool substitute_kept(Substitution which, Eigen::VectorXd& y,
                       platform::BlockThreads* pool = nullptr, int threads = 1);
  // The library's factor (none before an analysis), for its permutation and its own solves.
  const cholmod_factor* factor() const { return m_cholmodFactor; }

 private:
  // The subtrees of the supernodal tree that the substitutions take apart: each a run of
  // supernodes `first[t]` .. `last[t]` (the factor is in postorder) whose columns end before
  // `column_end[t]`; the other supernodes (`top`, ascending) are the subtrees' ancestors. The
  // forward substitution of a subtree sums what it takes from the columns of `top` in a room
  // of its own (`top_slot` gives a column's place there), added in subtree order after all.
  // Made at the first solve after an analysis, for that analysis's factor.
  struct SubstitutionPlan {
    bool made = false;
    int most_rows = 0;  // of a supernode below its triangle
    std::vector<int> first, last, column_end, top, top_columns, top_slot;
    std::vector<double> room;  // per subtree: the top's sums, then a supernode's updates
  };
  // Whether a supernodal LL^T factor of n columns is held, of a good factorisation.
  bool holds_factor(Eigen::Index n) const;
  void plan_substitutions();
  void substitute_forward(int first, int last, int column_end, double* y, double* t,
                          double* top_sums) const;
  void substitute_backward(int first, int last, double* y, double* t) const;
  // The halves over the whole factor (a plan made), the subtrees on `threads` of `pool`.
  void forward_all(double* y, platform::BlockThreads* pool, int threads);
  void backward_all(double* y, platform::BlockThreads* pool, int threads);

  std::vector<int> lower_outer_, lower_inner_, from_;  // from_: the value of `a` at each place
  std::vector<double> lower_values_;
  std::vector<double> permuted_;
  SubstitutionPlan plan_;
};
using ComplexLuSolver = Eigen::SparseLU<ComplexSparse, Eigen::COLAMDOrdering<int>>;

// The kept analysis of the symmetric solver: the pattern of the matrix it was made for
// (compressed columns of the upper triangle), its fill-reducing ordering and symbolic
// factorisation. Valid exactly for matrices of the same pattern; a solve with another pattern
// analyses afresh. Counters tell how often each step ran.
//
// Which factorisation holds the analysis is chosen when the pattern is analysed
// (`SparseState::factor_path`): by default the supernodal LL^T when its symbolic analysis
// counts enough operations per entry of the factor (`supernodal_pays`), the simplicial LDL^T
// otherwise. A matrix that is not positive definite falls back to the LDL^T for the rest of
// the pattern's life.
//
// The supernodal factorisation's ordering is AMD's; a pattern factorised pass after pass
// (`chol_factor_kept`'s `repeated`) is also ordered by METIS's nested dissection, which is kept
// where its analysis counts fewer operations. On the free meshes of a machine's cross-section
// at 33k unknowns it counts about 40 % fewer and costs about what ten factorisations cost,
// once per pattern; on small regular grids AMD's is the better one. Which one holds follows
// from the pattern and that flag alone, never from what was solved before, so that a solution
// gives the same digits after any other and in any worker process.
// The solves of one nonlinear solution that may start from the factors of an earlier pass
// (`sparse_chol_solve` with `reuse`): conjugate gradients preconditioned by them, from the last
// solution, and what decides when to try them again. Every decision follows from iteration
// counts alone, so that a solution takes the same road on any machine and thread count.
struct CholReuse {
  bool factor_of_solution = false;  // the kept factors were made within the solution
  Eigen::VectorXd last;             // the last solution of the solution (the next one's start)
  int wait = 0;                     // solves that factorise before the next try
  int misses = 0;                   // tries in a row that did not converge
  bool refresh = false;             // the last try took many iterations: factorise next
  long solves = 0;                  // solves by conjugate gradients on kept factors
  long iterations = 0;              // their iterations (a product with the matrix and a solve each)
  Eigen::VectorXd x, r, z, p, q;    // room of the iteration
};

// The matrix entries of the element part of a nonlinear pass in direct form as one sparse
// product: each entry a fixed coefficient (the element's geometric term) times one weight of
// the pass (the element's reluctivity), kept in the order of the places of the kept matrix
// (`gather_start`): `weight_of[g]` (-1 for an entry of the list itself) and `coefficient[g]`
// for gather position g. It stands for the list entries from index `first` on (`size` of
// them), the entries before it at the places `place_of_prefix` gives; it holds while the
// places it was found for (`places`, a count of `places_found`) are kept.
struct KeptProduct {
  bool valid = false;
  bool on = false;  // the list of this pass ends with the product (`sparse_chol_add_product`)
  long places = -1;
  std::size_t first = 0, size = 0;
  std::vector<int> weight_of;
  std::vector<double> coefficient;
  std::vector<int> place_of_prefix;
  std::vector<double> weights;  // the pass's weights, written by the assembly
};

struct CholAnalysis {
  CholAnalysis();
  SymmetricSolver solver;
  KeptSupernodal supernodal;
  bool use_supernodal = false;  // the supernodal factors hold the analysis
  bool for_repeats = false;     // their analysis was made for a pattern factorised pass after pass
  bool dissected = false;       // their ordering is the nested dissection
  bool valid = false;
  int n = -1;
  std::vector<int> outer, inner;
  // The matrix last built from the triplet list, and for each of its values (its place in the
  // compressed columns) the entries of that list summed there, in list order:
  // `gather_from[gather_start[place] ..]`. A later list with the same positions in the same
  // order (the next pass on the same mesh) is summed into the kept matrix place by place, in
  // the order the build sums it, and so to the same values bit for bit on any thread count.
  RealSparse matrix;
  std::vector<int> gather_start, gather_from;
  // The position of each place (`chol_position`), to tell a later list by: every entry summed
  // into a place must stand there.
  std::vector<std::uint64_t> gather_position;
  // The place of each entry of that list, in list order, as its one's complement (~place) for
  // the first entry summed there: a sum on one thread reads the list in its own order and adds
  // each entry to its place (the places' sums in list order all the same), where a gather
  // place by place would read the list's entries from anywhere in it.
  std::vector<int> scatter_place;
  long places_found = 0;  // the places found so far (a kept product holds for one finding)
  KeptProduct product;
  long analyses = 0;        // orderings and symbolic factorisations made
  long factorisations = 0;  // numeric factorisations made
  CholReuse reuse;
};

// The kept analysis of an LU solver: the pattern (compressed columns) of the matrix its
// ordering and symbolic analysis were made for. A matrix of the same pattern is only
// factorised numerically; another pattern is analysed afresh.
struct LuAnalysis {
  bool valid = false;
  int n = -1;
  std::vector<int> outer, inner;
  long analyses = 0;        // orderings and symbolic analyses made
  long factorisations = 0;  // numeric factorisations made
};

struct EigenBridge {
  // The symmetric list of the LDLT bridge (`eigen_triplets`).
  std::vector<RealTriplet> chol_triplets;
  CholAnalysis chol;
  // The complex LU list and object (`lu_solver_com`) with the size of its last good factors.
  std::vector<ComplexTriplet> lu_com_triplets;
  ComplexLuSolver lu_solver_com;
  int lu_com_size = -1;
  LuAnalysis lu_com_analysis;
  // The real LU list and object of the velocity solution (`lu_solver_vel`).
  std::vector<RealTriplet> lu_vel_triplets;
  RealLuSolver lu_solver_vel;
  int lu_vel_size = -1;
  LuAnalysis lu_vel_analysis;
};

// True when every triplet lies inside an n x n matrix.
template <class Triplet>
bool triplets_in_range(const std::vector<Triplet>& list, int n) {
  for (const auto& t : list) {
    if (t.row() < 0 || t.row() >= n || t.col() < 0 || t.col() >= n) return false;
  }
  return true;
}

// True when CHOLMOD's symbolic analysis of a pattern (its operation count `fl` and the entries
// `lnz` of the factor) makes the supernodal LL^T the faster factorisation:
// fl >= kSupernodalFlopsPerEntry lnz.
bool supernodal_pays(const cholmod_common& analysis);

// The symmetric list of the direct solver as its entries (`chol_triplets`), a kept product at
// its end written out into them (`sparse_chol_add_product`).
const std::vector<RealTriplet>& chol_entries();

// The steps of the symmetric solve, kept apart so that they can be measured one by one.
// Builds the n x n matrix from the list (entries of one position summed).
RealSparse chol_build_matrix(const std::vector<RealTriplet>& list, int n);
// Makes `kept.matrix` the n x n matrix of the list: summed place by place when the list has the
// positions of the one the places were found for (its places in blocks on `threads` of
// `pool`, when given), else built afresh (and the places found anew). false when an entry
// lies outside the matrix.
bool chol_assemble_kept(CholAnalysis& kept, const std::vector<RealTriplet>& list, int n,
                        platform::BlockThreads* pool = nullptr, int threads = 1);
// The same for the symmetric list of the direct solver, a kept product at its end summed as its
// terms (`sparse_chol_add_product`).
bool chol_assemble_list(CholAnalysis& kept, int n, platform::BlockThreads* pool = nullptr,
                        int threads = 1);
// Ordering, symbolic analysis and LDLT factorisation; false when the library reports failure.
bool chol_factor(SymmetricSolver& solver, const RealSparse& a);
// The same with the kept analysis: the ordering and symbolic factorisation are made only when
// the pattern of `a` differs from the one analysed last (or none is kept), or when `repeated`
// asks for the other ordering of the supernodal factors; then only the numeric factorisation
// runs. false on failure (the analysis is then dropped).
bool chol_factor_kept(CholAnalysis& kept, const RealSparse& a, bool repeated = false);
// x = A^-1 b with the factors of the last successful `chol_factor_kept`.
Eigen::VectorXd chol_solve_kept(CholAnalysis& kept, const Eigen::Ref<const Eigen::VectorXd>& b);
// The same into `x` (resized; not overlapping b), without a new vector where x has b's size;
// the supernodal substitutions on up to `threads` threads of `pool` where the system is large
// enough for them to pay (on the calling thread alone below it: the same digits).
void chol_solve_kept(CholAnalysis& kept, const Eigen::Ref<const Eigen::VectorXd>& b,
                     Eigen::VectorXd& x, platform::BlockThreads* pool = nullptr,
                     int threads = 1);
// Keeps the supernodal library's OpenMP and BLAS to the calling thread: a worker process per
// core is already the parallelism, and a thread pool made before a fork hangs the child's
// next parallel region. Called before every supernodal step (the OpenMP setting is the
// calling thread's own).
void supernodal_single_thread();

}  // namespace quelm::calc
