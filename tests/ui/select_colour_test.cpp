// The colour field COL in its modes, the colour box of the graphics parameter mask laid over
// another mask, the colour-set mask and the colour set it applies.
#include "ui/select_colour.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "calc/fieldplot/colour_settings.h"
#include "grf/grf_fixture.h"
#include "grf/grf_state.h"
#include "grf/plot_settings.h"
#include "grf/view_hooks.h"
#include "grf/view_state.h"
#include "model/diagram/diagram_frame.h"
#include "msk/mask_front.h"
#include "platform/terminal_device.h"
#include "support/fake_terminal.h"

namespace quelm::ui {
namespace select_colour_test {

using quelm::test::screen_row;

constexpr const char* kDown = "\x1b[B";
constexpr const char* kUp = "\x1b[A";

std::string repeat(const char* key, int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += key;
  return keys;
}

// The cells of the COLOUR box's field on MFPARA.
std::string colour_cells() { return screen_row(21).substr(44, 13); }

TEST(ColourField, ShowBlankAndAnUnknownModeOnTheFieldOfTheMask) {
  auto term = quelm::test::install_fake_terminal();
  msk::open_mask("MFPARA", 0);
  struct Case {
    int mode, colour;
    std::string cells;
  };
  const Case cases[] = {
      {kColourShow, 4, " blue        "},
      {kColourBlank, 13, std::string(13, ' ')},  // blanked, the colour kept
      {kColourShow, 13, " medium blue "},
      {3, 2, " medium blue "},  // nothing at all
      {-2, 2, " medium blue "},
  };
  for (const Case& c : cases) {
    int colour = c.colour;
    select_colour(c.mode, colour);
    EXPECT_EQ(colour, c.colour) << c.mode;
    EXPECT_EQ(colour_cells(), c.cells) << c.mode;
  }
  int pair = 2;
  select_colour_pair(kColourShow, pair);
  EXPECT_EQ(colour_cells(), " green/yellow");
  EXPECT_TRUE(term->input.empty());
}

TEST(ColourField, ChoosingAsksOnRow23AndReturnsTheColourShown) {
  auto term = quelm::test::install_fake_terminal();
  msk::open_mask("MFPARA", 0);
  int colour = 2;
  term->output.clear();
  term->type(" \r");  // one step on from green
  select_colour(kColourChoose, colour);
  EXPECT_EQ(colour, 3);
  EXPECT_EQ(colour_cells(), " yellow      ");
  EXPECT_NE(term->output.find(" Select the colour:"), std::string::npos);
  EXPECT_EQ(screen_row(23), std::string(80, ' '));
  EXPECT_TRUE(term->input.empty());
}

TEST(ColourField, OnThePanelTheColourBoxLiesOverTheMaskThatComesBack) {
  auto term = quelm::test::install_fake_terminal();
  msk::open_mask("MFSMTX", 0);
  const std::string row21 = screen_row(21);
  int colour = 16;
  term->type(" \r");  // wraps round to red
  select_colour(kColourChooseOnPanel, colour);
  EXPECT_EQ(colour, 1);
  std::string name;
  int placement = -1;
  msk::get_mask_on_screen(name, placement);
  EXPECT_EQ(name, "MFSMTX");
  EXPECT_EQ(placement, 0);
  EXPECT_EQ(screen_row(21), row21);
  EXPECT_TRUE(term->input.empty());
}

// Counts what the colour set asks of the program, and the points colour at each redraw.
class ColourHooks : public grf::ViewHooks {
 public:
  int frames = 0, saves = 0, reads = 0;
  std::vector<int> points_at_frame;
  void draw_view_frame(int) override {
    ++frames;
    points_at_frame.push_back(calc::colour_set_var(2));
  }
  void save_par() override { ++saves; }
  void rest_par() override { ++reads; }
};

class ColourSet : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    auto h = std::make_unique<ColourHooks>();
    hooks = h.get();
    grf::install_view_hooks(std::move(h));
  }
  void TearDown() override {
    grf::install_view_hooks(nullptr);
    KernelTest::TearDown();
  }
  ColourHooks* hooks = nullptr;
};

