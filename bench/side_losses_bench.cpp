// The losses after a pass of the loss run: `calc_fe_loss_rotor_pos` and
// `calc_fe_loss_stator_pos` for one operating point on a model of about 10 000 iron elements
// (5 040 per side, 72 superelements each) whose flux densities are stored at 91 positions.
// Reports the time per operating point and per stored position, for one point and for a
// group of three (the engine's pass).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/multi/loss_arrays.h"
#include "calc/multiloss/side_losses.h"
#include "full_model.h"
#include "model/db/model_db.h"
#include "model/runs/multi_ctrl.h"

namespace {

using namespace quelm;

constexpr int kSideElements = 72 * bench::kElementsPerSe;  // 5 040
// Ninety steps have 91 end points, so the position table and the flux arrays are sized and looped
// with kSteps + 1.
constexpr int kSteps = 90;
constexpr int kGroup = 3;

// Starts from a reset state, because everything written afterwards (mesh, machine data, position
// table, flux densities) lives in the program state.
void set_up_run() {
  reset_state();
  bench::fill_nodes();
  bench::fill_elements();
  control().coord_system = kCoordCartesian;
  model::EleTable& t = model::db().ele_table;
  // Element keys count from 1: the rotor side has 1 to 5040, the stator side 5041 to 10080.
  for (int e = 1; e <= 2 * kSideElements; ++e) t.reluc_1[static_cast<std::size_t>(e)] = 0.5f;
  ProgramState& s = state();
  s.base.machine->num_pol_pair = 2;
  s.base.machine->npols_gen = 2;
  s.base.machine->arm_length = 100.0f;
  s.base.machine->move_period = 180.0f;
  s.calc.multi_ctrl->move_action = 0;
  control().ctrl_word_block.set_integer(kWordMoveFlag, 1);
  calc::LossLists& l = *s.calc.loss_lists;
  l.loss_pos_count = kSteps;
  constexpr double kPi = 3.141592653589793;
  // Both ends are stored: k = 0 gives 0, k = 45 gives pi/2 and k = 90 gives pi, the 180 degrees of
  // move_period in radians.
  for (int k = 0; k <= kSteps; ++k)
    l.loss_pos_table[static_cast<std::size_t>(k)] = static_cast<float>(kPi * k / kSteps);
  calc::LossArrays& a = *s.calc.loss_arrays;
  a.el_fe_induction_1.allocate(2 * kSideElements, kSteps + 1, 1, kGroup);
  a.el_fe_induction_2.allocate(2 * kSideElements, kSteps + 1, 1, kGroup);
  for (int g = 1; g <= kGroup; ++g)
    for (int k = 1; k <= kSteps + 1; ++k) {
      auto b1 = a.el_fe_induction_1.column(k, 1, g);
      auto b2 = a.el_fe_induction_2.column(k, 1, g);
      for (int e = 0; e < 2 * kSideElements; ++e) {
        // With two pole pairs, half a turn is one full electrical period: k = 1 gives 0 and k = 91
        // gives 2 pi, so the last position repeats the first. The small term in e shifts the phase
        // from element to element.
        const double angle = 2.0 * kPi * (k - 1) / kSteps + 1e-4 * e;
        // The largest amplitude, at g = 3 and e = 10079, is about 1001; with the 120 of the fifth
        // harmonic it stays far inside the 16-bit range.
        const double amp = 1000.0 * (0.6 + 0.1 * g + 1e-5 * e);
        b1[static_cast<std::size_t>(e)] = static_cast<std::int16_t>(
            std::lround(amp * std::cos(angle) + 120.0 * std::cos(5.0 * angle)));
        b2[static_cast<std::size_t>(e)] =
            static_cast<std::int16_t>(std::lround(0.3 * amp * std::sin(angle)));
      }
    }
}

// `points` may not exceed kGroup, the number of operating points the flux arrays are allocated
// for. The setup runs once, outside the timed loop.
void side_losses_of_points(benchmark::State& state, int points) {
  set_up_run();
  std::vector<std::int32_t> rotor(kSideElements), stator(kSideElements);
  for (int e = 0; e < kSideElements; ++e) {
    rotor[static_cast<std::size_t>(e)] = e + 1;
    stator[static_cast<std::size_t>(e)] = kSideElements + e + 1;
  }
  calc::SideLossArgs r, s;
  r.elements = rotor;
  s.elements = stator;
  for (auto _ : state) {
    for (int k = 1; k <= points; ++k) {
      r.ind_j = s.ind_j = r.slot = s.slot = k;
      calc::calc_fe_loss_rotor_pos(r);
      calc::calc_fe_loss_stator_pos(s);
    }
  }
  const double runs = static_cast<double>(state.iterations());
  // Rate and invert together give seconds per item: three iterations count 273 positions. A
  // position of a group pass therefore includes the work for its three points.
  state.counters["s_per_position"] =
      benchmark::Counter(runs * (kSteps + 1), benchmark::Counter::kIsRate |
                                                  benchmark::Counter::kInvert);
  state.counters["elements"] = 2.0 * kSideElements;
}

void BM_SideLossesOnePoint10kElements(benchmark::State& state) { side_losses_of_points(state, 1); }
void BM_SideLossesGroupOfThree10kElements(benchmark::State& state) {
  side_losses_of_points(state, kGroup);
}
BENCHMARK(BM_SideLossesOnePoint10kElements)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SideLossesGroupOfThree10kElements)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
