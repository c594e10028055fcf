// The 12-slot, 4-pole surface-magnet motor of the templates run by the cogging, torque and
// multi-position drivers one after the other at 1000 1/min over one electrical period in 7
// positions. Their result files hold the lines the drivers' shared run frame writes from the
// run's words (speed, period, frequency, the current angles the cogging run finds and the
// torque run feeds), pinned as the drivers wrote them, and the torque over the positions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "example_runs.h"
#include "gws_motor_script.h"

namespace quelm::test {
namespace fast_run_results_test {

const std::string kRuns = R"(
exit_on_error = true
verbosity = 1
new_model_force('window', 'Torque over one cogging period')
)" + spm12_machine_script("0.2", "0") + R"(local poc = assert(io.open('q.poc', 'w'))
poc:write("3\n1\n2\n3\n30\n150\n270\n180\nsin\n0\n0\n")
poc:close()
m.move_action = 0     m.arm_length = 100    m.num_pol_pair = 2  m.npols_gen = 1
m.skew_angle = 0      m.nu_skew_steps = 0   m.eval_force1 = 0   m.nu_force_pat = 0
m.magn_temp = 20      m.speed = 1000        m.num_par_wdgs = 1  m.nu_move_steps = 7
m.range_phi = 180     m.phi_start = 0       m.fc_mult_move_type = 0
m.pocfilename = 'q.poc'
assert(run_models('cogg_calc') > 0, 'the cogging run failed')
m.current = 10        m.angl_i_up = 0       m.winding_temp = 20
assert(run_models('torq_calc') > 0, 'the torque run failed')
m.cur_control = 1     m.max_current = 100   m.num_cur_steps = 1
m.loss_funct = 0      m.loss_fact = 1
assert(run_models('mult_cal_fast') > 0, 'the multi-position run failed')
save_model('close')
)";

// The rows of the last torque table of a result file: angle and torque.
struct TorqueRows {
  std::vector<double> angle, torque;
};

TorqueRows torque_rows(const std::string& bch) {
  TorqueRows rows;
  const std::size_t at = bch.rfind("\nF-Path\t   Angle");
  if (at == std::string::npos) return rows;
  std::istringstream in(bch.substr(at + 1));
  std::string line;
  for (int skip = 0; skip < 2; ++skip) std::getline(in, line);
  while (std::getline(in, line)) {
    int k = 0;
    double a = 0, i = 0, fx = 0, fy = 0, ti = 0, t = 0;
    if (std::sscanf(line.c_str(), "%d %lf %lf %lf %lf %lf %lf", &k, &a, &i, &fx, &fy, &ti, &t) != 7)
      break;
    rows.angle.push_back(a);
    rows.torque.push_back(t);
  }
  return rows;
}

TEST(FastRunResults, TheThreeDriversWriteTheRunsWordsAndTheirTorque) {
  ScratchDir dir;
  const ExampleRun run = run_script(dir, "window.qsl", kRuns);
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  const std::string speed = " Speed [1/min]:               \t  1000.000\n";
  const std::string period = "   Period-Length [Degr/mm/s] :\t   180.000\n";
  const std::string frequency = " Frequency f..............................[Hz] \t  33.33    \n";
  struct Case {
    const char* file;
    std::vector<std::string> lines;
    double torque;  // Nm at every position
    double tolerance;
  };
  const std::vector<Case> cases = {
      {"window_001.BCH",
       {speed, period, frequency,
        "Area i:  Wdg Key:\t     1\t  0.00    \t[A]  \t      30.00\tDegr\n",
        "Area i:  Wdg Key:\t     3\t  0.00    \t[A]  \t     270.00\tDegr\n",
        "Area i:  Wdg Key:\t     2\t  0.00    \t[A]  \t     150.00\tDegr\n"},
       0.0, 1e-3},
      {"window_002.BCH",
       {speed, period, frequency,
        "Winding   Key:\t 1\tNu-Turns:\t   40.00\tCoil-Cur[A]:\t  10.0    \tAngle:\t    30.000\t[Deg"},
       8.8365, 1e-3},
      {"window_003.BCH",
       {speed, period, frequency, "Speed [1/min]                         \t  1000.000\n"},
       8.8365, 1e-3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string bch = read_file(dir.file(c.file));
    for (const std::string& line : c.lines) EXPECT_NE(bch.find("\n" + line), std::string::npos) << line;
    const TorqueRows rows = torque_rows(bch);
    ASSERT_EQ(rows.angle.size(), 7u) << bch;
    for (std::size_t k = 0; k < rows.angle.size(); ++k) {
      EXPECT_NEAR(rows.angle[k], 30.0 * static_cast<double>(k), 1e-3);
      EXPECT_NEAR(rows.torque[k], c.torque, c.tolerance);
    }
  }
}

}  // namespace fast_run_results_test
}  // namespace quelm::test
