// The readers of the standard data file (sda_records.h) for the template Ld/Lq identification
// and for the analytic load calculation: each takes the records of its own section and
// ignores every other number, so one file serves both and every writer variant
// (sda_file_writers.h).
#pragma once

#include <cstdint>
#include <vector>

#include "calc/ident/template/sda_records.h"

namespace quelm::calc {

// Mark of a winding without a given magnetisation angle (real angles are at most 2 pi).
inline constexpr float kNoWdgAngle = 10.0f;

// The settings of the identification that live in the caller (records 1 to 34); the
// program-wide ones (beta range and steps of `multi_ctrl`, the machine data, `MAXIT`,
// `permode`, `maxcop`, `nonlin_flag`) are written where they live.
struct SdaIdentValues {
  int ncur = 1;             // 2: current steps
  int nrho = 1;             // 6: rotor positions (-1 the most)
  float imax = 0.0f;        // 1: largest current, amplitude A (the file holds the effective value)
  int ask = 0;              // 11: 1 asks whether to change the motor data
  int lh_method = 3;        // 18: main-inductance method of the sweep
  int dq_mode = 3;          // 20: placement of the currents
  int ie_method = 1;        // 24: excitation-current method
  int between_flag = 0;     // 27: rotor angle between slot and tooth
  int magnet_sweep = 0;     // 26: no-load characteristic
  float rho_range = -1.0f;  // 29: range of the rotor positions, slot pitches
  int n_harm = 0;           // 32: air-gap harmonics
  float phi_d = 0.0f;       // 31: electrical angle of the d axis, rad
  bool phi_d_given = false;  // record 31 was read: an angle of 0 or more skips the d-axis search
  // The stator windings and their magnetisation angles (rad, kNoWdgAngle for none), by
  // position in the list; records 33 and 34 set the angle of a listed winding.
  std::vector<std::int32_t> wdg_keys;
  std::vector<float> wdg_angles;
};

// `read_standard_data`: every listed winding gets the angle kNoWdgAngle; then the file of the
// current model is read when it exists. A missing file is created from `values` and the
// present program-wide values (`write_sda_file`) and nothing is read. When record 12 asks for
// a linear run (any value but 1, or 1 on a model without magnetisation curves) `MAXIT` is 1
// after the whole file, whatever record 13 said. Read, Missing (created), or Refused (nothing
// taken; the run is to end).
[[nodiscard]] SdaFile read_standard_data(SdaIdentValues& values);

// The settings of the analytic load calculation that live in the caller (records 101 to 116).
struct SdaAnaValues {
  float end_leakage = 0.0f;     // 104: end-winding leakage inductance, H
  float max_power = 0.0f;       // 105: largest power, VA (motor > 0, generator < 0)
  float max_current = 0.0f;     // 115: largest stator current, amplitude A (file: effective)
  float beta = 0.0f;            // 106: current angle, rad (file: degrees)
  float turns_per_coil = 0.0f;  // 110
  int ask = 1;                  // 103
  int l_definition = 1;         // 101: inductance definition 1, 2 or 3
  int remove_mutual = 0;        // 102: 1 removes the mutual inductances
  float fill_factor = 0.0f;     // 111: slot fill factor
  float rel_length = 0.0f;      // 112: relative conductor length, %
  float conductivity = 0.0f;    // 113: conductivity of the stator winding, S/m
};

// `read_standard_data_ana`: a missing or refused file changes nothing. The machine data of the
// section (skew angle and sections, parallel branches, speed in 1/min as the file holds it, iron
// length) go into `machine_param`.
[[nodiscard]] SdaFile read_standard_data_ana(SdaAnaValues& values);

}  // namespace quelm::calc
