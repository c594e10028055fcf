/*
 * Assigns mechanical material values to superelements and shows them again. The values pass
 * through a shared set of input values: the mask edits them, picked regions receive them, and
 * showing a region writes its own values back into them. set_initial_se_values instead fills the
 * whole model at once, telling ferromagnetic elements from the rest by their reluctivity. The menu
 * takes one undo copy on entry, so QUIT drops everything done since then, while the last item
 * saves and marks the mechanical results invalid.
 */
#include "ui/stagemenus/mech_material_menu.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_record_change.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/model_drawing.h"
#include "model/draw/picture_management.h"
#include "model/draw/result_bars.h"
#include "model/draw/se_drawing.h"
#include "model/draw/text_bar.h"
#include "model/draw/winding_drawing.h"
#include "model/materials/mech_model_data.h"
#include "model/materials/mech_therm_data.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/param_file.h"
#include "ui/select_colour.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui {

namespace mech_material_detail {

constexpr const char* kMask = "MFMAT31";
// Six characters per item in the order of the enum. The fifth, RETURN, is kSave: it writes the
// files, and only QUIT discards.
constexpr std::string_view kItems = "FERRO DISPLASETSR QUIT  RETURN";
constexpr int kItemCount = 5;
enum Item { kFerro = 1, kDispla, kSetsr, kQuit, kSave };
constexpr int kHighlightWidth = 19;
constexpr int kHighlightAttr = 5;
constexpr float kNonFerroReluc = 0.99f;

// Shows the force at picked nodes as numbers, as a bar display and as an arrow, and changes
// nothing in the model.
void pick_node_forces() {
  model::show_message_gr(23, 1, 5, " Select node, exit with <.>");
  float reference = 0.0f;
  for (;;) {
    float x = 0.0f, y = 0.0f;
    int key = 0;
    float pick_r = 0.0f, pick_phi = 0.0f;
    int pick_status = 1;
    model::locate_rph(-3, x, y, key, pick_r, pick_phi, pick_status);
    if (key == model::kKeyEndPicking) return;
    int node = 0, status = 0;
    // Only nodes that belong to a node chain count here. Any other pick is ignored and the next
    // one awaited.
    model::find_ndchn_of_nod(x, y, node, status);
    if (status != 0 || node == 0) continue;
    float v1 = 0.0f, v2 = 0.0f, fx = 0.0f, fy = 0.0f;
    model::node_force_value(v1, v2, -node, fx, fy);
    // Fixed by the first non-zero force, so that later arrows share one scale and can be compared.
    if (reference == 0.0f) reference = std::hypot(fx, fy);
    show_real_field("FORCX", v1);
    show_real_field("FORCY", v2);
    const float values[] = {v1, v2};
    model::show_mech_results(values, node, 1);
    int colour = 1;
    model::draw_vector_arrow(x, y, fx, fy, reference, colour, 0);
  }
}

// Not a pure display: read_se_mech_values also writes the values of the picked region into the
// input values.
void pick_region_values() {
  std::vector<std::int32_t> keys;
  float x = 0.0f, y = 0.0f;
  std::array<float, 9> record{};
  int se = 0;
  while (pick_region(keys, x, y)) {
    float rlength = 0.0f, area = 0.0f;
    read_se_mech_values(keys, rlength, area, record);
    show_real_field("EMOD", record[0]);
    show_real_field("poisso", record[1]);
    show_real_field("SPECWE", record[2]);
    show_real_field("EXPCOE", record[7]);
    show_real_field("DAMPI", record[3]);
    show_real_field("DAMPR", record[4]);
    se = keys.empty() ? 0 : keys.back();
    model::show_mech_table(record, se, 1, 1);
  }
  // The closing call repeats the last region, or zeros and superelement 0 if none was picked.
  model::show_mech_table(record, se, 1, 0);
}

// Lets the input values be edited once, then gives them to each region picked until the full stop.
void set_material() {
  model::MechMaterialInput in = model::mech_material_input();
  // The mask shows the modulus in units of 1e9 and the density in units of 1000: 2.1e11 appears as
  // 210 and 7850 as 7.85. The other fields are edited without conversion.
  float emod = in.e_modul * 1e-9f, specwe = in.density * 0.001f;
  edit_real_field("EMOD", emod);
  edit_real_field("poisso", in.poisson);
  edit_real_field("SPECWE", specwe);
  edit_real_field("DAMPI", in.damping_x);
  edit_real_field("DAMPR", in.damping_y);
  edit_real_field("EXPCOE", in.expansion);
  // Converted back before the picking loop, because set_se_mech_values gets only the keys and the
  // colour and no material values.
  in.e_modul = emod * 1e9f;
  in.density = specwe * 1000.0f;
  int colour = 1;
  select_colour(kColourChoose, colour);
  set_action("Input FE - Mat");
  std::vector<std::int32_t> keys;
  float x = 0.0f, y = 0.0f;
  while (pick_region(keys, x, y)) {
    float rlength = 0.0f, area = 0.0f;
    model::set_se_mech_values(keys, colour, rlength, area);
  }
}

void display_attributes() {
  model::redraw_pictures();
  model::draw_model();
  int answer = 1;
  model::message_n(" Select node (no) or Superelement (yes) ?", 1, answer);
  set_action("Display Mat Attr");
  if (answer == 2)
    pick_region_values();
  else
    pick_node_forces();
}

}  // namespace mech_material_detail

