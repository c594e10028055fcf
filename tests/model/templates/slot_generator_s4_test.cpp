#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/airgap/airgap_join.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/model_db.h"
#include "model/materials/mech_therm_data.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/part_measures.h"
#include "model/templates/slot_generators.h"
#include "model/templates/template_state.h"
#include "model/templates/template_fixture.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {
namespace slot_generator_s4_test {

using test::node_radius;
using test::nodes_on_circle;
using test::subregion_area;

// A stator of 120 mm bore and 200 mm yoke diameter, 36 semi-closed slots 15 mm deep: opening
// 2.5 mm wide and 0.8 mm high, wedge from 1.5 to 3 mm (4 to 5 mm wide), bottom 6 mm wide with
// 1 mm corners; two layers, node distance 1, band 0.5 mm.
struct S4Call {
  TplPar par{200, 15, 0.8f, 1.5f, 2.0f, 3.0f, 120, 1.0f, 2.5f, 4.0f, 5.0f, 6.0f, 2, 1, 0.5f};
  TplGpar gpar{};
  TplIpar ipar{36, 36};
  int ierr = -5;
  void run() { nodechain_s4(par, gpar, ipar, ierr); }
  void set(const std::vector<std::pair<int, float>>& changes) {
    for (auto [i, v] : changes) par[static_cast<std::size_t>(i - 1)] = v;
  }
};

// The slot insulation of the material sets (mm): the stator's is the lining asked for.
SetFloats& slot_insulation() { return state().model.therm_materials->slot_insul; }

class SlotGeneratorS4 : public test::TemplateFixture {
 protected:
  SlotGeneratorS4() : TemplateFixture("stator.I7") {}
  std::string first_message() const { return messages.empty() ? "" : messages.front(); }
};

TEST_F(SlotGeneratorS4, AStatorFillsTheRingFromTheBandToTheYoke) {
  S4Call c;
  c.run();
  ASSERT_EQ(c.ierr, 0) << first_message();
  EXPECT_TRUE(messages.empty()) << first_message();
  const double ri = node_radius(false), ro = node_radius(true);
  EXPECT_NEAR(ri, 0.0595, 1e-6);
  EXPECT_NEAR(ro, 0.1, 1e-6);
  test::expect_sound_mesh(kPiDouble * (ro * ro - ri * ri), 2e-3);
  EXPECT_EQ(log->summary.size(), 80u);
}

// A stator of 20 mm bore and 80 mm yoke diameter whose slot reaches 12 mm deep before its
// winding area: its tooth tips and bodies stay clear of the bore on a pitch of half the circle.
std::vector<std::pair<int, float>> small_pitch() {
  return {{1, 80}, {2, 20}, {3, 1}, {4, 2}, {5, 3}, {6, 12}, {7, 20}, {8, 1}, {14, 3}};
}

// A rotor of 40 mm shaft and 119 mm diameter whose 36 slots (opening 2 mm, 3 to 4 mm wide, 1 mm
// corners) leave teeth about 2 mm wide at their root; with the further changes.
std::vector<std::pair<int, float>> rotor_slot(std::vector<std::pair<int, float>> more = {}) {
  std::vector<std::pair<int, float>> r{{1, 40}, {7, 119}, {9, 2}, {10, 3}, {11, 4}, {12, 4}};
  r.insert(r.end(), more.begin(), more.end());
  return r;
}

// Every shape builds a closed pitch whose elements fill the ring sector from the innermost to
// the outermost node; each winding region is meshed and left without subregion for the winding
// generator, and the coil reference points lie in them.
TEST_F(SlotGeneratorS4, ShapeVariantsFillTheirRingSector) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> set;  // (par number, value)
    int q = 36;
    int windings;  // winding regions per slot
    float lining_mm = 0.0f;
  };
  const Case cases[] = {
      {"two layers", {}, 36, 2},
      {"one layer", {{13, 1.0f}}, 36, 1},
      {"no layer count", {{13, 0.0f}}, 36, 1},
      {"side by side", {{13, -2.0f}}, 36, 2},
      {"begins in a slot", {{14, -1.0f}}, 36, 2},
      {"sharp corner", {{8, 0.0f}}, 36, 2},
      {"wedge narrower than the slot", {{10, 6.0f}}, 36, 2},
      {"no wedge", {{5, 3.0f}}, 36, 2},
      {"open slot", {{3, 0.0f}, {4, 0.0f}, {5, 0.0f}, {6, 0.0f}, {9, 5.0f}}, 36, 2},
      {"coarse", {{14, 3.0f}}, 36, 2},
      {"12 slots", {}, 12, 2},
      {"lining, two layers", {}, 36, 2, 0.5f},
      {"lining, one layer", {{13, 0.0f}}, 36, 1, 0.5f},
      {"lining, sharp corner", {{8, 0.0f}}, 36, 2, 0.5f},
      {"rotor, two layers", rotor_slot(), 36, 2},
      {"rotor, one layer", rotor_slot({{13, 0.0f}}), 36, 1},
      {"rotor, side by side", rotor_slot({{13, -2.0f}}), 36, 2},
      {"rotor, begins in a slot", rotor_slot({{14, -1.0f}}), 36, 2},
      {"two slots, each pitch half the circle", small_pitch(), 2, 2},
  };
  constexpr int kPitches = 3;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh();
    slot_insulation() = {k.lining_mm, k.lining_mm, 1.0f, 1.0f};
    S4Call c;
    c.ipar = {k.q, kPitches};
    c.set(k.set);
    c.run();
    ASSERT_EQ(c.ierr, 0) << first_message();
    EXPECT_TRUE(messages.empty()) << first_message();
    const double ri = node_radius(false), ro = node_radius(true);
    const double ring = kPiDouble * (ro * ro - ri * ri) * std::min(kPitches, k.q) / k.q;
    test::expect_sound_mesh(ring, 2e-3);
    const TplGeomState& tpl = ndchn_state().tpl;
    ASSERT_EQ(tpl.coil_ref_count, k.windings);
    const CoilRefPoints& refs = windings().coil_ref_points;
    std::vector<int> seen;
    for (int i = 0; i < k.windings; ++i) {
      const auto u = static_cast<std::size_t>(i);
      const test::MeshRegion r = test::mesh_region_at(refs.x[u], refs.y[u]);
      EXPECT_GT(r.se, 0) << "coil point " << i + 1;
      EXPECT_EQ(r.sr, 0) << "coil point " << i + 1;
      EXPECT_EQ(std::count(seen.begin(), seen.end(), r.se), 0) << "coil point " << i + 1;
      seen.push_back(r.se);
    }
    EXPECT_EQ(subregion_area("Insu") > 0.0, k.lining_mm > 0.0f);
  }
}

