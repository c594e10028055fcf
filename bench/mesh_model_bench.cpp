// The whole-model meshing from node chains: a stator-like ring of 36 closed slots around a bore,
// laid as node chains (about 1,000 chains) and meshed region by region from the seed chains.
// Reports the time, the superelement count and the element count.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"
#include "model/mesh/mesh_commands.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/geometry/window_extent.h"

namespace {

using namespace quelm;
using namespace quelm::model;

constexpr int kSlots = 36;

void circle(float r, int nodes) {
  const float pi = std::numbers::pi_v<float>;
  float r1 = r, p1 = 0.0f, r2 = r, p2 = pi;
  ndchn_arc_center(r1, p1, r2, p2, nodes, 0.0f);
  r1 = r, p1 = pi, r2 = r, p2 = 2.0f * pi;
  ndchn_arc_center(r1, p1, r2, p2, nodes, 0.0f);
}

// The bore (r 0.05), the ring to r 0.08, and closed square slots of 5 mm at r 0.065.
void slotted_ring() {
  control().coord_system = kCoordPolar;
  set_window_extent(-0.08f, -0.08f, 0.08f, 0.08f, 0);
  circle(0.05f, 145);
  circle(0.08f, 145);
  for (int k = 0; k < kSlots; ++k) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / kSlots;
    const float cx = 0.065f * std::cos(a), cy = 0.065f * std::sin(a), h = 0.0025f;
    const float xs[5] = {cx - h, cx + h, cx + h, cx - h, cx - h};
    const float ys[5] = {cy - h, cy - h, cy + h, cy + h, cy - h};
    for (int i = 0; i < 4; ++i) {
      float x2 = xs[i + 1], y2 = ys[i + 1];
      ndchn_line(xs[i], ys[i], x2, y2, 4, 0.0f);
    }
  }
}

void BM_MeshAllSlottedRing(benchmark::State& state) {
  int superelements = 0, elements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    reset_state();
    slotted_ring();
    state.ResumeTiming();
    int order = 1;
    const int status = mesh_all_se(order, 0, 1);
    state.PauseTiming();
    if (status != 0) {
      state.SkipWithError("meshing failed");
      break;
    }
    superelements = get_numse();
    elements = get_numel();
    state.ResumeTiming();
  }
  state.counters["superelements"] = superelements;
  state.counters["elements"] = elements;
}
BENCHMARK(BM_MeshAllSlottedRing)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
