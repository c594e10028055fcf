// The sub-winding sequence editor on a fake terminal with replayed pointer picks: a stator
// layer defined slot by slot, a pick against the direction, insertion into a rotor sequence,
// an index out of range, and a run without a screen.
#include "ui/smx/smx_sequence_editor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "grf/replayed_picks.h"
#include "grf/view_hooks.h"
#include "msk/mask_front.h"
#include "msk/mask_library.h"
#include "support/fake_terminal.h"
#include "model/windings/ring_model.h"

namespace quelm::ui {
namespace smx_sequence_editor_test {
namespace {

// The escape sequence of the cursor-down key; a std::string, so that `kDown + "\r"` joins two
// pieces where two plain literals would not compile.
const std::string kDown = "\x1b[B";
// The steps count from the entry last run, where the menu cursor stays: SAVE / RETURN, the ninth
// entry, is 8 steps from DEFINE (first) but 5 from the insertion (fourth); QUIT, the eighth, is 7
// from DEFINE and 6 from the second.
std::string downs(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += kDown;
  return s;
}

using Picks = grf::test::ReplayedPicks;

// Keys come from the fake terminal and pointer positions from the queued picks, so a test has to
// queue both in the order in which the editor asks for them.
class SequenceEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    term = quelm::test::install_fake_terminal();
    msk::open_mask("MFBLANK", 0);
    ring = model::test::ring_of(12, 12, 1);
    auto hooks = std::make_unique<Picks>();
    // Taken before the move, which leaves `hooks` empty; the installed hooks own the object, so
    // `picks` is good only until TearDown replaces them.
    picks = hooks.get();
    grf::install_view_hooks(std::move(hooks));
  }
  void TearDown() override { grf::install_view_hooks(nullptr); }
  // A point inside slot `s`, counted from 0, for the pointer to pick; `slot_se` gives the key that
  // the pick must yield.
  std::pair<float, float> slot(int s) const {
    return ring.slot_label[static_cast<std::size_t>(s)].front();
  }
  int slot_se(int s) const { return ring.slot_se[static_cast<std::size_t>(s)].front(); }
  // Searches all the output since the terminal was installed, so a message already cleared from
  // the screen still counts.
  bool shown(const std::string& text) const { return term->output.find(text) != std::string::npos; }

