// What the general slot generator leaves after a stator or a rotor part: the iron reference
// regions, the tooth and bore node lists, the far-arc node count, the side and count words and
// the coil reference points with their per-side blocks; and how a call starts on the model it
// finds (a batch restart on a complete machine).
#include "model/templates/slot_generator_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/grf_directory.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/machine_restart.h"
#include "model/templates/part_measures.h"
#include "model/templates/slot_generators.h"
#include "model/templates/template_fixture.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_state.h"
#include "model/templates/template_undo.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {
namespace slot_generator_words_test {

using test::nodes_on_circle;

// A 36-slot stator of 120 mm bore with straight slots 8 mm wide and 20 mm deep, and a rotor of
// 117 mm on a 40 mm shaft with slots 4 mm wide and 15 mm deep; 9 slots generated.
struct Part {
  const char* what;
  TplPar par;
  bool stator;
  double bore, depth, half_width, far_radius;
};
const Part kStator{"stator", {200, 120, 20, 1, 3, 3, 0, 0, 8, 8, 1, 0, 0, 1, 1, 0, 0}, true,
                   0.060, 0.020, 0.004, 0.0};
const Part kRotor{"rotor", {40, 117, 15, 1, 3, 2, 0, 0, 4, 4, 1, 0, 0, 1, 1, 0, 0}, false,
                  0.0585, 0.015, 0.002, 0.020};

struct Build {
  TplPar par;
  TplGpar gpar{};
  TplIpar ipar{36, 9};
  int ierr = -5;
  explicit Build(const Part& p, int n = 9) : par(p.par) { ipar[1] = n; }
  void run() { nodechain_s3(par, gpar, ipar, ierr); }
};

double radius_of_node(int key) {
  const auto u = static_cast<std::size_t>(key);
  return std::hypot(static_cast<double>(db().nod_table.x[u]), db().nod_table.y[u]);
}
double angle_of_node_deg(int key) {
  const auto u = static_cast<std::size_t>(key);
  return std::atan2(static_cast<double>(db().nod_table.y[u]), db().nod_table.x[u]) * 180.0 /
         kPiDouble;
}

// Radii of the nodes in use: the largest or the smallest.
double extreme_node_radius(bool largest) {
  const NodTable& t = db().nod_table;
  double r = largest ? 0.0 : 1e9;
  for (int k = 1; k <= t.hwm; ++k) {
    if (t.flag[static_cast<std::size_t>(k)] != 1) continue;
    r = largest ? std::max(r, radius_of_node(k)) : std::min(r, radius_of_node(k));
  }
  return r;
}
std::string subregion_name(int sr) {
  if (sr <= 0) return "";
  const Name4& n = db().sr_table.name[static_cast<std::size_t>(sr)];
  return std::string(n.data(), 4);
}

// The model's tooth-foot list.
std::vector<std::int32_t> teeth_feet() {
  const TeethFootNodes& t = *state().model.teeth_feet;
  return {t.keys.begin(), t.keys.begin() + t.count};
}

// The nodes of the list lie one a step apart from the start angle at one radius.
void expect_nodes_along(const std::vector<std::int32_t>& keys, std::size_t count, double step_deg,
                        double r_min, double r_max) {
  ASSERT_EQ(keys.size(), count);
  EXPECT_EQ(std::set<std::int32_t>(keys.begin(), keys.end()).size(), count);
  const double r0 = radius_of_node(keys.front());
  EXPECT_GE(r0, r_min - 1e-6);
  EXPECT_LE(r0, r_max + 1e-6);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_NEAR(radius_of_node(keys[i]), r0, 1e-6) << i;
    EXPECT_NEAR(angle_of_node_deg(keys[i]), static_cast<double>(i) * step_deg, 1e-4) << i;
  }
}

class SlotGeneratorWords : public test::TemplateFixture {
 protected:
  SlotGeneratorWords() : TemplateFixture("words.I7") {}
};

