// `sm_model_common`: the one record of the turbogenerator part. It holds the rated data and
// dimensions of the key file, the rated quantities and per-unit references derived from them,
// what the model build leaves for the model key list, the operating point and run settings,
// the protocol state and the work state of the geometry generators. Every turbogenerator
// routine reads and writes these fields directly (`sm()`); there is no other copy.
//
// Reals are 4-byte floats: the key file and the model key list hold them so and a value must
// come back from either file unchanged. Lengths in mm, angles in radians unless said.
// Index conventions: a kind index k = 1..5 and a part index j = 1..7 (1 the damper, 2..7 the
// conductor parts 1..6) are stored at [k-1] and [j-1]; the marker lists w = 1..11 at [w-1].
//
// The members' initial values are those `sm_init_record` sets, so that a script that never
// passes through the main menu starts from the same record as the menus do.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/program_state.h"

namespace quelm::model {

inline constexpr int kSmSlotKinds = 5;          // rotor slot kinds
inline constexpr int kSmSlotParts = 7;          // damper and conductor parts 1..6
inline constexpr int kSmMaterialClasses = 9;
inline constexpr int kSmMaxStrands = 6;         // stator strands of WICKLUNGS_MITTELWINKEL
inline constexpr int kSmStrandListSize = 16;    // strand_list
inline constexpr int kSmMarkerLists = 11;       // conductor marker lists STRANG_X/Y
inline constexpr int kSmMarkersPerList = 500;
inline constexpr int kSmRegionKinds = 20;
inline constexpr int kSmRegionMarkers = 4000;   // region markers of the build
inline constexpr int kSmRegionRecords = 1000;   // region records of the slot generators
inline constexpr int kSmRegionGroups = 50;
inline constexpr int kSmBandEdges = 50;         // band-edge points of one rotor slot
inline constexpr int kSmRegionCorners = 10;
inline constexpr int kSmRegionWords = 12;       // words 0..11 of a region record
inline constexpr int kSmGrid = 20;              // node grid of the region builder
inline constexpr int kSmMaxSlotsPerBelt = 20;   // q
inline constexpr int kSmMaxSlotPositions = 120; // stator slot positions per pole pitch
inline constexpr int kSmLoadIterations = 100;
inline constexpr int kSmDatNameLength = 255;
inline constexpr int kSmMessageLength = 75;
inline constexpr int kSmCurvePoints = 200;     // points of the curves of the runs
inline constexpr int kSmAirgapOrders = 1000;   // coefficients of the air-gap distribution

// The constants of the turbogenerator part's own arithmetic (as its files state them).
inline constexpr double kSmEps = 1e-7;
inline constexpr double kSmPi = 3.1415927;
inline constexpr double kSmTwoPi = 6.2831855;
inline constexpr double kSmSqrt3 = 1.7320508;

using SmKindReal = std::array<float, kSmSlotKinds>;
using SmKindInt = std::array<std::int32_t, kSmSlotKinds>;
using SmPartReal = std::array<std::array<float, kSmSlotParts>, kSmSlotKinds>;  // [k][j]
using SmPartInt = std::array<std::array<std::int32_t, kSmSlotParts>, kSmSlotKinds>;

// One region marker of the model build: a point inside a closed area (mm) and its kind.
struct SmRegionMarker {
  float x = 0.0f, y = 0.0f;
  std::int32_t kind = 0;
};

// What the region builder keeps between two calls of one build.
struct SmRegionBuilderState {
  std::array<std::array<std::int32_t, kSmGrid>, kSmGrid> node_grid{};  // [row][column]
  std::int32_t saved_count = 0;      // nodes of the saved row
  std::int32_t saved_mode = 0;       // mode of the region that left it
  float saved_first_x = 0.0f, saved_first_y = 0.0f;
  float saved_last_x = 0.0f, saved_last_y = 0.0f;
  std::array<std::int32_t, kSmGrid> saved_chains{};  // chains along the saved row, in row order
  std::int32_t saved_chain_count = 0;
};

struct SmModelCommon {
  SmModelCommon();