// Refusals write their message, silent returns none; either way ierr is 1 and nothing of the
// call stays: not the rotor built before, nor a history entry, nor a changed pick distance.
TEST_F(SlotGeneratorS4, RefusalsAndSilentReturnsLeaveTheModelAsItWas) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> set;
    TplIpar ipar;
    float slots_real;  // gpar(1)
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"no slots", {}, {0, 36}, 0.4f, {" TOT_TOOTH = 0 "}},
      {"no slots, three layers", {{13, 3.0f}}, {0, 36}, 0.0f,
       {" No of layers > 2, set to 2 ", " TOT_TOOTH = 0 "}},
      {"none generated", {}, {36, 0}, 0.0f, {}},
      {"no bore", {{7, 0.0f}}, {36, 36}, 0.0f, {}},
      {"no yoke diameter", {{1, 0.0f}}, {36, 36}, 0.0f, {}},
      // 0.2 mm between the top of the winding area and the corner centre, no width between.
      {"corner larger than the room under the winding top",
       {{6, 13.2f}, {8, 2.0f}, {11, 6.0f}}, {36, 36}, 0.0f, {" H - R1 - H4 too small "}},
      // The top of the winding area at the height of the corner centre: no tangent.
      {"winding top at the corner centre", {{6, 14.0f}, {11, 8.0f}}, {36, 36}, 0.0f,
       {" H - R1 - H4 too small "}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh();
    // A rotor is there already.
    S4Call rotor;
    rotor.set(rotor_slot());
    rotor.ipar = {36, 3};
    rotor.run();
    ASSERT_EQ(rotor.ierr, 0) << first_message();
    messages.clear();
    const int elements = get_numel(), chains = get_numnc();
    const CadParamHistory history = *state().model.cad_history;
    const TplGeomState words = ndchn_state().tpl;
    const float pick = grf::view().max_dist;
    control().model_part_idx = 0;
    S4Call c;
    c.set(k.set);
    c.ipar = k.ipar;
    c.gpar[0] = k.slots_real;
    c.run();
    EXPECT_EQ(c.ierr, 1);
    EXPECT_EQ(messages, k.said);
    EXPECT_EQ(get_numel(), elements);
    EXPECT_EQ(get_numnc(), chains);
    EXPECT_TRUE(*state().model.cad_history == history);
    EXPECT_EQ(ndchn_state().tpl.airgap_angle_step, words.airgap_angle_step);
    EXPECT_EQ(ndchn_state().tpl.tpl_counts, words.tpl_counts);
    EXPECT_EQ(control().model_part_idx, 0);
    EXPECT_EQ(grf::view().max_dist, pick);
  }
}

