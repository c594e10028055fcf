// Assembly and solution of a Poisson problem on a square mesh of linear triangles with about
// 10k, 50k and 200k unknowns, through the element matrices, the node constraints and the
// assembly front of the field solution. Reported per run (seconds): assembly, factorisation
// and solve separately for the direct LDLT path; assembly, solve (incomplete factorisation
// included) and the CG iterations (cg_iterations) for the own iterative path; and the peak
// resident memory of the process during the benchmark (MB; the peak is reset before each
// benchmark where the kernel allows it, otherwise it is the peak of the process so far).
// A counter never takes a name of the output's own fields ("iterations", "real_time", ...):
// it would overwrite that field in the JSON output.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "base/program_state.h"
#include "base/solver_flag.h"
#include "calc/solver/eigen_bridge.h"
#include "calc/fe/element_assembly.h"
#include "calc/solver/solve_sys_it.h"
#include "calc/solver/sparse_state.h"
#include "calc/solver/sparse_chol.h"
#include "calc/solver/sparse_store.h"

namespace {

using namespace quelm::calc;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Gives freed heap back to the system and resets the kernel's resident-set high-water mark of
// this process (VmHWM).
void reset_peak_rss() {
  malloc_trim(0);
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

// Peak resident memory in MB: VmHWM, or the process peak of getrusage.
double peak_rss_mb() {
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f) != nullptr) {
      if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    }
    std::fclose(f);
    if (kb >= 0) return static_cast<double>(kb) / 1024.0;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The unit square with m x m interior nodes (fixed zero potential on the edge), two
// triangles per cell, and a unit current density.
struct Grid {
  explicit Grid(int m_) : m(m_), h(1.0f / static_cast<float>(m_ + 1)) {}
  int m;
  float h;
  int unknowns() const { return m * m; }
  // Equation number of grid point (r, c), 0 on the edge.
  int eq(int r, int c) const {
    if (r < 1 || c < 1 || r > m || c > m) return 0;
    return (r - 1) * m + c;
  }
};

// Assembles every element into the system chosen by the solver flag; returns the store's flag.
int assemble(const Grid& g, SysStoreIt& store, std::vector<double>& rhs, int& next_free) {
  int flag = 0;
  auto element = [&](const int (&rc)[3][2]) {
    float x[3], y[3];
    EleNode nodes[3];
    for (int i = 0; i < 3; ++i) {
      x[i] = g.h * static_cast<float>(rc[i][1]);
      y[i] = g.h * static_cast<float>(rc[i][0]);
      nodes[i].eq = g.eq(rc[i][0], rc[i][1]);
      nodes[i].constr = nodes[i].eq == 0 ? kConstrZero : kConstrFree;
    }
    EleSystem e;
    // The grid's triangles run counter-clockwise: every one has its matrix.
    (void)ele_matrix_linear(1, 3, x, y, 0.5f * g.h * g.h, 0.0f, 0.0f, 1.0f, false,
                            quelm::kCoordCartesian, e);
    mirror_lower(e);
    bool active[3] = {true, true, true};
    apply_fixed_potentials(e, {nodes, 3}, 1.0f, active);
    int eq[3];
    apply_periodic(e, {nodes, 3}, active, eq);
    if (flag == 0) flag = assemble_element(e, active, eq, 1.0f, rhs, store, next_free);
  };
  for (int r = 0; r <= g.m; ++r) {
    for (int c = 0; c <= g.m; ++c) {
      element({{r, c}, {r, c + 1}, {r + 1, c + 1}});
      element({{r, c}, {r + 1, c + 1}, {r + 1, c}});
    }
  }
  return flag;
}

void BM_DirectLdlt(benchmark::State& st) {
  const Grid g(static_cast<int>(st.range(0)));
  const int n = g.unknowns();
  quelm::set_solver_flag(1);
  reset_peak_rss();
  SysStoreIt unused(1);
  double t_asm = 0, t_fact = 0, t_solve = 0;
  for (auto _ : st) {
    std::vector<double> rhs(n, 0.0);
    int next_free = 0;
    auto t0 = Clock::now();
    sparse_chol_clear();
    assemble(g, unused, rhs, next_free);
    t_asm += seconds_since(t0);

    t0 = Clock::now();
    const auto& list = quelm::calc::chol_entries();
    SymmetricSolver solver;
    {
      const RealSparse a = chol_build_matrix(list, n);
      if (!chol_factor(solver, a)) st.SkipWithError("factorisation failed");
    }
    t_fact += seconds_since(t0);

    t0 = Clock::now();
    Eigen::VectorXd b(n);
    for (int i = 0; i < n; ++i) b[i] = rhs[i];
    const Eigen::VectorXd x = solver.solve(b);
    for (int i = 0; i < n; ++i) rhs[i] = x[i];
    t_solve += seconds_since(t0);
    benchmark::DoNotOptimize(rhs.data());
  }
  const double runs = static_cast<double>(st.iterations());
  st.counters["unknowns"] = n;
  st.counters["assembly_s"] = t_asm / runs;
  st.counters["factor_s"] = t_fact / runs;
  st.counters["solve_s"] = t_solve / runs;
  st.counters["peak_rss_MB"] = peak_rss_mb();
}

void BM_IterativeCg(benchmark::State& st) {
  const Grid g(static_cast<int>(st.range(0)));
  const int n = g.unknowns();
  quelm::set_solver_flag(0);
  reset_peak_rss();
  // The store of the magnetostatic solution holds 400000 slots; the larger systems here get a
  // store of their own size (diagonal plus three upper neighbours per unknown).
  SysStoreIt store(std::max(kStaticSlots, 4 * n + 16));
  double t_asm = 0, t_solve = 0, iters_sum = 0;
  for (auto _ : st) {
    std::vector<double> rhs(n, 0.0);
    int next_free = 0;
    auto t0 = Clock::now();
    init_sys_it(store, rhs, n, next_free);
    if (assemble(g, store, rhs, next_free) != 0) st.SkipWithError("store full");
    t_asm += seconds_since(t0);

    t0 = Clock::now();
    int iters = 0, status = 0;
    float relres = 0, rnorm0 = 0;
    status = solve_sys_it(store, rhs, n, iters, 2 * n, relres, 1e-6f, rnorm0, next_free, n).code;
    t_solve += seconds_since(t0);
    if (status != 0) st.SkipWithError("iterative solver failed");
    iters_sum += iters;
    benchmark::DoNotOptimize(rhs.data());
  }
  const double runs = static_cast<double>(st.iterations());
  st.counters["unknowns"] = n;
  st.counters["assembly_s"] = t_asm / runs;
  st.counters["solve_s"] = t_solve / runs;
  st.counters["cg_iterations"] = iters_sum / runs;
  st.counters["peak_rss_MB"] = peak_rss_mb();
}

// m x m interior nodes: 100^2 = 10000, 224^2 = 50176, 447^2 = 199809 unknowns.
BENCHMARK(BM_DirectLdlt)->Arg(100)->Arg(224)->Arg(447)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IterativeCg)->Arg(100)->Arg(224)->Arg(447)->Unit(benchmark::kMillisecond);

}  // namespace
