#include "model/templates/rotor_slot_templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/model_db.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/part_measures.h"
#include "model/templates/rotor_slot_params.h"
#include "model/templates/slot_generators.h"
#include "model/templates/template_fixture.h"
#include "store/buffers/work_buffers.h"

namespace quelm::model::rotor_slot_templates_test {
namespace {

using test::outer_node_radius;

// The three rotors of 100 mm with a 30 mm shaft bore and 24 slots, each record as its mask
// gives it.
struct RotorSlot {
  const char* name;
  TemplateRoutine routine;
  SlotGenArgs (*convert)(const TplPar&, const TplGpar&, const TplIpar&);
  TplPar par;
  int entry;
  int height_at;  // the caller's parameter that makes the generator's slot height zero
  float no_height;
};

std::vector<RotorSlot> rotor_slots() {
  return {
      // DRA, DI, RZ, HZ, SW, BZ, R1, R2, layers, -, -, node distance, -, -, air gap
      {"ROTOR_8", nodechain_rotor_8, rotor_8_slot,
       {100, 30, 30, 48, 2, 6, 1.5f, 2, 1, 0, 0, 1.5f, 0, 0, 0.5f}, 7, 3, 50},
      // DO, DI, ALPHA, H, B, SW, H1, H2, R1, R2, layers, node distance, air gap
      {"ROTOR_KS2", nodechain_rotor_ks2, rotor_ks2_slot,
       {100, 30, 10, 20, 6, 2, 1, 2, 0.5f, 1.5f, 1, 1.5f, 0.5f}, 8, 4, 0},
      // DO, DI, ALPHA, H, B, SW, H1, R1, R2, layers, node distance, air gap
      {"ROTOR_KS3", nodechain_rotor_ks3, rotor_ks3_slot,
       {100, 30, 10, 20, 6, 2, 1, 0.5f, 1.5f, 1, 1.5f, 0.5f}, 9, 4, 0},
  };
}

class RotorSlotTemplates : public test::TemplateFixture {
 protected:
  RotorSlotTemplates() : TemplateFixture("rotor.I7") {}
  void SetUp() override {
    TemplateFixture::SetUp();
    gpar[2] = 5.0f;
    ipar[0] = 24;
    ipar[1] = 24;
  }
  void run(const RotorSlot& t, TplPar& par) {
    store::save_wrkbuf_tmp_new();
    ierr = 0;
    t.routine(par, gpar, ipar, ierr);
  }
  TplGpar gpar{};
  TplIpar ipar{};
  int ierr = 0;
};

// Each builds the whole rotor as a closed, sound mesh from the shaft bore to its air-gap band,
// the generator's part for the converted record, and records its own call in the rotor slot.
// A sector of n slots is n/Q of that whole rotor, element for element. The rotors are meshed at
// twice their node distance: the checks do not need the finer mesh.
TEST_F(RotorSlotTemplates, EachBuildsASoundRotorAndRecordsItsCall) {
  for (RotorSlot t : rotor_slots()) {
    t.par.at(static_cast<std::size_t>(t.convert(t.par, gpar, ipar).nodedist_at - 1)) *= 2.0f;
    SCOPED_TRACE(t.name);
    fresh();
    TplPar par = t.par;
    run(t, par);
    ASSERT_EQ(ierr, 0) << testing::PrintToString(messages);
    EXPECT_EQ(par, t.par);
    const double ro = outer_node_radius();
    EXPECT_GT(ro, 0.05);
    EXPECT_LT(ro, 0.0505 + 1e-7);  // the band: one air gap in front of the rotor
    const test::MeshCheck built = test::expect_closed_mesh();
    EXPECT_NEAR(built.area, kPiDouble * (ro * ro - 0.015 * 0.015), 2e-3 * built.area);
    for (int se = 1; se <= db().se_table.hwm; ++se) {
      if (!db().se_table.in_use(se)) continue;
      int count = 0;
      test::se_area(se, &count);
      EXPECT_GT(count, 0) << "superelement " << se;
    }
    EXPECT_EQ(control().model_part_idx, 2);
    EXPECT_EQ(ndchn_state().tpl.tpl_full_circle, 1);
    EXPECT_EQ(state().model.cad_history->slot(2).values, par);
    EXPECT_TRUE(state().model.cad_history->slot(1) == CadParamHistory::Slot{});
    // The radii the generator leaves: the rotor surface and the shaft bore, metres.
    EXPECT_FLOAT_EQ(ndchn_state().tpl.tpl_radii[0], 0.05f);
    EXPECT_FLOAT_EQ(ndchn_state().tpl.tpl_radii[1], 0.015f);
    const int whole = get_numel();

    fresh();
    SlotGenArgs a = t.convert(t.par, gpar, ipar);
    store::save_wrkbuf_tmp_new();
    int direct_err = 0;
    nodechain_s3(a.par, a.gpar, a.ipar, direct_err);
    ASSERT_EQ(direct_err, 0);
    const test::MeshCheck direct = test::check_whole_mesh();
    EXPECT_EQ(direct.elements, built.elements);
    EXPECT_NEAR(direct.area, built.area, 1e-9);

    for (const int n : {1, 6}) {
      SCOPED_TRACE(n);
      fresh();
      ipar[1] = n;
      par = t.par;
      run(t, par);
      ASSERT_EQ(ierr, 0) << testing::PrintToString(messages);
      EXPECT_EQ(get_numel() * (24 / n), whole);
      const test::MeshCheck sector = test::expect_closed_mesh();
      EXPECT_NEAR(sector.area * (24 / n), built.area, 1e-6 * built.area);
      EXPECT_EQ(ndchn_state().tpl.tpl_full_circle, 0);
    }
    ipar[1] = 24;
  }
}

// A rotor too fine for the element limit is rebuilt coarser by the generator; the caller's
// node distance shows the distance it was built with.
TEST_F(RotorSlotTemplates, ACoarsenedNodeDistanceGoesBackToTheCaller) {
  for (const RotorSlot& t : rotor_slots()) {
    SCOPED_TRACE(t.name);
    fresh();
    TplPar par = t.par;
    const std::size_t k = static_cast<std::size_t>(t.convert(par, gpar, ipar).nodedist_at - 1);
    par[k] = 0.75f;
    run(t, par);
    ASSERT_EQ(ierr, 0) << testing::PrintToString(messages);
    // Over the limit at 0.75; each coarser pass adds 0.25.
    EXPECT_GE(par[k], 1.0f) << get_numel();
    EXPECT_EQ(state().model.cad_history->slot(2).values, par);
  }
}

// A failed check writes its text, builds and records nothing and sets ierr 1. ROTOR_8 has
// stored its radii, and once they passed, its slot counts.
TEST_F(RotorSlotTemplates, RefusalsBuildAndRecordNothing) {
  struct Case {
    const char* name;
    int routine;  // index into rotor_slots()
    std::vector<std::pair<int, float>> change;
    int total;
    const char* message;
    std::array<std::int32_t, 2> counts;
  } cases[] = {
      {"ROTOR_8 inner above rotor", 0, {{2, 110}}, 24, kRotorMsgInnerAboveRotor, {0, 0}},
      {"ROTOR_8 foot beyond the rotor", 0, {{3, 60}}, 24, kRotorMsgFootAboveHead, {0, 0}},
      {"ROTOR_8 no slots", 0, {}, 0, kSlotMsgNoSlots, {0, 24}},
      {"ROTOR_KS2 too high", 1, {{4, 36}}, 24, kSlotMsgTooHigh, {0, 0}},
      {"ROTOR_KS3 angle", 2, {{3, 0.1f}}, 24, kRotorMsgAngleTooSmall, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    const CadParamHistory before = *state().model.cad_history;
    const RotorSlot t = rotor_slots()[static_cast<std::size_t>(c.routine)];
    TplPar par = t.par;
    for (const auto& [k, v] : c.change) par.at(static_cast<std::size_t>(k - 1)) = v;
    ipar[0] = c.total;
    run(t, par);
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(get_numnc(), 0);
    EXPECT_EQ(get_numel(), 0);
    EXPECT_TRUE(*state().model.cad_history == before);
    const auto& tpl = ndchn_state().tpl;
    EXPECT_EQ(tpl.tpl_counts[0], c.counts[0]);
    EXPECT_EQ(tpl.tpl_counts[1], c.counts[1]);
    if (c.routine == 0) {
      EXPECT_FLOAT_EQ(tpl.tpl_radii[0], 0.0005f * par[0]);
      EXPECT_FLOAT_EQ(tpl.tpl_radii[1], 0.0005f * par[1]);
    }
  }
}

// A build the generator refuses (no slot height left) or fails (a mesh too fine for the
// element limit, which a message line names) comes back with its ierr and the model as it
// was; ROTOR_KS2 has recorded its call before the generator and keeps it, the others leave the
// history alone.
TEST_F(RotorSlotTemplates, Ks2RecordsItsCallBeforeTheGenerator) {
  for (const bool too_fine : {false, true}) {
    for (const RotorSlot& t : rotor_slots()) {
      if (too_fine && t.entry == 7) continue;  // the KS pair shows the difference
      SCOPED_TRACE(std::string(t.name) + (too_fine ? " too fine" : " no height"));
      fresh();
      const CadParamHistory before = *state().model.cad_history;
      TplPar par = t.par;
      if (too_fine) {
        const auto k = static_cast<std::size_t>(t.convert(par, gpar, ipar).nodedist_at - 1);
        par[k] = 1.0f;
        par[k + 1] = 0.1f;  // a thin air gap: a fine step along it
        // A larger rotor: ROTOR_KS2 meshes its sector within the limit and fails copying it
        // round, ROTOR_KS3 fails meshing the sector.
        par[0] *= 1.3f;
      } else {
        par.at(static_cast<std::size_t>(t.height_at - 1)) = t.no_height;
        if (t.entry == 7) par[3] = 50.0f;  // ROTOR_8: tooth foot and head at the rotor surface
      }
      run(t, par);
      EXPECT_EQ(ierr, 1);
      if (too_fine) {
        const auto names_limit = [](const std::string& m) {
          return m.starts_with("Model limit reached: elements (70000 at most, ") ||
                 m.find("larger than limit:70000") != std::string::npos;
        };
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), names_limit))
            << ::testing::PrintToString(messages);
      } else {
        EXPECT_EQ(messages, std::vector<std::string>{" H_HIGHT = 0 "});
      }
      EXPECT_EQ(get_numnc(), 0);
      EXPECT_EQ(get_numel(), 0);
      if (t.entry == 8) {
        EXPECT_EQ(state().model.cad_history->slot(2).values, par);
        EXPECT_EQ(control().model_part_idx, 2);
      } else {
        EXPECT_TRUE(*state().model.cad_history == before);
      }
    }
  }
}

// The KS rotors switch to polar coordinates and all three mark the full circle before their
// slot count is checked, so a refused call leaves both.
TEST_F(RotorSlotTemplates, MarkersSetBeforeTheCountCheck) {
  for (const RotorSlot& t : rotor_slots()) {
    SCOPED_TRACE(t.name);
    fresh();
    control().coord_system = 0;
    ipar = {0, 0};
    TplPar par = t.par;
    run(t, par);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(messages, std::vector<std::string>{kSlotMsgNoSlots});
    EXPECT_EQ(control().coord_system, t.entry == 7 ? 0 : kCoordPolar);
    EXPECT_EQ(ndchn_state().tpl.tpl_full_circle, 1);
  }
}

}  // namespace
}  // namespace quelm::model::rotor_slot_templates_test
