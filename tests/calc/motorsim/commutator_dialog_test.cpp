// The commutator-motor simulation at the screen: it asks for its two runs before the user picks
// the current file, and without a readable file it shows the file's format on an empty mask and
// fails. Its result pages are a commutator machine's until a PM motor simulation runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/motorsim/commutator_motor_sim.h"
#include "calc/multi/calc_results.h"
#include "calc/pmsim/calc_pmysn.h"
#include "io/files/file_units.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/template_state.h"
#include "platform/console_screen.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace commutator_dialog_test {

// A screen someone answers: the questions with their proposed answers and the texts placed on
// screen rows.
class Screen : public MessageSink {
 public:
  bool unattended_run() override { return false; }
  void write_mess(std::string_view text) override { messages.emplace_back(text); }
  void choice_dialog(std::string_view question, int, int& answer) override {
    questions.emplace_back(question);
    answers.push_back(answer);
  }
  void write_mess_at(int row, int, int, std::string_view text) override {
    rows.emplace_back(row, std::string(text));
  }
  bool shown(int row, const std::string& text) const {
    return std::find(rows.begin(), rows.end(), std::pair{row, text}) != rows.end();
  }
  std::vector<std::string> messages, questions;
  std::vector<int> answers;
  std::vector<std::pair<int, std::string>> rows;
};

// A run of the simulation at the screen with a current file that cannot be read, the
// questions of the runs asked or not (`confirm`, as the motor menu sets it).
struct UnreadFileRun {
  explicit UnreadFileRun(int confirm) {
    dir.enter();
    state().model.templates->situation_confirm = confirm;
    // The empty mask of the format goes to a terminal of the test.
    platform::sc_set_device(std::make_unique<quelm::test::FakeTerminal>(
        std::make_shared<quelm::test::FakeTerminalData>()));
    auto owned = std::make_unique<Screen>();
    screen = owned.get();
    state().base.messages = std::move(owned);
    CmParams par{};
    par[1] = 2.5f;
    std::array<float, 10> gpar{};
    std::array<std::int32_t, 10> ipar{};
    CmCurrentFile file;
    file.status = 1;
    file.choose = [this](std::string&) {
      ++picks;
      return 1;  // a file that cannot be read
    };
    cm_motor_sim(par, gpar, ipar, error, message, file);
  }
  quelm::test::ScratchDir dir;
  const Screen* screen = nullptr;
  int error = 0, picks = 0;
  std::string message;
};

TEST(CmMotorSimDialog, AsksForBothRunsThenShowsTheFileFormatWhenNoFileIsRead) {
  // Opened from the motor menu, which asks for the runs.
  const UnreadFileRun run(1);
  const Screen& screen = *run.screen;
  const int error = run.error, picks = run.picks;
  const std::string& message = run.message;

  EXPECT_EQ(screen.questions, (std::vector<std::string>{" Calculate no-load situation ? ( Yes/No )",
                                                        " Calculate load situation ? ( Yes/No )"}));
  EXPECT_EQ(screen.answers, (std::vector<int>{2, 2}));  // both proposed as "yes"
  EXPECT_EQ(picks, 1);
  EXPECT_TRUE(screen.shown(2, "Commutator-Motor: Format of File   xxx.cmm"));
  EXPECT_TRUE(screen.shown(9, " Number of armature windings : n "));
  EXPECT_TRUE(screen.shown(16, " Number of skew steps , 0 = infinite"));
  EXPECT_TRUE(screen.shown(21, " [ Key of series winding m   ]"));
  EXPECT_EQ(screen.rows.size(), 16u);  // the heading and the fifteen rows of the format
  EXPECT_EQ(error, 1);
  // The failure on the message line, and as much of it as the 60 characters of the message.
  const std::string text = " No input file, Use editor to make file with name and extension .cmm";
  EXPECT_NE(std::find(screen.messages.begin(), screen.messages.end(), text), screen.messages.end());
  EXPECT_EQ(message, text.substr(0, 60));
}

// Reached from another menu (or a script) the simulation takes the runs its parameters ask for
// without a question.
TEST(CmMotorSimDialog, AsksNothingOutsideTheMotorMenu) {
  const UnreadFileRun run(0);
  EXPECT_TRUE(run.screen->questions.empty());
  EXPECT_EQ(run.picks, 1) << "the current file is still chosen";
  EXPECT_EQ(run.error, 1);
}

// The pages drawn after a commutator run (its own and those the results menu redraws) show the
// commutated voltage without the parallel-circuits text; a PM motor simulation makes them a PM
// machine's again.
TEST(CmMotorSimDialog, ThePagesAreACommutatorMachinesUntilAPmSimulation) {
  const PmPageWords& pm = state().calc.results->pm;
  {
    const UnreadFileRun run(0);
    EXPECT_EQ(run.error, 1);
  }
  EXPECT_EQ(pm.comm_machine, 1);
  EXPECT_EQ(pm.comm_run, 1);

  // The PM simulation's shortest road: a linear machine without windings and no run asked for.
  quelm::test::ScratchDir dir;
  int unit = -1;
  io::file_open(dir.file("r.BCH"), io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  state().io.file_units->result_unit = unit;
  control().coord_system = kCoordCartesian;
  state().calc.multi_ctrl->move_action = 1;
  state().calc.multi_ctrl->num_windings = 0;
  state().calc.results->pm.comm_width = 15.0f;
  PmSimRun sim;
  sim.noload = 0;
  sim.load = 0;
  sim.current = 10.0f;
  calc_pmysn(sim, PmSimServices{});
  io::file_close_keep(unit);
  state().io.file_units->result_unit = 0;
  EXPECT_EQ(pm.comm_machine, 0);
  EXPECT_EQ(pm.comm_run, 0);
  EXPECT_EQ(pm.comm_width, 0.0f);
}

// A commutator run's pages are its own from its start, whatever a PM motor simulation before it
// left: the currents of its load run follow the commutation table (the load page draws them a
// little apart, so that the coils carrying the same current stay visible), and neither the
// magnet flux of that simulation nor the current of a machine without a field source remains
// (the no-load page of a series-excited machine is its commutated voltage).
TEST(CmMotorSimDialog, ThePagesAreTheCommutationRunsFromItsStart) {
  PmPageWords& pm = state().calc.results->pm;
  pm.cur_control = 2;
  pm.magnet_flux = 5e-4f;
  pm.wdg_current = 10.0f;
  const UnreadFileRun run(0);
  EXPECT_EQ(run.error, 1);
  EXPECT_EQ(pm.cur_control, 20);
  EXPECT_EQ(pm.magnet_flux, 0.0f);
  EXPECT_EQ(pm.wdg_current, 0.0f);
}

}  // namespace commutator_dialog_test
}  // namespace quelm::calc
