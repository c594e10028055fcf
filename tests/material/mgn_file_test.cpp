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

// Runs open_list_magn_file on fixture files, on scratch files written on the spot and on an empty
// path, and compares its return code, its message and the MagnetTables it fills. The tests on good
// files look at the table contents; those on refused files mostly expect empty tables and a
// non-zero code. Refusals are run with stderr captured, and each capture is ended before the next
// begins, as GoogleTest allows one at a time. With an empty path the run mode decides whether the
// message goes to stderr or the format help appears on the terminal.
std::string mgn(const std::string& name) { return quelm::test::fixture("material/" + name); }

TEST(MgnFileTest, ReadsBothFunctionTables) {
  MagnetTables t;
  std::string message;
  ASSERT_EQ(open_list_magn_file(mgn("pm_funct.mgn"), t, message), 0) << message;
  EXPECT_EQ(message, "");
  ASSERT_EQ(t.n_a(), 3);
  // Compared without a tolerance: 45, 0.5 and the other values here are exact in binary floating
  // point.
  EXPECT_EQ(t.abscissa, (std::vector<float>{0.0f, 45.0f, 90.0f}));
  EXPECT_EQ(t.d_funct, (std::vector<float>{1.0f, 0.5f, 0.0f}));
  EXPECT_EQ(t.q_funct, (std::vector<float>{0.0f, 0.5f, 1.0f}));
  ASSERT_EQ(t.n_r(), 2);
  EXPECT_EQ(t.radius, (std::vector<float>{10.0f, 30.0f}));
  EXPECT_EQ(t.magnitude, (std::vector<float>{0.5f, 1.0f}));
}

TEST(MgnFileTest, MagnitudePartIsOptionalAndCommasSeparateValues) {
  // Both files must give the same first table, so one set of expected values serves for the two.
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
  // The message is compared whole, blanks included: the count fills five columns (four blanks
  // before 1, two before 251) and some texts end in a blank. The counts 1 and 251 lie just outside
  // the range 2 to 250 that the format help states.
  const Case cases[] = {
      {"pm_short.mgn", "Number of approximations    1<2, too small"},
      {"pm_oversized.mgn", "Number of approximations  251exceeds limits"},
      {"pm_oversized_r.mgn", "Number of approximations  251exceeds limits"},
      {"pm_truncated.mgn", "Error in File-data, no EOF (end of File) "},
      {"pm_empty.mgn", "Error in File-data, no EOF (end of File) "},
      {"pm_bad_row.mgn", "Error in File-data "},
      {"pm_bad_count.mgn", "Error in File-data, No of approximations"},
  };
  for (const Case& c : cases) {
    MagnetTables t;
    std::string message;
    testing::internal::CaptureStderr();
    EXPECT_EQ(open_list_magn_file(mgn(c.file), t, message), 1) << c.file;
    std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(message, c.message) << c.file;
    // Eighteen characters are exactly "Error in File-data" or "Number of approxim", so this shows
    // only that the right kind of message reached stderr; the full wording is checked on the
    // string above.
    EXPECT_NE(shown.find(std::string(c.message).substr(0, 18)), std::string::npos) << c.file;
    EXPECT_EQ(t.n_a(), 0) << c.file;  // nothing of a refused file is kept
    EXPECT_EQ(t.n_r(), 0) << c.file;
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
    // Called to end the capture; the text itself is not needed.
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
  // Any non-zero code will do here; the message is what tells this case from the others.
  EXPECT_NE(open_list_magn_file("", t, message), 0);
  std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_EQ(message, " No input file, Use editor to make file with name and extension .mgn");
  EXPECT_NE(shown.find("No input file, Use editor"), std::string::npos);
  EXPECT_EQ(t.n_a(), 0);
}

TEST(MgnFileTest, AtTheScreenWithoutAChosenFileTheFormatHelpIsShown) {
  auto terminal = quelm::test::install_fake_terminal();
  // Queued before the call, which reads the key while it runs.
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
    // Looks for each text anywhere on the screen, in no particular order. The last one is the
    // message itself, so help and message must both appear.
    EXPECT_NE(screen.find(line), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace mgn_file_test
}  // namespace quelm::model
