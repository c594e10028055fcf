// `init_defaults`: the control, solver, machine, magnet, loss and material defaults, and the
// order of all steps (the result, drawing and template parts are in default_state_results.cpp).
#include "store/defaults/default_state.h"

#include <algorithm>

#include "store/defaults/main_settings.h"
#include "base/zeroed_column.h"
#include "base/program_state.h"
#include "base/control_state.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/run_report.h"
#include "model/materials/loss_data.h"
#include "base/machine_param.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/solver/solver_control.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "store/modelfile/param_file.h"
#include "store/buffers/work_buffer_frame.h"
#include "model/templates/cad_param_table.h"
#include "model/materials/curve_data.h"
#include "model/windings/machine_data.h"
#include "model/windings/winding_tables.h"
#include "model/materials/magnet_defaults.h"
#include "model/regions/magnet_scan.h"
#include "model/materials/material_state.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_key_curves.h"
#include "model/materials/mech_model_data.h"
#include "model/materials/mech_therm_data.h"
#include "model/mesh/mesh_settings.h"
#include "model/db/model_scans.h"
#include "model/templates/sp_rotor_common.h"
#include "model/regions/superel_state.h"
#include "grf/view_state.h"

namespace quelm::store {

namespace {

// The first five node lists, their counts and the total; the other lists keep their values.
void clear_mech_node_lists() {
  model::MechNodeLists& m = *state().model.mech_nodes;
  for (int k = 0; k < 5; ++k) {
    m.clear_list(k);
    m.counts[static_cast<std::size_t>(k)] = 0;
  }
  m.total = 0;
}

void set_control_defaults() {
  ProgramState& s = state();
  ControlState& c = *s.base.control;
  c.coord_system = kCoordPolar;
  c.device = kDevicePointer;
  c.field_freq = 0.0f;
  c.ndchn_with_nodes = 1;
  c.elem_order_flag = 1;
  c.mesh_order_setting = 1;
  c.ndchn_order_flag = 1.0f;
  c.order_word = 1;
  c.model_part_idx = 0;
  c.fe_contr_flag = 0;
  c.rotate_base_saved = 0;
  s.model.mesh->tri_pair_switch = 0;
  s.model.mesh->bcond_valid = 0;

  model::SuperelState& se = *s.model.superel;
  se.bnd_chain_check_flag = 0;
  se.quad_slim_ratio = 0.12f;
  se.move_outside = 0;

  io::FileDirTable& dirs = *s.io.file_dir_table;
  dirs.model_file_form = io::kFileFormBinary;
  dirs.model_input_form = io::kFileFormBinary;
  dirs.data_input_form = io::kFileFormBinary;
  dirs.data_output_form = io::kFileFormBinary;

  s.grf.view->graphics_on = 1;
  s.io.model_file->reserved_ints = {1, 1};
  s.io.model_file->wrkbuf_saved.fill(0);
  forget_held_snapshots();
  s.io.file_units->list_open = 0;
}

void set_solver_defaults() {
  ProgramState& s = state();
  calc::SolverControl& sc = *s.calc.solver;
  sc.maxit = 300;
  sc.maxit_word = 1;
  sc.nonlin_mode = 0;
  sc.init_mode = 0;
  sc.maxcop = 0.0001f;
  sc.permode = 0;
  sc.reflim = 2;
  sc.relax_fact = 0.2f;
  sc.relax_words = {0, 0, 0};
  sc.menu_tolerances = {0.001f, 0.0009f};
  sc.glblim = 0.01f;
  sc.errcri = 2;
  sc.refine = 0;
  sc.drwmod = 0;
  sc.watch_element = 0;
  sc.watch_flag = 0;
  // Field-menu parameter A and the air-gap element order start at the values the parameter
  // and model files give back for them (the parameter file reads A outside 0.01..2000 as 10,
  // the model file an air-gap order 0 as 1), not at 0: a new model saved and opened again is
  // then the model that was saved, byte for byte.
  sc.field_menu_a = 10.0f;
  sc.field_menu_b = 1.0f;
  sc.ac_solution_word = 1.0f;

  calc::FeContrData& fc = *s.calc.fe_contr;
  fc.num_nonl_it = 300.0f;
  fc.error_perm = 0.01f;
  fc.perm_mode = 0.0f;
  fc.intern_bndc = 0.0f;
  fc.name_bch_log = 0.0f;
  fc.log_result_name = 0;  // `result_name_dialog`
  fc.b_min = 0.0f;
  fc.allow_demagn = 0.0f;
  fc.st_size_move = 0.0f;
  fc.el_order_ag = 1.0f;

  *s.calc.nonlin = calc::NonlinState{};
  s.calc.nonlin->norm = 1.0f;
}

void set_machine_defaults() {
  ProgramState& s = state();
  MachineParam& m = *s.base.machine;
  m.num_pol_pair = 0;
  m.npols_gen = 1;
  m.arm_length = 1.0f;
  // Parallel windings start at 1, not 0: the parameter file reads any count outside 2..2000
  // back as 1, so that a new model with 0 would not come back as it was saved, and a machine
  // of 0 parallel windings would carry no current.
  m.num_par_wdgs = 1.0f;
  m.speed = 3000.0f;
  m.skew_angle = 0.0f;
  m.nskew = 0;
  m.fc_radius = 0.0f;
  m.fc_radius2 = 0.0f;
  m.tot_num_slot = 12;
  m.num_slots_gen = 3;
  m.num_coil_sides = 0;
  m.num_phases = 3;
  m.num_wdg_layers = 1;
  m.move_period = 0.0f;
  m.model_factor = 1.0f;
  m.sim_flag = 1;
  m.omega = 314.15927f;  // 100 pi
  m.conductivity = 5.6e7f;
  m.calc_mode = 0;
  m.induction_value = 230.0f;
  m.asyn_bar_length = 0.0f;

  s.base.motor_sim->first_word = 0.0f;
  s.base.motor_sim->sim_word = 0.0f;

  ParamFileWords& p = *s.store.param_words;
  p.code_a = 1;
  p.code_b = 1;
  p.calc_word = 0;
}

void set_magnet_defaults() {
  ProgramState& s = state();
  CtrlWordBlock& w = s.base.control->ctrl_word_block;
  w.set_real(kWordFactor1, 1.0f);
  w.set_real(kWordFactor2, 1.0f);
  w.set_real(model::kWordMagnetPerm, 1.05f);
  for (std::size_t n : {3, 5, 7}) w.set_integer(n, 1);
  for (std::size_t n :
       {4, 6, 8, 9, 11, 16, 26, 27, 28, 29, 33, 38, 39, 40, 41, 43, 47, 49, 56, 59, 60, 61})
    w.set_integer(n, 0);
  w.set_integer(kWordMoveFlag, 1);         // the positions move the part
  w.set_integer(kWordMoveOuterRegion, 0);  // the part inside the move path moves
  w.set_real(kWordMeshFactor, 1.0f);
  w.set_real(kWordThermValue1, 7.6f);
  w.set_real(kWordThermValue2, 100.0f);
  w.set_integer(kWordFastPmFlag, 1);
  w.set_real(kWordMagnTemp, 20.0f);
  w.set_real(kWordMagnLossValue, 22.507904f);
  w.set_real(kWordMagnValue, 5.0f);
  w.set_real(kWordMagnLossFactor, 1.0f);
  w.set_real(kWordMagnLength, kMagnLengthStart);
  w.set_real(kWordMagnCond, -10.0f);
  w.set_integer(kWordMaterialsFlag, 1);
  w.set_real(kWordMagnWeight, 7.6f);
  w.set_real(model::kWordMinMagnetReluc, 1.0f / 1.05f);
  w.set_integer(kWordModelFileWord, 2);
  w.set_integer(kWordWindingWord, 3);

  model::MagnetDefaults& m = *s.model.magnet;
  m.remanence = 1.2f;
  m.temp_factor = 1.0f;
  m.temp_factor_2 = 1.0f;
  m.temcoefbr = -0.1f;
  m.temcoefhc = -0.1f;
  m.remanence_menu = {0.4f, 1.05f, 1.05f};
  m.contemp = 20.0f;
  m.zero_word = 0.0f;
  m.spconweight = 7.6f;
  m.conrelperm = 100.0f;
  m.relconlength = 100.0f;
  m.conduct = 1.0e7f;
  m.seg_width = 0.0f;
}

// Sets the entries of the curve keys 1..20.
void fill_keys(model::McKeyCurves::PerKey& per_key, float value) {
  std::fill(per_key.begin() + 1, per_key.end(), value);
}

void set_curve_slot_defaults() {
  ProgramState& s = state();
  model::CurveSettings& cs = *s.model.curves;
  cs.file_words[0].fill(50.0f);
  cs.file_words[1].fill(1.5f);
  // The loss tables of the curve keys start empty, the loss model with its start values.
  model::McKeyCurves& k = *s.model.mc_key_curves;
  k.mck_nfreq.fill(0);
  k.mck_nind.fill(0);
  k.mck_loss_ind = {};
  k.mck_loss_freq = {};
  fill_column(k.mck_loss, model::McKeyCurves::LossTable{});
  k.mck_loss_ok.fill(false);
  fill_keys(k.mck_base_freq, 50.0f);
  fill_keys(k.mck_base_ind, 1.5f);
  fill_keys(k.mck_ch, 2.0f);
  fill_keys(k.mck_cw, 3.0f);
  fill_keys(k.mck_hyst_fcoef, 1.0f);
  fill_keys(k.mck_eddy_fcoef, 1.0f);
  fill_keys(k.mck_ind_coef, 2.0f);
  fill_keys(k.mck_spec_weight, 7.65f);
  fill_keys(k.mck_js_all, 2.15f);
  fill_keys(k.mck_fillf, 1.0f);
  cs.menu_values = {50.0f, 1.5f, 3.5f};
  cs.material_value = 1000.0f;
  cs.material_word = 4;
}

// The machine data of the winding layout, the magnet scan and the material proposals.
void set_machine_data_defaults() {
  ProgramState& s = state();
  *s.model.machine_data = model::MachineData{};
  s.model.machine_data->model_period_factor = 1.0f;
  *s.model.magnet_scan = model::MagnetScan{};
  *s.model.motion_scan = model::MotionScan{};
  *s.model.materials = model::MaterialState{};
  s.model.materials->loss_freq_factor = 1.0f;
  s.model.mc_curve_data->mc_file_form = model::kMcFormBinary;
  s.model.windings->cmm = model::CmmWdgSettings{};
}

void set_loss_defaults() {
  ProgramState& s = state();
  model::FeLossCoeffs& fe = *s.model.fe_loss;
  fe.basind.values() = {1.5f, 1.5f, 1.5f, 1.5f, 0.0f, 0.0f, 0.0f, 95.0f};
  // The colour scale of the flux-density plots, as the FE control data's default m.b_max
  // sets it.
  fe.basind[model::kColourScaleMin] = 0.0f;
  fe.basind[model::kColourScaleMax] = 2.4f;
  fe.basfreq.fill(50.0f);
  fe.indcoef.fill(2.0f);
  fe.hyscoef.fill(1.0f);
  fe.edycoef.fill(2.0f);
  fe.cw.values() = {2.0f, 2.0f, 2.0f, 2.0f, 0.5f, 1.0f};
  fe.ch.fill(4.0f);
  fe.spweight.fill(7.65f);
  fe.fillfact.fill(1.0f);
  fe.element_loss_words = {1.0f, 0.0f, 2.0f, 2.0f, 1.0f, 1.0f, 3.0f, 1.5f, 50.0f};
  fe.loss_flag = 1;
  fe.print_control = 1;
  fe.loss_frequency = 50.0f;
  fe.loss_arm_length = 1.0f;
  fe.override_coeffs = model::FeLossGroup{};
  fe.override_on = 0;
  fe.in_effect = {};
  for (model::FeLossInEffect& e : fe.in_effect) e.coeffs.ffactor = 0.0f;
  fe.loss_funct = model::kLossCoefficients;
  fe.loss_table_flag = 0;

  model::CuLossParams& cu = *s.model.cu_loss;
  cu.cufilfact.fill(0.45f);
  cu.conheight.fill(0.0f);
  cu.contemp.fill(20.0f);
  cu.cuconduct.fill(5.6e7f);
  cu.numlayers.values() = {1.0f, 1.0f, 0.0f, 0.0f};
  cu.culength.values() = {140.0f, 140.0f, 1.0f, 1.0f};
  cu.opt_conheight.fill(0.0f);
  cu.conductor_words = {};
  cu.conductor_value = 8.93f;
  cu.conductor_word = 1.0f;
  cu.model_file_value = 1.0e7f;
  cu.temp_in_use = 20.0f;
}

void set_material_set_defaults() {
  ProgramState& s = state();
  model::MechMaterialSets& m = *s.model.mech_materials;
  m = model::MechMaterialSets{};
  m.emodul.fill(2.1e11f);
  m.poison.fill(0.3f);
  m.density.fill(7600.0f);
  m.thcond.fill(30.0f);
  m.thcap.fill(480.0f);

  model::ThermMaterialTable& t = *s.model.therm_materials;
  t = model::ThermMaterialTable{};
  t.slot_insul.fill(1.0f);
  t.temperature.fill(20.0f);
  t.temperature_2.fill(20.0f);
  t.thexp.fill(1.1e-5f);
  t.menu_scalars = {0.15f, 0.4f, 0.5f, 100.0f};
  t.menu_scalar_5 = 0.03f;
  s.model.cu_loss->dia_wire.fill(0.0f);
}

void blank_texts() {
  ProgramState& s = state();
  s.io.file_units->model_file_name.clear();
  s.io.model_file->model_name.clear();
  s.io.file_dir_table->pair(io::kKindCurves).in_dir.clear();
}

}  // namespace

void init_defaults() {
  init_main_settings();
  clear_mech_node_lists();
  // The mechanical work file holds the last model's solution, not this one's.
  model::mech_state().results_valid = 0;

  set_control_defaults();
  set_solver_defaults();
  set_machine_defaults();
  set_magnet_defaults();
  blank_texts();

  set_curve_slot_defaults();
  set_machine_data_defaults();
  set_loss_defaults();

  init_multi_position_defaults();
  init_drawing_defaults();
  init_template_defaults();
  calc::init_wdg_tab_defaults();
  calc::clear_evals();  // no paths, no journal entry, no kept force settings
  calc::run_report() = calc::RunReport{};  // no field calculation set up (`calc_flag` 0)

  init_rzv_data();
  model::init_cad_param();
  clear_template_history();
  clear_result_blocks();

  init_plot_names();
  fill_column(state().model.sp_rotor->work, 0);
  set_material_set_defaults();
}

std::unique_ptr<ProgramState> started_state() {
  std::unique_ptr<ProgramState> aside = std::make_unique<ProgramState>();
  // The new state is the one the defaults are set in while they are set.
  the_state.swap(aside);
  try {
    init_defaults();
  } catch (...) {
    the_state.swap(aside);
    throw;
  }
  the_state.swap(aside);
  return aside;
}

}  // namespace quelm::store
