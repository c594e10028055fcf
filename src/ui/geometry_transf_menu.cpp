/*
 * Runs the mask menu that collects the settings, picks and polygon for a geometry transformation
 * and hands them to the geom_ functions. One Visit lives as long as the menu: it is filled from
 * the remembered settings, each operation updates it, and RETURN stores it again. An operation
 * asks for its parameters first and for the region last, so ending a pick early goes back to the
 * menu with the geometry unchanged.
 */
#include "ui/geometry_transf_menu.h"

#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "grf/grf_state.h"
#include "grf/grf_zoom.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_window.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/locator.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "ui/dialogs/position_input.h"
#include "ui/geometry_transforms.h"
#include "ui/polyline_input.h"

namespace quelm::ui {

namespace geom_transf_detail {

constexpr const char* kMask = "MFGEOMT";
// Six characters per item, in the order of the Item enumeration; the two have to change together.
constexpr std::string_view kItems = "TRANSLROTATEMIRRORSCALE UNDO  RETURN";
constexpr int kItemCount = 6;
enum Item { kTranslate = 1, kRotate, kMirror, kScale, kUndo, kReturn };
constexpr int kHighlightWidth = 18;
constexpr int kHighlightAttr = 5;
// The position in this list is the value passed on as move_copy, so move has to stay 1 and copy 2.
constexpr std::string_view kActions = " move  copy ";
constexpr int kActionWidth = 6;
// One list serves three fields: texts 1 and 2 are the angle sources, 3 to 5 the centre sources and
// 6 and 7 the translation sources. The offsets 0, 2 and 5 in the calls depend on this order.
constexpr std::string_view kSources =
    " Value          Point P1        Point (0,0)     Point P0        Middle (Pi,Pj)"
    " Value          Vector P1-P2  ";
constexpr int kSourceWidth = 15;
constexpr std::string_view kUndoModes = " no redraw  redraw   ";
constexpr int kUndoModeWidth = 10;
constexpr int kLocSnapped = -1;
constexpr int kLocRaw = -8;
constexpr float kZero = 1e-20f;
constexpr float kRadToDeg = 57.29578f;

void message(int row, std::string_view text) { write_mess_at(row, 1, 4, text); }
void blank(int row, int width = 75) { write_mess_at(row, 1, -width, " "); }

struct Visit {
  int action = 1, seltrn = 1, selang = 1, selcnt = 1;
  // dx and dy are millimetres and angle_rad is radians, as the settings keep them; rotang is the
  // same angle in degrees for the mask.
  float dx = 0.0f, dy = 0.0f, angle_rad = 0.0f, sx = 1.0f, sy = 1.0f;
  float rotang = 0.0f;
  // Starts at 0 with each visit, so UNDO can take back only a transformation made since the menu
  // was opened, and only the latest one.
  int undo = 0;
  int umode = 1;
  bool extent_changed = false;
  std::vector<float> rx, ry;
  int rn = 0;

  // The offset turns the field's own value into a position in the shared text list and back:
  // centre source 2 is shown as text 4, and an answer of 5 is stored as 3.
  void choice(const char* name, std::string_view texts, int width, int& value, int offset = 0) {
    int term = 0, status = 0, v = value + offset;
    msk::mskchoice(name, msk::kEditShow, texts, width, 1, v, term, status);
    msk::mskchoice(name, msk::kEditInput, texts, width, 5, v, term, status);
    msk::mskchoice(name, msk::kEditShow, texts, width, 1, v, term, status);
    value = v - offset;
  }
  void show_choice(const char* name, std::string_view texts, int width, int value) {
    int term = 0, status = 0, v = value;
    msk::mskchoice(name, msk::kEditShow, texts, width, 1, v, term, status);
  }
  void real(const char* name, float& value) {
    int term = 0, status = 0;
    msk::mskreal(name, msk::kEditShow, value, 1, term, status);
    msk::mskreal(name, msk::kEditInput, value, 4, term, status);
    msk::mskreal(name, msk::kEditShow, value, 1, term, status);
  }
  void show_real(const char* name, float value) {
    int term = 0, status = 0;
    msk::mskreal(name, msk::kEditShow, value, 1, term, status);
  }
  // A point by the locator; false for the end key.
  static bool pick(int mode, std::array<float, 2>& p) {
    float r = 0.0f, phi = 0.0f;
    int key = 0, status = 1;
    model::locate_rph(mode, p[0], p[1], key, r, phi, status);
    return key != model::kLocEnd;
  }
  // The arrays are made anew at full capacity for each polygon; only the first rn entries are
  // vertices, which is why rn goes along to each operation.
  void region() {
    rx.assign(static_cast<std::size_t>(kPolylineCapacity), 0.0f);
    ry.assign(static_cast<std::size_t>(kPolylineCapacity), 0.0f);
    rn = 0;
    input_region_poly(rn, rx, ry);
  }
  void extent() {
    grf::Window old{};
    // The previous extent is not used here; the flag alone makes RETURN push the zoom window.
    model::chk_ndchn_extent(old);
    extent_changed = true;
  }

