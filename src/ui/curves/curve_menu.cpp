/*
 * Runs the curve menu as a loop over one state object and the shared curve record that
 * `mc_curve_data` returns. The state holds what the masks show and edit, the record holds what the
 * model's table and file routines work on, and `xchg` copies between the two. A file has to be
 * selected before the editing and plot items run, because the selection sets up both sides. The
 * item functions change the record and then rebuild the plot tables, and the saves write from the
 * store, so a change left only in the state does not reach the file.
 */
#include "ui/curves/curve_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "base/dialogs.h"
#include "base/file_names.h"
#include "base/messages.h"
#include "base/text_helpers.h"
#include "model/chains/ndchn_window.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/materials/mc_file.h"
#include "model/materials/mc_iron_loss.h"
#include "model/materials/mc_prepare.h"
#include "model/materials/mc_record_xchg.h"
#include "model/materials/mc_reluct.h"
#include "model/materials/mc_spline.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "msk/forms.h"
#include "ui/curves/curve_file_dialogs.h"
#include "ui/curves/curve_menu_items.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui {

const std::array<const char*, 16> kCurveMenuLabels = {
    "",          "Select BH-Curve",  "Input New Curve", "Change one Point", "Insert one Point",
    "Delete one Point", "Recalculate", "List B_i(H_i)", "Draw B(H)",  "Draw mue_r (B)",
    "Draw dnue_r/dB",   "Input Loss-Coef", "Draw Losses(B,f)", "SAVE", "SAVE AS ...", "RETURN"};

namespace curve_menu_detail {

// Item codes of six characters, short ones padded with blanks, in the order of the Item
// enumeration: the position returned by the menu is used directly as the item number.
constexpr std::string_view kItems =
    "SELFILNEWCRVCHANGEINSERTDELETEPROP3DLIST  DRWBH DRWNIBDRWNUEDRWDNUSELOUTSAVE  SAVEASRETURN";
constexpr int kItemCount = 15;
constexpr int kHighlightWidth = 18;
constexpr int kHighlightAttr = 5;
// Point numbers counted from 1. Point k of the average lies at B = 0.1 (k - 1), so 2 gives 0.1 T
// and 21 gives 2.0 T.
constexpr int kAverageFirst = 2, kAverageLast = 21;

// Pads each entry to the fixed choice width, so entry n starts at character 30 (n - 1) and its
// number is the choice value.
std::string choice_list(std::initializer_list<const char*> entries) {
  std::string out;
  for (const char* e : entries) out += blank_pad(e, curve_items::kChoiceWidth);
  return out;
}

// The one place where state and store are matched field by field; a field added to one direction
// has to be added to the other. When reading, an empty copy is passed in and the state is
// overwritten afterwards, name and title included. The plot tables, `path`, `modified` and
// `legend` are not exchanged.
void xchg(CurveMenuState& s, int mode) {
  model::McRecordCopy c;
  if (mode != model::kXchgFromStore) {
    c.npts = s.npts;
    c.curve_type = s.curve_type;
    c.rec_flag = s.recalc_code;
    c.fill = s.fill;
    c.br = s.br;
    c.b = s.b;
    c.h = s.h;
    c.fname = first_chars(s.name, model::kMcTextLength);
    c.title = s.title;
  }
  model::mc_record_xchg(mode, c);
  if (mode == model::kXchgFromStore) {
    s.npts = c.npts;
    s.curve_type = c.curve_type;
    s.recalc_code = c.rec_flag;
    s.fill = c.fill;
    s.br = c.br;
    s.b = c.b;
    s.h = c.h;
    s.name = c.fname;
    s.title = c.title;
  }
}

}  // namespace curve_menu_detail

using curve_menu_detail::choice_list;
using curve_menu_detail::xchg;

