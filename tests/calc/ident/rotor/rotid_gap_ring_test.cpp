// The frequency list, the air-gap ring and the fictitious winding of the rotor
// identification's frequency runs.
#include "calc/ident/rotor/rotid_gap_ring.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace quelm::calc {
namespace rotid_gap_ring_test {

TEST(RotidFrequencies, CountAndSpacing) {
  EXPECT_EQ(rotid_frequency_count(150, 4), 100);
  EXPECT_EQ(rotid_frequency_count(5, 8), 8);
  EXPECT_EQ(rotid_frequency_count(5, 3), 6);
  // Logarithmic from 0: the start becomes 0.001 Hz; the first is always quasi-static.
  const std::vector<double> log = rotid_frequencies(5, 1, 0.0, 1000.0);
  ASSERT_EQ(log.size(), 5u);
  EXPECT_DOUBLE_EQ(log[0], 1.0e-5);
  EXPECT_DOUBLE_EQ(log[1], 0.001);
  EXPECT_NEAR(log[2], 0.1, 1e-12);
  EXPECT_NEAR(log[4], 1000.0, 1e-9);
  // Linear from 0: f(2) = 0, which the per-axis copy makes 0.001 Hz.
  const std::vector<double> lin = rotid_frequencies(4, 2, 0.0, 100.0);
  EXPECT_DOUBLE_EQ(lin[0], 1.0e-5);
  EXPECT_DOUBLE_EQ(lin[1], 0.0);
  EXPECT_DOUBLE_EQ(lin[3], 100.0);
  const std::vector<double> axis = rotid_axis_frequencies(lin);
  EXPECT_DOUBLE_EQ(axis[0], 1.0e-5);
  EXPECT_DOUBLE_EQ(axis[1], 0.001);
  EXPECT_DOUBLE_EQ(rotid_frequencies(2, 2, 7.0, 9.0)[1], 7.0);
}

TEST(RotidRing, RadiiAndArcNodes) {
  const RotidRing ring = rotid_ring(40, 0.0, std::numbers::pi / 2.0, 0.05, 0.051);
  EXPECT_NEAR(ring.r_inner, 0.05025, 1e-12);
  EXPECT_NEAR(ring.r_middle, 0.0505, 1e-12);
  EXPECT_NEAR(ring.r_outer, 0.05075, 1e-12);
  EXPECT_NEAR(ring.r_eval, 0.050625, 1e-12);
  EXPECT_EQ(ring.arc_nodes, 201);
  EXPECT_EQ(rotid_ring(120, 0.0, 1.0, 0.05, 0.051).arc_nodes, 121);
}

TEST(RotidRing, EvaluationPointsPerOrder) {
  struct Case {
    int poles, nu, p, n;
  };
  // Above 400 points the slots per pole of the order go down one by one (560 = 14 x 40 to
  // 392 = 14 x 28): one coil side per point must fit the winding generator's table.
  const Case cases[] = {{1, 2, 2, 40}, {4, 5, 2, 400}, {4, 7, 2, 392}, {1, 22, 2, 396}};
  for (const Case& c : cases)
    EXPECT_EQ(rotid_eval_points(c.poles, c.nu, c.p), c.n) << c.poles << " " << c.nu;
}

// The winding generator lays out the fictitious winding of every order with a whole number of
// its poles on the modelled sector (the orders the sector carries among them), high orders
// too: on the one pole pitch
// of the salient-pole model (1 pole of 4) the orders from 22 on once had 440 and more slots,
// beyond the 400 coil sides the generator holds.
TEST(RotidFictitiousWinding, GeneratorLaysOutTheWindingOfEveryCarriedOrder) {
  constexpr double kPi = std::numbers::pi;
  const struct {
    int poles, p;
    double phi2;
  } models[] = {{1, 2, kPi / 2.0}, {2, 4, kPi / 2.0}, {4, 2, 2.0 * kPi}, {2, 3, 2.0 * kPi / 3.0}};
  for (const auto& m : models) {
    for (int nu = m.p; nu <= 120; ++nu) {
      if ((m.poles * nu) % m.p != 0) continue;
      SCOPED_TRACE(testing::Message() << m.poles << " poles of " << 2 * m.p << ", order " << nu);
      const int n = rotid_eval_points(m.poles, nu, m.p);
      EXPECT_EQ(n % (m.poles * nu / m.p), 0);  // whole slots per pole of the order
      int err = 1;
      std::string message;
      model::gen_winding_layout(rotid_winding_args(n, nu, m.poles, m.p, 0.0, m.phi2), err,
                                message);
      EXPECT_EQ(err, 0) << n << " slots: " << message;
    }
  }
}

// The orders a sector carries: a whole number of the order's poles on it, odd between
// antiperiodic edges, even between periodic ones. The one antiperiodic pole pitch of four
// poles carries 2, 6, 10, .. (1, 3, 5 of their poles); order 24 puts 12 of its poles there,
// order 3 one and a half. The periodic quarter of 8 poles carries 4, 8, 12, .., the whole
// circumference of 4 poles every order, half of a 10-pole machine (antiperiodic) the orders
// of an odd number of its 5 poles.
TEST(RotidFictitiousWinding, SectorCarriesTheOrdersWhosePolesFitItsEdges) {
  const struct Case {
    int poles, p;
    bool antiperiodic;
    int nu;
    const char* why;  // empty: carried
  } cases[] = {
      {1, 2, true, 2, ""},
      {1, 2, true, 6, ""},
      {1, 2, true, 10, ""},
      {1, 2, true, 4, "2 ihrer Pole auf dem antiperiodischen Sektor, der nur eine ungerade Zahl traegt"},
      {1, 2, true, 24, "12 ihrer Pole auf dem antiperiodischen Sektor, der nur eine ungerade Zahl traegt"},
      {1, 2, true, 3, "1.5 ihrer Pole auf dem Sektor, keine ganze Zahl"},
      {1, 2, true, 25, "12.5 ihrer Pole auf dem Sektor, keine ganze Zahl"},
      {2, 4, false, 4, ""},
      {2, 4, false, 12, ""},
      {2, 4, false, 6, "3 ihrer Pole auf dem periodischen Sektor, der nur eine gerade Zahl traegt"},
      {2, 4, false, 5, "2.5 ihrer Pole auf dem Sektor, keine ganze Zahl"},
      {4, 2, false, 1, ""},
      {4, 2, false, 7, ""},
      {5, 5, true, 1, ""},
      {5, 5, true, 15, ""},
      {5, 5, true, 2, "2 ihrer Pole auf dem antiperiodischen Sektor, der nur eine ungerade Zahl traegt"},
      {2, 3, false, 1, "0.666667 ihrer Pole auf dem Sektor, keine ganze Zahl"},
      {1, 2, true, 0, "keine positive Ordnung"},
      {1, 2, true, -2, "keine positive Ordnung"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.poles << " poles of " << 2 * c.p << ", order " << c.nu);
    std::string why = "old";
    EXPECT_EQ(rotid_order_carried(c.nu, c.poles, c.p, c.antiperiodic, why), *c.why == '\0');
    EXPECT_EQ(why, c.why);
  }
}

TEST(RotidFictitiousWinding, AxisAndArguments) {
  // theta_d 0 on a quarter sector of 40 slots, p = 2: the d axis at pi (mechanical).
  const double d = rotid_winding_d_angle(0.0, 0.0, std::numbers::pi / 2.0, 40, 2);
  EXPECT_NEAR(d, std::numbers::pi, 1e-12);
  const model::GenWindingArgs a = rotid_winding_args(40, 2, 1, 2, 0.0, std::numbers::pi / 2.0);
  EXPECT_FLOAT_EQ(a[model::kTotNumSlot], 160.0f);  // four sectors
  EXPECT_FLOAT_EQ(a[model::kNumPoles], 4.0f);
  EXPECT_FLOAT_EQ(a[model::kNumPhases], 40.0f);
  EXPECT_FLOAT_EQ(a[model::kCoilSpan], 40.0f);
  EXPECT_FLOAT_EQ(a[model::kNumSlots], 40.0f);
  EXPECT_FLOAT_EQ(a[model::kCurrent], 10.0f);
  EXPECT_FLOAT_EQ(a[model::kCurrInp], -1.0f);
}

TEST(RotidFictitiousWinding, AxisBeyondTheSectorMovesToItsImageInside) {
  // The quarter sector -pi/4 .. pi/4 of a 4-pole machine: an axis one or two pole pitches away
  // comes back by whole sector widths; one inside, or on the sector's start, stays.
  constexpr double kPi = std::numbers::pi, kStart = -kPi / 4.0, kEnd = kPi / 4.0;
  const struct {
    double angle, expected;
  } cases[] = {{0.1, 0.1},           {kPi / 2.0 + 0.1, 0.1}, {kPi + 0.1, 0.1},
               {-kPi / 2.0 + 0.1, 0.1}, {kStart, kStart},     {kEnd, kStart}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    EXPECT_NEAR(rotid_angle_in_sector(c.angle, kStart, kEnd), c.expected, 1e-12);
  }
  // No sector: the angle as it is.
  EXPECT_EQ(rotid_angle_in_sector(2.0, 0.5, 0.5), 2.0);
}

}  // namespace rotid_gap_ring_test
}  // namespace quelm::calc
