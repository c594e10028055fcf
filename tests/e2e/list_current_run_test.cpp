// The 12-slot, 4-pole surface-magnet motor of the templates run by mult_cal_fast with the
// currents of a list file (m.cur_control = 2): the first winding follows the file's curve over
// the positions, one position per value, the others carry none. Its torque against the run of
// a current-shape file that gives the same currents, the currents of the result file's flux
// table, and the refusals of a file that holds no values or cannot be found.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "example_runs.h"
#include "gws_motor_script.h"
#include "support/result_rows.h"

namespace quelm::test {
namespace list_current_run_test {
namespace {

// The machine at 1000 1/min over 0 .. `range` degrees; `run` is the script of the runs.
std::string script(const std::string& range, const std::string& run) {
  return R"(
exit_on_error = true
verbosity = 1
new_model_force('list', 'Currents from a list file')
)" + spm12_machine_script("0.2", "0") + R"(
local function list_file(name, values)
  local f = assert(io.open(name, 'w'))
  f:write("currents of winding 1\nposition [Degr]  current [A]\n")
  for k, v in ipairs(values) do f:write(string.format("%g %g\n", 30 * (k - 1), v)) end
  f:close()
end
m.move_action = 0     m.arm_length = 100    m.num_pol_pair = 2  m.npols_gen = 1
m.skew_angle = 0      m.nu_skew_steps = 0   m.nu_force_pat = 0  m.fc_radius1 = 0
m.fc_radius2 = 0      m.speed = 1000        m.num_par_wdgs = 1  m.nu_move_steps = 7
m.range_phi = )" + range + R"(     m.phi_start = 0       m.fc_mult_move_type = 0
m.current = 10        m.angl_i_up = 0       m.max_current = 100 m.num_cur_steps = 1
m.loss_funct = 0      m.loss_fact = 1       m.pocfilename = ''
)" + run + "save_model('close')\n";
}

// The position and current columns of the flux table of winding `w` (1 ..) in a result file.
struct FluxRows {
  std::vector<double> position, current;
};

FluxRows flux_rows(const std::string& bch, int w) {
  const std::string heading = "F-Path \t Displ.";
  std::size_t at = 0;
  for (int k = 0; k < w && at != std::string::npos; ++k)
    at = bch.find(heading, k == 0 ? 0 : at + 1);
  FluxRows rows;
  if (at == std::string::npos) return rows;
  for (const std::vector<double>& row : section_rows(bch.substr(at), heading, 7)) {
    rows.position.push_back(row[1]);
    rows.current.push_back(row[5]);
  }
  return rows;
}

// The torque column of the torque table of a result file.
std::vector<double> torques(const std::string& bch) {
  std::vector<double> t;
  for (const std::vector<double>& row : section_rows(bch, "F-Path\t   Angle", 7))
    t.push_back(row[6]);
  return t;
}

// Constant 10 A in winding 1 from a list file and from a current-shape file (constant shape,
// the other windings at 90 degrees: no current): the same torque at every position.
TEST(ListCurrentRun, AConstantListGivesTheTorqueOfTheSameCurrentsFromAShapeFile) {
  ScratchDir dir;
  const ExampleRun run = run_script(dir, "list.qsl", script("180", R"(
local poc = assert(io.open('q.poc', 'w'))
poc:write("3\n1\n2\n3\n0\n90\n90\n180\ncon\n0\n0\n")
poc:close()
m.pocfilename = 'q.poc'  m.cur_control = 1
assert(run_models('mult_cal_fast') > 0, 'the shape-file run failed')
list_file('i.txt', {10, 10, 10, 10, 10, 10, 10})
m.cur_control = 2  m.txtfilename = 'i.txt'
assert(run_models('mult_cal_fast') > 0, 'the list run failed')
)"));
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  const std::vector<double> shape = torques(read_file(dir.file("list_001.BCH")));
  const std::vector<double> list = torques(read_file(dir.file("list_002.BCH")));
  ASSERT_EQ(shape.size(), 7u);
  ASSERT_EQ(list.size(), 7u);
  for (std::size_t k = 0; k < 7; ++k) EXPECT_NEAR(list[k], shape[k], 1e-3) << k;
  EXPECT_GT(std::fabs(shape[2]), 1.0) << "a current that makes torque";
}

// A ramp over one period of the currents (0 to 180 degrees, 4 to 10 A): the position at the end
// of the period is solved with its own current, not given the first position's values as a
// run on periodic currents would be. Its torque is that of 10 A at 180 degrees from a constant
// list, and the torque table's current column gives the 10 A of the largest value.
TEST(ListCurrentRun, ARampOverOnePeriodEndsOnItsOwnLastPosition) {
  ScratchDir dir;
  const ExampleRun run = run_script(dir, "list.qsl", script("180", R"(
list_file('ramp.txt', {4, 5, 6, 7, 8, 9, 10})
m.cur_control = 2  m.txtfilename = 'ramp.txt'
assert(run_models('mult_cal_fast') > 0, 'the ramp run failed')
list_file('i.txt', {10, 10, 10, 10, 10, 10, 10})
m.txtfilename = 'i.txt'
assert(run_models('mult_cal_fast') > 0, 'the constant run failed')
)"));
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  const std::string bch = read_file(dir.file("list_001.BCH"));
  const std::vector<double> ramp = torques(bch);
  const std::vector<double> constant = torques(read_file(dir.file("list_002.BCH")));
  ASSERT_EQ(ramp.size(), 7u);
  ASSERT_EQ(constant.size(), 7u);
  EXPECT_NEAR(ramp[6], constant[6], 1e-3);
  EXPECT_GT(std::fabs(ramp[6] - ramp[0]), 0.1 * std::fabs(constant[6]));
  for (const std::vector<double>& row : section_rows(bch, "F-Path\t   Angle", 7))
    EXPECT_NEAR(row[2], 10.0, 1e-3) << row[1];
}

// A ramp over a whole turn (two periods of the currents): 13 positions, as many as the file
// has values (not the 7 asked for), the stroke not cut to one period, winding 1 carrying the
// file's current at each and the others none.
TEST(ListCurrentRun, TheRunTakesOnePositionPerValueAndTheCurrentOfEach) {
  ScratchDir dir;
  const ExampleRun run = run_script(dir, "list.qsl", script("360", R"(
list_file('ramp.txt', {0, 2, 4, 6, 8, 10, 12, 10, 8, 6, 4, 2, 0})
m.cur_control = 2  m.txtfilename = 'ramp.txt'
assert(run_models('mult_cal_fast') > 0, 'the list run failed')
)"));
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  EXPECT_EQ(run.log.find("cut to one period"), std::string::npos) << run.log;
  const std::string bch = read_file(dir.file("list_001.BCH"));
  const double ramp[] = {0, 2, 4, 6, 8, 10, 12, 10, 8, 6, 4, 2, 0};
  struct Case {
    int winding;
    double scale;  // of the ramp
  };
  for (const Case& c : {Case{1, 1.0}, Case{2, 0.0}, Case{3, 0.0}}) {
    SCOPED_TRACE(c.winding);
    const FluxRows rows = flux_rows(bch, c.winding);
    ASSERT_EQ(rows.position.size(), 13u) << bch;
    for (std::size_t k = 0; k < 13; ++k) {
      EXPECT_NEAR(rows.position[k], 30.0 * static_cast<double>(k), 1e-3);
      EXPECT_NEAR(rows.current[k], c.scale * ramp[k], 0.01) << k;
    }
  }
}

TEST(ListCurrentRun, AListWithoutValuesOrNotThereIsRefused) {
  struct Case {
    const char* list;  // the script's file, or "" for none written
    const char* message;
  };
  const Case cases[] = {{"", "run_models(),  txt- file not found"},
                        {"{}", "run_models(),  Error in File-data"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ScratchDir dir;
    const std::string write = *c.list ? std::string("list_file('i.txt', ") + c.list + ")\n" : "";
    const ExampleRun run = run_script(dir, "list.qsl", script("180", write + R"(
m.cur_control = 2  m.txtfilename = 'i.txt'
print('status', run_models('mult_cal_fast'))
)"));
    EXPECT_NE(run.log.find(std::string("WARNING: ") + c.message + "\nstatus\t-1\n"),
              std::string::npos)
        << run.log;
  }
}

}  // namespace
}  // namespace list_current_run_test
}  // namespace quelm::test
