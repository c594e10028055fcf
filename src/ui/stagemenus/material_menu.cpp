/*
 * Runs the interactive material stage: a menu loop whose input items fill a working material
 * record from mask fields and then apply it to regions picked in the drawing. The record,
 * calculation mode, curve name and function tables belong to one Menu object, so what one item
 * leaves in them is still there when the next item starts. The usual order is preset, mask input,
 * then a pick loop that hands the found keys to def_mat_data; a nonzero status from the mask input
 * ends the item before anything is applied. Changes stay in the working model until SAVE writes
 * them, while QUIT puts back the copy taken on entry.
 */
#include "ui/stagemenus/material_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/magstat/bh_curves_ready.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_open_check.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/diagram/curve_plot.h"
#include "model/draw/locator.h"
#include "model/draw/logged_inputs.h"
#include "model/draw/message_boxes.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/se_symbols_drawing.h"
#include "model/draw/text_bar.h"
#include "model/draw/winding_drawing.h"
#include "model/materials/material_assignment.h"
#include "model/materials/material_record.h"
#include "model/materials/mc_attach.h"
#include "model/materials/mc_calc_curves.h"
#include "model/materials/mc_key_curves.h"
#include "model/materials/mgn_file.h"
#include "model/materials/se_material_info.h"
#include "model/mesh/mesh_quality.h"
#include "model/templates/template_state.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_tables.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "store/buffers/stage_entry_copy.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/param_file.h"
#include "ui/curves/curve_loss_display.h"
#include "ui/material_info_bar.h"
#include "ui/stagemenus/material_masks.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui {

