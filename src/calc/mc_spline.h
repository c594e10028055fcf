// Reluctivity from magnetisation curves: each curve, given as points (B, H), becomes a table
// of the relative reluctivity nu = µ0 H / B over B², with a cubic spline through it; above
// the table Fröhlich's law J = H / (a + b H) for the polarisation J = B - µ0 H extrapolates.
//
// The store has one slot per curve key 1..20 and slot 0 for the working curve of the curve
// store; within a slot, sub-curve numbers 0..capacity-1 (the curves of a family).
#pragma once

#include <array>
#include <memory>
#include <vector>

namespace quelm::calc {

// One built curve.
struct McSplineCurve {
  std::vector<double> b2;  // strictly increasing B² of the table
  std::vector<double> nu;  // relative reluctivity at each B²
  std::vector<double> d2;  // second derivatives of the spline
  double first_b2 = 0.0;
  double last_b2 = 0.0;
  double nu_min = 1e-12;  // smallest reluctivity seen while building
  double first_b = 0.0;   // the caller's first and last B
  double last_b = 0.0;
  long hint = 0;              // interval of the last lookup
  double a = 0.0;             // Fröhlich a, (A/m)/T
  double b = 0.0;             // Fröhlich b, 1/T
  double b2_max_asked = 0.0;  // largest B² looked up above the table
  double saturation = 0.0;    // the caller's setting f
  int tag = 0;
};

inline constexpr int kMcSplineSlots = 21;

struct McSplineStore {
  std::array<std::vector<std::unique_ptr<McSplineCurve>>, kMcSplineSlots> slot;
};

// Builds [slot][sub] from the n points (B in T, H in A/m, ascending). f < 0: |f| is the
// saturation polarisation of the extrapolation; f >= 0: the curve may be extended above its
// last point and the extrapolation constants come from its upper end. A rebuild replaces the
// curve. Slots outside 0..20 and sub-curves outside 0..capacity-1 are ignored.
void mc_spline_build(int capacity, int slot, int sub, int n, const float* b, const float* h,
                     int tag, float f);
// Relative reluctivity at B² and its derivative by B²; nu 1 and dnu 0 for a curve never built.
void mc_nu(int slot, int sub, float b2, float& nu, float& dnu);
// Smallest first and largest last input B over the sub-curves of the slot.
void mc_print_max_induct(int slot, float& b_min, float& b_max);
// Whether [slot][sub] has been built.
bool mc_spline_exists(int slot, int sub);

// The spline store of this run.
McSplineStore& mc_spline_store();

}  // namespace quelm::calc
