// The standard data file: the line scan, the readers of the identification and of the analytic
// section, and both creators against their gfortran references
// (tests/fixtures/ldlqide/ident_files.f90).
#include "calc/ident/template/standard_data_readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/ident/ldlqide_models.h"
#include "calc/ident/template/sda_file_writers.h"
#include "calc/ident/template/sda_records.h"
#include "calc/solver/solver_control.h"
#include "io/files/dir_file_names.h"
#include "io/files/model_file_state.h"
#include "model/db/db_record_change.h"
#include "model/db/db_superelements.h"
#include "model/db_test_helpers.h"
#include "model/runs/multi_ctrl.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace standard_data_file_test {

using namespace ldlqide_test;

// The model "pm" in a scratch folder that is the current directory, so that its standard data
// file is ./pm.SDA.
class SdaFolder {
 public:
  SdaFolder() {
    dir_.enter();
    state().io.model_file->model_name = "pm";
  }
  std::string path() const { return dir_.file("pm.SDA"); }
  void write(const std::string& text) const { quelm::test::write_file(path(), text); }
  std::string read() const { return quelm::test::read_file(path()); }

 private:
  quelm::test::ScratchDir dir_;
};

std::string line(const std::string& key, const std::string& label, const std::string& value) {
  return key + "\t" + label + "\t" + value + "\n";
}

// The present values of the references' model: beta -90..0 in 7 steps, air-gap radius 40.5 mm,
// 2 pole pairs in 4 poles, 24 slots, MAXIT 300, permode 0, maxcop 1e-4.
void set_reference_values() {
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.first_beta = -90.0f;
  mc.last_beta = 0.0f;
  mc.n_beta = 7;
  MachineParam& m = *state().base.machine;
  m.fc_radius = 0.0405f;
  m.num_pol_pair = 2;
  m.npols_gen = 4;
  m.tot_num_slot = 24;
  SolverControl& s = *state().calc.solver;
  s.maxit = 300;
  s.permode = 0;
  s.maxcop = 1e-4f;
}

