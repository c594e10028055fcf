// The script command shift_windings: the radius in script lengths, the stored separating radius
// without an argument, its results and its argument errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "model/db/db_access.h"
#include "model/db/db_relations.h"
#include "model/windings/wdg_at_point.h"
#include "model/templates/template_state.h"
#include "model/windings/machine_data.h"
#include "model/windings/winding_tables.h"
#include "qsl_fixture.h"
#include "model/windings/ring_model.h"

namespace quelm::qsl::test {
namespace {

class ShiftWindingsCommand : public QslFixture {
 protected:
  // One winding in the slots 0, 1 and 2 of a 12-slot ring (radii 50 to 60 mm).
  void wind() {
    ring = model::test::build_ring(model::test::RingSpec{});
    int wb = 0;
    for (int s = 0; s < 3; ++s) {
      int status = 0;
      std::string text;
      const auto& l = ring.slot_label[static_cast<std::size_t>(s)][0];
      model::def_wdg_se_xy(l.first, l.second, wb, 2, "W", 1.0f, 1.0f, 0.0f, 1, status, text);
    }
  }
  int owner(int slot) {
    int se = ring.slot_se[static_cast<std::size_t>(slot)][0], sr = 0, wb = 0;
    model::get_upkeys_se(model::kByKey, se, sr, wb);
    return wb;
  }
  model::test::Ring ring;
};

TEST_F(ShiftWindingsCommand, RadiusInScriptLengthsAndItsResults) {
  wind();
  EXPECT_EQ(run("a, b = shift_windings(10)"), "");
  EXPECT_EQ(eval("a"), "1");
  EXPECT_EQ(eval("b"), "10.0");
  // 10 mm lies inside the coil sides: every one is shifted, slot 0 now holds slot 1's.
  EXPECT_EQ(owner(0), 1);
  EXPECT_EQ(owner(11), 0);
  EXPECT_EQ(owner(2), 1);
}

TEST_F(ShiftWindingsCommand, StoredRadiusWithoutArgumentAndTooManyArguments) {
  wind();
  state().model.templates->wdg_shift_radius = 0.02f;
  EXPECT_EQ(run("a, b = shift_windings()"), "");
  EXPECT_EQ(eval("string.format('%.4f', b)"), "20.0000");
  EXPECT_NE(run("shift_windings(1, 2)"), "");
  EXPECT_NE(log().find("Wrong number of arguments"), std::string::npos);
}

TEST_F(ShiftWindingsCommand, StoredRadiusFollowsTheRestoredModelAndTheWindingGeometry) {
  ASSERT_EQ(run("new_model_force('ring', 'ring')"), "");
  wind();
  state().base.machine->fc_radius = 0.02f;
  ASSERT_EQ(run("save_model('close')"), "");
  state().model.templates->wdg_shift_radius = 0.5f;
  ASSERT_EQ(run("load_model('ring')"), "");
  EXPECT_EQ(run("a, b = shift_windings()"), "");
  EXPECT_EQ(eval("string.format('%.4f', b)"), "20.0000");

  // The winding geometry evaluation of the calculation drivers keeps the radius it is given.
  std::vector<std::int32_t> keys(10, 0);
  int num = 0, num_out = 0, exc = 0, nothing = 0, magnets = 0, regions = 0, status = 0;
  float exc_current = 0.0f, radius = 0.045f;
  model::winding_geometry(keys, num, num_out, exc, exc_current, nothing, magnets, regions, radius,
                          status);
  EXPECT_EQ(run("a, b = shift_windings()"), "");
  EXPECT_EQ(eval("string.format('%.4f', b)"), "45.0000");
}

// A shift on the side without coil sides changes nothing: the tables beside the model stay those
// of the shift before, its balance flag with them (a cleared flag would turn the directions of
// the coil sides a later shift of these tables wraps round). It used to leave the phase rows
// behind an empty coil-side table and the flag cleared.
TEST_F(ShiftWindingsCommand, ASideWithoutCoilSidesLeavesTheTables) {
  ring = model::test::build_ring(model::test::RingSpec{});
  int wb = 0;
  for (int s = 0; s < 2; ++s) {
    int status = 0;
    std::string text;
    const auto& l = ring.slot_label[static_cast<std::size_t>(s)][0];
    model::def_wdg_se_xy(l.first, l.second, wb, 2, "W", 1.0f, 1.0f, 0.0f, s == 0 ? 1 : -1,
                         status, text);
  }
  ASSERT_EQ(run("shift_windings(10)"), "");
  ASSERT_EQ(model::windings().phase_tabs.balanced, 1);
  model::WindingState expected = model::windings();
  expected.phase_tabs.built.clear();
  const int owners[2] = {owner(0), owner(1)};
  // 40 mm, inside the coil sides' radius, taken with the inner rule.
  EXPECT_EQ(run("shift_windings(-40)"), "");
  const model::WindingState& ws = model::windings();
  EXPECT_EQ(ws.phase_tabs.balanced, 1);
  EXPECT_EQ(ws.coil_sides.num_coil_sides, 2);
  EXPECT_TRUE(ws == expected);
  EXPECT_EQ(owner(0), owners[0]);
  EXPECT_EQ(owner(1), owners[1]);
}

}  // namespace
}  // namespace quelm::qsl::test
