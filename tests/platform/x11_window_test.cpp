// The X11 window on a virtual X display, driven by xdotool: a waiting caller gets the click or
// key with its pixel position, the wait property says when a click is taken and what the
// caller notes with it, and a click while nobody waits is dropped. Skipped without the tools.
#include <gtest/gtest.h>

#ifdef QUELM_HAVE_X11

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/x11_window.h"
#include "support/virtual_display.h"

namespace quelm::platform {
namespace x11_window_test {
namespace {

class X11WindowOnX : public testing::Test {
 protected:
  void SetUp() override {
    if (!test::on_path("Xvfb") || !test::on_path("xdotool"))
      GTEST_SKIP() << "Xvfb or xdotool not installed";
    screen = std::make_unique<test::VirtualDisplay>();
    ASSERT_FALSE(screen->name().empty()) << "Xvfb did not start";
    std::string error;
    window = X11Window::open({screen->name(), "x11 window test", "WinQuelm", {}}, error);
    ASSERT_NE(window, nullptr) << error;
    id = window->window_id();
  }
  void TearDown() override {
    window.reset();  // the window thread ends before its display does
    screen.reset();
  }

  // The input that a caller waiting with `note` gets from the xdotool commands, given once the
  // window says that it waits (as the `count`th wait).
  PointerInput given(const std::vector<std::string>& commands, const std::string& note,
                     long count) {
    PointerInput input;
    bool got = false;
    std::thread caller([&] { got = window->wait_input(input, note); });
    const test::WindowWait w = test::next_window_wait(*screen, id, count - 1);
    EXPECT_EQ(w.count, count);
    EXPECT_EQ(w.note, note);
    if (w.count == count) {
      std::vector<std::string> args = {"mousemove", "--window", std::to_string(id)};
      args.insert(args.end(), commands.begin(), commands.end());
      EXPECT_TRUE(screen->xdotool(args));
    }
    caller.join();
    EXPECT_TRUE(got);
    return input;
  }

  std::unique_ptr<test::VirtualDisplay> screen;
  std::unique_ptr<X11Window> window;
  unsigned long id = 0;
};

TEST_F(X11WindowOnX, AWaitingCallerGetsTheClickOrKeyThatTheWaitPropertyAskedFor) {
  EXPECT_EQ(test::window_wait(*screen, id).count, 0) << "no wait before the first";
  struct Case {
    std::vector<std::string> commands;
    int x, y, buttons, key;
  } cases[] = {
      {{"40", "30", "click", "1"}, 40, 30, kLeftButton, 0},
      {{"500", "17", "click", "3"}, 500, 17, kRightButton, 0},
      {{"7", "8", "key", "q"}, 7, 8, 0, 'q'},
      {{"9", "10", "key", "period"}, 9, 10, 0, '.'},
      {{"11", "12", "key", "Left"}, 11, 12, 0, kKeyLeft},
  };
  long count = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands.back());
    ++count;
    const std::string note = "0.001 -0.5 -0.001 0.25 wait " + std::to_string(count);
    const PointerInput input = given(c.commands, note, count);
    EXPECT_EQ(input.x, c.x);
    EXPECT_EQ(input.y, c.y);
    EXPECT_EQ(input.buttons, c.buttons);
    EXPECT_EQ(input.key, c.key);
    const test::WindowWait after = test::window_wait(*screen, id);
    EXPECT_EQ(after.count, count);
    EXPECT_FALSE(after.waiting) << "the wait is over once the caller has the input";
  }
}

TEST_F(X11WindowOnX, AClickWhileNobodyWaitsIsDropped) {
  ASSERT_TRUE(screen->xdotool({"mousemove", "--window", std::to_string(id), "60", "70", "click", "1"}));
  window->sync();  // the click has come and gone
  const PointerInput input = given({"80", "90", "click", "1"}, "", 1);
  EXPECT_EQ(input.x, 80);
  EXPECT_EQ(input.y, 90);
}

}  // namespace
}  // namespace x11_window_test
}  // namespace quelm::platform

#else

TEST(X11WindowOnX, NeedsX11) { GTEST_SKIP() << "built without X11"; }

#endif
