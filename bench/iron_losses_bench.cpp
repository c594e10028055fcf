// Iron losses after a multi-position run: `fe_losses_el` over a model of 50 000 iron elements
// whose flux densities are stored at 181 positions (180 move steps over one electrical period),
// every element analysed harmonic by harmonic. Reports the bytes of the two flux-density stores.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/losses/region_iron_losses.h"
#include "calc/multi/loss_arrays.h"
#include "full_model.h"
#include "model/db/model_db.h"
#include "model/runs/multi_ctrl.h"

namespace {

using namespace quelm;

constexpr int kIronElements = 50000;
constexpr int kSteps = 180;

// Starts with reset_state so that nothing left by an earlier benchmark mixes with the model, then
// fills the mesh, the run settings and the stored flux densities in place of a real multi-position
// run.
void set_up_run() {
  reset_state();
  bench::fill_nodes();
  bench::fill_elements();
  control().coord_system = kCoordCartesian;
  model::EleTable& t = model::db().ele_table;
  for (int e = 1; e <= kIronElements; ++e) t.reluc_1[static_cast<std::size_t>(e)] = 0.5f;
  ProgramState& s = state();
  s.base.machine->num_pol_pair = 2;
  s.base.machine->move_period = 180.0f;
  s.calc.multi_ctrl->move_action = 0;
  control().ctrl_word_block.set_integer(kWordMoveFlag, 1);
  calc::LossLists& l = *s.calc.loss_lists;
  // The count is that of the steps; the table below holds one entry more, 0 to 180, because both
  // ends of the period are stored.
  l.loss_pos_count = kSteps;
  constexpr double kPi = 3.141592653589793;
  // Rotor angles in radians from 0 to pi: with 2 pole pairs, half a turn is one electrical period.
  for (int k = 0; k <= kSteps; ++k)
    l.loss_pos_table[static_cast<std::size_t>(k)] = static_cast<float>(kPi * k / kSteps);
  calc::LossArrays& a = *s.calc.loss_arrays;
  a.el_fe_induction_1.allocate(kIronElements, kSteps + 1, 1, 1);
  a.el_fe_induction_2.allocate(kIronElements, kSteps + 1, 1, 1);
  // Columns count from 1, so column k belongs to step k - 1; column 181 repeats column 1 a full
  // period later.
  for (int k = 1; k <= kSteps + 1; ++k) {
    auto b1 = a.el_fe_induction_1.column(k, 1, 1);
    auto b2 = a.el_fe_induction_2.column(k, 1, 1);
    for (int e = 0; e < kIronElements; ++e) {
      // The small phase shift per element, up to about 5 rad, gives the elements differing
      // waveforms.
      const double angle = 2.0 * kPi * (k - 1) / kSteps + 1e-4 * e;
      // Runs from 800 to just under 1300; with the fifth harmonic of 150 the sum stays below 1450,
      // well inside the int16 range.
      const double amp = 1000.0 * (0.8 + 1e-5 * e);
      b1[static_cast<std::size_t>(e)] =
          static_cast<std::int16_t>(std::lround(amp * std::cos(angle) + 150.0 * std::cos(5.0 * angle)));
      b2[static_cast<std::size_t>(e)] = static_cast<std::int16_t>(std::lround(0.3 * amp * std::sin(angle)));
    }
  }
}

void BM_IronLosses50000Elements180Steps(benchmark::State& state) {
  set_up_run();
  std::vector<std::int32_t> elements(kIronElements);
  // Element keys start at 1, the rows filled above at 0.
  for (int e = 0; e < kIronElements; ++e) elements[static_cast<std::size_t>(e)] = e + 1;
  float total = 0.0f;
  for (auto _ : state) {
    const calc::RegionIronLoss out = calc::fe_losses_el(elements, 1, 1, 1, 1);
    total = out.p_fe;
    benchmark::DoNotOptimize(total);
  }
  // Computed from the dimensions, not measured: 2 x 50000 x 181 x 2 bytes = 36.2 million.
  const double bytes = 2.0 * kIronElements * (kSteps + 1) * sizeof(std::int16_t);
  state.counters["store_bytes"] =
      benchmark::Counter(bytes, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
  state.counters["elements_per_s"] = benchmark::Counter(
      static_cast<double>(kIronElements) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
  state.counters["p_fe_W_per_mm"] = total;
}
BENCHMARK(BM_IronLosses50000Elements180Steps)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
