// The machine data mask MFPM_ROT of the rotor identification's Ld/Lq step at the screen (mode
// < 0), from a recorded session played back: the model's values shown under the title of the
// identification's text entry, the question answered Yes, every value typed, the question
// answered No, and the typed values taken over as the script's records would be. The field
// winding typed as the model's only winding leaves no stator winding, which ends the step there.
// Without the air-gap radius the step asks for the middle of the air gap; a batch run does not.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/ident/rotor/rotid_ldlq_step.h"
#include "io/files/dir_file_names.h"
#include "model/runs/multi_ctrl.h"
#include "msk/mask_front.h"
#include "msk/mask_library.h"
#include "msk/msk_state.h"
#include "qsl/qsl_fixture.h"
#include "support/fake_terminal.h"
#include "ui/stagemenus/stage_menu_log.h"

namespace quelm::calc::test {
namespace rotid_ldlq_mask_test {
namespace {

// A quarter of a small machine (mm): rotor iron, an air gap with one conductor region, stator
// iron; one winding; the sector edges periodic.
constexpr const char* kModel = R"(
new_model_force('ridmask', 'one winding')
global_unit('mm')
cosys('polar')
local function arc(r) local x1, y1 = pd2c(r, 0) local x2, y2 = pd2c(r, 90) nc_circle(x1, y1, x2, y2, 0) end
local function radial(r1, r2, a)
  local x1, y1 = pd2c(r1, a) local x2, y2 = pd2c(r2, a) nc_line(x1, y1, x2, y2, 0)
end
ndt(4.0)
for _, r in ipairs({10, 40, 42.5, 60}) do arc(r) end
for _, a in ipairs({0, 90}) do radial(10, 40, a) radial(40, 42.5, a) radial(42.5, 60, a) end
create_mesh()
local x, y = pd2c(25, 45)
def_mat_fm(x, y, "blue", 1000, 100)
x, y = pd2c(50, 45)
def_mat_fm(x, y, "blue", 1000, 100)
x, y = pd2c(41.25, 45)
def_new_wdg(x, y, 'yellow', 'A', 10, 0, 'wi')
def_bcond_tp(10, 0, 60, 0, 0, 60, 0, 10, 4)
def_bcond_vpo(60, 0, 0, 60)
)";

// The screen's messages, with the message line kept.
class AtTheScreen : public msk::ScreenMessages {
 public:
  explicit AtTheScreen(std::vector<std::string>& texts) : texts_(texts) {}
  void write_mess(std::string_view text) override { texts_.emplace_back(text); }

