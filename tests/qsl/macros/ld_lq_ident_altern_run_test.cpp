// The template Ld/Lq identification run as a whole in batch on the slotless two-pole machine
// of examples/airgap_rotate.qsl (coarse mesh, one position, angle and current): the standard
// data file created, the report and the simulation file written, the machine data put back;
// the refusal of a force-path circle that crosses no air gap; and, at the terminal, the
// follow-up -1 that goes to the load calculation without a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/work_control.h"
#include "calc/ident/template/gws_table.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "calc/ident/template/ld_lq_ident_altern.h"
#include "calc/ident/template/zov_file.h"
#include "calc/solver/sparse_chol.h"
#include "io/files/model_file_state.h"
#include "model/db/db_record_change.h"
#include "model/runs/multi_ctrl.h"
#include "model/transform/message_log.h"
#include "msk/mask_front.h"
#include "qsl/qsl_fixture.h"
#include "qsl/slotless_magnet_machine.h"
#include "support/fake_terminal.h"

namespace quelm::qsl::test {
namespace ld_lq_ident_altern_run_test {

// Counts the questions (answered with their proposal) and keeps the message and protocol lines.
class CountingSink : public MessageSink {
 public:
  void write_mess(std::string_view text) override { said.emplace_back(text); }
  void choice_dialog(std::string_view, int, int&) override { ++questions; }
  void write_protocol_line(std::string_view text) override { protocol.emplace_back(text); }
  std::vector<std::string> said, protocol;
  int questions = 0;
};

class LdLqIdentAlternRun : public QslFixture {
 protected:
  void build_machine() {
    ASSERT_EQ(run(coarse_slotless_machine("1.0", "3.0")), "") << log();
    state().io.model_file->model_name = "iso";
    MachineParam& mp = *state().base.machine;
    mp.num_pol_pair = 1;
    mp.npols_gen = 2;
    mp.fc_radius = 0.02625f;
    mp.arm_length = 120.0f;
    mp.num_par_wdgs = 2.0f;
    mp.speed = 1500.0f;
    calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.n_beta = 1;
    mc.first_beta = mc.last_beta = -30.0f;
  }
};

TEST_F(LdLqIdentAlternRun, AMissingStandardDataFileIsCreatedAndTheRunGoesOn) {
  build_machine();
  ASSERT_FALSE(std::filesystem::exists(file("iso.SDA")));
  auto sink = std::make_unique<CountingSink>();
  CountingSink& seen = *sink;
  state().base.messages = std::move(sink);
  calc::ld_lq_ident_altern(nullptr);
  EXPECT_EQ(seen.questions, 1);  // the created file asks
  EXPECT_TRUE(std::filesystem::exists(file("iso.SDA")));
  const std::string report = quelm::test::read_file(file("iso.PFR"));
  EXPECT_NE(report.find("***** Lufermagnetisierungsrichtung *****"), std::string::npos) << log();
  EXPECT_NE(report.find("***** Magnetisierungsrichtung der Strnge *****\nNum    PHI_WB [Grad]\n"
                        "   1: "),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("***** LD-LQ-Bestimmung *****"), std::string::npos);
  // The cogging order is shown negated: no cogging torque, no positions and no series.
  calc::ZovData z;
  ASSERT_EQ(calc::read_zov_data(file("iso.ZOV"), z), calc::kZovRead) << log();
  EXPECT_EQ(z.tables.n_beta, 1);
  EXPECT_EQ(z.tables.n_cur, 1);
  EXPECT_EQ(z.cog_order, 0);
  EXPECT_EQ(z.n_fourier, 0);
  EXPECT_TRUE(z.cog_torque.empty());
  EXPECT_EQ(z.wdg_keys.size(), 3u);
  EXPECT_GT(z.tables.ld[0], 0.0f);
  // Iron length, parallel branches and speed as before the run; no load calculation.
  const MachineParam& mp = *state().base.machine;
  EXPECT_EQ(mp.arm_length, 120.0f);
  EXPECT_EQ(mp.num_par_wdgs, 2.0f);
  EXPECT_EQ(mp.speed, 1500.0f);
  EXPECT_EQ(mp.fc_radius, 0.02625f);
  EXPECT_FALSE(std::filesystem::exists(file("VELTOR")));

  // With the ask switch 0 the run starts without a question.
  std::string sda = quelm::test::read_file(file("iso.SDA"));
  quelm::test::write_file(file("iso.SDA"), sda + "011\tx:\t0\n");
  seen.questions = 0;
  calc::ld_lq_ident_altern(nullptr);
  EXPECT_EQ(seen.questions, 0);
  EXPECT_TRUE(std::filesystem::exists(file("iso.ZOV")));
}

// A standard data file that is there and refused ends the run before any question, solution
// or file, with its refusal said, and leaves the file as it is. Before, the run went on as if
// there were no file (with the values it had), and wrote its report and simulation file.
TEST_F(LdLqIdentAlternRun, ARefusedStandardDataFileEndsTheRunBeforeItsFiles) {
  build_machine();
  const std::string text = "013\tx:\t50\n" + std::string((1u << 20) + 1, '1') + "\n";
  quelm::test::write_file(file("iso.SDA"), text);
  auto sink = std::make_unique<CountingSink>();
  CountingSink& seen = *sink;
  state().base.messages = std::move(sink);
  calc::ld_lq_ident_altern(nullptr);
  EXPECT_EQ(seen.questions, 0);
  ASSERT_FALSE(seen.said.empty());
  EXPECT_NE(seen.said.front().find("Error in File-data, no setting taken (line 2 of "),
            std::string::npos)
      << seen.said.front();
  EXPECT_FALSE(std::filesystem::exists(file("iso.PFR")));
  EXPECT_FALSE(std::filesystem::exists(file("iso.ZOV")));
  EXPECT_EQ(quelm::test::read_file(file("iso.SDA")), text);
}

// A created standard data file gives no air-gap harmonics (key 032 = 0): the run computes no
// main inductances, and its report and protocol say so; with harmonics given they do not.
TEST_F(LdLqIdentAlternRun, NoAirGapHarmonicsAreSaidInTheReportAndTheProtocol) {
  build_machine();
  const std::string said(calc::kAltNoHarmonicsText);
  const struct {
    const char* records;  // appended to the created file
    bool notice;
  } cases[] = {{"011\tx:\t0\n", true}, {"032\tx:\t2\n", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.records);
    auto sink = std::make_unique<CountingSink>();
    CountingSink& seen = *sink;
    state().base.messages = std::move(sink);
    if (std::filesystem::exists(file("iso.SDA")))
      quelm::test::write_file(file("iso.SDA"), quelm::test::read_file(file("iso.SDA")) + c.records);
    calc::ld_lq_ident_altern(nullptr);
    const std::string report = quelm::test::read_file(file("iso.PFR"));
    ASSERT_NE(report.find("***** LD-LQ-Bestimmung *****"), std::string::npos) << log();
    EXPECT_EQ(report.find(said + "\n") != std::string::npos, c.notice) << report;
    const bool in_protocol =
        std::find(seen.protocol.begin(), seen.protocol.end(), said) != seen.protocol.end();
    EXPECT_EQ(in_protocol, c.notice);
  }
}

// Key 031 of the standard data file gives the d axis: an angle of 0 degrees or more stands
// and the search is skipped; a negative one (beyond the key's range 0 to 360, as the run's
// own "not given" of -1) leaves the d axis to the search. Before, -30 was taken as the d axis.
TEST_F(LdLqIdentAlternRun, ANegativeDAxisAngleOfTheStandardDataFileIsSearched) {
  const struct {
    const char* angle;
    bool searched;
  } cases[] = {{"90", false}, {"0", false}, {"-30", true}, {"-1", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    reset_state();
    SetUp();
    build_machine();
    quelm::test::write_file(file("iso.SDA"), std::string("011\tx:\t0\n031\tx:\t") + c.angle + "\n");
    calc::ld_lq_ident_altern(nullptr);
    const std::string report = quelm::test::read_file(file("iso.PFR"));
    ASSERT_NE(report.find("***** LD-LQ-Bestimmung *****"), std::string::npos) << log();
    EXPECT_EQ(report.find("***** Lufermagnetisierungsrichtung *****") != std::string::npos,
              c.searched)
        << report;
  }
}

// A d axis the search cannot find stops the run before its sweep, said, with no simulation file
// and no report:
// the magnets without remanence, the field of the search (winding currents 0) has no sources and
// is not solved. Before, the run went on with the d axis at 0 degrees, as if found.
TEST_F(LdLqIdentAlternRun, AFailedSearchOfTheDAxisStopsTheRun) {
  build_machine();
  ASSERT_EQ(run("def_mat_pm(22.5, 0, 'red', 0, 1.05, 0, 'parallel', 100)\n"
                "def_mat_pm(-22.5, 0, 'green', 0, 1.05, 0, 'parallel', 100)\n"),
            "")
      << log();
  quelm::test::write_file(file("iso.SDA"), "011\tx:\t0\n");
  std::vector<std::string> said;
  state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
  calc::ld_lq_ident_altern(nullptr);
  const auto told = std::find_if(said.begin(), said.end(), [](const std::string& s) {
    return s.rfind(" The search of the d axis failed (status ", 0) == 0;
  });
  EXPECT_NE(told, said.end());
  EXPECT_FALSE(std::filesystem::exists(file("iso.ZOV")));
  EXPECT_FALSE(std::filesystem::exists(file("iso.PFR")));  // a stopped run leaves no report
}

TEST_F(LdLqIdentAlternRun, ACircleOutsideTheAirGapEndsWithoutFiles) {
  build_machine();
  state().base.machine->fc_radius = 0.2f;  // beyond the model
  std::vector<std::string> said;
  state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
  calc::ld_lq_ident_altern(nullptr);
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back(), " No airgap-elements found ");
  EXPECT_EQ(state().base.machine->fc_radius, 0.0f);
  EXPECT_FALSE(std::filesystem::exists(file("iso.PFR")));
  EXPECT_FALSE(std::filesystem::exists(file("iso.ZOV")));
}

// A machine without pole pairs (the slotless machine as its script leaves it) and a given
// air-gap circle: refused with the pole pairs named and where to give them; the circle stays,
// and the standard data file the run wrote, once it has them (key 008), lets the next run
// through. Before, the run found " No airgap-elements found " and cleared the circle.
TEST_F(LdLqIdentAlternRun, AMachineWithoutPolePairsIsRefusedNamingThem) {
  build_machine();
  state().base.machine->num_pol_pair = 0;
  std::vector<std::string> said;
  state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
  calc::ld_lq_ident_altern(nullptr);
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back(), " Pole pairs 0: give them as key 008 of iso.SDA");
  EXPECT_EQ(state().base.machine->fc_radius, 0.02625f);
  EXPECT_FALSE(std::filesystem::exists(file("iso.PFR")));
  const std::string sda = quelm::test::read_file(file("iso.SDA"));
  ASSERT_NE(sda.find("008\t"), std::string::npos) << sda;
  quelm::test::write_file(file("iso.SDA"), sda + "008\tx:\t1\n011\tx:\t0\n");
  calc::ld_lq_ident_altern(nullptr);
  EXPECT_EQ(state().base.machine->num_pol_pair, 1);
  EXPECT_TRUE(std::filesystem::exists(file("iso.ZOV")));
}

// A model with a fundamental-wave stator whose factor table is damaged (a count of -5): the
// run says so and stops before its sweep, with no simulation file. Before, it went on with the
// factors 1 as if the model had no table.
TEST_F(LdLqIdentAlternRun, ADamagedFactorTableOfAFundamentalWaveStatorStopsTheRun) {
  build_machine();
  model::change_sr(1, [](model::SrFields& s) { s.name = "GWStator"; });
  quelm::test::write_file(file("iso.SDA"), "011\tx:\t0\n");
  calc::GwsTable table;
  table.rows = {{1.0f, 1.0f, 1.0f}};
  ASSERT_TRUE(calc::write_gws_table(file("iso.GWS"), table));
  std::string bytes = quelm::test::read_file(file("iso.GWS"));
  const std::int32_t count = -5;
  std::memcpy(bytes.data() + 4, &count, 4);
  quelm::test::write_file(file("iso.GWS"), bytes);
  std::vector<std::string> said;
  state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
  calc::ld_lq_ident_altern(nullptr);
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back(), "./iso.GWS refused: the count of factor rows -5 is below 0");
  EXPECT_FALSE(std::filesystem::exists(file("iso.ZOV")));
  EXPECT_EQ(state().base.machine->arm_length, 120.0f);
}

