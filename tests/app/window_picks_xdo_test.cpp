// The program on a virtual X display (Xvfb): tmux gives it its terminal and the keys of the
// menus, xdotool clicks in its graphics window at the pixels of model points. The window says
// when it waits for a click and how its pixels map to model coordinates (its wait property),
// so that every click comes when the locator takes it and lands where the test means.
// Skipped without tmux, Xvfb or xdotool.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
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

  // Starts the program with the virtual display as its X display; with `hangup_blocked` as the
  // child of a parent that withholds the hang-up signal (it starts the program with SIGHUP
  // blocked, which the program inherits).
  void start_on_display(const std::vector<std::string>& args, bool hangup_blocked = false) {
    const std::vector<std::string> blocking = {
        "perl", "-e", "use POSIX; sigprocmask(SIG_BLOCK, POSIX::SigSet->new(SIGHUP)); exec @ARGV"};
    start(args, {"DISPLAY=" + display_->name()}, hangup_blocked ? blocking : std::vector<std::string>{});
  }

  // The program's graphics window, found by its title (which holds the process id). The bound
  // is generous: a sanitized build on a loaded machine takes many seconds to open its window.
  bool find_window() {
    std::string pid = pane("#{pane_pid}");
    while (!pid.empty() && pid.back() == '\n') pid.pop_back();
    std::string out;
    if (pid.empty() ||
        !display_->xdotool({"search", "--sync", "--name", "^WinQUELM-" + pid + "$"}, &out, 90s))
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
    // The model point of the pixel clicked, which is what the program takes.
    picked_x_ = ax * static_cast<double>(px) + bx;
    picked_y_ = ay * static_cast<double>(py) + by;
    pixel_ = std::max(std::abs(ax), std::abs(ay));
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

  // The escaped screen has `text` highlighted (after the blanks its highlight begins with): the
  // menu item, field or answer the program waits in.
  bool lit(const std::string& text) {
    const std::string s = screen(true);
    const std::string mark = "\x1b[102m";
    for (auto at = s.find(mark); at != std::string::npos; at = s.find(mark, at + 1)) {
      auto from = at + mark.size();
      while (from < s.size() && s[from] == ' ') ++from;
      if (s.compare(from, text.size(), text) == 0) return true;
    }
    return false;
  }
  // Moves the highlight with the key until `text` is lit; each press waits for the screen to
  // change, so that no key goes to a later question.
  bool go_lit(const std::string& text, const std::string& key) {
    for (int i = 0; i < 20; ++i) {
      if (lit(text)) return true;
      const std::string before = screen(true);
      keys({key});
      wait_for([&] { return screen(true) != before; });
    }
    return lit(text);
  }
  // The question waits for its answer: it is on the screen and its answer field (on its line,
  // the one above or the one below) is highlighted.
  bool asks(const std::string& question) {
    const std::string s = screen(true);
    const auto at = s.find(question);
    if (at == std::string::npos) return false;
    auto begin = s.rfind('\n', at);
    if (begin != std::string::npos && begin > 0) begin = s.rfind('\n', begin - 1);
    auto end = s.find('\n', at);
    if (end != std::string::npos) end = s.find('\n', end + 1);
    const auto from = begin == std::string::npos ? 0 : begin;
    return s.substr(from, end == std::string::npos ? std::string::npos : end - from)
               .find("\x1b[102m") != std::string::npos;
  }
  // Waits for the question and answers it with the keys.
  bool answer(const std::string& question, const std::vector<std::string>& names) {
    if (!wait_for([&] { return asks(question); })) return false;
    const std::string before = screen(true);
    keys(names);
    return wait_for([&] { return screen(true) != before; });
  }
  // The program's process, and what /proc tells of it: its read calls so far, and whether it
  // sleeps in poll (it waits for a key or an event).
  std::string program_proc() {
    std::string pid = pane("#{pane_pid}");
    while (!pid.empty() && pid.back() == '\n') pid.pop_back();
    return "/proc/" + pid;
  }
  long program_reads() {
    std::istringstream in(read_file(program_proc() + "/io"));
    std::string name;
    long value = -1;
    while (in >> name >> value)
      if (name == "syscr:") return value;
    return -1;
  }
  bool program_polls() {
    const std::string stat = read_file(program_proc() + "/stat");
    const auto close = stat.rfind(')');
    return close != std::string::npos && stat.compare(close + 2, 1, "S") == 0 &&
           read_file(program_proc() + "/wchan").find("poll") != std::string::npos;
  }
  // The result drawings of a motor calculation each ask for a hardcopy: No to every one until
  // the menu item `item` is lit. A hardcopy question asked again in the same words looks as before
  // on the screen; that the program waits for its key is seen by its process asleep in poll with no
  // read since the last look.
  bool no_hardcopies_until(const std::string& item) {
    for (int i = 0; i < 20; ++i) {
      long reads = -2;
      int quiet = 0;
      const bool seen = wait_for([&] {
        if (lit(item)) return true;
        if (screen().find("Hardcopy") == std::string::npos || !program_polls()) {
          quiet = 0;
          return false;
        }
        const long now = program_reads();
        quiet = now == reads ? quiet + 1 : 0;
        reads = now;
        return quiet >= 3;
      });
      if (!seen) return false;
      if (lit(item)) return true;
      keys({"Enter"});  // No
      if (!wait_for([&] { return program_reads() != reads; })) return false;
    }
    return false;
  }
  // The slot-parameter dialog the results are handed over to opens on its menu: RETURN.
  bool leave_parameter_dialog() {
    if (!wait_for([&] { return lit("Local Data"); })) return false;
    if (!go_lit("RETURN", "Left")) return false;
    keys({"Enter"});
    return shows("Motor Calculate Functions");
  }
  // From the motor calculation menu to the field stage and its SAVE / RETURN, then EXIT in the
  // main menu.
  void save_and_exit() {
    ASSERT_TRUE(go_lit("RETURN", "Down")) << screen(true);
    keys({"Enter"});
    ASSERT_TRUE(wait_for([&] {
      return screen().find("Motor Calculate Functions") == std::string::npos;
    })) << screen();
    ASSERT_TRUE(go_down_to("SAVE / RETURN")) << screen(true);
    keys({"Enter"});
    ASSERT_TRUE(wait_for([&] { return screen().find("SAVE / RETURN") == std::string::npos; }))
        << screen();
    ASSERT_TRUE(go_up_to("EXIT ")) << screen(true);
    keys({"Enter"});
    // The questions of the end take their proposals: the results kept, the model saved.
    for (int i = 0; i < 4; ++i) {
      const auto dead = [&] { return pane("#{pane_dead}") == "1\n"; };
      wait_for([&] { return dead() || asks("Clear FE results") || asks("first?"); });
      if (dead()) break;
      ASSERT_TRUE(answer(asks("first?") ? "first?" : "Clear FE results", {"Enter"})) << screen();
    }
    ASSERT_TRUE(ended_with("0")) << screen();
  }
  // The radius of the point last picked, m.
  double picked_radius() const { return std::hypot(picked_x_, picked_y_); }

  std::unique_ptr<VirtualDisplay> display_;
  unsigned long window_ = 0;
  long waits_ = 0;  // the window's waits answered so far
  double picked_x_ = 0, picked_y_ = 0;  // the model point of the last pixel clicked, m
  double pixel_ = 0;                    // the size of a pixel in the model, m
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

// The terminal goes (the tmux session ends) while the program waits in its graphics window:
// in the choice panel of a free line's distribution, in the value panel of its number of
// nodes and at the locator for its first end. Each wait ends as a key wait of the console
// does: the model is saved under its name and its lock goes with the run; also when the
// program's parent withholds the hang-up signal, so that only the terminal itself tells.
TEST_F(Xdo, TheLossOfTheTerminalInEachWaitOfTheWindowSavesTheModel) {
  struct Case {
    const char* wait;
    const char* log;  // after the free line of the node-chain menu is chosen
    bool hangup_blocked;
  };
  const char* const kLocator = "  FMODEF        2 <RETURN>    0\n  NUMND         5 <RETURN>    0\n";
  const Case cases[] = {
      {"choice panel", "", false},
      {"value panel", "  FMODEF        2 <RETURN>    0\n", false},
      {"locator", kLocator, false},
      {"choice panel, no hang-up signal", "", true},
      {"locator, no hang-up signal", kLocator, true},
  };
  write_file(dir_.file("plates.qsl"), kPlatesScript);
  ASSERT_EQ(run_quelm({"-b", "plates.qsl"}, dir_.path().string()).status, 0);
  const std::string model = dir_.file("plates.I7");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wait);
    write_file(dir_.file("wait.MLO"), open_model_log("plates") +
                                          "  MENUE:  4 <RETURN> \n  MENUE:  1 <RETURN> \n" + c.log);
    waits_ = 0;
    start_on_display({"wait.MLO"}, c.hangup_blocked);
    ASSERT_TRUE(find_window()) << "no graphics window\n" << screen();
    const WindowWait w = next_window_wait(*display_, window_, waits_);
    ASSERT_GT(w.count, 0) << "the program does not wait in the window\n" << screen();
    ASSERT_TRUE(std::filesystem::exists(model + ".lock"));
    const auto before = std::filesystem::last_write_time(model);
    tmux({"kill-session", "-t", "q"});
    ASSERT_TRUE(wait_for([&] { return !std::filesystem::exists(model + ".lock"); }))
        << "the run goes on without its terminal";
    EXPECT_GT(std::filesystem::last_write_time(model), before) << "the model is saved";
    EXPECT_FALSE(std::filesystem::exists(model + ".saving"));
  }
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

