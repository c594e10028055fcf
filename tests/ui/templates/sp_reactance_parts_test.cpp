// The parts of the salient-pole reactance macro that need no field solution: the result files
// against gfortran-written references, the winding counts and lists, the step rule of the
// characteristics, the picture names and the reactance formula.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/startup_state.h"
#include "calc/sprotor/sp_characteristics.h"
#include "calc/sprotor/sp_reactance_runs.h"
#include "calc/sprotor/sp_result_files.h"
#include "grf/view_state.h"
#include "model/templates/sp_rotor_common.h"
#include "model/templates/sp_rotor_model.h"
#include "support/test_support.h"
#include "ui/templates/sp_field_plots.h"

namespace quelm::ui {
namespace {

// The record as the reference program fills it (tests/fixtures/sprotor/sp_result_files.f90).
model::SpRotorCommon reference_record() {
  // The reference files were written from these same numbers, so a value changed here must be
  // changed in the Fortran program too and the files written again. Many of the results are sums
  // of powers of two, such as 6251.375 or 0.0078125, which a float holds exactly, so their printed
  // digits do not hang on rounding.
  model::SpRotorCommon sp;
  model::SpWorkValues& v = sp.v;
  v.UN = 6300.0; v.F1 = 50.0; v.P = 2; v.N1 = 36; v.ZN1R = 10; v.WEITE1 = 8; v.AZWEIG = 1;
  v.DA1 = 1.0; v.DI1 = 0.7; v.LA1 = 0.5; v.DELTAG = 0.004; v.bs1 = 0.01; v.BN1 = 0.02;
  v.BN1S = 0.02; v.HS1 = 0.002; v.HK1 = 0.004; v.HO1 = 0.002; v.HCUO1 = 0.03; v.HZW1 = 0.002;
  v.HCUU1 = 0.03; v.WE2P = 50; v.HW2 = 0.1; v.HJ2 = 0.08; v.LJL = 0.5; v.BPKO = 0.16;
  v.BPKU = 0.16; v.HPK = 0.12; v.LPK = 0.5; v.HSCH = 0.07; v.LSCH = 0.5; v.ALPHA = 0.7;
  v.BS3 = 0.004; v.BN3 = 0.012; v.BN3S = 0.012; v.HS3 = 0.003; v.H13 = 0.006; v.H23 = 0.01;
  v.H33 = 0.006; v.N3 = 24; v.BW2 = 0.04; v.COEFF_S = 1.0; v.COEFF_R = 1.0; v.COEFF_D = 1.0;
  v.AL_D = 0.5; v.IE0 = 120.0; v.XN = 12.5; v.LI = 0.5; v.IE_KS = 300.0;
  v.COL_GRAD[0] = 1;
  v.COL_GRAD[11] = 1;
  model::SpReactanceResults& r = sp.res;
  // In radians; 0.2617994 is pi / 12 or 15 degrees.
  r.mag_angle_u = 0.2617994f;
  r.U_check = 6251.375f; r.IE0_corr = 118.25f; r.IE0_03UN = 36.0f;
  r.XDSS_g = 1.875f; r.XDS_g = 2.6875f; r.XQSS_g = 2.125f;
  r.XDSS_ug = 2.0625f; r.XDS_ug = 3.0f; r.XQSS_ug = 2.25f;
  r.XDSS_g_pct = 15.0f; r.XDS_g_pct = 21.5f; r.XQSS_g_pct = 17.0f;
  r.XDSS_ug_pct = 16.5f; r.XDS_ug_pct = 24.0f; r.XQSS_ug_pct = 18.0f;
  r.psi_XDSS_g = 12.5f; r.psi_XDS_g = 12.25f; r.psi_XQSS_g = 0.0078125f;
  r.psi_XDSS_ug = 3.75f; r.psi_XDS_ug = 3.5f; r.psi_XQSS_ug = 0.5f;
  r.i_XDSS_g = 1562.5f; r.i_XDS_g = 1050.0f; r.i_XQSS_g = 0.125f;
  r.i_XDSS_ug = 420.0f; r.i_XDS_ug = 265.5f; r.i_XQSS_ug = -17.75f;
  // The points count from 1 and the arrays from 0, so point k goes to k - 1: the second no-load
  // point is 24.0 and 1201.0. All 40 no-load and 20 short-circuit places are filled, while the
  // counts in the record decide how many are written.
  for (int k = 1; k <= 40; ++k) {
    r.ie_noload[static_cast<std::size_t>(k - 1)] = 12.0f * static_cast<float>(k);
    r.urd_noload[static_cast<std::size_t>(k - 1)] = 600.5f * static_cast<float>(k);
  }
  for (int k = 1; k <= 20; ++k) {
    r.ie_shortcircuit[static_cast<std::size_t>(k - 1)] = 30.0f * static_cast<float>(k);
    r.i1k_shortcircuit[static_cast<std::size_t>(k - 1)] = 105.25f * static_cast<float>(k);
  }
  sp.sp_curve_names = {"M330.MC", "curves/M330.MC", "M400.MC", "M400.MC", "ST37.MC", "ST37.MC"};
  for (std::size_t i = 0; i < 6; ++i)
    sp.sp_curve_name_len[i] = static_cast<std::int32_t>(sp.sp_curve_names[i].size()) + 1;
  // Windows paths with backslashes: they are plain text for the records, and no file is opened
  // under them.
  sp.sp_ein_file = "C:\\runs\\machine1.ein";
  sp.sp_fem_file = "C:\\runs\\machine1.FEM";
  sp.sp_model_name = "machine1";
  return sp;
}

// Adds the line feed after the last record too, as in a text file written record by record;
// without it the comparison would fail at the end.
std::string joined(const std::vector<std::string>& records) {
  std::string s;
  for (const std::string& r : records) s += r + "\n";
  return s;
}

TEST(SpResultFiles, RecordsMatchTheGfortranReferences) {
  reset_state();
  // Date and clock times are fixed, because values taken from the running system would differ from
  // the reference files at each run.
  state().base.startup->run_date_text = "30:12:2026";
  const calc::SpClock start{2, 3, 4}, end{5, 6, 7};
  struct Case {
    const char* fixture;
    bool x_file;
    int shaft;
    bool script_run;
    void (*set)(model::SpRotorCommon&);
  } cases[] = {
      {"sp_x_xq_sat.txt", true, 1, false, [](model::SpRotorCommon& s) { s.v.XQSS_g = 1; }},
      {"sp_x_lin_minus1.txt", true, 0, true,
       [](model::SpRotorCommon& s) {
         // Asks for the linear mode by -1, where the case with all blocks uses 1, so both settings
         // have a reference.
         s.v.XDS_ug = 1;
         s.v.LIN_MODE = -1;
       }},
      {"sp_x_all.txt", true, 1, true,
       [](model::SpRotorCommon& s) {
         s.v.XDS_g = s.v.XQSS_g = s.v.XDS_ug = s.v.XQSS_ug = s.v.LIN_MODE = 1;
       }},
      {"sp_kl_short_only.txt", false, 0, true, [](model::SpRotorCommon& s) { s.v.KS_Anz = 3; }},
      {"sp_kl_both.txt", false, 1, true,
       [](model::SpRotorCommon& s) {
         s.v.LEER_Anz = 3;
         s.v.KS_Anz = 2;
         // Puts a far larger number between its neighbours 600.5 and 1801.5. It is the second of
         // three points and therefore among those written, as is the negative -1.0e5 in the
         // short-circuit curve.
         s.res.urd_noload[1] = 1.0e6f;
         s.res.i1k_shortcircuit[1] = -1.0e5f;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    // Each case starts from a fresh record, so the flags set by one do not carry over to the next.
    model::SpRotorCommon sp = reference_record();
    c.set(sp);
    const std::vector<std::string> records =
        c.x_file ? calc::sp_x_result_records(sp, start, end, c.shaft, c.script_run)
                 : calc::sp_kl_result_records(sp, start, end, c.shaft, c.script_run);
    EXPECT_EQ(joined(records),
              quelm::test::read_file(quelm::test::fixture(std::string("sprotor/") + c.fixture)));
  }
}

TEST(SpResultFiles, NoFlagsAndNoCurvesWriteNothingAndAnEmptyNameKeepsTheEndings) {
  reset_state();
  model::SpRotorCommon sp = reference_record();
  // The reference record holds results and curve points but sets no output flag and no number of
  // points, so both lists stay empty whatever the shaft and script arguments are.
  EXPECT_TRUE(calc::sp_x_result_records(sp, {}, {}, 1, true).empty());
  EXPECT_TRUE(calc::sp_kl_result_records(sp, {}, {}, 1, true).empty());
  sp.v.XDS_g = 2;  // only the value 1 asks for a block
  EXPECT_TRUE(calc::sp_x_result_records(sp, {}, {}, 1, true).empty());
  sp.sp_model_name.clear();
  // With an empty model name only the folder "./" and the fixed ending remain, so the name is
  // still a usable one.
  EXPECT_EQ(calc::sp_x_result_file(sp), "./_X.erg");
  EXPECT_EQ(calc::sp_kl_result_file(sp), "./_KL.erg");
}

TEST(SpWindingCounts, PairsAndWindingsOfTheModel) {
  // Starts at a value the function does not return, so that the 0 expected for an odd number of
  // bars must really have been written.
  int even = -1;
  // The middle bar of an odd number counts as a pair of its own: 5 bars give 3, 4 bars give 2.
  EXPECT_EQ(model::sp_damper_pairs(5, even), 3);  // (1, 5), (2, 4) and 3 alone
  EXPECT_EQ(even, 0);
  EXPECT_EQ(model::sp_damper_pairs(4, even), 2);  // (1, 4), (2, 3)
  EXPECT_EQ(even, 1);
  EXPECT_EQ(model::sp_damper_pairs(0, even), 0);

  model::SpRotorCommon sp;
  sp.v.P = 2;
  sp.sp_poles_modelled = 2;
  sp.sp_no_damper = 1;
  sp.v.N3 = 24;
  EXPECT_EQ(model::sp_model_winding_count(sp), 24);
  sp.sp_no_damper = 0;
  sp.sp_damper_pairs_even = 1;
  EXPECT_EQ(model::sp_model_winding_count(sp), 10);  // 24 / 8 = 3 pairs per pole
  sp.v.N3 = 20;
  sp.sp_damper_pairs_even = 0;
  // 20 / 8 leaves 2 whole pairs, and the middle bar adds one. That makes three damper windings
  // again, hence the same total of 10 as with 24 bars.
  EXPECT_EQ(model::sp_model_winding_count(sp), 10);  // 2 pairs and the middle bar
}

TEST(SpWindingCounts, AnAxisOfPiOrMoreLosesTheConstantPi) {
  // The result is not zero: the float nearest to pi is 3.14159274, the constant taken off is
  // 3.14159, as a float 3.14159012, and 2.62e-6 is left. A more exact constant would change this
  // value.
  EXPECT_NEAR(model::sp_reduced_axis(3.1415927f), 2.62e-6f, 0.05e-6f);
  // Just below the constant the angle comes back unchanged, bit for bit.
  EXPECT_EQ(model::sp_reduced_axis(3.1415f), 3.1415f);
  EXPECT_EQ(model::sp_reduced_axis(0.0f), 0.0f);
}

TEST(SpWindingCounts, TheWorkingListPutsTheSeriesWindingBeforeTheRotorWindings) {
  std::vector<std::int32_t> keys(500, 0);
  // Fills the first 24 of 500 places with 101 to 124; the number passed below tells the function
  // where the used part ends.
  for (int i = 0; i < 24; ++i) keys[static_cast<std::size_t>(i)] = 101 + i;
  const std::vector<std::int32_t> list = calc::sp_working_list(keys, 24);
  // The first three entries of the model's list drop out and the series winding, number 1, comes
  // in front: 24 - 3 + 1 = 22.
  ASSERT_EQ(list.size(), 22u);
  EXPECT_EQ(list[0], 1);
  EXPECT_EQ(list[1], 104);   // the field winding, entry 4 of the model's list
  EXPECT_EQ(list[21], 124);  // the last rotor winding
}

TEST(SpCharacteristics, StepRule) {
  const float d = 10.0f;
  // A straight line through the origin: equidistant points.
  std::vector<float> x(6, 0.0f), y(6, 0.0f);
  // Each point is computed from the ones before it, so the loop has to store x and y before it
  // goes on. With y = 3 x the slope ratio stays 1 and the step stays d.
  for (int k = 1; k <= 6; ++k) {
    x[static_cast<std::size_t>(k - 1)] = calc::sp_next_field_current(x, y, k, d);
    y[static_cast<std::size_t>(k - 1)] = 3.0f * x[static_cast<std::size_t>(k - 1)];
  }
  for (int k = 1; k <= 6; ++k) EXPECT_FLOAT_EQ(x[static_cast<std::size_t>(k - 1)], k * d);
  // A saturating curve: the third step is r d with r the slope ratio.
  std::vector<float> xs = {10.0f, 20.0f, 0.0f}, ys = {100.0f, 150.0f, 0.0f};
  // The slope falls from 100 / 10 = 10 to 50 / 10 = 5, so r = 0.5 and the step shrinks to 5: the
  // next point is 25.
  EXPECT_FLOAT_EQ(calc::sp_next_field_current(xs, ys, 3, d), 20.0f + 0.5f * d);
  // A zero first value or no change: the plain step.
  std::vector<float> x0 = {10.0f, 20.0f, 30.0f, 0.0f}, y0 = {0.0f, 0.0f, 0.0f, 0.0f};
  // With a zero first value the slope ratio would have a zero divisor, so the rule has to fall
  // back to the plain step d.
  EXPECT_FLOAT_EQ(calc::sp_next_field_current(x0, y0, 3, d), 30.0f);
  EXPECT_FLOAT_EQ(calc::sp_next_field_current(x0, y0, 4, d), 40.0f);
  // A slope that rises: d / r.
  std::vector<float> xr = {10.0f, 20.0f, 0.0f}, yr = {100.0f, 300.0f, 0.0f};
  // The slope grows from 10 to 20, so r = 2 and the step is 10 / 2 = 5. A bend in either direction
  // thus makes the step smaller, never larger than d.
  EXPECT_FLOAT_EQ(calc::sp_next_field_current(xr, yr, 3, d), 20.0f + d / 2.0f);
}

TEST(SpCharacteristics, StepTexts) {
  EXPECT_EQ(calc::sp_curve_step_text(1, true), "1. calculation for no-load curve");
  EXPECT_EQ(calc::sp_curve_step_text(31, true), "31. calculation for no-load curve");
  // The number in the no-load text stops at 31, so step 35 still reads as 31.
  EXPECT_EQ(calc::sp_curve_step_text(35, true), "31. calculation for no-load curve");
  EXPECT_EQ(calc::sp_curve_step_text(7, false), "7. calculation for short circuit curve");
}

TEST(SpFieldPlots, NamesOfTheRunPictures) {
  model::SpRotorCommon sp;
  sp.sp_model_name = "M";
  // With neither the field lines nor a colour picture asked for, the list is empty even for a
  // valid run.
  EXPECT_TRUE(sp_plot_files(sp, 4).empty());
  sp.v.FIELD_L = 1;
  sp.v.COL_GRAD[11] = 1;
  sp.v.COL_GRAD[3] = 2;  // only the value 1 asks for a picture
  EXPECT_EQ(sp_plot_files(sp, 4),
            (std::vector<std::string>{"./M_Xd''_unges_field.ps", "./M_Xd''_unges_V_Pot.ps"}));
  // Entry 0 is the flux density picture. It comes second, after the field lines and before the
  // potential picture of entry 11, so the list follows the order of the flags.
  sp.v.COL_GRAD[0] = 1;
  EXPECT_EQ(sp_plot_files(sp, 1)[1], "./M_Xd''_ges_abs_B.ps");
  // The stem depends on the run number alone: here runs 1 and 2 give the "ges" names, 4 and 6 the
  // "unges" names, and 7 has no pictures.
  EXPECT_EQ(sp_plot_stem(2), "_Xd'_ges");
  EXPECT_EQ(sp_plot_stem(6), "_Xq''_unges");
  EXPECT_TRUE(sp_plot_files(sp, 7).empty());
}

TEST(SpFieldPlots, WithoutAPictureNoFileIsWrittenAndTheScaleFlagIsReset) {
  reset_state();
  quelm::test::ScratchDir dir;
  // The picture names start with "./", so the test enters the scratch folder; a picture written by
  // mistake would land there and be found.
  dir.enter();
  model::SpRotorCommon sp;
  sp.sp_model_name = "M";
  // Run 1 is valid but has no picture asked for, and run 7 does not exist; both must leave by a
  // way that still resets the flag.
  for (int run_case : {1, 7}) {
    SCOPED_TRACE(run_case);
    // Set before each call, since otherwise the 0 expected afterwards could be left from the round
    // before.
    grf::view().colour_plot_26 = 1;
    plot_fields_sp_rotor(sp, 0.0f, 0.0f, run_case);
    EXPECT_EQ(grf::view().colour_plot_26, 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

TEST(SpReactanceFormula, WholeMachineValuesFromTheModel) {
  model::SpRotorCommon sp;
  sp.v.P = 2;
  sp.v.LI = 0.5;
  sp.v.F1 = 50.0;
  sp.v.XN = 12.5;
  sp.sp_poles_modelled_real = 2.0f;
  // 4.2426405 / 4 A in the series winding is 1 A of a balanced three-phase current.
  const calc::SpReactance r = calc::sp_reactance(sp, 0.02f, 4.2426405f / 4.0f);
  EXPECT_FLOAT_EQ(r.current, 1.0f);
  // 0.02 x 0.5 x 2 = 0.02, and with it the next line expects 2 pi x 50 x 0.02 = 6.283.
  EXPECT_FLOAT_EQ(r.psi, 0.02f * 0.5f * 2.0f);
  EXPECT_NEAR(r.x, 2.0 * M_PI * 50.0 * 0.02, 1e-5);
  // 6.283 x 100 / 12.5 = 50.27 percent. The check uses the computed r.x, so it tests the
  // conversion apart from the reactance itself.
  EXPECT_NEAR(r.pct, r.x * 100.0 / 12.5, 1e-4);
  // The line voltage: sqrt 3 x omega x half the linkage of the four poles (0.2 x 0.5 x 2) /
  // sqrt 2.
  EXPECT_NEAR(calc::sp_line_voltage(sp, 0.2f),
              std::sqrt(3.0) * 2.0 * M_PI * 50.0 * 0.1 / std::sqrt(2.0), 1e-3);
}

}  // namespace
}  // namespace quelm::ui
