/*
 * Runs the menu that gives superelements their thermal properties and loss densities. Menu::run
 * loops over the items; a material item edits its fields, puts conductivity, capacity, density and
 * fill factor in force, then applies them through assign to the regions picked. For insulation,
 * heat-transfer layers and air gaps the conductivity is first derived from the data typed in. Loss
 * densities go in separately through set_loss_density_se. Settings are split between Wide, which
 * writes straight to the model and control records, and the Menu members, which last for one call.
 */
#include "ui/stagemenus/therm_material_menu.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/fieldplot/colour_plot.h"
#include "calc/multi/region_at_point.h"
#include "calc/thermal/airgap_conductivity.h"
#include "model/db/db_access.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/draw/picture_management.h"
#include "model/draw/result_bars.h"
#include "model/draw/se_drawing.h"
#include "model/draw/text_bar.h"
#include "model/draw/winding_drawing.h"
#include "model/materials/material_assignment.h"
#include "model/materials/mech_therm_data.h"
#include "model/materials/therm_definitions.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/param_file.h"
#include "ui/select_colour.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui {

namespace therm_menu_detail {

constexpr const char* kMask = "MFMAT3T";
constexpr std::string_view kItems =
    "FERRO PERMAGDIAMAGCDENS BCOND TURN  LOSS  IMPLOSREPLACDISPLADISPMCQUIT  SAVE  ";
constexpr int kItemCount = 13;
// Numbered in the order of kItems. The names say little about the thermal work: kPermag is the
// insulation, kDiamag the windings, kCdens the air gap, kBcond the heat transfer, kTurn a typed
// loss density and kDispmc the defaults.
enum Item { kFerro = 1, kPermag, kDiamag, kCdens, kBcond, kTurn, kLoss, kImplos, kReplac,
            kDispla, kDispmc, kQuit, kSave };
constexpr int kHighlightWidth = 19;
constexpr int kHighlightAttr = 5;
constexpr int kLossPlotCode = 31;
constexpr int kLossFillStyle = 0;  // filled and edged

// The seventeen real fields in the order of the mask.
constexpr std::array<const char*, 17> kFields = {
    "CONDMA", "HEATC", "FILLFA", "GAMMA", "THICKN", "CONDUC", "CONDAI", "GAPWI", "GAPLEN",
    "SPEED", "LOSSD", "LOSSES", "CONDWI", "HEATTR", "SPEED2", "AREA", "SFLEN"};

// The program-wide values of the menu, kept in the thermal material table with the model.
struct Wide {
  // Bound when the Menu is built, so the table must exist by then. The accessors over it return
  // references, so editing a field changes the table at once, without a separate store step.
  model::ThermMaterialTable& t = *state().model.therm_materials;
  float& thickness() { return t.menu_scalars[0]; }   // mm
  float& insul_conduct() { return t.menu_scalars[1]; }
  float& airgap_conduct() { return t.menu_scalars[2]; }
  float& winding_conduct() { return t.menu_scalar_5; }
  float& heat_transfer() { return t.further[0][0]; }
  float& fluid_speed() { return t.further[0][1]; }
  float& area_percent() { return t.further[0][2]; }
  float& loss_density() { return t.further[1][0]; }  // W/mm^2 per m (the LOSSD field)
  float& losses() { return t.further[1][1]; }
  float& gap_length_ref() { return t.menu_words[0]; }  // mm, written by the model templates
  float& speed() { return state().base.machine->speed; }
  // Kept in a control word rather than in the table, hence a getter and a setter in place of a
  // reference.
  float gamma() const { return control().ctrl_word_block.real(kWordThermValue1); }
  void set_gamma(float g) { control().ctrl_word_block.set_real(kWordThermValue1, g); }
};

class Menu {
 public:
  void run();

 private:
  // Field values of this call.
  float condma_ = 24.0f, heatc_ = 480.0f, fillfa_ = 100.0f, gapwi_ = 0.0f, gaplen_ = 0.0f,
        sflen_ = 0.0f;
  // Shared by the items: the colour chosen in one is proposed in the next.
  int colour_ = 1;
  Wide w_;
  MenuUndo undo_;