const std::string kExamples = std::string(QUELM_SOURCE_DIR) + "/examples/";

// The text with the one occurrence of `from` replaced by `to`; empty when it is not there.
std::string with(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at == std::string::npos) return {};
  return text.replace(at, from.size(), to);
}
// The lines of the text before the first line that begins with `line`; empty without one.
std::string up_to(const std::string& text, const std::string& line) {
  const auto at = text.find("\n" + line);
  return at == std::string::npos ? std::string() : text.substr(0, at + 1);
}
// The text up to the end of the first line that begins with `line`; empty without one.
std::string through(const std::string& text, const std::string& line) {
  const auto at = text.find("\n" + line);
  if (at == std::string::npos) return {};
  const auto end = text.find('\n', at + 1);
  return end == std::string::npos ? text + "\n" : text.substr(0, end + 1);
}
// The first number after the label in a result file; NaN without one.
double value_after(const std::string& text, const std::string& label) {
  const auto at = text.find(label);
  if (at == std::string::npos) return std::nan("");
  std::istringstream in(text.substr(at + label.size()));
  double v = 0;
  return in >> v ? v : std::nan("");
}
// The result file (.BCH) of the folder that holds the text; empty when none does.
std::string result_file_with(const std::string& folder, const std::string& text) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".BCH") continue;
    std::string content = read_file(entry.path().string());
    if (content.find(text) != std::string::npos) return content;
  }
  return {};
}
// The torque radius (m) of a model file read into this process; NaN when it cannot be read.
double model_torque_radius(const std::string& path) {
  if (store::read_model_file(path, 1) != 0) return std::nan("");
  return state().base.machine->fc_radius;
}

