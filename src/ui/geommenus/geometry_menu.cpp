/*
 * Runs the geometry stage as a loop: load the mask, show the kept choices, let the user take an
 * item, carry it out, and begin again until one of the two leaving items. Construction and
 * deletion items first copy the work buffer, then collect points from the locator or numbers from
 * mask fields, call the storing and drawing routines, and set the visit's modified flag, which
 * allows undo to put that copy back. The visit record is shared with the line sub-menu, and the
 * picked points lie in the geometry edit state outside the menu object. Lengths are metres inside
 * and millimetres in the fields, angles radians inside and degrees in the fields.
 */
#include "ui/geommenus/geometry_menu.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "base/dialogs.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "io/files/model_file_state.h"
#include "model/cad/geometry_edit_state.h"
#include "model/chains/ndchn_delete.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/geometry_lines.h"
#include "model/draw/locator.h"
#include "model/draw/message_boxes.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/text_bar.h"
#include "model/templates/script_export_state.h"
#include "model/templates/template_state.h"
#include "msk/forms.h"
#include "msk/key_input.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "store/buffers/stage_entry_copy.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/param_file.h"
#include "ui/files/cad_exchange_dialog.h"
#include "ui/files/exchange_file_io.h"
#include "ui/geometry_menu_lines.h"
#include "ui/geometry_pick.h"
#include "ui/geometry_splines.h"
#include "ui/geometry_transf_menu.h"
#include "ui/geommenus/geom_menu_io.h"
#include "ui/geommenus/line_measure_menu.h"
#include "ui/graphics_param.h"
#include "ui/polyline_input.h"
#include "ui/templates/script_export.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui {

