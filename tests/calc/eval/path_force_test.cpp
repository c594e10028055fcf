// Force and torque on closed paths by the Maxwell stress and by virtual work, on fields with a
// known answer written straight into the node table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/control_state.h"
#include "calc/fe/field_constants.h"
#include "calc/eval/maxwell_force.h"
#include "calc/eval/path_trace.h"
#include "calc/eval/virtual_work_force.h"
#include "calc/grid_model.h"
#include "grf/grf_state.h"

namespace quelm::calc {
namespace path_force_test {
namespace {

using evals::test::Grid;
using evals::test::make_grid;
using evals::test::set_potential;

constexpr double kB0 = 0.5;    // T, uniform field along x: A = B0 y
constexpr double kC = 0.01;    // T m, a line current at the origin: A = -c ln r
const double kCurrent = 2.0 * M_PI * kC * kNu0;  // A

// 80 mm square of 2.5 mm cells with (hole) or without a 10 mm hole round the origin.
void build(int type, bool hole) {
  Grid g;
  g.type = type;
  g.nx = g.ny = 32;
  g.x0 = g.y0 = -0.04;
  g.x1 = g.y1 = 0.04;
  if (hole) g.cell_se = [](int i, int j) { return (i >= 14 && i < 18 && j >= 14 && j < 18) ? -1 : 0; };
  make_grid(g);
  control().coord_system = kCoordCartesian;
}

// A closed square path of half side h round the origin (counter-clockwise).
struct Path {
  std::vector<float> x, y;
};
Path square(float h) { return {{-h, h, h, -h, -h}, {-h, -h, h, h, -h}}; }

struct MstResult {
  PathForce f;
  std::vector<std::int32_t> elements;
  std::vector<std::array<std::int32_t, 2>> edges;
  int error = 0;
};
MstResult mst(const Path& p, float xc = 0.0f) {
  MstResult r;
  calc_force_torque_path(xc, 0.0f, p.x, p.y, r.f, r.elements, r.edges, r.error);
  return r;
}

VwForce virtual_work(const Path& p, const std::vector<std::int32_t>& elements, int& error,
                     float xc = 0.0f) {
  VwForce out;
  const float centre[2] = {xc, 0.0f};
  calc_force_path_vw(out, centre, 1, p.x, p.y, elements, error, 0);
  return out;
}

TEST(PathForce, UniformFieldGivesNoForceOnAClosedAirPath) {
  for (int type : {1, 2, 3, 4}) {
    reset_state();
    build(type, false);
    set_potential([](double, double y) { return kB0 * y; });
    const Path p = square(0.019f);
    MstResult m = mst(p);
    ASSERT_GT(m.elements.size(), 20u) << type;
    EXPECT_EQ(m.error, 0);
    const double scale = kB0 * kB0 * kNu0 * 0.04;  // stress times the side
    EXPECT_NEAR(m.f.force[0], 0.0, 1e-5 * scale) << type;
    EXPECT_NEAR(m.f.force[1], 0.0, 1e-5 * scale) << type;
    EXPECT_NEAR(m.f.torque, 0.0, 1e-5 * scale * 0.02) << type;
    int error = -1;
    VwForce v = virtual_work(p, m.elements, error);
    EXPECT_EQ(error, 0);
    EXPECT_NEAR(v.force[0], 0.0, 1e-4 * scale) << type;
    EXPECT_NEAR(v.force[1], 0.0, 1e-4 * scale) << type;
    EXPECT_NEAR(v.torque, 0.0, 1e-4 * scale * 0.02) << type;
  }
}

TEST(PathForce, LineCurrentInAUniformFieldFeelsIBByBothMethods) {
  const double expected = kCurrent * kB0;  // N/m along +y
  for (int type : {1, 3}) {
    reset_state();
    build(type, true);
    set_potential([](double x, double y) { return kB0 * y - kC * std::log(std::hypot(x, y)); });
    for (float h : {0.0115f, 0.019f, 0.031f}) {
      const Path p = square(h);
      MstResult m = mst(p);
      EXPECT_EQ(m.error, 0);
      const double tol = type == 1 ? 0.03 : 0.01;
      EXPECT_NEAR(m.f.force[1], expected, tol * expected) << type << " " << h;
      EXPECT_NEAR(m.f.force[0], 0.0, tol * expected) << type << " " << h;
      EXPECT_NEAR(m.f.torque, 0.0, tol * expected * h) << type << " " << h;
      int error = -1;
      VwForce v = virtual_work(p, m.elements, error);
      EXPECT_EQ(error, 0);
      EXPECT_NEAR(v.force[1], expected, tol * expected) << type << " " << h;
      EXPECT_NEAR(v.force[0], 0.0, tol * expected) << type << " " << h;
      // About a centre 10 mm to the right of the wire: T = -0.01 m * F.
      const float xc = 0.01f;
      m = mst(p, xc);
      v = virtual_work(p, m.elements, error, xc);
      EXPECT_NEAR(m.f.torque, -xc * expected, tol * expected * xc) << type << " " << h;
      EXPECT_NEAR(v.torque, -xc * expected, tol * expected * xc) << type << " " << h;
    }
  }
}

TEST(PathForce, PathLeavingTheAirIsFlaggedByBothMethods) {
  build(2, false);
  set_potential([](double, double y) { return kB0 * y; });
  model::EleTable& t = model::db().ele_table;
  const Path p = square(0.019f);
  MstResult clean = mst(p);
  ASSERT_FALSE(clean.elements.empty());
  const auto k = static_cast<std::size_t>(clean.elements[3]);
  t.reluc_1[k] = 0.001f;  // iron in one element of the path
  testing::internal::CaptureStderr();
  MstResult m = mst(p);
  int error = 0;
  virtual_work(p, m.elements, error);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(m.error, 1);
  EXPECT_EQ(error, 1);
  EXPECT_NE(err.find(" The polyline for force calculation goes out of air space!"), std::string::npos);
}

// The message line's texts (the log has what goes there).
class MessageLine : public MessageSink {
 public:
  void write_mess(std::string_view text) override { lines.emplace_back(text); }
  void write_mess_at(int, int, int attribute, std::string_view text) override {
    if (attribute >= 0) at.emplace_back(text);
  }
  std::vector<std::string> lines, at;
};

// A path through several iron elements is told once for each sum of the path (the path's
// elements, its sub-paths and their Romberg steps share it), on the message line that the log
// reads. Before, every step of every such element wrote it to a screen position (standard
// error in batch) and never to the log: 3 iron elements gave dozens of lines.
TEST(PathForce, PathLeavingTheAirIsSaidOncePerPathAndMethod) {
  reset_state();
  build(2, false);
  set_potential([](double, double y) { return kB0 * y; });
  const Path p = square(0.019f);
  const MstResult clean = mst(p);
  ASSERT_GT(clean.elements.size(), 12u);
  for (std::size_t e : {3u, 4u, 11u})
    model::db().ele_table.reluc_1[static_cast<std::size_t>(clean.elements[e])] = 0.001f;
  const std::string kText = " The polyline for force calculation goes out of air space!";
  struct Case {
    const char* method;
    std::function<int()> run;  // the path's error flag
  } cases[] = {
      {"stress along the traced path", [&] { return mst(p).error; }},
      {"stress along the stretches",
       [&] {
         PathForce f;
         std::vector<std::int32_t> elements;
         int error = 0;
         sum_force_path_pieces(0.0f, 0.0f, p.x, p.y, f, elements, error);
         return error;
       }},
      {"stress by Romberg on the pairs",
       [&] {
         RombergForce r;
         int error = 0;
         const float c[2] = {0.0f, 0.0f};
         force_path_romberg(c, clean.edges, clean.elements,
                            static_cast<int>(clean.elements.size()), error, 0, r);
         return error;
       }},
      {"virtual work",
       [&] {
         int error = 0;
         virtual_work(p, clean.elements, error);
         return error;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    auto sink = std::make_unique<MessageLine>();
    MessageLine* said = sink.get();
    std::unique_ptr<MessageSink> program = std::move(state().base.messages);
    state().base.messages = std::move(sink);
    const int error = c.run();
    const std::vector<std::string> lines = said->lines, at = said->at;
    state().base.messages = std::move(program);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kText), 1) << lines.size() << " lines";
    EXPECT_EQ(std::count(at.begin(), at.end(), kText), 0) << at.size() << " at a position";
  }
}

}  // namespace
}  // namespace path_force_test
}  // namespace quelm::calc

namespace quelm::calc {
namespace path_force_test {
namespace {

TEST(PathForcePolar, LineCurrentForceInThePolarCoordinateSystem) {
  build(3, true);
  grf::grf_state().window = {-0.05f, 0.05f, -0.05f, 0.05f};
  set_potential([](double x, double y) { return kB0 * y - kC * std::log(std::hypot(x, y)); });
  control().coord_system = kCoordPolar;
  const double expected = kCurrent * kB0;
  const Path p = square(0.019f);
  MstResult m = mst(p);
  EXPECT_EQ(m.error, 0);
  EXPECT_NEAR(m.f.force[1], expected, 0.01 * expected);
  EXPECT_NEAR(m.f.force[0], 0.0, 0.01 * expected);
  int error = -1;
  VwForce v = virtual_work(p, m.elements, error);
  EXPECT_NEAR(v.force[1], expected, 0.01 * expected);
  EXPECT_NEAR(v.force[0], 0.0, 0.01 * expected);
  EXPECT_EQ(control().coord_system, kCoordPolar);
}

}  // namespace
}  // namespace path_force_test
}  // namespace quelm::calc
