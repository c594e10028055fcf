// `tpl_param_rec`: the template parameter record, one word per script variable of the
// templates and macros (the names are those of the script table `m`), filled by the script
// readers and saved with the model. Words without a script name are named for their users;
// the `kept_*` words are kept only by the model file and the defaults.
#pragma once

#include <array>
#include <cstdint>

namespace quelm::model {

struct TplParamRec {
  bool operator==(const TplParamRec&) const = default;
  float num_cur_steps = 0.0f;
  float nu_beta_steps = 0.0f;
  float nodedist = 0.0f;
  float beta_min = 0.0f;
  std::array<float, 4> model_file_words{};
  float further_word = 0.0f;
  float move_action = 0.0f;

  // Stator slot and yoke.
  float yoke_diam = 0, inside_diam = 0, slot_height = 0, slot_h1 = 0, slot_h2 = 0, slot_width = 0,
        slot_r1 = 0, slot_r2 = 0;
  float wedge_width1 = 0, wedge_width2 = 0;
  float middle_line = 0, tooth_width = 0, slot_top_sh = 0, airgap = 0, zeroangl = 0;
  std::int32_t tot_num_sl = 0, num_sl_gen = 0;
  std::int32_t mcvkey_yoke = 0;
  std::int32_t mcvkey_word = 0;  // second curve-key word (the script readers set the yoke key)
  std::int32_t mcvkey_wedge = 0;  // curve key of the slot wedges (0 = none: linear)

  // Magnets and poles.
  float magn_rad = 0, yoke_rad = 0, magn_height = 0;
  float magn_width = 0, condshaft_r = 0, magn_num = 0;
  float loader_word = 0;  // template parameter loader and CAD exchange
  float magn_l = 0, magn_ori = 0, magn_type = 0, magn_shape = 0, br_height = 0, br_width = 0,
        cond_shaft = 0;
  float num_poles = 0, npols_gen = 0;
  std::int32_t magnet_tpl_word = 0, magnet_sector_word = 0;

  // Winding and currents.
  float tot_num_slot = 0, num_phases = 0, num_layers = 0, num_wires = 0, current = 0, coil_span = 0,
        num_slots = 0;
  float mat_type = 0, wind_type = 0;
  float winding_word = 0;  // winding generator and template parameter loader
  float curr_inp = 0;
  float angl_i_up = 0, cur_control = 0;
  float kept_112 = 0;
  float fast_word = 0;  // fast calculation drivers
  float max_current = 0, two_pole_wi = 0, nu_move_steps = 0;
  float kept_113 = 0;
  float kept_118 = 0;
  float magnet_sheet_word = 0;  // magnet data sheet
  float optim_i_up = 0;
  float kept_119 = 0;
  float beta_max = 0;
  std::array<float, 2> kept_124{};
  std::array<float, 5> kept_125{};
  float ldlq_word = 0;  // fast Ld/Lq driver
  std::array<float, 2> kept_133{};

  // Rotor-template word pairs (one stator template and the model script reader).
  std::array<float, 2> rotor_words_1{};
  std::array<float, 2> rotor_words_2{};

  // Further template dimensions.
  float magn_di_ra = 0, gap_ma_iron = 0, iron_bfe = 0;
  float air_space_h = 0, corner_r = 0, air_sp_ori = 0;
  float iron_shape = 0;
  float slot_h3 = 0, slot_h4 = 0, wedge_width3 = 0, num_layer = 0;
  float inside_rad = 0, slot_t1 = 0;
  float slot_t2 = 0, slot_t3 = 0, slot_depth = 0;
  float corner_width = 0;
  float tip_rh2 = 0, tip_rh1 = 0;
  float slot_rf2 = 0, slot_rf1 = 0, yoke_rad2 = 0;
  float tip_width = 0, wedge_air_sh = 0;
  float yoke_diam_ins = 0, tip_rad = 0;
  float slot_angle = 0, slot_topwidth = 0;
  float slot_dk = 0, wedge_b1 = 0, slot_bs = 0, slot_bn = 0;
  float slot_bk = 0;
  float gap_diam = 0, tooth_width2 = 0;
  float l_corner_x0 = 0, l_corner_y0 = 0, tip_slot = 0;
  float yoke_height = 0, width_bz = 0, cood_system = 0;
  float hole_circle = 0, hole_rad1 = 0, hole_rad2 = 0;
  float hole_b1 = 0, hole_b2 = 0, hole_r_dist = 0;
  float num_nodes = 0;
  float conn_line = 0, conn_linepos = 0, hole_first = 0;
  float hole_last = 0;
  float num_holes = 0, hole_dist = 0;
  float slot_hs = 0, wedge_height = 0, slot_bns = 0;
  float slot_hkr = 0, slot_ho = 0, slot_hcuo = 0;
  float slot_hzw = 0, slot_hcuu = 0;
  float inside_rad2 = 0, rotor_rad = 0;
  float inside_diam2 = 0, b1_width = 0, b2_width = 0;
  float slot_only = 0;
  float rotor_re = 0, rotor_ae = 0, rotor_ri = 0;
  float rotor_ro = 0, hole_angle1 = 0;
  float hole_angle2 = 0, hole_circle2 = 0;
  float slot_ori = 0, slot_b_ang = 0;
  float rotor_diam = 0, slot_rz = 0, slot_hz = 0;
  float gap_pol_shaft = 0, core_height = 0;
  float pole_height = 0, pole_rad = 0;
  float core_width2 = 0, core_width1 = 0;
  float pole_width_r = 0, pole_width = 0;
  float damper_diam = 0, damper_div = 0;
  float stator_diam = 0, slot_bs2 = 0, slot_hs2 = 0;
  float slot_b32 = 0, slot_h32 = 0, slot_b42 = 0;
  float slot_h42 = 0, slot_b52 = 0, slot_b62 = 0;
  float slot_h52 = 0, slot_h62 = 0, slot_h72 = 0;
  float air_triangle = 0, iron_height = 0;
  float magn_rem = 0, shaft_rad = 0;
  float bridge_height = 0, bridge_width = 0;

