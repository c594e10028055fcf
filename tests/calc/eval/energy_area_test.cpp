/*
 * Checks field energies and areas of selected elements against values worked out by hand. The
 * tests build a small grid, impose a vector potential whose flux density is known, and compare the
 * returned energy or area, and often the listing text, with the closed formula. Grid, potential,
 * materials and windings all live in the shared program state, so the grid has to exist before a
 * potential or material is set on it, and tests that loop over models reset the state each time.
 * The later tests repeat the comparison for other element types and for axisymmetric models.
 */
#include "calc/eval/energy_area.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "calc/fe/field_constants.h"
#include "calc/grid_model.h"
#include "list_file.h"
#include "model/db/db_subregions_windings.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mc_key_curves.h"
#include "model/mc_test_helpers.h"

namespace quelm::calc {
namespace {

constexpr double kB = 0.5;  // A = B y: Bx = 0.5 T

// 4 x 4 grid of 1 cm cells; column 0 in superelement 2, the rest in superelement 1.
class EnergyArea : public testing::Test {
 protected:
  void SetUp() override {
    evals::test::Grid g;
    g.type = 2;
    g.x1 = g.y1 = 0.04;
    // The function returns an index into se_keys, not a key: index 1 for the first column, which
    // is why se is read from se_keys[1] below.
    g.cell_se = [](int i, int) { return i == 0 ? 1 : 0; };
    m = evals::test::make_grid(g);
    control().coord_system = kCoordCartesian;
    evals::test::set_potential([](double, double y) { return kB * y; });
    // The magnet cases expect the remanence to act exactly as set, so it must not be scaled by
    // temperature.
    state().model.magnet->temp_factor = 1.0f;
    se = m.se_keys[1];
  }
  // Returns the energy alone and drops permeability and saturation. Each call that finds elements
  // also adds to the same list file, so a test with several calls searches the text instead of
  // comparing all of it.
  float energy(int kind, int key, std::vector<float> px = {}, std::vector<float> py = {}) {
    float w = 0, mu = 0;
    int sat = 0;
    magn_energy_sel(file.unit(), w, mu, kind, key, px, py, sat);
    return w;
  }
  evals::test::GridModel m;
  evals::test::ListFile file;
  int se = 0;
  // The factor 0.001 turns J per metre of depth into J per mm: 0.25 x 795775 / 2 x 4e-4 x 0.001 =
  // 0.0398, the 0.3979E-01 expected in the listing.
  const double column_energy = kB * kB * kNu0 / 2.0 * (0.01 * 0.04) * 0.001;  // J/mm
};

TEST_F(EnergyArea, UniformFieldEnergyIsBSquaredOverTwoMu0TimesTheArea) {
  EXPECT_NEAR(energy(kSelSuperelement, se), column_energy, 1e-6 * column_energy);
  EXPECT_NEAR(energy(kSelAll, 0), 4.0 * column_energy, 1e-5 * column_energy);
  // With this element type a cell is a single element, and the column has four of them, hence a
  // quarter of its energy.
  EXPECT_NEAR(energy(kSelElement, m.cell_elements[{0, 0}][0]), column_energy / 4.0, 1e-6 * column_energy);
  // The polygon round the first column, its last point closing it.
  EXPECT_NEAR(energy(kSelPolygon, 0, {-0.001f, 0.011f, 0.011f, -0.001f, -0.001f},
                     {-0.001f, -0.001f, 0.041f, 0.041f, -0.001f}),
              column_energy, 1e-6 * column_energy);
  const std::string text = file.text();
  // Six blanks and a one-digit key fill the key's field; a key of two digits would need one blank
  // fewer.
  const std::string se_line = "S-Elem :" + std::string(6, ' ') + std::to_string(se) +
                              ": muer:     1.000   Magn. Energy [J/mm]:   0.3979E-01\n";
  EXPECT_NE(text.find(se_line), std::string::npos) << text;
  EXPECT_NE(text.find("All Elements: 0: muer:"), std::string::npos) << "the key's last digit";
  EXPECT_NE(text.find("Polygon:       : muer:"), std::string::npos) << text;
}

TEST_F(EnergyArea, WindingConductorsCountByHalfTheirCurrentTimesThePotentialIntegral) {
  int sr, wb;
  // The winding comes first because the subregion stores its key; the superelement and subregion
  // can be linked only once both records are written.
  model::nxt_wbkey(wb);
  model::WbFields w;
  w.nturns = 1;
  model::writ_wb(wb, w);
  model::nxt_srkey(sr);
  model::SrFields s;
  s.type = 1;
  s.curdir = 1;
  s.wbkey = wb;
  model::writ_sr(sr, s);
  model::add_se_to_sr(sr, se);
  model::add_sr_to_wb(wb, sr);
  model::db().se_table.curd_re[static_cast<std::size_t>(se)] = 2e6f;
  // ∫ A dA over the column = B * (mean y 0.02) * area.
  const double expected = 0.5 * 2e6 * kB * 0.02 * 4e-4 * 0.001;
  EXPECT_NEAR(energy(kSelWinding, wb), expected, 1e-5 * expected);
  EXPECT_NEAR(energy(kSelSubregion, sr), column_energy, 1e-6 * column_energy)
      << "as a subregion the same elements count by their field energy";
}

TEST_F(EnergyArea, MagnetInAFieldOfItsOwnRemanenceStoresNothing) {
  // The magnet's energy follows the square of B less its remanence. Here both are (0.5, 0) and the
  // difference vanishes; with the remanence turned to (0, 0.5) the square is 0.25 + 0.25 = 0.5 and
  // the energy about 0.0758 J/mm.
  evals::test::set_material(se, 1.0f / 1.05f, 0.5f, 0.0f);
  EXPECT_NEAR(energy(kSelSuperelement, se), 0.0f, 1e-9f);
  evals::test::set_material(se, 1.0f / 1.05f, 0.0f, 0.5f);  // perpendicular
  const double nu = kNu0 / 1.05;
  const double expected = 0.5 * nu * 4e-4 * (0.25 + 0.25) * 0.001;
  EXPECT_NEAR(energy(kSelSuperelement, se), expected, 1e-5 * expected);
  // A constant potential means B = 0 while the remanence stays at 0.5. The difference formula
  // alone would give about 0.0379 J/mm, but a magnet without field is expected to count as exactly
  // 0, and still to report its permeability.
  evals::test::set_potential([](double, double) { return 0.1; });
  EXPECT_EQ(energy(kSelSuperelement, se), 0.0f) << "no field in the magnet";
  float w, mu;
  int sat;
  magn_energy_sel(file.unit(), w, mu, kSelSuperelement, se, {}, {}, sat);
  EXPECT_NEAR(mu, 1.05f, 1e-5f);
}

TEST_F(EnergyArea, IronOfACurveStoresTheEnergyDensityOfItsCurve) {
  // Curve 2 is straight with mu_r 1000, its table reaching so far that 0.5 T falls on its 21st
  // sample (B² = 20 steps): there it stores a thousandth of the energy of air. Its iron-loss
  // table (2 W/kg at 0.5 T) is no energy density and must not be taken for one.
  model::McKeyCurves& c = model::mc_key_curves();
  // The loss at 0.5 T lies a sixth of the way from 0.4 to 1.0 T: 1.5 + 3.0 / 6 = 2. Filling this
  // table makes a mix-up with the energy row visible in the result.
  c.mck_nind[2] = 2;
  c.mck_nfreq[2] = 1;
  c.mck_loss_ind[2][0] = 0.4f;
  c.mck_loss_ind[2][1] = 1.0f;
  c.mck_loss[2][0][0] = 1.5f;
  c.mck_loss[2][1][0] = 4.5f;
  // The square of the table's end is 0.25 x 44 / 20.01, so 0.5 T lies 20.01 of 44 equal steps
  // along it. The extra 0.01 keeps rounding from placing it just below the 21st sample.
  model::test::set_linear_energy_row(2, 1000.0, 0.5f * std::sqrt(44.0f / 20.01f));
  model::db().se_table.mcv_typ[static_cast<std::size_t>(se)] = 2;
  // The relative reluctivity 0.001 has to agree with the curve's mu_r of 1000, as the reported
  // permeability is checked along with the energy.
  evals::test::set_material(se, 0.001f);
  float w = 0, mu = 0;
  int saturated = -1;
  magn_energy_sel(file.unit(), w, mu, kSelSuperelement, se, {}, {}, saturated);
  EXPECT_NEAR(w, column_energy / 1000.0, 1e-3 * column_energy / 1000.0);
  EXPECT_NEAR(mu, 1000.0f, 0.1f);
  EXPECT_EQ(saturated, 0);
}

TEST_F(EnergyArea, OneIronElementBeyondItsCurvesTableMarksTheSelectionSaturated) {
  // Curve 2's table ends at 0.5 T; the column's field runs from 0 to 1 T along it, rising or
  // falling with y, so that its elements beyond the table come first or last.
  model::test::set_linear_energy_row(2, 1000.0, 0.5f);
  model::db().se_table.mcv_typ[static_cast<std::size_t>(se)] = 2;
  evals::test::set_material(se, 0.001f);
  struct Case {
    const char* name;
    double (*potential)(double, double);
  };
  const Case cases[] = {
      {"rising", [](double, double y) { return 12.5 * y * y; }},
      {"falling", [](double, double y) { return -12.5 * (0.04 - y) * (0.04 - y); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Bx is dA/dy, so rising gives 25 y and falling 25 (0.04 - y); both pass 0.5 T halfway up.
    // Whichever end is visited first, an element inside the table must not clear the mark that
    // another one has set.
    evals::test::set_potential(c.potential);
    float w = 0, mu = 0;
    int saturated = -1;
    magn_energy_sel(file.unit(), w, mu, kSelSuperelement, se, {}, {}, saturated);
    EXPECT_EQ(saturated, 1);
  }
}

TEST_F(EnergyArea, AxisymmetricEnergyIsInJoules) {
  control().coord_system = kCoordRz;
  // Just the unit in the listing is checked here; the axisymmetric values have their own test
  // further down.
  energy(kSelSuperelement, se);
  EXPECT_NE(file.text().find("   Magn. Energy [J]:"), std::string::npos);
}

TEST_F(EnergyArea, EmptySelectionWritesNothing) {
  // No winding has been created in this model, so key 3 selects no elements.
  EXPECT_EQ(energy(kSelWinding, 3), 0.0f);
  EXPECT_EQ(file.text(), "");
}

TEST_F(EnergyArea, AreaRequestsWriteTheirHeaderOnceAndAPolygonEndsTheDialog) {
  int counter = 0, term = 0;
  float result = 0;
  // The counter and term carry over from call to call: a counter of 0 brings the header, and each
  // request carried out raises it by one. The result is in m2, 2 x 4e-4, while the listing shows
  // mm2, hence 800.
  calc_area(counter, file.unit(), "Slot area      ", kSelSuperelement, 2.0f, se, {}, {}, result, term, 0);
  EXPECT_EQ(counter, 1);
  EXPECT_NEAR(result, 2.0f * 4e-4f, 1e-9f);
  calc_area(counter, file.unit(), "Slot area      ", kSelElement, 1.0f, m.cell_elements[{1, 1}][0], {}, {},
            result, term, 0);
  EXPECT_EQ(counter, 2);
  const std::vector<float> px = {-0.001f, 0.011f, 0.011f, -0.001f, -0.001f};
  // The polygon now ends at 0.021, just above the second cell, so it takes in two cells of 1 cm2:
  // 200 mm2.
  const std::vector<float> py = {-0.001f, -0.001f, 0.021f, 0.021f, -0.001f};
  calc_area(counter, file.unit(), "Slot area      ", kSelPolygon, 1.0f, 0, px, py, result, term, 0);
  EXPECT_EQ(term, 46);
  EXPECT_EQ(counter, 3);
  // With term still at 46 from the polygon, the request is ignored: the result is cleared, and
  // neither the counter nor the listing changes.
  calc_area(counter, file.unit(), "x", kSelElement, 1.0f, m.cell_elements[{1, 1}][0], {}, {}, result, term, 0);
  EXPECT_EQ(counter, 3) << "the dialog has ended";
  EXPECT_EQ(result, 0.0f);
  EXPECT_EQ(file.text(),
            "Constans * Area in [mm**2] of Slot area      \n"
            "------------------------------\n"
            " Constans  Const.*Area\n"
            "    2.000        800.0    \n"
            "    1.000        100.0    \n"
            "    1.000        200.0    \n");
}

TEST_F(EnergyArea, StoppedAreaRequestDoesNothing) {
  int counter = 0, term = 0;
  // A start value other than 0 shows that a stopped request still clears the result.
  float result = 5;
  calc_area(counter, file.unit(), "t", kSelSuperelement, 1.0f, se, {}, {}, result, term, 1);
  EXPECT_EQ(result, 0.0f);
  EXPECT_EQ(counter, 0);
}

}  // namespace
}  // namespace quelm::calc

#include "calc/eval/point_flux.h"

namespace quelm::calc {
namespace {

TEST(UniformField, EveryElementTypeGivesTheExactFluxDensityAndEnergy) {
  for (int type : {1, 2, 3, 4}) {
    reset_state();
    evals::test::Grid g;
    g.type = type;
    g.nx = g.ny = 3;
    g.x1 = 0.03;
    g.y1 = 0.024;
    evals::test::make_grid(g);
    control().coord_system = kCoordCartesian;
    // B = (0.6, -0.8): A = 0.6 y + 0.8 x.
    evals::test::set_potential([](double x, double y) { return 0.6 * y + 0.8 * x; });
    // The cells measure 0.01 by 0.008, so (0.02, 0.016) is a corner shared by four cells, where
    // the search must still settle on an element; the other points lie inside cells, some close to
    // the edge of the model.
    for (auto [x, y] : {std::pair{0.001f, 0.001f}, {0.0151f, 0.0123f}, {0.029f, 0.0005f},
                        {0.02f, 0.016f}, {0.0077f, 0.0233f}}) {
      int counter = -1;
      PointInduction p;
      eval_induc_muer_n(counter, 0, x, y, 0, p);
      EXPECT_NEAR(p.b1, 0.6f, 1e-5f) << type << " " << x << " " << y;
      EXPECT_NEAR(p.b2, -0.8f, 1e-5f) << type;
      EXPECT_NEAR(p.b_abs, 1.0f, 1e-5f) << type;
    }
    evals::test::ListFile file;
    float w, mu;
    int sat;
    magn_energy_sel(file.unit(), w, mu, kSelAll, 0, {}, {}, sat);
    // B has the absolute value 1 T, so the energy is 0.5 x 795775 x 7.2e-4 x 0.001, about 0.2865
    // J/mm, for each of the four types.
    const double expected = 1.0 / 2.0 * kNu0 * 0.03 * 0.024 * 0.001;
    EXPECT_NEAR(w, expected, 1e-5 * expected) << type;
  }
}

TEST(EnergyAreaAxisymmetric, EveryKindOfElementCountsItsEnergyRoundTheAxis) {
  // A ring of cells from r = 0.1 to 0.11 m, 0.04 m high, in the uniform axial field
  // Bz = 0.5 T (A = Bz r / 2); as a linear material, as a magnet whose remanence is the field
  // turned by 90 degrees, and as the conductor of a winding with J = 2e6 A/m^2.
  constexpr double kR0 = 0.1, kR1 = 0.11, kH = 0.04, kBz = 0.5, kJ = 2e6;
  // 2 pi ∫ r dS and 2 pi ∫ r^2 dS over the ring's section.
  const double volume = 2.0 * M_PI * kH * (kR1 * kR1 - kR0 * kR0) / 2.0;
  // Despite its name this includes the factor 2 pi kH / 3. The winding needs r squared because A
  // itself grows with r and the volume element adds another r.
  const double r3 = 2.0 * M_PI * kH * (std::pow(kR1, 3) - std::pow(kR0, 3)) / 3.0;
  struct Case {
    const char* what;
    float m1;
    int kind;
    double want;
  };
  // The magnet's field differs from its remanence by |B - Brem|^2 = 2 Bz^2.
  const double density = 0.5 * kNu0 * kBz * kBz;
  // In numbers the three cases want about 26.25 J, 52.5 J and 6.93 J. There is no factor 0.001, as
  // the whole ring is counted and not a depth of 1 mm.
  for (const Case& c : {Case{"linear", 0.0f, kSelSuperelement, density * volume},
                        Case{"magnet", 0.5f, kSelSuperelement, 2.0 * density * volume},
                        Case{"winding", 0.0f, kSelWinding, 0.5 * kJ * kBz / 2.0 * r3}}) {
    reset_state();
    evals::test::Grid g;
    g.nx = 2;
    g.x0 = kR0;
    g.x1 = kR1;
    g.y1 = kH;
    const evals::test::GridModel m = evals::test::make_grid(g);
    control().coord_system = kCoordRz;
    state().model.magnet->temp_factor = 1.0f;
    // In axisymmetric form Bz is (1 / r) d(r A) / dr, so A = Bz r / 2 gives the same Bz at every
    // radius and no radial part.
    evals::test::set_potential([](double r, double) { return kBz * r / 2.0; });
    const int se = m.se_keys[0];
    if (c.m1 != 0.0f) evals::test::set_material(se, 1.0f, c.m1, 0.0f);
    // The superelement is the selection unless the case asks for a winding, which then overwrites
    // the key with its own.
    int key = se;
    if (c.kind == kSelWinding) {
      model::nxt_wbkey(key);
      model::WbFields w;
      w.nturns = 1;
      model::writ_wb(key, w);
      int sr;
      model::nxt_srkey(sr);
      model::SrFields s;
      s.type = 1;
      s.curdir = 1;
      s.wbkey = key;
      model::writ_sr(sr, s);
      model::add_se_to_sr(sr, se);
      model::add_sr_to_wb(key, sr);
      model::db().se_table.curd_re[static_cast<std::size_t>(se)] = static_cast<float>(kJ);
    }
    evals::test::ListFile file;
    float w, mu;
    int sat;
    magn_energy_sel(file.unit(), w, mu, c.kind, key, {}, {}, sat);
    EXPECT_NEAR(w, c.want, 2e-3 * c.want) << c.what;
  }
}

}  // namespace
}  // namespace quelm::calc
