// The symmetric direct solver bridge: triplet list, supernodal LL^T or simplicial LDL^T with a
// kept analysis.
#include "calc/solver/sparse_chol.h"

#include <dlfcn.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>

#include "base/program_state.h"
#include "calc/solver/eigen_bridge.h"
#include "calc/solver/field_status.h"
#include "calc/solver/sparse_state.h"
#include "platform/signal_shield.h"

namespace quelm::calc {

namespace {
std::vector<RealTriplet>& chol_list() { return state().calc.sparse->eigen->chol_triplets; }
}  // namespace

RealSparse chol_build_matrix(const std::vector<RealTriplet>& list, int n) {
  RealSparse a(n, n);
  a.setFromTriplets(list.begin(), list.end());
  return a;
}

namespace {

// The position of a list entry as one word.
std::uint64_t chol_position(const RealTriplet& t) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(t.row())) << 32 |
         static_cast<std::uint32_t>(t.col());
}

// Sums the list into the kept matrix by the plan; false (the values then undefined) when the
// list's positions are not those of the list the plan was made from.
bool fill_by_plan(CholAnalysis& kept, const std::vector<RealTriplet>& list, int n) {
  RealSparse& a = kept.matrix;
  if (kept.plan.empty() || kept.plan.size() != list.size() ||
      kept.plan_positions.size() != list.size() || a.cols() != n || !a.isCompressed()) {
    return false;
  }
  double* values = a.valuePtr();
  for (std::size_t k = 0; k < list.size(); ++k) {
    const RealTriplet& t = list[k];
    if (chol_position(t) != kept.plan_positions[k]) return false;
    const int p = kept.plan[k];
    if (p < 0) {
      values[~p] = t.value();
    } else {
      values[p] += t.value();
    }
  }
  return true;
}

// The plan of the list that built the kept matrix.
void make_plan(CholAnalysis& kept, const std::vector<RealTriplet>& list) {
  const RealSparse& a = kept.matrix;
  const int* outer = a.outerIndexPtr();
  const int* inner = a.innerIndexPtr();
  std::vector<bool> met(static_cast<std::size_t>(a.nonZeros()), false);
  kept.plan.resize(list.size());
  kept.plan_positions.resize(list.size());
  for (std::size_t k = 0; k < list.size(); ++k) {
    const RealTriplet& t = list[k];
    const int* column = inner + outer[t.col()];
    const int* place = std::lower_bound(column, inner + outer[t.col() + 1], t.row());
    const auto s = static_cast<int>(place - inner);
    kept.plan[k] = met[static_cast<std::size_t>(s)] ? s : ~s;
    kept.plan_positions[k] = chol_position(t);
    met[static_cast<std::size_t>(s)] = true;
  }
}

}  // namespace

bool chol_assemble_kept(CholAnalysis& kept, const std::vector<RealTriplet>& list, int n) {
  if (fill_by_plan(kept, list, n)) return true;
  kept.plan.clear();
  kept.plan_positions.clear();
  if (n < 1 || !triplets_in_range(list, n)) {
    kept.matrix = RealSparse();
    return false;
  }
  kept.matrix = chol_build_matrix(list, n);
  make_plan(kept, list);
  return true;
}

CholAnalysis::CholAnalysis() {
  // CHOLMOD reports a matrix that is not positive definite on the console; here that only
  // chooses the LDL^T.
  supernodal.cholmod().print = 0;
}

}  // namespace quelm::calc

// The runtime's entry of an OpenMP parallel region, as the compiler calls it for CHOLMOD's
// `#pragma omp parallel`. With no active parallel level left (`supernodal_single_thread`), the
// runtime would make a team of the calling thread alone and still close every region with a
// futex wake: a system call per region, thousands per factorisation, a fifth of a nonlinear
// solution. Then the region's body runs here on the calling thread, as that team of one runs it
// (thread 0 of 1); every other region goes to the runtime's own entry.
extern "C" void GOMP_parallel(void (*fn)(void*), void* data, unsigned num_threads,
                              unsigned flags) {
  using GetInt = int (*)();
  using Region = void (*)(void (*)(void*), void*, unsigned, unsigned);
  static const GetInt active_levels =
      reinterpret_cast<GetInt>(dlsym(RTLD_DEFAULT, "omp_get_max_active_levels"));
  static const Region runtime = reinterpret_cast<Region>(dlsym(RTLD_NEXT, "GOMP_parallel"));
  if (num_threads == 1 || runtime == nullptr ||
      (active_levels != nullptr && active_levels() == 0)) {
    fn(data);
    return;
  }
  runtime(fn, data, num_threads, flags);
}

