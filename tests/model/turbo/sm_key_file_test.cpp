// The turbogenerator record and its key file: the rated point from the key data, the reset
// state, the key file read by position and written back byte for byte (examples/turbo/TG2P.DAT,
// written by gfortran with the file's formats: tests/fixtures/turbo/make_tg2p.f90), and the
// reads and writes it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "io/units/lun_pool.h"
#include "model/db/db_nodes.h"
#include "model/turbo/sm_key_file.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_protocol.h"
#include "model/turbo/sm_record_reset.h"
#include "support/test_support.h"

namespace quelm::model {
namespace sm_key_file_test {
namespace {

using ::quelm::test::read_file;
using ::quelm::test::ScratchDir;
using ::quelm::test::write_file;

std::string tg2p_path() { return std::string(QUELM_SOURCE_DIR) + "/examples/turbo/TG2P.DAT"; }

// Keeps the message line and answers every question with `answer`.
class Answering : public MessageSink {
 public:
  // Holds a reference, so the vector must live as long as the sink can be called. The fixture
  // passes its own member, which is destroyed only after TearDown has run.
  Answering(int answer, std::vector<std::string>& lines) : answer_(answer), lines_(lines) {}
  void write_mess(std::string_view text) override { lines_.emplace_back(text); }
  // The fixed reply goes out through the reference parameter. With 1, as the fixture sets it, a
  // key file read goes ahead; with 2 it stops before taking any value.
  void choice_dialog(std::string_view, int, int& answer) override { answer = answer_; }

 private:
  int answer_;
  std::vector<std::string>& lines_;
};

// Each test starts from a reset state with a new sink. The sink goes in after the reset, and a
// test that resets again in its own body has to install it again in the same order.
class SmKeyFile : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    state().base.messages = std::make_unique<Answering>(1, lines);
  }
  void TearDown() override { reset_state(); }
  // inputf takes no path, so the name travels through the record. ok starts at -1, a value no test
  // expects, so a call that left it unset would match neither 1 (read) nor 0 (refused).
  int read(const std::string& path) {
    sm().dat_file_name = path;
    int ok = -1;
    inputf(ok);
    return ok;
  }
  // Collects over all reads of one test and is not cleared between them, so tests look at the last
  // entry, and only once something must have been written.
  std::vector<std::string> lines;
};

// A final newline adds no empty entry, but empty lines inside the text are kept: "a\n\nb\n" gives
// "a", "", "b". A last line without a newline counts too; at then ends one past the size and the
// loop stops.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

// Ends every line with a newline, the last one included. A count above the number of lines takes
// them all.
std::string join_lines(const std::vector<std::string>& lines, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count && i < lines.size(); ++i) out += lines[i] + "\n";
  return out;
}

TEST(SmRatedPoint, PhasorDiagramOfARoundRotorGivesLoadAngleAndReactance) {
  // U 10 kV strand, I 1 kA, cos phi 0.8 overexcited generator, Xd 10 Ohm: E = |U + j Xd I| with
  // I at -36.87 degrees = 17888.5 V, load angle 26.565 degrees.
  SmModelCommon r;
  const double u = 10000.0, i = 1000.0, xd = 10.0, cosphi = 0.8, sinphi = 0.6;
  // Real part 10000 + 10 * 1000 * 0.6 = 16000, imaginary part 10 * 1000 * 0.8 = 8000. The length
  // is 17888.5 and the angle atan(8000 / 16000) = 26.565 degrees.
  const double e = std::hypot(u + xd * i * sinphi, xd * i * cosphi);
  EXPECT_NEAR(e, 17888.5, 0.1);
  // UN goes in as the line voltage, 17320.5 V, and the call replaces it in the record by the
  // strand value, 10000 V. The voltage check below therefore compares with u.
  r.UN = static_cast<float>(u * std::sqrt(3.0));
  r.IN = static_cast<float>(i);
  r.SN = static_cast<float>(3.0 * u * i);
  r.COSN = -0.8f;
  r.IFO = 1000.0f;
  // The field current ratio IFN / IFO is chosen equal to E / U = 1.788854, so the emf that follows
  // from the ratio, and with it the load angle and the reactance, must come back as the values of
  // the diagram.
  r.IFN = static_cast<float>(1000.0 * e / u);
  r.FN = 50.0f;
  r.DR = 1100.0f;
  sm_derive_rated_point(r);
  EXPECT_NEAR(r.field_current_ratio, 1.788854, 1e-5);
  EXPECT_NEAR(r.UN, u, 0.01);
  EXPECT_NEAR(r.load_angle * 180.0 / M_PI, 26.565, 1e-3);
  EXPECT_NEAR(r.xd_estimate, 10.000, 1e-4);
  EXPECT_NEAR(r.emf, e, 0.05);
  EXPECT_TRUE(r.ref_valid);
  // 3 * 10000^2 / 3e7 = 10 Ohm.
  EXPECT_NEAR(r.ref_impedance, 3.0 * u * u / r.SN, 1e-3);
  EXPECT_NEAR(r.ref_current, 1000.0, 1e-3);
  EXPECT_NEAR(r.ref_torque, 3e7 / (2 * M_PI * 50), 1.0);
  // Half the circumference at diameter DR plus half of DR: 1727.9 + 550 = 2277.9.
  EXPECT_NEAR(r.reference_length, 0.5 * 1100 * M_PI + 550, 0.01);
}

