// Conductor losses of a winding set: the AC resistance factor of layered conductors, I^2 R at
// the conductor temperature, the fill factor from the wire data, windings of the
// multi-position winding table; and the loss result arrays of the identification grid.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/losses/conductor_losses.h"
#include "calc/losses/loss_state.h"
#include "loss_fixture.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/materials/loss_data.h"

namespace quelm::calc::test {
namespace conductor_losses_test {

constexpr double kTwoPi = 6.283185307179586;

class ConductorLosses : public ::testing::Test {
 protected:
  void SetUp() override { control().coord_system = kCoordCartesian; }
  model::CuLossParams& cu() { return *state().model.cu_loss; }
  // The conductor height (mm) whose reduced height is xi in set 1 at the loss frequency.
  float height_for(double xi) {
    const double sigma = cu_conductivity_at_temp(1);
    const double f = state().model.fe_loss->loss_frequency;
    return static_cast<float>(1000.0 * xi * std::sqrt(1e7 / (0.8 * sigma * f)) / kTwoPi);
  }
  // A winding of `turns` turns and current `current` over `squares` coil squares of side
  // 10 mm (one superelement each, all in one subregion) carrying the current density of the
  // winding: N I / (area of all squares).
  int winding(float turns, float current, int squares = 1, float density = -1.0f) {
    const float area = 1e-4f * static_cast<float>(squares);
    const float j = density >= 0.0f ? density : turns * current / area;
    int wb = 0;
    model::nxt_wbkey(wb);
    model::WbFields w;
    w.nturns = turns;
    w.cur_re = current;
    model::writ_wb(wb, w);
    int sr = 0;
    model::nxt_srkey(sr);
    model::SrFields s;
    s.wbkey = wb;
    model::writ_sr(sr, s);
    model::add_sr_to_wb(wb, sr);
    for (int k = 0; k < squares; ++k) {
      RegionSpec spec;
      spec.x0 = 0.1f + 0.02f * static_cast<float>(k + 10 * wb);
      spec.y0 = 0.1f;
      spec.size = 0.01f;
      spec.se.srkey = sr;
      spec.se.curd_re = j;
      const Region r = add_region(spec, uniform_field(0.0f, 0.0f));
      model::add_se_to_sr(sr, r.se);
      elements.insert(elements.end(), r.elements.begin(), r.elements.end());
    }
    return wb;
  }
  // A winding of `turns` turns and 5 A whose coil sides are squares of side 10 mm (one
  // superelement each) with the given turns of their own.
  int coil(float turns, const std::vector<int>& side_turns) {
    int wb = 0;
    model::nxt_wbkey(wb);
    model::WbFields w;
    w.nturns = turns;
    w.cur_re = 5.0f;
    model::writ_wb(wb, w);
    for (std::size_t k = 0; k < side_turns.size(); ++k) {
      int sr = 0;
      model::nxt_srkey(sr);
      model::SrFields s;
      s.wbkey = wb;
      s.nturns = side_turns[k];
      model::writ_sr(sr, s);
      model::add_sr_to_wb(wb, sr);
      RegionSpec spec;
      spec.x0 = 0.1f + 0.02f * static_cast<float>(k + 10 * wb);
      spec.y0 = 0.3f;
      spec.size = 0.01f;
      spec.se.srkey = sr;
      spec.se.curd_re = 5e5f;
      const Region r = add_region(spec, uniform_field(0.0f, 0.0f));
      model::add_se_to_sr(sr, r.se);
    }
    return wb;
  }
  CuLossResult losses(std::vector<std::int32_t> windings, ListedWindings listed = {}) {
    return calc_cu_losses_wdg(windings, 1.0f, listed, 1);
  }
  // I^2 R per mm of a coil of N turns in the area A at fill factor k: R = N^2 l / (k sigma A).
  double i2r(double i, double n, double area, double sigma, double fill = 0.45,
             double rel_length = 1.4) {
    return i * i * n * n * rel_length / (fill * sigma * area) * 0.001;
  }
  std::vector<int> elements;
};

TEST_F(ConductorLosses, ResistanceFactorOfLayeredConductors) {
  struct Case {
    const char* what;
    double xi;
    float layers;
    float want;
  };
  const Case cases[] = {
      {"one layer at xi 1", 1.0, 1.0f, 1.086f},
      {"two layers at xi 1", 1.0, 2.0f, 1.406f},
      {"one layer, thin conductor", 0.05, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cu().numlayers[1] = c.layers;
    cu().conheight[1] = height_for(c.xi);
    calc_cu_skin_factor();
    EXPECT_NEAR(cu().culength[3], c.want, 1e-3f);
    EXPECT_GT(cu().opt_conheight[1], 0.0f);
  }
  // Without a conductor height the factor stays 1 and no height is found.
  cu().conheight[1] = 0.0f;
  calc_cu_skin_factor();
  EXPECT_EQ(cu().culength[3], 1.0f);
  EXPECT_EQ(cu().opt_conheight[1], 0.0f);
}

TEST_F(ConductorLosses, TheOptimalHeightHasTheSmallestResistancePerHeight) {
  cu().numlayers[1] = 4.0f;
  cu().conheight[1] = height_for(3.0);
  calc_cu_skin_factor();
  const float h = cu().opt_conheight[1];
  const double delta = height_for(1.0);  // mm
  const auto per_height = [&](double hh) { return cu_layer_factor(hh / delta, 4.0) / hh; };
  const double step = cu().conheight[1] / 200.0;
  EXPECT_LT(per_height(h), per_height(h - step));
  EXPECT_LE(per_height(h), per_height(h + step));
}

TEST_F(ConductorLosses, ConductivityAtTheConductorTemperature) {
  cu().cuconduct[1] = 56e6f;
  cu().contemp[1] = 120.0f;
  EXPECT_NEAR(cu_conductivity_at_temp(1), 56e6f / 1.387f, 1.0f);
}

TEST_F(ConductorLosses, LossesAreI2RAtTheConductorTemperature) {
  struct Case {
    float temp;
    int squares;  // superelements of the subregion
  };
  for (const Case c : {Case{20.0f, 1}, Case{120.0f, 1}, Case{20.0f, 3}}) {
    SCOPED_TRACE(c.temp);
    SCOPED_TRACE(c.squares);
    cu().contemp[1] = c.temp;
    const int wb = winding(10.0f, 5.0f, c.squares);
    const CuLossResult r = losses({wb});
    const double area = 1e-4 * c.squares;
    const double sigma = 5.6e7 / (1.0 + 3.87e-3 * (c.temp - 20.0));
    EXPECT_NEAR(r.losses, i2r(5.0, 10.0, area, sigma), 2e-3 * r.losses);
    EXPECT_NEAR(r.area, area, 1e-8);
    EXPECT_NEAR(r.current_sum, 50.0, 1e-3);
    ASSERT_EQ(r.subregion_areas.size(), 1u);
    EXPECT_NEAR(r.subregion_areas[0], area, 1e-8);
    // Copper mass per mm: area x 1.4 x fill x 8.93 g/cm^3.
    EXPECT_NEAR(r.mass, area * 0.001 * 1.4 * 0.45 * 8.93 * 1000.0, 1e-5 * r.mass);
    const float p = model::db().ele_table.loss_density[static_cast<std::size_t>(elements.back())];
    EXPECT_NEAR(p * area * 0.001, r.losses, 2e-3 * r.losses);
    model::del_wb(wb);
  }
}

// The skin effect of the conductor height at the loss frequency as it is now: a multi-position
// run computes its copper losses before its report brings the factor up to date, so that a
// factor kept from earlier (1 at the start, or that of another frequency) took the first run's
// losses without the skin effect.
TEST_F(ConductorLosses, LossesTakeTheSkinEffectOfThePresentFrequencyAndHeight) {
  cu().numlayers[1] = 2.0f;
  cu().conheight[1] = height_for(1.0);
  cu().culength[3] = 1.0f;  // the factor as the program starts
  const int wb = winding(10.0f, 5.0f);
  const double dc = i2r(5.0, 10.0, 1e-4, 5.6e7);
  EXPECT_NEAR(losses({wb}).losses, dc * cu_layer_factor(1.0, 2.0), 2e-3 * dc);
  // At four times the frequency the reduced height doubles.
  state().model.fe_loss->loss_frequency *= 4.0f;
  EXPECT_NEAR(losses({wb}).losses, dc * cu_layer_factor(2.0, 2.0), 2e-3 * dc);
  EXPECT_NEAR(cu().culength[3], cu_layer_factor(2.0, 2.0), 1e-4);
  model::del_wb(wb);
}

TEST_F(ConductorLosses, TheWireDataGiveTheFillFactorWhileItIsTheDefault) {
  struct Case {
    float fill;  // of the wires
    float before;
    float want;
  };
  const Case cases[] = {{0.5f, 0.45f, 0.5f}, {0.95f, 0.45f, 0.45f}, {0.5f, 0.6f, 0.6f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    cu().cufilfact[1] = c.before;
    cu().conductor_words[0] = 2;  // wires per conductor
    // fill = N pi n_w d^2 1e-6 / (4 A) with N 10, n_w 2, A 1e-4 m^2.
    cu().dia_wire[1] = std::sqrt(c.fill * 4.0f * 1e-4f / (10.0f * 3.1415927f * 2.0f * 1e-6f));
    const int wb = winding(10.0f, 5.0f);
    losses({wb});
    EXPECT_NEAR(cu().cufilfact[1], c.want, 1e-5f);
    model::del_wb(wb);
  }
}

// The wires of a coil side over its area: the turns are those the coil side carries, the
// winding's or, in a winding of individual turns (winding turns below 0.001), its own. The
// fill is taken in the winding's last coil side: N pi n_w d^2 1e-6 / (4 A).
TEST_F(ConductorLosses, TheFillFactorTakesTheTurnsOfTheCoilSide) {
  struct Case {
    float wdg_turns;
    std::vector<int> sides;  // the coil sides' own turns
    float n;                 // the turns of the last coil side (by hand)
  };
  const Case cases[] = {
      {10.0f, {0}, 10.0f},         // uniform turns
      {10.0f, {20}, 10.0f},        // the winding's turns rule over a coil side's own
      {0.0f, {10}, 10.0f},         // individual turns
      {0.0005f, {10}, 10.0f},      // winding turns below 0.001: individual
      {0.0f, {10, 20}, 20.0f},     // the last coil side's own
      {12.0f, {10, 20}, 12.0f},
  };
  for (const Case& c : cases) {
    const std::string at = std::to_string(c.wdg_turns) + " " + std::to_string(c.sides.back());
    cu().cufilfact[1] = 0.45f;
    cu().conductor_words[0] = 2;  // wires per conductor
    // The wire for a fill of 0.5 with the turns by hand, n_w 2 and A 1e-4 m^2.
    cu().dia_wire[1] = std::sqrt(0.5f * 4.0f * 1e-4f / (c.n * 3.1415927f * 2.0f * 1e-6f));
    const int wb = coil(c.wdg_turns, c.sides);
    losses({wb});
    EXPECT_NEAR(cu().cufilfact[1], 0.5f, 1e-5f) << at;
    model::del_wb(wb);
  }
}

// A winding's turns are wires per coil side and the area is that of one coil side: a winding
// of several coil sides fills each as a winding of one. 50 turns of one wire of 1 mm in a coil
// side of 1 cm^2: 50 x 0.7854 mm^2 / 100 mm^2 = 0.3927, for 1, 2 or 4 coil sides (not 1/2 or
// 1/4 of it).
TEST_F(ConductorLosses, TheFillFactorOfAWindingOfSeveralCoilSidesIsThatOfOne) {
  for (const std::size_t sides : {1u, 2u, 4u}) {
    SCOPED_TRACE(sides);
    cu().cufilfact[1] = 0.45f;
    cu().conductor_words[0] = 1;
    cu().dia_wire[1] = 1.0f;
    const int wb = coil(50.0f, std::vector<int>(sides, 0));
    losses({wb});
    EXPECT_NEAR(cu().cufilfact[1], 0.3927f, 1e-4f);
    model::del_wb(wb);
  }
}

TEST_F(ConductorLosses, ListedWindingsCountWithTheirCurrentAndCode) {
  const int wb = winding(10.0f, 0.0f, 1, 5e5f);  // current density of 5 A in 10 turns
  std::vector<float> currents = {0.0f};
  const std::vector<std::int32_t> keys = {wb};
  const std::vector<float> factors = {1.0f};
  std::vector<std::int32_t> codes = {3};
  EXPECT_EQ(losses({wb}, {currents, keys, factors, codes}).losses, 0.0f);
  codes[0] = 7;
  const CuLossResult r = losses({wb}, {currents, keys, factors, codes});
  EXPECT_NEAR(r.losses, i2r(5.0, 10.0, 1e-4, 5.6e7), 2e-3 * r.losses);
  // The current follows from the current density and goes back into the list.
  EXPECT_NEAR(currents[0], 5.0f, 1e-4f);
  // Nothing for an empty list or set 0.
  EXPECT_EQ(calc_cu_losses_wdg({}, 1.0f, {}, 1).area, 0.0f);
  const std::vector<std::int32_t> one = {wb};
  EXPECT_EQ(calc_cu_losses_wdg(one, 1.0f, {}, 0).area, 0.0f);
}

TEST(GridLosses, TheTenArraysAreHeldTogether) {
  GridLosses& g = state().calc.losses->grid;
  ASSERT_EQ(alloc_stator_rotor_loss(3, 2), 0);
  for (GridLossArray* a : g.all()) {
    EXPECT_TRUE(a->held());
    EXPECT_EQ(a->ni(), 3);
    EXPECT_EQ(a->nj(), 2);
  }
  // The same extents keep the values; others renew all ten.
  g.ma_loss_r.at(3, 2) = 7.0f;
  ASSERT_EQ(alloc_stator_rotor_loss(3, 2), 0);
  EXPECT_EQ(g.ma_loss_r.at(3, 2), 7.0f);
  ASSERT_EQ(alloc_stator_rotor_loss(0, 2), 0);
  EXPECT_TRUE(g.ec_loss_r.held());
  EXPECT_EQ(g.ec_loss_r.ni(), 0);
  ASSERT_EQ(alloc_stator_rotor_loss(3, 2), 0);
  EXPECT_EQ(g.ma_loss_r.at(3, 2), 0.0f);
  EXPECT_ANY_THROW(g.ma_loss_r.at(4, 1));
  // Storage that cannot be had is reported, and none of the ten is left held.
  EXPECT_EQ(alloc_stator_rotor_loss(1 << 30, 1 << 30), kGridLossAllocFailed);
  for (GridLossArray* a : g.all()) EXPECT_FALSE(a->held());
}

TEST(GridLosses, ReleasingAnArrayThatIsNotHeldIsAnIntegrityError) {
  GridLosses& g = state().calc.losses->grid;
  g.fe_loss_sy_ch.create(2, 2);
  try {
    (void)alloc_stator_rotor_loss(3, 3);
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Attempt to DEALLOCATE unallocated 'fe_loss_sy_cw'"),
              std::string::npos);
  }
}

TEST(GridLosses, ZeroLossResults) {
  float p = 1.0f, q = 2.0f, r = 3.0f;
  zero_loss_results(p, q, r);
  EXPECT_EQ(p + q + r, 0.0f);
}

}  // namespace conductor_losses_test
}  // namespace quelm::calc::test
