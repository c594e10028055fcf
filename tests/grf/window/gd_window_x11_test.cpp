// The graphics window on a virtual X display (Xvfb), driven by xdotool: what the window shows,
// its size, the locator's clicks and keys, and its closing. Skipped when the tools are absent.
#include <gtest/gtest.h>

#ifdef QUELM_HAVE_X11

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "grf/gd_device.h"
#include "grf/window/gd_picture.h"
#include "grf/window/gd_window.h"
#include "grf/grf_directory.h"
#include "grf/view_state.h"
#include "io/files/run_scratch.h"
#include "model/previews/template_previews.h"
#include "picture_pixels.h"
#include "support/virtual_display.h"

namespace quelm::grf {
namespace {

using namespace std::chrono_literals;

using quelm::test::on_path;
using quelm::test::VirtualDisplay;

// What a window manager sends when the user closes the window.
void ask_to_close(const std::string& display, unsigned long id) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = id;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, id, False, NoEventMask, &e);
  XCloseDisplay(d);
}

class GdWindowOnX : public testing::Test {
 protected:
  void SetUp() override {
    if (!on_path("Xvfb") || !on_path("xdotool")) GTEST_SKIP() << "Xvfb or xdotool not installed";
    screen = std::make_unique<VirtualDisplay>();
    ASSERT_FALSE(screen->name().empty()) << "Xvfb did not start";
    auto device = std::make_unique<GdWindow>(
        GdWindow::Options{screen->name(), [this] { closed_by_user = true; }});
    dev = device.get();
    gd_install(std::move(device));
    gd_init(aspect);
    ASSERT_NE(dev->window(), nullptr);
    id = dev->window()->window_id();
    x = XOpenDisplay(screen->name().c_str());
    ASSERT_NE(x, nullptr);
  }

  void TearDown() override {
    gd_install(nullptr);  // the window thread ends before its display does
    if (x) XCloseDisplay(x);
    screen.reset();
  }

  // The pixels of the drawing area as the X server shows them, against the canvas.
  int differing_pixels() {
    dev->window()->sync();
    const int w = dev->area_width(), h = dev->area_height();
    XImage* image = XGetImage(x, id, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h),
                              AllPlanes, ZPixmap);
    if (!image) return -1;
    int differ = 0;
    std::lock_guard lock(dev->canvas()->mutex());
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const unsigned long p = XGetPixel(image, i, j);
        const platform::Rgba c = dev->canvas()->pixel(i, j);
        differ += ((p >> 16) & 0xff) != c.r || ((p >> 8) & 0xff) != c.g || (p & 0xff) != c.b;
      }
    XDestroyImage(image);
    return differ;
  }

  void window_size(int& w, int& h) {
    dev->window()->sync();
    XWindowAttributes a{};
    XGetWindowAttributes(x, id, &a);
    w = a.width;
    h = a.height;
  }

  // Calls the locator while xdotool repeats the input every 100 ms until the locator has it
  // (an input that comes before the locator waits is dropped, as it should be). After 20 s
  // without an answer the window is closed, which ends the wait.
  void locate(const std::vector<std::string>& input, float& lx, float& ly, int& key) {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::thread driver([&] {
      const auto deadline = std::chrono::steady_clock::now() + 20s;
      std::unique_lock lock(m);
      while (!done && std::chrono::steady_clock::now() < deadline) {
        lock.unlock();
        screen->xdotool(input);
        lock.lock();
        cv.wait_for(lock, 100ms, [&] { return done; });
      }
      if (!done) ask_to_close(screen->name(), id);
    });
    gd_get_locator(lx, ly, key);
    {
      std::lock_guard lock(m);
      done = true;
    }
    cv.notify_all();
    driver.join();
    dev->window()->sync();  // inputs that came late are dropped before the next request
  }

  std::unique_ptr<VirtualDisplay> screen;
  GdWindow* dev = nullptr;
  float aspect = 0;
  unsigned long id = 0;
  Display* x = nullptr;
  std::atomic<bool> closed_by_user = false;
};

void draw_a_picture() {
  gd_color(3);
  gd_move(-0.9f, -0.9f);
  gd_draw(1.5f, 0.8f);
  gd_line_width(18432);
  gd_color(1);
  gd_draw(0.2f, -0.7f);
  gd_polygon_attributes(0, 1, 12);
  const float px[] = {-0.5f, 0.5f, 0.0f, -0.6f, 0.6f}, py[] = {-0.5f, -0.5f, 0.6f, 0.1f, 0.1f};
  gd_fill_polygon(5, px, py);
  gd_line_width(0);
  for (int symbol = 1; symbol <= 5; ++symbol) {
    gd_marker_symbol(symbol);
    gd_marker(-0.8f + 0.2f * static_cast<float>(symbol), 0.85f);
  }
  gd_text_attributes(0, 0.05f, 2, 2);
  gd_move(0.4f, -0.3f);
  gd_text("WinQUELM window 1.35");
}

TEST_F(GdWindowOnX, TheWindowShowsTheCanvasAndRepaintsWhenUncovered) {
  EXPECT_FLOAT_EQ(aspect, 4.0f / 3.0f) << "the screen of 1024 by 768";
  char* title = nullptr;
  ASSERT_TRUE(XFetchName(x, id, &title));
  EXPECT_EQ(std::string(title), dev->title());
  XFree(title);
  int w = 0, h = 0;
  window_size(w, h);
  EXPECT_EQ(w, dev->area_width());
  EXPECT_EQ(h, dev->area_height());

  draw_a_picture();
  EXPECT_EQ(differing_pixels(), 0);
  // Cleared behind the window's back (as when covered), then exposed: repainted from the canvas.
  XClearArea(x, id, 0, 0, 0, 0, False);
  XSync(x, False);
  EXPECT_GT(differing_pixels(), 1000) << "the clear took";
  XClearArea(x, id, 0, 0, 0, 0, True);
  XSync(x, False);
  EXPECT_EQ(differing_pixels(), 0);
}

