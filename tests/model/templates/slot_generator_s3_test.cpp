#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/airgap/airgap_join.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/model_db.h"
#include "model/materials/mech_therm_data.h"
#include "model/mesh_model_helpers.h"
#include "model/regions/boundary_conditions.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/machine_restart.h"
#include "model/templates/part_measures.h"
#include "model/templates/slot_generators.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_fixture.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {
namespace slot_generator_s3_test {

// A stator of 120 mm bore and 200 mm yoke diameter with straight-sided slots of 8 mm width,
// 20 mm deep, opening 3 mm wide and 1 mm high, head to 3 mm, flat slot end, 1 mm band.
struct S3Call {
  TplPar par{200, 120, 20, 1, 3, 3, 0, 0, 8, 8, 1, 0, 0, 1, 1, 0, 0};
  TplGpar gpar{};
  TplIpar ipar{36, 36};
  int ierr = -5;
  void run() { nodechain_s3(par, gpar, ipar, ierr); }
};

using test::inner_node_radius;
using test::nodes_on_circle;
using test::outer_node_radius;
using test::subregion_area;

// The slot insulation of the four material sets (mm): the stator set asks for the lining.
SetFloats& slot_insulation() { return state().model.therm_materials->slot_insul; }

class SlotGeneratorS3 : public test::TemplateFixture {
 protected:
  SlotGeneratorS3() : TemplateFixture("stator.I7") {}
};

TEST_F(SlotGeneratorS3, StraightSlotsFillTheRingFromBoreToOuterLayer) {
  S3Call c;
  c.run();
  ASSERT_EQ(c.ierr, 0);
  EXPECT_TRUE(messages.empty()) << messages.front();
  // The air-gap band lies in front of the bore, less than a band height deep.
  const double r = inner_node_radius(), ro = outer_node_radius();
  EXPECT_LT(r, 0.06);
  EXPECT_GT(r, 0.059);
  EXPECT_TRUE(ndchn_state().tpl.airgap_band_flags[0] == 1);
  EXPECT_GT(ro, 0.1);
  EXPECT_LT(ro, 0.105);  // a layer of a sixth of the yoke height beside the tooth
  // The ring between the two polygons that the element edges follow, band included.
  test::expect_sound_mesh(kPiDouble * (ro * ro - r * r), 2e-3);
}

TEST_F(SlotGeneratorS3, ARunWritesTheSummaryAndTheCoilPoint) {
  S3Call c;
  c.run();
  ASSERT_EQ(c.ierr, 0);
  EXPECT_TRUE(log->summary.starts_with(" Airgap mesh width: ")) << log->summary;
  EXPECT_EQ(log->summary.size(), 80u);
  EXPECT_EQ(control().model_part_idx, 1);
  const TplParamRec& rec = *state().model.tpl_params;
  EXPECT_EQ(rec.slot_height, 20.0f);
  EXPECT_EQ(rec.slot_width, 3.0f);
  EXPECT_EQ(rec.tot_num_sl, 36);
  EXPECT_EQ(rec.num_sl_gen, 36);
  // One winding region per slot: its point halfway up the slot on the first slot axis (5 deg).
  const CoilRefPoints& refs = windings().coil_ref_points;
  EXPECT_EQ(ndchn_state().tpl.coil_ref_count, 1);
  const double rm = (0.061 + 0.080) / 2.0, a = 5.0 * kPiDouble / 180.0;
  EXPECT_NEAR(refs.x[0], rm * std::cos(a), 1e-6);
  EXPECT_NEAR(refs.y[0], rm * std::sin(a), 1e-6);
  EXPECT_GT(test::mesh_region_at(refs.x[0], refs.y[0]).se, 0);
}

TEST_F(SlotGeneratorS3, AQuarterOfTheSlotsIsAQuarterOfTheModel) {
  S3Call full;
  full.run();
  ASSERT_EQ(full.ierr, 0);
  const int elements = get_numel(), bore = nodes_on_circle(0.06);
  fresh();
  S3Call quarter;
  quarter.ipar[1] = 9;
  quarter.run();
  ASSERT_EQ(quarter.ierr, 0);
  EXPECT_EQ(4 * get_numel(), elements);
  // M + 1 nodes per half pitch: the open sector has one bore node more than its share.
  EXPECT_EQ(4 * (nodes_on_circle(0.06) - 1), bore);
  EXPECT_EQ(bore % 72, 0);
}

// More slots to generate than the circle holds build the circle once and mark it full; a
// sector leaves the mark alone.
TEST_F(SlotGeneratorS3, MoreSlotsThanTheCircleHoldsBuildItOnceAndMarkItFull) {
  S3Call more;
  more.ipar[1] = 40;
  more.run();
  ASSERT_EQ(more.ierr, 0);
  EXPECT_EQ(ndchn_state().tpl.tpl_full_circle, 1);
  EXPECT_EQ(ndchn_state().tpl.tpl_counts[1], 36);
  EXPECT_EQ(nodes_on_circle(0.06) % 72, 0);
  fresh();
  ASSERT_EQ(ndchn_state().tpl.tpl_full_circle, 0);
  S3Call sector;
  sector.ipar[1] = 9;
  sector.run();
  ASSERT_EQ(sector.ierr, 0);
  EXPECT_EQ(ndchn_state().tpl.tpl_full_circle, 0);
}

TEST_F(SlotGeneratorS3, ShapeVariantsBuildASoundMesh) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> set;  // (par number, value)
    bool ring;  // the elements fill the ring from the bore to the outer layer
  };
  const Case cases[] = {
      {"straight", {}, true},
      {"fillets", {{7, 1.0f}, {8, 1.5f}, {9, 6.0f}, {10, 8.0f}}, true},
      {"arc slot end", {{14, 0.0f}, {8, 1.5f}}, true},
      {"corner slot end", {{14, 2.0f}}, true},
      {"parallel teeth", {{13, 6.0f}, {7, 0.5f}, {8, 0.5f}}, true},
      {"closed slot", {{4, 0.0f}}, true},
      {"groove", {{6, -2.0f}}, true},
      {"from a slot centre", {{11, -1.0f}}, true},
      {"vertical layers", {{12, 1.0f}}, true},
      {"horizontal layers", {{12, 2.0f}}, true},
      {"four layers", {{12, 3.0f}}, true},
      {"tooth-face circle", {{16, 40.0f}}, false},
      {"slot to the outer circle", {{1, 160.0f}, {14, 0.0f}}, true},
      {"slot to the outer circle, divided", {{1, 160.0f}, {14, 0.0f}, {12, 1.0f}}, true},
  };
  // Three pitches of the 36 show every shape where the pitches meet, at a tenth of the cost.
  constexpr int kPitches = 3;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh();
    S3Call c;
    c.ipar[1] = kPitches;
    for (auto [i, v] : k.set) c.par[static_cast<std::size_t>(i - 1)] = v;
    c.run();
    ASSERT_EQ(c.ierr, 0) << k.what << (messages.empty() ? "" : messages.front());
    EXPECT_TRUE(messages.empty()) << k.what << ": " << messages.front();
    const double r = inner_node_radius(), ro = outer_node_radius();
    const test::MeshCheck m = test::expect_closed_mesh();
    const double ring = kPiDouble * (ro * ro - r * r) * kPitches / c.ipar[0];
    if (k.ring) {
      EXPECT_NEAR(m.area, ring, 2e-3 * ring) << k.what;
    } else {
      EXPECT_LT(m.area, ring) << k.what;
    }
  }
}

