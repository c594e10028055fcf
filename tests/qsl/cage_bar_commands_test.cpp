// Bars of a cage winding added with add_to_bar: parallel bars join the winding's first bar and
// share its current, serial bars get a subregion of their own; values not given are the first
// bar's; the refusals change nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "qsl_fixture.h"

namespace quelm::qsl::test {
namespace cage_bar_commands_test {
namespace {

// Three 20 mm squares (bars 1 to 3 from the left) in an air box; bar 1 is the first bar of a
// winding of 100 A (conductivity 5.7e7, mu_r 2, length 80 %).
constexpr const char* kCage =
    "global_unit('mm')\n"
    "ndt(10)\n"
    "nc_rec(0, 0, 20, 20, '----', 0)\n"
    "nc_rec(40, 0, 60, 20, '----', 0)\n"
    "nc_rec(80, 0, 100, 20, '----', 0)\n"
    "nc_rec(-40, -40, 140, 60, '----', 0)\n"
    "create_mesh()\n"
    "def_new_bar(10, 10, 'red', 'cage', 100, 0, wi, 5.7e7, 2, 80)\n";

class CageBar : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    ASSERT_EQ(run(kCage), "") << log();
  }
  static int se_at(float x_mm, float y_mm) {
    int se = 0, status = 1;
    model::find_se_at_xy(x_mm * 1e-3f, y_mm * 1e-3f, se, status);
    EXPECT_EQ(status, 0);
    return std::abs(se);
  }
  static model::SeFields se_fields(int se) {
    model::SeFields f;
    model::read_se(2, se, f);
    return f;
  }
  static float first_nu(int se) {
    std::vector<std::int32_t> elements;
    int k = se;
    model::get_se_ele(2, k, elements);
    return model::db().ele_table.reluc_1[static_cast<std::size_t>(std::abs(elements.front()))];
  }
  void expect_refused(const std::string& code, const std::string& error) {
    const std::size_t before = log().size();
    EXPECT_TRUE(command_error(run(code))) << code;
    EXPECT_NE(log().substr(before).find("ERROR: " + error), std::string::npos) << log().substr(before);
  }
};

constexpr float kBarArea = 4e-4f;  // m2

TEST_F(CageBar, ParallelBarTakesTheFirstBarsValuesAndSharesItsCurrent) {
  const int first = se_at(10, 10), bar = se_at(50, 10);
  const model::SeFields f1 = se_fields(first);
  ASSERT_EQ(run("add_to_bar(50, 10, 1, 1, 1)"), "") << log();
  std::vector<std::int32_t> subregions;
  ASSERT_EQ(model::get_wb_sr(1, subregions), 1);
  const model::SeFields f = se_fields(bar);
  EXPECT_EQ(std::abs(f.srkey), subregions[0]);
  EXPECT_EQ(f.cond_typ, 3);
  EXPECT_FLOAT_EQ(f.conduc, 5.7e7f);
  EXPECT_FLOAT_EQ(f.rlength, 0.8f);
  EXPECT_FLOAT_EQ(first_nu(bar), first_nu(first));
  EXPECT_FLOAT_EQ(first_nu(bar), 0.5f);
  EXPECT_EQ(f.col, f1.col);  // the winding's colour
  // 100 A over both bars: the first bar's density halves.
  EXPECT_NEAR(f.curd_re, 100.0f / (2 * kBarArea), 1e-3f * 100.0f / kBarArea);
  EXPECT_NEAR(se_fields(first).curd_re, f.curd_re, 1.0f);
  EXPECT_NEAR(model::db().sr_table.area[static_cast<std::size_t>(subregions[0])], 2 * kBarArea, 2e-3f * kBarArea);
}

TEST_F(CageBar, OwnRelativeLengthColoursTheBarOneBelowTheWinding) {
  const int bar = se_at(50, 10);
  const int colour = se_fields(se_at(10, 10)).col;
  ASSERT_EQ(run("add_to_bar(50, 10, 1, -1, 1, -1, -1, 95)"), "") << log();
  const model::SeFields f = se_fields(bar);
  EXPECT_FLOAT_EQ(f.rlength, 0.95f);
  EXPECT_FLOAT_EQ(f.conduc, 5.7e7f);
  EXPECT_EQ(f.col, colour - 1);
}

TEST_F(CageBar, SerialBarGetsASubregionOfItsOwnWithItsDirection) {
  const int bar = se_at(90, 10);
  ASSERT_EQ(run("add_to_bar(90, 10, 1, -1, 2)"), "") << log();
  std::vector<std::int32_t> subregions;
  ASSERT_EQ(model::get_wb_sr(1, subregions), 2);
  const model::SrTable& sr = model::db().sr_table;
  const auto R = static_cast<std::size_t>(subregions[1]);
  EXPECT_EQ(sr.type[R], 3);
  EXPECT_EQ(sr.nturns[R], 1);
  EXPECT_EQ(sr.curdir[R], -1);
  EXPECT_NEAR(se_fields(bar).curd_re, -100.0f / kBarArea, 1e-3f * 100.0f / kBarArea);
  // The first bar (defined into the plane) keeps its current.
  EXPECT_NEAR(se_fields(se_at(10, 10)).curd_re, -100.0f / kBarArea, 1e-3f * 100.0f / kBarArea);
}

TEST_F(CageBar, RefusalsChangeNothing) {
  expect_refused("add_to_bar(10, 10, 1, 1, 1)", "add_to_bar(), Region belongs to a winding, try next or delete");
  expect_refused("add_to_bar(50, 10, 7, 1, 1)", "add_to_bar(), ");
  expect_refused("add_to_bar(500, 500, 1, 1, 1)", "add_to_bar(),  No mesh at pointer location");
  EXPECT_EQ(se_fields(se_at(50, 10)).cond_typ, 0);
  std::vector<std::int32_t> subregions;
  EXPECT_EQ(model::get_wb_sr(1, subregions), 1);
}

TEST_F(CageBar, WindingWithoutABarIsRefusedAndTheRegionStaysFree) {
  // A winding record with no subregion: there is no first bar to take the values from.
  int empty = 0;
  model::nxt_wbkey(empty);
  model::writ_wb(empty, model::WbFields{});
  ASSERT_EQ(empty, 2);
  expect_refused("add_to_bar(50, 10, 2, 1, 1)", "add_to_bar(), Winding has no coil side");
  const model::SeFields f = se_fields(se_at(50, 10));
  EXPECT_EQ(f.cond_typ, 0);
  EXPECT_EQ(f.srkey, 0);
  std::vector<std::int32_t> subregions;
  EXPECT_EQ(model::get_wb_sr(2, subregions), 0);
}

}  // namespace
}  // namespace cage_bar_commands_test
}  // namespace quelm::qsl::test
