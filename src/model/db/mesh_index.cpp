#include "model/db/mesh_index.h"

#include <cmath>
#include <cstdlib>

#include "base/program_state.h"
#include "model/db/model_db.h"

namespace quelm::model {

namespace {

// Edges whose ends lie this far apart in polar angle (rad) or more may be followed as arcs
// about the origin (the line traces do so beyond 0.15 rad); the margin covers the rounding.
constexpr double kArcAngle = 0.149;

bool current(const MeshIndex::Part& part, const DbTable& table, std::int32_t count) {
  return part.built == part.generation && part.db == &db() && part.hwm == table.hwm &&
         part.count == count;
}

void stamp(MeshIndex::Part& part, const DbTable& table, std::int32_t count) {
  part.built = part.generation;
  part.db = &db();
  part.hwm = table.hwm;
  part.count = count;
  ++part.builds;
}

// Whether the edge between the two points may be followed as an arc about the origin.
bool may_be_arc(double x1, double y1, double x2, double y2) {
  const double r1 = std::hypot(x1, y1), r2 = std::hypot(x2, y2);
  if (r1 < 1e-6 || r2 < 1e-6) return true;
  const double cosine = (x1 * x2 + y1 * y2) / (r1 * r2);
  return cosine < std::cos(kArcAngle);
}

// The box of an element: its nodes as the searches read them (a key that is not a node in use
// reads as the origin), widened for the edges that may be followed as arcs and by a margin for
// the rounding of the crossing tests.
TreeBox element_box(const ModelDb& d, int key, bool& dangling) {
  const NodTable& nt = d.nod_table;
  const DbPool& pool = d.el_nd_pool;
  double xs[kEleNodeReadMax], ys[kEleNodeReadMax];
  int n = 0;
  bool origin = false;
  for (int cell = d.ele_table.nd_pntr[static_cast<std::size_t>(key)];
       cell > 0 && cell <= pool.capacity && n < kEleNodeReadMax;
       cell = pool.link[static_cast<std::size_t>(cell)]) {
    const int node = pool.value[static_cast<std::size_t>(cell)];
    const int absolute = std::abs(node);
    if (node <= 0 || !nt.in_use(node)) origin = dangling = true;
    if (nt.in_use(absolute)) {
      xs[n] = nt.x[static_cast<std::size_t>(absolute)];
      ys[n] = nt.y[static_cast<std::size_t>(absolute)];
    } else {
      xs[n] = ys[n] = 0.0;
    }
    ++n;
  }
  TreeBox box;
  if (n == 0) return box;
  box = {xs[0], ys[0], xs[0], ys[0]};
  auto add = [&box](double x, double y) {
    box.x0 = std::min(box.x0, x);
    box.y0 = std::min(box.y0, y);
    box.x1 = std::max(box.x1, x);
    box.y1 = std::max(box.y1, y);
  };
  for (int i = 1; i < n; ++i) add(xs[i], ys[i]);
  if (origin) add(0.0, 0.0);
  double reach = 0.0;
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    if (may_be_arc(xs[i], ys[i], xs[j], ys[j])) {
      reach = std::max({reach, std::hypot(xs[i], ys[i]), std::hypot(xs[j], ys[j])});
    }
  }
  if (reach > 0.0) {
    add(-reach, -reach);
    add(reach, reach);
  }
  const double pad =
      1e-9 * (1.0 + std::max({std::fabs(box.x0), std::fabs(box.y0), std::fabs(box.x1),
                              std::fabs(box.y1)}));
  box.x0 -= pad;
  box.y0 -= pad;
  box.x1 += pad;
  box.y1 += pad;
  return box;
}

const MeshIndex::ElementTree& element_index() {
  MeshIndex::ElementTree& part = mesh_index().elements;
  const ModelDb& d = db();
  const EleTable& t = d.ele_table;
  if (current(part, t, d.db_counters[NUMEL])) return part;
  std::vector<TreeBox> boxes;
  part.keys.clear();
  part.dangling = false;
  for (int k = 1; k <= t.hwm; ++k) {
    if (t.flag[static_cast<std::size_t>(k)] != 1) continue;
    part.keys.push_back(k);
    boxes.push_back(element_box(d, k, part.dangling));
  }
  part.tree.build(boxes);
  stamp(part, t, d.db_counters[NUMEL]);
  return part;
}

}  // namespace

