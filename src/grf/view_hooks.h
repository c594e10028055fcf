// What the graphics kernel asks of the layers above it: the message box of a refused zoom, the
// redraw of the model view after a window change, the parameter file that keeps the window,
// and the input log that records and replays pointer picks. The program installs its own; the
// defaults here are what the kernel can do alone (a message line instead of a box, the picture
// redrawn without axes and inset, no parameter file, no input log).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace quelm::grf {

class ViewHooks {
 public:
  virtual ~ViewHooks() = default;
  // Shows the text with the single choice OK.
  virtual void message_ok(std::string_view text);
  // Closes the small inset view beside the model when it is open.
  virtual void close_inset_view();
  // Redraws the model view after a window change; clear not 0 clears the screen first.
  virtual void draw_view_frame(int clear);
  // Writes the parameter file of the run.
  virtual void save_par() {}
  // Reads the parameter file of the run again.
  virtual void rest_par() {}
  // A pending graphics record of the input log being replayed ("GLOCAT: " and the values);
  // false when none.
  virtual bool logged_locator(std::string& record) { return false; }
  // Hands a graphics record to the input log being written.
  virtual void log_locator(std::string_view record) {}

  // What the locator of the dialogs runs from the layers above it. The graphics parameter mask
  // (its key 9):
  virtual void graphics_menu() {}
  // A picked point snapped to a geometry point or the grid (status: the result code), and
  // moved to the nearest geometry point alone:
  virtual void snap_point(float& x, float& y, int& status, int pick_mode) {}
  virtual void geom_point_near(float& x, float& y, int& status, int pick_mode) {}
  // The x/y <-> r/ph toggle of the coordinate display:
  virtual void toggle_coordinates() {}
  // Every node and geometry point moved by minus (px, py):
  virtual void shift_model_origin(float px, float py) {}
  // The flux lines with the stored settings:
  virtual void draw_flux_lines() {}
  // The CAD exchange dialog in `mode` (3: the model contour exported); its status, 0 when it
  // ran (the default, without the dialog: 1).
  virtual int cad_exchange(int) { return 1; }
};

ViewHooks& view_hooks();
// Installs hooks (null: the defaults); returns the ones they replace.
std::unique_ptr<ViewHooks> install_view_hooks(std::unique_ptr<ViewHooks> hooks);

}  // namespace quelm::grf