// The clock of the SuiteSparse libraries. CHOLMOD's supernodal factorisation reads it around
// every BLAS call of every supernode, only to sum the seconds of each kind of call into its
// statistics (and UMFPACK into its information array); nothing here reads those sums. A
// clock read per call was a twentieth of the factorisation of a nonlinear pass at 33k
// unknowns, so the libraries' clock stands still.
extern "C" double SuiteSparse_time() { return 0.0; }

namespace quelm::calc {

void supernodal_single_thread() {
  // Both are looked up in the loaded libraries: the OpenMP runtime comes with CHOLMOD, and the
  // thread setting exists only in the threaded builds of OpenBLAS. No active parallel level
  // makes every parallel region a team of the calling thread alone.
  using SetInt = void (*)(int);
  static const SetInt set_levels =
      reinterpret_cast<SetInt>(dlsym(RTLD_DEFAULT, "omp_set_max_active_levels"));
  static const SetInt set_blas_threads =
      reinterpret_cast<SetInt>(dlsym(RTLD_DEFAULT, "openblas_set_num_threads"));
  if (set_levels != nullptr) set_levels(0);
  if (set_blas_threads != nullptr) set_blas_threads(1);
}

bool supernodal_pays(const cholmod_common& analysis) {
  return analysis.fl >= kSupernodalFlopsPerEntry * analysis.lnz;
}

void KeptSupernodal::plan_lower(const RealSparse& a) {
  lower_outer_.clear();
  lower_inner_.clear();
  from_.clear();
  const cholmod_factor* f = m_cholmodFactor;
  if (f == nullptr || !f->is_super || f->Perm == nullptr ||
      static_cast<Eigen::Index>(f->n) != a.cols() || !a.isCompressed()) {
    return;
  }
  const int n = static_cast<int>(a.cols());
  const int* perm = static_cast<const int*>(f->Perm);
  std::vector<int> inverse(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) inverse[static_cast<std::size_t>(perm[k])] = k;
  // Each entry of the upper triangle (the part of `a` the factorisation reads) at its permuted
  // place below the diagonal: column-major, rows ascending.
  struct Place {
    int col, row, from;
  };
  std::vector<Place> places;
  const int* outer = a.outerIndexPtr();
  const int* inner = a.innerIndexPtr();
  for (int j = 0; j < n; ++j) {
    for (int p = outer[j]; p < outer[j + 1]; ++p) {
      const int i = inner[p];
      if (i > j) continue;
      const int pi = inverse[static_cast<std::size_t>(i)];
      const int pj = inverse[static_cast<std::size_t>(j)];
      places.push_back({std::min(pi, pj), std::max(pi, pj), p});
    }
  }
  std::sort(places.begin(), places.end(), [](const Place& x, const Place& y) {
    return x.col != y.col ? x.col < y.col : x.row < y.row;
  });
  lower_outer_.assign(static_cast<std::size_t>(n) + 1, 0);
  lower_inner_.reserve(places.size());
  from_.reserve(places.size());
  for (const Place& pl : places) {
    ++lower_outer_[static_cast<std::size_t>(pl.col) + 1];
    lower_inner_.push_back(pl.row);
    from_.push_back(pl.from);
  }
  for (int j = 0; j < n; ++j) {
    lower_outer_[static_cast<std::size_t>(j) + 1] += lower_outer_[static_cast<std::size_t>(j)];
  }
  lower_values_.resize(from_.size());
}

void KeptSupernodal::factorize_planned(const RealSparse& a) {
  cholmod_factor* f = m_cholmodFactor;
  if (lower_outer_.empty() || f == nullptr || static_cast<Eigen::Index>(f->n) != a.cols() ||
      !a.isCompressed() || a.nonZeros() < static_cast<Eigen::Index>(from_.size())) {
    factorize(a);
    return;
  }
  const double* values = a.valuePtr();
  for (std::size_t k = 0; k < from_.size(); ++k) {
    lower_values_[k] = values[static_cast<std::size_t>(from_[k])];
  }
  cholmod_sparse lower{};
  lower.nrow = f->n;
  lower.ncol = f->n;
  lower.nzmax = lower_values_.size();
  lower.p = lower_outer_.data();
  lower.i = lower_inner_.data();
  lower.x = lower_values_.data();
  lower.stype = -1;
  lower.itype = CHOLMOD_INT;
  lower.xtype = CHOLMOD_REAL;
  lower.dtype = CHOLMOD_DOUBLE;
  lower.sorted = 1;
  lower.packed = 1;
  const bool done = cholmod_super_numeric(&lower, nullptr, m_shiftOffset, f, &cholmod()) != 0;
  m_info = done && f->minor == f->n ? Eigen::Success : Eigen::NumericalIssue;
  m_factorizationIsOk = true;
}

bool chol_factor(SymmetricSolver& solver, const RealSparse& a) {
  solver.compute(a);
  return solver.info() == Eigen::Success;
}

namespace {

bool same_pattern(const CholAnalysis& kept, const RealSparse& a) {
  if (!kept.valid || kept.n != a.cols() || !a.isCompressed()) return false;
  const auto cols = static_cast<std::size_t>(a.cols());
  if (!std::equal(kept.outer.begin(), kept.outer.end(), a.outerIndexPtr(),
                  a.outerIndexPtr() + cols + 1)) {
    return false;
  }
  return std::equal(kept.inner.begin(), kept.inner.end(), a.innerIndexPtr(),
                    a.innerIndexPtr() + a.nonZeros());
}

}  // namespace

namespace {

// The supernodal analysis of `a` with AMD's ordering, or with METIS's nested dissection; false
// when the library made no factor of it.
bool order_supernodal(KeptSupernodal& s, const RealSparse& a, bool dissect) {
  cholmod_common& c = s.cholmod();
  const int methods = c.nmethods, first = c.method[0].ordering;
  if (dissect) {
    c.nmethods = 1;
    c.method[0].ordering = CHOLMOD_METIS;
    // METIS puts handlers of its own on the terminate and abort signals while it orders, and
    // puts the program's back as one-shot handlers.
    const platform::SignalShield shield;
    s.analyzePattern(a);
  } else {
    s.analyzePattern(a);  // the library's default: AMD on these patterns
  }
  c.nmethods = methods;
  c.method[0].ordering = first;
  return s.info() == Eigen::Success && c.status >= CHOLMOD_OK;
}

// With AMD's analysis of `a` in place, for a pattern factorised pass after pass: the nested
// dissection where it counts fewer operations, else AMD's analysis again. false when the
// library made no factor.
bool dissect_if_fewer(CholAnalysis& kept, const RealSparse& a) {
  KeptSupernodal& s = kept.supernodal;
  const double amd = s.cholmod().fl;
  kept.dissected = order_supernodal(s, a, true) && s.cholmod().fl < amd;
  return kept.dissected || order_supernodal(s, a, false);
}

}  // namespace

namespace {

// The work buffer that the BLAS of the supernodal factorisation maps at its first call in a
// process (OpenBLAS: 128 MiB).
constexpr std::size_t kBlasBuffer = std::size_t{128} << 20;

}  // namespace

void require_blas_buffer() {
  if (state().calc.sparse->blas_buffer_held) return;
  void* room = ::mmap(nullptr, kBlasBuffer, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (room == MAP_FAILED) throw std::bad_alloc();
  ::munmap(room, kBlasBuffer);
}

bool chol_factor_kept(CholAnalysis& kept, const RealSparse& a, bool repeated) {
  const bool same = same_pattern(kept, a);
  if (same && kept.use_supernodal && kept.for_repeats != repeated) {
    // The same pattern, the ordering of the other kind of solution: AMD's, or the better of
    // AMD's and the dissection. The path stays the one the first analysis chose.
    // (An analysis made for a single solve is AMD's.)
    kept.for_repeats = repeated;
    if (repeated || kept.dissected) {
      supernodal_single_thread();
      const bool ordered = repeated ? dissect_if_fewer(kept, a)
                                    : order_supernodal(kept.supernodal, a, false);
      kept.dissected = repeated && kept.dissected;
      if (!ordered) {
        kept.valid = false;
        return false;
      }
      kept.supernodal.plan_lower(a);
      ++kept.analyses;
    }
  }
  if (!same) {
    kept.valid = false;
    kept.dissected = false;
    const FactorPath path = state().calc.sparse->factor_path;
    kept.use_supernodal = path != FactorPath::Simplicial;
    if (kept.use_supernodal) {
      supernodal_single_thread();
      order_supernodal(kept.supernodal, a, false);
      // The wrapper reports success whatever the library did; a failed analysis (an empty
      // matrix, no memory) leaves no factor, and the LDL^T takes the pattern. So does a
      // pattern whose factor the analysis finds too sparse for the supernodes to pay.
      if (kept.supernodal.info() != Eigen::Success ||
          kept.supernodal.cholmod().status < CHOLMOD_OK ||
          (path == FactorPath::ByAnalysis && !supernodal_pays(kept.supernodal.cholmod()))) {
        kept.use_supernodal = false;
      } else {
        // The path is chosen by AMD's counts alone; a pattern factorised pass after pass then
        // takes the dissection where it counts fewer operations.
        kept.for_repeats = repeated;
        if (repeated && !dissect_if_fewer(kept, a)) kept.use_supernodal = false;
        if (kept.use_supernodal) kept.supernodal.plan_lower(a);
      }
    }
    if (!kept.use_supernodal) kept.solver.analyzePattern(a);
    ++kept.analyses;
    if (!kept.use_supernodal && kept.solver.info() != Eigen::Success) return false;
    const auto cols = static_cast<std::size_t>(a.cols());
    kept.outer.assign(a.outerIndexPtr(), a.outerIndexPtr() + cols + 1);
    kept.inner.assign(a.innerIndexPtr(), a.innerIndexPtr() + a.nonZeros());
    kept.n = static_cast<int>(a.cols());
    kept.valid = true;
  }
  ++kept.factorisations;
  if (kept.use_supernodal) {
    supernodal_single_thread();
    require_blas_buffer();
    kept.supernodal.factorize_planned(a);
    if (kept.supernodal.info() == Eigen::Success) {
      state().calc.sparse->blas_buffer_held = true;
      return true;
    }
    // Not positive definite: the LDL^T holds this pattern from now on.
    kept.use_supernodal = false;
    kept.solver.analyzePattern(a);
    ++kept.analyses;
    if (kept.solver.info() != Eigen::Success) {
      kept.valid = false;
      return false;
    }
  }
  kept.solver.factorize(a);
  if (kept.solver.info() != Eigen::Success) {
    kept.valid = false;
    return false;
  }
  return true;
}

Eigen::VectorXd chol_solve_kept(CholAnalysis& kept, const Eigen::Ref<const Eigen::VectorXd>& b) {
  if (kept.use_supernodal) {
    supernodal_single_thread();
    return kept.supernodal.solve(b);
  }
  return kept.solver.solve(b);
}

void sparse_chol_clear() { chol_list().clear(); }

void sparse_chol_add(int i, int j, double value) { chol_list().emplace_back(i - 1, j - 1, value); }

void sparse_chol_add_entries(std::span<const SysEntry> entries, std::span<double> rhs) {
  std::vector<RealTriplet>& list = chol_list();
  for (const SysEntry& a : entries) {
    if (a.col == 0) {
      rhs[a.row - 1] += a.value;
    } else {
      list.emplace_back(a.row - 1, a.col - 1, a.value);
    }
  }
}

void sparse_chol_forget() {
  CholAnalysis& kept = state().calc.sparse->eigen->chol;
  kept.valid = false;
  kept.n = -1;
  kept.outer.clear();
  kept.inner.clear();
  kept.matrix = RealSparse();
  kept.plan.clear();
  kept.plan_positions.clear();
}

long sparse_chol_analyses() { return state().calc.sparse->eigen->chol.analyses; }

long sparse_chol_factorisations() { return state().calc.sparse->eigen->chol.factorisations; }

bool sparse_chol_uses_supernodal() {
  const CholAnalysis& kept = state().calc.sparse->eigen->chol;
  return kept.valid && kept.use_supernodal;
}

void sparse_chol_clear_entry(int i, int j) {
  auto& list = chol_list();
  std::erase_if(list, [&](const RealTriplet& t) { return t.row() == i - 1 && t.col() == j - 1; });
  if (i == j) list.emplace_back(i - 1, i - 1, 0.0);
}

int sparse_chol_count() { return static_cast<int>(chol_list().size()); }

void sparse_chol_solve(std::span<double> rhs, int n, int& status, bool repeated) {
  status = 0;
  CholAnalysis& kept = state().calc.sparse->eigen->chol;
  if (!state().calc.sparse->keep_analysis) sparse_chol_forget();
  if (!chol_assemble_kept(kept, chol_list(), n) ||
      !chol_factor_kept(kept, kept.matrix, repeated)) {
    status = kStatusSolver;
    return;
  }
  const Eigen::Map<const Eigen::VectorXd> b(rhs.data(), n);
  const Eigen::VectorXd x = chol_solve_kept(kept, b);
  for (int i = 0; i < n; ++i) rhs[i] = x[i];
}

void sparse_chol_solve_init(std::span<double> x, std::span<const float> rhs, int n, int init,
                            int& status) {
  status = 0;
  const auto& list = chol_list();
  auto fail = [&] {
    std::printf("setup failed\n");
    std::printf("N %d Triplets %d\n", n, static_cast<int>(list.size()));
    std::fflush(stdout);
    status = kStatusSolver;
  };
  if (n < 1 || !triplets_in_range(list, n)) {
    fail();
    return;
  }
  const RealSparse a = chol_build_matrix(list, n);
  Eigen::VectorXd b(n);
  for (int i = 0; i < n; ++i) b[i] = rhs[i];
  Eigen::VectorXd x0 = Eigen::VectorXd::Zero(n);
  if (init == 0) {
    for (int i = 0; i < n; ++i) x0[i] = x[i];
    b -= a.selfadjointView<Eigen::Upper>() * x0;
  }
  CholAnalysis fresh;
  if (!chol_factor_kept(fresh, a)) {
    fail();
    return;
  }
  const Eigen::VectorXd d = chol_solve_kept(fresh, b);
  for (int i = 0; i < n; ++i) x[i] = (init == 0 ? x0[i] : 0.0) + d[i];
}

}  // namespace quelm::calc
