// J(H) and B(H) list files of the curve menu.
#include <gtest/gtest.h>

#include <string>

#include "base/numbers.h"
#include "calc/losses/jh_list_file.h"
#include "model/materials/mc_curve_data.h"
#include "support/test_support.h"

namespace quelm::calc::test {
namespace jh_list_file_test {

struct Read {
  int status = -1;
  std::string shown;
};

class JhListFile : public ::testing::Test {
 protected:
  Read read(const std::string& text, int kind, int input_b = 0) {
    std::string name = dir.file("steel.jhb");
    quelm::test::write_file(name, text);
    Read r;
    testing::internal::CaptureStderr();
    r.status = open_list_file_jh(name, title, b, h, kind, input_b);
    r.shown = testing::internal::GetCapturedStderr();
    return r;
  }
  quelm::test::ScratchDir dir;
  std::string title;
  McTable b{}, h{};
};

TEST_F(JhListFile, RefusedFiles) {
  struct Case {
    const char* what;
    std::string text;
    int kind;
    std::string message;
  };
  const Case cases[] = {
      {"one column", "t\n1\n0 0\n", 1, "Error in File-data, No. of Columns too small: >= 2)"},
      {"no columns", "t\n-2\n", 1, "Error in File-data, No. of Columns too small: >= 2)"},
      {"twelve columns", "t\n12\n", 1, " Number of Columns too large (max. 10 )"},
      {"falling B", "t\n2 0\n0 0\n0.8 100\n0.5 200\n", 1, "Error in File-data, B(I) < B(I-1)"},
      {"two points of kind 2", "t\n2 0\n0.5 100\n1.0 300\n", 2,
       "Error in File-data, Number of points < 3"},
      {"H first for kind 2", "t\n2 0\n-500 0.1\n", 2, " Wrong file-format: 1.col: H, 2.col: B"},
      {"a bad line among few", "t\n2 0\n0 0\n0.5 x\n", 1, "Error in File-data"},
      {"a million columns", "t\n1e9\n", 1, " Number of Columns too large (max. 10 )"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Read r = read(c.text, c.kind);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.shown, c.message + "\n");
  }
}

// A line longer than the bound of every text read refuses the file naming the line and the
// bound. Before, the title or count line so long gave the reader's words alone, a point line so
// long after three points ended the curve before it (status 0), and in a file of another kind
// it ended the file.
TEST_F(JhListFile, ALineBeyondTheBoundRefusesTheFileNamingIt) {
  const std::string line((1u << 20) + 1, '1');
  struct Case {
    const char* what;
    std::string text;
    int kind;
    std::string message;
  };
  const Case cases[] = {
      {"the title", line + "\n2 0\n", 1, "Error in File-data, line 1 (line 1"},
      {"the count", "t\n" + line + "\n", 1, "Error in File-data (line 2"},
      {"a point after three", "t\n2 0\n0 0\n0.5 100\n1.0 300\n" + line + "\n1.5 900\n", 1,
       "Error in File-data (line 6"},
      {"a line of another kind", "t\n" + line + "\n", 9, "Error in File-data (line 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A curve read before: the refused file leaves it as it was (before, the points read before
    // the line stayed in the store as a curve of the refused file).
    ASSERT_EQ(read("t\n3 0 1\n0 0 0\n0.5 100 110\n1.0 300 320\n1.2 600 640\n", 1).status, 0);
    const model::McCurveData& mc = model::mc_curve_data();
    const model::McCurveData kept = mc;
    const McTable kept_b = b, kept_h = h;
    const Read r = read(c.text, c.kind);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.shown, c.message + " of " + dir.file("steel.jhb") +
                           " is longer than 1048576 characters)\n");
    EXPECT_EQ(mc.mc_ncurv, kept.mc_ncurv);
    EXPECT_EQ(mc.mc_npts, kept.mc_npts);
    EXPECT_EQ(mc.mc_par, kept.mc_par);
    EXPECT_EQ(mc.mc_b, kept.mc_b);
    EXPECT_EQ(mc.mc_h, kept.mc_h);
    EXPECT_EQ(b, kept_b);
    EXPECT_EQ(h, kept_h);
  }
}

TEST_F(JhListFile, NumbersThatAreNotFiniteAreRefusedAtTheirLine) {
  struct Case {
    const char* what;
    const char* text;
    int line;
  };
  const Case cases[] = {
      {"column count", "t\nnan\n", 2},
      {"curve parameter", "t\n3 0 inf\n", 2},
      {"a point", "t\n2 0\n0 0\n0.5 100\n0.8 -inf\n", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Read r = read(c.text, 1);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.shown, "Error in File-data, a number is not finite (line " +
                           std::to_string(c.line) + " of " + dir.file("steel.jhb") + ")\n");
  }
}

TEST_F(JhListFile, PolarisationAndInductionTables) {
  // Kind 1 from J: the curve starts at the origin.
  Read r = read("M330-50A\n2 20\n0.5 100\n1.0 300\n", 1);
  ASSERT_EQ(r.status, 0) << r.shown;
  EXPECT_EQ(title, "M330-50A");
  const model::McCurveData& mc = model::mc_curve_data();
  EXPECT_EQ(mc.mc_ncurv, 1);
  EXPECT_EQ(mc.mc_par[0], 20.0f);
  EXPECT_EQ(mc.mc_npts[0], 3);
  EXPECT_EQ(b[0][0], 0.0f);
  EXPECT_FLOAT_EQ(b[0][1], 0.5f + kMu0F * 100.0f);
  EXPECT_FLOAT_EQ(b[0][2], 1.0f + kMu0F * 300.0f);
  EXPECT_EQ(h[0][2], 300.0f);
  EXPECT_EQ(mc.mc_b[0][2], b[0][2]);
  // Kind 4, two curves, H in kA/m and B given.
  r = read("family\n3 0.4 0.6\n-800 -0.2 0.0\n-400 0.2 0.4\n0 0.4 0.6\n", 4, 1);
  ASSERT_EQ(r.status, 0) << r.shown;
  EXPECT_EQ(mc.mc_ncurv, 2);
  EXPECT_EQ(h[1][0], -800000.0f);
  EXPECT_EQ(b[1][2], 0.6f);
  // A bad line after six points ends the curve.
  r = read("t\n2 0\n0 0\n0.1 10\n0.2 20\n0.3 30\n0.4 40\n0.5 50\nend\n0.6 60\n", 1, 1);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(mc.mc_npts[0], 6);
}

}  // namespace jh_list_file_test
}  // namespace quelm::calc::test
