// The machine runs of the examples given values that mean nothing for the model they run on:
// poles the modelled sector cannot hold, a negative frequency or bar length, a free rotor
// without inertia, stator slots that make no three-phase winding. Each run is refused with a
// message that names the value, the program ends with a non-zero status, and the values that
// mean something still run; a stroke beyond one period of the currents is cut to it, and the
// run says so. Also the template summary of a whole model built
// into a meshed bore, and the slip 0 and the torque the cage motor example prints.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "example_runs.h"

namespace quelm::test {
namespace machine_run_refusals_test {
namespace {

std::string example_text(const std::string& name) {
  return read_file(std::string(QUELM_SOURCE_DIR) + "/examples/" + name);
}

void copy_curve(ScratchDir& dir) {
  write_file(dir.file("M330.MC"), example_text("M330.MC"));
}

// The text with `from` replaced by `to` (the text must hold `from`).
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

void expect_in(const std::string& log, const std::string& text) {
  EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
}

// The SR motor of examples/sr_motor.qsl, half the machine (one pole of its two-pole field), run
// by mult_cal_fast with the pole pairs, model poles and stroke of each case.
TEST(MachineRunRefusals, TheReluctanceRunRefusesPolesTheModelCannotHoldAndCutsLongStrokes) {
  ScratchDir dir;
  copy_curve(dir);
  std::string text = example_text("sr_motor.qsl");
  text = text.substr(0, text.find("-- The newest result file"));
  text += R"(
local function try(label, pole_pairs, poles, first, last, positions)
  m.move_action = 0     m.arm_length = 100    m.num_pol_pair = pole_pairs  m.npols_gen = poles
  m.skew_angle = 0      m.nu_skew_steps = 0   m.nu_force_pat = 0    m.current = 1
  m.angl_i_up = 0       m.num_par_wdgs = 1    m.cur_control = 1     m.max_current = 100
  m.num_cur_steps = 1   m.nu_move_steps = positions
  m.phi_start = first   m.range_phi = last
  m.speed = 1000        m.fc_mult_move_type = 0                     m.loss_funct = 0
  m.loss_fact = 1       m.fc_radius1 = 30.25  m.pocfilename = 'a.poc'
  printf("%s %d", label, run_models('mult_cal_fast'))
end
try('two pole pairs', 2, 1, -15, 30, 10)
try('beyond a turn', 1, 1, -15, 400, 3)
try('two poles of a four-pole field', 2, 2, -15, 200, 3)
)";
  // The example's coarse mesh (relative node distance 1).
  const ExampleRun run = run_script(dir, "sr_cases.qsl", text, {"1"});
  EXPECT_NE(run.result.status, 0) << run.log;
  // Two pole pairs on 180 degrees are two pole pitches: the run took them as one and doubled
  // the flux linkage and the torque.
  expect_in(run.log, "WARNING: run_models(), m.npols_gen 1 (m.num_pol_pair 2): 180 deg hold 2 "
                     "of 4 poles\ntwo pole pairs -1\n");
  // Beyond one period of the currents (one turn for one pole pair, half a turn for two) the
  // stroke is cut to one period: the run did so without a word, and a stroke to 400 degrees
  // ended at 345 in 40-degree steps.
  expect_in(run.log, "WARNING: The move range is cut to one period of the currents: -15 to 345 "
                     "deg\n");
  expect_in(run.log, "WARNING: The move range is cut to one period of the currents: -15 to 165 "
                     "deg\n");
  EXPECT_GT(printed(run.log, "beyond a turn"), 0.0) << run.log;
  EXPECT_GT(printed(run.log, "two poles of a four-pole field"), 0.0) << run.log;
}

// The stroke of mult_cal_fast on the SR half machine at 1 A, each case from its start to its
// end angle in 10 positions: the positions of the result file's flux table. An end at or below
// 0 was taken as 360 degrees (-15 to 0 ran to 360, -400 to 0 warned of a cut to -40 and ran to
// 360), and a stroke backwards solved its two ends and wrote no table, with success.
TEST(MachineRunRefusals, AStrokeRunsFromItsStartToItsEndOrIsCutOrRefusedByName) {
  struct Case {
    double first, last;            // asked, degrees
    double run_first, run_last;    // the positions of the run; last below first: refused
    const char* message;           // the warning or refusal, or ""
  };
  const Case cases[] = {
      {-15, 0, -15, 0, ""},
      {-300, 0, -300, 0, ""},
      {-400, -100, -400, -100, ""},
      {-400, 0, -400, -40, "WARNING: The move range is cut to one period of the currents: -400 "
                           "to -40 deg\n"},
      {0, 0, 0, 360, ""},  // no stroke: one period
      {30, 10, 0, -1, "WARNING: run_models(), Stroke backwards: m.range_phi 10 before "
                      "m.phi_start 30 deg\nstroke 30 10 refused\n"},
  };
  ScratchDir dir;
  copy_curve(dir);
  std::string text = example_text("sr_motor.qsl");
  text = text.substr(0, text.find("-- One run at the current i"));
  text += R"(
exit_on_error = false
local function stroke(first, last)
  m.move_action = 0     m.arm_length = 100    m.num_pol_pair = 1    m.npols_gen = 1
  m.skew_angle = 0      m.nu_skew_steps = 0   m.nu_force_pat = 0    m.current = 1
  m.angl_i_up = 0       m.num_par_wdgs = 1    m.cur_control = 1     m.max_current = 100
  m.num_cur_steps = 1   m.nu_move_steps = 10
  m.phi_start = first   m.range_phi = last
  m.speed = 1000        m.fc_mult_move_type = 0                     m.loss_funct = 0
  m.loss_fact = 1       m.fc_radius1 = 30.25  m.pocfilename = 'a.poc'
  if run_models('mult_cal_fast') <= 0 then printf('stroke %g %g refused', first, last) return end
  local angles, take = {}, false
  for line in io.lines(newest_result()) do
    if line:match('^Flux%-Area k : Winding') then take = line:match('Key:%s+1$') ~= nil
    elseif line:match('^%[%*') then take = false
    elseif take then
      local v = fields(line:gsub(' ', ''))
      if #v >= 6 and v[1] and v[2] then angles[#angles + 1] = v[2] end
    end
  end
  printf('stroke %g %g: positions %d first %.3f last %.3f', first, last, #angles, angles[1],
         angles[#angles])
end
)";
  for (const Case& c : cases) {
    std::ostringstream call;
    call << "stroke(" << c.first << ", " << c.last << ")\n";
    text += call.str();
  }
  // The torque run reads its stroke by the same rule; its refusal names the two angles as the
  // multi-position run has them.
  text += R"(
m.move_action = 0  m.skew_angle = 0  m.nu_skew_steps = 0  m.current = 1  m.angl_i_up = 0
m.num_par_wdgs = 1 m.nu_force_pat = 0 m.magn_temp = 20 m.speed = 1000 m.winding_temp = 20
m.nu_move_steps = 10 m.range_phi = 10 m.phi_start = 30 m.fc_mult_move_type = 0
m.pocfilename = 'a.poc' m.arm_length = 100 m.num_pol_pair = 1 m.npols_gen = 1
m.fc_radius1 = 30.25
printf('torq_calc %d', run_models('torq_calc'))
)";
  const ExampleRun run = run_script(dir, "sr_strokes.qsl", text, {"1"});
  expect_in(run.log, "WARNING: run_models(), Stroke backwards: end 10 before start 30 deg\n"
                     "torq_calc -11\n");
  for (const Case& c : cases) {
    std::ostringstream label;
    label << "stroke " << c.first << " " << c.last;
    SCOPED_TRACE(label.str());
    if (*c.message != '\0') expect_in(run.log, c.message);
    if (c.run_last < c.run_first) continue;
    const std::string line = printed_line(run.log, label.str() + ":");
    ASSERT_FALSE(line.empty()) << run.log;
    EXPECT_EQ(printed(line, "positions"), 10.0) << line;
    EXPECT_NEAR(printed(line, "first"), c.run_first, 1e-3) << line;
    EXPECT_NEAR(printed(line, "last"), c.run_last, 1e-3) << line;
  }
}

// The whole SR machine: the stator meshed with its bore, the rotor built into the meshed bore.
// The summary of the rotor counted the bore's deleted mesh against the rotor's elements.
TEST(MachineRunRefusals, AWholeModelsTemplateSummaryCountsThePartsOwnElements) {
  ScratchDir dir;
  copy_curve(dir);
  std::string text = example_text("sr_motor.qsl");
  text = text.substr(0, text.find("-- The field of one phase"));
  text = replaced(text, "m.tot_num_sl = 6      m.num_sl_gen = 3", "m.tot_num_sl = 6      m.num_sl_gen = 6");
  text = replaced(text, "m.tot_num_sl = 4      m.num_sl_gen = 2", "m.tot_num_sl = 4      m.num_sl_gen = 4");
  text = replaced(text, "for k = 0, 2 do", "for k = 0, 5 do");
  text = replaced(text, "pre_models(\"ROTOR_SR\")",
                  "before = get_mod_data('num_elem')\npre_models(\"ROTOR_SR\")\n"
                  "printf('elements %d', get_mod_data('num_elem'))");
  const ExampleRun run = run_script(dir, "sr_whole.qsl", text, {"1"});
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  const double total = printed(run.log, "elements");
  const std::regex summary("Elements Model: +(-?[0-9]+) +Elements Total: +([0-9]+)");
  // The message line of a batch run goes to the error stream.
  const std::string console = run.result.out + run.result.err;
  std::vector<double> parts;
  for (auto it = std::sregex_iterator(console.begin(), console.end(), summary);
       it != std::sregex_iterator(); ++it) {
    parts.push_back(std::stod((*it)[1]));
    if (std::stod((*it)[2]) == total) {
      EXPECT_GT(std::stod((*it)[1]), 0.4 * total) << (*it)[0];
    }
  }
  ASSERT_FALSE(parts.empty()) << console;
  for (const double p : parts) EXPECT_GT(p, 0.0) << console;
}

// The DC motor of examples/pm_dc_motor.qsl is modelled whole with its two poles: four poles
// of which two are modelled gave k_E 0.0246 beside k_T 0.0577 V s.
TEST(MachineRunRefusals, TheDcMotorSimulationRefusesPolesTheWholeModelDoesNotHave) {
  ScratchDir dir;
  const std::string text = replaced(example_text("pm_dc_motor.qsl"),
                                    "m.num_poles = 2     m.npols_gen = 2",
                                    "m.num_poles = 4     m.npols_gen = 2");
  const ExampleRun run = run_script(dir, "dc_four_poles.qsl", text);
  EXPECT_NE(run.result.status, 0) << run.log;
  expect_in(run.log, "WARNING: run_models(), m.npols_gen 2 (m.num_poles 4): 360 deg hold 4 of 4 "
                     "poles\n");
}

// The cage motor of examples/cage_motor.qsl, one pole of four, run by asyn_motor at 5 % slip
// with one value of each case changed.
TEST(MachineRunRefusals, TheInductionMachineRefusesAFrequencyBarLengthAndPolesWithoutMeaning) {
  ScratchDir dir;
  copy_curve(dir);
  std::string text = example_text("cage_motor.qsl");
  const std::size_t loop = text.find("local rows = {}\nfor first = 1");
  const std::size_t call = text.find("  assert(run_models(\"asyn_motor\") > 0");
  ASSERT_NE(loop, std::string::npos);
  ASSERT_NE(call, std::string::npos);
  const std::string values = text.substr(text.find("  m = {}", loop), call - text.find("  m = {}", loop));
  text = text.substr(0, loop) + "local first = 1\nlocal function try(label, name, value)\n" +
         values + "  m[name] = value\n  printf('%s %d', label, run_models('asyn_motor'))\nend\n" +
         "try('negative frequency', 'frequency', -50)\n"
         "try('negative bar length', 'eff_arm_len', -168)\n"
         "try('no iron length', 'arm_length', 0)\n"
         "try('two poles modelled', 'npols_gen', 2)\n"
         "try('one pole pair', 'num_pol_pair', 1)\n"
         "try('three pole pairs', 'num_pol_pair', 3)\n";
  const ExampleRun run = run_script(dir, "cage_cases.qsl", text, {"mesh=2", "5"});
  EXPECT_NE(run.result.status, 0) << run.log;
  // At -50 Hz the run gave 873 A and 11,400 N m, exit 0.
  expect_in(run.log, "WARNING: run_models(),  Frequency  should be larger 0.01 Hz (m.frequency "
                     "-50)\nnegative frequency -1\n");
  expect_in(run.log, "WARNING: run_models(),  m.eff_arm_len must not be negative (-168)\n"
                     "negative bar length -1\n");
  expect_in(run.log, "WARNING: run_models(),  m.arm_length (the iron length) must be above 0 "
                     "(0)\nno iron length -1\n");
  expect_in(run.log, "WARNING: run_models(), m.npols_gen 2 (m.num_pol_pair 2): 90 deg hold 1 of "
                     "4 poles\ntwo poles modelled -1\n");
  // The quarter is half a pole pitch of a two-pole machine: the run took it as one pole and
  // gave 39.2 N m and 12.0 A for 22.4 N m and 6.42 A; of six poles it holds one and a half.
  expect_in(run.log, "WARNING: run_models(), m.npols_gen 1 (m.num_pol_pair 1): 90 deg hold 0.5 "
                     "of 2 poles\none pole pair -1\n");
  expect_in(run.log, "WARNING: run_models(), m.npols_gen 1 (m.num_pol_pair 3): 90 deg hold 1.5 "
                     "of 6 poles\nthree pole pairs -1\n");
}

// At slip 0 the run gives no torque, input power or power factor of its own: the example took
// an input power of 0 W beside 40 W of copper losses and printed an efficiency of "-nan". Its
// largest torque is now the one from the rotor losses, which does not move with the rotor's
// position, and the line says so.
TEST(MachineRunRefusals, TheCageMotorExamplePrintsTheNoLoadRowsAndTheTorqueOfTheRotorLosses) {
  ScratchDir dir;
  const ExampleRun run = run_example(dir, "cage_motor.qsl", {"mesh=2", "0", "20"});
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  EXPECT_EQ(run.log.find("nan"), std::string::npos) << run.log;
  const std::string no_load = printed_line(run.log, "    0.0 ");
  ASSERT_FALSE(no_load.empty()) << run.log;
  std::vector<double> v;
  for (std::istringstream in(no_load); !in.eof();) {
    double x = 0.0;
    if (in >> x) v.push_back(x);
  }
  ASSERT_EQ(v.size(), 11u) << no_load;
  // slip, torque, T2, current, cos phi, P1, P2, Pcu1, T ws, Pmech, eff: the input power of the
  // phase rows, some of the copper losses (the phases whose power factor is below 0.01 give
  // none), a power factor of the magnetising current, no mechanical power.
  EXPECT_GT(v[5], 0.5 * v[7]) << no_load;
  EXPECT_LE(v[5], 1.05 * v[7]) << no_load;
  EXPECT_GT(v[4], 0.0) << no_load;
  EXPECT_LT(v[4], 0.1) << no_load;
  EXPECT_EQ(v[10], 0.0) << no_load;
  const std::string loaded = printed_line(run.log, "   20.0 ");
  ASSERT_FALSE(loaded.empty()) << run.log;
  const double t2 = std::stod(loaded.substr(17, 8));
  EXPECT_GT(t2, 40.0) << loaded;
  EXPECT_NEAR(printed(run.log, "Largest torque from the rotor losses"), t2, 0.01) << run.log;
}

// The cage motor of examples/cage_start.qsl started on the line with a free rotor: without an
// inertia the run stopped with "Speed iteration failes", a negative one ran to -2581 1/min.
TEST(MachineRunRefusals, AStartOnTheLineRefusesARotorWithoutInertia) {
  struct Case {
    const char* inertia;
    const char* error;
  };
  const Case cases[] = {
      {"0", "The speed follows from J dw/dt = T: the moment of inertia J must be above 0 "
            "(set_ext_torque, 0 kg m2)"},
      {"-0.002", "set_ext_torque(), argument 1 must not be negative (-0.002)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inertia);
    ScratchDir dir;
    const ExampleRun run = run_example(dir, "cage_start.qsl", {"8", "10", "0.5", c.inertia});
    EXPECT_NE(run.result.status, 0) << run.log;
    expect_in(run.log, c.error);
  }
}

// The salient-pole generator of examples/salient_pole.qsl with stator slots that make no model
// for its four poles. 35 slots make no three-phase winding, and the run ended in "F-ERROR in
// subroutine SET_WBPTR, record not found ... Abnormal Program Termination". 33 slots (8.25 a
// pole pitch) share no divisor with the two pole pairs: the model would be the whole machine,
// whose rotor the reactance runs did not join to the stator again after turning it: "Red
// nodechains have no mesh on one side" and "Error in sover", success, curves of 0 V and 0 A.
TEST(MachineRunRefusals, TheSalientPoleRotorRefusesSlotsThatMakeNoModelOfItsPoles) {
  struct Case {
    const char* slots;
    const char* refusal;
  };
  const Case cases[] = {
      {"35", "N1 = 35 stator slots make no three-phase winding (not a multiple of 3)"},
      {"33", "N1 = 33 stator slots for 4 poles (8.25 a pole pitch) repeat only over the whole "
             "machine, which SP_ROTOR does not run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slots);
    ScratchDir dir;
    copy_curve(dir);
    const std::string text = replaced(example_text("salient_pole.qsl"),
                                      "UN, F1, P, N1 = 3300, 50, 2, 36",
                                      std::string("UN, F1, P, N1 = 3300, 50, 2, ") + c.slots);
    const ExampleRun run = run_script(dir, "sp_slots.qsl", text);
    EXPECT_NE(run.result.status, 0) << run.log;
    const std::string console = run.result.out + run.result.err;
    EXPECT_EQ(console.find("F-ERROR"), std::string::npos) << console;
    EXPECT_EQ(console.find("Red nodechains"), std::string::npos) << console;
    expect_in(run.log, std::string("WARNING: run_models(), ") + c.refusal + "\nSP_ROTOR result -1\n");
  }
}

}  // namespace
}  // namespace machine_run_refusals_test
}  // namespace quelm::test