namespace geometry_menu_detail {

using namespace geommenu;  // NOLINT(google-build-using-namespace)
using Point = std::array<float, 2>;

constexpr const char* kMask = "MFGEOM";
// Names are six characters each, short ones padded with blanks, in the order of Item: the twelfth
// name, UNDO, is kUndo = 12. A name added or moved has to change the enum and kItemCount as well.
constexpr std::string_view kItems =
    "INPMODGRID  LINE  PLINE SPLINEARC   CIRCLECONNECDELPNTDELLINDELLNSUNDO  DRW_GETRANSF"
    "SAVRSTCAD   QUIT  EXIT  ";
constexpr int kItemCount = 18;
enum Item {
  kInputMode = 1, kGrid, kLine, kPolyline, kSpline, kArc, kCircle, kJoin, kDeletePoint,
  kDeleteLine, kDeleteLines, kUndo, kDraw, kTransform, kExchange, kCad, kQuit, kSave
};
constexpr int kHighlightWidth = 18;
constexpr int kHighlightAttr = 5;
// One list serves the choice fields of the mask, 20 characters an entry, counted from 1. Entry 15
// starts at character 280, "set points free", and is kFreePoints. Moving an entry shifts the
// numbers in Choice; the assertion below notices only a wrong total length.
constexpr std::string_view kChoices =
    " Point (0,0)         Point P0            Middle (Pi,Pj)      Dist. P0 to P3     "
    " Radius = ?          Point P1            Angle = ?           Point P2           "
    " Angle = ?           PICK                CROSS               SET                "
    "  no                 yes                 set points free     angle,length = ?   "
    " off                 set                ";
constexpr int kChoiceWidth = 20;
static_assert(kChoices.size() == 18 * kChoiceWidth);
// Entries 10 to 14 of the list have no name here, hence the jump from kAngle2Typed = 9 to
// kFreePoints = 15.
enum Choice {
  kCentreOrigin = 1, kCentrePicked, kCentreMiddle, kRadiusPicked, kRadiusTyped, kAngle1Picked,
  kAngle1Typed, kAngle2Picked, kAngle2Typed, kFreePoints = 15, kAngleLength, kGridOff, kGridSet
};
constexpr std::string_view kUndoModes = " Redraw     No Redraw ";
constexpr int kUndoModeWidth = 11;
constexpr int kRedraw = 1;

constexpr int kLocSnapped = -1;
constexpr int kLocRawMarked = -3;
constexpr int kLocFirstPoint = -8;
constexpr int kLocRaw = 3;
constexpr int kLocJoinFirst = 6;
constexpr int kLocArea = 8;
constexpr int kAreaMode = 0;    // the end key closes the polygon
constexpr int kSplineMode = 1;  // the end key adds nothing
constexpr float kArcTolerancePct = 3.0f;
constexpr float kDegPerRad = 57.29578f;
constexpr float kSmallRadiusMm = 1e-20f;
constexpr double kSmallAngleDeg = 0.1;
constexpr int kMaxGridSteps = 2000;
constexpr float kPointSearch = 0.25f;
constexpr int kMarkSymbol = 1;
constexpr int kMarkColour = 1;
constexpr int kCadScriptGroup = 20;
constexpr int kCadScriptEntry = 14;
constexpr std::size_t kModelNameLength = 255;
constexpr std::size_t kCadNameLength = 1023;

constexpr const char* kChooseModes = "Choose modes with <T-bar> and activate with <return>:";
constexpr const char* kGoOrExit = "Change to graphic window, exit with <.>:";
constexpr const char* kInputPoints = "Input points with <locator>, activate with left M-button:";
constexpr const char* kRepeatOrExit = "Change to graphic window,repeat with <return>,exit with <.>";
constexpr const char* kCentreHint = "- Enter CENTER Point - P0:";
constexpr const char* kRadiusTooSmall = " Radius too small !!";

const char* input_prompt(char point) {
  static constexpr std::array<const char*, 6> kPrompts = {
      "Input P0 with <locator>, activate with left M-button:",
      "Input P1 with <locator>, activate with left M-button:",
      "Input P2 with <locator>, activate with left M-button:",
      "Input P3 with <locator>, activate with left M-button:",
      "Input Pi with <locator>, activate with left M-button:",
      "Input Pj with <locator>, activate with left M-button:"};
  switch (point) {
    case '1': return kPrompts[1];
    case '2': return kPrompts[2];
    case '3': return kPrompts[3];
    case 'i': return kPrompts[4];
    case 'j': return kPrompts[5];
    default: return kPrompts[0];
  }
}

grf::DrawParam& draw_param() { return grf::view().draw_param; }

// The object lives for one visit of the stage, so an item finds the choices and values last
// entered in that visit. Arc and circle share r, the radius in metres; radius_mm is its
// counterpart for the mask field.
struct Menu {
  GeomMenuVisit visit;
  model::GeomPickPoints& pts = model::geometry_edit().pick;
  int item = kInputMode;
  int key = 0;
  int umode = kRedraw;
  int plmod = kFreePoints;
  int arccnt = kCentreOrigin, arcan1 = kAngle1Typed, arcan2 = kAngle2Typed,
      arcrad = kRadiusTyped, numpa = 5;
  int crccnt = kCentreOrigin, crcrad = kRadiusTyped, numpc = 12;
  float radius_mm = 1.0f, angle1 = 0.0f, angle2 = 0.0f;
  float r = 0.0f;

  // The polyline buffers are shared state. They are sized and emptied only if they do not have the
  // capacity yet; otherwise their contents and count stay as they are.
  Menu() {
    if (pts.poly_x.size() != static_cast<std::size_t>(kPolylineCapacity)) {
      pts.poly_x.assign(static_cast<std::size_t>(kPolylineCapacity), 0.0f);
      pts.poly_y.assign(static_cast<std::size_t>(kPolylineCapacity), 0.0f);
      pts.poly_n = 0;
    }
  }

  static void load() { msk::open_mask(kMask, 0); }
  // Has to run before the first change of an item. It is called once per item, so undo takes back
  // all the item did, for instance every point deleted up to the end key.
  void take_undo_copy() { store::save_wrkbuf_tmp(); }
  // The flag is set even if the item ended before changing anything; an undo then only puts back
  // equal data.
  void common_end() {
    clear_rows();
    visit.modified = 1;
  }
  bool pick_point(int mode, Point& p) { return pick(mode, key, p); }

