// The conductors of the rotor identification refined to a fifth of the skin depth, also when the
// conductor is the bar of a winding (the damper bars of a salient-pole rotor): a copper bar of
// height 15 mm in an open slot of an iron block, on a mesh of 2.5 mm, at the frequency of the
// skin depth 3 mm. Refined, the bar's resistance ratio R_ac/R_dc meets the deep-bar value
// xi (sinh 2xi + sin 2xi) / (cosh 2xi - cos 2xi), xi = h / delta = 5, which is h / delta itself
// for a bar this deep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "calc/ident/rotor/rotid_model_prep.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/materials/material_assignment.h"
#include "qsl/qsl_fixture.h"

namespace quelm::calc::test {
namespace rotid_conductor_refine_test {

constexpr double kSigma = 58e6, kDepth = 3.0e-3, kHeight = 15.0e-3;
// The frequency of the skin depth sqrt(2 / (omega mu0 sigma)) = 3 mm.
const double kFreq = 1.0 / (std::numbers::pi * 4e-7 * std::numbers::pi * kSigma * kDepth * kDepth);

// The block 40 mm x 30 mm with the slot 5 mm x 15 mm open at its top, the bar a winding of its
// own carrying 1 kA, the air box round it at potential zero.
constexpr const char* kBarModel = R"(
new_model_force('bar', 'deep bar')
global_unit('mm')
cosys('cartesian')
ndt(2.5)
nc_line(0, 0, 40, 0, 0)
nc_line_cont(40, 30, 0)
nc_line_cont(22.5, 30, 0)
nc_line_cont(22.5, 15, 0)
nc_line_cont(17.5, 15, 0)
nc_line_cont(17.5, 30, 0)
nc_line_cont(0, 30, 0)
nc_line_cont(0, 0, 0)
nc_line(17.5, 30, 22.5, 30, 0)
nc_rec(-20, -20, 60, 50, "----", 0)
create_mesh()
def_mat_fm(5, 5, "blue", 1000, 100)
def_new_bar(20, 22, "red", "bar", 1000, 0, "wi", 58e6)
def_bcond_vpo(-20, -20, 60, -20)
def_bcond_vpo(60, -20, 60, 50)
def_bcond_vpo(60, 50, -20, 50)
def_bcond_vpo(-20, 50, -20, -20)
)";

// R_ac / R_dc from the bar's conductor unknown (u / I the impedance per mm).
constexpr const char* kRatio = R"(
calc_field_single(%g)
local u_re = get_sreg_data("volt", 20, 22)
local area = get_sreg_data("area", 20, 22)
r_ratio = math.abs(u_re * 1000 / 1000) * 58e6 * area * 1e-6
)";

class RotidConductorRefine : public qsl::test::QslFixture {
 protected:
  double ratio() {
    std::vector<char> code(512);
    std::snprintf(code.data(), code.size(), kRatio, kFreq);
    EXPECT_EQ(run(code.data()), "") << log();
    lua_getglobal(L, "r_ratio");
    const double r = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return r;
  }
};

// The largest distance between two nodes of one element of the superelement (m).
float largest_element(int se) {
  std::vector<std::int32_t> elements;
  model::get_se_ele(model::kByKey, se, elements);
  float h = 0.0f;
  for (const std::int32_t ele : elements) {
    model::EleNodes nodes{};
    int e = ele;
    const int n = model::read_ele_nd(model::kByKey, e, nodes);
    for (int a = 0; a < n; ++a)
      for (int b = a + 1; b < n; ++b) {
        float xa = 0, ya = 0, xb = 0, yb = 0;
        model::node_xy(nodes[static_cast<std::size_t>(a)], xa, ya);
        model::node_xy(nodes[static_cast<std::size_t>(b)], xb, yb);
        h = std::max(h, std::hypot(xa - xb, ya - yb));
      }
  }
  return h;
}

TEST_F(RotidConductorRefine, TheBarOfAWindingIsRefinedAndMeetsTheDeepBarResistance) {
  ASSERT_EQ(run(kBarModel), "") << log();
  int kind = 0, status = 0;
  std::vector<std::int32_t> keys;
  model::get_se_at_pos(0.020f, 0.022f, 0, kind, keys, status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(kind, model::kPickWinding);  // the bar belongs to its winding
  ASSERT_EQ(keys.size(), 1u);
  const float h = rotid_conductor_size(static_cast<float>(kSigma), 1.0f, static_cast<float>(kFreq));
  ASSERT_NEAR(h, kDepth / 5.0, 1e-6);
  ASSERT_GT(largest_element(keys[0]), 2.0f * h);  // the coarse mesh
  const double xi = kHeight / kDepth;
  const double deep_bar =
      xi * (std::sinh(2 * xi) + std::sin(2 * xi)) / (std::cosh(2 * xi) - std::cos(2 * xi));
  const double coarse = ratio();

  std::string message = "?";
  std::string error = call([&] {
    EXPECT_EQ(refine_rotid_conductor(keys, h, message), 0) << message;
  });
  ASSERT_EQ(error, "");
  EXPECT_EQ(message, "");
  EXPECT_LE(largest_element(keys[0]), h);
  const double fine = ratio();
  EXPECT_NEAR(fine, deep_bar, 0.02 * deep_bar) << "coarse " << coarse;
  EXPECT_NEAR(fine, xi, 0.10 * xi);
  // The coarse mesh (elements of 0.8 skin depths) is off by about 5 %, the refined by well below
  // half of that.
  EXPECT_LT(std::fabs(fine - deep_bar), 0.5 * std::fabs(coarse - deep_bar))
      << "coarse " << coarse << " fine " << fine;
}

TEST_F(RotidConductorRefine, ARegionThatCannotReachTheSizeIsNamed) {
  ASSERT_EQ(run(kBarModel), "") << log();
  int kind = 0, status = 0;
  std::vector<std::int32_t> keys;
  model::get_se_at_pos(0.020f, 0.022f, 0, kind, keys, status);
  ASSERT_EQ(keys.size(), 1u);
  // A size no eight bisections reach from 2.5 mm.
  std::string message;
  std::string error = call([&] {
    EXPECT_EQ(refine_rotid_conductor(keys, 1.0e-5f, message), 1);
  });
  ASSERT_EQ(error, "");
  EXPECT_EQ(message, "Leitergebiet " + std::to_string(keys[0]) +
                         ": Elemente nicht unter 1/5 der Eindringtiefe verfeinert");
}

}  // namespace rotid_conductor_refine_test
}  // namespace quelm::calc::test