  // 1. Files and titles
  std::string dat_file_name = std::string(kSmDatNameLength, ' ');
  std::string dat_title = std::string(80, ' ');

  // 2. Rated electrical data (UN and IN are strand values after a read)
  float SN = 0, UN = 0, IN = 0, FN = 0, COSN = 0, IFN = 0, IFO = 0;
  float LAE = 0, LAR = 0, LAS = 0, X1S = 0, R1 = 0;
  bool star_connection = true;

  // 3. Stator
  float DAS = 0, DIS = 0;
  std::array<std::int32_t, 2> AZB{};
  std::array<float, 2> DZB{}, RZB{};
  std::int32_t NNS = 0, WISCH = 0, ANZP = 0, ANZS = 3;
  float H = 0, H1 = 0, H2 = 0, H3 = 0, H4 = 0;
  float RA1 = 0, RE1 = 0, RA2 = 0, RE2 = 0;
  float BS = 0, B1 = 0, B2 = 0, A1 = 0, A2 = 0;
  float KKS = 1.3f;

  // 4. Rotor
  float DR = 0, DZ = 0, DSW = 0, DSWI = 0;
  float RNZID = 1.0f;
  std::int32_t rotor_slot_number = 1;
  std::int32_t PPZ = 1;
  float KKD = 0.8f;
  float SI_K = 0, SI_D = 0, SI_E = 0, SI_F = 0;

  // 5. Rotor slot kinds
  SmKindReal K1B{}, K1H{}, K2B1{}, K2H1{}, K2B2{}, K2H2{};
  SmPartReal rotor_slot_width{}, rotor_slot_height{};
  SmPartInt rotor_slot_conductors{};
  SmKindReal rotor_slot_step_prev{1, 1, 1, 1, 1}, rotor_slot_step_same{1, 1, 1, 1, 1};
  SmKindInt rotor_slot_count_same{};
  std::array<bool, kSmSlotKinds> rotor_slot_entered{}, rotor_slot_last{};
  // The per-kind, per-part integer table behind the conductor counts (2 after a reset).
  SmPartInt rotor_part_rows{};

  // 6. Rated quantities
  float reference_length = 0, active_power = 0, reactive_power = 0, field_current_ratio = 0;
  float phase_angle = 0, emf = 0, load_angle = 0, xd_estimate = 0;

  // 7. Reference values of the per-unit system
  bool ref_valid = false;
  float ref_impedance = 0, ref_current = 0, ref_voltage = 0, ref_power = 0;
  float ref_field_current = 0, ref_torque = 0;

