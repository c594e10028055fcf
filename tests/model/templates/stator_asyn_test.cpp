#include "model/templates/stator_asyn_template.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/chains/ndchn_delete.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/geometry/coord_helpers.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/stator_asyn_geometry.h"
#include "model/windings/winding_tables.h"
#include "store/buffers/work_buffer_tmp.h"
#include "support/test_support.h"

namespace quelm::model {
namespace {

// Every text of the message line and of the screen positions (clearing excepted).
struct Said {
  int row = 0, column = 0;
  std::string text;
};
class StatorMessages : public MessageSink {
 public:
  explicit StatorMessages(std::vector<Said>& log) : log_(log) {}
  void write_mess(std::string_view text) override { log_.push_back({0, 0, std::string(text)}); }
  void write_mess_at(int row, int column, int attribute, std::string_view text) override {
    if (attribute >= 0) log_.push_back({row, column, std::string(text)});
  }

 private:
  std::vector<Said>& log_;
};

// A semi-closed slot of a small machine: bore 120 mm, outer diameter 200 mm, 36 slots, two
// layers with an intermediate layer, flat bottom, band 0.5 mm; node distances 20 times the
// air-gap width keep the mesh coarse.
struct StatorCall {
  // DA1 DI1 HS1 BS1 HK1 BN1 BN1S HKR1 HO1 HCUO1 HZW1 HCUU1 layers COEFF AIRGAP lfe
  std::array<float, 16> par = {200, 120, 0.8f, 2.5f, 1.5f, 5.0f, 7.0f, 0,
                               1.0f, 7.0f, 1.0f, 7.0f, 2, 20, 0.5f, 0};
  std::array<float, 3> gpar = {0, 0, 0};
  std::array<std::int32_t, 2> ipar = {36, 1};
  std::array<float, 2> iron = {0, 0};
  int ierr = -1;
  int yoke_nodes = 0;

  float& at(int i) { return par[static_cast<std::size_t>(i - 1)]; }
  void run() {
    nodechain_stator_asyn_main(par, gpar, ipar, ierr, 1, yoke_nodes, iron);
  }
};

class StatorAsyn : public testing::Test {
 protected:
  void SetUp() override {
    state().base.messages = std::make_unique<StatorMessages>(said);
    test::open_undo_file(dir);
  }
  void contour_only() { control().ndchn_with_nodes = 0; }
  // Builds with nodes; the undo copy is taken first as the callers do.
  void build(StatorCall& call) {
    store::save_wrkbuf_tmp();
    call.run();
  }
  std::vector<std::string> at_row(int row) const {
    std::vector<std::string> out;
    for (const Said& s : said) {
      if (s.row == row) out.push_back(s.text);
    }
    return out;
  }
  std::vector<std::string> errors() const { return at_row(0); }
  // The summary lines below the model (other routines write on that row as well).
  std::vector<std::string> summaries() const {
    std::vector<std::string> out;
    for (const std::string& s : at_row(23)) {
      if (s.starts_with("      Airgap mesh width:")) out.push_back(s);
    }
    return out;
  }

