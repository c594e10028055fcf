// The numbers the program computes with: pi in its three flavours, the degree factors and the
// magnetic constants.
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

// The permeability of free space (Vs/Am) and its reciprocal, the reluctivity of free space:
// in double precision and as the 4-byte values of the curve and element tables.
inline constexpr double kMu0 = 1.2566370614359173e-06;
inline constexpr float kMu0F = 1.2566371e-6f;
inline constexpr double kMu0FD = static_cast<double>(kMu0F);  // 1.2566371196953696e-6
inline constexpr float kNu0 = 795774.7f;
inline constexpr double kNu0D = static_cast<double>(kNu0);  // 795774.6875

}  // namespace quelm