 private:
  std::vector<std::string>& texts_;
};

class RotidLdLqMask : public qsl::test::QslFixture {
 protected:
  void start_screen() {
    term_ = quelm::test::install_fake_terminal();
    msk::mskinit("MFPM_ROT");
    state().base.messages = std::make_unique<AtTheScreen>(messages_);
  }
  bool said(std::string_view text) const {
    for (const std::string& m : messages_)
      if (m == text) return true;
    return false;
  }
  std::shared_ptr<quelm::test::FakeTerminalData> term_;
  std::vector<std::string> messages_;
};

// A standard data file that is there and refused ends the step with its own status and the
// refusal said, before the mask and before any solution; the machine data stay as the model
// has them. Before, the step went on with the values it had, as without the file.
TEST_F(RotidLdLqMask, ARefusedStandardDataFileEndsTheStep) {
  quelm::test::ScratchDir dir;
  dir.enter();
  ASSERT_EQ(run(kModel), "") << log();
  start_screen();
  const std::string sda = io::file_name_curdir("SDA");
  quelm::test::write_file(sda, "001\tStrom:\t20\n" + std::string((1u << 20) + 1, '1') + "\n");
  MachineParam& m = *state().base.machine;
  m.num_pol_pair = 3;
  float phi_d = 0.0f, phi_q = 0.0f;
  std::int32_t t_start = 0;
  int result = -1;
  ASSERT_EQ(call([&] {
              result = ld_lq_ident_rot_id(phi_d, phi_q, t_start, RotidMachineRec{},
                                          RotidOperatingRec{}, 1);
            }),
            "");
  EXPECT_EQ(result, kRotidLdLqStandardData);
  EXPECT_TRUE(said("Error in File-data, no setting taken (line 2 of " + sda +
                   " is longer than 1048576 characters)"));
  EXPECT_EQ(m.num_pol_pair, 3);
  EXPECT_FLOAT_EQ(phi_d, -1.0f);  // no d axis searched
}

TEST_F(RotidLdLqMask, TypedValuesAreTakenOverAndTheFieldWindingLeavesNoStatorWinding) {
  quelm::test::ScratchDir dir;
  dir.enter();
  ASSERT_EQ(run(kModel), "") << log();
  start_screen();
  // VAL_1 .. VAL_14: 20 A RMS, beta 30 degrees, 3 rotor angles, radius 41.25 mm, 2 pole pairs,
  // 1 pole, 24 slots, field winding 1, 1e-4 H, 120 mm, no skew, 2 branches, 7 turns.
  const double typed[] = {20, 30, 3, 41.25, 2, 1, 24, 1, 1e-4, 120, 0, 0, 2, 7};
  ui::test::StageLog session("MFPM_ROT");
  session.question("YN", 2);
  for (int i = 0; i < 14; ++i) session.real("VAL_" + std::to_string(i + 1), typed[i]);
  session.question("YN", 1);
  session.play(dir, "ridmask.MLO");

  float phi_d = 0.0f, phi_q = 0.0f;
  std::int32_t t_start = 0;
  const RotidMachineRec machine{};
  const RotidOperatingRec operating{};
  int result = -1;
  ASSERT_EQ(call([&] {
              result = ld_lq_ident_rot_id(phi_d, phi_q, t_start, machine, operating, -1);
            }),
            "");
  EXPECT_TRUE(session.all_read());
  EXPECT_EQ(result, kRotidLdLqNoWdg);
  EXPECT_TRUE(said(" This model has no stator winding "));
  const MachineParam& m = *state().base.machine;
  EXPECT_FLOAT_EQ(m.fc_radius, 0.04125f);
  EXPECT_EQ(m.num_pol_pair, 2);
  EXPECT_EQ(m.npols_gen, 1);
  EXPECT_EQ(m.tot_num_slot, 24);
  EXPECT_FLOAT_EQ(state().calc.multi_ctrl->first_beta, 30.0f);
  // The mask on the screen: the title of the identification's text entry.
  bool titled = false;
  for (int row = 1; row <= 24; ++row)
    titled = titled || quelm::test::screen_row(row).find("Rotor-Identifikation") != std::string::npos;
  EXPECT_TRUE(titled);
}

TEST_F(RotidLdLqMask, WithoutTheAirGapRadiusTheUserIsAskedForItOnlyAtTheScreen) {
  quelm::test::ScratchDir dir;
  dir.enter();
  ASSERT_EQ(run(kModel), "") << log();
  RotidMachineRec machine{};
  machine.pole_pairs = 2;
  machine.poles_model = 1;
  machine.slots = 24;
  RotidOperatingRec operating{};
  operating.current = 10.0f;  // r_airgap 0: the model names no air gap
  float phi_d = 0.0f, phi_q = 0.0f;
  std::int32_t t_start = 0;
  int asked = 0;
  const AirgapCirclePick pick = [&](float&) {
    ++asked;
    return false;  // the user leaves the arc input
  };
  // A batch run: no question, the step ends for want of air-gap elements.
  int result = -1;
  ASSERT_EQ(call([&] {
              result = ld_lq_ident_rot_id(phi_d, phi_q, t_start, machine, operating, 1, pick);
            }),
            "");
  EXPECT_EQ(result, kRotidLdLqNoAirgap);
  EXPECT_EQ(asked, 0);
  // At the screen the arc is asked for.
  start_screen();
  ASSERT_EQ(call([&] {
              result = ld_lq_ident_rot_id(phi_d, phi_q, t_start, machine, operating, 1, pick);
            }),
            "");
  EXPECT_EQ(result, kRotidLdLqNoAirgap);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(said(" No airgap-elements found "));
}

}  // namespace
}  // namespace rotid_ldlq_mask_test
}  // namespace quelm::calc::test
