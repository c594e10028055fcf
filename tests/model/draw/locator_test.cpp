// The locator answered through a scripted event device: series start and end, undo, the
// command line (letters, arrows, clicks), blow-ups taken back at the end of a series, the
// exact-position panel, rescaling, the model-origin command and the graphics sub-menu with its
// log records; and the dialogs' log records against the gfortran-written reference.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/grf_zoom.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "model/draw/graphic_menu.h"
#include "model/draw/locator.h"
#include "model/draw/message_boxes.h"
#include "msk/input_log.h"
#include "msk/mask_fixture.h"
#include "msk/msk_state.h"
#include "support/scripted_events.h"
#include "support/test_support.h"

namespace quelm::model {
namespace locator_test {
namespace {

using quelm::test::ScriptedEvents;

// Reports an attended run, in which the scripted events and typed keys stand in for a user.
class QuietMessages : public MessageSink {
 public:
  void write_mess(std::string_view text) override { shown.emplace_back(text); }
  bool unattended_run() override { return false; }
  std::vector<std::string> shown;
};

// Locator, panel and coordinate settings live in the program state, so SetUp puts them to known
// values: Cartesian coordinates, no coordinate correction, no command-line item chosen. TearDown
// leaves the coordinate system polar.
class Locator : public ::quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFBCON");
    // Entering the scratch directory lets a replay open its file by the bare name play.MLO.
    dir.enter();
    auto sink = std::make_unique<QuietMessages>();
    messages = sink.get();
    state().base.messages = std::move(sink);
    grf::g_window(0.0f, 1.0f, 0.0f, 1.0f);
    *state().grf.disp_panel = grf::DispPanelState{};
    *state().grf.locator = grf::LocatorState{};
    grf::view().draw_param.locator_word = 0;
    control().coord_system = kCoordCartesian;
  }
  void TearDown() override { control().coord_system = kCoordPolar; }
  msk::MskState& s() { return *state().msk.masks; }
  // Starts a log under a new name. The name is typed ahead because opening the log asks for it at
  // the terminal. A failing ASSERT leaves this helper but not the test that called it.
  void record() {
    s().log_dir = dir.path().string() + "/";
    log_name = "loc" + std::to_string(++logs);
    term->type(log_name + "\r");
    msk::mskopen_wlog();
    ASSERT_TRUE(s().log_writing);
  }
  // Closes the log before reading it, so recording is over after this call.
  std::string recorded() {
    msk::mskclose_wlog();
    return ::quelm::test::read_file(dir.file(log_name + ".MLO"));
  }
  // The log's lines after the first (the header of the mask shown).
  static std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    if (!out.empty()) out.erase(out.begin());
    return out;
  }
  // Puts back the first line that lines_of() removed, so the lines of a recorded log can be
  // replayed as they are.
  void replay(const std::vector<std::string>& lines) {
    std::string text = "MFBCON    1 22  1 80\n";
    for (const std::string& l : lines) text += l + "\n";
    ::quelm::test::write_file(dir.file("play.MLO"), text);
    msk::mskopen_rlog_file("play.MLO");
    ASSERT_TRUE(s().log_replaying);
  }
  void click(float x, float y) { ev->key(kEventLeftButton, x, y); }

  // The starting values are ones no test expects as a result, so an output that was not written
  // can be recognised.
  struct Result {
    float x = -7.0f, y = -7.0f, r = -1.0f, phi = -1.0f;
    int key = 0, status = 1;
  };
  // The key goes in and out: 0 starts a series, and the key of the previous event continues it.
  Result locate(int mode, int key = 0) {
    Result out;
    out.key = key;
    locate_rph(mode, out.x, out.y, out.key, out.r, out.phi, out.status);
    return out;
  }
  float width() { return grf::grf_state().zoom_window[1] - grf::grf_state().zoom_window[0]; }

  ScriptedEvents ev;
  ::quelm::test::ScratchDir dir;
  std::string log_name;
  int logs = 0;
  QuietMessages* messages = nullptr;
};

