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

// The most grid cells a chain is entered in; a chain whose box spans more lies everywhere.
constexpr std::int64_t kMaxChainCells = 64;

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

// The box grown to hold the point (an empty box becomes the point).
void take_point(TreeBox& b, double x, double y) {
  if (b.empty()) {
    b = {x, y, x, y};
    return;
  }
  b.x0 = std::min(b.x0, x);
  b.y0 = std::min(b.y0, y);
  b.x1 = std::max(b.x1, x);
  b.y1 = std::max(b.y1, y);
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

std::int32_t home_of(const MeshIndex::ElementTree& part, int key) {
  const auto k = static_cast<std::size_t>(key);
  return k < part.home.size() ? part.home[k] : 0;
}

void set_home(MeshIndex::ElementTree& part, int key, std::int32_t home) {
  const auto k = static_cast<std::size_t>(key);
  if (k >= part.home.size()) part.home.resize(std::max<std::size_t>(k + 1, 2 * part.home.size()), 0);
  part.home[k] = home;
}

// Builds the tree of a chunk whose keys and boxes are filled, gives it the next id and makes
// it the home of its keys.
void finish_chunk(MeshIndex::ElementTree& part, MeshIndex::ElementTree::Chunk& c) {
  c.id = part.next_id++;
  // The candidates of a search come back in key order: the order in the tree does not matter.
  c.tree.build(c.boxes, BoxTree::Grouping::kCurve);
  for (std::int32_t key : c.keys) set_home(part, key, c.id);
  ++part.builds;
}

// The live entries of two chunks in one.
MeshIndex::ElementTree::Chunk merged(MeshIndex::ElementTree& part,
                                     const MeshIndex::ElementTree::Chunk& a,
                                     const MeshIndex::ElementTree::Chunk& b) {
  MeshIndex::ElementTree::Chunk m;
  for (const auto* c : {&a, &b}) {
    for (std::size_t i = 0; i < c->keys.size(); ++i) {
      if (home_of(part, c->keys[i]) != c->id) continue;
      m.keys.push_back(c->keys[i]);
      m.boxes.push_back(c->boxes[i]);
    }
  }
  finish_chunk(part, m);
  return m;
}

// The waiting elements (still in use) in a chunk of their own, merged with the chunks before it
// while the one before is at most twice its size.
void add_pending(MeshIndex::ElementTree& part, const ModelDb& d) {
  const EleTable& t = d.ele_table;
  MeshIndex::ElementTree::Chunk c;
  for (std::int32_t key : part.pending) {
    if (home_of(part, key) != MeshIndex::ElementTree::kPending) continue;  // listed twice
    if (!t.in_use(key)) {
      set_home(part, key, 0);
      continue;
    }
    set_home(part, key, 0);  // until the chunk is finished: once in the chunk
    c.keys.push_back(key);
    c.boxes.push_back(element_box(d, key, part.dangling));
  }
  part.pending.clear();
  if (c.keys.empty()) return;
  finish_chunk(part, c);
  while (!part.chunks.empty() && part.chunks.back().keys.size() <= 2 * c.keys.size()) {
    MeshIndex::ElementTree::Chunk m = merged(part, part.chunks.back(), c);
    part.chunks.pop_back();
    c = std::move(m);
  }
  part.chunks.push_back(std::move(c));
}

const MeshIndex::ElementTree& element_index() {
  MeshIndex::ElementTree& part = mesh_index().elements;
  const ModelDb& d = db();
  const EleTable& t = d.ele_table;
  if (current(part, t, d.db_counters[NUMEL])) {
    if (!part.pending.empty()) add_pending(part, d);
    return part;
  }
  part.chunks.clear();
  part.pending.clear();
  part.home.assign(static_cast<std::size_t>(std::max(t.hwm, 0)) + 1, 0);
  part.dangling = false;
  MeshIndex::ElementTree::Chunk c;
  for (int k = 1; k <= t.hwm; ++k) {
    if (t.flag[static_cast<std::size_t>(k)] != 1) continue;
    c.keys.push_back(k);
    c.boxes.push_back(element_box(d, k, part.dangling));
  }
  finish_chunk(part, c);
  part.chunks.push_back(std::move(c));
  stamp(part, t, d.db_counters[NUMEL]);
  return part;
}

// Whether the element index is current for the tables but for the change a hook reports.
bool element_index_kept(const MeshIndex::ElementTree& part, const ModelDb& d) {
  return part.built == part.generation && part.db == &d;
}

// ---- Chain grid ----------------------------------------------------------------------------

std::uint64_t cell_key(std::int64_t i, std::int64_t j) {
  return (static_cast<std::uint64_t>(i + (std::int64_t{1} << 31)) << 32) |
         static_cast<std::uint64_t>(j + (std::int64_t{1} << 31));
}

std::int64_t cell_of(double v, double size) {
  const double c = std::floor(v / size);
  if (!(c > -1073741824.0)) return -1073741824;
  if (!(c < 1073741823.0)) return 1073741823;
  return static_cast<std::int64_t>(c);
}

// The box of a chain as the chain searches read its ends (straight from the node columns).
TreeBox chain_box(const ModelDb& d, int key) {
  const NdchnTable& t = d.ndchn_table;
  const NodTable& nt = d.nod_table;
  const auto u = static_cast<std::size_t>(key);
  const int s = std::abs(t.ncnod1[u]), e = std::abs(t.ncnod2[u]);
  const double sx = nt.x[static_cast<std::size_t>(s)], sy = nt.y[static_cast<std::size_t>(s)];
  const double ex = nt.x[static_cast<std::size_t>(e)], ey = nt.y[static_cast<std::size_t>(e)];
  const double mx = 0.5 * (sx + ex), my = 0.5 * (sy + ey);
  const double reach = 1.01 * std::hypot(ex - sx, ey - sy) +
                       1e-9 * (1.0 + std::max(std::fabs(mx), std::fabs(my)));
  return {mx - reach, my - reach, mx + reach, my + reach};
}

void remove_chain(MeshIndex::ChainGrid& g, int key) {
  if (static_cast<std::size_t>(key) >= g.where.size()) return;
  std::array<std::int32_t, 7>& w = g.where[static_cast<std::size_t>(key)];
  if (w[0] == -1) return;
  for (int end : {w[5], w[6]}) --g.ends_at[static_cast<std::size_t>(end)];
  auto drop = [key](std::vector<std::int32_t>& list) {
    const auto at = std::find(list.begin(), list.end(), key);
    if (at != list.end()) {
      *at = list.back();
      list.pop_back();
    }
  };
  if (w[0] == -2) {
    drop(g.everywhere);
  } else {
    auto& level = g.cells[static_cast<std::size_t>(w[0])];
    for (std::int64_t i = w[1]; i <= w[3]; ++i) {
      for (std::int64_t j = w[2]; j <= w[4]; ++j) {
        const auto cell = level.find(cell_key(i, j));
        if (cell == level.end()) continue;
        drop(cell->second);
        if (cell->second.empty()) level.erase(cell);
      }
    }
    --g.level_count[static_cast<std::size_t>(w[0])];
  }
  w[0] = -1;
  --g.entries;
}

void enter_chain(MeshIndex::ChainGrid& g, int key) {
  remove_chain(g, key);
  const ModelDb& d = db();
  if (!d.ndchn_table.in_use(key)) return;
  if (static_cast<std::size_t>(key) >= g.where.size()) {
    g.where.resize(static_cast<std::size_t>(key) + 1, {-1, 0, 0, 0, 0, 0, 0});
  }
  std::array<std::int32_t, 7>& w = g.where[static_cast<std::size_t>(key)];
  const TreeBox b = chain_box(d, key);
  ++g.entries;
  const auto u = static_cast<std::size_t>(key);
  w[5] = std::abs(d.ndchn_table.ncnod1[u]);
  w[6] = std::abs(d.ndchn_table.ncnod2[u]);
  for (int end : {w[5], w[6]}) {
    const auto n = static_cast<std::size_t>(end);
    if (n >= g.ends_at.size()) {
      g.ends_at.resize(n + 1, 0);
      g.dangling.resize(n + 1, 0);
    }
    ++g.ends_at[n];
    if (!d.nod_table.in_use(end)) g.dangling[n] = 1;
  }
  if (!(std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1))) {
    w[0] = -2;
    g.everywhere.push_back(key);
    return;
  }
  const double size = std::max(b.x1 - b.x0, b.y1 - b.y0);
  int level = 0;
  double cell = g.base;
  while (level + 1 < MeshIndex::ChainGrid::kLevels && cell < size) {
    ++level;
    cell *= 2.0;
  }
  const std::int64_t i0 = cell_of(b.x0, cell), i1 = cell_of(b.x1, cell);
  const std::int64_t j0 = cell_of(b.y0, cell), j1 = cell_of(b.y1, cell);
  // A chain far larger than the top level's cells (beyond any model's extent) would take a cell
  // entry for each cell it covers: it is kept with the chains that lie everywhere instead.
  if ((i1 - i0 + 1) * (j1 - j0 + 1) > kMaxChainCells) {
    w[0] = -2;
    g.everywhere.push_back(key);
    return;
  }
  auto& cells = g.cells[static_cast<std::size_t>(level)];
  for (std::int64_t i = i0; i <= i1; ++i) {
    for (std::int64_t j = j0; j <= j1; ++j) cells[cell_key(i, j)].push_back(key);
  }
  ++g.level_count[static_cast<std::size_t>(level)];
  w[0] = level;
  w[1] = static_cast<std::int32_t>(i0);
  w[2] = static_cast<std::int32_t>(j0);
  w[3] = static_cast<std::int32_t>(i1);
  w[4] = static_cast<std::int32_t>(j1);
}

