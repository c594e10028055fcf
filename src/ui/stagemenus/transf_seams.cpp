/*
 * Finds the boundary nodes whose conditions lose their meaning once a copy or mirror image closes
 * a seam, and clears them. The candidates must be collected before the mesh changes, filtered
 * against the changed mesh, and only the remainder passed on for clearing. Both queries rebuild
 * the edge count from the element table on each call, so nothing is cached between them.
 */
#include "ui/stagemenus/transf_seams.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <utility>

#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"

namespace quelm::ui::transf {

namespace {

// The kinds that only bound the field: zero, constant, negative and positive periodic.
constexpr int kLastClearedKind = 4;

// The nodes of an element's outline, corners and mid-side nodes in their order round it.
int outline_nodes(int type) {
  // An unlisted type gives 0, so its nodes still count as in the mesh but it contributes no edges.
  switch (type) {
    case 1:
    case 5: return 3;
    case 2:
    case 6: return 4;
    case 3:
    case 7: return 6;
    case 4: return 8;
    default: return 0;
  }
}

// Every node of an element, with a mark for those on a free edge.
struct MeshNodes {
  std::vector<std::uint8_t> in_mesh, on_free_edge;
};

MeshNodes mesh_nodes() {
  const model::ModelDb& d = model::db();
  MeshNodes m;
  // Node keys start at 1 and index the marks directly, hence the extra entry.
  const std::size_t nodes = static_cast<std::size_t>(d.nod_table.capacity) + 1;
  m.in_mesh.assign(nodes, 0);
  m.on_free_edge.assign(nodes, 0);
  std::map<std::pair<std::int32_t, std::int32_t>, int> edges;
  for (int e = 1; e <= d.ele_table.capacity; ++e) {
    if (!d.ele_table.in_use(e)) continue;
    int key = e;
    model::EleNodes list{};
    const int n = model::read_ele_nd(model::kByKey, key, list);
    const int outline = std::min(n, outline_nodes(d.ele_table.type[static_cast<std::size_t>(e)]));
    for (int i = 0; i < n; ++i) {
      const std::int32_t k = list[static_cast<std::size_t>(i)];
      if (k > 0 && static_cast<std::size_t>(k) < nodes) m.in_mesh[static_cast<std::size_t>(k)] = 1;
    }
    for (int i = 0; i < outline; ++i) {
      std::int32_t a = list[static_cast<std::size_t>(i)];
      std::int32_t b = list[static_cast<std::size_t>((i + 1) % outline)];
      // Neighbours may run along a shared edge in opposite directions; sorting the ends makes 7-3
      // and 3-7 the same key {3,7}, counted twice and therefore not free.
      if (a > b) std::swap(a, b);
      ++edges[{a, b}];
    }
  }
  for (const auto& [edge, count] : edges) {
    if (count != 1) continue;
    for (std::int32_t k : {edge.first, edge.second})
      if (k > 0 && static_cast<std::size_t>(k) < nodes) m.on_free_edge[static_cast<std::size_t>(k)] = 1;
  }
  return m;
}

}  // namespace

std::vector<std::int32_t> boundary_nodes_with_conditions() {
  const MeshNodes m = mesh_nodes();
  const model::NodTable& t = model::db().nod_table;
  std::vector<std::int32_t> out;
  for (int k = 1; k <= t.capacity; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.in_use(k) && m.on_free_edge[u] != 0 && t.bc[u] >= 1 && t.bc[u] <= kLastClearedKind)
      out.push_back(k);
  }
  return out;
}

std::vector<std::int32_t> nodes_now_inside(std::span<const std::int32_t> nodes) {
  const MeshNodes m = mesh_nodes();
  const model::NodTable& t = model::db().nod_table;
  std::vector<std::int32_t> out;
  for (std::int32_t k : nodes) {
    const auto u = static_cast<std::size_t>(k);
    // The in_mesh test is needed because a node of no element also has no free-edge mark and would
    // otherwise pass as interior.
    if (k > 0 && t.in_use(k) && m.in_mesh[u] != 0 && m.on_free_edge[u] == 0) out.push_back(k);
  }
  return out;
}

void clear_node_conditions(std::span<const std::int32_t> nodes) {
  for (std::int32_t key : nodes) {
    model::NodFields f;
    int k = key;
    // The record is read first so that the rewrite keeps the fields not reset here.
    model::read_nod_raw(model::kByKey, k, f);
    f.bc = 0;
    f.per_nd = 0;
    f.vp_re = 0.0f;
    f.vp_im = 0.0f;
    model::rewr_nod(key, f);
  }
}

}  // namespace quelm::ui::transf
