// The result listings: the proposed name, the header against the reference, the dialog rule,
// the comment line, a cancelled dialog and a run that finds every name taken.
#include "calc/eval/result_file_header.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/startup_state.h"
#include "base/text_helpers.h"
#include "calc/ident/rotor/rotid_result_file.h"
#include "calc/magstat/calc_timer.h"
#include "calc/solver/solver_control.h"
#include "calc/thermal/temperature_file.h"
#include "grf/view_state.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh/mesh_settings.h"
#include "msk/mask_library.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace result_file_header_test {
namespace {

namespace fs = std::filesystem;

// The dialogs of the run: the output-file dialog records its proposal and answers `answer`
// (it takes the chosen name as the model name, as the real one does); the text line is
// `typed`; the script of the run is `script`; `attended` tells whether somebody can answer.
class Dialogs : public MessageSink {
 public:
  void write_mess(std::string_view text) override { messages.emplace_back(text); }
  struct At {
    int row, column, attribute;
    std::string text;
  };
  void write_mess_at(int row, int column, int attribute, std::string_view text) override {
    written.push_back({row, column, attribute, std::string(text)});
  }
  std::vector<At> written;
  bool unattended_run() override { return !attended; }
  void ask_output_file(std::string& path, std::string_view, int& status) override {
    proposals.push_back(fs::path(path).filename().string());
    state().io.model_file->model_name = "chosen";
    status = answer;
  }
  void ask_text_line(std::string& text) override {
    asked = true;
    text = typed;
  }
  std::string script_file_in_use() override { return script; }

  std::vector<std::string> proposals, messages;
  int answer = 0;
  bool asked = false, attended = true;
  std::string typed = "a comment";
  std::string script;
};

class NineFive : public CalcClock {
 public:
  LocalTimeOfDay local_time() const override { return {14, 9, 5, 0}; }
};

class ResultFileHeader : public ::testing::Test {
 protected:
  void SetUp() override {
    auto sink = std::make_unique<Dialogs>();
    dialogs = sink.get();
    state().base.messages = std::move(sink);
    state().calc.clock = std::make_unique<NineFive>();
    std::string in, out = dir.path().string();
    io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
    state().io.model_file->model_name = "motor";
    state().io.file_units->model_file_name = "/models/motor.I7";
    grf::view().model_title = "Test motor";
    state().base.startup->run_date_text = "14:02:2024";
    control().ctrl_word_block.set_real(kWordMeshFactor, 0.987f);
  }
  void touch(const std::string& name) const { quelm::test::write_file(dir.file(name), "kept"); }
  // Opens a listing with the flag, closes it and returns the name of the file (empty when
  // none was opened).
  std::string open(int in_flag, bool di = false, std::string_view ext = "BCH",
                   std::string_view title = "** CHARACTERISTICS of Permanent-Magnet-Motors **") {
    flag = in_flag;
    if (di)
      open_file_data_di(unit, flag, text, 60, ext, title);
    else
      open_file_data(unit, flag, text, 60, ext, title);
    if (flag != 0) return "";
    std::string name;
    io::file_close(unit, name, 1, io::kModeNew);
    return dialogs->proposals.empty() ? "" : dialogs->proposals.back();
  }
  std::string lines(const std::string& name) const { return quelm::test::read_file(dir.file(name)); }