  void translate();
  void rotate();
  void mirror();
  void scale();
};

void Visit::translate() {
  show_choice("ACTION", kActions, kActionWidth, action);
  show_choice("SELTRN", kSources, kSourceWidth, seltrn + 5);
  choice("ACTION", kActions, kActionWidth, action);
  choice("SELTRN", kSources, kSourceWidth, seltrn, 5);
  std::array<float, 2> p1{}, p2{};
  if (seltrn == 1) {
    real("TRANSX", dx);
    real("TRANSY", dy);
  } else {
    message(23, "Select 1st point of translation vector:");
    if (!pick(kLocSnapped, p1)) return;
    model::draw_symbol(p1[0], p1[1], 2, 3);
    message(23, "Select 2nd point of translation vector:");
    if (!pick(kLocSnapped, p2)) return;
    model::draw_symbol(p2[0], p2[1], 2, 3);
    blank(23);
  }
  // Only a typed vector can be tested here. A picked one is still held as two points, and
  // geom_translate works it out and tests it itself.
  if (seltrn == 1 && std::fabs(dx) <= kZero && std::fabs(dy) <= kZero) return;
  region();
  msk::open_mask(kMask, 0);
  geom_translate(action, seltrn, rn, p1, p2, dx, dy, rx, ry, undo);
  extent();
  // With two picked points geom_translate has written the vector into dx and dy, so the mask now
  // shows it in millimetres.
  show_real("TRANSX", dx);
  show_real("TRANSY", dy);
}

void Visit::rotate() {
  show_choice("ACTION", kActions, kActionWidth, action);
  show_choice("SELANG", kSources, kSourceWidth, selang);
  show_choice("SELCNT", kSources, kSourceWidth, selcnt + 2);
  choice("ACTION", kActions, kActionWidth, action);
  choice("SELANG", kSources, kSourceWidth, selang);
  choice("SELCNT", kSources, kSourceWidth, selcnt, 2);
  // Stays at the origin for centre source 1, which therefore needs no pick.
  std::array<float, 2> centre{};
  if (selcnt != 1) {
    message(23, "Define the rotation center: ");
    if (selcnt == 2) {
      if (!pick(kLocRaw, centre)) return;
      blank(23);
      model::draw_symbol(centre[0], centre[1], 1, 3);
    } else {
      std::array<float, 2> a{}, b{};
      message(24, "Select 1st point for center definition:");
      if (!pick(kLocRaw, a)) return;
      model::draw_symbol(a[0], a[1], 1, 3);
      message(24, "Select 2nd point for center definition:");
      if (!pick(kLocRaw, b)) return;
      model::draw_symbol(b[0], b[1], 1, 3);
      blank(24);
      centre = {0.5f * (a[0] + b[0]), 0.5f * (a[1] + b[1])};
      model::draw_symbol(centre[0], centre[1], 2, 1);
    }
    blank(23);
  }
  float angle = 0.0f;
  if (selang == 1) {
    msk::open_mask(kMask, 0);
    real("ROTANG", rotang);
    angle = rotang / kRadToDeg;
  } else {
    message(23, "Define the rotation angle by point P1:");
    std::array<float, 2> p{};
    if (!pick(kLocRaw, p)) return;
    blank(23, 40);
    // The angle is that of the ray from the centre to P1, measured from the x axis, so the centre
    // has to be known first. Centre (1, 1) and P1 (1, 3) give atan2(2, 0), shown as 90 degrees; P1
    // on the centre gives 0 and no turn.
    angle = std::atan2(p[1] - centre[1], p[0] - centre[0]);
    rotang = angle * kRadToDeg;
  }
  angle_rad = angle;
  if (std::fabs(angle) > kZero) {
    region();
    geom_rotate(action, rn, centre, angle, rx, ry, undo);
    extent();
  }
  msk::open_mask(kMask, 0);
  show_real("ROTANG", rotang);
}

void Visit::mirror() {
  show_choice("ACTION", kActions, kActionWidth, action);
  choice("ACTION", kActions, kActionWidth, action);
  message(23, "Define the mirror axis (two points):");
  std::array<float, 2> p1{}, p2{};
  message(24, "Select 1st point for mirror axis definition:");
  if (!pick(kLocSnapped, p1)) return;
  blank(24);
  model::draw_symbol(p1[0], p1[1], 1, 3);
  message(24, "Select 2nd point for mirror axis definition:");
  if (!pick(kLocSnapped, p2)) return;
  blank(24);
  model::draw_symbol(p2[0], p2[1], 1, 3);
  blank(23);
  region();
  geom_mirror(action, rn, p1, p2, rx, ry, undo);
  extent();
  msk::open_mask(kMask, 0);
}

// There is no move or copy choice, since geom_scale changes the points in place.
void Visit::scale() {
  const bool polar = control().coord_system == kCoordPolar;
  show_real("SX", sx);
  // In polar coordinates sy would multiply the angle, so it is held at 1 and not asked for; only
  // the radius is scaled. RETURN stores this 1 as well.
  if (polar) sy = 1.0f;
  show_real("SY", sy);
  real("SX", sx);
  if (!polar) real("SY", sy);
  region();
  geom_scale(rn, rx, ry, sx, sy, undo);
  extent();
}

}  // namespace geom_transf_detail

void geom_transf_menu() {
  using namespace geom_transf_detail;  // NOLINT(google-build-using-namespace)
  Visit v;
  geomt_settings(1, v.action, v.seltrn, v.selang, v.selcnt, v.dx, v.dy, v.angle_rad, v.sx, v.sy);
  int item = kTranslate;
  msk::open_mask(kMask, 0);
  std::vector<int> table;
  msk::mskmenu_display(kItemCount, kItems, table);
  for (;;) {
    int term = 0;
    msk::open_mask(kMask, 0);
    msk::mskmenu_display(kItemCount, kItems, table);
    msk::mskmenu(kItemCount, kItems, table, kHighlightWidth, kHighlightAttr, item, term);
    // An item outside the list falls back to the translation. The item is kept between rounds, so
    // the menu comes up again on the one used last.
    if (item < 1 || item > kItemCount) item = kTranslate;
    switch (item) {
      case kRotate: v.rotate(); break;
      case kMirror: v.mirror(); break;
      case kScale: v.scale(); break;
      // Leaves the menu in either case, and without storing the settings changed during this
      // visit.
      case kUndo:
        if (v.undo == 0) return;
        v.choice("UMODE", kUndoModes, kUndoModeWidth, v.umode);
        geom_transf_undo(v.umode, v.undo);
        return;
      case kReturn:
        geomt_settings(2, v.action, v.seltrn, v.selang, v.selcnt, v.dx, v.dy, v.angle_rad, v.sx,
                       v.sy);
        if (v.extent_changed) grf::push_zoom_window(grf::grf_state().zoom_window, 1, 1);
        return;
      default: v.translate(); break;
    }
  }
}

}  // namespace quelm::ui
