#include "calc/eval/flux_linkage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/grid_model.h"
#include "calc/eval/mtx_file.h"
#include "calc/eval/smx_matrix.h"
#include "calc/eval/smx_subwindings.h"
#include "calc/eval/winding_flux.h"
#include "calc/multi/region_at_point.h"
#include "calc/multirun/entity_tests.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_record_change.h"
#include "model/windings/sr_current_density.h"
#include "model/windings/mtx_data.h"
#include "model/windings/winding_data.h"

namespace quelm::calc {
namespace {

constexpr double kC = 0.8;  // A = c x

// A 4 x 4 grid of 1 cm cells: column 0 is superelement 1 (go side), column 3 superelement 2
// (return side), the rest air (superelement 0).
class FluxLinkage : public testing::Test {
 protected:
  void SetUp() override {
    evals::test::Grid g;
    g.type = 1;
    g.x1 = g.y1 = 0.04;
    g.cell_se = [](int i, int) { return i == 0 ? 1 : (i == 3 ? 2 : 0); };
    m = evals::test::make_grid(g);
    control().coord_system = kCoordCartesian;
    evals::test::set_potential([](double x, double) { return kC * x; });
  }

  int subregion(int se, int type, int turns, int dir, int wb) {
    int key;
    model::nxt_srkey(key);
    model::SrFields f;
    f.type = type;
    f.nturns = turns;
    f.curdir = dir;
    f.wbkey = wb;
    model::writ_sr(key, f);
    model::add_se_to_sr(key, se);
    if (wb != 0) model::add_sr_to_wb(wb, key);
    return key;
  }

  // A winding over the two sides (go +1, return -1) with the turns of its record and sides.
  int winding(float turns, int go_turns, int ret_turns, int type = 1) {
    int wb;
    model::nxt_wbkey(wb);
    model::WbFields w;
    w.nturns = turns;
    w.cur_re = 3.0f;
    w.cur_im = 4.0f;
    model::writ_wb(wb, w);
    subregion(m.se_keys[1], type, go_turns, 1, wb);
    subregion(m.se_keys[2], type, ret_turns, -1, wb);
    return wb;
  }

  struct Flux {
    int kind;
    float re = 0, im = 0, cur_re = 0, cur_im = 0, turns = 0;
  };
  Flux flux(int kind, int key) {
    Flux f{kind};
    calc_flux_wdg(f.kind, key, f.re, f.im, f.cur_re, f.cur_im, f.turns);
    return f;
  }

