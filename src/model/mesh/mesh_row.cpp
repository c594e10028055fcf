// The row generator of four-sided superelements, and the row machinery it shares with the
// step-averaging generator.
#include "model/mesh/mesh_row.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "base/control_state.h"
#include "grf/grf_primitives.h"
#include "model/geometry/polygon_tests.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/mesh/mesh_rows_internal.h"
#include "model/mesh/mesh_settings.h"
#include "model/geometry/plane_geometry.h"
#include "model/draw/model_drawing.h"
#include "grf/view_state.h"

namespace quelm::model {

namespace rows {

// Makes the first 2 (n_a + n_b) ring positions ready for a structured generator and returns 0, or
// 1 for an unknown shape, 68 for counts that do not fit the ring, 69 for a ring that is not
// clockwise. Missing nodes are created before these checks, so the ring can come back with new
// keys even when it is refused.
int prepare_ring(BoundaryRing& ring, int shape, int n_a, int n_b) {
  // Computed in 64 bits so that large segment counts cannot overflow before they are compared with
  // the ring size.
  const long long needed = 2LL * (static_cast<long long>(n_a) + n_b);
  if (needed > 0 && needed <= ring.size()) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(needed); ++i) {
      if (ring.keys[i] != 0) continue;
      int key;
      nxt_nkey(key);
      writ_nod(key, kCoordCartesian, 0, 0, 0, ring.x[i], ring.y[i], 0.0f, 0.0f);
      ring.keys[i] = key;
    }
  }
  if (shape != 1 && shape != 2) return 1;
  if (n_a <= 0 || n_b <= 0 || needed > ring.size()) return 68;
  const auto l = static_cast<std::size_t>(needed);
  if (ring_not_clockwise(std::span<const float>(ring.x.data(), l),
                         std::span<const float>(ring.y.data(), l)) != 0)
    return 69;
  return 0;
}

// Copies the ring into arrays counted from 1, with index 0 unused, while the row T_0 to T_n counts
// from 0. For n = 4 and m = 3 the length is 14, the ring arrays hold 15 entries and the row arrays
// 5.
void load(RowWork& w, const BoundaryRing& ring, int se, int shape, int n, int m) {
  w.se = se;
  w.shape = shape;
  w.n = n;
  w.m = m;
  w.length = 2 * (n + m);
  const auto size = static_cast<std::size_t>(w.length) + 1;
  w.keys.assign(size, 0);
  w.x.assign(size, 0.0f);
  w.y.assign(size, 0.0f);
  for (std::size_t i = 1; i < size; ++i) {
    w.keys[i] = ring.keys[i - 1];
    w.x[i] = ring.x[i - 1];
    w.y[i] = ring.y[i - 1];
  }
  const auto row = static_cast<std::size_t>(n) + 1;
  w.row_keys.assign(row, 0);
  w.row_x.assign(row, 0.0f);
  w.row_y.assign(row, 0.0f);
  w.elements.clear();
  w.inner_nodes.clear();
}

// Length along the ring from position `from` to `to`; position length + 1 means position 1 again,
// so a stretch may close the ring.
double polyline(const RowWork& w, int from, int to) {
  double sum = 0.0;
  for (int p = from; p < to; ++p) {
    const int q = p + 1 > w.length ? 1 : p + 1;
    const Point a = w.at(p), b = w.at(q);
    sum += std::hypot(static_cast<double>(b[0]) - a[0], static_cast<double>(b[1]) - a[1]);
  }
  return sum;
}

// Creates inner node T_i of the row being built. Status 1 refuses a point that is not finite or
// that the polygon test rejects against the remaining ring. Both tests come before a key is taken,
// so a refusal leaves nothing behind, and they use the rounded 4-byte values that would be stored.
int row_new_node(RowWork& w, int i, double px, double py) {
  const auto fx = static_cast<float>(px), fy = static_cast<float>(py);
  if (!std::isfinite(fx) || !std::isfinite(fy)) return 1;
  const auto l = static_cast<std::size_t>(w.length);
  if (model::pnt_in_poly(std::span<const float>(w.x.data() + 1, l),
                      std::span<const float>(w.y.data() + 1, l), fx, fy) > 0)
    return 1;
  int key;
  nxt_nkey(key);
  writ_nod(key, kCoordCartesian, 0, 0, 0, fx, fy, 0.0f, 0.0f);
  // Recorded so that `remove_made` can delete this node; nodes of the boundary ring are not
  // entered here.
  w.inner_nodes.push_back(key);
  const auto u = static_cast<std::size_t>(i);
  w.row_keys[u] = key;
  w.row_x[u] = fx;
  w.row_y[u] = fy;
  return 0;
}

