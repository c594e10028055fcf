#include "model/templates/stator_k3_63_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/mesh/mesh_commands.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/template_fixture.h"

namespace quelm::model {
namespace stator_k3_63_test {

// Twelve teeth: outside 120 mm, bore 70 mm, face radius 50 mm, opening 4 mm, tooth 6 mm,
// yoke 8 mm, flattening at 51.5 mm, air gap 0.5 mm, step 1 degree, parallel winding 3 mm high.
struct Stator {
  //           Da      Di     Rp     Bno   Hns   Bz     Hj    Habf   gap   Sw    K     Wh    r
  TplPar par{120.0f, 70.0f, 50.0f, 4.0f, 1.0f, 6.0f, 8.0f, 51.5f, 0.5f, 1.0f, 1.0f, 3.0f, 0.0f};
  TplGpar gpar{};
  TplIpar ipar{12, 2};
  int ierr = -7;

  float mm(int i) const { return par[static_cast<std::size_t>(i - 1)] * 0.001f; }
  void run() { nodechain_k3_63(par, gpar, ipar, ierr); }
  K3Layout layout() const { return k3_63_layout(par, ipar); }
};

class StatorK363 : public test::TemplateFixture {
 protected:
  StatorK363() : TemplateFixture("stator_k3_63.I7") {}
  void SetUp() override {
    TemplateFixture::SetUp();
    control().ndchn_with_nodes = 1;
  }
  void restart() {
    fresh();
    control().ndchn_with_nodes = 1;
  }
};

// The smallest and the largest x of the nodes in use.
std::pair<float, float> node_x_range() {
  const NodTable& t = db().nod_table;
  float lo = 1e30f, hi = -1e30f;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    lo = std::min(lo, t.x[static_cast<std::size_t>(k)]);
    hi = std::max(hi, t.x[static_cast<std::size_t>(k)]);
  }
  return {lo, hi};
}

TEST_F(StatorK363, RefusedDimensionsWriteTheirMessageAndBuildNothing) {
  struct Case {
    const char* message;
    int index;  // 1-based parameter, 0: the tooth count
    float value;
  } cases[] = {
      {" Der Stator muss mindestens 2 Zaehne haben!", 0, 1.0f},
      {" Da, Di, Rp, Bz, Hj, Airgap, Sw, Wh muessen groesser 0 sein! Habf groesser gleich 0 "
       "sein!",
       9, 0.0f},
      {" Da, Di, Rp, Bz, Hj, Airgap, Sw, Wh muessen groesser 0 sein! Habf groesser gleich 0 "
       "sein!",
       8, -1.0f},
      {" Wicklungsart muss par=1 oder schraeg=0 sein!", 11, 2.0f},
      {" Da muss groesser als Di sein!", 1, 70.0f},
      {" Jochhoehe zu gross!", 7, 30.0f},
      {" Jochhoehe oder Hoehe Abflachung zu gross!", 8, 53.0f},
      {" Wicklungshoehe zu gross!", 12, 9.0f},
      // A face curving in so far that its edge would cut the air-gap layers.
      {" Ueberschneidung mit Luftspaltknotenketten! Rp vergroessern!", 3, 25.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message + std::to_string(c.index));
    restart();
    grf::view().max_dist = 0.5f;
    Stator s;
    if (c.index == 0)
      s.ipar[0] = static_cast<int>(c.value);
    else
      s.par[static_cast<std::size_t>(c.index - 1)] = c.value;
    s.run();
    EXPECT_TRUE(said(c.message));
    EXPECT_EQ(s.ierr, 1);
    EXPECT_EQ(get_numnc(), 0);
    EXPECT_EQ(grf::view().max_dist, 0.5f);
  }
}

// A slanted winding needs its coil side to end on the flattening: a tooth that reaches the
// flattening, or a coil side that meets the yoke circle first, leaves the coil space without a
// corner and is refused; the parallel winding builds the same yoke.
TEST_F(StatorK363, SlantedWindingWithoutACoilCornerIsRefused) {
  struct Case {
    float kind, habf;
    const char* message;  // nullptr: built
  } cases[] = {
      {0.0f, 52.0f, " Zahnbreite zu gross!"},  // Hj = Ra - Habf: the flank ends on the flat
      {1.0f, 52.0f, nullptr},
      {0.0f, 51.0f, " Hoehe Abflachung zu klein fuer schraege Wicklung!"},
      {0.0f, 51.5f, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.habf));
    restart();
    Stator s;
    s.par[7] = c.habf;
    s.par[10] = c.kind;
    s.run();
    EXPECT_EQ(s.ierr, c.message ? 1 : 0);
    if (c.message) {
      EXPECT_TRUE(said(c.message));
    }
    EXPECT_EQ(get_numnc() > 0, c.message == nullptr);
  }
  // With the flank on the flattening it ends at the flattening height.
  Stator flat;
  flat.par[7] = 52.0f;
  EXPECT_NEAR(flat.layout().y[5], flat.mm(8), 1e-7f);
}

