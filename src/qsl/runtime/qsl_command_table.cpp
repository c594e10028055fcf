// The script commands, registered as globals when the context is created. A command is listed
// in `kCommands` once its computational side exists (a function may be listed under two names);
// every other name of the command set is defined too, by a function that stops the script with
// "<name> is not available in this version".
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <lua.hpp>
#include <string>
#include <vector>

#include "base/text_helpers.h"
#include "base/work_control.h"
#include "msk/mask_library.h"
#include "qsl/runtime/qsl_output.h"

#include "qsl/airgap/airgap_commands.h"
#include "qsl/commands/bcond_commands.h"
#include "qsl/commands/bcond_interval_commands.h"
#include "qsl/commands/chain_commands.h"
#include "qsl/commands/chain_copy_commands.h"
#include "qsl/commands/coupling_commands.h"
#include "qsl/commands/move_commands.h"
#include "qsl/data/dev_device_data.h"
#include "qsl/data/dev_drawing.h"
#include "qsl/data/dev_elem_data.h"
#include "qsl/data/dev_key_lists.h"
#include "qsl/data/dev_keys_at_point.h"
#include "qsl/data/dev_model_data.h"
#include "qsl/data/dev_node_data.h"
#include "qsl/data/dev_spel_data.h"
#include "qsl/data/dev_sreg_data.h"
#include "qsl/commands/dir_commands.h"
#include "qsl/commands/excitation_commands.h"
#include "qsl/commands/ts_commands.h"
#include "qsl/commands/field_calc_commands.h"
#include "qsl/commands/field_plot_commands.h"
#include "qsl/commands/graphics_commands.h"
#include "qsl/commands/loss_commands.h"
#include "qsl/commands/poc_run_commands.h"
#include "qsl/commands/macro_commands.h"
#include "qsl/commands/material_commands.h"
#include "qsl/commands/mech_commands.h"
#include "qsl/commands/therm_commands.h"
#include "qsl/commands/mech_result_commands.h"
#include "qsl/commands/mech_run_commands.h"
#include "qsl/commands/mesh_sreg_commands.h"
#include "qsl/commands/model_commands.h"
#include "qsl/runtime/qsl_raise.h"
#include "qsl/commands/output_commands.h"
#include "qsl/commands/plot_command.h"
#include "qsl/commands/problem_commands.h"
#include "qsl/commands/curve_file_commands.h"
#include "qsl/commands/stretch_condition_commands.h"
#include "qsl/runtime/qsl_commands.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_debug.h"
#include "qsl/runtime/qsl_model_bridge.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"
#include "qsl/commands/rotid_command.h"
#include "qsl/commands/turbo_commands.h"
#include "qsl/commands/winding_commands.h"

