#include "model/mesh/slim_simplify.h"

#include <cmath>
#include <cstdint>

#include "base/program_state.h"
#include "model/db/model_db.h"
#include "model/templates/template_state.h"
#include "model/draw/model_drawing.h"
#include "model/draw/draw_primitives.h"

namespace quelm::model {

namespace {
struct Near {
  int n = 0;  // the end node near the apex's foot, 0 none
  bool at_b = false;
};

// Flatness and the end node near the foot of the apex.
Near near_end(double xa, double ya, double xb, double yb, double xc, double yc, double len_ab,
              double limit, int key_a, int key_b) {
  const double ab = std::hypot(xb - xa, yb - ya);
  if (ab <= 0.0) return {};
  const double h = std::fabs((xc - xa) * (yb - ya) - (yc - ya) * (xb - xa)) / ab;
  if (!(h < limit * len_ab)) return {};
  const double t = ((xc - xa) * (xb - xa) + (yc - ya) * (yb - ya)) / (ab * ab);
  const double fx = xa + t * (xb - xa), fy = ya + t * (yb - ya);
  if (std::hypot(fx - xb, fy - yb) < 0.2 * len_ab) return {key_b, true};
  if (std::hypot(fx - xa, fy - ya) < 0.2 * len_ab) return {key_a, false};
  return {};
}

void mark(int node, int colour, int element, bool fill) {
  const NodTable& t = db().nod_table;
  const auto u = static_cast<std::size_t>(node);
  model::draw_symbol(t.x[u], t.y[u], colour, 1);
  if (fill) model::draw_ele_fill(model::kByKey, element, 1, 0);
}

// Pass 1: a code 1 or 2 goes from the constrained node to the free one (with its values); the
// free one gets partner -1. `m` (0 none) receives the code and values too. Returns the node
// changed, 0 none.
int transfer(int n, int c, int m) {
  NodTable& t = db().nod_table;
  const auto un = static_cast<std::size_t>(n), uc = static_cast<std::size_t>(c);
  const int cn = t.bc[un], cc = t.bc[uc];
  int from, to;
  if (cn <= 0) {
    if (!(cc == 1 || cc == 2) || cn != 0) return 0;
    from = c, to = n;
  } else {
    if (cn > 2 || cc != 0) return 0;
    from = n, to = c;
  }
  const auto uf = static_cast<std::size_t>(from), ut = static_cast<std::size_t>(to);
  // A periodic node keeps its link: its partner would lose the equation it is numbered with.
  if (t.per_nd[ut] > 0) return 0;
  t.bc[ut] = t.bc[uf];
  t.vp_re[ut] = t.vp_re[uf];
  t.vp_im[ut] = t.vp_im[uf];
  t.per_nd[ut] = -1;
  // The middle node follows only when it is free and unlinked; it is marked like the end node,
  // so that the next pass takes its condition back with the others.
  if (m != 0 && t.in_use(m)) {
    const auto um = static_cast<std::size_t>(m);
    if (t.bc[um] == 0 && t.per_nd[um] == 0) {
      t.bc[um] = t.bc[uf];
      t.vp_re[um] = t.vp_re[uf];
      t.vp_im[um] = t.vp_im[uf];
      t.per_nd[um] = -1;
    }
  }
  return to;
}

// Pass 2: `node` gets code 4 and follows `to`; a positive (periodic) partner of it is handed to
// `to`. With `back` the link of `to` names `node` in return.
void couple(int node, int to, bool back = true) {
  NodTable& t = db().nod_table;
  const auto u = static_cast<std::size_t>(node), ut = static_cast<std::size_t>(to);
  t.bc[u] = 4;
  const int p = t.per_nd[u];
  if (p > 0 && t.in_use(p)) t.per_nd[static_cast<std::size_t>(p)] = to;
  t.per_nd[u] = -to;
  if (back) t.per_nd[ut] = -node;
}

// The relative apex height of a slim first-order triangle, the same in the r-z system: a larger
// one there would tie the nodes of the regular 4:1 triangles of a graded mesh.
float lin_limit() { return state().model.cad_exchange->slim_tolerance; }
}  // namespace

int slim_simplify_lin(double xa, double ya, double xb, double yb, double xc, double yc,
                      double len_ab, int key_a, int key_b, int key_c, int& changed, int pass,
                      int element) {
  const Near nr = near_end(xa, ya, xb, yb, xc, yc, len_ab, lin_limit(), key_a, key_b);
  if (nr.n == 0) return 0;
  NodTable& t = db().nod_table;
  const int n = nr.n, c = key_c;
  const auto un = static_cast<std::size_t>(n), uc = static_cast<std::size_t>(c);
  int at = 0;
  if (pass == 1) {
    at = transfer(n, c, 0);
  } else {
    if (t.bc[un] != 0 || t.bc[uc] != 0) return 0;
    const int pn = t.per_nd[un], pc = t.per_nd[uc];
    if (pn < 0 && pc < 0) return 0;
    if (pc >= 0) {
      couple(c, n);
      at = c;
    } else {
      couple(n, c);
      at = n;
    }
  }
  if (at == 0) return 0;
  changed = 1;
  mark(at, 1, element, true);
  return 1;
}

int slim_simplify_quad(double xa, double ya, double xb, double yb, double xc, double yc,
                       double len_ab, int key_a, int key_b, int key_c, int key_m1, int key_m2,
                       int& changed, int pass, int element) {
  const Near nr = near_end(xa, ya, xb, yb, xc, yc, len_ab, 0.17, key_a, key_b);
  if (nr.n == 0) return 0;
  NodTable& t = db().nod_table;
  const int n = nr.n, c = key_c, m = nr.at_b ? key_m1 : key_m2;
  const auto un = static_cast<std::size_t>(n), uc = static_cast<std::size_t>(c);
  int at = 0;
  if (pass == 1) {
    at = transfer(n, c, m);
    if (at == 0) return 0;
    changed = 1;
    mark(at, 6, element, false);
    return 1;
  }
  if (t.bc[un] != 0 || t.bc[uc] != 0 || t.per_nd[uc] < 0) return 0;
  couple(c, n);
  // The middle node follows N as well when it is free and in no coupling: a condition of its
  // own stays, and a node that another one follows keeps its equation.
  if (m != 0 && t.in_use(m)) {
    const auto um = static_cast<std::size_t>(m);
    if (t.bc[um] == 0 && t.per_nd[um] >= 0) couple(m, n, false);
  }
  changed = 1;
  mark(c, 1, element, true);
  return 1;
}

}  // namespace quelm::model
