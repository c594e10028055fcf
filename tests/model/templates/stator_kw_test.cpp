#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/draw/dxf_capture.h"
#include "model/draw/dxf_entities.h"
#include "model/mesh_model_helpers.h"
#include "model/regions/boundary_conditions.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/part_measures.h"
#include "model/templates/stator_kw_layout.h"
#include "model/templates/stator_kw_template.h"
#include "model/templates/subregion_elements.h"
#include "model/templates/template_fixture.h"
#include "model/templates/tpl_param_rec.h"

namespace quelm::model {
namespace stator_kw_test {

using test::nodes_on_circle;

// Twelve wound teeth of 10 mm between a 50 mm bore and an 80 mm yoke radius: tip 1 mm high
// and 12 mm wide at the bore, slots 6 mm wide (8 mm at the corner 3 mm above the bore), coil
// space 15 mm from 4 mm above the bore, band 1 mm.
struct KwCall {
  TplPar par{50, 80, 1, 2, 1, 15, 6, 8, 10, 12, 1, 1.0f, 0};
  TplGpar gpar{};
  TplIpar ipar{12, 12};
  int ierr = -5;
  void run() { nodechain_stator_kw(par, gpar, ipar, ierr); }
};

// The smallest and the largest radius of the live nodes (m).
std::pair<double, double> node_radii() {
  const NodTable& t = db().nod_table;
  double lo = 1e9, hi = 0.0;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    const double r = std::hypot(static_cast<double>(t.x[u]), t.y[u]);
    lo = std::min(lo, r);
    hi = std::max(hi, r);
  }
  return {lo, hi};
}

// The local point (x, y) of the first pitch in model coordinates (reference angle 0: the first
// wound tooth at 90 - 75 = 15 degrees).
std::pair<float, float> first_pitch(double x, double y, int q = 12) {
  const double rot = -kPiDouble / 2.0 + kPiDouble / q;
  const double c = std::cos(rot), s = std::sin(rot);
  return {static_cast<float>(x * c - y * s), static_cast<float>(x * s + y * c)};
}

class StatorKw : public test::TemplateFixture {
 protected:
  StatorKw() : TemplateFixture("stator.I7") {}
};

TEST_F(StatorKw, TheRadiiMakeAStatorOrARotorFilledFromYokeToBand) {
  struct Case {
    const char* what;
    float ri, ra;
    int slot;
    double inner, outer;  // radii of the filled ring: band side and yoke side
    double coil_y;        // local height of a point in the coil space
    double coil_area;     // m^2
  } const cases[] = {
      {"stator", 50, 80, 1, 0.049, 0.080, 0.064, 0.006 * 0.015},
      // The rotor's unwound tooth runs on the circle through the tip corner (5, 79) mm: the
      // bottom of its coil space drops from 76 mm at the wound tooth to 78.39 - 3 mm.
      {"rotor", 80, 50, 2, 0.050, 0.081, 0.066,
       0.006 * (0.015 + (0.015 - (0.076 - (std::sqrt(0.005 * 0.005 + 0.079 * 0.079 -
                                                       0.011 * 0.011) -
                                             0.003)))) /
           2.0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh();
    const float pick = grf::view().max_dist;
    ndchn_state().tpl.yoke_arc_nodes = {7, 7};  // left by earlier parts
    KwCall c;
    c.par[0] = k.ri;
    c.par[1] = k.ra;
    c.run();
    EXPECT_EQ(grf::view().max_dist, pick);
    // The far-arc count of the side built is cleared; the other side's stays.
    const bool stator = k.slot == 1;
    EXPECT_EQ(ndchn_state().tpl.yoke_arc_nodes[stator ? 1 : 0], 0);
    EXPECT_EQ(ndchn_state().tpl.yoke_arc_nodes[stator ? 0 : 1], 7);
    ASSERT_EQ(c.ierr, 0) << (messages.empty() ? "" : messages.front());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(control().model_part_idx, k.slot);
    const auto [lo, hi] = node_radii();
    EXPECT_NEAR(lo, k.inner, 1e-6);
    EXPECT_NEAR(hi, k.outer, 1e-6);
    test::expect_sound_mesh(kPiDouble * (hi * hi - lo * lo), 2e-3);
    // The coil space of the first pitch lies towards the yoke, 4 to 19 mm from the bore.
    const auto [x, y] = first_pitch(0.007, k.coil_y);
    const test::MeshRegion coil = test::mesh_region_at(x, y);
    ASSERT_GT(coil.se, 0);
    EXPECT_EQ(coil.sr, 0);
    EXPECT_NEAR(test::se_area(coil.se), k.coil_area, 1e-4 * k.coil_area);
    // Value zero on the whole yoke circle.
    const int yoke = nodes_on_circle(k.slot == 1 ? 0.080 : 0.050);
    EXPECT_GT(yoke, 24);
    EXPECT_EQ(nodes_on_circle(k.slot == 1 ? 0.080 : 0.050, kBcZero), yoke);
    EXPECT_EQ(ndchn_state().tpl.airgap_band_off, 1);
    EXPECT_EQ(ndchn_state().tpl.tpl_full_circle, 1);
    // The band height goes with the model; the record keeps a rotor's with its depths' sign.
    EXPECT_FLOAT_EQ(ndchn_state().tpl.airgap_height_ref, 0.001f);
    EXPECT_FLOAT_EQ(state().model.tpl_params->airgap, k.slot == 1 ? 0.001f : -0.001f);
  }
}

TEST_F(StatorKw, ASketchLaysNoMesh) {
  control().ndchn_with_nodes = 0;
  KwCall c;
  c.ipar[1] = 3;
  c.run();
  EXPECT_EQ(c.ierr, 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(control().model_part_idx, 1);
  EXPECT_EQ(state().model.cad_history->slot(1).values[0], 50.0f);
}

// A sketch of part of the circle (a DXF capture) closes the sector with one radial line at each
// end, from the bore to the yoke circle: at the reference angle and three pitches on.
TEST_F(StatorKw, ASketchOfPartOfTheCircleDrawsEachSectorSideOnce) {
  dxfconv("kw_sketch");
  KwCall c;
  c.ipar[1] = 3;
  c.run();
  ASSERT_EQ(c.ierr, 0);
  struct Side {
    double angle;  // rad
    int lines = 0;
    double lo = 1e9, hi = 0.0;  // radii covered (m)
  };
  std::array<Side, 2> sides{Side{0.0}, Side{kPiDouble / 2.0}};
  for (const DxfEntity& e : dxf_capture().entities) {
    if (e.kind != 'L') continue;
    const double r1 = std::hypot(e.v[0], e.v[1]), r2 = std::hypot(e.v[2], e.v[3]);
    for (Side& s : sides) {
      const double cs = std::cos(s.angle), sn = std::sin(s.angle);
      const auto off = [&](double x, double y) { return std::fabs(x * sn - y * cs); };
      if (off(e.v[0], e.v[1]) > 1e-6 || off(e.v[2], e.v[3]) > 1e-6) continue;
      if (e.v[0] * cs + e.v[1] * sn < 0.0 || std::fabs(r2 - r1) < 1e-3) continue;
      ++s.lines;
      s.lo = std::min({s.lo, r1, r2});
      s.hi = std::max({s.hi, r1, r2});
    }
  }
  for (const Side& s : sides) {
    SCOPED_TRACE(s.angle);
    EXPECT_EQ(s.lines, 1);
    EXPECT_NEAR(s.lo, 0.050, 1e-6);
    EXPECT_NEAR(s.hi, 0.080, 1e-6);
  }
  EXPECT_TRUE(dxfconv_close());
}

// The summary: the step in degrees ("( F6.4 )") in a field of seven characters, then the
// elements of the part and of the model.
TEST_F(StatorKw, TheSummaryGivesTheStepInAFieldOfSeven) {
  KwCall first;
  first.ipar[1] = 3;
  first.run();
  ASSERT_EQ(first.ierr, 0);
  const int part = get_numel();
  char step[16];
  std::snprintf(step, sizeof step, "%6.4f",
                static_cast<double>(ndchn_state().tpl.airgap_angle_step) * 180.0 / kPiDouble);
  char counts[64];
  std::snprintf(counts, sizeof counts, " Elements Model: %6d Elements Total: %6d", part, part);
  std::string expected = std::string(" Airgap mesh width: ") + step + "  [Degr]" + counts;
  expected.resize(80, ' ');
  EXPECT_EQ(log->summary, expected);
}

TEST_F(StatorKw, CoilSpacesAndToothBodiesAreTheirRectangles) {
  KwCall c;
  c.run();
  ASSERT_EQ(c.ierr, 0);
  // Slot width x coil-space height, on both sides of the wound tooth.
  for (double side : {1.0, -1.0}) {
    const auto [x, y] = first_pitch(side * 0.007, 0.064);
    const test::MeshRegion coil = test::mesh_region_at(x, y);
    ASSERT_GT(coil.se, 0);
    EXPECT_NEAR(test::se_area(coil.se), 0.006 * 0.015, 1e-4 * 0.006 * 0.015);
  }
  // The half tooth body above the corner: 2 mm (twice the tip height) then 13 mm, 5 mm wide;
  // both areas are iron.
  struct Piece {
    double y;  // local height of a point inside
    double area;
  } const pieces[] = {{0.0545, 0.005 * 0.002}, {0.060, 0.005 * 0.013}};
  for (const Piece& p : pieces) {
    const auto [x, y] = first_pitch(0.002, p.y);
    const test::MeshRegion r = test::mesh_region_at(x, y);
    ASSERT_GT(r.se, 0);
    EXPECT_NEAR(test::se_area(r.se), p.area, 1e-4 * p.area);
    EXPECT_EQ(r.sr_colour, 15);
  }
}

TEST_F(StatorKw, ASectorIsItsShareOfTheFullModelWithOneBand) {
  KwCall full;
  full.run();
  ASSERT_EQ(full.ierr, 0);
  const int elements = get_numel();
  const int band = nodes_on_circle(0.049);
  const test::MeshCheck m = test::expect_closed_mesh();
  fresh();
  KwCall sector;
  sector.ipar[1] = 3;
  sector.run();
  ASSERT_EQ(sector.ierr, 0);
  EXPECT_EQ(4 * get_numel(), elements);
  // The open sector has one node on the band's inner arc more than its share.
  EXPECT_EQ(4 * (nodes_on_circle(0.049) - 1), band);
  EXPECT_EQ(ndchn_state().tpl.tpl_full_circle, 0);
  const test::MeshCheck s = test::expect_closed_mesh();
  EXPECT_NEAR(4.0 * s.area, m.area, 1e-4 * m.area);
  EXPECT_TRUE(log->summary.starts_with(" Airgap mesh width: ")) << log->summary;
  EXPECT_EQ(log->summary.size(), 80u);
}

TEST_F(StatorKw, ShapeVariantsBuildASoundMesh) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> set;  // (par number, value)
  } const cases[] = {
      {"as given", {}},
      {"no corner (T2 = T3 = 0)", {{4, 0.0f}, {5, 0.0f}}},
      {"corner without T3", {{5, 0.0f}}},
      {"corner without T2", {{4, 0.0f}}},
      {"closed slot flank", {{13, 1.0f}}},
      {"tip narrower than the tooth", {{10, 8.0f}}},
      // An opening of 0.2 mm: fewer nodes left for it than the band's share gives.
      {"narrow opening", {{10, 21.6f}}},
      {"default tip height", {{3, 0.0f}}},
      {"fine mesh", {{11, 0.1f}}},
      {"coarse mesh", {{11, 3.0f}}},
      {"thick band", {{12, 2.0f}}},
      {"rotor", {{1, 80.0f}, {2, 50.0f}}},
      {"rotor, no corner", {{1, 80.0f}, {2, 50.0f}, {4, 0.0f}, {5, 0.0f}}},
      {"rotor, closed slot flank", {{1, 80.0f}, {2, 50.0f}, {13, 1.0f}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh();
    KwCall c;
    c.ipar[1] = 3;
    for (auto [i, v] : k.set) c.par[static_cast<std::size_t>(i - 1)] = v;
    c.run();
    ASSERT_EQ(c.ierr, 0) << (messages.empty() ? "" : messages.front());
    const auto [lo, hi] = node_radii();
    const double ring = kPiDouble * (hi * hi - lo * lo) / 4.0;
    test::expect_sound_mesh(ring, 2e-3);
  }
}

TEST_F(StatorKw, RefusalsBuildNothing) {
  const std::string kDepths = " Slot depths do not fit between RI and RA ";
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> set;
    int q, n;
    std::vector<std::string> said;
  } const cases[] = {
      {"band too thin", {{12, 0.1f}}, 12, 12, {" Size of airgap too small "}},
      {"tooth and slot wider than the pitch", {{7, 8.0f}, {9, 10.0f}}, 12, 12,
       {" Number of coils or TW+KW too large "}},
      {"too many teeth", {}, 16, 16, {" Number of coils or TW+KW too large "}},
      {"no teeth", {}, 0, 0, {" TOT_TOOTH = 0 "}},
      {"teeth generated negative", {}, 12, -1, {" TOT_TOOTH = 0 "}},
      {"none generated", {}, 12, 0, {" STATOR_KW: m.num_sl_gen = 0: no tooth to generate "}},
      {"no yoke radius", {{2, 0.0f}}, 12, 12,
       {" STATOR_KW: m.yoke_rad = 0 mm: no yoke radius to build the teeth on "}},
      {"corner through the tooth", {{8, 16.0f}}, 12, 12, {" Number of coils or TW+KW too large "}},
      // The rotor's slot bottom at 30 mm leaves 0.04 mm of unwound tooth beside it.
      {"rotor slot bottom at the pitch boundary",
       {{1, 47.0f}, {2, 20.0f}, {4, 1.0f}, {6, 14.0f}, {7, 4.0f}, {8, 5.0f}, {9, 8.0f},
        {10, 10.0f}, {12, 0.5f}},
       12, 12,
       {" Number of coils or TW+KW too large "}},
      {"tip into the unwound tooth", {{10, 22.0f}}, 12, 12, {" Tooth width airgap TB too large "}},
      {"slot through the yoke", {{6, 40.0f}}, 12, 12, {kDepths}},
      {"coil space below the tip heights", {{6, 1.5f}}, 12, 12, {kDepths}},
      {"negative corner depth", {{4, -1.0f}}, 12, 12, {kDepths}},
      {"rotor slot through the yoke", {{1, 80.0f}, {2, 70.0f}}, 12, 12, {kDepths}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh();
    const float pick = grf::view().max_dist;
    KwCall c;
    for (auto [i, v] : k.set) c.par[static_cast<std::size_t>(i - 1)] = v;
    c.ipar = {k.q, k.n};
    c.run();
    EXPECT_EQ(c.ierr, 1);
    EXPECT_EQ(grf::view().max_dist, pick);
    EXPECT_EQ(messages, k.said);
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(control().model_part_idx, 0);
    EXPECT_EQ(ndchn_state().tpl.airgap_band_off, 0);
    EXPECT_EQ(state().model.cad_history->slot(1).values[0], 0.0f);  // no record kept
  }
}

TEST_F(StatorKw, TheTipHeightDefaultsFromToothOrCoilSpace) {
  struct Case {
    float tw, hs, t1;  // mm
  } const cases[] = {{10, 30, 2.0f}, {10, 3, 0.6f}};
  for (const Case& k : cases) {
    const TplPar par{50, 80, 0, 2, 1, k.hs, 6, 8, k.tw, 12, 1, 0.5f, 0};
    EXPECT_FLOAT_EQ(kw_dims(par).t1, k.t1 * 0.001f);
  }
  // Without T2 and T3 the corner is as wide as the slot.
  const TplPar flat{50, 80, 1, 0, 0, 15, 6, 8, 10, 12, 1, 0.5f, 0};
  EXPECT_EQ(kw_dims(flat).kw, kw_dims(flat).sw);
}

TEST_F(StatorKw, ARotorAfterTheStatorTakesItsStepAndBuildsNoSecondBand) {
  KwCall stator;
  stator.run();
  ASSERT_EQ(stator.ierr, 0);
  const float step = ndchn_state().tpl.airgap_angle_step;
  const int after_stator = get_numel();
  const double stator_area = test::check_whole_mesh().area;
  KwCall rotor;
  rotor.par = {47, 20, 1, 1, 1, 10, 4, 5, 8, 10, 1, 0.5f, 0};
  rotor.run();
  ASSERT_EQ(rotor.ierr, 0) << (messages.empty() ? "" : messages.front());
  EXPECT_EQ(control().model_part_idx, 2);
  EXPECT_EQ(ndchn_state().tpl.airgap_angle_step, step);
  EXPECT_GT(get_numel(), after_stator);
  // No band of its own: the rotor fills 20 to 47 mm, its bore nodes are the outermost.
  const test::MeshCheck m = test::expect_closed_mesh();
  EXPECT_NEAR(m.area - stator_area, kPiDouble * (0.047 * 0.047 - 0.020 * 0.020),
              2e-3 * (m.area - stator_area));
  EXPECT_GT(nodes_on_circle(0.047), 0);
  // The rotor keeps its band height negative only while it builds the band: here it built none.
  EXPECT_EQ(state().model.tpl_params->airgap, 0.0f);
}

TEST_F(StatorKw, ARotorTooCloseToTheStatorIsMovedClearOfItsBand) {
  KwCall stator;
  stator.run();
  ASSERT_EQ(stator.ierr, 0);
  KwCall rotor;
  rotor.par = {49.9f, 20, 1, 1, 1, 10, 4, 5, 8, 10, 1, 0.5f, 0};
  rotor.run();
  ASSERT_EQ(rotor.ierr, 0) << (messages.empty() ? "" : messages.front());
  // 1.5 band heights below the stator's bore.
  EXPECT_NEAR(ndchn_state().tpl.tpl_radii[0], 0.05f - 0.0015f, 1e-7);
  EXPECT_GT(nodes_on_circle(0.0485), 0);
  test::expect_closed_mesh();
}

TEST_F(StatorKw, TheIronIsOneSubregionAndTheTipIsRecordedForTheLosses) {
  state().model.tpl_params->mcvkey_yoke = 0;
  KwCall c;
  c.run();
  ASSERT_EQ(c.ierr, 0);
  int stat_elements = 0;
  for (const test::SubregionElement& e : test::subregion_elements()) {
    if (e.name.empty()) continue;
    EXPECT_EQ(e.name, "stat");
    EXPECT_NEAR(e.reluc, 1.0 / 1000.0, 1e-6);
    ++stat_elements;
  }
  EXPECT_GT(stat_elements, 0);
  EXPECT_EQ(db().sr_table.col[1], 15);
  const SrRefTable& refs = ndchn_state().tpl.sr_ref_table;
  EXPECT_EQ(refs.counts[0], 1);
  EXPECT_EQ(refs.entry(1).code, 4);
  const test::MeshRegion tip = test::mesh_region_at(refs.entry(1).x, refs.entry(1).y);
  EXPECT_GT(tip.sr, 0);
}

TEST_F(StatorKw, AModelOverTheLimitIsRebuiltCoarser) {
  // Under a 0.5 mm band the twelve teeth at the relative node distance 1 (0.1 counts as 1) give
  // more than 24500 elements; one step coarser (1.25) fits and goes back to the caller.
  KwCall c;
  c.par[10] = 0.1f;
  c.par[11] = 0.5f;
  c.run();
  ASSERT_EQ(c.ierr, 0) << (messages.empty() ? "" : messages.front());
  EXPECT_FLOAT_EQ(c.par[10], 1.25f);
  EXPECT_LE(get_numel(), 24500);
  EXPECT_GT(get_numel(), 20000);
  test::expect_closed_mesh();
}

// The half pitch as laid: the three arcs on the bore share the nodes of the band's arcs.
TEST(StatorKwLayout, TheBoreTakesTheNodesOfTheBandArcs) {
  struct Case {
    const char* what;
    float tb;       // mm
    bool shortened;  // the opening keeps fewer than two nodes of its share
  } const cases[] = {{"opening 5 mm", 12.0f, false}, {"opening 0.2 mm", 21.6f, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const TplPar par{50, 80, 1, 2, 1, 15, 6, 8, 10, k.tb, 1, 1.0f, 0};
    KwFrame fr;
    fr.f_radius = 0.05f;
    fr.h = kPi / 12.0f;
    fr.step = 0.5f * kPi / 180.0f;
    const KwLayout lay = kw_layout(kw_sign(kw_dims(par)), fr, 0);
    EXPECT_EQ(lay.nh, 31);
    EXPECT_EQ(lay.n[24] < 2, k.shortened) << lay.n[24];
    // Arcs about the origin on the bore radius, in the order laid.
    int bore_nodes = 0, arcs = 0;
    for (const TplChain& c : lay.sector.chains) {
      if (c.kind != TplChainKind::arc_origin) continue;
      if (std::fabs(std::hypot(c.a.x, c.a.y) - 0.05) > 1e-6) continue;
      if (std::fabs(std::hypot(c.b.x, c.b.y) - 0.05) > 1e-6) continue;
      EXPECT_GE(c.nodes, 2);
      bore_nodes += c.nodes - 1;
      ++arcs;
    }
    EXPECT_EQ(arcs, 3);
    if (!k.shortened) {
      EXPECT_EQ(bore_nodes + 1, lay.nh);
    }
  }
}

}  // namespace stator_kw_test
}  // namespace quelm::model
