// The dialogs of the graphics window answered through a scripted event device: the pick menu
// and its close rules, the message boxes drawn in the window, the value panels and their
// typing rules, the choice panel, and the logged value inputs.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/grf_primitives.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "grf/gd_device.h"
#include "grf/window/gd_colour_table.h"
#include "grf/window/gd_window.h"
#include "model/draw/graphic_menu.h"
#include "model/draw/log_readers.h"
#include "model/draw/logged_inputs.h"
#include "model/draw/message_boxes.h"
#include "model/draw/text_bar.h"
#include "model/draw/value_panels.h"
#include "model/windings/winding_tables.h"
#include "msk/input_log.h"
#include "msk/mask_fixture.h"
#include "msk/msk_state.h"
#include "support/scripted_events.h"
#include "support/test_support.h"

namespace quelm::model {
namespace dialog_layer_test {
namespace {

using quelm::test::ScriptedEvents;

class KeptMessages : public MessageSink {
 public:
  void write_mess(std::string_view text) override { shown.emplace_back(text); }
  bool unattended_run() override { return false; }
  std::vector<std::string> shown;
};

class DialogLayer : public ::quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFBCON");
    dir.enter();
    auto sink = std::make_unique<KeptMessages>();
    messages = sink.get();
    state().base.messages = std::move(sink);
    grf::g_window(0.0f, 1.0f, 0.0f, 1.0f);
    *state().grf.disp_panel = grf::DispPanelState{};
    *state().grf.locator = grf::LocatorState{};
    grf::view().background_colour = 7;
  }
  msk::MskState& s() { return *state().msk.masks; }
  grf::DispPanelState& d() { return *state().grf.disp_panel; }
  void record() {
    s().log_dir = dir.path().string() + "/";
    log_name = "dlg" + std::to_string(++logs);
    term->type(log_name + "\r");
    msk::mskopen_wlog();
    ASSERT_TRUE(s().log_writing);
  }
  std::string recorded() {
    msk::mskclose_wlog();
    return ::quelm::test::read_file(dir.file(log_name + ".MLO"));
  }
  void replay(const std::string& lines) {
    ::quelm::test::write_file(dir.file("play.MLO"), "MFBCON    1 22  1 80\n" + lines);
    msk::mskopen_rlog_file("play.MLO");
    ASSERT_TRUE(s().log_replaying);
  }
  // The colour of the last box filled: the background after an erase.
  int last_fill() { return ev->fills.empty() ? -1 : ev->fills.back().colour; }