// The elements whose centroid lies in the tooth-centre strip of width w of any tooth (closer
// than w/2 to a tooth centre line, between the radii r and ry); the tooth centre lines lie at
// `first_tooth` + k tau.
struct StripCensus {
  double air_area = 0.0;
  int iron = 0;
};
StripCensus strip_census(double w, int q, double first_tooth, double r, double ry) {
  StripCensus c;
  const double tau = 2.0 * kPiDouble / q;
  const EleTable& t = db().ele_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1 || t.sekey[u] <= 0) continue;
    int type = 0;
    const std::vector<int> corners = test::corners_of(k, type);
    double cx = 0.0, cy = 0.0;
    for (int n : corners) {
      float x, y;
      node_xy(n, x, y);
      cx += x;
      cy += y;
    }
    cx /= static_cast<double>(corners.size());
    cy /= static_cast<double>(corners.size());
    const double rho = std::hypot(cx, cy), phi = std::atan2(cy, cx);
    const double tooth = first_tooth + std::round((phi - first_tooth) / tau) * tau;
    if (rho <= r || rho >= ry || rho * std::fabs(std::sin(phi - tooth)) >= w / 2.0) continue;
    const int sr = db().se_table.srkey[static_cast<std::size_t>(t.sekey[u])];
    const std::string name =
        sr > 0 ? std::string(db().sr_table.name[static_cast<std::size_t>(sr)].data(), 4) : "";
    if (name == "StZa" || name == "StJo" || name == "RoZa" || name == "RoJo") {
      ++c.iron;
    } else {
      c.air_area += test::element_area(corners);
    }
  }
  return c;
}

TEST_F(SlotGeneratorS3, ToothCentreStripIsAirFromTheBoreToTheYokeCircle) {
  // Parallel teeth of 6 mm with a strip of 2 mm (Stator_HAOFN passes par 17 on).
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> set;
    int n;
    double r, ry;  // the strip runs from r to ry; 0: not measured
    int q = 36;
    double w = 0.002;  // the strip width built
  };
  const Case cases[] = {
      {"whole stator", {}, 36, 0.06, 0.1},
      {"three pitches", {}, 3, 0.06, 0.1},
      {"from a slot centre", {{11, -1.0f}}, 3, 0.06, 0.1},
      {"lining and fillets", {{7, 0.5f}, {8, 1.0f}}, 3, 0.06, 0.1},
      {"tooth-face circle", {{16, 40.0f}}, 3, 0.0, 0.0},
      {"four layers", {{12, 3.0f}}, 3, 0.06, 0.1},
      {"slot to the outer circle", {{1, 160.0f}, {8, 1.0f}}, 3, 0.0, 0.0},
      {"rotor", {{1, 40.0f}, {2, 120.0f}, {3, 12.0f}, {13, 5.0f}, {8, 1.0f}}, 3, 0.02, 0.06},
      {"rotor, band behind the yoke to the centre",
       {{1, 6.0f}, {2, 120.0f}, {3, 12.0f}, {13, 5.0f}, {17, 1.0f}},
       8,
       0.003,
       0.06,
       8,
       0.001},
      {"negative slot width: no groove", {{6, -2.0f}}, 3, 0.06, 0.1},
      {"widest strip", {{17, 10.0f}}, 3, 0.06, 0.1, 36, 0.0048},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh();
    slot_insulation() = {0.5f, 0.5f, 1.0f, 1.0f};
    S3Call c;
    c.par[12] = 6.0f;
    c.par[16] = 2.0f;
    c.ipar = {k.q, k.n};
    for (auto [i, v] : k.set) c.par[static_cast<std::size_t>(i - 1)] = v;
    c.run();
    ASSERT_EQ(c.ierr, 0) << (messages.empty() ? "" : messages.front());
    EXPECT_TRUE(messages.empty()) << messages.front();
    // Every region meshed: the elements fill the ring between the innermost and the outermost
    // node, strip and band behind the yoke included.
    const double r = inner_node_radius(), ro = outer_node_radius();
    const test::MeshCheck m = test::expect_closed_mesh();
    const double ring = kPiDouble * (ro * ro - r * r) * k.n / c.ipar[0];
    EXPECT_NEAR(m.area, ring, 2e-3 * ring);
    const bool from_slot = c.par[10] < 0.0f;
    const double first_tooth = from_slot ? kPiDouble / c.ipar[0] : 0.0;
    const double lo = std::min(k.r, k.ry), hi = std::max(k.r, k.ry);
    const StripCensus strip = strip_census(k.w, c.ipar[0], first_tooth, lo, hi);
    EXPECT_EQ(strip.iron, 0);
    EXPECT_EQ(subregion_area("Grov"), 0.0);
    if (k.r > 0.0) {
      // One strip per pitch (two halves at the open ends of a sector that begins at a tooth
      // centre), its width times its length from the bore to the yoke circle.
      const double expected = k.w * (hi - lo) * k.n;
      EXPECT_NEAR(strip.air_area, expected, 2e-3 * expected);
    }
  }
}

