// The winding axis, the slot centre of a coil side and the element classes against a circle.
#include "calc/ident/template/wdg_axis_centre.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/airgap_elements.h"
#include "calc/ident/ldlqide_models.h"
#include "model/db/model_db.h"

namespace quelm::calc {
namespace wdg_axis_centre_test {

using namespace ldlqide_test;

// Checks where windings and elements lie in the machine: the axis of a winding, the angle of a
// slot centre, and the side of a circle an element is on. The table-driven tests call
// reset_state() for each case and build just the coil sides or the triangle they need, while the
// slot-centre tests work on the 12-slot ring with p = 2. Everything is entered in the model
// database first; the integer keys this yields are what the calculations then take or return.
TEST(WindingAxis, SumOfTheCoilSidePhasorsTurnedByAQuarter) {
  struct Case {
    const char* what;
    int p;
    std::vector<std::pair<float, int>> sides;  // mechanical angle, stored direction
    // Expected axis in electrical radians: the angle of the sum of exp(j p phi), with code 6
    // counted negative, plus pi/2. In the second case p phi is 0 and pi/2, so the sum is 1 - j at
    // -pi/4 and the axis is pi/4. An empty sum counts as angle 0.
    float axis;
  } cases[] = {
      {"0 and pi/(2p), both positive", 2, {{0.0f, kDirCode8}, {kPi / 4, kDirCode8}}, 3 * kPi / 4},
      {"the second of direction code 6", 2, {{0.0f, kDirCode8}, {kPi / 4, kDirCode6}}, kPi / 4},
      {"a full-pitch pair, one of code 6", 1, {{0.0f, kDirCode8}, {kPi, kDirCode6}}, kPi / 2},
      {"one coil side of code 6 at 0: turned by pi", 1, {{0.0f, kDirCode6}}, 3 * kPi / 2},
      {"no coil sides", 2, {}, kPi / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    state().base.machine->num_pol_pair = c.p;
    const int wb = add_winding();
    for (const auto& [phi, dir] : c.sides) add_coil_side(wb, 0.05f, phi, dir);
    // No case expects -1, so an output argument left unwritten fails.
    float axis = -1.0f;
    const float returned = calc_wdg_axis(wb, axis);
    EXPECT_NEAR(axis, c.axis, 1e-5f);
    EXPECT_EQ(returned, axis);
  }
}

// The 12-slot ring (slots centred on (s + 1/2) tau, openings of tau / 2 between iron teeth).
constexpr float kTau = 2.0f * kPi / 12.0f;

// On the full ring the element opposite a coil side lies across the end of the angle range
// about the coil side; it stays there and does not take the place next to the coil side.
TEST(SlotCentre, MiddleOfTheOpeningBetweenTheIronTeethInElectricalDegrees) {
  state().base.machine->num_pol_pair = 2;
  const model::test::Ring ring = model::test::ring_of(12, 12, 1);
  int first = 0, second = 0;
  const auto& l3 = ring.slot_label[3][0];
  const auto& l7 = ring.slot_label[7][0];
  model::test::add_coil_side(l3.first, l3.second, first, 1);
  model::test::add_coil_side(l7.first, l7.second, second, 1);
  const std::vector<std::int32_t> both{first, second};
  // Slot 3 is centred at 3.5 * 30 = 105 degrees mechanical, which p = 2 turns into 210 electrical,
  // compared here in radians. The winding listed first decides the result, as the reversed list
  // shows.
  EXPECT_NEAR(calc_wdg_centre_angles(both), 2.0f * 3.5f * kTau, 1e-5f);
  // Slot 7 at 225 degrees is first brought to -135 and then multiplied by p, giving -270; the
  // product is not wrapped again.
  const std::vector<std::int32_t> reversed{second, first};
  // 7.5 tau lies beyond pi: the centre angle is taken in (-pi, pi].
  EXPECT_NEAR(calc_wdg_centre_angles(reversed), 2.0f * (7.5f * kTau - 2.0f * kPi), 1e-5f);
}

TEST(SlotCentre, SlotlessStatorGivesTheLastMechanicalCentreAngle) {
  state().base.machine->num_pol_pair = 2;
  const model::test::Ring ring = model::test::ring_of(12, 12, 1);
  // With the teeth turned to air there is no iron beside a coil side, hence no slot opening whose
  // middle could be taken.
  for (int se : ring.tooth_se) {
    for (std::int32_t ele : model::se_element_keys(se)) {
      model::db().ele_table.reluc_1[static_cast<std::size_t>(ele)] = 1.0f;  // air teeth
    }
  }
  int wb = 0;
  const auto& l1 = ring.slot_label[1][0];
  const auto& l4 = ring.slot_label[4][0];
  model::test::add_coil_side(l1.first, l1.second, wb, 1);
  model::test::add_coil_side(l4.first, l4.second, wb, 1);
  const std::vector<std::int32_t> keys{wb};
  // Both coil sides belong to one winding; the one added last, in slot 4, gives 4.5 * 30 = 135
  // degrees.
  EXPECT_NEAR(calc_wdg_centre_angles(keys), 4.5f * kTau, 1e-5f);  // not times p
}

TEST(SlotCentre, NoWindingsOrNoCoilSidesGiveZero) {
  state().base.machine->num_pol_pair = 2;
  model::test::ring_of(12, 12, 1);
  EXPECT_EQ(calc_wdg_centre_angles({}), 0.0f);
  // A winding without coil sides must give the same exact zero as an empty key list.
  const std::vector<std::int32_t> empty{add_winding()};
  EXPECT_EQ(calc_wdg_centre_angles(empty), 0.0f);
}

TEST(AirgapElementClasses, NodesOnTheCircleCountOnBothSides) {
  struct Case {
    const char* what;
    std::vector<float> radii;  // of the three nodes
    int cls;
  } cases[] = {
      {"all inside", {0.5f, 0.6f, 0.5f}, kEleInside},
      {"all outside", {1.5f, 1.6f, 1.5f}, kEleOutside},
      {"across", {0.9f, 1.1f, 0.9f}, kEleAcross},
      {"one on the circle, the others inside", {0.9f, 1.0f, 0.9f}, kEleAcross},
      {"one on the circle, the others outside", {1.1f, 1.0f, 1.1f}, kEleAcross},
      {"all on the circle", {1.0f, 1.0f, 1.0f}, kEleAcross},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    const int se = model::test::add_se();
    std::vector<int> nodes;
    for (std::size_t i = 0; i < 3; ++i) {
      // The step of 0.1 rad keeps the three nodes apart where their radii are equal.
      const float phi = 0.1f * static_cast<float>(i);
      nodes.push_back(model::test::add_node(c.radii[i] * std::cos(phi), c.radii[i] * std::sin(phi)));
    }
    const int ele = model::test::add_element(1, se, {nodes[0], nodes[1], nodes[2]});
    for (int cls : {kEleInside, kEleOutside, kEleAcross}) {
      // The entry 99 shows both outcomes: a hit replaces the old contents, and a search without a
      // hit leaves them.
      std::vector<std::int32_t> keys{99};
      const int count = find_ele_at_radius(cls, 1.0f, keys);
      if (cls == c.cls) {
        EXPECT_EQ(count, 1);
        EXPECT_EQ(keys, (std::vector<std::int32_t>{ele}));
      } else {
        EXPECT_EQ(count, 0);
        EXPECT_EQ(keys, (std::vector<std::int32_t>{99}));  // untouched
      }
    }
  }
}

TEST(AirgapElementClasses, ElementsOutsideSuperelementsAreLeftOutInKeyOrder) {
  const int se = model::test::add_se();
  // Radii of 0.9, 1.1 and 0.9 make each triangle straddle the circle of radius 1, so the owner
  // alone decides whether it is found.
  auto tri = [&](int owner, float phi) {
    const int a = model::test::add_node(0.9f * std::cos(phi), 0.9f * std::sin(phi));
    const int b = model::test::add_node(1.1f * std::cos(phi), 1.1f * std::sin(phi));
    const int c = model::test::add_node(0.9f * std::cos(phi + 0.1f), 0.9f * std::sin(phi + 0.1f));
    return model::test::add_element(1, owner, {a, b, c});
  };
  const int e1 = tri(se, 0.0f);
  tri(0, 1.0f);  // no superelement
  const int e3 = tri(se, 2.0f);
  std::vector<std::int32_t> keys;
  EXPECT_EQ(find_ele_at_radius(kEleAcross, 1.0f, keys), 2);
  EXPECT_EQ(keys, (std::vector<std::int32_t>{e1, e3}));
}

}  // namespace wdg_axis_centre_test
}  // namespace quelm::calc