  // A form of choice and integer fields, edited as one group.
  static void edit_group(std::string_view names, std::vector<int*> values) {
    const int n = static_cast<int>(values.size());
    std::vector<int> table;
    msk::mskmenu_display(n, names, table);
    msk::FormValues form;
    form.ints.reserve(values.size());
    for (int* v : values) form.ints.push_back(*v);
    form.reals.assign(values.size(), 0.0f);
    // The first texts stand for the fields themselves, one blank string each, and the choice list
    // follows them: a form of 5 fields carries 5 + 18 texts. The reals are filled up in the same
    // way, although only the integers are used.
    form.texts.assign(values.size(), std::string(kChoiceWidth, ' '));
    for (std::size_t k = 0; k < kChoices.size(); k += kChoiceWidth)
      form.texts.emplace_back(kChoices.substr(k, kChoiceWidth));
    form.text_length = kChoiceWidth;
    int status = 0, term = 0;
    msk::mskdsp(n, names, table, 0, form, kChoices, kChoiceWidth, status);
    msk::mskmut(n, names, table, 0, 0, form, term);
    // The values are taken over however the form was left; its terminator is not looked at.
    for (std::size_t k = 0; k < values.size(); ++k) *values[k] = form.ints[k];
  }

  // The menu loop calls this after loading the mask, so that the fields agree with the values kept
  // in this object.
  void show_values() {
    show_choice("PLMOD", plmod, kChoices, kChoiceWidth);
    show_choice("ARCCNT", arccnt, kChoices, kChoiceWidth);
    show_choice("ARCAN1", arcan1, kChoices, kChoiceWidth);
    show_choice("ARCAN2", arcan2, kChoices, kChoiceWidth);
    show_choice("ARCRAD", arcrad, kChoices, kChoiceWidth);
    show_int("NUMPA", numpa);
    show_choice("CRCCNT", crccnt, kChoices, kChoiceWidth);
    show_choice("CRCRAD", crcrad, kChoices, kChoiceWidth);
    show_int("NUMPC", numpc);
    show_real("ANGLE1", angle1);
    show_real("ANGLE2", angle2);
    show_real("RADIUS", radius_mm);
  }

  // The centre P0 of an arc or circle by its choice; false for the end key. The middle of two
  // picks gives a circle its radius too.
  bool centre(int mode, bool circle) {
    // The origin needs no pick, so this choice cannot be ended by the user, and it gets no marker.
    if (mode == kCentreOrigin) {
      pts.p0 = {0.0f, 0.0f};
      return true;
    }
    message(kHintRow, kCentreHint);
    if (mode == kCentrePicked) {
      message(kPromptRow, input_prompt('0'));
      if (!pick_point(kLocSnapped, pts.p0)) return false;
    } else {
      Point a{}, b{};
      message(kPromptRow, input_prompt('i'));
      if (!pick_point(kLocSnapped, a)) return false;
      message(kPromptRow, input_prompt('j'));
      if (!pick_point(kLocSnapped, b)) return false;
      // With Pi = (0.01, 0) and Pj = (0.03, 0) the centre is (0.02, 0), and a circle gets r =
      // 0.01, shown as 10 mm. An arc keeps the r it had.
      pts.p0 = {0.5f * (a[0] + b[0]), 0.5f * (a[1] + b[1])};
      if (circle) {
        r = 0.5f * distance(a, b);
        radius_mm = 1000.0f * r;
      }
    }
    model::draw_marker_cosys(pts.p0[0], pts.p0[1], 1, kMarkSymbol, kMarkColour);
    return true;
  }

