/*
 * Runs the loss menu: the user picks a region, edits the loss data, and gets the iron, copper and
 * magnet losses on the mask, in the picture and in the file of `unit`. fe_losses derives the
 * frequency from the speed and loops over the menu; a picking function returns a Region, and
 * evaluate takes it through editing, calculation and output. These steps share the program state,
 * where the loss coefficients, conductor data, simulation choice and simulation factor lie. The
 * order therefore matters: simulations runs before the picking, and edit_loss_data before the
 * region's losses are calculated.
 */
#include "ui/fe_losses_menu.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/losses/conductor_losses.h"
#include "calc/losses/loss_run.h"
#include "calc/losses/loss_state.h"
#include "calc/losses/loss_tables.h"
#include "calc/losses/magnet_losses.h"
#include "calc/losses/magnet_losses_vpot.h"
#include "calc/losses/region_iron_losses.h"
#include "calc/losses/region_loss_report.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/loss_arrays.h"
#include "calc/multi/machine_length_factor.h"
#include "calc/multirun/entity_tests.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "model/db/db_access.h"
#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/sketch_lines.h"
#include "model/draw/text_bar.h"
#include "model/draw/winding_drawing.h"
#include "model/materials/cond_loss.h"
#include "model/materials/loss_data.h"
#include "model/materials/loss_scans.h"
#include "model/materials/mc_calc_curves.h"
#include "model/materials/mc_key_curves.h"
#include "model/runs/multi_ctrl.h"
#include "msk/field_editors.h"
#include "msk/forms.h"
#include "msk/mask_front.h"
#include "msk/mask_screens.h"
#include "msk/menus.h"
#include "ui/polyline_input.h"
#include "ui/stagemenus/multi_calc_pages.h"