TEST_F(SlotGeneratorWords, APartLeavesItsRegionsNodeListsAndSideWords) {
  for (const Part* part : {&kStator, &kRotor}) {
    SCOPED_TRACE(part->what);
    fresh();
    Build b(*part);
    b.par[11] = 2.0f;  // two layers one above the other
    b.run();
    ASSERT_EQ(b.ierr, 0) << (messages.empty() ? "" : messages.front());
    const TplGeomState& tpl = ndchn_state().tpl;

    // Teeth and yoke: entries 1 and 2 of a stator, 3 and 4 of a rotor, each with the subregion
    // of the region its point lies in; the other side's entries stay empty.
    const std::size_t first = part->stator ? 1 : 3, other = part->stator ? 3 : 1;
    const std::string tooth = part->stator ? "StZa" : "RoZa", yoke = part->stator ? "StJo" : "RoJo";
    const SrRefTable& t = tpl.sr_ref_table;
    for (std::size_t e : {first, first + 1}) {
      const SrRefEntry& entry = t.entry(e);
      EXPECT_EQ(subregion_name(entry.sr_key), e == first ? tooth : yoke) << e;
      EXPECT_EQ(test::mesh_region_at(entry.x, entry.y).sr, entry.sr_key) << e;
      EXPECT_EQ(entry.kind, 6) << e;
      EXPECT_EQ(entry.code, 4) << e;
    }
    EXPECT_TRUE(t.entry(other) == SrRefEntry{});
    EXPECT_TRUE(t.entry(other + 1) == SrRefEntry{});
    EXPECT_EQ(t.counts[0], static_cast<std::int32_t>(first + 1));
    EXPECT_EQ(t.counts[1], static_cast<std::int32_t>(first + 1));

    // n + 1 tooth centre lines at the slot-bottom radius, 2n + 1 half pitches on the bore.
    const double bottom = part->bore + (part->stator ? part->depth : -part->depth);
    {
      SCOPED_TRACE("tooth nodes");
      expect_nodes_along(tpl.tooth_node_list, 10, 10.0, bottom, std::hypot(bottom, part->half_width));
    }
    {
      SCOPED_TRACE("bore nodes");
      expect_nodes_along(tpl.bore_node_list, 19, 5.0, part->bore, part->bore);
    }

    // The far arc of the generated sector (the stator's outer layer, the rotor's shaft circle).
    const double far = part->stator ? extreme_node_radius(true) : part->far_radius;
    EXPECT_EQ(tpl.yoke_arc_nodes[part->stator ? 1 : 0], nodes_on_circle(far));
    EXPECT_EQ(tpl.yoke_arc_nodes[part->stator ? 0 : 1], 0);
    EXPECT_EQ(tpl.tpl_last_side, part->stator ? 1 : 2);
    EXPECT_EQ(tpl.tpl_lcm, 36);  // slots and (at least) one pole pair
    EXPECT_EQ(windings().wdg_layers, 2);
    EXPECT_EQ(state().base.machine->tot_num_slot, 36);
    EXPECT_EQ(state().base.machine->num_slots_gen, 9);

    // The two winding regions of the first slot, kept in the side's block and the first two in
    // the first-coil-side cells.
    const CoilRefPoints& refs = windings().coil_ref_points;
    EXPECT_EQ(tpl.coil_ref_count, 2);
    EXPECT_EQ(tpl.coil_ref_saved, 1);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_GT(test::mesh_region_at(refs.x[i], refs.y[i]).se, 0) << i;
      EXPECT_NEAR(std::atan2(refs.y[i], refs.x[i]) * 180.0 / kPiDouble, 5.0, 1e-4) << i;
      EXPECT_EQ(refs.x_first[i], refs.x[i]);
      EXPECT_EQ(refs.y_first[i], refs.y[i]);
    }
    const CoilRefPoints::Block& own = part->stator ? refs.stator_block : refs.rotor_block;
    EXPECT_EQ(own.x, refs.x);
    EXPECT_EQ(own.y, refs.y);
  }
}