TEST_F(StatorK363, OneToothIsHalfAToothAndTooManyAreCutToTheCircle) {
  grf::view().max_dist = 0.5f;
  control().coord_system = kCoordCartesian;
  Stator one;
  one.ipar = {12, 1};
  one.run();
  ASSERT_EQ(one.ierr, 0);
  EXPECT_EQ(grf::view().max_dist, 0.5f);
  EXPECT_EQ(control().coord_system, kCoordPolar);
  const auto [lo, hi] = node_x_range();
  EXPECT_GE(lo, -1e-6f);  // only the half on the positive side of the tooth axis
  EXPECT_GT(hi, 0.0f);
  EXPECT_EQ(ndchn_state().tpl.tpl_counts[1], 1);

  restart();
  Stator many;
  many.ipar = {12, 15};
  many.run();
  ASSERT_EQ(many.ierr, 0);
  EXPECT_EQ(many.ipar[1], 12);
  EXPECT_EQ(ndchn_state().tpl.tpl_counts[0], 12);
  EXPECT_EQ(ndchn_state().tpl.tpl_counts[1], 12);
  EXPECT_NEAR(ndchn_state().tpl.airgap_mesh_width, 1.0f * kPi / 180.0f * (0.035f - 0.00025f),
              1e-9f);
}

// The slot opening: its edge P1 lies on the face at half the opening from the half-pitch
// border, P14 where the border meets the face; the slit runs half the opening along the border.
TEST_F(StatorK363, SlotOpeningLiesOnTheFaceAtHalfTheOpeningFromTheBorder) {
  for (const float rp : {30.0f, 35.0f, 50.0f}) {
    SCOPED_TRACE(rp);
    Stator s;
    s.par[2] = rp;
    const K3Layout l = s.layout();
    ASSERT_TRUE(l.fault.empty());
    const float sb = std::sin(l.beta), cb = std::cos(l.beta);
    auto on_face = [&](int i) { return std::hypot(l.x[i], l.y[i] - l.face_yc) - l.face_r; };
    auto from_border = [&](int i) { return l.y[i] * sb - l.x[i] * cb; };
    const float half = s.mm(4) / 2.0f;
    EXPECT_NEAR(on_face(1), 0.0f, 1e-7f);
    EXPECT_NEAR(from_border(1), half, 1e-7f);
    EXPECT_NEAR(on_face(14), 0.0f, 1e-7f);
    EXPECT_NEAR(from_border(14), 0.0f, 1e-7f);
    EXPECT_NEAR(from_border(15), 0.0f, 1e-7f);
    EXPECT_NEAR(std::hypot(l.x[15] - l.x[14], l.y[15] - l.y[14]), half, 1e-7f);
    EXPECT_NEAR(std::hypot(l.x[2] - l.x[1], l.y[2] - l.y[1]), half, 1e-7f);
    EXPECT_NEAR(l.face_yc, s.mm(2) / 2.0f - rp * 0.001f, 1e-7f);
  }
}

TEST_F(StatorK363, DensityFactorFollowsTheRelativeDensity) {
  struct Case {
    float r, k;
  } cases[] = {{0.1f, 1.0f}, {0.3f, 0.5f}, {0.8f, 0.8f}, {1.5f, 1.5f}};
  for (const Case& c : cases) {
    Stator s;
    s.par[12] = c.r;
    const K3Layout l = s.layout();
    ASSERT_TRUE(l.fault.empty());
    EXPECT_FLOAT_EQ(l.density, c.k);
    EXPECT_FLOAT_EQ(l.coarse_dist, 4.0f * l.node_dist / c.k);
  }
}

// Every region the chains close meshes soundly: seven per half tooth (air band, air under the
// face, pole shoe, slit, tooth with yoke, coil space, rest of the slot); the full circle also
// closes the bore inside the air band.
TEST_F(StatorK363, EveryRegionItClosesMeshesSoundly) {
  struct Case {
    const char* name;
    int total, generated;
    float kind, habf, hj, rho;
  } cases[] = {
      {"half tooth, parallel", 12, 1, 1.0f, 51.5f, 8.0f, 0.0f},
      {"two teeth, parallel, corner on the yoke circle", 12, 2, 1.0f, 51.5f, 8.0f, 10.0f},
      {"two teeth, parallel, corner on the flattening", 12, 2, 1.0f, 51.8f, 8.0f, 0.0f},
      {"two teeth, slanted", 12, 2, 0.0f, 51.5f, 8.0f, 0.0f},
      {"two teeth, slanted, flattening beyond the border", 12, 2, 0.0f, 20.0f, 8.0f, 0.0f},
      {"two teeth, no flattening", 12, 2, 1.0f, 0.0f, 8.0f, 0.0f},
      {"flank on the flattening", 12, 2, 1.0f, 52.0f, 8.0f, 0.0f},
      {"full circle", 12, 12, 1.0f, 51.5f, 8.0f, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    Stator s;
    s.ipar = {c.total, c.generated};
    s.par[10] = c.kind;
    s.par[7] = c.habf;
    s.par[6] = c.hj;
    s.gpar[2] = c.rho;
    s.run();
    ASSERT_EQ(s.ierr, 0);
    int order = 1;
    ASSERT_EQ(mesh_all_se(order, 0, 1), 0);
    const int halves = c.generated == 1 ? 1 : 2 * c.generated;
    const double beta = kPi / c.total;
    const double ra = s.mm(1) / 2.0, rin = s.mm(2) / 2.0 - 0.6 * s.mm(9);
    const bool full = c.generated == c.total;
    const double area = full ? kPi * ra * ra : halves * beta / 2.0 * (ra * ra - rin * rin);
    test::expect_sound_mesh(area, 2e-3);
    EXPECT_EQ(get_numse(), 7 * halves + (full ? 1 : 0));
  }
}

}  // namespace stator_k3_63_test
}  // namespace quelm::model
