// The Psid-Psiq identification of the motor menu: the operating-data mask replayed from an
// input log with its corrections, and the id/iq grid the dialogue lays out for its run.
#include "ui/identdialog/psid_psiq_ident.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "model/runs/multi_ctrl.h"
#include "calc/ident/dialog/ident_currents.h"
#include "calc/ident/dialog/ident_motion.h"
#include "msk/mask_fixture.h"
#include "calc/ident/fastdrivers/psid_psiq_grid.h"
#include "support/test_support.h"
#include "ui/stagemenus/stage_menu_log.h"

namespace quelm::ui {
namespace psid_psiq_ident_test {
namespace {

class Said : public MessageSink {
 public:
  explicit Said(std::vector<std::string>& texts) : texts_(texts) {}
  void write_mess(std::string_view text) override { texts_.emplace_back(text); }
  void write_mess_at(int, int, int, std::string_view text) override { texts_.emplace_back(text); }
  void choice_dialog(std::string_view question, int, int& answer) override {
    texts_.emplace_back(question);
    answer = 1;  // no more changes
  }
  bool unattended_run() override { return false; }

 private:
  std::vector<std::string>& texts_;
};

class PsidPsiqMask : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFPM_ROT");
    state().base.messages = std::make_unique<Said>(said);
    control().coord_system = kCoordPolar;
    MachineParam& mp = *state().base.machine;
    mp.move_period = 180.0f;
    mp.num_pol_pair = 1;
    mp.npols_gen = 2;
    mp.arm_length = 100.0f;
  }
  bool was_said(const std::string& text) const {
    for (const std::string& s : said)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> said;
  quelm::test::ScratchDir dir;
};

TEST_F(PsidPsiqMask, TheEnteredValuesAreCorrected) {
  test::StageLog log("MFPM_ROT");
  const double entered[15] = {-100, 0, 100, 0, 1, 0, 5, 100, 20, 0.4, 26.25, 0, 3, 0, 0};
  for (int k = 1; k <= 15; ++k) log.real("VAL_" + std::to_string(k), entered[k - 1]);
  log.real("GENNUT", 1500);
  log.play(dir, "mask.MLO");
  PsiOperatingData op;
  ASSERT_TRUE(psid_psiq_operating_mask(op, 1));
  EXPECT_TRUE(log.all_read());
  const calc::IdentGrid& ig = *state().calc.ident_grid;
  const MachineParam& mp = *state().base.machine;
  // maxiq, miniq, maxid, minid, delta_id, delta_iq
  EXPECT_FLOAT_EQ(ig.psi_ranges[2], 0.0f) << "exchanged";
  EXPECT_FLOAT_EQ(ig.psi_ranges[3], -100.0f);
  EXPECT_FLOAT_EQ(ig.psi_ranges[0], 100.0f);
  EXPECT_FLOAT_EQ(ig.psi_ranges[4], 100.0f / 15.0f) << "100 steps become 15";
  EXPECT_FLOAT_EQ(ig.psi_ranges[5], 100.0f) << "0 becomes the span";
  EXPECT_FLOAT_EQ(mp.num_par_wdgs, 1.0f);
  EXPECT_FLOAT_EQ(mp.arm_length, 1.0f) << "a length of 0 becomes 1";
  EXPECT_EQ(mp.num_pol_pair, 3);
  EXPECT_EQ(mp.npols_gen, 2) << "poles 0 become 2";
  EXPECT_FLOAT_EQ(mp.move_period, 120.0f);
  EXPECT_TRUE(was_said("2 X TAU_POL  from file.poc corrected"));
  EXPECT_TRUE(was_said("Internal Skewing"));
  EXPECT_FLOAT_EQ(mp.fc_radius, 0.02625f);
  EXPECT_FLOAT_EQ(mp.speed, 1500.0f);
  EXPECT_FLOAT_EQ(mp.skew_angle, 5.0f);
  EXPECT_EQ(mp.nskew, 100);
  EXPECT_TRUE(was_said("Would you like to change motor data ? ( Yes/No )"));
  EXPECT_TRUE(op.read);
  EXPECT_FALSE(op.reluctance) << "the model has magnets";
}

// A rotation entered without speed runs at 3000 1/min, as the script road does, and the
// runs take their voltages from that speed.
TEST_F(PsidPsiqMask, ARotationWithoutSpeedRunsAt3000) {
  test::StageLog log("MFPM_ROT");
  const double entered[15] = {0, -100, 100, 0, 10, 10, 0, 100, 20, 0.4, 26.25, 0, 3, 0, 0};
  for (int k = 1; k <= 15; ++k) log.real("VAL_" + std::to_string(k), entered[k - 1]);
  log.real("GENNUT", 0);
  log.play(dir, "mask.MLO");
  PsiOperatingData op;
  ASSERT_TRUE(psid_psiq_operating_mask(op, 1));
  EXPECT_FLOAT_EQ(state().base.machine->speed, 3000.0f);
  EXPECT_FLOAT_EQ(state().calc.multi_ctrl->calc_speed, 3000.0f);
}

// Limits and steps the slot holds no value for are offered from the current of the last
// identification: 1 A after start-up, the identification current after an Ld-Lq dialogue.
TEST_F(PsidPsiqMask, EmptyLimitsOfferTheLastIdentificationCurrent) {
  struct Case {
    const char* what;
    float ld_lq_current;  // 0: no identification before
    const char* minid_shown;
    const char* maxiq_shown;
  };
  const Case cases[] = {
      {"after start-up", 0.0f, "  -1.00000    ", "   1.00000    "},
      {"after an Ld-Lq identification at 12.5 A", 12.5f, "  -12.5000    ", "   12.5000    "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    *state().calc.ident_currents = calc::IdentCurrents{};
    if (c.ld_lq_current > 0.0f) calc::ldlq_motion_currents(c.ld_lq_current);
    test::StageLog log("MFPM_ROT");
    const double entered[15] = {0, -10, 10, 0, 5, 5, 0, 0, 20, 1, 26.25, 100, 2, 4, 0};
    for (int k = 1; k <= 15; ++k) log.real("VAL_" + std::to_string(k), entered[k - 1]);
    log.real("GENNUT", 1500);
    log.play(dir, "mask.MLO");
    sent.clear();
    PsiOperatingData op;
    ASSERT_TRUE(psid_psiq_operating_mask(op, 1));
    // The values shown before the first answer: VAL_2 (minid) in row 5, VAL_3 (maxiq) in row 6.
    const std::string before = sent.substr(0, sent.find("\x1b[1m"));
    EXPECT_NE(before.find(std::string("5;43H") + c.minid_shown), std::string::npos) << before;
    EXPECT_NE(before.find(std::string("6;43H") + c.maxiq_shown), std::string::npos);
    EXPECT_NE(before.find(std::string("8;43H") + c.minid_shown), std::string::npos) << "delta id";
  }
}

TEST_F(PsidPsiqMask, AnRzModelEndsAtTheMask) {
  control().coord_system = kCoordRz;
  PsiOperatingData op;
  EXPECT_FALSE(psid_psiq_operating_mask(op, 1));
  EXPECT_FALSE(op.read);
}

// The grid of the run from the limits: Id rows, Iq columns.
TEST(PsidPsiqGrid, TheGridOfTheLimits) {
  calc::PsidqGrid g;
  calc::psidq_current_grid(-100, 0, 0, 100, 25, 50, false, g);
  EXPECT_EQ(g.n_d, 5);
  EXPECT_EQ(g.n_q, 3);
  EXPECT_FALSE(g.column_added) << "the grid holds its zero point";
  EXPECT_FLOAT_EQ(g.beta[0][0], -90.0f);
  EXPECT_EQ(g.amp[4][0], 0.0f);   // (0, 0): the zero point
  EXPECT_EQ(g.beta[4][0], 0.0f);
  EXPECT_FLOAT_EQ(g.id[4][1], 0.001f);  // next to the q axis
  EXPECT_FLOAT_EQ(g.id[4][2], 0.001f);

  calc::psidq_current_grid(-100, -10, 0, 100, 30, 50, false, g);
  ASSERT_EQ(g.n_d, 5);
  EXPECT_TRUE(g.column_added) << "no Id of 0: a row at 0.001 A for the run";
  const float ids[5] = {-100, -70, -40, -10, 0.001f};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(g.id[static_cast<std::size_t>(i)][1], ids[i]);

  // 0.4 % of the reference magnitude snaps to the axis.
  calc::psidq_current_grid(-0.4, 100, 0, 0, 100.4, 0, false, g);
  EXPECT_EQ(g.id[0][0], 0.0f);
}

}  // namespace
}  // namespace psid_psiq_ident_test
}  // namespace quelm::ui
