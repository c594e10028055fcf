// Demagnetisation of magnets by the field of a solution, and the conversion of polar magnets
// of old model files.
#include "model/materials/mc_demag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "io/files/model_file_state.h"
#include "model/db_test_helpers.h"
#include "model/materials/material_state.h"
#include "model/materials/mc_key_curves.h"

namespace quelm::model {
namespace {

// Magnet tables of key 1 (kind 2): the reluctivity 0.95 on the whole table, `above` beyond it.
void magnet_curve(float above, int kind = kCurveMagnet, int members = 1) {
  // Tests call this before the pass, since it fills the curve slot that a region with key 1 refers
  // to. Reading that slot uses key minus one as the index.
  McKeyCurves& c = mc_key_curves();
  c.keys[(1) - 1].kind = kind;
  c.keys[(1) - 1].ncurv = members;
  for (std::size_t m = 0; m < static_cast<std::size_t>(members); ++m) {
    c.keys[(1) - 1].curves[m].npts = 10;
    c.keys[(1) - 1].curves[m].ntab = 5;
    c.keys[(1) - 1].curves[m].dtab = 0.2f;
    c.keys[(1) - 1].curves[m].par = 1.0f;
    for (std::size_t i = 0; i < 5; ++i) {
      c.keys[(1) - 1].curves[m].nua[i] = 0.95f;
      c.keys[(1) - 1].curves[m].nub[i] = 0.0f;
    }
    // Must follow the loop, which has just put 0.95 at index 3 as well.
    c.keys[(1) - 1].curves[m].nua[3] = above;
  }
}

// A magnet region of one triangle whose node potentials A = bx y - by x give the flux density
// (bx, by) (Bx = dA/dy, By = -dA/dx).
int magnet_region(int key, float m1, float m2, float nu1, float nu2, float bx, float by,
                  float x0 = 0.0f) {
  const int se = test::add_se();
  int nodes[3];
  const float xs[3] = {x0, x0 + 1.0f, x0}, ys[3] = {0.0f, 0.0f, 1.0f};
  for (int i = 0; i < 3; ++i) {
    nodes[i] = test::add_node(xs[i], ys[i]);
    // Taking x0 off keeps the potentials the same for a shifted triangle. For bx = 0.5 and by = 0
    // the three nodes get 0, 0 and 0.5, so A rises by 0.5 over one unit of y and Bx is 0.5.
    db().nod_table.vp_re[static_cast<std::size_t>(nodes[i])] = -by * (xs[i] - x0) + bx * ys[i];
  }
  const int e = test::add_element(1, se, {nodes[0], nodes[1], nodes[2]}, nu1, m1, m2);
  db().ele_table.reluc_2[static_cast<std::size_t>(e)] = nu2;
  int s = se;
  SeFields f;
  // The record is read first and written back with two fields changed, so the other fields of the
  // region keep their values.
  read_se(2, s, f);
  f.mcv_typ = key;
  f.rlength = 1.0f;
  rewr_se(se, f);
  return se;
}

struct Ele {
  float nu1, nu2, m1, m2;
};

// Returns a copy of the values of the region's first element, so it has to be called after the
// pass under test. A region without elements makes at(0) throw instead of indexing the table
// wrongly.
Ele element_of(int se) {
  int s = se;
  std::vector<std::int32_t> e;
  get_se_ele(2, s, e);
  const auto k = static_cast<std::size_t>(e.at(0));
  const EleTable& t = db().ele_table;
  return {t.reluc_1[k], t.reluc_2[k], t.mag_1[k], t.mag_2[k]};
}

int curve_key_of(int se) {
  int s = se;
  SeFields f;
  read_se(2, s, f);
  return f.mcv_typ;
}

// Key 1 has a complete magnet curve here, but the region carries key 0. The empty output shows
// that not even the question about demagnetisation is printed in this case.
TEST(Demagnetisation, ModelWithoutCurveMagnetsIsLeftSilently) {
  control().coord_system = kCoordCartesian;
  magnet_curve(1.3f);
  const int se = magnet_region(0, 1.0f, 0.0f, 0.9f, 1.02f, 0.5f, 0.0f);
  testing::internal::CaptureStderr();
  demag_magnets();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FLOAT_EQ(element_of(se).m1, 1.0f);
}

// A negative nu1 marks the polar magnet. Both magnets follow M = Bm - (Bm - Mr) * 0.95 / 0.98,
// with Bm the flux density along the magnetisation: 0.5 gives about 0.9847 and 0.2 gives about
// 0.9755.
TEST(Demagnetisation, AnisotropicMagnetsOfTwoRegionsLoseTheirCurve) {
  control().coord_system = kCoordCartesian;
  magnet_curve(1.3f);  // reference reluctivity 0.98 at 2 T
  const int parallel = magnet_region(1, 1.0f, 0.0f, 0.9f, 1.02f, 0.5f, 0.0f);
  const int polar = magnet_region(1, 0.0f, 1.0f, -0.9f, 1.02f, 0.0f, 0.2f, 5.0f);
  demag_magnets();
  const float m_par = 0.5f - (0.5f - 1.0f) * 0.95f / 0.98f;
  Ele a = element_of(parallel);
  EXPECT_NEAR(a.m1, m_par, 1e-5);
  EXPECT_NEAR(a.m2, 0.0f, 1e-6);
  // This is 1/1.05. The pass replaces the 0.9 of the set-up by it and leaves nu2 alone; for the
  // polar magnet below the minus sign has to survive, or the element would lose its polar mark.
  EXPECT_FLOAT_EQ(a.nu1, 0.952381f);
  EXPECT_FLOAT_EQ(a.nu2, 1.02f);
  Ele b = element_of(polar);
  EXPECT_NEAR(b.m2, 0.2f - (0.2f - 1.0f) * 0.95f / 0.98f, 1e-5);
  EXPECT_FLOAT_EQ(b.nu1, -0.952381f);
  EXPECT_EQ(curve_key_of(parallel), 0);
  EXPECT_EQ(curve_key_of(polar), 0);
}

// With Bm equal to Mr the difference Bm - Mr is zero, so the ratio of reluctivities drops out and
// the magnitude stays 1 whatever the curve says. The quotient of the components checks that the
// direction is kept too.
TEST(Demagnetisation, FluxAlongTheRemanenceKeepsTheMagnitude) {
  control().coord_system = kCoordCartesian;
  magnet_curve(1.3f);
  const int se = magnet_region(1, 0.6f, 0.8f, 0.9f, 1.02f, 0.6f, 0.8f);  // Bm = Mr = 1
  demag_magnets();
  const Ele e = element_of(se);
  EXPECT_NEAR(std::hypot(e.m1, e.m2), 1.0f, 1e-5);
  EXPECT_NEAR(e.m2 / e.m1, 0.8f / 0.6f, 1e-4);
}

TEST(Demagnetisation, ReferenceAboveTheLimitIsTakenAsOneOver105) {
  control().coord_system = kCoordCartesian;
  magnet_curve(0.995f);
  const int se = magnet_region(1, 1.0f, 0.0f, 0.9f, 1.02f, 0.5f, 0.0f);
  demag_magnets();
  // With 0.952381 as the reference the result is 0.5 + 0.5 * 0.9975 = 0.99875.
  EXPECT_NEAR(element_of(se).m1, 0.5f - (0.5f - 1.0f) * 0.95f / 0.952381f, 1e-5);
}

// These regions have nu2 = 1.0, where the anisotropic cases use 1.02. For the second region Bm is
// -0.002 * 1 + 0.3 * 0 = -0.002, just inside the band in which nothing changes.
TEST(Demagnetisation, IsotropicMagnetTurnsIntoTheFluxOrStays) {
  control().coord_system = kCoordCartesian;
  magnet_curve(1.3f);
  // Flux at 45 degrees to the magnetisation: m > 0 and Bm > 0, the magnet turns into B.
  const int turns = magnet_region(1, 1.0f, 0.0f, 0.9f, 1.0f, 0.4f, 0.4f);
  // Flux slightly against it (Bm between -0.003 and 0): it stays.
  const int stays = magnet_region(1, 1.0f, 0.0f, 0.9f, 1.0f, -0.002f, 0.3f, 5.0f);
  demag_magnets();
  const Ele t = element_of(turns);
  EXPECT_NEAR(t.m1, t.m2, 1e-5);
  // Equal components alone would also fit a zero magnet or one turned against B, so the sign is
  // checked as well.
  EXPECT_GT(t.m1, 0.0f);
  const Ele s = element_of(stays);
  EXPECT_FLOAT_EQ(s.m1, 1.0f);
  EXPECT_FLOAT_EQ(s.m2, 0.0f);
}

// Clearing the key does not depend on a changed element: nu1 stays 0.9 here, where a single magnet
// curve would have made it 0.952381.
TEST(Demagnetisation, FamilyMagnetsAreSkippedButTheirRegionLosesTheCurve) {
  control().coord_system = kCoordCartesian;
  magnet_curve(1.3f, kCurveMagnetFamily, 2);
  const int se = magnet_region(1, 1.0f, 0.0f, 0.9f, 1.02f, 0.5f, 0.0f);
  demag_magnets();
  EXPECT_FLOAT_EQ(element_of(se).m1, 1.0f);
  EXPECT_FLOAT_EQ(element_of(se).nu1, 0.9f);
  EXPECT_EQ(curve_key_of(se), 0);
}

TEST(Demagnetisation, MissingMagnetCurveEndsThePassWithoutClearingCurves) {
  control().coord_system = kCoordCartesian;
  // Kind and curve count are set by hand and magnet_curve is not called, because the case needs a
  // key that claims a magnet curve without giving it a table.
  mc_key_curves().keys[(1) - 1].kind = kCurveMagnet;
  mc_key_curves().keys[(1) - 1].ncurv = 1;
  const int se = magnet_region(1, 1.0f, 0.0f, 0.9f, 1.02f, 0.5f, 0.0f);
  testing::internal::CaptureStderr();
  demag_magnets();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            " Calculate Demagnetization ?\n Magnetic curve B(H) does not exist\n");
  EXPECT_FLOAT_EQ(element_of(se).m1, 1.0f);
  EXPECT_EQ(curve_key_of(se), 1);
}

// The magnetisation of 0.0005 is the one difference from the set-up of an ordinary anisotropic
// magnet. The message comes without the question that precedes the missing-curve message.
TEST(Demagnetisation, WeakMagnetisationIsNoMagnetToDemagnetise) {
  control().coord_system = kCoordCartesian;
  magnet_curve(1.3f);
  magnet_region(1, 0.0005f, 0.0f, 0.9f, 1.02f, 0.5f, 0.0f);
  testing::internal::CaptureStderr();
  demag_magnets();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " No Demagnetization\n");
}