namespace material_menu_detail {

constexpr const char* kMask = "MFMAT2";
// Six characters per item, blanks included, ten items in 60 characters. The order has to match
// Item, because the menu returns the position of the text and run switches on it.
constexpr std::string_view kItems = "FERRO PERMAGDIAMAGCDENS TURN  REPLACDISPLADISPMCQUIT  SAVE  ";
constexpr int kItemCount = 10;
enum Item { kFerro = 1, kPermag, kDiamag, kCdens, kTurn, kReplac, kDispla, kDispmc, kQuit, kSave };
constexpr int kHighlightWidth = 19;
constexpr int kHighlightAttr = 5;
constexpr int kMessageLength = 80;
constexpr int kCurveNameLength = 80;
constexpr int kPromptRow = 23;
constexpr std::size_t kGraphicsLine = 60;
constexpr int kLocRegion = -3;   // a region: the point marked
constexpr int kLocPoint = -2;    // a point of the q-axis
constexpr int kLocSource = 6;    // the source of REPLAC
// Limit of the list that replace keeps of regions already changed; the source region counts as the
// first entry.
constexpr std::size_t kMaxReplaced = 4000;
// Areas are held in m2 and shown in mm2: 0.0025 becomes 2500.
constexpr float kMm2 = 1e6f;
constexpr float kDegPerRad = 57.29577951308232f;
// Passed to get_se_at_pos in place of the usual 0, so that each superelement of a function magnet
// gets its own d-axis values.
constexpr int kOwnSeOnly = -1;  // the grouping word of the function modes: the picked superelement

// Entries such as Brsin/Bphcos fill the 12 characters completely, so a longer text needs a larger
// width here.
constexpr int kOrientationWidth = 12;  // the entries of MECOSY
constexpr int kVelocityWidth = 6;      // and of VECOSY
// Position of "polar" in velocity_systems, not the value held in velo_cosys, which is 2 for the
// same system.
constexpr int kVelocityPolar = 3;

constexpr std::string_view kSelectRegion = " Select subregion/superelement, exit with <.>";
constexpr std::string_view kSelectTargets = " Select SR or SE to have same properties, exit with <.>";
constexpr std::string_view kSelectSource = " Select area, exit with <.>";
constexpr std::string_view kQAxis = "define q-axis of magnet with two points : p1 and p2";
constexpr std::string_view kNoHalbachReplace = " for Halbach and Br-fun replace not implemented";

void graphics_line(std::string_view text) { model::show_message_gr(kPromptRow, 1, 5, text); }
void clear_graphics_line() {
  model::show_message_gr(kPromptRow, 1, -static_cast<int>(kGraphicsLine), std::string(kGraphicsLine, ' '));
}
// Converts a copy for display, so the area in the record stays in m2.
void show_area(float area_m2) {
  int term = 0, status = 0;
  float mm2 = area_m2 * kMm2;
  msk::mskreal("AREA", msk::kEditShow, mm2, 0, term, status);
}
// The choices count from 1, so a proposed 1 offers No and 2 offers Yes. An answer other than 2
// counts as No.
bool yes(std::string_view question, int proposed) {
  int answer = proposed;
  choice_dialog(question, kChoiceNoYes, answer);
  return answer == 2;
}
void windings_refused() {
  int answer = 1;
  model::message_n(kWindingsRefused, 4, answer);
}

// Joins the texts into one string of fixed-width entries; with width 12 the third entry starts at
// offset 24.
std::string padded_list(std::initializer_list<std::string_view> texts, int width) {
  std::string list;
  for (std::string_view t : texts) list += blank_pad(t, static_cast<std::size_t>(width));
  return list;
}
// The position in this list is the orientation number: function_fields passes mag_kind straight in
// as the choice. Reordering the texts would show the wrong orientation for a stored record.
const std::string& orientation_texts() {
  static const std::string list =
      padded_list({"linear", "nonlinear", "parall-aniso", "polar-aniso", "parall-iso", "polar-iso", "Brsin/Bphcos",
                   "B-funct-pol", "B-funct-car", "verticalP1P2"},
                  kOrientationWidth);
  return list;
}
const std::string& velocity_systems() {
  static const std::string list = padded_list({"cartes", "cylind", "polar"}, kVelocityWidth);
  return list;
}

// The material record with what get_se_mater_info read of a region.
void record_from_info(const model::SeMaterialInfo& info, model::MatRecord& rec) {
  // The indices are the layout of SeMatValues, and replace uses the same positions 5 to 8 and 13
  // when it shows an excitation. Entries 0 and 1 are not taken over into the record.
  const model::SeMatValues& v = info.values;
  rec.curve_key = info.codes[0];
  rec.mag_kind = info.codes[1];
  rec.colour = info.codes[2];
  rec.br = v[2];
  rec.angle = v[3];
  rec.mu_r = v[4];
  rec.cd_re = v[5];
  rec.cd_im = v[6];
  rec.ni_re = v[7];
  rec.ni_im = v[8];
  rec.conductivity = v[9];
  rec.velo_1 = v[10];
  rec.velo_2 = v[11];
  rec.velo_cosys = v[12];
  rec.area = v[13];
  rec.length = v[14];
}

// One pick of a region, repeated until one is found or the full stop: false at the full stop.
// `grouping` is the grouping word in; out the grouping mode found.
bool pick_region(int loc_mode, int grouping, int& found_mode, std::vector<std::int32_t>& keys, float& x,
                 float& y) {
  for (;;) {
    int key = 0, pick_status = 1;
    float r = 0.0f, phi = 0.0f;
    model::locate_rph(loc_mode, x, y, key, r, phi, pick_status);
    // The full stop is tested before the lookup, so ending the loop leaves keys as the previous
    // pass left them. Callers must go by the return value and not by whether keys is empty.
    if (key == model::kKeyEndPicking) return false;
    // Set again on every pass, because get_se_at_pos uses the variable both for the grouping asked
    // and for the mode found. Without it a failed pick could change the grouping of the next one.
    found_mode = grouping;
    int status = 0;
    keys.clear();
    model::get_se_at_pos(x, y, key, found_mode, keys, status);
    if (status == 0 && !keys.empty()) return true;
  }
}

class Menu {
 public:
  void run();

 private:
  model::MatRecord rec_;
  int calc_mode_ = model::kCalcLinear;
  std::string curve_name_;
  // The message of the curve check and the names of the curves; run writes them to rows 23 and 24
  // before every menu choice.
  std::string messages_[2];
  model::MatApply apply_;
  // Held as a member because apply_.tables points to it during the pick loop of permag; a local in
  // magnet_functions would be gone by then.
  model::MagnetTables tables_;
  // 0 except while a function magnet is being placed. Once magnet_functions has set kOwnSeOnly,
  // permag has no return before the line that sets 0 again.
  int grouping_ = 0;

