#include "model/templates/stator_s41_template.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/materials/mech_therm_data.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/part_measures.h"
#include "model/templates/slot_generators.h"
#include "model/templates/template_fixture.h"
#include "store/buffers/work_buffers.h"

namespace quelm::model::stator_s41_template_test {
namespace {

// A stator of 120 mm bore and 200 mm outer diameter, 36 open slots 7 mm wide with a winding
// height of 16 mm: opening 1 mm deep and 2.5 mm wide, wedge section 2 mm high with 1 mm radius,
// 0.5 mm wedge overhang, round bottom of 7 mm; two layers, node distance 1.5, band 0.5 mm.
// DO, DI, H, H1, H2, R2, DK, B1, BS, BN, layers, node distance, band
TplPar s41_record() { return {200, 120, 16, 1, 2, 1, 7, 0.5f, 2.5f, 7, 2, 1.5f, 0.5f}; }

TplPar with(std::vector<std::pair<int, float>> changes) {
  TplPar par = s41_record();
  for (auto [k, v] : changes) slot_par(par, k) = v;
  return par;
}

// The record the generator is given: DO, total height, H1, H2, H3, H4, DI, R1, SW, B1, B2, B3,
// layers, node distance, band.
TEST(StatorS41Slot, ConvertsIntoTheTwoLayerGeneratorsRecord) {
  struct Case {
    const char* what;
    TplPar par;
    std::vector<float> expected;
  } cases[] = {
      {"round bottom", s41_record(),
       {200, 22.5f, 1, 2, 3, 3, 120, 3.5f, 2.5f, 6, 7, 0, 2, 1.5f, 0.5f}},
      {"flat bottom of the full width", with({{7, 0}}),
       {200, 19, 1, 2, 3, 3, 120, 0, 2.5f, 6, 7, 7, 2, 1.5f, 0.5f}},
      {"wedge circle higher than its section", with({{6, 2}}),
       {200, 22.5f, 1, 3, 5, 5, 120, 3.5f, 2.5f, 6, 7, 0, 2, 1.5f, 0.5f}},
      {"one layer, vertical band rows", with({{11, 1}, {13, -0.5f}}),
       {200, 22.5f, 1, 2, 3, 3, 120, 3.5f, 2.5f, 6, 7, 0, 1, 1.5f, -0.5f}},
  };
  const TplGpar gpar{36.4f, 0, 5};
  const TplIpar ipar{36, 3};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SlotGenArgs a = stator_s41_slot(c.par, gpar, ipar);
    EXPECT_FALSE(a.refused);
    EXPECT_TRUE(a.messages.empty());
    for (std::size_t k = 0; k < a.par.size(); ++k) {
      const float want = k < c.expected.size() ? c.expected[k] : 0.0f;
      EXPECT_FLOAT_EQ(a.par[k], want) << "par(" << k + 1 << ")";
    }
    EXPECT_EQ(a.gpar, gpar);
    EXPECT_EQ(a.ipar, ipar);
    EXPECT_EQ(a.group, 1);
    EXPECT_EQ(a.entry, 5);
    EXPECT_EQ(a.part_idx, 1);
  }
}

// Only a larger sum is refused: a slot bottom on the outer circle passes.
TEST(StatorS41Slot, SlotBottomOnTheOuterCirclePasses) {
  const SlotGenArgs a = stator_s41_slot(with({{3, 36.5f}}), TplGpar{}, TplIpar{36, 3});
  EXPECT_FALSE(a.refused);
  const SlotGenArgs b = stator_s41_slot(with({{3, 36.75f}}), TplGpar{}, TplIpar{36, 3});
  EXPECT_TRUE(b.refused);
}

class StatorS41 : public test::TemplateFixture {
 protected:
  StatorS41() : TemplateFixture("stator.I7") {}
  void SetUp() override {
    TemplateFixture::SetUp();
    reset();
  }
  void reset() {
    fresh();
    state().model.therm_materials->slot_insul = {0.0f, 0.0f, 1.0f, 1.0f};
    ipar = {36, 3};
    gpar = {};
    ierr = -5;
  }
  std::string first_message() const { return messages.empty() ? "" : messages.front(); }
  TplGpar gpar{};
  TplIpar ipar{};
  int ierr = -5;
};

// A refusal writes its text, builds and records nothing and sets ierr 1; the slot counts are
// stored once the diameters passed.
TEST_F(StatorS41, RefusalsBuildAndRecordNothing) {
  struct Case {
    const char* what;
    TplPar par;
    int total;
    const char* message;
    std::array<std::int32_t, 2> counts;
  } cases[] = {
      {"bore above the outer diameter", with({{1, 100}}), 36, " DI > DA ", {0, 0}},
      {"winding and round bottom beyond the outer circle",
       with({{1, 300}, {2, 200}, {3, 40}, {7, 30}}), 36, " DI+ 2H + 0.5*DK > DA ", {0, 0}},
      {"no slot count (the real count is not taken)", s41_record(), 0, " TOT_TOOTH = 0 ",
       {0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    const CadParamHistory before = *state().model.cad_history;
    const float pick = grf::view().max_dist;
    TplPar par = c.par;
    gpar[0] = 36.0f;
    ipar[0] = c.total;
    nodechain_stator_s41(par, gpar, ipar, ierr);
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(get_numnc(), 0);
    EXPECT_EQ(get_numel(), 0);
    EXPECT_TRUE(*state().model.cad_history == before);
    EXPECT_EQ(par, c.par);
    EXPECT_EQ(grf::view().max_dist, pick);
    const TplGeomState& tpl = ndchn_state().tpl;
    EXPECT_EQ(tpl.tpl_counts[0], c.counts[0]);
    EXPECT_EQ(tpl.tpl_counts[1], c.counts[1]);
  }
}

// A slot the generator refuses (a round bottom wider than the slot below a short winding part)
// leaves the model empty with the generator's message and ierr; the call is recorded all the
// same.
TEST_F(StatorS41, AGeneratorRefusalStillRecordsTheCall) {
  TplPar par = with({{3, 2}, {7, 14}});
  const TplPar given = par;
  const float pick = grf::view().max_dist;
  store::save_wrkbuf_tmp_new();
  nodechain_stator_s41(par, gpar, ipar, ierr);
  EXPECT_EQ(grf::view().max_dist, pick);
  EXPECT_EQ(messages, std::vector<std::string>{" H - R1 - H4 too small "});
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(control().model_part_idx, 1);
  EXPECT_EQ(state().model.cad_history->slot(1).values, given);
}

// The stator is the generator's for the converted record; the history slot of the stator then
// holds the template's own call.
TEST_F(StatorS41, BuildsTheGeneratorsStatorAndRecordsItsOwnCall) {
  for (const TplPar& given : {s41_record(), with({{7, 0}})}) {
    SCOPED_TRACE(given[6]);
    reset();
    TplPar par = given;
    gpar[2] = 5.0f;
    store::save_wrkbuf_tmp_new();
    nodechain_stator_s41(par, gpar, ipar, ierr);
    ASSERT_EQ(ierr, 0) << first_message();
    EXPECT_TRUE(messages.empty()) << first_message();
    EXPECT_EQ(par, given);
    const test::MeshCheck built = test::expect_closed_mesh();
    EXPECT_GT(built.elements, 0);
    EXPECT_EQ(control().model_part_idx, 1);
    const CadParamHistory::Slot& slot = state().model.cad_history->slot(1);
    // The template's 13 values, not the generator's 15.
    EXPECT_EQ(slot.values, given);
    EXPECT_FLOAT_EQ(slot.reals[2], 5.0f);
    EXPECT_EQ(slot.ints[0], 36);
    EXPECT_EQ(slot.ints[1], 3);

    reset();
    SlotGenArgs a = stator_s41_slot(given, gpar, ipar);
    a.gpar[2] = 5.0f;
    store::save_wrkbuf_tmp_new();
    nodechain_s4(a.par, a.gpar, a.ipar, ierr);
    ASSERT_EQ(ierr, 0);
    const test::MeshCheck direct = test::check_whole_mesh();
    EXPECT_EQ(direct.elements, built.elements);
    EXPECT_NEAR(direct.area, built.area, 1e-12);
  }
}

// The slot bottom: flat over the full slot width without DK, a half circle of DK/2 with it.
// Points (mm) in the first slot, across its axis and depth below the bore.
TEST_F(StatorS41, FlatOrRoundSlotBottom) {
  struct Probe {
    float x, depth;
    bool winding;  // else iron
  };
  struct Case {
    const char* what;
    float dk;
    std::vector<Probe> probes;
  } cases[] = {
      {"flat", 0,
       {{0, 18.8f, true}, {3.3f, 18.8f, true}, {0, 19.2f, false}, {3.3f, 19.2f, false}}},
      {"round", 7,
       {{0, 22.3f, true}, {0, 22.7f, false}, {3.3f, 22.3f, false}, {3.3f, 18.8f, true},
        {2.4f, 21.6f, false}, {2.0f, 21.4f, true}}},
  };
  // The first slot axis lies half a pitch (5 degrees) from the reference angle 0.
  const float axis = 5.0f * kPi / 180.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    TplPar par = with({{7, c.dk}});
    store::save_wrkbuf_tmp_new();
    nodechain_stator_s41(par, gpar, ipar, ierr);
    ASSERT_EQ(ierr, 0) << first_message();
    for (const Probe& p : c.probes) {
      SCOPED_TRACE(testing::Message() << p.x << " mm across, " << p.depth << " mm deep");
      // Local frame: slot axis along y; turned so that y points along the slot axis.
      const float lx = 0.001f * p.x, ly = 0.06f + 0.001f * p.depth;
      const float rot = axis - kPi / 2.0f;
      const float gx = lx * std::cos(rot) - ly * std::sin(rot);
      const float gy = lx * std::sin(rot) + ly * std::cos(rot);
      const test::MeshRegion r = test::mesh_region_at(gx, gy);
      ASSERT_GT(r.se, 0);
      EXPECT_EQ(r.sr == 0, p.winding);
    }
  }
}

// The full circle is the sector of one pitch 36 times over, each pitch with its band (a node
// distance that keeps the circle below the element limit).
TEST_F(StatorS41, FullCircleIsTheOnePitchSectorRepeated) {
  struct Run {
    int generated;
    int elements = 0;
  } runs[] = {{1}, {36}};
  for (Run& run : runs) {
    SCOPED_TRACE(run.generated);
    reset();
    ipar[1] = run.generated;
    const TplPar given = with({{12, 2}});
    TplPar par = given;
    store::save_wrkbuf_tmp_new();
    nodechain_stator_s41(par, gpar, ipar, ierr);
    ASSERT_EQ(ierr, 0) << first_message();
    EXPECT_EQ(par, given);
    const double ri = test::inner_node_radius(), ro = test::outer_node_radius();
    EXPECT_NEAR(ri, 0.06 - 0.0005, 1e-6);
    EXPECT_NEAR(ro, 0.1, 1e-6);
    test::expect_sound_mesh(kPiDouble * (ro * ro - ri * ri) * run.generated / 36.0, 2e-3);
    run.elements = get_numel();
    const TplGeomState& tpl = ndchn_state().tpl;
    EXPECT_EQ(tpl.tpl_full_circle, run.generated == 36 ? 1 : 0);
    EXPECT_EQ(tpl.period_bcond_kind, run.generated == 36 ? 100 : 0);
  }
  EXPECT_GT(runs[0].elements, 0);
  EXPECT_EQ(runs[1].elements, 36 * runs[0].elements);
}

// A model over the element limit is rebuilt coarser by the generator; the caller's node
// distance and the recorded one stay as given.
TEST_F(StatorS41, ACoarserRebuildLeavesTheCallersNodeDistance) {
  TplPar par = with({{12, 0.2f}});
  const TplPar given = par;
  ipar[1] = 36;
  // The generator alone coarsens this record and keeps the coarser distance.
  SlotGenArgs a = stator_s41_slot(given, gpar, ipar);
  store::save_wrkbuf_tmp_new();
  nodechain_s4(a.par, a.gpar, a.ipar, ierr);
  ASSERT_EQ(ierr, 0) << first_message();
  ASSERT_GT(a.par[13], 1.0f);

  reset();
  ipar[1] = 36;
  store::save_wrkbuf_tmp_new();
  nodechain_stator_s41(par, gpar, ipar, ierr);
  ASSERT_EQ(ierr, 0) << first_message();
  EXPECT_LE(get_numel(), 24500);
  EXPECT_EQ(par, given);
  EXPECT_EQ(state().model.cad_history->slot(1).values, given);
  test::expect_closed_mesh();
}

}  // namespace
}  // namespace quelm::model::stator_s41_template_test
