// The positions of a multi-position run solved by worker processes (QUELM_THREADS workers):
// positions from the initial reluctivities and positions from the reluctivities they find give
// the result file of the serial run byte for byte, and a solution that fails in a worker ends
// the run as it ends the serial one.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/program_state.h"
#include "base/messages.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multirun/multi_run.h"
#include "calc/parallel/position_farm.h"
#include "calc/solver/solver_control.h"
#include "model/db/model_db.h"
#include "meshing_once.h"
#include "qsl_fixture.h"
#include "support/stepping_clock.h"
#include "support/test_support.h"
#include "support/worker_count.h"

namespace quelm::qsl::test {
namespace parallel_positions_test {

// The listing without the lines that tell its own name, when it was written and how long the
// run took.
std::string without_clock(const std::string& listing) {
  std::istringstream in(listing);
  std::string out;
  bool time_value = false;
  for (std::string line; std::getline(in, line);) {
    if (time_value) {
      time_value = false;
      continue;
    }
    if (line.rfind(" Date:", 0) == 0 || line.rfind("File name:", 0) == 0) continue;
    if (line.find("Calculation time [sec]:") != std::string::npos) time_value = true;
    out += line + "\n";
  }
  return out;
}

// The torque column of the listing's force table.
std::vector<double> torques(const std::string& listing) {
  std::vector<double> t;
  std::istringstream in(listing);
  int skip = 0;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("F-Path\t   Angle", 0) == 0) {
      inside = true;
      skip = 2;
    } else if (line.empty() || line[0] == '[') {
      inside = false;
    }
    if (skip > 0) {
      --skip;
      continue;
    }
    if (!inside) continue;
    std::vector<double> row;
    std::istringstream items(line);
    for (std::string item; std::getline(items, item, '\t');) row.push_back(std::stod(item));
    if (row.size() == 7) t.push_back(row[6]);
  }
  return t;
}

// The message line's texts, in their order.
class MessageLine : public MessageSink {
 public:
  explicit MessageLine(std::string& texts) : texts_(texts) {}
  void write_mess(std::string_view text) override { texts_ += std::string(text) + "\n"; }

 private:
  std::string& texts_;
};

