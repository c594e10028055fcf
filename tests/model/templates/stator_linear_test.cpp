#include "model/templates/stator_linear_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/mesh_model_helpers.h"
#include "model/regions/boundary_conditions.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/stator_linear_layout.h"
#include "model/templates/template_fixture.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"

namespace quelm::model {
namespace stator_linear_test {

// A flat stator strip: cells of 12 mm with 6 mm teeth, slot 20 mm high under a shoe (opening
// 1 mm high, 3 mm wide, 2 mm to the first fillet), yoke 8 mm, fillets of 1 mm, mesh height
// 1 mm, centre line in the slot.
struct Strip {
  //          XO    YO    H      H1    H2    SW    HJ    R1    R2    BZ     TW    rel   code
  TplPar par{5.0f, 4.0f, 20.0f, 1.0f, 2.0f, 3.0f, 8.0f, 1.0f, 1.0f, 12.0f, 6.0f, 1.0f, 1.0f,
             //    gap   centre line
             1.0f, 1.0f};
  TplGpar gpar{};
  TplIpar ipar{10, 3};
  int ierr = -7;

  float mm(int i) const { return par[static_cast<std::size_t>(i - 1)] * 0.001f; }
  int cells() const { return ipar[1]; }
  void run() { nodechain_slinear(par, gpar, ipar, ierr); }
  SlinDims dims(float gap = 0.0f) const { return slinear_dims(par, gap); }
};

struct NodeRef {
  int key;
  float x, y;
  int bc;
};

std::vector<NodeRef> nodes() {
  std::vector<NodeRef> out;
  const NodTable& t = db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.in_use(k)) out.push_back({k, t.x[u], t.y[u], t.bc[u]});
  }
  return out;
}

// Nodes whose coordinate `axis` (0 first, 1 second) equals v.
int nodes_at(int axis, float v) {
  int n = 0;
  for (const NodeRef& r : nodes())
    if (std::abs((axis == 0 ? r.x : r.y) - v) < 1e-7f) ++n;
  return n;
}

class StatorLinear : public test::TemplateFixture {
 protected:
  StatorLinear() : TemplateFixture("linear.I7") {}
  void SetUp() override {
    TemplateFixture::SetUp();
    control().ndchn_with_nodes = 1;
  }
  void restart() {
    fresh();
    control().ndchn_with_nodes = 1;
  }
  TemplateState& front() { return *state().model.templates; }
};