namespace curve_items {

const std::string& curve_types() {
  static const std::string list =
      choice_list({" Soft iron B(H)", " Permanent magnet B(H)", " Soft iron B(H,alfa)",
                   " Permanent magnet B(H,Br)", " Permanent magnet B(H,alfa)", " no recalculate",
                   " Magnetic Induction B", " Magnetic Field Strength H"});
  return list;
}
// The recalculation code is shown as entry code + 4: code 0 gives entry 4 " No", 1 gives entry 5 "
// Yes", 3 and 4 give entries 7 and 8, the quantity taken as sinusoidal. Reordering the list would
// break that offset.
const std::string& curve_states() {
  static const std::string list =
      choice_list({" Soft iron", " Permanent magnet", " oriented soft iron", " No", " Yes", " No",
                   " Magnetic Induction B", " Magnetic Field Strength H"});
  return list;
}

void show_real(const char* name, float v) {
  int term = 0, status = 0;
  msk::mskreal(name, msk::kEditShow, v, 0, term, status);
}
void edit_real(const char* name, float& v) {
  int term = 0, status = 0;
  msk::mskreal(name, msk::kEditShow, v, 0, term, status);
  msk::mskreal(name, msk::kEditInput, v, 0, term, status);
  msk::mskreal(name, msk::kEditShow, v, 0, term, status);
}
void show_int(const char* name, int v) {
  int term = 0, status = 0;
  msk::mskint(name, msk::kEditShow, v, 0, term, status);
}
void edit_int(const char* name, int& v) {
  int term = 0, status = 0;
  msk::mskint(name, msk::kEditShow, v, 0, term, status);
  msk::mskint(name, msk::kEditInput, v, 0, term, status);
  msk::mskint(name, msk::kEditShow, v, 0, term, status);
}
void show_text(const char* name, std::string v) {
  int term = 0, status = 0;
  msk::mskchar(name, msk::kEditShow, v, 0, term, status);
}
// Unlike the number editors this makes the input call alone, so a caller that wants the present
// text on the mask shows it first. The result comes back trimmed.
void edit_text(const char* name, std::string& v) {
  int term = 0, status = 0;
  msk::mskchar(name, msk::kEditInput, v, 0, term, status);
  v = std::string(trimmed(v));
}
void choice(const char* name, int mode, const std::string& list, int& value) {
  int term = 0, status = 0;
  msk::mskchoice(name, mode, list, kChoiceWidth, 0, value, term, status);
}

// Both fields are edited in one form, so the user can move between them before leaving it. The
// value arrays need one slot for each of the two fields; of these only the reals carry data, and
// they are copied back however the form was left.
void edit_point_pair(float& h, float& b) {
  constexpr std::string_view names = "HI    BI    ";
  std::vector<int> table;
  msk::mskmenu_display(2, names, table);
  msk::FormValues values;
  values.ints = {0, 0};
  values.reals = {h, b};
  values.texts = {"", ""};
  values.chars = "  ";
  int status = 0, term = 0;
  msk::mskanz(2, names, table, 0, values, status);
  msk::mskmut(2, names, table, 0, 0, values, term);
  h = values.reals[0];
  b = values.reals[1];
}

void show_point(float h, float b, int input_b) {
  show_real("HI", h);
  // With H = 100000 A/m and B = 1.5 T the term mu0 H is about 0.126 T, so the polarisation shown
  // is about 1.374 T.
  show_real("BI", input_b != 0 ? b : b - kCurveMenuMu0 * h);
}

void load_state(CurveMenuState& s) { xchg(s, model::kXchgFromStore); }
void store_state(CurveMenuState& s) { xchg(s, model::kXchgToStore); }

// The type is taken from the state but the points from the shared record, so edited points must be
// in the record before this is called.
void complete_curve(CurveMenuState& s) {
  model::McCurveData& d = model::mc_curve_data();
  if (model::is_soft_iron_curve(s.curve_type)) {
    model::calc_mc_nu_tab();
    d.mc_br_last = 0.0f;
  } else {
    model::calc_mc_nu_tab_pm();
  }
  s.modified = 1;
}

// Sorting comes first because the plot tables are copied curve by curve from the record and would
// otherwise keep the old order.
void sort_and_rebuild(CurveMenuState& s) {
  model::sort_mc_curves();
  rebuild_curve_plot_tables(s);
}

void show_loss_fields() {
  model::McCurveData& d = model::mc_curve_data();
  // The defaults go into the record itself, not just onto the mask, so they remain after the
  // display.
  if (std::fabs(d.mc_base_freq) <= 0.001f) d.mc_base_freq = 50.0f;
  if (d.mc_base_ind <= 0.01f) d.mc_base_ind = 1.5f;
  show_real("BASEFR", d.mc_base_freq);
  show_real("BASIND", d.mc_base_ind);
  show_real("HYSFR", d.mc_hyst_fcoef);
  show_real("CHYST", d.mc_ch);
  show_real("CEDDY", d.mc_cw);
  show_real("EDDFR", d.mc_eddy_fcoef);
  show_real("INDCO", d.mc_ind_coef);
  show_real("SPEZW", d.mc_spec_weight);
  show_real("MAGNSA", std::fabs(d.mc_js_all));
}

// A fill factor of 0.97 gives " 97" and 1.0 gives "100", which keeps the legends aligned.
std::string fill_percent(float fill) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", static_cast<int>(std::lround(100.0 * fill)));
  return text;
}

}  // namespace curve_items