  // A polygon entered point by point into the polyline buffer until the end key.
  void polygon(int first_mode, int mode, int close_mode) {
    pts.poly_n = 0;
    // A key of its own, starting at 0, makes the polygon a new pick series and leaves the menu's
    // key alone.
    int k = 0;
    int m = first_mode;
    for (;;) {
      PickResult p;
      pick(m, k, p);
      float x = p.p[0], y = p.p[1];
      // The end key passes through this call too, before the loop stops, because close_mode
      // decides here what that key does. Leaving the loop first would skip the closing of an area.
      add_polyline_pnt(pts.poly_n, x, y, pts.poly_x, pts.poly_y, p.status == 0 ? 0 : 1, k,
                       close_mode, 0, kArcTolerancePct);
      if (k == model::kLocEnd) break;
      m = mode;
    }
  }

  void input_mode();
  void grid();
  void polyline();
  void spline();
  void arc();
  void circle();
  void join();
  void delete_points();
  void delete_line();
  void delete_lines();
  void undo();
  void exchange();
  void cad();
  void leave();
};

// The co-system, drawing and device boxes belong to the graphics-parameter mask, which the
// geometry mask does not have: they are edited there, and the geometry mask comes back.
void Menu::input_mode() {
  msk::open_mask("MFPARA", 0);
  int mode = 1;
  fem_window_param(mode);
  mode = 3;
  fem_window_param(mode);
  load();
}

void Menu::grid() {
  message(kTitleRow, " Initialize uniform grid of points :");
  message(kHintRow, kChooseModes);
  grf::DrawParam& d = draw_param();
  // The field works with entries 17 and 18 of the list, the draw settings with 0 and 1, so the
  // flag is translated on the way in and out.
  int g = d.grid_flag != 0 ? kGridSet : kGridOff;
  edit_choice("GRDMOD", g, kChoices, kChoiceWidth);
  clear_row(kHintRow);
  d.grid_flag = g == kGridSet ? 1 : 0;
  if (d.grid_flag == 1) {
    const grf::Window& w = grf::grf_state().zoom_window;
    // The limit holds for either direction, so the longer side of the window decides.
    const float extent = std::max(w[1] - w[0], w[3] - w[2]);
    float step = d.grid_spacing * 1000.0f;
    for (;;) {
      const int term = edit_real("GRDSIZ", step);
      if (term != msk::kTermReturn) {
        // Left without a step: snapping is off, the step as it was.
        d.grid_flag = 0;
        break;
      }
      // The spacing is stored only once this test is passed. For a window of 0.5 m a step of 0.25
      // mm gives 2000 steps and is taken; 0.2 mm gives about 2500 and is asked again, starting
      // from the refused value.
      if (!grid_step_allowed(extent, step)) {
        write_mess(" Too many nodes in one direction ( >2001 )!!");
        continue;
      }
      d.grid_spacing = step * 0.001f;
      model::draw_grid();
      break;
    }
  }
  clear_row(kTitleRow);
}

void Menu::polyline() {
  take_undo_copy();
  message(kTitleRow, " Define POLYLINE :");
  message(kHintRow, kChooseModes);
  const int term = edit_choice("PLMOD", plmod, kChoices, kChoiceWidth);
  clear_row(kHintRow);
  message(kHintRow, kGoOrExit);
  message(kPromptRow, kInputPoints);
  // Any key but RETURN in the choice field gives the item up before a point is asked for.
  if (term != msk::kTermReturn) {
    common_end();
    return;
  }
  set_action("Define GE poly");
  PickResult a;
  if (plmod == kFreePoints) {
    if (pick(kLocSnapped, key, a)) {
      for (;;) {
        PickResult b;
        if (!pick(kLocSnapped, key, b)) break;
        int status = 0;
        add_geom_line(a.p[0], a.p[1], b.p[0], b.p[1], b.status, a.r, b.r, a.phi, b.phi, status);
      }
    }
    pts.p1 = a.p;
  } else if (pick(kLocSnapped, key, a)) {
    pts.p1 = a.p;
    // Both stand outside the loop, so a segment is offered the angle and length of the one before
    // it.
    float direct = 0.0f, length = 0.0f;
    int angle_mode = 3;  // the first segment's angle from the x axis
    for (;;) {
      load();
      blank_real("DIRECT");
      blank_real("LENGTH");
      message(kHintRow, "Input angle and length, activate with <return>:");
      edit_real("DIRECT", direct);
      edit_real("LENGTH", length);
      int status = 0;
      add_geom_line_dir(direct, length, pts.p1[0], pts.p1[1], angle_mode, status);
      // From the second segment on, the angle counts from the last line and no longer from the x
      // axis.
      angle_mode = 4;
      int answer = kAnswerNo;
      model::message_n(" Define next line ?   [yes/no]", kChoiceNoYes, answer);
      message(kTitleRow, " Define POLYLINE :");
      if (answer == kAnswerYes) break;
    }
  }
  grf::g_flush();
  common_end();
}

void Menu::spline() {
  take_undo_copy();
  message(kTitleRow, " Define SPLINE CURVE:");
  message(kHintRow, kGoOrExit);
  message(kPromptRow, kInputPoints);
  set_action("Define GE spline");
  // In this mode the end key adds nothing, so the curve is defined from the picked points alone.
  polygon(kLocSnapped, kLocSnapped, kSplineMode);
  clear_rows();
  def_geom_spline(pts.poly_x, pts.poly_y, pts.poly_n);
  visit.modified = 1;
}

void Menu::arc() {
  take_undo_copy();
  set_action("Define GE arc");
  message(kTitleRow, " Define ARC :");
  message(kHintRow, kChooseModes);
  // One round makes one arc. The end key at a pick leaves the loop with the unfinished arc dropped
  // and the arcs of earlier rounds kept; the steps after the loop then run as for a finished arc.
  for (;;) {
    load();
    message(kHintRow, kChooseModes);
    edit_group("ARCCNTARCAN1ARCAN2ARCRADNUMPA ", {&arccnt, &arcan1, &arcan2, &arcrad, &numpa});
    clear_row(kHintRow);
    if (!centre(arccnt, false)) break;
    if (arccnt == kCentreOrigin) show_int("NUMPA", numpa);
    float a1 = 0.0f, a2 = 0.0f;
    bool ended = false;
    for (;;) {
      message(kHintRow, "- Enter 1st ANGLE :");
      if (arcan1 == kAngle1Picked) {
        message(kPromptRow, input_prompt('1'));
        if (!pick_point(kLocSnapped, pts.p1)) {
          ended = true;
          break;
        }
        // Only the direction from the centre counts, not how far away P1 lies: P0 = (0, 0) and P1
        // = (0, 0.02) give pi/2, shown as 90 degrees.
        a1 = direction(pts.p0, pts.p1);
        angle1 = a1 * kDegPerRad;
      } else {
        edit_real("ANGLE1", angle1);
        a1 = angle1 / kDegPerRad;
      }
      show_real("ANGLE1", angle1);
      message(kHintRow, "- Enter 2nd ANGLE :");
      if (arcan2 == kAngle2Picked) {
        message(kPromptRow, input_prompt('2'));
        if (!pick_point(kLocSnapped, pts.p2)) {
          ended = true;
          break;
        }
        a2 = direction(pts.p0, pts.p2);
        angle2 = a2 * kDegPerRad;
        // P2 proposes a radius as well, which the radius field opens with if it is typed. With a
        // typed second angle, that field opens with the r left by an earlier arc or circle, or 0
        // at first.
        r = distance(pts.p0, pts.p2);
      } else {
        edit_real("ANGLE2", angle2);
        a2 = angle2 / kDegPerRad;
      }
      // The angles as typed (a float's last digit is not a designer's tenth of a degree).
      if (std::fabs(static_cast<double>(angle2) - angle1) <= kSmallAngleDeg + 1e-5) {
        write_mess(" Angle difference too small !!");
        continue;
      }
      break;
    }
    if (ended) break;
    show_real("ANGLE2", angle2);
    message(kHintRow, "- Enter RADIUS :");
    radius_mm = 1000.0f * r;
    if (arcrad == kRadiusPicked) {
      message(kPromptRow, input_prompt('3'));
      if (!pick_point(kLocSnapped, pts.p3)) break;
      r = distance(pts.p0, pts.p3);
      radius_mm = 1000.0f * r;
    } else {
      edit_real("RADIUS", radius_mm);
      r = radius_mm / 1000.0f;
    }
    message(kHintRow, kRepeatOrExit);
    show_real("RADIUS", radius_mm);
    // A zero or negative radius ends the arc item without storing this arc, whereas the circle
    // asks for its radius again.
    if (radius_mm <= kSmallRadiusMm) {
      write_mess(kRadiusTooSmall);
      visit.modified = 1;
      clear_rows();
      return;
    }
    add_geom_arc(pts.p0[0], pts.p0[1], r, a1, a2, numpa);
    // A typed radius makes a single arc; with a picked one the item goes on. The point taken here
    // is thrown away, since only the end key matters.
    if (arcrad != kRadiusPicked) break;
    Point again{};
    if (!pick_point(kLocSnapped, again)) break;
  }
  grf::g_flush();
  clear_rows();
  visit.modified = 1;
  radius_mm = 1000.0f * r;
}

void Menu::circle() {
  take_undo_copy();
  message(kTitleRow, " Define CIRCLE :");
  message(kHintRow, kChooseModes);
  set_action("Define GE circle");
  for (;;) {
    load();
    message(kHintRow, kChooseModes);
    edit_group("CRCCNTCRCRADNUMPC ", {&crccnt, &crcrad, &numpc});
    // A closed run of chords needs one point more than it has chords: 12 chords take 13 points,
    // the last lying on the first.
    const int points = numpc + 1;
    clear_row(kHintRow);
    const bool about_origin = crccnt == kCentreOrigin;
    if (!centre(crccnt, true)) break;
    bool ended = false;
    for (;;) {
      message(kHintRow, "- Enter RADIUS :");
      if (crcrad != kRadiusPicked) {
        // r is half the distance from Pi to Pj if the centre was their middle, otherwise the
        // radius used last, and the field opens with it.
        radius_mm = 1000.0f * r;
        edit_real("RADIUS", radius_mm);
        r = radius_mm * 0.001f;
      } else {
        message(kPromptRow, input_prompt('3'));
        if (!pick_point(kLocSnapped, pts.p3)) {
          ended = true;
          break;
        }
        r = distance(pts.p0, pts.p3);
        radius_mm = 1000.0f * r;
      }
      message(kHintRow, kRepeatOrExit);
      show_real("RADIUS", radius_mm);
      if (radius_mm > kSmallRadiusMm) break;
      write_mess(kRadiusTooSmall);
    }
    if (ended) break;
    // About the origin the chords are stored as arcs; elsewhere the polygon keeps the area.
    const float stored = about_origin ? r : circle_polygon_radius(r, numpc);
    add_geom_arc(pts.p0[0], pts.p0[1], stored, 0.0f, kTwoPi, points);
    if (crcrad != kRadiusPicked) break;
    Point again{};
    if (!pick_point(kLocSnapped, again)) break;
  }
  grf::g_flush();
  clear_rows();
  visit.modified = 1;
  // r is still the radius entered and not the enlarged one that was stored, so the next circle
  // starts from the user's value.
  radius_mm = 1000.0f * r;
}

void Menu::join() {
  take_undo_copy();
  set_action("Join GE points");
  // The first corner uses a locator mode of its own and the others the raw mode; the end key
  // closes the area, whose points are then merged.
  polygon(kLocJoinFirst, kLocRaw, kAreaMode);
  merge_geom_pnts_area(pts.poly_n, pts.poly_x, pts.poly_y);
  visit.modified = 1;
}

void Menu::delete_points() {
  take_undo_copy();
  set_action("Delete GE points");
  auto prompts = [] {
    message(kTitleRow, " Delete POINT :");
    message(kHintRow, kGoOrExit);
    message(kPromptRow, "Select point with <locator>, activate with left M-button:");
  };
  prompts();
  Point p{};
  bool got = pick_point(kLocFirstPoint, p);
  while (got) {
    prompts();
    int point = 0, status = 0;
    // The namespace is needed because the member of the same name, which asks the locator for a
    // position, would hide this search for a geometry point. If no point is found the pick is
    // passed over and the next one is awaited.
    ui::pick_point(p[0], p[1], kPointSearch, point, status);
    if (status == 0) del_geom_lines_at_pnt(point);
    got = pick_point(kLocRawMarked, p);
  }
  common_end();
}

void Menu::delete_line() {
  take_undo_copy();
  set_action("Delete GE line");
  for (;;) {
    message(kTitleRow, " Delete LINE :");
    message(kHintRow, kGoOrExit);
    message(kPromptRow, "Select line with <locator>, activate with left M-button:");
    Point p{};
    if (!pick_point(kLocRaw, p)) break;
    int line = 0, status = 0;
    pick_line(p[0], p[1], line, status);
    // A pick that finds no line changes nothing, and the loop asks again until the end key.
    if (status == 0) {
      model::del_geom_line(line);
      grf::g_flush();
    }
  }
  common_end();
}

void Menu::delete_lines() {
  take_undo_copy();
  set_action("Delete GE lines");
  // The answer starts at No, the branch that deletes only what lies in the encircled area.
  int answer = kAnswerNo;
  model::message_n(" Delete all lines (Yes) or lines in range (No) ?", kChoiceNoYes, answer);
  if (answer == kAnswerYes) {
    model::del_all_geom_lines();
    model::redraw_pictures();
  } else {
    model::show_message_gr(kHintRow, 1, 5,
                           " Encircle lines with pointer, terminate with < . >, correct with < 0 >");
    polygon(kLocArea, kLocArea, kAreaMode);
    del_geom_lines_area(pts.poly_n, pts.poly_x, pts.poly_y);
    model::show_message_gr(kHintRow, 1, -1, " ");
  }
  visit.modified = 1;
}

void Menu::undo() {
  // The flag says that the copy belongs to a change of this visit. It is cleared below, so a
  // second undo in a row does nothing.
  if (visit.modified != 1) return;
  store::rest_wrkbuf_tmp();
  // The data is already back when this is asked; the answer decides only whether the pictures are
  // drawn again at once.
  edit_choice("UMODE", umode, kUndoModes, kUndoModeWidth);
  blank_choice("UMODE");
  if (umode == kRedraw) {
    model::redraw_pictures();
    model::redraw_points();
  }
  visit.modified = 0;
}

void Menu::exchange() {
  grf::ViewState& v = grf::view();
  // The pick distance is kept over the file action and put back whatever its status, so later
  // picks search as widely as before.
  const float pick_distance = v.max_dist;
  take_undo_copy();
  int status = 0;
  ask_file_action(kExchangeGeometry, status);
  v.max_dist = pick_distance;
  visit.modified = 1;
}

void Menu::cad() {
  model::ScriptExportState& script = state().model.templates->script_export;
  // Recording is off while the question stands and is switched off again at the end, whichever way
  // the import went, so it does not carry over into later items.
  script.script_recording = 0;
  int answer = kAnswerYes;
  choice_dialog(" Write Script file read dxf ? ( Yes ) ", kChoiceNoYes, answer);
  if (answer == kAnswerYes) {
    script.script_recording = 1;
    write_mess_at(kPromptRow, 9, 4, " Writing Script file...");
  } else {
    clear_row(kPromptRow);
  }
  take_undo_copy();
  int status = 0, refine = 1;
  std::string file_name;
  fem_cadex(kCadexGeometry, status, refine, file_name);
  int open = 0;
  chk_open_geom_lines(open);
  // The script repeats what was done: an import refused or failed, or a file not chosen,
  // records nothing (its replay would refuse it again, or read another drawing).
  if (script.script_recording == 1 && status == 0) {
    script.script_new_model = 0;
    // A copy is shortened here, so the model's own name stays whole. It is cut to 255 characters,
    // the drawing's file name to 1023.
    std::string name = state().io.model_file->model_name;
    name.resize(std::min(name.size(), kModelNameLength));
    if (file_name.size() > kCadNameLength) file_name.resize(kCadNameLength);
    int group = kCadScriptGroup, entry = kCadScriptEntry;
    write_cad_param_data_script(group, entry, name, file_name);
  }
  script.script_recording = 0;
  visit.modified = 1;
}

// Both ways out end here, after the restore or the save, so the check for open line ends looks at
// the model as the stage leaves it.
void Menu::leave() {
  draw_param().grid_flag = 0;
  int open = 0;
  chk_open_geom_lines(open);
  set_action("");
}

}  // namespace geometry_menu_detail

