// The frame of the result files in matrix-script syntax: a file made anew, the empty record
// that ends the data, the user's fragment copied after the assignments (cut to 80 characters,
// trailing blanks dropped, an empty line as one blank), and the whole file run by Octave.
#include "calc/ident/dqgrid/m_result_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/work_control.h"
#include "calc/ident/dqgrid/m_result_writers.h"
#include "io/units/fortran_io.h"
#include "io/units/write_checks.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace m_result_file_test {
namespace {

// A small generator: a vector and a 2 x 2 matrix; the status of the close.
int write_ld_lq2(std::string_view fragment, bool empty_record) {
  int unit = 0;
  if (open_m_result_file("ld_lq2.m", unit) != kMFileOpened || unit <= 0) {
    ADD_FAILURE() << "ld_lq2.m not opened";
    return -1;
  }
  const float i[] = {10.0f, 20.0f};
  std::vector<float> ld(static_cast<std::size_t>(kMFileRowStride) * 2, 0.0f);
  ld[0] = 1.0f;
  ld[1] = 2.0f;
  ld[kMFileRowStride] = 3.0f;
  ld[kMFileRowStride + 1] = 4.0f;
  write_mvector(unit, "I", 2, i);
  EXPECT_EQ(write_mmatrix2d(unit, "Ld", 2, 2, ld), 0);
  const int closed = close_m_result_file(unit, fragment, empty_record);
  EXPECT_EQ(unit, 0);
  return closed;
}

const char* const kAssignments =
    "I        = [  0.100000000E+02  0.200000000E+02];\n"
    "Ld = [  0.100000000E+01  0.300000000E+01;\n"
    "        0.200000000E+01  0.400000000E+01];\n";

TEST(MResultFile, WithoutAFragmentTheFileEndsWithItsDataAndTheEmptyRecord) {
  quelm::test::ScratchDir dir;
  dir.enter();
  quelm::test::write_file(dir.file("ld_lq2.m"), "old contents\n");
  EXPECT_EQ(write_ld_lq2("ld_lq2_in.m", true), kMFileClosed);
  EXPECT_EQ(quelm::test::read_file(dir.file("ld_lq2.m")), std::string(kAssignments) + "\n\n");
  EXPECT_EQ(write_ld_lq2("ld_lq2_in.m", false), kMFileClosed);
  EXPECT_EQ(quelm::test::read_file(dir.file("ld_lq2.m")), kAssignments);
}

// A fragment with a line longer than the bound of every text read is not copied, and the
// refusal names the line. Before, the statements before that line were copied and the rest
// left out without a word; then the close said nothing of the fragment it had not copied.
TEST(MResultFile, AFragmentWithALineBeyondTheBoundIsNotCopied) {
  quelm::test::ScratchDir dir;
  dir.enter();
  struct Case {
    std::string fragment;
    std::string copied;
    std::string message;
    int closed;
  };
  const Case cases[] = {
      {"a = 1;\nb = 2;\n", "a = 1;\nb = 2;\n", "", kMFileClosed},
      {"a = 1;\n" + std::string((1u << 20) + 1, 'b') + "\nc = 3;\n", "",
       "Error in File-data, the fragment is not copied (line 2 of ld_lq2_in.m is longer than "
       "1048576 characters)\n",
       kMFileFragmentRefused},
  };
  for (const Case& c : cases) {
    quelm::test::write_file(dir.file("ld_lq2_in.m"), c.fragment);
    testing::internal::CaptureStderr();
    EXPECT_EQ(write_ld_lq2("ld_lq2_in.m", false), c.closed);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    EXPECT_EQ(quelm::test::read_file(dir.file("ld_lq2.m")), kAssignments + c.copied);
  }
}

// A write of the file that failed (a full disk) leaves no file, and the close says so. Before,
// it returned as for a file written whole, and the generators reported the file as written.
TEST(MResultFile, AFileTheDiskDidNotTakeIsNotClosedAsWritten) {
  quelm::test::ScratchDir dir;
  dir.enter();
  struct Case {
    const char* what;
    long long limit;  // bytes the disk takes of the file (negative: all)
    int closed;
  };
  const Case cases[] = {
      {"the whole file taken", -1, kMFileClosed},
      {"the last line not taken", 7, kMFileNotWritten},
      {"nothing taken", 0, kMFileNotWritten},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int unit = 0;
    ASSERT_EQ(open_m_result_file("scalars.m", unit), kMFileOpened);
    {
      const io::WriteLimit disk("scalars.m", c.limit);
      // The scalars as the generators write them, each write's status unread.
      (void)io::write_fmt(unit, "(A)", "a = 1;");
      (void)io::write_fmt(unit, "(A)", "b = 2;");
      EXPECT_EQ(close_m_result_file(unit, "", false), c.closed);
    }
    EXPECT_EQ(unit, 0);
    EXPECT_EQ(std::filesystem::exists(dir.file("scalars.m")), c.closed == kMFileClosed);
    (void)take_failures();  // the failed write was noted for the work in hand
  }
}

TEST(MResultFile, TheFragmentFollowsCutTrimmedAndRunsInOctave) {
  quelm::test::ScratchDir dir;
  dir.enter();
  const std::string long_comment = "% " + std::string(98, 'x');
  const std::string fragment = "s = sum(Ld(:));   \n"
                               "\n" +
                               long_comment +
                               "\n"
                               "printf('%g %g %g\\n', s, I(2), size(Ld, 1));\n";
  quelm::test::write_file(dir.file("ld_lq2_in.m"), fragment);
  write_ld_lq2("ld_lq2_in.m", true);
  EXPECT_EQ(quelm::test::read_file(dir.file("ld_lq2.m")),
            std::string(kAssignments) + "\n\n" + "s = sum(Ld(:));\n" + " \n" +
                long_comment.substr(0, 80) + "\n" +
                "printf('%g %g %g\\n', s, I(2), size(Ld, 1));\n");
  // The fragment is kept.
  EXPECT_EQ(quelm::test::read_file(dir.file("ld_lq2_in.m")), fragment);

  ASSERT_EQ(std::system("command -v octave-cli > /dev/null 2>&1"), 0)
      << "octave-cli is missing (scripts/setup installs it)";
  const std::string out = dir.file("octave.txt");
  const std::string cmd = "cd " + dir.path().string() +
                          " && octave-cli --quiet --no-window-system ld_lq2.m > " + out + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << quelm::test::read_file(out);
  EXPECT_EQ(quelm::test::read_file(out).rfind("10 20 2\n", 0), 0u) << quelm::test::read_file(out);
}

}  // namespace
}  // namespace m_result_file_test
}  // namespace quelm::calc
