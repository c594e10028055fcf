// The script data access on the model database at its limits (80000 nodes, 70000 triangles):
// the element search at a point, a linear scan of the element polygons, at the far end of the
// table, and the node key list of a superelement filter, a scan of every node's element list;
// and the items of every element of a model of 4,324 triangles after a run in time, read from
// the state the run left.
#include <benchmark/benchmark.h>

#include "base/control_state.h"
#include "base/program_state.h"
#include "full_model.h"
#include "qsl/data/dev_access.h"
#include "qsl/data/dev_elem_data.h"
#include "qsl/data/dev_key_lists.h"
#include "qsl/data/dev_keys_at_point.h"
#include "store/buffers/ts_work_buffer.h"

namespace {

using namespace quelm;

void fill() {
  reset_state();
  bench::fill_nodes();
  bench::fill_elements();
}

void BM_ElementSearchAtTheLastElement(benchmark::State& state) {
  fill();
  // Inside the last triangle written, near the end of the grid rows.
  const model::ModelDb& d = model::db();
  const int last = d.ele_table.hwm;
  float x = 0.0f, y = 0.0f;
  qsl::DevPolygon px{}, py{};
  const int n = qsl::dev_ele_polygon(last, px, py);
  for (int i = 0; i < n; ++i) {
    x += px[static_cast<std::size_t>(i)] / static_cast<float>(n);
    y += py[static_cast<std::size_t>(i)] / static_cast<float>(n);
  }
  for (auto _ : state) {
    int key = 0;
    benchmark::DoNotOptimize(qsl::find_elem_xy(x, y, key));
  }
  state.counters["elements"] = last;
}
BENCHMARK(BM_ElementSearchAtTheLastElement)->Unit(benchmark::kMillisecond);

void BM_NodeKeysOfASuperelement(benchmark::State& state) {
  fill();
  for (auto _ : state) {
    qsl::KeyList keys;
    benchmark::DoNotOptimize(qsl::dev_node_keys(0, 500, 0, 0, keys));
  }
}
BENCHMARK(BM_NodeKeysOfASuperelement)->Unit(benchmark::kMillisecond);

// A grid of 48 x 47 nodes cut into 4,324 triangles, saved as the state a run in time left,
// the model made transient: every query reads that state.
void BM_ElementItemsAfterARunInTime(benchmark::State& state) {
  reset_state();
  bench::fill_grid(48, 47);
  store::save_wrkbuf_ts();
  control().problem_type = kProblemTransient;
  const int elements = model::db().ele_table.hwm;
  for (auto _ : state) {
    for (int e = 1; e <= elements; ++e) {
      int key = e;
      qsl::DevData data;
      benchmark::DoNotOptimize(qsl::dev_read_elem_data(qsl::kAccKey, key, "xycp", 1, 1, data));
    }
  }
  state.counters["elements"] = elements;
  state.SetItemsProcessed(state.iterations() * elements);
}
BENCHMARK(BM_ElementItemsAfterARunInTime)->Unit(benchmark::kMillisecond);

}  // namespace