// Reuses a boundary node as T_i, which ties the row to the neighbouring mesh without a duplicate
// node.
void row_from_ring(RowWork& w, int i, int pos) {
  const auto u = static_cast<std::size_t>(i), p = static_cast<std::size_t>(pos);
  w.row_keys[u] = w.keys[p];
  w.row_x[u] = w.x[p];
  w.row_y[u] = w.y[p];
}

namespace {
// Writes the element and links it both ways, to its superelement and to each of its nodes, then
// records it in `w.elements` for a later removal.
void add_element(RowWork& w, std::initializer_list<std::int32_t> nodes, bool draw) {
  int key;
  nxt_ekey(key);
  writ_ele(key, w.shape, w.se, 1.0f, 1.0f, 0.0f, 0.0f);
  const std::span<const std::int32_t> list(nodes.begin(), nodes.size());
  writ_ele_nd(key, list);
  add_el_to_se(w.se, key);
  for (std::int32_t n : list) add_el_to_nd(n, key);
  w.elements.push_back(key);
  if (draw) {
    model::draw_ele_outline(model::kByKey, key,
                         control().ctrl_word_block.integer(
                             static_cast<std::size_t>(kWordMeshColour)));
  }
}
}  // namespace

// Fills the cell between bottom nodes B_(i-1), B_i and row nodes T_(i-1), T_i, all of which must
// be set before the call. Shape 1 gives two triangles, otherwise one quadrilateral is made.
// `angle_limit` applies to the quadrilateral alone.
int make_cell(RowWork& w, int i, float angle_limit, bool draw) {
  const int b0 = w.key(i), b1 = w.key(i + 1);  // B_(i-1), B_i
  const auto u0 = static_cast<std::size_t>(i - 1), u1 = static_cast<std::size_t>(i);
  const int t0 = w.row_keys[u0], t1 = w.row_keys[u1];
  if (w.shape == 1) {
    // The diagonal changes direction from cell to cell: B_i to T_(i-1) for even i, B_(i-1) to T_i
    // for odd i.
    if (i % 2 == 0) {
      add_element(w, {b1, b0, t0}, draw);
      add_element(w, {t0, t1, b1}, draw);
    } else {
      add_element(w, {b1, b0, t1}, draw);
      add_element(w, {b0, t0, t1}, draw);
    }
    return 0;
  }
  const Point pb0 = w.at(i), pb1 = w.at(i + 1), pt0 = w.row_at(i - 1), pt1 = w.row_at(i);
  // Corner angles at B_(i-1) (from T_(i-1) to B_i) and at T_(i-1) (from T_i to B_(i-1)).
  const float at_b = angle_two_vectors(pt0[0], pt0[1], pb0[0], pb0[1], pb1[0], pb1[1]);
  const float at_t = angle_two_vectors(pt1[0], pt1[1], pt0[0], pt0[1], pb0[0], pb0[1]);
  // Tested before the element is written, so a refused cell adds nothing to the model.
  if (std::max(at_b, at_t) > angle_limit) return 54;
  add_element(w, {b1, b0, t0, t1}, draw);
  return 0;
}

// Makes the finished row the bottom side of the remaining region. T_0 was the last ring position
// and moves to position 1; T_n is old position n + 2 and is copied with the rest of the ring. For
// n = 4 and length 14, 4 row nodes and positions 6 to 13 make the new length 12.
void next_row(RowWork& w) {
  // New ring: T_0 .. T_(n-1), then the old positions n + 2 .. length - 1; built in the spare
  // arrays, which then change places with the ring (so the rows take no memory after the first).
  std::vector<std::int32_t>& keys = w.next_keys;
  std::vector<float>& xs = w.next_x;
  std::vector<float>& ys = w.next_y;
  keys.assign(1, 0);
  xs.assign(1, 0.0f);
  ys.assign(1, 0.0f);
  for (int i = 0; i < w.n; ++i) {
    const auto u = static_cast<std::size_t>(i);
    keys.push_back(w.row_keys[u]);
    xs.push_back(w.row_x[u]);
    ys.push_back(w.row_y[u]);
  }
  for (int p = w.n + 2; p <= w.length - 1; ++p) {
    const auto u = static_cast<std::size_t>(p);
    keys.push_back(w.keys[u]);
    xs.push_back(w.x[u]);
    ys.push_back(w.y[u]);
  }
  w.length -= 2;
  w.keys.swap(keys);
  w.x.swap(xs);
  w.y.swap(ys);
}

