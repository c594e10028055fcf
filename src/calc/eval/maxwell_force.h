// Force and torque on a path through the air by the Maxwell stress: the stress integral of one
// straight step, the integral over the sub-path through one crossed element, and the sum over
// the elements of a traced path with Romberg extrapolation in the number of steps.
//
// The step and element integrals are taken without the factor 1/mu0, per unit length of the
// model (r-z models: for the full circumference); the sums multiply by 795774.7.
// Points are (x, y), (r, z) or (r, phi) as the model's coordinate system says; flux densities
// are the model's components.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace quelm::calc {

// Stress integral of the static flux density over the step p1 -> p2 (trapezoidal rule over the
// two ends), with Pk = Bx By and Sk = (Bx^2 - By^2) / 2 at end k:
//   x-y:   ((S1 dy - P1 dx) + (S2 dy - P2 dx)) / 2, ((P1 dy + S1 dx) + (P2 dy + S2 dx)) / 2
//   r-z:   0, pi (r1 G1 + r2 G2) with Gk = Pk dz + Sk dr
//   polar: x and y components; radial steps (|dphi / d| < 1e-5, d = phi1 or 1 when phi1 < 1e-5)
//          dr (-(P1 + P2) cos phi1 - (S1 + S2) sin phi1) / 2, dr (-(P1 + P2) sin phi1 + (S1 + S2)
//          cos phi1) / 2; other steps with r linear in phi.
void mst_segment_force(const float* b1, const float* b2, const float* p1, const float* p2,
                       double* f);

// The same for a time-harmonic field (real and imaginary parts at both ends): the mean force
// from I = (Bx,re^2 + Bx,im^2 - By,re^2 - By,im^2) / 2, L = Bx,re By,re + Bx,im By,im, and the
// pulsating force from I' = (Bx,re^2 - Bx,im^2 - By,re^2 + By,im^2) / 2,
// L' = Bx,re By,re - Bx,im By,im.
void mst_seg_force_com(const float* b1_re, const float* b1_im, const float* b2_re,
                       const float* b2_im, const float* p1, const float* p2, double* f,
                       double* f2);

// Moment (xm - xc) f2 - (ym - yc) f1 of a step force about the centre, with the step's
// midpoint; in polar models the mean radius and angle turned into x, y, and the centre taken
// as the origin when its radius is below 1e-5.
void mst_segment_torque(const float* c, const float* p1, const float* p2, const double* f,
                        double& t);

// Stress integral over the sub-path through element `key`: from the crossing point of edge
// k_in to the element centre and on to the crossing point of edge k_out, each half in n equal
// steps of the local coordinates, with the torque about `ref` (polar models: (r, phi)).
// F2 and T2 are the pulsating parts of an AC solution (0 otherwise). Edge numbers outside
// 1..10 or equal leave the outputs unchanged. An element that is not air (relative reluctivity
// not exactly 1, a remanence, or a magnetisation curve on its superelement) is filled in
// colour 2 and sets `error` to 1; while `error` is still 0 (the first such element of the path)
// it also writes " The polyline for force calculation goes out of air space!" on the message
// line. A polar element touching the origin is evaluated in x-y form.
void calc_force_path_mst(int key, int k_in, int k_out, int n, const float* ref, double* force,
                         double* force2, double& torque, double& torque2, int draw, int& error);
// The same for a sub-path that begins or ends inside the element: a point given (cartesian,
// metres) takes the place of the crossing point of its edge. A point outside the element gives
// way to that crossing point; without a valid edge number the sub-path then adds nothing.
void calc_force_path_mst_ends(int key, int k_in, int k_out, const float* p_in,
                              const float* p_out, int n, const float* ref, double* force,
                              double* force2, double& torque, double& torque2, int draw,
                              int& error);

// Results of a path sum. Forces in N/m, torques in N m/m (r-z models: N); the extremes are
// the smallest and largest absolute contribution of one element (force_path_romberg) or the
// extreme vectors of an AC solution (sum_force_polyline).
struct PathForce {
  std::array<float, 2> force{};
  std::array<float, 2> force_min{};
  std::array<float, 2> force_max{};
  float magnitude = 0.0f;
  float magnitude_min = 0.0f;
  float magnitude_max = 0.0f;
  float torque = 0.0f;
  float torque_min = 0.0f;
  float torque_max = 0.0f;
};

// Force and torque of the listed elements of a path about c (model coordinates): per element
// Romberg extrapolation over 1, 2, 4 ... 512 steps until the last correction of both force
// components is at most 1e-6 relative to the extrapolated value (absolute when that is at most
// 1e-10); pairs holding -1 are skipped. Extremes are per element and component; fx_err and
// fy_err the summed last corrections in percent of the sums. `option` is the draw flag of the
// first evaluation of each element. With no element the minima are 1e20 nu0 and everything
// else 0. r-z models give no x extremes and x error.
struct RombergForce {
  float fx = 0.0f, fy = 0.0f, tq = 0.0f;
  float fx_min = 0.0f, fx_max = 0.0f, fy_min = 0.0f, fy_max = 0.0f, t_min = 0.0f, t_max = 0.0f;
  float fx_err = 0.0f, fy_err = 0.0f;
};
void force_path_romberg(const float* c, std::span<const std::array<std::int32_t, 2>> pairs,
                        std::span<const std::int32_t> keys, int n, int& ierr, int option,
                        RombergForce& out);

// Force and torque along a polyline about (xc, yc) (cartesian): the path is traced through the
// mesh into `elements` and `edges` (the count set to 0 first) and summed by sum_force_polyline.
int calc_force_torque_path(float xc, float yc, std::span<const float> x,
                           std::span<const float> y, PathForce& out,
                           std::vector<std::int32_t>& elements,
                           std::vector<std::array<std::int32_t, 2>>& edges, int& error);

}  // namespace quelm::calc
