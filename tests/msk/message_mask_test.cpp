// The question mask: the question with its numbered choices, the preset answer of unattended
// runs, and answers out of range.
#include "msk/message_mask.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"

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

}  // namespace
}  // namespace quelm::msk::message_mask_test
