#include "calc/fe/element_interp.h"

#include <cmath>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "calc/fe/element_nodes.h"
#include "calc/fe/field_constants.h"
#include "calc/fe/shape_functions.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_relations.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "calc/fe/transf_matr.h"

namespace quelm::calc {

namespace {
// A node this near the origin, as a share of the model's length, leaves the element's angles
// undefined: the element is taken in cartesian form.
constexpr double kNodeAtOrigin = 0.0224;
}  // namespace

float ele_interp_value_m(int n, const float* v, int type, const float* m, float xi, float eta) {
  if (n > kEleDim) n = kEleDim;
  float result = 0.0f;
  if (type == 5 && m != nullptr) {
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) result += v[i] * m[ele_idx(j, i)] * shape_val(type, j + 1, xi, eta);
    }
  } else if (type <= 5) {
    for (int i = 0; i < n; ++i) result += v[i] * shape_val(type, i + 1, xi, eta);
  }
  return result;
}

void ele_interp_value(int n, const float* v, int type, int key, float xi, float eta,
                      float& result) {
  float m[kEleDim * kEleDim] = {};
  if (type == 5) ele_hier_matrix(n, key, m);
  result = ele_interp_value_m(n, v, type, type == 5 ? m : nullptr, xi, eta);
}

void ele_hier_matrix(int n, int key, float* m) {
  n = std::clamp(n, 0, kEleDim);
  std::fill_n(m, kEleDim * kEleDim, 0.0f);
  auto& et = model::db().ele_table;
  if (!et.in_use(key)) {
    for (int i = 0; i < n; ++i) m[ele_idx(i, i)] = 1.0f;
    return;
  }
  EleData e;
  gather_required_element(key, e);
  const int type = e.type;
  if (type != 5) {
    for (int i = 0; i < n; ++i) m[ele_idx(i, i)] = 1.0f;
  } else {
    EleNodeData& d = e.nodes;
    to_model_coords(d);
    const int coord = control().coord_system;
    // Orientation of the edge of each mid-side node: +1 for the element found first among the
    // elements that hold the node (when its key is not above the second one's) or for a node of
    // one element only, -1 otherwise.
    const int geo = ele_geo_nodes(type);
    float sign[kEleDim];
    std::vector<std::int32_t> holders;
    for (int i = 0; i < kEleDim; ++i) sign[i] = 1.0f;
    for (int i = geo; i < d.n; ++i) {
      const int count = model::get_nd_ele_scan(d.keys[i], holders);
      if (count > 1 && !(holders[0] == key && key <= holders[1])) sign[i] = -1.0f;
    }
    float xi[kEleDim], eta[kEleDim];
    ele_type_tab(type, xi, eta);
    // A distorted element has been shown on the message line by the transformation; the
    // matrix then stays the unit matrix, and the values interpolated with it are those of the
    // element's nodes as stored.
    if (!calc::transf_matr(n, geo, geo, d.x.data(), d.y.data(), xi, eta, std::fabs(e.nu1), type,
                           field_shape_set(5), field_shape_set(1), sign, m, coord)
             .ok()) {
      std::fill_n(m, kEleDim * kEleDim, 0.0f);
      for (int i = 0; i < n; ++i) m[ele_idx(i, i)] = 1.0f;
    }
    // The node scan moved the element cursor: back to the element.
    gather_required_element(key, e);
  }
}

void ele_near_origin(const float* r, const float* phi, int n, int& flag) {
  float x[kEleDim], y[kEleDim];
  if (n > kEleDim) n = kEleDim;
  for (int i = 0; i < n; ++i) {
    x[i] = r[i] < 1e-15f ? 0.0f : r[i] * std::cos(phi[i]);
    y[i] = r[i] < 1e-15f ? 0.0f : r[i] * std::sin(phi[i]);
    if (model::near_model_origin(x[i], y[i], kNodeAtOrigin)) {
      flag = 1;
      return;
    }
  }
  for (int j = 0; j < n; ++j) {
    const int k = (j + 1) % n;
    if (x[k] * y[j] - x[j] * y[k] < 0.0f) continue;
    const float mx = 0.5f * (x[j] + x[k]), my = 0.5f * (y[j] + y[k]);
    const float ex = x[k] - x[j], ey = y[k] - y[j];
    if (mx * mx + my * my > ex * ex + ey * ey) {
      flag = 0;
      return;
    }
  }
  flag = 1;
}

void mark_refine_all(std::span<const int> keys, int n, std::span<const float> errors, float t1,
                     float t2, std::span<int> keys_out, std::span<int> marks, int& count) {
  if (n <= 0) {
    count = 0;
    return;
  }
  const float threshold = t1 + t2;
  for (int i = 0; i < n; ++i) {
    keys_out[i] = keys[i];
    marks[i] = errors[i] > threshold ? 2 : 1;
  }
  count = n;
}

}  // namespace quelm::calc
