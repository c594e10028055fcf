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
// induced field is their difference over the step length, a real field, whatever frequency the
// model holds; equal columns leave the impressed current density alone.
TEST(EleLossCom, TimeStepStateTakesThePotentialChangeOverTheStep) {
  struct Case {
    double a_now, a_before;  // V s / m
    float j0;                // A / m2
    double current, loss;    // of a triangle of 0.01 m2
  };
  const Case cases[] = {
      {3e-6, 3e-6, 5e6f, 5e6 * 0.01, 25e12 / kSigma * 0.01},
      {5e-6, 3e-6, 0.0f, kSigma * 2e-3 * 0.01, kSigma * 4e-6 * 0.01},
      {3e-6, 5e-6, 4e3f, kSigma * 2e-3 * 0.01, kSigma * 4e-6 * 0.01},
  };
  for (const Case& k : cases) {
    reset_state();
    control().coord_system = kCoordCartesian;
    control().problem_type = kProblemTransient;
    control().field_freq = 100.0f;
    ts::ts_state().dt = 1e-3f;
    const auto m = conductor_grid(0.0, 0.2, 0.0, 0.1);
    evals::test::set_potential([&](double, double) { return k.a_now; }, [&](double, double) { return k.a_before; });
    model::db().se_table.curd_re[static_cast<std::size_t>(m.se_keys[0])] = k.j0;
    const Loss l = loss_of(m.cell_elements.at({0, 0})[0]);
    EXPECT_EQ(l.not_conductor, 0);
    EXPECT_NEAR(l.re, k.current, 1e-4 * std::max(1.0, std::fabs(k.current))) << k.a_now << " " << k.j0;
    EXPECT_EQ(l.im, 0.0f) << k.a_now << " " << k.j0;
    EXPECT_NEAR(l.loss, k.loss, 1e-4 * k.loss) << k.a_now << " " << k.j0;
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