// The PM motor simulation of the motor calculation menu (examples/pm_motor_dialog.MLO on the
// machine of examples/pm_motor_sim.qsl, four steps) without a torque radius in the motor data:
// the path options take a circle by pointer, and the circle is one click in the air gap. The
// run takes the radius of that point: the current loading of the result file's machine data is
// that of the machine's 480 conductors (12 slots of 40 wires) on a circle of this radius, and
// the model saved after the run keeps it.
TEST_F(Xdo, TheTorqueCirclePickedInThePmMotorSimulationIsTheRadiusOfTheRun) {
  const std::string folder = dir_.path().string();
  const std::string example = read_file(kExamples + "pm_motor_sim.qsl");
  const auto run_at = example.find("-- The simulation: 10 A peak");
  ASSERT_NE(run_at, std::string::npos);
  write_file(dir_.file("build.qsl"), example.substr(0, run_at) + "save_model('close')\n");
  ASSERT_EQ(run_quelm({"-b", "build.qsl"}, folder).status, 0);
  // The log ends before the path options: they, the motion and the circle follow by hand.
  const std::string log = up_to(with(read_file(kExamples + "pm_motor_dialog.MLO"),
                                     "VAL_9   3.4500E+01", "VAL_9   0.0000E+00"),
                                "  NMOVE");
  ASSERT_FALSE(log.empty());
  write_file(dir_.file("pick.MLO"), log);

  start_on_display({"pick.MLO"});
  ASSERT_TRUE(find_window()) << "no graphics window\n" << screen();
  // The current check stops at each of the three windings, which have no current of their own.
  for (int key = 1; key <= 3; ++key) {
    ASSERT_TRUE(shows("Black winding with key:     " + std::to_string(key) + " has no current"))
        << screen();
    keys({"Enter"});
  }
  ASSERT_TRUE(wait_for([&] { return lit("polyline"); })) << screen(true);
  keys({"Space"});
  ASSERT_TRUE(wait_for([&] { return lit("circle"); })) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(wait_for([&] { return lit("pointer"); })) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(wait_for([&] { return highlighted(line_with("Number of steps")); })) << screen(true);
  keys({"4", "Enter"});
  ASSERT_TRUE(wait_for([&] { return lit("Rotate"); })) << screen(true);
  keys({"Enter"});
  // 34.5 mm from the centre at 45 degrees: the middle of the air gap (34 to 35 mm).
  const double gap = 34.5 * std::numbers::sqrt2 / 2;
  ASSERT_TRUE(click_at(gap, gap));
  ASSERT_TRUE(answer(" Define Force/Move-path in second air gap ( No/Yes )", {"Enter"}))
      << screen();
  ASSERT_TRUE(no_hardcopies_until("Local Data")) << screen();
  ASSERT_TRUE(leave_parameter_dialog()) << screen(true);
  save_and_exit();
  if (HasFatalFailure()) return;

  const double picked = picked_radius();
  EXPECT_NEAR(picked, 0.0345, pixel_);
  const std::string result = result_file_with(folder, "Current loading (RMS)");
  ASSERT_FALSE(result.empty()) << "no machine data written";
  const double loading = value_after(result, "Current loading (RMS)       [kA/m]  :");
  const double current = value_after(result, "Phase Current (RMS)             [A] :");
  ASSERT_GT(loading, 0.0);
  EXPECT_NEAR(current, 10.0 / std::numbers::sqrt2, 1e-3);
  const double run_radius = 480.0 * current / (2.0 * std::numbers::pi * loading * 1000.0);
  EXPECT_NEAR(run_radius, picked, 1e-4 * picked) << "the radius of the run";
  EXPECT_NEAR(model_torque_radius(dir_.file("pm_motor_sim.I7")), picked, 1e-6);
}