MeshIndex::ChainGrid& chain_grid() {
  MeshIndex::ChainGrid& g = mesh_index().chain_grid;
  const ModelDb& d = db();
  const NdchnTable& t = d.ndchn_table;
  if (g.built && g.db == &d && g.entries == d.db_counters[NUMNC]) return g;
  for (auto& level : g.cells) level.clear();
  g.level_count.fill(0);
  g.everywhere.clear();
  g.where.assign(static_cast<std::size_t>(t.hwm) + 1, {-1, 0, 0, 0, 0, 0, 0});
  g.entries = 0;
  g.ends_at.assign(static_cast<std::size_t>(d.nod_table.hwm) + 1, 0);
  g.dangling.assign(static_cast<std::size_t>(d.nod_table.hwm) + 1, 0);
  // Level 0 as large as the median box, so that most chains lie in the lowest levels.
  std::vector<double> sizes;
  for (int k = 1; k <= t.hwm; ++k) {
    if (t.flag[static_cast<std::size_t>(k)] != 1) continue;
    const TreeBox b = chain_box(d, k);
    const double size = std::max(b.x1 - b.x0, b.y1 - b.y0);
    if (std::isfinite(size) && size > 0.0) sizes.push_back(size);
  }
  g.base = 1e-3;
  if (!sizes.empty()) {
    std::nth_element(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2),
                     sizes.end());
    g.base = sizes[sizes.size() / 2];
  }
  for (int k = 1; k <= t.hwm; ++k) {
    if (t.flag[static_cast<std::size_t>(k)] == 1) enter_chain(g, k);
  }
  g.built = true;
  g.db = &d;
  ++g.builds;
  return g;
}
}  // namespace