// The slot-bottom corner rules: a small radius widens the bottom into a sharp corner, a radius
// below the node distance over pi is dropped, a large one takes in the half bottom width. Each
// builds the model of the slot given in its settled form.
TEST_F(SlotGeneratorS4, CornerRulesBuildTheSettledSlot) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> given, settled;  // (par number, value)
  };
  const Case cases[] = {
      {"R1 < B3/15: sharp corner, bottom 2 R1 wider", {{8, 0.3f}}, {{8, 0.0f}, {12, 6.6f}}},
      {"R1 < w/pi: sharp corner", {{8, 0.15f}, {12, 2.0f}}, {{8, 0.0f}, {12, 2.0f}}},
      {"0.24 R1 > B3: no flat bottom", {{8, 3.0f}, {12, 0.6f}}, {{8, 3.3f}, {12, 0.0f}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    int elements[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
      fresh();
      S4Call c;
      c.ipar = {36, 2};
      c.set(i == 0 ? k.given : k.settled);
      c.run();
      ASSERT_EQ(c.ierr, 0) << first_message();
      test::expect_closed_mesh();
      elements[i] = get_numel();
    }
    EXPECT_GT(elements[0], 0);
    EXPECT_EQ(elements[0], elements[1]);
  }
}

// Settings that the generator takes in a settled form build the same model as that form:
// one layer is no division, more than two are two (with a message), a fine node distance is
// 1 and a medium one 0.5, the real slot count stands in for a missing integer one, a single
// slot is one pitch of two, and no more pitches than slots are generated.
TEST_F(SlotGeneratorS4, SettingsBuildTheModelOfTheirSettledForm) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> given, settled;  // (par number, value)
    TplIpar ipar_given, ipar_settled;
    float slots_real;  // gpar(1) of the given call
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"one layer", {{13, 1.0f}}, {{13, 0.0f}}, {36, 2}, {36, 2}, 0.0f, {}},
      {"three layers", {{13, 3.0f}}, {{13, 2.0f}}, {36, 2}, {36, 2}, 0.0f,
       {" No of layers > 2, set to 2 "}},
      {"fine node distance", {{14, 0.15f}}, {{14, 1.0f}}, {36, 2}, {36, 2}, 0.0f, {}},
      {"medium node distance", {{14, 0.3f}}, {{14, 0.5f}}, {36, 2}, {36, 2}, 0.0f, {}},
      {"real slot count", {}, {}, {0, 2}, {36, 2}, 36.4f, {}},
      {"one slot", small_pitch(), small_pitch(), {1, 1}, {2, 1}, 0.0f, {}},
      {"more pitches than slots", small_pitch(), small_pitch(), {4, 5}, {4, 4}, 0.0f, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh();
    S4Call c;
    c.set(k.given);
    c.ipar = k.ipar_given;
    c.gpar[0] = k.slots_real;
    c.run();
    ASSERT_EQ(c.ierr, 0) << first_message();
    EXPECT_EQ(messages, k.said);
    EXPECT_EQ(c.ipar, k.ipar_given);  // the caller's counts stay as passed
    const std::array<std::int32_t, 4> counts = ndchn_state().tpl.tpl_counts;
    const int elements = get_numel(), nodes = db().nod_table.hwm;
    test::expect_closed_mesh();
    fresh();
    S4Call e;
    e.set(k.settled);
    e.ipar = k.ipar_settled;
    e.run();
    ASSERT_EQ(e.ierr, 0) << first_message();
    EXPECT_EQ(elements, get_numel());
    EXPECT_EQ(nodes, db().nod_table.hwm);
    EXPECT_EQ(counts[0], ndchn_state().tpl.tpl_counts[0]);
    EXPECT_EQ(counts[1], ndchn_state().tpl.tpl_counts[1]);
  }
  // The machine learns the slot count itself: 36 from 36.4, 1 for a single slot.
  for (auto [total, real, slots] : {std::tuple{0, 36.4f, 36}, std::tuple{1, 0.0f, 1}}) {
    fresh();
    S4Call c;
    c.set(small_pitch());
    c.ipar = {total, 1};
    c.gpar[0] = real;
    c.run();
    ASSERT_EQ(c.ierr, 0) << first_message();
    EXPECT_EQ(state().base.machine->tot_num_slot, slots);
  }
}