TEST_F(SlotGeneratorS3, StripKeepsTheBoreNodesAndTheBandBehindTheYokeBoundsThePart) {
  std::vector<int> bore;
  for (float strip : {0.0f, 2.0f}) {
    SCOPED_TRACE(strip);
    fresh();
    S3Call c;
    c.par[12] = 6.0f;
    c.par[16] = strip;
    c.run();
    ASSERT_EQ(c.ierr, 0) << (messages.empty() ? "" : messages.front());
    bore.push_back(nodes_on_circle(0.06));
  }
  // M + 1 bore nodes per half pitch with and without the strip: the band meets both alike.
  EXPECT_EQ(bore[0], bore[1]);
  // The band behind the yoke reaches the head height beyond the yoke circle; the value zero
  // lies on its outer circle, and only there.
  const double outer = 0.1 + 0.003;
  EXPECT_NEAR(outer_node_radius(), outer, 1e-6);
  const NodTable& t = db().nod_table;
  int zero = 0, off = 0;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1 || t.bc[u] != kBcZero) continue;
    ++zero;
    if (std::fabs(std::hypot(static_cast<double>(t.x[u]), t.y[u]) - outer) > 1e-6) ++off;
  }
  EXPECT_EQ(off, 0);
  EXPECT_EQ(zero, nodes_on_circle(outer));
  EXPECT_GT(zero, 36);
}

// Every refusal says what is wrong: also the dimensions that leave nothing to build, by the
// field and its value (they returned without a word).
TEST_F(SlotGeneratorS3, RefusalsBuildNothingAndSayWhy) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> set;
    int q, n;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"no slots", {}, 0, 0, {" TOT_TOOTH = 0 "}},
      {"no slot height", {{3, 0.0f}}, 36, 36, {" H_HIGHT = 0 "}},
      {"no widths",
       {{9, 0.0f}, {10, 0.0f}},
       36,
       36,
       {" STATOR_3: m.tooth_width = 0 mm: no tooth width, and no slot width (m.wedge_width1, "
        "m.wedge_width2 and m.slot_r1 are 0) "}},
      {"one slot",
       {},
       1,
       1,
       {" STATOR_3: m.tot_num_sl = 1: one slot is no pitch to mirror and copy (two at least) "}},
      {"none generated", {}, 36, 0, {" STATOR_3: m.num_sl_gen = 0: no slot to generate "}},
      {"no bore",
       {{2, 0.0f}},
       36,
       36,
       {" STATOR_3: m.inside_diam = 0 mm: no bore to build the teeth on "}},
      {"rotor strips meeting on the yoke circle",
       {{1, 12.0f}, {13, 5.0f}, {17, 2.0f}},
       36,
       36,
       {" Strip too wide for the yoke "}},
  };
  for (const Case& k : cases) {
    fresh();
    S3Call c;
    for (auto [i, v] : k.set) c.par[static_cast<std::size_t>(i - 1)] = v;
    c.ipar = {k.q, k.n};
    c.run();
    EXPECT_EQ(c.ierr, 1) << k.what;
    EXPECT_EQ(messages, k.said) << k.what;
    EXPECT_EQ(get_numel(), 0) << k.what;
    EXPECT_EQ(control().model_part_idx, 0) << k.what;  // no history entry
  }
}

TEST_F(SlotGeneratorS3, RotorOpensItsSlotsOutwardWithoutLining) {
  S3Call c;
  c.par[0] = 40.0f;  // yoke (shaft) diameter below the air-gap diameter
  c.par[2] = 15.0f;
  c.par[5] = 2.0f;
  c.par[8] = c.par[9] = 4.0f;
  slot_insulation() = {0.8f, 0.8f, 1.0f, 1.0f};
  c.run();
  ASSERT_EQ(c.ierr, 0) << (messages.empty() ? "" : messages.front());
  EXPECT_EQ(control().model_part_idx, 2);
  EXPECT_EQ(ndchn_state().tpl.slot_insul_thick, 0.0f);
  EXPECT_EQ(subregion_area("insu"), 0.0);
  EXPECT_GT(subregion_area("RoZa"), 0.0);
  EXPECT_GT(subregion_area("RoJo"), 0.0);
  // The band lies outside the rotor's bore.
  const double ro = outer_node_radius();
  EXPECT_GT(ro, 0.06);
  EXPECT_LT(ro, 0.061);
  test::expect_sound_mesh(kPiDouble * (ro * ro - 0.02 * 0.02), 2e-3);
}

