/*
 * Runs the line sub-menu: six ways to construct a straight line, one step of undo and three
 * measurements, repeated until RETURN. A construction copies the work buffer, takes points from
 * the locator and numbers from mask fields, stores the line and sets the modified flag in the
 * visit record of the calling menu. The parallel, displaced and orthogonal lines first get their
 * angle from a picked reference line. Measurements neither make a copy nor set the flag, so an
 * undo after them still takes back the last construction. Points are in metres and computed angles
 * in radians, the mask fields in millimetres and degrees.
 */
#include "ui/geommenus/line_measure_menu.h"

#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/grf_primitives.h"
#include "grf/plot_settings.h"
#include "model/chains/chain_room_undo.h"
#include "model/cad/geometry_edit_state.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_store.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/geometry_lines.h"
#include "model/draw/locator.h"
#include "model/draw/picture_management.h"
#include "model/geometry/coord_helpers.h"
#include "msk/forms.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "store/buffers/work_buffer_tmp.h"
#include "ui/geometry_measure_rows.h"
#include "ui/geometry_menu_lines.h"
#include "ui/geometry_pick.h"
#include "ui/geommenus/geom_menu_io.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui {

namespace line_measure_menu_detail {

using namespace geommenu;  // NOLINT(google-build-using-namespace)
using Point = std::array<float, 2>;

constexpr const char* kMask = "MFGEOML";
// Six characters a name, in the order of Item: the seventh, UNDO, is kUndo = 7. Names, enum and
// kItemCount have to change together.
constexpr std::string_view kItems =
    "LP1P2 LP1AL LOFFSLLPARL1LPARL2LORTH UNDO  MEASP MEASL MEASA RETURN";
constexpr int kItemCount = 11;
enum Item {
  kTwoPoints = 1, kAngleLength, kDirection, kParallel, kDisplaced, kOrthogonal, kUndo,
  kMeasurePoint, kMeasureLength, kMeasureAngle, kReturn
};
constexpr int kHighlightWidth = 21;
constexpr int kHighlightAttr = 5;
// Entries of 20 characters, counted from 1. The offset field uses entries 10 and 11, so kNoOffset
// is 10 and kHalfTurn 11; entries 5 to 9 have no name here.
constexpr std::string_view kChoices =
    " Point (0,0)         Point P1            Angle to x-axis     Angle to last line "
    "  no                 yes                 PICK                CROSS              "
    " SET                 0.0                 + 180.0            ";
constexpr int kChoiceWidth = 20;
static_assert(kChoices.size() == 11 * kChoiceWidth);
enum Choice { kFromOrigin = 1, kFromP1, kToXAxis, kToLastLine, kNoOffset = 10, kHalfTurn };

// Locator modes: snapped and marked; snapped, then to a node-chain point; raw and marked;
// node-chain point first.
constexpr int kLocSnapped = -1;
constexpr int kLocMeasure = -2;
constexpr int kLocReference = -6;
constexpr int kLocChainFirst = -5;
constexpr float kDegPerRad = 57.295776f;
constexpr int kMarkColour = 1;
constexpr int kMarkSymbol = 3;

constexpr const char* kChooseModes = "Choose modes with <T-bar> and activate with <return>:";
constexpr const char* kSelectP1 = "Select P1 with <locator>, activate with left M-button :";
constexpr const char* kSelectP2 = "Select P2 with <locator>, activate with left M-button :";
constexpr const char* kGoOrExit = "Change to graphic window ?, exit with <.> or  ";
constexpr const char* kInputLength = "Input length, activate with <return> :";
constexpr const char* kInputP3 = "Input first point ( P3 ) of new line with <locator> :";
constexpr const char* kNotFound = "Line within pickdistance not found ";

// Choices and lengths last for one call of the sub-menu, while the picked points and the visit
// record belong to others and outlive it. The four float fields hold what the mask shows: direct
// in degrees, the rest in millimetres.
struct SubMenu {
  GeomMenuVisit& visit;
  model::GeomPickPoints& pts = model::geometry_edit().pick;
  int key = 0;
  int p1mod = kFromOrigin;
  int offset = kNoOffset;
  int angmod = kToXAxis;
  float direct = 0.0f, length = 0.0f, dispar = 0.0f, disort = 0.0f;