  bool entry_checks();
  int apply(int kind, const std::vector<std::int32_t>& keys);
  void region_loop(int kind, bool refuse_windings);
  void ferro();
  void general(int kind);
  void permag();
  bool magnet_functions(int mode);
  void function_fields();
  void replace();
  void display();
};

// The area is shown after def_mat_data has run and whatever its status, which is passed on to the
// caller.
int Menu::apply(int kind, const std::vector<std::int32_t>& keys) {
  const int status = model::def_mat_data(model::kMatApply, kind, calc_mode_, rec_, keys, apply_);
  show_area(rec_.area);
  return status;
}

// The region pick loop of the material items; with `refuse_windings` a winding region ends it
// with the windings message.
void Menu::region_loop(int kind, bool refuse_windings) {
  graphics_line(kSelectRegion);
  std::vector<std::int32_t> keys;
  float x = 0.0f, y = 0.0f;
  int mode = 0;
  while (pick_region(kLocRegion, grouping_, mode, keys, x, y)) {
    // The winding test comes before apply, so a refused region stays unchanged. Regions applied
    // earlier in the same loop keep their new material.
    if (refuse_windings && mode == model::kPickWinding) {
      windings_refused();
      break;
    }
    apply(kind, keys);
  }
  clear_graphics_line();
}

void Menu::ferro() {
  model::def_mat_data(model::kMatPreset, model::kMatTypeIron, calc_mode_, rec_, {});
  if (mat_input_general(model::kMatTypeIron, rec_, calc_mode_, curve_name_) != 0) return;
  set_action("Input FE - Mat");
  region_loop(model::kMatTypeIron, false);
  int status = 0;
  std::string names;
  // The curves are loaded again after the picks, since the regions may now name other curves than
  // on entry. The new message appears at the next turn of the menu, and the files are checked only
  // if loading succeeded.
  status = calc::load_bh_curves(messages_[0], kMessageLength, names).code;
  if (status == 0) model::check_mc_files(status);
}

void Menu::general(int kind) {
  // Serves two purposes: it selects when the action text is set, and it is handed to region_loop
  // as the refusal flag. Current density and ampere-turns are therefore refused on winding
  // regions, while air is accepted there.
  const bool excitation = kind != model::kMatTypeAir;
  if (excitation) set_action(kind == model::kMatTypeCurrentDensity ? "Input Curr Dens" : "Input Amp Turns");
  model::def_mat_data(model::kMatPreset, kind, calc_mode_, rec_, {});
  if (mat_input_general(kind, rec_, calc_mode_, curve_name_) != 0) return;
  if (!excitation) set_action("Input Air");
  region_loop(kind, excitation);
}

// The magnetisation functions of the modes B-funct-pol and B-funct-car: read, drawn and
// confirmed. False when the item is to end.
bool Menu::magnet_functions(int mode) {
  model::redraw_pictures();
  model::draw_model();
  model::draw_all_se(4);
  std::string message;
  tables_ = model::MagnetTables{};
  // A table needs at least two positions to be drawn as a curve. Returning false here ends the
  // item with grouping_ still 0 and no region touched.
  if (model::open_list_magn_file("", tables_, message) != 0 || tables_.n_a() < 2) return false;
  // Positions are taken without sign and the first is forced to zero, in line with the plots,
  // whose axis starts at 0: -5, 10, 20 becomes 0, 10, 20.
  for (float& p : tables_.abscissa) p = std::abs(p);
  tables_.abscissa.front() = 0.0f;
  for (float& p : tables_.radius) p = std::abs(p);
  if (!tables_.radius.empty()) tables_.radius.front() = 0.0f;
  const bool polar = mode == model::kMagFunctPolar;
  auto draw = [](std::span<const float> x, std::span<const float> y1, std::span<const float> y2,
                 std::string_view title, std::string_view legend, std::string_view x_title) {
    // The range spans both curves, because the second is laid over the first without new axes: d
    // from -1 to 0.8 and q from -0.5 to 1.2 give -1 to 1.2. The spans x and y1 must not be empty,
    // which is why n_a and n_r are tested before the calls.
    float low = *std::min_element(y1.begin(), y1.end()), high = *std::max_element(y1.begin(), y1.end());
    if (!y2.empty()) {
      low = std::min(low, *std::min_element(y2.begin(), y2.end()));
      high = std::max(high, *std::max_element(y2.begin(), y2.end()));
    }
    model::CurvePlot p;
    p.x = x;
    p.y = y1;
    p.first = 1;
    p.last = static_cast<int>(x.size());
    p.colour = 2;
    p.x_title = x_title;
    p.plot_title = title;
    p.legend = legend;
    p.xmin = 0.0f;
    p.xmax = x.back();
    p.ymin = low;
    p.ymax = high;
    p.range_mode = model::kRangesGiven;
    model::plot_curves(p);
    if (y2.empty()) return;
    p.y = y2;
    p.colour = 4;
    // The second curve reuses the ranges of the first, so it has to be plotted after it. Colours 2
    // and 4 are the red and blue named in the legend.
    p.range_mode = model::kRangesOverlay;
    model::plot_curves(p);
  };
  draw(tables_.abscissa, tables_.d_funct, tables_.q_funct, " Magn-Functions d and q", " red. d, blue: q",
       polar ? "Position [Degree]:" : "Position [mm]:");
  if (tables_.n_r() > 1)
    draw(tables_.radius, tables_.magnitude, {}, " Magn-Functions r", "", "Position [mm]:");
  if (!yes(" Continue Input Magn-Functions ? ( No/Yes )", 2)) return false;
  msk::open_mask(kMask, 0);
  grouping_ = kOwnSeOnly;
  return true;
}

void Menu::permag() {
  msk::open_mask(kMask, 0);
  // Mode and grouping are set anew because both are members and may carry values from an earlier
  // item.
  calc_mode_ = model::kCalcLinear;
  grouping_ = 0;
  model::calc_model_extents();
  model::def_mat_data(model::kMatPreset, model::kMatTypeMagnet, calc_mode_, rec_, {});
  apply_.keep_direction = 0;
  // The question is put only if the control word for magnets is above zero; otherwise
  // keep_direction stays 0 and the mask asks for the angle.
  if (control().ctrl_word_block.integer(model::kWordMagnets) > 0 &&
      yes("Use existing direction of magnetization ? ( No/Yes )", 1))
    apply_.keep_direction = 1;
  int mfmat1 = 0;
  if (mat_input_pm(rec_, calc_mode_, curve_name_, mfmat1, 0, apply_.keep_direction) != 0) return;
  const int mode = rec_.mag_kind;
  const bool functions = mode == model::kMagFunctPolar || mode == model::kMagFunctCart;
  // Stays null for the other orientations; the tables are attached only after the user has
  // confirmed the plotted functions.
  apply_.tables = nullptr;
  if (functions) {
    if (!magnet_functions(mode)) return;
    apply_.tables = &tables_;
  }
  set_action("Input PM Mat");
  graphics_line(kSelectRegion);
  std::vector<std::int32_t> keys;
  float x = 0.0f, y = 0.0f;
  int found = 0;
  for (;;) {
    if (!pick_region(kLocRegion, grouping_, found, keys, x, y)) break;
    if (mode == model::kMagVertical) {
      graphics_line(kQAxis);
      float p[2][2] = {};
      // A break inside the point loop leaves only that loop, so this flag carries the full stop
      // outward. Ending at either point drops the region just picked without applying it.
      bool ended = false;
      for (auto& point : p) {
        int key = 0, status = 1;
        float r = 0.0f, phi = 0.0f;
        model::locate_rph(kLocPoint, point[0], point[1], key, r, phi, status);
        if (key == model::kKeyEndPicking) ended = true;
        if (ended) break;
      }
      if (ended) break;
      // Direction from p1 to p2, brought into 0 to 360 degrees; the d-axis lies 90 degrees behind
      // it. From (0,0) to (0,1) the q-axis is 90 and the d-axis 0; from (0,0) to (-1,-1) atan2
      // gives -135, hence 225 and 135. A line to the right gives 0 and -90, so the stored angle
      // can be negative.
      float angle = std::atan2(p[1][1] - p[0][1], p[1][0] - p[0][0]) * kDegPerRad;
      if (angle < 0.0f) angle += 360.0f;
      state().model.templates->magnet_q_axis_angle = angle;
      rec_.angle = angle - 90.0f;
      int term = 0, status = 0;
      msk::mskreal("MAGN2", msk::kEditShow, rec_.angle, 0, term, status);
    }
    if (functions) {
      // For function magnets the mask is opened again for every picked region and its d-axis
      // values are read before apply, so neighbouring superelements can differ in strength and
      // angle.
      msk::open_mask(kMask, 0);
      write_mess_at(kPromptRow, 1, 4, " Input angle of d-axis magnetization [degree] ");
      function_fields();
    }
    apply(model::kMatTypeMagnet, keys);
    if (functions) grouping_ = kOwnSeOnly;
  }
  clear_graphics_line();
  // The next magnet of these orientations starts with the opposite polarity.
  if (mode != model::kMagSinCos && !functions) rec_.br = -rec_.br;
  grouping_ = 0;
}

// The fields of a magnet of the function modes, for each region picked: the d-axis values
// asked again.
void Menu::function_fields() {
  int term = 0, status = 0;
  int orientation = rec_.mag_kind;
  msk::mskchoice("MECOSY", msk::kEditShow, orientation_texts(), kOrientationWidth, 0, orientation, term, status);
  // The pointers lead into the record, so the input changes rec_ directly, and the next region
  // starts from the values entered for the last one. Each field is shown, read and shown again
  // with the value accepted.
  for (auto [name, value] : {std::pair{"MAGN1", &rec_.br}, std::pair{"MAGN2", &rec_.angle}}) {
    msk::mskreal(name, msk::kEditShow, *value, 0, term, status);
    msk::mskreal(name, msk::kEditInput, *value, 4, term, status);
    msk::mskreal(name, msk::kEditShow, *value, 0, term, status);
  }
  msk::mskreal("VELO_1", msk::kEditShow, rec_.velo_1, 0, term, status);
  msk::mskreal("VELO_2", msk::kEditShow, rec_.velo_2, 0, term, status);
  // Translates the stored code into a list position: 2 becomes the third entry, polar, and
  // anything else is shown as cartesian.
  int sys = rec_.velo_cosys == 2.0f ? kVelocityPolar : 1;
  msk::mskchoice("VECOSY", msk::kEditShow, velocity_systems(), kVelocityWidth, 0, sys, term, status);
}

void Menu::replace() {
  set_action("Change Mat Attr");
  std::vector<std::int32_t> replaced;
  graphics_line(kSelectSource);
  float x = 0.0f, y = 0.0f;
  int key = 0, pick_status = 1;
  float r = 0.0f, phi = 0.0f;
  model::locate_rph(kLocSource, x, y, key, r, phi, pick_status);
  std::vector<std::int32_t> keys;
  int mode = 0, status = 0;
  // The source is picked once and not repeated as in pick_region: a full stop or a miss ends the
  // item before the record is touched.
  if (key != model::kKeyEndPicking) model::get_se_at_pos(x, y, key, mode, keys, status);
  if (key == model::kKeyEndPicking || status != 0 || keys.empty()) {
    clear_graphics_line();
    return;
  }
  model::SeMaterialInfo info;
  // Captures by reference, so it shows the record and pick mode as they are at the moment of the
  // call.
  auto show_region = [&] {
    model::SeMatValues values{};
    values[13] = rec_.area;
    values[5] = rec_.cd_re;
    values[6] = rec_.cd_im;
    values[7] = rec_.ni_re;
    values[8] = rec_.ni_im;
    mat_show_excitation(kReplac, mode, values);
  };
  if (mode == model::kPickWinding) {
    windings_refused();
    show_region();
    clear_graphics_line();
    return;
  }
  clear_graphics_line();
  int element = 0;
  model::find_ele_at_xy(x, y, element, status);
  if (status != 0 || element == 0) return;
  // The description is read through the element under the picked point, so the same coordinates
  // serve for the region keys and for its material.
  model::get_se_mater_info(element, info, 1, kCurveNameLength);
  if (info.status != 0) return;
  record_from_info(info, rec_);
  calc_mode_ = info.mode;
  curve_name_ = info.curve_file;
  int kind = info.category;
  apply_ = model::MatApply{};
  if (kind == model::kMatMagnet) {
    // Orientations numbered above this one are turned down before any question is asked; the
    // excitation of the region is still shown.
    if (rec_.mag_kind > model::kMagPolarIso) {
      int answer = 1;
      model::message_n(kNoHalbachReplace, 4, answer);
      show_region();
      return;
    }
    int mfmat1 = 0;
    // Three ways to change a magnet: only its length, its magnetisation times a factor, or a
    // completely new description. The first two work on the record just read from the source, and
    // the factor path skips the magnet mask.
    if (yes(" Change only length of PM-region ? ( No/Yes )", 1)) {
      apply_.length_only = 1;
      if (mat_input_pm(rec_, calc_mode_, curve_name_, mfmat1, 1) != 0) return;
    } else if (yes("Multiply existing Magnetization  by a factor ? ( No/Yes )", 1)) {
      state().grf.disp_panel->chain_x = -1.0f;
      float factor = 1.0f;
      model::input_real_gr("CONDUC", "    M-Factor", factor, 1, model::PanelKind::OwnLabels);
      apply_.factor = factor;
    } else {
      apply_.keep_direction = yes("Use existing direction of magnetization ? ( No/Yes )", 1) ? 1 : 0;
      if (mat_input_pm(rec_, calc_mode_, curve_name_, mfmat1, 0, apply_.keep_direction) != 0) return;
    }
  } else {
    // A region with ampere-turns keeps its current density on another area.
    if (kind < model::kMatIron || kind > model::kMatTurns) kind = model::kMatIron;
    if (mat_input_general(kind, rec_, calc_mode_, curve_name_) != 0) return;
  }
  write_mess_at(kPromptRow, 1, -80, " ");
  const int type = kind == model::kMatMagnet ? model::kMatTypeMagnet : model::kMatTypeReplace;
  // The source region itself is changed first and entered in the list, so picking it again as a
  // target has no effect.
  apply(type, keys);
  replaced.push_back(keys.front());
  graphics_line(kSelectTargets);
  while (pick_region(kLocRegion, 0, mode, keys, x, y)) {
    // A winding is refused but the loop goes on, unlike region_loop, so the remaining targets can
    // still be picked.
    if (mode == model::kPickWinding) {
      windings_refused();
      clear_graphics_line();
      continue;
    }
    // Skips a pick that contains a key already listed. With a factor of 1.1 a second pass over the
    // same region would give 1.21 times the original magnetisation.
    const bool done = std::any_of(keys.begin(), keys.end(), [&](std::int32_t k) {
      return std::find(replaced.begin(), replaced.end(), k) != replaced.end();
    });
    if (done) continue;
    // A list that started again from its first entry would let a region changed before take
    // the record a second time (a magnetisation multiplied twice): the item ends instead.
    if (replaced.size() >= kMaxReplaced) {
      write_mess(" Too many regions changed in one go: choose Replace Attributes again");
      break;
    }
    apply(type, keys);
    replaced.push_back(keys.front());
  }
  clear_graphics_line();
  float none = 0.0f;
  model::input_real_gr("CONDUC", "    M-Factor", none, 0, model::PanelKind::OwnLabels);
  apply_ = model::MatApply{};
}

void Menu::display() {
  graphics_line(kSelectRegion);
  set_action("Display Mat Attr");
  const bool windings = model::get_numwb() > 0;
  if (windings) {
    // The current densities of the windings are set below just for this display. The work buffer
    // is saved first and restored after the loop, so these changes do not stay; a return added in
    // between would leave them in the model.
    store::save_wrkbuf_tmp();
    const model::WbTable& wb = model::db().wb_table;
    for (int k = 1; k <= wb.hwm; ++k) {
      if (!wb.in_use(k)) continue;
      // A copy, so that the loop counter itself is not handed to set_wbptr. Numbers run from 1 up
      // to and including hwm, with unused entries skipped.
      int key = k;
      model::set_wbptr(2, key);
      model::set_wdg_curdens(k, 0);
    }
  }
  bool first = true;
  // Declared outside the loop because the info bar call with 0 at the next pick, and the one after
  // the loop, still need the values of the region shown last.
  int kind = 0, calc_mode = 0;
  std::string curve_name;
  model::SeMatCodes codes{};
  model::SeMatValues values{};
  for (;;) {
    float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
    int key = 0, pick_status = 1;
    model::locate_rph(kLocRegion, x, y, key, r, phi, pick_status);
    if (first) clear_graphics_line();
    first = false;
    if (key == model::kKeyEndPicking) break;
    std::vector<std::int32_t> keys;
    int mode = 0, status = 0;
    model::get_se_at_pos(x, y, key, mode, keys, status);
    // found starts as failure, so a pick that met no region skips the element search and still
    // reaches the continue below.
    int element = 0, found = 1;
    if (status == 0 && !keys.empty()) model::find_ele_at_xy(x, y, element, found);
    mat_info_bar(kind, curve_name, calc_mode, mode, element, codes, values, 0);
    if (found != 0 || element == 0) continue;
    // This call fills kind, curve name, codes and values, which are zero or left from the previous
    // pick until then; the mask below has to come after it.
    mat_info_bar(kind, curve_name, calc_mode, mode, element, codes, values, 1);
    msk::open_mask(kMask, 0);
    mat_show_attributes(kind, calc_mode, curve_name, codes, values);
    show_area(values[13]);
  }
  mat_info_bar(kind, curve_name, calc_mode, 0, 0, codes, values, 0);
  if (windings) store::rest_wrkbuf_tmp();
}

// The entry checks; false when the menu is not to open.
bool Menu::entry_checks() {
  int stop = 0;
  // An open chain is the one condition that keeps the menu closed. Trouble with the curves does
  // not: it leads to detaching them further down, and the menu opens.
  model::check_nc_closed(stop);
  if (stop != 0) return false;
  store::save_wrkbuf_tmp();
  int status = 0;
  std::string names;
  status = calc::load_bh_curves(messages_[0], kMessageLength, names).code;
  messages_[1] = names.substr(0, std::min<std::size_t>(names.size(), kMessageLength));
  int missing = 0;
  if (status == 0 && model::mc_loaded_flag() != 0) model::check_mc_files(missing);
  // The curves are detached if loading failed, if none are loaded or if a file is missing, so the
  // stage does not start with a partly usable set.
  if (status != 0 || model::mc_loaded_flag() == 0 || missing != 0) model::detach_all_mc();
  return true;
}

void Menu::run() {
  // Taken before the entry checks, because they can already change the model by detaching curves;
  // QUIT therefore undoes that as well.
  const store::StageEntryCopy entry;
  if (!entry_checks()) return;
  model::def_mat_data(model::kMatDefaults, model::kMatTypeIron, calc_mode_, rec_, {});
  msk::open_mask(kMask, 0);
  std::vector<int> table;
  msk::mskmenu_display(kItemCount, kItems, table);
  // Kept outside the loop, so the menu returns with the item chosen last as its starting position.
  int item = kFerro;
  for (;;) {
    msk::open_mask(kMask, 0);
    // Several items return early with options still set. Clearing them at every turn keeps a
    // factor, a length-only request or a tables pointer from reaching the next item.
    apply_ = model::MatApply{};
    state().grf.locator->draw_flag = 1;
    write_mess_at(23, 1, 1, messages_[0]);
    write_mess_at(24, 1, 1, messages_[1]);
    int term = 0;
    msk::mskmenu(kItemCount, kItems, table, kHighlightWidth, kHighlightAttr, item, term);
    // A result outside the ten items falls back to FERRO, which is also the default branch of the
    // switch.
    if (item < kFerro || item > kSave) item = kFerro;
    switch (item) {
      case kPermag: permag(); break;
      case kDiamag: general(model::kMatTypeAir); break;
      case kCdens: general(model::kMatTypeCurrentDensity); break;
      case kTurn: general(model::kMatTypeAmpereTurns); break;
      case kReplac: replace(); break;
      case kDispla: display(); break;
      case kDispmc: display_mc_losses(); break;
      case kQuit:
        // This visit's changes go; what earlier stages left unsaved stays.
        entry.restore();
        set_action("");
        return;
      case kSave:
        // The quality test marks slim elements and keeps the quality in the control words,
        // which are saved with the model: its status adds nothing to that.
        (void)model::test_mesh_con();
        store::save_wrkbuf();
        store::save_par();
        set_action("");
        return;
      default: ferro(); break;
    }
  }
}

}  // namespace material_menu_detail

void fem_mater() {
  // The graphics flag is kept around the visit and put back on every way out of run. The Menu
  // object is a temporary, so record and options start afresh at each call.
  const int kept = model::graphics_on();
  material_menu_detail::Menu().run();
  grf::view().graphics_on = kept;
}

}  // namespace quelm::ui
