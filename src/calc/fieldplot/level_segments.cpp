/*
 * Finds where one level of the plotted potential crosses an element and returns the piece of line
 * inside it. ele_level_segment reads an element, read_level_element turns it into identifiers,
 * coordinates and plotted values, and level_element_segment picks one first-order piece for the
 * triangle or quadrilateral routine. Both routines take their end points from edge_crossing, whose
 * identifier pairs let a caller join the pieces. No state is kept here between calls: the position
 * within a second-order element lives in the caller's sub, and the element is read again for each
 * piece.
 */
#include "calc/fieldplot/level_segments.h"

#include <cmath>
#include <cstddef>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/shape_functions.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"

namespace quelm::calc {

namespace {

using std::size_t;

// Local coordinates of the triangle's vertices and the quadrilateral's corners.
constexpr float kTriXi[3] = {0.0f, 1.0f, 0.0f}, kTriEta[3] = {0.0f, 0.0f, 1.0f};
constexpr float kQuadXi[4] = {1.0f, -1.0f, -1.0f, 1.0f}, kQuadEta[4] = {1.0f, 1.0f, -1.0f, -1.0f};
constexpr float kMarchStep = 0.2f;

// Sub-elements of the second-order types, 1-based node numbers.
constexpr int kSubT6[4][3] = {{1, 2, 6}, {2, 4, 6}, {2, 3, 4}, {4, 5, 6}};
// Here the vertices are 1, 2, 3 and the mid-sides 4, 5, 6, whereas the six-node table above counts
// round the perimeter with its vertices at 1, 3 and 5.
constexpr int kSubT5[4][3] = {{1, 4, 6}, {4, 5, 6}, {4, 2, 5}, {5, 3, 6}};
// Nodes 1 to 8 run round the perimeter; node 9 is the centre that read_level_element adds, so this
// table needs that step first.
constexpr int kSubQ8[4][4] = {{1, 2, 9, 8}, {2, 3, 4, 9}, {4, 5, 6, 9}, {6, 7, 8, 9}};

// A crossing of the level on edge a -> b: the parameter t and the edge pair (lower end first).
bool edge_crossing(float level, int a, int b, const std::int32_t* ids, const float* v, float& t,
                   std::int32_t& low, std::int32_t& high) {
  // Both tests include the start a and exclude the end b. In a walk round the element, a vertex
  // lying exactly on the level is therefore counted once: values 5, 3, 7 with level 5 cross on the
  // first two edges and not on the third.
  if (v[a] <= level && level < v[b]) {
    low = ids[a];
    high = ids[b];
  } else if (v[b] < level && level <= v[a]) {
    low = ids[b];
    high = ids[a];
  } else {
    return false;
  }
  // The ends differ in value here, since an edge of equal values passes neither test, so the
  // divisor is not zero. Level 5 between 3 and 7 gives t = 0.5.
  t = (level - v[a]) / (v[b] - v[a]);
  return true;
}

// Position of the bilinear map at (xi, eta).
void quad_point(const float* x, const float* y, float xi, float eta, float& px, float& py) {
  px = py = 0.0f;
  for (int i = 0; i < 4; ++i) {
    const float n = shape_q4(i + 1, xi, eta);
    px += n * x[i];
    py += n * y[i];
  }
}

}  // namespace

// Walks the three edges and stops at the second crossing. A vertex that merely touches the level,
// as in values 5, 3, 3 with level 5, gives a single crossing: npts is then 1 but the status says
// no segment, so callers must go by the status.
void tri_level_segment(float level, const std::int32_t* ids, const float* x, const float* y,
                       const float* v, int& npts, float* xs, float* ys, LevelEdges& edges,
                       int& status) {
  npts = 0;
  for (int a = 0; a < 3 && npts < 2; ++a) {
    const int b = (a + 1) % 3;
    float t = 0.0f;
    std::int32_t low = 0, high = 0;
    if (!edge_crossing(level, a, b, ids, v, t, low, high)) continue;
    // The point a + t (b - a), the vertex sum of the linear shape functions there.
    const float xi = kTriXi[a] + t * (kTriXi[b] - kTriXi[a]);
    const float eta = kTriEta[a] + t * (kTriEta[b] - kTriEta[a]);
    const float n1 = 1.0f - xi - eta;
    xs[npts] = n1 * x[0] + xi * x[1] + eta * x[2];
    ys[npts] = n1 * y[0] + xi * y[1] + eta * y[2];
    edges[static_cast<size_t>(2 * npts)] = low;
    edges[static_cast<size_t>(2 * npts + 1)] = high;
    ++npts;
  }
  status = npts == 2 ? kLevelSegment : kNoLevelSegment;
}

// Finds the two end points in local coordinates first, because the level curve of a bilinear field
// is in general bent and is traced there before each point is mapped to x and y. The caller's
// arrays must hold the ends as well as the marched points.
void quad_level_segment(float level, const std::int32_t* ids, const float* x, const float* y,
                        const float* v, int& npts, float* xs, float* ys, LevelEdges& edges,
                        int& status) {
  npts = 0;
  float cxi[2] = {0.0f, 0.0f}, ceta[2] = {0.0f, 0.0f};
  int found = 0;
  for (int a = 0; a < 4 && found < 2; ++a) {
    const int b = (a + 1) % 4;
    float t = 0.0f;
    std::int32_t low = 0, high = 0;
    if (!edge_crossing(level, a, b, ids, v, t, low, high)) continue;
    cxi[found] = kQuadXi[a] + t * (kQuadXi[b] - kQuadXi[a]);
    ceta[found] = kQuadEta[a] + t * (kQuadEta[b] - kQuadEta[a]);
    edges[static_cast<size_t>(2 * found)] = low;
    edges[static_cast<size_t>(2 * found + 1)] = high;
    ++found;
  }
  if (found < 2) {
    status = kNoLevelSegment;
    return;
  }
  quad_point(x, y, cxi[0], ceta[0], xs[0], ys[0]);
  npts = 1;
  // Coefficients of v = a0 + a1 xi + a2 eta + a3 xi eta from the corner values. Corner values 7,
  // 3, 3, 7 give 5, 2, 0, 0, that is v = 5 + 2 xi, so level 5 is the line xi = 0.
  const float a0 = (v[0] + v[1] + v[2] + v[3]) / 4.0f;
  const float a1 = (v[0] - v[1] - v[2] + v[3]) / 4.0f;
  const float a2 = (v[0] + v[1] - v[2] - v[3]) / 4.0f;
  const float a3 = (v[0] - v[1] + v[2] - v[3]) / 4.0f;
  // March along the axis with the larger span between the ends, so that the curve is sampled well
  // and the other coordinate follows from the level equation.
  const bool march_xi = std::fabs(ceta[1] - ceta[0]) <= std::fabs(cxi[1] - cxi[0]);
  float xi = cxi[0], eta = ceta[0];
  if (march_xi) {
    const float step = cxi[1] - cxi[0] < 0.0f ? -kMarchStep : kMarchStep;
    for (;;) {
      xi += step;
      eta = (level - a0 - a1 * xi) / (a3 * xi + a2);
      // Leaving the square ends the march, not reaching the second end, which is appended
      // afterwards. The test is negated so that a NaN from a zero divisor also stops the loop.
      if (!(xi > -1.0f && xi < 1.0f && eta > -1.0f && eta < 1.0f)) break;
      quad_point(x, y, xi, eta, xs[npts], ys[npts]);
      ++npts;
    }
  } else {
    const float step = ceta[1] - ceta[0] < 0.0f ? -kMarchStep : kMarchStep;
    for (;;) {
      eta += step;
      xi = (level - a0 - a2 * eta) / (a3 * eta + a1);
      if (!(xi > -1.0f && xi < 1.0f && eta > -1.0f && eta < 1.0f)) break;
      quad_point(x, y, xi, eta, xs[npts], ys[npts]);
      ++npts;
    }
  }
  quad_point(x, y, cxi[1], ceta[1], xs[npts], ys[npts]);
  ++npts;
  status = kLevelSegment;
}

// Mode 1 is the real part of (re + j im) e^(j phase), and freq is multiplied by time without a
// factor of 2 pi. For re = 3, im = 4, mode 2 gives 5 and mode 1 at a phase of pi / 2 gives -4.
// Mode 3 and unknown modes give re.
float flines_node_value(int mode, float time, float freq, float re, float im) {
  switch (mode) {
    case 4: return im;
    case 2: return std::sqrt(re * re + im * im);
    case 1:
      if (re == 0.0f && im == 0.0f) return 0.0f;
      if (time != 0.0f) {
        const float phase = freq * time;
        return re * std::cos(phase) - im * std::sin(phase);
      }
      return re;
    default: return re;
  }
}

void read_level_element(int key, int mode, float time, LevelElement& e) {
  const model::ModelDb& d = model::db();
  const ControlState& c = control();
  model::EleFields f;
  int k = key;
  model::read_ele_sign(model::kByKey, k, f);
  e.key = key;
  e.type = f.type;
  e.sekey = f.sekey;
  model::EleNodes nodes{};
  k = key;
  e.n = model::read_ele_nd(model::kByKey, k, nodes);
  for (int i = 0; i < e.n; ++i) {
    const auto u = static_cast<size_t>(i);
    const auto node = static_cast<size_t>(nodes[u]);
    e.id[u] = nodes[u];
    e.x[u] = d.nod_table.x[node];
    e.y[u] = d.nod_table.y[node];
    // At the mid-sides of a hierarchical triangle the field interpolated there, in both columns.
    float re = 0.0f, im = 0.0f;
    ele_node_potential(key, e.type, i, nodes[u], re, im);
    e.v[u] = flines_node_value(mode, time, c.field_freq, re, im);
  }
  // The centre is interpolated from the eight nodes at local (0, 0). Its identifier is the same
  // for all four pieces, so their segments match on the inner edges.
  if (e.type == 4 && e.n >= 8) {
    float vc = 0.0f, xc = 0.0f, yc = 0.0f;
    std::int32_t idc = 0;
    for (int i = 0; i < 8; ++i) {
      const auto u = static_cast<size_t>(i);
      const float n = shape_q8(i + 1, 0.0f, 0.0f);
      vc += n * e.v[u];
      xc += n * e.x[u];
      yc += n * e.y[u];
      idc += e.id[u];
    }
    e.v[8] = vc;
    e.x[8] = xc;
    e.y[8] = yc;
    e.id[8] = idc;
    e.n = 9;
  }
  // For a vector potential A the flux through a circle is 2 pi r A, so lines of constant r A are
  // the flux lines. This comes after the centre node is added, so that node is scaled by its own
  // radius too.
  if (c.coord_system == kCoordRz)
    for (int i = 0; i < e.n; ++i) e.v[static_cast<size_t>(i)] *= e.x[static_cast<size_t>(i)];
}

int level_sub_count(int type) { return type >= 3 && type <= 5 ? 4 : 1; }

// Copies one piece into local arrays; a triangle fills three of the four places, and the triangle
// routine reads no more. A sub outside 1 to 4 is taken as the first piece.
void level_element_segment(const LevelElement& e, int sub, float level, int& npts, float* xs,
                           float* ys, LevelEdges& edges, int& status) {
  std::int32_t ids[4];
  float x[4], y[4], v[4];
  auto take = [&](const int* nodes, int count) {
    for (int i = 0; i < count; ++i) {
      const auto u = static_cast<size_t>(nodes[i] - 1);
      ids[i] = e.id[u];
      x[i] = e.x[u];
      y[i] = e.y[u];
      v[i] = e.v[u];
    }
  };
  static constexpr int kFirstThree[3] = {1, 2, 3}, kFirstFour[4] = {1, 2, 3, 4};
  const int s = sub < 1 || sub > 4 ? 0 : sub - 1;
  switch (e.type) {
    case 3: take(kSubT6[s], 3); break;
    case 5: take(kSubT5[s], 3); break;
    case 4: take(kSubQ8[s], 4); break;
    case 2: take(kFirstFour, 4); break;
    default: take(kFirstThree, 3); break;
  }
  if (e.type == 2 || e.type == 4)
    quad_level_segment(level, ids, x, y, v, npts, xs, ys, edges, status);
  else
    tri_level_segment(level, ids, x, y, v, npts, xs, ys, edges, status);
}

// A caller starts with sub = 0 and calls again for the same key while sub is not 0. For a
// four-piece element sub comes back as 1, 2, 3, 0. A piece without a segment does not end the
// element, so the loop must follow sub and not the status.
void ele_level_segment(int mode, float time, int access, float level, int& key, int& sub,
                       int& npts, float* xs, float* ys, LevelEdges& edges, int& status) {
  npts = 0;
  status = kNoLevelSegment;
  model::EleFields f;
  model::read_ele_sign(access, key, f);
  if (key <= 0 || f.sekey <= 0) {
    sub = 0;
    return;
  }
  LevelElement e;
  read_level_element(key, mode, time, e);
  if (level_sub_count(e.type) == 4) {
    ++sub;
    level_element_segment(e, sub, level, npts, xs, ys, edges, status);
    if (sub >= 4) sub = 0;
  } else {
    sub = 0;
    level_element_segment(e, 1, level, npts, xs, ys, edges, status);
  }
}

}  // namespace quelm::calc
