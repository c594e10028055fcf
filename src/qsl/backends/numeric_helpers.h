// Small numeric routines of the script layer's evaluation code: rounding to the nearest integer,
// to a multiple of a step and to a relative precision; integer number theory; tolerance tests;
// clamping; index arithmetic of flattened arrays; trapezoid statistics of sampled periods.
#pragma once

#include <functional>
#include <span>

namespace quelm::qsl {

// The running values of the helpers: the clamp flag and the trapezoid rule's running sum.
struct NumericHelperState {
  int clamp_flag = 0;   // set to 1 by `clamp_d` when it changes a value; never reset here
  double trapzd_s = 0;  // running value of `trapzd`
};

// The nearer of floor(x) and ceil(x); ties go to ceil(x) (2.5 -> 3, -2.5 -> -2).
int nearest_int(double x);
// 0 when step/2 > |a|; else step * (a/step rounded as `nearest_int`).
double nearest_multiple(double a, double step);
// a rounded to the nearest multiple of 10^k, k = nearest_int(log10(p |a|)); ties upward in
// magnitude, sign kept; 0 for a = 0.
double round_sig(double a, float p);
// -1 for x < 0, else 1.
double sign_d(double x);
// Greatest common divisor and least common multiple of positive integers.
int gcd_i(int a, int b);
int lcm_i(int a, int b);
// 1 when x lies within `tolerance` of floor(x) or ceil(x), else 0.
int is_near_int(double x, double tolerance);
int is_int(double x);
int is_even(int i);
double max_d(double a, double b);
// The one of a and b with the larger absolute value, as its absolute value.
double max_abs(double a, double b);
// Limits `value` to lower..upper; a change sets the clamp flag.
void clamp_d(double& value, double lower, double upper);
// 0-based index of the element nearest to x (the first of equals); 0 for an empty array.
int nearest_index(std::span<const double> values, double x);
// Flattened indices: j + i nj; the symmetric second index -(nj-1)..nj-1; k + nk (j + i nj).
int idx2(int i, int j, int ni, int nj);
int idx2_sym(int i, int j, int ni, int nj);
int idx3(int i, int j, int k, int ni, int nj, int nk);
// Trapezoid statistics of a sampled period (first and last sample at the period's ends);
// mode 1 only, other modes give 0.
double rms_per(std::span<const double> s, int mode);
double mean_per(std::span<const double> s, int mode);
double integral_per(std::span<const double> s, double h, int mode);
double max_abs_arr(std::span<const double> s);
// The n-th stage of the extended trapezoidal rule for f over a..b; stages 1, 2, 3 ... in turn.
double trapzd(const std::function<double(double)>& f, double a, double b, int n);

}  // namespace quelm::qsl
