/*
 * Checks how save_cad_param_history copies a template call's arguments, with the label texts of
 * its macro, into the history slot chosen by control().model_part_idx. Each test sets that index
 * first, since record passes only group, entry and values, and then compares the slots in the
 * shared program state. The tests also cover what must stay untouched and what reaches the message
 * line.
 */
#include "model/templates/template_history.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/templates/cad_param_table.h"
#include "model/transform/message_log.h"

namespace quelm::model::template_history_test {
namespace {

using Slot = CadParamHistory::Slot;

// Values rise by one from base, so a shifted copy shows: with base 100, par[0] is 100 and par[29]
// is 129.
struct Call {
  std::array<float, 30> par{};
  std::array<float, 10> gpar{};
  std::array<std::int32_t, 10> ipar{};

  explicit Call(float base) {
    for (std::size_t k = 0; k < par.size(); ++k) par[k] = base + static_cast<float>(k);
    // The slot takes three entries of gpar and ipar; the 7 and 8 here and the 9s below would
    // betray a longer copy.
    gpar = {base, base + 0.5f, 15.0f, 7.0f, 8.0f};
    ipar = {36, 3, 0, 9, 9};
  }
  void record(int group, int entry) { save_cad_param_history(group, entry, par, gpar, ipar); }
};

class TemplateHistory : public testing::Test {
 protected:
  void SetUp() override {
    state().base.messages = std::make_unique<test::MessageLineLog>(said);
  }
  Slot& slot(int k) { return state().model.cad_history->slot(k); }
  int& part_idx() { return control().model_part_idx; }

  std::vector<std::string> said;
};

TEST_F(TemplateHistory, AStatorThenARotorFillTheirOwnSlots) {
  part_idx() = 1;
  Call stator(100.0f);
  stator.record(1, 3);  // STATOR_3
  // A copy, not a reference, so that the comparison after the rotor call can detect a change to
  // slot 1.
  const Slot after_stator = slot(1);
  EXPECT_EQ(after_stator.labels[0].text(), "Outer diameter yoke   DAS        [mm] m.");
  EXPECT_EQ(after_stator.values[0], 100.0f);
  EXPECT_EQ(after_stator.values[29], 129.0f);
  EXPECT_EQ(after_stator.count_labels[2].text(), "Reference angle to x-axis [grad]      m.");
  EXPECT_EQ(after_stator.reals[2], 15.0f);
  EXPECT_EQ(after_stator.ints[0], 36);
  EXPECT_EQ(after_stator.ints[1], 3);
  EXPECT_EQ(slot(2), Slot{});

  part_idx() = 2;
  Call rotor(200.0f);
  rotor.record(2, 4);  // ROTOR_4
  EXPECT_EQ(slot(1), after_stator);
  EXPECT_EQ(slot(2).values[0], 200.0f);
  EXPECT_EQ(slot(2).labels[0].text(), "Inner diameter        DI         [mm] m.");
  EXPECT_EQ(part_idx(), 2);
  EXPECT_TRUE(said.empty());
}

TEST_F(TemplateHistory, LabelsKeepFortyCharactersAndCountEntriesFourToTenStay) {
  Slot& s = slot(1);
  // Index 3 is the fourth entry. The markers differ from both the call's values and zero, so
  // overwriting and clearing would each fail the checks below.
  for (std::size_t k = 3; k < 10; ++k) {
    s.count_labels[k] = "older label";
    s.reals[k] = -1.0f;
    s.ints[k] = -2;
  }
  part_idx() = 1;
  Call(1.0f).record(1, 1);  // STATOR_1
  EXPECT_EQ(s.count_labels[0].text(), "Total number of teeth on 2pi          m.");
  EXPECT_EQ(s.labels[10].text(), "--");  // the fillers after the count are kept too
  EXPECT_TRUE(s.labels[20].is_blank());
  for (std::size_t k = 3; k < 10; ++k) {
    EXPECT_EQ(s.count_labels[k].text(), "older label");
    EXPECT_EQ(s.reals[k], -1.0f);
    EXPECT_EQ(s.ints[k], -2);
  }
}

TEST_F(TemplateHistory, NothingIsRecordedOutsideTheSlotsAndPlaces) {
  struct Case {
    int part_idx, group, entry;
    // Only group 31 changes the index, from 5 to 0; the other rejected calls leave it as set.
    int part_idx_after;
  } cases[] = {
      {5, 31, 1, 0},  // a group above the table ends the recording
      {0, 1, 3, 0},   // slot 0 records nothing
      {5, 0, 3, 5},
      {5, -1, 3, 5},
      {5, 1, 0, 5},
      {5, 1, 31, 5},
      {101, 1, 3, 101},  // beyond the 100 slots
  };
  for (const Case& c : cases) {
    reset_state();
    part_idx() = c.part_idx;
    // The whole history is copied, so a stray write to any slot is caught, not just one to the
    // slot addressed.
    const CadParamHistory before = *state().model.cad_history;
    Call(7.0f).record(c.group, c.entry);
    EXPECT_EQ(*state().model.cad_history, before) << c.part_idx << " " << c.group << " " << c.entry;
    EXPECT_EQ(part_idx(), c.part_idx_after);
  }
}

TEST_F(TemplateHistory, AMacroWithoutTextsIsReportedEvenWhenNothingIsRecorded) {
  // Index 0 records nothing, yet the missing texts must still be reported once, so returning early
  // on the index alone would break this.
  part_idx() = 0;
  Call(1.0f).record(4, 9);  // undo_disp
  EXPECT_EQ(said, std::vector<std::string>{"Mask not found"});
}

}  // namespace
}  // namespace quelm::model::template_history_test
