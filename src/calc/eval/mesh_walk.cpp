#include "calc/eval/mesh_walk.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"
#include "model/chains/ndchn_chords.h"
#include "model/db/point_search.h"

namespace quelm::calc {

namespace {

struct Vec {
  double x = 0.0, y = 0.0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
double cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double norm(Vec a) { return std::hypot(a.x, a.y); }

// Sides closer than this (in radians) to the direction of the path count as running along it:
// node coordinates are single precision, so a path drawn along a slanted side deviates from
// it by rounding.
constexpr double kAlongAngle = 1e-5;

// A crossing within this fraction of an edge (or chord) from one of its ends passes through
// that end node.
constexpr double kNodeSnap = 1e-6;

// Node coordinates (and the points of a path drawn in the model) are single precision: a path
// drawn through a node of a node chain misses it by their rounding, a few units of the last
// place of the coordinates, which on small elements far from the origin is much more than
// kNodeSnap of the chord. Where the path enters the mesh across a chord, a crossing within
// this many times the coordinates' magnitude of an end node passes through that node. (Inside
// the mesh a crossing that near a corner leads on to the element across the edge, whose corner
// the path then crosses: the walk goes on either way.)
constexpr double kCoordRound = 8.0 * std::numeric_limits<float>::epsilon();

// The fraction of the chord from a to b within which a crossing passes through an end node.
double node_snap(Vec a, Vec b) {
  const double len = std::hypot(b.x - a.x, b.y - a.y);
  const double mag = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
  if (!(len > 0.0)) return kNodeSnap;
  return std::min(0.25, std::max(kNodeSnap, kCoordRound * mag / len));
}

// Shortest edge of the outline: the scale of the tolerances.
double outline_size(const EleOutline& e) {
  double h = std::numeric_limits<double>::infinity();
  for (int j = 0; j < e.nc; ++j) {
    const int k = (j + 1) % e.nc;
    h = std::min(h, std::hypot(e.x[k] - e.x[j], e.y[k] - e.y[j]));
  }
  return h;
}

Vec corner(const EleOutline& e, int j) { return {e.x[j], e.y[j]}; }

// Where a ray from p along d leaves the outline: the edge (corner index), the ray parameter s
// and the parameter u along the edge. False when no edge faces the ray's direction.
struct Leave {
  int edge = -1;
  double s = 0.0;
  double u = 0.0;
};
bool ray_leave(const EleOutline& e, Vec p, Vec d, Leave& out) {
  bool found = false;
  const double dn = norm(d);
  for (int j = 0; j < e.nc; ++j) {
    const Vec a = corner(e, j), b = corner(e, (j + 1) % e.nc);
    const Vec ed = b - a;
    const double den = cross(d, ed);  // outward normal . d for a counter-clockwise outline
    if (den <= kAlongAngle * dn * norm(ed)) continue;
    const double s = cross(a - p, ed) / den;
    const double u = cross(a - p, d) / den;
    if (!found || s < out.s) {
      out = {j, s, u};
      found = true;
    }
  }
  if (found && out.s < 0.0) out.s = 0.0;
  return found;
}

// The corner edge of `e` at its corner `node` that faces the direction most (leaving, sign +1)
// or least (entering, sign -1); its corner index, or -1 when the node is no corner.
int edge_at_node(const EleOutline& e, int node, Vec d, int sign) {
  int c = -1;
  for (int j = 0; j < e.nc; ++j) {
    if (e.node[j] == node) c = j;
  }
  if (c < 0) return -1;
  const int before = (c + e.nc - 1) % e.nc;
  auto facing = [&](int j) {
    const Vec ed = corner(e, (j + 1) % e.nc) - corner(e, j);
    return cross(d, ed) / std::max(norm(ed), 1e-300);
  };
  const double fa = facing(c), fb = facing(before);
  return (sign > 0) == (fa >= fb) ? c : before;
}

// Corner index of the edge between the two nodes, or -1.
int edge_between(const EleOutline& e, int n1, int n2) {
  for (int j = 0; j < e.nc; ++j) {
    const int a = e.node[j], b = e.node[(j + 1) % e.nc];
    if ((a == n1 && b == n2) || (a == n2 && b == n1)) return j;
  }
  return -1;
}

// A point just ahead of x along d, nudged a little to the left of the direction (to the right
// with `side` -1), so that a path along an edge takes the element on its left.
Vec probe_point(Vec x, Vec d, double scale, double side = 1.0) {
  const double dn = norm(d);
  const Vec u = dn > 0.0 ? (1.0 / dn) * d : Vec{1.0, 0.0};
  const Vec left{-u.y, u.x};
  const double step = 1e-7 * scale;
  return x + step * u + (1e-2 * step * side) * left;
}

// The candidate that holds the probe point, or 0.
int element_holding(const std::vector<std::int32_t>& candidates, int exclude, Vec p) {
  EleOutline o;
  for (const std::int32_t k : candidates) {
    if (k == exclude || !load_outline(k, o)) continue;
    if (outline_holds(o, p.x, p.y)) return k;
  }
  return 0;
}

// The candidate (other than `exclude`) whose angle at its corner `node` holds the direction d:
// along one of its sides the element on the left of d, else (a path along the boundary of the
// mesh with nothing on its left) the one on its right. 0 when none.
int element_entered(const std::vector<std::int32_t>& candidates, int exclude, int node, Vec d) {
  EleOutline o;
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::int32_t k : candidates) {
      if (k == exclude || !load_outline(k, o)) continue;
      int c = -1;
      for (int j = 0; j < o.nc; ++j) {
        if (o.node[j] == node) c = j;
      }
      if (c < 0) continue;
      const Vec at = corner(o, c);
      const Vec p = corner(o, (c + 1) % o.nc) - at, r = corner(o, (c + o.nc - 1) % o.nc) - at;
      const double dn = norm(d);
      const double tp = cross(p, d) / std::max(norm(p) * dn, 1e-300);
      const double tr = cross(d, r) / std::max(norm(r) * dn, 1e-300);
      if (tp >= -kAlongAngle && (pass == 0 ? tr > kAlongAngle : tr >= -kAlongAngle)) return k;
    }
  }
  return 0;
}

// The element that holds a point just ahead of p along d (0 outside the mesh): the model's
// search finds an element at p, and the one holding the point ahead is among it and the
// elements round its corners.
int locate(Vec p, Vec d, double scale) {
  const Vec q = probe_point(p, d, scale);
  int key = 0, status = 1;
  model::find_ele_at_xy(static_cast<float>(p.x), static_cast<float>(p.y), key, status);
  if (status != 0) {
    model::find_ele_at_xy(static_cast<float>(q.x), static_cast<float>(q.y), key, status);
    if (status != 0) return 0;
  }
  EleOutline o;
  if (!load_outline(key, o)) return 0;
  if (outline_holds(o, q.x, q.y)) return key;
  std::vector<std::int32_t> candidates, around;
  for (int j = 0; j < o.nc; ++j) {
    int node = o.node[j];
    model::read_nd_ele(model::kByKey, node, 64, around);
    candidates.insert(candidates.end(), around.begin(), around.end());
  }
  if (const int left = element_holding(candidates, key, q); left != 0) return left;
  // Nothing on the left: a path along the mesh boundary takes the element on its right.
  const Vec r = probe_point(p, d, scale, -1.0);
  if (outline_holds(o, r.x, r.y)) return key;
  return element_holding(candidates, key, r);
}

}  // namespace

