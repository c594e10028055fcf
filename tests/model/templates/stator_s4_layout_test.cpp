#include "model/templates/stator_s4_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "base/control_state.h"
#include "base/numbers.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_variants.h"
#include "model/db/point_search.h"
#include "model/geometry/coord_helpers.h"
#include "model/geometry/window_extent.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/template_fixture.h"
#include "model/transform/ndchn_copies.h"
#include "store/buffers/work_buffer_tmp.h"

namespace quelm::model {
namespace s4_layout_test {

// A semi-closed slot with a rounded bottom: DO 200, H 15, H1 0.8, H2 1.5, H3 2, H4 3, DI 120,
// R1 1, SW 2.5, B1 4, B2 5, B3 6 (mm), two layers, node distance 1, band 0.5 mm.
std::array<float, 15> slot_par() {
  return {200, 15, 0.8f, 1.5f, 2.0f, 3.0f, 120, 1.0f, 2.5f, 4.0f, 5.0f, 6.0f, 2, 1, 0.5f};
}

float dist(S4Point a, S4Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

TEST(StatorS4Layout, LayerAndNodeDistanceSettings) {
  struct Case {
    float layers_par, nodedist_par;
    int layers;
    bool cut, vertical, in_slot;
    float f, fs;
  };
  const Case cases[] = {
      {0, 1, 0, false, false, false, 1.0f, 1.0f},
      {1, 1, 0, false, false, false, 1.0f, 1.0f},       // one layer is no division
      {2, 1, 2, false, false, false, 1.0f, 1.0f},
      {3, 1, 2, true, false, false, 1.0f, 1.0f},        // cut to two
      {-2, 1, -2, false, true, false, 1.0f, 1.0f},      // side by side
      {2, 0.1f, 2, false, false, false, 1.0f, 1.0f},    // too fine: 1
      {2, 0.3f, 2, false, false, false, 0.5f, 0.70710677f},
      {2, 2.0f, 2, false, false, false, 2.0f, std::sqrt(2.0f)},
      {2, -2.0f, 2, false, true, true, 2.0f, std::sqrt(2.0f)},  // begins in a slot middle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.layers_par << " / " << c.nodedist_par);
    const S4Options o = s4_options(c.layers_par, c.nodedist_par);
    EXPECT_EQ(o.layers, c.layers);
    EXPECT_EQ(o.layers_cut, c.cut);
    EXPECT_EQ(o.vertical, c.vertical);
    EXPECT_EQ(o.begins_in_slot, c.in_slot);
    EXPECT_FLOAT_EQ(o.f, c.f);
    EXPECT_FLOAT_EQ(o.fs, c.fs);
  }
}

TEST(StatorS4Layout, SlotInsulationIsClampedAndDroppedWhereItCannotBeMeshed) {
  struct Case {
    const char* name;
    float thick_mm, h_mm, sw_mm, layers_par;
    float t, kept_mm;
  };
  const Case cases[] = {
      {"0.3 mm is raised to 0.5 mm", 0.3f, 15, 6, 2, 0.0005f, 0.5f},
      {"thinner than H/50 is dropped", 0.5f, 30, 6, 2, 0.0f, 0.5f},
      {"thinner than SW/25 is dropped", 0.5f, 15, 13, 2, 0.0f, 0.5f},
      {"thicker than SW/10 is cut", 0.8f, 15, 6, 2, 0.0006f, 0.8f},
      {"none with side-by-side layers", 0.5f, 15, 6, -2, 0.0f, 0.5f},
      {"none asked", 0.0f, 15, 6, 2, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    S4Dims d;
    d.h = 0.001f * c.h_mm;
    d.sw = 0.001f * c.sw_mm;
    float kept = -1.0f;
    EXPECT_FLOAT_EQ(s4_insulation(c.thick_mm, d, c.layers_par, kept), c.t);
    EXPECT_FLOAT_EQ(kept, c.kept_mm);
  }
}

TEST(StatorS4Layout, DepthsAndCornerRules) {
  struct Case {
    const char* name;
    std::array<float, 15> par;
    float h1, h3, h4, r1, b1, b3, sw, rr;
  };
  auto with = [](std::initializer_list<std::pair<int, float>> changes) {
    std::array<float, 15> p = slot_par();
    for (auto [i, v] : changes) p[static_cast<std::size_t>(i - 1)] = v;
    return p;
  };
  const Case cases[] = {
      {"as given", slot_par(), 0.0008f, 0.002f, 0.003f, 0.001f, 0.004f, 0.006f, 0.0025f,
       0.001f / 0.006f},
      {"no opening depths: H1 = H/20", with({{3, 0}, {4, 0}, {5, 0}, {6, 0}}), 0.00075f,
       0.00075f, 0.00075f, 0.001f, 0.0025f, 0.006f, 0.0025f, 0.001f / 0.006f},
      {"equal depths: B1 = SW", with({{4, 0.8f}, {5, 0.8f}, {6, 0.8f}}), 0.0008f, 0.0008f,
       0.0008f, 0.001f, 0.0025f, 0.006f, 0.0025f, 0.001f / 0.006f},
      {"depths ordered", with({{5, 1.0f}, {6, 0.5f}}), 0.0008f, 0.0015f, 0.0015f, 0.001f,
       0.004f, 0.006f, 0.0025f, 0.001f / 0.006f},
      {"small corner: bottom widened", with({{8, 0.3f}}), 0.0008f, 0.002f, 0.003f, 0.0f, 0.004f,
       0.0066f, 0.0025f, 0.0f},
      {"large corner: bottom taken in", with({{8, 3.0f}, {12, 0.6f}}), 0.0008f, 0.002f, 0.003f,
       0.0033f, 0.004f, 0.0f, 0.0025f, 1.0f},
      {"no opening width: B1", with({{9, 0}}), 0.0008f, 0.002f, 0.003f, 0.001f, 0.004f, 0.006f,
       0.004f, 0.001f / 0.006f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    S4Dims d = s4_dims(c.par);
    float rr = -1.0f;
    s4_order_depths(d, rr);
    EXPECT_FLOAT_EQ(d.h1, c.h1);
    EXPECT_FLOAT_EQ(d.h3, c.h3);
    EXPECT_FLOAT_EQ(d.h4, c.h4);
    EXPECT_FLOAT_EQ(d.r1, c.r1);
    EXPECT_FLOAT_EQ(d.b1, c.b1);
    EXPECT_FLOAT_EQ(d.b3, c.b3);
    EXPECT_FLOAT_EQ(d.sw, c.sw);
    EXPECT_FLOAT_EQ(rr, c.rr);
  }
}

TEST(StatorS4Layout, AYokeNotBeyondTheSlotBottomIsDropped) {
  S4Dims d = s4_dims(slot_par());
  EXPECT_TRUE(s4_fit_yoke(d, 1.0f));
  d.ry = 0.07f;  // slot bottom at 0.075
  EXPECT_FALSE(s4_fit_yoke(d, 1.0f));
  EXPECT_FLOAT_EQ(d.ry, 0.075f);
  S4Dims r = s4_dims(slot_par());
  r.ry = 0.02f;
  EXPECT_TRUE(s4_fit_yoke(r, -1.0f));
  r.ry = 0.05f;  // rotor slot bottom at 0.045
  EXPECT_FALSE(s4_fit_yoke(r, -1.0f));
  EXPECT_FLOAT_EQ(r.ry, 0.045f);
}

TEST(StatorS4Layout, ElementSizes) {
  const float w0 = 0.06f * 0.00872665f;  // bore radius times half a degree
  const S4Options one = s4_options(2, 1), coarse = s4_options(2, 2), fine = s4_options(2, 0.3f);
  // A low band keeps w; the slot bottom follows the band of the first part when there is one.
  S4Sizes z = s4_sizes(w0, one, 0.0005f, 0.0f);
  EXPECT_FLOAT_EQ(z.w, w0);
  EXPECT_FLOAT_EQ(z.e, w0);
  EXPECT_FLOAT_EQ(z.g, 4.8f * w0);
  EXPECT_FLOAT_EQ(s4_sizes(w0, one, 0.0005f, 0.0004f).g, 2.6f * 0.0004f);
  z = s4_sizes(w0, coarse, 0.0005f, 0.0f);
  EXPECT_FLOAT_EQ(z.g, 4.3f * w0 * std::pow(2.0f, 0.8f));
  EXPECT_FLOAT_EQ(z.e, w0 * std::pow(2.0f, 0.6f));
  EXPECT_FLOAT_EQ(s4_sizes(w0, fine, 0.0005f, 0.0f).e, 0.9f * w0);
  // A high band widens the air-gap node distance in two steps.
  EXPECT_FLOAT_EQ(s4_sizes(w0, one, 0.001f, 0.0f).w, 2.5f * w0);
  EXPECT_FLOAT_EQ(s4_sizes(w0, one, 0.004f, 0.0f).w, 2.5f * 3.5f * w0);
}

TEST(StatorS4Layout, CornerRadiusChecks) {
  S4Dims d = s4_dims(slot_par());
  EXPECT_TRUE(s4_check_corner(d, 0.0005f));
  EXPECT_FLOAT_EQ(d.r1, 0.001f);
  EXPECT_TRUE(s4_check_corner(d, 0.004f));  // below w / pi: a sharp corner
  EXPECT_FLOAT_EQ(d.r1, 0.0f);
  S4Dims tight = s4_dims(slot_par());
  tight.h4 = 0.0142f;  // 0.8 mm from the slot bottom, 1 mm corner, B2 near B3
  tight.b2 = tight.b3;
  EXPECT_FALSE(s4_check_corner(tight, 0.0005f));
}

// The flank from the top of the winding area touches the corner circle; the tooth middle
// points lie on the half-pitch line; a rotor's slot opens outwards.
TEST(StatorS4Layout, KeyPointsOfStatorAndRotor) {
  const float h = kPi / 36.0f;
  for (float side : {1.0f, -1.0f}) {
    SCOPED_TRACE(side);
    S4Dims d = s4_dims(slot_par());
    if (side < 0.0f) d.ry = 0.02f;
    float rr = 0.0f;
    s4_order_depths(d, rr);
    S4Points k;
    ASSERT_TRUE(s4_points(d, side, h, 2, 0.0f, k));
    const auto& p = k.p;
    EXPECT_EQ(k.last, 23);
    EXPECT_NEAR(p[20].y, 0.06f + side * 0.015f, 1e-7f);
    EXPECT_NEAR(p[13].y, 0.06f + side * 0.003f, 1e-7f);
    EXPECT_NEAR(dist(p[22], k.c), d.r1, 1e-7f);
    const float tx = p[22].x - p[12].x, ty = p[22].y - p[12].y;
    const float cx = p[22].x - k.c.x, cy = p[22].y - k.c.y;
    EXPECT_NEAR((tx * cx + ty * cy) / (std::hypot(tx, ty) * d.r1), 0.0f, 1e-4f);
    EXPECT_GT(p[22].x, k.c.x);  // the outer tangent
    for (int i : {3, 4, 15, 16}) {
      const S4Point q = p[static_cast<std::size_t>(i)];
      EXPECT_NEAR(std::atan2(q.x, q.y), h, 1e-6f) << "P" << i;
    }
    EXPECT_NEAR(std::hypot(p[15].x, p[15].y), std::hypot(p[22].x, p[22].y), 1e-6f);
    EXPECT_NEAR(p[23].x, (p[12].x + p[22].x) / 2.0f, 1e-7f);
    EXPECT_FLOAT_EQ(p[24].x, p[12].x);
  }
  // With one layer the contour ends at the flank and P24 halves the flank.
  S4Dims d = s4_dims(slot_par());
  S4Points k;
  ASSERT_TRUE(s4_points(d, 1.0f, h, 0, 0.0f, k));
  EXPECT_EQ(k.last, 22);
  EXPECT_FLOAT_EQ(k.p[23].x, k.p[12].x);
  EXPECT_NEAR(k.p[24].x, (k.p[12].x + k.p[22].x) / 2.0f, 1e-7f);
}

TEST(StatorS4Layout, TopOfTheWindingAreaAtTheCornerCentreHasNoTangent) {
  S4Dims d = s4_dims(slot_par());
  d.h4 = d.h - d.r1;
  S4Points k;
  EXPECT_FALSE(s4_points(d, 1.0f, kPi / 36.0f, 0, 0.0f, k));
}

TEST(StatorS4Layout, FlatOpeningAndSharpCornerPoints) {
  // Equal depths put the whole opening on the H1 line; no corner radius ends the flank at the
  // bottom corner; an insulation wider than the bottom closes it on the axis.
  S4Dims d = s4_dims(slot_par());
  d.h2 = d.h3 = d.h4 = d.h1;
  d.r1 = 0.0f;
  S4Points k;
  ASSERT_TRUE(s4_points(d, 1.0f, kPi / 36.0f, 0, 0.007f, k));
  for (int i : {5, 6, 7, 11, 12, 13, 23})
    EXPECT_FLOAT_EQ(k.p[static_cast<std::size_t>(i)].y, 0.0608f) << "P" << i;
  EXPECT_FLOAT_EQ(k.p[21].x, 0.0f);
  EXPECT_FLOAT_EQ(k.p[22].x, k.p[21].x);
  EXPECT_FLOAT_EQ(k.p[22].y, k.p[21].y);
}

// The two bore arcs of the half pitch together carry the air-gap nodes of the half pitch.
TEST(StatorS4Layout, BoreArcsCarryTheAirGapNodesOfTheHalfPitch) {
  struct Case {
    int q;
    float step_deg;
    int n1, n2;
  };
  const Case cases[] = {{36, 0.5f, 3, 9}, {36, 1.0f, 2, 5}, {12, 1.0f, 2, 15}, {72, 0.25f, 6, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.q << " slots, step " << c.step_deg);
    const float h = kPi / static_cast<float>(c.q), m = c.step_deg * kPi / 180.0f;
    S4Dims d = s4_dims(slot_par());
    const S4Options o = s4_options(2, 1);
    float rr = 0.0f;
    s4_order_depths(d, rr);
    const S4Sizes z = s4_sizes(d.rb * m, o, d.hag, 0.0f);
    ASSERT_TRUE(s4_check_corner(d, z.w));
    S4Points k;
    ASSERT_TRUE(s4_points(d, 1.0f, h, o.layers, 0.0f, k));
    const std::array<int, 24> n = s4_counts(k, d, rr, m, h, z);
    EXPECT_EQ(n[1], c.n1);
    EXPECT_EQ(n[2], c.n2);
    EXPECT_EQ(n[1] + n[2] - 1, static_cast<int>(std::lround(h / m)) + 1);
    EXPECT_EQ(n[12], n[1]);
    EXPECT_EQ(n[20], n[1]);  // the flat bottom takes the opening's count
    for (int i = 2; i <= 11; ++i) EXPECT_GE(n[static_cast<std::size_t>(i)], 2) << "N" << i;
  }
}

TEST(StatorS4Layout, SlotCountsAndPitch) {
  struct Case {
    int total, generated;
    float total_real;
    int q, n, word;
    float pitch;
  };
  const Case cases[] = {
      {36, 4, 0.0f, 36, 4, 36, 2.0f * kPi / 36.0f},
      {0, 4, 36.4f, 36, 4, 36, 2.0f * kPi / 36.0f},  // the real count, rounded
      {12, 20, 0.0f, 12, 12, 12, 2.0f * kPi / 12.0f},  // never more than the total
      {1, 1, 0.0f, 1, 1, 2, kPi},                      // one slot: a pitch of two
      {0, 1, 0.4f, 0, 0, 0, 0.0f},                     // no slots
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.total << " / " << c.total_real);
    const S4Pitch p = s4_pitch(c.total, c.generated, c.total_real);
    EXPECT_EQ(p.q, c.q);
    EXPECT_EQ(p.generated, c.n);
    EXPECT_EQ(p.total_word, c.word);
    EXPECT_FLOAT_EQ(p.pitch, c.pitch);
    EXPECT_FLOAT_EQ(p.h, c.pitch / 2.0f);
  }
  // The reference angle is the start of the sector: the slot axis lies half a pitch on, a
  // whole pitch when the sector begins in a slot.
  const float h = kPi / 36.0f;
  EXPECT_NEAR(s4_start_angle(90.0f, h, false), h, 1e-7f);
  EXPECT_NEAR(s4_start_angle(30.0f, h, true), -kPi / 3.0f + 2.0f * h, 1e-6f);
}

TEST(StatorS4Layout, AirGapStepLimitAndCoarserNodeDistance) {
  const float computed = 0.01f;
  EXPECT_FLOAT_EQ(s4_airgap_step(computed, 0.0f, 1), computed);
  EXPECT_FLOAT_EQ(s4_airgap_step(computed, 0.004f, 1), 0.004f);  // a finer preset wins
  EXPECT_FLOAT_EQ(s4_airgap_step(computed, 0.02f, 1), computed);
  // A step the script asked for (m.delta_angle_ndchn) is the step, finer or coarser.
  EXPECT_FLOAT_EQ(s4_airgap_step(computed, 0.004f, 1, true), 0.004f);
  EXPECT_FLOAT_EQ(s4_airgap_step(computed, 0.02f, 1, true), 0.02f);
  // Many position steps: every step of the rotation on a node.
  EXPECT_FLOAT_EQ(s4_airgap_step(computed, 0.0f, 72), 2.0f * kPi / (12.0f * 72.0f));
  EXPECT_EQ(s4_element_limit(0), 24500);
  EXPECT_EQ(s4_element_limit(9), 24500);
  EXPECT_EQ(s4_element_limit(10), 52500);
  EXPECT_FLOAT_EQ(s4_coarser_nodedist(0.2f, 1.0f), 1.25f);  // from the settled distance
  EXPECT_FLOAT_EQ(s4_coarser_nodedist(-2.5f, 2.5f), -2.75f);
  EXPECT_FLOAT_EQ(s4_coarser_nodedist(3.0f, 3.0f), 3.5f);
}

// A settled layout of the slot for a side, a layer setting and a slot count, as the template
// derives it (air-gap step half a degree).
struct S4Case {
  const char* name;
  float side;
  float layers_par, nodedist_par;
  int q;
  std::vector<std::pair<int, float>> changes;  // par entry (1-based), value
  double ry = 0.0;                             // yoke radius when not the slot's own (m)
  float lining_mm = 0.0f;                      // slot insulation asked for
};

S4Layout settle(const S4Case& c, S4Points& k) {
  std::array<float, 15> par = slot_par();
  par[12] = c.layers_par;
  par[13] = c.nodedist_par;
  if (c.side < 0.0f) par[0] = 40;  // DO < DI: a rotor
  for (auto [i, v] : c.changes) par[static_cast<std::size_t>(i - 1)] = v;
  S4Dims d = s4_dims(par);
  const S4Options o = s4_options(par[12], par[13]);
  float rr = 0.0f;
  s4_order_depths(d, rr);
  const bool yoke = s4_fit_yoke(d, c.side);
  const float h = kPi / static_cast<float>(c.q), m = 0.5f * kPi / 180.0f;
  const S4Sizes z = s4_sizes(d.rb * m, o, d.hag, 0.0f);
  EXPECT_TRUE(s4_check_corner(d, z.w));
  float kept = 0.0f;
  const float t = c.side > 0.0f ? s4_insulation(c.lining_mm, d, par[12], kept) : 0.0f;
  EXPECT_TRUE(s4_points(d, c.side, h, o.layers, t, k));
  S4Frame fr;
  fr.t = t;
  fr.side = c.side;
  fr.h = h;
  fr.m = m;
  fr.yoke = yoke;
  fr.band = h <= 0.1f;
  return s4_layout(d, o, k, s4_counts(k, d, rr, m, h, z), z, fr);
}

float polar_angle(S4Point p) { return std::atan2(p.y, p.x); }

void lay(const S4Chain& c) {
  float r1 = std::hypot(c.a.x, c.a.y), p1 = polar_angle(c.a);
  float r2 = std::hypot(c.b.x, c.b.y), p2 = polar_angle(c.b);
  float bx = c.b.x, by = c.b.y;
  switch (c.kind) {
    case S4ChainKind::Line:
      ndchn_line(c.a.x, c.a.y, bx, by, c.count, 0.0f);
      break;
    case S4ChainKind::Polar: {
      int count = c.count;
      ndchn_line_half_first(c.a.x, c.a.y, bx, by, count, 0.0f);
      break;
    }
    case S4ChainKind::ArcOrigin:
      ndchn_arc_center(r1, p1, r2, p2, c.count, 0.0f);
      break;
    case S4ChainKind::SlotArc:
      ndchn_slot_arc(r1, p1, r2, p2, c.centre.x, c.centre.y, c.radius, c.count, 0.0f);
      break;
    case S4ChainKind::Arc:
      ndchn_arc(r1, p1, r2, p2, c.centre.x, c.centre.y, c.radius, c.count, 0.0f);
      break;
  }
}

// Meshes a region; the status of the meshing, -1 when it was skipped as already meshed.
int mesh(const S4Region& r) {
  if (r.only_if_empty) {
    int ele = 0, status = 0;
    find_ele_at_xy(r.at.x, r.at.y, ele, status);
    if (ele > 0) return -1;
  }
  int se = 0, status = 0;
  status = mesh_se_at_point_t(r.at.x, r.at.y, se).code;
  return status;
}

// The sector corners sit at the sector ends (shifted by half a pitch when the sector begins
// in a slot), on the band's inner radius and the yoke; a rotor lists them from the yoke. The
// coil reference points lie in the winding layers, the opening's layer first.
TEST(StatorS4Layout, CornersAndCoilReferencePoints) {
  struct Case {
    const char* name;
    float side, layers_par, nodedist_par;
    float shift;            // of the sector ends, in half pitches
    std::array<float, 4> radii;  // of corners 1..4
    int coils;
  };
  const float band = 0.06f - 0.0005f;
  const Case cases[] = {
      {"stator, two layers", 1.0f, 2, 1, 0.0f, {band, 0.1f, 0.1f, band}, 2},
      {"stator, one layer", 1.0f, 0, 1, 0.0f, {band, 0.1f, 0.1f, band}, 1},
      {"stator, begins in a slot", 1.0f, 2, -1, -1.0f, {band, 0.1f, 0.1f, band}, 2},
      {"rotor, two layers", -1.0f, 2, 1, 0.0f, {0.02f, 0.0605f, 0.0605f, 0.02f}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    S4Points k;
    const S4Layout l = settle({c.name, c.side, c.layers_par, c.nodedist_par, 36, {}}, k);
    const float h = kPi / 36.0f;
    for (int i = 0; i < 4; ++i) {
      const S4Point p = l.corners[static_cast<std::size_t>(i)];
      const float want = kPi / 2.0f + (i < 2 ? -h : h) + c.shift * h;
      EXPECT_NEAR(std::atan2(p.y, p.x), want, 1e-5f) << "corner " << i + 1;
      EXPECT_NEAR(std::hypot(p.x, p.y), c.radii[static_cast<std::size_t>(i)], 1e-6f)
          << "corner " << i + 1;
    }
    ASSERT_EQ(static_cast<int>(l.coil_points.size()), c.coils);
    const float top = k.p[13].y, bottom = k.p[22].y;
    if (c.nodedist_par < 0.0f) {  // side by side: the two halves of the slot
      const S4Point q = l.coil_points[0];
      EXPECT_GT(q.x, 0.0f);
      EXPECT_FLOAT_EQ(l.coil_points[1].x, -q.x);
      EXPECT_FLOAT_EQ(l.coil_points[1].y, q.y);
      EXPECT_GT(c.side * (q.y - top), 0.0f);
      EXPECT_LT(c.side * (q.y - bottom), 0.0f);
      continue;
    }
    float previous = top;
    for (const S4Point& q : l.coil_points) {
      EXPECT_GT(c.side * (q.y - previous), 0.0f);
      EXPECT_LT(c.side * (q.y - bottom), 0.0f);
      previous = q.y;
    }
  }
}

class StatorS4HalfPitch : public test::TemplateFixture {
 protected:
  void start() {
    control().ndchn_with_nodes = 1;
    control().coord_system = kCoordCartesian;
    control().mesh_order_setting = 1;
    set_window_extent(-0.11f, -0.11f, 0.11f, 0.11f, 0);
  }
};

// Laid in the model, every chain of the half pitch stays inside the pitch and every region
// closes: each seed meshes a superelement of its own, and the mesh is conforming.
TEST_F(StatorS4HalfPitch, EveryRegionClosesAndMeshesOnItsOwn) {
  const S4Case cases[] = {
      {"stator, two layers", 1.0f, 2, 1, 36, {}},
      {"stator, one layer", 1.0f, 0, 1, 36, {}},
      {"stator, side by side", 1.0f, -2, 1, 36, {}},
      {"stator, sharp corner", 1.0f, 2, 1, 36, {{8, 0.0f}}},
      {"stator, wedge wider than the slot", 1.0f, 2, 1, 36, {{10, 6.0f}}},
      {"stator, 12 slots", 1.0f, 2, 1, 12, {}},
      {"rotor, two layers", -1.0f, 2, 1, 36, {}},
  };
  for (const S4Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    start();
    S4Points k;
    const S4Layout lay_out = settle(c, k);
    int meshed = 0;
    for (const S4Step& st : lay_out.half) {
      if (!st.region) {
        lay(st.chain);
        continue;
      }
      const int status = mesh(st.area);
      if (status == -1) continue;
      EXPECT_EQ(status, 0) << "region at " << st.area.at.x << ", " << st.area.at.y;
      if (status == 0) ++meshed;
      EXPECT_EQ(get_numse(), meshed) << "region at " << st.area.at.x << ", " << st.area.at.y;
    }
    EXPECT_GT(meshed, 2);
    test::expect_closed_mesh();
    // Nothing lies beyond the tooth middle or the slot axis.
    const float h = kPi / static_cast<float>(c.q);
    for (const S4Step& st : lay_out.half) {
      if (st.region) continue;
      for (S4Point p : {st.chain.a, st.chain.b}) {
        EXPECT_GE(p.x, -1e-7f);
        EXPECT_LE(std::atan2(p.x, p.y), h + 1e-5f);
      }
    }
  }
}

// The half pitch, its mirror and the areas across the slot and the band fill the whole pitch
// from the band's inner radius to the yoke: the air-gap band rows, the winding layers and the
// iron, without gaps or overlaps.
TEST_F(StatorS4HalfPitch, MirroredPitchFillsTheRingSector) {
  const S4Case cases[] = {
      {"stator, two layers", 1.0f, 2, 1, 36, {}},
      {"stator, one layer", 1.0f, 0, 1, 36, {}},
      {"stator, side by side", 1.0f, -2, 1, 36, {}},
      {"stator, begins in a slot", 1.0f, 2, -1, 36, {}},
      {"rotor, two layers", -1.0f, 2, 1, 36, {}},
      {"rotor, one layer", -1.0f, 0, 1, 36, {}},
      {"stator, wedge wider than the slot", 1.0f, 2, 1, 36, {{10, 6.0f}}},
      {"stator, sharp corner", 1.0f, 0, 1, 36, {{8, 0.0f}}},
      {"stator without yoke", 1.0f, 2, 1, 36, {{1, 140.0f}}, 0.075},
      {"stator, 12 slots (band built later)", 1.0f, 2, 1, 12, {}},
      {"stator, two layers, lining", 1.0f, 2, 1, 36, {}, 0.0, 0.5f},
      {"stator, one layer, lining", 1.0f, 0, 1, 36, {}, 0.0, 0.5f},
      {"stator, sharp corner, lining", 1.0f, 2, 1, 36, {{8, 0.0f}}, 0.0, 0.5f},
      {"stator, sharp corner, one layer, lining", 1.0f, 0, 1, 36, {{8, 0.0f}}, 0.0, 0.5f},
      {"stator, begins in a slot, lining", 1.0f, 2, -1, 36, {}, 0.0, 0.5f},
  };
  for (const S4Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    start();
    S4Points k;
    const S4Layout l = settle(c, k);
    int lining = 0;
    for (const S4Step& st : l.half) {
      if (!st.region) {
        lay(st.chain);
        continue;
      }
      if (st.area.role == S4Role::Lining) {
        ++lining;
        EXPECT_EQ(mesh(st.area), 0) << "lining at " << st.area.at.x << ", " << st.area.at.y;
      } else {
        EXPECT_LE(mesh(st.area), 0);
      }
    }
    // Under the wedge, along the flank (and round the corner), over the bottom.
    EXPECT_EQ(lining, c.lining_mm == 0.0f ? 0 : (c.changes.empty() ? 4 : 3));
    ASSERT_EQ(store::save_wrkbuf_tmp(), 0);
    S4Point a = l.mirror_axis[0], b = l.mirror_axis[1];
    if (c.side < 0.0f) std::swap(a, b);
    int status = 0;
    mirror_ndchn(a.x, a.y, b.x, b.y, status);
    ASSERT_EQ(status, 0);
    int winding = 0;
    for (const S4Step& st : l.whole) {
      if (!st.region) {
        lay(st.chain);
        continue;
      }
      EXPECT_EQ(mesh(st.area), 0) << "region at " << st.area.at.x << ", " << st.area.at.y;
      if (st.area.role == S4Role::Winding) ++winding;
    }
    const bool vertical = c.layers_par < 0 || c.nodedist_par < 0;
    EXPECT_EQ(winding, vertical ? 0 : (c.layers_par == 2 ? 2 : 1));
    const double h = kPiDouble / c.q;
    const double ry = c.ry > 0.0 ? c.ry : (c.side > 0 ? 0.1 : 0.02);
    const double inner = c.q > 12 ? 0.06 - c.side * 0.0005 : 0.06;
    if (c.ry == 0.0) {
      test::expect_sound_mesh(h * std::fabs(ry * ry - inner * inner), 3e-3);
      continue;
    }
    // Without a yoke the teeth end across at the flank end, the slot at its bottom: the part
    // lies between the ring sectors out to those two radii.
    const test::MeshCheck m = test::expect_closed_mesh();
    const double r22 = std::hypot(k.p[22].x, k.p[22].y);
    EXPECT_GT(m.area, h * (r22 * r22 - inner * inner));
    EXPECT_LT(m.area, h * (ry * ry - inner * inner));
  }
}

}  // namespace s4_layout_test
}  // namespace quelm::model
