// The fast analytic calculation of the rotor identification: the simulation file read back
// and its tables adapted to the machine data.
#include "calc/ident/rotor/rotid_fast_analytic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/ident/rotor/rotid_state.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/runs/multi_ctrl.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace rotid_fast_analytic_test {
namespace {

class ShownMessages : public MessageSink {
 public:
  void write_mess(std::string_view text) override { shown.emplace_back(text); }
  std::vector<std::string> shown;
};

// The message lines from here on, kept.
ShownMessages& shown_messages() {
  auto owned = std::make_unique<ShownMessages>();
  ShownMessages& sink = *owned;
  state().base.messages = std::move(owned);
  return sink;
}

// The kept simulation file of one current angle, currents 0 and 7 A, orders 3 and 9 (Ld at
// 7 A 1.5e-6 H/mm, Ie of order 9 there 42 A), tables of a0 = 1, c0 = 6 (p = 3).
void copy_reference_vlt(const quelm::test::ScratchDir& dir) {
  state().io.model_file->model_name = "m";
  quelm::test::write_file(dir.file("m.VLT"),
                          quelm::test::read_file(quelm::test::fixture("rotid/vlt_small.bin")));
  state().base.machine->num_pol_pair = 3;
}

RotidAnaParams params(float branches, float turns_now, float turns_model) {
  RotidAnaParams ana{};
  ana[4] = 1000.0f;  // iron length, mm
  ana[7] = branches;
  ana[8] = turns_now;
  ana[13] = 25.0f;
  ana[15] = 1.0f;
  ana[16] = 0.0f;
  ana[17] = turns_model;
  return ana;
}

}  // namespace

TEST(RotidFastAnalytic, ReadsTheIdentificationsFile) {
  quelm::test::ScratchDir dir;
  dir.enter();
  copy_reference_vlt(dir);
  VltData data;
  ASSERT_EQ(read_vlt_data_t(data), 0);
  const RotidState& r = rotid();
  EXPECT_EQ(state().calc.multi_ctrl->n_beta, 1);
  EXPECT_EQ(data.n_cur, 2);
  EXPECT_EQ(data.n_cog, -5);
  EXPECT_EQ(r.n_orders, 2);
  EXPECT_EQ(r.nu_order[1], 9);
  EXPECT_FLOAT_EQ(r.cur_list[1], 7.0f);
  EXPECT_FLOAT_EQ(r.Ld[RotidState::at(1, 2)], 1.5e-6f);
  EXPECT_FLOAT_EQ(r.Ie[RotidState::at(1, 2, 2)], 42.0f);
  EXPECT_EQ(data.wdg_keys, (std::vector<std::int32_t>{4, 5, 6}));
}