namespace quelm::qsl {

namespace {

// One row of the table. The name serves twice: as the Lua global and, stored with the function as
// its upvalue, as the name the command reports in its messages.
struct CommandEntry {
  const char* name;
  lua_CFunction function;
};

// The rows must be constant expressions, so each function is a template instance and not a
// run-time wrapper. An alias is simply a second row with the same function, as with
// `delete_mesh_se` and `delete_se_mesh`. Should one name appear in two rows, the later row would
// define the global, while qsl_command_names would list the name twice.
constexpr CommandEntry kCommands[] = {
    // Coordinates, units and picking
    {"global_unit", qsl_guarded<qsl_global_unit>},
    {"ndt", qsl_guarded<qsl_ndt>},
    {"pickdist", qsl_guarded<qsl_pickdist>},
    {"c2pr", qsl_guarded<qsl_c2pr>},
    {"c2pd", qsl_guarded<qsl_c2pd>},
    {"pr2c", qsl_guarded<qsl_pr2c>},
    {"pd2c", qsl_guarded<qsl_pd2c>},
    {"vlen", qsl_guarded<qsl_vlen>},
    {"cosys", qsl_guarded<qsl_cosys>},
    {"blow_up_wind", qsl_guarded<qsl_blow_up_wind>},
    // Node chains
    {"nc_line", qsl_guarded<qsl_nc_line>},
    {"nc_line_cont", qsl_guarded<qsl_nc_line_cont>},
    {"nc_rec", qsl_guarded<qsl_nc_rec>},
    {"nc_circle", qsl_guarded<qsl_nc_circle>},
    {"nc_circle_m", qsl_guarded<qsl_nc_circle_m>},
    // Copies of the meshed piece
    {"mirror_nodechains", qsl_guarded<qsl_mirror_nodechains>},
    {"rotate_copy_nodechains", qsl_guarded<qsl_rotate_copy_nodechains>},
    {"translate_copy_nodechains", qsl_guarded<qsl_translate_copy_nodechains>},
    // Moving one part of the meshed model against the other
    {"rotate", qsl_guarded<qsl_rotate>},
    {"displace", qsl_guarded<qsl_displace>},
    // Mesh and subregions
    {"create_mesh_se", qsl_guarded<qsl_create_mesh_se>},
    {"create_mesh_se_short", qsl_guarded<qsl_create_mesh_se_short>},
    {"create_mesh", qsl_guarded<qsl_create_mesh>},
    {"refine_mesh", qsl_guarded<qsl_refine_mesh>},
    {"delete_mesh_se", qsl_guarded<qsl_delete_mesh_se>},
    {"delete_se_mesh", qsl_guarded<qsl_delete_mesh_se>},
    {"delete_sreg", qsl_guarded<qsl_delete_sreg>},
    {"def_new_subreg", qsl_guarded<qsl_def_new_subreg>},
    {"def_new_sreg", qsl_guarded<qsl_def_new_subreg>},
    {"add_to_subreg", qsl_guarded<qsl_add_to_subreg>},
    {"add_to_sreg", qsl_guarded<qsl_add_to_subreg>},
    // Materials
    {"def_mat_fm", qsl_guarded<qsl_def_mat_fm>},
    {"def_mat_fm_nlin", qsl_guarded<qsl_def_mat_fm_nlin>},
    {"def_mat_pm", qsl_guarded<qsl_def_mat_pm>},
    {"def_mat_pm_nlin", qsl_guarded<qsl_def_mat_pm_nlin>},
    {"def_mat_pm_brfunc", qsl_guarded<qsl_def_mat_pm_brfunc>},
    {"def_mat_air", qsl_guarded<qsl_def_mat_air>},
    {"set_mat_cond", qsl_guarded<qsl_set_mat_cond>},
    {"set_mat_velo", qsl_guarded<qsl_set_mat_velo>},
    {"set_mat_perm", qsl_guarded<qsl_set_mat_perm>},
    // Windings and their circuits
    {"def_new_wdg", qsl_guarded<qsl_def_new_wdg>},
    {"def_new_bar", qsl_guarded<qsl_def_new_bar>},
    {"def_branch_of_new_wdg", qsl_guarded<qsl_def_branch_of_new_wdg>},
    {"add_branch_to_wdg", qsl_guarded<qsl_add_branch_to_wdg>},
    {"add_to_wdg", qsl_guarded<qsl_add_to_wdg>},
    {"add_to_wdg_nt", qsl_guarded<qsl_add_to_wdg_nt>},
    {"add_to_bar", qsl_guarded<qsl_add_to_bar>},
    {"change_wdg_type", qsl_guarded<qsl_change_wdg_type>},
    {"def_wdg_material", qsl_guarded<qsl_def_wdg_material>},
    {"def_wdg_material_nl", qsl_guarded<qsl_def_wdg_material_nl>},
    {"def_ext_resist", qsl_guarded<qsl_def_ext_resist>},
    {"def_cage_resist", qsl_guarded<qsl_def_cage_resist>},
    {"def_ext_source", qsl_guarded<qsl_def_ext_source>},
    {"del_all_coils", qsl_guarded<qsl_del_all_coils>},
    {"shift_windings", qsl_guarded<qsl_shift_windings>},
    // Excitation and winding groups
    {"def_curr_wdg", qsl_guarded<qsl_def_curr_wdg>},
    {"def_volt_wdg", qsl_guarded<qsl_def_volt_wdg>},
    {"def_curr_wb", qsl_guarded<qsl_def_curr_wb>},
    {"def_currdens_se", qsl_guarded<qsl_def_currdens_se>},
    {"def_currdens_sr", qsl_guarded<qsl_def_currdens_sr>},
    {"def_currdens", qsl_guarded<qsl_def_currdens>},
    {"def_new_grp", qsl_guarded<qsl_def_new_grp>},
    {"del_grp", qsl_guarded<qsl_del_grp>},
    {"del_all_grp", qsl_guarded<qsl_del_all_grp>},
    {"add_wdg_to_grp", qsl_guarded<qsl_add_wdg_to_grp>},
    {"set_ext_torque", qsl_guarded<qsl_set_ext_torque>},
    // Transient runs
    {"calc_field_ts", qsl_guarded<qsl_calc_field_ts>},
    {"calc_field_ts_dvp", qsl_guarded<qsl_calc_field_ts_dvp>},
    {"calc_field_ts_dcur", qsl_guarded<qsl_calc_field_ts_dcur>},
    {"calc_field_ts_init", qsl_guarded<qsl_calc_field_ts_init>},
    {"calc_field_ts_step", qsl_guarded<qsl_calc_field_ts_step>},
    {"calc_field_ts_finish", qsl_guarded<qsl_calc_field_ts_finish>},
    {"set_calc_mode", qsl_guarded<qsl_set_calc_mode>},
    {"calc_start_currents", qsl_guarded<qsl_calc_start_currents>},
    // Boundary conditions
    {"del_bcond", qsl_guarded<qsl_del_bcond>},
    {"def_bcond", qsl_guarded<qsl_def_bcond>},
    {"def_bcond_tp", qsl_guarded<qsl_def_bcond_tp>},
    {"def_bcond_vpo", qsl_guarded<qsl_def_bcond_vpo>},
    {"def_bcond_vpc", qsl_guarded<qsl_def_bcond_vpc>},
    {"def_bcond_to", qsl_guarded<qsl_def_bcond_to>},
    {"def_bcond_tc", qsl_guarded<qsl_def_bcond_tc>},
    {"def_bcond_inf", qsl_guarded<qsl_def_bcond_inf>},
    {"def_bcond_int_to", qsl_guarded<qsl_def_bcond_int_to>},
    {"def_bcond_int_tc", qsl_guarded<qsl_def_bcond_int_tc>},
    {"def_bcond_int_do", qsl_guarded<qsl_def_bcond_int_do>},
    {"def_bcond_int_dxo", qsl_guarded<qsl_def_bcond_int_dxo>},
    {"def_bcond_int_dyo", qsl_guarded<qsl_def_bcond_int_dyo>},
    {"def_bcond_int_dro", qsl_guarded<qsl_def_bcond_int_dro>},
    {"def_bcond_int_dphio", qsl_guarded<qsl_def_bcond_int_dphio>},
    {"def_bcond_do", qsl_guarded<qsl_def_bcond_do>},
    {"def_bcond_dxo", qsl_guarded<qsl_def_bcond_dxo>},
    {"def_bcond_dyo", qsl_guarded<qsl_def_bcond_dyo>},
    {"def_bcond_dro", qsl_guarded<qsl_def_bcond_dro>},
    {"def_bcond_dphio", qsl_guarded<qsl_def_bcond_dphio>},
    {"def_nccond_to", qsl_guarded<qsl_def_nccond_to>},
    {"def_nccond_tc", qsl_guarded<qsl_def_nccond_tc>},
    {"def_nccond_do", qsl_guarded<qsl_def_nccond_do>},
    {"def_nccond_dxo", qsl_guarded<qsl_def_nccond_dxo>},
    {"def_nccond_dyo", qsl_guarded<qsl_def_nccond_dyo>},
    {"def_nccond_dro", qsl_guarded<qsl_def_nccond_dro>},
    {"def_nccond_dphio", qsl_guarded<qsl_def_nccond_dphio>},
    // Model, files and macros
    {"new_model", qsl_guarded<qsl_new_model>},
    {"new_model_force", qsl_guarded<qsl_new_model_force>},
    {"load_model", qsl_guarded<qsl_load_model>},
    {"save_model", qsl_guarded<qsl_save_model>},
    {"close_model", qsl_guarded<qsl_close_model>},
    {"search_mcv_file", qsl_guarded<qsl_search_mcv_file>},
    {"connect_models", qsl_guarded<qsl_connect_models>},
    {"pre_models", qsl_guarded<qsl_pre_models>},
    {"run_models", qsl_guarded<qsl_run_models>},
    {"post_models", qsl_guarded<qsl_post_models>},
    // Data exchange with a coupled field program
    {"QLM_Get_MCName", qsl_guarded<qsl_qlm_get_mc_name>},
    {"QLM_GetData_FET", qsl_guarded<qsl_qlm_getdata_fet>},
    {"QLM_SetData_FET", qsl_guarded<qsl_qlm_setdata_fet>},
    {"QLM_Get_NonlinMat", qsl_guarded<qsl_qlm_get_nonlinmat>},
    {"QDC_Calc_MagVoltage", qsl_guarded<qsl_qdc_calc_magvoltage>},
    {"chdir", qsl_guarded<qsl_chdir>},
    {"set_dir", qsl_guarded<qsl_set_dir>},
    {"set_dir_by_type", qsl_guarded<qsl_set_dir_by_type>},
    // Problem state, calculations and results
    {"state_of_problem", qsl_guarded<qsl_state_of_problem>},
    {"meshing", qsl_guarded<qsl_meshing>},
    {"force_torque", qsl_guarded<qsl_force_torque>},
    {"induc_xy", qsl_guarded<qsl_induc_xy>},
    {"getval", qsl_guarded<qsl_getval>},
    {"calc_field_single", qsl_guarded<qsl_calc_field_single>},
    {"calc_field_multi", qsl_guarded<qsl_calc_field_multi>},
    {"calc_demag", qsl_guarded<qsl_calc_demag>},
    {"set_parameters", qsl_guarded<qsl_set_parameters>},
    {"read_poc_file", qsl_guarded<qsl_read_poc_file>},
    {"update_curr_pos", qsl_guarded<qsl_update_curr_pos>},
    {"flux_winding_wk", qsl_guarded<qsl_flux_winding_wk>},
    {"calc_symm", qsl_guarded<qsl_calc_symm>},
    {"calc_noLoadCrv", qsl_guarded<qsl_calc_noLoadCrv>},
    {"del_nc_single", qsl_guarded<qsl_del_nc_single>},
    {"recalc_mag_curve", qsl_guarded<qsl_recalc_mag_curve>},
    {"read_mag_curve_data", qsl_guarded<qsl_read_mag_curve_data>},
    // Model data by key or location
    {"get_node_data", qsl_guarded<qsl_get_node_data>},
    {"set_node_data", qsl_guarded<qsl_set_node_data>},
    {"get_elem_data", qsl_guarded<qsl_get_elem_data>},
    {"set_elem_data", qsl_guarded<qsl_set_elem_data>},
    {"get_spel_data", qsl_guarded<qsl_get_spel_data>},
    {"set_spel_data", qsl_guarded<qsl_set_spel_data>},
    {"get_sreg_data", qsl_guarded<qsl_get_sreg_data>},
    {"set_sreg_data", qsl_guarded<qsl_set_sreg_data>},
    {"get_wdg_data", qsl_guarded<qsl_get_wdg_data>},
    {"get_dev_data", qsl_guarded<qsl_get_dev_data>},
    {"set_dev_data", qsl_guarded<qsl_set_dev_data>},
    {"get_mod_data", qsl_guarded<qsl_get_mod_data>},
    {"get_sim_data", qsl_guarded<qsl_get_sim_data>},
    {"set_sim_data", qsl_guarded<qsl_set_sim_data>},
    {"clear_fe_results", qsl_guarded<qsl_clear_fe_results>},
    // Keys at a point and key lists
    {"get_elem_key", qsl_guarded<qsl_get_elem_key>},
    {"get_spel_key", qsl_guarded<qsl_get_spel_key>},
    {"get_sreg_key", qsl_guarded<qsl_get_sreg_key>},
    {"get_wdg_key", qsl_guarded<qsl_get_wdg_key>},
    {"get_node_key", qsl_guarded<qsl_get_node_key>},
    {"get_elem_keys", qsl_guarded<qsl_get_elem_keys>},
    {"get_spel_keys", qsl_guarded<qsl_get_spel_keys>},
    {"get_sreg_keys", qsl_guarded<qsl_get_sreg_keys>},
    {"get_wdg_keys", qsl_guarded<qsl_get_wdg_keys>},
    {"get_node_keys", qsl_guarded<qsl_get_node_keys>},
    // Air-gap field from node potentials
    {"evalBNP_fourcoeff", qsl_guarded<qsl_evalBNP_fourcoeff>},
    {"evalBNP_Avecpot", qsl_guarded<qsl_evalBNP_Avecpot>},
    {"evalBNP_vecpot", qsl_guarded<qsl_evalBNP_vecpot>},
    {"evalBNP_Ainduc", qsl_guarded<qsl_evalBNP_Ainduc>},
    {"evalBNP_induc", qsl_guarded<qsl_evalBNP_induc>},
    {"evalBNP_Aforcedens", qsl_guarded<qsl_evalBNP_Aforcedens>},
    {"evalBNP_forcedens", qsl_guarded<qsl_evalBNP_forcedens>},
    {"evalBNP_forcetorq", qsl_guarded<qsl_evalBNP_forcetorq>},
    {"evalBNP_init", qsl_guarded<qsl_evalBNP_init>},
    {"evalBNP_step", qsl_guarded<qsl_evalBNP_step>},
    {"evalBNP_close", qsl_guarded<qsl_evalBNP_close>},
    // Drawing of model entities
    {"draw_elem", qsl_guarded<qsl_draw_elem>},
    {"draw_spel", qsl_guarded<qsl_draw_spel>},
    {"draw_sreg", qsl_guarded<qsl_draw_sreg>},
    {"draw_wdg", qsl_guarded<qsl_draw_wdg>},
    // Graphics window and picture files
    {"grf_clear", qsl_guarded<qsl_grf_clear>},
    {"draw_spels", qsl_guarded<qsl_draw_spels>},
    {"draw_ndchns", qsl_guarded<qsl_draw_ndchns>},
    {"draw_mesh_edge", qsl_guarded<qsl_draw_mesh_edge>},
    {"grf_flush", qsl_guarded<qsl_grf_flush>},
    {"adapt_window", qsl_guarded<qsl_adapt_window>},
    {"point", qsl_guarded<qsl_point>},
    {"line", qsl_guarded<qsl_line>},
    {"text", qsl_guarded<qsl_text>},
    {"plot", qsl_guarded<qsl_plot>},
    {"save_metafile", qsl_guarded<qsl_save_metafile>},
    {"export_results_1D", qsl_guarded<qsl_export_results_1d>},
    {"field_lines", qsl_guarded<qsl_field_lines>},
    {"color_gradation", qsl_guarded<qsl_color_gradation>},
    // Static mechanics: loads, press-fit overlaps, materials and temperatures of regions, the
    // calculation and its displacements
    {"set_node_force", qsl_guarded<qsl_set_node_force>},
    {"set_surface_pressure", qsl_guarded<qsl_set_surface_pressure>},
    {"set_force_density", qsl_guarded<qsl_set_force_density>},
    {"set_speed", qsl_guarded<qsl_set_speed>},
    {"del_forces", qsl_guarded<qsl_del_forces>},
    {"set_overlap", qsl_guarded<qsl_set_overlap>},
    {"get_surface_forces", qsl_guarded<qsl_get_surface_forces>},
    {"def_mat_mech", qsl_guarded<qsl_def_mat_mech>},
    {"def_temp_mech", qsl_guarded<qsl_def_temp_mech>},
    {"def_temp_therm", qsl_guarded<qsl_def_temp_therm>},
    {"calc_mech_displ", qsl_guarded<qsl_calc_mech_displ>},
    // Thermal analysis
    {"calc_therm_field", qsl_guarded<qsl_calc_therm_field>},
    {"calc_therm_field_tstep", qsl_guarded<qsl_calc_therm_field_tstep>},
    {"def_mat_therm", qsl_guarded<qsl_def_mat_therm>},
    {"def_insulation", qsl_guarded<qsl_def_insulation>},
    {"def_heat_transfer", qsl_guarded<qsl_def_heat_transfer>},
    {"def_loss_density", qsl_guarded<qsl_def_loss_density>},
    {"def_losses", qsl_guarded<qsl_def_losses>},
    {"import_losses_from_quelm_dc", qsl_guarded<qsl_import_losses_from_quelm_dc>},
    {"temperature_xy", qsl_guarded<qsl_temperature_xy>},
    {"hotspot", qsl_guarded<qsl_hotspot>},
    {"get_heat_flow_dens", qsl_guarded<qsl_get_heat_flow_dens>},
    {"get_heat_flow_line", qsl_guarded<qsl_get_heat_flow_line>},
    {"get_heat_flow_nodechain", qsl_guarded<qsl_get_heat_flow_nodechain>},
    {"color_gradation_th", qsl_guarded<qsl_color_gradation_th>},
    {"get_node_displacement", qsl_guarded<qsl_get_node_displacement>},
    {"get_mean_displacement", qsl_guarded<qsl_get_mean_displacement>},
    {"get_min_displacement", qsl_guarded<qsl_get_min_displacement>},
    {"get_max_displacement", qsl_guarded<qsl_get_max_displacement>},
    {"get_displacement_limits", qsl_guarded<qsl_get_displacement_limits>},
    {"calc_mech_pressfit", qsl_guarded<qsl_calc_mech_pressfit>},
    {"calc_mech_pressfit_sfm", qsl_guarded<qsl_calc_mech_pressfit>},
    {"calc_mech_pressfit_ftm", qsl_guarded<qsl_calc_mech_pressfit_ftm>},
    {"calc_mech_extended", qsl_guarded<qsl_calc_mech_extended>},
    {"calc_mech_extended_sfm", qsl_guarded<qsl_calc_mech_extended>},
    {"calc_mech_extended_ftm", qsl_guarded<qsl_calc_mech_extended_ftm>},
    {"calc_mech_eigenvalue", qsl_guarded<qsl_calc_mech_eigenvalue>},
    {"get_eigenfrequency", qsl_guarded<qsl_get_eigenfrequency>},
    {"draw_eigenform", qsl_guarded<qsl_draw_eigenform>},
    {"movie_of_eigenform", qsl_guarded<qsl_movie_of_eigenform>},
    {"export_eigenvectors", qsl_guarded<qsl_export_eigenvectors>},
    {"get_tension_me", qsl_guarded<qsl_get_tension_me>},
    {"get_tension_limits_me", qsl_guarded<qsl_get_tension_limits_me>},
    {"get_joint_compr", qsl_guarded<qsl_get_joint_compr>},
    {"get_min_joint_compr", qsl_guarded<qsl_get_min_joint_compr>},
    {"get_max_joint_compr", qsl_guarded<qsl_get_max_joint_compr>},
    {"draw_joint_compr", qsl_guarded<qsl_draw_joint_compr>},
    {"color_tension_me", qsl_guarded<qsl_color_tension_me>},
    {"color_displacement", qsl_guarded<qsl_color_displacement>},
    // Output and control
    {"print", qsl_guarded<qsl_print_command>},
    {"publish", qsl_guarded<qsl_publish>},
    {"sandbox", qsl_guarded<qsl_sandbox>},
    // The turbogenerator part
    {"turbo_dat", qsl_guarded<qsl_turbo_dat>},
    {"turbo_model", qsl_guarded<qsl_turbo_model>},
    {"turbo_start", qsl_guarded<qsl_turbo_start>},
    // The rotor identification
    {"rotor_identification", qsl_guarded<qsl_rotor_identification>},
    // Script debugging
    {"stop", qsl_guarded<qsl_stop>},
    {"sleep", qsl_guarded<qsl_sleep>},
    {"set_break", qsl_guarded<qsl_set_break>},
};

// The names of the command set whose computational side this build does not have yet.
constexpr std::array<const char*, 0> kNotAvailable{};

// A command of `kNotAvailable`: a script error that names it (upvalue 1).
int qsl_not_available(lua_State* L) {
  // The upvalue is the name stored by qsl_push_not_available; the word "command" stands in when
  // the function has no text there. The function has no return statement of its own and relies on
  // qsl_error to leave it.
  const char* name = lua_tostring(L, lua_upvalueindex(1));
  qsl_error(L, std::string(name ? name : "command") + " is not available in this version");
}

// The error value used when there is no message to give. qsl_defer_exception also compares its
// final text with it, to tell a real message from a plain stop.
const char* const kHaltMarker = "QSL...halt";


// What an argument's number is: none, finite within the 4-byte reals the model keeps its
// values in, not finite, or finite beyond them (a 4-byte field would hold an infinity).
enum class ArgumentNumber { None, Fits, NotFinite, Beyond };

// Classifies one stack slot without changing the stack. `value` is left untouched for types other
// than number and string, and is 0 for a string that is no number, so it is meaningful only when
// the result is not None.
ArgumentNumber argument_number(lua_State* L, int index, lua_Number& value) {
  const int type = lua_type(L, index);
  // Strings are let through because Lua converts numeric text: the argument "1e39" is judged like
  // the number 1e39, while "abc" fails the conversion below and counts as None.
  if (type != LUA_TNUMBER && type != LUA_TSTRING) return ArgumentNumber::None;
  int is_number = 0;
  value = lua_tonumberx(L, index, &is_number);
  if (is_number == 0) return ArgumentNumber::None;
  // Tested before the range, because a NaN compares false with everything and would otherwise pass
  // as Fits, and an infinity would be reported as Beyond.
  if (!std::isfinite(value)) return ArgumentNumber::NotFinite;
  // The limit is about 3.4e38 and applies to the magnitude, so 1e39 and -1e39 are both Beyond
  // although a double holds them easily. The limit itself still fits.
  if (std::fabs(value) > std::numeric_limits<float>::max()) return ArgumentNumber::Beyond;
  return ArgumentNumber::Fits;
}

// The first number of an argument that is not finite or beyond a 4-byte real; a table is
// looked at one level deep (the option tables of the commands).
ArgumentNumber argument_fault(lua_State* L, int index, lua_Number& value) {
  // The argument itself comes first. After a fault `value` holds the offending number, which the
  // callers put into their message. An argument that is no number at all is no fault here and ends
  // as Fits.
  const ArgumentNumber own = argument_number(L, index, value);
  if (own == ArgumentNumber::NotFinite || own == ArgumentNumber::Beyond) return own;
  // Nil, booleans, functions and ordinary text all leave here; whether a command accepts such a
  // type is not decided by this check.
  if (lua_type(L, index) != LUA_TTABLE) return ArgumentNumber::Fits;
  ArgumentNumber found = ArgumentNumber::Fits;
  // A nil key starts the traversal. `index` must be an absolute position, because the key and
  // value pushed from here on would shift what a negative index refers to.
  lua_pushnil(L);
  while (lua_next(L, index) != 0) {
    // The field's value is on top of the stack. A nested table gives None and is passed over,
    // which keeps the search at one level. The conversion leaves the stack slot as it is, so the
    // traversal is not disturbed.
    const ArgumentNumber field = argument_number(L, lua_gettop(L), value);
    // Removes the value but keeps the key, which the next lua_next call needs to find its place.
    lua_pop(L, 1);
    if (field == ArgumentNumber::NotFinite || field == ArgumentNumber::Beyond) {
      found = field;
      // Leaving early means the key is still on the stack and has to be removed here; when the
      // traversal runs to its end, lua_next has already taken it off. Either way the stack is as
      // high as on entry. Lua fixes no order for the fields, so with several bad ones any of them
      // may be the one found.
      lua_pop(L, 1);
      break;
    }
  }
  return found;
}

}  // namespace

// Marks the command as the running one for the lifetime of the object. The previous name is saved
// in `outer_` before the body overwrites it, so a command started while another is running does
// not lose the outer name.
QslCommandScope::QslCommandScope(lua_State* L) : outer_(qsl_state().running_command) {
  // The name it was registered with; a function registered without one names no command.
  const char* name = lua_tostring(L, lua_upvalueindex(1));
  // A null pointer must not be assigned to the name, hence the empty text for a function that has
  // no name in its first upvalue.
  qsl_state().running_command = name != nullptr ? name : "";
}

// Puts the outer name back. Scopes have to end in the reverse order of their creation, which holds
// for local objects.
QslCommandScope::~QslCommandScope() { qsl_state().running_command = std::move(outer_); }

// Leaves one function on the stack, which the caller has to store or pop. Lua makes its own copy
// of `name`, so the caller's text need not outlive the call.
void qsl_push_not_available(lua_State* L, const char* name) {
  lua_pushstring(L, name);
  // Takes the name off the stack as upvalue 1, the same place the real commands keep theirs, so
  // both qsl_not_available and QslCommandScope find it there.
  lua_pushcclosure(L, qsl_guarded<qsl_not_available>, 1);
}

// Fills the globals in two passes, the working commands first. A name present in both tables would
// therefore end up as the unavailable one.
void qsl_register_commands(lua_State* L) {
  // Each command keeps the name it is called by, for the texts of the argument checks.
  for (const CommandEntry& c : kCommands) {
    // Each row gets a closure of its own, so a function with two names reports the one the script
    // used: a call of `delete_se_mesh` is not reported as `delete_mesh_se`, although both run the
    // same code.
    lua_pushstring(L, c.name);
    lua_pushcclosure(L, c.function, 1);
    lua_setglobal(L, c.name);
  }
  // Does nothing while the array has length 0. The length is part of the array's type, so it has
  // to grow together with the names put into it.
  for (const char* name : kNotAvailable) {
    qsl_push_not_available(L, name);
    lua_setglobal(L, name);
  }
}

// Copies the names into strings; the result is empty as long as `kNotAvailable` is.
std::vector<std::string> qsl_unavailable_commands() {
  return {std::begin(kNotAvailable), std::end(kNotAvailable)};
}

// Gives the names in table order, not sorted, with aliases as entries of their own. Names from
// `kNotAvailable` are not included; qsl_unavailable_commands gives those.
std::vector<std::string> qsl_command_names() {
  std::vector<std::string> names;
  names.reserve(std::size(kCommands));
  for (const CommandEntry& c : kCommands) names.emplace_back(c.name);
  return names;
}

// Looks at the arguments from left to right and raises a script error for the first one with a
// fault. A fault inside a table is reported with the number of the argument only, not with the
// field. In a call with the arguments (1, {w = 1e39}) the message names argument 2 and shows the
// number found in `w`.
void qsl_check_arguments(lua_State* L) {
  // Counted before anything else is pushed, so that slots 1 to `args` are exactly what the script
  // passed. They are also absolute positions, as argument_fault requires.
  const int args = lua_gettop(L);
  for (int i = 1; i <= args; ++i) {
    lua_Number value = 0;
    const ArgumentNumber fault = argument_fault(L, i, value);
    const std::string head = qsl_command_name(L) + "(), argument " + std::to_string(i);
    // The number is left out of this message and shown only in the next one, where it is finite.
    if (fault == ArgumentNumber::NotFinite) qsl_error(L, head + " is not a finite number");
    if (fault == ArgumentNumber::Beyond)
      qsl_error(L, head + " (" + number_text(value) + ") lies beyond the largest 4-byte real (" +
                       number_text(std::numeric_limits<float>::max()) + ")");
  }
}

// Goes one level deeper than qsl_check_arguments, for a field that is itself a table. With {pts =
// {1, 1e39}} that check sees only that `pts` is no number and passes over it; here `pts` is
// fetched and its own entries are examined, so 1e39 is found. `arg` goes into the message as
// given, so a positive argument number is needed for a readable text.
void qsl_check_field_numbers(lua_State* L, int arg, const char* key) {
  // Made absolute so that the position stays right whatever is pushed later. An argument that is
  // not a table has no fields and is accepted without a message.
  const int table = lua_absindex(L, arg);
  if (lua_type(L, table) != LUA_TTABLE) return;
  lua_getfield(L, table, key);
  lua_Number value = 0;
  ArgumentNumber fault = ArgumentNumber::Fits;
  // A missing key gives nil and stays at Fits. A plain number in the field is not judged here,
  // since qsl_check_arguments already covers that level.
  if (lua_type(L, -1) == LUA_TTABLE) fault = argument_fault(L, lua_gettop(L), value);
  // Removes the fetched field before any error is raised, so the stack is unchanged when the
  // function returns.
  lua_pop(L, 1);
  const std::string head =
      qsl_command_name(L) + "(), argument " + std::to_string(arg) + ", field " + key;
  if (fault == ArgumentNumber::NotFinite) qsl_error(L, head + " is not a finite number");
  if (fault == ArgumentNumber::Beyond)
    qsl_error(L, head + " (" + number_text(value) + ") lies beyond the largest 4-byte real (" +
                     number_text(std::numeric_limits<float>::max()) + ")");
}

// Turns the collected limit stops into warnings, so the script goes on. Every stop is warned about
// and counted, but only the status of the first is returned. Two stops with statuses 3 and 5 give
// two warnings, raise `limit_stops` by 2 and return 3; without stops the result is 0.
int qsl_report_limit_stops(lua_State* L) {
  const std::vector<LimitStop> stops = take_limit_stops();
  if (stops.empty()) return 0;
  // In any run mode but the interactive one, the warnings go to stderr as well as through
  // qsl_warning.
  const bool unattended = msk::msk_get_mode() != msk::kRunInteractive;
  for (const LimitStop& stop : stops) {
    const std::string text = qsl_command_name(L) + "(), " + stop.text;
    qsl_warning(L, text);
    if (unattended) std::fprintf(stderr, "WARNING: %s\n", text.c_str());
    ++qsl_state().limit_stops;
  }
  // One flush after the loop covers all the warnings written to stderr.
  std::fflush(stderr);
  return stops.front().status;
}

// Ends the command with a script error if any failure was recorded. All the failures go into a
// single error, because the first one raised would stop the command and hide the others.
void qsl_report_failures(lua_State* L) {
  const std::vector<WorkFailure> failures = take_failures();
  if (failures.empty()) {
    // The held messages are logged only when nothing failed; with failures, the error text takes
    // over the reporting.
    qsl_log_held_messages();
    return;
  }
  std::string text;
  // The separator is put in front of a text only when something precedes it, so the failures "a"
  // and "b" give "a; b" and a single failure stays as it is.
  for (const WorkFailure& failure : failures) text += (text.empty() ? "" : "; ") + failure.text;
  qsl_arg_error(L, text);
}

// Handles memory exhaustion only: for any other exception it returns without effect, and the
// caller has to deal with `caught` itself. `caught` must hold an exception, because rethrowing a
// null pointer is undefined.
void qsl_raise_out_of_memory(lua_State* L, const std::exception_ptr& caught) {
  try {
    // An exception_ptr cannot be asked for its type, so the exception is thrown again and sorted
    // by the handlers. The first handler is empty on purpose: it lets std::bad_alloc continue to
    // the code below.
    std::rethrow_exception(caught);
  } catch (const std::bad_alloc&) {
  } catch (...) {
    return;
  }
  // Reached only for std::bad_alloc, and outside the handlers, so the script error does not leave
  // through a catch block. A stage called "solver" would give "out of memory in the solver".
  const std::string stage = take_failed_stage();
  qsl_arg_error(L, stage.empty() ? std::string("out of memory") : "out of memory in the " + stage);
}

// Returns at once when no close is pending. Otherwise the script is stopped at this point, and the
// CloseRequest waits in `pending_exception` until qsl_raise_pending_exception throws it.
void qsl_check_close_request(lua_State* L) {
  if (close_pending()) qsl_defer_exception(L, std::make_exception_ptr(CloseRequest{}));
}

// Does not return. The exception is kept in the shared state while a Lua error unwinds the script,
// so it need not travel through the interpreter. A script that catches the error with pcall does
// not remove the pending exception.
void qsl_defer_exception(lua_State* L, std::exception_ptr exception) {
  // With a null pointer an exception stored earlier stays pending, and the error value is then the
  // plain halt marker.
  if (exception) qsl_state().pending_exception = exception;
  // The error value tells the script what failed (the run still ends with the exception); an
  // exit or a close request has no text to tell.
  std::string value = kHaltMarker;
  if (exception) {
    try {
      // Thrown and caught on the spot only to read the message. An exception of another type, or
      // one with an empty message, leaves the halt marker in `value`.
      std::rethrow_exception(exception);
    } catch (const Exception& e) {
      if (!e.message().empty()) value = e.message();
    } catch (...) {
    }
  }
  // Recorded only for a real message, so a stop without a text does not overwrite a message
  // reported before.
  if (value != kHaltMarker) qsl_state().reported_error = value;
  // Lua copies the text with its full length, so the error value does not depend on the local
  // string.
  lua_pushlstring(L, value.data(), value.size());
  lua_error(L);
  std::terminate();  // lua_error does not return
}

// Tests without taking the exception, so it can be asked repeatedly before
// qsl_raise_pending_exception or qsl_clear_pending_exception.
bool qsl_exception_pending() { return static_cast<bool>(qsl_state().pending_exception); }

// Gives the stored exception back to C++ code with its original type. It belongs after the Lua
// call has returned, where no interpreter frames lie between the throw and its handler.
void qsl_raise_pending_exception() {
  std::exception_ptr e = qsl_state().pending_exception;
  if (!e) return;
  // The state is emptied first because the next line never returns; otherwise the same exception
  // would still be pending for a later run. The local copy keeps it alive until it is thrown.
  qsl_state().pending_exception = nullptr;
  std::rethrow_exception(e);
}

// Discards the pending exception without throwing it; `reported_error` keeps its text.
void qsl_clear_pending_exception() { qsl_state().pending_exception = nullptr; }

}  // namespace quelm::qsl
