// The curve store and its two file forms, against the reference files made by gfortran from
// the file layout (tests/fixtures/curves/make_curves.f90).
#include "model/materials/mc_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "io/files/file_units.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_key_curves.h"
#include "model/mc_test_helpers.h"
#include "support/test_support.h"

namespace quelm::model {
namespace {

using quelm::test::ScratchDir;
using test::curve_fixture;
using test::load_curve_file;
using test::save_curve_file;

// The form is given beside the name because the load and save helpers take it as an argument.
struct RoundTrip {
  const char* file;
  int form;
};

TEST(CurveFile, RoundTripOfEveryReferenceFileIsByteExact) {
  const RoundTrip cases[] = {{"M330.MC", kMcFormBinary},
                             {"M330.MCA", kMcFormText},
                             {"PMFAM.MC", kMcFormBinary},
                             {"PMFAM.MCA", kMcFormText}};
  for (const RoundTrip& c : cases) {
    // Without the reset, values left by the file before could hide a field that the reader skips.
    reset_state();
    ScratchDir dir;
    ASSERT_EQ(load_curve_file(quelm::test::fixture(std::string("curves/") + c.file), c.form), 0)
        << c.file;
    ASSERT_EQ(save_curve_file(dir.file("OUT"), c.form), 0) << c.file;
    // The difference is a text that is empty for equal contents, so a failure shows where the two
    // files part.
    EXPECT_EQ(test::file_difference(quelm::test::read_file(dir.file("OUT")), curve_fixture(c.file)),
              "")
        << c.file;
  }
}

// Loading from one form and saving in the other ties the two together: a value that both the
// binary reader and the binary writer misplace in the same way would pass the round trip but fail
// here.
TEST(CurveFile, BinaryFileSavedAsTextGivesTheTextReference) {
  for (const char* stem : {"M330", "PMFAM"}) {
    reset_state();
    ScratchDir dir;
    ASSERT_EQ(
        load_curve_file(quelm::test::fixture(std::string("curves/") + stem + ".MC"), kMcFormBinary),
        0);
    ASSERT_EQ(save_curve_file(dir.file("OUT.MCA"), kMcFormText), 0);
    EXPECT_EQ(test::file_difference(quelm::test::read_file(dir.file("OUT.MCA")),
                                    curve_fixture(std::string(stem) + ".MCA")),
              "")
        << stem;
  }
}

// Indices count from zero, so [0][19] is the last of the 20 points of the first curve. In mc_loss
// the frequency comes first and the induction second: [1][4] is the second frequency and the fifth
// induction.
TEST(CurveFile, ReadingTheSteelCurveGivesItsMaterialPointsAndLossTable) {
  ASSERT_EQ(load_curve_file(quelm::test::fixture("curves/M330.MC"), kMcFormBinary), 0);
  const McCurveData& d = mc_curve_data();
  EXPECT_EQ(d.mc_layout, 0);
  EXPECT_EQ(d.mc_title, "M330-50A  0.5 mm  non-oriented");
  EXPECT_EQ(d.mcrtyp, kCurveSoftIron);
  EXPECT_EQ(d.mc_ncurv, 1);
  EXPECT_EQ(d.mc_npts[0], 20);
  EXPECT_EQ(d.mc_ntab[0], 45);
  EXPECT_FLOAT_EQ(d.mc_fillf, 0.97f);
  EXPECT_FLOAT_EQ(d.mc_b[0][19], 2.10f);
  EXPECT_FLOAT_EQ(d.mc_h[0][19], 100000.0f);
  EXPECT_FLOAT_EQ(d.mc_js[0], 2.03f);
  EXPECT_FLOAT_EQ(d.mc_cw, 2.3f);
  EXPECT_FLOAT_EQ(d.mc_ind_coef, 1.85f);
  EXPECT_EQ(d.mc_nfreq, 3);
  EXPECT_EQ(d.mc_nind, 5);
  EXPECT_FLOAT_EQ(d.mc_loss_freq[2], 400.0f);
  EXPECT_FLOAT_EQ(d.mc_loss[1][4], 9.3f);  // 1.7 T at 100 Hz
  EXPECT_TRUE(d.mc_loss_ok);
}

TEST(CurveFile, MagnetFamilyTakesTheRemanenceOfEveryCurve) {
  ASSERT_EQ(load_curve_file(quelm::test::fixture("curves/PMFAM.MCA"), kMcFormText), 0);
  const McCurveData& d = mc_curve_data();
  EXPECT_EQ(d.mc_layout, 1);
  EXPECT_EQ(d.mcrtyp, kCurveMagnetFamily);
  EXPECT_EQ(d.mc_ncurv, 3);
  // The value kept for the whole store equals the remanence of the last curve, while mc_par holds
  // one value per curve.
  EXPECT_FLOAT_EQ(d.mc_br_last, 1.3f);
  EXPECT_FLOAT_EQ(d.mc_par[0], 1.1f);
  EXPECT_FLOAT_EQ(d.mc_par[1], 1.2f);
  EXPECT_FLOAT_EQ(d.mc_par[2], 1.3f);
  EXPECT_EQ(d.mc_npts[2], 10);
  EXPECT_EQ(d.mc_ntab[2], 11);
}

// With five records in front and four per curve, the first curve takes indices 5 to 8 and the
// third 13 to 16, so the loop swaps whole curves. Checking mc_b beside mc_par shows that the
// points move together with their parameter.
TEST(CurveFile, FamilyIsSortedByItsParameterOnReading) {
  // Curves 1 and 3 of the reference family exchanged in the file (points and parameters).
  std::vector<std::string> r = test::split_records(curve_fixture("PMFAM.MC"));
  // Records: 1 layout, 2 header, 3 title, 4 counts, 5 materials, then 4 per curve.
  for (int i = 0; i < 4; ++i)
    std::swap(r[static_cast<std::size_t>(5 + i)], r[static_cast<std::size_t>(13 + i)]);
  ScratchDir dir;
  quelm::test::write_file(dir.file("SWAP.MC"), test::join_records(r));
  ASSERT_EQ(load_curve_file(dir.file("SWAP.MC"), kMcFormBinary), 0);
  const McCurveData& d = mc_curve_data();
  EXPECT_FLOAT_EQ(d.mc_par[0], 1.1f);
  EXPECT_FLOAT_EQ(d.mc_par[2], 1.3f);
  EXPECT_FLOAT_EQ(d.mc_b[0][9], 1.1f);  // the point at H = 0 of the curve of 1.1 T
  EXPECT_FLOAT_EQ(d.mc_b[2][9], 1.3f);
}

TEST(CurveFile, TitleInTheFirstFortyColumnsReadsBackBlank) {
  std::string text = curve_fixture("M330.MCA");
  std::istringstream in(text);
  std::string line, out;
  for (int n = 1; std::getline(in, line); ++n) {
    // The title has 18 characters and 62 blanks follow, which makes a line of 80 columns whose
    // second half is blank. The length stays full so that the blank result comes from the position
    // of the title and not from a short line.
    if (n == 3) line = std::string("Left aligned title") + std::string(62, ' ');
    out += line + "\n";
  }
  ScratchDir dir;
  quelm::test::write_file(dir.file("LEFT.MCA"), out);
  ASSERT_EQ(load_curve_file(dir.file("LEFT.MCA"), kMcFormText), 0);
  EXPECT_EQ(mc_curve_data().mc_title, "");
}

// The index 85 is the first line after the 5 + 20 + 20 + 40 lines of header and curve. The two
// counts that follow are the 3 frequencies and the 5 inductions, right-aligned in ten columns.
TEST(CurveFile, OneCurveTextFileHasItsRecordsOnTheirLines) {
  ASSERT_EQ(load_curve_file(quelm::test::fixture("curves/M330.MC"), kMcFormBinary), 0);
  ScratchDir dir;
  ASSERT_EQ(save_curve_file(dir.file("A.MCA"), kMcFormText), 0);
  std::istringstream in(quelm::test::read_file(dir.file("A.MCA")));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // 5 header lines, 20 point lines, 20 table lines, 40 coefficient lines, then the loss part.
  ASSERT_GT(lines.size(), 85u);
  EXPECT_EQ(lines[85].size(), 135u);  // the loss model: nine values of 15 columns
  EXPECT_EQ(lines[86], "         3");
  EXPECT_EQ(lines[87], "         5");
}

TEST(CurveFile, TextFileWithoutLossRowsStillHasTheirLines) {
  ASSERT_EQ(load_curve_file(quelm::test::fixture("curves/M330.MC"), kMcFormBinary), 0);
  // The counts are changed in the store after loading, so the writer has to produce rows of no
  // values. The text form is read line by line, and dropping the empty lines would shift all that
  // follows them.
  mc_curve_data().mc_nind = 0;
  mc_curve_data().mc_nfreq = 2;
  ScratchDir dir;
  ASSERT_EQ(save_curve_file(dir.file("A.MCA"), kMcFormText), 0);
  std::istringstream in(quelm::test::read_file(dir.file("A.MCA")));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // After the two counts: an empty induction line, then per frequency an empty loss line and
  // the frequency; then the fit and the flag.
  ASSERT_EQ(lines.size(), 85u + 3u + 1u + 2u * 2u + 2u);
  EXPECT_EQ(lines[88], "");
  EXPECT_EQ(lines[89], "");
  EXPECT_EQ(lines[90], "   50.00000    ");
  // And it reads back with the same counts.
  ASSERT_EQ(load_curve_file(dir.file("A.MCA"), kMcFormText), 0);
  EXPECT_EQ(mc_curve_data().mc_nfreq, 2);
  EXPECT_EQ(mc_curve_data().mc_nind, 0);
  EXPECT_FLOAT_EQ(mc_curve_data().mc_loss_freq[1], 100.0f);
}

// In contrast to the text form, the count of frequencies does not change the number of records.
// Record index 10 holds the 20 inductions in 80 bytes, 11 the first loss column of the same size
// and 12 its frequency in 4 bytes.
TEST(CurveFile, BinaryFileAlwaysHoldsTheWholeLossTable) {
  ASSERT_EQ(load_curve_file(quelm::test::fixture("curves/M330.MC"), kMcFormBinary), 0);
  mc_curve_data().mc_nfreq = 1;
  ScratchDir dir;
  ASSERT_EQ(save_curve_file(dir.file("A.MC"), kMcFormBinary), 0);
  std::vector<std::string> r = test::split_records(quelm::test::read_file(dir.file("A.MC")));
  // 5 header records, 3 per curve, the loss model, the counts, the inductions, 20 pairs of a
  // loss column and its frequency, the fit and the flag.
  ASSERT_EQ(r.size(), 5u + 3u + 1u + 1u + 1u + 40u + 2u);
  EXPECT_EQ(r[10].size(), 80u);
  EXPECT_EQ(r[11].size(), 80u);
  EXPECT_EQ(r[12].size(), 4u);
}

// The store holds one curve, so the angle kind has no family to describe. Both the kind and the
// layout change on the way through the file, from layout 2 to 0.
TEST(CurveFile, SingleAngleCurveIsWrittenAsSoftIron) {
  ASSERT_EQ(load_curve_file(quelm::test::fixture("curves/M330.MC"), kMcFormBinary), 0);
  mc_curve_data().mcrtyp = kCurveSoftIronAngle;
  mc_curve_data().mc_layout = 2;
  ScratchDir dir;
  ASSERT_EQ(save_curve_file(dir.file("A.MC"), kMcFormBinary), 0);
  // Clears the angle kind and layout 2 from the store, so that the values checked below come from
  // the file.
  reset_state();
  ASSERT_EQ(load_curve_file(dir.file("A.MC"), kMcFormBinary), 0);
  EXPECT_EQ(mc_curve_data().mcrtyp, kCurveSoftIron);
  EXPECT_EQ(mc_curve_data().mc_layout, 0);
}

TEST(CurveFile, ResetStoreWritesAnEmptySoftIronCurve) {
  McCurveData& d = mc_curve_data();
  // Dirties the store first, so that the zero count after the reset is a result and not the
  // starting state.
  d.mc_npts[0] = 7;
  d.mc_b[0][3] = 1.0f;
  manage_mc_data(kMcReset, 0, kMcFormBinary);
  EXPECT_EQ(d.mc_title, "Magnetic Curve");
  EXPECT_EQ(d.mc_npts[0], 0);
  EXPECT_FLOAT_EQ(d.mc_nua[0][49], 1.0f);
  EXPECT_FLOAT_EQ(d.mc_cw, 3.0f);
  ScratchDir dir;
  ASSERT_EQ(save_curve_file(dir.file("E.MC"), kMcFormBinary), 0);
  std::vector<std::string> r = test::split_records(quelm::test::read_file(dir.file("E.MC")));
  EXPECT_EQ(r[0], std::string(4, '\0'));  // layout 0
  EXPECT_EQ(r[2], "Magnetic Curve" + std::string(26, ' '));
  // The length 12 must be given, since a string built from the literal alone would end at its
  // first zero byte. The bytes are three little-endian integers: 0 points, 0 table entries and
  // kind 1.
  EXPECT_EQ(r[3].substr(0, 12), std::string("\0\0\0\0\0\0\0\0\1\0\0\0", 12));  // 0 points, kind 1
  EXPECT_EQ(r[5], std::string(400, '\0'));                                     // all points zero
}

// The material record is removed together with the change of layout. If the reader still expected
// it, the records would be out of step; the last point and the loss flag, from either end of the
// remaining data, show that they are not.
TEST(CurveFile, UnknownLayoutReadsNeitherMaterialRecordNorFamilyRecord) {
  std::vector<std::string> r = test::split_records(curve_fixture("M330.MC"));
  test::put_i4(r[0], 0, 5);
  r.erase(r.begin() + 4);  // an unknown layout has no material record
  ScratchDir dir;
  quelm::test::write_file(dir.file("L5.MC"), test::join_records(r));
  ASSERT_EQ(load_curve_file(dir.file("L5.MC"), kMcFormBinary), 0);
  EXPECT_EQ(mc_curve_data().mc_layout, 5);
  EXPECT_EQ(mc_curve_data().mc_ncurv, 1);
  EXPECT_FLOAT_EQ(mc_curve_data().mc_b[0][19], 2.10f);
  EXPECT_TRUE(mc_curve_data().mc_loss_ok);
}

TEST(CurveFile, CurveWithoutPointsKeepsItsPointCount) {
  std::vector<std::string> r = test::split_records(curve_fixture("M330.MC"));
  r[5] = std::string(400, '\0');
  ScratchDir dir;
  quelm::test::write_file(dir.file("Z.MC"), test::join_records(r));
  // The 33 is a marker: a reader that left the count alone would keep it, and one that counted the
  // zero points would give 0.
  mc_curve_data().mc_npts[0] = 33;
  ASSERT_EQ(load_curve_file(dir.file("Z.MC"), kMcFormBinary), 0);
  EXPECT_EQ(mc_curve_data().mc_npts[0], 20);  // record 4 says 20; no point rebuilds it
}

TEST(CurveFile, MissingLossPartGivesItsDefaults) {
  std::vector<std::string> r = test::split_records(curve_fixture("M330.MC"));
  // Five header records and three for the curve. A file that ends here is accepted, while one that
  // ends earlier, between the records of the curve, is refused in the cases further down.
  r.resize(8);  // the curve records only
  ScratchDir dir;
  quelm::test::write_file(dir.file("NOLOSS.MC"), test::join_records(r));
  ASSERT_EQ(load_curve_file(dir.file("NOLOSS.MC"), kMcFormBinary), 0);
  const McCurveData& d = mc_curve_data();
  EXPECT_FLOAT_EQ(d.mc_base_freq, 50.0f);
  // This default belongs to reading; a reset of the store gives 3.0 for the same field.
  EXPECT_FLOAT_EQ(d.mc_cw, 0.0f);
  EXPECT_FLOAT_EQ(d.mc_spec_weight, 7.65f);
  EXPECT_FLOAT_EQ(d.mc_js_all, 2.15f);
  EXPECT_EQ(d.mc_nfreq, 0);
  EXPECT_FALSE(d.mc_loss_ok);
  EXPECT_EQ(d.mc_npts[0], 20);
}

TEST(CurveFile, TextReadLimitsTheInductionExponentBinaryReadKeepsIt) {
  ASSERT_EQ(load_curve_file(quelm::test::fixture("curves/M330.MC"), kMcFormBinary), 0);
  mc_curve_data().mc_ind_coef = 2.6f;
  ScratchDir dir;
  // Both files are written before either is read, so each holds 2.6. Reading the text form first
  // would put the limited 2.0 into the store, and a binary file saved after that could not show
  // the difference.
  ASSERT_EQ(save_curve_file(dir.file("A.MC"), kMcFormBinary), 0);
  ASSERT_EQ(save_curve_file(dir.file("A.MCA"), kMcFormText), 0);
  ASSERT_EQ(load_curve_file(dir.file("A.MC"), kMcFormBinary), 0);
  EXPECT_FLOAT_EQ(mc_curve_data().mc_ind_coef, 2.6f);
  ASSERT_EQ(load_curve_file(dir.file("A.MCA"), kMcFormText), 0);
  EXPECT_FLOAT_EQ(mc_curve_data().mc_ind_coef, 2.0f);
}

TEST(CurveFile, BinaryReadChecksTheLossTableTextReadKeepsTheFlag) {
  std::vector<std::string> r = test::split_records(curve_fixture("M330.MC"));
  // Inductions 0.5, 1.0, 1.0: not rising.
  float v = 1.0f;
  // Record index 10 holds the inductions as 4-byte values, so byte 8 is where the third one
  // starts.
  std::memcpy(r[10].data() + 8, &v, 4);
  ScratchDir dir;
  quelm::test::write_file(dir.file("B.MC"), test::join_records(r));
  ASSERT_EQ(load_curve_file(dir.file("B.MC"), kMcFormBinary), 0);
  EXPECT_FALSE(mc_curve_data().mc_loss_ok);
  ASSERT_EQ(save_curve_file(dir.file("B.MCA"), kMcFormText), 0);
  // The text form keeps what the file says.
  std::string text = quelm::test::read_file(dir.file("B.MCA"));
  // The flag is the last item of the file, which is why the search runs from the end. The table in
  // the file is still the one that does not rise, so a true flag after reading can only be the
  // file's own.
  text.replace(text.rfind('F'), 1, "T");
  quelm::test::write_file(dir.file("B.MCA"), text);
  ASSERT_EQ(load_curve_file(dir.file("B.MCA"), kMcFormText), 0);
  EXPECT_TRUE(mc_curve_data().mc_loss_ok);
}

// The braces in a message stand for the path of the file, which is known once the scratch
// directory exists.
struct BadFile {
  const char* what;
  std::string bytes;
  int form;
  const char* message;
};

// Each case damages a good reference file in one place. A binary record has a 4-byte length before
// and after its data, and in the M330 file record 4 ends at byte 136, record 5 at 160 and record 6
// at 568. A cut at 300 thus falls inside record 6 and is a data error, while cuts at 136 and 568
// fall between records and are reported as an early end.
std::vector<BadFile> bad_files() {
  std::vector<BadFile> cases;
  const std::string bin = curve_fixture("M330.MC");
  const std::string text = curve_fixture("M330.MCA");
  cases.push_back(
      {"binary cut inside the points", bin.substr(0, 300), kMcFormBinary,
       "Error in File-data (record 6 of {}: expected the B(H) points of curve 1)"});
  cases.push_back({"binary ending after the points", bin.substr(0, 568), kMcFormBinary,
                   "Error in File-data, no EOF (end of File) (the file ends after record 6 of {}, "
                   "before the reluctivity table of curve 1)"});
  cases.push_back({"binary cut after the header", bin.substr(0, 136), kMcFormBinary,
                   "Error in File-data, no EOF (end of File) (the file ends after record 4 of {}, "
                   "before the remanence, two curve parameters and the fill factor)"});
  cases.push_back({"empty file", "", kMcFormBinary,
                   "Error in File-data, no EOF (end of File) (the file {} is empty, before the "
                   "layout number)"});
  {
    std::vector<std::string> r = test::split_records(bin);
    // The record is shortened before joining, so its frame agrees with its new length and the
    // count of values is what the reader has to object to.
    r[5].resize(200);  // a point record of 50 values instead of 100
    cases.push_back(
        {"short point record", test::join_records(r), kMcFormBinary,
         "Error in File-data (record 6 of {}: expected the B(H) points of curve 1)"});
  }
  {
    std::string b = bin;
    // The first record takes 12 bytes, 4 of data and 8 of frame, so byte 12 opens the length in
    // front of record 2.
    b[12] = 'x';  // the frame of the header record
    cases.push_back({"damaged frame", b, kMcFormBinary,
                     "Error in File-data (record 2 of {}: expected the header text)"});
  }
  {
    std::vector<std::string> r = test::split_records(bin);
    test::put_i4(r[3], 0, 60);  // 60 points
    cases.push_back({"too many points", test::join_records(r), kMcFormBinary,
                     "Error in File-data, counts beyond the limits (record 4 of {}: 60 points and "
                     "45 table entries, 0 to 50 each)"});
  }
  {
    std::vector<std::string> r = test::split_records(curve_fixture("PMFAM.MC"));
    // The number of curves is the fifth 4-byte value of the family's material record, hence the
    // offset 16.
    test::put_i4(r[4], 16, 11);  // 11 curves
    cases.push_back({"too many curves", test::join_records(r), kMcFormBinary,
                     "Error in File-data, counts beyond the limits (record 5 of {}: 11 curves, 1 "
                     "to 10)"});
  }
  {
    std::string t = text;
    // The replacement is as long as the number it covers, so the columns of the line stay in place
    // and the letters are the one fault.
    t.replace(t.find("0.1000000"), 9, "abcdefghi");
    cases.push_back({"letters in a point", t, kMcFormText,
                     "Error in File-data (line 6 of {}: expected the B(H) points of curve 1)"});
  }
  {
    std::string t = curve_fixture("PMFAM.MCA");
    std::size_t line5 = 0;
    for (int i = 0; i < 4; ++i) line5 = t.find('\n', line5) + 1;
    t.replace(t.find('\n', line5) - 3, 3, " 12");
    cases.push_back({"text family of 12 curves", t, kMcFormText,
                     "Error in File-data, counts beyond the limits (line 5 of {}: 12 curves, 1 to "
                     "10)"});
  }
  {
    std::string t = text;
    t.replace(t.find("0.6500000"), 9, "0.0500000");
    cases.push_back({"a falling point", t, kMcFormText,
                     "Error in File-data, B does not rise with H (line 7 of {}: point 5 of curve 1 "
                     "(B 0.05 T, H 100 A/m) after B 0.45 T, H 80 A/m)"});
  }
  {
    std::string t = text;
    t.replace(t.find("0.1002273"), 9, "      NaN");
    cases.push_back({"a table step that is not finite", t, kMcFormText,
                     "Error in File-data, a number is not finite (line 4 of {}: the table step)"});
  }
  {
    std::string t = text;
    std::size_t line26 = 0;
    for (int i = 0; i < 25; ++i) line26 = t.find('\n', line26) + 1;
    t.replace(t.find("0.1002273", line26), 9, "      NaN");
    cases.push_back({"a table value that is not finite", t, kMcFormText,
                     "Error in File-data, a number is not finite (line 26 of {}: the reluctivity "
                     "table of curve 1)"});
  }
  {
    // A line longer than the bound of every text read is named as such (before, as a points
    // line that lacked its values).
    std::string t = text;
    std::size_t line6 = 0;
    for (int i = 0; i < 5; ++i) line6 = t.find('\n', line6) + 1;
    t.insert(line6, std::string((1u << 20) + 1, '1') + "\n");
    cases.push_back({"a line beyond the bound", t, kMcFormText,
                     "Error in File-data (line 6 of {} is longer than 1048576 characters)"});
  }
  cases.push_back({"text cut in the table", text.substr(0, 2000), kMcFormText,
                   "Error in File-data, no EOF (end of File) (the file ends inside the "
                   "reluctivity table of curve 1, after line 28 of {})"});
  return cases;
}

// The store is filled with the magnet family beforehand, whereas most of the bad files come from
// the steel curve. A read that wrote into the store before finding the fault would therefore leave
// traces in the fields compared.
TEST(CurveFile, BadFileIsRefusedWithItsMessageAndTheStoreStaysAsItWas) {
  for (const BadFile& c : bad_files()) {
    reset_state();
    ASSERT_EQ(load_curve_file(quelm::test::fixture("curves/PMFAM.MC"), kMcFormBinary), 0);
    // A copy, not a reference: a reference would follow the store and compare equal to it whatever
    // the read had done.
    const McCurveData before = mc_curve_data();
    ScratchDir dir;
    quelm::test::write_file(dir.file("BAD"), c.bytes);
    testing::internal::CaptureStderr();
    const int status = load_curve_file(dir.file("BAD"), c.form);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1) << c.what;
    // The refusal names the record or line and what it should hold (it said only "Error in
    // File-data" before).
    std::string want(c.message);
    // A message without the braces would make replace throw, since find then returns a position
    // past the end.
    want.replace(want.find("{}"), 2, dir.file("BAD"));
    EXPECT_EQ(err, want + "\n") << c.what;
    const McCurveData& after = mc_curve_data();
    EXPECT_EQ(after.mc_title, before.mc_title) << c.what;
    EXPECT_EQ(after.mc_ncurv, before.mc_ncurv) << c.what;
    EXPECT_EQ(after.mc_b, before.mc_b) << c.what;
    EXPECT_EQ(after.mc_ntab, before.mc_ntab) << c.what;
    EXPECT_EQ(after.mc_cw, before.mc_cw) << c.what;
  }
}

// The counts are stored apart from the vectors so that a case can claim more entries than it
// fills. The check takes them by reference, and nind_after is what it should leave there.
struct LossCheck {
  const char* what;
  std::vector<float> ind, freq;
  std::vector<std::vector<float>> loss;  // [f][j]
  int nind, nfreq;
  int expected, nind_after;
};

// A result of 1 stands for a usable table. The zero case drops from 2 to 0 at the last induction
// and still passes, while a drop from 1 to 0.5 does not. In the last case the count 25 is cut to
// 20, yet three inductions are filled, so the table fails.
TEST(CurveFile, LossTableCheck) {
  const LossCheck cases[] = {
      {"rising", {0.5f, 1.0f, 1.5f}, {50.0f, 100.0f}, {{1, 2, 3}, {2, 4, 6}}, 3, 2, 1, 3},
      {"inductions not rising",
       {0.5f, 1.0f, 1.0f},
       {50.0f, 100.0f},
       {{1, 2, 3}, {2, 4, 6}},
       3,
       2,
       0,
       3},
      {"frequencies not rising", {0.5f, 1.0f}, {100.0f, 50.0f}, {{1, 2}, {2, 4}}, 2, 2, 0, 2},
      {"loss falls with induction",
       {0.5f, 1.0f, 1.5f},
       {50.0f, 100.0f},
       {{1, 0.5f, 3}, {2, 4, 6}},
       3,
       2,
       0,
       3},
      {"loss falls with frequency", {0.5f, 1.0f}, {50.0f, 100.0f}, {{2, 3}, {1, 4}}, 2, 2, 0, 2},
      {"a zero loss is no fault",
       {0.5f, 1.0f, 1.5f},
       {50.0f, 100.0f},
       {{1, 2, 0}, {2, 4, 6}},
       3,
       2,
       1,
       3},
      {"no frequencies", {0.5f}, {}, {}, 1, 0, 0, 1},
      {"counts cut to 20",
       {0.5f, 1.0f, 1.5f},
       {50.0f, 100.0f, 400.0f},
       {{1, 2, 3}, {2, 4, 6}, {3, 5, 7}},
       25,
       3,
       0,
       20},
  };
  for (const LossCheck& c : cases) {
    // Keeps a longer table of the case before from filling out a shorter one.
    reset_state();
    McCurveData& d = mc_curve_data();
    for (std::size_t j = 0; j < c.ind.size(); ++j) d.mc_loss_ind[j] = c.ind[j];
    for (std::size_t f = 0; f < c.freq.size(); ++f) d.mc_loss_freq[f] = c.freq[f];
    for (std::size_t f = 0; f < c.loss.size(); ++f)
      for (std::size_t j = 0; j < c.loss[f].size(); ++j) d.mc_loss[f][j] = c.loss[f][j];
    int nind = c.nind, nfreq = c.nfreq;
    // The argument -1 picks the table of the curve store; an index from 0 on picks that of a curve
    // key, as in the next test.
    EXPECT_EQ(check_loss_table(-1, nind, nfreq), c.expected) << c.what;
    EXPECT_EQ(nind, c.nind_after) << c.what;
  }
}

TEST(CurveFile, LossTableCheckOfACurveKeyUsesThatKeysTable) {
  McKeyCurves& k = mc_key_curves();
  k.mck_loss_ind[3] = {0.5f, 1.0f};
  k.mck_loss_freq[3] = {50.0f, 100.0f};
  // Here the row is the induction and the column the frequency, the reverse of mc_loss in the
  // curve store. The check has to follow that order, or it would compare the wrong neighbours.
  k.mck_loss[3][0] = {1.0f, 2.0f};  // row 1 at 50 and 100 Hz
  k.mck_loss[3][1] = {2.0f, 4.0f};
  int nind = 2, nfreq = 2;
  EXPECT_EQ(check_loss_table(3, nind, nfreq), 1);
  EXPECT_EQ(check_loss_table(4, nind, nfreq), 0);  // key 4 has no table
}

TEST(CurveFile, NameChoosesTheFormAndOpeningSetsTheStoreForm) {
  struct Case {
    const char* name;
    int form;
  };
  // Case and trailing blanks do not matter, but the ending must be exactly the last one of the
  // file name: a directory called old.MCA or an inner .MCA leaves the form binary.
  const Case cases[] = {{"M330.MCA", kMcFormText},     {"dir/m330.mca   ", kMcFormText},
                        {"M330.Mca", kMcFormText},     {"M330.MC", kMcFormBinary},
                        {"M330", kMcFormBinary},       {"old.MCA/M330", kMcFormBinary},
                        {"M330.MCAX", kMcFormBinary},  {"M330.MCA.MC", kMcFormBinary}};
  for (const Case& c : cases) EXPECT_EQ(mc_form_of_name(c.name), c.form) << c.name;

  ScratchDir dir;
  // The marker matters for the second name: opening M330.MC has to turn the text form back to
  // binary.
  mc_curve_data().mc_file_form = kMcFormText;  // each opening sets it from the name
  for (const char* name : {"M330.MCA", "M330.MC"}) {
    quelm::test::write_file(dir.file(name), curve_fixture(name));
    int unit = open_mc_file(dir.file(name));
    // A unit above zero means the file is open, and the read below depends on it. A name that
    // cannot be opened gives zero or less, as the last line of the test checks.
    ASSERT_GT(unit, 0) << name;
    const int form = mc_curve_data().mc_file_form;
    EXPECT_EQ(form, mc_form_of_name(name));
    EXPECT_EQ(manage_mc_data(kMcRead, unit, form), 0) << name;
    std::string closed;
    io::file_close(unit, closed, 1, 1);
    EXPECT_EQ(mc_curve_data().mc_title, "M330-50A  0.5 mm  non-oriented") << name;
    EXPECT_EQ(mc_curve_data().mc_npts[0], 20) << name;
  }
  EXPECT_LE(open_mc_file(dir.file("nothing.MCA")), 0);
}

}  // namespace
}  // namespace quelm::model
