#include "model/mesh/mesh_sliver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/control_state.h"
#include "grf/grf_primitives.h"
#include "model/db/mesh_index.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/db_room.h"
#include "model/db/db_superelements.h"
#include "model/mesh/mesh_order.h"
#include "model/mesh/mesh_settings.h"
#include "model/db/point_search.h"
#include "model/draw/model_drawing.h"
#include "grf/view_state.h"

namespace quelm::model {

namespace {

using P2 = std::array<double, 2>;

P2 point(int node) {
  float x = 0.0f, y = 0.0f;
  node_xy(node, x, y);
  return {x, y};
}

double dist2(const P2& a, const P2& b) {
  return (b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]);
}

struct Element {
  int key = 0, type = 0, se = 0;
  float r1 = 0, r2 = 0, m1 = 0, m2 = 0;
  EleNodes nodes{};
  int count = 0;
};

Element read_element(int key) {
  Element e;
  e.key = key;
  int k = key;
  read_ele_sign(kByKey, k, e.type, e.se, e.r1, e.r2, e.m1, e.m2);
  e.count = read_ele_nd(kByKey, k, e.nodes);
  return e;
}

int sliver_mesh_colour() {
  return control().ctrl_word_block.integer(static_cast<std::size_t>(kWordMeshColour));
}

int new_element(int type, int se, const Element& values, std::initializer_list<std::int32_t> nodes) {
  int key;
  nxt_ekey(key);
  writ_ele(key, type, se, values.r1, values.r2, values.m1, values.m2);
  const std::vector<std::int32_t> list(nodes);
  writ_ele_nd(key, list);
  add_el_to_se(std::abs(se), key);
  for (std::int32_t n : list) add_el_to_nd(n, key);
  model::draw_ele_outline(model::kByKey, key, sliver_mesh_colour());
  return key;
}

void erase_element(int key) {
  model::draw_ele_outline(model::kByKey, key, grf::view().background_colour);
  grf::g_flush();
  del_ele(key);
}

// A new node at (x, y) with the boundary code and potentials of the two nodes when both carry
// the same code of 2 or less (the middle nodes of second-order edges).
int new_middle_node(int a, int b, double x, double y) {
  int ba, pa, sa, bb, pb, sb;
  float xa, ya, va, wa, xb, yb, vb, wb;
  read_nod_raw(kByKey, a, ba, pa, sa, xa, ya, va, wa);
  read_nod_raw(kByKey, b, bb, pb, sb, xb, yb, vb, wb);
  const bool same = ba == bb && ba <= 2;
  int key;
  nxt_nkey(key);
  writ_nod(key, kCoordCartesian, same ? ba : 0, 0, 0, static_cast<float>(x),
           static_cast<float>(y), same ? (va + vb) / 2.0f : 0.0f, same ? (wa + wb) / 2.0f : 0.0f);
  return key;
}

// Whether a and b are neighbours in the boundary node list (either order, cyclically).
bool on_boundary(const std::vector<std::int32_t>& boundary, int a, int b) {
  const std::size_t n = boundary.size();
  for (std::size_t i = 0; i < n; ++i) {
    const int p = std::abs(boundary[i]), q = std::abs(boundary[(i + 1) % n]);
    if ((p == a && q == b) || (p == b && q == a)) return true;
  }
  return false;
}

// The cosine of the angle at `at` facing the edge a-b, from the squared side lengths; false
// when a side has no length.
bool facing_cosine(int at, int a, int b, double& cosine) {
  const P2 pa = point(a), pb = point(b), pc = point(at);
  const double ab = dist2(pa, pb), ca = dist2(pc, pa), cb = dist2(pc, pb);
  if (ab <= 0.0 || ca <= 0.0 || cb <= 0.0) return false;
  cosine = (ca + cb - ab) / (2.0 * std::sqrt(ca * cb));
  return true;
}

struct Split {
  int first = 0, second = 0;  // the halves (F, N, H) and (N, G, H)
  int n = 0;                  // the new corner
  int mid_fn = 0, mid_ng = 0, mid_nh = 0;
};

// Splits the boundary triangle at the foot of H on F-G; the node chain of F-G is split too.
Split split_bnd_tria(const Element& e, int f, int g, int h, const P2& foot) {
  Split s;
  const P2 pf = point(f), pg = point(g);
  // In the polar system an edge along an arc gets its new corner on the arc.
  P2 corner = foot;
  bool arc = false;
  if (control().coord_system == kCoordPolar) {
    float rf, rg, phi, rfoot, phi_foot;
    cart_to_pol(static_cast<float>(pf[0]), static_cast<float>(pf[1]), rf, phi);
    cart_to_pol(static_cast<float>(pg[0]), static_cast<float>(pg[1]), rg, phi);
    cart_to_pol(static_cast<float>(foot[0]), static_cast<float>(foot[1]), rfoot, phi_foot);
    if (std::fabs(rf - rg) < 3.0f * grf::view().draw_param.arc_tolerance * (rf + rg)) {
      arc = true;
      float x, y;
      pol_to_cart((rf + rg) / 2.0f, phi_foot, x, y);
      corner = {x, y};
    }
  }
  // The element's nodes from F.
  int start = 0;
  const int stride = e.type == 3 ? 2 : 1;
  while (start < e.count && e.nodes[static_cast<std::size_t>(start)] != f) start += stride;
  auto node_at = [&](int k) { return e.nodes[static_cast<std::size_t>((start + k) % e.count)]; };

  if (e.type == 1) {
    int bc, per, sv, hk = h;
    float x, y, v1, v2;
    read_nod_raw(kByKey, hk, bc, per, sv, x, y, v1, v2);
    nxt_nkey(s.n);
    writ_nod(s.n, kCoordCartesian, bc, per, sv, static_cast<float>(corner[0]),
             static_cast<float>(corner[1]), v1, v2);
    del_ele(e.key);
    s.first = new_element(1, e.se, e, {f, s.n, h});
    s.second = new_element(1, e.se, e, {s.n, g, h});
  } else {
    // F, m1, G, m2, H, m3: m1 moves to the corner and becomes N.
    int m1 = node_at(1);
    const int m2 = node_at(3), m3 = node_at(5);
    int bc, per, sv;
    float x, y, v1, v2;
    read_nod_raw(kByKey, m1, bc, per, sv, x, y, v1, v2);
    rewr_nod(m1, kCoordCartesian, bc, per, sv, static_cast<float>(corner[0]),
             static_cast<float>(corner[1]), v1, v2);
    s.n = m1;
    auto middle = [&](int a, bool on_arc) {
      const P2 pa = point(a);
      P2 m{(pa[0] + corner[0]) / 2.0, (pa[1] + corner[1]) / 2.0};
      if (on_arc) {
        // On the arc: the mean radius of the end node and the new corner, at the angle of the
        // straight middle.
        float ra, rc, rm, phi, phi_m;
        cart_to_pol(static_cast<float>(pa[0]), static_cast<float>(pa[1]), ra, phi);
        cart_to_pol(static_cast<float>(corner[0]), static_cast<float>(corner[1]), rc, phi);
        cart_to_pol(static_cast<float>(m[0]), static_cast<float>(m[1]), rm, phi_m);
        float mx, my;
        pol_to_cart((ra + rc) / 2.0f, phi_m, mx, my);
        m = {mx, my};
      }
      return new_middle_node(a, s.n, m[0], m[1]);
    };
    s.mid_fn = middle(f, arc);
    s.mid_ng = middle(g, arc);
    s.mid_nh = middle(h, false);
    del_ele(e.key);
    s.first = new_element(3, e.se, e, {f, s.mid_fn, s.n, s.mid_nh, h, m3});
    s.second = new_element(3, e.se, e, {s.n, s.mid_ng, g, m2, h, s.mid_nh});
  }

  // The node chain F-G becomes F-N and N-G, in every boundary that holds it.
  const int chains = get_numnc();
  for (int i = 0; i < chains; ++i) {
    int chain = 0, start_node, end_node, mid;
    read_ndchn_sign(i == 0 ? kFirstRecord : kNextRecord, chain, start_node, end_node, mid);
    if (chain <= 0) break;
    const int a = std::abs(start_node), b = std::abs(end_node);
    if (!((a == f && b == g) || (a == g && b == f))) continue;
    const bool negated = start_node < 0 && end_node < 0;
    const int n = negated ? -s.n : s.n;
    const int mid_first = a == f ? s.mid_fn : s.mid_ng;
    const int mid_second = a == f ? s.mid_ng : s.mid_fn;
    rewr_ndchn(chain, start_node, n, mid_first);
    int second;
    nxt_nckey(second);
    writ_ndchn(second, n, end_node, mid_second);
    split_ndchn_in_se(chain, chain, second);
    break;
  }
  return s;
}

// Splits the triangle across the boundary at the new corner; returns false when it is not a
// triangle of a kind handled here.
bool split_nbr_tria(const Element& nb, int f, int g, const Split& s,
                    std::vector<std::int32_t>& touched) {
  if (nb.type != 1 && nb.type != 3) return false;
  const int se = std::abs(nb.se);
  if ((touched.empty() || touched.back() != se) &&
      static_cast<int>(touched.size()) < kMaxTouchedSe)
    touched.push_back(se);
  for (int i = 0; i < nb.count; ++i) {
    float x, y;
    if (!node_xy(nb.nodes[static_cast<std::size_t>(i)], x, y)) return false;
  }
  const int stride = nb.type == 3 ? 2 : 1;
  // The neighbour runs G to F; K is its third corner.
  int start = 0;
  while (start < nb.count && nb.nodes[static_cast<std::size_t>(start)] != g) start += stride;
  auto node_at = [&](int k) { return nb.nodes[static_cast<std::size_t>((start + k) % nb.count)]; };
  erase_element(nb.key);
  if (nb.type == 1) {
    const int k = node_at(2);
    new_element(1, nb.se, nb, {g, s.n, k});
    new_element(1, nb.se, nb, {s.n, f, k});
  } else {
    // G, N (the old middle node of G-F), F, m_FK, K, m_KG.
    const int m_fk = node_at(3), k = node_at(4), m_kg = node_at(5);
    const P2 pn = point(s.n), pk = point(k);
    int m_nk;
    nxt_nkey(m_nk);
    writ_nod(m_nk, kCoordCartesian, 0, 0, 0, static_cast<float>((pn[0] + pk[0]) / 2.0),
             static_cast<float>((pn[1] + pk[1]) / 2.0), 0.0f, 0.0f);
    new_element(3, nb.se, nb, {g, s.mid_ng, s.n, m_nk, k, m_kg});
    new_element(3, nb.se, nb, {s.n, s.mid_fn, f, m_fk, k, m_nk});
  }
  return true;
}

// Joins the half (N, a, b) with its neighbour across a-b into a quadrilateral when both angles
// facing a-b lie between 66.4 and 113.6 degrees; returns the neighbour's key when joined.
int merge_tria_quad(int half, int n, int a, int b, int se,
                    const std::vector<std::int32_t>& boundary) {
  if (on_boundary(boundary, a, b)) return 0;
  const int other = get_ele_nbr_other(half, a, b);
  if (other == 0) return 0;
  const Element p = read_element(half), r = read_element(other);
  if (r.type != 1 && r.type != 3) return 0;
  const int stride = r.type == 3 ? 2 : 1;
  int k = 0;
  for (int i = 0; i < r.count; i += stride) {
    const int node = r.nodes[static_cast<std::size_t>(i)];
    if (node != a && node != b) k = node;
  }
  double at_k, at_n;
  if (!facing_cosine(k, a, b, at_k) || !facing_cosine(n, a, b, at_n)) return 0;
  if (std::fabs(at_k) >= 0.4 || std::fabs(at_n) >= 0.4) return 0;
  // The middle nodes of the edges of both triangles, by their corners.
  auto middle_of = [](const Element& e, int u, int v) {
    for (int i = 0; i < e.count; i += 2) {
      const int c1 = e.nodes[static_cast<std::size_t>(i)];
      const int c2 = e.nodes[static_cast<std::size_t>((i + 2) % e.count)];
      if ((c1 == u && c2 == v) || (c1 == v && c2 == u))
        return static_cast<int>(e.nodes[static_cast<std::size_t>(i + 1)]);
    }
    return 0;
  };
  erase_element(half);
  erase_element(other);
  if (r.type == 1 && p.type == 1) {
    new_element(2, se, r, {n, a, k, b});
  } else if (r.type == 3 && p.type == 3) {
    const int m_na = middle_of(p, n, a), m_bn = middle_of(p, b, n), m_ab = middle_of(p, a, b);
    const int m_ak = middle_of(r, a, k), m_kb = middle_of(r, k, b);
    del_nod(m_ab);
    new_element(4, se, r, {n, m_na, a, m_ak, k, m_kb, b, m_bn});
  }
  return other;
}

// Whether the tables have room for the split of a sliver of the element type and the triangle
// across: the new corner (with three middle nodes of the halves and one of the triangle across
// for second-order triangles), the second half of the chain, its cells in the (at most two)
// boundary lists of the chain and two elements more.
bool split_room(int type) {
  std::string unused;
  return db_room(NUMND, type == 3 ? 4 : 1, unused) == 0 && db_room(NUMNC, 1, unused) == 0 &&
         db_room(NUMEL, 2, unused) == 0 && db_room(NUMSND, 2, unused) == 0;
}

}  // namespace