// A model over the element limit is rebuilt coarser until it fits: the caller sees the relative
// node distance the model was built with, with the sign that says where the sector begins. A
// part that joins a model has the larger limit of the joined model.
TEST_F(SlotGeneratorS4, AModelOverTheLimitIsRebuiltCoarser) {
  struct Case {
    const char* what;
    float nodedist, seen;
    bool joins;
    long limit;
  };
  const Case cases[] = {
      {"fresh model, sector from a tooth", 0.2f, 1.75f, false, 24500},
      {"fresh model, sector from a slot", -0.2f, -1.75f, false, 24500},
      {"joins a rotor", 1.0f, 1.0f, true, 52500},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh();
    if (k.joins) {
      S4Call rotor;
      rotor.set(rotor_slot({{7, 118.0f}}));  // its band ends 0.5 mm short of the stator's bore
      rotor.ipar = {36, 1};
      rotor.run();
      ASSERT_EQ(rotor.ierr, 0) << first_message();
    }
    const int before = get_numel();
    S4Call c;
    c.par[13] = k.nodedist;
    c.run();
    ASSERT_EQ(c.ierr, 0) << first_message();
    EXPECT_FLOAT_EQ(c.par[13], k.seen);
    EXPECT_LE(get_numel(), k.limit);
    EXPECT_GT(get_numel() - before, 24500 * 3 / 4);
  }
}

// A stator lining thinner than 0.5 mm is raised to it (both words keep the raised value); it
// lines the slot wall below the wedge, half a millimetre thick.
TEST_F(SlotGeneratorS4, ThinLiningIsRaisedAndLinesTheSlotWall) {
  slot_insulation() = {0.3f, 0.3f, 1.0f, 1.0f};
  S4Call c;
  c.ipar = {36, 3};
  c.set({{9, 5.0f}, {10, 5.5f}, {11, 6.0f}});  // an opening wide enough for 0.5 mm (SW/10)
  c.run();
  ASSERT_EQ(c.ierr, 0) << first_message();
  const TplGeomState& tpl = ndchn_state().tpl;
  EXPECT_EQ(slot_insulation()[0], 0.5f);
  EXPECT_EQ(slot_insulation()[1], 0.5f);
  EXPECT_FLOAT_EQ(tpl.slot_insul_thick, 0.0005f);
  // Half a slot wall (mm, depth downwards): under the wedge (B2/2), the flank from the winding
  // top P to its tangent point T on the 1 mm corner about C, the arc from T to the bottom, and
  // the half bottom (B3/2).
  const double cx = 3.0, cy = 15.0 - 1.0, px = 3.0, py = 3.0;
  const double d = std::hypot(cx - px, cy - py), flank = std::sqrt(d * d - 1.0);
  const double t_angle = std::atan2(py - cy, px - cx) + std::acos(1.0 / d);  // T about C
  const double arc = kPiDouble / 2.0 - t_angle;  // down to the bottom, straight below C
  const double half = 3.0 + flank + arc + 3.0;
  const double expected = 3 * 2 * half * 1e-3 * 0.0005;
  EXPECT_NEAR(subregion_area("Insu"), expected, 0.08 * expected);
  // A rotor has no lining.
  fresh();
  slot_insulation() = {0.8f, 0.8f, 1.0f, 1.0f};
  S4Call rotor;
  rotor.set(rotor_slot());
  rotor.ipar = {36, 3};
  rotor.run();
  ASSERT_EQ(rotor.ierr, 0) << first_message();
  EXPECT_EQ(control().model_part_idx, 2);
  EXPECT_EQ(ndchn_state().tpl.slot_insul_thick, 0.0f);
  EXPECT_EQ(subregion_area("Insu"), 0.0);
}

