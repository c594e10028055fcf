// Two evaluations of the solved vector potential: the flux linkage of a winding, for the script
// commands, and the range of the plotted potential quantity that the flux-line drawing divides
// into levels.
#pragma once

namespace quelm::calc {

// Sum over the winding's subregions of sense x f x (integral of A over the subregion) / area,
// f the winding's turns (a subregion's own positive turns when the winding has fewer than one);
// only windings whose first subregion is of conductor type 1 or 3. In a time-harmonic problem
// the winding's voltage pair becomes (w flux, -w flux_im) per metre of length (in an r-z model
// the whole ring's, 2 pi times it); otherwise flux_im is 0 and the
// stored pair (the voltages defined for the winding) is left as it is.
// Scaled by 2 pi in r-z models, else by 0.001. Key 0 or a winding without subregions: zeros.
void lua_flux_winding_wk(int key, float& flux, float& flux_im);

// The kind of the potential the flux lines of the field held show for the plot kind `infplt`
// (1 time value, 2 modulus, 3 real part, 4 imaginary part): the real part of a static field
// and of a run in time (whose second column holds the step before), the kind chosen of any
// other field (a time-harmonic one; a thermal one, whose temperatures stand in the second
// column). The range below and both forms of the drawing take it, so that the levels lie in
// the range of the quantity drawn.
int plotted_potential_kind(int infplt);

// `vp_min_max`: smallest and largest value of the plotted quantity (`INFPLT` of the flux-line
// form as `plotted_potential_kind` takes it: time value, modulus, real or imaginary part; r A
// in r-z models) over the nodes of all elements, at the mid-sides of a hierarchical triangle
// the field interpolated there (`ele_node_potential`, as the drawing takes it). Returns 1 with
// "No vector potential solution !! " when there is nothing to draw (no elements, or an empty
// range), else 0.
[[nodiscard]] int vp_min_max(float& vmin, float& vmax);

}  // namespace quelm::calc
