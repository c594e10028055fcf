/*
 * Finds which model records belong together by following stored links and pool lists: from
 * windings down through subregions and superelements to elements, from an element up again, and
 * between nodes, edges and elements. The downward queries append list after list in stored order,
 * and most edge queries intersect the element lists of the two end nodes. Several calls move the
 * cursors of tables they pass through, so a caller stepping through a table must expect its
 * position to change. get_ele_nbr_dedup can also delete elements while it searches.
 */
#include "model/db/db_relations.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <unordered_map>

#include "model/db/db_bookkeeping.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"

namespace quelm::model {

namespace {
bool contains(const std::vector<std::int32_t>& v, int x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

// Appends the superelements of a subregion in list order.
void append_sr_se(int sr, std::vector<std::int32_t>& out) {
  ModelDb& d = db();
  DbPool16& pool = d.sr_se_pool;
  walk_cells(pool, d.sr_table.sepntr[static_cast<std::size_t>(sr)], "GET_SR_SE", [&](int cell) {
    out.push_back(pool.value[static_cast<std::size_t>(cell)]);
    pool.cursor = cell;
  });
}

// Appends the element lists of the superelements.
void append_se_elements(const std::vector<std::int32_t>& superelements,
                        std::vector<std::int32_t>& out) {
  std::vector<std::int32_t> list;
  for (std::int32_t se : superelements) {
    int key = se;
    if (!db().se_table.in_use(key)) continue;
    get_se_ele(kByKey, key, list);
    out.insert(out.end(), list.begin(), list.end());
  }
}

// Appends the superelement lists of the winding's subregions.
void append_wb_se(int wb, std::vector<std::int32_t>& out) {
  ModelDb& d = db();
  DbPool16& pool = d.wb_sr_pool;
  walk_cells(pool, d.wb_table.srpntr[static_cast<std::size_t>(wb)], "GET_WB_SE", [&](int cell) {
    int sr = pool.value[static_cast<std::size_t>(cell)];
    pool.cursor = cell;
    if (!d.sr_table.in_use(sr)) return;
    d.sr_table.cursor = sr;
    append_sr_se(sr, out);
  });
}

int element_type(int key) {
  int k = key, type = 0, se;
  float r1, r2, m1, m2;
  read_ele(kByKey, k, type, se, r1, r2, m1, m2);
  return type;
}

int signed_se_link(int key) {
  int k = key, type, se = 0;
  float r1, r2, m1, m2;
  read_ele_sign(kByKey, k, type, se, r1, r2, m1, m2);
  return se;
}

// Packs a directed edge into one map key, so (3, 7) and (7, 3) differ. The unsigned cast of b
// keeps a negative value from spilling into the half that holds a.
std::uint64_t edge_id(int a, int b) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
         static_cast<std::uint32_t>(b);
}
}  // namespace

// Climbs from element to superelement to subregion to winding. A superelement without a subregion
// ends the climb with sr and wb at 0, whereas a link to a free record stops with a data structure
// error.
void get_upkeys_ele(int access, int& ele, int& se, int& sr, int& wb) {
  ModelDb& d = db();
  EleTable& t = d.ele_table;
  if (access == kByKey) {
    check_key_range(t, ele, "GET_UPKEYS_ELE");
    if (!t.in_use(ele)) db_stop(ds_error("GET_UPKEYS_ELE"));
    t.cursor = ele;
  } else {
    set_eleptr(access, ele);
    // With key 0 the three outputs keep the caller's values; a negative key sets them to 0.
    if (ele == 0) return;
    if (ele < 0) {
      se = sr = wb = 0;
      return;
    }
  }
  se = std::abs(static_cast<int>(t.sekey[static_cast<std::size_t>(ele)]));
  if (!d.se_table.in_use(se)) {
    se = 0;
    db_stop(ds_error("GET_UPKEYS_ELE"));
  }
  sr = d.se_table.srkey[static_cast<std::size_t>(se)];
  if (sr == 0) {
    wb = 0;
    return;
  }
  if (!d.sr_table.in_use(sr)) {
    sr = 0;
    wb = 0;
    db_stop(ds_error("GET_UPKEYS_ELE"));
  }
  wb = d.sr_table.wbkey[static_cast<std::size_t>(sr)];
}

void get_upkeys_se(int access, int& se, int& sr, int& wb) {
  ModelDb& d = db();
  if (access == kByKey) {
    check_key_range(d.se_table, se, "GET_UPKEYS_SE");
    if (!d.se_table.in_use(se)) db_stop(ds_error("GET_UPKEYS_SE"));
    d.se_table.cursor = se;
  } else {
    set_septr(access, se);
    if (se == 0) {
      sr = wb = 0;
      return;
    }
  }
  sr = d.se_table.srkey[static_cast<std::size_t>(se)];
  if (sr == 0) {
    wb = 0;
    return;
  }
  if (!d.sr_table.in_use(sr)) db_stop(ds_error("GET_UPKEYS_SE"));
  wb = d.sr_table.wbkey[static_cast<std::size_t>(sr)];
}

int get_sr_se(int access, int& sr, std::vector<std::int32_t>& superelements) {
  superelements.clear();
  set_sbrptr(access, sr);
  if (sr <= 0) return 0;
  append_sr_se(sr, superelements);
  return static_cast<int>(superelements.size());
}

int get_sr_ele(int access, int& sr, std::vector<std::int32_t>& elements) {
  elements.clear();
  std::vector<std::int32_t> superelements;
  if (get_sr_se(access, sr, superelements) == 0) return 0;
  append_se_elements(superelements, elements);
  return static_cast<int>(elements.size());
}

// Finds the subregions by their own winding key, whatever its sign, and so in table order;
// get_wb_sr_list reads the list kept at the winding instead.
int get_wb_sr(int wb, std::vector<std::int32_t>& subregions) {
  subregions.clear();
  const SrTable& t = db().sr_table;
  int count = get_numsr();
  for (int i = 0; i < count; ++i) {
    int sr = 0;
    set_sbrptr(i == 0 ? kFirstRecord : kNextRecord, sr);
    if (sr <= 0) break;
    if (std::abs(static_cast<int>(t.wbkey[static_cast<std::size_t>(sr)])) == wb) {
      subregions.push_back(sr);
    }
  }
  return static_cast<int>(subregions.size());
}

int get_wb_sr_list(int wb, std::vector<std::int32_t>& subregions) {
  subregions.clear();
  ModelDb& d = db();
  if (!d.wb_table.in_use(wb)) return 0;
  DbPool16& pool = d.wb_sr_pool;
  walk_cells(pool, d.wb_table.srpntr[static_cast<std::size_t>(wb)], "GET_WB_SR_LIST",
             [&](int cell) { subregions.push_back(pool.value[static_cast<std::size_t>(cell)]); });
  return static_cast<int>(subregions.size());
}

int get_wb_se(int access, int& wb, std::vector<std::int32_t>& superelements) {
  superelements.clear();
  set_wbptr(access, wb);
  append_wb_se(wb, superelements);
  return static_cast<int>(superelements.size());
}

int get_wb_ele(int access, int& wb, std::vector<std::int32_t>& elements) {
  elements.clear();
  std::vector<std::int32_t> superelements;
  get_wb_se(access, wb, superelements);
  append_se_elements(superelements, elements);
  return static_cast<int>(elements.size());
}

// The elements read at each end node of an edge.
constexpr int kEdgeListMost = 20;

namespace {
// The first kEdgeListMost elements of each end node's list (on the stack: this runs for every
// edge of the mesh improvement).
struct EdgeLists {
  std::array<std::int32_t, kEdgeListMost> l1, l2;
  // The spans point into the arrays of this same object, so a copy would still view the arrays of
  // its source. Keep it a local that is not copied.
  std::span<const std::int32_t> s1, s2;
  EdgeLists(int n1, int n2) {
    s1 = std::span<const std::int32_t>(l1.data(), static_cast<std::size_t>(read_nd_ele(kByKey, n1, l1)));
    s2 = std::span<const std::int32_t>(l2.data(), static_cast<std::size_t>(read_nd_ele(kByKey, n2, l2)));
  }
  bool second_has(int e) const { return std::find(s2.begin(), s2.end(), e) != s2.end(); }
};
}  // namespace

// Takes the first element in the list of n1 that is also in the list of n2 and is not the given
// one. With lists 4, 9, 12 and 9, 12, 15 and element 9, it passes 4 and 9 and returns 12. Elements
// past the first 20 of either list do not take part.
int get_ele_nbr(int ele, int n1, int n2) {
  const EdgeLists lists(n1, n2);
  for (std::int32_t e : lists.s1) {
    if (e != ele && lists.second_has(e)) return e;
  }
  return 0;
}

int get_ele_nbr_other(int ele, int n1, int n2) {
  const EdgeLists lists(n1, n2);
  for (std::int32_t e : lists.s1) {
    if (e != ele && lists.second_has(e) && signed_se_link(e) > 0) return e;
  }
  return 0;
}

int get_edge_ele(int n1, int n2, std::vector<std::int32_t>& elements) {
  elements.clear();
  const EdgeLists lists(n1, n2);
  for (std::int32_t e : lists.s1) {
    if (lists.second_has(e) && signed_se_link(e) > 0) elements.push_back(e);
  }
  return static_cast<int>(elements.size());
}

// Finds the elements from the node cells alone. The cells of one element are chained by positive
// links and the last cell holds the negated element key: if cells 5, 6 and 7 are chained, cell 7
// has link -12 and cell 6 holds the node, the walk goes 6, 7 and yields element 12.
int get_nd_ele_scan(int node, std::vector<std::int32_t>& elements) {
  elements.clear();
  const DbPool& pool = db().el_nd_pool;
  for (int cell = 1; cell <= pool.hwm; ++cell) {
    if (pool.value[static_cast<std::size_t>(cell)] != node) continue;
    int c = cell;
    // The step limit ends the walk when links form a ring; the link is then still positive and
    // nothing is added.
    for (int steps = 0; pool.link[static_cast<std::size_t>(c)] > 0 && steps < pool.capacity;
         ++steps) {
      c = pool.link[static_cast<std::size_t>(c)];
    }
    int end = pool.link[static_cast<std::size_t>(c)];
    if (end < 0) elements.push_back(-end);
  }
  return static_cast<int>(elements.size());
}

int get_nd_ele_all(int node, std::vector<std::int32_t>& elements) {
  elements.clear();
  int count = get_numel();
  EleNodes nodes{};
  for (int i = 0; i < count; ++i) {
    int ele = 0, type, se;
    float r1, r2, m1, m2;
    read_ele(i == 0 ? kFirstRecord : kNextRecord, ele, type, se, r1, r2, m1, m2);
    if (ele <= 0) break;
    int n = read_ele_nd(kByKey, ele, nodes);
    if (std::find(nodes.begin(), nodes.begin() + n, node) != nodes.begin() + n) {
      elements.push_back(ele);
    }
  }
  return static_cast<int>(elements.size());
}

int get_edge_ele_scan(int n1, int n2, std::array<std::int32_t, 2>& elements) {
  std::vector<std::int32_t> l1, l2;
  get_nd_ele_all(n1, l1);
  get_nd_ele_all(n2, l2);
  int count = 0;
  for (std::int32_t e : l1) {
    if (!contains(l2, e)) continue;
    if (count == 0) {
      elements[0] = e;
      count = 1;
    } else {
      elements[1] = e;
      count = 2;
    }
  }
  return count;
}

// Edge i joins outline nodes i and i + 1, and i % m leads the last one back to the first. For
// outline 5, 8, 3 the pair (5, 3) matches at i = 3, in either direction. Without a match the index
// is 0.
int get_ele_edge_index(int n1, int n2, int ele) {
  int type = element_type(ele);
  EleNodes nodes{};
  int k = ele;
  int m = std::min(ele_outline_nodes(type), read_ele_nd(kByKey, k, nodes));
  for (int i = 1; i <= m; ++i) {
    int a = nodes[static_cast<std::size_t>(i - 1)];
    int b = nodes[static_cast<std::size_t>(i % m)];
    if ((a == n1 && b == n2) || (a == n2 && b == n1)) return i;
  }
  return 0;
}

// Searches the element table for another element that holds both n1 and n2. When one is returned,
// n1 and n2 come back exchanged, and candidates that meet the covering test below are deleted on
// the way, so element keys collected earlier may be free after the call.
int get_ele_nbr_dedup(int ele, int& n1, int& n2) {
  if (ele == 0) return 0;
  EleNodes own{};
  int k = ele;
  const int n = read_ele_nd(kByKey, k, own);
  const int s = n >= 5 ? 2 : 1;
  auto node_at = [](const EleNodes& v, int pos) { return v[static_cast<std::size_t>(pos - 1)]; };
  int p0 = 0, p1 = 0;
  for (int pos = 1; pos <= n; pos += s) {
    if (node_at(own, pos) == n1 && p0 == 0) p0 = pos;
    if (node_at(own, pos) == n2 && p1 == 0) p1 = pos;
  }
  int reference = 0;
  if (p0 != 0 && p1 != 0) {
    int rp = p0 <= p1 ? p1 + s : p0 - s;
    if (rp > n) rp = 1;
    reference = node_at(own, rp);
  }

  const int count = get_numel();
  EleNodes other{};
  for (int i = 0; i < count; ++i) {
    int e = 0;
    set_eleptr(i == 0 ? kFirstRecord : kNextRecord, e);
    if (e <= 0) break;
    if (e == ele) continue;
    int ek = e;
    int m = read_ele_nd(kByKey, ek, other);
    if (m == 0) continue;
    int step = m >= 5 ? 2 : 1;
    int t = 0;
    bool has_first = false;
    for (int pos = 1; pos <= m; pos += step) {
      if (node_at(other, pos) == n2 && t == 0) t = pos;
      if (node_at(other, pos) == n1) has_first = true;
    }
    if (t == 0 || !has_first) continue;
    // Take a six-node element with corners 10, 11, 12 at positions 1, 3, 5 and the edge 10 to 11:
    // the reference is 12. Another with corners 11, 10, 12 has t = 1 and q = 5, finds 12 there and
    // is deleted; with 20 as its third corner it is returned.
    int q = t + 2 * step;
    if (q > m) q = 1;
    if (node_at(other, q) != reference || m < 4) {
      std::swap(n1, n2);
      return e;
    }
    // It covers the given element: it goes, and the search goes on.
    del_ele(e);
  }
  return 0;
}

namespace {
// An element adds at most four edges, so 4 * 32 = 128 slots take any small list and add_edge needs
// no bounds check.
constexpr std::size_t kSmallEdgeList = 32;
}  // namespace

// Adds the directed sides of the elements and cancels a side that is met again in reverse, which
// leaves the outline; this needs neighbours of the same orientation. Triangles 1, 2, 3 and 2, 4, 3
// cancel 2-3 against 3-2 and keep 1-2, 3-1, 2-4 and 4-3. These chain into one loop 1, 2, 4, 3 with
// loop_starts 1 and 5.
void get_ele_list_edges(std::span<const std::int32_t> elements, EdgeLoops& loops) {
  struct Edge {
    int a, b, mid;
    bool live;
  };
  // A small list (the patch about a node, which the smoothing asks for again and again) keeps
  // its edges on the stack and finds the reverse edge by a scan of the edges so far; a large one
  // keeps them by (a, b). Either way the first live edge b -> a cancels against a -> b.
  const bool small = elements.size() <= kSmallEdgeList;
  std::array<Edge, 4 * kSmallEdgeList> small_edges;
  std::vector<Edge> large_edges;
  std::size_t count = 0;
  auto edge_at = [&](std::size_t i) -> Edge& { return small ? small_edges[i] : large_edges[i]; };
  std::unordered_map<std::uint64_t, std::vector<int>> open;  // (a, b) -> live positions
  auto add_edge = [&](int a, int b, int mid) {
    if (small) {
      for (std::size_t i = 0; i < count; ++i) {
        Edge& e = small_edges[i];
        if (e.live && e.a == b && e.b == a) {
          e.live = false;
          return;
        }
      }
      small_edges[count++] = {a, b, mid, true};
      return;
    }
    auto reverse = open.find(edge_id(b, a));
    // Emptied position lists stay in the map, hence the second test. Taking the front cancels the
    // oldest open edge, the same one the scan of a small list finds, so both ways give the same
    // outline.
    if (reverse != open.end() && !reverse->second.empty()) {
      large_edges[static_cast<std::size_t>(reverse->second.front())].live = false;
      reverse->second.erase(reverse->second.begin());
      return;
    }
    open[edge_id(a, b)].push_back(static_cast<int>(large_edges.size()));
    large_edges.push_back({a, b, mid, true});
    ++count;
  };

  for (std::int32_t key : elements) {
    int type = element_type(key);
    EleNodes nodes{};
    int k = key;
    int n = read_ele_nd(kByKey, k, nodes);
    if (n == 0) continue;
    auto at = [&](int pos) { return nodes[static_cast<std::size_t>(pos - 1)]; };
    int sides = (type % 2 == 1) ? 3 : 4;
    for (int j = 1; j <= sides; ++j) {
      if (type == 5) {  // corners first, then the edge nodes
        if (n < 6) break;
        add_edge(at(j), at(j % 3 + 1), at(3 + j));
      } else if (type > 2) {
        if (2 * j > n) break;
        // Corners and edge nodes alternate here: with n = 8, side 4 runs from node 7 to node 8 % 8
        // + 1 = 1 over node 8.
        add_edge(at(2 * j - 1), at((2 * j) % n + 1), at(2 * j));
      } else {
        if (j > n) break;
        add_edge(at(j), at(j % n + 1), 0);
      }
    }
  }

  // The live edges in their order, moved to the front.
  std::size_t total = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (edge_at(i).live) edge_at(total++) = edge_at(i);
  }
  auto remaining = [&](std::size_t i) -> const Edge& { return edge_at(i); };
  loops.pairs.clear();
  loops.pair_count = 0;
  loops.loop_starts.clear();
  loops.loop_count = 0;
  std::array<bool, 4 * kSmallEdgeList> small_used{};
  std::vector<bool> large_used(small ? 0 : total, false);
  auto used = [&](std::size_t i) {
    return small ? small_used[i] : static_cast<bool>(large_used[i]);
  };
  auto use = [&](std::size_t i) {
    if (small) {
      small_used[i] = true;
    } else {
      large_used[i] = true;
    }
  };
  std::size_t first = 0;
  while (true) {
    while (first < total && used(first)) ++first;
    if (first >= total) break;
    // Loop starts count pairs from 1, and a pair takes two entries: a node and the middle node of
    // the edge leaving it, 0 if there is none.
    loops.loop_starts.push_back(loops.pair_count + 1);
    ++loops.loop_count;
    use(first);
    const int start = remaining(first).a;
    int end = remaining(first).b;
    loops.pairs.push_back(start);
    loops.pairs.push_back(remaining(first).mid);
    ++loops.pair_count;
    std::size_t last = first;
    while (end != start) {
      // The next edge from the current end node, scanning on cyclically from the last one.
      std::size_t found = total;
      // Starting after the last edge decides which one is taken where several unused edges leave
      // the same node: the next in stored order.
      for (std::size_t step = 1, i = last; step <= total; ++step) {
        i = i + 1 == total ? 0 : i + 1;
        if (!used(i) && remaining(i).a == end) {
          found = i;
          break;
        }
      }
      // The end node is stored with middle node 0, so an open loop has one pair more than edges; a
      // closed one does not repeat its start node.
      if (found == total) {  // an open outline ends its loop here
        loops.pairs.push_back(end);
        loops.pairs.push_back(0);
        ++loops.pair_count;
        break;
      }
      use(found);
      last = found;
      loops.pairs.push_back(end);
      loops.pairs.push_back(remaining(found).mid);
      ++loops.pair_count;
      end = remaining(found).b;
    }
  }
  // One extra start closes the last loop, so a loop runs up to the pair before the next start;
  // with no edges left this is the single entry 1.
  loops.loop_starts.push_back(loops.pair_count + 1);
}

}  // namespace quelm::model
