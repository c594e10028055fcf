// The area, current density and current of a superelement in each coordinate system: a
// winding's current spread over the superelement comes back whole, and area times density is
// the current.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "base/numbers.h"
#include "qsl/dev_model_fixture.h"
#include "model/windings/sr_current_density.h"

namespace quelm::qsl::test {
namespace region_area_measure_test {
namespace {

// The fixture's rectangle (x 0 to 40 mm, y 0 to 20 mm) laid as a quarter ring: x becomes the
// radius 20 mm + x, y the angle 0 to 90 degrees. Superelement A (x below 20 mm) is then the
// quarter ring from 20 to 40 mm, each element straight in (r, phi).
void lay_as_quarter_ring() {
  model::NodTable& t = model::db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    const double r = 0.02 + t.x[u], phi = t.y[u] / 0.02 * (kPiDouble / 2.0);
    t.x[u] = static_cast<float>(r * std::cos(phi));
    t.y[u] = static_cast<float>(r * std::sin(phi));
  }
}

double area_number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

struct AreaCase {
  const char* what;
  int coord;
  bool ring;
  double area_mm2;  // the superelement's area in the model's measure
};

class AreaMeasure : public DevModelFixture, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(AreaMeasure, AWindingsCurrentComesBackWholeAsAreaTimesDensity) {
  const AreaCase& c = GetParam();
  control().coord_system = c.coord;
  if (c.ring) lay_as_quarter_ring();
  // Winding 1: 20 turns of 4 A, spread over subregion 1 (superelement A alone).
  model::set_sr_curd(sr_1);
  const std::string a = k(se_a);
  const double area = area_number(eval("get_spel_data('area', " + a + ")"));
  const double density = area_number(eval("get_spel_data('curd', " + a + ")"));
  const double current = area_number(eval("get_spel_data('cur', " + a + ")"));
  EXPECT_NEAR(area, c.area_mm2, 1e-3 * c.area_mm2);
  EXPECT_NEAR(current, 80.0, 1e-3 * 80.0);
  EXPECT_NEAR(area * density, current, 1e-3 * 80.0);
  // The elements' areas add up to the superelement's.
  double sum = 0.0;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int w = 0; w < 2; ++w)
        sum += area_number(eval("get_elem_data('area', " + k(element(i, j, w)) + ")"));
  EXPECT_NEAR(sum, area, 1e-3 * area);
}

INSTANTIATE_TEST_SUITE_P(
    CoordinateSystems, AreaMeasure,
    ::testing::Values(AreaCase{"cartesian", kCoordCartesian, false, 400.0},
                      AreaCase{"rz", kCoordRz, false, 400.0},
                      // The quarter ring: pi / 4 (40^2 - 20^2) mm2, not the area of its chords.
                      AreaCase{"polar", kCoordPolar, true, kPiDouble / 4.0 * 1200.0}),
    [](const ::testing::TestParamInfo<AreaCase>& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace region_area_measure_test
}  // namespace quelm::qsl::test
