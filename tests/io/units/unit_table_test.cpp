/*
 * Drives the table of numbered units against real files in a scratch directory: a test opens a
 * unit, moves lines or records through it, and then checks the status codes, the data read back
 * and often the bytes on disk. Unformatted payloads are built with RecordWriter and taken apart
 * with RecordReader, while the table adds and checks the framing around them. The tests share the
 * one table held in the program state, so a number that several of them use is closed before it is
 * opened again. Two stored fixtures fix the binary layouts, independently of what the table itself
 * can read back.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "base/program_state.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"
#include "support/test_support.h"

namespace quelm::io {
namespace unit_table_test {
namespace {

using quelm::test::read_file;
using quelm::test::ScratchDir;

// Gives the table of the program state, the same one that the formatted calls such as read_fmt
// work on, so both routes see the same connections and positions.
UnitTable& units() { return *state().io.units; }

// The bytes are used within the call, so a RecordWriter built in the argument lives long enough: a
// temporary lasts to the end of the full expression.
int write(int unit, const RecordWriter& w) { return units().write_record(unit, w.bytes()); }

// The line k of the fixture below: longer files than a stream's buffer, so that a read
// reaches the descriptor again.
std::string numbered_line(int k) {
  // For numbers of up to five digits the text has 22 characters, which fit in 32 bytes with the
  // terminator. With a newline each, the 3000 lines of the fixture make 69000 bytes.
  char line[32];
  std::snprintf(line, sizeof line, "line %05d of the file", k);
  return line;
}

// A copy of the process (a worker made by fork) reads on, rewinds and lets go of units it has
// from its parent: the parent reads on where it was, and its file gets none of the copy's
// bytes.
TEST(UnitsInACopy, TheCopysReadsAndSeeksLeaveTheParentsPositionAndLettingGoWritesNothing) {
  ScratchDir dir;
  constexpr int kLines = 3000;
  std::string text;
  for (int k = 1; k <= kLines; ++k) text += numbered_line(k) + "\n";
  const std::string lines = dir.file("lines.txt");
  quelm::test::write_file(lines, text);
  const std::string out = dir.file("out.txt");
  ASSERT_EQ(units().open(11, {.file = lines, .status = FileStatus::Old, .read_only = true}), 0);
  ASSERT_EQ(units().open(12, {.file = out, .status = FileStatus::Replace}), 0);
  std::string line;
  ASSERT_EQ(units().read_line(11, line), 0);
  ASSERT_EQ(line, numbered_line(1));
  ASSERT_EQ(units().write_lines(12, {"parent"}, false), 0);  // a line left open
  // Output still buffered in stdio would be duplicated by the fork and could come out twice, so it
  // is flushed first.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // After a fork both processes share one file offset per inherited descriptor. This call has to
    // come before the first read or seek of the copy, which would otherwise move the parent's
    // position too.
    units().own_descriptors_in_copy();
    int status = 0;
    // A failed expectation recorded in the child would never reach the parent's test result, so
    // the child reports through its exit status: 2 for the read that goes on from the parent's
    // place, 3 for the reads after the rewind.
    if (units().read_line(11, line) != 0 || line != numbered_line(2)) status = 2;
    units().rewind(11);
    for (int k = 1; k <= 2000; ++k)
      if (units().read_line(11, line) != 0 || line != numbered_line(k)) status = 3;
    // Unit 12 still has its line open, and letting go must not end or write it. The _exit that
    // follows skips the exit handlers and stdio flushing that the parent will do itself.
    units().let_go_in_copy(12);
    ::_exit(status);
  }
  int w = 0;
  ASSERT_EQ(::waitpid(child, &w, 0), child);
  ASSERT_TRUE(WIFEXITED(w));
  EXPECT_EQ(WEXITSTATUS(w), 0);
  int wrong = 0;
  for (int k = 2; k <= kLines; ++k)
    if (units().read_line(11, line) != 0 || line != numbered_line(k)) ++wrong;
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(units().read_line(11, line), kIostatEnd);
  // The line left open before the fork is continued here, so any byte or newline added by the
  // child would show in the comparison of the file.
  ASSERT_EQ(units().write_lines(12, {" and its line"}), 0);
  ASSERT_EQ(units().close(12), 0);
  EXPECT_EQ(read_file(out), "parent and its line\n");
  units().close(11);
}

// The four records cover integers, padded text, a float array with a double, an empty record and
// logicals. Their payloads are 12, 20, 0 and 12 bytes, and each has a four-byte length before and
// after it, which makes 76 bytes in the file.
TEST(UnformattedRecords, MatchTheReferenceFileByteForByte) {
  ScratchDir dir;
  std::string path = dir.file("u.bin");
  ASSERT_EQ(units().open(10, {.file = path, .status = FileStatus::Replace, .form = FileForm::Unformatted}), 0);
  float r[3] = {1.5f, -2.25f, 1.0e-3f};
  EXPECT_EQ(write(10, RecordWriter().i4(3245).text("MODEL", 8)), 0);
  EXPECT_EQ(write(10, RecordWriter().array(std::span<const float>(r)).r8(3.141592653589793)), 0);
  EXPECT_EQ(write(10, RecordWriter()), 0);
  EXPECT_EQ(write(10, RecordWriter().l4(true).l4(false).i4(-7)), 0);
  ASSERT_EQ(units().close(10), 0);
  EXPECT_EQ(read_file(path), read_file(quelm::test::fixture("io/unformatted.bin")));
}

TEST(UnformattedRecords, ReadBackTheReferenceFile) {
  ASSERT_EQ(units().open(10, {.file = quelm::test::fixture("io/unformatted.bin"),
                              .status = FileStatus::Old, .form = FileForm::Unformatted,
                              .read_only = true}),
            0);
  std::vector<std::byte> rec;
  ASSERT_EQ(units().read_record(10, rec), 0);
  RecordReader a(rec);
  EXPECT_EQ(a.i4(), 3245);
  EXPECT_EQ(a.text(8), "MODEL   ");
  ASSERT_EQ(units().read_record(10, rec), 0);
  RecordReader b(rec);
  float r[3];
  b.array(std::span<float>(r));
  EXPECT_EQ(r[1], -2.25f);
  EXPECT_EQ(b.r8(), 3.141592653589793);
  EXPECT_EQ(b.remaining(), 0u);
  // A record without data is still a record: the read succeeds with an empty buffer, which differs
  // from the kIostatEnd after the last one.
  ASSERT_EQ(units().read_record(10, rec), 0);
  EXPECT_TRUE(rec.empty());
  ASSERT_EQ(units().read_record(10, rec), 0);
  RecordReader d(rec);
  EXPECT_TRUE(d.l4());
  EXPECT_FALSE(d.l4());
  EXPECT_EQ(d.i4(), -7);
  // Reading beyond the payload gives zero and sets the reader's own status, so a caller has to ask
  // iostat() to tell a missing item from a stored 0.
  EXPECT_EQ(d.i4(), 0);  // past the record
  EXPECT_EQ(d.iostat(), kIostatPastRecord);
  EXPECT_EQ(units().read_record(10, rec), kIostatEnd);
}

// The cuts follow from the framing. The first record takes 4 + 12 + 4 = 20 bytes, so 16 bytes end
// just before its trailing length, and a trailing 13 contradicts the leading 12. The second takes
// 28, so 48 bytes end exactly between records, which is a regular end of file and not damage.
TEST(UnformattedRecords, DamagedFilesAreRefusedWithAStatus) {
  ScratchDir dir;
  std::string good = read_file(quelm::test::fixture("io/unformatted.bin"));
  struct Case {
    const char* what;
    std::string bytes;
    int records_ok;  // records read before the failure
    int iostat;
  } cases[] = {
      {"cut inside the first length word", good.substr(0, 2), 0, kIostatBadRecord},
      {"cut inside the first record", good.substr(0, 10), 0, kIostatBadRecord},
      {"cut before the trailing length", good.substr(0, 16), 0, kIostatBadRecord},
      {"huge length word", std::string("\xff\xff\xff\x7f", 4) + good, 0, kIostatBadRecord},
      {"negative length word", std::string("\xfe\xff\xff\xff", 4), 0, kIostatBadRecord},
      {"trailing length differs", good.substr(0, 16) + std::string("\x0d\0\0\0", 4), 0, kIostatBadRecord},
      {"cut after two records", good.substr(0, 48), 2, kIostatEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = dir.file("bad.bin");
    quelm::test::write_file(path, c.bytes);
    ASSERT_EQ(units().open(11, {.file = path, .status = FileStatus::Old, .form = FileForm::Unformatted}), 0);
    std::vector<std::byte> rec;
    for (int i = 0; i < c.records_ok; ++i) ASSERT_EQ(units().read_record(11, rec), 0);
    EXPECT_EQ(units().read_record(11, rec), c.iostat);
    units().close(11);
  }
}

TEST(UnformattedRecords, ShortAndLongRecordsCarryTheSameFramingAndReadBack) {
  // Short records go out framed in one write, long ones in three: across the boundary every
  // record is its length word, its bytes and the length word again.
  ScratchDir dir;
  std::string path = dir.file("lengths.bin");
  ASSERT_EQ(units().open(15, {.file = path, .status = FileStatus::Replace, .form = FileForm::Unformatted}), 0);
  // The lengths include zero and both sides of 64, where a change in how records are written would
  // show.
  const std::size_t lengths[] = {0, 1, 4, 63, 64, 65, 68, 300};
  std::string expected;
  for (std::size_t n : lengths) {
    std::vector<std::byte> data(n);
    // The pattern depends on the position and on the length, so bytes that are shifted or come
    // from another record do not match. Values above 255 wrap to one byte.
    for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<std::byte>(i * 7 + n);
    ASSERT_EQ(units().write_record(15, data), 0) << n;
    const auto word = static_cast<std::int32_t>(n);
    std::string frame(4, '\0');
    std::memcpy(frame.data(), &word, 4);
    expected += frame;
    for (std::byte b : data) expected += static_cast<char>(b);
    expected += frame;
  }
  // The records are read back through the same connection before it is closed, so the rewind must
  // make everything written so far readable.
  units().rewind(15);
  std::vector<std::byte> rec;
  for (std::size_t n : lengths) {
    ASSERT_EQ(units().read_record(15, rec), 0) << n;
    ASSERT_EQ(rec.size(), n);
    for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(rec[i], static_cast<std::byte>(i * 7 + n)) << n;
  }
  EXPECT_EQ(units().read_record(15, rec), kIostatEnd);
  ASSERT_EQ(units().close(15), 0);
  EXPECT_EQ(read_file(path), expected);
}

TEST(DirectAccess, RecordsArePaddedWithZerosAsTheReferenceFile) {
  ScratchDir dir;
  std::string path = dir.file("d.bin");
  ASSERT_EQ(units().open(12, {.file = path, .status = FileStatus::Replace, .access = FileAccess::Direct,
                              .form = FileForm::Unformatted, .recl = 12}),
            0);
  // Record 3 is written before record 1, since direct access needs no order. Its 8 bytes are
  // filled up to the record length of 12.
  EXPECT_EQ(units().write_direct(12, 3, RecordWriter().i4(1).r4(2.0f).bytes()), 0);
  EXPECT_EQ(units().write_direct(12, 1, RecordWriter().i4(-1).bytes()), 0);
  // Four integers are 16 bytes, more than the 12 of a record, so the write is refused and not cut
  // to fit.
  EXPECT_EQ(units().write_direct(12, 2, RecordWriter().i4(1).i4(2).i4(3).i4(4).bytes()), kIostatPastRecord);
  std::vector<std::byte> rec;
  EXPECT_EQ(units().read_direct(12, 3, rec), 0);
  RecordReader r3(rec);
  EXPECT_EQ(r3.i4(), 1);
  EXPECT_EQ(r3.r4(), 2.0f);
  EXPECT_EQ(r3.i4(), 0);  // the padding
  // Record numbers start at 1 and end with the last record in the file, here 3, so both 4 and 0
  // are refused.
  EXPECT_EQ(units().read_direct(12, 4, rec), kIostatBadRecord);
  EXPECT_EQ(units().read_direct(12, 0, rec), kIostatBadRecord);
  ASSERT_EQ(units().close(12), 0);
  EXPECT_EQ(read_file(path), read_file(quelm::test::fixture("io/direct.bin")));
}

TEST(FormattedSequential, AWriteAfterReadingCutsTheRestOfTheFile) {
  ScratchDir dir;
  std::string path = dir.file("s.txt");
  ASSERT_EQ(units().open(13, {.file = path, .status = FileStatus::Replace}), 0);
  ASSERT_EQ(units().write_lines(13, {"one", "two", "three"}), 0);
  units().rewind(13);
  std::string line;
  ASSERT_EQ(units().read_line(13, line), 0);
  EXPECT_EQ(line, "one");
  // The write lands after "one", and a sequential write makes its record the last one: "two" and
  // "three" are gone, and the next read meets the end.
  ASSERT_EQ(units().write_lines(13, {"X"}), 0);
  EXPECT_EQ(units().read_line(13, line), kIostatEnd);
  units().close(13);
  EXPECT_EQ(read_file(path), "one\nX\n");
}

TEST(FormattedSequential, BackspaceEndfileAndAppend) {
  ScratchDir dir;
  std::string path = dir.file("s.txt");
  ASSERT_EQ(units().open(13, {.file = path, .status = FileStatus::Replace}), 0);
  units().write_lines(13, {"a", "b", "c"});
  // After three writes the position is behind "c". Two steps back put it before "b", so the read
  // returns "b", and endfile then cuts the file at that point, which removes "c".
  units().backspace(13);
  units().backspace(13);
  std::string line;
  ASSERT_EQ(units().read_line(13, line), 0);
  EXPECT_EQ(line, "b");
  units().endfile(13);
  units().close(13);
  EXPECT_EQ(read_file(path), "a\nb\n");

  ASSERT_EQ(units().open(13, {.file = path, .status = FileStatus::Old, .access = FileAccess::Append}), 0);
  // Without advance the line stays open and the next write continues it, so the prompt and the
  // answer share one line.
  units().write_lines(13, {"prompt: "}, /*advance=*/false);
  units().write_lines(13, {"answer"});
  units().close(13);
  EXPECT_EQ(read_file(path), "a\nb\nprompt: answer\n");
}

