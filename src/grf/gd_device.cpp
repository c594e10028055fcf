// Dispatch of the screen-device operations to the installed device.
#include "grf/gd_device.h"

#include "base/program_state.h"

namespace quelm::grf {

// Dereferences the pointer in the program state, so that must be set before the first gd_* call.
GdState& gd_state() { return *state().grf.device; }

std::unique_ptr<GdDevice> gd_install(std::unique_ptr<GdDevice> device) {
  // The old device is moved out first; assigning over it would destroy it. The caller now owns it,
  // and its close() is not called here. The switched_off flag keeps its value, so a device
  // installed after gd_disable receives no calls.
  std::unique_ptr<GdDevice> old = std::move(gd_state().device);
  gd_state().device = std::move(device);
  return old;
}

namespace {

// The device that receives the call, or null when the operation is to return at once.
GdDevice* active() {
  // Looked up anew for each operation, so a device change takes effect with the next call. The
  // flag wins over an installed device.
  GdState& s = gd_state();
  return s.switched_off ? nullptr : s.device.get();
}

}  // namespace

// The device stays installed but is cut off: a gd_close after this no longer reaches it.
void gd_disable() { gd_state().switched_off = true; }

void gd_init(float& aspect) {
  GdDevice* d = active();
  // The output is set on both paths, so callers can use it without asking whether a device exists.
  aspect = d ? d->init() : kSwitchedOffAspect;
}

void gd_clear() { if (GdDevice* d = active()) d->clear(); }
void gd_set_window(float wx0, float wx1, float wy0, float wy1) {
  if (GdDevice* d = active()) d->set_window(wx0, wx1, wy0, wy1);
}
void gd_set_viewport(float vx0, float vx1, float vy0, float vy1) {
  if (GdDevice* d = active()) d->set_viewport(vx0, vx1, vy0, vy1);
}
void gd_color(int index) { if (GdDevice* d = active()) d->color(index); }
void gd_line_width(int code) { if (GdDevice* d = active()) d->line_width(code); }
void gd_background(int index) { if (GdDevice* d = active()) d->background(index); }
void gd_text_attributes(float width, float height, int hjust, int vjust) {
  if (GdDevice* d = active()) d->text_attributes(width, height, hjust, vjust);
}
void gd_polygon_attributes(int no_outline, int interior, int fill_colour) {
  if (GdDevice* d = active()) d->polygon_attributes(no_outline, interior, fill_colour);
}
void gd_marker_symbol(int symbol) { if (GdDevice* d = active()) d->marker_symbol(symbol); }
void gd_move(float x, float y) { if (GdDevice* d = active()) d->move(x, y); }
void gd_draw(float x, float y) { if (GdDevice* d = active()) d->draw(x, y); }
void gd_marker(float x, float y) { if (GdDevice* d = active()) d->marker(x, y); }
void gd_text(std::string_view text) { if (GdDevice* d = active()) d->text(text); }
float gd_text_width(std::string_view text) {
  const GdDevice* d = active();
  // 0 also stands for "no device", so a caller cannot take it as proof that the text is empty.
  return d != nullptr ? d->text_width(text) : 0.0f;
}
void gd_fill_polygon(int n, const float* x, const float* y) {
  if (GdDevice* d = active()) d->fill_polygon(n, x, y);
}
void gd_get_locator(float& x, float& y, int& key) {
  // Drops the device's answer; a caller that must tell an event from unchanged outputs uses
  // gd_locator_event.
  if (GdDevice* d = active()) d->get_locator(x, y, key);
}
bool gd_locator_event(float& x, float& y, int& key) {
  GdDevice* d = active();
  return d != nullptr && d->get_locator(x, y, key);
}
bool gd_interactive() {
  GdDevice* d = active();
  return d != nullptr && d->interactive();
}
void gd_begin_segment() { if (GdDevice* d = active()) d->begin_segment(); }
void gd_end_segment() { if (GdDevice* d = active()) d->end_segment(); }
void gd_flush() { if (GdDevice* d = active()) d->flush(); }
void gd_close() { if (GdDevice* d = active()) d->close(); }

}  // namespace quelm::grf
