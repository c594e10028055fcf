// The index of the mesh kept for the searches: the boxes of the elements and the nodes in two box
// trees, so that the element at a point or the node nearest to it is found among a few
// candidates instead of by a scan of the tables; and the node chains at each node, so that a walk
// along chains finds the next chain without a scan of the chain table.
//
// The index is derived data (never saved). Every routine that changes what a part is built from
// says so (the calls below); the next search of that part builds it anew. Whatever replaces
// whole tables (reset, compression, reading a model or a work buffer, swapping the database)
// calls `mesh_index_stale()`. The searches test their candidates against the tables as they are,
// so an element's superelement or material needs no new index.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <span>
#include <vector>

#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/geometry/box_tree.h"

namespace quelm::model {

struct MeshIndex {
  struct Part {
    // Counts the changes of what the part is built from; the part is valid for the count it
    // was built at (and for the database, high-water mark and count it saw).
    std::uint64_t generation = 1;
    std::uint64_t built = 0;  // generation at build, 0 = never built
    const ModelDb* db = nullptr;
    std::int32_t hwm = -1;
    std::int32_t count = -1;
    std::uint64_t builds = 0;
  };
  struct Tree : Part {
    BoxTree tree;
    std::vector<std::int32_t> keys;  // tree item -> key
  };
  // The element boxes in a few trees of their own (chunks): a full build makes one; the
  // elements written, relinked or moved since the last search wait in `pending` and go into a
  // new chunk at the next search, which is merged with the chunk before it while that one is no
  // more than twice its size. A mesh laid region by region, with its nodes smoothed after each,
  // so builds trees of about n log n entries in all instead of one of the whole mesh a region.
  // An element lies in the chunk `home` names (0: none, kPending: waiting); its entries in
  // older chunks are stale and skipped.
  struct ElementTree : Part {
    static constexpr std::int32_t kPending = -1;
    struct Chunk {
      std::int32_t id = 0;
      BoxTree tree;
      std::vector<std::int32_t> keys;  // tree item -> key
      std::vector<TreeBox> boxes;      // tree item -> box
    };
    std::vector<Chunk> chunks;
    std::vector<std::int32_t> home;     // per element key
    std::vector<std::int32_t> pending;  // keys, each once
    std::int32_t next_id = 1;
    // Some element lists a key that is no node in use (it reads as the origin): a new node can
    // then change an element's outline.
    bool dangling = false;
  };
  struct ChainsAtNodes : Part {
    // The chains at node n (either end, once), ascending: keys[offsets[n] .. offsets[n + 1]).
    std::vector<std::int32_t> offsets, keys;
  };
  // The node chains by the box about their chord's midpoint reaching the chord's length in every
  // direction (it holds both ends), in grids of cells of doubling size: each chain in the grid
  // whose cells are as large as its box, in at most two by two cells. Kept up to date chain by
  // chain as chains are written and deleted, so that laying chains one after another does not
  // build it anew.
  struct ChainGrid {
    static constexpr int kLevels = 48;
    bool built = false;
    const ModelDb* db = nullptr;
    // Per node key: the chain ends at it, and 1 when a chain ends at it while it is no node in
    // use (a node written there later moves those chains).
    std::vector<std::int32_t> ends_at;
    std::vector<std::uint8_t> dangling;
    double base = 1.0;  // cell size of level 0
    std::int64_t entries = 0;
    std::array<std::unordered_map<std::uint64_t, std::vector<std::int32_t>>, kLevels> cells;
    std::array<std::int64_t, kLevels> level_count{};
    std::vector<std::int32_t> everywhere;  // chains whose box is not finite
    // Per chain: level (-1 not entered, -2 everywhere), cell range, end nodes.
    std::vector<std::array<std::int32_t, 7>> where;
    std::uint64_t builds = 0;
  };
  // The nodes added since the tree was built wait in a list of their own, which the searches
  // look through beside the tree, until it is long enough for a new build to pay: a mesh laid
  // node by node does not build the tree anew for every node.
  struct NodeTree : Tree {
    std::vector<std::int32_t> added;
  };
  // The box of the nodes in use, for the node tree's generation (`built`) and the database,
  // high-water mark and count it saw: the evaluations ask for the model's length element by
  // element, and after a new mesh one scan of the nodes answers them without the tree.
  struct NodeBox : Part {
    TreeBox box;
  };
  // The elements at each node during a run of deletions (NodeDeletionRun), so that deleting a
  // node does not scan every element for the ones that hold it: built at the first question of
  // the run from the elements' node lists; the elements written since wait in `pending`. An
  // element listed at a node may have left it or be gone: the askers test each against the
  // tables as they are.
  struct ElementsAtNodes {
    int runs = 0;
    bool built = false;
    const ModelDb* db = nullptr;
    std::vector<std::vector<std::int32_t>> at;  // per node key
    std::vector<std::int32_t> pending;
  };
  ElementTree elements;
  ElementsAtNodes at_nodes;
  NodeTree nodes;
  NodeBox node_box;
  ChainsAtNodes chains;
  ChainGrid chain_grid;
};

MeshIndex& mesh_index();

// Everything may have changed: every part is built anew when next used.
void mesh_index_stale();
// Node `key` was added.
void mesh_index_node_added(int key);
// Nodes moved (any of them).
void mesh_index_node_changed();
// Node `key` moved: the elements in its element list get their boxes anew.
void mesh_index_node_moved(int key);
// Node `key` was deleted (its coordinates stay in the table until the key is written again).
void mesh_index_node_deleted(int key);
// Element `key` was written (a new key), or its node list was written or cleared.
void mesh_index_element_written(int key);
// Element `key` was deleted.
void mesh_index_element_deleted(int key);
// Node chain `key` was added, deleted or changed its end nodes.
void mesh_index_chain_changed(int key);

// While one lives, the elements at each node are kept for the node deletions (a caller that
// deletes many nodes one after another opens one about them).
class NodeDeletionRun {
 public:
  NodeDeletionRun();
  ~NodeDeletionRun();
  NodeDeletionRun(const NodeDeletionRun&) = delete;
  NodeDeletionRun& operator=(const NodeDeletionRun&) = delete;
};

// The elements that may hold node `key` (1 to kMaxNodes), each at least once while it does;
// nullptr outside a NodeDeletionRun.
const std::vector<std::int32_t>* elements_maybe_at_node(int key);

// The keys of the node chains whose box about the chord (see ChainGrid) meets the box
// [x0, x1] x [y0, y1], in ascending order: every chain with an end in the box, or whose
// chord's midpoint lies within the chord's length of a point of the box, is among them.
void chains_near_box(double x0, double y0, double x1, double y1, std::vector<std::int32_t>& keys);

// The keys of the elements whose nodes (or, for the edges followed as arcs about the origin, the
// arcs through them) may enclose the point, in ascending order. Every element whose outline
// holds the point, on its boundary included, is among them.
void element_candidates(double x, double y, std::vector<std::int32_t>& keys);

// The keys of the elements whose box lies within `reach` of the point (bounds included), in
// ascending order: every element with a node or a side that near is among them.
void elements_near(double x, double y, double reach, std::vector<std::int32_t>& keys);

// The first element in key order among the candidates at the point for which `test(key)` holds;
// 0 when none.
template <class Test>
int first_element_at(double x, double y, Test&& test) {
  std::vector<std::int32_t> keys;
  element_candidates(x, y, keys);
  for (std::int32_t key : keys) {
    if (test(static_cast<int>(key))) return key;
  }
  return 0;
}

// The element cursor and the node-list cursor as a walk through the elements in key order that
// found nothing leaves them: the element cursor on the last element, the node-list cursor on the
// last cell read of the last element whose node list the walk reads (`reads(key)`), or at
// `pool_cursor` when it reads none. The indexed searches call it so that the tables look as
// after the scans they replace.
template <class Reads>
void leave_walk_cursors(Reads&& reads, int pool_cursor) {
  ModelDb& d = db();
  EleTable& t = d.ele_table;
  d.el_nd_pool.cursor = pool_cursor;
  int last = 0;
  for (int k = t.hwm; k >= 1 && last == 0; --k) {
    if (t.flag[static_cast<std::size_t>(k)] == 1) last = k;
  }
  for (int k = last; k >= 1; --k) {
    const int head = t.nd_pntr[static_cast<std::size_t>(k)];
    if (t.flag[static_cast<std::size_t>(k)] != 1 || head <= 0 || head > d.el_nd_pool.capacity ||
        !reads(k)) {
      continue;
    }
    EleNodes nodes{};
    int e = k;
    read_ele_nd(kByKey, e, nodes);
    break;
  }
  if (last != 0) t.cursor = last;
}

// Calls fn(key) for the nodes in use, nearer ones first as far as the tree allows, skipping
// every group of nodes whose box lies farther from the point than sqrt(limit()).
template <class Fn, class Limit>
void visit_nodes_near(double x, double y, Fn&& fn, Limit&& limit);

// The node tree, built for the current mesh, and the nodes added since.
const MeshIndex::NodeTree& node_index();

// The box of the nodes in use; empty when there is none.
TreeBox node_extent();
// The model's own length, which the tolerances and steps of the evaluations scale with
// (never the view): the larger side of the box of the nodes; 0 without nodes.
double model_length_scale();
// Whether the point lies at the origin or within `fraction` of the model's own length of it.
bool near_model_origin(double x, double y, double fraction);
// A point outside the model, whatever the view: `reach` times the model's length beyond the
// upper right corner of the box of the nodes (the origin's side of it without nodes).
void point_beyond_model(double reach, float& x, float& y);

// The node chains that start or end at the node, in ascending key order (chains whose end keys
// are negated, arcs, are listed under the node's key).
std::span<const std::int32_t> chains_at_node(int node);

template <class Fn, class Limit>
void visit_nodes_near(double x, double y, Fn&& fn, Limit&& limit) {
  const MeshIndex::NodeTree& part = node_index();
  part.tree.visit_near(
      x, y, [&](int item) { fn(static_cast<int>(part.keys[static_cast<std::size_t>(item)])); },
      limit);
  for (std::int32_t key : part.added) fn(static_cast<int>(key));
}

}  // namespace quelm::model