namespace curve_menu_detail {

using namespace curve_items;

class Menu {
 public:
  void run();

 private:
  CurveMenuState s_;

  void start();
  // Relies on the order of the Item enumeration: NEWCRV to DRWDNU need a selected file, while
  // SELFIL, SELOUT, the saves and RETURN do not.
  bool needs_file(int item) const { return item >= kNewcrv && item <= kDrwdnu; }
  void select_file();
  void new_file();
  void existing_file();
  void store_state() { curve_items::store_state(s_); }
  void load_state() { curve_items::load_state(s_); }
  void tag_ac();
  void save();
  void save_as();
  void average_offer();
  void finish();
};

// Puts state and record back to an empty single soft-iron curve. It runs at the start of the menu
// and again after a selection that loaded nothing, so a cancelled selection also drops the curve
// worked on before. The record is reset before the defaults are set, so that these are what
// remains.
void Menu::start() {
  model::McCurveData& d = model::mc_curve_data();
  s_ = CurveMenuState{};
  model::manage_mc_data(model::kMcReset, 0, 0);
  d.mc_fillf = 1.0f;
  d.mc_layout = 0;
  d.mc_ncurv = 1;
  d.mcrtyp = model::kCurveSoftIron;
  d.mc_br_last = 0.0f;
  d.mc_nfreq = d.mc_nind = 0;
  d.mc_loss_fit[4] = 1.5f;
  d.mc_npts.fill(0);
  d.mc_npts0.fill(0);
  d.mc_par.fill(0.0f);
  msk::open_mask("MFCURV", 0);
}

void Menu::select_file() {
  int loaded = 0, mode = 0;
  select_mc_file(s_.path, s_.modified, loaded, mode);
  // Nothing was read or started, so path, name and selection flag are dropped together and the
  // items that need a file are refused again.
  if (loaded == 0) {
    start();
    return;
  }
  s_.selected = 1;
  s_.file_kind = mode == 2 || mode == -2 ? 2 : 1;
  s_.name = file_get_ext(s_.path, 0);
  if (s_.name.empty()) s_.name = file_split_name(s_.path).name;
  model::McCurveData& d = model::mc_curve_data();
  msk::open_mask("MFCURV", 0);
  // The exchange overwrites the name with the one in the record, so the name derived from the path
  // is kept aside and put back. It is then written to the record too, because `existing_file`
  // loads the state a second time.
  const std::string name = s_.name;
  s_.br = 0.0f;
  load_state();
  s_.name = name;
  d.mc_fname = first_chars(s_.name, model::kMcTextLength);
  s_.legend = curve_fill_legend(s_.fill);
  s_.recalculated = 0;
  // A negative type marks a curve recalculated for a time-harmonic solution. The state goes on
  // with the plain soft-iron type, which the masks and choices can show, while the record keeps
  // the AC type that `save` tests later. The title tells which quantity was sinusoidal, and so
  // which legend applies.
  if (s_.curve_type < 0) {
    s_.curve_type = model::kCurveSoftIron;
    d.mcrtyp = model::kCurveSoftIronAc;
    write_mess("BH-curve was recalculated for QUELM-AC");
    const std::string title(trimmed(d.mc_title));
    if (title == "AC B sinus") s_.legend = curve_ac_legend(s_.fill, true);
    if (title == "AC H sinus") s_.legend = curve_ac_legend(s_.fill, false);
  }
  if (s_.file_kind == 2)
    new_file();
  else
    existing_file();
  // The three soft-iron types are left out; for the others the magnet tables are calculated before
  // the plot tables are built.
  if (s_.curve_type != model::kCurveSoftIron && s_.curve_type != model::kCurveSoftIronAngle &&
      s_.curve_type != model::kCurveSoftIronAc)
    model::calc_mc_nu_tab_pm();
  rebuild_curve_plot_tables(s_);
}

void Menu::new_file() {
  model::McCurveData& d = model::mc_curve_data();
  d.mc_fname = first_chars(s_.name, model::kMcTextLength);
  s_.recalculated = 0;
  show_int("NZ", s_.npts[0]);
  show_text("FNAME", s_.name);
  show_text("TITLE", s_.title);
  int type = std::abs(s_.curve_type);
  if (type < 1 || type > 5) type = 1;
  choice("MCRTYP", msk::kEditShow, curve_types(), type);
  // A fill factor outside 0.001 to 1 counts as not set and becomes 1. With a factor of exactly 1
  // there is nothing to convert, so the recalculation code is cleared as well.
  if (s_.fill < 0.001f || s_.fill > 1.0f) s_.fill = 1.0f;
  show_real("FILLF", 100.0f * s_.fill);
  if (s_.fill == 1.0f) s_.recalc_code = 0;
  int rec = s_.recalc_code + 4;
  choice("MC_REC", msk::kEditShow, curve_states(), rec);
  edit_text("TITLE", s_.title);
  choice("MCRTYP", msk::kEditInput, curve_types(), type);
  s_.curve_type = type;
  d.mcrtyp = type;
  if (type >= model::kCurveSoftIronAngle) {
    msk::open_mask(type == model::kCurveMagnetFamily ? "MFCURV4" : "MFCURV3", 0);
    show_int("NZ", s_.npts[0]);
    choice("MC_REC", msk::kEditShow, curve_states(), rec);
    show_real("FILLF", 100.0f * s_.fill);
    show_text("TITLE", s_.title);
    choice("MCRTYP", msk::kEditShow, curve_types(), type);
    show_real("ANGLE", d.mc_par[0]);
    show_int("IND_BH", 1);
    show_int("NUM_BH", d.mc_ncurv);
    // Layout 2 stands for a family by remanence, 1 for the other families and 0 for a single
    // curve.
    d.mc_layout = type == model::kCurveMagnetFamily ? 2 : 1;
  } else {
    d.mc_layout = 0;
    d.mc_ncurv = 1;
  }
  show_real("BREMCE", s_.br);
  show_text("FNAME0", s_.path);
  // Title, type and fill factor have so far been changed in the state; this puts them into the
  // store, from which the later items load.
  store_state();
}

void Menu::existing_file() {
  model::McCurveData& d = model::mc_curve_data();
  const int type = s_.curve_type;  // the AC tag is already resolved
  load_state();
  // The load above brings the stored type back, which may be negative again for an AC curve, hence
  // the magnitude.
  s_.curve_type = type < 0 ? model::kCurveSoftIron : std::abs(s_.curve_type);
  if (std::fabs(d.mc_base_freq) <= 0.001f) d.mc_base_freq = 50.0f;
  if (d.mc_base_ind <= 0.01f) d.mc_base_ind = 1.5f;
  // Soft iron has no remanence: the exchange reads the last curve's parameter, an angle for a
  // family by angle, in its place.
  if (model::is_soft_iron_curve(s_.curve_type)) {
    s_.br = 0.0f;
    d.mc_br_last = 0.0f;
  } else if (s_.br > 2.5f) {
    s_.br = 2.1f;
    d.mc_br_last = 2.1f;
    write_mess("Remanence above 2.5 T in the file: 2.1 T used");
  }
  show_curve_record(s_);
}

// Does nothing unless an AC recalculation was made in this run. Mode 1 gives code 3 and mode 2
// gives code 4. The two titles must stay identical to those `select_file` compares, since they
// decide the legend when the file is read back. They go into the record only; the state gets them
// with the next load.
void Menu::tag_ac() {
  if (s_.ac_mode != 1 && s_.ac_mode != 2) return;
  model::McCurveData& d = model::mc_curve_data();
  s_.curve_type = model::kCurveSoftIron;
  s_.recalc_code = s_.ac_mode == 1 ? 3 : 4;
  d.mc_recalc = s_.recalc_code;
  d.mc_title = s_.ac_mode == 1 ? "AC B sinus" : "AC H sinus";
  d.mcrtyp = model::kCurveSoftIronAc;
}

void Menu::save() {
  model::McCurveData& d = model::mc_curve_data();
  if (s_.selected == 1 && s_.recalc_code != 1) {
    // `save_mc_file` does nothing for an unmodified curve, so the flag is raised to make SAVE
    // write in any case.
    s_.modified = 1;
    save_mc_file(s_.path, s_.modified);
  } else if (s_.selected == 1) {
    write_mess("The curve recalculated for the fill factor is not written: use SAVE AS ...");
  }
  // A curve recalculated for AC, in this run or before it was loaded, goes on to SAVE AS. The
  // average question is reached once on each path, because `save_as` ends with it.
  if (s_.ac_mode == 1 || s_.ac_mode == 2) {
    tag_ac();
    save_as();
  } else if (d.mcrtyp < 0) {
    save_as();
  } else {
    average_offer();
  }
}

void Menu::save_as() {
  if (s_.selected == 1) {
    tag_ac();
    save_mc_file_as(s_.path, s_.modified);
    // The dialogs use other masks, so the curve mask is opened again and the state loaded, which
    // brings in a title changed during the save.
    msk::open_mask("MFCURV", 0);
    load_state();
    show_text("FNAME", s_.name);
    show_text("TITLE", s_.title);
    show_text("FNAME0", s_.path);
  }
  average_offer();
}

// Asked only for a family by angle with at least two curves. Averaging replaces the family in the
// record, so the result is offered to SAVE AS, where another file name can be given.
void Menu::average_offer() {
  const model::McCurveData& d = model::mc_curve_data();
  if (s_.curve_type != model::kCurveSoftIronAngle || d.mc_ncurv < 2) return;
  int answer = kAnswerNo;
  choice_dialog("Make average B(H)-CURVE ? ( No/Yes )", kChoiceNoYes, answer);
  if (answer != kAnswerYes) return;
  average_curve_family();
  s_.modified = 1;
  answer = kAnswerYes;
  choice_dialog("Save the file ? ( No/Yes )", kChoiceNoYes, answer);
  if (answer == kAnswerYes) save_mc_file_as(s_.path, s_.modified);
}

void Menu::finish() {
  if (s_.modified == 1 && s_.selected == 1) {
    int answer = kAnswerYes;
    choice_dialog("Save the file ? ( No/Yes )", kChoiceNoYes, answer);
    if (answer == kAnswerYes) save_mc_file(s_.path, s_.modified);
  }
}

void Menu::run() {
  const GraphicsOnScope graphics;
  start();
  for (;;) {
    std::vector<int> table;
    msk::mskmenu_display(kItemCount, kItems, table);
    int term = 0;
    int item = std::clamp(s_.item, 1, kItemCount);
    msk::mskmenu(kItemCount, kItems, table, kHighlightWidth, kHighlightAttr, item, term);
    // An item of 0 from the menu is treated as SELFIL, and the number is kept so that the next
    // pass starts on the same item.
    if (item == 0) item = kSelfil;
    s_.item = item;
    if (item == kInsert) write_mess_at(23, 4, 0, kInsertHint);
    if (needs_file(item) && s_.selected == 0) {
      write_mess("Select input file first !!");
      s_.item = kSelfil;
      continue;
    }
    switch (item) {
      case kSelfil: select_file(); break;
      case kSave: save(); break;
      case kSaveas: save_as(); break;
      case kReturn:
        finish();
        return;
      case kNewcrv: new_curve(s_); break;
      case kChange: change_point(s_); break;
      case kInsert: insert_point(s_); break;
      case kDelete: delete_point(s_); break;
      case kProp3d: recalculate(s_); break;
      case kList: list_curves(s_); break;
      case kDrwbh:
      case kDrwnib:
      case kDrwnue: draw_curve(s_, item); break;
      // The code DRWDNU opens the input of the loss data, and SELOUT below draws the losses; this
      // agrees with the labels, not with the item codes.
      case kDrwdnu: input_loss_data(s_); break;
      case kSelout: model::draw_loss_values(); break;
      default: break;
    }
  }
}

}  // namespace curve_menu_detail

