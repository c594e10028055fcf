/*
 * Shows the results of the last calculations, evaluates the field at points, along paths or over
 * rotor positions, and records what was shown as macro entries in the CAD parameter table.
 * `cad_output_menu` sends items 2 to 14 to `stored_result` and the others to evaluators that
 * return whether their entry was recorded. A recorded entry reaches the script one pass later:
 * `write_pending_block` at the head of the loop writes the block of the item handled last. An
 * evaluator must therefore have filled its slots before it returns true.
 */
#include "ui/cadmenus/output_data_menu.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/flux_two_points.h"
#include "calc/fe/element_flux.h"
#include "calc/losses/loss_run.h"
#include "calc/multi/calc_results.h"
#include "grf/grf_primitives.h"
#include "io/files/model_file_state.h"
#include "model/chains/ndchn_line.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/diagram/curve_plot.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/locator.h"
#include "model/draw/message_boxes.h"
#include "model/draw/picture_management.h"
#include "model/draw/text_bar.h"
#include "model/geometry/coord_helpers.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/script_export_state.h"
#include "model/templates/template_state.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "qsl/backends/lua_field_values.h"
#include "qsl/macros/post_models.h"
#include "ui/cadmenus/cad_submenus.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui {

namespace output_data_menu_detail {

constexpr const char* kMask = "MFCADPAS2";
constexpr int kItemWidth = 24;
constexpr int kItemAttr = 5;
// Labels are cut or padded to this width in a recorded line, so the name starts right behind it,
// at offset 38.
constexpr std::size_t kLabelWidth = 38;
constexpr std::size_t kShownLabel = 40;
constexpr int kSlots = 30;
constexpr int kMessageRow = 21;
constexpr int kResultWidth = 57;
constexpr float kTeslaToKiloAmpere = 795.774f;  // H in kA/m per tesla in air
constexpr float kDegreesPerRadian = 57.295776f;
constexpr float kArcTolerancePct = 1.0f;
// A curve whose largest value does not exceed this is not drawn, as it would leave the y axis
// without a usable range.
constexpr float kSmallCurve = 1e-6f;
constexpr const char* kNoWinding = "No winding defined";
constexpr const char* kNoMultiStep = " No multi step simulation";
constexpr const char* kNoKey = "W_KEY not defined";
constexpr const char* kNoEnergy = "       Energy evaluation not selected";
constexpr const char* kNoPath = " Air gap data evaluation not selected ";

model::ScriptExportState& script() { return state().model.templates->script_export; }
calc::CalcResultValues& results() { return *state().calc.result_values; }
const MachineParam& machine() { return *state().base.machine; }

std::string num(int k) { return std::to_string(k); }

void show_text(int k, std::string_view label) {
  // The padding to the full field width overwrites the rest of a longer label shown there before.
  std::string text = blank_pad(label, kShownLabel);
  int term = 0, status = 0;
  msk::mskchar("TEXT" + num(k), msk::kEditShow, text, 0, term, status);
}

void show_value(int k, float value) {
  int term = 0, status = 0;
  // The field number matches that of the text line: `VAL_3` stands beside `TEXT3`. Key and status
  // are dropped, since the field is shown and not edited.
  msk::mskreal("VAL_" + num(k), msk::kEditShow, value, 0, term, status);
}

void show(int k, std::string_view label, float value) {
  show_text(k, label);
  show_value(k, value);
}

void blank_texts() {
  for (int k = 2; k <= 7; ++k) show_text(k, "");
}

void blank_rows(int first, int last) {
  // The negative width with an empty text blanks the row over that width, here the first 57
  // columns.
  for (int r = first; r <= last; ++r) write_mess_at(r, 1, -kResultWidth, "");
}

void message(std::string_view text) { write_mess_at(kMessageRow, 1, 0, text); }

// The label by the iron-length rule: the per-millimetre variant or the whole machine's.
std::string_view unit_label(std::string_view whole, std::string_view per_mm) {
  return output_per_mm() ? per_mm : whole;
}

// The load case whose rows the result items read: that of the last run, else the first.
std::size_t load_case() {
  const int k = results().load_case_index;
  // Turns the 1-based case into an index: 3 gives 2, while 0 or 4 fall outside the range and give
  // 0.
  return static_cast<std::size_t>(k >= 1 && k <= 3 ? k - 1 : 0);
}

// One stored-result item: its recorded slots and the fields that show them.
struct Slot {
  const char* label;  // nullptr: the value alone, without a text line (not in the script)
  const char* name;
  float value;
};
// `field` selects the text line and the value field of the same number.
struct Shown {
  int field;
  std::string_view label;
  float value;
};

// Fills the slots of an entry from 1 upwards in the order of the list, then blanks the lines
// behind them, so that a longer earlier recording leaves no lines over. Values behind the last
// slot stay as they were. A slot without a label still takes its number: its line is emptied and
// its value stored.
void record_item(int entry, std::initializer_list<Slot> slots) {
  int k = 0;
  model::CadParamTable& t = *state().model.cad_params;
  for (const Slot& s : slots) {
    ++k;
    if (s.label != nullptr) {
      record_output_slot(entry, k, s.label, s.name, s.value);
    } else {
      const std::size_t cell = model::CadParamTable::cell(kOutputGroup, entry);
      t.param_line[static_cast<std::size_t>(k - 1)][cell] = "";
      t.value[static_cast<std::size_t>(k - 1)][cell] = s.value;
    }
  }
  blank_output_slots(entry, k + 1);
}

void show_fields(std::initializer_list<Shown> fields) {
  for (const Shown& f : fields) show(f.field, f.label, f.value);
}

// Each case puts the same figures to two uses: recorded under a fixed label and name, and shown
// under a label whose unit follows the iron length. A change to one list needs the matching change
// in the other. The items that depend on the load case take the row `load_case` chose.
void stored_result(int item) {
  const calc::CalcResultValues& r = results();
  const std::size_t lc = load_case();
  switch (item) {
    case 2:
      record_item(item, {{" load torque from fast-calculations", "load_torque", r.torque},
                         {" cogging torque from fast-calculat.", "cogging_torque", r.cogg_torque}});
      show_fields({{2, unit_label(" Load torque     [Nm]", " Load torque     [Nm/mm]"), r.torque},
                   {3, unit_label(" Cogging torque  [Nm]", " Cogging torque  [Nm/mm]"),
                    r.cogg_torque}});
      break;
    case 3:
      record_item(item, {{" harmonic torque", "harm_torque", r.harm_torque}});
      show_fields({{4, unit_label(" 6.th harm torque [Nm]", " 6.th harm torque [Nm/mm]"),
                    r.harm_torque}});
      break;
    case 4:
      record_item(item, {{"force x from fast-calculations", "fx", r.force_x},
                         {"force y from fast-calculations", "fy", r.force_y}});
      show_fields({{2, unit_label("  force x    [N]", "  force x    [N/mm]"), r.force_x},
                   {3, unit_label("  force y    [N]", "  force y    [N/mm]"), r.force_y}});
      break;
    case 5:
      record_item(item, {{"Current winding  [A]", "current", r.current}});
      show_fields({{2, " Current winding  [A]", r.current}});
      break;
    case 6:
      record_item(item, {{"load voltage from fast-calculations", "Load_voltage", r.load_voltage},
                         {"noload voltage from fast-calculations", "Noload_voltage",
                          r.noload_voltage}});
      show_fields({{2, unit_label(" Load  voltage   [V]", " Load  voltage   [V/mm]"), r.load_voltage},
                   {3, unit_label(" Noload voltage  [V]", " Noload voltage  [V/mm]"),
                    r.noload_voltage}});
      break;
    case 7:
      record_item(item, {{"Power factor cos phi", "COSPHI", r.cos_phi}});
      show_fields({{2, " Power factor cos phi", r.cos_phi}});
      break;
    case 8:
      record_item(item, {{"Load angle I vs. Up [Degr]", "angl_I_UPopt", r.beta_opt[lc]}});
      show_fields({{2, "Load angle I vs. Up [Dgr]", r.beta_opt[lc]}});
      break;
    case 9:
      record_item(item, {{"load flux    [Vs/z]", "Load_flux", r.flux_load},
                         {"noload flux  [Vs/z]", "Noload_flux", r.flux_noload}});
      show_fields({{2, unit_label(" load  flux   [Vs]", " load   flux  [Vs/mm]"), r.flux_load},
                   {3, unit_label(" noload  flux [Vs]", " noload flux  [Vs/mm]"), r.flux_noload}});
      break;
    case 10:
      record_item(item, {{"Magnet/field current flux [Vs/z]", "flux_magnet", r.flux_magnet}});
      show_fields({{2, unit_label("  Mag/field cur flux [Vs]", "  Mag/field cur flux [Vs/mm]"),
                    r.flux_magnet}});
      break;
    case 11:
      // Each value under its own name: Ld, Lq and the stator resistance.
      record_item(item, {{"Ld from fast-calculations  [H/z]", "Ld", r.ld},
                         {"Lq from fast-calculations  [H/z]", "Lq", r.lq},
                         {"Stator resistance  [Ohm/z]", "Ra", r.resistance}});
      show_fields({{2, unit_label("Ld fast-calculations [H]", "Ld  fast-calc [H/mm]"), r.ld},
                   {3, unit_label("Lq fast-calculations [H]", "Lq  fast-calc [H/mm]"), r.lq},
                   {4, unit_label("Stator resistance  [Ohm]", "Stator resist [Ohm/mm]"),
                    r.resistance}});
      break;
    case 12: {
      const float st = r.fe_losses_stator[lc], ro = r.fe_losses_rotor[lc];
      record_item(item, {{"Fe-losses stator  [W/z]", "fe_stator", st},
                         {"Fe-losses rotor   [W/z]", "fe_rotor", ro}});
      show_fields({{2, unit_label(" Fe-losses stator  [W]", " Fe-losses stator  [W/mm]"), st},
                   {3, unit_label(" Fe-losses rotor   [W]", " Fe-losses rotor   [W/mm]"), ro}});
      break;
    }
    case 13: {
      const auto& m = r.magnet_losses[lc];
      // The two stored parts are given as one sum: 3 W and 4 W appear as 7 W.
      const float loss = m[0] + m[1];
      record_item(item, {{"Losses in Magnet [W/z]", "magnet_loss", loss}});
      show_fields({{2, unit_label("  Losses in Magnet [W]", "  Losses in Magnet [W/mm]"), loss}});
      break;
    }
    case 14:
      record_item(item, {{"Av. Demagnization [kA/m]", "av_demagn", r.av_demagn},
                         {"Max.Demagnization [kA/m]", "max_demagn", r.max_demagn},
                         {"Area Demagnization [%]", "area_demagn", r.area_demagn}});
      show_fields({{2, "  Av.  Demagn [kA/m]", r.av_demagn},
                   {3, "  Max. Demagn [kA/m]", r.max_demagn},
                   {4, "  Area Demagn   [%]", r.area_demagn}});
      break;
    default:
      break;
  }
}

// ---- The field evaluations ----

struct Pick {
  float x = 0.0f, y = 0.0f;
  int key = model::kLocEnd;
  int status = 0;
};

// Asks for one point and returns the cartesian coordinates along with the key that ended the
// input. The polar values are dropped, as `shown_coordinates` works them out where they are
// needed. Callers take the point as valid when the key is `kLocPicked`.
Pick locate(int mode) {
  Pick p;
  float r = 0.0f, phi = 0.0f;
  p.key = 1;
  p.status = 1;
  model::locate_rph(mode, p.x, p.y, p.key, r, phi, p.status);
  return p;
}

// The polar form (mm, degrees) or the cartesian one (mm) of a point, as the model's system
// shows it.
std::array<float, 2> shown_coordinates(float x, float y) {
  if (control().coord_system == kCoordPolar) {
    float r = 0.0f, phi = 0.0f;
    // Metres and radians become millimetres and degrees: x = 0 and y = 0.05 give 50 mm and 90
    // degrees.
    model::cart_to_pol(x, y, r, phi);
    return {r * 1000.0f, static_cast<float>(180.0 * phi / 3.1415927)};
  }
  return {x * 1000.0f, y * 1000.0f};
}

// `mu` is a divisor in the field strength, so it starts at 1 and must not become 0.
struct PointField {
  float x = 0.0f, y = 0.0f, b1 = 0.0f, b2 = 0.0f, mu = 1.0f;
};

void show_point(const PointField& p) {
  const int coord = control().coord_system;
  const std::array<float, 2> c = shown_coordinates(p.x, p.y);
  // The induction times the value for air, divided by the relative permeability: 1.5 T at a
  // permeability of 1000 gives about 1.19 kA/m.
  const float h1 = p.b1 * kTeslaToKiloAmpere / p.mu, h2 = p.b2 * kTeslaToKiloAmpere / p.mu;
  // The same two components carry different names here: r and z, r and phi, or x and y. In the r-z
  // system the point is not converted, so its x is the radius and its y the height.
  if (coord == kCoordRz) {
    show_fields({{2, "Point radius R     [mm]", c[0]}, {3, "Point coordinate Z [mm]", c[1]},
                 {4, "Induction Br       [T]", p.b1}, {5, "Induction Bz       [T]", p.b2},
                 {6, "Hr [kA/m]", h1}, {7, "Hz [kA/m]", h2}});
  } else if (coord == kCoordPolar) {
    show_fields({{2, "Point radius R       [mm]", c[0]}, {3, "Point angle  phi [degree]", c[1]},
                 {4, "Induction Br       [T]", p.b1}, {5, "Induction Bphi     [T]", p.b2},
                 {6, "Hr", h1}, {7, "Hphi", h2}});
  } else {
    show_fields({{2, "Point coordinate X        [mm]", c[0]},
                 {3, "Point coordinate Y    [mm,degree]", c[1]},
                 {4, "Induction Bx              [T]", p.b1}, {5, "Induction By              [T]", p.b2},
                 {6, "Hx", h1}, {7, "Hy", h2}});
  }
}

// The points picked one after another until "."; each point's induction is shown as it is
// picked. False when no point in the mesh was picked.
bool pick_point_inductions(PointField& last) {
  bool any = false;
  model::show_message_gr(23, 1, 5, " Select points with pointer, terminate with <.>");
  for (;;) {
    const Pick p = locate(3);
    // Whatever other key ends the input also ends the selection; the points picked so far remain
    // valid.
    if (p.key != model::kLocPicked) break;
    int key = 0, status = 0;
    model::find_ele_at_xy(p.x, p.y, key, status);
    // A miss gives a message and another try. It leaves `last` alone, so the caller still gets the
    // last point that was inside the mesh.
    if (key <= 0 || status > 0) {
      message(" Point outside the mesh");
      continue;
    }
    PointField f;
    f.x = p.x, f.y = p.y;
    calc::ele_induc(key, f.b1, f.b2);
    // The table holds the reluctivity, so its reciprocal is the permeability: 0.001 gives 1000.
    // The sign is ignored, and an entry of 0 gives 1 in place of a division by zero.
    const float nu = std::fabs(model::db().ele_table.reluc_1[static_cast<std::size_t>(key)]);
    f.mu = nu > 0.0f ? 1.0f / nu : 1.0f;
    model::draw_symbol(p.x, p.y, 1, 3);
    show_point(f);
    // Overwritten by each valid point, so of several points shown the last one gets recorded.
    last = f;
    any = true;
  }
  return any;
}

float position_factor() {
  // Linear positions go from metres to millimetres, 0.012 to 12, and rotary ones from radians to
  // degrees, 0.5236 to 30.
  return state().calc.multi_ctrl->move_action == calc::kMoveLinear ? 1000.0f : kDegreesPerRadian;
}

std::string_view position_title() {
  // Uses the same test as `position_factor`, so that the unit in the title fits the scaled values.
  // Change both together.
  return state().calc.multi_ctrl->move_action == calc::kMoveLinear ? "Rotor position [mm]"
                                                                   : "Rotor position [Dgr]";
}

// Draws the curve in the frame of the output diagrams when it is not all zero: its y range from
// -m to m, m the largest value.
void draw_diagram(const std::vector<float>& x, const std::vector<float>& y, std::string_view x_title,
                  std::string_view title, int layout) {
  float m = -1e20f;
  for (float v : y) m = std::max(m, v);
  // With an empty `y` the maximum stays at -1e20 and the function ends here. Two points are the
  // least that make a curve. `x` and `y` are expected to be of equal length, as the plot takes its
  // last index from `x`.
  if (!(m > kSmallCurve) || x.size() < 2) return;
  model::CurvePlot plot;
  plot.x = x;
  plot.y = y;
  plot.first = 1;
  plot.last = static_cast<int>(x.size());
  plot.colour = 1;
  plot.x_title = x_title;
  plot.plot_title = title;
  plot.legend = "";
  plot.frame_right = 0.85f, plot.frame_left = -0.45f, plot.frame_bottom = -0.6f, plot.frame_top = 0.7f;
  plot.legend_size = 2;
  // The given y range is symmetrical, so the zero line lies at mid-height: a largest value of 1.2
  // gives -1.2 to 1.2.
  plot.range_mode = model::kRangesGivenY;
  plot.ymin = -m, plot.ymax = m;
  plot.layout = layout;
  model::plot_curves(plot);
}

// Returns false when the item is not recorded.
bool flux_over_positions(int item) {
  // The checks run from the general to the particular: a winding, then a run with several
  // positions, then a valid key. Each one ends with a message and false, before a slot is written,
  // so an earlier recording stays intact.
  if (model::get_numwb() < 1) {
    message(kNoWinding);
    return false;
  }
  blank_rows(20, 23);
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  // The position count is cut to the size of the result tables. From 2 positions on, `front` and
  // `back` below are valid and a curve can be drawn.
  const int n = std::min(mc.num_move_pos, calc::kMaxPositions);
  if (n < 2) {
    message(kNoMultiStep);
    return false;
  }
  show_text(2, " Input winding key");
  float key_value = 1.0f;
  int term = 0, status = 0;
  // The field is shown with the proposed key 1, then opened for input, then shown again with the
  // value entered.
  msk::mskreal("VAL_2", msk::kEditShow, key_value, 0, term, status);
  msk::mskreal("VAL_2", msk::kEditInput, key_value, 0, term, status);
  msk::mskreal("VAL_2", msk::kEditShow, key_value, 0, term, status);
  // The flux table holds the run's result columns: the winding's is looked up by its key
  // (a winding deleted before the run leaves a gap in the keys, not in the columns).
  const int key = std::max(model::nint(key_value), 1);
  const int column = calc::observed_winding_column(key);
  if (column == 0) {
    message(kNoKey);
    return false;
  }
  const auto& res = state().calc.multi_pos->results;
  // The angle index counts from 1, so a run without angle steps reads the first one.
  const int angle = std::max(mc.n_beta, 1);
  std::vector<float> x, y;
  for (int i = 1; i <= n; ++i) {
    // `pos_value` is indexed from 0, the flux grid from 1, hence the i - 1 here and the plain i in
    // the next line.
    x.push_back(res.pos_value[static_cast<std::size_t>(i - 1)] * position_factor());
    y.push_back(res.flux_grid.at(i, column, 1, angle));
  }
  // The flux shown is that of the last position, while the diagram covers all positions read.
  show_fields({{3, " Min. Pos x [Degr,mm]", x.front()}, {4, " Max. Pos x [Degr,mm]", x.back()},
               {5, " Flux (x)        [Vs]", y.back()}});
  // The picture is redrawn before the diagram, so that the diagram lies on top of it.
  model::redraw_pictures();
  draw_diagram(x, y, position_title(), " Flux [Vs/z]", 8);
  // The recorded script reads the flux table by its column (post_models "flux(x)").
  record_item(item, {{"Winding key", "m.wdkey", static_cast<float>(column)},
                     {"Number of move steps", "m.fc_move_num", static_cast<float>(n)}});
  return true;
}

bool energy_over_positions(int item) {
  blank_rows(20, 23);
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  // The runs evaluate the energy of every position unless they rebuilt the windings per phase.
  if (mc.phase_wdg_mode != 0) {
    message(kNoEnergy);
    return false;
  }
  const int n = std::min(mc.num_move_pos, calc::kMaxPositions);
  if (n < 2) {
    message(kNoMultiStep);
    return false;
  }
  const auto& res = state().calc.multi_pos->results;
  std::vector<float> x, y;
  for (int i = 1; i <= n; ++i) {
    x.push_back(res.pos_value[static_cast<std::size_t>(i - 1)] * position_factor());
    const std::size_t at = calc::PositionEvalTables::energy_cell(1, i);
    // The energy table may be shorter than the number of positions, so the cell is checked before
    // it is read; a missing one counts as 0.
    y.push_back(at < res.eval.energy.size() ? res.eval.energy[at] : 0.0f);
  }
  show_fields({{2, " Min. Pos x [Degr,mm]", x.front()}, {3, " Max. Pos x [Degr,mm]", x.back()},
               {4, " magn energy(x)[Ws/z]", y.back()}});
  model::redraw_pictures();
  draw_diagram(x, y, position_title(), " Magn. Energy [Ws/z]", 8);
  record_item(item, {{"Number of move steps", "m.fc_move_num", static_cast<float>(n)}});
  return true;
}

// Up to two points picked for a path, each marked; "." ends early. The path between them is
// laid by the evaluation, as the recorded script lays it again.
int pick_two_points(std::array<float, 2>& x, std::array<float, 2>& y) {
  // Counts the points that were really picked. With fewer than 2 the remaining array places keep
  // the caller's values, so callers compare the result with 2 before using the coordinates.
  int picked = 0;
  for (std::size_t k = 0; k < 2; ++k) {
    const Pick p = locate(3);
    if (p.key != model::kLocPicked) break;
    x[k] = p.x;
    y[k] = p.y;
    model::mark_command_point(p.x, p.y);
    picked = static_cast<int>(k) + 1;
  }
  return picked;
}

bool induction_along_path(int item) {
  blank_rows(20, 23);
  int answer = 1;
  model::message_n("Define path with radius (yes) or two points (no)", 2, answer);
  std::array<float, 2> x{}, y{};
  int mode = qsl::kInductPathLine;
  if (answer == 1) {
    write_mess_at(23, 1, 0, "Define path with two points");
    model::show_message_gr(23, 1, 4, "Define path with two points");
    if (pick_two_points(x, y) < 2) {
      message(kNoPath);
      return false;
    }
  } else {
    write_mess_at(23, 1, 0, "Define path with point");
    model::show_message_gr(23, 1, 4, "Define path with point");
    const Pick p = locate(3);
    if (p.key != model::kLocPicked) {
      message(kNoPath);
      return false;
    }
    x[0] = p.x, y[0] = p.y;
    mode = qsl::kInductPathCircle;
  }
  // The path the recorded script takes again: the straight line of the two points, or the
  // circle about the origin through the point.
  std::vector<float> values(3 * 10000, 0.0f);
  int count = 0, status = 0;
  std::string text;
  // Fills `values` with groups of three numbers: position, Bn and Bt. The buffer of 30000 numbers
  // has room for 10000 path points, and `count` is the number of values and not of points.
  qsl::calc_induct_path(x, y, mode, static_cast<int>(values.size()), values, count, status, text);
  // Six values are two path points, the least a curve needs. The test also guarantees that the
  // lists below are not empty when their first, last and largest elements are read.
  if (status != 0 || count < 6) {
    message(status != 0 ? std::string_view(trimmed(text)) : std::string_view(kNoPath));
    return false;
  }
  // In the polar system the positions are taken as they come; otherwise metres become millimetres,
  // so 0.025 is shown as 25.
  const float f = control().coord_system == kCoordPolar ? 1.0f : 1000.0f;
  std::vector<float> pos, bn, bt;
  // The bound admits complete groups alone: with a count of 8 the loop takes those starting at 0
  // and 3, and leaves the last two values.
  for (int j = 0; j + 2 < count; j += 3) {
    pos.push_back(values[static_cast<std::size_t>(j)] * f);
    bn.push_back(values[static_cast<std::size_t>(j + 1)]);
    bt.push_back(values[static_cast<std::size_t>(j + 2)]);
  }
  const float bn_max = *std::max_element(bn.begin(), bn.end());
  show_fields({{2, " Min. Pos x [Degr,mm]", pos.front()}, {3, " Max. Pos x [Degr,mm]", pos.back()},
               {4, " Induction [T]", bn_max}});
  model::redraw_pictures();
  const bool linear = state().calc.multi_ctrl->move_action == calc::kMoveLinear;
  const std::string_view title = linear ? "Rotor pos [mm]  " : "Rotor pos [Dgr] ";
  draw_diagram(pos, bn, title, " Induction Bn [T]", 8);
  draw_diagram(pos, bt, title, " Induction BT [T]", 1);
  model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(kOutputGroup, item);
  if (mode == qsl::kInductPathLine) {
    record_item(item, {{" Define path with 2 points (1)", "m.defpath", 1.0f},
                       {" Point coordinate x1     [mm]", "m.coord_x1", x[0] * 1000.0f},
                       {" Point coordinate y1     [mm]", "m.coord_y1", y[0] * 1000.0f},
                       {" Point coordinate x2     [mm]", "m.coord_x2", x[1] * 1000.0f},
                       {" Point coordinate y2     [mm]", "m.coord_y2", y[1] * 1000.0f}});
    // `record_item` blanks lines but leaves later values in place, so the rest is zeroed here.
    // Slots 6 to 30 are affected, index 5 being slot 6.
    for (std::size_t k = 5; k < kSlots; ++k) t.value[k][cell] = 0.0f;
  } else {
    record_item(item, {{" Define path with radius (2)", "m.defpath", static_cast<float>(answer)},
                       {" Point coordinate x1     [mm]", "m.coord_x1", x[0] * 1000.0f},
                       {" Point coordinate y1     [mm]", "m.coord_y1", y[0] * 1000.0f}});
    // Without this, the second point of an earlier two-point recording would stay in value slots 4
    // and 5.
    for (std::size_t k = 3; k < kSlots; ++k) t.value[k][cell] = 0.0f;
  }
  return true;
}

bool force_along_path(int item) {
  blank_rows(20, 23);
  message(" Input 2 points ");
  model::show_message_gr(23, 1, -1, "");
  model::show_message_gr(23, 1, 5, " Define force path with two points");
  std::array<float, 2> x{}, y{};
  // The check precedes the evaluation, because with a single point the second would still be the
  // origin from the initialisation.
  if (pick_two_points(x, y) < 2) {
    message(kNoPath);
    return false;
  }
  // Force and torque of the two points' path as the recorded script computes them again
  // (per metre, times the iron length in mm x 0.001).
  std::array<float, 5> v{};
  int count = 0, status = 0;
  std::string text;
  qsl::lua_force_torque(x, y, qsl::kForcePathLine, v, count, status, text);
  // On failure the message comes from the evaluation itself, and the slots keep what an earlier
  // use recorded.
  if (status != 0) {
    message(text);
    return false;
  }
  const float length = machine().arm_length;
  // Slots 1 to 5 are the input the script needs. Slots 6 to 9 hold the two force components, the
  // torque and the length as bare values, so their order matters though they have no names.
  record_item(item, {{" Point coordinate x1     [mm]", "m.coord_x1", x[0] * 1000.0f},
                     {" Point coordinate y1     [mm]", "m.coord_y1", y[0] * 1000.0f},
                     {" Point coordinate x2     [mm]", "m.coord_x2", x[1] * 1000.0f},
                     {" Point coordinate y2     [mm]", "m.coord_y2", y[1] * 1000.0f},
                     {" Armature length mm", "m.arm_length", length},
                     {nullptr, "", v[0]},
                     {nullptr, "", v[1]},
                     {nullptr, "", v[2]},
                     {nullptr, "", length}});
  // Just the labels depend on the system: the first two results are shown as N and T in polar
  // coordinates and as x and y otherwise.
  const bool polar = control().coord_system == kCoordPolar;
  show_fields({{2, polar ? unit_label("Force N [N]", "Force N [N/mm]") : unit_label("Force x  [N]", "Force x [N/mm]"), v[0]},
               {3, polar ? unit_label("Force T [N]", "Force T [N/mm]") : unit_label("Force y  [N]", "Force y [N/mm]"), v[1]},
               {4, polar ? unit_label("Torque  [Nm]", "Torque  [Nm/mm]") : unit_label("Torque   [Nm]", "Torque  [Nm/mm]"), v[2]},
               {5, "Arm_length [mm]", length}});
  return true;
}

// False when fewer than two points were picked or the midpoint or a point lies outside the
// mesh (the points are recorded then, but not the evaluation: its block would stop the
// script).
bool flux_two_points() {
  blank_rows(20, 23);
  message(" Input 2 points ");
  model::show_message_gr(23, 1, -1, "");
  model::show_message_gr(23, 1, 5, " Define flux area with two points");
  // The points through the locator, so that an input log records and replays them.
  std::array<float, 2> x{}, y{};
  // Has its own loop and not `pick_two_points`, since a point is also marked in the overview here
  // and flushed at once, so it is visible while the second is being picked.
  for (std::size_t k = 0; k < 2; ++k) {
    const Pick p = locate(3);
    if (p.key != model::kLocPicked) {
      message(" Input 2 points ");
      return false;
    }
    x[k] = p.x, y[k] = p.y;
    model::mark_command_point(p.x, p.y);
    model::mark_overview(p.x, p.y);
    grf::g_flush();
  }
  // Recorded under an entry that is separate from the menu item number; `write_pending_block`
  // makes the same translation.
  record_item(kOutputFluxTwoPointsEntry,
              {{" Point coordinate x1     [mm]", "m.coord_x1", x[0] * 1000.0f},
               {" Point coordinate y1     [mm]", "m.coord_y1", y[0] * 1000.0f},
               {" Point coordinate x2     [mm]", "m.coord_x2", x[1] * 1000.0f},
               {" Point coordinate y2     [mm]", "m.coord_y2", y[1] * 1000.0f}});
  // The induction shown is that of the element at the middle of the line: points at (10, 0) and
  // (30, 20) mm are evaluated at (20, 10) mm.
  const float xm = 0.5f * (x[0] + x[1]), ym = 0.5f * (y[0] + y[1]);
  model::draw_symbol(xm, ym, 1, 3);
  int key = 0, status = 0;
  model::find_ele_at_xy(xm, ym, key, status);
  if (key <= 0 || status > 0) {
    message(" Point outside the mesh");
    return false;
  }
  int& coord = control().coord_system;
  const int saved = coord;
  // The evaluation runs with the shared system switched to cartesian, so that `bx` and `by` are x
  // and y components. `coord` refers to the global setting, hence the saved copy, and it is
  // restored before the result is tested, so that both ways out leave the model's system
  // unchanged.
  coord = kCoordCartesian;
  float bx = 0.0f, by = 0.0f, flux = 0.0f, x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  calc::ele_induc(key, bx, by);
  const bool inside = calc::calc_flux_two_points(x, y, flux, x1, y1, x2, y2);
  coord = saved;
  if (!inside) {
    message(" Point outside the mesh");
    return false;
  }
  // Marks the two points the evaluation returned; the fields below show the points as picked.
  model::draw_symbol(x1, y1, 1, 3);
  model::draw_symbol(x2, y2, 4, 3);
  show_fields({{2, "Point coordinate x1 [mm]", x[0] * 1000.0f},
               {3, "Point coordinate y1 [mm]", y[0] * 1000.0f},
               {4, "Point coordinate x2 [mm]", x[1] * 1000.0f},
               {5, "Point coordinate y2 [mm]", y[1] * 1000.0f},
               {6, "Induction B", std::hypot(bx, by)},
               {7, "Flux [Vs/m]", flux}});
  return true;
}

// The block of the item handled last, while a script is recorded.
void write_pending_block(int group, int last_item) {
  // Zero stands for nothing pending, which is the case after an item that failed or recorded
  // nothing.
  if (last_item <= 0 || !cad_script_recording()) return;
  // For most items the menu number is also the macro entry; the two-point flux is the one that
  // needs translating.
  const int entry = last_item == kOutputFluxTwoPoints ? kOutputFluxTwoPointsEntry : last_item;
  script().script_new_model = 0;
  int g = group, e = entry;
  cad_script_block(g, e, 0);
}

}  // namespace output_data_menu_detail

