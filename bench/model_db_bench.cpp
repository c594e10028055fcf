// The model database at its limits: 80000 nodes and 70000 triangles with their node lists,
// node element lists and superelement element lists; filling the tables and scanning them.
#include <benchmark/benchmark.h>

#include <array>

#include "full_model.h"
#include "base/program_state.h"
#include "grf/grf_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"

namespace {

using namespace quelm;
using namespace quelm::model;
using bench::fill_elements;
using bench::fill_nodes;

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

// The copy of the database that a restore, a move or a run over positions takes, of a new
// model: what the copy costs beyond the model's records.
void BM_CopyTheDatabaseOfANewModel(benchmark::State& state) {
  reset_state();
  for (auto _ : state) benchmark::DoNotOptimize(db().clone());
  report_memory(state);
}
BENCHMARK(BM_CopyTheDatabaseOfANewModel)->Unit(benchmark::kMillisecond);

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
