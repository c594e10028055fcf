// The field of the current-sheet stator alone, solved linearly over the whole circle: the iron
// yoke outside and the free inner edge of the air band (which acts as ideal iron) hold the
// field of the sheet in the thin gap between them. The radial flux density along the middle of
// the air band is a sine of the machine's pole pairs: every other harmonic below the first
// harmonic of the cells stays small.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "base/control_state.h"
#include "calc/fe/element_flux.h"
#include "calc/field_models.h"
#include "model/db/point_search.h"
#include "model/templates/gw_stator_template.h"
#include "model/templates/template_fixture.h"

namespace quelm::magstat {
namespace gw_stator_field_test {

constexpr double kPi = std::numbers::pi;

class GwStatorField : public model::test::TemplateFixture {};

// Radial flux density (T) of the element at radius r and angle phi.
double radial_b(double r, double phi) {
  int key = 0, status = 0;
  model::find_ele_at_xy(static_cast<float>(r * std::cos(phi)),
                        static_cast<float>(r * std::sin(phi)), key, status);
  EXPECT_GT(key, 0) << phi;
  if (key <= 0) return 0.0;
  float br = 0.0f, bphi = 0.0f;
  calc::ele_induc(key, br, bphi);
  return br;
}

TEST_F(GwStatorField, TheAirBandSeesASineOfThePolePairs) {
  struct Case {
    int poles;
    float gap_factor;  // mesh factor near the air gap: the cells per pitch
  } cases[] = {{4, 3.0f}, {6, 2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.poles);
    fresh();
    control().ndchn_with_nodes = 1;
    // Bore 50 mm, outside 70 mm, air-gap share 1 mm, 100 kA/m, 10 turns.
    model::TplPar par{70.0f, 50.0f, 1.0f, c.gap_factor, 1.0f, 100.0f, 10.0f, 1.0f};
    model::TplGpar gpar{};
    model::TplIpar ipar{c.poles, c.poles};
    int ierr = -1;
    model::nodechain_gw_stator(par, gpar, ipar, ierr);
    ASSERT_EQ(ierr, 0);
    const model::GwCounts counts = model::gw_counts(model::gw_dims(par, gpar, ipar), 0);
    const int cells = counts.cells();
    ASSERT_GE(cells, 9);
    ASSERT_EQ(test::solve_linear(kCoordPolar), 0);

    const double g = 0.0015, r = 0.050 - g / 2.0;
    const int samples = 16 * cells * c.poles;
    std::vector<double> b(static_cast<std::size_t>(samples));
    for (int j = 0; j < samples; ++j) {
      b[static_cast<std::size_t>(j)] = radial_b(r, 2.0 * kPi * (j + 0.5) / samples);
    }
    // Harmonics by mechanical order; the first of the cells is (2 cells - 1) x pole pairs.
    const int p = c.poles / 2;
    const int cell_order = (2 * cells - 1) * p;
    std::vector<double> amp(static_cast<std::size_t>(cell_order));
    for (int m = 1; m < cell_order; ++m) {
      std::complex<double> s = 0.0;
      for (int j = 0; j < samples; ++j) {
        const double t = 2.0 * kPi * (j + 0.5) / samples;
        s += b[static_cast<std::size_t>(j)] * std::polar(1.0, -m * t);
      }
      amp[static_cast<std::size_t>(m)] = 2.0 * std::abs(s) / samples;
    }
    const double fundamental = amp[static_cast<std::size_t>(p)];
    EXPECT_GT(fundamental, 0.05);
    for (int m = 1; m < cell_order; ++m) {
      if (m == p) continue;
      EXPECT_LT(amp[static_cast<std::size_t>(m)], 0.03 * fundamental) << "order " << m;
    }
  }
}

}  // namespace gw_stator_field_test
}  // namespace quelm::magstat
