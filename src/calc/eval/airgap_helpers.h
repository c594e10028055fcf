// The harmonics of the air-gap field along a circle about the origin, shared by the
// identification, cogging-torque and phasor-diagram calculations. Angles are radians in single
// precision (reduced by model/geometry/angle_turns); 2 pi is kTwoPi of base/numbers.h.
// Electrical angle = pole pairs x mechanical angle.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quelm::calc {

// The highest order the harmonic analyses below give (electrical for `calc_airgap_harmonics`,
// mechanical for `calc_airgap_harmonics_mech`); a larger count asked for is cut to it.
inline constexpr int kAirgapMaxOrders = 100;

// (largest + smallest node radius) / 2 over the nodes of the superelement's elements, and the
// centre of the last element visited; 5e15 (centre unchanged) without elements.
void mean_radius_se(int se, float& radius, float& cx, float& cy);
// The radius at which the analyses below turn the potentials of an air-gap node list into
// flux densities, and `freeze_airgap_harmonics` turns them back: that of the list's last node
// (0 for an empty list). The nodes of a free mesh do not share one radius; both directions
// take the same one, so an analysed wave imposed again is the wave.
float airgap_ring_radius(std::span<const std::int32_t> keys);
// Fourier coefficients of n equally spaced samples of one period: a0 = (2/n) sum y,
// a_k = (2/n) sum y_(s+1) cos(2 pi k s / n), b_k likewise with sin, k = 1..m (a[k-1], b[k-1]).
// No samples give zeros.
void calc_dft_coeffs(int n, int m, std::span<const float> y, float& a0, std::vector<float>& a,
                     std::vector<float>& b);

// Harmonics of the radial flux density at the inner side of the circle of radius R, from the
// vector potential of the inner-side nodes of the elements across the circle. n = 0 on entry
// builds the node list (keys, electrical angles ascending, a sector list starting after its
// widest gap); n > 0 keeps the given keys. m < 0 asks for as many orders as the samples carry,
// at most -m. Out: the mean, per electrical order 1..m the amplitude (T) and phase, the angles
// (from 0) and potentials analysed and the angle offset. The flux densities are those at
// `airgap_ring_radius` of the list. Returns 0, 1 when no node lies at the circle (n = 0, no
// orders), 2 when the pole pairs or the node radius leave no flux density (amplitudes 0).
[[nodiscard]] int calc_airgap_harmonics(float radius, int& n, std::vector<std::int32_t>& keys, int& m,
                                        float& mean, std::vector<float>& amplitudes, std::vector<float>& phases,
                                        std::vector<float>& angles, std::vector<float>& potentials,
                                        float& offset);
// The same, keeping the angles, potentials and offset to itself.
[[nodiscard]] int get_airgap_harmonics(float radius, int& n, std::vector<std::int32_t>& keys, int& m, float& mean,
                                       std::vector<float>& amplitudes, std::vector<float>& phases);
// The same analysis in mechanical orders over the whole circumference: a sector of `npols_gen`
// poles repeated round the circle, every other copy reversed when that count is odd (the
// sector antiperiodic), so the main field stays at order p. The amplitude of order nu is the
// radial flux density nu |A_nu| / r of the potential wave A_nu cos(nu phi) (T); the angles are
// mechanical, from the first node's (the offset) on.
[[nodiscard]] int calc_airgap_harmonics_mech(float radius, int& n, std::vector<std::int32_t>& keys, int& m,
                                             float& mean, std::vector<float>& amplitudes,
                                             std::vector<float>& phases, std::vector<float>& angles,
                                             std::vector<float>& potentials, float& offset);

}  // namespace quelm::calc