// Three lines are expected for three calls: one MFPOSI header and a record for each of the two
// clicks. The call with mode -100 therefore wrote nothing. The second click passes on the key of
// the first, which keeps the header from being written again.
TEST_F(Locator, ASeriesWritesItsHeaderOnceAndAModeAbove99NoneAtAll) {
  record();
  Result a = locate(-100);
  EXPECT_EQ(state().grf.locator->draw_flag, 1) << "the command line may be drawn";
  click(0.5f, 0.5f);
  Result b = locate(3);
  EXPECT_EQ(b.key, kLocPicked);
  EXPECT_FLOAT_EQ(b.x, 0.5f);
  click(0.25f, 0.5f);
  Result c = locate(3, b.key);
  EXPECT_FLOAT_EQ(c.x, 0.25f);
  const std::vector<std::string> lines = lines_of(recorded());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "MFPOSI    1 18 61 80");
  EXPECT_EQ(lines[1].substr(0, 9), "%%GLOCAT:");
  EXPECT_EQ(lines[1].size(), 52u);
  (void)a;
}

// Undo leaves x and y at the caller's -7 but sets the radius and the angle to 0.
TEST_F(Locator, ZeroIsTheUndoKeyAndLeavesThePoint) {
  ev->type("0");
  Result r = locate(3);
  EXPECT_EQ(r.key, kLocUndo);
  EXPECT_FLOAT_EQ(r.x, -7.0f);
  EXPECT_FLOAT_EQ(r.y, -7.0f);
  EXPECT_EQ(r.r, 0.0f);
  EXPECT_EQ(r.phi, 0.0f);
}

TEST_F(Locator, WithoutEventsTheSeriesEnds) {
  Result r = locate(3);
  EXPECT_EQ(r.key, kLocEnd);
  // gd_install hands back the device it replaces. It is kept and installed again, since the
  // fixture still works with it.
  std::unique_ptr<grf::GdDevice> kept = grf::gd_install(nullptr);  // no window at all
  Result q = locate(2);
  EXPECT_EQ(q.key, kLocEnd);
  grf::gd_install(std::move(kept));
}

// Each blow-up takes a b and two corner clicks. Mode 3 restores the exact window it started from,
// while mode 7 keeps the enlarged one, narrower than half the old width; the count of blow-ups is
// back at 0 in both. Mode 7 comes last because it leaves the window changed.
TEST_F(Locator, BlowUpsOfASeriesAreTakenBackAtItsEndExceptInMode7) {
  for (int mode : {3, 7}) {
    const grf::Window before = grf::grf_state().zoom_window;
    for (int k = 0; k < 2; ++k) {
      ev->type("b");
      click(0.2f, 0.2f);
      click(0.4f, 0.4f);
    }
    ev->type(".");
    Result r = locate(mode);
    EXPECT_EQ(r.key, kLocEnd);
    EXPECT_EQ(state().grf.locator->zoom_count, 0);
    const grf::Window after = grf::grf_state().zoom_window;
    if (mode == 3)
      EXPECT_EQ(after, before);
    else
      EXPECT_LT(after[1] - after[0], 0.5f * (before[1] - before[0]));
  }
}

// Three steps up from no item lead to item 3, and two down from there to item 1. The chosen item
// number stands at the end of the log record, which is how the first choice is checked.
TEST_F(Locator, TheArrowsMoveAlongTheCommandLine) {
  record();
  ev->key(kEventUp);
  ev->key(kEventUp);
  ev->key(kEventUp);
  ev->type("\r");  // runs item 3, Ndchn
  ev->key(kEventDown);
  ev->key(kEventDown);
  ev->type("\r");  // back from 3 to 1: Clear
  ev->type(".");
  Result r = locate(3);
  EXPECT_EQ(r.key, kLocEnd);
  const std::vector<std::string> lines = lines_of(recorded());
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1].substr(lines[1].size() - 8), "   3    ") << lines[1];

  // Events left over are dropped and the locator state is cleared, so that the next arrow starts
  // from no item again. One step down then wraps to the last entry, Exit, which ends the series
  // without a full stop.
  ev->events.clear();
  *state().grf.locator = grf::LocatorState{};
  ev->key(kEventDown);  // from none to the last item, Exit
  ev->type("\r");
  Result e = locate(3);
  EXPECT_EQ(e.key, kLocEnd);
  EXPECT_EQ(ev->events.size(), 0u);
}