// The Ld-Lq identification of the motor calculation menu (examples/ldlq_dialog.MLO on the
// slotless machine of examples/airgap_rotate.qsl, coarser; six positions) without a torque
// radius in its mask: the circle is one click in the air gap, the run identifies with it (the
// isotropic rotor: Ld = Lq at every point of the table) and the model saved keeps its radius.
TEST_F(Xdo, TheTorqueCirclePickedInTheLdLqIdentificationIsKeptWithTheModel) {
  const std::string folder = dir_.path().string();
  std::string model = read_file(kExamples + "airgap_rotate.qsl");
  const auto sweep = model.find("local function torque()");
  ASSERT_NE(sweep, std::string::npos);
  model = with(with(model.substr(0, sweep) + "save_model('close')\n", "ndt(1.5 * mesh_factor)",
                    "ndt(6)"),
               "ndt(0.5 * mesh_factor)", "ndt(2.5)");
  ASSERT_FALSE(model.empty());
  write_file(dir_.file("model.qsl"), model);
  ASSERT_EQ(run_quelm({"-b", "model.qsl"}, folder).status, 0);
  write_file(dir_.file("ldlq_dialog.poc"), read_file(kExamples + "ldlq_dialog.poc"));
  std::string log = read_file(kExamples + "ldlq_dialog.MLO");
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"VAL_2   2.0000E+00", "VAL_2   1.0000E+00"},
        {"VAL_5   3.0000E+00", "VAL_5   2.0000E+00"},
        {"VAL_9   0.0000E+00", "VAL_9  -1.0000E-01"},
        {"VAL_11  2.8500E+01", "VAL_11  0.0000E+00"}}) {
    log = with(log, from, to);
    ASSERT_FALSE(log.empty()) << from;
  }
  // The log ends with the mask: the rest of the dialogue follows by hand.
  log = through(log, "  GENNUT");
  ASSERT_FALSE(log.empty());
  write_file(dir_.file("pick.MLO"), log);

  start_on_display({"pick.MLO"});
  ASSERT_TRUE(find_window()) << "no graphics window\n" << screen();
  ASSERT_TRUE(wait_for([&] { return asks("Would you like to change motor data ?"); }))
      << screen(true);
  keys({"Space"});
  ASSERT_TRUE(wait_for([&] { return lit("No"); })) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(wait_for([&] { return lit("circle"); })) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(wait_for([&] { return lit("pointer"); })) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(wait_for([&] { return highlighted(line_with("Number of steps")); })) << screen(true);
  keys({"6", "Enter"});
  ASSERT_TRUE(wait_for([&] { return lit("Rotate"); })) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(wait_for([&] { return highlighted(line_with("X1:")); })) << screen(true);
  keys({"Enter"});
  // 28.5 mm from the centre at 30 degrees, in the air gap.
  ASSERT_TRUE(click_at(28.5 * std::cos(std::numbers::pi / 6), 28.5 * 0.5));
  ASSERT_TRUE(answer(" Def-path in second air gap ( No/Yes )", {"Enter"})) << screen();
  ASSERT_TRUE(no_hardcopies_until("Local Data")) << screen();
  ASSERT_TRUE(leave_parameter_dialog()) << screen(true);
  save_and_exit();
  if (HasFatalFailure()) return;

  const double picked = picked_radius();
  EXPECT_NEAR(picked, 0.0285, pixel_);
  EXPECT_NEAR(model_torque_radius(dir_.file("airgap_rotate.I7")), picked, 1e-6);
  const std::string result = result_file_with(folder, "Function: Ld-Lq-Identification RMS-values");
  ASSERT_FALSE(result.empty()) << "no Ld-Lq table written";
  std::istringstream section(result.substr(result.find("Function: Ld-Lq-Identification")));
  int points = 0;
  for (std::string line;
       std::getline(section, line) && line.find("Curr Id") == std::string::npos;) {
    std::istringstream row(line);
    double current = 0, beta = 0, ld = 0, lq = 0;
    if (!(row >> current >> beta >> ld >> lq)) continue;
    ++points;
    EXPECT_GT(ld, 0.0) << line;
    EXPECT_NEAR(lq, ld, 0.01 * ld) << line;
  }
  EXPECT_EQ(points, 4);
}

}  // namespace
}  // namespace window_picks_xdo_test
}  // namespace quelm::test