  ScriptedEvents ev;
  ::quelm::test::ScratchDir dir;
  std::string log_name;
  int logs = 0;
  KeptMessages* messages = nullptr;
};

GraphicMenu three_items(int close_rule) {
  GraphicMenu m;
  m.labels = "Alpha Beta  Gamma ";
  m.label_width = 6;
  m.count = 3;
  m.box_chars = 6;
  m.x_norm = -0.9f;
  m.y_norm = -0.8f;
  m.close_rule = close_rule;
  return m;
}

TEST_F(DialogLayer, TheMenuChoosesAndClosesByItsRule) {
  struct Case {
    int close_rule;
    std::vector<int> keys;  // -1 is a click outside the items
    int chosen;
    bool erased;
  };
  const Case cases[] = {
      {0, {'2'}, 2, false},
      {4, {'2'}, 2, true},
      {1, {'3'}, 3, false},
      {1, {-1}, 4, true},            // outside the menu
      {0, {-1, '9', 'g'}, 3, false}, // outside ignored, a digit above the count too
      {4, {' ', ' ', 13}, 3, true},  // the cursor moved twice from item 1
      {4, {400, 13}, 3, true},       // up from 1 is the last
      {1, {'.'}, 4, true},
      {0, {'.'}, 1, false},
  };
  for (const Case& c : cases) {
    ev->events.clear();
    for (int k : c.keys) ev->key(k, 0.99f, 0.99f);
    int current = 1;
    float x = 0, y = 0;
    ASSERT_TRUE(graphic_menu(three_items(c.close_rule), current, x, y));
    EXPECT_EQ(current, c.chosen) << c.close_rule;
    EXPECT_EQ(last_fill() == 7, c.erased) << c.close_rule << " " << c.chosen;
    EXPECT_EQ(state().grf.locator->draw_flag, 0);
  }
}

TEST_F(DialogLayer, AClickOnAnItemChoosesIt) {
  const MenuFrame f = graphic_menu_frame(-0.9f, -0.8f, 0.011f, 3, false, 6);
  const float w = f.x1 - f.x0;
  ev->key(kEventLeftButton, f.x0 + 1.5f * w, f.y0 - 0.01f);
  int current = 1;
  float x = 0, y = 0;
  ASSERT_TRUE(graphic_menu(three_items(4), current, x, y));
  EXPECT_EQ(current, 2);
}

TEST_F(DialogLayer, WithoutEventsTheMenuKeepsItsItem) {
  int current = 2;
  float x = 0, y = 0;
  EXPECT_FALSE(graphic_menu(three_items(1), current, x, y));
  EXPECT_EQ(current, 2);
}

TEST_F(DialogLayer, MessageBoxKindsInTheWindow) {
  struct Case {
    int kind, preset;
    const char* keys;
    int answer;
    bool erased;
  };
  const Case cases[] = {
      {4, 3, "\r", 1, true},  {-1, 2, "1", 1, false}, {1, 1, "y", 2, true},
      {2, 2, "\r", 2, false}, {2, 0, "\r", 1, true},  {6, 1, "o", 3, true},
  };
  for (const Case& c : cases) {
    ev->texts.clear();
    ev->type(c.keys);
    int answer = c.preset;
    message_n(" Save the model ?  ", c.kind, answer);
    EXPECT_EQ(answer, c.answer) << c.kind;
    EXPECT_EQ(last_fill() == 7, c.erased) << c.kind << " " << c.preset;
    EXPECT_TRUE(ev->drew(" Save the model ?")) << c.kind;
  }
  EXPECT_TRUE(messages->shown.empty()) << "asked in the window, not on the message line";
  ev->texts.clear();
  ev->type("\r");
  int answer = 1;
  message_n(" Mesh ?", 4, answer);
  EXPECT_TRUE(ev->drew("Ok"));
  EXPECT_FALSE(ev->drew("Cancel"));
}

TEST_F(DialogLayer, ALongTextShowsNinetyCharactersInATitleOfNinetyTwo) {
  const std::string text(120, 'x');
  ev->type("\r");
  int answer = 1;
  message_n(text, 4, answer);
  EXPECT_TRUE(ev->drew(std::string(90, 'x')));
  // The title box of 92 characters: 0.9 (92 - 3) character units of 0.011 of the window.
  const MenuFrame f = graphic_menu_frame(-0.94f, -0.89f, 0.011f, 1, false, 92);
  EXPECT_NEAR(f.x1 - f.x0, 0.9f * 89.0f * 0.011f, 1e-5f);
  bool title_box = false;
  for (const auto& fill : ev->fills)
    if (fill.x.size() == 4 && std::abs((fill.x[1] - fill.x[0]) - (f.x1 - f.x0)) < 1e-5f)
      title_box = true;
  EXPECT_TRUE(title_box);
}

// The title box fits the text without its trailing blanks: a text padded to 60 characters
// gets the box of its words (and of its leading blanks) plus two.
TEST_F(DialogLayer, APaddedTextGetsATitleBoxOfItsWords) {
  struct Case {
    const char* text;
    int title_chars;
  } cases[] = {{"Mesh ready", 12}, {"  Mesh ready", 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ev->fills.clear();
    ev->type("\r");
    int answer = 1;
    message_n(blank_pad(c.text, 60), 4, answer);
    const auto width = [](int chars) {
      const MenuFrame f = graphic_menu_frame(-0.94f, -0.89f, 0.011f, 1, false, chars);
      return f.x1 - f.x0;
    };
    bool fitted = false, padded = false;
    for (const auto& fill : ev->fills) {
      if (fill.x.size() != 4) continue;
      const float w = fill.x[1] - fill.x[0];
      fitted = fitted || std::abs(w - width(c.title_chars)) < 1e-5f;
      padded = padded || std::abs(w - width(62)) < 1e-5f;
    }
    EXPECT_TRUE(fitted);
    EXPECT_FALSE(padded);
  }
}

TEST_F(DialogLayer, AYesInTheWindowIsRecorded) {
  record();
  ev->type("y");
  int answer = 1;
  message_n(" Delete ?", 1, answer);
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(recorded(),
            "MFBCON  1 22  1 80\nMFYESNO  21 22  1 80\n  . . YN            2 <RETURN>    1\n");
}

TEST_F(DialogLayer, AReplayedHeaderOfAnotherMaskStopsTheReplayAndTheBoxAsks) {
  replay("  . A      1 <RETURN>    1\n  . A      1 <RETURN>    1\n  . A      1 <RETURN>    1\n"
         "  . A      1 <RETURN>    1\n  . A      1 <RETURN>    1\n"
         "MFPOSI    1 18 61 80\n  . . YN            2 <RETURN>    1\n");
  for (int k = 0; k < 5; ++k) {
    std::string name;
    int v = 0;
    read_log_int(name, v, 6);
  }
  ev->type("\ry");  // the error box, then the question
  int answer = 1;
  message_n(" Delete ?", 1, answer);
  EXPECT_FALSE(s().log_replaying);
  EXPECT_TRUE(ev->drew("LF-Error at line 7 : MFPOSI   instead of MFYESNO"));
  EXPECT_EQ(answer, 2);
}

TEST_F(DialogLayer, WithoutAWindowAnOkBoxWritesTheMessageLineAndReadsNoTerminal) {
  std::unique_ptr<grf::GdDevice> kept = grf::gd_install(nullptr);  // no window
  int answer = 3;
  message_n(" No superelement found", 4, answer);
  grf::gd_install(std::move(kept));
  EXPECT_EQ(answer, 1);
  ASSERT_EQ(messages->shown.size(), 1u);
  EXPECT_EQ(messages->shown[0], " No superelement found");
}

// One panel entry typed: the value before, the keys, the value after.
TEST_F(DialogLayer, ThePanelTypingRules) {
  struct Case {
    float before;
    std::vector<int> keys;
    float after;
    bool integer_only;
  };
  // 58 characters at most: the point, the exponent and a digit after a full text are refused.
  std::vector<int> full(57, '0');
  full.push_back('1');
  for (const int k : {int{'.'}, int{'e'}, int{'5'}, 13}) full.push_back(k);
  const Case cases[] = {
      {100.0f, {13}, 100.0f, false},
      {100.0f, full, 1.0f, false},
      {100.0f, {'2', '0', '0', 13}, 200.0f, false},
      {100.0f, {'e', '5', 13}, 100000.0f, false},
      {100.0f, {'e', 13, '2', 13}, 100.0f, false},  // Return right after 'e' is ignored
      {1.0f, {'-', '2', 'e', '-', '-', '3', 13}, -0.002f, false},
      {1.0f, {'.', '5', 13}, 5.0f, false},  // no point first
      {1.0f, {'2', '.', '5', 'e', '1', 13}, 25.0f, false},
      {1.0f, {'2', '.', '5', 13}, 25.0f, true},
      {1.0f, {'4', 8, '7', 127, '9', 13}, 9.0f, false},
      {1.0f, {'x', '3', 13}, 3.0f, false},
      {7.0f, {-1}, 7.0f, false},  // a click is Return
  };
  for (const Case& c : cases) {
    ev->events.clear();
    for (int k : c.keys) ev->key(k);
    std::array<float, 1> v{c.before};
    const std::array<std::string, 1> labels{"Value:"};
    std::array<int, 1> lengths{};
    read_disp_data(PanelKind::Standard, -0.98f, -0.89f, v, c.integer_only, labels, false, true,
                   true, lengths);
    EXPECT_FLOAT_EQ(v[0], c.after) << c.keys.size();
    EXPECT_EQ(lengths[0], 6);
  }
}

TEST_F(DialogLayer, AOneEntryPanelFitsItsBoxToTheNewText) {
  ev->type("200\r");
  std::array<float, 1> v{100.0f};
  const std::array<std::string, 1> labels{"N:"};
  std::array<int, 1> lengths{};
  read_disp_data(PanelKind::Standard, -0.98f, -0.89f, v, false, labels, false, true, true,
                 lengths);
  EXPECT_FLOAT_EQ(v[0], 200.0f);
  // X = 0.011 of the window 1 wide: the entry at 0.5 X from the anchor, the value box after
  // the label of 2 and half a character, (3 + 1) X wide.
  const float X = 0.011f, x0 = 0.01f;  // window x of -0.98
  const float left = x0 + 0.5f * X + 2.0f * X + 0.5f * X;
  float xn = 0, yn = 0;
  grf::g_window_to_norm(left + 4.0f * X, 0.0f, xn, yn);
  EXPECT_NEAR(d().chain_x, xn, 1e-4f);
  EXPECT_EQ(d().chain_open, 1);
  EXPECT_TRUE(ev->drew("200"));
}

TEST_F(DialogLayer, ACommaEndsThePanelAndUpGoesBack) {
  ev->type("\r,");
  std::array<float, 3> v{1.0f, 2.0f, 3.0f};
  const std::array<std::string, 3> labels{"A:", "B:", "C:"};
  std::array<int, 3> lengths{};
  read_disp_data(PanelKind::Standard, -0.98f, -0.89f, v, false, labels, false, true, true,
                 lengths);
  EXPECT_EQ(v, (std::array<float, 3>{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(d().chain_open, 0) << "the row does not advance";

  ev->events.clear();
  ev->type("5\r");
  ev->key(kEventUp);  // back to the first entry
  ev->type("6\r\r\r");
  read_disp_data(PanelKind::Standard, -0.98f, -0.89f, v, false, labels, false, true, true,
                 lengths);
  EXPECT_EQ(v, (std::array<float, 3>{6.0f, 2.0f, 3.0f}));
  EXPECT_EQ(d().chain_open, 1);
}

TEST_F(DialogLayer, PanelsContinueTheRowUntilErased) {
  const std::array<std::string, 1> labels{"N:"};
  std::array<int, 1> lengths{};
  std::vector<float> rights;
  for (int k = 0; k < 4; ++k) {
    std::array<float, 1> v{static_cast<float>(k)};
    read_disp_data(PanelKind::Standard, -0.98f, -0.89f, v, false, labels, false, true, false,
                   lengths);
    rights.push_back(d().chain_x);
  }
  for (std::size_t k = 1; k < rights.size(); ++k) EXPECT_GT(rights[k], rights[k - 1]);
  std::array<float, 1> v{0.0f};
  read_disp_data(PanelKind::Standard, -0.98f, -0.89f, v, false, labels, false, false, false,
                 lengths);
  EXPECT_EQ(d().chain_open, 0);
  EXPECT_EQ(d().chain_x, -1.0f);
  EXPECT_EQ(last_fill(), 7);
  read_disp_data(PanelKind::Standard, -0.98f, -0.89f, v, false, labels, false, true, false,
                 lengths);
  EXPECT_NEAR(d().chain_x, rights[0], 1e-5f) << "the next starts at its own anchor";
}

TEST_F(DialogLayer, APanelPastTheRightEdgeStartsAtItsAnchor) {
  d().chain_open = 1;
  d().chain_x = 0.9f;
  const std::array<std::string, 1> labels{"Number of nodes:"};
  std::array<int, 1> lengths{};
  std::array<float, 1> v{1.0f};
  read_disp_data(PanelKind::Large, -0.98f, -0.89f, v, false, labels, false, true, false, lengths);
  EXPECT_LT(d().chain_x, 0.0f);
}

TEST_F(DialogLayer, TheChoicePanelStepsRoundItsRange) {
  struct Case {
    std::vector<int> keys;
    int chosen;
  };
  const Case cases[] = {
      {{' ', 13}, 2},          // after the last comes the first
      {{' ', 8, 13}, 4},       // backspace from the first goes to the last
      {{kEventDown, 13}, 3},
      {{'x', kEventLeftButton, kEventLeftButton, '.'}, 3},
  };
  const std::string entries = "one  two  threefour five ";
  for (const Case& c : cases) {
    ev->events.clear();
    for (int k : c.keys) ev->key(k);
    int current = 4;
    choice_panel_gr(false, false, "CHOICE", "Kind:", entries, 5, 2, 4, current, 1);
    EXPECT_EQ(current, c.chosen);
    EXPECT_EQ(last_fill(), 1) << "the chosen entry is filled in colour 1";
  }
}

// The graphics window's canvas without a display, taken for a shown window: the dialogs draw
// into it.
class ShownCanvas final : public grf::GdWindow {
 public:
  ShownCanvas() : GdWindow(Options{}) {}
  bool interactive() const override { return true; }
};

// The canvas installed as the shown window for the life of the object, the kernel's window and
// viewport over it; the scripted device is back afterwards.
struct CanvasOnScreen {
  CanvasOnScreen() {
    auto shown = std::make_unique<ShownCanvas>();
    window = shown.get();
    scripted = grf::gd_install(std::move(shown));
    float aspect = 0.0f;
    grf::gd_init(aspect);
    grf::g_viewport(-1.0f, 2.0f * aspect - 1.0f, -1.0f, 1.0f);
    grf::g_window(0.0f, 1.0f, 0.0f, 1.0f);
  }
  ~CanvasOnScreen() { grf::gd_install(std::move(scripted)); }
  CanvasOnScreen(const CanvasOnScreen&) = delete;
  CanvasOnScreen& operator=(const CanvasOnScreen&) = delete;
  ShownCanvas* window = nullptr;
  std::unique_ptr<grf::GdDevice> scripted;
};

// The choice panel drawn by the graphics window: the title and the entry each stand whole
// inside their boxes.
TEST_F(DialogLayer, TheChoicePanelsTextsStandWholeInTheirBoxes) {
  const CanvasOnScreen screen;
  ShownCanvas* w = screen.window;
  const auto pixel = [&](int x, int y) {
    std::lock_guard lock(w->canvas()->mutex());
    return w->canvas()->pixel(x, y);
  };
  // The columns (first, last) of the pixels of a colour in the rows of the panel.
  const auto columns = [&](platform::Rgba colour) {
    std::pair<int, int> c{1024, -1};
    for (int y = 650; y < 768; ++y)
      for (int x = 0; x < 1024; ++x)
        if (pixel(x, y) == colour) c = {std::min(c.first, x), std::max(c.second, x)};
    return c;
  };
  const platform::Rgba title_ink = grf::kGdColours[1], entry_ink = grf::kGdColours[8];
  const platform::Rgba entry_fill = grf::kGdColours[2];
  const std::string entries = " SET POS.  EQUIDIST  SQUARE    EXPONENT ";
  int current = 2;
  choice_panel_gr(false, false, "FMODEF", "Type", entries, 10, 2, 4, current, 2);
  const auto title = columns(title_ink);
  const auto fill = columns(entry_fill);
  const auto ink = columns(entry_ink);
  ASSERT_GE(title.second, 0) << "the title is drawn";
  ASSERT_GE(fill.second, 0) << "the entry's box is drawn";
  EXPECT_LT(title.second, fill.first) << "the title ends before the entry's box";
  EXPECT_LE(ink.second, fill.second + 2) << "EQUIDIST ends inside its box";
  // The title alone, where the panel put it: as wide as in the panel, nothing of it hidden.
  grf::gd_clear();
  grf::g_textattr(char_width(0.016f), char_width(0.016f), 1, 2);
  grf::g_color(1);
  float x = 0.0f, y = 0.0f;
  grf::g_norm_to_window(-0.99f, -0.89f, x, y);
  grf::g_text(x + 0.016f, y - 0.024f, "Type");
  const auto alone = columns(title_ink);
  EXPECT_EQ(title.second - title.first, alone.second - alone.first) << "the whole title shows";
}

// The title of the running action beside the locator's command bar ("Flux/Inductance" beside
// its thirteen boxes) is made smaller where it would run past the window's right edge: its ink
// ends inside the window, none of it at the edge.
TEST_F(DialogLayer, TheActionTitleBesideTheCommandBarStandsWholeInTheWindow) {
  const CanvasOnScreen screen;
  ShownCanvas* w = screen.window;
  int width = 0, height = 0;
  {
    std::lock_guard lock(w->canvas()->mutex());
    width = w->canvas()->width();
    height = w->canvas()->height();
  }
  const auto title_columns = [&](int from) {
    std::pair<int, int> c{width, -1};
    std::lock_guard lock(w->canvas()->mutex());
    for (int y = 0; y < height / 16; ++y)
      for (int x = from; x < width; ++x)
        if (w->canvas()->pixel(x, y) == grf::kGdColours[1])
          c = {std::min(c.first, x), std::max(c.second, x)};
    return c;
  };
  for (const char* title : {"Flux/Inductance", "Define GEOM polyline"}) {
    SCOPED_TRACE(title);
    grf::gd_clear();
    windings().action_title = title;
    state().grf.locator->draw_flag = 1;
    float x0 = 0.0f, y0 = 0.0f;
    grf::g_norm_to_window(-0.99f, 0.98f, x0, y0);
    const float x1 = x0 + 0.063f, y1 = y0 - 0.03f;
    draw_command_line(x0, y0, x1, y1, 0, "Clear Geome Ndchn Supel Blow  Prevp xy/rp Zoom  Fgraf "
                      "Skpic Expos MovCe Exit  ", 13, false, 1, 15, 1, 13, 1, 0.01f, 0, 6);
    // Right of the thirteenth box.
    const int bar_end = static_cast<int>(std::ceil((x0 + 13 * 0.063f) * static_cast<float>(width)));
    const auto ink = title_columns(bar_end + 2);
    ASSERT_GE(ink.second, 0) << "the title is drawn";
    EXPECT_LT(ink.second, width - 3) << "the title runs to the window's edge";
  }
}

// The coordinate panel of the locator drawn by the graphics window in a polar model: each label
// ("R[mm]:", "Phi[Deg]:") stands whole inside its own box, none of its ink in the gap beside it.
TEST_F(DialogLayer, TheCoordinatePanelsLabelsStandWholeInTheirBoxes) {
  const CanvasOnScreen screen;
  ShownCanvas* w = screen.window;
  const auto pixel = [&](int x, int y) {
    std::lock_guard lock(w->canvas()->mutex());
    return w->canvas()->pixel(x, y);
  };
  std::array<float, 2> values{34.196f, 45.0f};
  const std::array<std::string, 2> labels{"R[mm]:", "Phi[Deg]:"};
  std::array<int, 2> lengths{};
  read_disp_data(PanelKind::Large, -0.98f, -0.89f, values, false, labels, false, true, false,
                 lengths);
  const platform::Rgba ink = grf::kGdColours[1];
  const auto boxed = [&](platform::Rgba c) {
    for (int k : {7, 8, 15, 16})
      if (c == grf::kGdColours[static_cast<std::size_t>(k)]) return true;
    return false;
  };
  // The rows of the labels' ink, and a row of the boxes above them.
  int top = -1, bottom = -1;
  for (int y = 600; y < 768; ++y)
    for (int x = 0; x < 1024; ++x)
      if (pixel(x, y) == ink) {
        if (top < 0) top = y;
        bottom = y;
      }
  ASSERT_GT(top, 604) << "the labels are drawn";
  const int above = top - 3;
  // The boxes along that row, left to right: label, value, label, value.
  std::vector<std::pair<int, int>> boxes;
  for (int x = 0; x < 1024; ++x) {
    if (!boxed(pixel(x, above))) continue;
    if (boxes.empty() || boxes.back().second != x - 1) boxes.push_back({x, x});
    boxes.back().second = x;
  }
  ASSERT_EQ(boxes.size(), 4u);
  std::array<std::pair<int, int>, 2> spans{{{1024, -1}, {1024, -1}}};
  for (int y = top; y <= bottom; ++y) {
    for (int x = 0; x < 1024; ++x) {
      if (pixel(x, y) != ink) continue;
      const bool second = x > boxes[1].second;
      auto& s = spans[second ? 1 : 0];
      s = {std::min(s.first, x), std::max(s.second, x)};
    }
  }
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(labels[k]);
    const auto& box = boxes[2 * k];
    ASSERT_GE(spans[k].second, 0);
    EXPECT_GT(spans[k].first, box.first) << "the label begins inside its box";
    EXPECT_LT(spans[k].second, box.second) << "the label ends inside its box";
  }
}

TEST_F(DialogLayer, LoggedInputsRecordAndReplay) {
  record();
  ev->type("7\r");
  int n = 12;
  input_int_gr("NNODES", "Nodes:", n, 1);
  EXPECT_EQ(n, 7);
  int shown = 5;
  input_int_gr("NSHOWN", "Shown:", shown, 2);
  ev->type("2");
  int answer = 1;
  input_num4(" Which law ?", 2, "linear  square  ", 8, answer);
  EXPECT_EQ(answer, 2);
  int five = 3;
  input_num4(" Too many", 5, "a b c d e ", 2, five);
  EXPECT_EQ(five, 3);
  EXPECT_EQ(recorded(),
            "MFBCON  1 22  1 80\n"
            "  NNODES        7 <RETURN>    1\n"
            "  NUM_2         2 <RETURN>    1\n");

  replay("  . NNODES        7 <RETURN>    1\n  . NUM_2         2 <RETURN>    1\n");
  const int asked = ev->asked;
  n = 12;
  input_int_gr("NNODES", "Nodes:", n, 1);
  answer = 1;
  input_num4(" Which law ?", 2, "linear  square  ", 8, answer);
  EXPECT_EQ(n, 7);
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(ev->asked, asked) << "nothing asked of the window";
}

TEST_F(DialogLayer, TheMeshSizeRowDuringAReplayKeepsTheLogPosition) {
  replay("  . NNODES        7 <RETURN>    1\n");
  state().grf.locator->draw_flag = 1;
  const int line = s().log_line_count;
  control().ctrl_word_block.set_real(kWordMeshFactor, 1.0f);
  show_mesh_size(2);
  EXPECT_EQ(s().log_line_count, line);
  EXPECT_TRUE(s().log_replaying);
  EXPECT_TRUE(ev->drew("80000"));
  EXPECT_FALSE(ev->drew("Quality %:"));
  ev->texts.clear();
  state().grf.locator->draw_flag = 0;
  show_mesh_size(2);
  EXPECT_TRUE(ev->texts.empty()) << "only while the draw flag is set";
}

TEST_F(DialogLayer, AReplayedEventThatDoesNotReadStopsTheReplay) {
  replay("%%GLOCAT:  abc def  1\n");
  ev->type("\r\r");  // the two message boxes
  float x = 5, y = 6;
  int key = 9;
  EXPECT_FALSE(g_new_locator_position(x, y, key));
  EXPECT_FALSE(s().log_replaying);
  EXPECT_EQ(key, 9);
  EXPECT_TRUE(ev->drew("You are may be in the wrong Co-system"));

  replay("MFPOSI    1 18 61 80\n%%GLOCAT:   0.1000000       0.2000000        -1\n");
  ASSERT_TRUE(g_new_locator_position(x, y, key));
  EXPECT_FLOAT_EQ(x, 0.1f);
  EXPECT_FLOAT_EQ(y, 0.2f);
  EXPECT_EQ(key, -1);
}

}  // namespace
}  // namespace dialog_layer_test
}  // namespace quelm::model

