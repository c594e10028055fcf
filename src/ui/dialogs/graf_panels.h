// The panels of the graphics parameter mask MFPARA: co-system, element factor and pick
// distance; the window; the inset view; the input device. Each handler fills its panel's values
// from the program state in mode 1 and applies them in any other mode; the menu that shows the
// mask edits the fields. Also the redraw after the panels were applied and the x/y <-> r/ph
// key of the locator.
#pragma once

#include <array>

namespace quelm::ui {

inline constexpr int kPanelShow = 1;
inline constexpr int kPanelApply = 2;

// The PARAMETERS panel: DFACT, the element shrink factor, and DMAX, the pick distance in per
// cent (50 times `max_dist`).
struct GrafParamFields {
  float dfact = 1.0f;
  float dmax = 0.6f;
};
// COSYS is the co-system + 1 (1 x/y, 2 r/z, 3 r/ph). Showing resets a co-system outside 0..2 to
// x/y and a pick distance below 0.001 to 0.012. Applying a new co-system erases the axes and
// draws those of the new one; the parameter file is written.
void graf_param_panel(int mode, int& cosys, GrafParamFields& fields);

// The window actions of the WINDOW panel.
inline constexpr int kWindowZoom = 9;      // zoom to the picked rectangle
inline constexpr int kWindowSet = 10;      // the typed window
inline constexpr int kWindowPrevious = 11;  // back to the window before
// The window fields in millimetres.
struct GrafWindowFields {
  float x_min = 0.0f, x_max = 0.0f, y_min = 0.0f, y_max = 0.0f;
};
using PanelPoint = std::array<float, 2>;  // x, y in m
// Showing: `action` the number of windows on the zoom stack, the fields the window as shown
// (without the stretch to the screen's aspect). Applying `action`: 9 zooms to the rectangle of
// the two points; 10 sets the typed window as it is (status 0); 11 goes back to the window
// before; any other blows up the rectangle, or, when it is smaller than 1 % of the window, an
// area of 5 % of the window about the first point. A zoom that fails shows
// " Mismatching display window !! ".
void graf_window_panel(int mode, int& action, GrafWindowFields& window, const PanelPoint& first,
                       const PanelPoint& second, int& status);

// The ZOOM panel: 1 while the inset view is open. Applying 1 opens it about (x, y), anything
// else closes it.
void graf_zoom_panel(int mode, int& zoomfl, float x, float y);

// The INPUT DEVICE panel: LOCINP the device (0 tablet, 1 pointer, 2 keyboard), LOTERM the
// coordinate correction (1 on). Showing reads the parameter file first; applying sets the
// locator mode for the tablet or the pointer and writes the parameter file.
void graf_device_panel(int mode, int& locinp, int& loterm);

// After the panels were applied: the locator mode from the device, the model view window on the
// kernel (when it has an extent above 0.001), the background colour, the inset view closed;
// in the polar co-system the view words of the multi-position control.
void graf_window_redraw();

// The x/y <-> r/ph key of the locator: re-reads the parameter file; in r/z nothing more,
// otherwise the co-system toggles between x/y and r/ph with its axes, and the parameter file is
// written.
void reset_view_par();

}  // namespace quelm::ui
