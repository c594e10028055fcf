/*
 * Evaluates the Neumann integral of two straight segments from their four end-to-end distances and
 * signed positions along each line. filament_mutual sorts the pair by angle: perpendicular gives
 * 0, parallel or opposed goes to parallel_mutual, and the rest runs through the feet of the common
 * perpendicular. Both branches take their signs from signed_distances, which relies on
 * point_on_segment_class. Parallel pairs have to leave before lines_common_perp, whose determinant
 * vanishes for them.
 */
#include "model/windings/filament_mutual.h"

#include <cmath>
#include <cstdio>

namespace quelm::model {

namespace {

bool near(double angle, double value) { return std::fabs(angle - value) < kFilAngleTol; }

// Signed distances of a point q on the line of the segment A B: alpha_a = -s and alpha_b = l - s
// for the position s of q measured from A towards B (l the segment's length).
void signed_distances(const Pt3& a, const Pt3& b, const Pt3& q, double& alpha_a,
                      double& alpha_b) {
  alpha_a = point_distance(q, a);
  alpha_b = point_distance(q, b);
  const int where = point_on_segment_class(a, b, q);
  // Classes 1 and -1 keep both distances positive. With l = 1, a point at s = 0.25 gives -0.25 and
  // 0.75, and one at s = 3 gives -3 and -2.
  if (where == 2) alpha_a = -alpha_a;
  if (where == 3) {
    alpha_a = -alpha_a;
    alpha_b = -alpha_b;
  }
}

// The projections of C and D supply the axial offsets, so opposed segments come out negative
// without a separate sign. Two unit segments side by side 1 m apart give 2 (0.8814 - 0.4142) =
// 0.934; swapping C and D gives -0.934.
double parallel_mutual(const Pt3& a, const Pt3& b, const Pt3& c, const Pt3& d, double l1,
                       double ac, double ad, double bc, double bd) {
  Pt3 pc = c, pd = d;
  projection_on_line(a, b, c, pc);
  projection_on_line(a, b, d, pd);
  double a_c = 0.0, b_c = 0.0, a_d = 0.0, b_d = 0.0;
  signed_distances(a, b, pc, a_c, b_c);
  signed_distances(a, b, pd, a_d, b_d);
  const double den1 = ac + a_c, den2 = bd + b_d, den3 = ad + a_d;
  // ac + a_c vanishes when C lies on the line of A B on B's side of A; such collinear pairs return
  // 0 instead of dividing by zero.
  if (std::fabs(den1) <= kFilLengthTol || std::fabs(den2) <= kFilLengthTol ||
      std::fabs(den3) <= kFilLengthTol) {
    return 0.0;
  }
  const double q1 = (bc + b_c) / den1, q2 = (bc + b_c) / den2, q3 = (bd + b_d) / den3;
  if (q1 <= 0.0 || q2 <= 0.0 || q3 <= 0.0) return 0.0;
  return a_c * std::log(q1) + l1 * std::log(q2) - a_d * std::log(q3) - (ad - ac + bc - bd);
}

}  // namespace

double vec_dot(const Pt3& a, const Pt3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Pt3 vec_cross(const Pt3& a, const Pt3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double vec_length(const Pt3& a) { return std::sqrt(vec_dot(a, a)); }

double vec_angle(const Pt3& a, const Pt3& b) {
  const double lengths = vec_length(a) * vec_length(b);
  if (lengths <= 0.0) return 0.0;
  const double q = vec_dot(a, b) / lengths;
  // Rounding can push the quotient just past 1 or -1, where acos returns NaN.
  if (q >= 1.0) return 0.0;
  if (q <= -1.0) return 3.141592653589793;
  return std::acos(q);
}

double point_distance(const Pt3& p, const Pt3& q) { return vec_length(p - q); }

void projection_on_line(const Pt3& a, const Pt3& b, const Pt3& p, Pt3& foot) {
  const Pt3 e = b - a;
  const double ee = vec_dot(e, e);
  if (ee < kFilProjTol) {
    std::fputs("no vector defined\n", stdout);
    return;
  }
  foot = a + e * (vec_dot(p - a, e) / ee);
}

void lines_common_perp(const Pt3& a, const Pt3& u, const Pt3& c, const Pt3& w, Pt3& q1,
                       Pt3& q2) {
  // (C + s w - A - r u) . u = 0 and . w = 0, by Cramer's rule; the determinant is -|u x w|^2.
  const Pt3 g = c - a;
  const double uu = vec_dot(u, u), ww = vec_dot(w, w), uw = vec_dot(u, w);
  const double gu = vec_dot(g, u), gw = vec_dot(g, w);
  const Pt3 n = vec_cross(u, w);
  const double det = -vec_dot(n, n);
  const double r = (-gu * ww + uw * gw) / det;
  const double s = (uu * gw - uw * gu) / det;
  q1 = a + u * r;
  q2 = c + w * s;
}

int point_on_segment_class(const Pt3& a, const Pt3& b, const Pt3& p) {
  const double pa = point_distance(p, a), pb = point_distance(p, b), l = point_distance(a, b);
  // Distances alone settle this case, so P has to be on the line already, as the feet passed by
  // signed_distances are. After it the directions decide: with A = 0, B = 1, P = 3, both A - P and
  // B - P oppose B - A, which gives 3.
  if (pa < kFilEndTol || pb < kFilEndTol || (pa < l && pb < l)) return 2;
  const double a1 = vec_angle(b - a, a - p);
  const double a2 = vec_angle(b - a, b - p);
  const double a3 = vec_angle(a - p, b - p);
  if (near(a1, 0.0) && near(a2, 0.0)) return near(a3, 0.0) ? 1 : -1;
  if (near(a1, kFilPi)) {
    if (near(a2, 0.0) && near(a3, kFilPi)) return 2;
    if (near(a2, kFilPi) && near(a3, 0.0)) return 3;
  }
  return -1;
}

double filament_mutual(const Pt3& a, const Pt3& b, const Pt3& c, const Pt3& d) {
  const Pt3 u = b - a, w = d - c;
  const double l1 = vec_length(u), l2 = vec_length(w);
  // A segment without length has no direction and carries no flux linkage.
  if (l1 <= kFilLengthTol || l2 <= kFilLengthTol) return 0.0;
  const double theta = vec_angle(u, w);
  const double ac = point_distance(a, c), ad = point_distance(a, d);
  const double bc = point_distance(b, c), bd = point_distance(b, d);
  if (std::fabs(theta - kFilHalfPi) < kFilAngleTol) return 0.0;
  if (theta < kFilAngleTol || std::fabs(theta - kFilPi) < kFilAngleTol) {
    return parallel_mutual(a, b, c, d, l1, ac, ad, bc, bd);
  }

  Pt3 q1, q2;
  lines_common_perp(a, u, c, w, q1, q2);
  double dist = point_distance(q1, q2);
  double alpha_a = 0.0, alpha_b = 0.0, gamma_c = 0.0, gamma_d = 0.0;
  signed_distances(a, b, q1, alpha_a, alpha_b);
  signed_distances(c, d, q2, gamma_c, gamma_d);
  const double cs = std::cos(theta), sn = std::sin(theta), k = 1.0 / std::tan(theta);

  bool dropped = false;
  // The denominator reaches 0 when an end of one segment lies on the other; the factor tends to 0
  // there too, so the term counts as 0.
  auto log_term = [&](double factor, double sum, double length) {
    const double den = sum - length;
    if (den <= kFilLengthTol) {
      dropped = true;
      return 0.0;
    }
    return factor * std::log((sum + length) / den);
  };
  const double t1 = log_term(alpha_b, bd + bc, l2);
  const double t2 = log_term(alpha_a, ad + ac, l2);
  const double t3 = log_term(gamma_d, bd + ad, l1);
  const double t4 = log_term(gamma_c, bc + ac, l1);
  // Has to stand between the log terms and the omega calls, which read dist by reference. Two unit
  // segments leaving one point at 60 degrees drop t2 and t4 and give 0.5 (ln 3 + ln 3) = 1.099.
  if (dropped) dist = 0.0;

  auto omega = [&](double p, double q, double r) {
    if (dist <= kFilLengthTol) return kFilHalfPi;
    if (r <= kFilLengthTol) return (k * dist > p * q / dist * sn && k < 0.0) ? -kFilHalfPi : kFilHalfPi;
    return std::atan(p * q * sn / (r * dist) + k * dist / r);
  };
  const double angles = omega(alpha_a, gamma_c, ac) + omega(alpha_b, gamma_d, bd) -
                        omega(alpha_a, gamma_d, ad) - omega(alpha_b, gamma_c, bc);
  return cs * (t1 - t2 + t3 - t4) - k * dist * angles;
}

}  // namespace quelm::model
