/*
 * Runs the three hole templates against the shared program state and checks what a call leaves
 * behind: history entry, node chains, error code, counts and a tangent point radius. One argument
 * record carries the inputs of a run and picks the template, so a single table of cases can cover
 * several kinds. The state outlives a call, so each table loop resets it before a case, then lays
 * a part if needed, then runs the template and reads the results.
 */
#include "model/templates/hole_templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_node_chains.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/hole_layouts.h"
#include "model/templates/hole_shape.h"
#include "model/templates/hole_test_helpers.h"

namespace quelm::model::hole_templates_test {
namespace {

enum class Kind { kMulti, kTeeth, kGeneral };

// Entries not set by the constructor stay zero, so par[3] and par[4] give a hole without straight
// pieces, and ierr starts at 0.
struct Call {
  TplPar par{};
  TplGpar gpar{};
  TplIpar ipar{};
  int ierr = 0;
  // A hole of rc = 40 mm, R1 = R2 = 2 mm, d = 4 mm and 16 points on a circle, in `total`
  // units of which `gen` are generated.
  Call(int total, int gen) {
    par[0] = 40.0f, par[1] = 2.0f, par[2] = 2.0f, par[5] = 4.0f, par[6] = 16.0f;
    ipar[0] = total, ipar[1] = gen;
  }
  void run(Kind kind) {
    switch (kind) {
      case Kind::kMulti:
        // The constructor leaves the holes per section at 0, so HOLE_MULTI gets at least one; a
        // larger count set by a test, such as 3, is kept.
        par[9] = std::max(par[9], 1.0f);
        nodechain_hole_multi(par, gpar, ipar, ierr);
        break;
      case Kind::kTeeth:
        nodechain_hole_teeth(par, gpar, ipar, ierr);
        break;
      case Kind::kGeneral:
        nodechain_hole_general(par, gpar, ipar, ierr);
        break;
    }
  }
};

const char* name_of(Kind k) {
  return k == Kind::kMulti ? "HOLE_MULTI" : k == Kind::kTeeth ? "HOLE_TEETH" : "HOLE_GENERAL";
}

TEST(HoleTemplates, EachCallIsRecordedInItsOwnHistorySlot) {
  struct Case {
    Kind kind;
    int slot;
  } cases[] = {{Kind::kMulti, 22}, {Kind::kTeeth, 20}, {Kind::kGeneral, 21}};
  for (const Case& c : cases) {
    reset_state();
    // HOLE_TEETH lays nothing without a part. This one spans the hole: its bottom is at 40 - 2 =
    // 38 mm and its top at 40 + 4 + 2 = 46 mm, within 30 to 60 mm.
    hole_test::lay_part_mm(30.0f, 60.0f);
    Call call(36, 3);
    // A value other than zero, so that finding it in the slot proves that gpar was stored.
    call.gpar[2] = 5.0f;
    call.run(c.kind);
    EXPECT_EQ(control().model_part_idx, c.slot) << name_of(c.kind);
    const CadParamHistory::Slot& h = state().model.cad_history->slot(c.slot);
    EXPECT_FLOAT_EQ(h.values[0], 40.0f) << name_of(c.kind);
    EXPECT_FLOAT_EQ(h.values[5], 4.0f) << name_of(c.kind);
    EXPECT_FLOAT_EQ(h.reals[2], 5.0f) << name_of(c.kind);
    EXPECT_EQ(h.ints[0], 36) << name_of(c.kind);
    EXPECT_EQ(h.ints[1], 3) << name_of(c.kind);
  }
}

TEST(HoleTemplates, RefusedCallsLeaveHistoryAndModelAlone) {
  struct Case {
    Kind kind;
    int total, gen;
    float rc, d;
    bool recorded;  // a hole of no size is refused after its history entry
  } cases[] = {
      {Kind::kMulti, 8, 0, 40, 4, false},   {Kind::kMulti, 8, 2, 0, 4, false},
      {Kind::kMulti, 8, 2, 40, -1, true},   {Kind::kTeeth, 1, 1, 40, 4, false},
      {Kind::kTeeth, 36, 3, 40, -1, false}, {Kind::kGeneral, 0, 0, 40, 4, false},
      {Kind::kGeneral, 8, 2, 40, -1, false},
  };
  for (const Case& c : cases) {
    reset_state();
    Call call(c.total, c.gen);
    call.par[0] = c.rc;
    call.par[5] = c.d;
    call.run(c.kind);
    const int slot = c.kind == Kind::kMulti ? 22 : c.kind == Kind::kTeeth ? 20 : 21;
    EXPECT_EQ(control().model_part_idx, c.recorded ? slot : 0) << name_of(c.kind) << " " << c.gen;
    // Each call passes 16 nodes in par[6], so 16 in the slot shows that an entry was written, and
    // 0 that the slot is still as the reset left it.
    EXPECT_EQ(state().model.cad_history->slot(slot).values[6], c.recorded ? 16.0f : 0.0f)
        << name_of(c.kind) << " " << c.gen;
    EXPECT_EQ(get_numnc(), 0) << name_of(c.kind);
    // A refusal for bad arguments is silent. The tooth cases here have no part either, yet ierr
    // stays 0, so the arguments are judged before the part is looked for.
    EXPECT_EQ(call.ierr, 0) << name_of(c.kind);
  }
}

// HOLE_TEETH puts its holes into the teeth of the part the model holds: where none is at the
// hole circle, or a hole would reach beyond the part, it says so by the parameters' names and
// lays nothing.
TEST(HoleTemplates, ToothHolesOutsideThePartAreRefusedByName) {
  struct Case {
    const char* what;
    float rc, r1, r2, d;  // mm
    bool part;            // the model holds a part from r 30 to 60 mm
    const char* refusal;  // the start of the message; nullptr: the holes are laid
  } cases[] = {
      {"holes in the teeth", 40, 2, 2, 4, true, nullptr},
      {"no part in the model", 40, 2, 2, 4, false, " No tooth found: the model has no slotted"},
      {"hole circle beyond the part", 100, 8, 10, 25, true,
       " No tooth found: m.hole_circle = 100 mm, the part from r 30 to 60 mm"},
      {"hole circle inside the bore", 10, 2, 2, 4, true,
       " No tooth found: m.hole_circle = 10 mm, the part from r 30 to 60 mm"},
      {"top of the hole beyond the part", 50, 2, 6, 6, true,
       " m.hole_circle + m.hole_r_dist + m.hole_rad2 = 62 mm > part radius 60 mm"},
      {"bottom of the hole below the bore", 31, 3, 2, 4, true,
       " m.hole_circle - m.hole_rad1 = 28 mm < part radius 30 mm"},
  };
  // The order of the checks shows in the messages: with rc = 100 mm the top of the hole, at 100 +
  // 25 + 10 = 135 mm, is outside too, but the hole circle is reported first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    if (c.part) hole_test::lay_part_mm(30.0f, 60.0f);
    // Counted after the part is laid, so the comparisons below see only chains added by the call.
    const int chains = get_numnc();
    Call call(36, 3);
    call.par[0] = c.rc, call.par[1] = c.r1, call.par[2] = c.r2, call.par[5] = c.d;
    // The part radii are passed in metres while par holds millimetres.
    const std::string refusal = hole_teeth_refusal(call.par, c.part, 0.030f, 0.060f);
    call.run(Kind::kTeeth);
    if (c.refusal == nullptr) {
      EXPECT_EQ(refusal, "");
      EXPECT_EQ(call.ierr, 0);
      EXPECT_GT(get_numnc(), chains);
      continue;
    }
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the message and leaves its remainder free.
    EXPECT_EQ(refusal.rfind(c.refusal, 0), 0U) << refusal;
    EXPECT_EQ(call.ierr, 1);
    EXPECT_EQ(get_numnc(), chains);
    EXPECT_EQ(control().model_part_idx, 0);
  }
}

TEST(HoleTemplates, CountsAndFullCircleAreLeftForTheFollowingSteps) {
  struct Case {
    Kind kind;
    int total, gen, holes;
    std::array<int, 2> counts;
    int full_circle;
  } cases[] = {
      {Kind::kMulti, 8, 8, 3, {0, 3}, 1},   // holes per section
      {Kind::kMulti, 8, 2, 1, {0, 1}, 0},
      {Kind::kGeneral, 8, 8, 0, {8, 8}, 1},
      {Kind::kGeneral, 12, 5, 0, {12, 5}, 0},
      {Kind::kTeeth, 36, 36, 0, {0, 0}, 1},
      {Kind::kTeeth, 1, 1, 0, {0, 0}, 0},  // refused: the flag stays
  };
  // HOLE_MULTI leaves 0 and its holes per section, HOLE_GENERAL its total and generated units,
  // HOLE_TEETH zeros. The full circle flag is 1 when an accepted call generates all its units, as
  // with 8 of 8, and 0 for 5 of 12.
  for (const Case& c : cases) {
    reset_state();
    hole_test::lay_part_mm(30.0f, 60.0f);
    Call call(c.total, c.gen);
    call.par[9] = static_cast<float>(c.holes);
    call.par[10] = 10.0f;
    call.run(c.kind);
    const TplGeomState& tpl = ndchn_state().tpl;
    EXPECT_EQ(tpl.tpl_counts[0], c.counts[0]) << name_of(c.kind) << " " << c.gen;
    EXPECT_EQ(tpl.tpl_counts[1], c.counts[1]) << name_of(c.kind) << " " << c.gen;
    EXPECT_EQ(tpl.tpl_full_circle, c.full_circle) << name_of(c.kind) << " " << c.gen;
  }
}

TEST(HoleTemplates, GeneralHoleLeavesTheRadiusOfItsLowerTangentPoint) {
  // R1 = R2 = 2, d = 4 on rc = 40: T1 = (2, 40) mm; a plain circle leaves 0.
  Call general(8, 2);
  // Seeded with a value that neither hole yields, so the checks pass only if the call itself
  // writes the radius, including the 0 of the plain circle.
  ndchn_state().tpl.tpl_radii[1] = 0.5f;
  general.run(Kind::kGeneral);
  EXPECT_NEAR(ndchn_state().tpl.tpl_radii[1], std::hypot(0.002f, 0.040f), 1e-7f);

  reset_state();
  Call circle(8, 2);
  // With d = 0 and no straight pieces the two equal circles coincide, which makes the hole a plain
  // circle.
  circle.par[5] = 0.0f;
  ndchn_state().tpl.tpl_radii[1] = 0.5f;
  circle.run(Kind::kGeneral);
  EXPECT_EQ(ndchn_state().tpl.tpl_radii[1], 0.0f);
}

}  // namespace
}  // namespace quelm::model::hole_templates_test
