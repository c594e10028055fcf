/*
 * Fills the program state with a small, fully known model and compares saved images of that state,
 * for tests of the model file. Building goes in three steps that depend on each other: the mesh
 * and its tables, then the calculation state, then the loss arrays, which are filled for the
 * elements the mesh has by then. The numbers are mostly arbitrary but differ from one another, so
 * that a value landing in a wrong column or row shows up in a comparison. A snapshot holds the
 * bytes of a model file written from the state plus copies of the state's records, and two
 * snapshots are compared member by member. A separate helper splits the raw bytes of a file into
 * its length-prefixed records.
 */
#include "model_file_fixture.h"

#include <cstring>
#include <stdexcept>
#include <sstream>

#include "store/modelfile/model_file.h"
#include "model/db/db_curves.h"
#include "model/db/db_groups.h"
#include "model/db/db_points_lines.h"
#include "model/db/db_subregions_windings.h"
#include "model/db_test_helpers.h"
#include "model/db/model_scans.h"
#include "model/regions/magnet_scan.h"
#include "support/test_support.h"

namespace quelm::io::test {

namespace {

using model::test::add_chain;
using model::test::add_element;
using model::test::add_node;
using model::test::add_se;

// k / 10^d as the float nearest to the decimal.
float dec(int k, float power_of_ten) { return static_cast<float>(k) / power_of_ten; }

// Builds the mesh and the tables attached to it. Later code addresses nodes 1 to 9, elements 1 to
// 8 and several table rows by literal numbers instead of the keys returned here, so it must start
// from an empty model; with entries already present those numbers would point at other rows.
void build_database() {
  model::ModelDb& d = model::db();
  int p1, p2, p3, ln;
  model::nxt_ptkey(p1);
  model::writ_pnt(p1, 0.01f, 0.0f);
  model::nxt_ptkey(p2);
  model::writ_pnt(p2, 0.02f, 0.0f);
  model::nxt_ptkey(p3);
  model::writ_pnt(p3, 0.03f, 0.01f);
  model::nxt_lnkey(ln);
  model::writ_lin(ln, p1, p3);
  // The point goes after the line is written; the line joins p1 and p3, so nothing written here
  // refers to p2.
  model::del_pnt(p2);

  // A 3 x 3 grid of nodes 1..9, row by row.
  int node[3][3];
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) node[j][i] = add_node(dec(i, 100.0f), dec(j, 100.0f));
  // Created after the nine grid nodes and used by no chain or element, so that its removal below
  // leaves nodes 1 to 9 as they are.
  int spare = add_node(0.05f, 0.05f);

  int bottom = add_chain(node[0][0], node[0][2], node[0][1]);
  int right = add_chain(node[0][2], node[2][2], node[1][2]);
  int top = add_chain(node[2][2], node[2][0], node[2][1]);
  int left = add_chain(node[2][0], node[0][0], node[1][0]);
  // Runs from node 2 through 5 to 8, the border between the left and the right column of cells.
  int middle = add_chain(node[0][1], node[2][1], node[1][1]);

  int se1 = add_se(3);
  int se2 = add_se(5);
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      int se = i == 0 ? se1 : se2;
      // Each cell is cut along its diagonal into two triangles. With node[j][i] being node 3j + i
      // + 1, the first cell gives 1-2-5 and 1-5-4, both counter-clockwise. Cells are visited row
      // by row, so elements 1, 2, 5 and 6 fall to se1 and 3, 4, 7 and 8 to se2.
      add_element(1, se, {node[j][i], node[j][i + 1], node[j + 1][i + 1]}, 1.0f);
      add_element(1, se, {node[j][i], node[j + 1][i + 1], node[j + 1][i]}, 0.5f, 0.25f, -0.75f);
    }
  // Has the same corners as element 3 and is deleted at once. Being added last, it leaves the
  // numbers 1 to 8 of the others without a gap.
  int extra = add_element(1, se2, {node[0][1], node[0][2], node[1][2]});
  model::del_ele(extra);
  model::del_nod(spare);
  (void)bottom, (void)right, (void)top, (void)left, (void)middle;
  model::writ_se_ndchn(se1, std::vector<std::int32_t>{bottom, middle, top, left});
  // The middle chain borders both superelements. Going round counter-clockwise it is passed
  // upwards for se1 and downwards for se2, hence the negated key here.
  model::writ_se_ndchn(se2, std::vector<std::int32_t>{-middle, right, top});

