// Mesh improvement on a large free mesh: a disc bounded by 880 node chains is filled by the
// front generator (about 50 000 triangles), then the diagonal swap and the node smoothing run
// over all its elements. Reports the time of each step, the element count and the smallest
// and mean element angle (the mean of the smallest corner angle of each element) after it, in
// degrees.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "mesh_angles.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/mesh/mesh_front.h"
#include "model/mesh/mesh_improvement.h"

namespace {

using namespace quelm;
using namespace quelm::model;

constexpr int kBoundaryNodes = 880;
constexpr double kRadius = 0.1;

// The disc with its boundary chains, meshed by the front generator.
std::vector<std::int32_t> meshed_disc() {
  reset_state();
  control().coord_system = kCoordCartesian;
  BoundaryRing ring;
  for (int k = 0; k < kBoundaryNodes; ++k) {
    const double a = -2.0 * std::numbers::pi * k / kBoundaryNodes;  // clockwise
    int node = 0;
    nxt_nkey(node);
    const auto x = static_cast<float>(kRadius * std::cos(a));
    const auto y = static_cast<float>(kRadius * std::sin(a));
    writ_nod(node, 0, 0, 0, 0, x, y, 0.0f, 0.0f);
    ring.push(node, x, y);
  }
  std::vector<std::int32_t> chains;
  for (int k = 0; k < kBoundaryNodes; ++k) {
    int chain = 0;
    nxt_nckey(chain);
    writ_ndchn(chain, ring.keys[static_cast<std::size_t>(k)],
               ring.keys[static_cast<std::size_t>((k + 1) % kBoundaryNodes)], 0);
    chains.push_back(chain);
  }
  int se = 0;
  nxt_sekey(se);
  writ_se(se, SeFields{});
  writ_se_ndchn(se, chains);
  int last = 0;
  // The disc's ring meshes: the benches time what follows on its mesh.
  (void)mesh_adv_front(se, ring, 1, last);
  std::vector<std::int32_t> elements;
  get_se_ele(2, se, elements);
  return elements;
}

void report_angles(benchmark::State& state, const std::vector<std::int32_t>& elements) {
  double smallest = 180.0, sum = 0.0;
  for (std::int32_t e : elements) {
    const double element_min = bench::element_min_angle(e);
    smallest = std::min(smallest, element_min);
    sum += element_min;
  }
  state.counters["elements"] = static_cast<double>(elements.size());
  state.counters["min_angle"] = smallest;
  state.counters["mean_angle"] =
      elements.empty() ? 0.0 : sum / static_cast<double>(elements.size());
}

void BM_DiagonalSwapDisc(benchmark::State& state) {
  std::vector<std::int32_t> elements;
  for (auto _ : state) {
    state.PauseTiming();
    elements = meshed_disc();
    state.ResumeTiming();
    (void)swap_ele_diagonals(elements, 0);  // the timed swaps; the angles are reported below
  }
  report_angles(state, elements);
}
BENCHMARK(BM_DiagonalSwapDisc)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_NodeSmoothingDisc(benchmark::State& state) {
  std::vector<std::int32_t> elements;
  for (auto _ : state) {
    state.PauseTiming();
    elements = meshed_disc();
    (void)swap_ele_diagonals(elements, 0);  // the swapped disc the smoothing starts from
    state.ResumeTiming();
    collect_smooth_nodes(elements, 0, 2);
  }
  report_angles(state, elements);
}
BENCHMARK(BM_NodeSmoothingDisc)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
