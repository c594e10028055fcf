#include "grf/window/gd_window.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/work_control.h"
#include "platform/bitmap_font.h"
#include "platform/console_screen.h"

namespace quelm::grf {

namespace {

constexpr int kThinCode = 16383;  // line-width codes up to this draw one pixel
constexpr double kFontScale = 1.35;
constexpr double kPixelLimit = 1 << 30;  // beyond this a coordinate is cut before truncation

// Truncates toward zero, as the pen position and the polygon points are.
int truncate_pixel(double v) {
  if (!(v == v)) return 0;  // not a number
  return static_cast<int>(std::clamp(v, -kPixelLimit, kPixelLimit));
}

platform::Rgba table_colour(int index) { return kGdColours[static_cast<std::size_t>(index)]; }

// Now and then while the window waits for a click or a key: a close request is acted on as in
// a key wait of the console, and a terminal that is gone takes the road of the end of its
// input, which a key wait finds by its read.
void window_wait_idle() {
  const platform::ConsoleState* console = state().platform.console.get();
  if (console == nullptr) return;
  if (console->idle_hook != nullptr) console->idle_hook();
  if (console->input_end_hook != nullptr && platform::sc_terminal_gone()) console->input_end_hook();
}

}  // namespace

void gd_drawing_area(int cw, int ch, double aspect, int& wd, int& hd) {
  if (ch > 0 && aspect < static_cast<double>(cw) / ch) {
    wd = static_cast<int>(ch * aspect + 0.5);
    hd = ch;
  } else {
    wd = cw;
    hd = static_cast<int>(cw / aspect + 0.5);
  }
}

int gd_pen_width(int code) {
  if (code <= kThinCode) return 0;
  return std::min((code >> 11) - 6, kGdMaxPenWidth);
}

GdWindow::GdWindow(Options options) : options_(std::move(options)) {
  title_ = "WinQUELM-" + std::to_string(::getpid());
}

GdWindow::~GdWindow() = default;

template <class Paint>
void GdWindow::paint(Paint&& what) {
  if (!canvas_) return;
  {
    std::lock_guard lock(canvas_->mutex());
    what(*canvas_);
  }
  if (window_) window_->show_changes();
}

float GdWindow::init() {
  if (canvas_) return static_cast<float>(aspect_);
  if (!options_.display.empty()) {
    std::string error;
    window_ =
        platform::X11Window::open({options_.display, title_, "WinQuelm", options_.on_close}, error);
    if (!window_) write_mess_local("Graphics window: " + error + "; drawing without a window");
  }
  if (window_) {
    canvas_ = &window_->canvas();
  } else {
    own_canvas_ =
        std::make_unique<platform::Canvas>(kGdCanvasWidth, kGdCanvasHeight, table_colour(kGdGrey));
    canvas_ = own_canvas_.get();
  }
  aspect_ = static_cast<double>(canvas_->width()) / canvas_->height();
  update_area();
  // The start of the window: normalised space filled, a margin of 5 % for the viewport, a
  // dark blue background, a white one-pixel pen.
  xr_ = 2 * aspect_ - 1;
  window_box_ = {-1, xr_, -1, 1};
  viewport_ = {-0.95, 0.95 * xr_, -0.95, 0.95};
  background_ = platform::Rgba{0, 0, 150};
  clear();
  color(kGdWhite);
  line_width(0);
  hjust_ = vjust_ = 1;
  polygon_attributes(1, 0, 1);
  marker_symbol(1);
  return static_cast<float>(aspect_);
}

void GdWindow::update_area() {
  if (!canvas_) return;
  int cw = canvas_->width(), ch = canvas_->height();
  if (window_) window_->client_size(cw, ch);
  gd_drawing_area(cw, ch, aspect_, wd_, hd_);
}

void GdWindow::update_transform() {
  const double wd = wd_, hd = hd_;
  const Box& w = window_box_;
  const Box& v = viewport_;
  ax_ = wd / (w.x1 - w.x0) / (xr_ + 1) * (v.x1 - v.x0);
  bx_ = (v.x0 + 1) * wd / (xr_ + 1) - ax_ * w.x0;
  ay_ = -hd / (w.y1 - w.y0) * 0.5 * (v.y1 - v.y0);
  by_ = (1 - v.y0) * hd * 0.5 - ay_ * w.y0;
  iax_ = 1 / ax_;
  ibx_ = -bx_ / ax_;
  iay_ = 1 / ay_;
  iby_ = -by_ / ay_;
}

void GdWindow::to_pixels(double x, double y, double& px, double& py) const {
  px = x * ax_ + bx_;
  py = y * ay_ + by_;
}

platform::PixelPoint GdWindow::pixel_of(float x, float y) const {
  double px = 0, py = 0;
  to_pixels(x, y, px, py);
  return {truncate_pixel(px), truncate_pixel(py)};
}

void GdWindow::clear() {
  if (!canvas_) return;
  update_area();
  if (window_) window_->resize(wd_, hd_);
  paint([&](platform::Canvas& c) { c.fill(background_); });
  update_transform();
}

void GdWindow::refit() {
  update_area();
  update_transform();
}

void GdWindow::set_window(float wx0, float wx1, float wy0, float wy1) {
  window_box_ = {wx0, wx1, wy0, wy1};
  refit();
}

void GdWindow::set_viewport(float vx0, float vx1, float vy0, float vy1) {
  viewport_ = {vx0, vx1, vy0, vy1};
  refit();
}

void GdWindow::color(int index) {
  colour_ = gd_kernel_colour(index) ? index : kGdBlack;
  pen_.colour = table_colour(colour_);
}

void GdWindow::line_width(int code) { pen_.width = gd_pen_width(code); }

void GdWindow::background(int index) {
  background_ = table_colour(gd_kernel_colour(index) ? index : kGdGrey);
}

void GdWindow::text_attributes(float width, float height, int hjust, int vjust) {
  hjust_ = hjust;
  vjust_ = vjust;
  const int h = std::abs(truncate_pixel(height * ay_ * kFontScale));
  font_height_ = std::max(h, kGdMinFontHeight);
}

void GdWindow::polygon_attributes(int no_outline, int interior, int fill_colour) {
  no_outline_ = no_outline;
  interior_ = interior;
  fill_colour_ = fill_colour;
}

void GdWindow::marker_symbol(int symbol) { marker_symbol_ = symbol; }

void GdWindow::move(float x, float y) { pen_pos_ = pixel_of(x, y); }

void GdWindow::draw(float x, float y) {
  const platform::PixelPoint to = pixel_of(x, y);
  paint([&](platform::Canvas& c) { platform::draw_line(c, pen_pos_, to, pen_); });
  pen_pos_ = to;
}

void GdWindow::marker(float x, float y) {
  using platform::draw_line;
  const platform::PixelPoint p = pixel_of(x, y);
  const int X = p.x, Y = p.y;
  const auto cross = [&](platform::Canvas& c, int d) {
    draw_line(c, {X - d, Y - d}, {X + d, Y + d}, pen_);
    draw_line(c, {X - d, Y + d}, {X + d, Y - d}, pen_);
  };
  const auto plus = [&](platform::Canvas& c, int d) {
    draw_line(c, {X - d, Y}, {X + d, Y}, pen_);
    draw_line(c, {X, Y - d}, {X, Y + d}, pen_);
  };
  paint([&](platform::Canvas& c) {
    switch (marker_symbol_) {
      case 1: {
        const platform::Rgba white = table_colour(kGdWhite);
        platform::draw_circle(c, p, 2, pen_, &white);
        break;
      }
      case 2:
        plus(c, 2);
        break;
      case 3:
        plus(c, 5);
        cross(c, 5);
        break;
      case 4:
        platform::draw_circle(c, p, 5, pen_, nullptr);
        break;
      case 5:
        cross(c, 5);
        break;
      default:
        break;
    }
  });
  pen_pos_ = p;
}

void GdWindow::text(std::string_view text) {
  text = text.substr(0, std::min<std::size_t>(text.size(), kGdMaxText));
  const int h = font_height_;
  const int w = platform::text_width(text, h);
  int left = pen_pos_.x;
  if (hjust_ == 2) left -= w / 2;
  if (hjust_ == 3) left -= w;
  // The reference point is the cell's bottom (1, and 2 moved down by half the height, so that
  // the text's middle lies on it) or its top (3).
  int top = pen_pos_.y - h;
  if (vjust_ == 2) top += h / 2;
  if (vjust_ == 3) top = pen_pos_.y;
  paint([&](platform::Canvas& c) { platform::draw_text(c, left, top, h, text, pen_.colour); });
}

float GdWindow::text_width(std::string_view text) const {
  text = text.substr(0, std::min<std::size_t>(text.size(), kGdMaxText));
  return static_cast<float>(std::abs(platform::text_width(text, font_height_) * iax_));
}

void GdWindow::fill_polygon(int n, const float* x, const float* y) {
  const int count = std::min(n, kGdMaxPolygon);
  if (count <= 0) return;
  std::vector<platform::PixelPoint> points(static_cast<std::size_t>(count));
  for (std::size_t k = 0; k < points.size(); ++k) points[k] = pixel_of(x[k], y[k]);
  const platform::Rgba fill =
      table_colour(gd_kernel_colour(fill_colour_) ? fill_colour_ : kGdWhite);
  paint([&](platform::Canvas& c) {
    if (interior_ != 0) platform::fill_polygon(c, points, fill);
    if (no_outline_ == 0) platform::draw_outline(c, points, pen_);
  });
}

void GdWindow::copy_picture(int x, int y, int w, int h, const unsigned char* rgba) {
  paint([&](platform::Canvas& c) { c.copy_in(x, y, w, h, rgba); });
}

bool GdWindow::get_locator(float& x, float& y, int& key) {
  if (!canvas_) return false;
  platform::PointerInput input;
  int px = pen_pos_.x, py = pen_pos_.y;
  // The window tells a driving tool how its pixels map to window coordinates.
  char mapping[160];
  std::snprintf(mapping, sizeof mapping, "%.17g %.17g %.17g %.17g", iax_, ibx_, iay_, iby_);
  // The wait acts on close requests as a key wait of the console does: a lost terminal ends
  // the run with the model saved also while a click or key in the window is awaited, whether
  // a hang-up signal came or not (a parent may withhold it).
  const platform::ConsoleState* console = state().platform.console.get();
  const bool watched =
      console != nullptr && (console->idle_hook != nullptr || console->input_end_hook != nullptr);
  if (window_ && window_->wait_input(input, mapping, watched ? window_wait_idle : nullptr)) {
    px = input.x;
    py = input.y;
    key = (input.buttons & platform::kLeftButton)    ? -1
          : (input.buttons & platform::kRightButton) ? -3
                                                     : input.key;
  } else {
    // The window was closed meanwhile: the close road takes over; without a window (or when
    // no close road is installed) the pen position comes back with the key for "no window".
    if (window_) {
      safe_point();
      window_->pointer(px, py);
    }
    key = kGdNoWindowKey;
  }
  x = static_cast<float>(px * iax_ + ibx_);
  y = static_cast<float>(py * iay_ + iby_);
  return true;
}

}  // namespace quelm::grf
