#include "model/templates/stator_slot_templates.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/slot_generators.h"
#include "model/templates/slot_template_params.h"
#include "store/buffers/work_buffers.h"
#include "model/templates/template_fixture.h"
#include "model/mesh_model_helpers.h"

namespace quelm::model::stator_slot_templates_test {
namespace {

// The four templates with a stator of 36 slots, 3 generated (or all 36), each record as its
// mask gives it.
struct SlotTemplate {
  const char* name;
  TemplateRoutine routine;
  SlotGenArgs (*convert)(const TplPar&, const TplGpar&, const TplIpar&);
  TplPar par;
  int entry;
};

std::vector<SlotTemplate> slot_templates() {
  return {
      // DO, DI, ALPHA, H, B, BK, SW, H1, H2, R1, R2, node distance, B1, centre line, air gap
      {"STATOR_KS1", nodechain_stator_ks1, stator_ks1_slot,
       {200, 120, 10, 25, 8, 9, 3, 1, 2.5f, 0.5f, 1, 1.5f, 0, 1, 0.5f}, 8},
      // DA, DI, ALPHA, H, B, SW, H1, H2, R1, R2, layers, top, node distance, air gap
      {"STATOR_KS2", nodechain_stator_ks2, stator_ks2_slot,
       {200, 120, 6, 20, 8, 3, 1, 2, 0.5f, 1, 1, 1, 1.5f, 0.5f}, 9},
      // DA, DI, ALPHA, H, B, SW, H1, R1, R2, layers, top, node distance, air gap
      {"STATOR_KS3", nodechain_stator_ks3, stator_ks3_slot,
       {200, 120, 6, 20, 8, 3, 1, 0.5f, 1, 1, 1, 1.5f, 0.5f}, 10},
      // DA, DI, DJ, H1, H3 (too large: corrected), SW, R1, R2, TW, layers, node distance,
      // air gap, tip radius, slot in the tooth
      {"STATOR_BG", nodechain_stator_bg, stator_bg_slot,
       {200, 120, 170, 1, 30, 3, 0.5f, 1, 7, 1, 1.5f, 0.5f, 0, 0}, 16},
  };
}

class StatorSlotTemplates : public test::TemplateFixture {
 protected:
  StatorSlotTemplates() : TemplateFixture("slots.I7") {}
  void SetUp() override {
    TemplateFixture::SetUp();
    gpar[2] = 5.0f;
    ipar[0] = 36;
    ipar[1] = 3;
  }
  TplGpar gpar{};
  TplIpar ipar{};
  int ierr = 0;
};

// A failed check writes its text, builds and records nothing and sets ierr; STATOR_KS1 has
// stored its radii, and once they passed, its slot counts.
TEST_F(StatorSlotTemplates, Ks1RefusalsBuildAndRecordNothing) {
  struct Case {
    const char* name;
    float outer, height;
    int total;
    const char* message;
    std::array<std::int32_t, 2> counts;
  } cases[] = {
      {"inner above outer", 110, 25, 36, kSlotMsgInnerAboveOuter, {0, 0}},
      {"too high", 200, 45, 36, kSlotMsgTooHigh, {0, 0}},
      {"no slots", 200, 25, 0, kSlotMsgNoSlots, {0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    const CadParamHistory before = *state().model.cad_history;
    TplPar par = slot_templates()[0].par;
    par[0] = c.outer;
    par[3] = c.height;
    ipar[0] = c.total;
    ierr = 0;
    nodechain_stator_ks1(par, gpar, ipar, ierr);
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(get_numnc(), 0);
    EXPECT_TRUE(*state().model.cad_history == before);
    const auto& tpl = ndchn_state().tpl;
    EXPECT_FLOAT_EQ(tpl.tpl_radii[0], 0.06f);
    EXPECT_FLOAT_EQ(tpl.tpl_radii[1], 0.0005f * c.outer);
    EXPECT_EQ(tpl.tpl_counts[0], c.counts[0]);
    EXPECT_EQ(tpl.tpl_counts[1], c.counts[1]);
  }
}

// After the generator the template records its own call with the caller's values (a corrected
// H3 of STATOR_BG among them) in the stator's history slot, in place of the generator's entry.
TEST_F(StatorSlotTemplates, EachRecordsItsOwnCallAfterTheGenerator) {
  for (SlotTemplate& t : slot_templates()) {
    SCOPED_TRACE(t.name);
    fresh();
    TplPar par = t.par;
    ierr = 0;
    t.routine(par, gpar, ipar, ierr);
    if (t.entry == 16) {
      EXPECT_FLOAT_EQ(par[4], 25.0f - 1.0f - 0.5f);  // H3 written back
    }
    const CadParamHistory::Slot& slot = state().model.cad_history->slot(1);
    EXPECT_EQ(control().model_part_idx, 1);
    // The generator recorded its converted record there first.
    EXPECT_EQ(slot.values, par);
    EXPECT_NE(t.convert(t.par, gpar, ipar).par, par);
  }
}

TEST_F(StatorSlotTemplates, MarkersSetBeforeTheGeneratorRuns) {
  for (SlotTemplate& t : slot_templates()) {
    SCOPED_TRACE(t.name);
    fresh();
    control().coord_system = 0;
    control().ndchn_with_nodes = 0;  // the outline is enough
    ipar[1] = 36;
    TplPar par = t.par;
    t.routine(par, gpar, ipar, ierr);
    const bool ks2_or_ks3 = t.entry == 9 || t.entry == 10;
    if (ks2_or_ks3) {
      EXPECT_EQ(control().coord_system, kCoordPolar);
    }
    if (t.entry != 16) {
      EXPECT_EQ(ndchn_state().tpl.tpl_full_circle, 1);
    }
  }
}

TEST_F(StatorSlotTemplates, EachBuildsTheStatorOfItsConvertedRecord) {
  for (SlotTemplate& t : slot_templates()) {
    SCOPED_TRACE(t.name);
    fresh();
    TplPar par = t.par;
    store::save_wrkbuf_tmp_new();
    ierr = 0;
    t.routine(par, gpar, ipar, ierr);
    ASSERT_EQ(ierr, 0) << testing::PrintToString(messages);
    const test::MeshCheck built = test::check_whole_mesh();
    EXPECT_GT(built.elements, 0);
    EXPECT_EQ(built.inverted, 0);
    EXPECT_EQ(built.overused, 0);
    EXPECT_EQ(built.open_inside, 0);
    for (int se = 1; se <= db().se_table.hwm; ++se) {
      if (!db().se_table.in_use(se)) continue;
      int count = 0;
      test::se_area(se, &count);
      EXPECT_GT(count, 0) << "superelement " << se;
    }

    // The generator's own template with the converted record builds the same part.
    fresh();
    SlotGenArgs a = t.convert(t.par, gpar, ipar);
    store::save_wrkbuf_tmp_new();
    ierr = 0;
    nodechain_s3(a.par, a.gpar, a.ipar, ierr);
    ASSERT_EQ(ierr, 0);
    const test::MeshCheck direct = test::check_whole_mesh();
    EXPECT_EQ(direct.elements, built.elements);
    EXPECT_NEAR(direct.area, built.area, 1e-9);
  }
}

}  // namespace
}  // namespace quelm::model::stator_slot_templates_test