bool sliver_foot(const P2& f, const P2& g, const P2& h, P2& foot) {
  const double dx = g[0] - f[0], dy = g[1] - f[1];
  const double fg2 = dx * dx + dy * dy;
  if (fg2 <= 0.0) {
    foot = f;
    return true;
  }
  const double t = ((h[0] - f[0]) * dx + (h[1] - f[1]) * dy) / fg2;
  foot = {f[0] + t * dx, f[1] + t * dy};
  const P2 mid{(f[0] + g[0]) / 2.0, (f[1] + g[1]) / 2.0};
  if (dist2(foot, mid) > 0.11 * fg2) return true;
  return dist2(foot, h) > 0.0625 * fg2;
}

int mesh_improve_se(int se, std::vector<std::int32_t>& elements,
                    std::vector<std::int32_t>& touched, const std::vector<std::int32_t>& outline) {
  touched.clear();
  get_mesh_order();
  if (control().elem_order_flag == 3 || outline.empty() || get_numse() < 2) return 0;
  std::vector<std::int32_t> boundary;
  read_spel_nd(se, boundary);
  // Edges shorter than this share of the model's length are not split further.
  const double g_min = 0.0012 * model_length_scale();

  // Nodes where the outline touches itself, and the boundary edges in the sense an element
  // next to them runs them (against the boundary list).
  std::unordered_map<int, int> outline_count;
  for (std::int32_t node : outline) ++outline_count[node];
  std::unordered_set<std::uint64_t> boundary_edges;
  auto edge_key = [](int a, int b) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
           static_cast<std::uint32_t>(b);
  };
  auto collect_boundary = [&] {
    boundary_edges.clear();
    const std::size_t n = boundary.size();
    for (std::size_t j = 0; j < n; ++j)
      boundary_edges.insert(edge_key(std::abs(boundary[(j + 1) % n]), std::abs(boundary[j])));
  };
  collect_boundary();

  int changed = 0;
  const std::size_t count = elements.size();
  for (std::size_t k = 0; k < count; ++k) {
    if (elements[k] <= 0) continue;
    const Element e = read_element(elements[k]);
    if (e.type != 1 && e.type != 3) continue;
    // No periodic node, no node where the outline touches itself.
    bool skip = false;
    for (int i = 0; i < e.count && !skip; ++i) {
      const int node = e.nodes[static_cast<std::size_t>(i)];
      int bc, per, sv;
      float x, y, v1, v2;
      int key = node;
      read_nod_raw(kByKey, key, bc, per, sv, x, y, v1, v2);
      auto listed = outline_count.find(node);
      if (bc > 2 || (listed != outline_count.end() && listed->second > 1)) skip = true;
    }
    if (skip) continue;
    const int stride = e.type == 3 ? 2 : 1;
    const std::array<int, 3> c{e.nodes[0], e.nodes[static_cast<std::size_t>(stride)],
                               e.nodes[static_cast<std::size_t>(2 * stride)]};
    // A boundary edge (running against the boundary list) strictly longer than the others.
    int f = 0, g = 0, h = 0;
    for (int i = 0; i < 3 && f == 0; ++i) {
      const int a = c[static_cast<std::size_t>(i)], b = c[static_cast<std::size_t>((i + 1) % 3)];
      const int o = c[static_cast<std::size_t>((i + 2) % 3)];
      if (!boundary_edges.contains(edge_key(a, b))) continue;
      const double ab = dist2(point(a), point(b));
      if (ab > dist2(point(b), point(o)) && ab > dist2(point(o), point(a))) {
        f = a;
        g = b;
        h = o;
      }
    }
    if (f == 0) continue;
    const P2 pf = point(f), pg = point(g), ph = point(h);
    const double g2 = g_min * g_min;
    if (dist2(pf, pg) < g2 || dist2(pg, ph) < g2 || dist2(ph, pf) < g2) continue;
    P2 foot;
    if (sliver_foot(pf, pg, ph, foot)) continue;
    const int other = get_ele_nbr_other(e.key, f, g);
    if (other == 0) continue;
    const Element nb = read_element(other);
    if (nb.type != 1 && nb.type != 3) continue;
    // A repair the tables have no room for is not made: the sliver stays as meshed.
    if (!split_room(e.type)) continue;

    const Split s = split_bnd_tria(e, f, g, h, foot);
    changed = 1;
    split_nbr_tria(nb, f, g, s, touched);
    read_spel_nd(se, boundary);
    collect_boundary();
    auto clear = [&](int merged_with, int half) {
      if (merged_with == 0) return;
      for (std::int32_t& entry : elements)
        if (entry == half || entry == merged_with) entry = -1;
    };
    clear(merge_tria_quad(s.first, s.n, h, f, se, boundary), s.first);
    clear(merge_tria_quad(s.second, s.n, g, h, se, boundary), s.second);
  }
  return changed;
}

}  // namespace quelm::model
