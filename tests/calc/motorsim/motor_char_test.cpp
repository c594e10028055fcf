// The characteristics of the universal and PM commutator motors over speed and their files.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/motorsim/motor_char_files.h"
#include "calc/motorsim/motor_characteristic.h"
#include "calc/multi/calc_results.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace motor_char_test {

// Writes what `body` puts on a new unit and returns the file.
template <class Body>
std::string written(Body body) {
  // The unit is closed before the file is read, so that everything written is in it, and the text
  // is taken while the scratch directory is still in scope.
  quelm::test::ScratchDir dir;
  const std::string path = dir.file("char.txt");
  int unit = 0;
  io::file_open(path, io::kFormText, io::kModeNew, unit);
  body(unit);
  std::string name;
  io::file_close(unit, name, 1, io::kModeNew);
  return quelm::test::read_file(path);
}

std::string fixture(const char* name) {
  return quelm::test::read_file(quelm::test::fixture(std::string("templates/") + name));
}

TEST(MotorCharFiles, ThePmFileMatchesTheReference) {
  const MotorCharHeader header = {24.0f, 5.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 1.0f,
                                  50.0f, 12.5f, 0.0f, 2.0e-3f, 2.0e-3f, 96.0f, 0.0f};
  const std::array<float, 3> cur = {0.0f, 2.5f, 5.0f}, emk = {0.1f, 0.1f, 0.1f},
                             torq = {0.1f, 0.1f, 0.0999f}, tq = {0.0f, 0.25f, 0.4995f};
  // These are the first two rows that the sweep test for the PM motor expects: (24 V - 1 V) / 0.5
  // ohm = 46 A, and 0.1 Vs x 46 A = 4.6 Nm. The power is in kilowatts, so 0.05026 stands for 50.26
  // W.
  const std::array<float, 2> sp = {0.0f, 109.8f}, ic = {46.0f, 43.7f}, tc = {4.6f, 4.37f},
                             pw = {0.0f, 0.05026f};
  const std::string got = written([&](int unit) {
    EXPECT_EQ(file_pm_mot(unit, {3, cur, emk, torq, tq, {}}, header, {0.0f, 0.0f, 20.0f},
                          {0, 3000}, {sp, ic, tc, pw, {}, 2}),
              0);
  });
  EXPECT_EQ(quelm::test::file_difference(got, fixture("motor_char_pm.txt")), "");
}

TEST(MotorCharFiles, EmptyTablesKeepTheirHeadingsAndAWideSpeedShowsAsterisks) {
  const MotorCharHeader header = {230.0f, 5.0f, 50.0f, 0.0f, 3.0f,     1.0f,  0.25f, 2.0f,
                                  50.0f,  0.0f, 1e-6f, 0.5f, 123456.0f, 40.0f, 20.0f};
  // Both counts are 0 and the tables are empty, so only the header and the headings can reach the
  // file.
  const std::string got = written([&](int unit) {
    EXPECT_EQ(file_uni_mot(unit, {0, {}, {}, {}, {}, {}}, header, {0.0f, 0.0f, -5.0f},
                           {500, 100000}, {{}, {}, {}, {}, {}, 0}),
              0);
  });
  EXPECT_EQ(quelm::test::file_difference(got, fixture("motor_char_uni.txt")), "");
  // A Fortran field too narrow for its number is filled with asterisks, here five of them; the
  // value is lost but the columns stay in place.
  EXPECT_NE(got.find("=    *****\n"), std::string::npos);
}

TEST(MotorCharFiles, TheArmatureWindingLinesMatchTheReference) {
  const std::string got = written([](int unit) {
    // The three calls cover a short key, a negative key and one of six digits, each with a
    // different second angle: zero, negative and positive.
    EXPECT_EQ(write_armature_wdg_line(unit, 3, 12.5f, 0.0f), 0);
    EXPECT_EQ(write_armature_wdg_line(unit, -17, 12.5f, -22.5f), 0);
    EXPECT_EQ(write_armature_wdg_line(unit, 123456, 0.001f, 337.5f), 0);
  });
  EXPECT_EQ(quelm::test::file_difference(got, fixture("commutator_lines.txt")), "");
}

// The flux tables of a universal motor: currents 1 .. 10 A, torque flux 1 Vs/m per ampere.
void linear_tables() {
  MotorFluxTables& t = state().calc.results->motor_sim.flux_tables;
  const std::array<float, 5> cur = {1.0f, 2.5f, 5.0f, 7.5f, 10.0f};
  t.count = 5;
  for (std::size_t k = 0; k < cur.size(); ++k) {
    // Steps are stored from entry 1, and entry 0 is left alone. All the flux tables equal the
    // current, so the flux at any current in the range is easy to work out by hand: 2.5 A gives
    // 2.5 Vs/m.
    t.cur[k + 1] = cur[k];
    t.torq[k + 1] = cur[k];
    t.emk[k + 1] = cur[k];
    t.psa[k + 1] = cur[k];
  }
}

