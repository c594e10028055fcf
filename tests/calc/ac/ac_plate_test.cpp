// A conducting plate between two opposite current sheets: a uniform tangential field H0 on both
// faces, periodic along the plate. The loss per face area is H0^2 / (sigma delta) (sinh xi -
// sin xi) / (cosh xi + cos xi) with xi = d / delta (both faces, per unit area of the plate), here
// taken as the input power of the sheets.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "calc/ac_models.h"
#include "calc/fe/ele_integration.h"
#include "calc/field_models.h"
#include "model/db/model_db.h"

namespace quelm::magstat {
namespace ac_plate_test {
namespace {

constexpr double kD = 0.01;       // plate thickness (m)
constexpr double kSigma = 1e7;    // S/m
constexpr double kT = 0.001;      // sheet thickness
constexpr double kJ = 1e6;        // sheet current density: H0 = J t
constexpr double kWidth = 0.002;  // period along the plate

enum { kAir, kPlate, kLower, kUpper };

// Grid lines through the breaks, at most h apart in each interval.
std::vector<double> lines(const std::vector<std::pair<double, double>>& zones) {
  std::vector<double> y{0.0};
  for (const auto& [top, h] : zones) {
    const double from = y.back();
    const int n = std::max(1, static_cast<int>(std::ceil((top - from) / h - 1e-9)));
    for (int i = 1; i <= n; ++i) y.push_back(from + (top - from) * i / n);
  }
  return y;
}

struct Plate {
  test::Model model;
};

Plate build_plate(int plate_cells) {
  const double y0 = kT + 0.001;  // lower face of the plate
  const std::vector<double> ys =
      lines({{0.001, 0.001}, {0.001 + kT, kT}, {y0, 0.001}, {y0 + kD, kD / plate_cells},
             {y0 + kD + 0.001, 0.001}, {y0 + kD + 0.001 + kT, kT}, {y0 + kD + 0.002 + kT, 0.001}});
  const std::vector<double> xs{0.0, kWidth / 2, kWidth};
  Plate p;
  const auto j = static_cast<float>(kJ);
  p.model = test::grid_model(xs, ys, {{1.0f}, {1.0f}, {1.0f, j}, {1.0f, -j}},
                             [=](double, double y) {
                               if (y > 0.001 && y < 0.001 + kT) return kLower;
                               if (y > y0 && y < y0 + kD) return kPlate;
                               if (y > y0 + kD + 0.001 && y < y0 + kD + 0.001 + kT) return kUpper;
                               return kAir;
                             });
  test::set_conductor(p.model.se[kPlate], static_cast<float>(kSigma));
  // No field outside the sheets: top and bottom free, so that the plate carries no net current
  // (the eddy term makes the system regular without a fixed potential); the right side
  // periodic to the left one.
  auto& nt = model::db().nod_table;
  for (int k = 1; k <= nt.hwm; ++k) {
    if (!nt.in_use(k)) continue;
    const auto K = static_cast<std::size_t>(k);
    nt.bc[K] = 0;
    if (std::fabs(nt.x[K] - static_cast<float>(kWidth)) < 1e-9f) {
      for (int l = 1; l <= nt.hwm; ++l) {
        const auto L = static_cast<std::size_t>(l);
        if (nt.in_use(l) && nt.x[L] == 0.0f && nt.y[L] == nt.y[K]) {
          nt.bc[K] = 4;
          nt.per_nd[K] = l;
        }
      }
    }
  }
  return p;
}

// Time-averaged input power of the sheets per metre: 1/2 Re(j omega ∫ A J* dA).
double sheet_power(const Plate& p, double omega) {
  std::complex<double> s = 0.0;
  for (std::size_t e = 0; e < p.model.elements.size(); ++e) {
    const int m = p.model.element_material[e];
    if (m != kLower && m != kUpper) continue;
    float a = 0.0f, ai = 0.0f, area = 0.0f;
    calc::calc_ele_int_vp_c(p.model.elements[e], 1, a, ai, area);
    const double j = m == kLower ? kJ : -kJ;
    s += std::complex<double>(0.0, omega) * std::complex<double>(a, ai) * j;
  }
  return 0.5 * s.real();
}

double analytic(double xi, double omega) {
  const double delta = std::sqrt(2.0 / (omega * test::kMu0Ac * kSigma));
  const double h0 = kJ * kT;
  return h0 * h0 / (kSigma * delta) * (std::sinh(xi) - std::sin(xi)) / (std::cosh(xi) + std::cos(xi));
}

TEST(AcPlate, SheetPowerIsTheEddyLossOfThePlate) {
  EXPECT_NEAR((std::sinh(1.0) - std::sin(1.0)) / (std::cosh(1.0) + std::cos(1.0)), 0.16019, 1e-5);
  for (double xi : {1.0, 3.0}) {
    const double delta = kD / xi;
    const double omega = 2.0 / (test::kMu0Ac * kSigma * delta * delta);
    double err_prev = 1.0;
    for (int cells : {10, 40}) {
      reset_state();
      const Plate p = build_plate(cells);
      ASSERT_EQ(test::solve_ac(omega), 0);
      const double loss = sheet_power(p, omega) / kWidth;
      const double err = std::fabs(loss / analytic(xi, omega) - 1.0);
      EXPECT_LT(err, err_prev) << xi << " " << cells;
      err_prev = err;
    }
    EXPECT_LT(err_prev, 0.01) << xi;
  }
}

}  // namespace
}  // namespace ac_plate_test
}  // namespace quelm::magstat
