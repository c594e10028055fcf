// The one door of the program's file writes: every writer (a unit of the pool in each open mode,
// binary records, a checked file as a replacement or as a log, a whole text file) on a disk that
// fills up after some bytes, on a full device and in a folder that cannot hold a file. Each
// says that it failed, notes the failure with the file's name and the system's reason for the
// work in hand, and leaves no cut file: a new file is gone, a file it was to replace stays as it
// was, a log ends with its last whole text.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/work_control.h"
#include "io/files/checked_file.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/unit_table.h"
#include "io/units/write_checks.h"
#include "support/test_support.h"

namespace quelm::io {
namespace checked_writes_test {
namespace {

namespace fs = std::filesystem;
using quelm::test::read_file;
using quelm::test::ScratchDir;
using quelm::test::write_file;

constexpr int kLines = 10;
const std::string kLine = std::string(99, 'x') + "\n";  // 100 bytes a line
const std::string kOld = "the file as it was before\n";
// The files are named as model files are: "out.I7" has a backup by the rule (mode -2).

// What a writer leaves of a file that it could not write whole.
enum class Left {
  Nothing,     // no file of the name
  Old,         // the file it was to replace, as it was
  WholeLines,  // a log: the lines written whole before the failure
};

// A writer of the program: writes kLines lines of kLine as the file; true when it says that
// the file is written whole.
struct Writer {
  const char* name;
  std::function<bool(const std::string& path)> write;
  Left left;      // after a failure, of a file that existed before with kOld
  bool device;    // writes a device in place (the full device can be its target)
  bool appends;   // adds to a file that is there (no new file)
};

bool unit_lines(const std::string& path, int mode) {
  int unit = 0;
  file_open(path, kFormText, mode, unit);
  if (unit <= 0) return false;
  for (int i = 0; i < kLines; ++i) state().io.units->write_lines(unit, {kLine.substr(0, 99)});
  std::string name;
  return file_close(unit, name, 1, mode);
}

bool unit_records(const std::string& path) {
  int unit = 0;
  file_open(path, kFormBinary, kModeNew, unit);
  if (unit <= 0) return false;
  for (int i = 0; i < kLines; ++i) {
    RecordWriter w;
    w.text(kLine, 92);
    state().io.units->write_record(unit, w.bytes());
  }
  return file_close_keep(unit);
}

bool checked(const std::string& path, CheckedFile::Mode mode) {
  CheckedFile f;
  if (!f.open(path, mode)) return false;
  for (int i = 0; i < kLines; ++i) f.write(kLine);
  return f.close();
}

bool text_file(const std::string& path) {
  return write_text_file(path, std::vector<std::string>(kLines, kLine.substr(0, 99))).empty();
}

const std::vector<Writer>& writers() {
  static const std::vector<Writer> all = {
      {"unit, new file", [](const std::string& p) { return unit_lines(p, kModeNew); }, Left::Nothing, false,
       false},
      {"unit, old file kept as backup", [](const std::string& p) { return unit_lines(p, -2); }, Left::Old, false,
       false},
      {"unit, appended", [](const std::string& p) { return unit_lines(p, kModeAppend); }, Left::Old, false, true},
      {"unit, binary records", unit_records, Left::Nothing, false, false},
      {"checked file, replacement", [](const std::string& p) { return checked(p, CheckedFile::Mode::Replace); },
       Left::Old, true, false},
      {"checked file, log", [](const std::string& p) { return checked(p, CheckedFile::Mode::Log); },
       Left::WholeLines, true, false},
      {"whole text file", text_file, Left::Old, true, false},
  };
  return all;
}

std::string noted_failures() {
  std::string text;
  for (const WorkFailure& f : take_failures()) text += f.text + "\n";
  return text;
}

// The files of the folder besides those named.
std::vector<std::string> other_files(const fs::path& dir, const std::vector<std::string>& named) {
  std::vector<std::string> others;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (std::find(named.begin(), named.end(), name) == named.end()) others.push_back(name);
  }
  return others;
}

class CheckedWrites : public testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    dir.enter();
  }
  void TearDown() override { reset_state(); }
  ScratchDir dir;
};