MeshIndex& mesh_index() { return *state().model.mesh_index; }

void mesh_index_stale() {
  // Also called while the program state is being set up, before the index exists.
  if (MeshIndex* index = state().model.mesh_index.get()) {
    ++index->elements.generation;
    ++index->nodes.generation;
    ++index->chains.generation;
    index->chain_grid.built = false;
    index->at_nodes.built = false;
  }
}

void mesh_index_node_added(int key) {
  MeshIndex& index = mesh_index();
  MeshIndex::NodeTree& nodes = index.nodes;
  const ModelDb& d = db();
  // A tree that was current before this node stays so with the node in its list, as long as
  // the list is short against the tree (the searches look through all of it).
  const auto room = std::max<std::size_t>(
      64, static_cast<std::size_t>(4.0 * std::sqrt(static_cast<double>(nodes.keys.size()))));
  if (nodes.built == nodes.generation && nodes.db == &d && key > 0 &&
      nodes.count + 1 == d.db_counters[NUMND] && d.nod_table.hwm == std::max(nodes.hwm, key) &&
      nodes.added.size() < room) {
    nodes.added.push_back(key);
    nodes.count = d.db_counters[NUMND];
    nodes.hwm = d.nod_table.hwm;
  } else {
    ++nodes.generation;
  }
  if (index.elements.dangling) ++index.elements.generation;
  MeshIndex::ChainGrid& g = index.chain_grid;
  const auto n = static_cast<std::size_t>(key);
  if (n < g.dangling.size() && g.dangling[n] != 0) g.built = false;
}

