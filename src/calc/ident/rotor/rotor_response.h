// The air-gap response of the rotor identification between the AC runs and the ladder fit:
// per axis a scratch file "<model>.RID" (d axis) or "<model>.RIQ" (q axis) of unformatted
// records, for every frequency n records of (A, phi) with A e^(j phi) = -j w Psi at the n
// evaluation points of the air-gap arc; and its reduction to the rotor impedance of one field
// order per frequency.
#pragma once

#include <complex>
#include <span>
#include <string>
#include <vector>

namespace quelm::calc {

// Axis codes of the rotor identification.
inline constexpr int kRotidAxisD = 1;
inline constexpr int kRotidAxisQ = 2;

// "./<model>.RID" for the d axis, "./<model>.RIQ" for the q axis.
std::string rotid_response_file(int axis);

// The n records (A, phi) of one frequency on the unformatted unit; false on a write error.
bool write_response_samples(int unit, std::span<const float> amplitude,
                            std::span<const float> phase);

// `calc_fdf`: the rotor impedance of the order `nu_order`(order_index) and the axis from the
// response file, n points per frequency. Per frequency the samples are projected on the wave
// of the order (cos for d, sin for q, (nu/p) m pi / g with g = n div npols_gen), normalised to
// the first, quasi-static frequency, X = (f1 / fk) S(k) / S(1), and turned into
// Z = j w L_h X / (1 - X) with L_h = Lhd or Lhq (1, 1, order) times the iron length. Kept are
// the frequencies after the first with |X| <= 1 and |1 - X| >= 1e-6 (no infinite impedance);
// `frequencies` is shortened to them (none when all are dropped) and `z` holds their
// impedances. A missing file gives "No
// simulation file - ERROR" and leaves the frequencies with z zero; a read error ends it with
// the frequencies as they were. Returns the number kept.
int calc_fdf(int axis, std::vector<double>& frequencies, int n, int order_index,
             std::vector<std::complex<double>>& z);

}  // namespace quelm::calc
