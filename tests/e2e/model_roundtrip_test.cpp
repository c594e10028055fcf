// A solved model through its model file: the examples save their solved models; a later run
// opens the file and, without solving, evaluates the stored field to the same printed values,
// saves it to the same bytes, and solves it again to the same results (the curves, materials,
// windings, currents and boundary conditions came back with it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "example_runs.h"

namespace quelm::test {
namespace {

// The machine of examples/machine.qsl opened from machine.I7, evaluated as the example does at
// its rotor angle of 90 degrees. With the argument "print" it prints the stored field's values
// and saves the model; with "resolve" it saves the model as opened, keeps it open, solves it
// again, prints and closes it without saving.
constexpr const char* kMachineReload = R"(
exit_on_error = true
verbosity = 1
global_unit('mm')
load_model('machine')
if arg[1] == "resolve" then
  save_model('cont')
  printf("Nonlinear passes              %d", calc_field_single({maxit = 300, maxcop = 0.05, permode = "reset"}))
end
local x, y = pd2c(27.5, 90)
local _, b_gap = induc_xy(x, y)
local function torque(r)
  local sum = 0
  for k = 0, 2 do
    local x1, y1 = pd2c(r, 120 * k)
    local x2, y2 = pd2c(r, 120 * (k + 1))
    local _, _, t = force_torque(x1, y1, x2, y2)
    sum = sum + t
  end
  return sum
end
printf("Gap flux density (radial)     %.4f T", b_gap)
for i, name in ipairs({"A", "B", "C"}) do
  printf("Flux linkage phase %s          %.6e Vs", name, flux_winding_wk(i) * 100)
end
printf("Torque on the circle r=27.0   %.5f Nm", torque(27))
printf("Torque on the circle r=28.5   %.5f Nm", torque(28.5))
if arg[1] == "resolve" then close_model() else save_model('close') end
)";

// The C-core of examples/c_core.qsl opened from c_core.I7, in the same two ways.
constexpr const char* kCCoreReload = R"(
exit_on_error = true
verbosity = 1
global_unit('mm')
load_model('c_core')
if arg[1] == "resolve" then
  save_model('cont')
  printf("Nonlinear passes              %d", calc_field_single({maxit = 300, maxcop = 0.05, permode = "reset"}))
end
local b_gap, n = 0, 0
for x = 84, 96, 2 do
  local b = induc_xy(x, 50)
  b_gap, n = b_gap + b, n + 1
end
printf("Gap flux density              %.4f T", b_gap / n)
printf("Coil flux linkage per metre   %.6e Vs/m", flux_winding_wk(1) * 1000)
if arg[1] == "resolve" then close_model() else save_model('close') end
)";

struct ModelFiles {
  std::string model;   // <name>.I7
  std::string params;  // <name>.A7
};

ModelFiles read_model_files(const ScratchDir& dir, const std::string& name) {
  return {read_file(dir.file(name + ".I7")), read_file(dir.file(name + ".A7"))};
}

// The drawing window is the third record of the parameter file: four reals, the least and the
// greatest x, then the least and the greatest y (metres).
constexpr std::size_t kWindowRecord = 2;

std::vector<float> window_of(const std::string& params) {
  const std::vector<std::string> records = split_records(params);
  std::vector<float> w(4, std::nanf(""));
  if (records.size() > kWindowRecord && records[kWindowRecord].size() == 4 * sizeof(float))
    std::memcpy(w.data(), records[kWindowRecord].data(), 4 * sizeof(float));
  return w;
}

// The parameter files with the drawing window blanked out.
std::vector<std::string> without_window(const std::string& params) {
  std::vector<std::string> records = split_records(params);
  if (records.size() > kWindowRecord) records[kWindowRecord].clear();
  return records;
}

