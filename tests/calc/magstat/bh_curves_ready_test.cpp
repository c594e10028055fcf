// Magnetisation curves made ready before a field solution: a linear model needs no file, a
// nonlinear one gets its curves and its iteration limit, and a curve file that cannot be read
// is reported and stops the nonlinear solution, unless curves read before stay in use.
#include "calc/magstat/bh_curves_ready.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "calc/solver/solver_control.h"
#include "io/files/file_dirs.h"
#include "model/db/db_superelements.h"
#include "model/db_test_helpers.h"
#include "model/materials/mc_attach.h"
#include "model/materials/mc_calc_curves.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_key_curves.h"
#include "model/mc_test_helpers.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace bh_curves_ready_test {
namespace {

// The start values, -1 and "-", are ones no test expects, so an expected 0 or empty string shows
// that the call really wrote it.
struct Ready {
  int status = -1;
  std::string message = "-", names = "-", shown;
};

// Runs load_bh_curves with stderr captured, so that the printed text can be checked apart from the
// returned message. The default length of 80 exceeds both message texts the tests compare (61 and
// 68 characters), so only a test that passes a smaller length sees a cut.
Ready load(int message_length = 80) {
  Ready r;
  testing::internal::CaptureStderr();
  r.status = load_bh_curves(r.message, message_length, r.names).code;
  r.shown = testing::internal::GetCapturedStderr();
  return r;
}

// A region of two triangles with the curve key.
void region_with_curve(int key) {
  const int se = model::test::add_se();
  const int n1 = model::test::add_node(0.0f, 0.0f), n2 = model::test::add_node(0.01f, 0.0f);
  const int n3 = model::test::add_node(0.01f, 0.01f), n4 = model::test::add_node(0.0f, 0.01f);
  model::test::add_element(1, se, {n1, n2, n3});
  model::test::add_element(1, se, {n1, n3, n4});
  int s = se;
  // The superelement is read back first and only its curve key changed, so the rewrite keeps its
  // other fields. Key 0 leaves the region linear.
  model::SeFields f;
  model::read_se(2, s, f);
  f.mcv_typ = key;
  model::rewr_se(se, f);
}

class CurvesReady : public testing::Test {
 protected:
  // The steel curve attached and given to a region; its path.
  std::string steel_region() {
    const std::string path = dir_.file("M330.MC");
    int key = 0;
    std::string message;
    // A function that returns a value cannot use ASSERT_EQ, so a failed attach is recorded here
    // and the test runs on.
    EXPECT_EQ(model::test::attach_steel_curve(path, key, message), 0) << message;
    region_with_curve(key);
    return path;
  }

  quelm::test::ScratchDir dir_;
};

TEST_F(CurvesReady, LinearModelGetsOnePassWithoutAnyFile) {
  region_with_curve(0);
  control().nonlin_flag = 1;  // a stale flag is refreshed from the superelements
  const Ready r = load();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(r.shown, "");
  EXPECT_EQ(state().calc.solver->maxit, 1);
  EXPECT_EQ(control().nonlin_flag, 0);
}

TEST_F(CurvesReady, IterationLimitFollowsTheRequestedIterations) {
  steel_region();
  struct Case {
    float requested;
    int maxit;
  };
  // The request is rounded to the nearest integer and kept if it lies in 2 to 300; anything else
  // gives 300. So 12.4 becomes 12 and 299.6 becomes 300, while 301, 0, -5 and also 1 give 300: a
  // request for one iteration does not make a nonlinear model run a single pass.
  const Case cases[] = {{1.0f, 300},   {250.0f, 250}, {301.0f, 300}, {12.4f, 12},
                        {299.6f, 300}, {2.0f, 2},     {0.0f, 300},   {-5.0f, 300}};
  for (const Case& c : cases) {
    state().calc.fe_contr->num_nonl_it = c.requested;
    const Ready r = load();
    EXPECT_EQ(r.status, 0) << r.names;
    EXPECT_EQ(state().calc.solver->maxit, c.maxit) << c.requested;
    EXPECT_EQ(model::mc_loaded_flag(), 1);
    EXPECT_EQ(control().nonlin_flag, 1);
  }
}

TEST_F(CurvesReady, MissingCurveFileIsReportedAndNoNonlinearSolutionRuns) {
  const std::string path = steel_region();
  // The file must exist while the curve is attached, and goes before the first load. With no
  // curves read earlier to fall back on, the status is 1 and the model drops to one linear pass.
  std::filesystem::remove(path);
  const Ready r = load();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.message, kDefineCurvesMsg);
  EXPECT_EQ(r.message.size(), 61u);
  EXPECT_EQ(r.names, "Missing file in dir: M330");
  EXPECT_NE(r.shown.find("with \"Material Constants\"\n"), std::string::npos) << r.shown;
  EXPECT_EQ(state().calc.solver->maxit, 1);
  EXPECT_EQ(control().nonlin_flag, 0);
}

TEST_F(CurvesReady, CurveKeyWithoutAnyRecordAsksToLoadTheFiles) {
  // Key 3 is set on the region without attaching a file, so there is a key but no curve behind it.
  region_with_curve(3);
  const Ready r = load(40);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(std::string(kLoadCurvesMsg).size(), 68u);
  // The 68-character text is cut to the 40 characters asked for, keeping its beginning.
  EXPECT_EQ(r.message, std::string(kLoadCurvesMsg).substr(0, 40));
  EXPECT_EQ(state().calc.solver->maxit, 1);
}

