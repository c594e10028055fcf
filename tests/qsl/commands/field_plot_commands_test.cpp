// The field-plot commands: the keyword tables of `color_gradation` by problem type and
// co-system, its invalid region and quantity errors (texts and numbers outside the tables),
// the region codes its back end refuses, the hint for a numeric code, and `field_lines` with
// no lines.
#include "qsl/commands/field_plot_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "base/control_state.h"
#include "grf/view_state.h"
#include "msk/mask_library.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::field_plot_commands_test {
namespace {

// Checks the keyword tables without running a script. The lookup returns the code of the first row
// whose keyword part contains the text, and -1 when no row does. An empty text is contained in
// every row, so it gives the first code: 12 for regions, 1 for quantities.
TEST(ColorGradationKeywords, LookupBySubstringBeforeTheDescription) {
  struct Case {
    int problem, coord;
    const char* text;
    bool region;
    int code;
  };
  const int ms = kProblemMagnetostatic, ac = kProblemMagnetodynamic;
  const int xy = kCoordCartesian, pol = kCoordPolar;
  // Row order decides short texts: "B" gives 1, the same as "Babs", although "Bx" (5) contains it
  // too. Case counts, as "loss" gives 3 and "Losses" 31. Code 5 answers to "Bx" in Cartesian and
  // to "Br" in polar coordinates, and "ecurr" is found only for the magnetodynamic problem.
  const Case cases[] = {
      {ms, xy, "tot", true, 12},    {ms, xy, "total", true, 12}, {ms, xy, "el", true, 14},
      {ms, xy, "wdg", true, 16},    {ms, xy, "nd", true, 17},    {ms, xy, "", true, 12},
      {ms, xy, "xyz", true, -1},    {ms, xy, "Babs", false, 1},  {ms, xy, "B", false, 1},
      {ms, xy, "loss", false, 3},   {ms, xy, "ecurr", false, -1}, {ac, xy, "ecurr", false, 2},
      {ms, xy, "Sigma_x", false, 21}, {ms, xy, "", false, 1},    {ms, xy, "Bx", false, 5},
      {ms, pol, "Bx", false, -1},   {ms, pol, "Br", false, 5},   {ms, pol, "Ht", false, 9},
      {ms, xy, "Flux", false, -1},  // descriptions are not keywords
      {ms, xy, "Losses", false, 31},
  };
  for (const Case& c : cases) {
    // The region rows depend on neither problem type nor co-system, so those two fields matter
    // only to the quantity cases.
    const std::vector<std::string> rows =
        c.region ? color_gradation_regions() : color_gradation_quantities(c.problem, c.coord);
    EXPECT_EQ(color_gradation_lookup(rows, c.text), c.code) << c.text << " " << c.problem << " " << c.coord;
  }
}

class FieldPlotCommands : public test::QslFixture {
 protected:
  // Problem type and co-system select the quantity rows, so they are fixed here; a test that needs
  // other rows sets them again before it runs its script.
  void SetUp() override {
    QslFixture::SetUp();
    msk::msk_set_mode(msk::kRunBatch);
    control().problem_type = kProblemMagnetostatic;
    control().coord_system = kCoordCartesian;
  }
  bool logged(const std::string& text) { return log().find(text) != std::string::npos; }
};

TEST_F(FieldPlotCommands, InvalidRegionsAndQuantitiesAreScriptErrors) {
  struct Case {
    const char* code;
    const char* message;
  };
  // The quantity is checked before the region: with both 'xyz' and 'qqq' wrong, the message names
  // "qqq". 'ecurr' fails because the fixture is magnetostatic. Unquoted el and nd pass the table
  // check and are refused later, with the list of region names. The texts are matched literally,
  // including the two spaces after "field_lines(),".
  const Case cases[] = {
      {"color_gradation(0, 0, 'tot', 'ecurr', 0, 0, '')",
       "color_gradation(), the specified quantity \"ecurr\" is invalid!"},
      {"color_gradation(0, 0, 'xyz', 'Babs', 0, 0, '')",
       "color_gradation(), the specified region \"xyz\" is invalid!"},
      {"color_gradation(0, 0, 'xyz', 'qqq', 0, 0, '')",
       "color_gradation(), the specified quantity \"qqq\" is invalid!"},
      {"color_gradation(0, 0, 25, 1, 0, 0, '')", "color_gradation(), the specified region \"25\" is invalid!"},
      {"color_gradation(0, 0, 12, 40, 0, 0, '')", "color_gradation(), the specified quantity \"40\" is invalid!"},
      {"color_gradation(0, 0, -1, 1, 0, 0, '')", "color_gradation(), the specified region \"-1\" is invalid!"},
      {"color_gradation(0, 0, el, 'Babs', 0, 0, '')",
       "color_gradation(), Specified region invalid (tot, reg, se, wbr)"},
      // The text "el" is found in the row of the superelements ("se | spel").
      {"color_gradation(0, 0, 'el', 'Babs', 0, 0, '')", "color_gradation(), Superelement not found"},
      {"color_gradation(0, 0, nd, Babs, 0, 0, '')",
       "color_gradation(), Specified region invalid (tot, reg, se, wbr)"},
      {"color_gradation(0, 0, 'tot', 'Pvfe', 0, 0, '')", "color_gradation(), No movement data available"},
      {"color_gradation(0, 0, 'se', 'Babs', 0.05, 0.05, '')", "color_gradation(), Superelement not found"},
      {"field_lines('', 0)", "field_lines(),  Number of field lines is invalid!"},
      {"field_lines('plot.svg', -3)", "field_lines(),  Number of field lines is invalid!"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(command_error(run(c.code))) << c.code;
    EXPECT_TRUE(logged(std::string("ERROR: ") + c.message)) << c.code << "\n" << log();
  }
}

TEST_F(FieldPlotCommands, NumericCodesGiveTheHintAtVerbosityThree) {
  // Polar coordinates make quantity code 5 stand for "Br"; under the fixture's Cartesian setting
  // it would be "Bx".
  control().coord_system = kCoordPolar;
  EXPECT_TRUE(command_error(run("verbosity = 3 color_gradation(0, 0, 13, 5, 0, 0, '')")));
  EXPECT_TRUE(logged("using \"sr | sreg\"")) << log();
  EXPECT_TRUE(logged("using \"Br\"")) << log();
  // Codes 13 and 5 are both in the tables, so the hints are logged first and the command fails
  // only when the subregion is looked up.
  EXPECT_TRUE(logged("Subregion not found"));
}

}  // namespace
}  // namespace quelm::qsl::field_plot_commands_test