// The side of the excitation is set by IFN / IFO: 2000 / 800 = 2.5 is overexcited, 500 / 800 =
// 0.625 underexcited. For cos -0.85 the angle is acos = 2.587 when underexcited and 2 pi - 2.587 =
// 3.696 when overexcited.
TEST(SmRatedPoint, EdgeCasesOfThePhaseAngleAndTheReferences) {
  struct Case {
    const char* what;
    float sn, cosn, ifn, ifo;
    bool valid;
    double phi;    // expected phase angle
    // 0 leaves the sign unchecked, it does not demand a reactive power of zero.
    int q_sign;    // sign of the reactive power
  };
  // 2 pi rounded to float, as the record holds the angle in a float.
  const double two_pi = 6.2831855;
  const Case cases[] = {
      {"SN 0: no references", 0.0f, -0.85f, 2000, 800, false, two_pi - std::acos(-0.85), 0},
      {"IFO 0: ratio 1, Q < 0", 3e8f, -0.85f, 2000, 0, true, two_pi - std::acos(-0.85), -1},
      {"cos -1, underexcited: 0", 3e8f, -1.0f, 500, 800, true, 0.0, 0},
      {"cos -1, overexcited: 2 pi", 3e8f, -1.0f, 2000, 800, true, two_pi, 0},
      {"underexcited: acos, Q > 0", 3e8f, -0.85f, 500, 800, true, std::acos(-0.85), +1},
  };
  for (const Case& c : cases) {
    SmModelCommon r;
    r.SN = c.sn;
    r.UN = 18000.0f;
    r.IN = 9622.5f;
    r.FN = 50.0f;
    r.COSN = c.cosn;
    r.IFN = c.ifn;
    r.IFO = c.ifo;
    sm_derive_rated_point(r);
    EXPECT_EQ(r.ref_valid, c.valid) << c.what;
    EXPECT_NEAR(r.phase_angle, c.phi, 1e-6) << c.what;
    if (c.q_sign < 0) {
      EXPECT_LT(r.reactive_power, 0.0f) << c.what;
    }
    if (c.q_sign > 0) {
      EXPECT_GT(r.reactive_power, 0.0f) << c.what;
    }
    // The reference impedance 3 U^2 / SN has no value at SN 0, so the references must stay exactly
    // 0 and be marked invalid.
    if (!c.valid) {
      EXPECT_EQ(r.ref_impedance, 0.0f) << c.what;
      EXPECT_EQ(r.ref_torque, 0.0f) << c.what;
    }
    // IFN / 0 must not be formed. The ratio is set to exactly 1, and the table expects the angle
    // and the negative Q of the overexcited side.
    if (c.ifo == 0) {
      EXPECT_EQ(r.field_current_ratio, 1.0f) << c.what;
    }
  }
}

