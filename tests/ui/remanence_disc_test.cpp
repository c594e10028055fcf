// The remanence a magnetising field leaves, checked on the field it then excites: a disc of
// linear iron in a uniform field is magnetised from B (maximum remanence 1.0 T, the preset
// fourth-quadrant permeability 1.05) and solved again without the field. A uniformly magnetised
// cylinder has the demagnetising factor 1/2 in the plane: B = Br / (1 + mu_r) = 0.488 T inside.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "../qsl/qsl_fixture.h"
#include "base/control_state.h"
#include "grf/replayed_picks.h"
#include "grf/view_hooks.h"
#include "model/materials/material_state.h"
#include "msk/mask_front.h"
#include "support/fake_terminal.h"
#include "ui/stagemenus/remanence_menu.h"

namespace quelm::ui {
namespace remanence_disc_test {
namespace {

class RemanenceDisc : public qsl::test::QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    term = quelm::test::install_fake_terminal();
    auto owned = std::make_unique<grf::test::ReplayedPicks>();
    picks = owned.get();
    grf::install_view_hooks(std::move(owned));
    msk::open_mask("MFMENU", 0);  // a screen shown: the questions are asked
  }
  double number(const std::string& expression) { return std::stod(eval(expression)); }
  std::shared_ptr<quelm::test::FakeTerminalData> term;
  grf::test::ReplayedPicks* picks = nullptr;
};

TEST_F(RemanenceDisc, TheDemagnetisedDiscHoldsHalfTheRemanenceOverOnePlusMuR) {
  // A disc of radius 20 mm in a box of 800 mm: the box's zero potential lowers the disc's own
  // field by (20/400)^2 only.
  ASSERT_EQ(run(R"(
    new_model_force('disc', 'magnetised disc')
    global_unit('mm')
    cosys('cartesian')
    ndt(1)
    nc_circle(20, 0, -20, 0, 0)
    nc_circle(-20, 0, 20, 0, 0)
    -- An air ring grades the mesh from the disc to the box.
    ndt(3)
    nc_circle(80, 0, -80, 0, 0)
    nc_circle(-80, 0, 80, 0, 0)
    ndt(20)
    nc_rec(-400, -400, 400, 400, "----", 0)
    create_mesh()
    def_mat_fm(0, 0, "blue", 100, 100)
    -- The magnetising field: By 2 T between the left and the right side, about 3 T in the iron,
    -- well above the maximum remanence everywhere.
    def_bcond_vpc(-400, -400, -400, 400, 1.6, 0)
    def_bcond_vpo(400, -400, 400, 400)
    calc_field_single({maxit = 1})
  )"), "");
  const double b_on = number("select(1, induc_xy(0, 0))");
  ASSERT_GT(b_on, 2.0) << "the iron gathers the field";

  // From B (No), isotropic, Brem 1.0 T, the recoil permeability kept; the disc picked.
  model::MagnetisingParams& p = model::material_state().magnetising;
  term->type(std::string(" \r") + "\r" + "1.0\r" + "\r");
  picks->pick(0.001f, 0.001f);
  picks->pick(0.0f, 0.0f, 46);
  fem_remanence();
  EXPECT_TRUE(term->input.empty());
  EXPECT_FLOAT_EQ(p.max_remanence, 1.0f);
  EXPECT_FLOAT_EQ(p.mu_r_4th, 1.05f);

  // Without the field: zero potential all round.
  ASSERT_EQ(run(R"(
    def_bcond_vpo(-400, -400, -400, 400)
    calc_field_single({maxit = 1})
  )"), "");
  const double expected = 1.0 / (1.0 + 1.05);
  for (const char* at : {"0, 0", "10, 0", "0, -10", "-7, 7"}) {
    SCOPED_TRACE(at);
    EXPECT_NEAR(number(std::string("select(1, induc_xy(") + at + "))"), expected, 0.03 * expected);
  }
  // Outside, the field of a line dipole: weaker than inside and falling with the distance.
  EXPECT_LT(number("select(1, induc_xy(60, 0))"), 0.5 * expected);
}

}  // namespace
}  // namespace remanence_disc_test
}  // namespace quelm::ui
