// The script commands on binary curve files: recalc_mag_curve mixes the solid iron's curve for
// a new fill factor and writes the file back with new loss parameters; read_mag_curve_data
// appends the parameters of a file to Mag_Kenn_Param.txt.
#include "qsl/commands/curve_file_commands.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "model/materials/mc_curve_data.h"
#include "model/mc_test_helpers.h"
#include "qsl_fixture.h"

namespace quelm::qsl::test {
namespace mag_curve_commands_test {
namespace {

// Single precision, so that the expected inductions below are formed with the precision of the
// stored float points and EXPECT_FLOAT_EQ can hold.
constexpr float kMu0 = 1.2566371e-6f;

// The tests work on curve files in the fixture's working folder. Loading and saving both go
// through the one curve store behind mc_curve_data(), so each load overwrites what the store held
// before.
class MagCurveCommands : public QslFixture {
 protected:
  // The steel of the fixtures (fill factor 0.97) under `name` in the working folder.
  void steel(const std::string& name) {
    quelm::test::write_file(file(name), model::test::curve_fixture("M330.MC"));
  }
  // The steel written again with the curve kind `kind`.
  void steel_of_kind(const std::string& name, int kind) {
    steel(name);
    // The kind is changed by way of the store: load fills it, one field is patched, save writes
    // the whole curve back under the same name. The points and the fill factor stay those of the
    // steel.
    ASSERT_EQ(model::test::load_curve_file(file(name), model::kMcFormBinary), 0);
    model::mc_curve_data().mcrtyp = kind;
    ASSERT_EQ(model::test::save_curve_file(file(name), model::kMcFormBinary), 0);
  }
  // The curve store read from the file.
  model::McCurveData read_back(const std::string& name) {
    EXPECT_EQ(model::test::load_curve_file(file(name), model::kMcFormBinary), 0) << name;
    // Returned by value on purpose: a test keeps this copy as its old state while later loads
    // overwrite the store.
    return model::mc_curve_data();
  }
  void expect_error(const std::string& code, const std::string& error) {
    // The log grows over the whole test, so only the text added by this call is searched; an equal
    // message from an earlier call cannot satisfy the check. The closing line break in the pattern
    // rejects a message with further text behind it.
    const std::size_t before = log().size();
    EXPECT_TRUE(command_error(run(code))) << code;
    const std::string added = log().substr(before);
    EXPECT_NE(added.find("ERROR: " + error + "\n"), std::string::npos) << code << "\n" << added;
  }
};

// The example of the command reference runs as it stands, on the curve file of examples/ in
// the working folder.
TEST_F(MagCurveCommands, TheExampleOfTheCommandReferenceRuns) {
  const std::string page = quelm::test::read_file(std::string(QUELM_SOURCE_DIR) + "/docs/commands.md");
  const std::size_t section = page.find("### `recalc_mag_curve`");
  ASSERT_NE(section, std::string::npos);
  // The search starts at the heading of the command, so a Lua block further up the page is not
  // taken. The 7 is the length of the opening fence with its line break.
  const std::size_t start = page.find("```lua\n", section) + 7;
  const std::string example = page.substr(start, page.find("```", start) - start);
  ASSERT_NE(example.find("recalc_mag_curve("), std::string::npos) << example;
  quelm::test::write_file(file("M330.MC"),
                          quelm::test::read_file(std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC"));
  EXPECT_EQ(run(example), "") << example << log();
  // The first line of the list is 18 characters long: two blanks, 11 characters of number, four
  // blanks and the line break. 0.949999988 is 0.95 in single precision, written with nine digits.
  EXPECT_EQ(quelm::test::read_file(file("Mag_Kenn_Param.txt")).substr(0, 18), "  0.949999988    \n");
}

TEST_F(MagCurveCommands, NewFillFactorMixesTheSolidIronWithTheGaps) {
  steel("M330.MC");
  const model::McCurveData old = read_back("M330.MC");
  ASSERT_FLOAT_EQ(old.mc_fillf, 0.97f);
  // After the name come fill factor, specific weight, base frequency and base induction, then the
  // hysteresis and eddy coefficients, their two frequency exponents and the induction coefficient.
  // The negative values show which of them lose their sign.
  ASSERT_EQ(run("r = recalc_mag_curve('M330.MC', 0.95, 0, 0, 0, -2, 3, -1.1, 1.5, -1)"), "")
      << log();
  EXPECT_EQ(eval("r"), "0");
  EXPECT_FALSE(std::filesystem::exists(file("M330.MC.saving")));
  const model::McCurveData d = read_back("M330.MC");
  EXPECT_FLOAT_EQ(d.mc_fillf, 0.95f);
  EXPECT_EQ(d.mc_recalc, 1);
  EXPECT_EQ(d.mcrtyp, model::kCurveSoftIron);
  // Zero keeps the file's base values and specific weight; the coefficients are stored as
  // their absolute values, the induction coefficient as given.
  EXPECT_EQ(d.mc_base_freq, old.mc_base_freq);
  EXPECT_EQ(d.mc_base_ind, old.mc_base_ind);
  EXPECT_EQ(d.mc_spec_weight, old.mc_spec_weight);
  EXPECT_EQ(d.mc_ch, 2.0f);
  EXPECT_EQ(d.mc_cw, 3.0f);
  EXPECT_EQ(d.mc_hyst_fcoef, 1.1f);
  EXPECT_EQ(d.mc_eddy_fcoef, 1.5f);
  EXPECT_EQ(d.mc_ind_coef, -1.0f);
  // The points below the saturation fit: 0.95 B_solid + 0.05 mu0 H with the solid iron's
  // B_solid = (B - 0.03 mu0 H) / 0.97.
  int compared = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(old.mc_npts[0]); ++i) {
    const float b = old.mc_b[0][i], h = old.mc_h[0][i];
    // The points are taken from the lowest upwards and the loop ends at the first one of 1.5 T or
    // more, where the mixing rule alone no longer gives the stored value.
    if (b >= 1.5f) break;
    // For example, 1 T at 100 A/m and fill factor 0.97 gives 1.03092 T in the solid iron, and
    // 0.97938 T after mixing for 0.95.
    const float solid = (b - (1.0f - 0.97f) * kMu0 * h) / 0.97f;
    EXPECT_FLOAT_EQ(d.mc_b[0][i], 0.95f * solid + (1.0f - 0.95f) * kMu0 * h) << i;
    EXPECT_EQ(d.mc_h[0][i], h) << i;
    ++compared;
  }
  // Keeps the loop from passing without having compared enough points.
  EXPECT_GT(compared, 5);
}

TEST_F(MagCurveCommands, ZeroFillFactorKeepsTheFilesAndRebuildsTheSamePoints) {
  steel("M330.MC");
  const model::McCurveData old = read_back("M330.MC");
  ASSERT_EQ(run("recalc_mag_curve('M330.MC', 0, 7.7, 60, 1.0, 1, 1, 1, 1, 2)"), "") << log();
  const model::McCurveData d = read_back("M330.MC");
  EXPECT_FLOAT_EQ(d.mc_fillf, 0.97f);
  EXPECT_EQ(d.mc_spec_weight, 7.7f);
  EXPECT_EQ(d.mc_base_freq, 60.0f);
  EXPECT_EQ(d.mc_base_ind, 1.0f);
  // With the factor unchanged, unmixing and mixing cancel except for float rounding, hence the
  // tolerance. The first six points lie below 1.5 T, as the count in the test above requires.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(d.mc_b[0][i], old.mc_b[0][i], 1e-6) << i;
}

TEST_F(MagCurveCommands, RefusedFilesStayAsTheyWere) {
  steel_of_kind("MAGNET.MC", model::kCurveMagnet);
  quelm::test::write_file(file("PMFAM.MC"), model::test::curve_fixture("PMFAM.MC"));
  // A file of the conversion holds the fill factor 0.
  quelm::test::write_file(file("CONV.MC"), model::test::curve_fixture("OLDFMT_NO_1.MC"));
  steel("EMPTY.MC");
  ASSERT_EQ(model::test::load_curve_file(file("EMPTY.MC"), model::kMcFormBinary), 0);
  // Only the point counts are cleared; kind and fill factor remain those of a valid steel, so the
  // missing points are the reason for the refusal.
  model::mc_curve_data().mc_npts.fill(0);
  ASSERT_EQ(model::test::save_curve_file(file("EMPTY.MC"), model::kMcFormBinary), 0);
  struct Case {
    const char* name;
    const char* error;
  };
  const Case cases[] = {
      {"MAGNET.MC", "Not implemented!!"},
      {"PMFAM.MC", "Not implemented!!"},
      {"CONV.MC", "Fill factor of the file must be above 0!!"},
      {"EMPTY.MC", "Curve does not exist!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = quelm::test::read_file(file(c.name));
    // The requested factor 0.9 is valid for each case, so the message about the fill factor
    // concerns the one in the file, by which the unmixing divides.
    expect_error("recalc_mag_curve('" + std::string(c.name) + "', 0.9, 0, 0, 0, 1, 1, 1, 1, 2)",
                 std::string("recalc_mag_curve(), ") + c.error);
    EXPECT_EQ(quelm::test::read_file(file(c.name)), before);
  }
}

TEST_F(MagCurveCommands, CurveRecalculatedForAcStaysMarked) {
  steel_of_kind("AC.MC", model::kCurveSoftIronAc);
  ASSERT_EQ(run("recalc_mag_curve('AC.MC', 0.95, 0, 0, 0, 1, 1, 1, 1, 2)"), "") << log();
  // The soft iron of the first recalculation stays kCurveSoftIron; the AC kind must not be reset
  // to it.
  EXPECT_EQ(read_back("AC.MC").mcrtyp, model::kCurveSoftIronAc);
}

TEST_F(MagCurveCommands, NamesAreReadAsGivenAndWrittenIntoTheWorkingFolder) {
  std::filesystem::create_directory(file("sub"));
  steel("sub/FROM.MC");
  steel("BARE");
  // The folder part counts for reading only: the result goes to FROM.MC in the working folder.
  ASSERT_EQ(run("recalc_mag_curve('sub/FROM.MC', 0.95, 0, 0, 0, 1, 1, 1, 1, 2)"), "") << log();
  EXPECT_FLOAT_EQ(read_back("FROM.MC").mc_fillf, 0.95f);
  EXPECT_FLOAT_EQ(read_back("sub/FROM.MC").mc_fillf, 0.97f) << "the file read stays";
  // The name is read without an extension, but the result is written with .MC added.
  ASSERT_EQ(run("recalc_mag_curve('BARE', 0.9, 0, 0, 0, 1, 1, 1, 1, 2)"), "") << log();
  EXPECT_FLOAT_EQ(read_back("BARE.MC").mc_fillf, 0.9f);
}

TEST_F(MagCurveCommands, AFileThatCannotBeReplacedIsKept) {
  std::filesystem::create_directory(file("sub"));
  steel("sub/X.MC");
  // A plain file cannot take the place of a directory, whatever rights the user running the test
  // has.
  std::filesystem::create_directory(file("X.MC"));  // the target cannot be replaced
  expect_error("recalc_mag_curve('sub/X.MC', 0.95, 0, 0, 0, 1, 1, 1, 1, 2)",
               "recalc_mag_curve(), Cannot write ./X.MC");
  EXPECT_TRUE(std::filesystem::is_directory(file("X.MC")));
  // The side file must be gone after a failure too, not only after a success.
  EXPECT_FALSE(std::filesystem::exists(file("X.MC.saving")));
}

TEST_F(MagCurveCommands, MissingFileIsReportedAndNothingIsWritten) {
  expect_error("recalc_mag_curve('NONE.MC', 0.95, 0, 0, 0, 1, 1, 1, 1, 2)",
               "recalc_mag_curve(), Cannot open ./NONE.MC");
  expect_error("read_mag_curve_data('NONE.MC')", "read_mag_curve_data(), Cannot open ./NONE.MC");
  EXPECT_FALSE(std::filesystem::exists(file("NONE.MC")));
  EXPECT_FALSE(std::filesystem::exists(file("Mag_Kenn_Param.txt")));
  EXPECT_NE(run("recalc_mag_curve('M330.MC', 0.95)"), "") << "all ten arguments are needed";
}

// Runs a python3 script; its status and output.
int run_python(const std::string& script, std::string& out) {
  // Standard error is joined to the output, so a failed assertion in the script shows its
  // traceback in the test message. The text is appended to out, which the caller passes in empty.
  FILE* pipe = ::popen(("python3 " + script + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  const int status = ::pclose(pipe);
  // The exit code of the script, or -1 if it ended in another way, such as by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(MagCurveCommands, TwoReadsAppendTwoIdenticalBlocks) {
  steel("M330.MC");
  ASSERT_EQ(run("recalc_mag_curve('M330.MC', 0.95, 7.6, 60, 1.0, 1.1, 0.4, 1.2, 2.0, 1.9)\n"
                "a = read_mag_curve_data('M330.MC')\n"
                "b = read_mag_curve_data('M330.MC')\n"),
            "")
      << log();
  // A read gives 0 on success and 1 for a file it cannot open, so the sum is 0 only if neither
  // read failed.
  EXPECT_EQ(eval("a + b"), "0");
  const std::string got = quelm::test::read_file(file("Mag_Kenn_Param.txt"));
  // The whole list is compared, blanks and line breaks included.
  EXPECT_EQ(got, model::test::curve_fixture("MAG_KENN_PARAM.txt"));
  // The store is left as read.
  EXPECT_FLOAT_EQ(model::mc_curve_data().mc_fillf, 0.95f);
  // A reader of the list: the values of each block of ten lines.
  quelm::test::write_file(file("read.py"),
                          "lines = open('Mag_Kenn_Param.txt').read().split('\\n')\n"
                          "for block in (lines[0:10], lines[10:20]):\n"
                          "    assert block[9] == ' '\n"
                          "    print(' '.join('%g' % float(v) for v in block[:9]))\n");
  std::string out;
  ASSERT_EQ(run_python(file("read.py"), out), 0) << out;
  // The %g format rounds to six digits, so 0.949999988 appears as 0.95. The values stand in the
  // order of the command's arguments.
  EXPECT_EQ(out, "0.95 7.6 60 1 1.1 0.4 1.2 2 1.9\n0.95 7.6 60 1 1.1 0.4 1.2 2 1.9\n");
}

TEST_F(MagCurveCommands, DirectFunctionsGiveTheStatusAndMessage) {
  steel("M330.MC");
  // Starts with text, so that the check after the call proves that success clears the message.
  std::string message = "old";
  EXPECT_EQ(recalc_mag_curve_direct("M330.MC", {0.95f, 0, 0, 0, 1, 1, 1, 1, 2}, message), 0);
  EXPECT_EQ(message, "");
  EXPECT_EQ(read_mag_curve_data_direct("M330.MC", message), 0);
  EXPECT_EQ(message, "");
  EXPECT_EQ(read_mag_curve_data_direct("NONE.MC", message), 1);
  // The direct call gives the bare message; the script command puts its own name in front of it.
  EXPECT_EQ(message, "Cannot open ./NONE.MC");
}

}  // namespace
}  // namespace mag_curve_commands_test
}  // namespace quelm::qsl::test
