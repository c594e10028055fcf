// `sp_rotor_common`: the salient-pole rotor record (input sets, file names, switches and the
// work table of the salient-pole rotor macro).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quelm::model {

struct SpRotorCommon {
  bool operator==(const SpRotorCommon&) const = default;
  std::array<double, 50> sp_ein_values{};
  std::array<double, 4> sp_fem_values{};
  std::array<double, 39> sp_extra_values{};
  std::array<std::string, 6> sp_curve_names;
  std::array<double, 50> sp_new_ein_values{};
  std::array<double, 4> sp_new_fem_values{};
  std::array<double, 39> sp_new_extra_values{};
  std::array<std::string, 6> sp_new_curve_names;
  std::int32_t sp_model_built = 0;
  std::string sp_ein_file;
  std::string sp_fem_file;

  bool sp_rotor_flag = false;  // read from a binary parameter file
  // Script values of the rotor.
  float muer_keil = 0.0f;                  // muerKeil
  float lfe_div_li_r = 0.0f;               // lfedivliR
  float jw_nodedist_jw2 = 0.0f;            // JW_nodedistJW2
  float jw_muer_welle2 = 0.0f;             // JW_muerWelle2
  float i_0_rel = 0.0f;                    // I_0_REL
  std::array<std::int32_t, 3> switches{};  // back end and script rotor values
  // What the induction-machine and yoke readers keep besides the template parameter record,
  // each named after its script variable: the dimensions of ROTOR_KL_ASYN (its m.outside_diam
  // and m.inside_diam are its own, not the cells of these names), m.AK_bs2 .. m.AK_h72 and
  // m.AK_kappa2 .. m.AK_kappa7 in the order read; m.muerCase of STATOR_ASYN (m.muerKeil and the
  // iron-length ratio m.lfedivliS / m.lfedivliR are the fields above); the values of JOCH_WELLE
  // (m.JW_typeV2, m.JW_raJ2 .. m.JW_hSW2, m.JW_tnSlotsJW2, the generated count, m.JW_zeroAngleJW2;
  // m.JW_nodedistJW2 and m.JW_muerWelle2 above); and four curve keys (0 = none): the rotor of
  // ROTOR_KL_ASYN, the teeth of ROTOR_SR_ASYN, the yoke and the shaft of JOCH_WELLE.
  float kl_outside_diam = 0.0f;
  float kl_inside_diam = 0.0f;
  std::array<float, 18> ak_dims{};
  std::array<float, 6> ak_kappa{};
  float muer_case = 1.0f;
  std::int32_t jw_type_v2 = 0;
  std::array<float, 12> jw_dims{};
  std::int32_t jw_tn_slots = 0;
  std::int32_t jw_n_slots_gen = 0;
  float jw_zero_angle = 0.0f;
  std::int32_t kl_rotor_key = 0;
  std::int32_t sr_asyn_tooth_key = 0;
  std::int32_t jw_yoke_key = 0;
  std::int32_t jw_shaft_key = 0;
  // The symmetry that the script command `calc_symm` leaves for the machine templates: the
  // number of symmetric sections (two copies), 1 when a section smaller than the whole machine
  // can be modelled, and 1 when its sides are periodic (0 antiperiodic).
  std::array<std::int32_t, 2> symm_sections{};
  std::int32_t symm_flag = 0;
  std::int32_t symm_periodic = 0;

  static constexpr int kWorkWords = 70000;
  std::array<std::int32_t, kWorkWords> work{};
};

}  // namespace quelm::model