MotorCharHeader dc_header() {
  // Entry 8 is the length in metres here; `uni_motor_char` turns it into millimetres in the
  // caller's header. Entries 4 and 5 are the two resistances, 4 ohm together, and entry 7 is the
  // brush drop of 2 V.
  return {230.0f, 5.0f, 0.0f, 0.0f, 3.0f, 1.0f, 0.0f, 2.0f, 0.05f, 0.0f, 0, 0, 0, 0, 0};
}

TEST(UniMotorChar, DirectSupplyRowsRunFromNearTwiceTheNominalCurrentToTheSpeedLimit) {
  linear_tables();
  const MotorFluxTables& t = state().calc.results->motor_sim.flux_tables;
  std::array<float, 5> cur{}, psi{};
  for (std::size_t k = 0; k < 5; ++k) {
    cur[k] = t.cur[k + 1];
    // The tables hold flux per metre; the length of 0.05 m turns it into Vs, the unit
    // `uni_motor_rows` is given.
    psi[k] = t.torq[k + 1] * 0.05f;
  }
  const MotorCharRows rows = uni_motor_rows(dc_header(), cur, psi, psi, 20, 500.0f, 20000.0f);
  // Twenty rows are asked for but fifteen remain within the speed limits.
  ASSERT_EQ(rows.size(), 15);
  // The first row can be followed by hand. The flux is 9.487 x 0.05 = 0.4744 Vs and the torque
  // 0.4744 x 9.487 = 4.500 Nm. The voltage left is 230 - 2 - 4 x 9.487 = 190.05 V, so the power is
  // 1803 W. Power over torque is 400.7 rad/s, or 3826 rpm.
  EXPECT_NEAR(rows.current.front(), 9.487f, 5e-4f);
  EXPECT_NEAR(rows.speed.front(), 3826.0f, 0.5f);
  EXPECT_NEAR(rows.torque.front(), 4.500f, 5e-4f);
  EXPECT_NEAR(rows.power.front() * 1000.0f, 1803.0f, 0.5f);
  EXPECT_NEAR(rows.current.back(), 2.303f, 5e-4f);
  EXPECT_NEAR(rows.speed.back(), 18195.0f, 1.0f);
  EXPECT_NEAR(rows.torque.back(), 0.2651f, 5e-5f);
  EXPECT_NEAR(rows.power.back() * 1000.0f, 505.1f, 0.05f);
  for (float pf : rows.cosphi) EXPECT_EQ(pf, 0.0f);
  // The power is kept in kilowatts in the rows and written in watts. The next test looks for this
  // same text in the finished file, which ties the file to the rows computed here.
  const std::string line = written([&](int unit) {
    io::write_fmt(unit, "(G11.4, A1,G11.4, A1,G11.4, A1,G11.4 )", rows.speed[0], "\t",
                  rows.current[0], "\t", rows.torque[0], "\t", rows.power[0] * 1000.0f);
  });
  EXPECT_EQ(line, "  3826.    \t  9.487    \t  4.500    \t  1803.    \n");
}

TEST(UniMotorChar, WritesTheFileAndTheFluxesOfTheSecondStep) {
  quelm::test::ScratchDir dir;
  // The result file goes to the current directory under a name the call does not return, so the
  // test enters an empty directory and finds the file by its extension.
  dir.enter();
  state().base.control->batch_mode = 1;
  // `uni_motor_char` takes its flux tables from the program state, not from its arguments, so they
  // must be filled before the call.
  linear_tables();
  MotorCharHeader h = dc_header();
  int status = 0;
  std::string message;
  // The limits are given with the higher speed first, the reverse of the order in
  // `uni_motor_rows`. The header is changed in place, as the checks below show.
  uni_motor_char(h, {0.0f, 0.0f, 20.0f}, {20000, 500}, status, message);
  EXPECT_EQ(status, 0) << message;
  EXPECT_FLOAT_EQ(h[8], 50.0f);  // millimetres in the file
  // The fluxes of step 2 per millimetre: 2.5 Vs/m of each table.
  EXPECT_FLOAT_EQ(h[10], 2.5e-3f);
  EXPECT_FLOAT_EQ(h[11], 2.5e-3f);
  EXPECT_FLOAT_EQ(h[12], 2.5e-3f);
  EXPECT_EQ(state().base.control->coord_system, kCoordPolar);
  std::string text;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().extension() == ".BCH") text = quelm::test::read_file(e.path().string());
  EXPECT_NE(text.find("  3826.    \t  9.487    \t  4.500    \t  1803.    "), std::string::npos);
  // The header's fluxes are the step table's fluxes of step 2 (2.5 A: 0.125 Vs over the 50 mm
  // of the header) per millimetre.
  auto value_after = [&](const std::string& label) {
    // A missing label gives -1, which fails the comparison with a clear value instead of letting
    // `std::stod` throw on unrelated text.
    const std::size_t at = text.find(label);
    return at == std::string::npos ? -1.0 : std::stod(text.substr(at + label.size()));
  };
  EXPECT_NEAR(value_after(" Armature-EMK-flux psi   IN [Vs/mm]   = "), 0.125 / 50.0, 1e-9);
  EXPECT_NEAR(value_after(" Armature-Torq-flux psi  IN [Vs/mm]   = "), 0.125 / 50.0, 1e-9);
  EXPECT_NEAR(value_after(" Armature+field flux psa IN [Vs/mm]   = "), 0.125 / 50.0, 1e-9);
  // The step table holds the whole flux, 2.5 Vs/m x 0.05 m = 0.125 Vs, whereas the header lines
  // hold it per millimetre.
  EXPECT_NE(text.find("  2.500    \t 0.1250    \t 0.1250    \t"), std::string::npos) << text;
}

