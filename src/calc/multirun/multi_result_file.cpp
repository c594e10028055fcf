/*
 * Writes the results of a multi-position run as text sections to one output unit. file_multi first
 * settles the counts, the movement mode, the electrical angular frequency and the unit labels in a
 * Layout, then passes that Layout to the section writers in a fixed order. Which sections appear
 * depends on the number of positions, the observed fluxes and the force and demagnetisation
 * switches. Some derived values are also stored in the caller's run object and in the shared
 * control state, where they remain after the call.
 */
#include "calc/multirun/multi_result_file.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/multirun/move_steps.h"
#include "calc/multirun/result_file_parts.h"
#include "io/units/fortran_io.h"
#include "model/db/model_scans.h"

namespace quelm::calc {

namespace result_file {

void separator(int unit) { io::write_fmt(unit, "(A)", "[" + std::string(56, '*') + " "); }

void param_line(int unit, std::string_view label, float value) {
  io::write_fmt(unit, "( A40, A1, F10.3 )", label, kTab, value);
}

// Starts a Fortran format with an integer field just wide enough for k, and rest has to close the
// bracket: k 7 with ",A)" gives "(I1,A)", k 12 gives "(I2,A)". The widest field, I3, holds values
// up to 999.
std::string indexed(int k, std::string_view rest) {
  const char* field = k <= 9 ? "(I1" : (k <= 99 ? "(I2" : "(I3");
  return std::string(field) + std::string(rest);
}

// An unknown kind returns the name found before it, so a caller keeps one carry string through its
// whole loop and starts it with nine blanks. The names are padded to nine characters to fill the
// A9 fields.
std::string entity_name(int kind, std::string& carry) {
  switch (kind) {
    case kSrcNodes: carry = "Node_Node"; break;
    case kSrcElement: carry = "Element  "; break;
    case kSrcSuperelement: carry = "S-Element"; break;
    case kSrcSubregion: carry = "Subregion"; break;
    case kSrcWinding: carry = "Winding  "; break;
    default: break;
  }
  return carry;
}

// w counts from 1, while the arrays start at 0. A flux area between nodes is given by two keys,
// the other kinds by one.
void flux_area_line(const Layout& l, int w) {
  const std::size_t i = static_cast<std::size_t>(w - 1);
  const std::string key1 = io::fmt_string("(I6)", l.wdg.flux_key[i]);
  const std::string& name = l.observed_names[i];
  if (l.wdg.flux_kind[i] == kSrcNodes) {
    io::write_fmt(l.unit, "( A13,1X,A9,A1,A5,A1,A6,A1,A6 )", "Flux-Area k :", name, kTab, "Keys:",
                  kTab, key1, kTab, io::fmt_string("(I6)", l.wdg.flux_key2[i]));
  } else {
    io::write_fmt(l.unit, "( A13,1X,A9,A1,A4,A1,A6 )", "Flux-Area k :", name, kTab, "Key:", kTab,
                  key1);
  }
}

// Half the number of points less one, rounded and held to at most 49: 36 points give 17, 200
// points give 49.
int four_order_count(int n) {
  return std::min(static_cast<int>(std::lround(static_cast<float>(n) * 0.5f - 1.0f)), 49);
}

// b counts from 1. The Id value is the amplitude times the sine of the angle times num_par_wdgs:
// 30 degrees, 10 A and 2 give 10 A.
void block_param_line(const Layout& l, int b) {
  if (l.run.num_id_steps > 1) {
    const float id = std::sin(l.beta(b) * 3.1415927f / 180.0f) *
                     l.run.id_amp[static_cast<std::size_t>(b - 1)] * l.run.num_par_wdgs;
    param_line(l.unit, "Results for Id [A]:        ", id);
  } else {
    param_line(l.unit, "Results for Angle I-Up [Degree]:        ",
               l.betas < 2 ? l.run.run_angle_iup : l.beta(b));
  }
}

namespace {

void run_notes(const Layout& l) {
  // A run that kept the rotor and moved the current pattern on along the coil sides.
  if (l.mc.phase_wdg_mode != 0)
    io::write_fmt(l.unit, "( A36)", " // Results for Windings Shifting, no Movement //");
  if (l.run.move_flag == 0) io::write_fmt(l.unit, "( A36)", " // Results for no Movement //");
}

void excitation_table(const Layout& l) {
  separator(l.unit);
  io::write_fmt(l.unit, "(A)", "Winding: Nu-Turns, Current, Angle");
  std::string carry(9, ' ');
  // Every source of the run, also beyond the 50 whose fluxes the tables hold.
  const int sources = std::clamp(l.wdg.key_count, 0, kMaxRunWindings);
  for (int i = 0; i < sources; ++i) {
    const std::size_t e = static_cast<std::size_t>(i);
    const int kind = l.wdg.kind[e];
    const std::string name = entity_name(kind, carry);
    const std::string key = io::fmt_string("(I2)", l.wdg.keys[e]);
    // Sources other than windings get eight blanks, so that the columns after the turns stay in
    // line.
    const std::string turns =
        kind == kSrcWinding ? io::fmt_string("(F8.2)", l.wdg.turns[e]) : std::string(8, ' ');
    const float amp = l.wdg.amplitude[e];
    // The excitation kind picks the row: 1 a current with its angle, 3 a flux in the current
    // column's place, 2 an induction in tesla. Another value writes no row.
    if (l.run.exc_kind == 1) {
      io::write_fmt(l.unit,
                    "( A9,1X,A4,A1,A2,A1,A9,A1,A8,A1,A12,A1,G10.3,A1,A6,   A1,F10.3,A1,A4 )",
                    name, "Key:", kTab, key, kTab, "Nu-Turns:", kTab, turns, kTab,
                    "Coil-Cur[A]:", kTab, amp, kTab, "Angle:", kTab, l.wdg.phases[e], kTab,
                    l.disp_label);
      io::write_fmt(l.unit, "( A19 )", "Wire & current type");
    } else if (l.run.exc_kind == 3) {
      io::write_fmt(l.unit, "( A9,1X,A4,A1,A2,A1,A9,A1,A8,A1,A12,A1,G10.3,A1,A7 )", name,
                    "Key:", kTab, key, kTab, "Nu-Turns:", kTab, turns, kTab, "Coil-Cur[A]:",
                    kTab, amp, kTab, l.axisym ? std::string(" [Vs]  ") : l.flux_label);
      io::write_fmt(l.unit, "( A19 )", "Wire & flux type  ");
    } else if (l.run.exc_kind == 2) {
      io::write_fmt(l.unit, "( A13,1X,A9,1X,A4,A1,A2,1X,G10.3,A1,A7 )", "Magn-Area i :", name,
                    "Key:", kTab, key, amp, kTab, "[T]    ");
    }
  }
}

}  // namespace

}  // namespace result_file

void file_multi(int unit, int fourier_forces, ResultFileRun& run) {
  using namespace result_file;
  if (unit < 1) return;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  if (mc.num_move_pos == 0 && mc.nsteps == 0) return;
  // A run with just one of the two counts at 0 is treated as having one position or one current
  // step. The 1 goes into the shared control state, not into a copy.
  if (mc.num_move_pos == 0) mc.num_move_pos = 1;
  if (mc.nsteps == 0) mc.nsteps = 1;
  Layout l(unit, run, mc, state().calc.multi_pos->results, *state().calc.multi_wdg,
           *state().calc.ident_grid);
  // The counts are held to what the result tables can store, so the section writers can loop over
  // them without passing the end of an array.
  l.positions = std::min(mc.num_move_pos, kMaxPositions);
  l.steps = std::min(mc.nsteps, kMaxGridCurrents);
  l.observed = std::clamp(mc.pos_wdg_count, 0, kMaxRunColumns);
  l.windings = std::clamp(l.wdg.key_count, 0, kMaxRunColumns);
  l.betas = std::clamp(mc.n_beta, 0, kMaxGridAngles);
  l.axisym = run.coord_system == 1;
  l.per_mm = run.arm_length == 1.0f;

  const bool moving = run.move_flag != 0;
  // Mode 3 stands for no movement and 0 for a rotation in co-ordinate system 2. In the other
  // systems a 0 becomes 1, and a different mode set by the caller is kept.
  if (!moving) {
    run.move_mode = 3;
  } else if (run.coord_system == 2) {
    run.move_mode = 0;
  } else if (run.move_mode == 0) {
    run.move_mode = 1;
  }
  l.mode = run.move_mode;
  constexpr float kPi = 3.1415927f;
  // Without a rotation or a mode 1 movement the speed is taken as a frequency. In mode 0 a speed
  // of 1500 per minute with 2 pole pairs gives 2 pi times 50, or 314.16; in mode 1 a speed of 5
  // m/s over a period of 100 mm gives the same.
  float omega = 2.0f * kPi * run.speed;
  if (l.mode == 0) {
    omega = 2.0f * kPi * run.speed * static_cast<float>(run.pole_pairs) / 60.0f;
  } else if (l.mode == 1) {
    omega = run.period != 0.0f ? 2.0f * kPi * run.speed * 1000.0f / run.period : 0.0f;
  }
  // The caller gets the signed value, the tables the magnitude.
  run.omega_el = omega;
  l.omega = std::fabs(omega);
  l.speed_factor = l.mode == 0 ? 2.0f * run.speed * kPi / 60.0f : run.speed;
  // Modes other than 0 and 1 scale the period by 1000, in line with the [ ms ] label of a run
  // without movement.
  l.period = l.mode == 0 || l.mode == 1 ? run.period : run.period * 1000.0f;
  const int slots = state().base.machine->tot_num_slot;
  if (l.mode == 0 && slots > 0) l.slot_pole_count = calc_lcm_steps(slots, run.pole_pairs);
  run.run_speed = run.speed;
  if (l.mode != 0 && l.mode != 1) run.machine_freq = run.speed;
  if (l.positions >= 2) {
    // With several positions the flag is set when the first one lies at or below 0; a single
    // position gets 1.
    l.fourier_flag = l.x(1) <= 0.0f ? 1 : 0;
  } else {
    l.fourier_flag = moving ? (run.move_flag != 0 ? 1 : 0) : 1;
  }
  l.disp_label = !moving ? "[ ms ]" : (l.mode == 0 ? "[Degr]" : (l.mode == 1 ? "[mm]  " : "      "));
  l.flux_label = l.per_mm ? "[Vs/mm]    " : " [Vs]      ";
  l.force_label = l.per_mm ? "[N/mm] " : "[N]    ";
  l.torque_label = l.per_mm ? "[Nm/mm]" : "[Nm]   ";
  std::string carry(9, ' ');
  // Filled in the order of the observed fluxes before a table is written, because flux_area_line
  // looks the names up by the same index.
  for (int w = 0; w < l.observed; ++w)
    l.observed_names.push_back(entity_name(l.wdg.flux_kind[static_cast<std::size_t>(w)], carry));

  run_notes(l);
  if ((l.wdg.amplitude[0] != 0.0f || l.wdg.amplitude[1] != 0.0f) && l.windings >= 1)
    excitation_table(l);
  if (l.positions < 2) {
    single_position_tables(l);
  } else {
    if (l.observed >= 1) flux_voltage_tables(l);
    // file_multi assigns neither flux_tables nor peak itself, so this test sees them as they stand
    // after flux_voltage_tables; keep that call first.
    if (l.flux_tables && l.peak > 0.001f && run.shape_code != 2 && run.shape_code != 3 &&
        run.shape_code < 7)
      current_fourier_sections(l);
  }
  if (run.force_calc_flag > 0) force_torque_tables(l, fourier_forces);
  if (l.betas < 2) run.beta_layout = 0;
  // The run moved the moving part over its path: the limits of the model are found anew.
  model::calc_model_extents();
  if (run.demag_switch > 0 && run.demag_count > 0) magnet_sections(l);
  io::write_fmt(unit, "(A)", "");
  if (l.positions >= 2) induction_tables(l);
}

}  // namespace quelm::calc