// Takes back what the generator made, elements before the nodes they stand on. With `erase`, each
// element is painted in the background colour first, while its record still exists.
void remove_made(RowWork& w, bool erase) {
  for (std::int32_t e : w.elements) {
    if (erase) model::draw_ele_fill(model::kByKey, e, grf::view().background_colour, 0);
    del_ele(e);
  }
  w.elements.clear();
  // The inner nodes in one pass over the elements and chains, not one pass per node; a node not
  // in use stops before any is deleted.
  for (std::int32_t n : w.inner_nodes) set_nptr(kByKey, n);
  del_nod_list(w.inner_nodes);
  w.inner_nodes.clear();
}

}  // namespace rows

// Positive when q lies to the left of the direction p1 to p2: for (0,0), (2,0) and q = (1,3) twice
// the area is 6, divided by length 2 gives +3. When p1 and p2 coincide the result is minus the
// distance from p1 to q.
float signed_dist_to_line(const std::array<float, 2>& p1, const std::array<float, 2>& p2,
                          const std::array<float, 2>& q) {
  const double dx = static_cast<double>(p2[0]) - p1[0], dy = static_cast<double>(p2[1]) - p1[1];
  const double qx = static_cast<double>(q[0]) - p1[0], qy = static_cast<double>(q[1]) - p1[1];
  const double length = std::hypot(dx, dy);
  const double twice_area = dx * qy - dy * qx;
  const double d = length > 0.0 ? std::fabs(twice_area) / length : std::hypot(qx, qy);
  return static_cast<float>(twice_area > 0.0 ? d : -d);
}

namespace {

// Whether the rows may run along the shorter pair of sides: always outside the polar system;
// in it only when the two ends of side 1 lie at nearly the same radius.
bool rotation_allowed(const BoundaryRing& ring, int n_a) {
  if (control().coord_system != kCoordPolar) return true;
  float r1, r2, phi;
  cart_to_pol(ring.x[0], ring.y[0], r1, phi);
  const auto e = static_cast<std::size_t>(n_a);
  cart_to_pol(ring.x[e], ring.y[e], r2, phi);
  // Radii 1.0 and 1.1 give 0.048 and allow the turn, 1.0 and 1.3 give 0.13 and forbid it. With
  // both radii zero the quotient is NaN and the answer is false.
  return std::fabs((r1 - r2) / (r1 + r2)) < 0.1f;
}

// Counts positions from 0, unlike `polyline`; the modulo closes side 4 back onto the first point.
float side_length(const BoundaryRing& ring, int from, int count) {
  const int l = ring.size();
  float sum = 0.0f;
  for (int k = 0; k < count; ++k) {
    const auto a = static_cast<std::size_t>((from + k) % l);
    const auto b = static_cast<std::size_t>((from + k + 1) % l);
    sum += std::hypot(ring.x[b] - ring.x[a], ring.y[b] - ring.y[a]);
  }
  return sum;
}

}  // namespace

