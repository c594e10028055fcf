// The turn number of the coil sides beyond (or inside) a dividing radius.
#include "model/cad/wdg_turn_count.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "base/program_state.h"
#include "model/db/db_record_change.h"
#include "model/db/db_subregions_windings.h"
#include "model/windings/wdg_subregion_helpers.h"
#include "model/windings/ring_model.h"

namespace quelm::model {
namespace wdg_turn_count_test {

struct Winding {
  // The radius in metres of the centres of the coil sides, from which the test tables work out the
  // expected mean.
  float radius;
  int sides;
  float turns;                  // the winding's turns
  std::vector<int> side_turns;  // the coil sides' own turn words (missing: 0)
  bool empty_side = false;      // one more coil side without superelements, of 18 turns
};

// The windings in table order, their coil sides small squares at the radius.
void build(const std::vector<Winding>& windings) {
  // The angle is not reset for each winding, so that two windings of equal radius get their coil
  // sides at different angles.
  float angle = 0.1f;
  for (const Winding& w : windings) {
    int wb = 0;
    nxt_wbkey(wb);
    WbFields f;
    f.name = "W   ";
    f.nturns = w.turns;
    // The winding record is written before its coil sides, because they are attached through the
    // key wb.
    writ_wb(wb, f);
    for (int k = 0; k < w.sides; ++k) {
      const float x = w.radius * std::cos(angle), y = w.radius * std::sin(angle), h = 0.0005f;
      angle += 0.37f;
      int sr = 0;
      new_sr_for_se(test::add_rect_se(x - h, y - h, x + h, y + h), sr, wb);
      const auto i = static_cast<std::size_t>(k);
      // A list shorter than the number of sides is allowed: {} with two sides gives both the turn
      // word 0.
      const int own = i < w.side_turns.size() ? w.side_turns[i] : 0;
      change_sr(sr, [&](SrFields& s) { s.nturns = own; });
    }
    // This side is written as a bare record and linked by hand. No superelement is made for it, so
    // nothing gives it a position or a radius.
    if (w.empty_side) {
      int sr = 0;
      nxt_srkey(sr);
      SrFields s;
      s.name = "    ";
      s.wbkey = wb;
      s.nturns = 18;
      writ_sr(sr, s);
      add_sr_to_wb(wb, sr);
    }
  }
}

// Each row builds its windings in a fresh model and checks the turns, the error and the dividing
// radius handed back. A row with an error may still expect a turn number: with all sides taken,
// the 5 of the first winding is returned together with kTurnCountUnequal.
TEST(WindingTurnCount, TheCommonTurnsOfTheCoilSidesOnOneSide) {
  const Winding rotor{0.02f, 2, 5.0f, {}};
  const Winding stator{0.05f, 2, 20.0f, {}};
  // The mean counts coil sides, not windings: 2 at 0.02 and 4 at 0.05 give 0.24 / 6 = 0.04, which
  // separates rotor from stator.
  const float mean = (2 * 0.02f + 4 * 0.05f) / 6;
  // With every side at 0.05 the mean would fall on the sides themselves. The expected radius is 1
  // % smaller, 0.0495, and all of them lie beyond it.
  const float inside_stator = 0.99f * 0.05f;
  struct Case {
    const char* what;
    std::vector<Winding> windings;
    int polar;
    // The radius is both input and output. A negative one selects the sides inside its magnitude
    // and comes back with its sign.
    float radius, radius_out;
    int turns, error;
  } cases[] = {
      {"radius 0: the mean divides, the outer taken", {rotor, stator, stator}, 1, 0.0f, mean, 20, 0},
      {"negative radius between: the inner taken", {rotor, stator, stator}, 1, -0.03f, -0.03f, 5,
       0},
      {"radius above the innermost: the mean", {rotor, stator, stator}, 1, 0.03f, mean, 20, 0},
      {"radius inside all: all taken", {rotor, stator, stator}, 1, 0.01f, 0.01f, 5,
       kTurnCountUnequal},
      {"two stator windings of 20 turns", {stator, stator}, 1, 0.0f, inside_stator, 20, 0},
      {"one coil side of 18 turns", {stator, {0.05f, 2, 0.0f, {20, 18}}}, 1, 0.0f, inside_stator,
       20, kTurnCountUnequal},
      {"the winding's turns rule over the turn words",
       {{0.05f, 2, 20.0f, {0, 7}}, {0.05f, 2, 20.0f, {18, 18}}}, 1, 0.0f, inside_stator, 20, 0},
      {"individual turns: the turn words", {{0.05f, 2, 20.0f, {0, 0}}, {0.05f, 2, 0.0f, {20, 20}}},
       1, 0.0f, inside_stator, 20, 0},
      {"a coil side without turns is passed over",
       {{0.05f, 2, 0.0f, {0, 3}}, {0.05f, 1, 3.0f, {}}}, 1, 0.0f, inside_stator, 3, 0},
      {"less than one turn is no whole turn", {{0.05f, 2, 0.5f, {0, 3}}, {0.05f, 1, 3.0f, {}}}, 1,
       0.0f, inside_stator, 0, kTurnCountUnequal},
      {"a coil side without superelements is left out",
       {stator, {0.05f, 2, 20.0f, {}, true}}, 1, 0.0f, inside_stator, 20, 0},
      {"not polar: nothing taken", {stator, stator}, 0, 0.0f, inside_stator, 0, 0},
      {"no windings", {}, 1, 0.0f, 0.0f, 0, kTurnCountNoWindings},
      {"100 coil sides", {{0.05f, 100, 20.0f, {}}}, 1, 0.0f, inside_stator, 20, 0},
      {"101 coil sides", {{0.05f, 101, 20.0f, {}}}, 1, 0.0f, inside_stator, 0, kTurnCountTooMany},
      {"11 windings", std::vector<Winding>(11, stator), 1, 0.0f, inside_stator, 20, 0},
      {"12 windings", std::vector<Winding>(12, stator), 1, 0.0f, inside_stator, 0,
       kTurnCountTooMany},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The model is global, so without the reset the windings of the earlier rows would be counted
    // too.
    reset_state();
    build(c.windings);
    float radius = c.radius;
    // No row expects -1 turns, so a row that expects 0 also shows that the call wrote the value.
    int turns = -1, error = -1;
    count_wdg_turns(c.polar, radius, turns, error);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(turns, c.turns);
    EXPECT_NEAR(radius, c.radius_out, 1e-6f);
  }
}

// A winding record exists, so this is not the error of a model without windings. There is no side
// to form a mean from, and the radius must come back exactly as given.
TEST(WindingTurnCount, WindingsWithoutCoilSidesGiveNoTurns) {
  build({{0.05f, 0, 20.0f, {}}});
  float radius = 0.03f;
  int turns = -1, error = -1;
  count_wdg_turns(1, radius, turns, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(turns, 0);
  EXPECT_EQ(radius, 0.03f);
}

}  // namespace wdg_turn_count_test
}  // namespace quelm::model