class ParallelPositions : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    state().base.messages = std::make_unique<MessageLine>(messages_);
    // Every run writes its elapsed-time block, however fast: the listings compared differ
    // only in its value.
    state().calc.clock = std::make_unique<quelm::test::SteppingClock>();
  }
  std::string messages_;
  // The four-pole magnet sector with M330 steel and its three windings, one slot pitch in
  // seven positions (or `positions` over `range_deg`).
  void build(bool magnets = true, float current = 10.0f, int first_deg = 0, int positions = 7,
             int range_deg = 30) {
    const std::string steel = quelm::test::fixture("curves/M330.MC");
    // The machine meshed once a process (meshing_once.h): the tests build the same one.
    ASSERT_EQ(meshing_once(L, [&] {
                return run("exit_on_error = true\ndofile(\"" +
                           quelm::test::fixture("airgap/airgap_machines.qsl") + "\")\n" +
                           "pm_poles(0, true)\n"
                           "for _, r in ipairs({14, 43}) do\n"
                           "  local x, y = pd2c(r, 45)\n"
                           "  def_mat_fm_nlin(x, y, 4, '" + steel + "', 100)\n"
                           "end\n" +
                           (magnets ? "" : "local x, y = pd2c(22.5, 45)\ndef_mat_air(x, y)\n"));
              }),
              "");
    quelm::test::write_file(file("10p.poc"), "3\n1\n2\n3\n0\n240\n120\n180\nsin  \n0\n0\n");
    ASSERT_EQ(run("model = {poles = 4, simpoles = 1, stacklength = 100, skew = 0, skewsteps = 0}\n"
                  "multi = {peakcurrent = " + std::to_string(current) +
                  ", movepos0 = " + std::to_string(first_deg) + ", movepos1 = " +
                  std::to_string(first_deg + range_deg) + ", movesteps = " +
                  std::to_string(positions) + ", speed = 1500}"),
              "");
  }
  // The run with n workers: what its failure added to the log ("" when it succeeded).
  std::string multi(int workers, int rmod) {
    quelm::test::WorkerCount w(workers);
    return script_failure("calc_field_multi(300, " + std::to_string(rmod) + ", 0.05)");
  }
  static const calc::FarmStats& farm() { return calc::parallel_state().last; }
  // What the serial run of a model gives.
  struct SerialRun {
    std::string listing, messages;
    calc::RunGrid torque;
    std::vector<float> energy;  // the energy of each position
  };
  // The run of `positions` positions over `range_deg` with `rmod` on each worker count in turn,
  // each from the model as built (the reluctivities it holds are the runs' start): the first
  // count, one worker, gives the serial run, whose torques are checked; every other count
  // must give its result file, its messages and its torques to the last digit, each solution
  // and each move taken over from the workers, `chains` of them at most. A count that the
  // usable cores cap to the workers of a count before it would repeat that run: it is left out.
  SerialRun same_on_any_workers(std::initializer_list<int> workers, int positions, int range_deg,
                                int rmod, int chains) {
    SerialRun serial;
    std::set<int> run_on;
    for (const int count : workers) {
      if (!run_on.insert(quelm::test::expected_workers(count)).second) continue;
      SCOPED_TRACE(std::to_string(count) + " workers");
      build(true, 10.0f, 0, positions, range_deg);
      messages_.clear();
      EXPECT_EQ(multi(count, rmod), "");
      const std::string listing =
          without_clock(quelm::test::read_file(file("pm_sector_001.BCH")));
      EXPECT_EQ(run("save_model('close')"), "");
      // The next run writes its own file under the same name.
      std::filesystem::remove(file("pm_sector_001.BCH"));
      if (count == 1) {
        EXPECT_EQ(farm().workers, 0);
        const std::vector<double> t = torques(listing);
        EXPECT_EQ(t.size(), static_cast<std::size_t>(positions)) << listing;
        double peak = 0.0;
        for (const double v : t) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 1.0);
        serial = {listing, messages_, state().calc.multi_pos->results.pos_torque,
                  state().calc.multi_pos->results.eval.energy};
        EXPECT_GT(*std::max_element(serial.energy.begin(), serial.energy.end()), 0.0f);
        continue;
      }
      EXPECT_EQ(farm().workers, std::min(quelm::test::expected_workers(count), chains));
      // The positions' solutions and the final field's.
      EXPECT_EQ(farm().taken, positions + 1);
      EXPECT_EQ(farm().solved_here, 0);
      EXPECT_EQ(farm().steps_taken, positions);
      // Each position's energy and forces came with its solution from the worker that solved
      // it (but the first position's forces, where the run finds the circles of its force
      // steps), and are the serial run's to the last digit (the listing).
      EXPECT_EQ(farm().evaluations_taken, 2 * positions - 1);
      EXPECT_EQ(state().calc.multi_pos->results.eval.energy, serial.energy);
      EXPECT_EQ(listing, serial.listing);
      EXPECT_EQ(messages_, serial.messages);
      EXPECT_TRUE(state().calc.multi_pos->results.pos_torque == serial.torque);
    }
    return serial;
  }
};

// The lead of the workers follows the run's measure: where the run's own share of a position
// is the larger only two positions are solved ahead of it, however many workers there are; where
// the solutions are the larger, as many as they take of the run's time and one more, never
// more than twice the workers; before anything is measured one per worker.
TEST(FarmLead, FollowsTheWorkersSecondsPerSolutionOverTheRunsOwnSecondsPerPosition) {
  const struct {
    int workers;
    double solve_s, own_s;
    int lead;
  } cases[] = {
      {7, 0.0, 0.0, 7},  {8, 3.0, 0.0, 8},   {8, 1.0, 2.0, 2},  {4, 0.4, 4.0, 2},
      {7, 3.6, 2.0, 3},  {7, 5.0, 2.0, 4},   {7, 4.0, 2.0, 3},  {4, 30.0, 2.0, 8},
      {2, 0.9, 1.0, 2},  {15, 12.0, 2.0, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.workers) + " workers, " + std::to_string(c.solve_s) + " s / " +
                 std::to_string(c.own_s) + " s");
    EXPECT_EQ(calc::farm_lead(c.workers, c.solve_s, c.own_s), c.lead);
  }
}

