// The settings, checks, tables, protocol blocks and result pages of the turbogenerator runs, on
// their own (no model): the steps of the load iteration, the angle corrections of the load
// point, the points of the reactance and characteristic runs, the settings blocks against
// gfortran's records, and the composed result pages. The runs on a model are in
// tests/e2e/turbo_runs_physics_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/turbo/sm_airgap_induction.h"
#include "calc/turbo/sm_characteristics.h"
#include "calc/turbo/sm_load_calc.h"
#include "calc/turbo/sm_slot_step_runs.h"
#include "calc/turbo/sm_syn_reactance.h"
#include "calc/turbo/sm_trans_reactance.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "io/units/fortran_io.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_protocol.h"
#include "model/turbo/sm_record_reset.h"
#include "msk/mask_library.h"
#include "support/test_support.h"
#include "ui/turbo/sm_result_pages.h"

namespace quelm::calc {
namespace turbo_runs_test {
namespace {

using model::sm;
using ::quelm::test::fixture;
using ::quelm::test::read_file;

// Keeps a reference to the caller's vector and not a copy, so the vector must outlive the sink. In
// the fixture below the vector is a member, and TearDown resets the program state that owns the
// sink before the members are destroyed.
class Lines : public MessageSink {
 public:
  explicit Lines(std::vector<std::string>& lines) : lines_(lines) {}
  void write_mess(std::string_view text) override { lines_.emplace_back(text); }

