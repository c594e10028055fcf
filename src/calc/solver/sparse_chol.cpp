// The symmetric direct solver bridge: triplet list, supernodal LL^T or simplicial LDL^T with a
// kept analysis.
#include "calc/solver/sparse_chol.h"

#include <dlfcn.h>
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>
#include <utility>

#include "base/errors.h"
#include "base/program_state.h"
#include "calc/solver/eigen_bridge.h"
#include "calc/solver/field_status.h"
#include "calc/solver/sparse_state.h"
#include "platform/parallel_blocks.h"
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

// The places of the kept matrix summed in one block of `fill_places`: the gather of a place
// reads its entries from anywhere in the list, so that a block of this many places is work
// enough for a thread.
constexpr int kPlacesPerBlock = 16384;
// Blocks each thread has at least: a block sums in about the time a thread takes to wake, so
// that at 5k unknowns (two blocks) the sums stay on the calling thread.
constexpr int kPlaceBlocksPerThread = 4;

// Sums the list into the kept matrix, each place its entries in list order (on one thread in
// the list's order, on several place by place in blocks); false (the values then undefined)
// when the list's positions are not those of the list the places were found for.
bool fill_places(CholAnalysis& kept, const std::vector<RealTriplet>& list, int n,
                 platform::BlockThreads* pool, int threads) {
  RealSparse& a = kept.matrix;
  const auto places = static_cast<std::size_t>(a.nonZeros());
  if (kept.gather_from.empty() || kept.gather_from.size() != list.size() || a.cols() != n ||
      !a.isCompressed() || kept.gather_start.size() != places + 1 ||
      kept.gather_position.size() != places || kept.scatter_place.size() != list.size()) {
    return false;
  }
  double* values = a.valuePtr();
  const int* start = kept.gather_start.data();
  const int* from = kept.gather_from.data();
  const std::uint64_t* position = kept.gather_position.data();
  const RealTriplet* entries = list.data();
  const int blocks = static_cast<int>((places + kPlacesPerBlock - 1) / kPlacesPerBlock);
  threads = std::min(threads, blocks / kPlaceBlocksPerThread);
  if (pool == nullptr || threads <= 1) {
    // On this thread the list is read in its order, each entry added to its place: every place
    // takes its entries in list order, the first as it is, so the sums are those of the gather.
    const int* scatter = kept.scatter_place.data();
    for (std::size_t k = 0; k < list.size(); ++k) {
      const int code = scatter[k];
      const bool first = code < 0;
      const auto s = static_cast<std::size_t>(first ? ~code : code);
      const RealTriplet& t = entries[k];
      if (chol_position(t) != position[s]) return false;
      if (first) {
        values[s] = t.value();
      } else {
        values[s] += t.value();
      }
    }
    return true;
  }
  std::vector<char> fits(static_cast<std::size_t>(blocks), 1);
  const auto fill_block = [&](int b) {
    const std::size_t first = static_cast<std::size_t>(b) * kPlacesPerBlock;
    const std::size_t last = std::min(places, first + kPlacesPerBlock);
    for (std::size_t s = first; s < last; ++s) {
      const std::uint64_t at = position[s];
      const RealTriplet& head = entries[from[start[s]]];
      bool fit = chol_position(head) == at;
      double sum = head.value();
      for (int k = start[s] + 1; k < start[s + 1]; ++k) {
        const RealTriplet& t = entries[from[k]];
        fit = fit && chol_position(t) == at;
        sum += t.value();
      }
      values[s] = sum;
      if (!fit) {
        fits[static_cast<std::size_t>(b)] = 0;
        return;
      }
    }
  };
  pool->run(blocks, threads, fill_block);
  return std::all_of(fits.begin(), fits.end(), [](char f) { return f != 0; });
}

