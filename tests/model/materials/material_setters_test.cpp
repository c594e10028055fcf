// The permeability, velocity and conductivity setters of the script commands: what each
// changes, what it keeps, and the texts of its failures.
#include "model/db/db_record_change.h"
#include "model/materials/material_setters.h"

#include <gtest/gtest.h>

#include <string>

#include "base/control_state.h"
#include "material_test_model.h"

namespace quelm::model {
namespace {

using test::build_material_model;
using test::centre_of;
using test::first_element;
using test::kMidY;
using test::se_tuple;

// Reads the mechanical fields, which are stored apart from SeFields. The key is copied because
// read_se_me takes a variable.
SeMechFields mech(int se) {
  SeMechFields f;
  int k = se;
  read_se_me(2, k, f);
  return f;
}

// The two permeabilities are separate here: 1000 and 1 give 0.001 and 1. The colour argument works
// both ways: 0 asks to keep the stored colour, and the call returns that colour, 7, in it. A
// successful call also clears the old message.
TEST(MaterialSettersTest, PermeabilityGoesIntoTheElementsOnly) {
  auto m = build_material_model();
  SeFields before = read_se_fields(m.single);
  int colour = 0;  // keeps the colour
  std::string message = "old";
  EXPECT_EQ(lua_set_mat_perm(centre_of(0.0f), kMidY, colour, 1000.0f, 1.0f, message), 0);
  EXPECT_EQ(message, "");
  EXPECT_EQ(colour, 7);  // the colour of the superelement comes back
  auto e = first_element(m.single);
  EXPECT_FLOAT_EQ(e.nu_1, 0.001f);
  EXPECT_FLOAT_EQ(e.nu_2, 1.0f);
  SeFields after = read_se_fields(m.single);
  EXPECT_EQ(after.col, before.col);
  EXPECT_EQ(after.mcv_typ, before.mcv_typ);

  // A colour other than 0 is stored in the superelement.
  colour = 5;
  EXPECT_EQ(lua_set_mat_perm(centre_of(0.0f), kMidY, colour, 10.0f, 10.0f, message), 0);
  EXPECT_EQ(read_se_fields(m.single).col, 5);
}

TEST(MaterialSettersTest, PermeabilityKeepsTheCurveAndTheNonlinearFlag) {
  auto m = build_material_model();
  SeFields f;
  int k = m.single;
  read_se(2, k, f);
  // The curve is put into the record directly. Going through def_mat_se with a curve key would
  // raise the nonlinear flag and make the last check meaningless.
  f.mcv_typ = 3;
  rewr_se(m.single, f);
  int colour = 0;
  std::string message;
  lua_set_mat_perm(centre_of(0.0f), kMidY, colour, 500.0f, 500.0f, message);
  EXPECT_EQ(read_se_fields(m.single).mcv_typ, 3);
  EXPECT_EQ(control().nonlin_flag, 0);
}

TEST(MaterialSettersTest, VelocityTakesTheModelSystemForANegativeOne) {
  auto m = build_material_model();
  // The system is changed after the build, so the 2 found below is the one valid when the setter
  // runs, not one taken from the mesh.
  control().coord_system = kCoordPolar;
  int colour = 0;
  std::string message;
  EXPECT_EQ(lua_set_mat_velo(centre_of(0.0f), kMidY, colour, -1, 2.0f, 3.0f, message), 0);
  SeFields f = read_se_fields(m.single);
  EXPECT_EQ(f.vel_sys, 2);
  EXPECT_FLOAT_EQ(f.velo_1, 2.0f);
  EXPECT_FLOAT_EQ(f.velo_2, 3.0f);
  EXPECT_EQ(f.col, 7);
  // Only a negative system is replaced by that of the model. A 0 is stored as given, even with
  // both velocities at 0 and the model still polar.
  EXPECT_EQ(lua_set_mat_velo(centre_of(0.0f), kMidY, colour, 0, 0.0f, 0.0f, message), 0);
  EXPECT_EQ(read_se_fields(m.single).vel_sys, 0);
}

TEST(MaterialSettersTest, ConductivityWithLengthColourAndConductanceFactor) {
  auto m = build_material_model();
  struct Case {
    int colour_in;
    float length;
    int colour_stored;
    float length_stored;
  };
  // The rows build on each other and must stay in this order: the second one keeps colour 0 and
  // length 0.5 only because the first one stored them, and the third still finds that length.
  const Case cases[] = {
      {0, 0.5f, 0, 0.5f},   // colour 0 is written; 0.5 is half the axial length
      {-1, 0.0f, 0, 0.5f},  // -1 keeps the colour; 0 keeps the length
      {6, 1e-6f, 6, 0.5f},  // up to 1e-6 keeps the length
      {8, 0.75f, 8, 0.75f},
  };
  for (const Case& c : cases) {
    int colour = c.colour_in;
    std::string message;
    EXPECT_EQ(lua_set_mat_cond(centre_of(0.0f), kMidY, colour, 3.5e7f, c.length, message), 0);
    SeFields f = read_se_fields(m.single);
    EXPECT_EQ(f.col, c.colour_stored) << c.colour_in;
    // The argument returns the stored colour, so -1 comes back as 0 in the second row. Unlike in
    // the permeability setter, 0 is a colour to write here.
    EXPECT_EQ(colour, c.colour_stored) << c.colour_in;
    EXPECT_FLOAT_EQ(f.rlength, c.length_stored) << c.colour_in;
    EXPECT_FLOAT_EQ(f.conduc, 3.5e7f);
    // The conductance factor has to be 1 after each call, whichever length was passed.
    EXPECT_FLOAT_EQ(mech(m.single).fill_factor, 1.0f);
  }
}

// The point picks the whole subregion, so both members get the conductivity. The lone superelement
// is compared as a tuple to show that it is left out.
TEST(MaterialSettersTest, SubregionWithoutWindingChangesAsAWhole) {
  auto m = build_material_model();
  auto single = se_tuple(m.single);
  int colour = 0;
  std::string message;
  EXPECT_EQ(lua_set_mat_cond(centre_of(0.04f), kMidY, colour, 1e6f, 0.0f, message), 0);
  EXPECT_FLOAT_EQ(read_se_fields(m.sub_a).conduc, 1e6f);
  EXPECT_FLOAT_EQ(read_se_fields(m.sub_b).conduc, 1e6f);
  EXPECT_EQ(se_tuple(m.single), single);
}

// The last argument limits the length of the returned text. With 10, "No superelement at pointer
// location" is cut to "No superel", and with 0 nothing is left, yet the status is still 1.
TEST(MaterialSettersTest, FailuresReturnTheirTextCutToTheBuffer) {
  auto m = build_material_model();
  auto before = se_tuple(m.single);
  struct Case {
    int which;  // 0 perm, 1 velo, 2 cond
    float x;
    float muer;
    std::size_t length;
    const char* message;
  };
  const Case cases[] = {
      {0, 1.0f, 1.0f, 60, "No superelement at pointer location"},
      {1, 1.0f, 1.0f, 60, "No superelement at pointer location"},
      {2, 1.0f, 1.0f, 10, "No superelem"},
      {2, 1.0f, 1.0f, 0, ""},
      {0, centre_of(0.0f), 0.0f, 60, "Relative permeability must be above 0"},
      {0, centre_of(0.0f), -3.0f, 8, "Relative"},
  };
  for (const Case& c : cases) {
    int colour = 4;
    std::string message = "old";
    // Stays at -1 if no setter ran, which would fail the status check below.
    int status = -1;
    testing::internal::CaptureStderr();
    if (c.which == 0)
      status = lua_set_mat_perm(c.x, kMidY, colour, c.muer, 1.0f, message, c.length);
    if (c.which == 1)
      status = lua_set_mat_velo(c.x, kMidY, colour, 0, 1.0f, 1.0f, message, c.length);
    if (c.which == 2) status = lua_set_mat_cond(c.x, kMidY, colour, 1.0f, 1.0f, message, c.length);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1) << c.message;
    // The expected text is cut in the same way, so a row may give more than fits: "No superelem"
    // has 12 characters and is compared by its first 10.
    EXPECT_EQ(message, std::string(c.message).substr(0, c.length)) << c.message;
  }
  EXPECT_EQ(se_tuple(m.single), before);
  EXPECT_FLOAT_EQ(first_element(m.single).nu_1, 1.0f);
}

TEST(MaterialSettersTest, UnreadableSuperelementStopsTheLoop) {
  auto m = build_material_model();
  // The subregion lists a superelement key that is not in use behind a good one.
  add_se_to_sr(m.sr, 3999);
  int colour = 0;
  std::string message;
  testing::internal::CaptureStdout();
  // The loop goes through the members in list order and ends at the first one it cannot read. The
  // failure is reported, but what was written before it is not taken back.
  EXPECT_EQ(lua_set_mat_cond(centre_of(0.02f), kMidY, colour, 2e6f, 0.0f, message), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(message, "No valid superelement key");
  EXPECT_FLOAT_EQ(read_se_fields(m.sub_a).conduc, 2e6f);  // handled before the bad key
  EXPECT_FLOAT_EQ(read_se_fields(m.sub_b).conduc, 2e6f);
}

}  // namespace
}  // namespace quelm::model