 private:
  std::vector<std::string>& lines_;
};

// A record with the rated data of TG2P and its references, and a journal to write to.
class TurboRunTables : public ::testing::Test {
 protected:
  // The reset comes first, so that the sink, the batch mode and the record are set up on a fresh
  // state. The rated data and references follow sm_init_record, so they stand whatever that call
  // puts into the record.
  void SetUp() override {
    reset_state();
    state().base.messages = std::make_unique<Lines>(lines);
    msk::msk_set_mode(msk::kRunBatch);
    dir.enter();
    model::sm_init_record();
    model::SmModelCommon& r = sm();
    r.IFN = 2000.0f;
    r.IFO = 800.0f;
    r.IN = 9622.5f;
    r.UN = 10392.3f;
    r.ref_valid = true;
    r.ref_voltage = 10392.3f;
    r.ref_current = 9622.5f;
    // The references agree with each other: 3 strands x 10392.3 V x 9622.5 A give 3.0e8, and
    // 10392.3 / 9622.5 gives the impedance 1.08. Change one and the others have to follow, or the
    // per-unit checks compare unrelated figures.
    r.ref_power = 3.0e8f;
    r.ref_impedance = 1.08f;
    r.ref_field_current = 2000.0f;
  }
  void TearDown() override { reset_state(); }
  // The name set here decides the file that journal() reads back, TG2P.LIS in the scratch
  // directory. A test may call this again after journal() to go on with another protocol.
  void open_journal() {
    state().io.model_file->model_name = "TG2P";
    grf::view().model_title = "TG2P";
    model::sm_prot_open(true);
  }
  // Ends the protocol: the list file is closed before it is read, so that the records written so
  // far are in the text. The open flag is cleared by hand because file_close_keep gets nothing but
  // the unit number. Writing more needs a new open_journal().
  std::string journal() {
    io::FileUnits& units = *state().io.file_units;
    if (units.list_unit > 0) io::file_close_keep(units.list_unit);
    units.list_open = 0;
    return read_file(dir.file("TG2P.LIS"));
  }
  // The lines of the journal from the one equal to `first` on, `n` of them.
  static std::string block(const std::string& text, const std::string& first, int n) {
    // The newline on either side makes the heading match as a whole line, not as part of a longer
    // one. The block starts with the heading itself, and n counts that line too. If the heading is
    // missing, the returned text names it, so that the failed comparison shows what was sought.
    std::size_t at = text.find("\n" + first + "\n");
    if (at == std::string::npos) return "(not found: " + first + ")";
    std::size_t end = at + 1;
    for (int k = 0; k < n && end != std::string::npos; ++k) end = text.find('\n', end) + 1;
    return text.substr(at + 1, end - at - 1);
  }
  std::vector<std::string> lines;
  quelm::test::ScratchDir dir;
};

TEST(TurboLoadSteps, LimitsToleranceRelaxationAndStop) {
  struct Step {
    int i, limit;
    float tolerance, relaxation;
  };
  // The steps lie on both sides of each change. The field limit is 12 + i, held at 30 from step 18
  // on; the tolerance is 0.01 / i, held at 0.0002; the relaxation is 0.4 / (1 + i / 30) with an
  // integer quotient, so step 29 still has 0.4, step 30 has 0.2 and step 60 has 0.4 / 3.
  const Step steps[] = {{1, 13, 0.01f, 0.4f},          {2, 14, 0.005f, 0.4f},
                        {17, 29, 1.0f / 1700, 0.4f},    {18, 30, 1.0f / 1800, 0.4f},
                        {29, 30, 1.0f / 2900, 0.4f},    {30, 30, 1.0f / 3000, 0.2f},
                        {59, 30, 0.0002f, 0.2f},        {60, 30, 0.0002f, 0.4f / 3},
                        {89, 30, 0.0002f, 0.4f / 3},    {90, 30, 0.0002f, 0.1f}};
  for (const Step& s : steps) {
    EXPECT_EQ(sm_load_field_limit(s.i), s.limit) << s.i;
    EXPECT_FLOAT_EQ(sm_load_field_tolerance(s.i), s.tolerance) << s.i;
    EXPECT_FLOAT_EQ(sm_load_relaxation(s.i), s.relaxation) << s.i;
  }
  struct Stop {
    int i;
    float k, e;
    int max_steps;
    bool interrupted, stops;
  };
  const float tol = 0.0025f;
  // Convergence needs both deviations within the tolerance by magnitude, hence the case of -0.003,
  // and it counts from i = 11 on. Without convergence the run ends once i exceeds max_steps (6
  // against 5, but not 5 against 5), and at i = 100 even if 200 steps are allowed. An interruption
  // stops it at once.
  const Stop stops[] = {{10, 0.0f, 0.0f, 99, false, false},  // converged, nine steps done
                        {11, 0.0f, 0.0f, 99, false, true},   // converged after ten
                        {11, 0.003f, 0.0f, 99, false, false}, {11, 0.0f, -0.003f, 99, false, false},
                        {99, 1.0f, 1.0f, 99, false, false},  {100, 1.0f, 1.0f, 200, false, true},
                        {6, 1.0f, 1.0f, 5, false, true},     {5, 1.0f, 1.0f, 5, false, false},
                        {3, 1.0f, 1.0f, 99, true, true}};
  for (const Stop& s : stops)
    EXPECT_EQ(sm_load_stops(s.i, s.k, s.e, tol, s.max_steps, s.interrupted), s.stops) << s.i << " " << s.k;
  // The angle goes in as radians and is shown in degrees: 0.6812 x 180 / pi = 39.03, printed as
  // 39.0. The closing blank belongs to the 79 characters.
  const std::string line = sm_load_progress_line(7, 2076.5f, 1.0234f, 0.6812f);
  EXPECT_EQ(line.size(), 79u);
  EXPECT_EQ(line, "Load-Iteration:  7 Ex.-Curr.[A]:0.208E+04 Ei [pu]:1.023 Load-angl.[Degr]: 39.0 ");
}

TEST_F(TurboRunTables, TheLoadPointAnglesAreBroughtIntoRangeAndTheStoredAngleComesBack) {
  struct Case {
    float phase, angle, phase_out, angle_out;
  };
  // The phase ends in 0..360 and the angle in -90..270, both ends included: 400 becomes 40, 300
  // becomes -60 and -100 becomes 260, while 360 and 270 stay as they are.
  const Case cases[] = {{-30.0f, 10.0f, 330.0f, 10.0f}, {400.0f, 300.0f, 40.0f, -60.0f},
                        {45.0f, -100.0f, 45.0f, 260.0f}, {360.0f, 270.0f, 360.0f, 270.0f}};
  for (const Case& c : cases) {
    SmLoadValues v{1.0f, 1.0f, c.phase, c.angle, 0.1f, 40.0f};
    EXPECT_EQ(sm_last_check(1, v), 0);
    EXPECT_FLOAT_EQ(v[2], c.phase_out);
    EXPECT_FLOAT_EQ(v[3], c.angle_out);
  }
  // Stored plus 180 degrees, shown minus 180: a SAVE does not turn the angle.
  SmLoadLabels labels;
  // The round trip goes through the record: put_lastmenu stores these values and sm_last_fields
  // reads them back into an empty array. The phase of 330 must return as 330 although the stored
  // angle is half a turn away.
  SmLoadValues v{1.0f, 0.8f, 330.0f, 25.0f, 0.1f, 40.0f};
  put_lastmenu(1, v, labels, 6);
  SmLoadValues shown{};
  int count = 0;
  sm_last_fields(1, labels, shown, count);
  EXPECT_EQ(count, 6);
  EXPECT_NEAR(shown[2], 330.0f, 1e-3);
  EXPECT_NEAR(shown[1], 0.8f, 1e-6);
  EXPECT_EQ(sm().last_maxit, 40);
  // The mask takes the error limit in percent and the record holds a fraction: 0.1 / 100 = 0.001.
  EXPECT_FLOAT_EQ(sm().last_error, 0.001f);
  // Without references the per-unit values are 0.
  sm().ref_valid = false;
  sm_last_fields(1, labels, shown, count);
  EXPECT_EQ(shown[0], 0.0f);
  EXPECT_EQ(shown[1], 0.0f);
  // Option 2 has five fields instead of six, and its per-unit fields are the first and the third,
  // so these are the ones that must be zero here.
  sm_last_fields(2, labels, shown, count);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(shown[0], 0.0f);
  EXPECT_EQ(shown[2], 0.0f);
  EXPECT_EQ(labels[0], "Active power   >0:Generator   GCS [pu]  ");
}

TEST_F(TurboRunTables, LoadPointAnglesFarOutOfTheirTurnEndInItByWholeTurns) {
  // The mask takes any value up to 1e38: an angle of any size ends in its turn, by whole turns.
  struct Case {
    float phase, angle, phase_out, angle_out;
  };
  // By hand: 1e9 is 2777777 whole turns and 280 degrees. As a phase, -280 becomes 80; as an angle,
  // 280 lies above 270 and becomes -80. 720 ends at 360 and not at 0, and -450 at -90, because the
  // ends of the ranges belong to them. These inputs are exact as floats, so the remainders are
  // too.
  const Case cases[] = {{-1.0e9f, 1.0e9f, 80.0f, -80.0f},
                        {720.0f, -450.0f, 360.0f, -90.0f},
                        {1.0e10f, -1.0e10f, 280.0f, 80.0f}};
  for (const Case& c : cases) {
    SmLoadValues v{1.0f, 1.0f, c.phase, c.angle, 0.1f, 40.0f};
    EXPECT_EQ(sm_last_check(1, v), 0) << c.phase;
    EXPECT_FLOAT_EQ(v[2], c.phase_out) << c.phase;
    EXPECT_FLOAT_EQ(v[3], c.angle_out) << c.angle;
  }
  // Near 1e38 neighbouring floats lie much more than 360 apart, so taking off a single turn would
  // leave the value unchanged and a loop of such steps would not end. No particular remainder is
  // meaningful here, hence the check of the range alone.
  for (const float huge : {1.0e38f, -1.0e38f}) {
    SmLoadValues v{1.0f, 1.0f, huge, huge, 0.1f, 40.0f};
    EXPECT_EQ(sm_last_check(1, v), 0) << huge;
    EXPECT_TRUE(v[2] >= 0.0f && v[2] <= 360.0f) << v[2];
    EXPECT_TRUE(v[3] >= -90.0f && v[3] <= 270.0f) << v[3];
  }
  // An iteration count far beyond any integer is refused like 100.
  for (const float count : {1.0e20f, -1.0e20f}) {
    // Converting a float outside the range of int is undefined in C++, so the count has to be
    // refused while it is still a float.
    SmLoadValues v{1.0f, 1.0f, 0.0f, 0.0f, 0.1f, count};
    EXPECT_EQ(sm_last_check(1, v), 2) << count;
  }
}

TEST_F(TurboRunTables, TheLoadChecksGiveTheirCodesAndMessages) {
  struct Case {
    int option;
    SmLoadValues v;
    int code;
    const char* message;
  };
  // The places differ by option: option 1 has the error limit and the count in places 5 and 6,
  // option 2 has the voltage, the error limit and the count in places 3 to 5. In the third case
  // both the limit and the count are bad, and the code and message of the count, checked later,
  // win.
  const Case cases[] = {
      {1, {1, 1, 0, 0, -0.1f, 40}, 1, " Error limit should be larger than zero !"},
      {1, {1, 1, 0, 0, 0.1f, 100}, 2, " Number of iterations < 99"},
      {1, {1, 1, 0, 0, -0.1f, 0.5f}, 2, " Number of iterations < 99"},
      {2, {1, 1, -1.0f, 0.1f, 40}, 10, " Stator voltage should be > 0  !"},
      {2, {1, 1, 1.0f, -0.1f, 40}, 1, " Error limit should be larger than zero !"},
      {2, {1, 1, 1.0f, 0.1f, 0}, 2, " Number of iterations < 99"},
      {2, {1, 1, 1.0f, 0.0f, 99}, 0, ""},
  };
  for (const Case& c : cases) {
    SmLoadValues v = c.v;
    // The line is blanked before each case, so that a message left by the previous one can't pass
    // for this one. The last case expects it to stay blank: an accepted input writes no message.
    sm().sm_message_line = std::string(75, ' ');
    EXPECT_EQ(sm_last_check(c.option, v), c.code) << c.message;
    EXPECT_EQ(sm().sm_message_line, blank_pad(c.message, 75));
  }
  // Only option 2 stores the iteration count of the load iteration.
  SmLoadLabels labels;
  // Two conversions show in the record: 0.25 percent is stored as 0.0025, and the active power
  // changes its sign, so 0.85 per unit entered for a generator is stored as -0.85 x 3.0e8 =
  // -2.55e8.
  put_lastmenu(2, SmLoadValues{0.85f, 0.5f, 1.0f, 0.25f, 30.0f}, labels, 5);
  EXPECT_EQ(sm().load_max_iter_2, 30);
  EXPECT_FLOAT_EQ(sm().load_tolerance_2, 0.0025f);
  EXPECT_FLOAT_EQ(sm().load_active_power, -0.85f * 3.0e8f);
}

TEST_F(TurboRunTables, TheExcitationCurrentsOfMethodTwo) {
  sm().syn_setting = 1.5f;
  EXPECT_FLOAT_EQ(sm_synrea_point_current(0, 1), 3000.0f);
  sm().syn_setting = 2.0f;
  // A single point takes the whole setting, 1.5 x 2000 = 3000 A. Several points divide the range
  // up to 2.0 x 2000 = 4000 A evenly, so the middle one of three is at 2000 A; the first is at 2 A
  // and not at zero.
  const float want[] = {2.0f, 2000.0f, 4000.0f};
  for (int j = 0; j < 3; ++j) EXPECT_FLOAT_EQ(sm_synrea_point_current(j, 3), want[j]) << j;
}

TEST_F(TurboRunTables, TheCurveChecksExchangeTheRangeAndKeepTheLastMessage) {
  struct Case {
    int kind, points;
    float first, last;
    int iterations, code;
    const char* message;
  };
  // The fourth case breaks three rules at once, with 300 points, an empty range and 100
  // iterations, and must report the last of them. The fifth gives the range backwards: it is
  // accepted, and the check after the call sees 0.5 to 2.0 in the caller's settings.
  const Case cases[] = {
      {kSmNoLoad, -1, 0.0f, 3.0f, 40, 1, " not enough no-load points"},
      {kSmShortCircuit, 201, 0.0f, 3.0f, 40, 2, " too many short-circuit points"},
      {kSmNoLoad, 30, 0.0f, 0.0f, 40, 3, " current range too SMALL_T"},
      {kSmNoLoad, 300, 0.0f, 0.0f, 100, 4, " Number of iterations < 99 !"},
      {kSmNoLoad, 0, 2.0f, 0.5f, 1, 0, ""},
  };
  for (const Case& c : cases) {
    SmCurveSettings v;
    v.ints = {c.points, 0, 0, 0, c.iterations};
    v.reals = {0.0f, c.first, c.last, 0.1f, 0.0f};
    sm().sm_message_line = std::string(75, ' ');
    EXPECT_EQ(sm_check_curve_menu(c.kind, v), c.code) << c.message;
    EXPECT_EQ(trimmed(sm().sm_message_line), trimmed(c.message));
    EXPECT_LE(v.reals[1], v.reals[2]);
  }
}

TEST_F(TurboRunTables, TheTableOfTheCharacteristicsMenu) {
  model::SmModelCommon& r = sm();
  // The count of points and the filled arrays differ on purpose: the table must follow ll_points
  // and stop after 32 rows.
  r.ll_points = 32;  // of a run of 50 points
  for (int i = 0; i < 50; ++i) {
    r.ll_current[static_cast<std::size_t>(i)] = 10.0f * (i + 1);
    r.ll_voltage[static_cast<std::size_t>(i)] = r.ref_voltage * 0.01f * (i + 1);
  }
  std::array<float, 64> values{};
  std::string caption;
  int count = -1;
  sm_llks_table(kSmNoLoad, values, caption, count);
  EXPECT_EQ(count, 32);
  EXPECT_EQ(caption, "Strom [A]   Spannung [pu]  Fortsetzung Leerlauf    ");
  // The table is stored by columns, 32 currents and then 32 voltages. Element 31 is the current of
  // row 32, 10 x 32 = 320 A, and element 63 its voltage, 0.01 x 32 = 0.32 per unit.
  EXPECT_FLOAT_EQ(values[31], 320.0f);
  EXPECT_NEAR(values[63], 0.32f, 1e-6);
  r.ref_voltage = 0.0f;
  sm_llks_table(kSmNoLoad, values, caption, count);
  // Without a reference voltage the currents are cleared as well, not just the per-unit column.
  for (float x : values) EXPECT_EQ(x, 0.0f);
  // An unknown kind leaves the count as the caller had it, which the 7 makes visible, and blanks
  // the caption to its full width of 51.
  count = 7;
  sm_llks_table(13, values, caption, count);
  EXPECT_EQ(count, 7);
  EXPECT_EQ(caption, std::string(51, ' '));
  EXPECT_EQ(sm_slot_run_file(8), std::string(12, ' '));
  EXPECT_EQ(sm_slot_run_file(kSmRunSynchronous), "verl_syn.out");
}

TEST_F(TurboRunTables, TheSettingsBlocksAreTheRecordsOfGfortran) {
  open_journal();
  SmTrarValues v = sm_get_transdaten();
  v.kind = 3;
  v.saturation = 3;
  v.axis = 3;
  v.reals = {0.8f, 0.0f, 0.1f, 0.0f, 0.05f};
  v.ints = {0, 35, 0, 40, 0};
  put_transdaten(v);
  // Both error limits are entered in percent: 0.1 becomes 0.001 for the preparation and 0.05
  // becomes 0.0005 for the reactance run.
  EXPECT_FLOAT_EQ(sm().prep_error, 0.001f);
  EXPECT_FLOAT_EQ(sm().react_error, 0.0005f);
  EXPECT_EQ(sm().prep_maxit, 35);
  EXPECT_EQ(sm().trar_kind, 3);
  sm().ll_magnetization = 1;
  SmCurveSettings c;
  c.ints = {12, 0, 0, 0, 40};
  c.reals = {0.0f, 0.0f, 1.5f, 0.1f, 0.0f};
  put_curve_menu(kSmNoLoad, 3, c);  // SAVE: stored, no block
  EXPECT_EQ(sm().ll_steps, 12);
  put_curve_menu(kSmNoLoad, 4, c);
  const std::string text = journal();
  // The first line of the fixture is not part of the block, so it is cut off before the
  // comparison.
  const std::string trar = read_file(fixture("turbo/trar_block.txt"));
  EXPECT_EQ(block(text, " Einstellungen zur Rechnung der transienten Reaktanzen:", 13),
            trar.substr(trar.find('\n') + 1));
  const std::string noload = read_file(fixture("turbo/noload_block.txt"));
  EXPECT_EQ(block(text, " Einstellungen zur Leerlaufrechnung:", 9), noload.substr(noload.find('\n') + 1));
  // The first and the last occurrence of the heading coincide, so the block was written once: the
  // SAVE before it left no record in the protocol.
  EXPECT_EQ(text.find(" Einstellungen zur Leerlaufrechnung:"), text.rfind(" Einstellungen zur Leerlaufrechnung:"));
  // The record of a step of the load iteration.
  const std::string course = read_file(fixture("turbo/load_course.txt"));
  EXPECT_EQ(io::fmt_string("(G11.3,5(F12.3))", 2076.5f, 0.6812f, 1.0234f, 0.4f, 0.9876f, 1.0123f) + "\n",
            course.substr(0, course.find('\n') + 1));
}

// The progress lines of the load iteration and of the no-load run, as gfortran writes them: a
// field current in G9.3 with and without exponent and zero, a negative load angle.
TEST(TurboProgressLines, TheLinesAreThoseOfGfortran) {
  const std::string text = read_file(fixture("turbo/progress_lines.txt"));
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t eol = text.find('\n', at);
    lines.push_back(text.substr(at, eol - at));
    at = eol + 1;
  }
  ASSERT_EQ(lines.size(), 6u);
  // The progress line takes radians, while the angles of the fixture are given in degrees.
  const auto rad = [](double degrees) { return static_cast<float>(degrees * std::numbers::pi / 180.0); };
  const std::string load[] = {sm_load_progress_line(7, 1221.66f, 1.0002f, rad(40.869)),
                              sm_load_progress_line(12, 98.7654f, 0.98765f, rad(-28.648)),
                              sm_load_progress_line(99, 0.0f, 0.0f, 0.0f)};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(load[k], lines[static_cast<std::size_t>(k)]) << k;
    EXPECT_EQ(load[k].size(), 79u) << k;
  }
  // The no-load lines come after the three load lines in the fixture, hence the index k + 3.
  const std::string noload[] = {sm_noload_progress_line(1, 12, 0.0f, 0.0f),
                                sm_noload_progress_line(12, 12, 1234.56f, 1.0567f),
                                sm_noload_progress_line(50, 50, 19245.04f, 2.5f)};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(noload[k], lines[static_cast<std::size_t>(k + 3)]) << k;
    EXPECT_EQ(noload[k].size(), 68u) << k;
  }
}

