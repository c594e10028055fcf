// The choice of a colour plot played from input logs: RETURN of the quantity menu cancels, the
// default range leaves both limits 0 and blank, a set range is asked until its minimum lies
// below its maximum (and is remembered for |B|), the demagnetisation limit is kept positive.
#include "ui/stagemenus/colour_grad_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/fieldplot/field_plot_state.h"
#include "msk/mask_fixture.h"
#include "stage_menu_log.h"

namespace quelm::ui {
namespace colour_grad_options_test {
namespace {

class Kept : public MessageSink {
 public:
  explicit Kept(std::vector<std::string>& texts) : texts_(texts) {}
  void write_mess(std::string_view text) override { texts_.emplace_back(text); }
  bool unattended_run() override { return false; }

 private:
  std::vector<std::string>& texts_;
};

class ColourGradOptions : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MF_CGRAD");
    dir.enter();
    state().base.messages = std::make_unique<Kept>(messages);
    control().problem_type = kProblemMagnetostatic;
  }
  static std::string cells(int row, int col, int width) {
    return screen_row(row).substr(static_cast<std::size_t>(col - 1),
                                  static_cast<std::size_t>(width));
  }
  struct Result {
    int quantity = 0, region = 1, range = 0, cancel = -1;
    float low = 7.0f, high = 9.0f, limit = 0.0f;
  };
  Result run(const test::StageLog& log, int quantity = 0) {
    log.play(dir, "grad.MLO");
    Result r;
    r.quantity = quantity;
    colour_grad_options(r.quantity, r.region, r.range, r.low, r.high, r.limit, r.cancel);
    EXPECT_TRUE(log.all_read());
    return r;
  }

  quelm::test::ScratchDir dir;
  std::vector<std::string> messages;
};

TEST_F(ColourGradOptions, ReturnCancelsAndTheDefaultRangeIsBlank) {
  {
    test::StageLog log("MF_CGRAD");
    log.menu(kGradReturnStatic);
    const Result r = run(log);
    EXPECT_EQ(r.cancel, 1);
  }
  {
    test::StageLog log("MF_CGRAD");
    log.menu(3);
    log.integer("REGION", 2).integer("RANGE", 1);
    const Result r = run(log);
    EXPECT_EQ(r.cancel, 0);
    EXPECT_EQ(r.quantity, 3);
    EXPECT_EQ(r.region, 2);
    EXPECT_EQ(r.range, 0);
    EXPECT_FLOAT_EQ(r.low, 0.0f);
    EXPECT_FLOAT_EQ(r.high, 0.0f);
    EXPECT_EQ(cells(7, 45, 11), "           ");
    EXPECT_EQ(cells(8, 45, 11), "           ");
    EXPECT_EQ(cells(4, 45, 14), " Losses       ");
  }
}

// A set range with the minimum not below the maximum is asked again; the |B| range is the
// preset of the next |B| plot.
TEST_F(ColourGradOptions, ASetRangeIsAskedUntilItIsOrdered) {
  test::StageLog log("MF_CGRAD");
  log.menu(1);
  log.integer("REGION", 1).integer("RANGE", 2).real("LOW", 1.5).real("HIGH", 1.5);
  log.real("LOW", 0.2).real("HIGH", 1.8);
  const Result r = run(log);
  EXPECT_EQ(r.range, 1);
  EXPECT_FLOAT_EQ(r.low, 0.2f);
  EXPECT_FLOAT_EQ(r.high, 1.8f);
  EXPECT_EQ(std::count(messages.begin(), messages.end(),
                       "Max. value must be greather than min. value!!"),
            1);
  EXPECT_FLOAT_EQ(calc::field_plots().gradation.b_low, 0.2f);
  EXPECT_FLOAT_EQ(calc::field_plots().gradation.b_high, 1.8f);
}

// The demagnetisation asks its lower limit of |H/Hc| and keeps it positive; no range is asked.
TEST_F(ColourGradOptions, TheDemagnetisationLimitIsPositive) {
  test::StageLog log("MF_CGRAD");
  log.menu(2);
  log.integer("REGION", 1).real("LOW", -0.3);
  const Result r = run(log);
  EXPECT_FLOAT_EQ(r.limit, 0.3f);
  EXPECT_EQ(cells(6, 45, 15), "               ");
}

// The AC menu has its own quantities and its RETURN at 10.
TEST_F(ColourGradOptions, TheAcMenu) {
  control().problem_type = kProblemMagnetodynamic;
  msk::open_mask("MF_CGRAC", 0);
  test::StageLog log("MF_CGRAC");
  log.menu(kGradReturnAc);
  EXPECT_EQ(run(log).cancel, 1);
  test::StageLog eddy("MF_CGRAC");
  eddy.menu(2);
  eddy.integer("REGION", 1);
  const Result r = run(eddy);
  EXPECT_EQ(r.quantity, 2);
  EXPECT_EQ(cells(4, 45, 14), " Eddy currents");
}

}  // namespace
}  // namespace colour_grad_options_test
}  // namespace quelm::ui
