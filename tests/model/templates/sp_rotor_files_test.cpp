// The keyword file "*.ein" and the transfer file "*.FEM" of the salient-pole rotor.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/templates/sp_rotor_files.h"
#include "sp_rotor_fixture.h"

namespace quelm::model::test {
namespace {

// Adds free-form file text to the base fixture, whose own writer puts out well-formed keyword
// lines and so cannot supply the malformed ones tried here. Tests hand their text to read_text()
// and then look the result up by keyword or by its place in the record.
class SpRotorFiles : public SpRotorTest {
 protected:
  // Reads an input file of the given text (and a transfer file with IE0 = 5).
  int read_text(const std::string& text, std::string& message) {
    // The record must hold the path before the reading starts, because the transfer file is looked
    // for under the same folder and stem, here case.FEM.
    sp().sp_ein_file = dir_.file("case.ein");
    quelm::test::write_file(sp().sp_ein_file, text);
    quelm::test::write_file(dir_.file("case.FEM"), "   IE0 = 5. ! x\n");
    // Table rows share one record: a row that expects 0.0 may follow one that stored 6300, so
    // nothing of the earlier row may survive into the next reading.
    sp_clear_target_set(sp());
    return sp_read_input_files(sp(), message);
  }
  // The position of a keyword in kSpKeyTable1 is also the position of its value in sp_ein_values.
  // Keywords of the second table are not found here; a miss fails the test and returns -1.
  double ein(const char* key) const {
    for (std::size_t k = 0; k < kSpKeyTable1.size(); ++k)
      if (kSpKeyTable1[k] == key) return state().model.sp_rotor->sp_ein_values[k];
    ADD_FAILURE() << key;
    return -1.0;
  }
};

// The value field is the 28 characters after the equals sign: 26 blanks and "12345" leave "12",
// hence 12. Blanks within the field are dropped, so "63 00." reads as 6300. The keyword needs a
// blank on both sides, which also keeps DELTA apart from BDELTA and DELTAG.
TEST_F(SpRotorFiles, KeywordLinesAreReadByTheirBlanksEqualsSignAndCommentMark) {
  struct Case {
    const char* name;
    std::string text;
    const char* key;
    double value;
  } cases[] = {
      {"keyword line", "   UN = 6300. ! x\n", "UN", 6300.0},
      {"no blank before the equals sign", "   UN= 6300. ! x\n", "UN", 0.0},
      {"keyword in column 1", "UN = 6300. ! x\n", "UN", 0.0},
      {"no comment mark", "   UN = 6300.\n", "UN", 0.0},
      {"comment mark before the value", "   UN = ! 6300.\n", "UN", 0.0},
      {"whole number", "   UN = 6300 ! x\n", "UN", 6300.0},
      {"exponent", "   UN = 6.3E3 ! x\n", "UN", 6300.0},
      {"blanks inside the field", "   UN = 63 00. ! x\n", "UN", 6300.0},
      {"28 characters count", "   UN =" + std::string(26, ' ') + "12345 ! x\n", "UN", 12.0},
      {"DELTA alone", "   DELTA = 0.005 ! x\n", "DELTA", 0.005},
      {"DELTA does not set BDELTA", "   DELTA = 0.005 ! x\n", "BDELTA", 0.0},
      {"DELTA does not set DELTAG", "   DELTA = 0.005 ! x\n", "DELTAG", 0.0},
      {"two keywords, first", "   UN IDRE = 7. ! x\n", "UN", 7.0},
      {"two keywords, second", "   UN IDRE = 7. ! x\n", "IDRE", 7.0},
      {"the later line wins", "   P = 2 ! x\n   P = 3 ! y\n", "P", 3.0},
      {"lines after the 400th", std::string(400, '\n') + "   P = 3 ! x\n", "P", 0.0},
      {"line 400", std::string(399, '\n') + "   P = 3 ! x\n", "P", 3.0},
      {"only blank lines", "      \n   \n", "UN", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string message;
    // A line that does not have the expected form is skipped, not refused, so the status is 0 even
    // for rows whose value stays 0.0.
    ASSERT_EQ(read_text(c.text, message), 0) << message;
    EXPECT_EQ(ein(c.key), c.value);
  }
}

// Curve names are kept as text without the blanks around them, so a shaft entry of 0 arrives as
// the string "0" and not as a number.
TEST_F(SpRotorFiles, CurveNamesAndTheSecondKeyTableGoToTheirPlaces) {
  std::string message;
  ASSERT_EQ(read_text("   MAG_SZMAG =   M330.MC   ! teeth\n"
                      "   XDS_g/XDSS_g = 1 ! flag\n"
                      "   COEFF_S = 0.2 ! x\n"
                      "   BHNG = 0.05 ! neck\n"
                      "   HHAMU = 0.01 ! head\n"
                      "   MAG_WELLE = 0 ! no shaft\n",
                      message),
            0);
  EXPECT_EQ(sp().sp_curve_names[0], "M330.MC");
  EXPECT_EQ(sp().sp_curve_names[5], "0");
  EXPECT_EQ(sp().sp_extra_values[0], 1.0);
  EXPECT_EQ(sp().sp_extra_values[8], 0.2);
  EXPECT_EQ(sp().sp_extra_values[32], 0.05);
  EXPECT_EQ(sp().sp_extra_values[38], 0.01);
  // This 5 comes from the transfer file that read_text() writes beside the input file.
  EXPECT_EQ(sp().sp_fem_values[0], 5.0);
}

// An empty line gives 1023 when blanks are counted, the same as a line of 1024 blanks, so a caller
// can treat both as blank by one comparison.
TEST_F(SpRotorFiles, LeadingCountStopsAt1023) {
  struct Case {
    std::string line;
    char c;
    int count;
  } cases[] = {
      {std::string(1024, ' '), ' ', 1023}, {"", ' ', 1023},   {"   UN", ' ', 3},
      {"UN", ' ', 0},                      {"xxa", 'x', 2},   {std::string(2000, 'x'), 'x', 1023},
  };
  for (const Case& c : cases) EXPECT_EQ(sp_line_leading_count(c.line, c.c), c.count) << c.line;
}

// The extension is what follows the last dot of the file name: m.b.ein keeps "m.b", and the dot in
// the folder gen.v2 is left alone. Both slash and backslash end a folder name.
TEST_F(SpRotorFiles, TheTransferFileLiesBesideTheInputFile) {
  EXPECT_EQ(sp_fem_path("/data/gen/machine1.ein"), "/data/gen/machine1.FEM");
  EXPECT_EQ(sp_fem_path("/data/gen/machine1.e"), "/data/gen/machine1.FEM");
  EXPECT_EQ(sp_fem_path("/data/gen.v2/machine1"), "/data/gen.v2/machine1.FEM");
  EXPECT_EQ(sp_fem_path("C:\\gen\\m.b.ein"), "C:\\gen\\m.b.FEM");
  std::string message;
  ASSERT_EQ(read_files(message, "machine1.ein"), 0) << message;
  EXPECT_EQ(sp().sp_fem_file, dir_.file("machine1.FEM"));
  EXPECT_EQ(sp().sp_fem_values[1], 12.5);
}

TEST_F(SpRotorFiles, OnlyTheFirst50LinesOfTheTransferFileAreSearched) {
  for (int line : {50, 51}) {
    SCOPED_TRACE(line);
    sp().sp_ein_file = dir_.file("t.ein");
    quelm::test::write_file(sp().sp_ein_file, "   UN = 1. ! x\n");
    quelm::test::write_file(dir_.file("t.FEM"),
                            std::string(static_cast<std::size_t>(line - 1), '\n') +
                                "   IE0 = 120. ! x\n");
    sp_clear_target_set(sp());
    std::string message;
    ASSERT_EQ(sp_read_input_files(sp(), message), 0);
    EXPECT_EQ(sp().sp_fem_values[0], line == 50 ? 120.0 : 0.0);
  }
}

TEST_F(SpRotorFiles, FailuresNameTheFileAndKeepWhatTheyShould) {
  std::string message;
  // A stale value shows that a missing input file leaves zeros behind and not the numbers of an
  // earlier machine.
  sp().sp_ein_values[0] = 99.0;
  sp().sp_ein_file = dir_.file("missing.ein");
  sp_clear_target_set(sp());
  EXPECT_EQ(sp_read_input_files(sp(), message), 1);
  EXPECT_EQ(message, kSpE43);
  EXPECT_EQ(sp().sp_ein_values[0], 0.0);

  // No alone.FEM exists, so the reading gets through the input file and fails at the second step.
  sp().sp_ein_file = dir_.file("alone.ein");
  quelm::test::write_file(sp().sp_ein_file, "   UN = 6300. ! x\n");
  EXPECT_EQ(sp_read_input_files(sp(), message), 1);
  EXPECT_EQ(message, kSpE45);
  EXPECT_EQ(sp().sp_ein_values[0], 6300.0);  // the input file's values stay

  EXPECT_EQ(read_text("   UN = 6300. ! x\n   P = two ! x\n", message), 1);
  EXPECT_EQ(message, "E44: The *.ein file cannot be read! P in line 2");
  EXPECT_EQ(sp().sp_ein_values[0], 0.0);

  sp().sp_ein_file = dir_.file("bad.ein");
  quelm::test::write_file(sp().sp_ein_file, "   UN = 6300. ! x\n");
  quelm::test::write_file(dir_.file("bad.FEM"), "\n   XN = 12.5 Ohm ! x\n");
  EXPECT_EQ(sp_read_input_files(sp(), message), 1);
  EXPECT_EQ(message, "E46: The *.FEM file cannot be read! XN in line 2");

  // A folder in place of the input file cannot be opened as one.
  std::filesystem::create_directory(dir_.file("folder.ein"));
  sp().sp_ein_file = dir_.file("folder.ein");
  EXPECT_EQ(sp_read_input_files(sp(), message), 1);
  EXPECT_EQ(message, kSpE43);
}

// A value that is not finite sized the rotor from it (NaN and infinities were kept): both
// files refuse it with its keyword and line, the input file's values cleared as for any E44.
TEST_F(SpRotorFiles, ValuesThatAreNotFiniteAreRefusedWithTheirKeywordAndLine) {
  // 1e400 is written as a plain number but exceeds the range of a double, about 1.8e308, so it is
  // refused like the spelled-out infinities.
  for (const char* value : {"nan", "-inf", "Infinity", "1e400"}) {
    SCOPED_TRACE(value);
    std::string message;
    EXPECT_EQ(read_text("   UN = 6300. ! x\n\n   P = " + std::string(value) + " ! x\n", message),
              1);
    EXPECT_EQ(message, "E44: The *.ein file cannot be read! P in line 3: a number is not finite");
    EXPECT_EQ(ein("UN"), 0.0);
    sp().sp_ein_file = dir_.file("bad.ein");
    // The input file is valid this time, so the failure can come from the transfer file alone.
    quelm::test::write_file(sp().sp_ein_file, "   UN = 6300. ! x\n");
    quelm::test::write_file(dir_.file("bad.FEM"), "   XN = " + std::string(value) + " ! x\n");
    EXPECT_EQ(sp_read_input_files(sp(), message), 1);
    EXPECT_EQ(message, "E46: The *.FEM file cannot be read! XN in line 1: a number is not finite");
  }
}

TEST_F(SpRotorFiles, AfterABuiltModelTheReadingGoesIntoTheReRereadSet) {
  std::string message;
  ASSERT_EQ(read_files(message), 0);
  const std::array<double, 50> built = sp().sp_ein_values;
  // The flag has to be set before read_files(), which clears the target set and then reads: both
  // steps must turn to the sp_new_ members, or the values of the built model would be lost.
  sp().sp_model_built = 1;
  machine["DA1"] = "1.2";
  ASSERT_EQ(read_files(message), 0);
  EXPECT_EQ(sp().sp_ein_values, built);
  EXPECT_EQ(sp().sp_new_ein_values[8], 1.2);
  EXPECT_EQ(sp().sp_new_fem_values[0], 120.0);
  EXPECT_EQ(sp().sp_new_curve_names[0], curve);
}

}  // namespace
}  // namespace quelm::model::test
