// The exports behind the file dialogs: a macro's parameter set written to a file that the user
// names, and the program's own geometry and node-chain exchange files, with a keyboard (a fake
// terminal) or unattended.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_checks.h"
#include "io/files/file_dirs.h"
#include "io/files/model_file_state.h"
#include "model/db/model_scans.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_state.h"
#include "msk/mask_front.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"
#include "ui/files/exchange_file_io.h"
#include "ui/files/own_format_exchange.h"
#include "ui/files/param_file_export.h"

namespace quelm::ui {
namespace file_exports_test {
namespace {

constexpr int kStatorGroup = 1, kStatorEntry = 3;  // STATOR_3
constexpr const char* kKeepBoth = "\r\r";           // OUTDIR and FILNAM as proposed
constexpr const char* kCancel = "  \r";             // the third answer of "Overwrite?"

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    out.push_back(text.substr(at, end - at));
  return out;
}

class FileExports : public testing::Test {
 protected:
  void SetUp() override {
    folder = dir.path().string() + "/";
    std::string in = folder, out = folder;
    std::int32_t in_form = 2, out_form = 2;
    io::file_dirs(io::kDirsStore, io::kKindText, in, out, in_form, out_form);
    model_name() = "motor one";
  }
  void screen() {
    term = quelm::test::install_fake_terminal();
    msk::open_mask("MFMENU", 0);
  }
  static std::string& model_name() { return state().io.model_file->model_name; }
  static std::string ending() {
    return std::string(trimmed(state().model.cad_params->code(kStatorGroup, kStatorEntry).view()));
  }
  static SlotParamSet stator_set() {
    SlotParamSet s;
    s.title = blank_pad("the set's own title", 255);
    s.heading = blank_pad("", 40);
    s.note = blank_pad("", 40);
    for (std::string& l : s.dim_labels) l = blank_pad("", 53);
    for (std::string& l : s.count_labels) l = blank_pad("", 53);
    s.dims[0] = 130.0f;
    return s;
  }

