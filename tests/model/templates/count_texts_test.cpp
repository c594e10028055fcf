/*
 * Checks the wording that int_param_text puts into the first three count lines for a table place,
 * given as group and entry. The result depends on the place, on the coordinate system held in the
 * shared control state and, at some places, on the first parameter. Each test goes through ask,
 * which sets that state, fills the lines with recognisable caller texts and returns them after the
 * call. Comparing with those texts shows which lines were written and which were left alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <string_view>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"

namespace quelm::model::count_texts_test {
namespace {

// The blanks inside the texts count: the "m." name starts at column 39, and the comparison is
// exact.
constexpr std::string_view kTeeth = "Total number of teeth on 2pi          m.tot_num_sl";
constexpr std::string_view kTeethGen = "Number of teeth be generated          m.num_sl_gen";
constexpr std::string_view kAngle = "Reference angle to x-axis [grad]      m.zeroangl";

struct Place {
  int group, entry;
};
// kFree is the highest place accepted, as group 31 and entry 31 are refused below; it gets the
// default stator wording.
constexpr Place kStator3{1, 3}, kRotor1{2, 1}, kFree{30, 30}, kMultCalFast{11, 1},
    kMultCalFCur{16, 14}, kLdLqFast{11, 3}, kMagnetSector{3, 1}, kPmSynMot{11, 9},
    kGenWinding{13, 1};

// Lines 1 to 10 as the caller holds them before the call.
CountLines callers_lines() {
  CountLines lines;
  // Every line gets a different text, so a line that was overwritten, blanked or swapped differs
  // from its original.
  for (std::size_t k = 0; k < lines.size(); ++k) lines[k] = "caller " + std::to_string(k + 1);
  return lines;
}

CountLines ask(Place at, int coord, float move_action = 0.0f, int length = 53) {
  control().coord_system = coord;
  CountLines lines = callers_lines();
  // Only the first value is given; the other 29 are zero.
  const std::array<float, 30> par = {move_action};
  int_param_text(at.group, at.entry, lines, par, length);
  return lines;
}

// The width must equal the default length of ask, or every full-line comparison fails.
std::string pad(std::string_view text) { return blank_pad(text, 53); }

TEST(CountTexts, TemplatesAndUnlistedNamesGetTheStatorLines) {
  for (Place at : {kStator3, kRotor1, kFree}) {
    const CountLines lines = ask(at, kCoordPolar);
    EXPECT_EQ(lines[0], pad(kTeeth)) << at.group << "," << at.entry;
    EXPECT_EQ(lines[1], pad(kTeethGen));
    EXPECT_EQ(lines[2], pad(kAngle));
  }
}

TEST(CountTexts, LinesByNameCoordinateSystemAndMoveAction) {
  // NaN equals nothing, so it takes the frequency wording, as 2 does at kMultCalFast and 1.5 at
  // kMultCalFCur.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Place at;
    int coord;
    float move_action;
    int line;  // 1..3
    std::string_view text;
  } cases[] = {
      {kMultCalFast, kCoordPolar, 0.0f, 3, "Speed [1/min]                         m.speed"},
      {kMultCalFast, kCoordPolar, 1.0f, 3, "Speed [1/min]                         m.speed"},
      {kMultCalFast, kCoordPolar, 2.0f, 3, "Frequency [Hz]                        m.frequency"},
      {kMultCalFast, kCoordPolar, nan, 3, "Frequency [Hz]                        m.frequency"},
      {kMultCalFast, kCoordPolar, 2.0f, 1, "Move range  [Degr;s]                  m.range_phi"},
      {kMultCalFCur, kCoordCartesian, 1.0f, 3,
       "Speed linear/Frequency [m/s;HZ]       m.speed_linear"},
      {kMultCalFCur, kCoordCartesian, 0.0f, 3,
       "Frequency [Hz]                        m.frequency"},
      {kMultCalFCur, kCoordCartesian, 1.5f, 3,
       "Frequency [Hz]                        m.frequency"},
      {kMultCalFCur, kCoordCartesian, nan, 3, "Frequency [Hz]                        m.frequency"},
      {kMultCalFCur, kCoordRz, 1.0f, 1, "-----                                 m.range_x"},
      {kLdLqFast, kCoordRz, 0.0f, 1, "-----                                 m.range_x"},
      {kLdLqFast, kCoordRz, 0.0f, 2, "Move range z [mm]                     m.range_y"},
      {kLdLqFast, kCoordPolar, 0.0f, 1, "Move range angle                      m.range_phi"},
      {kLdLqFast, kCoordCartesian, 0.0f, 3,
       "Speed: linear  [m/s]                  m.speed_linear"},
      {kMagnetSector, kCoordPolar, 0.0f, 1, "Total number of poles on 2pi          m.num_poles"},
      {kPmSynMot, kCoordPolar, 0.0f, 1, "Speed  [1/min]"},
      {kPmSynMot, kCoordRz, 0.0f, 1, "Speed  [m/s]"},
      {kPmSynMot, kCoordCartesian, 0.0f, 2, " ---"},
      {kGenWinding, kCoordPolar, 0.0f, 1, ""},
      {kGenWinding, kCoordPolar, 0.0f, 3, ""},
  };
  for (const Case& c : cases) {
    const CountLines lines = ask(c.at, c.coord, c.move_action);
    // An empty expected text becomes 53 blanks, so the kGenWinding cases require the caller's text
    // to be overwritten, not kept.
    EXPECT_EQ(lines.at(static_cast<std::size_t>(c.line - 1)), pad(c.text))
        << c.at.group << "," << c.at.entry << " coord " << c.coord << " move " << c.move_action
        << " line " << c.line;
  }
}

TEST(CountTexts, ShortLinesAreCutAndLaterLinesKept) {
  // The cut at 30 characters falls inside "[grad]" and drops the "m." name entirely.
  const CountLines lines = ask(kStator3, kCoordPolar, 0.0f, 30);
  EXPECT_EQ(lines[2], "Reference angle to x-axis [gra");
  const CountLines before = callers_lines();
  for (Place at : {kStator3, kMultCalFast, kGenWinding, kPmSynMot})
    for (int coord : {kCoordCartesian, kCoordRz, kCoordPolar}) {
      const CountLines after = ask(at, coord);
      for (std::size_t k = 3; k < after.size(); ++k) EXPECT_EQ(after[k], before[k]);
    }
}

TEST(CountTexts, PlacesOutsideTheTableAndZeroLengthWriteNothing) {
  const CountLines before = callers_lines();
  // Each place lies one step outside the range 1 to 30, in group or in entry.
  for (Place at : {Place{0, 1}, Place{31, 1}, Place{1, 0}, Place{1, 31}})
    EXPECT_EQ(ask(at, kCoordPolar), before);
  // Length zero must keep the caller's texts, not empty them.
  EXPECT_EQ(ask(kStator3, kCoordPolar, 0.0f, 0), before);
}

}  // namespace
}  // namespace quelm::model::count_texts_test
