// The plot-data file: the proposed name, the header lines, the comment line and the cancel.
#include "calc/eval/plot_data_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/startup_state.h"
#include "base/text_helpers.h"
#include "base/version.h"
#include "grf/view_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace plot_data_file_test {

namespace fs = std::filesystem;

// The dialogs of the run: the output-file dialog answers `answer` and, as the real one may,
// takes the chosen name as the model name; the text line is `typed`; the script is `script`.
class Dialogs : public MessageSink {
 public:
  void write_mess_at(int, int, int attribute, std::string_view text) override {
    if (attribute >= 0) shown.emplace_back(text);
  }
  bool unattended_run() override { return !attended; }
  void ask_output_file(std::string& path, std::string_view, int& status) override {
    proposals.push_back(fs::path(path).filename().string());
    state().io.model_file->model_name = "chosen";
    status = answer;
  }
  void ask_text_line(std::string& text) override { text = typed; }
  std::string script_file_in_use() override { return script; }

  std::vector<std::string> proposals, shown;
  bool attended = true;
  int answer = 0;
  std::string typed = "a comment";
  std::string script;
};

class PlotDataFile : public ::testing::Test {
 protected:
  void SetUp() override {
    auto sink = std::make_unique<Dialogs>();
    dialogs = sink.get();
    state().base.messages = std::move(sink);
    std::string in, out = dir.path().string();
    io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
    state().io.model_file->model_name = "M";
    state().base.startup->run_date_text = "14:02:2024";
    state().io.file_units->model_file_name = "/models/M.I7";
    grf::view().model_title = "Test motor";
  }
  void touch(const std::string& name) const { quelm::test::write_file(dir.file(name), ""); }
  // Opens the file with the mode, closes it and returns its lines without trailing blanks.
  std::vector<std::string> header(int mode) {
    status = mode;
    open_file_data_1(unit, status, comment, 90, "dat", "Field along a line");
    std::vector<std::string> lines;
    if (status != 0) return lines;
    std::string name;
    io::file_close(unit, name, 1, io::kModeNew);
    std::istringstream in(quelm::test::read_file(dir.file(dialogs->proposals.back())));
    for (std::string line; std::getline(in, line);) lines.emplace_back(trimmed(line));
    return lines;
  }

  quelm::test::ScratchDir dir;
  Dialogs* dialogs = nullptr;
  int unit = 0, status = 0;
  std::string comment;
};

TEST_F(PlotDataFile, TheLowestTwoDigitNumberWhoseFileDoesNotExist) {
  struct Case {
    int existing;  // M_01 .. M_<existing> exist
    const char* name;
  };
  const Case cases[] = {{0, "M_01.dat"}, {2, "M_03.dat"}, {12, "M_13.dat"}, {99, "M_99.dat"}};
  for (const Case& c : cases) {
    for (int n = 1; n <= c.existing; ++n) touch("M_" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".dat");
    header(1);
    EXPECT_EQ(dialogs->proposals.back(), c.name) << c.existing;
  }
  // The file takes the place of an existing one of the name.
  EXPECT_FALSE(header(1).empty());
}

TEST_F(PlotDataFile, HeaderLinesWithTheScriptAndTheComment) {
  dialogs->script = "/scripts/run.qsl";
  const std::string stars(49, '*');
  const std::vector<std::string> lines = header(0);
  ASSERT_EQ(lines.size(), 18u);
  const std::vector<std::string> want = {
      stars,
      "QUELM Version: " + std::string(trimmed(version_string())),
      stars,
      "Project File name:",
      "/models/M.I7",
      "Test motor",
      "SCRIPT File name:",
      "/scripts/run.qsl",
      stars,
      "  Number of Nodes   :         0",
      "  Number of Elements:         0",
      stars,
      "Field along a line",
      stars,
      "File name: M_01",
      stars,
  };
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(lines[i], want[i]) << "line " << i + 1;
  // The run date (kept with colons) as day.month.year from column 10, as every header has it.
  EXPECT_TRUE(lines[16].starts_with(" Date:   14.02.2024   ")) << lines[16];
  EXPECT_TRUE(lines[16].ends_with(" h.min")) << lines[16];
  EXPECT_EQ(lines[16].size(), 7u + 2u + 24u) << lines[16];
  EXPECT_EQ(lines[17], "a comment");
  EXPECT_EQ(comment, blank_pad("a comment", 90));
  EXPECT_EQ(status, 0);
  // The model keeps its name whatever the dialog did.
  EXPECT_EQ(state().io.model_file->model_name, "M");
}

TEST_F(PlotDataFile, ScriptLinesOnlyForAScriptNameEndingInL) {
  struct Case {
    const char* script;
    bool lines;
  };
  const Case cases[] = {{"run.qsl", true}, {"run.lua", false}, {"qsl", false}, {"", false}};
  for (const Case& c : cases) {
    dialogs->script = c.script;
    const std::vector<std::string> lines = header(1);
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[6] == "SCRIPT File name:", c.lines) << c.script;
  }
}

TEST_F(PlotDataFile, AShortModelTitleGivesABlankSixthLine) {
  grf::view().model_title = "ab";
  const std::vector<std::string> lines = header(1);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[3], "Project File name:");
}

TEST_F(PlotDataFile, WithoutACommentLineTheCommentIsFourDashes) {
  const std::vector<std::string> lines = header(1);
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_TRUE(lines.back().starts_with(" Date:"));
  EXPECT_EQ(comment, blank_pad("----", 90));
}

// The name prompt stands while somebody can answer; a run that nobody attends (batch) gets
// the file under its proposed name without a prompt.
TEST_F(PlotDataFile, ThePromptOnlyWhereSomebodyAnswers) {
  for (const bool attended : {true, false}) {
    SCOPED_TRACE(attended);
    dialogs->attended = attended;
    dialogs->shown.clear();
    EXPECT_FALSE(header(1).empty());
    EXPECT_EQ(dialogs->shown.size(), attended ? 1u : 0u);
  }
}

TEST_F(PlotDataFile, CancellingTheDialogOpensAndWritesNothing) {
  dialogs->answer = 3;
  comment = "kept";
  EXPECT_TRUE(header(0).empty());
  EXPECT_NE(status, 0);
  EXPECT_EQ(unit, 0);
  EXPECT_EQ(comment, "kept");
  EXPECT_FALSE(fs::exists(dir.file("M_01.dat")));
}

}  // namespace plot_data_file_test
}  // namespace quelm::calc
