#include "model/templates/linmot4_template.h"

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
#include "model/chains/ndchn_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/model_db.h"
#include "model/materials/magnet_defaults.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/linmot4_layout.h"
#include "model/templates/subregion_elements.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_fixture.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {
namespace linmot4_test {

// A small flat motor: 6 slot pitches of 3.95 mm (teeth 1.95 mm), slots 6 mm deep under a
// 0.8 mm opening, yoke 10 mm, ends 6 mm long with 2 mm steps, bore at 10 mm; the mover carries
// 4 poles of 10 mm with 3 mm magnets (90 % of the pitch) on a 3 mm yoke from 2 mm; air gap 2 mm.
struct Motor {
  //          LA      H     SW    H1    HJ     TW     TWE   LE    HE    DA     HM    TP
  TplPar par{100.0f, 6.0f, 2.0f, 0.8f, 10.0f, 1.95f, 2.0f, 6.0f, 2.0f, 20.0f, 3.0f, 10.0f,
             // BM  HJM   DI    fill  nodedist centre line
             90.0f, 3.0f, 4.0f, 0.0f, 1.0f,    1.0f};
  TplGpar gpar{};
  TplIpar ipar{6, 4};
  int ierr = -7;

  void run() { nodechain_lim(par, gpar, ipar, ierr); }
  Lim4Dims dims() const { return lim4_dims(par, gpar, ipar); }
};

class Linmot4 : public test::TemplateFixture {
 protected:
  Linmot4() : TemplateFixture("linmot.I7") {}
  void SetUp() override {
    TemplateFixture::SetUp();
    control().ndchn_with_nodes = 1;
  }
  void restart() {
    fresh();
    control().ndchn_with_nodes = 1;
  }
};

// Element area of each subregion by name.
std::map<std::string, double> subregion_areas() {
  std::map<std::string, double> out;
  for (const test::SubregionElement& e : test::subregion_elements()) {
    int type = 0;
    out[e.name] += test::element_area(test::corners_of(e.k, type));
  }
  return out;
}

struct NodeAt {
  int key;
  float x, y;
  int bc, partner;
};

std::vector<NodeAt> nodes_on_line_y(float y) {
  std::vector<NodeAt> out;
  const NodTable& t = db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.in_use(k) && std::abs(t.y[u] - y) < 1e-6f)
      out.push_back({k, t.x[u], t.y[u], t.bc[u], std::abs(t.per_nd[u])});
  }
  return out;
}

