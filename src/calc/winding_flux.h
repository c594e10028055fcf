// Two evaluations of the solved vector potential: the flux linkage of a winding, and the range
// of the plotted potential quantity that the flux-line drawing divides into levels.
#pragma once

namespace quelm::calc {

// `lua_flux_winding_wk`: the flux linkage of a current-fed winding (first coil side of kind 1
// or 3): the sum over its coil sides of direction x turns x the area-weighted mean potential
// (the turns of the winding, or of a coil side while the winding has fewer than one), times
// 0.001 in plane models (Vs per mm) and 2 pi in r-z models (Vs). In a time-harmonic problem
// also the imaginary part, and the winding's two result words get the induced values omega
// flux and -omega flux_im (before the scaling); other problems clear them. Key 0, a winding
// without coil sides or of another kind gives zeros.
void lua_flux_winding_wk(int key, float& flux, float& flux_im);

// `vp_min_max`: smallest and largest value of the plotted quantity (`INFPLT` of the flux-line
// form: time value, modulus, real or imaginary part; r A in r-z models) over the nodes of all
// elements. Returns 1 with "No vector potential solution !! " when there is nothing to draw (no
// elements, or an empty range), else 0.
int vp_min_max(float& vmin, float& vmax);

}  // namespace quelm::calc
