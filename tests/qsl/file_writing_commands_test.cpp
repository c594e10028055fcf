// The script commands that write files, on a disk that fills up while they write (the writes of
// their file fail after some bytes), on a full device and into a folder that cannot hold a file:
// each command ends with an error naming the file and the system's reason, which `pcall`
// catches, and leaves no cut file (a model file it was to replace stays as it was). The log and
// the journal that cannot be written say so on standard error, keep their whole texts, and fail
// the run.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/work_control.h"
#include "io/units/write_checks.h"
#include "model/draw/dxf_capture.h"
#include "msk/mask_library.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl_fixture.h"
#include "solved_block_model.h"

namespace quelm::qsl::test {
namespace file_writing_commands_test {
namespace {

namespace fs = std::filesystem;


// The current-waveform file of the air-gap machine's three windings.
constexpr const char* kPoc = "3\n1\n2\n3\n0\n240\n120\n180\nsin  \n0\n0\n";

// A stator of the template STATOR_3 drawn into the DXF capture (examples/dxf_capture.qsl).
constexpr const char* kCapturedStator =
    "new_model_force('stator', 'STATOR_3 as a DXF drawing')\n"
    "m.yoke_diam = 130     m.inside_diam = 70    m.slot_height = 20  m.slot_h1 = 2\n"
    "m.slot_h2 = 4         m.slot_width = 3      m.slot_r1 = 0       m.slot_r2 = 0\n"
    "m.wedge_width1 = 0    m.wedge_width2 = 0    m.nodedist = 1      m.middle_line = 0\n"
    "m.tooth_width = 9     m.slot_top_sh = 0     m.airgap = 1        m.tot_num_sl = 12\n"
    "m.num_sl_gen = 3      m.zeroangl = 0        m.mcvkey_yoke = 'dummy'\n"
    "pre_models('STATOR_3')\n";

enum class Model { SolvedBlock, AirgapMachine, Capture };

struct Case {
  const char* name;
  Model model;
  std::string command;   // "%s" stands for the file's name where the command takes one
  std::string file;      // the file the command writes
  bool named = false;    // the command takes the file's name
};

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"picture of the field lines", Model::SolvedBlock, "field_lines('%s', 5)", "lines.svg", true},
      {"colour plot", Model::SolvedBlock, "color_gradation(0, 0, 'tot', 'Babs', 0, 0, '%s')", "colours.eps", true},
      {"metafile", Model::SolvedBlock, "save_metafile('%s')", "pictures.png", true},
      {"model file", Model::SolvedBlock, "save_model('cont')", "block.I7"},
      {"parameter file", Model::SolvedBlock, "save_model('cont')", "block.A7"},
      {"result file of a multi-position run", Model::AirgapMachine, "calc_field_multi(300, 1, 0.05)", ".BCH"},
      {"DXF capture", Model::Capture, "connect_models()", "stator.dxf"},
  };
  return all;
}

std::string with_name(std::string command, const std::string& name) {
  const std::size_t at = command.find("%s");
  if (at != std::string::npos) command.replace(at, 2, name);
  return command;
}

// The files of the folder that a write leaves beside its target while it is not whole.
std::vector<std::string> written_beside(const fs::path& dir) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    for (const char* suffix : {".saving", ".rendering", ".writing"})
      if (name.ends_with(suffix)) found.push_back(name);
  }
  return found;
}

// The file of the folder whose name holds `part` (the run numbers the result file).
std::string file_named(const fs::path& dir, const std::string& part) {
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find(part) != std::string::npos) return entry.path().filename().string();
  return {};
}

class FileWritingCommands : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    msk::msk_set_mode(msk::kRunBatch);
  }
  void TearDown() override {
    model::dxfconv_close();
    QslFixture::TearDown();
  }
  void build(Model model) {
    switch (model) {
      case Model::SolvedBlock:
        ASSERT_EQ(run(solved_block_model("block", "file writes")), "") << log();
        ASSERT_EQ(run("save_model('cont')"), "") << log();
        break;
      case Model::AirgapMachine: {
        const std::string fixture = quelm::test::fixture("airgap/airgap_machines.qsl");
        ASSERT_EQ(run("dofile(\"" + fixture + "\")\npm_poles(0, true)"), "") << log();
        quelm::test::write_file(file("10p.poc"), kPoc);
        ASSERT_EQ(run("multi = {peakcurrent = 10, movepos0 = 0, movepos1 = 30, movesteps = 2, speed = 1500}\n"
                      "model = {poles = 4, simpoles = 1, stacklength = 100, skew = 0, skewsteps = 0}"),
                  "");
        break;
      }
      case Model::Capture:
        model::dxfconv("");
        ASSERT_EQ(run(kCapturedStator), "") << log();
        break;
    }
  }
  // A fresh state with the case's model; false when it could not be built.
  bool fresh(const Case& c) {
    reset_state();
    SetUp();
    build(c.model);
    return !HasFatalFailure();
  }
  // Runs the command in protected mode: its error value, "" when it succeeded.
  std::string command_error_of(const Case& c, const std::string& name) {
    return run("local ok, e = pcall(function() " + with_name(c.command, name) +
               " end)\nif not ok then error(e, 0) end");
  }
};