// A factor table that is refused, whatever its fault (a cut file, a count beyond the rows it
// holds, a factor that is no number, a length factor of -1 or 0): the run says why and stops
// before its sweep, leaves neither a report nor a simulation file, and the refusal is the
// failure of the run (the error of a script command, a non-zero exit without a console).
// Before, a report of 259 bytes was left as if a run had been made, the run ended without a
// failure, and factors of -1 and 0 were taken. The refusal comes before the search of the d
// axis solves a field (before, that search ran first).
TEST_F(LdLqIdentAlternRun, ARefusedFactorTableLeavesNoReportAndFailsTheRun) {
  struct Case {
    const char* name;
    std::vector<std::array<float, 3>> rows;
    int count;        // the count of the first record; -1: the rows' number
    std::size_t cut;  // bytes kept of the file; 0: all
    std::string refusal;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Case> cases = {
      {"cut", {{1.0f, 1.0f, 1.0f}}, -1, 30, "./iso.GWS refused: it ends before factor row 1 of the 1 its first record counts"},
      {"count beyond the rows", {{1.0f, 1.0f, 1.0f}}, 100000, 0,
       "./iso.GWS refused: it ends before factor row 2 of the 100000 its first record counts"},
      {"no number", {{nan, 1.0f, 1.0f}}, -1, 0, "./iso.GWS refused: factor row 1 holds nan, no finite number"},
      {"length factor -1", {{-1.0f, 1.0f, 1.0f}}, -1, 0,
       "./iso.GWS refused: factor row 1 holds the length factor -1, not above 0"},
      {"factors 0", {{0.0f, 0.0f, 0.0f}}, -1, 0, "./iso.GWS refused: factor row 1 holds the length factor 0, not above 0"},
      {"turns factor -2", {{1.0f, 1.0f, -2.0f}}, -1, 0,
       "./iso.GWS refused: factor row 1 holds the turns factor -2, not above 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    SetUp();
    build_machine();
    model::change_sr(1, [](model::SrFields& s) { s.name = "GWStator"; });
    quelm::test::write_file(file("iso.SDA"), "011\tx:\t0\n");
    calc::GwsTable table;
    table.rows = c.rows;
    ASSERT_TRUE(calc::write_gws_table(file("iso.GWS"), table));
    std::string bytes = quelm::test::read_file(file("iso.GWS"));
    if (c.count >= 0) std::memcpy(bytes.data() + 4, &c.count, 4);
    if (c.cut > 0) bytes.resize(c.cut);
    quelm::test::write_file(file("iso.GWS"), bytes);
    std::vector<std::string> said;
    state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
    take_failures();
    const long solved = calc::sparse_chol_factorisations();
    calc::ld_lq_ident_altern(nullptr);
    EXPECT_EQ(calc::sparse_chol_factorisations(), solved);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), c.refusal);
    EXPECT_FALSE(std::filesystem::exists(file("iso.ZOV")));
    EXPECT_FALSE(std::filesystem::exists(file("iso.PFR")));
    const std::vector<WorkFailure> failures = take_failures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].text, c.refusal);
    EXPECT_TRUE(failures[0].told);
    EXPECT_EQ(state().base.machine->arm_length, 120.0f);
  }
}

