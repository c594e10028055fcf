// The stator slots of the turbogenerator model from the key data of examples/turbo/TG2P.DAT:
// the slot steps of one pole, the air-gap node count, the conductor markers that the winding
// layout then finds, the refused slot heights, and the node counts of the wedge parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/db/model_db.h"
#include "model/turbo/sm_key_file.h"
#include "model/turbo/sm_model_common.h"
#include "support/test_support.h"
#include "model/turbo/sm_stator_slots.h"
#include "model/turbo/sm_stator_winding.h"

namespace quelm::model {
namespace sm_stator_slots_test {
namespace {

class Quiet : public MessageSink {
 public:
  explicit Quiet(std::vector<std::string>& lines) : lines_(lines) {}
  void write_mess(std::string_view text) override { lines_.emplace_back(text); }

 private:
  std::vector<std::string>& lines_;
};

class SmStatorSlots : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    state().base.messages = std::make_unique<Quiet>(lines);
    sm().dat_file_name = std::string(QUELM_SOURCE_DIR) + "/examples/turbo/TG2P.DAT";
    int ok = 0;
    inputf(ok);
    ASSERT_EQ(ok, 1);
  }
  void TearDown() override { reset_state(); }
  int count(DbCounter c) { return state().model.db->db_counters[c]; }
  std::vector<std::string> lines;
};

TEST_F(SmStatorSlots, TheSlotsOfThePoleCarryTheMarkersOfTheWindingLayout) {
  sm().half_slot_flag = 0;  // q + chording = 8 + 4: the section runs from tooth axis to tooth axis
  int gap = 0, error = -1;
  std::string message;
  sm_stator_slots(gap, error, message);
  ASSERT_EQ(error, 0) << message << (lines.empty() ? std::string() : lines.front());
  EXPECT_EQ(trimmed(message), "");
  EXPECT_EQ(gap, 6 * 48 / 2 + 1);
  EXPECT_GT(count(NUMSE), 24 * 2 * 5);
  EXPECT_GT(count(NUMEL), count(NUMSE));
  // Both halves of each of the 24 slots: one conductor marker per half and layer.
  EXPECT_EQ(sm().strand_point_count[0], 49);
  EXPECT_EQ(sm().strand_point_count[1], 49);
  EXPECT_NEAR(sm().yoke_inner_radius, 600.0 + 150.0, 1.0);
  int status = -1;
  sm_stator_winding(0, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(sm().strand_sub_count[0], 32);
  EXPECT_EQ(sm().strand_sub_count[2], 32);
}

TEST_F(SmStatorSlots, SeventyTwoSlotsGiveThirtySixStepsAndTheirGapNodes) {
  sm().NNS = 72;
  sm().half_slot_flag = 0;
  int gap = 0, error = -1;
  std::string message;
  sm_stator_slots(gap, error, message);
  ASSERT_EQ(error, 0) << message << (lines.empty() ? std::string() : lines.front());
  EXPECT_EQ(gap, 217);
  EXPECT_EQ(sm().strand_point_count[0], 2 * 36 + 1);
}

// Fewer slots than poles leave no slot step: a section from slot axis to slot axis builds no
// slot, and the air gap still gets its node count.
TEST_F(SmStatorSlots, WithoutASlotStepTheGapNodesAreStillGiven) {
  sm().NNS = 1;
  sm().PPZ = 1;
  sm().half_slot_flag = 1;
  int gap = 0, error = -1;
  std::string message;
  sm_stator_slots(gap, error, message);
  EXPECT_EQ(error, 0) << message;
  EXPECT_EQ(gap, 6 * 1 / 2 + 1);
  EXPECT_EQ(count(NUMSE), 0);
}

TEST_F(SmStatorSlots, AnEmptyConductorIsRefusedBeforeAnythingIsBuilt) {
  sm().RE1 = sm().RA1;
  int gap = -1, error = -1;
  std::string message;
  sm_stator_slots(gap, error, message);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(message, blank_pad(" Slot heigth too SMALL_T !", 60));
  EXPECT_EQ(gap, 0);
  EXPECT_EQ(count(NUMND), 0);
  EXPECT_EQ(count(NUMSE), 0);
}

TEST(SmWedgeNodes, AnEmptyMiddlePartIsFoldedAndBadCountsRefused) {
  struct Case {
    std::array<int, 3> given, folded, other;
    int kase, total, error;
  };
  const Case cases[] = {
      {{4, 3, 5}, {4, 3, 5}, {4, 3, 5}, 2, 10, 0},
      {{4, 0, 0}, {0, 4, 0}, {0, 4, 0}, 2, 4, 0},
      {{3, 0, 5}, {0, 3, 5}, {0, 3, 5}, 1, 7, 0},
      {{5, 0, 3}, {5, 3, 0}, {5, 3, 0}, 3, 7, 0},
      {{0, 0, 6}, {0, 6, 0}, {0, 6, 0}, 3, 6, 0},
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 2, 0, 4},
      {{1, 3, 4}, {1, 3, 4}, {0, 0, 0}, 2, 0, 4},
      {{-2, 3, 4}, {-2, 3, 4}, {0, 0, 0}, 2, 0, 5},
  };
  for (const Case& c : cases) {
    for (int direction : {1, 2}) {
      SmWedgeCounts w;
      (direction == 1 ? w.b : w.a) = c.given;
      std::string message;
      const int error = sm_wedge_nodes(w, direction, message);
      EXPECT_EQ(error, c.error) << c.given[0] << c.given[1] << c.given[2];
      EXPECT_EQ(direction == 1 ? w.b : w.a, c.folded);
      EXPECT_EQ(direction == 1 ? w.a : w.b, c.other);
      if (error == 0) {
        EXPECT_EQ(w.kase, c.kase);
        EXPECT_EQ(w.total, c.total);
        EXPECT_EQ(trimmed(message), "");
      } else {
        const bool all_empty = c.given[0] == 0 && c.given[1] == 0 && c.given[2] == 0;
        EXPECT_EQ(trimmed(message), all_empty ? " Knotendichte oder Keil zu klein !"
                                              : " Anzahl Knoten im Stator-Keil unguenstig !");
      }
    }
  }
  SmWedgeCounts w;
  std::string message;
  EXPECT_EQ(sm_wedge_nodes(w, 3, message), 3);
}

}  // namespace
}  // namespace sm_stator_slots_test
}  // namespace quelm::model
