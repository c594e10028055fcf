/*
 * Picks elements, superelements and lines that meet a condition, checks node chains against the
 * mesh, and makes small repairs to the model's linked records. The polygon selections share one
 * path: the closing point is dropped, for_each_element gathers the elements that have a
 * superelement, and each one's node coordinates go to a point or region test where 0 means inside.
 * Table walks ask for the first record, then for the next ones, up to a count taken beforehand.
 * Result lists belong to the caller and are emptied first. Repairs that release nodes or list
 * cells adjust the database counters too.
 */
#include "model/db/element_selection.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "model/db/mesh_index.h"
#include "base/program_state.h"
#include "grf/grf_primitives.h"
#include "model/geometry/polygon_tests.h"
#include "model/db/db_bookkeeping.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_points_lines.h"
#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/mesh/mesh_order.h"
#include "model/db/model_db.h"
#include "model/geometry/plane_geometry.h"
#include "model/draw/chain_drawing.h"
#include "grf/view_state.h"

namespace quelm::model {

namespace {

constexpr float kStraightMin = 2.97f;  // 170.2 degrees
constexpr float kStraightMax = 3.32f;  // 190.2 degrees
constexpr int kBadChainColour = 1;

// The polygon without its closing point.
std::span<const float> open_polygon(std::span<const float> v) {
  // The empty case needs its own branch: size() - 1 would wrap round to a huge length.
  return v.empty() ? v : v.first(v.size() - 1);
}

// Node coordinates of an element (as many nodes as its type has).
struct ElementPoints {
  std::array<float, kEleNodeReadMax> x{}, y{};
  int n = 0;
  // xs() and ys() are views into this object's own arrays, so the ElementPoints must outlive them;
  // callers therefore keep it in a named variable.
  std::span<const float> xs() const { return {x.data(), static_cast<std::size_t>(n)}; }
  std::span<const float> ys() const { return {y.data(), static_cast<std::size_t>(n)}; }
};

ElementPoints element_points(int ele, int type) {
  ElementPoints p;
  EleNodes nodes{};
  int k = ele;
  const int m = std::min(read_ele_nd(kByKey, k, nodes), ele_type_nodes(type));
  for (int j = 0; j < m; ++j) {
    auto u = static_cast<std::size_t>(j);
    node_xy(nodes[u], p.x[u], p.y[u]);
  }
  // A negative count would become a huge length in the size_t casts of xs() and ys(), so it is
  // raised to 0.
  p.n = std::max(m, 0);
  return p;
}

// Calls f(element, type, superelement link) for every element of a superelement, in key order.
template <class F>
void for_each_element(F&& f) {
  // The walk is finished before f is first called, so reads by key inside f cannot disturb the
  // first/next sequence.
  const int count = get_numel();
  std::vector<std::array<int, 3>> list;
  for (int i = 0; i < count; ++i) {
    int ele = 0, type, se;
    float r1, r2, m1, m2;
    read_ele_sign(i == 0 ? kFirstRecord : kNextRecord, ele, type, se, r1, r2, m1, m2);
    if (ele <= 0) break;
    if (se != 0) list.push_back({ele, type, se});
  }
  for (const auto& e : list) f(e[0], e[1], e[2]);
}

// Keeps the order of first appearance; the search is linear, so the cost grows with the number of
// distinct keys.
void add_unique(std::vector<std::int32_t>& list, int key) {
  if (std::find(list.begin(), list.end(), key) == list.end()) list.push_back(key);
}

}  // namespace

int element_in_polygon(int ele, int type, std::span<const float> px, std::span<const float> py) {
  const ElementPoints p = element_points(ele, type);
  return model::pnt_list_in_region(px, py, p.xs(), p.ys());
}

void sel_elements_region(std::span<const float> x, std::span<const float> y,
                         std::vector<std::int32_t>& keys, float& xm, float& ym) {
  keys.clear();
  xm = 0.0f;
  ym = 0.0f;
  const auto px = open_polygon(x), py = open_polygon(y);
  float sx = 0.0f, sy = 0.0f;
  for_each_element([&](int ele, int type, int) {
    ElementPoints p = element_points(ele, type);
    // The test for no nodes also protects the index p.n - 1 below.
    if (p.n == 0 || model::pnt_list_in_region(px, py, p.xs(), p.ys()) != 0) return;
    keys.push_back(ele);
    sx += p.x[static_cast<std::size_t>(p.n - 1)];
    sy += p.y[static_cast<std::size_t>(p.n - 1)];
  });
  if (!keys.empty()) {
    // Last nodes at (1, 0) and (3, 4) give the mean (2, 2).
    xm = sx / static_cast<float>(keys.size());
    ym = sy / static_cast<float>(keys.size());
  }
}

void sel_elements_ring(std::span<const float> x1, std::span<const float> y1,
                       std::span<const float> x2, std::span<const float> y2,
                       std::vector<std::int32_t>& keys) {
  keys.clear();
  const auto ax = open_polygon(x1), ay = open_polygon(y1);
  const auto bx = open_polygon(x2), by = open_polygon(y2);
  // A closed triangle comes as 4 points and leaves 3 here, so it is used; 3 points leave 2 and the
  // inner polygon is ignored.
  const bool with_inner = std::min(bx.size(), by.size()) > 2;
  for_each_element([&](int ele, int type, int) {
    ElementPoints p = element_points(ele, type);
    if (p.n == 0 || model::pnt_list_in_region(ax, ay, p.xs(), p.ys()) != 0) return;
    // Only a result of 0 or less drops the element; one that crosses the inner outline (1) or lies
    // outside it (2) stays in the ring.
    if (with_inner && model::pnt_list_in_region(bx, by, p.xs(), p.ys()) <= 0) return;
    keys.push_back(ele);
  });
}

void sel_elements_first_node(std::span<const float> x, std::span<const float> y,
                             std::vector<std::int32_t>& ele_keys,
                             std::vector<std::int32_t>& se_keys) {
  ele_keys.clear();
  se_keys.clear();
  const auto px = open_polygon(x), py = open_polygon(y);
  for_each_element([&](int ele, int type, int se) {
    ElementPoints p = element_points(ele, type);
    if (p.n == 0 || model::pnt_in_poly(px, py, p.x[0], p.y[0]) != 0) return;
    ele_keys.push_back(ele);
    add_unique(se_keys, se);
  });
}

void se_without_elements(std::span<const std::int32_t> ele_keys,
                         std::vector<std::int32_t>& se_keys) {
  se_keys.clear();
  const int count = get_numse();
  // Without this exit an empty element list would report every superelement, as none of them would
  // find a holder.
  if (ele_keys.empty() || count == 0) return;
  const EleTable& t = db().ele_table;
  for (int i = 0; i < count; ++i) {
    int se = 0;
    set_septr(i == 0 ? kFirstRecord : kNextRecord, se);
    if (se == 0) break;
    const bool holds = std::any_of(ele_keys.begin(), ele_keys.end(), [&](std::int32_t e) {
      return e != 0 && t.in_use(e) && t.sekey[static_cast<std::size_t>(e)] == se;
    });
    if (!holds) se_keys.push_back(se);
  }
}

void se_of_elements(std::span<const std::int32_t> ele_keys, std::vector<std::int32_t>& se_keys) {
  se_keys.clear();
  const EleTable& t = db().ele_table;
  for (std::int32_t e : ele_keys) {
    if (e <= 0 || !t.in_use(e)) continue;
    // The link may carry a sign; without abs, 5 and -5 would be listed as two superelements.
    const int se = std::abs(static_cast<int>(t.sekey[static_cast<std::size_t>(e)]));
    if (se != 0) add_unique(se_keys, se);
  }
}

void se_element_list(int sr, std::vector<std::int32_t>& keys) {
  keys.clear();
  const int count = get_numse();
  std::vector<std::int32_t> elements;
  for (int i = 0; i < count; ++i) {
    int se = 0;
    SeFields f;
    read_se(i == 0 ? kFirstRecord : kNextRecord, se, f);
    if (se == 0) break;
    if (f.srkey != sr) continue;
    // get_se_ele takes its key by reference, so it gets a copy.
    int key = se;
    get_se_ele(kByKey, key, elements);
    keys.insert(keys.end(), elements.begin(), elements.end());
  }
}

int chk_ndchn_edges(int draw, std::span<const std::int32_t> outline,
                    std::vector<std::int32_t>& chain_keys, std::vector<std::int32_t>& per_chain) {
  chain_keys.clear();
  // Indexed directly by chain key, hence the extra entry; keys without a chain stay 0.
  per_chain.assign(static_cast<std::size_t>(kMaxNodeChains) + 1, 0);
  struct Ends {
    int start, end;
  };
  std::vector<Ends> ends;
  std::vector<std::int32_t> elements;
  const int count = get_numnc();
  for (int i = 0; i < count; ++i) {
    int nc = 0, start, end, mid;
    read_ndchn(i == 0 ? kFirstRecord : kNextRecord, nc, start, end, mid);
    const int key = std::abs(nc);
    chain_keys.push_back(key);
    ends.push_back({start, end});
    per_chain[static_cast<std::size_t>(key)] = get_edge_ele(start, end, elements);
  }
  const std::size_t n = outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The modulo closes the outline: nodes 4, 9, 6 give the pairs 4-9, 9-6 and 6-4.
    const int b = outline[i], d = outline[(i + 1) % n];
    for (std::size_t c = 0; c < chain_keys.size(); ++c) {
      if ((ends[c].start == b && ends[c].end == d) || (ends[c].start == d && ends[c].end == b)) {
        const int on_edge = get_edge_ele(b, d, elements);
        // A good outline chain is raised from 1 to 2 so that the single test "more than 1" below
        // serves inner and outline chains alike; an outline chain with 0 or 2 elements becomes -1
        // and fails.
        per_chain[static_cast<std::size_t>(chain_keys[c])] = on_edge == 1 ? 2 : -1;
        break;
      }
    }
  }
  int ok = chain_keys.empty() ? 0 : 1;
  for (std::int32_t key : chain_keys) {
    if (per_chain[static_cast<std::size_t>(key)] > 1) continue;
    ok = 0;
    if (draw == 0) break;
    model::draw_ndchn_ends(2, key, kBadChainColour);
    grf::g_flush();
  }
  // Reached after an early stop as well, since the break leaves only the loop.
  get_mesh_order();
  return ok;
}

