/*
 * Brings the model record and the model database back to their starting state and attaches a
 * material curve to each material class. All of it works on the one shared record from sm(). The
 * shaft dimensions must be in the record before the curves are loaded, since they decide how many
 * classes there are. If a curve cannot be attached, loading falls back on the two resets here and
 * drops the whole model.
 */
#include "model/turbo/sm_record_reset.h"

#include <cmath>

#include "base/messages.h"
#include "base/text_helpers.h"
#include "io/units/lun_pool.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/draw/picture_management.h"
#include "model/materials/mc_attach.h"

namespace quelm::model {

namespace {

constexpr int kChoiceTextLength = 55;
constexpr int kCurveNameLength = 80;
constexpr int kSoftIronCurve = 1;

// Slot 0 is blank so that the choices 1 to 4 serve directly as indices.
void set_texts(std::array<std::string, 5>& texts, const char* a, const char* b, const char* c,
               const char* d) {
  texts[0] = std::string(kChoiceTextLength, ' ');
  texts[1] = blank_pad(a, kChoiceTextLength);
  texts[2] = blank_pad(b, kChoiceTextLength);
  texts[3] = blank_pad(c, kChoiceTextLength);
  texts[4] = blank_pad(d, kChoiceTextLength);
}

const char* class_prompt(int i) {
  switch (i) {
    case 1: return "Materialkurve fuer Rotor";
    case 2: return "Materialkurve fuer Stator";
    case 3: return "Materialkurve fuer Welle aussen";
    default: return "Materialkurve fuer Welle innen";
  }
}

}  // namespace

void sm_reset_choice_texts(SmModelCommon& r) {
  set_texts(r.trar_kind_texts, " Transiente Reaktanz berechnen", " Subtransiente Reaktanz berechnen",
            " Transiente und Subtransiente Reaktanz berechnen", " Escape");
  set_texts(r.trar_saturation_texts, "  unsaturated calcuation",
            " saturated (inner Stator voltage given)", " saturated and unsaturated", " Escape");
  set_texts(r.trar_axis_texts, " d-Achse", " q-Achse", " beide Achsen (d und q)", " Escape");
}

// Fields are set one by one, and those not named keep their values: dat_file_name, airgap_radius
// and prot_unit, for instance. Keeping the last lets the protocol go on after a reset. A new field
// of the record needs its own line here if it is to be reset.
void sm_init_record() {
  SmModelCommon& r = sm();
  r.DAS = r.DIS = r.H = r.H1 = r.H2 = r.H3 = r.H4 = r.BS = r.B1 = r.B2 = 0.0f;
  r.AZB = {0, 0};
  r.DZB = {0.0f, 0.0f};
  r.RZB = {0.0f, 0.0f};
  r.A1 = r.A2 = 0.0f;
  r.NNS = r.WISCH = r.ANZP = 0;
  r.DR = r.DZ = r.DSW = r.DSWI = 0.0f;
  r.LAE = r.LAR = r.LAS = 0.0f;
  for (SmKindReal* a : {&r.K1B, &r.K1H, &r.K2B1, &r.K2H1, &r.K2B2, &r.K2H2}) a->fill(0.0f);
  for (auto& k : r.rotor_slot_width) k.fill(0.0f);
  for (auto& k : r.rotor_slot_height) k.fill(0.0f);
  for (auto& k : r.rotor_slot_conductors) k.fill(0);
  for (auto& k : r.rotor_part_rows) k.fill(2);
  r.rotor_slot_count_same.fill(0);
  r.rotor_slot_entered.fill(false);
  r.rotor_slot_last.fill(false);
  r.rotor_slot_step_prev.fill(1.0f);
  r.rotor_slot_step_same.fill(1.0f);
  r.yoke_node_spacing = r.rotor_inner_radius = 0.0f;
  r.load_angle_set = r.load_angle_calc = r.load_active_power = r.load_reactive_power = 0.0f;
  r.reactance_drop = r.resistance_drop = 0.0f;
  r.x_trans_d_unsat = r.x_trans_q_unsat = r.x_subtr_d_unsat = r.x_subtr_q_unsat = 0.0f;
  r.x_trans_d_sat = r.x_trans_q_sat = r.x_subtr_d_sat = r.x_subtr_q_sat = 0.0f;
  for (SmRegionMarker& m : r.region_markers) m = SmRegionMarker{};
  r.Subregion_X.fill(0.0f);
  r.Subregion_Y.fill(0.0f);
  for (auto& k : r.STRANG_X) k.fill(0.0f);
  for (auto& k : r.STRANG_Y) k.fill(0.0f);
  // Counts are stored as points plus one, so 1 stands for an empty marker list, as walk_file reads
  // it.
  r.strand_point_count.fill(1);

  r.ANZS = 3;
  r.star_connection = true;
  r.PPZ = 1;
  r.RNZID = 1.0f;
  r.rotor_slot_number = 1;
  r.KKS = 1.3f;
  r.KKD = 0.8f;
  r.stator_voltage_run = r.stator_current = r.field_current = 1.0f;
  r.voltage_angle = 1.5707964f;
  r.phase_angle_calc = 3.1415927f;
  r.ref_valid = false;
  r.hold_voltage_angle = r.hold_current_phase = 0;
  r.syn_setting = 1.0f;
  r.ll_field_range = {0.0f, 3.0f};
  r.ks_field_range = {0.0f, 3.0f};
  r.ll_steps = r.ks_steps = 30;
  r.llks_setting = r.reactance_flag = 1;
  r.trar_kind = r.trar_saturation = r.trar_axis = 1;
  r.trar_voltage = 1.0f;
  r.prep_error = r.react_error = r.ll_error = r.ks_error = r.last_error = r.syn_error = 0.001f;
  r.prep_maxit = r.react_maxit = r.ll_maxit = r.ks_maxit = r.last_maxit = r.syn_maxit = 40;
  r.load_tolerance_2 = 0.0025f;
  r.load_max_iter_2 = 99;
  r.load_p_ratio[0] = r.load_q_ratio[0] = 1.0f;
  r.load_iterations = 1;
  r.load_values_set = false;
  r.next_chain_key = r.region_next = 1;
  r.uneven_rows = r.rotor_arc_nodes = 1;
  for (auto& p : r.band_edge_points) p = {0.0f, 0.0f};
  r.group_band_count.fill(0);
  r.material_permeability.fill(1.0f);
  // Key 0 means no curve; sm_load_material_curves accepts only positive keys.
  r.MCKEY_ARR.fill(0);
  for (auto& n : r.material_curve_name) n = std::string(kCurveNameLength, ' ');
  sm_reset_choice_texts(r);
  r.prot_entry_text = std::string(60, ' ');

  // The unit the record holds goes back to the pool before a new one is taken.
  if (r.sm_spare_unit != 0) io::mskfree_lun(r.sm_spare_unit);
  // Cleared before the request so that the freed number cannot remain if the call leaves the field
  // alone.
  r.sm_spare_unit = 0;
  io::mskget_lun(r.sm_spare_unit);
}

void sm_clear_model() {
  const ModelDb empty;
  state().model.db->assign(empty);
  // Has to follow the assignment, as an index built from the old mesh no longer fits the emptied
  // database.
  mesh_index_stale();
}

// Rotor and stator always count; each shaft step adds one when its two dimensions differ by at
// least 1e-7. DSWI = 0.2, DSW = 0.5 and DZ = 0.5 give 3, and a freshly reset record, all zeros,
// gives 2. The result lies between 2 and 4.
int sm_material_class_count(const SmModelCommon& r) {
  int n = 2;
  if (std::fabs(r.DSW - r.DSWI) >= 1e-7f) ++n;
  if (std::fabs(r.DZ - r.DSW) >= 1e-7f) ++n;
  return n;
}

void sm_load_material_curves(std::span<const std::string> names, bool script_model, int& error) {
  SmModelCommon& r = sm();
  error = 0;
  const int n = sm_material_class_count(r);
  for (int i = 1; i <= kSmMaterialClasses; ++i) {
    const auto c = static_cast<std::size_t>(i - 1);
    if (i > n) {
      // Clears the key of an unused class, so none remains from an earlier model with more
      // classes; its permeability and name are not touched.
      r.MCKEY_ARR[c] = 0;
      continue;
    }
    int key = 0;
    float mu_r = 1.0f, remanence = 0.0f;
    int status = 0;
    std::string name;
    if (!script_model) {
      write_mess(class_prompt(i));
      std::string message;
      attach_mc_check(kSoftIronCurve, key, mu_r, remanence, name, status, message, 0);
    } else {
      // A name list shorter than the number of classes gives an empty name instead of a read past
      // its end.
      name = c < names.size() ? std::string(trimmed(names[c])) : std::string();
      attach_mc_name(key, name, name, blank_pad(" Materialkurve fuer Rotor", 40), kSoftIronCurve,
                     mu_r, remanence, status);
    }
    // One failure undoes everything: if class 2 fails, the key already stored for class 1 and the
    // dimensions in the record are gone too. The caller has to test error and start the model
    // again from its input.
    if (status != 0 || key <= 0) {
      redraw_pictures();
      sm_clear_model();
      sm_init_record();
      error = 1;
      return;
    }
    // Stored only after the check, so a failed attachment leaves no partial values for its class.
    r.MCKEY_ARR[c] = key;
    r.material_permeability[c] = mu_r;
    r.material_curve_name[c] = blank_pad(first_chars(name, kCurveNameLength), kCurveNameLength);
  }
}

}  // namespace quelm::model
