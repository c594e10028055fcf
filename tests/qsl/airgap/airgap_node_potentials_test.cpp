// The air-gap field from node potentials: an analytic potential written into the nodes of an
// annulus band comes back as its coefficients and its flux density; the failures of the fit; the
// commands, the stepwise files; and the torque of a solved machine against the Maxwell stress
// in its air gap.
#include "qsl/airgap/airgap_node_potentials.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "base/errors.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "base/control_state.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/magnet_machine.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "qsl/airgap/airgap_step_files.h"
#include "qsl/qsl_fixture.h"
#include "support/test_support.h"

namespace quelm::qsl {
namespace airgap_node_potentials_test {

using Potential = std::function<double(double r, double theta)>;

int new_node(double r, double theta, const Potential& a) {
  int key;
  model::nxt_nkey(key);
  model::writ_nod(key, 0, 0, 0, 0, static_cast<float>(r * std::cos(theta)),
                  static_cast<float>(r * std::sin(theta)), static_cast<float>(a(r, theta)), 0.0f);
  return key;
}
void chain(int a, int b) {
  int key;
  model::nxt_nckey(key);
  model::writ_ndchn(key, a, b, 0);
}

// The band between ri and ro from angle 0 to `span` (a sector closed by two radial chains, or
// with span 2π a ring cut at angle 0) in `steps` steps per arc; `inner_theta` moves inner
// nodes (by index) and `inner_r` their radius.
struct Band {
  double ri = 0.04, ro = 0.05, span = std::numbers::pi / 2;
  int steps = 90;
  std::function<double(int, double)> inner_theta = [](int, double t) { return t; };
  std::function<double(int, double)> inner_r = [](int, double r) { return r; };
};
void make_band(const Band& b, const Potential& a) {
  const bool ring = b.span > 6.28;
  const int count = ring ? b.steps : b.steps + 1;
  std::vector<int> in, out;
  for (int k = 0; k < count; ++k) {
    const double t = b.span * k / b.steps;
    in.push_back(new_node(b.inner_r(k, b.ri), b.inner_theta(k, t), a));
    out.push_back(new_node(b.ro, t, a));
  }
  for (int k = 0; k + 1 < count; ++k) {
    chain(in[static_cast<std::size_t>(k)], in[static_cast<std::size_t>(k + 1)]);
    chain(out[static_cast<std::size_t>(k + 1)], out[static_cast<std::size_t>(k)]);
  }
  if (ring) {
    chain(in.back(), in.front());
    chain(out.front(), out.back());
  } else {
    chain(in.back(), out.back());
  }
  chain(out.front(), in.front());
}

class AirgapFit : public test::QslFixture {
 protected:
  void SetUp() override {
    test::QslFixture::SetUp();
    control().coord_system = kCoordCartesian;
  }
  // From a point beside the first chain of the inner arc, or of a ring's inner circle, which
  // the loop then follows counter-clockwise over the cut and round the outer circle.
  int fit(std::string& message, bool ring = false) {
    int m = 0;
    float ro = 0, ri = 0;
    const float x = ring ? 0.0405f * std::cos(1.0f) : 0.045f, y = ring ? 0.0405f * std::sin(1.0f) : 0.0001f;
    return evalAGNP_fourcoeff(x, y, set, m, ro, ri, message);
  }
  AgnpCoefficients set;
};

TEST_F(AirgapFit, AnAnnulusPotentialComesBackWithItsFluxDensity) {
  struct Case {
    const char* what;
    double span;
    int order;
    double c0, b0;
  };
  // A quarter with periodic ends (order 4, with a mean), a quarter with antiperiodic ends
  // (order 2, no mean), and the full ring.
  const Case cases[] = {{"periodic", std::numbers::pi / 2, 4, 0.002, 0.0005},
                        {"antiperiodic", std::numbers::pi / 2, 2, 0.0, 0.0},
                        {"ring", 2 * std::numbers::pi, 3, 0.001, -0.0004}};
  for (const Case& c : cases) {
    reset_state();
    SetUp();
    const int n = c.order;
    const double cn = 0.01 / std::pow(0.045, n), dn = 0.005 * std::pow(0.045, n);
    const double en = -0.004 / std::pow(0.045, n), fn = 0.002 * std::pow(0.045, n);
    Potential a = [&](double r, double t) {
      return c.c0 + c.b0 * std::log(r) + (cn * std::pow(r, n) + dn * std::pow(r, -n)) * std::cos(n * t) +
             (en * std::pow(r, n) + fn * std::pow(r, -n)) * std::sin(n * t);
    };
    Band b;
    b.span = c.span;
    b.steps = c.span > 6.28 ? 360 : 90;
    make_band(b, a);
    std::string message;
    ASSERT_EQ(fit(message, c.span > 6.28), 1) << c.what << ": " << message;
    EXPECT_EQ(set.harm_count, 180) << c.what;
    const auto u = static_cast<std::size_t>(n);
    EXPECT_NEAR(static_cast<double>(set.c[u]), cn, 3e-3 * cn) << c.what;
    EXPECT_NEAR(static_cast<double>(set.d[u]), dn, 3e-3 * dn) << c.what;
    EXPECT_NEAR(static_cast<double>(set.e[u]), en, 3e-3 * std::abs(en)) << c.what;
    EXPECT_NEAR(static_cast<double>(set.f[u]), fn, 3e-3 * fn) << c.what;
    EXPECT_NEAR(static_cast<double>(set.c[0]), c.b0, 1e-6) << c.what;
    for (double theta : {0.1, 0.7, 1.3}) {
      const double r = 0.0437;
      const double rn = std::pow(r, n), rm = 1.0 / rn;
      const double br = (n / r) * (-(cn * rn + dn * rm) * std::sin(n * theta) +
                                   (en * rn + fn * rm) * std::cos(n * theta));
      const double bt = -c.b0 / r - (n / r) * ((cn * rn - dn * rm) * std::cos(n * theta) +
                                               (en * rn - fn * rm) * std::sin(n * theta));
      double gbr = 0, gbt = 0;
      evalAGNP_induc(set, r, static_cast<float>(theta), gbr, gbt);
      const double scale = std::hypot(br, bt);
      EXPECT_NEAR(gbr, br, 5e-3 * scale) << c.what << " " << theta;
      EXPECT_NEAR(gbt, bt, 5e-3 * scale) << c.what << " " << theta;
      EXPECT_NEAR(evalAGNP_vecpot(set, r, static_cast<float>(theta)), a(r, theta),
                  3e-3 * 0.02) << c.what;
    }
    // Harmonics outside the set: status 0 and zeros.
    double amp = 1, phase = 1, b1 = 1, b2 = 1, p1 = 1, p2 = 1;
    EXPECT_FALSE(evalAGNP_Avecpot(set, 0.045, set.harm_count, amp, phase));
    EXPECT_EQ(amp, 0.0);
    EXPECT_FALSE(evalAGNP_Ainduc(set, 0.045, set.harm_count, b1, b2, p1, p2));
    EXPECT_EQ(b1 + b2 + p1 + p2, 0.0);
    EXPECT_FALSE(evalAGNP_Aforcedens(set, 0.045, 0, amp, phase));
    EXPECT_TRUE(evalAGNP_Avecpot(set, 0.045, n, amp, phase));
    EXPECT_NEAR(amp, std::hypot(cn * std::pow(0.045, n) + dn * std::pow(0.045, -n),
                                en * std::pow(0.045, n) + fn * std::pow(0.045, -n)), 3e-5);
  }
}

TEST_F(AirgapFit, TheNormalForceDensityHarmonicIsThatOfTheSampledDensity) {
  Potential a = [](double r, double t) {
    return 0.001 * std::log(r) + 0.01 * std::pow(r / 0.045, 4) * std::cos(4 * t) +
           0.004 * std::pow(r / 0.045, -8) * std::sin(8 * t) + 0.003 * std::pow(r / 0.045, 12) * std::cos(12 * t);
  };
  make_band(Band{}, a);
  std::string message;
  ASSERT_EQ(fit(message), 1) << message;
  // Harmonic n of fn(θ) by sampling the density of the same set.
  const double r = 0.046;
  for (int n : {4, 8, 12, 16, 20}) {
    double sc = 0.0, ss = 0.0;
    const int samples = 2048;
    for (int k = 0; k < samples; ++k) {
      const double t = 2 * std::numbers::pi * k / samples;
      double fn = 0, ft = 0;
      evalAGNP_forcedens(set, r, static_cast<float>(t), fn, ft);
      sc += fn * std::cos(n * t) * 2.0 / samples;
      ss += fn * std::sin(n * t) * 2.0 / samples;
    }
    double amp = 0, phase = 0;
    ASSERT_TRUE(evalAGNP_Aforcedens(set, r, n, amp, phase)) << n;
    EXPECT_NEAR(amp, std::hypot(sc, ss), 1e-3 * std::hypot(sc, ss) + 1.0) << n;
    if (std::hypot(sc, ss) > 100.0) {
      EXPECT_NEAR(std::remainder(phase - std::atan2(ss, sc), 2 * std::numbers::pi), 0.0, 1e-3) << n;
    }
  }
}

TEST_F(AirgapFit, BandsThatAreNoRingSectorOfWholePeriodsAreRefused) {
  Potential a = [](double r, double t) { return 0.01 * (r / 0.045) * std::cos(4 * t); };
  struct Case {
    const char* what;
    Band band;
    int status;
    const char* message;
  };
  Band kept, refused, division, radii, sparse;
  kept.span = 2 * std::numbers::pi / 3.98;
  refused.span = 2 * std::numbers::pi / 4.02;
  // Two inner nodes 1.5e-6 rad apart at the end of the arc.
  division.inner_theta = [](int k, double t) { return k == 89 ? std::numbers::pi / 2 - 1.5e-6 : t; };
  // An inner node 40 % further out stays in the inner band of a wide annulus.
  radii.ri = 0.004;
  radii.ro = 0.5;
  radii.inner_r = [](int k, double r) { return k == 30 ? 1.04 * r : r; };
  sparse.steps = 1;
  const Case cases[] = {
      {"3.98 periods", kept, 1, ""},
      {"4.02 periods", refused, 0,
       "Superelement not suitable for node potential evaluation (periodicity: non integer part)"},
      {"angular division", division, 0,
       "Superelement not suitable for node potential evaluation (angular division)"},
      {"inner radii", radii, 0,
       "Superelement not suitable for node potential evaluation (inner radii)"},
      {"two nodes per arc", sparse, 0,
       "Superelement not suitable for node potential evaluation (ring / ring segment expected)"},
  };
  for (const Case& c : cases) {
    reset_state();
    SetUp();
    make_band(c.band, a);
    std::string message;
    int m = 0;
    float ro = 0, ri = 0;
    const float x = static_cast<float>(0.5 * (c.band.ri + c.band.ro));
    set.harm_count = -7;
    EXPECT_EQ(evalAGNP_fourcoeff(x, 0.0001f, set, m, ro, ri, message), c.status) << c.what;
    EXPECT_EQ(message, c.message) << c.what;
    if (c.status == 0) {
      EXPECT_EQ(set.harm_count, -7) << c.what;  // the set is left as it was
    }
  }
  reset_state();
  SetUp();
  std::string message;
  EXPECT_EQ(fit(message), 0);
  EXPECT_EQ(message, "Superelement not suitable for node potential evaluation (number of nodes)");
}

TEST_F(AirgapFit, TheCommandsKeepTheSetAndScaleByTheUnitOfLength) {
  Potential a = [](double r, double t) { return 0.01 * std::pow(r / 0.045, 4) * std::sin(4 * t); };
  make_band(Band{}, a);
  EXPECT_EQ(run("m0, s0 = evalBNP_vecpot(45, 0.3)\n"
                "m, ok = evalBNP_fourcoeff(45, 0.1)\n"
                "a, s1 = evalBNP_vecpot(45, 0.3)\n"
                "br, bt, s2 = evalBNP_induc(45, 0.3)\n"
                "amp, ph, s3 = evalBNP_Avecpot(45, 4)\n"
                "_, _, s4 = evalBNP_Avecpot(45, m)\n"
                "t, fx, fy, s5 = evalBNP_forcetorq()\n"),
            "");
  auto num = [&](const char* name) {
    lua_getglobal(L, name);
    const double v = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return v;
  };
  EXPECT_EQ(num("m0"), 0.0);
  EXPECT_EQ(num("m"), 180.0);
  EXPECT_EQ(num("ok"), 1.0);
  EXPECT_NEAR(num("a"), a(0.045, 0.3), 1e-4);
  double br = 0, bt = 0;
  evalAGNP_induc(agnp_state(), 0.045, 0.3f, br, bt);
  EXPECT_NEAR(num("br"), br, 1e-6 * std::abs(br));
  EXPECT_NEAR(num("amp"), 0.01, 1e-4);
  EXPECT_EQ(num("s3"), 1.0);
  EXPECT_EQ(num("s4"), 0.0);
  double fx = 0, fy = 0, torque = 0;
  evalAGNP_forcetorq(agnp_state(), fx, fy, torque);
  EXPECT_NEAR(num("t"), torque * 0.001, 1e-6 * std::abs(torque * 0.001));
  reset_state();
  SetUp();
  EXPECT_NE(run("evalBNP_fourcoeff(45, 0.1)"), "");
  EXPECT_NE(log().find("Superelement not suitable for node potential evaluation (number of nodes)"),
            std::string::npos);
}

// A band whose nodes hold no potential (a model never solved) is no air-gap field: the command
// refuses it with the reason of every field query, and the set of the last fit stays.
TEST_F(AirgapFit, ABandOfAModelWithoutAFieldIsRefusedAndTheSetKept) {
  Potential a = [](double r, double t) { return 0.01 * std::pow(r / 0.045, 4) * std::sin(4 * t); };
  make_band(Band{}, a);
  ASSERT_EQ(run("evalBNP_fourcoeff(45, 0.1)\nkept = evalBNP_vecpot(45, 0.3)"), "") << log();
  model::NodTable& t = model::db().nod_table;
  std::fill(t.vp_re.begin(), t.vp_re.end(), 0.0f);
  EXPECT_NE(run("evalBNP_fourcoeff(45, 0.1)"), "");
  EXPECT_NE(log().find("evalBNP_fourcoeff(), no field solution, solve the model first"),
            std::string::npos)
      << log();
  EXPECT_EQ(run("assert(evalBNP_vecpot(45, 0.3) == kept)"), "") << log();
}

// The rows of a text file, each split into its fields.
std::vector<std::vector<std::string>> rows_of(const std::string& path) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(quelm::test::read_file(path));
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::vector<std::string> row;
    for (std::string f; fields >> f;) row.push_back(f);
    rows.push_back(row);
  }
  return rows;
}

