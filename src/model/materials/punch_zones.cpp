/*
 * Works out how far iron elements lie from the edge of the iron and sorts them by that distance
 * into zones 1 to 4. calc_punch_zones counts the iron elements around each node, takes nodes with
 * a low count as the edge, and fills a distance table in the program state. The lookups and the
 * drawing only read that table, so it must be computed again after the mesh changes.
 */
#include "model/materials/punch_zones.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/draw/model_drawing.h"

namespace quelm::model {

int punch_zone_class(int key) {
  const auto& d = state().model.punch_zones->distance;
  if (key < 1 || key >= static_cast<int>(d.size())) return 0;
  const float v = d[key];
  // A bound belongs to the zone above it: 0.00275 gives 3. Edge elements (0.0005) fall in zone 1,
  // while 9e9 and 1e12 pass every bound and end in zone 4.
  if (v < 0.001f) return 1;
  if (v < 0.00275f) return 2;
  if (v < 0.0045f) return 3;
  return 4;
}

float get_punch_dist(int key) {
  const auto& d = state().model.punch_zones->distance;
  // The 0 for a missing key would count as zone 1 if compared with the bounds, so ask
  // punch_zone_class for the zone, as it checks the key itself.
  if (key < 1 || key >= static_cast<int>(d.size())) return 0.0f;
  return d[static_cast<std::size_t>(key)];
}

namespace {

constexpr float kEdgeDistance = 0.0005f;
constexpr float kNoEdge = 1.0e12f;
constexpr float kNotIron = 9.0e9f;

bool iron_element(const model::EleTable& t, int e) {
  const auto E = static_cast<std::size_t>(e);
  return t.reluc_1[E] != 1.0f && t.reluc_2[E] != 1.0f && t.mag_1[E] == 0.0f && t.mag_2[E] == 0.0f;
}

}  // namespace

void calc_punch_zones() {
  if (model::get_numse() < 1) return;
  const model::ModelDb& d = model::db();
  const model::EleTable& et = d.ele_table;
  const model::NodTable& nt = d.nod_table;
  std::vector<int> count(static_cast<std::size_t>(nt.capacity) + 1, 0);
  std::vector<std::int32_t> elements;
  model::EleNodes nodes{};
  for (int se = 1; se <= d.se_table.hwm; ++se) {
    if (!d.se_table.in_use(se)) continue;
    int s = se;
    model::get_se_ele(model::kByKey, s, elements);
    for (const std::int32_t e : elements) {
      if (e == 0 || !et.in_use(e) || !iron_element(et, e)) continue;
      int k = e;
      const int n = model::read_ele_nd(model::kByKey, k, nodes);
      for (int i = 0; i < n; ++i) {
        const auto N = static_cast<std::size_t>(nodes[static_cast<std::size_t>(i)]);
        // Nodes with a periodic partner keep a count of 0: the iron continues at the partner, so
        // few neighbours there do not mean an edge.
        if (nt.in_range(static_cast<int>(N)) && nt.per_nd[N] == 0) ++count[N];
      }
    }
  }
  // This needs a second pass, because a node's count is final only after all superelements have
  // been visited.
  std::vector<char> edge_element(static_cast<std::size_t>(et.capacity) + 1, 0);
  std::vector<float> ex, ey;
  for (int e = 1; e <= et.hwm; ++e) {
    if (!et.in_use(e) || !iron_element(et, e)) continue;
    int k = e;
    const int n = model::read_ele_nd(model::kByKey, k, nodes);
    for (int i = 0; i < n; ++i) {
      const int c = count[static_cast<std::size_t>(nodes[static_cast<std::size_t>(i)])];
      // In a grid of quadrilaterals an outer corner touches 1 iron element, a straight edge 2, an
      // inner corner 3 and an interior node 4, which is no longer edge.
      if (c >= 1 && c <= 3) edge_element[static_cast<std::size_t>(e)] = 1;
    }
  }
  for (int k = 1; k <= nt.hwm; ++k) {
    const int c = count[static_cast<std::size_t>(k)];
    if (c < 1 || c > 3 || !nt.in_use(k)) continue;
    ex.push_back(nt.x[static_cast<std::size_t>(k)]);
    ey.push_back(nt.y[static_cast<std::size_t>(k)]);
  }
  // Sized by the highest key in use, so that no element of a model with gaps in its key range
  // is left beyond the table.
  alloc_punch_dist(std::max(model::get_numel(), et.hwm));
  // The allocation has just set every entry to 9e9, so elements skipped below stay marked as not
  // iron.
  auto& dist = state().model.punch_zones->distance;
  for (int e = 1; e <= et.hwm; ++e) {
    if (!et.in_use(e) || static_cast<std::size_t>(e) >= dist.size()) continue;
    const auto E = static_cast<std::size_t>(e);
    if (edge_element[E] != 0) {
      dist[E] = kEdgeDistance;
      continue;
    }
    if (!(et.reluc_1[E] != 1.0f && et.mag_1[E] == 0.0f && et.mag_2[E] == 0.0f)) continue;
    int k = e;
    const int n = model::read_ele_nd(model::kByKey, k, nodes);
    float cx = 0.0f, cy = 0.0f;
    for (int i = 0; i < n; ++i) {
      const auto N = static_cast<std::size_t>(nodes[static_cast<std::size_t>(i)]);
      cx += nt.x[N] / static_cast<float>(n);
      cy += nt.y[N] / static_cast<float>(n);
    }
    float best = kNoEdge;
    // Measures to edge nodes of the whole model, not to the line between them. The cost grows with
    // elements times edge nodes.
    for (std::size_t j = 0; j < ex.size(); ++j) best = std::fmin(best, std::hypot(cx - ex[j], cy - ey[j]));
    dist[E] = best;
  }
}

void alloc_punch_dist(int count) {
  auto& dist = state().model.punch_zones->distance;
  // One extra entry, since keys start at 1: a count of 100 needs 101 entries.
  const std::size_t wanted = static_cast<std::size_t>(std::max(count, 0)) + 1;
  // A table kept from an earlier, larger computation keeps its size; every entry starts as
  // "not iron".
  if (dist.size() < wanted) dist.resize(wanted);
  std::fill(dist.begin(), dist.end(), kNotIron);
}

void draw_punch_zones() {
  const auto& dist = state().model.punch_zones->distance;
  if (dist.empty()) return;
  const model::EleTable& et = model::db().ele_table;
  static constexpr int kZoneColour[5] = {0, 8, 14, 13, 4};
  for (int key = 1; key < static_cast<int>(dist.size()); ++key) {
    // The table never shrinks here, so it can hold keys beyond the present elements.
    if (key > et.hwm || !et.in_use(key)) continue;
    draw_ele_fill(model::kByKey, key, kZoneColour[punch_zone_class(key)], 0);
  }
}

// Swapping with an empty vector releases the memory, which clear() would keep.
void free_punch_zones() { std::vector<float>().swap(state().model.punch_zones->distance); }

}  // namespace quelm::model
