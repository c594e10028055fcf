// The parameter-table and template-parameter records of the model file (binary form only):
// macro tables, conductor data, reference points, template parameters, FE control data, curve
// loss data, two result blocks, the second layer of the loss arrays and further template
// parameters.
#include <cmath>
#include <initializer_list>

#include "store/modelfile/model_file_walk.h"

namespace quelm::store::mf {

namespace {

// Cell c of a plane of the macro tables (for `OnDemandArray::update`: the writer hands the
// cells of a plane never written without making it, the reader makes a plane the file fills).
auto cell_of(std::size_t c) {
  return [c](auto& plane) -> auto& { return plane[c]; };
}

// The nearest integer, halves away from zero.
std::int32_t nearest(float v) {
  double r = std::round(static_cast<double>(v));
  if (!(r > -2147483648.0 && r < 2147483647.0)) return 0;
  return static_cast<std::int32_t>(r);
}

}  // namespace

void walk_parameter_tables(Walker& w, ModelImage& m) {
  if (!w.walks_binary_records()) return;
  model::CadParamTable& cad = *m.cad_params;
  model::TplParamRec& t = *m.tpl_params;
  model::MagnetDefaults& mag = *m.magnet;
  calc::FeContrData& fc = *m.fe_contr;
  MachineParam& mp = *m.machine;
  CtrlWordBlock& words = m.control->ctrl_word_block;
  const bool reading = w.reading();

  // Macro parameter tables: group i outer, entry j inner.
  auto each_macro = [](auto&& fn) {
    for (int i = 1; i <= model::kCadGroups; ++i)
      for (int j = 1; j <= model::kCadEntries; ++j) fn(model::CadParamTable::cell(i, j));
  };
  each_macro([&](std::size_t c) {
    w.binary([&](Fields& f) {
      for (std::size_t k = 0; k < cad.value.size(); ++k)
        cad.value.update(k, cell_of(c), [&](float& v) { f.f32(v); });
    });
    w.binary([&](Fields& f) {
      for (std::size_t k = 0; k < 3; ++k)
        cad.gvalue.update(k, cell_of(c), [&](float& v) { f.f32(v); });
    });
    w.binary([&](Fields& f) {
      for (std::size_t k = 0; k < 3; ++k)
        cad.ivalue.update(k, cell_of(c), [&](std::int32_t& v) { f.i32(v); });
    });
  });
  reals(w, {&mag.conrelperm, &mag.contemp, &mag.contecoef});
  reals(w, {&mag.spconweight, &mag.relconlength});
  reals(w, {&fc.allow_demagn});
  each_macro([&](std::size_t c) {
    w.binary([&](Fields& f) {
      for (std::size_t k = 0; k < cad.param_label.size(); ++k)
        cad.param_label.update(k, cell_of(c), [&](auto& text) { f.text(text); });
    });
  });

  // Template reference points.
  model::TplGeomState& geom = m.ndchn->tpl;
  model::CoilRefPoints& coil = m.windings->coil_ref_points;
  w.binary([&](Fields& f) { f.f32s(geom.coil_ref_extra); });
  w.binary([&](Fields& f) { f.f32s(geom.coil_ref_extra_2); });
  w.binary([&](Fields& f) { f.f32s(coil.x); });
  w.binary([&](Fields& f) { f.f32s(coil.y); });
  // The air-gap corners P0..P3, then the ends of the two side boundaries (the far corners),
  // each as four x values followed by four y values.
  model::AirgapCorners& corners = geom.airgap_corners;
  w.binary([&](Fields& f) {
    for (int k = 0; k < 4; ++k) f.f32(corners.px(k));
    for (int k = 0; k < 4; ++k) f.f32(corners.py(k));
  });
  w.binary([&](Fields& f) {
    for (int i = 1; i <= 4; ++i) f.f32(corners.far_x(i));
    for (int i = 1; i <= 4; ++i) f.f32(corners.far_y(i));
  });
  w.binary([&](Fields& f) { f.f32s(t.rotor_words_1); });
  w.binary([&](Fields& f) { f.f32s(t.rotor_words_2); });

  // Template parameters, file names, macro text lines, curve loss data.
  reals(w, {&t.yoke_diam, &t.inside_diam, &t.slot_height, &t.slot_h1, &t.slot_h2, &t.slot_width,
            &t.slot_r1, &t.slot_r2});
  reals(w, {&t.wedge_width1, &t.wedge_width2});
  w.binary([&](Fields& f) {
    for (float* v :
         {&t.nodedist, &t.middle_line, &t.tooth_width, &t.slot_top_sh, &t.airgap, &t.zeroangl})
      f.f32(*v);
    f.i32(t.tot_num_sl);
    f.i32(t.num_sl_gen);
  });
  w.binary([&](Fields& f) {
    f.i32(t.mcvkey_yoke);
    f.i32(t.mcvkey_word);
    f.f32(fc.el_order_ag);
  });
  if (reading) fc.el_order_ag = 1.0f;
  reals(w, {&t.magn_rad, &t.yoke_rad, &t.magn_height});
  reals(w, {&t.magn_width, &t.condshaft_r, &t.magn_num, &t.loader_word});
  reals(w, {&t.magn_l, &t.magn_ori, &t.magn_type, &t.magn_shape, &t.br_height, &t.br_width,
            &t.cond_shaft});
  w.binary([&](Fields& f) {
    f.f32(t.num_poles);
    f.f32(t.npols_gen);
    f.i32(t.mcvkey_yoke);
    f.i32(t.magnet_tpl_word);
    f.i32(t.magnet_sector_word);
  });
  reals(w, {&t.tot_num_slot, &t.num_phases, &t.num_layers, &t.num_wires, &t.current, &t.coil_span,
            &t.num_slots});
  reals(w, {&t.mat_type, &t.wind_type, &t.winding_word, &t.curr_inp});
  float skew_steps = static_cast<float>(mp.nskew);
  reals(w, {&t.move_action, &mp.arm_length, &mp.skew_angle, &skew_steps, &t.kept_112, &t.angl_i_up,
            &t.fast_word, &t.cur_control});
  if (reading) {
    mp.nskew = nearest(skew_steps);
    if (!(words.real(kWordMagnLength) > 0.0f))
      words.set_real(kWordMagnLength, mp.arm_length / 1000.0f);
  }
  model::TemplateState& tpl = *m.templates;
  w.binary([&](Fields& f) {
    for (float* v :
         {&t.max_current, &t.num_cur_steps, &t.kept_113, &t.two_pole_wi, &t.nu_move_steps})
      f.f32(*v);
    f.text(tpl.current_file, 1023);
  });
  w.binary([&](Fields& f) { f.text(tpl.result_file, 1023); });
  each_macro([&](std::size_t c) {
    w.binary([&](Fields& f) {
      for (std::size_t k = 0; k < cad.param_line.size(); ++k)
        cad.param_line.update(k, cell_of(c), [&](auto& text) { f.text(text); });
    });
  });
  each_macro([&](std::size_t c) {
    w.binary([&](Fields& f) {
      for (std::size_t k = 0; k < cad.further_lines.size(); ++k)
        cad.further_lines.update(k, cell_of(c), [&](auto& text) { f.text(text); });
    });
  });
  model::McKeyCurves& k = *m.mc_key_curves;
  for (std::size_t i = 1; i <= model::kMaxCurves; ++i)
    reals(w, {&k.mck_ch[i], &k.mck_cw[i], &k.mck_hyst_fcoef[i], &k.mck_eddy_fcoef[i],
              &k.mck_ind_coef[i], &k.mck_spec_weight[i], &k.mck_js_all[i]});
  reals(w, {&t.kept_118, &t.magnet_sheet_word, &t.optim_i_up});
  reals(w, {&t.kept_119, &t.num_cur_steps, &t.beta_max, &t.beta_min, &t.nu_beta_steps});

  // FE control data.
  model::FeLossCoeffs& fe = *m.fe_loss;
  float iron_loss_switch = fe.loss_flag != 0 ? 1.0f : 0.0f;
  reals(w, {&fc.hc_min, &fc.con_hdcopy, &fc.b_max, &fc.b_min, &iron_loss_switch, &fc.allow_draw});
  if (reading) fe.loss_flag = iron_loss_switch != 0.0f ? 1 : 0;
  reals(w, {&fc.fline_dens, &fc.num_flines, &fc.sheet_word, &fc.st_size_move, &fc.num_nonl_it,
            &fc.perm_mode});
  // The last word of the record carries the conductivity of the conductor data sheet
  // (m.conduct); files written before it was kept there hold 0 and leave the program's.
  float conductivity = mag.conduct;
  reals(w, {&fc.error_perm, &fc.allow_demagn, &fc.kept_word, &fc.el_order_ag, &conductivity});
  if (reading) {
    fc.el_order_ag = 1.0f;
    if (conductivity != 0.0f) mag.conduct = conductivity;
  }

  // Unnamed template words, results, second loss layer, template flag.
  w.binary([&](Fields& f) {
    f.f32s(t.model_file_words);
    f.f32(t.further_word);
  });
  w.binary([&](Fields& f) { f.f32s(t.kept_124); });
  w.binary([&](Fields& f) { f.f32s(t.kept_125); });
  w.binary([&](Fields& f) { f.f32s(m.results->block_a_row1); });
  w.binary([&](Fields& f) { f.f32s(m.results->block_b_end); });
  calc::MultiPosTab& pos = *m.multi_pos;
  w.binary([&](Fields& f) { f.i32(pos.loss_layer_count); });
  const int c = stored_loss_positions(w, m);
  if (reading && pos.loss_layer_count == 0 && c > 1) pos.loss_layer_count = 1;
  if (pos.loss_layer_count > 1 && c > 1) {
    loss_columns(w, m, 2, false);
    loss_columns(w, m, 2, true);
  }
  w.binary([&](Fields& f) { f.l32(tpl.magnet_flag); });

  // Template parameters, continued.
  reals(w, {&t.ldlq_word, &t.nu_beta_steps, &t.beta_max, &t.beta_min});
  w.binary([&](Fields& f) { f.f32s(t.kept_133); });
  reals(w, {&t.magn_di_ra, &t.gap_ma_iron, &t.iron_bfe});
  reals(w, {&t.air_space_h, &t.corner_r, &t.air_sp_ori});
  reals(w, {&t.iron_shape});
  reals(w, {&t.slot_h3, &t.slot_h4, &t.wedge_width3, &t.num_layer});
  reals(w, {&t.inside_rad, &t.slot_t1});
  reals(w, {&t.slot_t2, &t.slot_t3, &t.slot_depth});
  reals(w, {&t.corner_width});
  reals(w, {&t.tip_rh2, &t.tip_rh1});
  reals(w, {&t.slot_rf2, &t.slot_rf1, &t.yoke_rad2});
  reals(w, {&t.tip_width, &t.wedge_air_sh});
  reals(w, {&t.yoke_diam_ins, &t.tip_rad});
  reals(w, {&t.slot_angle, &t.slot_height, &t.slot_topwidth});
  reals(w, {&t.slot_dk, &t.wedge_b1, &t.slot_bs, &t.slot_bn});
  reals(w, {&t.slot_bk});
  reals(w, {&t.gap_diam, &t.tooth_width2});
  reals(w, {&t.l_corner_x0, &t.l_corner_y0, &t.tip_slot});
  reals(w, {&t.yoke_height, &t.width_bz, &t.cood_system});
  reals(w, {&t.hole_circle, &t.hole_rad1, &t.hole_rad2});
  reals(w, {&t.hole_b1, &t.hole_b2, &t.hole_r_dist});
  reals(w, {&t.num_nodes});
  reals(w, {&t.conn_line, &t.conn_linepos, &t.hole_first});
  reals(w, {&t.hole_last});
  reals(w, {&t.num_holes, &t.hole_dist});
  reals(w, {&t.slot_hs, &t.wedge_height, &t.slot_bns});
  reals(w, {&t.slot_hkr, &t.slot_ho, &t.slot_hcuo});
  reals(w, {&t.slot_hzw, &t.slot_hcuu});
  reals(w, {&t.inside_rad2, &t.rotor_rad});
  reals(w, {&t.inside_diam2, &t.b1_width, &t.b2_width});
  reals(w, {&t.slot_only});
  reals(w, {&t.rotor_re, &t.rotor_ae, &t.rotor_ri});
  reals(w, {&t.rotor_ro, &t.hole_angle1});
  reals(w, {&t.hole_angle2, &t.hole_circle2});
  reals(w, {&t.slot_ori, &t.slot_b_ang});
  reals(w, {&t.rotor_diam, &t.slot_rz, &t.slot_hz});
  reals(w, {&t.gap_pol_shaft, &t.core_height});
  reals(w, {&t.pole_height, &t.pole_rad});
  reals(w, {&t.core_width2, &t.core_width1});
  reals(w, {&t.pole_width_r, &t.pole_width});
  reals(w, {&t.damper_diam, &t.damper_div});
  reals(w, {&t.stator_diam, &t.slot_bs2, &t.slot_hs2});
  reals(w, {&t.slot_b32, &t.slot_h32, &t.slot_b42});
  reals(w, {&t.slot_h42, &t.slot_b52, &t.slot_b62});
  reals(w, {&t.slot_h52, &t.slot_h62, &t.slot_h72});
  reals(w, {&t.air_triangle, &t.iron_height});
  reals(w, {&t.magn_rem, &t.shaft_rad});
  reals(w, {&t.bridge_height, &t.bridge_width});
  // Past the FE control data: a reader of the binary form has read the file's own (one of the
  // ASCII form gave the records their start values).
  if (w.reading() && w.binary_form()) w.fe_control_read = true;
}

}  // namespace quelm::store::mf
