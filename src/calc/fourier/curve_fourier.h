// Curves along an evaluation line replaced by their Fourier series: the series itself between a
// first and a last order, or, for the vector potential, the normal flux density from the
// differentiated series; both fill the amplitude table that the evaluation shows as a spectrum
// and writes to the spectrum file (model/diagram/spectrum_file.h). The coefficients are the exact
// integrals of the piecewise-linear curve through the points (calc/fourier/segment_integrals.h),
// in double precision, up to order 1000. In the mirror mode (period flag 1) the sampled range is
// half of an antiperiodic period, so that only odd orders appear. Beside them the analytic
// series the evaluation uses as the curve of transient problems.
//
// A curve is its points start + 1 .. start + n (1-based) in the caller's x and y arrays: the
// abscissa (metres, or degrees on an arc) and the values. Its period is taken from the x value
// of its last point; the derived curves start at x = 0 and are written over the same points from
// start + 1 on, their count into the caller's point count. Nothing is read or written beyond the
// arrays given.
#pragma once

#include <span>
#include <vector>

namespace quelm::calc {

inline constexpr int kCurveOrders = 1000;       // highest order of the curve series
inline constexpr int kAmplitudeTable = 1000;    // entries 0..999 of the amplitude table
inline constexpr int kBnPoints = 3000;          // points of a flux-density curve at most
inline constexpr int kBnOrdersCut = 279;        // orders kept when those points do not suffice
inline constexpr int kSeriesPoints = 1000;      // points of a series curve at most
// Period flags of a curve.
inline constexpr int kPeriodWhole = 0;   // " 2PI"
inline constexpr int kPeriodMirror = 1;  // " PI": the range is half of an antiperiodic period

// Coefficients of a curve: mean a0, cosine and sine terms of order m at a[m - 1], b[m - 1]
// (kCurveOrders each, cleared by every call), the period and the end values of the curve.
struct CurveCoefficients {
  double a0 = 0.0;
  std::vector<double> a, b;
  double period = 0.0;
  double y_first = 0.0, y_last = 0.0;
};

// The coefficients of orders 1..N (N at most 1000) of the curve with L = x of its last point:
// a0 the mean of the n values (0 in the mirror mode); period L, or 2 L in the mirror mode (odd
// orders only, doubled weights). Segments whose end angles differ by no more than 0.001 L / n
// add nothing. L <= 1e-6 gives zero coefficients, a0 = 0 and the period L.
void calc_four_coeff_curve(int n, int start, int orders, int period_flag,
                           std::span<const float> x, std::span<const float> y,
                           CurveCoefficients& c);
// The same for a potential curve: over a whole period the straight line through its first and
// last point is taken off first (y - y_1 - (y_n - y_1) theta / 2 pi at each segment end); the
// mirror mode takes the values as they are. The end values are handed back.
void calc_four_coeff_bn(int n, int start, int orders, int period_flag, std::span<const float> x,
                        std::span<const float> y, CurveCoefficients& c);

// The normal flux density from the vector potential along the curve: minus the derivative of
// the series of orders max(first, 1)..last along the line, with the line term (y_n - y_1) / P
// over a whole period unless a single order is asked for (last = first > 0), times
// -180 / (r pi) on an arc in degrees (unit flag 1). 10 last + 200 points (3000 at most; beyond
// them `last` becomes 279) over x = 0 .. P, or 0 .. L in the mirror mode. Also fills the
// amplitude table (entry 0 |a0|, 0 in the mirror mode; entries 1 .. min(last, 999)). A radius of
// 0 changes nothing.
void calc_bn_from_vp(int n, int start, int unit_flag, std::span<float> x, float radius,
                     std::span<float> y, int first, int& last, int period_flag, int& count,
                     std::span<float> table);

// The curve of the series of orders max(first, 1)..last (at most 1000, handed back) with the
// mean unless a single order is asked for, on min(10 last + 200, 1000) points over x = 0 .. P
// (0 .. L in the mirror mode), and the amplitude table as `calc_bn_from_vp` fills it.
void calc_four_curve(int n, int start, std::span<float> x, std::span<float> y, int first,
                     int& last, int period_flag, int& count, std::span<float> table);

// The analytic reference of a diffusion process, summed in double precision:
// -50000 sum over k = 1..100 of (-1)^k (0.004 / (k q)) g(k) exp(-t g(k)) sin(k q x), q = 3.1415594,
// g(k) = 0.15707797 k^2.
float calc_diffusion_ref(float x, float t);

}  // namespace quelm::calc
