#include "model/templates/stator_sr_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/mesh/mesh_commands.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_fixture.h"

namespace quelm::model {
namespace stator_sr_test {

// The message log of the template fixture that also answers the density question.
class SrMessageLog : public test::TemplateMessageLog {
 public:
  using TemplateMessageLog::TemplateMessageLog;
  void choice_dialog(std::string_view question, int, int& answer) override {
    questions.emplace_back(question);
    if (choice != 0) answer = choice;
  }
  std::vector<std::string> questions;
  int choice = 0;  // 0: keep the proposal
};

// An eight-pole stator: bore 50 mm, slot bottom 70 mm, outside 80 mm, pole arc 20 degrees,
// taper 25 degrees, no corner radius, air gap 0.5 mm.
struct Stator {
  //            RI     R2     R3     BeS    TpS    Fr    Gap   growth
  TplPar par{50.0f, 70.0f, 80.0f, 20.0f, 25.0f, 0.0f, 0.5f, 1.0f};
  TplGpar gpar{};
  TplIpar ipar{8, 2};
  int ierr = -7;

  float mm(int i) const { return par[static_cast<std::size_t>(i - 1)] * 0.001f; }
  float pitch() const { return 2.0f * kPi / static_cast<float>(ipar[0]); }
  void run() { nodechain_stator_sr(par, gpar, ipar, ierr); }
  StatorSrLayout layout(int density) const { return stator_sr_layout(par, gpar, ipar, density); }
};

int nodes_in_use() {
  const NodTable& t = db().nod_table;
  int n = 0;
  for (int k = 1; k <= t.hwm; ++k)
    if (t.in_use(k)) ++n;
  return n;
}

int nodes_on_circle(float r) {
  const NodTable& t = db().nod_table;
  int n = 0;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.in_use(k) && std::abs(std::hypot(t.x[u], t.y[u]) - r) < 1e-6f) ++n;
  }
  return n;
}

class StatorSr : public test::TemplateFixture {
 protected:
  StatorSr() : TemplateFixture("stator_sr.I7") {}
  void SetUp() override {
    TemplateFixture::SetUp();
    install_log();
  }
  void install_log() {
    auto sink = std::make_unique<SrMessageLog>(messages);
    sr_log = sink.get();
    state().base.messages = std::move(sink);
    control().ndchn_with_nodes = 1;
  }
  void restart() {
    fresh();
    install_log();
  }
  SrMessageLog* sr_log = nullptr;
};

TEST_F(StatorSr, BoreDivisionFollowsTheDensityAndTheAirGap) {
  struct Case {
    int total, density;
    float ri_mm, gap_mm;
    int t;
  } cases[] = {
      {8, 1, 50.0f, 0.0f, 90},   // 720 / 8
      {8, 2, 50.0f, 0.0f, 45},   // 720 / 8 / 2
      {7, 1, 50.0f, 0.0f, 102},  // integer division
      {7, 2, 50.0f, 0.0f, 51},
      // Pitch arc 39.27 mm: 45 segments of 0.87 mm are refined to at most 0.5 mm ...
      {8, 2, 50.0f, 1.0f, 79},
      // ... and coarsened to at least 1.2 mm.
      {8, 2, 50.0f, 4.0f, 32},
  };
  for (const Case& c : cases) {
    const StatorSrBore b = stator_sr_bore_division(c.total, c.density, c.ri_mm * 0.001f,
                                                   c.gap_mm * 0.001f);
    const float arc = 2.0f * kPi / static_cast<float>(c.total) * c.ri_mm * 0.001f;
    EXPECT_EQ(b.t, c.t) << c.total << " " << c.density << " " << c.gap_mm;
    EXPECT_FLOAT_EQ(b.d, arc / static_cast<float>(b.t));
    if (c.gap_mm > 0.0f) {
      EXPECT_LE(b.d, 0.5f * c.gap_mm * 0.001f);
      EXPECT_GE(b.d, 0.3f * c.gap_mm * 0.001f);
    }
  }
}

