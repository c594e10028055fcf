#include "model/templates/magnets/m_sector_lin_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_line.h"
#include "model/templates/cad_param_table.h"
#include "model/chains/ndchn_state.h"
#include "model/templates/cad_param_table.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/materials/magnet_defaults.h"
#include "model/mesh_model_helpers.h"
#include "model/regions/boundary_conditions.h"
#include "model/templates/magnets/m_sector_lin_layout.h"
#include "model/templates/part_measures.h"
#include "model/templates/stator_linear_template.h"
#include "model/templates/subregion_elements.h"
#include "model/templates/template_fixture.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"

namespace quelm::model {
namespace m_sector_lin_test {

// The linear stator under test: cells of 12 mm with 6 mm teeth, slots 8 mm deep under a shoe,
// a yoke of 4 mm, the air-gap line at y = 0 (r = 20 mm in r-z) and 2/3 of the air gap 1.5 mm.
struct LinStator {
  //          XO    YO     H     H1    H2    SW    HJ    R1    R2    BZ     TW    rel   code
  TplPar par{0.0f, 20.0f, 8.0f, 1.0f, 2.0f, 3.0f, 4.0f, 0.0f, 0.0f, 12.0f, 6.0f, 1.0f, 1.0f,
             //    gap   centre line
             1.5f, 1.0f};
  TplGpar gpar{};
  TplIpar ipar{3, 3};
  int ierr = -7;
  void run() { nodechain_slinear(par, gpar, ipar, ierr); }
};
constexpr double kStatorDepth = 0.012;  // H + HJ

// The row: magnets 3 mm high over 80 % of 12 mm poles on a 4 mm yoke, Br 1.2 T, parallel,
// flat tops, surface magnets; the air gap of the stator.
struct Row {
  //          XO    YO    HM    BM     TP     HJ    LM      Br    gap   ori   D     type  code
  TplPar par{0.0f, 0.0f, 3.0f, 80.0f, 12.0f, 4.0f, 100.0f, 1.2f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f,
             //  k   airgap
             1.0f, 0.0f};
  TplGpar gpar{};
  TplIpar ipar{4, 3};
  int ierr = -7;
  void run() { nodechain_m_sect_linear(par, gpar, ipar, ierr); }
};

class MSectorLin : public test::TemplateFixture {
 protected:
  MSectorLin() : TemplateFixture("linrow.I7") {}
  void SetUp() override {
    TemplateFixture::SetUp();
    control().ndchn_with_nodes = 1;
  }
  void restart() {
    fresh();
    control().ndchn_with_nodes = 1;
  }
  // A stator of `cells` cells in the plane `code` with 2/3 of the air gap `gap` mm.
  void stator(int cells, float code = 1.0f, float gap = 1.5f) {
    LinStator s;
    s.ipar = {cells, cells};
    s.par[12] = code;
    s.par[13] = gap;
    s.run();
    ASSERT_EQ(s.ierr, 0);
  }
  TemplateState& front() { return *state().model.templates; }
};

struct NodeAt {
  double along, across;
  int bc;
};

std::vector<NodeAt> model_nodes(bool rz) {
  std::vector<NodeAt> out;
  const NodTable& t = db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (!t.in_use(k)) continue;
    out.push_back(rz ? NodeAt{t.y[u], t.x[u], t.bc[u]} : NodeAt{t.x[u], t.y[u], t.bc[u]});
  }
  return out;
}

// Every arrangement of row and stator is one closed conforming mesh over the rectangle from the
// row's yoke bottom to the stator back and from the first to the last end of either; its
// magnets fill G magnets of their width.
TEST_F(MSectorLin, EveryArrangementMeshesItsWholeOutline) {
  struct Case {
    const char* name;
    float code, type, below, shape, stator_gap, airgap;
    int cells, poles;
    bool band_meshed;
  } cases[] = {
      {"flat, as long as the stator", 1, 1, 0, 0, 1.5f, 0, 3, 3, true},
      {"flat, stator longer", 1, 1, 0, 0, 1.5f, 0, 3, 2, true},
      {"flat, row longer", 1, 1, 0, 0, 1.5f, 0, 3, 4, true},
      {"tubular", 2, 1, 0, 0, 1.5f, 0, 3, 3, true},
      {"tubular, stator longer", 2, 1, 0, 0, 1.5f, 0, 3, 2, true},
      {"air layer under the magnets", 1, 1, 0.6f, 0, 1.5f, 0.3f, 3, 3, true},
      {"flux concentration", 1, 2, 0, 0, 1.5f, 0, 3, 3, true},
      {"own air gap, row at the stator start", 1, 1, 0, 0, 0.0f, 1.5f, 3, 2, true},
      {"no band lines", 1, 1, 0, 0, 1.5f, -0.3f, 3, 3, false},
      {"shaped tops down to the magnet bottom", 1, 1, 0.6f, 2.0f, 1.5f, 0.3f, 3, 3, true},
      {"tubular, shaped tops", 2, 1, 0, 0.5f, 1.5f, 0, 3, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    ASSERT_NO_FATAL_FAILURE(stator(c.cells, c.code, c.stator_gap));
    Row r;
    r.par[12] = c.code;
    r.par[11] = c.type;
    r.par[8] = c.below;
    r.par[10] = c.shape;
    r.par[14] = c.airgap;
    r.ipar[1] = c.poles;
    r.run();
    ASSERT_EQ(r.ierr, 0) << (messages.empty() ? "" : messages.back());
    const double tp = 0.012, ls = c.cells * 0.012, lg = c.poles * tp;
    const double gap = c.stator_gap > 0 ? 0.0015 : 0.001 * std::abs(c.airgap);
    const double w = std::min(5.0 * 0.001 * std::abs(c.airgap), 0.001 * c.below);
    const double hj = c.type > 1 ? 0.0 : 0.004;
    const double depth = 1.5 * gap + 0.003 + w + hj + kStatorDepth;
    const double x0 = c.stator_gap > 0 ? (ls - lg) / 2 : 0.0;
    const double length = std::max(x0 + lg, ls) - std::min(x0, 0.0);
    const double band = c.band_meshed ? 0.0 : 1.5 * gap * std::max(lg, ls);
    test::expect_sound_mesh(length * depth - band, 1e-4);
    if (c.shape == 0) {
      EXPECT_NEAR(test::subregion_area("PMag"), c.poles * 0.8 * tp * 0.003, 1e-4 * lg * 0.003);
    }
    EXPECT_EQ(control().coord_system, c.code > 1 ? kCoordRz : kCoordCartesian);
  }
}

// The row's own corrections: the magnet width (a percentage up to 98, else millimetres up to
// 98 % of the pole), the node distance and the magnet length.
TEST_F(MSectorLin, ParametersAreCorrectedAsBuilt) {
  struct Width {
    float par4, tp;
    float written, width_mm;
  } widths[] = {{120, 12, 98, 11.76f}, {50, 12, 50, 6}, {-30, 36, -30, 30},
                {-20, 12, -11.76f, 11.76f}};
  MslStator st;
  st.ls = 0.036f;
  st.x_end = 0.036f;
  st.r = 0.0015f;
  for (const Width& c : widths) {
    Row r;
    r.par[3] = c.par4;
    r.par[4] = c.tp;
    const MslDims d = msl_dims(r.par, r.ipar, st, false);
    EXPECT_NEAR(d.par4, c.written, 1e-3f) << c.par4;
    EXPECT_NEAR(d.bm, 0.001f * c.width_mm, 1e-7f) << c.par4;
  }
  struct Other {
    float par14, k, par7, lrel;
  } others[] = {{0.1f, 1.0f, 30, 1.0f}, {0.3f, 0.5f, 80, 0.8f}, {3.0f, 3.0f, 50, 0.5f},
                {-2.0f, 1.0f, 49, 1.0f}};
  for (const Other& c : others) {
    Row r;
    r.par[13] = c.par14;
    r.par[6] = c.par7;
    const MslDims d = msl_dims(r.par, r.ipar, st, false);
    EXPECT_FLOAT_EQ(d.k, c.k) << c.par14;
    EXPECT_FLOAT_EQ(d.lrel, c.lrel) << c.par7;
  }
  // Built: par(4) = 120 goes back as 98 and the magnets are 0.98 of the pole wide.
  ASSERT_NO_FATAL_FAILURE(stator(3));
  Row r;
  r.par[3] = 120;
  r.run();
  ASSERT_EQ(r.ierr, 0);
  EXPECT_EQ(r.par[3], 98.0f);
  EXPECT_EQ(state().model.cad_history->slot(2).values[3], 98.0f);
  EXPECT_NEAR(test::subregion_area("PMag"), 3 * 0.98 * 0.012 * 0.003, 1e-9);
}

// The air-gap cases: the stator's height, the row's own, or 1 mm with a message.
TEST_F(MSectorLin, AirGapHeightComesFromTheStatorTheRowOrTheDefault) {
  struct Case {
    float stator_gap, airgap;
    bool message;
    float r;  // air-gap height in use, m
  } cases[] = {{1.5f, 0.6f, false, 0.0015f}, {0.0f, 0.6f, false, 0.0006f},
               {0.0f, 0.0f, true, 0.001f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.airgap);
    restart();
    ASSERT_NO_FATAL_FAILURE(stator(3, 1.0f, c.stator_gap));
    Row r;
    r.par[14] = c.airgap;
    r.run();
    ASSERT_EQ(r.ierr, 0);
    EXPECT_EQ(said(std::string(kMslNoAirgap)), c.message);
    EXPECT_FLOAT_EQ(ndchn_state().tpl.airgap_mesh_width, 0.66f * c.r);
    if (c.message) {
      EXPECT_FLOAT_EQ(state().model.tpl_params->airgap, 0.001f);
    }
    // The magnet tops lie 1.5 R below the stator's air-gap line.
    double top = -1.0;
    for (const test::SubregionElement& e : test::subregion_elements())
      if (e.name == "PMag") top = std::max(top, e.cy);
    EXPECT_LT(top, -1.5 * c.r);
    EXPECT_GT(top, -1.5 * c.r - 0.003);
    test::expect_closed_mesh();
  }
}

// The magnets alternate pole by pole in two groups, across the row (0 degrees in r-z, where
// the row runs along z), the first group one larger for odd G; G's parity gives the kind of
// the periodic coupling, and the region reference is the last magnet of the first group.
TEST_F(MSectorLin, MagnetsAlternateAlongTheRow) {
  struct Case {
    float code, type;
    int poles;
    double angle;  // magnetisation of the first group, rad
  } cases[] = {{1, 1, 3, M_PI / 2}, {1, 1, 2, M_PI / 2}, {2, 1, 3, 0.0}, {1, 2, 3, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " G=" + std::to_string(c.poles));
    restart();
    ASSERT_NO_FATAL_FAILURE(stator(3, c.code));
    Row r;
    r.par[12] = c.code;
    r.par[11] = c.type;
    r.ipar[1] = c.poles;
    r.run();
    ASSERT_EQ(r.ierr, 0);
    const bool rz = c.code > 1;
    const double x0 = (0.036 - c.poles * 0.012) / 2;
    std::map<int, int> colour_of_pole;
    for (const test::SubregionElement& e : test::subregion_elements()) {
      if (e.name != "PMag") continue;
      const double along = rz ? e.cy : e.cx;
      const int pole = static_cast<int>(std::floor((along - x0) / 0.012));
      const int expected = pole % 2 == 0 ? 1 : 2;
      ASSERT_EQ(e.colour, expected) << along;
      colour_of_pole[pole] = e.colour;
      const double want = expected == 1 ? c.angle : c.angle + M_PI;
      EXPECT_NEAR(std::cos(e.magnet_angle - want), 1.0, 1e-5) << along;
    }
    EXPECT_EQ(static_cast<int>(colour_of_pole.size()), c.poles);
    const TplGeomState& tpl = ndchn_state().tpl;
    EXPECT_EQ(tpl.period_bcond_kind, c.poles % 2 != 0 ? 3 : 4);
    EXPECT_EQ(tpl.tpl_counts[3], c.poles);
    EXPECT_EQ(state().base.machine->num_pol_pair, 2);
    const SrRefEntry& ref = tpl.sr_ref_table.entry(5);
    EXPECT_EQ(ref.kind, 6);
    EXPECT_EQ(ref.code, 1);
    const double last = x0 + 0.006 - 0.0048 / 3 + 2 * 0.012 * ((c.poles + 1) / 2 - 1);
    EXPECT_NEAR(rz ? ref.y : ref.x, last, 1e-6);
    EXPECT_EQ(db().sr_table.col[static_cast<std::size_t>(ref.sr_key)], 1);
  }
}

// The band lines carry the nodes of the row top when pole and slot pitch are alike (two poles:
// 2 x 12 intervals), else steps that divide the difference of the pitches (10 against 12 mm:
// two steps of 1 mm over the band's 36 mm).
TEST_F(MSectorLin, BandNodesFollowThePitches) {
  struct Case {
    float tp;
    int poles, nodes;
  } cases[] = {{12.0f, 2, 25}, {10.0f, 3, 37}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tp);
    restart();
    ASSERT_NO_FATAL_FAILURE(stator(3));
    Row r;
    r.par[4] = c.tp;
    r.ipar[1] = c.poles;
    r.run();
    ASSERT_EQ(r.ierr, 0);
    int on_line = 0;
    for (const NodeAt& n : model_nodes(false))
      if (std::abs(n.across - (-0.0015)) < 1e-7) ++on_line;
    EXPECT_EQ(on_line, c.nodes);
    test::expect_sound_mesh(0.036 * (1.5 * 0.0015 + 0.007 + kStatorDepth), 1e-4);
  }
}

// Value zero lies on the yoke bottom and on the stator back; the two ends are coupled node by
// node where they are alike (a row as long as the stator, or one centred under it), not when
// the row starts at the stator's start and ends before it.
TEST_F(MSectorLin, ModelEndsAreCoupledWhereTheyAreAlike) {
  struct Case {
    float code, stator_gap, airgap;
    int poles;
    bool coupled;
  } cases[] = {{1, 1.5f, 0, 3, true}, {2, 1.5f, 0, 3, true}, {1, 1.5f, 0, 2, true},
               {1, 0.0f, 1.5f, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " G=" + std::to_string(c.poles));
    restart();
    ASSERT_NO_FATAL_FAILURE(stator(3, c.code, c.stator_gap));
    Row r;
    r.par[12] = c.code;
    r.par[14] = c.airgap;
    r.ipar[1] = c.poles;
    r.run();
    ASSERT_EQ(r.ierr, 0);
    const bool rz = c.code > 1;
    const double y0 = rz ? 0.020 : 0.0;
    const double bottom = y0 - 1.5 * 0.0015 - 0.007, back = y0 + kStatorDepth;
    int on_bottom = 0, on_back = 0, coupled = 0;
    for (const NodeAt& n : model_nodes(rz)) {
      const bool low = std::abs(n.across - bottom) < 1e-6, high = std::abs(n.across - back) < 1e-6;
      if (low) ++on_bottom;
      if (high) ++on_back;
      if ((low || high) && std::abs(n.along) > 1e-6 && std::abs(n.along - 0.036) > 1e-6) {
        EXPECT_EQ(n.bc, kBcZero) << n.along << " " << n.across;
      }
      if (n.bc == kBcPeriodicNeg || n.bc == kBcPeriodicPos) {
        ++coupled;
        EXPECT_LT(std::min(std::abs(n.along), std::abs(n.along - 0.036)), 1e-6) << n.along;
      }
    }
    EXPECT_GT(on_bottom, 10);
    EXPECT_GT(on_back, 3);
    EXPECT_EQ(coupled > 0, c.coupled);
  }
}

// The shaped magnet top: from the pole centre the air gap grows towards the pole edges in
// steps of about the node spacing; a shallow profile ends on the magnet edge with the top
// beside the magnet at its end height, a deep one on the magnet bottom, the edge moved to it.
TEST_F(MSectorLin, ShapedMagnetTopDescendsToTheEdgeOrTheBottom) {
  MslStator st;
  st.ls = 0.036f;
  st.x_end = 0.036f;
  st.r = 0.0015f;
  struct Case {
    float shape_mm, bm;
    bool to_bottom;
  } cases[] = {{0.01f, 98.0f, false}, {0.5f, 80.0f, false}, {0.2f, 60.0f, false},
               {2.0f, 80.0f, true},    {30.0f, 98.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape_mm);
    Row r;
    r.par[10] = c.shape_mm;
    r.par[3] = c.bm;
    const MslDims d = msl_dims(r.par, r.ipar, st, false);
    const MslPole pole = msl_pole(d);
    ASSERT_GE(pole.profile.size(), 3u);
    EXPECT_DOUBLE_EQ(pole.profile.front().x, d.xc);
    EXPECT_DOUBLE_EQ(pole.profile.front().y, d.yt);
    for (std::size_t i = 1; i < pole.profile.size(); ++i) {
      const TplPoint& a = pole.profile[i - 1];
      const TplPoint& b = pole.profile[i];
      EXPECT_LT(b.x, a.x);
      EXPECT_LE(b.y, a.y + 1e-9);
      EXPECT_LE(std::hypot(b.x - a.x, b.y - a.y), 1.1 * d.h + 1e-7);
    }
    const TplPoint end = pole.profile.back();
    EXPECT_DOUBLE_EQ(pole.p[2].x, end.x);
    EXPECT_DOUBLE_EQ(pole.p[3].y, end.y);
    if (c.to_bottom) {
      EXPECT_NEAR(end.y, d.yb, 1e-7);
      EXPECT_GT(end.x, d.xm);
      EXPECT_DOUBLE_EQ(pole.p[5].x, end.x);
    } else {
      EXPECT_NEAR(end.x, d.xm, 1e-7);
      EXPECT_GT(end.y, d.yb);
      EXPECT_LT(end.y, d.yt);
    }
  }
  // Built: the row with shaped tops is one closed mesh, the magnets thinner than flat ones.
  ASSERT_NO_FATAL_FAILURE(stator(3));
  Row r;
  r.par[10] = 0.5f;
  r.run();
  ASSERT_EQ(r.ierr, 0);
  test::expect_closed_mesh();
  const double magnets = test::subregion_area("PMag");
  EXPECT_LT(magnets, 3 * 0.8 * 0.012 * 0.003);
  EXPECT_GT(magnets, 0.8 * 3 * 0.8 * 0.012 * 0.003);
}

// Refusals give their message and ierr 1 and leave the model as it was; without a linear stator
// the stator's record is cleared. The pick distance is the caller's after every return, and a
// finished row leaves the model remanence positive.
TEST_F(MSectorLin, RefusalsLeaveTheModelAsItWas) {
  grf::view().max_dist = 0.25f;
  front().linmot_geom.length = 0.0f;
  front().linmot_geom.edge_nodes = 7;
  Row none;
  none.run();
  EXPECT_EQ(none.ierr, 1);
  EXPECT_TRUE(said(std::string(kMslNoStator)));
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(front().linmot_geom.edge_nodes, 0);
  EXPECT_EQ(grf::view().max_dist, 0.25f);

  ASSERT_NO_FATAL_FAILURE(stator(3));
  const test::ModelPrint before = test::model_print();
  const LinmotGeom geom = front().linmot_geom;
  struct Case {
    int poles, generated;
    float hm;
    std::string_view message;
  } cases[] = {{4, 0, 3, kMslNoPoles}, {0, 3, 3, kMslNoPoles}, {4, 3, 0, kMslNoMagnet}};
  for (const Case& c : cases) {
    messages.clear();
    Row r;
    r.ipar = {c.poles, c.generated};
    r.par[2] = c.hm;
    r.run();
    EXPECT_EQ(r.ierr, 1);
    EXPECT_TRUE(said(std::string(c.message))) << c.message;
    EXPECT_TRUE(test::model_print() == before);
    EXPECT_TRUE(front().linmot_geom == geom);
    EXPECT_EQ(grf::view().max_dist, 0.25f);
  }
  Row r;
  r.par[7] = -1.1f;
  r.run();
  ASSERT_EQ(r.ierr, 0);
  EXPECT_EQ(grf::view().max_dist, 0.25f);
  EXPECT_FLOAT_EQ(state().model.magnet->remanence, 1.1f);
  EXPECT_FLOAT_EQ(front().linmot_geom.row_length, 0.036f);
  EXPECT_FLOAT_EQ(front().linmot_geom.period_mm, 24.0f);
  EXPECT_EQ(front().linmot_geom.airgap_nodes_copy, front().linmot_geom.airgap_nodes);
  // The summary: the mesh width 0.99 mm in the step field, the counts right-aligned.
  ASSERT_EQ(log->summary.size(), 80u);
  EXPECT_EQ(log->summary.substr(20, 6), "0.9900");
  EXPECT_EQ(std::stoi(log->summary.substr(73, 6)), get_numel());
}

// A region that cannot be meshed (a stray chain ends inside the first magnet) after the chains
// were laid: a message, ierr 1, and the model and the linear-motor words as before the call.
TEST_F(MSectorLin, AFailedMeshPutsTheModelBack) {
  ASSERT_NO_FATAL_FAILURE(stator(3));
  float bx = 0.004f, by = -0.0045f;
  ndchn_line(0.003f, -0.0035f, bx, by, 3, 0.0f);
  const test::ModelPrint before = test::model_print();
  const LinmotGeom geom = front().linmot_geom;
  const TplGeomState tpl = ndchn_state().tpl;
  grf::view().max_dist = 0.25f;
  Row r;
  r.run();
  EXPECT_EQ(r.ierr, 1);
  EXPECT_TRUE(said(std::string(kMslMeshFailed)));
  EXPECT_TRUE(test::model_print() == before);
  EXPECT_TRUE(front().linmot_geom == geom);
  EXPECT_TRUE(ndchn_state().tpl == tpl);
  EXPECT_EQ(grf::view().max_dist, 0.25f);
}

// Without nodes only the contours are drawn: no element is stored.
TEST_F(MSectorLin, ContourModeStoresNoElements) {
  ASSERT_NO_FATAL_FAILURE(stator(3));
  const int numel = get_numel();
  control().ndchn_with_nodes = 0;
  Row r;
  r.run();
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(get_numel(), numel);
}

// Over the element budget (projected for every pole before the copies) the row is built again
// with a coarser node distance, written back into par(14).
TEST_F(MSectorLin, ElementBudgetCoarsensTheRow) {
  EXPECT_EQ(msl_element_budget(9), 24500);
  EXPECT_EQ(msl_element_budget(10), 52500);
  struct Step {
    float k, next;
  } steps[] = {{1.0f, 1.25f}, {2.5f, 2.75f}, {2.75f, 3.25f}};
  for (const Step& s : steps) EXPECT_FLOAT_EQ(msl_coarser_k(s.k), s.next);
  // A row of three poles without band meshes holds three times its pole. A budget one element
  // short of that is kept after one coarser pass; the node distance is written back.
  ASSERT_NO_FATAL_FAILURE(stator(3));
  const int numel0 = get_numel();
  Row fine;
  fine.par[14] = -1.0f;
  fine.run();
  ASSERT_EQ(fine.ierr, 0);
  const int row = get_numel() - numel0;
  restart();
  ASSERT_NO_FATAL_FAILURE(stator(3));
  Row r;
  r.par[14] = -1.0f;
  r.par[13] = 0.1f;  // taken as 1
  nodechain_m_sect_linear_budget(r.par, r.gpar, r.ipar, r.ierr, MslBudget{1, numel0 + row - 1});
  ASSERT_EQ(r.ierr, 0);
  EXPECT_EQ(r.par[13], 1.25f);
  EXPECT_EQ(state().model.cad_history->slot(2).values[13], 1.25f);
  EXPECT_LT(get_numel() - numel0, row);
  test::expect_closed_mesh();
}

}  // namespace m_sector_lin_test
}  // namespace quelm::model