// ---- Old polar magnets ----------------------------------------------------------------------

TEST(OldMagnetModel, LaterLayoutsAreNeverConverted) {
  control().coord_system = kCoordPolar;
  // The tests below use 740, so 741 is the first layout past the old ones. The colour 9 is a
  // marker that would change if the iron regions were searched.
  state().io.model_file->read_layout_no = 741;
  iron_colour() = 9;
  const int se = magnet_region(0, 1.1f, 0.0f, 1.2f, 1.0f, 0.0f, 0.0f);
  conv_old_pm_model();
  EXPECT_FLOAT_EQ(element_of(se).m1, 1.1f);
  EXPECT_EQ(iron_colour(), 9);
}

// Low reluctivity and zero magnetisation make this region iron. Its colour 12 differs from the
// preset 9, so the result must have come from the region.
TEST(OldMagnetModel, IronColourComesFromTheIronRegions) {
  control().coord_system = kCoordPolar;
  state().io.model_file->read_layout_no = 740;
  iron_colour() = 9;
  const int iron = magnet_region(0, 0.0f, 0.0f, 0.01f, 0.01f, 0.0f, 0.0f);
  int s = iron;
  SeFields f;
  read_se(2, s, f);
  f.col = 12;
  rewr_se(iron, f);
  conv_old_pm_model();
  EXPECT_EQ(iron_colour(), 12);
}

