#include "model/templates/gw_stator_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/model_db.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/template_fixture.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/template_state.h"

namespace quelm::model {
namespace gw_stator_test {

// An eight-pole current-sheet stator: outside 80 mm, bore 50 mm, air gap share 1 mm (g 1.5 mm),
// mesh factors 2.6 near the gap (ten intervals on the bore arc: 11 nodes, made 12) and 1 in
// the yoke, 100 kA/m, 10 turns, one winding per cell.
struct Gw {
  //           Ra     Ri     h     fgap  frest A      w      wdg
  TplPar par{80.0f, 50.0f, 1.0f, 2.6f, 1.0f, 100.0f, 10.0f, 1.0f};
  TplGpar gpar{};
  TplIpar ipar{8, 1};
  int ierr = -7;

  void run() { nodechain_gw_stator(par, gpar, ipar, ierr); }
  GwDims dims() const { return gw_dims(par, gpar, ipar); }
  float alpha() const { return kTwoPi / static_cast<float>(ipar[0]); }
  float g() const { return par[2] * 0.0015f; }
  float ri() const { return par[1] * 0.001f; }
  float ra() const { return par[0] * 0.001f; }
  // The centre of cell c of pitch p (both 1-based) of `cells`.
  FloatPoint cell_centre(int c, int cells, int p = 1) const {
    const float phi = (static_cast<float>(p - 1) + (static_cast<float>(c) - 0.5f) /
                                                       static_cast<float>(cells)) * alpha() +
                      gpar[2] * kPi / 180.0f;
    const float r = ri() - g() / 6.0f;
    return {r * std::cos(phi), r * std::sin(phi)};
  }
};

int& kept_arc_nodes() { return state().model.templates->gw_arc_nodes; }

// The signed current (direction x current x turns) that the cell's region carries, from the
// current density of its superelement and the winding of its coil side.
struct CellCurrent {
  int winding = 0;
  int dir = 0;
  float current = 0.0f;
  float density = 0.0f;
  std::string name;
};

CellCurrent cell_current(FloatPoint p) {
  CellCurrent c;
  const test::MeshRegion r = test::mesh_region_at(p.x, p.y);
  if (r.sr <= 0) return c;
  const auto sr = static_cast<std::size_t>(r.sr);
  c.winding = db().sr_table.wbkey[sr];
  c.dir = db().sr_table.curdir[sr];
  const Name4& n = db().sr_table.name[sr];
  c.name.assign(n.begin(), n.end());
  if (c.winding > 0) c.current = db().wb_table.cur_re[static_cast<std::size_t>(c.winding)];
  c.density = db().se_table.curd_re[static_cast<std::size_t>(r.se)];
  return c;
}

int windings_in_use() {
  int n = 0;
  for (int k = 1; k <= db().wb_table.hwm; ++k)
    if (db().wb_table.in_use(k)) ++n;
  return n;
}

class GwStator : public test::TemplateFixture {
 protected:
  void SetUp() override {
    TemplateFixture::SetUp();
    control().ndchn_with_nodes = 1;
  }
};

// The air-gap arc count: a computed odd count is made even and the uncorrected one kept; a
// later call takes the kept count whatever its radii; the line with the count is written.
TEST_F(GwStator, AnOddArcCountIsMadeEvenAndTheUncorrectedOneKept) {
  struct Case {
    float ri;       // bore radius, mm
    int kept_in;    // `gw_arc_nodes` before the call
    int kept_out;   // after it
    int cells;
  } cases[] = {
      {50.0f, 0, 11, 11},   // computed 11, built with 12 nodes
      {60.0f, 11, 11, 11},  // the kept 11 again, though 60 mm computes 13
      {50.0f, 14, 14, 13},  // an even kept count is built as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ri);
    fresh();
    control().ndchn_with_nodes = 1;
    kept_arc_nodes() = c.kept_in;
    Gw gw;
    gw.par[1] = c.ri;
    gw.run();
    ASSERT_EQ(gw.ierr, 0);
    EXPECT_EQ(kept_arc_nodes(), c.kept_out);
    EXPECT_TRUE(said(gw_arc_count_line(c.cells + 1)));
    EXPECT_EQ(windings_in_use(), c.cells);
    // Every cell is its own coil side, named by its number.
    for (int cell = 1; cell <= c.cells; ++cell) {
      const CellCurrent cc = cell_current(gw.cell_centre(cell, c.cells));
      EXPECT_GT(cc.winding, 0) << cell;
      char name[16];
      std::snprintf(name, sizeof name, "%4d", cell);
      EXPECT_EQ(cc.name, name);
    }
  }
  const GwCounts c = gw_counts(Gw{}.dims(), 0);
  EXPECT_EQ(c.arc_uncorrected, 11);
  EXPECT_EQ(c.nn[2], 12);
}

// The yoke's node counts: the radial parts never fall below two nodes, the outer arc has no
// minimum.
TEST(GwCounts, RadialPartsKeepTwoNodesTheOuterArcHasNoMinimum) {
  Gw gw;
  gw.par[0] = 58.0f;   // Ra 1.16 Ri: 1.5 |Ra - 1.15 Ri| / g rounds to 1
  gw.par[3] = 500.0f;  // a coarse air gap: 0.15 Ri / 1.4 / g / 500 rounds to 0
  gw.par[4] = 1000.0f; // a coarse yoke: the outer arc rounds to 0 intervals
  const GwCounts c = gw_counts(gw.dims(), 0);
  EXPECT_EQ(c.nn[0], 1);
  EXPECT_EQ(c.nn[1], 2);
  EXPECT_EQ(c.nn[3], 2);
  EXPECT_EQ(c.nn[2], 2);  // 1 node, made even
}

// Eight nodes on the bore arc give seven cells: stepping two cells from the middle one puts
// windings 3, 7, 4, 1, 5, 2, 6 into cells 1 to 7 with the cosine currents and directions
// alternating from +1; the signed current follows one negative half wave over the pitch.
TEST_F(GwStator, SevenCellsCarryACosineSteppedTwoCellsAtATime) {
  Gw gw;
  gw.par[3] = 2.6f * 10.0f / 6.0f;  // six intervals: 7 nodes, made 8
  gw.run();
  ASSERT_EQ(gw.ierr, 0);
  ASSERT_TRUE(said(gw_arc_count_line(8)));
  const int winding_of_cell[] = {3, 7, 4, 1, 5, 2, 6};
  const float b = gw.ri() * gw.alpha() / 7.0f;
  const float i0 = b * 100000.0f / 10.0f;
  std::vector<CellCurrent> cells;
  for (int cell = 1; cell <= 7; ++cell) {
    SCOPED_TRACE(cell);
    const int k = winding_of_cell[cell - 1];
    EXPECT_EQ(gw_winding_cell(k, 7).cell, cell);
    const CellCurrent cc = cell_current(gw.cell_centre(cell, 7));
    EXPECT_EQ(cc.winding, k);  // the windings are made in the order k
    EXPECT_EQ(cc.dir, cell % 2 == 1 ? 1 : -1);
    EXPECT_NEAR(cc.current, i0 * std::cos(kTwoPiDouble * (k - 1) / 7.0), 1e-4 * i0);
    cells.push_back(cc);
  }
  // dir x current x turns / area with cells of one area: proportional to -sin(pi x).
  for (int cell = 1; cell <= 7; ++cell) {
    const double x = (cell - 0.5) / 7.0;
    EXPECT_NEAR(cells[cell - 1].density / cells[3].density, std::sin(kPiDouble * x), 2e-3)
        << cell;
  }
  EXPECT_LT(cells[3].density, 0.0f);
}

// The radial sides are split at 1.15 Ri only when Ra is above 1.3 Ri: a split side holds the
// nodes of both parts, its outer part starting with a half interval.
TEST_F(GwStator, TheRadialSidesAreSplitOnlyAboveOnePointThreeTimesTheBore) {
  struct Case {
    float ra;
    bool split;
  } cases[] = {{65.0f, false}, {65.5f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ra);
    fresh();
    control().ndchn_with_nodes = 1;
    Gw gw;
    gw.par[0] = c.ra;
    gw.par[3] = 1.0f;  // five nodes on the outer part of a split side
    gw.run();
    ASSERT_EQ(gw.ierr, 0);
    const GwCounts n = gw_counts(gw.dims(), 0);
    int on_side = 0;
    float outermost_gap = 1.0f;
    const NodTable& t = db().nod_table;
    for (int k = 1; k <= t.hwm; ++k) {
      if (!t.in_use(k)) continue;
      float x = 0.0f, y = 0.0f;
      node_xy(k, x, y);
      if (std::fabs(y) > 1e-7f || x < gw.ri() - 1e-7f) continue;
      ++on_side;
      if (x < gw.ra() - 1e-7f) outermost_gap = std::min(outermost_gap, gw.ra() - x);
    }
    EXPECT_EQ(on_side, c.split ? n.nn[3] + n.nn[1] - 1 : n.nn[1]);
    const float outer_part = c.split ? gw.ra() - 1.15f * gw.ri() : gw.ra() - gw.ri();
    const int outer_nodes = c.split ? n.nn[3] : n.nn[1];
    const float first = outer_part / static_cast<float>(outer_nodes - 1) * (c.split ? 0.5f : 1.0f);
    EXPECT_NEAR(outermost_gap, first, 1e-7f);
    test::expect_closed_mesh();
  }
}

// Input that cannot be built: nothing is laid, the pick distance and the window words stay,
// the counts are stored; each says why (nothing to build by the field).
TEST_F(GwStator, RefusalsBuildNothing) {
  struct Case {
    const char* what;
    int par_index;  // 1-based; 0: the counts
    float value;
    int q, n;
    const char* message;  // nullptr: silent
  } cases[] = {
      {"no poles", 0, 0.0f, 0, 1, " GWStator: poles on the circle = 0: no pole pitch "},
      {"none built", 0, 0.0f, 8, 0, " GWStator: poles built = 0: no pole to build "},
      {"more built than exist", 0, 0.0f, 8, 9, " More poles to build than on the circle "},
      {"no outer radius", 1, 0.0f, 8, 1, " GWStator: Ra = 0 mm: no outer radius to build on "},
      {"no air gap", 3, 0.0f, 8, 1, " GWStator: mesh height = 0 mm: no air gap to mesh "},
      {"bore at the outside", 2, 80.0f, 8, 1, " Inner radius Ri >= outer radius Ra "},
      {"gap through the bore", 3, 75.0f, 8, 1, " Mesh height not below Ri "},
      {"air-gap mesh factor 0", 4, 0.0f, 8, 1, " Mesh factor <= 0 "},
      {"yoke mesh factor 0", 5, 0.0f, 8, 1, " Mesh factor <= 0 "},
      {"no turns", 7, 0.4f, 8, 1, " Number of turns < 1 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    control().ndchn_with_nodes = 1;
    grf::view().max_dist = 0.012f;
    Gw gw;
    gw.ipar = {c.q, c.n};
    if (c.par_index > 0) gw.par[static_cast<std::size_t>(c.par_index - 1)] = c.value;
    const TplPar par_in = gw.par;
    gw.run();
    EXPECT_EQ(gw.ierr, 1);
    EXPECT_EQ(get_numnc(), 0);
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(kept_arc_nodes(), 0);
    EXPECT_EQ(grf::view().max_dist, 0.012f);
    EXPECT_EQ(gw.par, par_in);
    EXPECT_EQ(ndchn_state().tpl.tpl_counts[0], c.q);
    EXPECT_EQ(ndchn_state().tpl.tpl_counts[1], c.n);
    if (c.message == nullptr) {
      EXPECT_TRUE(messages.empty()) << messages.front();
    } else {
      EXPECT_TRUE(said(c.message));
    }
  }
}

// One pitch, two pitches and the whole circle: a closed mesh of the annulus share, the element
// count of one pitch times the pitches, the copies' currents reversed, the end corners on the
// last pitch and the period kind by the parity of the pitches.
TEST_F(GwStator, PitchesAreCopiedWithReversedCurrents) {
  int one_pitch = 0;
  struct Case {
    int generated;
    int period_kind;
  } cases[] = {{1, 3}, {2, 4}, {3, 3}, {8, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.generated);
    fresh();
    control().ndchn_with_nodes = 1;
    grf::view().max_dist = 0.012f;
    Gw gw;
    gw.ipar = {8, c.generated};
    gw.run();
    ASSERT_EQ(gw.ierr, 0);
    EXPECT_EQ(grf::view().max_dist, 0.012f);
    const double inner = gw.ri() - 2.0 * gw.g() / 3.0;
    const double area = kPiDouble * (gw.ra() * gw.ra() - inner * inner) * c.generated / 8.0;
    test::expect_sound_mesh(area, 2e-3);
    if (c.generated == 1) one_pitch = get_numel();
    EXPECT_EQ(get_numel(), one_pitch * c.generated);
    EXPECT_EQ(ndchn_state().tpl.period_bcond_kind, c.period_kind);
    for (int p = 2; p <= c.generated; ++p) {
      const CellCurrent first = cell_current(gw.cell_centre(4, 11, 1));
      const CellCurrent copy = cell_current(gw.cell_centre(4, 11, p));
      EXPECT_NEAR(copy.density, (p % 2 == 0 ? -1.0f : 1.0f) * first.density,
                  1e-3f * std::fabs(first.density))
          << p;
    }
    const AirgapCorners& ac = ndchn_state().tpl.airgap_corners;
    const float end = gw.alpha() * static_cast<float>(c.generated);
    EXPECT_NEAR(ac.px(0), inner * std::cos(end), 1e-6);
    EXPECT_NEAR(ac.py(0), inner * std::sin(end), 1e-6);
    EXPECT_NEAR(ac.px(1), inner, 1e-6);
    EXPECT_NEAR(ac.py(1), 0.0, 1e-6);
  }
}

// A reference angle turns the whole part: the chains, the meshed regions, the windings and the
// corners.
TEST_F(GwStator, TheReferenceAngleTurnsEverything) {
  Gw gw;
  gw.gpar[2] = 30.0f;
  gw.ipar = {8, 2};
  gw.run();
  ASSERT_EQ(gw.ierr, 0);
  test::expect_closed_mesh();
  EXPECT_EQ(windings_in_use(), 11);
  for (int cell = 1; cell <= 11; ++cell) {
    const CellCurrent cc = cell_current(gw.cell_centre(cell, 11));
    EXPECT_GT(cc.winding, 0) << cell;
    EXPECT_NE(cc.density, 0.0f) << cell;
  }
  // The yoke is linear iron.
  const float r = 0.5f * (gw.ra() + gw.ri()), phi = 0.5f * gw.alpha() + kPi / 6.0f;
  const test::MeshRegion yoke = test::mesh_region_at(r * std::cos(phi), r * std::sin(phi));
  ASSERT_GT(yoke.sr, 0);
  EXPECT_FLOAT_EQ(yoke.reluc, 1e-9f);
  const AirgapCorners& ac = ndchn_state().tpl.airgap_corners;
  const double inner = gw.ri() - 2.0 * gw.g() / 3.0;
  EXPECT_NEAR(ac.px(1), inner * std::cos(kPiDouble / 6.0), 1e-6);
  EXPECT_NEAR(ac.py(1), inner * std::sin(kPiDouble / 6.0), 1e-6);
}

// Winding choice 2 hands the winding to the generator: a phase per cell, the current of one
// cell's turns carrying the sheet over the cell's width, coil sides in every cell of the model
// with the directions reversed from one pitch to the next. Any other choice winds per cell.
TEST_F(GwStator, WindingChoiceTwoLetsTheGeneratorWind) {
  struct Case {
    float choice;
    bool generator;
  } cases[] = {{2.0f, true}, {1.0f, false}, {0.0f, false}, {3.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    fresh();
    control().ndchn_with_nodes = 1;
    Gw gw;
    gw.par[3] = 2.6f * 10.0f / 6.0f;  // seven cells
    gw.par[7] = c.choice;
    gw.ipar = {8, 2};
    gw.run();
    ASSERT_EQ(gw.ierr, 0);
    EXPECT_EQ(windings_in_use(), 7);
    const float b = gw.ri() * gw.alpha() / 7.0f;
    for (int cell = 1; cell <= 7; ++cell) {
      SCOPED_TRACE(cell);
      const CellCurrent first = cell_current(gw.cell_centre(cell, 7, 1));
      const CellCurrent second = cell_current(gw.cell_centre(cell, 7, 2));
      EXPECT_GT(first.winding, 0);
      EXPECT_EQ(second.winding, first.winding);
      EXPECT_EQ(second.dir, -first.dir);
      if (c.generator) {
        EXPECT_NEAR(first.current, b * 100000.0f / 10.0f, 1e-3f);
      }
    }
  }
}

// Without meshing the outline is drawn only: no mesh, no winding, no corners.
TEST_F(GwStator, TheOutlineAloneWithoutMeshing) {
  control().ndchn_with_nodes = 0;
  Gw gw;
  gw.ipar = {8, 2};
  gw.run();
  EXPECT_EQ(gw.ierr, 0);
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(windings_in_use(), 0);
  EXPECT_EQ(ndchn_state().tpl.airgap_corners, AirgapCorners{});
}

}  // namespace gw_stator_test
}  // namespace quelm::model