namespace quelm::ui {

namespace fe_losses_menu {
namespace {

constexpr std::string_view kLossMenuItems = "INPUT RETURN";
constexpr int kLossMenuItemCount = 2, kLossMenuItemInput = 1;
constexpr int kLossHighlightWidth = 12, kLossHighlightAttr = 5;
// Names of six characters each, 17 of them in 102 characters. The position in this list is the
// index of the value in field_values and edit_loss_data, so the three have to change together.
constexpr std::string_view kFields =
    "frq   frq0  be0   ch    cw    fegammshapefcufillculen cisig cshapeconno conhi conha tempe diam  numbe ";
constexpr int kFieldCount = 17;
constexpr int kAreaWidth = 15;
// Four entries of kAreaWidth characters each, padded to 60; the number of an entry, from 1, is the
// area type. Both lists keep the same order, so the kArea constants hold for either.
constexpr std::string_view kAreasOne = " Any region     Superelement    Range         Total         ";
constexpr std::string_view kAreasMulti = " Region Multi  S-Element Multi  Range Multi   Total Multi   ";
constexpr int kAreaRegion = 1, kAreaSuperelement = 2, kAreaRange = 3, kAreaTotal = 4;
constexpr int kPickedKindWinding = 7, kPickedKindSubregion = 6, kPickedKindSe = 5,
              kPickedKindElement = 1, kPickedKindRange = 0;
constexpr int kMaxPolygonPoints = 10000;
constexpr int kPolygonColour = 2;

int stored_positions() { return state().calc.loss_lists->loss_pos_count; }
// Two stored positions still count as a single evaluation; three are the first to give the
// multi-position mask and texts.
bool multi() { return stored_positions() > 2; }
// While this is false the speed is taken directly as the loss frequency and the material factor
// used for the override coefficients is held at 1.
bool word13() { return control().ctrl_word_block.integer(kWordMoveFlag) != 0; }
bool curves_loaded() { return control().ctrl_word_block.integer(model::kWordCurvesLoaded) != 0; }
// Returned by reference, because load_mask, store_coefficients and fe_losses assign the factor
// through this call.
float& ffactor1() { return state().model.mc_key_curves->mck_fillf[1]; }

void message_rows_clear() {
  msk::mskput_text(23, 1, 0, std::string(80, ' '));
  msk::mskput_text(24, 1, 0, std::string(80, ' '));
}

// Loads the mask of the stored positions; after a multi-position run the material factor of
// set 1 starts from 1.
void load_mask() {
  if (multi()) {
    msk::open_mask("MFFELOAR", 0);
    ffactor1() = 1.0f;
  } else {
    msk::open_mask("MFFELOAC", 0);
  }
}

// The entries of the stored simulations, 15 characters each.
std::string simulation_list() {
  const calc::CalcResults& r = *state().calc.results;
  std::string list;
  // A current below 1e-6 in size counts as no load, whatever its angle. Each text has to be
  // exactly 15 characters long, since the choice field and the substr in simulations cut the list
  // by that width.
  for (int i = 0; i < 3; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (std::fabs(r.snapshot_current[k]) < 1e-6f)
      list += i == 0 ? "  No Load      " : " No load situat";
    else
      list += std::fabs(r.snapshot_beta[k]) < 1e-6f ? " Load beta = 0 " : " Load beta > 0 ";
  }
  return list;
}

// Why the iron losses (or, with `magnets`, the magnet losses) of simulation `sim` (operating
// point 1, sim) were not evaluated: stored over other positions than the run's, or not stored by
// the run (with the simulations that are).
std::string not_evaluated(int sim, bool magnets) {
  const std::string other =
      magnets ? calc::magnet_point_positions_text(1, sim) : calc::point_positions_text(1, sim);
  if (!other.empty())
    return "simulation " + std::to_string(sim) + " of " + other;
  std::string stored;
  // With simulations 1 and 3 stored and 2 asked for, the text ends in "simulation 2 (stored: 1
  // 3)".
  for (int j = 1; j <= 3; ++j) {
    if (!(magnets ? calc::run_stored_magnet_point(1, j) : calc::run_stored_point(1, j))) continue;
    if (!stored.empty()) stored += ' ';
    stored += std::to_string(j);
  }
  std::string text = magnets ? "no magnet flux densities stored for simulation "
                             : "no flux densities stored for simulation ";
  text += std::to_string(sim);
  if (!stored.empty()) text += " (stored: " + stored + ")";
  return text;
}

// The 17 loss fields from set 1, the loss frequency and the wire data.
std::array<float, kFieldCount> field_values() {
  const model::FeLossCoeffs& fe = *state().model.fe_loss;
  const model::CuLossParams& cu = *state().model.cu_loss;
  return {fe.loss_frequency, fe.basfreq[1], fe.basind[1], fe.ch[1], fe.cw[1], fe.hyscoef[1],
          fe.edycoef[1], fe.indcoef[1], ffactor1(), cu.cufilfact[1], cu.culength[1],
          cu.cuconduct[1], cu.numlayers[1], cu.conheight[1], cu.contemp[1], cu.dia_wire[1],
          static_cast<float>(cu.conductor_words[0])};
}

// Each of the four vectors gets the full field count, so one index addresses the same field in all
// of them; only the reals carry values here.
msk::FormValues form_of(const std::array<float, kFieldCount>& v) {
  msk::FormValues f;
  f.ints.assign(kFieldCount, 0);
  f.reals.assign(v.begin(), v.end());
  f.texts.assign(kFieldCount, std::string());
  f.chars.assign(kFieldCount, ' ');
  return f;
}

void show_fields(const std::array<float, kFieldCount>& v) {
  std::vector<int> table;
  // Fills `table`, which mskanz needs to place the values; the two calls cannot be swapped.
  msk::mskmenu_display(kFieldCount, kFields, table);
  msk::FormValues f = form_of(v);
  int status = 0;
  msk::mskanz(kFieldCount, kFields, table, 0, f, status);
}

// The type is passed by reference because input mode writes the user's answer into it. Callers
// show, input and show again, so that the field ends up displaying the accepted entry.
void show_area(int& area_type, int mode) {
  int term = 0, status = 0;
  msk::mskchoice("areaty", mode, multi() ? kAreasMulti : kAreasOne, kAreaWidth, 0, area_type, term,
                 status);
}

void show_real(std::string_view name, float value) {
  int term = 0, status = 0;
  msk::mskreal(name, msk::kEditShow, value, 0, term, status);
}

struct SkinFactors {
  float eddy_factor = 1.0f, opt_height = 0.0f;
};

// Both calculations run before the results are read from the state. evaluate calls this after
// edit_loss_data, so the factors follow the conductor values just edited.
SkinFactors skin_factors() {
  calc::calc_cu_skin_factor();
  calc::calc_magnet_skin_factor();
  const model::CuLossParams& cu = *state().model.cu_loss;
  SkinFactors s;
  s.eddy_factor = cu.culength[3];
  // Set 1's height is taken when it is above 1e-6, otherwise set 2's.
  s.opt_height = cu.opt_conheight[1] > 1e-6f ? cu.opt_conheight[1] : cu.opt_conheight[2];
  return s;
}

// The simulation choice and the simulation factor after a multi-position run.
void simulations() {
  ProgramState& s = state();
  calc::LossState& ls = calc::loss_state();
  const std::string list = simulation_list();
  int term = 0, status = 0;
  // A reference into the loss state: the mask's answer is at once the simulation that evaluate
  // uses.
  int& sel = ls.sim_selection;
  // The present selection decides which field is opened. With 2 or 3 the user can choose from the
  // list; with 1 only the first entry is shown and no input is asked.
  if (sel == 2) {
    msk::mskchoice("SIMUL1", msk::kEditShow, list, kAreaWidth, 0, sel, term, status);
    msk::mskchoice("SIMUL1", msk::kEditInput, list, kAreaWidth, 0, sel, term, status);
  } else if (sel == 3) {
    msk::mskchoice("SIMULA", msk::kEditShow, list, kAreaWidth, 0, sel, term, status);
    msk::mskchoice("SIMULA", msk::kEditInput, list, kAreaWidth, 0, sel, term, status);
  } else {
    msk::mskchoice("SIMULA", msk::kEditShow, std::string_view(list).substr(0, kAreaWidth), kAreaWidth,
                   0, sel, term, status);
  }
  // Keeps the number within the three simulations, because it is later handed to the loss
  // calculations as an index from 1.
  sel = std::clamp(sel, 1, 3);
  MachineParam& m = *s.base.machine;
  // Zero counts are replaced in the shared machine data, not in a copy, and before the length
  // factor is worked out from them.
  if (m.num_pol_pair == 0) m.num_pol_pair = 2;
  if (m.npols_gen == 0) m.npols_gen = 1;
  // Worked out anew at each INPUT of a multi-position run, so a factor typed below lasts for the
  // regions picked until the next INPUT. Without such a run this function is not called and
  // sim_factor keeps its earlier value.
  ls.sim_factor = calc::machine_length_factor(m, s.calc.multi_ctrl->move_action != kMoveTranslate,
                                              control().coord_system == kCoordRz)
                      .length_factor;
  msk::mskreal("SIM_FA", msk::kEditShow, ls.sim_factor, 0, term, status);
  msk::mskreal("SIM_FA", msk::kEditInput, ls.sim_factor, 0, term, status);
  msk::mskreal("SIM_FA", msk::kEditShow, ls.sim_factor, 0, term, status);
}

// A picked region: its elements, its windings and what the report calls it.
struct Region {
  // -1 stands for no kind; label_of then keeps the label of the region before.
  int kind = -1;
  std::vector<std::int32_t> elements;
  std::vector<calc::RegionLossReport::Winding> windings;
  int winding_key = 0;  // the picked winding, 0 for a region of elements
  int curve_key = 0;
  bool done = false;    // the picking ended
};

// Asks until a click gives a region or the end key is pressed. A click that hits nothing usable
// leads to another question, not to an error, so the caller has to test only `done`.
Region pick_region(int area_type) {
  Region r;
  const std::string prompt = area_type == kAreaRegion
                                 ? " Select any region with pointer, exit with <.>:"
                                 : " Select Superelement with pointer, exit with <.>:";
  write_mess_at(24, 1, 0, prompt);
  const model::ModelDb& d = model::db();
  for (;;) {
    float x = 0.0f, y = 0.0f;
    int key = 0;
    float pick_r = 0.0f, pick_phi = 0.0f;
    int pick_status = 1;
    model::locate_rph(1, x, y, key, pick_r, pick_phi, pick_status);
    if (key == model::kKeyEndPicking) {
      r.done = true;
      return r;
    }
    // The superelement is looked up first for both area types, as it supplies the curve key. A
    // point outside all superelements is therefore asked again, even when a winding or an element
    // is wanted.
    int se = 0, status = 1;
    model::find_se_at_xy(x, y, se, status);
    if (status != 0 || se < 1) continue;
    // The table word can be negative; only its size is the curve key that the coefficient arrays
    // are indexed with.
    r.curve_key = std::abs(static_cast<int>(d.se_table.mcv_typ[static_cast<std::size_t>(se)]));
    // Here the superelement found is already the answer, so the finer search for windings,
    // subregions and elements is left out.
    if (area_type == kAreaSuperelement) {
      model::draw_se_hatch(se);
      r.kind = kPickedKindSe;
      model::get_se_ele(model::kByKey, se, r.elements);
      return r;
    }
    const calc::RegionPick p = calc::pick_region_at_point(x, y, key, kPickedKindWinding);
    if (p.error != 0) continue;
    r.kind = p.kind;
    int k = p.key;
    if (p.kind == kPickedKindWinding) {
      // A winding is evaluated by its conductors: no element list.
      r.winding_key = p.key;
      // The third value, which take_scan fills from the scan, stays 0 for a picked winding.
      r.windings.push_back({p.key, d.wb_table.cur_re[static_cast<std::size_t>(p.key)], 0.0f});
    } else if (p.kind == kPickedKindSubregion) {
      model::get_sr_ele(model::kByKey, k, r.elements);
    } else if (p.kind == kPickedKindSe) {
      model::get_se_ele(model::kByKey, k, r.elements);
    } else {
      r.elements.push_back(p.key);
    }
    return r;
  }
}

// The elements and windings of a scan: each winding with its stored current and the current
// density of its turns; the curve of the elements taken.
void take_scan(const model::LossScan& scan, Region& r) {
  r.elements = scan.elements;
  // One curve key stands for the whole scan, so edit_loss_data shows and stores the coefficients
  // of that curve alone.
  r.curve_key = scan.se_word;
  for (const model::ScanWinding& w : scan.windings) r.windings.push_back({w.key, w.value_1, w.scan_1});
}

// The polygon belongs to the caller: npoly, xp and yp keep it from one evaluation to the next,
// which is why an existing one can be offered again.
Region polygon_region(int& npoly, std::span<float> xp, std::span<float> yp) {
  Region r;
  r.kind = kPickedKindRange;
  write_mess_at(24, 1, 0, " Define area with polygon by pointer, exit with <.>:");
  int answer = 2;  // Yes
  if (npoly >= 1)
    msk::ask_choice("Define new polygon for loss evaluation ? ( Yes/No )",
                    "    No       Yes    Cancel ", 9, answer);
  // The smallest of both array lengths and the fixed limit: arrays of 500 and 400 points give 400.
  // Both spans are cut to it, so a point added to one always has its place in the other.
  const int n_cap = static_cast<int>(std::min<std::size_t>({xp.size(), yp.size(),
                                                              static_cast<std::size_t>(kMaxPolygonPoints)}));
  if (npoly < 1 || answer == 2) {
    npoly = 0;
    for (;;) {
      float x = 0.0f, y = 0.0f;
      int key = 0;
      float pick_r = 0.0f, pick_phi = 0.0f;
      int pick_status = 1;
      model::locate_rph(1, x, y, key, pick_r, pick_phi, pick_status);
      if (key == model::kKeyEndPicking) break;
      add_polyline_pnt(npoly, x, y, xp.first(static_cast<std::size_t>(n_cap)),
                       yp.first(static_cast<std::size_t>(n_cap)), 1, key, 1, kPolygonColour, 0.0f);
    }
  } else if (answer == 1) {
    // Draws the sides between successive points only: four points give three lines, and the
    // closing side is not among them.
    for (int i = 0; i + 1 < npoly; ++i) {
      const auto a = static_cast<std::size_t>(i);
      model::draw_line_col(xp[a], yp[a], xp[a + 1], yp[a + 1], kPolygonColour);
    }
  }
  // Fewer than three points bound no area. The count is reset for the caller too, so the next
  // range starts a new polygon without the question, and the scan below gets empty lists.
  if (npoly < 3) npoly = 0;
  // The scan takes the polygon closed, its last point repeating the first; the kept polygon
  // stays as it was entered.
  const auto n = static_cast<std::size_t>(npoly);
  std::vector<float> px(xp.begin(), xp.begin() + static_cast<std::ptrdiff_t>(n));
  std::vector<float> py(yp.begin(), yp.begin() + static_cast<std::ptrdiff_t>(n));
  // Compared exactly: a triangle of three different points becomes four points, while a polygon
  // whose last point already equals its first gets none added.
  if (n > 0 && (px.front() != px.back() || py.front() != py.back())) {
    px.push_back(px.front());
    py.push_back(py.front());
  }
  model::LossScan scan;
  model::se_region_scan(px, py, 0, scan);
  take_scan(scan, r);
  for (const calc::RegionLossReport::Winding& w : r.windings)
    model::draw_wdg_fill(w.key, kPickedKindWinding);
  return r;
}

Region whole_model() {
  Region r;
  // The total shares the kind of a polygon, so it is labelled "Range" in the report as well.
  r.kind = kPickedKindRange;
  model::LossScan scan;
  model::se_total_scan(scan);
  take_scan(scan, r);
  return r;
}

std::string label_of(int kind, const std::string& previous) {
  switch (kind) {
    case kPickedKindWinding: return "Winding";
    case kPickedKindSubregion: return "Subregion";
    case kPickedKindSe: return "Superelement";
    case kPickedKindElement: return "Element";
    case kPickedKindRange: return "Range";
    default: return previous;
  }
}

// The coefficients `o` stored as the picked curve's or set 1's, its material factor as set 1's,
// and the loss frequency.
void store_coefficients(int curve_key, const model::FeLossGroup& o, float frequency) {
  ProgramState& s = state();
  model::FeLossCoeffs& fe = *s.model.fe_loss;
  model::McKeyCurves& mc = *s.model.mc_key_curves;
  // The curve is written only if its key is in range and the curves are loaded, the same test as
  // in edit_loss_data; otherwise set 1 takes the values. The material factor goes to set 1 in
  // either case.
  if (curve_key >= 1 && curve_key <= model::kMaxCurves && curves_loaded()) {
    const auto K = static_cast<std::size_t>(curve_key);
    mc.mck_base_freq[K] = o.basfreq;
    mc.mck_base_ind[K] = o.basind;
    mc.mck_ch[K] = o.ch;
    mc.mck_cw[K] = o.cw;
    mc.mck_hyst_fcoef[K] = o.hyscoef;
    mc.mck_eddy_fcoef[K] = o.edycoef;
    mc.mck_ind_coef[K] = o.indcoef;
  } else {
    fe.basfreq[1] = o.basfreq;
    fe.basind[1] = o.basind;
    fe.ch[1] = o.ch;
    fe.cw[1] = o.cw;
    fe.hyscoef[1] = o.hyscoef;
    fe.edycoef[1] = o.edycoef;
    fe.indcoef[1] = o.indcoef;
  }
  ffactor1() = o.ffactor;
  fe.loss_frequency = frequency;
}

// The loss data of the evaluation: the fields shown (the picked curve's coefficients when it
// has any), edited, and written back with their limits.
void edit_loss_data(int curve_key) {
  ProgramState& s = state();
  model::FeLossCoeffs& fe = *s.model.fe_loss;
  model::CuLossParams& cu = *s.model.cu_loss;
  model::McKeyCurves& mc = *s.model.mc_key_curves;
  const bool from_curve = curve_key >= 1 && curve_key <= model::kMaxCurves && curves_loaded();
  // Clamped so that the index stays inside the curve arrays even for a key out of range; it is
  // used only when from_curve holds.
  const auto K = static_cast<std::size_t>(std::clamp(curve_key, 0, model::kMaxCurves));
  std::array<float, kFieldCount> v = field_values();
  // Taken before the curve's coefficients and the fixed factor go into v. Override can thus be
  // switched on without an edit: a stored factor of 1.8 with word13 false turns into 1 below, and
  // that difference is enough.
  const std::array<float, kFieldCount> saved = v;
  if (!word13()) fe.override_coeffs.ffactor = 1.0f;
  // A curve with neither coefficient above 1e-6 leaves set 1's values on the mask, and the store
  // further down then gives these to the curve.
  if (from_curve && (mc.mck_ch[K] > 1e-6f || mc.mck_cw[K] > 1e-6f)) {
    v[1] = mc.mck_base_freq[K];
    v[2] = mc.mck_base_ind[K];
    v[3] = mc.mck_ch[K];
    v[4] = mc.mck_cw[K];
    v[5] = mc.mck_hyst_fcoef[K];
    v[6] = mc.mck_eddy_fcoef[K];
    v[7] = mc.mck_ind_coef[K];
  }
  if (!word13()) v[8] = 1.0f;
  std::vector<int> table;
  msk::mskmenu_display(kFieldCount, kFields, table);
  msk::FormValues f = form_of(v);
  int status = 0, term = 0;
  // mskanz shows the values and mskmut lets the user edit them in the same form, from which they
  // are read back by index.
  msk::mskanz(kFieldCount, kFields, table, 0, f, status);
  msk::mskmut(kFieldCount, kFields, table, 0, 0, f, term);
  for (int i = 0; i < kFieldCount; ++i) v[static_cast<std::size_t>(i)] = f.reals[static_cast<std::size_t>(i)];

  model::FeLossGroup& o = fe.override_coeffs;
  o = {v[1], v[2], v[3], v[4], v[5], v[6], v[7], word13() ? v[8] : 1.0f};
  // Any change, a conductor value too, makes the mask's coefficients the ones in use.
  fe.override_on = v != saved ? 1 : fe.override_on;
  cu.cufilfact[1] = v[9];
  cu.culength[1] = v[10];
  cu.cuconduct[1] = v[11];
  cu.numlayers[1] = v[12];
  cu.conheight[1] = v[13];
  cu.contemp[1] = v[14];
  cu.dia_wire[1] = v[15];
  // The form holds reals only, so the integer word travels as a float and is cut, not rounded, on
  // return: 7.9 becomes 7.
  cu.conductor_words[0] = static_cast<std::int32_t>(v[16]);
  // The mask's values are the loss data from now on: the frequency the losses are taken at,
  // the coefficients of the curve (or of set 1) and the material factor.
  store_coefficients(curve_key, {v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]}, v[0]);
  // Values outside the limits are mostly replaced by a default, not moved to the nearest limit:
  // basind 2.5 becomes 1.5 and indcoef 0.05 becomes 2. Only a basfreq above 1e6 is cut to the
  // limit itself. This changes the override group, not the coefficients stored just before.
  if (o.basfreq <= 0.0f) o.basfreq = 50.0f;
  if (o.basfreq > 1e6f) o.basfreq = 1e6f;
  if (o.basind <= 0.0f || o.basind > 2.0f) o.basind = 1.5f;
  if (o.indcoef > 5.0f || o.indcoef < 0.1f) o.indcoef = 2.0f;
  if (o.ffactor < 0.1f) o.ffactor = 1.0f;
  // Set 2 is limited as well, although the mask edits set 1 only. A fill factor of 0 or 1.2
  // becomes 1, and a layer count of 0 becomes 1.
  for (int set = 1; set <= 2; ++set) {
    if (cu.numlayers[set] <= 1.0f) cu.numlayers[set] = 1.0f;
    if (cu.cuconduct[set] < 1.0f) cu.cuconduct[set] = 5.6e7f;
    if (cu.cufilfact[set] > 1.0f || cu.cufilfact[set] <= 0.0f) cu.cufilfact[set] = 1.0f;
  }
  if (cu.curr_shape_factor < 0.5f) cu.curr_shape_factor = 0.5f;
}

// One region's losses, shown, drawn and written.
void evaluate(const Region& r, int unit, bool& head_written, std::string& label) {
  ProgramState& s = state();
  calc::LossState& ls = calc::loss_state();
  // Has to come first: the frequency, the skin factors and the loss calculations below read the
  // state that this writes.
  edit_loss_data(r.curve_key);
  const float frequency = s.model.fe_loss->loss_frequency;
  label = label_of(r.kind, label);
  const SkinFactors skin = skin_factors();

  float p_cu = 0.0f, cu_area = 0.0f, current_sum = 0.0f;
  // Only a single picked winding goes by its conductors. A range may list windings too, but its
  // winding_key is 0, so its copper losses come from its elements.
  if (r.winding_key > 0) {
    const std::int32_t key = r.winding_key;
    const calc::CuLossResult c =
        calc::calc_cu_losses_wdg(std::span<const std::int32_t>(&key, 1), 1.0f, calc::ListedWindings{}, 1);
    p_cu = c.losses;
    cu_area = c.area;
    current_sum = c.current_sum;
  } else {
    float mass = 0.0f, moment = 0.0f;
    model::cond_loss_temp(r.elements, p_cu, cu_area, mass, moment, 1, current_sum);
  }
  // A picked winding has an empty element list, which is then what the iron and magnet
  // calculations are given.
  const calc::RegionIronLoss fe = calc::fe_losses_el(r.elements, 1, 1, 1, ls.sim_selection);
  const calc::MagnetLossSums ma = calc::calc_magnet_losses_el(
      r.elements, static_cast<int>(r.elements.size()), 1, 1, ls.sim_selection);
  float z1 = 0.0f, z2 = 0.0f, z3 = 0.0f;
  calc::zero_loss_results(z1, z2, z3);
  calc::RegionLossReport rep;
  // The calculated losses are scaled here, once, for the mask, the picture and the file alike: 10
  // with a factor of 4 is reported as 40.
  rep.p_fe = fe.p_fe * ls.sim_factor;
  rep.p_cu = p_cu * ls.sim_factor;
  rep.p_ma = ma.losses * ls.magnet_skin_factor * ls.sim_factor;
  // With magnet superelements listed, this result replaces the product above. It is asked for by
  // simulation, not by the region's elements, and neither factor is applied to it here.
  if (s.calc.loss_lists->magnet_se_count > 0) {
    rep.p_ma = calc::calc_magnet_losses_pos(1, ls.sim_selection);
    if (multi() && !calc::run_stored_magnet_point(1, ls.sim_selection))
      rep.magnet_not_evaluated = not_evaluated(ls.sim_selection, true);
  }
  rep.eddy_factor = skin.eddy_factor;
  rep.label = label;
  // Limits the copies to kLossOrders entries, and a count of 0 still gives one order.
  const int orders = std::clamp(ls.harmonic_count, 1, calc::kLossOrders);
  rep.hysteresis.assign(fe.p_hyst.begin(), fe.p_hyst.begin() + orders);
  rep.eddy.assign(fe.p_eddy.begin(), fe.p_eddy.begin() + orders);
  rep.frequency = frequency;
  rep.sim_factor = ls.sim_factor;
  rep.windings = r.windings;
  rep.conductor_area = cu_area;
  rep.current_sum = current_sum;
  if (!fe.point_stored) rep.iron_not_evaluated = not_evaluated(ls.sim_selection, false);

  show_real("feloss", rep.p_fe);
  show_real("culoss", rep.p_cu);
  show_real("maloss", rep.p_ma);
  calc::draw_loss_coeff_table(-1, r.curve_key);
  model::show_message_gr(1, 1, 0, std::string(22, ' '));
  calc::draw_loss_result_table(rep.p_fe, rep.p_ma, rep.p_cu, rep.eddy_factor,
                               ma.area != 0.0f ? -3 : -1, multi() ? 1 : 0, 0.0f, ls.sim_factor);
  calc::draw_loss_coeff_table(-1, r.curve_key);
  // The file is rewound at the first region evaluated in a call of fe_losses, so its old contents
  // are replaced; later regions follow behind. Without an evaluation the file is not touched.
  if (!head_written) {
    io::file_rewind(unit);
    calc::write_loss_eval_head(unit, stored_positions());
    head_written = true;
  }
  const calc::RegionLossMessages m = calc::write_loss_eval_region(unit, rep);
  // The rows are cleared first, so a region without messages does not leave those of the one
  // before.
  message_rows_clear();
  if (!m.row23.empty()) write_mess_at(23, 1, 0, m.row23);
  if (!m.row24.empty()) write_mess_at(24, 1, 0, m.row24);
  // The second store of an evaluation: edit_loss_data stored the values as typed, this one writes
  // the limited group. An indcoef typed as 7 is thus kept as 2 and shown so next time.
  store_coefficients(r.curve_key, s.model.fe_loss->override_coeffs, frequency);
}

}  // namespace
}  // namespace fe_losses_menu

