// The fast flux-linkage identification of a rotating synchronous machine ("psd_psq_fast",
// "psd_psq_f_cur"): a no-load run over one movement period fixes the magnet flux linkage and
// the d axis, then every point of a rectangular grid of d- and q-axis currents is solved over
// the move positions; the result file gets psi-d, psi-q and the torque per point, Ld and Lq,
// the two-axis torque, the iron losses and the air-gap Fourier coefficients per point.
//
// The run (`PsidqRun` on the run frame of calc/fastrun, history slot 6) goes through its phases
// in this order: start (fast snapshot, clock, result file), machine (the vector's machine data,
// the speed, the ordered current limits and corrected steps, the boundary conditions),
// rotation, waveform, path (a batch run without torque radius is refused), kind of machine,
// history, movement (the phase windings from the coil sides where the model has none),
// excitation, the no-load run and its reference, the grid, the identification
// (`calc_psid_psiq_grid`, [d step][q step] of `ident_grid`) and the tables. The run's end puts
// the model back as the call found it (the frame's put-back, without the field): no phase
// windings rebuilt for the run, no currents or potentials of its last grid point stay; what
// the run leaves is in the machine data, the result tables, the result file and the history.
#pragma once

#include <string>

#include "calc/fastrun/fast_run_frame.h"
#include "model/templates/template_args.h"

namespace quelm::calc {

inline constexpr const char* kPsidqResultTitle = "***** Fast Psid-Psiq-Identification ***";
inline constexpr const char* kPsidqPolesZero = " number of poles or poles simulated zero";
inline constexpr const char* kPsidqRadiusZero = " Error in PM-Syn-motor, Force radius zero";
// Move positions of one identification run at most.
inline constexpr int kPsidqMaxMoves = 200;

// Step 5 of the driver on the parameter vector (slots from 0): the current limits of slots 8
// to 11 put in order (maxid, minid, maxiq, miniq; a minimum above its maximum is exchanged),
// the steps of slots 12 and 13 made positive and corrected: the whole range when 0 or not below
// it, range / 15 when more than 15 steps would result. The written slots are what the run uses.
void psidq_order_current_ranges(model::TplPar& par);

// Step 20 of the driver: the move positions of the runs (the magnitude of the request, at most
// 200) and, with a skew angle above 0, the skew steps (at most 3 per position, more than 800
// become 797).
struct PsidqMoves {
  int positions = 0;
  int skew_steps = 0;
};
PsidqMoves psidq_move_positions(int requested, float skew_angle, int skew_steps);

// `fast_psid_psiq`. par (mm, degrees; slots from 0): 0 iron length (0 gives 1), 1 pole pairs
// (0 gives 1), 2 poles in the model, 3 speed (0 gives 3000 1/min), 4 skew angle, 5 skew steps,
// 6 parallel windings, 7 radius of the torque circle in the air gap, 8 maxid, 9 minid, 10 maxiq,
// 11 miniq, 12 delta_id, 13 delta_iq (A, peak), 14 excitation current of an excitation winding.
// gpar: the move range record (kept in the history only); ipar(1) the move steps (at most 200
// are run). On return par holds the values used (ordered limits, corrected steps, the radius
// in mm or 0 after a failed no-load run), group and entry the macro of the run (11 or, with an
// excitation winding, 16; entry 7). `ierr` 0 done (also after a pole mismatch, which leaves 1),
// 1 or 11 ("Rotor has no iron"), or the status of the fast work buffer whose snapshot was not
// taken or not put back, with the reason in `message`, cut or blank-filled to `message_len`.
// Every way out closes the run's files and puts the skew of the machine back. What comes from
// the layers above the calculation comes through `services`.
void fast_psid_psiq(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                    int& entry, int& ierr, const std::string& file, std::string& message,
                    int message_len, const FastRunServices& services);

}  // namespace quelm::calc