TEST(SmRecordReset, TheRecordStartsInTheResetStateAndTheResetKeepsRatedData) {
  reset_state();
  // A reference, read again after the rebuilds below, so sm_init_record has to refill the record
  // in place.
  SmModelCommon& r = sm();
  EXPECT_EQ(r.ANZS, 3);
  EXPECT_EQ(r.PPZ, 1);
  EXPECT_EQ(r.KKS, 1.3f);
  EXPECT_EQ(r.KKD, 0.8f);
  EXPECT_EQ(r.material_permeability[5], 1.0f);  // classes 5..9 are not permeability 0
  EXPECT_EQ(r.rotor_part_rows[4][6], 2);
  EXPECT_EQ(r.strand_point_count[10], 1);
  EXPECT_EQ(r.trar_axis_texts[3].size(), 55u);
  // A mix of rated data the rebuild keeps (SN, RA1) and geometry it clears. PPZ and
  // strand_point_count return to their start value 1, not to 0.
  r.SN = 3e8f;
  r.RA1 = 25.0f;
  r.DAS = 2400.0f;
  r.NNS = 48;
  r.K1B[2] = 4.0f;
  r.PPZ = 4;
  r.strand_point_count[0] = 17;
  // Counted before the first rebuild. However many rebuilds follow, just one unit may be gone, the
  // one in sm_spare_unit; a rebuild that took a new unit without giving back the old would drain
  // the pool.
  const int free_before = io::free_lun_count();
  for (int i = 0; i < 60; ++i) sm_init_record();  // more rebuilds than the pool has units
  EXPECT_EQ(io::free_lun_count(), free_before - 1);
  EXPECT_NE(r.sm_spare_unit, 0);
  EXPECT_EQ(r.SN, 3e8f);
  EXPECT_EQ(r.RA1, 25.0f);
  EXPECT_EQ(r.DAS, 0.0f);
  EXPECT_EQ(r.NNS, 0);
  EXPECT_EQ(r.K1B[2], 0.0f);
  EXPECT_EQ(r.PPZ, 1);
  EXPECT_EQ(r.strand_point_count[0], 1);
  // No fixture cleans up here, so the changed record would otherwise carry over into the next test
  // of the same process.
  reset_state();
}

// Two classes are the base. The table adds one when DZ is larger than DSW and one when DSWI is
// smaller than DSW: 150, 100, 50 gives 4. Equal diameters add nothing.
TEST(SmRecordReset, MaterialClassesInUseFollowTheShaftDiameters) {
  struct Case {
    float dz, dsw, dswi;
    int classes;
  };
  for (const Case& c : {Case{0, 0, 0, 2}, Case{100, 100, 100, 2}, Case{100, 100, 50, 3},
                        Case{150, 100, 100, 3}, Case{150, 100, 50, 4}}) {
    SmModelCommon r;
    r.DZ = c.dz;
    r.DSW = c.dsw;
    r.DSWI = c.dswi;
    EXPECT_EQ(sm_material_class_count(r), c.classes) << c.dz << " " << c.dsw << " " << c.dswi;
  }
}

TEST_F(SmKeyFile, AFailedCurveOfTheStatorDeletesTheModel) {
  // One node stands for a model, so that its deletion can be seen.
  writ_nod_test(1, 0.1f, 0.2f);
  ASSERT_EQ(get_numnd(), 1);
  // The first curve exists and the second does not. The failure comes after a curve has already
  // loaded, and its key must be taken back to 0 as well.
  const std::vector<std::string> names = {std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC",
                                          "no_such_curve.MC", "", "", "", "", "", "", ""};
  sm().DAS = 2400.0f;
  int error = 0;
  sm_load_material_curves(names, true, error);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(get_numnd(), 0);
  EXPECT_EQ(sm().DAS, 0.0f);
  EXPECT_EQ(sm().MCKEY_ARR[0], 0);
}

TEST_F(SmKeyFile, TwoClassesGetCurvesAndTheOthersKeyZero) {
  const std::string curve = std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC";
  const std::vector<std::string> names(9, curve);
  // Stale keys in every class: the seven unused classes must be set to 0, not just left alone.
  // Names are given for all nine, but a reset record uses two.
  sm().MCKEY_ARR.fill(7);
  int error = 0;
  sm_load_material_curves(names, true, error);
  ASSERT_EQ(error, 0);
  EXPECT_GT(sm().MCKEY_ARR[0], 0);
  EXPECT_GT(sm().MCKEY_ARR[1], 0);
  for (int c = 2; c < 9; ++c) EXPECT_EQ(sm().MCKEY_ARR[c], 0) << c;
  EXPECT_NE(sm().material_curve_name[0].find("M330.MC"), std::string::npos);
}