// The iron of the teeth and the yoke takes the relative iron length of its side: the stator's
// for a stator, the rotor's for a rotor (DAS below DIS).
TEST_F(SlotGeneratorS3, TheIronTakesTheRelativeLengthOfItsSide) {
  struct Case {
    const char* side;
    float yoke_diam, slot_height;
    double tooth_r, yoke_r;  // m, on the tooth centre line at 0 degrees
    float length;
  };
  const Case cases[] = {{"stator", 200.0f, 20.0f, 0.07, 0.09, 0.95f},
                        {"rotor", 40.0f, 15.0f, 0.052, 0.03, 0.9f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    fresh();
    TemplateState& t = *state().model.templates;
    t.rel_length_stator = 0.95f;
    t.rel_length_rotor = 0.9f;
    S3Call call;
    call.par[0] = c.yoke_diam;
    call.par[2] = c.slot_height;
    if (c.yoke_diam < call.par[1]) {  // the rotor's slots of the rotor test
      call.par[5] = 2.0f;
      call.par[8] = call.par[9] = 4.0f;
    }
    call.run();
    ASSERT_EQ(call.ierr, 0) << (messages.empty() ? "" : messages.front());
    for (const double r : {c.tooth_r, c.yoke_r}) {
      const int se = test::mesh_region_at(static_cast<float>(r), 0.0f).se;
      ASSERT_GT(se, 0) << r;
      EXPECT_FLOAT_EQ(db().se_table.rlength[static_cast<std::size_t>(se)], c.length) << r;
    }
  }
}

TEST_F(SlotGeneratorS3, ThinLiningIsRaisedAndFollowsTheSlotWall) {
  S3Call c;
  slot_insulation() = {0.3f, 0.3f, 1.0f, 1.0f};
  c.run();
  ASSERT_EQ(c.ierr, 0);
  EXPECT_EQ(slot_insulation()[0], 0.5f);
  EXPECT_EQ(slot_insulation()[1], 0.5f);
  EXPECT_FLOAT_EQ(ndchn_state().tpl.slot_insul_thick, 0.0005f);
  // Half a slot wall: opening top 1.5, head, flank 17 and slot end 4 mm.
  const double half = 1.5 + std::hypot(2.5, 2.0) + 17.0 + 4.0;
  const double expected = 36 * 2 * half * 1e-3 * 0.0005;
  // The inner corners of the lining take some t^2 off the wall length times t.
  EXPECT_NEAR(subregion_area("insu"), expected, 0.08 * expected);
  test::expect_sound_mesh(
      kPiDouble * (std::pow(outer_node_radius(), 2) - std::pow(inner_node_radius(), 2)), 2e-3);
}

// A head that rises less above the opening than the lining is thick (the pre-dimensioning's
// slot: opening 1 mm, head to 1.3 mm, lining 1 mm): the lining's corner at the head lies below
// the one at the opening top, the head piece bends round it, and every piece is meshed in its
// own place. Slots of straight flanks (B1 = B2) and of parallel teeth (tooth width).
TEST_F(SlotGeneratorS3, ALiningThickerThanTheHeadAboveTheOpeningIsMeshedPieceByPiece) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> set;  // (par number, value)
  };
  const Case cases[] = {
      {"straight flanks", {}},
      {"parallel teeth", {{9, 0.0f}, {10, 0.0f}, {13, 6.0f}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh();
    slot_insulation() = {1.0f, 1.0f, 1.0f, 1.0f};
    S3Call c;
    c.par[4] = 1.3f;
    c.ipar = {36, 3};
    for (auto [i, v] : k.set) c.par[static_cast<std::size_t>(i - 1)] = v;
    c.run();
    ASSERT_EQ(c.ierr, 0) << (messages.empty() ? "" : messages.front());
    const double r = inner_node_radius(), ro = outer_node_radius();
    const test::MeshCheck m = test::expect_closed_mesh();
    const double ring = kPiDouble * (ro * ro - r * r) * 3 / 36;
    EXPECT_NEAR(m.area, ring, 2e-3 * ring);
    // About a millimetre along the whole wall of the three slots: more than the flanks alone.
    EXPECT_GT(subregion_area("insu"), 3 * 2 * 17.0e-3 * 1e-3 * 0.9);
  }
}

// A slot lining as thick as half the slot is wide, or thicker, leaves the slot no room inside
// it: refused by the insulation setting before anything is laid (and not with "Error in
// Rotate" after chains that cross). A lining just thinner than that builds a closed mesh.
TEST_F(SlotGeneratorS3, ALiningThatFillsTheSlotIsRefusedByItsSetting) {
  struct Case {
    float width;       // B1 = B2, mm
    const char* text;  // empty: built
  };
  const Case cases[] = {
      {2.0f, " m.slot_indul = 1.000 mm, below 1.000 mm: the slot lining within half the slot width "},
      {1.8f, " m.slot_indul = 1.000 mm, below 0.900 mm: the slot lining within half the slot width "},
      {2.02f, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.width);
    fresh();
    slot_insulation() = {1.0f, 1.0f, 1.0f, 1.0f};
    S3Call c;
    c.par[5] = 1.0f;  // opening
    c.par[8] = c.par[9] = k.width;
    c.ipar = {36, 3};
    c.run();
    if (*k.text != 0) {
      EXPECT_NE(c.ierr, 0);
      ASSERT_FALSE(messages.empty());
      EXPECT_EQ(messages.front(), k.text);
      EXPECT_EQ(get_numel(), 0);
      EXPECT_EQ(get_numnc(), 0);
      continue;
    }
    ASSERT_EQ(c.ierr, 0) << (messages.empty() ? "" : messages.front());
    const double r = inner_node_radius(), ro = outer_node_radius();
    const test::MeshCheck m = test::expect_closed_mesh();
    const double ring = kPiDouble * (ro * ro - r * r) * 3 / 36;
    EXPECT_NEAR(m.area, ring, 2e-3 * ring);
  }
}

// The slot lining of 36 slots, 9 built, with the default slot insulation of 1 mm: a band of
// its thickness t along the slot wall from the opening top over the head, the flank and the
// slot end. Its area lies between the length of the wall it lines times t, less the inner
// corners (at most t^2 each of the six per slot), and that product; opening, lining, winding
// region and tooth fill the ring from the bore to the arc of the slot end. The stator of the
// template's dimensions with teeth of 4 mm (the default 9 mm teeth are wider than the slot pitch
// at the bore), whose teeth limit t to a fifth of their width, and straight slots of 8 mm.
TEST_F(SlotGeneratorS3, TheLiningOf36SlotsIsABandOfItsThicknessAlongTheSlotWall) {
  struct Case {
    const char* what;
    TplPar par;
    double bore, slot_end, t;                     // m
    double lining, winding, opening;             // per pitch, mm^2
  };
  const Case cases[] = {
      {"teeth of 4 mm", {130, 70, 20, 2, 4, 3, 0, 0, 0, 0, 1, 0, 4, 0, 1, 0, 0}, 0.035, 0.055,
       0.8e-3, 32.51, 39.63, 4.23},
      {"straight slots", {200, 120, 20, 1, 3, 3, 0, 0, 8, 8, 1, 0, 0, 0, 1, 0, 0}, 0.060, 0.080,
       1e-3, 46.75, 100.07, 2.99},
  };
  constexpr double pitches = 9;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh();
    slot_insulation() = {1.0f, 1.0f, 1.0f, 1.0f};
    S3Call c;
    c.par = k.par;
    c.ipar = {36, 9};
    c.run();
    ASSERT_EQ(c.ierr, 0) << (messages.empty() ? "" : messages.front());
    const double t = k.t;
    EXPECT_FLOAT_EQ(ndchn_state().tpl.slot_insul_thick, static_cast<float>(t));
    // Elements by role: lining, winding region (no subregion, outside the bore), other.
    const EleTable& e = db().ele_table;
    enum Role { kOther, kLining, kWinding };
    std::map<std::pair<int, int>, std::vector<Role>> edges;
    double winding = 0.0;
    for (int n = 1; n <= e.hwm; ++n) {
      const auto u = static_cast<std::size_t>(n);
      if (e.flag[u] != 1 || e.sekey[u] <= 0) continue;
      const int sr = db().se_table.srkey[static_cast<std::size_t>(e.sekey[u])];
      int type = 0;
      const std::vector<int> corners = test::corners_of(n, type);
      double cx = 0.0, cy = 0.0;
      for (const int node : corners) {
        float x = 0.0f, y = 0.0f;
        node_xy(node, x, y);
        cx += x / static_cast<double>(corners.size());
        cy += y / static_cast<double>(corners.size());
      }
      Role role = kOther;
      if (sr > 0 && std::string(db().sr_table.name[static_cast<std::size_t>(sr)].data(), 4) == "insu")
        role = kLining;
      if (sr <= 0 && std::hypot(cx, cy) > k.bore) role = kWinding;
      if (role == kWinding) winding += test::element_area(corners);
      for (std::size_t i = 0; i < corners.size(); ++i) {
        const int a = corners[i], b = corners[(i + 1) % corners.size()];
        edges[{std::min(a, b), std::max(a, b)}].push_back(role);
      }
    }
    // The wall the lining lines: its edges toward iron or the opening.
    double wall = 0.0;
    for (const auto& [edge, roles] : edges) {
      if (roles.size() != 2) continue;
      const bool lining = roles[0] == kLining || roles[1] == kLining;
      const bool other = roles[0] == kOther || roles[1] == kOther;
      if (!lining || !other) continue;
      float x1, y1, x2, y2;
      node_xy(edge.first, x1, y1);
      node_xy(edge.second, x2, y2);
      wall += std::hypot(static_cast<double>(x2) - x1, static_cast<double>(y2) - y1);
    }
    const double lining = subregion_area("insu"), opening = subregion_area("Slot");
    const double tooth = subregion_area("StZa");
    ASSERT_GT(wall, pitches * 2 * (k.slot_end - k.bore)) << "both flanks of every slot at least";
    EXPECT_LE(lining, wall * t);
    EXPECT_GE(lining, wall * t - pitches * 6 * t * t);
    const double ring = kPiDouble * (k.slot_end * k.slot_end - k.bore * k.bore) * pitches / 36;
    EXPECT_NEAR(opening + lining + winding + tooth, ring, 1e-3 * ring);
    // Per pitch (mm^2): the lining, the winding region and the opening as these stators have them.
    EXPECT_NEAR(lining / pitches * 1e6, k.lining, 0.05);
    EXPECT_NEAR(winding / pitches * 1e6, k.winding, 0.05);
    EXPECT_NEAR(opening / pitches * 1e6, k.opening, 0.05);
  }
}

