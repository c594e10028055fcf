#include "ui/dialogs/position_input.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/cad/geometry_edit_state.h"
#include "model/chains/ndchn_store.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/coord_axes.h"
#include "model/draw/geometry_lines.h"
#include "model/draw/se_drawing.h"
#include "grf/grf_zoom.h"
#include "msk/mask_screens.h"
#include "ui/dialogs/graf_panels.h"
#include "ui/graphics_param.h"
#include "model/draw/picture_management.h"
#include "model/draw/winding_drawing.h"
#include "model/geometry/coord_helpers.h"
#include "msk/field_editors.h"
#include "msk/forms.h"
#include "msk/key_input.h"
#include "msk/mask_front.h"
#include "msk/mask_library.h"
#include "msk/menus.h"
#include "ui/geometry_pick.h"
#include "ui/polyline_input.h"

namespace quelm::ui {

namespace position_input {
namespace {

constexpr int kLocatorPlacement = 8;  // the box in the top right corner
constexpr int kWindowMenuPlacement = 10;  // the box of the window-parameter menu, on the left
constexpr int kEditAttr = 4;
constexpr float kMm = 1000.0f;
constexpr int kKeyRightButton = -3;
constexpr int kSnapChainFrom = -8;     // -8 .. -1: the nearest node-chain point
constexpr int kSnapGeometryTo = -10;   // -10 and below: the nearest geometry point
constexpr int kRegionLocateMode = -6;
constexpr int kPromptRow = 23;
constexpr int kScreenWidth = 80;
constexpr float kRegionArcPercent = 3.0f;

// The texts of the DEVICE and COSYS fields: the devices, then the co-systems.
constexpr std::string_view kDeviceTexts[] = {" Tablet", " Pointer", " Keyboard"};
constexpr std::string_view kCosysTexts[] = {"x-y", "r-z", "r-ph"};

bool polar() { return state().base.control->coord_system == kCoordPolar; }

void show_text(std::string_view field, std::string_view text) {
  std::string value(text);
  int term = 0, status = 0;
  msk::mskchar(field, msk::kEditShow, value, 0, term, status);
}

void show_real(std::string_view field, float value) {
  int term = 0, status = 0;
  msk::mskreal(field, msk::kEditShow, value, 0, term, status);
}

template <std::size_t N>
std::string_view entry(const std::string_view (&texts)[N], int i) {
  return i >= 0 && static_cast<std::size_t>(i) < N ? texts[i] : std::string_view();
}

// Edits two real fields of the box as one group; the terminator that ended it.
int edit_pair(std::string_view names, float& first, float& second) {
  std::vector<int> table;
  msk::mskmenu_display(2, names, table);
  msk::FormValues values;
  values.ints = {0, 0};
  values.reals = {first, second};
  values.texts = {"", ""};
  values.chars = "  ";
  int status = 0, term = 0;
  msk::mskanz(2, names, table, 0, values, status);
  msk::mskmut(2, names, table, 0, kEditAttr, values, term);
  first = values.reals[0];
  second = values.reals[1];
  return term;
}

// KEY of the terminator that ended typed input.
int key_of_terminator(int term) {
  if (term >= msk::kTermKeypad0 && term < msk::kTermKeypad0 + 10) return term - msk::kTermKeypad0;
  if (term == msk::kTermMinus) return kPosKeyMinus;
  if (term == msk::kTermComma) return kPosKeyComma;
  if (term == msk::kTermPeriod) return kPosKeyEnd;
  return kPosKeyOther;
}

// The marker in the colour number (through the colour map) at (x, y), and in the inset view
// when it is shown.
void mark_point(float x, float y, int symbol, int colour) {
  grf::g_color(grf::fill_colour(colour));
  grf::g_marker_symbol(symbol);
  grf::g_marker(x, y);
  model::mark_overview(x, y);
  grf::g_flush();
}

bool inside(const grf::Window& w, float x, float y) {
  return w[0] <= x && x <= w[1] && w[2] <= y && y <= w[3];
}

// The model point that the inset view shows at the window point (x, y).
void through_inset(float& x, float& y) {
  const grf::DrawParam& d = grf::view().draw_param;
  const grf::Window& frame = d.overview_window;
  const grf::Window& shown = d.overview_prev;
  if (frame[1] != frame[0]) x = shown[0] + (x - frame[0]) * (shown[1] - shown[0]) / (frame[1] - frame[0]);
  if (frame[3] != frame[2]) y = shown[2] + (y - frame[2]) * (shown[3] - shown[2]) / (frame[3] - frame[2]);
}

int polyline_colour() { return grf::colour_var(grf::kColourInput); }

bool in_inset(float x, float y) {
  const grf::DrawParam& d = grf::view().draw_param;
  return d.overview_flag != 0 && inside(d.overview_window, x, y);
}

void show_device_and_cosys() {
  const ControlState& c = *state().base.control;
  show_text("DEVICE", entry(kDeviceTexts, c.device));
  show_text("COSYS", entry(kCosysTexts, c.coord_system));
}

// Typed input: the pair of the co-system edited in the box, starting from (x, y). Polar: r (m)
// and phi (degrees) are the typed values and (x, y) their Cartesian point; otherwise r and phi
// stay 0. The terminator that ended the input.
int type_point(float& x, float& y, float& r, float& phi) {
  if (polar()) {
    float rad = 0;
    model::cart_to_pol(x, y, r, rad);
    float radius = r * kMm, angle = model::rad_to_deg(rad);
    const int term = edit_pair("RADIUSANGLE ", radius, angle);
    r = radius / kMm;
    phi = angle;
    model::pol_to_cart(r, model::deg_to_rad(phi), x, y);
    return term;
  }
  float c1 = x * kMm, c2 = y * kMm;
  const int term = edit_pair("COORD1COORD2", c1, c2);
  x = c1 / kMm;
  y = c2 / kMm;
  return term;
}

// A click or a key in the graphics window, the keypad numeric meanwhile: the locator's code
// (-1 left, -3 right button, else the key; a digit as its value) and the cursor position.
int read_pointer(float& x, float& y) {
  msk::msk_keypad(0);
  int key = kPosKeyEnd;
  grf::g_get_locator_position(x, y, key);
  if (key >= '0' && key <= '9') key -= '0';
  msk::msk_keypad(1);
  return key;
}

// The point in the box: radius (mm) and angle (degrees) in the polar co-system, the angle
// raised into 0 .. 360 when asked; otherwise the two coordinates in mm.
void show_point(float x, float y, bool angle_not_negative) {
  if (polar()) {
    float radius = 0, rad = 0;
    model::cart_to_pol(x, y, radius, rad);
    float angle = model::rad_to_deg(rad);
    if (angle_not_negative)
      while (angle < 0) angle += 360.0f;
    show_real("RADIUS", radius * kMm);
    show_real("ANGLE", angle);
  } else {
    show_real("COORD1", x * kMm);
    show_real("COORD2", y * kMm);
  }
}

}  // namespace
}  // namespace position_input

void input_position(int mark, float& x, float& y, int& key, float& r, float& phi, int& pick_mode) {
  namespace pi = position_input;
  const int symbol = mark / 10;
  const int colour = pi::polyline_colour();
  r = 0;
  phi = 0;
  pick_mode = kPickMainView;
  msk::open_mask("MFPOSI", pi::kLocatorPlacement);
  pi::show_device_and_cosys();

  if (state().base.control->device == kDeviceKeyboard) {
    pick_mode = kPickKeyboard;
    const int term = pi::type_point(x, y, r, phi);
    pi::mark_point(x, y, symbol, colour);
    key = pi::key_of_terminator(term);
    return;
  }

  key = pi::read_pointer(x, y);
  if (key == pi::kKeyRightButton) {
    key = kPosKeyEnd;
    return;
  }
  if (key >= 0) return;

  if (pi::in_inset(x, y)) {
    pick_mode = kPickInset;
    pi::mark_point(x, y, symbol, colour);
    pi::through_inset(x, y);
  }
  if (mark >= pi::kSnapChainFrom && mark <= -1) {
    int hit = 0, node = 0, chain = 0;
    model::find_ndchn_point(x, y, hit, pick_mode, node, chain);
  } else if (mark <= pi::kSnapGeometryTo) {
    int point_key = 0;
    nearest_geom_point(x, y, point_key, pick_mode);
  }
  pi::show_point(x, y, true);
  if (symbol > 0) pi::mark_point(x, y, symbol, colour);
  key = kPosKeyPoint;
}

void input_position_win(int mark, float& x, float& y, int& key) {
  namespace pi = position_input;
  const grf::ViewState& v = grf::view();
  // Under the locator with keypad commands the box stands where it always does; for the
  // window-parameter menu it lies on the left, beside that menu's mask.
  if (v.locator_cmd_active != 0) msk::open_mask("MFPOSI", pi::kLocatorPlacement);
  else msk::open_mask("MFPOSIW", pi::kWindowMenuPlacement);
  if (mark > 0) pi::show_device_and_cosys();

  const bool typed = state().base.control->device == kDeviceKeyboard;
  if (typed) {
    float r = 0, phi = 0;
    key = pi::key_of_terminator(pi::type_point(x, y, r, phi));
  } else {
    // Every answer of the locator, a key or either button, is taken as a point.
    key = pi::read_pointer(x, y);
  }
  if (pi::in_inset(x, y)) pi::through_inset(x, y);
  if (mark <= 0) return;
  if (!typed) pi::show_point(x, y, false);
  pi::mark_point(x, y, mark, v.locator_colour);
}

namespace position_input {
namespace {

constexpr int kBlowUp = 5;
constexpr int kZoomBack = 6;
constexpr int kResetView = 7;
constexpr int kZoomUp = 8;
constexpr int kGraphicsParam = 9;
constexpr int kCornerSymbol = 2;
constexpr int kMessageRow = 24;

// Two corners picked with the pointer, each marked; the rectangle's bounds.
void pick_corners(std::string_view prompt, float& xa, float& ya, float& xb, float& yb) {
  write_mess_at(kMessageRow, 1, 0, prompt);
  const int colour = grf::view().locator_colour;
  read_pointer(xa, ya);
  mark_point(xa, ya, kCornerSymbol, colour);
  read_pointer(xb, yb);
  mark_point(xb, yb, kCornerSymbol, colour);
  write_mess_at(kMessageRow, 1, -kScreenWidth, " ");
  if (xa > xb) std::swap(xa, xb);
  if (ya > yb) std::swap(ya, yb);
}

void erase_corners(float xa, float ya, float xb, float yb) {
  const int background = grf::view().background_colour;
  mark_point(xa, ya, kCornerSymbol, background);
  mark_point(xb, yb, kCornerSymbol, background);
}

// One view command of the locator's keys; the mode word takes the chain found after a zoom-up.
void view_command(int key, float x, float y, int& mode_word, int search_code) {
  if (key >= 2 && key <= 4) model::draw_coord_axes(grf::colour_var(grf::kColourGeometry), 0, 0);
  int status = 0;
  switch (key) {
    case 1:
      model::redraw_pictures();
      model::draw_coord_axes(grf::colour_var(grf::kColourGeometry), 0, 0);
      break;
    case 2: model::redraw_points(); break;
    case 3: model::draw_ndchn(1); break;
    case 4: model::draw_model(); break;
    case kBlowUp:
    case kZoomUp: {
      float xa = 0, ya = 0, xb = 0, yb = 0;
      pick_corners(key == kBlowUp ? " Blow-up window, specify corners: "
                                  : "Zoom-up window, specify corners: ", xa, ya, xb, yb);
      if (key == kBlowUp) grf::zoom_fit_area(xa, ya, xb, yb, status);
      else grf::zoom_push_area(xa, ya, xb, yb, status);
      erase_corners(xa, ya, xb, yb);
      if (key == kZoomUp) {
        float px = x, py = y;
        int hit = 0, node = 0, chain = 0;
        model::find_ndchn_point(px, py, hit, search_code, node, chain);
        mode_word = node;
      }
      break;
    }
    case kZoomBack: grf::zoom_back(status); break;
    case kResetView: reset_view_par(); break;
    case kGraphicsParam:
      msk::mskpatch(1);
      fem_graf_param();
      break;
    case kPosKeyMinus:
      model::open_inset_view(x, y);
      grf::view().inset_open = 1;
      break;
    default: break;
  }
}

bool is_view_command(int key) { return (key >= 1 && key <= 9) || key == kPosKeyMinus; }

}  // namespace
}  // namespace position_input

void locate_with_view_cmds(int mode, float& x, float& y, int& key, float& out1, float& out2,
                           int search_code) {
  namespace pi = position_input;
  model::GeometryEditState& words = model::geometry_edit();
  ControlState& c = *state().base.control;
  words.locator_kbd_used = 0;
  out1 = out2 = 0.0f;
  int mode_word = mode < 0 ? -1 : 0;
  const int symbol = std::abs(mode);
  grf::ViewState& v = grf::view();
  int pick_mode = 0;
  // An endless stream of view commands (a replayed log that never gives a point) stops at
  // the full stop.
  for (int guard = 0;; ++guard) {
    words.locator_active = 1;
    v.locator_cmd_active = 1;
    input_position(mode_word, x, y, key, out1, out2, pick_mode);
    v.locator_cmd_active = 0;
    words.locator_active = 0;
    if (!pi::is_view_command(key)) break;
    if (guard > 10000) {
      key = kPosKeyEnd;
      break;
    }
    const float px = x, py = y;
    pi::view_command(key, x, y, mode_word, search_code);
    grf::g_color(v.locator_colour);
    x = px;
    y = py;
  }
  if (key == kPosKeyComma && c.device != kDeviceKeyboard) {
    words.locator_kbd_used = 1;
    msk::mskpatch(1);
    const int device = c.device;
    c.device = kDeviceKeyboard;
    words.locator_active = 1;
    input_position(mode_word, x, y, key, out1, out2, pick_mode);
    words.locator_active = 0;
    c.device = device;
  }
  if ((key == kPosKeyEnd || key == 13 || key == -3) && v.inset_open == 1) {
    model::close_inset_view();
    v.inset_open = 0;
  }
  if (symbol > 0 && key != 0 && key != kPosKeyEnd) pi::mark_point(x, y, symbol, v.locator_colour);
}

void locate_with_zoom(int mode, float& x, float& y, int& key) {
  float out1 = 0, out2 = 0;
  locate_with_view_cmds(mode, x, y, key, out1, out2, 0);
}

void input_region_poly(int& n, std::span<float> xs, std::span<float> ys) {
  namespace pi = position_input;
  write_mess_at(pi::kPromptRow, 1, 0, " Enclose the region, terminate with <.>:");
  std::string kept;
  int window = 0;
  msk::get_mask_on_screen(kept, window);
  n = 0;
  float x = 0, y = 0;
  int key = 0;
  float pick_r = 0.0f, pick_phi = 0.0f;
  int pick_status = 1;
  model::locate_rph(pi::kRegionLocateMode, x, y, key, pick_r, pick_phi, pick_status);
  while (key != kPosKeyEnd) {
    add_polyline_pnt(n, x, y, xs, ys, 1, key, 1, -1, pi::kRegionArcPercent);
    pick_status = 1;
    model::locate_rph(pi::kRegionLocateMode, x, y, key, pick_r, pick_phi, pick_status);
  }
  msk::open_mask(kept, window);
  write_mess_at(pi::kPromptRow, 1, -pi::kScreenWidth, " ");  // the row cleared
}

}  // namespace quelm::ui
