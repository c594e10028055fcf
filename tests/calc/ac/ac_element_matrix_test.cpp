// The element arrays of the time-harmonic solution: the motion term of a moving conductor
// weighs its points as the eddy term does, in every coordinate form.
#include <gtest/gtest.h>

#include <cmath>

#include "base/control_state.h"
#include "calc/ac/ac_element_matrix.h"

namespace quelm::calc {
namespace ac_element_matrix_test {
namespace {

// A small linear triangle with its corner at (r0, 0), conducting and moving along the second
// coordinate, integrated in the form `coord`.
AcEleArrays moving_triangle(int coord, float r0) {
  static float x[kEleDim], y[kEleDim];
  const float h = 0.004f;
  const float xs[3] = {r0, r0 + h, r0}, ys[3] = {0.0f, 0.0f, h};
  for (int i = 0; i < 3; ++i) {
    x[i] = xs[i];
    y[i] = ys[i];
  }
  AcEleInput in;
  in.n = 3;
  in.ng = ele_geo_nodes(1);
  in.x = x;
  in.y = y;
  in.sigma = 1e7;
  in.omega_sigma = 314.0 * in.sigma;
  in.vy = 5.0;
  in.moving = true;
  in.coord_system = coord;
  in.rule = ac_element_rule(1);
  in.field = field_shape_set(1);
  in.geo = geo_shape_set(1);
  AcEleArrays out;
  c_ele_matrix(in, out);
  return out;
}

// In r-z the volume of a ring is 2 pi r dr dz: against the same triangle in x-y, every entry of
// the eddy matrix Mw and of the motion matrix V carries the radius of the ring, about r0.
TEST(AcElementMatrix, AxisymmetricMotionTermCarriesTheRadiusAsTheEddyTermDoes) {
  struct Case {
    float r0;
  };
  for (const Case& k : {Case{1.0f}, Case{0.1f}, Case{0.02f}}) {
    const AcEleArrays xy = moving_triangle(kCoordCartesian, k.r0);
    const AcEleArrays rz = moving_triangle(kCoordRz, k.r0);
    ASSERT_FALSE(xy.bad || rz.bad);
    const double tol = 0.004 / k.r0;  // the radius varies by the element's size over it
    int compared = 0;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        const auto ij = static_cast<std::size_t>(ele_idx(i, j));
        EXPECT_NEAR(rz.mw[ij] / xy.mw[ij] / k.r0, 1.0, tol) << k.r0 << " Mw " << i << j;
        if (std::fabs(xy.v[ij]) < 1e-6 * std::fabs(xy.mw[0])) continue;
        EXPECT_NEAR(rz.v[ij] / xy.v[ij] / k.r0, 1.0, tol) << k.r0 << " V " << i << j;
        ++compared;
      }
    }
    EXPECT_GT(compared, 0) << k.r0;
  }
}

}  // namespace
}  // namespace ac_element_matrix_test
}  // namespace quelm::calc
