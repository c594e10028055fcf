// The commutator-motor simulation (`run_models("com-motor_sim")`) of a four-pole PM commutator
// motor: a ring of four magnets (Br 1.0 T) in a stator yoke, a slotless armature of 24 belts of
// 15 degrees with twelve coils of a full pitch (90 degrees), linear iron. The run moves the rotor
// over one period (180 degrees) in 96 positions (8 per coil), once without current (the phase
// angles and the voltage constant) and at the three standard current steps. The node distance
// in micrometres is the argument (1400 gives about 10k elements). Reported: seconds of wall time
// per field solution (per_position, the benchmark time being the whole run), the solutions,
// the elements and the peak resident memory of the process (MB).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <lua.hpp>
#include <string>

#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "model/db/db_elements.h"
#include "model/runs/multi_ctrl.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/qsl_state.h"
#include "script_steps.h"
#include "slot36_wound.h"

namespace {

using namespace quelm;

// The machine at the node distance arg[1] (mm), and its current file.
constexpr const char* kMachine = R"(
local h = tonumber(arg[1])
new_model_force('cm4p', 'four-pole PM commutator motor')
global_unit('mm')
cosys('polar')
set_dev_data("arm_length", 100)
local r_core, r_belt, r_split, r_gap, r_magnet, r_yoke = 30, 36, 38, 40, 45, 60
local function arc(r, a1, a2)
  local x1, y1 = pd2c(r, a1)
  local x2, y2 = pd2c(r, a2)
  nc_circle(x1, y1, x2, y2, 0)
end
local function radial(r1, r2, a)
  local x1, y1 = pd2c(r1, a)
  local x2, y2 = pd2c(r2, a)
  nc_line(x1, y1, x2, y2, 0)
end
local function at(r1, r2, a) return pd2c((r1 + r2) / 2, a) end
ndt(2 * h)
for k = 0, 3 do arc(r_yoke, 90 * k, 90 * k + 90) end
ndt(h)
for k = 0, 23 do
  arc(r_core, 15 * k, 15 * k + 15)
  arc(r_belt, 15 * k, 15 * k + 15)
  radial(r_core, r_belt, 15 * k)
end
for k = 0, 7 do
  radial(r_belt, r_split, 45 * k)
  arc(r_split, 45 * k, 45 * k + 45)
  arc(r_gap, 45 * k, 45 * k + 45)
  arc(r_magnet, 45 * k, 45 * k + 45)
  radial(r_gap, r_magnet, 45 * k)
end
create_mesh()
local x, y = at(0, r_core, 0)
def_mat_fm(x, y, "blue", 1000, 100)
x, y = at(r_magnet, r_yoke, 0)
def_mat_fm(x, y, "blue", 1000, 100)
for k = 0, 7 do
  local pole = math.floor(k / 2)
  local centre = 90 * pole + 45
  x, y = at(r_gap, r_magnet, 45 * k + 22.5)
  def_mat_pm(x, y, "red", 1.0, 1.05, pole % 2 == 0 and centre or centre + 180, "parallel", 100)
end
for k = 1, 12 do
  local go = k <= 6 and k or k + 6
  x, y = at(r_core, r_belt, 15 * go - 7.5)
  def_new_wdg(x, y, "yellow", "A" .. k, 20, 0, "wi")
  x, y = at(r_core, r_belt, 15 * go + 82.5)
  add_to_wdg(x, y, "wsamekey", "wo", "wser")
end
for k = 0, 3 do
  local x1, y1 = pd2c(r_yoke, 90 * k)
  local x2, y2 = pd2c(r_yoke, 90 * k + 90)
  def_bcond_vpo(x1, y1, x2, y2)
end
local cmm = assert(io.open('cm4p.cmm', 'w'))
cmm:write("12\n")
for k = 1, 12 do cmm:write(k, "\n") end
cmm:write("180\n0\n0\n")
cmm:close()
m.curr_step = 1       m.current = 2.5      m.brush_angl = 0     m.skew_angle = 0
m.num_skew_step = 0   m.brush_width = 0.05 m.fc_radius = 37     m.arm_length = 100
m.num_pol_pair = 2    m.npols_gen = 4      m.num_par_wdgs = 4   m.ex_condition = 0
m.speed = 3000
m.cmmfilename = 'cm4p.cmm'  m.nu_move_steps = 96  m.range_phi = 180  m.phi_start = 0
)";

void BM_ComMotorSim(benchmark::State& st) {
  const std::filesystem::path kept = bench::enter_temp_folder("quelm_bench_com_motor_sim");
  {
    std::FILE* f = std::fopen("cm4p.qsl", "w");
    std::fputs(kMachine, f);
    std::fclose(f);
  }
  double total = 0.0;
  int elements = 0, solutions = 0;
  for (auto _ : st) {
    st.PauseTiming();
    const std::string spacing = std::to_string(static_cast<double>(st.range(0)) / 1000.0);
    lua_State* L = bench::run_model_script(st, "cm4p.qsl", spacing);
    if (L == nullptr) break;
    elements = model::get_numel();
    double status = 0.0;
    const bool ran = bench::timed_run_models(st, L, "com-motor_sim", total, status);
    const calc::MotorFluxTables& t = state().calc.results->motor_sim.flux_tables;
    solutions = (1 + t.count) * state().calc.multi_ctrl->num_move_pos;
    if (!ran || status < 0 || t.count < 3) {
      st.SkipWithError("the run failed; see QUELM-QSL.log in the temporary folder");
      break;
    }
    qsl::qsl_log_close();
    st.ResumeTiming();
  }
  st.counters["solutions"] = solutions;
  st.counters["per_position"] = total / std::max(1, solutions);
  st.counters["elements"] = elements;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  st.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::filesystem::current_path(kept);
  reset_state();
}
BENCHMARK(BM_ComMotorSim)->Arg(1400)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