  quelm::test::ScratchDir dir;
  std::vector<Said> said;
};

struct PitchPoint {
  float x, y;
};

// The point (x, y) of the construction frame turned onto the first pitch (reference angle 0).
PitchPoint on_first_pitch(double x, double y, int slots) {
  const double rho = -kPiDouble / 2.0 + kPiDouble / slots;
  return {static_cast<float>(x * std::cos(rho) - y * std::sin(rho)),
          static_cast<float>(x * std::sin(rho) + y * std::cos(rho))};
}

// Distance of the centre of the corners from the origin.
double centroid_radius(const std::vector<int>& corners) {
  double cx = 0, cy = 0;
  for (int k : corners) {
    float x, y;
    node_xy(k, x, y);
    cx += x / double(corners.size());
    cy += y / double(corners.size());
  }
  return std::hypot(cx, cy);
}

double se_area(int se) {
  double a = 0.0;
  std::vector<std::int32_t> list;
  int key = se;
  get_se_ele(2, key, list);
  int type = 0;
  for (std::int32_t e : list) a += test::element_area(test::corners_of(e, type));
  return a;
}

TEST_F(StatorAsyn, LayerCountOutsideOneToTwoIsCorrectedWrittenBackAndWarned) {
  struct Case {
    float layers;
    float written;
    std::string_view warning;
  };
  const Case cases[] = {{0.4f, 1.0f, kStatorLayersLow}, {2.6f, 2.0f, kStatorLayersHigh}};
  contour_only();
  for (const Case& c : cases) {
    said.clear();
    StatorCall call;
    call.at(13) = c.layers;
    call.run();
    EXPECT_EQ(call.ierr, 0) << c.layers;
    EXPECT_EQ(call.at(13), c.written);
    const std::vector<std::string> warnings = at_row(24);
    ASSERT_EQ(warnings.size(), 1u) << c.layers;
    EXPECT_EQ(warnings[0], c.warning);
    EXPECT_EQ(warnings[0].size(), 84u);
  }
}

TEST_F(StatorAsyn, RefusedParametersLayNothingAndSetTheErrorFlag) {
  struct Case {
    const char* what;
    void (*change)(StatorCall&);
    std::string_view error;
  };
  const Case cases[] = {
      {"more pitches than slots", [](StatorCall& c) { c.ipar = {36, 37}; }, kStatorTooManyTeeth},
      {"no slots", [](StatorCall& c) { c.ipar = {0, 1}; }, kStatorNoTeeth},
      {"no lower layer", [](StatorCall& c) { c.at(12) = 0; }, kStatorNoLowerLayer},
      // 0.8 + 1.5 + 1 + 7 + 1 + 28.7 mm is exactly (190 - 110) / 2 in the stored reals.
      {"slot as high as the stator",
       [](StatorCall& c) {
         c.at(1) = 190;
         c.at(2) = 110;
         c.at(12) = 28.7f;
       },
       kStatorTooHigh},
  };
  for (const Case& c : cases) {
    said.clear();
    StatorCall call;
    c.change(call);
    build(call);
    EXPECT_EQ(call.ierr, 1) << c.what;
    EXPECT_EQ(errors(), std::vector<std::string>{std::string(c.error)}) << c.what;
    EXPECT_EQ(get_numnd(), 0) << c.what;
    EXPECT_EQ(get_numnc(), 0) << c.what;
  }
  EXPECT_EQ(kStatorTooHigh.size(), 81u);
}

TEST_F(StatorAsyn, SlotJustBelowTheStatorHeightIsBuilt) {
  contour_only();
  StatorCall call;
  call.at(1) = 190;
  call.at(2) = 110;
  call.at(12) = 28.6f;
  call.run();
  EXPECT_EQ(call.ierr, 0);
  EXPECT_TRUE(errors().empty());
}

TEST_F(StatorAsyn, SlotCountFromTheRealWhenTheIntegerIsZero) {
  contour_only();
  StatorCall call;
  call.ipar = {0, 1};
  call.gpar[0] = 36.0f;
  call.run();
  EXPECT_EQ(call.ierr, 0);
  EXPECT_EQ(ndchn_state().tpl.tpl_counts, (std::array<std::int32_t, 4>{36, 1, 0, 0}));
}

TEST_F(StatorAsyn, TwoLayersWithoutUpperCopperBecomeOneLayer) {
  contour_only();
  StatorCall call;
  call.at(10) = 0;
  call.run();
  EXPECT_EQ(call.ierr, 0);
  EXPECT_EQ(call.at(10), 0.0f);
  EXPECT_EQ(call.at(11), 0.0f);  // no intermediate layer in a single-layer slot
  EXPECT_EQ(call.at(13), 2.0f);  // the layer count itself stays as given
}

TEST_F(StatorAsyn, BandHeightDecidesTheBandAndTheAngularStep) {
  struct Case {
    float airgap;  // mm
    int band;
    double step_deg;  // a band 0.5 mm high; without band pi Ri / 250 as mesh width
  };
  for (const Case c : {Case{0.5f, 1, 0.2}, Case{0.0f, 0, 0.5}}) {
    reset_state();  // a new model for each case
    SetUp();
    contour_only();
    StatorCall call;
    call.at(15) = c.airgap;
    call.run();
    const TplGeomState& tpl = ndchn_state().tpl;
    EXPECT_EQ(tpl.airgap_band_flags[0], c.band) << c.airgap;
    EXPECT_NEAR(tpl.airgap_angle_step, c.step_deg * kPiDouble / 180.0, 1e-7) << c.airgap;
    EXPECT_NEAR(tpl.airgap_mesh_width, 0.06 * c.step_deg * kPiDouble / 180.0, 1e-8) << c.airgap;
  }
}

TEST_F(StatorAsyn, NodeDistanceBelowOneCountsAsOne) {
  auto counts_for = [](float coeff) {
    StatorCall call;
    call.at(14) = coeff;
    StatorAsynDims d = stator_asyn_dims(call.par);
    stator_asyn_absorb(d, 0.00033f);
    StatorAsynPoints p;
    stator_asyn_key_points(d, kTwoPi / 36.0f, 0.0005f, call.par, p);
    const StatorAsynCounts n = stator_asyn_counts(d, p, 0.0002f);
    return std::vector<int>{n.n.begin(), n.n.end()};
  };
  EXPECT_EQ(counts_for(0.5f), counts_for(1.0f));
  EXPECT_NE(counts_for(2.0f), counts_for(1.0f));
}

TEST_F(StatorAsyn, BoreAboveOneMetreDropsTheIntermediateLayerIntoTheCopper) {
  struct Case {
    float bore;
    bool dropped;
  };
  for (const Case c : {Case{1200, true}, Case{1000, false}}) {
    StatorCall call;
    call.at(1) = c.bore + 160;
    call.at(2) = c.bore;
    StatorAsynDims d = stator_asyn_dims(call.par);
    stator_asyn_absorb(d, 0.00033f);
    EXPECT_EQ(d.hzw1, c.dropped ? 0.0f : 0.001f) << c.bore;
    EXPECT_FLOAT_EQ(d.hcuo1, c.dropped ? 0.0075f : 0.007f) << c.bore;
    EXPECT_FLOAT_EQ(d.hcuu1, c.dropped ? 0.0075f : 0.007f) << c.bore;
  }
}

TEST_F(StatorAsyn, BottomRoundingPicksFlatRoundedOrCircularBottom) {
  struct Case {
    float fraction;  // of BN1S
    int shape;
    float x17;  // mm
  };
  const Case cases[] = {{0.1f, kBottomFlat, 3.5f},
                        {0.3f, kBottomRounded, 3.5f - 2.1f},
                        {0.48f, kBottomCircular, 0.0f}};
  for (const Case& c : cases) {
    StatorCall call;
    call.at(8) = c.fraction * call.at(7);
    StatorAsynDims d = stator_asyn_dims(call.par);
    stator_asyn_absorb(d, 0.00033f);
    StatorAsynPoints p;
    stator_asyn_key_points(d, kTwoPi / 36.0f, 0.0005f, call.par, p);
    EXPECT_EQ(p.shape, c.shape) << c.fraction;
    EXPECT_NEAR(p.x[17], c.x17 * 0.001f, 1e-7f) << c.fraction;
    EXPECT_NEAR(p.y[17], 0.06f + 0.0183f, 1e-7f) << c.fraction;  // the bottom on the axis
    const StatorAsynCounts n = stator_asyn_counts(d, p, 0.0002f);
    EXPECT_LE(n.n[17], 3);
  }
}

TEST_F(StatorAsyn, SummaryLineOnlyFromTheRunThatBuildsTheBand) {
  StatorCall first;
  build(first);
  ASSERT_EQ(first.ierr, 0);
  const std::vector<std::string> lines = summaries();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), 80u);
  EXPECT_EQ(lines[0].substr(0, 38), "      Airgap mesh width:   0.20 [Degr]");
  EXPECT_EQ(lines[0].substr(45, 20), "Number of Elements: ");
  EXPECT_EQ(std::stoi(lines[0].substr(65, 6)), get_numel());
  const float step = ndchn_state().tpl.airgap_angle_step;