// The mask screen on a fake terminal whose message line only keeps its texts (it would wait
// for a key).
class KeptScreenMessages : public msk::ScreenMessages {
 public:
  void write_mess(std::string_view text) override { said.emplace_back(text); }
  std::vector<std::string> said;
};

// At the terminal: Yes on the question, every value kept but the last, -1, then No. The run
// is skipped: no report, no simulation file; the load calculation finds no simulation file.
TEST_F(LdLqIdentAlternRun, AFollowUpOfMinusOneOpensTheLoadCalculationWithoutARun) {
  build_machine();
  const std::shared_ptr<quelm::test::FakeTerminalData> term = quelm::test::install_fake_terminal();
  msk::open_mask("MFMENU", 0);  // the main mask, as the program starts
  auto sink = std::make_unique<KeptScreenMessages>();
  KeptScreenMessages& seen = *sink;
  state().base.messages = std::move(sink);
  // Yes; VAL_1 .. VAL_13 kept (VAL_5 is not asked with equal angles); VAL_14 -1; No.
  term->type(" \r");
  for (int i = 0; i < 12; ++i) term->type("\r");
  term->type("-1\r\r");
  calc::ld_lq_ident_altern(nullptr);
  EXPECT_TRUE(term->input.empty()) << term->input.size() << " keys left";
  EXPECT_FALSE(std::filesystem::exists(file("iso.PFR")));
  EXPECT_FALSE(std::filesystem::exists(file("iso.ZOV")));
  ASSERT_FALSE(seen.said.empty());
  EXPECT_EQ(seen.said.back(), calc::kZovMissingText);
}

}  // namespace ld_lq_ident_altern_run_test
}  // namespace quelm::qsl::test
