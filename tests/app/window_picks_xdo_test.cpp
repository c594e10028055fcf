// The program on a virtual X display (Xvfb): tmux gives it its terminal and the keys of the
// menus, xdotool clicks in its graphics window at the pixels of model points. The window says
// when it waits for a click and how its pixels map to model coordinates (its wait property),
// so that every click comes when the locator takes it and lands where the test means.
// Skipped without tmux, Xvfb or xdotool.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/db/db_points_lines.h"
#include "plate_turn.h"
#include "store/modelfile/model_file.h"
#include "support/test_support.h"
#include "support/virtual_display.h"
#include "tmux_session.h"

namespace quelm::test {
namespace window_picks_xdo_test {
namespace {

using namespace std::chrono_literals;

class Xdo : public TmuxSession {
 protected:
  void SetUp() override {
    TmuxSession::SetUp();
    if (IsSkipped()) return;
    if (!on_path("Xvfb") || !on_path("xdotool")) GTEST_SKIP() << "Xvfb or xdotool not installed";
    display_ = std::make_unique<VirtualDisplay>();
    ASSERT_FALSE(display_->name().empty()) << "Xvfb did not start";
  }
  void TearDown() override {
    TmuxSession::TearDown();  // the program ends before its display does
    display_.reset();
  }

  // Starts the program with the virtual display as its X display.
  void start_on_display(const std::vector<std::string>& args) {
    start(args, {"DISPLAY=" + display_->name()});
  }

  // The program's graphics window, found by its title (which holds the process id).
  bool find_window() {
    std::string pid = pane("#{pane_pid}");
    while (!pid.empty() && pid.back() == '\n') pid.pop_back();
    std::string out;
    if (pid.empty() ||
        !display_->xdotool({"search", "--sync", "--name", "^WinQUELM-" + pid + "$"}, &out, 20s))
      return false;
    std::istringstream in(out);
    return static_cast<bool>(in >> window_);
  }

  // Once the program waits for a pick: the xdotool action (a click, a key) at the pixel of the
  // model point (x, y) in metres.
  bool act_at(double x, double y, const std::vector<std::string>& action) {
    const WindowWait w = next_window_wait(*display_, window_, waits_);
    if (w.count == 0) {
      ADD_FAILURE() << "the program does not wait for a pick\n" << screen();
      return false;
    }
    waits_ = w.count;
    std::istringstream in(w.note);
    double ax = 0, bx = 0, ay = 0, by = 0;
    if (!(in >> ax >> bx >> ay >> by) || ax == 0 || ay == 0) {
      ADD_FAILURE() << "no pixel mapping in \"" << w.note << "\"";
      return false;
    }
    const long px = std::lround((x - bx) / ax), py = std::lround((y - by) / ay);
    std::vector<std::string> args = {"mousemove", "--window", std::to_string(window_),
                                     std::to_string(px), std::to_string(py)};
    args.insert(args.end(), action.begin(), action.end());
    return display_->xdotool(args);
  }
  bool click_at(double x_mm, double y_mm) {
    return act_at(x_mm * 1e-3, y_mm * 1e-3, {"click", "1"});
  }
  // The full stop in the window: the end of a pick series.
  bool end_picks() { return act_at(0, 0, {"key", "period"}); }