TEST_F(GdWindowOnX, TheNextClearFitsTheWindowToTheAspectRatio) {
  struct Case {
    int cw, ch;  // the size the user gives the window
    int wd, hd;  // the drawing area and the window after the next clear
  } cases[] = {{1000, 576, 768, 576}, {600, 576, 600, 450}, {800, 600, 800, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cw) + "x" + std::to_string(c.ch));
    XResizeWindow(x, id, static_cast<unsigned>(c.cw), static_cast<unsigned>(c.ch));
    XSync(x, False);
    dev->window()->sync();
    gd_clear();
    EXPECT_EQ(dev->area_width(), c.wd);
    EXPECT_EQ(dev->area_height(), c.hd);
    int w = 0, h = 0;
    window_size(w, h);
    EXPECT_EQ(w, c.wd);
    EXPECT_EQ(h, c.hd);
    draw_a_picture();
    EXPECT_EQ(differing_pixels(), 0);
  }
}

TEST_F(GdWindowOnX, APictureStandsAt100By25InTheWindowWhateverItsSize) {
  const DecodedPicture picture = decode_picture(gd_find_picture("img_magrotorfc").png);
  const int sizes[][2] = {{1000, 576}, {600, 576}, {300, 200}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    XResizeWindow(x, id, static_cast<unsigned>(size[0]), static_cast<unsigned>(size[1]));
    XSync(x, False);
    dev->window()->sync();
    gd_clear();
    gd_show_picture("img_magrotorfc");
    EXPECT_EQ(differing_pixels(), 0) << "the window shows the canvas";
    std::lock_guard lock(dev->canvas()->mutex());
    EXPECT_EQ(misplaced_pixels(*dev->canvas(), picture, 100, 25, platform::Rgba{0, 0, 150}), 0);
  }
}

TEST_F(GdWindowOnX, ATemplateSketchShowsInTheWindowAsOnTheCanvas) {
  g_init_f(0, "BASE", io::run_scratch_dir() + "PREVIEWX");
  view().graphics_on = 1;
  for (const char* name : {"HOLE_TEETH", "ROT_HSM"}) {
    SCOPED_TRACE(name);
    model::previews::draw_template_preview(name);
    EXPECT_EQ(differing_pixels(), 0);
    // The sketch drew: many pixels of the canvas are not the window's white or blue
    // background.
    int drawn = 0;
    {
      std::lock_guard lock(dev->canvas()->mutex());
      const platform::Rgba corner = dev->canvas()->pixel(0, 0);
      for (int j = 0; j < dev->area_height(); ++j)
        for (int i = 0; i < dev->area_width(); ++i) {
          const platform::Rgba c = dev->canvas()->pixel(i, j);
          drawn += c.r != corner.r || c.g != corner.g || c.b != corner.b;
        }
    }
    EXPECT_GT(drawn, 1000);
  }
  g_close_library();
}

TEST_F(GdWindowOnX, TheLocatorReturnsClicksAndKeysWithThePointMapped) {
  struct Case {
    std::vector<std::string> input;
    int key;
    double px, py;  // where the pointer is, in pixels
  } cases[] = {
      {{"mousemove", "--window", "", "200", "100", "click", "1"}, -1, 200, 100},
      {{"mousemove", "--window", "", "640", "33", "click", "3"}, -3, 640, 33},
      {{"mousemove", "--window", "", "300", "200", "key", "a"}, 97, 300, 200},
      {{"mousemove", "--window", "", "10", "500", "key", "Down"}, 401, 10, 500},
      {{"mousemove", "--window", "", "11", "501", "key", "Up"}, 400, 11, 501},
      {{"mousemove", "--window", "", "12", "502", "key", "Right"}, 403, 12, 502},
      {{"mousemove", "--window", "", "13", "503", "key", "Z"}, 90, 13, 503},
  };
  gd_set_window(0, 100, 0, 50);
  for (Case& c : cases) {
    c.input[2] = std::to_string(id);
    SCOPED_TRACE(c.input.back());
    float lx = 0, ly = 0;
    int key = 0;
    locate(c.input, lx, ly, key);
    EXPECT_EQ(key, c.key);
    double px = 0, py = 0;
    dev->to_pixels(lx, ly, px, py);
    EXPECT_NEAR(px, c.px, 1e-2);
    EXPECT_NEAR(py, c.py, 1e-2);
  }
}

TEST_F(GdWindowOnX, ClosingTheWindowCallsTheCloseRoadAndEndsAWaitingLocator) {
  std::thread user([this] { ask_to_close(screen->name(), id); });
  float lx = 0, ly = 0;
  int key = 0;
  gd_get_locator(lx, ly, key);
  user.join();
  EXPECT_TRUE(closed_by_user);
  EXPECT_TRUE(dev->window()->closed());
  EXPECT_EQ(key, kGdNoWindowKey) << "no close road is installed here: the locator goes on";
  // Drawing goes on into the canvas.
  gd_clear();
  gd_move(0, 0);
  gd_draw(1, 1);
}

}  // namespace
}  // namespace quelm::grf

#else

TEST(GdWindowOnX, NeedsX11) { GTEST_SKIP() << "built without X11"; }

#endif
