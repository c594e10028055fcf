// The import of the magnetic surface forces onto the mechanical model: which air elements and
// nodes carry them, and the loads they replace.
#include "calc/eval/surface_force_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/program_state.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/materials/mech_model_data.h"

namespace quelm::calc {
namespace surface_force_import_test {
namespace {

using model::test::add_element;
using model::test::add_node;
using model::test::add_se;

// An air triangle (relative reluctivity 1) beside a triangle of the superelement of modulus e,
// sharing the edge b-c; a second air triangle away from it.
struct Model {
  int a, b, c, d, air, iron, far_air;
};

Model model_with(float e) {
  Model m{};
  m.a = add_node(0, 0);
  m.b = add_node(1, 0);
  m.c = add_node(0, 1);
  m.d = add_node(1, 1);
  const int air_se = add_se(), iron_se = add_se();
  model::db().se_table.e_modul[static_cast<std::size_t>(iron_se)] = e;
  m.air = add_element(1, air_se, {m.a, m.b, m.c}, 1.0f);
  m.iron = add_element(1, iron_se, {m.b, m.d, m.c}, 1e-3f);
  m.far_air = add_element(1, air_se, {add_node(5, 5), add_node(6, 5), add_node(5, 6)}, 1.0f);
  return m;
}

TEST(SurfaceForceImport, AirElementsTouchingTheMechanicalModelCarryTheirSharedNodes) {
  const Model m = model_with(2.1e11f);
  SurfaceForceElements found;
  find_surface_force_elements(found);
  ASSERT_EQ(found.elements, std::vector<std::int32_t>{m.air});
  EXPECT_EQ(found.nodes[0], (std::vector<std::int32_t>{m.b, m.c}));
}

TEST(SurfaceForceImport, WithoutMechanicalRegionsEveryLoadIsClearedAndNoneAdded) {
  const Model m = model_with(0.0f);
  model::force_x(m.a) = 3.0f;
  model::force_y(m.d) = -1.0f;
  model::mech_state().results_valid = 1;
  SurfaceForceElements found;
  find_surface_force_elements(found);
  EXPECT_TRUE(found.elements.empty());
  std::string message;
  EXPECT_EQ(lua_get_surface_forces(message), 0);
  for (int node : {m.a, m.b, m.c, m.d}) {
    EXPECT_EQ(model::force_x(node), 0.0f);
    EXPECT_EQ(model::force_y(node), 0.0f);
  }
  EXPECT_EQ(model::mech_state().results_valid, 0);
}

}  // namespace
}  // namespace surface_force_import_test
}  // namespace quelm::calc