  quelm::test::ScratchDir dir;
  std::string folder;
  std::shared_ptr<quelm::test::FakeTerminalData> term;
};

TEST_F(FileExports, TheParameterFileIsHeadedByItsRecordName) {
  ASSERT_FALSE(ending().empty());
  struct Case {
    std::string proposal;
    std::string record;  // the title record, without trailing blanks
  };
  const std::string long_name(75, 'n');
  const Case cases[] = {
      {"rotor", "rotor." + ending()},
      {"A", "XXX." + ending()},  // one character is no name
      {long_name, std::string(72, 'n') + "." + ending().substr(0, 7)},  // 80 characters in all
  };
  for (const Case& c : cases) {
    // Unattended: the dialog takes its proposal.
    std::string path = "/elsewhere/" + c.proposal + ".old";
    SlotParamSet set = stator_set();
    int status = -1;
    read_coord_file(path, kStatorGroup, kStatorEntry, set, status);
    ASSERT_EQ(status, 0) << c.proposal;
    EXPECT_EQ(path, folder + c.proposal + "." + ending());
    const std::vector<std::string> lines = lines_of(quelm::test::read_file(path));
    ASSERT_GT(lines.size(), 5u) << c.proposal;
    EXPECT_EQ(trimmed(lines[2]), c.record);
    EXPECT_NE(quelm::test::read_file(path).find("130.000"), std::string::npos) << "the set was written";
    EXPECT_EQ(trimmed(set.title), "the set's own title") << "the caller's title stays";
    EXPECT_EQ(model_name(), "motor one") << "choosing a file does not rename the model";
  }
}

TEST_F(FileExports, CancellingTheParameterExportKeepsPathFileAndModelName) {
  const std::string old_file = folder + "stator." + ending();
  quelm::test::write_file(old_file, "old contents\n");
  screen();
  term->type(std::string(kKeepBoth) + kCancel);
  std::string path = "stator";
  SlotParamSet set = stator_set();
  int status = -1;
  read_coord_file(path, kStatorGroup, kStatorEntry, set, status);
  EXPECT_EQ(status, io::kOverwriteCancel);
  EXPECT_EQ(path, "stator");
  EXPECT_EQ(quelm::test::read_file(old_file), "old contents\n");
  EXPECT_EQ(model_name(), "motor one");
  EXPECT_TRUE(term->input.empty());
}

// The write proposes the type's extension: the overwrite question names the file.
TEST_F(FileExports, TheExchangeFileOfEachTypeHasItsExtension) {
  struct Case {
    int type;
    const char* extension;
  };
  const Case cases[] = {{kExchangeGeometry, "GEO"}, {2, "NCH"}};
  for (const Case& c : cases) {
    const std::string old_file = folder + "motor_one." + c.extension;
    quelm::test::write_file(old_file, "old\n");
    screen();
    term->type(std::string(kKeepBoth) + kCancel);
    int status = -1;
    own_format_file_io(c.type, kExchangeActionWrite, status);
    EXPECT_EQ(status, io::kOverwriteCancel) << c.extension;
    EXPECT_NE(term->output.find("motor_one." + std::string(c.extension)), std::string::npos)
        << c.extension;
    EXPECT_EQ(quelm::test::read_file(old_file), "old\n");
    EXPECT_EQ(model_name(), "motor one");
  }
}

// The action box starts at " Reset & read" every time: two steps on are " Write to file", also
// after a call that chose it.
TEST_F(FileExports, TheExchangeActionStartsAtResetAndReadEveryTime) {
  const std::string old_file = folder + "motor_one.GEO";
  quelm::test::write_file(old_file, "old\n");
  for (int call = 1; call <= 2; ++call) {
    screen();
    term->type(std::string("  \r") + kKeepBoth + kCancel);
    int status = -1;
    ask_file_action(kExchangeGeometry, status);
    EXPECT_EQ(status, io::kOverwriteCancel) << call;
    EXPECT_NE(term->output.find("Reset & read"), std::string::npos) << call;
    EXPECT_EQ(quelm::test::read_file(old_file), "old\n") << call;
    EXPECT_TRUE(term->input.empty()) << call;
  }
}

// The exchange file is written over an old one, which stays as the backup ("~").
TEST_F(FileExports, AnExchangeFileIsWrittenAndTheOldOneKeptAsItsBackup) {
  const std::string old_file = folder + "motor_one.GEO";
  quelm::test::write_file(old_file, "old geometry\n");
  screen();
  // Yes to "Overwrite?" and the title as it stands.
  term->type(std::string(kKeepBoth) + " \r" + "\r" + "\r");
  int status = -1;
  own_format_file_io(kExchangeGeometry, kExchangeActionWrite, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(quelm::test::read_file(old_file).substr(0, 56), std::string(56, '*'));
  EXPECT_EQ(quelm::test::read_file(old_file + "~"), "old geometry\n");
}

TEST_F(FileExports, EveryActionKeepsTheMeshCompleteWordInItsCompanion) {
  CtrlWordBlock& words = control().ctrl_word_block;
  words.set_integer(model::kWordMeshComplete, 1);
  words.set_integer(model::kWordMeshCompleteSaved, 0);
  int status = -1;
  own_format_file_io(kExchangeGeometry, 9, status);  // no action: only the preparation
  EXPECT_EQ(status, 0);
  EXPECT_EQ(words.integer(model::kWordMeshCompleteSaved), 1);
  // Unattended the menu of a read leaves at once: nothing is read.
  own_format_file_io(2, kExchangeActionReadAdd, status);
  EXPECT_NE(status, 0);
  EXPECT_EQ(model_name(), "motor one");
}

// The exchange starts its chains as a template does: the working template switch takes its
// kept value as well. Before, only the mesh-complete word was copied and the switch kept what
// the last template had left (0 here instead of 3).
TEST_F(FileExports, EveryActionStartsTheTemplateSwitchFromItsKeptValue) {
  model::TemplateState& t = *state().model.templates;
  for (const int action : {kExchangeActionReadAdd, 9}) {
    t.tpl_kept_switch = 3;
    t.tpl_work_switch = 0;
    int status = -1;
    own_format_file_io(2, action, status);
    EXPECT_EQ(t.tpl_work_switch, 3) << "action " << action;
    EXPECT_EQ(t.tpl_kept_switch, 3) << "action " << action;
  }
}

TEST_F(FileExports, GenerationAndReadErrorsAreShownOnTheMessageRow) {
  struct Case {
    int status;
    const char* text;
  };
  const Case cases[] = {{5001, " Error during node-chains generation"},
                        {5002, ""},  // the reader's own text, with the line
                        {5003, " Unknown Co-system of datas. Correct data file!"},
                        {0, ""}};
  for (const Case& c : cases) EXPECT_EQ(exchange_status_message(c.status), c.text) << c.status;
}

// A file of either kind that does not read is refused with its name and the line: before, the
// message named the line alone.
TEST_F(FileExports, AnExchangeFileThatDoesNotReadIsNamedWithItsLine) {
  const std::string stars(56, '*');
  const struct {
    int type;
    const char* file;
    std::string text;
    const char* message;
  } cases[] = {
      {2, "bad.NCH", stars + "\nNCH\n" + stars + "\nTITLE OF PROBLEM : x\n0\n1\n2\nx 1\n2 2\n",
       "bad.NCH: Error while reading line No.     8"},
      {kExchangeGeometry, "bad.GEO", stars + "\nGEO\n" + stars + "\nTITLE OF PROBLEM : x\n1\n0 0 nan 0\n",
       "bad.GEO: Error while reading line No.     6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    for (const int kind : {io::kKindOther, io::kKindText}) {
      std::string in = folder, out = folder;
      std::int32_t in_form = 2, out_form = 2;
      io::file_dirs(io::kDirsStore, kind, in, out, in_form, out_form);
    }
    quelm::test::write_file(folder + c.file, c.text);
    screen();
    // SELFIL (two items below FILDIR), both directories as they are, the file's name.
    const std::string stem = std::filesystem::path(c.file).stem().string();
    term->type(std::string("\x1b[B\x1b[B\r") + kKeepBoth + stem + "\r");
    int status = -1;
    own_format_file_io(c.type, kExchangeActionReadAdd, status);
    EXPECT_EQ(status, kExchangeReadError);
    EXPECT_EQ(quelm::test::screen_row(24), blank_pad(c.message, 80));
    EXPECT_EQ(model::get_numnc(), 0);
  }
}

// The message row is written whole: nothing of a longer message before stays beside it.
TEST_F(FileExports, TheMessageRowReplacesALongerMessage) {
  screen();
  write_mess_row(" Error during node-chains generation");
  EXPECT_EQ(quelm::test::screen_row(24), blank_pad(" Error during node-chains generation", 80));
  write_mess_row(" short");
  EXPECT_EQ(quelm::test::screen_row(24), blank_pad(" short", 80));
}

}  // namespace
}  // namespace file_exports_test
}  // namespace quelm::ui