using namespace curve_menu_detail;

std::string curve_fill_legend(float fill) {
  std::string legend = "Line - red + black +: ";
  legend += ' ';
  legend += "Fillfactor: ";
  legend += ' ';
  legend += fill_percent(fill) + "%";
  return blank_pad(legend, 80);
}

std::string curve_ac_legend(float fill, bool sine_b) {
  std::string legend = "Line- :" + fill_percent(fill) +
                       (sine_b ? "%; Induction B sinusoidal" : "%; Field strength H sinusoidal");
  return blank_pad(legend + ' ', 80);
}

// Copies the measured points and converts B to the iron alone. The air between the sheets carries
// mu0 (1 - f) H, which is subtracted before dividing by f; H is the same in both and stays. With f
// = 0.95, H = 10000 A/m and B = 1.5 T the air part is about 0.0006 T and the iron B about 1.578 T.
void rebuild_curve_plot_tables(CurveMenuState& s) {
  model::McCurveData& d = model::mc_curve_data();
  const double f = s.fill;
  for (int c = 0; c < std::clamp(d.mc_ncurv, 0, model::kMcFileCurves); ++c) {
    const auto k = static_cast<std::size_t>(c);
    const int n = std::clamp(d.mc_npts[k], 0, model::kMcPoints);
    d.mc_npts0[k] = n;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
      const float b = d.mc_b[k][i], h = d.mc_h[k][i];
      s.b_meas[k][i] = b;
      s.h_meas[k][i] = h;
      s.h_iron[k][i] = h;
      s.b_iron[k][i] = f > 0.0 ? static_cast<float>((b - kCurveMenuMu0 * (1.0 - f) * h) / f) : b;
    }
  }
}

