// Relative reluctivity from magnetisation curves.
//
// A curve given as points (B, H) becomes a table of nu_r = mu0 H / B over B^2 with a cubic
// spline through it. A lookup returns the spline inside the table, the first table value
// below it, and above it Froehlich's law J = H / (a + b H) for the polarisation J = B - mu0 H,
// whose constants come from the upper end of the curve or from a given saturation
// polarisation. Curve arithmetic is double precision; lookups take and return single precision.
//
// The store holds one record per curve slot (0 the working curve of the curve menus, 1 to 20
// the curve keys) and sub-curve number (0 to the capacity the builder is given - 1).
#pragma once

#include <memory>
#include <vector>

namespace quelm::model {

inline constexpr int kMcSlots = 21;
inline constexpr int kMcMaxPoints = 50;
// Sub-curve entries of a slot (numbers 0 to 19), the capacity every builder gives: the slot's
// array is made by its first build, so a smaller one would hold no record of the curves of a
// file above it for the rest of the run.
inline constexpr int kMcSplineSubCurves = 20;

struct McCurveRecord {
  std::vector<double> b2;  // strictly increasing abscissae B^2
  std::vector<double> nu;  // relative reluctivity at each B^2
  std::vector<double> y2;  // second derivatives of the spline
  long count = 0;
  double first_b2 = 0.0;
  double last_b2 = 0.0;
  double min_nu = 1e-12;   // smallest reluctivity seen while building, at least 1e-12
  double first_b = 0.0;    // the caller's first and last B
  double last_b = 0.0;
  long hint = 0;           // interval of the last lookup and its upper index
  long hint1 = 1;
  double a = 0.0;          // Froehlich constants: a in (A/m)/T, b in 1/T
  double b = 0.0;
  double max_b2_requested = 0.0;
  double saturation = 0.0; // the caller's setting f
  int tag = 0;
};

struct McSplineStore {
  // Root of kMcSlots entries, created on first build; each holds the sub-curve records.
  std::vector<std::vector<std::unique_ptr<McCurveRecord>>> slots;
};

// The record of n points (ascending, at most 50) as mc_spline_build stores it, for a curve the
// store holds no record of.
McCurveRecord mc_spline_make(int n, const float* b, const float* h, int tag, float f);
// Builds record [slot][sub] from n points (ascending, at most 50). f < 0: |f| is the
// saturation polarisation of the extrapolation and the points after the curve's end are
// dropped; f >= 0: a curve ending steeply is extended above its last point (up to 50 points)
// and the extrapolation constants come from its upper end. A slot outside 0..20 or a sub-curve
// outside the slot's capacity builds nothing.
void mc_spline_build(int capacity, int slot, int sub, int n, const float* b, const float* h,
                     int tag, float f);

// nu = relative reluctivity at b2 = B^2 (T^2), dnu = d nu / d(B^2); spare = 0. A record that
// was never built gives nu = 1 and dnu = 0.
void mc_nu(int slot, int sub, float b2, float& nu, float& dnu, float& spare);
// The same values for readers on several threads at once: the record is only read (the
// interval of the lookup is not kept, a field above the table not noted).
void mc_nu_shared(int slot, int sub, float b2, float& nu, float& dnu);
// The same, starting the search of the table from `interval` (the caller's own, -1 for none),
// which receives the interval used when b2 lies in the table. A reader that looks up the same
// curve at a slowly changing field (an element pass after pass) keeps one per lookup and skips
// the bisection; any interval gives the same values. True when b2 lies above the table: the
// lookups that mc_note_above notes (it does nothing for the others).
bool mc_nu_shared(int slot, int sub, float b2, float& nu, float& dnu, long& interval);
// The values of mc_nu_shared from a record of the caller's own (one of mc_spline_make).
void mc_nu_of(const McCurveRecord& r, float b2, float& nu, float& dnu);
// Notes a lookup at b2 above the table of record [slot][sub] (the largest such b2 is kept), as
// mc_nu notes it.
void mc_note_above(int slot, int sub, float b2);

// The record [slot][sub], or nullptr when it was never built.
const McCurveRecord* mc_spline_record(int slot, int sub);

// The smallest first input B and the largest last input B of the sub-curves 1, 2, ... of a
// slot (up to the first missing one); "MC_PRINT_MAX_INDUCT: no MC" on the error stream when
// there is no store or the slot is outside 0..20.
void mc_print_max_induct(int slot, float& bmin, float& bmax);

// Second derivatives y2 of the cubic spline through n points with the end slopes s1 and sn
// (a slope above 0.99e30 makes that end natural). Returns 0, or -1 when no work room.
int mc_spline_coeffs(const double* x, const double* y, int n, double s1, double sn, double* y2);

// Interval k with x[k] <= v < x[k+1]: the remembered interval (k, k1) when it holds v, else
// found by bisection over [0, n - 1].
long mc_spline_locate(long n, const double* x, double v, long k, long k1);

// Spline value and slope in interval k.
double mc_spline_value(long k, const double* x, const double* y, const double* y2, double v);
double mc_spline_slope(long k, const double* x, const double* y, const double* y2, double v);
// Both at once, bit for bit the values of the two above.
void mc_spline_value_slope(long k, const double* x, const double* y, const double* y2, double v,
                           double& value, double& slope);

// Spline value with its own search (for tables outside the store).
double mc_spline_eval(long n, const double* x, const double* y, const double* y2, double v);

// Turns on the floating-point traps of invalid operation, division by zero and overflow for
// the whole run (underflow, inexact and denormal results do not trap).
void set_fp_exceptions();

}  // namespace quelm::model
