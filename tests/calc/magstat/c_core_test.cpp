// A C-core of electrical steel (the M330 curve of the fixtures) with an air gap, excited by a
// coil round one leg: the nonlinear iteration converges and the flux density in the gap agrees
// with the magnetic-circuit estimate N I = B g / mu0 + H(B) l_fe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/solver_flag.h"
#include "base/control_state.h"
#include "calc/ac/ac_field_solution.h"
#include "calc/magstat/curve_loading.h"
#include "calc/fe/element_flux.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/eval/mag_voltage.h"
#include "model/materials/mc_spline.h"
#include "calc/solver/solver_control.h"
#include "calc/solver/progress_sink.h"
#include "calc/ac_models.h"
#include "calc/field_models.h"
#include "model/db/model_db.h"
#include "model/materials/mc_attach.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_key_curves.h"
#include "model/mc_test_helpers.h"
#include "support/test_support.h"

namespace quelm::magstat {
namespace c_core_test {
namespace {

using test::Material;

constexpr double kMu0 = 4e-7 * M_PI;
constexpr double kGap = 0.002;              // m
constexpr double kIronPath = 0.32 - kGap;   // mean path length through the iron
constexpr double kCoilArea = 0.01 * 0.04;   // m^2 per coil side

enum { kAir, kIron, kCoilIn, kCoilOut };

int material(double x, double y) {
  const bool core = x > 0.0 && x < 0.1 && y > 0.0 && y < 0.1;
  const bool window = x > 0.02 && x < 0.08 && y > 0.02 && y < 0.08;
  const bool gap = x > 0.08 && y > 0.05 - kGap / 2 && y < 0.05 + kGap / 2;
  if (core && !window && !gap) return kIron;
  if (y > 0.03 && y < 0.07) {
    if (x > 0.022 && x < 0.032) return kCoilIn;
    if (x > -0.012 && x < -0.002) return kCoilOut;
  }
  return kAir;
}

struct CCore {
  quelm::test::ScratchDir dir;
  test::Model model;
  int curve = 0;
};

// Builds the core with the coil current density j (of linear triangles, or with `quads` of
// bilinear quadrilaterals, on a grid of `step`) and prepares the curves: the steel curve of the
// fixtures, or the curve file `curve_path` when one is given.
void build(CCore& c, float j, bool quads = false, const std::string& curve_path = "",
           double step = 0.005) {
  std::string path = curve_path;
  if (path.empty()) {
    path = c.dir.file("M330.MC");
    quelm::test::write_file(path, quelm::test::read_file(quelm::test::fixture("curves/M330.MC")));
  }
  float mu_r = 0.0f, br = 0.0f;
  int status = -1;
  std::string name = path, message;
  model::attach_mc_check(model::kExpectSoftIron, c.curve, mu_r, br, name, status, message, 60);
  ASSERT_EQ(status, 0) << message;
  const std::vector<double> xs = test::grid_lines(
      {-0.03, -0.012, -0.002, 0.0, 0.02, 0.022, 0.032, 0.08, 0.1, 0.13}, step);
  const std::vector<double> ys = test::grid_lines(
      {-0.03, 0.0, 0.02, 0.03, 0.05 - kGap / 2, 0.05, 0.05 + kGap / 2, 0.07, 0.08, 0.1, 0.13},
      step);
  c.model = test::grid_model(xs, ys,
                             {{1.0f}, {1.0f / 2000.0f, 0.0f, c.curve}, {1.0f, j}, {1.0f, -j}},
                             material, quads);
  control().coord_system = kCoordCartesian;
  control().problem_type = kProblemMagnetostatic;
  int load = -1;
  std::string curve_msg, check_msg;
  load = calc::load_mc_for_calc(curve_msg, check_msg).code;
  ASSERT_EQ(load, 0) << check_msg;
  ASSERT_EQ(state().calc.solver->maxit, 300);
}

// The gap flux density of the magnetic circuit: B g / mu0 + H(B) l_fe = N I, by bisection on
// the curve the solution uses.
double circuit_estimate(int curve, double ampere_turns) {
  double lo = 0.0, hi = 2.5;
  for (int i = 0; i < 60; ++i) {
    const double b = 0.5 * (lo + hi);
    float nu = 0.0f, dnu = 0.0f, spare = 0.0f;
    model::mc_nu(curve, 1, static_cast<float>(b * b), nu, dnu, spare);
    const double mmf = b * kGap / kMu0 + nu * b / kMu0 * kIronPath;
    (mmf > ampere_turns ? hi : lo) = b;
  }
  return 0.5 * (lo + hi);
}

// The mean of the node coordinates of element `key`.
void element_centre(int key, double& cx, double& cy) {
  model::EleNodes nodes{};
  int k = key;
  const int count = model::read_ele_nd(2, k, nodes);
  cx = cy = 0.0;
  for (int i = 0; i < count; ++i) {
    float x, y;
    model::node_xy(nodes[static_cast<std::size_t>(i)], x, y);
    cx += x / count;
    cy += y / count;
  }
}

// Mean |B| of the gap elements within 5 mm of the middle of the leg.
double gap_flux_density(const test::Model& m) {
  double sum = 0.0;
  int n = 0;
  for (int key : m.elements) {
    double cx = 0.0, cy = 0.0;
    element_centre(key, cx, cy);
    if (std::fabs(cx - 0.09) > 0.005 || std::fabs(cy - 0.05) > kGap / 2) continue;
    float b1, b2;
    calc::ele_induc(key, b1, b2);
    sum += std::hypot(b1, b2);
    ++n;
  }
  return n > 0 ? sum / n : 0.0;
}

// The magnetic voltage round the mean path of the core (counter-clockwise, through the gap).
float core_path_voltage() {
  const float a = 0.0115f, b = 0.0885f;
  const std::vector<float> x = {a, b, b, a, a}, y = {a, a, b, b, a};
  std::vector<std::int32_t> elements;
  return calc::mag_voltage(0, x, y, elements);
}

int solve_nonlinear() {
  state().calc.fe_contr->num_nonl_it = 300.0f;
  int status = -1;
  status = calc::calc_field_mag().code;
  return status;
}

TEST(CCore, NonlinearIterationConvergesToTheMagneticCircuitEstimate) {
  for (const bool quads : {false, true}) {
    reset_state();
    CCore c;
    build(c, 3e6f, quads);  // 1200 A: the iron below the knee, the gap takes the ampere-turns
    ASSERT_EQ(solve_nonlinear(), 0) << quads;
    const calc::NonlinState& ns = *state().calc.nonlin;
    EXPECT_GT(ns.pass, 4) << quads;
    EXPECT_LT(ns.pass, 300) << quads;
    EXPECT_LT(ns.norm, state().calc.solver->maxcop) << quads;
    const double estimate = circuit_estimate(c.curve, 3e6 * kCoilArea);
    EXPECT_NEAR(gap_flux_density(c.model), estimate, 0.02 * estimate) << quads;
  }
}

TEST(CCore, SteelCurveGivesTheSameSolutionFromATextOrABinaryFile) {
  struct Case {
    const char* file;
    int form;
  };
  // The binary file holds the values of the text file as read from it.
  const Case cases[] = {{"M330.MCA", model::kMcFormText},
                        {"M330_from_text.MC", model::kMcFormBinary}};
  struct Solution {
    int passes;
    double gap;
    float voltage;
  };
  std::vector<Solution> solutions;
  for (const Case& k : cases) {
    reset_state();
    CCore c;
    quelm::test::write_file(c.dir.file("M330.MCA"), model::test::curve_fixture("M330.MCA"));
    ASSERT_EQ(model::test::load_curve_file(c.dir.file("M330.MCA"), model::kMcFormText), 0);
    ASSERT_EQ(model::test::save_curve_file(c.dir.file("M330_from_text.MC"), model::kMcFormBinary),
              0);
    build(c, 3e6f, false, c.dir.file(k.file));
    EXPECT_EQ(model::mc_curve_data().mc_file_form, k.form) << k.file;
    ASSERT_EQ(solve_nonlinear(), 0) << k.file;
    solutions.push_back({state().calc.nonlin->pass, gap_flux_density(c.model), core_path_voltage()});
  }
  for (std::size_t i = 1; i < solutions.size(); ++i) {
    EXPECT_EQ(solutions[i].passes, solutions[0].passes) << cases[i].file;
    EXPECT_EQ(solutions[i].gap, solutions[0].gap) << cases[i].file;
    EXPECT_EQ(solutions[i].voltage, solutions[0].voltage) << cases[i].file;
  }
  // The text file of the fixtures carries the binary one to 7 digits: the same field.
  reset_state();
  CCore c;
  build(c, 3e6f);
  ASSERT_EQ(solve_nonlinear(), 0);
  EXPECT_NEAR(gap_flux_density(c.model), solutions[0].gap, 1e-4 * solutions[0].gap);
}

TEST(CCore, SaturatedCoreKeepsAmperesLawRoundTheCore) {
  for (const float j : {3e6f, 1e7f}) {
    reset_state();
    CCore c;
    build(c, j);
    ASSERT_EQ(solve_nonlinear(), 0) << j;
    EXPECT_LT(state().calc.nonlin->norm, state().calc.solver->maxcop) << j;
    const double ampere_turns = j * kCoilArea;
    // The straight path through the 5 mm elements holds Ampere's law to the mesh error: below
    // 0.1 % with the iron unsaturated, 2.3 % in saturation (0.2 % on a grid of 2.5 mm).
    const double tolerance = j < 5e6f ? 1e-3 : 3e-2;
    EXPECT_NEAR(core_path_voltage(), ampere_turns, tolerance * ampere_turns) << j;
    // In saturation the iron takes its share and the leakage grows: the gap gets less than the
    // lossless circuit says, but more than half of it.
    const double gap = gap_flux_density(c.model);
    const double estimate = circuit_estimate(c.curve, ampere_turns);
    EXPECT_LT(gap, estimate) << j;
    EXPECT_GT(gap, 0.5 * estimate) << j;
  }
}

// The pass limit the caller sets in `MAXIT` holds, whatever the model's iteration count says:
// a limit of 1 is one pass on the start reluctivities (the gap gets the near-lossless field of
// the unsaturated iron), a limit of 3 stops after three passes and the final substitution pass;
// only an unset limit (0) takes the model's count.
TEST(CCore, SolutionHoldsTheCallersPassLimit) {
  const float j = 1e7f;  // deep saturation: the start reluctivities are far from the solution
  struct Case {
    int maxit;
    float num_nonl_it;
    int passes;  // 0: converged, more than 4 and fewer than 300 passes
    int nonlin_after;
  };
  const Case cases[] = {{1, 300.0f, 1, 0}, {3, 300.0f, 4, 1}, {0, 300.0f, 0, 1},
                        {0, 1.0f, 1, 0}};
  double converged_gap = 0.0;
  for (const Case& k : cases) {
    reset_state();
    CCore c;
    build(c, j);
    state().calc.fe_contr->num_nonl_it = k.num_nonl_it;
    state().calc.solver->maxit = k.maxit;
    int status = -1;
    status = calc::calc_field_mag().code;
    ASSERT_EQ(status, 0) << k.maxit;
    const int passes = state().calc.nonlin->pass;
    if (k.passes > 0) {
      EXPECT_EQ(passes, k.passes) << k.maxit << " " << k.num_nonl_it;
    } else {
      EXPECT_GT(passes, 4) << k.maxit;
      EXPECT_LT(passes, 300) << k.maxit;
      EXPECT_LT(state().calc.nonlin->norm, state().calc.solver->maxcop) << k.maxit;
      converged_gap = gap_flux_density(c.model);
    }
    EXPECT_EQ(control().nonlin_flag, k.nonlin_after) << k.maxit << " " << k.num_nonl_it;
    if (k.maxit == 1) {
      // mu_r 2000 throughout the iron: B = mu0 N I / (g + l_fe / 2000) less the leakage.
      const double lossless = kMu0 * j * kCoilArea / (kGap + kIronPath / 2000.0);
      const double gap = gap_flux_density(c.model);
      EXPECT_LT(gap, lossless) << "one pass";
      EXPECT_GT(gap, 0.8 * lossless) << "one pass";
    }
  }
  // The saturated solution gives the gap clearly less than the single pass on mu_r 2000.
  EXPECT_LT(converged_gap, 0.8 * kMu0 * j * kCoilArea / (kGap + kIronPath / 2000.0));
}

// The largest |B| of the iron elements of the coil leg (x < 20 mm, 30 mm < y < 70 mm): the
// real part of the time-harmonic field, or the static field.
double leg_flux_density(const test::Model& m) {
  double top = 0.0;
  for (int key : m.elements) {
    double cx = 0.0, cy = 0.0;
    element_centre(key, cx, cy);
    if (cx < 0.0 || cx > 0.02 || cy < 0.03 || cy > 0.07) continue;
    float b1, b2;
    calc::ele_induc(key, b1, b2);
    top = std::max(top, std::hypot(static_cast<double>(b1), static_cast<double>(b2)));
  }
  return top;
}

int solve_ac_nonlinear(double hz, int maxit, float maxcop = 0.005f) {
  control().problem_type = kProblemMagnetodynamic;
  control().field_freq = static_cast<float>(2.0 * M_PI * hz);
  control().nonlin_flag = 1;
  state().calc.fe_contr->num_nonl_it = static_cast<float>(maxit);
  state().calc.solver->maxit = maxit;
  state().calc.solver->maxcop = maxcop;
  int status = -1;
  status = calc::calc_field_mag().code;
  return status;
}

// Deep saturation (12000 ampere-turns) in conducting iron: at 50 Hz and at a low frequency,
// with the tangent term of the curve, the iteration settles below the permeability tolerance
// within the pass limit; at the low frequency the peak flux density of the leg is that of the
// static field.
TEST(CCore, SaturatedTimeHarmonicIterationConvergesAndMeetsTheStaticFieldAtLowFrequency) {
  reset_state();
  CCore st;
  build(st, 3e7f);
  ASSERT_EQ(solve_nonlinear(), 0);
  const double b_static = leg_flux_density(st.model);
  ASSERT_GT(b_static, 1.6);  // the leg is saturated
  struct Case {
    double hz;
    float sigma;
  };
  for (const Case& k : {Case{50.0, 2e6f}, Case{0.05, 2e6f}}) {
    reset_state();
    CCore c;
    build(c, 3e7f);
    test::set_conductor(c.model.se[kIron], k.sigma);
    ASSERT_EQ(solve_ac_nonlinear(k.hz, 60), 0) << k.hz;
    const calc::NonlinState& ns = *state().calc.nonlin;
    // Both settle below the tolerance before the pass limit (the last pass is the closing
    // full pass); at the low frequency the field is the static one.
    EXPECT_LT(ns.norm, 0.005f) << k.hz;
    EXPECT_LT(ns.pass, k.hz < 1.0 ? 50 : 40) << k.hz;
    if (k.hz < 1.0) {
      EXPECT_NEAR(leg_flux_density(c.model), b_static, 0.01 * b_static);
    }
  }
}

// The complex flux per metre between two points of the core: the difference of the potentials
// of the nearest nodes.
std::complex<double> flux_between(double x1, double y1, double x2, double y2) {
  const model::NodTable& nt = model::db().nod_table;
  auto potential = [&](double x, double y) {
    int best = 0;
    double d = 1e30;
    for (int k = 1; k <= nt.hwm; ++k) {
      const auto K = static_cast<std::size_t>(k);
      if (!nt.in_use(k) || std::hypot(nt.x[K] - x, nt.y[K] - y) >= d) continue;
      d = std::hypot(nt.x[K] - x, nt.y[K] - y);
      best = k;
    }
    const auto B = static_cast<std::size_t>(best);
    return std::complex<double>(nt.vp_re[B], nt.vp_im[B]);
  };
  return potential(x1, y1) - potential(x2, y2);
}

// On a finer mesh of quadrilaterals (4 mm, 2k nodes; the skin of the conducting iron is about
// a grid step deep) the same deep saturation at 50 Hz settles below the tolerance well within
// the pass limit, and its fluxes through the coil leg and across the gap are those of a run
// held to a five times tighter tolerance, which settles below that tolerance too.
TEST(CCore, SaturatedTimeHarmonicIterationSettlesOnAFinerQuadrilateralMesh) {
  struct Run {
    int pass = 0;
    float change = 0.0f;
    std::complex<double> leg, gap;
  };
  auto run = [](float maxcop) {
    reset_state();
    CCore c;
    build(c, 3e7f, true, "", 0.004);
    test::set_conductor(c.model.se[kIron], 2e6f);
    EXPECT_EQ(solve_ac_nonlinear(50.0, 60, maxcop), 0);
    Run r;
    r.pass = state().calc.nonlin->pass;
    r.change = state().calc.nonlin->norm;
    r.leg = flux_between(0.0, 0.05, 0.02, 0.05);
    r.gap = flux_between(0.08, 0.05, 0.1, 0.05);
    return r;
  };
  const Run r = run(0.005f);
  EXPECT_LT(r.change, 0.005f);
  EXPECT_LT(r.pass, 45);
  const Run tight = run(0.001f);
  EXPECT_LT(tight.change, 0.001f);
  EXPECT_LT(tight.pass, 60);
  EXPECT_GT(tight.pass, r.pass);
  EXPECT_LT(std::abs(r.leg - tight.leg), 0.005 * std::abs(tight.leg));
  EXPECT_LT(std::abs(r.gap - tight.gap), 0.005 * std::abs(tight.gap));
}

// The pass state each pass shows.
class PassRecorder : public calc::ProgressSink {
 public:
  void iteration(const calc::FieldIterValues& v) override { passes.push_back(v); }
  std::vector<calc::FieldIterValues> passes;
};

// Cut off by the pass limit, the saturated iteration ends with its closing full pass and shows
// itself unsettled: the last display holds a pass beyond the limit and a permeability change
// above the tolerance, and no stop by oscillation is claimed.
TEST(CCore, SaturatedTimeHarmonicIterationAtThePassLimitShowsItsUnsettledChange) {
  reset_state();
  CCore c;
  build(c, 3e7f);
  test::set_conductor(c.model.se[kIron], 2e6f);
  auto sink = std::make_unique<PassRecorder>();
  PassRecorder& rec = *sink;
  state().calc.progress = std::move(sink);
  test::AcMessages& m = test::install_ac_messages();
  ASSERT_EQ(solve_ac_nonlinear(50.0, 12), 0);
  ASSERT_FALSE(rec.passes.empty());
  const calc::FieldIterValues& last = rec.passes.back();
  EXPECT_EQ(last.pass, 13);
  EXPECT_EQ(last.maxit, 12);
  EXPECT_GT(last.reluct_change, last.maxcop);
  EXPECT_FALSE(m.shown(" Iteration stopped because of oscillations in mue-correction"));
}

// The permeability mode of a time-harmonic solution: "restore" (1) starts it from the start
// values of the curves, "actual" (0) from the reluctivities the last solution left. A single
// pass after a saturated solution shows which: the iron keeps its saturated reluctivity, or is
// back at the start value 0.0005 (mu_r 2000). The solution of the induction-machine
// calculation (which sets mode 1 for every slip) follows the mode alike.
TEST(CCore, TimeHarmonicSolutionRestoresThePermeabilitiesInModeRestore) {
  struct Case {
    int permode;
    bool restored;
    bool induction;  // the second solution is that of the induction-machine calculation
  };
  for (const Case& k : {Case{0, false, false}, Case{1, true, false}, Case{0, false, true}, Case{1, true, true}}) {
    reset_state();
    CCore c;
    build(c, 3e7f);
    test::set_conductor(c.model.se[kIron], 2e6f);
    ASSERT_EQ(solve_ac_nonlinear(50.0, 60), 0) << k.permode;
    // The element of the coil leg that saturates most.
    int leg = 0;
    float nu_sat = 0.0f;
    const model::EleTable& et = model::db().ele_table;
    for (int key : c.model.elements) {
      double cx = 0.0, cy = 0.0;
      element_centre(key, cx, cy);
      if (cx < 0.0 || cx > 0.02 || cy < 0.03 || cy > 0.07) continue;
      const float nu = et.reluc_1[static_cast<std::size_t>(key)];
      if (nu > nu_sat) {
        nu_sat = nu;
        leg = key;
      }
    }
    ASSERT_GT(nu_sat, 0.01f) << "the leg is saturated";
    state().calc.solver->permode = k.permode;
    test::AcMessages& m = test::install_ac_messages();
    if (k.induction) {
      state().calc.solver->maxit = 1;
      ASSERT_EQ(calc::c_calc_vp_com(), 0) << k.permode;
    } else {
      ASSERT_EQ(solve_ac_nonlinear(50.0, 1), 0) << k.permode;
    }
    const float nu = et.reluc_1[static_cast<std::size_t>(leg)];
    if (k.restored) {
      EXPECT_FLOAT_EQ(nu, 0.0005f);
    } else {
      EXPECT_FLOAT_EQ(nu, nu_sat);
    }
    EXPECT_EQ(m.shown(" Restoring permeabilities..."), k.restored) << k.permode;
  }
}

}  // namespace
}  // namespace c_core_test
}  // namespace quelm::magstat