TEST_F(SlotGeneratorS3, AModelOverTheLimitIsRebuiltCoarser) {
  // A shallow slot under a thin band: the fine air-gap step and the finest slot mesh give more
  // than 24500 elements; the part is rebuilt coarser (0.5 + 0.25 a step) until it fits, however
  // many steps that takes. The caller sees the coarser distance with the sign that says where
  // the sector begins.
  struct Case {
    const char* name;
    float band;  // mm; negative: none, the limit is on the slotted part
    float from_tooth, from_slot;  // the relative node distance the part is built with
  };
  const Case cases[] = {
      {"one or two steps coarser fit", -0.6f, 0.75f, 1.0f},
      {"a finer step takes five steps", -0.3f, 1.75f, 1.75f},
  };
  for (const Case& cs : cases) {
    for (float k : {0.2f, -0.2f}) {
      SCOPED_TRACE(std::string(cs.name) + (k > 0.0f ? ", from a tooth" : ", from a slot"));
      fresh();
      slot_insulation()[0] = 0.0f;  // unlined
      S3Call c;
      c.par[0] = 140.0f;
      c.par[2] = 6.0f;
      c.par[10] = k;
      c.par[14] = cs.band;
      c.run();
      ASSERT_EQ(c.ierr, 0) << (messages.empty() ? "" : messages.front());
      EXPECT_FLOAT_EQ(c.par[10], k > 0.0f ? cs.from_tooth : -cs.from_slot) << get_numel();
      EXPECT_LE(get_numel(), 24500);
      EXPECT_GT(get_numel(), 0);
    }
  }
}

