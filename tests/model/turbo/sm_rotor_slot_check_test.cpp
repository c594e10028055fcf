// The rotor slot data check: its numbered refusals with the kind digit and message, the first
// conducting part, and the conductor divisor GGT.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_rotor_slot_check.h"

namespace quelm::model {
namespace sm_rotor_slot_check_test {
namespace {

// One kind entered and last: opening, wedges, damper and part 1 of the fixture machine.
void one_good_kind(SmModelCommon& r) {
  r.PPZ = 1;
  r.RNZID = 36.0f;
  // The kind index is one less than the kind digit the check returns, so index 0 is kind 1.
  r.rotor_slot_entered[0] = r.rotor_slot_last[0] = true;
  r.rotor_slot_width[0][0] = 34.0f;
  r.rotor_slot_height[0][0] = 5.0f;
  r.rotor_slot_width[0][1] = 34.0f;
  r.rotor_slot_height[0][1] = 100.0f;
  r.rotor_slot_conductors[0][1] = 16;
  // Taken as slot pitches of 360 / 36 = 10 degrees, seven slots from 2.5 in steps of 1 end at 8.5
  // pitches; the refused case with ten slots would end at 11.5.
  r.rotor_slot_step_prev[0] = 2.5f;
  r.rotor_slot_step_same[0] = 1.0f;
  r.rotor_slot_count_same[0] = 7;
}

TEST(SmRotorSlotCheck, RefusalsCarryTheirStatusKindDigitAndMessage) {
  struct Case {
    const char* what;
    std::function<void(SmModelCommon&)> change;
    int status, kind;
    std::string message;
  };
  // Each change is applied to the accepted machine, so a case breaks little besides the rule it
  // names. Where two rules are broken, the expected status also fixes which one wins: PPZ 0
  // without a kind gives 2, not 1.
  const std::vector<Case> cases = {
      {"the good kind", [](SmModelCommon&) {}, 0, 0, ""},
      {"PPZ 0", [](SmModelCommon& r) { r.PPZ = 0; }, 1, 1,
       "number of pol pairs too SMALL_T or too large"},
      {"PPZ 0 and no kind", [](SmModelCommon& r) { r.PPZ = 0; r.rotor_slot_entered[0] = false; },
       2, 1, "no input of slot !"},
      {"kinds 1, 2, 4 with 3 last",
       [](SmModelCommon& r) {
         r.rotor_slot_last[0] = false;
         // Index 2 stays not entered, which leaves a gap in the sequence; the digit expected is 4,
         // the kind after the gap.
         r.rotor_slot_entered[1] = r.rotor_slot_entered[3] = true;
         r.rotor_slot_last[2] = true;
       },
       5, 4, "Input kind of slots in sequence"},
      {"no kind last", [](SmModelCommon& r) { r.rotor_slot_last[0] = false; }, 4, 6,
       "Input: last kind of slot before mirror YES is wrong !"},
      {"a second kind marked last",
       [](SmModelCommon& r) { r.rotor_slot_last[3] = true; }, 3, 4,
       "Input: last kind of slot before mirror NO is wrong !"},
      {"a negative step", [](SmModelCommon& r) { r.rotor_slot_step_same[2] = -1.0f; }, 6, 3,
       "angle should be positive !"},
      {"too many slots", [](SmModelCommon& r) { r.rotor_slot_count_same[0] = 10; }, 7, 1,
       "Total number of slots define an angle which is too large !"},
      {"part 2 of width 12 and no height",
       [](SmModelCommon& r) { r.rotor_slot_width[0][2] = 12.0f; }, 9, 1,
       "Rotor slot part no: 2 :width and height: all zero or all non"},
      {"parts 1 and 3, part 2 empty",
       [](SmModelCommon& r) {
         // Part indices match the number in the message, unlike kind indices: index 3 is reported
         // as part no 3.
         r.rotor_slot_width[0][3] = 20.0f;
         r.rotor_slot_height[0][3] = 20.0f;
       },
       10, 1, "Rotor slot part no: 3 :input steps in sequence !"},
      {"an empty damper with conductors",
       [](SmModelCommon& r) {
         // Width and height are cleared together, because one zero alone would break the rule of
         // status 9; only the conductors left in an empty part remain to be refused.
         r.rotor_slot_width[0][0] = r.rotor_slot_height[0][0] = 0.0f;
         r.rotor_slot_conductors[0][0] = 3;
       },
       8, 1, "Rotor slot part no: 0 :Empty step: Number of conductors = 0!"},
  };
  for (const Case& c : cases) {
    // The model data is shared state, so without this reset the change of one case would carry
    // over into the next.
    reset_state();
    one_good_kind(sm());
    c.change(sm());
    int status = -1, kind = -1;
    std::string message;
    sm_check_rotor_slots(1, status, kind, message);
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_EQ(kind, c.kind) << c.what;
    // The message comes back filled with blanks to 60 characters, also when the data is accepted.
    EXPECT_EQ(message, blank_pad(c.message, 60)) << c.what;
    if (status != 0) {
      EXPECT_EQ(sm().first_conductor_kind, 1) << c.what;
      EXPECT_EQ(sm().first_conductor_part, 1) << c.what;
    }
  }
  reset_state();
}

TEST(SmRotorSlotCheck, TheFirstConductingPartAndThePresentParts) {
  reset_state();
  SmModelCommon& r = sm();
  one_good_kind(r);
  int status = -1, kind = -1;
  std::string message;
  sm_check_rotor_slots(1, status, kind, message);
  ASSERT_EQ(status, 0) << message;
  EXPECT_EQ(r.first_conductor_kind, 1);
  // This number counts from 1: the 16 conductors sit at part index 1, which gives 2.
  EXPECT_EQ(r.first_conductor_part, 2);
  EXPECT_EQ(r.rotor_last_part[0], 2);
  EXPECT_EQ(r.rotor_part_present[0][0], 1);
  EXPECT_EQ(r.rotor_part_present[0][2], 0);
  EXPECT_EQ(r.max_slot_conductors, 16);
  reset_state();
}

TEST(SmConductorDivisor, CommonDivisorReducedByItsPrimes) {
  struct Case {
    std::vector<int> counts;
    int ggt;
  };
  // GGT is smaller than the plain common divisor: 12 becomes 4, 16 becomes 8, 2 becomes 1, 30
  // becomes 2 and 17 becomes 1.
  for (const Case& c : {Case{{24, 36}, 4}, Case{{16, 32}, 8}, Case{{10, 12}, 1},
                        Case{{30}, 2}, Case{{17, 34}, 1}}) {
    reset_state();
    SmModelCommon& r = sm();
    r.rotor_slot_entered[0] = true;
    for (std::size_t j = 0; j < c.counts.size(); ++j) {
      r.rotor_part_present[0][j + 1] = 1;
      r.rotor_slot_conductors[0][j + 1] = c.counts[j];
      // The slot check, which otherwise provides this maximum and the present flags, does not run
      // here, so both are set by hand.
      r.max_slot_conductors = std::max(r.max_slot_conductors, c.counts[j]);
    }
    sm_conductor_divisor();
    EXPECT_EQ(r.GGT, c.ggt) << c.counts[0];
  }
  EXPECT_EQ(sm_gcd_list(std::vector<int>{}), 1);
  // The list function returns the full common divisor, here 511 from 511 and 1022, without the
  // reduction seen in GGT; an empty list gives 1.
  EXPECT_EQ(sm_gcd_list(std::vector<int>{7 * 73, 14 * 73}), 7 * 73);
  EXPECT_TRUE(sm_is_multiple(12, 2));
  EXPECT_FALSE(sm_is_multiple(13, 2));
  reset_state();
}

}  // namespace
}  // namespace sm_rotor_slot_check_test
}  // namespace quelm::model
