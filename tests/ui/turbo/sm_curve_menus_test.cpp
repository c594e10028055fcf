// The no-load characteristic's mask: the texts of the magnetization chosen in the
// characteristics menu, shown whole beside their labels.
#include <gtest/gtest.h>

#include <string>

#include "base/program_state.h"
#include "model/turbo/sm_model_common.h"
#include "msk/mask_fixture.h"
#include "../stagemenus/stage_menu_log.h"
#include "support/test_support.h"
#include "ui/turbo/sm_curve_menus.h"

namespace quelm::ui {
namespace sm_curve_menus_test {
namespace {

class SmNoLoadMask : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    reset_state();
    start("MFBCON");
    dir.enter();
  }
  void TearDown() override { reset_state(); }

  quelm::test::ScratchDir dir;
};

TEST_F(SmNoLoadMask, TheMagnetizationTextsStandWholeBesideTheirLabels) {
  struct Case {
    int magnetization;
    const char* by;       // after "No-load magnetization by"
    const char* nominal;  // after "Nominal value of"
  };
  const Case cases[] = {
      {1, " Exciter current DC", " No-load excitercurrent"},
      {2, " Stator current in d-axis", " Stator current"},
      {3, " Stator current in q-axis", " Stator current"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.magnetization);
    model::sm().ll_magnetization = c.magnetization;
    model::sm().ll_plot_points = 0;
    test::StageLog log("SM_LEERL");
    log.menu(2);  // QUIT / RETURN
    log.play(dir, "leerl.MLO");
    int item = 0;
    sm_menu_leerlauf(item, 1);
    EXPECT_TRUE(log.all_read());
    const std::string row6 = screen_row(6), row7 = screen_row(7);
    EXPECT_EQ(row6.substr(3, 24), "No-load magnetization by") << row6;
    EXPECT_EQ(row6.substr(33, std::string(c.by).size() + 1), std::string(c.by) + " ") << row6;
    EXPECT_EQ(row7.substr(15, std::string(c.nominal).size() + 1), std::string(c.nominal) + " ") << row7;
  }
}

}  // namespace
}  // namespace sm_curve_menus_test
}  // namespace quelm::ui
