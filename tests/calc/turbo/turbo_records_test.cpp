// The data records of the turbogenerator runs against the records gfortran writes
// (tests/fixtures/turbo/make_run_blocks.f90): the step records of the transient and
// subtransient slot-step runs ("verl_tra.out", "verl_sub.out", list-directed, an integer and five
// reals), and the formatted records of the characteristics and of the air-gap induction in the
// protocol, with values that take each edit descriptor into its fixed and its exponent form.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "calc/turbo/sm_slot_step_runs.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_record_reset.h"
#include "msk/mask_library.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace turbo_records_test {
namespace {

using model::sm;

std::vector<std::string> fixture_lines(const std::string& name) {
  const std::string text = ::quelm::test::read_file(::quelm::test::fixture("turbo/" + name));
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t eol = text.find('\n', at);
    lines.push_back(text.substr(at, eol - at));
    at = eol + 1;
  }
  return lines;
}

TEST(TurboRecords, TheStepRecordsOfTheHeldFluxRunsAreThoseOfGfortran) {
  reset_state();
  msk::msk_set_mode(msk::kRunBatch);
  ::quelm::test::ScratchDir dir;
  dir.enter();
  model::sm_init_record();
  const std::vector<std::string> expected = fixture_lines("verl_tra.txt");
  ASSERT_EQ(expected.size(), 3u);
  struct Step {
    int step;
    float current, phase, emf, angle, field;
  };
  const Step steps[] = {{1, 9622.50488f, -1.57079637f, 10392.3047f, 0.0f, 800.0f},
                        {48, 0.0f, 3.14159274f, 1.5e-3f, -2.5e5f, 1234567.0f}};
  int unit = 0;
  io::file_open(dir.file("verl_tra.out"), io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  for (const Step& s : steps) {
    model::SmModelCommon& r = sm();
    r.current_rms = s.current;
    r.current_phase = s.phase;
    r.emf_rms = s.emf;
    r.voltage_angle = s.angle;
    r.winding_field_current = s.field;
    sm_held_step_record(unit, s.step);
  }
  io::file_close_keep(unit);
  const std::string written = ::quelm::test::read_file(dir.file("verl_tra.out"));
  EXPECT_EQ(written, expected[1] + "\n" + expected[2] + "\n");
  reset_state();
}

TEST(TurboRecords, TheCharacteristicAndAirGapRecordsAreThoseOfGfortran) {
  const std::vector<std::string> expected = fixture_lines("curve_records.txt");
  ASSERT_EQ(expected.size(), 9u);
  // The no-load point: field current, strand voltage in kV and per unit.
  constexpr const char* kNoLoad = "(1X,G13.4,4X,G13.4,4X,G13.4)";
  EXPECT_EQ(io::fmt_string(kNoLoad, 160.0f, 3.935f, 0.3787f), expected[0]);
  EXPECT_EQ(io::fmt_string(kNoLoad, 0.0f, 0.0f, 0.0f), expected[1]);
  EXPECT_EQ(io::fmt_string(kNoLoad, 19245.04f, 25.5f, 2.4567f), expected[2]);
  // The short-circuit point: field current, strand current in kA.
  constexpr const char* kShort = "(1X,G13.4,4X,G13.4)";
  EXPECT_EQ(io::fmt_string(kShort, 160.0f, 1.626f), expected[3]);
  EXPECT_EQ(io::fmt_string(kShort, 1.0e-3f, 12345.678f), expected[4]);
  // The air-gap path: distance and radial induction; a harmonic: order, induction, flux, voltage.
  constexpr const char* kPath = "(1X,G15.7,5X,G15.7)";
  EXPECT_EQ(io::fmt_string(kPath, 0.0f, 0.1647875f), expected[5]);
  EXPECT_EQ(io::fmt_string(kPath, 0.8901234f, -1.2345678f), expected[6]);
  constexpr const char* kHarmonic = "(1X,I3,6X,G15.7,5X,G15.7,11X,G15.7)";
  EXPECT_EQ(io::fmt_string(kHarmonic, std::int32_t{1}, 0.1647875f, 0.8650658f, 0.1479320f), expected[7]);
  EXPECT_EQ(io::fmt_string(kHarmonic, std::int32_t{21}, 0.0f, -1.5e-9f, 2.5e-5f), expected[8]);
}

}  // namespace
}  // namespace turbo_records_test
}  // namespace quelm::calc