// The places of the list that built the kept matrix: the entries of each place in list order.
void find_places(CholAnalysis& kept, const std::vector<RealTriplet>& list) {
  const RealSparse& a = kept.matrix;
  const int* outer = a.outerIndexPtr();
  const int* inner = a.innerIndexPtr();
  const auto places = static_cast<std::size_t>(a.nonZeros());
  std::vector<int> place(list.size());
  kept.gather_start.assign(places + 1, 0);
  for (std::size_t k = 0; k < list.size(); ++k) {
    const RealTriplet& t = list[k];
    const int* column = inner + outer[t.col()];
    const int* at = std::lower_bound(column, inner + outer[t.col() + 1], t.row());
    place[k] = static_cast<int>(at - inner);
    ++kept.gather_start[static_cast<std::size_t>(place[k]) + 1];
  }
  for (std::size_t s = 0; s < places; ++s) kept.gather_start[s + 1] += kept.gather_start[s];
  std::vector<int> next(kept.gather_start.begin(), kept.gather_start.end() - 1);
  kept.gather_from.resize(list.size());
  kept.gather_position.resize(places);
  for (std::size_t k = 0; k < list.size(); ++k) {
    const auto s = static_cast<std::size_t>(place[k]);
    if (next[s] == kept.gather_start[s]) place[k] = ~place[k];
    kept.gather_from[static_cast<std::size_t>(next[s]++)] = static_cast<int>(k);
    kept.gather_position[s] = chol_position(list[k]);
  }
  kept.scatter_place = std::move(place);
}

}  // namespace

bool chol_assemble_kept(CholAnalysis& kept, const std::vector<RealTriplet>& list, int n,
                        platform::BlockThreads* pool, int threads) {
  if (fill_places(kept, list, n, pool, threads)) return true;
  ++kept.places_found;
  kept.gather_start.clear();
  kept.gather_from.clear();
  kept.gather_position.clear();
  kept.scatter_place.clear();
  if (n < 1 || !triplets_in_range(list, n)) {
    kept.matrix = RealSparse();
    return false;
  }
  kept.matrix = chol_build_matrix(list, n);
  find_places(kept, list);
  return true;
}