// The air-gap band: two rows in front of the bore, laid in every pitch when the half pitch is
// at most 0.1 rad, else once over the generated pitches after the copies; either way it is the
// one band of the model, and the torque path runs through its outer row. A negative band height
// builds none and leaves none to the next part.
TEST_F(SlotGeneratorS4, TheBandIsLaidInThePitchOrAfterTheCopies) {
  struct Case {
    const char* what;
    int q;
    float band_mm;
    bool built;
  };
  const Case cases[] = {
      {"36 slots: in every pitch", 36, 0.5f, true},
      {"12 slots: after the copies", 12, 0.5f, true},
      {"no band", 36, -0.5f, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh();
    S4Call c;
    c.par[14] = k.band_mm;
    c.ipar = {k.q, 3};
    c.run();
    ASSERT_EQ(c.ierr, 0) << first_message();
    const TplGeomState& tpl = ndchn_state().tpl;
    EXPECT_EQ(tpl.airgap_band_flags[0], k.built ? 1 : 0);
    EXPECT_EQ(tpl.airgap_band_flags[1], k.built ? 1 : 0);
    EXPECT_EQ(tpl.airgap_band_off, 1);
    EXPECT_NEAR(node_radius(false), k.built ? 0.0595 : 0.06, 1e-6);
    if (k.built) {
      EXPECT_FLOAT_EQ(state().base.machine->fc_radius, 0.06f - 0.75f * 0.0005f);
    }
    const double ri = node_radius(false), ro = node_radius(true);
    test::expect_sound_mesh(kPiDouble * (ro * ro - ri * ri) * 3 / k.q, 2e-3);
  }
}

// The summary line: the step in degrees in a field of 7, the elements of the part and of the
// model, 80 characters.
TEST_F(SlotGeneratorS4, TheSummaryLineShowsTheStepAndTheElements) {
  S4Call rotor;
  rotor.set(rotor_slot({{15, -1.0f}}));
  rotor.ipar = {36, 1};
  rotor.run();
  ASSERT_EQ(rotor.ierr, 0) << first_message();
  const int before = get_numel();
  S4Call c;
  c.ipar = {36, 2};
  c.run();
  ASSERT_EQ(c.ierr, 0) << first_message();
  char counts[64];
  std::snprintf(counts, sizeof counts, " Elements Model: %6d Elements Total: %6d",
                get_numel() - before, get_numel());
  EXPECT_EQ(log->summary, std::string(" Airgap mesh width: 0.2500  [Degr]") + counts);
  EXPECT_EQ(log->summary.size(), 80u);
}

// A STATOR_4 stator and a rotor built after it, by either generator, share the stator's air-gap
// step and its band, and the two parts join. Both are whole circles: the rotor's last pitch
// closes onto its first in a model that holds the stator already. The parts are meshed at
// twice the node distance: the join does not need the finer mesh.
TEST_F(SlotGeneratorS4, StatorThenRotorShareTheStepAndTheBandAndJoin) {
  for (bool layered : {false, true}) {
    SCOPED_TRACE(layered ? "two-layer rotor" : "general-generator rotor");
    fresh();
    S4Call stator;
    stator.set({{14, 2.0f}});
    stator.run();
    ASSERT_EQ(stator.ierr, 0) << first_message();
    const float step = ndchn_state().tpl.airgap_angle_step;
    const int after_stator = get_numel();
    EXPECT_EQ(ndchn_state().tpl.airgap_band_off, 1);
    int ierr = -1;
    if (layered) {
      S4Call rotor;
      rotor.set(rotor_slot({{7, 118.0f}, {14, 2.0f}}));
      rotor.run();
      ierr = rotor.ierr;
    } else {
      TplPar par{40, 119, 15, 1, 3, 2, 0, 0, 4, 4, 2, 0, 0, 1, 1, 0, 0};
      TplGpar gpar{};
      TplIpar ipar{36, 36};
      nodechain_s3(par, gpar, ipar, ierr);
    }
    ASSERT_EQ(ierr, 0) << first_message();
    EXPECT_EQ(control().model_part_idx, 2);
    EXPECT_EQ(ndchn_state().tpl.airgap_angle_step, step);
    EXPECT_GT(get_numel(), after_stator);
    test::expect_closed_mesh();
    std::string msg;
    int status = -1;
    join_airgap_models(msg, status, 80);
    EXPECT_EQ(status, 0) << msg;
  }
}

// The iron takes the yoke curve: the teeth code 4, the yoke code 6 in a linear model and 4 once
// the curve makes the model nonlinear. The wedge of a slot wider below it than at it has the
// wedge curve; the wedge under a wider winding area none.
TEST_F(SlotGeneratorS4, MaterialsFollowTheCurveKeys) {
  struct Case {
    const char* what;
    int yoke_key, wedge_key;
    float b1;
    int yoke_code, wedge_curve;
  };
  const Case cases[] = {
      {"linear", 0, 3, 4.0f, 6, 0},
      {"nonlinear iron", 1, 3, 4.0f, 4, 0},
      {"wedge as wide as the slot below", 1, 3, 6.0f, 4, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh();
    TplParamRec& rec = *state().model.tpl_params;
    rec.mcvkey_yoke = k.yoke_key;
    rec.mcvkey_wedge = k.wedge_key;
    S4Call c;
    c.par[9] = k.b1;
    c.ipar = {36, 1};
    c.run();
    ASSERT_EQ(c.ierr, 0) << first_message();
    const auto at = [](double r, double deg) {
      const double a = deg * kPiDouble / 180.0;
      const test::MeshRegion m = test::mesh_region_at(static_cast<float>(r * std::cos(a)),
                                                      static_cast<float>(r * std::sin(a)));
      return static_cast<std::size_t>(m.se);
    };
    const SeTable& se = db().se_table;
    const std::size_t tooth = at(0.062, 0.2), yoke = at(0.09, 5.0), wedge = at(0.0625, 5.0);
    ASSERT_GT(tooth * yoke * wedge, 0u);
    EXPECT_EQ(se.col[tooth], 4);
    EXPECT_EQ(se.mcv_typ[tooth], k.yoke_key);
    EXPECT_EQ(se.col[yoke], k.yoke_code);
    EXPECT_EQ(se.mcv_typ[yoke], k.yoke_key);
    EXPECT_EQ(se.col[wedge], 2);
    EXPECT_EQ(se.mcv_typ[wedge], k.wedge_curve);
  }
}

// Without mesh the generator draws the contour only: no element, no summary.
TEST_F(SlotGeneratorS4, ContourModeBuildsNoMesh) {
  control().ndchn_with_nodes = 0;
  S4Call c;
  c.ipar = {36, 4};
  c.run();
  EXPECT_EQ(c.ierr, 0) << first_message();
  EXPECT_EQ(get_numel(), 0);
  EXPECT_TRUE(log->summary.empty());
}

// Radius and polar angle (degrees) of a node.
std::pair<double, double> polar_of_node(int key) {
  const auto u = static_cast<std::size_t>(key);
  const double x = db().nod_table.x[u], y = db().nod_table.y[u];
  return {std::hypot(x, y), std::atan2(y, x) * 180.0 / kPiDouble};
}

// Keys at one radius, from the angle 0 on in steps of `step_deg`.
void expect_nodes_along(const std::vector<std::int32_t>& keys, std::size_t count, double step_deg,
                        double radius) {
  ASSERT_EQ(keys.size(), count);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto [r, deg] = polar_of_node(keys[i]);
    if (radius > 0.0) {
      EXPECT_NEAR(r, radius, 1e-6) << i;
    }
    EXPECT_NEAR(r, polar_of_node(keys.front()).first, 1e-6) << i;
    EXPECT_NEAR(deg, static_cast<double>(i) * step_deg, 1e-4) << i;
  }
}

// What a finished part leaves for the loss evaluation, the winding generator and the join: its
// iron regions (teeth and yoke, with their subregions), the nodes on the tooth centre lines and
// on the bore, the nodes of its far arc, its side and its coil points in the side's block.
TEST_F(SlotGeneratorS4, APartLeavesItsRegionsNodeListsAndSideWords) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> set;  // (par number, value)
    bool stator;
    double far_radius;
    const char* tooth;  // name of the tooth subregion
  };
  const Case cases[] = {
      {"stator, two layers", {}, true, 0.1, "StZa"},
      {"stator, one layer", {{13, 0.0f}}, true, 0.1, "SR02"},
      {"stator, sharp corner", {{8, 0.0f}}, true, 0.1, "StZa"},
      {"stator, wedge as wide as the slot below", {{10, 6.0f}}, true, 0.1, "Iron"},
      {"rotor, two layers", rotor_slot(), false, 0.02, "StZa"},
      {"rotor, one layer", rotor_slot({{13, 0.0f}}), false, 0.02, "SR02"},
  };
  constexpr int kPitches = 9;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh();
    S4Call c;
    c.set(k.set);
    c.ipar = {36, kPitches};
    c.run();
    ASSERT_EQ(c.ierr, 0) << first_message();
    const TplGeomState& tpl = ndchn_state().tpl;
    const std::size_t first = k.stator ? 1 : 3, other = k.stator ? 3 : 1;
    const SrRefTable& t = tpl.sr_ref_table;
    for (std::size_t e : {first, first + 1}) {
      const SrRefEntry& entry = t.entry(e);
      ASSERT_GT(entry.sr_key, 0) << e;
      EXPECT_EQ(test::mesh_region_at(entry.x, entry.y).sr, entry.sr_key) << e;
      const Name4& name = db().sr_table.name[static_cast<std::size_t>(entry.sr_key)];
      EXPECT_EQ(std::string(name.data(), 4), e == first ? k.tooth : "StJo") << e;
      EXPECT_EQ(entry.kind, 6) << e;
      EXPECT_EQ(entry.code, 4) << e;
    }
    EXPECT_TRUE(t.entry(other) == SrRefEntry{});
    EXPECT_EQ(t.counts[0], static_cast<std::int32_t>(first + 1));
    {
      SCOPED_TRACE("tooth nodes");
      expect_nodes_along(tpl.tooth_node_list, kPitches + 1, 10.0, 0.0);
    }
    {
      SCOPED_TRACE("bore nodes");
      expect_nodes_along(tpl.bore_node_list, 2 * kPitches + 1, 5.0, k.stator ? 0.06 : 0.0595);
    }
    {
      // The feet of the elliptic deformation: a stator's tooth nodes at the flank ends, where
      // its teeth stand on the yoke; a rotor lists none.
      SCOPED_TRACE("tooth feet");
      const TeethFootNodes& feet = *state().model.teeth_feet;
      const std::vector<std::int32_t> keys(feet.keys.begin(), feet.keys.begin() + feet.count);
      EXPECT_EQ(keys, k.stator ? tpl.tooth_node_list : std::vector<std::int32_t>{});
    }
    EXPECT_EQ(tpl.yoke_arc_nodes[k.stator ? 1 : 0], nodes_on_circle(k.far_radius));
    EXPECT_EQ(tpl.yoke_arc_nodes[k.stator ? 0 : 1], 0);
    EXPECT_EQ(tpl.tpl_last_side, k.stator ? 1 : 2);
    EXPECT_EQ(tpl.tpl_lcm, 36);
    EXPECT_EQ(windings().wdg_layers, 1);
    EXPECT_EQ(state().base.machine->tot_num_slot, 36);
    EXPECT_EQ(state().base.machine->num_slots_gen, kPitches);
    const CoilRefPoints& refs = windings().coil_ref_points;
    const CoilRefPoints::Block& own = k.stator ? refs.stator_block : refs.rotor_block;
    EXPECT_EQ(own.x, refs.x);
    EXPECT_EQ(own.y, refs.y);
    EXPECT_NEAR(std::atan2(refs.y[0], refs.x[0]) * 180.0 / kPiDouble, 5.0, 1e-4);
  }
}

