/*
 * Builds the point list of a coil end from two involutes joined by an arc, with optional bends at
 * their ends. Bad geometry is rejected first; then come bend angles, step counts and both base
 * circles, and the points are appended in travel order from z = 0 back to z = 0. Base radius and
 * roll parameter belong together: evol_base_radius yields both, and the sign of the radius tells
 * evol_point which way to run.
 */
#include "calc/eval/involute_path.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace quelm::calc {

namespace involute_path {
namespace {

// The single-precision constants of the construction, widened.
constexpr double kTenDegrees = static_cast<double>(0.17453293f);
constexpr double kFirstBase = static_cast<double>(0.1f);  // start base radius / smaller radius
constexpr double kBaseTolerance = static_cast<double>(1e-6f);
constexpr double kRollTolerance = static_cast<double>(1e-9f);
constexpr long kMostSteps = 1000000;
constexpr int kBendSteps = 9;
constexpr int kArcSteps = 18;
// sin q and 1 - cos q of the first arc point (q = -80 degrees as single-precision arithmetic
// gives it).
constexpr double kFirstArcSin = -0.9848077666593887;
constexpr double kFirstArcCos = 0.82635189973009507;

// The polar angle an involute sweeps from its base circle up to roll angle v: v = 1 gives 1 -
// 0.785 = 0.215 rad.
double involute(double v) { return v - std::atan(v); }

// Equals |b| * sqrt(1 + v * v), so a negative base radius gives the same distance.
double radius_at(double b, double v) {
  const double c = b * (v * std::sin(v) + std::cos(v));
  const double s = b * (std::sin(v) - v * std::cos(v));
  return std::sqrt(c * c + s * s);
}

// One involute of the path.
struct Involute {
  double phi0 = 0.0, phi_e = 0.0, slope = 0.0, base = 0.0, roll = 0.0;
  model::Pt3 at(double t) const { return evol_point(t, phi0, phi_e, slope, base, roll); }
};

}  // namespace
}  // namespace involute_path

double inv_involute(double a) {
  using namespace involute_path;
  double u = a;
  for (long i = 0; i < kMostSteps; ++i) {
    // The step amounts to u = a + atan(u), whose corrections shrink slowly when u is near 0; a = 0
    // stops at once. After kMostSteps the last u is returned.
    const double d = a - involute(u);
    if (std::fabs(d) <= kRollTolerance) break;
    u += d;
  }
  return u;
}

void evol_base_radius(double ra, double rb, double alpha, double& b, double& x0) {
  using namespace involute_path;
  const double r_min = std::min(ra, rb), r_max = std::max(ra, rb);
  double base = kFirstBase * r_min;
  double b_new = base, x = 0.0;
  for (long i = 0; i < kMostSteps; ++i) {
    // The root needs base <= r_min, which the start value meets: r_min = 0.1 gives base 0.01 and x
    // = sqrt(99) = 9.95. Adding alpha to the angle swept at the smaller radius gives the roll u at
    // the larger one, and from that a new base radius.
    x = std::sqrt(r_min * r_min / (base * base) - 1.0);
    const double u = inv_involute(x - std::atan(x) + alpha);
    b_new = r_max / std::sqrt(u * u + 1.0);
    if (std::fabs(base - b_new) <= kBaseTolerance) break;
    base = b_new;
  }
  // The minus sign marks an involute that starts at its larger radius; x0 still belongs to the
  // smaller one.
  b = ra > rb ? -b_new : b_new;
  x0 = x;
}

model::Pt3 evol_point(double t, double phi0, double phi_e, double s, double b, double x0) {
  using namespace involute_path;
  double u0 = x0, u = 0.0, slope = s;
  if (b >= 0.0) {
    u = inv_involute(involute(x0) + t);
  } else {
    // Running inwards, the start is the roll at the far end of the angle and t is subtracted. The
    // radius then shrinks, so the slope flips too and the height still changes in the direction of
    // s.
    u0 = inv_involute(involute(x0) + phi_e - phi0);
    u = inv_involute(involute(x0) + phi_e - phi0 - t);
    slope = -s;
  }
  const double rho = radius_at(b, u);
  return {std::cos(phi0 + t) * rho, std::sin(phi0 + t) * rho, (rho - radius_at(b, u0)) * slope};
}

