// The graphics window: the kernel's screen device on this platform. Everything is drawn into a
// canvas of the screen's size (the off-screen picture); when an X display is given, a window
// of its own thread shows the canvas, and the locator waits there for a click or a key.
// Without a display the canvas is 1024 by 768 pixels (aspect ratio 4/3) and the locator
// answers at once.
//
// Coordinates: window coordinates (wx0 .. wx1, wy0 .. wy1) go to the viewport in normalised
// space, x from -1 to xr = 2A - 1 and y from -1 to 1 (A the aspect ratio), which fills the
// drawing area of Wd by Hd pixels, y upward.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "grf/gd_device.h"
#include "grf/window/gd_colour_table.h"
#include "platform/raster.h"
#include "platform/rgba_canvas.h"
#include "platform/x11_window.h"

namespace quelm::grf {

inline constexpr int kGdCanvasWidth = 1024;  // without a display
inline constexpr int kGdCanvasHeight = 768;
inline constexpr int kGdNoWindowKey = 46;    // the locator's key without a window
inline constexpr int kGdMaxPolygon = 19999;  // points of a filled polygon that are drawn
inline constexpr int kGdMaxText = 255;       // characters of a text that are drawn
inline constexpr int kGdMinFontHeight = 12;  // pixels
inline constexpr int kGdMaxPenWidth = 256;   // pixels; wider codes are drawn this wide

// The drawing area in a client area of cw by ch pixels: the largest of aspect ratio A, the
// full height when the client area is wider than A allows, else the full width.
void gd_drawing_area(int cw, int ch, double aspect, int& wd, int& hd);
// The pen width in pixels of a line-width code: (code >> 11) - 6 above 16383, else 0 (one
// pixel).
int gd_pen_width(int code);

class GdWindow : public GdDevice {
 public:
  struct Options {
    std::string display;             // the X display's name; empty: the canvas alone
    std::function<void()> on_close;  // the user closed the window (on the window thread)
  };

  explicit GdWindow(Options options);
  ~GdWindow() override;

  float init() override;
  void clear() override;
  void set_window(float wx0, float wx1, float wy0, float wy1) override;
  void set_viewport(float vx0, float vx1, float vy0, float vy1) override;
  void color(int index) override;
  void line_width(int code) override;
  void background(int index) override;
  void text_attributes(float width, float height, int hjust, int vjust) override;
  void polygon_attributes(int no_outline, int interior, int fill_colour) override;
  void marker_symbol(int symbol) override;
  void move(float x, float y) override;
  void draw(float x, float y) override;
  void marker(float x, float y) override;
  void text(std::string_view text) override;
  float text_width(std::string_view text) const override;
  void fill_polygon(int n, const float* x, const float* y) override;
  // Waits in the window for a click or key. While it waits, the window's wait property
  // (platform::kWaitProperty) holds the note "ax bx ay by": the pixel (px, py) of the window
  // is the point (ax px + bx, ay py + by) in window coordinates.
  bool get_locator(float& x, float& y, int& key) override;
  bool interactive() const override { return window_ != nullptr; }

  // Copies a picture of w by h pixels (red, green, blue, alpha bytes; rows from the top) into
  // the canvas with its top-left corner at pixel (x, y), unscaled and unblended, and shows it.
  void copy_picture(int x, int y, int w, int h, const unsigned char* rgba) override;

  // What the device has drawn, null before `init`; lock its mutex while reading it.
  const platform::Canvas* canvas() const { return canvas_; }
  // The window, null without a display.
  platform::X11Window* window() { return window_.get(); }
  // The drawing area (pixels), the window title and the font height (pixels).
  int area_width() const { return wd_; }
  int area_height() const { return hd_; }
  const std::string& title() const { return title_; }
  int font_height() const { return font_height_; }
  // The pixel position of a point in window coordinates (before truncation).
  void to_pixels(double x, double y, double& px, double& py) const;

 private:
  // A rectangle x0 .. x1, y0 .. y1.
  struct Box {
    double x0, x1, y0, y1;
  };
  void update_area();
  void update_transform();
  // Takes the window's current size and recomputes the mapping.
  void refit();
  platform::PixelPoint pixel_of(float x, float y) const;
  // Draws into the canvas under its lock, then lets the window show it.
  template <class Paint>
  void paint(Paint&& what);

  Options options_;
  std::string title_;
  std::unique_ptr<platform::X11Window> window_;
  std::unique_ptr<platform::Canvas> own_canvas_;  // without a window
  platform::Canvas* canvas_ = nullptr;
  double aspect_ = kSwitchedOffAspect;
  int wd_ = kGdCanvasWidth, hd_ = kGdCanvasHeight;
  double xr_ = 2 * kSwitchedOffAspect - 1;
  Box window_box_{-1, 1, -1, 1};
  Box viewport_{-1, 1, -1, 1};
  double ax_ = 1, bx_ = 0, ay_ = -1, by_ = 0;      // pixel = coordinate * a + b
  double iax_ = 1, ibx_ = 0, iay_ = -1, iby_ = 0;  // coordinate = pixel * ia + ib
  platform::PixelPoint pen_pos_;
  int colour_ = kGdWhite;
  platform::Pen pen_;
  platform::Rgba background_;
  int font_height_ = kGdMinFontHeight;
  int hjust_ = 1, vjust_ = 1;
  int no_outline_ = 1, interior_ = 0, fill_colour_ = 1;
  int marker_symbol_ = 1;
};

}  // namespace quelm::grf