TEST(RotidFastAnalytic, BranchesAndTurnsScaleTheTables) {
  struct Case {
    const char* name;
    float branches, turns_now, turns_model;
    float current, ld, ie;  // factors on the file's values
  };
  const Case cases[] = {
      {"two branches", 2.0f, 1.0f, 1.0f, 2.0f, 0.25f, 2.0f},
      {"turns 10 of 5", 1.0f, 10.0f, 5.0f, 0.5f, 4.0f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    quelm::test::ScratchDir dir;
    dir.enter();
    copy_reference_vlt(dir);
    int unit = 0;
    io::file_open(dir.file("m.PFR2"), io::kFormText, io::kModeNew, unit);
    RotidAnaParams ana = params(c.branches, c.turns_now, c.turns_model);
    pm_calc_fast_analytic_t(unit, ana, 0);
    const RotidState& r = rotid();
    EXPECT_FLOAT_EQ(r.cur_list[1], 7.0f * c.current);
    EXPECT_FLOAT_EQ(r.Ld[RotidState::at(1, 2)], 1.5e-6f * c.ld);
    EXPECT_FLOAT_EQ(r.Ie[RotidState::at(1, 2, 2)], 42.0f * c.ie);
    EXPECT_FLOAT_EQ(state().base.machine->num_par_wdgs, c.branches);
    const std::string text = quelm::test::read_file(dir.file("m.PFR2"));
    EXPECT_NE(text.find("***** LD-LQ-Bestimmung *****"), std::string::npos);
    EXPECT_NE(text.find("***** ENDE *****"), std::string::npos);
    // No cogging data in the identification's file: an empty "cogtorq".
    ASSERT_TRUE(std::filesystem::exists(dir.file("cogtorq")));
    EXPECT_EQ(quelm::test::read_file(dir.file("cogtorq")), "");
  }
}

TEST(RotidFastAnalytic, UnchangedTablesGiveNoSecondResultTable) {
  quelm::test::ScratchDir dir;
  dir.enter();
  copy_reference_vlt(dir);
  state().base.machine->num_par_wdgs = 1.0f;
  int unit = 0;
  io::file_open(dir.file("m.PFR2"), io::kFormText, io::kModeNew, unit);
  RotidAnaParams ana = params(1.0f, 5.0f, 5.0f);
  // c0 = 2p / a0 = 6 matches, the length is 1000 mm.
  pm_calc_fast_analytic_t(unit, ana, 0);
  const std::string text = quelm::test::read_file(dir.file("m.PFR2"));
  EXPECT_EQ(text.find("LD-LQ-Bestimmung"), std::string::npos);
  EXPECT_NE(text.find("***** ENDE *****"), std::string::npos);
}

TEST(RotidFastAnalytic, MissingOrCutFileIsReported) {
  quelm::test::ScratchDir dir;
  dir.enter();
  ShownMessages& sink = shown_messages();
  state().io.model_file->model_name = "m";
  VltData data;
  EXPECT_EQ(read_vlt_data_t(data), 1);
  const std::string whole = quelm::test::read_file(quelm::test::fixture("rotid/vlt_small.bin"));
  quelm::test::write_file(dir.file("m.VLT"), whole.substr(0, whole.size() / 2));
  EXPECT_EQ(read_vlt_data_t(data), 1);
  ASSERT_EQ(sink.shown.size(), 2u);
  EXPECT_EQ(sink.shown[0], "No simulation file - Use DE-Vive - fast first");
  EXPECT_EQ(sink.shown[1], "Error in simulation file - Use DE-Vive - fast again");
}

// A real of the file that is not a finite number (the inductance Ld at 7 A, or the induced
// current, made NaN and infinite) is a damaged file: refused as a cut one is, not taken.
TEST(RotidFastAnalytic, ARealThatIsNotFiniteRefusesTheFile) {
  quelm::test::ScratchDir dir;
  dir.enter();
  ShownMessages& sink = shown_messages();
  copy_reference_vlt(dir);
  const std::string whole = quelm::test::read_file(dir.file("m.VLT"));
  struct Case {
    float value;  // in the file
    float bad;    // put in its place
  };
  for (const Case& c : {Case{1.5e-6f, std::numeric_limits<float>::quiet_NaN()},
                        Case{42.0f, std::numeric_limits<float>::infinity()}}) {
    SCOPED_TRACE(c.value);
    std::string bytes = whole;
    const std::string from(reinterpret_cast<const char*>(&c.value), 4);
    const std::size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 4, std::string(reinterpret_cast<const char*>(&c.bad), 4));
    quelm::test::write_file(dir.file("m.VLT"), bytes);
    sink.shown.clear();
    VltData data;
    EXPECT_EQ(read_vlt_data_t(data), 1);
    EXPECT_EQ(sink.shown, std::vector<std::string>{"Error in simulation file - Use DE-Vive - fast again"});
  }
  quelm::test::write_file(dir.file("m.VLT"), whole);
  VltData data;
  EXPECT_EQ(read_vlt_data_t(data), 0);
}

}  // namespace rotid_fast_analytic_test
}  // namespace quelm::calc