  // The field a solution leaves: potentials and history values.
  for (int k = 1; k <= 9; ++k) {
    // The tables are indexed from 1 by node number. Node 3, for instance, gets 0.0003, -0.00003,
    // 0.003 and 103, so a mix-up of nodes or columns changes a value.
    auto n = static_cast<std::size_t>(k);
    d.nod_table.vp_re[n] = dec(k, 10000.0f);
    d.nod_table.vp_im[n] = dec(-k, 100000.0f);
    d.nod_table.sol_1[n] = dec(k, 1000.0f);
    d.nod_table.eq_word2[n] = 100 + k;
  }
  d.nod_table.bc[1] = 1;

  model::SrFields sr;
  sr.name = "STAT";
  sr.nturns = 10;
  sr.curdir = -1;
  sr.area = 0.0001f;
  int sr_key;
  model::nxt_srkey(sr_key);
  model::writ_sr(sr_key, sr);
  model::add_se_to_sr(sr_key, se1);

  model::WbFields wb;
  wb.name = "PH1";
  wb.nturns = 12.5f;
  wb.cur_re = 1.5f;
  int wb1;
  model::nxt_wbkey(wb1);
  model::writ_wb(wb1, wb);
  model::add_sr_to_wb(wb1, sr_key);
  d.sr_table.wbkey[static_cast<std::size_t>(sr_key)] = static_cast<std::int16_t>(wb1);
  // The same struct is reused, so PH2 differs from PH1 in name and nturns and keeps cur_re = 1.5.
  wb.name = "PH2";
  wb.nturns = -2.5f;
  int wb2;
  model::nxt_wbkey(wb2);
  model::writ_wb(wb2, wb);

  int curve, error;
  model::nxt_mckey(curve, error);
  model::writ_mc(curve, "M330-50A.MC", "M330", "sheet");
  model::add_mc_to_cf(curve);
  int group;
  model::nxt_grpkey(group);
  model::writ_grp(group, 1, "GRP1", 1);
  model::set_wb_group(wb1, group);
  d.grp_table.words = {1, 2, 3};

  d.wb_table.ext_src_words[1] = {1, 2};
  d.wb_table.ext_src_values[1] = {0.5f, 1.5f, 2.5f};
  // The count must agree with the four cage values set on the next line.
  d.wb_table.cage_count[2] = 4;
  d.wb_table.cage_values[2] = {0.25f, 0.5f, 0.75f, 1.0f};
  for (int e = 1; e <= 8; ++e) {
    auto k = static_cast<std::size_t>(e);
    d.ele_table.loss_density[k] = dec(e, 10.0f);
    d.ele_table.loss_word[k] = dec(e, 100.0f);
    d.ele_table.ts_word[k] = dec(-e, 10.0f);
  }
  model::SeTable& t = d.se_table;
  t.e_modul[1] = 2.1e11f;
  t.poisson[1] = 0.3f;
  t.spec_weight[1] = 7800.0f;
  t.th_conduct[2] = 45.0f;
  t.expansion[1] = 1.2e-5f;
  t.temperature[2] = 60.0f;
  t.fill_factor[1] = 0.9f;
  t.rlength[1] = t.rlength[2] = 1.0f;
  t.conduc[2] = 5.8e7f;
}

