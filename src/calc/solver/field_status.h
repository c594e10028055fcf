// Status codes of the field passes and the solvers under them.
#pragma once

namespace quelm::calc {

inline constexpr int kPassGoOn = -1;          // a pass was done; the iteration may go on
inline constexpr int kStatusMagnetCurve = 301;  // permanent-magnet element without B(H) curve
inline constexpr int kStatusNegDet = 303;       // element with a negative determinant
inline constexpr int kStatusRefineStep = 305;   // refinement step failed
inline constexpr int kStatusTooLarge = 306;     // problem too large for the storage
inline constexpr int kStatusNoElements = 307;   // no elements found
inline constexpr int kStatusNoSources = 308;    // no field sources
inline constexpr int kStatusSolver = 309;       // solver failure
inline constexpr int kStatusZeroDiag = 310;     // zero diagonal
// A solution kept although it stopped on a limit before reaching its goal.
inline constexpr int kStatusPassLimit = 311;    // nonlinear passes ended by their limit
inline constexpr int kStatusRefineLimit = 312;  // refinement ended by its level or element limit
// Magnetodynamic requests that solve nothing.
inline constexpr int kStatusAcMagnet = 313;        // magnetised elements at a frequency
inline constexpr int kStatusNothingSolved = 314;   // no frequency and no motion
// A winding circuit the chosen step solver cannot hold (refused before the first step).
inline constexpr int kStatusCircuitRefused = 315;
// A solution whose node potentials are not all finite numbers (a source or material value
// beyond what it holds): failed, its field taken out of the model.
inline constexpr int kStatusNotFinite = 316;
// A problem type that is neither magnetostatic nor magnetodynamic (electrostatic, transient,
// mechanical, thermal): the magnetic field calculation solves nothing.
inline constexpr int kStatusWrongProblem = 317;

}  // namespace quelm::calc
