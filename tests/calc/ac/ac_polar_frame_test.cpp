// The frame of a polar model's elements in the time-harmonic assembly: an element integrated in
// x-y (round the centre) is the one the evaluation of its field and density also takes in x-y,
// and every other one is integrated in (r, phi) as it is evaluated.
#include <gtest/gtest.h>

#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/solver_flag.h"
#include "calc/ac/ac_system.h"
#include "calc/ac_models.h"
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

}  // namespace
}  // namespace ac_polar_frame_test
}  // namespace quelm::magstat
