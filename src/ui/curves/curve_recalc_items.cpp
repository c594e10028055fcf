// Items PROP3D, LIST, DRWBH, DRWNIB, DRWNUE and DRWDNU of the curve menu: the recalculation for
// another fill factor or a time-harmonic solution, the list, the plots and the loss data.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/dialogs.h"
#include "base/messages.h"
#include "base/text_helpers.h"
#include "model/db/model_scans.h"
#include "model/draw/picture_management.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_curve_drawing.h"
#include "model/materials/mc_curve_list.h"
#include "model/materials/mc_iron_loss.h"
#include "model/materials/mc_recalc.h"
#include "model/materials/mc_spline.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/message_mask.h"
#include "ui/curves/curve_menu_items.h"
#include "ui/dialogs/hardcopy_dialogs.h"

namespace quelm::ui::curve_items {

namespace recalc_detail {

constexpr int kProblemMagDynamic = 2;
constexpr int kOverlayPlacement = 15;
constexpr int kRectypFirst = 6;  // RECTYP shows entry AC mode + 6
// In tesla; a smaller difference between the shown and the entered saturation polarisation counts
// as no change.
constexpr float kSaturationTolerance = 0.01f;
// Kinds of picture handed to draw_mag_curve_new; the numbers have to match what that function
// expects.
constexpr int kPlotBh = 1, kPlotMur = 2, kPlotDnu = 4, kPlotEnergy = 9;
constexpr int kScaleLog = 1, kScaleLinear = 2;

// Anything within 0.001 of zero becomes 50, so 0 gives 50 while 60 stays 60. The test uses the
// magnitude, so -60 is kept as well.
float fo_or_default(float fo) { return std::fabs(fo) <= 0.001f ? 50.0f : fo; }
// No magnitude is taken here: 0, 0.01 and every negative value become 1.5.
float bo_or_default(float bo) { return bo <= 0.01f ? 1.5f : bo; }

// Returns true if there is no curve, after writing the message and setting the item to kNewcrv;
// the caller then only has to return.
bool curve_missing(CurveMenuState& s, const char* message) {
  if (model::mc_curve_data().mc_npts[0] >= 1) return false;
  write_mess(message);
  s.item = kNewcrv;
  return true;
}

// A sign typed by mistake is dropped: -2.5 is stored as 2.5 and shown again, so that mask and
// record agree.
void edit_magnitude(const char* name, float& v) {
  edit_real(name, v);
  v = std::fabs(v);
  show_real(name, v);
}

void hardcopy_offer() {
  int answer = kAnswerNo;
  choice_dialog(" Hardcopy of picture ? ( No/Yes )", kChoiceNoYes, answer);
  if (answer == kAnswerYes) hardcopy_menu();
}

// Draws from the arrays, the legend and the recalculated flag in the menu state, so these must be
// up to date before the call.
void plot(CurveMenuState& s, int kind, int scale) {
  model::draw_mag_curve_new(kind, scale, s.b_meas, s.h_meas, s.recalculated, s.legend, s.b_iron,
                            s.h_iron);
}

}  // namespace recalc_detail

using namespace recalc_detail;

std::string recalc_legend(int ac_mode, float fill_new, float fill_old) {
  std::string legend;
  if (ac_mode == 1) {
    legend = "Line- :" + fill_percent(fill_new) + "%; B [T] sinusoidal, Blue +: Original,  Red + 100";
  } else if (ac_mode == 2) {
    legend = "Line- :" + fill_percent(fill_new) + "%; H [A/m] sinusoidal, Blue +:Orignal,  Red + 100";
  } else {
    legend = "Fillfactor: Line + Red +: " + fill_percent(fill_new) + "%; Red + :100%";
    // The old fill factor is named only below 1: 0.95 adds the part for the blue marks, while 1.0
    // adds nothing, as the text already covers 100%.
    if (fill_old < 1.0f) legend += "  Blue + : " + fill_percent(fill_old) + "% ";
  }
  // Cut first and padded afterwards, so the legend is 80 characters long for every mode.
  return blank_pad(first_chars(legend, 80), 80);
}

// Takes the material data from the mask, recalculates the curve for the new fill factor and AC
// mode, then brings state, spline and mask in line with the result. The checks come first, so a
// refused curve leaves the record's material data unchanged.
void recalculate(CurveMenuState& s) {
  model::McCurveData& d = model::mc_curve_data();
  model::redraw_pictures();
  if (d.mcrtyp < 0) {
    write_mess(" Recalculation of ac-curve not allowed");
    return;
  }
  load_state(s);
  if (curve_missing(s, "Curve does not exist!!")) return;
  if (s.curve_type == model::kCurveMagnet) {
    write_mess(" Not implemented!! ");
    return;
  }
  if (s.recalculated == 1) {
    int answer = kAnswerNo;
    choice_dialog(" Recalculate BH-curve again ? ( Yes/No )", kChoiceNoYes, answer);
    // Set before the answer is tested, so that the next item is the B(H) plot whether or not the
    // user recalculates again.
    s.item = kDrwbh;
    if (answer != kAnswerYes) return;
  }
  // The saturation polarisation: a value changed by more than 0.01 T is stored negative (set by
  // the user); otherwise the stored value keeps its sign.
  float js = std::fabs(d.mc_js_all);
  edit_real("MAGNSA", js);
  // Both signs are compared because the stored value may carry the mark. Stored -2.03 and entered
  // 2.03: the second difference is 0 and nothing changes. Stored 2.03 and entered 2.10: both
  // exceed 0.01, and -2.10 is stored.
  if (std::fabs(js - d.mc_js_all) > kSaturationTolerance &&
      std::fabs(js + d.mc_js_all) > kSaturationTolerance)
    d.mc_js_all = -js;
  show_real("MAGNSA", std::fabs(d.mc_js_all));
  show_real("SPEZW", d.mc_spec_weight);
  // Kept before mc_fillf is overwritten, since the refusal of 0 % and the legend need the old
  // factor.
  const float fill_old = d.mc_fillf;
  s.npts[0] = d.mc_npts[0];
  float percent = 100.0f * fill_old;
  // The mask works in percent and the record in fractions: 0.97 is shown as 97, and an entry of 95
  // is stored as 0.95.
  edit_real("FILLF", percent);
  if (percent <= 0.0f) {
    // No iron: the conversion divides by the fill factor. The old value stays.
    write_mess("Iron fill factor 0 % is not possible: the old value is kept");
    percent = 100.0f * fill_old;
    show_real("FILLF", percent);
  }
  const float fill_new = percent / 100.0f;
  d.mc_fillf = fill_new;
  s.fill = fill_new;
  s.ac_mode = 0;
  edit_real("SPEZW", d.mc_spec_weight);
  d.mc_base_freq = fo_or_default(d.mc_base_freq);
  edit_real("BASEFR", d.mc_base_freq);
  d.mc_base_ind = bo_or_default(d.mc_base_ind);
  edit_real("BASIND", d.mc_base_ind);
  // Applied again after the edit, because the user may have entered 0. The result is copied to
  // mc_loss_fit[4], from which the base induction is read back at the end.
  d.mc_base_ind = bo_or_default(d.mc_base_ind);
  d.mc_loss_fit[4] = d.mc_base_ind;
  edit_magnitude("CHYST", d.mc_ch);
  edit_magnitude("HYSFR", d.mc_hyst_fcoef);
  edit_magnitude("CEDDY", d.mc_cw);
  edit_magnitude("EDDFR", d.mc_eddy_fcoef);
  edit_real("INDCO", d.mc_ind_coef);
  // Only a magnetodynamic problem offers the AC mode; for the others ac_mode stays at the 0 set
  // above.
  if (model::get_prob_type() == kProblemMagDynamic) {
    msk::open_mask("C_MFCURV", kOverlayPlacement);
    int rec = kRectypFirst;
    choice("RECTYP", msk::kEditShow, curve_states(), rec);
    choice("RECTYP", msk::kEditInput, curve_states(), rec);
    choice("RECTYP", msk::kEditShow, curve_states(), rec);
    // Entries 6, 7 and 8 become modes 0, 1 and 2, where 1 stands for sinusoidal B and 2 for
    // sinusoidal H. The clamp catches other entries of the list.
    s.ac_mode = std::clamp(rec - kRectypFirst, 0, 2);
    msk::open_mask("MFCURV", 0);
  }
  // Cleared before the call, because the value found afterwards is taken as the result of this
  // recalculation.
  d.mc_recalc = 0;
  model::recalc_bh_curve(s.ac_mode, fill_new, s.b_iron, s.h_iron, s.b, s.h);
  s.recalculated = 1;
  // Taken over from the record after the recalculation, so that the spline and the NZ field below
  // use the current number of points.
  s.npts = d.mc_npts;
  s.point = 1;
  s.recalc_code = d.mc_recalc;
  s.legend = recalc_legend(s.ac_mode, fill_new, fill_old);
  if (s.ac_mode == 1 || s.ac_mode == 2) {
    s.curve_type = model::kCurveSoftIronAc;
    // Replaces the code from the record: mode 1 gives 3 and mode 2 gives 4. With the offset of 4
    // used below, these are entries 7 and 8 of curve_states, the same ones that RECTYP offered.
    s.recalc_code = s.ac_mode == 1 ? 3 : 4;
    d.mc_title = s.ac_mode == 1 ? "AC B sinus" : "AC H sinus";
  }
  show_int("NZ", s.npts[0]);
  int rec = std::clamp(s.recalc_code, 0, 4) + 4;
  choice("MC_REC", msk::kEditShow, curve_states(), rec);
  // Tests the record's code and not s.recalc_code, which an AC mode has just replaced.
  if (d.mc_recalc == 1) s.modified = 1;
  model::mc_spline_build(model::kMcSplineSubCurves, 0, 1, s.npts[0], s.b[0].data(), s.h[0].data(),
                         s.curve_type, d.mc_js_all);
  if (s.selected == 1 && s.recalc_code == 1) {
    // Saved around load_state so that the reload cannot change them.
    const int modified = s.modified, type = s.curve_type;
    msk::open_mask("MFCURV", 0);
    load_state(s);
    s.modified = modified;
    s.curve_type = type;
    show_text("FNAME", s.name);
    show_text("TITLE", s.title);
    show_text("FNAME0", s.path);
  }
  s.item = kDrwbh;
  int answer = kAnswerYes;
  choice_dialog("Display Loss Data  ? ( No/Yes )", kChoiceNoYes, answer);
  if (answer == kAnswerYes) model::display_loss_data_list();
  msk::open_mask("MFCURV", 0);
  // The sign is dropped before the type selects an entry of the type list; the clamp below keeps
  // that entry within 1..5.
  s.curve_type = std::abs(s.curve_type);
  show_int("NZ", s.npts[0]);
  show_text("FNAME", s.name);
  show_text("TITLE", s.title);
  int type = std::clamp(s.curve_type, 1, 5);
  choice("MCRTYP", msk::kEditShow, curve_types(), type);
  choice("MC_REC", msk::kEditShow, curve_states(), rec);
  show_real("FILLF", 100.0f * s.fill);
  show_real("BREMCE", s.br);
  show_text("FNAME0", s.path);
  d.mc_base_freq = fo_or_default(d.mc_base_freq);
  // Read from mc_loss_fit[4] and then written back, so both places hold the same induction even
  // when the default 1.5 steps in.
  d.mc_base_ind = bo_or_default(d.mc_loss_fit[4]);
  d.mc_loss_fit[4] = d.mc_base_ind;
  show_loss_fields();
}

void list_curves(CurveMenuState& s) {
  load_state(s);
  if (curve_missing(s, "Curve does not exist!!")) return;
  int answer = 1;
  choice_dialog(" Display list for Induction B or Polarisation J ", kChoiceIndPol, answer);
  // Only answer 2 selects J; every other answer lists B.
  model::display_mc_list(answer == 2 ? 2 : 1);
  show_curve_record(s);
  // The variable still holds the B or J choice, so it is reset to make No the preselected answer.
  answer = kAnswerNo;
  choice_dialog(" Export B(H)-data in jhb-File Yes/No  ", kChoiceNoYes, answer);
  if (answer == kAnswerYes) model::create_jhb_file();
}

// One routine for three plot items. The B(H) item may ask for a scale and offers the energy plot
// as well; the other two items use a linear scale.
void draw_curve(CurveMenuState& s, int item) {
  if (curve_missing(s, "Curve does not exist!!")) return;
  if (item == kDrwbh) {
    int scale = kScaleLog;
    // The scale is asked for if either the menu state or the record is of a soft iron type;
    // otherwise it stays logarithmic.
    if (model::is_soft_iron_curve(s.curve_type) ||
        model::is_soft_iron_curve(model::mc_curve_data().mcrtyp)) {
      int answer = 1;
      msk::mess_mask("Scale for the field intensity (log./linear) ?", 2,
                     blank_pad(" log.", 10) + blank_pad(" linear", 10), answer);
      scale = answer == 2 ? kScaleLinear : kScaleLog;
    }
    plot(s, kPlotBh, scale);
    int answer = kAnswerNo;
    choice_dialog(" Draw energy int(HdB) ( Yes/No ) ? ", kChoiceNoYes, answer);
    if (answer == kAnswerYes) plot(s, kPlotEnergy, scale);
  } else {
    plot(s, item == kDrwnib ? kPlotMur : kPlotDnu, kScaleLinear);
  }
  // Offered before the pictures are redrawn, while the plot is still the current picture.
  hardcopy_offer();
  model::redraw_pictures();
}

// Takes over the result of the loss curve input: mc_loss_fit holds three coefficients in 0 to 2,
// the base frequency in 3 and the base induction in 4. They are copied to the single fields, and
// the main mask is filled again.
void input_loss_data(CurveMenuState& s) {
  model::McCurveData& d = model::mc_curve_data();
  if (curve_missing(s, "Curve B(H) does not exist!!")) return;
  std::string line(80, ' ');
  model::input_fe_loss_curves(line, s.input_b);
  if (d.mc_loss_ok) model::draw_loss_values();
  msk::open_mask("MFCURV", 0);
  show_real("FILLF", 100.0f * d.mc_fillf);
  // A fit without a usable frequency or induction falls back to 50 and 1.5.
  d.mc_base_freq = fo_or_default(d.mc_loss_fit[3]);
  show_real("BASEFR", d.mc_base_freq);
  d.mc_base_ind = bo_or_default(d.mc_loss_fit[4]);
  show_real("BASIND", d.mc_base_ind);
  d.mc_loss_fit[4] = d.mc_base_ind;
  // The fit supplies no values for these two, so they are cleared; otherwise earlier entries would
  // stand beside the fitted coefficients.
  d.mc_ch = 0.0f;
  d.mc_hyst_fcoef = 0.0f;
  d.mc_cw = d.mc_loss_fit[0];
  d.mc_eddy_fcoef = d.mc_loss_fit[1];
  d.mc_ind_coef = d.mc_loss_fit[2];
  show_real("CHYST", d.mc_ch);
  show_real("HYSFR", d.mc_hyst_fcoef);
  show_real("CEDDY", d.mc_cw);
  show_real("EDDFR", d.mc_eddy_fcoef);
  show_real("INDCO", d.mc_ind_coef);
  show_real("MAGNSA", std::fabs(d.mc_js_all));
  show_real("SPEZW", d.mc_spec_weight);
  show_real("BREMCE", s.br);
  show_int("NZ", s.npts[0]);
  show_text("FNAME", s.name);
  show_text("TITLE", s.title);
  // Yields a valid list entry for any stored type: -2 selects 2, and 0 selects 1.
  int type = std::clamp(std::abs(s.curve_type), 1, 5);
  choice("MCRTYP", msk::kEditShow, curve_types(), type);
  int rec = std::clamp(s.recalc_code, 0, 4) + 4;
  choice("MC_REC", msk::kEditShow, curve_states(), rec);
  show_real("FILLF", 100.0f * d.mc_fillf);
  msk::open_mask("MFCURV", 0);
}

}  // namespace quelm::ui::curve_items