TEST_F(SmKeyFile, TheGfortranKeyFileReadsAndWritesBackByteForByte) {
  ASSERT_EQ(read(tg2p_path()), 1) << (lines.empty() ? "" : lines.back());
  const SmModelCommon& r = sm();
  EXPECT_EQ(r.SN, 3e8f);
  EXPECT_NEAR(r.UN, 18000.0 / std::sqrt(3.0), 0.01);  // the strand value
  EXPECT_EQ(r.IN, 9622.5f);
  EXPECT_EQ(r.COSN, -0.85f);
  EXPECT_EQ(r.NNS, 48);
  EXPECT_EQ(r.WISCH, 20);
  EXPECT_TRUE(r.star_connection);
  EXPECT_EQ(r.RNZID, 36.0f);
  EXPECT_EQ(r.K2B2[0], 34.0f);
  EXPECT_EQ(r.rotor_slot_height[0][1], 100.0f);
  EXPECT_EQ(r.rotor_slot_conductors[0][1], 16);
  EXPECT_EQ(r.rotor_slot_step_prev[0], 2.5f);
  EXPECT_EQ(r.rotor_slot_count_same[0], 7);
  EXPECT_TRUE(r.rotor_slot_entered[0]);
  EXPECT_TRUE(r.rotor_slot_last[0]);
  EXPECT_FALSE(r.rotor_slot_entered[1]);
  EXPECT_EQ(trimmed(r.dat_title), "TG2P Turbogenerator 300 MVA");
  EXPECT_TRUE(r.ref_valid);

  ScratchDir dir;
  std::string message;
  // The write works on a copy, so nothing it sets in the record it is given reaches sm().
  SmModelCommon copy = sm();
  ASSERT_EQ(sm_write_key_file(dir.file("OUT.DAT"), copy, message), 0) << message;
  EXPECT_EQ(::quelm::test::file_difference(read_file(dir.file("OUT.DAT")), read_file(tg2p_path())), "");
  EXPECT_EQ(copy.rotor_slot_number, 36);
  // Read back: the same values (UN and IN through the sqrt 3 of both sides).
  const SmModelCommon first = sm();
  ASSERT_EQ(read(dir.file("OUT.DAT")), 1);
  EXPECT_EQ(sm().UN, first.UN);
  EXPECT_EQ(sm().IN, first.IN);
  EXPECT_EQ(sm().K1B, first.K1B);
  EXPECT_EQ(sm().rotor_slot_width, first.rotor_slot_width);
  EXPECT_EQ(sm().load_angle, first.load_angle);
}

TEST_F(SmKeyFile, AFileOf215LinesIsEnoughAnd214AreNot) {
  ScratchDir dir;
  const std::vector<std::string> all = split_lines(read_file(tg2p_path()));
  // The line numbers in these tests rest on this layout: 62 lines of general data, then five slot
  // kinds of 32 lines, 62 + 5 * 32 = 222.
  ASSERT_EQ(all.size(), 222u);
  write_file(dir.file("A.DAT"), join_lines(all, 215));
  sm().rotor_slot_count_same[4] = 9;  // line 216 on: kind 5 keeps its old values
  EXPECT_EQ(read(dir.file("A.DAT")), 1);
  EXPECT_EQ(sm().rotor_slot_count_same[4], 9);
  write_file(dir.file("B.DAT"), join_lines(all, 214));
  // Taken after the good read, so it is the strand voltage from A.DAT. The failed read must
  // neither clear it nor divide it by sqrt 3 again.
  const float un = sm().UN;
  EXPECT_EQ(read(dir.file("B.DAT")), 0);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), " Error reading \"" + dir.file("B.DAT") + "\", at line: 215");
  EXPECT_EQ(sm().UN, un);
}

TEST_F(SmKeyFile, AFailedReadLeavesTheRecordAsItWas) {
  ScratchDir dir;
  std::vector<std::string> all = split_lines(read_file(tg2p_path()));
  struct Case {
    const char* what;
    int line;              // 1-based line replaced
    std::string text;      // its new text
    int failing_line;      // 0: read is good
  };
  const std::string label50 = all[25].substr(0, 50);  // NNS
  const std::string das50 = all[17].substr(0, 50);
  const std::string zkk50 = all[29].substr(0, 50);
  const std::string rnz50 = all[53].substr(0, 50);
  // A plain "2400" is refused, although a number with an exponent and no point is accepted and
  // scaled, as the protocol test shows.
  const Case cases[] = {
      {"a real without a point", 18, das50 + "         2400", 18},
      {"an integer with a point", 26, label50 + "  48.0", 26},
      {"RNZID 0.00", 54, rnz50 + "  0.00", 54},
      {"RNZID of blanks", 54, rnz50 + "      ", 54},
      {"ZKK 3 leaves the connection", 30, zkk50 + "     3", 0},
  };
  for (const Case& c : cases) {
    reset_state();
    state().base.messages = std::make_unique<Answering>(1, lines);
    sm().DAS = 1.0f;
    // The unedited file sets the connection to true, so false after a good read shows that ZKK 3
    // changed nothing.
    sm().star_connection = false;
    std::vector<std::string> edited = all;
    edited[static_cast<std::size_t>(c.line - 1)] = c.text;
    write_file(dir.file("E.DAT"), join_lines(edited, edited.size()));
    const int ok = read(dir.file("E.DAT"));
    if (c.failing_line == 0) {
      EXPECT_EQ(ok, 1) << c.what;
      EXPECT_FALSE(sm().star_connection) << c.what;
      continue;
    }
    EXPECT_EQ(ok, 0) << c.what;
    EXPECT_EQ(sm().DAS, 1.0f) << c.what;
    char at_line[16];
    std::snprintf(at_line, sizeof at_line, "at line: %3d", c.failing_line);
    EXPECT_NE(lines.back().find(at_line), std::string::npos)
        << c.what << ": " << lines.back();
  }
}

