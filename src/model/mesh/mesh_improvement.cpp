/*
 * Improves a mesh in place, either by exchanging the shared diagonal of two triangles or by
 * shifting nodes towards the centre of their surroundings. The swap rewrites node lists and the
 * element lists of the nodes together; the smoothing changes coordinates and leaves connectivity
 * alone. Both read the model database directly and keep their marks and queues in the shared
 * SuperelState, so a call overwrites the work data of the call before it. Smoothing by element
 * list first reduces the elements to distinct nodes, then hands them to the node version. Drawing
 * erases an outline before its geometry changes and repaints it afterwards.
 */
#include "model/mesh/mesh_improvement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "model/db/mesh_index.h"
#include "base/control_state.h"
#include "model/geometry/polygon_strips.h"
#include "model/geometry/polygon_tests.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/mesh/element_geometry.h"
#include "model/mesh/mesh_at_point.h"
#include "model/db/model_db.h"
#include "model/regions/superel_state.h"
#include "model/draw/model_drawing.h"
#include "grf/scratch_segment.h"
#include "grf/view_state.h"

namespace quelm::model {

namespace {
constexpr int kMaxPatchElements = 20;
// A guard far above what the circumcircle swaps need; it only ends a pathological cycle.
constexpr int kMaxSwapPasses = 10000;

struct MeshPt {
  float x, y;
};

MeshPt mesh_node_pt(int key) {
  MeshPt p{0.0f, 0.0f};
  node_xy(key, p.x, p.y);
  return p;
}

float dist(MeshPt a, MeshPt b) {
  return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}

// One key for an undirected edge: (3, 7) and (7, 3) both give 7 in the high half and 3 in the low
// half. Keys must not be negative, because a sign-extended low half would overwrite the high one.
std::uint64_t pair_id(int a, int b) {
  const auto lo = static_cast<std::uint64_t>(std::min(a, b));
  const auto hi = static_cast<std::uint64_t>(std::max(a, b));
  return (hi << 32) | lo;
}

int mesh_colour() { return grf::colour_var(grf::kColourCtrlWord); }

// Whether d lies inside 0.99 times the circumcircle of the counter-clockwise triangle (a, b, c),
// in single precision relative to a. Degenerate triangles never ask for a swap.
bool inside_circumcircle(MeshPt a, MeshPt b, MeshPt c, MeshPt d) {
  const float bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
  const float dx = d.x - a.x, dy = d.y - a.y;
  // The cross product is twice the signed area, so clockwise and flat triangles both stop here.
  // Written as a negated comparison, the test also rejects NaN.
  if (!(bx * cy - by * cx > 1e-25f)) return false;
  const float lab = dist(a, b), lbc = dist(b, c), lca = dist(c, a);
  const float s = (lab + lbc + lca) / 2.0f;
  const float p = (s - lab) * (s - lbc) * (s - lca);
  if (!(s > 1e-25f) || !(p > 1e-25f)) return false;
  // Circumradius as the product of the sides over four times the area, with the area from Heron's
  // formula. For (0,0), (1,0), (0,1) the radius is about 0.707 and the centre (0.5, 0.5).
  const float radius = lab * lbc * lca / (4.0f * std::sqrt(s * p));
  const float den = 2.0f * (bx * cy - by * cx);
  const float b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  const float ux = (cy * b2 - by * c2) / den, uy = (bx * c2 - cx * b2) / den;
  const float rd = std::sqrt((dx - ux) * (dx - ux) + (dy - uy) * (dy - uy));
  // The factor 0.99 leaves four nodes on nearly one circle alone, where either diagonal is equally
  // good and rounding could swap them back and forth. In the unit example, d = (1, 1) is 0.707
  // from the centre, beyond the limit of 0.700, and is kept; d = (0.9, 0.9) is 0.566 away and asks
  // for a swap.
  return rd < 0.99f * radius;
}

// The middle of the new diagonal c-d: on the arc about the origin in the polar system when c
// and d lie on one radius (within the arc tolerance), else the straight midpoint.
MeshPt diagonal_middle(MeshPt c, MeshPt d) {
  MeshPt m{0.5f * (c.x + d.x), 0.5f * (c.y + d.y)};
  if (control().coord_system != kCoordPolar) return m;
  float rc, pc, rd, pd;
  cart_to_pol(c.x, c.y, rc, pc);
  cart_to_pol(d.x, d.y, rd, pd);
  const float tol = grf::view().draw_param.arc_tolerance;
  // The tolerance is relative to the sum of the radii: with 0.01, radii 1.00 and 1.01 differ by
  // 0.01, which is under 0.0201, and count as one arc.
  if (std::fabs(rc - rd) > tol * (rc + rd)) return m;
  std::array<float, 2> angles{pc, pd};
  // The angles are unwrapped before averaging, since the plain mean of two angles on either side
  // of the wrap would point to the opposite side of the origin.
  unwrap_angles(angles);
  pol_to_cart(0.5f * (rc + rd), 0.5f * (angles[0] + angles[1]), m.x, m.y);
  return m;
}

// Moves a node by writing the table directly, then reports the move to the mesh index. The two
// belong together: the index has to learn of a position changed behind its back.
void set_node_pt(int key, MeshPt p) {
  NodTable& t = db().nod_table;
  t.x[static_cast<std::size_t>(key)] = p.x;
  t.y[static_cast<std::size_t>(key)] = p.y;
  mesh_index_node_moved(key);
}

// Takes the element out of the node's element list.
void drop_from_node(int node, int ele) {
  std::vector<std::int32_t> list;
  int n = node;
  read_nd_ele(kByKey, n, kMaxElements, list);
  if (std::find(list.begin(), list.end(), ele) == list.end()) return;
  std::erase(list, ele);
  writ_nd_ele(node, list);
}

// Rewrites the node list of the element and keeps the element lists of the nodes in step.
void relink(int ele, std::span<const std::int32_t> old_nodes,
            const std::vector<std::int32_t>& new_nodes) {
  for (std::int32_t n : old_nodes) {
    if (std::find(new_nodes.begin(), new_nodes.end(), n) == new_nodes.end()) drop_from_node(n, ele);
  }
  writ_ele_nd(ele, new_nodes);
  for (std::int32_t n : new_nodes) add_el_to_nd(n, ele);
}

// The node list of an element, kept beside its length (no allocation).
struct NodeList {
  EleNodes nodes{};
  std::size_t n = 0;
  std::size_t size() const { return n; }
  std::int32_t operator[](std::size_t i) const { return nodes[i]; }
  // The span points into this object, so the list must outlive its use.
  operator std::span<const std::int32_t>() const { return {nodes.data(), n}; }
};

NodeList node_list(int ele) {
  NodeList list;
  int k = ele;
  list.n = static_cast<std::size_t>(read_ele_nd(kByKey, k, list.nodes));
  return list;
}

// Position (0-based corner index) of the directed edge b -> a among the triangle's corners.
int reverse_edge(const NodeList& nodes, int step, int a, int b) {
  for (int k = 0; k < 3; ++k) {
    const int p = nodes[static_cast<std::size_t>(k * step)];
    const int q = nodes[static_cast<std::size_t>(((k + 1) % 3) * step)];
    if (p == b && q == a) return k;
  }
  return -1;
}
}  // namespace

int swap_ele_diagonals(std::span<const std::int32_t> elements, int draw) {
  // The redrawn elements go to the screen, not into the scratch segment.
  const grf::ScratchSegmentPause scratch;
  SuperelState& st = superel_state();
  st.size_once();
  ModelDb& d = db();
  const EleTable& et = d.ele_table;
  std::fill(st.swap_fixed.begin(), st.swap_fixed.end(), 0);
  std::fill(st.swap_active.begin(), st.swap_active.end(), 0);

  // Chain end nodes are fixed; edges along a chain stay.
  std::vector<std::uint64_t> chain_edges;
  const NdchnTable& nt = d.ndchn_table;
  for (int k = 1; k <= nt.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (nt.flag[u] != 1) continue;
    const int s = std::abs(nt.ncnod1[u]), e = std::abs(nt.ncnod2[u]);
    st.swap_fixed[static_cast<std::size_t>(s)] = 1;
    st.swap_fixed[static_cast<std::size_t>(e)] = 1;
    chain_edges.push_back(pair_id(s, e));
  }
  // Sorted because along_chain uses a binary search.
  std::sort(chain_edges.begin(), chain_edges.end());
  // The two node marks are a cheap filter before the search. Two chain nodes that are not the ends
  // of one and the same chain do not protect the edge between them.
  auto along_chain = [&](int a, int b) {
    return st.swap_fixed[static_cast<std::size_t>(a)] != 0 &&
           st.swap_fixed[static_cast<std::size_t>(b)] != 0 &&
           std::binary_search(chain_edges.begin(), chain_edges.end(), pair_id(a, b));
  };

  std::vector<std::int32_t>& pass = st.swap_pass;
  std::vector<std::int32_t>& queue = st.swap_queue;
  pass.assign(elements.begin(), elements.end());
  for (std::int32_t e : pass) {
    if (et.in_range(e)) st.swap_active[static_cast<std::size_t>(e)] = 1;
  }
  int last_1 = 0, last_2 = 0;
  const int background = grf::view().background_colour;

  for (int round = 0; !pass.empty() && round < kMaxSwapPasses; ++round) {
    queue.clear();
    for (std::size_t i = 0; i < pass.size(); ++i) {
      const int ele = pass[i];
      // An entry can be stale: a pair swapped twice in succession is made inactive while it may
      // still stand in a list.
      if (!et.in_use(ele) || st.swap_active[static_cast<std::size_t>(ele)] == 0) continue;
      const int type = et.type[static_cast<std::size_t>(ele)];
      if (type != 1 && type != 3) continue;
      const int se = std::abs(static_cast<int>(et.sekey[static_cast<std::size_t>(ele)]));
      const NodeList n1 = node_list(ele);
      const int step = type == 3 ? 2 : 1;
      if (static_cast<int>(n1.size()) < 3 * step) continue;
      for (int e = 0; e < 3; ++e) {
        const int a = n1[static_cast<std::size_t>(e * step)];
        const int b = n1[static_cast<std::size_t>(((e + 1) % 3) * step)];
        const int c = n1[static_cast<std::size_t>(((e + 2) % 3) * step)];
        if (along_chain(a, b)) continue;
        const int nb = get_ele_nbr(ele, a, b);
        if (nb == 0) continue;
        const auto un = static_cast<std::size_t>(nb);
        // The sign of the superelement link is ignored. Requiring the same superelement keeps the
        // borders between superelements intact, and requiring the same type lets both node lists
        // share one layout.
        if (et.type[un] != type || std::abs(static_cast<int>(et.sekey[un])) != se) continue;
        const NodeList n2 = node_list(nb);
        if (static_cast<int>(n2.size()) < 3 * step) continue;
        const int k = reverse_edge(n2, step, a, b);
        // Swaps made before this return stay in the mesh.
        if (k < 0) return kSwapEdgeMissing;
        const int dn = n2[static_cast<std::size_t>(((k + 2) % 3) * step)];
        const MeshPt pa = mesh_node_pt(a), pb = mesh_node_pt(b), pc = mesh_node_pt(c),
                     pd = mesh_node_pt(dn);
        // No convexity test is needed after this one: a point d inside the circle and beyond a-b
        // lies in the part of the disc cut off by a-b, so c-d crosses a-b and neither new triangle
        // is turned over.
        if (!inside_circumcircle(pa, pb, pc, pd)) continue;

        // The old outlines must be erased now, while the node lists and the middle node still
        // describe them.
        if (draw == 1) {
          model::draw_ele_outline(model::kByKey, ele, background);
          model::draw_ele_outline(model::kByKey, nb, background);
        }
        st.swap_active[static_cast<std::size_t>(ele)] = 0;
        st.swap_active[un] = 0;
        // The pair becomes (c, d, b) under the element's key and (d, c, a) under the
        // neighbour's, both counter-clockwise.
        std::vector<std::int32_t> new1, new2;
        if (type == 1) {
          new1 = {c, dn, b};
          new2 = {dn, c, a};
        } else {
          // Middle node 2i + 1 follows corner 2i. With e = 1 the first element has a, m, b, m_bc
          // at 2, 3, 4, 5 and c, m_ca at 0, 1. In the neighbour edge k is b -> a, so k + 1 is a ->
          // d and k + 2 is d -> b.
          const int m = n1[static_cast<std::size_t>(2 * e + 1)];
          const int m_bc = n1[static_cast<std::size_t>(2 * ((e + 1) % 3) + 1)];
          const int m_ca = n1[static_cast<std::size_t>(2 * ((e + 2) % 3) + 1)];
          const int m_ad = n2[static_cast<std::size_t>(2 * ((k + 1) % 3) + 1)];
          const int m_db = n2[static_cast<std::size_t>(2 * ((k + 2) % 3) + 1)];
          set_node_pt(m, diagonal_middle(pc, pd));
          new1 = {c, m, dn, m_db, b, m_bc};
          new2 = {dn, m, c, m_ca, a, m_ad};
        }
        relink(ele, n1, new1);
        relink(nb, n2, new2);
        if (draw == 1) {
          model::draw_ele_outline(model::kByKey, ele, mesh_colour());
          model::draw_ele_outline(model::kByKey, nb, mesh_colour());
        }
        // The same pair swapped twice in a row is not queued again, which stops two triangles from
        // exchanging one diagonal for ever.
        const bool again = (ele == last_1 && nb == last_2) || (ele == last_2 && nb == last_1);
        if (!again) {
          // Both triangles test their three edges in the next pass, so the outer sides of the pair
          // are examined without queuing the triangles beyond. The neighbour need not be in the
          // caller's list, so swaps can spread past it.
          queue.push_back(ele);
          queue.push_back(nb);
          st.swap_active[static_cast<std::size_t>(ele)] = 1;
          st.swap_active[un] = 1;
        }
        last_1 = ele;
        last_2 = nb;
        // The node list read for this element is out of date after a swap, so its remaining edges
        // wait for the next visit.
        break;
      }
    }
    pass.swap(queue);
  }
  pass.clear();
  queue.clear();
  return 0;
}

// The marks keep a node shared by several elements from being listed twice. The order of first
// appearance matters, because smoothing starts from the end of the list and takes its outline from
// the last movable node.
int collect_smooth_nodes(std::span<const std::int32_t> elements, int draw, int passes) {
  SuperelState& st = superel_state();
  st.size_once();
  std::fill(st.smooth_mark.begin(), st.smooth_mark.end(), 0);
  std::vector<std::int32_t>& nodes = st.smooth_nodes;
  nodes.clear();
  for (std::int32_t ele : elements) {
    EleNodes list{};
    int k = ele;
    const int n = read_ele_nd(kByKey, k, list);
    for (int i = 0; i < n; ++i) {
      const int node = list[static_cast<std::size_t>(i)];
      if (node < 1 || node > kMaxNodes) continue;
      auto& mark = st.smooth_mark[static_cast<std::size_t>(node)];
      if (mark != 0) continue;
      mark = 1;
      nodes.push_back(node);
    }
  }
  return smooth_mesh_nodes(nodes, draw, passes);
}

// Each node carries a state: negative means fixed or at rest, 0 or 1 means still to be treated. A
// listed node starts at 1, a move lowers it by one and a small step by two, so a node rests after
// two moves unless a neighbour's move sets it back to 1.
int smooth_mesh_nodes(std::span<const std::int32_t> nodes, int draw, int passes) {
  const grf::ScratchSegmentPause scratch;
  SuperelState& st = superel_state();
  st.size_once();
  ModelDb& d = db();
  std::vector<std::int8_t>& state = st.smooth_state;
  std::fill(state.begin(), state.end(), 0);
  const NdchnTable& nt = d.ndchn_table;
  for (int k = 1; k <= nt.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (nt.flag[u] != 1) continue;
    for (int n : {nt.ncnod1[u], nt.ncnod2[u], nt.ncnodmid[u]}) {
      const int a = std::abs(n);
      if (a >= 1 && a <= kMaxNodes) state[static_cast<std::size_t>(a)] = -1;
    }
  }
  std::vector<std::int32_t>& movable = st.smooth_movable;
  movable.clear();
  for (std::int32_t n : nodes) {
    if (n < 1 || n > kMaxNodes || !d.nod_table.in_use(n)) continue;
    auto& s = state[static_cast<std::size_t>(n)];
    if (s != 0) continue;  // fixed, or listed already
    s = 1;
    movable.push_back(n);
  }
  if (movable.empty()) return 0;

  // The outline of the superelement around the last movable node.
  std::vector<std::int32_t> around;
  int last = movable.back();
  read_nd_ele(kByKey, last, kMaxPatchElements, around);
  if (around.empty()) return 0;
  int type = 0;
  float cx = 0.0f, cy = 0.0f;
  get_ele_centre(around.front(), type, cx, cy);
  int nearest = 0;
  std::vector<std::int32_t> loop;
  // A loop that does not close leaves the list empty or unfinished: only a closed one is used.
  if (find_se_loop(cx, cy, nearest, loop) != 0 || loop.empty()) return 0;
  std::vector<float>& ox = st.outline_x;
  std::vector<float>& oy = st.outline_y;
  ox.clear();
  oy.clear();
  for (std::int32_t n : loop) {
    const MeshPt p = mesh_node_pt(n);
    ox.push_back(p.x);
    oy.push_back(p.y);
  }
  // Repeating the first point closes the polygon.
  ox.push_back(ox.front());
  oy.push_back(oy.front());
  PolygonStrips outline;
  outline.build(ox, oy);

  const EleTable& et = d.ele_table;
  const float movable_count = static_cast<float>(movable.size());
  const int background = grf::view().background_colour;
  EdgeLoops edges;
  std::vector<float> px, py;

  // The patch of each movable node (its elements and the corners round them) depends on the
  // elements alone, which the smoothing does not change: it is found the first time the node is
  // treated and kept for the sweeps after. `fixed` marks a node that never moves (no patch, a
  // middle node, one shared by two superelements, fewer than three corners).
  struct Patch {
    bool found = false, fixed = false, second_order = false;
    std::uint32_t elements = 0, element_count = 0, corners = 0, corner_count = 0;
  };
  std::vector<Patch> patches(movable.size());
  std::vector<std::int32_t> patch_elements, patch_corners;
  auto find_patch = [&](int p, Patch& patch) {
    patch.found = true;
    // Assumed fixed until all tests are passed, so each early return below leaves the node
    // unmovable.
    patch.fixed = true;
    int key = p;
    read_nd_ele(kByKey, key, kMaxPatchElements, around);
    if (around.empty()) return;
    const int first_type = et.type[static_cast<std::size_t>(around.front())];
    patch.second_order = first_type > 2;
    // A middle node lies on a single edge and so belongs to at most two elements, while a corner
    // inside the mesh has more.
    if (patch.second_order && around.size() <= 2) return;  // a middle node
    const int se0 = std::abs(static_cast<int>(et.sekey[static_cast<std::size_t>(around[0])]));
    for (std::int32_t e : around) {
      if (std::abs(static_cast<int>(et.sekey[static_cast<std::size_t>(e)])) != se0) {
        return;  // shared by two superelements
      }
    }
    get_ele_list_edges(around, edges);
    if (edges.pair_count < 3) return;
    patch.fixed = false;
    patch.elements = static_cast<std::uint32_t>(patch_elements.size());
    patch.element_count = static_cast<std::uint32_t>(around.size());
    patch_elements.insert(patch_elements.end(), around.begin(), around.end());
    patch.corners = static_cast<std::uint32_t>(patch_corners.size());
    patch.corner_count = static_cast<std::uint32_t>(edges.pair_count);
    for (int i = 0; i < edges.pair_count; ++i) {
      patch_corners.push_back(edges.pairs[static_cast<std::size_t>(2 * i)]);
    }
  };

  auto treat = [&](std::size_t at) {
    const int p = movable[at];
    auto& s = state[static_cast<std::size_t>(p)];
    if (s < 0) return;
    Patch& patch = patches[at];
    if (!patch.found) find_patch(p, patch);
    // The flag is needed beside the state, since a moving neighbour may set the state of such a
    // node back to 1.
    if (patch.fixed) {
      s = -1;
      return;
    }
    const bool second_order = patch.second_order;
    const std::span<const std::int32_t> p_elements(patch_elements.data() + patch.elements,
                                                 patch.element_count);
    const std::span<const std::int32_t> vertices(patch_corners.data() + patch.corners,
                                                 patch.corner_count);
    px.clear();
    py.clear();
    for (const std::int32_t v : vertices) {
      const MeshPt q = mesh_node_pt(v);
      px.push_back(q.x);
      py.push_back(q.y);
    }
    MeshPt c{0.0f, 0.0f};
    for (std::size_t i = 0; i < px.size(); ++i) {
      c.x += px[i];
      c.y += py[i];
    }
    const float nv = static_cast<float>(px.size());
    c.x /= nv;
    c.y /= nv;
    const MeshPt pp = mesh_node_pt(p);
    // A point in the kernel of the patch sees all its corners, so moving the node there turns no
    // element over.
    auto acceptable = [&](MeshPt q) {
      if (model::pnt_in_kernel(px, py, {q.x, q.y}) != 1) return false;
      const int r = outline.locate(q.x, q.y);
      return r == 0 || r == 1;
    };
    // The long step covers 80% of the way to the mean of the corners, the fallback 20%. If neither
    // is acceptable the node rests until a neighbour moves.
    MeshPt q{0.2f * pp.x + 0.8f * c.x, 0.2f * pp.y + 0.8f * c.y};
    if (!acceptable(q)) {
      q = {0.8f * pp.x + 0.2f * c.x, 0.8f * pp.y + 0.2f * c.y};
      if (!acceptable(q)) {
        s = -1;
        return;
      }
    }
    float mean = 0.0f;
    for (std::size_t i = 0; i < px.size(); ++i) mean += dist(pp, {px[i], py[i]});
    mean /= nv;
    // The threshold grows with the root of the number of movable nodes: 0.5% of the mean distance
    // to the corners for 100 nodes, 1% for 400. A smaller step is not carried out.
    if (dist(pp, q) < 0.005f * std::sqrt(movable_count / 100.0f) * mean) {
      s = static_cast<std::int8_t>(s - 2);
      return;
    }
    s = static_cast<std::int8_t>(s - 1);
    if (draw == 1) {
      for (std::int32_t e : p_elements) model::draw_ele_outline(model::kByKey, e, background);
    }
    set_node_pt(p, q);
    // Neighbours that had stopped are treated again (nodes off the movable list never are).
    for (std::int32_t v : vertices) state[static_cast<std::size_t>(v)] = 1;
    if (second_order) {
      // The middle nodes next to P follow: each between P and the corner after it.
      for (std::int32_t e : p_elements) {
        const NodeList en = node_list(e);
        const int n = static_cast<int>(en.size());
        // The index wraps for the last corner: in a 6-node element with P at 4, the middle node is
        // 5 and the next corner is at 6 % 6 = 0. The edges that end at P are reached from the
        // element on their other side, where they start at P.
        for (int i = 0; i + 1 < n; i += 2) {
          if (en[static_cast<std::size_t>(i)] != p) continue;
          const MeshPt next = mesh_node_pt(en[static_cast<std::size_t>((i + 2) % n)]);
          set_node_pt(en[static_cast<std::size_t>(i + 1)],
                      {0.5f * (q.x + next.x), 0.5f * (q.y + next.y)});
        }
      }
    }
    if (draw == 1) {
      for (std::int32_t e : p_elements) model::draw_ele_outline(model::kByKey, e, mesh_colour());
    }
  };

  const int sweeps = passes + 3;
  for (int sweep = 0; sweep < sweeps; ++sweep) {
    for (std::size_t i = movable.size(); i-- > 0;) treat(i);
  }
  // The last node is the first one treated in each sweep, so it gets one more turn after its
  // neighbours have settled.
  treat(movable.size() - 1);
  return 0;
}

}  // namespace quelm::model