  std::unique_ptr<VirtualDisplay> display_;
  unsigned long window_ = 0;
  long waits_ = 0;  // the window's waits answered so far
};

// ROTATE (move) in the stage Transformations, the range drawn round the right plate with four
// clicks and the full stop in the window; then SAVE / RETURN, EXIT and Yes with the keys.
TEST_F(Xdo, ARangeClickedInTheWindowIsTurnedAndSaved) {
  write_file(dir_.file("plates.qsl"), kPlatesScript);
  write_file(dir_.file("nodes.qsl"), kPlateNodesScript);
  const std::string folder = dir_.path().string();
  ASSERT_EQ(run_quelm({"-b", "plates.qsl"}, folder).status, 0);
  ASSERT_EQ(run_quelm({"-b", "nodes.qsl", "before.txt"}, folder).status, 0);
  // The log ends where the range is to be drawn: the locator goes on in the window.
  write_file(dir_.file("turn.MLO"), plate_turn_log(""));

  start_on_display({"turn.MLO"});
  ASSERT_TRUE(shows("*** Transformations ***")) << screen();
  ASSERT_TRUE(find_window()) << "no graphics window\n" << screen();
  for (const auto& corner : kRangeCorners) ASSERT_TRUE(click_at(corner[0], corner[1]));
  ASSERT_TRUE(end_picks());
  ASSERT_TRUE(go_up_to("SAVE / RETURN")) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(shows("File: ./plates.I7")) << screen();
  ASSERT_TRUE(
      wait_for([&] { return screen().find("*** Transformations ***") == std::string::npos; }));
  ASSERT_TRUE(go_up_to("EXIT ")) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(shows("Save file \"./plates.I7\" first?")) << screen();
  keys({"Enter"});  // Yes
  ASSERT_TRUE(ended_with("0")) << screen();

  ASSERT_EQ(run_quelm({"-b", "nodes.qsl", "after.txt"}, folder).status, 0);
  expect_right_plate_turned(node_list(read_file(dir_.file("before.txt"))),
                            node_list(read_file(dir_.file("after.txt"))));
}

struct GeometryPoint {
  int key = 0;
  double x_mm = 0, y_mm = 0;
};
// The geometry points and lines of a model file, read into this process's database.
void read_geometry(const std::string& path, std::vector<GeometryPoint>& points,
                   std::vector<std::array<int, 2>>& lines) {
  ASSERT_EQ(store::read_model_file(path, 1), 0) << path;
  std::vector<std::int32_t> keys;
  model::get_pnt_nod_keys(1, keys);
  for (std::int32_t k : keys) {
    int key = k;
    float x = 0, y = 0;
    if (model::read_pnt(2, key, x, y)) points.push_back({k, 1000.0 * x, 1000.0 * y});
  }
  for (int i = 0; i < model::get_numln(); ++i) {
    int key = 0, p1 = 0, p2 = 0;
    if (!model::read_lin(i == 0 ? 0 : 1, key, p1, p2)) break;
    lines.push_back({p1, p2});
  }
}

// In GEOMET, with a grid of 1 mm set, LINE P1 -> P2 takes two clicks beside the grid points:
// the line saved joins the grid points nearest to them.
TEST_F(Xdo, TwoClicksInTheGeometryStageMakeALineBetweenGridPoints) {
  write_file(dir_.file("plates.qsl"), kPlatesScript);
  ASSERT_EQ(run_quelm({"-b", "plates.qsl"}, dir_.path().string()).status, 0);
  write_file(dir_.file("open.MLO"), open_model_log("plates"));

  start_on_display({"open.MLO"});
  ASSERT_TRUE(shows("File: ./plates.I7")) << screen();
  ASSERT_TRUE(go_down_to("Geometry ")) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(shows("***   GEOMETRY   ***")) << screen();
  ASSERT_TRUE(go_down_to("Grid  ")) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(shows("Initialize uniform grid of points")) << screen();
  const auto grid_row_shows = [&](const std::string& text) {
    return wait_for([&] { return line_with("Grid size", false).find(text) != std::string::npos; });
  };
  keys({"Space"});  // off -> set
  ASSERT_TRUE(grid_row_shows("set")) << screen();
  keys({"Enter"});
  ASSERT_TRUE(grid_row_shows("10.00000")) << "the step's field opens with the step\n" << screen();
  keys({"1", "Enter"});  // a step of 1 mm
  ASSERT_TRUE(grid_row_shows("1.000000")) << screen();
  ASSERT_TRUE(go_down_to("Line/Measure")) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(shows("***     LINE      ***")) << screen();
  ASSERT_TRUE(highlighted(line_with("P1 -> P2"))) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(find_window()) << "no graphics window\n" << screen();
  ASSERT_TRUE(click_at(-12.4, 3.3));
  ASSERT_TRUE(click_at(4.4, 7.6));
  ASSERT_TRUE(end_picks());  // no first point of a next line
  ASSERT_TRUE(go_up_to("RETURN  ")) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(shows("***   GEOMETRY   ***")) << screen();
  ASSERT_TRUE(go_up_to("SAVE / RETURN")) << screen(true);
  keys({"Enter"});
  // A single line has two open ends: the stage says so and waits for a key.
  ASSERT_TRUE(shows("RED LINES ARE OPEN ENDED !!")) << screen();
  keys({"Enter"});
  ASSERT_TRUE(wait_for([&] { return screen().find("GEOMETRY") == std::string::npos; }))
      << screen();
  ASSERT_TRUE(go_up_to("EXIT ")) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(shows("Save file \"./plates.I7\" first?")) << screen();
  keys({"Enter"});  // Yes
  ASSERT_TRUE(ended_with("0")) << screen();

  std::vector<GeometryPoint> points;
  std::vector<std::array<int, 2>> lines;
  read_geometry(dir_.file("plates.I7"), points, lines);
  ASSERT_EQ(lines.size(), 1u) << "one line";
  ASSERT_EQ(points.size(), 2u);
  const std::array<std::array<double, 2>, 2> grid_points{{{-12, 3}, {4, 8}}};
  for (std::size_t k = 0; k < 2; ++k) {
    const GeometryPoint& p = points[k];
    EXPECT_NEAR(p.x_mm, grid_points[k][0], 1e-4) << "point " << p.key;
    EXPECT_NEAR(p.y_mm, grid_points[k][1], 1e-4) << "point " << p.key;
  }
  EXPECT_EQ(std::abs(lines[0][0]), points[0].key);
  EXPECT_EQ(std::abs(lines[0][1]), points[1].key);
}

// In the windings menu, Define Winding: a pick beside the mesh is answered ("Area selected has
// no mesh", in the window) and the region is asked for again; the next pick, on the right
// plate, takes it into the winding.
TEST_F(Xdo, APickBesideTheMeshInTheWindingsMenuIsAnsweredAndAskedAgain) {
  write_file(dir_.file("plates.qsl"), kPlatesScript);
  ASSERT_EQ(run_quelm({"-b", "plates.qsl"}, dir_.path().string()).status, 0);
  write_file(dir_.file("open.MLO"), open_model_log("plates"));

  start_on_display({"open.MLO"});
  ASSERT_TRUE(shows("File: ./plates.I7")) << screen();
  ASSERT_TRUE(go_down_to("Windings ")) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(shows("*** WINDINGS ***")) << screen();
  ASSERT_TRUE(wait_for([&] { return highlighted(line_with("Define Winding")); }))
      << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(shows("individual number of wires or turns ?")) << screen();
  keys({"Enter"});  // No
  ASSERT_TRUE(shows("Input name of winding")) << screen();
  keys({"w1", "Enter"});
  ASSERT_TRUE(shows("Input exciting conditions")) << screen();
  keys({"Enter"});  // wires and current
  ASSERT_TRUE(shows("Input number of wires or turns")) << screen();
  keys({"10", "Enter"});
  ASSERT_TRUE(shows("Input exciting current")) << screen();
  keys({"2", "Enter"});
  ASSERT_TRUE(shows("Select the colour")) << screen();
  keys({"Enter"});
  ASSERT_TRUE(find_window()) << "no graphics window\n" << screen();
  ASSERT_TRUE(click_at(0, 20));  // above the plates: no mesh there
  const long beside = waits_;
  ASSERT_TRUE(click_at(15, 5));  // the right plate, picked at the wait that came after
  EXPECT_EQ(waits_, beside + 1) << "the region is asked for again at once";
  ASSERT_TRUE(end_picks());
  ASSERT_TRUE(shows("Current direction in white region ?")) << screen();
  keys({"Enter"});
  ASSERT_TRUE(wait_for([&] { return line_with("Key:", false).find(" 1 ") != std::string::npos; }))
      << screen();
  ASSERT_TRUE(go_up_to("SAVE / RETURN")) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(wait_for([&] { return screen().find("*** WINDINGS ***") == std::string::npos; }))
      << screen();
  ASSERT_TRUE(go_up_to("EXIT ")) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(shows("Save file \"./plates.I7\" first?")) << screen();
  keys({"Enter"});  // Yes
  ASSERT_TRUE(ended_with("0")) << screen();

  write_file(dir_.file("windings.qsl"),
             "load_model('plates')\nglobal_unit('mm')\n"
             "local left = pcall(get_wdg_key, -25, 5)\n"
             "printf('windings %d right %d left %s', get_mod_data('num_wdg'), "
             "get_wdg_key(15, 5), tostring(left))\n");
  const RunResult r = run_quelm({"-b", "windings.qsl"}, dir_.path().string());
  const std::string log = read_file(dir_.file("QUELM-QSL.log"));
  ASSERT_EQ(r.status, 0) << r.out << r.err << log;
  // The left plate is in no winding: its key cannot be read.
  EXPECT_NE(log.find("windings 1 right 1 left false\n"), std::string::npos) << log;
}

}  // namespace
}  // namespace window_picks_xdo_test
}  // namespace quelm::test
