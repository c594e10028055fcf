// The result tables of the interactive Psid-Psiq identification: the flux linkages of the id/iq
// grid with the torque of the field solution and the torque of the two-axis model, the magnet
// flux from the points on the q axis, Ld and Lq per point (with the fill-in where a quotient is
// undefined) and the Ld/Lq table. Both tables are tab-separated result-file sections.
#pragma once

#include <array>

#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

struct PsiDialogInputs {
  int n_rows = 1;           // Id steps listed (an appended 0.001 A row is not)
  int n_iq = 1;             // Iq steps
  int pole_pairs = 1;
  int windings = 3;         // m of the torque factor k_T = p m / 2
  double arm_length = 1.0;  // iron length, mm (torques per mm)
  double imax = 1.0;        // reference magnitude of the grid's snapping
  bool reluctance = false;
  float psi_noload = 0.0f;  // Vs/mm, magnet flux where no q-axis point carries torque
};

struct PsiDialogResult {
  IdentGrid::PsiGridTable ld{}, lq{};  // H/mm, [d step][q step]
  std::array<float, kMaxGridCurrents> psi_magn{};   // Vs/mm per Iq step
  std::array<float, kMaxGridCurrents> q_current{};  // iq of each q-axis point found
  std::array<float, kMaxGridCurrents> q_amplitude{};
  bool q_axis_found = false;
  float ld_mean = 0.0f, lq_max = 0.0f;
};

// The two tables on `unit` (none when 0) from the grid tables of `g` (`grid_id`, `grid_iq`,
// `grid_angle`, `grid_psi_d`, `grid_psi_q`, `grid_torque`): the currents snapped to the axes
// (|value| / imax < 0.005), psi_q and the torque cleared where iq is 0, ids not above 0.01 A
// set to 0 after the flux table. The magnet flux of an Iq step is psi_d of its point on the q
// axis that carries torque. The tables of `g` keep those changes.
PsiDialogResult psi_dialog_tables(int unit, IdentGrid& g, const PsiDialogInputs& in);

}  // namespace quelm::calc
