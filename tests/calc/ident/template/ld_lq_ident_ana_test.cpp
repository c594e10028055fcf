// The load calculation from the simulation file: what a pass writes, the scalings against the
// references of the tables, the limits of the mask values and the dialog in batch.
#include "calc/ident/template/ld_lq_ident_ana.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/ident/ldlqide_models.h"
#include "calc/ident/template/load_tables.h"
#include "calc/ident/template/zov_file.h"
#include "io/files/dir_file_names.h"
#include "io/files/model_file_state.h"
#include "model/materials/loss_data.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace ld_lq_ident_ana_test {

using namespace ldlqide_test;
namespace fs = std::filesystem;

class ShownMessages : public MessageSink {
 public:
  void write_mess(std::string_view text) override { shown.emplace_back(text); }
  std::vector<std::string> shown;
};

// Tables of a small salient machine over beta -30, 0, 30 and the currents 5 and 10 A, with a
// cogging series of order `cog_order` (none below 1).
ZovData simulation(int cog_order) {
  ZovData d;
  d.current_factor = 1.0f;
  d.poles = 4.0f;
  d.cog_order = cog_order;
  d.tables.resize(3, 2);
  d.tables.first_beta = -30.0f;
  d.tables.last_beta = 30.0f;
  d.tables.betas = {-30.0f, 0.0f, 30.0f};
  d.tables.currents = {5.0f, 10.0f};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 2; ++j) {
      const std::size_t x = LoadTables::at(i, j);
      d.tables.ld[x] = 2.0e-5f - 1.0e-6f * static_cast<float>(j);
      d.tables.lq[x] = 4.0e-5f - 2.0e-6f * static_cast<float>(j);
      d.tables.lhd[x] = 1.5e-5f;
      d.tables.lhq[x] = 3.0e-5f;
      d.tables.m[x] = 1.0e-7f * static_cast<float>(i);
      d.tables.mh[x] = 0.5e-7f;
      d.tables.ie[x] = 20.0f;
      d.tables.ieq[x] = 0.1f * static_cast<float>(i);
    }
  if (cog_order >= 1) {
    d.n_fourier = 3;
    d.a0 = 0.01f;
    for (int i = 1; i <= 4; ++i) {
      d.cog_torque.push_back(0.2f * static_cast<float>(i));
      d.cog_position.push_back(0.05f * static_cast<float>(i));
    }
  }
  d.cn.assign(kZovSeriesLength, 0.0f);
  d.phin.assign(kZovSeriesLength, 0.0f);
  if (cog_order >= 1) d.cn[0] = 1.0f, d.cn[1] = 0.5f, d.cn[2] = 0.25f;
  d.wdg_keys = {1, 2, 3};
  return d;
}

// The model "pm" with three windings of 10 turns in a scratch folder that is the current
// directory, its simulation file, and the machine data of the run.
class LoadCalcFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.enter();
    state().io.model_file->model_name = "pm";
    for (int i = 0; i < 3; ++i) add_winding(10.0f);
    MachineParam& m = *state().base.machine;
    m.num_pol_pair = 2;
    m.npols_gen = 4;
    m.arm_length = 100.0f;
    m.num_par_wdgs = 1.0f;
    m.speed = 1500.0f;
    // Couplings kept, so that the tables stay as written.
    quelm::test::write_file(dir_.file("pm.SDA"), "102\tx:\t0\n");
  }
  void write_simulation(const ZovData& d) const {
    ASSERT_EQ(write_zov_data(dir_.file("pm.ZOV"), d), kZovRead);
  }
  std::string file(const std::string& name) const { return dir_.file(name); }

  quelm::test::ScratchDir dir_;
};

TEST_F(LoadCalcFolder, ZeroPowerStepsWriteTablesAndCoggingOnly) {
  write_simulation(simulation(6));
  LoadCalculation calc;
  ASSERT_EQ(calc.start(0, true), kAnaDone);
  calc.set_value(kAnaPowerSteps, 0.0f);
  ASSERT_EQ(calc.pass(), kAnaDone);
  EXPECT_TRUE(calc.tables_written());
  EXPECT_EQ(calc.solved_points(), 0);
  EXPECT_TRUE(fs::exists(file("ld_lq2.m")));
  EXPECT_TRUE(fs::exists(file("cogtorq.m")));
  EXPECT_FALSE(fs::exists(file("zgbild.m")));
  EXPECT_FALSE(fs::exists(file("cogtorq")));
}

