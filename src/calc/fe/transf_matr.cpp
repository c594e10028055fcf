#include "calc/fe/transf_matr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "base/messages.h"
#include "base/control_state.h"

namespace quelm::calc {

namespace {

constexpr int kLd = 9;
constexpr int kSingular = 1;
constexpr const char* kTransfNegDet =
    "NEGATIVE DETERM. OCCURED IN \"TRANSF_MATR\". CHECK ELEMENT SHAPE";
constexpr const char* kTransfSingular = " TRANSFORMATIONMATRIX SINGULAR";

// Unit normal of the edge p1 -> p2 seen from node (xi_, yi_): cartesian (d2, -d1) / L; in the
// polar metric the program's formula with e = r_i dphi and F = dr^2 + e^2. False for an edge
// without a normal.
bool edge_normal(float xn, float yn, float x1, float y1, float x2, float y2, int coord_system,
                 float& nx, float& ny) {
  const float d1 = x2 - x1;
  const float d2 = y2 - y1;
  if (coord_system == 2) {
    const float e = xn * d2;
    const float f = d1 * d1 + e * e;
    const float den = d1 * d2 * yn + f;
    if (f <= 0.0f || den == 0.0f) return false;
    const float sf = std::sqrt(f);
    nx = e * sf / den;
    ny = -d1 * d1 * (yn * d2 + d1) / (den * sf);
    return true;
  }
  const float len = std::sqrt(d1 * d1 + d2 * d2);
  if (len == 0.0f) return false;
  nx = d2 / len;
  ny = -d1 / len;
  return true;
}

}  // namespace

// The inverse is computed in double precision (the stored matrix is 4-byte): an LU factorisation
// in single precision with an estimate of the condition loses digits on the slim elements of fine
// meshes. The singularity test takes the exact reciprocal condition (1-norm of T and of its
// inverse), which an estimate could only approach. A singular T is left as it was built: no
// caller uses it then, the element is refused.
Status inv_transf_matr(float* a, int n) {
  if (n <= 0) return {};
  std::array<double, kLd * kLd> lu{};
  std::array<double, kLd * kLd> inv{};
  double anorm = 0.0;
  for (int c = 0; c < n; ++c) {
    double col = 0.0;
    for (int r = 0; r < n; ++r) {
      lu[c * kLd + r] = a[c * kLd + r];
      col += std::fabs(a[c * kLd + r]);
      inv[c * kLd + r] = r == c ? 1.0 : 0.0;
    }
    anorm = std::max(anorm, col);
  }
  // Gauss-Jordan elimination with the pivot of largest magnitude in each column.
  for (int k = 0; k < n; ++k) {
    int piv = k;
    for (int r = k + 1; r < n; ++r) {
      if (std::fabs(lu[k * kLd + r]) > std::fabs(lu[k * kLd + piv])) piv = r;
    }
    const double p = lu[k * kLd + piv];
    if (p == 0.0) return kSingular;
    if (piv != k) {
      for (int c = 0; c < n; ++c) {
        std::swap(lu[c * kLd + k], lu[c * kLd + piv]);
        std::swap(inv[c * kLd + k], inv[c * kLd + piv]);
      }
    }
    for (int c = 0; c < n; ++c) {
      lu[c * kLd + k] /= p;
      inv[c * kLd + k] /= p;
    }
    for (int r = 0; r < n; ++r) {
      if (r == k) continue;
      const double f = lu[k * kLd + r];
      if (f == 0.0) continue;
      for (int c = 0; c < n; ++c) {
        lu[c * kLd + r] -= f * lu[c * kLd + k];
        inv[c * kLd + r] -= f * inv[c * kLd + k];
      }
    }
  }
  double inorm = 0.0;
  for (int c = 0; c < n; ++c) {
    double col = 0.0;
    for (int r = 0; r < n; ++r) col += std::fabs(inv[c * kLd + r]);
    inorm = std::max(inorm, col);
  }
  const float rcond = anorm > 0.0 && inorm > 0.0 ? static_cast<float>(1.0 / (anorm * inorm)) : 0.0f;
  if (1.0f + rcond == 1.0f) return kSingular;
  for (int c = 0; c < n; ++c)
    for (int r = 0; r < n; ++r) a[c * kLd + r] = static_cast<float>(inv[c * kLd + r]);
  return {};
}

Status transf_matr(int n, int p, int q, const float* x, const float* y, const float* xi,
                   const float* eta, float r, int type, calc::ShapeSet field, calc::ShapeSet lin,
                   const float* s, float* t, int coord_system) {
  n = std::min(n, kLd);
  for (int i = 0; i < n; ++i) {
    const float si = xi[i], ti = eta[i];
    if (i < p) {
      for (int l = 0; l < n; ++l) t[l * kLd + i] = field.val(l + 1, si, ti);
      continue;
    }
    float xs = 0, xt = 0, ys = 0, yt = 0;
    for (int j = 0; j < q; ++j) {
      const float ds = lin.dxi(j + 1, si, ti);
      const float dt = lin.deta(j + 1, si, ti);
      xs += ds * x[j];
      xt += dt * x[j];
      ys += ds * y[j];
      yt += dt * y[j];
    }
    const float det = xs * yt - ys * xt;
    if (det <= 0.0f) {
      write_mess(kTransfNegDet);
      return {kSingular, kTransfNegDet};
    }
    const float xix = yt / det, xiy = -xt / det, etx = -ys / det, ety = xs / det;
    const int a = i - p;
    const int b = i + 1 == n ? 0 : i - p + 1;
    float nx = 0.0f, ny = 0.0f;
    edge_normal(x[i], y[i], x[a], y[a], x[b], y[b], coord_system, nx, ny);
    const float dxi = s[i] * (xix * nx + xiy * ny);
    const float deta = s[i] * (etx * nx + ety * ny);
    for (int l = 0; l < n; ++l) {
      t[l * kLd + i] = -r * (field.dxi(l + 1, si, ti) * dxi + field.deta(l + 1, si, ti) * deta);
    }
  }
  (void)type;
  if (!inv_transf_matr(t, n).ok()) {
    write_mess(kTransfSingular);
    return {kSingular, kTransfSingular};
  }
  return {};
}

Status transf_matr(int n, int p, int q, const float* x, const float* y, const float* xi,
                   const float* eta, float r, int type, calc::ShapeSet field, calc::ShapeSet lin,
                   const float* s, float* t) {
  return transf_matr(n, p, q, x, y, xi, eta, r, type, field, lin, s, t, control().coord_system);
}

}  // namespace quelm::calc
