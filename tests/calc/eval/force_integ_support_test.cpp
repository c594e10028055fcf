/*
 * Checks the text that journ_force writes to a list file, the messages and mask names chosen from
 * codes and solution type, the saving and restoring of the force-integration settings, and the
 * reading and writing of the coordinate system. The journal tests fill a line in SI units, call
 * journ_force and compare the file's text, since units and columns depend on the coordinate
 * system, the problem type, the frequency and the last argument. These inputs live in the shared
 * control() and evals() state, so a test must set what it depends on before the call or rely on
 * the starting values.
 */
#include "calc/eval/force_integ_support.h"

#include <gtest/gtest.h>

#include <string>

#include "base/control_state.h"
#include "calc/eval/eval_state.h"
#include "list_file.h"
#include "model/db/model_scans.h"

namespace quelm::calc {
namespace {

// The first call writes the header and leaves journ_kind at 10; the second finds that kind and
// adds only its values. Forces come in per metre and are divided by 1000, so 2236.068, the length
// of (1000, -2000), appears as 2.24.
TEST(JournForce, ConsecutiveForceEntriesShareOneHeaderInNewtonsPerMillimetre) {
  control().coord_system = kCoordCartesian;
  evals::test::ListFile file;
  ForceJournalLine l;
  l.force = {1000.0f, -2000.0f};
  l.total = 2236.068f;
  journ_force(file.unit(), l, 0);
  journ_force(file.unit(), l, 0);
  EXPECT_EQ(evals().journ_kind, 10);
  EXPECT_EQ(file.text(),
            " \n"
            " Force1     Force2     ForceTotal\n"
            " [N/mm]     [N/mm]     [N/mm]    \n"
            " \n"
            "   1.00    \t  -2.00    \t   2.24    \t\n"
            "   1.00    \t  -2.00    \t   2.24    \t\n");
}

TEST(JournForce, EntryAfterAFluxEntryWritesTheHeaderAgainWithTorqueColumns) {
  control().coord_system = kCoordPolar;
  evals::test::ListFile file;
  // A kind other than 10 makes the next force entry write its header again.
  evals().journ_kind = 20;
  ForceJournalLine l;
  l.force = {0.0f, 500.0f};
  l.total = 500.0f;
  l.torque = 30.0f;
  l.centre_x = 0.001f;
  // The last argument 1 adds the torque and centre columns: torque 30 becomes 0.300E-01 per
  // millimetre, and the centre 0.001 m becomes 1.000 mm.
  journ_force(file.unit(), l, 1);
  EXPECT_EQ(file.text(),
            " \n"
            " Force1    Force2     ForceTotal Torque     center xo  center yo \n"
            " [N/mm]     [N/mm]     [N/mm]     [Nm/mm]    [mm]       [mm]      \n"
            " \n"
            "   0.00    \t  0.500    \t  0.500    \t  0.300E-01\t      1.000\t      0.000\t\n");
}

// Axisymmetric forces are totals and not per length, so 12.5 is written undivided. Even with the
// torque argument set, the line ends after three values although the label row has six.
TEST(JournForce, AxisymmetricLinesAreInNewtonsWithThreeValues) {
  control().coord_system = kCoordRz;
  evals::test::ListFile file;
  ForceJournalLine l;
  l.force = {0.0f, 12.5f};
  l.total = 12.5f;
  journ_force(file.unit(), l, 1);
  const std::string text = file.text();
  EXPECT_NE(text.find(" Torque    "), std::string::npos) << "six labels";
  EXPECT_NE(text.find("\n [N]        [N]        [N]       \n"), std::string::npos) << text;
  EXPECT_NE(text.find("   0.00    \t   12.5    \t   12.5    \t\n"), std::string::npos) << text;
}

TEST(JournForce, TimeHarmonicLinesShowTheAveragesAndTheRange) {
  // The averaged layout needs both this problem type and a non-zero frequency. With the last
  // argument 0 the torque cell holds dashes, while the range 500 to 1500 is still written as 0.500
  // and 1.50.
  control().coord_system = kCoordCartesian;
  control().problem_type = kProblemMagnetodynamic;
  control().field_freq = 50.0f;
  evals::test::ListFile file;
  ForceJournalLine l;
  l.force = {1000.0f, 0.0f};
  l.total = 1000.0f;
  l.f_min = 500.0f;
  l.f_max = 1500.0f;
  journ_force(file.unit(), l, 0);
  const std::string text = file.text();
  EXPECT_NE(text.find(" Force1-av  Force2-av  ForceT-av  Torque-av  For-To-min For-To-max cent xo cent yo\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("   1.00    \t   0.00    \t   1.00    \t  ------     0.500    \t   1.50    \t\n"),
            std::string::npos)
      << text;
  control().problem_type = kProblemMagnetostatic;
  control().field_freq = 0.0f;
}

TEST(ForceIntegMessage, CodesOfTheForceIntegrationAndNothingOutsideThem) {
  struct Case {
    int code;
    std::string text;
  } cases[] = {{301, " Right side vector equal zero!!Check current input >0."},
               {303, "Negative determ. occured in \"FELDEL\"check element shape!!"},
               {305, "Refinement process stopped: Limit reached or data-structure error REF-M"},
               {307, "No elements found"},
               {310, " Force integration not sucessful "},
               {300, ""},
               {311, ""}};
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    force_integ_message(c.code);
    const std::string err = testing::internal::GetCapturedStderr();
    // Silence needs its own branch, because searching for an empty text would succeed on any
    // output.
    if (c.text.empty()) {
      EXPECT_EQ(err, "") << c.code;
    } else {
      // Trailing blanks are cut from the expected text before the search; leading ones must still
      // match.
      EXPECT_NE(err.find(c.text.substr(0, c.text.find_last_not_of(' ') + 1)), std::string::npos)
          << c.code << ": " << err;
    }
  }
}

TEST(ForceMask, MaskFollowsTheSolutionAndStaticProblemsLoseTheirFrequency) {
  control().problem_type = kProblemMagnetodynamic;
  control().field_freq = 50.0f;
  EXPECT_EQ(force_mask_name(), "C_MFFORC");
  control().field_freq = 0.0f;
  EXPECT_EQ(force_mask_name(), "MFFORC");
  control().problem_type = kProblemMagnetostatic;
  control().field_freq = 50.0f;
  EXPECT_EQ(force_mask_name(), "MFFORC");
}

TEST(ForceIntegCtrl, SettingsComeBackWithFreshValues) {
  ForceIntegCtrl c;
  rest_force_integ_ctrl(c);
  EXPECT_EQ(c.ints[0], 0) << "restore before any save";
  EXPECT_EQ(c.element_limit, 70000);
  // Distinct values 1 to 11 reveal entries that come back in the wrong place.
  for (int i = 0; i < 11; ++i) c.ints[static_cast<std::size_t>(i)] = i + 1;
  c.real_12 = 1.5f;
  c.reals[6] = 7.5f;
  c.element_limit = 3;
  save_force_integ_ctrl(c);
  ForceIntegCtrl back;
  // Set between save and restore, so the flag expected below is the one current at the restore.
  // The element limit is likewise renewed: 3 is saved, but 70000 comes back.
  control().ctrl_word_block.set_integer(model::kWordCurvesLoaded, 1);
  rest_force_integ_ctrl(back);
  EXPECT_EQ(back.ints, c.ints);
  EXPECT_EQ(back.real_12, 1.5f);
  EXPECT_EQ(back.reals[6], 7.5f);
  EXPECT_EQ(back.element_limit, 70000);
  EXPECT_EQ(back.curves_loaded, 1);
  EXPECT_EQ(back.se_curve_flag, 0);
}

// The centre arrives in metres; both lines write it in the millimetres of their header.
TEST(JournForce, TheTorqueCentreIsInMillimetresOnStaticAndTimeHarmonicLines) {
  struct Case {
    float freq;
    const char* centre;  // the two centre cells of the line
  };
  const Case cases[] = {
      {0.0f, "     50.000\t    -12.500\t\n"},
      {50.0f, "  50.00\t -12.50\t\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.freq);
    control().coord_system = kCoordCartesian;
    control().problem_type = c.freq != 0.0f ? kProblemMagnetodynamic : kProblemMagnetostatic;
    control().field_freq = c.freq;
    // Clears the kind left by the previous case, so both start alike.
    evals().journ_kind = 0;
    evals::test::ListFile file;
    ForceJournalLine l;
    l.force = {100.0f, 0.0f};
    l.total = 100.0f;
    l.torque = 2.0f;
    l.centre_x = 0.05f;
    l.centre_y = -0.0125f;
    journ_force(file.unit(), l, 1);
    const std::string text = file.text();
    EXPECT_NE(text.find(c.centre), std::string::npos) << text;
  }
  control().problem_type = kProblemMagnetostatic;
  control().field_freq = 0.0f;
}

// The first argument 1 reads the system into v and 0 sets it from v. No system is set beforehand,
// so the test relies on polar as the starting value.
TEST(CoordinateSwitch, GetsAndSetsTheCoordinateSystem) {
  int v = -1;
  get_set_co_sys(1, v);
  EXPECT_EQ(v, kCoordPolar);
  v = kCoordRz;
  get_set_co_sys(0, v);
  EXPECT_EQ(control().coord_system, kCoordRz);
}

}  // namespace
}  // namespace quelm::calc