void mesh_index_node_changed() {
  MeshIndex& index = mesh_index();
  ++index.nodes.generation;
  ++index.elements.generation;
  index.chain_grid.built = false;
}

void mesh_index_node_deleted(int key) {
  MeshIndex& index = mesh_index();
  ++index.nodes.generation;
  ++index.elements.generation;
  // The chains read a deleted node's coordinates as they were; a node written at its key later
  // must renew the chains that end there.
  MeshIndex::ChainGrid& g = index.chain_grid;
  const auto n = static_cast<std::size_t>(key);
  if (n < g.ends_at.size() && g.ends_at[n] > 0) g.dangling[n] = 1;
}

void mesh_index_node_moved(int key) {
  MeshIndex& index = mesh_index();
  ++index.nodes.generation;
  index.chain_grid.built = false;
  MeshIndex::ElementTree& part = index.elements;
  const ModelDb& d = db();
  if (!element_index_kept(part, d)) return;  // built anew at the next search anyway
  // The elements in the node's list take their boxes anew (walked without moving a cursor).
  const DbPool& pool = d.nd_el_pool;
  const auto n = static_cast<std::size_t>(key);
  int cell = key > 0 && n < d.nod_table.el_pntr.size() ? d.nod_table.el_pntr[n] : 0;
  for (int steps = 0; cell > 0 && cell <= pool.capacity; ++steps) {
    if (steps > pool.capacity) {  // a list that runs in a circle: no trust in the lists
      ++part.generation;
      return;
    }
    const int ele = pool.value[static_cast<std::size_t>(cell)];
    const std::int32_t home = home_of(part, ele);
    if (ele > 0 && d.ele_table.in_use(ele) && home != MeshIndex::ElementTree::kPending) {
      if (home == 0) {  // an element the index does not hold
        ++part.generation;
        return;
      }
      set_home(part, ele, MeshIndex::ElementTree::kPending);
      part.pending.push_back(ele);
    }
    cell = pool.link[static_cast<std::size_t>(cell)];
  }
}

void mesh_index_element_written(int key) {
  MeshIndex::ElementsAtNodes& at_nodes = mesh_index().at_nodes;
  if (at_nodes.built) at_nodes.pending.push_back(key);
  MeshIndex::ElementTree& part = mesh_index().elements;
  const ModelDb& d = db();
  const EleTable& t = d.ele_table;
  const std::int32_t home = home_of(part, key);
  const int count = d.db_counters[NUMEL];
  // A new key adds one element; a written or cleared node list leaves the count.
  const bool kept = element_index_kept(part, d) && key > 0 && t.in_use(key) &&
                    part.count + (home == 0 ? 1 : 0) == count &&
                    t.hwm == std::max(part.hwm, key);
  if (!kept) {
    ++part.generation;
    return;
  }
  if (home != MeshIndex::ElementTree::kPending) {
    set_home(part, key, MeshIndex::ElementTree::kPending);
    part.pending.push_back(key);
  }
  part.count = count;
  part.hwm = t.hwm;
}

