// Item NEWCRV of the curve menu: a new curve file filled from a .jhb list, from a steel
// supplier's sheet, from an analytic template or point by point on the mask.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/dialogs.h"
#include "base/messages.h"
#include "base/text_helpers.h"
#include "calc/losses/jh_list_file.h"
#include "calc/losses/supplier_loss_sheet.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_iron_loss.h"
#include "model/materials/mc_point_entry.h"
#include "model/materials/mc_prepare.h"
#include "model/materials/mc_recalc.h"
#include "model/materials/mc_spline.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "ui/curves/curve_menu_items.h"
#include "ui/templates/fem_slot_param.h"

namespace quelm::ui::curve_items {

namespace new_input_detail {

constexpr int kLastEnteredPoint = 49;  // INSERT may add the 50th
// Upper limit in degrees for the parameter of a family by angle; a remanence is not checked
// against it.
constexpr float kMaxAngle = 90.0f;
constexpr float kLastHTolerance = 1e-6f;
constexpr int kTextLine = 80;
constexpr int kEntryMagcrv = 1, kEntryDemcrv = 3, kEntryDemcrvBr = 4;

bool is_family(int type) {
  return type == model::kCurveSoftIronAngle || type == model::kCurveMagnetFamily;
}

// Builds the spline of curve k, counted from 1. The points come from the state's working tables
// but their number from the record, so both must be filled before the call.
void spline_of(int k, CurveMenuState& s) {
  const model::McCurveData& d = model::mc_curve_data();
  model::mc_spline_build(model::kMcSplineSubCurves, 0, k, d.mc_npts[at(k)], s.b[at(k)].data(),
                         s.h[at(k)].data(), s.curve_type, d.mc_js_all);
}

// Empties the record's points, tables and parameters before a list is read, so that nothing of a
// longer earlier curve or a larger family is left behind the new points. In the state only the
// point counts are cleared; the working tables `b` and `h` keep their contents until they are
// overwritten.
void clear_curves(CurveMenuState& s) {
  model::McCurveData& d = model::mc_curve_data();
  s.npts.fill(0);
  d.mc_br_last = 0.0f;
  d.mc_recalc = 0;
  d.mc_ncurv = 0;
  for (int k = 0; k < model::kMcFileCurves; ++k) {
    const auto c = static_cast<std::size_t>(k);
    d.mc_npts[c] = d.mc_npts0[c] = d.mc_ntab[c] = 0;
    d.mc_b[c].fill(0.0f);
    d.mc_h[c].fill(0.0f);
    d.mc_xtab[c].fill(0.0f);
    d.mc_nur[c].fill(0.0f);
    d.mc_nua[c].fill(0.0f);
    d.mc_nub[c].fill(0.0f);
    d.mc_wint[c].fill(0.0f);
    d.mc_par[c] = d.mc_dtab[c] = d.mc_js[c] = 0.0f;
  }
}

// The index of a line is its screen row, and empty rows are skipped. The heading in row 2 starts
// at column 4, the other rows at column 6. MFCURV is opened again at the end, so the caller finds
// the curve mask in place.
void show_help(bool txt, bool induction) {
  const ListFileHelp help = list_file_help(txt, induction);
  msk::open_mask("MFBLANK", 0);
  for (int row = 2; row <= 22; ++row) {
    const std::string& line = help.lines[row];
    if (line.empty()) continue;
    write_mess_at(row, row == 2 ? 4 : 6, 0, line);
  }
  write_mess(help.message);
  msk::open_mask("MFCURV", 0);
}

// The family masks of the entry: MFCURV3, MFCURV2 over it for J, MFCURV4 for type 4.
void family_masks(const CurveMenuState& s) {
  msk::open_mask("MFCURV3", 0);
  if (s.input_b == 0) msk::open_mask("MFCURV2", 0);
  if (s.curve_type == model::kCurveMagnetFamily) msk::open_mask("MFCURV4", 0);
}

// The parameter of curve k (k >= 2) edited until it is not below that of curve k - 1 and, for
// an angle, not above 90 degrees.
void edit_next_parameter(int k, int type) {
  model::McCurveData& d = model::mc_curve_data();
  float& p = d.mc_par[at(k)];
  edit_real("ANGLE", p);
  for (;;) {
    // An equal value passes: after an angle of 30, an entry of 20 is asked for again and 30 is
    // accepted. k must be at least 2, because there is no curve before the first to compare with.
    if (p < d.mc_par[at(k - 1)]) {
      edit_real("ANGLE", p);
      write_mess(type == model::kCurveSoftIronAngle
                     ? " Value of new angle(k)  must be greather than value of last angle(k-1)"
                     : " Value of new Brem(k)  must be greather than value of last Brem(k-1)");
      continue;
    }
    if (type == model::kCurveSoftIronAngle && p > kMaxAngle) {
      edit_real("ANGLE", p);
      write_mess(" Value of new angle(k)  must be less or equal 90 Degree");
      continue;
    }
    return;
  }
}

// Points of curve k from `first` on; the curve's entry ends on No, a rejection or point 49.
void enter_points(CurveMenuState& s, int k, int first) {
  model::McCurveData& d = model::mc_curve_data();
  // The curve before serves as reference for the proposals, so a family can be typed with small
  // changes from one curve to the next. Curve 1 refers to itself.
  const int r = k >= 2 ? k - 1 : 1;
  for (int i = first; i <= kLastEnteredPoint; ++i) {
    int status = model::kPointAgain;
    show_int("INDEX", i);
    if (is_family(s.curve_type)) show_int("IND_BH", k);
    // The proposal is the point before on the reference curve; a point to be entered again
    // proposes what was typed, as the check left it.
    const std::size_t prev = i >= 2 ? at(i - 1) : 0;
    float h = s.h[at(r)][prev];
    float b = s.b[at(r)][prev];
    while (status == model::kPointAgain) {
      // The working value is kept as B throughout and only the field shows J. Typing J = 1.2 T at
      // H = -800000 A/m stores B = 1.2 - 1.005, about 0.195 T. Both conversions have to use the
      // same H, which is why H and the shown value are edited together before B is worked out.
      float shown = s.input_b == 0 ? b - kCurveMenuMu0 * h : b;
      show_real("HI", h);
      show_real("BI", shown);
      edit_point_pair(h, shown);
      b = s.input_b == 0 ? shown + kCurveMenuMu0 * h : shown;
      // Point and names are stored before the check, and a rejected point is overwritten at the
      // same index on the next pass. The check may change `h` and `b`, and these values are then
      // proposed again.
      s.h[at(k)][at(i)] = h;
      s.b[at(k)][at(i)] = b;
      d.mc_fname = first_chars(s.name, model::kMcTextLength);
      d.mc_title = s.title;
      model::check_new_bh_point(i, k, s.npts, h, b, status);
    }
    show_int("NZ", d.mc_npts[at(k)]);
    // The check keeps the valid count in the record; the state takes it over so that the next
    // check starts from the same number.
    s.npts[at(k)] = d.mc_npts[at(k)];
    // Any status other than stored or again ends the entry of this curve, without the question for
    // a next point.
    if (status != model::kPointStored) return;
    int answer = kAnswerYes;
    choice_dialog("Introduce next point ? ( No/Yes )", kChoiceNoYes, answer);
    if (answer != kAnswerYes) {
      if (s.curve_type == model::kCurveMagnet && std::fabs(h) > kLastHTolerance)
        write_mess(" Last value of H( I ) must be greather or equal 0.0 !!");
      return;
    }
  }
}

// Enters one curve, or for a family one curve after another until the user answers No or the curve
// limit is reached. The number of the last curve is left in `s.curve`, which `finish` uses to
// decide whether there are enough points.
void point_entry(CurveMenuState& s) {
  model::McCurveData& d = model::mc_curve_data();
  int k = 1;
  d.mc_ncurv = 1;
  // Point 1 of soft iron is (0, 0); a magnet curve starts with its first point.
  const int first = model::is_soft_iron_curve(s.curve_type) ? 2 : 1;
  if (is_family(s.curve_type)) {
    family_masks(s);
    show_int("NZ", s.npts[0]);
    int rec = s.recalc_code + 4;
    choice("MC_REC", msk::kEditShow, curve_states(), rec);
    show_real("FILLF", 100.0f * s.fill);
    show_text("TITLE", s.title);
    int type = s.curve_type;
    choice("MCRTYP", msk::kEditShow, curve_types(), type);
    show_int("IND_BH", 1);
    edit_real("ANGLE", d.mc_par[0]);
    show_int("NUM_BH", d.mc_ncurv);
  } else if (s.input_b == 0) {
    msk::open_mask("MFCURV1", 0);
  }
  for (;;) {
    enter_points(s, k, first);
    if (!is_family(s.curve_type) || k >= model::kMcFileCurves) break;
    int answer = kAnswerNo;
    choice_dialog("Introduce next J(H) or B(H)-CURVE ? ( No/Yes )", kChoiceNoYes, answer);
    if (answer != kAnswerYes) break;
    // The curve count is raised before the points are typed, so the mask and the record already
    // include the curve being entered.
    d.mc_ncurv = k + 1;
    ++k;
    show_int("NUM_BH", d.mc_ncurv);
    show_real("ANGLE", d.mc_par[at(k - 1)]);
    // The new parameter starts at the value of the curve before, which the check accepts, so
    // leaving the field unchanged is valid.
    d.mc_par[at(k)] = d.mc_par[at(k - 1)];
    edit_next_parameter(k, s.curve_type);
  }
  s.curve = k;
}

// False when nothing usable was read (the help screen was shown).
bool list_import(CurveMenuState& s) {
  model::McCurveData& d = model::mc_curve_data();
  // Clearing has to come before the reader fills the counts and parameters. It also means that a
  // failed import does not bring the earlier points of the record back.
  clear_curves(s);
  std::string file, line;
  const int error = calc::open_list_file_jh(file, line, s.b, s.h, s.curve_type, s.input_b);
  // The reader leaves the number of curves in the record, and each of them gets its spline; a
  // count of 0 builds none.
  for (int k = 1; k <= std::clamp(d.mc_ncurv, 0, model::kMcFileCurves); ++k) spline_of(k, s);
  if (d.mc_ncurv >= 2) d.mc_layout = 1;
  if (error >= 1) {
    show_help(s.curve_type == model::kCurveMagnetFamily, s.input_b != 0);
    return false;
  }
  msk::open_mask("MFCURV", 0);
  // The type is matched to what was read: a family type with a single column becomes the plain
  // type of the same material, and its layout goes back to 0.
  if (d.mc_ncurv <= 1) {
    if (s.curve_type == model::kCurveSoftIronAngle) s.curve_type = model::kCurveSoftIron;
    if (s.curve_type == model::kCurveMagnetFamily) s.curve_type = model::kCurveMagnet;
    d.mc_layout = 0;
  } else if (s.curve_type == model::kCurveMagnet) {
    d.mc_ncurv = 1;
    d.mc_par[0] = 0.0f;
    d.mc_layout = 0;
  }
  d.mcrtyp = s.curve_type;
  s.title = std::string(trimmed(first_chars(line, model::kMcTextLength)));
  d.mc_title = s.title;
  show_text("TITLE", s.title);
  edit_text("FNAME", s.name);
  // The record keeps the name typed: the finish takes the menu's state from it.
  d.mc_fname = first_chars(s.name, model::kMcTextLength);
  int type = std::clamp(s.curve_type, 1, 5);
  choice("MCRTYP", msk::kEditShow, curve_types(), type);
  int rec = s.recalc_code + 4;
  choice("MC_REC", msk::kEditShow, curve_states(), rec);
  show_real("FILLF", 100.0f * s.fill);
  s.curve = std::clamp(d.mc_ncurv, 1, model::kMcFileCurves);
  s.npts[at(s.curve)] = d.mc_npts[at(s.curve)];
  return true;
}

// Reads a supplier's sheet into curve 1, always as soft iron. The caller goes on to `finish` even
// after an error; with fewer than two points the completion is skipped there.
void supplier_import(CurveMenuState& s) {
  model::McCurveData& d = model::mc_curve_data();
  s.curve_type = model::kCurveSoftIron;
  d.mcrtyp = model::kCurveSoftIron;
  std::string file, grade, comment;
  const int error = calc::open_list_file_thyss(file, grade, comment, kTextLine, s.h[0], s.b[0]);
  spline_of(1, s);
  // A blank grade in the sheet leaves the name as it was, while the title is replaced in any case.
  if (!trimmed(grade).empty()) s.name = std::string(trimmed(first_chars(grade, model::kMcTextLength)));
  d.mc_ncurv = 1;
  d.mc_fname = first_chars(s.name, model::kMcTextLength);
  s.title = std::string(trimmed(first_chars(comment, model::kMcTextLength)));
  d.mc_title = s.title;
  // The losses are drawn only if the sheet held usable values, and the extension into saturation
  // is made only after a read without error.
  if (error == 0) {
    if (d.mc_loss_ok) model::draw_loss_values();
    model::extend_bh_saturation();
  }
  d.mcrtyp = model::kCurveSoftIron;
  s.curve = 1;
  s.npts[0] = d.mc_npts[0];
  msk::open_mask("MFCURV", 0);
}

// The analytic curve from its template (group 12): MAGCRV for soft iron, DEMCRV for a magnet,
// DEMCRV_BR for a family by remanence; a soft-iron family keeps the template of the call before.
// The dialog leaves the curve in curve 1 of the record. False when no template serves the type.
bool analytic_curve(CurveMenuState& s) {
  constexpr int kCurveGroup = 12;
  int entry = s.tpl_entry;
  if (s.curve_type == model::kCurveSoftIron) entry = kEntryMagcrv;
  if (s.curve_type == model::kCurveMagnet) entry = kEntryDemcrv;
  if (s.curve_type == model::kCurveMagnetFamily) entry = kEntryDemcrvBr;
  // Reached for a type without a template of its own when no template has been used yet in this
  // run, as the entry then still has its initial 0.
  if (entry < 1) {
    write_mess(" No analytical template for B(H,alfa)-curves: input points or a file xx.jhb ");
    return false;
  }
  // The first analytic curve of a run asks the dialog to prepare its arguments. Later calls pass 1
  // and reuse the argument records kept in the state, so the user's last parameters are offered
  // again.
  if (s.tpl_group != kCurveGroup) s.tpl_changed = kSlotParamPrepare;
  int group = kCurveGroup, error = 0;
  s.tpl_entry = entry;
  fem_slot_param(group, entry, error, s.tpl_changed, s.tpl_par, s.tpl_gpar, s.tpl_ipar);
  s.tpl_changed = 1;
  s.curve = 1;
  s.tpl_group = kCurveGroup;
  s.npts[0] = model::mc_curve_data().mc_npts[0];
  // The template delivers one curve, so a family by remanence continues as a single magnet and is
  // completed and shown as such.
  if (s.curve_type == model::kCurveMagnetFamily) s.curve_type = model::kCurveMagnet;
  msk::open_mask("MFCURV", 0);
  return true;
}

// Common end of all ways of input: completes the curve, brings state and record into step and
// redraws the mask. It expects the points in the record and the number of the last curve in
// `s.curve`.
void finish(CurveMenuState& s) {
  model::McCurveData& d = model::mc_curve_data();
  const int k = std::clamp(s.curve, 1, model::kMcFileCurves);
  // With fewer than two points there is no curve to complete, so the reluctivity tables are not
  // calculated and the curve is not marked as modified.
  if (d.mc_npts[at(k)] >= 2) complete_curve(s);
  sort_and_rebuild(s);
  const int modified = s.modified;
  // Loaded after completion and sorting, so the state receives the curves in their final order.
  // Name and title come from the record as well, which is why the input functions write them
  // there.
  load_state(s);
  s.modified = modified;
  s.curve_type = std::abs(s.curve_type);
  if (s.curve_type >= model::kCurveSoftIronAngle) {
    msk::open_mask("MFCURV3", 0);
    if (s.curve_type == model::kCurveMagnetFamily) msk::open_mask("MFCURV4", 0);
    const int last = std::clamp(d.mc_ncurv, 1, model::kMcFileCurves);
    // The parameter of the last curve, in agreement with the curve index shown below.
    show_real("ANGLE", d.mc_par[at(last)]);
    d.mc_layout = 1;
    show_int("IND_BH", d.mc_ncurv);
    show_int("NUM_BH", d.mc_ncurv);
  } else {
    msk::open_mask("MFCURV", 0);
  }
  show_real("BREMCE", s.br);
  show_int("NZ", s.npts[0]);
  show_text("FNAME", s.name);
  show_text("TITLE", s.title);
  int type = std::clamp(s.curve_type, 1, 5);
  choice("MCRTYP", msk::kEditShow, curve_types(), type);
  int rec = std::clamp(s.recalc_code, 0, 4) + 4;
  choice("MC_REC", msk::kEditShow, curve_states(), rec);
  show_real("FILLF", 100.0f * s.fill);
  const auto& fit = d.mc_loss_fit;  // cw, its frequency exponent, induction exponent, fo, Bo
  // Base frequency and induction come from the loss fit; values near zero count as missing and
  // become 50 and 1.5.
  d.mc_base_freq = std::fabs(fit[3]) <= 0.001f ? 50.0f : fit[3];
  d.mc_base_ind = fit[4] <= 0.01f ? 1.5f : fit[4];
  // A first coefficient other than 0 means that a fit was made. It describes the whole loss with
  // one term, so the hysteresis coefficients are set to 0; keeping them would count part of the
  // loss twice.
  if (fit[0] != 0.0f) {
    d.mc_cw = fit[0];
    d.mc_eddy_fcoef = fit[1];
    d.mc_ind_coef = fit[2];
    d.mc_ch = 0.0f;
    d.mc_hyst_fcoef = 0.0f;
  }
  if (s.curve_type == model::kCurveSoftIronAngle) return;
  show_loss_fields();
}

}  // namespace new_input_detail

using namespace new_input_detail;

// Offers the sources in turn: list file, analytic template, supplier's sheet, and last the entry
// by hand. The first one accepted is the only one used, and a list import or template that fails
// ends the item without falling through to the next source.
void new_curve(CurveMenuState& s) {
  model::McCurveData& d = model::mc_curve_data();
  // An existing file keeps its points, so new input is refused and the menu is set to SELFIL for
  // the next choice.
  if (s.file_kind == 1) {
    write_mess("File already open, only \"Change\", \"Insert\" or \"Delete\" possible");
    s.item = kSelfil;
    return;
  }
  s.input_b = 1;
  // Clears the result of an earlier loss fit, because `finish` takes over the coefficients
  // whenever the first one is not 0.
  d.mc_loss_fit[0] = 0.0f;
  d.mc_nfreq = d.mc_nind = 0;
  d.mc_loss_ok = false;
  int answer = 1;
  choice_dialog(" Input Magnetic Induction B or Polarisation J ", kChoiceIndPol, answer);
  if (answer == 2) s.input_b = 0;
  // The record gets the same B or J flag as the state, for the routines that see only the record.
  d.mc_input_induction = s.input_b;
  answer = kAnswerNo;
  choice_dialog(s.input_b == 0 ? " Input J [T]-H [A/m]-curves from file xx.jhb ?"
                               : " Input B [T]-H [A/m]-curves from file xx.jhb ?",
                kChoiceNoYes, answer);
  if (answer == kAnswerYes) {
    if (list_import(s)) finish(s);
    return;
  }
  // Types from plain soft iron to the magnet family are offered the template and the sheet; other
  // types go straight to the entry by hand.
  if (s.curve_type >= model::kCurveSoftIron && s.curve_type <= model::kCurveMagnetFamily) {
    answer = kAnswerNo;
    choice_dialog(" Input analytical B [T]-H [A/m]-curves ? ", kChoiceNoYes, answer);
    if (answer == kAnswerYes) {
      if (analytic_curve(s)) finish(s);
      return;
    }
    answer = kAnswerNo;
    choice_dialog(" Input thyssen-Files with J(H) and Fe-Loss(B)-Values ? ", kChoiceNoYes, answer);
    if (answer == kAnswerYes) {
      supplier_import(s);
      finish(s);
      return;
    }
  }
  point_entry(s);
  finish(s);
}

// Builds text only and touches neither mask nor record. The two formats differ in their first
// column: the .jhb list starts each row with B or J followed by the H values, the .txt list starts
// with H. For the .jhb list and B, row 6 reads "B(1)   H(1,1)    H(1,2)   ... H(1,N_col-1)".
ListFileHelp list_file_help(bool txt, bool induction) {
  ListFileHelp h;
  const char* q = induction ? "B" : "J";
  auto& l = h.lines;
  if (!txt) {
    l[2] = induction ? "Input B [T]-H [A/m]-curves : Format of File  xxx.jhb "
                     : "Input J [T]-H [A/m]-curves : Format of File  xxx.jhb";
    l[5] = "N_col  angle(1)  angle(2) ... angle(N_col-1)";
    for (int r : {1, 2, 3})
      l[static_cast<std::size_t>(5 + r)] = std::string(q) + "(" + std::to_string(r) + ")   H(" +
                                           std::to_string(r) + ",1)    H(" + std::to_string(r) +
                                           ",2)   ... H(" + std::to_string(r) + ",N_col-1)";
    l[10] = std::string(q) + "(M)   H(M,1)    H(M,2)   ... H(M,N_col-1)";
    l[16] = induction ? "Induction B  [T] for soft iron" : "Polarisation J  [T] for soft iron";
    l[17] = induction ? "Field-strength Values H  [A/m]" : "Field-strength Values H [A/m]";
    l[18] = std::string("If Soft iron: ") + q + "(1)>0.0, H(1,..)>0.0";
    l[22] = "angle(2) > angle(1), angle(3) > angle(2)....";
    h.message = " No input file, Use editor or EXEL to make file  xxx.jhb ";
  } else {
    l[2] = induction ? "Input B [T]-H [A/m]-curves : Format of File  xxx.txt "
                     : "Input J [T]-H [A/m]-curves for PM: Format of File  xxx.txt ";
    l[5] = induction ? "N_col  Brem(1)  Brem(2) ... Brem(N_col-1)"
                     : "N_col  Brem(1)  Brem(2)   ... Brem(N_col-1)";
    for (int r : {1, 2, 3})
      l[static_cast<std::size_t>(5 + r)] = "H(" + std::to_string(r) + ")   " + q + "(" +
                                           std::to_string(r) + ",1)    " + q + "(" +
                                           std::to_string(r) + ",2)   ... " + q + "(" +
                                           std::to_string(r) + ",N_col-1)";
    l[10] = std::string("H(M)   ") + q + "(M,1)    " + q + "(M,2)   ... " + q + "(M,N_col-1)";
    l[16] = induction ? "Induction B and Brem  [T] " : "Polarisation J and Brem  [T] ";
    l[17] = "Field-strength Values H  [kA/m]";
    l[18] = "First values in 3. or 4th quadrant";
    l[22] = "Brem(1) > Brem(2), Brem(2) > Brem(3)....";
    h.message = induction
                    ? " No input file, Use editor or EXEL(export xx.txt) to make file  xxx.txt "
                    : " No input file, Use editor or EXEL(export xx.jhb) to make file xxx.jhb ";
  }
  // These rows are the same for both formats; row 20 takes its letter from the choice of B or J.
  l[4] = "Text (<80 characters) ";
  l[9] = "....   .....     .....    ...       ";
  l[12] = "N_col = Number of values: 2 <= N_col < = 20";
  l[13] = "M = Number of lines : 3 > M < = 50";
  l[14] = "Seperated with TABS or Blanks";
  l[19] = "All Values in increasing sequence:";
  l[20] = std::string(q) + "(2)   > " + q + "(1),   " + q + "(3)   > " + q + "(2) ....";
  l[21] = "H(2,j) > H(1,j), H(3,j) > H(2,j) ....";
  return h;
}

}  // namespace quelm::ui::curve_items
