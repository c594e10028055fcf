/*
 * Measures, side by side, how much an element's field or energy differs from that of its
 * neighbours. The jump estimators all run jump_walk, which finds the neighbour across a side,
 * evaluates both fields at the side's midpoint through field_at and adds their tangential
 * components taken in opposite directions. delta_energy_ele instead subtracts the two elements'
 * energy integrals. The geometry depends on the coordinate system in the shared control state, so
 * the estimators for real solutions switch a polar model to Cartesian before they evaluate
 * anything, holding a CoordSystemScope meanwhile.
 */
#include "calc/magstat/error_estimators.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "calc/solver/progress_sink.h"
#include "base/messages.h"
#include "base/control_state.h"
#include "calc/fe/coord_scope.h"
#include "calc/eval/ele_field_at_point.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/element_interp.h"
#include "calc/fe/element_nodes.h"
#include "calc/fe/field_constants.h"
#include "calc/fe/gauss_rules.h"
#include "calc/fe/shape_functions.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"

namespace quelm::calc {

namespace {

constexpr int kBlack = 8;

// The first nine node keys of an element and their count.
int element_nodes(int key, model::EleNodes& nodes) {
  int k = key;
  // The cap keeps the side walks to at most 9 values, the room a caller provides in its side
  // array.
  return std::min(model::read_ele_nd(model::kByKey, k, nodes), kMaxSides);
}

// The complex kinds also fill the imaginary vector; the real kinds leave it at the zeros jump_walk
// sets.
enum class JumpField { kFluxDensity, kFieldStrength, kComplexFluxDensity, kComplexFieldStrength };

// The field vector(s) of the element at the local point: B, nu (B - M), or B_re and B_im.
void field_at(JumpField kind, int key, float xi, float eta, float* re, float* im) {
  switch (kind) {
    case JumpField::kFluxDensity: ele_bxy_at(key, xi, eta, re[0], re[1]); break;
    case JumpField::kFieldStrength: {
      ele_bxy_at(key, xi, eta, re[0], re[1]);
      EleData e;
      gather_element(key, e);
      const float nu = e.nu();
      re[0] = nu * (re[0] - e.m1);
      re[1] = nu * (re[1] - e.m2);
      break;
    }
    case JumpField::kComplexFluxDensity: ele_field_at_point(key, xi, eta, re, im); break;
    case JumpField::kComplexFieldStrength: {
      // H = nu (B - M): the remanence belongs to the real part only.
      ele_field_at_point(key, xi, eta, re, im);
      EleData e;
      gather_element(key, e);
      const float nu = e.nu();
      re[0] = nu * (re[0] - e.m1);
      re[1] = nu * (re[1] - e.m2);
      im[0] *= nu;
      im[1] *= nu;
      break;
    }
  }
}

// Tangential component of f along d with the length measure L (0 for L <= 1e-6 when `guard`).
float tangential(const float* f, float d1, float d2, float rm, bool polar, bool guard) {
  // In polar form d1 is the radial step and d2 the angle step, which rm turns into an arc length
  // comparable with d1. With f = (0.3, 0.4) and a Cartesian d = (3, 4), l is 5 and the result (0.9
  // + 1.6) / 5 = 0.5; reversing d flips its sign.
  const float w2 = polar ? rm * d2 : d2;
  const float l = std::sqrt(d1 * d1 + w2 * w2);
  if (guard && l <= 1e-6f) return 0.0f;
  return (f[0] * d1 + f[1] * w2) / l;
}

// The element painted is the one being estimated, not the neighbour whose nodes fail to match.
void mesh_error(int key, std::string_view message) {
  progress().mark_element(key, kBlack);
  write_mess_row(message);
}

// The side walk of the three jump estimators.
void jump_walk(JumpField kind, int key, float* side, int& count, std::string_view message) {
  // A mesh error ends the walk with the earlier sides already written, so a caller must go by
  // count and not by the contents of side.
  model::EleNodes nodes{};
  const int n = element_nodes(key, nodes);
  const int type = element_type(key);
  float lxi[kEleDim] = {}, leta[kEleDim] = {};
  ele_type_tab(type, lxi, leta);
  // Read after the caller's switch: delta_bt_ele has already made a polar model Cartesian, so only
  // the complex kinds still measure in r and phi here.
  const bool polar = kind != JumpField::kFieldStrength && control().coord_system == kCoordPolar;
  const bool complex =
      kind == JumpField::kComplexFluxDensity || kind == JumpField::kComplexFieldStrength;
  for (int i = 0; i < n; ++i) {
    const int i1 = (i + 1) % n;
    const int a = nodes[static_cast<std::size_t>(i)];
    const int b = nodes[static_cast<std::size_t>(i1)];
    side[i] = 0.0f;
    const int nb = model::get_ele_nbr_other(key, a, b);
    if (nb == 0) continue;
    model::EleNodes nn{};
    int nbk = nb;
    const int m = model::read_ele_nd(model::kByKey, nbk, nn);
    if (m < 1) {
      mesh_error(key, message);
      return;
    }
    int k = -1;
    // A neighbour with the same sense of rotation lists the shared side backwards, so b is sought
    // before a. For side 7-9 and neighbour nodes 9, 7, 12 the match is p = 0; finding none means
    // the mesh is inconsistent.
    for (int p = 0; p < std::min(m, kMaxSides); ++p) {
      if (nn[static_cast<std::size_t>(p)] == b &&
          nn[static_cast<std::size_t>((p + 1) % m)] == a) {
        k = p;
        break;
      }
    }
    if (k < 0) {
      mesh_error(key, message);
      return;
    }
    float ax, ay, bx, by;
    model::node_xy(a, ax, ay);
    model::node_xy(b, bx, by);
    float d1 = bx - ax, d2 = by - ay, rm = 0.0f;
    if (polar) {
      float ra, pa, rb, pb;
      model::cart_to_pol(ax, ay, ra, pa);
      model::cart_to_pol(bx, by, rb, pb);
      std::array<float, 2> phi{pa, pb};
      // Nodes just either side of the angle's jump would otherwise give a d2 of nearly a full
      // turn.
      model::unwrap_angles(phi);
      d1 = rb - ra;
      d2 = phi[1] - phi[0];
      rm = 0.5f * (ra + rb);
    }
    float nxi[kEleDim] = {}, neta[kEleDim] = {};
    ele_type_tab(element_type(nb), nxi, neta);
    const int k1 = (k + 1) % m;
    float fe_re[2] = {}, fe_im[2] = {}, fn_re[2] = {}, fn_im[2] = {};
    // Averaging the local coordinates of the side's two nodes gives its midpoint. Each element
    // uses its own local system, but both midpoints belong to the same node pair, so the two
    // fields are compared at the same place.
    field_at(kind, key, 0.5f * (lxi[i] + lxi[i1]), 0.5f * (leta[i] + leta[i1]), fe_re, fe_im);
    field_at(kind, nb, 0.5f * (nxi[k] + nxi[k1]), 0.5f * (neta[k] + neta[k1]), fn_re, fn_im);
    // The neighbour runs through the side the other way: its tangential component is taken
    // along -d, so the sum is the jump.
    const float t_re = tangential(fe_re, d1, d2, rm, polar, !complex) +
                       tangential(fn_re, -d1, -d2, rm, polar, !complex);
    if (complex) {
      const float t_im = tangential(fe_im, d1, d2, rm, polar, false) +
                         tangential(fn_im, -d1, -d2, rm, polar, false);
      // Real and imaginary jumps of 0.3 and 0.4 give 0.5.
      side[i] = std::sqrt(t_re * t_re + t_im * t_im);
    } else {
      side[i] = std::fabs(t_re);
    }
  }
  count = n;
}

float element_energy(int key, float ref) {
  EleData in;
  // Starts at 0 because energy_ele_gauss leaves w unwritten at a non-positive Jacobian; an element
  // that cannot be gathered also yields 0.
  float w = 0.0f;
  if (!gather_element(key, in)) return w;
  energy_ele_gauss(in.type, key, in.nodes.n, in.nodes.x.data(), in.nodes.y.data(), in.nodes.vp.data(), ref, in.nu(),
                   in.m1, in.m2, in.cur_dens, w, in.len);
  return w;
}

}  // namespace

void delta_bt_ele(int key, float* side, int& count) {
  // A polar model's solution is linear in x and y over each element: its jumps are read in x
  // and y, as those of H.
  CoordSystemScope scope;
  if (scope.saved() == kCoordPolar) control().coord_system = kCoordCartesian;
  jump_walk(JumpField::kFluxDensity, key, side, count,
            "DELTA_BT_ELE: Error in mesh: see the element of black colour!!");
}

void delta_ht_ele(int key, float* side, int& count) {
  CoordSystemScope scope;
  if (scope.saved() == kCoordPolar) control().coord_system = kCoordCartesian;
  jump_walk(JumpField::kFieldStrength, key, side, count,
            "DELTA_HT_ELE: Error in mesh: see the element of black colour!!");
}

void delta_bt_ele_com(int key, float* side, int& count) {
  jump_walk(JumpField::kComplexFluxDensity, key, side, count,
            "DELTA_BT_ELE: Error in mesh: check mesh around the element of black colour!!");
}

void c_delta_ht_ele(int key, float* side, int& count, float& spare) {
  spare = 0.0f;
  jump_walk(JumpField::kComplexFieldStrength, key, side, count,
            "DELTA_HT_ELE: Error in mesh: check mesh around the element of black colour!!");
}

void energy_ele_gauss(int type, int key, int n, const float* c1, const float* c2,
                      const float* vp, float ref, float nu, float m1, float m2, float j,
                      float& w, float rel_len) {
  const GaussRule rule = energy_rule(type);
  const int coord = control().coord_system;
  // The coefficient matrix of a type-5 element, read once at the first point that needs it.
  float m[kEleDim * kEleDim] = {};
  bool have_m = false;
  float sum = 0.0f;
  for (int p = 0; p < rule.npts; ++p) {
    const float s = rule.xi[p], t = rule.eta[p];
    const GeoMapping g = geo_mapping(type, c1, c2, s, t);
    const float det = g.det();
    // One bad point discards the whole sum, since w is written only after the last point.
    if (det <= 0.0f) return;
    if (type == 5 && !have_m) {
      ele_hier_matrix(n, key, m);
      have_m = true;
    }
    const float* mm = type == 5 ? m : nullptr;
    float b1 = 0.0f, b2 = 0.0f;
    ele_induc_disp_m(n, c1, c2, vp, type, mm, s, t, coord, b1, b2, rel_len);
    const float a = ele_interp_value_m(n, vp, type, mm, s, t);
    // With nu = 0.5, B = (2, 0), M = (1, 0), a - ref = 0.1 and j = 2 the terms are 1 - 1 - 0.2 =
    // -0.2. The reference potential matters only where j is not 0.
    const float f = 0.5f * nu * (b1 * b1 + b2 * b2) - nu * (b1 * m1 + b2 * m2) - (a - ref) * j;
    float c = det * f * rule.w[p];
    // The radius is that of the Gauss point, so the weight varies within the element.
    if (coord == kCoordPolar) c *= g.r;
    if (coord == kCoordRz) c *= kTwoPi * g.r;
    sum += c;
  }
  w = sum;
}

void delta_energy_ele(int key, float ref, float* side, int& count) {
  CoordSystemScope scope;
  // Must come before the first element_energy: energy_ele_gauss reads the coordinate system and
  // would otherwise weight each point with r. An r-z model is not switched and keeps its 2 pi r.
  if (scope.saved() == kCoordPolar) control().coord_system = kCoordCartesian;
  model::EleNodes nodes{};
  const int n = element_nodes(key, nodes);
  const float we = element_energy(key, ref);
  for (int i = 0; i < n; ++i) {
    const int a = nodes[static_cast<std::size_t>(i)];
    const int b = nodes[static_cast<std::size_t>((i + 1) % n)];
    const int nb = model::get_ele_nbr_other(key, a, b);
    // Each neighbour's energy is its own: one that yields none counts as 0.
    side[i] = nb == 0 ? 0.0f : std::fabs(element_energy(nb, ref) - we);
  }
  count = n;
}

float mean_vp_nodes() {
  const model::NodTable& nt = model::db().nod_table;
  // Summed in double so that small potentials are not lost against a large running sum. Keys run
  // from 1 to the high-water mark with gaps, hence the separate count.
  double sum = 0.0;
  int count = 0;
  for (int k = 1; k <= nt.hwm; ++k) {
    if (!nt.in_use(k)) continue;
    sum += nt.vp_re[static_cast<std::size_t>(k)];
    ++count;
  }
  return count > 0 ? static_cast<float>(sum / count) : 0.0f;
}

}  // namespace quelm::calc
