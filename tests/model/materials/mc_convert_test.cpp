// Conversion of curve files of the older five-record layout, against the files gfortran wrote
// for the same curves in the current layout.
#include "model/materials/mc_convert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/materials/mc_attach.h"
#include "model/materials/mc_curve_data.h"
#include "model/mc_test_helpers.h"
#include "support/test_support.h"

namespace quelm::model {
namespace {

using quelm::test::ScratchDir;

// Runs curve files of the older layout through convert_mc inside a scratch directory and checks
// the status, the name handed back and the files left on disk. Where output is compared, it must
// match the stored reference files. The form held in the shared curve store selects binary .MC or
// text .MCA output, so it has to be set before the conversion. The last test reaches the
// conversion through attach_mc_check instead of the helper.
struct Converted {
  std::string name;
  // Starts at a value no test expects, so a conversion that leaves the status untouched cannot
  // pass as 0.
  int status = -1;
};

// The name is both input and output: convert_mc gets the copy in c and may rewrite it. In these
// tests the code equals the file's curve count, and 0 goes with a current file.
Converted convert(const std::string& file, int code) {
  Converted c;
  c.name = file;
  convert_mc(c.name, code, c.status);
  return c;
}

TEST(CurveConversion, OldFileBecomesOneBinaryFilePerCurve) {
  ScratchDir dir;
  dir.enter();
  quelm::test::write_file("OLDFMT.MC", test::curve_fixture("OLDFMT.MC"));
  mc_curve_data().mc_file_form = kMcFormBinary;
  const Converted c = convert("OLDFMT.MC", 3);
  EXPECT_EQ(c.status, 0);
  // The name handed back is that of the last curve written, 3 of 3, so a caller that reads on gets
  // curve 3.
  EXPECT_EQ(c.name, "./OLDFMT_NO_3.MC");
  for (int k = 1; k <= 3; ++k) {
    const std::string file = "OLDFMT_NO_" + std::to_string(k) + ".MC";
    EXPECT_EQ(test::file_difference(quelm::test::read_file(file), test::curve_fixture(file)), "")
        << file;
  }
  EXPECT_FALSE(std::filesystem::exists("OLDFMT_NO_4.MC"));
}

TEST(CurveConversion, TextFormGivesFormattedFiles) {
  ScratchDir dir;
  dir.enter();
  quelm::test::write_file("OLDFMT.MC", test::curve_fixture("OLDFMT.MC"));
  mc_curve_data().mc_file_form = kMcFormText;
  const Converted c = convert("OLDFMT.MC", 3);
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.name, "./OLDFMT_NO_3.MCA");
  for (int k = 1; k <= 3; ++k) {
    const std::string file = "OLDFMT_NO_" + std::to_string(k) + ".MCA";
    EXPECT_EQ(test::file_difference(quelm::test::read_file(file), test::curve_fixture(file)), "")
        << file;
  }
}

TEST(CurveConversion, ConvertedFileReadsAsOneSoftIronCurveWithoutLossData) {
  ScratchDir dir;
  dir.enter();
  quelm::test::write_file("OLDFMT.MC", test::curve_fixture("OLDFMT.MC"));
  ASSERT_EQ(convert("OLDFMT.MC", 3).status, 0);
  // Read as binary although this test sets no form, so it relies on the store's form being binary
  // during the conversion above.
  ASSERT_EQ(test::load_curve_file("OLDFMT_NO_2.MC", kMcFormBinary), 0);
  const McCurveData& d = mc_curve_data();
  EXPECT_EQ(d.mc_layout, 0);
  EXPECT_EQ(d.mcrtyp, kCurveSoftIron);
  EXPECT_EQ(d.mc_title, "");
  // Entry n holds 0.02 n tesla, so the first point of curve 2 is 0.02 * 51 = 1.02 T; a slip by one
  // entry would show.
  EXPECT_FLOAT_EQ(d.mc_b[0][0], 0.02f * 51);  // curve 2 owns entries 51..100
  EXPECT_FLOAT_EQ(d.mc_dtab[0], 0.1f);
  EXPECT_FLOAT_EQ(d.mc_fillf, 0.0f);
  EXPECT_FLOAT_EQ(d.mc_base_freq, 50.0f);  // no loss part: defaults
  EXPECT_EQ(d.mc_nfreq, 0);
}

TEST(CurveConversion, SecondConversionKeepsTheEarlierFilesAsBackups) {
  ScratchDir dir;
  dir.enter();
  quelm::test::write_file("OLDFMT.MC", test::curve_fixture("OLDFMT.MC"));
  ASSERT_EQ(convert("OLDFMT.MC", 3).status, 0);
  // Replaces the first run's output with a marker, so the backup can be told from a freshly
  // converted file.
  quelm::test::write_file("OLDFMT_NO_1.MC", "earlier");
  ASSERT_EQ(convert("OLDFMT.MC", 3).status, 0);
  EXPECT_EQ(quelm::test::read_file("OLDFMT_NO_1.MC~"), "earlier");
  EXPECT_EQ(quelm::test::read_file("OLDFMT_NO_1.MC"), test::curve_fixture("OLDFMT_NO_1.MC"));
}

TEST(CurveConversion, NothingHappensForCurrentFiles) {
  ScratchDir dir;
  dir.enter();
  // No M330.MC exists in the scratch directory, so status 0 shows that code 0 succeeds without the
  // file.
  const Converted c = convert("M330.MC", 0);
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.name, "M330.MC");
}

TEST(CurveConversion, MissingOrDamagedFileIsRefused) {
  ScratchDir dir;
  dir.enter();
  testing::internal::CaptureStderr();
  Converted c = convert("NONE.MC", 3);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " Curve not found in the Directory!!\n");
  EXPECT_EQ(c.status, 13002);
  // Six curves: more than the older layout holds.
  std::vector<std::string> r = test::split_records(test::curve_fixture("OLDFMT.MC"));
  // Overwrites only the curve count at the start of the first record; the message below quotes
  // this 6.
  test::put_i4(r[0], 0, 6);
  quelm::test::write_file("SIX.MC", test::join_records(r));
  testing::internal::CaptureStderr();
  c = convert("SIX.MC", 6);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error in File-data, counts beyond the limits (record 1 of SIX.MC: 6 curves, 1 to "
            "5)\n");
  EXPECT_EQ(c.status, 13002);
  quelm::test::write_file("CUT.MC", test::curve_fixture("OLDFMT.MC").substr(0, 5000));
  testing::internal::CaptureStderr();
  c = convert("CUT.MC", 3);
  // Ends the capture; the text is left unchecked here, only the status and the absence of output
  // count.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(c.status, 13002);
  EXPECT_FALSE(std::filesystem::exists("CUT_NO_1.MC"));
}

TEST(CurveConversion, AttachingAnOldFileConvertsIt) {
  ScratchDir dir;
  dir.enter();
  quelm::test::write_file("OLDFMT.MC", test::curve_fixture("OLDFMT.MC"));
  int key = 0, status = -1;
  float mu_r = 0.0f, br = 0.0f;
  std::string name = "OLDFMT.MC", message;
  // The name goes in with no call to convert(), so the three curve files come from the attach
  // check alone.
  attach_mc_check(kExpectSoftIron, key, mu_r, br, name, status, message, 60);
  EXPECT_EQ(status, 0) << message;
  EXPECT_EQ(key, 1);
  EXPECT_TRUE(std::filesystem::exists("OLDFMT_NO_3.MC"));
  EXPECT_FLOAT_EQ(mc_curve_data().mc_b[0][0], 0.02f * 101);  // the last curve was read
}

}  // namespace
}  // namespace quelm::model
