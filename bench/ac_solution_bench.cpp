// The time-harmonic solution of a round copper bar with a given current (the bar of
// tests/calc/ac/ac_round_bar_test.cpp, a / delta = 2) at about 10k and 32k first-order nodes
// (argument: rings in the bar): the phases of one pass (numbering and element assembly,
// analysis with factorisation, solution) as counters in milliseconds, the peak resident memory,
// and the whole solution through the field calculation entry as the timed loop. Then the
// saturated C-core of the nonlinear benchmarks at 50 Hz with conducting iron: the passes of the
// effective-permeability iteration, the analyses and factorisations of the direct solver, the
// peak memory, the whole solution timed (argument: grid step in micrometres).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cmath>

#include "../tests/calc/ac_models.h"
#include "../tests/calc/field_models.h"
#include "c_core_model.h"
#include "calc/ac/ac_system.h"
#include "calc/solver/sparse_lu.h"

namespace {

using namespace quelm;
using Clock = std::chrono::steady_clock;

constexpr double kA = 0.01, kSigma = 5.8e7;

double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The peak resident memory of the process so far, in megabytes.
double peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void build_bar(int rings) {
  reset_state();
  const int sectors = 4 * rings;
  const magstat::test::Model m = magstat::test::ring_model(
      magstat::test::ring_radii({{kA, rings}, {2.0 * kA, rings / 4}}), sectors, {{1.0f}, {1.0f}},
      [](double r, double) { return r < kA ? 0 : 1; });
  magstat::test::set_conductor(m.se[0], static_cast<float>(kSigma));
  magstat::test::winding({{m.se[0], 1}}, 1.0f, 3);
  auto& sr = model::db().sr_table;
  for (int k = 1; k <= sr.hwm; ++k) {
    if (sr.in_use(k)) sr.cur_re[static_cast<std::size_t>(k)] = 100.0f;
  }
}

void BM_AcRoundBar(benchmark::State& st) {
  const int rings = static_cast<int>(st.range(0));
  const double omega = 8.0 / (magstat::test::kMu0Ac * kSigma * kA * kA);
  double t_assembly = 0.0, t_factor = 0.0, t_solve = 0.0;
  int nodes = 0, unknowns = 0, entries = 0;
  for (auto _ : st) {
    st.PauseTiming();
    build_bar(rings);
    nodes = model::db().nod_table.hwm;
    control().field_freq = static_cast<float>(omega);
    // One pass by its phases.
    calc::AcSystem s;
    auto t0 = Clock::now();
    if (calc::c_number_eqs(s) != 0 || calc::get_cond_windings(s) != 0) {
      st.SkipWithError("the system of the bar was refused");
      break;
    }
    calc::c_set_wdg_sources(s);
    s.clear_rhs();
    calc::sparse_lu_clear();
    calc::c_wdg_coupling(s);
    if (calc::c_ele_sys_first(1, s) != 0) {
      st.SkipWithError("the element matrices of the bar were refused");
      break;
    }
    calc::c_vp_norm(s);
    t_assembly = ms_since(t0);
    unknowns = s.total();
    entries = calc::sparse_lu_count();
    int status = 0;
    t0 = Clock::now();
    status = calc::sparse_lu_factor(unknowns).code;
    t_factor = ms_since(t0);
    t0 = Clock::now();
    status = calc::sparse_lu_solve(s.rhs_re, s.rhs_im, unknowns).code;
    t_solve = ms_since(t0);
    if (status != 0) {
      st.SkipWithError("the solution failed");
      break;
    }
    st.ResumeTiming();
    if (magstat::test::solve_ac(omega) != 0) {
      st.SkipWithError("the solution failed");
      break;
    }
  }
  st.counters["nodes"] = nodes;
  st.counters["unknowns"] = unknowns;
  st.counters["triplets"] = entries;
  st.counters["assembly_ms"] = t_assembly;
  st.counters["factor_ms"] = t_factor;
  st.counters["solve_ms"] = t_solve;
  st.counters["peak_rss_mb"] = peak_rss_mb();
}

// 45 rings: about 10k nodes; 80 rings: about 32k nodes and 64k elements, near the element
// limit of a first-order triangle mesh (70000).
BENCHMARK(BM_AcRoundBar)->Arg(45)->Arg(80)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AcSaturatedCCore(benchmark::State& st) {
  const double h = static_cast<double>(st.range(0)) * 1e-6;
  int nodes = 0;
  double passes = 0.0, analyses = 0.0, factorisations = 0.0;
  for (auto _ : st) {
    st.PauseTiming();
    magstat::test::Model m;
    if (!bench::build_c_core(h, 1, nodes, &m)) {
      st.SkipWithError("the curve file or the curve loading failed");
      break;
    }
    magstat::test::set_conductor(m.se[bench::kCCoreIron], 2e6f);
    control().problem_type = kProblemMagnetodynamic;
    control().field_freq = static_cast<float>(2.0 * M_PI * 50.0);
    control().nonlin_flag = 1;
    state().calc.solver->maxit = 60;
    state().calc.solver->maxcop = 0.005f;
    const long a0 = calc::sparse_lu_analyses(), f0 = calc::sparse_lu_factorisations();
    st.ResumeTiming();
    int status = -1;
    status = calc::calc_field_mag().code;
    st.PauseTiming();
    if (status != 0) {
      st.SkipWithError("the saturated solution failed");
      break;
    }
    passes = state().calc.nonlin->pass;
    analyses = static_cast<double>(calc::sparse_lu_analyses() - a0);
    factorisations = static_cast<double>(calc::sparse_lu_factorisations() - f0);
    st.ResumeTiming();
  }
  st.counters["nodes"] = nodes;
  st.counters["passes"] = passes;
  st.counters["analyses"] = analyses;
  st.counters["factorisations"] = factorisations;
  st.counters["peak_rss_mb"] = peak_rss_mb();
}

// 1.6 mm: about 10k nodes; 1.0 mm: about 26k.
BENCHMARK(BM_AcSaturatedCCore)->Arg(1600)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
