// The numbers the program computes with: pi in its three flavours, the degree factors and
// conversions, and the magnetic constants.
//
// Three flavours of pi, because stored files and results were made with each:
//   kPi, kTwoPi, kHalfPi          the 4-byte real (3.1415927), as angles in the model tables;
//   kPiD, kTwoPiD, kHalfPiD       the same 4-byte values widened to double, for the geometry
//                                 that must reproduce the single-precision results exactly;
//   kPiDouble, kTwoPiDouble       pi in double precision.
#pragma once

namespace quelm {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kHalfPi = 1.5707964f;

inline constexpr double kPiD = static_cast<double>(kPi);          // 3.1415927410125732
inline constexpr double kTwoPiD = static_cast<double>(kTwoPi);    // 6.2831854820251465
inline constexpr double kHalfPiD = static_cast<double>(kHalfPi);  // 1.5707963705062866

inline constexpr double kPiDouble = 3.14159265358979323846;
inline constexpr double kTwoPiDouble = 2.0 * kPiDouble;

// Degrees and radians: in double precision, and the 4-byte factors of the tables. Two 4-byte
// factors from radians to degrees exist: 180/pi rounded (57.29578) and 180 divided by the
// 4-byte pi in 4-byte arithmetic (57.295776).
inline constexpr double kDegToRad = kPiDouble / 180.0;
inline constexpr double kRadToDeg = 180.0 / kPiDouble;
inline constexpr float kDegToRadF = 0.017453292f;
inline constexpr float kRadToDegF = 57.29578f;
inline constexpr float kRadToDegPiF = 180.0f / kPi;

// Half a turn and a whole turn in degrees, for angles that are kept in degrees (the mesher's
// directions, the phases of the script functions, the magnet directions).
inline constexpr float kHalfTurnDegF = 180.0f;
inline constexpr double kHalfTurnDeg = 180.0;

// pi cut to four decimals (3.1415) as a 4-byte real: cart_to_pol reports the band of angles
// just above -pi beyond it as +pi. And 2 pi to two decimals (6.28), by which the contour sketch
// of an arc divides its angle to count its points.
inline constexpr float kPiCutF = 3.1415f;
inline constexpr float kTwoPiCutF = 6.28f;

// The square root of 2 as a 4-byte real (1.4142135): peak values to effective ones in the
// result tables.
inline constexpr float kSqrt2F = 1.4142135f;

// The conversions between degrees and radians as the results were computed: the order of the
// operations and the precision decide the last bit, so each written form keeps its own routine
// and none may stand in for another (deg * kDegToRad rounds differently from all of them).
//
// deg * pi / 180 in double precision.
inline constexpr double deg_to_rad_dbl(double deg) { return deg * kPiDouble / 180.0; }
// deg / 180 * pi in double precision: divided first.
inline constexpr double deg_to_rad_div_first(double deg) { return deg / 180.0 * kPiDouble; }
// rad * 180 / pi in double precision.
inline constexpr double rad_to_deg_dbl(double rad) { return rad * 180.0 / kPiDouble; }
// deg * pi / 180 in double precision with the 4-byte pi (kPiD).
inline constexpr double deg_to_rad_pid(double deg) { return deg * kPiD / 180.0; }
// rad * 180 / pi in double precision with the 4-byte pi (kPiD).
inline constexpr double rad_to_deg_pid(double rad) { return rad * 180.0 / kPiD; }
// deg * pi / 180 in 4-byte arithmetic.
inline constexpr float deg_to_rad_f(float deg) { return deg * kPi / 180.0f; }
// rad * 180 / pi in 4-byte arithmetic (not rad * kRadToDegPiF, which rounds once less).
inline constexpr float rad_to_deg_f(float rad) { return rad * 180.0f / kPi; }
// n times the angle deg in radians as n * pi * deg / 180, in 4-byte arithmetic.
inline constexpr float n_deg_to_rad_f(float n, float deg) { return n * kPi * deg / 180.0f; }
// n times the angle deg in radians shared out over m, as n * pi * deg / (m * 180), in 4-byte
// arithmetic.
inline constexpr float n_deg_to_rad_over_f(float n, float deg, float m) {
  return n * kPi * deg / (m * 180.0f);
}

// The permeability of free space (Vs/Am) and its reciprocal, the reluctivity of free space:
// in double precision and as the 4-byte values of the curve and element tables.
inline constexpr double kMu0 = 1.2566370614359173e-06;
inline constexpr float kMu0F = 1.2566371e-6f;
inline constexpr double kMu0FD = static_cast<double>(kMu0F);  // 1.2566371196953696e-6
inline constexpr float kNu0 = 795774.7f;
inline constexpr double kNu0D = static_cast<double>(kNu0);  // 795774.6875

// The largest 4-byte real (3.40282e+38). The model's tables keep their values, and the
// products formed from what a user gives (current densities, reluctivities, magnetisations),
// in 4-byte reals: a value beyond it would be kept as an infinity.
inline constexpr double kLargestReal4 = 3.4028234663852886e38;
// Whether `value` is kept as a finite 4-byte real (false for NaN).
inline constexpr bool fits_real4(double value) {
  return value <= kLargestReal4 && value >= -kLargestReal4;
}

// A 4-byte real as the decimal number it stands for, in double precision: the decimal of the
// fewest significant digits whose 4-byte value is this one or a neighbour of it (one unit in
// the last place: one rounding of 4-byte arithmetic). 0.065f gives 0.065 and so does the
// 0.065000005f of 130 mm / 2 x 0.001, not 0.06500000500679016; a value that no shorter decimal
// stands for keeps its 9 digits. Lengths that a drawing for another program writes in double
// precision start from it, so that 65 mm is written as 65 and the ends of one point, as the
// model holds it, with the same digits.
double decimal_double(float value);
// A length of double precision in another unit of ten's powers (metres to millimetres: 3),
// rounded to the 15 significant digits a double holds for sure: 0.03609642 m gives 36.09642 mm,
// not 36.096419999999995.
double decimal_scaled(double value, int power_of_ten);

// An angle in degrees brought into [0, 360) by whole turns, all at once and exactly: a loop
// that adds or takes 360 at a time never ends for an angle typed far out (adding 360 to 1e10
// in single precision changes nothing).
double degrees_in_turn(double deg);

// Greatest common divisor of a and b by Euclid's algorithm (a = b gives a), which machine
// templates, winding generators and the design macros use. A zero argument gives the magnitude
// of the other; negative arguments count by their magnitude.
int calc_gcd(int a, int b);

}  // namespace quelm
