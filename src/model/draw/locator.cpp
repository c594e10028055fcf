/*
 * Runs the interactive picking of a model point: an event loop takes positions and keys from the
 * window or from a replayed log, and either returns a point, runs an item of the command line or
 * ends the series. Items may zoom, redraw, open an inset view or ask for typed coordinates, and
 * report back through a small result type that tells the loop whether to go on. The locator state
 * of the run survives between calls, so zooms made during several picks can be undone together at
 * the end. Events are logged as they are handled, in the order a replay consumes them.
 */
#include "model/draw/locator.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/gd_device.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/grf_zoom.h"
#include "grf/plot_settings.h"
#include "grf/view_hooks.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_store.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/coord_axes.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/geometry_lines.h"
#include "model/draw/graphic_menu.h"
#include "model/draw/log_readers.h"
#include "model/draw/message_boxes.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/text_bar.h"
#include "model/draw/value_panels.h"
#include "model/geometry/coord_helpers.h"
#include "msk/input_log.h"
#include "msk/msk_state.h"

namespace quelm::model {

namespace {

// Each label fills kLabelWidth characters, blanks included. The order must agree with kItemLetters
// and Item, since an item's number selects its label, its letter and its action.
constexpr std::string_view kCommandLabels =
    "Clear Geome Ndchn Supel Blow  Prevp xy/rp Zoom  Fgraf Skpic Expos MovCe Exit  ";
// The position plus 1 is the item number: 'z' stands at index 7 and gives 8, kZoom. The letters
// are not all initials: 'a' is Skpic and 'r' is Exit.
constexpr std::string_view kItemLetters = "cgnsbpxzfaemr";
constexpr int kItems = 13;
constexpr int kLabelWidth = 6;
// Counting starts at 1 because a cursor item of 0 means that nothing is highlighted.
enum Item { kClear = 1, kGeome, kNdchn, kSupel, kBlow, kPrevp, kXyRp, kZoom, kFgraf, kSkpic,
            kExpos, kMovCe, kExit };
// These are key codes, not item numbers, though the ranges overlap: key 9 opens the graphics mask
// while item 9 is Fgraf, which is reached by its letter or a click.
constexpr int kKeyGraphicsMask = 9, kKeySkpic = 10, kKeyMovCe = 12, kKeyReturn = 13;
constexpr std::string_view kPositionHeader = "MFPOSI  ";
constexpr std::string_view kFieldIndent = "  . ";
constexpr float kPanelX = -0.98f, kPanelY = -0.89f;

grf::LocatorState& locator_of_run() { return *state().grf.locator; }
msk::MskState& log_state() { return *state().msk.masks; }
// Asked afresh at each use and not kept in a variable, because reading from the log can itself end
// the replay.
bool replaying() { return log_state().log_replaying; }
bool writing() { return log_state().log_writing; }

// Uses the same header text as read_header, so that a replay recognises what was written; without
// a log being written it does nothing.
void write_header() {
  if (writing()) io::write_fmt(log_state().log_unit, "(A,4I3)", std::string(kPositionHeader), 1, 18, 61, 80);
}
void read_header() {
  std::string name;
  read_log_mask(name, kPositionHeader, static_cast<int>(kPositionHeader.size()));
}

// The command line of the current window.
struct Bar {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// Gives the first cell of the command line: x1 is the right edge of one label, not of the whole
// line. The sizes are shares of the current window, so a window 100 wide and 100 high gives a cell
// 6.3 wide and 3 high, with y1 below y0. The layout must be taken again after each change of the
// window, or drawing and click test would use old places.
Bar bar_layout() {
  float xmin, xmax, ymin, ymax;
  grf::g_get_window(xmin, xmax, ymin, ymax);
  const float dx = 0.01f * (xmax - xmin), dy = 0.01f * (ymax - ymin);
  Bar b;
  grf::g_norm_to_window(-0.99f, 0.98f, b.x0, b.y0);
  b.x1 = b.x0 + 6.0f * dx + 0.3f * dx;
  b.y1 = b.y0 - 3.0f * dy;
  return b;
}

void draw_bar(const Bar& b) {
  if (replaying()) return;
  const DialogDrawing drawing;
  grf::LocatorState& l = locator_of_run();
  l.draw_flag = 1;
  // The item chosen with the cursor keys comes first. Without one, Prevp is highlighted while
  // there is a zoom to go back from, else Skpic while the inset view is open, as it is the item
  // that closes it.
  int highlight = l.cursor_item;
  if (highlight == 0 && grf::grf_state().zoom_stack_depth > 0) highlight = kPrevp;
  if (highlight == 0 && grf::view().inset_open != 0) highlight = kSkpic;
  draw_command_line(b.x0, b.y0, b.x1, b.y1, highlight, kCommandLabels, kItems, false, 1, 15, 1,
                    kItems, 1, 0.01f, 0, kLabelWidth);
}

void erase_bar(const Bar& b) {
  const DialogDrawing drawing;
  locator_of_run().draw_flag = 1;
  // Draws the same labels in the background colour, so b must be the layout the line was last
  // drawn with.
  draw_command_line(b.x0, b.y0, b.x1, b.y1, 0, kCommandLabels, kItems, false, 1, 15, 1, kItems,
                    1, 0.01f, grf::view().background_colour, kLabelWidth);
}

void mark(float x, float y, int colour = 1) {
  const DialogDrawing drawing;
  draw_symbol(x, y, colour, 2);
}

void prompt(std::string_view text) {
  const DialogDrawing drawing;
  const std::array<std::string, 1> cells{std::string(text)};
  const std::array<int, 1> colours{1};
  text_table(cells, 1, 15, colours, 1);
}
void clear_prompt() {
  const DialogDrawing drawing;
  const std::array<std::string, 1> cells{" "};
  const std::array<int, 1> colours{1};
  text_table(cells, 1, 15, colours, 0);
}

// The snapping of mode n.
void snap(int n, float& x, float& y, int& status) {
  grf::ViewHooks& h = grf::view_hooks();
  // Modes 1 and 2 snap through the installed hook, and mode 2 also tries the chain points when the
  // hook's code stays below 2. Mode 5 tries the chain points first and then hands the resulting
  // position to the geometry search. In other modes the position stays as it is.
  if (n == 1 || n == 2) {
    int code = status;
    h.snap_point(x, y, code, status);
    if (n == 2 && code < 2) {
      int hit = 0, node = 0, chain = 0;
      find_ndchn_point(x, y, hit, 5, node, chain);
    }
  } else if (n == 5) {
    int hit = 0, node = 0, chain = 0;
    find_ndchn_point(x, y, hit, 5, node, chain);
    int code = status;
    h.geom_point_near(x, y, code, status);
  }
}

// A click inside the inset view's frame: the model point it shows there.
bool map_inset(float& x, float& y) {
  const grf::DrawParam& p = grf::view().draw_param;
  if (grf::view().inset_open == 0) return false;
  const grf::Window& a = p.overview_window;
  const grf::Window& w = p.overview_prev;
  // Frames without width or height are refused here, which also keeps the divisions below from
  // dividing by zero.
  if (x < a[0] || x > a[1] || y < a[2] || y > a[3] || a[1] <= a[0] || a[3] <= a[2]) return false;
  // Linear from the frame to the model area it shows: with a frame from 2 to 4 showing 10 to 20, a
  // click at 3 gives 15.
  x = w[0] + (x - a[0]) / (a[1] - a[0]) * (w[1] - w[0]);
  y = w[2] + (y - a[2]) / (a[3] - a[2]) * (w[3] - w[2]);
  return true;
}

void write_typed(std::string_view name, float value) {
  io::write_fmt(log_state().log_unit, "(A,A,1X,G11.4)", std::string(kFieldIndent),
                blank_pad(name, 6), value);
}
void write_return() {
  io::write_fmt(log_state().log_unit, "(A,A)", std::string(kFieldIndent), std::string(" <RETURN> "));
}

// Two values in the coordinate panel (or from the log): typed in millimetres (degrees).
void coordinate_panel(std::array<float, 2>& v, const char* l1, const char* l2, const char* f1,
                      const char* f2, bool editable) {
  // Reads the header, both values and the closing entry in the order in which they are written
  // below. If the log runs out during this, replaying() has turned false and the panel is shown
  // after all, starting from the values read so far.
  if (replaying()) {
    read_header();
    std::string name;
    read_log_real(name, v[0], 6);
    read_log_real(name, v[1], 6);
    int term = 0;
    read_log_term(term);
    if (replaying()) return;
  }
  const std::array<std::string, 2> labels{l1, l2};
  std::array<int, 2> lengths{};
  state().grf.disp_panel->chain_open = 0;
  state().grf.disp_panel->after_bar = 0;
  read_disp_data(PanelKind::Large, kPanelX, kPanelY, v, false, labels, false, true, editable,
                 lengths);
  if (writing() && editable) {
    write_header();
    write_typed(f1, v[0]);
    write_typed(f2, v[1]);
    write_return();
  }
}

// The labels of the exact-position panel in the co-system of the model.
std::array<std::string, 2> coordinate_labels() {
  const int cs = control().coord_system;
  if (cs == kCoordPolar) return {"R[mm]:", "Phi[Deg]:"};
  return {"X[mm]:", cs == 1 ? "Z[mm]:" : "Y[mm]:"};
}

// The last typed position shown again in its panel while the panel row stands (a redraw of the
// pictures may have drawn over it); nothing is asked.
void show_typed_position() {
  // The panel is display-only here, and v is a copy, so the stored position is not changed by
  // showing it.
  if (state().grf.disp_panel->chain_open != 1) return;
  std::array<float, 2> v = locator_of_run().typed;
  const std::array<std::string, 2> labels = coordinate_labels();
  std::array<int, 2> lengths{};
  state().grf.disp_panel->chain_open = 0;
  state().grf.disp_panel->after_bar = 0;
  read_disp_data(PanelKind::Large, kPanelX, kPanelY, v, false, labels, false, true, false, lengths);
}

struct Call {
  int mode = 0, n = 0;
  float& x;
  float& y;
  int& key;
  int& status;
  Bar bar;
};

// The exact-position panel for the point (px, py); true when the point is final.
bool exact_position(Call& c, float& px, float& py, bool final) {
  // Converts the point to millimetres, or to radius and angle in the polar co-system, shows it
  // and, when final, converts the edited values back to metres. A point that is not final is shown
  // but px and py stay as they were.
  const int cs = control().coord_system;
  std::array<float, 2> v{};
  const bool polar = cs == kCoordPolar;
  const std::array<std::string, 2> labels = coordinate_labels();
  if (polar) {
    float r = 0, phi = 0;
    cart_to_pol(px, py, r, phi);
    // The angle is brought to zero or above for display: the point (0, -0.05) appears as 50 mm at
    // 270 degrees and not at -90.
    float deg = static_cast<float>(phi * 180.0 / kPiDouble);
    while (deg < 0.0f) deg += 360.0f;
    v = {1000.0f * r, deg};
    coordinate_panel(v, labels[0].c_str(), labels[1].c_str(), "RADIUS", "ANGLE", final);
  } else {
    v = {1000.0f * px, 1000.0f * py};
    coordinate_panel(v, labels[0].c_str(), labels[1].c_str(), "COORD1", "COORD2", final);
  }
  locator_of_run().typed = v;
  if (final) {
    if (polar) {
      // The sign of a typed radius is dropped, so -30 mm counts as 0.03 m in the direction of the
      // typed angle.
      pol_to_cart(std::fabs(v[0]) * 0.001f, static_cast<float>(deg_to_rad_dbl(v[1])), px, py);
    } else {
      px = v[0] * 0.001f;
      py = v[1] * 0.001f;
    }
    // Typed values go through the same snapping as picked ones in these modes, so the returned
    // point can differ from the numbers typed.
    if (c.n == 1 || c.n == 2 || c.n == 5) {
      int st = 5;
      snap(c.n, px, py, st);
      c.status = kLocStatusTypedSnapped;
    }
    if (c.mode < 0) mark(px, py);
  }
  draw_bar(c.bar);
  // Tells the next event in locate_rph to show the panel again.
  locator_of_run().panel_flag = 1;
  return final;
}

// The end of a call that returns a point or ends the series.
void finish(Call& c, float px, float py, bool series_end) {
  // Common way out for picks and for the end of a series. Zooms survive a returned point, so the
  // next pick of the series starts in the same view.
  grf::LocatorState& l = locator_of_run();
  if (series_end) {
    // At the end of the series the zooms counted in it are taken back one by one, except in modes
    // 4 and 7, which leave the view zoomed. The count is cleared in both cases, so a later series
    // does not undo zooms it did not make.
    const bool keep = c.n == 4 || c.n == 7;
    if (!keep) {
      for (; l.zoom_count > 0; --l.zoom_count) {
        int st = 0;
        grf::zoom_back(st);
      }
    }
    l.zoom_count = 0;
    c.key = kLocEnd;
  }
  erase_bar(c.bar);
  l.draw_flag = 0;
  close_inset_view();
  grf::g_nop();
  // x and y are handed over before the segment is closed; the scratch segment is then opened again
  // because locate_rph closed the open segment on entry.
  c.x = px;
  c.y = py;
  grf::g_close_segment();
  reopen_scratch_segment();
}

// Called after the window has changed, so that the command line is laid out for the new window;
// the count is what finish later undoes.
void count_zoom(Call& c) {
  ++locator_of_run().zoom_count;
  c.bar = bar_layout();
  draw_bar(c.bar);
}

// Blow or Zoom: two corners.
void corner_window(Call& c, bool blow) {
  close_inset_view();
  prompt(blow ? "Define area to be blown up with two points"
              : "Define area to be zoomed with two points");
  std::array<float, 2> xs{}, ys{};
  for (int k = 0; k < 2; ++k) {
    int key = 0;
    xs[k] = c.x;
    ys[k] = c.y;
    // A failed read or a key other than the left button gives up without a zoom.
    if (!g_new_locator_position(xs[k], ys[k], key) || key != kEventLeftButton) {
      clear_prompt();
      return;
    }
  }
  // Logged once both corners are known, so giving up leaves no half pair of corners in the log.
  for (int k = 0; k < 2; ++k) save_locator_position(xs[k], ys[k], kEventLeftButton);
  clear_prompt();
  write_mess_at(24, 1, 0, " ");
  int st = 0;
  // The corners may be picked in either order.
  const float x1 = std::min(xs[0], xs[1]), x2 = std::max(xs[0], xs[1]);
  const float y1 = std::min(ys[0], ys[1]), y2 = std::max(ys[0], ys[1]);
  if (blow)
    grf::zoom_fit_area(x1, y1, x2, y2, st);
  else
    grf::zoom_push_area(x1, y1, x2, y2, st);
  count_zoom(c);
}

// Skpic: a centre and a percentage.
void rescale(Call& c) {
  // Asks for centre and factor again until the factor is usable, the position cannot be read, or
  // there is nobody to ask.
  for (;;) {
    prompt("Select center with the pointer");
    float cx = c.x, cy = c.y;
    int key = 0;
    const bool got = g_new_locator_position(cx, cy, key);
    clear_prompt();
    if (!got) return;
    save_locator_position(cx, cy, key);
    std::array<float, 1> f{100.0f};
    if (replaying()) {
      std::string name;
      read_log_real(name, f[0], 6);
    } else {
      const std::array<std::string, 1> labels{"Skaling Factor for picture %"};
      std::array<int, 1> lengths{};
      read_disp_data(PanelKind::Standard, kPanelX, kPanelY, f, false, labels, false, true, true,
                     lengths);
      if (writing()) msk::mskwrite_real("SKALF ", f[0], 0, 1);
    }
    // A factor of 100 would change nothing. The negated comparison turns away zero and negative
    // values and also a value that is not a number, which a plain "<= 0" would let through to the
    // division.
    if (f[0] == 100.0f || !(f[0] > 0.0f)) {
      if (!grf::gd_interactive() && !replaying()) return;  // nobody to ask again
      continue;
    }
    const grf::Window& w = grf::grf_state().zoom_window;
    const float s = 100.0f / f[0];
    int st = 0;
    // Scales the distances of the window edges from the centre. At 200 % s is 0.5: a window from 0
    // to 10 with the centre at 4 becomes 2 to 7. The chosen point keeps its relative place, 40 %
    // from the left edge before and after, and is not moved to the middle.
    grf::zoom_fit_area(cx - (cx - w[0]) * s, cy - (cy - w[2]) * s, cx - (cx - w[1]) * s,
                       cy - (cy - w[3]) * s, st);
    count_zoom(c);
    return;
  }
}

// MovCe: move the model origin, or reset it.
void move_centre(Call& c) {
  if (control().coord_system == 1) return;
  grf::LocatorState& l = locator_of_run();
  // The flag decides which question comes: with 0 a new origin can be typed, otherwise a reset is
  // offered. Declining the reset still clears the flag, so the next call offers the typing again,
  // starting from the shift that is still in force.
  if (l.shift_flag == 0) {
    int answer = 1;
    message_n("Change Center P(0,0) coordinates ???", 1, answer);
    if (answer != 2) return;
    std::array<float, 2> v{1000.0f * l.shift[0], 1000.0f * l.shift[1]};
    coordinate_panel(v, "X[mm]:", "Y[mm]:", "COORD1", "COORD2", true);
    const std::array<float, 2> shift{v[0] * 0.001f, v[1] * 0.001f};
    if (shift[0] != l.shift[0] || shift[1] != l.shift[1]) {
      c.status = kLocStatusOriginMoved;
      // The hook receives the change and not the total: going from a shift of 10 mm to 15 mm moves
      // the origin by 5 mm. The total is kept in l.shift, which the reset below negates to get
      // back.
      const float px = shift[0] - l.shift[0], py = shift[1] - l.shift[1];
      l.shift = shift;
      l.shift_flag = 1;
      grf::view_hooks().shift_model_origin(px, py);
      draw_coord_axes(1, 0, 0);
    }
    return;
  }
  int answer = 2;
  message_n("Reset Center P(x,y) coordinates  to P(0,0) ?", 1, answer);
  if (answer == 2) {
    c.status = kLocStatusOriginMoved;
    grf::view_hooks().shift_model_origin(-l.shift[0], -l.shift[1]);
    l.shift = {0.0f, 0.0f};
    draw_coord_axes(1, 0, 0);
  }
  l.shift_flag = 0;
}

// What an event leads to.
enum class Next { Continue, Return, EndSeries, Undo };

Next run_item(Call& c, int item);

// A pick at (ex, ey).
Next pick(Call& c, float ex, float ey, int key_out) {
  float px = ex, py = ey;
  bool inset = false;
  if (grf::view().inset_open != 0) {
    // The untouched position is kept because map_inset overwrites px and py. The log gets this
    // position, since a replay passes through the same mapping again.
    const float lx = px, ly = py;
    if (map_inset(px, py)) {
      save_locator_position(lx, ly, kEventLeftButton);
      if (c.mode < 0) mark(lx, ly);
      c.status = kLocStatusInset;
      inset = true;
    } else {
      close_inset_view();
    }
  }
  // A point mapped from the inset is returned as it was mapped for an ordinary pick; a direct pick
  // is snapped to the model first.
  if (!inset || key_out == kLocZoomPick) snap(c.n, px, py, c.status);
  if (c.mode < 0) mark(px, py);
  if (!inset) save_locator_position(px, py, kEventLeftButton);
  // With this setting each pick passes through the exact-position panel, which may still change px
  // and py before they are returned.
  if (grf::view().draw_param.locator_word == 1) exact_position(c, px, py, true);
  c.key = key_out;
  finish(c, px, py, false);
  return Next::Return;
}

// ',' or Expos.
Next typed_position(Call& c, bool expos) {
  float px = c.x, py = c.y;
  // Expos first asks for a position and looks for a chain point there; the comma uses the position
  // of the event itself and snaps it in modes 1 and 2.
  if (expos) {
    prompt("Select location with the pointer");
    int key = 0;
    const bool got = g_new_locator_position(px, py, key);
    clear_prompt();
    if (!got) return Next::EndSeries;
    int hit = 0, node = 0, chain = 0;
    find_ndchn_point(px, py, hit, 5, node, chain);
  } else if (c.n == 1 || c.n == 2) {
    snap(c.n, px, py, c.status);
  }
  if (c.mode < 0) mark(px, py);
  save_locator_position(px, py, expos ? kLocExposKey : kLocComma);
  c.status = kLocStatusTyped;
  // The comma goes straight to an editable panel. Expos asks first: on No the coordinates are
  // merely shown and the picking goes on, on Yes they can be changed and the point is returned.
  bool final = !expos;
  if (expos) {
    int answer = 1;
    message_n(" Change coordinates ??? ", 1, answer);
    final = answer == 2;
  }
  exact_position(c, px, py, final);
  if (!final) {
    c.x = px;
    c.y = py;
    return Next::Continue;
  }
  c.key = expos ? kLocExposKey : kLocComma;
  finish(c, px, py, false);
  return Next::Return;
}

// '-': the inset ZOOM.
Next inset_zoom(Call& c, float ex, float ey) {
  open_inset_view(ex, ey);
  mark(ex, ey);
  prompt("Define position x/y in normal or zoomed area with pointer or keyboard");
  float px = ex, py = ey;
  int key = 0;
  const bool got = g_new_locator_position(px, py, key);
  clear_prompt();
  if (!got) return Next::EndSeries;
  save_locator_position(px, py, key);
  // A second position inside the inset frame is turned into the model point shown there and moved
  // to a chain point if one is found. Outside the frame the position is used as it is, and the
  // mark at the first position is painted over in the background colour.
  if (map_inset(px, py)) {
    mark(px, py);
    int hit = 0, node = 0, chain = 0;
    find_ndchn_point(px, py, hit, c.n, node, chain);
    c.status = kLocStatusInset;
  } else {
    mark(ex, ey, grf::view().background_colour);
  }
  if (grf::view().draw_param.locator_word == 1) exact_position(c, px, py, true);
  c.key = kLocZoomPick;
  finish(c, px, py, false);
  return Next::Return;
}

Next run_item(Call& c, int item) {
  // The log names the item by its number, Fgraf and MovCe by their letters (9 is the key of
  // the graphics mask, 12 no key at all), Exit by the full stop.
  const int logged = item == kFgraf ? 'f' : item == kMovCe ? 'm' : item == kExit ? kLocEnd : item;
  // Logged before the item runs, so that a replay meets the item ahead of the positions and values
  // the item itself asks for.
  save_locator_position(c.x, c.y, logged);
  switch (item) {
    case kClear:
      redraw_pictures();
      draw_coord_axes(1, 0, 0);
      locator_of_run().cursor_item = 0;
      close_inset_view();
      c.status = kLocStatusPick;
      break;
    case kGeome: redraw_points(); break;
    case kNdchn: draw_ndchn(0); break;
    case kSupel: draw_model(); break;
    case kBlow: corner_window(c, true); break;
    case kZoom: corner_window(c, false); break;
    case kPrevp: {
      int st = 0;
      grf::zoom_back(st);
      // Going back may also undo a zoom made before this series; the count then stays at 0, and
      // finish takes back no more than the series added.
      if (locator_of_run().zoom_count > 0) --locator_of_run().zoom_count;
      close_inset_view();
      c.bar = bar_layout();
      break;
    }
    case kXyRp:
      // Mode 9 keeps the current kind of coordinates.
      if (c.n != 9) grf::view_hooks().toggle_coordinates();
      break;
    case kFgraf:
      fem_graphics_n(c.x, c.y);
      // After the graphics mask the log needs a new position header followed by one event. The
      // replay reads both and drops the event, which keeps the following records in step.
      if (writing()) write_header();
      if (replaying()) {
        read_header();
        float dx = 0, dy = 0;
        int dk = 0;
        g_new_locator_position(dx, dy, dk);
      } else {
        save_locator_position(c.x, c.y, kEventLeftButton);
      }
      break;
    case kSkpic:
      if (grf::view().inset_open != 0) {
        close_inset_view();
      } else {
        rescale(c);
      }
      break;
    case kExpos: return typed_position(c, true);
    case kMovCe: move_centre(c); break;
    case kExit: return Next::EndSeries;
    default: break;
  }
  // Items that stay in the loop get the command line redrawn here, with the layout they may have
  // renewed. Expos and Exit return earlier: exact_position has drawn the line already, or finish
  // is about to erase it.
  draw_bar(c.bar);
  return Next::Continue;
}

}  // namespace

void save_locator_position(float x, float y, int key, bool log) {
  if (!log || !writing()) return;
  // The record is the 50-character text of the event.
  msk::msklog_write(
      blank_pad(io::fmt_string("(A,2(G15.7,2X),I4)", std::string("GLOCAT: "), x, y, key), 50));
}

// Each call returns at most one point. The caller passes key 0 to start a series and a non-zero
// key to go on with it; the incoming status is not used, and r and phi start at zero.
void locate_rph(int mode, float& x, float& y, int& key, float& r, float& phi, int& status) {
  r = 0.0f;
  phi = 0.0f;
  const int pick_distance = status;
  status = kLocStatusPick;
  (void)pick_distance;
  grf::g_close_segment();
  grf::LocatorState& l = locator_of_run();
  const int n = std::abs(mode);
  // Zooms add up over the calls of a series, so the count is cleared at its start and not at each
  // call.
  if (key == 0) l.zoom_count = 0;
  l.draw_flag = replaying() ? 0 : 1;
  if (key == 0 && n < 99) {
    // While replaying, the header is passed over with the events (older logs have none).
    if (writing()) write_header();
    l.cursor_item = 0;
    l.panel_flag = 0;
  }
  // Modes above 99 close the open segment and set the draw flag, without a command line or an
  // event.
  if (n > 99) return;
  Call c{mode, n, x, y, key, status, bar_layout()};
  // Modes 4 and 40 end a series without a pick: 4 leaves the zooms standing, 40 takes them back.
  // With key 0 the count was cleared just above, so 40 then has nothing to undo.
  if (n == 4 || n == 40) {
    finish(c, 0.0f, 0.0f, true);
    return;
  }
  draw_bar(c.bar);
  float ex = x, ey = y;
  bool cursor_mode = false;
  for (;;) {
    // Taken before the read, because the read may end the replay. A failed read then means the end
    // of the log, and the loop tries the window; without a replay it means that no more events
    // come.
    const bool was_replaying = replaying();
    int code = 0;
    if (!g_new_locator_position(ex, ey, code)) {
      if (was_replaying) continue;  // the replay ended: the next event comes from the window
      finish(c, ex, ey, true);      // nobody to ask
      return;
    }
    if (code > 403 || code == '/' || code == 127) continue;
    // Typed digits become item numbers or control codes: '3' runs item 3, Ndchn, '9' opens the
    // graphics mask and '0' becomes the undo code.
    if (code >= '0' && code <= '9') code -= '0';
    if (cursor_mode) {
      // After a cursor key, Return runs the highlighted item where it would otherwise end the
      // series. The events listed here leave this state and are handled as usual, and other codes
      // are ignored.
      const bool usual = code == kEventLeftButton || (code >= kEventUp && code <= kEventRight) ||
                         code == ' ' || (code >= 'a' && code <= 'z');
      if (code == kKeyReturn) {
        cursor_mode = false;
        const int item = l.cursor_item;
        const Next next = run_item(c, item);
        if (next == Next::Return) return;
        if (next == Next::EndSeries) {
          finish(c, ex, ey, true);
          return;
        }
        continue;
      }
      if (!usual) continue;
      cursor_mode = false;
    }
    status = kLocStatusPick;
    key = code;
    if (l.panel_flag != 0) {
      show_typed_position();
      l.panel_flag = 0;
    }
    Next next = Next::Continue;
    if (code == 0) {
      return;  // undo: x, y untouched, the command line stays
    } else if (code == kKeyGraphicsMask) {
      save_locator_position(ex, ey, code);
      grf::g_nop();
      grf::view_hooks().graphics_menu();
      c.bar = bar_layout();
      draw_bar(c.bar);
    } else if (code == kLocEnd || code == kKeyReturn || code == kEventRightButton) {
      save_locator_position(ex, ey, code);
      next = Next::EndSeries;
    } else if (code == kEventLeftButton) {
      const float w = c.bar.x1 - c.bar.x0;
      // Finds the item from the distance to the left edge: with cells 6.3 wide, a click 20 to the
      // right gives 20 / 6.3 = 3.17, cut to 3, plus 1, which is item 4, Supel. A replay skips the
      // test, as the command line is not drawn then and the log names items by their codes.
      if (!replaying() && w > 0.0f && ey <= c.bar.y0 && ey >= c.bar.y1 && ex >= c.bar.x0 &&
          ex <= c.bar.x0 + kItems * w) {
        c.x = ex;
        c.y = ey;
        next = run_item(c, static_cast<int>((ex - c.bar.x0) / w) + 1);
      } else {
        next = pick(c, ex, ey, kLocPicked);
      }
    } else if (code == ' ' || code == kEventUp || code == kEventLeft) {
      // Steps forward with a wrap: from 0 to 1 and from 13 back to 1.
      l.cursor_item = l.cursor_item % kItems + 1;
      draw_bar(c.bar);
      cursor_mode = true;
    } else if (code == kEventDown || code == kEventRight) {
      // Steps backward; both 0, nothing highlighted, and 1 lead to the last item.
      l.cursor_item = l.cursor_item <= 1 ? kItems : l.cursor_item - 1;
      draw_bar(c.bar);
      cursor_mode = true;
    } else if (code == kLocComma) {
      c.x = ex;
      c.y = ey;
      next = typed_position(c, false);
    } else if (code == kLocExposKey || code == kKeySkpic || code == kKeyMovCe ||
               (code >= 1 && code <= 8)) {
      c.x = ex;
      c.y = ey;
      // Codes 1 to 8 are item numbers already; the other keys are translated to their items.
      next = run_item(c, code == kLocExposKey ? kExpos : code == kKeySkpic ? kSkpic
                         : code == kKeyMovCe  ? kMovCe : code);
    } else if (code == kLocZoomPick) {
      next = inset_zoom(c, ex, ey);
    } else if (code >= 'a' && code <= 'z') {
      const std::size_t k = kItemLetters.find(static_cast<char>(code));
      // A letter without an item is ignored, and the loop waits for the next event.
      if (k == std::string_view::npos) continue;
      c.x = ex;
      c.y = ey;
      next = run_item(c, static_cast<int>(k) + 1);
    }
    if (next == Next::Return) break;
    if (next == Next::EndSeries) {
      finish(c, ex, ey, true);
      break;
    }
  }
  // x and y were set by finish, so the polar form includes the snapping and any typed change.
  cart_to_pol(x, y, r, phi);
}

}  // namespace quelm::model
