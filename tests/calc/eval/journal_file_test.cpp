// The journal of evaluations: its name, its header against the reference, the appended blocks
// with their title layouts, one header per journal, and the journal left closed.
#include "calc/eval/journal_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/startup_state.h"
#include "grf/view_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "io/units/fortran_io.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace journal_file_test {
namespace {

namespace fs = std::filesystem;

// Plays the user at the output dialog: it records the file name proposed and each message, and
// returns the prepared answer as the status. An answer of 0 accepts the journal and 3 leaves the
// dialog, as the tests below use them.
class Dialogs : public MessageSink {
 public:
  void write_mess(std::string_view text) override { messages.emplace_back(text); }
  void write_mess_at(int, int, int, std::string_view) override {}
  bool unattended_run() override { return !attended; }
  void ask_output_file(std::string& path, std::string_view, int& status) override {
    proposals.push_back(fs::path(path).filename().string());
    // The dialog overwrites the shared model name on purpose. The first test expects "motor" again
    // after its appends, so the journal code has to put the name back.
    state().io.model_file->model_name = "chosen";
    status = answer;
  }
  std::vector<std::string> proposals, messages;
  int answer = 0;
  bool attended = true;
};

class Journal : public ::testing::Test {
 protected:
  void SetUp() override {
    auto sink = std::make_unique<Dialogs>();
    // The plain pointer is taken before the move, because the program state owns the sink from
    // then on. It is valid only while that sink stays installed.
    dialogs = sink.get();
    state().base.messages = std::move(sink);
    std::string in, out = dir.path().string();
    io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
    state().io.model_file->model_name = "motor";
    grf::view().model_title = "Test motor";
    state().base.startup->run_date_text = "14:02:2024";
    io::file_open(dir.file("list.tmp"), io::kFormText, io::kModeNew, source);
    // The blanks at the end of this line are deliberate: kList has none there, so an append must
    // trim them while keeping the leading blank.
    io::write_fmt(source, "(A)", " Area of the selection   =  12.5 mm**2   ");
    io::write_fmt(source, "(A)", " Energy                  =  0.25 J/mm");
  }
  void TearDown() override {
    std::string name;
    io::file_close(source, name, 1, io::kModeNew);
    io::FileUnits& u = *state().io.file_units;
    if (u.list_open != 0) io::file_close(u.list_unit, name, 1, io::kModeNew);
    u.list_open = 0;
  }
  // Closes the journal as the model save does.
  void close_journal() {
    io::FileUnits& u = *state().io.file_units;
    std::string name;
    io::file_close(u.list_unit, name, 1, io::kModeNew);
    // The next append goes by this flag: left at 1 after the close, it would still describe the
    // closed unit as an open journal.
    u.list_open = 0;
  }
  std::string journal(const std::string& name) {
    if (state().io.file_units->list_open != 0) close_journal();
    return quelm::test::read_file(dir.file(name));
  }

  quelm::test::ScratchDir dir;
  Dialogs* dialogs = nullptr;
  int source = 0;
};

const std::string kBlank180(180, ' ');
const std::string kList =
    " Area of the selection   =  12.5 mm**2\n Energy                  =  0.25 J/mm\n";

TEST_F(Journal, TheHeaderAndOneBlockPerTitleLayout) {
  struct Case {
    std::string title;
    std::string head;  // what stands between the header and the list
  };
  // Each title is padded to 60 characters. A blank title leaves two blank lines, a single
  // character stands between two blank lines, and the 19-character title has two blank lines
  // before it and one after.
  const std::vector<Case> cases = {
      {std::string(60, ' '), kBlank180 + "\n" + kBlank180 + "\n"},
      {"T" + std::string(59, ' '), kBlank180 + "\nT\n" + kBlank180 + "\n"},
      {"Rotor at 10 degrees" + std::string(41, ' '),
       kBlank180 + "\n" + kBlank180 + "\nRotor at 10 degrees\n" + kBlank180 + "\n"},
  };
  const std::string header = quelm::test::read_file(quelm::test::fixture("results/journal_header.txt"));
  // The header enters the expected text once, before the loop, and each pass adds only a title
  // block and the list. The same source unit serves all three appends, so each must copy the list
  // from its start.
  std::string want = header;
  for (const Case& c : cases) {
    journal_append(source, c.title);
    want += c.head + kList;
  }
  EXPECT_EQ(dialogs->proposals, std::vector<std::string>{"motor_01.LIS"})
      << "one dialog and one header for the journal";
  EXPECT_EQ(quelm::test::file_difference(journal("motor_01.LIS"), want), "");
  EXPECT_EQ(state().io.model_file->model_name, "motor");
}

// Closing the journal leaves motor_01.LIS on disk, so the second append must propose number 02 and
// ask again instead of continuing the first file.
TEST_F(Journal, AfterTheModelIsSavedTheNextAppendOpensTheNextJournal) {
  journal_append(source, "first");
  EXPECT_EQ(state().io.file_units->list_open, 1);
  close_journal();
  journal_append(source, "second");
  EXPECT_EQ(dialogs->proposals, (std::vector<std::string>{"motor_01.LIS", "motor_02.LIS"}));
  EXPECT_NE(journal("motor_02.LIS").find("\nsecond\n"), std::string::npos);
}

// A dismissed dialog must leave neither an open unit nor a file. Number 01 therefore stays free,
// and the following append uses it without the earlier text.
TEST_F(Journal, LeavingTheDialogDropsTheText) {
  dialogs->answer = 3;
  journal_append(source, "dropped");
  EXPECT_EQ(state().io.file_units->list_open, 0);
  EXPECT_FALSE(fs::exists(dir.file("motor_01.LIS")));
  dialogs->answer = 0;
  journal_append(source, "kept");
  EXPECT_EQ(journal("motor_01.LIS").find("dropped"), std::string::npos);
}

TEST_F(Journal, EveryNumberTakenWithoutAnybodyToChooseIsRefused) {
  for (int n = 1; n <= 99; ++n)
    quelm::test::write_file(dir.file("motor_" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".LIS"), "kept");
  // With nobody attending, the refusal has to come as a message and not as a dialog. The loop
  // above has taken each name from motor_01 to motor_99.
  dialogs->attended = false;
  journal_append(source, "title");
  EXPECT_EQ(state().io.file_units->list_open, 0);
  EXPECT_TRUE(dialogs->proposals.empty());
  ASSERT_FALSE(dialogs->messages.empty());
  EXPECT_NE(dialogs->messages.back().find("motor_01 to _99"), std::string::npos);
  // The last number is not reused as a way out: its file keeps its contents.
  EXPECT_EQ(quelm::test::read_file(dir.file("motor_99.LIS")), "kept");
}

}  // namespace
}  // namespace journal_file_test
}  // namespace quelm::calc
