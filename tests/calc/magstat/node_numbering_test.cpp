// The axis check of the r-z models: nodes on the axis move just off it without a question,
// nodes left of the axis only when the user agrees, and the refusal is the status that stops
// the solution.
#include "calc/magstat/node_numbering.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/field_models.h"
#include "model/db/model_db.h"

namespace quelm::calc {
namespace node_numbering_test {
namespace {

// Answers the question with the given button and keeps what was asked.
class Answers : public MessageSink {
 public:
  explicit Answers(int answer) : answer_(answer) {}
  void choice_dialog(std::string_view question, int, int& answer) override {
    questions.emplace_back(question);
    if (answer_ != 0) answer = answer_;
  }
  std::vector<std::string> questions;

 private:
  int answer_;
};

TEST(AxisNodeCheck, NodesOnOrLeftOfTheAxis) {
  struct Case {
    const char* what;
    std::vector<float> radii;
    int answer;  // the user's button; 0 leaves the first answer (No)
    int status;
    bool asked;
    std::vector<float> after;
  };
  constexpr float kOff = 0.001f * 0.999f * 0.01f;  // 0.000999 times the smallest radius
  const Case cases[] = {
      {"on the axis: moved without a question", {0.0f, 0.01f, 0.02f}, 0, 0, false,
       {kOff, 0.01f, 0.02f}},
      {"left of the axis, refused", {-0.001f, 0.0f, 0.01f}, 0, 1, true, {-0.001f, 0.0f, 0.01f}},
      {"left of the axis, shifted", {-0.001f, 0.0f, 0.01f}, kAnswerYes, 0, true,
       {kOff, kOff, 0.01f}},
      {"no positive radius: nothing to shift to", {-0.001f, -0.002f}, kAnswerYes, 1, true,
       {-0.001f, -0.002f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    auto sink = std::make_unique<Answers>(c.answer);
    Answers* answers = sink.get();
    state().base.messages = std::move(sink);
    std::vector<int> keys;
    for (float r : c.radii) keys.push_back(magstat::test::detail::node(r, 0.05));
    control().coord_system = kCoordRz;
    EXPECT_EQ(check_node_rco(7), c.status);
    EXPECT_EQ(answers->questions.size(), c.asked ? 1u : 0u);
    if (c.asked && !answers->questions.empty()) {
      EXPECT_EQ(answers->questions[0], "Nodes have neg. R-Co, shift to 0");
    }
    const model::NodTable& t = model::db().nod_table;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_FLOAT_EQ(t.x[static_cast<std::size_t>(keys[i])], c.after[i]) << "node " << i;
      EXPECT_FLOAT_EQ(t.y[static_cast<std::size_t>(keys[i])], 0.05f) << "node " << i;
    }
  }
  // Outside r-z models the status stays as it came.
  reset_state();
  magstat::test::detail::node(-0.001, 0.0);
  control().coord_system = kCoordCartesian;
  EXPECT_EQ(check_node_rco(7), 7);
  EXPECT_EQ(model::db().nod_table.x[1], -0.001f);
}

}  // namespace
}  // namespace node_numbering_test
}  // namespace quelm::calc
