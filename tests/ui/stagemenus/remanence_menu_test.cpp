// "PM Magnetization" on a fake terminal with replayed picks: the magnet data asked on MFREMZ1,
// the regions magnetised from their flux density, the start values of every call.
#include "ui/stagemenus/remanence_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "calc/losses/loss_fixture.h"
#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/replayed_picks.h"
#include "grf/view_hooks.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/materials/material_state.h"
#include "msk/mask_front.h"
#include "support/fake_terminal.h"

namespace quelm::ui {
namespace remanence_menu_test {
namespace {

constexpr const char* kOther = " \r";  // the other button of a two-button question

class RemanenceMenu : public testing::Test {
 protected:
  void SetUp() override {
    term = quelm::test::install_fake_terminal();
    auto owned = std::make_unique<grf::test::ReplayedPicks>();
    picks = owned.get();
    grf::install_view_hooks(std::move(owned));
    control().coord_system = kCoordCartesian;
    msk::open_mask("MFCURV", 0);
  }
  calc::test::Region region(float bx, float by, int sr = 0) {
    calc::test::RegionSpec spec;
    spec.nu = 0.001f;
    spec.se.mcv_typ = 1;
    spec.se.srkey = sr;
    return calc::test::add_region(spec, calc::test::uniform_field(bx, by));
  }
  bool shown(const std::string& text) const { return term->output.find(text) != std::string::npos; }
  const model::EleTable& elements() const { return model::db().ele_table; }
  std::shared_ptr<quelm::test::FakeTerminalData> term;
  grf::test::ReplayedPicks* picks = nullptr;
};

// From B: the maximum remanence along the flux density, the preset fourth-quadrant
// permeability; MFREMZ2 never comes. Every call starts isotropic from the angle 0.
TEST_F(RemanenceMenu, FromBTheMaximumRemanenceAlongTheField) {
  model::MagnetisingParams& p = model::material_state().magnetising;
  p = model::MagnetisingParams{};
  p.easy_angle = 30.0f;
  const calc::test::Region r = region(0.6f, 0.8f);
  // From B; ANSMOD kept (isotropic), Brem 1.0 T, the recoil permeability kept.
  term->type(std::string(kOther) + "\r" + "1.0\r" + "\r");
  picks->pick(1.0f, 1.0f);
  picks->pick(0.0f, 0.0f, 46);
  fem_remanence();
  EXPECT_TRUE(term->input.empty());
  EXPECT_TRUE(shown("(1st"));
  EXPECT_FALSE(shown("(4th"));
  EXPECT_TRUE(shown("isotropic"));
  EXPECT_EQ(p.easy_angle, 0.0f);
  EXPECT_FLOAT_EQ(p.max_remanence, 1.0f);
  for (int e : r.elements) {
    const auto k = static_cast<std::size_t>(e);
    EXPECT_NEAR(elements().mag_1[k], 0.6f, 1e-4f);
    EXPECT_NEAR(elements().mag_2[k], 0.8f, 1e-4f);
    EXPECT_NEAR(elements().reluc_1[k], 1.0f / 1.05f, 1e-6f);
  }
  int se = r.se;
  model::SeFields f;
  model::read_se(model::kByKey, se, f);
  EXPECT_EQ(f.mcv_typ, 0) << "a magnet now, linear";
}

TEST_F(RemanenceMenu, TheEndKeyAtTheFirstPickChangesNothing) {
  const calc::test::Region r = region(0.6f, 0.8f);
  term->type(std::string(kOther) + "\r\r\r");
  picks->pick(0.0f, 0.0f, 46);
  fem_remanence();
  EXPECT_TRUE(term->input.empty());
  for (int e : r.elements) EXPECT_EQ(elements().mag_1[static_cast<std::size_t>(e)], 0.0f);
}

}  // namespace
}  // namespace remanence_menu_test
}  // namespace quelm::ui
