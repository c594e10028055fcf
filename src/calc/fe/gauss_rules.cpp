#include "calc/fe/gauss_rules.h"

#include <cmath>

namespace quelm::calc {

namespace {

void triangle_rule(int npts, float* xi, float* eta, float* w) {
  struct Point {
    float l1, l2, w;
  };
  static constexpr Point k1[] = {{1.0f / 3.0f, 1.0f / 3.0f, 0.5f}};
  static constexpr Point k3[] = {
      {0.5f, 0.0f, 1.0f / 6.0f}, {0.5f, 0.5f, 1.0f / 6.0f}, {0.0f, 0.5f, 1.0f / 6.0f}};
  static constexpr Point k4[] = {{1.0f / 3.0f, 1.0f / 3.0f, -27.0f / 96.0f},
                                 {0.2f, 0.2f, 25.0f / 96.0f},
                                 {0.6f, 0.2f, 25.0f / 96.0f},
                                 {0.2f, 0.6f, 25.0f / 96.0f}};
  static constexpr Point k7[] = {{1.0f / 3.0f, 1.0f / 3.0f, 0.1125f},
                                 {0.47014207f, 0.47014207f, 0.066197075f},
                                 {0.05971587f, 0.47014207f, 0.066197075f},
                                 {0.47014207f, 0.05971587f, 0.066197075f},
                                 {0.10128651f, 0.10128651f, 0.06296959f},
                                 {0.797427f, 0.10128651f, 0.06296959f},
                                 {0.10128651f, 0.797427f, 0.06296959f}};
  const Point* rule = nullptr;
  switch (npts) {
    case 1: rule = k1; break;
    case 3: rule = k3; break;
    case 4: rule = k4; break;
    case 7: rule = k7; break;
    default: return;
  }
  for (int i = 0; i < npts; ++i) {
    xi[i] = rule[i].l1;
    eta[i] = rule[i].l2;
    w[i] = rule[i].w;
  }
}

void quadrilateral_rule(int npts, float* xi, float* eta, float* w) {
  static constexpr float a2[] = {-0.57735026f, 0.57735026f};
  static constexpr float w2[] = {1.0f, 1.0f};
  static constexpr float a3[] = {-0.7745967f, 0.0f, 0.7745967f};
  static constexpr float w3[] = {0.5555556f, 0.8888889f, 0.5555556f};
  static constexpr float a4[] = {-0.8611363f, -0.33998105f, 0.33998105f, 0.8611363f};
  static constexpr float w4[] = {0.34785485f, 0.65214515f, 0.65214515f, 0.34785485f};
  const float* a = nullptr;
  const float* wt = nullptr;
  int n = 0;
  switch (npts) {
    case 1:
      xi[0] = 0.0f;
      eta[0] = 0.0f;
      w[0] = 4.0f;
      return;
    case 4: a = a2; wt = w2; n = 2; break;
    case 9: a = a3; wt = w3; n = 3; break;
    case 16: a = a4; wt = w4; n = 4; break;
    default: return;
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const int k = i * n + j;
      xi[k] = a[j];
      eta[k] = a[i];
      w[k] = wt[i] * wt[j];
    }
  }
}

}  // namespace

void gauss_tri(int type, int npts, float* xi, float* eta, float* w) {
  if (type % 2 != 0) {
    triangle_rule(npts, xi, eta, w);
  } else {
    quadrilateral_rule(npts, xi, eta, w);
  }
}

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
    case 4: count = 4; break;
    default: break;
  }
}

GaussRule element_rule(int type) {
  GaussRule r;
  num_gauss_pts(type, r.npts);
  gauss_tri(type, r.npts, r.xi, r.eta, r.w);
  return r;
}

GaussRule integral_rule(int type) {
  GaussRule r;
  ele_gauss_count(type, r.npts);
  gauss_tri(type, r.npts, r.xi, r.eta, r.w);
  return r;
}

GaussRule energy_rule(int type) {
  GaussRule r;
  r.npts = type % 2 == 1 ? 7 : 16;
  gauss_tri(type, r.npts, r.xi, r.eta, r.w);
  return r;
}

}  // namespace quelm::calc