  // Magnet and iron templates.
  float gap_ma_rigth = 0, gap_ma_left = 0;
  float air_space_b = 0;
  float magn_r1 = 0, eccentr = 0, magn_a2 = 0;
  float magn_r2 = 0, magn_r3 = 0, magn_a3 = 0;
  float magn_b1 = 0, magn_h1 = 0, magn_h2 = 0;
  float yoke_rp = 0, magn_a4 = 0, magn_r4 = 0, yoke_b2 = 0;
  float st_diam = 0, st_ma_height = 0, st_ma_width = 0;
  float st_d4s = 0, st_drs = 0, st_ma_num = 0;
  float ro_ma_height = 0, ro_ma_width = 0;
  float ro_bmr = 0, ro_drr = 0, ro_dir = 0, ro_ma_num = 0;
  float magn_len = 0, magn_rp = 0;
  float iron_h1 = 0, iron_h2 = 0, iron_h3 = 0, iron_h4 = 0;
  float magn_hm5 = 0, magn_ra1 = 0, magn_ra2 = 0;
  float yoke_heigth = 0, gap_ma_yoke = 0;
  float airgap_shape = 0;
  float iron_b = 0, iron_hp = 0;
  float magn_angle = 0, iron_hs = 0;
  float iron_da = 0, iron_di = 0, iron_db = 0;
  float iron_ma_angle = 0, hole_diam = 0, hole_angle = 0;
  float magn_dbm = 0, magn_displ = 0;
  float magn_rmc = 0, magn_ori_ang = 0;
  float magn_dm = 0, magn_dm1 = 0, corner_rad = 0;
  float circle_num = 0, slot_num = 0;
  float st_dss = 0, shaft_diam = 0;
  float iron_bfo = 0;
  float slot_bottom_r = 0, tooth_bes = 0, slot_tps = 0;
  std::array<float, 2> kept_206_51{};

  // Read by the default parameter sets (not kept by the model file): the outer rotor diameter
  // of ROTOR_SR_ASYN, the permeability line of Magnet-Sector and the curve key of its shaft
  // (`m.mcvkey_mshaft`, 0 = no curve).
  float outside_diam = 0, magn_perm = 0;
  std::int32_t mcvkey_mshaft = 0;

  // Linear motor with surface magnets (not kept by the model file).
  float t_width_end = 0, length_end = 0, height_end = 0;
  float magn_p_width = 0, magn_y_height = 0, magn_i_diam = 0, magn_fill = 0;

  // Winding generator arguments that the script readers keep (not kept by the model file):
  // the slot-pitch factor, the winding location (1 stator, 2 rotor, negative: the centre of
  // the part built last) and the angle offset of the d/q axes.
  float win_asym = 0;
  std::int32_t wdg_location = 0;
  float dq_offset = 0;
  // Two words of the unsymmetric-slot templates that the winding reader sets to 100 (not kept
  // by the model file).
  std::array<float, 2> wdg_slot7_words{};
  // The key of the yoke curve of the induction-machine rotor slot (ROTOR_SR_ASYN) and the pole
  // pairs of the fast calculations (m.num_pol_pair) (not kept by the model file).
  std::int32_t mcvkey_sr_asyn_yoke = 0;
  float num_pol_pair = 0;
};

}  // namespace quelm::model
