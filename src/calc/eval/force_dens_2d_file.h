// The two-dimensional Fourier file of the air-gap force density of a multi-position run: the
// space harmonics of the normal and tangential force density taken at every position, analysed
// once more over the positions, as tables of per-unit amplitudes F(M,N) (M time order, N space
// order) on a unit the caller opened; the tables also go to a slot of `force_dens_2d_tab`.
#pragma once

#include <array>
#include <span>
#include <string>

namespace quelm::calc {

// The space-harmonic rows by position: entry n - 1 of row p holds order n at position p.
using ForceDensRow = std::array<float, 100>;

// `write_force_dens_2d`: per position p = 1..npos the normal mean nmean[p - 1] and the cosine and
// sine coefficients ncos[p - 1], nsin[p - 1] of `orders` space orders (the two highest are not
// used), and the same for the tangential part. Writes the file head (the title is set to
// "Modal Compenents of Force Density [pu]"), then with at least two positions the averages,
// maxima, current and skew, the normal tables when the normal maximum reaches 1e-6 N/m2 and the
// tangential ones when the tangential maximum does; labels are the orders times nint(360 /
// move range) in a rotation, the plain orders in a translation. Closes every series on itself:
// the first position's mean and used rows take the last position's values. A slot outside 1..3,
// more than 800 positions or tables shorter than npos are refused: nothing is written.
void write_force_dens_2d(int unit, std::span<const float> positions, std::span<float> nmean,
                         std::span<ForceDensRow> ncos, std::span<ForceDensRow> nsin, int orders,
                         std::span<float> tmean, std::span<ForceDensRow> tcos,
                         std::span<ForceDensRow> tsin, std::string& title, int npos, int slot,
                         float current, int skew_flag, int skew_steps);

}  // namespace quelm::calc
