/*
 * Supplies the points and weights for integrating over the reference triangle and square. The
 * parity of the type code picks the family and the point count picks the rule within it. The three
 * functions returning a GaussRule differ only in how they choose that count, then share the same
 * fill code in double precision.
 */
#include "calc/fe/gauss_rules.h"

#include <cmath>

namespace quelm::calc {

namespace {

// The rules in double precision; the 4-byte arrays of `gauss_tri` take them rounded.
template <class T>
void triangle_rule(int npts, T* xi, T* eta, T* w) {
  // l1 and l2 are two of the area coordinates; the third is 1 - l1 - l2.
  struct Point {
    double l1, l2, w;
  };
  // The 7-point rule of degree 5 (Radon): a = (6 -+ sqrt 15) / 21 with the weights
  // (155 +- sqrt 15) / 2400, centroid weight 9 / 80 (all for the reference area 1/2).
  static const double s15 = std::sqrt(15.0);
  static const double a1 = (6.0 - s15) / 21.0, a2 = (6.0 + s15) / 21.0;
  static const double w1 = (155.0 - s15) / 2400.0, w2 = (155.0 + s15) / 2400.0;
  static constexpr Point k1[] = {{1.0 / 3.0, 1.0 / 3.0, 0.5}};
  // The three edge midpoints, exact for polynomials up to degree 2.
  static constexpr Point k3[] = {
      {0.5, 0.0, 1.0 / 6.0}, {0.5, 0.5, 1.0 / 6.0}, {0.0, 0.5, 1.0 / 6.0}};
  // The centroid weight is negative, yet the sum is right: (-27 + 3 * 25) / 96 = 0.5. The rule is
  // exact to degree 3.
  static constexpr Point k4[] = {{1.0 / 3.0, 1.0 / 3.0, -27.0 / 96.0},
                                 {0.2, 0.2, 25.0 / 96.0},
                                 {0.6, 0.2, 25.0 / 96.0},
                                 {0.2, 0.6, 25.0 / 96.0}};
  // Two rings of three points around the centroid; the weights add up to 9/80 + 3 * 310/2400 =
  // 0.5.
  static const Point k7[] = {{1.0 / 3.0, 1.0 / 3.0, 9.0 / 80.0},
                             {a2, a2, w2},
                             {1.0 - 2.0 * a2, a2, w2},
                             {a2, 1.0 - 2.0 * a2, w2},
                             {a1, a1, w1},
                             {1.0 - 2.0 * a1, a1, w1},
                             {a1, 1.0 - 2.0 * a1, w1}};
  const Point* rule = nullptr;
  switch (npts) {
    case 1: rule = k1; break;
    case 3: rule = k3; break;
    case 4: rule = k4; break;
    case 7: rule = k7; break;
    // Returning here leaves the caller's arrays as they were, so a count of 0 is harmless.
    default: return;
  }
  for (int i = 0; i < npts; ++i) {
    xi[i] = static_cast<T>(rule[i].l1);
    eta[i] = static_cast<T>(rule[i].l2);
    w[i] = static_cast<T>(rule[i].w);
  }
}

template <class T>
void quadrilateral_rule(int npts, T* xi, T* eta, T* w) {
  // Gauss-Legendre points and weights on [-1, 1].
  static const double p2 = 1.0 / std::sqrt(3.0);
  static const double p3 = std::sqrt(0.6);
  static const double p4a = std::sqrt(3.0 / 7.0 - 2.0 / 7.0 * std::sqrt(1.2));
  static const double p4b = std::sqrt(3.0 / 7.0 + 2.0 / 7.0 * std::sqrt(1.2));
  static const double w4a = (18.0 + std::sqrt(30.0)) / 36.0;
  static const double w4b = (18.0 - std::sqrt(30.0)) / 36.0;
  static const double a2[] = {-p2, p2};
  static const double wt2[] = {1.0, 1.0};
  static const double a3[] = {-p3, 0.0, p3};
  static const double wt3[] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
  // Ascending order, with the inner pair p4a taking the larger weight w4a; points and weights must
  // stay aligned by index.
  static const double a4[] = {-p4b, -p4a, p4a, p4b};
  static const double wt4[] = {w4b, w4a, w4a, w4b};
  const double* a = nullptr;
  const double* wt = nullptr;
  int n = 0;
  switch (npts) {
    case 1:
      xi[0] = T(0);
      eta[0] = T(0);
      // The single centre point carries the whole area of the square, 2 * 2 = 4.
      w[0] = T(4);
      return;
    case 4: a = a2; wt = wt2; n = 2; break;
    case 9: a = a3; wt = wt3; n = 3; break;
    case 16: a = a4; wt = wt4; n = 4; break;
    default: return;
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      // For n = 3, i = 1 and j = 2 this is point 5: xi = p3, eta = 0, weight 8/9 * 5/9 = 40/81.
      const int k = i * n + j;
      xi[k] = static_cast<T>(a[j]);
      eta[k] = static_cast<T>(a[i]);
      w[k] = static_cast<T>(wt[i] * wt[j]);
    }
  }
}

template <class T>
void rule_of(int type, int npts, T* xi, T* eta, T* w) {
  if (type % 2 != 0) {
    triangle_rule(npts, xi, eta, w);
  } else {
    quadrilateral_rule(npts, xi, eta, w);
  }
}

}  // namespace

void gauss_tri(int type, int npts, float* xi, float* eta, float* w) {
  rule_of(type, npts, xi, eta, w);
}

// The caller must set n beforehand, since an unlisted type does not write it; element_rule relies
// on the 0 from GaussRule.
void num_gauss_pts(int type, int& n) {
  switch (type) {
    case 1: n = 1; break;
    case 2: n = 4; break;
    case 3:
    case 5: n = 3; break;
    case 4: n = 9; break;
    case 6: n = 16; break;
    case 7: n = 7; break;
    default: break;
  }
}

void ele_gauss_count(int type, int& count) {
  switch (type) {
    case 1: count = 1; break;
    case 2: count = 4; break;
    case 3:
    case 5: count = 3; break;
    // Four points here against nine in num_gauss_pts, so arrays sized or filled by one count do
    // not fit the other.
    case 4: count = 4; break;
    default: break;
  }
}

GaussRule element_rule(int type) {
  GaussRule r;
  num_gauss_pts(type, r.npts);
  rule_of(type, r.npts, r.xi, r.eta, r.w);
  return r;
}

GaussRule integral_rule(int type) {
  GaussRule r;
  ele_gauss_count(type, r.npts);
  rule_of(type, r.npts, r.xi, r.eta, r.w);
  return r;
}

GaussRule energy_rule(int type) {
  GaussRule r;
  // The larger count, 16, equals kMaxGaussPts, the room in GaussRule; a finer rule would need that
  // constant raised.
  r.npts = type % 2 == 1 ? 7 : 16;
  rule_of(type, r.npts, r.xi, r.eta, r.w);
  return r;
}

}  // namespace quelm::calc
