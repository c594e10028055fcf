// The flux density of a picked element over the positions: largest flux density, dominant
// order, the window's frequency factor, the conductivity, and the present field of short runs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/losses/element_flux_view.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/mesh/element_geometry.h"
#include "loss_fixture.h"
#include "calc/losses/magnet_losses.h"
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

// The flux-density arrow of the element at every position, all from its centre; the first
// sample's is drawn last and wide, |B| / bmax of 0.05 of the window long.
TEST_F(ElementFluxViewTest, ArrowsOfEveryPositionTheFirstOneWide) {
  std::vector<std::string> calls;
  grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
  grf::view().graphics_on = 1;
  float x0 = 0.0f, x1 = 0.0f, y0 = 0.0f, y1 = 0.0f;
  grf::g_get_window(x0, x1, y0, y1);
  const float scale = 0.05f * std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
  run.steps = 12;
  const int e = element([](double t, float& b1, float& b2) {
    b1 = static_cast<float>(1.5 * std::cos(t));
    b2 = 0.0f;
  });
  int type = 0;
  float cx = 0.0f, cy = 0.0f;
  model::get_ele_centre(e, type, cx, cy);
  auto at = [](const std::string& line, float x, float y) {
    const std::vector<float> v = grf::test::logged_numbers(line);
    return v.size() == 2 && std::fabs(v[0] - x) < 1e-4f && std::fabs(v[1] - y) < 1e-4f;
  };
  // The arrows start at the element centre; `last` the call index of the last one.
  auto arrows = [&](std::size_t& last) {
    int n = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].rfind("move ", 0) == 0 && at(calls[i], cx, cy)) {
        ++n;
        last = i;
      }
    }
    return n;
  };
  // The line width in force at call index i.
  auto width_at = [&](std::size_t i) {
    while (i > 0 && calls[i].rfind("lwidth ", 0) != 0) --i;
    return calls[i];
  };
  view(e);
  std::size_t last = 0;
  // 13 samples over one period; those at 90 and 270 degrees carry no field.
  EXPECT_EQ(arrows(last), 11);
  EXPECT_EQ(width_at(last), "lwidth 16600");
  // The last arrow is that of the first sample (1.5, 0) T, the largest: scale long along x.
  bool tip = false;
  for (std::size_t i = last; i < calls.size() && calls[i] != "lwidth 0"; ++i)
    tip = tip || ((calls[i].rfind("draw ", 0) == 0 || calls[i].rfind("move ", 0) == 0) &&
                  at(calls[i], cx + scale, cy));
  EXPECT_TRUE(tip);

  // A short run: one wide arrow of the present field.
  calls.clear();
  run.steps = 2;
  const int f = element(alternating(1.5f));
  model::get_ele_centre(f, type, cx, cy);
  view(f);
  EXPECT_EQ(arrows(last), 1);
  EXPECT_EQ(width_at(last), "lwidth 16600");
}

TEST_F(ElementFluxViewTest, ConductivityOfTheElementOrOfTheMagnets) {
  set_shared_magnet_conductivity(6.7e5f);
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