namespace {

// The list as the triplets hold it: a kept product handed over for the pass is written out
// into its entries first, at the places and in the order it stands for.
std::vector<RealTriplet>& real_list() {
  CholAnalysis& kept = state().calc.sparse->eigen->chol;
  std::vector<RealTriplet>& list = chol_list();
  KeptProduct& pr = kept.product;
  if (!pr.on) return list;
  pr.on = false;
  list.resize(pr.first + pr.size);
  const auto places = kept.gather_position.size();
  for (std::size_t s = 0; s < places; ++s) {
    const std::uint64_t at = kept.gather_position[s];
    const int row = static_cast<int>(at >> 32), col = static_cast<int>(at & 0xffffffffu);
    for (int g = kept.gather_start[s]; g < kept.gather_start[s + 1]; ++g) {
      const int w = pr.weight_of[static_cast<std::size_t>(g)];
      if (w < 0) continue;
      list[static_cast<std::size_t>(kept.gather_from[static_cast<std::size_t>(g)])] =
          RealTriplet(row, col, pr.weights[static_cast<std::size_t>(w)] *
                                    pr.coefficient[static_cast<std::size_t>(g)]);
    }
  }
  return list;
}

// The sums of the kept matrix with the pass's kept product at the end of the list: each place
// sums its list entries and its product terms in list order, as `fill_places` sums the list
// the product stands for.
void fill_product(CholAnalysis& kept, platform::BlockThreads* pool, int threads) {
  const std::vector<RealTriplet>& list = chol_list();
  const KeptProduct& pr = kept.product;
  double* values = kept.matrix.valuePtr();
  const auto places = kept.gather_position.size();
  const int* start = kept.gather_start.data();
  const int* from = kept.gather_from.data();
  const int* weight_of = pr.weight_of.data();
  const double* coefficient = pr.coefficient.data();
  const double* weights = pr.weights.data();
  const int blocks = static_cast<int>((places + kPlacesPerBlock - 1) / kPlacesPerBlock);
  const auto fill_block = [&](int b) {
    const std::size_t first = static_cast<std::size_t>(b) * kPlacesPerBlock;
    const std::size_t last = std::min(places, first + kPlacesPerBlock);
    const auto term = [&](int g) {
      const int w = weight_of[g];
      return w >= 0 ? weights[w] * coefficient[g] : list[static_cast<std::size_t>(from[g])].value();
    };
    for (std::size_t s = first; s < last; ++s) {
      // The first term as it is, the others added to it in order.
      const int end = start[s + 1];
      double sum = start[s] < end ? term(start[s]) : 0.0;
      for (int g = start[s] + 1; g < end; ++g) sum += term(g);
      values[s] = sum;
    }
  };
  threads = std::min(threads, blocks / kPlaceBlocksPerThread);
  if (pool != nullptr && threads > 1) {
    pool->run(blocks, threads, fill_block);
  } else {
    for (int b = 0; b < blocks; ++b) fill_block(b);
  }
}

// Whether the kept product stands for the list entries from the present end of the list on:
// found for the places now kept, and the entries before it at the places of their own.
bool product_fits(const CholAnalysis& kept) {
  const KeptProduct& pr = kept.product;
  const std::vector<RealTriplet>& list = chol_list();
  if (!pr.valid || pr.places != kept.places_found || list.size() != pr.first) return false;
  for (std::size_t k = 0; k < pr.first; ++k) {
    if (chol_position(list[k]) != kept.gather_position[static_cast<std::size_t>(pr.place_of_prefix[k])]) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool sparse_chol_keep_product(std::span<const SysEntry> terms, std::span<const int> weight_of,
                              int weights) {
  CholAnalysis& kept = state().calc.sparse->eigen->chol;
  KeptProduct& pr = kept.product;
  pr.valid = false;
  pr.on = false;
  const std::vector<RealTriplet>& list = chol_list();
  const std::size_t first = list.size();
  const std::size_t entries = kept.gather_from.size();
  if (kept.gather_start.empty() || terms.size() != weight_of.size() ||
      entries != first + terms.size() || weights < 0) {
    return false;
  }
  // The place of every list entry, and the product's terms in the order of the places.
  std::vector<int> place_of(entries, -1), slot_of(entries, -1);
  const std::size_t places = kept.gather_position.size();
  for (std::size_t s = 0; s < places; ++s) {
    for (int g = kept.gather_start[s]; g < kept.gather_start[s + 1]; ++g) {
      const auto k = static_cast<std::size_t>(kept.gather_from[static_cast<std::size_t>(g)]);
      place_of[k] = static_cast<int>(s);
      slot_of[k] = g;
    }
  }
  pr.weight_of.assign(entries, -1);
  pr.coefficient.assign(entries, 0.0);
  for (std::size_t t = 0; t < terms.size(); ++t) {
    const std::size_t k = first + t;
    const SysEntry& a = terms[t];
    const std::uint64_t at = static_cast<std::uint64_t>(static_cast<std::uint32_t>(a.row - 1)) << 32 |
                             static_cast<std::uint32_t>(a.col - 1);
    const int w = weight_of[t];
    if (place_of[k] < 0 || a.col == 0 || w < 0 || w >= weights ||
        kept.gather_position[static_cast<std::size_t>(place_of[k])] != at) {
      return false;
    }
    pr.weight_of[static_cast<std::size_t>(slot_of[k])] = w;
    pr.coefficient[static_cast<std::size_t>(slot_of[k])] = a.value;
  }
  pr.place_of_prefix.assign(place_of.begin(), place_of.begin() + static_cast<std::ptrdiff_t>(first));
  pr.first = first;
  pr.size = terms.size();
  pr.weights.assign(static_cast<std::size_t>(weights), 0.0);
  pr.places = kept.places_found;
  pr.valid = true;
  return true;
}

std::span<double> sparse_chol_product_weights() {
  CholAnalysis& kept = state().calc.sparse->eigen->chol;
  if (!product_fits(kept)) return {};
  return kept.product.weights;
}

void sparse_chol_add_product() {
  CholAnalysis& kept = state().calc.sparse->eigen->chol;
  if (!product_fits(kept)) {
    QUELM_THROW(RuntimeException, "sparse_chol_add_product: no kept product fits the list");
  }
  kept.product.on = true;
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

namespace {

// The substitutions' subtrees go to the solution's threads from this many unknowns on. Below it
// a substitution takes about as long as waking the parked threads and waiting for the last of
// them: on 7 cores the single positions of a C-core at 9k and 14k unknowns and of a magnet
// machine at 11k took the same wall time on the calling thread alone and a fifth more
// processor time with the threads, where a magnet machine at 18k gained 6 % of its wall time
// and one at 31k and a C-core at 41k a tenth. The subtrees are the same either way (they follow
// from the factor's pattern), and so are the digits.
constexpr Eigen::Index kSubstitutionThreadsFrom = 16000;

}  // namespace

void chol_solve_kept(CholAnalysis& kept, const Eigen::Ref<const Eigen::VectorXd>& b,
                     Eigen::VectorXd& x, platform::BlockThreads* pool, int threads) {
  if (kept.use_supernodal) {
    if (b.size() < kSubstitutionThreadsFrom) pool = nullptr;
    if (kept.supernodal.solve_kept(b, x, pool, threads)) return;
    supernodal_single_thread();
    x = kept.supernodal.solve(b);
    return;
  }
  x = kept.solver.solve(b);
}

Eigen::VectorXd chol_solve_kept(CholAnalysis& kept, const Eigen::Ref<const Eigen::VectorXd>& b) {
  Eigen::VectorXd x;
  chol_solve_kept(kept, b, x);
  return x;
}

void sparse_chol_clear() {
  chol_list().clear();
  state().calc.sparse->eigen->chol.product.on = false;
}

void sparse_chol_add(int i, int j, double value) {
  real_list().emplace_back(i - 1, j - 1, value);
}

void sparse_chol_add_entries(std::span<const SysEntry> entries, std::span<double> rhs) {
  std::vector<RealTriplet>& list = real_list();
  for (const SysEntry& a : entries) {
    if (a.col == 0) {
      rhs[a.row - 1] += a.value;
    } else {
      list.emplace_back(a.row - 1, a.col - 1, a.value);
    }
  }
}

const std::vector<RealTriplet>& chol_entries() { return real_list(); }

void sparse_chol_forget() {
  // A kept product handed over for the pass is written out first: it needs the places.
  real_list();
  CholAnalysis& kept = state().calc.sparse->eigen->chol;
  kept.valid = false;
  kept.n = -1;
  kept.outer.clear();
  kept.inner.clear();
  kept.matrix = RealSparse();
  kept.gather_start.clear();
  kept.gather_from.clear();
  kept.gather_position.clear();
  kept.scatter_place.clear();
  ++kept.places_found;
  kept.product.valid = kept.product.on = false;
  kept.reuse.factor_of_solution = false;
}

long sparse_chol_analyses() { return state().calc.sparse->eigen->chol.analyses; }

long sparse_chol_factorisations() { return state().calc.sparse->eigen->chol.factorisations; }

bool sparse_chol_uses_supernodal() {
  const CholAnalysis& kept = state().calc.sparse->eigen->chol;
  return kept.valid && kept.use_supernodal;
}

void sparse_chol_clear_entry(int i, int j) {
  auto& list = real_list();
  std::erase_if(list, [&](const RealTriplet& t) { return t.row() == i - 1 && t.col() == j - 1; });
  if (i == j) list.emplace_back(i - 1, i - 1, 0.0);
}

int sparse_chol_count() { return static_cast<int>(real_list().size()); }

bool chol_assemble_list(CholAnalysis& kept, int n, platform::BlockThreads* pool, int threads) {
  if (kept.product.on && kept.matrix.cols() == n && product_fits(kept)) {
    fill_product(kept, pool, threads);
    return true;
  }
  return chol_assemble_kept(kept, real_list(), n, pool, threads);
}

namespace {

// Iterations of one try of conjugate gradients on kept factors: each costs a product with the
// matrix and a solve with the factors, about a sixth of a factorisation at 30k unknowns, so
// that a try that converges within them costs less than the factorisation and solve it saves.
// On cross-sections of 4k to 9k unknowns an iteration costs about an eighth of a factorisation
// and its solve, and the middle passes of a saturating core take 7 to 10 iterations from the
// factors of the pass before (their solutions move too much for any start): those passes are
// cheaper factorised. Tries of 6 or 10 iterations, shorter waits after a miss and a start from
// the span of the last few solutions each cost as much as they saved, or more, from 4k to 40k
// unknowns.
constexpr int kReuseIterations = 4;
// A try that took more iterations than this leaves factors that have drifted from the
// matrices: the next solve factorises.
constexpr int kReuseRefreshAbove = 3;
// After the m-th try in a row that did not converge, the next 2^m - 1 solves (at most this
// many) factorise without a try: the first passes of a solution change too much.
constexpr int kReuseMaxWait = 15;

// y = A x for the symmetric matrix of which `a` holds the upper triangle.
void symmetric_product(const RealSparse& a, const Eigen::VectorXd& x, Eigen::VectorXd& y) {
  const int n = static_cast<int>(a.cols());
  const int* outer = a.outerIndexPtr();
  const int* inner = a.innerIndexPtr();
  const double* values = a.valuePtr();
  y.setZero(n);
  for (int j = 0; j < n; ++j) {
    const double xj = x[j];
    double sum = 0.0;
    for (int p = outer[j]; p < outer[j + 1]; ++p) {
      const int i = inner[p];
      const double v = values[p];
      if (i == j) {
        sum += v * xj;
      } else {
        y[i] += v * xj;
        sum += v * x[i];
      }
    }
    y[j] += sum;
  }
}

// Conjugate gradients on A x = b (b in `rhs`) preconditioned by the kept factors of an earlier
// pass of the same pattern, from the last solution scaled to the least energy error along it
// (the solution of a substitution pass is near the one before it, an increment a multiple of
// it). True with x in `rhs` when the true residual came below `tolerance` within
// `kReuseIterations`; false leaves `rhs` as it was.
bool kept_factor_cg(CholAnalysis& kept, std::span<double> rhs, int n, double tolerance,
                    platform::BlockThreads* pool, int threads) {
  CholReuse& ru = kept.reuse;
  const RealSparse& a = kept.matrix;
  const Eigen::Map<const Eigen::VectorXd> b(rhs.data(), n);
  const double limit = tolerance * b.norm();
  if (!(limit > 0.0) || !std::isfinite(limit)) return false;
  Eigen::VectorXd &x = ru.x, &r = ru.r, &z = ru.z, &p = ru.p, &q = ru.q;
  x.setZero(n);
  r = b;
  if (ru.last.size() == n) {
    symmetric_product(a, ru.last, q);
    const double energy = ru.last.dot(q);
    const double scale = energy > 0.0 ? ru.last.dot(b) / energy : 0.0;
    if (std::isfinite(scale) && scale != 0.0) {
      x = scale * ru.last;
      r -= scale * q;
    }
  }
  double rz = 0.0;
  for (int k = 1; k <= kReuseIterations; ++k) {
    chol_solve_kept(kept, r, z, pool, threads);
    const double rz_next = r.dot(z);
    if (k == 1) {
      p = z;
    } else {
      p = z + (rz_next / rz) * p;
    }
    rz = rz_next;
    symmetric_product(a, p, q);
    const double pq = p.dot(q);
    if (!(pq > 0.0) || !std::isfinite(pq) || !std::isfinite(rz)) return false;
    const double alpha = rz / pq;
    x += alpha * p;
    r -= alpha * q;
    ++ru.iterations;
    if (r.norm() > limit) continue;
    // The updated residual drifts from the true one by rounding; the true one decides.
    symmetric_product(a, x, q);
    r = b - q;
    if (r.norm() > limit) continue;
    if (!x.allFinite()) return false;
    ++ru.solves;
    ru.refresh = k > kReuseRefreshAbove;
    for (int i = 0; i < n; ++i) rhs[i] = x[i];
    return true;
  }
  return false;
}

// Whether the solve of a later pass tries the kept factors; counts the solves that wait.
bool try_kept_factors(CholAnalysis& kept) {
  CholReuse& ru = kept.reuse;
  if (!ru.factor_of_solution || !kept.valid || !same_pattern(kept, kept.matrix)) return false;
  if (ru.refresh) {
    ru.refresh = false;
    return false;
  }
  if (ru.wait > 0) {
    --ru.wait;
    return false;
  }
  return true;
}

}  // namespace

Status sparse_chol_solve(std::span<double> rhs, int n, bool repeated) {
  return sparse_chol_solve(rhs, n, CholSolveControls{repeated});
}

Status sparse_chol_solve(std::span<double> rhs, int n, const CholSolveControls& c) {
  int status = 0;
  const bool repeated = c.repeated;
  const bool reuse = c.reuse && state().calc.sparse->reuse_factors;
  CholAnalysis& kept = state().calc.sparse->eigen->chol;
  if (!state().calc.sparse->keep_analysis) sparse_chol_forget();
  CholReuse& ru = kept.reuse;
  if (!reuse) {
    ru.factor_of_solution = false;
    ru.last.resize(0);
    ru.wait = ru.misses = 0;
    ru.refresh = false;
  }
  if (!chol_assemble_list(kept, n, c.pool, c.threads)) {
    status = kStatusSolver;
    return status;
  }
  if (reuse && try_kept_factors(kept)) {
    if (kept_factor_cg(kept, rhs, n, c.tolerance, c.pool, c.threads)) {
      ru.misses = 0;
      ru.last = Eigen::Map<const Eigen::VectorXd>(rhs.data(), n);
      return status;
    }
    ++ru.misses;
    ru.wait = std::min((1 << std::min(ru.misses, 4)) - 1, kReuseMaxWait);
  }
  ru.factor_of_solution = false;
  if (!chol_factor_kept(kept, kept.matrix, repeated)) {
    status = kStatusSolver;
    return status;
  }
  ru.factor_of_solution = true;
  const Eigen::Map<const Eigen::VectorXd> b(rhs.data(), n);
  chol_solve_kept(kept, b, ru.last, c.pool, c.threads);
  for (int i = 0; i < n; ++i) rhs[i] = ru.last[i];
  return status;
}

long sparse_chol_reuses() { return state().calc.sparse->eigen->chol.reuse.solves; }

long sparse_chol_reuse_iterations() { return state().calc.sparse->eigen->chol.reuse.iterations; }

Status sparse_chol_solve_init(std::span<double> x, std::span<const float> rhs, int n, int init) {
  int status = 0;
  const auto& list = real_list();
  auto fail = [&] {
    std::printf("setup failed\n");
    std::printf("N %d Triplets %d\n", n, static_cast<int>(list.size()));
    std::fflush(stdout);
    status = kStatusSolver;
  };
  if (n < 1 || !triplets_in_range(list, n)) {
    fail();
    return status;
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
    return status;
  }
  const Eigen::VectorXd d = chol_solve_kept(fresh, b);
  for (int i = 0; i < n; ++i) x[i] = (init == 0 ? x0[i] : 0.0) + d[i];
  return status;
}

}  // namespace quelm::calc