TEST(UnformattedSequential, BackspaceStepsOverOneRecord) {
  ScratchDir dir;
  std::string path = dir.file("u.bin");
  ASSERT_EQ(units().open(14, {.file = path, .status = FileStatus::Replace, .form = FileForm::Unformatted}), 0);
  write(14, RecordWriter().i4(1));
  write(14, RecordWriter().i4(2).i4(3));
  units().backspace(14);
  std::vector<std::byte> rec;
  ASSERT_EQ(units().read_record(14, rec), 0);
  // The first record has 4 bytes and the second 8, so the size shows that the step back went over
  // exactly one record.
  EXPECT_EQ(rec.size(), 8u);
}

TEST(OpenStatus, FollowsOldNewReplaceScratchAndRefusesDoubleConnection) {
  ScratchDir dir;
  std::string path = dir.file("f.txt");
  EXPECT_EQ(units().open(20, {.file = path, .status = FileStatus::Old}), kIostatOpenFailed);
  EXPECT_NE(units().message().find("No such file"), std::string::npos);
  EXPECT_EQ(units().open(20, {.file = path, .status = FileStatus::New}), 0);
  // A file can be connected to one unit at a time, so even Unknown is refused while unit 20 holds
  // the path.
  EXPECT_EQ(units().open(21, {.file = path, .status = FileStatus::Unknown}), kIostatOpenFailed);
  EXPECT_EQ(units().unit_of(path), 20);
  units().close(20);
  EXPECT_EQ(units().open(20, {.file = path, .status = FileStatus::New}), kIostatOpenFailed);
  // A scratch file does not take the given path, which is why its name is empty and unit 21 can
  // connect to the file of that path right after.
  EXPECT_EQ(units().open(20, {.file = path, .status = FileStatus::Scratch}), 0);
  EXPECT_EQ(units().name_of(20), "");
  EXPECT_EQ(units().open(21, {.file = path, .status = FileStatus::Old}), 0);
  EXPECT_EQ(units().close(21, CloseStatus::Delete), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(units().close(99), 0);  // not connected: no error
}

TEST(WrongKindOfOperation, IsRefusedWithAStatus) {
  ScratchDir dir;
  ASSERT_EQ(units().open(30, {.file = dir.file("t.txt"), .status = FileStatus::Replace}), 0);
  std::vector<std::byte> rec;
  EXPECT_EQ(units().write_record(30, RecordWriter().i4(1).bytes()), kIostatWrongMode);
  EXPECT_EQ(units().read_record(30, rec), kIostatWrongMode);
  EXPECT_EQ(units().write_direct(30, 1, rec), kIostatWrongMode);
  std::string line;
  // Unit 31 was never opened, which gives a different status from a connected unit of the wrong
  // kind.
  EXPECT_EQ(units().read_line(31, line), kIostatBadUnit);
}

// A text read takes lines up to the longest a file of the program holds, far above any real
// one: a line beyond it (a file of another kind read as text, a device of endless bytes) is
// refused at its place with the file's name, and so is every read after it until the unit is
// rewound, instead of taking the line into memory whole. Through the formatted reads too.
TEST(FormattedSequential, ALineLongerThanTheLongestIsRefusedAtItsPlace) {
  ScratchDir dir;
  constexpr std::size_t kLongest = UnitTable::kLongestLine;
  struct Case {
    const char* name;
    std::string text;    // the file
    int lines_read;      // whole lines before the refusal
    const char* refusal;  // after the file's name ("" none: every line is read whole)
  };
  // The last case is exactly at the limit: its carriage return belongs to the line end and does
  // not count towards the length.
  const std::vector<Case> cases = {
      {"no line end at all", std::string(5 * kLongest, 'a'), 0, "line 1 of "},
      {"second line too long", "first\n" + std::string(kLongest + 1, '\0') + "\nthird\n", 1,
       "line 2 of "},
      {"the longest taken", std::string(kLongest, 'b') + "\r\nlast\n", 2, ""},
  };
  const std::string path = dir.file("long.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    quelm::test::write_file(path, c.text);
    ASSERT_EQ(units().open(15, {.file = path, .status = FileStatus::Old, .read_only = true}), 0);
    std::string line;
    for (int k = 0; k < c.lines_read; ++k) ASSERT_EQ(units().read_line(15, line), 0);
    if (std::string(c.refusal).empty()) {
      EXPECT_EQ(line.size(), 4u);
      EXPECT_EQ(units().read_line(15, line), kIostatEnd);
    } else {
      // The second pass must name the same line number as the first, which shows that a refused
      // read does not move on to the next line.
      for (int again = 0; again < 2; ++again) {
        EXPECT_EQ(units().read_line(15, line), kIostatBadRecord);
        EXPECT_EQ(units().message(), c.refusal + path + " is longer than 1048576 characters");
        EXPECT_TRUE(line.empty()) << "a line of " << line.size() << " characters";
      }
      // Read again from the start: the lines before, then the refusal of a formatted read.
      units().rewind(15);
      for (int k = 0; k < c.lines_read; ++k) EXPECT_EQ(units().read_line(15, line), 0);
      std::string text;
      EXPECT_EQ(read_fmt(15, "(A)", text_ref(text, 8)), kIostatBadRecord);
      EXPECT_EQ(last_io_message(), c.refusal + path + " is longer than 1048576 characters");
    }
    units().close(15);
  }
}

}  // namespace
}  // namespace unit_table_test
}  // namespace quelm::io
