// Coil sides made from one superelement, and the winding whose coil sides lie at a radius of
// their own.
#include "model/windings/wdg_subregion_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/program_state.h"
#include "model/db/db_access.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "ring_model.h"

namespace quelm::model {
namespace wdg_subregion_helpers_test {

int new_winding(float turns = 1.0f) {
  int wb = 0;
  nxt_wbkey(wb);
  WbFields f;
  f.name = "W   ";
  f.nturns = turns;
  writ_wb(wb, f);
  return wb;
}

// A small square superelement centred at radius r and angle a (rad).
int square_at(float r, float a) {
  const float x = r * std::cos(a), y = r * std::sin(a), h = 0.001f;
  return test::add_rect_se(x - h, y - h, x + h, y + h);
}

TEST(NewSubregionForSuperelement, HoldsTheOneSuperelementWhichPointsBack) {
  const int wb = new_winding();
  const int se = square_at(0.05f, 0.3f);
  int sr = 0;
  new_sr_for_se(se, sr, wb);
  ASSERT_GT(sr, 0);
  std::vector<std::int32_t> members;
  int key = sr;
  ASSERT_EQ(get_sr_se(kByKey, key, members), 1);
  EXPECT_EQ(members[0], se);
  SeFields e;
  key = se;
  read_se(kByKey, key, e);
  EXPECT_EQ(e.srkey, sr);
  SrFields s;
  key = sr;
  read_sr(kByKey, key, s);
  EXPECT_EQ(s.wbkey, wb);
  EXPECT_EQ(s.name, "    ");
  EXPECT_EQ(s.curdir, 1);
  EXPECT_EQ(s.type, 0);
  EXPECT_EQ(s.nturns, 0);
  std::vector<std::int32_t> sides;
  ASSERT_EQ(get_wb_sr(wb, sides), 1);
  EXPECT_EQ(sides[0], sr);
  // A second one is a subregion of its own.
  int sr2 = 0;
  new_sr_for_se(square_at(0.05f, 1.3f), sr2, wb);
  EXPECT_NE(sr2, sr);
  EXPECT_EQ(get_wb_sr(wb, sides), 2);
}

TEST(RadialOddWinding, TheWindingApartFromAllOthers) {
  struct Winding {
    float radius;
    int sides;  // 0: a winding without coil sides
  };
  struct Case {
    const char* what;
    std::vector<Winding> windings;
    float reference;
    int status;
    int odd;  // index into windings, -1 none
  } cases[] = {
      {"excitation inside three phases", {{0.05f, 2}, {0.05f, 2}, {0.05f, 2}, {0.02f, 1}}, 0.0f,
       kRadialOddFound, 3},
      {"outer winding around three", {{0.02f, 2}, {0.08f, 1}, {0.02f, 2}, {0.02f, 2}}, 0.0f,
       kRadialOddFound, 1},
      {"three phases on one radius", {{0.05f, 2}, {0.05f, 2}, {0.05f, 2}}, 0.0f, kRadialOddNone, -1},
      // Their meshes put the centres a few millionths of the radius apart: two such gaps in a
      // ratio of any size are still no winding apart from the others.
      {"three phases meshed on one radius", {{0.05f, 2}, {0.0500003f, 2}, {0.0500009f, 2}}, 0.0f,
       kRadialOddNone, -1},
      {"four on one radius", {{0.05f, 3}, {0.05f, 1}, {0.05f, 2}, {0.05f, 2}}, 0.0f,
       kRadialOddNone, -1},
      {"evenly spread radii", {{0.02f, 1}, {0.03f, 1}, {0.04f, 1}, {0.05f, 1}}, 0.0f,
       kRadialOddNone, -1},
      {"two windings", {{0.05f, 2}, {0.02f, 2}}, 0.0f, kRadialOddTooFew, -1},
      {"an empty winding is left out", {{0.05f, 2}, {0.04f, 0}, {0.02f, 2}}, 0.0f,
       kRadialOddTooFew, -1},
      {"reference between the two innermost", {{0.02f, 1}, {0.03f, 1}, {0.04f, 1}, {0.05f, 1}},
       0.025f, kRadialOddFound, 0},
      {"reference between the two outermost", {{0.02f, 1}, {0.03f, 1}, {0.04f, 1}, {0.05f, 1}},
       0.045f, kRadialOddFound, 3},
      {"reference in the middle", {{0.02f, 1}, {0.03f, 1}, {0.04f, 1}, {0.05f, 1}}, 0.035f,
       kRadialOddNone, -1},
      {"reference inside all", {{0.02f, 1}, {0.03f, 1}, {0.04f, 1}, {0.05f, 1}}, 0.01f,
       kRadialOddNone, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    std::vector<int> keys;
    float angle = 0.1f;
    for (const Winding& w : c.windings) {
      const int wb = new_winding();
      keys.push_back(wb);
      for (int k = 0; k < w.sides; ++k) {
        int sr = 0;
        new_sr_for_se(square_at(w.radius, angle), sr, wb);
        angle += 0.37f;
      }
    }
    int status = 9, wb = 9;
    find_radial_odd_winding(status, wb, c.reference);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(wb, c.odd < 0 ? 0 : keys[static_cast<std::size_t>(c.odd)]);
  }
}

}  // namespace wdg_subregion_helpers_test
}  // namespace quelm::model