// Sums the area over all valid superelements, but takes the length and the record from the last
// valid one: areas of 0.0001 and 0.0003 give 0.0004 with the data of the second. If no key is
// valid, area is 0 while rlength and record keep what the caller had in them.
void read_se_mech_values(std::span<const std::int32_t> keys, float& rlength, float& area,
                         std::array<float, 9>& record) {
  model::MechMaterialInput in = model::mech_material_input();
  model::MechMaterialSets& sets = *state().model.mech_materials;
  area = 0.0f;
  double sum = 0.0;
  for (std::int32_t se : keys) {
    // The sign test comes first, so in_use is not asked about key 0 or a negative one.
    if (se <= 0 || !model::db().se_table.in_use(se)) continue;
    const model::SeMechFields f = model::read_se_me_fields(se);
    in.e_modul = f.e_modul;
    in.poisson = f.poisson;
    in.density = f.spec_weight;
    in.damping_x = f.damping_x;
    in.damping_y = f.damping_y;
    sets.thcond[0] = f.th_conduct;
    sets.thcap[0] = f.th_capacity;
    in.expansion = f.expansion;
    in.temperature = f.temperature;
    rlength = f.rlength;
    // The order is fixed, since the callers read by index: 0 modulus, 1 Poisson's ratio, 2
    // density, 3 and 4 damping, 5 and 6 thermal conductivity and capacity, 7 expansion, 8
    // temperature. Modulus and density are already in mask units.
    record = {f.e_modul * 1e-9f, f.poisson, f.spec_weight * 0.001f, f.damping_x, f.damping_y,
              f.th_conduct, f.th_capacity, f.expansion, f.temperature};
    sum += model::calc_se_area(se);
  }
  area = static_cast<float>(sum);
}

// Gives every superelement reached through an element either the input values or zeros, and clears
// the forces at the nodes of all elements in use. With two elements or fewer it returns without a
// change.
void set_initial_se_values() {
  model::ModelDb& d = model::db();
  if (model::get_numel() <= 2) return;
  model::redraw_pictures();
  model::MechMaterialInput in = model::mech_material_input();
  const model::MechMaterialSets& sets = *state().model.mech_materials;
  model::EleNodes nodes{};
  for (int e = 1; e <= d.ele_table.hwm; ++e) {
    if (!d.ele_table.in_use(e)) continue;
    const auto u = static_cast<std::size_t>(e);
    const int se = std::abs(static_cast<int>(d.ele_table.sekey[u]));
    // The magnitude decides: a reluctivity of 0.001 counts as ferromagnetic, 1.0 does not, and
    // 0.99 itself still does.
    const bool ferro = std::fabs(d.ele_table.reluc_1[u]) <= mech_material_detail::kNonFerroReluc;
    if (se > 0 && d.se_table.in_use(se)) {
      // Runs once per element, so if the elements of a superelement differ in reluctivity, the one
      // with the highest number decides.
      model::change_se_me(se, [&](model::SeMechFields& f) {
        f.e_modul = ferro ? in.e_modul : 0.0f;
        f.poisson = ferro ? in.poisson : 0.0f;
        f.spec_weight = ferro ? in.density : 0.0f;
        f.damping_x = ferro ? in.damping_x : 0.0f;
        f.damping_y = ferro ? in.damping_y : 0.0f;
        f.th_conduct = ferro ? sets.thcond[0] : 0.0f;
        f.th_capacity = ferro ? sets.thcap[0] : 0.0f;
        f.expansion = ferro ? in.expansion : 0.0f;
        f.temperature = ferro ? in.temperature : 0.0f;
      });
    }
    model::draw_ele_outline(model::kByKey, e, ferro ? 1 : 2);
    int k = e;
    const int n = model::read_ele_nd(model::kByKey, k, nodes);
    // Clears forces whether the element is ferromagnetic or not. Nodes shared by neighbours are
    // cleared more than once, which does no harm.
    for (int j = 0; j < n; ++j) {
      const int node = nodes[static_cast<std::size_t>(j)];
      model::force_x(node) = 0.0f;
      model::force_y(node) = 0.0f;
    }
  }
}

// Returns at once in an unattended run, before the graphics, the undo copy or the mask are
// touched.
void fem_mater_mech() {
  using namespace mech_material_detail;
  if (unattended_run()) return;
  const GraphicsOnScope graphics;
  MenuUndo undo;
  undo.take();
  reset_overlap_slots();
  int item = kFerro;
  for (;;) {
    msk::open_mask(kMask, 0);
    std::vector<int> table;
    msk::mskmenu_display(kItemCount, kItems, table);
    write_mess_at(23, 1, -80, "");
    write_mess_at(24, 1, -80, "");
    int term = 0;
    msk::mskmenu(kItemCount, kItems, table, kHighlightWidth, kHighlightAttr, item, term);
    if (item == kDispla) {
      display_attributes();
    } else if (item == kSetsr) {
      set_initial_se_values();
    } else if (item == kQuit) {
      undo.restore();
      store::rest_par();
      set_action("");
      return;
    } else if (item == kSave) {
      store::save_wrkbuf();
      store::save_par();
      // Done on every save, even if nothing was edited, because the items of this menu do not mark
      // the results themselves.
      model::mech_state().results_valid = 0;
      set_action("");
      return;
    } else {
      // FERRO and any number without a branch above lead here.
      set_material();
    }
    model::show_message_gr(23, 1, -80, "");
  }
}

}  // namespace quelm::ui