TEST_F(SlotGeneratorS3, StatorThenRotorShareTheStepAndOneBandAndJoin) {
  S3Call stator;
  stator.run();
  ASSERT_EQ(stator.ierr, 0);
  const float step = ndchn_state().tpl.airgap_angle_step;
  const int after_stator = get_numel();
  // The stator's band closes the way to a second one.
  EXPECT_EQ(ndchn_state().tpl.airgap_band_off, 1);
  S3Call rotor;
  rotor.par = {40, 117, 15, 1, 3, 2, 0, 0, 4, 4, 1, 0, 0, 1, 1, 0, 0};
  rotor.run();
  ASSERT_EQ(rotor.ierr, 0) << (messages.empty() ? "" : messages.front());
  EXPECT_EQ(control().model_part_idx, 2);
  EXPECT_EQ(ndchn_state().tpl.airgap_angle_step, step);
  EXPECT_GT(get_numel(), after_stator);
  std::string msg;
  int status = -1;
  join_airgap_models(msg, status, 80);
  EXPECT_EQ(status, 0) << msg;
}

// The stator run again with another bore on a complete machine (stator and its rotor) in a
// script: a new machine is built with the new bore, and no node is left at the old one.
TEST_F(SlotGeneratorS3, ABatchRunWithAnotherBoreOnACompleteMachineBuildsTheNewStator) {
  control().batch_mode = 1;
  S3Call stator;
  stator.ipar = {36, 3};
  stator.run();
  ASSERT_EQ(stator.ierr, 0) << (messages.empty() ? "" : messages.front());
  S3Call rotor;
  rotor.ipar = {36, 3};
  rotor.par = {40, 117, 15, 1, 3, 2, 0, 0, 4, 4, 1, 0, 0, 1, 1, 0, 0};
  rotor.run();
  ASSERT_EQ(rotor.ierr, 0) << (messages.empty() ? "" : messages.front());
  ASSERT_GT(ndchn_state().tpl.stator_rotor_present[0], 0);
  ASSERT_GT(ndchn_state().tpl.stator_rotor_present[1], 0);
  ASSERT_GT(nodes_on_circle(0.060), 0);
  S3Call again;
  again.ipar = {36, 3};
  again.par[1] = 130;  // a bore of 130 instead of 120 mm
  again.run();
  control().batch_mode = 0;
  ASSERT_EQ(again.ierr, 0) << (messages.empty() ? "" : messages.front());
  EXPECT_EQ(nodes_on_circle(0.060), 0) << "no node at the old bore";
  EXPECT_GT(nodes_on_circle(0.065), 0) << "the new bore";
  EXPECT_NEAR(inner_node_radius(), 0.065 - 0.001, 1e-4) << "the new band inside the new bore";
  EXPECT_EQ(ndchn_state().tpl.stator_rotor_present[1], 0);
}

// At the menus the stator run again with another bore on a complete machine (stator and its
// rotor) asks whether to start a new machine. Yes builds the new stator alone, with no node left
// at the old bore; No keeps the machine and refuses the stator, which would lie over the stator
// there, saying so.
TEST_F(SlotGeneratorS3, AtTheMenusTheStatorWithAnotherBoreOnACompleteMachineStartsAfreshOnYes) {
  for (const int answer : {kAnswerYes, kAnswerNo}) {
    SCOPED_TRACE(answer);
    fresh();
    S3Call stator;
    stator.ipar = {36, 3};
    stator.run();
    ASSERT_EQ(stator.ierr, 0) << (messages.empty() ? "" : messages.front());
    S3Call rotor;
    rotor.ipar = {36, 3};
    rotor.par = {40, 117, 15, 1, 3, 2, 0, 0, 4, 4, 1, 0, 0, 1, 1, 0, 0};
    rotor.run();
    ASSERT_EQ(rotor.ierr, 0) << (messages.empty() ? "" : messages.front());
    const int elements = get_numel(), old_bore = nodes_on_circle(0.060);
    ASSERT_GT(old_bore, 0);
    ASSERT_TRUE(log->questions.empty());
    log->answer = answer;
    messages.clear();
    S3Call again;
    again.ipar = {36, 3};
    again.par[1] = 130;  // a bore of 130 instead of 120 mm
    again.run();
    ASSERT_EQ(log->questions.size(), 1u);
    EXPECT_EQ(log->questions.front(), kNewMachineQuestion);
    if (answer == kAnswerYes) {
      ASSERT_EQ(again.ierr, 0) << (messages.empty() ? "" : messages.front());
      EXPECT_EQ(nodes_on_circle(0.060), 0) << "no node at the old bore";
      EXPECT_GT(nodes_on_circle(0.065), 0) << "the new bore";
      EXPECT_NEAR(inner_node_radius(), 0.065 - 0.001, 1e-4) << "the new band inside the new bore";
      EXPECT_EQ(ndchn_state().tpl.stator_rotor_present[1], 0);
    } else {
      EXPECT_EQ(again.ierr, 1);
      EXPECT_EQ(messages, std::vector<std::string>{std::string(kStatorOverStator)});
      EXPECT_EQ(get_numel(), elements) << "the machine as it was";
      EXPECT_EQ(nodes_on_circle(0.060), old_bore);
      EXPECT_EQ(nodes_on_circle(0.065), 0);
    }
  }
}

