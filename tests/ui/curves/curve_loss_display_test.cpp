// The attached curves with their specific losses, and detaching them all, on a fake terminal.
#include "ui/curves/curve_loss_display.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

#include "base/program_state.h"
#include "model/db/db_curves.h"
#include "model/materials/mc_key_curves.h"
#include "msk/mask_front.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"

namespace quelm::ui {
namespace curve_loss_display_test {
namespace {

using quelm::test::screen_row;

class CurveLossDisplay : public testing::Test {
 protected:
  void SetUp() override {
    term = quelm::test::install_fake_terminal();
    msk::open_mask("MFMENU", 0);
  }
  // Attaches curves "STEEL1" ... with ch = key and cw = 0.5.
  void attach(int count) {
    for (int i = 1; i <= count; ++i) {
      int key = 0, error = 0;
      model::nxt_mckey(key, error);
      model::writ_mc(key, "STEEL" + std::to_string(i), "", "");
      model::add_mc_to_cf(key);
      model::mc_key_curves().mck_ch[static_cast<std::size_t>(key)] = static_cast<float>(key);
      model::mc_key_curves().mck_cw[static_cast<std::size_t>(key)] = 0.5f;
    }
  }
  static std::string mask_name() {
    std::string name;
    int placement = 0;
    msk::get_mask_on_screen(name, placement);
    return name;
  }
  bool shown(const std::string& text) const { return term->output.find(text) != std::string::npos; }
  std::shared_ptr<quelm::test::FakeTerminalData> term;
};

// Slot i of MFSELMCV is row 5 + i: key, name and loss.
TEST_F(CurveLossDisplay, ShowsTheFirstEightCurves) {
  attach(9);
  term->type("\r\r");  // Display, then the key the message waits for
  display_mc_losses();
  EXPECT_EQ(mask_name(), "MFSELMCV");
  EXPECT_TRUE(shown(" Press <RETURN> to continue!!!"));
  const std::string first = screen_row(6);
  EXPECT_EQ(first.substr(7, 4), "   1") << first;
  EXPECT_EQ(first.substr(13, 25), "STEEL1                   ") << first;
  EXPECT_NE(first.substr(46, 12).find("1.500"), std::string::npos) << first;
  const std::string eighth = screen_row(13);
  EXPECT_NE(eighth.find("STEEL8"), std::string::npos) << eighth;
  EXPECT_NE(eighth.substr(46, 12).find("8.500"), std::string::npos) << eighth;
  EXPECT_FALSE(shown("STEEL9"));
}

// Only the slots of attached curves are filled; the others keep the mask's contents.
TEST_F(CurveLossDisplay, EmptySlotsStayAsTheMaskHasThem) {
  attach(3);
  term->type("\r\r");
  display_mc_losses();
  EXPECT_NE(screen_row(8).find("STEEL3"), std::string::npos);
  EXPECT_EQ(screen_row(9).substr(6, 60), std::string(60, ' '));
}

TEST_F(CurveLossDisplay, WithoutCurvesTheActionMaskStays) {
  term->type("\r\r");
  display_mc_losses();
  EXPECT_EQ(mask_name(), "MFMAG");
  EXPECT_TRUE(shown(" No curves attached!!"));
}

TEST_F(CurveLossDisplay, ResetAllDetachesEveryCurve) {
  attach(2);
  term->type(" \r");  // blank steps to "Reset ALL"
  display_mc_losses();
  EXPECT_EQ(model::get_nummc(), 0);
  EXPECT_EQ(mask_name(), "MFMAG");
}

}  // namespace
}  // namespace curve_loss_display_test
}  // namespace quelm::ui