// The panel takes millimetres and degrees, the result is in metres and radians: 50 and 90 give r =
// 0.05 and phi = 1.5707963, hence x = 0 and y = 0.05. The pointer position 0.3, 0.3 sent with the
// comma is replaced.
TEST_F(Locator, TypedPolarCoordinatesGiveThePoint) {
  control().coord_system = kCoordPolar;
  ev->key(',', 0.3f, 0.3f);
  ev->type("50\r90\r");
  Result r = locate(3);
  EXPECT_EQ(r.key, kLocComma);
  EXPECT_EQ(r.status, kLocStatusTyped);
  EXPECT_NEAR(r.x, 0.0f, 1e-6f);
  EXPECT_NEAR(r.y, 0.05f, 1e-6f);
  EXPECT_NEAR(r.r, 0.05f, 1e-6f);
  EXPECT_NEAR(r.phi, 1.5707963f, 1e-5f);
}

// A position typed after ',' stays in its panel: the next event of the series shows the panel
// again (a redraw of the pictures may have covered it), once.
TEST_F(Locator, TheTypedPositionIsShownAgainAtTheNextEvent) {
  struct Case {
    int coord_system;
    const char* label;
  } cases[] = {{kCoordCartesian, "X[mm]:"}, {kCoordPolar, "R[mm]:"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    control().coord_system = c.coord_system;
    *state().grf.disp_panel = grf::DispPanelState{};
    // Counts how often the first label of the panel was drawn. Its text depends on the coordinate
    // system, so it also shows that the right panel came up.
    auto shown = [&] {
      int n = 0;
      for (const std::string& t : ev->texts) n += t == c.label ? 1 : 0;
      return n;
    };
    ev->key(',', 0.3f, 0.3f);
    ev->type("50\r90\r");
    Result typed = locate(3);
    ASSERT_EQ(typed.key, kLocComma);
    const int before = shown();
    EXPECT_GE(before, 1);
    // Two further events after the typed one: the first redraws the panel, the second must not, so
    // the count rises by exactly one.
    click(0.5f, 0.5f);
    click(0.6f, 0.5f);
    Result a = locate(3, typed.key);
    Result b = locate(3, a.key);
    EXPECT_EQ(b.key, kLocPicked);
    EXPECT_EQ(shown(), before + 1);
  }
}

// The panel opens with the picked point. Typing 30 replaces x by 0.03 m, and the empty Return
// keeps y at 0.2. The key still reports a pick and not a typed position.
TEST_F(Locator, TheCoordinateCorrectionOpensThePanelAfterAPick) {
  grf::view().draw_param.locator_word = 1;
  click(0.1f, 0.2f);
  ev->type("30\r\r");
  Result r = locate(3);
  EXPECT_EQ(r.key, kLocPicked);
  EXPECT_NEAR(r.x, 0.03f, 1e-6f);
  EXPECT_NEAR(r.y, 0.2f, 1e-6f);
}

// Accepting the proposed 100 % changes no scale, so the locator asks for a centre and a percentage
// once more. Mode 7 is used because the end of the series would otherwise undo the new window.
TEST_F(Locator, RescalingByOneHundredAsksAgainAndTwoHundredHalvesTheWindow) {
  const grf::Window before = grf::grf_state().zoom_window;
  ev->type("a");
  click(0.5f, 0.5f);
  ev->type("\r");  // 100 %: a new centre
  click(0.5f, 0.5f);
  ev->type("200\r.");
  Result r = locate(7);
  EXPECT_EQ(r.key, kLocEnd);
  EXPECT_EQ(ev->events.size(), 0u);
  const grf::Window after = grf::grf_state().zoom_window;
  // The window -1 .. 1 halved about 0.5 is -0.25 .. 0.75, fitted with the margins.
  grf::grf_state().zoom_window = before;
  // The picked point 0.5 keeps its place while distances to it are halved: -1 moves to 0.5 - 1.5 /
  // 2 = -0.25 and 1 moves to 0.5 + 0.5 / 2 = 0.75. The expected window is fitted from the old one,
  // so that one is put back first.
  int st = 0;
  grf::zoom_fit_area(-0.25f, -0.25f, 0.75f, 0.75f, st);
  EXPECT_EQ(after, grf::grf_state().zoom_window);
}

// The m is ignored in this coordinate system, and the full stop then ends the series with the
// status of a plain pick.
TEST_F(Locator, MovingTheCentreDoesNothingInRz) {
  control().coord_system = 1;
  ev->type("m.");
  Result r = locate(3);
  EXPECT_EQ(r.key, kLocEnd);
  EXPECT_EQ(r.status, kLocStatusPick);
  EXPECT_EQ(state().grf.locator->shift_flag, 0);
}

TEST_F(Locator, AnsweringNoToTheCentreChangesNothing) {
  ev->type("mn.");  // MovCe, then No in the box
  Result r = locate(3);
  EXPECT_EQ(r.key, kLocEnd);
  EXPECT_EQ(r.status, kLocStatusPick);
  EXPECT_EQ(state().grf.locator->shift_flag, 0);
}

// The log holds item numbers and not the keys typed: the key 5 is recorded as 9 both times, and
// the click outside the bar, which leaves the sub-menu, as 21. The sub-menu header is written
// once.
TEST_F(Locator, TheGraphicsSubMenuLogsItsChoicesAndReplaysThem) {
  record();
  ev->type("f55");  // Fgraf, Nodes twice
  click(0.99f, 0.99f);  // outside the bar
  ev->type(".");
  Result r = locate(3);
  EXPECT_EQ(r.key, kLocEnd);
  const std::vector<std::string> lines = lines_of(recorded());
  std::vector<std::string> menu;
  for (const std::string& l : lines)
    if (l.rfind("MFPARA", 0) == 0 || l.find("MENUE:") != std::string::npos) menu.push_back(l);
  EXPECT_EQ(menu, (std::vector<std::string>{"MFPARA    1 22 62 80", "  . MENUE:  9 <RETURN> ",
                                             "  . MENUE:  9 <RETURN> ", "  . MENUE: 21 <RETURN> "}));

  replay(lines);
  // The device counts how often it is asked for an event. An unchanged count means that the log
  // supplied each choice, and the line count, with the header added by replay(), that the log was
  // read to its end.
  const int asked = ev->asked;
  Result again = locate(3);
  EXPECT_EQ(again.key, kLocEnd);
  EXPECT_EQ(ev->asked, asked) << "the replay answered everything";
  EXPECT_EQ(s().log_line_count, static_cast<int>(lines.size()) + 1);
}

// Runs a box, a corrected pick and the graphics menu under one log, then looks for the reference
// records in it.
TEST_F(Locator, TheDialogRecordsAreThoseOfTheReferenceLog) {
  record();
  ev->type("y");
  int answer = 1;
  message_n(" Delete ?", 1, answer);
  grf::view().draw_param.locator_word = 1;
  click(0.125f, -0.0375f);
  ev->type("50\r\r");
  locate(3);
  grf::view().draw_param.locator_word = 0;
  ev->type("5");
  click(0.99f, 0.99f);
  float x = 0, y = 0;
  fem_graphics_n(x, y);
  const std::vector<std::string> got = lines_of(recorded());
  // The reference lines must appear in the same order, but other lines may stand between them. The
  // position moves past every match, so a line that occurs twice in the reference needs two
  // matches. Once a line is missing the position is at the end, and all later lines are reported
  // too.
  std::istringstream ref(::quelm::test::read_file(::quelm::test::fixture("dialog_log/dialog_records.MLO")));
  std::size_t at = 0;
  for (std::string want; std::getline(ref, want);) {
    while (at < got.size() && got[at] != want) ++at;
    EXPECT_LT(at, got.size()) << "missing in order: '" << want << "'";
    if (at < got.size()) ++at;
  }
}

}  // namespace
}  // namespace locator_test
}  // namespace quelm::model
