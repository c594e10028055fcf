// Remanence-function files: the tables of good files, and the refusal of short, oversized,
// truncated and damaged files with their messages.
#include "model/materials/mgn_file.h"

#include <gtest/gtest.h>

#include <string>

#include "base/program_state.h"
#include "msk/msk_state.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"

namespace quelm::model {
namespace mgn_file_test {
namespace {

std::string mgn(const std::string& name) { return quelm::test::fixture("material/" + name); }

TEST(MgnFileTest, ReadsBothFunctionTables) {
  MagnetTables t;
  std::string message;
  ASSERT_EQ(open_list_magn_file(mgn("pm_funct.mgn"), t, message), 0) << message;
  EXPECT_EQ(message, "");
  ASSERT_EQ(t.n_a(), 3);
  EXPECT_EQ(t.abscissa, (std::vector<float>{0.0f, 45.0f, 90.0f}));
  EXPECT_EQ(t.d_funct, (std::vector<float>{1.0f, 0.5f, 0.0f}));
  EXPECT_EQ(t.q_funct, (std::vector<float>{0.0f, 0.5f, 1.0f}));
  ASSERT_EQ(t.n_r(), 2);
  EXPECT_EQ(t.radius, (std::vector<float>{10.0f, 30.0f}));
  EXPECT_EQ(t.magnitude, (std::vector<float>{0.5f, 1.0f}));
}

TEST(MgnFileTest, MagnitudePartIsOptionalAndCommasSeparateValues) {
  for (const char* name : {"pm_no_radial.mgn", "pm_commas.mgn"}) {
    MagnetTables t;
    std::string message;
    ASSERT_EQ(open_list_magn_file(mgn(name), t, message), 0) << name << message;
    EXPECT_EQ(t.abscissa, (std::vector<float>{0.0f, 90.0f})) << name;
    EXPECT_EQ(t.d_funct, (std::vector<float>{1.0f, 0.5f})) << name;
    EXPECT_EQ(t.q_funct, (std::vector<float>{0.0f, 1.0f})) << name;
    EXPECT_EQ(t.n_r(), 0) << name;
  }
}

TEST(MgnFileTest, RefusesBadFilesWithTheirMessages) {
  struct Case {
    const char* file;
    const char* message;
  };
  const Case cases[] = {
      {"pm_short.mgn", "Number of approximations    1<2, too small"},
      {"pm_oversized.mgn", "Number of approximations  251exceeds limits"},
      {"pm_oversized_r.mgn", "Number of approximations  251exceeds limits"},
      {"pm_truncated.mgn", "Error in File-data, no EOF (end of File) "},
      {"pm_empty.mgn", "Error in File-data, no EOF (end of File) "},
      // A value that is no number is named with its line (it was "Error in File-data ").
      {"pm_bad_row.mgn", "Error in File-data, the abscissa: \"ninety\" is not a number (line 3 of "},
      {"pm_bad_count.mgn",
       "Error in File-data, No of approximations: \"three\" is not a number (line 1 of "},
  };
  for (const Case& c : cases) {
    MagnetTables t;
    std::string message;
    testing::internal::CaptureStderr();
    EXPECT_EQ(open_list_magn_file(mgn(c.file), t, message), 1) << c.file;
    std::string shown = testing::internal::GetCapturedStderr();
    const std::string want(c.message);
    EXPECT_EQ(message, want.ends_with(" of ") ? want + mgn(c.file) + ")" : want) << c.file;
    EXPECT_NE(shown.find(std::string(c.message).substr(0, 18)), std::string::npos) << c.file;
    EXPECT_EQ(t.n_a(), 0) << c.file;  // nothing of a refused file is kept
    EXPECT_EQ(t.n_r(), 0) << c.file;
  }
}

// A line longer than the bound of every text read refuses the file naming the line and the
// bound. Before, in the first table it read as the end of the file ("no EOF"), and where the
// optional magnitude table begins the file was taken without it (status 0).
TEST(MgnFileTest, ALineBeyondTheBoundIsNamed) {
  const std::string line((1u << 20) + 1, '1');
  struct Case {
    std::string text;
    int line;
  };
  const Case cases[] = {
      {"2\n0 1 0\n" + line + "\n", 3},
      {"2\n0 1 0\n90 0.5 1\n" + line + "\n", 4},
  };
  quelm::test::ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string path = dir.file("pm.mgn");
    quelm::test::write_file(path, c.text);
    MagnetTables t;
    std::string message;
    testing::internal::CaptureStderr();
    EXPECT_EQ(open_list_magn_file(path, t, message), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(message, "Error in File-data (line " + std::to_string(c.line) + " of " + path +
                           " is longer than 1048576 characters)");
    EXPECT_EQ(t.n_a(), 0);
  }
}

TEST(MgnFileTest, NumbersThatAreNotFiniteAreRefusedAtTheirLine) {
  // NaN or Inf in a magnetisation table ended as B = nan in a run that exited 0.
  struct Case {
    const char* text;
    int line;
  };
  const Case cases[] = {
      {"2\n0 1 0\n90 nan 1\n", 3},
      {"2\n0 1 0\n90 0.5 1\n2\n10 inf\n30 1\n", 5},
      {"2\n-inf 1 0\n90 0.5 1\n", 2},
  };
  quelm::test::ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string path = dir.file("pm.mgn");
    quelm::test::write_file(path, c.text);
    MagnetTables t;
    std::string message;
    testing::internal::CaptureStderr();
    EXPECT_EQ(open_list_magn_file(path, t, message), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(message, "Error in File-data, a number is not finite (line " +
                           std::to_string(c.line) + " of " + path + ")");
    EXPECT_EQ(t.n_a(), 0);
    EXPECT_EQ(t.n_r(), 0);
  }
  // Found by the fuzz target: an exponent beyond every integer in a number. Its value is an
  // infinity, refused at its line (before, the reading went on to the end of the file).
  MagnetTables t;
  std::string message;
  testing::internal::CaptureStderr();
  EXPECT_EQ(open_list_magn_file(mgn("pm_huge_exponent.mgn"), t, message), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(message, "Error in File-data, a number is not finite (line 2 of " +
                         mgn("pm_huge_exponent.mgn") + ")");
  EXPECT_EQ(t.n_a(), 0);
}

// Each line holds what the counts say, and the functions their per-unit values: before, a
// value of 1e38 gave B = nan, -1000 gave 201.9 T, and a doubled or deleted line shifted the
// table (1.145 T instead of 0.3215 T), each with status 0.
TEST(MgnFileTest, DamagedLinesAndValuesAreRefusedAtTheirLine) {
  struct Case {
    const char* what;
    const char* text;
    int line;
    const char* words;
  };
  const Case cases[] = {
      {"a d function of 1e38", "2\n0 1 0\n90 1e38 1\n", 3,
       "M_funct d = 1e+38 lies outside -1 .. 1 (per unit of the remanence)"},
      {"a q function of -1000", "2\n0 1 -1000\n90 0.5 1\n", 2,
       "M_funct q = -1000 lies outside -1 .. 1 (per unit of the remanence)"},
      {"a magnitude function of 2", "2\n0 1 0\n90 0.5 1\n2\n10 0.5\n30 2\n", 6,
       "M_funct r = 2 lies outside -1 .. 1 (per unit of the remanence)"},
      {"an abscissa of 1e38", "2\n0 1 0\n1e38 0.5 1\n", 3, "the abscissa 1e+38 lies beyond 100000"},
      // Before, a radius of -1000 was interpolated as it stood (0.381 T instead of 0.322 T).
      {"a radius of -1000 in the magnitude function", "2\n0 1 0\n90 0.5 1\n2\n-1000 0.5\n30 1\n", 5,
       "the radius -1000 mm of M_funct r lies below 0"},
      {"a doubled row", "2\n0 1 0\n90 0.5 1\n90 0.5 1\n", 4,
       "expected the number of points of M_funct r, one whole number, found 3 values"},
      {"a deleted row", "3\n0 1 0\n45 0.5 0.5\n2\n10 0.5\n30 1\n", 4,
       "expected 3 values (the abscissa, M_funct d and M_funct q), found 1 value"},
      {"a doubled row of the magnitude", "2\n0 1 0\n90 0.5 1\n2\n10 0.5\n30 1\n30 1\n", 7,
       "more lines than the counts of the file say"},
      // Rows out of order were interpolated as they stood: a gap field of 0.494, 0.381 and
      // 0.238 T instead of 0.322 T.
      {"two rows of the angle function swapped", "3\n45 0.5 0.5\n0 1 0\n90 0 1\n", 3,
       "the abscissa 0 does not rise above 45 of the row before"},
      {"two points of the magnitude function swapped",
       "3\n0 1 0\n45 0.5 0.5\n90 0 1\n2\n30 1\n10 0.5\n", 7,
       "the abscissa 10 does not rise above 30 of the row before"},
      {"an angle of -1000 between 0 and 90", "3\n0 1 0\n-1000 0.5 0.5\n90 0 1\n", 3,
       "the abscissa -1000 does not rise above 0 of the row before"},
      {"a row repeated within the count", "3\n0 1 0\n0 1 0\n90 0 1\n", 3,
       "the abscissa 0 does not rise above 0 of the row before"},
      {"the first row of the magnitude repeated", "2\n0 1 0\n90 0.5 1\n2\n10 0.5\n10 0.5\n30 1\n",
       6, "the abscissa 10 does not rise above 10 of the row before"},
      {"a deleted row of the magnitude", "2\n0 1 0\n90 0.5 1\n3\n10 0.5\n30 1\n", 0, ""},
      {"a count with a fraction", "2.5\n0 1 0\n90 0.5 1\n", 1,
       "expected No of approximations, one whole number, found 2.5"},
      {"a count line of two values", "2 0\n0 1 0\n90 0.5 1\n", 1,
       "expected No of approximations, one whole number, found 2 values"},
      {"a row of four values", "2\n0 1 0 0\n90 0.5 1\n", 2,
       "expected 3 values (the abscissa, M_funct d and M_funct q), found 4 values"},
      {"a magnitude row of three values", "2\n0 1 0\n90 0.5 1\n1\n10 0.5 1\n", 5,
       "expected 2 values (the abscissa and M_funct r), found 3 values"},
      {"a negative count of the magnitude", "2\n0 1 0\n90 0.5 1\n-2\n", 4,
       "the number of points of M_funct r is -2"},
      {"a row value of text", "2\n0 1 0\n90 half 1\n", 3, "M_funct d: \"half\" is not a number"},
  };
  quelm::test::ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.file("pm.mgn");
    quelm::test::write_file(path, c.text);
    MagnetTables t;
    std::string message;
    testing::internal::CaptureStderr();
    EXPECT_EQ(open_list_magn_file(path, t, message), 1);
    testing::internal::GetCapturedStderr();
    if (c.line == 0) {
      EXPECT_EQ(message, "Error in File-data, no EOF (end of File) ");
    } else {
      EXPECT_EQ(message, "Error in File-data, " + std::string(c.words) + " (line " +
                             std::to_string(c.line) + " of " + path + ")");
    }
    EXPECT_EQ(t.n_a(), 0);
    EXPECT_EQ(t.n_r(), 0);
  }
  // Blank lines between the records, commas and exponents are read as before.
  const std::string path = dir.file("good.mgn");
  quelm::test::write_file(path, "\n2\n0.0, 1e0, 0\n\n9E1, 5e-1, 1.0\n2\n1e1 0.5\n30 1\n\n");
  MagnetTables t;
  std::string message;
  ASSERT_EQ(open_list_magn_file(path, t, message), 0) << message;
  EXPECT_EQ(t.abscissa, (std::vector<float>{0.0f, 90.0f}));
  EXPECT_EQ(t.d_funct, (std::vector<float>{1.0f, 0.5f}));
  EXPECT_EQ(t.radius, (std::vector<float>{10.0f, 30.0f}));
}

TEST(MgnFileTest, MissingFileIsReported) {
  MagnetTables t;
  std::string message;
  testing::internal::CaptureStderr();
  EXPECT_EQ(open_list_magn_file(mgn("no_such_file.mgn"), t, message), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(message, " File not found: " + mgn("no_such_file.mgn"));
}

TEST(MgnFileTest, WithoutAFileNothingIsReadInAQuietRun) {
  state().msk.masks->run_mode = 1;  // batch: no file selection, no help page
  MagnetTables t;
  std::string message;
  testing::internal::CaptureStderr();
  EXPECT_NE(open_list_magn_file("", t, message), 0);
  std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_EQ(message, " No input file, Use editor to make file with name and extension .mgn");
  EXPECT_NE(shown.find("No input file, Use editor"), std::string::npos);
  EXPECT_EQ(t.n_a(), 0);
}

TEST(MgnFileTest, AtTheScreenWithoutAChosenFileTheFormatHelpIsShown) {
  auto terminal = quelm::test::install_fake_terminal();
  terminal->type("\r");  // acknowledges the message line
  MagnetTables t;
  std::string message;
  EXPECT_NE(open_list_magn_file("", t, message), 0);
  EXPECT_EQ(message, " No input file, Use editor to make file with name and extension .mgn");
  const std::string& screen = terminal->output;
  for (const char* line :
       {"PM-Characteristics: Format of File  xxx.mgn", " Number of functions d,q: n <= 250, >= 2",
        " Angle (n), M_funct q (n), M_funct q (n)",
        " Number of functions r: n <= 250, >= 2  !! optional", " Radius (n), M_funct r (n)",
        "Angles in Degrees: 0 ... 0.5 x magnet width", " M_funct r: r-,x-, or y- dependency of |M|",
        " No input file, Use editor to make file with name and extension .mgn"}) {
    EXPECT_NE(screen.find(line), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace mgn_file_test
}  // namespace quelm::model