float circle_polygon_radius(float r, int segments) {
  // Fewer than three chords enclose no area, and with two of them the sine below would bring the
  // divisor down to zero.
  if (segments < 3) return r;
  const double m = segments;
  // A regular polygon with m corners at radius R has the area m/2 R^2 sin(2 pi/m); setting this
  // equal to pi r^2 gives the root. For m = 12 the factor is about 1.0233, and it falls towards 1
  // as m grows.
  return static_cast<float>(r * std::sqrt(kTwoPiDouble / (m * std::sin(kTwoPiDouble / m))));
}

bool grid_step_allowed(float extent, float step_mm) {
  // Written as a negation so that NaN is refused together with zero and negative steps; the
  // division below relies on it.
  if (!(step_mm > 0.0f)) return false;
  const double steps = static_cast<double>(extent) * 1000.0 / step_mm;
  // The fraction is dropped before the comparison, so 2000.9 steps still pass.
  return static_cast<long long>(steps) <= geometry_menu_detail::kMaxGridSteps;
}

void fem_geom() {
  // Taken before an item can change anything. QUIT goes back to this copy, while the undo copy
  // reaches back only to the start of one item.
  const store::StageEntryCopy entry;
  using namespace geometry_menu_detail;  // NOLINT(google-build-using-namespace)
  Menu m;
  Menu::load();
  clear_rows();  // no title or hint of an earlier visit
  std::vector<int> table;
  msk::mskmenu_display(kItemCount, kItems, table);
  for (;;) {
    // Zero starts a new pick series, so an item does not begin with the key that ended the one
    // before.
    m.key = 0;
    allow_command_line();
    Menu::load();
    msk::mskmenu_display(kItemCount, kItems, table);
    m.show_values();
    int term = 0;
    msk::mskmenu(kItemCount, kItems, table, kHighlightWidth, kHighlightAttr, m.item, term);
    // A number outside the list becomes the first item, which the switch handles in its default
    // branch.
    if (m.item < 1 || m.item > kItemCount) m.item = kInputMode;
    // Three items named with their namespace: other menus of quelm::ui have file-local
    // constants of those names, which a unity batch would make ambiguous here.
    switch (m.item) {
      case kGrid: m.grid(); break;
      // The sub-menu gets the same visit record, so after its return the undo of this menu can
      // take back the last line constructed there.
      case kLine: geom_line_menu(m.visit); break;
      case geometry_menu_detail::kPolyline: m.polyline(); break;
      case kSpline: m.spline(); break;
      case geometry_menu_detail::kArc: m.arc(); break;
      case geometry_menu_detail::kCircle: m.circle(); break;
      case kJoin: m.join(); break;
      case kDeletePoint: m.delete_points(); break;
      case kDeleteLine: m.delete_line(); break;
      case kDeleteLines: m.delete_lines(); break;
      case kUndo: m.undo(); break;
      case kDraw:
        model::redraw_pictures();
        model::redraw_points();
        break;
      case kTransform: geom_transf_menu(); break;
      case kExchange: m.exchange(); break;
      case kCad: m.cad(); break;
      case kQuit:
        // This visit's changes go; what earlier stages left unsaved stays. What the visit drew
        // goes from the screen with them.
        entry.restore();
        model::redraw_pictures();
        model::draw_model();
        model::redraw_points();
        m.leave();
        return;
      case kSave:
        store::save_wrkbuf();
        store::save_par();
        m.leave();
        return;
      default: m.input_mode(); break;
    }
  }
}

}  // namespace quelm::ui
