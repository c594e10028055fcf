// A copper bar in an open slot of an iron block made by script (def_new_bar with its
// conductivity alone, the model of examples/bar_in_slot.qsl) and run in time: it conducts in
// every solution that takes conductors. Fed by 1 kA at 50 Hz over two periods, the mean power
// of the last period gives the resistance ratio R_ac/R_dc of the time-harmonic solution on the
// same mesh, by the direct step and by the current formulation; fed by a voltage, its power is
// positive whichever way the bar points, and the same on both roads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "example_runs.h"

namespace quelm::test {
namespace ts_bar_script_test {
namespace {

// The script: arguments feed ("current" or "voltage"), amplitude, steps a period, the bar's
// direction ("wi" or "wo"), the run ("direct" or "dcur"), the periods, the iron length in mm
// (1000 when not given) and the air round the block in mm (30 when not given). It prints the
// time-harmonic ratio and the ratio of the last period in time with the voltage of each step
// paired with the current at the end of the step and in its middle (the backward difference of
// the flux stands there). A coarse grid: the two solutions share it.
constexpr const char* kScript = R"(exit_on_error = true
new_model_force('bar_in_slot', 'Copper bar in an open slot at 50 Hz')
verbosity = 0
global_unit('mm')
cosys('cartesian')
ndt(2.5)
local feed, amplitude, steps = arg[1], tonumber(arg[2]), tonumber(arg[3])
local periods = tonumber(arg[6])
local sigma, current, f = 58e6, 1000, 50
nc_line(0, 0, 60, 0, 0)
nc_line_cont(60, 40, 0)
nc_line_cont(35, 40, 0)
nc_line_cont(35, 20, 0)
nc_line_cont(25, 20, 0)
nc_line_cont(25, 40, 0)
nc_line_cont(0, 40, 0)
nc_line_cont(0, 0, 0)
nc_line(25, 40, 35, 40, 0)
local b = tonumber(arg[8]) or 30
nc_rec(-b, -b, 60 + b, 50 + b, "----", 0)
create_mesh()
def_mat_fm(10, 10, "blue", 1000, 100)
local key = def_new_bar(30, 30, "red", "bar", current, 0, arg[4], sigma)
def_bcond_vpo(-b, -b, 60 + b, -b)
def_bcond_vpo(60 + b, -b, 60 + b, 50 + b)
def_bcond_vpo(60 + b, 50 + b, -b, 50 + b)
def_bcond_vpo(-b, 50 + b, -b, -b)
calc_field_single(f)
local u_re = get_sreg_data("volt", 30, 30)
local area = get_sreg_data("area", 30, 30)
printf("time-harmonic ratio %.6f", math.abs(u_re * 1000 / current) * sigma * area * 1e-6)
m.arm_length = tonumber(arg[7]) or 1000  m.num_poles = 2  m.npols_gen = 2  m.tot_num_slot = 1  m.num_slots = 1
m.fc_radius = 0  m.skew_angle = 0  m.nu_skew_steps = 0  m.num_par_wdgs = 1  m.sl_radius = 0
pre_models("basic_modpar")
if feed == 'voltage' then change_wdg_type(key, 'bar', 'voltage') end
def_ext_source(key, feed, amplitude, 'sinus', 0, f)
local dt = 1 / f / steps
if arg[5] == 'dcur' then
  calc_field_ts_dcur(0, periods / f, dt * 0.999, dt, dt)
else
  calc_field_ts(0, periods / f, dt * 0.999, dt, dt)
end
local function column(name)
  local v = {}
  for line in io.lines(name) do
    local a, b = line:match('^%s*(%S+)%s+(%S+)%s*$')
    if tonumber(a) and tonumber(b) then v[#v + 1] = tonumber(b) end
  end
  return v
end
local i, u = column('bar_in_slot.stc'), column('bar_in_slot.stv')
local r_dc = 1 / (sigma * area * 1e-6)
local p_end, p_mid, i2 = 0, 0, 0
for k = math.max(#i - steps + 1, 2), #i do
  p_end = p_end + u[k] * i[k]
  p_mid = p_mid + u[k] * 0.5 * (i[k] + i[k - 1])
  i2 = i2 + i[k] * i[k]
end
printf("mean power %.6f W", p_mid / steps)
printf("ratio at the end of the step %.6f", p_end / i2 / r_dc)
printf("ratio in the middle of the step %.6f", p_mid / i2 / r_dc)
)";

ExampleRun bar_run(ScratchDir& dir, const std::vector<std::string>& args) {
  return run_script(dir, "bar_script.qsl", kScript, args);
}

// Fed by current over two periods: the ratio of the time-harmonic solution within 1 %, the
// current formulation as the direct step. The step is the backward difference, first order in
// time: the plain pairing at the end of the step carries the energy that the rule itself
// dissipates (+4 % at T/200), the pairing in the middle of the step comes within 1 % already
// at T/200 (-0.8 %). The error of the plain pairing is first order: halving the step halves it
// (+2.0 % at T/400), and the two steps extrapolated to a zero step give the time-harmonic
// ratio (within 0.01 % on this mesh; a rule of another order or an error that does not vanish
// with the step misses it by a per cent).
TEST(TsBarScript, ABarMadeByScriptGivesTheTimeHarmonicResistanceRatio) {
  struct Case {
    const char* steps;
    const char* run;
    double* end;  // the ratio at the end of the step, where it is kept
  };
  double ac = 0.0, end_200 = 0.0, end_400 = 0.0;
  const Case cases[] = {{"200", "direct", &end_200}, {"200", "dcur", nullptr},
                        {"400", "direct", &end_400}};
  for (const Case& c : cases) {
    ScratchDir dir;
    const ExampleRun run = bar_run(dir, {"current", "1000", c.steps, "wi", c.run, "2"});
    ASSERT_EQ(run.result.status, 0) << c.run << "\n" << run.result.err << run.log;
    ac = printed(run.log, "time-harmonic ratio");
    ASSERT_GT(ac, 1.5) << run.log;  // a deep bar at 50 Hz
    EXPECT_NEAR(printed(run.log, "ratio in the middle of the step"), ac, 0.01 * ac)
        << c.steps << " " << c.run << "\n" << run.log;
    if (c.end != nullptr) *c.end = printed(run.log, "ratio at the end of the step");
  }
  const double error_200 = end_200 - ac, error_400 = end_400 - ac;
  ASSERT_GT(error_200, 0.02 * ac) << end_200 << " " << ac;  // the energy the rule dissipates
  EXPECT_NEAR(error_400 / error_200, 0.5, 0.05) << end_200 << " " << end_400 << " " << ac;
  EXPECT_NEAR(2.0 * end_400 - end_200, ac, 0.002 * ac) << end_200 << " " << end_400 << " " << ac;
}

// Fed by a voltage (one period from rest) the bar takes power, the same pointing into the plane
// or out of it.
TEST(TsBarScript, AVoltageFedBarTakesPowerEitherWay) {
  double power[2] = {};
  int k = 0;
  for (const char* direction : {"wi", "wo"}) {
    ScratchDir dir;
    const ExampleRun run = bar_run(dir, {"voltage", "0.5", "100", direction, "direct", "1"});
    ASSERT_EQ(run.result.status, 0) << direction << "\n" << run.result.err << run.log;
    power[k++] = printed(run.log, "mean power");
  }
  EXPECT_GT(power[0], 1.0);
  EXPECT_NEAR(power[0], power[1], 1e-6 * power[1]);
}

// Fed by a voltage, the current formulation gives the power of the direct step: its bar meshes
// (one per conductor element) carry the eddy currents, so the bar's conductances are left out
// there, its circuit starts at rest as the direct step's does (not from the current its
// definition left), its bar currents run in the winding's direction and its rows take the
// scale of the iron length (100 mm here). Over one period from rest at T/800 the two roads
// differ by 0.7 % on this mesh, as at T/100 (the piecewise constant density of the bar meshes
// against the direct step's sigma (u / l - dA/dt)); 10 mm of air round the block keep the runs
// short.
TEST(TsBarScript, AVoltageFedBarTakesTheSamePowerOnBothRoads) {
  double power[2] = {};
  int j = 0;
  for (const char* road : {"direct", "dcur"}) {
    ScratchDir dir;
    const ExampleRun run = bar_run(dir, {"voltage", "0.5", "800", "wi", road, "1", "100", "10"});
    ASSERT_EQ(run.result.status, 0) << road << "\n" << run.result.err << run.log;
    power[j++] = printed(run.log, "mean power");
  }
  EXPECT_GT(power[0], 100.0);
  EXPECT_NEAR(power[1], power[0], 0.01 * power[0]);
}

// An external resistance on the bar puts it into a circuit of the step, which needs a source:
// the script error says what the winding is and what it needs, not a bare solver failure.
TEST(TsBarScript, AnExternalResistanceWithoutSourceIsNamedInTheScriptError) {
  ScratchDir dir;
  std::string text = kScript;
  const std::string feed = "def_ext_source(key, feed, amplitude, 'sinus', 0, f)";
  text.replace(text.find(feed), feed.size(), "def_ext_resist(key, 0.1, 0)");
  const ExampleRun run =
      run_script(dir, "bar_resist.qsl", text, {"current", "1000", "20", "wi", "direct", "1"});
  EXPECT_NE(run.result.status, 0) << run.log;
  EXPECT_NE(run.log.find("Error by solving system equation: Winding bar (bar fed by current, "
                         "external R 0.1 ohm, L 0 H) is a circuit of the time step with no "
                         "source: its circuit needs def_ext_source(1, \"current\", ...)"),
            std::string::npos)
      << run.log;
}

}  // namespace
}  // namespace ts_bar_script_test
}  // namespace quelm::test
