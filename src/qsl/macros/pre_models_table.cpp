// The names of `pre_models` in the order they are compared, what each runs and the history
// slot the back end leaves after it; and the names of the template reset.
#include <algorithm>
#include <array>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/templates/template_records.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/poc_file.h"
#include "ui/windings/cmm_file.h"
#include "model/windings/winding_tables.h"
#include "qsl/backends/lua_join_models.h"
#include "qsl/macros/data_sheet_readers.h"
#include "qsl/macros/dxf_script_reader.h"
#include "qsl/macros/edit_readers.h"
#include "qsl/macros/pre_models.h"
#include "qsl/macros/run_post_helpers.h"
#include "qsl/macros/template_readers.h"
#include "qsl/macros/winding_readers.h"
#include "qsl/runtime/qsl_var_api.h"
#include "store/buffers/work_buffers.h"

namespace quelm::qsl {

namespace pre_models_names {

using C = ReaderCall;

// "coil_coordinate": the coil reference points of coil side 1 (and of side 2 when the last
// winding reader left two layers) from the script, in millimetres.
void coil_coordinate(C&) {
  model::CoilRefPoints& r = model::windings().coil_ref_points;
  int status = 0;
  qsl_getfloat("m.xcoil_1", r.x[0], status);
  qsl_getfloat("m.ycoil_1", r.y[0], status);
  if (state().model.tpl_params->num_layers == 2.0f) {
    qsl_getfloat("m.xcoil_2", r.x[1], status);
    qsl_getfloat("m.ycoil_2", r.y[1], status);
  }
  for (std::size_t i = 0; i < 2; ++i) {
    r.x[i] *= 0.001f;
    r.y[i] *= 0.001f;
  }
}

// A writer of a current file with its 60-character message, then cut into the caller's.
template <void (*Writer)(int&, std::string&)>
void file_writer(C& c) {
  std::string text;
  Writer(c.status, text);
  if (c.status != 0) c.say(text);
}

void join(C& c) {
  std::string text(static_cast<std::size_t>(c.message_len), ' ');
  c.status = 0;
  join_stator_rotor(c.status, text, c.message_len);
  if (c.status != 0) c.say(text);
}

// A row of a template under its own name also serves the names its record gives it (below).
// clang-format off
constexpr PreModelsEntry kRows[] = {
    {"coil_coordinate", coil_coordinate},
    {"FE-contr-data", [](C& c) { lua_fe_contr_data_input(c.status, c.message, c.message_len); }},
    {"STATOR_3", lua_stator_3_input},
    {"STATOR_2", lua_stator_2_input},
    {"STATOR_4", lua_stator_4_input},
    {"STATOR_5", lua_stator_5_input},
    {"STATOR_1", lua_stator_1_input},
    {"STATOR_KW", lua_stator_kw_input},
    {"STATOR_BG", lua_stator_bg_input},
    {"STATOR_KS2", lua_stator_ks2_input},
    {"STATOR_KS3", lua_stator_ks3_input},
    {"Stator_OFRUN", lua_stator_ofrun_input},
    {"STATOR_KS1", lua_stator_ks1_input},
    {"STATOR_7", lua_stator_7_input},
    // Under its second name the unsymmetric slot has a reader of its own.
    {"STAT/ROT_7", lua_stat_rot_7_input},
    {"STATOR3_Linear", lua_stator3_linear_input},
    {"STATOR_SR", lua_stator_sr_input},
    {"HOLE_TEETH", lua_hole_teeth_input},
    {"HOLE_GENERAL", lua_hole_general_input},
    {"HOLE_MULTI", lua_hole_multi_input},
    {"ROTOR_1", lua_rotor_1_input},
    {"ROTOR_2", lua_rotor_2_input},
    {"ROTOR_3", lua_rotor_3_input},
    {"ROTOR_4", lua_rotor_4_input},
    {"ROTOR_5", lua_rotor_5_input},
    {"ROTOR_8", lua_rotor_8_input},
    {"ROTOR_KS2", lua_rotor_ks2_input},
    {"ROTOR_KS3", lua_rotor_ks3_input},
    {"ROT_HSM", lua_rot_hsm_input},
    {"ROTOR_ASYN", lua_rotor_asyn_input},
    {"Magnet in Iron", lua_magnet_in_iron_input},
    {"Magnet Iron 2", lua_magnet_iron_2_input},
    {"Magnet Iron 3", lua_magnet_iron_3_input},
    {"Magnet Iron 5", lua_magnet_iron_5_input},
    {"STATOR_6_MAGN", lua_stator_6_magn_input},
    {"MAGNET", lua_magnet_input},
    {"MAGNET_SHELL", lua_magnet_shell_input},
    {"Magnets_EMB", lua_magnets_emb_input},
    {"Magnet-VAC", lua_magnet_vac_input},
    {"M-Sector-Lin", lua_m_sector_lin_input},
    {"Rotor_FC", lua_rotor_fc_input},
    {"Magnet Iron V", lua_magnet_iron_v_input},
    {"Magnet_BG", lua_magnet_bg_input},
    {"Magnet+Reluct", lua_magnet_reluct_input},
    {"MAGNET_N", lua_magnet_n_input},
    {"Rotor_FC2", lua_rotor_fc2_input},
    {"STATOR_ASYN", lua_stator_asyn_input},
    {"ROTOR_SR", lua_rotor_sr_input},
    {"STATOR_flswi", lua_stator_flswi_input},
    {"ROTOR_SR_ASYN", lua_rotor_sr_asyn_input},
    {"ROTOR_KL_ASYN", lua_rotor_kl_asyn_input},
    {"JOCH_WELLE", lua_joch_welle_input},
    {"Magnet-Sector", lua_magnet_sector_input},
    {"Magnet Iron 4", lua_magnet_iron_4_input},
    {"Gen_winding", lua_gen_winding_input},
    {"GEN_CMM_WDG", lua_gen_cmm_wdg_input},
    {"GEN_POC", file_writer<model::lua_poc_generation>, 0},
    {"gen_pocfile", file_writer<model::lua_poc_generation>, 0},
    {"GEN_CMM", file_writer<ui::lua_cmm_generation>, 0},
    {"GEN_WID", [](C& c) { lua_gen_wid_input(c.par, c.status, c.message, c.message_len); }, 0},
    {"con_models_new", [](C& c) { lua_con_models_new_input(c.status, c.message, c.message_len); }, 0},
    {"connect_models", join, 0},
    {"FE-Losses-1", [](C& c) { lua_fe_losses_1_input(c.status); }, 0},
    {"FE-Losses-2", [](C& c) { lua_fe_losses_2_input(c.status); }, 0},
    {"CU-Losses-1", [](C& c) { lua_cu_losses_1_input(c.status); }, 0},
    {"CU-Losses-2", [](C& c) { lua_cu_losses_2_input(c.status); }, 0},
    {"Magnet-data", [](C& c) { lua_ma_param_input(c.status, c.message, c.message_len); }, 0},
    {"polzahl", [](C&) { lua_polzahl_input(); }, 0},
    {"basic_modpar", [](C&) { lua_basic_modpar_input(); }, 0},
    {"conduct-data", [](C& c) { lua_conduct_data_input(c.status); }, 0},
    {"input_nl_fe", [](C& c) { lua_input_nl_fe_input(c.status, c.message, c.message_len); }, 0},
    {"gen_out_file", [](C& c) { lua_gen_out_file_input(c.status, c.message, c.message_len); }, 0},
    {"Make_Ellipse", [](C& c) { lua_make_ellipse_input(c.status, c.message, c.message_len); }, 0},
    {"undo_disp", [](C&) { store::rest_wrkbuf_displace_undo(); }, 0},
    {"Displ_Stat/Rot", [](C& c) { lua_displ_stat_rot_input(c.status, c.message, c.message_len); }, 0},
    {"cad_muster1", lua_cad_muster1_input},
    {"dxfscript", [](C& c) { lua_dxfscript_input(c.status, c.message, c.message_len); }, 0},
    {"nchn_rotate", [](C& c) { lua_nchn_rotate_input(c.status, c.message, c.message_len); }, 0},
    {"leak_tooth_wind", [](C& c) { lua_leak_tooth_wind_input(c.par, c.status, c.message, c.message_len); }, 31},
    {"leak_dist_wind", [](C& c) { lua_leak_dist_wind_input(c.par, c.status, c.message, c.message_len); }, 31},
    {"leak_evol_wind", [](C& c) { lua_leak_evol_wind_input(c.par, c.status, c.message, c.message_len); }, 31},
};
// clang-format on

// Names templates run under that the script does not reach: the rotor menu's STA/ROT_4 and the
// data sheet's slot generators Stator_HAOFN and Stator_OFREN are built from their mask only.
constexpr std::string_view kMaskOnly[] = {"STA/ROT_4", "Stator_HAOFN", "Stator_OFREN"};

bool has_row(std::string_view name) {
  return std::any_of(std::begin(kRows), std::end(kRows),
                     [&](const PreModelsEntry& e) { return e.name == name; });
}

bool mask_only(std::string_view name) {
  return std::find(std::begin(kMaskOnly), std::end(kMaskOnly), name) != std::end(kMaskOnly);
}

// The rows, each template's row followed by the names it also runs under that have no row of
// their own, in the order of its record.
std::vector<PreModelsEntry> table() {
  std::vector<PreModelsEntry> out;
  for (const PreModelsEntry& e : kRows) {
    out.push_back(e);
    const model::TemplateRecord* r = model::find_template_record(e.name);
    if (r == nullptr || r->name() != e.name) continue;
    for (const model::TemplatePlace& p : r->places.subspan(1))
      if (!has_row(p.name) && !mask_only(p.name)) out.push_back({p.name, e.run, e.slot_after});
  }
  return out;
}

// The template reset: every name a template reader builds a stator, rotor or magnet part under.
// A hole (group 4) cuts into the part there is, and ROTOR_1 and Magnet in Iron join their part
// to the machine there is. ROTOR_7 names no template; a call by that name still resets a
// complete machine before it is refused as not found.
std::vector<std::string_view> reset_names(std::span<const PreModelsEntry> entries) {
  std::vector<std::string_view> out;
  for (const PreModelsEntry& e : entries) {
    const model::TemplateRecord* r = model::find_template_record(e.name);
    if (r == nullptr || r->places.front().group == 4) continue;
    if (r->name() == "ROTOR_1" || r->name() == "Magnet in Iron") continue;
    out.push_back(e.name);
  }
  out.emplace_back("ROTOR_7");
  return out;
}

}  // namespace pre_models_names

std::span<const PreModelsEntry> pre_models_table() {
  static const std::vector<PreModelsEntry> kTable = pre_models_names::table();
  return kTable;
}

std::span<const std::string_view> pre_models_reset_names() {
  static const std::vector<std::string_view> kNames = pre_models_names::reset_names(pre_models_table());
  return kNames;
}

}  // namespace quelm::qsl
