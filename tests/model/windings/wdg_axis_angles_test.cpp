// The electrical axis angle of each winding, the mean excitation of the windings and the area
// values of a picked region; and the current of one winding spread over its superelements with
// the polygon tests of a winding's position.
#include "model/windings/wdg_axis_angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/pmsim/wdg_current_polygon.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/windings/machine_data.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_tables.h"
#include "ring_model.h"

namespace quelm::model {
namespace wdg_axis_angles_test {
namespace {

constexpr float kDeg = 3.14159265f / 180.0f;

// A square superelement of 10 mm centred at (x, y) as a coil side of winding wb.
void coil_at(float x, float y, int& wb, int dir, float current = 3.0f) {
  test::add_rect_se(x - 0.005f, y - 0.005f, x + 0.005f, y + 0.005f);
  int status = 0;
  std::string text;
  def_wdg_se_xy(x, y, wb, 2, "W", 10.0f, current, 0.0f, dir, status, text);
  // ASSERT_EQ returns from this helper alone, so after a failure here the calling test still runs
  // on.
  ASSERT_EQ(status, 0) << text;
}

// The square keeps its sides parallel to the axes; its centre moves round a circle of 50 mm
// radius.
void coil_at_angle(float degrees, int& wb, int dir) {
  coil_at(0.05f * std::cos(degrees * kDeg), 0.05f * std::sin(degrees * kDeg), wb, dir);
}

TEST(WdgAxisAngles, TheAxisOfEachWindingInWholeElectricalDegrees) {
  struct Case {
    const char* name;
    int pole_pairs;
    float start_deg;
    std::vector<std::pair<float, int>> sides;  // mechanical angle, direction
    float angle;
  } cases[] = {
      {"0 and 180 degrees, two poles", 1, 0.0f, {{0.0f, 1}, {180.0f, -1}}, 0.0f},
      {"two pole pairs from 45 degrees", 2, 45.0f, {{50.0f, 1}, {140.0f, -1}}, 10.0f},
      {"-0.3 degrees rounds to 0", 1, 0.0f, {{-0.3f, 1}}, 0.0f},
      {"-0.6 degrees rounds to 359", 1, 0.0f, {{-0.6f, 1}}, 359.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset removes the coil sides of the case before, so that the winding made below is the
    // only one and n is 1. The machine data are set after it, as values of this case.
    reset_state();
    state().base.machine->num_pol_pair = c.pole_pairs;
    machine_data().model_sector_start = c.start_deg * kDeg;
    int wb = 0;
    for (const auto& [deg, dir] : c.sides) coil_at_angle(deg, wb, dir);
    int n = 0;
    std::array<float, kAxisAngleEntries> angles{};
    calc_wdg_axis_angles(n, angles);
    EXPECT_EQ(n, 1);
    // Both sides of a coil lead to the same axis when the negative one is turned back by half an
    // electrical turn. With two pole pairs from 45 degrees, (50 - 45) * 2 = 10 and (140 - 45) * 2
    // - 180 = 10. The result is a whole number of degrees, so the comparison can be exact.
    EXPECT_EQ(angles[static_cast<std::size_t>(wb - 1)], c.angle);
  }
}

TEST(WdgAxisAngles, AnglesGoByKeyAndNothingIsWrittenWithoutWindings) {
  // The count -1 and the entries -7 are no possible results, so an untouched value can be told
  // from a written one.
  int n = -1;
  std::array<float, kAxisAngleEntries> angles;
  angles.fill(-7.0f);
  calc_wdg_axis_angles(n, angles);
  EXPECT_EQ(n, -1);
  EXPECT_EQ(angles[0], -7.0f);
  int w[4] = {0, 0, 0, 0};
  const float at[4] = {0.0f, 90.0f, 180.0f, 270.0f};
  for (int k = 0; k < 4; ++k) coil_at_angle(at[k], w[k], 1);
  del_coil_sides(w[2]);  // key 3 free
  // The count is the number of windings, not the highest key: n is 3 while key 4 fills entry 3,
  // and entry 2 of the free key keeps its -7. A loop over the first n entries would therefore read
  // the stale one and miss the last winding.
  calc_wdg_axis_angles(n, angles);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(angles[0], 0.0f);
  EXPECT_EQ(angles[1], 90.0f);
  EXPECT_EQ(angles[2], -7.0f);
  EXPECT_EQ(angles[3], 270.0f);
}

TEST(MeanWdgExcitation, CurrentsOfWireWindingsOverAllWindingsAndNothingForBars) {
  int wa = 0, wb = 0;
  coil_at(0.05f, 0.0f, wa, 1, 3.0f);
  coil_at(0.0f, 0.05f, wb, 1, 5.0f);
  windings().mean_wdg_excitation = -1.0f;
  calc_mean_wdg_excitation();
  // (3 A + 5 A) / 2 windings = 4 A; the 10 turns of each do not enter.
  EXPECT_FLOAT_EQ(windings().mean_wdg_excitation, 4.0f);
  // The feeding type is held by the subregions, so it is changed there for both windings. With no
  // wire winding left the mean is written as 0 and does not stay at the 4 A from before.
  for (int wb_key : {wa, wb}) {
    std::vector<std::int32_t> srs;
    get_wb_sr_list(wb_key, srs);
    for (std::int32_t sr : srs) change_sr(sr, [](SrFields& s) { s.type = kWdgBarCurrent; });
  }
  calc_mean_wdg_excitation();
  EXPECT_EQ(windings().mean_wdg_excitation, 0.0f);
}

TEST(RegionAreaValues, AreasOfTheFirstSuperelementsInSquareMillimetres) {
  control().coord_system = kCoordCartesian;
  const int a = test::add_rect_se(0.0f, 0.0f, 0.01f, 0.01f);
  const int b = test::add_rect_se(0.02f, 0.0f, 0.03f, 0.02f);
  const std::vector<std::int32_t> keys{a, b};
  // The first kind takes one superelement even with a count of 0, and returns the count 1. The
  // list kind adds up as many keys as the count says, 100 + 200 = 300 mm^2; with none it replaces
  // the given area by 0. The literal kind 1 ignores the keys, converts the given area from m^2
  // (2e-6 becomes 2 mm^2) and leaves the count at 7.
  struct Case {
    int kind, count;
    float area_in, area_mm2;
    int count_out;
  } cases[] = {
      {kAreaOfFirstSe, 0, 0.0f, 100.0f, 1},
      {kAreaOfSeList, 2, 0.0f, 300.0f, 2},
      {kAreaOfSeList, 0, 5.0f, 0.0f, 0},
      {1, 7, 2.0e-6f, 2.0f, 7},
  };
  for (const Case& c : cases) {
    float area = c.area_in, prod1 = -1.0f, prod2 = -1.0f;
    int count = c.count;
    const float result = calc_region_area_values(c.kind, keys, 2.0f, 3.0f, area, prod1, prod2, count);
    EXPECT_NEAR(result, c.area_mm2, 1e-3f) << c.kind;
    EXPECT_EQ(area, result);
    // The area comes back in mm^2, but the products use m^2: for 100 mm^2 they are 2 * 1e-4 and 3
    // * 1e-4.
    EXPECT_NEAR(prod1, 2.0f * c.area_mm2 * 1e-6f, 1e-9f);
    EXPECT_NEAR(prod2, 3.0f * c.area_mm2 * 1e-6f, 1e-9f);
    EXPECT_EQ(count, c.count_out);
  }
}

float density(int se) {
  SeFields f;
  read_se(kByKey, se, f);
  return f.curd_re;
}

TEST(SetWdgCurrent, TheCurrentSpreadsWithTheTurnsOfEachCoilSideAndTheDirections) {
  control().coord_system = kCoordCartesian;
  const int s1 = test::add_rect_se(0.0f, 0.0f, 0.01f, 0.01f);   // 1e-4 m^2
  const int s2 = test::add_rect_se(0.02f, 0.0f, 0.03f, 0.02f);  // 2e-4 m^2
  int wb = 0, status = 0;
  std::string text;
  def_wdg_se_xy(0.005f, 0.005f, wb, 2, "W", 10.0f, 1.0f, 0.0f, 1, status, text);
  def_wdg_se_xy(0.025f, 0.01f, wb, 2, "W", 10.0f, 1.0f, 0.0f, -1, status, text);
  // The densities checked below rely on the order of this list: srs[0] is the coil side of s1 and
  // srs[1] that of s2.
  std::vector<std::int32_t> srs;
  get_wb_sr_list(wb, srs);
  ASSERT_EQ(srs.size(), 2u);
  // Both coil sides left flux-fed (type 2), as the transient short circuit leaves them, in a
  // winding of individual turns (winding turns 0).
  change_wb(wb, [](WbFields& w) { w.nturns = 0.0f; });
  // The turns differ from each other and from the 10 of the definition, so a density worked out
  // with the wrong turns would show.
  change_sr(srs[0], [](SrFields& s) { s.nturns = 40; s.type = 2; });
  change_sr(srs[1], [](SrFields& s) { s.nturns = 20; s.type = 2; });
  auto type = [](int sr) { return read_sr_fields(sr).type; };

  // Key 0 names no winding: the current stays at 1 A and the coil sides stay flux-fed.
  calc::set_wdg_current(0, 9.0f, 9.0f);
  EXPECT_FLOAT_EQ(read_wb_fields(wb).cur_re, 1.0f);
  EXPECT_EQ(type(srs[0]), 2);

  calc::set_wdg_current(wb, 2.0f, 0.5f);
  EXPECT_EQ(read_wb_fields(wb).cur_re, 2.0f);
  EXPECT_EQ(read_wb_fields(wb).cur_im, 0.5f);
  // 40 * 2 A / 1e-4 m^2 = 8e5 A/m^2 here, and -2e5 A/m^2 in s2, which has half the turns, twice
  // the area and the opposite direction.
  EXPECT_NEAR(density(s1), 40.0f * 2.0f / 1e-4f, 1.0f);
  EXPECT_NEAR(density(s2), -20.0f * 2.0f / 2e-4f, 1.0f);  // its own 20 turns
  SeFields f;
  int key = s2;
  read_se(kByKey, key, f);
  EXPECT_NEAR(f.curd_im, -20.0f * 0.5f / 2e-4f, 1.0f);
  // Fed by the impressed current again.
  EXPECT_EQ(type(srs[0]), 1);
  EXPECT_EQ(type(srs[1]), 1);
}

TEST(WdgPolygon, TheFirstNodeInsideOnTheBoundaryOrOutside) {
  test::add_rect_se(0.0f, 0.0f, 0.01f, 0.01f);  // its first node is (0, 0)
  int wb = 0, status = 0;
  std::string text;
  def_wdg_se_xy(0.005f, 0.005f, wb, 2, "W", 10.0f, 1.0f, 0.0f, 1, status, text);
  ASSERT_EQ(status, 0) << text;
  WbFields empty;
  int bare = 0;
  nxt_wbkey(bare);
  writ_wb(bare, empty);  // a winding without coil sides
  // The outside test is not the plain opposite of the inside test. A node on the boundary counts
  // as outside, but with fewer than 3 points or no coil sides there is nothing to decide and both
  // tests give 0.
  struct Case {
    const char* name;
    std::vector<float> x, y;
    int key, inside, outside;
  } cases[] = {
      {"inside", {-1, 1, 1, -1}, {-1, -1, 1, 1}, wb, 1, 0},
      {"outside", {1, 2, 2, 1}, {-1, -1, 1, 1}, wb, 0, 1},
      {"on the boundary", {0, 1, 1, 0}, {-1, -1, 1, 1}, wb, 0, 1},
      {"fewer than 3 points", {-1, 1}, {-1, 1}, wb, 0, 0},
      {"no coil sides", {-1, 1, 1, -1}, {-1, -1, 1, 1}, bare, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The three results behave differently: found is written in each case, count is raised by one
    // on a hit, and last takes the key on a hit and otherwise keeps its value. They are set again
    // before the second call, because the first may have changed them.
    int found = 9, count = 5, last = -3;
    calc::wdg_in_polygon(c.key, c.x, c.y, found, count, last);
    EXPECT_EQ(found, c.inside);
    EXPECT_EQ(count, 5 + c.inside);
    EXPECT_EQ(last, c.inside != 0 ? c.key : -3);
    found = 9, count = 5, last = -3;
    calc::wdg_out_polygon(c.key, c.x, c.y, found, count, last);
    EXPECT_EQ(found, c.outside);
    EXPECT_EQ(count, 5 + c.outside);
    EXPECT_EQ(last, c.outside != 0 ? c.key : -3);
  }
}

}  // namespace
}  // namespace wdg_axis_angles_test
}  // namespace quelm::model