TEST(UniMotorChar, RefusesWhatCannotBeComputed) {
  struct Case {
    const char* what;
    float resistance;
    float second_current;
    std::array<std::int32_t, 2> speeds;
    const char* message;
  };
  // Each case breaks one condition and keeps the others valid. The 4 ohm equals the total of
  // `dc_header`, as entry 5 is set to 0 below. In the last case the limits of 80000 and 90000 rpm
  // leave no row between them.
  const Case cases[] = {
      {"no resistance", 0.0f, 2.5f, {20000, 500}, kNoResistanceText},
      {"no current in step 2", 4.0f, 0.0f, {20000, 500}, kNoArmatureCurrentText},
      {"no row between the limits", 4.0f, 2.5f, {90000, 80000}, kNoCharPointText},
  };
  state().base.control->batch_mode = 1;
  for (const Case& c : cases) {
    linear_tables();
    state().calc.results->motor_sim.flux_tables.cur[2] = c.second_current;
    MotorCharHeader h = dc_header();
    h[4] = c.resistance;
    h[5] = 0.0f;
    int status = 0;
    std::string message;
    uni_motor_char(h, {0.0f, 0.0f, 20.0f}, c.speeds, status, message);
    EXPECT_EQ(status, 1) << c.what;
    EXPECT_NE(message.find(c.message), std::string::npos) << c.what;
    // The coordinate system is polar after a refusal too, not only after a finished run.
    EXPECT_EQ(state().base.control->coord_system, kCoordPolar) << c.what;
  }
}

TEST(PmMotorChar, RowsRunFromTheLockedRotorCurrentToNoLoad) {
  const std::array<float, 8> cur = {0.0f, 5.0f, 10.0f, 15.0f, 20.0f, 25.0f, 30.0f, 35.0f};
  std::array<float, 8> torq{};
  // The flux is the same at each step, so the expected torque is 0.1 x current even at 46 A,
  // beyond the table's last current of 35 A.
  torq.fill(0.1f);
  const PmMotorSweep s = pm_motor_rows(24.0f, 5.0f, 0.5f, 1.0f, cur, torq, 20.0f, 0.0f, 3000.0f);
  EXPECT_FLOAT_EQ(s.ik, 46.0f);
  // The no-load speed leaves out the brush drop: 24 V / 0.1 Vs = 240 rad/s = 2291.8 rpm.
  EXPECT_NEAR(s.no_load, 2291.8f, 0.05f);
  ASSERT_GE(s.rows.size(), 3);
  EXPECT_FLOAT_EQ(s.rows.current[0], 46.0f);
  EXPECT_NEAR(s.rows.speed[0], 0.0f, 1e-3f);
  EXPECT_NEAR(s.rows.torque[0], 4.6f, 1e-5f);
  // One step down from 46 A is 2.3 A. The 0.5 ohm then frees 1.15 V, which over 0.1 Vs gives 11.5
  // rad/s = 109.8 rpm, and 4.37 Nm x 11.5 rad/s is 50.26 W.
  EXPECT_NEAR(s.rows.current[1], 43.7f, 1e-4f);
  EXPECT_NEAR(s.rows.speed[1], 109.8f, 0.05f);
  EXPECT_NEAR(s.rows.torque[1], 4.37f, 1e-4f);
  EXPECT_NEAR(s.rows.power[1] * 1000.0f, 50.26f, 0.01f);
  for (int r = 1; r < s.rows.size(); ++r) {
    const float step = s.rows.current[r - 1] - s.rows.current[r];
    // The step is 5 % of the locked-rotor current, 2.3 A, and 1.5 %, 0.69 A, once the row it
    // starts from is below 15 A.
    EXPECT_NEAR(step, s.rows.current[r - 1] < 15.0f ? 0.69f : 2.3f, 1e-3f) << r;
  }
}

TEST(PmMotorChar, TheLockedRotorCurrentIgnoresALargeBrushDrop) {
  const std::array<float, 2> cur = {0.0f, 10.0f}, torq = {0.1f, 0.1f};
  // A drop of 2 V is subtracted, (100 - 2) / 1 = 98 A; one of 40 V is left out, so 100 / 1 = 100 A
  // remains.
  EXPECT_FLOAT_EQ(pm_motor_rows(100.0f, 5.0f, 1.0f, 2.0f, cur, torq, 20, 0, 1e5f).ik, 98.0f);
  EXPECT_FLOAT_EQ(pm_motor_rows(100.0f, 5.0f, 1.0f, 40.0f, cur, torq, 20, 0, 1e5f).ik, 100.0f);
}

}  // namespace motor_char_test
}  // namespace quelm::calc
