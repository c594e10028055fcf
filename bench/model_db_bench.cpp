// The model database at its limits: 80000 nodes and 70000 triangles with their node lists,
// node element lists and superelement element lists; filling the tables and scanning them.
#include <benchmark/benchmark.h>

#include <array>

#include "app/program_state.h"
#include "grf/grf_state.h"
#include "model/db_elements.h"
#include "model/db_nodes.h"
#include "model/db_superelements.h"
#include "model/model_db.h"
#include "model/point_search.h"

namespace {

using namespace quelm;
using namespace quelm::model;

constexpr int kColumns = 400;  // nodes per grid row: 400 x 200 = 80000 nodes
constexpr int kRows = kMaxNodes / kColumns;
constexpr int kElementsPerSe = 70;  // 1000 superelements of 70 triangles

void fill_nodes() {
  for (int j = 0; j < kRows; ++j) {
    for (int i = 0; i < kColumns; ++i) {
      int key;
      nxt_nkey(key);
      writ_nod(key, 0, 0, 0, 0, 0.001f * static_cast<float>(i), 0.001f * static_cast<float>(j),
               0.0f, 0.0f);
    }
  }
}

// Two triangles per grid cell until the element table is full, with all link cells.
void fill_elements() {
  int se = 0;
  int written = 0;
  for (int j = 0; j + 1 < kRows && written < kMaxElements; ++j) {
    for (int i = 0; i + 1 < kColumns && written < kMaxElements; ++i) {
      const int a = j * kColumns + i + 1, b = a + 1, c = a + kColumns + 1, d = a + kColumns;
      const std::array<std::array<std::int32_t, 3>, 2> triangles{{{a, b, c}, {a, c, d}}};
      for (const auto& t : triangles) {
        if (written % kElementsPerSe == 0) {
          nxt_sekey(se);
          writ_se(se, SeFields{});
        }
        int key;
        nxt_ekey(key);
        writ_ele(key, 1, se, 1.0f, 1.0f, 0.0f, 0.0f);
        writ_ele_nd(key, t);
        for (std::int32_t n : t) add_el_to_nd(n, key);
        add_el_to_se(se, key);
        ++written;
      }
    }
  }
}

void report_memory(benchmark::State& state) {
  state.counters["db_bytes"] =
      benchmark::Counter(static_cast<double>(db().memory_bytes()), benchmark::Counter::kDefaults,
                         benchmark::Counter::kIs1024);
  state.counters["nodes"] = get_numnd();
  state.counters["elements"] = get_numel();
  state.counters["cells"] =
      db().db_counters[NUMEN] + db().db_counters[NUMNE] + db().db_counters[NUMSEE];
}

void BM_CreateEmptyDatabase(benchmark::State& state) {
  for (auto _ : state) reset_state();
  report_memory(state);
}
BENCHMARK(BM_CreateEmptyDatabase)->Unit(benchmark::kMillisecond);

void BM_FillNodesAndElementsToTheLimits(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    reset_state();
    state.ResumeTiming();
    fill_nodes();
    fill_elements();
  }
  report_memory(state);
}
BENCHMARK(BM_FillNodesAndElementsToTheLimits)->Unit(benchmark::kMillisecond);

class FullModel : public benchmark::Fixture {
 public:
  void SetUp(const benchmark::State&) override {
    reset_state();
    fill_nodes();
    fill_elements();
    grf::grf_state().zoom_window = {0.0f, 0.4f, 0.0f, 0.2f};
  }
};

// Walks every element with the cursor and reads its node list.
BENCHMARK_DEFINE_F(FullModel, ScanElementsWithTheirNodeLists)(benchmark::State& state) {
  EleNodes nodes{};
  for (auto _ : state) {
    long sum = 0;
    int count = get_numel();
    for (int i = 0; i < count; ++i) {
      int key = 0;
      set_eleptr(i == 0 ? 0 : 1, key);
      sum += read_ele_nd(2, key, nodes);
    }
    benchmark::DoNotOptimize(sum);
  }
  report_memory(state);
}

BENCHMARK_REGISTER_F(FullModel, ScanElementsWithTheirNodeLists)->Unit(benchmark::kMillisecond);

// A point outside the mesh: every element is tested.
BENCHMARK_DEFINE_F(FullModel, PointInElementSearchOverAllElements)(benchmark::State& state) {
  for (auto _ : state) {
    int key, status;
    find_ele_at_xy(-1.0f, -1.0f, key, status);
    benchmark::DoNotOptimize(key);
  }
  report_memory(state);
}

BENCHMARK_REGISTER_F(FullModel, PointInElementSearchOverAllElements)->Unit(benchmark::kMillisecond);

// The nearest node over all nodes.
BENCHMARK_DEFINE_F(FullModel, NearestNodeOverAllNodes)(benchmark::State& state) {
  for (auto _ : state) {
    float x = 0.2005f, y = 0.1005f;
    int key, status;
    find_nod_near(x, y, 1.0f, key, status);
    benchmark::DoNotOptimize(key);
  }
  report_memory(state);
}

BENCHMARK_REGISTER_F(FullModel, NearestNodeOverAllNodes)->Unit(benchmark::kMillisecond);

// Deletes every element of one superelement through the link lists.
BENCHMARK_DEFINE_F(FullModel, DeleteTheElementsOfOneSuperelement)(benchmark::State& state) {
  std::vector<std::int32_t> elements;
  int se = 1;
  for (auto _ : state) {
    int key = se;
    get_se_ele(2, key, elements);
    for (std::int32_t e : elements) del_ele(e);
    if (++se > get_numse()) {
      state.PauseTiming();
      SetUp(state);
      se = 1;
      state.ResumeTiming();
    }
  }
}

BENCHMARK_REGISTER_F(FullModel, DeleteTheElementsOfOneSuperelement)->Unit(benchmark::kMicrosecond);

}  // namespace