// A value its F13.7 field scales (an exponent and no point: seven implied decimals) or cuts
// (beyond column 63) is read as the field gives it, and the protocol says so beside the text it
// came from; a value written as the writer writes it gets no note.
TEST_F(SmKeyFile, AValueItsFieldCutsOrScalesIsNotedInTheProtocol) {
  ScratchDir dir;
  dir.enter();
  state().io.model_file->model_name = "NOTES";
  grf::view().model_title = "NOTES";
  std::vector<std::string> all = split_lines(read_file(tg2p_path()));
  const std::string das50 = all[17].substr(0, 50);
  const std::string lae50 = all[10].substr(0, 50);
  // 57 with seven implied decimals is 57 * 10^-7 = 5.7e-6. The other value has 16 characters: the
  // 13 of its field read as 5000, and "123" lies beyond column 63.
  all[17] = das50 + "         57E0";
  all[10] = lae50 + "0.5000000E+04123";
  write_file(dir.file("N.DAT"), join_lines(all, all.size()));
  // The protocol has to be open before the read for the notes to land in it.
  sm_prot_open(true);
  ASSERT_EQ(read(dir.file("N.DAT")), 1) << (lines.empty() ? "" : lines.back());
  EXPECT_FLOAT_EQ(sm().DAS, 5.7e-6f);
  EXPECT_EQ(sm().LAE, 5000.0f);
  sm_prot_close();
  io::FileUnits& units = *state().io.file_units;
  // The list file is closed before it is read back, so that buffered output is in it. The flag is
  // cleared to match.
  if (units.list_unit > 0) io::file_close_keep(units.list_unit);
  units.list_open = 0;
  const std::string journal = read_file(dir.file("NOTES.LIS"));
  EXPECT_NE(journal.find("Schluesseldatei: Werte nach ihrem Feld gelesen"), std::string::npos)
      << journal;
  EXPECT_NE(journal.find(" Zeile 11 (LAE): \"0.5000000E+04123\" nach 13 Spalten abgeschnitten "
                         "zu \"0.5000000E+04\" gelesen als 5000\n"),
            std::string::npos)
      << journal;
  EXPECT_NE(journal.find(" Zeile 18 (DAS): \"57E0\" ohne Dezimalpunkt mit 7 Nachkommastellen "
                         "gelesen als 5.7e-06\n"),
            std::string::npos)
      << journal;
  // The file as written reads without a note.
  EXPECT_EQ(journal.find(" Zeile ", journal.find(" Zeile 18") + 1), std::string::npos);
}

TEST_F(SmKeyFile, AMissingFileFailsAtLineOneAndIsNotCreated) {
  ScratchDir dir;
  EXPECT_EQ(read(dir.file("NONE.DAT")), 0);
  EXPECT_EQ(lines.back(), " Error reading \"" + dir.file("NONE.DAT") + "\", at line:   1");
  EXPECT_FALSE(std::filesystem::exists(dir.file("NONE.DAT")));
}

TEST_F(SmKeyFile, ALongPathKeepsTheFileNameAndTheLineInEightyCharacters) {
  ScratchDir dir;
  const std::filesystem::path deep =
      std::filesystem::path(dir.path()) / std::string(60, 'd') / std::string(40, 'e');
  // The directories exist, so only the file itself is missing. The path alone is longer than 80
  // characters, and the message must drop its beginning, not the file name or the line number.
  std::filesystem::create_directories(deep);
  EXPECT_EQ(read((deep / "NONE.DAT").string()), 0);
  EXPECT_EQ(lines.back().size(), 80u) << lines.back();
  // rfind with position 0 tests for a prefix.
  EXPECT_EQ(lines.back().rfind(" Error reading \"...", 0), 0u) << lines.back();
  EXPECT_NE(lines.back().find("eeee/NONE.DAT\", at line:   1"), std::string::npos) << lines.back();
}