TEST_F(AirgapFit, EachStepRewritesTheNodeFilesAndAppendsItsForceRow) {
  // One pole pitch of a four-pole field with antiperiodic ends.
  Potential a = [](double r, double t) {
    return 0.01 * std::pow(r / 0.045, 2) * std::cos(2 * t) +
           0.004 * std::pow(r / 0.045, -6) * std::sin(6 * t);
  };
  make_band(Band{}, a);
  std::string message;
  EXPECT_EQ(evalAGNP_step(1.0f, message), 0);  // no file open: nothing written
  EXPECT_FALSE(std::filesystem::exists("BNode_B.dat"));
  ASSERT_EQ(evalAGNP_init("forces.txt", 1, 0.045f, 0.0001f), 1);
  ASSERT_EQ(evalAGNP_step(12.3456f, message), 1) << message;
  ASSERT_EQ(evalAGNP_step(0.0004f, message), 1) << message;
  EXPECT_EQ(evalAGNP_close(), 1);
  EXPECT_EQ(evalAGNP_close(), 0);
  const auto result = rows_of("forces.txt");
  ASSERT_EQ(result.size(), 5u);
  EXPECT_EQ(result[0][0], "#");
  EXPECT_EQ(result[2][0], "12.346");
  EXPECT_EQ(result[3][0], "0");
  // 91 outer nodes; the quarter completed to four periods: 91 + 90 · 3 entries.
  EXPECT_EQ(rows_of("BNode_o.dat").size(), 91u);
  EXPECT_EQ(rows_of("BNode_oe.dat").size(), 361u);
  for (const char* name : {"BNode_ii.dat", "BNode_oi.dat", "BNode_A.dat", "BNode_B.dat"})
    EXPECT_EQ(rows_of(name).size(), 2881u) << name;
  const auto b = rows_of("BNode_B.dat");
  for (std::size_t k = 0; k < b.size(); k += 97) {
    const double b4 = std::stod(b[k][3]), b5 = std::stod(b[k][4]);
    EXPECT_NEAR(std::stod(b[k][5]), (b4 - b5) / 2.5132741228718346e-6, 1e-5 * (b4 + b5) / 2.5e-6 + 1e-3) << k;
  }
  // The field at the mean radius from the fitted set: the angle counts from the negative y axis.
  const double r_m = 0.045, phi = std::stod(b[400][0]);
  const double theta = phi - std::numbers::pi / 2;
  const double br = (1 / r_m) * (-2 * 0.01 * std::sin(2 * theta) + 6 * 0.004 * std::cos(6 * theta));
  EXPECT_NEAR(std::stod(b[400][1]), br, 0.01 * std::abs(br) + 1e-3);
  const auto inner = rows_of("BNode_ii.dat");
  EXPECT_NEAR(std::stod(inner[400][1]), a(0.04, theta), 2e-4);
  // The first column of BNode_A is the angle, its first row has no difference quotient.
  EXPECT_EQ(rows_of("BNode_A.dat")[0][2], "-");
  if (std::system("command -v octave >/dev/null 2>&1") != 0) GTEST_SKIP() << "no octave";
  EXPECT_EQ(std::system("octave --no-gui --quiet --eval \"x = load('BNode_B.dat'); y = load('BNode_ii.dat'); "
                        "z = load('BNode_oe.dat'); exit(!(all(size(x) == [2881 7]) && rows(y) == 2881 && rows(z) == 361))\" >/dev/null 2>&1"),
            0);
}