bool average_curve_family() {
  model::McCurveData& d = model::mc_curve_data();
  const int curves = std::clamp(d.mc_ncurv, 0, model::kMcFileCurves);
  if (curves < 2) return false;
  // All splines are built before the loop below writes into curve 1, whose family points would
  // otherwise be lost before they are used. Spline j belongs to curve j, counted from 1.
  for (int j = 0; j < curves; ++j) {
    const auto c = static_cast<std::size_t>(j);
    model::mc_spline_build(model::kMcSplineSubCurves, 0, j + 1, d.mc_npts[c], d.mc_b[c].data(),
                           d.mc_h[c].data(), model::kCurveSoftIron, d.mc_js_all);
  }
  // Averages the relative reluctivity at equal B, which is the same as averaging H. A mean of
  // 0.001 at 1.0 T gives H of about 796 A/m. Point 1 is not written, so the average keeps the
  // first point of curve 1.
  for (int k = kAverageFirst; k <= kAverageLast; ++k) {
    const float b = 0.1f * static_cast<float>(k - 1);
    double sum = 0.0;
    for (int j = 1; j <= curves; ++j) {
      float nu = 0.0f, dnu = 0.0f;
      int status = 0;
      model::mc_nu_1(j, b * b, nu, dnu, status);
      sum += nu;
    }
    const double nu = sum / curves;
    d.mc_h[0][static_cast<std::size_t>(k - 1)] = static_cast<float>(b * nu / kCurveMenuMu0);
    d.mc_b[0][static_cast<std::size_t>(k - 1)] = b;
  }
  // Counts, type and layout must describe the single curve before its reluctivity tables are
  // calculated from the record.
  d.mc_npts[0] = kAverageLast;
  d.mc_ncurv = 1;
  d.mcrtyp = model::kCurveSoftIron;
  d.mc_layout = 0;
  model::calc_mc_nu_tab();
  return true;
}

