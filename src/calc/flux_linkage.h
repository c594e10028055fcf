// Flux linkage of the windings from the solved vector potential.
#pragma once

namespace quelm::calc {

// Recomputes the stored flux pair (`wb_src_re`, `wb_src_im`) of every winding whose first coil
// side is current-fed (kind 1 or 3): the area-weighted mean potential of each coil side times
// its direction and the turns, summed over the coil sides; times 2 pi in r-z models and times
// the frequency in time-harmonic problems. A winding without coil sides ends the pass.
void calc_flux_wdg_sr();

}  // namespace quelm::calc