TEST_F(SmKeyFile, TheEnteredFlagComesFromTheDataOfTheKind) {
  ScratchDir dir;
  std::vector<std::string> all = split_lines(read_file(tg2p_path()));
  // Kind 1: "Nutart eingegeben" 1 reads as false, its data make it entered again; kind 2 has
  // no data and keeps a flag of 1 as false.
  all[62 + 30] = all[62 + 30].substr(0, 50) + "     1";
  all[94 + 30] = all[94 + 30].substr(0, 50) + "     1";
  write_file(dir.file("F.DAT"), join_lines(all, all.size()));
  ASSERT_EQ(read(dir.file("F.DAT")), 1);
  EXPECT_TRUE(sm().rotor_slot_entered[0]);
  EXPECT_FALSE(sm().rotor_slot_entered[1]);
}

TEST_F(SmKeyFile, AnsweringYesToStopReadsNothing) {
  // Replaces the sink from SetUp, which would answer 1.
  state().base.messages = std::make_unique<Answering>(2, lines);
  EXPECT_EQ(read(tg2p_path()), 0);
  EXPECT_EQ(sm().SN, 0.0f);
}

// The sign is dropped, so "-12.50" gives 12.5. Zero, blanks and asterisks are errors, while "
// 36" passes without a point, unlike the reals of the key file.
TEST(SmParseFixedReal, SixCharactersOfRnzid) {
  struct Case {
    const char* text;
    float value;
    int error;
  };
  for (const Case& c : {Case{" 36.00", 36.0f, 0}, Case{"   .50", 0.5f, 0},
                        Case{"-12.50", 12.5f, 0}, Case{"  0.00", 0.0f, 1},
                        Case{"      ", 0.0f, 1}, Case{"999.99", 999.99f, 0},
                        Case{"******", 0.0f, 1}, Case{"    36", 36.0f, 0}}) {
    // Starts at -1 so that the error rows show the value being set to 0 and not left as it was.
    float v = -1.0f;
    int error = -1;
    sm_parse_fixed_real(c.text, v, error);
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_FLOAT_EQ(v, c.value) << c.text;
  }
}

TEST_F(SmKeyFile, AValueItsFieldCannotHoldRefusesTheWriteAndKeepsTheOldFile) {
  ScratchDir dir;
  ASSERT_EQ(read(tg2p_path()), 1);
  const std::string path = dir.file("K.DAT");
  // Stands for an earlier key file. It must survive each refusal, so the values have to be checked
  // before the target is opened for writing.
  write_file(path, "old\n");
  struct Case {
    const char* what;
    void (*change)(SmModelCommon&);
    const char* named;
  };
  // 1000.00 needs seven characters where RNZID has six. 0.004 would be written as 0.00, which the
  // reader refuses, and -12.50 would fit but read back as 12.5. 1234567 and -100000 take seven
  // characters each; index 1 is kind 2 in the message.
  const Case cases[] = {
      {"RNZID 1000", [](SmModelCommon& r) { r.RNZID = 1000.0f; }, "RNZID"},
      {"RNZID 0.004", [](SmModelCommon& r) { r.RNZID = 0.004f; }, "RNZID"},
      {"RNZID negative", [](SmModelCommon& r) { r.RNZID = -12.5f; }, "RNZID"},
      {"NNS beyond I6", [](SmModelCommon& r) { r.NNS = 1234567; }, "NNS"},
      {"NL3 of kind 2", [](SmModelCommon& r) { r.rotor_slot_conductors[1][3] = -100000; },
       "NL3(2)"},
  };
  for (const Case& c : cases) {
    // A new copy for each row, so the record holds one bad value at a time and the message must
    // name that one.
    SmModelCommon r = sm();
    c.change(r);
    std::string message;
    EXPECT_EQ(sm_write_key_file(path, r, message), 1) << c.what;
    EXPECT_NE(message.find(c.named), std::string::npos) << c.what << ": " << message;
    EXPECT_EQ(read_file(path), "old\n") << c.what;
  }
  SmModelCommon r = sm();
  // The largest value that six characters with two decimals can hold is still written.
  r.RNZID = 999.99f;
  std::string message;
  EXPECT_EQ(sm_write_key_file(path, r, message), 0) << message;
}

}  // namespace
}  // namespace sm_key_file_test
}  // namespace quelm::model