// Overwrites single fields of the existing state objects and leaves the rest as it finds them, so
// the result is reproducible only from a fresh state. It reads nothing from the mesh, but the
// magnet lists near its end name elements that build_database creates.
void build_calc_state() {
  ProgramState& s = state();
  model::TemplateState& tpl = *s.model.templates;
  s.model.ndchn->tpl.stator_rotor_present = {1, 1};
  tpl.winding_words[0] = {3, 4};
  tpl.winding_words[1] = {5, 6};
  tpl.sheet_word = 2.5f;
  tpl.airgap_mesh = true;
  tpl.tpl_word = 0.5f;
  tpl.magnet_flag = true;
  tpl.tpl_flag = true;
  tpl.deform_range_radius = 0.0255f;
  tpl.current_file = "currents.poc";
  tpl.result_file = "/tmp/results.txt";
  tpl.slot_tpl_word = 4;

  model::TplEntryList& list = *s.model.tpl_entries;
  list.n_high = 2;
  list.list_word = 3;
  list.further_word = 5;
  list.entries[1].x = 0.01f;
  list.entries[1].y = 0.02f;
  list.entries[1].codes = {6, 4, 1, 2, 3};
  list.entries[1].name = "slot";
  list.entries[2].row[9] = 7.5f;

  s.base.motor_sim->pm_values[24] = 1.25f;
  s.base.motor_sim->sim_value = 0.75f;

  MachineParam& mp = *s.base.machine;
  mp.fc_radius = 0.0245f;
  mp.num_pol_pair = 4;
  mp.npols_gen = 2;
  mp.tot_num_slot = 36;
  mp.arm_length = 0.1f;
  mp.skew_angle = 5.0f;
  mp.nskew = 3;
  mp.winding_temp = 75.0f;
  mp.wdg_gen_word = 2;
  mp.wdg_geo_words = {1, 2, 3, 4, 5, 6};
  mp.pm_drive_word = 7;
  mp.sl_radius = 0.03f;
  mp.num_wdg_layers = 2;
  mp.num_coil_sides = 6;
  // Fits the fields above: 36 slots over 2 x 4 poles are 4.5 per pole, which makes 9 for npols_gen
  // = 2.
  mp.num_slots_gen = 9;

  model::TplGeomState& geom = s.model.ndchn->tpl;
  for (int k = 0; k < 4; ++k) geom.airgap_corners.px(k) = 0.1f * static_cast<float>(k + 1);
  geom.airgap_corners.far_y(4) = 0.9f;
  geom.airgap_corner_words = {0.25f, 1.5f};
  geom.coil_ref_extra = {1.0f, 2.0f};

  model::MagnetDefaults& mag = *s.model.magnet;
  mag.remanence = 1.1f;
  mag.curve_words = {0.5f, 0.25f};
  mag.kept_word = 9;
  mag.temcoefbr = -0.12f;
  mag.temcoefhc = -0.4f;
  mag.conrelperm = 99.0f;
  mag.contemp = 40.0f;
  mag.contecoef = 0.0039f;
  mag.spconweight = 8.9f;
  mag.relconlength = 1.5f;
  mag.conduct = 3.7e7f;
  mag.seg_width = 1.0f;  // the first of the magnet-loss words
  mag.loss_word = 0.0f;

  model::FeLossCoeffs& fe = *s.model.fe_loss;
  fe.basfreq[1] = 60.0f;
  fe.basind[1] = 1.6f;
  fe.spweight[1] = 7.7f;
  fe.ch[1] = 3.5f;
  fe.cw[1] = 1.75f;
  fe.hyscoef[1] = 1.25f;
  fe.basind[6] = 90.0f;
  fe.basind[4] = 0.5f;
  fe.basind[5] = 2.0f;
  fe.fillfact[1] = 0.95f;
  fe.basfreq[2] = 400.0f;
  fe.ch[2] = 2.5f;
  fe.edycoef[2] = 1.5f;

  model::CuLossParams& cu = *s.model.cu_loss;
  cu.culength[1] = 150.0f;
  cu.cufilfact[1] = 0.4f;
  cu.cuconduct[1] = 5.8e7f;
  cu.numlayers[1] = 2.0f;
  cu.conheight[1] = 0.005f;
  cu.contemp[1] = 80.0f;
  cu.culength[2] = 120.0f;
  cu.contemp[2] = 100.0f;
  cu.conductor_word = 1.5f;
  cu.dia_wire[1] = 0.0008f;
  cu.dia_wire[2] = 0.0009f;
  cu.conductor_words = {1, 2};

  model::McKeyCurves& k = *s.model.mc_key_curves;
  k.mck_fillf[1] = 0.97f;
  k.mck_fillf[2] = 0.96f;
  k.mck_ch[3] = 2.5f;
  k.mck_base_freq[3] = 60.0f;
  k.mck_nfreq[3] = 2;
  k.mck_nind[3] = 2;
  k.mck_loss_freq[3][0] = 50.0f;
  // The indices line up with the axes around it: row 1 is the induction 1.5 and column 0 the
  // frequency 50, both within the counts of 2.
  k.mck_loss[3][1][0] = 3.5f;
  k.mck_loss_ind[3][1] = 1.5f;
  k.mck_loss_ok[3] = true;

  CtrlWordBlock& words = s.base.control->ctrl_word_block;
  words.set_real(kWordMagnTemp, 60.0f);
  words.set_real(kWordMagnWeight, 7.4f);
  words.set_real(kWordMagnCond, 600000.0f);
  words.set_real(kWordMagnLength, 0.02f);
  words.set_logical(kWordKeptLogical, true);
  words.set_integer(kWordMoveOuterRegion, 1);
  words.set_logical(kWordMoveFlag, true);
  words.set_real(kWordThermValue1, 7.5f);
  s.base.control->model_part_idx = 2;

  calc::MultiCtrl& mc = *s.calc.multi_ctrl;
  mc.fast_words = {2.0f, 3.0f};
  mc.n_cur = 2;
  mc.n_beta = 3;
  mc.num_windings = 3;
  mc.ldlq_table_word = 1.5f;
  s.model.magnet_scan->length = 2.5f;
  mc.pos_wdg_count = 2;
  mc.move_step_word = 1.5f;
  mc.pm_factor = 1.25f;
  mc.mp_control_word = 4.0f;
  mc.mp_loss_word = 3;
  mc.fast_scale = 1.5f;
  mc.load_ex_cur = 2.5f;
  mc.ident_words = {5, 6};
  mc.pm_fast_word = 0.25f;
  mc.fast_switch = true;
  mc.mp_mode = 7;
  mc.short_circuit_flag = true;
  mc.loss_engine_factor = 1.5f;
  mc.loss_pm_flag = true;
  mc.tpl_count_word = 6;

  calc::IdentGrid& g = *s.calc.ident_grid;
  g.currents[0] = 10.0f;
  g.currents[1] = 20.0f;
  g.magnet_flux = {1.0f, 2.0f};
  g.angles[0] = -30.0f;
  g.angles[1] = -15.0f;
  // The last cell of a grid of n_cur = 2 by n_beta = 3, as set in the multi control above.
  g.ld[1][2] = 0.5f;
  g.lq[0][1] = 0.25f;
  g.psi_ranges = {100.0f, -100.0f, 50.0f, -50.0f, 10.0f, 10.0f};
  g.identified = true;

  model::CadParamHistory& h = *s.model.cad_history;
  // Must be a reference: a copy would take the assignments below and leave the history unchanged.
  auto& slot2 = h.slot(2);
  slot2.group = 3;
  slot2.entry = 4;
  slot2.name = "PM-Rotor";
  slot2.text = "rotor text";
  slot2.text_2 = "second";
  slot2.values[0] = 1.5f;
  slot2.values[20] = 2.5f;
  slot2.labels[20] = "lab";
  slot2.ints[5] = 7;
  slot2.reals[5] = 0.5f;
  slot2.count_labels[5] = "cnt";
  h.slot(31).group = 2;
  h.slot(31).entry = 3;

  calc::CalcResults& r = *s.calc.results;
  r.loss_result = 12.5f;
  r.move_losses = {1.0f, 2.0f, 3.0f};
  r.block_a_row1 = {4.0f, 5.0f, 6.0f};
  r.block_b_end = {7.0f, 8.0f, 9.0f};
  r.multi_pos = {0.5f, 2.0f, 3.0f, 4.0f};
  calc::CalcResultValues& v = *s.calc.result_values;
  v.torque = 12.5f;
  v.cogg_torque = 0.25f;
  v.beta_opt = {-20.0f, 1.0f, 2.0f};
  v.ld = 0.001f;
  v.losses_magnet[2] = 3.5f;
  v.words[3] = 4.5f;

  calc::MultiPosTab& pos = *s.calc.multi_pos;
  pos.load_pos_count = 2;
  pos.noload_pos_count = 3;
  calc::PosResultTables& res = pos.results;
  // Resets the whole column first, so that entry 1 is the one value in it that differs from the
  // default.
  res.pos_value = {};
  res.pos_value[1] = 5.0f;
  res.force1_grid.ref(2, 1, 2, 3) = 1.5f;
  res.flux_grid.ref(1, 2, 2, 3) = 2.5f;
  res.q1[res.wdg_index(2, 1)] = 0.5f;
  res.q2[res.wdg_index(1, 2)] = 0.75f;
  res.q3[res.wdg_index(3, 2)] = 1.25f;
  res.noload[3][2] = 4.5f;
  pos.results_valid = true;

  calc::MultiWdgTab& wdg = *s.calc.multi_wdg;
  wdg.keys[0] = 1;
  wdg.keys[1] = 2;
  wdg.position_values[99] = 1.5f;
  wdg.amplitude[0] = 0.75f;

  grf::FluxLineParam& fl = *s.grf.flux_lines;
  fl.words = {3, 4};
  fl.word_3 = 5;
  fl.contour_word = 2;
  fl.num_flines = 25;

  calc::FeContrData& fc = *s.calc.fe_contr;
  fc.st_size_move = 0.5f;
  fc.allow_demagn = 1.0f;
  fc.hc_min = -500000.0f;
  fc.el_order_ag = 1.0f;
  fc.sheet_word = 1.5f;
  fc.kept_word = 2.5f;
  fc.num_nonl_it = 100.0f;
  fc.b_max = 2.25f;

  s.calc.solver->maxit = 50;
  s.calc.solver->permode = 2;

  model::CadParamTable& cad = *s.model.cad_params;
  // The tables are flat, and cell() turns the index pair into one position, which the assignments
  // below share.
  std::size_t c = model::CadParamTable::cell(2, 5);
  cad.value[3][c] = 4.5f;
  cad.gvalue[1][c] = 2.5f;
  cad.ivalue[2][c] = 7;
  cad.param_label[4][c] = "Label";
  cad.param_line[0][model::CadParamTable::cell(30, 30)] = "line";
  cad.further_lines[2][c] = "more";

  model::CoilRefPoints& coil = s.model.windings->coil_ref_points;
  coil.x_first = {0.01f, 0.02f, 0.03f, 0.04f};
  coil.y_first[3] = 0.05f;
  coil.y[2] = 0.5f;

  model::TplParamRec& t = *s.model.tpl_params;
  t.yoke_diam = 0.12f;
  t.tot_num_sl = 36;
  t.mcvkey_yoke = 1;
  t.magnet_tpl_word = 2;
  t.slot_tps = 0.002f;
  t.kept_206_51 = {1.0f, 2.0f};
  t.num_cur_steps = 4.0f;
  t.beta_max = 10.0f;
  t.rotor_words_2 = {0.5f, 0.25f};
  t.bridge_width = 0.001f;
  t.iron_bfo = 0.003f;

  calc::MovePathTab& paths = *s.calc.move_paths;
  paths.count = 2;
  // One point count per path: three and two, with 0 for the entry beyond count = 2. The
  // coordinates below sit on the last point of their path, index 2 of the first and index 1 of the
  // second.
  paths.points = {3, 2, 0};
  paths.coord_1[0][2] = 0.5f;
  paths.coord_2[1][1] = 0.25f;
  paths.word_1 = {1, 2, 0};
  paths.word_2 = {3, 4, 0};

  model::SlotSideLists& sides = *s.model.slot_sides;
  // The counts match the lists below: two keys in the first, one in the second, whose 0 is filler.
  sides.count_1 = 2;
  sides.count_2 = 1;
  sides.keys[0] = {1, 2};
  sides.keys[1] = {2, 0};

  s.model.teeth_feet->count = 3;
  s.model.teeth_feet->keys[0] = 1;
  s.model.teeth_feet->keys[1] = 3;
  s.model.teeth_feet->keys[2] = 5;

  calc::ForceDens2dTab& fd = *s.calc.force_dens;
  fd.counts = {1, 2, 3, 4};
  fd.sets[1].max_1 = 1.5f;
  fd.sets[1].normal[5][7] = 0.25f;
  fd.sets[2].tangential[100][100] = 0.5f;
  fd.sets[0].normal_1[3] = 4;

  calc::MultiMuTab& mu = *s.calc.multi_mu;
  mu.count_a = 3;
  mu.count_b = 2;
  // Index 2 is the last of count_a = 3 rows, as index 1 below is the last of count_b = 2.
  mu.a_columns[4][2] = 1.5f;
  mu.b_columns[2][1] = 2.5f;

  calc::FcPathPoints& fcp = *s.calc.fc_path;
  fcp.count = 2;
  fcp.control = 1;
  fill_column(fcp.x, 0.0f);
  fcp.x[1] = 0.02f;
  fcp.y[0] = 0.01f;

  s.calc.multi_loss->count = 2;
  s.calc.multi_loss->columns[10][1] = 3.5f;

  s.model.mech_materials->emodul[2] = 1.9e11f;
  s.model.mech_materials->material_array[1] = 2.5f;
  s.model.mech_materials->load_words_2[3] = 1.5f;
  s.model.mech_materials->analysis_words = {3, 4};
  s.model.therm_materials->further[2][1] = 0.5f;
  s.model.therm_materials->menu_pair = {1.5f, 2.5f};
  s.model.therm_materials->menu_words = {3.5f, 4.5f};
  s.model.therm_materials->temperature[3] = 80.0f;

  model::MechNodeLists& nodes = *s.model.mech_nodes;
  nodes.list(7)[0] = 1;
  nodes.list(7)[1] = 2;
  // Both this count and the total are 2 because list 7 is the one list filled here; filling
  // another would have to raise the total too.
  nodes.counts[7] = 2;
  nodes.total = 2;
  nodes.values[7] = 0.5f;
  s.model.mech_se->count = 1;
  s.model.mech_se->arrays[2][5] = 3;
  s.model.mech_se->lists[3][10] = 7;

  s.grf.plot_buffers->counts[1] = 3;
  s.grf.plot_buffers->values[1][2] = 3.0f;

  io::ModelFileState& mf = *s.io.model_file;
  mf.kept_real = 2.5f;
  mf.kept_flag = true;
  mf.kept_word = 7;
  s.model.winding_branches->wn_table = {2, 1, 2};
  s.model.winding_branches->wn_sw_pool = {3, 0, 3};

  calc::LossLists& l = *s.calc.loss_lists;
  l.magnet_se_count = 1;
  l.magnet_se_keys[0] = 1;  // the superelement of elements 5 and 6
  l.magnet_ele_count[0] = 2;
  l.magnet_ele_key[calc::LossLists::magnet_cell(1, 1)] = 5;
  l.magnet_ele_key[calc::LossLists::magnet_cell(1, 2)] = 6;
  l.magnet_ele_index[calc::LossLists::magnet_cell(1, 1)] = 1;
  l.magnet_ele_index[calc::LossLists::magnet_cell(1, 2)] = 2;
  // The next free index: the two elements above took 1 and 2.
  l.magnet_ele_next = 3;
}

}  // namespace

