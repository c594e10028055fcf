// The model reaches the field numerics through the routines the state's construction installs:
// from the first state on and after every reset; a state without them is an integrity error.
#include "model/db/field_routines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/errors.h"
#include "base/program_state.h"
#include "model/db_test_helpers.h"
#include "model/mesh/element_geometry.h"

namespace quelm::model {
namespace field_routines_test {
namespace {

TEST(FieldRoutines, AreInstalledFromTheFirstStateAndAfterAReset) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 1) reset_state();
    const int se = add_se();
    const int a = add_node(0, 0), b = add_node(3, 0), c = add_node(0, 2);
    const int e = add_element(1, se, {a, b, c});
    // The Gauss-rule area of the triangle, 3 x 2 / 2.
    EXPECT_FLOAT_EQ(calc_ele_area_sum(std::vector<std::int32_t>{e}, 0), 3.0f);
  }
}

TEST(FieldRoutines, AStateWithoutThemIsAnIntegrityError) {
  const int se = add_se();
  const int e = add_element(1, se, {add_node(0, 0), add_node(1, 0), add_node(0, 1)});
  state().model.field_routines.reset();
  EXPECT_THROW(field_routines(), RuntimeException);
  EXPECT_THROW(calc_ele_area_sum(std::vector<std::int32_t>{e}, 0), RuntimeException);
}

}  // namespace
}  // namespace field_routines_test
}  // namespace quelm::model
