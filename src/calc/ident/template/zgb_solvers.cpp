/*
 * Finds current, voltage and phase angle of the loaded machine for a given current angle and power
 * by three different iterations. All of them tie the voltage to the current through U1 = 2P / (3
 * I1), read the tables again as the current changes, and drive the residual of zgb_residual
 * towards zero. The bisection and the Newton method take currents from the power balance, the
 * latter only to start, while the nested search steps the current itself. A finished point goes
 * through zgb_point_result, which settles sign and angles, and then zgb_report; a failed Newton
 * run returns without either.
 */
#include "calc/ident/template/zgb_solvers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "base/messages.h"
#include "base/numbers.h"
#include "calc/ident/template/zgb_point.h"
#include "io/units/fortran_io.h"
#include "model/geometry/angle_turns.h"

namespace quelm::calc {

namespace zgb_solvers_detail {

constexpr double kZgbDegree = 0.017453292;          // the bisection's first step
constexpr double kZgbFullTurn = 6.5973444;          // 2.1 pi: a turn without a minimum
constexpr int kZgbBisectionSteps = 32000;
constexpr double kZgbTenDegrees = 0.17453294;       // the Newton start angles
constexpr int kZgbStartTries = 18;
constexpr int kZgbStartAngles = 36;
constexpr int kZgbNewtonSteps = 2048;
constexpr double kZgbNewtonTolerance = 0.01;        // V, both components
// The nested search ends its loops by their step sizes; a table that gives no number (NaN)
// would keep them going, so both are bounded.
constexpr int kZgbSearchInnerSteps = 200000;
constexpr int kZgbSearchOuterSteps = 20000;
const char* const kZgbNoOptimum = "Keine optimale Konvergenz - nutze bestes Ergebnis";

// The angle in [-pi, pi).
double zgb_reduced(double angle) {
  // Shifting by pi before and after makes the turn begin at -pi: 3 pi / 2 becomes 5 pi / 2, then
  // pi / 2, then -pi / 2.
  return model::angle_in_turn(angle + kPiDouble) - kPiDouble;
}

// The result of a point: the reactances at (beta, I1), U1 >= 0, the angles reduced, Up, Urd
// and Urq.
ZgbResult zgb_point_result(double r1, const LoadTables& t, double beta, double phi, double i1,
                           double u1, int steps) {
  // The tables are read again because the current handed in may belong to an earlier step, as the
  // best result of the bisection does, and the reactances have to fit it.
  ZgbPoint pt;
  calc_zgb_point(beta, i1, t, pt);
  // A phasor of -U1 equals one of U1 turned by pi. P = -1500 at I1 = 10 gives U1 = -100 in the
  // search; it becomes 100 with phi = 0 moved to pi, so S cos phi is -1500 again.
  if (u1 < 0.0) {
    u1 = -u1;
    phi += kPiDouble;
  }
  ZgbResult r;
  r.u1 = u1;
  r.i1 = i1;
  r.r1 = r1;
  r.beta = zgb_reduced(beta);
  r.phi = zgb_reduced(phi);
  r.xhd = pt.xhd;
  r.xhq = pt.xhq;
  r.x1s = pt.x1s;
  r.up = pt.ie * pt.xhd;
  r.urd = (i1 * std::sin(beta) + pt.ie) * pt.xhd;
  r.urq = i1 * std::cos(beta) * pt.xhq;
  r.steps = steps;
  return r;
}

// The drawing of an iteration.
void zgb_draw_iteration(double r1, const ZgbPoint& pt, double beta, double phi, double i1,
                        double u1) {
  ZgbResult r;
  r.u1 = u1;
  r.i1 = i1;
  r.r1 = r1;
  r.beta = beta;
  r.phi = phi;
  r.xhd = pt.xhd;
  r.xhq = pt.xhq;
  r.x1s = pt.x1s;
  r.up = pt.ie * pt.xhd;
  r.urd = (i1 * std::sin(beta) + pt.ie) * pt.xhd;
  r.urq = i1 * std::cos(beta) * pt.xhq;
  draw_zgb_vectors(r);
}

void zgb_report(double p, const ZgbResult& r, int unit, bool with_file) {
  write_zgb_results(p, r, unit);
  draw_zgb_vectors(r);
  // The point is in the report either way; the file, made anew at every point, says why it is
  // missing on the message line.
  if (with_file) (void)gen_zgbild_m_file(r);
}

}  // namespace zgb_solvers_detail

ZgbOutcome calc_zeigerbild_bisek(double r1, const LoadTables& t, double beta, double p,
                                 int unit) {
  using namespace zgb_solvers_detail;
  ZgbPoint pt;
  double phi = 0.0, i1 = 0.0, u1 = 1.0, step = kZgbDegree;
  double best = 1e32, best_i1 = i1, best_u1 = u1, best_phi = phi;
  double newer = 1e32, older = 1e32, previous = 0.0, restart_phi = 0.0;
  bool restarting = false;
  int n = 3, count = 0;
  ZgbOutcome out;
  calc_zgb_point(beta, i1, t, pt);
  const auto take_best = [&] {
    put_report_line(unit, kZgbNoOptimum);
    i1 = best_i1;
    u1 = best_u1;
    phi = best_phi;
    out.status = kZgbBestFound;
  };
  for (;;) {
    ++count;
    phi += step;
    double b = 0.0;
    // A step where the power balance has no current gives no residual of its own: it neither
    // counts as the best result nor ends the search.
    const bool solved = zgb_power_current(pt, r1, beta, phi, p, i1) >= 0.0;
    if (solved) {
      // The current was found with the tables of the last solved step; only now are they read at
      // the new current, before the residual uses them.
      calc_zgb_point(beta, i1, t, pt);
      // Near zero current the last U1 is kept, since 2P / (3 I1) would grow without limit.
      if (std::fabs(i1) > 1e-12) u1 = 2.0 * p / (3.0 * i1);
      zgb_draw_iteration(r1, pt, beta, phi, i1, u1);
      double o = 0.0, q = 0.0;
      zgb_residual(pt, r1, beta, phi, i1, u1, o, q);
      b = std::hypot(q, o);
    } else {
      // Ten percent above the last residual makes this step look like a rise, so the search can
      // turn back from a range without a current: 5 becomes 5.5.
      b = 1.1 * previous;
    }
    if (solved && b < best) {
      best = b;
      best_i1 = i1;
      best_u1 = u1;
      best_phi = phi;
    }
    ++n;
    if (restarting) {
      // After a restart the residual first climbs out of the minimum just given up. No turn is
      // allowed until it falls again.
      if (b < previous) restarting = false;
      newer = std::min(newer, b);
    } else if (b > previous && previous > 0.0 && (b < older || n > 2)) {
      // A rise means a minimum was passed. In the two steps after a turn it counts only when the
      // residual is below `older`; later any rise does. A rise at 11 degrees changes the step from
      // 1 to -0.5 degrees, so 10.5 comes next. The step equals the constant exactly until its
      // first halving, so only the first turn after a start or restart sets restart_phi and tests
      // for the full turn.
      if (step == kZgbDegree) {
        restart_phi = phi;
        if (phi > kZgbFullTurn) {
          take_best();
          break;
        }
      }
      older = newer;
      newer = b;
      step = -step / 2.0;
      n = 0;
    } else {
      newer = std::min(newer, b);
    }
    put_report_line(unit, io::fmt_string("(A,E14.7,A,E14.7)", "DIFF=", static_cast<float>(b),
                                         " DPHI=", static_cast<float>(step)) +
                              io::fmt_string("(A,E14.7,A,E14.7)", " PHI=",
                                             static_cast<float>(phi), " I1=",
                                             static_cast<float>(i1)));
    // After 15 halvings the step is about 5.3e-7: this minimum did not meet the tolerance, so the
    // search goes on with full steps from the angle of its first turn.
    if (std::fabs(step) < 1e-6) {
      step = kZgbDegree;
      phi = restart_phi;
      restarting = true;
      newer = older = 1e32;
      n = 3;
    }
    if (count > kZgbBisectionSteps) {
      take_best();
      break;
    }
    previous = b;
    // The tolerance is relative: at U1 = 230 the residual must be below 0.023. Leaving here keeps
    // the status kZgbSolved.
    if (solved && b < 1e-4 * std::fabs(u1)) break;
  }
  out.result = zgb_point_result(r1, t, beta, phi, i1, u1, count);
  zgb_report(p, out.result, unit, true);
  return out;
}

ZgbOutcome calc_zeigerbild_newton(double r1, const LoadTables& t, double beta, double p,
                                  int unit) {
  using namespace zgb_solvers_detail;
  ZgbPoint pt;
  // No current is known yet, so the first start uses the tables at zero current; later starts use
  // those the last run left in pt.
  calc_zgb_point(beta, 0.0, t, pt);
  const double wl = zgb_omega_length();
  const double sb = std::sin(beta), cb = std::cos(beta);
  double i1 = 0.0, u1 = 0.0;
  ZgbOutcome out;
  for (int k = 0;;) {
    // A start angle where the power balance has a current.
    double phi = k * kPiDouble / 18.0;
    bool found = false;
    // Tries angles 10 degrees apart over half a turn: start k = 3 covers 30 to 200 degrees.
    for (int a = 0; a < kZgbStartTries && !found; ++a) {
      found = zgb_power_current(pt, r1, beta, phi, p, i1) >= 0.0;
      if (!found) phi += kZgbTenDegrees;
    }
    if (!found) {
      write_mess(" Iteration did not convert ");
      out.status = kZgbNoSolution;
      return out;
    }
    calc_zgb_point(beta, i1, t, pt);
    // Counted before the iteration, so a run that diverges or uses up its steps moves on to the
    // next start; k = 0 to 35 stands for 0 to 350 degrees.
    ++k;

    // Zero corrections make j = 1 evaluate the start point itself. Later steps apply a tenth of
    // the full correction, and every fifth one 0.15 of it.
    double d_i = 0.0, d_phi = 0.0, du_di = 0.0;
    for (int j = 1; j <= kZgbNewtonSteps; ++j) {
      const double f = j % 5 == 0 ? 0.15 : 0.1;
      i1 -= f * d_i;
      phi -= f * d_phi;
      // A negative amplitude is the same phasor as the positive one turned by pi, so I1 stays
      // non-negative.
      if (i1 < 0.0) {
        i1 = -i1;
        phi += kPiDouble;
      }
      if (i1 > 1e16) break;
      if (std::fabs(i1) > 1e-8) {
        u1 = 2.0 * p / (3.0 * i1);
        du_di = -2.0 * p / (3.0 * i1 * i1);
      }
      phi = zgb_reduced(phi);
      zgb_draw_iteration(r1, pt, beta, phi, i1, u1);
      calc_zgb_point(beta, i1, t, pt);
      double f1 = 0.0, f2 = 0.0;
      zgb_residual(pt, r1, beta, phi, i1, u1, f1, f2);
      if (std::fabs(f1) <= kZgbNewtonTolerance && std::fabs(f2) <= kZgbNewtonTolerance) {
        out.result = zgb_point_result(r1, t, beta, phi, i1, u1, j);
        zgb_report(p, out.result, unit, true);
        return out;
      }
      // The Jacobian of (f1, f2) in (I1, phi); a reactance changes with the current by its
      // table slope times omega l. U1 = 2P / (3 I1) does not depend on phi.
      const double g = phi - beta, sg = std::sin(g), cg = std::cos(g);
      const double sp = std::sin(phi), cp = std::cos(phi);
      const double dxhd = pt.slope_hd * wl, dxhq = pt.slope_hq * wl, dxs = pt.slope_s * wl;
      const double flux_d = i1 * sb + pt.ie;
      const double j11 = sb * cg * pt.xhd + flux_d * cg * dxhd + cb * sg * pt.xhq +
                         i1 * cb * sg * dxhq + sp * pt.x1s + i1 * sp * dxs - du_di + cp * r1;
      const double j12 = -flux_d * sg * pt.xhd + i1 * cb * cg * pt.xhq + i1 * cp * pt.x1s -
                         i1 * sp * r1;
      const double j21 = cb * cg * pt.xhq + i1 * cb * cg * dxhq - flux_d * sg * dxhd -
                         sb * sg * pt.xhd + cp * pt.x1s + i1 * cp * dxs - sp * r1;
      const double j22 = -i1 * cb * sg * pt.xhq - flux_d * cg * pt.xhd - i1 * sp * pt.x1s -
                         i1 * cp * r1;
      const double det = j11 * j22 - j12 * j21;
      // Solves the 2x2 system by Cramer's rule; the next step subtracts the damped result. With a
      // determinant near zero the former corrections are used again.
      if (std::fabs(det) > 1e-16) {
        d_i = (j22 * f1 - j12 * f2) / det;
        d_phi = (j11 * f2 - j21 * f1) / det;
      }
    }
    if (k >= kZgbStartAngles) {
      write_mess(" Iteration did not convert (3) ");
      out.status = kZgbNoSolution;
      return out;
    }
  }
}

ZgbOutcome calc_zeigerbild_search(double r1, const LoadTables& t, double beta, double p,
                                  int unit) {
  using namespace zgb_solvers_detail;
  ZgbPoint pt;
  double i1 = std::sqrt(std::fabs(p) / 3.0), d_i = i1 / 10.0;
  // theta is beta - phi. It is carried from one current to the next, so each inner search begins
  // at the angle last reached.
  double theta = 0.0, u1 = 0.0, c = 0.0, previous_outer = 0.0;
  // Never reset between currents: the bound holds for the inner steps of the whole search, and the
  // report shows their total.
  int steps = 0;
  ZgbOutcome out;
  out.status = kZgbBestFound;
  for (int outer = 0; outer < kZgbSearchOuterSteps && steps < kZgbSearchInnerSteps; ++outer) {
    // The lower bound keeps I1 positive for the division below. For P = 300 the start is 10 with a
    // step of 1, so the first round works at 11.
    i1 = std::max(i1 + d_i, 0.001);
    calc_zgb_point(beta, i1, t, pt);
    u1 = 2.0 * p / (3.0 * i1);
    // The angle step that turns the voltage sum onto the axis of U1 (either direction).
    double o = 0.0, q = 0.0;
    zgb_residual(pt, r1, beta, beta - theta, i1, u1, o, q);
    double e = std::remainder(-guarded_div(q, o + u1), kPiDouble);
    double previous_inner = 0.0;
    do {
      ++steps;
      theta += e;
      zgb_residual(pt, r1, beta, beta - theta, i1, u1, o, q);
      c = std::hypot(o, q);
      if (c < 0.001) break;
      // A larger residual reverses and halves the angle step; otherwise the same step is taken
      // again.
      if (c > previous_inner) e = -e / 2.0;
      previous_inner = c;
    } while (std::fabs(e) >= 1e-6 && steps < kZgbSearchInnerSteps);
    if (std::fabs(d_i) < 1e-6) break;
    // The negated test makes a NaN residual shrink the step too. previous_outer starts at 0, so
    // the first round always turns: after 11 with a step of 1 comes 10.5.
    if (!(c < previous_outer)) d_i = -d_i / 2.0;
    previous_outer = c;
    if (c < 0.001) {
      out.status = kZgbSolved;
      break;
    }
  }
  out.result = zgb_point_result(r1, t, beta, beta - theta, i1, u1, steps);
  zgb_report(p, out.result, unit, false);
  return out;
}

ZgbOutcome calc_zeigerbild(int variant, double r1, const LoadTables& tables, double beta,
                           double p, int unit) {
  if (variant == kZgbNewton) return calc_zeigerbild_newton(r1, tables, beta, p, unit);
  if (variant == kZgbBisection) return calc_zeigerbild_bisek(r1, tables, beta, p, unit);
  return calc_zeigerbild_search(r1, tables, beta, p, unit);
}

}  // namespace quelm::calc