namespace {
// Element `key` entered at the nodes of its node list (the cells the element readers read).
void enter_at_nodes(MeshIndex::ElementsAtNodes& a, const ModelDb& d, int key) {
  const DbPool& pool = d.el_nd_pool;
  int n = 0;
  for (int cell = d.ele_table.nd_pntr[static_cast<std::size_t>(key)];
       cell > 0 && cell <= pool.capacity && n < kEleNodeReadMax;
       cell = pool.link[static_cast<std::size_t>(cell)], ++n) {
    const int node = pool.value[static_cast<std::size_t>(cell)];
    if (node > 0 && node <= kMaxNodes) a.at[static_cast<std::size_t>(node)].push_back(key);
  }
}
}  // namespace

NodeDeletionRun::NodeDeletionRun() { ++mesh_index().at_nodes.runs; }

NodeDeletionRun::~NodeDeletionRun() {
  MeshIndex::ElementsAtNodes& a = mesh_index().at_nodes;
  if (--a.runs > 0) return;
  a.built = false;
  a.db = nullptr;
  a.at = {};
  a.pending = {};
}

const std::vector<std::int32_t>* elements_maybe_at_node(int key) {
  MeshIndex::ElementsAtNodes& a = mesh_index().at_nodes;
  if (a.runs <= 0 || key < 1 || key > kMaxNodes) return nullptr;
  const ModelDb& d = db();
  const EleTable& t = d.ele_table;
  if (!a.built || a.db != &d) {
    a.at.resize(static_cast<std::size_t>(kMaxNodes) + 1);
    for (auto& elements : a.at) elements.clear();
    for (int k = 1; k <= t.hwm; ++k) {
      if (t.flag[static_cast<std::size_t>(k)] == 1) enter_at_nodes(a, d, k);
    }
    a.pending.clear();
    a.built = true;
    a.db = &d;
  }
  for (const std::int32_t k : a.pending) {
    if (k > 0 && k <= t.hwm && t.flag[static_cast<std::size_t>(k)] == 1) enter_at_nodes(a, d, k);
  }
  a.pending.clear();
  return &a.at[static_cast<std::size_t>(key)];
}

void mesh_index_element_deleted(int key) {
  MeshIndex::ElementTree& part = mesh_index().elements;
  const ModelDb& d = db();
  const EleTable& t = d.ele_table;
  const int count = d.db_counters[NUMEL];
  if (!element_index_kept(part, d) || key <= 0 || home_of(part, key) == 0 ||
      part.count - 1 != count || t.hwm > part.hwm) {
    ++part.generation;
    return;
  }
  set_home(part, key, 0);  // its entries are skipped, its pending entry too
  part.count = count;
  part.hwm = t.hwm;
}

void mesh_index_chain_changed(int key) {
  MeshIndex& index = mesh_index();
  ++index.chains.generation;
  if (index.chain_grid.built) enter_chain(index.chain_grid, key);
}

void element_candidates(double x, double y, std::vector<std::int32_t>& keys) {
  const MeshIndex::ElementTree& part = element_index();
  keys.clear();
  for (const MeshIndex::ElementTree::Chunk& c : part.chunks) {
    c.tree.visit_point(x, y, [&](int item) {
      const std::int32_t key = c.keys[static_cast<std::size_t>(item)];
      if (home_of(part, key) == c.id) keys.push_back(key);
    });
  }
  std::sort(keys.begin(), keys.end());
}

void elements_near(double x, double y, double reach, std::vector<std::int32_t>& keys) {
  const MeshIndex::ElementTree& part = element_index();
  keys.clear();
  const double reach2 = reach * reach;
  for (const MeshIndex::ElementTree::Chunk& c : part.chunks) {
    c.tree.visit_near(
        x, y,
        [&](int item) {
          const auto u = static_cast<std::size_t>(item);
          const std::int32_t key = c.keys[u];
          if (home_of(part, key) == c.id && c.boxes[u].dist2(x, y) <= reach2) keys.push_back(key);
        },
        [&] { return reach2; });
  }
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
}