TEST(SdaLines, KeyAndValueOfALine) {
  struct Case {
    const char* what;
    std::string text;
    bool read;
    int key;
    float value;
  } cases[] = {
      {"key, label and value", "031\tElektrischer Winkel der d-Achse....[0 <= x <= 360]:\t90", true,
       31, 90.0f},
      {"exponent form with blanks", "013\tx:\t  0.30000E+03   ", true, 13, 300.0f},
      {"a comment line", "#010\tAnzahl Statornuten..................................:\t36",
       false, 0, 0.0f},
      {"a heading", "Eingabedaten fr VELTOR", false, 0, 0.0f},
      {"an unreadable value", "013\tx:\tviele", false, 0, 0.0f},
      {"nothing after the TAB", "013\tx:\t", false, 0, 0.0f},
      {"asterisks of a value too wide", "013\tx:\t***", false, 0, 0.0f},
      {"no colon and TAB: from the second column", "  2", true, 2, 2.0f},
      {"blanks inside a field are ignored", "0 2\tx:\t1 5", true, 2, 15.0f},
      {"a blank start reads as 0", "   \tx:\t5", true, 0, 5.0f},
      {"a line ended by CR LF", "013\tx:\t300\r", true, 13, 300.0f},
      // A value that is not finite was taken as a setting.
      {"a value that is nan", "013\tx:\tnan", false, 0, 0.0f},
      {"a value that is infinite", "013\tx:\t-Infinity", false, 0, 0.0f},
      {"a value beyond a 4-byte real", "013\tx:\t1e39", false, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int key = -1;
    float value = -1.0f;
    EXPECT_EQ(read_sda_line(c.text, key, value), c.read);
    if (c.read) {
      EXPECT_EQ(key, c.key);
      EXPECT_EQ(value, c.value);
    }
  }
  EXPECT_EQ(sda_nint(1.5f), 2);
  EXPECT_EQ(sda_nint(3e9f), 2147483520);  // beyond the integers: their end
  EXPECT_EQ(sda_nint(-3e9f), -2147483520);
  EXPECT_EQ(find_colon_tab("ab:\tc"), 3);
  EXPECT_EQ(find_colon_tab("ab: c"), 0);
}

TEST(StandardData, RecordsOfTheIdentificationSection) {
  SdaFolder folder;
  const std::string label = "Label...........:";
  folder.write("Eingabedaten fr VELTOR\n\n" + line("031", label, "90") +
               line("#010", label, "36") + line("001", label, "10") + line("002", label, "1.5") +
               line("006", label, "6") + line("002", label, "3") + line("014", label, "2") +
               line("015", label, "  0.10000E-01") + line("029", label, "  0.50000E+00") +
               line("033", label, "2") + line("034", label, "90") + line("033", label, "9") +
               line("034", label, "45") + line("999", label, "1"));
  state().base.machine->tot_num_slot = 12;
  SdaIdentValues v;
  v.wdg_keys = {1, 2, 3};
  ASSERT_EQ(read_standard_data(v), SdaFile::Read);
  EXPECT_FLOAT_EQ(v.phi_d, kPi / 2.0f);
  EXPECT_TRUE(v.phi_d_given);                       // the d-axis search is skipped
  EXPECT_EQ(state().base.machine->tot_num_slot, 12);  // "#010" is not read
  EXPECT_FLOAT_EQ(v.imax, 14.142135f);              // the effective value times sqrt 2
  EXPECT_EQ(v.ncur, 3);                             // the later line wins over "1.5" (2)
  EXPECT_EQ(v.nrho, 6);
  EXPECT_EQ(state().calc.solver->permode, 1);
  EXPECT_FLOAT_EQ(state().calc.solver->maxcop, 1e-4f);
  EXPECT_EQ(v.rho_range, 0.5f);
  // Winding 2 got 90 degrees; key 9 is not listed, so its 45 degrees go nowhere.
  ASSERT_EQ(v.wdg_angles.size(), 3u);
  EXPECT_EQ(v.wdg_angles[0], kNoWdgAngle);
  EXPECT_FLOAT_EQ(v.wdg_angles[1], kPi / 2.0f);
  EXPECT_EQ(v.wdg_angles[2], kNoWdgAngle);
  EXPECT_EQ(v.lh_method, 3);  // not in the file: kept
}

TEST(StandardData, AFileWithCrLfLineEnds) {
  SdaFolder folder;
  folder.write("Eingabedaten fr VELTOR\r\n\r\n013\tx:\t50\r\n031\tx:\t  0.90000E+02\r\n");
  SdaIdentValues v;
  ASSERT_EQ(read_standard_data(v), SdaFile::Read);
  EXPECT_EQ(state().calc.solver->maxit, 50);
  EXPECT_FLOAT_EQ(v.phi_d, kPi / 2.0f);
}

// Collects the message lines.
class SaidLines : public MessageSink {
 public:
  void write_mess(std::string_view text) override { said.emplace_back(text); }
  std::vector<std::string> said;
};

// A value the user typed that the run cannot take is passed over with a warning naming the
// file, the line and the key; the other lines apply, and a good value says nothing. Before, the
// line was passed over without a word.
TEST(StandardData, AValueThatIsNotTakenIsSaidWithItsKeyAndLine) {
  SdaFolder folder;
  const struct {
    const char* value;
    std::string warning;  // empty: none, the value is taken
  } cases[] = {
      {"50", ""},
      {"nan", " line 2: key 013 = \"nan\" is no finite 4-byte real, passed over"},
      {"1e39", " line 2: key 013 = \"1e39\" is no finite 4-byte real, passed over"},
      {"-Infinity", " line 2: key 013 = \"-Infinity\" is no finite 4-byte real, passed over"},
      {"viele", " line 2: key 013 = \"viele\" does not read as a number, passed over"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    auto sink = std::make_unique<SaidLines>();
    SaidLines& seen = *sink;
    state().base.messages = std::move(sink);
    state().calc.solver->maxit = 7;
    folder.write("#007\tx:\t0.04\n" + line("013", "x:", c.value) + line("002", "x:", "3"));
    SdaIdentValues v;
    ASSERT_EQ(read_standard_data(v), SdaFile::Read);
    EXPECT_EQ(v.ncur, 3);
    EXPECT_EQ(state().calc.solver->maxit, c.warning.empty() ? 50 : 7);
    std::vector<std::string> expected;
    if (!c.warning.empty()) expected.push_back(io::file_name_curdir("SDA") + c.warning);
    EXPECT_EQ(seen.said, expected);
  }
}

// A line longer than the bound of every text read refuses the file naming the line, and no
// setting of it is taken. Before, the settings before that line were taken, those after it
// were left at the run's own values, and nothing was said.
TEST(StandardData, ALineBeyondTheBoundTakesNoSetting) {
  SdaFolder folder;
  struct Case {
    const char* what;
    std::string text;
    SdaFile read;
    int maxit, ncur;
    std::string said;
  };
  const std::string overlong((1u << 20) + 1, '1');
  const Case cases[] = {
      {"a whole file", line("013", "x:", "50") + line("002", "x:", "3"), SdaFile::Read, 50, 3, ""},
      {"a line beyond the bound", line("013", "x:", "50") + overlong + "\n" + line("002", "x:", "3"),
       SdaFile::Refused, 7, 1,
       "Error in File-data, no setting taken (line 2 of " + io::file_name_curdir("SDA") +
           " is longer than 1048576 characters)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto sink = std::make_unique<SaidLines>();
    SaidLines& seen = *sink;
    state().base.messages = std::move(sink);
    state().calc.solver->maxit = 7;
    folder.write(c.text);
    SdaIdentValues v;
    v.ncur = 1;
    EXPECT_EQ(read_standard_data(v), c.read);
    EXPECT_EQ(state().calc.solver->maxit, c.maxit);
    EXPECT_EQ(v.ncur, c.ncur);
    EXPECT_EQ(seen.said, c.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said});
  }
}

TEST(StandardData, IntegerRecordsTakeTheNearestInteger) {
  SdaFolder folder;
  folder.write(line("002", "x:", "1.5") + line("006", "x:", "-0.6") + line("008", "x:", "2.49"));
  SdaIdentValues v;
  ASSERT_EQ(read_standard_data(v), SdaFile::Read);
  EXPECT_EQ(v.ncur, 2);
  EXPECT_EQ(v.nrho, -1);
  EXPECT_EQ(state().base.machine->num_pol_pair, 2);
}

TEST(StandardData, ALinearRunEndsWithOnePass) {
  struct Case {
    const char* what;
    std::string mode;
    bool curve;  // a superelement with a magnetisation curve
    int maxit;
  } cases[] = {
      {"linear mode 2 before MAXIT 50", "2", true, 1},
      {"automatic on a model with a curve", "1", true, 50},
      {"automatic on a model without curves", "1", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    SdaFolder folder;
    if (c.curve) {
      const int se = model::test::add_se();
      model::change_se(se, [](model::SeFields& f) { f.mcv_typ = 1; });
    }
    folder.write(line("012", "x:", c.mode) + line("013", "x:", "50"));
    SdaIdentValues v;
    ASSERT_EQ(read_standard_data(v), SdaFile::Read);
    EXPECT_EQ(state().calc.solver->maxit, c.maxit);
  }
}

TEST(StandardData, AMissingFileIsCreatedAndReadsBackTheSameCurrent) {
  SdaFolder folder;
  // A model with a magnetisation curve, so that the automatic mode keeps MAXIT.
  const int se = model::test::add_se();
  model::change_se(se, [](model::SeFields& f) { f.mcv_typ = 1; });
  set_reference_values();
  SdaIdentValues v;
  v.ncur = 3;
  v.nrho = 6;
  v.imax = 14.142135f;
  v.between_flag = 1;
  v.n_harm = 100;
  EXPECT_EQ(read_standard_data(v), SdaFile::Missing);  // created, not read
  EXPECT_EQ(folder.read(), quelm::test::read_file(quelm::test::fixture("ldlqide/sda_veltor.txt")));
  SdaIdentValues back;
  state().base.machine->fc_radius = 0.03f;
  state().base.machine->tot_num_slot = 36;
  ASSERT_EQ(read_standard_data(back), SdaFile::Read);
  EXPECT_NEAR(back.imax, v.imax, 1e-5f);  // the amplitude, not sqrt 2 times it
  EXPECT_EQ(back.ncur, 3);
  EXPECT_EQ(back.nrho, 6);
  EXPECT_EQ(back.between_flag, 1);
  EXPECT_EQ(back.n_harm, 100);
  // Record 31 is a comment ("#031"): the d axis is still searched on the next run.
  EXPECT_FALSE(back.phi_d_given);
  EXPECT_EQ(state().calc.solver->maxit, 300);
  EXPECT_EQ(state().calc.solver->permode, 0);
  EXPECT_FLOAT_EQ(state().calc.solver->maxcop, 1e-4f);
  // The comment lines "#007" and "#010" leave the model's radius and slots.
  EXPECT_EQ(state().base.machine->fc_radius, 0.03f);
  EXPECT_EQ(state().base.machine->tot_num_slot, 36);
}

TEST(StandardData, CreatorWritesEveryWindingsAxis) {
  SdaFolder folder;
  state().base.machine->num_pol_pair = 1;
  const int w1 = add_winding(), w2 = add_winding(), w3 = add_winding();
  add_coil_side(w1, 0.05f, 0.0f, kDirCode8);
  add_coil_side(w2, 0.05f, 2.0943952f, kDirCode8);
  add_coil_side(w3, 0.05f, 4.1887903f, kDirCode8);
  SdaIdentValues v;
  v.wdg_keys = {w1, w2, w3};
  EXPECT_EQ(read_standard_data(v), SdaFile::Missing);
  const std::string text = folder.read();
  const std::string key_label = "033\tWicklungsschlssel..................................:\t";
  const std::string angle_label = "034\tMagnetisierungswinkel (el.)......................[]:\t";
  std::size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    at = text.find(key_label, at);
    ASSERT_NE(at, std::string::npos);
    int key = 0;
    float value = 0.0f;
    const std::size_t eol = text.find('\n', at);
    ASSERT_TRUE(read_sda_line(text.substr(at, eol - at), key, value));
    EXPECT_EQ(value, static_cast<float>(v.wdg_keys[static_cast<std::size_t>(i)]));
    EXPECT_EQ(eol - at, key_label.size() + 3);  // the key in I3
    const std::size_t angle_at = eol + 1;
    ASSERT_EQ(text.compare(angle_at, angle_label.size(), angle_label), 0);
    const std::size_t angle_eol = text.find('\n', angle_at);
    ASSERT_TRUE(read_sda_line(text.substr(angle_at, angle_eol - angle_at), key, value));
    EXPECT_NEAR(deg_to_rad_f(value), v.wdg_angles[static_cast<std::size_t>(i)], 1e-5f);
    EXPECT_EQ(text.substr(angle_eol + 1, 1), "\n");  // each pair followed by an empty line
    at = angle_eol;
  }
  EXPECT_EQ(text.find(key_label, at), std::string::npos);
  // The axes are 2 pi / 3 apart.
  EXPECT_NEAR(std::remainder(v.wdg_angles[1] - v.wdg_angles[0], 2.0f * kPi), 2.0943952f, 1e-4f);
}

TEST(StandardData, RotorIdentificationVariantAgainstItsReference) {
  SdaFolder folder;
  set_reference_values();
  ASSERT_TRUE(write_sda_file_t(folder.path(), 6, 10.0f, 1, 0));
  const std::string text = folder.read();
  EXPECT_EQ(quelm::test::file_difference(
                text, quelm::test::read_file(quelm::test::fixture("ldlqide/sda_rotid.txt"))),
            "");
  EXPECT_NE(text.find("013\tMaximale Anzahl an Iterationen......................:\t300\n"),
            std::string::npos);
  EXPECT_NE(text.find("014\tPermebilitaetsmodus...............(1:Aktuell / 2:Neu):\t1\n"),
            std::string::npos);
  EXPECT_NE(
      text.find("015\tMaximale Permeabilitaetsaenderung..................[%]:\t  0.10000E-01\n"),
      std::string::npos);
  // Key 007 holds 40.5 mm, which reads back as 0.0405 m.
  const std::size_t at = text.find("007\t");
  ASSERT_NE(at, std::string::npos);
  int key = 0;
  float mm = 0.0f;
  ASSERT_TRUE(read_sda_line(text.substr(at, text.find('\n', at) - at), key, mm));
  EXPECT_EQ(key, 7);
  EXPECT_FLOAT_EQ(mm, 40.5f);
  EXPECT_FLOAT_EQ(mm / 1000.0f, 0.0405f);
}

TEST(StandardData, AnalyticSection) {
  SdaFolder folder;
  SdaAnaValues v;
  // No file: nothing changes, nothing is created.
  EXPECT_EQ(read_standard_data_ana(v), SdaFile::Missing);
  EXPECT_FALSE(std::filesystem::exists(folder.path()));
  folder.write(line("104", "x:", "0.002") + line("105", "x:", "-5000") + line("115", "x:", "10") +
               line("106", "x:", "-30") + line("107", "x:", "7.5") + line("108", "x:", "3") +
               line("109", "x:", "1.6") + line("#110", "x:", "100") + line("114", "x:", "1500") +
               line("116", "x:", "120") + line("101", "x:", "2") + line("102", "x:", "1") +
               line("013", "x:", "7"));
  state().calc.solver->maxit = 300;
  ASSERT_EQ(read_standard_data_ana(v), SdaFile::Read);
  EXPECT_FLOAT_EQ(v.end_leakage, 0.002f);
  EXPECT_EQ(v.max_power, -5000.0f);
  EXPECT_FLOAT_EQ(v.max_current, 14.142135f);
  EXPECT_FLOAT_EQ(v.beta, -kPi / 6.0f);
  EXPECT_EQ(v.turns_per_coil, 0.0f);  // "#110" is a comment
  EXPECT_EQ(v.l_definition, 2);
  EXPECT_EQ(v.remove_mutual, 1);
  const MachineParam& m = *state().base.machine;
  EXPECT_EQ(m.skew_angle, 7.5f);
  EXPECT_EQ(m.nskew, 3);
  EXPECT_EQ(m.num_par_wdgs, 2.0f);
  EXPECT_FLOAT_EQ(m.speed, 1500.0f);  // 1/min, as the machine data hold it
  EXPECT_EQ(m.arm_length, 120.0f);
  EXPECT_EQ(state().calc.solver->maxit, 300);  // not of this section
}

}  // namespace standard_data_file_test
}  // namespace quelm::calc