// Builds the mesh row by row from side 1 towards side 3. Each pass sets T_0 to T_n, fills the n
// cells below them and shrinks the ring by two positions. On success `n_a`, `n_b` and the ring may
// come back turned; on failure they are as given, apart from node keys filled in by
// `prepare_ring`.
int mesh_rows(int se, int shape, int& n_a, int& n_b, BoundaryRing& ring) {
  if (int status = rows::prepare_ring(ring, shape, n_a, n_b); status != 0) return status;
  const auto l = static_cast<std::size_t>(2 * (n_a + n_b));
  // The given ring with its keys, for the return after a failure.
  const BoundaryRing given = ring;
  const int given_a = n_a, given_b = n_b;
  BoundaryRing work;
  work.keys.assign(ring.keys.begin(), ring.keys.begin() + static_cast<std::ptrdiff_t>(l));
  work.x.assign(ring.x.begin(), ring.x.begin() + static_cast<std::ptrdiff_t>(l));
  work.y.assign(ring.y.begin(), ring.y.begin() + static_cast<std::ptrdiff_t>(l));

  // Rows along the shorter pair of sides.
  if (rotation_allowed(work, n_a)) {
    const float s1 = side_length(work, 0, n_a), s2 = side_length(work, n_a, n_b);
    const float s3 = side_length(work, n_a + n_b, n_a), s4 = side_length(work, 2 * n_a + n_b, n_b);
    // Turning by n_a positions makes side 2 the new side 1, so the counts must be swapped with it.
    // With n_a = 6 and n_b = 3, position 7 becomes position 1 and six rows of three cells are
    // built.
    if (s2 + s4 < s1 + s3) {
      const auto shift = static_cast<std::ptrdiff_t>(n_a);
      std::rotate(work.keys.begin(), work.keys.begin() + shift, work.keys.end());
      std::rotate(work.x.begin(), work.x.begin() + shift, work.x.end());
      std::rotate(work.y.begin(), work.y.begin() + shift, work.y.end());
      std::swap(n_a, n_b);
    }
  }
  const int n = n_a, m = n_b;
  rows::RowWork w;
  rows::load(w, work, se, shape, n, m);
  // Measured once, since the far side stays unchanged while rows are added.
  const double far_length = rows::polyline(w, n + m + 1, 2 * n + m + 1);
  const bool draw = mesh_settings().mesh_draw_progress != 0 ||
                    (shape == 2 && grf::view().graphics_on != 0);

  int status = 0;
  for (int j = 1; j <= m && status == 0; ++j) {
    // P is the ring position just before position 1, on side 4, and Q the one just after the
    // corner n + 1, on side 2; they are the ends of the new row.
    const int p = w.length, q = n + 2;
    // With a single cell per row there are no inner nodes to place, so the length is not needed.
    const double bottom = n < 2 ? 0.0 : rows::polyline(w, 1, n + 1);
    rows::row_from_ring(w, 0, p);
    for (int i = 1; i <= n && status == 0; ++i) {
      if (j == m) {
        // The last row creates no nodes but closes onto the far side, which runs the opposite way,
        // hence the falling position. With j = m the position is 2n + 2 - i, from P at i = 0 to Q
        // at i = n.
        rows::row_from_ring(w, i, 2 * n + m + 2 - j - i);
      } else if (i == n) {
        rows::row_from_ring(w, i, q);
      } else {
        // Along the line from P to Q at the blend of the spacing of the bottom row and of the
        // far side, the far side weighing more the nearer the row is to it.
        const double t = static_cast<double>(m - j) / (m - j + 1);
        const rows::Point b0 = w.at(1), bi = w.at(1 + i);
        const rows::Point u0 = w.at(2 * n + m + 2 - j), ui = w.at(2 * n + m + 2 - j - i);
        const double d1 = std::hypot(static_cast<double>(bi[0]) - b0[0],
                                     static_cast<double>(bi[1]) - b0[1]);
        const double d3 = std::hypot(static_cast<double>(ui[0]) - u0[0],
                                     static_cast<double>(ui[1]) - u0[1]);
        // Fraction of the way from P to Q. With t = 0.75, both lengths 4, d1 = 1 and d3 = 2 it is
        // (0.75 + 0.5) / 4 = 0.3125.
        const double f = (t * d1 + (1.0 - t) * d3) / (t * bottom + (1.0 - t) * far_length);
        const rows::Point pp = w.at(p), pq = w.at(q);
        const auto fx = static_cast<float>(f);
        status = rows::row_new_node(w, i, pp[0] + fx * (pq[0] - pp[0]), pp[1] + fx * (pq[1] - pp[1]));
        if (status != 0) break;
      }
      status = rows::make_cell(w, i, 3.05f, draw);
    }
    // Only a complete row may replace the bottom side; after a failure the loops end and
    // everything made is removed below.
    if (status == 0) rows::next_row(w);
  }
  grf::g_flush();
  if (status != 0) {
    rows::remove_made(w, status == 1);
    // `given` was copied after `prepare_ring`, so the boundary nodes created there stay in the
    // model and their keys are returned.
    ring = given;
    n_a = given_a;
    n_b = given_b;
    return status;
  }
  // Just the positions that were meshed are written back; any beyond them in the caller's ring are
  // left alone.
  std::copy(work.keys.begin(), work.keys.end(), ring.keys.begin());
  std::copy(work.x.begin(), work.x.end(), ring.x.begin());
  std::copy(work.y.begin(), work.y.end(), ring.y.begin());
  return 0;
}

}  // namespace quelm::model