TEST_F(AirgapFit, TheFileCommandsCheckTheirArguments) {
  EXPECT_NE(run("evalBNP_init('f.txt', 1, 45)"), "");
  EXPECT_NE(log().find("Four arguments expected"), std::string::npos);
  EXPECT_NE(run("evalBNP_step()"), "");
  EXPECT_NE(log().find("One argument expected"), std::string::npos);
  EXPECT_EQ(run("s = evalBNP_init(' f.txt', 1, 45, 0)\nt = evalBNP_step(3)\nc = evalBNP_close()"), "");
  for (const char* name : {"s", "t", "c"}) {
    lua_getglobal(L, name);
    EXPECT_EQ(lua_tonumber(L, -1), 0.0) << name;
    lua_pop(L, 1);
  }
  // A loop without an inner arc is refused.
  const Potential zero = [](double, double) { return 0.0; };
  const int n1 = new_node(0.05, 0.0, zero), n2 = new_node(0.05, 0.5, zero), n3 = new_node(0.05, 1.0, zero);
  chain(n1, n2);
  chain(n2, n3);
  chain(n3, n1);
  EXPECT_NE(run("evalBNP_init('g.txt', 1, 50, 0)\nevalBNP_step(1)"), "");
  EXPECT_NE(log().find("(ring / ring segment expected)"), std::string::npos);
  // The forms of the computational routines: no file, no step; the ring message goes to the
  // fatal-error output.
  eval_agnp_close();
  EXPECT_EQ(eval_agnp_step(1.0f), 0);
  eval_agnp_init("h.txt" + std::string(20, ' '), 1, 0.05f, 0.0f);
  testing::internal::CaptureStdout();
  EXPECT_THROW(eval_agnp_step(1.0f), ProgramExit);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("ring / ring segment expected"),
            std::string::npos);
  eval_agnp_close();
  EXPECT_EQ(evalAGNP_close(), 0);
  EXPECT_EQ(quelm::test::read_file("h.txt").back(), '\n');
}

