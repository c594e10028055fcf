#include "model/templates/magnets/magnet_ebm1_template.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/materials/magnet_defaults.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh_model_helpers.h"
#include "model/regions/boundary_conditions.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/magnets/magnet_ebm1_layout.h"
#include "model/templates/part_measures.h"
#include "model/templates/subregion_elements.h"
#include "model/templates/template_fixture.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/tpl_param_rec.h"

namespace quelm::model {
namespace magnet_ebm1_test {

constexpr double kPi = 3.14159265358979;

// A six-pole machine: stator yoke from RI 5 to 9 mm with a ring down to 2 mm inside it, a 4 mm
// tooth 5 mm high, the shoe reaching RA 20 mm, a 2 mm air gap, 2 mm magnets of 50 degrees on
// RM 22 mm, a 2 mm rotor yoke and air out to RU 30 mm.
struct Ebm1Call {
  TplPar par{5, 4, 1, 1, 0.5f, 0.5f, 4, 5, 2, 1.5f, 2, 20, 0.3f, 1.0f, 0.5f,
             40, 0.5f, 22, 2, 50, 100, 1.05f, 1.1f, 2, 2, 100, 30, 1, 100, 2};
  TplGpar gpar{0, 0, 0};
  TplIpar ipar{6, 1};
  int ierr = -5;
  void set(int k, float v) { par.at(static_cast<std::size_t>(k - 1)) = v; }
  float get(int k) const { return par.at(static_cast<std::size_t>(k - 1)); }
  double mm(int k) const { return 0.001 * get(k); }
  void run() { nodechain_single_magnet(par, gpar, ipar, ierr); }
  Ebm1Dims dims() const { return ebm1_dims(par, gpar, ipar); }
  Ebm1Layout layout() const {
    const Ebm1Dims d = dims();
    return ebm1_layout(d, ebm1_spacing(d, 0.0));
  }
  // Where a point of the local frame of pitch j lies in the model.
  FloatPoint at(TplPoint p, int j) const {
    const Ebm1Dims d = dims();
    return turn_point(p, d.theta0 + 2.0 * d.alpha * j);
  }
};

using Overrides = std::vector<std::pair<int, float>>;

class MagnetEbm1 : public test::TemplateFixture {
 protected:
  void SetUp() override {
    TemplateFixture::SetUp();
    control().ndchn_with_nodes = 1;
  }
};

// The area of the elements of a subregion name (and colour, when given) beyond a radius.
double area_of(const std::string& name, int colour = -1, double beyond = 0.0) {
  double a = 0.0;
  for (const test::SubregionElement& e : test::subregion_elements()) {
    if (e.name != name || (colour >= 0 && e.colour != colour)) continue;
    if (std::hypot(e.cx, e.cy) < beyond) continue;
    int type = 0;
    a += test::element_area(test::corners_of(e.k, type));
  }
  return a;
}

// Every arrangement is one closed conforming mesh covering the ring sector of its pitches from
// the innermost to the outer radius, with the regions of a pitch as superelements; the magnets
// and the rotor yoke fill their ring sectors.
TEST_F(MagnetEbm1, EveryArrangementIsClosedMeshedAndFillsItsPitches) {
  struct Case {
    const char* what;
    Overrides set;
    int poles, generated;
    float ref_deg;
    double inner_mm, outer_mm;
    int se_per_pitch;
  } cases[] = {
      {"one pitch", {}, 6, 1, 0, 2, 30, 20},
      {"three of six, turned", {}, 6, 3, 10, 2, 30, 20},
      {"whole four-pole machine", {{16, 60}}, 4, 4, 0, 2, 30, 20},
      {"sharp corners", {{3, 0}, {4, 0}, {5, 0}, {6, 0}}, 6, 1, 0, 2, 30, 20},
      {"no ring inside the yoke", {{1, 3}, {2, 5}, {7, 3}}, 6, 1, 0, 3, 30, 19},
      {"magnets over the whole pitch", {{20, 60}}, 6, 1, 0, 2, 30, 18},
      {"R3, R4 cut to the dips", {{5, 4}, {6, 4}}, 6, 1, 0, 2, 30, 20},
      {"outer radius inside the rotor raised", {{25, 3}, {27, 20}}, 6, 1, 0, 2, 33, 20},
      {"longest magnet", {{21, 115}}, 6, 1, 0, 2, 30, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    control().ndchn_with_nodes = 1;
    const float pick = grf::view().max_dist;
    Ebm1Call call;
    for (const auto& [k, v] : c.set) call.set(k, v);
    call.ipar = {c.poles, c.generated};
    call.gpar[2] = c.ref_deg;
    call.run();
    ASSERT_EQ(call.ierr, 0) << (messages.empty() ? "" : messages.back());
    EXPECT_EQ(grf::view().max_dist, pick);
    const double a = kPi / c.poles, ri = 0.001 * c.inner_mm, ru = 0.001 * c.outer_mm;
    const int n = c.generated;
    test::expect_sound_mesh(n * a * (ru * ru - ri * ri), 0.01);
    EXPECT_EQ(get_numse(), n * c.se_per_pitch);
    EXPECT_NEAR(test::outer_node_radius(), ru, 1e-6);
    EXPECT_NEAR(test::inner_node_radius(), ri, 1e-6);
    const double rm = call.mm(18), rt = rm + call.mm(19), ry = rt + call.mm(25);
    const double gamma = std::min(a, call.get(20) * kPi / 360.0);
    const double magnets = area_of("PMag", 1) + area_of("PMag", 2);
    EXPECT_NEAR(magnets, n * gamma * (rt * rt - rm * rm), 0.005 * magnets);
    EXPECT_NEAR(area_of("Iron", 4, rt), n * a * (ry * ry - rt * rt), 0.005 * magnets);
    EXPECT_EQ(ndchn_state().tpl.tpl_done_flag, 1);
  }
}

// The magnets alternate pole by pole (ng = 3 of 6: two of the first polarity, one of the second,
// the periodic kind of an odd count) and take the permeability the user gave; the orientation
// code decides whether a pole is magnetised radially or along its axis.
TEST_F(MagnetEbm1, MagnetsAlternateAndTakeTheGivenPermeability) {
  struct Case {
    int code;
    bool radial;
  } cases[] = {{2, true}, {1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    fresh();
    control().ndchn_with_nodes = 1;
    Ebm1Call call;
    call.set(22, 1.3f);
    call.set(24, static_cast<float>(c.code));
    call.ipar = {6, 3};
    call.run();
    ASSERT_EQ(call.ierr, 0);
    EXPECT_EQ(ndchn_state().tpl.period_bcond_kind, kBcPeriodicNeg);
    const Ebm1Dims d = call.dims();
    std::array<std::array<int, 3>, 3> count{};  // [pole][colour]
    for (const test::SubregionElement& e : test::subregion_elements()) {
      if (e.name != "PMag") continue;
      const double phi = std::atan2(e.cy, e.cx);
      const int pole = static_cast<int>(std::floor((phi - d.theta0 + d.alpha) / (2 * d.alpha)));
      ASSERT_GE(pole, 0);
      ASSERT_LT(pole, 3);
      ASSERT_GE(e.colour, 1);
      ASSERT_LE(e.colour, 2);
      ++count[static_cast<std::size_t>(pole)][static_cast<std::size_t>(e.colour)];
      EXPECT_NEAR(std::fabs(e.reluc), 1.0 / 1.3, 1e-4);
      // North poles point out, the south pole in.
      const double axis = d.theta0 + 2 * d.alpha * pole;
      const double along = c.radial ? phi : axis;
      const double sign = e.colour == 1 ? 1.0 : -1.0;
      EXPECT_NEAR(std::cos(e.magnet_angle - along), sign, 1e-3);
    }
    EXPECT_GT(count[0][1], 0);
    EXPECT_EQ(count[0][2], 0);
    EXPECT_EQ(count[1][1], 0);
    EXPECT_GT(count[1][2], 0);
    EXPECT_GT(count[2][1], 0);
    EXPECT_EQ(count[2][2], 0);
    EXPECT_EQ(state().model.magnet->remanence, 1.1f);
  }
}

// One coil round every tooth, of the given turns and current: its two sides carry opposite
// current densities, and the coil of the next tooth is reversed.
TEST_F(MagnetEbm1, OneCoilPerToothReversedFromToothToTooth) {
  Ebm1Call call;
  call.ipar = {6, 3};
  call.run();
  ASSERT_EQ(call.ierr, 0);
  EXPECT_EQ(get_numwb(), 1);
  const Ebm1Layout lay = call.layout();
  float first = 0.0f;
  for (int j = 0; j < 3; ++j) {
    SCOPED_TRACE(j);
    const FloatPoint lo = call.at(lay.coil_lower, j), hi = call.at(lay.coil_upper, j);
    const int se_lo = test::se_at(lo.x, lo.y), se_hi = test::se_at(hi.x, hi.y);
    ASSERT_GT(se_lo, 0);
    ASSERT_GT(se_hi, 0);
    const float j_lo = db().se_table.curd_re[static_cast<std::size_t>(se_lo)];
    const float j_hi = db().se_table.curd_re[static_cast<std::size_t>(se_hi)];
    if (j == 0) first = j_lo;
    EXPECT_GT(j_lo * (j % 2 == 0 ? 1.0f : -1.0f), 0.0f);
    EXPECT_LT(j_lo * j_hi, 0.0f);
    EXPECT_NEAR(std::fabs(j_lo), std::fabs(first), 1e-3f * std::fabs(first));
  }
  // Ampere-turns of a side: turns x current over the side's area.
  const FloatPoint lo = call.at(lay.coil_lower, 0);
  const double side = test::se_area(test::se_at(lo.x, lo.y));
  EXPECT_NEAR(first * side, 100.0 * 2.0, 4.0);
  EXPECT_EQ(state().model.tpl_params->current, 2.0f);
}

// A part of the machine couples its two sides periodically (kind 4 for an even count, 3 for an
// odd one); the whole machine has no periodic side; the inner and the outer circle hold value
// zero.
TEST_F(MagnetEbm1, PeriodicSidesOfAPartAndValueZeroInsideAndOutside) {
  struct Case {
    int poles, generated, kind;
  } cases[] = {{6, 2, kBcPeriodicPos}, {6, 3, kBcPeriodicNeg}, {4, 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.generated);
    fresh();
    control().ndchn_with_nodes = 1;
    Ebm1Call call;
    if (c.poles == 4) call.set(16, 60);  // the tip over the wider pitch
    call.ipar = {c.poles, c.generated};
    call.run();
    ASSERT_EQ(call.ierr, 0);
    int periodic = 0, other = 0;
    const NodTable& t = db().nod_table;
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (t.flag[u] != 1) continue;
      if (t.bc[u] == kBcPeriodicNeg || t.bc[u] == kBcPeriodicPos) {
        ++(t.bc[u] == c.kind ? periodic : other);
      }
    }
    EXPECT_EQ(other, 0);
    EXPECT_EQ(periodic > 0, c.kind != 0);
    const double rin = 0.002, ru = 0.03;
    EXPECT_EQ(test::nodes_on_circle(rin, kBcZero), test::nodes_on_circle(rin));
    EXPECT_EQ(test::nodes_on_circle(ru, kBcZero), test::nodes_on_circle(ru));
    EXPECT_GT(test::nodes_on_circle(ru), 3);
  }
}

// Refused dimensions are named and build nothing; the caller's pick distance, the magnet data,
// the markers and the history stay as they were.
TEST_F(MagnetEbm1, RefusalsNameTheFaultAndLeaveTheModel) {
  struct Case {
    Overrides set;
    int poles, generated;
    const char* message;
  } cases[] = {
      {{{21, 116}}, 6, 1, kEbm1MagnetTooLong},
      {{}, 0, 1, kEbm1NoPoles},
      {{}, 6, 0, kEbm1NoPoles},
      {{}, 5, 1, kEbm1OddPoles},
      {{{1, 0}, {12, 0}}, 6, 1, kEbm1NoRadius},
      {{{18, 20}}, 6, 1, kEbm1NoAirgap},
      {{{8, 10}}, 6, 1, kEbm1ToothHigh},
      {{{7, 12}}, 6, 1, kEbm1ToothWide},
      {{{19, 0}}, 6, 1, kEbm1NoMagnet},
      {{{25, 0}}, 6, 1, kEbm1NoRotorYoke},
      {{{10, 0}}, 6, 1, kEbm1NoDips},
      {{{14, 0.1f}}, 6, 1, kEbm1TipDepths},  // the tip over the pocket arc
      {{{18, 20.3f}}, 6, 1, kEbm1TipDepths},  // the tip through the first air-gap row
      {{{4, 6}}, 6, 1, kEbm1Corners},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    fresh();
    control().ndchn_with_nodes = 1;
    grf::view().max_dist = 0.01f;
    state().model.magnet->remanence = 0.9f;
    Ebm1Call call;
    for (const auto& [k, v] : c.set) call.set(k, v);
    call.ipar = {c.poles, c.generated};
    call.run();
    EXPECT_EQ(call.ierr, 1);
    EXPECT_TRUE(said(c.message)) << (messages.empty() ? "" : messages.back());
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(get_numnc(), 0);
    EXPECT_EQ(grf::view().max_dist, 0.01f);
    EXPECT_EQ(state().model.magnet->remanence, 0.9f);
    EXPECT_EQ(ndchn_state().tpl.stator_rotor_present[1], 0);
    EXPECT_EQ(state().model.cad_history->slot(2).entry, 0);
  }
}

// What the routine corrects goes back into par and the history; the machine words of the build.
TEST_F(MagnetEbm1, CorrectionsAndMachineWordsOfABuild) {
  Ebm1Call call;
  call.set(17, 0.0f);
  call.ipar = {6, 2};
  call.run();
  ASSERT_EQ(call.ierr, 0);
  EXPECT_EQ(call.get(17), 0.1f);
  const auto& slot = state().model.cad_history->slot(2);
  EXPECT_EQ(slot.values[16], 0.1f);
  const MachineParam& m = *state().base.machine;
  EXPECT_EQ(m.npols_gen, 2);
  EXPECT_EQ(m.num_pol_pair, 3);
  EXPECT_NEAR(m.fc_radius, 0.021, 1e-6);
  const TplGeomState& tpl = ndchn_state().tpl;
  EXPECT_EQ(tpl.stator_rotor_present[1], 3);
  EXPECT_EQ(tpl.tpl_counts[2], 6);
  EXPECT_EQ(tpl.tpl_counts[3], 2);
  EXPECT_EQ(tpl.airgap_angle_step, 0.0f);  // the machine keeps its own step
  EXPECT_NEAR(tpl.airgap_mesh_width, 2.0 * kPi / 180.0 * 0.02, 1e-9);
  EXPECT_NEAR(state().model.tpl_params->airgap, 0.002, 1e-7);
  // The rotor yoke's and the stator iron's reference entries.
  EXPECT_EQ(tpl.sr_ref_table.counts, (std::array<std::int32_t, 2>{1, 1}));
  for (std::size_t e : {1u, 2u}) {
    const SrRefEntry& r = tpl.sr_ref_table.entry(e);
    EXPECT_GT(r.sr_key, 0);
    EXPECT_EQ(test::mesh_region_at(r.x, r.y).sr, r.sr_key);
  }
}

// A weak magnet conducts: below 0.6 T the magnet conductivity word becomes 10.
TEST_F(MagnetEbm1, WeakMagnetsSetTheMagnetConductivity) {
  struct Case {
    float br, word;
  } cases[] = {{0.4f, 10.0f}, {1.1f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.br);
    fresh();
    control().ndchn_with_nodes = 1;
    control().ctrl_word_block.set_real(kWordMagnCond, 0.0f);
    Ebm1Call call;
    call.set(23, c.br);
    call.run();
    ASSERT_EQ(call.ierr, 0);
    EXPECT_EQ(control().ctrl_word_block.real(kWordMagnCond), c.word);
  }
}

// The air-gap step is snapped so that stator, rows and rotor carry matching nodes; small air
// gaps coarsen the iron and thin the magnet and rotor counts.
TEST_F(MagnetEbm1, TheAirGapStepIsSnappedAndSmallGapsThinTheRotor) {
  struct Case {
    double delta_mm, ra_mm, nd, model_airgap;
    double step, fe_over_ag, rotor_factor;
  } cases[] = {
      {0.5, 30, 1, 0, 0.25, 3.8 * 2.1, 0.3},
      {0.8, 20, 1, 0, 1.0, 3.8 * 1.6, 0.4},
      {2.0, 20, 1, 0, 2.0, 3.8, 1.0},
      {2.0, 20, 2, 0, 2.0, 2.5 * 1.5157166, 1.0},
      {0.05, 20, 1, 0, 0.25, 3.8 * 2.1, 0.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delta_mm);
    Ebm1Call call;
    call.set(12, static_cast<float>(c.ra_mm));
    call.set(18, static_cast<float>(c.ra_mm + c.delta_mm));
    call.set(28, static_cast<float>(c.nd));
    const Ebm1Dims d = call.dims();
    const Ebm1Spacing sp = ebm1_spacing(d, c.model_airgap);
    EXPECT_DOUBLE_EQ(sp.step_deg, c.step);
    EXPECT_NEAR(sp.h_ag, c.step * kPi / 180 * c.ra_mm * 0.001, 1e-12);
    EXPECT_NEAR(sp.h_fe / sp.h_ag, c.fe_over_ag, 1e-6);
    EXPECT_EQ(ebm1_layout(d, sp).rotor_factor, c.rotor_factor);
  }
  // With a band in the model the iron takes 2.1 air gaps.
  Ebm1Call call;
  EXPECT_NEAR(ebm1_spacing(call.dims(), 0.001).h_fe, 2.1 * 0.002, 1e-12);
  struct Snap {
    double f, step;
  } snaps[] = {{0.05, 0.1}, {0.2, 0.2}, {0.3, 0.25}, {0.4, 0.4}, {0.59, 0.5},
               {1.7, 1.0},  {2.4, 2.0}, {3.4, 3.0},  {3.6, 4.0}};
  for (const Snap& s : snaps) EXPECT_EQ(ebm1_snap_step(s.f), s.step) << s.f;
}

// The rows of the air gap and the arcs of the magnets at RM carry the same nodes, so that the
// mesh of the rows meets the rotor node for node.
TEST_F(MagnetEbm1, RowAndMagnetArcsMatchAcrossTheAirGap) {
  Ebm1Call call;
  const Ebm1Layout lay = call.layout();
  const Ebm1Counts& n = lay.counts;
  EXPECT_EQ(2 * (n.gap - 1) + 2 * n.n36 - 2, 2 * n.n31 - 2);
  call.run();
  ASSERT_EQ(call.ierr, 0);
  const double rm = call.mm(18), rows = call.mm(12) + 2.0 * (rm - call.mm(12)) / 3.0;
  EXPECT_EQ(test::nodes_on_circle(rm), 2 * n.n31 - 1);
  EXPECT_EQ(test::nodes_on_circle(rows), 2 * n.n31 - 1);
}

// The summary line: the snapped step in the first six characters of its F7.3 text, the new and
// the total element count.
TEST_F(MagnetEbm1, SummaryLineShowsTheStepAndTheCounts) {
  Ebm1Call call;
  call.set(18, 20.5f);  // 0.5 mm air gap at RA 20 mm: 0.5 degrees
  call.run();
  ASSERT_EQ(call.ierr, 0);
  const std::string& s = log->summary;
  ASSERT_EQ(s.size(), 80u);
  EXPECT_EQ(s.substr(0, 20), " Airgap mesh width: ");
  EXPECT_EQ(s.substr(20, 6), "  0.50");
  EXPECT_EQ(std::stoi(s.substr(50, 6)), get_numel());
  EXPECT_EQ(std::stoi(s.substr(73, 6)), get_numel());
}

// A model over the element budget is built again with a higher node density, which goes back
// into par(28) and the history; the other dimensions stay as given.
TEST_F(MagnetEbm1, ARebuildOverTheBudgetRaisesTheNodeDensity) {
  Ebm1Call probe;
  probe.set(28, 2.0f);
  probe.ipar = {6, 2};
  probe.run();
  ASSERT_EQ(probe.ierr, 0);
  const long fine = get_numel();
  fresh();
  control().ndchn_with_nodes = 1;
  Ebm1Call call;
  call.set(28, 2.0f);
  call.ipar = {6, 2};
  int ierr = 0;
  single_magnet_budgeted(call.par, call.gpar, call.ipar, ierr, Ebm1Budget{fine - 1, 52500});
  ASSERT_EQ(ierr, 0);
  EXPECT_GT(call.get(28), 2.0f);
  EXPECT_EQ(state().model.cad_history->slot(2).values[27], call.get(28));
  EXPECT_EQ(call.get(11), 2.0f);
  EXPECT_LT(get_numel(), fine);
  test::expect_closed_mesh();
}

// A region that cannot be meshed (here the yoke, whose point lies in a part already in the
// model) fails the build: the model and the words are put back, the failure is named.
TEST_F(MagnetEbm1, AFailedMeshPutsTheModelBack) {
  test::square_chains(0.0055f, 0.003f, 0.001f, 3);
  int status = 0;
  status = mesh_se_at_point(0.006f, 0.0035f).code;
  ASSERT_EQ(status, 0);
  const test::ModelPrint before = test::model_print();
  const TplGeomState tpl = ndchn_state().tpl;
  const float pick = grf::view().max_dist;
  Ebm1Call call;
  call.ipar = {6, 2};
  call.run();
  EXPECT_EQ(call.ierr, 1);
  EXPECT_TRUE(said(kEbm1MeshFailed));
  EXPECT_TRUE(test::model_print() == before);
  EXPECT_TRUE(ndchn_state().tpl == tpl);
  EXPECT_EQ(grf::view().max_dist, pick);
  EXPECT_EQ(state().model.cad_history->slot(2).entry, 0);
}

// Without nodes only the contour is drawn: nothing is stored.
TEST_F(MagnetEbm1, ContourModeStoresNothing) {
  control().ndchn_with_nodes = 0;
  Ebm1Call call;
  call.ipar = {6, 2};
  call.run();
  EXPECT_EQ(call.ierr, 0);
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(get_numnc(), 0);
}

}  // namespace magnet_ebm1_test
}  // namespace quelm::model
