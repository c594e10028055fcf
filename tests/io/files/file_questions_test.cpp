// The questions about files that the lower layers ask: the program state asks them on the
// screen's dialogs from its construction on, after a reset as well, and io's own sink, where
// nobody answers, gives what those dialogs give in a run without a screen.
#include "io/files/file_questions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "io/files/file_checks.h"
#include "io/files/file_dirs.h"
#include "io/files/model_file_state.h"
#include "msk/msk_state.h"
#include "support/test_support.h"

namespace quelm::io {
namespace file_questions_test {
namespace {

TEST(FileQuestions, TheStateAsksTheScreenAboutTheInputLogAfterAReset) {
  EXPECT_FALSE(file_questions().input_log_active());
  state().msk.masks->log_writing = true;
  EXPECT_TRUE(file_questions().input_log_active());
  reset_state();
  EXPECT_FALSE(file_questions().input_log_active());
  state().msk.masks->log_replaying = true;
  EXPECT_TRUE(file_questions().input_log_active());
  EXPECT_FALSE(FileQuestions().input_log_active()) << "io's own sink knows of no log";
}

// Every question of the sink in a run without a screen (the default message sink: nobody
// answers), from a fresh state, and what each left behind.
std::vector<std::string> unattended_answers(bool screen, const std::string& folder) {
  reset_state();
  std::string in = folder, out = folder;
  std::int32_t in_form = 1, out_form = 1;
  file_dirs(kDirsStore, kKindModel, in, out, in_form, out_form);
  FileQuestions own;
  FileQuestions& q = screen ? file_questions() : own;
  std::vector<std::string> said;
  const auto say = [&](const std::string& path, int open_mode, int status) {
    said.push_back(path + " | " + std::to_string(open_mode) + " | " + std::to_string(status));
  };

  std::string path = "given";
  int open_mode = kMenuExistingOnly, status = -1;
  q.select_input_file(path, "txt", "txt", kKindText, 2, open_mode, 0, status);
  say(path, open_mode, status);

  path = folder + "field plot.poc";
  status = -1;
  q.name_output_file(path, "poc", status);
  say(path, 0, status);

  for (const int form : {0, 2}) {
    path = folder + "sub/my motor.I7";
    open_mode = status = -1;
    q.name_output_file(path, "I7A", "I7", kKindModel, form, open_mode, 1, status);
    say(path, open_mode, status);
    std::string in_dir, out_dir;
    file_dirs(kDirsFetch, kKindModel, in_dir, out_dir, in_form, out_form);
    said.push_back(state().io.model_file->model_name + " | " + out_dir + " | " +
                   std::to_string(in_form) + " " + std::to_string(out_form));
  }

  std::string title = "Four-pole motor";
  q.ask_model_title(title);
  said.push_back(title);
  return said;
}

TEST(FileQuestions, WhereNobodyAnswersIosOwnSinkAnswersAsTheScreensDialogs) {
  quelm::test::ScratchDir dir;
  const std::string folder = dir.path().string() + "/";
  const std::vector<std::string> screen = unattended_answers(true, folder);
  EXPECT_EQ(unattended_answers(false, folder), screen);
  ASSERT_EQ(screen.size(), 7u);
  EXPECT_EQ(screen[0], "given | 1 | 1") << "the menu is left";
  EXPECT_EQ(screen[1], folder + "field plot.poc | 0 | 0") << "the proposal as it is";
  EXPECT_EQ(screen[2], folder + "my_motor.I7 | -2 | 0");
  EXPECT_EQ(screen[3], "my motor | " + folder + " | 1 1");
  EXPECT_EQ(screen[4], folder + "my_motor.I7A | -2 | 0");
  EXPECT_EQ(screen[6], "Four-pole motor");
}

}  // namespace
}  // namespace file_questions_test
}  // namespace quelm::io