// The closed forms of force and torque are the Maxwell stress of the module's own field on what
// lies inside the band: the stress integral of evalAGNP_forcedens over a circle, for a set with
// every kind of term (the logarithmic one and neighbouring orders of both phases).
TEST(AirgapForces, ForceAndTorqueAreTheStressIntegralOfTheField) {
  AgnpCoefficients s;
  s.harm_count = 5;
  s.c[0] = 0.004L;  // b0
  s.d[0] = 0.01L;   // c0
  const long double c[] = {0, 0.8L, -0.3L, 0.5L, 0.2L}, d[] = {0, 2e-3L, 1e-4L, -3e-6L, 4e-8L};
  const long double e[] = {0, -0.4L, 0.6L, 0.1L, -0.7L}, f[] = {0, 1e-3L, -2e-4L, 5e-6L, 1e-8L};
  for (std::size_t n = 1; n < 5; ++n) {
    s.c[n] = c[n];
    s.d[n] = d[n];
    s.e[n] = e[n];
    s.f[n] = f[n];
  }
  const double r = 0.045;
  const int steps = 3600;
  double fx = 0, fy = 0, torque = 0;
  for (int k = 0; k < steps; ++k) {
    const double t = 2.0 * std::numbers::pi * k / steps, dt = 2.0 * std::numbers::pi / steps;
    double fn = 0, ft = 0;
    evalAGNP_forcedens(s, r, static_cast<float>(t), fn, ft);
    fx += (fn * std::cos(t) - ft * std::sin(t)) * r * dt;
    fy += (fn * std::sin(t) + ft * std::cos(t)) * r * dt;
    torque += ft * r * r * dt;
  }
  double cfx = 0, cfy = 0, ctorque = 0;
  evalAGNP_forcetorq(s, cfx, cfy, ctorque);
  ASSERT_GT(std::abs(fy), 1e-3 * std::hypot(fx, fy));
  EXPECT_NEAR(cfx, fx, 1e-4 * std::hypot(fx, fy));
  EXPECT_NEAR(cfy, fy, 1e-4 * std::hypot(fx, fy));
  EXPECT_NEAR(ctorque, torque, 1e-4 * std::abs(torque));
}

