/*
 * Tests how superelements are gathered into subregions, moved between them and released, on a
 * small grid mesh cut into two superelements. The tests call the selecting, moving and deleting
 * routines on the shared model database and then read the records back. Membership is held twice,
 * in the subregion's member list and in the superelement's srkey, so several tests look at both
 * sides. A refused call either prints a text on stderr or stays silent, and the keys and counts
 * must then be as before.
 */
#include "model/regions/subregions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/grid_mesh.h"
#include "model/db/db_elements.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/windings/sr_current_density.h"
#include "grf/view_state.h"

namespace quelm::model {
namespace {

using test::GridMesh;

// Superelement keys of a subregion in the order in which they were added; the comparisons below
// depend on that order.
std::vector<std::int32_t> members(int sr) {
  std::vector<std::int32_t> out;
  get_sr_se(2, sr, out);
  return out;
}

// The grid is a member with an initializer, so it is built before SetUp chooses Cartesian
// coordinates. The 5 x 4 nodes give 4 x 3 cells, 6 of them in each half. The point (kLeftX, kY)
// lies in the left superelement and (kRightX, kY) in the right one.
class SubregionsOfSuperelements : public testing::Test {
 protected:
  void SetUp() override { control().coord_system = kCoordCartesian; }
  // 40 mm x 30 mm, split at x = 20 mm: superelement 1 on the left, 2 on the right.
  GridMesh g = test::make_grid(5, 4, 0.04f, 0.03f, 2);
  int left() const { return g.se[0]; }
  int right() const { return g.se[1]; }
  static constexpr float kLeftX = 0.005f, kRightX = 0.035f, kY = 0.012f;
};

// The key passed in decides the action: with 0 a subregion is created and its key handed back,
// with an existing key the superelement found at the point joins that subregion.
TEST_F(SubregionsOfSuperelements, FirstCallCreatesTheSubregionAndLaterCallsAddToIt) {
  int sr = 0;
  sel_se_subregion(kLeftX, kY, 0, sr, "ab", 5);
  ASSERT_NE(sr, 0);
  const SrFields f = read_sr_fields(sr);
  // Names are stored four characters wide, so a shorter one comes back padded with blanks.
  EXPECT_EQ(f.name, "ab  ");
  EXPECT_EQ(f.col, 5);
  EXPECT_EQ(f.type, 0);
  EXPECT_EQ(read_se_fields(left()).srkey, sr);
  EXPECT_EQ(read_se_fields(left()).col, 5);
  const int first = sr;
  sel_se_subregion(kRightX, kY, 0, sr, "ignored", 5);
  EXPECT_EQ(sr, first);
  EXPECT_EQ(members(sr), (std::vector<std::int32_t>{left(), right()}));
  EXPECT_EQ(get_numsr(), 1);
}

TEST_F(SubregionsOfSuperelements, LongNamesAreCutToFourCharacters) {
  int sr = 0;
  sel_se_subregion_2(right(), sr, "abcdef", 3);
  EXPECT_EQ(read_sr_fields(sr).name, "abcd");
  SrAttributes a;
  std::vector<std::int32_t> elements;
  sr_attributes(1, sr, a, elements);
  EXPECT_EQ(a.name, "abcd");
}

// The key stays 0 throughout, so each of the three calls would create a subregion if it were not
// turned away. 46 is the character code of the full stop. The point (0.1, 0.1) lies beyond the
// 0.04 x 0.03 grid, and missing the mesh must not print anything.
TEST_F(SubregionsOfSuperelements, NothingHappensInContourModeAfterAFullStopOrOutsideTheMesh) {
  int sr = 0;
  control().ndchn_with_nodes = 0;
  sel_se_subregion(kLeftX, kY, 0, sr, "a", 1);
  control().ndchn_with_nodes = 1;
  sel_se_subregion(kLeftX, kY, 46, sr, "a", 1);
  testing::internal::CaptureStderr();
  sel_se_subregion(0.1f, 0.1f, 0, sr, "a", 1);
  EXPECT_TRUE(testing::internal::GetCapturedStderr().empty());
  EXPECT_EQ(sr, 0);
  EXPECT_EQ(get_numsr(), 0);
}

// A superelement belongs to one subregion at most. The second call asks for a new one, so a late
// refusal would show as a key in `other` or a second subregion in the count.
TEST_F(SubregionsOfSuperelements, SuperelementOfASubregionIsRefused) {
  int sr = 0;
  sel_se_subregion(kLeftX, kY, 0, sr, "a", 1);
  int other = 0;
  testing::internal::CaptureStderr();
  sel_se_subregion(kLeftX, kY, 0, other, "b", 2);
  EXPECT_NE(
      testing::internal::GetCapturedStderr().find(" This superelement is a subregion - Try next!!"),
      std::string::npos);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(get_numsr(), 1);
  EXPECT_EQ(members(sr), std::vector<std::int32_t>{left()});
}

// The extra triangle stands apart from the grid and belongs to no superelement. The picked point
// is inside it: 0.002 + 0.002 is less than the leg of 0.01.
TEST_F(SubregionsOfSuperelements, MeshWithoutSuperelementIsADataError) {
  const int a = test::add_node(0.1f, 0.0f), b = test::add_node(0.11f, 0.0f),
            c = test::add_node(0.1f, 0.01f);
  test::add_element(1, 0, {a, b, c});
  int sr = 0;
  testing::internal::CaptureStderr();
  sel_se_subregion(0.102f, 0.002f, 0, sr, "a", 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "Data error: Delete all Mesh, Define Mesh or SE-Mesh again"),
            std::string::npos);
  EXPECT_EQ(get_numsr(), 0);
}

// Mode 2 of sr_attributes writes the attributes and mode 1 reads them. The direction codes 6, 7
// and 8 are stored as curdir 1, 0 or -1, and the sign depends on the coordinate system: 6 gives 1
// in Cartesian coordinates but -1 in RZ. Reading must map back in the same system to return the
// code that was written.
TEST_F(SubregionsOfSuperelements, AttributesReadTheAreaInSquareMillimetresAndMapTheDirection) {
  struct Case {
    int coord, dir, stored;
  };
  for (const Case& c : {Case{kCoordCartesian, 6, 1}, Case{kCoordCartesian, 8, -1},
                        Case{kCoordRz, 6, -1}, Case{kCoordRz, 7, 0}}) {
    int sr = 0;
    sel_se_subregion_2(left(), sr, "s", 1);
    control().coord_system = c.coord;
    SrAttributes w;
    w.name = "coil";
    w.colour = 9;
    w.dir = c.dir;
    std::vector<std::int32_t> elements;
    sr_attributes(2, sr, w, elements);
    EXPECT_EQ(read_sr_fields(sr).curdir, c.stored);
    SrAttributes r;
    sr_attributes(1, sr, r, elements);
    EXPECT_EQ(r.dir, c.dir);
    EXPECT_EQ(r.colour, 9);
    EXPECT_EQ(r.name, "coil");
    EXPECT_EQ(r.first, 1);
    EXPECT_EQ(elements.size(), 12u);
    // The expected area is the plane one, 20 mm x 30 mm = 600 square millimetres, so it is read in
    // Cartesian coordinates.
    control().coord_system = kCoordCartesian;
    sr_attributes(1, sr, r, elements);
    EXPECT_NEAR(r.area, 600.0f, 1e-2f);
    // Frees the left superelement; otherwise the next case would be refused because it already
    // belongs to a subregion.
    del_sr(sr);
  }
}

TEST_F(SubregionsOfSuperelements, DeleteAtAPointAndDeleteAll) {
  int sr1 = 0, sr2 = 0;
  sel_se_subregion_2(left(), sr1, "a", 1);
  sel_se_subregion_2(right(), sr2, "b", 1);
  // With the full stop as key nothing is deleted; the same point with key 0 removes just the
  // subregion there and clears the srkey of its superelement.
  del_subregion(kLeftX, kY, 46);
  EXPECT_EQ(get_numsr(), 2);
  del_subregion(kLeftX, kY, 0);
  EXPECT_EQ(get_numsr(), 1);
  EXPECT_EQ(read_se_fields(left()).srkey, 0);
  int wb = 0;
  nxt_wbkey(wb);
  WbFields wf;
  writ_wb(wb, wf);
  add_sr_to_wb(wb, sr2);
  // The winding is linked from both sides, by its own list and by the subregion's wbkey. Deleting
  // all subregions must take the winding away too.
  SrFields f = read_sr_fields(sr2);
  f.wbkey = wb;
  rewr_sr(sr2, f);
  del_all_subregions();
  EXPECT_EQ(get_numsr(), 0);
  EXPECT_EQ(get_numwb(), 0);
  EXPECT_EQ(read_se_fields(right()).srkey, 0);
}

// The third argument of change_se_subregion is the superelement to move, the fourth an element
// that points out the target subregion.
TEST_F(SubregionsOfSuperelements, MovingASuperelementTakesTheTargetsMaterial) {
  int sr1 = 0, sr2 = 0;
  sel_se_subregion_2(left(), sr1, "a", 0);
  SeFields r = read_se_fields(right());
  r.mcv_typ = 3;
  r.conduc = 5e6f;
  r.rlength = 0.9f;
  rewr_se(right(), r);
  sel_se_subregion_2(right(), sr2, "b", 0);
  // Subregion colour 0 becomes colour 1; the picked element's values go to every element.
  const int picked = g.elements.back();
  // The element is read first so that rewr_ele can put t and s back unchanged and alter the four
  // material values alone.
  int k = picked, t, s;
  float a, b, c, d;
  read_ele_sign(2, k, t, s, a, b, c, d);
  rewr_ele(picked, t, s, 0.001f, 0.002f, 0.5f, -0.5f);
  int flag = 1;
  change_se_subregion(0, flag, left(), picked);
  EXPECT_EQ(flag, 1);
  const SeFields moved = read_se_fields(left());
  EXPECT_EQ(moved.srkey, sr2);
  EXPECT_EQ(moved.col, 1);
  EXPECT_EQ(moved.mcv_typ, 3);
  EXPECT_FLOAT_EQ(moved.conduc, 5e6f);
  EXPECT_FLOAT_EQ(moved.rlength, 0.9f);
  // The moved superelement is appended behind the one already there.
  EXPECT_EQ(members(sr2), (std::vector<std::int32_t>{right(), left()}));
  int e = g.elements.front();
  read_ele_sign(2, e, t, s, a, b, c, d);
  EXPECT_FLOAT_EQ(a, 0.001f);
  EXPECT_FLOAT_EQ(d, -0.5f);
}

// Here flag reports the outcome: it goes in as 1 and comes back as 0 because source and target are
// the same subregion.
TEST_F(SubregionsOfSuperelements, MoveWithinOneSubregionIsRefused) {
  int sr = 0;
  sel_se_subregion_2(left(), sr, "a", 1);
  sel_se_subregion_2(right(), sr, "a", 1);
  int flag = 1;
  testing::internal::CaptureStderr();
  change_se_subregion(0, flag, left(), g.elements.back());
  EXPECT_NE(testing::internal::GetCapturedStderr().find(" Both subregions have the same key !!!"),
            std::string::npos);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(members(sr), (std::vector<std::int32_t>{left(), right()}));
}

// Element 0 as target means that the pick hit nothing. The superelement leaves its subregion and
// loses its material curve, conductivity and current density, while vel_sys and rlength must
// survive.
TEST_F(SubregionsOfSuperelements, PickOutsideEverySubregionTurnsTheSuperelementIntoAir) {
  int sr = 0;
  sel_se_subregion_2(left(), sr, "a", 4);
  sel_se_subregion_2(right(), sr, "a", 4);
  SeFields f = read_se_fields(left());
  f.mcv_typ = 2;
  f.cond_typ = 1;
  f.vel_sys = 3;
  f.rlength = 0.8f;
  f.curd_re = 1e6f;
  f.conduc = 1e5f;
  rewr_se(left(), f);
  int e = g.elements.front(), t, s;
  float a, b, c, d;
  read_ele_sign(2, e, t, s, a, b, c, d);
  rewr_ele(e, t, s, 0.001f, 0.003f, 0.7f, 0.2f);
  int flag = 1;
  change_se_subregion(0, flag, left(), 0);
  const SeFields air = read_se_fields(left());
  EXPECT_EQ(air.srkey, 0);
  EXPECT_EQ(air.col, grf::view().background_colour);
  EXPECT_EQ(air.mcv_typ, 0);
  EXPECT_EQ(air.cond_typ, 0);
  EXPECT_EQ(air.vel_sys, 3);
  EXPECT_FLOAT_EQ(air.rlength, 0.8f);
  EXPECT_EQ(air.curd_re, 0.0f);
  EXPECT_EQ(air.conduc, 0.0f);
  read_ele_sign(2, e, t, s, a, b, c, d);
  EXPECT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(b, 0.003f);
  EXPECT_EQ(c, 0.0f);
  EXPECT_EQ(d, 0.0f);
  EXPECT_EQ(members(sr), std::vector<std::int32_t>{right()});
}

// The density is direction x turns x current / area, here -1 x 10 x 2 A / 600e-6 square metres =
// -33333 A per square metre. It is written only once the subregion has type 1, and the imaginary
// part set beforehand must stay.
TEST_F(SubregionsOfSuperelements, CurrentDensityOfACoilSideFollowsItsWinding) {
  int sr = 0;
  sel_se_subregion_2(left(), sr, "a", 1);
  int wb = 0;
  nxt_wbkey(wb);
  WbFields wf;
  wf.nturns = 10.0f;
  wf.cur_re = 2.0f;
  writ_wb(wb, wf);
  add_sr_to_wb(wb, sr);
  SrFields f = read_sr_fields(sr);
  f.wbkey = wb;
  f.curdir = -1;
  rewr_sr(sr, f);
  SeFields se = read_se_fields(left());
  se.curd_im = 7.0f;
  rewr_se(left(), se);
  // Not a coil side (type 0): nothing changes.
  set_sr_curd(sr);
  EXPECT_EQ(read_se_fields(left()).curd_re, 0.0f);
  f.type = 1;
  rewr_sr(sr, f);
  set_sr_curd(sr);
  EXPECT_NEAR(read_se_fields(left()).curd_re, -10.0f * 2.0f / 600e-6f, 1.0f);
  EXPECT_EQ(read_se_fields(left()).curd_im, 7.0f);
}

}  // namespace
}  // namespace quelm::model