TEST_F(LoadCalcFolder, WithoutCoggingAnEmptyMarkFileAndTheOldResultKept) {
  write_simulation(simulation(0));
  quelm::test::write_file(file("cogtorq.m"), "old\n");
  LoadCalculation calc;
  ASSERT_EQ(calc.start(0, true), kAnaDone);
  calc.set_value(kAnaPowerSteps, 0.0f);
  ASSERT_EQ(calc.pass(), kAnaDone);
  ASSERT_TRUE(fs::exists(file("cogtorq")));
  EXPECT_EQ(quelm::test::read_file(file("cogtorq")), "");
  EXPECT_EQ(quelm::test::read_file(file("cogtorq.m")), "old\n");
}

TEST_F(LoadCalcFolder, AnUnchangedSecondPassWritesNoNewTablesButSolvesAgain) {
  write_simulation(simulation(0));
  LoadCalculation calc;
  ASSERT_EQ(calc.start(0, true), kAnaDone);
  calc.set_value(kAnaPowerSteps, 2.0f);
  calc.set_value(kAnaMaxPower, -2000.0f);
  ASSERT_EQ(calc.pass(), kAnaDone);
  EXPECT_TRUE(calc.tables_written());
  EXPECT_EQ(calc.solved_points(), 2);
  ASSERT_TRUE(fs::remove(file("ld_lq2.m")));
  const LoadTables before = calc.data().tables;
  ASSERT_EQ(calc.pass(), kAnaDone);
  EXPECT_FALSE(calc.tables_written());
  EXPECT_FALSE(fs::exists(file("ld_lq2.m")));
  EXPECT_EQ(calc.solved_points(), 2);
  EXPECT_EQ(calc.data().tables, before);  // not scaled twice
  // A change writes them again.
  calc.set_value(kAnaLength, 50.0f);
  ASSERT_EQ(calc.pass(), kAnaDone);
  EXPECT_TRUE(calc.tables_written());
  EXPECT_TRUE(fs::exists(file("ld_lq2.m")));
}

TEST_F(LoadCalcFolder, HandedOverReportWritesTablesOnlyWhenSomethingChanged) {
  write_simulation(simulation(0));
  LoadCalculation calc;
  ASSERT_EQ(calc.start(0, false), kAnaDone);
  calc.set_value(kAnaPowerSteps, 0.0f);
  calc.set_value(kAnaLength, 1000.0f);
  ASSERT_EQ(calc.pass(), kAnaDone);
  EXPECT_FALSE(calc.tables_written());
}

// Parallel branches and turns scale the tables against the values of the previous pass.
TEST_F(LoadCalcFolder, ParallelBranchesAndTurnsScaleCurrentsAndInductances) {
  struct Case {
    int field;
    float value;
    double current_factor, inductance_factor;
  };
  const Case cases[] = {
      {kAnaParallel, 2.0f, 2.0, 0.25},  // a 1 -> 2: 2p/a halved
      {kAnaTurns, 20.0f, 0.5, 4.0},     // w 10 -> 20
  };
  write_simulation(simulation(0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    state().base.machine->num_par_wdgs = 1.0f;
    LoadCalculation calc;
    ASSERT_EQ(calc.start(0, true), kAnaDone);
    EXPECT_EQ(calc.value(kAnaTurns), 10.0f);
    calc.set_value(kAnaPowerSteps, 0.0f);
    ASSERT_EQ(calc.pass(), kAnaDone);
    const LoadTables a = calc.data().tables;
    calc.set_value(c.field, c.value);
    ASSERT_EQ(calc.pass(), kAnaDone);
    EXPECT_TRUE(calc.tables_written());
    const LoadTables& b = calc.data().tables;
    for (int j = 0; j < 2; ++j)
      EXPECT_FLOAT_EQ(b.currents[j], static_cast<float>(a.currents[j] * c.current_factor));
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 2; ++j) {
        const std::size_t x = LoadTables::at(i, j);
        EXPECT_FLOAT_EQ(b.ie[x], static_cast<float>(a.ie[x] * c.current_factor));
        EXPECT_FLOAT_EQ(b.ieq[x], static_cast<float>(a.ieq[x] * c.current_factor));
        for (int q : {kLoadLd, kLoadLq, kLoadLhd, kLoadLhq, kLoadM, kLoadMh})
          EXPECT_FLOAT_EQ(b.table(q)[x], static_cast<float>(a.table(q)[x] * c.inductance_factor));
        EXPECT_FLOAT_EQ(b.lsigma[x], static_cast<float>(a.lsigma[x] * c.inductance_factor));
      }
    // A third pass with the same values scales nothing.
    const LoadTables kept = calc.data().tables;
    ASSERT_EQ(calc.pass(), kAnaDone);
    EXPECT_EQ(calc.data().tables, kept);
  }
}