struct Example {
  const char* name;    // of the test case
  const char* script;  // under examples/
  const char* model;   // the model file it saves
  const char* reload;  // the script that opens that file
  std::vector<const char*> labels;  // the printed values the reload script repeats
  // The outline of the model (metres): the drawing window fitted on opening encloses it.
  float xmin, xmax, ymin, ymax;
};

const std::vector<Example>& examples() {
  static const std::vector<Example> kExamples = {
      {"Machine", "machine.qsl", "machine", kMachineReload,
       {"Gap flux density (radial)", "Flux linkage phase A", "Flux linkage phase B",
        "Flux linkage phase C", "Torque on the circle r=27.0", "Torque on the circle r=28.5"},
       -0.05f, 0.05f, -0.05f, 0.05f},
      {"CCore", "c_core.qsl", "c_core", kCCoreReload,
       {"Gap flux density", "Coil flux linkage per metre"},
       -0.05f, 0.15f, -0.05f, 0.15f},
  };
  return kExamples;
}

class SolvedModelRoundTrip : public ::testing::TestWithParam<std::size_t> {};

TEST_P(SolvedModelRoundTrip, OpenedModelGivesTheStoredResultsSavesTheSameBytesAndSolvesAgain) {
  const Example& ex = examples()[GetParam()];
  ScratchDir dir;
  const ExampleRun solved = run_example(dir, ex.script);
  ASSERT_EQ(solved.result.status, 0) << solved.result.err << solved.log;
  const ModelFiles first = read_model_files(dir, ex.model);

  // Opened without solving: the stored solution gives the printed values of the solving run.
  const ExampleRun opened = run_script(dir, "reload.qsl", ex.reload, {"print"});
  ASSERT_EQ(opened.result.status, 0) << opened.result.err << opened.log;
  EXPECT_EQ(opened.log.find("Nonlinear passes"), std::string::npos) << opened.log;
  for (const char* label : ex.labels) {
    const std::string line = printed_line(solved.log, label);
    ASSERT_FALSE(line.empty()) << label << "\n" << solved.log;
    EXPECT_EQ(printed_line(opened.log, label), line) << opened.log;
  }

  // Saved again: the same model file, byte for byte; the parameter file differs only in the
  // drawing window, which opening a model fits round its outline.
  const ModelFiles second = read_model_files(dir, ex.model);
  EXPECT_EQ(file_difference(second.model, first.model), "");
  EXPECT_EQ(without_window(second.params), without_window(first.params));
  EXPECT_EQ(window_of(first.params), (std::vector<float>{-1.0f, 1.0f, -1.0f, 1.0f}));
  const std::vector<float> w = window_of(second.params);
  EXPECT_LE(w[0], ex.xmin);
  EXPECT_GE(w[1], ex.xmax);
  EXPECT_LE(w[2], ex.ymin);
  EXPECT_GE(w[3], ex.ymax);

  // Opened and saved once more: both files are the same as the last ones, byte for byte.
  // Solved again in the opened model: the results of the first solution.
  const ExampleRun resolved = run_script(dir, "reload.qsl", ex.reload, {"resolve"});
  ASSERT_EQ(resolved.result.status, 0) << resolved.result.err << resolved.log;
  const ModelFiles third = read_model_files(dir, ex.model);
  EXPECT_EQ(file_difference(third.model, second.model), "");
  EXPECT_EQ(file_difference(third.params, second.params), "");
  EXPECT_GT(printed(resolved.log, "Nonlinear passes"), 1.0) << resolved.log;  // curves attached
  for (const char* label : ex.labels) {
    const double want = printed(solved.log, label);
    EXPECT_NEAR(printed(resolved.log, label), want, 1e-3 * std::fabs(want))
        << label << "\n" << resolved.log;
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, SolvedModelRoundTrip, ::testing::Values(std::size_t{0}, std::size_t{1}),
                         [](const ::testing::TestParamInfo<std::size_t>& param) {
                           return std::string(examples()[param.param].name);
                         });

}  // namespace
}  // namespace quelm::test
