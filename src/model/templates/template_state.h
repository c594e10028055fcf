// State that the templates, the node-chain menu and the macro front end share: menu words,
// the template entry list, the feet of the stator teeth, the data-sheet record and the
// settings of the CAD exchange.
#pragma once

#include <array>
#include <string>
#include <cstdint>
#include <string>

#include "base/fixed_text.h"
#include "model/cad/cad_primitive_table.h"
#include "model/templates/magnets/magnet_bg_layout.h"
#include "model/templates/script_export_state.h"

namespace quelm::model {

class TplMeshAreaCheck;
class TplTrialSearch;

// `linmot_geom`: what the linear stator leaves for the mover template and the air-gap join of a
// linear model.
struct LinmotGeom {
  bool operator==(const LinmotGeom&) const = default;
  std::int32_t coord_code = 0;  // 0 or 1 x-y, 2 and above r-z (the code as given, truncated)
  float x0 = 0.0f, y0 = 0.0f;   // left lower corner of the strip, m
  float length = 0.0f;          // strip length, then the distance between the strip ends, m
  std::int32_t airgap_nodes = 0;  // nodes on the air-gap line of the strip
  std::int32_t edge_nodes = 0;    // nodes on the edge of one cell
  // The four strip corners: yoke back and air-gap line at the start, then at the end, m.
  std::array<float, 4> corner_x{}, corner_y{};
  // Written by the magnet row: the copy of `airgap_nodes` when the stator is at least as long
  // as the row and its air-gap height is known, the row length (m) and the length of one
  // magnetic period, two pole widths (mm).
  std::int32_t airgap_nodes_copy = 0;
  float row_length = 0.0f;
  float period_mm = 0.0f;
};

// The basic model parameters kept around one `run_models` or `post_models` call, so that
// values a calculation reader changed come back afterwards (not kept by the model file).
struct BasicModparCopy {
  bool operator==(const BasicModparCopy&) const = default;
  std::int32_t coord_system = 0;
  std::int32_t num_pol_pair = 0, npols_gen = 0, tot_num_slot = 0;
  float arm_length = 0.0f, fc_radius = 0.0f, skew_angle = 0.0f;
  std::int32_t nskew = 0;
  float num_par_wdgs = 0.0f, num_slots = 0.0f, sl_radius = 0.0f;
};

struct TemplateState {
  bool operator==(const TemplateState&) const = default;
  float nc_menu_value = 0.0f;  // node-chain menu words
  std::int32_t nc_menu_word = 0;
  float nc_menu_value_2 = 0.0f;
  std::int32_t nc_menu_word_2 = 0;
  std::array<float, 2> nc_limits{};  // linear slot template, PM rotor template, node-chain menu
  float mesh_test_factor = 0.0f;
  std::int32_t nc_transform_switch = 0;
  std::int32_t nc_geometry_switch = 0;  // node-chain and geometry menus, PM dimensioning
  std::int32_t macro_select_flag = 0;   // read by `init_cad_param`
  std::array<std::int32_t, 3> tpl_switches{};
  std::int32_t slot_tpl_word = 0;    // slot and asynchronous-machine templates
  std::int32_t dispatcher_word = 0;  // template dispatcher, node-chain and slot menus (1..400)
  bool main_switch = false;          // read by the main routine and the node-chain templates

  // `rzv_param_rec`, the record of the "RZV-Daten" sheet read by `set_rzv_data`, the PM
  // synchronous motor calculation, the parameter tables and the Ld/Lq menu values: words 1..17
  // its values, words 19..21 its three integer settings as reals (the first the speed).
  std::array<float, 32> rzv_data{};

  // Two words per winding slot, kept by the model file and the defaults only.
  std::array<std::array<std::int32_t, 2>, 200> winding_words{};
  float sheet_word = 0.0f;   // templates and the FE-Losses data sheets
  bool airgap_mesh = false;  // air-gap mesh switch (script value LUA_AIRGAP_MESH)
  float tpl_word = 0.0f;     // read by every stator, rotor and magnet template
  bool magnet_flag = false;  // set by the magnet and rotor templates, read by the field solution
  bool tpl_flag = false;     // read by the stator, rotor and magnet templates
  // Angle of a magnet's q-axis picked by two points in the material menu, degrees (0..360).
  float magnet_q_axis_angle = 0.0f;
  // `deform_range_radius`: radius of the path that bounds the deformed air-gap area, m.
  float deform_range_radius = 0.0f;

