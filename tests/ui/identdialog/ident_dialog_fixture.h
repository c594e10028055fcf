// What the tests of the identification dialogues share: the message sink that answers their
// questions from a list and keeps what they say, and the small two-winding motor they run on.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "../../calc/losses/loss_fixture.h"
#include "../stagemenus/stage_menu_log.h"
#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "support/test_support.h"

namespace quelm::ui::test {

// Messages, screen lines (row:text) and questions kept; each question answered by the next of
// `answers` (the preset when none is left).
class DialogAnswers : public MessageSink {
 public:
  void write_mess(std::string_view text) override { messages.emplace_back(text); }
  void write_mess_at(int row, int, int, std::string_view text) override {
    screen.push_back(std::to_string(row) + ":" + std::string(text));
  }
  void choice_dialog(std::string_view question, int, int& answer) override {
    questions.emplace_back(question);
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    }
  }
  bool unattended_run() override { return false; }
  std::vector<std::string> messages, screen, questions;
  std::deque<int> answers;
};

// The motor "motor" in `dir` (result files there too): polar, 2 pole pairs modelled in full
// (180 degrees), 1500 1/min, 100 mm, two square windings, and the current-shape file motor.poc
// of two windings 120 degrees apart. The file's path.
inline std::string two_winding_motor(const quelm::test::ScratchDir& dir) {
  std::string in, out = dir.path().string();
  io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
  state().io.model_file->model_name = "motor";
  state().io.file_units->model_file_name = dir.file("motor.I7");
  open_tmp_unit(dir);
  control().coord_system = kCoordPolar;
  MachineParam& mp = *state().base.machine;
  mp.num_pol_pair = 2;
  mp.npols_gen = 4;
  mp.move_period = 180.0f;
  mp.speed = 1500.0f;
  mp.arm_length = 100.0f;
  mp.num_par_wdgs = 1.0f;
  calc::test::square_winding(5.0f, 0.1f);
  calc::test::square_winding(5.0f, 0.13f);
  quelm::test::write_file(dir.file("motor.poc"), "2\n1\n2\n0\n120\n180\nsin\n");
  return dir.file("motor.poc");
}

}  // namespace quelm::ui::test
