// examples/geometry_menu.MLO played back by a batch run (-b) in an empty folder: a new model
// "square" from "Select Input File", GEOMET, a grid of 1 mm, a closed polyline of four picks
// near the corners of a 200 mm square (each snapped onto the grid, the last onto the first
// point), the grid off again, a circle of twelve chords about the middle of two picks (a radius
// of 25 mm typed over their half distance of 20 mm), SAVE / RETURN and EXIT. The model file then
// holds the square's four sides on the grid and the circle's twelve chords at the radius of
// equal area.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "example_runs.h"
#include "io/files/file_units.h"
#include "model/db/db_access.h"
#include "model/db/db_points_lines.h"
#include "store/modelfile/model_file.h"
#include "support/test_support.h"

namespace quelm::test {
namespace geometry_menu_log_test {
namespace {

const std::string kExamples = std::string(QUELM_SOURCE_DIR) + "/examples/";

struct Line {
  std::array<float, 2> a, b;
};

std::vector<Line> stored_lines(const std::string& file) {
  int unit = 0;
  io::file_open(file, io::kFormBinary, io::kModeOld, unit);
  state().io.file_units->model_unit = unit;
  EXPECT_EQ(store::rest_wrkbuf(), 0);
  io::file_close_keep(unit);
  std::vector<Line> out;
  const int count = model::get_numln();
  for (int i = 0; i < count; ++i) {
    int key = 0, p = 0, q = 0;
    if (!model::read_lin_sign(i == 0 ? model::kFirstRecord : model::kNextRecord, key, p, q)) break;
    Line l{};
    int kp = std::abs(p), kq = std::abs(q);
    model::read_pnt(model::kByKey, kp, l.a[0], l.a[1]);
    model::read_pnt(model::kByKey, kq, l.b[0], l.b[1]);
    out.push_back(l);
  }
  return out;
}

bool on_square_corner(const std::array<float, 2>& p) {
  return (std::fabs(p[0]) < 1e-7f || std::fabs(p[0] - 0.2f) < 1e-7f) &&
         (std::fabs(p[1]) < 1e-7f || std::fabs(p[1] - 0.2f) < 1e-7f);
}

TEST(GeometryMenuLog, TheDrawnSquareAndCircleAreStoredOnTheGrid) {
  ScratchDir dir;
  write_file(dir.file("geometry_menu.MLO"), read_file(kExamples + "geometry_menu.MLO"));
  const RunResult played = run_quelm({"-b", "geometry_menu.MLO"}, dir.path().string(), "");
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(played.out.find("LF-Error"), std::string::npos) << played.out;
  EXPECT_EQ(played.out.find("Terminal input closed"), std::string::npos) << "the log answers to the end";
  EXPECT_EQ(played.out.find("RED LINES ARE OPEN ENDED"), std::string::npos) << "both curves are closed";

  const std::vector<Line> lines = stored_lines(dir.file("square.I7"));
  std::string listed;
  for (const Line& l : lines)
    listed += std::to_string(l.a[0]) + " " + std::to_string(l.a[1]) + " - " + std::to_string(l.b[0]) +
              " " + std::to_string(l.b[1]) + "\n";
  ASSERT_EQ(lines.size(), 16u) << listed;
  int sides = 0, chords = 0;
  const float radius = 0.025f * 1.0233f;
  for (const Line& l : lines) {
    if (on_square_corner(l.a) && on_square_corner(l.b)) {
      ++sides;
      // A side is horizontal or vertical: the corners were snapped onto the grid.
      EXPECT_TRUE(l.a[0] == l.b[0] || l.a[1] == l.b[1]);
      continue;
    }
    ++chords;
    EXPECT_NEAR(std::hypot(l.a[0] - 0.1f, l.a[1] - 0.1f), radius, 1e-5f);
    EXPECT_NEAR(std::hypot(l.b[0] - 0.1f, l.b[1] - 0.1f), radius, 1e-5f);
  }
  EXPECT_EQ(sides, 4);
  EXPECT_EQ(chords, 12);
}

}  // namespace
}  // namespace geometry_menu_log_test
}  // namespace quelm::test
