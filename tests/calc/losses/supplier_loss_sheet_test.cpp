// Steel supplier data sheets: the J(H) section, the loss blocks and their resampling into the
// loss table of the curve being edited.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/numbers.h"
#include "calc/losses/supplier_loss_sheet.h"
#include "model/materials/mc_curve_data.h"
#include "support/test_support.h"

namespace quelm::calc::test {
namespace supplier_loss_sheet_test {

// The losses of the sheets follow P = 2 (f/50)^1.5 (B/1.5)^2.
float loss(float f, float b) { return 2.0f * std::pow(f / 50.0f, 1.5f) * std::pow(b / 1.5f, 2.0f); }

std::string row(float b, float f) { return std::to_string(b) + " " + std::to_string(loss(f, b)); }

struct Read {
  int status = -1;
  std::string shown;
};

class SupplierLossSheet : public ::testing::Test {
 protected:
  Read read(const std::string& text) {
    std::string name = dir.file("M330-50A.txt");
    quelm::test::write_file(name, text);
    Read r;
    testing::internal::CaptureStderr();
    r.status = open_list_file_thyss(name, title, comment, 30, h, b);
    r.shown = testing::internal::GetCapturedStderr();
    return r;
  }
  // Lines 1 to 5 with the density line given.
  static std::string head(const std::string& density) {
    return "M330-50A Sheet PowerCore330\n"
           "Typical data Thickness 0,50 mm \xc2\xb1 5%.\n" +
           density + "\nResistivity\nignored\n";
  }
  quelm::test::ScratchDir dir;
  std::string title, comment;
  model::McCurveData::Curve h{}, b{};
};

TEST_F(SupplierLossSheet, CurveLossesResampledAndCompleted) {
  const std::string text = head("Density kg/m3 7650") +
                           "H[A/m] - J[T]\n"  // heading on line 6: the curve starts on line 7
                           "100 0 0.5\n200 0 1.0\n400 0 1.3\n\n"
                           "f=50 Hz\nB P\n" +
                           row(1.0f, 50) + "\n" + row(1.05f, 50) + "\n" + row(1.2f, 50) + "\n" +
                           row(1.5f, 50) + "\n\n" +
                           "f=100 Hz\nB P\n" + row(1.0f, 100) + "\n" + row(1.5f, 100) + "\n\n" +
                           "f=200 Hz\nB P\n" + row(1.0f, 200) + "\n";
  const Read r = read(text);
  ASSERT_EQ(r.status, 0) << r.shown;
  EXPECT_EQ(r.shown, "");
  const model::McCurveData& d = model::mc_curve_data();
  EXPECT_EQ(title, "PowerCore330");
  EXPECT_EQ(comment, "Thickness 0,50 mm  \xb1 5%       ");
  EXPECT_FLOAT_EQ(d.mc_spec_weight, 7.65f);
  ASSERT_EQ(d.mc_npts[0], 3);
  EXPECT_FLOAT_EQ(h[0], 100.0f);
  EXPECT_FLOAT_EQ(b[0], 0.5f + kMu0F * 100.0f);
  EXPECT_FLOAT_EQ(d.mc_b[0][2], 1.3f + kMu0F * 400.0f);

  // 1.05 T lies within 0.09 T of 1.0 T and is replaced by 1.2 T.
  ASSERT_EQ(d.mc_nfreq, 3);
  EXPECT_EQ(d.mc_nind, 3);
  EXPECT_FLOAT_EQ(d.mc_loss_ind[0], 1.0f);
  EXPECT_FLOAT_EQ(d.mc_loss_ind[1], 1.2f);
  EXPECT_FLOAT_EQ(d.mc_loss_ind[2], 1.5f);
  EXPECT_EQ(d.mc_loss_nval[0], 3);
  EXPECT_EQ(d.mc_loss_nval[1], 2);
  EXPECT_EQ(d.mc_loss_nval[2], 1);
  EXPECT_FLOAT_EQ(d.mc_loss[0][2], loss(50, 1.5f));
  EXPECT_FLOAT_EQ(d.mc_loss[0][3], loss(50, 1.5f));  // the row after the last repeats it
  // The 100 Hz column at the inductions of the 50 Hz one, from its own points at 1.0 and 1.5 T.
  EXPECT_NEAR(d.mc_loss[1][1], loss(100, 1.2f), 1e-4f);
  EXPECT_NEAR(d.mc_loss_at_15, 2.0f, 1e-4f);
  EXPECT_TRUE(d.mc_loss_ok);
  EXPECT_NEAR(d.mc_cw, 2.0f, 1e-3f);
  EXPECT_NEAR(d.mc_eddy_fcoef, 1.5f, 1e-3f);
  EXPECT_NEAR(d.mc_ind_coef, 2.0f, 1e-3f);
  // The 200 Hz column of one point is completed with 1.3 times the induction exponent.
  const float p1 = loss(200, 1.0f);
  EXPECT_FLOAT_EQ(d.mc_loss[2][0], p1);
  EXPECT_NEAR(d.mc_loss[2][1], p1 * std::pow(1.2f, 1.3f * d.mc_ind_coef), 1e-4f);
  EXPECT_NEAR(d.mc_loss[2][2], d.mc_loss[2][1] * std::pow(1.5f / 1.2f, 1.3f * d.mc_ind_coef),
              1e-4f);
}

TEST_F(SupplierLossSheet, SheetCases) {
  struct Case {
    const char* what;
    std::string text;
    int status;
    std::string shown;
    float weight;
    int nind;
    int points;  // of the first loss column
  };
  const std::string jh = "100 0 0.5\n200 0 1.0\n400 0 1.3\n\n";
  const Case cases[] = {
      {"a density of 765 kg/m3 is no density", head("Density x 765") + jh, 0, "", 7.6f, 0, 0},
      {"a block ending on two close points keeps both",
       head("d x 7650") + jh + "f=50 Hz\nB P\n1.0 0.9\n1,05 0.98\n", 0, " Loss fit: less than 3 loss values",
       7.65f, 1, 2},
      {"losses not positive are skipped",
       head("d x 7650") + jh + "f=50 Hz\nB P\n1.0 0\n1.2 1.28\n1.5 2.0\n1.6 -1\n", 0,
       " Loss fit: less than 3 loss values", 7.65f, 2, 2},
      {"a frequency that is not a number", head("d x 7650") + jh + "f=fifty Hz\nB P\n1.0 1\n", 1,
       "Error in File-data, \"fifty\" is not a number (line 10 of ", 7.65f, 0, 0},
      {"a first field without M is shown and read on",
       "X330 Sheet PC\nc\nd x 7650\nr\ni\n" + jh, 0, " wrong file", 7.65f, 0, 0},
      {"a sheet that ends in its head", "M330 Sheet PC\nc\n", 1, "Error in File-data,....",
       7.6f, 0, 0},
      // Numbers that are not finite: a field strength of more digits than a 4-byte real
      // holds, a frequency of infinity, a loss value of more digits.
      {"a field strength that is not finite",
       head("d x 7650") + "100 0 0.5\n" + std::string(60, '9') + " 0 1.0\n\n", 1,
       "Error in File-data, a number is not finite (line 7 of ", 7.65f, 0, 0},
      {"a frequency that is not finite", head("d x 7650") + jh + "f=inf Hz\nB P\n1.0 1\n", 1,
       "Error in File-data, a number is not finite (line 10 of ", 7.65f, 0, 0},
      {"a loss that is not finite",
       head("d x 7650") + jh + "f=50 Hz\nB P\n1.0 " + std::string(60, '9') + "\n", 1,
       "Error in File-data, a number is not finite (line 12 of ", 7.65f, 0, 0},
      // Numbers are read as numbers: a point with an exponent is a point, and a point that
      // is no number is refused with its line (before, "nan" and "abc" were 0 and the point
      // was dropped without a word).
      {"a loss point with exponents",
       head("d x 7.65e3") + jh + "f=5e1 Hz\nB P\n1e0 9e-1\n1.2 1.28E0\n1.5 2\n", 0, "", 7.65f, 3,
       3},
      {"a loss that is nan", head("d x 7650") + jh + "f=50 Hz\nB P\n1.0 0.9\n1.2 nan\n", 1,
       "Error in File-data, a number is not finite (line 13 of ", 7.65f, 0, 0},
      {"an induction of text after the first point",
       head("d x 7650") + jh + "f=50 Hz\nB P\n1.0 0.9\nabc 1.28\n", 1,
       "Error in File-data, \"abc\" is not a number (line 13 of ", 7.65f, 0, 0},
      {"a polarisation of text after the first point",
       head("d x 7650") + "100 0 0.5\n200 0 one\n\n", 1,
       "Error in File-data, \"one\" is not a number (line 7 of ", 7.65f, 0, 0},
      {"a field strength that is nan", head("d x 7650") + "nan 0 0.5\n200 0 1.0\n\n", 1,
       "Error in File-data, a number is not finite (line 6 of ", 7.65f, 0, 0},
  };
  for (const Case& c : cases) {
    const model::McCurveData& d = model::mc_curve_data();
    const float weight_before = d.mc_spec_weight;
    const Read r = read(c.text);
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_NE(r.shown.find(c.shown), std::string::npos) << c.what << ": " << r.shown;
    if (c.shown.empty()) {
      EXPECT_EQ(r.shown, "") << c.what;
    }
    // A refused sheet leaves the density as it was, and no curve.
    EXPECT_FLOAT_EQ(d.mc_spec_weight, c.status == 0 ? c.weight : weight_before) << c.what;
    if (c.status != 0) {
      EXPECT_EQ(d.mc_npts[0], 0) << c.what;
      EXPECT_EQ(d.mc_h[0], model::McCurveData::Curve{}) << c.what;
      EXPECT_EQ(h, model::McCurveData::Curve{}) << c.what;
    }
    EXPECT_EQ(d.mc_nind, c.nind) << c.what;
    EXPECT_EQ(d.mc_loss_nval[0], c.points) << c.what;
    if (c.shown.starts_with(" Loss fit")) {
      EXPECT_FALSE(d.mc_loss_ok) << c.what;
    }
  }
}

// A line longer than the bound of every text read refuses the sheet naming the line and the
// bound. Before, such a line in the head gave "Error in File-data,...." alone, and among the
// J(H) points or loss blocks it ended the sheet there (status 0).
TEST_F(SupplierLossSheet, ALineBeyondTheBoundIsNamed) {
  const std::string line((1u << 20) + 1, '1');
  const std::string jh = "100 0 0.5\n200 0 1.0\n400 0 1.3\n\n";
  struct Case {
    const char* what;
    std::string text;
    int line;
  };
  const Case cases[] = {
      {"the head", "M330 Sheet PC\n" + line + "\n", 2},
      {"a J(H) point", head("d x 7650") + "100 0 0.5\n" + line + "\n", 7},
      {"a loss point", head("d x 7650") + jh + "f=50 Hz\nB P\n1.0 0.9\n" + line + "\n", 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const model::McCurveData& d = model::mc_curve_data();
    const float weight_before = d.mc_spec_weight;
    const Read r = read(c.text);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.shown.find("Error in File-data,.... (line " + std::to_string(c.line) + " of " +
                           dir.file("M330-50A.txt") + " is longer than 1048576 characters)\n"),
              std::string::npos)
        << r.shown;
    // None of the refused sheet stays: before, the J(H) points read before a loss block's
    // line so long were left in the store as the curve (3 points), its density too.
    EXPECT_EQ(d.mc_npts[0], 0);
    EXPECT_EQ(d.mc_h[0], model::McCurveData::Curve{});
    EXPECT_EQ(d.mc_b[0], model::McCurveData::Curve{});
    EXPECT_EQ(h, model::McCurveData::Curve{});
    EXPECT_FLOAT_EQ(d.mc_spec_weight, weight_before);
    EXPECT_EQ(d.mc_nfreq, 0);
  }
}

// 49 points end the curve; the line after them is not read, and the loss blocks follow.
TEST_F(SupplierLossSheet, CurveOfAtMost49Points) {
  std::string text = head("d x 7650");
  for (int i = 1; i <= 52; ++i)
    text += std::to_string(10 * i) + " 0 " + std::to_string(0.02 * i) + "\n";
  const Read r = read(text);
  EXPECT_EQ(r.status, 0) << r.shown;
  EXPECT_EQ(model::mc_curve_data().mc_npts[0], 49);
  EXPECT_FLOAT_EQ(h[48], 490.0f);
}

}  // namespace supplier_loss_sheet_test
}  // namespace quelm::calc::test