  static void load() { msk::open_mask(kMask, 0); }
  void undo_copy() { store::save_wrkbuf_tmp(); }
  void constructed() {
    visit.modified = 1;
    clear_row(kTitleRow);
  }
  // A straight geometry line from a to b as the store keeps it.
  static void store_line(const Point& a, const Point& b) {
    std::vector<float> xs{a[0], b[0]}, ys{a[1], b[1]};
    // The store mode is shared state, so it is set before each line and not taken as some earlier
    // user left it.
    model::ndchn_state().store_mode = 0;
    int status = 0;
    model::store_ndchn_geom_whole(xs, ys, 2, 0, kLocSnapped, status);
    grf::g_flush();
  }
  // Takes the units of the mask fields, degrees and millimetres, unlike store_line, whose points
  // are in metres. The mode says what the angle is measured from, the x axis or the last line.
  void store_dir(float angle_deg, float length_mm, Point& from, int mode) {
    int status = 0;
    add_geom_line_dir(angle_deg, length_mm, from[0], from[1], mode, status);
  }

  void two_points();
  void angle_length();
  void towards();
  bool reference_line(float& angle);
  void parallel();
  void displaced();
  void orthogonal();
  void undo();
  void show_point(const Point& p);
  void measure_point();
  void measure_length();
  void measure_angle();
};

void SubMenu::two_points() {
  undo_copy();
  message(kTitleRow, " Define LINE between points P1 and P2 :");
  message(kHintRow, kSelectP1);
  message(kPromptRow, kGoOrExit);
  PickResult a;
  if (pick(kLocSnapped, key, a)) {
    // Each line asks for both its points; P2 does not become the next P1. The end key at P2 drops
    // the P1 already taken, and lines stored before it stay.
    for (;;) {
      load();
      message(kHintRow, kSelectP2);
      PickResult b;
      const bool got = pick(kLocSnapped, key, b);
      clear_row(kHintRow);
      clear_row(kPromptRow);
      if (!got) break;
      int status = 0;
      add_geom_line(a.p[0], a.p[1], b.p[0], b.p[1], b.status, a.r, b.r, a.phi, b.phi, status);
      message(kHintRow, kGoOrExit);
      message(kPromptRow, kSelectP1);
      if (!pick(kLocSnapped, key, a)) break;
    }
  }
  pts.p1 = a.p;
  clear_rows();
  visit.modified = 1;
}

void SubMenu::angle_length() {
  undo_copy();
  message(kTitleRow, " Define LINE of length and angle from point P1:");
  message(kHintRow, kChooseModes);
  // The reference of the angle goes back to the x axis at each call, so an angle to the last line
  // has to be chosen anew.
  angmod = kToXAxis;
  load();
  blank_choice("OFFSET");
  edit_choice("P1MOD", p1mod, kChoices, kChoiceWidth);
  edit_choice("ANGMOD", angmod, kChoices, kChoiceWidth);
  message(kHintRow, "Input angle and length, activate with <return> :");
  edit_real("DIRECT", direct);
  edit_real("LENGTH", length);
  bool got = true;
  if (p1mod == kFromP1) {
    message(kHintRow, kSelectP1);
    got = pick(kLocSnapped, key, pts.p1);
  } else {
    pts.p1 = {0.0f, 0.0f};
  }
  if (got) store_dir(direct, length, pts.p1, angmod);
  pts.p2 = {0.0f, 0.0f};
  clear_row(kHintRow);
  // Also reached after the end key. The flag is then set with nothing stored, and an undo would
  // put back equal data.
  constructed();
}

void SubMenu::towards() {
  undo_copy();
  message(kTitleRow, "Define LINE IN DIRECTION from P1 to P2 with length & offset:");
  message(kHintRow, kChooseModes);
  load();
  angmod = kToXAxis;
  blank_choice("ANGMOD");
  edit_choice("P1MOD", p1mod, kChoices, kChoiceWidth);
  edit_choice("OFFSET", offset, kChoices, kChoiceWidth);
  message(kHintRow, kInputLength);
  edit_real("LENGTH", length);
  bool got = true;
  if (p1mod == kFromP1) {
    message(kHintRow, kSelectP1);
    got = pick(kLocChainFirst, key, pts.p1);
  } else {
    pts.p1 = {0.0f, 0.0f};
  }
  if (got) {
    message(kHintRow, kSelectP2);
    // P2 gives only the direction. The line has the typed length, so it may stop short of P2 or
    // run past it.
    got = pick(kLocChainFirst, key, pts.p2);
  }
  if (got) {
    float angle = direction(pts.p1, pts.p2);
    // From P1 = (0, 0) towards P2 = (0.01, 0.01) the 45 degrees become 225, and the line leads
    // away from P2. The sum is not folded back: 270 degrees become 450.
    if (offset == kHalfTurn) angle += kPi;
    direct = angle * kDegPerRad;
    show_real("DIRECT", direct);
    store_dir(direct, length, pts.p1, kToXAxis);
  }
  // The half turn holds for one line; the next call starts without it.
  offset = kNoOffset;
  pts.p2 = {0.0f, 0.0f};
  clear_row(kHintRow);
  constructed();
}

// The end points of a reference line, each caught on a geometry point; false (with the message
// of the common end) when one is not.
bool SubMenu::reference_line(float& angle) {
  message(kHintRow, kChooseModes);
  load();
  message(kHintRow, "Select end-points P1 and P2 of reference line :");
  std::array<Point*, 2> ends = {&pts.p1, &pts.p2};
  std::array<const char*, 2> prompts = {kSelectP1, kSelectP2};
  for (std::size_t i = 0; i < 2; ++i) {
    message(kPromptRow, prompts[i]);
    PickResult r;
    bool caught = pick(kLocReference, key, r);
    if (caught) {
      int snapped = 0;
      snap_point(r.p[0], r.p[1], snapped, r.status);
      // A position from the locator is not enough: the snap result has to reach kSnapEndPoint, or
      // the whole reference line is given up, even if P1 was caught before.
      caught = snapped >= kSnapEndPoint;
      *ends[i] = r.p;
    }
    if (!caught) {
      // The rows are emptied first, so that the message stands alone. Callers return at once on
      // false and do not reach constructed(), so the flag is set here.
      clear_rows();
      message(kHintRow, kNotFound);
      visit.modified = 1;
      return false;
    }
  }
  clear_row(kPromptRow);
  // The order of the picks gives the line its sense: P1 = (0, 0) and P2 = (0.01, 0) give 0, the
  // same points swapped give pi. The lines built on this angle turn round with it.
  angle = direction(pts.p1, pts.p2);
  direct = angle * kDegPerRad;
  show_real("DIRECT", direct);
  return true;
}

void SubMenu::parallel() {
  undo_copy();
  message(kTitleRow, " Define PARALLEL LINE to another line: ");
  float angle = 0.0f;
  if (!reference_line(angle)) return;
  message(kHintRow, kInputLength);
  edit_real("LENGTH", length);
  message(kHintRow, kInputP3);
  // P3 takes the place of the reference line's P1. The angle was worked out before, so the old
  // point is no longer needed.
  if (pick(kLocSnapped, key, pts.p1)) store_dir(angle * kDegPerRad, length, pts.p1, kToXAxis);
  clear_row(kHintRow);
  constructed();
}

void SubMenu::displaced() {
  undo_copy();
  message(kTitleRow, " Define LINE PARALLEL and DISPLACED to another line :");
  float a = 0.0f;
  if (!reference_line(a)) return;
  message(kHintRow, "Input displacements: ");
  {
    constexpr std::string_view kPair = "DISPARDISORT";
    std::vector<int> table;
    msk::mskmenu_display(2, kPair, table);
    msk::FormValues values;
    values.ints.assign(2, 0);
    // Both displacements are edited in one form. The reals follow the order of the names in kPair,
    // and are read back from the same places.
    values.reals = {dispar, disort};
    values.texts.assign(2, std::string());
    int status = 0, term = 0;
    msk::mskanz(2, kPair, table, 0, values, status);
    msk::mskmut(2, kPair, table, 0, 0, values, term);
    dispar = values.reals[0];
    disort = values.reals[1];
  }
  message(kHintRow, kInputLength);
  edit_real("LENGTH", length);
  const float d = dispar / 1000.0f, e = disort / 1000.0f, l = length / 1000.0f;
  const float c = std::cos(a), s = std::sin(a);
  // DISPAR runs along the reference line and DISORT to its left. With P1 = (0, 0), angle 0, DISPAR
  // 5, DISORT 2 and LENGTH 10 the new line goes from (0.005, 0.002) to (0.015, 0.002).
  const Point start = {pts.p1[0] + d * c - e * s, pts.p1[1] + d * s + e * c};
  const Point end = {start[0] + l * c, start[1] + l * s};
  store_line(start, end);
  clear_row(kHintRow);
  constructed();
}

void SubMenu::orthogonal() {
  undo_copy();
  message(kTitleRow, " Define LINE ORTHOGONAL to another line: ");
  show_real("DISPAR", dispar);
  show_real("DISORT", disort);
  float a = 0.0f;
  if (!reference_line(a)) return;
  message(kHintRow, kInputLength);
  edit_real("LENGTH", length);
  message(kHintRow, kInputP3);
  if (pick(kLocSnapped, key, pts.p1)) {
    // A quarter turn to the left of the reference line: at angle 0 and length 10, P3 = (0.02, 0)
    // gives a line to (0.02, 0.01). Swapping P1 and P2 of the reference puts it on the other side.
    const float turned = a + kHalfPi;
    const float l = length / 1000.0f;
    store_line(pts.p1, {pts.p1[0] + l * std::cos(turned), pts.p1[1] + l * std::sin(turned)});
  }
  clear_row(kHintRow);
  constructed();
}

void SubMenu::undo() {
  // Works on the same flag and copy as the undo of the calling menu, but redraws without asking.
  if (visit.modified != 1) return;
  store::rest_wrkbuf_tmp();
  model::redraw_pictures();
  model::redraw_points();
  visit.modified = 0;
}

void SubMenu::show_point(const Point& p) {
  float r = 0.0f, phi = 0.0f;
  model::cart_to_pol(p[0], p[1], r, phi);
  show_real("XMM", 1000.0f * p[0]);
  show_real("YMM", 1000.0f * p[1]);
  show_real("RMM", 1000.0f * r);
  show_real("PHI", phi * kDegPerRad);
}

void SubMenu::measure_point() {
  message(kTitleRow, " Display point coordinates (pick or set mode): ");
  message(kHintRow, kSelectP1);
  set_action("Measure position");
  // Declared outside the loop because the closing call needs the values displayed last; they are
  // zeros if no point was picked.
  std::array<float, 4> shown{};
  bool got = pick(kLocMeasure, key, pts.p1);
  while (got) {
    load();
    float r = 0.0f, phi = 0.0f;
    model::cart_to_pol(pts.p1[0], pts.p1[1], r, phi);
    show_point(pts.p1);
    shown = {1000.0f * pts.p1[0], 1000.0f * pts.p1[1], 1000.0f * r, phi * kDegPerRad};
    show_point_coords_gr(shown, 1);
    message(kHintRow, kGoOrExit);
    message(kPromptRow, kSelectP1);
    got = pick(kLocMeasure, key, pts.p1);
  }
  show_point_coords_gr(shown, 0);
  clear_rows();
}

void SubMenu::measure_length() {
  state().grf.flux_lines->timplo = 0.0f;
  set_action("Measure length");
  message(kTitleRow, " Measure DISTANCE between points P1 and P2 :");
  auto marked = [&](const char* hint, Point& p) {
    message(kHintRow, hint);
    if (!pick(kLocMeasure, key, p)) return false;
    model::draw_symbol(p[0], p[1], kMarkColour, kMarkSymbol);
    return true;
  };
  // The end key at P1 skips the question for P2, and at P2 no distance is shown. A symbol is drawn
  // only at a point really taken.
  bool got = marked(kSelectP1, pts.p1) && marked(kSelectP2, pts.p2);
  while (got) {
    load();
    const float d = distance(pts.p1, pts.p2);
    // Kept in the visit record since the closing call uses it even when this call measured
    // nothing; it then holds the value of an earlier measurement.
    visit.last_distance = d;
    show_point(pts.p2);
    show_real("DIST", 1000.0f * d);
    show_distance_gr(1000.0f * d, 1);
    message(kHintRow, kGoOrExit);
    message(kPromptRow, kSelectP1);
    got = marked(kSelectP1, pts.p1) && marked(kSelectP2, pts.p2);
  }
  clear_rows();
  show_distance_gr(1000.0f * visit.last_distance, 0);
}

void SubMenu::measure_angle() {
  state().grf.flux_lines->timplo = 0.0f;
  message(kHintRow, " Measure angle between two lines:");
  auto marked = [&](const char* prompt, Point& p) {
    message(kPromptRow, prompt);
    if (!pick(kLocMeasure, key, p)) return false;
    model::draw_symbol(p[0], p[1], kMarkColour, kMarkSymbol);
    return true;
  };
  // Local points, so this measurement leaves P1 and P2 of the edit state as they were.
  Point a1{}, a2{}, b1{}, b2{};
  bool got = marked(" Select 1st point at the 1st line:", a1);
  set_action("Measure angle");
  got = got && marked(" Select 2st point at the 1nd line:", a2);
  // The first line is picked before the loop and again at its foot, the second one inside. The end
  // key during the second line leaves without a new result.
  while (got) {
    if (!marked(" Select 1st point at the 2nd line:", b1) ||
        !marked(" Select 2nd point at the 2nd line:", b2))
      break;
    load();
    blank_real("DIST");
    show_point(b2);
    const float angle =
        kDegPerRad * model::angle_between_segments({a2[0], a1[0], b2[0], b1[0]},
                                                   {a2[1], a1[1], b2[1], b1[1]});
    visit.last_angle = angle;
    show_real("PHI", angle);
    show_angle_gr(angle, 1);
    message(kHintRow, " Measure angle between two lines refered to 1st line:");
    got = marked(" Select 1st point of the 1nd line:", a1) &&
          marked(" Select 2nd point of the 1nd line:", a2);
  }
  clear_row(kHintRow);
  clear_row(kPromptRow);
  show_angle_gr(visit.last_angle, 0);
}

}  // namespace line_measure_menu_detail

