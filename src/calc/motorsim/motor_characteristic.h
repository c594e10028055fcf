// The characteristics over speed of the universal (series) motor and the PM commutator motor,
// from the flux tables of their current steps.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "calc/motorsim/motor_char_files.h"

namespace quelm::calc {

// At most this many characteristic rows.
inline constexpr int kMaxCharRows = 110;

// Characteristic rows: current (A), speed (1/min), torque (Nm), power (kW), power factor.
struct MotorCharRows {
  std::vector<float> current, speed, torque, power, cosphi;
  [[nodiscard]] int size() const { return static_cast<int>(current.size()); }
  void add(float i, float n, float t, float p, float pf);
  MotorCharColumns columns() const;
};

// The universal motor's sweep: from 2 IN down in npts - 1 steps to 0.05 IN, with the torque
// flux psiT (Vs) and the armature plus field flux psiA (Vs) over the step currents `cur`. The
// supply is direct when the header's frequency is 0. Header values used: U, IN, f, Ra, Rf, X, Ub.
MotorCharRows uni_motor_rows(const MotorCharHeader& header, std::span<const float> cur,
                             std::span<const float> psi_torq, std::span<const float> psi_arm,
                             int npts, float nmin, float nmax);

// The PM commutator motor's sweep from the locked-rotor current Ik down to no load with the
// torque flux `torq` (Vs) over the step currents `cur`; steps of dI above 3 IN and 0.3 dI below.
// Speed limits outside the no-load speed are widened to 0.8 and 1.2 times it (rounded).
struct PmMotorSweep {
  float ik = 0.0f;          // locked-rotor current, A
  float no_load = 0.0f;     // no-load speed, 1/min
  float step = 0.0f;        // dI, A
  int marker = 1;           // first row below 0.1 Ik (1: none)
  MotorCharRows rows;
};
PmMotorSweep pm_motor_rows(float u, float in, float ra, float ub, std::span<const float> cur,
                           std::span<const float> torq, float npts, float nmin, float nmax);

// `uni_motor_char`: the characteristic of the universal motor from `motor_flux_tables` (fluxes
// per metre) and the header (armature length in metres on entry): header values 11..13 become
// the fluxes of the second step, the result file ("BCH") is written with `file_pm_mot` for
// direct and `file_uni_mot` for alternating supply (header value 9 then in mm), the curves are
// drawn. `status` becomes 1 with `message` when nothing can be computed (no resistance, no
// current in the second step) and, in a batch run, when fewer than two rows lie between the
// speed limits; it is left as it is otherwise.
void uni_motor_char(MotorCharHeader& header, const MotorCharSteps& steps,
                    const MotorSpeedRange& speeds, int& status, std::string& message);

inline constexpr const char* kNoResistanceText = "Armature Resistance should be greater than Zero";
inline constexpr const char* kNoArmatureCurrentText = " Armature current not given !!";
inline constexpr const char* kNoCharPointText =
    "no characteristic point between the speed limits";
inline constexpr const char* kNoExcitationText = " field excitation not given !!";

}  // namespace quelm::calc
