// Keys at a point, key lists into script variables and the drawing commands.
#include <gtest/gtest.h>

#include <memory>

#include "dev_model_fixture.h"
#include "grf/gd_device.h"
#include "grf/grf_fixture.h"
#include "model/db/db_superelements.h"
#include "qsl/data/dev_drawing.h"
#include "qsl/data/dev_keys_at_point.h"
#include "grf/view_state.h"

namespace quelm::qsl::test {
namespace {

using KeysAtPoint = DevModelFixture;
using KeyLists = DevModelFixture;
using DrawCommands = DevModelFixture;

// Points are in millimetres on a grid of 10 mm cells, each cut by a diagonal into two triangles.
// (7, 2) lies below the diagonal of cell (0, 0) and gives triangle 0; (2, 7) lies above it and
// gives triangle 1.
TEST_F(KeysAtPoint, PointsFindTheirElementAndEveryKeyAboveIt) {
  EXPECT_EQ(results("get_elem_key(7, 2)"), k(element(0, 0, 0)) + "f");
  EXPECT_EQ(results("get_elem_key(2, 7)"), k(element(0, 0, 1)) + "f");
  EXPECT_EQ(results("get_spel_key(25, 15)"), k(se_b) + "f");
  EXPECT_EQ(results("get_sreg_key(25, 15)"), k(sr_2) + "f");
  EXPECT_EQ(results("get_wdg_key(5, 15)"), k(wb_1) + "f");
  // A subregion without a winding answers winding 0; outside the mesh no subregion: nil.
  EXPECT_EQ(results("get_wdg_key(25, 15)"), "0f");
  EXPECT_EQ(results("get_sreg_key(100, 100)"), "");
  EXPECT_EQ(eval("get_sreg_key(100, 100) == nil"), "true");
  // The nearest grid node to this point is the one at (20, 10); the lookup also leaves the node
  // cursor on it.
  EXPECT_EQ(results("get_node_key(20.4, 9.8)"), k(node(2, 1)) + "f");
  EXPECT_EQ(model::db().nod_table.cursor, node(2, 1));
}

TEST_F(KeysAtPoint, SharedEdgesAndVerticesBelongToTheLowerKey) {
  // (5, 5) lies on the diagonal of cell (0, 0); (10, 10) is a corner of six elements.
  EXPECT_EQ(results("get_elem_key(5, 5)"), k(element(0, 0, 0)) + "f");
  EXPECT_EQ(results("get_elem_key(10, 10)"), k(element(0, 0, 0)) + "f");
  // x = 10 is the edge between cells (0, 1) and (1, 1), and the triangle of the left cell wins.
  EXPECT_EQ(results("get_elem_key(10, 15)"), k(element(0, 1, 0)) + "f");
}

TEST_F(KeysAtPoint, ShrunkElementsAndElementsOutsideSuperelements) {
  // The view's shrink factor takes part in the lookup: (9.5, 0.5) is inside the full triangle near
  // its corner (10, 0) but outside the one shrunk to half.
  grf::view().draw_param.shrink = 0.5f;
  EXPECT_EQ(error("get_elem_key(9.5, 0.5)"), "Given location is not inside a valid element");
  grf::view().draw_param.shrink = 1.0f;
  model::EleTable& t = model::db().ele_table;
  // With superelement key 0 the element no longer counts as a hit, although the point still lies
  // inside its triangle.
  t.sekey[static_cast<std::size_t>(element(0, 0, 0))] = 0;
  EXPECT_EQ(error("get_elem_key(7, 2)"), "Given location is not inside a valid element");
  // A negative key still means membership: the element is found, and its superelement comes back
  // as the positive key.
  t.sekey[static_cast<std::size_t>(element(0, 0, 1))] = static_cast<std::int16_t>(-se_a);
  EXPECT_EQ(results("get_elem_key(2, 7)"), k(element(0, 0, 1)) + "f");
  EXPECT_EQ(results("get_spel_key(2, 7)"), k(se_a) + "f");
}

TEST_F(KeysAtPoint, MissesRaiseTheirTexts) {
  EXPECT_EQ(error("get_spel_key(100, 100)"), "Given location is not inside a valid super element");
  EXPECT_EQ(error("get_wdg_key(100, 100)"), "Given location is not inside a winding");
  EXPECT_EQ(error("get_node_key(1e6, 1e6)"), "Given location is not close to a node");
}

TEST_F(KeysAtPoint, PointInPolygonTellsInsideBoundaryAndOutside) {
  const float x[] = {0.0f, 2.0f, 2.0f, 0.0f}, y[] = {0.0f, 0.0f, 1.0f, 1.0f};
  struct Case {
    float px, py;
    int result;
  };
  // 0 means inside, 1 on an edge or corner, -2 outside. (3, 1) lies on the extended line of the
  // top edge but past its end at x = 2, so it must not count as boundary.
  const Case cases[] = {{1.0f, 0.5f, 0}, {2.0f, 0.5f, 1},  {1.0f, 0.0f, 1}, {1.0f, 1.0f, 1},
                        {2.0f, 1.0f, 1}, {3.0f, 1.0f, -2}, {1.0f, 1.5f, -2}};
  for (const Case& c : cases) EXPECT_EQ(point_in_polygon(4, x, y, c.px, c.py), c.result);
  EXPECT_EQ(point_in_polygon(0, x, y, 1.0f, 0.5f), -2);
}

TEST_F(KeyLists, AllKeysOrTheMembersOfAnOwnerGoIntoAGlobalTable) {
  // The 4 by 2 cells hold two triangles each, which makes 16 elements, 8 in each superelement. The
  // number returned equals the length of the table.
  EXPECT_EQ(results("get_elem_keys('ek')"), "16i");
  EXPECT_EQ(eval("#ek .. ' ' .. ek[1] .. ' ' .. ek[16]"), "16 1 16");
  EXPECT_EQ(results("get_elem_keys(" + k(se_a) + ", 'ek')"), "8i");
  EXPECT_EQ(results("get_elem_keys(25, 5, 'ek')"), "8i");
  EXPECT_EQ(eval("ek[1]"), k(element(2, 0, 0)));
  // Key 0 asks for all superelements here, whereas get_elem_keys rejects 0 as a superelement key.
  EXPECT_EQ(results("get_spel_keys(0, 'sk')"), "2i");
  EXPECT_EQ(results("get_spel_keys(" + k(sr_2) + ", 'sk')"), "1i");
  EXPECT_EQ(eval("sk[1]"), k(se_b));
  // A point inside a subregion without a winding lists every subregion.
  EXPECT_EQ(results("get_sreg_keys(25, 5, 'rk')"), "2i");
  EXPECT_EQ(results("get_sreg_keys(" + k(wb_1) + ", 'rk')"), "1i");
  EXPECT_EQ(results("get_wdg_keys('wk')"), "1i");
}

TEST_F(KeyLists, NodeKeysPassTheFirstNonZeroFilter) {
  EXPECT_EQ(results("get_node_keys('nk')"), "15i");
  EXPECT_EQ(results("get_node_keys(0, 0, 0, 0, 'nk')"), "15i");
  // The filters stand in the order element, superelement, subregion, winding. The element wins
  // here with its 3 corners; the winding alone would give 9.
  EXPECT_EQ(results("get_node_keys(" + k(element(0, 0, 0)) + ", 0, 0, " + k(wb_1) + ", 'nk')"),
            "3i");
  // Each half of the 5 by 3 node grid has 9 nodes because the 3 on the line x = 20 mm belong to
  // both: 9 + 9 - 3 = 15.
  EXPECT_EQ(results("get_node_keys(0, " + k(se_b) + ", 0, 0, 'nk')"), "9i");
  EXPECT_EQ(results("get_node_keys(0, 0, " + k(sr_2) + ", 0, 'nk')"), "9i");
  EXPECT_EQ(results("get_node_keys(0, 0, 0, " + k(wb_1) + ", 'nk')"), "9i");
  EXPECT_EQ(eval("nk[1] .. ' ' .. nk[9]"), k(node(0, 0)) + " " + k(node(2, 2)));
}

TEST_F(KeyLists, FailuresLeaveTheVariableAsItWas) {
  // A superelement written with default fields has a valid key but no elements, so it gets past
  // the key check and fails only when its elements are listed.
  int empty = 0;
  model::nxt_sekey(empty);
  model::writ_se(empty, model::SeFields{});
  ok("ek = 'old'");
  struct Case {
    std::string code;
    std::string message;
  };
  const Case cases[] = {
      {"get_elem_keys(0, 'ek')", "get_elem_keys(), Superelement key is not valid"},
      {"get_elem_keys(" + k(empty) + ", 'ek')", "can't determine element keys"},
      {"get_elem_keys(100, 100, 'ek')",
       "can't determine the superelement key, please check coordinates"},
      {"get_elem_keys(1, 2, 3, 'ek')", "get_elem_keys(), wrong number of arguments"},
      {"get_spel_keys(100, 100, 'ek')",
       "can't determine the superelement key, please check coordinates"},
      {"get_sreg_keys(100, 100, 'ek')",
       "can't determine the winding key, please check coordinates"},
      {"get_sreg_keys(7, 'ek')", "can't determine subregion keys"},
      {"get_wdg_keys(1, 'ek')", "get_wdg_keys(), wrong number of arguments"},
      {"get_node_keys(1, 'ek')", "get_node_keys(), wrong number of arguments"},
      {"get_node_keys(0, 0, 0, 9, 'ek')", "can't determine node keys"},
      {"get_wdg_keys('a.b')", "get_wbkeys(),\ncan't define array for output to script"},
      {"get_elem_keys('" + std::string(256, 'v') + "')",
       "get_elkeys(),\ncan't define array for output to script"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(error(c.code), c.message) << c.code;
    EXPECT_EQ(eval("ek"), "old") << c.code;
  }
}

// The key form takes three arguments and the point form four, so a call with two fits neither. Key
// 99 is an error for draw_elem but raises none in draw_spel.
TEST_F(DrawCommands, DrawingTakesKeysOrPointsAndChecksOnlyElementKeys) {
  ok("draw_elem(" + k(element(0, 0, 0)) +
     ", 2, 1)\n"
     "draw_elem(7, 2, 2, 2)\n"
     "draw_spel(99, 2, 1)\n"
     "draw_spel(25, 5, 2, 1)\n"
     "draw_sreg(" +
     k(sr_1) +
     ", 3, 2)\n"
     "draw_wdg(25, 5, 4, 2)\n"
     "draw_wdg(" +
     k(wb_1) + ", 4, 1)\n");
  EXPECT_EQ(error("draw_elem(99, 2, 1)"), "draw_elem(),\nread_elem: no valid element");
  EXPECT_EQ(error("draw_sreg(1, 2)"), "draw_sreg(), Number of arguments have to be 3 or 4");
}

// The colour number of a drawing command is an entry of the fill maps: a rewritten colour map
// gives the kernel the mapped colour, and the mode only the first attribute.
TEST_F(DrawCommands, TheColourNumberFillsInTheColourOfItsMapEntry) {
  std::vector<std::string> calls;
  grf::view().graphics_on = 1;
  grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
  grf::view().colour_table[2] = 12;  // colour number 3
  struct Case {
    std::string code, attributes;
  };
  // Mode 1 arrives as first attribute 0 and mode 2 as 1, while the last figure is the mapped
  // colour 12 instead of the 3 passed in.
  const Case cases[] = {
      {"draw_elem(" + k(element(0, 0, 0)) + ", 3, 1)", "polygattr 0 1 12"},
      {"draw_elem(7, 2, 3, 2)", "polygattr 1 1 12"},
      {"draw_spel(" + k(se_b) + ", 3, 1)", "polygattr 0 1 12"},
      {"draw_sreg(" + k(sr_1) + ", 3, 2)", "polygattr 1 1 12"},
      {"draw_wdg(" + k(wb_1) + ", 3, 1)", "polygattr 0 1 12"},
  };
  for (const Case& c : cases) {
    calls.clear();
    ok(c.code);
    const std::vector<std::string> set = grf::test::logged_calls(calls, "polygattr");
    ASSERT_FALSE(set.empty()) << c.code;
    EXPECT_EQ(set.back(), c.attributes) << c.code;
    EXPECT_FALSE(grf::test::logged_calls(calls, "fill").empty()) << c.code;
  }
  // The recording device writes into the local vector, so it is taken out before that vector goes
  // out of scope.
  grf::gd_install(nullptr);
}

TEST_F(DrawCommands, MarksAndColourSteps) {
  // A subregion without superelements has nothing to mark, which mark_sr reports as 1 instead of
  // 0.
  int empty = 0;
  model::nxt_srkey(empty);
  model::writ_sr(empty, model::SrFields{});
  EXPECT_EQ(mark_sr(empty, 2), 1);
  EXPECT_EQ(mark_sr(sr_1, 2), 0);
  ASSERT_EQ(grf::view().background_colour, 7);
  // A first colour that differs from the second is kept, as 3 against 5, and an equal one steps
  // up, 3 to 4. The background colour 7 is skipped even when the two differ, so 7 against 3 gives
  // 8. The results below hold only for that background, hence the assertion before them.
  EXPECT_EQ(next_colour_c(3, 5), 3);
  EXPECT_EQ(next_colour_c(3, 3), 4);
  EXPECT_EQ(next_colour_c(7, 3), 8);
  EXPECT_EQ(next_colour_c(6, 6), 1);    // the step lands on the background colour
  EXPECT_EQ(next_colour_c(15, 15), 0);  // beyond 15
}

}  // namespace
}  // namespace quelm::qsl::test