TEST_F(StatorLinear, MeshWidthOfTheAirGapIsRoundedByItsTable) {
  struct Case {
    float j, m;
  } cases[] = {{0.05f, 0.1f}, {0.2f, 0.2f},  {0.21f, 0.25f}, {0.4f, 0.4f}, {0.5f, 0.5f},
               {1.0f, 1.0f},  {2.0f, 2.0f}, {3.4f, 3.0f},   {3.6f, 4.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(slinear_mesh_width(c.j), c.m) << c.j;
  // From the mesh height: 2/3 of 1.5 mm is 0.99 mm -> 1 mm; no air gap takes 0.66 mm -> 1 mm.
  Strip s;
  s.par[13] = 1.5f;
  EXPECT_FLOAT_EQ(s.dims().m, 1.0f);
  s.par[13] = 0.0f;
  EXPECT_FLOAT_EQ(s.dims().j, 0.66f);
  // A registered air gap of the mover wins over the template's own.
  EXPECT_FLOAT_EQ(s.dims(0.003f).gap, 0.003f);
  // |par(12)| 0.1: f = 0.2^0.6, and the air-gap distance is the mesh width (4 f > 1).
  s.par[11] = -0.1f;
  s.par[13] = 1.5f;
  const SlinDims d = s.dims();
  EXPECT_FLOAT_EQ(d.f, 0.38073078f);
  EXPECT_FLOAT_EQ(d.w, 0.001f);
  EXPECT_FLOAT_EQ(d.d_iron, 4.0f * 0.001f * 0.38073078f);
}

TEST_F(StatorLinear, CoordinateCodeChoosesThePlaneAndTheAirGapLine) {
  struct Case {
    float code;
    bool rz;
    int stored;
    float y0_mm;  // the air-gap line
  } cases[] = {{1.0f, false, 1, 0.0f}, {2.0f, true, 2, 4.0f}, {1.5f, true, 1, 4.0f},
               {0.0f, false, 0, 4.0f}, {-2.0f, true, 2, 4.0f}};
  for (const Case& c : cases) {
    restart();
    Strip s;
    s.par[12] = c.code;
    s.run();
    SCOPED_TRACE(c.code);
    ASSERT_EQ(s.ierr, 0);
    EXPECT_EQ(control().coord_system, c.rz ? kCoordRz : kCoordCartesian);
    const LinmotGeom& g = front().linmot_geom;
    EXPECT_EQ(g.coord_code, c.stored);
    EXPECT_FLOAT_EQ(g.y0, c.y0_mm * 0.001f);
    // The air-gap corners of the strip: its start and its end on the air-gap line, the
    // coordinates exchanged in r-z.
    const float y0 = c.y0_mm * 0.001f, x0 = s.mm(1), end = x0 + 3 * s.mm(10);
    const AirgapCorners& ac = ndchn_state().tpl.airgap_corners;
    const float along_start = c.rz ? ac.ag_pair_stator.y[1] : ac.ag_pair_stator.x[1];
    const float across_start = c.rz ? ac.ag_pair_stator.x[1] : ac.ag_pair_stator.y[1];
    const float along_end = c.rz ? ac.ag_pair_stator.y[0] : ac.ag_pair_stator.x[0];
    EXPECT_FLOAT_EQ(along_start, x0);
    EXPECT_FLOAT_EQ(across_start, y0);
    EXPECT_FLOAT_EQ(along_end, end);
    // Every node lies in the strip, the yoke on the far side of the air-gap line.
    for (const NodeRef& r : nodes()) {
      const float along = c.rz ? r.y : r.x, across = c.rz ? r.x : r.y;
      EXPECT_GE(along, x0 - 1e-6f);
      EXPECT_LE(along, end + 1e-6f);
      EXPECT_GE(across, y0 - 1e-6f);
      EXPECT_LE(across, y0 + s.mm(3) + s.mm(7) + 1e-6f);
    }
  }
}

TEST_F(StatorLinear, ValueZeroLiesOnTheBackOfTheYokeOnly) {
  for (float code : {1.0f, 2.0f}) {
    restart();
    Strip s;
    s.par[12] = code;
    s.run();
    ASSERT_EQ(s.ierr, 0);
    const bool rz = code > 1.0f;
    const float back = (code == 1.0f ? 0.0f : s.mm(2)) + s.mm(3) + s.mm(7);
    int on_back = 0, zero_elsewhere = 0;
    for (const NodeRef& r : nodes()) {
      const float across = rz ? r.x : r.y;
      if (std::abs(across - back) < 1e-7f) {
        ++on_back;
        EXPECT_EQ(r.bc, kBcZero) << r.x << " " << r.y;
      } else if (r.bc == kBcZero) {
        ++zero_elsewhere;
      }
    }
    EXPECT_GT(on_back, 3 * 2);
    EXPECT_EQ(zero_elsewhere, 0) << code;
  }
}

TEST_F(StatorLinear, CellsAreCopiesOfOneCellAndTheStripMeshesSoundly) {
  struct Case {
    const char* name;
    float code, sw, h1, h2, r1, r2, centre;
  } cases[] = {
      {"x-y, shoe, fillets, centre line", 1.0f, 3.0f, 1.0f, 2.0f, 1.0f, 1.0f, 1.0f},
      {"r-z, shoe, fillets, centre line", 2.0f, 3.0f, 1.0f, 2.0f, 1.0f, 1.0f, 1.0f},
      {"x-y, no centre line", 1.0f, 3.0f, 1.0f, 2.0f, 1.0f, 1.0f, 0.0f},
      {"r-z, no centre line", 2.0f, 3.0f, 1.0f, 2.0f, 1.0f, 1.0f, 0.0f},
      {"closed slot", 1.0f, 0.0f, 1.0f, 2.0f, 1.0f, 1.0f, 1.0f},
      {"no fillets", 1.0f, 3.0f, 1.0f, 2.0f, 0.0f, 0.0f, 1.0f},
      {"shoe without opening height", 1.0f, 3.0f, 0.0f, 2.0f, 0.0f, 1.0f, 1.0f},
      {"open slot without shoe", 1.0f, 6.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    int per_cell = 0;
    for (int n : {1, 3}) {
      restart();
      Strip s;
      s.ipar[1] = n;
      s.par[12] = c.code;
      s.par[5] = c.sw;
      s.par[3] = c.h1;
      s.par[4] = c.h2;
      s.par[7] = c.r1;
      s.par[8] = c.r2;
      s.par[14] = c.centre;
      s.run();
      SCOPED_TRACE(std::string(c.name) + " n=" + std::to_string(n));
      ASSERT_EQ(s.ierr, 0);
      // Slot, opening and iron fill the whole strip.
      const double area = n * s.mm(10) * (s.mm(3) + s.mm(7));
      const test::MeshCheck m = test::expect_closed_mesh();
      EXPECT_NEAR(m.area, area, 1e-6 * area);
      if (n == 1) {
        per_cell = m.elements;
      } else {
        EXPECT_EQ(m.elements, n * per_cell);
      }
    }
  }
}

TEST_F(StatorLinear, AirGapLineCarriesTheNodesLeftForTheJoin) {
  Strip s;
  s.par[12] = 0.0f;  // x-y at y0 = 4 mm
  s.run();
  ASSERT_EQ(s.ierr, 0);
  const LinmotGeom& g = front().linmot_geom;
  EXPECT_EQ(g.airgap_nodes, nodes_at(1, s.mm(2)));
  EXPECT_FLOAT_EQ(g.length, 3 * s.mm(10));
  EXPECT_FLOAT_EQ(g.x0, s.mm(1));
  // The strip corners: yoke back and air gap at the start, then at the end.
  const float back = s.mm(2) + s.mm(3) + s.mm(7), end = s.mm(1) + 3 * s.mm(10);
  EXPECT_FLOAT_EQ(g.corner_x[0], s.mm(1));
  EXPECT_FLOAT_EQ(g.corner_y[0], back);
  EXPECT_FLOAT_EQ(g.corner_y[1], s.mm(2));
  EXPECT_FLOAT_EQ(g.corner_x[2], end);
  EXPECT_FLOAT_EQ(g.corner_y[3], back);
  // Without fillet at the slot bottom the back of the half cell has NINT(TW / dI) + N10 nodes.
  restart();
  Strip f;
  f.par[8] = 0.0f;
  f.ipar[1] = 1;
  f.run();
  ASSERT_EQ(f.ierr, 0);
  const SlinLayout lo = slinear_layout(f.dims());
  const int half = static_cast<int>(std::lround(f.mm(11) / lo.d.d_iron)) + lo.n[10];
  EXPECT_EQ(lo.n[8], half);
  EXPECT_EQ(nodes_at(1, f.mm(3) + f.mm(7)), 2 * half - 1);
}

TEST_F(StatorLinear, RecordsTheCallAndRegistersTheAirGapForTheMover) {
  Strip s;
  state().model.tpl_params->airgap = 7.0f;
  s.par[13] = 1.5f;
  s.run();
  ASSERT_EQ(s.ierr, 0);
  EXPECT_FLOAT_EQ(front().linmot_airgap, 0.0015f);
  EXPECT_EQ(state().model.tpl_params->airgap, 0.0f);
  EXPECT_EQ(control().model_part_idx, 1);
  const auto& tpl = ndchn_state().tpl;
  EXPECT_EQ(tpl.stator_rotor_present[1], 3);
  EXPECT_EQ(tpl.tpl_counts[0], 10);
  EXPECT_EQ(tpl.tpl_counts[1], 3);
  EXPECT_EQ(state().base.machine->tot_num_slot, 10);
  EXPECT_FLOAT_EQ(tpl.airgap_mesh_width, 0.001f);
  const CadParamHistory::Slot& h = state().model.cad_history->slot(1);
  EXPECT_EQ(h.values[9], 12.0f);
  EXPECT_EQ(h.labels[9].text(), "Stator width(slot+tooth width) BZ[mm] m.");
  EXPECT_EQ(h.labels[12].text(), "Coordinate System x/y (1) or r/z (2)  m.");
  EXPECT_EQ(h.ints[1], 3);
  // The summary shows the mesh width in millimetres.
  EXPECT_EQ(log->summary.rfind(" Airgap mesh width: 1.0000 [Degr] Elements Model: ", 0), 0u)
      << log->summary;
  // A second strip with the mover's gap registered keeps that gap.
  restart();
  front().linmot_airgap = 0.003f;
  Strip t;
  t.run();
  ASSERT_EQ(t.ierr, 0);
  EXPECT_FLOAT_EQ(front().linmot_airgap, 0.003f);
  EXPECT_EQ(log->summary.rfind(" Airgap mesh width: 2.0000", 0), 0u) << log->summary;
}

TEST_F(StatorLinear, RefusalsLeaveTheModelAndTheLinearWordsAsTheyWere) {
  struct Case {
    const char* name;
    int index;  // 0: the count ipar[which]; else the parameter (1-based)
    int which;
    float value;
    std::string message;  // empty: no message
  } cases[] = {
      {"no teeth", 0, 0, 0.0f, " TOT_TOOTH = 0 "},
      {"no cells", 0, 1, 0.0f, ""},
      {"no cell width", 10, 0, 0.0f, ""},
      {"tooth as wide as the cell", 11, 0, 12.0f, " Tooth width TW .GE. width BZ "},
      {"opening wider than the slot", 6, 0, 6.5f, " Slot opening SW wider than the slot "},
      {"slot not above the shoe", 3, 0, 3.0f, " Slot height H .LE. shoe height + R2 "},
      {"no yoke", 7, 0, 0.0f, " Yoke height HJ = 0 "},
  };
  for (const Case& c : cases) {
    restart();
    front().linmot_airgap = 0.0f;
    const TplGeomState tpl0 = ndchn_state().tpl;
    grf::view().max_dist = 0.37f;
    Strip s;
    if (c.index == 0) {
      s.ipar[static_cast<std::size_t>(c.which)] = static_cast<int>(c.value);
    } else {
      s.par[static_cast<std::size_t>(c.index - 1)] = c.value;
    }
    s.run();
    SCOPED_TRACE(c.name);
    EXPECT_EQ(s.ierr, 1);
    if (c.message.empty()) {
      EXPECT_TRUE(messages.empty());
    } else {
      EXPECT_TRUE(said(c.message));
    }
    EXPECT_TRUE(nodes().empty());
    EXPECT_EQ(front().linmot_airgap, 0.0f);
    EXPECT_TRUE(ndchn_state().tpl == tpl0);
    EXPECT_EQ(state().model.cad_history->slot(1).values[9], 0.0f);
    EXPECT_EQ(grf::view().max_dist, 0.37f);
  }
}

TEST_F(StatorLinear, WithoutNodesOnlyTheContourIsDrawnAndThePickDistanceComesBack) {
  control().ndchn_with_nodes = 0;
  grf::view().max_dist = 0.37f;
  Strip s;
  s.run();
  EXPECT_EQ(s.ierr, 0);
  EXPECT_TRUE(nodes().empty());
  EXPECT_EQ(front().linmot_geom.airgap_nodes, 0);  // nothing left for a join
  EXPECT_EQ(grf::view().max_dist, 0.37f);
  control().ndchn_with_nodes = 1;
  s.run();
  EXPECT_EQ(s.ierr, 0);
  EXPECT_FALSE(nodes().empty());
  EXPECT_EQ(grf::view().max_dist, 0.37f);
}

}  // namespace stator_linear_test
}  // namespace quelm::model
