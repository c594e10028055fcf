// Material assignment to superelements: the key- and point-based soft-iron setters, the pick of
// the superelements under a point, the conductor of def_cdens_at and the refused inputs.
#include "model/db/db_record_change.h"
#include "model/materials/material_assignment.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "calc/solver/solver_control.h"
#include "material_test_model.h"
#include "model/windings/se_current_density.h"

namespace quelm::model {
namespace {

using test::build_material_model;
using test::centre_of;
using test::first_element;
using test::kMidY;
using test::se_tuple;

TEST(MaterialAssignmentTest, KeySetterWritesSuperelementAndItsElements) {
  auto m = build_material_model();
  def_mat_se(m.single, 5, 3, 1000.0f, 0.8f);
  SeFields f = read_se_fields(m.single);
  EXPECT_EQ(f.col, 5);
  EXPECT_EQ(f.mcv_typ, 3);
  EXPECT_FLOAT_EQ(f.rlength, 0.8f);
  auto e = first_element(m.single);
  EXPECT_FLOAT_EQ(e.nu_1, 0.001f);
  EXPECT_FLOAT_EQ(e.nu_2, 0.001f);
  EXPECT_EQ(e.sekey, m.single);
  // A curve key marks the model nonlinear.
  EXPECT_EQ(control().nonlin_flag, 1);
  EXPECT_EQ(state().calc.solver->nonlin_mode, 1);
}

// Curve key 0 means linear material whatever the permeability: the two passes write 1/1 = 1 and
// 1/1000 = 0.001, and neither may raise a flag.
TEST(MaterialAssignmentTest, CurveKeyZeroLeavesTheNonlinearFlags) {
  auto m = build_material_model();
  for (float mu_r : {1.0f, 1000.0f}) {
    def_mat_se(m.single, 4, 0, mu_r, 1.0f);
    EXPECT_FLOAT_EQ(first_element(m.single).nu_1, 1.0f / mu_r);
  }
  EXPECT_EQ(control().nonlin_flag, 0);
  EXPECT_EQ(state().calc.solver->nonlin_mode, 0);
  control().nonlin_flag = 1;  // set by another region: a linear one keeps it
  def_mat_se(m.single, 4, 0, 1.0f, 1.0f);
  EXPECT_EQ(control().nonlin_flag, 1);
}

// The short setter has no length argument, so the 0.7 written by the first call has to survive it.
// The steps share one superelement and build on each other in this order.
TEST(MaterialAssignmentTest, ShortSetterKeepsLengthConductivitySetterWritesConductivity) {
  auto m = build_material_model();
  def_mat_se(m.single, 4, 0, 1000.0f, 0.7f);
  def_mat_se_short(m.single, 6, 2, 500.0f);
  EXPECT_FLOAT_EQ(read_se_fields(m.single).rlength, 0.7f);
  EXPECT_EQ(read_se_fields(m.single).col, 6);
  EXPECT_EQ(read_se_fields(m.single).mcv_typ, 2);

  // The sixth argument here is the conductivity, not a length as in lua_def_mat_fm. A mix-up would
  // show as a length of 2.5e6 in the next checks.
  set_se_mat_at(centre_of(0.0f), kMidY, 9, 0, 200.0f, 2.5e6f);
  SeFields f = read_se_fields(m.single);
  EXPECT_FLOAT_EQ(f.rlength, 0.7f);
  EXPECT_FLOAT_EQ(f.conduc, 2.5e6f);
  EXPECT_EQ(f.col, 9);
  EXPECT_FLOAT_EQ(first_element(m.single).nu_2, 1.0f / 200.0f);
}

TEST(MaterialAssignmentTest, PointSetterChangesTheWholeSubregionAndKeepsColourOnMinusOne) {
  auto m = build_material_model();
  // Gives sub_b a colour other than the 7 of sub_a. With equal colours, a setter that copied one
  // colour to the whole group would go unnoticed.
  def_mat_se(m.sub_b, 12, 0, 1.0f, 1.0f);
  lua_def_mat_fm(centre_of(0.02f), kMidY, -1, 1, 2000.0f, 0.95f);
  for (int se : {m.sub_a, m.sub_b}) {
    SeFields f = read_se_fields(se);
    EXPECT_EQ(f.mcv_typ, 1) << se;
    EXPECT_FLOAT_EQ(f.rlength, 0.95f) << se;
    EXPECT_FLOAT_EQ(first_element(se).nu_1, 0.0005f) << se;
  }
  EXPECT_EQ(read_se_fields(m.sub_a).col, 7);  // colours kept
  EXPECT_EQ(read_se_fields(m.sub_b).col, 12);
  // The lone superelement lies outside the subregion and shows that the change stops at the group.
  EXPECT_EQ(read_se_fields(m.single).mcv_typ, 0);
}

// A winding pick returns one superelement, not its neighbours of the same kind. The tuple of
// coil_2 is taken before the call, so a change to the fields it holds would show.
TEST(MaterialAssignmentTest, SuperelementOfAWindingChangesAlone) {
  auto m = build_material_model();
  auto other = se_tuple(m.coil_2);
  def_mat_fm_full(centre_of(0.06f), kMidY, 3, 0, 1.0f);
  EXPECT_FLOAT_EQ(read_se_fields(m.coil_1).rlength, 1.0f);
  EXPECT_EQ(read_se_fields(m.coil_1).col, 3);
  EXPECT_EQ(se_tuple(m.coil_2), other);
}

TEST(MaterialAssignmentTest, NothingHappensWhileTheTemplatesDrawWithoutMesh) {
  auto m = build_material_model();
  // Switched off after the model is built, so the mesh and its records exist and the unchanged
  // values below can only come from the setters returning early.
  control().ndchn_with_nodes = 0;
  auto before = se_tuple(m.single);
  def_mat_se(m.single, 5, 3, 1000.0f, 0.5f);
  lua_def_mat_fm(centre_of(0.0f), kMidY, 5, 3, 1000.0f, 0.5f);
  set_se_mat_at(centre_of(0.0f), kMidY, 5, 3, 1000.0f, 1.0f);
  def_cdens_at(centre_of(0.0f), kMidY, 10.0f, 2);
  EXPECT_EQ(se_tuple(m.single), before);
  // The reluctivity starts at 1. A setter that skipped the record but still reached the elements
  // would leave 1/1000 = 0.001 here.
  EXPECT_FLOAT_EQ(first_element(m.single).nu_1, 1.0f);
  EXPECT_EQ(control().nonlin_flag, 0);
}

// A refusal has to come before the first write. The permeability is used as a divisor, so 0 and
// negative values are turned away with a text and without touching record, elements or flag.
TEST(MaterialAssignmentTest, RefusedInputsSayWhy) {
  auto m = build_material_model();
  auto before = se_tuple(m.single);
  // The calls differ in signature and are therefore wrapped in functions. The message is searched
  // for as a substring, which lets some rows give only its beginning.
  struct Case {
    std::function<void()> call;
    const char* message;
  };
  const Case cases[] = {
      {[] { def_mat_se(0, 5, 0, 1000.0f, 1.0f); }, " No superelement defined"},
      {[] { lua_def_mat_fm(1.0f, 1.0f, 5, 0, 1000.0f, 1.0f); }, " No superelement at pointer"},
      {[&] { def_mat_se(m.single, 5, 3, 0.0f, 1.0f); }, " Relative permeability must be above 0"},
      {[&] { def_mat_se_short(m.single, 5, 3, -2.0f); }, " Relative permeability must be"},
      {[] { lua_def_mat_fm(0.005f, kMidY, 5, 3, 0.0f, 1.0f); }, " Relative permeability must"},
  };
  for (const Case& c : cases) {
    // GoogleTest allows one stderr capture at a time, so each pass has to fetch its text before
    // the next one starts a capture.
    testing::internal::CaptureStderr();
    c.call();
    std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find(c.message), std::string::npos) << c.message << " in: " << shown;
  }
  EXPECT_EQ(se_tuple(m.single), before);
  EXPECT_FLOAT_EQ(first_element(m.single).nu_1, 1.0f);
  // The permeability cases pass curve key 3, which would raise this flag if the setter marked the
  // model nonlinear before checking its input.
  EXPECT_EQ(control().nonlin_flag, 0);
}

TEST(MaterialAssignmentTest, PickReturnsTheGroupUnderThePoint) {
  auto m = build_material_model();
  struct Case {
    float x;
    int mode_in;
    std::vector<std::int32_t> keys;
    int mode_out;
  };
  const Case cases[] = {
      {centre_of(0.00f), 2, {m.single}, kPickOwn},
      {centre_of(0.04f), 2, {m.sub_a, m.sub_b}, kPickSubregion},
      {centre_of(0.04f), kPickOwnOnly, {m.sub_b}, kPickOwn},
      {centre_of(0.08f), 0, {m.coil_2}, kPickWinding},
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> keys;
    // The mode is copied because the call overwrites it, and the status starts at -1 so that a 0
    // must have been written by the pick.
    int mode = c.mode_in, status = -1;
    get_se_at_pos(c.x, kMidY, 0, mode, keys, status);
    EXPECT_EQ(status, 0) << c.x;
    EXPECT_EQ(keys, c.keys) << c.x;
    EXPECT_EQ(mode, c.mode_out) << c.x;
  }
}

TEST(MaterialAssignmentTest, PickEndsOnFullStopAndReportsMissingMesh) {
  build_material_model();
  // The leftover key 99 proves that the list is emptied even when the pick is ended by its code.
  // Ending is no failure: the status is 0 and nothing is printed, although the point lies on a
  // superelement.
  std::vector<std::int32_t> keys{99};
  int mode = 2, status = -1;
  testing::internal::CaptureStderr();
  get_se_at_pos(centre_of(0.0f), kMidY, kPickCodeEnd, mode, keys, status);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(status, 0);

  // The point (0.5, 0.5) is outside the mesh. The status still holds 0 from the first pick and has
  // to change to 1.
  testing::internal::CaptureStderr();
  get_se_at_pos(0.5f, 0.5f, 0, mode, keys, status);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(" No mesh at pointer location"),
            std::string::npos);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(status, 1);
}

