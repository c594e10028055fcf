// The entity under the locator: a subregion with its superelements, the fall-back to the
// superelement where there is no subregion, a winding, the end key and the misses.
#include "calc/fieldplot/entity_at_pointer.h"

#include <gtest/gtest.h>

#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/grid_model.h"
#include "model/db/db_subregions_windings.h"

namespace quelm::calc {
namespace entity_at_pointer_test {

TEST(EntityAtPointer, SubregionSuperelementWindingAndMisses) {
  reset_state();
  control().coord_system = kCoordCartesian;
  // Three cells: the first two superelements in subregion 1 of a winding, the third alone.
  evals::test::Grid g;
  g.nx = 3;
  g.ny = 1;
  g.x1 = 0.03;
  g.y1 = 0.01;
  g.cell_se = [](int i, int) { return i; };
  const evals::test::GridModel grid = evals::test::make_grid(g);
  int wb = 0, sr = 0;
  model::nxt_wbkey(wb);
  model::writ_wb(wb, model::WbFields{});
  model::nxt_srkey(sr);
  model::SrFields f;
  f.wbkey = static_cast<std::int16_t>(wb);
  model::writ_sr(sr, f);
  for (int k : {0, 1}) {
    const int se = grid.se_keys[static_cast<std::size_t>(k)];
    model::add_se_to_sr(sr, se);
    model::db().se_table.srkey[static_cast<std::size_t>(se)] = static_cast<std::int16_t>(sr);
  }
  model::add_sr_to_wb(wb, sr);

  struct Case {
    float x;
    int key, mode;
    int mode_after, wb, sr, n, first_se, status;
    std::string message;
  };
  const int se1 = grid.se_keys[0], se3 = grid.se_keys[2];
  const Case cases[] = {
      {0.005f, 0, 0, kPickSubregion, 0, sr, 2, se1, 0, ""},
      // No subregion there: the superelement, and the mode goes on as superelement mode.
      {0.025f, 0, kPickSubregion, kPickSuperelement, 0, 0, 1, se3, 0, ""},
      {0.005f, 0, kPickSuperelement, kPickSuperelement, 0, 0, 1, se1, 0, ""},
      {0.015f, 0, kPickWinding, kPickWinding, wb, 0, 1, 0, 0, ""},
      // Off the mesh: the subregion search falls through to the superelement search.
      {0.5f, 0, 0, kPickSubregion, 0, 0, 0, 0, 1, " No mesh at pointer location"},
      {0.025f, 0, kPickWinding, kPickWinding, 0, 0, 0, 0, 1, "Winding not found at pointer position"},
      // "." ends the picking; another mode does nothing.
      {0.005f, kPickEndKey, 0, 0, 0, 0, 0, 0, -7, ""},
      {0.005f, 0, 5, 5, 0, 0, 0, 0, -7, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " mode " + std::to_string(c.mode));
    int mode = c.mode, wb_key = 9, sr_key = 9, n = 9, status = -7;
    std::vector<std::int32_t> se_keys = {9, 9};
    testing::internal::CaptureStderr();
    find_wdg_at(c.x, 0.005f, c.key, mode, wb_key, sr_key, se_keys, n, status);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(mode, c.mode_after);
    EXPECT_EQ(wb_key, c.wb);
    EXPECT_EQ(sr_key, c.sr);
    EXPECT_EQ(n, c.n);
    ASSERT_FALSE(se_keys.empty());
    EXPECT_EQ(se_keys[0], c.first_se);
    EXPECT_EQ(status, c.status);
    if (!c.message.empty()) {
      EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
  }
}

}  // namespace entity_at_pointer_test
}  // namespace quelm::calc
