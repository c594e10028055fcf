// The database limits panel, the picture-text panel and the make/correct/leave question, at a
// fake terminal.
#include "ui/dialogs/info_panels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/replayed_picks.h"
#include "grf/view_hooks.h"
#include "grf/view_state.h"
#include "model/db/model_db.h"
#include "msk/mask_front.h"
#include "support/fake_terminal.h"

namespace quelm::ui {
namespace info_panels_test {

using quelm::test::screen_row;

bool shows(int row, std::string_view text) { return screen_row(row).find(text) != std::string::npos; }

// Keeps the panel's rows as they stand when the message line asks for the key.
class RowsAtTheMessage : public MessageSink {
 public:
  std::vector<std::string> texts;
  std::vector<std::string> rows;
  // The screen is copied during the call because the panel has given way to the earlier mask once
  // show_db_limits returns.
  void write_mess(std::string_view text) override {
    texts.emplace_back(text);
    // Only the rows of the latest message are kept, while texts collects them all. Screen rows
    // count from 1, so rows[5] is row 6 and rows[19] is row 20.
    rows.clear();
    for (int row = 1; row <= 22; ++row) rows.push_back(screen_row(row));
  }
};

TEST(DbLimitsPanel, CountersAndCapacitiesUntilAKeyAndTheMaskBeforeComesBack) {
  auto term = quelm::test::install_fake_terminal();
  auto sink = std::make_unique<RowsAtTheMessage>();
  // The program state takes over the sink in the move below, so the plain pointer has to be
  // fetched first.
  RowsAtTheMessage* seen = sink.get();
  state().base.messages = std::move(sink);
  msk::open_mask("MFMENU", 0);
  model::db().db_counters[model::NUMPT] = 123;
  model::db().db_counters[model::NEQNS] = 4567;
  struct Case {
    int problem;
    const char* nelmax;
  };
  // Only the problem type changes between the two passes; the counters stay, and the capacity in
  // row 20 has to follow the type.
  for (const Case c : {Case{kProblemMagnetostatic, "400000"}, Case{kProblemMagnetodynamic, "7500000"}}) {
    control().problem_type = c.problem;
    show_db_limits();
    ASSERT_EQ(seen->texts.back(), " Press <RETURN> ");
    const std::vector<std::string>& rows = seen->rows;
    EXPECT_NE(rows[5].find("Points"), std::string::npos) << rows[5];
    EXPECT_NE(rows[5].find("123"), std::string::npos) << rows[5];
    EXPECT_NE(rows[19].find(c.nelmax), std::string::npos) << rows[19];
    EXPECT_NE(rows[20].find("Number of equations"), std::string::npos) << rows[20];
    EXPECT_NE(rows[20].find("4567"), std::string::npos) << rows[20];
    // The empty name and -1 differ from the expected values, so the lookup itself must have filled
    // them in.
    std::string name;
    int placement = -1;
    msk::get_mask_on_screen(name, placement);
    EXPECT_EQ(name, "MFMENU");
    EXPECT_EQ(placement, 0);
  }
}

class PictureText : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    term = quelm::test::install_fake_terminal();
    auto hooks = std::make_unique<grf::test::ReplayedPicks>();
    // Fetched before the move hands the hooks over; the tests queue their picks through it.
    picks = hooks.get();
    grf::install_view_hooks(std::move(hooks));
    grf::g_create_picture("QUELM-DC");
    grf::g_create_segment("TEXT");
    msk::open_mask("MFMENU", 0);
  }
  // The hooks go before the base class closes down, in reverse order of SetUp; picks must not be
  // used after that.
  void TearDown() override {
    grf::install_view_hooks(nullptr);
    KernelTest::TearDown();
  }
  std::shared_ptr<quelm::test::FakeTerminalData> term;
  grf::test::ReplayedPicks* picks = nullptr;
};

TEST_F(PictureText, EditedLinesAreKeptAndReturnDrawsNothing) {
  // editing, five lines, then forward twice to "return".
  term->type("\rrotor\r\rsecond\r\r\r  \r");
  fem_text_param();
  EXPECT_TRUE(term->input.empty());
  // Edited lines are filled with blanks to 40 characters: 5 + 35 here and 6 + 34 below. The bare
  // return between the two words passes over the second line, so "second" lands at index 2.
  EXPECT_EQ(grf::view().picture_text[0], "rotor" + std::string(35, ' '));
  EXPECT_EQ(grf::view().picture_text[2], "second" + std::string(34, ' '));
  EXPECT_TRUE(grf::test::logged_texts(calls).empty());
}

TEST_F(PictureText, WriteToDrawsTheLinesAtThePickedCorner) {
  grf::view().picture_text[0] = "stator";
  // The pick has to be queued before the call, since fem_text_param asks for the corner while it
  // runs.
  picks->pick(0.1f, 0.2f, -1);
  // One blank steps from editing to the drawing item; a second would reach "return", as in the
  // test above.
  term->type(" \r");
  fem_text_param();
  EXPECT_TRUE(picks->pending.empty());
  EXPECT_FLOAT_EQ(grf::view().picture_text_pos[0], 0.1f);
  EXPECT_FLOAT_EQ(grf::view().picture_text_pos[1], 0.2f);
  const std::vector<grf::test::LoggedText> texts = grf::test::logged_texts(calls);
  // Only the first line was given text, and the remaining lines must not add entries to the log.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "stator");
  std::string name;
  int placement = -1;
  msk::get_mask_on_screen(name, placement);
  // The text mask is still on the screen after drawing, unlike the limits panel, which brings the
  // earlier mask back.
  EXPECT_EQ(name, "MFTEXT");
}

TEST(MakeChoice, TheAnswerComesFromTheCallersField) {
  auto term = quelm::test::install_fake_terminal();
  msk::open_mask("MFSMTX", 0);
  int index = 1;
  // The choice starts at the caller's index 1; the blank steps it to 2 and the return accepts it.
  term->type(" \r");
  make_choice("Correct the data or make the model ?", index);
  EXPECT_EQ(index, 2);
  EXPECT_TRUE(term->input.empty());
  // The question must be gone from row 23 once it is answered.
  EXPECT_FALSE(shows(23, "Correct"));
}

}  // namespace info_panels_test
}  // namespace quelm::ui
