#include "model/templates/wrapper_templates.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/slot_generators.h"
#include "model/templates/template_state.h"
#include "model/transform/message_log.h"

namespace quelm::model::wrapper_templates_test {
namespace {

// What the slot generator was given: its history record (the generators record the call as
// their own templates STATOR_3 and STATOR_4).
struct Received {
  int slot = 0;
  std::array<float, 30> values{};
  float at(int k) const { return values.at(static_cast<std::size_t>(k - 1)); }
};

class WrapperTemplates : public testing::Test {
 protected:
  void SetUp() override {
    said.clear();
    state().base.messages = std::make_unique<test::MessageLineLog>(said);
    history_before = *state().model.cad_history;
    ipar[0] = 36;
    ipar[1] = 1;
    gpar[2] = 5.0f;
  }
  float& at(int k) { return par.at(static_cast<std::size_t>(k - 1)); }
  Received received() const {
    Received r;
    r.slot = control().model_part_idx;
    if (r.slot >= 1) r.values = state().model.cad_history->slot(r.slot).values;
    return r;
  }
  bool nothing_recorded() const {
    return *state().model.cad_history == history_before && control().model_part_idx == 0;
  }

  std::vector<std::string> said;
  CadParamHistory history_before;
  TplPar par{};
  TplGpar gpar{};
  TplIpar ipar{};
  int ierr = -1;
};

TEST_F(WrapperTemplates, Stator2RewritesItsSlotForTheLayeredGenerator) {
  // RI, RA, T1, T2, T3, HS, SW, KW, node distance, air gap, layers
  par = {40, 70, 1, 0.5f, 2, 10, 3, 1, 2.5f, 0.7f, 2};
  const TplPar given = par;
  nodechain_stator_2(par, gpar, ipar, ierr);
  const Received r = received();
  EXPECT_EQ(r.slot, 1);  // yoke diameter 140 above inside diameter 80: a stator
  const std::array<float, 15> expected = {140, 13.5f, 1, 1.5f, 1.5f, 3.5f, 80, 0,
                                          3,   1,     3, 3,    2,    2.5f, 0.7f};
  for (int k = 1; k <= 15; ++k) EXPECT_FLOAT_EQ(r.at(k), expected.at(k - 1)) << "par " << k;
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(said.empty()) << said.front();
  EXPECT_GT(get_numel(), 0);
  // The caller gets its values back.
  EXPECT_EQ(par, given);
}

TEST_F(WrapperTemplates, LayeredSlotWithoutLayersGetsOneAfterwards) {
  par = {70, 40, 1, 0.5f, 2, 10, 3, 1, 2.5f, 0.7f, 0, 9, 9, 9, 9};
  nodechain_rotor_2(par, gpar, ipar, ierr);
  const Received r = received();
  EXPECT_EQ(r.slot, 2);  // air-gap radius 70 above the yoke radius 40: a rotor
  EXPECT_EQ(r.at(13), 0.0f);
  EXPECT_EQ(at(11), 1.0f);
  for (int k = 12; k <= 15; ++k) EXPECT_EQ(at(k), 0.0f) << k;
}

TEST_F(WrapperTemplates, LayeredSlotTakesTheKeptTemplateSwitch) {
  state().model.templates->tpl_kept_switch = 4;
  state().model.templates->tpl_work_switch = 0;
  par = {40, 70, 1, 0.5f, 2, 10, 3, 1, 2.5f, 0.7f, 2};
  nodechain_stator_2(par, gpar, ipar, ierr);
  EXPECT_EQ(state().model.templates->tpl_work_switch, 4);
}

TEST_F(WrapperTemplates, Rotor3RefusesAnInnerDiameterAboveTheRotor) {
  at(1) = 50;  // DI1
  at(6) = 40;  // DR
  nodechain_rotor_3(par, gpar, ipar, ierr);
  EXPECT_EQ(said, std::vector<std::string>{" Inner Diameter .GT.  Diameter Rotor "});
  EXPECT_EQ(ierr, 1);
  EXPECT_TRUE(nothing_recorded());
  EXPECT_EQ(get_numnc(), 0);
}

TEST_F(WrapperTemplates, Rotor3MapsOntoTheGeneralSlot) {
  struct Case {
    float slot_only;
    float yoke_diam;
  } cases[] = {{0.0f, -30.0f}, {1.0f, 30.0f}, {0.5f, -30.0f}};
  for (const Case& c : cases) {
    reset_state();
    SetUp();
    // The outline only: what the generator receives is recorded whatever it can mesh.
    control().ndchn_with_nodes = 0;
    // DI1, DI2, H, H1, H2, DR, R1, R2, SW, B1, B2, node distance, centre line, slot only, gap
    par = {30, 20, 6, 0.5f, 1, 40, 1.5f, 1, 2, 3, 4, 2.5f, 1, c.slot_only, 0.4f};
    nodechain_rotor_3(par, gpar, ipar, ierr);
    const Received r = received();
    EXPECT_EQ(r.slot, 2);
    const std::array<float, 17> expected = {c.yoke_diam, 40, 6, 0.5f, 1, 2,    1.5f, 1, 3,
                                            4,           2.5f, 1, 0,   0, 0.4f, 0,    0};
    for (int k = 1; k <= 17; ++k)
      EXPECT_FLOAT_EQ(r.at(k), expected.at(k - 1)) << "slot only " << c.slot_only << " par " << k;
    EXPECT_EQ(ierr, 0);
  }
}

TEST_F(WrapperTemplates, Rotor3WithoutSlotCountsBuildsNothing) {
  par = {30, 20, 6, 0.5f, 1, 40, 1.5f, 1, 2, 3, 4, 2.5f, 1, 1, 0.4f};
  for (auto counts : {std::array{0, 1}, std::array{36, 0}}) {
    ipar[0] = counts[0];
    ipar[1] = counts[1];
    nodechain_rotor_3(par, gpar, ipar, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(nothing_recorded());
    EXPECT_TRUE(said.empty());
  }
}

TEST_F(WrapperTemplates, Stator1MapsRadiiOntoTheGeneralSlot) {
  struct Case {
    float rf2, rf1;
    float slot_top;
  } cases[] = {{55, 55, 0.0f}, {56, 55, 1.0f}, {54, 55, 0.0f}};
  for (const Case& c : cases) {
    reset_state();
    SetUp();
    // RI, RH2, RH1, RF2, RF1, RA2, RA1, SW, TW, air gap
    par = {40, 42, 41, c.rf2, c.rf1, 70, 75, 3, 5, 0.6f};
    const TplPar given = par;
    nodechain_stator_1(par, gpar, ipar, ierr);
    const Received r = received();
    EXPECT_EQ(r.slot, 1);
    const std::array<float, 16> expected = {150, 80, c.rf1 - 40, 1, 2, 3, 0, 0,
                                            0,   0,  1,          0, 5, c.slot_top, 0.6f, 0};
    for (int k = 1; k <= 16; ++k)
      EXPECT_FLOAT_EQ(r.at(k), expected.at(k - 1)) << "RF2 " << c.rf2 << " par " << k;
    EXPECT_EQ(par, given);
  }
}

TEST_F(WrapperTemplates, Rotor4HandsItsListOnUnchanged) {
  par = {30, 8, 0.5f, 1, 1.5f, 4, 60, 1, 3, 1, 2, 2, 2, 2.5f, 0.4f};
  const TplPar given = par;
  nodechain_rotor_4(par, gpar, ipar, ierr);
  const Received r = received();
  EXPECT_EQ(r.slot, 2);
  for (int k = 1; k <= 30; ++k) EXPECT_EQ(r.at(k), given.at(static_cast<std::size_t>(k - 1)));
  EXPECT_EQ(ierr, 0);
  EXPECT_GT(get_numel(), 0);
}

TEST_F(WrapperTemplates, TheEmptyConeSystemEntriesChangeNothing) {
  par = {1, 2, 3};
  const TplPar given = par;
  for (TemplateRoutine routine : {&nodechain_rot_motor_1, &nodechain_stat_motor_2,
                                  &nodechain_rot_motor_2, &nodechain_stat_motor_3,
                                  &nodechain_rot_motor_3}) {
    ierr = 7;
    routine(par, gpar, ipar, ierr);
    EXPECT_EQ(ierr, 7);
    EXPECT_EQ(par, given);
    EXPECT_TRUE(nothing_recorded());
    EXPECT_EQ(get_numnc(), 0);
    EXPECT_EQ(get_numel(), 0);
    EXPECT_TRUE(said.empty());
  }
}

// The two-layer generator records the call as its own template STATOR_4, in the history slot
// of the side it builds: a yoke diameter above the inside diameter makes a stator (1), below
// it a rotor (2).
TEST(SlotGenerators, TheLayeredGeneratorRecordsItsOwnTemplateInTheSlotOfItsSide) {
  for (auto [yoke, inside, slot] : {std::array{120, 80, 1}, std::array{80, 120, 2}}) {
    reset_state();
    std::vector<std::string> said;
    state().base.messages = std::make_unique<test::MessageLineLog>(said);
    TplPar par{static_cast<float>(yoke), 8, 0.5f, 1, 1.5f, 2, static_cast<float>(inside),
               0.5f, 2, 3, 4, 4, 2, 1, 0.5f};
    const TplPar given = par;
    TplGpar gpar{};
    TplIpar ipar{};
    ipar[0] = 24;
    ipar[1] = 2;
    int ierr = -1;
    nodechain_s4(par, gpar, ipar, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(said.empty()) << said.front();
    EXPECT_EQ(control().model_part_idx, slot);
    const CadParamHistory::Slot& s = state().model.cad_history->slot(slot);
    EXPECT_EQ(s.ints[0], 24);
    EXPECT_EQ(s.values, given);
    EXPECT_EQ(par, given);
    // The labels are those of STATOR_4.
    EXPECT_TRUE(s.labels[0].text().starts_with("Outer diameter yoke   DO")) << s.labels[0].text();
  }
}

}  // namespace
}  // namespace quelm::model::wrapper_templates_test
