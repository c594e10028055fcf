/*
 * Exercises the unit layer on real files in a scratch folder: opening by mode, closing with keep
 * or discard, backup renaming, appending, pattern search and the pool of unit numbers. A typical
 * test opens a file into an int that receives a pool number, writes through the unit table of the
 * program state, closes with the same int and then reads the result from disk. The pool gives the
 * highest free number first, so the expected 99 and 98 hold only while no other unit is taken.
 * Search and pool keep state between calls, which makes the order of calls part of what is
 * checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/program_state.h"
#include "io/files/dir_search.h"
#include "io/files/file_units.h"
#include "io/units/unit_table.h"
#include "io/units/lun_pool.h"
#include "support/test_support.h"

namespace quelm::io {
namespace file_units_test {
namespace {

namespace fs = std::filesystem;
using quelm::test::read_file;
using quelm::test::ScratchDir;
using quelm::test::write_file;

UnitTable& units() { return *state().io.units; }

// Passes unit by reference, so the caller's variable is 0 after a close, and returns the file name
// that file_close reports. With keep 0 the mode decides what is undone: 2 deletes the file, -2
// also brings its backup back, 1 leaves a read file alone.
std::string close_unit(int& unit, int keep, int mode) {
  std::string name;
  file_close(unit, name, keep, mode);
  return name;
}

class FileUnitsTest : public testing::Test {
 protected:
  // The tests use bare relative names, so the scratch folder must be the working folder before a
  // test body runs.
  void SetUp() override { dir.enter(); }
  ScratchDir dir;
};

TEST_F(FileUnitsTest, OpenModesTreatAnExistingFileAsTheirTableSays) {
  struct Case {
    int mode;
    const char* after;  // file contents after writing "new"
    bool backup;
  } cases[] = {
      {kModeNew, "new\n", false},       {0, "new\n", false},  {kModeAppend, "old\nnew\n", false},
      {kModeNewAppend, "new\n", false}, {-1, "new\n", true},  {-2, "new\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // A backup left by the case for -1 would otherwise satisfy the exists check of the case for
    // -2.
    fs::remove("model.I7~");
    write_file("model.I7", "old\n");
    int unit = 0;
    file_open("model.I7", kFormText, c.mode, unit);
    // Every case closes its unit, which returns the number, so each open gets 99 again.
    ASSERT_EQ(unit, 99);
    units().write_lines(unit, {"new"});
    close_unit(unit, 1, c.mode);
    EXPECT_EQ(unit, 0);
    EXPECT_EQ(read_file("model.I7"), c.after);
    EXPECT_EQ(fs::exists("model.I7~"), c.backup);
    if (c.backup) {
      EXPECT_EQ(read_file("model.I7~"), "old\n");
    }
  }
}

TEST_F(FileUnitsTest, BackupModeWithALongExtensionStillWritesTheNewFile) {
  write_file("model.I7A", "old\n");
  int unit = 0;
  file_open("model.I7A", kFormText, -1, unit);
  ASSERT_GT(unit, 0);
  units().write_lines(unit, {"new"});
  close_unit(unit, 1, -2);
  EXPECT_EQ(read_file("model.I7A"), "new\n");
  // An extension of three characters gets no backup, so here the old text is simply replaced.
  EXPECT_FALSE(fs::exists("model.I7A~"));
}

TEST_F(FileUnitsTest, DiscardingANewFileRestoresItsBackup) {
  write_file("model.I7", "good model\n");
  int unit = 0;
  file_open("model.I7", kFormBinary, -1, unit);
  units().write_record(unit, RecordWriter().i4(1).bytes());
  // Discarding with mode -2 removes the new binary file and renames model.I7~ back, so the old
  // text returns and no backup remains.
  std::string name = close_unit(unit, 0, -2);
  EXPECT_EQ(name, "model.I7");
  EXPECT_EQ(read_file("model.I7"), "good model\n");
  EXPECT_FALSE(fs::exists("model.I7~"));

  file_open("scratch.txt", kFormText, kModeNew, unit);
  close_unit(unit, 0, 2);
  EXPECT_FALSE(fs::exists("scratch.txt"));
}

TEST_F(FileUnitsTest, ClosingAReadUnitNeverDeletesAndUnitZeroIsLeftAlone) {
  write_file("data.txt", "x\n");
  int unit = 0;
  file_open("data.txt", kFormText, kModeOld, unit);
  // Keep is 0, but close mode 1 marks a file that was only read, so the request to discard has no
  // effect.
  close_unit(unit, 0, 1);
  EXPECT_TRUE(fs::exists("data.txt"));
  EXPECT_EQ(unit, 0);

  int none = 0;
  close_unit(none, 0, 2);
  EXPECT_EQ(none, 0);

  int outside = 7;  // a unit outside the pool is closed, the pool is unchanged
  units().open(7, {.file = "data.txt", .status = FileStatus::Old});
  close_unit(outside, 1, 1);
  EXPECT_EQ(outside, 0);
  EXPECT_FALSE(units().is_open(7));
}

TEST_F(FileUnitsTest, AOneCharacterNameOpensNothingAndKeepsTheUnitReserved) {
  int unit = 0;
  file_open("x", kFormText, kModeNew, unit);
  // The number is taken from the pool although no file is connected to it, which is why the next
  // request yields 98.
  EXPECT_EQ(unit, 99);
  EXPECT_FALSE(units().is_open(99));
  EXPECT_FALSE(fs::exists("x"));
  int next = 0;
  io::mskget_lun(next);
  EXPECT_EQ(next, 98);
}

TEST_F(FileUnitsTest, AnOpenTheFileSystemRefusesGivesUnitMinusOneAndAMessage) {
  int unit = 0;
  testing::internal::CaptureStderr();
  file_open("missing.I7", kFormBinary, kModeOld, unit);
  std::string err = testing::internal::GetCapturedStderr();
  // A refused open gives -1, not the 0 of a closed unit; a caller testing for unit > 0 catches
  // both.
  EXPECT_EQ(unit, -1);
  EXPECT_NE(err.find("missing.I7"), std::string::npos);
  int next = 0;
  io::mskget_lun(next);
  EXPECT_EQ(next, 99);  // the unit went back to the pool
}

TEST_F(FileUnitsTest, DeleteClosesAnOpenUnitButLeavesItsNumberTaken) {
  int unit = 0;
  file_open("open.txt", kFormText, kModeNew, unit);
  file_delete("open.txt");
  EXPECT_FALSE(fs::exists("open.txt"));
  EXPECT_FALSE(units().is_open(unit));
  int next = 0;
  io::mskget_lun(next);
  // file_delete gets only a name, so unit still holds its number. The table has dropped the
  // connection but the pool counts the number as taken, and the next one is lower by one.
  EXPECT_EQ(next, unit - 1);

  testing::internal::CaptureStderr();
  file_delete("nothing-here.txt");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(FileUnitsTest, AppendToFileWritesBlankLinesTitleAndTheSourceLines) {
  // Each line meets one rule of the copy: trailing blanks are dropped, an empty line becomes a
  // single blank, and 200 characters are cut to 180.
  write_file("src.txt", "first   \n\n" + std::string(200, 'z') + "\n");
  int source = 0, target = 0;
  file_open("src.txt", kFormText, kModeOld, source);
  file_open("dst.txt", kFormText, kModeNew, target);
  file_append_to_file(source, target, "T");
  // The source was already read to its end by the first append, yet its whole body is expected
  // again: each append copies from the first line.
  file_append_to_file(source, target, "Title  ");
  close_unit(source, 1, 1);
  close_unit(target, 1, 2);
  std::string blanks(180, ' ');
  // The one-character title has one blank line before it and one after; the longer title has two
  // before and one after. A blank line here is 180 spaces.
  std::string body = "first\n \n" + std::string(180, 'z') + "\n";
  EXPECT_EQ(read_file("dst.txt"), blanks + "\nT\n" + blanks + "\n" + body + blanks + "\n" + blanks + "\nTitle\n" +
                                      blanks + "\n" + body);
}

TEST_F(FileUnitsTest, AppendToFileLaysOutTheTitleByTheLengthItIsGiven) {
  write_file("src.txt", "line\n");
  int source = 0, target = 0;
  file_open("src.txt", kFormText, kModeOld, source);
  file_open("dst.txt", kFormText, kModeNew, target);
  // The two trailing blanks count towards the length, so two blank lines lead, but the title
  // itself is written trimmed.
  file_append_to_file(source, target, "T  ");  // length 3: the layout of a long title
  file_append_to_file(source, target, " ");    // a blank title of length 1: no title line
  close_unit(source, 1, 1);
  close_unit(target, 1, 2);
  std::string blanks(180, ' ');
  EXPECT_EQ(read_file("dst.txt"), blanks + "\n" + blanks + "\nT\n" + blanks + "\nline\n" + blanks + "\n" +
                                      blanks + "\nline\n");
}

TEST_F(FileUnitsTest, BackupRenamingFollowsTheExtensionRule) {
  // Status 0 means renamed, 1 that the file does not exist, 2 that the name gets no backup. Up to
  // two characters may follow the dot: "x." has none, "a.b" one, "model.I7" two, while "data.txt"
  // has three and is refused.
  struct Case {
    const char* name;
    bool make_file;
    int status;
  } cases[] = {
      {"model.I7", true, 0}, {"a.b", true, 0},       {"x.", true, 0},
      {"gone.I7", false, 1}, {"data.txt", true, 2}, {"noext", true, 2},
  };
  // The only dot is in the folder's name, so the file counts as having no extension.
  fs::create_directory("dir.x");
  write_file("dir.x/name", "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.make_file) write_file(c.name, "v1");
    int status = -1;
    file_rename(c.name, status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(fs::exists(std::string(c.name) + "~"), c.status == 0);
  }
  int status = -1;
  file_rename("dir.x/name", status);
  EXPECT_EQ(status, 2);

  write_file("model.I7", "v2");
  // An older backup must not block the rename; it is replaced.
  write_file("model.I7~", "v1-older");
  file_rename("model.I7    ", status);  // a blank-padded name: the padding is no part of it
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_file("model.I7~"), "v2");
  // A folder with a blank keeps its backup: before, the name was cut at the blank ("a").
  fs::create_directory("a b");
  write_file("a b/model.I7", "in a folder with a blank");
  file_rename("a b/model.I7", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_file("a b/model.I7~"), "in a folder with a blank");
  // The backup still holds "v2" from the padded-name rename, so the undo replaces "v3" with it and
  // uses the backup up.
  write_file("model.I7", "v3");
  file_undo_rename("model.I7", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_file("model.I7"), "v2");
  file_undo_rename("model.I7", status);  // no backup left: nothing to do
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_file("model.I7"), "v2");
}

TEST_F(FileUnitsTest, FindfileDeliversMatchesThenThePattern) {
  fs::create_directory("x");
  write_file("x/a.I7", "");
  write_file("x/b.I7", "");
  write_file("x/c.txt", "");
  // A context of 0 starts a new search, and findfile updates it so that the next call continues.
  // Result 0 comes with a match; result 1 ends the search and hands back the pattern instead of a
  // name.
  int context = 0, result = -1;
  std::string found;
  findfile("x/*.I7", context, found, result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(found, "x/a.I7");
  findfile("x/*.I7", context, found, result);
  EXPECT_EQ(found, "x/b.I7");
  findfile("x/*.I7", context, found, result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(found, "x/*.I7");

  int none = 0;
  findfile("x/*.nope", none, found, result);
  EXPECT_EQ(result, 1);
}

// Only "*" and "?" are wild: brackets and backslashes in a name are its own characters, so a
// model named "motor[1]" finds its files and not those of "motor1" (the numbered output names
// would otherwise take the name of a file that exists and replace it).
TEST_F(FileUnitsTest, FindfileTakesBracketsAndBackslashesLiterally) {
  for (const char* name : {"motor[1]_01.PLP", "motor1_01.PLP", "a\\b.I7", "ab.I7", "[x].I7", "x.I7"})
    write_file(name, "");
  struct Case {
    const char* pattern;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"motor[1]_??.PLP", {"motor[1]_01.PLP"}},
      {"motor1_??.PLP", {"motor1_01.PLP"}},
      {"a\\b.I7", {"a\\b.I7"}},
      {"[x].I7", {"[x].I7"}},
      {"*].I7", {"[x].I7"}},
      {"?.I7", {"x.I7"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> found;
    int context = 0, result = 0;
    std::string name;
    for (findfile(c.pattern, context, name, result); result == 0; findfile(c.pattern, context, name, result))
      found.push_back(name);
    EXPECT_EQ(found, c.found) << c.pattern;
    // file_found has to take the same names literally, brackets and backslash included.
    EXPECT_EQ(file_found(c.found.front()), true) << c.pattern;
  }
}

TEST_F(FileUnitsTest, ContinuingASearchAfterANewerOneStopsTheProgram) {
  write_file("a.I7", "");
  write_file("b.I7", "");
  int outer = 0, inner = 0, result = 0;
  std::string found;
  findfile("*.I7", outer, found, result);
  // Only one search is live at a time: starting the inner one makes the outer context stale, and
  // continuing it stops the program instead of returning matches of the wrong search.
  findfile("*.I7", inner, found, result);
  try {
    findfile("*.I7", outer, found, result);
    FAIL() << "no stop";
  } catch (const ProgramStop& e) {
    EXPECT_EQ(e.message(), "FINDFILE: illegal context");
  }
}

TEST(LunPool, HandsOutUnitsFromTheTopAndStopsWhenExhausted) {
  std::vector<int> got;
  // Forty requests drain the pool exactly, from 99 down to 60.
  for (int i = 0; i < 40; ++i) {
    int u = 0;
    io::mskget_lun(u);
    got.push_back(u);
  }
  EXPECT_EQ(got.front(), 99);
  EXPECT_EQ(got.back(), 60);
  // Both numbers lie just outside the range 60 to 99. Freeing them adds nothing, so the next
  // request still fails.
  io::mskfree_lun(59);
  io::mskfree_lun(100);
  int u = 0;
  EXPECT_THROW(io::mskget_lun(u), FatalError) << "the fatal stop of the mask library";
  try {
    io::mskget_lun(u);
  } catch (const ProgramStop& e) {
    EXPECT_EQ(e.message(), "MSKGET_LUN:No free logical unit number available.");
  }
  // With the rest of the pool taken, the one number given back must be the one handed out.
  io::mskfree_lun(75);
  io::mskget_lun(u);
  EXPECT_EQ(u, 75);
  // The reset frees all numbers at once, including those never given back, so counting starts at
  // 99 again.
  io::msk_reset_luns();
  io::mskget_lun(u);
  EXPECT_EQ(u, 99);
}

}  // namespace
}  // namespace file_units_test
}  // namespace quelm::io