  float value(int i);
  void show_all();
  void choose_colour() { select_colour(kColourChoose, colour_); }
  // The material data must be in force before this call, which passes just the keys and the
  // colour. The area comes back for windings() to add up.
  void assign(const std::vector<std::int32_t>& keys, float& area) {
    float rlength = 0.0f;
    model::set_se_therm_values(keys, colour_, rlength, area);
  }
  // The values in force for the next assignments; a fill factor of 0 or less lets each
  // superelement take its own relative length.
  void set_values(float conductivity, float capacity, float fill, float density) {
    model::ThermInput in = model::therm_input();
    in.conductivity = conductivity;
    in.capacity = capacity;
    in.spec_weight = density;
    model::set_therm_fill_factor(fill);
  }
  void edit_gamma() {
    float g = w_.gamma();
    edit_real_field("GAMMA", g);
    w_.set_gamma(g);
  }
  void help(const std::vector<std::string>& lines, const char* back);
  void ferro();
  void layer(bool insulation);
  void windings();
  void airgap();
  void losses(bool typed_density);
  void replace();
  void display();
  void defaults();
};

// The index is the position in kFields, so a field added or moved there must move here as well.
// SFLEN, index 16, falls to the default.
float Menu::value(int i) {
  switch (i) {
    case 0: return condma_;
    case 1: return heatc_;
    case 2: return fillfa_;
    case 3: return w_.gamma();
    case 4: return w_.thickness();
    case 5: return w_.insul_conduct();
    case 6: return w_.airgap_conduct();
    case 7: return gapwi_;
    case 8: return gaplen_;
    case 9: return w_.speed();
    case 10: return w_.loss_density();
    case 11: return w_.losses();
    case 12: return w_.winding_conduct();
    case 13: return w_.heat_transfer();
    case 14: return w_.fluid_speed();
    case 15: return w_.area_percent();
    default: return sflen_;
  }
}

void Menu::show_all() {
  for (std::size_t i = 0; i < kFields.size(); ++i) show_real_field(kFields[i], value(static_cast<int>(i)));
  select_colour(kColourShow, colour_);
}

// The help text takes over the screen with a blank mask, so the menu mask has to be opened and all
// its fields filled again.
void Menu::help(const std::vector<std::string>& lines, const char* back) {
  msk::open_mask("MFBLANK", 0);
  int row = 2;
  for (const std::string& line : lines) write_mess_at(row++, 1, 0, line);
  write_mess(back);
  msk::open_mask(kMask, 0);
  show_all();
}

// One set of values is entered, then given to every region picked. FILLFA goes in as a fraction
// and GAMMA times 1000: 95 becomes 0.95 and 7.7 becomes 7700.
void Menu::ferro() {
  set_action("Input MA-DATA");
  help(model::therm_conduct_help_lines(), " go back to Input Heat Conducting Values");
  for (const char* f : {"CONDMA", "HEATC", "FILLFA", "GAMMA"}) show_real_field(f, 0.0f);
  show_all();
  edit_real_field("CONDMA", condma_);
  edit_real_field("HEATC", heatc_);
  edit_gamma();
  edit_real_field("FILLFA", fillfa_);
  choose_colour();
  set_values(condma_, heatc_, fillfa_ / 100.0f, 1000.0f * w_.gamma());
  std::vector<std::int32_t> keys;
  float x = 0.0f, y = 0.0f, area = 0.0f;
  while (pick_region(keys, x, y))
    if (!keys.empty()) assign(keys, area);
}

// PERMAG (insulation: lambda w / t) or BCOND (heat transfer: alpha w area).
void Menu::layer(bool insulation) {
  set_action(insulation ? "Input I-DATA" : "Input heat transf");
  if (insulation) {
    edit_real_field("CONDUC", w_.insul_conduct());
    edit_real_field("THICKN", w_.thickness());
    choose_colour();
    // The thickness is a divisor below, so zero and negative values end the item before a region
    // is picked.
    if (w_.thickness() <= 0.0f) {
      write_mess(model::kThicknessNotPositive);
      return;
    }
  } else {
    edit_real_field("SPEED2", w_.fluid_speed());
    edit_real_field("SFLEN", sflen_);
    int status = 0;
    // HEATTR is computed from the speed and the length in metres, then offered for editing, so a
    // known coefficient can be typed over it. A negative status still ends the item further down,
    // whatever was typed.
    calc::calc_surface_heat_transfer(w_.fluid_speed(), sflen_ * 0.001f, w_.heat_transfer(), status);
    edit_real_field("HEATTR", w_.heat_transfer());
    edit_real_field("AREA", w_.area_percent());
    choose_colour();
    if (status < 0) {
      write_mess(" Length must be greater then zero!");
      return;
    }
  }
  model::ThermInput in = model::therm_input();
  model::set_therm_fill_factor(1.0f);
  in.spec_weight = insulation ? 1430.0f : 1.204f;
  std::vector<std::int32_t> keys;
  float x = 0.0f, y = 0.0f;
  while (pick_region(keys, x, y)) {
    if (keys.empty()) continue;
    float width = 0.0f;
    std::string message;
    // A layer that cannot be measured is left unchanged and picking goes on.
    if (model::measure_layer_width(x, y, width, message) != 0) {
      if (!message.empty()) write_mess(message);
      continue;
    }
    // The drawn layer of width w must pass as much heat as the real one, so its conductivity over
    // w equals lambda / t, or alpha times the area share. Insulation: 0.31 * 0.002 / (0.5 / 1000)
    // = 1.24. Heat transfer: 50 * 0.002 * 80 / 100 = 0.08. It is worked out per pick because
    // widths can differ.
    const float conductivity = insulation
                                   ? w_.insul_conduct() * width / (w_.thickness() / 1000.0f)
                                   : w_.heat_transfer() * width * w_.area_percent() / 100.0f;
    in.conductivity = conductivity;
    in.capacity = 0.0f;
    std::printf("therm. conductivity %g\n", static_cast<double>(conductivity));
    std::fflush(stdout);
    // The derived values replace the members, so a later FERRO in this call starts from them.
    condma_ = conductivity;
    heatc_ = 0.0f;
    show_real_field("CONDMA", condma_);
    show_real_field("HEATC", heatc_);
    float area = 0.0f;
    assign(keys, area);
  }
}

// Every winding picked receives the full LOSSES value, spread evenly over all its subregions. The
// material goes in subregion by subregion, but the density has to wait until the total area is
// known, so the keys are gathered in all.
void Menu::windings() {
  set_action("Input W-DATA");
  if (model::get_numwb() == 0) return;
  edit_real_field("LOSSES", w_.losses());
  edit_real_field("CONDWI", w_.winding_conduct());
  choose_colour();
  set_values(w_.winding_conduct(), 385.0f, 1.0f, 8920.0f);
  state().model.therm_materials->temperature[0] = 20.0f;
  for (;;) {
    model::show_message_gr(23, 1, 5, " Select subregion/superelement, exit with <.>");
    float x = 0.0f, y = 0.0f;
    int key = 0, kind = 7, wb = 0, status = 1;
    for (;;) {
      float pick_r = 0.0f, pick_phi = 0.0f;
      int pick_status = 1;
      model::locate_rph(-3, x, y, key, pick_r, pick_phi, pick_status);
      if (key == model::kKeyEndPicking) return;
      std::string name;
      float turns = 0.0f;
      // Set again before every try, because the test below accepts a pick only if the call
      // succeeded and kind is still 7.
      kind = 7;
      calc::pick_region_at_point(x, y, kind, wb, name, turns, status);
      if (status == 0 && kind == 7) break;
    }
    model::draw_wdg_fill(wb, colour_);
    std::vector<std::int32_t> subregions, ses;
    model::get_wb_sr(wb, subregions);
    double total = 0.0;
    std::vector<std::int32_t> all;
    for (std::int32_t sr : subregions) {
      int k = sr;
      model::get_sr_se(model::kByKey, k, ses);
      float area = 0.0f;
      assign(ses, area);
      total += area;
      all.insert(all.end(), ses.begin(), ses.end());
    }
    // LOSSES of 100 over a total area of 0.002 gives q = 50000, shown as 0.05 in LOSSD. A winding
    // without area gets 0 instead of a division by zero.
    const float q = total > 0.0 ? static_cast<float>(w_.losses() / total) : 0.0f;
    w_.loss_density() = q / 1.0e6f;
    show_real_field("LOSSD", w_.loss_density());
    model::set_loss_density_se(q, all);
  }
}

// Treats the gap as a solid with an equivalent conductivity, computed from radius and angular
// speed, or in cartesian models from speed and gap length. The result can be edited before it is
// assigned.
void Menu::airgap() {
  const bool xy = control().coord_system == kCoordCartesian;
  set_action("Input airgap");
  edit_real_field("GAPWI", gapwi_);
  edit_real_field("SPEED", w_.speed());
  if (xy) edit_real_field("GAPLEN", gaplen_);
  model::set_therm_fill_factor(1.0f);
  int status = 0;
  if (!xy) {
    // The radius stored with the machine is used if it is positive; otherwise the distance of a
    // picked point from the origin takes its place.
    float r = state().base.machine->fc_radius;
    if (r <= 0.0f) {
      write_mess_at(24, 1, 4, "Select a point in the middle of airgap with pointer");
      float x = 0.0f, y = 0.0f;
      int key = 0;
      float pick_r = 0.0f, pick_phi = 0.0f;
      int pick_status = 1;
      model::locate_rph(-3, x, y, key, pick_r, pick_phi, pick_status);
      r = std::hypot(x, y);
    }
    // SPEED is turned from revolutions per minute into radians per second, 1500 into about 157.1,
    // and the gap width from mm into m.
    calc::get_airgap_therm_conductivity_rot(w_.speed() * 2.0f * 3.14159265f / 60.0f, r,
                                            gapwi_ * 0.001f, w_.airgap_conduct(), status);
  } else {
    calc::get_airgap_therm_conductivity_lin(w_.speed(), gaplen_ * 0.001f, gapwi_ * 0.001f,
                                            w_.airgap_conduct(), status);
    std::printf("AIRGAP_TH_COND %g\n", static_cast<double>(w_.airgap_conduct()));
    std::fflush(stdout);
  }
  edit_real_field("CONDAI", w_.airgap_conduct());
  choose_colour();
  // Tested after the edit: a failed calculation ends the item even if a conductivity was typed in.
  if (status < 0) {
    write_mess(" Air gap lenght must be greater then zero!");
    return;
  }
  set_values(w_.airgap_conduct(), 1005.0f, 1.0f, 1.204f);
  std::vector<std::int32_t> keys;
  float x = 0.0f, y = 0.0f, area = 0.0f;
  while (pick_region(keys, x, y))
    if (!keys.empty()) assign(keys, area);
}

// TURN (a loss density typed in; the running sum of the losses shown) or LOSS (total losses
// spread over each group picked).
void Menu::losses(bool typed_density) {
  double sum = 0.0;
  set_action(typed_density ? "loss density" : "Input losses");
  if (typed_density) {
    help(model::loss_density_help_lines(), " go back to Input loss Density Values");
    edit_real_field("LOSSD", w_.loss_density());
  } else {
    edit_real_field("LOSSES", w_.losses());
  }
  choose_colour();
  std::vector<std::int32_t> keys;
  float x = 0.0f, y = 0.0f;
  while (pick_region(keys, x, y)) {
    if (keys.empty()) continue;
    const float area = model::calc_se_list_area(keys);
    float q = 1.0e6f * w_.loss_density();
    if (!typed_density) {
      // Every group takes the whole of LOSSES: 100 over an area of 0.002 gives 50000, and the next
      // group gets 100 again over its own area.
      q = area > 0.0f ? w_.losses() / area : 0.0f;
      w_.loss_density() = q / 1.0e6f;
      show_real_field("LOSSD", w_.loss_density());
    }
    model::set_loss_density_se(q, keys);
    if (typed_density) {
      sum += static_cast<double>(q) * area;
      // The running sum overwrites the stored losses, so LOSS and DIAMAG propose it afterwards.
      w_.losses() = static_cast<float>(sum);
      show_real_field("LOSSES", w_.losses());
    }
    for (std::int32_t se : keys) model::draw_se_fill(model::kByKey, se, colour_, kLossFillStyle);
  }
}

// The superelement and element at a pick; false at the full stop.
bool pick_se_element(int& se, int& element, float& x, float& y) {
  // Picks outside the mesh or without a superelement are passed over and the pointer is asked
  // again. On true, se is above 0 and element is not 0, so the callers index the tables with them
  // directly.
  for (;;) {
    int key = 0;
    float pick_r = 0.0f, pick_phi = 0.0f;
    int pick_status = 1;
    model::locate_rph(-3, x, y, key, pick_r, pick_phi, pick_status);
    if (key == model::kKeyEndPicking) return false;
    int status = 0;
    model::find_ele_at_xy(x, y, element, status);
    if (status != 0 || element == 0) continue;
    model::find_se_at_xy(x, y, se, status);
    if (status == 0 && se > 0) return true;
  }
}

void Menu::replace() {
  set_action("Change Mat Attr");
  model::show_message_gr(23, 1, 5, " Select area, exit with <.>");
  int se = 0, element = 0;
  float x = 0.0f, y = 0.0f;
  while (pick_se_element(se, element, x, y)) {
    const model::SeTable& st = model::db().se_table;
    const auto u = static_cast<std::size_t>(se);
    heatc_ = st.th_capacity[u];
    condma_ = st.th_conduct[u];
    fillfa_ = 100.0f * st.fill_factor[u];
    w_.set_gamma(st.spec_weight[u] / 1000.0f);
    // The loss density is stored per element, the other values per superelement, so the element
    // under the pointer stands for its region here.
    w_.loss_density() = model::db().ele_table.loss_density[static_cast<std::size_t>(element)] / 1.0e6f;
    colour_ = st.col[u];
    select_colour(kColourShow, colour_);
    for (const char* f : {"CONDMA", "HEATC", "FILLFA", "GAMMA", "LOSSD"}) show_real_field(f, 0.0f);
    show_all();
    edit_real_field("CONDMA", condma_);
    edit_real_field("HEATC", heatc_);
    edit_gamma();
    edit_real_field("FILLFA", fillfa_);
    edit_real_field("LOSSD", w_.loss_density());
    colour_ = st.col[u];
    choose_colour();
    set_values(condma_, heatc_, fillfa_ / 100.0f, 1000.0f * w_.gamma());
    std::vector<std::int32_t> keys;
    int mode = model::kPickWinding, status = 0;
    // The edited values go to all superelements found for this point, not just the one they were
    // read from. If the search fails, they are not applied and the next pick follows.
    model::get_se_at_pos(x, y, 0, mode, keys, status);
    if (status != 0) continue;
    float area = 0.0f;
    assign(keys, area);
    model::set_loss_density_se(1.0e6f * w_.loss_density(), keys);
  }
}

void Menu::display() {
  model::redraw_pictures();
  model::draw_model();
  set_action("Display Mat Attr");
  int se = 0, element = 0;
  float x = 0.0f, y = 0.0f;
  while (pick_se_element(se, element, x, y)) {
    const model::SeTable& st = model::db().se_table;
    const auto u = static_cast<std::size_t>(se);
    // Scaled as on the mask: weight / 1000, fill factor in percent, loss density / 1.0e6.
    const std::array<float, 5> words = {
        st.th_conduct[u], st.th_capacity[u], st.spec_weight[u] / 1000.0f, st.fill_factor[u] * 100.0f,
        model::db().ele_table.loss_density[static_cast<std::size_t>(element)] / 1.0e6f};
    model::show_therm_material(words, se, 1);
  }
}

// Two independent questions, both proposing No (1). With the first, the fields are reset along
// with the model, so that FERRO does not go on proposing earlier entries.
void Menu::defaults() {
  int answer = 1;
  choice_dialog(" Set default material attributes? ( No/Yes )", kChoiceNoYes, answer);
  if (answer == 2) {
    model::set_default_therm_materials();
    heatc_ = 480.0f;
    condma_ = 24.0f;
    fillfa_ = 100.0f;
    w_.set_gamma(7.7f);
  }
  answer = 1;
  choice_dialog(" Delete all loss densities? ( No/Yes )", kChoiceNoYes, answer);
  if (answer == 2) model::clear_loss_density();
}

void Menu::run() {
  const GraphicsOnScope graphics;
  // Has to come first, since the lines below already write to the material table and a control
  // word.
  undo_.take();
  const float word = control().ctrl_word_block.real(kWordThermValue2);
  // A stored word above 10 is read as a full 100 percent; otherwise it is a fraction, 0.95 giving
  // 95.
  fillfa_ = word > 10.0f ? 100.0f : 100.0f * word;
  gapwi_ = 1.5f * w_.gap_length_ref();
  // This value and the next two are set anew at every entry, so what was typed in an earlier visit
  // does not return. The insulation thickness does stay if it is positive.
  w_.winding_conduct() = 4.2f;
  w_.insul_conduct() = 0.31f;
  w_.set_gamma(7.7f);
  if (w_.thickness() <= 0.0f) w_.thickness() = state().model.therm_materials->slot_insul[0];
  reset_overlap_slots();
  msk::open_mask(kMask, 0);
  show_all();
  int item = kFerro;
  for (;;) {
    msk::open_mask(kMask, 0);
    std::vector<int> table;
    msk::mskmenu_display(kItemCount, kItems, table);
    write_mess_at(23, 1, -80, "");
    write_mess_at(24, 1, -80, "");
    int term = 0;
    msk::mskmenu(kItemCount, kItems, table, kHighlightWidth, kHighlightAttr, item, term);
    // Picture and fields are renewed before the item runs, so marks left by the last one do not
    // mix with the new picks.
    model::redraw_pictures();
    model::draw_model();
    show_all();
    switch (item) {
      case kPermag: layer(true); break;
      case kDiamag: windings(); break;
      case kCdens: airgap(); break;
      case kBcond: layer(false); break;
      case kTurn: losses(true); break;
      case kLoss: losses(false); break;
      case kImplos: {
        set_action("Import loss");
        model::lua_import_losses_from_quelm_dc();
        std::vector<std::int32_t> keys = calc::get_all_ele_keys();
        // With fewer than two elements the import stands without a plot.
        if (keys.size() > 1) {
          int count = static_cast<int>(keys.size());
          float low = 0.0f, high = 0.0f;
          calc::plot_color_quant0(keys, count, kLossPlotCode, 0, low, high);
        }
        break;
      }
      case kReplac: replace(); break;
      case kDispla: display(); break;
      case kDispmc: defaults(); break;
      case kQuit:
        undo_.restore();
        store::rest_par();
        set_action("");
        return;
      case kSave:
        store::save_wrkbuf();
        store::save_par();
        set_action("");
        return;
      // FERRO lands here, as does a number without a case of its own.
      default: ferro(); break;
    }
    model::show_message_gr(23, 1, -80, "");
  }
}

}  // namespace therm_menu_detail

// The check comes before the Menu is built, so an unattended run reaches neither the material
// table nor the pointer.
void fem_mater_therm() {
  if (unattended_run()) return;
  therm_menu_detail::Menu().run();
}

}  // namespace quelm::ui