TEST_F(SlotGeneratorWords, TheSecondPartKeepsTheCoilPointsOfTheFirst) {
  Build stator(kStator);
  stator.run();
  ASSERT_EQ(stator.ierr, 0);
  const CoilRefPoints first = windings().coil_ref_points;
  Build rotor(kRotor);
  rotor.par[11] = 1.0f;  // two winding regions of its own, which do not replace the stator's
  rotor.run();
  ASSERT_EQ(rotor.ierr, 0) << (messages.empty() ? "" : messages.front());
  const CoilRefPoints& refs = windings().coil_ref_points;
  EXPECT_EQ(refs.x, first.x);
  EXPECT_EQ(refs.y, first.y);
  EXPECT_EQ(refs.x_first, first.x_first);
  EXPECT_EQ(refs.stator_block, first.stator_block);
  EXPECT_EQ(ndchn_state().tpl.coil_ref_count, 1);
  // The rotor's block holds its own two regions, in its own first slot: a winding of the rotor
  // is generated from them.
  for (std::size_t i = 0; i < 2; ++i) {
    const float x = refs.rotor_block.x[i], y = refs.rotor_block.y[i];
    EXPECT_LT(std::hypot(x, y), std::hypot(first.stator_block.x[0], first.stator_block.y[0])) << i;
    EXPECT_GT(test::mesh_region_at(x, y).se, 0) << i;
  }
  EXPECT_NE(refs.rotor_block.x[0], refs.rotor_block.x[1]);
  // The rotor's own words are written all the same.
  const TplGeomState& tpl = ndchn_state().tpl;
  EXPECT_EQ(tpl.tpl_last_side, 2);
  EXPECT_GT(tpl.yoke_arc_nodes[0], 1);
  EXPECT_GT(tpl.yoke_arc_nodes[1], 1);
  EXPECT_EQ(tpl.sr_ref_table.counts[0], 4);
  EXPECT_EQ(subregion_name(tpl.sr_ref_table.entry(1).sr_key), "StZa");
  EXPECT_EQ(subregion_name(tpl.sr_ref_table.entry(4).sr_key), "RoJo");
}

TEST_F(SlotGeneratorWords, AnOtherSideBlockAtTheOriginIsCleared) {
  struct Case {
    float x, y;
    bool kept;
  };
  for (const Case& c : {Case{0.0f, 0.0009f, false}, Case{0.05f, 0.01f, true}}) {
    fresh();
    windings().coil_ref_points.stator_block.x = {c.x, 0.3f, 0.0f, 0.0f};
    windings().coil_ref_points.stator_block.y = {c.y, 0.0f, 0.0f, 0.0f};
    Build rotor(kRotor);
    rotor.run();
    ASSERT_EQ(rotor.ierr, 0);
    const CoilRefPoints& refs = windings().coil_ref_points;
    EXPECT_EQ(refs.stator_block.x[1], c.kept ? 0.3f : 0.0f) << c.x;
    EXPECT_EQ(refs.rotor_block.x, refs.x) << c.x;
  }
}

TEST_F(SlotGeneratorWords, AReferenceAngleLeavesNoToothNodes) {
  Build b(kStator);
  b.gpar[2] = 15.0f;
  b.run();
  ASSERT_EQ(b.ierr, 0);
  const TplGeomState& tpl = ndchn_state().tpl;
  EXPECT_TRUE(tpl.tooth_node_list.empty());
  ASSERT_EQ(tpl.bore_node_list.size(), 19u);
  EXPECT_NEAR(angle_of_node_deg(tpl.bore_node_list.front()), 15.0, 1e-4);
  EXPECT_NEAR(angle_of_node_deg(tpl.bore_node_list.back()), 105.0, 1e-4);
}

