// The winding selection: coil-side and saved-winding tables from the windings of the model,
// the machine type, the order along the air gap, and the layers, slots and pitch.
#include "model/windings/winding_selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "base/messages.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_subregions_windings.h"
#include "model/windings/wdg_at_point.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_tables.h"
#include "ring_model.h"

namespace quelm::model {
namespace winding_selection_test {
namespace {

using test::build_ring;
using test::Ring;
using test::RingSpec;

// q counts the slots of the whole circle and qm those modelled, so ring(36, 12, 1) is a third of a
// 36-slot machine.
Ring ring(int q, int qm, int layers) { return test::ring_of(q, qm, layers); }

// wb goes in and out: 0 starts a new winding and comes back as its key, so passing the same
// variable again adds a coil side to that winding.
void coil_side(float x, float y, int& wb, int dir, float turns = 4.0f) {
  test::add_coil_side(x, y, wb, dir, turns);
}

// atan2 returns -180 to 180 degrees, so the result compares directly with a slot angle only up to
// 180; the sector test stays below that with 115.
float angle_deg(const CoilSideTab& cs, int i) {
  auto k = static_cast<std::size_t>(i);
  return std::atan2(cs.cs_y[k], cs.cs_x[k]) * 180.0f / 3.1415927f;
}

TEST(WindingSelectionTest, ModelWithoutWindingsLeavesTheTablesAlone) {
  // Non-zero counts are planted so that clearing the tables would show up, not just filling them.
  windings().coil_sides.num_coil_sides = 5;
  windings().saved.num_saved_wdgs = 4;
  int machine_type = 0;
  testing::internal::CaptureStderr();
  select_windings(machine_type, 0, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " This model has no windings\n");
  EXPECT_EQ(machine_type, kMachineNoWindings);
  EXPECT_EQ(windings().coil_sides.num_coil_sides, 5);
  EXPECT_EQ(windings().saved.num_saved_wdgs, 4);
}

TEST(WindingSelectionTest, SectorCoilSidesGiveSlotsOnTheFullCircle) {
  for (int layers : {1, 2}) {
    // Both layer counts run inside one test, so the windings of the first pass must go before the
    // second ring is built.
    reset_state();
    // A 120 degree sector of a 36-slot machine: slot centres at 5, 15, ... 115 degrees.
    Ring r = ring(36, 12, layers);
    // Slot 7 comes first in the scrambled order and is odd, so wb is created before wa; the checks
    // below therefore use the variables, not fixed keys.
    int wa = 0, wb = 0;
    // Added in a scrambled order; two windings alternate slot by slot.
    for (int s : {7, 0, 11, 4, 2, 9, 1, 6, 3, 10, 5, 8}) {
      for (const auto& label : r.slot_label[static_cast<std::size_t>(s)]) {
        // Slots 0 and 1 of each group of four are positive, 2 and 3 negative, so the sign
        // alternates within each winding: wa has slot 0 at +1, slot 2 at -1, slot 4 at +1.
        coil_side(label.first, label.second, s % 2 == 0 ? wa : wb, s % 4 < 2 ? 1 : -1);
      }
    }
    int machine_type = 0;
    select_windings(machine_type, 0, 0);
    EXPECT_EQ(machine_type, kMachineRotating);
    const WindingState& ws = windings();
    const CoilSideTab& cs = ws.coil_sides;
    // The count bounds the loop below, so a wrong one stops the test here.
    ASSERT_EQ(cs.num_coil_sides, 12 * layers);
    for (int i = 0; i < cs.num_coil_sides; ++i) {
      // Entries of one slot are neighbours in the table: with two layers, entry 5 belongs to slot
      // 5 / 2 = 2, at 25 degrees.
      int slot = i / layers;
      EXPECT_NEAR(angle_deg(cs, i), 5.0f + 10.0f * static_cast<float>(slot), 1e-3f) << i;
      // The stored direction decides the sign (x-y and polar models).
      int expect = (slot % 2 == 0 ? wa : wb) * (slot % 4 < 2 ? 1 : -1);
      // The key carries the direction as its sign: slot 3 is odd and 3 % 4 is not below 2, so -wb
      // is expected.
      EXPECT_EQ(cs.cs_wkey[static_cast<std::size_t>(i)], expect) << i;
      EXPECT_EQ(cs.cs_turns[static_cast<std::size_t>(i)], 4.0f);
    }
    if (layers == 2) {
      // Inner layer first at the same angle.
      EXPECT_LT(std::hypot(cs.cs_x[0], cs.cs_y[0]), std::hypot(cs.cs_x[1], cs.cs_y[1]));
    }
    EXPECT_EQ(ws.wdg_layers, layers);
    // The slot number covers the full circle although 12 slots are modelled: a spacing of 10
    // degrees gives 360 / 10 = 36.
    EXPECT_EQ(ws.wdg_slots, 36);
    EXPECT_NEAR(ws.wdg_pitch, kTwoPi / 36.0f, 1e-6f);
    const SavedWdgTab& sw = ws.saved;
    // The saved table has one row per winding, however many coil sides the winding has.
    ASSERT_EQ(sw.num_saved_wdgs, 2);
    EXPECT_EQ(sw.sw_key[0], 1);
    EXPECT_EQ(sw.sw_key[1], 2);
    EXPECT_EQ(sw.sw_cur1[0], 3.0f);
    EXPECT_EQ(sw.sw_type[0], kWdgWiresCurrent);
  }
}

TEST(WindingSelectionTest, FullModelSpansTheWholeCircle) {
  Ring r = ring(12, 12, 1);
  int wb = 0;
  for (int s = 0; s < 12; ++s)
    coil_side(r.slot_label[static_cast<std::size_t>(s)][0].first,
              r.slot_label[static_cast<std::size_t>(s)][0].second, wb, 1);
  int machine_type = 0;
  select_windings(machine_type, 0, 0);
  EXPECT_EQ(windings().wdg_slots, 12);
  EXPECT_EQ(windings().wdg_layers, 1);
}

// The answers a scripted user gives, and the questions asked.
class Answers : public MessageSink {
 public:
  explicit Answers(std::vector<int> answers) : answers_(std::move(answers)) {}
  // The question is recorded even when the script has run out; answer then keeps the value the
  // caller proposed, and the surplus question shows in the count.
  void choice_dialog(std::string_view question, int, int& answer) override {
    asked.emplace_back(question);
    if (next_ < answers_.size()) answer = answers_[next_++];
  }
  void write_mess_at(int, int, int, std::string_view) override {}
  // Holds copies, because the string_view passed in need not outlive the call.
  std::vector<std::string> asked;