  // 8. Model-build results kept in the model key list
  float yoke_node_spacing = 0, rotor_inner_radius = 0, airgap_radius = 0;
  std::int32_t GGT = 1;
  std::int32_t slots_per_pole_strand = 0;
  float turns_factor = 0;
  std::int32_t chording = 0;
  float pole_pitch_airgap = 0;
  std::array<float, kSmMaxStrands> WICKLUNGS_MITTELWINKEL{};
  std::array<std::int32_t, kSmMaterialClasses> MCKEY_ARR{};
  std::int32_t strand_count = 0;
  std::array<std::int32_t, kSmStrandListSize> strand_list{};
  std::int32_t reactance_flag = 1;
  std::int32_t model_se_count = 0;
  std::array<std::int32_t, kSmMarkerLists> strand_point_count{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  // [list w - 1][marker j - 1], metres
  std::vector<std::array<float, kSmMarkersPerList>> STRANG_X, STRANG_Y;
  std::array<float, kSmRegionKinds> Subregion_X{}, Subregion_Y{};

  // 9. Operating point and run values kept in the model key list
  float stator_current = 1, field_current = 1, stator_voltage_run = 1;
  float load_active_power = 0, load_reactive_power = 0;
  float voltage_angle = 1.5707964f, current_angle = 0, load_angle_set = 0;
  float psi_amplitude = 0, emf_rms = 0, current_peak = 0, current_phase = 0;
  float load_value_a = 0, emf_estimate = 0, tu7_value_b = 0, tu7_value_d = 0;
  std::array<float, 2> ll_field_range{0.0f, 3.0f}, ks_field_range{0.0f, 3.0f};
  float load_angle_calc = 0, phase_angle_calc = 3.1415927f, terminal_voltage = 0;
  float reactance_drop = 0, resistance_drop = 0;
  std::array<float, kSmLoadIterations> load_p_ratio{1.0f}, load_q_ratio{1.0f};
  std::int32_t load_iterations = 1;
  float load_tolerance_2 = 0.0025f;
  std::int32_t load_max_iter_2 = 99;
  bool load_values_set = false;
  // Transient and subtransient reactances (x_trans_d_unsat .. x_subtr_q_sat).
  float x_trans_d_unsat = 0, x_trans_q_unsat = 0, x_subtr_d_unsat = 0, x_subtr_q_unsat = 0;
  float x_trans_d_sat = 0, x_trans_q_sat = 0, x_subtr_d_sat = 0, x_subtr_q_sat = 0;

  // 10. Run settings kept in the model key list
  float syn_setting = 1.0f;
  std::int32_t syn_count = 0;
  std::int32_t llks_setting = 1, ll_steps = 30, ks_steps = 30;
  std::int32_t trar_kind = 1, trar_saturation = 1, trar_axis = 1;
  float trar_voltage = 1.0f;
  std::int32_t prep_maxit = 40, react_maxit = 40, ll_maxit = 40, ks_maxit = 40, last_maxit = 40;
  std::int32_t syn_maxit = 40;
  float prep_error = 0.001f, react_error = 0.001f, ll_error = 0.001f, ks_error = 0.001f;
  float last_error = 0.001f, syn_error = 0.001f;
  // Choice texts of the reactance menu: entry 0 the current value's text, 1..4 the choices.
  std::array<std::string, 5> trar_kind_texts, trar_saturation_texts, trar_axis_texts;

  // 11. Protocol state
  std::int32_t prot_unit = 0;
  std::string prot_entry_text = std::string(60, ' ');
  bool prot_mask_header_done = false;
  std::int32_t sm_spare_unit = 0;
  std::string prot_name_text = std::string(256, ' ');

  // Materials of the classes 1..9
  std::array<float, kSmMaterialClasses> material_permeability{1, 1, 1, 1, 1, 1, 1, 1, 1};
  std::array<std::string, kSmMaterialClasses> material_curve_name;

  // 12. Build and run state
  std::int32_t half_slot_flag = 0, half_chording = 0;
  std::array<std::int32_t, 2> tie_bolt_row_enabled{};
  std::string sm_message_line = std::string(kSmMessageLength, ' ');
  std::int32_t first_conductor_kind = 1, first_conductor_part = 1, max_slot_conductors = 0;
  SmKindInt rotor_last_part{};
  SmPartInt rotor_part_present{};
  std::int32_t region_next = 1, next_chain_key = 1, region_group = 1;
  std::array<std::int32_t, kSmRegionGroups + 1> region_group_end{};  // [group], 1-based
  // Region records: [record - 1][corner - 1] (x, y in metres), [record - 1][word 0..11].
  std::vector<std::array<std::array<float, 2>, kSmRegionCorners>> region_corners;
  std::vector<std::array<std::int32_t, kSmRegionWords>> region_params;
  SmRegionBuilderState region_builder;
  std::int32_t uneven_rows = 1, rotor_arc_nodes = 1;
  // The +y side ends of the sub-band boundaries of the rotor slot built last, [point - 1]
  // (metres; point 1 the bottom of the first sub-band), and per region group the band-edge
  // points that a slot-body group offers to the tooth after it.
  std::array<std::array<float, 2>, kSmBandEdges> band_edge_points{};
  std::array<std::int32_t, kSmRegionGroups + 1> group_band_count{};  // [group], 1-based
  std::vector<SmRegionMarker> region_markers;   // [marker - 1]
  std::vector<std::int32_t> se_region_kind;     // by superelement key
  std::int32_t se_before_markers = 0;
  float yoke_inner_radius = 0;
  std::array<float, 21> winding_factors{};      // [order - 1]
  // [layer - 1][slot - 1][half - 1]: superelement under the conductor marker
  std::vector<std::array<std::array<std::int32_t, 2>, kSmMaxSlotPositions>> slot_conductor_se;
  std::array<std::int32_t, kSmMarkerLists> strand_sub_count{};
  std::vector<std::array<std::int32_t, kSmMarkersPerList>> strand_se_keys;  // [row - 1][i]
  float row7_mean_radius = 0;
  std::vector<std::array<float, kSmMarkersPerList>> strand_flux;
  std::int32_t hold_voltage_angle = 0, hold_current_phase = 0;
  std::array<float, kSmMaterialClasses> material_conductivity{};

  // 13. Results of the evaluation of a solution (not kept in the model key list)
  std::array<float, kSmMaxStrands + 1> strand_currents{};  // stator strands, then excitation
  std::array<float, kSmMaxSlotPositions> harm_voltage{}, harm_voltage_phase{};
  float current_rms = 0, winding_field_current = 0, field_flux_voltage = 0;
  float field_current_referred = 0, active_power_calc = 0, reactive_power_calc = 0;
  float phase_angle_set = 0;

  // 14. Results of the calculation menus (not kept in the model key list)
  // Synchronous reactances [Ohm]: flux drive with frozen permeabilities and nonlinear.
  float xd_frozen = 0, xqd_frozen = 0, xq_frozen = 0, xdq_frozen = 0;
  float xd_nonlin = 0, xq_nonlin = 0;
  std::array<float, kSmCurvePoints> xd_curve{};  // per unit, point j at [j]
  float xq_phasor = 0, xd_phasor = 0;
  // Park's parameters: voltage of winding a from a unit current in winding b.
  float x_dd = 0, x_qd = 0, x_fd = 0, x_df = 0, x_qf = 0, x_ff = 0, x_qq = 0, x_dq = 0, x_fq = 0;
  // No-load and short-circuit characteristics, point i at [i - 1].
  std::int32_t ll_magnetization = 1, ll_points = 0, ll_plot_points = 0, ks_points = 0;
  std::array<float, kSmCurvePoints> ll_current{}, ll_voltage{}, ks_current{}, ks_field{};
  std::array<float, kSmCurvePoints> ll_plot_x{}, ll_plot_y{};
  // The air-gap flux density: coefficients of order k at [k - 1], harmonics 1..21.
  float airgap_b_dc = 0, airgap_emf = 0;
  std::array<float, kSmAirgapOrders> airgap_b_cos{}, airgap_b_sin{};
  std::array<float, 21> airgap_b_harm{}, airgap_b_phase{}, airgap_main_flux{};
};

// The record of the run.
inline SmModelCommon& sm() { return *state().model.turbo; }

// `sm_clear_mask_table`: entries 1..n of a mask value table become 0.0, 0, `length` blanks and
// one blank; nothing for n <= 0.
void sm_clear_mask_table(int n, std::span<float> reals, std::span<std::int32_t> ints,
                         std::span<std::string> texts, std::span<char> flags, int length);

// The rated-point derivation after a complete read of the key file: the entered flags of the
// slot kinds, the reference length, UN or IN to strand values, the rated quantities and the
// per-unit references (groups 6 and 7).
void sm_derive_rated_point(SmModelCommon& r);

// `sm_init_run_values`: the rated point becomes the operating point of the runs.
void sm_init_run_values();

}  // namespace quelm::model