  evals::test::GridModel m;
  const float a_go = static_cast<float>(kC * 0.005), a_ret = static_cast<float>(kC * 0.035);
};

TEST_F(FluxLinkage, WindingLinksTurnsTimesTheDifferenceOfItsSidesMeanPotentials) {
  const int wb = winding(10.0f, 0, 0);
  Flux f = flux(kRegionWinding, wb);
  EXPECT_NEAR(f.re, 10.0f * (a_go - a_ret), 1e-6f);
  EXPECT_EQ(f.im, 0.0f) << "static";
  EXPECT_EQ(f.cur_re, 3.0f);
  EXPECT_EQ(f.cur_im, 0.0f);
  EXPECT_EQ(f.turns, 10.0f);
  model::WbFields w;
  int k = wb;
  model::read_wb(2, k, w);
  EXPECT_EQ(w.volt_re, f.re) << "the stored flux pair";
}

TEST_F(FluxLinkage, WindingWithoutTurnsTakesItsCoilSidesTurns) {
  struct Case {
    float wdg_turns;
    int go, ret;
    float flux_go_turns, flux_ret_turns, reported;
  } cases[] = {
      {0.0f, 10, 20, 10, 20, 15},  // each side its own, the mean reported
      {0.0f, 10, 0, 10, 0, 5},     // a side without turns of its own links nothing
      {5.0f, 10, 20, 5, 5, 5},     // the winding's own turns rule
  };
  for (const Case& c : cases) {
    SetUp();
    const int wb = winding(c.wdg_turns, c.go, c.ret);
    Flux f = flux(kRegionWinding, wb);
    EXPECT_NEAR(f.re, c.flux_go_turns * a_go - c.flux_ret_turns * a_ret, 1e-5f) << c.go << " " << c.ret;
    EXPECT_EQ(f.turns, c.reported);
  }
}

// The turns a coil side carries its current with are the winding's, or its own in a winding of
// individual turns (winding turns 0); its current density and every flux linkage read it so.
TEST_F(FluxLinkage, EveryReaderTakesTheTurnsEachCoilSideCarries) {
  struct Case {
    float wdg_turns;
    int go, ret;        // the coil sides' own turns
    float n_go, n_ret;  // the turns they carry (by hand)
    float per_side;     // the winding's turns per coil side
  } cases[] = {
      {0.0f, 10, 20, 10, 20, 15},  // individual turns
      {15.0f, 15, 15, 15, 15, 15},  // the same winding of uniform turns
      {0.0f, 10, 0, 10, 0, 5},     // a side of individual turns 0 carries nothing
      {5.0f, 10, 20, 5, 5, 5},     // the winding's turns rule over stale side turns
      {12.0f, 12, 12, 12, 12, 12},
      {5.0f, 0, 0, 5, 5, 5},
  };
  constexpr float kCurrent = 3.0f, kSideArea = 4e-4f;  // A, m^2 (a column of four cells)
  for (const Case& c : cases) {
    reset_state();  // the picks find the elements of this case's grid alone
    SetUp();
    const int wb = winding(c.wdg_turns, c.go, c.ret);
    const float psi = c.n_go * a_go - c.n_ret * a_ret;
    const std::string at = std::to_string(c.wdg_turns) + " " + std::to_string(c.go) + " " +
                           std::to_string(c.ret);

    const Flux f = flux(kRegionWinding, wb);
    EXPECT_NEAR(f.re, psi, 1e-5f) << at;
    EXPECT_FLOAT_EQ(f.turns, c.per_side) << at;
    EXPECT_FLOAT_EQ(model::winding_turns_per_side(wb), c.per_side) << at;

    // The winding's turns as the region lists, the inductance matrix and the winding matrix
    // take them.
    std::vector<model::MtxRegion> regions = {{wb, model::kMtxWinding, "", 1.0f}};
    ASSERT_EQ(check_mtx_regions(regions), 0);
    EXPECT_FLOAT_EQ(regions[0].turns, c.per_side) << at << " (inductance matrix)";
    // The picks go up from the element through its superelement's subregion.
    std::vector<std::int32_t> coil_sides;
    model::get_wb_sr(wb, coil_sides);
    for (std::size_t i = 0; i < coil_sides.size(); ++i)
      model::db().se_table.srkey[static_cast<std::size_t>(m.se_keys[i + 1])] =
          static_cast<std::int16_t>(std::abs(coil_sides[i]));
    int kind = 0, key = 0, status = 1;
    std::string name;
    float turns = -1.0f;
    pick_region_at_point(0.005f, 0.005f, kind, key, name, turns, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(kind, kRegionWinding);
    EXPECT_FLOAT_EQ(turns, c.per_side) << at << " (region list)";
    const RegionPick pick = pick_region_at_point(0.005f, 0.005f, 0, kRegionWinding);
    ASSERT_EQ(pick.kind, kRegionWinding);
    EXPECT_FLOAT_EQ(pick.turns, c.per_side) << at << " (picked entity)";
    smx().table = {SmxSubWinding{wb, kSubWinding, "", {}}};
    SmxSequences seq;
    int valid = 0;
    smx_table_to_seq({0, 0, 1}, seq, 0, 1, valid);
    ASSERT_EQ(seq.count(kAreaRotor), 1);
    EXPECT_FLOAT_EQ(seq.areas[2][0].turns, c.per_side) << at << " (winding matrix)";

    float mean = 0.0f;
    calc_wdg_flux_mean(wb, mean);
    EXPECT_NEAR(mean, psi, 1e-5f) << at;

    calc_flux_wdg_sr();
    EXPECT_NEAR(model::read_wb_fields(wb).volt_re, psi, 1e-5f) << at;

    float script = 0.0f, script_im = 0.0f;
    lua_flux_winding_wk(wb, script, script_im);
    EXPECT_NEAR(script, 0.001f * psi, 1e-8f) << at << " (per mm)";

    // The go side's density from the subregion alone and from the whole winding.
    std::vector<std::int32_t> sides;
    model::get_wb_sr(wb, sides);
    ASSERT_EQ(sides.size(), 2u);
    const int se_go = m.se_keys[1], se_ret = m.se_keys[2];
    model::set_sr_curd(sides[0]);
    model::set_sr_curd(sides[1]);
    EXPECT_FLOAT_EQ(model::read_se_fields(se_go).curd_re, c.n_go * kCurrent / kSideArea) << at;
    EXPECT_FLOAT_EQ(model::read_se_fields(se_ret).curd_re, -c.n_ret * kCurrent / kSideArea) << at;
    model::set_wdg_curdens(wb, 0);
    EXPECT_FLOAT_EQ(model::read_se_fields(se_go).curd_re, c.n_go * kCurrent / kSideArea) << at;
    EXPECT_FLOAT_EQ(model::read_se_fields(se_ret).curd_re, -c.n_ret * kCurrent / kSideArea) << at;
  }
}

TEST_F(FluxLinkage, TheMeanPotentialFluxTakesEachSubregionsTurnsOnlyWithoutTheWindings) {
  // Three subregions at the mean potentials of columns 0, 3 and 0 again (directions +1, -1,
  // +1) with 5, 0 and 3 turns of their own.
  struct Case {
    float wdg_turns;
    float t1, t2, t3;  // the turns each subregion links with
  } cases[] = {
      {0.0f, 5, 0, 3},  // the one without turns links nothing
      {10.0f, 10, 10, 10},
  };
  for (const Case& c : cases) {
    SetUp();
    int wb;
    model::nxt_wbkey(wb);
    model::WbFields w;
    w.nturns = c.wdg_turns;
    model::writ_wb(wb, w);
    subregion(m.se_keys[1], 1, 5, 1, wb);
    subregion(m.se_keys[2], 1, 0, -1, wb);
    subregion(m.se_keys[1], 1, 3, 1, wb);
    float psi = -1.0f;
    calc_wdg_flux_mean(wb, psi);
    EXPECT_NEAR(psi, c.t1 * a_go - c.t2 * a_ret + c.t3 * a_go, 1e-5f) << c.wdg_turns;
  }
  float psi = -1.0f;
  calc_wdg_flux_mean(0, psi);
  EXPECT_EQ(psi, 0.0f);
}

TEST_F(FluxLinkage, SidesOfEqualPotentialLinkNothing) {
  evals::test::set_potential([](double, double y) { return kC * y; });
  Flux f = flux(kRegionWinding, winding(7.0f, 0, 0));
  EXPECT_NEAR(f.re, 0.0f, 1e-7f);
}

TEST_F(FluxLinkage, TimeHarmonicFluxIsStoredTurnedAndReadBackForOtherWindings) {
  evals::test::set_potential([](double x, double) { return kC * x; },
                             [](double x, double) { return 2.0 * kC * x; });
  control().problem_type = kProblemMagnetodynamic;
  control().field_freq = 50.0f;
  const int wb = winding(1.0f, 0, 0);
  Flux f = flux(kRegionWinding, wb);
  const float re = a_go - a_ret;
  EXPECT_NEAR(f.re, re, 1e-6f);
  EXPECT_NEAR(f.im, 2.0f * re, 1e-6f);
  EXPECT_EQ(f.cur_im, 4.0f);
  model::WbFields w;
  int k = wb;
  model::read_wb(2, k, w);
  EXPECT_NEAR(w.volt_re, -50.0f * f.im, 1e-5f);
  EXPECT_NEAR(w.volt_im, 50.0f * f.re, 1e-5f);
  // A winding whose flux another solver provides reads the pair back.
  int other;
  model::nxt_wbkey(other);
  model::WbFields o;
  o.volt_re = w.volt_re;
  o.volt_im = w.volt_im;
  model::writ_wb(other, o);
  subregion(m.se_keys[0], 2, 1, 1, other);
  Flux g = flux(kRegionWinding, other);
  EXPECT_NEAR(g.re, f.re, 1e-6f);
  EXPECT_NEAR(g.im, f.im, 1e-6f);
  // At frequency 0 nothing can be read back.
  control().field_freq = 0.0f;
  g = flux(kRegionWinding, other);
  EXPECT_EQ(g.re, 0.0f);
}

TEST_F(FluxLinkage, RegionsGiveTheirMeanPotentialAndCurrent) {
  model::db().se_table.curd_re[static_cast<std::size_t>(m.se_keys[1])] = 1e6f;
  Flux se = flux(kRegionSuperelement, m.se_keys[1]);
  EXPECT_NEAR(se.re, a_go, 1e-7f);
  EXPECT_NEAR(se.cur_re, 1e6f * 0.01f * 0.04f, 1e-2f);
  const int sr = subregion(m.se_keys[1], 1, 3, 1, 0);
  Flux s = flux(kRegionSubregion, sr);
  EXPECT_NEAR(s.re, a_go, 1e-7f);
  EXPECT_EQ(s.turns, 1.0f);
  EXPECT_NEAR(s.cur_re, se.cur_re, 1e-2f);
  const int e = m.cell_elements[{0, 0}][0];  // corners (0,0), (1cm,0), (1cm,1cm)
  Flux el = flux(kRegionElement, e);
  EXPECT_NEAR(el.re, kC * 0.02 / 3.0, 1e-7);
  EXPECT_NEAR(el.cur_re, 1e6f * 0.5e-4f, 1e-3f);
  Flux nd = flux(kRegionNode, m.node(2, 1));
  EXPECT_NEAR(nd.re, kC * 0.02, 1e-7);
  control().coord_system = kCoordRz;
  nd = flux(kRegionNode, m.node(2, 1));
  EXPECT_NEAR(nd.re, kC * 0.02 * 0.02, 1e-8) << "times the radius";
}

TEST_F(FluxLinkage, InvalidKindsAndKeysAreMarkedAndEmptyKindsGiveNothing) {
  struct Case {
    int kind, key, kind_out;
  } cases[] = {{8, 1, -1}, {-1, 1, -1}, {kRegionElement, 0, -1}, {kRegionWinding, -2, -1},
               {3, 1, 3}, {2, 5, 2}};
  for (const Case& c : cases) {
    Flux f = flux(c.kind, c.key);
    EXPECT_EQ(f.kind, c.kind_out) << c.kind << " " << c.key;
    EXPECT_EQ(f.re, 0.0f);
    EXPECT_EQ(f.turns, 1.0f);
  }
}

TEST_F(FluxLinkage, WindingPassStoresEveryIntegratedWinding) {
  const int wb = winding(4.0f, 0, 0);
  control().coord_system = kCoordRz;
  const Flux f = flux(kRegionWinding, wb);  // r-z: the turns times the means of r A
  model::WbFields w;
  int k = wb;
  model::read_wb(2, k, w);
  w.volt_re = 99.0f;
  model::rewr_wb(k, w);
  calc_flux_wdg_sr();
  k = wb;
  model::read_wb(2, k, w);
  EXPECT_NEAR(w.volt_re, 2.0f * 3.1415927f * f.re, 1e-6f) << "the pass applies 2 pi itself";
  EXPECT_EQ(w.volt_im, 0.0f);
}

TEST_F(FluxLinkage, ElementIntegralsOfUnknownTypesAreZero) {
  float ir = 1, ii = 1, a = 1;
  calc_flux_ele(m.cell_elements[{0, 0}][0], 7, ir, ii, a);
  EXPECT_EQ(ir, 0.0f);
  EXPECT_EQ(a, 0.0f);
  calc_flux_ele(m.cell_elements[{0, 0}][0], 1, ir, ii, a);
  EXPECT_NEAR(a, 0.5e-4f, 1e-10f);
}

}  // namespace
}  // namespace quelm::calc
