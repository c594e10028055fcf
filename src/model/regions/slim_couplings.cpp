#include "model/regions/slim_couplings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

#include "grf/grf_primitives.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/mesh/slim_simplify.h"

namespace quelm::model {

namespace {
struct P {
  double x = 0.0, y = 0.0;
};

P at(int node) {
  const NodTable& t = db().nod_table;
  const auto u = static_cast<std::size_t>(node);
  return {t.x[u], t.y[u]};
}

double dist(const P& a, const P& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The node pairs of the node-chain records: the sides of the drawn borders of the
// superelements, kept for one pass.
using Sides = std::set<std::pair<int, int>>;

std::pair<int, int> side(int a, int b) { return {std::min(a, b), std::max(a, b)}; }

Sides chain_sides() {
  const NdchnTable& t = db().ndchn_table;
  Sides out;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    out.insert(side(std::abs(t.ncnod1[u]), std::abs(t.ncnod2[u])));
  }
  return out;
}

// The triangle step on edge a-b with apex c (and the middle nodes of b-c and c-a for the
// second-order step, 0 for the first-order one). A tie joins the apex to the end of the long
// side nearer to it. When apex and that end follow each other on a node chain the triangle is
// no thin layer but a long one on a drawn border (a coarse arc or line of an imported drawing,
// meshed from its own points): the flux between the two nodes crosses that border and is the
// field of the region, and a tie would take it away (a magnet's flux into the air gap). Such a
// triangle is left as it is.
void step(int a, int b, int c, int m1, int m2, bool quad, int pass, int& changed, int element,
          const Sides& borders) {
  const P pa = at(a), pb = at(b), pc = at(c);
  const int near = dist(pc, pa) < dist(pc, pb) ? a : b;
  if (borders.count(side(c, near)) != 0) return;
  const double len = dist(pa, pb);
  if (quad) {
    slim_simplify_quad(pa.x, pa.y, pb.x, pb.y, pc.x, pc.y, len, a, b, c, m1, m2, changed, pass,
                       element);
  } else {
    slim_simplify_lin(pa.x, pa.y, pb.x, pb.y, pc.x, pc.y, len, a, b, c, changed, pass, element);
  }
}

// Triangle corners c[0..2] (middle nodes m[0..2] of the sides c0-c1, c1-c2, c2-c0): the step on
// the longest side when it is the longest alone and another side is shorter than 0.3 times it.
void slim_triangle(const int c[3], const int m[3], bool quad, int pass, int& changed, int ele,
                   const Sides& borders) {
  const double l[3] = {dist(at(c[0]), at(c[1])), dist(at(c[1]), at(c[2])),
                       dist(at(c[2]), at(c[0]))};
  int k = 0;
  for (int i = 1; i < 3; ++i) {
    if (l[i] > l[k]) k = i;
  }
  for (int i = 0; i < 3; ++i) {
    if (i != k && !(l[i] < l[k])) return;  // no unique longest side
  }
  const int i1 = (k + 1) % 3, i2 = (k + 2) % 3;
  if (!(l[i1] < 0.3 * l[k] || l[i2] < 0.3 * l[k])) return;
  // Side k runs from c[k] to c[k + 1]; the apex is the third corner.
  const int a = c[k], b = c[i1], apex = c[i2];
  step(a, b, apex, m[i1], m[i2], quad, pass, changed, ele, borders);
}

// Half P1-P2-P3 of a quadrilateral: the step on the longer of P1P2 and P2P3, or on P3P1 when
// those two are equal and it is longer.
void slim_quad_half(int p1, int p2, int p3, int pass, int& changed, int ele,
                    const Sides& borders) {
  const double l12 = dist(at(p1), at(p2)), l23 = dist(at(p2), at(p3)), l31 = dist(at(p3), at(p1));
  if (l12 > l23) {
    step(p1, p2, p3, 0, 0, false, pass, changed, ele, borders);
  } else if (l23 > l12) {
    step(p2, p3, p1, 0, 0, false, pass, changed, ele, borders);
  } else if (l31 > l12) {
    step(p3, p1, p2, 0, 0, false, pass, changed, ele, borders);
  }
}

// One scan over the elements of the superelement; returns 1 when a node changed.
int scan(int se, int pass, const Sides& borders) {
  std::vector<std::int32_t> elements;
  int key = se;
  get_se_ele(kByKey, key, elements);
  int changed = 0;
  for (std::int32_t e : elements) {
    const int type = db().ele_table.type[static_cast<std::size_t>(e)];
    EleNodes n{};
    int ek = e;
    read_ele_nd(kByKey, ek, n);
    if (type == 1) {
      const int c[3] = {n[0], n[1], n[2]}, m[3] = {0, 0, 0};
      slim_triangle(c, m, false, pass, changed, e, borders);
    } else if (type == 2) {
      slim_quad_half(n[0], n[1], n[2], pass, changed, e, borders);
      slim_quad_half(n[2], n[3], n[0], pass, changed, e, borders);
    } else if (type == 3) {
      const int c[3] = {n[0], n[2], n[4]}, m[3] = {n[1], n[3], n[5]};
      slim_triangle(c, m, true, pass, changed, e, borders);
    } else if (type == 4) {
      // The diagonal C3-C1 with C2, then with C4 as the apex.
      step(n[4], n[0], n[2], n[1], n[3], true, pass, changed, e, borders);
      step(n[4], n[0], n[6], n[7], n[5], true, pass, changed, e, borders);
    }
  }
  return changed;
}

// The nodes with a negative partner (couplings made for slim elements) lose partner, code and
// both given values; their condition value too with `solution`.
void release_slim_couplings(bool solution) {
  NodTable& t = db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1 || t.per_nd[u] >= 0) continue;
    t.per_nd[u] = 0;
    t.bc[u] = 0;
    t.vp_re[u] = t.vp_im[u] = 0.0f;
    if (solution) t.vp_prev[u] = 0.0f;
  }
}
}  // namespace

void node_bc_arrays() { release_slim_couplings(true); }

namespace {
// The pass over the superelements in the order given (pass 1, the condition hand-over, on the
// first of them until nothing changes; pass 2, the couplings, once over each).
int couple_in(const std::vector<std::int32_t>& superelements) {
  release_slim_couplings(false);
  const Sides borders = chain_sides();
  int changed = 0;
  int pass = 1;
  for (std::int32_t se : superelements) {
    // Each round of pass 1 gives a free node a code, so the rounds end.
    while (pass == 1) {
      if (scan(se, 1, borders) != 0) {
        changed = 1;
      } else {
        pass = 2;
      }
    }
    if (scan(se, 2, borders) != 0) changed = 1;
  }
  grf::g_flush();
  return changed;
}
}  // namespace

int couple_slim_elements(std::vector<std::int32_t>& superelements) {
  superelements.clear();
  const SeTable& st = db().se_table;
  for (int k = 1; k <= st.hwm; ++k) {
    if (st.in_use(k)) superelements.push_back(k);
  }
  return couple_in(superelements);
}

int couple_slim_elements_listed(std::span<const std::int32_t> se_keys) {
  std::vector<std::int32_t> listed;
  const SeTable& st = db().se_table;
  for (int k = 1; k <= st.hwm; ++k) {
    if (st.in_use(k) && std::any_of(se_keys.begin(), se_keys.end(),
                                    [k](std::int32_t s) { return std::abs(s) == k; })) {
      listed.push_back(k);
    }
  }
  return couple_in(listed);
}

}  // namespace quelm::model
