/*
 * Places path points in local coordinates from the node table of the element type and maps them to
 * model coordinates with its geometry functions; edge_local_point starts from path_centre_local,
 * and local_to_model takes the result of either.
 */
#include "calc/eval/element_path_points.h"

#include "calc/fe/field_constants.h"
#include "calc/fe/shape_functions.h"

namespace quelm::calc {

void path_centre_local(int type, float& xi, float& eta) {
  const bool triangle = type == 1 || type == 3 || type == 5;
  xi = triangle ? 1.0f / 3.0f : 0.0f;
  eta = xi;
}

void edge_local_point(int type, int k, float& xi, float& eta) {
  // The centre is set first, so a refused type or edge number leaves it in xi and eta.
  path_centre_local(type, xi, eta);
  float rx[kEleDim] = {}, ry[kEleDim] = {};
  ele_type_tab(type, rx, ry);
  const int g = ele_geo_nodes(type);
  if (k < 1 || g == 0) return;
  switch (type) {
    case 1:
    case 2: {
      if (k > g) return;
      // With three corners, k = 3 gives j = 0, which closes the last edge on the first corner.
      const int j = k % g;  // the next corner, 0-based
      xi = 0.5f * (rx[k - 1] + rx[j]);
      eta = 0.5f * (ry[k - 1] + ry[j]);
      return;
    }
    case 3:
    case 4: {
      if (k > g) return;
      const int mid = 2 * ((k + 1) / 2);  // 1-2 -> 2, 3-4 -> 4, ...
      xi = rx[mid - 1];
      eta = ry[mid - 1];
      return;
    }
    case 5:
      if (k > 3) return;
      xi = rx[g + k - 1];
      eta = ry[g + k - 1];
      return;
    default: return;
  }
}

void local_to_model(int type, const float* x, const float* y, float xi, float eta, float& px,
                    float& py) {
  px = 0.0f;
  py = 0.0f;
  for (int i = 0; i < ele_geo_nodes(type); ++i) {
    const float n = geo_shape_val(type, i + 1, xi, eta);
    px += x[i] * n;
    py += y[i] * n;
  }
}

}  // namespace quelm::calc
