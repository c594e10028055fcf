// The flux density of a stored element at a local point: in a polar model an element that
// touches the centre is evaluated in cartesian form, every other one in polar form.
#include <gtest/gtest.h>

#include <cmath>

#include "base/control_state.h"
#include "calc/eval/ele_field_at_point.h"
#include "grf/grf_primitives.h"
#include "calc/losses/loss_fixture.h"

namespace quelm::calc::test {
namespace ele_field_at_point_test {

struct Field {
  float re[2], im[2];
};

Field field_at(int key, int coord) {
  control().coord_system = coord;
  Field f{};
  ele_field_at_point(key, 0.3f, 0.3f, f.re, f.im);
  return f;
}

TEST(EleFieldAtPoint, AnElementAtThePolarCentreIsEvaluatedInCartesianForm) {
  grf::g_window(-10.0f, 10.0f, -10.0f, 10.0f);
  RegionSpec centre, away;
  centre.size = 1.0f;
  centre.cells = 1;
  away = centre;
  away.x0 = away.y0 = 3.0f;
  const Region rc = add_region(centre, uniform_field(0.5f, 0.3f));
  const Region ra = add_region(away, uniform_field(0.5f, 0.3f));
  for (int e : rc.elements) {
    SCOPED_TRACE(e);
    const Field cart = field_at(e, kCoordCartesian);
    EXPECT_NEAR(cart.re[0], 0.5f, 1e-5f);
    EXPECT_NEAR(cart.re[1], 0.3f, 1e-5f);
    const Field polar = field_at(e, kCoordPolar);
    EXPECT_EQ(control().coord_system, kCoordPolar);  // restored
    EXPECT_NEAR(polar.re[0], 0.5f, 1e-5f);
    EXPECT_NEAR(polar.re[1], 0.3f, 1e-5f);
    EXPECT_TRUE(std::isfinite(polar.im[0]) && std::isfinite(polar.im[1]));
  }
  // Away from the centre the polar components (Br, Bphi) come back: at about 45 degrees
  // Br ~ (0.5 + 0.3) / sqrt 2, Bphi ~ (0.3 - 0.5) / sqrt 2.
  for (int e : ra.elements) {
    SCOPED_TRACE(e);
    const Field polar = field_at(e, kCoordPolar);
    EXPECT_NEAR(polar.re[0], 0.8f / std::sqrt(2.0f), 0.09f);
    EXPECT_NEAR(polar.re[1], -0.2f / std::sqrt(2.0f), 0.09f);
  }
}

// The second potential column is the imaginary part only in a time-harmonic solution; a
// transient solution keeps the potential of the step before there, a static one whatever an
// earlier solution left. Neither has an imaginary flux density.
TEST(EleFieldAtPoint, OnlyATimeHarmonicSolutionHasAnImaginaryPart) {
  RegionSpec spec;
  spec.cells = 1;
  const Region r = add_region(spec, uniform_field(0.5f, 0.3f));
  model::NodTable& t = model::db().nod_table;
  for (int n : r.nodes) {
    const auto k = static_cast<std::size_t>(n);
    t.vp_im[k] = uniform_field(0.2f, 0.1f)(t.x[k], t.y[k]);
  }
  struct Case {
    int problem;
    float im1, im2;
  };
  for (const Case& c : {Case{kProblemMagnetodynamic, 0.2f, 0.1f}, Case{kProblemMagnetostatic, 0, 0},
                        Case{kProblemTransient, 0, 0}}) {
    SCOPED_TRACE(c.problem);
    control().problem_type = c.problem;
    const Field f = field_at(r.elements.front(), kCoordCartesian);
    EXPECT_NEAR(f.re[0], 0.5f, 1e-5f);
    EXPECT_NEAR(f.re[1], 0.3f, 1e-5f);
    EXPECT_NEAR(f.im[0], c.im1, 1e-5f);
    EXPECT_NEAR(f.im[1], c.im2, 1e-5f);
  }
}

}  // namespace ele_field_at_point_test
}  // namespace quelm::calc::test