int ele_corner_positions(int type, int n, int* pos) {
  int step = 1, nc = 0;
  switch (type) {
    case 1: case 5: nc = 3; break;
    case 2: nc = 4; break;
    case 3: nc = 3; step = 2; break;
    case 4: nc = 4; step = 2; break;
    default: return 0;
  }
  if ((nc - 1) * step >= n) return 0;
  for (int j = 0; j < nc; ++j) pos[j] = j * step;
  return nc;
}

bool load_outline(int key, EleOutline& e) {
  e = EleOutline{};
  const auto& t = model::db().ele_table;
  if (!t.in_use(key)) return false;
  const int type = t.type[static_cast<std::size_t>(key)];
  model::EleNodes nodes{};
  int k = key;
  const int n = model::read_ele_nd(model::kByKey, k, nodes);
  int pos[4];
  const int nc = ele_corner_positions(type, n, pos);
  if (nc == 0) return false;
  e.key = key;
  e.type = type;
  e.nc = nc;
  for (int j = 0; j < nc; ++j) {
    const int p = pos[j];
    e.pos[j] = p + 1;
    e.node[j] = std::abs(nodes[static_cast<std::size_t>(p)]);
    float x, y;
    model::node_xy(e.node[j], x, y);
    e.x[j] = x;
    e.y[j] = y;
  }
  return true;
}

