// The interactive geometry editing on large drawings. Reported (ms): a region of 10000
// geometry lines (a ladder of rungs and rails) copied one rung spacing up, so that every copy
// merges with the points and lines already there (the line table holds 20000, so this is the
// largest region whose copy fits); a ladder of 2000 lines copied half a spacing up, so that
// every copied rail splits the rails it overlaps; and the closed outline around a point
// inside a polygon of 20000 lines. The line counts before and after.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/grf_state.h"
#include "model/cad/closed_polyline.h"
#include "model/db/db_points_lines.h"
#include "ui/geometry_transforms.h"

namespace {

using namespace quelm;

double ms_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

int point(float x, float y) {
  int k = 0;
  model::nxt_ptkey(k);
  model::writ_pnt(k, x, y);
  return k;
}

void line(int a, int b) {
  int k = 0;
  model::nxt_lnkey(k);
  model::writ_lin(k, a, b);
}

// A ladder of `rungs` rungs 1 mm apart, 5 mm wide, each rung one line and each rail piece one.
void ladder(int rungs) {
  int left = point(0.0f, 0.0f), right = point(0.005f, 0.0f);
  line(left, right);
  for (int i = 1; i < rungs; ++i) {
    const float y = 0.001f * static_cast<float>(i);
    const int l = point(0.0f, y), r = point(0.005f, y);
    line(left, l);
    line(right, r);
    line(l, r);
    left = l;
    right = r;
  }
}

// rungs: the ladder's rung count (3 lines each); shift: the copy's upward shift in mm.
void BM_GeometryRegionCopy(benchmark::State& st) {
  const int rungs = static_cast<int>(st.range(0));
  const float shift = static_cast<float>(st.range(1)) / 10.0f;
  double copy_ms = 0;
  int before = 0, after = 0;
  for (auto _ : st) {
    reset_state();
    control().coord_system = kCoordCartesian;
    ladder(rungs);
    before = model::get_numln();
    const float top = 0.001f * static_cast<float>(rungs) + 0.01f;
    grf::grf_state().zoom_window = {-0.01f, top, -0.01f, top};
    const std::vector<float> rx = {-0.001f, 0.006f, 0.006f, -0.001f};
    const std::vector<float> ry = {-0.001f, -0.001f, top, top};
    ui::GeomTransfMatrix m{};
    ui::geom_transf_matrix({0, 0}, {0, 0}, 0.0f, shift, 0, 0, 0, m, ui::kGeomTranslate);
    const auto t0 = std::chrono::steady_clock::now();
    ui::geom_transf_apply(4, ui::kGeomCopy, rx, ry, m);
    copy_ms += ms_since(t0);
    after = model::get_numln();
  }
  const double n = static_cast<double>(st.iterations());
  st.counters["copy_ms"] = copy_ms / n;
  st.counters["lines_before"] = before;
  st.counters["lines_after"] = after;
}

void BM_ClosedOutline20000(benchmark::State& st) {
  double walk_ms = 0;
  int found = 0;
  for (auto _ : st) {
    reset_state();
    control().coord_system = kCoordCartesian;
    grf::grf_state().zoom_window = {-1.2f, 1.2f, -1.2f, 1.2f};
    constexpr int kLines = 20000;
    std::vector<int> keys;
    for (int i = 0; i < kLines; ++i) {
      const float a = kTwoPi * static_cast<float>(i) / kLines;
      keys.push_back(point(std::cos(a), std::sin(a)));
    }
    for (int i = 0; i < kLines; ++i) line(keys[static_cast<std::size_t>(i)], keys[static_cast<std::size_t>((i + 1) % kLines)]);
    std::vector<model::PolylineVertex> vertices;
    std::vector<std::int32_t> lines;
    int count = 0, status = -1;
    const auto t0 = std::chrono::steady_clock::now();
    model::find_closed_polyline(0.9f, 0.1f, vertices, lines, count, status);
    walk_ms += ms_since(t0);
    found = status == 0 ? count : -status;
  }
  const double n = static_cast<double>(st.iterations());
  st.counters["walk_ms"] = walk_ms / n;
  st.counters["vertices"] = found;
}

}  // namespace

BENCHMARK(BM_GeometryRegionCopy)
    ->Args({3334, 10})  // 10000 lines, one spacing up: merges
    ->Args({667, 5})    // 2000 lines, half a spacing up: splits
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ClosedOutline20000)->Unit(benchmark::kMillisecond)->Iterations(1);