TEST_F(FileWritingCommands, ADiskThatFillsUpFailsTheCommandNamingFileAndReason) {
  const std::string no_space = std::strerror(ENOSPC);
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    if (!fresh(c)) return;
    const std::string before = file_named(path(), c.file).empty() ? std::string()
                                                                  : quelm::test::read_file(file(file_named(path(), c.file)));
    std::string error;
    {
      const io::WriteLimit full(c.file, 64);
      error = command_error_of(c, c.file);
    }
    const std::string shown = file_named(path(), c.file);
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
    EXPECT_NE(error.find(no_space), std::string::npos) << error;
    // The error is the command's, which the script caught.
    const std::string command = c.command.substr(0, c.command.find('('));
    EXPECT_EQ(error.rfind(command + "(),", 0), 0u) << error;
    // No cut file: a new one is gone, one it was to replace is as it was.
    if (before.empty()) {
      EXPECT_EQ(shown, "") << "a cut file is left";
    } else {
      EXPECT_EQ(quelm::test::read_file(file(shown)), before) << "the older file was changed";
    }
    EXPECT_EQ(written_beside(path()), std::vector<std::string>{});
    // The failure was handed to the script: the run does not keep it.
    EXPECT_FALSE(run_kept_failure());
  }
}

// With the room it needs every command of the table writes its file (the failures above are
// the disk's, not the command's).
TEST_F(FileWritingCommands, WithRoomEachCommandWritesItsFile) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    if (!fresh(c)) return;
    const std::string error = command_error_of(c, c.file);
    // The capture's end is said as the command's result, and the run ends there.
    EXPECT_EQ(error, "") << log();
    EXPECT_NE(file_named(path(), c.file), "");
  }
}

// A command that writes the file it is given, into a folder that cannot hold it (the name of a
// regular file, which root cannot write into either) or onto a full device: its error names
// the file and the reason, and nothing is made.
TEST_F(FileWritingCommands, AFolderThatCannotHoldTheFileAndAFullDeviceFailTheCommand) {
  for (const Case& c : cases()) {
    if (!c.named) continue;
    SCOPED_TRACE(c.name);
    if (!fresh(c)) return;
    quelm::test::write_file(file("plain"), "a file, no folder\n");
    const std::string into = "plain/" + c.file;
    std::string error = command_error_of(c, into);
    EXPECT_NE(error.find(into), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(ENOTDIR)), std::string::npos) << error;
    EXPECT_EQ(quelm::test::read_file(file("plain")), "a file, no folder\n");
    if (!fs::is_character_file("/dev/full")) continue;
    fs::create_symlink("/dev/full", file("full" + c.file));
    error = command_error_of(c, "full" + c.file);
    EXPECT_NE(error.find("full" + c.file), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
    EXPECT_TRUE(fs::is_symlink(file("full" + c.file)));
  }
}

// The log and the journal on a disk that fills up: standard error says which file and why, the
// file ends with its last whole text, the texts the log does not take go to standard error,
// and the run keeps the failure (its status is not 0).
TEST_F(FileWritingCommands, ALogThatFillsTheDiskIsToldOnStandardErrorAndEndsWhole) {
  for (const char* name : {kLogName, kJournalName}) {
    SCOPED_TRACE(name);
    reset_state();
    SetUp();
    ASSERT_EQ(run("print('before the disk is full')"), "");
    const std::string whole = quelm::test::read_file(file(name));
    testing::internal::CaptureStderr();
    {
      const io::WriteLimit full(name, 10);
      ASSERT_EQ(run("print('" + std::string(200, 'r') + "')\nprint('after')"), "");
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(std::string("cannot write ") + name + ": " + std::strerror(ENOSPC)), std::string::npos)
        << err;
    qsl_close_log_files();
    EXPECT_EQ(quelm::test::read_file(file(name)), whole);
    EXPECT_TRUE(run_kept_failure());
    if (std::string(name) == kLogName) {
      EXPECT_NE(err.find("after"), std::string::npos) << err;
    }
  }
}

}  // namespace
}  // namespace file_writing_commands_test
}  // namespace quelm::qsl::test