TEST(MaterialAssignmentTest, PickReportsASubregionWithoutSuperelements) {
  auto m = build_material_model();
  int sr = 0;
  // Takes a free subregion key and stores a default record under it, so the subregion exists but
  // has no members.
  nxt_srkey(sr);
  SrFields s;
  writ_sr(sr, s);
  SeFields f;
  int k = m.single;
  // The whole record is read first and only the link is changed, so rewriting it keeps the other
  // fields. The key is passed through a copy because read_se takes a variable.
  read_se(2, k, f);
  f.srkey = sr;  // a broken link: the subregion lists no superelement
  rewr_se(m.single, f);
  std::vector<std::int32_t> keys;
  int mode = 2, status = 0;
  testing::internal::CaptureStderr();
  get_se_at_pos(centre_of(0.0f), kMidY, 0, mode, keys, status);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "Data error: Goto Mesh: Delete Mesh, Define Mesh new"),
            std::string::npos);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(status, 1);
}

TEST(MaterialAssignmentTest, CurrentAtAPointBecomesALinearConductor) {
  auto m = build_material_model();
  // Starts from nonlinear iron with colour 4, curve 2 and length 0.5, so that the resets to a
  // linear conductor of length 1 can be seen.
  def_mat_se(m.single, 4, 2, 1000.0f, 0.5f);
  std::vector<std::int32_t> elements;
  int key = m.single;
  // The keys returned here index the columns of the element table directly, which lets the test
  // plant a magnetisation without a magnet setter.
  get_se_ele(2, key, elements);
  db().ele_table.mag_1[static_cast<std::size_t>(elements[0])] = 0.5f;  // a former magnet
  db().ele_table.mag_2[static_cast<std::size_t>(elements[0])] = 0.5f;
  def_cdens_at(centre_of(0.0f), kMidY, 50.0f, 2);
  SeFields f = read_se_fields(m.single);
  EXPECT_NEAR(f.curd_re, 50.0f / 1e-4f, 5.0f);  // 5e5 A/m^2 on 1e-4 m^2
  EXPECT_EQ(f.curd_im, 0.0f);
  EXPECT_EQ(f.mcv_typ, 0);
  EXPECT_EQ(f.col, 2);
  EXPECT_EQ(f.vel_sys, -1);
  EXPECT_FLOAT_EQ(f.rlength, 1.0f);
  auto e = first_element(m.single);
  EXPECT_FLOAT_EQ(e.nu_1, 1.0f);
  EXPECT_FLOAT_EQ(e.nu_2, 1.0f);
  EXPECT_EQ(e.m_1, 0.0f);
  EXPECT_EQ(e.m_2, 0.0f);
}

// The current of a winding region is not changed from here: the call prints its refusal and leaves
// the record as it was.
TEST(MaterialAssignmentTest, WindingRegionRefusesACurrentDensity) {
  auto m = build_material_model();
  auto before = se_tuple(m.coil_1);
  testing::internal::CaptureStderr();
  def_cdens_at(centre_of(0.06f), kMidY, 50.0f, 2);
  std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("Windings here! - Changes only in \"Windings\""), std::string::npos);
  EXPECT_EQ(se_tuple(m.coil_1), before);
}

TEST(MaterialAssignmentTest, AreaOfAnEmptySuperelementIsZero) {
  build_material_model();
  int empty = test::add_se(1);
  const std::int32_t keys[] = {empty};
  // The -1 values show that all three outputs are written. With no elements the area sums to 0,
  // and the densities must come back as 0 rather than as 10/0 and 20/0.
  float area = -1.0f, d1 = -1.0f, d2 = -1.0f;
  calc_se_int_vp(keys, 10.0f, 20.0f, area, d1, d2);
  EXPECT_EQ(area, 0.0f);
  EXPECT_EQ(d1, 0.0f);
  EXPECT_EQ(d2, 0.0f);
}

}  // namespace
}  // namespace quelm::model