void del_ndchn_mid_nodes() {
  if (get_numel() > 0) return;
  ModelDb& d = db();
  const int count = get_numnc();
  for (int i = 0; i < count; ++i) {
    int nc = 0, start, end, mid;
    read_ndchn_sign(i == 0 ? kFirstRecord : kNextRecord, nc, start, end, mid);
    if (mid == 0) continue;
    // The chain lets go of its middle node before the node's key is released, so it never refers
    // to a free key.
    rewr_ndchn(nc, start, end, 0);
    const int node = std::abs(mid);
    model::draw_node(2, node, grf::view().background_colour);
    // A middle node shared by two chains is already released at the second one; skipping it keeps
    // the node counter from being lowered twice.
    if (!d.nod_table.in_use(node)) continue;
    release_key(d.nod_table, node, d.db_counters[NUMND]);
    mesh_index_node_deleted(node);
  }
}

void del_ele_from_nod(int node, int element) {
  ModelDb& d = db();
  set_nptr(kByKey, node);
  DbPool& pool = d.nd_el_pool;
  // A reference, so that assigning head below changes the node table itself.
  std::int32_t& head = d.nod_table.el_pntr[static_cast<std::size_t>(node)];
  int previous = 0;
  int cell = 0;
  walk_cells(pool, head, "DEL_ELE_FROM_NOD", [&](int c) {
    if (pool.value[static_cast<std::size_t>(c)] == element) {
      cell = c;
      return false;
    }
    previous = c;
    return true;
  });
  if (cell == 0) return;
  // Read before free_cell gives the cell back. Removing cell 8 from the list 4, 8, 2 finds
  // previous = 4 and next = 2, and cell 4 is then linked to 2.
  const int next = pool.link[static_cast<std::size_t>(cell)];
  if (previous == 0) {
    head = next > 0 ? next : 0;  // an emptied list has no head
  } else {
    pool.link[static_cast<std::size_t>(previous)] = next;
  }
  free_cell(pool, cell);
  --d.db_counters[NUMNE];
}

