// Eddy-current loss and current of single conducting elements of a time-harmonic solution:
// the frequency term, the driving field of a massive conductor, the motional field v x B and
// the radius of polar models.
#include "calc/asyn/ele_loss_com.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/messages.h"

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/grid_model.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/windings/winding_tables.h"
#include "ts/ts_state.h"

namespace quelm::calc {
namespace ele_loss_com_test {
namespace {

constexpr float kSigma = 1e6f;

struct Loss {
  float loss = 0, re = 0, im = 0;
  int not_conductor = -1;
};

// The texts of the message line.
class Shown : public MessageSink {
 public:
  void write_mess(std::string_view text) override { texts.emplace_back(text); }
  std::vector<std::string> texts;
};

Loss loss_of(int e) {
  Loss l;
  calc_ele_loss_com(e, l.loss, l.re, l.im, l.not_conductor);
  return l;
}

// One superelement over a grid of `nx` x `ny` triangle pairs on [x0, x1] x [y0, y1].
evals::test::GridModel conductor_grid(double x0, double x1, double y0, double y1, float sigma = kSigma) {
  evals::test::Grid g;
  g.nx = 1;
  g.ny = 1;
  g.x0 = x0;
  g.x1 = x1;
  g.y0 = y0;
  g.y1 = y1;
  evals::test::GridModel m = evals::test::make_grid(g);
  model::db().se_table.conduc[static_cast<std::size_t>(m.se_keys[0])] = sigma;
  return m;
}

TEST(EleLossCom, UniformPotentialGivesSigmaOmegaSquaredASquaredTimesArea) {
  reset_state();
  control().coord_system = kCoordCartesian;
  control().problem_type = kProblemMagnetodynamic;
  control().field_freq = 100.0f;
  const auto m = conductor_grid(0.0, 0.2, 0.0, 0.1);
  evals::test::set_potential([](double, double) { return 3e-6; }, [](double, double) { return 4e-6; });
  const int e = m.cell_elements.at({0, 0})[0];  // a triangle of 0.01 m2
  const Loss l = loss_of(e);
  EXPECT_EQ(l.not_conductor, 0);
  EXPECT_NEAR(l.loss, kSigma * 1e4 * 25e-12 * 0.01, 1e-9);
  // current sigma (-j omega A) area = sigma omega (A_im - j A_re) area
  EXPECT_NEAR(l.re, kSigma * 100.0 * 4e-6 * 0.01, 1e-4);
  EXPECT_NEAR(l.im, -kSigma * 100.0 * 3e-6 * 0.01, 1e-4);
  // The slip factor scales the frequency.
  control().im_slip_factor = 0.5f;
  EXPECT_NEAR(loss_of(e).loss, 0.25 * l.loss, 1e-9);
  // No conductivity: no conductor, zeros.
  model::db().se_table.conduc[static_cast<std::size_t>(m.se_keys[0])] = 0.0f;
  const Loss none = loss_of(e);
  EXPECT_EQ(none.not_conductor, 1);
  EXPECT_EQ(none.loss, 0.0f);
  EXPECT_EQ(none.re, 0.0f);
}

// In a time-step state the two potential columns are the step's and the one before it: the
// induced field is -dA/dt, their difference over the step length, a real field whatever
// frequency the model holds (J = sigma (J0 / sigma - dA/dt), as the step solves it); equal
// columns leave the impressed current density alone. Over a plate without a winding whose
// potential changes along x the loss is sigma times the integral of (dA/dt)^2 and the current
// -sigma times that of dA/dt. A node the step holds (constraint code 1) keeps in the second
// column the potential saved for a new start, not one of the step before: it does not change.
TEST(EleLossCom, TimeStepStateTakesThePotentialChangeOverTheStep) {
  constexpr double kDt = 1e-3, kX = 0.2, kY = 0.1;  // step, s; the plate, m
  struct Case {
    double now0, now1;        // A = now0 + now1 x at the step, V s / m
    double before0, before1;  // and at the step before
    float j0;                 // A / m2
    bool held_corner;         // the corner at the origin held, with a saved potential
  };
  const Case cases[] = {
      {3e-6, 0.0, 3e-6, 0.0, 5e6f, false},
      {5e-6, 0.0, 3e-6, 0.0, 0.0f, false},
      {3e-6, 0.0, 5e-6, 0.0, 4e3f, false},
      {3e-6, 2e-5, 3e-6, -1e-5, 0.0f, false},
      {0.0, 0.0, 0.0, 0.0, 5e6f, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.now0 << " " << k.now1 << " " << k.j0);
    reset_state();
    control().coord_system = kCoordCartesian;
    control().problem_type = kProblemTransient;
    control().field_freq = 100.0f;
    ts::ts_state().dt = static_cast<float>(kDt);
    const auto m = conductor_grid(0.0, kX, 0.0, kY);
    evals::test::set_potential([&](double x, double) { return k.now0 + k.now1 * x; },
                               [&](double x, double) { return k.before0 + k.before1 * x; });
    if (k.held_corner) {
      model::NodTable& nt = model::db().nod_table;
      for (int n = 1; n <= nt.hwm; ++n) {
        const auto N = static_cast<std::size_t>(n);
        if (!nt.in_use(n) || nt.x[N] != 0.0f || nt.y[N] != 0.0f) continue;
        nt.bc[N] = 1;
        nt.vp_im[N] = 0.25f;
      }
    }
    model::db().se_table.curd_re[static_cast<std::size_t>(m.se_keys[0])] = k.j0;
    // E = p + q x over the plate, integrated over its two triangles.
    const double p = k.j0 / kSigma - (k.now0 - k.before0) / kDt, q = -(k.now1 - k.before1) / kDt;
    const double current = kSigma * kY * (p * kX + q * kX * kX / 2.0);
    const double loss = kSigma * kY * (p * p * kX + p * q * kX * kX + q * q * kX * kX * kX / 3.0);
    Loss sum;
    for (const int e : m.cell_elements.at({0, 0})) {
      const Loss l = loss_of(e);
      EXPECT_EQ(l.not_conductor, 0);
      EXPECT_EQ(l.im, 0.0f);
      sum.re += l.re;
      sum.loss += l.loss;
    }
    EXPECT_NEAR(sum.re, current, 1e-4 * std::max(1.0, std::fabs(current)));
    EXPECT_NEAR(sum.loss, loss, 1e-4 * loss);
  }
}

// A massive conductor (kind 3) takes its subregion's driving field and ignores the impressed
// current density of its superelement at a frequency.
TEST(EleLossCom, MassiveConductorUsesItsSubregionsDrivingField) {
  reset_state();
  control().coord_system = kCoordCartesian;
  control().problem_type = kProblemMagnetodynamic;
  control().field_freq = 100.0f;
  const auto m = conductor_grid(0.0, 0.2, 0.0, 0.1);
  evals::test::set_potential([](double, double) { return 0.0; });
  const int se = m.se_keys[0];
  auto& st = model::db().se_table;
  st.curd_re[static_cast<std::size_t>(se)] = 5e6f;
  const int e = m.cell_elements.at({0, 0})[0];
  EXPECT_NEAR(loss_of(e).re, 5e6 * 0.01, 1.0);  // plain conductor: J0 area
  int sr = 0;
  model::nxt_srkey(sr);
  model::SrFields f;
  f.type = model::kWdgBarCurrent;
  model::writ_sr(sr, f);
  model::add_se_to_sr(sr, se);
  st.srkey[static_cast<std::size_t>(se)] = static_cast<std::int16_t>(sr);
  st.cond_typ[static_cast<std::size_t>(se)] = model::kWdgBarCurrent;
  model::db().sr_table.volt_re[static_cast<std::size_t>(sr)] = 2.0f;
  model::db().sr_table.volt_im[static_cast<std::size_t>(sr)] = -1.0f;
  const Loss l = loss_of(e);
  EXPECT_NEAR(l.re, kSigma * 2.0 * 0.01, 1.0);
  EXPECT_NEAR(l.im, -kSigma * 1.0 * 0.01, 1.0);
  EXPECT_NEAR(l.loss, kSigma * 5.0 * 0.01, 1.0);
}

// The motional field is +v x B: a conductor moving along x through By carries J = sigma vx By,
// one moving along y through Bx carries J = -sigma vy Bx.
TEST(EleLossCom, MotionalFieldIsVelocityCrossFluxDensity) {
  struct Case {
    float v1, v2;
    double a_dx, a_dy;  // A = a_dx x + a_dy y: Bx = a_dy, By = -a_dx
    double j;           // expected current density
  };
  for (const Case& k : {Case{3.0f, 0.0f, -0.5, 0.0, 3.0 * 0.5}, Case{0.0f, 2.0f, 0.0, 0.25, -2.0 * 0.25}}) {
    reset_state();
    control().coord_system = kCoordCartesian;
    control().problem_type = kProblemMagnetodynamic;
    control().field_freq = 0.0f;
    const auto m = conductor_grid(0.0, 0.2, 0.0, 0.1);
    auto& st = model::db().se_table;
    const auto S = static_cast<std::size_t>(m.se_keys[0]);
    st.vel_sys[S] = 0;
    st.velo_1[S] = k.v1;
    st.velo_2[S] = k.v2;
    evals::test::set_potential([&](double x, double y) { return k.a_dx * x + k.a_dy * y; });
    const int e = m.cell_elements.at({0, 0})[0];
    const Loss l = loss_of(e);
    EXPECT_NEAR(l.re, kSigma * k.j * 0.01, 1e-3 * kSigma * std::fabs(k.j) * 0.01) << k.v1;
    EXPECT_NEAR(l.loss, kSigma * k.j * k.j * 0.01, 1e-3 * kSigma * k.j * k.j * 0.01) << k.v1;
  }
}

// In polar models the loss integrand carries the radius: a uniform impressed field over an
// annular sector of radii 1 .. 2 and angle 0.1 gives sigma E^2 times its area 0.15.
TEST(EleLossCom, PolarLossCarriesTheRadius) {
  reset_state();
  control().coord_system = kCoordPolar;
  control().problem_type = kProblemMagnetodynamic;
  control().field_freq = 0.0f;
  evals::test::Grid g;
  g.nx = 4;
  g.ny = 1;
  g.x0 = 1.0;
  g.x1 = 2.0;
  g.y0 = 0.0;
  g.y1 = 0.1;
  // The grid in (r, phi), its nodes written at their cartesian places.
  evals::test::GridModel m = evals::test::make_grid(g);
  auto& nt = model::db().nod_table;
  for (int n = 1; n <= nt.hwm; ++n) {
    const auto N = static_cast<std::size_t>(n);
    const float r = nt.x[N], phi = nt.y[N];
    nt.x[N] = r * std::cos(phi);
    nt.y[N] = r * std::sin(phi);
  }
  const int se = m.se_keys[0];
  model::db().se_table.conduc[static_cast<std::size_t>(se)] = kSigma;
  model::db().se_table.curd_re[static_cast<std::size_t>(se)] = 2.0f * kSigma;  // E = 2 V/m
  evals::test::set_potential([](double, double) { return 0.0; });
  double loss = 0.0;
  for (const auto& [cell, keys] : m.cell_elements) {
    for (int e : keys) loss += loss_of(e).loss;
  }
  EXPECT_NEAR(loss, kSigma * 4.0 * 0.15, 1e-3 * kSigma * 4.0 * 0.15);
}


// The elements round the origin of a polar model: the angles are not defined there, and in
// (r, phi) the elements fold. They are integrated in x and y (area element dx dy): a uniform
// impressed field over the four cells round the origin gives sigma E^2 times their area 0.04.
TEST(EleLossCom, PolarElementsAtTheOriginAreIntegratedInXy) {
  reset_state();
  control().coord_system = kCoordPolar;
  control().problem_type = kProblemMagnetodynamic;
  control().field_freq = 0.0f;
  evals::test::Grid g;
  g.nx = 2;
  g.ny = 2;
  g.x0 = g.y0 = -0.1;
  g.x1 = g.y1 = 0.1;
  evals::test::GridModel m = evals::test::make_grid(g);
  const int se = m.se_keys[0];
  model::db().se_table.conduc[static_cast<std::size_t>(se)] = kSigma;
  model::db().se_table.curd_re[static_cast<std::size_t>(se)] = 2.0f * kSigma;  // E = 2 V/m
  evals::test::set_potential([](double, double) { return 0.0; });
  double loss = 0.0, current = 0.0;
  for (const auto& [cell, keys] : m.cell_elements) {
    for (int e : keys) {
      const Loss l = loss_of(e);
      loss += l.loss;
      current += l.re;
    }
  }
  EXPECT_NEAR(loss, kSigma * 4.0 * 0.04, 1e-4 * kSigma * 4.0 * 0.04);
  EXPECT_NEAR(current, kSigma * 2.0 * 0.04, 1e-4 * kSigma * 2.0 * 0.04);
}

// An element whose nodes run clockwise: its points are integrated with their determinant, and
// the report names it (the report's text used to be formatted from a string already gone).
TEST(EleLossCom, AClockwiseElementIsReported) {
  reset_state();
  control().coord_system = kCoordCartesian;
  control().problem_type = kProblemMagnetodynamic;
  control().field_freq = 100.0f;
  const auto m = conductor_grid(0.0, 0.2, 0.0, 0.1);
  auto& nt = model::db().nod_table;
  for (int n = 1; n <= nt.hwm; ++n) nt.x[static_cast<std::size_t>(n)] *= -1.0f;
  evals::test::set_potential([](double, double) { return 3e-6; });
  auto sink = std::make_unique<Shown>();
  Shown& shown = *sink;
  state().base.messages = std::move(sink);
  const Loss l = loss_of(m.cell_elements.at({0, 0})[0]);
  EXPECT_EQ(l.not_conductor, 0);
  EXPECT_NE(std::find(shown.texts.begin(), shown.texts.end(),
                      " Element has negative det. in \"EL_CURR \" !"),
            shown.texts.end());
}

}  // namespace
}  // namespace ele_loss_com_test
}  // namespace quelm::calc