// Fills the loss arrays with numbers computed from element, position and layer. There is one entry
// more than `positions`, so 3 gives the table 0.5, 1, 1.5, 2. `layers` is merely recorded as the
// layer count: three layers are allocated and filled whatever it says. Throws when the allocation
// fails.
void set_loss_results(int positions, int layers) {
  ProgramState& s = state();
  calc::LossLists& l = *s.calc.loss_lists;
  l.loss_pos_count = positions;
  for (int p = 1; p <= positions + 1; ++p)
    l.loss_pos_table[static_cast<std::size_t>(p - 1)] = dec(p, 2.0f);
  s.calc.multi_pos->loss_layer_count = layers;
  // A model without elements gets no arrays and has none to fill below.
  if (calc::alloc_loss_arrays(positions + 1, 1, 3) == calc::kAllocFailed)
    throw std::runtime_error("set_loss_results: the loss arrays could not be allocated");
  calc::LossArrays& a = *s.calc.loss_arrays;
  // Read from the mesh, so the elements must exist before this call; with none, the loops below do
  // nothing.
  int numel = model::db().db_counters[model::NUMEL];
  for (int layer = 1; layer <= 3; ++layer)
    for (int p = 1; p <= positions + 1; ++p)
      for (int e = 1; e <= numel; ++e) {
        // Encodes layer, position and element in one number: layer 3, position 2, element 5 gives
        // 30205. It has to fit 16 bits, whose limit is 32767, so with 8 elements `positions` may
        // be at most 26 (27 entries, 32708).
        a.el_fe_induction_1.at(e, p, 1, layer) =
            static_cast<std::int16_t>(p * 100 + e + 10000 * layer);
        // Carries no layer, so the three layers hold equal values here.
        a.el_fe_induction_2.at(e, p, 1, layer) = static_cast<std::int16_t>(-(p * 100 + e));
        a.eddy_cu_vpot.at(e, p, 1, layer) = dec(p * 100 + e, 1000.0f) + static_cast<float>(layer);
      }
  // The magnet arrays have their own size, so the loops follow the array's extents (elements
  // first, then positions) and not numel. The smaller position count is taken to stay inside the
  // array.
  const auto& me = a.el_magn_induction_1.extents();
  for (int p = 1; p <= std::min(positions + 1, me[1]); ++p)
    for (int e = 1; e <= me[0]; ++e) {
      a.el_magn_induction_1.at(e, p, 1, 1) = static_cast<std::int16_t>(p * 10 + e);
      a.el_magn_induction_2.at(e, p, 1, 1) = static_cast<std::int16_t>(-(p * 10 + e));
    }
  // Values set here, not stored by a run: their positions are not known, as a model file's.
  calc::forget_stored_positions(a);
}