TEST(OldMagnetModel, RadialMagnetisationBecomesCartesianWithThePolarMark) {
  control().coord_system = kCoordPolar;
  // The element centre at 90 degrees: nodes around (0, 1).
  const int se = test::add_se();
  const int a = test::add_node(-0.1f, 0.95f), b = test::add_node(0.1f, 0.95f),
            c = test::add_node(0.0f, 1.1f);
  test::add_element(1, se, {a, b, c}, 1.2f, 1.1f, 0.0f);
  // Called directly, past the layout check and the question. The centre is at (0, 1), so the
  // radial 1.1 turns into (1.1 cos 90, 1.1 sin 90) = (0, 1.1), and nu1 changes its sign as the
  // polar mark.
  convert_old_polar_magnets();
  const Ele e = element_of(se);
  EXPECT_NEAR(e.m1, 0.0f, 1e-6);
  EXPECT_NEAR(e.m2, 1.1f, 1e-6);
  EXPECT_FLOAT_EQ(e.nu1, -1.2f);
}

// The layout is old enough and the first magnet's centre lies at 45 degrees, so a conversion would
// show: m1 would fall to about 0.78 and nu1 would become -1.2.
TEST(OldMagnetModel, UnattendedRunLeavesTheModelAsRead) {
  control().coord_system = kCoordPolar;
  state().io.model_file->read_layout_no = 740;
  const int se = magnet_region(0, 1.1f, 0.0f, 1.2f, 1.0f, 0.0f, 0.0f);
  magnet_region(0, 1.1f, 0.0f, 1.2f, 1.0f, 0.0f, 0.0f, 5.0f);
  conv_old_pm_model();  // the question is answered No at once
  EXPECT_FLOAT_EQ(element_of(se).m1, 1.1f);
  EXPECT_FLOAT_EQ(element_of(se).nu1, 1.2f);
}

}  // namespace
}  // namespace quelm::model