  // A second stator outside the first: no band, the same angular step, no summary.
  said.clear();
  StatorCall second;
  second.at(1) = 320;
  second.at(2) = 240;
  build(second);
  EXPECT_EQ(second.ierr, 0);
  EXPECT_TRUE(summaries().empty());
  EXPECT_EQ(ndchn_state().tpl.airgap_angle_step, step);
}

TEST_F(StatorAsyn, EveryBottomShapeAndTheSingleLayerSlotMesh) {
  struct Case {
    const char* what;
    float hkr1;   // mm
    float layers;
  };
  const Case cases[] = {{"rounded corners", 2.1f, 2}, {"circular bottom", 3.36f, 2},
                        {"single layer", 0.0f, 1}};
  for (const Case& c : cases) {
    del_all_ndchns();
    StatorCall call;
    call.at(8) = c.hkr1;
    call.at(13) = c.layers;
    build(call);
    EXPECT_EQ(call.ierr, 0) << c.what;
    // The lower layer (the only one of a single-layer slot) is meshed at its reference point.
    const CoilRefPoints& cr = windings().coil_ref_points;
    const float x = c.layers == 1 ? cr.x_first[0] : cr.x[1];
    const float y = c.layers == 1 ? cr.y_first[0] : cr.y[1];
    EXPECT_NE(test::se_at(x, y), 0) << c.what;
    if (c.layers == 1) {
      EXPECT_EQ(cr.x[1], x) << c.what;
      EXPECT_EQ(call.at(10), 0.0f) << c.what;  // no upper copper in a single-layer slot
    }
  }
}

