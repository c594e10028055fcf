// The field of the transient short circuit on a small magnet model with a coil: the magnets
// reversed and the field solved, the losses evaluated afterwards those of this one field; a
// model without a boundary condition solves nothing and keeps what an earlier run stored.
#include "calc/pmsim/trans_short_circuit_field.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/multi/loss_arrays.h"
#include "calc/field_models.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"

namespace quelm::calc {
namespace trans_short_circuit_field_test {
namespace {

namespace mt = magstat::test;

TEST(TransShortCircuitField, ASolvedFieldLeavesNoStoredPositionsForTheLosses) {
  struct Case {
    const char* name;
    bool boundary;  // the outer boundary at zero potential
    int status;
    int positions_after;
    int restored;
  } cases[] = {{"solved", true, 0, 0, 0},
               {"no boundary condition", false, kTransBcondError, 5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    // Air, a magnet and a coil side in a 40 x 20 mm box.
    const std::vector<mt::Material> mats = {{}, {1.05f, 0.0f, 0, 0.0f, 1.1f}, {}};
    const mt::Model m = mt::grid_model(
        mt::grid_lines({0.0, 0.04}, 0.004), mt::grid_lines({0.0, 0.02}, 0.004), mats,
        [](double x, double y) {
          if (y > 0.006 && y < 0.014 && x > 0.008 && x < 0.016) return 1;
          if (y > 0.006 && y < 0.014 && x > 0.024 && x < 0.032) return 2;
          return 0;
        });
    mt::winding({{m.se[2], 1}}, 10.0f);
    if (!c.boundary) {
      model::NodTable& nodes = model::db().nod_table;
      for (int k = 1; k <= nodes.hwm; ++k) nodes.bc[static_cast<std::size_t>(k)] = 0;
    }
    mt::set_linear_magnetostatic(kCoordCartesian);
    state().calc.loss_lists->loss_pos_count = 5;  // the positions of an earlier run
    int restored = 0;
    TransShortCircuitServices services;
    services.save_tmp = [] {};
    services.restore_tmp = [&] { ++restored; };
    const Status field = trans_short_circuit_field(services);
    EXPECT_EQ(field.code, c.status);
    EXPECT_EQ(state().calc.loss_lists->loss_pos_count, c.positions_after);
    EXPECT_EQ(restored, c.restored);
  }
}

}  // namespace
}  // namespace trans_short_circuit_field_test
}  // namespace quelm::calc