TEST_F(TurboRunTables, TheReactanceSequenceKeepsItsSettings) {
  model::SmModelCommon& r = sm();
  r.x_trans_d_unsat = 0.5f;
  r.trar_kind = 4;  // Escape: only the flux linkages again, the field current 0
  r.field_current = 100.0f;
  sm_trans_reaktanz();
  EXPECT_EQ(r.field_current, 0.0f);
  EXPECT_EQ(r.x_trans_d_unsat, 0.5f);
  r.trar_kind = 1;
  r.trar_axis = 3;
  r.trar_saturation = 1;
  r.trar_voltage = 0.8f;
  sm_trar_calculate();
  // The selections are read back from the fields the run itself works with. If it changes them on
  // its way through the axes and saturation states, it has to restore them, or the next call would
  // start from another choice.
  EXPECT_EQ(r.trar_axis, 3);
  EXPECT_FLOAT_EQ(r.trar_voltage, 0.8f);
  r.trar_kind = 3;
  r.trar_saturation = 3;
  sm_trar_calculate();
  EXPECT_EQ(r.trar_kind, 3);
  EXPECT_EQ(r.trar_saturation, 3);
}

TEST_F(TurboRunTables, WithoutAMeshTheAirGapHasNoHarmonicsAndThePolarSystemStays) {
  // Starts from another system, so that the 2 found afterwards must come from the call. The path
  // is given as radius and angle: constant radius 0.575, from just below 0 to just above pi.
  control().coord_system = 0;
  const float start[2] = {0.575f, -0.01f}, end[2] = {0.575f, 3.15f};
  // The ones make sure that the zero read from b afterwards was written by the call.
  std::vector<float> b(10, 1.0f), s(10, 1.0f);
  EXPECT_EQ(sm_luftspaltind(0, 2, start, end, b, s), 0);
  EXPECT_EQ(control().coord_system, 2);
  for (int k = 0; k < 21; ++k) {
    EXPECT_EQ(sm().airgap_b_harm[static_cast<std::size_t>(k)], 0.0f);
    EXPECT_FLOAT_EQ(sm().airgap_b_phase[static_cast<std::size_t>(k)], 3.1415927f);  // no cosine term
  }
  EXPECT_EQ(sm().airgap_emf, 0.0f);
  EXPECT_EQ(b[0], 0.0f);
  // Method 3 before any load calculation is refused.
  sm().load_values_set = false;
  // A marker value: the refused method must return 1, leave this reactance untouched and send at
  // least one message to the sink.
  sm().xq_phasor = 1.0f;
  EXPECT_EQ(sm_synrea_phasor(), 1);
  EXPECT_EQ(sm().xq_phasor, 1.0f);
  ASSERT_FALSE(lines.empty());
}

