// Templates given a dimension of 0 that their other values still describe a part for, through
// the entry every road builds by: each either builds the parts its rule keeps (the magnet of a
// MAGNET pole without a width fills the pole, a stator magnet without a height the room from
// the bore to the iron; a JOCH_WELLE shaft without star arms is a plain ring) or is refused with
// its text, building nothing. None reports success with a part gone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/joch_welle_template.h"
#include "model/templates/magnets/magnet_n_template.h"
#include "model/templates/magnets/surface_magnet_template.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_fixture.h"

namespace quelm::model {
namespace zero_dimension_parts_test {

constexpr double kPi = std::numbers::pi;

// A region probed by a point (radius, angle from the first pole boundary; m, rad) and the area
// it has to have (m2, to 1 %; 0: any).
struct Probe {
  double r, angle, area;
};

// The area between the air-gap circle rr and the two chords from the pole axis at r4 to the
// pole boundaries: the magnet of a pole of pitch tau that it fills.
double full_pole_magnet(double rr, double r4, double tau) {
  return 0.5 * tau * rr * rr - r4 * r4 * std::sin(0.5 * tau);
}

// A magnet of half width c on the tangent at r4 up to the air-gap circle rr: the rectangle up
// to where its sides meet the circle, and the segment of the circle over it.
double flat_magnet(double rr, double r4, double c) {
  const double y = std::sqrt(rr * rr - c * c);
  const double theta = 2.0 * std::asin(c / rr);
  return 2.0 * c * (y - r4) + 0.5 * rr * rr * (theta - std::sin(theta));
}

// The magnet of a row of n a pole filling its share beta = tau / n: 2 r4 tan(beta / 2) wide.
double row_magnet(double rr, double r4, double beta) {
  return flat_magnet(rr, r4, r4 * std::tan(0.5 * beta));
}

// The air between two such magnets of half width c side by side at the pitch beta (their base
// corners meeting): the sector of the air-gap circle between their top corners less the two
// triangles from the centre to the sides.
double pocket_between(double rr, double r4, double c, double beta) {
  const double y = std::sqrt(rr * rr - c * c);
  const double gap = beta - 2.0 * std::atan2(c, y);
  return 0.5 * rr * rr * gap - c * (y - r4);
}

class ZeroDimensionParts : public test::TemplateFixture {};

TEST_F(ZeroDimensionParts, APartGoneWithItsDimensionIsBuiltAsItsRuleSaysOrRefused) {
  // MAGNET, rotor magnets (4 mm high) on iron of 80 mm under an air-gap circle of 92 mm, 4 poles.
  const auto magnet = [](float width, float per_pole, int generated, float height = 4) {
    return [=](int& ierr) {
      control().ndchn_with_nodes = 1;
      TplPar par{0, 0, 0, 0, 0, 0, height, width, 80, 92, 20, per_pole, 1.0f, 1.0f};
      TplGpar gpar{};
      TplIpar ipar{4, generated};
      run_template(nodechain_ma, par, gpar, ipar, ierr);
    };
  };
  // MAGNET, stator magnets (12 mm wide), a row a pole on the iron surface of 110 mm over a bore
  // of 100 mm (m.st_ma_height).
  const auto stator_magnet = [](float height, float per_pole, float width = 12) {
    return [=](int& ierr) {
      control().ndchn_with_nodes = 1;
      TplPar par{150, height, width, 110, 100, per_pole, 0, 0, 0, 0, 0, 0, 1.0f, 1.0f};
      TplGpar gpar{};
      TplIpar ipar{4, 1};
      run_template(nodechain_ma, par, gpar, ipar, ierr);
    };
  };
  // JOCH_WELLE, 8 pitches of 200/80 mm with hexagonal channels, star arms of 10 mm (m.JW_hSW2).
  const auto joch_welle = [](float arm_height) {
    return [=](int& ierr) {
      TplPar par{100, 40, 85, 60, 8, 12, 6, 10, 8, 10, 14, arm_height, 1, 500, 0.95f};
      TplGpar gpar{};
      TplIpar ipar{8, 2, 1, 3};
      std::string text(60, ' ');
      run_template(
          kJochWelleName,
          [&text](TplPar& p, TplGpar& g, TplIpar& i, int& e) {
            nodechain_joch_welle(p, g, i, e, text);
          },
          par, gpar, ipar, ierr);
    };
  };
  // MAGNET_N, three rotor magnets 2.5 mm high a pole on 25 mm, 8 poles.
  const auto magnet_n = [](float width) {
    return [=](int& ierr) {
      TplPar par{0, 0, 0, 0, 0, 0, 2.5f, width, 25, 12, 3, 8, 1.0f, 1.0f};
      TplGpar gpar{};
      TplIpar ipar{8, 2};
      run_template(nodechain_ma_n, par, gpar, ipar, ierr);
    };
  };
  const double tau = kPi / 2.0;
  const double full = full_pole_magnet(0.046, 0.04, tau);
  const double row = row_magnet(0.046, 0.04, tau / 3.0);
  const double stator_pitch = 2.0 * std::atan2(0.006, 0.050);  // magnets side by side on the bore
  // Rotor magnets 20 mm wide three a pole side by side (their base corners meeting).
  const double side_by_side = 2.0 * std::atan2(0.010, 0.040);
  struct Case {
    const char* what;
    std::function<void(int&)> build;
    const char* refusal;  // nullptr: builds
    int regions;
    std::vector<Probe> parts;
  };
  const Case cases[] = {
      {"MAGNET, a magnet a pole 20 mm wide", magnet(20, 1, 2), nullptr, 12,
       {{0.042, tau / 2, 8e-5}, {0.042, 1.5 * tau, 8e-5}}},
      // m.ro_ma_width = 0: the magnet fills the pole from the base chords to the air-gap
      // circle; under it the iron, over it the two layers.
      {"MAGNET, m.ro_ma_width = 0, one pole", magnet(0, 1, 1), nullptr, 4,
       {{0.0435, tau / 2, full}, {0.03, tau / 2, 0.0}, {0.0463, tau / 2, 0.0}}},
      {"MAGNET, m.ro_ma_width = 0, two poles", magnet(0, 1, 2), nullptr, 6,
       {{0.0435, tau / 2, full}, {0.0435, 1.5 * tau, full}, {0.0463, tau / 2, 0.0}}},
      // With a row the magnets fill their share of the pole side by side.
      {"MAGNET, m.ro_ma_width = 0, three a pole", magnet(0, 3, 1), nullptr, 0,
       {{0.0435, tau / 2 - tau / 3, row}, {0.0435, tau / 2, row}, {0.0435, tau / 2 + tau / 3, row}}},
      {"MAGNET, stator magnets 4 mm high", stator_magnet(4, 3), nullptr, 11,
       {{0.053, tau / 2, 4.8e-5}, {0.053, tau / 2 + stator_pitch, 4.8e-5}}},
      // m.st_ma_height = 0: the magnets fill the stator from the bore to the iron surface.
      {"MAGNET, m.st_ma_height = 0", stator_magnet(0, 3), nullptr, 10,
       {{0.0525, tau / 2 - stator_pitch, 6e-5},
        {0.0525, tau / 2, 6e-5},
        {0.0525, tau / 2 + stator_pitch, 6e-5}}},
      // m.ro_ma_height = 0: the magnets reach the air-gap circle; the air between two of them
      // is a pocket of its own under the circle, as are the two beside the row.
      {"MAGNET, m.ro_ma_height = 0, three a pole", magnet(20, 3, 1, 0), nullptr, 10,
       {{0.043, tau / 2 - side_by_side, flat_magnet(0.046, 0.04, 0.01)},
        {0.043, tau / 2, flat_magnet(0.046, 0.04, 0.01)},
        {0.043, tau / 2 + side_by_side, flat_magnet(0.046, 0.04, 0.01)},
        {0.0445, tau / 2 - side_by_side / 2, pocket_between(0.046, 0.04, 0.01, side_by_side)},
        {0.0445, tau / 2 + side_by_side / 2, pocket_between(0.046, 0.04, 0.01, side_by_side)},
        {0.0462, tau / 2, 0.0}}},
      // m.st_ma_width = 0: the magnets fill their share of the pole from the bore to the iron,
      // 2 Drs/2 tan(pitch / 2) wide, their face corners meeting.
      {"MAGNET, m.st_ma_width = 0", stator_magnet(4, 3, 0), nullptr, 0,
       {{0.0525, tau / 6, 2.0 * 0.05 * std::tan(tau / 6) * 0.005},
        {0.0525, tau / 2, 2.0 * 0.05 * std::tan(tau / 6) * 0.005},
        {0.0525, 5 * tau / 6, 2.0 * 0.05 * std::tan(tau / 6) * 0.005}}},
      {"JOCH_WELLE, star arms", joch_welle(10), nullptr, 20, {}},
      // m.JW_hSW2 = 0: no arms, so no ducts between them; the shaft is a plain ring.
      {"JOCH_WELLE, m.JW_hSW2 = 0", joch_welle(0), nullptr, 16, {}},
      // Arms of 11 micrometres, far below the node distance: the mesh of the shaft fails, and
      // the refusal names the template and where.
      {"JOCH_WELLE, m.JW_hSW2 = 0.011", joch_welle(0.011f),
       " JOCH_WELLE: mesh failed at r = 39.7 mm (a mesh lies there already); check its "
       "dimensions against the model ",
       0, {}},
      // Refused before the build, in the template's words with the field after them.
      {"MAGNET_N, m.ro_ma_width = 0", magnet_n(0),
       " MAGNET_N: Rotor magnets not defined: Drr, hmr, bmr: m.ro_ma_width = 0 mm, above 0.0001 "
       "mm ",
       0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    int ierr = -7;
    c.build(ierr);
    if (c.refusal != nullptr) {
      EXPECT_EQ(ierr, 1);
      EXPECT_TRUE(said(c.refusal)) << ::testing::PrintToString(messages);
      EXPECT_EQ(get_numel(), 0);
      continue;
    }
    ASSERT_EQ(ierr, 0) << ::testing::PrintToString(messages);
    const test::MeshCheck m = test::expect_closed_mesh();
    EXPECT_GT(m.elements, 0);
    if (c.regions > 0) {
      EXPECT_EQ(get_numse(), c.regions);
    }
    std::vector<int> seen;
    for (const Probe& p : c.parts) {
      const test::MeshRegion r = test::mesh_region_at(static_cast<float>(p.r * std::cos(p.angle)),
                                                      static_cast<float>(p.r * std::sin(p.angle)));
      ASSERT_GT(r.se, 0) << p.r << " " << p.angle;
      if (p.area > 0.0) {
        EXPECT_NEAR(test::se_area(r.se), p.area, 0.01 * p.area) << p.r << " " << p.angle;
      }
      // Each probe lies in a region of its own (a magnet is not part of the layer over it).
      for (int s : seen) EXPECT_NE(r.se, s) << p.r << " " << p.angle;
      seen.push_back(r.se);
    }
  }
}

}  // namespace zero_dimension_parts_test
}  // namespace quelm::model
