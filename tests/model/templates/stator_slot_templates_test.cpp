#include "model/templates/stator_slot_templates.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/slot_generators.h"
#include "model/templates/slot_template_params.h"
#include "model/templates/stator_s41_template.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_state.h"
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

// A bore too small for the slot's outline is refused before anything is built, by the
// template, the bore and the least bore whose pitch holds the slot: the pitch line at t =
// 180 degr / Q passes a middle point (x, depth y) of a slot arc of radius r at (DI/2 + y)
// sin t - x cos t, and the teeth have iron only while that exceeds r. Before, a bore of
// 0.011 mm meshed the element table full six times over (about 20 s each in the test build)
// and was refused by the node distance (" Model limit reached: elements (70000 at most, 69999
// reached): m.nodedist = 1 "). A bore just above the bound builds.
TEST_F(StatorSlotTemplates, ABoreTooSmallForTheSlotIsRefusedBeforeTheBuild) {
  // The dialogs' sets: STATOR_KS2 at 12 slots, STATOR_KS3 at 9, Stator_OFRUN at 12.
  const TplPar ks2{100, 50, 60, 15, 13, 2, 2, 3, 3, 3, 0, 1, 1, 1};
  const TplPar ks3{100, 40, 40, 20, 15, 2, 1, 4, 4, 0, 1, 1, 1};
  const TplPar ofrun{200, 100, 30, 2, 4, 2, 12, 2, 9, 9, 2, 1, 1};
  const double t12 = kPiDouble / 12.0, t9 = kPiDouble / 9.0;
  // STATOR_KS2's flanks at ALPHA/2 = t keep the teeth parallel: the R2 arc (3 mm) about the
  // middle point 13/2 - 3 off the axis, 15 - 3 deep, sets the bore.
  const double ks2_least = 2.0 * ((3.0 + 3.5 * std::cos(t12)) / std::sin(t12) - 12.0);
  // STATOR_KS3's head is the R1 circle (4 mm) on the axis, 1 + 4 deep.
  const double ks3_least = 2.0 * (4.0 / std::sin(t9) - 5.0);
  // Stator_OFRUN: the 9 mm slot within the pitch chord where its 2 mm opening ends.
  const double ofrun_least = 9.0 / std::sin(t12) - 2.0 * 2.0;
  struct Case {
    const char* name;
    TemplateRoutine routine;
    TplPar par;
    int slots;
    float bore;      // mm
    double least;    // mm, by hand
    const char* refusal;  // nullptr: builds
    // The part does not build at the hand figure: the bore told is the nearest it builds at.
    bool built_above = false;
  };
  const Case cases[] = {
      {"STATOR_KS2", nodechain_stator_ks2, ks2, 12, 0.011f, ks2_least,
       " STATOR_KS2: The slots and teeth do not fit the bore's circumference: m.inside_diam = "
       "0.011 mm, at least 25.32 mm ", true},
      // (Before, 25.31 mm was told, where its build fails.)
      {"STATOR_KS2", nodechain_stator_ks2, ks2, 12, 25.3f, ks2_least,
       " STATOR_KS2: The slots and teeth do not fit the bore's circumference: m.inside_diam = "
       "25.3 mm, at least 25.32 mm ", true},
      {"STATOR_KS2", nodechain_stator_ks2, ks2, 12, 25.32f, ks2_least, nullptr},
      {"STATOR_KS3", nodechain_stator_ks3, ks3, 9, 0.011f, ks3_least,
       " STATOR_KS3: The slots and teeth do not fit the bore's circumference: m.inside_diam = "
       "0.011 mm, at least 13.4 mm "},
      {"STATOR_KS3", nodechain_stator_ks3, ks3, 9, 13.38f, ks3_least,
       " STATOR_KS3: The slots and teeth do not fit the bore's circumference: m.inside_diam = "
       "13.38 mm, at least 13.4 mm "},
      {"STATOR_KS3", nodechain_stator_ks3, ks3, 9, 13.4f, ks3_least, nullptr},
      {"Stator_OFRUN", nodechain_stator_s41, ofrun, 12, 0.011f, ofrun_least,
       " Stator_OFRUN: The slots and teeth do not fit the bore's circumference: m.inside_diam = "
       "0.011 mm, at least 30.78 mm "},
      {"Stator_OFRUN", nodechain_stator_s41, ofrun, 12, 30.76f, ofrun_least,
       " Stator_OFRUN: The slots and teeth do not fit the bore's circumference: m.inside_diam = "
       "30.76 mm, at least 30.78 mm "},
      {"Stator_OFRUN", nodechain_stator_s41, ofrun, 12, 30.8f, ofrun_least, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", a bore of " + std::to_string(c.bore) + " mm");
    fresh();
    TplPar par = c.par;
    par[1] = c.bore;
    TplGpar g{};
    TplIpar counts{c.slots, 1};
    int status = -5;
    run_template(c.routine, par, g, counts, status);
    EXPECT_EQ(state().model.templates->passes_at_element_limit, 0);
    if (c.refusal == nullptr) {
      EXPECT_EQ(status, 0) << ::testing::PrintToString(messages);
      EXPECT_GT(c.bore, c.least);
      const test::MeshCheck m = test::expect_closed_mesh();
      EXPECT_GT(m.elements, 0);
      continue;
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(messages, std::vector<std::string>{c.refusal});
    if (c.built_above) {
      test::expect_least_built_above(c.refusal, c.least);
    } else {
      test::expect_least_shown(c.refusal, c.least);
    }
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(get_numnc(), 0);
  }
  // A slot lower than its arcs (STATOR_KS3 0.011 mm high under its 4 mm arcs) is no outline a
  // bore could hold: its refusal names the slot's fields, not the bore.
  fresh();
  TplPar low = ks3;
  low[3] = 0.011f;
  TplGpar g{};
  TplIpar counts{9, 1};
  int status = -5;
  run_template(nodechain_stator_ks3, low, g, counts, status);
  EXPECT_EQ(status, 1);
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find("m.slot_height"), std::string::npos) << messages.back();
  EXPECT_EQ(messages.back().find("m.inside_diam"), std::string::npos) << messages.back();
}

}  // namespace
}  // namespace quelm::model::stator_slot_templates_test