  // Words of the template front end (the template dialog's dispatcher) and the script readers.
  // `last_tpl_key`: group and entry of the last template run with node chains, (0, 0) = none;
  // a second run of the same template starts again from the temporary model buffer.
  std::array<std::int32_t, 2> last_tpl_key{};
  std::int32_t magnet_bg_state = 0;     // `magnet_bg_state`: 0 = Magnet_BG starts afresh
  // The Magnet_BG machine under construction: what one call leaves for the next.
  MagnetBgProgress magnet_bg_progress;
  std::int32_t tpl_recorded_flag = 0;   // -1 after the front end recorded a run
  std::int32_t mc_attach_count = 0;     // set to 1 before every macro run
  std::int32_t tpl_result_flag = 0;     // results of the part built last are valid
  // `coil_ref_copy`: the four coil reference points as the last template left them, m.
  std::array<float, 4> coil_ref_copy_x{}, coil_ref_copy_y{};
  float wdg_shift_radius = 0.0f;        // force/torque path radius kept for the winding shift
  float linmot_airgap = 0.0f;           // air gap registered between linear stator and mover, m
  // `gw_arc_nodes`: the air-gap arc node count of the current-sheet stator, fixed by the first
  // call that finds it 0 (before it is made even) and used by every later call.
  std::int32_t gw_arc_nodes = 0;
  // 1 after a complete run of GWStator_auto put a calibrated fundamental-wave stator in place
  // (read by the design macro after its call).
  std::int32_t gw_stator_changed = 0;
  LinmotGeom linmot_geom;
  // Relative iron lengths of stator and rotor (1.0 = the full armature length).
  float rel_length_stator = 1.0f;
  float rel_length_rotor = 1.0f;
  // `tpl_work_switch`, `tpl_kept_switch`: a template's working switch and its kept value; the
  // template prologue copies the kept value into the working one.
  std::int32_t tpl_work_switch = 0;
  std::int32_t tpl_kept_switch = 0;
  // File names of the current-waveform search, the template parameter loader, the fast
  // drivers, the result reports and the script export (1023 characters in the files): the
  // full path (`poc_file_path`) and the file name (`poc_file_name`) of the current-waveform
  // file found last.
  std::string current_file;
  std::string result_file;
  // The polygon of the script's node-chain rotation (`nchn_rotate`, `m.numpolgpts` corners), m:
  // ten corners kept from call to call, so that a corner the script leaves out keeps its last
  // value.
  std::int32_t nchn_rotate_count = 0;
  std::array<float, 10> nchn_rotate_x{}, nchn_rotate_y{};
  BasicModparCopy basic_copy;
  // `tpl_node_angle`: the angular node spacing of the air gap that the machine templates
  // leave, rad.
  float tpl_node_angle = 0.0f;
  // The element order of the air-gap band that a template lays (1 first, 2 second order): the
  // FE control data's `el_order_ag`, handed to the template by its front end (script reader
  // or template mask) just before the template runs.
  float airgap_order = 1.0f;
  // `tpl_node_distance`: the node distance that the machine templates store (0 until a
  // template sets it), read by the script command `getval`.
  float tpl_node_distance = 0.0f;
  // The template calls under way (`TemplateCallScope`) and, while one is, the designer's answer
  // to the question whether a template on a complete machine starts a new one (0 not asked, 1
  // No, 2 Yes).
  std::int32_t template_calls = 0;
  std::int32_t new_machine_answer = 0;
  // How many times a template has started a new machine (emptied the model on purpose), so that
  // the check of the parts a template keeps (`KeptMeshCheck`) knows the model was cleared.
  std::int32_t new_machines_started = 0;
  // The area (m^2) that the parts laid by the template call under way mean to mesh: the ring
  // sectors they register as their outline (`save_airgap_corners`), summed; the call checks
  // its mesh against it at its end (`run_template`).
  double mesh_area_meant = 0.0;
  // The copies refused at the limit of a table (counted, so that a template call knows whether
  // one of its copies was), with the table of the last one (its status, kTransfChainLimit ..
  // kTransfNodeLimit), the count it required and the limit.
  std::int32_t copies_at_table_limit = 0;
  // The parts refused before their build because the element table could not hold their
  // air-gap band (counted, so that a template call knows whether its part was).
  std::int32_t bands_over_element_table = 0;
  // The air-gap bands one of whose layers did not mesh for another reason than a full table
  // (counted, so that the frame knows whether the band of its pass failed).
  std::int32_t bands_not_meshed = 0;
  std::int32_t copy_limit_table = 0;
  std::int32_t copy_required = 0;
  std::int32_t copy_limit = 0;
  // The builds left to the search for the value a failed template can hold (each try builds
  // the template once on a copy of the model).
  std::int32_t trial_builds_left = 0;
  // A try of that search under way (its template is not rebuilt coarser), and the passes of the
  // template calls whose mesh ran the element table full (each meshed up to the limit).
  std::int32_t trial_builds_under_way = 0;
  std::int32_t passes_at_element_limit = 0;
  // The search under way (null: none), which keeps the outcome of every set of values it built,
  // and the builds the searches have made, counted.
  TplTrialSearch* trial_search = nullptr;
  std::int64_t trial_builds_made = 0;
  // The check of the innermost template call under way (`run_template`; null: none), which a
  // frame that puts the model back after a failed build first lets see what the build laid.
  TplMeshAreaCheck* call_check = nullptr;