  quelm::test::ScratchDir dir;
  Dialogs* dialogs = nullptr;
  int unit = 0, flag = 0;
  std::string text;
};

TEST_F(ResultFileHeader, TheProposalIsTheLowestFreeThreeDigitNumber) {
  struct Case {
    const char* model;
    std::vector<const char*> existing;
    const char* proposal;
  };
  const Case cases[] = {
      {"motor", {}, "motor_001.BCH"},
      {"motor", {"motor_001.BCH", "motor_002.BCH"}, "motor_003.BCH"},
      {"motor", {"motor_001.BCH", "motor_003.BCH"}, "motor_002.BCH"},
      {"motor", {"motor_001.WFA"}, "motor_001.BCH"},
      {"rotor_a", {}, "rotor_a_001.BCH"},
      {"rotor_a", {"rotor_a_001.BCH"}, "rotor_a_002.BCH"},
  };
  for (const Case& c : cases) {
    quelm::test::ScratchDir here;
    std::string in, out = here.path().string();
    io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
    for (const char* name : c.existing) quelm::test::write_file(here.file(name), "");
    state().io.model_file->model_name = c.model;
    bool all_taken = true;
    const std::string proposal = numbered_name_proposal(out, c.model, 3, 999, "BCH", all_taken);
    EXPECT_EQ(fs::path(proposal).filename().string(), c.proposal);
    EXPECT_FALSE(all_taken);
    open(1);
    EXPECT_EQ(dialogs->proposals.back(), c.proposal);
  }
}

TEST_F(ResultFileHeader, TheHeaderOfOpenFileData) {
  dialogs->script = "/scripts/run.qsl";
  const std::string name = open(0);
  ASSERT_EQ(name, "motor_001.BCH");
  EXPECT_EQ(quelm::test::file_difference(lines(name), quelm::test::read_file(quelm::test::fixture(
                                                   "results/result_header.txt"))),
            "");
  EXPECT_TRUE(dialogs->asked);
  EXPECT_EQ(text, blank_pad("a comment", 60));
  EXPECT_EQ(state().io.model_file->model_name, "motor") << "the model keeps its name";
}

// A mesh kept as drawn because its sized small features did not fit the tables is named in the
// listing under the mesh quality; a new model forgets it.
TEST_F(ResultFileHeader, AMeshKeptAsDrawnIsNamedUnderTheMeshQuality) {
  model::mesh_settings().features_as_drawn = 1;
  std::string name = open(0);
  std::string header = lines(name);
  const std::string quality = "  Mesh Quality   [%]:    98.700\n";
  EXPECT_NE(header.find(quality + std::string(model::kFeaturesAsDrawn) + "\n"), std::string::npos)
      << header;
  model::mesh_settings().features_as_drawn = 0;
  name = open(0);
  header = lines(name);
  EXPECT_EQ(header.find(std::string(model::kFeaturesAsDrawn)), std::string::npos) << header;
}

TEST_F(ResultFileHeader, TheHeaderOfOpenFileDataDi) {
  touch("motor_001.BCH");
  const std::string name = open(0, true, "BCH", "** MULTI-POSITION CALCULATION **");
  ASSERT_EQ(name, "motor_002.BCH");
  EXPECT_EQ(quelm::test::file_difference(lines(name), quelm::test::read_file(quelm::test::fixture(
                                                   "results/result_header_di.txt"))),
            "");
  EXPECT_FALSE(dialogs->asked) << "the di variant never asks for a comment";
  EXPECT_EQ(text, blank_pad("----", 60));
  EXPECT_EQ(lines("motor_001.BCH"), "kept");
}

TEST_F(ResultFileHeader, ScriptRowsOnlyForAScriptNameEndingInAsmallL) {
  struct Case {
    const char* script;
    bool rows;
  };
  const Case cases[] = {{"/s/run.qsl", true}, {"/s/run.lua", false}, {"/s/run.QSL", false},
                        {"qsl", false}, {"", false}};
  for (const Case& c : cases) {
    dialogs->script = c.script;
    const std::string name = open(1);
    const std::string file = lines(name);
    EXPECT_EQ(file.find("SCRIPT File name:") != std::string::npos, c.rows) << c.script;
    EXPECT_EQ(file.find("/s/run") != std::string::npos, c.rows) << c.script;
    fs::remove(dir.file(name));
  }
}

TEST_F(ResultFileHeader, ShortTitlesLongProjectNamesAndLongExtensions) {
  grf::view().model_title = "ab";
  state().io.file_units->model_file_name = std::string(75, 'p');
  const std::string name = open(1, false, "BCH12345678901X");
  EXPECT_EQ(name, "motor_001.BCH12345678901") << "the first 14 characters of the extension";
  const std::string file = lines(name);
  EXPECT_NE(file.find("\n" + std::string(60, 'p') + std::string(20, ' ') + "\n"),
            std::string::npos);
  EXPECT_NE(file.find("\n" + std::string(80, ' ') + "\n"), std::string::npos)
      << "a title of two characters is a row of blanks";
  EXPECT_EQ(text, blank_pad("----", 60)) << "no comment asked, the dashes received";
  EXPECT_FALSE(dialogs->asked);
}

TEST_F(ResultFileHeader, TheDialogIsLeftOutWhileAnInputLogIsReplayedUnlessAsked) {
  int writing = 0, replaying = 1, log_unit = 0, count = 0;
  msk::msklog_state(1, writing, replaying, log_unit, count);
  EXPECT_EQ(open(1), "");
  EXPECT_TRUE(dialogs->proposals.empty());
  EXPECT_TRUE(fs::exists(dir.file("motor_001.BCH"))) << "the proposal taken without a dialog";
  state().calc.fe_contr->log_result_name = 1;
  EXPECT_EQ(open(1), "motor_002.BCH");
}

// The name prompt stands on row 22, the mask's bottom line, while the dialog asks: after it the
// mask's own text of that row comes back over the prompt's whole width, as the dialog ends in a
// file or is left.
TEST_F(ResultFileHeader, TheMasksBottomLineComesBackAfterThePrompt) {
  struct Case {
    bool di;
    int answer;
  } cases[] = {{false, 0}, {true, 0}, {false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.di) + " " + std::to_string(c.answer));
    dialogs->written.clear();
    dialogs->answer = c.answer;
    open(1, c.di);
    const auto& w = dialogs->written;
    std::size_t prompt = w.size();
    for (std::size_t k = 0; k < w.size(); ++k)
      if (w[k].row == 22 && w[k].attribute >= 0) prompt = k;
    ASSERT_LT(prompt, w.size()) << "the prompt on row 22";
    bool restored = false;
    for (std::size_t k = prompt + 1; k < w.size(); ++k)
      restored = restored || (w[k].row == 22 && w[k].column <= w[prompt].column &&
                              w[k].attribute <= -static_cast<int>(trimmed(w[prompt].text).size()));
    EXPECT_TRUE(restored);
  }
}

