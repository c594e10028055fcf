// Script material commands that name a magnetisation-curve file take it in either form: binary
// records (".MC") or text (".MCA", in any letter case). The same curve gives the same field in
// both forms, and a file that is not there is still reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/materials/mc_curve_data.h"
#include "model/mc_test_helpers.h"
#include "qsl_fixture.h"
#include "solved_block_model.h"

namespace quelm::qsl::test {
namespace curve_file_form_commands_test {
namespace {

// A 40 mm block in a 120 mm air box with zero potential on the border, and a coil of 50 turns
// whose thin sides stand in the air on both sides of the block.
const std::string kBlockModel = std::string(kBlockInAirBox) + kBlockCoil + kAirBoxBorder;

std::string steel_block(const std::string& curve_file) {
  return "def_mat_fm_nlin(20, 20, 4, '" + curve_file + "', 100)";
}

class CurveFileFormTest : public QslFixture {
 protected:
  // Starts again from the default state in the same folder.
  void restart() {
    TearDown();
    SetUp();
  }
  // The steel curve of the fixtures as a text file.
  void write_text_steel(const std::string& name) {
    quelm::test::write_file(file(name), model::test::curve_fixture("M330.MCA"));
  }
  // The values of a text curve file, as read, written as binary records.
  void write_binary_from(const std::string& text_name, const std::string& binary_name) {
    ASSERT_EQ(model::test::load_curve_file(file(text_name), model::kMcFormText), 0);
    ASSERT_EQ(model::test::save_curve_file(file(binary_name), model::kMcFormBinary), 0);
  }
  void expect_refused(const std::string& code, const std::string& error) {
    const std::size_t before = log().size();
    EXPECT_TRUE(command_error(run(code))) << code;
    const std::string added = log().substr(before);
    EXPECT_NE(added.find("ERROR: " + error + "\n"), std::string::npos) << code << "\n" << added;
  }
};

TEST_F(CurveFileFormTest, NonlinearSteelGivesTheSameFieldFromTextOrBinaryCurveFile) {
  struct Case {
    const char* file;
    int form;
  };
  const Case cases[] = {{"steel_bin.MC", model::kMcFormBinary},
                        {"steel_text.MCA", model::kMcFormText},
                        {"steel_lower.mca", model::kMcFormText}};
  std::vector<std::string> fields;
  for (const Case& c : cases) {
    restart();
    write_text_steel("steel_text.MCA");
    write_text_steel("steel_lower.mca");
    write_binary_from("steel_text.MCA", "steel_bin.MC");
    ASSERT_EQ(run(kBlockModel + steel_block(c.file)), "") << c.file << "\n" << log();
    ASSERT_EQ(run("passes = calc_field_single({maxit = 25, maxcop = 0.5, permode = 'reset'})\n"
                  "b1 = induc_xy(20, 20)\n"
                  "b2, bx2, by2 = induc_xy(5, 35)\n"),
              "")
        << c.file << "\n" << log();
    EXPECT_EQ(model::mc_curve_data().mc_file_form, c.form) << c.file;
    EXPECT_GT(std::stoi(eval("passes")), 1) << c.file;  // the curve makes it iterate
    EXPECT_GT(std::stod(eval("b1")), 0.01) << c.file;
    fields.push_back(eval("string.format('%d %.9g %.9g %.9g', passes, b1, bx2, by2)"));
  }
  for (std::size_t i = 1; i < fields.size(); ++i)
    EXPECT_EQ(fields[i], fields[0]) << cases[i].file;
}

TEST_F(CurveFileFormTest, WindingMaterialTakesATextCurveFile) {
  write_text_steel("steel_text.MCA");
  ASSERT_EQ(run(kBlockModel), "") << log();
  ASSERT_EQ(run("def_wdg_material_nl(1, 56e6, 'steel_text.MCA', 50, 100)"), "") << log();
  EXPECT_EQ(model::mc_curve_data().mc_file_form, model::kMcFormText);
}

TEST_F(CurveFileFormTest, MissingCurveFileIsReportedInEitherForm) {
  ASSERT_EQ(run(kBlockModel), "") << log();
  // The file is named with where it was looked for: the working folder, or the folder the
  // name gives.
  struct Case {
    const char* name;
    const char* missing;
  } cases[] = {{"nothing.MC", "nothing.MC (in the working folder)"},
               {"nothing.MCA", "nothing.MCA (in the working folder)"},
               {"nothing.mca", "nothing.mca (in the working folder)"},
               {"nothing", "nothing.MC (in the working folder)"},
               {"steel/nothing", "steel/nothing.MC"}};
  for (const Case& c : cases) {
    const std::string missing = "MCV-File not found: " + std::string(c.missing);
    const std::string name = c.name;
    expect_refused(steel_block(name), "def_mat_fm_nlin(), " + missing);
    expect_refused("def_wdg_material_nl(1, 56e6, '" + name + "', 50, 100)",
                   "def_wdg_material_lin(), " + missing);
    expect_refused("def_mat_pm_nlin(20, 20, 1, '" + name + "', 90, 3, 0, 100)",
                   "def_mat_pm_nlin(), " + missing);
  }
}

}  // namespace
}  // namespace curve_file_form_commands_test
}  // namespace quelm::qsl::test