TEST_F(StatorAsyn, ContourModeStoresNothing) {
  contour_only();
  StatorCall call;
  call.ipar = {36, 9};
  call.run();
  EXPECT_EQ(call.ierr, 0);
  EXPECT_EQ(get_numnd(), 0);
  EXPECT_EQ(ndchn_state().tpl.tpl_done_flag, 0);
  EXPECT_EQ(ndchn_state().tpl.stator_rotor_present[0], 0);
}

TEST_F(StatorAsyn, MeshedSlotsHaveTheAreasOfTheSlotAndTheStator) {
  StatorCall call;
  call.ipar = {36, 9};
  build(call);
  ASSERT_EQ(call.ierr, 0);
  const int nine = get_numel();
  EXPECT_EQ(ndchn_state().tpl.tpl_done_flag, 1);
  EXPECT_EQ(ndchn_state().tpl.stator_rotor_present[0], 1);

  // The upper layer spans the slot between the flanks: HCUO1 (x9 + x12) with the flank from
  // (BN1/2, y5) to (BN1S/2, slot bottom).
  const double ri = 0.06, y5 = ri + 0.0023, y9 = y5 + 0.001, y12 = y9 + 0.007;
  const double bottom = ri + 0.0183;
  auto flank = [&](double y) { return 0.0025 + 0.001 * (y - y5) / (bottom - y5); };
  const PitchPoint s11 = on_first_pitch(0.0, (y9 + y12) / 2.0, 36);
  const PitchPoint s13 = on_first_pitch(0.0, (y12 + 0.001 + bottom) / 2.0, 36);
  const int upper = test::se_at(s11.x, s11.y);
  ASSERT_NE(upper, 0);
  EXPECT_NEAR(se_area(upper), 0.007 * (flank(y9) + flank(y12)), 1e-9);

  // The coil reference points lie in the upper and the lower layer.
  const CoilRefPoints& cr = windings().coil_ref_points;
  EXPECT_NEAR(cr.x[0], s11.x, 1e-6f);
  EXPECT_NEAR(cr.y[0], s11.y, 1e-6f);
  EXPECT_NEAR(cr.x[1], s13.x, 1e-6f);
  EXPECT_NEAR(cr.y[1], s13.y, 1e-6f);
  EXPECT_EQ(ndchn_state().tpl.coil_ref_count, 2);
  const int lower = test::se_at(cr.x[1], cr.y[1]);
  EXPECT_NE(lower, 0);
  EXPECT_NE(lower, upper);

  // Everything outside the band fills the annulus sector up to the chords of the circles.
  double area = 0.0;
  for (int e = 1; e <= db().ele_table.hwm; ++e) {
    if (!db().ele_table.in_use(e)) continue;
    int type = 0;
    const std::vector<int> corners = test::corners_of(e, type);
    if (centroid_radius(corners) > ri) area += test::element_area(corners);
  }
  const double ra = 0.1, tau = 2.0 * kPiDouble / 36.0;
  const double delta = tau / 2.0 / (call.yoke_nodes - 1);
  const double chord = 9 * 2 * (call.yoke_nodes - 1) * (ra * ra + ri * ri) *
                       (delta - std::sin(delta)) / 2.0;
  EXPECT_NEAR(area, kPiDouble * (ra * ra - ri * ri) * 9.0 / 36.0, chord);

  // All slots: four times the elements of nine.
  del_all_ndchns();
  StatorCall all;
  all.ipar = {36, 36};
  build(all);
  ASSERT_EQ(all.ierr, 0);
  EXPECT_EQ(get_numel(), 4 * nine);
}

TEST_F(StatorAsyn, ClosedSlotWithBandMeshesBothBandRings) {
  // With BS1 0 the band arcs get an even number of segments: the point of the inner band ring
  // lies on the radial line through a ring node, and the nearest chord midpoint is a bore chain.
  for (const float coeff : {20.0f, 10.0f}) {
    del_all_ndchns();
    said.clear();
    StatorCall call;
    call.at(4) = 0.0f;
    call.at(14) = coeff;
    build(call);
    EXPECT_EQ(call.ierr, 0) << coeff;
    EXPECT_TRUE(errors().empty()) << coeff;
    // The band below the bore (radius 60 mm, band 0.5 mm) is split at 59.75 mm.
    int inner = 0, outer = 0;
    for (int e = 1; e <= db().ele_table.hwm; ++e) {
      if (!db().ele_table.in_use(e)) continue;
      int type = 0;
      const double r = centroid_radius(test::corners_of(e, type));
      if (r > 0.0595 && r < 0.05975) ++inner;
      if (r > 0.05975 && r < 0.06) ++outer;
    }
    EXPECT_GT(inner, 0) << coeff;
    EXPECT_GT(outer, 0) << coeff;
  }
}

}  // namespace
}  // namespace quelm::model
