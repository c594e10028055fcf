// The per-position blocks of the air-gap force-density files of a multi-position run
// (`write_nforce_dens`) and the element-centre field file of the magnets (`write_hxhy`), both on
// units the caller opened: tab-separated text that a spreadsheet reads.
#pragma once

#include <span>
#include <string_view>

namespace quelm::calc {

// One position block of a force-density file: the position (radians in a rotation of a polar
// model, metres otherwise), then per sample k = 1..n the abscissa, FN, FT, the radius (m; polar
// models), B_N and B_T. At a position below 1e-6 the file head comes first: the title (40
// characters), the current [A] and beta [Degr], "No Skewing" or the skew angle and its steps.
void write_nforce_dens(float position, int unit, std::span<const float> x,
                       std::span<const float> fn, std::span<const float> ft,
                       std::span<const float> radius, std::span<const float> bn,
                       std::span<const float> bt, float current, float beta, int n,
                       std::string_view title);

// The per-position force tables of a run: columns of 800 positions, position p of column q at
// (p - 1) + 800 (q - 1).
inline constexpr int kForceColumnPositions = 800;

// The force-over-position section that ends a force-density file, once the position counter
// has reached npos: the title (40 characters), the maximum current [A], the skew, one row per
// position p with the position (degrees in polar models, else mm; unscaled in axisymmetric
// ones), the normal and tangential force of column `column` (1-based) and the current; then the
// Fourier analysis of both forces over the positions (cut at `period`, analysed as the first
// half of an antiperiodic wave when they cover less than 80 % of it; polar orders multiplied
// by nint(360 / period)). Nothing is written before the last position or on unit 0.
void write_force_dens_poly(int unit, std::span<const float> positions, int column, int counter,
                           std::span<const float> fn, std::span<const float> ft,
                           std::span<const float> current, int npos, std::string_view title,
                           float max_current, int skew_in_steps, float period);

// One position block of the element-centre field file: every magnetised element's centre
// (mm), field strength (kA/m), flux density and remanence (T) in x-y components and its
// relative permeability, headed by the move position (degrees in a polar model, else mm); at
// position 0 the file head (title and the column legend) comes first. Nothing is written for
// a model without magnets or a unit outside 1..100.
void write_hxhy(float position, int unit, std::string_view title);

}  // namespace quelm::calc
