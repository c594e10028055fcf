/*
 * Builds one element's matrix and source vector, works the node constraints into them and hands
 * the result to the sparse system. The order matters: ele_matrix_linear fills the lower triangle,
 * mirror_lower completes it, apply_fixed_potentials clears flags in active, apply_periodic fills
 * eq, and the hand-over reads both arrays. The constraint steps touch both triangles, and active
 * must come in as true for the nodes that take part.
 */
#include "calc/fe/element_assembly.h"

#include <algorithm>
#include <cstdlib>

#include "calc/fe/field_constants.h"
#include "calc/fe/gauss_rules.h"
#include "model/regions/boundary_conditions.h"

namespace quelm::calc {

Status ele_matrix_linear(int type, int n, const float* x, const float* y, float area, float m1,
                         float m2, float j, bool magnet, int coord_system, EleSystem& out) {
  if (type < 1 || type > 4) return kEleNoMatrix;
  n = std::clamp(n, 0, kEleDim);
  out.s.fill(0.0);
  out.q.fill(0.0);
  // Corners (0,0), (1,0), (0,1) give b = (-1, 1, 0), c = (-1, 0, 1) and A = 0.5, so S_00 = 2 / 2 =
  // 1 and S_10 = -1 / 2 = -0.5.
  if (type == 1 && coord_system == kCoordCartesian) {
    out.n = 3;
    double b[3];
    double c[3];
    for (int i = 0; i < 3; ++i) {
      const int jj = (i + 1) % 3;
      const int kk = (i + 2) % 3;
      b[i] = static_cast<double>(y[jj]) - y[kk];
      c[i] = static_cast<double>(x[kk]) - x[jj];
    }
    // The area from the coordinates in double precision; the listed 4-byte area only decides
    // whether the element has one.
    const double exact = 0.5 * (b[0] * c[1] - b[1] * c[0]);
    const double a = area > 0.0f ? (exact > 0.0 ? exact : static_cast<double>(area)) : 0.0;
    const double four_area = 4.0 * a;
    for (int i = 0; i < 3; ++i) {
      for (int l = 0; l <= i; ++l) {
        out.s[ele_idx(i, l)] = four_area > 0.0 ? (b[i] * b[l] + c[i] * c[l]) / four_area : 0.0;
      }
      out.q[i] = magnet ? (m1 * c[i] - m2 * b[i]) / 2.0 : static_cast<double>(j) * a / 3.0;
    }
    // Clockwise or collinear corners get here with a matrix built on the listed area, or zeros
    // without one, so the status decides whether it may be used.
    if (!(exact > 0.0)) return kEleDistorted;
    return {};
  }
  out.n = n;
  const GaussRule rule = element_rule(type);
  const ShapeSet shapes = field_shape_set(type);
  float xs[kEleDim] = {};
  float ys[kEleDim] = {};
  std::copy_n(x, n, xs);
  std::copy_n(y, n, ys);
  return ele_shape_cb(n, ele_geo_nodes(type), xs, ys, m1, m2, j, magnet ? 1 : 0, rule, shapes,
                      shapes, coord_system, out.s, out.q.data());
}

void mirror_lower(EleSystem& e) {
  for (int i = 0; i < e.n; ++i) {
    for (int l = 0; l < i; ++l) e.s[ele_idx(l, i)] = e.s[ele_idx(i, l)];
  }
}

void apply_fixed_potentials(EleSystem& e, std::span<const EleNode> nodes, double scale,
                            std::span<bool> active) {
  for (int jn = 0; jn < e.n; ++jn) {
    const int code = model::bcond_class(nodes[jn].constr);
    if (code != kConstrZero && code != kConstrGiven) continue;
    if (code == kConstrGiven) {
      const double aj = nodes[jn].vp;
      // The column moves to the source before it is cleared below. With S_ij = -0.5, a given
      // potential of 2 and scale 1, q_i grows by 1.
      for (int i = 0; i < e.n; ++i) e.q[i] -= scale * e.s[ele_idx(i, jn)] * aj;
    }
    for (int i = 0; i < e.n; ++i) {
      e.s[ele_idx(i, jn)] = 0.0;
      e.s[ele_idx(jn, i)] = 0.0;
    }
    e.q[jn] = 0.0;
    active[jn] = false;
  }
}

bool zero_active_diagonal(const EleSystem& e, std::span<const bool> active) {
  for (int jn = 0; jn < e.n; ++jn) {
    if (active[jn] && e.s[ele_idx(jn, jn)] == 0.0) return true;
  }
  return false;
}

void apply_periodic(EleSystem& e, std::span<const EleNode> nodes, std::span<const bool> active,
                    std::span<int> eq) {
  for (int jn = 0; jn < e.n; ++jn) {
    eq[jn] = std::abs(nodes[jn].eq);
    if (!active[jn]) continue;
    const int code = model::bcond_class(nodes[jn].constr);
    if ((code != kConstrAntiPeriodic && code != kConstrPeriodic) || nodes[jn].partner == 0) {
      continue;
    }
    if (code == kConstrAntiPeriodic) {
      // The node's potential is minus its partner's, so its couplings change sign. An entry
      // between two antiperiodic nodes is turned twice and ends as it was.
      for (int i = 0; i < e.n; ++i) {
        if (i == jn) continue;
        e.s[ele_idx(i, jn)] = -e.s[ele_idx(i, jn)];
        e.s[ele_idx(jn, i)] = -e.s[ele_idx(jn, i)];
      }
      e.q[jn] = -e.q[jn];
    }
    eq[jn] = std::abs(nodes[jn].partner_eq);
  }
}

int assemble_element(const EleSystem& e, std::span<const bool> active, std::span<const int> eq,
                     double factor, std::span<double> rhs, SysStoreIt& store, int& next_free) {
  int flag = 0;
  for (int i = 0; i < e.n; ++i) {
    if (!active[i] || eq[i] == 0) continue;
    rhs[eq[i] - 1] += e.q[i];
    for (int jn = 0; jn < e.n; ++jn) {
      // Keeps one triangle of the global matrix. Two local nodes with the same equation pass in
      // both orders, so both couplings add to the diagonal.
      if (!active[jn] || eq[jn] == 0 || eq[i] > eq[jn]) continue;
      add_sys_entry(eq[i], eq[jn], factor * e.s[ele_idx(i, jn)], store, next_free, flag);
      if (flag != 0) return flag;
    }
  }
  return flag;
}

void collect_element(const EleSystem& e, std::span<const bool> active, std::span<const int> eq,
                     double factor, std::vector<SysEntry>& out) {
  // The hand-overs are counted, the list grown once by their number and filled in place: no
  // growth check and no entry built aside per hand-over.
  const int n = std::clamp(e.n, 0, kEleDim);
  int rows[kEleDim];
  int used = 0;
  for (int i = 0; i < n; ++i)
    if (active[i] && eq[i] != 0) rows[used++] = i;
  std::size_t count = 0;
  // This test must match the one in the fill loop, or the resized list would be overrun or left
  // with empty entries. Equations 4, 7 and 9 give 6 matrix entries beside 3 source entries.
  for (int a = 0; a < used; ++a)
    for (int b = 0; b < used; ++b) count += eq[rows[a]] <= eq[rows[b]] ? 1 : 0;
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(used) + count);
  SysEntry* to = out.data() + start;
  for (int a = 0; a < used; ++a) {
    const int i = rows[a];
    const int row = eq[i];
    to->row = row;
    // Column 0 marks a source entry, as equation numbers start at 1; factor is not applied to it.
    to->col = 0;
    to->value = e.q[i];
    ++to;
    for (int b = 0; b < used; ++b) {
      const int jn = rows[b];
      if (row > eq[jn]) continue;
      to->row = row;
      to->col = eq[jn];
      to->value = factor * e.s[ele_idx(i, jn)];
      ++to;
    }
  }
}

void collect_element_rhs(const EleSystem& e, std::span<const bool> active, std::span<const int> eq,
                         std::vector<SysEntry>& out) {
  for (int i = 0; i < e.n; ++i) {
    if (!active[i] || eq[i] == 0) continue;
    out.push_back({eq[i], 0, e.q[i]});
  }
}

}  // namespace quelm::calc