// A negative yoke diameter builds the slots without the bore: no air-gap arcs, no tooth face,
// no tooth tips, no band. On an empty model every pitch is still a closed, meshed part whose
// slots are meshed up to the slot top; over a part of the same side the call is refused and
// leaves the model as it was; a rotor of slots alone goes inside a stator.
TEST_F(SlotGeneratorS3, SlotsWithoutTheBoreAreMeshedOrRefused) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> set;
    int n;
    bool stator_first;  // a STATOR_3 stator (36 slots, bore 120 mm) is there before the call
    bool built;         // else refused with the message
    const char* said = "";
  };
  // A rotor of 120 mm diameter on a 40 mm yoke with 15 mm deep slots.
  const std::vector<std::pair<int, float>> rotor = {
      {1, -40.0f}, {3, 15.0f}, {6, 2.0f}, {9, 4.0f}, {10, 4.0f}};
  auto with = [](std::vector<std::pair<int, float>> a,
                 std::initializer_list<std::pair<int, float>> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {"stator on its own", {{1, -200.0f}}, 36, false, true},
      {"three pitches", {{1, -200.0f}}, 3, false, true},
      {"one pitch", {{1, -200.0f}}, 1, false, true},
      {"from a slot centre", {{1, -200.0f}, {11, -1.0f}}, 3, false, true},
      {"closed slot", {{1, -200.0f}, {4, 0.0f}}, 3, false, true},
      {"horizontal layers", {{1, -200.0f}, {12, 2.0f}}, 3, false, true},
      {"four layers", {{1, -200.0f}, {12, 3.0f}}, 3, false, true},
      {"fillets", {{1, -200.0f}, {7, 1.0f}, {8, 1.5f}, {9, 6.0f}, {10, 8.0f}}, 3, false, true},
      {"parallel teeth", {{1, -200.0f}, {13, 6.0f}, {7, 0.5f}, {8, 0.5f}}, 3, false, true},
      {"lined", {{1, -200.0f}, {18, 0.5f}}, 3, false, true},
      {"slot to the outer circle, divided", {{1, -160.0f}, {14, 0.0f}, {12, 1.0f}}, 3, false,
       true},
      {"slot to the outer circle from a slot centre", {{1, -160.0f}, {11, -1.0f}}, 3, false,
       true},
      {"slot to the outer circle, undivided", {{1, -160.0f}, {14, 0.0f}}, 3, false, false,
       " Slot only without yoke: divide the slot vertically "},
      {"rotor on its own", rotor, 36, false, true},
      {"rotor to the yoke circle, four layers", with(rotor, {{1, -90.0f}, {12, 3.0f}}), 3, false,
       true},
      {"rotor inside a stator", with(rotor, {{2, 117.0f}}), 36, true, true},
      {"stator over a stator", {{1, -200.0f}}, 36, true, false,
       " Slot only: the model has a stator already "},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh();
    slot_insulation()[0] = 0.0f;
    if (k.stator_first) {
      S3Call first;
      first.run();
      ASSERT_EQ(first.ierr, 0);
    }
    const int elements0 = get_numel(), chains0 = get_numnc();
    const auto history0 = *state().model.cad_history;
    const auto band0 = ndchn_state().tpl.airgap_band_flags;
    messages.clear();
    S3Call c;
    c.ipar[1] = k.n;
    for (auto [i, v] : k.set) {
      if (i == 18) {
        slot_insulation()[0] = v;  // the stator's slot insulation (mm)
      } else {
        c.par[static_cast<std::size_t>(i - 1)] = v;
      }
    }
    c.run();
    if (!k.built) {
      EXPECT_EQ(c.ierr, 1);
      EXPECT_EQ(messages, std::vector<std::string>{k.said});
      EXPECT_EQ(get_numel(), elements0);
      EXPECT_EQ(get_numnc(), chains0);
      EXPECT_TRUE(*state().model.cad_history == history0);
      continue;
    }
    ASSERT_EQ(c.ierr, 0) << (messages.empty() ? "" : messages.front());
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_GT(get_numel(), elements0);
    test::expect_closed_mesh();
    // No band of its own: a stator built first keeps the one it laid.
    EXPECT_EQ(ndchn_state().tpl.airgap_band_flags, band0);
    const bool stator = c.par[0] < -c.par[1];
    const double r = ndchn_state().tpl.tpl_radii[0], s = stator ? 1.0 : -1.0;
    const double tau = 2.0 * kPiDouble / c.ipar[0];
    const bool from_slot = c.par[10] < 0.0f;
    // Every slot is meshed halfway up (on its axis, or just inside the sector at its first
    // side when the sector begins at a slot centre) ...
    const double mid = r + s * 0.5e-3 * c.par[2];
    for (int j = 0; j < k.n; ++j) {
      const double a = (from_slot ? 0.005 : tau / 2.0) + j * tau;
      const test::MeshRegion w = test::mesh_region_at(static_cast<float>(mid * std::cos(a)),
                                                      static_cast<float>(mid * std::sin(a)));
      EXPECT_GT(w.se, 0) << "slot " << j;
      EXPECT_EQ(w.sr_colour, 0) << "slot " << j;  // winding, not iron
    }
    // ... while nothing of this part lies on its bore or in front of the tooth tips.
    if (!k.stator_first) {
      EXPECT_EQ(nodes_on_circle(r), 0);
    }
    const double tip = r + s * 0.2e-3;
    for (int j = 1; j < k.n; ++j) {
      const double a = (from_slot ? tau / 2.0 : 0.0) + j * tau;
      EXPECT_EQ(test::mesh_region_at(static_cast<float>(tip * std::cos(a)),
                                     static_cast<float>(tip * std::sin(a)))
                    .se,
                0)
          << "tooth " << j;
    }
  }
}