TEST(AirgapMachine, TorqueFromTheGapNodesIsTheMaxwellStressTorque) {
  reset_state();
  magstat::test::MagnetMachine mm;
  mm.rotor_angle = 7.5 * std::numbers::pi / 180.0;
  const magstat::test::Model m = magstat::test::magnet_machine(mm);
  magstat::test::set_linear_magnetostatic(kCoordCartesian);
  int status = -1;
  status = calc::calc_field_mag().code;
  ASSERT_EQ(status, 0);
  const magstat::test::GapTorques g = magstat::test::gap_torques(m);
  // The band of the gap layer: the node rings at 34.5 mm and 35 mm, cut at angle 0.
  std::vector<std::pair<double, int>> inner, outer;
  const auto& t = model::db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    const double r = std::hypot(static_cast<double>(t.x[static_cast<std::size_t>(k)]), t.y[static_cast<std::size_t>(k)]);
    double a = std::atan2(t.y[static_cast<std::size_t>(k)], t.x[static_cast<std::size_t>(k)]);
    if (a < -1e-9) a += 2 * std::numbers::pi;
    if (std::abs(r - 0.0345) < 1e-6) inner.push_back({a, k});
    if (std::abs(r - 0.035) < 1e-6) outer.push_back({a, k});
  }
  ASSERT_EQ(inner.size(), 240u);
  ASSERT_EQ(outer.size(), 240u);
  std::sort(inner.begin(), inner.end());
  std::sort(outer.begin(), outer.end());
  for (std::size_t k = 0; k < 240; ++k) {
    chain(inner[k].second, inner[(k + 1) % 240].second);
    chain(outer[(k + 1) % 240].second, outer[k].second);
  }
  chain(outer[0].second, inner[0].second);
  AgnpCoefficients set;
  int harm = 0;
  float ro = 0, ri = 0;
  std::string message;
  // Beside the inner ring's node at 30 degrees, whose chain runs counter-clockwise.
  const float px = static_cast<float>(0.03452 * std::cos(std::numbers::pi / 6));
  const float py = static_cast<float>(0.03452 * std::sin(std::numbers::pi / 6));
  ASSERT_EQ(evalAGNP_fourcoeff(px, py, set, harm, ro, ri, message), 1) << message;
  double fx = 0, fy = 0, torque = 0;
  evalAGNP_forcetorq(set, fx, fy, torque);
  ASSERT_GT(std::abs(g.maxwell), 1e-3);
  // The band is the one element layer of the gap, whose field the mesh gives only to first
  // order; the torque of its node potentials meets the Maxwell stress through it within 3 %.
  EXPECT_NEAR(torque, g.maxwell, 0.03 * std::abs(g.maxwell)) << g.virtual_work;
  // A balanced rotor: no net force.
  EXPECT_LT(std::hypot(fx, fy), 0.05 * std::abs(g.maxwell) / 0.035);
}

}  // namespace airgap_node_potentials_test
}  // namespace quelm::qsl