 private:
  std::vector<int> answers_;
  std::size_t next_ = 0;
};

// " Select all windings for poc or cmm-file generation ?" (buttons No, Yes, Cancel): Yes and
// Cancel take every winding, No asks for each winding in turn.
TEST(WindingSelectionTest, TheQuestionTakesEveryWindingOrAsksForEachOne) {
  struct Case {
    const char* button;
    std::vector<int> answers;  // the question, then each winding's question
    int saved;
    std::size_t asked;
  };
  // Answers are button numbers from 1. In the last case 1 is No, then 2 takes the first winding
  // and 1 leaves the second: one saved, three questions.
  const Case cases[] = {
      {"Yes", {2}, 2, 1},
      {"Cancel", {3}, 2, 1},
      {"No: the first winding taken, the second left", {1, 2, 1}, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    reset_state();
    Ring r = ring(12, 12, 1);
    int w1 = 0, w2 = 0;
    coil_side(r.slot_label[0][0].first, r.slot_label[0][0].second, w1, 1);
    coil_side(r.slot_label[1][0].first, r.slot_label[1][0].second, w2, 1);
    auto sink = std::make_unique<Answers>(c.answers);
    // The reference must be taken before the move, which leaves sink null; it stays valid as long
    // as the program state owns the object.
    Answers& answers = *sink;
    state().base.messages = std::move(sink);
    int machine_type = 0;
    // The 1 as second argument brings up the question; the other tests pass 0 and script no
    // answers.
    select_windings(machine_type, 1, 0);
    EXPECT_EQ(windings().saved.num_saved_wdgs, c.saved);
    ASSERT_EQ(answers.asked.size(), c.asked);
    EXPECT_EQ(answers.asked[0], " Select all windings for poc or cmm-file generation ?");
    if (c.asked > 1) {
      EXPECT_EQ(answers.asked[1], " Select this windings for saving ?");
    }
  }
}

TEST(WindingSelectionTest, BarWindingsAreLeftOut) {
  Ring r = ring(12, 12, 1);
  int w1 = 0, w2 = 0;
  coil_side(r.slot_label[0][0].first, r.slot_label[0][0].second, w1, 1);
  coil_side(r.slot_label[1][0].first, r.slot_label[1][0].second, w1, -1);
  coil_side(r.slot_label[2][0].first, r.slot_label[2][0].second, w2, 1);
  coil_side(r.slot_label[3][0].first, r.slot_label[3][0].second, w2, -1);
  WdgData d;
  // The stored record is read first and written back with mode 2, so the kind changes while the
  // other values stay.
  manage_wdg_data(1, w1, d);
  d.mask_int(kMaskWdgKind) = kWdgBarCurrent;
  manage_wdg_data(2, w1, d);
  int machine_type = 0;
  select_windings(machine_type, 0, 0);
  EXPECT_EQ(windings().saved.num_saved_wdgs, 1);
  EXPECT_EQ(windings().saved.sw_key[0], w2);
  // Both coil sides of w1 drop out with their winding, leaving the two of w2.
  EXPECT_EQ(windings().coil_sides.num_coil_sides, 2);
}

TEST(WindingSelectionTest, SingleCoilSideKeepsLayersSlotsAndPitch) {
  Ring r = ring(12, 12, 1);
  int wb = 0;
  coil_side(r.slot_label[4][0].first, r.slot_label[4][0].second, wb, 1);
  WindingState& ws = windings();
  // These presets differ from what a full single-layer 12-slot ring would give (1, 12 and about
  // 0.524), so a recalculation could not pass unnoticed. One coil side has no neighbour to measure
  // a pitch from.
  ws.wdg_layers = 2;
  ws.wdg_slots = 99;
  ws.wdg_pitch = 0.25f;
  int machine_type = 0;
  select_windings(machine_type, 0, 0);
  EXPECT_EQ(machine_type, kMachineRotating);
  EXPECT_EQ(ws.coil_sides.num_coil_sides, 1);
  EXPECT_EQ(ws.wdg_layers, 2);
  EXPECT_EQ(ws.wdg_slots, 99);
  EXPECT_EQ(ws.wdg_pitch, 0.25f);
}

TEST(WindingSelectionTest, CartesianModelsAreLinearAlongTheirRow) {
  struct Case {
    const char* name;
    bool along_x;
    int type;
  };
  for (const Case& c :
       {Case{"row along x", true, kMachineLinearX}, Case{"row along y", false, kMachineLinearY}}) {
    reset_state();
    control().coord_system = kCoordCartesian;
    int wb = 0;
    // Coil sides at 0.05 m across the row, spread over 0.2 m along it, added backwards.
    for (int i = 4; i >= 0; --i) {
      float along = 0.05f * static_cast<float>(i);
      // The fixed corner at 0.045 puts the centre, 0.005 further on, at 0.05 across the row.
      float x0 = c.along_x ? along : 0.045f, y0 = c.along_x ? 0.045f : along;
      // The superelement is made first, so that the coil side has an area around its label point.
      test::add_rect_se(x0, y0, x0 + 0.01f, y0 + 0.01f);
      coil_side(x0 + 0.005f, y0 + 0.005f, wb, 1);
    }
    int machine_type = 0;
    select_windings(machine_type, 0, 0);
    EXPECT_EQ(machine_type, c.type) << c.name;
    const WindingState& ws = windings();
    const auto& along = c.along_x ? ws.coil_sides.cs_x : ws.coil_sides.cs_y;
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(along[static_cast<std::size_t>(i)], 0.005f + 0.05f * static_cast<float>(i), 1e-6f)
          << c.name;
    // Here the pitch is a length, not an angle: (0.205 - 0.005) / 4 = 0.05.
    EXPECT_NEAR(ws.wdg_pitch, 0.05f, 1e-6f) << c.name;
  }
}

TEST(WindingSelectionTest, AxisymmetricModelStoresTheOppositeSign) {
  control().coord_system = kCoordRz;
  test::add_rect_se(0.05f, 0.0f, 0.06f, 0.01f);
  test::add_rect_se(0.05f, 0.02f, 0.06f, 0.03f);
  int wb = 0;
  coil_side(0.055f, 0.005f, wb, 1);
  coil_side(0.055f, 0.025f, wb, -1);
  int machine_type = 0;
  select_windings(machine_type, 0, 0);
  const CoilSideTab& cs = windings().coil_sides;
  ASSERT_EQ(cs.num_coil_sides, 2);
  // Entry 0 is the coil side at 0.005, added with +1 and yet expected as -wb; in the ring test +1
  // gives a positive key.
  EXPECT_EQ(cs.cs_wkey[0], -wb);
  EXPECT_EQ(cs.cs_wkey[1], wb);
}

}  // namespace
}  // namespace winding_selection_test
}  // namespace quelm::model