void merge_pnt(int p, int q) {
  del_pnt(p);
  const int count = get_numln();
  for (int i = 0; i < count; ++i) {
    int line = 0, a = 0, c = 0;
    // The count was taken before any deletion, so the walk can run out of lines early; the failed
    // read ends it.
    if (!read_lin_sign(i == 0 ? kFirstRecord : kNextRecord, line, a, c)) break;
    if (std::abs(a) == std::abs(c)) {
      del_lin(line);
      continue;
    }
    // The sign of a point key is the arc mark of the line; it stays.
    const int na = std::abs(a) == p ? (a < 0 ? -q : q) : a;
    const int nc = std::abs(c) == p ? (c < 0 ? -q : q) : c;
    if (na != a || nc != c) rewr_lin(line, na, nc);
  }
}

void next_lin_at_pnt(int l, int a, int b, int& line, int& point, int& direction, int& status) {
  std::vector<LineRecord> lines;
  const int count = get_numln();
  for (int i = 0; i < count; ++i) {
    int key = 0, p1 = 0, p2 = 0;
    // A failed read ends the gathering, and the lines read so far still take part in the choice.
    if (!read_lin(i == 0 ? kFirstRecord : kNextRecord, key, p1, p2)) break;
    lines.push_back({key, p1, p2});
  }
  next_lin_among(lines, l, a, b, line, point, direction, status);
}

void next_lin_among(std::span<const LineRecord> lines, int l, int a, int b, int& line, int& point,
                    int& direction, int& status) {
  // Status 3 also serves as the mark "no candidate yet" inside the loop.
  status = 3;
  float xa = 0.0f, ya = 0.0f, xb = 0.0f, yb = 0.0f;
  int ka = a, kb = b;
  read_pnt(kByKey, ka, xa, ya);
  read_pnt(kByKey, kb, xb, yb);
  float best = 0.0f;
  for (const auto& [key, p1, p2] : lines) {
    if (key == l || (p1 != b && p2 != b)) continue;
    const int other = p1 == b ? p2 : p1;
    // A second line between the same two points would lead straight back to a, so it is no
    // continuation.
    if (other == a) continue;
    float xo = 0.0f, yo = 0.0f;
    int ko = other;
    read_pnt(kByKey, ko, xo, yo);
    const float angle = angle_two_vectors(xa, ya, xb, yb, xo, yo);
    if (status == 3) {
      status = (angle > kStraightMin && angle < kStraightMax) ? 0 : 1;
    } else {
      status = 2;
      // Equal angles keep the earlier line. Angles 3.1, 2.0 and 4.0 in turn give status 0, then 2
      // and 2, and the line at 4.0 is chosen.
      if (!(angle > best)) continue;
    }
    best = angle;
    line = key;
    point = other;
    direction = p1 == b ? 1 : -1;
  }
}

}  // namespace quelm::model