// An exact comparison: a length of 1 marks values per millimetre, while 50 or 0.5 count as a whole
// machine.
bool output_per_mm() { return state().base.machine->arm_length == 1.0f; }

// Writes one line and its value into the table column of the entry. `k` counts from 1 and must
// stay within the 30 slots. A label of 30 characters gets 8 blanks before the name, and one longer
// than 38 is cut, so that the name keeps its column.
void record_output_slot(int entry, int k, std::string_view label, std::string_view name,
                        float value) {
  using namespace output_data_menu_detail;
  model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(kOutputGroup, entry);
  const auto slot = static_cast<std::size_t>(k - 1);
  t.param_line[slot][cell] = blank_pad(first_chars(label, kLabelWidth), kLabelWidth) + std::string(name);
  t.value[slot][cell] = value;
}

void blank_output_slots(int entry, int from) {
  using namespace output_data_menu_detail;
  model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(kOutputGroup, entry);
  // A start below 1 is raised to 1, and one above 30 makes the loop do nothing, which is what a
  // fully used entry needs. The values are left alone.
  for (int k = std::max(from, 1); k <= kSlots; ++k)
    t.param_line[static_cast<std::size_t>(k - 1)][cell] = "";
}

void cad_output_menu(int& entry, int& group) {
  using namespace output_data_menu_detail;
  std::string names;
  for (int k = 1; k <= kOutputItems; ++k) names += blank_pad("MG" + std::to_string(k), 6);
  // An entry handed in by the caller counts as pending: while a script is being recorded, its
  // block is written before the menu first appears.
  int last_item = entry;
  int item = 1;
  for (;;) {
    group = kOutputGroup;
    // The block is written first and the mark cleared after it, so each handled item gives one
    // block. This position also covers leaving: the block of the last item is out before Return
    // can be chosen.
    write_pending_block(group, last_item);
    last_item = 0;
    msk::open_mask(kMask, 0);
    blank_texts();
    std::vector<int> table;
    msk::mskmenu_display(kOutputItems, names, table);
    int term = 0;
    msk::mskmenu(kOutputItems, names, table, kItemWidth, kItemAttr, item, term);
    // A number outside the menu counts as Return.
    if (item < 1 || item > kOutputItems) item = kOutputReturn;
    blank_texts();
    blank_rows(18, 23);
    if (item == kOutputReturn) return;
    // Stored results need no input and cannot fail here, so these items are marked as pending
    // without a test.
    if (item >= 2 && item <= 14) {
      stored_result(item);
      last_item = item;
      continue;
    }
    bool recorded = false;
    switch (item) {
      case 1: {
        PointField p;
        recorded = pick_point_inductions(p);
        if (recorded) {
          show_point(p);
          const std::array<float, 2> c = shown_coordinates(p.x, p.y);
          // The induction and the field strength follow as values without text lines, as the
          // force item keeps its results.
          record_item(item, {{" Point coordinate x,r     [mm]", "m.coord_x", c[0]},
                             {" Point coordinate y,z,phi [mm, degree]", "m.coord_y", c[1]},
                             {nullptr, "", p.b1},
                             {nullptr, "", p.b2},
                             {nullptr, "", p.b1 * kTeslaToKiloAmpere / p.mu},
                             {nullptr, "", p.b2 * kTeslaToKiloAmpere / p.mu}});
        }
        break;
      }
      case 15: recorded = flux_over_positions(item); break;
      case 16: recorded = energy_over_positions(item); break;
      case 17: recorded = induction_along_path(item); break;
      case 18: recorded = force_along_path(item); break;
      case kOutputFluxTwoPoints: recorded = flux_two_points(); break;
      default:
        break;
    }
    // After an abandoned evaluation the mark stays 0, so no block is written for it on the next
    // pass.
    if (recorded) last_item = item;
  }
}

}  // namespace quelm::ui
