// Axisymmetric (r-z) magnetostatic solutions against analytic results.
//
// Conventions of an r-z model: the first coordinate is the radius r, the second the axial
// coordinate z; the node potential is the circumferential component A_phi, and
// B = curl(A_phi e_phi): Br = -dA/dz, Bz = A/r + dA/dr. A positive current density flows in
// +phi, the direction that the right-hand rule turns into +z (into the drawing when r points
// right and z up). A current-fed winding links the flux 2 pi r A_phi in the direction of its
// own current, so that its self flux, its inductance and the field energy are positive.
// (In an x-y model a positive current density flows in +z, out of the drawing.)
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/solver_flag.h"
#include "base/control_state.h"
#include "calc/fe/element_flux.h"
#include "calc/eval/energy_area.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/eval/flux_linkage.h"
#include "calc/eval/induct_matrix.h"
#include "calc/magstat/node_vp_local.h"
#include "calc/eval/smx_matrix.h"
#include "calc/solver/solver_control.h"
#include "calc/eval/winding_flux.h"
#include "calc/field_models.h"
#include "io/files/file_units.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/mesh/element_geometry.h"
#include "model/windings/winding_tables.h"
#include "support/test_support.h"

namespace quelm::magstat {
namespace {

using test::Material;
using test::Model;

constexpr double kMu0 = 4e-7 * M_PI;

// Grid lines from `from` outwards to `to`: first step `h`, each next step `growth` times the
// last, the last step stretched to end on `to`.
std::vector<double> graded(double from, double to, double h, double growth) {
  std::vector<double> lines = {from};
  const double sign = to > from ? 1.0 : -1.0;
  double x = from;
  while (sign * (to - x) > 1.5 * h) {
    x += sign * h;
    lines.push_back(x);
    h *= growth;
  }
  lines.push_back(to);
  return lines;
}

// `a` followed by `b` without its first line (the shared break point).
std::vector<double> join(std::vector<double> a, const std::vector<double>& b) {
  a.insert(a.end(), b.begin() + 1, b.end());
  return a;
}

std::vector<double> reversed(std::vector<double> v) { return {v.rbegin(), v.rend()}; }

int solve_rz() { return test::solve_linear(kCoordRz); }

struct Centre {
  double r = 0.0, z = 0.0;
};

Centre centroid(int key) {
  model::EleNodes nodes{};
  int k = key;
  const int n = model::read_ele_nd(2, k, nodes);
  Centre c;
  for (int i = 0; i < n; ++i) {
    float x, y;
    model::node_xy(nodes[static_cast<std::size_t>(i)], x, y);
    c.r += x / n;
    c.z += y / n;
  }
  return c;
}

struct Field {
  double br = 0.0, bz = 0.0;
  int count = 0;
};

// Area-weighted mean flux density of the elements whose centres lie in the box.
Field mean_field(const Model& m, double r0, double r1, double z0, double z1) {
  double br = 0.0, bz = 0.0, area = 0.0;
  Field f;
  for (const int e : m.elements) {
    const Centre c = centroid(e);
    if (c.r < r0 || c.r > r1 || c.z < z0 || c.z > z1) continue;
    float b1, b2;
    calc::ele_induc(e, b1, b2);
    const double a = model::calc_ele_area(1, e);
    br += b1 * a;
    bz += b2 * a;
    area += a;
    ++f.count;
  }
  if (area > 0.0) {
    f.br = br / area;
    f.bz = bz / area;
  }
  return f;
}

// ---- Long solenoid ---------------------------------------------------------------------------

// A coil of current density J between r1 and r2 that is infinitely long: the ends of the
// model and its outer radius are free (natural boundary: no radial field at the ends, no axial
// field at the outer radius), the axis is at zero potential. Inside Bz = mu0 J (r2 - r1), outside
// 0, and no radial field anywhere.
TEST(AxisymmetricField, LongSolenoidHasUniformFieldInsideAndNoneOutsideInTheCurrentsSense) {
  constexpr double kR1 = 0.02, kR2 = 0.025, kOut = 0.05;
  for (const double j : {1.0e6, -1.0e6}) {
    reset_state();
    const std::vector<double> rs = test::grid_lines({0.0, kR1, kR2, kOut}, 0.001);
    const std::vector<double> zs = test::grid_lines({0.0, 0.01}, 0.0025);
    Model m = test::grid_model(rs, zs, {{1.0f}, {1.0f, static_cast<float>(j)}},
                               [&](double r, double) { return r > kR1 && r < kR2 ? 1 : 0; });
    auto& nt = model::db().nod_table;
    for (const int n : m.boundary_nodes) {
      if (nt.x[static_cast<std::size_t>(n)] > 0.0f) nt.bc[static_cast<std::size_t>(n)] = 0;
    }
    ASSERT_EQ(solve_rz(), 0);

    const double want = kMu0 * j * (kR2 - kR1);
    const Field inside = mean_field(m, 0.003, kR1, 0.0, 0.01);
    const Field outside = mean_field(m, kR2, kOut, 0.0, 0.01);
    ASSERT_GT(inside.count, 0);
    ASSERT_GT(outside.count, 0);
    EXPECT_NEAR(inside.bz, want, 0.005 * std::fabs(want)) << j;
    EXPECT_LT(std::fabs(outside.bz), 0.01 * std::fabs(want)) << j;
    EXPECT_LT(std::fabs(inside.br) + std::fabs(outside.br), 0.001 * std::fabs(want)) << j;
  }
}

// A thick coil of finite length 2h in a large box whose boundary is at zero potential. The axial
// field at its centre is mu0 J h ln((r2 + sqrt(r2^2 + h^2)) / (r1 + sqrt(r1^2 + h^2))).
TEST(AxisymmetricField, FiniteSolenoidCentreFieldMatchesTheClosedForm) {
  constexpr double kR1 = 0.02, kR2 = 0.025, kH = 0.05, kJ = 2.0e6;
  const std::vector<double> rs =
      join(test::grid_lines({0.0, kR1, kR2}, 0.001), graded(kR2, 0.4, 0.002, 1.25));
  const std::vector<double> zs =
      join(join(reversed(graded(-kH, -0.45, 0.0025, 1.25)), test::grid_lines({-kH, kH}, 0.0025)),
           graded(kH, 0.45, 0.0025, 1.25));
  const Model m = test::grid_model(rs, zs, {{1.0f}, {1.0f, static_cast<float>(kJ)}},
                                   [](double r, double z) {
                                     return r > kR1 && r < kR2 && std::fabs(z) < kH ? 1 : 0;
                                   });
  ASSERT_EQ(solve_rz(), 0);

  const double want = kMu0 * kJ * kH *
                      std::log((kR2 + std::hypot(kR2, kH)) / (kR1 + std::hypot(kR1, kH)));
  const Field centre = mean_field(m, 0.001, 0.003, -0.0025, 0.0025);
  ASSERT_GT(centre.count, 0);
  EXPECT_NEAR(centre.bz, want, 0.005 * want);
  EXPECT_LT(std::fabs(centre.br), 0.001 * want);
}

// ---- Ring coil -------------------------------------------------------------------------------

// A ring coil of square section c x c at the mean radius R, centred on z = 0, in air; the
// boundary of the box at zero potential far away.
constexpr double kRing = 0.1, kSide = 0.01;
constexpr float kTurns = 10.0f;

struct Ring {
  Model model;
  int winding = 0;
};

Ring ring_coil() {
  control().coord_system = kCoordRz;
  constexpr double lo = kRing - kSide / 2, hi = kRing + kSide / 2, h = kSide / 8;
  const std::vector<double> rs =
      join(join(reversed(graded(lo, 0.0, h, 1.2)), test::grid_lines({lo, hi}, h)),
           graded(hi, 1.0, h, 1.2));
  const std::vector<double> zs =
      join(join(reversed(graded(-kSide / 2, -1.0, h, 1.2)),
                test::grid_lines({-kSide / 2, kSide / 2}, h)),
           graded(kSide / 2, 1.0, h, 1.2));
  Ring ring;
  ring.model = test::grid_model(rs, zs, {{1.0f}, {1.0f}}, [&](double r, double z) {
    return r > lo && r < hi && std::fabs(z) < kSide / 2 ? 1 : 0;
  });
  ring.winding = test::winding({{ring.model.se[1], 1}}, kTurns, model::kWdgWiresCurrent);
  return ring;
}

// Self inductance of a thin ring by the geometric mean distance g of its section from itself:
// L = N^2 mu0 R (ln(8 R / g) - 2), g = 0.44705 c for a square of side c.
double ring_inductance() {
  return kTurns * kTurns * kMu0 * kRing * (std::log(8.0 * kRing / (0.44705 * kSide)) - 2.0);
}

std::vector<float> matrix_row(const quelm::test::ScratchDir& dir, int winding) {
  std::string name = dir.file("ring");
  std::string title = "Ring";
  std::vector<model::MtxRegion> regions = {{winding, 7, "", 1.0f}};
  int open_flag = 0;
  EXPECT_EQ(calc::calc_mtx_new(name, regions, title, open_flag), calc::kMtxDone);
  std::ifstream in(dir.file("ring.MTX"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::vector<float> row;
  // After the seven header lines and the one region line.
  for (std::size_t i = 8; i < lines.size(); ++i) {
    std::istringstream values(lines[i]);
    for (float v; values >> v;) row.push_back(v);
  }
  return row;
}

TEST(AxisymmetricField, RingCoilSelfInductanceIsPositiveAndMatchesTheThinRingFormula) {
  quelm::test::ScratchDir dir;
  const Ring ring = ring_coil();
  const std::vector<float> row = matrix_row(dir, ring.winding);
  ASSERT_EQ(row.size(), 1u);
  const double want = ring_inductance();
  EXPECT_GT(row[0], 0.0f);
  EXPECT_NEAR(row[0], want, 0.015 * want);

  // The field calculation with a current of 3 A links the flux L I in the current's direction.
  calc::set_region_current(3.0f, 0.0f, 7, ring.winding, kTurns);
  ASSERT_EQ(solve_rz(), 0);
  int kind = calc::kRegionWinding;
  float flux = 0.0f, flux_im = 0.0f, cur_re = 0.0f, cur_im = 0.0f, turns = 0.0f;
  calc::calc_flux_wdg(kind, ring.winding, flux, flux_im, cur_re, cur_im, turns);
  EXPECT_NEAR(2.0 * M_PI * flux / 3.0, row[0], 1e-4 * std::fabs(row[0]));
}

// 2 pi N / S times the integral of r A over the coil section S, integrated exactly over the
// linear triangles: the integral of (sum r_i N_i)(sum A_j N_j) is S_e/12 (sum r_i A_i +
// sum r_i sum A_j).
double direct_flux_linkage(const Ring& ring) {
  double integral = 0.0, area = 0.0;
  const auto& nt = model::db().nod_table;
  for (std::size_t e = 0; e < ring.model.elements.size(); ++e) {
    if (ring.model.element_material[e] != 1) continue;
    model::EleNodes nodes{};
    int k = ring.model.elements[e];
    const int n = model::read_ele_nd(2, k, nodes);
    double ra = 0.0, rs = 0.0, as = 0.0;
    for (int i = 0; i < n; ++i) {
      const auto N = static_cast<std::size_t>(nodes[static_cast<std::size_t>(i)]);
      ra += static_cast<double>(nt.x[N]) * nt.vp_re[N];
      rs += nt.x[N];
      as += nt.vp_re[N];
    }
    const double s = model::calc_ele_area(1, ring.model.elements[e]);
    integral += s / 12.0 * (ra + rs * as);
    area += s;
  }
  return 2.0 * M_PI * kTurns * integral / area;
}

TEST(AxisymmetricField, WindingFluxOfEveryReaderIsTwoPiTimesTheIntegralOfRadiusTimesPotential) {
  const Ring ring = ring_coil();
  calc::set_region_current(1.0f, 0.0f, 7, ring.winding, kTurns);
  ASSERT_EQ(solve_rz(), 0);
  const double want = direct_flux_linkage(ring);
  EXPECT_GT(want, 0.0);

  int kind = calc::kRegionWinding;
  float flux = 0.0f, flux_im = 0.0f, cur_re = 0.0f, cur_im = 0.0f, turns = 0.0f;
  calc::calc_flux_wdg(kind, ring.winding, flux, flux_im, cur_re, cur_im, turns);
  EXPECT_NEAR(2.0 * M_PI * flux, want, 0.003 * std::fabs(want));

  float lua_flux = 0.0f, lua_flux_im = 0.0f;
  calc::lua_flux_winding_wk(ring.winding, lua_flux, lua_flux_im);
  EXPECT_NEAR(lua_flux, 2.0 * M_PI * flux, 1e-5 * std::fabs(want));

  calc::calc_flux_wdg_sr();
  EXPECT_NEAR(model::db().wb_table.volt_re[static_cast<std::size_t>(ring.winding)],
              2.0 * M_PI * flux, 1e-5 * std::fabs(want));
}

// The field energy of the ring coil, from its current and potential (the winding) and from the
// flux density of all elements, is the total round the axis, 1/2 L I^2.
TEST(AxisymmetricField, RingCoilEnergyIsHalfTheInductanceTimesTheCurrentSquared) {
  const Ring ring = ring_coil();
  constexpr float kCurrent = 2.0f;
  calc::set_region_current(kCurrent, 0.0f, 7, ring.winding, kTurns);
  ASSERT_EQ(solve_rz(), 0);
  int kind = calc::kRegionWinding;
  float flux = 0.0f, flux_im = 0.0f, cur_re = 0.0f, cur_im = 0.0f, turns = 0.0f;
  calc::calc_flux_wdg(kind, ring.winding, flux, flux_im, cur_re, cur_im, turns);
  const double want = 0.5 * 2.0 * M_PI * flux * kCurrent;
  EXPECT_NEAR(want, 0.5 * ring_inductance() * kCurrent * kCurrent, 0.015 * want);

  quelm::test::ScratchDir dir;
  int unit = 0;
  io::file_open(dir.file("energy.lis"), io::kFormText, io::kModeNew, unit);
  for (const int selection : {calc::kSelWinding, calc::kSelAll}) {
    float w = 0.0f, mu_r = 0.0f;
    int saturated = 0;
    calc::magn_energy_sel(unit, w, mu_r, selection, ring.winding, {}, {}, saturated);
    EXPECT_NEAR(w, want, 0.005 * want) << selection;
  }
  std::string name;
  io::file_close(unit, name, 1, io::kModeNew);
}

// A node's potential from its own equation with its neighbours held (the start potential of a
// node made after the solution) takes the current term as the assembly did: inside the coil and
// in the air beside it, it gives back the solved value.
TEST(AxisymmetricField, LocalNodePotentialGivesBackTheSolvedValueInAndBesideTheCoil) {
  const Ring ring = ring_coil();
  calc::set_region_current(1.0f, 0.0f, 7, ring.winding, kTurns);
  ASSERT_EQ(solve_rz(), 0);
  auto& nt = model::db().nod_table;
  for (const double r : {kRing, kRing + kSide}) {
    int nearest = 0;
    double best = 1e30;
    for (int k = 1; k <= nt.hwm; ++k) {
      if (!nt.in_use(k)) continue;
      const auto K = static_cast<std::size_t>(k);
      const double d = std::hypot(nt.x[K] - r, nt.y[K]);
      if (d < best) {
        best = d;
        nearest = k;
      }
    }
    const auto N = static_cast<std::size_t>(nearest);
    const float solved = nt.vp_re[N];
    ASSERT_GT(solved, 0.0f);
    nt.vp_re[N] = 0.0f;
    calc::calc_node_vp_local(nearest);
    EXPECT_NEAR(nt.vp_re[N], solved, 1e-4f * solved) << r;
  }
}

}  // namespace
}  // namespace quelm::magstat