int outline_other_side(const EleOutline& e, int j, int node) {
  if (e.node[j] == node) return (j + e.nc - 1) % e.nc;
  if (e.node[(j + 1) % e.nc] == node) return (j + 1) % e.nc;
  return -1;
}

bool walk_round_node(const EleOutline& from, int side, int node, int to,
                     std::vector<RoundStep>& chain, int& arrival) {
  chain.clear();
  EleOutline cur = from;
  int j = side;
  for (int step = 0; step < 64; ++step) {
    const int n1 = cur.node[j], n2 = cur.node[(j + 1) % cur.nc];
    const int next = model::get_ele_nbr(cur.key, n1, n2);
    if (next == 0) return to == 0;
    if (next == from.key) return false;
    EleOutline o;
    if (!load_outline(next, o)) return false;
    const int in = edge_between(o, n1, n2);
    if (in < 0) return false;
    if (next == to) {
      arrival = o.pos[in];
      return true;
    }
    const int out = outline_other_side(o, in, node);
    if (out < 0) return false;
    chain.push_back({next, {o.pos[in], o.pos[out]}});
    cur = o;
    j = out;
  }
  return false;
}

bool outline_holds(const EleOutline& e, double px, double py) {
  const double tol = 1e-10 * outline_size(e);
  for (int j = 0; j < e.nc; ++j) {
    const Vec a = corner(e, j), b = corner(e, (j + 1) % e.nc);
    const Vec ed = b - a;
    if (cross(ed, Vec{px, py} - a) < -tol * norm(ed)) return false;
  }
  return true;
}