// A disk that fills up after 250 bytes of the file: the writer fails, the failure names the
// file and "No space left on device", and what is left is what the writer's kind leaves.
TEST_F(CheckedWrites, AFileThatFillsTheDiskIsFailedNamedAndLeftWhole) {
  const std::string no_space = std::strerror(ENOSPC);
  for (const Writer& w : writers()) {
    for (const bool existed : {false, true}) {
      if (w.appends && !existed) continue;
      SCOPED_TRACE(std::string(w.name) + (existed ? ", over an older file" : ", a new file"));
      for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
      if (existed) write_file("out.I7", kOld);
      {
        const WriteLimit full("out.I7", 250);
        EXPECT_FALSE(w.write("out.I7"));
      }
      EXPECT_NE(noted_failures().find("cannot write out.I7: " + no_space), std::string::npos);
      // A new file that is not whole is no file; a log keeps its whole lines.
      const Left left = existed || w.left == Left::WholeLines ? w.left : Left::Nothing;
      switch (left) {
        case Left::Nothing:
          EXPECT_FALSE(fs::exists("out.I7"));
          break;
        case Left::Old:
          ASSERT_TRUE(fs::exists("out.I7"));
          EXPECT_EQ(read_file("out.I7"), kOld);
          break;
        case Left::WholeLines:
          ASSERT_TRUE(fs::exists("out.I7"));
          // Two lines took 200 bytes; the third did not fit and is gone with what it wrote.
          EXPECT_EQ(read_file("out.I7"), (existed ? kOld : std::string()) + kLine + kLine);
          break;
      }
      // No written file beside the target, no backup left in its place.
      const std::vector<std::string> keep = {"out.I7"};
      EXPECT_EQ(other_files(dir.path(), keep), std::vector<std::string>{});
    }
  }
}

// The same writers with room enough write the whole file and note nothing.
TEST_F(CheckedWrites, AFileWithRoomIsWrittenWholeAndNothingIsNoted) {
  for (const Writer& w : writers()) {
    SCOPED_TRACE(w.name);
    fs::remove("out.I7");
    fs::remove("out.I7~");
    if (w.appends) write_file("out.I7", kLine);
    {
      const WriteLimit roomy("out.I7", 100000);
      EXPECT_TRUE(w.write("out.I7"));
    }
    EXPECT_EQ(noted_failures(), "");
    const std::string got = read_file("out.I7");
    EXPECT_EQ(got.size() % 100, 0u);
    EXPECT_GE(got.size(), static_cast<std::size_t>(kLines * 100));
  }
}

// A full device (a link to /dev/full) written in place: the failure names the link and the
// reason, and the link stays a link to the device.
TEST_F(CheckedWrites, AFullDeviceIsFailedNamedAndStaysADevice) {
  if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (const Writer& w : writers()) {
    if (!w.device) continue;
    SCOPED_TRACE(w.name);
    fs::remove("full.txt");
    fs::create_symlink("/dev/full", "full.txt");
    EXPECT_FALSE(w.write("full.txt"));
    EXPECT_NE(noted_failures().find("full.txt: " + std::string(std::strerror(ENOSPC))), std::string::npos);
    EXPECT_TRUE(fs::is_symlink("full.txt"));
    EXPECT_EQ(other_files(dir.path(), {"full.txt"}), std::vector<std::string>{});
  }
}

