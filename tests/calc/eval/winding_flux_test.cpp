// Flux linkage of a winding from the solved potential, and the element eddy-current evaluation.
#include "calc/eval/winding_flux.h"

#include <gtest/gtest.h>

#include "base/control_state.h"
#include "calc/asyn/ele_loss_com.h"
#include "calc/grid_model.h"
#include "model/db/db_subregions_windings.h"

namespace quelm::calc {
namespace {

// Two superelements of one cell each (1 m x 1 m), each the only member of a subregion; both
// subregions belong to one winding, the second with the opposite current direction.
class WindingFlux : public ::testing::Test {
 protected:
  void SetUp() override {
    control().coord_system = kCoordCartesian;
    evals::test::Grid g;
    g.nx = 2;
    g.ny = 1;
    g.x1 = 2.0;
    g.cell_se = [](int i, int) { return i; };
    grid = evals::test::make_grid(g);
    model::nxt_wbkey(wb);
    model::WbFields w;
    w.nturns = 10.0f;
    w.volt_re = 7.0f;
    model::writ_wb(wb, w);
    for (int i = 0; i < 2; ++i) {
      int sr = 0;
      model::nxt_srkey(sr);
      model::SrFields f;
      f.type = 1;
      f.curdir = i == 0 ? 1 : -1;
      f.wbkey = wb;
      model::writ_sr(sr, f);
      const int se = grid.se_keys[static_cast<std::size_t>(i)];
      model::add_se_to_sr(sr, se);
      model::db().se_table.srkey[static_cast<std::size_t>(se)] = static_cast<std::int16_t>(sr);
      model::add_sr_to_wb(wb, sr);
    }
  }
  evals::test::GridModel grid;
  int wb = 0;
};

TEST_F(WindingFlux, SumsSenseTimesTurnsTimesMeanPotentialAndKeepsDefinedVoltages) {
  // A = x: mean 0.5 over the first cell, 1.5 over the second.
  evals::test::set_potential([](double x, double) { return x; });
  float flux = 0.0f, flux_im = 9.0f;
  lua_flux_winding_wk(wb, flux, flux_im);
  EXPECT_NEAR(flux, 0.001f * 10.0f * (0.5f - 1.5f), 1e-7);
  EXPECT_EQ(flux_im, 0.0f);
  EXPECT_EQ(model::db().wb_table.volt_re[static_cast<std::size_t>(wb)], 7.0f);
}

TEST_F(WindingFlux, TimeHarmonicSolutionsStoreTheInducedVoltage) {
  control().problem_type = kProblemMagnetodynamic;
  control().field_freq = 100.0f;
  evals::test::set_potential([](double x, double) { return x; },
                             [](double, double) { return 0.2; });
  float flux = 0.0f, flux_im = 0.0f;
  lua_flux_winding_wk(wb, flux, flux_im);
  EXPECT_NEAR(flux, -0.01f, 1e-7);
  EXPECT_NEAR(flux_im, 0.0f, 1e-7);  // 0.2 in both subregions, opposite senses
  EXPECT_NEAR(model::db().wb_table.volt_re[static_cast<std::size_t>(wb)], 100.0f * -10.0f, 1e-3);
}

TEST_F(WindingFlux, EddyCurrentOfAnElementFromItsMeanPotential) {
  control().problem_type = kProblemMagnetodynamic;
  control().field_freq = 100.0f;
  const int se = grid.se_keys[0];
  model::db().se_table.conduc[static_cast<std::size_t>(se)] = 1e6f;
  evals::test::set_potential([](double, double) { return 0.0; },
                             [](double, double) { return 1e-6; });
  const int e = grid.cell_elements.at({0, 0})[0];  // a triangle of 0.5 m2
  float loss = 0.0f, re = 0.0f, im = 0.0f;
  int error = 1;
  calc_ele_loss_com(e, loss, re, im, error);
  EXPECT_EQ(error, 0);
  // I = w s (integral of A_im) = 100 x 1e6 x 0.5e-6 = 50 A; loss s w^2 |A|^2 area = 5e-3 W/m.
  EXPECT_NEAR(re, 50.0f, 1e-3);
  EXPECT_NEAR(im, 0.0f, 1e-4);
  EXPECT_NEAR(loss, 5e-3f, 1e-7);
  calc_ele_loss_com(999, loss, re, im, error);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(loss, 0.0f);
}

}  // namespace
}  // namespace quelm::calc
