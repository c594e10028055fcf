// Time-harmonic solutions of a coil in air: fed by a voltage through an external impedance,
// fed by a flux, and the static limit of a low frequency; the failures of the magnetodynamic
// branch of the field calculation.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "calc/ac_models.h"
#include "calc/ac/ac_field_solution.h"
#include "calc/fe/ele_integration.h"
#include "calc/solver/field_status.h"
#include "calc/solver/sparse_state.h"
#include "calc/field_models.h"
#include "model/db/model_db.h"
#include "model/mesh/element_geometry.h"

namespace quelm::magstat {
namespace ac_windings_test {
namespace {

using test::Material;
using test::Model;

constexpr float kTurns = 20.0f;
constexpr double kOmega = 2.0 * M_PI * 50.0;

// Two coil sides (materials 1 and 2) of 10 mm x 20 mm in an air box of 120 mm x 100 mm.
struct Coil {
  Model model;
  int wb = 0;
  double side_area[2] = {0.0, 0.0};
};

Coil build_coil(float cur_dens_left = 0.0f, float cur_dens_right = 0.0f) {
  Coil c;
  const std::vector<double> xs = test::grid_lines({0.0, 0.03, 0.04, 0.08, 0.09, 0.12}, 0.005);
  const std::vector<double> ys = test::grid_lines({0.0, 0.04, 0.06, 0.1}, 0.005);
  c.model = test::grid_model(xs, ys, {{1.0f}, {1.0f, cur_dens_left}, {1.0f, cur_dens_right}},
                             [](double x, double y) {
                               if (y < 0.04 || y > 0.06) return 0;
                               if (x > 0.03 && x < 0.04) return 1;
                               if (x > 0.08 && x < 0.09) return 2;
                               return 0;
                             });
  for (std::size_t e = 0; e < c.model.elements.size(); ++e) {
    const int m = c.model.element_material[e];
    if (m > 0) c.side_area[m - 1] += model::calc_ele_area(1, c.model.elements[e]);
  }
  return c;
}

// The flux linkage per metre of the two sides (directions +1, -1) from the node potentials.
std::complex<double> flux_linkage(const Coil& c) {
  std::complex<double> psi = 0.0;
  for (std::size_t e = 0; e < c.model.elements.size(); ++e) {
    const int m = c.model.element_material[e];
    if (m == 0) continue;
    const int key = c.model.elements[e];
    float a = 0.0f, ai = 0.0f, area = 0.0f;
    calc::calc_ele_int_vp_c(key, 1, a, ai, area);
    const double dir = m == 1 ? 1.0 : -1.0;
    psi += dir * kTurns / c.side_area[m - 1] * std::complex<double>(a, ai);
  }
  return psi;
}

// The inductance per metre from the static field of a peak current i0.
double static_inductance() {
  reset_state();
  const double i0 = 10.0;
  Coil c = build_coil();
  const float j = static_cast<float>(kTurns * i0 / c.side_area[0]);
  auto& st = model::db().se_table;
  st.curd_re[static_cast<std::size_t>(c.model.se[1])] = j;
  st.curd_re[static_cast<std::size_t>(c.model.se[2])] = -j * static_cast<float>(c.side_area[0] / c.side_area[1]);
  EXPECT_EQ(test::solve_linear(kCoordCartesian), 0);
  return flux_linkage(c).real() / i0;
}

Coil fed_coil(int kind, std::complex<double> source, float r_ext, float l_ext) {
  reset_state();
  Coil c = build_coil();
  c.wb = test::winding({{c.model.se[1], 1}, {c.model.se[2], -1}}, kTurns, kind);
  auto& wb = model::db().wb_table;
  const auto W = static_cast<std::size_t>(c.wb);
  wb.volt_re[W] = static_cast<float>(source.real());
  wb.volt_im[W] = static_cast<float>(source.imag());
  wb.extra_1[W] = r_ext;
  wb.extra_2[W] = l_ext;
  return c;
}

std::complex<double> winding_current(int wb) {
  const auto& t = model::db().wb_table;
  return {t.cur_re[static_cast<std::size_t>(wb)], t.cur_im[static_cast<std::size_t>(wb)]};
}

TEST(AcWindings, VoltageFedCoilDrawsVoltageOverItsImpedance) {
  const double l_coil = static_inductance();
  ASSERT_GT(l_coil, 0.0);
  struct Case {
    std::complex<double> u;
    float r, l_ext;
  };
  // Both solvers: the direct one and the own linked store.
  for (int solver : {1, 0}) {
    for (const Case k : {Case{{1.0, 0.0}, 0.05f, 0.0f}, Case{{0.3, -0.4}, 0.01f, 2e-4f}}) {
      const Coil c = fed_coil(5, k.u, k.r, k.l_ext);
      ASSERT_EQ(test::solve_ac(kOmega, kCoordCartesian, solver), 0);
      const std::complex<double> expected =
          k.u / std::complex<double>(k.r, kOmega * (l_coil + k.l_ext));
      const std::complex<double> i = winding_current(c.wb);
      EXPECT_LT(std::abs(i - expected), 1e-3 * std::abs(expected))
          << i << " " << expected << " solver " << solver;
    }
  }
}

TEST(AcWindings, FluxFedCoilKeepsItsFlux) {
  struct Case {
    std::complex<double> psi0;
    float r, l_ext;
  };
  for (int solver : {1, 0}) {
    for (const Case k : {Case{{2e-3, 0.0}, 0.0f, 0.0f}, Case{{1e-3, 5e-4}, 0.02f, 1e-4f}}) {
      const Coil c = fed_coil(2, k.psi0, k.r, k.l_ext);
      ASSERT_EQ(test::solve_ac(kOmega, kCoordCartesian, solver), 0);
      const std::complex<double> i = winding_current(c.wb);
      const std::complex<double> z(k.r, kOmega * k.l_ext);
      const std::complex<double> psi = flux_linkage(c) + z * i / std::complex<double>(0.0, kOmega);
      EXPECT_LT(std::abs(psi - k.psi0), 1e-3 * std::abs(k.psi0)) << psi << " solver " << solver;
      EXPECT_GT(std::abs(i), 0.0);
    }
  }
}

TEST(AcWindings, LowFrequencyGivesTheStaticFieldWithAnImaginaryPartOfOrderOmega) {
  // The left side conducts; the impressed current density drives eddy currents in it.
  const float j = 1e6f;
  reset_state();
  Coil s = build_coil(j, -j);
  ASSERT_EQ(test::solve_linear(kCoordCartesian), 0);
  const auto a_static = model::db().nod_table.vp_re;
  double a_max = 0.0;
  for (float a : a_static) a_max = std::max(a_max, std::fabs(static_cast<double>(a)));
  ASSERT_GT(a_max, 0.0);
  double im_prev = 0.0;
  for (double f : {1e-3, 1e-2}) {
    reset_state();
    Coil c = build_coil(j, -j);
    test::set_conductor(c.model.se[1], 5.8e7f);
    ASSERT_EQ(test::solve_ac(2.0 * M_PI * f), 0);
    const auto& nt = model::db().nod_table;
    double re_err = 0.0, im_max = 0.0;
    for (int k = 1; k <= nt.hwm; ++k) {
      const auto K = static_cast<std::size_t>(k);
      re_err = std::max(re_err, std::fabs(static_cast<double>(nt.vp_re[K]) - a_static[K]));
      im_max = std::max(im_max, std::fabs(static_cast<double>(nt.vp_im[K])));
    }
    EXPECT_LT(re_err, 1e-5 * a_max) << f;
    EXPECT_GT(im_max, 0.0) << f;
    if (im_prev > 0.0) {
      EXPECT_NEAR(im_max / im_prev, 10.0, 0.1) << f;
    }
    im_prev = im_max;
  }
}

TEST(AcWindings, MagnetodynamicFailuresReturnAStatusAndNameTheirCause) {
  struct Case {
    const char* what;
    double omega;
    float m1;     // magnetisation of the left side
    float j;      // current density of the sides
    int coord;
    int status;
    const char* text;
  };
  const Case cases[] = {
      {"no sources", kOmega, 0.0f, 0.0f, kCoordCartesian, calc::kStatusNoSources,
       " Right side vector equal zero!!  Check current input >0."},
      {"no sources, polar", kOmega, 0.0f, 0.0f, kCoordPolar, calc::kStatusNoSources,
       " Right side vector equal zero!!  Check current input >0."},
      {"magnet at a frequency", kOmega, 1.0f, 0.0f, kCoordCartesian, calc::kStatusAcMagnet,
       " Model has magnetization and frequency, calculation is not possible"},
      {"magnet at 0.0005 rad/s", 0.0005, 1.0f, 0.0f, kCoordCartesian,
       calc::kStatusNothingSolved, nullptr},
      {"current at 0.0005 rad/s", 0.0005, 0.0f, 1e6f, kCoordCartesian,
       calc::kStatusNothingSolved, nullptr},
  };
  for (const Case& k : cases) {
    reset_state();
    test::AcMessages& m = test::install_ac_messages();
    Coil c = build_coil(k.j, -k.j);
    if (k.m1 != 0.0f) {
      auto& et = model::db().ele_table;
      for (std::size_t e = 0; e < c.model.elements.size(); ++e) {
        if (c.model.element_material[e] == 1) et.mag_1[static_cast<std::size_t>(c.model.elements[e])] = k.m1;
      }
    }
    EXPECT_EQ(test::solve_ac(k.omega, k.coord), k.status) << k.what;
    EXPECT_EQ(control().coord_system, k.coord) << k.what;
    if (k.text != nullptr) {
      EXPECT_TRUE(m.shown(k.text)) << k.what;
    }
  }
}

// A problem state that is not magnetic (electrostatic, transient, mechanical, thermal) solves
// no magnetic field: the calculation says so and fails, and the potentials it found stay as
// they were, so that no caller takes them for a solution of this state.
TEST(AcWindings, AProblemThatIsNotMagneticSolvesNothingAndFails) {
  for (int type : {kProblemElectrostatic, kProblemTransient, kProblemMechanical, kProblemThermal}) {
    reset_state();
    test::AcMessages& m = test::install_ac_messages();
    build_coil(1e6f, -1e6f);
    auto& nt = model::db().nod_table;
    for (int k = 1; k <= nt.hwm; ++k) nt.vp_re[static_cast<std::size_t>(k)] = 0.25f;
    control().problem_type = type;
    state().calc.solver->maxit = 1;
    const Status st = calc::calc_field_mag();
    EXPECT_EQ(st.code, calc::kStatusWrongProblem) << type;
    EXPECT_TRUE(m.shown(
        " Wrong problem type for this kind of calculation (mag_static or mag_dynamic only) "))
        << type;
    for (int k = 1; k <= nt.hwm; ++k)
      ASSERT_EQ(nt.vp_re[static_cast<std::size_t>(k)], 0.25f) << type << " node " << k;
  }
}

// The solution of the induction-machine calculation writes its own texts: the zero right-hand
// side with one blank after "!!", and the statistics row with a blank after each label (75
// characters), on either solver.
TEST(AcWindings, InductionMachineSolutionWritesItsOwnTexts) {
  struct Case {
    const char* what;
    float j;  // current density of the sides
    int solver;
    int status;
    const char* text;
  };
  const Case cases[] = {
      {"no sources", 0.0f, 1, calc::kStatusNoSources, " Right side vector equal zero!! Check current input >0."},
      {"direct solver", 1e6f, 1, 0, nullptr},
      {"own store", 1e6f, 0, 0, nullptr},
  };
  for (const Case& k : cases) {
    reset_state();
    test::AcMessages& m = test::install_ac_messages();
    build_coil(k.j, -k.j);
    control().coord_system = kCoordCartesian;
    control().problem_type = kProblemMagnetodynamic;
    control().field_freq = static_cast<float>(kOmega);
    control().nonlin_flag = 0;
    state().calc.solver->maxit = 1;
    set_solver_flag(k.solver);
    EXPECT_EQ(calc::c_calc_vp_com(), k.status) << k.what;
    if (k.text != nullptr) {
      EXPECT_TRUE(m.shown(k.text)) << k.what;
      continue;
    }
    int rows = 0;
    for (const std::string& t : m.texts) {
      if (t.rfind("Number of unknowns :", 0) != 0) continue;
      ++rows;
      EXPECT_EQ(t.size(), 75u) << k.what << ": " << t;
      EXPECT_EQ(t.substr(27, 16), " Number of NZE: ") << k.what << ": " << t;
      EXPECT_EQ(t.substr(50), " used from max.  7500000 ") << k.what << ": " << t;
    }
    EXPECT_GT(rows, 0) << k.what;
  }
}

// A flux-fed winding without impedance whose coil nodes all have given potentials has an
// empty row: the system is singular, and either solver says so (the own store does not hand
// back a silent zero current). The own store running full in the assembly is a problem too
// large; its system is factorised by the sparse LU, which needs no room in the store (its
// own factorisation in the store ran full at 6000 slots and took minutes on large meshes).
TEST(AcWindings, SingularSystemAndAFullStoreEndTheSolutionWithTheirMessage) {
  struct Case {
    const char* what;
    int solver;
    bool fix_coil;
    int capacity;  // slots of the own store, 0: as built
    int status;
    const char* text;
    bool stats;  // the statistics line shown
  };
  const Case cases[] = {
      {"singular, direct", 1, true, 0, calc::kStatusSolver, " Factorization failed", true},
      {"singular, own store", 0, true, 0, calc::kStatusSolver, " Factorization failed", false},
      {"store full in the assembly", 0, false, 1000, calc::kStatusTooLarge,
       " Problem too large. Reduce mesh", false},
      {"room for the assembly alone", 0, false, 6000, 0, " Solving system equations...", true},
  };
  for (const Case& k : cases) {
    const Coil c = fed_coil(2, {2e-3, 0.0}, 0.0f, 0.0f);
    test::AcMessages& m = test::install_ac_messages();
    auto& nt = model::db().nod_table;
    if (k.fix_coil) {
      for (int n = 1; n <= nt.hwm; ++n) {
        const auto N = static_cast<std::size_t>(n);
        if (nt.in_use(n) && nt.x[N] > 0.029f && nt.x[N] < 0.091f && nt.y[N] > 0.039f &&
            nt.y[N] < 0.061f) {
          nt.bc[N] = 2;
          nt.vp_re[N] = 1e-4f;
        }
      }
    }
    if (k.capacity > 0) state().calc.sparse->sys_store_com.capacity = k.capacity;
    EXPECT_EQ(test::solve_ac(kOmega, kCoordCartesian, k.solver), k.status) << k.what;
    EXPECT_TRUE(m.shown(k.text)) << k.what;
    // The statistics line follows a factorisation that ran out of store, not an assembly.
    bool stats = false;
    for (const std::string& t : m.texts) stats = stats || t.rfind("Number of unknowns :", 0) == 0;
    EXPECT_EQ(stats, k.stats) << k.what;
  }
}

}  // namespace
}  // namespace ac_windings_test
}  // namespace quelm::magstat
