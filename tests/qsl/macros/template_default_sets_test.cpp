// Every template builds a sound, solvable model from its default set, as a designer builds it:
// the set (the fixture of tests/fixtures/default_sets) with the variables its reader needs
// beyond the catalogue's lines runs through `pre_models`, after the part it works on where it
// works on one; a template that lays node chains only is then meshed by create_mesh, and where
// the template leaves the boundary condition to the designer, the script sets value zero on the
// part's boundary away from the air gap. The whole mesh is then conforming, every element has
// an area of its own, no angle of an element is below one degree (mirrors and copies included)
// and the boundary conditions define the potential, as the checks before a solution ask.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/mesh/element_geometry.h"
#include "model/regions/boundary_chains.h"
#include "model/mesh_model_helpers.h"
#include "qsl/macros/pre_models_fixture.h"
#include "qsl/macros/template_default_cases.h"

namespace quelm::qsl::test {
namespace template_default_sets_test {

using template_default_cases::Case;
using template_default_cases::case_name;
using template_default_cases::kCases;
using template_default_cases::kZeroArc;
using template_default_cases::variables;

// The smallest angle of an element at its corners, in degrees.
double least_angle(int element) {
  int type = 0;
  const std::vector<int> c = model::test::corners_of(element, type);
  double least = 180.0;
  const std::size_t n = c.size();
  for (std::size_t i = 0; i < n; ++i) {
    float x0, y0, x1, y1, x2, y2;
    model::node_xy(c[(i + n - 1) % n], x0, y0);
    model::node_xy(c[i], x1, y1);
    model::node_xy(c[(i + 1) % n], x2, y2);
    const double ax = x0 - x1, ay = y0 - y1, bx = x2 - x1, by = y2 - y1;
    const double angle = std::atan2(std::abs(ax * by - ay * bx), ax * bx + ay * by);
    least = std::min(least, angle * 180.0 / std::numbers::pi);
  }
  return least;
}

// The model in hand is sound: a conforming mesh, every element with an area of its own and no
// angle below one degree, and boundary conditions that define the potential.
void expect_sound_model() {
  const model::test::MeshCheck m = model::test::expect_closed_mesh();
  EXPECT_GT(m.elements, 0);
  const model::EleTable& t = model::db().ele_table;
  int without_area = 0, needles = 0;
  double least = 180.0;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    if (!model::ele_area_sound(k, t.type[static_cast<std::size_t>(k)])) ++without_area;
    const double a = least_angle(k);
    least = std::min(least, a);
    if (a < 1.0) ++needles;
  }
  EXPECT_EQ(without_area, 0);
  EXPECT_EQ(needles, 0) << "smallest angle " << least << " degrees";
  int bc_status = 0;
  model::chk_bcond_nodes(bc_status);
  EXPECT_EQ(bc_status, 0) << "the boundary conditions do not define the potential";
}

class TemplateDefaultSet : public template_default_cases::TemplateDefaultBuild,
                           public ::testing::WithParamInterface<Case> {};

TEST_P(TemplateDefaultSet, BuildsASoundMeshFromItsDefaultSet) {
  build(GetParam());
  if (HasFatalFailure()) return;
  expect_sound_model();
}

INSTANTIATE_TEST_SUITE_P(Templates, TemplateDefaultSet, ::testing::ValuesIn(kCases), case_name);


// STATOR_6_MAGN over pole widths B1 about the default set's 60 mm (R1 18, A4 45 degrees, RP 35:
// the back meets the housing at x = 24.7 mm). A pole end beyond that builds a sound stator; a
// narrower pole, whose end lies inside the angle A4, would lay an outline that crosses itself
// and a housing twice over one arc, and a pole wider than the face circle whose flank corner
// lies beyond the pole end has no face to end on: both are refused with their own message,
// the model left as it was.
struct PoleWidth {
  float b1;                         // mm
  const char* refusal = nullptr;    // the message, or none: the stator is built
};

class Stator6MagnPoleWidth : public PreModelsFixture,
                             public ::testing::WithParamInterface<PoleWidth> {};

TEST_P(Stator6MagnPoleWidth, BuildsASoundStatorOrRefusesWithItsReason) {
  const PoleWidth& c = GetParam();
  const std::string set = variables("STATOR_6_MAGN");
  if (c.refusal == nullptr) {
    ASSERT_EQ(run(set + "m.magn_b1 = " + std::to_string(c.b1)), "");
    ASSERT_EQ(pre_models("STATOR_6_MAGN"), "");
    ASSERT_EQ(logged("create_mesh()"), "");
    ASSERT_EQ(run(kZeroArc), "");
    ASSERT_EQ(logged("zero_arc(87.5, 0, 180)"), "");
    expect_sound_model();
    return;
  }
  // The default stator first: the refused call leaves it as it was.
  ASSERT_EQ(run(set), "");
  ASSERT_EQ(pre_models("STATOR_6_MAGN"), "");
  const int nodes = model::get_numnd(), chains = model::get_numnc();
  ASSERT_GT(chains, 0);
  ASSERT_EQ(run("m.magn_b1 = " + std::to_string(c.b1)), "");
  const std::string error = pre_models("STATOR_6_MAGN");
  EXPECT_NE(error.find(std::string("ERROR: pre_models(), ") + c.refusal), std::string::npos)
      << error;
  EXPECT_EQ(model::get_numnd(), nodes);
  EXPECT_EQ(model::get_numnc(), chains);
}

std::string pole_width_name(const ::testing::TestParamInfo<PoleWidth>& info) {
  return "B1_" + std::to_string(static_cast<int>(info.param.b1 * 10.0f));
}

constexpr const char* kPoleEndInsideA4 =
    " STATOR_6_MAGN: Pole end inside the angle A4: B1 too narrow";
constexpr const char* kPoleTooWide = " STATOR_6_MAGN: B1/2 > R1";

INSTANTIATE_TEST_SUITE_P(
    Templates, Stator6MagnPoleWidth,
    ::testing::Values(PoleWidth{10.0f, kPoleEndInsideA4}, PoleWidth{24.0f, kPoleEndInsideA4},
                      PoleWidth{30.0f, kPoleEndInsideA4}, PoleWidth{36.0f, kPoleEndInsideA4},
                      PoleWidth{40.0f, kPoleTooWide}, PoleWidth{44.0f, kPoleEndInsideA4},
                      PoleWidth{48.0f, kPoleEndInsideA4}, PoleWidth{49.0f, kPoleEndInsideA4},
                      PoleWidth{50.0f}, PoleWidth{56.0f}, PoleWidth{60.0f}, PoleWidth{66.0f}),
    pole_width_name);

}  // namespace template_default_sets_test
}  // namespace quelm::qsl::test
