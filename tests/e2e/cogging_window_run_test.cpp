// The surface-magnet motor of examples/fast_multi.qsl (12 slots, 4 poles) run by
// "mult_cal_fast" at 10 A over 0 to 30 degrees: one period of its torque (360 / lcm(12, 4)), a
// sixth of the electrical period. The result file writes the Fourier table of that torque, in
// orders of a revolution (multiples of 12), its mean that of the positions of the period.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "example_runs.h"
#include "gws_motor_script.h"

namespace quelm::test {
namespace cogging_window_run_test {

const std::string kRun = R"(
exit_on_error = true
verbosity = 1
new_model_force('window', 'Torque over one cogging period')
)" + spm12_machine_script("0.2", "0") + R"(local poc = assert(io.open('q.poc', 'w'))
poc:write("3\n1\n2\n3\n30\n150\n270\n180\nsin\n0\n0\n")
poc:close()
m.move_action = 0     m.arm_length = 100    m.num_pol_pair = 2    m.npols_gen = 1
m.skew_angle = 0      m.nu_skew_steps = 0   m.nu_force_pat = 0    m.current = 10
m.angl_i_up = 0       m.num_par_wdgs = 1    m.cur_control = 1     m.max_current = 100
m.num_cur_steps = 1   m.nu_move_steps = 7
m.range_phi = 30      m.phi_start = 0       m.speed = 3000        m.fc_mult_move_type = 0
m.loss_funct = 0      m.loss_fact = 1       m.pocfilename = 'q.poc'
assert(run_models('mult_cal_fast') > 0, 'the run failed')
save_model('close')
)";

TEST(CoggingWindowRun, ARunOverOneCoggingPeriodWritesTheTorqueFourierTable) {
  ScratchDir dir;
  const ExampleRun run = run_script(dir, "window.qsl", kRun);
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  const std::string bch = read_file(dir.file("window_001.BCH"));
  // The torque rows: index, angle, current, force x, force y, torque from i dpsi, torque.
  std::istringstream in(bch.substr(bch.rfind("Torque-Force")));
  std::string line;
  for (int skip = 0; skip < 3; ++skip) std::getline(in, line);
  std::vector<double> angle, torque;
  while (std::getline(in, line)) {
    int k = 0;
    double a = 0, i = 0, fx = 0, fy = 0, ti = 0, t = 0;
    if (std::sscanf(line.c_str(), "%d %lf %lf %lf %lf %lf %lf", &k, &a, &i, &fx, &fy, &ti, &t) != 7)
      break;
    angle.push_back(a);
    torque.push_back(t);
  }
  ASSERT_EQ(angle.size(), 7u) << bch;
  EXPECT_NEAR(angle.back(), 30.0, 1e-3);
  // The torque repeats after the period.
  EXPECT_NEAR(torque.back(), torque.front(), 0.01 * std::fabs(torque.front()));
  double mean = 0;
  for (std::size_t k = 0; k + 1 < torque.size(); ++k) mean += torque[k];
  mean /= static_cast<double>(torque.size() - 1);

  const std::size_t table = bch.find(" Torque [Nm] ");
  ASSERT_NE(table, std::string::npos) << bch;
  std::istringstream rows(bch.substr(table));
  for (int skip = 0; skip < 2; ++skip) std::getline(rows, line);
  std::vector<int> orders;
  double order0 = 0;
  while (std::getline(rows, line)) {
    int order = -1;
    double amplitude = 0;
    if (std::sscanf(line.c_str(), "%d %lf", &order, &amplitude) != 2) break;
    if (order == 0) order0 = amplitude;
    orders.push_back(order);
  }
  ASSERT_GE(orders.size(), 2u) << bch;
  EXPECT_EQ(orders.front(), 0);
  for (int order : orders) EXPECT_EQ(order % 12, 0) << order;
  EXPECT_NEAR(order0, mean, 0.005 * std::fabs(mean)) << bch;
}

}  // namespace cogging_window_run_test
}  // namespace quelm::test