// npoly with its arrays and area_type carry the user's last choices in and out, and `elements`
// returns the element list of the last region evaluated.
void fe_losses(int& npoly, std::span<float> xpoly, std::span<float> ypoly, int unit, int& area_type,
               std::vector<std::int32_t>& elements) {
  using namespace fe_losses_menu;
  ProgramState& s = state();
  calc::LossState& ls = calc::loss_state();
  MachineParam& m = *s.base.machine;
  model::FeLossCoeffs& fe = *s.model.fe_loss;

  // The loss frequency from the speed: per period of a translation (m/s over mm), else per
  // pole pair (1/min); a rotation's period in degrees is no length.
  float omega = kTwoPi * m.speed / 60.0f;
  if (m.num_pol_pair >= 1) {
    // A speed of 1500 with 2 pole pairs gives 2 * 1500 / 60 = 50 for the loss frequency; a
    // translation at 5 with a period of 100 gives 1000 * 5 / 100 = 50. Without pole pairs the
    // first formula stands, 25 for 1500.
    omega = s.calc.multi_ctrl->move_action == kMoveTranslate && m.move_period > 1.0f
                ? 1000.0f * kTwoPi * m.speed / m.move_period
                : static_cast<float>(m.num_pol_pair) * kTwoPi * m.speed / 60.0f;
  }
  control().field_freq = omega;
  fe.loss_frequency = omega / kTwoPi;
  // Overrides both values above: a speed of 50 is then the loss frequency 50 itself, and
  // field_freq about 314.16.
  if (!word13()) {
    fe.loss_frequency = m.speed;
    control().field_freq = kTwoPi * m.speed;
  }
  ls.sim_selection = std::clamp(ls.sim_selection, 1, 3);
  // Saved after the clamp, so a selection of 0 on entry comes back as 1.
  const int sim_on_entry = ls.sim_selection;
  const int stored_on_entry = stored_positions();

  const int graphics = grf::view().graphics_on;
  // Drawing is off while the superelements are scanned and the curves read; the caller's setting
  // is put back afterwards.
  grf::view().graphics_on = 0;
  model::scan_se_word3();
  if (control().nonlin_flag != 0) {
    int status = 0;
    std::string message;
    model::read_mc_file(status, message, 80);
  }
  grf::view().graphics_on = graphics;
  write_protocol_line(blank_pad("Loss-calculation", 80));
  if (multi()) ffactor1() = 1.0f;
  else ffactor1() = 1.8f;
  load_mask();
  ls.harmonic_count = 1;
  // An override left from an earlier call is not carried over; the first change on the mask
  // switches it on again.
  fe.override_on = 0;

  std::vector<int> menu;
  msk::mskmenu_display(kLossMenuItemCount, kLossMenuItems, menu);
  area_type = std::clamp(area_type, 1, 4);
  show_fields(field_values());
  show_area(area_type, msk::kEditShow);
  message_rows_clear();

  bool head_written = false;
  std::string label;
  int item = kLossMenuItemInput;
  for (;;) {
    int term = 0;
    msk::mskmenu(kLossMenuItemCount, kLossMenuItems, menu, kLossHighlightWidth, kLossHighlightAttr,
                 item, term);
    if (item != kLossMenuItemInput) break;
    // In a multi-position run this also sets the material factor back to 1, so a factor edited
    // before does not outlast the next INPUT.
    load_mask();
    msk::mskmenu_display(kLossMenuItemCount, kLossMenuItems, menu);
    show_fields(field_values());
    const int before = area_type;
    show_area(area_type, msk::kEditShow);
    show_area(area_type, msk::kEditInput);
    show_area(area_type, msk::kEditShow);
    if (area_type != before) {
      model::redraw_pictures();
      model::draw_model();
    }
    ls.eval_area_type = area_type;
    (void)skin_factors();
    if (multi()) simulations();
    model::redraw_pictures();
    model::draw_model();
    if (area_type > 4 || area_type <= 0) continue;
    // Single regions and superelements are picked one after another until the end key; a range or
    // the total is evaluated once and leads back to the menu.
    for (;;) {
      // The full stop keeps the list of the last region evaluated for the caller.
      Region r;
      if (area_type == kAreaRegion || area_type == kAreaSuperelement) r = pick_region(area_type);
      else if (area_type == kAreaRange) r = polygon_region(npoly, xpoly, ypoly);
      else r = whole_model();
      if (r.done) break;
      elements = r.elements;
      evaluate(r, unit, head_written, label);
      if (area_type == kAreaRange || area_type == kAreaTotal) break;
    }
  }
  if (head_written) io::file_endfile(unit);
  ls.sim_selection = sim_on_entry;
  // Restored before the last table is drawn, since multi() reads this count there.
  s.calc.loss_lists->loss_pos_count = stored_on_entry;
  msk::mskput_text(24, 1, 0, std::string(80, ' '));
  calc::draw_loss_coeff_table(-1, 0);
  calc::draw_loss_result_table(0.0f, 0.0f, 0.0f, 1.0f, -1, multi() ? 1 : 0, 0.0f, ls.sim_factor);
}

}  // namespace quelm::ui
