// The script data access on the model database at its limits (80000 nodes, 70000 triangles):
// the element search at a point, a linear scan of the element polygons, at the far end of the
// table, and the node key list of a superelement filter, a scan of every node's element list.
#include <benchmark/benchmark.h>

#include "base/program_state.h"
#include "full_model.h"
#include "qsl/data/dev_key_lists.h"
#include "qsl/data/dev_keys_at_point.h"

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

}  // namespace