MeshIndex& mesh_index() { return *state().model.mesh_index; }

void mesh_index_stale() {
  // Also called while the program state is being set up, before the index exists.
  if (MeshIndex* index = state().model.mesh_index.get()) {
    ++index->elements.generation;
    ++index->nodes.generation;
    ++index->chains.generation;
  }
}

void mesh_index_node_added() {
  MeshIndex& index = mesh_index();
  ++index.nodes.generation;
  if (index.elements.dangling) ++index.elements.generation;
}

void mesh_index_node_changed() {
  MeshIndex& index = mesh_index();
  ++index.nodes.generation;
  ++index.elements.generation;
}

void mesh_index_elements_changed() { ++mesh_index().elements.generation; }

void mesh_index_chains_changed() { ++mesh_index().chains.generation; }

void element_candidates(double x, double y, std::vector<std::int32_t>& keys) {
  const MeshIndex::ElementTree& part = element_index();
  keys.clear();
  part.tree.visit_point(x, y, [&](int item) {
    keys.push_back(part.keys[static_cast<std::size_t>(item)]);
  });
  std::sort(keys.begin(), keys.end());
}

const MeshIndex::Tree& node_index() {
  MeshIndex::Tree& part = mesh_index().nodes;
  const ModelDb& d = db();
  const NodTable& t = d.nod_table;
  if (current(part, t, d.db_counters[NUMND])) return part;
  std::vector<TreeBox> boxes;
  part.keys.clear();
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    part.keys.push_back(k);
    const double x = t.x[u], y = t.y[u];
    boxes.push_back({x, y, x, y});
  }
  part.tree.build(boxes);
  stamp(part, t, d.db_counters[NUMND]);
  return part;
}

std::span<const std::int32_t> chains_at_node(int node) {
  MeshIndex::ChainsAtNodes& part = mesh_index().chains;
  const ModelDb& d = db();
  const NdchnTable& t = d.ndchn_table;
  if (!current(part, t, d.db_counters[NUMNC])) {
    int top = 0;
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (t.flag[u] != 1) continue;
      top = std::max({top, std::abs(t.ncnod1[u]), std::abs(t.ncnod2[u])});
    }
    part.offsets.assign(static_cast<std::size_t>(top) + 2, 0);
    auto each_end = [&](auto&& fn) {
      for (int k = 1; k <= t.hwm; ++k) {
        const auto u = static_cast<std::size_t>(k);
        if (t.flag[u] != 1) continue;
        const int s = std::abs(t.ncnod1[u]), e = std::abs(t.ncnod2[u]);
        fn(s, k);
        if (e != s) fn(e, k);
      }
    };
    each_end([&](int n, int) { ++part.offsets[static_cast<std::size_t>(n) + 1]; });
    for (std::size_t i = 1; i < part.offsets.size(); ++i) part.offsets[i] += part.offsets[i - 1];
    part.keys.assign(static_cast<std::size_t>(part.offsets.back()), 0);
    std::vector<std::int32_t> fill(part.offsets.begin(), part.offsets.end() - 1);
    each_end([&](int n, int k) { part.keys[static_cast<std::size_t>(fill[static_cast<std::size_t>(n)]++)] = k; });
    stamp(part, t, d.db_counters[NUMNC]);
  }
  if (node < 0 || static_cast<std::size_t>(node) + 1 >= part.offsets.size()) return {};
  const auto u = static_cast<std::size_t>(node);
  return std::span<const std::int32_t>(part.keys).subspan(
      static_cast<std::size_t>(part.offsets[u]),
      static_cast<std::size_t>(part.offsets[u + 1] - part.offsets[u]));
}

}  // namespace quelm::model