// The main paths: every variant is one closed conforming mesh over the whole model, the
// stator x-levels from the axis to the back of the yoke along the full length.
TEST_F(Linmot4, EveryVariantMeshesTheWholeModelSoundly) {
  struct Case {
    const char* name;
    float la, bm, tp, da, he, shift;
    int n, k;
  } cases[] = {
      {"flat, gaps", 100.0f, 90.0f, 10.0f, 20.0f, 2.0f, 0.0f, 6, 4},
      {"tubular", 1.0f, 90.0f, 10.0f, 20.0f, 2.0f, 0.0f, 6, 4},
      {"odd poles, full pitch", 100.0f, 100.0f, 10.0f, 20.0f, 2.0f, 0.0f, 6, 3},
      {"mover longer than the stator", 100.0f, 80.0f, 10.0f, 20.0f, 2.0f, 0.0f, 6, 6},
      {"magnets into the bore", 100.0f, 90.0f, 10.0f, 15.8f, 2.0f, 0.0f, 6, 4},
      {"no end step", 100.0f, 90.0f, 10.0f, 20.0f, 0.0f, 0.0f, 6, 4},
      {"no slot", 100.0f, 90.0f, 10.0f, 20.0f, 2.0f, 0.0f, 0, 1},
      {"one slot", 100.0f, 90.0f, 10.0f, 20.0f, 2.0f, 0.0f, 1, 1},
      {"shifted mover", 100.0f, 90.0f, 10.0f, 20.0f, 2.0f, 3.0f, 6, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    Motor m;
    m.par[0] = c.la;
    m.par[12] = c.bm;
    m.par[11] = c.tp;
    m.par[9] = c.da;
    m.par[8] = c.he;
    m.gpar[2] = c.shift;
    m.ipar = {c.n, c.k};
    const Lim4Dims d = m.dims();
    m.run();
    ASSERT_EQ(m.ierr, 0);
    const double inner = d.xm1 > d.xa + 1e-5f ? d.xa : d.xm1;
    test::expect_sound_mesh((d.x3 - inner) * d.l, 1e-4);
    EXPECT_EQ(control().coord_system, c.la == 1.0f ? kCoordRz : kCoordCartesian);
    EXPECT_EQ(ndchn_state().tpl.period_bcond_kind, c.k % 2 != 0 ? 3 : 4);
    EXPECT_EQ(ndchn_state().tpl.slot_layer_count, c.n >= 2 ? 2 : 1);
  }
}

// Each subregion holds what its areas make: stator yoke, teeth, the two end pieces with their
// rounded steps, mover yoke and the magnets of either sign.
TEST_F(Linmot4, SubregionAreasAreThoseOfTheirParts) {
  struct Case {
    float bm, tp;
    int k;
    float magnet_mm;  // magnet width
  } cases[] = {{80.0f, 20.0f, 2, 16.0f}, {100.0f, 20.0f, 2, 20.0f}, {90.0f, 10.0f, 3, 9.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bm);
    restart();
    Motor m;
    m.par[12] = c.bm;
    m.par[11] = c.tp;
    m.ipar[1] = c.k;
    const Lim4Dims d = m.dims();
    m.run();
    ASSERT_EQ(m.ierr, 0);
    std::map<std::string, double> a = subregion_areas();
    const double n = d.slots, he = d.he, bm = c.magnet_mm * 0.001;
    const double rel = 1e-3;
    EXPECT_NEAR(a["Stjo"], (2 * he + n * d.e) * d.hj, rel * a["Stjo"]);
    EXPECT_NEAR(a["StZa"], n * d.tw * d.h, rel * a["StZa"]);
    EXPECT_NEAR(a["end "], 2 * (d.h * he + he * d.le - he * he), rel * a["end "]);
    EXPECT_NEAR(a["R-j "], c.k * d.tp * d.hjm, rel * a["R-j "]);
    EXPECT_NEAR(a["P-PO"], (c.k + 1) / 2 * bm * d.hm, rel * a["P-PO"]);
    EXPECT_NEAR(a["N-PO"], c.k / 2 * bm * d.hm, rel * a["N-PO"]);
    EXPECT_NEAR(a["P-PO"] + a["N-PO"], c.k * bm * d.hm, rel * c.k * bm * d.hm);
  }
}

// The magnets point across the air gap, the odd poles one way and the even ones the other; the
// iron has its permeability.
TEST_F(Linmot4, MagnetsAlternateAcrossTheAirGap) {
  state().model.magnet->remanence = 1.2f;
  Motor m;
  m.run();
  ASSERT_EQ(m.ierr, 0);
  int odd = 0, even = 0;
  for (const test::SubregionElement& e : test::subregion_elements()) {
    if (e.name == "P-PO") {
      ++odd;
      EXPECT_NEAR(e.magnet_angle, 0.0, 1e-4);
      EXPECT_EQ(e.colour, 1);
    } else if (e.name == "N-PO") {
      ++even;
      EXPECT_NEAR(std::abs(e.magnet_angle), 3.14159265, 1e-4);
      EXPECT_EQ(e.colour, 2);
    }
  }
  EXPECT_GT(odd, 0);
  EXPECT_GT(even, 0);
  // The iron subregions have the iron's reluctivity, far below that of the air regions.
  double air = 0.0, iron = 0.0;
  for (const test::SubregionElement& e : test::subregion_elements()) {
    if (e.name.empty()) air = std::max(air, e.reluc);
    if (e.name == "Stjo" || e.name == "StZa" || e.name == "end " || e.name == "R-j ")
      iron = std::max(iron, e.reluc);
  }
  EXPECT_GT(iron, 0.0);
  EXPECT_LT(iron * 500.0, air);
}

// The magnet width rule: percent of the pole pitch, a width in mm below the pitch, else the
// whole pitch.
TEST(Linmot4Dims, MagnetWidthFromTheWidthWord) {
  struct Case {
    float tp, code, bm_mm;
    bool gaps;
  } cases[] = {
      {20.0f, 80.0f, 16.0f, true},
      {20.0f, 100.0f, 20.0f, false},
      {200.0f, 150.0f, 150.0f, true},
      {120.0f, 150.0f, 120.0f, false},
      {20.0f, 99.0f, 19.8f, true},
  };
  for (const Case& c : cases) {
    Motor m;
    m.par[11] = c.tp;
    m.par[12] = c.code;
    const Lim4Dims d = m.dims();
    EXPECT_NEAR(d.bm, c.bm_mm * 0.001f, 1e-7f) << c.tp << " " << c.code;
    EXPECT_EQ(d.gaps, c.gaps) << c.tp << " " << c.code;
  }
}

// The air-gap node distance and its correction of a negative air gap; the iron factor.
TEST(Linmot4Dims, AirGapNodeDistance) {
  struct Case {
    float da, nodedist;
    float s_mm, gt_mm, di_mm, fn;
  } cases[] = {
      {22.0f, 1.0f, 1.0f, 3.0f, 4.0f, 1.0f},    // ag 3 mm: 0.4 ag above 1 mm
      {20.0f, 0.5f, 0.8f, 2.0f, 4.0f, 1.0f},    // ag 2 mm
      {15.8f, 2.0f, 0.4f, 1.0f, 2.0f, 1.5157166f},  // ag -0.1 mm
  };
  for (const Case& c : cases) {
    Motor m;
    m.par[9] = c.da;
    m.par[16] = c.nodedist;
    const Lim4Dims d = m.dims();
    EXPECT_NEAR(d.s, c.s_mm * 0.001f, 1e-8f) << c.da;
    EXPECT_NEAR(d.gt, c.gt_mm * 0.001f, 1e-8f) << c.da;
    EXPECT_NEAR(d.di, c.di_mm * 0.001f, 1e-8f) << c.da;
    EXPECT_NEAR(d.fn, c.fn, 1e-5f) << c.da;
    EXPECT_NEAR(d.ai, 3.0f * c.fn * d.s, 1e-8f) << c.da;
  }
}

// The model length and the mover start: a mover longer than the stator sets the length and
// starts at the lower edge whatever the shift says.
TEST(Linmot4Dims, LengthsOfModelAndMover) {
  Motor m;
  m.gpar[2] = 1.0f;
  Lim4Dims d = m.dims();
  EXPECT_NEAR(d.f, 0.01185f, 1e-7f);  // N e / 2 above 1.2 LE
  EXPECT_NEAR(d.l, 0.0474f, 1e-7f);
  EXPECT_NEAR(d.c, (0.0474f - 0.04f) / 2.0f + 0.001f, 1e-7f);
  m.ipar[1] = 6;
  d = m.dims();
  EXPECT_NEAR(d.l, 0.06f, 1e-7f);
  EXPECT_NEAR(d.f, (0.06f - 6 * 0.00395f) / 2.0f, 1e-7f);
  EXPECT_EQ(d.c, 0.0f);
  m.ipar = {1, 1};
  d = m.dims();
  EXPECT_NEAR(d.f, 1.2f * 0.006f, 1e-7f);  // 1.2 LE above N e / 2
}

// Every segment between two points is laid once, and the opposite sides of each block and the
// two periodic edges get equal node counts.
TEST(Linmot4Layout, NoSegmentIsLaidTwice) {
  for (int k : {3, 6}) {
    Motor m;
    m.ipar[1] = k;
    const Lim4Layout lo = lim4_layout(m.dims());
    auto same = [](TplPoint p, TplPoint q) {
      return std::abs(p.x - q.x) < 1e-6 && std::abs(p.y - q.y) < 1e-6;
    };
    for (std::size_t i = 0; i < lo.chains.size(); ++i) {
      for (std::size_t j = i + 1; j < lo.chains.size(); ++j) {
        const TplChain &a = lo.chains[i], &b = lo.chains[j];
        EXPECT_FALSE((same(a.a, b.a) && same(a.b, b.b)) || (same(a.a, b.b) && same(a.b, b.a)))
            << i << " " << j;
      }
    }
  }
}

// The two ends in the direction of motion are paired node by node with the periodic kind of
// the pole count; the mover side and the back of the stator hold value zero.
TEST_F(Linmot4, TheTwoEndsArePairedNodeByNode) {
  for (int k : {3, 4, 6}) {
    SCOPED_TRACE(k);
    restart();
    Motor m;
    m.ipar[1] = k;
    const Lim4Dims d = m.dims();
    m.run();
    ASSERT_EQ(m.ierr, 0);
    const int kind = k % 2 != 0 ? 3 : 4;

    const std::vector<NodeAt> lower = nodes_on_line_y(0.0f), upper = nodes_on_line_y(d.l);
    ASSERT_EQ(lower.size(), upper.size());
    ASSERT_GT(lower.size(), 10u);
    // The upper edge carries the code; each node is paired with the node below it.
    int paired = 0;
    for (const NodeAt& n : upper) {
      if (n.x < 0.0002f || n.x > d.x3 - 1e-6f) continue;  // the corners hold value zero
      ++paired;
      EXPECT_EQ(n.bc, kind) << n.x;
      ASSERT_GT(n.partner, 0) << n.x;
      const auto p = static_cast<std::size_t>(n.partner);
      EXPECT_NEAR(db().nod_table.x[p], n.x, 1e-6f);
      EXPECT_NEAR(db().nod_table.y[p], 0.0f, 1e-6f);
    }
    EXPECT_EQ(paired, static_cast<int>(lower.size()) - 2);
  }
}

// The words the motor leaves: record, machine, coil references, history and summary line.
TEST_F(Linmot4, LeavesItsWordsAndTheSummary) {
  grf::view().max_dist = 0.0042f;
  Motor m;
  m.par[9] = 22.0f;   // ag 3 mm: node distance 1 mm
  m.par[15] = 120.0f;  // fill factor
  m.ipar = {6, 3};
  m.run();
  ASSERT_EQ(m.ierr, 0);
  const TplParamRec& rec = *state().model.tpl_params;
  EXPECT_EQ(rec.magn_fill, 100.0f);
  EXPECT_EQ(rec.magn_width, 90.0f);
  EXPECT_FLOAT_EQ(rec.magn_p_width, 0.01f);
  EXPECT_FLOAT_EQ(rec.length_end, 0.006f);
  EXPECT_NEAR(rec.airgap, 0.003f, 1e-8f);
  EXPECT_EQ(rec.npols_gen, 3.0f);
  const MachineParam& machine = *state().base.machine;
  EXPECT_FLOAT_EQ(machine.arm_length, 0.1f);
  EXPECT_EQ(machine.tot_num_slot, 6);
  EXPECT_EQ(machine.npols_gen, 3);
  EXPECT_EQ(machine.num_pol_pair, 2);
  EXPECT_FLOAT_EQ(ndchn_state().tpl.airgap_mesh_width, 0.001f);
  EXPECT_EQ(grf::view().max_dist, 0.0042f);
  // The coil references lie in the slots of the first two pitches.
  const Lim4Dims d = m.dims();
  const CoilRefPoints& refs = windings().coil_ref_points;
  for (int i = 0; i < 2; ++i) {
    const auto u = static_cast<std::size_t>(i);
    EXPECT_GT(refs.x[u], d.x1);
    EXPECT_LT(refs.x[u], d.x2);
    EXPECT_GT(refs.y[u], d.f + i * d.e + d.tw / 2);
    EXPECT_LT(refs.y[u], d.f + (i + 1) * d.e - d.tw / 2);
  }
  const CadParamHistory::Slot& h = state().model.cad_history->slot(1);
  EXPECT_EQ(h.values[0], 100.0f);
  EXPECT_EQ(h.values[15], 120.0f);  // the values as passed
  EXPECT_EQ(h.ints[1], 3);
  ASSERT_EQ(log->summary.size(), 80u);
  EXPECT_EQ(log->summary.substr(0, 44), " Airgap mesh width: 1.0000 [mm]   Elements M");
  std::string count = std::to_string(get_numel());
  count.insert(0, 6 - count.size(), ' ');
  EXPECT_EQ(log->summary.substr(34, 16), "Elements Model: ");
  EXPECT_EQ(log->summary.substr(50, 7), count + " ");
}

// Pole pairs NINT(K/2); one slot sets only the first coil reference; no slot writes no summary.
TEST_F(Linmot4, CountsOfPolesAndSlots) {
  struct Case {
    int n, k, pairs, layers;
    bool summary;
  } cases[] = {{1, 1, 1, 1, true}, {0, 1, 1, 1, false}, {2, 3, 2, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n * 10 + c.k);
    restart();
    Motor m;
    m.ipar = {c.n, c.k};
    m.run();
    ASSERT_EQ(m.ierr, 0);
    EXPECT_EQ(state().base.machine->num_pol_pair, c.pairs);
    EXPECT_EQ(ndchn_state().tpl.slot_layer_count, c.layers);
    EXPECT_EQ(log->summary.starts_with(" Airgap mesh width:"), c.summary) << log->summary;
    const CoilRefPoints& refs = windings().coil_ref_points;
    EXPECT_EQ(refs.x[0] != 0.0f, c.n >= 1);
    EXPECT_EQ(refs.x[1] != 0.0f, c.n >= 2);
  }
}

// Dimensions that cannot make a closed motor are refused before any chain: message, ierr 1,
// the model and the words as they were, the pick distance given back.
TEST_F(Linmot4, RefusalsLeaveTheModelAsItWas) {
  struct Case {
    const char* name;
    int index;  // par index (0-based), -1 gpar[2], -2 ipar[1]
    float value;
    std::string_view message;
  } cases[] = {
      {"LE 0", 7, 0.0f, kLim4NoEnd},
      {"LE negative", 7, -6.0f, kLim4NoEnd},
      {"LE below 2 HE", 7, 3.9f, kLim4ShortEnd},
      {"HE negative", 8, -1.0f, kLim4NegativeHe},
      {"HE half the slot", 8, 3.0f, kLim4ShortEnd},
      {"magnet width 0", 12, 0.0f, kLim4NoMagnet},
      {"magnet width negative", 12, -5.0f, kLim4NoMagnet},
      {"pole pitch 0", 11, 0.0f, kLim4NoMagnet},
      {"no pole", -2, 0.0f, kLim4NoPoles},
      {"opening as deep as the slot", 3, 6.0f, kLim4NoSlot},
      {"no yoke", 4, 0.0f, kLim4NoSlot},
      {"mover beyond the lower end", -1, -3.8f, kLim4Shift},
      {"mover beyond the upper end", -1, 3.75f, kLim4Shift},
      {"magnets 0.5 mm into the bore", 9, 15.0f, kLim4Overlap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    grf::view().max_dist = 0.0042f;
    control().coord_system = kCoordPolar;
    const CadParamHistory history0 = *state().model.cad_history;
    const TplParamRec rec0 = *state().model.tpl_params;
    Motor m;
    if (c.index >= 0) m.par[static_cast<std::size_t>(c.index)] = c.value;
    if (c.index == -1) m.gpar[2] = c.value;
    if (c.index == -2) m.ipar[1] = static_cast<int>(c.value);
    m.run();
    EXPECT_EQ(m.ierr, 1);
    EXPECT_TRUE(said(std::string(c.message)));
    EXPECT_EQ(get_numnc(), 0);
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(control().coord_system, kCoordPolar);
    EXPECT_TRUE(*state().model.cad_history == history0);
    EXPECT_TRUE(*state().model.tpl_params == rec0);
    EXPECT_EQ(grf::view().max_dist, 0.0042f);
  }
}

// Run as every road runs it (`run_template`), a refusal names the field typed, its value and
// its bound after the template's words, the motor's name before them (" Linmot 4: Number of
// poles not defined " left the designer to guess the field); nothing is laid.
TEST_F(Linmot4, RefusalsThroughTheFrameNameTheField) {
  struct Case {
    int index;  // par index (0-based), -2 ipar[1]
    float value;
    const char* refusal;
  } cases[] = {
      {-2, 0.0f, " Linmot 4: Number of poles not defined: m.num_mag_gen = 0, at least 1 "},
      {7, 0.0f, " Linmot 4: LE <= 0: end length not defined: m.length_end = 0 mm, above 0 mm "},
      {7, 3.9f, " Linmot 4: LE < 2 * HE: end too short: m.length_end = 3.9 mm, at least 4 mm "},
      {8, 3.0f, " Linmot 4: LE < 2 * HE: end too short: m.height_end = 3 mm, below 3 mm "},
      {3, 6.0f,
       " Linmot 4: Slot, yoke or magnet not defined: m.slot_h1 = 6 mm, below 6 mm "},
      {12, 0.0f, " Linmot 4: Magnet width <= 0: m.magn_width = 0, above 0 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    restart();
    Motor m;
    if (c.index >= 0) m.par[static_cast<std::size_t>(c.index)] = c.value;
    if (c.index == -2) m.ipar[1] = static_cast<int>(c.value);
    run_template(nodechain_lim, m.par, m.gpar, m.ipar, m.ierr);
    EXPECT_EQ(m.ierr, 1);
    EXPECT_TRUE(said(c.refusal));
    EXPECT_EQ(get_numnc(), 0);
    EXPECT_EQ(get_numel(), 0);
  }
}

// The motor joins what the model holds; its shift within the ends is taken.
TEST_F(Linmot4, ShiftWithinTheEndsMovesTheMover) {
  Motor m;
  m.gpar[2] = 3.6f;  // 0.1 mm short of the upper end
  m.run();
  ASSERT_EQ(m.ierr, 0);
  const Lim4Dims d = m.dims();
  EXPECT_NEAR(d.c + d.lm, d.l - 0.0001f, 1e-6f);
  test::expect_closed_mesh();
}

// Contour mode lays the chains only: no region, condition, coil reference or summary.
TEST_F(Linmot4, ContourModeLaysChainsOnly) {
  control().ndchn_with_nodes = 0;
  grf::view().max_dist = 0.0042f;
  Motor m;
  m.run();
  EXPECT_EQ(m.ierr, 0);
  EXPECT_EQ(get_numel(), 0);
  EXPECT_TRUE(log->summary.empty());
  EXPECT_EQ(windings().coil_ref_points.x[0], 0.0f);
  EXPECT_EQ(grf::view().max_dist, 0.0042f);
}

}  // namespace linmot4_test
}  // namespace quelm::model