TEST_F(ColourSet, GetApplyAndSaveModes) {
  calc::ColourSet c{};
  calc::colour_set(calc::kColourSetGet, c);
  EXPECT_EQ(hooks->reads, 1);
  // The start values: white background, green lines, dark red boundary conditions, red x/y lines.
  EXPECT_EQ(c[0], 7);
  EXPECT_EQ(c[2], 2);
  EXPECT_EQ(c[10], 10);
  EXPECT_EQ(c[13], 1);

  grf::view().colour_table[3] = 33;  // colour 4 is drawn in kernel colour 33
  c[1] = 4;
  calc::colour_set(calc::kColourSetApply, c);
  EXPECT_EQ(calc::colour_set_var(2), 33);
  EXPECT_EQ(grf::colour_var(grf::kColourGeometry), 33);
  EXPECT_EQ(hooks->frames, 0);  // the background stayed white
  EXPECT_TRUE(grf::test::logged_calls(calls, "background").empty());

  c[0] = 8;
  c[7] = 3;   // contour
  c[10] = 5;  // boundary conditions
  c[14] = 6;  // x/y axes
  calc::colour_set(calc::kColourSetSave, c);
  EXPECT_EQ(hooks->frames, 1);
  EXPECT_EQ(grf::view().background_colour, 8);
  EXPECT_EQ(grf::test::logged_calls(calls, "background"), (std::vector<std::string>{"background 8"}));
  EXPECT_EQ(grf::se_outline_colour(), 3);
  EXPECT_EQ(grf::view().locator_colour, 5);  // the locator marks
  EXPECT_EQ(hooks->saves, 1);
  EXPECT_EQ(model::plot_state().plot_bg, 8);
  EXPECT_EQ(model::plot_state().plot_colour, 6);

  c[1] = 9;
  calc::colour_set(7, c);
  EXPECT_EQ(calc::colour_set_var(2), 33);
  EXPECT_EQ(hooks->saves, 1);
}

class SetColourMask : public ColourSet {
 protected:
  void SetUp() override {
    ColourSet::SetUp();
    term = quelm::test::install_fake_terminal();
    msk::open_mask("MFMENU", 0);
  }
  std::shared_ptr<quelm::test::FakeTerminalData> term;
};

// A terminal that notes the points colour as each key is read.
class SnoopingTerminal final : public platform::TerminalDevice {
 public:
  SnoopingTerminal(std::shared_ptr<quelm::test::FakeTerminalData> data, std::vector<int>& seen)
      : data_(std::move(data)), seen_(seen) {}
  void begin() override {}
  void end() override {}
  void write(std::string_view bytes) override { data_->output.append(bytes); }
  bool flush() override { return true; }
  int read_byte(int timeout_ms) override {
    if (data_->input.empty()) return timeout_ms < 0 ? platform::kReadEnd : platform::kReadTimeout;
    seen_.push_back(calc::colour_set_var(2));
    const int c = data_->input.front();
    data_->input.pop_front();
    return c;
  }
  bool utf8() const override { return true; }

 private:
  std::shared_ptr<quelm::test::FakeTerminalData> data_;
  std::vector<int>& seen_;
};

TEST_F(SetColourMask, ASingleColourWaitsForTheBackgroundAndReturnSavesTheSet) {
  std::vector<int> seen;
  platform::sc_set_device(std::make_unique<SnoopingTerminal>(term, seen));
  const std::string points = repeat(kDown, 2) + "\r" + " \r";
  term->type(points);  // POINTS: black -> dark blue
  term->type(std::string(kUp) + "\r" + " \r");  // BCKGND: white -> black, applied
  term->type(repeat(kDown, 15) + "\r");         // RETURN
  fem_setcol();
  EXPECT_TRUE(term->input.empty());
  EXPECT_EQ(hooks->reads, 1);
  // Back in the menu after POINTS the colour was not taken yet; the background took it along.
  ASSERT_GT(seen.size(), points.size());
  EXPECT_EQ(seen[points.size()], 8);
  EXPECT_EQ(hooks->points_at_frame, (std::vector<int>{9}));
  EXPECT_EQ(grf::view().background_colour, 8);
  EXPECT_EQ(grf::colour_var(grf::kColourGeometry), 9);
  EXPECT_EQ(hooks->saves, 1);
  EXPECT_EQ(grf::se_outline_colour(), 8);             // the contour colour
  EXPECT_EQ(grf::view().locator_colour, 10);  // the boundary-condition colour
  std::string name;
  int placement = 0;
  msk::get_mask_on_screen(name, placement);
  EXPECT_EQ(name, "MFSETCOL");
  EXPECT_EQ(placement, 17);
}

TEST_F(SetColourMask, WhiteOnWhiteDoesNotRedrawAndAllAppliesTheGroup) {
  term->type(std::string(kDown) + "\r" + "\r");  // BCKGND: white kept
  term->type(std::string(kUp) + "\r");            // ALL
  term->type(" \r" + repeat("\r", 14));          // background on to black, the rest kept
  term->type(repeat(kDown, 16) + "\r");           // RETURN
  fem_setcol();
  EXPECT_TRUE(term->input.empty());
  EXPECT_EQ(hooks->frames, 1);  // only once the group made the background black
  EXPECT_EQ(grf::view().background_colour, 8);
  EXPECT_EQ(grf::colour_var(grf::kColourNcGeometry), 2);
  EXPECT_EQ(hooks->saves, 1);
}

}  // namespace select_colour_test
}  // namespace quelm::ui