// The tooth-foot list of the elliptic deformation: one foot per tooth of a stator part (the half
// teeth at the ends of a sector included), the node nearest the tooth centre line at the slot
// bottom, where the tooth stands on the yoke; ordered by angle from 0 to 360 degrees, as the
// deformation takes the pitch of neighbouring feet. A rotor lists none.
TEST_F(SlotGeneratorWords, AStatorListsTheFootOfEachToothInAngularOrder) {
  struct Case {
    const char* what;
    const Part* part;
    int generated;
    float nodedist;   // < 0: the sector begins on a slot axis
    float ref_angle;  // degrees
    int feet;
    double first_deg;  // the first tooth centre line from the reference angle on
  } cases[] = {
      {"a sector from a tooth centre", &kStator, 9, 1.0f, 0.0f, 10, 0.0},
      {"a sector from a slot axis", &kStator, 9, -1.0f, 0.0f, 9, 5.0},
      {"a sector across the x axis", &kStator, 9, 1.0f, -25.0f, 10, -25.0},
      {"the whole circle", &kStator, 36, 1.0f, 3.0f, 36, 3.0},
      {"a rotor", &kRotor, 9, 1.0f, 0.0f, 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    Build b(*c.part, c.generated);
    b.par[10] = c.nodedist;
    b.gpar[2] = c.ref_angle;
    b.run();
    ASSERT_EQ(b.ierr, 0) << (messages.empty() ? "" : messages.front());
    const std::vector<std::int32_t> feet = teeth_feet();
    ASSERT_EQ(feet.size(), static_cast<std::size_t>(c.feet));
    std::vector<double> centres;
    for (int i = 0; i < c.feet; ++i)
      centres.push_back(std::fmod(c.first_deg + 10.0 * i + 360.0, 360.0));
    std::sort(centres.begin(), centres.end());
    // The tooth centre line meets the flat slot end at its corner.
    const double foot_r = std::hypot(c.part->bore + c.part->depth, c.part->half_width);
    const NodTable& t = db().nod_table;
    for (std::size_t i = 0; i < feet.size(); ++i) {
      const int key = feet[i];
      // A foot on the x axis may lie a rounding below it.
      double deg = angle_of_node_deg(key);
      if (deg < -1e-4) deg += 360.0;
      EXPECT_NEAR(deg, centres[i], 1e-3) << i;
      const double a = centres[i] * kPiDouble / 180.0;
      const double fx = foot_r * std::cos(a), fy = foot_r * std::sin(a);
      int nearest = 0;
      double best = 1e9;
      for (int k = 1; k <= t.hwm; ++k) {
        if (!t.in_use(k)) continue;
        const auto u = static_cast<std::size_t>(k);
        const double d = std::hypot(t.x[u] - fx, t.y[u] - fy);
        if (d < best) {
          best = d;
          nearest = k;
        }
      }
      EXPECT_EQ(key, nearest) << i;
      EXPECT_LT(best, 1e-6) << i;
    }
  }
}

TEST_F(SlotGeneratorWords, ABatchRunOnACompleteMachineStartsAfresh) {
  // What a new 24-slot stator alone gives.
  control().batch_mode = 1;
  Build alone(kStator, 24);
  alone.ipar[0] = 24;
  alone.run();
  ASSERT_EQ(alone.ierr, 0);
  const int elements = get_numel(), chains = get_numnc();
  const CoilRefPoints points = windings().coil_ref_points;
  const std::vector<std::int32_t> feet = teeth_feet();

  fresh();
  control().batch_mode = 1;
  Build stator(kStator), rotor(kRotor);
  stator.run();
  rotor.run();
  ASSERT_EQ(rotor.ierr, 0);
  ASSERT_GT(ndchn_state().tpl.stator_rotor_present[0], 0);
  ASSERT_GT(ndchn_state().tpl.stator_rotor_present[1], 0);
  Build again(kStator, 24);
  again.ipar[0] = 24;
  again.run();
  ASSERT_EQ(again.ierr, 0);
  EXPECT_EQ(get_numel(), elements);
  EXPECT_EQ(get_numnc(), chains);  // the old machine's chains are gone
  EXPECT_EQ(ndchn_state().tpl.stator_rotor_present[1], 0);
  // The new stator's coil points, not those the first stator saved, and its tooth feet alone:
  // the old machine's named nodes that are gone.
  EXPECT_EQ(windings().coil_ref_points, points);
  EXPECT_EQ(teeth_feet(), feet);
  // The rotor's history entry went with the old machine; the stator's is the new one.
  EXPECT_TRUE(state().model.cad_history->slot(2).name.is_blank());
  EXPECT_EQ(state().model.cad_history->slot(2).ints[0], 0);
  EXPECT_EQ(state().model.cad_history->slot(1).ints[0], 24);
}

TEST_F(SlotGeneratorWords, TheContourLeavesNoResultWords) {
  control().ndchn_with_nodes = 0;
  Build b(kStator);
  b.run();
  ASSERT_EQ(b.ierr, 0);
  const TplGeomState& tpl = ndchn_state().tpl;
  EXPECT_EQ(get_numel(), 0);
  EXPECT_TRUE(tpl.sr_ref_table == SrRefTable{});
  EXPECT_TRUE(tpl.tooth_node_list.empty());
  EXPECT_TRUE(tpl.bore_node_list.empty());
  EXPECT_EQ(tpl.yoke_arc_nodes[1], 0);
  EXPECT_EQ(tpl.coil_ref_saved, 0);
  // The count words and the periodic kind of the copies are written in both modes.
  EXPECT_EQ(tpl.tpl_lcm, 36);
  EXPECT_EQ(tpl.period_bcond_kind, 0);
  EXPECT_TRUE(log->summary.empty());
}

// The periodic kind the part asks for: the whole circle or none for a part on an empty model;
// a part joining a model with poles takes negative (odd) or positive (even) periodicity.
TEST_F(SlotGeneratorWords, ThePeriodicKindFollowsTheCircleOrThePoles) {
  struct Case {
    int n, poles;
    bool joining;
    int kind;
  };
  for (const Case& c : {Case{36, 0, false, 100}, Case{9, 0, false, 0}, Case{9, 3, true, 3},
                        Case{9, 4, true, 4}, Case{9, 0, true, 0}}) {
    SCOPED_TRACE(testing::Message() << c.n << " " << c.poles << " " << c.joining);
    fresh();
    if (c.joining) {
      Build stator(kStator);
      stator.run();
      ASSERT_EQ(stator.ierr, 0);
    }
    state().base.machine->npols_gen = c.poles;
    Build part(c.joining ? kRotor : kStator, c.n);
    part.run();
    ASSERT_EQ(part.ierr, 0);
    EXPECT_EQ(ndchn_state().tpl.period_bcond_kind, c.kind);
  }
}

// The far-arc count is the real number of nodes on the far circle of the generated sector, for
// the shapes of the slot and both sides.
TEST_F(SlotGeneratorWords, TheFarArcCountIsTheNodesOnTheFarCircle) {
  struct Case {
    const char* what;
    const Part* part;
    std::vector<std::pair<int, float>> set;  // (par number, value)
  };
  const Case cases[] = {
      {"lower fillet", &kStator, {{8, 1.5f}}},
      {"arc top", &kStator, {{14, 0.0f}}},
      {"corner top", &kStator, {{14, 2.0f}}},
      {"parallel teeth", &kStator, {{13, 6.0f}}},
      {"from a slot centre", &kStator, {{11, -1.0f}}},
      {"closed slot", &kStator, {{4, 0.0f}}},
      {"vertical layers", &kStator, {{12, 1.0f}}},
      {"rotor, lower fillet", &kRotor, {{8, 0.8f}}},
      {"rotor from a slot centre", &kRotor, {{11, -1.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    Build b(*c.part);
    for (const auto& [k, v] : c.set) b.par[static_cast<std::size_t>(k - 1)] = v;
    b.run();
    ASSERT_EQ(b.ierr, 0) << (messages.empty() ? "" : messages.front());
    const bool stator = c.part->stator;
    const double far = stator ? extreme_node_radius(true) : c.part->far_radius;
    EXPECT_EQ(ndchn_state().tpl.yoke_arc_nodes[stator ? 1 : 0], nodes_on_circle(far));
  }
}

// A sector that begins at a slot centre has its tooth centre lines half a pitch on; the last
// position of each list lies past the sector's end and finds no node of its own there.
TEST_F(SlotGeneratorWords, ASectorFromASlotCentreListsOnlyItsOwnNodes) {
  Build b(kStator);
  b.par[10] = -1.0f;
  b.run();
  ASSERT_EQ(b.ierr, 0);
  const TplGeomState& tpl = ndchn_state().tpl;
  ASSERT_EQ(tpl.tooth_node_list.size(), 9u);
  ASSERT_EQ(tpl.bore_node_list.size(), 18u);
  for (std::size_t i = 0; i < 9; ++i) {
    EXPECT_NEAR(angle_of_node_deg(tpl.tooth_node_list[i]), 5.0 + 10.0 * i, 1e-4) << i;
    EXPECT_NEAR(radius_of_node(tpl.tooth_node_list[i]), std::hypot(0.004, 0.080), 1e-6) << i;
  }
  for (std::size_t i = 0; i < 18; ++i) {
    EXPECT_NEAR(angle_of_node_deg(tpl.bore_node_list[i]), 5.0 + 5.0 * i, 1e-4) << i;
  }
}

// A contour of part of the circle shows the two sides of the generated sector: a line from the
// bore to the yoke circle at the reference angle and one at n pitches on.
TEST_F(SlotGeneratorWords, AContourOfPartOfTheCircleShowsItsSides) {
  std::vector<std::string> calls;
  grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
  grf::g_init_f(0, "BASE", io::run_scratch_dir() + "WORDS");
  grf::g_create_picture("P");
  grf::view().graphics_on = 1;
  control().ndchn_with_nodes = 0;
  Build b(kStator);
  b.gpar[2] = 20.0f;
  b.run();
  grf::g_close_library();
  ASSERT_EQ(b.ierr, 0);
  // The drawn segments from the bore (0.06 m) to the yoke circle (0.1 m), by their angle (the
  // device sees model coordinates).
  std::vector<double> sides;
  std::vector<float> at;
  for (const std::string& line : calls) {
    const bool move = line.rfind("move ", 0) == 0, draw = line.rfind("draw ", 0) == 0;
    if (!move && !draw) continue;
    const std::vector<float> p = grf::test::logged_numbers(line);
    if (draw && !at.empty()) {
      const double r0 = std::hypot(at[0], at[1]), r1 = std::hypot(p[0], p[1]);
      const double a0 = std::atan2(at[1], at[0]), a1 = std::atan2(p[1], p[0]);
      if (std::fabs(std::min(r0, r1) - 0.06) < 1e-5 && std::fabs(std::max(r0, r1) - 0.1) < 1e-5 &&
          std::fabs(a0 - a1) < 1e-5) {
        sides.push_back(a0 * 180.0 / kPiDouble);
      }
    }
    at = p;
  }
  // A change of the window draws the picture again: each side counts once.
  std::sort(sides.begin(), sides.end());
  sides.erase(std::unique(sides.begin(), sides.end(),
                          [](double u, double v) { return std::fabs(u - v) < 1e-3; }),
              sides.end());
  ASSERT_EQ(sides.size(), 2u);
  EXPECT_NEAR(sides[0], 20.0, 1e-3);
  EXPECT_NEAR(sides[1], 110.0, 1e-3);
}

// How each generator starts on the model it finds: an empty model (a new machine), a model
// without part markers, a part joining the other one, and a batch run on a complete machine.
TEST(SlotGeneratorStartUp, EachCaseResetsItsOwnWords) {
  enum class Gen { s3, s4 };
  struct Case {
    const char* what;
    Gen gen;
    int elements;
    bool markers, batch, band_off;
    // expected
    int numel0;
    bool step_kept, height_kept, band_off_after, point_1_kept, saved_kept;
  };
  const Case cases[] = {
      {"s3 empty", Gen::s3, 0, true, false, true, 0, false, false, false, false, false},
      {"s3 empty, batch keeps the preset step", Gen::s3, 0, true, true, true, 0, true, false,
       false, false, false},
      {"s3 without markers", Gen::s3, 3, false, false, false, 3, false, false, false, false, true},
      {"s3 without markers, band off", Gen::s3, 3, false, false, true, 3, false, true, true,
       false, true},
      {"s3 joining", Gen::s3, 3, true, false, true, 3, true, true, true, true, true},
      {"s3 batch restart", Gen::s3, 3, true, true, true, 0, false, false, false, false, false},
      {"s4 empty", Gen::s4, 0, true, false, true, 0, false, false, false, false, false},
      {"s4 empty, batch", Gen::s4, 0, true, true, true, 0, true, false, false, false, false},
      {"s4 joining", Gen::s4, 3, true, false, true, 3, true, true, true, true, true},
      {"s4 batch restart", Gen::s4, 3, true, true, true, 0, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    for (int i = 0; i < c.elements; ++i) {
      const int se = test::add_se();
      test::add_element(1, se,
                        {test::add_node(0, 0), test::add_node(1, 0), test::add_node(1, 1)});
    }
    if (c.elements > 0) test::add_chain(1, 2);
    TplGeomState& tpl = ndchn_state().tpl;
    tpl.stator_rotor_present = c.markers ? std::array<std::int32_t, 2>{3, 3}
                                         : std::array<std::int32_t, 2>{0, 0};
    control().batch_mode = c.batch ? 1 : 0;
    tpl.airgap_band_off = c.band_off ? 1 : 0;
    tpl.airgap_angle_step = 0.01f;
    tpl.airgap_height_ref = 0.002f;
    state().model.tpl_params->inside_diam = 0.12f;
    tpl.coil_ref_saved = 1;
    CoilRefPoints& refs = windings().coil_ref_points;
    refs.x = {0.05f, 0.06f, 0.07f, 0.08f};
    refs.y = {0.01f, 0.01f, 0.01f, 0.01f};
    const int numel0 = c.gen == Gen::s3 ? s3_start_up() : s4_start_up();
    EXPECT_EQ(numel0, c.numel0);
    EXPECT_EQ(control().coord_system, kCoordPolar);
    EXPECT_EQ(tpl.airgap_angle_step, c.step_kept ? 0.01f : 0.0f);
    EXPECT_EQ(tpl.airgap_height_ref, c.height_kept ? 0.002f : 0.0f);
    // The bore registered with the band height goes with it.
    EXPECT_EQ(state().model.tpl_params->inside_diam, c.height_kept ? 0.12f : 0.0f);
    EXPECT_EQ(tpl.airgap_band_off, c.band_off_after ? 1 : 0);
    EXPECT_EQ(refs.x[0], c.point_1_kept ? 0.05f : 0.0f);
    EXPECT_EQ(tpl.coil_ref_saved, c.saved_kept ? 1 : 0);
    if (c.numel0 == 0) {
      EXPECT_EQ(tpl.stator_rotor_present[0] + tpl.stator_rotor_present[1], 0);
      EXPECT_EQ(get_numel(), 0);
    }
    // The two-layer generator starts with one coil point and clears points 3 and 4.
    if (c.gen == Gen::s4) {
      EXPECT_EQ(refs.x[2] + refs.x[3], 0.0f);
      if (c.numel0 > 0) {
        EXPECT_EQ(refs.x[1], 0.06f);
      }
    }
  }
}

// The questions of a run, each answered with `answer`.
class Answering : public MessageSink {
 public:
  explicit Answering(int answer) : answer_(answer) {}
  void choice_dialog(std::string_view question, int, int& answer) override {
    asked.emplace_back(question);
    answer = answer_;
  }
  std::vector<std::string> asked;

 private:
  int answer_;
};

// At the menus a template on a complete machine starts a new machine only when the designer
// answers Yes to the question; a model with one part only is joined without a question. The
// slot generators and the frame of the other templates start alike, and within one template
// call (a rebuild runs the start-up again) the question comes once.
TEST(SlotGeneratorStartUp, AtTheMenusACompleteMachineStartsAfreshOnlyOnYes) {
  struct Start {
    const char* what;
    int (*run)();
  };
  const Start starts[] = {{"s3", s3_start_up}, {"s4", s4_start_up}, {"frame", tpl_start_up_reset}};
  struct Case {
    const char* what;
    std::array<std::int32_t, 2> markers;
    int answer;
    // expected
    bool asked, fresh;
  };
  const Case cases[] = {
      {"complete, Yes", {3, 3}, kAnswerYes, true, true},
      {"complete, No", {3, 3}, kAnswerNo, true, false},
      {"stator only", {3, 0}, kAnswerYes, false, false},
      {"rotor only", {0, 3}, kAnswerYes, false, false},
  };
  for (const Start& start : starts) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(start.what) + ", " + c.what);
      reset_state();
      for (int i = 0; i < 3; ++i) {
        const int se = test::add_se();
        test::add_element(1, se,
                          {test::add_node(0, 0), test::add_node(1, 0), test::add_node(1, 1)});
      }
      test::add_chain(1, 2);
      auto sink = std::make_unique<Answering>(c.answer);
      Answering* answering = sink.get();
      state().base.messages = std::move(sink);
      ndchn_state().tpl.stator_rotor_present = c.markers;
      control().batch_mode = 0;
      int numel0 = -1;
      {
        const TemplateUndoCopy call;
        numel0 = start.run();
        // A rebuild of the same call puts the model back and starts again.
        call.restore();
        EXPECT_EQ(start.run(), numel0);
      }
      ASSERT_EQ(answering->asked.size(), c.asked ? 1u : 0u);
      if (c.asked) {
        EXPECT_EQ(answering->asked.front(), kNewMachineQuestion);
      }
      EXPECT_EQ(numel0, c.fresh ? 0 : 3);
      EXPECT_EQ(get_numel(), c.fresh ? 0 : 3);
      if (c.fresh) {
        EXPECT_EQ(ndchn_state().tpl.stator_rotor_present, (std::array<std::int32_t, 2>{0, 0}));
      } else {
        EXPECT_EQ(ndchn_state().tpl.stator_rotor_present, c.markers);
      }
      // The next call on the machine kept asks afresh.
      if (c.asked && !c.fresh) {
        const TemplateUndoCopy next;
        start.run();
        EXPECT_EQ(answering->asked.size(), 2u);
      }
    }
  }
}

}  // namespace slot_generator_words_test
}  // namespace quelm::model
