/*
 * Turns the variables of a script into the parameter arrays of three commutator-motor simulations,
 * reads the commutator current file and runs the simulation. The universal and PM motors share one
 * path: numbers, current file, simulation, result. The third fills its own larger array from
 * required and optional names and passes its movement through the shared MultiCtrl record instead
 * of arguments. In all three a current file that cannot be read ends the call before the
 * simulation starts, with the file reader's status and text handed to the caller.
 */
#include "qsl/macros/motor_sim_readers.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/losses/commutator_current_file.h"
#include "calc/motorsim/commutator_motor_sim.h"
#include "calc/motorsim/motor_sims.h"
#include "model/materials/data_file_finder.h"
#include "model/runs/multi_ctrl.h"
#include "qsl/macros/calc_reader_frame.h"
#include "qsl/macros/reader_frame.h"
#include "qsl/runtime/qsl_var_api.h"

namespace quelm::qsl {

namespace motor_sim_readers_detail {

// What the three readers share after their own numbers: the speed limits (INTEGER), the number
// of simulation steps and the commutator current file, read; then the simulation.
struct SimArgs {
  // Value-initialised, so entries that a shorter name table does not reach are passed as 0; the PM
  // table has 11 names and leaves par[11] to par[14] at 0.
  std::array<float, 15> par{};
  calc::MotorCharSteps steps{};
  calc::MotorSpeedRange speeds{};
};

// The position of a name in its table is its index in par, so reordering a table changes what the
// simulation receives. A table may hold at most 15 names, the size of par.
void read_numbers(std::span<const std::string_view> names, SimArgs& a) {
  for (std::size_t i = 0; i < names.size(); ++i) a.par[i] = read_real(names[i]);
  int status = 0;
  qsl_getint("m.min_speed", a.speeds[0], status);
  qsl_getint("m.max_speed", a.speeds[1], status);
  a.steps[2] = read_real("m.sim_steps");
}

// The current file: 0, or its reader's status with the message.
int read_current_file(int& status, std::string& message, int message_len) {
  std::string name;
  int read = 0;
  qsl_getstring("m.cmmfilename", name, read, 1023);
  std::string file = std::string(trimmed(name));
  std::string text;
  status = calc::read_com_file(file, text);
  // The message is written only on failure; after success the simulation's own result fills it.
  if (status != 0) message = blank_pad(text, static_cast<std::size_t>(message_len));
  return status;
}

// Writes the message on success too, so a text the simulation returns with status 0 still reaches
// the caller, and an empty one blanks the message.
void result(int status, const std::string& text, int& out, std::string& message,
            int message_len) {
  out = status;
  message = blank_pad(trimmed(text), static_cast<std::size_t>(message_len));
}

constexpr std::array<std::string_view, 15> kUniNames = {
    "m.voltage",   "m.frequency",  "m.current",   "m.arm_resist", "m.fld_resist",
    "m.ext_react", "m.brush_angl", "m.brush_volt", "m.fc_radius", "m.arm_length",
    "m.num_par_wd", "m.num_poles", "m.npoles_gen", "m.arm_wd_key", "m.fld_wd_key"};

// Order and spelling differ from the universal motor's table: m.fc_radius is entry 3 here and
// entry 8 there, and the brush angle is m.brush_angle instead of m.brush_angl. Entries cannot be
// copied between the two unchecked.
constexpr std::array<std::string_view, 11> kPmNames = {
    "m.voltage",     "m.current",    "m.arm_resist", "m.fc_radius",
    "m.arm_length",  "m.brush_angle", "m.brush_volt", "m.arm_wgd_key",
    "m.num_poles",   "m.npols_gen",  "m.brush_width"};

constexpr std::array<std::string_view, 4> kComRequired = {"m.curr_step", "m.current",
                                                          "m.brush_angl", "m.skew_angle"};
// These follow the required names without a gap, in par[4] to par[18]; m.speed, the eleventh,
// lands in par[14]. A name the script leaves out counts as 0.
constexpr std::array<std::string_view, 15> kComSoft = {
    "m.num_skew_step", "m.brush_width",  "m.fc_radius",    "m.arm_length",  "m.num_arm_bar",
    "m.num_fi_turns",  "m.num_pol_pair", "m.npols_gen",    "m.num_par_wdgs", "m.ex_condition",
    "m.speed",         "m.forcedens",    "m.calc_react",   "m.calc_fe_loss", "m.delta_br_angl"};

}  // namespace motor_sim_readers_detail

void lua_uni_motor_sim_input(int& status, std::string& message, int message_len) {
  using namespace motor_sim_readers_detail;  // NOLINT(google-build-using-namespace)
  SimArgs a;
  read_numbers(kUniNames, a);
  if (read_current_file(status, message, message_len) != 0) return;
  std::string text;
  int s = 0;
  calc::uni_motor_sim(a.par, a.steps, a.speeds, s, text);
  result(s, text, status, message, message_len);
}

void lua_pm_motor_sim_input(int& status, std::string& message, int message_len) {
  using namespace motor_sim_readers_detail;  // NOLINT(google-build-using-namespace)
  SimArgs a;
  read_numbers(kPmNames, a);
  if (read_current_file(status, message, message_len) != 0) return;
  std::string text;
  int s = 0;
  calc::pm_motor_sim(a.par, a.steps, a.speeds, s, text);
  result(s, text, status, message, message_len);
}

void lua_com_motor_sim_input(int& status, std::string& message, int message_len) {
  using namespace motor_sim_readers_detail;  // NOLINT(google-build-using-namespace)
  calc::CmParams par{};
  // Both arrays go to the simulation as zeros; this reader fills only par.
  std::array<float, 10> gpar{};
  std::array<std::int32_t, 10> ipar{};
  std::size_t slot = 0;
  for (std::string_view name : kComRequired) par[slot++] = read_real(name);
  for (std::string_view name : kComSoft) par[slot++] = read_real_soft(name, 0.0f);
  std::string name;
  int read = 0;
  qsl_getstring("m.cmmfilename", name, read, 1023);
  // Everything is read before the movement of the run is changed.
  const float move_steps = read_real("m.nu_move_steps");
  const float range = read_real("m.range_phi");
  const float start = read_real("m.phi_start");
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  // Rounded to the nearest whole step, so 7.6 gives 8 where a plain cast would give 7.
  mc.nmove = static_cast<std::int32_t>(std::lround(move_steps));
  mc.range_phi = range;
  mc.phi_start = start;
  mc.menu_words = {0, 1};  // a path about the centre, and a new path
  mc.mp_mode = 0;
  // The device of the pages' hardcopies in a batch run, as for the PM simulation.
  read_hardcopy_type();

  std::string file = std::string(trimmed(name));
  calc::CmCurrentFile current_file;
  std::string text;
  status = calc::read_com_file(file, text);
  if (status != 0) {
    message = blank_pad(text, static_cast<std::size_t>(message_len));
    return;
  }
  // The path the reader found, for the phase angles the run writes back.
  std::string base, finder_text;
  // A path that is not found does not stop the run: the currents are already read, and the
  // simulation gets an empty path.
  if (model::find_data_file(file, model::kFindCommutator, current_file.path, base, finder_text) != 0)
    current_file.path.clear();
  int s = 0;
  calc::cm_motor_sim(par, gpar, ipar, s, text, current_file);
  result(s, text, status, message, message_len);
}

}  // namespace quelm::qsl