const MeshIndex::NodeTree& node_index() {
  MeshIndex::NodeTree& part = mesh_index().nodes;
  const ModelDb& d = db();
  const NodTable& t = d.nod_table;
  if (current(part, t, d.db_counters[NUMND])) return part;
  std::vector<TreeBox> boxes;
  part.keys.clear();
  part.added.clear();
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

TreeBox node_extent() {
  MeshIndex& index = mesh_index();
  const ModelDb& d = db();
  const NodTable& nt = d.nod_table;
  MeshIndex::NodeBox& kept = index.node_box;
  if (!current(index.nodes, nt, d.db_counters[NUMND])) {
    // The tree's bounds are those of the finite node positions; the same box from a scan.
    if (kept.built == index.nodes.generation && kept.db == &d && kept.hwm == nt.hwm &&
        kept.count == d.db_counters[NUMND]) {
      return kept.box;
    }
    TreeBox b;
    for (int k = 1; k <= nt.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (nt.flag[u] != 1) continue;
      const double x = nt.x[u], y = nt.y[u];
      if (!std::isfinite(x) || !std::isfinite(y)) continue;
      take_point(b, x, y);
    }
    kept.box = b;
    kept.built = index.nodes.generation;
    kept.db = &d;
    kept.hwm = nt.hwm;
    kept.count = d.db_counters[NUMND];
    return b;
  }
  const MeshIndex::NodeTree& part = index.nodes;
  TreeBox b = part.tree.bounds();
  const NodTable& t = db().nod_table;
  for (std::int32_t key : part.added) {
    const double x = t.x[static_cast<std::size_t>(key)], y = t.y[static_cast<std::size_t>(key)];
    if (!std::isfinite(x) || !std::isfinite(y)) continue;  // the tree leaves them out as well
    take_point(b, x, y);
  }
  return b;
}

double model_length_scale() {
  const TreeBox b = node_extent();
  return b.empty() ? 0.0 : std::max(b.x1 - b.x0, b.y1 - b.y0);
}

bool near_model_origin(double x, double y, double fraction) {
  const double d2 = x * x + y * y, reach = fraction * model_length_scale();
  return d2 == 0.0 || d2 < reach * reach;
}

void point_beyond_model(double reach, float& x, float& y) {
  const TreeBox b = node_extent();
  const double length = b.empty() ? 1.0 : std::max(model_length_scale(), 1e-6);
  x = static_cast<float>((b.empty() ? 0.0 : b.x1) + reach * length);
  y = static_cast<float>((b.empty() ? 0.0 : b.y1) + reach * length);
}

void chains_near_box(double x0, double y0, double x1, double y1, std::vector<std::int32_t>& keys) {
  const MeshIndex::ChainGrid& g = chain_grid();
  if (!(x0 <= x1 && y0 <= y1)) {
    // A box that is not a number (or empty) places nothing: every chain.
    keys.clear();
    const NdchnTable& t = db().ndchn_table;
    for (int k = 1; k <= t.hwm; ++k) {
      if (t.flag[static_cast<std::size_t>(k)] == 1) keys.push_back(k);
    }
    return;
  }
  keys.assign(g.everywhere.begin(), g.everywhere.end());
  double cell = g.base;
  for (std::size_t level = 0; level < g.cells.size(); ++level, cell *= 2.0) {
    if (g.level_count[level] == 0) continue;
    const auto& cells = g.cells[level];
    const std::int64_t i0 = cell_of(x0, cell), i1 = cell_of(x1, cell);
    const std::int64_t j0 = cell_of(y0, cell), j1 = cell_of(y1, cell);
    const double span = static_cast<double>(i1 - i0 + 1) * static_cast<double>(j1 - j0 + 1);
    if (!(span <= static_cast<double>(cells.size()))) {
      // A box over more cells than the level has: its cells are looked at instead.
      for (const auto& [code, list] : cells) {
        const auto i = static_cast<std::int64_t>(code >> 32) - (std::int64_t{1} << 31);
        const auto j = static_cast<std::int64_t>(code & 0xffffffffu) - (std::int64_t{1} << 31);
        if (i >= i0 && i <= i1 && j >= j0 && j <= j1) keys.insert(keys.end(), list.begin(), list.end());
      }
      continue;
    }
    for (std::int64_t i = i0; i <= i1; ++i) {
      for (std::int64_t j = j0; j <= j1; ++j) {
        const auto at = cells.find(cell_key(i, j));
        if (at != cells.end()) keys.insert(keys.end(), at->second.begin(), at->second.end());
      }
    }
  }
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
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
