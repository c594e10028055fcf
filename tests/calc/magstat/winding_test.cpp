// Windings in the static solution: the flux linkage of a current-fed coil against the sum over
// its elements and against the field energy, and a flux-fed coil whose current the solution
// finds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/program_state.h"
#include "base/solver_flag.h"
#include "base/control_state.h"
#include "calc/fe/element_state.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/fe/field_constants.h"
#include "calc/solver/field_status.h"
#include "calc/eval/flux_linkage.h"
#include "calc/magstat/local_error.h"
#include "calc/solver/solver_control.h"
#include "calc/magstat/static_field_state.h"
#include "calc/magstat/winding_coupling.h"
#include "model/db/db_relations.h"
#include "calc/eval/winding_flux.h"
#include "calc/field_models.h"
#include "model/mesh/element_geometry.h"
#include "model/windings/winding_tables.h"
#include "grf/plot_settings.h"

namespace quelm::magstat {
namespace winding_test {
namespace {

using test::Material;
using test::Model;
using test::field_energy;

constexpr double kA = 0.01, kB = 0.02, kC = 0.03;
constexpr float kJ = 1e6f;
constexpr float kTurns = 20.0f;

enum { kConductor, kAir, kIron };

// The conductor of the iron tube model as a coil of 20 turns; its current density is j.
struct Coil {
  Model model;
  int winding = 0;
  double area = 0.0;  // conductor element area
};

Coil build_coil(float j, int kind) {
  Coil c;
  c.model = test::ring_model(test::ring_radii({{kA, 4}, {kB, 4}, {kC, 4}}), 32,
                             {{1.0f, j}, {1.0f}, {1.0f / 1000.0f}},
                             [](double r, double) { return r < kA ? kConductor : r < kB ? kAir : kIron; });
  c.winding = test::winding({{c.model.se[kConductor], 1}}, kTurns, kind);
  for (std::size_t e = 0; e < c.model.elements.size(); ++e) {
    if (c.model.element_material[e] == kConductor) {
      c.area += model::calc_ele_area(1, c.model.elements[e]);
    }
  }
  return c;
}

int solve(int direct = 1) { return test::solve_linear(kCoordCartesian, direct); }

TEST(CoilFlux, FluxLinkageIsTheSumOverTheCoilElements) {
  const Coil c = build_coil(kJ, model::kWdgWiresCurrent);
  ASSERT_EQ(solve(), 0);
  float flux = 0.0f, flux_im = 1.0f;
  calc::lua_flux_winding_wk(c.winding, flux, flux_im);
  double integral = 0.0, area = 0.0;
  for (std::size_t e = 0; e < c.model.elements.size(); ++e) {
    if (c.model.element_material[e] != kConductor) continue;
    float ir, ii, a;
    calc::calc_flux_ele(c.model.elements[e], 1, ir, ii, a);
    integral += ir;
    area += a;
  }
  EXPECT_NEAR(flux, 0.001 * kTurns * integral / area, 1e-6 * std::fabs(flux));
  EXPECT_EQ(flux_im, 0.0f);
  EXPECT_GT(flux, 0.0f);
}

TEST(CoilFlux, HalfTheFluxLinkageTimesTheCurrentIsTheFieldEnergy) {
  const Coil c = build_coil(kJ, model::kWdgWiresCurrent);
  ASSERT_EQ(solve(), 0);
  float flux = 0.0f, flux_im = 0.0f;
  calc::lua_flux_winding_wk(c.winding, flux, flux_im);
  const double current = kJ * c.area / kTurns;  // per turn
  const double psi = flux / 0.001;                // Vs per metre
  const double w = field_energy();
  // The potentials are single precision; most of the conductor's potential comes from the
  // iron, so its variation across the conductor keeps about four digits.
  EXPECT_NEAR(0.5 * psi * current, w, 3e-3 * w);
}

TEST(CoilFlux, FluxFedCoilFindsTheCurrentOfItsFlux) {
  // The self inductance from the current-fed coil.
  Coil fed = build_coil(kJ, model::kWdgWiresCurrent);
  ASSERT_EQ(solve(), 0);
  float flux = 0.0f, flux_im = 0.0f;
  calc::lua_flux_winding_wk(fed.winding, flux, flux_im);
  const double current = kJ * fed.area / kTurns;
  const double inductance = flux / 0.001 / current;  // H per metre

  for (int direct : {1, 0}) {
    for (const float ext : {0.0f, 2.0f * static_cast<float>(inductance)}) {
      reset_state();
      Coil c = build_coil(0.0f, model::kWdgWiresFlux);
      const float target = 0.5f * flux / 0.001f;  // Vs per metre
      auto& wb = model::db().wb_table;
      wb.volt_re[static_cast<std::size_t>(c.winding)] = target;
      wb.extra_2[static_cast<std::size_t>(c.winding)] = ext;
      ASSERT_EQ(solve(direct), 0);
      const float got = wb.cur_re[static_cast<std::size_t>(c.winding)];
      const double want = target / (inductance + ext);
      EXPECT_NEAR(got, want, 2e-3 * want) << "direct " << direct << " ext " << ext;
      EXPECT_EQ(calc::static_field().windings.size(), 1u);
    }
  }
}

// The coupling row of a flux-fed winding of two coil sides (the conductor and the air ring,
// both forward): linear triangles give each coil side coefficients that add up to the turns it
// carries, as the winding's current densities take them: the winding's turns, or in a winding
// of individual turns (winding turns 0) the coil side's own.
TEST(CoilFlux, EachCoilSideLinksWithTheTurnsItCarries) {
  struct Case {
    float wdg_turns;
    int first, second;  // own turns of the coil sides (0: none)
    double sum;         // of the row's coefficients
  };
  for (const Case& k : {Case{10.0f, 0, 0, 20.0}, Case{10.0f, 3, 4, 20.0}, Case{0.0f, 3, 0, 3.0},
                        Case{0.0f, 0, 4, 4.0}, Case{0.0f, 3, 4, 7.0}}) {
    reset_state();
    Coil c = build_coil(0.0f, model::kWdgWiresCurrent);
    const int wb = test::winding({{c.model.se[kConductor], 1}, {c.model.se[kAir], 1}},
                                 k.wdg_turns, model::kWdgWiresFlux);
    std::vector<std::int32_t> sides;
    model::get_wb_sr(wb, sides);
    ASSERT_EQ(sides.size(), 2u);
    auto& sr = model::db().sr_table;
    sr.nturns[static_cast<std::size_t>(std::abs(sides[0]))] = static_cast<std::int16_t>(k.first);
    sr.nturns[static_cast<std::size_t>(std::abs(sides[1]))] = static_cast<std::int16_t>(k.second);
    control().coord_system = kCoordCartesian;
    ASSERT_EQ(calc::setup_wdg_coupling(), 1);
    double sum = 0.0;
    for (const calc::CouplingEntry& e : calc::static_field().coupling) sum += e.coef;
    EXPECT_NEAR(sum, k.sum, 1e-5 * k.sum) << k.wdg_turns << " " << k.first << " " << k.second;
  }
}

TEST(CoilFlux, VoltageFedCoilTakesNoPartInAStaticSolution) {
  Coil c = build_coil(0.0f, model::kWdgWiresVoltage);
  auto& wb = model::db().wb_table;
  wb.cur_re[static_cast<std::size_t>(c.winding)] = 5.0f;
  wb.volt_re[static_cast<std::size_t>(c.winding)] = 1.0f;
  // Without another source the model has none: no row for the coil, no singular system.
  EXPECT_EQ(solve(), calc::kStatusNoSources);
  EXPECT_TRUE(calc::static_field().windings.empty());
  EXPECT_EQ(wb.cur_re[static_cast<std::size_t>(c.winding)], 0.0f);
}

// The coupling set-up starts a flux-fed coil's current afresh in every solution and a
// voltage-fed coil's in a static one; in a time-harmonic solution a voltage-fed coil keeps the
// current of the solution before, which the next level's first pass is measured against.
TEST(CoilFlux, OnlyATimeHarmonicVoltageFedCoilKeepsItsCurrentOverTheSetUp) {
  struct Case {
    int kind;
    float freq;
    float cur_re, cur_im;  // after the set-up, from 3 - 1j A
  };
  for (const Case& k : {Case{model::kWdgWiresFlux, 0.0f, 0.0f, 0.0f},
                        Case{model::kWdgWiresFlux, 50.0f, 0.0f, 0.0f},
                        Case{model::kWdgWiresVoltage, 0.0f, 0.0f, 0.0f},
                        Case{model::kWdgWiresVoltage, 50.0f, 3.0f, -1.0f}}) {
    reset_state();
    const Coil c = build_coil(0.0f, k.kind);
    auto& wb = model::db().wb_table;
    const auto w = static_cast<std::size_t>(c.winding);
    wb.cur_re[w] = 3.0f;
    wb.cur_im[w] = -1.0f;
    control().field_freq = k.freq;
    calc::setup_wdg_coupling();
    EXPECT_EQ(wb.cur_re[w], k.cur_re) << k.kind << " at " << k.freq << " Hz";
    EXPECT_EQ(wb.cur_im[w], k.cur_im) << k.kind << " at " << k.freq << " Hz";
  }
}

TEST(CoilFlux, WindingOfAnotherKindOrKeyZeroGivesNoFlux) {
  const Coil c = build_coil(kJ, model::kWdgWiresFlux);
  float flux = 1.0f, flux_im = 1.0f;
  calc::lua_flux_winding_wk(c.winding, flux, flux_im);
  EXPECT_EQ(flux, 0.0f);
  EXPECT_EQ(flux_im, 0.0f);
  flux = flux_im = 1.0f;
  calc::lua_flux_winding_wk(0, flux, flux_im);
  EXPECT_EQ(flux, 0.0f);
}

TEST(PotentialRange, EmptySolutionIsReportedForEveryPlotKind) {
  build_coil(kJ, model::kWdgWiresCurrent);
  for (int kind : {1, 2, 3, 4}) {
    state().grf.flux_lines->infplt = kind;
    float lo = 0.0f, hi = 0.0f;
    EXPECT_EQ(calc::vp_min_max(lo, hi), 1) << kind;
  }
  ASSERT_EQ(solve(), 0);
  state().grf.flux_lines->infplt = 3;
  float lo = 0.0f, hi = 0.0f;
  EXPECT_EQ(calc::vp_min_max(lo, hi), 0);
  EXPECT_EQ(lo, 0.0f);  // the outer boundary
  EXPECT_GT(hi, 0.0f);
}

}  // namespace
}  // namespace winding_test
}  // namespace quelm::magstat