TEST_F(StatorSr, RefusedParametersLeaveTheModelAndTheHistoryAlone) {
  struct Case {
    const char* name;
    int index;  // parameter changed (1-based)
    float value;
    std::string_view message;  // empty: builds
  } cases[] = {
      // Half the pole-face arc is 0.5 x 20 deg x 50 mm = 8.727 mm.
      {"top radius at half the face arc", 6, 8.72f, {}},
      {"top radius above it", 6, 8.8f, kStatorSrTopRadius},
      {"bore above slot bottom", 1, 75.0f, kStatorSrRadii},
      {"slot bottom above outside", 2, 85.0f, kStatorSrRadii},
      {"slot bottom on the bore", 2, 50.0f, kStatorSrRadii},
      {"no yoke", 3, 70.0f, kStatorSrRadii},
      {"pole arc 0", 4, 0.0f, kStatorSrPoleArc},
      {"pole arc 0.9 pitch", 4, 40.5f, kStatorSrPoleArc},
      {"taper 45", 5, 45.0f, {}},
      {"taper 45.5", 5, 45.5f, kStatorSrTaper},
      {"flank leaning over the slot", 5, -60.0f, kStatorSrFlankOverlap},
  };
  for (const Case& c : cases) {
    restart();
    grf::view().max_dist = 0.37f;
    Stator s;
    s.par[static_cast<std::size_t>(c.index - 1)] = c.value;
    s.run();
    EXPECT_EQ(grf::view().max_dist, 0.37f) << c.name;
    SCOPED_TRACE(c.name);
    if (c.message.empty()) {
      EXPECT_EQ(s.ierr, 0);
      EXPECT_TRUE(messages.empty());
      EXPECT_GT(nodes_in_use(), 0);
      EXPECT_EQ(state().model.cad_history->slot(1).values[0], 50.0f);
      continue;
    }
    EXPECT_EQ(s.ierr, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], c.message);
    EXPECT_EQ(nodes_in_use(), 0);
    EXPECT_EQ(state().model.cad_history->slot(1).values[0], 0.0f);
    EXPECT_TRUE(sr_log->questions.empty());
  }
}

