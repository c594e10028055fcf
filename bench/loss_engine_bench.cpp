// The multiple loss calculation (`calc_field_multi_loss`) on the four-pole magnet machine of
// tests/fixtures/airgap/airgap_machines.qsl (its antiperiodic pole pitch, linear steel): one
// group of three operating points (no load, 20 A at 0 degrees, 20 A at 45 degrees) over one slot
// pitch of 30 degrees, the positions from the widths of the band elements (argument 0: the
// requested positions; argument 1: the node distance of the air gap in micrometres, 500 gives
// about 2k nodes, 170 about 10k). Reported, in seconds of wall time:
//   per_position  the run divided by its positions (each position: the model back, the rotor
//                 turned and joined, three solves with their forces and stored flux densities)
//   losses        the losses of the three points after the pass
// and the positions and nodes of the run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/program_state.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multiloss/loss_engine.h"
#include "calc/multiloss/multiloss_state.h"
#include "model/db/db_nodes.h"
#include "qsl/runtime/qsl_state.h"
#include "bench_folder.h"
#include "script_steps.h"

namespace {

using namespace quelm;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The machine built and a multi-position run of it, which leaves the sources, their shape and
// the move path for the engine.
std::string model_script(int positions, int gap_um) {
  const std::string fixture = std::string(QUELM_FIXTURES_DIR) + "/airgap/airgap_machines.qsl";
  return "exit_on_error = true\n"
         "dofile(\"" + fixture + "\")\n"
         "gap_ndt = " + std::to_string(gap_um / 1000.0) + "\n"
         "pm_poles(0, true)\n"
         "local f = io.open('10p.poc', 'w')\n"
         "f:write('3\\n1\\n2\\n3\\n0\\n240\\n120\\n180\\nsin  \\n0\\n0\\n')\n"
         "f:close()\n"
         "multi = {peakcurrent = 10, movepos0 = 0, movepos1 = 30, movesteps = " +
         std::to_string(positions) + ", speed = 1500}\n"
         "model = {poles = 4, simpoles = 1, stacklength = 100, skew = 0, skewsteps = 0, "
         "airgapdiameter = 52.5}\n"
         "assert(calc_field_multi(300, 1, 0.05) == 0)\n";
}

void BM_LossEngineGroup(benchmark::State& st) {
  const bench::BenchFolder folder("quelm_bench_loss_engine");
  const std::filesystem::path& dir = folder.path();
  const std::string script = (dir / "loss_engine_model.qsl").string();
  {
    std::ofstream out(script);
    out << model_script(static_cast<int>(st.range(0)), static_cast<int>(st.range(1)));
  }
  double total = 0.0, losses = 0.0;
  int positions = 0, nodes = 0;
  for (auto _ : st) {
    st.PauseTiming();
    if (bench::run_model_script(st, script, "") == nullptr) break;
    calc::OpTables& op = calc::multiloss_state().op;
    op.op_count = 3;
    const float current[] = {0.0f, 2.0f, 2.0f}, beta[] = {0.0f, 0.0f, 45.0f};
    for (int i = 0; i < 3; ++i) {
      op.op_speed[i] = 1500.0f;
      op.op_current[i] = current[i];
      op.op_beta[i] = beta[i];
    }
    nodes = model::get_numnd();
    calc::LossEngineArgs args;
    args.phases = 3.0f;
    calc::LossEngineServices sv;
    Clock::time_point pass_end;
    sv.after_solve = [&](int, int, int) { pass_end = Clock::now(); };
    st.ResumeTiming();
    const auto t0 = Clock::now();
    calc::calc_field_multi_loss(args, sv);
    total = seconds_since(t0);
    losses = seconds_since(pass_end);
    st.PauseTiming();
    positions = state().calc.multi_ctrl->num_move_pos;
    if (args.status != 0 || positions < 2) {
      st.SkipWithError(("the run ended with status " + std::to_string(args.status) + ": " +
                        args.message).c_str());
      break;
    }
    qsl::qsl_log_close();
    st.ResumeTiming();
  }
  st.counters["positions"] = positions;
  st.counters["nodes"] = nodes;
  st.counters["per_position"] = positions > 0 ? (total - losses) / positions : 0.0;
  st.counters["losses"] = losses;
}

}  // namespace

BENCHMARK(BM_LossEngineGroup)
    ->Args({7, 500})
    ->Args({25, 500})
    ->Args({7, 170})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