// A yoke diameter not beyond the slot bottoms leaves a stator without yoke: its teeth end across
// at the flank ends, its slots at their bottoms, with or without lining; the part lies between
// the ring sectors out to those two radii.
TEST_F(SlotGeneratorS4, AStatorWithoutYokeEndsAtItsSlotBottoms) {
  struct Case {
    const char* what;
    float layers, lining_mm;
  };
  const Case cases[] = {
      {"two layers", 2, 0.0f},
      {"one layer", 0, 0.0f},
      {"side by side", -2, 0.0f},
      {"two layers, lining", 2, 0.5f},
      {"one layer, lining", 0, 0.5f},
  };
  constexpr int kPitches = 3;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh();
    slot_insulation() = {k.lining_mm, k.lining_mm, 1.0f, 1.0f};
    S4Call c;
    c.par[0] = 140.0f;  // 70 mm against a slot bottom at 75 mm
    c.par[12] = k.layers;
    c.ipar = {36, kPitches};
    c.run();
    ASSERT_EQ(c.ierr, 0) << first_message();
    EXPECT_TRUE(messages.empty()) << first_message();
    const test::MeshCheck m = test::expect_closed_mesh();
    const double ri = 0.0595, flank_end = 0.0739, bottom_corner = std::hypot(0.003, 0.075);
    const double sector = kPiDouble * kPitches / 36;
    EXPECT_NEAR(node_radius(true), bottom_corner, 1e-6);
    EXPECT_GT(m.area, sector * (flank_end * flank_end - ri * ri));
    EXPECT_LT(m.area, sector * (bottom_corner * bottom_corner - ri * ri));
    EXPECT_EQ(subregion_area("Insu") > 0.0, k.lining_mm > 0.0f);
    EXPECT_EQ(ndchn_state().tpl.yoke_arc_nodes[1], 1);  // no yoke arc
  }
}

