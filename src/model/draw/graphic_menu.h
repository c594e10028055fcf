// The lowest layer of the dialogs in the graphics window: the raw events (a click or key of the
// window, or the next event of an input log being replayed), the bar of labelled command boxes
// with the title of the running action, and the general pick menu `graphic_menu` on which the
// message boxes, the logged choices, the locator and its graphics sub-menu are built.
//
// Nothing waits without a user: while no window is shown (a quiet run, a DXF capture, a test
// without an event device) `window_event` delivers nothing and the menu keeps its current item.
#pragma once

#include <string_view>

namespace quelm::model {

// While no window shows the dialogs (a run without a display, a picture drawn into a device
// nobody looks at), their own boxes, bars, prompts and marks are drawn nowhere for the life of
// the object: the screen device is switched off meanwhile and as before afterwards.
class DialogDrawing {
 public:
  DialogDrawing();
  ~DialogDrawing();
  DialogDrawing(const DialogDrawing&) = delete;
  DialogDrawing& operator=(const DialogDrawing&) = delete;

 private:
  bool was_off_;
};

// Event codes of the graphics window.
inline constexpr int kEventLeftButton = -1;
inline constexpr int kEventRightButton = -3;
inline constexpr int kEventUp = 400;
inline constexpr int kEventDown = 401;
inline constexpr int kEventLeft = 402;
inline constexpr int kEventRight = 403;
inline constexpr int kEventReturn = 13;
inline constexpr int kEventEnd = 46;  // '.'

// One click or key of the user in the graphics window (window coordinates); false when none
// can come (no window is shown, or the window's device has no more to give), outputs unchanged.
bool window_event(float& x, float& y, int& key);

// The next raw event: while an input log is replayed its next "%%GLOCAT:" record (MFPOSI
// headers are passed over; the end of the log closes the replay and delivers nothing; any
// other line ends the replay with the "LF-Error at line" box), otherwise `window_event`.
// False: no event, outputs unchanged.
bool g_new_locator_position(float& x, float& y, int& key);

// Draws items first..last (by step) of a bar of `count` boxes of `label_width`-character labels
// whose first box spans x0..x1 and y1..y0 (window coordinates; a vertical bar goes down by the
// box height). The item equal to `highlight` is drawn inverted (fill colour_a, text colour_b),
// the others with fill colour_b and text colour_a. A nonzero erase colour fills the whole bar
// with it instead. After the boxes the title of the running action is written (nothing when it
// is blank). Only while the command-line draw flag of `locator_state` is set: it is cleared
// before a drawing and set again after an erase.
void draw_command_line(float x0, float y0, float x1, float y1, int highlight,
                       std::string_view labels, int count, bool vertical, int colour_a,
                       int colour_b, int first, int last, int step, float scale, int erase_colour,
                       int label_width);

// The frame of a box of `chars` characters at the normalised anchor: (x0, y0) its top left,
// (x1, y1) its bottom right, window coordinates. A vertical column of `count` boxes ends at the
// window's right edge.
struct MenuFrame {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};
MenuFrame graphic_menu_frame(float x_norm, float y_norm, float scale, int count, bool vertical,
                             int chars);

// A pick menu: a title box and `count` item boxes in a row (or a column).
struct GraphicMenu {
  std::string_view labels;  // count entries of label_width characters
  int label_width = 6;
  int count = 0;
  bool vertical = false;
  std::string_view title;  // shown when title_chars is above 0
  int colour_a = 1, colour_b = 15;
  float x_norm = -0.94f, y_norm = -0.89f;
  int box_chars = 6, title_chars = 0;
  float scale = 0.011f;
  // After a choice: 1 returns at once and leaves the menu, except for count + 1 (a click
  // outside, '.', Return, the right button); 2 and 3 return at once for items below count - 1
  // and count - 2; 4 always erases; any other value leaves the menu on the screen.
  int close_rule = 4;
  bool nop = false;
};

// Shows the menu and lets the user choose; `current` holds the item proposed and receives the
// one chosen (count + 1 for leaving a menu of close rule 1). x, y receive the position of the
// last event. False when no event came: nothing was chosen, `current` unchanged, the menu
// erased.
bool graphic_menu(const GraphicMenu& menu, int& current, float& x, float& y);

}  // namespace quelm::model
