// The common steps of every turbogenerator run on the model of one pole pitch: one field
// solution with the run's iteration settings, the flux linkages of the strand windings read
// back, the evaluation of a solution (induced voltage and its harmonics from the belt fluxes,
// strand currents, excitation flux, rotor MMF fundamental, terminal voltage and the phasor
// diagram) and the discrete Fourier analysis they use. The windings themselves are rebuilt by
// `sm_set_wdg_currents` (model/turbo/sm_strand_windings.h).
#pragma once

#include <array>
#include <functional>

namespace quelm::calc {

inline constexpr int kSmFourierTerms = 120;

// The result of `sm_fourier`: mean and, for the orders 1..120 at [order - 1], cosine and sine
// amplitudes, magnitude and phase.
struct SmFourier {
  double mean = 0.0;
  std::array<double, kSmFourierTerms> a{}, b{}, c{}, phase{};
};

// `sm_fourier`: the n values y[0..n-1] (n <= 120) as half a period continued antiperiodically
// (mode 1) or as a full period (mode 2); more than 120 values or none give zeros.
SmFourier sm_fourier(int n, const double* y, int mode);

// What the interactive turbogenerator menus show of the field solutions of their runs,
// installed for the visit of the menus; empty in every other road (`state().calc.sm_display`).
struct SmRunDisplay {
  // The field-calculation options on the screen before a solution: the static field mask with
  // its menu and solver parameters, then the field mask on which the passes are shown.
  std::function<void()> field_options;
};

// `sm_calc_field`: one nonlinear magnetostatic solution with `maxit` passes, convergence limit
// `maxcop` and `permode`, under the run's slim-element factor of the mesh routines (0.2); the
// installed display shows the options first. Returns the solver's status (0 solved); the
// curves or boundary conditions that fail return their status without a solution.
[[nodiscard]] int sm_calc_field(int maxit, float maxcop, int permode);

// `sm_phase_fluxes`: the flux linkage per metre of every strand winding into `strand_flux`.
void sm_phase_fluxes();

// `sm_eval_terminal`: the evaluation of the solution at the slot step `position`.
void sm_eval_terminal(int position);

// The phasor diagram of `sm_eval_terminal` alone (from `voltage_angle`, `current_angle`,
// `current_rms`, `emf_rms`).
void sm_phasor_diagram();

// `sm_set_flux_drive`: strands 1..3 prescribed by the flux linkage of `stator_voltage_run` at
// `voltage_angle`, the windings rebuilt (the others current-driven).
void sm_set_flux_drive(int position);

}  // namespace quelm::calc
