// Flux linkage of windings and the mean vector potential of regions, from the solved field.
//
// Values are per unit axial length of the plane model (Vs/m); in r-z models the mean of radius
// times potential, to which the callers apply 2 pi (calc_flux_wdg_sr applies it itself).
#pragma once

namespace quelm::calc {

// Kinds of region (`region_kind`).
inline constexpr int kRegionNode = 0;
inline constexpr int kRegionElement = 1;
inline constexpr int kRegionSuperelement = 5;
inline constexpr int kRegionSubregion = 6;
inline constexpr int kRegionWinding = 7;

// The flux of one region and its current:
//   node: its potential (times its radius in r-z models);
//   element, superelement, subregion: the area-weighted mean potential, the current from the
//     superelement current densities times the areas;
//   winding with current-fed coil sides (subregion type 1 or 3): the sum over the coil sides of
//     direction x turns x mean potential with the turns each coil side carries
//     (`coil_side_turns`), the current of the winding record and its turns per coil side
//     (`winding_turns_per_side`) reported; the winding's stored flux pair
//     (`volt_re`, `volt_im`) is set to (flux) or, in AC problems, to (-f flux_im, f flux_re);
//   other windings: the flux read back from the stored pair.
// The kinds 2, 3 and 4 give zeros. A kind outside 0..7 or a key of 0 or below makes kind -1
// with zero outputs. Outside AC problems the imaginary parts are 0. A region without elements
// or area gives flux 0; a winding without coil sides returns its current and turns only.
void calc_flux_wdg(int& kind, int key, float& flux_re, float& flux_im, float& cur_re,
                   float& cur_im, float& turns);

// Refreshes the stored flux pair of every winding with current-fed coil sides, in table order:
// sum of direction x turns x mean potential over its coil sides (the turns each carries), times
// 2 pi in r-z models, times the frequency in AC problems. A winding without coil sides ends the
// pass.
void calc_flux_wdg_sr();

// Flux linkage of a winding from the mean potential of its subregions: the sum of direction x
// turns x mean potential, with the turns each subregion carries (`coil_side_turns`). 0 for a key
// below 1 or a winding without subregions; a subregion without elements adds nothing.
void calc_wdg_flux_mean(int key, float& psi);

// Integrals of the real and the imaginary potential over one element and its area (r-z:
// integrals of r A; polar: of A r dr dphi with the area ∫ r dr dphi). Types outside 1..5
// contribute nothing.
void calc_flux_ele(int ele_key, int ele_type, float& int_re, float& int_im, float& area);

}  // namespace quelm::calc
