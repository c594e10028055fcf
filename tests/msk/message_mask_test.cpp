// The message panel: on the mask screen the panel MFMESS with its answers; without it the
// question with its numbered choices; the preset answer of unattended runs, and answers out of
// range.
#include "msk/message_mask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "msk/mask_front.h"
#include "msk/mask_library.h"
#include "support/fake_terminal.h"

namespace quelm::msk::message_mask_test {
namespace {

struct Asked {
  std::string question;
  int set, proposal;
};

// Records every question and answers it with a fixed button.
class AnsweringSink : public MessageSink {
 public:
  AnsweringSink(int answer, std::vector<Asked>& asked) : answer_(answer), asked_(asked) {}
  void choice_dialog(std::string_view question, int set, int& answer) override {
    asked_.push_back({std::string(question), set, answer});
    answer = answer_;
  }

 private:
  int answer_;
  std::vector<Asked>& asked_;
};

TEST(MessMask, AsksWithNumberedChoicesUnlessInBatch) {
  constexpr std::string_view kLabels = "Yes       No        Later     ";
  struct Case {
    int batch, n, preset, button;
    int answer;
    std::string question;  // empty: nothing asked
    int set;
  } cases[] = {
      {1, 3, 2, 3, 2, "", 0},  // batch: the preset answer stands
      {1, 3, 0, 3, 1, "", 0},  // ... once brought into range
      {0, 3, 5, 3, 3, "Keep it ?  (1) Yes  (2) No  (3) Later", -2},
      {0, 2, 2, 1, 1, "Keep it ?  (1) Yes  (2) No", -1},
      {0, 3, 2, 7, 2, "Keep it ?  (1) Yes  (2) No  (3) Later", -2},  // a button out of range
  };
  for (const Case& c : cases) {
    reset_state();
    std::vector<Asked> asked;
    state().base.messages = std::make_unique<AnsweringSink>(c.button, asked);
    control().batch_mode = c.batch;
    int answer = c.preset;
    mess_mask("Keep it ?   ", c.n, kLabels.substr(0, static_cast<std::size_t>(10 * c.n)), answer);
    EXPECT_EQ(answer, c.answer) << c.preset;
    if (c.question.empty()) {
      EXPECT_TRUE(asked.empty());
      continue;
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].question, c.question);
    EXPECT_EQ(asked[0].set, c.set);
    EXPECT_EQ(asked[0].proposal, c.preset >= 1 && c.preset <= c.n ? c.preset : 1);
  }
}

// The answer the screen output shows last, empty when it shows none.
std::string last_answer_shown(const std::string& output) {
  static const char* const kNames[] = {" one", " two",  " three", " four", " five",  " six",
                                       " seven", " eight", " nine", " ten", " eleven"};
  std::string last;
  std::size_t at = 0;
  for (const char* name : kNames) {
    const std::size_t found = output.rfind(name);
    if (found != std::string::npos && (last.empty() || found > at)) {
      last = name;
      at = found;
    }
  }
  return last;
}

// On the mask screen: the text in MFMESS and the answers in the field of their number. A
// proposal out of range proposes the first answer; with no answers or more than ten only the
// text is shown, nothing is read and the answer stays as corrected. The mask before comes back.
TEST(MessMask, ThePanelOffersTheAnswersOnTheMaskScreen) {
  constexpr std::string_view kLabels =
      " one       two       three     four      five      six       seven     eight     "
      "nine      ten       eleven    ";
  struct Case {
    int n, preset;
    std::string keys;  // typed; what the panel does not read stays
    int answer;
    const char* shown;  // the answer shown last, empty: none offered
  } cases[] = {
      {3, 2, "\r", 2, " two"},
      {3, 0, "\r", 1, " one"},          // below the range: the first answer
      {3, 7, "\r", 1, " one"},          // above it too
      {3, 3, "\x1bOR\r", 2, " two"},    // PF3 steps back
      {10, 10, "\x1bOS\r", 1, " one"},  // PF4 wraps within the ten
      {0, 4, "\r", 1, ""},                    // no answers: the text alone
      {11, 5, "\r", 5, ""},                   // more than ten: the text alone
      {11, 12, "\r", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n * 100 + c.preset);
    reset_state();
    auto term = quelm::test::install_fake_terminal();
    mskinit("MFBCON");
    term->output.clear();
    term->type(c.keys);
    int answer = c.preset;
    mess_mask("Density of node-chains ?", c.n,
              kLabels.substr(0, static_cast<std::size_t>(10 * std::min(c.n, 11))), answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_NE(term->output.find("Density of node-chains ?"), std::string::npos);
    if (*c.shown == '\0') {
      EXPECT_EQ(last_answer_shown(term->output), "") << "no answer offered";
      EXPECT_EQ(term->input.size(), c.keys.size()) << "nothing read";
    } else {
      EXPECT_EQ(last_answer_shown(term->output), c.shown);
      EXPECT_TRUE(term->input.empty());
    }
    std::string name;
    int placement = -1;
    get_mask_on_screen(name, placement);
    EXPECT_EQ(name, "MFBCON");
  }
}

// The text is shown without its trailing blanks and cut to the 65 characters of the field.
TEST(MessMask, ALongTextIsCutToTheField) {
  reset_state();
  auto term = quelm::test::install_fake_terminal();
  mskinit("MFBCON");
  const std::string text = std::string(64, 'a') + "bc" + std::string(10, ' ');
  term->output.clear();
  term->type("\r");
  int answer = 1;
  mess_mask(text, 2, "Yes       No        ", answer);
  EXPECT_NE(term->output.find(std::string(64, 'a') + "b"), std::string::npos);
  EXPECT_EQ(term->output.find(std::string(64, 'a') + "bc"), std::string::npos);
}

}  // namespace
}  // namespace quelm::msk::message_mask_test
