// The frame of a polar model's elements in the time-harmonic assembly: an element integrated in
// x-y (round the centre) is the one the evaluation of its field and density also takes in x-y,
// and every other one is integrated in (r, phi) as it is evaluated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/solver_flag.h"
#include "calc/ac/ac_system.h"
#include "calc/ac_models.h"
#include "calc/eval/ec_density.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/element_nodes.h"
#include "calc/field_models.h"
#include "calc/solver/sparse_lu.h"
#include "model/db/model_db.h"

namespace quelm::magstat {
namespace ac_polar_frame_test {
namespace {

// Discs of conducting material meshed in rings about the centre, with rings close to the centre
// for their size (the first rings outside the centre fan) and elements on both sides of the
// angle pi, where the polar angle jumps by 2 pi.
struct Case {
  const char* name;
  std::vector<std::pair<double, int>> zones;  // ring radii (m) and ring counts
  int sectors;
  bool quads;
};

TEST(AcPolarFrame, EveryElementIsAssembledInTheFrameItIsEvaluatedIn) {
  const Case cases[] = {
      {"fine centre, 24 sectors", {{0.004, 1}, {0.02, 8}, {0.03, 4}}, 24, false},
      {"coarse centre, 12 sectors", {{0.002, 1}, {0.01, 2}, {0.03, 4}}, 12, false},
      {"quadrilaterals, 8 sectors", {{0.003, 1}, {0.012, 3}, {0.03, 3}}, 8, true},
      {"odd sector count", {{0.005, 1}, {0.02, 5}}, 9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    const test::Model m = test::ring_model(test::ring_radii(c.zones), c.sectors, {{1.0f}},
                                           [](double, double) { return 0; }, false, c.quads);
    test::set_conductor(m.se[0], 1e7f);
    control().coord_system = kCoordPolar;
    control().problem_type = kProblemMagnetodynamic;
    control().field_freq = 100.0f;
    set_solver_flag(1);
    calc::AcSystem s;
    ASSERT_EQ(calc::c_number_eqs(s), 0);
    s.clear_rhs();
    calc::sparse_lu_clear();
    ASSERT_EQ(calc::c_ele_sys_first(1, s), 0);
    ASSERT_EQ(s.records.size(), s.elements.size());
    int xy = 0, polar = 0;
    for (std::size_t p = 0; p < s.elements.size(); ++p) {
      calc::EleData e;
      ASSERT_TRUE(calc::gather_element(s.elements[p], e));
      const bool evaluated_in_xy = calc::element_compute_coords(e.nodes) == kCoordCartesian;
      EXPECT_EQ(s.records[p].xy_form, evaluated_in_xy) << "element " << s.elements[p];
      ++(evaluated_in_xy ? xy : polar);
    }
    // Both frames occur: the centre fan in x-y, the rings further out in (r, phi).
    EXPECT_GE(xy, c.sectors);
    EXPECT_GT(polar, xy);
    EXPECT_EQ(control().coord_system, kCoordPolar);
  }
}


// A conducting disc turning in the field A0 exp(-j phi) of one pole pair given on the outer
// circle: mesh and field are the same after a turn by one sector, and so is the density shown
// in an element and in the same element of any other sector (in magnitude; its phase turns
// with the sector). Elements assembled in one frame and evaluated in the other break this in
// the sector across the angle pi and on the ring just outside the centre fan.
TEST(AcPolarFrame, DensityOfTheTurningDiscIsTheSameInEverySector) {
  struct Disc {
    const char* name;
    std::vector<std::pair<double, int>> zones;
    int sectors;
  };
  const Disc discs[] = {
      {"fine centre, 24 sectors", {{0.004, 1}, {0.02, 8}, {0.03, 4}}, 24},
      {"36 sectors", {{0.003, 1}, {0.02, 10}, {0.03, 3}}, 36},
  };
  constexpr double kDisc = 0.02, kOmega = 2.0 * M_PI * 50.0, kA0 = 1e-3;
  for (const Disc& c : discs) {
    SCOPED_TRACE(c.name);
    reset_state();
    const std::vector<double> radii = test::ring_radii(c.zones);
    const test::Model m = test::ring_model(radii, c.sectors, {{1.0f}, {1.0f}},
                                           [](double r, double) { return r < kDisc ? 1 : 0; });
    test::set_conductor(m.se[1], 1e7f);
    auto& st = model::db().se_table;
    st.vel_sys[static_cast<std::size_t>(m.se[1])] = 2;  // a rotation
    st.velo_2[static_cast<std::size_t>(m.se[1])] = static_cast<float>(0.5 * kOmega);
    test::set_rotating_boundary(m.boundary_nodes, kA0);
    ASSERT_EQ(test::solve_ac(kOmega, kCoordPolar), 0);
    const std::size_t per_sector = 2 * radii.size() - 1;
    ASSERT_EQ(m.elements.size(), per_sector * static_cast<std::size_t>(c.sectors));
    auto shown = [&](std::size_t e) {
      int kind = 0;
      float xw = 0.0f, yw = 0.0f, jr = 0.0f, ji = 0.0f;
      calc::calc_ec_density(m.elements[e], kind, 1.0f / 3.0f, 1.0f / 3.0f, xw, yw, jr, ji);
      return std::abs(std::complex<double>(jr, ji));
    };
    double scale = 0.0, worst = 0.0;
    std::size_t worst_e = 0;
    for (std::size_t j = 0; j < per_sector; ++j) {
      if (m.element_material[j] != 1) continue;
      const double first = shown(j);
      scale = std::max(scale, first);
      for (std::size_t k = 1; k < static_cast<std::size_t>(c.sectors); ++k) {
        const std::size_t e = k * per_sector + j;
        if (const double d = std::fabs(shown(e) - first); d > worst) {
          worst = d;
          worst_e = e;
        }
      }
    }
    ASSERT_GT(scale, 0.0);
    EXPECT_LT(worst, 1e-3 * scale) << "element " << m.elements[worst_e] << ", scale " << scale;
  }
}

}  // namespace
}  // namespace ac_polar_frame_test
}  // namespace quelm::magstat