void geom_line_menu(GeomMenuVisit& visit) {
  using namespace line_measure_menu_detail;  // NOLINT(google-build-using-namespace)
  SubMenu m{visit};
  // Entering the sub-menu closes the undo of what the calling menu did before: from here on the
  // flag stands only for lines constructed below.
  visit.modified = 0;
  m.pts.p1 = {0.0f, 0.0f};
  m.pts.p2 = {0.0f, 0.0f};
  // Kept outside the loop, so the menu opens again on the item used last.
  int item = kTwoPoints;
  std::vector<int> table;
  SubMenu::load();
  msk::mskmenu_display(kItemCount, kItems, table);
  for (;;) {
    int term = 0;
    SubMenu::load();
    msk::mskmenu_display(kItemCount, kItems, table);
    msk::mskmenu(kItemCount, kItems, table, kHighlightWidth, kHighlightAttr, item, term);
    // Set before the item runs; the measurements replace it with a title of their own.
    set_action("Define GE line");
    allow_command_line();
    m.key = 0;
    // An item number outside the list falls back to the line between two points, the default
    // branch below.
    if (item < 1 || item > kItemCount) item = kTwoPoints;
    switch (item) {
      case kAngleLength: m.angle_length(); break;
      case kDirection: m.towards(); break;
      case kParallel: m.parallel(); break;
      case kDisplaced: m.displaced(); break;
      case kOrthogonal: m.orthogonal(); break;
      case kUndo: m.undo(); break;
      case kMeasurePoint: m.measure_point(); break;
      case kMeasureLength: m.measure_length(); break;
      case kMeasureAngle: m.measure_angle(); break;
      case kReturn: return;
      default: m.two_points(); break;
    }
  }
}

}  // namespace quelm::ui
