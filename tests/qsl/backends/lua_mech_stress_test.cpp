// The element stresses of a solved mechanical model: every element whose stress was computed is
// filled on the drawing as the pass goes, a badly shaped one too, which the status then
// reports.
#include "qsl/backends/lua_mech_stress.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../../grf/grf_fixture.h"
#include "../qsl_fixture.h"
#include "base/program_state.h"
#include "grf/grf_directory.h"
#include "grf/view_state.h"
#include "io/files/run_scratch.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/materials/mech_model_data.h"
#include "support/mech_scripts.h"

namespace quelm::qsl {
namespace lua_mech_stress_test {
namespace {

class ElementStresses : public test::QslFixture {
 protected:
  // The drawing from here on goes to a device that logs its calls.
  void record_drawing() {
    grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
    grf::g_init_f(0, "BASE", io::run_scratch_dir() + "STRESS");
    grf::g_create_picture("MODEL");
    grf::g_create_segment("DRAW");
    grf::view().graphics_on = 1;
    recording = true;
  }
  void TearDown() override {
    if (recording) grf::g_close_library();
    QslFixture::TearDown();
  }
  std::size_t fills() const { return grf::test::logged_calls(calls, "fill").size(); }
  std::vector<std::string> calls;
  bool recording = false;
};

TEST_F(ElementStresses, AnElementIsFilledAsItsStressIsComputedEvenWhenItIsBadlyShaped) {
  ASSERT_EQ(run(quelm::test::kHeatedSteelTriangle), "") << log();
  ASSERT_EQ(model::mech_state().results_valid, 1);
  record_drawing();
  std::vector<float> sx, sy, txy;
  ASSERT_EQ(calc_element_stresses(sx, sy, txy), kStressOk);
  ASSERT_EQ(sx.size(), 1u);
  EXPECT_EQ(fills(), 1u);

  // Beside it, in the same steel, a quadrilateral with a re-entrant corner: its area is
  // positive, so it is numbered, but the mapping folds over near that corner, where an
  // integration point sees a negative determinant.
  const model::ModelDb& d = model::db();
  int steel = 0;
  for (int e = 1; e <= d.ele_table.hwm; ++e)
    if (d.ele_table.in_use(e)) steel = std::abs(d.ele_table.sekey[static_cast<std::size_t>(e)]);
  ASSERT_GT(steel, 0);
  model::test::add_element(2, steel,
                           {model::test::add_node(0.100f, 0.0f), model::test::add_node(0.120f, 0.0f),
                            model::test::add_node(0.101f, 0.001f),
                            model::test::add_node(0.100f, 0.020f)});
  calls.clear();
  EXPECT_EQ(calc_element_stresses(sx, sy, txy), kStressElementError);
  ASSERT_EQ(sx.size(), 2u);
  EXPECT_EQ(fills(), 2u);  // the triangle and the quadrilateral
}

}  // namespace
}  // namespace lua_mech_stress_test
}  // namespace quelm::qsl
