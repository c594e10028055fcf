// Items CHANGE, INSERT and DELETE of the curve menu: one point of curve 1, or of a chosen curve
// of a family, changed, inserted or deleted.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/dialogs.h"
#include "base/messages.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_point_entry.h"
#include "msk/mask_front.h"
#include "ui/curves/curve_menu_items.h"

namespace quelm::ui::curve_items {

namespace point_edit_detail {


// Rows 23 and 24 and column 4 are passed to write_mess_at; blanking the hint row later has to use
// the same row and column as the text it clears.
constexpr int kHintRow = 23, kPromptRow = 24, kMessageColumn = 4;

// The question of the input quantity: Pol J switches to J (MFCURV1); Ind B does not switch
// back, it only shows MFCURV1 while J is in force.
void ask_quantity(CurveMenuState& s) {
  // The dialog opens on the quantity in force: entry 1 (B) when input_b is non-zero, entry 2 (J)
  // when it is 0.
  int answer = s.input_b != 0 ? 1 : 2;
  choice_dialog(" Input Magnetic Induction B or Polarisation J ", kChoiceIndPol, answer);
  if (answer == 2) {
    s.input_b = 0;
    msk::open_mask("MFCURV1", 0);
  } else if (s.input_b == 0) {
    msk::open_mask("MFCURV1", 0);
  }
}

// True for the two record types that hold several curves, each with its own parameter. INSERT and
// DELETE ask for a curve index only then and otherwise work on curve 1.
bool family_record(int record_type) {
  return record_type == model::kCurveSoftIronAngle || record_type == model::kCurveMagnetFamily;
}

// The curve of a family the item works on, 1..number of curves; with `edit_parameter` its
// parameter is edited too, kept between those of its neighbours.
int choose_curve(const CurveMenuState& s, bool edit_parameter) {
  model::McCurveData& d = model::mc_curve_data();
  // The lower bound 1 matters: with mc_ncurv at 0 the range would be empty, and the index loop at
  // the end could never be left.
  const int curves = std::clamp(d.mc_ncurv, 1, model::kMcFileCurves);
  write_mess_at(kPromptRow, kMessageColumn, 0, "Input index i of B(H)-curve");
  int k = 1;
  msk::open_mask("MFCURV3", 0);
  if (s.curve_type == model::kCurveMagnetFamily || d.mcrtyp == model::kCurveMagnetFamily)
    msk::open_mask("MFCURV4", 0);
  show_int("IND_BH", k);
  show_int("NUM_BH", d.mc_ncurv);
  edit_int("IND_BH", k);
  const bool angle = d.mcrtyp == model::kCurveSoftIronAngle;
  // An index out of range skips the parameter, since it would address mc_par outside the curves. p
  // is a reference, so each edit goes straight into the record.
  if (edit_parameter && k >= 1 && k <= curves) {
    float& p = d.mc_par[at(k)];
    edit_real("ANGLE", p);
    // Curve 1 has no predecessor, hence k >= 2. An equal value passes: with 10 in curve k-1, an
    // entry of 8 is asked for again and 10 ends the loop.
    while (k >= 2 && p < d.mc_par[at(k - 1)]) {
      edit_real("ANGLE", p);
      write_mess(angle ? " Value of new angle(k)  must be greather than value of last angle(k-1)"
                       : " Value of new Brem (k)  must be greather than value of last Brem (k-1)");
    }
    // k < curves keeps the access to k + 1 on an existing curve; the last curve has no upper
    // neighbour to respect.
    while (k >= 2 && k < curves && p > d.mc_par[at(k + 1)]) {
      edit_real("ANGLE", p);
      write_mess(angle ? " Value of new angle(k)  must be less than value of next angle(k+1)"
                       : " Value of new Brem (k)  must be less than value of next Brem (k+1)");
    }
  }
  // The index must name a curve: 0 is refused like one beyond the last.
  while (k > curves || k < 1) {
    write_mess(k > curves ? "Index larger than totol number of B(H)-curves"
                          : "Index of the B(H)-curve must be 1 or more");
    edit_int("IND_BH", k);
    // A corrected index only gets its parameter shown, because the editing step above has already
    // been passed.
    if (k >= 1 && k <= curves) show_real("ANGLE", d.mc_par[at(k)]);
  }
  return k;
}

// Common end of CHANGE and DELETE. A curve with fewer than two points is left alone; otherwise it
// is completed first, so that the sort and rebuild work on the completed points.
void finish_edit(CurveMenuState& s, int k) {
  if (model::mc_curve_data().mc_npts[at(k)] >= 2) {
    complete_curve(s);
    sort_and_rebuild(s);
  }
}

// Shows the magnitude of mc_js_all, because its sign is only a mark: recalculate stores a value
// entered by the user as negative.
void show_material() {
  const model::McCurveData& d = model::mc_curve_data();
  show_real("MAGNSA", std::fabs(d.mc_js_all));
  show_real("SPEZW", d.mc_spec_weight);
}

}  // namespace point_edit_detail

using namespace point_edit_detail;

// Runs from the choice of quantity through the choice of curve and point to the edit loop, then
// refreshes the material fields and rebuilds the curve. Without a curve it sets the item to
// kNewcrv and returns before any point is touched.
void change_point(CurveMenuState& s) {
  model::McCurveData& d = model::mc_curve_data();
  ask_quantity(s);
  load_state(s);
  if (d.mc_npts[0] < 1) {
    write_mess("Curve does not exist!!");
    s.item = kNewcrv;
    return;
  }
  const int k = d.mcrtyp == model::kCurveSoftIronAngle || s.curve_type == model::kCurveMagnetFamily
                    ? choose_curve(s, true)
                    : 1;
  const int n = d.mc_npts[at(k)];
  // Proposes the point after the one handled last and wraps at the end: with s.point = 5 and 5
  // points, 6 is beyond the curve and becomes 1.
  int index = s.point + 1;
  if (index > n) index = 1;
  // For these two types the proposal is always point 2, whatever s.point holds. The test on the
  // record type below only moves a proposal of 1.
  if (s.curve_type == model::kCurveSoftIron || s.curve_type == model::kCurveSoftIronAngle)
    index = 2;
  if (d.mcrtyp == model::kCurveSoftIronAc && index == 1) index = 2;
  for (;;) {
    // The index may still be out of range here, after a wrong entry was acknowledged with OK. The
    // clamp keeps both array accesses within 1..kMcPoints.
    show_point(d.mc_h[at(k)][at(std::clamp(index, 1, model::kMcPoints))],
               d.mc_b[at(k)][at(std::clamp(index, 1, model::kMcPoints))], s.input_b);
    edit_int("INDEX", index);
    if (index >= 1 && index <= n) {
      int status = model::kPointAgain;
      // Each pass reads the pair from the record again, so the next try starts from the stored
      // values and not from the entry that was turned down.
      while (status == model::kPointAgain) {
        float h = d.mc_h[at(k)][at(index)];
        float value = d.mc_b[at(k)][at(index)];
        // The record holds B, so J is formed as B - mu0*H for the mask. The entry is not converted
        // back here: check_change_bh_point receives input_b together with the value.
        if (s.input_b == 0) value -= kCurveMenuMu0 * h;
        show_real("HI", h);
        show_real("BI", value);
        edit_point_pair(h, value);
        float br = 0.0f;
        model::check_change_bh_point(index, k, s.npts, h, value, br, status, s.input_b);
        // Only a stored point updates s.br and marks the curve as modified; another status that
        // ends the loop leaves both as they were.
        if (status == model::kPointStored) {
          s.br = br;
          show_real("BREMCE", br);
          s.modified = 1;
        }
      }
      // Remembered even if the value was not stored, so the next CHANGE proposes the point after
      // this one.
      s.point = index;
      break;
    }
    int answer = kAnswerOk;
    choice_dialog("Index out of range!! ( OK/Cancel )", kChoiceOkCancel, answer);
    if (answer != kAnswerOk) break;
  }
  show_material();
  finish_edit(s, k);
}

// Adds one pair to curve 1 or to a chosen curve of a family. The user gives no position:
// insert_bh_point places the pair, and its status tells whether it fitted.
void insert_point(CurveMenuState& s) {
  model::McCurveData& d = model::mc_curve_data();
  ask_quantity(s);
  if (d.mc_npts[0] < 1) {
    write_mess("Curve does not exist!! ( OK )");
    s.item = kNewcrv;
    return;
  }
  show_int("INDEX", s.point);
  show_int("NZ", d.mc_npts[0]);
  int k = family_record(d.mcrtyp) ? choose_curve(s, false) : 1;
  // Tested before the input, as a curve that already holds kMcPoints points has no room for
  // another.
  if (d.mc_npts[at(k)] >= model::kMcPoints) {
    write_mess("Number of B-H points exeeds installed - 50!");
    return;
  }
  float h = 0.0f, b = 0.0f;
  show_real("HI", h);
  show_real("BI", b);
  edit_point_pair(h, b);
  // Unlike check_change_bh_point, insert_bh_point has no parameter for the quantity, so an entered
  // J must become B = J + mu0*H before the call.
  if (s.input_b == 0) b += kCurveMenuMu0 * h;
  float br = 0.0f;
  // Starts as "not placed", so that only an explicit kPointStored counts as success below.
  int status = model::kPointNotPlaced;
  model::insert_bh_point(k, s.npts, h, b, br, status);
  show_int("NZ", d.mc_npts[at(k)]);
  s.br = br;
  show_real("BREMCE", br);
  show_material();
  // Sixty blanks wipe the hint row.
  write_mess_at(kHintRow, kMessageColumn, 0, std::string(60, ' '));
  if (status != model::kPointStored) {
    write_mess(" B or J  and H do not fit in existing curve  ");
    return;
  }
  // The point count in the menu state has to follow the record before the curve is sorted and
  // rebuilt. A single point is kept without a rebuild.
  s.npts[at(k)] = d.mc_npts[at(k)];
  if (d.mc_npts[at(k)] >= 2) sort_and_rebuild(s);
  s.modified = 1;
}

// Removes one point after checking that the curve allows it. End points that the curve type needs
// are refused by a dialog, and the rebuild at the end depends on the resulting status.
void delete_point(CurveMenuState& s) {
  model::McCurveData& d = model::mc_curve_data();
  load_state(s);
  if (d.mc_npts[0] < 1) {
    write_mess("Curve does not exist!!");
    s.item = kNewcrv;
    return;
  }
  if (d.mc_npts[0] < 3) {
    write_mess("Deleting not possible: only two points !!");
    return;
  }
  const int k = family_record(d.mcrtyp) ? choose_curve(s, false) : 1;
  const int n = d.mc_npts[at(k)];
  const bool soft = s.curve_type == model::kCurveSoftIron ||
                    s.curve_type == model::kCurveSoftIronAngle || d.mcrtyp == model::kCurveSoftIronAc;
  // Point 1 of a soft iron curve may not be removed, so the proposal starts at 2 there.
  int index = soft ? 2 : 1;
  // The last argument is fixed at 1, so the point appears as B even while J is the input quantity.
  show_point(d.mc_h[at(k)][at(index)], d.mc_b[at(k)][at(index)], 1);
  edit_int("INDEX", index);
  // An index beyond the end means the last point: with 7 points, an entry of 9 becomes 7. Only
  // values below 1 reach the out-of-range dialog.
  if (index > n) index = n;
  int status = 0;
  if (index >= 1) {
    // Two points are protected: the first one of a soft iron curve and the last one of a curve of
    // type kCurveMagnet.
    const bool refused = (soft && index == 1) || (s.curve_type == model::kCurveMagnet && index == n);
    if (refused) {
      int answer = kAnswerOk;
      choice_dialog(index == 1 ? "First value can not be removed!! ( OK/Cancel )"
                               : "This value can not be removed!!  ( OK/Cancel )",
                    kChoiceOkCancel, answer);
      status = answer == kAnswerOk ? 0 : 3;
    } else {
      show_point(d.mc_h[at(k)][at(index)], d.mc_b[at(k)][at(index)], 1);
      // The call works on a copy that starts with the present s.br, so the value stays the same if
      // the call does not set it.
      float br = s.br;
      model::delete_bh_point(index, k, s.npts, br, status);
      s.br = br;
    }
  } else {
    int answer = kAnswerOk;
    choice_dialog("Index out of range!! ( OK/Cancel )", kChoiceOkCancel, answer);
    status = answer == kAnswerOk ? 0 : 3;
  }
  show_int("NZ", d.mc_npts[at(k)]);
  show_real("BREMCE", s.br);
  if (d.mc_npts[at(k)] >= 2 && (status == 0 || status == kAnswerYes)) {
    s.npts[at(k)] = d.mc_npts[at(k)];
    finish_edit(s, k);
  }
  show_material();
}

}  // namespace quelm::ui::curve_items