TEST_F(ParallelPositions, PositionsFromTheInitialReluctivitiesGiveTheSerialResultFile) {
  if (quelm::test::one_usable_core()) GTEST_SKIP() << quelm::test::kNoWorkersOnOneCore;
  build();
  ASSERT_EQ(multi(1, 1), "");
  EXPECT_EQ(farm().workers, 0);
  const std::string serial = quelm::test::read_file(file("pm_sector_001.BCH"));
  const calc::RunGrid serial_torque = state().calc.multi_pos->results.pos_torque;
  ASSERT_EQ(torques(serial).size(), 7u) << serial;
  const std::string serial_messages = messages_;
  const struct {
    int workers;
    const char* file;
  } cases[] = {{2, "pm_sector_002.BCH"}, {4, "pm_sector_003.BCH"}};
  // A count that the usable cores cap to the workers of the count before would repeat its run.
  std::set<int> run_on;
  for (const auto& c : cases) {
    if (!run_on.insert(quelm::test::expected_workers(c.workers)).second) continue;
    SCOPED_TRACE(std::to_string(c.workers) + " workers");
    ASSERT_EQ(multi(c.workers, 1), "");
    // Every solution came from a worker: the seven positions' and the final field's.
    EXPECT_EQ(farm().workers, quelm::test::expected_workers(c.workers));
    EXPECT_EQ(farm().taken, 8);
    EXPECT_EQ(farm().solved_here, 0);
    // The workers moved the rotor to each position as well: the run took every moved model over,
    // and the energy and the forces of each solution with it.
    EXPECT_EQ(farm().steps_taken, 7);
    EXPECT_EQ(farm().evaluations_taken, 2 * 7 - 1);
    EXPECT_EQ(without_clock(quelm::test::read_file(file(c.file))), without_clock(serial));
    // The same messages in the same order.
    EXPECT_EQ(messages_.substr(messages_.size() - serial_messages.size()), serial_messages);
    EXPECT_TRUE(state().calc.multi_pos->results.pos_torque == serial_torque);
  }
}

// The workers move the rotor to their positions themselves and the run takes each moved model
// over: a worker's first move starts from the records of the join that the run's first move
// left (the outer boundary, the period, the cuts of the gap), here where the run's first
// position is moved already (where it stays at the start, the test above).
TEST_F(ParallelPositions, TheWorkersMovesStartFromTheRunsFirstJoin) {
  if (quelm::test::one_usable_core()) GTEST_SKIP() << quelm::test::kNoWorkersOnOneCore;
  build(true, 10.0f, 5);
  ASSERT_EQ(multi(1, 1), "");
  const std::string serial = without_clock(quelm::test::read_file(file("pm_sector_001.BCH")));
  ASSERT_EQ(torques(serial).size(), 7u) << serial;
  ASSERT_EQ(multi(3, 1), "");
  EXPECT_EQ(farm().workers, quelm::test::expected_workers(3));
  EXPECT_EQ(farm().steps_taken, 7);
  EXPECT_EQ(farm().solved_here, 0);
  EXPECT_EQ(without_clock(quelm::test::read_file(file("pm_sector_002.BCH"))), serial);
}

// A run whose own share of a position is the larger (here every evaluated position takes it a
// while longer): its two workers do not run ahead of it by more than their lead (at most four
// positions), so that they leave it the cores, and its results stay those of the serial run.
TEST_F(ParallelPositions, WorkersDoNotRunFarAheadOfASlowRun) {
  if (quelm::test::one_usable_core()) GTEST_SKIP() << quelm::test::kNoWorkersOnOneCore;
  build();
  ASSERT_EQ(multi(1, 1), "");
  // The run again on the records the command left, every position from the initial
  // reluctivities as there.
  const auto again = [&](int workers, const calc::MultiRunServices& services) {
    quelm::test::WorkerCount count(workers);
    ASSERT_EQ(call([&] {
                state().calc.solver->permode = 1;
                calc::MultiRunArgs args;
                calc::calc_field_multi(args, services);
                EXPECT_EQ(args.status, 0) << args.message;
              }),
              "");
  };
  again(1, {});
  const calc::RunGrid serial_torque = state().calc.multi_pos->results.pos_torque;
  calc::MultiRunServices slow;
  slow.after_solve = [](int, int, int, int) {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  };
  again(2, slow);
  EXPECT_EQ(farm().workers, quelm::test::expected_workers(2));
  EXPECT_EQ(farm().taken, 8);
  EXPECT_GT(farm().most_ready, 0);
  // The solutions ready at once: those of the position the run waits for and of the lead
  // (at most twice the workers) beyond it.
  EXPECT_LE(farm().most_ready, 2 * quelm::test::expected_workers(2) + 1);
  EXPECT_TRUE(state().calc.multi_pos->results.pos_torque == serial_torque);
}

