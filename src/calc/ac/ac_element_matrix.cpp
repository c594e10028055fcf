#include "calc/ac/ac_element_matrix.h"

namespace quelm::calc {

void c_num_gauss_pts(int type, int& n) {
  switch (type) {
    case 1:
    case 5: n = 3; break;
    case 2: n = 9; break;
    case 3:
    case 7: n = 7; break;
    case 4:
    case 6: n = 16; break;
    default: break;
  }
}

GaussRule ac_element_rule(int type) {
  GaussRule r;
  c_num_gauss_pts(type, r.npts);
  if (r.npts == 0) return r;
  float xi[kMaxGaussPts] = {}, eta[kMaxGaussPts] = {}, w[kMaxGaussPts] = {};
  gauss_tri(type, r.npts, xi, eta, w);
  for (int p = 0; p < r.npts; ++p) {
    r.xi[p] = xi[p];
    r.eta[p] = eta[p];
    r.w[p] = w[p];
  }
  return r;
}

void c_ele_matrix(const AcEleInput& in, AcEleArrays& out) {
  out = AcEleArrays{};
  const int n = in.n;
  out.n = n;
  const bool eddy = in.omega_sigma != 0.0;
  const bool conductor = in.cond_kind == 3 && in.coupled;
  const bool polar = in.coord_system == kCoordPolar;
  const bool rz = in.coord_system == kCoordRz;
  double nv[kEleDim], dx[kEleDim], dy[kEleDim];
  for (int p = 0; p < in.rule.npts; ++p) {
    const double s = in.rule.xi[p], t = in.rule.eta[p];
    double xs = 0.0, xt = 0.0, ys = 0.0, yt = 0.0, r = 0.0;
    for (int i = 0; i < in.ng; ++i) {
      const double ds = in.geo.dxi(i + 1, s, t), dt = in.geo.deta(i + 1, s, t);
      xs += in.x[i] * ds;
      xt += in.x[i] * dt;
      ys += in.y[i] * ds;
      yt += in.y[i] * dt;
    }
    for (int i = 0; i < n; ++i) {
      r += in.x[i] * in.field.val(i + 1, s, t);
      if (r == 0.0) r = 1e-5;  // a point on the axis never divides by 0
    }
    const double det = xs * yt - ys * xt;
    if (det <= 0.0) {
      out.bad = true;
      return;
    }
    for (int i = 0; i < n; ++i) {
      const double ds = in.field.dxi(i + 1, s, t), dt = in.field.deta(i + 1, s, t);
      dx[i] = (yt * ds - ys * dt) / det;
      dy[i] = (-xt * ds + xs * dt) / det;
      nv[i] = in.field.val(i + 1, s, t);
    }
    const double wd = in.rule.w[p] * det;
    // Weight of the volume integrals: r in a polar model (the measure is dr da), else 1.
    const double rw = polar ? r : 1.0;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        double kij;
        if (polar) {
          kij = r * dx[i] * dx[j] + dy[i] * dy[j] / r;
        } else if (rz) {
          kij = r * (dx[i] * dx[j] + dy[i] * dy[j]) + nv[i] * dx[j] + nv[j] * dx[i] +
                nv[i] * nv[j] / r;
        } else {
          kij = dx[i] * dx[j] + dy[i] * dy[j];
        }
        out.k[ele_idx(i, j)] += wd * kij;
        if (eddy) out.mw[ele_idx(i, j)] += wd * (rz || polar ? r : 1.0) * in.omega_sigma * nv[i] * nv[j];
      }
      // Source: current density (through the subregion for conductor kind 4) or magnet.
      if (in.magnet) {
        if (polar) {
          out.f[i] += wd * (in.m1 * dy[i] - r * in.m2 * dx[i]);
        } else if (rz) {
          out.f[i] += wd * (in.m2 * (r * dx[i] + nv[i]) - r * in.m1 * dy[i]);
        } else {
          out.f[i] += wd * (in.m1 * dy[i] - in.m2 * dx[i]);
        }
      } else if (!conductor) {
        const double jw = polar || rz ? r : 1.0;
        out.f[i] += wd * nv[i] * (jw * in.j_re + in.s_re);
        out.g[i] += wd * nv[i] * (jw * in.j_im + in.s_im);
      }
      // v . grad N_i in the form's own coordinates.
      double conv = 0.0;
      if (in.moving) {
        conv = polar ? r * in.vy * dy[i] : rz ? in.vy * dy[i] : in.vx * dx[i] + in.vy * dy[i];
      }
      if (in.moving) {
        // The motion term is a volume integral like the eddy term: in r-z and in polar form
        // it carries the radius (only the second velocity component, axial or angular, moves).
        for (int j = 0; j < n; ++j) {
          const double conv_j = polar || rz ? r * in.vy * dy[j] : in.vx * dx[j] + in.vy * dy[j];
          out.v[static_cast<std::size_t>(ele_idx(i, j))] +=
              static_cast<float>(wd * in.sigma * nv[i] * conv_j);
        }
      }
      if (conductor) {
        out.a[i] -= wd * rw * in.sigma * nv[i];
        out.b[i] -= wd * in.sigma * conv;
        out.c[i] -= wd * rw * in.omega_sigma * nv[i];
      }
    }
    // The conductor's own conductance: sigma over the element, in an r-z model sigma / r, the
    // ring's field u / r at every radius (its unknown u is the ring voltage over 2 pi).
    out.d1 += wd * (rz ? in.sigma / r : rw * in.sigma);
  }
  out.d2 = out.d1;
}

}  // namespace quelm::calc