TEST_F(LoadCalcFolder, IronLengthScalesTheCoggingTorque) {
  write_simulation(simulation(6));
  LoadCalculation calc;
  ASSERT_EQ(calc.start(0, true), kAnaDone);
  calc.set_value(kAnaPowerSteps, 0.0f);
  calc.set_value(kAnaLength, 250.0f);  // the simulation is for 1000 mm
  ASSERT_EQ(calc.pass(), kAnaDone);
  EXPECT_FLOAT_EQ(calc.data().cog_torque[1], 0.4f * 0.25f);
  EXPECT_FLOAT_EQ(calc.data().cn[0], 0.25f);
  EXPECT_FLOAT_EQ(calc.data().cn[3], 0.0f);
  ASSERT_EQ(calc.pass(), kAnaDone);
  EXPECT_FLOAT_EQ(calc.data().cog_torque[1], 0.4f * 0.25f);
}

TEST_F(LoadCalcFolder, ValuesHeldToTheirLimits) {
  struct Case {
    int field;
    float typed, stored;
  };
  const Case cases[] = {
      {kAnaPowerSteps, -3.0f, 0.0f},    {kAnaPowerSteps, 2.6f, 3.0f},
      {kAnaParallel, 0.0f, 1.0f},       {kAnaParallel, 2.4f, 2.0f},
      {kAnaTurns, 0.01f, 0.1f},         {kAnaFillFactor, 1.5f, 1.0f},
      {kAnaFillFactor, -0.5f, 0.0f},    {kAnaRelLength, -5.0f, 0.0f},
      {kAnaConductivity, 0.0f, 1e-9f},  {kAnaSkewSections, 2.7f, 3.0f},
      {kAnaSolver, 1.6f, 2.0f},         {kAnaBeta, -45.0f, -45.0f},
      {kAnaSpeed, -600.0f, -600.0f},    {kAnaEndLeakage, 1e-4f, 1e-4f},
  };
  write_simulation(simulation(0));
  LoadCalculation calc;
  ASSERT_EQ(calc.start(0, true), kAnaDone);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    calc.set_value(c.field, c.typed);
    EXPECT_FLOAT_EQ(calc.value(c.field), c.stored);
  }
  EXPECT_EQ(state().base.machine->num_par_wdgs, 2.0f);
  EXPECT_EQ(state().model.cu_loss->cufilfact[1], 0.0f);
  EXPECT_EQ(state().base.machine->speed, -600.0f);
}

TEST_F(LoadCalcFolder, StartPresetsFromTheSimulationAndTheStandardData) {
  write_simulation(simulation(0));
  quelm::test::write_file(file("pm.SDA"),
                          "102\tx:\t0\n105\tx:\t-3000\n109\tx:\t2\n110\tx:\t12\n114\tx:\t3000\n");
  LoadCalculation calc;
  ASSERT_EQ(calc.start(0, true), kAnaDone);
  EXPECT_FLOAT_EQ(calc.value(kAnaBeta), 0.0f);  // the middle of -30 .. 30
  EXPECT_EQ(calc.value(kAnaMaxPower), -3000.0f);
  EXPECT_EQ(calc.value(kAnaParallel), 2.0f);
  EXPECT_EQ(calc.value(kAnaTurns), 12.0f);
  EXPECT_EQ(calc.value(kAnaSpeed), 3000.0f);  // 1/min
}