// Positions that start from the reluctivities they find (rmod 0) on M330 steel, eleven of
// them: each starts from the solution of the position before, the first of each chain of five
// (positions 1, 6 and 11) from the reluctivities of the loop's start, in the serial run as on
// any number of workers (a worker a chain). From the same model the result file, the messages
// and the torques are the serial run's to the last digit, each solution and each move taken
// over from the workers.
TEST_F(ParallelPositions, PositionsFromThePreviousSolutionGiveTheSerialResultFileOnAnyWorkers) {
  if (quelm::test::one_usable_core()) GTEST_SKIP() << quelm::test::kNoWorkersOnOneCore;
  constexpr int kPositions = 11, kChains = 3;
  same_on_any_workers({1, 2, 4, 7}, kPositions, 30, 0, kChains);
}

// A run from the initial reluctivities (rmod 1) of fifteen positions goes in chains of five:
// the first of each chain (positions 1, 6 and 11) starts from the initial reluctivities, the
// others from the solution of the position before. Its result file, messages and torques are
// the same on one, two and seven workers to the last digit; the chains' first positions have
// the torques of a run of seven positions at the same angles, each of which starts from the
// initial reluctivities, and the others torques within the convergence tolerance of theirs.
TEST_F(ParallelPositions, ChainsFromTheInitialReluctivitiesGiveTheSerialResultFileOnAnyWorkers) {
  if (quelm::test::one_usable_core()) GTEST_SKIP() << quelm::test::kNoWorkersOnOneCore;
  constexpr int kPositions = calc::PositionFarm::kChainedRunPositions, kChains = 3;
  constexpr int kStepDeg = 2;
  const calc::RunGrid serial_torque =
      same_on_any_workers({1, 2, 7}, kPositions, (kPositions - 1) * kStepDeg, 1, kChains).torque;
  // Seven positions, fewer than a run that goes in chains: each from the initial reluctivities.
  constexpr int kSingles = 7;
  build(true, 10.0f, 0, kSingles, (kSingles - 1) * kStepDeg);
  ASSERT_EQ(multi(1, 1), "");
  const calc::RunGrid& single = state().calc.multi_pos->results.pos_torque;
  double peak = 0.0;
  for (int q = 1; q <= kPositions; ++q)
    peak = std::max(peak, std::fabs(double(serial_torque.at(q, 1, 1, 1))));
  ASSERT_GT(peak, 1.0);
  int apart = 0;  // positions whose torque is not that from the initial reluctivities
  for (int q = 1; q <= kSingles; ++q) {
    SCOPED_TRACE("position " + std::to_string(q));
    const float chained = serial_torque.at(q, 1, 1, 1), alone = single.at(q, 1, 1, 1);
    if (q % calc::PositionFarm::kChainPositions == 1) {
      EXPECT_EQ(chained, alone);
    } else {
      apart += chained != alone ? 1 : 0;
      EXPECT_LT(std::fabs(double(chained) - double(alone)), 1e-4 * peak);
    }
  }
  EXPECT_GT(apart, 0) << "no position started from the position before";
}

// A worker held up by its position solves fewer of them: a free worker takes the first chain
// that none has taken. Here the first chain's first solution waits (in whichever worker took
// it) until the last chain's is made, which the other worker does after the second chain:
// dealt out in turn, the held worker would own the last chain as well and never come to it.
TEST_F(ParallelPositions, AHeldWorkerLeavesTheLaterChainsToAFreeOne) {
  build();
  constexpr int kPositions = 3 * calc::PositionFarm::kChainPositions;
  quelm::test::WorkerCount count(2);
  calc::PositionFarm farm(kPositions, calc::SolveStart::FromPrevious);
  if (farm.planned() < 2) GTEST_SKIP() << "one usable core";
  const std::string mark = file("last_chain_solved");
  // The status of each solution: 1 where the held one gave up waiting.
  std::vector<int> status(kPositions + 1, -1);
  const auto body = [&] {
    for (int p = 1; p <= kPositions; ++p) {
      if (farm.in_worker() && !farm.own(p)) continue;
      status[static_cast<std::size_t>(p)] = farm.solve({p, 0, 0, 0}, [&] {
        if (!farm.in_worker()) return 2;
        if (p == kPositions) quelm::test::write_file(mark, "solved");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (p == 1 && !std::filesystem::exists(mark) && std::chrono::steady_clock::now() < until)
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return std::filesystem::exists(mark) ? 0 : 1;
      });
    }
  };
  ASSERT_TRUE(farm.start(body));
  body();
  EXPECT_EQ(status[1], 0) << "the held worker waited in vain";
  const calc::FarmStats stats = farm.stats();
  EXPECT_EQ(stats.taken, kPositions);
  EXPECT_EQ(stats.solved_here, 0);
  std::vector<int> solved = stats.taken_from;
  std::sort(solved.begin(), solved.end());
  EXPECT_EQ(solved, (std::vector<int>{calc::PositionFarm::kChainPositions,
                                      2 * calc::PositionFarm::kChainPositions}));
}