// The order matters: the loss arrays are filled for the elements of the finished mesh and after
// the magnet lists are set. With 8 elements and 4 entries per layer the largest encoded value is
// 30408, well within 16 bits.
void build_small_model() {
  build_database();
  build_calc_state();
  set_loss_results(3, 3);
}

// Captures the current state. The database is kept as the bytes of a model file written to
// `scratch_file`, which is overwritten and left in place; the other records are copied as objects,
// so later changes to the state do not reach the snapshot.
std::unique_ptr<Snapshot> take_snapshot(const std::string& scratch_file) {
  auto snap = std::make_unique<Snapshot>();
  store::write_model_file_old_version(scratch_file);
  snap->database = quelm::test::read_file(scratch_file);
  ProgramState& s = state();
// Expanded once per entry of the record list. The member name serves both the state and the
// Snapshot, so a record added to the list needs a Snapshot member of the same name and a copyable
// type.
#define QUELM_SNAPSHOT_COPY(Type, group, member) snap->member = std::make_unique<Type>(*s.group.member);
  QUELM_MODEL_FILE_RECORDS(QUELM_SNAPSHOT_COPY)
#undef QUELM_SNAPSHOT_COPY
  snap->loss_arrays = *s.calc.loss_arrays;
  return snap;
}

// Names the parts in which two snapshots differ, each with a space before it, such as " database
// loss_arrays"; an empty string means they are equal. Any differing byte of the written files
// counts as "database".
std::string differences(const Snapshot& a, const Snapshot& b) {
  std::string out;
  if (a.database != b.database) out += " database";
// Compares the objects, not the pointers, so both snapshots must have every member set and each
// record type needs an operator==.
#define QUELM_SNAPSHOT_DIFF(Type, group, member) \
  if (!(*a.member == *b.member)) out += " " #member;
  QUELM_MODEL_FILE_RECORDS(QUELM_SNAPSHOT_DIFF)
#undef QUELM_SNAPSHOT_DIFF
  if (!(a.loss_arrays == b.loss_arrays)) out += " loss_arrays";
  return out;
}

// Lists where the records of a file begin and how long their contents are, by hopping from one
// length word to the next. The length is read in the byte order of the machine.
std::vector<RecordSpan> binary_records(const std::string& bytes) {
  std::vector<RecordSpan> out;
  std::size_t pos = 0;
  // Stops when fewer than four bytes remain, so an empty string gives an empty list and a shorter
  // tail is ignored.
  while (pos + 4 <= bytes.size()) {
    std::uint32_t n;
    std::memcpy(&n, bytes.data() + pos, 4);
    // The position is that of the length word; the contents start four bytes later. A length
    // reaching past the end of the bytes is still listed and then ends the loop.
    out.push_back({pos, n});
    // Skips the length word, the contents and four more bytes behind them, which are not examined:
    // a record of 10 bytes at 0 puts the next one at 18. The length is widened before adding, so a
    // large one cannot wrap at 32 bits.
    pos += 8 + static_cast<std::size_t>(n);
  }
  return out;
}

}  // namespace quelm::io::test
