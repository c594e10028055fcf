// The three solvers of the phasor diagram of the loaded machine: for the current angle beta
// and the demanded power P they find the current I1, the voltage U1 and the angle phi between
// them that satisfy the voltage equation (zgb_point.h) with S = 1.5 U1 I1 = |P|, the
// reactances taken from the load tables at the current. P > 0 is generator operation,
// P < 0 motor operation (the sign of U1 during the search); a solution is reported with
// U1 >= 0 (phi turned by pi where the search had U1 < 0) and beta and phi in [-pi, pi).
//
// Each writes what a solved point gives (zgb_results.h): the block of the load table on
// `unit`, the drawing and, except the nested search, "zgbild.m". Unit 0 is standard error.
//   - `calc_zeigerbild_bisek`: a step search on phi (1 degree, halved and reversed past a
//     minimum), the current from the power balance; one trace line per step on `unit`.
//   - `calc_zeigerbild_newton`: a damped Newton method in (I1, phi) from up to 36 start angles.
//   - `calc_zeigerbild_search`: a search on I1 around an inner search on the angle.
#pragma once

#include "calc/ident/template/load_tables.h"
#include "calc/ident/template/zgb_results.h"

namespace quelm::calc {

inline constexpr int kZgbSolved = 0;
// No convergence: the bisection's best result, or the point where the nested search stopped;
// reported all the same.
inline constexpr int kZgbBestFound = 1;
// The Newton method found no solution; it said so on the message line and wrote nothing.
inline constexpr int kZgbNoSolution = 2;

struct ZgbOutcome {
  int status = kZgbSolved;
  ZgbResult result;
};

// The solver variants of the load calculation.
inline constexpr int kZgbNewton = 1;
inline constexpr int kZgbBisection = 2;

ZgbOutcome calc_zeigerbild_bisek(double r1, const LoadTables& tables, double beta, double p,
                                 int unit);
ZgbOutcome calc_zeigerbild_newton(double r1, const LoadTables& tables, double beta, double p,
                                  int unit);
ZgbOutcome calc_zeigerbild_search(double r1, const LoadTables& tables, double beta, double p,
                                  int unit);
// The solver of the variant: kZgbNewton, kZgbBisection, any other the nested search.
ZgbOutcome calc_zeigerbild(int variant, double r1, const LoadTables& tables, double beta,
                           double p, int unit);

}  // namespace quelm::calc
