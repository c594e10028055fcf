// A round conductor inside an iron tube, solved through the field calculation entry and checked
// against the analytic field: H = I / (2 pi r) outside the conductor, B = mu0 J r / 2 inside it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/program_state.h"
#include "base/solver_flag.h"
#include "base/control_state.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/element_state.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/fe/field_constants.h"
#include "calc/magstat/local_error.h"
#include "calc/solver/solver_control.h"
#include "calc/solver/sparse_chol.h"
#include "calc/magstat/static_field_state.h"
#include "calc/field_models.h"
#include "model/mesh/element_geometry.h"

namespace quelm::magstat {
namespace round_conductor_test {
namespace {

using test::Material;
using test::Model;
using test::field_energy;
using test::solve_linear;

constexpr double kMu0 = 4e-7 * M_PI;
constexpr double kA = 0.01, kB = 0.02, kC = 0.03;  // conductor, tube inside, tube outside (m)
constexpr double kJ = 1e6;                         // A/m^2
constexpr double kMuIron = 1000.0;

enum { kConductor, kAir, kIron };

struct Tube {
  Model model;
  double current = 0.0;  // J times the conductor's element area
};

Tube build_tube(int sectors, double mu_iron = kMuIron) {
  const int n = sectors / 8;
  Tube t;
  t.model = test::ring_model(test::ring_radii({{kA, n}, {kB, n}, {kC, n}}), sectors,
                             {{1.0f, static_cast<float>(kJ)}, {1.0f}, {static_cast<float>(1.0 / mu_iron)}},
                             [](double r, double) { return r < kA ? kConductor : r < kB ? kAir : kIron; });
  for (std::size_t e = 0; e < t.model.elements.size(); ++e) {
    if (t.model.element_material[e] != kConductor) continue;
    const int key = t.model.elements[e];
    t.current += kJ * model::calc_ele_area(1, key);
  }
  return t;
}

double analytic_b(double r, double current, int material) {
  switch (material) {
    case kConductor: return kMu0 * kJ * r / 2.0;
    case kAir: return kMu0 * current / (2.0 * M_PI * r);
    default: return kMuIron * kMu0 * current / (2.0 * M_PI * r);
  }
}

double centroid_radius(int key) {
  model::EleNodes nodes{};
  int k = key;
  const int n = model::read_ele_nd(2, k, nodes);
  double x = 0.0, y = 0.0;
  for (int i = 0; i < n; ++i) {
    float nx, ny;
    model::node_xy(nodes[static_cast<std::size_t>(i)], nx, ny);
    x += nx / n;
    y += ny / n;
  }
  return std::hypot(x, y);
}

// Relative L2 error of |B| over the model, weighted by the element areas.
double field_error(const Tube& t) {
  double num = 0.0, den = 0.0;
  for (std::size_t e = 0; e < t.model.elements.size(); ++e) {
    const int key = t.model.elements[e];
    float b1, b2;
    calc::ele_induc(key, b1, b2);
    const double area = model::calc_ele_area(1, key);
    const double exact = analytic_b(centroid_radius(key), t.current, t.model.element_material[e]);
    const double d = std::hypot(b1, b2) - exact;
    num += d * d * area;
    den += exact * exact * area;
  }
  return std::sqrt(num / den);
}

double analytic_energy(double current, double mu_iron = kMuIron) {
  const double c = kMu0 * current * current / (4.0 * M_PI);
  return c * (0.25 + std::log(kB / kA) + mu_iron * std::log(kC / kB));
}

TEST(RoundConductor, FieldMatchesTheAnalyticSolutionAndConvergesWithTheMesh) {
  double previous = 1.0;
  for (int sectors : {16, 32, 64}) {
    reset_state();
    const Tube t = build_tube(sectors);
    ASSERT_EQ(solve_linear(kCoordCartesian), 0);
    const double err = field_error(t);
    EXPECT_LT(err, previous * 0.7) << sectors << " sectors";
    previous = err;
  }
  EXPECT_LT(previous, 0.012);  // 0.9 % at 64 sectors
}

TEST(RoundConductor, EnergyPerMetreApproachesTheAnalyticValueFromBelow) {
  double previous = 1.0;
  for (int sectors : {16, 32, 64}) {
    reset_state();
    const Tube t = build_tube(sectors);
    ASSERT_EQ(solve_linear(kCoordCartesian), 0);
    const double exact = analytic_energy(t.current);
    const double w = field_energy();
    EXPECT_LT(w, exact) << sectors;
    const double err = (exact - w) / exact;
    EXPECT_LT(err, previous * 0.75) << sectors;
    previous = err;
  }
  EXPECT_LT(previous, 0.006);  // 0.4 % at 64 sectors
}

// First-order elements: the energy error falls with h^2, at least by 3 at each halving of the
// mesh size, also with iron of a very high permeability (where a single-precision assembly
// lost the order: its rounding error grows with the node count and the permeability).
TEST(RoundConductor, EnergyErrorFallsWithTheSquareOfTheMeshSize) {
  struct Case {
    double mu;
    double last_error;  // bound of the relative error at 128 sectors (6145 nodes)
  };
  for (const Case c : {Case{1000.0, 3e-4}, Case{10000.0, 3e-4}}) {
    double previous = 1.0;
    for (int sectors : {32, 64, 128}) {
      reset_state();
      const Tube t = build_tube(sectors, c.mu);
      ASSERT_EQ(solve_linear(kCoordCartesian), 0);
      const double exact = analytic_energy(t.current, c.mu);
      const double err = (exact - field_energy()) / exact;
      EXPECT_GT(err, 0.0) << c.mu << " " << sectors;
      EXPECT_LT(err, previous / 3.0) << c.mu << " " << sectors;
      previous = err;
    }
    EXPECT_LT(previous, c.last_error) << c.mu;
  }
}

// Later solutions on the same mesh and numbering reuse the ordering and symbolic factorisation
// of the first; a new numbering (here: a boundary node set free) is analysed afresh, and both
// give the field of a fresh solution.
TEST(RoundConductor, LaterSolutionsReuseTheAnalysisUntilTheNumberingChanges) {
  reset_state();
  const Tube t = build_tube(32);
  ASSERT_EQ(solve_linear(kCoordCartesian), 0);
  const double first = field_energy();
  EXPECT_EQ(calc::sparse_chol_analyses(), 1);
  ASSERT_EQ(solve_linear(kCoordCartesian), 0);
  EXPECT_EQ(calc::sparse_chol_analyses(), 1);
  EXPECT_EQ(calc::sparse_chol_factorisations(), 2);
  EXPECT_DOUBLE_EQ(field_energy(), first);

  const auto node = static_cast<std::size_t>(t.model.boundary_nodes[0]);
  model::db().nod_table.bc[node] = 0;
  ASSERT_EQ(solve_linear(kCoordCartesian), 0);
  EXPECT_EQ(calc::sparse_chol_analyses(), 2);
  const double kept = field_energy();
  reset_state();
  const Tube fresh = build_tube(32);
  model::db().nod_table.bc[static_cast<std::size_t>(fresh.model.boundary_nodes[0])] = 0;
  ASSERT_EQ(solve_linear(kCoordCartesian), 0);
  EXPECT_NEAR(field_energy(), kept, 1e-12 * kept);
}

TEST(RoundConductor, PolarModelAndIterativeSolverGiveTheSameField) {
  reset_state();
  const Tube t = build_tube(32);
  ASSERT_EQ(solve_linear(kCoordCartesian), 0);
  std::vector<float> reference;
  for (int key : t.model.elements) {
    float b1, b2;
    calc::ele_induc(key, b1, b2);
    reference.push_back(std::hypot(b1, b2));
  }
  for (int direct : {1, 0}) {
    for (int node = 1; node <= model::db().nod_table.hwm; ++node) {
      model::db().nod_table.vp_re[static_cast<std::size_t>(node)] = 0.0f;
    }
    ASSERT_EQ(solve_linear(kCoordPolar, direct), 0) << direct;
    EXPECT_EQ(control().coord_system, kCoordPolar);
    for (std::size_t e = 0; e < t.model.elements.size(); ++e) {
      float b1, b2;
      calc::ele_induc(t.model.elements[e], b1, b2);
      // The own solver stops at its relative residual, which leaves a small error in the
      // weakly driven iron.
      const double tol = direct == 1 ? 1e-4 : 1e-2;
      EXPECT_NEAR(std::hypot(b1, b2), reference[e], tol * reference[e] + 1e-7)
          << e << " direct " << direct;
    }
  }
}

}  // namespace
}  // namespace round_conductor_test
}  // namespace quelm::magstat
