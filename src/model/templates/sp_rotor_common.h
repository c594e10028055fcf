// `sp_rotor_common`: the salient-pole rotor record (input sets, file names, switches and the
// work table of the salient-pole rotor macro).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/zeroed_column.h"

namespace quelm::model {

// One key point in both forms (m, rad), 32-bit as the layout of the pole pitch holds them.
struct SpPoint {
  bool operator==(const SpPoint&) const = default;
  float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
};

// The working values of one salient-pole run, each named by its keyword of the input file:
// integers truncated toward zero, reals as read, ALPHAX in radians. Filled from the model set
// at the start of every run; the checks correct these, never the model set. (The slot opening
// "BS1" is `bs1`: the system's terminal header defines that name.)
struct SpWorkValues {
  bool operator==(const SpWorkValues&) const = default;
  // Key table 1.
  double UN = 0, F1 = 0;
  std::int32_t IDRE = 0, P = 0, N1 = 0, ZN1R = 0, WEITE1 = 0, AZWEIG = 0;
  double DA1 = 0, DI1 = 0, LA1 = 0, DELTAG = 0, bs1 = 0, BN1 = 0, BN1S = 0, HS1 = 0, HK1 = 0,
         HO1 = 0, HCUO1 = 0, HZW1 = 0, HCUU1 = 0, HKR1 = 0;
  std::int32_t WE2P = 0;
  double HW2 = 0, HJ2 = 0, LJL = 0, BDELTA = 0, DELTA = 0, BPKO = 0, BPKU = 0, HPK = 0, LPK = 0,
         HSCH = 0, LSCH = 0;
  std::int32_t SINUS = 0;
  double ALPHA = 0, BS3 = 0, BN3 = 0, BN3S = 0, HS3 = 0, H13 = 0, H23 = 0, H33 = 0;
  std::int32_t N3 = 0, SZMAG = 0, SJMAG = 0, LZMAG = 0, LPKMAG = 0, LJMAG = 0;
  double ALPHAX = 0;
  // Transfer values.
  double IE0 = 0, XN = 0, LI = 0, IE_KS = 0;
  // Key table 2.
  std::int32_t XDS_g = 0, XQSS_g = 0, XDS_ug = 0, XQSS_ug = 0, LIN_MODE = 0;
  double BW2 = 0, HSCHW = 0, COEFF_S = 0, COEFF_R = 0, COEFF_D = 0, R_RDG = 0, H_SCHR = 0,
         AL_SCHR = 0, AL_D = 0, DELTA_R = 0, R_AUS = 0;
  std::int32_t LEER_Anz = 0, KS_Anz = 0, FIELD_L = 0;
  std::array<std::int32_t, 12> COL_GRAD{};
  double BHNG = 0, AUFH = 0, ANZ_HAM = 0, BHAM = 0, BDELTA_HAM = 0, HHAMO = 0, HHAMU = 0;
};

inline constexpr int kSpRegionSeeds = 16;
inline constexpr int kSpMaxDamperSlots = 20;
inline constexpr int kSpLayerSeeds = 20;
inline constexpr int kSpWindingKeys = 500;  // the key list of the reactance runs at least

// The results of the reactance runs and the characteristics (apart from the run flags of the
// same names among the working values): reactances in ohm and in percent of XN, flux linkage
// (Vs) and current (A) of the series winding after the turn, the field currents and voltage of
// the no-load iterations and the magnetic axis of phase U.
struct SpReactanceResults {
  bool operator==(const SpReactanceResults&) const = default;
  float mag_angle_u = 0.0f, IE0_corr = 0.0f, U_check = 0.0f, IE0_03UN = 0.0f;
  float XDSS_g = 0.0f, XDS_g = 0.0f, XQSS_g = 0.0f, XDSS_ug = 0.0f, XDS_ug = 0.0f, XQSS_ug = 0.0f;
  float XDSS_g_pct = 0.0f, XDS_g_pct = 0.0f, XQSS_g_pct = 0.0f, XDSS_ug_pct = 0.0f,
        XDS_ug_pct = 0.0f, XQSS_ug_pct = 0.0f;
  float psi_XDSS_g = 0.0f, psi_XDS_g = 0.0f, psi_XQSS_g = 0.0f, psi_XDSS_ug = 0.0f,
        psi_XDS_ug = 0.0f, psi_XQSS_ug = 0.0f;
  float i_XDSS_g = 0.0f, i_XDS_g = 0.0f, i_XQSS_g = 0.0f, i_XDSS_ug = 0.0f, i_XDS_ug = 0.0f,
        i_XQSS_ug = 0.0f;
  // Flux linkage and current per winding of the working list (saturated d, unsaturated d,
  // saturated q, unsaturated q).
  std::array<std::vector<float>, 4> flux, current;
  // The characteristics: field current and line voltage, field current and stator current.
  std::array<float, 40> ie_noload{}, urd_noload{};
  std::array<float, 20> ie_shortcircuit{}, i1k_shortcircuit{};
};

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

  // The run: working values, derived radii and pitch (32-bit), damper switch, curve keys and
  // name lengths, the model name and the progress file of the script runs.
  SpWorkValues v;
  std::int32_t sp_no_damper = 0;
  std::array<std::int32_t, 6> sp_curve_name_len{};
  std::array<std::int32_t, 6> sp_curve_keys{};
  std::array<float, 6> sp_curve_mu{};
  std::string sp_model_name;
  std::int32_t sp_model_name_len = 0;
  std::string sp_progress_file;
  float RSA = 0.0f, RSI = 0.0f, TAUP = 0.0f;
  std::int32_t sp_poles_modelled = 0;
  float sp_poles_modelled_real = 0.0f;
  // The centre points of the shaft: r13/3 on both inter-polar axes, the origin, 13 and 26.
  std::array<SpPoint, 5> sp_inner_points{};
  // One point inside every rotor region of pole 1, unturned (a pick turns it by ALPHAX).
  std::array<SpPoint, kSpRegionSeeds> sp_region_seeds{};
  std::array<SpPoint, 2> sp_inner_seeds{};
  std::array<SpPoint, 2 * kSpMaxDamperSlots> sp_damper_slot_seeds{};
  std::array<SpPoint, kSpLayerSeeds> sp_layer_seeds{};
  // The two inter-polar spaces below the shoe edges (between yoke, pole core, winding space
  // and shoe), which the region seeds above leave without a point: a quarter node distance
  // inside the inter-polar axis, half-way between the yoke (key point 10) and point 37.
  std::array<SpPoint, 2> sp_interpolar_seeds{};
  std::int32_t sp_damper_slots = 0;  // damper slots per pole built (0: none)
  std::int32_t n3 = 0;  // damper bars on the circumference the rotor identification was given

  // The built model: bar seeds of all poles (slot j of pole k at (j - 1) x poles + k), the
  // pole-face sectors (20 per pole), the field coil sides (two per pole), the winding keys
  // (1 to 3 the phases, 4 the field winding, then the damper or pole-face windings) and their
  // count, the field current, whether the bars pair evenly, the stator axis.
  std::vector<SpPoint> sp_bar_seeds, sp_sector_seeds;
  std::vector<std::int32_t> sp_field_coil_subregions;
  std::vector<std::int32_t> sp_winding_keys;
  std::int32_t sp_winding_count = 0;
  float sp_field_current = 0.0f;
  std::int32_t sp_damper_pairs_even = 0;
  float sp_stator_axis = 0.0f;
  float IE0_start = 0.0f;
  SpReactanceResults res;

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
  ZeroedColumn<std::int32_t> work = zeroed_column<std::int32_t>(kWorkWords);
};

}  // namespace quelm::model
