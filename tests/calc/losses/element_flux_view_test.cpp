// The flux density of a picked element over the positions: largest flux density, dominant
// order, the window's frequency factor, the conductivity, and the present field of short runs.
#include <gtest/gtest.h>

#include <cmath>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/losses/element_flux_view.h"
#include "loss_fixture.h"
#include "model/materials/material_state.h"
#include "run_fixture.h"

namespace quelm::calc::test {
namespace element_flux_view_test {

class ElementFluxViewTest : public ::testing::Test {
 protected:
  void SetUp() override { control().coord_system = kCoordCartesian; }
  int element(const FieldOfAngle& field, float conduc = 0.0f, float my = 0.0f) {
    RegionSpec spec;
    spec.nu = 0.5f;
    spec.my = my;
    spec.se.conduc = conduc;
    return stored_element(run, spec, field, uniform_field(0.3f, 0.4f));
  }
  ElementFluxView view(int e, int j = 1) {
    ElementFluxView v;
    calc_fe_loss_el_pos(e, 1, 1, j, v);
    return v;
  }
  RotationRun run;
};

TEST_F(ElementFluxViewTest, ValuesOfTheStoredPositions) {
  const int e = element([](double t, float& b1, float& b2) {
    b1 = static_cast<float>(1.2 * std::cos(t) + 0.3 * std::cos(3.0 * t));
    b2 = static_cast<float>(0.5 * std::sin(t));
  });
  const ElementFluxView v = view(e);
  EXPECT_EQ(v.order, 1.0f);
  EXPECT_NEAR(v.ratio, 1.0f, 1e-5f);
  EXPECT_NEAR(v.bmax, 1.5f, 2e-3f);
  EXPECT_NEAR(v.bx, 1.5f, 1e-3f);  // the first sample
  EXPECT_NEAR(v.by, 0.0f, 1e-3f);
  EXPECT_EQ(v.sigma, 0.0f);
  // Nothing at all while the display is not active.
  ElementFluxView idle;
  idle.bmax = -1.0f;
  calc_fe_loss_el_pos(e, 0, 1, 1, idle);
  EXPECT_EQ(idle.bmax, -1.0f);
}

TEST_F(ElementFluxViewTest, AWeakFieldHasNoDominantOrder) {
  const int e = element([](double t, float& b1, float& b2) {
    b1 = static_cast<float>(0.003 * std::cos(t));
    b2 = 0.0f;
  });
  EXPECT_EQ(view(e).order, 0.0f);
}

TEST_F(ElementFluxViewTest, ShortRunsShowThePresentField) {
  run.steps = 2;
  const int e = element(alternating(1.5f));
  const ElementFluxView v = view(e);
  EXPECT_NEAR(v.bmax, 0.5f, 1e-4f);  // (0.3, 0.4) T of the solution
  EXPECT_NEAR(view(e, 0).bmax, 0.5f, 1e-4f);
}

TEST_F(ElementFluxViewTest, ConductivityOfTheElementOrOfTheMagnets) {
  model::material_state().mat_defaults.magnet_conductivity = 6.7e5f;
  struct Case {
    const char* what;
    float conduc, my, want;
  };
  const Case cases[] = {
      {"iron", 0.0f, 0.0f, 0.0f},
      {"conducting", -2e6f, 0.0f, 2e6f},
      {"magnet without its own", 0.0f, 1.1f, 6.7e5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(view(element(alternating(1.0f), c.conduc, c.my)).sigma, c.want);
  }
}

}  // namespace element_flux_view_test
}  // namespace quelm::calc::test
