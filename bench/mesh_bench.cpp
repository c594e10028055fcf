// The front mesh generator on a large region: a disc bounded by many nodes, filled with about
// 50 000 triangles. Reports the time, the element count and the smallest and mean element
// angle (the mean of the smallest corner angle of each element), in degrees.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/program_state.h"
#include "mesh_angles.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/mesh/mesh_front.h"

namespace {

using namespace quelm;
using namespace quelm::model;

constexpr int kBoundaryNodes = 880;  // about 50 000 triangles inside
constexpr double kRadius = 0.1;

BoundaryRing disc_ring() {
  BoundaryRing ring;
  for (int k = 0; k < kBoundaryNodes; ++k) {
    const double a = -2.0 * std::numbers::pi * k / kBoundaryNodes;  // clockwise
    ring.push(0, static_cast<float>(kRadius * std::cos(a)), static_cast<float>(kRadius * std::sin(a)));
  }
  return ring;
}

// Smallest corner angle of every element of the superelement, degrees.
std::vector<double> element_min_angles(int se) {
  std::vector<std::int32_t> elements;
  get_se_ele(2, se, elements);
  std::vector<double> result;
  for (std::int32_t e : elements) {
    result.push_back(bench::element_min_angle(e));
  }
  return result;
}

void BM_FrontMeshDisc(benchmark::State& state) {
  int elements = 0;
  std::vector<double> angles;
  for (auto _ : state) {
    state.PauseTiming();
    reset_state();
    int se;
    nxt_sekey(se);
    writ_se(se, SeFields{});
    BoundaryRing ring = disc_ring();
    state.ResumeTiming();
    int last = 0;
    const int status = mesh_adv_front(se, ring, 1, last);
    state.PauseTiming();
    if (status != 0) {
      state.SkipWithError("meshing failed");
      break;
    }
    elements = get_numel();
    angles = element_min_angles(se);
    state.ResumeTiming();
  }
  state.counters["elements"] = elements;
  state.counters["min_angle"] = angles.empty() ? 0.0 : *std::min_element(angles.begin(), angles.end());
  double sum = 0.0;
  for (double a : angles) sum += a;
  state.counters["mean_angle"] = angles.empty() ? 0.0 : sum / static_cast<double>(angles.size());
}
BENCHMARK(BM_FrontMeshDisc)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
