// The screen device of the graphics kernel: the `gd_*` operations that every primitive of the
// kernel calls. The operations forward to the device installed in the kernel's state: the
// graphics window when one can be shown, otherwise the switched-off device, whose every
// operation returns at once (`gd_init` returning the aspect ratio 4/3). Tests install a device
// of their own to see the calls.
#pragma once

#include <memory>
#include <string_view>

namespace quelm::grf {

inline constexpr float kSwitchedOffAspect = 4.0f / 3.0f;

// One screen device. Coordinates are window coordinates; colours are the kernel's indices.
class GdDevice {
 public:
  virtual ~GdDevice() = default;
  // Starts the device; returns its aspect ratio (width over height).
  virtual float init() { return kSwitchedOffAspect; }
  virtual void clear() {}
  virtual void set_window(float wx0, float wx1, float wy0, float wy1) {}
  virtual void set_viewport(float vx0, float vx1, float vy0, float vy1) {}
  virtual void color(int index) {}
  virtual void line_width(int code) {}
  virtual void background(int index) {}
  virtual void text_attributes(float width, float height, int hjust, int vjust) {}
  virtual void polygon_attributes(int no_outline, int interior, int fill_colour) {}
  virtual void marker_symbol(int symbol) {}
  virtual void move(float x, float y) {}
  virtual void draw(float x, float y) {}
  virtual void marker(float x, float y) {}
  virtual void text(std::string_view text) {}
  // The width of the text as `text` draws it with the current attributes, in window
  // coordinates; 0 when the device draws no characters of its own (their width is unknown).
  virtual float text_width(std::string_view text) const { return 0.0f; }
  virtual void fill_polygon(int n, const float* x, const float* y) {}
  // Copies a picture of w by h RGBA pixels (rows from the top), unscaled, with its top left
  // corner at pixel (x, y) of the device; a device without pixels shows nothing.
  virtual void copy_picture(int x, int y, int w, int h, const unsigned char* rgba) {}
  // Waits for a click or key; returns false (outputs unchanged) when the device cannot wait.
  virtual bool get_locator(float& x, float& y, int& key) { return false; }
  // True when a user can answer in the device (a window on a display): the dialogs of the
  // graphics window wait for its events only then.
  virtual bool interactive() const { return false; }
  virtual void begin_segment() {}
  virtual void end_segment() {}
  virtual void flush() {}
  virtual void close() {}
};

// The driver's state: the switched-off flag and the installed device.
struct GdState {
  bool switched_off = false;
  std::unique_ptr<GdDevice> device;  // null: the switched-off device
};

GdState& gd_state();

// Installs a device (null: the switched-off device); returns the one it replaces.
std::unique_ptr<GdDevice> gd_install(std::unique_ptr<GdDevice> device);

// The operations. Every one except `gd_disable` returns at once when the device is switched
// off; `gd_init` then returns 4/3 and `gd_get_locator` leaves its outputs unchanged.
void gd_disable();
void gd_init(float& aspect);
void gd_clear();
void gd_set_window(float wx0, float wx1, float wy0, float wy1);
void gd_set_viewport(float vx0, float vx1, float vy0, float vy1);
void gd_color(int index);
void gd_line_width(int code);
void gd_background(int index);
void gd_text_attributes(float width, float height, int hjust, int vjust);
void gd_polygon_attributes(int no_outline, int interior, int fill_colour);
void gd_marker_symbol(int symbol);
void gd_move(float x, float y);
void gd_draw(float x, float y);
void gd_marker(float x, float y);
void gd_text(std::string_view text);
float gd_text_width(std::string_view text);
void gd_fill_polygon(int n, const float* x, const float* y);
void gd_get_locator(float& x, float& y, int& key);
// The same, telling whether an event came (false: outputs unchanged).
bool gd_locator_event(float& x, float& y, int& key);
// True when the installed device can deliver a user's events (a window is shown).
bool gd_interactive();
void gd_begin_segment();
void gd_end_segment();
void gd_flush();
void gd_close();

}  // namespace quelm::grf
