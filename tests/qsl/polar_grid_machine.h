// An independent field solution of the four-pole, twelve-slot surface-magnet machine of
// bench/models/spm4_12_gap.qsl with linear iron, written for the tests alone: a structured
// grid in radius and angle (every border of the machine lies on a grid line), each cell split
// into two first-order triangles along diagonals that alternate like a chessboard (no lean of
// the mesh), the magnetostatic system assembled and solved here with Eigen, and the torque by
// the band integral of the Maxwell stress over the whole air gap (29 to 30 mm),
// T = 1/(mu0 (r2 - r1)) * integral of r Br Bphi dS. Nothing of the program is used.
#pragma once

#include <Eigen/Sparse>
#include <Eigen/SparseCholesky>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace quelm::qsl::test {

struct PolarGridMachine {
  double theta = 7.5;         // rotor angle (degrees): the first magnet's centre
  double mu_iron = 1000.0;    // relative permeability of rotor and stator iron
  double br = 1.2, mu_magnet = 1.05;
  double open_half = 2.0;     // half the slot opening (degrees)
  double step_deg = 0.5;      // angular grid step (degrees), a divisor of every border angle
  int gap_layers = 8;         // radial layers of the 1 mm air gap; the other zones in proportion
};

// The torque (N m per metre of stack) on the rotor, counter-clockwise positive.
inline double polar_grid_torque(const PolarGridMachine& pm) {
  constexpr double kPi = std::numbers::pi, kMu0 = 4e-7 * kPi, kDeg = kPi / 180.0;
  constexpr double kRotor = 0.025, kMagnet = 0.029, kBore = 0.030, kTip = 0.031,
                   kBottom = 0.042, kYoke = 0.050, kShaft = 0.005;
  const double g = pm.gap_layers;
  // radii: zone borders with layers per zone
  const double zones[][2] = {{kShaft, 0.0},        {kRotor, g * 1.5}, {kMagnet, g * 2.0},
                             {kBore, g},           {kTip, g * 0.75},  {kBottom, g * 2.75},
                             {kYoke, g * 1.0}};
  std::vector<double> r{kShaft};
  for (int z = 1; z < 7; ++z) {
    const int n = static_cast<int>(std::lround(zones[z][1]));
    for (int k = 1; k <= n; ++k) r.push_back(zones[z - 1][0] + (zones[z][0] - zones[z - 1][0]) * k / n);
  }
  const int nr = static_cast<int>(r.size());
  const int nt = static_cast<int>(std::lround(360.0 / pm.step_deg));
  auto node = [&](int i, int j) { return i * nt + (j % nt + nt) % nt; };
  auto px = [&](int i, int j) { return r[static_cast<std::size_t>(i)] * std::cos(j * pm.step_deg * kDeg); };
  auto py = [&](int i, int j) { return r[static_cast<std::size_t>(i)] * std::sin(j * pm.step_deg * kDeg); };

  // Material of a cell by its centre: reluctivity and remanence (T, x and y).
  struct Cell {
    double nu, mx, my;
    bool gap;
  };
  auto folded = [](double d) {  // degrees folded onto [-180, 180)
    d = std::fmod(d + 180.0, 360.0);
    return d < 0.0 ? d + 180.0 : d - 180.0;
  };
  auto cell = [&](double rc, double phi_deg) {
    const double nu_iron = 1.0 / (kMu0 * pm.mu_iron);
    if (rc < kRotor) return Cell{nu_iron, 0.0, 0.0, false};
    if (rc < kMagnet) {
      const int k = static_cast<int>(std::floor((folded(phi_deg - pm.theta) + 45.0) / 90.0 + 4.0)) % 4;
      const double a = (pm.theta + 90.0 * k) * kDeg, s = k % 2 == 0 ? 1.0 : -1.0;
      return Cell{1.0 / (kMu0 * pm.mu_magnet), s * pm.br * std::cos(a), s * pm.br * std::sin(a), false};
    }
    if (rc < kBore) return Cell{1.0 / kMu0, 0.0, 0.0, true};
    // the angle from the nearest slot centre (15, 45, ... degrees)
    const double in_slot = std::fabs(folded(phi_deg - 15.0 - 30.0 * std::round((phi_deg - 15.0) / 30.0)));
    if (rc < kTip) return Cell{in_slot < pm.open_half ? 1.0 / kMu0 : nu_iron, 0.0, 0.0, false};
    if (rc < kBottom) return Cell{in_slot < 7.0 ? 1.0 / kMu0 : nu_iron, 0.0, 0.0, false};
    return Cell{nu_iron, 0.0, 0.0, false};
  };

  // Unknowns: every node off the two boundary circles (A = 0 there).
  const int inner = nr - 2;
  auto unknown = [&](int i, int j) { return i <= 0 || i >= nr - 1 ? -1 : node(i - 1, j); };
  std::vector<Eigen::Triplet<double>> entries;
  Eigen::VectorXd rhs = Eigen::VectorXd::Zero(static_cast<Eigen::Index>(inner) * nt);
  struct Tri {
    int n[3];
    double b[3], c[3], area, cx, cy;
    Cell m;
  };
  std::vector<Tri> gap_triangles;
  auto add = [&](int (&ij)[3][2], const Cell& m) {
    double x[3], y[3];
    for (int q = 0; q < 3; ++q) {
      x[q] = px(ij[q][0], ij[q][1]);
      y[q] = py(ij[q][0], ij[q][1]);
    }
    const double signed_area = 0.5 * ((x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]));
    const double area = std::fabs(signed_area);
    Tri t{};
    for (int q = 0; q < 3; ++q) {
      const int a = (q + 1) % 3, b = (q + 2) % 3;
      t.b[q] = (y[a] - y[b]) / (2.0 * signed_area);  // dN/dx
      t.c[q] = (x[b] - x[a]) / (2.0 * signed_area);  // dN/dy
      t.n[q] = unknown(ij[q][0], ij[q][1]);
    }
    t.area = area;
    t.cx = (x[0] + x[1] + x[2]) / 3.0;
    t.cy = (y[0] + y[1] + y[2]) / 3.0;
    t.m = m;
    for (int p = 0; p < 3; ++p) {
      if (t.n[p] < 0) continue;
      for (int q = 0; q < 3; ++q)
        if (t.n[q] >= 0)
          entries.emplace_back(t.n[p], t.n[q], m.nu * area * (t.b[p] * t.b[q] + t.c[p] * t.c[q]));
      rhs[t.n[p]] += m.nu * area * (m.mx * t.c[p] - m.my * t.b[p]);
    }
    if (m.gap) gap_triangles.push_back(t);
  };
  for (int i = 0; i + 1 < nr; ++i) {
    const double rc = 0.5 * (r[static_cast<std::size_t>(i)] + r[static_cast<std::size_t>(i + 1)]);
    for (int j = 0; j < nt; ++j) {
      const Cell m = cell(rc, (j + 0.5) * pm.step_deg);
      int a[3][2], b[3][2];
      if ((i + j) % 2 == 0) {  // diagonal from (i, j) to (i + 1, j + 1)
        int t1[3][2] = {{i, j}, {i, j + 1}, {i + 1, j + 1}}, t2[3][2] = {{i, j}, {i + 1, j + 1}, {i + 1, j}};
        std::copy(&t1[0][0], &t1[0][0] + 6, &a[0][0]);
        std::copy(&t2[0][0], &t2[0][0] + 6, &b[0][0]);
      } else {  // diagonal from (i, j + 1) to (i + 1, j)
        int t1[3][2] = {{i, j}, {i, j + 1}, {i + 1, j}}, t2[3][2] = {{i, j + 1}, {i + 1, j + 1}, {i + 1, j}};
        std::copy(&t1[0][0], &t1[0][0] + 6, &a[0][0]);
        std::copy(&t2[0][0], &t2[0][0] + 6, &b[0][0]);
      }
      add(a, m);
      add(b, m);
    }
  }
  Eigen::SparseMatrix<double> k(rhs.size(), rhs.size());
  k.setFromTriplets(entries.begin(), entries.end());
  Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> solver(k);
  const Eigen::VectorXd a = solver.solve(rhs);

  double torque = 0.0;
  for (const Tri& t : gap_triangles) {
    double bx = 0.0, by = 0.0;
    for (int q = 0; q < 3; ++q) {
      const double v = t.n[q] >= 0 ? a[t.n[q]] : 0.0;
      bx += v * t.c[q];
      by -= v * t.b[q];
    }
    const double rc = std::hypot(t.cx, t.cy), er_x = t.cx / rc, er_y = t.cy / rc;
    const double b_r = bx * er_x + by * er_y, b_phi = -bx * er_y + by * er_x;
    torque += t.area * rc * b_r * b_phi;
  }
  return torque / (kMu0 * (kBore - kMagnet));
}

}  // namespace quelm::qsl::test
