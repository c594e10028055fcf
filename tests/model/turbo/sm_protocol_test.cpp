// The turbogenerator protocol in the journal and the model key list: both against the bytes
// gfortran writes with their formats (tests/fixtures/turbo/make_protocol.f90; the date lines
// of the entries masked), the change tests, the dropped entries and the refused key lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_model_key_list.h"
#include "model/turbo/sm_protocol.h"
#include "support/test_support.h"

namespace quelm::model {
namespace sm_protocol_test {
namespace {

using ::quelm::test::fixture;
using ::quelm::test::read_file;
using ::quelm::test::ScratchDir;
using ::quelm::test::write_file;

// Replaces the date line of each journal entry, such as " Mon Jan  5 12:34:56 2024", by a fixed
// mark. The pattern takes in the line breaks on both sides, so a date inside a longer line stays
// and still counts as a difference.
std::string masked(const std::string& text) {
  static const std::regex date(R"(\n [A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9:]{8} [0-9]{4}\n)");
  std::string out = text;
  // One match uses up the line break after its date, which the next date line needs as its own
  // first character. Of two date lines in a row the first pass therefore masks only the first, and
  // the second pass takes the other.
  for (int i = 0; i < 2; ++i) out = std::regex_replace(out, date, "\n <date>\n");
  return out;
}

// Each test runs in a scratch directory of its own with a fresh program state. The model name set
// here must match the TG2P.LIS that journal() reads back.
class SmProtocol : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    dir.enter();
    state().io.model_file->model_name = "TG2P";
    grf::view().model_title = "TG2P";
  }
  // The program state is global, so it is reset here as well: the journal unit and the record of
  // one test must not reach the next.
  void TearDown() override { reset_state(); }
  // The journal as written: its unit is closed first.
  std::string journal() {
    io::FileUnits& units = *state().io.file_units;
    // Closing the unit brings all that was written into the file before it is read. Tests call
    // this after their last entry, since the journal no longer counts as open afterwards.
    if (units.list_unit > 0) io::file_close_keep(units.list_unit);
    units.list_open = 0;
    return read_file(dir.file("TG2P.LIS"));
  }
  ScratchDir dir;
};

// Cancels the name of the journal.
class Cancelling : public MessageSink {
 public:
  // A status other than 0 is the answer of a user who gives no file name; the name itself stays as
  // it was.
  void ask_output_file(std::string&, std::string_view, int& status) override { status = 1; }
};

TEST_F(SmProtocol, EntriesChangeRecordsAndResultMasksAreTheBytesOfTheReference) {
  sm_prot_open(false);
  int changed = 0;
  // Clearing the flag begins a new pass through a mask: the next change recorded writes the header
  // with the mask's name first. It is cleared again below before the change to mask 5, which needs
  // its own header.
  sm().prot_mask_header_done = false;
  float das = 0.0f;
  std::int32_t nns = 48;
  // The old value is passed by reference and takes the new one. The change flag is shared by the
  // calls and is still 1 after both.
  aenderung_maske_r(changed, 3, das, 0.001f, "Statoraussendurchmesser DAS");
  aenderung_maske_i(changed, 3, nns, 72, "Totale Anzahl Statornuten NNS");
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(das, 0.001f);
  EXPECT_EQ(nns, 72);
  sm().prot_mask_header_done = false;
  bool star = true;
  // The choice is a menu number, not a truth value: 2 means no and turns the flag off, 1 means
  // yes. Any test of it as a plain bool would take 2 for true.
  aenderung_maske_l(changed, 5, star, 2, "Sternschaltung");
  EXPECT_FALSE(star);
  const std::vector<std::string> au = {"Bezugsimpedanz [Ohm]", "Bezugsstrom [A]"};
  resultat_prot_au(3, au, std::vector<float>{1.08f, 9622.5f}, 2);
  // Labels, values and the integers of the next line run in parallel, and the last argument is
  // their number. The third row has an empty label, to cover a blank row between filled ones.
  const std::vector<std::string> lr = {"Lastpunkt", "Polradwinkel [Grad]", "", "Wirkleistung [W]"};
  resultat_prot_lr(22, lr, std::vector<float>{0.0f, 26.565f, 0.0f, -2.55e8f},
                   std::vector<int>{4, 1, 0, 1}, 4);
  resultat_prot_au(27, {}, {}, 0);  // an unlisted kind: a blank title
  sm_prot_close();
  EXPECT_EQ(::quelm::test::file_difference(masked(journal()), masked(read_file(fixture("turbo/protocol.LIS")))), "");
  EXPECT_EQ(sm().sm_spare_unit, 0);
}

TEST_F(SmProtocol, ValuesWithinTheChangeToleranceWriteNothing) {
  sm_prot_open(false);
  struct Case {
    float old_value, new_value;
    bool change;
  };
  // 100.00001f is stored as the float next above 100 (about 100.0000076), so an exact comparison
  // would report a change. The step from 0 to 1e-8 needs an absolute tolerance, as a relative one
  // has nothing to scale by at an old value of 0.
  for (const Case& c : {Case{0.0f, 1e-8f, false}, Case{100.0f, 100.00001f, false},
                        Case{0.0f, 0.001f, true}, Case{-5.0f, -5.0f, false}}) {
    int changed = 0;
    float old_value = c.old_value;
    aenderung_maske_r(changed, 1, old_value, c.new_value, "real " + std::to_string(c.new_value));
    EXPECT_EQ(changed, c.change ? 1 : 0) << c.old_value << " -> " << c.new_value;
  }
  bool flag = true;
  int changed = 0;
  // Choice 3 is neither yes nor no and must leave the flag alone; choice 1 on a flag that is
  // already true is no change either.
  aenderung_maske_l(changed, 1, flag, 3, "choice 3");
  aenderung_maske_l(changed, 1, flag, 1, "yes stays yes");
  std::int32_t n = 7;
  aenderung_maske_i(changed, 1, n, 7, "same");
  EXPECT_EQ(changed, 0);
  EXPECT_TRUE(flag);
  const std::string text = journal();
  // One header for the pass and one record: the change from 0 to 0.001.
  std::size_t headers = 0;
  for (std::size_t at = text.find("Daten-Aenderung"); at != std::string::npos;
       at = text.find("Daten-Aenderung", at + 1))
    ++headers;
  // Seven calls were made but only one was a change, so the header has to come with the first
  // record and not with the first call.
  EXPECT_EQ(headers, 1u);
  EXPECT_NE(text.find("Daten-Aenderung bei Maske: Rotor allgemein"), std::string::npos);
  std::size_t records = 0;
  for (std::size_t at = text.find("Eintrag bei:"); at != std::string::npos;
       at = text.find("Eintrag bei:", at + 1))
    ++records;
  EXPECT_EQ(records, 1u) << text;
  // These labels are searched for in the whole journal, so they must be texts that its headers do
  // not contain.
  for (const char* absent : {"choice 3", "yes stays yes", "same"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
}

TEST_F(SmProtocol, ASecondVisitAddsToTheOpenJournalAndAnOldJournalIsKept) {
  write_file(dir.file("TG2P.LIS"), "an older journal\n");
  sm_prot_open(false);
  sm_prot_close();
  // Closing the protocol writes its end line but leaves the journal in use, so this second opening
  // appends to it. The counts below show it: two begin and two end lines under a single header.
  sm_prot_open(false);
  sm_prot_close();
  const std::string text = journal();
  // The backup still holds the older text after both openings, so the second one did not move the
  // new journal over it.
  EXPECT_EQ(read_file(dir.file("TG2P.LIS~")), "an older journal\n");
  std::size_t headers = 0, begins = 0, ends = 0;
  for (std::size_t at = text.find("PROTOKOLL DER BERECHNUNG"); at != std::string::npos;
       at = text.find("PROTOKOLL DER BERECHNUNG", at + 1))
    ++headers;
  for (std::size_t at = text.find("BEGINN des Protokolls"); at != std::string::npos;
       at = text.find("BEGINN des Protokolls", at + 1))
    ++begins;
  for (std::size_t at = text.find("ENDE des Protokolls"); at != std::string::npos;
       at = text.find("ENDE des Protokolls", at + 1))
    ++ends;
  EXPECT_EQ(headers, 1u);
  EXPECT_EQ(begins, 2u);
  EXPECT_EQ(ends, 2u);
}

TEST_F(SmProtocol, WithoutAJournalTheEntriesAreDropped) {
  // The sink has to be in place before the protocol is opened, because that is when the file name
  // is asked for.
  state().base.messages = std::make_unique<Cancelling>();
  sm_prot_open(false);
  EXPECT_EQ(state().io.file_units->list_open, 0);
  int changed = 0;
  float v = 1.0f;
  aenderung_maske_r(changed, 2, v, 2.0f, "dropped");
  resultat_prot_au(1, {}, {}, 0);
  sm_prot_close();
  // Only the record is lost without a journal: the new value is still taken over and the change
  // still reported to the caller.
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(v, 2.0f);
  EXPECT_FALSE(std::filesystem::exists(dir.file("TG2P.LIS")));
}

TEST(SmResultTitles, KindsAndMaskNames) {
  // The title is a field of 60 characters with its text at the right end: the six letters of
  // "Stator" fill positions 54 to 59. Unlisted kinds give a field of the same width, all blank.
  EXPECT_EQ(sm_result_title(22).substr(54), "Stator");
  EXPECT_EQ(sm_result_title(27), std::string(60, ' '));
  EXPECT_EQ(sm_mask_name(5), "Elektrische Daten");
  EXPECT_EQ(sm_mask_name(9), std::string(17, ' '));
}

// The values of tests/fixtures/turbo/model.TU7.
void fill_key_list_values(SmModelCommon& r) {
  r.dat_file_name = "TG2P.DAT";
  r.yoke_node_spacing = 25.0f;
  r.rotor_inner_radius = 0.0f;
  r.airgap_radius = 0.5625f;
  r.GGT = 4;
  r.KKD = 0.8f;
  r.KKS = 1.3f;
  r.reference_length = 2277.8760f;
  // The value of a field follows from its place in this array: the first gets 1/3,
  // stator_voltage_run as the tenth 10/3, LAE as the last 6. A changed order changes the bytes
  // compared with the fixture, and the loop bound must equal the number of pointers.
  float* electrical[] = {&r.stator_current, &r.field_current, &r.ll_field_range[0],
                         &r.ll_field_range[1], &r.ks_field_range[0], &r.ks_field_range[1],
                         &r.load_active_power, &r.load_value_a, &r.load_reactive_power,
                         &r.stator_voltage_run, &r.IFO, &r.tu7_value_b, &r.emf_estimate,
                         &r.tu7_value_d, &r.voltage_angle, &r.current_angle, &r.load_angle_set,
                         &r.LAE};
  for (int i = 0; i < 18; ++i) *electrical[i] = static_cast<float>(i + 1) / 3.0f;
  r.slots_per_pole_strand = 8;
  r.turns_factor = 8.0f;
  r.chording = 4;
  float* tail[] = {&r.pole_pitch_airgap, &r.psi_amplitude, &r.emf_rms, &r.current_peak,
                   &r.current_phase};
  // Tiny negative values, -1e-20 to -5e-20, put the sign and a negative two-digit exponent through
  // the number format.
  for (int i = 0; i < 5; ++i) *tail[i] = -1.0e-20f * static_cast<float>(i + 1);
  r.syn_setting = 1.0f;
  r.llks_setting = 1;
  r.ll_steps = r.ks_steps = 30;
  r.syn_count = 0;
  r.trar_kind = r.trar_saturation = r.trar_axis = 1;
  r.trar_voltage = 1.0f;
  r.ll_maxit = r.ks_maxit = r.last_maxit = r.prep_maxit = r.react_maxit = 40;
  r.ll_error = r.ks_error = r.last_error = r.prep_error = r.react_error = 0.001f;
  r.ANZS = 3;
  // Three angles in radians, 120 degrees apart, for the three strands of ANZS; the other three
  // places are unused.
  r.WICKLUNGS_MITTELWINKEL = {0.1308997f, 2.225295f, 4.319690f, 0, 0, 0};
  r.MCKEY_ARR = {1, 2, 0, 0, 0, 0, 0, 0, 0};
  r.strand_count = 8;
  r.strand_list = {1, 2, 3, 7, 8, 9, 10, 11};
  r.reactance_flag = 1;
  r.model_se_count = 1234;
  const int lists[] = {1, 2, 7, 8, 9, 10, 11};
  // A count is one more than the points its list holds: 3 means two points, while 1 and 0 both
  // mean none.
  const int counts[] = {3, 1, 2, 1, 1, 1, 0};
  for (int b = 0; b < 7; ++b) {
    const auto k = static_cast<std::size_t>(lists[b] - 1);
    r.strand_point_count[k] = counts[b];
    for (int j = 1; j < counts[b]; ++j) {
      // The list's place b enters the value so that points of different lists cannot be mistaken
      // for each other. List 1 gets x = 0.62 and 0.63, list 7 (b = 2) its single x = 0.64.
      r.STRANG_X[k][static_cast<std::size_t>(j - 1)] = 0.6f + 0.01f * static_cast<float>(j + b + 1);
      r.STRANG_Y[k][static_cast<std::size_t>(j - 1)] = 0.001f * static_cast<float>(j);
    }
  }
  for (int i = 1; i <= 20; ++i) {
    r.Subregion_X[static_cast<std::size_t>(i - 1)] = 1.5f * static_cast<float>(i);
    r.Subregion_Y[static_cast<std::size_t>(i - 1)] = -0.25f * static_cast<float>(i);
  }
}

TEST(SmModelKeyList, TheListIsTheBytesOfTheReferenceAndReadsBackEveryField) {
  ScratchDir dir;
  SmModelCommon r;
  fill_key_list_values(r);
  sm_write_model_key_list(dir.file("M.TU7"), r);
  EXPECT_EQ(::quelm::test::file_difference(read_file(dir.file("M.TU7")),
                                  read_file(fixture("turbo/model.TU7"))),
            "");
  SmModelCommon back;
  int status = -1;
  std::string message;
  // Reads the reference file and not the one just written, so a mistake shared by writer and
  // reader cannot cancel out.
  sm_read_model_key_list(fixture("turbo/model.TU7"), back, status, message);
  ASSERT_EQ(status, 0) << message;
  EXPECT_EQ(trimmed(back.dat_file_name), "TG2P.DAT");
  EXPECT_EQ(back.reference_length, r.reference_length);
  EXPECT_EQ(back.LAE, r.LAE);
  EXPECT_EQ(back.current_phase, r.current_phase);
  EXPECT_EQ(back.react_error, r.react_error);
  EXPECT_EQ(back.WICKLUNGS_MITTELWINKEL, r.WICKLUNGS_MITTELWINKEL);
  EXPECT_EQ(back.strand_list, r.strand_list);
  EXPECT_EQ(back.strand_point_count, r.strand_point_count);
  EXPECT_EQ(back.STRANG_X, r.STRANG_X);
  EXPECT_EQ(back.STRANG_Y, r.STRANG_Y);
  EXPECT_EQ(back.Subregion_Y, r.Subregion_Y);
  EXPECT_EQ(back.model_se_count, 1234);
  // Taken up: the run values follow the stored operating point.
  EXPECT_EQ(back.terminal_voltage, r.stator_voltage_run);
  EXPECT_EQ(back.ref_current, r.stator_current);
  EXPECT_EQ(back.phase_angle_calc, 3.1415927f);
}

TEST(SmModelKeyList, CountsOfNoStrandsAndEmptyListsAndALongKeyFilePath) {
  ScratchDir dir;
  SmModelCommon r;
  fill_key_list_values(r);
  r.ANZS = 0;
  r.strand_count = 0;
  // Counts 1 and 0 both stand for an empty list, yet each must come back as it was written.
  for (int list : {1, 2, 7, 8, 9, 10, 11})
    r.strand_point_count[static_cast<std::size_t>(list - 1)] = list == 7 ? 1 : 0;
  r.dat_file_name = "/a/folder/deeper/than/thirty/characters/TG2P.DAT";
  sm_write_model_key_list(dir.file("M.TU7"), r);
  const std::string text = read_file(dir.file("M.TU7"));
  EXPECT_NE(text.find("\n/a/folder/deeper/than/thirty/characters/TG2P.DAT\n"), std::string::npos);
  SmModelCommon back;
  // With ANZS = 0 there are no angles to read, so the 9 put here beforehand must survive.
  back.WICKLUNGS_MITTELWINKEL.fill(9.0f);
  int status = -1;
  std::string message;
  sm_read_model_key_list(dir.file("M.TU7"), back, status, message);
  ASSERT_EQ(status, 0) << message;
  EXPECT_EQ(back.ANZS, 0);
  EXPECT_EQ(back.WICKLUNGS_MITTELWINKEL[0], 9.0f);
  EXPECT_EQ(back.strand_point_count, r.strand_point_count);
  EXPECT_EQ(trimmed(back.dat_file_name), trimmed(r.dat_file_name));
  EXPECT_EQ(back.Subregion_X, r.Subregion_X);
}

TEST(SmModelKeyList, ACutOrOverfullListIsRefusedAndTheRecordStays) {
  ScratchDir dir;
  const std::string whole = read_file(fixture("turbo/model.TU7"));
  const std::size_t after_electrical = whole.find("Ablauf Berechnungen");
  struct Case {
    const char* what;
    std::string text;
  };
  std::string too_many_strands = whole;
  const std::size_t w = too_many_strands.find("WICKLUNGS_MITTELWINKEL");
  // Overwrites a number field of 10 characters with one of equal width, so everything after it
  // keeps its place. Seven is one more than the angle array holds.
  too_many_strands.replace(too_many_strands.find('\n', w) + 1, 10, "         7");
  std::string big_count = whole;
  const std::size_t p = big_count.find(" Index-Limiten pro Phase");
  // The list number stands on the line after the heading and the count on the line after that,
  // hence two line breaks to skip.
  const std::size_t count_at = big_count.find('\n', big_count.find('\n', p) + 1) + 1;
  big_count.replace(count_at, 10, "       502");
  std::string bad_list = whole;
  // The offset p was found in a copy of the same text before that copy was altered, so it holds
  // here too.
  bad_list.replace(bad_list.find('\n', p) + 1, 10, "        12");
  const Case cases[] = {
      {"cut after the electrical group", whole.substr(0, after_electrical - 41)},
      {"seven strands", too_many_strands},
      {"a marker count of 502", big_count},
      {"list number 12", bad_list},
  };
  for (const Case& c : cases) {
    write_file(dir.file("C.TU7"), c.text);
    SmModelCommon r;
    // The file holds 1 and 4 for these two fields. Any value stored before the reader meets the
    // bad place would replace the 7 or the 99, so the record may only be filled once the whole
    // list has been read.
    r.syn_setting = 7.0f;
    r.GGT = 99;
    int status = -1;
    std::string message;
    sm_read_model_key_list(dir.file("C.TU7"), r, status, message);
    EXPECT_EQ(status, 2) << c.what;
    EXPECT_EQ(trimmed(message), "Error reading .TU7, File inconsistent, start new") << c.what;
    EXPECT_EQ(message.size(), 75u);
    EXPECT_EQ(r.GGT, 99) << c.what;
    EXPECT_EQ(r.syn_setting, 7.0f) << c.what;
  }
  SmModelCommon r;
  int status = -1;
  std::string message;
  sm_read_model_key_list(dir.file("NONE.TU7"), r, status, message);
  EXPECT_EQ(status, 2);
  // The message names the file without its directory, and trimming leaves its leading blank in
  // place.
  EXPECT_EQ(trimmed(message), " File NONE.TU7 does not exist !");
}

}  // namespace
}  // namespace sm_protocol_test
}  // namespace quelm::model