// Without valid reference values (no rated field current, say) the reference impedance may
// still stand: pages 23 and 24 show the end leakage in per unit of it, the pages of methods 3
// and 4 and of the transient reactances only with valid references.
TEST_F(TurboRunTables, OnlyThePagesThatAskForValidReferencesGateTheirValues) {
  model::SmModelCommon& r = sm();
  r.ref_valid = false;
  r.ref_impedance = 2.0f;
  r.X1S = 0.5f;
  r.syn_count = 1;
  struct Case {
    int page;
    float end_leakage;  // row 2
  };
  // 0.5 over the reference impedance 2.0 gives 0.25 on pages 23 and 24; the other pages must show
  // 0 although the same impedance stands in the record.
  const Case cases[] = {{23, 0.25f}, {24, 0.25f}, {25, 0.0f}, {26, 0.0f}, {28, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    const ui::SmResultPage p = ui::sm_compose_page(c.page);
    ASSERT_GE(p.count, 2);
    EXPECT_EQ(p.kinds[1], ui::kSmRowValue);
    EXPECT_FLOAT_EQ(p.values[1], c.end_leakage);
  }
}

TEST_F(TurboRunTables, TheResultPages) {
  model::SmModelCommon& r = sm();
  r.syn_count = 1;
  r.xd_curve[0] = 2.1f;
  ui::SmResultPage p = ui::sm_compose_page(24);
  // The reactances start at index 5, behind five fixed rows. One point adds one row, which makes
  // 6; with 20 points the rows 5 to 17 are filled, which makes 18.
  EXPECT_EQ(p.count, 6);
  EXPECT_EQ(trimmed(p.labels[5]), "  single value of Xd:");
  EXPECT_FLOAT_EQ(p.values[5], 2.1f);
  r.syn_count = 20;
  p = ui::sm_compose_page(24);
  EXPECT_EQ(p.count, 18);
  EXPECT_EQ(trimmed(p.labels[5]), "  non saturated      Xd:");
  EXPECT_EQ(trimmed(p.labels[17]), "  stepwise saturated Xd:");
  EXPECT_EQ(p.kinds[4], ui::kSmRowEmpty);
  EXPECT_EQ(p.kinds[0], ui::kSmRowHeading);
  // Delta: the line current, the strand voltage.
  r.star_connection = false;
  // The record holds strand values and the page shows line values in kV and kA. In delta the
  // voltage stays at 10 kV and the current becomes 1 x sqrt(3) = 1.732 kA; in star the voltage
  // becomes 10 x sqrt(3) = 17.32 kV.
  r.terminal_voltage = 10000.0f;
  r.current_rms = 1000.0f;
  p = ui::sm_compose_page(21);
  EXPECT_EQ(p.count, 15);
  EXPECT_FLOAT_EQ(p.values[0], 10.0f);
  EXPECT_NEAR(p.values[4], 1.7320508f, 1e-6);
  r.star_connection = true;
  p = ui::sm_compose_page(21);
  EXPECT_NEAR(p.values[0], 17.320508f, 1e-5);
  // The primes of page 28, the ditto labels of page 2, the empty page 4 without references.
  p = ui::sm_compose_page(28);
  EXPECT_EQ(p.count, 13);
  EXPECT_EQ(trimmed(p.labels[4]), "  transient:    non saturated: Xd_u`");
  EXPECT_EQ(trimmed(p.labels[12]), std::string(31, ' ') + "Xq_g``");
  p = ui::sm_compose_page(2);
  EXPECT_EQ(p.labels[2], " \" 02-te Oberwelle, Absolutwert [T] ");
  EXPECT_EQ(p.values[2], 0.0f);
  r.ref_valid = false;
  EXPECT_EQ(ui::sm_compose_page(4).count, 0);
  EXPECT_EQ(ui::sm_compose_page(99).count, 0);
  // Pages 0 and 20 are shown, not written; page 4 writes an empty record.
  open_journal();
  ui::sm_result_page(0);
  ui::sm_result_page(20);
  // Reading the journal closes it, so it has to be opened again before page 4 can be written. The
  // references are still invalid at that point, which is what leaves page 4 without rows; its
  // title must appear all the same.
  const std::string before = journal();
  EXPECT_EQ(before.find("MASKEN"), std::string::npos);
  open_journal();
  ui::sm_result_page(4);
  const std::string after = journal();
  EXPECT_NE(after.find(trimmed(model::sm_result_title(4))), std::string::npos);
}

// Page 28 in the protocol as gfortran writes its records: the primes as grave accents, the
// reactances in per unit, the exponent form of a small value.
TEST_F(TurboRunTables, PageTwentyEightIsTheRecordsOfGfortran) {
  model::SmModelCommon& r = sm();
  r.ref_valid = true;
  r.ref_impedance = 2.0f;
  r.X1S = 0.216f;
  r.trar_voltage = 0.8f;
  r.x_trans_d_unsat = 0.34f;
  r.x_trans_q_unsat = 0.3f;
  r.x_trans_d_sat = 0.32f;
  // The zero and the 2.5e-8 below take the edit descriptor into its special forms, next to the
  // ordinary values in fixed form.
  r.x_trans_q_sat = 0.0f;
  r.x_subtr_d_unsat = 0.24f;
  r.x_subtr_q_unsat = 0.26f;
  r.x_subtr_d_sat = 0.22f;
  r.x_subtr_q_sat = 2.5e-8f;
  open_journal();
  ui::sm_result_page(28);
  const std::string page = read_file(fixture("turbo/page28.txt"));
  // The heading is taken from the fixture's first line, and the 13 lines from there on must equal
  // the whole fixture, heading included. A row added to the page needs a new fixture and a new
  // count.
  EXPECT_EQ(block(journal(), page.substr(0, page.find('\n')), 13), page);
}

}  // namespace
}  // namespace turbo_runs_test
}  // namespace quelm::calc
