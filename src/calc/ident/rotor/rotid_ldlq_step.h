// The first step of the rotor identification: the machine data gathered (standard data file,
// machine data, the script's records), the field winding and the stator windings, the air-gap
// divisions, the d axis, the winding axes, the Ld/Lq determination by frozen permeability, the
// simulation file "<model>.VLT" and the fast analytic calculation that ends the protocol
// "<model>.PFR2". The phases are the windings whose coil sides all lie beyond the air-gap
// radius: the rotor's own windings besides the field winding (the dampers of a salient-pole
// rotor) carry no current in the step and are not read as phases (fed as phases they gave
// Lq = 1.4 Ld on examples/salient_pole.qsl, now Ld = 1.43 Lq). Its curve loading is
// `read_mc_file_t` in model/materials.
#pragma once

#include <array>
#include <cstdint>

#include "calc/ident/template/ld_lq_ident_altern.h"

namespace quelm::calc {

// The script's machine record: rotor angles, pole pairs, poles in the model, stator slots,
// field winding key (0 none), a zero word, turns per coil, parallel branches.
struct RotidMachineRec {
  std::int32_t rho_steps = 0;
  std::int32_t pole_pairs = 0;
  std::int32_t poles_model = 0;
  std::int32_t slots = 0;
  std::int32_t field_key = 0;
  std::int32_t zero = 0;
  std::int32_t turns_per_coil = 0;
  std::int32_t par_wdgs = 0;
};

// The script's operating record: current (A, RMS), current angle (degrees), air-gap radius
// (mm), end-winding leakage inductance (H), armature length (mm), a zero word, speed (1/min).
struct RotidOperatingRec {
  float current = 0.0f;
  float beta = 0.0f;
  float r_airgap = 0.0f;
  float l_sigma = 0.0f;
  float length = 0.0f;
  float zero = 0.0f;
  float speed = 0.0f;
};

// Ends of the step besides a completed run.
inline constexpr int kRotidLdLqDone = 0;
inline constexpr int kRotidLdLqCurves = 1;    // a curve in use not attached
inline constexpr int kRotidLdLqBcond = 2;     // boundary conditions incomplete
inline constexpr int kRotidLdLqNoWdg = 3;     // no winding / no stator winding / no turns
inline constexpr int kRotidLdLqNoAirgap = 4;  // no air-gap element on the circle
inline constexpr int kRotidLdLqFailed = 5;    // the d axis, the determination or its VLT file failed
inline constexpr int kRotidLdLqFastBuffer = 6;  // the fast work buffer not saved or not put back
// The standard data file is there and was refused (the refusal on the message line): the step
// does not run on other settings than the user's.
inline constexpr int kRotidLdLqStandardData = 9;

// `ld_lq_ident_rot_id`: the step with the values of the records (mode >= 0), or with those a user
// sees and may change in the mask MFPM_ROT (mode < 0: title and labels of the text entry "RID_LH",
// the question "Would you like to change motor data ? ( No/Yes )" until No); with ask_user 0 in the
// standard data file the file's and machine's values stay. A model without the air-gap radius asks
// a user at the screen for the middle of the air gap through `pick_circle` (none in a batch run:
// the step ends for want of air-gap elements, " No airgap-elements found "). phi_d (-1 until found)
// and phi_q = phi_d - pi/2 electrical; t_start the timer started. The machine data taken over stay;
// the model is restored from the fast work buffer after the d axis and after the determination (a
// snapshot not taken ends the step before the d axis, one not put back ends it after its run, both
// kRotidLdLqFastBuffer); its runs take one branch and 50 Hz, its end the branches, length and speed
// (1/min) of the records, which the caller puts back. Returns kRotidLdLqDone, or the reason of an
// early end (its message shown; nothing undone).
[[nodiscard]] int ld_lq_ident_rot_id(float& phi_d, float& phi_q, std::int32_t& t_start,
                                     const RotidMachineRec& machine, const RotidOperatingRec& operating,
                                     int mode, const AirgapCirclePick& pick_circle = {});

}  // namespace quelm::calc
