// The superelement, subregion and winding data commands on the small model.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "base/control_state.h"
#include "dev_model_fixture.h"
#include "grf/gd_device.h"
#include "grf/grf_fixture.h"
#include "grf/view_state.h"
#include "model/db/db_node_chains.h"

namespace quelm::qsl::test {
namespace {

using SpelData = DevModelFixture;
using SregData = DevModelFixture;

// Single fields accept a second value and ignore it: the 7 after 'velsys' and the 3 after
// 'rlength' leave no trace. 'velsys' is an integer field, so 2.9 becomes 2.
TEST_F(SpelData, WrittenItemsReadBack) {
  const std::string a = k(se_a);
  ok("set_spel_data('curd', " + a +
     ", 5, 0)\n"
     "set_spel_data('velsys', " +
     a +
     ", 2.9, 7)\n"
     "set_spel_data('velo', " +
     a +
     ", 1.5, -2)\n"
     "set_spel_data('conduc', " +
     a +
     ", 5e6)\n"
     "set_spel_data('rlength', " +
     a + ", 0.9, 3)\n");
  EXPECT_EQ(results("get_spel_data('curd', " + a + ")"), "5f 0f 1i");
  EXPECT_EQ(results("get_spel_data('velsys', " + a + ")"), "2i 1i");
  EXPECT_EQ(results("get_spel_data('velo', " + a + ")"), "1.5f -2f 1i");
  EXPECT_EQ(results("get_spel_data('conduc', " + a + ")"), "5e+06f 1i");
  EXPECT_EQ(results("get_spel_data('rlength', " + a + ")"), "0.9f 1i");
  // The getter returned 5 A/mm2, but the table holds A/m2. Reading it directly shows that the
  // factor 1e6 is applied when writing and taken out again when reading.
  EXPECT_FLOAT_EQ(model::db().se_table.curd_re[static_cast<std::size_t>(se_a)], 5e6f);
}

TEST_F(SpelData, AreaCurrentAndLinksOfTheSuperelement) {
  const std::string a = k(se_a);
  ok("set_spel_data('curd', " + a + ", 5, 0)");
  // Superelement A covers 2 x 2 cells of 10 mm, that is 20 mm x 20 mm.
  EXPECT_EQ(results("get_spel_data('area', " + a + ")"), "400f 1i");
  // Magnetostatic: the stored current density times the area, 5 A/mm2 x 400 mm2.
  EXPECT_EQ(results("get_spel_data('cur', " + a + ")"), "2000f 0f 1i");
  EXPECT_EQ(results("get_spel_data('srkey', " + a + ")"), k(sr_1) + "i 1i");
  ok("e = get_spel_data('elkeys', " + a + ")  n = get_spel_data('ndkeys', " + a + ")");
  // Four cells of two triangles give 8 elements, and 3 x 3 grid points give 9 nodes.
  EXPECT_EQ(eval("#e .. ' ' .. #n"), "8 9");
  // Nodes are listed row by row: the first three are the bottom row, so the fourth is the left
  // node of the next one.
  EXPECT_EQ(eval("e[1] == " + k(element(0, 0, 0)) + " and n[4] == " + k(node(0, 1))), "true");
  EXPECT_EQ(results("get_spel_data('valid', 99)"), "0i 1i");
  // x = 25 mm is right of the border at 20 mm, so the location finds B.
  EXPECT_EQ(results("get_spel_data('key', 25, 5)"), k(se_b) + "i 1i");
}

// Three chains form a closed triangle, one of them stored against the direction of the boundary.
// The list keeps it as a negative key, and its end node then counts as the start: b runs from (1,
// 1) to (1, 0) but is entered at (1, 0). Without regard to the sign, node (1, 1) would appear
// twice and (1, 0) not at all.
TEST_F(SpelData, BoundaryKeysStartEachChainInBoundaryDirection) {
  int a, b, c;
  model::nxt_nckey(a);
  model::writ_ndchn(a, node(0, 0), node(1, 0), 0);
  model::nxt_nckey(b);
  model::writ_ndchn(b, node(1, 1), node(1, 0), 0);
  model::nxt_nckey(c);
  model::writ_ndchn(c, node(1, 1), node(0, 0), 0);
  model::writ_se_ndchn(se_a, std::vector<std::int32_t>{a, -b, c});
  ok("b = get_spel_data('bndkeys', " + k(se_a) + ")");
  EXPECT_EQ(eval("string.format('%d %d %d', b[1], b[2], b[3])"),
            k(node(0, 0)) + " " + k(node(1, 0)) + " " + k(node(1, 1)));
}

// 'col' can be read but not set. An unused key such as 99 is refused by setter and getter alike,
// with different texts.
TEST_F(SpelData, FailuresAreScriptErrorsWithTheirTexts) {
  const std::string a = k(se_a);
  const ErrorCase cases[] = {
      {"set_spel_data('curd', " + a + ", 1)", "set_spel_data(),\nWrong number of arguments"},
      {"set_spel_data('col', " + a + ", 1)",
       "set_spel_data(),\nUnknown super element data type to set"},
      {"set_spel_data('conduc', 99, 1)", "set_spel_data(),\nNo valid super element selected"},
      {"set_spel_data('conduc', " + a + ")", "set_spel_data(), Number of arguments have to be equal 3 or 4"},
      {"get_spel_data('foo', " + a + ")",
       "get_spel_data(),\nunknown super element data type to read"},
      {"get_spel_data('col', 99)",
       "get_spel_data(),\nno valid super element selected, key is out of range"},
      {"get_spel_data('col', 500, 500)",
       "get_spel_data(), super element could not be found at location\n"},
      {"get_spel_data('col')", "get_spel_data(), wrong number of arguments\n"},
  };
  for (const ErrorCase& c : cases) EXPECT_EQ(error(c.code), c.message) << c.code;
}

TEST_F(SregData, SubregionItemsAndTheLengthOfAllItsSuperelements) {
  const std::string r = k(sr_1);
  // The imaginary part is expected as 0 although the fixture stores 1 in cur_im; the winding below
  // returns both parts of its current.
  EXPECT_EQ(results("get_sreg_data('cur', " + r + ")"), "5f 0f 1i");
  // The stored 2 and 3 come back multiplied by 0.001, the length unit of the script.
  EXPECT_EQ(results("get_sreg_data('volt', " + r + ")"), "0.002f 0.003f 1i");
  EXPECT_EQ(results("get_sreg_data('area', " + r + ")"), "400f 1i");
  EXPECT_EQ(results("get_sreg_data('wbkey', " + r + ")"), k(wb_1) + "i 1i");
  EXPECT_EQ(results("get_sreg_data('nturns', " + r + ")"), "10i 1i");
  // The current density is not a field of the subregion written by the fixture; it follows that of
  // its superelement.
  ok("set_spel_data('curd', " + k(se_a) + ", 4, 0)");
  EXPECT_EQ(results("get_sreg_data('curd', " + r + ")"), "4f 0f 1i");
  ok("s = get_sreg_data('sekeys', " + r + ")");
  EXPECT_EQ(eval("#s .. ' ' .. math.type(s[1]) .. ' ' .. tostring(s[1] == " + k(se_a) + ")"),
            "1 float true");
  EXPECT_EQ(results("get_sreg_data('key', 25, 5)"), k(sr_2) + "i 1i");
  // The relative length is likewise kept by the superelements: writing to subregion 2 changes B
  // and must leave A at 1. The extra 3 is ignored.
  ok("set_sreg_data('rlength', " + k(sr_2) + ", 0.95, 3)");
  EXPECT_FLOAT_EQ(model::db().se_table.rlength[static_cast<std::size_t>(se_b)], 0.95f);
  EXPECT_FLOAT_EQ(model::db().se_table.rlength[static_cast<std::size_t>(se_a)], 1.0f);
}

TEST_F(SregData, WindingItemsFluxAndVoltageByProblemType) {
  const std::string w = k(wb_1);
  EXPECT_EQ(results("get_wdg_data('nturns', " + w + ")"), "20f 1i");
  EXPECT_EQ(results("get_wdg_data('cur', " + w + ")"), "4f -1f 1i");
  EXPECT_EQ(results("get_wdg_data('valid', 150)"), "0i 1i");
  // The location is resolved through the model: (5, 5) lies in A, A belongs to subregion 1, and
  // that to the winding.
  EXPECT_EQ(results("get_wdg_data('key', 5, 5)"), w + "i 1i");
  ok("s = get_wdg_data('srkeys', " + w + ")");
  EXPECT_EQ(eval("#s .. ' ' .. tostring(s[1] == " + k(sr_1) + ")"), "1 true");
  // A potential of 0.2 Vs/m everywhere: 20 turns x 0.2 x 0.001, in script units.
  evals::test::set_potential([](double, double) { return 0.2; });
  EXPECT_EQ(results("get_wdg_data('flux', " + w + ")"), "0.004f 0f 1i");
  // The stored voltage: scaled outside a transient problem, as stored in one.
  EXPECT_EQ(results("get_wdg_data('volt', " + w + ")"), "0.006f 0.008f 1i");
  // Changed only after the scaled read above, because the same stored 6 and 8 must give 0.006 and
  // 0.008 before and 6 and 8 after.
  control().problem_type = kProblemTransient;
  EXPECT_EQ(results("get_wdg_data('volt', " + w + ")"), "6f 8f 1i");
}

TEST_F(SregData, FailuresAreScriptErrorsWithTheirTexts) {
  const std::string r = k(sr_1);
  // Two failures by location are kept apart: (25, 5) hits superelement B, whose subregion has no
  // winding, while (500, 5) lies outside the model and hits nothing.
  const ErrorCase cases[] = {
      {"get_wdg_data('cur', 25, 5)", "get_wdg_data(),\nno valid winding or bar selected"},
      {"get_wdg_data('cur', 500, 5)", "get_wdg_data(), winding could not be found at location\n"},
      {"get_wdg_data('foo', " + k(wb_1) + ")",
       "get_wdg_data(),\nunknown winding or bar data type to read"},
      {"get_wdg_data('cur', 150)", "get_wdg_data(),\nno valid winding or bar, key is out of range"},
      {"get_sreg_data('cur', 500, 5)",
       "get_sreg_data(), subregion could not be found at location\n"},
      {"get_sreg_data('foo', " + r + ")", "get_sreg_data(),\nunknown subregion data type to read"},
      {"get_sreg_data('cur')", "get_sreg_data(), wrong number of arguments\n"},
      {"set_sreg_data('rlength', " + r + ")", "set_sreg_data(), Number of arguments have to be equal 3 or 4"},
      {"set_sreg_data('curd', " + r + ", 1)",
       "set_sreg_data(),\nUnknown subregion data type to set"},
      {"set_sreg_data('rlength', 99, 1)", "set_sreg_data(),\nNo valid subregion selected"},
  };
  for (const ErrorCase& c : cases) EXPECT_EQ(error(c.code), c.message) << c.code;
}

// The small model drawn on a recording device: a marked superelement is filled with the thick
// marking line.
class MarkedRegionData : public DevModelFixture {
 protected:
  // The base fixture must build the model first. Graphics are then switched on and the recording
  // device installed, which writes each drawing call as text into calls.
  void SetUp() override {
    DevModelFixture::SetUp();
    grf::view().graphics_on = 1;
    grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
  }
  // Counts exact matches of the marking line's width command, so lines drawn with another width do
  // not matter.
  long marks() const { return std::count(calls.begin(), calls.end(), "lwidth 17600"); }
  std::vector<std::string> calls;
};

// Reading has a side effect on the screen: a used key marks its region once, whichever item is
// asked for, and an unused key marks nothing. The subregion case also expects one mark, as
// subregion 1 holds a single superelement.
TEST_F(MarkedRegionData, AReadOfAUsedKeyMarksItsRegionAlsoWhenItAsksForValidity) {
  struct Case {
    std::string code, results;
    long marks;
  } cases[] = {
      {"get_spel_data('valid', " + k(se_a) + ")", "1i 1i", 1},
      {"get_spel_data('area', " + k(se_a) + ")", "400f 1i", 1},
      {"get_spel_data('valid', 99)", "0i 1i", 0},
      {"get_sreg_data('valid', " + k(sr_1) + ")", "1i 1i", 1},
      {"get_sreg_data('valid', 99)", "0i 1i", 0},
  };
  for (const Case& c : cases) {
    // The recording grows from call to call. Without clearing it, the case with key 99 would still
    // see the two marks of the cases before it.
    calls.clear();
    // Must come before the count, as this call does the drawing. results() runs the command once
    // and afterwards only fetches the text, so a read is not counted twice.
    EXPECT_EQ(results(c.code), c.results) << c.code;
    EXPECT_EQ(marks(), c.marks) << c.code;
  }
}

}  // namespace
}  // namespace quelm::qsl::test
