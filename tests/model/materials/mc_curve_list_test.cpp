// The curve list on the text screen and the J(H)/B(H) text export of the curve store.
#include "model/materials/mc_curve_list.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_prepare.h"
#include "model/mc_test_helpers.h"
#include "msk/mask_front.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"

namespace quelm::model {
namespace mc_curve_list_test {
namespace {

constexpr float kMu0 = 1.2566371e-6f;

McCurveData& store() { return mc_curve_data(); }

// A soft-iron curve of n points, B(v) = 0.05 (v - 1) for v up to 21, then rising in steps of
// 0.03 T with a polarisation that ends flat (the preparation neither fits nor extends it).
void soft_curve(int n) {
  manage_mc_data(kMcReset, 0, 0);
  McCurveData& d = store();
  d.mcrtyp = kCurveSoftIron;
  d.mc_ncurv = 1;
  float h = 0.0f;
  for (int v = 1; v <= n; ++v) {
    const auto i = static_cast<std::size_t>(v - 1);
    if (v <= 21) {
      d.mc_b[0][i] = 0.05f * static_cast<float>(v - 1);
      h = 100.0f * static_cast<float>(v - 1);
    } else {
      h *= 1.3f;
      d.mc_b[0][i] = 1.0f + 0.03f * static_cast<float>(v - 21);
    }
    d.mc_h[0][i] = h;
  }
  // The last two points with the same polarisation.
  const auto l = static_cast<std::size_t>(n - 1);
  d.mc_b[0][l] = d.mc_b[0][l - 1] + kMu0 * (d.mc_h[0][l] - d.mc_h[0][l - 1]);
  d.mc_npts[0] = n;
  d.mc_ntab[0] = 45;
  calc_mc_nu_tab();
  ASSERT_EQ(d.mc_npts[0], n) << "not extended";
}

struct Row {
  int row, column;
  std::string text;
};

// The texts of the steps, with their places.
std::vector<Row> texts(const std::vector<McListStep>& steps) {
  std::vector<Row> rows;
  for (const McListStep& s : steps) {
    if (s.kind == McListStep::Text) rows.push_back({s.row, s.column, s.text});
  }
  return rows;
}

// The point numbers (first field) of the point rows.
std::vector<int> listed_points(const std::vector<Row>& rows) {
  std::vector<int> v;
  for (const Row& r : rows) {
    if (r.text.rfind("  i ", 0) == 0 || r.text.rfind("ext", 0) == 0) continue;
    v.push_back(std::stoi(r.text.substr(0, 3)));
  }
  return v;
}

TEST(CurveScreenList, LongSoftIronCurveListsEverySecondPointBelowOneTesla) {
  soft_curve(45);
  const std::vector<McListStep> steps = mc_list_steps(kListInduction);
  const std::vector<Row> rows = texts(steps);
  std::vector<int> want;
  for (int v = 2; v <= 20; v += 2) want.push_back(v);
  for (int v = 22; v <= 44; ++v) want.push_back(v);
  EXPECT_EQ(listed_points(rows), want);
  for (const Row& r : rows) EXPECT_EQ(r.text.find("ext"), std::string::npos) << r.text;
  // Column heading in row 1, points from row 2; the right column after row 22.
  ASSERT_GE(rows.size(), 24u);
  EXPECT_EQ(rows[0].row, 1);
  EXPECT_EQ(rows[0].text, "  i B(i)[T]  H(i)[kA/m] MUER   MUER(ap)");
  EXPECT_EQ(rows[1].row, 2);
  EXPECT_EQ(rows[21].row, 22);
  EXPECT_EQ(rows[21].column, 1);
  EXPECT_EQ(rows[22].row, 1);
  EXPECT_EQ(rows[22].column, 42);
  EXPECT_EQ(rows[22].text, rows[0].text);
  EXPECT_EQ(rows[23].row, 2);
  EXPECT_EQ(rows[23].column, 42);
  // The row of point 2: number, B, H in kA/m, MUER = B/(mu0 H) of the point.
  std::istringstream in(rows[1].text);
  int i = 0;
  float b = 0, h = 0, muer = 0, muer_ap = 0;
  in >> i >> b >> h >> muer >> muer_ap;
  EXPECT_EQ(i, 2);
  EXPECT_FLOAT_EQ(b, 0.05f);
  EXPECT_FLOAT_EQ(h, 0.1f);
  EXPECT_NEAR(muer, 0.05 / (kMu0 * 100.0), 0.01);
  EXPECT_GT(muer_ap, 1.0f);
  EXPECT_EQ(rows[1].text.size(), 38u);
  EXPECT_EQ(steps.back().kind, McListStep::Wait);
  EXPECT_EQ(steps.back().text, " Press <RETURN> ");
}

TEST(CurveScreenList, PolarisationListAndThePageAfterTwoColumns) {
  // 45 points above 1 T from point 2 on: 43 rows fill both columns and start a page.
  manage_mc_data(kMcReset, 0, 0);
  McCurveData& d = store();
  d.mc_ncurv = 1;
  for (std::size_t i = 1; i < 45; ++i) {
    d.mc_h[0][i] = 100.0f * static_cast<float>(i * i);
    d.mc_b[0][i] = 1.01f + 0.02f * static_cast<float>(i);
  }
  d.mc_npts[0] = 45;
  d.mc_ntab[0] = 45;
  const std::vector<McListStep> steps = mc_list_steps(2);
  const std::vector<Row> rows = texts(steps);
  EXPECT_EQ(rows[0].text, "  i J(i)[T]  H(i)[kA/m] MUER   MUER(ap)");
  const std::vector<int> points = listed_points(rows);
  ASSERT_EQ(points.size(), 43u);
  // The page: a wait, the clearing, the heading in row 1 and the 43rd row in row 3.
  std::size_t clear = 0;
  for (std::size_t k = 0; k < steps.size(); ++k)
    if (steps[k].kind == McListStep::Clear) clear = k;
  ASSERT_GT(clear, 0u);
  EXPECT_EQ(steps[clear - 1].kind, McListStep::Wait);
  EXPECT_EQ(steps[clear + 1].row, 1);
  EXPECT_EQ(steps[clear + 1].column, 1);
  EXPECT_EQ(steps[clear + 2].row, 3);
  EXPECT_EQ(std::stoi(steps[clear + 2].text.substr(0, 3)), 44);
  // J = B - mu0 H.
  std::istringstream in(steps[clear + 2].text);
  int i = 0;
  float j = 0;
  in >> i >> j;
  EXPECT_NEAR(j, d.mc_b[0][43] - kMu0 * d.mc_h[0][43], 5e-4);
}

TEST(CurveScreenList, MagnetCurveEndsWithOneExtrapolatedRow) {
  manage_mc_data(kMcReset, 0, 0);
  McCurveData& d = store();
  d.mcrtyp = kCurveMagnet;
  d.mc_ncurv = 1;
  const float hs[] = {-900000.0f, -700000.0f, -400000.0f, -100000.0f, 0.0f};
  for (std::size_t i = 0; i < 5; ++i) {
    d.mc_h[0][i] = hs[i];
    d.mc_b[0][i] = 1.2f + 1.05f * kMu0 * hs[i];
  }
  d.mc_npts[0] = 5;
  d.mc_ntab[0] = 20;
  calc_mc_nu_tab_pm();
  const std::vector<Row> rows = texts(mc_list_steps(kListInduction));
  int ext = 0;
  for (const Row& r : rows) ext += r.text.rfind("ext", 0) == 0 ? 1 : 0;
  EXPECT_EQ(ext, 1);
  EXPECT_EQ(rows.back().text.substr(0, 3), "ext");
  EXPECT_EQ(listed_points(rows), (std::vector<int>{1, 2, 3, 4, 5}));
  // The extrapolated row lies 0.1 T above the last point, at a field above 0.
  std::istringstream in(rows.back().text.substr(3));
  float b = 0, h = 0;
  in >> b >> h;
  EXPECT_NEAR(b, 1.3, 1e-3);
  EXPECT_GT(h, 0.0f);
}

TEST(CurveScreenList, HeadingsOfAngleAndRemanenceFamilies) {
  struct Case {
    int type;
    const char* heading;
  };
  const Case cases[] = {{kCurveSoftIron, nullptr},
                        {kCurveMagnet, nullptr},
                        {kCurveMagnetAngle, nullptr},
                        {kCurveSoftIronAngle, "Angle of B(H)-curve (  1):     15.000"},
                        {kCurveMagnetFamily, "Brem of B(H)-curve (   1):      1.150"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    soft_curve(10);
    store().mcrtyp = c.type;
    store().mc_par[0] = c.type == kCurveSoftIronAngle ? 15.0f : 1.15f;
    const std::vector<Row> rows = texts(mc_list_steps(kListInduction));
    if (c.heading == nullptr) {
      EXPECT_EQ(rows[0].text.substr(0, 4), "  i ");
    } else {
      EXPECT_EQ(rows[0].text, c.heading);
      EXPECT_EQ(rows[1].row, 3) << "the column heading two rows below";
    }
  }
  store().mc_ncurv = 0;
  EXPECT_TRUE(mc_list_steps(kListInduction).empty());
}

TEST(CurveScreenList, ListStandsOnTheBlankMask) {
  auto term = quelm::test::install_fake_terminal();
  msk::open_mask("MFMENU", 0);
  soft_curve(10);
  term->type("\r\r");  // the two waits
  display_mc_list(kListInduction);
  EXPECT_EQ(quelm::test::screen_row(1).substr(0, 39), "  i B(i)[T]  H(i)[kA/m] MUER   MUER(ap)");
  EXPECT_EQ(quelm::test::screen_row(2).substr(0, 10), "  2  0.050");
  EXPECT_NE(term->output.find("Press <RETURN>"), std::string::npos);
}

class Jhb : public testing::Test {
 protected:
  void SetUp() override { dir.enter(); }
  // The steel of 30 points of the reference file: B(i) = 0.05 i, H(i) = 10 i².
  void thirty_points() {
    manage_mc_data(kMcReset, 0, 0);
    McCurveData& d = store();
    for (int i = 1; i <= 30; ++i) {
      d.mc_b[0][static_cast<std::size_t>(i - 1)] = 0.05f * static_cast<float>(i);
      d.mc_h[0][static_cast<std::size_t>(i - 1)] = 10.0f * static_cast<float>(i * i);
    }
    d.mc_npts[0] = 30;
    d.mc_fname = "JHB";
  }
  quelm::test::ScratchDir dir;
};

TEST_F(Jhb, ExportOfThirtyPointsIsTheReferenceFile) {
  thirty_points();
  create_jhb_file();
  const std::string got = quelm::test::read_file("JHB.jhb");
  EXPECT_EQ(got, test::curve_fixture("JHB.jhb"));
  EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), 32);
  // A reader that splits at blanks and tabs takes the values back.
  quelm::test::write_file("read.py",
                          "rows = [l.split() for l in open('JHB.jhb').read().splitlines()[2:]]\n"
                          "print(len(rows), sum(float(b) for b, h in rows), "
                          "sum(float(h) for b, h in rows))\n");
  FILE* pipe = ::popen("python3 read.py 2>&1", "r");
  ASSERT_NE(pipe, nullptr);
  std::array<char, 256> buffer{};
  std::string out;
  while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  const int status = ::pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  EXPECT_EQ(out, "30 23.25 94550.0\n");
}

class CancellingSink : public MessageSink {
 public:
  void ask_output_file(std::string&, std::string_view, int& status) override { status = 1; }
};

TEST_F(Jhb, CancelledDialogWritesNothing) {
  thirty_points();
  state().base.messages = std::make_unique<CancellingSink>();
  create_jhb_file();
  EXPECT_FALSE(std::filesystem::exists("JHB.jhb"));
}

}  // namespace
}  // namespace mc_curve_list_test
}  // namespace quelm::model