  // What the calculation readers keep for their drivers and the model script export: the
  // first file of the current list (`txt_file_name`), the operating-point file
  // (`ntib_file_name`), the efficiency switch of the PM machine calculations (`m.pm_eff_aktiv`),
  // the colour-gradation mode and quality of the last colour plot (`m.cgrad_mode`,
  // `m.cgrad_qual`).
  std::string txt_file_name;
  std::string ntib_file_name;
  std::int32_t pm_eff_aktiv = 0;
  std::array<std::int32_t, 2> cgrad_settings{};

  // `script_export_state`, and the switches of the template dialog's parameter set
  // (`calc_param_switch`: 1 = calculation macros take their stored parameters as they are) and
  // of the slot-parameter files (`real_count_switch`: non-zero = a macro with the real-count
  // flag keeps its third count item as a real).
  ScriptExportState script_export;
  std::int32_t calc_param_switch = 0;
  std::int32_t real_count_switch = 0;
  // `situation_confirm`: 1 while the motor menu's dialog of the commutator-motor simulation is
  // open; only then does that simulation ask whether its no-load and its load run are wanted
  // (a template results menu or a script run takes the runs its parameters ask for).
  std::int32_t situation_confirm = 0;

  // `cad_param_saved`: the values the template dialog took over last (its fixed parameters and
  // the reference of the PM synchronous-machine sheets).
  std::array<float, 30> cad_param_saved{};
  // `wdg_geom_flag`: the winding flag of the last `winding_geometry` of the template dialog
  // (not 0: the current-fed variant of a calculation).
  std::int32_t wdg_geom_flag = 0;
  // What the parameter editor derives for the multi-position runs from the calculation
  // macros: `period_count` (periods of the machine on the circumference), `cogging_period_flag`
  // (1: the total angle of a cogging run is one cogging period) and `model_slot_count` (slots
  // in the simulated part).
  std::int32_t period_count = 0;
  std::int32_t cogging_period_flag = 0;
  std::int32_t model_slot_count = 0;
};

// `slot_side_lists`: the superelements picked as first and second slot sides of a coil.
struct SlotSideLists {
  bool operator==(const SlotSideLists&) const = default;
  static constexpr int kCapacity = 4000;
  std::int32_t count_1 = 0;
  std::int32_t count_2 = 0;
  std::array<std::array<std::int32_t, 2>, kCapacity> keys{};  // [entry][column]
};

inline constexpr int kMaxTplEntries = 200;

// `tpl_entry_list`: entries 0..n_high that the templates fill.
struct TplEntryList {
  bool operator==(const TplEntryList&) const = default;
  struct Entry {
    bool operator==(const Entry&) const = default;
    float x = 0.0f, y = 0.0f;
    std::array<std::int32_t, 5> codes{};
    FixedText<10> name;
    std::array<float, 10> row{};
  };
  std::array<Entry, kMaxTplEntries> entries;
  std::int32_t n_high = 0;     // the highest used index
  std::int32_t list_word = 0;  // set by the templates
  std::int32_t further_word = 0;

  // The list of a model started afresh from the templates: no entry in use, every name blank,
  // the flag and the two count words of every entry 1, all else 0.
  void reset_for_new_model() {
    n_high = 0;
    list_word = 0;
    further_word = 0;
    for (Entry& e : entries) {
      e = Entry{};
      e.codes = {0, 1, 1, 1, 0};
    }
  }
};

// `teeth_foot_nodes`: the nodes at the feet of the stator teeth.
struct TeethFootNodes {
  bool operator==(const TeethFootNodes&) const = default;
  std::int32_t count = 0;
  std::array<std::int32_t, 200> keys{};
};

struct CadExchangeSettings {
  bool operator==(const CadExchangeSettings&) const = default;
  std::array<std::int32_t, 3> conversion_switches{};
  // Nine words in storage order: two integers, two floats, five integers.
  std::array<std::int32_t, 2> words_a{};
  std::array<float, 2> scales{};
  std::array<std::int32_t, 5> words_b{};
  FixedText<40> text;
  // Relative apex height below which a first-order triangle counts as slim (the slim-element
  // steps use 0.25 in the r-z system instead).
  float slim_tolerance = 0.12f;
  // The part counts of the automatic model set-up from a drawing (inner and outer part; the
  // script's `m.num_dxf_mod1` and `m.num_dxf_mod2`).
  std::array<std::int32_t, 2> dxf_part_counts{};
  // The primitives and marker points of the last DXF import.
  CadPrimitiveTable cad_primitives;
  // The layer text last chosen or typed for a DXF import (field DXFLAY).
  std::string dxf_layer_text;
};

}  // namespace quelm::model
