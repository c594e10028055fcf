// The cogging torque of the unexcited machine over one cogging period: the rotor (the elements
// inside the force-path circle) turned in whole air-gap divisions, one magnetostatic solution
// per position with the stator currents 0, the torque along the full circle through the air
// gap; the curve completed by its symmetry, expanded into a Fourier series and reported.
// Angles are radians; electrical angle = pole pairs x mechanical angle.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace quelm::calc {

// Capacities of the results: torque samples, positions, harmonic orders of the series.
inline constexpr int kCogMaxSamples = 500;
inline constexpr int kCogMaxPositions = 1000;
inline constexpr int kCogMaxOrders = 500;

// Symmetry modes of the position loop.
inline constexpr int kCogSymNone = 0;
inline constexpr int kCogSymOdd = 1;        // stop at the middle when T(0) or T(pi) vanishes
inline constexpr int kCogSymOddHalf = 2;    // T(pi) = 0 assumed; stop when T(0) vanishes
inline constexpr int kCogSymOddForced = 3;  // T(0) = T(pi) = 0, half a period solved

// Statuses of `calc_cog_torque` besides 0 and the codes of a failed turn or field solution.
inline constexpr int kCogBadCounts = 1;  // no sample, or more samples than the tables hold

// Samples per cogging period: nearest integer of n_el / order (0 without an order).
[[nodiscard]] int cog_sample_count(int n_el, int order);
// Harmonics of the cogging period in the series: nearest integer of (N - 1) / 2, lowered to
// the integer part of 500 / order when nf x order would pass 500.
[[nodiscard]] int cog_series_count(int samples, int order);

// The sampled cogging period: torque T and position X (0 .. 2 pi of the period) per sample,
// nrho = N + 1 values with the closing sample, and whether the symmetry ended the loop early
// (the second half then mirrored: T(N + 2 - j) = -T(j), X(N + 2 - j) = 2 pi - X(j)).
struct CogCurve {
  std::vector<float> torque, position;
  int nrho = 0;
  bool mirrored = false;
};

// The position loop of N samples under the symmetry mode (0..3, others as 0): `torque_at`
// (sample i from 1, X(i) = 2 pi (i - 1) / N) sets T(i) and returns 0, or a status that ends
// the loop and is returned (the curve then holds the samples solved, nrho 0). The ratio test
// of the early stops passes on a value v when |v| <= 0.05 |T(k)| for a sample k solved so far
// with |T(k)| > 1e-6. Sample N/2 + 1 of an even N stands at X = pi: when the mirror meets it,
// it keeps its value.
[[nodiscard]] int sample_cog_period(int samples, int symmetry,
                                    const std::function<int(int, float&)>& torque_at, CogCurve& curve);

// The Fourier series of the cogging curve in mechanical orders: A0, and for k = 1..nf the
// cosine and sine coefficients AN, BN (entries 1..nf of count, the rest 0), the amplitude CN
// and phase PHIN = atan2(BN, AN) moved to the mechanical order k x order (entries between 0);
// count = nf x order (nf as `four_coeff` leaves it). Entry j - 1 holds order j.
struct CogSeries {
  float a0 = 0.0f;
  int count = 0;
  int nf = 0;
  std::vector<float> an, bn, cn, phin;
};
void cog_fourier_series(const CogCurve& curve, int samples, int order, CogSeries& series);

// The report block of the series: "Nutrastmoment", the torques and positions, A0 and the
// coefficient lines AN, BN, CN, PHIN over the `count` mechanical orders.
void write_cog_report(int unit, const CogCurve& curve, const CogSeries& series);

// What `calc_cog_torque` returns to the driver.
struct CogTorque {
  CogCurve curve;
  CogSeries series;
  float rho0 = 0.0f;        // electrical rotor angle of the d-axis reference at sample 1
  float first_turn = 0.0f;  // mechanical turn of the rotor at sample 1 (whole divisions)
};

// `calc_cog_torque`: the cogging torque on report unit `unit` (0 standard error) over one
// period of the mechanical `order` with n_el air-gap divisions on the full circle, the rotor
// referred to the d-axis PHI_D and the stator windings `wdg_keys` (the first gives the stator
// axis). The model at the call is kept in memory (keep_ident_rotor_base): every position
// starts from it and the model is as at the call afterwards, with or without an open model
// file. The torque is that of the whole machine (x 2p / `npols_gen`). Returns 0, kCogBadCounts
// (nothing solved), or the status of the turn or field solution that failed (the samples solved
// before it are kept, the curve not completed).
[[nodiscard]] int calc_cog_torque(int unit, int n_el, float phi_d, int order, int symmetry,
                                  std::span<const std::int32_t> wdg_keys, CogTorque& out);

}  // namespace quelm::calc
