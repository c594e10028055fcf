// "PM Magnetization" of the field menu: the magnets picked region by region take the remanence
// that the solved magnetising field leaves in them.
#pragma once

namespace quelm::ui {

// Modes of `remz_mask`.
inline constexpr int kRemzFirstQuadrant = 1;   // MFREMZ1: the magnet data
inline constexpr int kRemzFourthQuadrant = 2;  // MFREMZ2: the permeability of the 4th quadrant

// `remz_mask`: mode 1 edits the anisotropy (0 isotropic, 1 anisotropic), the maximum remanence,
// the orientation (1 parallel, 2 polar) and the easy-axis angle (degrees, anisotropic only) and
// the recoil permeability `mu_r`; mode 2 only `mu_r`, the permeability of the fourth quadrant.
// Other modes change nothing. The mask shown before comes back.
void remz_mask(int mode, int& anisotropy, float& max_remanence, float& mu_r, int& orientation,
               float& easy_angle);

// `fem_remanence`: asks from B(H) or from B, the magnet data, then magnetises every region
// pointed at until the end key. From B every magnet takes the maximum remanence along its
// flux density; from B(H) every region is checked against its own curve first (a region
// without a curve is skipped). The fourth-quadrant permeability is asked once, at the first
// region magnetised from B(H).
void fem_remanence();

}  // namespace quelm::ui
