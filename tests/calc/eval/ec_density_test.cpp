// The eddy-current density at a point of a massive conductor: in a time-harmonic solution the
// driving field of its subregion (the solution's conductor unknown), whatever current the
// subregion is given; in a static one the density its current impresses.
#include "calc/eval/ec_density.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/grid_model.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/windings/winding_tables.h"
#include "ts/ts_state.h"

namespace quelm::calc {
namespace ec_density_test {
namespace {

constexpr float kSigma = 58e6f;

TEST(EcDensity, AMassiveConductorIsDrivenByItsSubregionsField) {
  struct Case {
    int coord;
    double x0;  // the cell's lower left corner (x in cartesian, r in polar models)
  };
  for (const Case c : {Case{kCoordCartesian, 0.0}, Case{kCoordPolar, 0.05}}) {
    SCOPED_TRACE(c.coord);
    reset_state();
    control().coord_system = c.coord;
    control().problem_type = kProblemMagnetodynamic;
    control().field_freq = 314.159f;
    evals::test::Grid g;
    g.nx = 1;
    g.ny = 1;
    g.x0 = c.x0;
    g.x1 = c.x0 + 0.01;
    g.y0 = 0.0;
    g.y1 = 0.02;
    const evals::test::GridModel m = evals::test::make_grid(g);
    evals::test::set_potential([](double, double) { return 0.0; });
    const int se = m.se_keys[0];
    const auto S = static_cast<std::size_t>(se);
    model::SeTable& st = model::db().se_table;
    st.conduc[S] = kSigma;
    int sr = 0;
    model::nxt_srkey(sr);
    model::SrFields f;
    f.type = model::kWdgBarCurrent;
    model::writ_sr(sr, f);
    model::add_se_to_sr(sr, se);
    st.srkey[S] = static_cast<std::int16_t>(sr);
    st.cond_typ[S] = static_cast<std::int16_t>(model::kWdgBarCurrent);
    model::SrTable& t = model::db().sr_table;
    const auto R = static_cast<std::size_t>(sr);
    t.cur_re[R] = 1000.0f;  // the bar's current, A
    t.cur_im[R] = 0.0f;
    t.volt_re[R] = 0.02f;  // its driving field, V/m
    t.volt_im[R] = -0.01f;
    const int e = m.cell_elements.at({0, 0})[0];
    int kind = 0;
    float xw = 0.0f, yw = 0.0f, jr = 0.0f, ji = 0.0f;
    calc_ec_density(e, kind, 0.3333f, 0.3333f, xw, yw, jr, ji);
    EXPECT_EQ(kind, model::kWdgBarCurrent);
    EXPECT_NEAR(jr, kSigma * 0.02, 1e-3 * kSigma * 0.02);
    EXPECT_NEAR(ji, -kSigma * 0.01, 1e-3 * kSigma * 0.01);
  }
}

// In the transient state the density of a conductor without a winding is -sigma dA/dt, the
// potential of the step less that of the step before (the second column) over the step, as
// the step solves it, and its superelement's velocity adds nothing (the step's conductors move
// with the mesh): A = 1e-3 y + c, c 5e-6 now and 3e-6 before, gives -sigma 2e-3 / dt with a
// flux density of 1e-3 T and 10 m/s across it. A held node (constraint code 1) keeping a saved
// potential in the second column counts as unchanged.
TEST(EcDensity, TheTransientStateTakesMinusTheChangeOfThePotentialOverTheStep) {
  constexpr double kDt = 1e-3;
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "a held node" : "free nodes");
    reset_state();
    control().coord_system = kCoordCartesian;
    control().problem_type = kProblemTransient;
    control().field_freq = 0.0f;
    ts::ts_state().dt = static_cast<float>(kDt);
    evals::test::Grid g;
    g.nx = 1;
    g.ny = 1;
    g.x1 = 0.01;
    g.y1 = 0.02;
    const evals::test::GridModel m = evals::test::make_grid(g);
    evals::test::set_potential([](double, double y) { return 1e-3 * y + 5e-6; },
                               [](double, double y) { return 1e-3 * y + 3e-6; });
    const auto S = static_cast<std::size_t>(m.se_keys[0]);
    model::SeTable& st = model::db().se_table;
    st.conduc[S] = kSigma;
    st.vel_sys[S] = 0;
    st.velo_1[S] = 10.0f;
    st.velo_2[S] = 10.0f;
    model::NodTable& nt = model::db().nod_table;
    int held_node = 0;
    if (held) {
      // The node at the origin, where A = 5e-6 now: held at it, with 0.25 saved.
      for (int n = 1; n <= nt.hwm && held_node == 0; ++n)
        if (nt.in_use(n) && nt.x[static_cast<std::size_t>(n)] == 0.0f && nt.y[static_cast<std::size_t>(n)] == 0.0f)
          held_node = n;
      ASSERT_NE(held_node, 0);
      nt.bc[static_cast<std::size_t>(held_node)] = 1;
      nt.vp_im[static_cast<std::size_t>(held_node)] = 0.25f;
    }
    for (const int e : m.cell_elements.at({0, 0})) {
      int kind = -1;
      float xw = 0.0f, yw = 0.0f, jr = 0.0f, ji = 1.0f;
      calc_ec_density(e, kind, 0.3333f, 0.3333f, xw, yw, jr, ji);
      EXPECT_EQ(kind, 0);
      EXPECT_EQ(ji, 0.0f);
      if (!held) {
        EXPECT_NEAR(jr, -kSigma * 2e-6 / kDt, 1e-3 * kSigma * 2e-6 / kDt);
      } else {
        // The held corner (a node of both triangles) has no change: a third of the free one
        // is lost at the centre.
        EXPECT_NEAR(jr, -kSigma * 2e-6 / kDt * 2.0 / 3.0, 1e-3 * kSigma * 2e-6 / kDt);
      }
    }
  }
}

// A static solution gives a massive conductor no field: it shows the density its current
// impresses (the superelement's), not sigma times that current nor a field another solution
// left in its subregion.
TEST(EcDensity, AMassiveConductorOfAStaticSolutionShowsItsImpressedDensity) {
  reset_state();
  control().coord_system = kCoordCartesian;
  control().problem_type = kProblemMagnetostatic;
  control().field_freq = 0.0f;
  evals::test::Grid g;
  g.nx = 1;
  g.ny = 1;
  g.x1 = 0.01;
  g.y1 = 0.02;
  const evals::test::GridModel m = evals::test::make_grid(g);
  evals::test::set_potential([](double, double) { return 0.0; });
  const int se = m.se_keys[0];
  const auto S = static_cast<std::size_t>(se);
  model::SeTable& st = model::db().se_table;
  st.conduc[S] = kSigma;
  st.curd_re[S] = 5e6f;  // 1000 A over 2 cm2
  int sr = 0;
  model::nxt_srkey(sr);
  model::SrFields f;
  f.type = model::kWdgBarCurrent;
  f.cur_re = 1000.0f;
  f.volt_re = 0.02f;  // a field left by a time-harmonic solution
  model::writ_sr(sr, f);
  model::add_se_to_sr(sr, se);
  st.srkey[S] = static_cast<std::int16_t>(sr);
  st.cond_typ[S] = static_cast<std::int16_t>(model::kWdgBarCurrent);
  int kind = 0;
  float xw = 0.0f, yw = 0.0f, jr = 0.0f, ji = 0.0f;
  calc_ec_density(m.cell_elements.at({0, 0})[0], kind, 0.3333f, 0.3333f, xw, yw, jr, ji);
  EXPECT_EQ(kind, model::kWdgBarCurrent);
  EXPECT_NEAR(jr, 5e6f, 1.0f);
  EXPECT_EQ(ji, 0.0f);
}

}  // namespace
}  // namespace ec_density_test
}  // namespace quelm::calc
