// The fast simulation of a PM synchronous motor ("pm_sym_fast") or of a synchronous motor with
// an excitation winding and given excitation currents ("pm_sym_f_cur"): no-load and load runs
// over one movement period, the current angle given or optimised, the identified Ld, Lq and
// magnet flux, the result file with its machine-data, loading and d/q sections.
#pragma once

#include <span>
#include <string>

#include "calc/fastrun/fast_run_frame.h"
#include "model/templates/template_args.h"

namespace quelm::calc {

// Values of each of the two coordinate arrays of the flux observation points.
inline constexpr int kMaxFluxObsValues = 50;

// `fast_pm_syn_motor`. par (mm, degrees): 1 move action, 2 iron length, 3 pole pairs, 4 poles
// in the model (polar) or twice the pole width, 5 speed (1/min or m/s), 6 skew, 7 skew steps,
// 8 force evaluation, 9 current (A, peak), 10 current angle, 11 parallel windings, 12 magnet
// temperature ("pm_sym_fast") or no-load excitation current ("pm_sym_f_cur"), 13 force radius
// or line ("pm_sym_fast", 1 for a path from points) or load excitation current, 14 the
// optimisation flag or the force radius, 15 iron losses or the excitation winding key,
// 16 second force radius, 17 receives par(15). gpar: move range, start, a kept value. ipar(1)
// the signed number of move steps, ipar(2) not read, ipar(3) the no-load flag in and the
// absolute number of move steps out. `npairs` flux observation node pairs: points 2k-1 and 2k
// of `x`, `y` (mm) form pair k. `file` the current-waveform file; the name used comes back.
// `ierr` 0 success, otherwise not 0 with the reason in `message` (blank-padded or cut to
// `message_len`); group and entry the macro of the run. What comes from the layers above the
// calculation comes through `services`.
void fast_pm_syn_motor(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar,
                       int npairs, std::span<float> x, std::span<float> y, int& group,
                       int& entry, int& ierr, std::string& file, std::string& message,
                       int message_len, const FastRunServices& services);

// `set_flux_obs_nodes`: one flux observation node pair of the run. The points (mm, converted
// to metres in place) are mapped to their nearest nodes; the pair becomes the next flux path
// of the multi-position run (kind 0, the two node keys, both points). `status` is the flag of
// a node search that found no node (nothing appended then), 1 when the flux paths are full.
void set_flux_obs_nodes(float& x1, float& y1, float& x2, float& y2, int& status);

}  // namespace quelm::calc