// A script that builds a stator on a complete machine starts a new machine: the old stator and
// rotor, their chains and the rotor's history entry go.
TEST_F(SlotGeneratorS4, ABatchRunOnACompleteMachineStartsAfresh) {
  control().batch_mode = 1;
  S4Call alone;
  alone.ipar = {24, 3};
  alone.run();
  ASSERT_EQ(alone.ierr, 0) << first_message();
  const int elements = get_numel(), chains = get_numnc();

  fresh();
  control().batch_mode = 1;
  S4Call stator, rotor;
  stator.ipar = {36, 3};
  stator.run();
  rotor.set(rotor_slot({{7, 118.0f}}));
  rotor.ipar = {36, 3};
  rotor.run();
  ASSERT_EQ(rotor.ierr, 0) << first_message();
  ASSERT_GT(ndchn_state().tpl.stator_rotor_present[0], 0);
  ASSERT_GT(ndchn_state().tpl.stator_rotor_present[1], 0);
  S4Call again;
  again.ipar = {24, 3};
  again.run();
  ASSERT_EQ(again.ierr, 0) << first_message();
  EXPECT_EQ(get_numel(), elements);
  EXPECT_EQ(get_numnc(), chains);
  EXPECT_EQ(ndchn_state().tpl.stator_rotor_present[1], 0);
  EXPECT_TRUE(state().model.cad_history->slot(2).name.is_blank());
  EXPECT_EQ(state().model.cad_history->slot(1).ints[0], 24);
}

}  // namespace slot_generator_s4_test
}  // namespace quelm::model
