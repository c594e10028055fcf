// The front mesh generator on a large region: a disc bounded by many nodes, filled with about
// 50 000 triangles. Reports the time, the element count and the smallest and mean element
// angle (the mean of the smallest corner angle of each element), in degrees. And the size the
// border asks for, on its own: a border of fine and coarse stretches asked at 40 000 points
// inside, each once (as many questions as the front of a 30k-node machine asks).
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
#include "model/mesh/mesh_size_field.h"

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

// A 0.1 m square border (clockwise, index 0 unused): 600 nodes on its bottom side, 60 on each
// of the others, so that the sizes asked for range from the fine side to the coarse ones.
void square_border(std::vector<float>& x, std::vector<float>& y) {
  x.assign(1, 0.0f);
  y.assign(1, 0.0f);
  auto side = [&](double x0, double y0, double x1, double y1, int n) {
    for (int k = 0; k < n; ++k) {
      const double t = static_cast<double>(k) / n;
      x.push_back(static_cast<float>(x0 + t * (x1 - x0)));
      y.push_back(static_cast<float>(y0 + t * (y1 - y0)));
    }
  };
  side(0.0, 0.0, 0.0, 0.1, 60);
  side(0.0, 0.1, 0.1, 0.1, 60);
  side(0.1, 0.1, 0.1, 0.0, 60);
  side(0.1, 0.0, 0.0, 0.0, 600);
}

void BM_BorderSizeField(benchmark::State& state) {
  std::vector<float> x, y;
  square_border(x, y);
  const int n = static_cast<int>(x.size()) - 1;
  constexpr int kSide = 200;
  double sum = 0.0;
  for (auto _ : state) {
    front::BorderSizeField sizes;
    sizes.build(x, y, n);
    sum = 0.0;
    for (int i = 0; i < kSide; ++i) {
      for (int j = 0; j < kSide; ++j) {
        sum += sizes.at(0.1 * (i + 0.5) / kSide, 0.1 * (j + 0.5) / kSide);
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["questions"] = kSide * kSide;
  state.counters["mean_size_um"] = 1e6 * sum / (kSide * kSide);
}
BENCHMARK(BM_BorderSizeField)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