// A bore too small for the slots' outline is refused before anything is built, by the template,
// the bore and the least bore the pitch holds the slot in (on the circle through the slot's far
// end, the pitch chord 2 rho sin(pi/Q) holds the slot's width, or the teeth with a slot between
// them). Before, the slot generators meshed the element table full six times over at a tiny
// bore (25 s and 32 s in the test build) and named the node distance: " Model limit reached:
// elements (70000 at most, 69999 reached): m.nodedist = 1 "; a tiny air gap on the dialog's
// STATOR_4 set at 36 slots, whose bore is too small for its openings, filled it four times
// (" Model limit reached: elements (70000 at most, 136454 needed): m.nodedist = 1 ").
TEST_F(SlotGeneratorS3, ABoreTooSmallForTheSlotsIsRefusedBeforeTheBuild) {
  const TplPar s3{200, 120, 20, 1, 3, 3, 0, 0, 8, 8, 1, 0, 0, 1, 1, 0, 0};
  const TplPar s4{200, 15, 0.8f, 1.5f, 2.0f, 3.0f, 120, 1.0f, 2.5f, 4.0f, 5.0f, 6.0f, 2, 1, 0.5f};
  const TplPar s4_dialog{130, 20, 0.8f, 1.2f, 1.4f, 2, 70, 0.9f, 8, 9.4f, 7.2f, 7.2f, 2, 1, 1};
  const double half = kPiDouble / 36.0;
  struct Case {
    const char* what;
    TemplateRoutine routine;
    TplPar par;
    std::vector<std::pair<int, float>> set;
    double least;  // mm, by hand
    const char* refusal;
    // The part does not build at the hand figure: the bore told is the nearest it builds at.
    bool built_above = false;
  };
  const Case cases[] = {
      // The straight slot 8 mm wide at its top, 3 mm (m.slot_h2) deep.
      {"STATOR_3, a bore of 0.011 mm", nodechain_s3, s3, {{2, 0.011f}},
       8.0 / std::sin(half) - 2.0 * 3.0,
       " STATOR_3: The slots and teeth do not fit the bore's circumference: m.inside_diam = "
       "0.011 mm, at least 85.79 mm "},
      // Parallel teeth 9 mm wide with a slot between them there.
      {"STATOR_3, teeth 9 mm wide, a bore of 0.011 mm", nodechain_s3, s3,
       {{2, 0.011f}, {9, 0.0f}, {10, 0.0f}, {13, 9.0f}}, 9.0 / std::tan(half) - 2.0 * 3.0,
       " STATOR_3: The slots and teeth do not fit the bore's circumference: m.inside_diam = "
       "0.011 mm, at least 102.93 mm ", true},
      // The opening of 2.5 mm on the air-gap circle; no bore near it builds the slot 15 mm
      // high, which is told with it.
      {"STATOR_4, a bore of 0.011 mm", nodechain_s4, s4, {{7, 0.011f}}, 2.5 / std::sin(half),
       " STATOR_4: The slot openings do not fit the bore's circumference: m.inside_diam = "
       "0.011 mm, at least 28.69 mm with m.slot_height = 15 mm, at most 14.08 mm "},
      // The dialog's set (opening 8 mm, bore 70 mm) at 36 slots with an air gap of 0.011 mm:
      // that bore leaves the slot 20 mm high no room below the yoke, told with it, and the
      // opening the three build with. (The pair at the two edges, "at least 91.79 mm with
      // m.slot_height = 20 mm, below 19.1 mm", left no opening and no yoke.)
      {"STATOR_4, the dialog's set, an air gap of 0.011 mm", nodechain_s4, s4_dialog,
       {{15, 0.011f}}, 8.0 / std::sin(half),
       " STATOR_4: The slot openings do not fit the bore's circumference: m.inside_diam = 70 "
       "mm, at least 96.91 mm with m.slot_height = 20 mm, at most 11.42 mm and m.slot_width = "
       "8 mm, at most 6.73 mm ",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    TplPar par = c.par;
    for (auto [i, v] : c.set) par[static_cast<std::size_t>(i - 1)] = v;
    TplGpar gpar{};
    TplIpar ipar{36, 1};
    int ierr = -5;
    run_template(c.routine, par, gpar, ipar, ierr);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(messages, std::vector<std::string>{c.refusal});
    if (c.built_above) {
      test::expect_least_built_above(c.refusal, c.least);
    } else {
      test::expect_least_shown(c.refusal, c.least);
    }
    EXPECT_EQ(state().model.templates->passes_at_element_limit, 0);
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(get_numnc(), 0);
  }
}

}  // namespace slot_generator_s3_test
}  // namespace quelm::model
