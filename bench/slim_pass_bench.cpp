// The slim-element pass that every field solution runs first: a rectangle of 186 x 186 cells,
// each split into two triangles (about 70 000 elements in four superelements), where every
// tenth row of cells is a layer of 0.05 mm under 1 mm between nodes, so that the pass ties the
// nodes across each of the 19 layers (about 7 000 slim triangles); the outer boundary is at zero
// potential, so the first superelement also hands conditions on. Reports the time of one pass
// (which first removes the ties of the one before), the element count and the nodes tied.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/regions/slim_couplings.h"

namespace {

using namespace quelm;
using namespace quelm::model;

constexpr int kCellsX = 186, kCellsY = 186;  // 69 192 elements, within the 70 000 of the model
constexpr double kCell = 1e-3, kLayer = 0.05e-3;

int grid_elements() {
  reset_state();
  control().coord_system = kCoordCartesian;
  std::vector<double> ys{0.0};
  for (int j = 0; j < kCellsY; ++j) ys.push_back(ys.back() + (j % 10 == 5 ? kLayer : kCell));
  std::vector<int> se(4);
  for (int& s : se) {
    nxt_sekey(s);
    writ_se(s, SeFields{});
  }
  std::vector<int> key(static_cast<std::size_t>((kCellsX + 1) * (kCellsY + 1)));
  for (int j = 0; j <= kCellsY; ++j) {
    for (int i = 0; i <= kCellsX; ++i) {
      const bool edge = i == 0 || j == 0 || i == kCellsX || j == kCellsY;
      int k = 0;
      nxt_nkey(k);
      writ_nod(k, 0, edge ? 1 : 0, 0, 0, static_cast<float>(i * kCell),
               static_cast<float>(ys[static_cast<std::size_t>(j)]), 0.0f, 0.0f);
      key[static_cast<std::size_t>(j * (kCellsX + 1) + i)] = k;
    }
  }
  int count = 0;
  const auto add = [&](int s, std::vector<std::int32_t> nodes) {
    int e = 0;
    nxt_ekey(e);
    writ_ele(e, 1, s, 1.0f, 1.0f, 0.0f, 0.0f);
    writ_ele_nd(e, nodes);
    for (int n : nodes) add_el_to_nd(n, e);
    add_el_to_se(s, e);
    ++count;
  };
  for (int j = 0; j < kCellsY; ++j) {
    for (int i = 0; i < kCellsX; ++i) {
      const auto at = [&](int ii, int jj) { return key[static_cast<std::size_t>(jj * (kCellsX + 1) + ii)]; };
      const int a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      const int s = se[static_cast<std::size_t>((j * 4) / kCellsY)];
      if ((i + j) % 2 == 0) {
        add(s, {a, b, c});
        add(s, {a, c, d});
      } else {
        add(s, {a, b, d});
        add(s, {b, c, d});
      }
    }
  }
  return count;
}

void BM_SlimPass70k(benchmark::State& state) {
  const int elements = grid_elements();
  std::vector<std::int32_t> superelements;
  int changed = 0;
  for (auto _ : state) {
    changed = couple_slim_elements(superelements);
    benchmark::DoNotOptimize(changed);
  }
  int tied = 0;
  const NodTable& t = db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (t.in_use(k) && t.per_nd[static_cast<std::size_t>(k)] < 0 && t.bc[static_cast<std::size_t>(k)] != 0) ++tied;
  }
  state.counters["elements"] = elements;
  state.counters["tied_nodes"] = tied;
  state.counters["changed"] = changed;
}
BENCHMARK(BM_SlimPass70k)->Unit(benchmark::kMillisecond);

}  // namespace