void walk_polyline(std::span<const double> xs, std::span<const double> ys,
                   std::vector<WalkVisit>& visits, std::vector<int>* inside_points,
                   bool round_boundary_nodes) {
  visits.clear();
  if (inside_points != nullptr) inside_points->clear();
  const int m = static_cast<int>(std::min(xs.size(), ys.size()));
  if (m < 2) return;
  auto point = [&](int i) { return Vec{xs[static_cast<std::size_t>(i)], ys[static_cast<std::size_t>(i)]}; };
  auto note_point = [&](int i) {
    if (inside_points == nullptr) return;
    if (inside_points->empty() || inside_points->back() < i) inside_points->push_back(i);
  };
  double path_len = 0.0;
  for (int i = 0; i + 1 < m; ++i) path_len += norm(point(i + 1) - point(i));
  const double scale = std::max(path_len, 1e-12);

  int seg = 0;  // the walk is on the segment from point seg to point seg + 1
  Vec pos = point(0);
  int ele = locate(pos, point(1) - pos, scale);
  int entry = 0;
  bool pass_start = true;
  // Where the walk entered the current element and on which segment.
  Vec entered = pos;
  int entered_seg = 0;
  auto visit = [&](int exit_edge, Vec left, int end_point) {
    WalkVisit v{ele, entry, exit_edge, pass_start, entered.x, entered.y, left.x, left.y,
                entered_seg + 1, std::max(end_point, entered_seg + 1)};
    visits.push_back(v);
  };
  EleOutline o;
  if (ele != 0) {
    note_point(0);
    // The entry edge of a start inside: the first segment extended backwards.
    load_outline(ele, o);
    Leave back;
    if (ray_leave(o, pos, pos - point(1), back)) entry = o.pos[back.edge];
  }
  const long limit = 20L * (model::get_numel() + m) + 100;
  long steps = 0;
  std::vector<std::int32_t> candidates;
  // The elements round a boundary node between the boundary side on the path's left and the
  // element the path runs through (as walk_round_node lists them from that element), walked
  // with pieces of no length at the node on segment `on_seg`: from the boundary inwards where
  // the path enters the mesh, outwards where it leaves.
  std::vector<RoundStep> fan;
  auto fan_visits = [&](Vec at, int on_seg, bool inwards, bool first_starts_pass) {
    const std::size_t k = fan.size();
    for (std::size_t i = 0; i < k; ++i) {
      const RoundStep& f = fan[inwards ? k - 1 - i : i];
      WalkVisit v{f.key, inwards ? f.edges[1] : f.edges[0], inwards ? f.edges[0] : f.edges[1],
                  first_starts_pass && i == 0, at.x, at.y, at.x, at.y, on_seg + 1, on_seg + 1};
      visits.push_back(v);
    }
  };
  while (seg < m - 1 && ++steps < limit) {
    const Vec q = point(seg + 1);
    const Vec d = q - pos;
    if (norm(d) <= 1e-15 * scale) {
      pos = q;
      ++seg;
      if (ele != 0) note_point(seg);
      continue;
    }
    if (ele == 0) {
      // Outside the mesh: the next node-chain chord the path crosses, a little beyond pos.
      const Vec start = pos + (1e-9 * scale / norm(d)) * d;
      int n1 = 0, n2 = 0;
      if (model::collect_ndchn_ends(start.x, start.y, q.x, q.y, n1, n2) != 0) {
        pos = q;
        ++seg;
        continue;
      }
      float x1, y1, x2, y2;
      model::node_xy(n1, x1, y1);
      model::node_xy(n2, x2, y2);
      const Vec c1{x1, y1}, c2{x2, y2};
      const double den = cross(d, c2 - c1);
      const double s = std::fabs(den) > 0.0 ? cross(c1 - pos, c2 - c1) / den : 0.0;
      const Vec hit = pos + std::clamp(s, 0.0, 1.0) * d;
      model::get_edge_ele(n1, n2, candidates);
      int next = element_holding(candidates, 0, probe_point(hit, d, scale));
      int through = 0;  // the chord's end node the path enters the mesh through
      if ((next == 0 || round_boundary_nodes) && std::fabs(den) > 0.0) {
        // At an end of the chord the path may enter an element round the node that does not
        // hold the chord: the one whose angle at the node holds the direction. (Rounding the
        // boundary nodes, a crossing that near the node passes through it even where the
        // chord's element holds the point ahead: on which side of the node the rounding of
        // the coordinates puts the path decides nothing, at either end of the pass.)
        const double u = cross(c1 - pos, d) / den;
        const double snap = node_snap(c1, c2);
        through = u < snap ? n1 : u > 1.0 - snap ? n2 : 0;
        if (through != 0) {
          const int held = next;
          int nk = through;
          model::read_nd_ele(model::kByKey, nk, 64, candidates);
          next = element_entered(candidates, 0, through, d);
          if (next == 0 && held != 0) {
            next = held;
            through = 0;
          }
        }
      }
      bool beside_chord = false;
      if (next == 0) {
        // Close to an end of the chord (nearer than the probe's step) the path may enter an
        // element round that node that does not hold the chord.
        std::vector<std::int32_t> round, around;
        for (int nk : {n1, n2}) {
          model::read_nd_ele(model::kByKey, nk, 64, around);
          round.insert(round.end(), around.begin(), around.end());
        }
        next = element_holding(round, 0, probe_point(hit, d, scale));
        beside_chord = next != 0;
      }
      pos = hit;
      if (next == 0) {
        // A chord into an unmeshed part: search on beyond it.
        pos = hit + (1e-9 * scale / norm(d)) * d;
        continue;
      }
      note_point(seg);
      load_outline(next, o);
      int j = edge_between(o, n1, n2);
      bool fan_entered = false;
      if (through != 0) {
        pos = through == n1 ? c1 : c2;
        j = edge_at_node(o, through, d, -1);
        if (round_boundary_nodes) {
          // In across the boundary side on the path's left: the element's side at the node
          // counter-clockwise of the direction, or round the node from it to the boundary.
          int c = -1;
          for (int t = 0; t < o.nc; ++t) {
            if (o.node[t] == through) c = t;
          }
          const int left = c < 0 ? -1 : (c + o.nc - 1) % o.nc;
          int arrival = 0;
          if (left >= 0 && walk_round_node(o, left, through, 0, fan, arrival)) {
            fan_visits(pos, seg, true, true);
            fan_entered = !fan.empty();
            j = left;
          }
          fan.clear();
        }
      } else if (beside_chord) {
        Leave back;
        j = ray_leave(o, pos, -1.0 * d, back) ? back.edge : -1;
      }
      ele = next;
      entry = j >= 0 ? o.pos[j] : 0;
      pass_start = !fan_entered;
      entered = pos;
      entered_seg = seg;
      continue;
    }
    load_outline(ele, o);
    if (norm(d) <= 1e-6 * outline_size(o)) {
      // The segment ends where the walk stands (on a node it was snapped to).
      const Vec along = q - point(seg);
      pos = q;
      ++seg;
      note_point(seg);
      if (seg == m - 1) {
        Leave on;
        ray_leave(o, pos, along, on);
        visit(on.edge >= 0 ? o.pos[on.edge] : 0, pos, seg);
      }
      continue;
    }
    Leave lv;
    if (!ray_leave(o, pos, d, lv) || lv.s >= 1.0) {
      // The segment ends in this element.
      pos = q;
      ++seg;
      note_point(seg);
      if (seg == m - 1) visit(lv.edge >= 0 ? o.pos[lv.edge] : 0, pos, seg);
      continue;
    }
    Vec hit = pos + lv.s * d;
    int next = 0, next_entry = 0, exit_edge = o.pos[lv.edge];
    bool at_node = lv.u < kNodeSnap || lv.u > 1.0 - kNodeSnap;
    if (!at_node && round_boundary_nodes) {
      // Out across a boundary side within the coordinates' rounding of an end node: through
      // that node, as where the path enters the mesh.
      const int k = (lv.edge + 1) % o.nc;
      const double snap = node_snap(corner(o, lv.edge), corner(o, k));
      at_node = (lv.u < snap || lv.u > 1.0 - snap) &&
                model::get_ele_nbr(ele, o.node[lv.edge], o.node[k]) == 0;
    }
    fan.clear();
    if (at_node) {
      // Through a corner node (taken exactly): the element that the path enters there.
      const int c = lv.u < 0.5 ? lv.edge : (lv.edge + 1) % o.nc;
      const int node = o.node[c];
      hit = corner(o, c);
      const int je = edge_at_node(o, node, d, +1);
      if (je >= 0) exit_edge = o.pos[je];
      int nk = node;
      model::read_nd_ele(model::kByKey, nk, 64, candidates);
      next = element_entered(candidates, ele, node, d);
      if (next != 0) {
        EleOutline n;
        load_outline(next, n);
        const int jn = edge_at_node(n, node, d, -1);
        next_entry = jn >= 0 ? n.pos[jn] : 0;
      } else if (round_boundary_nodes) {
        // Out of the mesh at the node across the boundary side on the path's left: the
        // element's side at the node clockwise of the way back, or round the node from it to
        // the boundary.
        int arrival = 0;
        if (walk_round_node(o, c, node, 0, fan, arrival)) {
          exit_edge = o.pos[c];
        } else {
          fan.clear();
        }
      }
    } else {
      const int n1 = o.node[lv.edge], n2 = o.node[(lv.edge + 1) % o.nc];
      next = model::get_ele_nbr(ele, n1, n2);
      if (next != 0) {
        EleOutline n;
        if (load_outline(next, n)) {
          const int jn = edge_between(n, n1, n2);
          next_entry = jn >= 0 ? n.pos[jn] : 0;
        }
      }
    }
    visit(exit_edge, hit, seg + 1);
    fan_visits(hit, seg, false, false);
    pass_start = false;
    pos = hit;
    ele = next;
    entry = next_entry;
    entered = pos;
    entered_seg = seg;
    if (ele == 0) pass_start = true;
  }
}

}  // namespace quelm::calc