TEST_F(CurvesReady, CurvesLoadedBeforeStayInUse) {
  const std::string path = steel_region();
  state().calc.fe_contr->num_nonl_it = 50.0f;
  // This first load, with the file in place, is what separates this case from the missing-file
  // one: the second load then gives status 2 with an empty message, and keeps the limit of 50 and
  // the nonlinear flag.
  ASSERT_EQ(load().status, 0);
  std::filesystem::remove(path);
  const Ready r = load();
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(state().calc.solver->maxit, 50);
  EXPECT_EQ(control().nonlin_flag, 1);
  EXPECT_EQ(model::mc_loaded_flag(), 1);
}

// A curve file given to a region; its curve key (0 when refused).
int region_with_curve_file(const std::string& path) {
  int key = 0, status = -1;
  float mu_r = 0.0f, br = 0.0f;
  std::string name = path, message;
  model::attach_mc_check(model::kExpectSoftIron, key, mu_r, br, name, status, message, 60);
  EXPECT_EQ(status, 0) << path << ": " << message;
  region_with_curve(key);
  return key;
}

TEST_F(CurvesReady, TextCurveFileIsReadLikeTheBinaryFileOfItsValues) {
  struct Case {
    const char* file;
    int form;
  };
  // The binary file is written below from the values just read from the text file, so that all
  // three cases hold the same numbers and can be compared exactly. The third case covers an
  // extension in lower case.
  const Case cases[] = {{"M330.MCA", model::kMcFormText},
                        {"M330_from_text.MC", model::kMcFormBinary},
                        {"lower.mca", model::kMcFormText}};
  std::vector<model::McKeyEntry> read;
  for (const Case& c : cases) {
    reset_state();
    for (const char* text : {"M330.MCA", "lower.mca"})
      quelm::test::write_file(dir_.file(text), model::test::curve_fixture("M330.MCA"));
    ASSERT_EQ(model::test::load_curve_file(dir_.file("M330.MCA"), model::kMcFormText), 0);
    // Saves the curve that the line before has loaded, so the two calls must stay in this order.
    ASSERT_EQ(model::test::save_curve_file(dir_.file("M330_from_text.MC"), model::kMcFormBinary),
              0);
    const int key = region_with_curve_file(dir_.file(c.file));
    const Ready r = load();
    EXPECT_EQ(r.status, 0) << c.file << ": " << r.names;
    EXPECT_EQ(model::mc_loaded_flag(), 1) << c.file;
    EXPECT_EQ(control().nonlin_flag, 1) << c.file;
    EXPECT_EQ(model::mc_curve_data().mc_file_form, c.form) << c.file;
    ASSERT_NE(model::mc_key_curves().key(key), nullptr);
    // A copy is stored, because the next round resets the state that owns the entry.
    read.push_back(*model::mc_key_curves().key(key));
  }
  // Guards the comparison below, which would also pass if every read had left an equally empty
  // curve.
  EXPECT_GT(read[0].curves[0].npts, 10);
  for (std::size_t i = 1; i < read.size(); ++i) EXPECT_TRUE(read[i] == read[0]) << cases[i].file;
}

TEST_F(CurvesReady, CurveFileMovedToTheCurveDirectoryIsFoundThereInItsForm) {
  std::filesystem::create_directory(dir_.file("curves"));
  std::string in_dir = dir_.file("curves") + "/", out_dir = in_dir;
  for (const char* name : {"M330.MC", "M330.MCA"}) {
    reset_state();
    quelm::test::write_file(dir_.file(name), model::test::curve_fixture(name));
    region_with_curve_file(dir_.file(name));
    // The move comes after the attach, so the path given then no longer leads to a file and the
    // load has to search the directory set on the next line.
    std::filesystem::rename(dir_.file(name), dir_.file(std::string("curves/") + name));
    io::file_dirs(io::kDirsStore, 2, in_dir, out_dir);
    const Ready r = load();
    EXPECT_EQ(r.status, 0) << name << ": " << r.names;
    EXPECT_EQ(model::mc_loaded_flag(), 1) << name;
    // Removing the file keeps the next form from being tested with this one still present, and
    // leaves the directory empty for the last check.
    std::filesystem::remove(dir_.file(std::string("curves/") + name));
  }
  // Gone from there too: the missing file is named (the curves read before stay in use).
  const Ready r = load();
  EXPECT_EQ(r.status, model::kMcMissing);
  EXPECT_EQ(r.names, "Missing file in dir: M330");
}

TEST_F(CurvesReady, FieldFlagsFollowTheCurvesOfTheModel) {
  SolverControl& s = *state().calc.solver;
  // A leftover mode that the call must clear to 0.
  s.init_mode = 3;
  init_field_flags();
  EXPECT_EQ(s.nonlin_mode, 0);
  EXPECT_EQ(s.init_mode, 0);
  // No file is attached for key 2: the key on the superelement alone is enough to switch the flags
  // to nonlinear, before any curve is read.
  region_with_curve(2);
  init_field_flags();
  EXPECT_EQ(s.nonlin_mode, 1);
  EXPECT_EQ(control().nonlin_flag, 1);
}

}  // namespace
}  // namespace bh_curves_ready_test
}  // namespace quelm::calc
