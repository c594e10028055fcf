// The DXF capture of drawings: the file of a model name, the records written at the close,
// the room of the lists, the nodes of the end points, and the mirror and rotate-copy of what
// hangs on a segment.
#include "model/draw/dxf_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "base/control_state.h"
#include "base/numbers.h"
#include "model/draw/dxf_entities.h"
#include "support/test_support.h"

namespace quelm::model {
namespace dxf_capture_test {

constexpr const char* kStart = "  0\nSECTION\n  2\nENTITIES\n";
constexpr const char* kEnd = "  0\nENDSEC\n  0\nEOF\n";

class DxfCapture : public ::testing::Test {
 protected:
  void SetUp() override { dir.enter(); }
  void TearDown() override { dxfconv_close(); }
  quelm::test::ScratchDir dir;
};

TEST_F(DxfCapture, TheFileIsTheNameUpToItsFirstDotWithBlanksPlusAndSlashMadeUnderscores) {
  struct Case {
    const char* name;
    const char* file;
  } cases[] = {{"stator 1.fem", "stator_1.dxf"}, {"ROTOR", "ROTOR.dxf"}, {"a+b/c", "a_b_c.dxf"},
               {"motor.x.fem", "motor.dxf"}, {"x", "x.dxf"}};
  for (const Case& c : cases) EXPECT_EQ(dxf_capture_file_name(c.name), c.file) << c.name;
}

TEST_F(DxfCapture, ArmingWithoutANameWritesNothingAndDropsTheEntities) {
  dxfconv("");
  EXPECT_EQ(dxf_capture().dxf_capture_on, 1);
  EXPECT_EQ(control().ndchn_with_nodes, 0);
  dxfconv_add_line(0.0f, 0.0f, 0.1f, 0.0f);
  EXPECT_TRUE(dxf_capture().entities.empty());
  dxfconv_close();
  EXPECT_EQ(dxf_capture().dxf_capture_on, 0);
  EXPECT_EQ(control().ndchn_with_nodes, 1);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(DxfCapture, LinesAndArcsAreWrittenInMillimetresAsG23Point16AndTheSecondCloseDoesNothing) {
  dxfconv("stator 1.fem");
  dxfconv_add_line(0.0f, 0.0f, 0.1f, 0.05f);
  // A quarter arc of radius 50 mm about the origin, from 0 to 90 degrees.
  dxfconv_add_arc(0.05f, 0.0f, 0.05f, kHalfPi, 0.0f, 0.0f, 0.0f, 0.0f);
  ASSERT_EQ(dxf_capture().entities.size(), 2u);
  EXPECT_EQ(dxf_capture().entities[1].kind, 'A');
  dxfconv_close();
  const std::string file = quelm::test::read_file(dir.file("stator_1.dxf"));
  const std::string line =
      "  0\nLINE\n  8\n0\n 10\n  0.000000000000000    \n 20\n  0.000000000000000    \n 30\n0.0\n"
      " 11\n  100.0000000000000    \n 21\n  50.00000000000000    \n 31\n0.0\n";
  ASSERT_EQ(file.substr(0, std::string(kStart).size() + line.size()), kStart + line);
  EXPECT_NE(file.find("  0\nARC\n  8\n0\n 10\n"), std::string::npos);
  EXPECT_EQ(file.substr(file.size() - std::string(kEnd).size()), kEnd);
  dxfconv_close();
  EXPECT_EQ(quelm::test::read_file(dir.file("stator_1.dxf")), file);
}

// The value after the group code `code` in the file, from position `from` on.
double group_value(const std::string& file, const std::string& code, std::size_t& from) {
  from = file.find("\n" + code + "\n", from);
  if (from == std::string::npos) return NAN;
  from += code.size() + 2;
  return std::stod(file.substr(from, 23));
}

// An arc of a radius computed in 4-byte arithmetic (0.065000005f for 65 mm) and a line drawn
// to its end point in 4-byte reals: the radius is written as 65, and the line ends where the
// arc ends (to 1e-9 mm), as its mirror image does at the mirrored arc's end.
TEST_F(DxfCapture, ALineToAnArcsEndEndsWhereTheArcEndsAndTheRadiusIsTheDecimalDrawn) {
  dxfconv("joined");
  const float r = std::nextafter(0.065f, 1.0f), phi = 0.5235988f;
  dxfconv_add_arc(r, 0.0f, r, phi, 0.0f, 0.0f, 0.0f, 0.0f);
  dxfconv_add_line(r * std::cos(phi), r * std::sin(phi), 0.02f, 0.03f);
  dxfconv_mirror(0.0f, 0.0f, 0.1f, 0.0f);
  dxfconv_close();
  const std::string file = quelm::test::read_file(dir.file("joined.dxf"));
  std::size_t at = 0;
  for (int arc = 0; arc < 2; ++arc) {
    at = file.find("ARC\n", at);
    ASSERT_NE(at, std::string::npos);
    const double cx = group_value(file, " 10", at), cy = group_value(file, " 20", at);
    const double radius = group_value(file, " 40", at);
    const double start = group_value(file, " 50", at) * kDegToRad, end = group_value(file, " 51", at) * kDegToRad;
    EXPECT_EQ(cx, 0.0);
    EXPECT_EQ(cy, 0.0);
    EXPECT_EQ(radius, 65.0);
    // The arc's end at the line: 30 degrees on the first, -30 on its mirror image.
    const double a = arc == 0 ? end : start;
    std::size_t line = file.find("LINE\n", arc == 0 ? 0 : file.find("LINE\n") + 1);
    ASSERT_NE(line, std::string::npos);
    const double lx = group_value(file, " 10", line), ly = group_value(file, " 20", line);
    EXPECT_NEAR(lx, radius * std::cos(a), 1e-9) << arc;
    EXPECT_NEAR(ly, radius * std::sin(a), 1e-9) << arc;
  }
}

TEST_F(DxfCapture, TheFullCaptureDropsThe10001stLineAndSaysSoOnce) {
  dxfconv("full");
  for (int k = 0; k <= kMaxDxfEntities; ++k) {
    const float x = 0.001f * static_cast<float>(k);
    dxfconv_add_line(x, 0.0f, x, 0.001f);
  }
  EXPECT_EQ(static_cast<int>(dxf_capture().entities.size()), kMaxDxfEntities);
  EXPECT_EQ(dxf_capture().dropped, 1);
  dxfconv_close();
  const std::string file = quelm::test::read_file(dir.file("full.dxf"));
  std::size_t lines = 0;
  for (std::size_t at = file.find("LINE\n"); at != std::string::npos; at = file.find("LINE\n", at + 1)) ++lines;
  EXPECT_EQ(lines, static_cast<std::size_t>(kMaxDxfEntities));
}

TEST_F(DxfCapture, EndPointsWithin5MicrometresShareANode) {
  dxfconv("nodes");
  dxfconv_add_line(0.0f, 0.0f, 0.01f, 0.0f);
  dxfconv_add_line(0.01f + 4e-6f, 0.0f, 0.01f, 0.01f);
  dxfconv_add_line(0.01f + 1e-5f, 0.01f, 0.02f, 0.02f);
  const auto& e = dxf_capture().entities;
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[1].nodes[0], e[0].nodes[1]);
  EXPECT_NE(e[2].nodes[0], e[1].nodes[1]);
  EXPECT_EQ(dxf_capture().nodes.size(), 5u);
}

TEST_F(DxfCapture, ACoincidentArcAddsNothingAndAFlatOneALine) {
  dxfconv("arcs");
  dxfconv_add_arc(0.05f, 0.3f, 0.05f, 0.3f, 0.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_TRUE(dxf_capture().entities.empty());
  // A chord of 0.1 mm on a circle of 1 m: the sagitta is about 1.3e-9 m.
  dxfconv_add_arc(0.01f, 0.0f, 0.0101f, 0.0f, 0.01005f, 1.0f, 0.0f, 0.0f);
  ASSERT_EQ(dxf_capture().entities.size(), 1u);
  EXPECT_EQ(dxf_capture().entities[0].kind, 'L');
}

TEST_F(DxfCapture, AnArcMirroredInTheXAxisRunsFromMinus90To0) {
  dxfconv("mirror");
  dxfconv_add_arc(0.05f, 0.0f, 0.05f, kHalfPi, 0.0f, 0.0f, 0.0f, 0.0f);
  dxfconv_mirror(0.0f, 0.0f, 0.1f, 0.0f);
  const auto& e = dxf_capture().entities;
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[1].kind, 'A');
  EXPECT_NEAR(e[1].v[0], 0.0f, 1e-7f);
  EXPECT_NEAR(e[1].v[1], 0.0f, 1e-7f);
  EXPECT_NEAR(e[1].v[2], 0.05f, 1e-7f);
  EXPECT_NEAR(e[1].v[3], -90.0f, 1e-3f);
  EXPECT_NEAR(e[1].v[4], 0.0f, 1e-3f);
  // The mirrored point on the axis is the node it already was.
  EXPECT_EQ(e[1].nodes[1], e[0].nodes[0]);
}

TEST_F(DxfCapture, SelectionFollowsSharedNodesAndLeavesOutWhatIsNeitherConnectedNorInTheSector) {
  dxfconv("select");
  dxfconv_add_line(0.01f, 0.0f, 0.02f, 0.0f);    // on the segment
  dxfconv_add_line(0.02f, 0.0f, 0.02f, 0.005f);  // hangs on the first
  dxfconv_add_line(-0.05f, 0.01f, -0.05f, 0.02f);  // elsewhere
  dxfconv_rotate_copy(0.0f, 0.0f, 0.03f, 0.0f, kPi / 6.0f, 2);
  const auto& e = dxf_capture().entities;
  ASSERT_EQ(e.size(), 3u + 2u * 2u);
  // Copy k is turned by -k * 30 degrees.
  for (int k = 1; k <= 2; ++k) {
    const DxfEntity& c = e[static_cast<std::size_t>(1 + 2 * k)];
    const float beta = -static_cast<float>(k) * kPi / 6.0f;
    EXPECT_NEAR(c.v[0], 0.01f * std::cos(beta), 1e-6f) << k;
    EXPECT_NEAR(c.v[1], 0.01f * std::sin(beta), 1e-6f) << k;
  }
  dxfconv_rotate_copy(0.0f, 0.0f, 0.03f, 0.0f, kPi / 6.0f, 0);
  EXPECT_EQ(e.size(), 7u);
}

TEST_F(DxfCapture, AHalfFullCaptureIsNotMirroredAndRotateCopiesNeverOverrunTheList) {
  dxfconv("half");
  for (int k = 0; k < kMaxDxfEntities / 2; ++k) {
    const float x = 0.001f * static_cast<float>(k);
    dxfconv_add_line(x, 0.0f, x + 0.001f, 0.0f);
  }
  dxfconv_mirror(0.0f, 0.0f, 10.0f, 0.0f);
  EXPECT_EQ(static_cast<int>(dxf_capture().entities.size()), kMaxDxfEntities / 2);
  dxfconv_rotate_copy(0.0f, 0.0f, 10.0f, 0.0f, 0.1f, 3);
  EXPECT_EQ(static_cast<int>(dxf_capture().entities.size()), kMaxDxfEntities);
  EXPECT_LE(static_cast<int>(dxf_capture().nodes.size()), kMaxDxfNodes);
}

TEST_F(DxfCapture, ANewCaptureFinishesTheOpenFileFirst) {
  dxfconv("first");
  dxfconv_add_line(0.0f, 0.0f, 0.01f, 0.0f);
  dxfconv("second");
  EXPECT_TRUE(dxf_capture().entities.empty());
  const std::string first = quelm::test::read_file(dir.file("first.dxf"));
  EXPECT_NE(first.find("LINE"), std::string::npos);
  EXPECT_EQ(first.substr(first.size() - std::string(kEnd).size()), kEnd);
}

}  // namespace dxf_capture_test
}  // namespace quelm::model