TEST_F(ParallelPositions, TheFinalFieldFromAWorkerIsTheSerialRunsField) {
  if (quelm::test::one_usable_core()) GTEST_SKIP() << quelm::test::kNoWorkersOnOneCore;
  // After the run the model holds the field of the model at the call, solved once more: with
  // workers, the worker of the position after the last solves it while the run evaluates.
  struct Field {
    std::vector<float> vp, nu;
  } fields[2];
  const int workers[2] = {1, 3};
  for (int k = 0; k < 2; ++k) {
    build();
    ASSERT_EQ(multi(workers[k], 1), "");
    const model::ModelDb& d = model::db();
    const auto nodes = static_cast<std::ptrdiff_t>(d.nod_table.hwm) + 1;
    const auto elements = static_cast<std::ptrdiff_t>(d.ele_table.hwm) + 1;
    fields[k].vp.assign(d.nod_table.vp_re.begin(), d.nod_table.vp_re.begin() + nodes);
    fields[k].nu.assign(d.ele_table.reluc_1.begin(), d.ele_table.reluc_1.begin() + elements);
    ASSERT_EQ(run("save_model('close')"), "");
  }
  EXPECT_EQ(farm().taken, 8) << "the final field came from a worker";
  EXPECT_EQ(farm().solved_here, 0);
  ASSERT_GT(fields[0].vp.size(), 100u);
  EXPECT_TRUE(std::any_of(fields[0].vp.begin(), fields[0].vp.end(), [](float v) { return v != 0.0f; }));
  EXPECT_TRUE(fields[1].vp == fields[0].vp);
  EXPECT_TRUE(fields[1].nu == fields[0].nu);
}

TEST_F(ParallelPositions, ASolutionThatFailsInAWorkerEndsTheRunWithItsMessage) {
  if (quelm::test::one_usable_core()) GTEST_SKIP() << quelm::test::kNoWorkersOnOneCore;
  // Neither magnets nor currents: the first position's solution finds no field source.
  build(false, 0.0f);
  const std::string serial = multi(1, 1);
  EXPECT_NE(serial.find("Model has no field sources: currents or magnetization"),
            std::string::npos)
      << serial;
  const std::string serial_messages = messages_;
  EXPECT_NE(serial_messages.find("Model has no field sources"), std::string::npos)
      << serial_messages;
  const std::string parallel = multi(3, 1);
  EXPECT_EQ(parallel, serial);
  EXPECT_EQ(farm().taken, 1) << "the failed solution came from its worker";
  // The worker's message stands in the place of the serial run's.
  EXPECT_EQ(messages_.substr(serial_messages.size()), serial_messages);
}

TEST_F(ParallelPositions, ASolutionGivesTheSameModelFileOnOneAndOnFourAssemblyThreads) {
  // One solution of its own: its nonlinear passes assemble on QUELM_THREADS threads. The model
  // file holds the potentials and the reluctivities the solution left.
  std::string files[2];
  const int threads[2] = {1, 4};
  for (int k = 0; k < 2; ++k) {
    build();
    quelm::test::WorkerCount w(threads[k]);
    ASSERT_EQ(run("passes = solve()\nsave_model('close')"), "");
    files[k] = quelm::test::read_file(file("pm_sector.I7"));
  }
  ASSERT_GT(files[0].size(), 10000u);
  EXPECT_TRUE(files[0] == files[1]);
}

}  // namespace parallel_positions_test
}  // namespace quelm::qsl::test
