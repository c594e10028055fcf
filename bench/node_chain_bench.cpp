// Laying node chains through the node-chain store: 10,000 chains into one model, as a
// template-built machine lays them (separate chains, chains meeting end to end, and a grid of
// crossing chains that the store splits at every crossing); and 1,000 chains beside a meshed
// disc of about 50,000 triangles, as the parts after the first one are laid.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "base/program_state.h"
#include "grf/grf_state.h"
#include "model/db/db_node_chains.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_delete.h"
#include "model/chains/ndchn_line.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"
#include "model/mesh/mesh_front.h"

namespace {

using namespace quelm;
using namespace quelm::model;

constexpr int kChains = 10000;
constexpr int kPerRow = 100;

// A fresh model whose window covers the 1 m square the chains are laid in.
void fresh_model() {
  reset_state();
  grf::grf_state().zoom_window = {-0.1f, 1.1f, -0.1f, 1.1f};
}

// kChains two-node chains, one from each corner of a 100 x 100 grid of cells of 10 mm, each
// reaching (dx, dy) from its corner.
void lay_grid_chains(float dx, float dy) {
  for (int i = 0; i < kChains; ++i) {
    const float x = 0.01f * static_cast<float>(i % kPerRow);
    const float y = 0.01f * static_cast<float>(i / kPerRow);
    float x2 = x + dx, y2 = y + dy;
    ndchn_line(x, y, x2, y2, 2, 0.0f);
  }
}

// 10,000 separate two-node chains on a 100 x 100 grid of cells of 10 mm.
void BM_LaySeparateChains(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    fresh_model();
    state.ResumeTiming();
    lay_grid_chains(0.006f, 0.003f);
    benchmark::DoNotOptimize(get_numnc());
  }
  state.counters["chains"] = static_cast<double>(get_numnc());
  state.counters["chains_per_s"] = benchmark::Counter(
      static_cast<double>(kChains), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LaySeparateChains)->Unit(benchmark::kMillisecond)->Iterations(1);

// 100 rows of 100 chains each, every chain starting at the end of the one before (the store
// snaps each start onto the existing end node).
void BM_LayConnectedChains(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    fresh_model();
    state.ResumeTiming();
    lay_grid_chains(0.01f, 0.0f);
    benchmark::DoNotOptimize(get_numnc());
  }
  state.counters["chains"] = static_cast<double>(get_numnc());
}
BENCHMARK(BM_LayConnectedChains)->Unit(benchmark::kMillisecond)->Iterations(1);

// 50 horizontal and 50 vertical lines of 2 nodes across each other: 2,500 crossings split both
// chains, 5,000 chains in the end.
void BM_LayCrossingGrid(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    fresh_model();
    state.ResumeTiming();
    for (int i = 0; i < 50; ++i) {
      const float c = 0.0101f + 0.02f * static_cast<float>(i);
      float x2 = 1.0f, y2 = c;
      ndchn_line(0.0f, c, x2, y2, 2, 0.0f);
    }
    for (int i = 0; i < 50; ++i) {
      const float c = 0.0103f + 0.02f * static_cast<float>(i);
      float x2 = c, y2 = 1.0f;
      ndchn_line(c, 0.0f, x2, y2, 2, 0.0f);
    }
    benchmark::DoNotOptimize(get_numnc());
  }
  state.counters["chains"] = static_cast<double>(get_numnc());
}
BENCHMARK(BM_LayCrossingGrid)->Unit(benchmark::kMillisecond)->Iterations(1);

// A ring of 50 arcs of 200 nodes about the origin (10,000 segments), then all deleted.
void BM_LayArcsAndDeleteAll(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    fresh_model();
    grf::grf_state().zoom_window = {-1.1f, 1.1f, -1.1f, 1.1f};
    state.ResumeTiming();
    for (int i = 0; i < 50; ++i) {
      float r1 = 0.2f + 0.016f * static_cast<float>(i), p1 = 0.0f, r2 = r1, p2 = 3.0f;
      ndchn_arc_center(r1, p1, r2, p2, 201, 0.0f);
    }
    del_all_ndchns();
    benchmark::DoNotOptimize(get_numnc());
  }
}
BENCHMARK(BM_LayArcsAndDeleteAll)->Unit(benchmark::kMillisecond)->Iterations(1);

// A disc of radius 0.1 about (-0.5, 0.5) meshed with about 50,000 triangles, then 1,000
// separate chains laid in the unit square beside it.
void BM_LayChainsBesideAMesh(benchmark::State& state) {
  int elements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fresh_model();
    grf::grf_state().zoom_window = {-0.7f, 1.1f, -0.1f, 1.1f};
    int se;
    nxt_sekey(se);
    writ_se(se, SeFields{});
    BoundaryRing ring;
    constexpr int kBoundaryNodes = 880;
    for (int k = 0; k < kBoundaryNodes; ++k) {
      const double a = -2.0 * std::numbers::pi * k / kBoundaryNodes;  // clockwise
      ring.push(0, static_cast<float>(-0.5 + 0.1 * std::cos(a)),
                static_cast<float>(0.5 + 0.1 * std::sin(a)));
    }
    int last = 0;
    if (mesh_adv_front(se, ring, 1, last) != 0) {
      state.SkipWithError("meshing failed");
      break;
    }
    elements = get_numel();
    state.ResumeTiming();
    for (int i = 0; i < kChains / 10; ++i) {
      const float x = 0.03f * static_cast<float>(i % 30);
      const float y = 0.03f * static_cast<float>(i / 30);
      float x2 = x + 0.02f, y2 = y + 0.01f;
      ndchn_line(x, y, x2, y2, 2, 0.0f);
    }
    benchmark::DoNotOptimize(get_numnc());
  }
  state.counters["elements"] = elements;
  state.counters["chains"] = static_cast<double>(get_numnc());
}
BENCHMARK(BM_LayChainsBesideAMesh)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