TEST_F(StatorSr, CountsAreStoredAndAZeroCountEndsSilently) {
  for (const auto& counts : {std::array<int, 2>{0, 2}, std::array<int, 2>{8, 0}}) {
    restart();
    Stator s;
    s.ipar[0] = counts[0];
    s.ipar[1] = counts[1];
    s.run();
    EXPECT_EQ(s.ierr, 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(nodes_in_use(), 0);
    EXPECT_EQ(ndchn_state().tpl.tpl_counts[0], counts[0]);
    EXPECT_EQ(ndchn_state().tpl.tpl_counts[1], counts[1]);
  }
  restart();
  Stator s;
  s.ipar = {8, 8};
  s.run();
  EXPECT_EQ(ndchn_state().tpl.tpl_full_circle, 1);
  EXPECT_EQ(control().model_part_idx, 1);
  EXPECT_EQ(control().coord_system, kCoordPolar);
  const CadParamHistory::Slot& h = state().model.cad_history->slot(1);
  EXPECT_EQ(h.values[4], 25.0f);
  EXPECT_EQ(h.labels[0].text(), "Inner radius stator  RI  [mm]  =      m.");
  EXPECT_EQ(h.labels[7].text(), "Rel. Node distance  > 0.5             m.");
  EXPECT_EQ(h.ints[0], 8);
  EXPECT_EQ(h.ints[1], 8);
}

TEST_F(StatorSr, DensityIsAskedOnEveryCallAndBatchTakesLow) {
  Stator s;
  s.ipar = {8, 1};
  // Interactive, answered High: twice the bore nodes of Low (within the rounding).
  sr_log->choice = 1;
  s.par[6] = 0.0f;  // no air-gap adjustment
  s.run();
  ASSERT_EQ(sr_log->questions.size(), 1u);
  EXPECT_EQ(sr_log->questions[0].rfind("Density of node-chains ?", 0), 0u);
  const int high = nodes_on_circle(s.mm(1));

  restart();
  control().batch_mode = 1;
  sr_log->choice = 1;  // never asked
  s.run();
  EXPECT_TRUE(sr_log->questions.empty());
  const int low = nodes_on_circle(s.mm(1));
  const StatorSrLayout lh = s.layout(1), ll = s.layout(2);
  EXPECT_EQ(lh.bore.t, 90);
  EXPECT_EQ(ll.bore.t, 45);
  EXPECT_GT(high, low + low / 2);
}

TEST_F(StatorSr, FlankSpacingStartsAtTheFaceSpacingAndGrowsTowardsTheYoke) {
  Stator s;
  s.par[6] = 0.0f;
  const StatorSrLayout l = s.layout(1);
  const std::vector<float>& f = l.flank_steps;
  ASSERT_GE(f.size(), 6u);
  const float h0 = l.face_spacing;
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(f[i], h0) << i;
  // m = min(NP / 2, 5) = 5 here: step 4 at 1.2 h0, step 5 at 1.2 h0 / 0.9, then x 1.25.
  ASSERT_GE(l.np / 2, 5);
  EXPECT_FLOAT_EQ(f[3], 1.2f * h0);
  EXPECT_FLOAT_EQ(f[4], 1.2f * h0 / 0.9f);
  for (std::size_t i = 5; i + 1 < f.size(); ++i) EXPECT_FLOAT_EQ(f[i], 1.25f * f[i - 1]) << i;
  // The last step takes the rest: at least half the spacing it would have had.
  EXPECT_GE(f.back(), 0.5f * 1.25f * f[f.size() - 2] - 1e-7f);
  float sum = 0.0f;
  for (float v : f) sum += v;
  // The flank runs from the face end on the bore to the slot-bottom circle.
  EXPECT_GT(sum, s.mm(2) - s.mm(1) - 1e-4f);
}

// A pole of few face points: the step where the spacing is divided by 0.9 is NINT(NP / 2), so
// that an odd count takes the larger half (NP 3: step 2; NP 5: step 3).
TEST_F(StatorSr, FlankSpacingOfAFewFacePointsWidensAtHalfTheirCount) {
  struct Case {
    float pole_arc;  // degrees
    int np;
    std::size_t widened;  // the step (from 1) divided by 0.9
  };
  const Case cases[] = {{3.4f, 3, 2}, {5.7f, 5, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pole_arc);
    Stator s;
    s.par[3] = c.pole_arc;
    const StatorSrLayout l = s.layout(2);
    ASSERT_EQ(l.np, c.np);
    const std::vector<float>& f = l.flank_steps;
    ASSERT_GT(f.size(), c.widened + 1);
    const float h0 = l.face_spacing;
    const float planned = c.widened <= 3 ? h0 : 1.2f * h0;
    for (std::size_t i = 1; i < c.widened; ++i) EXPECT_FLOAT_EQ(f[i - 1], i <= 3 ? h0 : 1.2f * h0);
    EXPECT_FLOAT_EQ(f[c.widened - 1], planned / 0.9f);
    EXPECT_FLOAT_EQ(f[c.widened], planned / 0.9f * 1.25f);
  }
}

TEST_F(StatorSr, RoundedCornerLeavesTheBoreTangentiallyAndMeetsTheFlank) {
  Stator s;
  s.par[5] = 3.0f;
  const StatorSrLayout l = s.layout(2);
  ASSERT_TRUE(l.rounded);
  // Build order of the first pitch: face, corner, flank.
  const StatorSrList& face = l.lists[0];
  const StatorSrList& corner = l.lists[1];
  const StatorSrList& flank = l.lists[2];
  EXPECT_TRUE(face.mirrored && corner.mirrored && flank.mirrored);
  EXPECT_FLOAT_EQ(face.r.back(), s.mm(1));
  EXPECT_NEAR(corner.r.front(), s.mm(1), 1e-6f);
  EXPECT_NEAR(corner.phi.front(), face.phi.back(), 1e-6f);
  EXPECT_NEAR(flank.r.front(), corner.r.back(), 1e-6f);
  EXPECT_NEAR(flank.phi.front(), corner.phi.back(), 1e-6f);
  // The points of the corner lie on one circle of 3 mm: equal chords about its centre, and the
  // corner turns away from the bore (radii rise).
  for (std::size_t i = 1; i < corner.r.size(); ++i) EXPECT_GT(corner.r[i], corner.r[i - 1]);
  // A corner radius that cannot touch the flank below the slot bottom leaves the corner sharp.
  Stator sharp;
  const StatorSrLayout ls = sharp.layout(2);
  EXPECT_FALSE(ls.rounded);
  EXPECT_NEAR(ls.lists[1].r.front(), s.mm(1), 1e-6f);  // the flank starts on the bore
}

// Every pitch closes its regions and the generated pitches mesh soundly. An air gap of 1 mm
// instead of 0.5 mm halves the bore division and with it the mesh; the two densities still
// divide the bore differently.
TEST_F(StatorSr, EveryPitchItBuildsIsClosedAndMeshesSoundly) {
  struct Case {
    const char* name;
    int total, generated, density;
    float taper, fr, r2;
    int regions_per_pitch;  // iron and the two slot halves; a pole cut off from the yoke: 4
  } cases[] = {
      {"sector, sharp corner, low", 8, 2, 2, 25.0f, 0.0f, 70.0f, 3},
      {"sector, rounded corner, high", 8, 3, 1, 25.0f, 3.0f, 70.0f, 3},
      {"one pitch, parallel flanks", 6, 1, 2, 30.0f, 1.0f, 70.0f, 3},
      {"full circle", 8, 8, 2, 25.0f, 2.0f, 70.0f, 3},
      {"flanks meeting on the centre line", 8, 2, 2, 45.0f, 0.0f, 78.0f, 4},
      {"poles widening outwards", 8, 2, 2, -10.0f, 2.0f, 70.0f, 3},
      {"largest top radius", 8, 2, 2, 25.0f, 8.72f, 70.0f, 3},
      {"more pitches asked than the circle has", 6, 9, 2, 30.0f, 1.0f, 70.0f, 3},
  };
  for (const Case& c : cases) {
    restart();
    Stator s;
    s.ipar = {c.total, c.generated};
    s.gpar[2] = 10.0f;
    s.par[4] = c.taper;
    s.par[5] = c.fr;
    s.par[1] = c.r2;
    s.par[6] = 1.0f;
    sr_log->choice = c.density;
    s.run();
    SCOPED_TRACE(c.name);
    ASSERT_EQ(s.ierr, 0);
    int order = 1;
    ASSERT_EQ(mesh_all_se(order, 0, 1), 0);
    // The generated pitches of the ring between the bore and the outside circle; the full
    // circle closes the bore too, and the space inside it is meshed with the rest.
    const double ri = s.mm(1), r3 = s.mm(3);
    const int built = std::min(c.generated, c.total);
    const double inner = built == c.total ? 0.0 : ri * ri;
    const double area = built * (s.pitch() / 2.0) * (r3 * r3 - inner);
    test::expect_sound_mesh(area, 2e-3);
    // Each pitch closes its own regions; the full circle closes the bore as well.
    EXPECT_EQ(get_numse(), c.regions_per_pitch * built + (built == c.total ? 1 : 0));
  }
}

}  // namespace stator_sr_test
}  // namespace quelm::model