int evol_wind_path(const EvolGeometry& g, model::EwPath& path) {
  using namespace involute_path;
  if (g.half_pitch <= 0.0 || g.pitch <= g.half_pitch) return kEvolNoInvolute;
  const double f = g.half_pitch * kPiD / 180.0;
  const double gp = g.pitch * kPiD / 180.0;
  if (std::fabs(f) == 0.0 || std::fabs(gp - f) == 0.0) return kEvolZeroAngle;
  if (g.top1 == g.r1 || g.top2 == g.r2) return kEvolNoInvolute;
  if (g.r1 <= 0.0 || g.top1 <= 0.0 || g.top2 <= 0.0 || g.r2 <= 0.0) return kEvolZeroRadius;
  // Equal bottom and top levels leave the involutes without rise: no bend angle exists.
  if (g.top_level1 == g.bottom1 || g.bottom2 == g.top_level2) return kEvolTooLow;

  const double s1 = (g.top_level1 - g.bottom1) / std::fabs(g.top1 - g.r1);
  const double s2 = (g.bottom2 - g.top_level2) / std::fabs(g.top2 - g.r2);
  // Rise per radian, so atan(r / q) is the tilt of the path from the axis: r1 = 0.1 and q1 = 0.1
  // give 45 degrees. The minus signs below make w3 and w4 positive when the second involute
  // descends.
  const double q1 = (g.top_level1 - g.bottom1) / f;
  const double q2 = (g.bottom2 - g.top_level2) / (gp - f);
  const double w1 = std::atan(g.r1 / q1), w2 = std::atan(g.top1 / q1);
  const double w3 = std::atan(-g.top2 / q2), w4 = std::atan(-g.r2 / q2);
  const double v = std::fabs(g.top2 - g.top1) / 2.0;
  const double top = g.height - v;
  const double a = g.bend_bottom1, b = g.bend_bottom2, c = g.bend_top1, d = g.bend_top2;
  if (g.top_level1 > top - c * std::tan(w2 / 2.0) || g.top_level2 > top - d * std::tan(w3 / 2.0))
    return kEvolTooLow;

  // Rounds to the nearest number of ten-degree steps: 42 degrees give 4, less than 5 degrees none.
  // The sum below must match the points appended later; two 30-degree involutes with all four
  // bends make 65.
  const int steps1 = static_cast<int>(std::fabs(f / kTenDegrees) + 0.5);
  const int steps2 = static_cast<int>(std::fabs((gp - f) / kTenDegrees) + 0.5);
  const int count = 2 + (a > 0.0 ? kBendSteps : 0) + steps1 + (c > 0.0 ? kBendSteps : 0) + 1 +
                    kArcSteps + 1 + (d > 0.0 ? kBendSteps : 0) + steps2 +
                    (b > 0.0 ? kBendSteps : 0) + 1;
  if (count > model::kEwMaxPoints) return kEvolNoInvolute;

  const double phi1 = g.phi1 * kPiD / 180.0;
  Involute inv1, inv2;
  inv1.phi0 = phi1;
  inv1.phi_e = phi1 + f;
  inv1.slope = s1;
  evol_base_radius(g.r1, g.top1, f, inv1.base, inv1.roll);
  inv2.phi0 = phi1 + f;
  inv2.phi_e = phi1 + gp;
  inv2.slope = s2;
  evol_base_radius(g.top2, g.r2, gp - f, inv2.base, inv2.roll);

  model::EwPath p;
  p.reserve(static_cast<std::size_t>(count));
  auto add = [&](const model::Pt3& xy, double z) { p.push_back({xy.x, xy.y, z}); };
  auto last = [&]() { return p.back(); };

  // Involute 1 with its bends.
  double t_last = 0.0;
  add(inv1.at(0.0), 0.0);
  // A bend of radius a turning by w1 begins a * tan(w1 / 2) before the corner: a = 0.02 and 60
  // degrees start it 0.0115 below bottom1.
  const double z_bottom1 = g.bottom1 - a * std::tan(w1 / 2.0);
  add(last(), z_bottom1);
  if (a > 0.0) {
    for (int i = 1; i <= kBendSteps; ++i) {
      const double w = i * w1 / kBendSteps;
      t_last = a * (1.0 - std::cos(w)) / g.r1;
      add(inv1.at(t_last), a * std::sin(w) + z_bottom1);
    }
  }
  if (steps1 > 0) {
    // The steps share the angle left between the two bends; without bends dt is f / steps1.
    const double t0 = (1.0 - std::cos(w1)) * a / g.r1;
    const double dt = (f - t0 - (1.0 - std::cos(w2)) * c / g.top1) / steps1;
    for (int i = 1; i <= steps1; ++i) {
      t_last = i * dt + t0;
      const model::Pt3 q = inv1.at(t_last);
      add(q, g.bottom1 + q.z);
    }
  }
  if (c > 0.0) {
    const double z0 = g.bottom1 + inv1.at(t_last).z + c * std::tan(w2 / 2.0);
    for (int i = 1; i <= kBendSteps; ++i) {
      const double w = w2 - i * w2 / kBendSteps;
      add(inv1.at(f - (1.0 - std::cos(w)) * c / g.top1), z0 - c * std::sin(w));
    }
  }

  // The crossing at the top.
  add(last(), top);
  const model::Pt3 pa = last(), pb = inv2.at(0.0);
  const double xm = 0.5 * (pa.x + pb.x), ym = 0.5 * (pa.y + pb.y);
  const double hx = 0.5 * (pb.x - pa.x), hy = 0.5 * (pb.y - pa.y);
  for (int i = 1; i <= kArcSteps; ++i) {
    // The angle runs from -80 to 90 degrees, as the point at -90 is the one just added. At i = 9
    // the arc peaks midway at the full height; at i = 18 it is over the start of involute 2.
    const float q = static_cast<float>(i) * kPi / 18.0f - kPi / 2.0f;
    const double sq = i == 1 ? kFirstArcSin : std::sin(static_cast<double>(q));
    const double cq = i == 1 ? kFirstArcCos : 1.0 - std::cos(static_cast<double>(q));
    p.push_back({xm + hx * sq, ym + hy * sq, g.height - cq * v});
  }

  // Involute 2 with its bends.
  const double z_top2 = g.top_level2 + d * std::tan(w3 / 2.0);
  add(last(), z_top2);
  if (d > 0.0) {
    for (int i = 1; i <= kBendSteps; ++i) {
      const double w = i * w3 / kBendSteps;
      add(inv2.at(d * (1.0 - std::cos(w)) / g.top2), z_top2 - d * std::sin(w));
    }
  }
  if (steps2 > 0) {
    const double t0 = (1.0 - std::cos(w3)) * d / g.top2;
    const double dt = (gp - f - t0 - (1.0 - std::cos(w4)) * b / g.r2) / steps2;
    for (int i = 1; i <= steps2; ++i) {
      const model::Pt3 q = inv2.at(i * dt + t0);
      add(q, g.top_level2 + q.z);
    }
  }
  if (b > 0.0) {
    for (int i = 1; i <= kBendSteps; ++i) {
      // The tilt falls from w4 to 0, so the bend ends axially at the full angle gp - f, ready for
      // the drop to z = 0.
      const double w = w4 - i * w4 / kBendSteps;
      add(inv2.at(gp - f - (1.0 - std::cos(w)) * b / g.r2),
          b * std::sin(w) + g.bottom2 - b * std::tan(w4 / 2.0));
    }
  }
  add(last(), 0.0);
  path = std::move(p);
  return kEvolDone;
}

}  // namespace quelm::calc