// For a family the parameter shown is that of the last curve, and the curve index is set to match
// it.
void show_curve_record(CurveMenuState& s) {
  model::McCurveData& d = model::mc_curve_data();
  if (s.curve_type >= model::kCurveSoftIronAngle) {
    msk::open_mask("MFCURV3", 0);
    if (s.curve_type == model::kCurveMagnetFamily) msk::open_mask("MFCURV4", 0);
    const int last = std::clamp(d.mc_ncurv, 1, model::kMcFileCurves);
    show_real("ANGLE", d.mc_par[static_cast<std::size_t>(last - 1)]);
    d.mc_layout = 1;
    show_int("IND_BH", d.mc_ncurv);
    show_int("NUM_BH", d.mc_ncurv);
  } else {
    msk::open_mask("MFCURV", 0);
  }
  show_int("NZ", s.npts[0]);
  show_text("FNAME", s.name);
  show_text("TITLE", s.title);
  int type = std::clamp(std::abs(s.curve_type), 1, 5);
  choice("MCRTYP", msk::kEditShow, curve_types(), type);
  int rec = std::clamp(s.recalc_code, 0, 4) + 4;
  choice("MC_REC", msk::kEditShow, curve_states(), rec);
  show_real("FILLF", 100.0f * s.fill);
  show_real("BREMCE", s.br);
  show_text("FNAME0", s.path);
  // Set ahead of the early return, so a family gets the defaults in its record although it does
  // not show them.
  if (std::fabs(d.mc_base_freq) <= 0.001f) d.mc_base_freq = 50.0f;
  if (d.mc_base_ind <= 0.01f) d.mc_base_ind = 1.5f;
  // The family masks have no loss fields.
  if (s.curve_type >= model::kCurveSoftIronAngle) return;
  show_real("BASEFR", d.mc_base_freq);
  show_real("BASIND", d.mc_base_ind);
  show_real("HYSFR", d.mc_hyst_fcoef);
  show_real("CHYST", d.mc_ch);
  show_real("CEDDY", d.mc_cw);
  show_real("EDDFR", d.mc_eddy_fcoef);
  show_real("INDCO", d.mc_ind_coef);
  show_real("SPEZW", d.mc_spec_weight);
  show_real("MAGNSA", std::fabs(d.mc_js_all));
}

// The menu state ends with this call while the curve record stays. The model is redrawn afterwards
// because the curve mask and plots have used the screen.
void fem_magcurv() {
  Menu menu;
  menu.run();
  model::redraw_pictures();
  model::set_window_ndchn(1);
  model::draw_model();
}

}  // namespace quelm::ui