// The formatted writes of the result writers (write_fmt, whose status they drop) to a unit
// whose file is finished by its close: a device written in place (a link to /dev/full takes
// the buffered lines and refuses them at the close; the null device takes them) and an editing
// that writes no record. The close says whether the file is whole, and a failure is noted
// with the file's name and reason for the work in hand.
TEST_F(CheckedWrites, AUnitsFailedFormattedWriteFailsItsClose) {
  if (!fs::is_character_file("/dev/full") || !fs::is_character_file("/dev/null"))
    GTEST_SKIP() << "no /dev/full or /dev/null";
  struct Case {
    const char* name;
    const char* device;  // the file is a link to it; none: a regular file of the name
    int mode;            // of file_open
    const char* format;  // of the second of two writes
    const char* noted;   // the failure noted ("" none: the close says the file is whole)
  };
  const std::vector<Case> cases = {
      {"full device, in place", "/dev/full", kModeInPlace, "(A)", "cannot write out.BCH: No space left on device"},
      {"full device, updated", "/dev/full", kModeOld, "(A)", "cannot write out.BCH: No space left on device"},
      {"full device, appended", "/dev/full", kModeAppend, "(A)", "cannot write out.BCH: No space left on device"},
      {"null device, in place", "/dev/null", kModeInPlace, "(A)", ""},
      {"editing that writes no record", nullptr, kModeNew, "(A", "cannot write out.BCH: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove("out.BCH");
    if (c.device) fs::create_symlink(c.device, "out.BCH");
    int unit = 0;
    file_open("out.BCH", kFormText, c.mode, unit);
    ASSERT_GT(unit, 0);
    const int first = write_fmt(unit, "(A)", "Torque [Nm]");
    write_fmt(unit, c.format, "8.4406");
    const bool whole = file_close_keep(unit);
    const std::string noted = noted_failures();
    if (std::string(c.noted).empty()) {
      EXPECT_EQ(first, 0) << last_io_message();
      EXPECT_TRUE(whole);
      EXPECT_EQ(noted, "");
    } else {
      EXPECT_FALSE(whole);
      EXPECT_EQ(noted.rfind(c.noted, 0), 0u) << noted;
      EXPECT_EQ(noted.find('\n'), noted.size() - 1) << "noted once: " << noted;
    }
    // A device stays a device; a regular file that is not whole is gone.
    if (c.device) EXPECT_TRUE(fs::is_symlink("out.BCH"));
    else EXPECT_FALSE(fs::exists("out.BCH"));
  }
}

// A folder that cannot hold the file: its name is that of a regular file, which no user (root
// either) can write a file into. The failure names the file and the system's reason; nothing
// is made.
TEST_F(CheckedWrites, AFolderThatCannotHoldTheFileIsFailedAndNamed) {
  write_file("plain", "a file, no folder\n");
  const std::string reason = std::strerror(ENOTDIR);
  for (const Writer& w : writers()) {
    if (w.appends) continue;  // there is no file to add to
    SCOPED_TRACE(w.name);
    EXPECT_FALSE(w.write("plain/out.I7"));
    const std::string noted = noted_failures();
    EXPECT_NE(noted.find("plain/out.I7"), std::string::npos) << noted;
    EXPECT_NE(noted.find(reason), std::string::npos) << noted;
    EXPECT_EQ(read_file("plain"), "a file, no folder\n");
    EXPECT_EQ(other_files(dir.path(), {"plain"}), std::vector<std::string>{});
  }
}

// A unit the work keeps open across its steps notes the first failed write at once, so that
// the step it happened in fails, not only the close at the end.
TEST_F(CheckedWrites, AFailedWriteIsNotedWhenItHappens) {
  int unit = 0;
  file_open("long.txt", kFormText, kModeNew, unit);
  ASSERT_GT(unit, 0);
  {
    const WriteLimit full("long.txt", 10);
    state().io.units->write_lines(unit, {std::string(5000, 'y')});
    EXPECT_NE(noted_failures().find("cannot write long.txt: " + std::string(std::strerror(ENOSPC))),
              std::string::npos);
  }
  EXPECT_FALSE(file_close_keep(unit));
  EXPECT_FALSE(fs::exists("long.txt"));
}

// The units the work left connected are closed at the program's end: the lines a full device
// refuses at that last close fail it with the file's name, for a unit whose opener would have
// told the failure at its own close too; a unit with room is written whole and nothing is noted.
TEST_F(CheckedWrites, TheUnitsLeftOpenAtTheEndAreClosedAndTheirFailuresNoted) {
  if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
  struct Case {
    const char* name;
    const char* device;          // the file is a link to it; none: a regular file of the name
    bool opener_reports;         // the opener would report a failed write at its close
    const char* noted;           // the failure noted at the end ("" none)
  };
  const std::vector<Case> cases = {
      {"full device", "/dev/full", false, "cannot write left.BCH: No space left on device\n"},
      {"full device, its opener reports", "/dev/full", true,
       "cannot write left.BCH: No space left on device\n"},
      {"regular file with room", nullptr, false, ""},
  };
  UnitTable& units = *state().io.units;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove("left.BCH");
    if (c.device) fs::create_symlink(c.device, "left.BCH");
    ASSERT_EQ(units.open(40, {.file = "left.BCH", .reports_write_failure = c.opener_reports}), kIostatOk);
    ASSERT_EQ(units.write_lines(40, {"Torque [Nm]", "8.4406"}), kIostatOk);  // buffered: no failure yet
    ASSERT_EQ(noted_failures(), "");
    const bool failing = std::string(c.noted) != "";
    EXPECT_EQ(units.close_all(), failing ? kIostatError : kIostatOk);
    EXPECT_FALSE(units.is_open(40));
    EXPECT_EQ(noted_failures(), c.noted);
    if (!c.device) {
      EXPECT_EQ(read_file("left.BCH"), "Torque [Nm]\n8.4406\n");
    }
  }
}

}  // namespace
}  // namespace checked_writes_test
}  // namespace quelm::io
