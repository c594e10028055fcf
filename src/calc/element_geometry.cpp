/*
 * Interpolates nodal values inside an element, tests whether an element lies near the origin and
 * marks elements for refinement, in three functions that do not call each other.
 */
#include "calc/element_geometry.h"

#include <cmath>

#include "calc/field_constants.h"
#include "calc/shape_functions.h"
#include "grf/grf_state.h"

namespace quelm::calc {

float ele_interp_value_m(int n, const float* v, int type, const float* m, float xi, float eta) {
  if (n > kEleDim) n = kEleDim;
  float result = 0.0f;
  // Type 5 weights shape function j + 1 by the sum of m(j, i) v[i]; without m it takes the plain
  // sum below.
  if (type == 5 && m != nullptr) {
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) result += v[i] * m[ele_idx(j, i)] * shape_val(type, j + 1, xi, eta);
    }
  } else if (type <= 5) {
    for (int i = 0; i < n; ++i) result += v[i] * shape_val(type, i + 1, xi, eta);
  }
  return result;
}

void ele_near_origin(const float* r, const float* phi, int n, int& flag) {
  float ou, ov;
  grf::g_window_to_norm(0.0f, 0.0f, ou, ov);
  float x[kEleDim], y[kEleDim];
  if (n > kEleDim) n = kEleDim;
  for (int i = 0; i < n; ++i) {
    x[i] = r[i] < 1e-15f ? 0.0f : r[i] * std::cos(phi[i]);
    y[i] = r[i] < 1e-15f ? 0.0f : r[i] * std::sin(phi[i]);
    float u, v;
    grf::g_window_to_norm(x[i], y[i], u, v);
    // Measured in normalised window coordinates, so the result depends on the current view: closer
    // than about 0.045 counts as near.
    if ((u - ou) * (u - ou) + (v - ov) * (v - ov) < 0.002f) {
      flag = 1;
      return;
    }
  }
  for (int j = 0; j < n; ++j) {
    const int k = (j + 1) % n;
    // Edges running counterclockwise about the origin are skipped. Another edge clears the flag
    // when its midpoint is farther off than its own length: (3, 1) to (3, 0) gives 9.25 > 1.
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