// The simulation file holds no Bp, Lsd1 or Lsq1: the load calculation takes them from the
// identification of the session when its grid is the file's; another grid (another angle or
// current) leaves them 0.
TEST_F(LoadCalcFolder, BpAndTheOwnLeakagesComeFromTheIdentificationOfTheSameGrid) {
  const ZovData written = simulation(0);
  write_simulation(written);
  struct Case {
    float other_current;  // of the kept identification, 0: the file's
    float bp;             // of the load calculation's tables
  };
  for (const Case c : {Case{0.0f, 0.35f}, Case{12.0f, 0.0f}}) {
    SCOPED_TRACE(c.other_current);
    LoadTables identified = written.tables;
    if (c.other_current != 0.0f) identified.currents[1] = c.other_current;
    for (float& v : identified.bp) v = 0.35f;
    for (float& v : identified.lsd1) v = 1.0e-6f;
    identified_tables() = identified;
    LoadCalculation calc;
    ASSERT_EQ(calc.start(0, true), kAnaDone);
    const LoadTables& t = calc.data().tables;
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 2; ++j) {
        EXPECT_EQ(t.bp[LoadTables::at(i, j)], c.bp);
        EXPECT_EQ(t.lsd1[LoadTables::at(i, j)], c.bp != 0.0f ? 1.0e-6f : 0.0f);
      }
  }
  identified_tables() = LoadTables{};
}

// A result file of the pass that cannot be created (a folder of its name stands there) ends
// the pass as failed: the pass does not report done with the file missing.
TEST_F(LoadCalcFolder, AResultFileThatCannotBeMadeFailsThePass) {
  for (const char* blocked : {"ld_lq2.m", "cogtorq.m"}) {
    SCOPED_TRACE(blocked);
    fs::create_directory(file(blocked));
    quelm::test::write_file(file(std::string(blocked) + "/keep"), "x\n");
    write_simulation(simulation(6));
    LoadCalculation calc;
    ASSERT_EQ(calc.start(0, true), kAnaDone);
    calc.set_value(kAnaPowerSteps, 0.0f);
    EXPECT_EQ(calc.pass(), kAnaFailed);
    EXPECT_TRUE(fs::is_directory(file(blocked)));
    fs::remove_all(file(blocked));
  }
}

// The standard data file presets the load calculation: when it is there and refused, the
// calculation does not start on the values it had, and the refusal is said. Before, it started
// (kAnaDone) as without the file and a pass wrote its tables.
TEST_F(LoadCalcFolder, ARefusedStandardDataFileEndsTheStart) {
  write_simulation(simulation(0));
  const std::string sda = io::file_name_curdir("SDA");
  struct Case {
    const char* what;
    std::string text;  // "-": no file
    int status;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"no file", "-", kAnaDone, {}},
      {"a file read", "102\tx:\t0\n114\tx:\t3000\n", kAnaDone, {}},
      {"a line beyond the bound", "102\tx:\t0\n" + std::string((1u << 20) + 1, '1') + "\n",
       kAnaStandardData,
       {"Error in File-data, no setting taken (line 2 of " + sda +
        " is longer than 1048576 characters)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(file("pm.SDA"));
    if (c.text != "-") quelm::test::write_file(file("pm.SDA"), c.text);
    auto sink = std::make_unique<ShownMessages>();
    ShownMessages& messages = *sink;
    state().base.messages = std::move(sink);
    LoadCalculation calc;
    EXPECT_EQ(calc.start(0, true), c.status);
    EXPECT_EQ(messages.shown, c.shown);
  }
  // The dialog ends at once on such a file: no tables are written.
  ld_lq_ident_ana(-1);
  EXPECT_FALSE(fs::exists(file("ld_lq2.m")));
}

TEST_F(LoadCalcFolder, AMissingSimulationEndsAtOnce) {
  auto sink = std::make_unique<ShownMessages>();
  ShownMessages& messages = *sink;
  state().base.messages = std::move(sink);
  LoadCalculation missing;
  EXPECT_EQ(missing.start(0, true), kAnaFailed);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0], kZovMissingText);
  // The dialog returns at once and leaves its protocol closed.
  ld_lq_ident_ana(-1);
  EXPECT_TRUE(fs::exists(file("VELTOR")));
  EXPECT_FALSE(fs::exists(file("ld_lq2.m")));
}

