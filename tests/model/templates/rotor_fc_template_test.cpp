#include "model/templates/rotor_fc_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "base/numbers.h"
#include "model/chains/ndchn_state.h"
#include "model/db/model_db.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/rotor_fc_fixture.h"
#include "model/templates/template_frame.h"

namespace quelm::model {
namespace rotor_fc_template_test {

using rotor_fc_fixture::FcModel;
using rotor_fc_fixture::FcRotor;
using rotor_fc_fixture::regions;

// The area inside the boundary loop of the generated poles: per half pole the ring sector
// between the yoke boundary and the pole surface, less the opening above the depth Y3 beside
// the magnet axis. The pole surface is an arc of radius RAI tangent to the rotor circle (RAI at
// most RA; the rotor circle itself for RAI = RA or a rotor outside), or for RAI > RA the curve
// r = RA + g - g / cos(pi d / (2 hp)) (d the angle from the pole centre line) down to RA - H1.
// Laid out independently of the template: the surface as a fine polygon.
double loop_area(const FcRotor& r, bool outer) {
  const double hp = std::numbers::pi / r.ipar[0];
  const double r1 = r.mm(1), r2 = r.mm(3), b = r.mm(7) / 2.0, h1 = r.mm(4);
  const double a0 = std::numbers::pi / 2.0 - hp;
  std::vector<std::pair<double, double>> poly{{0.0, 0.0}};
  double x2 = b, y2 = 0.0;
  if (!outer && r.mm(11) > r2) {
    const double g = r.mm(15);
    const double d_end = 2.0 * hp / std::numbers::pi * std::acos(g / (g + h1));
    for (int k = 0; k <= 4000; ++k) {
      const double d = d_end * k / 4000.0;
      const double rad = r2 + g - g / std::cos(std::numbers::pi * d / (2.0 * hp));
      poly.emplace_back(rad * std::cos(a0 + d), rad * std::sin(a0 + d));
    }
    x2 = poly.back().first, y2 = poly.back().second;
  } else {
    const double rai = outer ? r2 : std::min(r.mm(11), r2);
    const double mx = std::sin(hp) * (r2 - rai), my = std::cos(hp) * (r2 - rai);
    y2 = my + std::sqrt(rai * rai - (b - mx) * (b - mx));
    const double a1 = std::atan2(y2 - my, b - mx);
    for (int k = 0; k <= 4000; ++k) {
      const double a = a0 + (a1 - a0) * k / 4000.0;
      poly.emplace_back(mx + rai * std::cos(a), my + rai * std::sin(a));
    }
  }
  const double y3 = outer ? r2 + h1 : std::min(r2 - h1, y2);
  poly.emplace_back(std::min(b, x2), y3);
  poly.emplace_back(0.0, y3);
  double twice = 0.0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const auto& p = poly[i];
    const auto& q = poly[(i + 1) % poly.size()];
    twice += p.first * q.second - q.first * p.second;
  }
  const double surface = std::abs(twice) / 2.0, yoke = r1 * r1 * hp / 2.0;
  return 2.0 * r.ipar[1] * std::abs(surface - yoke);
}

// Each shape of the pole piece and each pole count builds a closed, sound part whose areas fill
// its boundary loop, with the subregions, materials and magnets of the template.
TEST_F(FcModel, RotorFcBuildsASoundPartForEachShape) {
  struct Case {
    const char* name;
    int index;  // par entry changed (1-based), 0 none
    float value;
    int generated;
    bool outer;
  };
  const Case cases[] = {
      {"pole arc concentric (RAI = RA)", 0, 0.0f, 1, false},
      {"pole arc of its own radius (RAI < RA)", 11, 35.0f, 1, false},
      {"widening pole surface (RAI > RA)", 11, 60.0f, 2, false},
      {"no upper opening (H2 = 0)", 5, 0.0f, 1, false},
      {"no strip under the opening (H3 = 0)", 6, 0.0f, 1, false},
      {"three magnet layers (NS = 3)", 13, 3.0f, 1, false},
      {"three poles generated", 0, 0.0f, 3, false},
      {"all eight poles", 0, 0.0f, 8, false},
      {"rotor outside the air gap (RI > RA)", 1, 90.0f, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    FcRotor r;
    if (c.index != 0) r.set(c.index, c.value);
    r.poles(8, c.generated);
    r.run();
    ASSERT_EQ(r.ierr, 0) << (texts.empty() ? "" : texts.front());
    EXPECT_TRUE(texts.empty()) << texts.front();
    test::expect_closed_mesh();
    const auto areas = regions();
    EXPECT_EQ(areas.area_by_name.count("????"), 0u);  // every element in a subregion
    EXPECT_NEAR(areas.total, loop_area(r, c.outer), 3e-3 * areas.total);
    const int n = c.generated;
    const double magnet = r.mm(8) * (r.mm(9) + r.mm(6));
    const int first = tpl_first_group_count(n);
    auto area_of = [&areas](const char* name, int colour) {
      const auto it = areas.area_by_name_colour.find({name, colour});
      return it == areas.area_by_name_colour.end() ? 0.0 : it->second;
    };
    EXPECT_NEAR(area_of("PMag", 1), first * magnet, 1e-5 * n * magnet);
    EXPECT_NEAR(area_of("PMag", 2), (n - first) * magnet, 1e-5 * n * magnet);
    const double r1 = r.mm(1), rj = c.outer ? r1 - r.mm(2) : r1 + r.mm(2);
    const double yoke = n * std::numbers::pi * std::abs(rj * rj - r1 * r1) / 8.0;
    EXPECT_NEAR(area_of("Iron", 1), yoke, 3e-3 * yoke);
    EXPECT_GT(area_of("Iron", 15), 0.0);
    EXPECT_GT(area_of("air ", 7), 0.0);
    EXPECT_EQ(area_of("slot", 5) > 0.0, r.mm(6) > 0.0);
    if (r.mm(6) > 0.0) {
      EXPECT_NEAR(area_of("slot", 5), n * r.mm(7) * r.mm(6), 1e-9);
    }
  }
}

// The iron takes permeability 1000; each magnet is magnetised across the pitch, +90 degrees to
// its polar angle in the first group and -90 in the second, the groups alternating round the
// rotor; the first group is left as reference subregion 5.
TEST_F(FcModel, RotorFcMagnetsAlternateAcrossThePitch) {
  FcRotor r;
  r.poles(8, 4);
  r.run();
  ASSERT_EQ(r.ierr, 0);
  const EleTable& t = db().ele_table;
  int magnets = 0, iron = 0;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1 || t.sekey[u] <= 0) continue;
    const int sr = db().se_table.srkey[static_cast<std::size_t>(t.sekey[u])];
    const auto& name = db().sr_table.name[static_cast<std::size_t>(sr)];
    const std::string n(name.begin(), name.end());
    int type = 0;
    const std::vector<int> corners = test::corners_of(k, type);
    double cx = 0.0, cy = 0.0;
    for (int c : corners) {
      float x = 0.0f, y = 0.0f;
      node_xy(c, x, y);
      cx += x / static_cast<double>(corners.size());
      cy += y / static_cast<double>(corners.size());
    }
    if (n == "Iron") {
      ++iron;
      EXPECT_NEAR(t.reluc_1[u], 1e-3f, 1e-6f);
    }
    if (n != "PMag") continue;
    ++magnets;
    const int colour = db().sr_table.col[static_cast<std::size_t>(sr)];
    // Pole pitch 45 degrees; the magnet axis of pitch j lies at 90 + 22.5 + 45 j degrees, and
    // the first group takes the even pitches.
    const double deg = std::atan2(cy, cx) * 180.0 / std::numbers::pi;
    const long j = std::lround((deg - 112.5) / 45.0);
    const double axis = (112.5 + 45.0 * static_cast<double>(j)) * std::numbers::pi / 180.0;
    const double turn =
        std::remainder(std::atan2(t.mag_2[u], t.mag_1[u]) - axis, 2.0 * std::numbers::pi);
    EXPECT_NEAR(turn, colour == 1 ? std::numbers::pi / 2.0 : -std::numbers::pi / 2.0, 1e-3);
    EXPECT_EQ(colour, j % 2 == 0 ? 1 : 2);
  }
  EXPECT_GT(magnets, 0);
  EXPECT_GT(iron, 0);
  const SrRefTable& refs = ndchn_state().tpl.sr_ref_table;
  EXPECT_EQ(refs.counts[0], 5);
  EXPECT_EQ(refs.entry(5).kind, 6);
  EXPECT_EQ(refs.entry(5).code, 1);
  ASSERT_GT(refs.entry(5).sr_key, 0);
  EXPECT_EQ(db().sr_table.col[static_cast<std::size_t>(refs.entry(5).sr_key)], 1);
}

TEST(RotorFcGroups, FirstGroupTakesHalfThePolesRoundedUp) {
  struct Case {
    int generated, first;
  };
  for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 2}, Case{5, 3}, Case{8, 4}}) {
    EXPECT_EQ(tpl_first_group_count(c.generated), c.first) << c.generated;
  }
}

// A pole surface radius below a twentieth of the rotor radius is refused and nothing is built.
TEST_F(FcModel, RotorFcRefusesATinyPoleSurfaceRadius) {
  FcRotor r;
  r.set(11, 2.0f);
  r.run();
  EXPECT_EQ(r.ierr, 1);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), " Radius R_RAI too small ");
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(get_numnd(), 0);
}

}  // namespace rotor_fc_template_test
}  // namespace quelm::model