// A run that nobody attends (batch) asks nothing: the listing is opened under its proposed
// name and no prompt is shown (on a run without a screen it went to the error stream, once for
// every result file).
TEST_F(ResultFileHeader, AnUnattendedRunOpensTheListingWithoutAPrompt) {
  dialogs->attended = false;
  for (const bool di : {false, true}) {
    SCOPED_TRACE(di);
    dialogs->written.clear();
    const std::string name = open(1, di);
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(fs::exists(dir.file(name))) << name;
    for (const Dialogs::At& w : dialogs->written) EXPECT_LT(w.attribute, 0) << w.text;
  }
}

TEST_F(ResultFileHeader, LeavingTheDialogOpensNothing) {
  dialogs->answer = 3;
  text = "kept";
  EXPECT_EQ(open(0), "");
  EXPECT_NE(flag, 0);
  EXPECT_EQ(text, "kept");
  EXPECT_FALSE(dialogs->asked);
  EXPECT_FALSE(fs::exists(dir.file("motor_001.BCH")));
  EXPECT_EQ(state().io.model_file->model_name, "motor");
}

// With every number taken the last one is proposed to somebody who can choose another name;
// nobody there to choose, the existing file is never overwritten.
TEST_F(ResultFileHeader, EveryNumberTakenWithoutAnybodyToChooseIsRefused) {
  for (int n = 1; n <= 999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "motor_%03d.BCH", n);
    touch(name);
  }
  dialogs->attended = false;
  EXPECT_EQ(open(1), "");
  EXPECT_EQ(flag, kResultNotOpened);
  EXPECT_TRUE(dialogs->proposals.empty());
  ASSERT_FALSE(dialogs->messages.empty());
  EXPECT_NE(dialogs->messages.back().find("motor_001 to _999"), std::string::npos);
  EXPECT_EQ(lines("motor_999.BCH"), "kept");

  dialogs->attended = true;
  dialogs->answer = 1;
  EXPECT_EQ(open(1), "");
  EXPECT_EQ(dialogs->proposals.back(), "motor_999.BCH");
  EXPECT_EQ(lines("motor_999.BCH"), "kept");
}

// Every output file of a model is named by one rule: after the model name, and for a model
// without one (built by a script and never saved) after the script that runs, else "unnamed".
// Two runs of a nameless model keep both result listings, under visible names.
TEST_F(ResultFileHeader, OutputFilesOfAModelWithAndWithoutAName) {
  struct Case {
    const char* model;
    const char* script;
    const char* stem;
  };
  const Case cases[] = {
      {"motor", "/scripts/salient_pole.qsl", "motor"},
      {"", "/scripts/salient_pole.qsl", "salient_pole"},
      {"", "", "unnamed"},
  };
  for (const Case& c : cases) {
    quelm::test::ScratchDir here;
    std::string in, out = here.path().string();
    io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
    dialogs->script = c.script;
    dialogs->proposals.clear();
    state().io.model_file->model_name = c.model;
    const std::string stem = c.stem;
    const std::string trace = std::string("model '") + c.model + "', script '" + c.script + "'";
    open(1);
    open(1);
    EXPECT_EQ(dialogs->proposals, (std::vector<std::string>{stem + "_001.BCH", stem + "_002.BCH"}))
        << trace;
    EXPECT_TRUE(fs::exists(here.file(stem + "_001.BCH")) && fs::exists(here.file(stem + "_002.BCH")))
        << trace;
    EXPECT_EQ(state().io.model_file->model_name, c.model) << "the model keeps its name";
    const std::pair<std::string, std::string> names[] = {
        {io::file_name_curdir("REL"), "./" + stem + ".REL"},
        {io::file_name_curdir("PFR2"), "./" + stem + ".PFR2"},
        {rotid_progress_file_name(), "./" + stem + "_Prog_01.txt"},
        {temperature_file_name(), stem + ".tst"},
    };
    for (const auto& [name, expected] : names) EXPECT_EQ(name, expected) << trace;
  }
}

}  // namespace
}  // namespace result_file_header_test
}  // namespace quelm::calc