  std::shared_ptr<quelm::test::FakeTerminalData> term;
  model::test::Ring ring;
  Picks* picks = nullptr;
};

// The editor names the area it edits in ARTYP (row 4, column 48, 25 columns) as the list
// words it, each area its own entry from its first column.
TEST_F(SequenceEditor, TheAreaOfDefinitionIsShownAsItsEntry) {
  struct Case {
    int area;
    const char* text;
  } cases[] = {{calc::kAreaStator1, " Stator - 1st Layer      "},
               {calc::kAreaStator2, " Stator - 2nd Layer      "},
               {calc::kAreaRotor, " Rotor                   "},
               {calc::kAreaStator, " Stator                  "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    term->type(downs(8) + "\r");  // SAVE / RETURN
    std::vector<calc::SmxSeqEntry> seq;
    // Neither 0 nor 1, so a run that left the flag unset would show.
    int changed = -1;
    smx_edit_sequence(kDefSynchronous, c.area, 500, 12, seq, changed);
    // Column 48 counts from 1, hence offset 47; the mask is still on the screen after the editor
    // returns.
    EXPECT_EQ(quelm::test::screen_row(4).substr(47, 25), c.text);
  }
}

// Twelve picks take twelve kinds but only eleven attach answers: the twelfth slot fills the layer,
// and a further Return would upset the menu keys that follow.
TEST_F(SequenceEditor, AStatorLayerEndsWithItsLastSlot) {
  std::string keys = "\r";  // DEFINE
  for (int s = 0; s < 12; ++s) {
    picks->pick(slot(s).first, slot(s).second);
    keys += "\r";                // the kind: sup-element
    if (s < 11) keys += "\r";    // attach the next region: yes
  }
  keys += downs(8) + "\r";  // SAVE / RETURN
  term->type(keys);
  std::vector<calc::SmxSeqEntry> seq;
  int changed = -1;
  smx_edit_sequence(kDefSynchronous, calc::kAreaStator1, 500, 12, seq, changed);
  EXPECT_EQ(changed, 1);
  ASSERT_EQ(seq.size(), 12u);
  for (int s = 0; s < 12; ++s) {
    EXPECT_EQ(seq[static_cast<std::size_t>(s)].key, slot_se(s)) << s;
    EXPECT_EQ(seq[static_cast<std::size_t>(s)].kind, calc::kSubSuperelement);
  }
  EXPECT_TRUE(shown(" Sub-windings definition for this windings-layer finished!!"));
  // No pick is left over, so each slot was asked for once.
  EXPECT_TRUE(picks->pending.empty());
}

TEST_F(SequenceEditor, APickClockwiseIsRefusedAndACancelKeepsTheCount) {
  picks->pick(slot(5).first, slot(5).second);
  picks->pick(slot(4).first, slot(4).second);  // one slot clockwise
  picks->pick(slot(6).first, slot(6).second, 46);  // "." ends the run
  term->type(std::string("\r") + "\r" + "\r" + "\r" + "x" + "\r" + downs(7) + "\r");
  // Empty on entry, so the count to go back to is 0 and even slot 5, picked before the refusal,
  // must not remain.
  std::vector<calc::SmxSeqEntry> seq;
  int changed = -1;
  smx_edit_sequence(kDefSynchronous, calc::kAreaStator1, 500, 12, seq, changed);
  EXPECT_TRUE(shown(" Define counter-clock-wice or check number of stator slots"));
  EXPECT_TRUE(seq.empty()) << "the cancelled run keeps the count it started with";
  EXPECT_EQ(changed, 0) << "QUIT";
}

TEST_F(SequenceEditor, AnEntryInsertedAtOneMovesTheOthersUp) {
  std::vector<calc::SmxSeqEntry> seq;
  for (int s : {0, 1, 2}) seq.push_back({slot_se(s), calc::kSubSuperelement, "      ", 1.0f});
  picks->pick(slot(7).first, slot(7).second);
  // The fourth entry, index 1, the kind kept, then SAVE / RETURN; no attach question follows an
  // insertion.
  term->type(downs(3) + "\r" + "1\r" + "\r" + downs(5) + "\r");
  int changed = -1;
  smx_edit_sequence(kDefSynchronous, calc::kAreaRotor, 500, 12, seq, changed);
  EXPECT_EQ(changed, 1);
  ASSERT_EQ(seq.size(), 4u);
  // The typed index counts from 1, so the new entry lands in `seq[0]` and slots 0, 1, 2 move to
  // `seq[1]` to `seq[3]`.
  EXPECT_EQ(seq[0].key, slot_se(7));
  EXPECT_EQ(seq[1].key, slot_se(0));
  EXPECT_EQ(seq[3].key, slot_se(2));
}

TEST_F(SequenceEditor, ReplacingFromBeyondTheNextIndexIsRefused) {
  std::vector<calc::SmxSeqEntry> seq = {{slot_se(0), calc::kSubSuperelement, "      ", 1.0f}};
  // With one entry held the next free index is 2, so 3 would leave a gap; "x" dismisses the
  // message.
  term->type(kDown + "\r" + "3\r" + "x" + downs(6) + "\r");
  int changed = -1;
  smx_edit_sequence(kDefSynchronous, calc::kAreaRotor, 500, 12, seq, changed);
  EXPECT_TRUE(shown(" Input index out of range !!"));
  EXPECT_EQ(seq.size(), 1u);
  EXPECT_EQ(changed, 0);
}

// No keys are typed and no picks queued; `changed` must still go from -1 to 0.
TEST_F(SequenceEditor, WithoutAScreenNothingIsAsked) {
  msk::msk_set_mode(msk::kRunBatch);
  std::vector<calc::SmxSeqEntry> seq;
  int changed = -1;
  smx_edit_sequence(kDefSynchronous, calc::kAreaRotor, 500, 12, seq, changed);
  EXPECT_EQ(changed, 0);
  EXPECT_TRUE(seq.empty());
}

}  // namespace
}  // namespace smx_sequence_editor_test
}  // namespace quelm::ui