// A simulation file without current angles or without currents is read as it is; the load
// calculation then has nothing to compute and says which calculation gives it results.
TEST_F(LoadCalcFolder, ASimulationWithoutAnglesOrCurrentsHasNoResults) {
  write_simulation(simulation(6));
  // The records of the file: 1 the counts, 2-4 the angles, 5 current 1 and 6-8 its points,
  // 9 current 2 and 10-12 its points, then the cogging positions, the series and the keys.
  const std::vector<std::string> records =
      quelm::test::split_records(quelm::test::read_file(file("pm.ZOV")));
  ASSERT_EQ(records.size(), 1u + 3u + 2u * 4u + 4u + 3u + 3u);
  const auto without = [&](std::size_t count_offset, std::initializer_list<std::size_t> gone) {
    std::vector<std::string> r;
    for (std::size_t i = 1; i <= records.size(); ++i)
      if (std::find(gone.begin(), gone.end(), i) == gone.end()) r.push_back(records[i - 1]);
    const std::int32_t zero = 0;
    std::memcpy(r[0].data() + count_offset, &zero, sizeof zero);
    return quelm::test::join_records(r);
  };
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"no current angles", without(0, {2, 3, 4, 6, 7, 8, 10, 11, 12})},
      {"no currents", without(12, {5, 6, 7, 8, 9, 10, 11, 12})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    quelm::test::write_file(file("pm.ZOV"), c.bytes);
    auto sink = std::make_unique<ShownMessages>();
    ShownMessages& messages = *sink;
    state().base.messages = std::move(sink);
    LoadCalculation calc;
    EXPECT_EQ(calc.start(0, true), kAnaNoResults);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back(), kAnaNoResultsText);
  }
}

// In batch the question is answered at once: one pass, the protocol "VELTOR" written and
// closed, and the dialog ends.
TEST_F(LoadCalcFolder, BatchDialogMakesOnePassIntoItsOwnProtocol) {
  write_simulation(simulation(6));
  ld_lq_ident_ana(-1);
  ASSERT_TRUE(fs::exists(file("VELTOR")));
  const std::string protocol = quelm::test::read_file(file("VELTOR"));
  EXPECT_NE(protocol.find("***** LD-LQ-Bestimmung *****"), std::string::npos);
  EXPECT_NE(protocol.find("***** Lastrechnung *****"), std::string::npos);
  EXPECT_NE(protocol.find(" CN_SKEW:"), std::string::npos);
  EXPECT_TRUE(fs::exists(file("ld_lq2.m")));
  EXPECT_TRUE(fs::exists(file("cogtorq.m")));
}

TEST_F(LoadCalcFolder, WindingResistanceFromTheCoilSidesAndTheConductorData) {
  model::CuLossParams& cu = *state().model.cu_loss;
  cu.cufilfact[1] = 0.5f;
  cu.culength[1] = 100.0f;
  cu.cuconduct[1] = 5.0e7f;
  // Coil sides of 1 mm^2: R = 0.1 m N^2 / (1e-6 m^2 0.5 5e7 S/m) each, over the 4 poles.
  const int own = add_winding(10.0f);
  add_coil_side(own, 0.05f, 0.0f, kDirCode6);
  add_coil_side(own, 0.05f, 1.0f, kDirCode8);
  EXPECT_NEAR(calc_wdg_resistance(own), 0.2, 2e-6);  // 4-byte areas
  const int sides = add_winding(0.0f);  // the sides' own turns
  add_coil_side(sides, 0.05f, 2.0f, kDirCode6, 3);
  add_coil_side(sides, 0.05f, 3.0f, kDirCode8, 4);
  EXPECT_NEAR(calc_wdg_resistance(sides), (9.0 + 16.0) * 0.1 / 25.0 / 4.0, 2e-6);
  cu.cuconduct[1] = 0.0f;
  EXPECT_EQ(calc_wdg_resistance(own), 0.0);
}

}  // namespace ld_lq_ident_ana_test
}  // namespace quelm::calc
